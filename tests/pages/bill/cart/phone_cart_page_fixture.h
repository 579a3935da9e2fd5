#pragma once

#include "model/bill/bill_fixture.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/app_route_observer.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

// A phone cart page of one bill in the phone layout: the navigator of a 420 × 800 window holds a
// home screen and opens the page over it through its route, keeping the route's task, so that
// the value it closes with can be read. Requests go to the stand-in.
class PhoneCartPageFixture : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        ENV::desktopMode = false;
        Routes::resetForTest();
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(420, 800);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        AppRouteObserver::routeObserver().observe(Routes::inst().navigatorKey());
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        uiSeam().openRoute = [](const QString &name, const QVariant &arguments) {
            return Routes::inst().toNamed(name, arguments);
        };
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
        QApplication::processEvents();
        closed.reset();
        window->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        Routes::setRoutes({});
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        ENV::desktopMode = true;
        window.reset();
        BillFixture::TearDown();
    }

    static Json ok(Json data) { return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}}; }

    // Opens the page P over the home screen and waits until it is on top and shown.
    template <class P> P *openPage(typename P::Args args)
    {
        closed.emplace(Routes::inst().to<P>(args));
        P *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<P *>(Routes::inst().navigatorKey()->top())) && page->isVisible());
        return page;
    }
    bool pageClosed() const { return closed && closed->isReady(); }
    // What the page closed with (call once it closed).
    QVariant closedWith()
    {
        if (!pageClosed())
            return QVariant();
        const QVariant v = QCoro::waitFor(std::move(*closed));
        closed.reset();
        return v;
    }

    // A press and release at the centre of the widget through its window, as a finger does.
    static void tap(QWidget *target)
    {
        ASSERT_NE(target, nullptr);
        const QPointer<QWidget> w(target);
        EXPECT_EVENTUALLY(w.isNull() || w->isVisible());
        ASSERT_FALSE(w.isNull());
        QWidget *top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
        QApplication::processEvents();
    }

    // Types text into the open input dialog and confirms it with Enter.
    static void answerInput(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY(bool((field = findShown<TextEditor>())));
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
        // The dialog has gone, so that the next tap reaches the page.
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty() && !findShown<TextEditor>());
    }

    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }

    static void grab(QWidget *w, const QString &name) { w->grab().save(artefactPath(name)); }

    BM bm;
    std::unique_ptr<QWidget> window;
    std::optional<QCoro::Task<QVariant>> closed;
};
