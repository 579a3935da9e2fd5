#pragma once

#include "app/program_fixture.h"
#include "demo/demo_service.h"

#include <QTemporaryDir>

class LeftMenuWidget;

// The desktop program from its start against the demo service on a fresh database in a
// temporary folder: real screens, real dialogs, the real client, signatures checked. Every
// request the service has no path for is kept in `unanswered`.
class DemoFixture : public ProgramFixture
{
protected:
    // The demo firm's accounts, as the service seeds them.
    static constexpr const char *kAdmin = "13800000001";
    static constexpr const char *kClerk = "13800000002";
    static constexpr const char *kPassword = "demo1234";

    void SetUp() override;
    void TearDown() override;

    // Types the account and the password into the login form and presses its main button.
    void logIn(const QString &account, const QString &password);
    // Closes the program and forgets the login, so that the next start is a first login again.
    void closeProgram();

    // A press and release at the centre of w delivered through its window, as the mouse does, so
    // that whatever lies on top there takes it.
    static void clickThroughWindow(QWidget *w);

    // Keeps a picture of w as a test artefact: in $ERP_SHOT_DIR when set, else in the build
    // folder's "artefacts". Returns the file written (empty when none could be).
    static QString shot(QWidget *w, const QString &name);

    // The left menu of the main window.
    LeftMenuWidget *leftMenu() const;
    // Opens a group of the left menu with its button and answers its pop-out.
    QWidget *openMenuGroup(int group);
    // Presses an entry of a pop-out of the left menu ("module_<id>" for a module).
    void pressMenuEntry(int group, const QString &entry);

    // Requests the service had no path for, as "METHOD path".
    QStringList unansweredPaths() const { return unanswered; }

    DemoDb &db() { return *m_db; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DemoDb> m_db;
    std::unique_ptr<DemoService> m_service;
};
