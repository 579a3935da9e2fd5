/*
 * Edits one coupon record held in memory and sends it to the server as a new or a changed coupon.
 * The constructor fills in defaults, and the fields then write each keystroke straight into the
 * record, so saving has no widgets to read. The two days are kept apart from the record as
 * optional dates and turned into text only on saving. Goods ids can't be edited here: they are
 * fetched for an existing coupon that is limited to goods and sent back with it. A change of the
 * dates rebuilds the whole card from the stored values.
 */
#include "pages/mall/promote/coupon_info_page.h"

#include "entity/base/id_list_entity.h"
#include "network/api_request.h"
#include "pages/mall/promote/save_info_success.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kMaxGoods = 999;
constexpr qint64 kDefaultDays = 30;
constexpr qint64 kOpenEndDays = 10000;
constexpr int kRowHeight = 45;

int totalDecimals()
{
    // Two decimals apply both when there is no configuration and when it leaves the number unset.
    const auto &config = session().config;
    return config && config->decimalTotal ? *config->decimalTotal : 2;
}

QString currencyText()
{
    const auto &config = session().config;
    return config ? config->currency : QString();
}

QLabel *rowLabel(const QString &text, int width)
{
    QLabel *label = plainLabel(text, 14, currentTheme().page.text);
    label->setFixedWidth(width);
    return label;
}

// A day read from the record: none for an empty or unreadable text.
std::optional<QDateTime> dayOf(const QString &text)
{
    const auto read = strToDate(text);
    return read.ok() ? *read : std::nullopt;
}

QWidget *rowOf(const QList<QWidget *> &parts, const QList<int> &stretches = {})
{
    auto *row = new QWidget;
    row->setMinimumHeight(kRowHeight);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    // Parts without a stretch of their own get 0 and keep their natural width. With {0, 1} the
    // label stays fixed and the field takes the rest of the row.
    for (int i = 0; i < parts.size(); ++i)
        line->addWidget(parts[i], i < stretches.size() ? stretches[i] : 0);
    // A row of fixed parts starts at the left.
    if (!stretches.contains(1))
        line->addStretch(1);
    return row;
}

} // namespace

CouponInfoPage::CouponInfoPage(CouponListData data) : m_data(std::move(data))
{
    setObjectName(QStringLiteral("CouponInfoPage"));
    const QDateTime now = TimeUtils::now();
    // A missing date gets a default, today or 30 days from now, but a date that is present and
    // unreadable stays empty. save() replaces an empty day by its own fallback.
    m_first = m_data.beginDate ? dayOf(*m_data.beginDate) : std::optional<QDateTime>(now);
    m_last = m_data.endDate ? dayOf(*m_data.endDate) : std::optional<QDateTime>(now.addSecs(kDefaultDays * 86400));
    // One per customer is the default only for an unset limit; a stored 0 is kept.
    if (!m_data.tpLimit)
        m_data.tpLimit = 1;
    if (!m_data.name)
        m_data.name = tt(QStringLiteral("满减券"));
}

QCoro::Task<void> CouponInfoPage::loadData()
{
    // Not awaited: the page is usable while the goods ids come.
    if (m_data.id && m_data.selectGoodsType.value_or(0) != 0)
        loadGoodsIds(*m_data.id);
    co_return;
}

QCoro::Task<void> CouponInfoPage::loadGoodsIds(qint64 id)
{
    QPointer<CouponInfoPage> self(this);
    Json query = Json::object();
    query["id"] = id;
    // Until this answer is in, the id list is empty, and save() refuses a coupon limited to goods.
    // A failed request leaves it that way.
    const auto answer = co_await apiRequest<IdListEntity>(Method::GET, QStringLiteral("mall/coupon/id_list"), query);
    if (!self || !answer.ok)
        co_return;
    m_goodsIdList = dataList(answer);
}

QWidget *CouponInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("优惠券详情")));
    t->setObjectName(QStringLiteral("couponInfoTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *CouponInfoPage::buildBody()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("couponInfoBody"));
    // The layout is remembered so that redraw() can replace its contents while the body widget
    // itself stays.
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 10, 0, 10);
    m_column->setSpacing(0);
    redraw();
    return content;
}

