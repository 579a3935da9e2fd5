#pragma once

#include "model/firm.h"
#include "model/model_fixture.h"
#include "support/eventually.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/firm_config_scope.h"
#include "util/prefs.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// What a route of the table built: its name, its arguments and the form.
struct BuiltForm
{
    QString route;
    QVariant arguments;
    QPointer<QLabel> form;
};

// The home tab's surroundings as the main window gives them: a shown window whose navigator holds
// the work area (so that floating windows open over it), the tab list with the home tab, the real
// client against the stand-in, and route-table stand-ins for the forms the home widgets open, each
// under a module of the same name the user may open. Toasts are recorded by `seam`.
class HomeWidgetFixture : public ModelFixture
{
protected:
    static constexpr const char *kRoutes[] = {"BillTotalForm",     "StockQueryForm",         "FinanceCashForm",
                                              "StockWarnListForm", "BatchExpQueryForm",      "ExpireStatementListForm",
                                              "HelpCenterPage"};

    void SetUp() override
    {
        ModelFixture::SetUp();
        ENV::desktopMode = true;
        Routes::resetForTest();
        m_config = std::make_unique<FirmConfigScope>(FirmConfigValues{.decimalQty = 0, .decimalTotal = 2});
        Firm::data.userId = 7;
        Firm::data.tradeId = 3;

        qint64 id = 900;
        addModule(++id, QStringLiteral("进货统计"), QStringLiteral("BillTotalForm"), Json{{"typeId", 1}});
        addModule(++id, QStringLiteral("销售统计"), QStringLiteral("BillTotalForm"), Json{{"typeId", 4}});
        for (const char *name : kRoutes) {
            const QString route = QString::fromLatin1(name);
            if (route != QLatin1String("BillTotalForm"))
                addModule(++id, route, route, std::nullopt);
            Routes::routesList.insert(QLatin1Char('/') + route, [this, route](QWidget *, const QVariant &arguments) {
                auto *form = new QLabel(route);
                form->setObjectName(route);
                built.append({route, arguments, form});
                return form;
            });
        }

        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 760);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        host = new QWidget;
        auto *hostLayout = new QVBoxLayout(host);
        hostLayout->setContentsMargins(20, 20, 20, 20);
        (void)Routes::inst().removeUntil(host);
        auto tabs = std::make_unique<FormTabController>();
        tabs->add(new QLabel(QStringLiteral("首页")), QStringLiteral("首页"), false);
        FormRoutes::setFormTabController(std::move(tabs));
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        DialogEnv::setRoot(m_window.get());
        DialogEnv::setDesktopMode(true);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        while (Routes::inst().navigatorKey()->depth() > 1 && Routes::inst().back())
            QApplication::processEvents();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        Routes::routesList.clear();
        DialogEnv::setRoot(nullptr);
        m_window.reset();
        DeviceUtils::resetForTest();
        Prefs::getInstance().remove(QStringLiteral("mainFormRightWidth"));
        m_config.reset();
        ModelFixture::TearDown();
    }

    static void addModule(qint64 id, const QString &name, const QString &forms, std::optional<Json> arguments)
    {
        ModuleData m;
        m.id = id;
        m.name = name;
        m.formNames = forms;
        m.power = true;
        m.formArguments = std::move(arguments);
        Firm::moduleList.insert(id, m);
    }

    // The device flag of a tablet-sized device; the fixture empties the device map afterwards.
    static void setPad(bool pad) { const_cast<Json &>(DeviceUtils::deviceMap())["pad"] = pad; }

    // Places widget in the work area, shown.
    template <class W> W *place(W *widget)
    {
        host->layout()->addWidget(widget);
        QApplication::processEvents();
        return widget;
    }

    static FormTabController &tabs() { return FormRoutes::formTabController(); }
    static QStringList tabTitles()
    {
        QStringList titles;
        for (const auto &tab : tabs().tabs())
            titles << tab.title;
        return titles;
    }
    static QString selectedTitle()
    {
        const auto index = tabs().selectedIndex();
        return index ? tabs().tabs().value(*index).title : QString();
    }

    void click(QWidget *widget) const
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
    }

    // Keeps a picture of widget when ERP_SHOT_DIR is set.
    static void shot(QWidget *widget, const QString &name) { saveShot(*widget, name); }

    QWidget *host = nullptr;
    QList<BuiltForm> built;

private:
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<FirmConfigScope> m_config;
};
