#include "pages/config/sys_backup_page.h"

#include "pages/config/backup_page_fixture.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// The envelope of a successful reply. Calls without a payload use it with nullptr, which gives a
// null data.
Json answer(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

class SysBackupPageTest : public DataPageFixture
{
protected:
    // Opens the page and waits until its list has been answered.
    SysBackupPage *open()
    {
        // Both conditions of the wait below are needed: before the answer no rows and no names
        // would match as 0 and 0, and right after it the rows are not drawn yet.
        SysBackupPage *page = openPage<SysBackupPage>();
        // The rows show on the turn after the list is answered.
        EXPECT_EVENTUALLY(page->listLoads() == 1 && rowNames().size() == page->names().size());
        return page;
    }
    // A caption that is not visible gives an empty text, so the comparison fails instead of
    // crashing.
    QString captionText() const
    {
        auto *caption = visible<QLabel>(QStringLiteral("backupCaption"));
        return caption ? caption->text() : QString();
    }
    // Reads the labels on the screen, so tests can hold them against names(), the page's own list.
    QStringList rowNames() const
    {
        QStringList out;
        for (QLabel *l : shown<QLabel>(QStringLiteral("backupName")))
            out << l->text();
        return out;
    }
    // Presses "还原" on the row of the name.
    void pressRestore(const QString &name)
    {
        const QList<QWidget *> rows = shown<QWidget>(QStringLiteral("backupRow"));
        // The parts of every row carry the same object names, so the row is found by the text of
        // its label and the button is then searched inside that row.
        for (QWidget *row : rows) {
            auto *label = row->findChild<QLabel *>(QStringLiteral("backupName"));
            if (label && label->text() == name) {
                click(row->findChild<QWidget *>(QStringLiteral("backupRestore")));
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
};

struct ListCase
{
    const char *name;
    Json reply;
    QStringList rows;
};

TEST_F(SysBackupPageTest, ListShowsTheServersNamesOrNoneWithTheEmptyCaption)
{
    // An empty array, a reply without data and a refusal all end in no rows and the caption for an
    // empty list; the refusal also shows the server's message.
    const ListCase cases[] = {
        {"two",
         answer(Json::array({"20240316_101500_2024", "20240315_093005_2024"})),
         {QStringLiteral("20240316_101500_2024"), QStringLiteral("20240315_093005_2024")}},
        {"empty", answer(Json::array()), {}},
        {"no data", Json{{"retCode", 0}, {"msg", "ok"}}, {}},
        {"refused", Json{{"retCode", -1}, {"msg", "无权访问"}}, {}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.onJson("GET", "sys/firm/get_backup", c.reply);
        // Clears what the case before left, as the refused case compares the whole list of toasts.
        ui->toasts.clear();
        SysBackupPage *page = open();
        EXPECT_EQ(rowNames(), c.rows);
        EXPECT_EQ(page->names(), c.rows);
        EXPECT_EQ(captionText(),
                  c.rows.isEmpty() ? QStringLiteral("已备份账套列表（空）") : QStringLiteral("已备份账套列表"));
        if (c.reply["retCode"] == -1)
            EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("无权访问")});
        if (c.rows.size() == 2)
            shot(QStringLiteral("erp-sys-backup-page"));
        // Back on the host page before the next case, which opens a new page with its own first
        // load.
        Routes::inst().back();
        EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == host);
    }
}

// The suffix is the end of the firm's code: shop2024 gives 2024, while ab is shorter than four
// characters and is used whole.
struct SuffixCase
{
    const char *code;
    const char *suffix;
};

TEST_F(SysBackupPageTest, BackupSendsTheCodesLastFourAndListsTheNewOneAtOnce)
{
    for (const SuffixCase c : {SuffixCase{"shop2024", "2024"}, SuffixCase{"ab", "ab"}}) {
        SCOPED_TRACE(c.code);
        Firm::data.code = QString::fromLatin1(c.code);
        const QString made = QStringLiteral("20240316_101500_") + QString::fromLatin1(c.suffix);
        // The first load finds no backup and every later one finds the new one, so the row can
        // appear only through a reload after the backup. The handler refers to variables of this
        // turn, so the page is left before the turn ends.
        int lists = 0;
        server.on("GET", "sys/firm/get_backup", [&](const StandinServer::Request &) {
            return StandinServer::Reply::json(answer(++lists == 1 ? Json::array() : Json::array({made.toStdString()})));
        });
        server.onJson("POST", "sys/firm/backup", answer(nullptr));
        SysBackupPage *page = open();
        // The server keeps the bodies of earlier turns: 0 before the first code, 1 before the
        // second.
        const int before = int(server.bodiesTo("POST", "sys/firm/backup").size());

        // Not confirmed: nothing is sent.
        ui->answerConfirm(false);
        click(visible(QStringLiteral("backupNow")));
        EXPECT_EVENTUALLY(ui->confirms.size() == 1);
        // Gives a request sent by mistake the chance to go out before the count is compared.
        QApplication::processEvents();
        EXPECT_EQ(int(server.bodiesTo("POST", "sys/firm/backup").size()), before);

        ui->answerConfirm(true);
        click(visible(QStringLiteral("backupNow")));
        EXPECT_EVENTUALLY(rowNames() == QStringList{made});
        EXPECT_EQ(ui->confirms.last(), QStringLiteral("确认进行备份吗？"));
        const QList<Json> bodies = server.bodiesTo("POST", "sys/firm/backup");
        ASSERT_EQ(int(bodies.size()), before + 1);
        EXPECT_EQ(bodies.last(), (Json{{"suffix", c.suffix}}));
        EXPECT_TRUE(toastTexts().contains(QStringLiteral("备份成功！")));
        EXPECT_EQ(captionText(), QStringLiteral("已备份账套列表"));
        EXPECT_EQ(page->names(), QStringList{made});
        // The next turn waits for exactly one prompt, so the two of this turn must go.
        ui->confirms.clear();
        ui->toasts.clear();
        Routes::inst().back();
        EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == host);
    }
}

TEST_F(SysBackupPageTest, AFailedBackupKeepsTheList)
{
    server.onJson("GET", "sys/firm/get_backup", answer(Json::array({"20240315_093005_2024"})));
    server.onJson("POST", "sys/firm/backup", Json{{"retCode", -1}, {"msg", "备份失败"}});
    open();
    ui->answerConfirm(true);
    click(visible(QStringLiteral("backupNow")));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("备份失败")));
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("备份成功！")));
    // The one load is from opening the page; a failed backup does not ask for the list again.
    EXPECT_EQ(requests("sys/firm/get_backup"), 1);
    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("20240315_093005_2024")});
}

