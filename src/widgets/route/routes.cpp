#include "util/translate.h"
#include "widgets/route/routes.h"

#include "util/env.h"
#include "util/soft_assert.h"
#include "util/ui_seam.h"

#include <QCoreApplication>
#include <QDebug>

#include <utility>

RouteRecord::RouteRecord(QWidget *screen, QString name, QObject *parent)
    : QObject(parent), m_screen(screen), m_name(std::move(name))
{
}

void RouteRecord::finish(const QVariant &result)
{
    if (m_outcome->done)
        return;
    m_outcome->done = true;
    m_outcome->result = result;
    if (const auto waiter = std::exchange(m_outcome->waiter, {})) {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
}

RouteNavigator::RouteNavigator(QWidget *parent) : QStackedWidget(parent) {}

RouteNavigator::~RouteNavigator()
{
    // Whoever awaits a screen hears that it is gone.
    const auto routes = m_routes;
    m_routes.clear();
    for (RouteRecord *r : routes)
        r->finish(QVariant());
    // Records go before the screens, so no screen's end reaches a half-destroyed navigator.
    qDeleteAll(findChildren<RouteRecord *>(Qt::FindDirectChildrenOnly));
}

QWidget *RouteNavigator::top() const { return m_routes.isEmpty() ? nullptr : m_routes.last()->screen(); }

QStringList RouteNavigator::routeNames() const
{
    QStringList names;
    for (const RouteRecord *r : m_routes)
        names.append(r->name());
    return names;
}

RouteRecord *RouteNavigator::push(QWidget *screen, const QString &name)
{
    QWidget *previous = top();
    RouteRecord *record = place(screen, name);
    Q_EMIT routePushed(screen, previous);
    return record;
}

RouteRecord *RouteNavigator::place(QWidget *screen, const QString &name)
{
    auto *record = new RouteRecord(screen, name, this);
    m_routes.append(record);
    addWidget(screen);
    setCurrentWidget(screen);
    // A screen that deletes itself leaves the stack as if closed without a value.
    connect(screen, &QObject::destroyed, record, [this, record] {
        if (m_routes.contains(record))
            drop(record, QVariant());
    });
    return record;
}

void RouteNavigator::drop(RouteRecord *record, const QVariant &result)
{
    if (!m_routes.removeOne(record))
        return;
    if (QWidget *screen = record->screen()) {
        removeWidget(screen);
        screen->deleteLater();
    }
    if (!m_routes.isEmpty() && m_routes.last()->screen())
        setCurrentWidget(m_routes.last()->screen());
    record->deleteLater();
    record->finish(result);
}

bool RouteNavigator::pop(const QVariant &result)
{
    if (m_routes.size() < 2)
        return false;
    RouteRecord *closing = m_routes.last();
    QPointer<QWidget> route = closing->screen();
    drop(closing, result);
    Q_EMIT routePopped(route, top());
    return true;
}

RouteRecord *RouteNavigator::replaceTop(QWidget *screen, const QString &name, const QVariant &result)
{
    RouteRecord *old = m_routes.isEmpty() ? nullptr : m_routes.last();
    RouteRecord *record = place(screen, name);
    if (old)
        drop(old, result);
    return record;
}

RouteRecord *RouteNavigator::resetTo(QWidget *screen, const QString &name)
{
    const auto beneath = m_routes;
    RouteRecord *record = push(screen, name);
    for (RouteRecord *r : beneath)
        drop(r, QVariant());
    return record;
}

namespace {
std::unique_ptr<FormRoutes> &formSlot()
{
    static std::unique_ptr<FormRoutes> p;
    return p;
}
std::unique_ptr<PageRoutes> &pageSlot()
{
    static std::unique_ptr<PageRoutes> p;
    return p;
}

struct RouteClosed
{
    std::shared_ptr<RouteOutcome> outcome;
    bool await_ready() const noexcept { return outcome->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { outcome->waiter = h; }
    QVariant await_resume() const { return outcome->result; }
};

QCoro::Task<QVariant> awaitClose(RouteRecord *record)
{
    // A named awaiter: GCC 12 destroys a temporary awaiter of "co_return co_await" twice, which
    // releases the outcome twice once the record is gone.
    RouteClosed closed{record->outcome()};
    QVariant result = co_await closed;
    co_return result;
}
} // namespace

Routes::Routes() : m_navigator(new RouteNavigator()) {}

Routes::~Routes()
{
    if (m_navigator && !m_navigator->parent())
        delete m_navigator.data();
}

Routes &Routes::inst()
{
    if (ENV::desktopMode)
        return FormRoutes::inst();
    return PageRoutes::inst();
}

FormRoutes &FormRoutes::inst()
{
    if (!formSlot())
        formSlot().reset(new FormRoutes());
    return *formSlot();
}

PageRoutes &PageRoutes::inst()
{
    if (!pageSlot())
        pageSlot().reset(new PageRoutes());
    return *pageSlot();
}

void Routes::resetForTest()
{
    formSlot().reset();
    pageSlot().reset();
}

QString Routes::typeRouteName(const QWidget *screen)
{
    QString type = QString::fromLatin1(screen->metaObject()->className());
    const qsizetype colon = type.lastIndexOf(QLatin1String("::"));
    if (colon >= 0)
        type = type.mid(colon + 2);
    return QLatin1Char('/') + type;
}

void routeArgumentsRefused(const QString &path, const Error &error)
{
    qWarning().noquote() << "route" << path << "refused its arguments:" << error.message;
}

void Routes::setRoutes(const QList<RouteEntry> &table)
{
    routesList.clear();
    for (const RouteEntry &entry : table)
        routesList.insert(entry.path, entry.build);
}

QCoro::Task<QVariant> Routes::to(QWidget *screen)
{
    ERP_ASSERT(screen, co_return QVariant());
    co_return co_await push(screen, typeRouteName(screen));
}

QCoro::Task<QVariant> Routes::push(QWidget *screen, QString path)
{
    ERP_ASSERT(screen && m_navigator, co_return QVariant());
    co_return co_await awaitClose(m_navigator->push(screen, path));
}

QCoro::Task<QVariant> Routes::toNamed(const QString &name, const QVariant &arguments)
{
    ERP_ASSERT(m_navigator, co_return QVariant());
    const QString path = QLatin1Char('/') + name;
    const auto it = routesList.constFind(path);
    QWidget *screen = it == routesList.constEnd() || !*it ? nullptr : (*it)(m_navigator, arguments);
    if (!screen) {
        if (uiSeam().toast)
            uiSeam().toast(tt(QString::fromUtf8("模块没有找到或不支持在此处使用")), 4000);
        co_return QVariant();
    }
    co_return co_await push(screen, path);
}

bool Routes::back(const QVariant &result)
{
    ERP_ASSERT(m_navigator, return false);
    return m_navigator->pop(result);
}

QCoro::Task<QVariant> Routes::replace(QWidget *screen, const QVariant &result)
{
    ERP_ASSERT(screen && m_navigator, co_return QVariant());
    co_return co_await awaitClose(m_navigator->replaceTop(screen, typeRouteName(screen), result));
}

QCoro::Task<QVariant> Routes::removeUntil(QWidget *screen)
{
    ERP_ASSERT(screen && m_navigator, co_return QVariant());
    co_return co_await awaitClose(m_navigator->resetTo(screen, typeRouteName(screen)));
}
