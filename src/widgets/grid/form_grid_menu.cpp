// The form grid's right-click (and long-press) menu.

#include "widgets/grid/form_grid_controller.h"

#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/card_panel.h"
#include "widgets/layout/flex_list.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QLabel>

namespace {
constexpr double kMenuTextSize = 13;
constexpr int kMenuWidth = 200;
constexpr int kEntryHeight = 40;
constexpr double kMenuRadius = 10;
constexpr int kHideToastMs = 5000;

// Closing the sheet is left to onPressed, unlike in formMenuEntry(). This lets the hide entry keep
// the menu open when there is no column to hide.
QWidget *menuEntry(const QString &text, std::function<void()> onPressed)
{
    auto *button =
        ExButton::menuEntry(text, TextStyle{kMenuTextSize, QFont::Normal, currentTheme().components.textColor},
                            kEntryHeight, QMargins(15, 0, 10, 0), std::move(onPressed));
    button->setObjectName(QStringLiteral("formGridMenuEntry"));
    return button;
}

// The line is the widget's own background, one pixel high: a plain QFrame draws no frame, so
// without the auto-filled Window colour nothing would show.
QWidget *divider()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("formGridMenuDivider"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, currentTheme().components.dividerLine);
    line->setPalette(pal);
    return line;
}
} // namespace

// Prepares the grid for the clicked row, then builds the menu from the fixed entries, a divider
// and the owner's extra entries. A click outside the rows still opens the menu, but without extra
// entries and with the current cell as it was.
void FormGridController::onRightClickGrid(const DataGridOnRowSecondaryTapEvent &event)
{
    if (!stateManager)
        return;
    DataGridStateManager &g = *stateManager;
    QList<QWidget *> extra;
    if (event.row) {
        const std::vector<DataRowPtr> shown = rows();
        const auto it = std::find(shown.begin(), shown.end(), event.row);
        // The clicked cell becomes the current one, so that the hide entry below acts on the
        // column under the pointer. The index is the row's position among the shown rows; a row no
        // longer among them leaves the current cell alone.
        if (it != shown.end() && event.cell)
            g.cellState().setCurrentCell(event.cell, int(it - shown.begin()));
        // A row that is already checked is left as it is, so a right-click never unchecks it.
        if (!event.row->checked)
            g.rowState().setRowChecked(*event.row, true);
        if (rightMenuBuilder)
            extra = rightMenuBuilder(event.row);
    }

    QList<QWidget *> entries;
    if (g.gridState().isSelectMode())
        entries.append(menuEntry(tt(QStringLiteral("刷新数据")), [this]() {
            menuSheet.close();
            // The coroutine lambda captures nothing and takes its data as parameters. The closure
            // is a temporary that is gone after the first suspension, while parameters are copied
            // into the coroutine frame.
            [](FormGridController *self, Alive alive) -> QCoro::Task<void> {
                static_cast<void>(co_await self->buildGridData(true));
                // The controller or its state manager may have gone while the data loaded, so both
                // are tested before anything is touched.
                if (!alive || !self->stateManager)
                    co_return;
                if (DataGridScrollController *scroll = self->stateManager->scrollState().scroll())
                    scroll->vertical.jumpTo(0);
                self->setFocus();
            }(this, m_life.watch());
        }));
    entries.append(menuEntry(tt(QStringLiteral("列配置")), [this]() {
        menuSheet.close();
        [](FormGridController *self, Alive alive) -> QCoro::Task<void> {
            const int result = co_await self->configGridColumnData();
            // The dialog can outlive the controller, so the watch is tested before self is used
            // again. Result 2 asks the user to reopen the module, 1 runs the owner's hook, and
            // other results do nothing.
            if (!alive)
                co_return;
            if (result == 2)
                uiToast(tt(QStringLiteral("请重新打开当前模块还原列初始配置")));
            else if (result == 1 && self->afterConfigSaved)
                co_await self->afterConfigSaved();
        }(this, m_life.watch());
    }));
    entries.append(menuEntry(tt(QStringLiteral("隐藏列")), [this]() {
        if (!stateManager)
            return;
        // Without a current cell there is nothing to hide and the menu stays open.
        DataColumnPtr column = stateManager->cellState().currentColumn();
        if (!column)
            return;
        menuSheet.close();
        // Fixed columns are refused with a message of their own, before hideCurrentColumn() is
        // reached.
        if (column->fixedConfig) {
            uiToast(column->title + tt(QStringLiteral("列为系统固定列，不能隐藏显示")));
            return;
        }
        // The message uses the column fetched before hiding, as the current column may be a
        // different one afterwards.
        if (hideCurrentColumn())
            uiToast(column->title + tt(QStringLiteral("列已经隐藏, 可在左上角点击齿轮图标重新添加")), kHideToastMs);
    }));
    entries.append(menuEntry(tt(QStringLiteral("导出excel")), [this]() {
        menuSheet.close();
        exportExcel(QStringLiteral("grid"), true);
    }));
    // Captured by value, so that the entry does what its label says: it switches away from the
    // state seen when the menu was built.
    const bool filterShown = g.layoutState().showColumnFilter();
    entries.append(
        menuEntry(filterShown ? tt(QStringLiteral("关闭筛选")) : tt(QStringLiteral("复合筛选")), [this, filterShown]() {
            menuSheet.close();
            if (!stateManager)
                return;
            stateManager->layoutState().setShowColumnFilter(!filterShown);
            // Every filter goes either way: the one row of filter fields belongs to every column.
            stateManager->filteringRowState().removeColumnsInFilterRows(*columns);
            if (!filterShown)
                uiTips(tt(QStringLiteral("网格顶部的复合赛选仅对当前网格数据进行筛选，如果数据较多，请上拉网格"
                                         "加载更多数据后，再进行复合筛选")));
        }));
    entries.append(divider());
    entries.append(extra);

    auto *menu = new CardPanel({.children = entries,
                                .axis = FlexAxis::column,
                                .crossAxisAlignment = CrossAxisAlignment::stretch,
                                .padding = QMargins(0, 5, 0, 5),
                                .borderRadius = CornerRadii::all(kMenuRadius),
                                .width = kMenuWidth,
                                .boxShadow = {BoxShadow{currentTheme().general.shadow, 10, {}}}});
    menu->setObjectName(QStringLiteral("formGridMenu"));
    menu->adjustSize();

    OverlayEntrySheet::Options options;
    options.borderRadius = kMenuRadius;
    options.width = kMenuWidth;
    options.height = double((extra.size() + 3) * kEntryHeight);
    menuSheet.show(menu, context ? context.data() : nullptr, event.offset.toPoint(), options);
}

// Builds an entry for callers that should not have to handle the sheet: the press closes the menu
// first and then runs the action. An invalid colour falls back to the theme's text colour.
QWidget *FormGridController::formMenuEntry(const QString &text, const QString &objectName,
                                           std::function<void()> action, QColor color, int height)
{
    ExIconButton::Params p;
    p.text = buttonLabel(text, TextStyle{kMenuTextSize, QFont::Normal,
                                         color.isValid() ? color : currentTheme().components.textColor});
    p.alignment = Qt::AlignCenter;
    p.height = height;
    p.borderRadius = CornerRadii::all(0);
    p.onPressed = [this, action = std::move(action)] {
        menuSheet.close();
        action();
    };
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(objectName);
    return button;
}
