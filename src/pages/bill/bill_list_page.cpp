/*
 * Shows the bills as a grouped, paged list with totals, sorting, filter, search and a batch mode,
 * and opens, prints, merges or deletes them. The rows live in m_model; the list widget holds just
 * their indexes, so its builders look a bill up when a row is built. A change of filter, types or
 * sorting ends in runLoad, which lets m_paging order overlapping loads and then redraws rows,
 * footer, totals and batch bar. The actions are coroutines, many started without waiting, so a
 * QPointer to the page is tested after a wait before members are touched.
 */
#include "pages/bill/bill_list_page.h"

#include "model/bill/bm.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "pages/bill/bill_print_route.h"
#include "pages/bill/cart/goods_swipe_row.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/list/bill_batch_merge_page.h"
#include "pages/bill/list/bill_batch_process.h"
#include "pages/bill/list/bill_list_filter.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/label_card.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/layout/flex_list.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/empty_list_widget.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/screen/page_parts.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kDropGlyph = 58951;
constexpr int kSearchGlyph = 59260;
constexpr int kFilterGlyph = 0xE61F;
constexpr int kAddGlyph = 59104;
constexpr int kUpGlyph = 0xE7F2;
constexpr int kDownGlyph = 0xE7F1;
constexpr int kCloseGlyph = 0xE620;
constexpr int kNewMarkSize = 8;
constexpr int kHelpModule = 607;
constexpr int kBarHeight = 56;
// Encloses the figures in the translated sentences: text between two marks gets the marker's
// style. The character is also written out inside those sentences, so changing it here means
// changing them and their translations too.
const QString kMark = QStringLiteral("┋");
// Key of the stored filter. The constructor reads it and openFilter hands it to the filter dialog,
// so both sides have to use the same one.
const QString kFilterKey = QStringLiteral("billListFilter");
const QString kSearchKey = QStringLiteral("SearchBill");

// The look of the page, from the theme in force.
struct ListLook
{
    QColor card, background, text, grey, primary, red, amber, orange, yellow, white, barColor;
    bool dark = false;
    double radius = 10;
    int margin = 10;

    static ListLook current()
    {
        const ThemeData &t = currentTheme();
        ListLook l;
        l.card = t.general.card;
        l.background = t.general.scaffoldBackground;
        l.text = t.components.textColor;
        l.grey = t.page.secondaryText;
        l.primary = t.primary;
        l.red = QColor::fromRgba(0xFFF44336);
        l.amber = QColor::fromRgba(0xFFFFC107);
        l.orange = QColor::fromRgba(0xFFFF9800);
        l.yellow = QColor::fromRgba(0xFFFFB300);
        l.white = Qt::white;
        l.barColor = QColor::fromRgba(0xFF333333);
        l.dark = t.dark;
        return l;
    }
};

QString configName(qint64 typeId)
{
    return Firm::billConfigList.value(typeId).typeName.value_or(QString());
}

// The types whose row title names the warehouse. rowTitle asks this after the sale and purchase
// test, so a type that passes both is titled by tpName.
bool warehouseTitled(qint64 type)
{
    return type == 8 || type == 9 || type == 10 || type == 12 || type == 7 || type == 11 || type == 19;
}

// A bill's state tag: a draft's text and outline pink for a shop order and green otherwise, a
// placed bill's text white (light grey when dark), a shipped bill's dark grey; on the state's fill.
SelectorTag billStateTag(qint64 type, qint64 source, qint64 state, const ListLook &look)
{
    const QColor draftColour = QColor::fromRgba(source == 2 ? 0xFFF13D92 : 0xFF59B21E);
    SelectorTag tag;
    tag.text = BS::getText(type, source, int(state));
    tag.color = draftColour;
    if (state == 1)
        tag.color = look.dark ? QColor::fromRgba(0xFFC9C9C9) : look.white;
    else if (state >= 2)
        tag.color = QColor::fromRgba(0xFF333333);
    if (const std::optional<quint32> back = BS::backColor(state, source))
        tag.fill = QColor::fromRgba(*back);
    if (state == 0)
        tag.border = draftColour;
    return tag;
}

bool settleShown(qint64 type)
{
    return type == 4 || type == 5 || type == 1 || type == 2 || type == 16 || type == 15;
}

// Folds the ways to have no usable time into none: an empty text, a text strToTime refuses or
// reads as nothing, and an invalid date. Callers then leave out the age and the new mark.
std::optional<QDateTime> createdAt(const BillListData &row)
{
    const QString text = row.createTime.value_or(QString());
    if (text.isEmpty())
        return std::nullopt;
    const Result<std::optional<QDateTime>> read = strToTime(text);
    if (!read || !*read || !(*read)->isValid())
        return std::nullopt;
    return **read;
}

BillListItem itemOf(const BillListData &row)
{
    return BillListItem{row.id.get(), row.typeId.get()};
}

// A closing action of a sheet: the sheet goes first, then the action runs.
ExButton *sheetLine(const QString &text, const ListLook &look, std::function<void()> onPressed)
{
    ExButton::Params p;
    p.text = text;
    p.style = TextStyle{15, QFont::Normal, look.text};
    p.height = 48;
    p.radius = 0;
    p.color = look.card;
    p.borderColor = look.card;
    p.onPressed = std::move(onPressed);
    return new ExButton(std::move(p));
}

} // namespace

// "typeIdList" wins over "typeId" when both are given. A given but empty list is still set, and so
// differs from none: initData then writes an empty list into the filter, while none leaves the
// filter's own types alone.
Result<BillListPage::Args> BillListPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args a;
    if (map.contains(QStringLiteral("typeIdList"))) {
        QList<qint64> ids;
        for (const QVariant &v : map.value(QStringLiteral("typeIdList")).toList()) {
            bool ok = false;
            const qint64 id = v.toLongLong(&ok);
            // One unreadable entry fails the whole call, so no shortened list is returned: {4,
            // "x"} gives the error, not {4}.
            if (!ok)
                return Error{QStringLiteral("\"typeIdList\" holds a value that is no bill type")};
            ids << id;
        }
        a.typeIdList = ids;
        return a;
    }
    const Result<std::optional<qint64>> typeId = routeOptionalInt(map, QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    if (*typeId)
        a.typeIdList = QList<qint64>{**typeId};
    return a;
}

BillListPage::BillListPage(const Args &args) : m_args(args), m_model(std::make_unique<BillListModel>())
{
    setObjectName(QStringLiteral("billListPage"));
    backgroundColor = currentTheme().general.scaffoldBackground;
    // A remembered filter that cannot be read is left for the default one.
    if (const std::optional<Json> stored = Prefs::getInstance().getObject(kFilterKey)) {
        Result<BillListDrawerData> read = BillListDrawerData::fromJson(*stored);
        if (read)
            m_model->drawerData = std::make_shared<BillListDrawerData>(std::move(*read));
    }
}

// The base class deletes the child widgets after this class's members are gone. A scroll signal
// sent then would reach listenScroll with m_model already destroyed, so the list and its scroll
// bar are cut off first.
BillListPage::~BillListPage()
{
    if (m_list) {
        disconnect(m_list->verticalScrollBar(), nullptr, this, nullptr);
        disconnect(m_list, nullptr, this, nullptr);
    }
}

