#pragma once

#include "network/http_fixture.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/dialog/named_dialogs.h"
#include "widgets/toast/toast.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>

// The dialogs opened by name through the real seam over a shown desktop window; the models'
// requests go to the stand-in.
class NamedDialogFixture : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        m_root = std::make_unique<QWidget>();
        m_root->resize(900, 700);
        m_root->show();
        m_root->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        installDialogSeam(m_root.get());
        installNamedDialogs();
        DialogEnv::setDesktopMode(true);
    }

    void TearDown() override
    {
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        HttpFixture::TearDown();
    }

    // The shown widget of that name.
    template <class T = QWidget> T *find(const QString &name) const
    {
        for (T *w : m_root->findChildren<T *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    std::unique_ptr<QWidget> m_root;
};
