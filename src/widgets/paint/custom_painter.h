#pragma once

#include <QSizeF>
#include <QWidget>

#include <memory>

class QPainter;

// A drawing routine: paints into the area its widget gives it, holding nothing but its parameters.
class CustomPainter
{
public:
    virtual ~CustomPainter() = default;
    virtual void paint(QPainter &p, const QSizeF &size) const = 0;
    // Whether this painter, replacing `old`, draws something else; most painters always redraw.
    virtual bool shouldRepaint(const CustomPainter &old) const;
};

// A box that paints through a painter, sized by its preferred size (nothing when empty).
class CustomPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit CustomPaintBox(std::unique_ptr<CustomPainter> painter, QSize preferredSize = {},
                            QWidget *parent = nullptr);

    const CustomPainter *painter() const { return m_painter.get(); }
    // Takes a new painter; the box repaints only when it draws something else.
    void setPainter(std::unique_ptr<CustomPainter> painter);
    void setPreferredSize(QSize size);
    QSize sizeHint() const override { return m_preferred; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<CustomPainter> m_painter;
    QSize m_preferred;
};
