/*
 * Sends mail through the real SysEmail and SmtpClient code and checks both what arrives and what
 * the user is told. MailServerTest and its derived fixtures talk to an SMTP server on loopback
 * over TLS, with a media folder rebuilt for each test; MailFlowTest replaces dialogs and requests
 * with hooks and needs no server. Both record messages in a Seen. The session mailbox, the UI seam
 * and the SysEmail hooks are global, so each SetUp installs its own and TearDown puts the defaults
 * back.
 */
#include "services/smtp_client.h"
#include "services/sys_email.h"
#include "util/json.h"
#include "util/session.h"
#include "util/ui_seam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "support/loopback_smtp.h"
#include <qcoro/qcorotask.h>

namespace {

// The firm's mailbox as the login state would have written it into the session.
void useMailbox(EmailSettings mail)
{
    // Changes a copy of the session and stores it whole, so everything but the mailbox stays as it
    // was.
    Session s = session();
    s.mail = std::move(mail);
    setSession(std::move(s));
}

// What the e-mail code told the user.
struct Seen
{
    QStringList toasts;
    QStringList tips;
    QStringList confirms;
    int configOpened = 0;
    QList<MailDraft> dialogs;
};

// A folder that only its owner can enter, as the media folder of start-up is.
void makePrivateFolder(const QString &path)
{
    // mkpath creates the parents with default permissions; only the last folder gets the
    // owner-only mode. mkdir does nothing to a folder that already exists, so callers remove it
    // first if its mode may have changed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs the event loop until done() holds or ms have passed. A time-out is not reported, so the
// caller must assert the condition afterwards.
void pumpUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// The real SMTP server on loopback (support/loopback_smtp.h), with implicit TLS.
class MailServerTest : public ::testing::Test
{
protected:
    // Static because the suite-wide set-up has no test object. The derived fixtures inherit these
    // members, and each of their suites builds a new folder and server and deletes them at its
    // end.
    static inline QTemporaryDir *s_dir = nullptr;
    static inline LoopbackSmtp *s_smtp = nullptr;
    static inline int s_port = 0;

    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        makePrivateFolder(s_dir->path() + "/home/media");
        s_smtp = new LoopbackSmtp("shop@example.test", "right-secret");
        s_port = s_smtp->port();
    }

    static void TearDownTestSuite()
    {
        delete s_smtp;
        s_smtp = nullptr;
        delete s_dir;
        s_dir = nullptr;
        // The extra CA file is a global setting of the client, so it is cleared before other
        // suites run.
        SmtpClient::setExtraCaFileForTest({});
    }

    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // port that is not there.
        ASSERT_GT(s_port, 0) << "the SMTP test server did not start";
        s_smtp->clear();
        // Rebuilt rather than emptied: one test widens the folder's permissions, and
        // makePrivateFolder would not narrow those of an existing folder.
        QDir(s_dir->path() + "/home/media").removeRecursively();
        makePrivateFolder(s_dir->path() + "/home/media");
        // Set again for each test, since one of them takes the server's certificate out of the
        // trusted set.
        SmtpClient::setExtraCaFileForTest(s_smtp->caFile());
        uiSeam().toast = [this](const QString &m, int) { seen.toasts << m; };
        uiSeam().showTips = [this](const QString &m, const UiTipsOptions &) -> QCoro::Task<void> {
            seen.tips << m;
            co_return;
        };
        SysEmail::hooks().mediaDir = [] { return s_dir->path() + "/home/media"; };
        useMailbox(EmailSettings{"shop@example.test", "127.0.0.1", s_port, "right-secret", "栎川测试商行"});
    }

    void TearDown() override
    {
        // The lambdas installed by SetUp hold this fixture's pointer, so they must not outlive it.
        uiSeam() = UiSeam{};
        SysEmail::hooks() = SysEmail::Hooks{};
        useMailbox({});
    }

    static QStringList received() { return s_smtp->received(); }
    static Json message(int n) { return s_smtp->message(n); }

    // Waits for a whole send and returns its result. Recipient and subject go in twice, in the
    // draft and as the final values. sentCalls counts how often the sent callback runs and may be
    // null.
    bool send(const QByteArray &bytes, const QString &to, const QString &subject, const QString &text,
              int *sentCalls = nullptr)
    {
        auto task = SysEmail::sendMail(MailDraft{bytes, to, subject, "png"}, to, subject, text, [sentCalls] {
            if (sentCalls)
                ++*sentCalls;
        });
        return QCoro::waitFor(std::move(task));
    }

