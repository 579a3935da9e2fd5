/*
 * Edits a limited-time discount scheme: its name, days, daily time window, repetition, goods,
 * status and one discount for each price level. A scheme opened by id is loaded first and the body
 * rebuilt from it; without an id the constructor's defaults stand. Simple fields write into the
 * members at once, while the choice rows open further dialogs and then refresh their texts through
 * one shared method. Saving works on a copy of the record, which replaces the page's own only
 * after the server has accepted it, and then closes the page with that record.
 */
#include "pages/mall/promote/limit_info_page.h"

#include "entity/base/id_list_entity.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "network/api_request.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "pages/mall/promote/promote_scheme_parts.h"
#include "util/json.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/field_card.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTitleWidth = 110;
constexpr qreal kTextSize = 14.2;
constexpr qint64 kNewSchemeDays = 10;
constexpr int kMaxGoods = 999;

const QString kDaily = QStringLiteral("每天");

int discountDecimals()
{
    // Two decimals apply without a configuration as well as with one that leaves the number unset.
    const std::optional<FirmConfigValues> &cfg = session().config;
    return cfg ? cfg->decimalDiscount.value_or(2) : 2;
}

} // namespace

LimitInfoPage::LimitInfoPage(std::optional<qint64> id) : m_id(id)
{
    setObjectName(QStringLiteral("LimitInfoPage"));
    // This editor has no save or cancel keys: the base's save shortcut stays off.
    for (QShortcut *s : findChildren<QShortcut *>(Qt::FindDirectChildrenOnly))
        s->setEnabled(false);
    m_data.status = 1;
    m_data.selectGoodsType = 0;
    m_data.repeatDays = QString();
    m_data.name = QString();
    const QDateTime now = TimeUtils::now();
    // A new scheme runs from now until 10 days later, which is 10 * 86400 = 864000 seconds.
    m_begin = now;
    m_end = now.addSecs(kNewSchemeDays * 86400);
    writeDates();
    // With no given entries each sellable level starts at 1.0, so the fields exist before a scheme
    // is loaded.
    buildDiscountRows({});
}

void LimitInfoPage::keyPressEvent(QKeyEvent *e)
{
    // Only the Back key is used up here. Other keys are ignored, which in Qt passes the event on
    // to the parent widget.
    if (e->key() == Qt::Key_Back) {
        requestBack();
        return e->accept();
    }
    e->ignore();
}

void LimitInfoPage::keyReleaseEvent(QKeyEvent *e)
{
    // Releases are passed on as well, the one of the Back key included.
    e->ignore();
}

void LimitInfoPage::buildDiscountRows(const QList<std::optional<LimitInfoDataDiscount>> &given)
{
    // The rows follow the firm's present price levels, not the scheme: first each level gets 1.0,
    // meaning no discount, then the given entries are laid over them by level id. If the levels
    // are 1, 2 and 3 and the scheme holds 0.8 for level 2, the rows become 1.0, 0.8 and 1.0.
    m_rows.clear();
    for (const PriceLevelData &level : Firm::priceLevelList) {
        // Cost levels get no row, so a discount stored for one finds no match below.
        if (UserRights::isCostLevel(level))
            continue;
        LimitInfoDataDiscount row;
        row.levelId = level.id.optional();
        row.levelName = level.name.optional();
        row.discount = 1.0;
        m_rows << row;
    }
    // Entries of levels the firm no longer sells at are dropped.
    for (const std::optional<LimitInfoDataDiscount> &d : given) {
        // An empty entry, or one without a level id, can't be matched. Without this test a missing
        // id would equal the missing id of a level that has none.
        if (!d || !d->levelId)
            continue;
        for (LimitInfoDataDiscount &row : m_rows)
            if (row.levelId == d->levelId)
                row.discount = d->discount.value_or(1.0);
    }
}

void LimitInfoPage::writeDates()
{
    // Keeps the record's dates in step with the two members, which the date selector changes
    // directly.
    m_data.beginDate = timeToDate(m_begin);
    m_data.endDate = timeToDate(m_end);
}

