#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// The drag image of a column title: a bordered box with one soft shadow, holding the title on one
// line. It floats above the grid while a title is dragged and never takes the pointer, so the
// title strip that started the drag keeps getting the moves.
class DataShadowContainer : public QWidget
{
public:
    struct Params
    {
        double height = 30;
        double padding = 10; // left and right
        QColor background;
        QColor border;
        Qt::Alignment alignment = Qt::AlignCenter;
        QString text;
        QFont font;
        QColor textColor;
        // The box grows with its text up to this width; a longer title ends in an ellipsis.
        double maxWidth = 200;
    };
    // The shadow: grey at half opacity, spread 5, blur 7, 3 pixels down.
    static constexpr double kShadowSpread = 5;
    static constexpr double kShadowBlur = 7;
    static constexpr double kShadowDy = 3;
    static constexpr double kShadowOpacity = 0.5;
    static constexpr QRgb kShadowColor = 0xFF9E9E9E;

    DataShadowContainer(Params params, QWidget *parent);
    const Params &params() const { return m_params; }
    // The box without the room its shadow takes, in this widget's coordinates.
    QRectF box() const;
    // Puts the box's centre on a point of the parent widget.
    void centreOn(const QPoint &parentPos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static double margin() { return kShadowSpread + kShadowBlur; }
    Params m_params;
    double m_boxWidth = 0;
};
