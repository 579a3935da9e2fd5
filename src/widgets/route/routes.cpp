/*
 * Carries navigation for two interfaces: PageRoutes pushes screens onto a RouteNavigator, while
 * FormRoutes puts named forms into tabs and uses the navigator for floating windows. An opened
 * screen or window gets a RouteRecord, and its opener waits in awaitClose() until finish() stores
 * the value in the outcome they share. A route can end by a pop, a closed window layer or the
 * destruction of its screen; whichever comes first takes the record out of m_routes, and the later
 * ones find it gone.
 */
#include "widgets/route/routes.h"
#include "util/translate.h"

#include "model/firm.h"
#include "util/env.h"
#include "util/json_variant.h"
#include "util/soft_assert.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/route/floating_window.h"
#include "widgets/toast/toast.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <utility>

namespace {
// A closed window's screen leaves its frame (a stack of one) at once, as a screen taken off the
// navigator does; the window's layer deletes it later, as the closing may run in its own handler.
void takeOffFrame(QWidget *screen)
{
    if (!screen)
        return;
    screen->hide();
    // removeWidget() leaves the frame as the screen's parent, so the screen is still deleted along
    // with it.
    if (auto *frame = qobject_cast<QStackedWidget *>(screen->parentWidget()))
        frame->removeWidget(screen);
}
} // namespace

RouteRecord::RouteRecord(QWidget *screen, QString name, QObject *parent)
    : QObject(parent), m_screen(screen), m_name(std::move(name))
{
}

// Ends the record once: the first result stands and later calls are ignored. The outcome is shared
// with the awaiter, so the value can still be read after the record itself has been deleted.
void RouteRecord::finish(const QVariant &result)
{
    if (m_outcome->done)
        return;
    m_outcome->done = true;
    m_outcome->result = result;
    if (const auto waiter = std::exchange(m_outcome->waiter, {})) {
        // Resuming through the event loop lets the navigation code that called finish() run to its
        // end first; resumed directly, the awaiting coroutine could push or pop in the middle of
        // it. Without an application object the waiter is not resumed.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
}

RouteNavigator::RouteNavigator(QWidget *parent) : QStackedWidget(parent)
{
}

RouteNavigator::~RouteNavigator()
{
    // Whoever awaits a screen hears that it is gone.
    const auto routes = m_routes;
    // With the list empty, a layer that reports back through windowClosed() or windowGone() while
    // it closes finds no record and changes nothing.
    m_routes.clear();
    for (RouteRecord *r : routes) {
        // A floating window does not outlive the stack it floats over.
        if (r->isWindow())
            r->m_closeLayer();
        r->finish(QVariant());
    }
    // Records go before the screens, so no screen's end reaches a half-destroyed navigator.
    qDeleteAll(findChildren<RouteRecord *>(Qt::FindDirectChildrenOnly));
}

QWidget *RouteNavigator::top() const
{
    return m_routes.isEmpty() ? nullptr : m_routes.last()->screen();
}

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

// Puts the screen on the stack without emitting routePushed, which push() adds and replaceTop()
// leaves out. The destroyed connection has the record as its context, so it ends with the record.
RouteRecord *RouteNavigator::place(QWidget *screen, const QString &name)
{
    auto *record = new RouteRecord(screen, name, this);
    m_routes.append(record);
    addWidget(screen);
    setCurrentWidget(screen);
    connect(screen, &QObject::destroyed, record, [this, record] { screenDestroyed(record); });
    return record;
}

// A window counts as a route and can be top(), but its form is not added to this stack: it stays
// in its layer's frame, and the current widget remains the screen below. closeLayer is required
// because drop() and the destructor take the layer down with it.
RouteRecord *RouteNavigator::pushWindow(QWidget *screen, const QString &name, std::function<void()> closeLayer)
{
    ERP_ASSERT(screen && closeLayer, return nullptr);
    QWidget *previous = top();
    auto *record = new RouteRecord(screen, name, this);
    record->m_closeLayer = std::move(closeLayer);
    m_routes.append(record);
    connect(screen, &QObject::destroyed, record, [this, record] { screenDestroyed(record); });
    Q_EMIT routePushed(screen, previous);
    return record;
}

// Covers a screen deleted from elsewhere. With the pointer cleared, drop() leaves the widget alone
// and goes on to end the record; if another path has already unlisted the record, nothing is left
// to do.
void RouteNavigator::screenDestroyed(RouteRecord *record)
{
    // Told from the screen's destructor: the screen is touched no more.
    record->m_screen = nullptr;
    if (m_routes.contains(record))
        drop(record, QVariant());
}

void RouteNavigator::windowClosed(RouteRecord *record, const QVariant &result)
{
    if (!record || !m_routes.contains(record))
        return;
    const bool wasTop = m_routes.last() == record;
    m_routes.removeOne(record);
    endWindow(record, result, wasTop, true);
}

// Called while the window's page is being destroyed, so the form is not taken off its frame here,
// and the awaiter gets an invalid value.
void RouteNavigator::windowGone(RouteRecord *record)
{
    if (!record || !m_routes.contains(record))
        return;
    const bool wasTop = m_routes.last() == record;
    m_routes.removeOne(record);
    endWindow(record, QVariant(), wasTop, false);
}

// Shared end of a window that has already been taken out of m_routes. The callers work out wasTop
// before that removal, as afterwards top() is the route below. The awaiter resumes through the
// event loop, so routePopped is emitted before it goes on.
void RouteNavigator::endWindow(RouteRecord *record, const QVariant &result, bool wasTop, bool releaseScreen)
{
    QPointer<QWidget> route = record->screen();
    if (releaseScreen)
        takeOffFrame(route);
    record->deleteLater();
    record->finish(result);
    if (wasTop)
        Q_EMIT routePopped(route, top());
}

int RouteNavigator::windowCount() const
{
    return int(std::count_if(m_routes.cbegin(), m_routes.cend(), [](const RouteRecord *r) { return r->isWindow(); }));
}

// Skips windows, whose forms are not in this stack, and shows the nearest screen beneath. With the
// routes home, page and window, dropping page makes home the current widget though the window
// stays top().
void RouteNavigator::showTopScreen()
{
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if ((*it)->isWindow())
            continue;
        if (QWidget *screen = (*it)->screen())
            setCurrentWidget(screen);
        return;
    }
}

