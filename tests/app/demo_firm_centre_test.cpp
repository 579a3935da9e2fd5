/*
 * Changes the demo firm's details from the firm centre and proves by a second login that the
 * service kept them, or that a closed account is turned away. Each change is made through the
 * page's own entry and dialog, then looked up in the in-memory Firm::data, in the database or in
 * both. Leaving the account must end on a lone login form, from which the shared helper logs in
 * again. The helpers find widgets by object name and wait for them, because pages and dialogs
 * appear some time after the click.
 */
#include "app/demo_fixture.h"

#include "forms/login/login_form.h"
#include "model/firm.h"
#include "pages/config/cancel_register_page.h"
#include "pages/config/firm_info_page.h"
#include "support/eventually.h"
#include "support/shown_toasts.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin renames the firm, gives it a contact and another trade in the firm
// centre, switches account and finds them again at the next login; and closes the account, after
// which the demo firm logs in no more.
class DemoFirmCentreTest : public DemoFixture
{
protected:
    // The firm logo of the main window's title bar leads there.
    FirmInfoPage *openFirmCentre()
    {
        // A function that returns a value cannot use the ASSERT macros, which return without one.
        // It therefore records a failure with EXPECT and goes on under a condition, and callers
        // assert on the result.
        QWidget *logo = shownNamed<QWidget>("firmLogo");
        EXPECT_NE(logo, nullptr);
        if (logo)
            clickThroughWindow(logo);
        FirmInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = screen<FirmInfoPage>()) != nullptr && shown(page, "firmInfoHeading"));
        if (page)
            activate(page);
        return page;
    }

    // The column name is put into the SQL text because a placeholder can stand only for a value;
    // callers pass literals. The result is always text, so trade_id is compared with "2" and not
    // with a number.
    QString firmColumn(const char *column)
    {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM firm WHERE id = 1").arg(QString::fromLatin1(column)))
            .toString();
    }

    // Scrolls the entry of the firm centre into view and clicks it through the window.
    void clickEntry(FirmInfoPage *page, const char *name)
    {
        // Waits until the entry is shown, then scrolls to it, because a click through the window
        // lands on whatever lies at that point.
        QWidget *entry = waitShown(page, QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr);
        page->scrollView()->scrollArea()->ensureWidgetVisible(entry);
        QApplication::processEvents();
        clickThroughWindow(entry);
    }

    // The shown row of the trade sheet that names the trade.
    static QWidget *tradeRow(const QString &name)
    {
        // Searches all top-level widgets, so it does not matter which window holds the sheet. A
        // row counts when it is visible and one of its labels has exactly this text; otherwise the
        // result is null.
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QWidget *row : top->findChildren<QWidget *>(QStringLiteral("firmInfoTradeRow")))
                if (row->isVisible())
                    for (QLabel *l : row->findChildren<QLabel *>())
                        if (l->text() == name)
                            return row;
        return nullptr;
    }

    // Logs the admin in on the login form that leaving the account showed: the form offers the
    // last account, which is cleared first.
    void logInAgain()
    {
        QLineEdit *account = nullptr;
        EXPECT_EVENTUALLY((account = field("loginAccount")) != nullptr);
        ASSERT_NE(account, nullptr);
        click(account);
        // Selecting all and deleting empties the field, so the account typed next is not appended
        // to the one offered.
        QTest::keyClick(account, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(account, Qt::Key_Backspace);
        logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
    }

    // A depth of one means that no page of the account just left is still lying under the login
    // form.
    static bool loginFormAlone()
    {
        QWidget *top = Routes::inst().navigatorKey()->top();
        return top && qobject_cast<LoginForm *>(top) && Routes::inst().navigatorKey()->depth() == 1;
    }
};

