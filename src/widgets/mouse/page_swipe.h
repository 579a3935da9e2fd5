#pragma once

#include <QPoint>

class QEvent;
class QObject;
class QScrollArea;

// A horizontal swipe over a strip of pages (a scroll area whose pages are each one viewport
// wide): a left press arms it, a mostly horizontal move of more than 12 px drags the strip with
// the pointer, and letting go settles the strip on the nearest page. The strip hands it the mouse
// events its application-wide filter sees, since the views under the pointer often pan on their
// own and would take them first.
class PageSwipe
{
public:
    explicit PageSwipe(QScrollArea *strip) : m_strip(strip) {}

    // Takes a press, move or release on the strip or inside it; true when the swipe used it (the
    // filter then stops it). While not enabled, moves start no swipe.
    bool filter(QObject *watched, QEvent *event, bool enabled = true);

private:
    bool handle(QEvent *event, bool enabled);

    QScrollArea *m_strip;
    bool m_pressed = false;
    bool m_swiping = false;
    QPoint m_pressAt;
    int m_pressValue = 0;
};
