/*
 * Puts up modal sheets, from plain content on the bottom edge to a paged grid of record tiles, and
 * lets the caller's coroutine wait until the sheet closes. In the record sheet loadPage fills
 * m_tiles and m_tileWidgets side by side, so one index serves both, while m_selection carries the
 * choice across reloads. Ticks reach m_selection through keepChoice, and the sheet's own ways of
 * closing end in closeWith, which fills the shared answer before the route closes. After a wait on
 * a page, a dialog or a caller's handler an Alive token is checked before members are touched,
 * since the sheet may be gone by then.
 */
#include "widgets/list/bottom_data_sheet.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/sheet_box.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

// The modal bottom sheet's barrier: black at about 67 %.
const QColor kBottomBarrier = QColor::fromRgba(0xAA000000);

// A sheet box across the root's width on the bottom edge, at most maxShare of the root's height,
// over a barrier that a tap dismisses.
DialogRoute *openOnBottomEdge(SheetBox *box, double maxShare, const QColor &barrier)
{
    // Both callers return early when there is no root, so it is used here without a check. int()
    // cuts the fraction of the height: a root 801 high with a share of 0.75 allows 600.
    QWidget *root = DialogEnv::root();
    box->setMaximumHeight(int(root->height() * maxShare));
    auto *page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch takes whatever height the box leaves over, which holds the box down on the
    // bottom edge.
    column->addStretch(1);
    column->addWidget(box);
    return DialogRoute::open(page, box, {true, barrier});
}

// The box is captured as the handle popDialog closes by. No value is handed over, so the waiting
// caller gets the same result as from a dismissed sheet.
ExIconButton *closeButton(QWidget *box)
{
    ExIconButton::Params p;
    p.icon = 0xE7BA;
    p.iconSize = 18;
    p.padding = {};
    p.iconPadding = {};
    p.width = 45;
    p.height = 45;
    p.borderRadius = CornerRadii{10, 0, 10, 0};
    p.onPressed = [box] { popDialog(box); };
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("sheetClose"));
    return button;
}

} // namespace

QCoro::Task<QVariant> showBottomWidget(QWidget *child)
{
    // Without a root there is nothing to open over. The child already belongs to the sheet, so it
    // is deleted here, and the invalid QVariant reads as closed without an answer.
    if (!DialogEnv::root()) {
        delete child;
        co_return QVariant();
    }
    auto *box = new SheetBox(currentTheme().general.card, CornerRadii::top(currentTheme().dialog.dialogRadius));
    box->setObjectName(QStringLiteral("bottomWidgetSheet"));
    Column{child}.attachTo(box);
    DialogRoute *route = openOnBottomEdge(box, 0.85, kBottomBarrier);
    if (!route)
        co_return QVariant();
    co_return co_await route->result();
}