    Seen seen;
};

QByteArray awkwardBytes()
{
    // Every byte value, line breaks and lines that begin with a dot, so encoding and SMTP's dot
    // rule are both exercised.
    QByteArray b;
    // The result is 256 + 11 + 4000 = 4267 bytes long. The generator has a fixed seed, so each run
    // and each call yields the same bytes and a failure can be repeated.
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    b.append("\r\n.\r\n..x\n.\n");
    QRandomGenerator gen(7);
    for (int i = 0; i < 4000; ++i)
        b.append(char(gen.bounded(256)));
    return b;
}

TEST_F(MailServerTest, AMailWithAnAttachmentArrivesIntact)
{
    const QByteArray bytes = awkwardBytes();
    // Non-ASCII text, quotes and length together make the subject header need encoding and
    // folding; the comparison below is made on the decoded subject.
    const QString subject = QStringLiteral("客户甲 2026年11月 对账单 \"季度\" with a rather long tail of plain words");
    // The second line begins with a dot, which SMTP doubles in transit and the receiver has to
    // strip again.
    const QString text = QStringLiteral("您好：\n.本月对账单见附件。\nSecond line");
    int sentCalls = 0;
    ASSERT_TRUE(send(bytes, "buyer@example.test", subject, text, &sentCalls));
    EXPECT_EQ(sentCalls, 1);
    EXPECT_EQ(seen.toasts, QStringList{"正在发送邮件..."});
    EXPECT_EQ(seen.tips, QStringList{"邮件已成功发送到buyer@example.test"});

    // Gives the server up to five seconds to record the mail; the assertion below is what fails if
    // it does not.
    pumpUntil([] { return !received().isEmpty(); }, 5000);
    ASSERT_EQ(received().size(), 1);
    // Number 1 is right because no other test of this suite gets a mail through to the server.
    const Json m = message(1);
    ASSERT_TRUE(m.is_object());
    EXPECT_EQ(m["mail_from"], "shop@example.test");
    EXPECT_EQ(m["rcpt_tos"], Json::array({"buyer@example.test"}));
    EXPECT_EQ(m["login"], "shop@example.test");
    EXPECT_EQ(m["from_name"], "栎川测试商行");
    EXPECT_EQ(m["from_addr"], "shop@example.test");
    EXPECT_EQ(m["to"], "buyer@example.test");
    EXPECT_EQ(QString::fromStdString(m["subject"].get<std::string>()), subject);
    QString body = QString::fromStdString(m["body"].get<std::string>());
    // Mail lines end in CR LF, and trimmed() drops the line break that may close the body.
    body.replace("\r\n", "\n");
    EXPECT_EQ(body.trimmed(), text);
    ASSERT_EQ(m["attachments"].size(), 1u);
    const Json &a = m["attachments"][0];
    EXPECT_EQ(QString::fromStdString(a["filename"].get<std::string>()), subject + ".png");
    EXPECT_EQ(a["content_type"], "image/png");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(a["data"].get<std::string>())), bytes);

    // The attachment stays in the media folder, under the subject's name.
    QFile kept(s_dir->path() + "/home/media/" + subject + ".png");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
}

