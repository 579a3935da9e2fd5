/*
 * Builds the strip of buttons on top of a filter panel and hands each button one of the caller's
 * callbacks. The strip holds no state of its own: a press goes straight to the callback moved into
 * that button. It is returned without a parent, so the caller has to place it in a layout or give
 * it one.
 */
#include "widgets/list/filter_panel_title.h"

#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>

namespace {

constexpr int kCloseGlyph = 0xE620;
constexpr int kRememberGlyph = 0xE6E0;
constexpr int kSearchGlyph = 0xE77C;

} // namespace

QWidget *filterPanelTitle(FilterPanelTitleParams params)
{
    const PageStyle &st = currentTheme().page;
    const QString &prefix = params.namePrefix;
    auto *strip = new QWidget;
    strip->setObjectName(prefix + QStringLiteral("Title"));
    makeScaffoldDragHandle(strip);
    auto *bar = new QHBoxLayout(strip);
    bar->setContentsMargins(8, 6, 8, 6);
    // Captures by reference, which holds because the lambda is called only while this function
    // runs. Each callback is moved into its button, so params cannot supply it a second time.
    auto iconButton = [&st, &prefix](int glyph, const QString &tip, std::function<void()> onPressed,
                                     const QString &name) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 22;
        p.color = st.text;
        p.tooltip = tip;
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(std::move(p));
        b->setObjectName(prefix + name);
        return b;
    };
    bar->addWidget(iconButton(kCloseGlyph, QString(), std::move(params.onClose), QStringLiteral("Close")));
    // Takes the spare width, so the close button stays at the left and the other three at the
    // right.
    bar->addStretch(1);
    ExButton::Params reset;
    reset.text = tt(QStringLiteral("重置"));
    reset.style = TextStyle{14.2, QFont::Normal, st.text};
    reset.padding = QMargins(10, 4, 10, 4);
    reset.borderColor = currentTheme().components.dividerLine;
    reset.onPressed = std::move(params.onReset);
    auto *resetButton = new ExButton(std::move(reset));
    resetButton->setObjectName(prefix + QStringLiteral("Reset"));
    resetButton->setToolTip(tt(QStringLiteral("清除筛选条件到默认情况")));
    bar->addWidget(resetButton);
    bar->addWidget(iconButton(kRememberGlyph, tt(QStringLiteral("使用并记住筛选条件，下次自动使用")),
                              std::move(params.onRemember), QStringLiteral("Remember")));
    bar->addWidget(iconButton(kSearchGlyph, tt(QStringLiteral("使用筛选条件进行查询")), std::move(params.onApply),
                              QStringLiteral("Apply")));
    return strip;
}
