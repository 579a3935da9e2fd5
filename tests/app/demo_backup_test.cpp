/*
 * Tests backup, restore and account initialisation against the demo service, partly through the
 * pages and partly by calling the models directly. Each test counts rows before it acts and
 * compares them afterwards, so the counts must be taken before the data change. Bills and stock
 * are counted in tables of their own, the other data as rows of one record table told apart by
 * kind. The tests change the firm's code or clear its data, and so depend on the order of their
 * steps.
 */
#include "app/demo_fixture.h"

#include "forms/login/login_form.h"
#include "model/common_model.h"
#include "model/firm.h"
#include "pages/config/account_init_page.h"
#include "pages/config/sys_backup_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

// The demo firm's admin backs the firm's data up, restores it and initialises the account through
// the real pages and dialogs; the demo service copies and clears its database.
class DemoBackupTest : public DemoFixture
{
protected:
    // Scrolls w into the page's view and clicks it through the window.
    static void tapInView(InfoPageState *page, QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        page->scrollController->scrollArea()->ensureWidgetVisible(w);
        // Lets the scrolling take effect first, so that the click lands where the widget now is.
        QApplication::processEvents();
        clickThroughWindow(w);
    }

    qint64 count(const QString &sql) { return db().scalar(sql).toLongLong(); }
    qint64 records(const char *kind) { return db().recordCount(QString::fromLatin1(kind)); }

    static bool loginAlone()
    {
        RouteNavigator *nav = Routes::inst().navigatorKey();
        // One route in all, and that the login: a login opened over other pages would fail the
        // count.
        return nav->count() == 1 && qobject_cast<LoginForm *>(nav->top()) != nullptr;
    }
};

TEST_F(DemoBackupTest, ABackupIsListedAtOnceAndARestorePutsTheDataBackForTheSameLogin)
{
    startAsAdmin();
    (void)Routes::inst().toNamed(QStringLiteral("SysBackupPage"));
    SysBackupPage *page = nullptr;
    // The load counter tells the first reading of the list from the one after the backup, which is
    // expected to bring it to 2.
    EXPECT_EVENTUALLY((page = screen<SysBackupPage>()) != nullptr && page->listLoads() == 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown<QLabel>(page, "backupCaption")->text(), QStringLiteral("已备份账套列表（空）"));

    const qint64 goods = records("goods");
    const qint64 bills = count(QStringLiteral("SELECT count(*) FROM bill"));
    // With nothing there to begin with, the comparison after the restore would prove nothing.
    ASSERT_GT(goods, 0);
    ASSERT_GT(bills, 0);

    clickThroughWindow(shown(page, "backupNow"));
    pressConfirm();
    EXPECT_EVENTUALLY(page->listLoads() == 2 && shown<QLabel>(page, "backupName") != nullptr);
    ASSERT_EQ(page->names().size(), 1);
    const QString name = page->names().first();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}_")).match(name).hasMatch()) << name.toStdString();
    // The name ends in an underscore and the last four characters of the firm's code, after eight
    // digits, an underscore and six more digits.
    EXPECT_TRUE(name.endsWith(u'_' + Firm::data.code.get().right(4))) << name.toStdString();
    EXPECT_EQ(shown<QLabel>(page, "backupCaption")->text(), QStringLiteral("已备份账套列表"));
    shot(page, QStringLiteral("demo_sys_backup"));

    // Meanwhile the firm's data change.
    db().exec(QStringLiteral("DELETE FROM record WHERE kind = 'goods'"));
    db().exec(QStringLiteral("DELETE FROM bill"));
    ASSERT_EQ(records("goods"), 0);

    // Taken before the restore, so that any growth afterwards shows the configuration being read
    // again.
    const int infos = int(server.requestsTo(QStringLiteral("sys/firm/info")).size());
    clickThroughWindow(shown(page, "backupRestore"));
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("请输入您注册的主手机号确认")));
    // Rebuilds the time as the dialog words it. Characters 0 to 7 of the name hold year, month and
    // day, and character 8 is the underscore, so the hour starts at 9, the minute at 11 and the
    // second at 13.
    const QString when =
        QStringLiteral("【%1-%2-%3 %4:%5:%6】")
            .arg(name.mid(0, 4), name.mid(4, 2), name.mid(6, 2), name.mid(9, 2), name.mid(11, 2), name.mid(13, 2));
    EXPECT_TRUE(topDialogText().contains(when)) << topDialogText().toStdString();
    answerInput(QString::fromLatin1(kAdmin));
    EXPECT_EVENTUALLY(records("goods") == goods);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bill")), bills);
    // The configuration is read again under the same login, and the page stays.
    EXPECT_EVENTUALLY(int(server.requestsTo(QStringLiteral("sys/firm/info")).size()) > infos &&
                      !SimpleProgressDialog::isShown());
    EXPECT_EQ(screen<SysBackupPage>(), page);
    // The restore neither uses up the backup nor adds another one.
    EXPECT_EQ(QCoro::waitFor(CommonModel::getBackupList()), QStringList{name});
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u' ').toStdString();
}

