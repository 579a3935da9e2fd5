#pragma once

#include "model/cloud_print_model.h"
#include "model/model_fixture.h"
#include "platform/scanner.h"
#include "services/mobile_printer.h"
#include "support/eventually.h"
#include "support/scripted_bluetooth.h"
#include "support/test_paths.h"
#include "support/shown_toasts.h"
#include "sys_routes.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The camera scanner of a phone, reading the text a test gives it.
class ScriptedScanner : public BarcodeScanner
{
public:
    ScriptedScanner() { BarcodeScanner::setForTest(this); }
    ~ScriptedScanner() override { BarcodeScanner::setForTest(nullptr); }
    QCoro::Task<Outcome> scan(Options) override
    {
        ++scans;
        co_return Outcome{text, std::nullopt};
    }
    QString text;
    int scans = 0;
};

// The phone layout in a phone-sized window with the print pages' neighbours: a scripted
// Bluetooth backend and camera, the cloud print service's stand-in beside the business API's, a
// fresh printer holder and no remembered printer. Dialogs are scripted (`seam`), toasts real.
class PhonePrintFixture : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        MobilePrinter::resetForTest();
        CloudPrintModel::resetForTest();
        for (const char *key : {"receiptPrinter", "LabelPrinter", "cloudDeviceIdKey", "receiptPrintMode",
                                "receiptPrintPixelRatio", "receiptPrintThreshold"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        ASSERT_TRUE(cloud.start());
        cloud.setPathPrefix(QStringLiteral("api/"));
        DeployConfig config = DeployConfig::current();
        config.cloudPrintApiUrl = cloud.root(QStringLiteral("api/"));
        config.cloudPrintApiKey = QStringLiteral("test-api-key");
        DeployConfig::install(config);
        CloudPrintModel::init();

        ENV::desktopMode = false;
        Routes::resetForTest();
        Routes::setRoutes(appRouteTable());
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        window->resize(375, 667);
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        window.reset();
        Routes::resetForTest();
        Routes::routesList.clear();
        DialogEnv::setDesktopMode(true);
        DialogEnv::setRoot(nullptr);
        ENV::desktopMode = true;
        QApplication::processEvents();
        MobilePrinter::resetForTest();
        CloudPrintModel::resetForTest();
        for (const char *key : {"receiptPrinter", "LabelPrinter", "cloudDeviceIdKey", "receiptPrintMode",
                                "receiptPrintPixelRatio", "receiptPrintThreshold"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        ModelFixture::TearDown();
    }

    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }
    int depth() const { return Routes::inst().navigatorKey()->depth(); }

    // Opens screen over the first one and lets it show its first frame; the task ends with the
    // value the screen closes with.
    static QCoro::Task<QVariant> open(QWidget *screen)
    {
        auto closed = Routes::inst().to(screen);
        QApplication::processEvents();
        QApplication::processEvents();
        return closed;
    }

    bool toastInTheMiddle() const { return ::toastInTheMiddle(window.get()); }

    // Presses a visible widget of the window by its object name.
    template <class T = QWidget> T *find(const QString &name) const
    {
        for (T *w : window->findChildren<T *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    void press(const QString &name) const
    {
        // A redrawn part shows on the next turn of the loop.
        QApplication::processEvents();
        QWidget *w = find(name);
        ASSERT_NE(w, nullptr) << "nothing visible named " << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        // The pages act on the turn after the press.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Keeps a picture of the window among the test artefacts.
    void shot(const QString &name) const
    {
        QApplication::processEvents();
        window->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    StandinServer cloud;
    ScriptedBluetooth bt;
    ScriptedScanner scanner;
    std::unique_ptr<QWidget> window;
};
