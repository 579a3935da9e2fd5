/*
 * Runs a goods report page for purchases or sales: a bar with sort and period, a card of totals, a
 * list that loads page by page and a floating export button. Sort choice, period and filter all
 * end in loadData(), which asks the derived page for Json, appends the rows and refreshes card and
 * footer. Filter and sort state live in the shared model, while m_paging decides whether a request
 * may start and whether its answer still counts. Coroutines hold a QPointer to the page and test
 * it after a wait, since the page can be closed meanwhile.
 */
#include "pages/report/goods/goods_total_page_base.h"

#include "model/firm.h"
#include "model/user_rights.h"
#include "pages/report/goods/goods_info_detail_page.h"
#include "pages/report/report_filter.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/period_pages_view.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/goods/code_name_widget.h"
#include "widgets/layout/offset_height.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/list_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/screen/page_pieces.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kSearchGlyph = 59260;
constexpr int kFilterGlyph = 0xE61F;
constexpr int kDescGlyph = 0xE7F1;
constexpr int kAscGlyph = 0xE7F2;
constexpr QRgb kIdleArrow = 0xFFDDDDDD;
constexpr int kThumb = 45;
constexpr int kSide = 10;
// A press that travels this far is a drag of the export button, not a tap.
constexpr int kDragDistance = 6;
// Callers put this sign on both sides of a value to set it off from its caption, so captions and
// values must not contain it themselves.
const QString kMark = QStringLiteral("┋");

// The text between two marks takes the mark's colour, weight and size, the rest the plain style;
// without a markSize both parts share one size.
SuperRichText *marked(const QString &text, double size, QColor colour, QColor markColour, int markWeight,
                      const QString &name, Qt::Alignment align = Qt::AlignLeft, std::optional<double> markSize = {})
{
    auto *w = new SuperRichText(
        {MarkerText(kMark, RichTextStyle{markSize.value_or(size), markWeight, markColour})}, text,
        SuperRichText::Options{.style = RichTextStyle{size, std::nullopt, colour}, .textAlign = align});
    w->setObjectName(name);
    return w;
}

} // namespace

// The loaded rows, one block of widgets per page, stacked by hand: a block's height is measured
// once for the width, so that a new page costs the same however many pages stand above it.
class GoodsTotalRowBlocks : public QWidget
{
public:
    GoodsTotalRowBlocks() { setObjectName(QStringLiteral("goodsTotalBlocks")); }

    const QList<QWidget *> &blocks() const { return m_blocks; }

    void append(QWidget *block)
    {
        // The block needs its parent before it is placed in that parent's coordinates, and an
        // explicit show() afterwards, because a child added to a visible widget stays hidden.
        block->setParent(this);
        m_blocks.append(block);
        place(int(m_blocks.size()) - 1);
        block->show();
    }

    void clear()
    {
        // Deletion waits for the event loop, so a block is hidden first and disappears at once.
        // The lists are emptied here, so later layouts no longer see the dying blocks.
        for (QWidget *block : std::as_const(m_blocks)) {
            block->hide();
            block->deleteLater();
        }
        m_blocks.clear();
        m_bottoms.clear();
        setFixedHeight(0);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // place() ends by fixing the widget's own height, which sends another resize event.
        // Reacting to width alone keeps that event from starting the layout over.
        if (event->size().width() != event->oldSize().width())
            place(0);
    }

private:
    // Lays the blocks from index on out below the ones before.
    void place(int from)
    {
        // Needs a correct bottom for the block before from. With bottoms 300 and 520, a third
        // block 200 high is placed by place(2) at y 520 and gets the bottom 720, without measuring
        // the first two again.
        m_bottoms.resize(m_blocks.size());
        int y = from > 0 ? m_bottoms.at(from - 1) : 0;
        const int w = width();
        for (int i = from; i < m_blocks.size(); ++i) {
            QWidget *block = m_blocks.at(i);
            // Rows hold wrapping text, so the height is asked for the actual width where the block
            // supports it; the size hint is the fallback.
            const int h = block->hasHeightForWidth() ? block->heightForWidth(w) : block->sizeHint().height();
            block->setGeometry(0, y, w, h);
            y += h;
            m_bottoms[i] = y;
        }
        // The fixed height is what makes the scroll area's content grow with each page of rows.
        setFixedHeight(y);
    }

    QList<QWidget *> m_blocks;
    // Entry i is the y just below block i, the sum of all heights up to it.
    QList<int> m_bottoms;
};

// The round export button: a tap exports; a drag shows a ring under the finger and, let go,
// hands the ring's place to the page.
class GoodsTotalExportButton : public QWidget
{
public:
    GoodsTotalExportButton(GoodsTotalPageBase *page, QWidget *parent) : QWidget(parent), m_page(page)
    {
        setObjectName(QStringLiteral("goodsTotalExport"));
        setFixedSize(GoodsTotalPageBase::kButtonSize, GoodsTotalPageBase::kButtonSize);
        setCursor(Qt::PointingHandCursor);
    }