QCoro::Task<void> BillListPage::initData()
{
    ThemeEnv::setStatusBarColor(false);
    std::optional<TypeList> types;
    if (m_args.typeIdList) {
        types = TypeList{};
        for (qint64 id : *m_args.typeIdList)
            types->append(id);
    }
    co_await loadData(std::move(types));
}

// Reloads with the filter as it stands; a given list of types replaces the filter's. Callers that
// changed the filter or the sorting themselves call it without one.
QCoro::Task<void> BillListPage::loadData(std::optional<TypeList> typeIdList)
{
    // The list goes into the filter now, so that a reload held behind a running load asks for it.
    if (typeIdList)
        m_model->drawerData->typeIdList = *typeIdList;
    co_await runLoad(true);
}

// Scrolling at the end can call this many times in a row; while a load runs or after the last page
// it returns at once, so the same page is not asked for twice.
QCoro::Task<void> BillListPage::loadMore()
{
    if (m_model->isLastPage || !m_paging.settled())
        co_return;
    co_await runLoad(false);
}

// Runs one load, a refresh or the next page, and brings the result on screen. m_paging decides
// whether it may start; a refresh that arrives while another load runs is held there and picked up
// below through takeReset().
QCoro::Task<void> BillListPage::runLoad(bool refresh)
{
    if (!m_paging.start(refresh))
        co_return;
    // Numbers the refreshes so that late totals can be told apart. Refresh 3 waits for its totals,
    // refresh 4 starts and raises m_reloads; when the totals of 3 come in, 3 != 4 and they are
    // dropped.
    const int reload = refresh ? ++m_reloads : m_reloads;
    // The row count before the load: with 30 rows before and 45 after, indexes 30 to 44 are the
    // ones appended below.
    const int before = int(m_model->billList.size());
    if (refresh && m_list)
        m_list->setItems({}); // the model drops its rows now
    const QPointer<BillListPage> self(this);
    // Called after start(), so the footer already counts the load as running and the empty view
    // does not flash up while the rows are gone.
    redrawFooter();
    co_await m_model->loadBillList(refresh);
    if (!self)
        co_return;
    // Kept in a variable because the waiting refresh is looked at first: it has to run even when
    // the rows that came in are not current.
    const bool current = m_paging.arrived();
    if (m_paging.takeReset()) {
        // The rows in belong to the filter before the one asked for meanwhile: none is shown.
        co_await runLoad(true);
        co_return;
    }
    if (!current)
        co_return;
    if (!refresh) {
        QList<int> added;
        for (int i = before; i < m_model->billList.size(); ++i)
            added << i;
        if (m_list && !added.isEmpty())
            m_list->appendItems(added);
        redrawFooter();
        co_return;
    }
    // The rows are drawn before the totals are asked for, so a slow sum does not hold the list
    // back.
    rebuildStepping();
    redraw();
    m_totalsPending = true;
    Json totals = co_await m_model->loadBillListPageSum();
    // The order matters: m_reloads is a member and may be read just when the page still exists.
    if (!self || reload != m_reloads)
        co_return;
    m_totalsPending = false;
    m_totals = std::move(totals);
    redrawChrome();
}

void BillListPage::rebuildStepping()
{
    m_stepping.clear();
    for (const BillListData &row : std::as_const(m_model->billList))
        m_stepping.append(itemOf(row));
}

void BillListPage::listenScroll()
{
    if (!m_list)
        return;
    const QScrollBar *bar = m_list->verticalScrollBar();
    // The end counts once the closing view is built: the heights of rows not shown yet are guesses.
    if (bar->value() >= bar->maximum() && m_list->endBuilt())
        loadMore(); // not awaited
}

// Builds "name-counterpart". A bill of source 2 has a fixed name whatever its type; the
// counterpart still goes by the type: tpName for sales and purchases, the warehouse for the types
// in warehouseTitled, the shop for the others. A missing counterpart leaves the dash at the end.
QString BillListPage::rowTitle(const BillListData &row)
{
    const qint64 type = row.typeId.get();
    const QString name = row.source.get() == 2 ? tt(QStringLiteral("商城销售单")) : configName(type);
    QString counterpart;
    if (BT::isSaleOrPurchase(type))
        counterpart = row.tpName.value_or(QString());
    else if (warehouseTitled(type))
        counterpart = row.whseName.value_or(QString());
    else
        counterpart = row.shopName.value_or(QString());
    return name + QStringLiteral("-") + counterpart;
}

// A bill is new while its creation lies less than kNewBillMs before now; without a readable
// creation time it is not. The caller passes the time in, so the rule itself reads no clock.
bool BillListPage::isNewBill(const BillListData &row, const QDateTime &now)
{
    const std::optional<QDateTime> created = createdAt(row);
    return created && created->msecsTo(now) < kNewBillMs;
}

// Empty means no tag. Status 0 or below has none, nor has a settle value of 0 or 1, nor a type
// outside settleShown; status 1 with settle 2 on type 4 takes entry 2 of SETT_LIST().
QString BillListPage::settleTag(const BillListData &row)
{
    const qint64 settle = row.settle.get();
    if (row.status.get() <= 0 || settle <= 1 || !settleShown(row.typeId.get()))
        return {};
    return SETT_LIST().value(int(settle));
}

// Fills the totals sentence from the last answer. A count of 12 gives "合计 ┋12┋ 单", with the 12 set
// bold by the marker. Before the first answer the count is left blank, while quantity and amount
// start at 0.
QString BillListPage::totalsText() const
{
    // Reads one number, or none when the member is missing or is no number, so an answer of
    // another shape does not throw here.
    const auto member = [this](const char *key) -> std::optional<double> {
        const auto it = m_totals.find(key);
        if (it == m_totals.end() || !it->is_number())
            return std::nullopt;
        return it->get<double>();
    };
    const std::optional<double> count = member("count");
    return ttArgs(QStringLiteral("合计 ┋%s┋ 单\n数量 ┋%s┋，金额 ┋%s┋"),
                  {count ? QString::number(qint64(*count)) : QString(), roundToQty(member("qty").value_or(0)),
                   roundToCurrency(member("cart_total").value_or(0))});
}

QWidget *BillListPage::title()
{
    const TextStyle style = currentTheme().components.appBarTitle;
    ExIconButton::Params p;
    p.icon = kDropGlyph;
    p.iconSize = 20;
    p.color = style.color;
    p.text = plainLabel(m_model->title, style.size, style.color, QFont::Bold);
    p.infoStyle = ButtonInfoStyle::RTI;
    const QPointer<BillListPage> self(this);
    p.onPressed = [self] {
        if (self)
            self->chooseType(); // not awaited
    };
    m_titleButton = new ExIconButton(std::move(p));
    m_titleButton->setObjectName(QStringLiteral("billListTitle"));
    return m_titleButton;
}

