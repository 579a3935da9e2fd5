#pragma once

#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QSet>

#include <qcoro/qcorotask.h>

class QAbstractButton;

// The base of every screen that shows or edits one record and ends with a save or a cancel: an
// app bar with the title and by default one save button, a scrolling body, the desktop keys
// Alt+S (save) and Esc (cancel), and every back request handed to onCancelInfo instead of
// closing the screen. The first load is loadData.
class InfoPageState : public ScreenState
{
    Q_OBJECT
public:
    explicit InfoPageState(QWidget *parent = nullptr);

    // A back request that the screen may refuse (the app bar's back button, the system's back
    // key or mouse button): hides the on-screen keyboard and hands over to onCancelInfo.
    void requestBack() override;
    // Esc is the screen's cancel (onCancelInfo).
    bool handlesEscape() const override { return true; }

    // The body's scroll position (jump back to the top after a failed check).
    MousePanScrollView *const scrollController;

protected:
    QCoro::Task<void> initData() override;
    virtual QCoro::Task<void> loadData() { co_return; }
    // Default: the save button.
    QList<QWidget *> buildHeaderActions() override;
    virtual QWidget *buildBody() = 0;
    virtual void onSaveInfo() {}
    // Default: leaves the screen.
    virtual void onCancelInfo();
    // Leaves the screen once its work is done, answering result to whoever opened it: the top
    // screen goes back; a work-area tab of the desktop, which back never closes, closes as soon
    // as the caller has unwound.
    void closeWithResult(const QVariant &result);

    // The default save button: "保存" (with "【Alt+S】" below it in the desktop layout) and the
    // save glyph; out of the Tab order; a tap calls onSaveInfo.
    QAbstractButton *saveButton();

    void buildFrame(bool again) final;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;
    // Tab goes through the fields in reading order; inside a dialog the dialog takes it.
    bool focusNextPrevChild(bool next) override;

private:
    // The desktop key handler; true when the event was handled.
    bool handleKey(QKeyEvent *e, bool press);

    QSet<int> m_keysDown;
    QWidget *m_body = nullptr;
};