TEST_F(DemoFirmCentreTest, TheFirmsNameContactAndTradeAreKeptForTheNextLogin)
{
    startAsAdmin();
    FirmInfoPage *page = openFirmCentre();
    ASSERT_NE(page, nullptr);
    shot(page, QStringLiteral("demo_firm_centre"));

    clickEntry(page, "firmInfoHeading");
    answerInput(QStringLiteral("栎川新商贸"));
    // The database is read at once after this wait, so the new name must already be stored when
    // the program takes it over.
    EXPECT_EVENTUALLY(Firm::data.firmName == QStringLiteral("栎川新商贸"));
    EXPECT_EQ(firmColumn("name"), QStringLiteral("栎川新商贸"));

    // The page is looked up again before each further change, so the test does not depend on the
    // same widget surviving the one before.
    page = screen<FirmInfoPage>();
    ASSERT_NE(page, nullptr);
    clickEntry(page, "firmInfoTel");
    answerInput(QStringLiteral("0755-8888"));
    EXPECT_EVENTUALLY(Firm::data.tel == std::optional<QString>(QStringLiteral("0755-8888")));

    page = screen<FirmInfoPage>();
    ASSERT_NE(page, nullptr);
    clickEntry(page, "firmInfoTrade");
    QWidget *food = nullptr;
    EXPECT_EVENTUALLY((food = tradeRow(QStringLiteral("食品饮料"))) != nullptr);
    ASSERT_NE(food, nullptr);
    clickThroughWindow(food);
    // The question names the old trade and then the new one, and it is read before the
    // confirmation closes the dialog.
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("【服装鞋帽】为【食品饮料】")))
        << topDialogText().toStdString();
    pressConfirm();
    EXPECT_EVENTUALLY(firmColumn("trade_id") == QStringLiteral("2"));
    EXPECT_EQ(Firm::data.tradeName, std::optional<QString>(QStringLiteral("食品饮料")));

    page = screen<FirmInfoPage>();
    ASSERT_NE(page, nullptr);
    clickEntry(page, "firmInfoSwitch");
    EXPECT_EVENTUALLY(loginFormAlone());
    // The default is true, so the check passes only if false was really stored; a missing entry
    // would fail it.
    EXPECT_FALSE(Prefs::getInstance().getBool(QStringLiteral("rememberState"), true));
    EXPECT_FALSE(Firm::data.token.has_value());

    // Empties the values in memory, so what is found after the login must have come with the login
    // and cannot be left over.
    Firm::data = FirmData{};
    logInAgain();
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());
    EXPECT_EQ(Firm::data.firmName, QStringLiteral("栎川新商贸"));
    EXPECT_EQ(Firm::data.tel, std::optional<QString>(QStringLiteral("0755-8888")));
    EXPECT_EQ(Firm::data.tradeId.get(), 2);
    EXPECT_EQ(Firm::data.tradeName, std::optional<QString>(QStringLiteral("食品饮料")));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

TEST_F(DemoFirmCentreTest, ACancelledAccountLogsInNoMore)
{
    startAsAdmin();
    FirmInfoPage *centre = openFirmCentre();
    ASSERT_NE(centre, nullptr);
    clickEntry(centre, "firmInfoCancel");
    CancelRegisterPage *page = nullptr;
    // Waits for the account to be on the page too, since the code is requested for it.
    EXPECT_EVENTUALLY((page = screen<CancelRegisterPage>()) != nullptr &&
                      page->mainCode() == QString::fromLatin1(kAdmin));
    ASSERT_NE(page, nullptr);
    activate(page);
    clickThroughWindow(page->codeButton());
    // The countdown shows that the request for a code went through; only then is the code looked
    // up in the database.
    EXPECT_EVENTUALLY(page->counting());
    // Several codes may have been sent to the account, so the one with the highest seq is taken.
    const QString code = db().scalar(QStringLiteral("SELECT code FROM sent_code WHERE account = ? AND purpose = "
                                                    "'restore' ORDER BY seq DESC LIMIT 1"),
                                     {QString::fromLatin1(kAdmin)})
                             .toString();
    // An empty result stops the test here instead of typing nothing into the field.
    ASSERT_EQ(code.size(), 4);
    retype(page->codeField(), code, Ascii::AsKeys);
    EXPECT_EVENTUALLY(page->codeAccepted());
    auto *reason = qobject_cast<QPlainTextEdit *>(page->reasonField()->field());
    ASSERT_NE(reason, nullptr);
    typeAsInputMethod(reason, QStringLiteral("不再经营"));
    shot(page, QStringLiteral("demo_cancel_register"));
    clickThroughWindow(page->cancelButton());
    pressConfirm();
    EXPECT_EVENTUALLY(loginFormAlone());
    EXPECT_TRUE(db().record(QStringLiteral("firm_cancelled"), 1).has_value());
    EXPECT_FALSE(Prefs::getInstance().getBool(QStringLiteral("rememberState"), true));

    // These are the same account and password that worked at the start, so a refusal now comes
    // from the closed account.
    logInAgain();
    // The service's refusal reaches the user, and the main window never opens.
    EXPECT_EVENTUALLY((shownToasts().join(u',') + topDialogText()).contains(QStringLiteral("商户已注销")))
        << shownToasts().join(u',').toStdString() << topDialogText().toStdString();
    // Checked after the refusal was seen, when the login has been answered; checked earlier, it
    // would pass simply because no answer had come.
    EXPECT_FALSE(mainWindowShown());
}

} // namespace
