#pragma once

#include "app/program_fixture.h"
#include "demo/demo_service.h"
#include "support/eventually.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/route/routes.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class FormGrid;
class LeftMenuWidget;
class TextEditor;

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

    // A route's arguments, written as key and value pairs.
    static QVariant argumentMap(std::initializer_list<std::pair<const char *, QVariant>> items)
    {
        QVariantMap out;
        for (const auto &[key, value] : items)
            out.insert(QString::fromLatin1(key), value);
        return out;
    }

    // Types the account and the password into the login form and presses its main button.
    void logIn(const QString &account, const QString &password);
    // Starts the program and logs the demo firm's admin in, up to the shown main window.
    void startAsAdmin();
    // Closes the program and forgets the login, so that the next start is a first login again.
    void closeProgram();

    // The first shown widget of the name under w (a redrawn part replaces its widgets, so look
    // each time).
    template <class T = QWidget> static T *shown(QWidget *w, const QString &name)
    {
        if (!w)
            return nullptr;
        for (T *c : w->findChildren<T *>(name))
            if (c->isVisible())
                return c;
        return nullptr;
    }
    template <class T = QWidget> static T *shown(QWidget *w, const char *name)
    {
        return shown<T>(w, QString::fromLatin1(name));
    }
    // shown(), waiting until there is one.
    template <class T = QWidget> static T *waitShown(QWidget *w, const QString &name)
    {
        T *found = nullptr;
        EXPECT_EVENTUALLY((found = shown<T>(w, name)) != nullptr);
        return found;
    }
    // The last shown widget of the name in any window (pages and dialogs may float apart).
    template <class T = QWidget> static T *shownNamed(const char *name)
    {
        T *last = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            for (T *c : top->findChildren<T *>(QString::fromLatin1(name)))
                if (c->isVisible())
                    last = c;
        return last;
    }
    // The shown screen of the class, wherever it stands (a tab or a floating window).
    template <class T> static T *screen()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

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

    // What a screen opened through the routes answered, once it closed.
    struct RouteOutcome
    {
        bool closed = false;
        QVariant result;
    };
    std::shared_ptr<RouteOutcome> outcome = std::make_shared<RouteOutcome>();

    // Opens an editor through the routes and waits until it has loaded, with its window active
    // (a floating window that closed before leaves the offscreen window inactive; keys and
    // shortcuts need it active). What it answers lands in `outcome`.
    template <class Page> Page *openEditor(typename Page::Args args)
    {
        outcome = std::make_shared<RouteOutcome>();
        [](typename Page::Args args, std::shared_ptr<RouteOutcome> out) -> QCoro::Task<void> {
            out->result = co_await Routes::inst().to<Page>(std::move(args));
            out->closed = true;
        }(std::move(args), outcome);
        Page *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<Page *>(Routes::inst().navigatorKey()->top())) && page->loaded() &&
                          page->nameField());
        if (page)
            activate(page);
        return page;
    }
    // Makes the window of w the active one and waits for it.
    static void activate(QWidget *w);

    // Opens the list form of the route and waits until its grid has loaded: with `rows` rows when
    // given, else with some.
    template <class Form>
    Form *openList(const QString &route, const QVariant &arguments = QVariant(), std::optional<size_t> rows = {})
    {
        (void)Routes::inst().toNamed(route, arguments);
        return waitList<Form>(rows);
    }
    template <class Form> Form *waitList(std::optional<size_t> rows = {})
    {
        Form *form = nullptr;
        EXPECT_EVENTUALLY((form = root->template findChild<Form *>()) != nullptr && form->grid() &&
                          form->gridCtrl().isInit && !form->gridCtrl().isLoading() &&
                          (rows ? form->gridCtrl().rows().size() == *rows : !form->gridCtrl().rows().empty()));
        return form;
    }

    // The number the row's cell of the field holds, -1 without a row or a cell.
    static double cellNumber(const DataRowPtr &row, const char *field)
    {
        const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
        return cell ? cell->value().toDouble() : -1;
    }
    template <class Form> static double cellNumber(Form *form, size_t row, const char *field)
    {
        return cellNumber(form->gridCtrl().rows()[row], field);
    }

    // The index of the row whose "id" is id, or -1.
    static int rowWithId(const std::vector<DataRowPtr> &rows, qint64 id);
    // Where the cell of the row and field is on the grid's window, waiting for it to be shown.
    static std::optional<QPoint> gridCellPoint(FormGrid *grid, int row, const QString &field);
    // Clicks (or double-clicks) the cell through the grid's window, as the mouse does.
    static void clickGridCell(FormGrid *grid, int row, const QString &field, Qt::MouseButton button = Qt::LeftButton,
                              bool twice = false);

    // Clicks the field and hands the text over as an input method does, a press and a release of
    // each character; when replacing, what the field holds is selected first, so the text takes
    // its place.
    static void typeAsInputMethod(QWidget *field, const QString &text, bool replacing = false);
    // How retype() sends the characters of ASCII: as keys of their own, or as text like the rest.
    enum class Ascii
    {
        AsKeys,
        AsText
    };
    // Clicks the editor's field, clears it with select-all and backspace, and types the text.
    static void retype(TextEditor *editor, const QString &text, Ascii ascii);
    // retype() after scrolling the editor into the view of the page's scroll area.
    template <class Page> static void typeInto(Page *page, TextEditor *editor, const QString &text)
    {
        ASSERT_NE(editor, nullptr);
        page->scrollController->scrollArea()->ensureWidgetVisible(editor);
        QApplication::processEvents();
        retype(editor, text, Ascii::AsKeys);
    }

    // Answers the input dialog shown with text, typed as the user does, and its OK button.
    static void answerInput(const QString &text);
    // Every text of the dialog on top, joined by "|".
    static QString topDialogText();
    // Presses the confirmation's main button in the dialog on top.
    static void pressConfirm();

    // Requests the service had no path for, as "METHOD path".
    QStringList unansweredPaths() const { return unanswered; }

    DemoDb &db() { return *m_db; }
    // The bytes the demo's store keeps under the name, empty when none.
    QByteArray storedObject(const QString &name);

    // Writes a plain picture of the size and colour to file and makes the open-file dialog answer
    // with that file, as the user picks it; the picture, null when it could not be written.
    static QImage offerPicture(const QString &file, QSize size, QColor colour);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DemoDb> m_db;
    std::unique_ptr<DemoService> m_service;
};