QList<QWidget *> BillListPage::buildHeaderActions()
{
    const QPointer<BillListPage> self(this);
    auto *video = new ModuleVideoIcon({.id = kHelpModule});
    m_searchButton = appBarAction(kSearchGlyph, QStringLiteral("billListSearch"), [self] {
        if (self)
            self->openSearch(); // not awaited
    });
    m_filterButton = appBarAction(kFilterGlyph, QStringLiteral("billListFilter"), [self] {
        if (self)
            self->openFilter(); // not awaited
    });
    m_addButton = appBarAction(kAddGlyph, QStringLiteral("billListAdd"), [self] {
        if (self)
            self->newBill(); // not awaited
    });
    return {video, m_searchButton, m_filterButton, m_addButton};
}

// Builds the page: app bar, totals row, then a stack of the empty view and the list; the batch bar
// floats above them outside the layout. With again set, the old frame is taken down first.
void BillListPage::buildFrame(bool again)
{
    if (again) {
        if (m_list) {
            disconnect(m_list->verticalScrollBar(), nullptr, this, nullptr);
            disconnect(m_list, nullptr, this, nullptr);
        }
        delete m_frame;
        m_list = nullptr;
    }
    const ListLook look = ListLook::current();
    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));

    m_frame = new QWidget(this);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_totalsRow = buildTotalsRow();
    column->addWidget(m_totalsRow);

    m_states = new QStackedWidget;
    m_empty = new EmptyListWidget(
        plainLabel(tt(QStringLiteral("没有业务单据\n\n此处列出您所有业务流水及单据列表，点击右上角可以新增业务单据。")),
                   13.6, look.grey));
    m_empty->setObjectName(QStringLiteral("billListEmpty"));
    m_states->addWidget(m_empty);

    ListFooterOptions fo;
    fo.style = TextStyle{currentTheme().page.endLineTextSize, QFont::Normal, look.grey};
    fo.showEnd = false;
    fo.height = 40;
    m_footer = new ListFooter(fo);
    m_footer->setObjectName(QStringLiteral("billListFooter"));
    const QPointer<BillListPage> self(this);
    BillRowList::Params lp;
    // The list's items are indexes into billList, not bills. The model may have shrunk by the time
    // a builder runs, so the builders that get an index check it against the present size.
    lp.groupBy = [self](const int &index) -> QString {
        return self && index < self->m_model->billList.size()
                   ? self->m_model->billList.at(index).groupKey.value_or(QString())
                   : QString();
    };
    lp.groupHeaderBuilder = [self](const int &index) -> QWidget * {
        return self ? self->buildGroupHeader(index) : nullptr;
    };
    lp.itemBuilder = [self](const int &index, int, GroupPosition position) -> QWidget * {
        return self ? self->buildRow(index, position) : nullptr;
    };
    // The line is inset by the page margin on a strip in the card colour, so the rows of a group
    // still read as one card. The look is read anew for each line, as this can run long after the
    // frame was built.
    lp.separator = [self]() -> QWidget * {
        if (!self)
            return nullptr;
        const ListLook l = ListLook::current();
        auto *line = new QWidget;
        line->setFixedHeight(1);
        auto *box = new FlexList({.children = {line},
                                  .axis = FlexAxis::column,
                                  .crossAxisAlignment = CrossAxisAlignment::stretch,
                                  .margin = QMargins(l.margin, 0, l.margin, 0),
                                  .color = l.card});
        box->setObjectName(QStringLiteral("billRowDivider"));
        return box;
    };
    lp.loadMoreWidget = m_footer;
    lp.padding = QMargins(0, 0, 0, 20);
    m_list = new BillRowList(std::move(lp));
    m_list->setObjectName(QStringLiteral("billRows"));
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { listenScroll(); });
    connect(m_list, &MousePanScroll::pulledPastStart, this, [this](qreal distance) {
        if (distance >= currentTheme().page.pullThreshold)
            loadData(); // not awaited
    });
    m_states->addWidget(m_list);
    column->addWidget(m_states, 1);
    root->addWidget(m_frame, 1);

    // Child of the page itself, so it lies over the list and takes no space in the column. No
    // layout places it; placeBatchBar does, on a resize and on each step of the slide.
    m_batchBar = buildBatchBar();
    m_batchBar->setParent(this);
    // Also brings the batch bar back after a rebuild in batch mode: m_barShown is still 1 and
    // equals the target, so the new bar is placed at once without sliding.
    redraw();
}

void BillListPage::followLanguage()
{
    m_model->retranslate();
    ScreenState::followLanguage();
}

void BillListPage::resizeEvent(QResizeEvent *event)
{
    ScreenState::resizeEvent(event);
    placeBatchBar();
}

QWidget *BillListPage::buildTotalsRow()
{
    const ListLook look = ListLook::current();
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(look.margin, 6, look.margin, 6);
    SuperRichText::Options o;
    o.style = RichTextStyle{12, int(QFont::Normal), look.text};
    m_totalsLine =
        new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, std::nullopt})}, totalsText(), o);
    m_totalsLine->setObjectName(QStringLiteral("billListTotals"));
    line->addWidget(m_totalsLine, 1);
    ExIconButton::Params p;
    p.icon = m_model->sortAsc ? kUpGlyph : kDownGlyph;
    p.iconSize = 16;
    p.color = look.text;
    p.text = plainLabel(m_model->sortList.value(m_model->sortIndex).title, 13, look.text);
    p.infoStyle = ButtonInfoStyle::RTI;
    const QPointer<BillListPage> self(this);
    p.onPressed = [self] {
        if (self)
            self->openSortSheet(); // not awaited
    };
    m_sortButton = new ExIconButton(std::move(p));
    m_sortButton->setObjectName(QStringLiteral("billListSort"));
    line->addWidget(m_sortButton, 0, Qt::AlignVCenter);
    return row;
}

// Before the frame is built there is nothing to draw, yet a load may already be finished; the call
// is then dropped, and buildFrame ends with its own redraw.
void BillListPage::redraw()
{
    if (!frameBuilt() || !m_list)
        return;
    redrawChrome();
    redrawList();
}

// Renews what surrounds the rows: title, totals, sort button and batch bar. Kept apart from
// redrawList because late totals need no rebuilding of the rows.
void BillListPage::redrawChrome()
{
    if (!frameBuilt() || !m_list)
        return;
    const ListLook look = ListLook::current();
    const TextStyle style = currentTheme().components.appBarTitle;
    if (m_titleButton)
        m_titleButton->setText(plainLabel(m_model->title, style.size, style.color, QFont::Bold));
    m_totalsLine->setText(totalsText());
    m_sortButton->setIcon(m_model->sortAsc ? kUpGlyph : kDownGlyph);
    m_sortButton->setText(plainLabel(m_model->sortList.value(m_model->sortIndex).title, 13, look.text));
    slideBatchBar(m_model->batchMode);
}

