/*
 * Tests an info page's keys, save button and back handling by counting how often its save, cancel
 * and load hooks run. Most tests put the page inside an outer widget that records the key presses
 * passed on to it, which tells a key the page keeps from one it lets through. The route test
 * pushes the page onto the real navigator instead, and reads the navigator's depth to see whether
 * a back request was refused. The last test grabs the page as an image and checks its background
 * colour.
 */
#include "widgets/screen/info_page_state.h"

#include "util/env.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
class TestInfoPage : public InfoPageState
{
public:
    int saves = 0;
    int cancels = 0;
    int loads = 0;
    QLineEdit *edit = nullptr;
    bool refuseBack = true;

protected:
    QWidget *title() override { return new QLabel(QStringLiteral("客户详情")); }
    QCoro::Task<void> loadData() override
    {
        ++loads;
        // With nothing to await, the load is finished as soon as it is called, so the tests need
        // no wait for it.
        co_return;
    }
    QWidget *buildBody() override
    {
        auto *body = new QWidget;
        auto *col = new QVBoxLayout(body);
        col->addWidget(new QLabel(QStringLiteral("名称")));
        edit = new QLineEdit;
        col->addWidget(edit);
        col->addStretch();
        return body;
    }
    void onSaveInfo() override { ++saves; }
    void onCancelInfo() override
    {
        ++cancels;
        // While refuseBack is set, the request is counted and ends here. The base class is not
        // reached, and so the page stays.
        if (!refuseBack)
            InfoPageState::onCancelInfo();
    }
};

// The page's outer handler: sees the key events the page passes on.
class Outer : public QWidget
{
public:
    QList<int> keys;

protected:
    // Only presses are recorded, repeats included; releases are not.
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};
} // namespace

class InfoPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ENV::desktopMode = true;
        outer = std::make_unique<Outer>();
        auto *lay = new QVBoxLayout(outer.get());
        // The layout gives the page to the outer widget, which deletes it; this pointer does not
        // own it.
        page = new TestInfoPage;
        lay->addWidget(page);
        outer->resize(400, 500);
        outer->show();
        // A failed assertion in SetUp() skips the test body, so no test sends keys to a window
        // that never came up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(outer.get()));
    }
    // The mode is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override { ENV::desktopMode = true; }
    std::unique_ptr<Outer> outer;
    TestInfoPage *page = nullptr;
};

TEST_F(InfoPageTest, StartLoadsOnce)
{
    // SetUp() has already shown the page, which made the one load. Hiding and showing it again
    // must not add another.
    EXPECT_EQ(page->loads, 1);
    page->hide();
    page->show();
    EXPECT_EQ(page->loads, 1);
}

// Alt+S saves on every key-down and repeat, from the page or an editor in it, and goes no further.
TEST_F(InfoPageTest, AltSSavesOnEveryPressAndRepeat)
{
    QTest::keyClick(page->edit, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(page->saves, 1);
    EXPECT_EQ(page->edit->text(), QString());
    QTest::keyPress(page, Qt::Key_Alt);
    QTest::keyPress(page, Qt::Key_S, Qt::AltModifier);
    // The last argument marks the press as an auto-repeat. One click, one press and two repeats
    // make 4 saves, and the releases add none.
    QTest::simulateEvent(page, true, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"), true);
    QTest::simulateEvent(page, true, Qt::Key_S, Qt::AltModifier, QStringLiteral("s"), true);
    EXPECT_EQ(page->saves, 4);
    QTest::keyRelease(page, Qt::Key_S, Qt::AltModifier);
    QTest::keyRelease(page, Qt::Key_Alt);
    EXPECT_EQ(page->saves, 4);
    EXPECT_FALSE(outer->keys.contains(Qt::Key_S));
    // S alone types into the editor and saves nothing.
    QTest::keyClick(page->edit, Qt::Key_S);
    EXPECT_EQ(page->saves, 4);
    EXPECT_EQ(page->edit->text(), QStringLiteral("s"));
    EXPECT_EQ(page->cancels, 0);
}

// Esc cancels on every key-down and repeat, and still reaches the outer handler.
TEST_F(InfoPageTest, EscCancelsAndPassesOn)
{
    QTest::keyClick(page->edit, Qt::Key_Escape);
    EXPECT_EQ(page->cancels, 1);
    QTest::keyPress(page, Qt::Key_Escape);
    // A click, a press and a repeat make three cancels and three keys at the outer handler.
    QTest::simulateEvent(page, true, Qt::Key_Escape, {}, QString(), true);
    QTest::keyRelease(page, Qt::Key_Escape);
    EXPECT_EQ(page->cancels, 3);
    EXPECT_EQ(outer->keys, (QList<int>{Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape}));
    EXPECT_EQ(page->saves, 0);
}

TEST_F(InfoPageTest, SaveButtonSavesAndStaysOutOfTabOrder)
{
    const auto buttons = page->appBar()->findChildren<QAbstractButton *>();
    ASSERT_EQ(buttons.size(), 1);
    QAbstractButton *save = buttons.first();
    EXPECT_EQ(save->text(), QStringLiteral("保存"));
    EXPECT_EQ(save->toolTip(), QStringLiteral("热键【Alt+S】快速保存"));
    EXPECT_EQ(save->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(page->saves, 1);
}

// Back requests are handed to onCancelInfo, which decides; the right click on the title leaves
// at once.
TEST(InfoPageRoutes, BackGoesThroughCancelTitleRightClickLeaves)
{
    ENV::desktopMode = true;
    // Routes is one instance for the whole process, so it is reset before and after, to keep pages
    // of one test out of another.
    Routes::resetForTest();
    RouteNavigator *nav = Routes::inst().navigatorKey();
    nav->resize(400, 500);
    nav->show();
    // The home page alone is depth 1 and the tested page on top makes 2, so a refused back leaves
    // 2.
    Routes::inst().removeUntil(new QLabel("home"));
    auto *page = new TestInfoPage;
    Routes::inst().to(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->appBar() != nullptr; }, 1000));
    QPointer<TestInfoPage> alive(page);

    QTest::keyClick(page, Qt::Key_Back);
    EXPECT_EQ(page->cancels, 1);
    EXPECT_EQ(nav->depth(), 2); // refused by the page
    QMouseEvent backButton(QEvent::MouseButtonPress, QPointF(5, 100), page->mapToGlobal(QPointF(5, 100)),
                           Qt::BackButton, Qt::BackButton, {});
    // Delivered before the call returns, so the count can be read right after, and the event may
    // live on the stack.
    QApplication::sendEvent(page, &backButton);
    EXPECT_EQ(page->cancels, 2);
    EXPECT_EQ(nav->depth(), 2);

    QWidget *titleBox = page->appBar()->titleWidget();
    ASSERT_NE(titleBox, nullptr);
    QTest::mouseClick(titleBox, Qt::RightButton);
    // The count stays at 2 while the depth drops: the right click did not ask onCancelInfo().
    EXPECT_EQ(page->cancels, 2);
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_FALSE(page->isMounted());
    Routes::resetForTest();
}

TEST_F(InfoPageTest, DetailGrab)
{
    page->edit->setText(QStringLiteral("星河贸易"));
    QTest::qWait(20);
    const QImage shot = page->grab().toImage();
    // The picture is written only when the variable names a directory; the colour check below runs
    // either way.
    if (const QString dir = qEnvironmentVariable("ERP_SHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(dir).filePath("detail_page.png"));
    // The page's background below the body, in the theme's page colour.
    EXPECT_EQ(shot.pixelColor(200, shot.height() - 5).rgb(), QColor::fromRgba(0xFFF3F3F3).rgb());
}
