#pragma once

// What the goods bill benchmarks share: a logged-in firm without a server, and the form in its
// tab over a window, its grid holding the rows of a bill filled in memory.
#include "forms/bill/goods_bill_form.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "network/http_utils.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/session.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"

#include <QCoreApplication>
#include <QSize>
#include <QStandardPaths>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A firm logged in with two decimals everywhere; nobody answers on the loopback, so the bill's
// own requests fail at once.
inline void logInWithoutServer()
{
    QStandardPaths::setTestModeEnabled(true);
    HttpUtils::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/"));
    ENV::desktopMode = true;
    Session loggedIn;
    FirmConfigValues v;
    v.decimalQty = v.decimalPrice = v.decimalTotal = v.decimalDiscount = 2;
    v.dateFormat = QStringLiteral("yyyy-MM-dd");
    v.timeFormat = QStringLiteral("HH:mm");
    loggedIn.config = v;
    setSession(std::move(loggedIn));
    (void)Currency::init();
    FirmData data;
    data.userName = QStringLiteral("张三");
    data.shopId = 1;
    data.placeBill = true;
    data.viewCostPrice = true;
    data.firmId = 88;
    Firm::data = data;
}

// The form of a new bill of the type in its tab, its grid showing the bill that fill made.
// With dialogs, the window is the root of toasts and dialogs, so that what the form shows of
// them is drawn too.
struct GoodsBillScene
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    GoodsBillForm *form = nullptr;
    bool dialogs = false;

    GoodsBillScene(qint64 type, QSize size, const std::function<void(BM &)> &fill, bool withDialogs)
        : dialogs(withDialogs)
    {
        window->resize(size);
        if (dialogs) {
            DialogEnv::setRoot(window.get());
            DialogEnv::setDesktopMode(true);
        }
        form = new GoodsBillForm(BillFormArgs{.typeId = type});
        form->setParent(window.get());
        form->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        FormRoutes::formTabController().add(form, QStringLiteral("bench"));
        while (!form->gridCtrl().isInit || form->gridCtrl().rows().empty())
            settle();
        fill(form->bm());
        open();
    }
    ~GoodsBillScene()
    {
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        if (dialogs)
            DialogEnv::setRoot(nullptr);
    }
    GoodsBillScene(const GoodsBillScene &) = delete;
    GoodsBillScene &operator=(const GoodsBillScene &) = delete;

    // The grid takes the bill's rows again.
    void open()
    {
        (void)QCoro::waitFor(form->gridCtrl().buildGridData(true));
        settle();
    }
};
