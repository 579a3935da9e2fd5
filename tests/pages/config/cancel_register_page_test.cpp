/*
 * Walks the page that cancels the firm's account, from requesting a code, through its check and
 * the reason, to the final question and the login screen. One fixture template serves a phone and
 * a desktop layout, with the server's answers, a hand-driven clock and the stored login under the
 * test's control. The steps depend on each other: the code field opens once a code is sent, and
 * the cancel button works once the server has accepted a four-digit code. Clock, preferences,
 * hooks and LoginModel outlive a test, so TearDown puts them back.
 */
#include "pages/config/cancel_register_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "pages/login/login_page.h"
#include "services/sys_email.h"
#include "sys_routes.h"
#include "support/login_state_support.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "util/session.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The kind of account decides the route: the number gets its code by sms_code, the address by
// email_code.
const QString kTel = QStringLiteral("13800000001");
const QString kEmail = QStringLiteral("boss@example.com");

// What the two layouts share: the stand-in's answers, the clock, the login state to leave.
template <class Base> class CancelRegisterFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        // Installed before a page opens, so that its countdown moves only when a test advances the
        // clock.
        ManualClock::install();
        Routes::setRoutes(appRouteTable());
        // Answers the paths a test has not set, such as those of the screen shown after the
        // cancellation, with an empty list. The "this->" is needed throughout because Base is a
        // template parameter and its members are not found by plain lookup.
        this->server.setFallback(
            [](const StandinServer::Request &) { return StandinServer::Reply::json(HttpFixture::ok(Json::array())); });
        answerMainCode(kTel);
        this->server.onJson("GET", "sys/login/sms_code", HttpFixture::ok());
        this->server.onJson("GET", "sys/login/email_code", HttpFixture::ok());
        answerVerify(0);
        this->server.onJson("POST", "sys/register/cancel_register", HttpFixture::ok());
        // Stands in for the request that verifies an e-mail address and accepts every address.
        SysEmail::hooks().verifyRequest = [](const QString &) -> QCoro::Task<Result<Json>> {
            co_return Json{{"data", {{"valid", true}}}};
        };
        Prefs &p = Prefs::getInstance();
        // The login page that the cancellation ends on skips its first-start steps.
        p.putBool(QStringLiteral("keyGuide"), false);
        LoginPage::startupStep = [] {};
    }

    void TearDown() override
    {
        LoginPage::startupStep = {};
        SysEmail::hooks().verifyRequest = {};
        // Prefs is a singleton, so tokens or flags left here would be found by the next test.
        for (const char *key : {"keyGuide", "rememberState", "accessToken", "refreshToken"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        Base::TearDown();
        // Comes after the base's TearDown, so the manual clock is still in place while the base
        // cleans up.
        ManualClock::uninstall();
        LoginModel::resetForTest();
    }

    void answerMainCode(const QString &code)
    {
        // An empty code is answered as an empty JSON string, not as null.
        this->server.onJson("GET", "sys/login/main_code", HttpFixture::ok(Json(code.toStdString())));
    }
    // The code 0 accepts; -1 and -2 refuse with their own messages. A held reply stays at the
    // server until releaseHeld(). Calling this again replaces the answer for later checks. Both
    // values are captured by copy because the handler runs after this method has returned.
    void answerVerify(qint64 code, bool held = false)
    {
        this->server.on("GET", "sys/login/verify_sms_code", [code, held](const StandinServer::Request &) {
            StandinServer::Reply r = StandinServer::Reply::json(Json{{"retCode", code}, {"msg", "ok"}});
            r.held = held;
            return r;
        });
    }

    // Opens the page and waits until it shows the main account.
    CancelRegisterPage *open(const QString &mainCode)
    {
        (void)Routes::inst().to<CancelRegisterPage>();
        CancelRegisterPage *page = nullptr;
        // With an empty account, mainCode() matches before any answer has come, so the request is
        // awaited too. The count must be exactly one, which is why a test that opens the page
        // twice clears the requests in between.
        EXPECT_EVENTUALLY((page = this->template visible<CancelRegisterPage>(QStringLiteral("CancelRegisterPage"))) &&
                          page->codeButton() && page->mainCode() == mainCode &&
                          this->server.requestsTo(QStringLiteral("sys/login/main_code")).size() == 1);
        return page;
    }

    static QLineEdit *codeLine(CancelRegisterPage *page)
    {
        return qobject_cast<QLineEdit *>(page->codeField()->field());
    }

    // Sends a code and waits for the countdown to start.
    void sendCode(CancelRegisterPage *page)
    {
        this->click(page->codeButton());
        EXPECT_EVENTUALLY(page->counting());
    }

    // Sends a code and types an accepted one.
    void acceptCode(CancelRegisterPage *page)
    {
        // The code has to be sent first, as the field takes no input before that. The fourth digit
        // sets off the check.
        sendCode(page);
        QTest::keyClicks(codeLine(page), QStringLiteral("1234"));
        EXPECT_EVENTUALLY(page->codeAccepted());
    }

    void typeReason(CancelRegisterPage *page, const QString &reason)
    {
        auto *edit = qobject_cast<QPlainTextEdit *>(page->reasonField()->field());
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        BillScreenFixture::typeText(edit, reason);
    }

    int verifyRequests() const
    {
        return int(this->server.requestsTo(QStringLiteral("sys/login/verify_sms_code")).size());
    }


};

using CancelRegisterPageTest = CancelRegisterFixture<PhoneScreenFixture>;
using CancelRegisterDesktopTest = CancelRegisterFixture<BillScreenFixture>;

TEST_F(CancelRegisterPageTest, TheCountdownRunsSixtySecondsForAMobileNumberAndTwoMinutesForAnEmail)
{
    const struct
    {
        QString account;
        const char *path;
        int seconds;
    } rows[] = {{kTel, "sys/login/sms_code", 60}, {kEmail, "sys/login/email_code", 120}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.account.toStdString());
        // Both rounds share one server and one LoginModel. Without these resets the second would
        // start with the first one's account, request counts and toasts.
        LoginModel::resetForTest();
        server.clearRequests();
        ui->toasts.clear();
        answerMainCode(row.account);
        CancelRegisterPage *page = open(row.account);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->codeButtonText(), QStringLiteral("获验证码"));
        EXPECT_FALSE(page->codeField()->isEnabled());
        EXPECT_FALSE(page->cancelButton()->clickable());

        sendCode(page);
        EXPECT_TRUE(toastTexts().contains(QStringLiteral("验证码已发送到注册账号")))
            << toastTexts().join(u',').toStdString();
        const QList<StandinServer::Request> sent = server.requestsTo(QString::fromLatin1(row.path));
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("type")), QStringLiteral("restore"));
        EXPECT_TRUE(page->codeField()->isEnabled());

        // One tick is one second of the countdown: 60 becomes 59 and the button reads "等待59秒".
        ManualClock::advance(CancelRegisterPage::kTickMs);
        EXPECT_EQ(page->countdown(), row.seconds - 1);
        EXPECT_EQ(page->codeButtonText(), QStringLiteral("等待%1秒").arg(row.seconds - 1));
        if (row.seconds == 120)
            shot(QStringLiteral("cancel_register_countdown"));
        // No second code while the countdown runs.
        click(page->codeButton());
        // Lets a request set off by the click go out before the count is read.
        QApplication::processEvents();
        EXPECT_EQ(server.requestsTo(QString::fromLatin1(row.path)).size(), 1);

        // The first tick is already spent, so 59 more bring the mobile number to 0, and 119 the
        // e-mail.
        ManualClock::advance(CancelRegisterPage::kTickMs * (row.seconds - 1));
        EXPECT_EQ(page->countdown(), 0);
        EXPECT_FALSE(page->counting());
        EXPECT_EQ(page->codeButtonText(), QStringLiteral("获验证码"));
        // The field stays open for the code already sent.
        EXPECT_TRUE(page->codeField()->isEnabled());

        // A countdown running when the page closes ends with it.
        LoginModel::resetForTest();
        sendCode(page);
        Routes::inst().back();
        EXPECT_EVENTUALLY(visible<CancelRegisterPage>(QStringLiteral("CancelRegisterPage")) == nullptr);
        // Carries out a pending deleteLater, so the page is really destroyed before the clock
        // moves on. The two ticks after it have no check of their own: a countdown still tied to
        // the page would run on a deleted object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ManualClock::advance(CancelRegisterPage::kTickMs * 2);
    }
}

