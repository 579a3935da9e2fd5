#include "widgets/mouse/desktop_keyboard_press.h"
#include "widgets/mouse/input_with_keyboard_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A window that records the key presses that reach it.
class KeyWindow : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { keys.append(e->key()); }
};
} // namespace

// The panel takes the focus when shown; the keys the focused editor leaves (and the releases)
// reach the handler, which decides whether they go on to the window.
TEST(DeskTopKeyboardPressTest, HandlerDecidesWhereKeysGo)
{
    KeyWindow window;
    auto *content = new QWidget;
    auto *edit = new QLineEdit;
    (new QVBoxLayout(content))->addWidget(edit);
    QList<QString> seen;
    QWidget *scopeSeen = nullptr;
    auto *panel = new DeskTopKeyboardPress(
        content,
        [&](QWidget *scope, QKeyEvent *e) {
            scopeSeen = scope;
            seen.append((e->type() == QEvent::KeyPress ? QStringLiteral("+") : QStringLiteral("-")) +
                        QKeySequence(e->key()).toString());
            return e->key() == Qt::Key_F2 ? KeyEventResult::Handled : KeyEventResult::Ignored;
        },
        &window);
    (new QVBoxLayout(&window))->addWidget(panel);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(panel->hasFocus());
    QTest::keyClick(panel, Qt::Key_F2);
    EXPECT_EQ(seen, (QList<QString>{"+F2", "-F2"}));
    EXPECT_EQ(scopeSeen, panel);
    EXPECT_TRUE(window.keys.isEmpty()); // handled

    seen.clear();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A); // the editor takes it
    QTest::keyPress(edit, Qt::Key_F2);
    QTest::keyPress(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    EXPECT_EQ(seen, (QList<QString>{"+F2", "+Esc"}));
    EXPECT_EQ(window.keys, (QList<int>{Qt::Key_Escape}));
}

// The hidden number field: no size, black 18 px text, the focus on first show; asked for the
// keyboard without the focus it takes the focus.
TEST(InputWithKeyboardControlTest, HiddenFieldTakesTheFocus)
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *input = new InputWithKeyboardControl(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(input->size(), QSize(0, 0));
    EXPECT_TRUE(input->hasFocus());
    EXPECT_TRUE(input->inputMethodHints() & Qt::ImhDigitsOnly);
    EXPECT_EQ(input->inputMethodQuery(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeyDone));
    EXPECT_EQ(input->palette().color(QPalette::Text), QColor(Qt::black));
    other->setFocus();
    input->requestKeyboard();
    EXPECT_TRUE(input->hasFocus());
    QTest::keyClicks(input, QStringLiteral("6901"));
    EXPECT_EQ(input->text(), QStringLiteral("6901"));
    input->requestKeyboard(); // with the focus: nothing changes
    EXPECT_TRUE(input->hasFocus());
}

TEST(KeyTypeTest, Names)
{
    EXPECT_EQ(keyTypeName(KeyType::Arrow), QStringLiteral("KeyType.Arrow"));
    EXPECT_EQ(keyTypeName(KeyType::Home), QStringLiteral("KeyType.Home"));
    EXPECT_EQ(keyTypeName(KeyType::Page), QStringLiteral("KeyType.Page"));
}
