/*
 * Shows a modal list as a full-size page holding a box with the items, and hands the chosen index
 * back to a waiting coroutine. showListSheet opens the page as a dialog route and awaits its
 * result; taps on items, barrier pieces or the bare page all end in close, which pops the route
 * with that result. The constructor builds the widgets without positions, and place sets their
 * geometry on every resize and show. On the desktop the box is centred; otherwise it hangs at the
 * top or bottom over a barrier made of two pieces.
 */
#include "widgets/list/list_sheet.h"

#include "util/translate.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/sheet_box.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A press-and-release inside it runs onTap; the presses are its own either way, so an item
// without an answer still keeps them from the page beneath.
class TapArea : public QWidget
{
public:
    explicit TapArea(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = true;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        const bool inside = rect().contains(event->position().toPoint());
        // The flag is cleared on every release, even one outside, so a tap counts only when its
        // own press began here.
        if (std::exchange(m_pressed, false) && inside && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

// A barrier piece: painted in its colour, a press on it closes the sheet without a choice.
class BarrierPiece : public QWidget
{
public:
    BarrierPiece(QColor color, std::function<void()> onTap) : m_color(color), m_onTap(std::move(onTap)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A fully transparent piece paints nothing but still takes presses, as the strip beside
        // the sheet does.
        if (m_color.alpha() == 0)
            return;
        QPainter p(this);
        p.fillRect(rect(), m_color);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_onTap)
            m_onTap();
    }

private:
    QColor m_color;
    std::function<void()> m_onTap;
};

} // namespace

ShowListWidget::ShowListWidget(SheetPosition position, ListSheetArgs args, QWidget *parent)
    : QWidget(parent), m_position(position), m_args(std::move(args))
{
    setObjectName(QStringLiteral("listSheetPage"));
    setAttribute(Qt::WA_TranslucentBackground);
    const ThemeData &theme = currentTheme();
    const bool desktop = DialogEnv::desktopMode();
    const bool bottom = position == SheetPosition::bottom;
    // The extra 60 is the height place gives the add button: an offsetHeight of 50 with onAdd
    // makes 110.
    m_offset = int(m_args.offsetHeight) + (m_args.onAdd ? 60 : 0);

    // The list: fixed children with 5 px above and below, or the built items without padding.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("listSheetContent"));
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    if (m_args.children) {
        column->setContentsMargins(0, 5, 0, 5);
        for (QWidget *child : *m_args.children)
            column->addWidget(child);
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < m_args.itemCount; ++i) {
            // The index is captured by value, so each item reports its own; without clickRet the
            // tap is swallowed and the sheet stays open.
            auto *item = new TapArea([this, i] {
                if (m_args.clickRet)
                    close(i);
            });
            item->setObjectName(QStringLiteral("listSheetItem"));
            item->setProperty("itemIndex", i);
            auto *row = new QVBoxLayout(item);
            row->setContentsMargins(0, 0, 0, 0);
            if (m_args.builder) {
                if (QWidget *built = m_args.builder(i))
                    row->addWidget(built);
            }
            // Added even when the builder gave nothing, so that position i in m_items is always
            // item i.
            column->addWidget(item);
            m_items.append(item);
        }
    }
    MousePanScrollViewOptions scroll;
    scroll.shrinkWrap = true;
    m_list = new MousePanScrollView(content, scroll);
    m_list->setObjectName(QStringLiteral("listSheetList"));
    const QColor back = m_args.backColor.value_or(theme.general.card);
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Window, back);
    m_list->setPalette(pal);

    // Off the desktop only the corners facing the page are rounded; those towards the sheet's own
    // screen edge stay square.
    CornerRadii corners = CornerRadii::all(9);
    if (!desktop)
        corners = bottom ? CornerRadii::top(9) : CornerRadii::bottom(9);
    m_box = new SheetBox(back, corners, this);
    m_box->setObjectName(QStringLiteral("listSheetBox"));
    // On the desktop a press that no item takes closes the sheet, the box's background too.
    m_box->setPassPresses(desktop);
    auto *boxColumn = new QVBoxLayout(m_box);
    boxColumn->setContentsMargins(m_args.padding);
    boxColumn->setSpacing(0);
    if (m_args.titleWidget && bottom)
        boxColumn->addWidget(m_args.titleWidget);
    // The list takes the stretch, so when the box is capped in height the list gives way and
    // scrolls while the title keeps its place.
    boxColumn->addWidget(m_list, 1);
    if (m_args.titleWidget && !bottom)
        boxColumn->addWidget(m_args.titleWidget);

    // The desktop gets no barrier pieces: there the page's own mousePressEvent closes the sheet.
    // Otherwise the dimmed piece fills the page except for a clear strip along the sheet's edge,
    // which leaves what lies beneath visible.
    if (!desktop) {
        m_dim = new BarrierPiece(theme.dialog.barrier, [this] { close(std::nullopt); });
        m_dim->setObjectName(QStringLiteral("listSheetDim"));
        m_strip = new BarrierPiece(Qt::transparent, [this] { close(std::nullopt); });
        m_strip->setObjectName(QStringLiteral("listSheetStrip"));
        m_strip->setFixedHeight(int(m_args.offsetHeight) + 1);
        auto *pieces = new QWidget(this);
        pieces->setObjectName(QStringLiteral("listSheetBarrier"));
        auto *layout = new QVBoxLayout(pieces);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (bottom) {
            layout->addWidget(m_dim, 1);
            layout->addWidget(m_strip);
        } else {
            layout->addWidget(m_strip);
            layout->addWidget(m_dim, 1);
        }
        pieces->lower();
        if (m_args.onAdd) {
            auto *text = new QLabel(QStringLiteral("+ ") + tt(QStringLiteral("增加")));
            text->setAlignment(Qt::AlignCenter);
            text->setFont(sysFont(14.2));
            DashedContainer::Options dash;
            dash.color = theme.general.splash;
            dash.radius = 6;
            auto *dashed = new DashedContainer(text, dash);
            dashed->setFixedHeight(40);
            auto onAdd = m_args.onAdd;
            // The tap only calls onAdd; it does not close the sheet.
            auto *add = new TapArea([onAdd] { onAdd(); });
            add->setObjectName(QStringLiteral("listSheetAdd"));
            add->setAutoFillBackground(true);
            QPalette addPal = add->palette();
            addPal.setColor(QPalette::Window, theme.general.card);
            add->setPalette(addPal);
            auto *addRow = new QVBoxLayout(add);
            addRow->setContentsMargins(10, 10, 10, 10);
            addRow->addWidget(dashed);
            add->setParent(this);
            m_add = add;
        }
    }
    m_box->raise();
    if (m_add)
        m_add->raise();
}

