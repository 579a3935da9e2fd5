/*
 * Shows stock batches as a paged list grouped by goods, with a filter card above it and scan and
 * search buttons in the header. The state boxes, a scan and a search change a filter member and
 * then reload from the start, and loadPageData reads those members for its request. The static
 * expiry helpers work on plain values; buildListItem chains them from production date to expiry,
 * days left, text and colour. Callbacks and coroutines that may outlast the page hold it through a
 * QPointer and test it before use.
 */
#include "pages/report/stock/batch_exp_query_page.h"

#include "model/firm.h"
#include "model/stock_model.h"
#include "model/user_rights.h"
#include "pages/report/customer/customer_card.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "services/permission_util.h"
#include "services/sound_util.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/check_box_list.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/qty_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

constexpr int kScanGlyph = 0xE645;
constexpr int kSearchGlyph = 59260;
constexpr int kPhotoSize = 40;
constexpr double kRadius = 9;
constexpr int kSide = 10;
// The LL makes products with this 64-bit; in 32 bits a shelf life of 25 days, 2,160,000,000 ms,
// would already overflow.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;
const QColor kWarnOrange = QColor::fromRgba(0xFFEEA300);
const QColor kPastPurple = QColor::fromRgba(0xFFBE73CC);
const QString kMark = QStringLiteral("┋");

// The same date and clock time in UTC, so that day lengths do not follow daylight saving.
QDateTime wallClock(const QDateTime &t)
{
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

// Callers put kMark on both sides of the value inside text, which is the part meant for the 700
// weight style; the label before it keeps weight 400.
SuperRichText *markedLine(const QString &text, qreal size, const QColor &color, Qt::Alignment align, const char *name)
{
    SuperRichText::Options o;
    o.style = RichTextStyle{size, 400, color};
    o.textAlign = align;
    o.softWrap = false;
    auto *line = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, std::nullopt})}, text, o);
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

} // namespace

Result<BatchExpQueryPage::Args> BatchExpQueryPage::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.isValid() || arguments.isNull())
        return Args{};
    // The type must be exactly QVariantMap; other types are refused here rather than converted by
    // toMap().
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the batch expiry list takes nothing or a map of arguments")};
    const QVariant state = arguments.toMap().value(QStringLiteral("expState"));
    if (!state.isValid() || state.isNull())
        return Args{};
    bool ok = false;
    const qint64 value = state.toLongLong(&ok);
    // toLongLong() would also read the text "2", so strings are refused by their type. The range
    // matters because the value later picks one of four state boxes by index.
    if (state.metaType() == QMetaType::fromType<QString>() || !ok || value < 0 || value > 3)
        return Error{QStringLiteral("the batch expiry list's \"expState\" is an integer from 0 to 3")};
    return Args{value};
}

BatchExpQueryPage::BatchExpQueryPage(const Args &args, QWidget *parent)
    : GroupListPageState(parent), m_expState(args.expState)
{
    setObjectName(QStringLiteral("BatchExpQueryPage"));
    pageSize = kPageSize;
}

std::optional<QDateTime> BatchExpQueryPage::expiryOf(const std::optional<QString> &prodDate,
                                                     std::optional<qint64> expDays)
{
    // A batch without a shelf life has no expiry at all, which differs from a shelf life of 0
    // days, where the expiry is the production date itself.
    if (!prodDate || prodDate->trimmed().isEmpty() || !expDays)
        return std::nullopt;
    const Result<std::optional<QDateTime>> read = strToDate(prodDate->trimmed());
    if (!read || !*read || !(*read)->isValid())
        return std::nullopt;
    const QDateTime produced = wallClock(**read);
    // The clock time of the production date is kept: 2024-01-01 13:00 with 30 days gives
    // 2024-01-31 13:00.
    const QDateTime expiry = produced.addMSecs(*expDays * kDayMs);
    // Rebuilt from date and time, without a zone conversion, so the caller gets a local time with
    // the same clock reading.
    return QDateTime(expiry.date(), expiry.time());
}

