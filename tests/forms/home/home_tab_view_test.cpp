/*
 * Drives HomeTabView with real mouse and key events and checks that it agrees with the shared
 * FormTabController. Tabs are added to the controller, not to the view; the view's bar, close
 * buttons and content area must then follow it. Clicks travel the other way, from the view to the
 * controller's selection and tab list. Pending events are processed after tabs are added, before a
 * test reads or clicks the bar.
 */
#include "forms/home/home_tab_view.h"

#include "forms/home/home_test_support.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/routes.h"
#include "widgets/ui_root_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace hometest;

namespace {

class HomeTabViewTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        // Home is added before the view exists, so the view has to take up tabs that are already
        // in the controller. The false makes it the tab that cannot be closed.
        tabs().add(new QLabel(QStringLiteral("home")), QStringLiteral("首页  "), false);
        auto *layout = new QVBoxLayout(root());
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new HomeTabView(root());
        layout->addWidget(m_view);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The view goes while the controller whose tabs it shows is still in place; only then is
        // that controller replaced.
        delete m_view;
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        // Deletions posted with deleteLater() are carried out now, so that no form of this test
        // lives on into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UiRootFixture::TearDown();
    }

    static FormTabController &tabs() { return FormRoutes::formTabController(); }

    // A form with a field, as a tab titled title.
    static QLineEdit *addForm(const QString &title)
    {
        auto *form = new QLineEdit;
        form->setObjectName(title);
        // The third argument, false for home, is left at its default here, which makes the tab
        // closable and lets removeClosable() take it away.
        tabs().add(form, title);
        return form;
    }

    QStringList titles() const
    {
        QStringList list;
        for (const FormTab &tab : tabs().tabs())
            list << tab.title;
        return list;
    }

    QPoint tabCentre(int index) const { return m_view->tabBar()->tabRect(index).center(); }
    void clickTab(int index) const { QTest::mouseClick(m_view->tabBar(), Qt::LeftButton, {}, tabCentre(index)); }
    // The press closes the tab; the release that follows leaves no button held for later tests.
    void rightPressTab(int index) const
    {
        // The point is taken once, before the press: the press can remove the tab, and
        // tabRect(index) would then describe its successor or nothing.
        const QPoint at = tabCentre(index);
        QTest::mousePress(m_view->tabBar(), Qt::RightButton, {}, at);
        QTest::mouseRelease(m_view->tabBar(), Qt::RightButton, {}, at);
    }

    HomeTabView *m_view = nullptr;
};

TEST_F(HomeTabViewTest, TitlesAreElidedAndOnlyClosableTabsHaveACloseButton)
{
    const QString longTitle = QStringLiteral("一个名字很长很长很长很长很长很长很长很长很长的模块");
    addForm(QStringLiteral("模块甲"));
    addForm(longTitle);
    QApplication::processEvents();

    HomeTabBar *bar = m_view->tabBar();
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("首页  "));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("模块甲"));
    const QString shown = bar->tabText(2);
    // U+2026 is the ellipsis character. The shortened title is measured in the bar's own font, and
    // the tooltip still carries the full one.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(shown), HomeTabView::kMaxTitleWidth);
    EXPECT_EQ(bar->tabToolTip(2), longTitle);

    EXPECT_EQ(m_view->closeButtonAt(0), nullptr);
    for (int i : {1, 2}) {
        ASSERT_NE(m_view->closeButtonAt(i), nullptr);
        EXPECT_EQ(m_view->closeButtonAt(i)->toolTip(), QStringLiteral("鼠标右键关闭"));
    }
    hometest::shot(root(), QStringLiteral("home_tab_view"));
}