TEST_F(DemoBackupTest, TheServiceKeepsTheFiveNewestAndRestoresOnlyWhatItKeeps)
{
    startAsAdmin();
    const QString code = Firm::data.code.get();
    // Six backups within one second differ by the suffix alone.
    for (int i = 1; i <= 6; ++i) {
        // The suffix comes from the firm's code, so x0001 to x0006 give the endings _0001 to
        // _0006.
        Firm::data.code = QStringLiteral("x000%1").arg(i);
        ASSERT_TRUE(QCoro::waitFor(CommonModel::backupDb()));
    }
    // Put back before the list is read, so that the rest runs under the firm's real code.
    Firm::data.code = code;
    const QStringList names = QCoro::waitFor(CommonModel::getBackupList());
    ASSERT_EQ(names.size(), 5);
    // Newest first: index 0 ends in _0006 and index 4 in _0002, so the backup ending in _0001 is
    // the one dropped.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(names[i].endsWith(QStringLiteral("_000%1").arg(6 - i))) << names[i].toStdString();
    // Counts backups, not tables. Each name is cut at its first double underscore, so
    // backup_A__bill and backup_A__stock both become backup_A_ and count once. The escape makes
    // the underscore after "backup" literal, as LIKE would otherwise match any character there.
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT substr(name, 1, instr(name, '__'))) FROM sqlite_master "
                                   "WHERE type = 'table' AND name LIKE 'backup\\_%' ESCAPE '\\'")),
              5);
    EXPECT_FALSE(QCoro::waitFor(CommonModel::RestoreDb(QStringLiteral("20200101_000000_0001"))));
}

TEST_F(DemoBackupTest, InitialisationClearsTheChosenDataAndEndsAtTheLoginAlone)
{
    startAsAdmin();
    // Partners and units are not chosen below, so these counts must come out unchanged.
    const qint64 partners = records("tp");
    const qint64 units = records("unit");
    ASSERT_GT(count(QStringLiteral("SELECT count(*) FROM bill")), 0);
    ASSERT_GT(records("goods"), 0);
    ASSERT_GT(records("goods_class"), 0);
    ASSERT_GT(partners, 0);

    // The service checks the main account itself.
    EXPECT_FALSE(QCoro::waitFor(Firm::initFirm(QString::fromLatin1(kClerk), Firm::InitFlags{})));
    // The refused call must not have cleared anything on its way.
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM bill")), 0);

    (void)Routes::inst().toNamed(QStringLiteral("AccountInitPage"));
    AccountInitPage *page = nullptr;
    EXPECT_EVENTUALLY((page = screen<AccountInitPage>()) != nullptr &&
                      page->choiceRow(AccountInitPage::Class) != nullptr);
    ASSERT_NE(page, nullptr);
    // Classes on takes the goods along.
    tapInView(page, page->choiceRow(AccountInitPage::Class)->fswitch());
    // Goods was never tapped here; it has to follow from the classes.
    EXPECT_EVENTUALLY(page->chosen(AccountInitPage::Goods) && page->chosen(AccountInitPage::Class));
    shot(page, QStringLiteral("demo_account_init"));

    tapInView(page, shown(page, "initAccount"));
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("请输入您注册的主账号（手机号或邮箱）确认")));
    answerInput(QString::fromLatin1(kAdmin));
    // The page is not looked at again after this: success leaves the login as the only route.
    EXPECT_EVENTUALLY(loginAlone());

    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bill")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM stock")), 0);
    EXPECT_EQ(records("goods"), 0);
    EXPECT_EQ(records("goods_class"), 0);
    EXPECT_EQ(records("tp"), partners);
    EXPECT_EQ(records("unit"), units);

    // The cleared firm still logs in.
    closeProgram();
    startAsAdmin();
}

} // namespace
