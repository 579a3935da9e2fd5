#include "app/demo_fixture.h"

#include "pages/bill/bill_list_page.h"
#include "pages/home/home_navigator.h"
#include "pages/report/owner/performance_page.h"
#include "support/eventually.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

namespace {

using DemoPhoneBackTest = DemoFixture;

// In the phone program Esc goes back one page, as the back key does, whether the focus is in the
// page or nowhere; at the home screen there is no page to go back to.
TEST_F(DemoPhoneBackTest, EscGoesBackOnePageAsTheBackKeyDoes)
{
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    auto *home = qobject_cast<HomeNavigator *>(top());
    ASSERT_NE(home, nullptr);
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "back key");
        (void)Routes::inst().toNamed(QStringLiteral("BillListPage"), QVariant());
        BillListPage *list = nullptr;
        EXPECT_EVENTUALLY((list = qobject_cast<BillListPage *>(top())) != nullptr && !list->busy());
        ASSERT_NE(list, nullptr);
        (void)Routes::inst().toNamed(QStringLiteral("PerformancePage"), QVariant());
        EXPECT_EVENTUALLY(qobject_cast<PerformancePage *>(top()) != nullptr);
        shot(root.get(), QStringLiteral("demo_phone_back_before"));

        // The focus nowhere: the key goes to the window.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        QTest::keyClick(root->windowHandle(), key);
        EXPECT_EVENTUALLY(top() == list);
        // The focus in the page: the page leaves the key, and it goes back all the same.
        list->setFocus();
        QTest::keyClick(root->windowHandle(), key);
        EXPECT_EVENTUALLY(top() == home);
        QApplication::processEvents();
        EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    }
    QTest::keyClick(root->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(top(), home);
}

} // namespace