qint64 BatchExpQueryPage::daysLeft(const QDateTime &expiry, const QDateTime &now)
{
    // Counting from midnight keeps the result the same all day: on 10 March, at 08:00 or at 20:00,
    // an expiry of 12 March 00:00 is 2 days away. Both ends go through wallClock, since a 23-hour
    // day between two local midnights would otherwise be cut to 0.
    const QDateTime today = wallClock(QDateTime(now.date(), QTime(0, 0)));
    // Integer division cuts toward zero: 13 hours past the expiry is still day 0.
    return today.msecsTo(wallClock(expiry)) / kDayMs;
}

// The sign goes into the word and the number is shown without it: -2 gives 过期 with "2 天". At 0 the
// count stays empty and only the space before it remains.
QString BatchExpQueryPage::daysText(qint64 days)
{
    QString word;
    QString count;
    if (days == 0) {
        word = tt(QStringLiteral("已到期"));
    } else {
        word = tt(days < 0 ? QStringLiteral("过期") : QStringLiteral("剩余"));
        count = QString::number(days < 0 ? -days : days) + QStringLiteral(" ") + tt(QStringLiteral("天"));
    }
    return QStringLiteral("（") + word + QStringLiteral(" ") + count + QStringLiteral("）");
}

// With 7 warning days, 0 to 6 are orange and 7 has no colour of its own. The past is tested first,
// so -1 is purple whatever warnDays holds; with 0 warning days nothing is orange.
std::optional<QColor> BatchExpQueryPage::daysColor(qint64 days, qint64 warnDays)
{
    if (days < 0)
        return kPastPurple;
    if (days < warnDays)
        return kWarnOrange;
    return std::nullopt;
}

QCoro::Task<void> BatchExpQueryPage::initialData()
{
    centerTitle = false;
    co_return;
}

QWidget *BatchExpQueryPage::title()
{
    const PageStyle &st = currentTheme().page;
    return plainLabel(tt(QStringLiteral("保质期预警")), st.titleSize, st.text, QFont::Bold);
}

QList<QWidget *> BatchExpQueryPage::buildHeaderActions()
{
    const PageStyle &st = currentTheme().page;
    const QPointer<BatchExpQueryPage> self(this);
    auto *video = new ModuleVideoIcon({.id = kModule, .size = 20});
    ExIconButton::Params scan;
    scan.icon = kScanGlyph;
    scan.iconSize = 22;
    scan.onPressed = [self] {
        if (self)
            self->scan(); // not awaited
    };
    m_scan = new ExIconButton(std::move(scan));
    m_scan->setObjectName(QStringLiteral("batchExpScan"));
    // The label is read while the button is built, so a change of m_goodsStr needs a rebuild() to
    // show up here; scan() and search() both call it.
    ExIconButton::Params search;
    search.icon = kSearchGlyph;
    search.iconSize = 20;
    // The search text in force stands before the glyph, so that the user sees what a tap clears.
    if (!m_goodsStr.isEmpty())
        search.text = plainLabel(m_goodsStr, 13, st.text);
    search.infoStyle = ButtonInfoStyle::RTI;
    search.onPressed = [self] {
        if (self)
            self->search(); // not awaited
    };
    m_search = new ExIconButton(std::move(search));
    m_search->setObjectName(QStringLiteral("batchExpSearch"));
    return {video, m_scan, m_search};
}