// Builds the scroll view once and then parts: the desktop layout hands it to showScaffoldDialog
// together with title and actions, the phone layout builds its own box and header row. The widgets
// in args.actions change owner with the call, so each path has to place or delete them.
QCoro::Task<QVariant> showBottomScrollSheet(QWidget *child, BottomScrollSheetArgs args)
{
    QWidget *root = DialogEnv::root();
    if (!root) {
        delete child;
        qDeleteAll(args.actions);
        co_return QVariant();
    }
    MousePanScrollViewOptions scroll;
    scroll.padding = args.padding;
    scroll.shrinkWrap = true;
    auto *view = new MousePanScrollView(child, scroll);
    view->setObjectName(QStringLiteral("sheetScroll"));
    const auto &theme = currentTheme();
    const bool desktop = DialogEnv::desktopMode();
    // The content fills its background with the window colour: make that the sheet's own.
    const QColor fill = !desktop     ? theme.general.dialogBackground
                        : args.title ? theme.dialog.scaffoldBackground
                                     : theme.dialog.card;
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, fill);
    view->setPalette(pal);

    if (desktop) {
        view->setMaximumHeight(int(root->height() * 0.8));
        ScaffoldDialogArgs s;
        s.actions = args.actions;
        s.barrierDismissible = args.barrierDismissible.value_or(true);
        s.height = args.height;
        s.title = args.title;
        s.width = 400;
        co_return co_await showScaffoldDialog(view, std::move(s));
    }

    auto *box = new SheetBox(theme.general.dialogBackground, CornerRadii::top(theme.dialog.dialogRadius));
    box->setObjectName(QStringLiteral("bottomScrollSheet"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (args.title) {
        auto *title = new QLabel(*args.title);
        title->setObjectName(QStringLiteral("sheetTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setFont(sysFont(15.6, QFont::Bold));
        title->setAlignment(Qt::AlignCenter);
        QPalette pal = title->palette();
        pal.setColor(QPalette::WindowText, theme.dialog.text);
        title->setPalette(pal);
        // The blank widget has the close button's 45 by 45, so a title without actions stays
        // centred over the whole sheet. With actions the title is centred in what the two sides
        // leave.
        QWidget *trailing = nullptr;
        if (args.actions.isEmpty()) {
            trailing = new QWidget;
            trailing->setFixedSize(45, 45);
        } else {
            trailing = new QWidget;
            auto *row = new QHBoxLayout(trailing);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            for (QWidget *a : args.actions)
                row->addWidget(a);
        }
        column->addLayout(Row{closeButton(box), flex(1, title), trailing}.build());
    } else {
        // Without a title there is no header row to hold the actions. They belong to the sheet, so
        // they are deleted instead of being left without a parent.
        qDeleteAll(args.actions);
    }
    column->addWidget(view, 1);
    DialogRoute *route = openOnBottomEdge(box, 0.75, theme.dialog.barrier);
    if (!route)
        co_return QVariant();
    co_return co_await route->result();
}

QWidget *sheet_detail::nameTile(const QString &name)
{
    auto *label = new ElidedLabel(name);
    // The tile's width decides, never the name's.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A minimum that is set takes the place of the label's minimum size hint, so a long name can
    // be squeezed into a narrow tile.
    label->setMinimumWidth(1);
    label->setObjectName(QStringLiteral("sheetName"));
    label->setFont(sysFont(14.2));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// ---- the data-list sheet

namespace {

// Ink of a ticked tile's content; makeTile uses the theme's onSurface for the others.
const QColor kWhite(Qt::white);

// Shared maker of the header's buttons. A glyph of std::nullopt gives a button with text alone, as
// for choosing all; the name becomes the object name.
ExIconButton *glyphButton(const QString &name, std::optional<int> glyph, double size, std::function<void()> onPressed,
                          QWidget *text = nullptr)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = size;
    p.text = text;
    p.infoStyle = ButtonInfoStyle::RIT;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(p);
    button->setObjectName(name);
    return button;
}

// Keeps a tile's content as wide as the button's face leaves room for (the padding counts twice,
// around the face and around the content), so that the caller's content fills the tile.
class FillWidth : public QObject
{
public:
    // The filter is a child of the content it sizes, so it needs no owner of its own and goes away
    // with the tile. Qt drops an event filter when the filter object is destroyed.
    FillWidth(ExIconButton *button, QWidget *content) : QObject(content), m_button(button), m_content(content)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const QMargins pad = m_button->params().padding;
            // With 10 of padding left and right and a face 300 wide, the content gets 300 - 2 * 20
            // = 260. The qMax keeps the width from going negative while the button is still
            // narrower than its padding.
            m_content->setFixedWidth(qMax(0, m_button->faceRect().width() - 2 * (pad.left() + pad.right())));
        }
        // False passes the resize on, so the button still handles it itself.
        return false;
    }

private:
    ExIconButton *m_button;
    QWidget *m_content;
};

} // namespace

// Builds the whole page but loads nothing: start() does that after the route is open. The order
// inside matters, since the scroll bar needs m_view, and placeCells and refreshChrome at the end
// need the grid, the footer, the header's add button and the add tile.
BottomDataSheet::BottomDataSheet(Args args, Answer answer, QWidget *parent)
    : QWidget(parent), m_args(std::move(args)), m_answer(std::move(answer))
{
    setObjectName(QStringLiteral("bottomDataSheet"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_selection = m_args.selected;
    m_local = m_args.dataList.value_or(Records());
    // An initial choice counts as "all chosen", so the first press of the select-all button then
    // clears. Opened with 2 of 40 records chosen, the first press unticks everything and the
    // second ticks everything.
    m_selectAll = !m_selection.isEmpty();

    const ThemeData &theme = currentTheme();
    const SheetStyle &style = m_args.style;
    QWidget *root = DialogEnv::root();
    m_box = new SheetBox(theme.general.scaffoldBackground, style.borderRadius.value_or(CornerRadii::all(10)));
    m_box->setObjectName(QStringLiteral("dataSheetBox"));
    // The wished width gives way to a narrower root: 500 over a root 400 wide becomes 400.
    m_box->setFixedWidth(root ? qMin(m_args.width, root->width()) : m_args.width);
    if (root)
        m_box->setMaximumHeight(int(root->height() * 0.8));
    m_box->installEventFilter(this);

    // Header row: close, title, search, add, the choice button and confirm.
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("dataSheetHeader"));
    header->setFixedHeight(50);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(0);
    row->addWidget(glyphButton(QStringLiteral("sheetClose"), 0xE7BA, 18, [this] { closeWith(std::nullopt); }));
    if (!style.title.isEmpty()) {
        auto *title = new ElidedLabel(style.title);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        title->setMinimumWidth(1);
        title->setObjectName(QStringLiteral("sheetTitle"));
        title->setFont(sysFont(14.2));
        QPalette pal = title->palette();
        pal.setColor(QPalette::WindowText, theme.components.textColor);
        title->setPalette(pal);
        row->addWidget(title, 1);
    } else {
        row->addStretch(1);
    }
    // Search is offered only with a loader, because m_search is handed to the loader and a local
    // list is paged without looking at it.
    if (loaderMode())
        row->addWidget(glyphButton(QStringLiteral("sheetSearch"), 0xE77C, 20, [this] {
            search(); /* not awaited */
        }));
    // Made for every style so that refreshChrome can set its visibility without a null check. It
    // starts hidden and appears only once the grid has grown.
    m_headerAdd = glyphButton(QStringLiteral("sheetHeaderAdd"), 0xE6E0, 24, [this] {
        add(false); /* not awaited */
    });
    m_headerAdd->hide();
    row->addWidget(m_headerAdd);
    if (style.multiSelect)
        row->addWidget(glyphButton(
            QStringLiteral("sheetSelectAll"), std::nullopt, 0, [this] { toggleAll(); },
            buttonLabel(tt(QStringLiteral("全选/全清")))));
    else if (style.showClear)
        row->addWidget(glyphButton(
            QStringLiteral("sheetClear"), 0xE700, 20, [this] { clearChoice(); },
            buttonLabel(tt(QStringLiteral("清除")))));
    if (style.multiSelect)
        row->addWidget(glyphButton(QStringLiteral("sheetConfirm"), 0xE61A, 24, [this] { confirm(); }));

    // The tile grid with the list end line under it.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dataSheetContent"));
    m_gridHost = new QWidget;
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(5);
    const int columns = qMax(1, style.crossCount);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
    ListFooterOptions footer;
    footer.showEnd = loaderMode();
    m_footer = new ListFooter(footer);
    m_footer->setObjectName(QStringLiteral("sheetFooter"));
    Column{m_gridHost, m_footer}.attachTo(content);

    MousePanScrollViewOptions scroll;
    scroll.shrinkWrap = true;
    m_view = new MousePanScrollView(content, scroll);
    m_view->setObjectName(QStringLiteral("sheetList"));
    m_view->setKeyTypes({KeyType::Arrow, KeyType::Home, KeyType::Page});
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Window, theme.general.scaffoldBackground);
    m_view->setPalette(pal);
    // Scrolling is what asks for the pages after the first; listenScroll decides whether the end
    // has been reached.
    connect(scrollBar(), &QScrollBar::valueChanged, this, [this] { listenScroll(); });

    // The strip wins over noBottomGap when both are set. With a bottom padding of 10, as
    // selectBottomList gives, 10 + 40 and the box's own margin of 10 keep 60 free, just the height
    // eventFilter gives the strip.
    const int bottomGap = style.addAtBottom ? 40 : style.noBottomGap ? 0 : 10;
    auto *column = new QVBoxLayout(m_box);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);
    column->addWidget(header);
    auto *list = new QVBoxLayout;
    const QMargins pad = style.padding;
    list->setContentsMargins(pad.left(), pad.top(), pad.right(), pad.bottom() + bottomGap);
    list->setSpacing(0);
    list->addWidget(m_view, 1);
    // The empty widget shares this layout with the view, and refreshChrome switches their
    // visibility as tiles come and go.
    if (m_args.emptyWidget) {
        m_args.emptyWidget->setParent(m_box);
        list->addWidget(m_args.emptyWidget, 1);
    }
    column->addLayout(list, 1);

    if (style.isAdd) {
        if (style.addAtBottom) {
            // The strip is a child of the box but in no layout, so eventFilter has to place it
            // whenever the box is resized.
            auto *strip = new SheetBox(theme.general.scaffoldBackground, m_box->radius(), m_box);
            strip->setObjectName(QStringLiteral("sheetAddStrip"));
            Column{makeAddTile()}.attachTo(strip);
            m_addStrip = strip;
        } else {
            m_addCell = makeAddTile();
            m_addCell->setParent(m_gridHost);
        }
    }

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addStretch(1);
    page->addWidget(m_box, 0, Qt::AlignHCenter);
    // On the desktop the sheet stands in the middle; on the phone it stands on the bottom edge.
    if (DialogEnv::desktopMode())
        page->addStretch(1);
    // Run once before any page is there, so that an add tile in the grid already takes the first
    // cell.
    placeCells();
    refreshChrome();
}

