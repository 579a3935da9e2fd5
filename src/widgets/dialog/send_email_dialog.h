#pragma once

#include "services/sys_email.h"
#include "widgets/dialog/dialog_outcome.h"

#include <QDialog>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The mail dialog: recipient, subject and message for one document, with the attachment shown.
// "发送邮件" sends (each press a send of its own); the dialog closes only after a mail went out,
// or when the user gives up.
class SendEmailDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SendEmailDialog(MailDraft draft, QWidget *parent = nullptr);
    ~SendEmailDialog() override;

    // Shows the dialog over the screen and answers the recipient text once a mail went out, an
    // empty text when the user gave up, the screen is not shown, or the window (or the dialog)
    // is destroyed while it waits. SysEmail's mailDialog hook.
    static QCoro::Task<QString> ask(MailDraft draft, QObject *screen);

    QString sentTo() const { return m_sentTo; }

private:
    void send();

    MailDraft m_draft;
    QString m_sentTo;
    QLineEdit *m_recipient = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QPushButton *m_sendButton = nullptr;
    DialogOutcome<QString> m_answer;
};