    QWidget *ring() const { return m_ring; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(currentTheme().primary);
        p.drawEllipse(rect().adjusted(2, 2, -2, -2));
        p.setPen(Qt::white);
        p.setFont(IconFont::font(28));
        p.drawText(rect(), Qt::AlignCenter, IconFont::glyph(ExportExcelButton::kGlyph));
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        // Two points are kept: the global one measures how far the finger travels, the local one
        // is where inside the button it took hold, so that the ring does not jump under it.
        m_pressAt = e->globalPosition().toPoint();
        m_grab = e->position().toPoint();
        m_dragging = false;
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        const QPoint at = e->globalPosition().toPoint();
        // Travel is counted as horizontal plus vertical distance: 3 right and 2 down make 5 and
        // remain a tap, 3 and 3 make 6 and start the drag. Once started, moving back to the press
        // point does not turn it into a tap again.
        if (!m_dragging && (at - m_pressAt).manhattanLength() < kDragDistance)
            return;
        m_dragging = true;
        QWidget *host = parentWidget();
        if (!m_ring) {
            // The ring is a child of the button's parent, because as a child of the button it
            // would be clipped to the button's own small area.
            m_ring = new Ring(host);
            m_ring->setObjectName(QStringLiteral("goodsTotalExportRing"));
        }
        m_ring->move(host->mapFromGlobal(at - m_grab));
        m_ring->show();
        m_ring->raise();
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        if (!m_dragging) {
            // A tap counts when it is released over the button; a press near the rim that is let
            // go just outside does nothing.
            if (rect().contains(e->position().toPoint()) && m_page)
                (void)m_page->exportRows(); // not awaited
            return;
        }
        m_dragging = false;
        // The ring's corner in global coordinates, found as in the move handler; the page converts
        // it to offsets from its body.
        const QPoint ringAt = e->globalPosition().toPoint() - m_grab;
        if (m_ring) {
            m_ring->hide();
            m_ring->deleteLater();
            // Cleared so that the next drag builds a new ring instead of using the one waiting for
            // deletion.
            m_ring = nullptr;
        }
        if (m_page)
            m_page->buttonDropped(ringAt);
    }

private:
    class Ring : public QWidget
    {
    public:
        explicit Ring(QWidget *parent) : QWidget(parent)
        {
            setFixedSize(GoodsTotalPageBase::kButtonSize, GoodsTotalPageBase::kButtonSize);
            // The ring lies right under the finger and must not take the mouse events meant for
            // what is beneath it.
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QPen pen(currentTheme().primary, 3);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(rect().adjusted(3, 3, -3, -3));
        }
    };

    QPointer<GoodsTotalPageBase> m_page;
    QPoint m_pressAt;
    QPoint m_grab;
    bool m_dragging = false;
    // Null between drags; while it exists, the parent widget owns it.
    Ring *m_ring = nullptr;
};

// The pager starts on the last entry, which is today in the list dayEntries() builds. A null model
// is replaced, so the code below can rely on one.
GoodsTotalPageBase::GoodsTotalPageBase(Kind kind, std::shared_ptr<GoodsTotalModel> model)
    : m_kind(std::move(kind)), m_model(std::move(model)), m_pageCtrl(new PageController(kDayEntries - 1, this))
{
    if (!m_model)
        m_model = std::make_shared<GoodsTotalModel>();
    // The filter remembered here or by the desktop report; its period is never used: the page
    // opens on today, taken from the date itself so that no date format can lose it.
    m_model->openFilter(GoodsTotalReport::filterKey(m_kind.purchase));
    // The clock is read once for the filter's two ends and for the day entries, so that a midnight
    // in between cannot make them disagree. This has to follow openFilter(), which would otherwise
    // bring back the remembered period.
    const QDateTime now = TimeUtils::now();
    m_model->drawerData->begDate = TimeUtils::dayStart(now);
    m_model->drawerData->endDate = TimeUtils::dayEnd(now);
    m_entries = dayEntries(now.date());

    if (const std::optional<Json> stored = Prefs::getInstance().getObject(kButtonKey); stored && stored->is_object()) {
        // Each coordinate falls back by itself: a stored object with a valid x but a missing or
        // non-numeric y keeps the x.
        const auto read = [&stored](const char *key) {
            const auto it = stored->find(key);
            return it != stored->end() && it->is_number() ? it->get<double>() : kDefaultOffset;
        };
        m_offsets = QPointF(read("x"), read("y"));
    }
}

GoodsTotalPageBase::~GoodsTotalPageBase()
{
    // The button's place is written when the page closes, not after each drag; both report kinds
    // use the same key and so share the place.
    Prefs::getInstance().putObject(kButtonKey, Json{{"x", m_offsets.x()}, {"y", m_offsets.y()}});
    // The date bar and the pages go with the children: nothing may hear of the detach then.
    disconnect(m_pageCtrl, nullptr, nullptr, nullptr);
    m_pageCtrl->detach();
}

