#pragma once

#include "widgets/screen/window_state.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

class HomeTabView;

// The desktop screen after login: a title bar that drags the window, the left menu beside the
// tabbed work area whose first tab is the home tab, and a status bar. It installs the work area's
// tab controller and answers the window's close button.
class MainForm : public WindowState
{
    Q_OBJECT
public:
    explicit MainForm(QWidget *parent = nullptr);
    ~MainForm() override;

    HomeTabView *tabView() const;

    // Asks before the program ends, storing the window's place first; ends at once once an
    // installer has been started.
    void onWindowClose() override;
    QCoro::Task<void> closeWindow();
    // Asks for the firm's new name and keeps it once the server took it.
    QCoro::Task<void> renameFirm();
    // Forgets the remembered login and goes back to the login form.
    void logout();

protected:
    QWidget *title() override;
    QWidget *body() override;
    void onShow() override;
    void followLanguage() override;

private:
    void addFormTabs();
    QWidget *statusBar();
    // Redraws title bar, body and status bar; the open tabs and their forms stay.
    void redraw();

    QPointer<HomeTabView> m_tabView;
    bool m_closing = false;
    bool m_renaming = false;
};