// What already stands at the attachment's name in the media folder.
struct Planted
{
    const char *name;
    bool link;     // a symbolic link to a file outside the folder
    bool dangling; // the link's target does not exist
};
void PrintTo(const Planted &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the planted entry as a parameter; the server, the folder and send() come from
// MailServerTest.
class PlantedAttachmentTest : public MailServerTest, public ::testing::WithParamInterface<Planted>
{
};

// Something already stands at the name the attachment would take. The mail must still go out with
// the plain file name, while the copy on disk moves on to "月报-1.png".
TEST_P(PlantedAttachmentTest, IsNeitherWrittenThroughNorReusedAndTheMailStillGoesOut)
{
    const QString media = s_dir->path() + "/home/media";
    QTemporaryDir outside;
    const QString target = outside.filePath("owned.txt");
    // In the dangling case the target is never created, so a write that followed the link would
    // bring it into being, which the end of the test looks for.
    if (!GetParam().dangling) {
        QFile own(target);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the test's own file");
    }
    const QString taken = media + "/月报.png";
    if (GetParam().link) {
        ASSERT_TRUE(QFile::link(target, taken));
    } else {
        QFile earlier(taken);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier attachment");
    }

    const QByteArray bytes = awkwardBytes();
    ASSERT_TRUE(send(bytes, "buyer@example.test", "月报", "t"));
    pumpUntil([] { return !received().isEmpty(); }, 5000);
    ASSERT_EQ(received().size(), 1);
    // The server numbers the mails of the whole suite.
    const Json m = message(received().first().section('.', 0, 0).toInt());
    ASSERT_TRUE(m.is_object());
    ASSERT_EQ(m["attachments"].size(), 1u);
    const Json &a = m["attachments"][0];
    // The recipient sees the name made from the subject; the "-1" exists only in the media folder.
    EXPECT_EQ(QString::fromStdString(a["filename"].get<std::string>()), "月报.png");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(a["data"].get<std::string>())), bytes);

    // The attachment went to a name of its own; what stood there is as it was.
    QFile written(media + "/月报-1.png");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
    // The stored attachment must not be readable by group or others, even inside a private folder.
    EXPECT_EQ(QFileInfo(written).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // Also catches a link that was replaced by a regular file of the same name.
    EXPECT_EQ(QFileInfo(taken).isSymLink(), GetParam().link);
    if (GetParam().dangling) {
        EXPECT_FALSE(QFileInfo::exists(target));
    } else {
        // For a link the content to compare is that of the file it points to; for an earlier
        // attachment it is the entry itself.
        QFile check(GetParam().link ? target : taken);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), GetParam().link ? "the test's own file" : "an earlier attachment");
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, PlantedAttachmentTest,
                         ::testing::Values(Planted{"LinkToAFileOfOthers", true, false},
                                           Planted{"DanglingLink", true, true},
                                           Planted{"EarlierAttachment", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MailServerTest, AMediaFolderOthersCanEnterIsRefused)
{
    const QString media = s_dir->path() + "/home/media";
    // Read and enter rights for others are added to the owner's, which is enough for the folder to
    // be refused.
    ASSERT_TRUE(QFile::setPermissions(media, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther));
    EXPECT_FALSE(send("document bytes", "buyer@example.test", "月报", "t"));
    ASSERT_EQ(seen.tips.size(), 1);
    EXPECT_TRUE(seen.tips[0].startsWith("邮件发送失败,")) << seen.tips[0].toStdString();
    // The refusal comes before any write, so no attachment is left behind, and no mail reached the
    // server.
    EXPECT_TRUE(QDir(media).isEmpty());
    EXPECT_TRUE(received().isEmpty());

    // A link to a private folder elsewhere is refused as well, and nothing lands there.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(media).removeRecursively());
    // The target folder is private itself, as QTemporaryDir creates it, so what is refused here is
    // the link.
    ASSERT_TRUE(QFile::link(elsewhere.path(), media));
    EXPECT_FALSE(send("document bytes", "buyer@example.test", "月报", "t"));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(received().isEmpty());
    // Takes the link away so that the next SetUp can create a real folder; mkdir would fail on a
    // name that a link still holds.
    ASSERT_TRUE(QFile::remove(media));
}

TEST_F(MailServerTest, AWrongPasswordEndsInTheFailureDialog)
{
    // Everything but the password matches the working mailbox, so the login is the only step that
    // can differ.
    useMailbox(EmailSettings{"shop@example.test", "127.0.0.1", s_port, "wrong", "商行"});
    EXPECT_FALSE(send("x", "buyer@example.test", "月报", "t"));
    ASSERT_EQ(seen.tips.size(), 1);
    EXPECT_TRUE(seen.tips[0].startsWith("邮件发送失败,")) << seen.tips[0].toStdString();
    // The tip starts with the failure text and ends with the hint to check the mailbox settings;
    // the error in between is not pinned down.
    EXPECT_TRUE(seen.tips[0].endsWith("\n\n请检查系统邮箱配置是否有误"));
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(MailServerTest, ACertificateOutsideTheTrustStoreFails)
{
    // The next SetUp puts the server's CA file back.
    SmtpClient::setExtraCaFileForTest({}); // the system's store only, as in production
    EXPECT_FALSE(send("x", "buyer@example.test", "月报", "t"));
    ASSERT_EQ(seen.tips.size(), 1);
    EXPECT_TRUE(seen.tips[0].startsWith("邮件发送失败,"));
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(MailServerTest, APlainTextServerIsRefused)
{
    // A server that greets in the clear on the configured port: no TLS, so no login and no mail.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    QByteArray heard;
    // The server lives on the test's own thread, so it accepts and greets while send() runs the
    // event loop. All that the client sends is collected in heard.
    QObject::connect(&plain, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = plain.nextPendingConnection();
        s->write("220 plain.example.test ESMTP\r\n");
        QObject::connect(s, &QTcpSocket::readyRead, [s, &heard] { heard += s->readAll(); });
    });
    const int port = plain.serverPort();
    useMailbox(EmailSettings{"shop@example.test", "127.0.0.1", port, "right-secret", ""});
    EXPECT_FALSE(send("x", "buyer@example.test", "月报", "t"));
    ASSERT_EQ(seen.tips.size(), 1);
    EXPECT_TRUE(seen.tips[0].startsWith("邮件发送失败,"));
    // Failing is not enough: neither the password nor a login command may have gone out in
    // readable form.
    EXPECT_FALSE(heard.contains("right-secret"));
    EXPECT_FALSE(heard.contains("AUTH"));
}

// A subject that cannot serve as a file name, with the label shown for its case.
struct BadSubject
{
    const char *name;
    QString subject;
};
void PrintTo(const BadSubject &c, std::ostream *os)
{
    *os << c.name;
}

class BadSubjectTest : public MailServerTest, public ::testing::WithParamInterface<BadSubject>
{
};

// Here the whole send is refused, unlike subjects with separators, which are rewritten for the
// file name and go out.
TEST_P(BadSubjectTest, SendsNothingAndWritesNothingOutsideTheMediaFolder)
{
    const QString home = s_dir->path() + "/home";
    // Listed before and after, so that an entry created beside the media folder shows up whatever
    // its name.
    const QStringList before = QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_FALSE(send("document bytes", "buyer@example.test", GetParam().subject, "t"));
    ASSERT_EQ(seen.tips.size(), 1);
    EXPECT_TRUE(seen.tips[0].startsWith("邮件发送失败,"));
    EXPECT_TRUE(received().isEmpty());
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(home + "/media").entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(s_dir->path() + "/evil.png"));
}

// The NUL subject is joined from pieces because a QString made from a plain C string would end at
// the NUL.
INSTANTIATE_TEST_SUITE_P(Subjects, BadSubjectTest,
                         ::testing::Values(BadSubject{"Dot", "."}, BadSubject{"DotDot", ".."},
                                           BadSubject{"Nul", QString("a") + QChar(0) + QString("b")}),
                         [](const auto &info) { return std::string(info.param.name); });

// A subject with path separators (a period written "01/12/2026", or one typed to climb out of the
// folder) goes out unchanged; its attachment is named with "-" in their place, inside the folder.
struct SeparatorSubject
{
    const char *name;
    QString subject;
    QString fileName;
};
void PrintTo(const SeparatorSubject &c, std::ostream *os)
{
    *os << c.name;
}

class SeparatorSubjectTest : public MailServerTest, public ::testing::WithParamInterface<SeparatorSubject>
{
};

TEST_P(SeparatorSubjectTest, GoesOutWithTheSubjectIntactAndTheAttachmentInTheMediaFolder)
{
    const QString home = s_dir->path() + "/home";
    // "../evil" taken literally from the media folder would create evil.png in home, and this
    // listing would then differ.
    const QStringList before = QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QByteArray bytes = awkwardBytes();
    ASSERT_TRUE(send(bytes, "buyer@example.test", GetParam().subject, "t"));
    pumpUntil([] { return !received().isEmpty(); }, 5000);
    ASSERT_EQ(received().size(), 1);
    // The part of the entry before its first dot is the mail's number, so an entry that starts
    // with "12." gives 12.
    const Json m = message(received().first().section('.', 0, 0).toInt());
    ASSERT_TRUE(m.is_object());
    EXPECT_EQ(QString::fromStdString(m["subject"].get<std::string>()), GetParam().subject);
    ASSERT_EQ(m["attachments"].size(), 1u);
    const Json &a = m["attachments"][0];
    EXPECT_EQ(QString::fromStdString(a["filename"].get<std::string>()), GetParam().fileName);
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(a["data"].get<std::string>())), bytes);

    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Hidden files are included because "..-evil.png" starts with a dot. The exact list also shows
    // that no helper file stays behind.
    EXPECT_EQ(QDir(home + "/media").entryList(QDir::Files | QDir::Hidden), QStringList{GetParam().fileName});
    EXPECT_FALSE(QFile::exists(s_dir->path() + "/evil.png"));
}

