#pragma once

#include "util/state_notify.h"
#include "widgets/screen/page_parts.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;

// The base of every screen that shows or edits one record and ends with a save or a cancel: an
// app bar with the title and by default one save button, a scrolling body, the desktop keys
// Alt+S (save) and Esc (cancel), and every back request handed to onCancelInfo instead of
// closing the screen. Starts when first shown.
class InfoPageState : public QWidget, public MountedState
{
    Q_OBJECT
public:
    explicit InfoPageState(QWidget *parent = nullptr);
    ~InfoPageState() override;

    bool isMounted() const override;
    // A back request that the screen may refuse (the app bar's back button, the system's back
    // key or mouse button): hides the on-screen keyboard and hands over to onCancelInfo.
    void requestBack();
    void rebuild();

    // The body's scroll position (jump back to the top after a failed check).
    statepage::PanScrollArea *const scrollController;
    // None: the theme's page background.
    std::optional<QColor> backgroundColor;

    statepage::AppBar *appBar() const { return m_appBar; }

protected:
    virtual QCoro::Task<void> initData();
    virtual QCoro::Task<void> loadData() { co_return; }
    virtual QWidget *title() = 0;
    // Default: the save button.
    virtual QList<QWidget *> buildHeaderActions();
    virtual QWidget *buildBody() = 0;
    virtual void onSaveInfo() {}
    // Default: leaves the screen.
    virtual void onCancelInfo();

    // The default save button: "保存" (with "【Alt+S】" below it in the desktop layout) and the
    // save glyph; out of the Tab order; a tap calls onSaveInfo.
    QAbstractButton *saveButton();

    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;

private:
    void mount();
    void buildFrame();
    // The desktop key handler; true when the event was handled.
    bool handleKey(QKeyEvent *e, bool press);

    bool m_mounted = false;
    bool m_built = false;
    bool m_disposed = false;
    QSet<int> m_keysDown;
    statepage::AppBar *m_appBar = nullptr;
    QWidget *m_body = nullptr;
};