// Moves the bar towards shown (1) or hidden (0). redrawChrome calls it on each redraw, so a call
// for the state the bar already has, or is already sliding to, must not start the slide again.
void BillListPage::slideBatchBar(bool in)
{
    const qreal target = in ? 1 : 0;
    const bool running = m_barSlide && m_barSlide->state() == QAbstractAnimation::Running;
    // While sliding, the goal counts and not the present place: at 0.4 on the way in, another call
    // for in finds an end value of 1 and starts nothing, whereas a call for out turns the bar
    // round.
    if (running ? m_barSlide->endValue().toReal() == target : m_barShown == target) {
        placeBatchBar();
        return;
    }
    if (!m_barSlide) {
        m_barSlide = new QVariantAnimation(this);
        m_barSlide->setDuration(kBatchBarSlideMs);
        m_barSlide->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_barSlide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_barShown = v.toReal();
            placeBatchBar();
        });
    }
    m_barSlide->stop();
    // A slide turned back midway goes back from where the bar is.
    m_barSlide->setStartValue(m_barShown);
    m_barSlide->setEndValue(target);
    m_barSlide->start();
}

// Gives the list the indexes of the loaded bills, 0, 1, 2 for three of them. A changed bill needs
// this as well, since the row widgets hold texts copied from the model.
void BillListPage::redrawList()
{
    if (!m_list)
        return;
    QList<int> rows;
    rows.reserve(m_model->billList.size());
    for (int i = 0; i < m_model->billList.size(); ++i)
        rows << i;
    m_list->setItems(rows);
    // The batch bar covers the list's end; its space keeps the last row reachable.
    redrawFooter();
    redrawChrome();
}

// Sets the footer and picks the view. The empty view needs both no rows and no load; during a
// first load or a refresh the list stays on top, with the footer told that a load is running.
void BillListPage::redrawFooter()
{
    if (!m_footer || !m_states)
        return;
    const bool loading = !m_paging.settled() || m_model->isLoading;
    m_footer->setState(m_model->isLastPage, loading, int(m_model->billList.size()));
    m_states->setCurrentWidget(m_model->billList.isEmpty() && !loading ? m_empty : static_cast<QWidget *>(m_list));
}

// Works out the bar's place from m_barShown and the page's height. On a page 800 high, 0 gives a
// top of 800, 0.5 gives 800 - 31 = 769 (30.5 is rounded up) and 1 gives 739; the bar is 56 high
// and then ends at 795, 5 above the edge.
void BillListPage::placeBatchBar()
{
    if (!m_batchBar)
        return;
    // Out of view it stands just below the page's bottom edge.
    const int top = height() - int(std::lround(m_barShown * (kBarHeight + 5)));
    m_batchBar->setGeometry(5, top, width() - 10, kBarHeight);
    m_batchBar->setVisible(m_barShown > 0);
    m_batchBar->raise();
}

QWidget *BillListPage::buildGroupHeader(int index) const
{
    if (index < 0 || index >= m_model->billList.size())
        return nullptr;
    const BillListData &row = m_model->billList.at(index);
    if (row.groupKey.value_or(QString()).isEmpty())
        return nullptr;
    const ListLook look = ListLook::current();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("billGroupHeader"));
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(look.margin + 5, 12, look.margin + 5, 6);
    auto *name = plainLabel(row.groupName, 14, look.text, QFont::Bold);
    name->setObjectName(QStringLiteral("billGroupName"));
    line->addWidget(name, 1);
    SuperRichText::Options o;
    o.style = RichTextStyle{12, int(QFont::Normal), look.grey};
    auto *count = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, look.orange})},
                                    ttArgs(QStringLiteral("┋%s┋ 单"), {QString::number(row.billCount.value_or(0))}), o);
    count->setObjectName(QStringLiteral("billGroupCount"));
    line->addWidget(count);
    return header;
}

// Wraps the row's content in layers: the card with its corners, the swipe row with two actions,
// the button for press and long press, and a margin outside. row is a reference into the model and
// is used just while building; the callbacks keep the id or the index.
QWidget *BillListPage::buildRow(int index, GroupPosition position)
{
    if (index < 0 || index >= m_model->billList.size())
        return nullptr;
    const ListLook look = ListLook::current();
    const BillListData &row = m_model->billList.at(index);
    CornerRadii radii;
    // A group looks like one card: its first row rounds the top, its last the bottom, a lone row
    // both, and rows between keep square corners.
    switch (position) {
    case GroupPosition::ALL:
        radii = CornerRadii::all(look.radius);
        break;
    case GroupPosition::TOP:
        radii = CornerRadii::top(look.radius);
        break;
    case GroupPosition::BOTTOM:
        radii = CornerRadii::bottom(look.radius);
        break;
    case GroupPosition::CENTER:
        break;
    }
    QWidget *content = buildRowContent(row, index);
    auto *card = new FlexList({.children = {content},
                               .axis = FlexAxis::column,
                               .crossAxisAlignment = CrossAxisAlignment::stretch,
                               .color = look.card,
                               .borderRadius = radii});
    card->setObjectName(QStringLiteral("billRowCard"));

    // The swipe actions find their bill by id, not by index, since rows may have gone or moved
    // between building and pressing.
    const qint64 id = row.id.get();
    const QPointer<BillListPage> self(this);
    auto *actions = new QWidget;
    auto *actionLine = new QHBoxLayout(actions);
    actionLine->setContentsMargins(0, 0, 0, 0);
    actionLine->setSpacing(0);
    const auto swipeAction = [&](const QString &text, const QColor &colour, const char *name,
                                 std::function<void(BillListPage *, BillListData)> run) {
        ExButton::Params p;
        p.text = text;
        p.style = TextStyle{14, QFont::Normal, look.white};
        p.color = colour;
        p.borderColor = colour;
        p.radius = 0;
        p.onPressed = [self, id, run] {
            if (!self)
                return;
            // run gets a copy of the bill, and the loop ends right after it, because the action
            // may change billList. A bill no longer in the list makes the press do nothing.
            for (const BillListData &r : std::as_const(self->m_model->billList))
                if (r.id.get() == id) {
                    run(self, r);
                    return;
                }
        };
        auto *b = new ExButton(std::move(p));
        b->setObjectName(QString::fromLatin1(name));
        actionLine->addWidget(b, 1);
    };
    swipeAction(tt(QStringLiteral("转换")), look.yellow, "billSwipeMerge",
                [](BillListPage *page, BillListData r) { page->billMerge(std::move(r)); });
    // Drafts can be deleted from the swipe, other bills get printing in the same place; deleteBill
    // would turn down status 1 and above with a notice.
    if (row.status.get() != 0)
        swipeAction(tt(QStringLiteral("打印")), look.primary, "billSwipePrint",
                    [](BillListPage *page, BillListData r) { page->printBill(std::move(r), false); });
    else
        swipeAction(tt(QStringLiteral("删除")), look.red, "billSwipeDelete",
                    [](BillListPage *page, BillListData r) { page->deleteBill(std::move(r)); });
    auto *swipe = new GoodsSwipeRow(card, actions, 0.5);
    swipe->setObjectName(QStringLiteral("billSwipeRow"));

    auto *button = new statepage::RowButton(swipe, QColor(0, 0, 0, 12));
    button->setObjectName(QStringLiteral("billRow"));
    connect(button, &statepage::RowButton::clicked, this, [this, index] { openBill(index); });
    connect(button, &statepage::RowButton::longPressed, this, [this, index] {
        if (index < m_model->billList.size())
            doBillLongPress(m_model->billList.at(index), index); // not awaited
    });
    auto *outer = new QWidget;
    auto *outerLine = new QVBoxLayout(outer);
    outerLine->setContentsMargins(look.margin, 0, look.margin, 0);
    outerLine->addWidget(button);
    return outer;
}