QCoro::Task<void> LimitInfoPage::loadData()
{
    // A new scheme has nothing to load and keeps the defaults.
    if (!m_id)
        co_return;
    const QPointer<LimitInfoPage> self(this);
    const qint64 id = *m_id;
    const auto answer =
        co_await apiRequest<LimitInfoEntity>(Method::GET, QStringLiteral("mall/limit/info"), Json{{"id", id}});
    // On failure the page keeps the defaults it was built with.
    if (!self || !answer.ok)
        co_return;
    m_data = dataRecord(answer).value_or(LimitInfoData{});
    // The name is held twice: this text is what the field shows and what save() checks and sends.
    m_nameText = m_data.name.value_or(QString());
    // The days are read from the record and at once written back, which brings its texts into the
    // form writeDates() uses.
    m_begin = readSchemeDay(m_data.beginDate);
    m_end = readSchemeDay(m_data.endDate);
    writeDates();
    m_window.read(m_data.dayBeginTime, m_data.dayEndTime);
    // Goods ids are asked for only when the scheme names some goods; a scheme for all goods needs
    // no second request.
    if (m_data.id && m_data.selectGoodsType.value_or(0) != 0) {
        const auto goods = co_await apiRequest<IdListEntity>(Method::GET, QStringLiteral("mall/limit/id_list"),
                                                             Json{{"id", *m_data.id}});
        if (!self)
            co_return;
        // A failed request leaves the id list as it was, and the rest of the scheme is still
        // shown.
        if (goods.ok)
            m_goodsIds = dataList(goods);
    }
    // Rows come before the rebuild, because buildBody() makes one discount field for each of them.
    buildDiscountRows(m_data.discount.value_or(QList<std::optional<LimitInfoDataDiscount>>{}));
    rebuild();
}

QWidget *LimitInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("限时折扣")));
    t->setObjectName(QStringLiteral("limitTitle"));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> LimitInfoPage::buildHeaderActions()
{
    ExButton::Params p;
    p.text = tt(QStringLiteral("保存"));
    p.style = TextStyle{kTextSize, QFont::Normal, currentTheme().page.text};
    p.borderColor = Qt::transparent;
    p.color = QColor(Qt::transparent);
    p.padding = QMargins(12, 0, 12, 0);
    p.height = 36;
    p.onPressed = [this] { onSaveInfo(); };
    auto *button = new ExButton(std::move(p));
    button->setObjectName(QStringLiteral("limitSave"));
    // Without focus, pressing the button doesn't take the cursor out of the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return {button};
}

QString LimitInfoPage::timeWindowText() const
{
    return m_window.text();
}

QString LimitInfoPage::repeatText() const
{
    // A scheme without a repeat type reads as daily. The days follow after a space and are empty
    // for the daily type.
    return tt(m_data.repeatType.value_or(kDaily)) + QLatin1Char(' ') + m_data.repeatDays.value_or(QString());
}

QString LimitInfoPage::goodsText() const
{
    return promoteGoodsText(m_data.selectGoodsType.value_or(0), m_goodsIds.size());
}

void LimitInfoPage::showChoices()
{
    // Each row is tested because this may be called when the rows don't exist. Index and text are
    // set together, so the mark in the list and the value shown always agree.
    if (m_windowRow)
        m_windowRow->setSelected(m_window.whole ? 0 : 1, timeWindowText());
    if (m_repeatRow) {
        m_repeatRow->setSelected(repeatIndexOf(m_data.repeatType.value_or(QString())), repeatText());
    }
    if (m_goodsRow)
        m_goodsRow->setSelected(int(m_data.selectGoodsType.value_or(0)), goodsText());
}