DateScopeList GoodsTotalPageBase::dayEntries(const QDate &today)
{
    DateScopeList entries;
    // Counts down so that the oldest day comes first and today last. With today the 15th, n = 2
    // gives the entry titled 13号 and n = 0 the one titled 今日.
    for (int n = kDayEntries - 1; n >= 0; --n) {
        const QDate day = today.addDays(-n);
        const QString title =
            n > 0 ? ttArgs(QStringLiteral("%s号"), {QString::number(day.day())}) : tt(QStringLiteral("今日"));
        // Both ends belong to the day, from its first second to its last, so neighbouring entries
        // do not overlap.
        entries.append({title, QDateTime(day, QTime(0, 0, 0)), QDateTime(day, QTime(23, 59, 59))});
    }
    return entries;
}

QString GoodsTotalPageBase::periodText(const ReportDrawerData &filter)
{
    // Just a filter without either end reads as all time; with one end set, both are still written
    // out.
    if (!filter.begDate && !filter.endDate)
        return QStringLiteral("(") + tt(QStringLiteral("全部时间")) + QStringLiteral(")");
    return QStringLiteral("(") + timeToDate(filter.begDate) + QStringLiteral(" ") + tt(QStringLiteral("至")) +
           QStringLiteral(" ") + timeToDate(filter.endDate) + QStringLiteral(")");
}

// Ring and body are both global positions; the result is the distance of the button from the
// body's right and bottom edges. With a button 40 wide, a body 400 wide at x 100 and the ring at x
// 300, right is 100 + 400 - 300 - 40 = 160.
QPointF GoodsTotalPageBase::droppedOffsets(QPoint ring, QPoint body, QSize size)
{
    const double w = size.width(), h = size.height();
    const double right = body.x() + w - ring.x() - kButtonSize;
    const double bottom = body.y() + h - ring.y() - kButtonSize;
    // Up to half of the button may hang over an edge, so enough remains to grab. Continuing with
    // 40 and 400, right is held between -20 and 380. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    const double half = kButtonSize / 2.0;
    return QPointF(std::clamp(right, -half, std::max(-half, w - half)),
                   std::clamp(bottom, -half, std::max(-half, h - half)));
}

// Lenient on purpose of display: a missing key, a null and a number sent as text all give 0.
double GoodsTotalPageBase::numberOf(const Json &map, const QString &key)
{
    const auto it = map.find(key.toStdString());
    if (it == map.end() || !it->is_number())
        return 0;
    return it->get<double>();
}

// Works for a report row and for a picked goods record alike, as both use the same keys. A null
// model is allowed and makes the detail report under a filter of its own.
GoodsInfoDetailArgs GoodsTotalPageBase::detailArgs(const Json &record, std::shared_ptr<GoodsTotalModel> model)
{
    GoodsInfoDetailArgs args;
    args.goodsId = int(numberOf(record, QStringLiteral("id")));
    args.goodsCode = jsonMemberText(record, "code");
    args.goodsName = jsonMemberText(record, "name");
    args.photo = jsonMemberText(record, "photo");
    args.model = std::move(model);
    return args;
}

// Leaves onSelect unset; the derived page adds what a choice should do before it opens the
// selector.
UiSelectorOptions GoodsTotalPageBase::goodsPicker()
{
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("货品列表"));
    o.apiPath = QStringLiteral("base/goods/list");
    o.pageSize = 30;
    o.autoLoad = true;
    o.recentKey = QStringLiteral("SearchGoods");
    o.maxRecent = 9;
    o.showRecent = true;
    o.idKey = QStringLiteral("id");
    o.nameKey = QStringLiteral("name");
    o.stateKey = QStringLiteral("status");
    o.extraParams = Json{{"default_lvl_id", jsonOf(Firm::cfg().defaultPriceLevelId.optional())}};
    o.itemBuilder = [](const Json &record, const QString &search) {
        return UiSelectorRow{SuperSelector::markHits(jsonMemberText(record, "code"), search) +
                                 SuperSelector::markHits(jsonMemberText(record, "name"), search),
                             QString()};
    };
    return o;
}

// The model's sortIndex is a position in this table, so sort button, rows, sheet and requests must
// all read the same one.
const QList<Json> &GoodsTotalPageBase::sortTable() const
{
    return m_kind.purchase ? m_model->purSortList : m_model->saleSortList;
}

// An empty result means no sort column, either because the index is out of range or because the
// entry has no key; callers test for that.
QString GoodsTotalPageBase::sortKey(int index) const
{
    const QList<Json> &table = sortTable();
    if (index < 0 || index >= table.size())
        return {};
    return QString::fromStdString(table[index].value("key", std::string()));
}

