#pragma once

#include "widgets/screen/list_providers.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

class QWidget;

// The size and place of one floating window over the main window. Made for the area the window
// may fill, whenever that area changes, so a resize of the main window centres an open window at
// its computed size again. Whoever changes the fields (the window's title strip when dragged, a
// form fitting its height) notifies, and the window is placed anew.
class WindowProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    // area: the room the window's route may fill (the whole main window); width and height:
    // what the caller asked for, if anything.
    WindowProvider(std::optional<qreal> height, bool maxWindow, QSizeF area, std::optional<qreal> width,
                   QObject *parent = nullptr);

    // Centres the window in the area (partly outside it when it is the larger).
    void reSetWindowPosition();

    QSizeF area() const { return m_area; }
    qreal maxWidth() const { return m_area.width(); }
    qreal maxHeight() const { return m_area.height(); }
    bool maxWindow() const { return m_maxWindow; }
    std::optional<qreal> requestedWidth() const { return m_width; }
    std::optional<qreal> requestedHeight() const { return m_height; }
    QRectF geometry() const { return {left, top, windWidth, windHeight}; }

    // Keeps window at this geometry from now on, placed again at every notification; the
    // provider becomes the window's (a child of it, found by of()).
    void place(QWidget *window);
    // The provider of the floating window that w stands in, or none.
    static WindowProvider *of(const QWidget *w);

    qreal windWidth = 0;
    qreal windHeight = 0;
    qreal left = 0;
    qreal top = 0;

private:
    QSizeF m_area;
    bool m_maxWindow;
    std::optional<qreal> m_width;
    std::optional<qreal> m_height;
};