TEST_F(CancelRegisterPageTest, AFourDigitCodeTheServerAcceptsEnablesTheCancellationAndAFifthDigitDisablesIt)
{
    CancelRegisterPage *page = open(kTel);
    ASSERT_NE(page, nullptr);
    sendCode(page);
    QTest::keyClicks(codeLine(page), QStringLiteral("123"));
    QApplication::processEvents();
    // Three digits are too few to be worth a request.
    EXPECT_EQ(verifyRequests(), 0);

    QTest::keyClicks(codeLine(page), QStringLiteral("4"));
    EXPECT_EVENTUALLY(page->codeAccepted());
    EXPECT_TRUE(page->cancelButton()->clickable());
    const QList<StandinServer::Request> checks = server.requestsTo(QStringLiteral("sys/login/verify_sms_code"));
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0].query.queryItemValue(QStringLiteral("user_code")), kTel);
    EXPECT_EQ(checks[0].query.queryItemValue(QStringLiteral("sms_code")), QStringLiteral("1234"));
    EXPECT_EQ(checks[0].query.queryItemValue(QStringLiteral("sms_type")), QStringLiteral("restore"));
    shot(QStringLiteral("cancel_register_accepted"));

    QTest::keyClicks(codeLine(page), QStringLiteral("5"));
    EXPECT_EVENTUALLY(!page->codeAccepted());
    EXPECT_FALSE(page->cancelButton()->clickable());
    // value(0) gives an empty string when there is no tip, where an index would be out of range.
    EXPECT_EQ(ui->tips.value(0), QStringLiteral("验证码输入不正确"));
    // The fifth digit is refused by the page itself, so the count stays at the one check for
    // "1234". The field keeps all five digits and does not cut the text.
    EXPECT_EQ(verifyRequests(), 1);
    EXPECT_EQ(codeLine(page)->text(), QStringLiteral("12345"));
}

