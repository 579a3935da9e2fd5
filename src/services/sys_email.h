#pragma once

#include "util/json.h"
#include "util/result.h"
#include "util/session.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// A document offered for sending: the bytes, the proposed recipient and subject, and the kind
// ("pdf" or "png"), which is also the attachment's extension.
struct MailDraft
{
    QByteArray bytes;
    QString recipient;
    QString subject;
    QString kind;
};

// Checks addresses with the service before a verification code goes to them, and sends one
// document as an attachment to a trading partner's mailbox, through the firm's own
// mail server. The screens around it are reached through hooks that the upper layers install
// at start-up (tests install their own); toasts and tips go through uiSeam().
class SysEmail
{
public:
    struct Hooks
    {
        // The temporary media folder made at start-up. It must be the user's own, of mode 0700
        // (made so when missing); any other is refused.
        std::function<QString()> mediaDir;
        // A confirmation question; true when the user confirms.
        std::function<QCoro::Task<bool>(const QString &question)> confirm;
        // Opens the sender mailbox settings page.
        std::function<void()> openEmailConfig;
        // The mail dialog over the calling screen: shows the draft and calls sendMail from its
        // send button; answers the recipient text when a mail went out, an empty text when the
        // user gave up or the screen is no longer shown.
        std::function<QCoro::Task<QString>(const MailDraft &draft, QObject *screen)> mailDialog;
        // GET "sys/login/verify_email" with the query {"email": address}: the answer map, or the
        // failure message the HTTP client gives.
        std::function<QCoro::Task<Result<Json>>(const QString &address)> verifyRequest;
        // Removes every toast on screen.
        std::function<void()> dismissToasts;
    };
    static Hooks &hooks();

    // True when the service says the address is valid. An address that did not check valid (also
    // when only the request failed) is remembered for the run and refused at once later.
    static QCoro::Task<bool> verifyEmail(QString address);
    static const QStringList &errorEmailList();
    static void resetForTest();

    // Asks for the mailbox settings when they are missing, otherwise opens the mail dialog over
    // the calling screen, unless that screen has gone meanwhile. Answers what the dialog answers
    // (empty when nothing was sent).
    static QCoro::Task<QString> sendTpEmail(QByteArray bytes, QPointer<QObject> screen, QString recipient,
                                            QString subject, QString kind);

    // The send button of the mail dialog: checks the fields, writes the attachment into the media
    // folder as a new file (numbered when the subject's name is taken), sends, and tells the user
    // how it went. onSent runs on success, before the success
    // tips (the dialog closes there). True when the mail went out.
    static QCoro::Task<bool> sendMail(MailDraft draft, QString recipient, QString subject, QString message,
                                      std::function<void()> onSent = {});

    // The attachment's name for a subject: the subject with "/" and "\" turned into "-", so that
    // a subject holding a date such as 01/12/2026 still names one file.
    static QString attachmentName(const QString &subject);
    // The attachment file: media folder / attachmentName "." kind. Fails when that or the kind is
    // still not a single file name, so nothing is written outside the media folder.
    static Result<QString> attachmentPath(const QString &mediaDir, const QString &subject, const QString &kind);
};
