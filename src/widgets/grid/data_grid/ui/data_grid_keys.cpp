/*
 * Translates Qt key events into the key manager's own form, picks Tab presses out of a widget's
 * events, and retires widgets that may still be handling one.
 */
#include "widgets/grid/data_grid/ui/data_grid_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

DataKeyManagerEvent dataKeyEventOf(const QKeyEvent *event, DataFocusNode *node)
{
    DataKeyManagerEvent e;
    e.focusNode = node;
    // Release is tested first, so a release that Qt marks as auto-repeat still counts as Release,
    // not Repeat.
    e.kind = event->type() == QEvent::KeyRelease ? DataKeyManagerEvent::Release
             : event->isAutoRepeat()             ? DataKeyManagerEvent::Repeat
                                                 : DataKeyManagerEvent::Press;
    e.key = event->key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : event->key();
    e.text = event->text();
    e.modifiers = QGuiApplication::queryKeyboardModifiers() | event->modifiers();
    if (event->key() == Qt::Key_Backtab)
        e.modifiers |= Qt::ShiftModifier;
    e.nativeVirtualKey = event->nativeVirtualKey();
    return e;
}

QKeyEvent *tabKeyPress(QEvent *event)
{
    // The type test guards the cast below, which is valid for key events only.
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    auto *ke = static_cast<QKeyEvent *>(event);
    return ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab ? ke : nullptr;
}

void retireWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}
