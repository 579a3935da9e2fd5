#include "pages/config/email_config_page.h"

#include "model/firm.h"
#include "network/http_fixture.h"
#include "support/scripted_ui_seam.h"
#include "util/env.h"
#include "util/qstring_print.h"
#include "util/session.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {
using Field = EmailConfigPage::Field;

FirmData storedFirm()
{
    FirmData f;
    f.firmName = QStringLiteral("栎川测试");
    f.email = QStringLiteral("old@example.com");
    f.smtpHost = QStringLiteral("smtp.old.example.com");
    f.smtpPort = 994;
    f.smtpPassword = QStringLiteral("old-secret");
    return f;
}
} // namespace

class EmailConfigPageTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        ui = std::make_unique<ScriptedUiSeam>();
        ENV::desktopMode = true;
        Routes::resetForTest();
        Firm::data = storedFirm();
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->resize(720, 640);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        page = new EmailConfigPage;
        Routes::inst().to(page);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        Routes::resetForTest();
        Firm::data = FirmData{};
        setSession(Session{});
        ui.reset();
        HttpFixture::TearDown();
    }

    QLineEdit *line(Field f) const { return qobject_cast<QLineEdit *>(page->field(f)->field()); }

    // Replaces the field's text by typing, as a user would.
    void type(Field f, const QString &text) const
    {
        QLineEdit *edit = line(f);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    void altS() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }

    int updates() const { return int(server.requestsTo(QStringLiteral("sys/firm/update")).size()); }

    std::unique_ptr<ScriptedUiSeam> ui;
    std::unique_ptr<QWidget> window;
    EmailConfigPage *page = nullptr;
};

TEST_F(EmailConfigPageTest, FieldsShowTheFirmRecordAndEnterMovesOn)
{
    EXPECT_EQ(page->field(Field::Email)->text(), QStringLiteral("old@example.com"));
    EXPECT_EQ(page->field(Field::Host)->text(), QStringLiteral("smtp.old.example.com"));
    EXPECT_EQ(page->field(Field::Port)->text(), QStringLiteral("994"));
    EXPECT_EQ(page->field(Field::Password)->text(), QStringLiteral("old-secret"));
    EXPECT_EQ(line(Field::Password)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(line(Field::Email)->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(line(Field::Email)->maxLength(), 100);

    line(Field::Email)->setFocus();
    for (Field next : {Field::Host, Field::Port, Field::Password}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(line(next)->hasFocus()) << int(next);
    }
    window->grab().save(QDir::temp().filePath("erp-email-config-page.png"));
}

namespace {
struct BlankCase
{
    const char *name;
    std::vector<std::pair<Field, const char *>> edits;
    const char *tips;
};
void PrintTo(const BlankCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class EmailConfigBlankTest : public EmailConfigPageTest, public ::testing::WithParamInterface<BlankCase>
{
};

// The first field that is blank after trimming stops the save with its tips; nothing is sent.
TEST_P(EmailConfigBlankTest, FirstBlankFieldStopsTheSave)
{
    for (const auto &[f, text] : GetParam().edits)
        type(f, QString::fromUtf8(text));
    altS();
    QTest::qWait(50);
    EXPECT_EQ(ui->tips, QStringList{QString::fromUtf8(GetParam().tips)});
    EXPECT_EQ(updates(), 0);
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_EQ(Firm::data.email, QStringLiteral("old@example.com"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EmailConfigBlankTest,
    ::testing::Values(BlankCase{"address", {{Field::Email, ""}}, "发件人邮箱不能为空"},
                      BlankCase{"host_of_blanks", {{Field::Host, "   "}}, "smtp服务器地址不能为空"},
                      BlankCase{"port", {{Field::Port, ""}}, "smtp服务器端口不能为空"},
                      BlankCase{"password_of_blanks", {{Field::Password, " "}}, "smtp授权密码不能为空"},
                      BlankCase{"address_before_port", {{Field::Port, ""}, {Field::Email, " "}}, "发件人邮箱不能为空"}),
    [](const auto &info) { return std::string(info.param.name); });

// The values go to the server as typed; once it accepts, the firm record holds them, the user
// hears of it and the page closes. The password never reaches the debug console.
TEST_F(EmailConfigPageTest, AcceptedSaveUpdatesTheFirmAndGoesBack)
{
    server.onJson("POST", "sys/firm/update", ok());
    type(Field::Email, QStringLiteral(" new@example.com "));
    type(Field::Host, QStringLiteral("smtp.new.example.com"));
    type(Field::Port, QStringLiteral("465"));
    type(Field::Password, QStringLiteral("n3w-pass"));
    ConsoleCapture console;
    const auto buttons = page->appBar()->findChildren<QAbstractButton *>();
    ASSERT_EQ(buttons.size(), 1);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return Routes::inst().navigatorKey()->depth() == 1; }, 5000));

    ASSERT_EQ(updates(), 1);
    const Json body = server.requestsTo(QStringLiteral("sys/firm/update")).first().bodyJson();
    EXPECT_EQ(body.value("email", ""), " new@example.com ");
    EXPECT_EQ(body.value("smtp_host", ""), "smtp.new.example.com");
    EXPECT_EQ(body.value("smtp_password", ""), "n3w-pass");
    ASSERT_TRUE(body.contains("smtp_port"));
    EXPECT_EQ(body["smtp_port"].is_string() ? body["smtp_port"].get<std::string>()
                                            : std::to_string(body["smtp_port"].get<qint64>()),
              "465");

    EXPECT_EQ(Firm::data.email, QStringLiteral(" new@example.com "));
    EXPECT_EQ(Firm::data.smtpHost, QStringLiteral("smtp.new.example.com"));
    EXPECT_EQ(Firm::data.smtpPort, 465);
    EXPECT_EQ(Firm::data.smtpPassword, QStringLiteral("n3w-pass"));
    // The next mail is sent from the saved mailbox.
    EXPECT_EQ(session().mail.smtpHost, QStringLiteral("smtp.new.example.com"));
    EXPECT_EQ(session().mail.smtpPassword, QStringLiteral("n3w-pass"));
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("邮箱配置保存成功"));
    EXPECT_TRUE(ui->tips.isEmpty());
    EXPECT_FALSE(console.text().contains(QStringLiteral("n3w-pass")));
}

// A refused save changes nothing and the page stays for another try.
TEST_F(EmailConfigPageTest, RefusedSaveKeepsTheFirmAndThePage)
{
    server.onJson("POST", "sys/firm/update", Json{{"retCode", -1}, {"msg", "保存失败"}});
    type(Field::Host, QStringLiteral("smtp.new.example.com"));
    altS();
    ASSERT_TRUE(QTest::qWaitFor([this] { return updates() == 1 && !page->saving(); }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(Firm::data.smtpHost, QStringLiteral("smtp.old.example.com"));
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    for (const auto &t : ui->toasts)
        EXPECT_NE(t.message, QStringLiteral("邮箱配置保存成功"));
}

// Alt+S pressed again while the answer is awaited sends nothing more, so the page goes back
// once and the screen beneath stays.
TEST_F(EmailConfigPageTest, SaveRepeatedWhileAwaitingSendsOnce)
{
    server.onJson("POST", "sys/firm/update", ok());
    line(Field::Email)->setFocus();
    altS();
    altS();
    altS();
    ASSERT_TRUE(QTest::qWaitFor([] { return Routes::inst().navigatorKey()->depth() == 1; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(updates(), 1);
    ASSERT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    EXPECT_EQ(qobject_cast<QLabel *>(Routes::inst().navigatorKey()->top())->text(), QStringLiteral("home"));
}