void CouponInfoPage::redraw()
{
    // Without a body there is nothing to fill; the stored values show up once buildBody() runs.
    if (!m_column)
        return;
    // The old card has to leave the layout first, or the new one would be added below it. This can
    // run from a callback of the date selector, which sits inside the card being replaced.
    retireLayoutItems(m_column);
    auto *card = FieldCard::column({nameRow(), amountRow(), issuedRow(), limitRow(), validityRow()});
    card->setObjectName(QStringLiteral("couponCard"));
    m_column->addWidget(card);
    m_column->addStretch(1);
}

QWidget *CouponInfoPage::nameRow()
{
    TextEditor::Params p;
    p.initialText = m_data.name.value_or(QString());
    // The handler holds the bare page pointer, unlike the coroutines, which guard theirs across
    // each wait.
    p.onChange = [this](const QString &text) { m_data.name = text; };
    auto *field = new TextEditor(std::move(p));
    field->setObjectName(QStringLiteral("couponName"));
    return rowOf({rowLabel(tt(QStringLiteral("名称")), 80), field}, {0, 1});
}

QWidget *CouponInfoPage::amountRow()
{
    const QString currency = currencyText();
    const auto amountField = [](std::optional<double> value, Qt::Alignment align,
                                std::function<void(const QString &)> onChange) {
        TextEditor::Params p;
        // An unset amount starts as an empty field, so that it differs from a real 0; save() asks
        // for both amounts to be set.
        p.initialText = value ? roundToTotal(*value) : QString();
        p.keyboardType = KeyboardType::number(true);
        p.decimalLength = totalDecimals();
        p.maxLength = 10;
        p.textAlign = align;
        p.onChange = std::move(onChange);
        return new TextEditor(std::move(p));
    };
    auto *reach =
        amountField(m_data.reach, Qt::AlignLeft, [this](const QString &text) { m_data.reach = strToDouble(text); });
    reach->setObjectName(QStringLiteral("couponReach"));
    auto *reduce =
        amountField(m_data.reduce, Qt::AlignRight, [this](const QString &text) { m_data.reduce = strToDouble(text); });
    reduce->setObjectName(QStringLiteral("couponReduce"));
    QLabel *middle = rowLabel(currency + QStringLiteral(",") + tt(QStringLiteral("减")), 60);
    middle->setAlignment(Qt::AlignCenter);
    QLabel *unit = plainLabel(QStringLiteral(" ") + currency, 14, currentTheme().page.text);
    return rowOf({rowLabel(tt(QStringLiteral("满")), 80), reach, middle, reduce, unit}, {0, 1, 0, 1, 0});
}

QWidget *CouponInfoPage::issuedRow()
{
    TextEditor::Params p;
    // The record stores what is left, while the field shows what was issued in total. With 70 left
    // and 30 taken it shows 100, and typing 120 stores 120 - 30 = 90.
    p.initialText = QString::number(m_data.stock + m_data.tpCount);
    p.hintText = tt(QStringLiteral("请输入本次发放张数"));
    p.keyboardType = KeyboardType::number();
    p.maxLength = 8;
    // The issued count is not compared with the taken one: fewer issued than taken leaves a
    // negative stock, as the server keeps it.
    p.onChange = [this](const QString &text) { m_data.stock = strToInt(text) - m_data.tpCount; };
    auto *field = new TextEditor(std::move(p));
    field->setObjectName(QStringLiteral("couponStock"));
    // These numbers are read when the row is built, so the remaining count doesn't follow the
    // typing but changes with the next redraw.
    QLabel *taken = plainLabel(ttArgs(QStringLiteral("已被领取%s张, 剩余%s张"),
                                      {QString::number(m_data.tpCount), QString::number(m_data.stock)}),
                               13, currentTheme().page.secondaryText);
    taken->setObjectName(QStringLiteral("couponTaken"));
    taken->setContentsMargins(10, 0, 0, 0);
    return rowOf({rowLabel(tt(QStringLiteral("发放张数")), 80), field, taken}, {0, 1, 0});
}

