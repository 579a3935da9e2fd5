/*
 * Builds a cancel and a save button and lays them out in a row. The first constructor creates both
 * and delegates to the second, which gives them to FlexList and keeps the same pointers as
 * members.
 */
#include "widgets/button/save_and_cancel.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"

#include <QLabel>

namespace {

ExIconButton *pairButton(const QString &text, bool highlighted, std::function<void()> onPressed,
                         const SaveAndCancel::Params &p)
{
    const ThemeData &t = currentTheme();
    ExIconButton::Params b;
    // The plain button takes buttonLabel's own default style; the highlighted one needs white text
    // on its dark fill.
    b.text = highlighted ? buttonLabel(text, TextStyle{13.6, QFont::Normal, QColor(Qt::white)}) : buttonLabel(text);
    b.backgroundColor = highlighted ? RGB::deepPrimary : t.general.canvas;
    b.width = SaveAndCancel::kLabelWidth;
    b.height = p.height;
    b.padding = QMargins(3, 3, 3, 3);
    b.alignment = Qt::AlignCenter;
    b.enabled = true;
    b.skipTraversal = p.skipTraversal;
    b.onPressed = std::move(onPressed);
    return new ExIconButton(b);
}

// Passed to FlexList as a function, not a widget, so each call must return a new spacer.
QWidget *gap()
{
    auto *w = new QWidget;
    w->setFixedWidth(SaveAndCancel::kGap);
    return w;
}

} // namespace

// Opposite flags highlight exactly one of the two. params is not moved, since the arguments are
// evaluated in no fixed order and all read it.
SaveAndCancel::SaveAndCancel(Params params, QWidget *parent)
    : SaveAndCancel(params, pairButton(tt(QStringLiteral("放弃")), !params.highlightSave, params.onCancel, params),
                    pairButton(tt(params.saveText.isEmpty() ? QStringLiteral("保存") : params.saveText),
                               params.highlightSave, params.onSave, params),
                    parent)
{
}

SaveAndCancel::SaveAndCancel(const Params &params, ExIconButton *cancel, ExIconButton *save, QWidget *parent)
    : FlexList({.children = {cancel, save},
                .padding = params.padding,
                .margin = params.margin,
                .separator = gap,
                .flexes = {1}},
               parent),
      m_cancel(cancel), m_save(save)
{
}