// The record leaves the list first: closing a window's layer can come back through windowClosed(),
// which must then find nothing to end a second time. Emits no routePopped; pop() does that itself.
void RouteNavigator::drop(RouteRecord *record, const QVariant &result)
{
    if (!m_routes.removeOne(record))
        return;
    if (record->isWindow()) {
        record->m_closeLayer();
        takeOffFrame(record->screen());
    } else if (QWidget *screen = record->screen()) {
        removeWidget(screen);
        screen->deleteLater();
    }
    showTopScreen();
    record->deleteLater();
    record->finish(result);
}

// The first route cannot be popped, so with one route this returns false and drops nothing. A
// popped screen is deleted later, not at once, which is why routePopped can still hand it out.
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

// The new screen is placed before the old one is dropped, so the stack does not become empty in
// between. The old screen's awaiter gets result; neither routePushed nor routePopped is emitted.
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
    // The copy holds the routes from before the push, so the loop spares the new screen.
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
std::unique_ptr<FormTabController> &tabSlot()
{
    static std::unique_ptr<FormTabController> p;
    return p;
}
QHash<QString, BillFormFactory> &billFormFactories()
{
    static QHash<QString, BillFormFactory> factories;
    return factories;
}

// Awaits the outcome, not the record, because the record is deleted soon after it finishes. A
// route that has already ended does not suspend the caller. The outcome has room for one waiter,
// so a second would take the first one's place.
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

std::optional<Json> rightsArguments(const QVariant &arguments)
{
    if (!arguments.isValid() || arguments.isNull())
        return std::nullopt;
    return jsonOfVariant(arguments);
}

// The module of a tab's route, when the user may open it; none otherwise (a refusal has toasted).
std::optional<ModuleData> allowedModule(const QString &routeName, const QVariant &arguments)
{
    const std::optional<Json> args = rightsArguments(arguments);
    ModuleData module = Firm::findModule(routeName, args);
    if (!module.id)
        return std::nullopt;
    if (!Firm::modulePower(routeName, args))
        return std::nullopt;
    return module;
}

QString moduleTitle(const ModuleData &module)
{
    return module.name.value_or(QString());
}

// The module's shown name (now first), looked up again each time: a language switch translates
// the names anew. A module no longer listed keeps the name it had.
TabTitle moduleTitleOf(const QString &routeName, const QVariant &arguments, const QString &first)
{
    return [routeName, arguments, first] {
        const QString now = moduleTitle(Firm::findModule(routeName, rightsArguments(arguments)));
        return now.isEmpty() ? first : now;
    };
}

