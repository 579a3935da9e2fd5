/*
 * A line edit of no size that gathers typed digits and controls when the input method hears about
 * it. The first show takes the focus; requestKeyboard then either regains a lost focus or
 * refreshes the input method, whose queries are answered by inputMethodQuery.
 */
#include "widgets/mouse/input_with_keyboard_control.h"

#include "widgets/theme/theme.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>

QString keyTypeName(KeyType type)
{
    switch (type) {
    case KeyType::Arrow:
        return QStringLiteral("KeyType.Arrow");
    case KeyType::Home:
        return QStringLiteral("KeyType.Home");
    case KeyType::Page:
        return QStringLiteral("KeyType.Page");
    }
    // Reached only by a value outside the enum; the result is then a null string.
    return {};
}

InputWithKeyboardControl::InputWithKeyboardControl(QWidget *parent) : QLineEdit(parent)
{
    setFixedSize(0, 0);
    setFrame(false);
    setFont(sysFont(18));
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferNumbers);
    setAlignment(Qt::AlignLeft);
    setLayoutDirection(Qt::LeftToRight);
    setFocusPolicy(Qt::StrongFocus);
}

void InputWithKeyboardControl::requestKeyboard()
{
    // One call does one of the two: after asking for the focus it returns without updating the
    // input method.
    if (!hasFocus()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    // Hands the input method the field's settings and text; show() is never called.
    if (QInputMethod *im = QGuiApplication::inputMethod())
        im->update(Qt::ImQueryAll);
}

QVariant InputWithKeyboardControl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Only the enter key's type is answered here; text, hints and cursor come from the line edit.
    if (query == Qt::ImEnterKeyType)
        return Qt::EnterKeyDone;
    return QLineEdit::inputMethodQuery(query);
}

void InputWithKeyboardControl::showEvent(QShowEvent *e)
{
    QLineEdit::showEvent(e);
    // Later shows leave the focus where it is.
    if (!m_shownOnce) {
        m_shownOnce = true;
        setFocus(Qt::OtherFocusReason);
    }
}

void InputWithKeyboardControl::mouseReleaseEvent(QMouseEvent *e)
{
    // A line edit asks for the on-screen keyboard on a release; this one never does.
    e->accept();
}
