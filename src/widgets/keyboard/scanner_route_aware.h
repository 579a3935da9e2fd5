#pragma once

#include "widgets/keyboard/barcode_keyboard_listener.h"
#include "widgets/route/app_route_observer.h"

class QWidget;

// For a page whose scanner listener must not hear codes while another screen covers it: the
// listener stops when a screen opens over the page and listens again when the page shows again.
class ScannerRouteAware : public RouteAware
{
public:
    // Whether another screen covers the page (the scanner listener is off then).
    bool covered() const { return m_covered; }
    void didPushNext() override;
    void didPopNext() override;

protected:
    // Follows the screens opened over page from its first show on; later calls do nothing.
    void followRoutes(QWidget *page);

    // Filled by the page's listener with its open and stop.
    ListenController m_listen;

private:
    bool m_covered = false;
    bool m_subscribed = false;
};
