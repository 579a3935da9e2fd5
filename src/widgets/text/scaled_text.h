#pragma once

#include "widgets/theme/theme.h"

#include <QString>
#include <QWidget>

#include <optional>

// One text stretched by separate horizontal and vertical factors (label previews of enlarged
// fonts).
class ScaledText : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString text;
        TextStyle style;
        qreal scaleX = 1;
        qreal scaleY = 1;
        Qt::Alignment textAlign = Qt::AlignLeft;
        std::optional<int> maxLines;
        bool operator==(const Params &) const = default;
    };

    // Draws the text into a box: laid out at the box's width divided by the horizontal factor,
    // stretched by both factors and centred vertically.
    class Painter
    {
    public:
        explicit Painter(Params params) : m_params(std::move(params)) {}
        void paint(QPainter *painter, const QSizeF &size) const;
        bool shouldRepaint(const Painter &old) const { return !(m_params == old.m_params); }

    private:
        Params m_params;
    };

    explicit ScaledText(Params params, QWidget *parent = nullptr);

    // What a rebuild by the owner changes; repaints only when the painter would differ.
    void setParams(Params params);
    const Params &params() const { return m_params; }

    // The size the text takes under a maximum size: the laid-out width and the summed line
    // heights, each times its factor; nothing without room.
    static QSizeF sizeUnder(const Params &params, const QSizeF &maximum);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Params m_params;
};