// A new tab goes last and is the one shown.
void addSelected(FormTabController &tabs, QWidget *form, TabTitle title, std::function<QWidget *()> remake)
{
    tabs.add(form, std::move(title), true, std::move(remake));
    tabs.select(tabs.count() - 1);
}
} // namespace

Routes::Routes() : m_navigator(new RouteNavigator())
{
}

Routes::~Routes()
{
    // A navigator placed in a window is deleted by that parent; one without a parent has to be
    // deleted here.
    if (m_navigator && !m_navigator->parent())
        delete m_navigator.data();
}

Routes &Routes::inst()
{
    if (ENV::desktopMode)
        return FormRoutes::inst();
    return PageRoutes::inst();
}

QWidget *Routes::buildNamed(const QString &name, const QVariant &arguments) const
{
    // Paths are stored with a leading slash, so the name BillInfoPage looks up /BillInfoPage. An
    // unknown path, an empty builder and a builder that makes nothing end alike, in the toast and
    // a null return.
    const auto it = routesList.constFind(QLatin1Char('/') + name);
    QWidget *screen = it == routesList.constEnd() || !*it ? nullptr : (*it)(navigatorKey(), arguments);
    if (!screen)
        uiToast(tt(QStringLiteral("模块没有找到或不支持在此处使用")));
    return screen;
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
    tabSlot().reset();
}

