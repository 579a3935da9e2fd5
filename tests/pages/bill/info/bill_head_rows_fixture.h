#pragma once

#include "pages/base/customer/customer_info_page.h"
#include "pages/base/owner/owner_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_head_selectors.h"
#include "pages/report/statement/statement_detail_page.h"

#include "model/bill/bill_fixture.h"
#include "network/api_request.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/seam_timer.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The head rows in a host of their own, as the bill page places them: a bill model, the page's
// head and body notifiers, the phone layout's navigator in a 420 × 800 window with the host as its
// first screen, against the stand-in. The interface's timers run on the manual clock.
class BillHeadRowsFixture : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        ManualClock::install();
        ENV::desktopMode = false;
        Routes::resetForTest();
        Routes::setRoutes({routeOf<CustomerInfoPage>(), routeOf<SupplierInfoPage>(), routeOf<StatementDetailPage>(),
                           routeOf<WarehouseInfoPage>(), routeOf<OwnerPage>()});
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(420, 800);
        host = new QWidget;
        host->setObjectName(QStringLiteral("headHost"));
        column = new QVBoxLayout(host);
        column->setContentsMargins(15, 20, 15, 0);
        column->addStretch(1);
        Routes::inst().removeUntil(host);
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        server.setFallback(
            [](const StandinServer::Request &) { return StandinServer::Reply::json(ok(Json::array())); });
        bm = std::make_unique<BM>();
        head = std::make_unique<BillHeadProvider>();
        body = std::make_unique<BillBodyProvider>();
        QObject::connect(head.get(), &ChangeNotifier::changed, [this] { ++headTold; });
        QObject::connect(body.get(), &ChangeNotifier::changed, [this] { ++bodyTold; });
    }

    void TearDown() override
    {
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        window->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        Routes::setRoutes({});
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        ENV::desktopMode = true;
        window.reset();
        head.reset();
        body.reset();
        bm.reset();
        ManualClock::uninstall();
        Firm::defaultPriceLevel.reset();
        BillFixture::TearDown();
    }

    template <class Row> Row *place(Row *row)
    {
        column->insertWidget(column->count() - 1, row);
        row->show();
        QApplication::processEvents();
        return row;
    }

    // Where a point of w lies in the window. Widgets put into a shown layout show, and their layouts
    // settle, over a few turns of the event loop: the point is taken once the widget stays put.
    QPoint settledPoint(QWidget *w, std::optional<QPoint> at = std::nullopt)
    {
        QPoint p = w->mapTo(window.get(), at.value_or(w->rect().center()));
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            const QPoint now = w->mapTo(window.get(), at.value_or(w->rect().center()));
            if (now == p && i > 0)
                break;
            p = now;
        }
        return p;
    }

    // A press and a release at a point of w (its centre by default), through the window as a
    // finger taps, so that widgets set to let the mouse through are passed over.
    void tap(QWidget *w, std::optional<QPoint> at = std::nullopt)
    {
        ASSERT_NE(w, nullptr);
        const QPoint p = settledPoint(w, at);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    // A press held for ms on the manual clock, then released on the same point.
    void longPress(QWidget *w, int ms)
    {
        ASSERT_NE(w, nullptr);
        const QPoint p = settledPoint(w);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, p);
        ManualClock::advance(ms);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }

    // Every request sent before this call has reached the stand-in once it returns.
    void settle()
    {
        const qsizetype before = server.requestsTo(QStringLiteral("base/sentinel")).size();
        apiRequest<Json>(Method::GET, QStringLiteral("base/sentinel")); // not awaited
        EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/sentinel")).size() > before);
    }

    void shot(const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        window->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    static TpData partner(qint64 id, const QString &name, const QString &tel = {})
    {
        TpData tp;
        tp.id = id;
        tp.name = name;
        if (!tel.isEmpty())
            tp.tel = tel;
        return tp;
    }

    static Json row(qint64 id, const char *name, const char *tel = "")
    {
        return Json{{"id", id}, {"name", name}, {"tel", tel}};
    }

    static void showDebt(qint64 type, bool on = true)
    {
        BillConfigData cfg = billConfig(type, QStringLiteral("草稿,已审核,已发货"));
        cfg.showDebt = on;
        Firm::billConfigList.insert(type, cfg);
    }

    std::unique_ptr<QWidget> window;
    QWidget *host = nullptr;
    QVBoxLayout *column = nullptr;
    std::unique_ptr<BM> bm;
    std::unique_ptr<BillHeadProvider> head;
    std::unique_ptr<BillBodyProvider> body;
    int headTold = 0;
    int bodyTold = 0;
};