// Each slash or backslash becomes one "-" and the dots stay: "../evil" turns into "..-evil" and
// then gains ".png".
INSTANTIATE_TEST_SUITE_P(
    Subjects, SeparatorSubjectTest,
    ::testing::Values(SeparatorSubject{"Period", QStringLiteral("客户甲 01/12/2026 ~ 31/12/2026 对账单"),
                                       QStringLiteral("客户甲 01-12-2026 ~ 31-12-2026 对账单.png")},
                      SeparatorSubject{"Slash", "../evil", "..-evil.png"},
                      SeparatorSubject{"InnerSlash", "a/b", "a-b.png"},
                      SeparatorSubject{"Backslash", "..\\evil", "..-evil.png"}),
    [](const auto &info) { return std::string(info.param.name); });

// Checks made before anything is written or sent; no server is needed.
class MailFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiSeam().toast = [this](const QString &m, int) { seen.toasts << m; };
        uiSeam().showTips = [this](const QString &m, const UiTipsOptions &) -> QCoro::Task<void> {
            seen.tips << m;
            co_return;
        };
        SysEmail::hooks().mediaDir = [this] { return media.path(); };
        // confirmAnswer is read when the question is asked, so a test can change the user's answer
        // between two calls.
        SysEmail::hooks().confirm = [this](const QString &q) -> QCoro::Task<bool> {
            seen.confirms << q;
            co_return confirmAnswer;
        };
        SysEmail::hooks().openEmailConfig = [this] { ++seen.configOpened; };
        // Stands for a user who accepts the dialog unchanged: the draft is recorded and its
        // recipient is returned as the answer.
        SysEmail::hooks().mailDialog = [this](const MailDraft &d, QObject *) -> QCoro::Task<QString> {
            seen.dialogs << d;
            co_return d.recipient;
        };
    }
    void TearDown() override
    {
        uiSeam() = UiSeam{};
        SysEmail::resetForTest();
        useMailbox({});
    }
    Seen seen;
    bool confirmAnswer = true;
    QTemporaryDir media;
};