QString GoodsTotalPageBase::sortTitle(int index) const
{
    const QList<Json> &table = sortTable();
    if (index < 0 || index >= table.size())
        return {};
    return QString::fromStdString(table[index].value("title", std::string()));
}

// Lists the measures of a row in table order, each as title, colon and marked value. With the keys
// qty, total and profit and a sort by qty, the line holds total and profit.
QString GoodsTotalPageBase::measuresText(const Json &row) const
{
    const QString selected = sortKey(m_model->sortIndex);
    const QStringList skipped = skippedMeasures();
    QStringList parts;
    for (int i = 0; i < sortTable().size(); ++i) {
        const QString key = sortKey(i);
        // The selected measure is left out because buildRow() already shows it large at the right.
        if (key.isEmpty() || key == selected || skipped.contains(key))
            continue;
        // The mask is decided before measureValue() is asked, so a derived page cannot show the
        // masked figure by its own formatting.
        const QString value =
            key == m_kind.maskedKey && !UserRights::viewCostPrice() ? QStringLiteral("***") : measureValue(key, row);
        parts << sortTitle(i) + tt(QStringLiteral("：")) + kMark + value + kMark;
    }
    return parts.join(QStringLiteral("   "));
}

QCoro::Task<void> GoodsTotalPageBase::initData()
{
    co_await loadData(true);
}

QCoro::Task<void> GoodsTotalPageBase::loadData(bool reload, std::optional<int> sortIndex)
{
    // Without a page number nothing may be requested now, for example while another request runs.
    // A sort chosen at that moment is kept in m_heldSort, a later choice replacing an earlier one,
    // and is used by the repeat at the end of the running call.
    const std::optional<int> page = m_paging.start(reload);
    if (!page) {
        if (reload && sortIndex)
            m_heldSort = sortIndex;
        co_return;
    }
    // Old rows go before the wait, so that rows of the former query never stand under the new
    // choice. The card keeps its figures until the answer is there.
    if (reload)
        clearRows();
    GoodsListQuery query;
    if (sortIndex) {
        // The model steps its sort state as the request is made.
        query.sortIndex = sortIndex;
        // From the first choice on, later requests name their sort; before it they send none and
        // leave the order to the server.
        m_sortChosen = true;
    } else if (m_sortChosen) {
        // Following pages and plain reloads repeat the current key and direction, because a page
        // fetched in another order would repeat or miss rows.
        query.gridSortKey = sortKey(m_model->sortIndex);
        query.gridSortAsc = m_model->sortAsc;
    }
    // Drawn after start(), so the footer already reflects the new loading state.
    redrawFooter();
    const QPointer<GoodsTotalPageBase> self(this);
    // The request starts at once, stepping the model's sort for a choice; the button shows it.
    QCoro::Task<std::optional<Json>> fetch = fetchPage(*page, std::move(query));
    if (sortIndex)
        redrawSortButton();
    std::optional<Json> answer = co_await std::move(fetch);
    // The page may be gone after the wait; this test has to come before any member is used.
    if (!self)
        co_return;
    // A reload asked meanwhile makes this answer stale: it belongs to the choice before.
    if (m_paging.arrived()) {
        // The derived page sees failures too, as an empty answer, and decides itself what to keep.
        // It has to run before redrawCard(), which reads the figures it stores.
        takeAnswer(answer, reload);
        if (answer) {
            // Index of the first new row: with 30 rows loaded and 20 received, widgets are built
            // for 30 to 49 and the older blocks stay as they are.
            const int from = int(m_rows.size());
            int received = 0;
            if (const auto ls = answer->find("ls"); ls != answer->end() && ls->is_array())
                for (const Json &row : *ls) {
                    m_rows.append(row);
                    ++received;
                }
            // Advancing happens just for an answer that came; after a failure the position stays,
            // so the same page can be asked for again. An answer without a list counts as 0 rows.
            m_paging.advance(received);
            appendRowWidgets(from);
        }
        if (reload)
            redrawCard();
    }
    redrawFooter();
    // Picks up a reload that was asked for during the wait. The exchange empties m_heldSort, so a
    // held choice steps the model's sort once. Returning right after the inner call matters, as
    // the page may have been closed during it.
    if (m_paging.takeReset()) {
        co_await loadData(true, std::exchange(m_heldSort, std::nullopt));
        co_return;
    }
    // A new order is read from its top. This comes last, when the new rows already give the list
    // its height.
    if (sortIndex && m_rowsView)
        m_rowsView->verticalScrollBar()->setValue(0);
}