BottomDataSheet::~BottomDataSheet() = default;

QWidget *BottomDataSheet::box() const
{
    return m_box;
}

QScrollBar *BottomDataSheet::scrollBar() const
{
    return m_view->verticalScrollBar();
}

bool BottomDataSheet::loaderMode() const
{
    return !m_args.dataList && bool(m_args.dataListBuilder);
}

// A QCoro task runs from the call up to its first real wait, so a local first page is already in
// the grid on return, while a loader's page arrives later.
void BottomDataSheet::start()
{
    loadPage(true); // not awaited
}

bool BottomDataSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::Resize && m_addStrip) {
        // Follows each resize of the box: at a height of 600 the strip covers 540 to 600 over the
        // full width. raise() keeps it above the list it may meet.
        m_addStrip->setGeometry(0, m_box->height() - 60, m_box->width(), 60);
        m_addStrip->raise();
    }
    return QWidget::eventFilter(watched, event);
}

// Loads one page and adds its tiles. m_paging decides whether a load may start and which page it
// is; none means there is nothing to do now. A reset that m_paging holds at the end is served by
// one more load from page 1.
QCoro::Task<void> BottomDataSheet::loadPage(bool refresh)
{
    if (m_failed)
        co_return;
    const std::optional<int> page = m_paging.start(refresh);
    if (!page)
        co_return;
    if (refresh)
        clearTiles();
    refreshChrome();
    Records records;
    if (m_args.dataList) {
        // Pages count from 1. With 70 records page 3 starts at 60 and mid gives the last 10; page
        // 4 would start at 90, so records stays empty.
        const qsizetype from = qsizetype(*page - 1) * kPageSize;
        if (from < m_local.size())
            records = m_local.mid(from, kPageSize);
    } else if (m_args.dataListBuilder) {
        // The token is taken before the wait because the user can close the sheet while the loader
        // works. After the wait no member may be touched until it has been checked.
        const Alive alive = m_life.watch();
        std::optional<Records> answer = co_await m_args.dataListBuilder(*page, kPageSize, m_search);
        if (!alive)
            co_return;
        if (!answer) {
            // A failed page stops the loading for good: the flag stays set and resets asked for
            // meanwhile or later are dropped, so the sheet only waits to be closed.
            m_failed = true;
            m_paging.takeReset();
            refreshChrome();
            co_return;
        }
        records = std::move(*answer);
    }
    if (m_paging.arrived()) {
        // Paging is told the size of the page itself, before the default record joins the tiles,
        // so that record never counts towards a page.
        m_paging.advance(int(records.size()));
        // The grid is empty only before the first page or after clearTiles, so the default record
        // gets index 0 once per reload and the page's records follow from index 1.
        if (m_tiles.isEmpty() && m_args.defaultData) {
            const bool checked = m_args.compare(m_selection, *m_args.defaultData) >= 0;
            m_tiles.append({*m_args.defaultData, checked});
            m_tileWidgets.append(makeTile(int(m_tiles.size()) - 1));
        }
        appendTiles(records);
        placeCells();
    }
    refreshChrome();
    if (m_paging.takeReset())
        co_await loadPage(true);
}

