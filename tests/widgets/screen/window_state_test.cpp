#include "widgets/screen/window_state.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
// A body with a button reaching up under the title strip, placed by hand as the previews place
// their round buttons.
class ButtonForm : public WindowState
{
public:
    QPushButton *button = nullptr;
    int clicks = 0;

protected:
    QWidget *body() override
    {
        auto *body = new QWidget;
        button = new QPushButton(QStringLiteral("×"), body);
        button->setGeometry(500, 10, 50, 50);
        QObject::connect(button, &QPushButton::clicked, body, [this] { ++clicks; });
        return body;
    }
    QWidget *title() override { return new QLabel(QStringLiteral("标题")); }
};
// A title row with free space between a name and a button, as the main window's.
class SpreadForm : public WindowState
{
protected:
    QWidget *body() override { return new QLabel(QStringLiteral("内容")); }
    QWidget *title() override
    {
        auto *row = new QWidget;
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(QStringLiteral("标题")));
        l->addStretch(1);
        auto *end = new QPushButton(QStringLiteral("设置"));
        end->setObjectName(QStringLiteral("titleEnd"));
        l->addWidget(end);
        return row;
    }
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

// A control of the body under the title strip takes presses over its whole face; the strip beside
// it still drags the window, and the title's own part takes its presses.
TEST_F(WindowStateTest, ControlsUnderTheTitleStripTakeTheirPresses)
{
    auto *form = new ButtonForm;
    lay->addWidget(form);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_NE(form->button, nullptr);
    QWindow *native = window->windowHandle();
    for (const int y : {12, 30, 44, 58}) {
        SCOPED_TRACE(y);
        const int before = form->clicks;
        QTest::mouseClick(native, Qt::LeftButton, {}, form->mapTo(window.get(), QPoint(525, y)));
        EXPECT_EQ(form->clicks, before + 1);
    }
    const QPoint start = window->pos();
    const QPoint strip = form->mapTo(window.get(), QPoint(300, 20));
    QTest::mousePress(native, Qt::LeftButton, {}, strip);
    QTest::mouseMove(native, strip + QPoint(40, 30));
    QTest::mouseRelease(native, Qt::LeftButton, {}, strip + QPoint(40, 30));
    EXPECT_NE(window->pos(), start);
    // A press on the button that moves on does not drag the window.
    window->move(start);
    const QPoint onButton = form->mapTo(window.get(), QPoint(525, 20));
    QTest::mousePress(native, Qt::LeftButton, {}, onButton);
    QTest::mouseMove(native, onButton + QPoint(30, 30));
    QTest::mouseRelease(native, Qt::LeftButton, {}, onButton + QPoint(30, 30));
    EXPECT_EQ(window->pos(), start);
}

// A title that keeps its own width leaves the strip beside it free; a title row with free space
// spans the strip, its last part at the strip's end, and the free space still drags the window.
TEST_F(WindowStateTest, ATitleWithFreeSpaceSpansTheStrip)
{
    auto *plain = new TestForm;
    auto *spread = new SpreadForm;
    lay->addWidget(plain);
    lay->addWidget(spread);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QWidget *label = plain->titleArea()->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->width(), label->sizeHint().width());

    auto *end = spread->titleArea()->findChild<QPushButton *>(QStringLiteral("titleEnd"));
    ASSERT_NE(end, nullptr);
    const QRect onStrip(end->mapTo(spread->titleArea(), QPoint(0, 0)), end->size());
    const QRect strip = spread->titleArea()->layout()->contentsRect();
    EXPECT_EQ(onStrip.right(), strip.right());
    const QPoint start = window->pos();
    const QPoint free = spread->mapTo(window.get(), QPoint(spread->width() / 2, 20));
    QWindow *native = window->windowHandle();
    QTest::mousePress(native, Qt::LeftButton, {}, free);
    QTest::mouseMove(native, free + QPoint(40, 30));
    QTest::mouseRelease(native, Qt::LeftButton, {}, free + QPoint(40, 30));
    EXPECT_NE(window->pos(), start);
}