QWidget *BillListPage::buildRowContent(const BillListData &row, int index)
{
    const ListLook look = ListLook::current();
    const qint64 type = row.typeId.get();
    const qint64 state = row.status.get();
    const qint64 source = row.source.get();
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 8, 10, 8);
    line->setSpacing(0);
    if (m_model->batchMode) {
        const QPointer<BillListPage> self(this);
        // The check box's new value is ignored: the model holds the selection and is changed by
        // index, and redraw builds the box again from isSelected.
        auto *check = new ExCheckBox({.value = row.isSelected.value_or(false), .onChanged = [self, index](bool) {
                                          if (!self)
                                              return;
                                          self->m_model->setSelect(index);
                                          self->redraw();
                                      }});
        check->setObjectName(QStringLiteral("billRowCheck"));
        check->setFixedSize(50, 80);
        line->addWidget(check, 0, Qt::AlignVCenter);
    } else {
        line->addSpacing(10);
    }

    auto *body = new QVBoxLayout;
    body->setSpacing(4);
    body->setContentsMargins(0, 0, 0, 0);
    // First line: type icon, title, the new mark; quantity and total on the right.
    auto *first = new QHBoxLayout;
    first->setSpacing(4);
    first->addWidget(new BillTypeIcon({.typeId = type}));
    auto *titleText = plainLabel(rowTitle(row), 15, look.text, QFont::Bold);
    titleText->setObjectName(QStringLiteral("billRowTitle"));
    first->addWidget(titleText);
    if (isNewBill(row, TimeUtils::now())) {
        auto *mark = new FlexList({.color = look.red,
                                   .width = kNewMarkSize,
                                   .height = kNewMarkSize,
                                   .borderRadius = CornerRadii::all(kNewMarkSize / 2.0)});
        mark->setObjectName(QStringLiteral("billNewMark"));
        first->addWidget(mark, 0, Qt::AlignTop);
    }
    first->addStretch(1);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(2);
    auto *qty = plainLabel(QStringLiteral("x ") + roundToQty(row.qty.value_or(0)), 13, look.grey);
    qty->setObjectName(QStringLiteral("billRowQty"));
    figures->addWidget(qty, 0, Qt::AlignRight);
    // When the user's rights mask the cost of this type, stars stand in for the amount; the
    // quantity stays visible.
    const bool masked = UserRights::masksCostOf(type);
    auto *total = plainLabel(masked ? QStringLiteral("***") : roundToCurrency(row.finalTotal.value_or(0)), 14,
                             look.orange, QFont::Bold);
    total->setObjectName(QStringLiteral("billRowTotal"));
    figures->addWidget(total, 0, Qt::AlignRight);
    first->addLayout(figures);
    body->addLayout(first);

    // Second part: date, warehouses, maker and age, summary, code; the tags on the right.
    auto *second = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QString dateText = row.date.value_or(QString());
    if (Result<QString> shown = timeStrToDate(dateText); shown)
        dateText = *shown;
    auto *date = plainLabel(tt(QStringLiteral("业务日期")) + tt(QStringLiteral("：")) + dateText, 12, look.grey);
    date->setObjectName(QStringLiteral("billRowDate"));
    texts->addWidget(date);
    QString whse = row.whseName.value_or(QString());
    if (!row.whseExName.value_or(QString()).isEmpty())
        whse += QStringLiteral(" → ") + *row.whseExName;
    auto *whseText = plainLabel(whse, 12, look.grey);
    whseText->setObjectName(QStringLiteral("billRowWarehouse"));
    texts->addWidget(whseText);
    // Two lines in one label: the maker with the age of the bill, then the summary. The age is
    // left out when the creation time is unreadable; the line break stays even with an empty
    // summary.
    QString maker = row.makerName.value_or(QString());
    if (const std::optional<QDateTime> created = createdAt(row))
        maker +=
            QStringLiteral(" ") + TimeUtils::pastFormat(*created) + QStringLiteral(" ") + tt(QStringLiteral("创建"));
    maker += QStringLiteral("\n") + row.summary.value_or(QString()).trimmed();
    auto *makerText = plainLabel(maker, 12, look.grey);
    makerText->setObjectName(QStringLiteral("billRowMaker"));
    texts->addWidget(makerText);
    auto *code = plainLabel(row.code.value_or(QString()), 12, look.grey);
    code->setObjectName(QStringLiteral("billRowCode"));
    texts->addWidget(code);
    second->addLayout(texts, 1);

    auto *tags = new QVBoxLayout;
    tags->setSpacing(4);
    const SelectorTag tagLook = billStateTag(type, source, state, look);
    LabelCard::Params tp;
    tp.text = tagLook.text;
    tp.fontSize = 11;
    tp.padding = QMargins(6, 2, 6, 2);
    tp.color = tagLook.color;
    tp.bkColor = tagLook.fill;
    tp.borderColor = tagLook.border;
    auto *stateTag = new LabelCard(tp);
    stateTag->setObjectName(QStringLiteral("billStateTag"));
    tags->addWidget(stateTag, 0, Qt::AlignRight);
    const QString settled = settleTag(row);
    if (!settled.isEmpty()) {
        LabelCard::Params sp;
        sp.text = settled;
        sp.fontSize = 11;
        sp.padding = QMargins(6, 2, 6, 2);
        sp.color = look.white;
        sp.bkColor = look.grey;
        auto *settleCard = new LabelCard(sp);
        settleCard->setObjectName(QStringLiteral("billSettleTag"));
        tags->addWidget(settleCard, 0, Qt::AlignRight);
    }
    tags->addStretch(1);
    second->addLayout(tags);
    body->addLayout(second);

    const QString comment = row.comment.value_or(QString());
    if (!comment.isEmpty()) {
        auto *commentText = new SuperRichText({}, tt(QStringLiteral("备注")) + tt(QStringLiteral("：")) + comment,
                                              SuperRichText::Options{.style = RichTextStyle{12, 400, look.amber},
                                                                     .maxLines = 1,
                                                                     .overflow = TextOverflow::Ellipsis});
        commentText->setObjectName(QStringLiteral("billRowComment"));
        body->addWidget(commentText);
    }
    line->addLayout(body, 1);
    return content;
}

