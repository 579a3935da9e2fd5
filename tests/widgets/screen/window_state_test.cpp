#include "widgets/screen/window_state.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {
class TestForm : public WindowState
{
public:
    bool answers = true;
    int closes = 0;
    void onWindowClose() override
    {
        if (answers)
            ++closes;
    }

protected:
    QWidget *body() override { return new QLabel(QStringLiteral("内容")); }
    QWidget *title() override { return new QLabel(QStringLiteral("标题")); }
};
} // namespace

class WindowStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        lay = new QVBoxLayout(window.get());
        lay->setContentsMargins(0, 0, 0, 0);
        window->resize(600, 400);
        window->move(100, 100);
    }
    std::unique_ptr<QWidget> window;
    QVBoxLayout *lay = nullptr;
};

// The close button delivers a close request to every listening form and closes nothing.
TEST_F(WindowStateTest, CloseRequestReachesEveryFormAndKeepsWindow)
{
    auto *main = new TestForm;
    auto *print = new TestForm;
    lay->addWidget(main);
    lay->addWidget(print);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(main->closes, 1);
    EXPECT_EQ(print->closes, 1);
    // A form gone stops listening; prevent-close stays on.
    delete print;
    EXPECT_FALSE(window->close());
    EXPECT_EQ(main->closes, 2);
    delete main;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowStateTest, FormThatDoesNotAnswerLeavesCloseWithoutEffect)
{
    auto *form = new TestForm;
    form->answers = false;
    lay->addWidget(form);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowStateTest, TitleAreaDragsTheWindowOnlyWhenMoved)
{
    auto *form = new TestForm;
    lay->addWidget(form);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWidget *title = form->titleArea();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->geometry(), QRect(0, 0, form->width(), 45));
    const QPoint start = window->pos();
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(window->pos(), start);
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mouseMove(title, QPoint(90, 50));
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(90, 50));
    EXPECT_NE(window->pos(), start);
}
