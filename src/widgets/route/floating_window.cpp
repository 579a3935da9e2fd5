#include "widgets/route/floating_window.h"

#include "util/soft_assert.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/screen/screen_state.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>

FloatingWindowFrame::FloatingWindowFrame(QWidget *form, bool squareCorners, bool seeThrough)
    : m_form(form), m_squareCorners(squareCorners), m_seeThrough(seeThrough)
{
    setObjectName(QStringLiteral("floatingWindow"));
    addWidget(form);
}

void FloatingWindowFrame::resizeEvent(QResizeEvent *event)
{
    QStackedWidget::resizeEvent(event);
    if (m_squareCorners || seeThrough()) {
        clearMask();
        return;
    }
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(corners.toFillPolygon().toPolygon()));
}

void FloatingWindowFrame::paintEvent(QPaintEvent *)
{
    if (seeThrough())
        return;
    QPainter p(this);
    p.fillRect(rect(), currentTheme().page.pageBackground);
}

FloatingWindowPage::FloatingWindowPage(QWidget *form, const ToOptions &options)
    : m_frame(new FloatingWindowFrame(form, options.maxWindow, options.seeThrough)), m_maxWindow(options.maxWindow),
      m_width(options.width), m_height(options.height)
{
    setObjectName(QStringLiteral("floatingWindowPage"));
    // The barrier beneath is the route's; the page itself is see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    m_frame->setParent(this);
}

FloatingWindowPage::~FloatingWindowPage()
{
    // Torn down with the main window: whoever awaits the window hears that it is gone. The record
    // is asked first: a navigator in its own destruction has already ended and deleted its
    // records, and must not be reached as a navigator any more.
    if (m_record && m_navigator)
        m_navigator->windowGone(m_record);
}

void FloatingWindowPage::track(RouteNavigator *navigator, RouteRecord *record)
{
    m_navigator = navigator;
    m_record = record;
}

void FloatingWindowPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeWindow();
}

void FloatingWindowPage::placeWindow()
{
    if (m_provider && m_provider->area() == QSizeF(size()))
        return;
    // A new provider for the new area: a position the user dragged to is given up.
    delete m_provider.data();
    auto *provider = new WindowProvider(m_height, m_maxWindow, QSizeF(size()), m_width);
    m_provider = provider;
    provider->place(m_frame);
    m_frame->show();
}

bool isWindowForm(const QWidget *w)
{
    return w && qobject_cast<const FloatingWindowFrame *>(w->parentWidget());
}

void requestWindowClose(QWidget *form)
{
    if (auto *screen = qobject_cast<ScreenState *>(form)) {
        screen->requestBack();
        return;
    }
    popDialog(form);
}

RouteRecord *openFloatingWindow(RouteNavigator *navigator, QWidget *form, const QString &name,
                                const ToOptions &options)
{
    ERP_ASSERT(navigator && form, return nullptr);
    auto *page = new FloatingWindowPage(form, options);
    DialogRoute::Options layer;
    layer.barrierDismissible = options.barrierDismissible;
    layer.barrier = currentTheme().dialog.barrier;
    // A shortcut of the form (Alt+S of an info page) works inside the window.
    layer.ownShortcuts = true;
    // Esc that no part of the form took closes the window as its close control does.
    layer.onEscape = [form = QPointer<QWidget>(form)] {
        if (!form)
            return;
        if (auto *screen = qobject_cast<ScreenState *>(form.data()); screen && screen->handlesEscape())
            return;
        requestWindowClose(form);
    };
    DialogRoute *route = DialogRoute::openOver(navigator->window(), page, page->frame(), layer);
    ERP_ASSERT(route, return nullptr);
    page->placeWindow();
    QPointer<DialogRoute> guard(route);
    RouteRecord *record = navigator->pushWindow(form, name, [guard] {
        if (guard)
            guard->close();
    });
    ERP_ASSERT(record, route->close(); return nullptr);
    page->track(navigator, record);
    // A screen pushed onto the stack over the window (a page the phone opens from it) hides the
    // window's layer until that screen has gone and the window is the top route again.
    QObject::connect(navigator, &RouteNavigator::routePushed, route, [navigator, guard](QWidget *pushed, QWidget *) {
        if (guard && pushed && navigator->indexOf(pushed) >= 0)
            guard->hide();
    });
    QObject::connect(navigator, &RouteNavigator::routePopped, route,
                     [guard, form = QPointer<QWidget>(form)](QWidget *, QWidget *shown) {
                         if (!guard || guard->isClosed() || guard->isVisible() || !form || shown != form)
                             return;
                         guard->show();
                         guard->raise();
                         ToastHost::raiseLayer();
                         form->setFocus(Qt::OtherFocusReason);
                     });
    QObject::connect(route, &DialogRoute::closed, navigator,
                     [navigator, record = QPointer<RouteRecord>(record)](const QVariant &result) {
                         navigator->windowClosed(record, result);
                     });
    return record;
}