QWidget *BatchExpQueryPage::listContainer(QWidget *groupedList)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *card = new CustomerCard(CornerRadii::all(kRadius));
    card->setObjectName(QStringLiteral("batchExpStateCard"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(8, 6, 8, 6);
    CheckBoxList::Params p;
    // The position of a label is the expState code that is sent: index 2, 过期, asks for state 2.
    // Reordering the labels would change what each box queries.
    p.items = {tt(QStringLiteral("全部")), tt(QStringLiteral("过期+临期")), tt(QStringLiteral("过期")),
               tt(QStringLiteral("临期"))};
    p.initialIndex = int(m_expState);
    p.textStyle = TextStyle{14, QFont::Normal, currentTheme().page.text};
    const QPointer<BatchExpQueryPage> self(this);
    p.onChanged = [self](const QList<int> &chosen) {
        // An empty choice is ignored and leaves the state in force, as first() must not be called
        // on an empty list.
        if (self && !chosen.isEmpty())
            self->chooseState(chosen.first());
    };
    m_states = new CheckBoxList(std::move(p));
    m_states->setObjectName(QStringLiteral("batchExpStates"));
    cardLayout->addWidget(m_states);
    auto *margin = new QVBoxLayout;
    margin->setContentsMargins(kSide, 6, kSide, 6);
    margin->addWidget(card);
    column->addLayout(margin);
    // The stretch gives the list all the height the state card leaves.
    column->addWidget(groupedList, 1);
    return body;
}

// The filters are members, not arguments, so they have to be set before a load is started.
QCoro::Task<std::optional<QList<StockBatchExpData>>> BatchExpQueryPage::loadPageData(int page)
{
    // A failed request counts as an empty page: the rows stay and no further page is asked.
    co_return co_await StockModel::getBatchExpList(m_batchStr, m_expState, m_goodsStr, page, pageSize);
}

void BatchExpQueryPage::chooseState(int index)
{
    m_expState = index;
    reloadFromStart();
}

// The common end of every filter change. The task is dropped, so callers do not wait for the rows
// and must have stored their filter first.
void BatchExpQueryPage::reloadFromStart()
{
    (void)loadListData(true); // not awaited
}

QCoro::Task<void> BatchExpQueryPage::scan()
{
    const QPointer<BatchExpQueryPage> self(this);
    const QString code = co_await PermissionUtil::scan();
    // The page may have been closed while the scanner was open, so no member is touched before
    // this test.
    if (!self)
        co_return;
    AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
    m_goodsStr = code;
    rebuild();
    reloadFromStart();
}

QCoro::Task<void> BatchExpQueryPage::search()
{
    // With a text in force a tap only clears it, without asking; entering another one takes a
    // second tap.
    if (!m_goodsStr.isEmpty()) {
        m_goodsStr.clear();
        rebuild();
        reloadFromStart();
        co_return;
    }
    const QPointer<BatchExpQueryPage> self(this);
    const std::optional<QString> answer = co_await showInputDialog(
        ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))}));
    // Only a cancelled dialog stops here. An empty answer that was confirmed is stored and reloads
    // the list without a goods text.
    if (!self || !answer)
        co_return;
    m_goodsStr = *answer;
    rebuild();
    reloadFromStart();
}

QWidget *BatchExpQueryPage::buildGroupItem(const StockBatchExpData &row)
{
    const PageStyle &st = currentTheme().page;
    // The row is only a reference, while the tap callback lives as long as the card, so the
    // callback carries its own copy.
    const StockBatchExpData copy = row;
    const QPointer<BatchExpQueryPage> self(this);
    // Only the top corners are round, since the batch rows continue the card below.
    auto *card = new CustomerCard(CornerRadii{kRadius, kRadius, 0, 0}, [self, copy] {
        if (self)
            self->openStock(copy);
    });
    card->setObjectName(QStringLiteral("batchExpHead"));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 10, 12, 6);
    line->setSpacing(8);
    const QString photo = row.goodsPhoto.value_or(QString());
    if (!photo.isEmpty()) {
        line->addWidget(thumbImage(photo, kPhotoSize, QStringLiteral("batchExpPhoto")), 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel *name =
        plainLabel(row.goodsCode.value_or(QString()) + row.goodsName.value_or(QString()), 14, st.text, QFont::Bold);
    name->setObjectName(QStringLiteral("batchExpGoods"));
    // Ignored drops the label's own width from the layout, so a long goods name cannot push the
    // sums out of the card.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    QLabel *life = plainLabel(tt(QStringLiteral("保质期")) + tt(QStringLiteral("：")) +
                                  QString::number(row.expDays.value_or(0)) + tt(QStringLiteral("天")),
                              12, st.secondaryText);
    life->setObjectName(QStringLiteral("batchExpLife"));
    texts->addWidget(life);
    line->addLayout(texts, 1);

    auto *sums = new QVBoxLayout;
    sums->setSpacing(2);
    QtyText::Params q;
    q.qty = row.sumQty.value_or(0);
    q.style = TextStyle{13, QFont::Bold, st.text};
    q.markStyle = q.style;
    q.textAlign = Qt::AlignRight;
    auto *qty = new QtyText(std::move(q));
    qty->setObjectName(QStringLiteral("batchExpSumQty"));
    sums->addWidget(qty, 0, Qt::AlignRight);
    TotalText::Params t;
    t.total = row.sumTotal.value_or(0);
    t.totalStyle = TextStyle{12, QFont::Normal, st.secondaryText};
    t.textAlign = Qt::AlignRight;
    t.showCurrency = false;
    // The stock's value is at cost.
    t.hidden = !UserRights::viewCostPrice();
    auto *total = new TotalText(std::move(t));
    total->setObjectName(QStringLiteral("batchExpSumTotal"));
    sums->addWidget(total, 0, Qt::AlignRight);
    line->addLayout(sums);

    auto *outer = new QWidget;
    auto *margin = new QVBoxLayout(outer);
    // No space above or below, so the head meets the first batch row and the group reads as one
    // card.
    margin->setContentsMargins(kSide, 0, kSide, 0);
    margin->addWidget(card);
    return outer;
}