TEST_F(HomeTabViewTest, ClosingATabSelectsItsLeftNeighbour)
{
    struct Case
    {
        const char *name;
        int selectedBefore;
        int closed;
        bool rightPress;
        QStringList after;
        int selectedAfter;
    };
    // Each case starts with home at 0, A at 1 and B at 2. Closing a tab selects the place before
    // it, even if another tab was selected: closing A (1) while B (2) is selected gives 0, and
    // closing B (2) gives 1. A press on home changes neither the list nor the selection.
    const QList<Case> cases{
        {"A by its button while B is selected", 2, 1, false, {"首页  ", "B"}, 0},
        {"B by a right press", 2, 2, true, {"首页  ", "A"}, 1},
        {"A by a right press while home is selected", 0, 1, true, {"首页  ", "B"}, 0},
        {"a right press on home closes nothing", 2, 0, true, {"首页  ", "A", "B"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left open, so that A and B stand at 1 and 2 again.
        tabs().removeClosable();
        QPointer<QLineEdit> a = addForm(QStringLiteral("A"));
        QPointer<QLineEdit> b = addForm(QStringLiteral("B"));
        QApplication::processEvents();
        clickTab(c.selectedBefore);
        ASSERT_EQ(tabs().selectedIndex(), std::optional<int>(c.selectedBefore));

        if (c.rightPress)
            rightPressTab(c.closed);
        else
            click(m_view->closeButtonAt(c.closed));
        // A QPointer turns null only when its form is really destroyed, so posted deletions must
        // run before the checks on a and b.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(titles(), c.after);
        EXPECT_EQ(tabs().selectedIndex(), std::optional<int>(c.selectedAfter));
        EXPECT_EQ(m_view->tabBar()->count(), c.after.size());
        EXPECT_EQ(m_view->tabBar()->currentIndex(), c.selectedAfter);
        EXPECT_EQ(m_view->contentArea()->currentWidget(), tabs().selectedContent());
        // The closed tab's form is gone with it; the other one lives on.
        EXPECT_EQ(a.isNull(), !c.after.contains("A"));
        EXPECT_EQ(b.isNull(), !c.after.contains("B"));
    }
}

TEST_F(HomeTabViewTest, CloseAllAsksAndKeepsTheHomeTab)
{
    ExIconButton *closeAll = m_view->closeAllButton();
    EXPECT_FALSE(closeAll->isVisibleTo(m_view)) << "only the home tab is open";
    addForm(QStringLiteral("A"));
    addForm(QStringLiteral("B"));
    QApplication::processEvents();
    clickTab(2);
    ASSERT_TRUE(closeAll->isVisibleTo(m_view));

    click(closeAll);
    // This returns once the dialog routes are gone; otherwise the second click on the button below
    // could land on the barrier.
    answerQuestion(QStringLiteral("确认关闭所有打开的页面？"), false);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(titles(), (QStringList{"首页  ", "A", "B"}));
    EXPECT_EQ(tabs().selectedIndex(), std::optional<int>(2));

    click(closeAll);
    answerQuestion(QStringLiteral("确认关闭所有打开的页面？"), true);
    EXPECT_EVENTUALLY_EQ(titles(), QStringList{"首页  "});
    EXPECT_EQ(tabs().selectedIndex(), std::optional<int>(0));
    EXPECT_EQ(m_view->tabBar()->count(), 1);
    EXPECT_FALSE(closeAll->isVisibleTo(m_view));
}

TEST_F(HomeTabViewTest, AFormKeepsItsInputWhileItsTabIsOpen)
{
    QLineEdit *a = addForm(QStringLiteral("A"));
    addForm(QStringLiteral("B"));
    QApplication::processEvents();
    clickTab(1);
    EXPECT_TRUE(a->isVisible());
    QTest::keyClicks(a, QStringLiteral("typed"));
    clickTab(2);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(m_view->contentArea()->currentWidget(), tabs().tabs()[2].content.data());
    clickTab(1);
    // The same widget must come back, not a new form with the same title; that is why the typed
    // text is still there.
    EXPECT_EQ(m_view->contentArea()->currentWidget(), a);
    EXPECT_EQ(a->text(), QStringLiteral("typed"));
}

} // namespace
