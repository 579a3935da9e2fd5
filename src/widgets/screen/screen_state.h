#pragma once

#include "util/state_notify.h"
#include "widgets/screen/page_parts.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// The life cycle every screen shares. A screen starts when it is first shown: its first load
// (initData) starts, not awaited, the frame is built from the screen's hooks, and onShow runs on
// the turn of the event loop after that first frame. rebuild() builds the frame again. From the
// first show until it leaves the navigator or goes, the screen counts as mounted, so the event
// bus calls it.
//
// Screens do not derive from this class: they derive from the base that draws their kind of
// frame (ListPageState, GroupListPageState, InfoPageState, WindowState).
class ScreenState : public QWidget, public MountedState
{
    Q_OBJECT
public:
    explicit ScreenState(QWidget *parent = nullptr);
    ~ScreenState() override;

    bool isMounted() const override;
    // Redraws the whole frame, app bar included (after the screen changed its settings); nothing
    // before the first show.
    void rebuild();
    // What the app bar's back arrow does; by default leaves the screen.
    virtual void requestBack();
    // Whether the screen answers Esc itself (then its floating window leaves Esc to it).
    virtual bool handlesEscape() const { return false; }

    // The app bar of the frame, when it has one.
    statepage::AppBar *appBar() const { return m_appBar; }
    // None: the theme's page background.
    std::optional<QColor> backgroundColor;

protected:
    // The first load.
    virtual QCoro::Task<void> initData() { co_return; }
    virtual void onShow() {}
    // The title, in the app bar or in the window's title area.
    virtual QWidget *title() = 0;
    // The actions at the end of the app bar.
    virtual QList<QWidget *> buildHeaderActions() { return {}; }

    // Builds the frame of the base. On a rebuild (again) the old app bar and root layout are gone
    // already; the base takes down the rest of its old frame.
    virtual void buildFrame(bool again) = 0;
    // A new app bar holding title and the header actions, with the back arrow while a screen lies
    // beneath on the navigator; its back arrow calls requestBack. The base places it.
    // In a floating window the bar ends with the window's close control.
    statepage::AppBar *makeAppBar(QWidget *title, bool centerTitle, int titleSpacing);
    // The close control of a floating window ("windowCloseButton"): asks the screen to close,
    // as Esc does.
    QWidget *windowCloseButton();
    // A new root column of the frame, without margins or spacing.
    class QVBoxLayout *makeRootColumn();
    // The frame is built (from the first show on).
    bool frameBuilt() const { return m_built; }

    // A language switch: the frame is built again (rebuild), since its texts are looked up as it
    // is built; the screen keeps what it loaded, what was typed into it and its filters, and
    // each of its scrolled areas goes back to where it was once the new frame is laid out.
    virtual void followLanguage();

    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void mount();
    void buildScreen();

    bool m_mounted = false;
    bool m_built = false;
    bool m_disposed = false;
    statepage::AppBar *m_appBar = nullptr;
};