void GoodsTotalPageBase::choosePeriod(const DateScopeList &list, int index, TimeScopeType kind)
{
    // The bar also reports the entry the pager opens on, which is the period already asked for.
    if (list == m_entries && index == m_entryIndex && kind == m_scope)
        return;
    // The new state is stored before the pager is moved below, so that if the bar reports the same
    // entry again in response, the check above ends it without a second request.
    m_entries = list;
    m_entryIndex = index;
    m_scope = kind;
    // An index outside the list yields a default entry instead of a read past its end.
    const DateScopeEntry entry = index >= 0 && index < list.size() ? list.at(index) : DateScopeEntry{};
    m_model->drawerData->begDate = entry.start;
    m_model->drawerData->endDate = entry.end;
    if (m_pagesView) {
        // The page count goes first, so that the index is set against the new list and not the old
        // one.
        m_pagesView->setPageCount(int(list.size()));
        m_pagesView->setSwipeEnabled(kind == TimeScopeType::section);
        m_pagesView->setCurrentPage(index);
    }
    (void)loadData(true); // not awaited
}

void GoodsTotalPageBase::listenScroll()
{
    if (!m_rowsView)
        return;
    const QScrollBar *bar = m_rowsView->verticalScrollBar();
    // The bar can report its end many times, and emptying the list moves it there as well. The
    // loading test keeps these reports from starting further requests, the noMore test ends the
    // paging.
    if (bar->value() >= bar->maximum() && !m_paging.loading && !m_paging.noMore)
        (void)loadData(false); // not awaited
}

QWidget *GoodsTotalPageBase::title()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const TextStyle style = currentTheme().components.appBarTitle;
    auto *text =
        new SuperRichText({}, tt(m_kind.title),
                          SuperRichText::Options{.style = RichTextStyle{style.size, int(style.weight), style.color},
                                                 .maxLines = 2,
                                                 .overflow = TextOverflow::Ellipsis});
    text->setObjectName(QStringLiteral("goodsTotalTitle"));
    row->addWidget(text);
    row->addWidget(new ModuleVideoIcon({.id = m_kind.module}));
    return box;
}

QList<QWidget *> GoodsTotalPageBase::buildHeaderActions()
{
    const QPointer<GoodsTotalPageBase> self(this);
    m_searchAction = appBarAction(kSearchGlyph, QStringLiteral("goodsTotalSearch"), [self] {
        if (self)
            (void)self->searchGoods(); // not awaited
    });
    m_filterAction = appBarAction(kFilterGlyph, QStringLiteral("goodsTotalFilter"), [self] {
        if (self)
            (void)self->openFilter(); // not awaited
    });
    return {m_searchAction, m_filterAction};
}

void GoodsTotalPageBase::buildFrame(bool again)
{
    if (again) {
        // The controller outlives the frame, so it lets go of the old views before they are
        // deleted.
        m_pageCtrl->detach();
        delete m_frame;
    }
    // Everything listed here lived inside the deleted frame. The pointers are cleared before
    // anything is built, because the redraw helpers take a non-null pointer for a living widget.
    m_body = m_bar = m_sortButton = m_card = m_exportButton = nullptr;
    m_dateBar = nullptr;
    m_pagesView = nullptr;
    m_rowsView = nullptr;
    m_blocks = nullptr;
    m_footer = nullptr;
    m_cardSlot = nullptr;

    auto *root = makeRootColumn();
    root->addWidget(makeAppBar(title(), true, 0));
    m_frame = new QWidget(this);
    m_body = m_frame;
    m_body->setObjectName(QStringLiteral("goodsTotalBody"));
    root->addWidget(m_frame, 1);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar());
    m_cardSlot = new QVBoxLayout;
    m_cardSlot->setContentsMargins(kSide, 0, kSide, 6);
    column->addLayout(m_cardSlot);
    // Fills the slot at once; after a rebuild the figures come from what the derived page kept,
    // without a new request.
    redrawCard();

    // One page per date entry; every page shows the same rows, which stand on the page shown.
    m_pagesView = new PeriodPagesView(m_pageCtrl, PeriodPagesView::Height::fillView);
    m_pagesView->setObjectName(QStringLiteral("goodsTotalPages"));
    m_pagesView->setPageCount(int(m_entries.size()));
    // Rows and footer scroll together in this one widget, so the footer follows directly below the
    // last block.
    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(kSide, 0, kSide, 0);
    contentColumn->setSpacing(0);
    m_blocks = new GoodsTotalRowBlocks;
    contentColumn->addWidget(m_blocks);
    ListFooterOptions fo;
    fo.height = 80;
    m_footer = new ListFooter(fo);
    m_footer->setObjectName(QStringLiteral("goodsTotalFooter"));
    contentColumn->addWidget(m_footer);
    contentColumn->addStretch(1);
    m_rowsView = new MousePanScrollView(content, {});
    m_rowsView->setObjectName(QStringLiteral("goodsTotalRows"));
    const QPointer<GoodsTotalPageBase> self(this);
    connect(m_rowsView->verticalScrollBar(), &QScrollBar::valueChanged, this, [self] {
        if (self)
            self->listenScroll();
    });
    m_pagesView->setContent(m_rowsView);
    // Scope and entry are taken from the members, so a rebuilt frame opens on the period chosen
    // before.
    m_pagesView->setSwipeEnabled(m_scope == TimeScopeType::section);
    m_pagesView->setCurrentPage(m_entryIndex);
    column->addWidget(m_pagesView, 1);

    // After a rebuild the rows loaded so far return as one single block; on the first build there
    // are none and this does nothing.
    appendRowWidgets(0);
    redrawFooter();
    // The button is a child of the body outside its layout, so it floats above the list and has to
    // be placed by hand.
    m_exportButton = new GoodsTotalExportButton(this, m_body);
    // The button keeps its offsets from the body's right and bottom edges as the body resizes.
    m_body->installEventFilter(this);
    placeButton();
    m_exportButton->show();
}