QWidget *LimitInfoPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    QList<QWidget *> rows;
    // Puts a divider before each row but the first, so that none stands at the top of the card.
    const auto divided = [&rows](QWidget *w) {
        if (!rows.isEmpty())
            rows << makeDivider(Qt::Horizontal);
        rows << w;
    };

    auto *name = new ItemEditor(schemeNameParams(m_nameText, kTitleWidth, [this](const QString &text) {
        m_nameText = text;
        m_data.name = text;
    }));
    name->setObjectName(QStringLiteral("limitName"));
    divided(name);

    // The selector changes the two members through their addresses; the callback then only has to
    // copy them into the record.
    m_dates = schemeDays(this, &m_begin, &m_end, [this] { writeDates(); });
    m_dates->setObjectName(QStringLiteral("limitDates"));
    QWidget *dateRow = schemeDateRow(m_dates, kTitleWidth);
    dateRow->setObjectName(QStringLiteral("limitDateRow"));
    divided(dateRow);

    ClickSelectItem<QString>::Params wp = timeWindowRowParams(kTitleWidth);
    wp.value = timeWindowText();
    wp.onSelected = [this](int index) { chooseTimeWindow(index); }; // not awaited
    m_windowRow = new ClickSelectItem<QString>(std::move(wp));
    m_windowRow->setObjectName(QStringLiteral("limitWindow"));
    divided(m_windowRow);

    ClickSelectItem<QString>::Params rp = repeatRowParams(kTitleWidth);
    rp.value = repeatText();
    rp.onSelected = [this](int index) { chooseRepeat(index); }; // not awaited
    m_repeatRow = new ClickSelectItem<QString>(std::move(rp));
    m_repeatRow->setObjectName(QStringLiteral("limitRepeat"));
    divided(m_repeatRow);

    ClickSelectItem<QString>::Params gp;
    gp.title = tt(QStringLiteral("参与货品"));
    gp.titleWidth = kTitleWidth;
    gp.items = {tt(QStringLiteral("全部货品")), tt(QStringLiteral("添加参与货品")),
                tt(QStringLiteral("添加不参与货品"))};
    gp.value = goodsText();
    gp.onSelected = [this](int index) { chooseGoods(index); }; // not awaited
    m_goodsRow = new ClickSelectItem<QString>(std::move(gp));
    m_goodsRow->setObjectName(QStringLiteral("limitGoods"));
    divided(m_goodsRow);
    // The three rows were given only their texts so far; this also marks the current choice in
    // each.
    showChoices();

    auto *status =
        new StatusBar(schemeStatusParams(kTitleWidth, m_data.status, [this](qint64 value) { m_data.status = value; }));
    status->setObjectName(QStringLiteral("limitStatus"));
    divided(status);

    rows << makeDivider(Qt::Horizontal);
    SuperRichText::Options no;
    no.style = RichTextStyle{12.5, std::nullopt, st.secondaryText};
    no.maxLines = 4;
    auto *note = new SuperRichText(
        {MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, 700, currentTheme().primary})},
        tt(QStringLiteral("┋活动折扣┋\n说明：不输入代表不打折，输入0.8代表8折, 输入0.75代表75折")), no);
    note->setObjectName(QStringLiteral("limitNote"));
    note->setContentsMargins(10, 8, 10, 8);
    rows << note;

    const int decimals = discountDecimals();
    for (int i = 0; i < m_rows.size(); ++i) {
        const LimitInfoDataDiscount &row = m_rows[i];
        const double value = row.discount.value_or(1.0);
        ItemEditor::Params ep;
        ep.title = schemeRowTitle(row.levelName.value_or(QString()));
        ep.titleWidth = kTitleWidth;
        ep.hint = tt(QStringLiteral("输入"));
        ep.keyboardType = KeyboardType::number(true, false);
        ep.decimal = decimals;
        // A discount of 1.0 is shown as an empty field, in line with the note above the rows:
        // nothing typed means no discount.
        ep.iniValue = value == 1.0 ? QString() : roundToDiscount(value);
        ep.suffix = schemeRowTitle(tt(QStringLiteral("折")));
        ep.onChanged = [this, i](const QString &text) {
            // The handler knows its row by index, and the rows may have been built anew since, so
            // an index past the end is ignored.
            if (i >= m_rows.size())
                return;
            QString plain = text.trimmed();
            plain.replace(TextEditor::decimalChar(), QLatin1Char('.'));
            bool ok = false;
            const double typed = plain.toDouble(&ok);
            // Empty or unreadable text falls back to 1.0, so deleting the number takes the
            // discount away.
            m_rows[i].discount = ok ? typed : 1.0;
        };
        auto *editor = new ItemEditor(std::move(ep));
        editor->setObjectName(QStringLiteral("limitDiscount%1").arg(i));
        rows << makeDivider(Qt::Horizontal) << editor;
    }

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 10, 0, 15);
    column->setSpacing(0);
    column->addWidget(FieldCard::column(rows));
    column->addStretch(1);
    return body;
}

QCoro::Task<void> LimitInfoPage::chooseTimeWindow(int index)
{
    if (index == 0) {
        // The whole day needs no dialog. The other choice asks for the hours, and the rows are
        // refreshed only if some were picked.
        m_window.whole = true;
        showChoices();
        co_return;
    }
    const QPointer<LimitInfoPage> self(this);
    const bool picked = co_await m_window.pick(this);
    if (self && picked)
        showChoices();
}

