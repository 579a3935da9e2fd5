#include "app/demo_fixture.h"

#include "forms/home/left_menu_widget.h"
#include "network/deploy_config.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/session.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/media/media_picker.h"
#include "widgets/text/super_rich_text.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QWindow>

void DemoFixture::SetUp()
{
    // The base comes first because the server used below belongs to it.
    ProgramFixture::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    // The database is a file in the fixture's own temporary directory, so no test sees the records
    // of another.
    auto opened = DemoDb::open(m_dir.filePath(QStringLiteral("demo.sqlite")));
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    m_db = std::move(opened).value();
    // The service checks what the client signs with the deployment in use.
    const DeployConfig &d = DeployConfig::current();
    m_service = std::make_unique<DemoService>(*m_db, d.signKey, d.aesKey.toUtf8(), d.aesIv.toUtf8());
    m_service->install(server);
    // The service checks the API's signatures itself and lets the object store's transfers,
    // which carry the store's own signature, through.
    server.setGate({});
    // Unanswered requests are noted as method and path, such as "GET /some/path", and the 404
    // still goes back to the program. Tests look at the list at their end to find calls the
    // service does not know.
    server.setFallback([this](const StandinServer::Request &r) {
        StandinServer::Reply reply = m_service->answer(r);
        if (reply.status == 404)
            unanswered << r.method + u' ' + r.path;
        return reply;
    });
}

void DemoFixture::TearDown()
{
    ProgramFixture::TearDown();
    // The server is stopped with the fixture; the service and its database go after it.
    server.setFallback({});
    m_service.reset();
    m_db.reset();
}

// Ends the program but leaves the service and its database as they are, so a program started
// afterwards in the same test finds what the first one saved.
void DemoFixture::closeProgram()
{
    closeWindows();
    resetFirm();
    setSession(Session{});
    forgetLogin();
    server.clearRequests();
}

// The widget's window must have been shown, since it has no handle before that, and the widget's
// middle must be in view. Anything lying over that point gets the click instead.
void DemoFixture::clickThroughWindow(QWidget *w)
{
    ASSERT_TRUE(w);
    QWidget *window = w->window();
    ASSERT_TRUE(window->windowHandle());
    const QPoint at = w->mapTo(window, w->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// Returns the file's path, or an empty string when there is no widget or the picture could not be
// saved; neither case fails the test.
QString DemoFixture::shot(QWidget *w, const QString &name)
{
    if (!w)
        return {};
    // Layouts asked for by the last change are done first.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    const QString file = artefactPath(name + QStringLiteral(".png"));
    return w->grab().save(file) ? file : QString();
}

// Does not wait for the outcome, so it serves for refused logins as well. Nothing is clicked when
// the fields could not be filled in.
void DemoFixture::logIn(const QString &account, const QString &password)
{
    if (typeLogin(account, password))
        click(part("loginMain"));
}

// A failed ASSERT leaves only this function. A caller that must not go on without a main window
// wraps the call in ASSERT_NO_FATAL_FAILURE.
void DemoFixture::startAsAdmin()
{
    ASSERT_TRUE(startProgram());
    logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());
}

QByteArray DemoFixture::storedObject(const QString &name)
{
    return db().scalar(QStringLiteral("SELECT bytes FROM mall_object WHERE name = ?"), {name}).toByteArray();
}

// Returns a null image, with the seam untouched, when the file cannot be written. Otherwise the
// seam keeps answering until it is replaced.
QImage DemoFixture::offerPicture(const QString &file, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    if (!picture.save(file, "PNG"))
        return {};
    // The lambda holds its own copy of the path, as it is called after this function has returned.
    // It gives the same single file whatever arguments it gets.
    fileDialogSeam().openFiles = [file](QString, QString, bool) -> QCoro::Task<QStringList> {
        co_return QStringList{file};
    };
    return picture;
}

void DemoFixture::activate(QWidget *w)
{
    w->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
}

// Returns the index of the first row with this id, or -1. Rows without an id cell are passed over.
int DemoFixture::rowWithId(const std::vector<DataRowPtr> &rows, qint64 id)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (const DataCell *c = rows[i]->cell(QStringLiteral("id")); c && c->value().toLongLong() == id)
            return int(i);
    return -1;
}