TEST_F(MailFlowTest, BlankRecipientOrSubjectIsRefusedWithItsToast)
{
    // A space with a tab counts as blank, as do two spaces for the subject. Each call stops at its
    // own toast, and no attachment file is written.
    EXPECT_FALSE(QCoro::waitFor(SysEmail::sendMail(MailDraft{"b", "", "", "pdf"}, " \t", "标题", "")));
    EXPECT_FALSE(QCoro::waitFor(SysEmail::sendMail(MailDraft{"b", "", "", "pdf"}, "a@b.test", "  ", "")));
    EXPECT_EQ(seen.toasts, (QStringList{"收件人邮箱不能为空!", "邮件标题不能为空!"}));
    EXPECT_TRUE(seen.tips.isEmpty());
    EXPECT_TRUE(QDir(media.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(MailFlowTest, AnUnconfiguredMailboxAsksToConfigureItFirst)
{
    QObject screen;
    // The empty password is what makes this mailbox unconfigured: the one used further down
    // differs only in that and lacks a port as well.
    useMailbox(EmailSettings{"shop@example.test", "smtp.example.test", std::nullopt, "", "x"});
    EXPECT_EQ(QCoro::waitFor(SysEmail::sendTpEmail("b", &screen, "a@b.test", "s", "png")), QString());
    EXPECT_EQ(seen.confirms, QStringList{"您还没有配置好您的发件人邮箱，请先去 系统 -> 邮箱配置 进行配置"});
    // Agreeing opens the settings but does not resume the mail: the result is empty and no mail
    // dialog appeared.
    EXPECT_EQ(seen.configOpened, 1);
    EXPECT_TRUE(seen.dialogs.isEmpty());

    confirmAnswer = false;
    EXPECT_EQ(QCoro::waitFor(SysEmail::sendTpEmail("b", &screen, "a@b.test", "s", "png")), QString());
    // Still 1 after the second question, since the user declined.
    EXPECT_EQ(seen.configOpened, 1);

    // Configured without a port: the dialog opens, and the mail would go to port 465.
    const EmailSettings configured{"shop@example.test", "smtp.example.test", std::nullopt, "pw", "x"};
    EXPECT_EQ(configured.port(), 465);
    useMailbox(configured);
    EXPECT_EQ(QCoro::waitFor(SysEmail::sendTpEmail("bytes", &screen, "a@b.test", "对账单", "png")),
              QString("a@b.test"));
    ASSERT_EQ(seen.dialogs.size(), 1);
    EXPECT_EQ(seen.dialogs[0].bytes, "bytes");
    EXPECT_EQ(seen.dialogs[0].subject, "对账单");
    EXPECT_EQ(seen.dialogs[0].kind, "png");

    // A screen that has gone gets no dialog.
    EXPECT_EQ(QCoro::waitFor(SysEmail::sendTpEmail("bytes", nullptr, "a@b.test", "对账单", "png")), QString());
    // The count did not move, so the null screen stopped the call before the dialog hook.
    EXPECT_EQ(seen.dialogs.size(), 1);
}

TEST_F(MailFlowTest, AnAddressThatDidNotCheckValidIsRefusedAtOnceLater)
{
    QStringList asked;
    int dismissed = 0;
    SysEmail::hooks().dismissToasts = [&dismissed] { ++dismissed; };
    SysEmail::hooks().verifyRequest = [&asked](const QString &a) -> QCoro::Task<Result<Json>> {
        asked << a;
        if (a == "down@example.test")
            co_return makeError("连接超时", -1004);
        co_return Json{{"retCode", 0}, {"data", {{"valid", a == "good@example.test"}}}};
    };
    const auto notice = [](const QString &a) {
        return "邮箱账号校验失败，将无法收到验证码进行注册。请仔细检查邮箱 ┋" + a +
               "┋ 是否输入正确？请返回修改或者换一个试试。";
    };
    EXPECT_TRUE(QCoro::waitFor(SysEmail::verifyEmail("good@example.test")));
    EXPECT_FALSE(QCoro::waitFor(SysEmail::verifyEmail("bad@example.test")));
    EXPECT_FALSE(QCoro::waitFor(SysEmail::verifyEmail("down@example.test")));
    // On first contact a failed request shows its own error text; the notice appears only for an
    // address that was answered as not valid.
    EXPECT_EQ(seen.tips, (QStringList{notice("bad@example.test"), "连接超时"}));
    EXPECT_EQ(seen.toasts, QStringList(3, "正在校验邮箱是否正确..."));
    // The progress toast is dismissed after each of the three checks, whether it succeeded or not.
    EXPECT_EQ(dismissed, 3);

    // Both failures are remembered; later checks ask nothing and show the notice at once.
    EXPECT_FALSE(QCoro::waitFor(SysEmail::verifyEmail("bad@example.test")));
    EXPECT_FALSE(QCoro::waitFor(SysEmail::verifyEmail("down@example.test")));
    // Still three entries after five calls, so the last two were answered from the remembered
    // list.
    EXPECT_EQ(asked, (QStringList{"good@example.test", "bad@example.test", "down@example.test"}));
    EXPECT_EQ(seen.tips.mid(2), (QStringList{notice("bad@example.test"), notice("down@example.test")}));
    // The valid address is not in the list, and the failed ones stand in the order they were
    // checked.
    EXPECT_EQ(SysEmail::errorEmailList(), (QStringList{"bad@example.test", "down@example.test"}));
}

// A line break in an address makes headerLines fail, while one in a subject is accepted as long as
// it cannot start a header line of its own.
TEST(SmtpHeaders, AnAddressWithALineBreakIsRefused)
{
    SmtpMessage m;
    m.fromAddress = "shop@example.test";
    m.to = "a@b.test\r\nRCPT TO:<other@evil.test>";
    EXPECT_FALSE(SmtpClient::headerLines(m).ok());
    m.to = "a@b.test";
    m.subject = "line\r\nBcc: other@evil.test";
    const auto lines = SmtpClient::headerLines(m);
    ASSERT_TRUE(lines.ok());
    // Looks through every line, because the text after the break could otherwise end up as a
    // separate Bcc header and add a recipient.
    for (const QByteArray &l : lines.value())
        EXPECT_FALSE(l.contains("Bcc:")) << l.toStdString();
}

} // namespace