// The tile goes into the list before its widget is made, since makeTile reads m_tiles at that
// index. The tick comes from m_selection, which is how a choice survives a reload.
void BottomDataSheet::appendTiles(const Records &records)
{
    for (const Record &r : records) {
        m_tiles.append({r, m_args.compare(m_selection, r) >= 0});
        m_tileWidgets.append(makeTile(int(m_tiles.size()) - 1));
    }
}

// Empties the grid for a reload. The widgets are hidden at once and deleted later, because the
// reload can start from inside a tile's own handler. m_tileWidgets is cleared before placeCells so
// that an add tile moves back to the first cell.
void BottomDataSheet::clearTiles()
{
    ++m_generation;
    m_tiles.clear();
    for (QWidget *w : std::as_const(m_tileWidgets)) {
        m_grid->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    m_tileWidgets.clear();
    placeCells();
}

// Builds the widget for m_tiles[index], with the tick and ink as they are now; a later change of
// tick needs replaceTile. The index caught by the handlers holds because tiles are appended or
// replaced in place between reloads.
QWidget *BottomDataSheet::makeTile(int index)
{
    const ThemeData &theme = currentTheme();
    const SheetData<Record> &tile = m_tiles[index];
    const QColor ink = tile.checked ? kWhite : theme.scheme.onSurface;
    auto *content = new QWidget;
    QFont font = content->font();
    font.setFamily(kSysFamily);
    content->setFont(font);
    QPalette pal = content->palette();
    pal.setColor(QPalette::WindowText, ink);
    pal.setColor(QPalette::Text, ink);
    content->setPalette(pal);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_args.style.isEdit) {
        ExIconButton::Params p;
        p.icon = 0xE641;
        p.iconSize = 20;
        p.iconColor = ink;
        p.margin = QMargins(0, 0, 10, 0);
        p.onPressed = [this, index] {
            edit(index); /* not awaited */
        };
        auto *editButton = new ExIconButton(p);
        editButton->setObjectName(QStringLiteral("sheetTileEdit"));
        row->addWidget(editButton);
    }
    // The refresh function goes to the caller's item builder, which may keep it longer than the
    // sheet lives; the token turns a late call into nothing.
    const Alive alive = m_life.watch();
    std::function<void()> refresh = [this, alive] {
        if (alive)
            loadPage(true); // not awaited
    };
    if (QWidget *built = m_args.itemBuilder(tile.data, index, tile.checked, std::move(refresh)))
        row->addWidget(built, 1);
    else
        row->addStretch(1);

    SelectIconButton::Params p;
    p.text = content;
    p.selected = tile.checked;
    p.height = int(m_args.style.itemHeight);
    p.onTap = [this, index] { tapTile(index); };
    auto *button = new SelectIconButton(p);
    // Not a leak: the object is owned by content.
    new FillWidth(button, content);
    button->setObjectName(QStringLiteral("sheetTile"));
    button->setProperty("tileIndex", index);
    return button;
}