TEST_F(CancelRegisterPageTest, AnExpiredOrWrongCodeIsToldAndTheFieldCleared)
{
    const struct
    {
        qint64 answer;
        const char *message;
    } rows[] = {{-1, "验证码已过期，请重新获取验证码"}, {-2, "验证码不正确，请核对"}};
    CancelRegisterPage *page = open(kTel);
    ASSERT_NE(page, nullptr);
    acceptCode(page);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.answer);
        // Set after acceptCode, which needs the accepting answer from SetUp.
        answerVerify(row.answer);
        QLineEdit *line = codeLine(page);
        line->setFocus();
        // With the old text selected, the first digit replaces it, so the field grows from "9" to
        // "9876" and is checked once, at four digits.
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("9876"));
        QLabel *message = nullptr;
        EXPECT_EVENTUALLY((message = visible<QLabel>(QStringLiteral("certainMessage"))) != nullptr);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), QString::fromUtf8(row.message));
        EXPECT_FALSE(page->codeAccepted());
        EXPECT_FALSE(page->cancelButton()->clickable());
        // The field is emptied when the message is acknowledged.
        click(visible(QStringLiteral("certainButton")));
        EXPECT_EVENTUALLY(line->text().isEmpty());
        // The dialog has to be gone before the next round, which would otherwise find the old
        // message by the same name.
        EXPECT_EVENTUALLY(visible(QStringLiteral("certainMessage")) == nullptr);
    }
}

// Two checks under way: the acceptance of a text the field no longer holds changes nothing.
TEST_F(CancelRegisterPageTest, ALateAcceptanceOfAnOlderTextEnablesNothing)
{
    CancelRegisterPage *page = open(kTel);
    ASSERT_NE(page, nullptr);
    sendCode(page);
    answerVerify(0, true);
    QTest::keyClicks(codeLine(page), QStringLiteral("1234"));
    // The check must have reached the server before the text changes; otherwise there would be no
    // late answer to release.
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    QTest::keyClick(codeLine(page), Qt::Key_Backspace);
    EXPECT_EQ(codeLine(page)->text(), QStringLiteral("123"));
    server.releaseHeld();
    EXPECT_EVENTUALLY(server.heldCount() == 0);
    // There is no event to wait for when nothing should happen, so the loop runs ten times to give
    // the late answer time to reach the page.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(page->codeAccepted());
    EXPECT_FALSE(page->cancelButton()->clickable());
    // The outdated answer is dropped silently, without a tip.
    EXPECT_TRUE(ui->tips.isEmpty());

    // The same text typed again is checked again, and its answer counts.
    answerVerify(0);
    QTest::keyClicks(codeLine(page), QStringLiteral("4"));
    EXPECT_EVENTUALLY(page->codeAccepted());
}

