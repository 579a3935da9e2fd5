#pragma once

#include "services/smtp_client.h"
#include "services/sys_email.h"
#include "support/loopback_smtp.h"
#include "util/session.h"
#include "widgets/dialog/send_email_dialog.h"

#include <QDir>
#include <QFile>
#include <QString>

// What a screen test needs to send a mail for real: one loopback SMTP server for the test suite,
// its certificate trusted, the media folder inside the test's own folder, the real mail dialog and
// the session's sender mailbox on that server.
class LoopbackMail
{
public:
    static void startSuite()
    {
        s_smtp = new LoopbackSmtp(QStringLiteral("shop@example.test"), QStringLiteral("right-secret"));
    }
    static void stopSuite()
    {
        delete s_smtp;
        s_smtp = nullptr;
    }
    static LoopbackSmtp &smtp() { return *s_smtp; }

    // Points the mail path of one test at the server, with media under folder; false when the
    // server did not start.
    static bool setUp(const QString &folder)
    {
        if (!s_smtp || s_smtp->port() <= 0)
            return false;
        s_smtp->clear();
        SmtpClient::setExtraCaFileForTest(s_smtp->caFile());
        const QString media = QDir(folder).filePath(QStringLiteral("media"));
        QDir().mkdir(media, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SysEmail::hooks().mediaDir = [media] { return media; };
        SysEmail::hooks().mailDialog = [](const MailDraft &draft, QObject *screen) {
            return SendEmailDialog::ask(draft, screen);
        };
        Session s = session();
        s.mail = EmailSettings{"shop@example.test", "127.0.0.1", s_smtp->port(), "right-secret", "栎川测试商行"};
        setSession(std::move(s));
        return true;
    }
    static void tearDown()
    {
        SysEmail::hooks() = SysEmail::Hooks{};
        SmtpClient::setExtraCaFileForTest({});
    }

private:
    static inline LoopbackSmtp *s_smtp = nullptr;
};