// Builds the tile anew because its ink and the caller's content both depend on the tick. The cell
// comes from the same division as in placeCells, so the other tiles stay where they are.
void BottomDataSheet::replaceTile(int index)
{
    QWidget *old = m_tileWidgets[index];
    QWidget *fresh = makeTile(index);
    m_tileWidgets[index] = fresh;
    const int columns = qMax(1, m_args.style.crossCount);
    m_grid->removeWidget(old);
    old->hide();
    // The old tile may be the one whose tap is being handled.
    old->deleteLater();
    m_grid->addWidget(fresh, index / columns, index % columns);
}

// Adds only widgets the grid does not hold yet and moves the add tile behind the last one. With 7
// tiles in 3 columns the add tile goes to row 2, column 1, both from 0, and the cell count becomes
// 8.
void BottomDataSheet::placeCells()
{
    const int columns = qMax(1, m_args.style.crossCount);
    for (int i = 0; i < m_tileWidgets.size(); ++i) {
        QWidget *w = m_tileWidgets[i];
        if (m_grid->indexOf(w) < 0)
            m_grid->addWidget(w, i / columns, i % columns);
    }
    m_cellCount = int(m_tiles.size());
    if (m_addCell) {
        m_grid->removeWidget(m_addCell);
        m_grid->addWidget(m_addCell, m_cellCount / columns, m_cellCount % columns);
        m_addCell->show();
        ++m_cellCount;
    }
}

