#pragma once

#include "network/http_fixture.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QDir>
#include <QList>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Keeps a grab of the widget as name.png in ERP_SHOT_DIR, when that is set, to look at what a
// test showed.
inline void saveShot(QWidget *widget, const QString &name)
{
    const QByteArray dir = qgetenv("ERP_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    QDir().mkpath(QString::fromUtf8(dir));
    widget->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// The stand-in server and a shown root window that a panel's dialogs and toasts open over, in
// the desktop layout; whatever a test left open is closed after it.
class TreePanelFixture : public HttpFixture
{
protected:
    // From the SetUp of a fixture, after HttpFixture::SetUp.
    void showRoot(QSize size)
    {
        m_root = std::make_unique<QWidget>();
        m_root->resize(size);
        m_root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_root.get()));
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
    }

    void TearDown() override
    {
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        ToastHost::dismissAll();
        DialogEnv::setDesktopMode(true);
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        HttpFixture::TearDown();
    }

    QList<Json> bodies(const QString &method, const QString &path) const { return server.bodiesTo(method, path); }

    void shot(const QString &name) const { saveShot(m_root.get(), name); }

    std::unique_ptr<QWidget> m_root;
};
