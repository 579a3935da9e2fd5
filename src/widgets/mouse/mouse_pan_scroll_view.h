#pragma once

#include "widgets/mouse/mouse_pan_scroll.h"

#include <QMargins>

class QScrollArea;
class QScrollBar;

struct MousePanScrollViewOptions
{
    // Space around the content, scrolled with it.
    QMargins padding;
    Qt::Orientation scrollDirection = Qt::Vertical;
    // Asks only for the content's extent along the axis instead of all the room there is.
    bool shrinkWrap = false;
};

// A one-child scrolling view with its own scroll area, scrolled with the mouse and keys as
// MousePanScroll does: wheel step 50 and the Page keys.
class MousePanScrollView : public MousePanScroll
{
    Q_OBJECT
public:
    explicit MousePanScrollView(QWidget *content = nullptr, MousePanScrollViewOptions options = {},
                                QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_area; }
    QScrollBar *verticalScrollBar() const;
    QWidget *viewport() const;
    // Replaces the content; the earlier one is deleted.
    void setWidget(QWidget *content);
    QWidget *widget() const { return m_content; }
    void setShrinkWrap(bool on);
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    MousePanScrollView(QScrollArea *area, QWidget *content, MousePanScrollViewOptions options, QWidget *parent);

    QScrollArea *m_area;
    QWidget *m_holder = nullptr;
    QWidget *m_content = nullptr;
    MousePanScrollViewOptions m_viewOptions;
    static constexpr int kMaxNestedResizes = 4;
    int m_nestedResizes = 0;
};