// To be called after a change of the tiles or the paging state. The default record counts as a
// tile, so with it in the grid the empty widget stays hidden even when the loader finds nothing.
void BottomDataSheet::refreshChrome()
{
    const bool empty = m_tiles.isEmpty();
    // An add tile in the grid stays within reach when there is nothing else to show.
    m_view->setVisible(!empty || m_addCell);
    if (m_args.emptyWidget)
        m_args.emptyWidget->setVisible(empty);
    m_footer->setState(m_paging.noMore, m_paging.loading, int(m_tiles.size()));
    // The header's add button stands in for the add tile once the grid runs past ten tiles.
    m_headerAdd->setVisible(m_args.style.isAdd && m_tiles.size() > 10);
}

void BottomDataSheet::listenScroll()
{
    QScrollBar *bar = scrollBar();
    // One drag can report the end several times; the loading and noMore tests keep that from
    // asking for further pages.
    if (bar->value() >= bar->maximum() && !m_paging.loading && !m_paging.noMore)
        loadPage(false); // not awaited
}

// With multiple choice a tap flips the tick, records it and rebuilds the tile. Otherwise the
// tapped record replaces the whole selection and the sheet closes with it, so no tile needs
// rebuilding.
void BottomDataSheet::tapTile(int index)
{
    if (index >= m_tiles.size())
        return;
    if (m_args.style.multiSelect) {
        m_tiles[index].checked = !m_tiles[index].checked;
        keepChoice(m_tiles[index]);
        replaceTile(index);
        return;
    }
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i].checked = i == index;
    m_selection = Records{m_tiles[index].data};
    closeWith(m_selection);
}