// Opens the bill page on a row, with the stepping list and with callbacks that bring its changes
// back here. The callbacks hold the bill's id, since its index may have changed by the time they
// run.
void BillListPage::openBill(int index)
{
    if (index < 0 || index >= m_model->billList.size())
        return;
    const BillListData &row = m_model->billList.at(index);
    const qint64 id = row.id.get();
    const qint64 type = row.typeId.get();
    showLoadingBill();
    BillInfoPage::Args args;
    args.typeId = type;
    args.billId = id;
    args.status = row.status.get();
    args.nextBillList = m_stepping;
    // The bill page may outlive the list: the callbacks do nothing once it has gone.
    const QPointer<BillListPage> self(this);
    args.onSaved = [self, id](const EffectBillData &saved) {
        if (self)
            self->applySaved(id, saved);
    };
    args.onDeleted = [self, id] {
        if (self)
            self->removeBill(id);
    };
    ToOptions options;
    options.arguments = QVariantMap{{QStringLiteral("typeId"), type}};
    Routes::inst().to<BillInfoPage>(std::move(args), std::move(options)); // not awaited
}

// Brings a saved bill's new values into its row without a reload. If the row has gone meanwhile,
// nothing is copied and the redraw shows the same rows.
void BillListPage::applySaved(qint64 billId, const EffectBillData &saved)
{
    for (BillListData &row : m_model->billList) {
        if (row.id.get() != billId)
            continue;
        row.status = saved.status;
        row.code = saved.code;
        row.settle = saved.settle;
        row.makerName = saved.makerName;
        row.qty = saved.qty;
        row.finalTotal = saved.finalTotal;
        row.comment = saved.comment;
        row.summary = saved.summary;
    }
    redrawList();
}

// Drops the bill from the loaded rows; an unknown id removes nothing. The list is redrawn because
// the rows after it now have an index one lower.
void BillListPage::removeBill(qint64 billId)
{
    m_model->billList.removeIf([billId](const BillListData &row) { return row.id.get() == billId; });
    redrawList();
}

// Shows the menu of one bill. row is taken by value because the coroutine goes on after its caller
// has returned. index is the place in billList, none for a bill found by search.
QCoro::Task<void> BillListPage::doBillLongPress(BillListData row, std::optional<int> index)
{
    const ListLook look = ListLook::current();
    const qint64 type = row.typeId.get();
    const QPointer<BillListPage> self(this);
    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("billMenu"));
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *head = plainLabel(tt(QStringLiteral("你选择了")) + tt(QStringLiteral("：")) + configName(type) +
                                QStringLiteral(" ") + row.code.value_or(QString()) + QStringLiteral("..."),
                            14, look.grey);
    head->setObjectName(QStringLiteral("billMenuHead"));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(44);
    column->addWidget(head);
    const auto entry = [&](const QString &text, const char *name, std::function<void()> run) {
        ExButton *b = sheetLine(text, look, std::move(run));
        b->setObjectName(QString::fromLatin1(name));
        column->addWidget(b);
    };
    // If the sheet is gone before an entry runs, the QPointer is null and popDialog is not called.
    const QPointer<QWidget> sheet(menu);
    const auto closeSheet = [sheet] {
        if (sheet)
            popDialog(sheet);
    };
    if (type == 4 || type == 5 || type == 6)
        entry(tt(QStringLiteral("分享")), "billMenuShare", [closeSheet, id = row.id.get()] {
            closeSheet();
            BillListModel::shareBill(id);
        });
    // Does not close the sheet itself: replace is true, so printBill goes through Routes::replace
    // instead of adding a page on top.
    entry(tt(QStringLiteral("打印")), "billMenuPrint", [self, row] {
        if (self)
            self->printBill(row, true); // not awaited
    });
    entry(tt(QStringLiteral("合并转换")), "billMenuMerge", [self, closeSheet, row] {
        closeSheet();
        if (self)
            self->billMerge(row); // not awaited
    });
    entry(tt(QStringLiteral("删除")), "billMenuDelete", [self, closeSheet, row] {
        closeSheet();
        if (self)
            self->deleteBill(row); // not awaited
    });
    // Enters batch mode with this bill alone selected; when batch mode is already on, the same
    // entry leaves it. Without an index, as from the search, it just closes the sheet.
    entry(tt(QStringLiteral("批量处理")), "billMenuBatch", [self, closeSheet, index] {
        closeSheet();
        if (!self || !index || *index >= self->m_model->billList.size())
            return;
        // Earlier selections are cleared and selectCount is set by hand to match; anySelected and
        // the batch dialog go by that count, not by the rows.
        for (BillListData &r : self->m_model->billList)
            r.isSelected = false;
        self->m_model->billList[*index].isSelected = true;
        self->m_model->selectCount = 1;
        self->setBatchMode(!self->m_model->batchMode);
    });
    co_await showBottomScrollSheet(menu);
}

// Bills from status 1 on get a notice instead of deletion. Drafts are confirmed first, then
// deleted through the model, and the row goes after the model reports success, so a failed call
// leaves the list as it was.
QCoro::Task<void> BillListPage::deleteBill(BillListData row)
{
    const QString name = configName(row.typeId.get());
    const QString code = row.code.value_or(QString());
    if (row.status.get() >= 1) {
        TipsDialogArgs tips;
        tips.title = tt(QStringLiteral("警告"));
        tips.content =
            ttArgs(QStringLiteral("%s：%s已下单或入账，不能直接删除，需要先改为草稿再删除。\n为了谨慎起见，请打开"
                                  "单据进行确认，然后在底部功能按钮找到【改为草稿】进行处理。"),
                   {name, code});
        co_await showTipsDialog(std::move(tips));
        co_return;
    }
    const QPointer<BillListPage> self(this);
    const bool yes =
        co_await showConfirmDialog(ttArgs(QStringLiteral("%s：%s\n%s\n\n警告！单据删除后将不可恢复\n确认删除吗？"),
                                          {name, code, row.summary.value_or(QString())}));
    if (!self || !yes)
        co_return;
    const qint64 id = row.id.get();
    const bool deleted = co_await BillListModel::deleteBill(id);
    if (self && deleted)
        self->removeBill(id);
}

QCoro::Task<void> BillListPage::billMerge(BillListData row)
{
    co_await mergeInto({row.id.get()}, {row.typeId.get()});
}

// Asks for the target type, has the model merge the bills into it, scrolls up and reloads. The
// types go just to the choice dialog, the ids just to the merge. A dialog closed without a target
// changes nothing.
QCoro::Task<void> BillListPage::mergeInto(QList<qint64> ids, QList<qint64> typeIds)
{
    const QPointer<BillListPage> self(this);
    const std::optional<qint64> target = co_await BillBatchMergePage::show(std::move(typeIds), kMergeWidth);
    if (!self || !target)
        co_return;
    co_await m_model->batchMergeBill(std::move(ids), *target);
    if (!self)
        co_return;
    if (m_list)
        m_list->verticalScrollBar()->setValue(0);
    co_await loadData();
}

// Loads the full bill and opens its print page. No member of the list page is used, so it can
// finish after that page has gone and needs no QPointer.
QCoro::Task<void> BillListPage::printBill(BillListData row, bool replace)
{
    auto bm = std::make_unique<BM>();
    const bool loaded = co_await bm->loadBillInfo(row.id.get(), row.typeId.get());
    if (!loaded)
        co_return;
    // Without a page the unique_ptr still owns the bill and frees it on return; ownership is
    // handed over once a page exists.
    QWidget *page = buildPrintBillPage(*bm);
    if (!page)
        co_return;
    // The print page holds the loaded bill for as long as it is open.
    BM *held = bm.release();
    // destroyed is sent from the QObject destructor, when the page's own destructor has finished,
    // so the page can use the bill to its very end.
    QObject::connect(page, &QObject::destroyed, [held] { delete held; });
    if (replace)
        Routes::inst().replace(page); // not awaited
    else
        Routes::inst().to(page); // not awaited
}

