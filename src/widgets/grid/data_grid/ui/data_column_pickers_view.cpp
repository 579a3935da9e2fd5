#include "widgets/grid/data_grid/ui/data_column_pickers_view.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/date/calendar_dialog.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/data_grid/helper/data_column_pickers.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_focus_node.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/list/overlay_sheet.h"
#include "widgets/mouse/desktop_keyboard_press.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

constexpr double kSelectListBottomRadius = 10;
constexpr int kSelectListAnimationMs = 10;
constexpr int kSelectListFocusDelayMs = 100;

// The cell is still on the grid (its row is shown) and still the current cell, so that what the
// user picks goes to the cell the picker was opened for.
bool stillCurrent(DataGridStateManager &grid, const DataRowPtr &row, const DataCell *cell)
{
    if (!row || !cell)
        return false;
    if (grid.rowState().refRows().indexWhere([&](const DataRowPtr &r) { return r == row; }) < 0)
        return false;
    return grid.cellState().isCurrentCell(cell);
}

void focusGrid(DataGridStateManager &grid)
{
    if (DataFocusNode *node = grid.focusState().gridFocusNode())
        node->requestFocus();
}

// The item list's face: the rows' colour with the bottom corners rounded, hanging from the cell.
class SelectListPanel : public QWidget
{
public:
    explicit SelectListPanel(QColor fill, QWidget *parent = nullptr) : QWidget(parent), m_fill(std::move(fill))
    {
        setObjectName(QStringLiteral("dataSelectList"));
        setAttribute(Qt::WA_TranslucentBackground);
    }
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedPath(QRectF(rect()), CornerRadii::bottom(kSelectListBottomRadius)), m_fill);
    }

private:
    QColor m_fill;
};

// Escape closes the list and is passed on by the keyboard listener; it stops here, so that the
// window around (a dialog) does not take it as its own Escape as well.
class SelectListKeyStop : public QWidget
{
public:
    explicit SelectListKeyStop(QWidget *child)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override { event->setAccepted(event->key() == Qt::Key_Escape); }
};

void closeSelectList(const QPointer<QWidget> &card)
{
    OverlayEntrySheet &sheet = SysOverlay::overlay();
    // The shared sheet may show someone else's panel by now.
    if (card && sheet.panel() == card)
        sheet.close();
}

QCoro::Task<void> showSelectList(QPointer<DataGridStateManager> grid, DataRowPtr row, DataCell *cell,
                                 DataColumnPtr column, QPointer<QWidget> host, QRect cellRect, int horzPadding)
{
    const auto itemsOf = grid->gridState().callbacks().onGetSelectColumnListCallback;
    const QList<QVariantMap> items = co_await itemsOf(column);
    if (!grid || !host || !host->isVisible() || !stillCurrent(*grid, row, cell))
        co_return;

    const auto *select = column->type->kind() == DataColumnKind::Select
                             ? static_cast<DataColumnTypeSelect *>(column->type.get())
                             : nullptr;
    const QString cellText = gridIsNone(cell->value()) ? QString() : gridValueText(cell->value());
    const DataColumnTypeSelect::ItemChoice choice =
        select ? select->chooseItems(items, cellText) : DataColumnTypeSelect::ItemChoice{items, -1};

    // The window the panel is shown in is the room it has: it ends 5 above the window's bottom.
    const QPoint anchor = host->mapToGlobal(QPoint(cellRect.left() + 1 - horzPadding, cellRect.bottom() + 2));
    QWidget *window = host->window();
    const int windowBottom = window->mapToGlobal(QPoint(0, window->height())).y();
    const int width = std::max(0, cellRect.width() - 2 + 2 * horzPadding);
    const int height =
        std::max(0, int(DataColumnTypeSelect::panelHeight(int(choice.items.size()), windowBottom, anchor.y())));

    const DataGridStyleConfig &style = grid->gridState().style();
    auto *panel = new SelectListPanel(style.oddRowColor.isValid() ? style.oddRowColor : currentTheme().general.card);
    panel->setFixedSize(width, height);
    auto *scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("dataSelectListScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    scroll->setWidget(list);
    // The panel's own colour shows through the list.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(scroll);

    auto card = std::make_shared<QPointer<QWidget>>();
    for (int i = 0; i < choice.items.size(); ++i) {
        const QVariantMap item = choice.items.at(i);
        ExIconButton::Params button;
        if (column->selectItemBuilder)
            button.text = column->selectItemBuilder(item, i == choice.selectedIndex);
        button.padding = {};
        button.margin = {};
        button.borderRadius = CornerRadii{};
        button.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        button.height = DataColumnPickersView::kSelectItemHeight;
        button.skipTraversal = false;
        button.onPressed = [grid, item, card] {
            closeSelectList(*card);
            if (!grid)
                return;
            DataColumnPickers::chooseSelectItem(*grid, item);
            focusGrid(*grid);
        };
        auto *b = new ExIconButton(button);
        b->setObjectName(QStringLiteral("dataSelectItem"));
        b->setFixedHeight(DataColumnPickersView::kSelectItemHeight);
        rows->addWidget(b);
    }
    rows->addStretch(1);

    // Escape gives the focus back to where it was when the list opened (the editor, the grid).
    const QPointer<QWidget> previousFocus = QApplication::focusWidget();
    auto *keys = new DeskTopKeyboardPress(panel, [grid, card, previousFocus](QWidget *, QKeyEvent *event) {
        if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
            closeSelectList(*card);
            if (previousFocus && previousFocus->isVisible())
                previousFocus->setFocus(Qt::OtherFocusReason);
            else if (grid)
                focusGrid(*grid);
        }
        return KeyEventResult::Ignored;
    });
    auto *shown = new SelectListKeyStop(keys);
    shown->setFixedSize(width, height);

    OverlayEntrySheet::Options options;
    options.durationMs = kSelectListAnimationMs;
    // The sheet's card lies under the panel; rounded like the panel's bottom, none of it shows.
    options.borderRadius = kSelectListBottomRadius;
    OverlayEntrySheet &sheet = SysOverlay::overlay();
    sheet.show(shown, host, anchor, options);
    *card = sheet.panel();

    const QPointer<QWidget> scope = keys;
    grid->scheduler().startTimer(kSelectListFocusDelayMs, [scope] {
        if (scope && scope->isVisible())
            scope->setFocus(Qt::OtherFocusReason);
    });
}