void BottomDataSheet::toggleAll()
{
    m_selectAll = !m_selectAll;
    // A local list is known whole: "all" means every record of it, also those on pages the user
    // has not scrolled to.
    if (m_args.dataList)
        for (const Record &record : std::as_const(m_local))
            keepChoice({record, m_selectAll});
    // Covers the default record, which is not in m_local, and with a loader the tiles loaded so
    // far.
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i].checked = m_selectAll;
        keepChoice(m_tiles[i]);
        replaceTile(i);
    }
}

// Brings m_selection in line with one tile's tick. It acts only on a difference, so the second
// call toggleAll makes for a local record that has a tile changes nothing once compare finds it.
void BottomDataSheet::keepChoice(const SheetData<Record> &tile)
{
    const int at = m_args.compare(m_selection, tile.data);
    if (tile.checked && at < 0)
        m_selection.append(tile.data);
    else if (!tile.checked && at >= 0)
        m_selection.removeAt(at);
}

// Closes with an empty list, not with std::nullopt, so the caller can tell a cleared choice from a
// sheet closed without one.
void BottomDataSheet::clearChoice()
{
    for (auto &tile : m_tiles)
        tile.checked = false;
    m_selection.clear();
    closeWith(m_selection);
}

void BottomDataSheet::confirm()
{
    if (m_args.dataList) {
        // The choice is kept as the user ticks (keepChoice), so a record on a page never loaded
        // keeps the state it was opened with instead of being dropped unseen; the answer follows
        // the list's order.
        Records chosen;
        // The default record is not part of the local list, so it is tested by itself, and it
        // comes first as its tile does.
        if (m_args.defaultData && m_args.compare(m_selection, *m_args.defaultData) >= 0)
            chosen.append(*m_args.defaultData);
        // A choice picked as record 9, then record 2 is answered as 2, 9. The second compare keeps
        // a record that stands twice in the list from being answered twice.
        for (const Record &record : std::as_const(m_local))
            if (m_args.compare(m_selection, record) >= 0 && m_args.compare(chosen, record) < 0)
                chosen.append(record);
        m_selection = chosen;
        closeWith(m_selection);
        return;
    }
    // With a loader the answer is built from the tiles in their order. Where two tiles hold equal
    // records, the later tile's tick decides.
    m_selection.clear();
    for (const auto &tile : std::as_const(m_tiles)) {
        const int at = m_args.compare(m_selection, tile.data);
        if (tile.checked && at < 0)
            m_selection.append(tile.data);
        else if (!tile.checked && at >= 0)
            m_selection.removeAt(at);
    }
    closeWith(m_selection);
}

QCoro::Task<void> BottomDataSheet::search()
{
    const Alive alive = m_life.watch();
    auto *header = new QLabel(tt(QStringLiteral("请输入查询内容")));
    header->setObjectName(QStringLiteral("sheetSearchTitle"));
    header->setFont(sysFont(14.2));
    header->setAlignment(Qt::AlignCenter);
    header->setContentsMargins(20, 20, 20, 15);
    const std::optional<QString> text = co_await showInputDialog(static_cast<QWidget *>(header));
    // A cancelled dialog leaves the earlier search text in force. An accepted text is kept in
    // m_search, so the pages loaded by scrolling use it too.
    if (!alive || !text)
        co_return;
    m_search = *text;
    co_await loadPage(true);
}

QCoro::Task<void> BottomDataSheet::add(bool fromTile)
{
    if (!m_args.onAddPressed)
        co_return;
    const Alive alive = m_life.watch();
    const Records created = co_await m_args.onAddPressed();
    if (!alive || created.isEmpty())
        co_return;
    // A local list keeps its records and gains the new ones.
    if (m_args.dataList)
        m_local.append(created);
    if (m_args.style.multiSelect) {
        // The new record joins the selection before the reload, so appendTiles ticks it when its
        // page comes. For a handler that creates a single record, first and last are the same.
        m_selection.append(fromTile ? created.last() : created.first());
        co_await loadPage(true);
        co_return;
    }
    // With single choice creating a record also chooses it: the sheet closes with it at once.
    m_selection = Records{created.first()};
    closeWith(m_selection);
}