QWidget *BatchExpQueryPage::buildListItem(const StockBatchExpData &row, GroupPosition position)
{
    const PageStyle &st = currentTheme().page;
    // The row that ends a group rounds the bottom corners, gets deeper padding and leaves a gap of
    // 10 below it. Other rows have square corners and no outer gap, so they join up with their
    // neighbours.
    const bool closes = position == GroupPosition::BOTTOM || position == GroupPosition::ALL;
    const StockBatchExpData copy = row;
    const QPointer<BatchExpQueryPage> self(this);
    auto *card = new CustomerCard(CornerRadii{0, 0, closes ? kRadius : 0.0, closes ? kRadius : 0.0}, [self, copy] {
        if (self)
            self->openStock(copy);
    });
    card->setObjectName(QStringLiteral("batchExpRow"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 6, 12, closes ? 10 : 6);
    column->setSpacing(3);
    QLabel *whse = plainLabel(row.whseName.value_or(QString()), 12, st.secondaryText);
    whse->setObjectName(QStringLiteral("batchExpWhse"));
    column->addWidget(whse);
    column->addWidget(markedLine(tt(QStringLiteral("批号")) + tt(QStringLiteral("：")) + kMark +
                                     row.batchCode.value_or(QString()) + kMark,
                                 13, st.text, Qt::AlignLeft, "batchExpCode"));
    const QString prod = row.prodDate.value_or(QString());
    // A date that timeStrToDate cannot convert is shown as it came rather than hidden.
    if (!prod.isEmpty())
        column->addWidget(markedLine(tt(QStringLiteral("生产日期")) + tt(QStringLiteral("：")) + kMark +
                                         timeStrToDate(prod).valueOr(prod) + kMark,
                                     13, st.text, Qt::AlignLeft, "batchExpProd"));
    // A batch can have a production date and still no expiry, for example when expDays is missing;
    // then the production line stands alone.
    if (const std::optional<QDateTime> expiry = !prod.isEmpty() ? expiryOf(row.prodDate, row.expDays) : std::nullopt) {
        const qint64 days = daysLeft(*expiry, TimeUtils::now());
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        // The stretch of 1 goes to the expiry text, which keeps the days label at the right edge.
        line->addWidget(
            markedLine(tt(QStringLiteral("到期日期")) + tt(QStringLiteral("：")) + kMark + timeToDate(*expiry) + kMark,
                       13, st.text, Qt::AlignLeft, "batchExpExpiry"),
            1);
        // Outside the warning range daysColor gives nothing, and the days take the normal text
        // colour.
        QLabel *left = plainLabel(daysText(days), 13, daysColor(days, row.warnDays).value_or(st.text));
        left->setObjectName(QStringLiteral("batchExpDays"));
        left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(left);
        column->addLayout(line);
    }

    auto *outer = new QWidget;
    auto *margin = new QVBoxLayout(outer);
    margin->setContentsMargins(kSide, 0, kSide, closes ? 10 : 0);
    margin->addWidget(card);
    return outer;
}

// Both the group head and the batch rows end here. The head passes the row it was built from, so
// that row's warehouse goes along as well.
void BatchExpQueryPage::openStock(const StockBatchExpData &row)
{
    // Without a goods id there is no detail to open, so the tap does nothing. A missing warehouse
    // is no obstacle and is passed on as 0.
    if (!row.goodsId)
        return;
    StockQueryInfoPage::Args a;
    a.goodsId = *row.goodsId;
    a.whseId = row.whseId.value_or(0);
    (void)Routes::inst().to<StockQueryInfoPage>(a); // not awaited
}
