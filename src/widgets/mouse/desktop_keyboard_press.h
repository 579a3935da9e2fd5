#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;

// What a key handler did with a key: handled (it goes no further), ignored (it goes on to the
// widgets around), or not handled but kept from every other handler.
enum class KeyEventResult
{
    Handled,
    Ignored,
    SkipRemainingHandlers
};

// A panel whose keys, presses, repeats and releases alike, go to one handler of its owner: on the
// desktop it takes the focus when first shown, and the keys that the focused widget inside leaves
// come to the handler. Elsewhere it only shows its child.
class DeskTopKeyboardPress : public QWidget
{
    Q_OBJECT
public:
    // The handler gets the panel (the focus scope) and the event.
    using Handler = std::function<KeyEventResult(QWidget *scope, QKeyEvent *event)>;

    DeskTopKeyboardPress(QWidget *child, Handler onKeyEvent, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    void setHandler(Handler onKeyEvent) { m_handler = std::move(onKeyEvent); }
    // Off: the panel leaves the focus where it is when first shown (a list that opens under a
    // field the user keeps typing in); it takes the focus only when asked.
    void setAutofocus(bool on) { m_autofocus = on; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void handle(QKeyEvent *e);

    QWidget *m_child;
    Handler m_handler;
    bool m_desktop;
    bool m_shownOnce = false;
    bool m_autofocus = true;
};