QString Routes::typeName(const QWidget *screen)
{
    // className() may carry namespaces: a::b::Page gives Page. The name serves both the rights
    // check and the path, and for a class without Q_OBJECT Qt reports the nearest base that has
    // it.
    QString type = QString::fromLatin1(screen->metaObject()->className());
    const qsizetype colon = type.lastIndexOf(QLatin1String("::"));
    if (colon >= 0)
        type = type.mid(colon + 2);
    return type;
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

QCoro::Task<QVariant> Routes::to(QWidget *screen, ToOptions options)
{
    ERP_ASSERT(screen, co_return QVariant());
    co_return co_await open(screen, typeName(screen), std::move(options));
}

QCoro::Task<QVariant> Routes::push(QWidget *screen, QString path)
{
    ERP_ASSERT(screen && m_navigator, co_return QVariant());
    co_return co_await awaitClose(m_navigator->push(screen, path));
}

bool Routes::back(const QVariant &result)
{
    ERP_ASSERT(m_navigator, return false);
    return m_navigator->pop(result);
}

QCoro::Task<QVariant> Routes::removeUntil(QWidget *screen)
{
    ERP_ASSERT(screen && m_navigator, co_return QVariant());
    co_return co_await awaitClose(m_navigator->resetTo(screen, QLatin1Char('/') + typeName(screen)));
}

// --- phone ---

QCoro::Task<QVariant> PageRoutes::open(QWidget *screen, QString name, ToOptions options)
{
    ERP_ASSERT(screen, co_return QVariant());
    if (!Firm::modulePower(name, rightsArguments(options.arguments))) {
        delete screen;
        co_return QVariant();
    }
    // A see-through screen draws its own card over the page it opens on, which stays shown and
    // live under the barrier: it floats in a layer of its own instead of taking the page's place.
    if (options.seeThrough) {
        RouteNavigator *navigator = navigatorKey();
        ERP_ASSERT(navigator && navigator->depth() > 0, delete screen; co_return QVariant());
        RouteRecord *record = openFloatingWindow(navigator, screen, QLatin1Char('/') + name, options);
        if (!record)
            co_return QVariant();
        co_return co_await awaitClose(record);
    }
    co_return co_await push(screen, QLatin1Char('/') + name);
}

// Rights are checked before building, so a refused screen is not constructed. name and arguments
// are references the coroutine does not keep alive: they are read before the first suspension, as
// the caller's values may be gone after it.
QCoro::Task<QVariant> PageRoutes::toNamed(const QString &name, const QVariant &arguments)
{
    ERP_ASSERT(navigatorKey(), co_return QVariant());
    if (!Firm::modulePower(name, rightsArguments(arguments)))
        co_return QVariant();
    QWidget *screen = buildNamed(name, arguments);
    if (!screen)
        co_return QVariant();
    co_return co_await push(screen, QLatin1Char('/') + name);
}

QCoro::Task<QVariant> PageRoutes::replace(QWidget *screen, const QVariant &result)
{
    ERP_ASSERT(screen && navigatorKey(), co_return QVariant());
    const QString name = typeName(screen);
    if (!Firm::modulePower(name)) {
        delete screen;
        co_return QVariant();
    }
    co_return co_await awaitClose(navigatorKey()->replaceTop(screen, QLatin1Char('/') + name, result));
}

// --- desktop ---

FormTabController &FormRoutes::formTabController()
{
    if (!tabSlot())
        tabSlot() = std::make_unique<FormTabController>();
    return *tabSlot();
}

void FormRoutes::setFormTabController(std::unique_ptr<FormTabController> controller)
{
    tabSlot() = std::move(controller);
}

QCoro::Task<QVariant> FormRoutes::open(QWidget *screen, QString name, ToOptions options)
{
    ERP_ASSERT(screen, co_return QVariant());
    if (!Firm::modulePower(name, rightsArguments(options.arguments))) {
        delete screen;
        co_return QVariant();
    }
    // A window floats over the first screen (the main window); before that there is nothing to
    // float over.
    RouteNavigator *navigator = navigatorKey();
    if (!navigator || navigator->depth() == 0) {
        delete screen;
        co_return QVariant();
    }
    RouteRecord *record = openFloatingWindow(navigator, screen, QLatin1Char('/') + name, options);
    if (!record)
        co_return QVariant();
    co_return co_await awaitClose(record);
}

// Opens a tab, so it completes at once with an invalid value instead of waiting for the form to
// close. A tab with the same title is removed and the new form goes in at the end, so new
// arguments take effect; toTab() instead keeps the open one.
QCoro::Task<QVariant> FormRoutes::toNamed(const QString &name, const QVariant &arguments)
{
    QWidget *form = buildNamed(name, arguments);
    if (!form)
        co_return QVariant();
    const std::optional<ModuleData> module = allowedModule(name, arguments);
    if (!module) {
        delete form;
        co_return QVariant();
    }
    FormTabController &tabs = formTabController();
    const QString title = moduleTitle(*module);
    if (const int open = tabs.indexOfTitle(title); open >= 0)
        tabs.removeAt(open);
    addSelected(tabs, form, moduleTitleOf(name, arguments, title), named(name, arguments).maker());
    co_return QVariant();
}

void FormRoutes::newTab(TabContent content, const QString &routeName, const QVariant &arguments,
                        std::optional<TabTitle> title)
{
    // No tab of the same title is looked for here, unlike in toTab(), so several bills of one type
    // can be open side by side.
    QWidget *form = content.form();
    // A maker may make none (a route that builds nothing); a form handed over must be there.
    ERP_ASSERT(form || content.maker(), return );
    if (!form)
        return;
    const std::optional<ModuleData> module = allowedModule(routeName, arguments);
    if (!module) {
        delete form;
        return;
    }
    FormTabController &tabs = formTabController();
    addSelected(tabs, form, title ? std::move(*title) : moduleTitleOf(routeName, arguments, moduleTitle(*module)),
                content.maker());
}

TabTitle FormRoutes::billTypeTitle(qint64 type)
{
    return [type] {
        const auto config = Firm::billConfigList.constFind(type);
        return config == Firm::billConfigList.constEnd() ? QString() : config->typeName.value_or(QString());
    };
}

TabContent FormRoutes::named(const QString &name, const QVariant &arguments)
{
    return [name, arguments] { return FormRoutes::inst().buildNamed(name, arguments); };
}

void FormRoutes::toTab(TabContent content, const QString &routeName)
{
    QWidget *form = content.form();
    ERP_ASSERT(form || content.maker(), return );
    if (!form)
        return;
    const std::optional<ModuleData> module = allowedModule(routeName, QVariant());
    if (!module) {
        delete form;
        return;
    }
    FormTabController &tabs = formTabController();
    const QString title = moduleTitle(*module);
    if (const int open = tabs.indexOfTitle(title); open >= 0) {
        delete form;
        tabs.select(open);
        return;
    }
    addSelected(tabs, form, moduleTitleOf(routeName, QVariant(), title), content.maker());
}

void FormRoutes::closeTab()
{
    FormTabController &tabs = formTabController();
    const std::optional<int> selected = tabs.selectedIndex();
    if (!selected)
        return;
    const int i = *selected;
    tabs.removeAt(i);
    // removeAt() falls back to tab 0, so the left neighbour is selected here: with three tabs and
    // index 2 selected, it sets 0 and this selects 1. For index 0 nothing more is done, and the
    // tab that followed is selected.
    if (i - 1 >= 0)
        tabs.select(i - 1);
}

void FormRoutes::closeTabOf(const QWidget *form)
{
    FormTabController &tabs = formTabController();
    const int index = tabs.indexOfContent(form);
    if (index < 0)
        return;
    if (tabs.selectedIndex() == index) {
        closeTab();
        return;
    }
    // removeAt() keeps the selected number, not the selected tab, so the tab is remembered by its
    // key. With A, B and C open and C selected at 2, removing A leaves two tabs and resets the
    // selection to 0, which is B; the key finds C again at 1.
    const QWidget *selected = tabs.selectedContent();
    const std::optional<quint64> selectedKey =
        selected ? std::optional<quint64>(tabs.tabs()[tabs.indexOfContent(selected)].key) : std::nullopt;
    tabs.removeAt(index);
    if (selectedKey) {
        if (const int now = tabs.indexOfKey(*selectedKey); now >= 0)
            tabs.select(now);
    }
}

QCoro::Task<QVariant> FormRoutes::replace(QWidget *screen, const QVariant &)
{
    delete screen;
    uiToast(tt(QStringLiteral("桌面版不支持该调用！")));
    co_return QVariant();
}

void FormRoutes::setBillFormFactory(const QString &routeName, BillFormFactory factory)
{
    billFormFactories().insert(routeName, std::move(factory));
}

// Chooses the form by bill type and opens it in a new tab. Type 14 belongs to the MoneyBillForm
// family and receives tpId; type 16 belongs to ExpenseBillForm, which is not given it. A type in
// no family, or a route without a registered factory, yields no form, and the notice is taken
// down.
void FormRoutes::goBillForm(qint64 type, GoBillFormArgs args)
{
    if (type == 0)
        return;
    ToastHandle loading = showLoadingBill();
    struct Family
    {
        QList<qint64> types;
        const char *route;
        bool takesPartner;
    };
    static const QList<Family> families = {
        {{4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6}, "GoodsBillForm", true},
        {{14, 13}, "MoneyBillForm", true},
        {{16, 15}, "ExpenseBillForm", false},
        {{17, 18}, "AccountBillForm", false},
    };
    const Family *family = nullptr;
    for (const Family &f : families)
        if (f.types.contains(type)) {
            family = &f;
            break;
        }
    const QString route = family ? QString::fromLatin1(family->route) : QString();
    const BillFormFactory factory = family ? billFormFactories().value(route) : BillFormFactory();
    QWidget *form = nullptr;
    if (factory) {
        BillFormArgs formArgs;
        formArgs.typeId = type;
        formArgs.billId = args.billId;
        formArgs.nextBillList = args.nextBillList;
        formArgs.onSavedBill = args.onSavedBill;
        if (family->takesPartner)
            formArgs.tpId = args.tpId;
        form = factory(formArgs);
    }
    if (!form) {
        // Nothing opens: the loading notice goes, a refusal's toast would stay.
        loading.dismiss();
        return;
    }
    FormTabController &tabs = formTabController();
    const int before = tabs.count();
    // The form goes in without a maker, so followLanguage() makes its title anew but leaves the
    // form in place.
    newTab(form, route, QVariantMap{{QStringLiteral("typeId"), type}}, billTypeTitle(type));
    // newTab() does not report a refusal, but it adds one tab or none, so an unchanged count means
    // that no tab was opened.
    if (tabs.count() == before)
        loading.dismiss();
}

void openBillFromPage(qint64 typeId, qint64 billId, const BillList &following)
{
    showLoadingBill();
    if (ENV::desktopMode) {
        GoBillFormArgs args;
        args.billId = billId;
        args.nextBillList = following;
        // The window goes first: the bill opens in a tab beneath it.
        Routes::inst().back();
        FormRoutes::inst().goBillForm(typeId, std::move(args));
        return;
    }
    QVariantList next;
    for (const BillListItem &b : following)
        next << QVariantMap{{QStringLiteral("billId"), b.id}, {QStringLiteral("typeId"), b.typeId}};
    const QVariantMap arguments{
        {QStringLiteral("typeId"), typeId}, {QStringLiteral("billId"), billId}, {QStringLiteral("nextBillList"), next}};
    // A QCoro::Task starts running when it is called, so the page opens although the task is
    // dropped.
    Routes::inst().toNamed(QStringLiteral("BillInfoPage"), arguments); // not awaited
}