struct PromptCase
{
    const char *name;
    const char *when; // what fills the brackets of the prompt
};

TEST_F(SysBackupPageTest, RestorePromptsWithTheNamesDateAndTimeAndReloadsTheConfiguration)
{
    // A name that starts with eight digits, an underscore and six digits is shown as a date and
    // time, with or without a suffix: 20240315_093005 becomes 2024-03-15 09:30:05. With seven
    // digits in front, as in 2024031_093005_x, the name is shown as it is with a blank behind it.
    const PromptCase cases[] = {
        {"20240315_093005_x", "【2024-03-15 09:30:05】"},
        {"20240315_093005", "【2024-03-15 09:30:05】"},
        {"abc", "【abc 】"},
        {"2024031_093005_x", "【2024031_093005_x 】"},
    };
    Json names = Json::array();
    for (const PromptCase &c : cases)
        names.push_back(c.name);
    server.onJson("GET", "sys/firm/get_backup", answer(names));
    server.onJson("POST", "sys/firm/restore", answer(nullptr));
    // The configuration reload waits on its first request, so that the spinner can be seen.
    server.on("GET", "sys/firm/info", [](const StandinServer::Request &) {
        // The reply is a refusal, so the test also shows that the spinner goes away when the
        // reload fails.
        StandinServer::Reply r = StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "later"}});
        r.held = true;
        return r;
    });
    open();
    int restores = 0;
    for (const PromptCase &c : cases) {
        SCOPED_TRACE(c.name);
        ui->answerInput(QString::fromLatin1(kMainAccount));
        pressRestore(QString::fromUtf8(c.name));
        // A held request means that the restore was answered and the reload has begun, so
        // everything checked up to the release stands still.
        EXPECT_EVENTUALLY(server.heldCount() == 1);
        ASSERT_FALSE(ui->inputs.isEmpty());
        EXPECT_TRUE(ui->inputs.last().contains(QString::fromUtf8(c.when))) << ui->inputs.last().toStdString();
        EXPECT_TRUE(ui->inputs.last().endsWith(QStringLiteral("\n请输入您注册的主手机号确认")));
        EXPECT_EQ(ui->inputOptions.last().keyboard, UiInputOptions::Keyboard::Number);
        const QList<Json> bodies = server.bodiesTo("POST", "sys/firm/restore");
        ASSERT_EQ(int(bodies.size()), ++restores);
        // The server gets the full name from the list, not the date shown in the prompt.
        EXPECT_EQ(bodies.last(), (Json{{"file_name", c.name}}));
        EXPECT_TRUE(toastTexts().contains(QStringLiteral("帐套还原成功！")));
        EXPECT_TRUE(SimpleProgressDialog::isShown());
        server.releaseHeld();
        EXPECT_EVENTUALLY(!SimpleProgressDialog::isShown());
        // The list stays as it was.
        EXPECT_EQ(requests("sys/firm/get_backup"), 1);
        // Otherwise the success toast of this case would satisfy the check of the next.
        ui->toasts.clear();
    }
}

