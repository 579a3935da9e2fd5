#pragma once

#include "widgets/paint/dash_path.h"

#include <QColor>
#include <QWidget>

// A child inside a dashed outline: the box's rectangle, square or rounded, or a circle's pill.
class DashedContainer : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QColor color;
        qreal strokeWidth = 1;
        qreal gap = 3;
        qreal dash = 3;
        qreal radius = 0; // 0: square corners
        DashShape shape = DashShape::Rectangle;
    };

    // Takes ownership of child (which may be nullptr: an empty dashed box).
    DashedContainer(QWidget *child, Options options, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    const Options &options() const { return m_options; }
    void setOptions(const Options &options);
    // The painter the outline is drawn with.
    DashPathPainter painter() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
    Options m_options;
};
