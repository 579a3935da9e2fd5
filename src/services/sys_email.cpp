#include "services/sys_email.h"
#include "util/translate.h"

#include "services/smtp_client.h"
#include "util/private_temp.h"
#include "util/single_file_name.h"
#include "util/ui_seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

void toast(const QString &message, int ms = 4000)
{
    if (uiSeam().toast)
        uiSeam().toast(message, ms);
}

// Shown without waiting for the user to close it.
void tips(const QString &message)
{
    uiTips(message); // not awaited
}

void failed(const QString &why)
{
    tips(ttArgs(QStringLiteral("邮件发送失败,%s\n\n请检查系统邮箱配置是否有误"), {why}));
}

// Writes the attachment as a new file of the user's own folder, so that nothing another program
// planted there (a link to some other file above all) is written through. A name already taken
// gets a numbered one; the mail still names the attachment after the subject. Answers the path.
Result<QString> writeAttachment(const QString &folder, const QString &name, const QByteArray &bytes)
{
    if (const Result<void> checked = PrivateTemp::ensureFolder(folder); !checked)
        return checked.error();
    Result<PrivateTemp::NewFile> created = PrivateTemp::createNewFile(folder, name);
    if (!created)
        return created.error();
    const PrivateTemp::NewFile made = std::move(created).value();
    if (made.file->write(bytes) != bytes.size() || !made.file->flush()) {
        const QString why = made.file->errorString();
        made.file->close();
        QFile::remove(made.path);
        return makeError(why);
    }
    made.file->close();
    return made.path;
}

QStringList &failedAddresses()
{
    static QStringList list;
    return list;
}

} // namespace

const QStringList &SysEmail::errorEmailList()
{
    return failedAddresses();
}

void SysEmail::resetForTest()
{
    failedAddresses().clear();
    hooks() = Hooks{};
}

QCoro::Task<bool> SysEmail::verifyEmail(QString address)
{
    // The part between the two marks (the address) is drawn highlighted.
    const QString notice = ttArgs(
        QStringLiteral(
            "邮箱账号校验失败，将无法收到验证码进行注册。请仔细检查邮箱 ┋%s┋ 是否输入正确？请返回修改或者换一个试试。"),
        {address});
    if (failedAddresses().contains(address)) {
        tips(notice);
        co_return false;
    }
    toast(tt(QStringLiteral("正在校验邮箱是否正确...")), 100000);
    bool valid = false;
    if (hooks().verifyRequest) {
        const Result<Json> answer = co_await hooks().verifyRequest(address);
        if (answer) {
            const Json &map = answer.value();
            if (map.is_object() && map.contains("data") && map["data"].is_object()) {
                const Json &data = map["data"];
                valid = data.contains("valid") && data["valid"].is_boolean() && data["valid"].get<bool>();
            }
            if (!valid)
                tips(notice);
        } else {
            tips(answer.error().message);
        }
    }
    if (hooks().dismissToasts)
        hooks().dismissToasts();
    if (!valid)
        failedAddresses().append(address);
    co_return valid;
}

SysEmail::Hooks &SysEmail::hooks()
{
    static Hooks h;
    return h;
}

QString SysEmail::attachmentName(const QString &subject)
{
    return fileNameOf(subject);
}

Result<QString> SysEmail::attachmentPath(const QString &mediaDir, const QString &subject, const QString &kind)
{
    if (mediaDir.isEmpty())
        return makeError(QStringLiteral("No media folder"));
    const QString name = attachmentName(subject);
    if (!isSingleFileName(name) || !isSingleFileName(kind))
        return makeError(QStringLiteral("The subject cannot be used as a file name: %1").arg(subject));
    return QDir(mediaDir).filePath(name + '.' + kind);
}

QCoro::Task<QString> SysEmail::sendTpEmail(QByteArray bytes, QPointer<QObject> screen, QString recipient,
                                           QString subject, QString kind)
{
    const EmailSettings settings = session().mail;
    if (!settings.isConfigured()) {
        bool go = false;
        if (hooks().confirm) {
            const QString question = QStringLiteral("您还没有配置好您的发件人邮箱，请先去 系统 -> 邮箱配置 进行配置");
            go = co_await hooks().confirm(question);
        }
        if (go && hooks().openEmailConfig)
            hooks().openEmailConfig();
        co_return QString();
    }
    if (!hooks().mailDialog || !screen)
        co_return QString();
    const MailDraft draft{std::move(bytes), std::move(recipient), std::move(subject), std::move(kind)};
    const QString answer = co_await hooks().mailDialog(draft, screen.data());
    co_return answer;
}

QCoro::Task<bool> SysEmail::sendMail(MailDraft draft, QString recipient, QString subject, QString message,
                                     std::function<void()> onSent)
{
    if (recipient.trimmed().isEmpty()) {
        toast(tt(QStringLiteral("收件人邮箱不能为空!")));
        co_return false;
    }
    if (subject.trimmed().isEmpty()) {
        toast(tt(QStringLiteral("邮件标题不能为空!")));
        co_return false;
    }
    toast(tt(QStringLiteral("正在发送邮件...")));

    const QString mediaDir = hooks().mediaDir ? hooks().mediaDir() : QString();
    const auto path = attachmentPath(mediaDir, subject, draft.kind);
    if (!path) {
        failed(path.error().message);
        co_return false;
    }
    const Result<QString> written = writeAttachment(mediaDir, QFileInfo(path.value()).fileName(), draft.bytes);
    if (!written) {
        failed(written.error().message);
        co_return false;
    }

    const EmailSettings settings = session().mail;
    SmtpMessage m;
    m.host = settings.smtpHost;
    m.port = settings.port();
    m.user = settings.email;
    m.password = settings.smtpPassword;
    m.fromAddress = settings.email;
    m.fromName = settings.firmName;
    m.to = recipient;
    m.subject = subject;
    m.body = message;
    m.attachmentPath = written.value();
    m.attachmentName = QFileInfo(path.value()).fileName();
    const Result<void> sent = co_await SmtpClient::send(std::move(m));
    if (!sent) {
        failed(sent.error().message);
        co_return false;
    }
    if (onSent)
        onSent();
    tips(ttArgs(QStringLiteral("邮件已成功发送到%s"), {recipient}));
    co_return true;
}
