#pragma once

#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"

#include <functional>
#include <optional>

// A selectable option: a rounded text button on the deep primary colour when selected, on the
// canvas colour otherwise.
class SelectButton : public ExButton
{
    Q_OBJECT

public:
    struct Params
    {
        QString text; // may be empty
        bool selected = false;
        std::function<void()> onTap;
        std::optional<int> width;
        int height = 40;
    };

    explicit SelectButton(Params params, QWidget *parent = nullptr);

    // The label's style for the selection in the theme in force.
    static TextStyle textStyle(bool selected);
    static QColor fillColor(bool selected);
};

// A selectable option with a content widget of its own; the content's texts default to 13,
// deep primary when selected and grey otherwise, on the primary colour or the card colour.
class SelectIconButton : public ExIconButton
{
    Q_OBJECT

public:
    struct Params
    {
        QWidget *text = nullptr; // the button takes ownership
        bool selected = false;
        std::function<void()> onTap;
        std::optional<int> height;
    };

    explicit SelectIconButton(Params params, QWidget *parent = nullptr);
};

// A selectable option whose text may wrap onto several lines.
class WrapTextButton : public ExIconButton
{
    Q_OBJECT

public:
    struct Params
    {
        QString text;
        bool selected = false;
        QMargins padding;
        std::function<void()> onTap;
    };

    explicit WrapTextButton(Params params, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }

private:
    WrapTextButton(const Params &params, QLabel *label, QWidget *parent);
    QLabel *m_label;
};