// The most height the box may take. A page 800 high with an offsetHeight of 50 gives 0.8 * 800 -
// 50 = 590, or 300 if maxHeight is 300. A very small page would give a negative share, hence the
// floor of 0.
int ShowListWidget::heightLimit() const
{
    const int screen = height();
    const double share = 0.8 * screen - m_args.offsetHeight;
    return qMax(0, int(qMin(share, m_args.maxHeight.value_or(double(screen)))));
}

void ShowListWidget::resizeEvent(QResizeEvent *)
{
    place();
}

void ShowListWidget::place()
{
    const int limit = heightLimit();
    m_box->setMaximumHeight(limit);
    if (DialogEnv::desktopMode()) {
        // At most 400 wide, with at least 20 free on each side: a page 1000 wide gives 400, one
        // 300 wide gives 260.
        const int w = qMax(0, qMin(400, width() - 40));
        m_box->setFixedWidth(w);
        const int h = qMin(m_box->sizeHint().height(), limit);
        m_box->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
        return;
    }
    if (auto *pieces = findChild<QWidget *>(QStringLiteral("listSheetBarrier"), Qt::FindDirectChildrenOnly))
        pieces->setGeometry(rect());
    m_box->setFixedWidth(width());
    const int h = qMin(m_box->sizeHint().height(), limit);
    // A bottom sheet is placed by its lower edge: with height 800, offset 110 and h 300, y is 390
    // and the box ends at 690.
    const int y = m_position == SheetPosition::top ? m_offset : height() - m_offset - h;
    m_box->setGeometry(0, y, width(), h);
    if (m_add)
        m_add->setGeometry(0, height() - 60, width(), 60);
}

// Reached by presses that no child accepted; they count as closing without a choice.
void ShowListWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close(std::nullopt);
}

void ShowListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place();
    if (m_args.scrollToIndex && !m_scrolled) {
        // Set once, so showing the page again does not undo the user's own scrolling.
        m_scrolled = true;
        // After the first frame, when the items have their places.
        QTimer::singleShot(0, this, [this] { bringIntoView(); });
    }
}

// Works on built items only: a sheet made from fixed children leaves m_items empty and does not
// scroll. Of 10 items, asking for 3 brings 5 into view, and asking for 8 is clamped to 9.
void ShowListWidget::bringIntoView()
{
    if (m_items.isEmpty())
        return;
    // Two items past the asked one, so that the asked item does not sit on the very edge.
    const int target = qBound(0, *m_args.scrollToIndex + 2, int(m_items.size()) - 1);
    m_list->scrollArea()->ensureWidgetVisible(m_items[target], 0, 0);
}

// An invalid QVariant means no choice. Index 0 still makes a valid one, so the first item is not
// mistaken for a dismissal.
void ShowListWidget::close(std::optional<int> index)
{
    popDialog(this, index ? QVariant(*index) : QVariant());
}

// The arguments are taken by value because the coroutine outlives the caller's expression. The
// result is empty when the sheet is dismissed or cannot be opened.
QCoro::Task<std::optional<int>> showListSheet(SheetPosition position, ListSheetArgs args)
{
    // With no root there is no page to adopt the widgets handed over, so they are deleted here.
    if (!DialogEnv::root()) {
        if (args.children)
            qDeleteAll(*args.children);
        delete args.titleWidget;
        co_return std::nullopt;
    }
    auto *page = new ShowListWidget(position, std::move(args));
    // The page paints its own barrier pieces and takes every press itself.
    DialogRoute *route = DialogRoute::open(page, page, {true, Qt::transparent});
    if (!route)
        co_return std::nullopt;
    // Suspends until close pops the route; from here on only the route's result is used, not the
    // page.
    const QVariant chosen = co_await route->result();
    if (!chosen.isValid())
        co_return std::nullopt;
    co_return chosen.toInt();
}
