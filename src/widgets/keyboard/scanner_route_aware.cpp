/*
 * Passes the observer's cover and uncover calls on to the listener's stop and open, skipping a
 * call that is not filled.
 */
#include "widgets/keyboard/scanner_route_aware.h"

void ScannerRouteAware::followRoutes(QWidget *page)
{
    if (m_subscribed)
        return;
    m_subscribed = true;
    AppRouteObserver::routeObserver().subscribe(this, page);
}

void ScannerRouteAware::didPushNext()
{
    m_covered = true;
    if (m_listen.stop)
        m_listen.stop();
}

void ScannerRouteAware::didPopNext()
{
    m_covered = false;
    if (m_listen.open)
        m_listen.open();
}
