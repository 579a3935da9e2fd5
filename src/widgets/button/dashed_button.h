#pragma once

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class DashedContainer;
class ExIconButton;

// An "add" button inside a grey dashed rectangle: a plus glyph, or the given title instead.
class DashedButton : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        std::function<void()> onPressed;
        std::optional<int> height;
        QWidget *title = nullptr;               // the button takes ownership; none shows the plus glyph
        std::optional<Qt::Alignment> alignment; // none: the dashed box fills the button
        QMargins margin;
    };

    explicit DashedButton(Params params, QWidget *parent = nullptr);

    ExIconButton *button() const { return m_button; }
    DashedContainer *container() const { return m_container; }

private:
    ExIconButton *m_button;
    DashedContainer *m_container;
};