struct RefusedCase
{
    const char *name;
    // Cancelling and confirming an empty field are separate cases, which is why this is optional
    // and not just an empty text.
    std::optional<const char *> typed; // none: cancelled
    bool mainCodeFails;
    bool wrong; // "账号输入不正确" shown
};

TEST_F(SysBackupPageTest, RestoreSendsNothingUnlessTheMainAccountIsTypedExactly)
{
    server.onJson("GET", "sys/firm/get_backup", answer(Json::array({"20240315_093005_2024"})));
    server.onJson("POST", "sys/firm/restore", answer(nullptr));
    open();
    // The input is compared as typed, so a trailing blank is wrong. If the main account cannot be
    // read, even the right number is refused. That case must stay last, because its failing reply
    // remains registered.
    const RefusedCase cases[] = {
        {"cancelled", std::nullopt, false, false},
        {"empty", "", false, false},
        {"other", "13800000002", false, true},
        {"trailing blank", "13800000001 ", false, true},
        {"main account unreadable", "13800000001", true, true},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mainCodeFails)
            server.onJson("GET", "sys/login/main_code", Json{{"retCode", -1}, {"msg", "读取失败"}});
        ui->toasts.clear();
        const int inputs = int(ui->inputs.size());
        const int mainCodes = requests("sys/login/main_code");
        ui->answerInput(c.typed ? std::optional<QString>(QString::fromLatin1(*c.typed)) : std::nullopt);
        pressRestore(QStringLiteral("20240315_093005_2024"));
        EXPECT_EVENTUALLY(int(ui->inputs.size()) == inputs + 1);
        if (c.wrong)
            EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("账号输入不正确")));
        // Nothing marks the end of a restore that does not happen, so a few rounds of events pass
        // before the count is checked.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(requests("sys/firm/restore"), 0);
        // The main account is requested only once something has been typed; a cancelled or empty
        // prompt ends before that.
        EXPECT_EQ(requests("sys/login/main_code") > mainCodes, c.wrong);
        // Two toasts in this order: the message of the failed request, then the page's own.
        if (c.mainCodeFails)
            EXPECT_EQ(toastTexts(), (QStringList{QStringLiteral("读取失败"), QStringLiteral("账号输入不正确")}));
        else if (!c.wrong)
            EXPECT_TRUE(toastTexts().isEmpty());
    }
}

TEST_F(SysBackupPageTest, AFailedRestoreShowsTheClientsMessageOnly)
{
    server.onJson("GET", "sys/firm/get_backup", answer(Json::array({"20240315_093005_2024"})));
    server.onJson("POST", "sys/firm/restore", Json{{"retCode", -1}, {"msg", "还原失败"}});
    open();
    ui->answerInput(QString::fromLatin1(kMainAccount));
    pressRestore(QStringLiteral("20240315_093005_2024"));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("还原失败")));
    // The whole list is compared, so a success toast or a second error message would fail the
    // test.
    EXPECT_EQ(toastTexts(), (QStringList{QStringLiteral("正在还原数据，请稍后..."), QStringLiteral("还原失败")}));
    EXPECT_FALSE(SimpleProgressDialog::isShown());
    // The configuration is reloaded only after a restore that succeeded.
    EXPECT_EQ(requests("sys/firm/info"), 0);
}

} // namespace