QCoro::Task<void> BottomDataSheet::edit(int index)
{
    if (!m_args.onEditPressed || index >= m_tiles.size())
        co_return;
    const Alive alive = m_life.watch();
    // Tiles are renumbered from 0 by a reload, so the index alone could name another record
    // afterwards. An unchanged generation means it still names the tile whose edit was asked for.
    const int generation = m_generation;
    const std::optional<Record> edited = co_await m_args.onEditPressed(m_tiles[index].data);
    // A reload meanwhile put other tiles in place; the edit has nothing left to show in.
    if (!alive || !edited || generation != m_generation || index >= m_tiles.size())
        co_return;
    m_tiles[index].data = *edited;
    replaceTile(index);
}

QWidget *BottomDataSheet::makeAddTile()
{
    const QColor primary = currentTheme().dialog.primary;
    ExIconButton::Params p;
    p.icon = 0xE6E0;
    p.iconSize = 20;
    p.iconColor = primary;
    p.overlayColor = QColor(Qt::transparent);
    p.onPressed = [this] {
        add(true); /* not awaited */
    };
    auto *plus = new ExIconButton(p);
    plus->setObjectName(QStringLiteral("sheetAddTile"));
    DashedContainer::Options dash;
    dash.color = primary;
    dash.strokeWidth = 1;
    dash.dash = 3;
    dash.gap = 3;
    auto *box = new DashedContainer(plus, dash);
    // An item height of 60 gives a box at least 54 high, leaving room for the margins around it.
    // The floor of 1 takes over for item heights below 7.
    box->setMinimumHeight(qMax(1, int(m_args.style.itemHeight) - 6));
    auto *holder = new QWidget;
    Column{Margins{2, 4, 2, 2}, box}.attachTo(holder);
    return holder;
}

// The records travel through the shared answer, and the route's value only says whether there are
// any. The answer is written first because closing the route lets the waiting coroutine go on and
// read it.
void BottomDataSheet::closeWith(std::optional<Records> answer)
{
    const bool chosen = answer.has_value();
    *m_answer = std::move(answer);
    popDialog(m_box, chosen ? QVariant(true) : QVariant());
}

QCoro::Task<std::optional<sheet_detail::Records>> sheet_detail::showErasedDataListSheet(ErasedArgs args)
{
    // The empty widget is the one widget in args, so it is the one to delete when no sheet can be
    // built.
    if (!DialogEnv::root()) {
        delete args.emptyWidget;
        co_return std::nullopt;
    }
    takeFocusAway();
    // A missing compare answers -1, so no record is found in a selection; a missing item builder
    // gives blank tiles. With these defaults the sheet can call both without testing them.
    if (!args.compare)
        args.compare = [](const Records &, const Record &) { return -1; };
    if (!args.itemBuilder)
        args.itemBuilder = [](const Record &, int, bool, std::function<void()>) -> QWidget * { return nullptr; };
    // Shared between this coroutine and the sheet, so the answer can be read here whatever has
    // become of the sheet by then.
    auto answer = std::make_shared<std::optional<Records>>();
    auto *sheet = new BottomDataSheet(std::move(args), answer);
    const QColor barrier = DialogEnv::desktopMode() ? QColor(Qt::transparent) : currentTheme().dialog.barrier;
    DialogRoute *route = DialogRoute::open(sheet, sheet->box(), {true, barrier});
    if (!route)
        co_return std::nullopt;
    sheet->start();
    const QVariant closed = co_await route->result();
    // A press on the barrier and the close button both end here with an invalid value. An empty
    // list from clearChoice comes with a valid one and is passed on as an answer.
    if (!closed.isValid())
        co_return std::nullopt;
    co_return *answer;
}
