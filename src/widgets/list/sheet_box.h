#pragma once

#include "widgets/layout/box_decoration.h"

#include <QColor>
#include <QWidget>

// The filled, rounded box of a sheet, drawn with the shared box painter (each corner its own).
class SheetBox : public QWidget
{
    Q_OBJECT

public:
    SheetBox(QColor color, CornerRadii radius, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    const CornerRadii &radius() const { return m_radius; }
    // Lets presses on the box's background through to the page beneath.
    void setPassPresses(bool pass) { m_passPresses = pass; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Presses on the box's own background are the sheet's, not the barrier's, unless passed on.
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    CornerRadii m_radius;
    bool m_passPresses = false;
};
