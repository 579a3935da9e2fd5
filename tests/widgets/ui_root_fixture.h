#pragma once

#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

// A shown root window that dialogs and toasts open over, in the desktop layout unless a test
// switches. Set ERP_SHOT_DIR to keep screenshots of what the tests open.
class UiRootFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = std::make_unique<QWidget>();
        m_root->resize(1000, 700);
        m_root->setAutoFillBackground(true);
        QPalette pal = m_root->palette();
        pal.setColor(QPalette::Window, QColor(0xE8, 0xEC, 0xF2));
        m_root->setPalette(pal);
        m_root->show();
        m_root->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
    }

    void TearDown() override
    {
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        if (m_navigatorHosted) {
            m_navigatorHosted = false;
            m_root->layout()->removeWidget(Routes::inst().navigatorKey());
            Routes::resetForTest();
            QApplication::processEvents();
        }
        DialogEnv::setDesktopMode(true);
        DialogEnv::setRoot(nullptr);
        m_root.reset();
    }

    QWidget *root() const { return m_root.get(); }

    // Puts the app's navigator into the root window, filling it, with a first screen, so that
    // screens opened through Routes show there; TearDown takes it out again.
    void hostNavigator(const QString &firstScreen = QStringLiteral("home"))
    {
        Routes::resetForTest();
        auto *layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Routes::inst().navigatorKey());
        Routes::inst().removeUntil(new QLabel(firstScreen));
        QApplication::processEvents();
        m_navigatorHosted = true;
    }

    DialogRoute *topRoute() const
    {
        const auto routes = DialogRoute::openRoutes();
        return routes.isEmpty() ? nullptr : routes.last();
    }

    template <class T> T *find(const QString &name) const { return m_root->findChild<T *>(name); }

    // Sends a key to whichever widget holds the focus, as a user's keyboard would.
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget holds the focus";
        QTest::keyClick(target, k, mods);
    }

    // A press on the barrier, away from any dialog.
    void tapBarrier() const
    {
        auto *route = topRoute();
        ASSERT_NE(route, nullptr);
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3));
    }

    void shot(const QString &name) const { saveShot(*m_root, name); }

    // The task's answer; a dialog still open after a few seconds fails the test and is closed,
    // so that a fault never hangs the run.
    template <class T> static T finish(QCoro::Task<T> &task)
    {
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000)) {
            ADD_FAILURE() << "the dialog did not answer";
            for (auto *route : DialogRoute::openRoutes())
                route->close();
        }
        return QCoro::waitFor(std::move(task));
    }

private:
    std::unique_ptr<QWidget> m_root;
    bool m_navigatorHosted = false;
};