// Lets the user pick the types to list. A single one is remembered for newBill, which then does
// not ask: {4} sets m_singleType to 4. Several types, or an empty choice, forget it.
QCoro::Task<void> BillListPage::chooseType()
{
    const QPointer<BillListPage> self(this);
    const std::optional<TypeList> chosen = co_await showBillTypeDialog({.selectClass = true});
    if (!self)
        co_return;
    if (chosen) {
        if (chosen->size() == 1)
            m_singleType = chosen->first();
        else
            m_singleType.reset();
        co_await loadData(*chosen);
        if (!self)
            co_return;
    }
    redraw();
}

// One line of the sort sheet. An option with an empty key has a title alone, without tips or
// direction, and openSortSheet ignores a press on it.
QWidget *BillListPage::buildSortItem(int index) const
{
    const ListLook look = ListLook::current();
    const BillSortOption &option = m_model->sortList.at(index);
    const bool current = index == m_model->sortIndex;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("billSortItem"));
    item->setFixedHeight(50);
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(15, 0, 15, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    auto *titleText = plainLabel(option.title, 14, current ? look.primary : look.text, QFont::Bold);
    titleText->setObjectName(QStringLiteral("billSortTitle"));
    texts->addWidget(titleText);
    if (!option.key.isEmpty()) {
        texts->addWidget(plainLabel(option.tips, 11, look.grey));
        texts->addStretch(1);
        line->addLayout(texts, 1);
        const QColor colour = current ? look.primary : look.grey;
        auto *reverse = new ExIconButton({.icon = current && m_model->sortAsc ? kUpGlyph : kDownGlyph,
                                          .text = plainLabel(tt(QStringLiteral("点击反序")), 12, colour),
                                          .iconSize = 16,
                                          .color = colour,
                                          .infoStyle = ButtonInfoStyle::RTI});
        // Lets presses through to the item below, so a press on the arrow chooses the line like a
        // press anywhere else on it.
        reverse->setAttribute(Qt::WA_TransparentForMouseEvents);
        reverse->setObjectName(QStringLiteral("billSortReverse"));
        line->addWidget(reverse);
    } else {
        texts->addStretch(1);
        line->addLayout(texts, 1);
    }
    return item;
}

QCoro::Task<void> BillListPage::openSortSheet()
{
    const QPointer<BillListPage> self(this);
    ListSheetArgs args;
    args.itemCount = int(m_model->sortList.size());
    args.builder = [self](int index) -> QWidget * { return self ? self->buildSortItem(index) : new QWidget; };
    // The sheet starts at the lower edge of the totals row, measured in the window: a row that
    // begins at y 56 and is 30 high gives 86.
    if (m_totalsRow)
        args.offsetHeight = m_totalsRow->mapTo(window(), QPoint(0, m_totalsRow->height())).y();
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::top, std::move(args));
    if (!self || !chosen || *chosen < 0 || *chosen >= m_model->sortList.size())
        co_return;
    if (m_model->sortList.at(*chosen).key.isEmpty())
        co_return;
    m_model->setSortType(*chosen);
    co_await loadData();
}

QCoro::Task<void> BillListPage::openFilter()
{
    const QPointer<BillListPage> self(this);
    // The dialog gets the model's own filter through the shared pointer, so after it reports true
    // a plain reload is enough.
    const bool applied = co_await BillListFilter::show(m_model->drawerData, kFilterKey);
    if (self && applied)
        co_await loadData();
}

// Opens the search over bill/search_list. A record is expected to hold a "bill" object, read like
// a row of the list, next to the texts bill_info and search_str; one without a readable bill shows
// up without marks and cannot be opened.
QCoro::Task<void> BillListPage::openSearch()
{
    const QPointer<BillListPage> self(this);
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("单据列表"));
    o.apiPath = QStringLiteral("bill/search_list");
    o.pageSize = 30;
    o.recentKey = kSearchKey;
    o.maxRecent = 20;
    o.autoLoad = false;
    o.showRecent = false;
    o.idKey = QStringLiteral("bill");
    o.nameKey = QStringLiteral("search_str");
    o.stateKey = QStringLiteral("status");
    o.itemBuilder = [](const Json &record, const QString &search) {
        const QString info = jsonMemberText(record, "bill_info");
        const QString hit = jsonMemberText(record, "search_str");
        return UiSelectorRow{info + QStringLiteral("\n") + SuperSelector::markHits(hit, search), QString()};
    };
    // A found bill shows its type's icon and its state tag, as the list's rows do, in a smaller font.
    const SuperSelector::RowMarks marks = [](const Json &record) {
        SelectorRowMarks m;
        const auto bill = record.is_object() ? record.find("bill") : record.end();
        if (bill == record.end() || !bill->is_object())
            return m;
        Result<BillListData> read = BillListData::fromJson(*bill);
        if (!read)
            return m;
        m.iconType = read->typeId.get();
        m.tag = billStateTag(m.iconType, read->source.get(), read->status.get(), ListLook::current());
        return m;
    };
    // Opens the pressed bill, with the readable bills among the loaded hits as the stepping list.
    // It captures nothing of the page, so it works whether or not the list is still there.
    o.onSelect = [](const Json &record, const QList<Json> &loaded) {
        const auto billOf = [](const Json &r) -> std::optional<BillListData> {
            const auto it = r.find("bill");
            if (it == r.end() || !it->is_object())
                return std::nullopt;
            Result<BillListData> read = BillListData::fromJson(*it);
            if (!read)
                return std::nullopt;
            return *read;
        };
        const std::optional<BillListData> bill = billOf(record);
        if (!bill)
            return;
        BillList following;
        for (const Json &r : loaded)
            if (const std::optional<BillListData> b = billOf(r))
                following.append(itemOf(*b));
        showLoadingBill();
        BillInfoPage::Args args;
        args.typeId = bill->typeId.get();
        args.billId = bill->id.get();
        args.nextBillList = std::move(following);
        ToOptions options;
        options.arguments = QVariantMap{{QStringLiteral("typeId"), bill->typeId.get()}};
        Routes::inst().to<BillInfoPage>(std::move(args), std::move(options)); // not awaited
    };
    o.onItemLongPress = [self](const Json &record) {
        const auto it = record.find("bill");
        if (!self || it == record.end() || !it->is_object())
            return;
        Result<BillListData> read = BillListData::fromJson(*it);
        if (read)
            self->doBillLongPress(std::move(*read), std::nullopt); // not awaited
    };
    co_await SuperSelector::select(std::move(o), marks);
}