bool GoodsTotalPageBase::eventFilter(QObject *watched, QEvent *event)
{
    // The body gets its final size after buildFrame() has placed the button, so this also corrects
    // the first placement.
    if (watched == m_body && event->type() == QEvent::Resize)
        placeButton();
    return ScreenState::eventFilter(watched, event);
}

void GoodsTotalPageBase::placeButton()
{
    if (!m_exportButton || !m_body)
        return;
    // The reverse of droppedOffsets(): a body 400 wide, an offset of 160 and a button of 40 give x
    // = 200.
    const int x = int(std::lround(m_body->width() - m_offsets.x() - kButtonSize));
    const int y = int(std::lround(m_body->height() - m_offsets.y() - kButtonSize));
    m_exportButton->move(x, y);
    m_exportButton->raise();
}

void GoodsTotalPageBase::buttonDropped(QPoint ringGlobal)
{
    if (!m_body)
        return;
    // The body's corner is mapped to global coordinates to match the ring's, as droppedOffsets()
    // needs both in one system.
    m_offsets = droppedOffsets(ringGlobal, m_body->mapToGlobal(QPoint(0, 0)), m_body->size());
    placeButton();
}

QWidget *GoodsTotalPageBase::buildBar()
{
    const ThemeData &theme = currentTheme();
    m_bar = new QWidget;
    m_bar->setObjectName(QStringLiteral("goodsTotalBar"));
    auto *line = new QHBoxLayout(m_bar);
    line->setContentsMargins(kSide, 0, 4, 0);
    line->setSpacing(6);
    const QPointer<GoodsTotalPageBase> self(this);
    m_sortButton = new ClickArea([self] {
        if (self)
            (void)self->openSortSheet(); // not awaited
    });
    m_sortButton->setObjectName(QStringLiteral("goodsTotalSort"));
    auto *sortLine = new QHBoxLayout(m_sortButton);
    sortLine->setContentsMargins(0, 4, 4, 4);
    sortLine->setSpacing(2);
    QLabel *name = plainLabel(QString(), 14, theme.primary, QFont::Bold);
    name->setObjectName(QStringLiteral("goodsTotalSortTitle"));
    // Name and arrow let the mouse through, so that a press on either reaches the click area
    // around them.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    sortLine->addWidget(name);
    auto *arrow = new QLabel;
    arrow->setObjectName(QStringLiteral("goodsTotalSortArrow"));
    arrow->setFont(IconFont::font(16));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = arrow->palette();
    pal.setColor(QPalette::WindowText, theme.primary);
    arrow->setPalette(pal);
    sortLine->addWidget(arrow);
    line->addWidget(m_sortButton, 0, Qt::AlignVCenter);
    // Name and arrow were created empty and get their content here. redrawSortButton() finds them
    // by object name, so the names there must match those given above.
    redrawSortButton();

    // The bar is given period, scope and entries from the page's state and shares the page
    // controller with the views below, which keeps both on the same entry.
    DateScopePageSelector::Params bp;
    bp.controller = m_pageCtrl;
    bp.start = m_model->drawerData->begDate;
    bp.end = m_model->drawerData->endDate;
    bp.type = m_scope;
    bp.list = m_entries;
    bp.count = int(m_entries.size());
    bp.visibleTitles = m_kind.visibleTitles;
    bp.alignment = Qt::AlignRight | Qt::AlignVCenter;
    bp.onChange = [self](const DateScopeList &list, int index, TimeScopeType kind) {
        if (self)
            self->choosePeriod(list, index, kind);
    };
    m_dateBar = new DateScopePageSelector(std::move(bp));
    m_dateBar->setObjectName(QStringLiteral("goodsTotalDates"));
    line->addWidget(m_dateBar, 1);
    return m_bar;
}