TEST_F(CancelRegisterPageTest, AReasonOfBlanksIsRefusedAndADeclinedQuestionKeepsThePage)
{
    CancelRegisterPage *page = open(kTel);
    ASSERT_NE(page, nullptr);
    acceptCode(page);
    // Blanks alone count as no reason: the toast appears and the question is not asked.
    typeReason(page, QStringLiteral("   "));
    click(page->cancelButton());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("请输入注销原因，为我们提供宝贵的意见")));
    EXPECT_EQ(visible(QStringLiteral("confirmMessage")), nullptr);

    typeReason(page, QStringLiteral("不用了"));
    click(page->cancelButton());
    EXPECT_EQ(question(), QStringLiteral("注销后，你将退出系统，所有员工都将无法继续使用，确认注销你的账户吗？"));
    answerQuestion(false);
    EXPECT_EVENTUALLY(visible(QStringLiteral("confirmMessage")) == nullptr);
    EXPECT_EQ(phoneTop(), page);
    // The accepted code survives a declined question, so the user can try again without requesting
    // a new one.
    EXPECT_TRUE(page->codeAccepted());
    EXPECT_TRUE(page->cancelButton()->clickable());
    EXPECT_TRUE(server.bodiesTo(QStringLiteral("POST"), QStringLiteral("sys/register/cancel_register")).isEmpty());
}

TEST_F(CancelRegisterPageTest, AConfirmedCancellationLeavesOnlyTheLoginPageAndNoToken)
{
    // Puts a login in place first; without it, finding none at the end would show nothing.
    giveRememberedLogin();
    CancelRegisterPage *page = open(kTel);
    ASSERT_NE(page, nullptr);
    acceptCode(page);
    typeReason(page, QStringLiteral("不用了"));
    click(page->cancelButton());
    answerQuestion(true);
    EXPECT_EVENTUALLY(qobject_cast<LoginPage *>(phoneTop()) != nullptr);
    // Depth 1 and a refused back() together show that no page of the cancelled account is left
    // underneath.
    EXPECT_EQ(PageRoutes::inst().navigatorKey()->depth(), 1);
    EXPECT_FALSE(PageRoutes::inst().back());
    const QList<Json> bodies = server.bodiesTo(QStringLiteral("POST"), QStringLiteral("sys/register/cancel_register"));
    ASSERT_EQ(bodies.size(), 1);
    // The typed text travels in reason_tips, while reason is the number 0.
    EXPECT_EQ(bodies[0], (Json{{"reason", 0}, {"reason_tips", "不用了"}}));
    expectNoLoginKept();
}

TEST_F(CancelRegisterPageTest, WithoutAMainAccountThePageSaysSoAndSendsNoCode)
{
    // Replaces the answer from SetUp before the page asks for it.
    answerMainCode(QString());
    CancelRegisterPage *page = open(QString());
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("商户主账号为空，不能注销")));
    // The click is made all the same, to show that the page sends nothing for an empty account.
    click(page->codeButton());
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("sys/login/sms_code")).isEmpty());
    EXPECT_FALSE(page->codeField()->isEnabled());
}

// A refused cancellation still leaves the account: the desktop shows its login form alone.
TEST_F(CancelRegisterDesktopTest, ARefusedCancellationStillLeavesOnlyTheLoginFormAndNoToken)
{
    // Only the cancellation is refused; the code is still accepted, so the flow gets as far as the
    // final question.
    server.onJson("POST", "sys/register/cancel_register", Json{{"retCode", -1}, {"msg", "注销失败"}});
    giveRememberedLogin();
    CancelRegisterPage *page = open(kTel);
    ASSERT_NE(page, nullptr);
    shot(QStringLiteral("cancel_register_desktop"));
    acceptCode(page);
    typeReason(page, QStringLiteral("换软件"));
    click(page->cancelButton());
    answerQuestion(true);
    // The top may be null while the screens are exchanged, so it is tested before use. Comparing
    // the class name spares this test the form's header.
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() &&
                      QString::fromLatin1(Routes::inst().navigatorKey()->top()->metaObject()->className()) ==
                          QStringLiteral("LoginForm"));
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    // The refused request went out once and was not repeated.
    EXPECT_EQ(server.bodiesTo(QStringLiteral("POST"), QStringLiteral("sys/register/cancel_register")).size(), 1);
    expectNoLoginKept();
}

} // namespace