// Opens an empty bill of the remembered type. Without one it asks, and keeps the answer, so the
// next press goes straight to the new bill.
QCoro::Task<void> BillListPage::newBill()
{
    const QPointer<BillListPage> self(this);
    if (!m_singleType) {
        const std::optional<TypeList> chosen = co_await showBillTypeDialog({.selectClass = false});
        if (!self)
            co_return;
        if (chosen && chosen->size() == 1 && chosen->first())
            m_singleType = chosen->first();
    }
    if (!m_singleType)
        co_return;
    const qint64 type = *m_singleType;
    BillInfoPage::Args args;
    args.typeId = type;
    args.status = 0;
    // A new bill has no row to update, and its place depends on filter and sorting, so the list is
    // loaded again.
    args.onSaved = [self](const EffectBillData &) {
        if (self)
            self->loadData(); // not awaited
    };
    ToOptions options;
    options.arguments = QVariantMap{{QStringLiteral("typeId"), type}};
    Routes::inst().to<BillInfoPage>(std::move(args), std::move(options)); // not awaited
}

void BillListPage::setBatchMode(bool on)
{
    m_model->batchMode = on;
    redraw();
}

// Builds the bar that slides over the list's end in batch mode. It starts hidden and without a
// place; slideBatchBar and placeBatchBar show and move it.
QWidget *BillListPage::buildBatchBar()
{
    const ListLook look = ListLook::current();
    const QPointer<BillListPage> self(this);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("billBatchBar"));
    auto *line = new QHBoxLayout;
    line->setContentsMargins(6, 0, 6, 0);
    line->setSpacing(0);
    // Shared by the check box and the count beside it; setSelect() without an index is the call
    // for the whole list. Both buttons keep a copy, as this local is gone when they are pressed.
    const auto toggleAll = [self] {
        if (!self)
            return;
        self->m_model->setSelect();
        self->redraw();
    };
    auto *all = new ExCheckBox({.value = m_model->selectAll,
                                .onChanged = [toggleAll](bool) { toggleAll(); },
                                .checkedColor = look.orange,
                                .borderColor = look.white});
    all->setObjectName(QStringLiteral("batchSelectAll"));
    QString countText =
        m_model->selectCount >= 1 ? QString::number(m_model->selectCount) + QStringLiteral("\n") : QString();
    auto *count = new ExIconButton(
        {.text = plainLabel(countText + tt(QStringLiteral("全选")), 12, look.white), .onPressed = toggleAll});
    count->setObjectName(QStringLiteral("batchCount"));
    const auto barButton = [&](const QString &text, const char *name, std::function<void()> run) {
        auto *b =
            new ExIconButton({.text = plainLabel(text, 13, look.white, QFont::Bold), .onPressed = std::move(run)});
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto *process = barButton(tt(QStringLiteral("下单\n发货")), "batchProcessButton", [self] {
        if (self)
            self->batchProcess(); // not awaited
    });
    auto *print = barButton(tt(QStringLiteral("批量\n打印")), "batchPrintButton", [self] {
        if (self)
            self->batchPrint();
    });
    auto *merge = barButton(tt(QStringLiteral("合并\n复制")), "batchMergeButton", [self] {
        if (self)
            self->batchMerge(); // not awaited
    });
    auto *close = new ExIconButton({.icon = kCloseGlyph,
                                    .onPressed =
                                        [self] {
                                            if (self)
                                                self->setBatchMode(false);
                                        },
                                    .iconSize = 22,
                                    .color = look.white});
    close->setObjectName(QStringLiteral("batchClose"));
    line->addWidget(all, 2);
    line->addWidget(count, 3);
    line->addWidget(process, 4);
    line->addWidget(print, 4);
    line->addWidget(merge, 4);
    line->addWidget(close, 3);
    auto *inner = new QWidget;
    inner->setLayout(line);
    auto *panel = new FlexList({.children = {inner},
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .color = look.barColor,
                                .borderRadius = CornerRadii::all(look.radius),
                                .boxShadow = {BoxShadow{QColor(0, 0, 0, 80), 6, QPointF(0, 2)}},
                                .flexes = {1}});
    auto *outer = new QVBoxLayout(bar);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    bar->hide();
    return bar;
}

bool BillListPage::anySelected()
{
    if (m_model->selectCount >= 1)
        return true;
    ToastOptions o;
    o.durationMs = kToastMs;
    o.position = ToastPosition::Center;
    Toast::show(tt(QStringLiteral("请先勾选单据")), o);
    return false;
}

// Shows the dialog with the two target states, 1 and 2. A press closes the dialog and starts
// processBatch; a dialog that itself closes with true makes the list reload here.
QCoro::Task<void> BillListPage::batchProcess()
{
    if (!anySelected())
        co_return;
    const QPointer<BillListPage> self(this);
    // The sheet closes first (it is a dialog over the page), then the batch is sent.
    auto sheet = std::make_shared<QPointer<QWidget>>();
    // Makes the press function for one target state. It is needed before the dialog exists, so it
    // keeps a shared holder, empty at first, that is filled once the dialog is constructed; a
    // press then reads the filled value.
    const auto action = [self, sheet](int dstStatus) {
        return [self, sheet, dstStatus] {
            if (*sheet)
                popDialog(*sheet);
            if (self)
                self->processBatch(dstStatus); // not awaited
        };
    };
    auto *content = new BillBatchProcess(m_model->selectCount, action(1), action(2));
    *sheet = content;
    const QVariant closed = co_await showCustomDialog(content);
    // Closing without an answer can give a variant of another type, so the type is tested before
    // its value; toBool() alone would also take a non-zero number as yes.
    if (self && closed.typeId() == QMetaType::Bool && closed.toBool())
        co_await loadData();
}

// Sends the selected bills to the target state. The ids that went through come back; with none
// there is nothing new to show and the list is not reloaded.
QCoro::Task<void> BillListPage::processBatch(int dstStatus)
{
    const QPointer<BillListPage> self(this);
    const QList<qint64> done = co_await m_model->batchProcessBill(dstStatus);
    if (!self || done.isEmpty())
        co_return;
    // The types the page was opened with, if any, go into the filter again with this reload;
    // otherwise none is passed and the filter keeps its types.
    std::optional<TypeList> own;
    if (m_args.typeIdList) {
        own = TypeList{};
        for (qint64 id : *m_args.typeIdList)
            own->append(id);
    }
    co_await loadData(std::move(own));
}

void BillListPage::batchPrint()
{
    if (!anySelected())
        return;
    if (QWidget *page = buildPrintBillListPage(*m_model))
        Routes::inst().to(page); // not awaited
}

// Collects the selected bills as two lists that run in step. Bills 12 and 15, both of type 4, give
// {12, 15} and {4, 4}; the types are not reduced to distinct ones.
QCoro::Task<void> BillListPage::batchMerge()
{
    if (!anySelected())
        co_return;
    QList<qint64> ids;
    QList<qint64> types;
    for (const BillListData &row : std::as_const(m_model->billList)) {
        if (!row.isSelected.value_or(false))
            continue;
        ids << row.id.get();
        types << row.typeId.get();
    }
    co_await mergeInto(std::move(ids), std::move(types));
}