void GoodsTotalPageBase::redrawSortButton()
{
    // loadData() can run before the bar is built, and then there is nothing to draw; buildBar()
    // draws the current sort itself.
    if (!m_sortButton)
        return;
    if (auto *name = m_sortButton->findChild<QLabel *>(QStringLiteral("goodsTotalSortTitle")))
        name->setText(sortTitle(m_model->sortIndex));
    if (auto *arrow = m_sortButton->findChild<QLabel *>(QStringLiteral("goodsTotalSortArrow")))
        arrow->setText(IconFont::glyph(m_model->sortAsc ? kAscGlyph : kDescGlyph));
}

void GoodsTotalPageBase::redrawCard()
{
    if (!m_cardSlot)
        return;
    // The card is replaced whole. The old one leaves the layout and is hidden at once, so that two
    // cards never show together while the deletion is pending.
    if (m_card) {
        m_cardSlot->removeWidget(m_card);
        m_card->hide();
        m_card->deleteLater();
    }
    m_card = buildCard();
    m_cardSlot->addWidget(m_card);
}

QWidget *GoodsTotalPageBase::buildCard()
{
    const ThemeData &theme = currentTheme();
    const PageStyle &st = theme.page;
    QList<QWidget *> cells;
    // Each figure becomes a cell of two lines, the caption above and the marked value larger
    // below. Every cell gets the flex 1, so the width is shared equally whatever the number of
    // figures.
    for (const auto &[caption, value] : cardFigures()) {
        SuperRichText *cell =
            marked(caption + QStringLiteral("\n") + kMark + value + kMark, 12, st.secondaryText, theme.primary,
                   int(QFont::Bold), QStringLiteral("goodsTotalFigure"), Qt::AlignHCenter, 16);
        cells << cell;
    }
    auto *card = new CardPanel({.children = cells,
                                .axis = FlexAxis::row,
                                .mainAxisAlignment = MainAxisAlignment::spaceAround,
                                .crossAxisAlignment = CrossAxisAlignment::center,
                                .padding = QMargins(kSide, 10, kSide, 10),
                                .borderRadius = CornerRadii::all(10),
                                .flexes = QList<int>(cells.size(), 1)});
    card->setObjectName(QStringLiteral("goodsTotalCard"));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return card;
}

// Drops rows and widgets together, since appendRowWidgets() and the footer count on both matching;
// the paging is left to the caller.
void GoodsTotalPageBase::clearRows()
{
    m_rows.clear();
    if (m_blocks)
        m_blocks->clear();
}

void GoodsTotalPageBase::appendRowWidgets(int from)
{
    // Without a frame the rows are just kept, and buildFrame() draws them later. An answer without
    // rows adds no empty block.
    if (!m_blocks || from >= m_rows.size())
        return;
    // A page's rows go into one block of their own, so that a new page lays out only itself.
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("goodsTotalBlock"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = from; i < m_rows.size(); ++i)
        column->addWidget(buildRow(m_rows.at(i)));
    m_blocks->append(block);
}

QWidget *GoodsTotalPageBase::buildRow(const Json &row)
{
    const ThemeData &theme = currentTheme();
    const PageStyle &st = theme.page;
    const QPointer<GoodsTotalPageBase> self(this);
    // The handler holds its own copy of the row, so a tap does not depend on m_rows, which grows
    // and is emptied by reloads.
    auto *item = new ClickArea([self, row] {
        if (self)
            self->openDetail(row);
    });
    item->setObjectName(QStringLiteral("goodsTotalRow"));
    fillBackground(item, st.card);
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    const QString photo = jsonMemberText(row, "photo");
    // A goods without a photo gets no placeholder; its names start at the left edge.
    if (!photo.isEmpty()) {
        top->addWidget(thumbImage(photo, kThumb, QStringLiteral("goodsTotalPhoto")), 0, Qt::AlignTop);
    }
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    const QString unit = jsonMemberText(row, "unit_name");
    auto *codeName = new CodeNameWidget({.code = jsonMemberText(row, "code"),
                                         .name = jsonMemberText(row, "name"),
                                         .unit = unit.isEmpty() ? std::nullopt : std::optional<QString>(unit)});
    codeName->setObjectName(QStringLiteral("goodsTotalCodeName"));
    names->addWidget(codeName);
    // A derived page may return null here to have nothing under the name.
    if (QWidget *below = belowName(row))
        names->addWidget(below);
    top->addLayout(names, 1);

    const QString selected = sortKey(m_model->sortIndex);
    // With no sort column there is no highlighted value, and measuresText() then has no selected
    // key to leave out.
    if (!selected.isEmpty()) {
        QString value;
        // The mask is tested first, so without the cost right a sort by the masked column shows
        // stars and not the figure. Profit asks for a sign, the other measures are written
        // plainly.
        if (selected == m_kind.maskedKey && !UserRights::viewCostPrice())
            value = QStringLiteral("***");
        else if (selected == u"profit")
            value = roundToTotal(numberOf(row, selected), {.sign = true});
        else
            value = numToStr(numberOf(row, selected));
        top->addWidget(marked(kMark + value + kMark + QStringLiteral("\n") + sortTitle(m_model->sortIndex), 12,
                              st.secondaryText, theme.primary, int(QFont::Bold), QStringLiteral("goodsTotalSortValue"),
                              Qt::AlignRight, 15),
                       0, Qt::AlignVCenter);
    }
    column->addLayout(top);
    const QString measures = measuresText(row);
    if (!measures.isEmpty())
        column->addWidget(
            marked(measures, 12, st.secondaryText, st.text, int(QFont::Normal), QStringLiteral("goodsTotalMeasures")));
    column->addWidget(makeDivider(Qt::Horizontal));
    return item;
}

