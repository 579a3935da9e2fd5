#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// One glyph of the icon font, `size` × `size`, in its colour; with no colour of its own it takes
// the colour its owner gives (setInheritedColor), else the theme's text colour.
class ExIcon : public QWidget
{
    Q_OBJECT

public:
    ExIcon(int codePoint, double size, std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);

    int codePoint() const { return m_codePoint; }
    double iconSize() const { return m_size; }
    // The colour the glyph is drawn in.
    QColor shownColor() const;

    void setCodePoint(int codePoint);
    void setColor(std::optional<QColor> color);
    // The colour of the surrounding button or tile, used when the icon has none of its own.
    void setInheritedColor(std::optional<QColor> color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_codePoint;
    double m_size;
    std::optional<QColor> m_color;
    std::optional<QColor> m_inherited;
};
