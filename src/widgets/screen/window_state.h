#pragma once

#include "widgets/screen/screen_state.h"

#include <QPointer>

class QMouseEvent;

// The base of the desktop forms that fill the program's native window. The window's close
// button does not close the window: the close request goes to every form that listens (each
// decides what it means; a form that does not answer leaves it without effect). A 45-high title
// strip over the top of the body drags the window; the body's controls under it take their
// presses over their whole area.
class WindowState : public ScreenState
{
    Q_OBJECT
public:
    explicit WindowState(QWidget *parent = nullptr);
    ~WindowState() override;

    QWidget *titleArea() const { return m_titleArea; }

    // The user asked to close the native window.
    virtual void onWindowClose() {}
    // The window gained the focus, or left the maximised state: redraws the form.
    virtual void onWindowFocus() { update(); }
    virtual void onWindowUnmaximize() { update(); }

protected:
    // The whole form content, laid under the title area.
    virtual QWidget *body() = 0;
    // The content of the title area.
    QWidget *title() override = 0;

    void buildFrame(bool again) final;
    void resizeEvent(QResizeEvent *e) override;

private:
    void layoutLayers();
    // Whether a left press on target starts dragging the window: in the title strip, not on a
    // control.
    bool startsDrag(QObject *target, const QMouseEvent &press) const;

    QPointer<QWidget> m_window;
    QWidget *m_body = nullptr;
    QWidget *m_titleArea = nullptr;
};
