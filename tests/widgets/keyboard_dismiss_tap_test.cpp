/*
 * Checks when a click outside a line edit takes the focus from it. Each table row answers the
 * static hook KeyboardDismissTap::isTablet, wraps an edit, a label and a button in the widget
 * under test, focuses the edit and clicks one of the other two. Of the three rows, the tablet
 * click on the label is the one that must clear the focus.
 */
#include "widgets/keyboard_dismiss_tap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
struct TapCase
{
    const char *name;
    bool tablet;
    bool onButton; // the tap lands on a button, which takes it
    bool focusKept;
};
void PrintTo(const TapCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class KeyboardDismissTapTest : public ::testing::TestWithParam<TapCase>
{
protected:
    // The hook is static and refers to the case's parameter, so it is emptied before the next test
    // can call it.
    void TearDown() override { KeyboardDismissTap::isTablet = {}; }
};

TEST_P(KeyboardDismissTapTest, TapOutsideAnInput)
{
    const TapCase &c = GetParam();
    KeyboardDismissTap::isTablet = [&c] { return c.tablet; };
    QWidget window;
    auto *content = new QWidget;
    auto *lay = new QVBoxLayout(content);
    auto *edit = new QLineEdit;
    auto *plain = new QLabel(QStringLiteral("空白处"));
    plain->setMinimumHeight(60);
    auto *button = new QPushButton(QStringLiteral("按钮"));
    button->setFocusPolicy(Qt::NoFocus); // it takes the press, not the focus
    lay->addWidget(edit);
    lay->addWidget(plain);
    lay->addWidget(button);
    auto *tap = new KeyboardDismissTap(content, &window);
    (new QVBoxLayout(&window))->addWidget(tap);
    window.resize(300, 240);
    window.show();
    window.activateWindow();
    // A widget reports focus only while its window is active, so the checks below depend on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());

    QWidget *target = c.onButton ? static_cast<QWidget *>(button) : plain;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    EXPECT_EQ(edit->hasFocus(), c.focusKept);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyboardDismissTapTest,
                         ::testing::Values(TapCase{"tablet_plain_area_unfocuses", true, false, false},
                                           TapCase{"tablet_button_takes_the_tap", true, true, true},
                                           TapCase{"desktop_does_nothing", false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });
