/*
 * Drives the subject editor with simulated keys and clicks against a stub server, then checks the
 * request bodies, the toasts and the line handed back to the opener. Except in the route table
 * test, the editor is opened by a coroutine that shares an Outcome with the test: it suspends
 * while the editor is up and fills the Outcome once the editor is gone. Server answers are
 * registered under a method and path before the step that needs them. The server's request log and
 * the toast list grow through a test, so checks work with counts, differences or an explicit
 * clear.
 */
#include "pages/base/subject/subject_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/bill/bill_subject.h"
#include "model/firm.h"
#include "pages/report/finance/finance_detail_page.h"
#include "model/sent_request.h"
#include "util/env.h"
#include "sys_routes.h"
#include "util/qstring_print.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/total_text.h"

#include <QLabel>

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

// The account-subject editor floating over a desktop window, against the stand-in.
class SubjectInfoPageTest : public BillScreenFixture
{
protected:
    // Shared through a shared_ptr so that a coroutine still suspended when a test moves on to a
    // new Outcome writes into its own one and never into freed memory.
    struct Outcome
    {
        // Set after the line, so once this reads true the line is final.
        bool closed = false;
        // Stays null when the editor is left without a save or never gets opened.
        std::shared_ptr<SubjectItem> line;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The module list is static and outlives a test; this copy lets TearDown undo the module
        // that the refusal test inserts.
        m_modules = Firm::moduleList;
        // Default answer with no institutions, so a settlement account can be opened without
        // further setup; tests that need openings register their own.
        server.onJson("GET", "base/subject/shop_init_acnt", ok(Json::array()));
    }

    void TearDown() override
    {
        // A test that ends with the editor still up, for instance after a failed ASSERT, has it
        // popped here so that the waiting coroutine can finish before the base fixture is torn
        // down. The pointer is null in a test that never used the coroutine.
        if (outcome && !outcome->closed)
            Routes::inst().back();
        if (outcome)
            EXPECT_EVENTUALLY(outcome->closed);
        Firm::moduleList = m_modules;
        BillScreenFixture::TearDown();
    }

    // Opens the editor through its opener; the outcome is shared with the awaiting coroutine.
    SubjectInfoPage *open(const QString &parCode)
    {
        outcome = std::make_shared<Outcome>();
        // The returned task is dropped on purpose: a QCoro task starts running at once and carries
        // on without its handle, so the test can go on working the page while the coroutine waits.
        run(parCode, outcome);
        SubjectInfoPage *page = nullptr;
        // The assignment sits inside the polled condition, so page holds the match when the wait
        // succeeds and null when it doesn't. ASSERT can't be used in a function that returns a
        // value, hence callers must check the result for null themselves.
        EXPECT_EVENTUALLY((page = qobject_cast<SubjectInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        if (page)
            EXPECT_EVENTUALLY(page->nameField() != nullptr);
        return page;
    }

    // Both parameters are taken by value because they must live in the coroutine's frame; a
    // reference would dangle once the opener has returned.
    static QCoro::Task<void> run(QString parCode, std::shared_ptr<Outcome> out)
    {
        out->line = co_await SubjectInfoPage::create(std::move(parCode), 500);
        out->closed = true;
    }

    // Opens the editor on a subject, or with continuous adding, as the subject list does.
    SubjectInfoPage *openWith(SubjectInfoPage::Args args)
    {
        outcome = std::make_shared<Outcome>();
        runWith(std::move(args), outcome);
        SubjectInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<SubjectInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        if (page)
            EXPECT_EVENTUALLY(page->nameField() != nullptr);
        return page;
    }

    // Same contract as run, but for full Args: line first, closed second, parameters by value.
    static QCoro::Task<void> runWith(SubjectInfoPage::Args args, std::shared_ptr<Outcome> out)
    {
        out->line = co_await SubjectInfoPage::open(std::move(args), 500);
        out->closed = true;
    }

    // Builds a non-system subject. The code is plain ASCII and read as Latin-1, while the name may
    // be Chinese and has to be read as UTF-8.
    static SubjectAccountData account(const char *code, const char *name, std::optional<double> total,
                                      std::optional<qint64> sortId, qint64 shopId)
    {
        SubjectAccountData s;
        s.code = QString::fromLatin1(code);
        s.name = QString::fromUtf8(name);
        s.sys = false;
        s.total = total;
        s.sortId = sortId;
        s.shopId = shopId;
        return s;
    }

    // Replaces the whole content through key events on the inner widget, as a user would, and
    // leaves the focus in that field, which altS relies on.
    static void retype(TextEditor *editor, const QString &text)
    {
        QWidget *field = editor->field();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
    }

    QList<StandinServer::Request> saves() const { return server.requestsTo("base/subject/list"); }

    // An empty text just clears the name. Like retype, it leaves the focus in the field.
    static void type(SubjectInfoPage *page, const QString &text)
    {
        QWidget *field = page->nameField()->field();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
    }

    // The shortcut goes to whichever widget has the focus, so the focus must already be inside the
    // editor.
    static void altS() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }

    // Runs pending events first, so that a check that the editor is still open isn't passed merely
    // because a queued close hadn't been handled yet. Needs an outcome, so call it only after an
    // opening.
    bool closed() const
    {
        QApplication::processEvents();
        return outcome->closed;
    }

    static constexpr qint64 kModuleId = 607;
    // Replaced at each opening, and TearDown looks at the latest one only; close one editor before
    // opening the next.
    std::shared_ptr<Outcome> outcome;

private:
    ModuleMap m_modules;
};

// An empty name is refused with the kind of subject the parent code holds, and nothing is sent; a
// saved name (sent as typed, blanks and all) closes the editor with the new money line. A new
// subject goes with order 0 and, for a settlement account, the institutions' openings.
TEST_F(SubjectInfoPageTest, ASavedNameAnswersTheLine)
{
    struct Case
    {
        const char *parCode;
        const char *message;
        const char *code;
        // Compared as text, so key order and number format count: the opening answered as integer
        // 0 is expected back as 0.0.
        const char *body;
    };
    const std::vector<Case> cases{
        {"10", "必须输入结算账户名称!", "1009",
         R"({"par_code":"10","name":"微信 ","sort_id":0,"init_totals":[{"id":1,"total":0.0,"name":"总店"}]})"},
        {"6003", "必须输入收入名称!", "600309", R"({"par_code":"6003","name":"微信 ","sort_id":0,"init_totals":[]})"},
        {"6403", "必须输入费用名称!", "640309", R"({"par_code":"6403","name":"微信 ","sort_id":0,"init_totals":[]})"},
    };
    // Registered for all three cases, yet only parent "10" may pass the institution on; the other
    // two bodies expect an empty init_totals.
    server.onJson("GET", "base/subject/shop_init_acnt",
                  ok(Json::array({Json{{"id", 1}, {"total", 0}, {"name", "总店"}}})));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parCode);
        server.onJson("POST", "base/subject/list", ok(Json{{"code", c.code}}));
        const int before = int(server.requestsTo("base/subject/list").size());
        // Without this the refusal toast of the previous case would satisfy the wait below at
        // once.
        ui->toasts.clear();
        SubjectInfoPage *page = open(QString::fromLatin1(c.parCode));
        ASSERT_NE(page, nullptr);
        // The expected body for "10" carries an entry built from this answer, so saving must wait
        // until it has arrived.
        if (QString::fromLatin1(c.parCode) == QLatin1String("10"))
            EXPECT_EVENTUALLY(page->openingsLoaded());
        type(page, QString());
        altS();
        EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
        EXPECT_EQ(toastTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(closed());
        if (QString::fromLatin1(c.parCode) == QLatin1String("10"))
            shot(QStringLiteral("subject_info_page"));

        type(page, QStringLiteral("微信 "));
        altS();
        EXPECT_EVENTUALLY(outcome->closed);
        // The count was taken before the refused attempt, so a rise of exactly one also proves
        // that the empty name sent nothing.
        ASSERT_EQ(int(server.requestsTo("base/subject/list").size()), before + 1);
        const Json body = server.requestsTo("base/subject/list").last().bodyJson();
        EXPECT_EQ(BillFixture::text(body), QString::fromUtf8(c.body));
        ASSERT_NE(outcome->line, nullptr);
        EXPECT_EQ(outcome->line->code, QString::fromLatin1(c.code));
        EXPECT_EQ(outcome->line->name, QStringLiteral("微信 "));
        EXPECT_EQ(outcome->line->money, 0);
        EXPECT_FALSE(outcome->line->isSelect);
    }
}

// A refused save keeps the editor open with the name typed; an accepted answer without the new
// code gives no line either.
TEST_F(SubjectInfoPageTest, AFailedSaveKeepsTheEditorAndTheName)
{
    struct Case
    {
        const char *name;
        Json answer;
    };
    // Two ways to get no new code: a negative retCode with a message, and a successful answer
    // whose object is empty.
    const std::vector<Case> cases{
        {"refused", Json{{"retCode", -1}, {"msg", "名称重复"}}},
        {"no_code", ok(Json::object())},
    };
    SubjectInfoPage *page = open(QStringLiteral("10"));
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("现金"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = int(server.requestsTo("base/subject/list").size());
        server.onJson("POST", "base/subject/list", c.answer);
        altS();
        // Both halves are needed: the request is logged before its answer has been handled, and
        // saving() alone could be false before the save has begun.
        EXPECT_EVENTUALLY(int(server.requestsTo("base/subject/list").size()) == before + 1 && !page->saving());
        EXPECT_FALSE(closed());
        EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
        EXPECT_EQ(page->nameField()->text(), QStringLiteral("现金"));
    }
    // Toasts aren't cleared between the cases, so index 0 belongs to the refusal. value(0) yields
    // an empty string on an empty list, which fails the check instead of reading out of range.
    EXPECT_EQ(toastTexts().value(0), QStringLiteral("名称重复"));
}

// Leaving the editor answers nothing and sends nothing; so does a refusal of the module right.
TEST_F(SubjectInfoPageTest, LeavingAnswersNothing)
{
    SubjectInfoPage *page = open(QStringLiteral("10"));
    ASSERT_NE(page, nullptr);
    // A name is typed first to show that leaving discards input that could have been saved.
    type(page, QStringLiteral("现金"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->line, nullptr);
    EXPECT_TRUE(server.requestsTo("base/subject/list").isEmpty());

    ModuleData module;
    module.id = kModuleId;
    module.name = QStringLiteral("科目");
    // Ties the module to this page by its class name; with power false the opener must refuse.
    module.formNames = QStringLiteral("SubjectInfoPage");
    module.power = false;
    Firm::moduleList.insert(kModuleId, module);
    outcome = std::make_shared<Outcome>();
    // Calls run directly because open would wait for an editor on top, which must not appear here.
    run(QStringLiteral("10"), outcome);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->line, nullptr);
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), host);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("你没有权限进入此模块！")});
}

// Opened by name through the program's route table, the editor reads its parent code.
TEST_F(SubjectInfoPageTest, TheRouteTableOpensItWithItsParentCode)
{
    Routes::setRoutes(appRouteTable());
    QWidget *screen = Routes::inst().buildNamed(QStringLiteral("SubjectInfoPage"),
                                                QVariantMap{{QStringLiteral("parCode"), QStringLiteral("6003")}});
    // A QPointer turns null if the page is deleted, so it never dangles after the page is popped.
    const QPointer<SubjectInfoPage> page = qobject_cast<SubjectInfoPage *>(screen);
    ASSERT_NE(page, nullptr);
    (void)Routes::inst().to(page);
    EXPECT_EVENTUALLY(page->nameField() != nullptr);
    // Nothing is typed in this test, so the focus that altS needs is set by hand.
    page->nameField()->field()->setFocus();
    altS();
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    // This is the income wording, which shows that "6003" travelled from the route arguments into
    // the page.
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("必须输入收入名称!")});
    // No Outcome exists here, so TearDown won't pop the page and the test has to do it.
    Routes::inst().back();
    QApplication::processEvents();
    // The route table is static; emptying it keeps these routes out of later tests.
    Routes::routesList.clear();
}

// A new expense subject: the code row shows "---" and the amount "0" with the sign; 运费 with an
// empty order goes with order 0 and no openings, and nothing asks for openings.
TEST_F(SubjectInfoPageTest, ANewExpenseSubjectGoesWithOrderZeroAndNoOpenings)
{
    server.onJson("POST", "base/subject/list", ok(Json{{"code", "640310"}}));
    SubjectInfoPage *page = open(QStringLiteral("6403"));
    ASSERT_NE(page, nullptr);
    auto *codeRow = page->findChild<QWidget *>(QStringLiteral("subjectCodeRow"));
    ASSERT_NE(codeRow, nullptr);
    QStringList codeTexts;
    for (QLabel *l : codeRow->findChildren<QLabel *>())
        codeTexts << l->text();
    EXPECT_EQ(codeTexts, (QStringList{"科目代码：", "---"}));
    auto *total = page->amountRow()->findChild<TotalText *>(QStringLiteral("subjectTotal"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->amountText(), QStringLiteral("0"));
    EXPECT_NE(total->currencyLabel(), nullptr);
    EXPECT_EQ(page->amountRow()->findChildren<QLabel *>().first()->text(), QStringLiteral("总额："));
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("subjectOpenings")), nullptr);
    EXPECT_EVENTUALLY(page->nameField()->field()->hasFocus());

    type(page, QStringLiteral("运费"));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().last().method, QStringLiteral("POST"));
    EXPECT_EQ(BillFixture::text(saves().last().bodyJson()),
              QStringLiteral(R"({"par_code":"6403","name":"运费","sort_id":0,"init_totals":[]})"));
    // SetUp has an answer ready for this path, so an empty log means that the editor never asked.
    EXPECT_TRUE(server.requestsTo("base/subject/shop_init_acnt").isEmpty());
    ASSERT_NE(outcome->line, nullptr);
    EXPECT_EQ(outcome->line->code, QStringLiteral("640310"));
}

// Editing a settlement account: its openings are asked for by its code, and the save goes as PUT
// with the code, the order and one entry per institution with its total as last typed (0 for a
// text that reads as no number).
TEST_F(SubjectInfoPageTest, EditingAnAccountPutsEveryOpeningAsTyped)
{
    server.onJson("GET", "base/subject/shop_init_acnt",
                  ok(Json::array({Json{{"id", 1}, {"total", 100}, {"name", "总店"}},
                                  Json{{"id", 2}, {"total", 20}, {"name", "东区"}}})));
    server.onJson("PUT", "base/subject/list", ok(Json{{"code", "1001"}}));
    SubjectInfoPage::Args args;
    // Total 250, order 3, institution 1. The total deliberately differs from the sum of the
    // openings, 100 + 20 = 120.
    args.subject = account("1001", "现金", 250, 3, 1);
    SubjectInfoPage *page = openWith(std::move(args));
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->openingFields().size() == 2);
    // The wait above only records a failure and goes on; this stops the test before fields 0 and 1
    // are indexed.
    ASSERT_EQ(page->openingFields().size(), 2);
    EXPECT_EQ(sentItems(server.requestsTo("base/subject/shop_init_acnt").last()), QStringList{"code=1001"});
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("现金"));
    EXPECT_EQ(page->orderField()->text(), QStringLiteral("3"));
    // 250 is the subject's own total, not the 120 that the openings add up to.
    EXPECT_EQ(page->amountRow()->findChild<TotalText *>()->amountText(), QStringLiteral("250"));
    EXPECT_EQ(page->amountRow()->findChildren<QLabel *>().first()->text(), QStringLiteral("余额："));
    EXPECT_EQ(page->openingFields()[0]->text(), QStringLiteral("100"));
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("subjectOpening"))->findChild<QLabel *>()->text().startsWith(
        QStringLiteral("总店此账户\n期初余额：")));
    shot(QStringLiteral("subject_info_page_account"));

    retype(page->openingFields()[0], QStringLiteral("88.5"));
    // A lone minus sign is accepted while typing but is no number, so the entry is expected to go
    // out as 0.0 and not to be dropped or to keep its old 20.
    retype(page->openingFields()[1], QStringLiteral("-"));
    retype(page->orderField(), QStringLiteral("7"));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().last().method, QStringLiteral("PUT"));
    // An edit identifies the subject by code, where a new one sends par_code. The name wasn't
    // touched and is sent all the same.
    EXPECT_EQ(BillFixture::text(saves().last().bodyJson()),
              QStringLiteral(R"({"code":"1001","name":"现金","sort_id":7,"init_totals":[)"
                             R"({"id":1,"total":88.5,"name":"总店"},{"id":2,"total":0.0,"name":"东区"}]})"));
    ASSERT_NE(outcome->line, nullptr);
    EXPECT_EQ(outcome->line->code, QStringLiteral("1001"));
    EXPECT_EQ(outcome->line->name, QStringLiteral("现金"));
}

