#pragma once

#include "widgets/button/ex_icon_button.h"

#include <QString>

// The rounded text button: a label on a fill with a one-pixel outline, optionally with a label
// that shrinks to fit (down to 9).
class ExButton : public ExIconButton
{
    Q_OBJECT

public:
    struct Params
    {
        QString text; // always a string; an empty one shows nothing
        TextStyle style;
        QColor borderColor;
        QMargins padding;
        double radius = 6;
        std::optional<QColor> color;
        std::function<void()> onPressed;
        std::function<void()> onLongPress;
        std::optional<int> width;
        std::optional<int> height;
        Qt::Alignment alignment = Qt::AlignCenter;
        bool autoSize = false;
    };

    explicit ExButton(Params params, QWidget *parent = nullptr);
    // One entry of a pop-up menu: left-aligned text with neither fill nor border.
    static ExButton *menuEntry(const QString &text, const TextStyle &style, int height, QMargins padding,
                               std::function<void()> onPressed);

    QString text() const { return m_text; }
    // The label: a QLabel, or a SizeText with autoSize.
    QWidget *label() const { return m_label; }
    Qt::Alignment textAlignment() const { return m_textAlign; }

private:
    struct Built
    {
        QWidget *box;
        QWidget *label;
    };
    static Built buildLabel(const Params &params);
    static ExIconButton::Params iconParams(const Params &params, QWidget *box);
    ExButton(const Params &params, Built built, QWidget *parent);

    QString m_text;
    QWidget *m_label = nullptr;
    Qt::Alignment m_textAlign;
};