std::optional<QPoint> DemoFixture::gridCellPoint(FormGrid *grid, int row, const QString &field)
{
    std::optional<QPoint> found;
    // The point may be missing while the grid is still being laid out, so it is asked for until it
    // is there.
    EXPECT_EVENTUALLY((found = formGridCellPoint(grid, row, field)).has_value()) << field.toStdString();
    return found;
}

void DemoFixture::clickGridCell(FormGrid *grid, int row, const QString &field, Qt::MouseButton button, bool twice)
{
    const std::optional<QPoint> at = gridCellPoint(grid, row, field);
    // The failure has already been recorded by gridCellPoint, so there is nothing more to report.
    if (!at)
        return;
    if (twice)
        QTest::mouseDClick(grid->window()->windowHandle(), button, {}, *at);
    else
        QTest::mouseClick(grid->window()->windowHandle(), button, {}, *at);
    QApplication::processEvents();
}

// Sends each character as text with an unknown key, the way for characters that no key stands for.
// When replacing, the first character typed overwrites the selection, so an empty text leaves the
// old one standing.
void DemoFixture::typeAsInputMethod(QWidget *field, const QString &text, bool replacing)
{
    clickThroughWindow(field);
    if (replacing)
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

void DemoFixture::answerInput(const QString &text)
{
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY((field = shownNamed<TextEditor>("inputField")) != nullptr);
    ASSERT_NE(field, nullptr);
    retype(field, text, Ascii::AsText);
    QWidget *ok = shownNamed<QWidget>("inputOk");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    // Waits for the dialog to go, so that the next step cannot find this input field again.
    EXPECT_EVENTUALLY(shownNamed<TextEditor>("inputField") == nullptr);
}

void DemoFixture::retype(TextEditor *editor, const QString &text, Ascii ascii)
{
    ASSERT_NE(editor, nullptr);
    clickThroughWindow(editor->field());
    QTest::keyClick(editor->field(), Qt::Key_A, Qt::ControlModifier);
    // The old text is deleted outright, so retyping with an empty text clears the field.
    QTest::keyClick(editor->field(), Qt::Key_Backspace);
    for (const QChar ch : text) {
        // With AsKeys the digit "1" (0x31) is sent as a real key, while "盘" (0x76D8) lies above
        // the limit and goes as text with an unknown key. With AsText the second way is taken for
        // ASCII as well.
        if (ascii == Ascii::AsKeys && ch.unicode() < 0x80)
            QTest::keyClick(editor->field(), char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, editor->field(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Joins the texts of the topmost dialog with "|", plain labels first and rich texts after them, so
// the order may differ from that on the screen. Gives an empty string when no dialog is open.
QString DemoFixture::topDialogText()
{
    if (DialogRoute::openRoutes().isEmpty())
        return QString();
    QStringList texts;
    for (const QLabel *label : DialogRoute::openRoutes().last()->findChildren<QLabel *>())
        texts << label->text();
    for (const SuperRichText *rich : DialogRoute::openRoutes().last()->findChildren<SuperRichText *>())
        texts << rich->text();
    return texts.join(u'|');
}

void DemoFixture::pressConfirm()
{
    ConfirmDialog *dialog = nullptr;
    // The test for an empty list has to stand first, as last() needs an element. Only the topmost
    // dialog is searched.
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (dialog = DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>()) != nullptr);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QApplication::processEvents();
}

LeftMenuWidget *DemoFixture::leftMenu() const
{
    return part<LeftMenuWidget>("leftMenu");
}

QWidget *DemoFixture::openMenuGroup(int group)
{
    LeftMenuWidget *menu = leftMenu();
    EXPECT_TRUE(menu);
    if (!menu)
        return nullptr;
    // The group buttons share one object name and are told apart by their "group" property. When
    // none matches, nothing is clicked and the wait below reports it.
    for (auto *button : menu->findChildren<ExIconButton *>(QStringLiteral("menuGroup")))
        if (button->isVisible() && button->property("group").toInt() == group) {
            click(button);
            break;
        }
    EXPECT_EVENTUALLY(menu->shownPanel() != nullptr);
    return menu->shownPanel();
}

// The entry is found by its object name inside the group's pop-out, so the group has to be opened
// first.
void DemoFixture::pressMenuEntry(int group, const QString &entry)
{
    QWidget *panel = openMenuGroup(group);
    ASSERT_TRUE(panel);
    auto *button = panel->findChild<ExIconButton *>(entry);
    ASSERT_TRUE(button) << entry.toStdString() << " is not in the pop-out";
    click(button);
}