// Continuous adding: under an expense parent two saves create two subjects and leave the editor
// open, its name emptied and its order kept; under "10" the first save closes it.
TEST_F(SubjectInfoPageTest, ContinuousAddingStaysOpenExceptForAccounts)
{
    server.onJson("POST", "base/subject/list", ok(Json{{"code", "640311"}}));
    SubjectInfoPage::Args args;
    args.parCode = QStringLiteral("6403");
    args.continuous = true;
    // Args is passed as a copy because it is used again below with another parent.
    SubjectInfoPage *page = openWith(args);
    ASSERT_NE(page, nullptr);
    retype(page->orderField(), QStringLiteral("4"));
    for (const QString &name : {QStringLiteral("快递费"), QStringLiteral("包装费")}) {
        SCOPED_TRACE(name.toStdString());
        ui->toasts.clear();
        type(page, name);
        altS();
        // The empty name is what marks a finished save: saving() is also false before the save
        // starts, but then the field still holds the typed name.
        EXPECT_EVENTUALLY(!page->saving() && page->nameField()->text().isEmpty());
        EXPECT_FALSE(closed());
        EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
        EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("保存成功！")});
        EXPECT_EQ(page->orderField()->text(), QStringLiteral("4"));
    }
    ASSERT_EQ(saves().size(), 2);
    EXPECT_EQ(saves()[1].bodyJson()["name"], "包装费");
    EXPECT_EQ(saves()[1].bodyJson()["sort_id"], 4);
    Routes::inst().back();
    EXPECT_EVENTUALLY(outcome->closed);
    // Two subjects were saved, yet leaving a continuous editor still answers no line.
    EXPECT_EQ(outcome->line, nullptr);

    server.onJson("POST", "base/subject/list", ok(Json{{"code", "1011"}}));
    // continuous stays true, so the parent code alone makes the difference in this second half.
    args.parCode = QStringLiteral("10");
    page = openWith(args);
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("微信"));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(saves().size(), 3);
    ASSERT_NE(outcome->line, nullptr);
    EXPECT_EQ(outcome->line->code, QStringLiteral("1011"));
}

// Enter in the name field saves unless the parent is "10"; it moves the focus on either way, and
// "保存" still saves a settlement account.
TEST_F(SubjectInfoPageTest, EnterSavesExceptForAccounts)
{
    server.onJson("POST", "base/subject/list", ok(Json{{"code", "1012"}}));
    SubjectInfoPage *page = open(QStringLiteral("10"));
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("银行"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(page->orderField()->field()->hasFocus());
    // Gives a save wrongly started by Enter time to reach the server, since an empty log right
    // after the key would prove little.
    QTest::qWait(50);
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_FALSE(closed());
    // The focus is now in the order field, so this also shows that the shortcut works outside the
    // name.
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(saves().size(), 1);

    server.onJson("POST", "base/subject/list", ok(Json{{"code", "600312"}}));
    page = open(QStringLiteral("6003"));
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("利息"));
    QTest::keyClick(page->nameField()->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(saves().size(), 2);
    ASSERT_NE(outcome->line, nullptr);
    EXPECT_EQ(outcome->line->name, QStringLiteral("利息"));
}

// The amount row opens the subject's ledger when built in the phone layout, and only for a total
// other than 0: its name, code and total, at its institution. On the desktop it does nothing.
TEST_F(SubjectInfoPageTest, ThePhoneLayoutOpensTheLedgerFromTheAmount)
{
    struct Case
    {
        const char *name;
        bool phone;
        double total;
        bool opens;
    };
    // Each of the last two cases changes one condition of the first: the total drops to 0, or the
    // layout is the desktop one.
    const std::vector<Case> cases{
        {"phone", true, 36.5, true}, {"phone_zero", true, 0, false}, {"desktop", false, 36.5, false}};
    server.onJson("GET", "report/finance/detail", ok(Json::array()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SubjectInfoPage::Args args;
        args.parCode = QStringLiteral("6403");
        args.subject = account("640302", "房租", c.total, 1, 2);
        SubjectInfoPage *page = openWith(std::move(args));
        ASSERT_NE(page, nullptr);
        if (c.phone) {
            // The body as the phone layout builds it; the ledger then opens over this window.
            ENV::desktopMode = false;
            page->rebuild();
            ENV::desktopMode = true;
        }
        // The row is fetched again after the rebuild, not kept from before, as rebuilding may
        // replace it.
        ASSERT_NE(page->amountRow(), nullptr);
        QTest::mouseClick(page->amountRow(), Qt::LeftButton);
        QApplication::processEvents();
        auto *ledger = qobject_cast<FinanceDetailPage *>(Routes::inst().navigatorKey()->top());
        EXPECT_EQ(ledger != nullptr, c.opens);
        if (ledger) {
            EXPECT_EQ(ledger->args().line.subjectName, QStringLiteral("房租"));
            EXPECT_EQ(ledger->args().line.subjectCode, QStringLiteral("640302"));
            EXPECT_EQ(ledger->args().line.total, 36.5);
            // The institution comes from the subject's shopId, the last argument given to account.
            EXPECT_EQ(ledger->args().shopId, 2);
            EXPECT_EQ(ledger->args().start, std::nullopt);
            EXPECT_EVENTUALLY(!server.requestsTo("report/finance/detail").isEmpty());
            // Pops the ledger so that the editor is on top again, as the check after this block
            // expects in all three cases.
            Routes::inst().back();
            QApplication::processEvents();
        }
        EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
        // Each case closes its editor, otherwise the next openWith could find this old page on top
        // and take it for the new one.
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}