QWidget *CouponInfoPage::limitRow()
{
    TextEditor::Params p;
    p.initialText = m_data.tpLimit ? QString::number(*m_data.tpLimit) : QString();
    p.keyboardType = KeyboardType::number();
    p.maxLength = 3;
    // The typed limit replaces the default of 1 as soon as the text changes.
    p.onChange = [this](const QString &text) { m_data.tpLimit = strToInt(text); };
    auto *field = new TextEditor(std::move(p));
    field->setObjectName(QStringLiteral("couponLimit"));
    QLabel *unit = plainLabel(QStringLiteral(" ") + tt(QStringLiteral("张/人")), 14, currentTheme().page.text);
    return rowOf({rowLabel(tt(QStringLiteral("限领")), 80), field, unit}, {0, 1, 0});
}

QWidget *CouponInfoPage::validityRow()
{
    // Every change redraws the card with the stored days; the clear button thus shows both empty.
    auto *dates = TwoDateSelector::overRange(
        this, &m_first, &m_last, true, [] {}, [this] { redraw(); });
    dates->setObjectName(QStringLiteral("couponDates"));
    return rowOf({rowLabel(tt(QStringLiteral("有效期")), 85), dates});
}

void CouponInfoPage::onSaveInfo()
{
    save(); // not awaited: the answer closes the page
}

QCoro::Task<void> CouponInfoPage::save()
{
    // A second save while the first is on its way would issue a new coupon twice.
    if (m_saving)
        co_return;
    // This also catches a save made before the goods ids have arrived, which would otherwise send
    // the coupon with an empty list.
    if (m_data.selectGoodsType.value_or(0) > 0 && m_goodsIdList.isEmpty()) {
        Toast::show(tt(QStringLiteral("商品不能为空！")));
        co_return;
    }
    // 999 ids pass, 1000 are refused.
    if (m_goodsIdList.size() > kMaxGoods) {
        Toast::show(tt(QStringLiteral("商品限定不能超过999个")));
        co_return;
    }
    // Only a missing amount is refused here; the two amounts are not compared with each other.
    if (!m_data.reach) {
        Toast::show(tt(QStringLiteral("满多少元不能为空！")));
        co_return;
    }
    if (!m_data.reduce) {
        Toast::show(tt(QStringLiteral("减多少元不能为空！")));
        co_return;
    }
    const QDateTime now = TimeUtils::now();
    // The validity covers whole days: the first starts at 00:00:00 and the last ends at 23:59:59,
    // whatever time of day the members hold. A cleared first day becomes today.
    m_data.beginDate = formatDate(m_first.value_or(now), QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    // A cleared last day means an open end, written as a date 10000 days from now, a little over
    // 27 years.
    m_data.endDate = formatDate(m_last.value_or(now.addSecs(kOpenEndDays * 86400)), QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(" 23:59:59");

    // Set only after the checks, so a refused save doesn't block the next one, and before the
    // request, where control first leaves this method.
    m_saving = true;
    Json body = Json::object();
    body["id"] = jsonOf(m_data.id);
    body["coupon"] = m_data.toJson();
    // The ids are sent only for a coupon limited to goods; otherwise an empty list goes out, even
    // if ids are held.
    body["goods_id_list"] = jsonOf(m_data.selectGoodsType.value_or(0) != 0 ? m_goodsIdList : QList<qint64>());
    QPointer<CouponInfoPage> self(this);
    // A record with an id is changed by PUT, one without is created by POST.
    const auto answer = co_await apiRequest<Json>(m_data.id ? Method::PUT : Method::POST,
                                                  QStringLiteral("mall/coupon/info"), Json::object(), std::move(body));
    if (!self)
        co_return;
    // Released for failed answers too, so the user can correct the entry and save again.
    m_saving = false;
    // The answer closes the current page: only while that is still this one.
    if (Routes::inst().navigatorKey()->top() == this)
        onSaveInfoSuccess(answer);
}

void CouponInfoPage::onCancelInfo()
{
    cancel(); // not awaited
}

QCoro::Task<void> CouponInfoPage::cancel()
{
    QPointer<CouponInfoPage> self(this);
    const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("确认放弃输入的内容吗？")));
    // The question is asked even when nothing was changed. Closing with an empty QVariant tells
    // the opener that nothing was saved.
    if (self && confirmed)
        closeWithResult(QVariant());
}