QCoro::Task<void> LimitInfoPage::chooseRepeat(int index)
{
    const QString type = repeatTypeAt(index);
    // Days belong to the type they were picked for, so the old ones are dropped before the type
    // changes; weekdays must not be left standing under another type.
    m_data.repeatDays = QString();
    if (type != kDaily) {
        const QPointer<LimitInfoPage> self(this);
        // The sheet opens with no day ticked, whatever the scheme held.
        const std::optional<QString> days = co_await pickRepeatDays(type, QString(), QStringLiteral("limitDay"));
        if (!self)
            co_return;
        if (days)
            m_data.repeatDays = *days;
    }
    // Set after the sheet has closed, so the row goes on showing the old type while the user is
    // picking.
    m_data.repeatType = type;
    showChoices();
}

QCoro::Task<void> LimitInfoPage::chooseGoods(int index)
{
    // The kind is stored and shown before the goods page opens, since that page is told which kind
    // it edits.
    m_data.selectGoodsType = index;
    showChoices();
    // All goods need no list. The ids already picked are kept in memory and offered again if the
    // user returns to one of the other choices.
    if (index == 0)
        co_return;
    const QPointer<LimitInfoPage> self(this);
    const std::optional<QList<qint64>> ids = co_await editPromoteGoods(m_goodsIds, index);
    if (!self)
        co_return;
    // Leaving the goods page without a result keeps the ids from before.
    if (ids)
        m_goodsIds = *ids;
    showChoices();
}

void LimitInfoPage::onSaveInfo()
{
    save(); // not awaited
}

QCoro::Task<void> LimitInfoPage::save()
{
    // One save at a time: a second POST would store the new scheme twice.
    if (m_saving)
        co_return;
    const qint64 scope = m_data.selectGoodsType.value_or(0);
    // Both kinds that name goods, the included and the excluded ones, need at least one id.
    if ((scope == 1 || scope == 2) && m_goodsIds.isEmpty()) {
        Toast::show(tt(QStringLiteral("货品不能为空！")));
        co_return;
    }
    // A name made only of spaces counts as empty, though the text is later sent untrimmed.
    if (m_nameText.trimmed().isEmpty()) {
        Toast::show(tt(QStringLiteral("活动名称不能为空!")));
        co_return;
    }
    if (m_goodsIds.size() > kMaxGoods) {
        Toast::show(tt(QStringLiteral("货品不能超过999个")));
        co_return;
    }
    // Changes go into a copy, so a failed save leaves the page's record as it was and the user can
    // go on editing.
    LimitInfoData data = m_data;
    data.name = m_nameText;
    data.dayBeginTime = m_window.beginText();
    data.dayEndTime = m_window.endText();
    // The scheme covers whole days, from the start of the first to the last second of the final
    // one. These texts replace the ones writeDates() had stored.
    data.beginDate = schemeDayText(m_begin, " 00:00:00");
    data.endDate = schemeDayText(m_end, " 23:59:59");
    QList<std::optional<LimitInfoDataDiscount>> discounts;
    for (const LimitInfoDataDiscount &row : m_rows)
        if (row.discount.value_or(1.0) != 1.0)
            discounts << row;
    data.discount = discounts;
    Json goods = Json::array();
    // Ids kept from an earlier choice are left out when the scheme applies to all goods; the array
    // is then sent empty.
    if (scope == 1 || scope == 2)
        for (const qint64 id : m_goodsIds)
            goods.push_back(id);
    Json body = Json::object();
    body["id"] = jsonOf(data.id);
    body["limit"] = data.toJson();
    body["goods_id_list"] = std::move(goods);

    m_saving = true;
    const QPointer<LimitInfoPage> self(this);
    const auto answer = co_await apiRequest<Json>(data.id ? Method::PUT : Method::POST,
                                                  QStringLiteral("mall/limit/info"), Json::object(), std::move(body));
    if (!self)
        co_return;
    // Released before the answer is judged, so a refused save can be repeated.
    m_saving = false;
    if (!answer.ok || answer.code != 0)
        co_return;
    // An answer without an id keeps the scheme's own.
    if (const std::optional<qint64> id = answeredId(answer))
        data.id = id;
    m_data = data;
    Toast::show(tt(QStringLiteral("保存成功！")));
    closeWithResult(QVariant::fromValue(data));
}