void GoodsTotalPageBase::redrawFooter()
{
    // The second value is false just when the last page is in and nothing is running; during a
    // reload it is true whatever noMore says.
    if (m_footer)
        m_footer->setState(m_paging.noMore, m_paging.loading || !m_paging.noMore, int(m_rows.size()));
}

QList<QWidget *> GoodsTotalPageBase::rowWidgets() const
{
    QList<QWidget *> out;
    if (!m_blocks)
        return out;
    // Blocks stand in loading order, so the widgets come out in the order of the rows on screen.
    // Searching direct children alone keeps widgets nested inside a row out of the result.
    for (QWidget *block : m_blocks->blocks())
        for (QWidget *w : block->findChildren<QWidget *>(QStringLiteral("goodsTotalRow"), Qt::FindDirectChildrenOnly))
            out << w;
    return out;
}

QCoro::Task<void> GoodsTotalPageBase::openSortSheet()
{
    const QPointer<GoodsTotalPageBase> self(this);
    const ThemeData &theme = currentTheme();
    ListSheetArgs args;
    args.itemCount = int(sortTable().size());
    args.backColor = theme.page.pageBackground;
    // The sheet opens from the top and is pushed down by the bar's offset; without a bar it starts
    // at 0.
    args.offsetHeight = m_bar ? getOffsetHeight(m_bar, 1.0).value_or(0) : 0;
    // Index, direction and texts are copied for the builder, which then needs neither the page nor
    // the model while the sheet is open.
    const int current = m_model->sortIndex;
    const bool asc = m_model->sortAsc;
    QStringList titles, tips, keys;
    for (const Json &entry : sortTable()) {
        titles << QString::fromStdString(entry.value("title", std::string()));
        tips << QString::fromStdString(entry.value("tips", std::string()));
        keys << QString::fromStdString(entry.value("key", std::string()));
    }
    args.builder = [titles, tips, keys, current, asc](int index) -> QWidget * {
        const ThemeData &th = currentTheme();
        const bool chosen = index == current;
        auto *item = new QWidget;
        item->setObjectName(QStringLiteral("goodsTotalSortItem"));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(15, 8, 15, 8);
        SuperRichText *text = marked(kMark + titles.value(index) + kMark + QStringLiteral("\n") + tips.value(index), 12,
                                     th.page.secondaryText, chosen ? th.primary : th.page.text,
                                     chosen ? int(QFont::Bold) : int(QFont::Normal),
                                     QStringLiteral("goodsTotalSortItemText"), Qt::AlignLeft, 15);
        row->addWidget(text, 1);
        // An entry without a key has no direction to show and so gets no arrow.
        if (!keys.value(index).isEmpty()) {
            // The upward arrow appears just for the chosen entry when it sorts ascending; the
            // others show the downward one in the idle colour.
            auto *arrow = new QLabel(IconFont::glyph(chosen && asc ? kAscGlyph : kDescGlyph));
            arrow->setObjectName(QStringLiteral("goodsTotalSortItemArrow"));
            arrow->setFont(IconFont::font(16));
            QPalette pal = arrow->palette();
            pal.setColor(QPalette::WindowText, chosen ? th.primary : QColor::fromRgba(kIdleArrow));
            arrow->setPalette(pal);
            row->addWidget(arrow);
        }
        return item;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::top, std::move(args));
    // Closing the sheet without a choice changes nothing. Choosing the current entry again still
    // reloads, with the index passed on so that the model can step its sort.
    if (self && chosen)
        co_await self->loadData(true, *chosen);
}

QCoro::Task<void> GoodsTotalPageBase::openFilter()
{
    const QPointer<GoodsTotalPageBase> self(this);
    // A local reference keeps the model and its filter alive while the dialog is open, even if the
    // page is closed below it.
    const std::shared_ptr<GoodsTotalModel> model = m_model;
    // The key is the one the constructor opens the filter with, so what is remembered here is
    // found again by the next page of the same kind.
    const bool applied = co_await ReportFilter::show(model->drawerData, GoodsTotalReport::filterKey(m_kind.purchase));
    // The dialog works on the model's own filter, so an applied change reaches the request through
    // the model; a cancelled dialog causes no reload.
    if (self && applied)
        co_await self->loadData(true);
}
