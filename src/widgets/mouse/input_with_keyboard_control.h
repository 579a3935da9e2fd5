#pragma once

#include <QLineEdit>
#include <QList>
#include <QString>

// The key groups that MousePanScroll scrolls by.
enum class KeyType
{
    Arrow, // arrow up and down
    Home,  // Home and End
    Page   // Page Up and Page Down
};
// "KeyType." and the value's name.
QString keyTypeName(KeyType type);

// A hidden one-line number input that takes the keyboard without ever asking for an on-screen
// keyboard: a keyboard-wedge scanner types into it, so its keystrokes land nowhere visible. It is
// a 0 × 0 box with black 18 px text, owns its text, and takes the focus when first shown.
class InputWithKeyboardControl : public QLineEdit
{
    Q_OBJECT
public:
    explicit InputWithKeyboardControl(QWidget *parent = nullptr);

    // With the focus: tells the input method of this field (numbers, its font and alignment,
    // its text), without showing a keyboard. Without it: only asks for the focus.
    void requestKeyboard();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void showEvent(QShowEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool m_shownOnce = false;
};
