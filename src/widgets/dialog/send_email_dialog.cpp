/*
 * Builds a mail form around one draft and hands the result to a waiting coroutine. ask() opens the
 * dialog over the screen's window and suspends on m_answer. A press of the send button goes
 * through send(), whose callback stores the recipient in m_sentTo and accepts. Accepting and
 * rejecting both end in the finished signal, which settles m_answer with m_sentTo, so an empty
 * text means that no send was reported before the dialog closed.
 */
#include "util/translate.h"
#include "widgets/dialog/send_email_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDialogWidth = 400;
constexpr int kPreviewSize = 50;
constexpr int kMessageLines = 12;

QPixmap pdfIcon()
{
    QPixmap pm(kPreviewSize, kPreviewSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFE5252A));
    p.drawRoundedRect(QRectF(6, 2, 38, 46), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRectF(6, 2, 38, 46), Qt::AlignCenter, QStringLiteral("PDF"));
    return pm;
}

// Fits the image into the preview square without distorting it: 200 by 100 pixels become 50 by 25.
// Bytes that cannot be decoded give a null pixmap, which leaves the attachment label blank.
QPixmap picture(const QByteArray &bytes)
{
    QPixmap pm;
    pm.loadFromData(bytes);
    if (pm.isNull())
        return pm;
    return pm.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// The draft has been moved into m_draft by the time the body runs, so the fields are filled from
// m_draft and not from the parameter.
SendEmailDialog::SendEmailDialog(MailDraft draft, QWidget *parent) : QDialog(parent), m_draft(std::move(draft))
{
    setFixedWidth(kDialogWidth);
    m_recipient = new QLineEdit(m_draft.recipient);
    m_subject = new QLineEdit(m_draft.subject);
    m_message = new QPlainTextEdit;
    // Room for twelve text lines plus the document margin and the frame, both at top and bottom.
    // With a line spacing of 16, a margin of 4 and a frame of 1 that is 192 + 8 + 2 = 202 pixels.
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * kMessageLines +
                              2 * static_cast<int>(m_message->document()->documentMargin()) +
                              2 * m_message->frameWidth());
    // Enter moves on to the next field instead of pressing a button.
    connect(m_recipient, &QLineEdit::returnPressed, m_subject, [this] { m_subject->setFocus(); });
    connect(m_subject, &QLineEdit::returnPressed, m_message, [this] { m_message->setFocus(); });

    auto *attachment = new QLabel;
    attachment->setFixedSize(kPreviewSize, kPreviewSize);
    attachment->setPixmap(m_draft.kind == QLatin1String("pdf") ? pdfIcon() : picture(m_draft.bytes));

    auto *form = new QFormLayout;
    form->addRow(tt(QStringLiteral("收件人\n邮箱")), m_recipient);
    form->addRow(tt(QStringLiteral("标题")), m_subject);
    form->addRow(tt(QStringLiteral("内容")), m_message);
    form->addRow(tt(QStringLiteral("附件")), attachment);

    auto *giveUp = new QPushButton(tt(QStringLiteral("放弃")));
    m_sendButton = new QPushButton(tt(QStringLiteral("发送邮件")));
    for (QPushButton *b : {giveUp, m_sendButton}) {
        // Push buttons in a QDialog are auto-default, so without this Enter in a line edit could
        // also click one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(giveUp, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sendButton, &QPushButton::clicked, this, &SendEmailDialog::send);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(giveUp);
    buttons->addWidget(m_sendButton);

    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);

    connect(this, &QDialog::finished, this, [this] { m_answer.settle(m_sentTo); });
}

SendEmailDialog::~SendEmailDialog()
{
    // Torn down with its window before it closed: the waiter hears that no mail went out.
    m_answer.settle(QString());
}

void SendEmailDialog::send()
{
    // Copied at the press, so the answer names the address this mail was sent to even if the field
    // is edited meanwhile.
    const QString recipient = m_recipient->text();
    QPointer<SendEmailDialog> self(this);
    // Not awaited: the dialog stays usable while the mail goes out.
    SysEmail::sendMail(m_draft, recipient, m_subject->text(), m_message->toPlainText(), [self, recipient] {
        if (!self)
            return;
        // Must be set before accept(), which emits finished; the handler there reads m_sentTo for
        // the answer.
        self->m_sentTo = recipient;
        self->accept();
    });
}

QCoro::Task<QString> SendEmailDialog::ask(MailDraft draft, QObject *screen)
{
    auto *parent = qobject_cast<QWidget *>(screen);
    // Covers a null screen, an object that is not a widget and a hidden widget. The screen pointer
    // is not used after the wait begins, so it may go away meanwhile.
    if (!parent || !parent->isVisible())
        co_return QString();
    QPointer<SendEmailDialog> dialog = new SendEmailDialog(std::move(draft), parent->window());
    // Closing must not delete the dialog; it is released below, once the answer is in.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    const QString sentTo = co_await dialog->m_answer.result();
    // The parent window may have destroyed the dialog during the wait, in which case the QPointer
    // is null.
    if (dialog)
        dialog->deleteLater();
    co_return sentTo;
}