// The calendar page over the window: the dialog in the middle, the barrier around it.
QCalendarWidget *makeCalendar(const std::optional<QDate> &start)
{
    QCalendarWidget *calendar = makeThemedCalendar();
    calendar->setObjectName(QStringLiteral("dataDateCalendar"));
    calendar->setSelectedDate(start.value_or(QDate::currentDate()));
    if (!start) {
        // No date to start from: nothing shows as chosen until the keyboard moves the choice.
        const QPalette pal = calendar->palette();
        QPalette unmarked = pal;
        unmarked.setColor(QPalette::Highlight, currentTheme().general.card);
        unmarked.setColor(QPalette::HighlightedText, currentTheme().components.textColor);
        calendar->setPalette(unmarked);
        QObject::connect(calendar, &QCalendarWidget::selectionChanged, calendar,
                         [calendar, pal] { calendar->setPalette(pal); });
    }
    return calendar;
}

QCoro::Task<void> showDateDialog(QPointer<DataGridStateManager> grid, DataRowPtr row, DataCell *cell,
                                 std::optional<QDate> start)
{
    // One press on a day picks it; Enter picks the day the keyboard moved to.
    DialogRoute *route =
        openCalendarRoute(makeCalendar(start), QStringLiteral("dataDateDialog"),
                          QSize(DataColumnPickersView::kDateDialogWidth, DataColumnPickersView::kDateDialogHeight),
                          DataColumnPickersView::kDateDialogRadius);
    if (!route)
        co_return;
    const QVariant picked = co_await route->result();
    if (!picked.isValid() || !grid || !stillCurrent(*grid, row, cell))
        co_return;
    DataColumnPickers::pickDate(*grid, picked.toDate());
}

} // namespace

void DataColumnPickersView::popSelectList(DataGridStateManager &stateManager, DataCell *cell,
                                          const DataColumnPtr &column, QWidget *anchorHost, const QRect &cellRect,
                                          int horzPadding)
{
    if (!cell || !column || !cell->row() || !anchorHost)
        return;
    if (!DataColumnPickers::openSelectList(stateManager, cell))
        return;
    // Not awaited: the list opens once the owner has answered.
    showSelectList(&stateManager, cell->row()->shared_from_this(), cell, column, anchorHost, cellRect, horzPadding);
}

void DataColumnPickersView::popDateDialog(DataGridStateManager &stateManager, DataCell *cell,
                                          const DataColumnPtr &column, QWidget *)
{
    if (!cell || !column || !cell->row() || !cell->column())
        return;
    const std::optional<QDate> start = DataColumnPickers::openDateDialog(stateManager, cell, QDate::currentDate());
    showDateDialog(&stateManager, cell->row()->shared_from_this(), cell, start);
}
