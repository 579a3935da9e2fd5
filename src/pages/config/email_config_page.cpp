/*
 * Edits the firm's mailbox settings through a working copy. The constructor fills m_values from
 * Firm::data, the editors made in buildBody write each change back into m_values, and save checks
 * that copy, sends it and puts it into Firm::data only after the server has accepted it. Texts,
 * values and editors are all indexed by Field, so their orders have to agree.
 */
#include "pages/config/email_config_page.h"

#include "model/firm.h"
#include "pages/config/settings_rows.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {
// The title, hint line and blank-field tips of each field, translated.
struct FieldText
{
    QString title;
    QString hint;
    QString emptyTips;
};

// The entries stand in the order of Field: buildBody and save pick them by the same index as the
// values. An entry added or moved here alone would put a caption or a tip on the wrong field.
std::array<FieldText, 4> fieldTexts()
{
    return {{
        {tt(QStringLiteral("发件人邮箱")), tt(QStringLiteral("填写您自己的邮箱地址，例：zhangsan@163.com")),
         tt(QStringLiteral("发件人邮箱不能为空"))},
        {tt(QStringLiteral("smtp服务器")), tt(QStringLiteral("例：smtp.qq.com、smtp.163.com")),
         tt(QStringLiteral("smtp服务器地址不能为空"))},
        {tt(QStringLiteral("smtp端口")), tt(QStringLiteral("例：465/25/587等")),
         tt(QStringLiteral("smtp服务器端口不能为空"))},
        {tt(QStringLiteral("smtp授权密码")), tt(QStringLiteral("登录邮箱，获取开通smtp的授权密码")),
         tt(QStringLiteral("smtp授权密码不能为空"))},
    }};
}

} // namespace

EmailConfigPage::EmailConfigPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("EmailConfigPage"));
    const FirmData &firm = Firm::data;
    // The order is again that of Field. The port is kept as text for its editor, so 465 becomes
    // "465", and save turns it back into a number.
    m_values = {firm.email, firm.smtpHost, QString::number(firm.smtpPort), firm.smtpPassword};
}

QWidget *EmailConfigPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("邮箱配置")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *EmailConfigPage::buildBody()
{
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;

    auto *note = settingsText(
        tt(QStringLiteral("1、如果你希望软件能直接给客户等邮箱发送账单等，可在这里配置你的发件人邮箱。")) +
            QLatin1Char('\n') +
            tt(QStringLiteral("2、smtp服务器、端口及密码，可登录您自己的电子邮箱，然后在设置里面查看和开通smtp授"
                              "权获取，然后填写到这里保存。")),
        12, QFont::Normal, st.secondaryText);

    const auto texts = fieldTexts();
    auto *card = new FieldCard;
    auto *rows = Column{Margins{15, 5, 15, 15}}.build();
    card->setLayout(rows);
    for (int i = 0; i < 4; ++i) {
        TextEditor::Params p;
        // Taken from m_values rather than from Firm::data, so a rebuild brings back what was typed
        // and not yet saved.
        p.initialText = m_values[size_t(i)];
        p.maxLength = 100;
        p.font = sysFont(14.2 * ENV::fontScale);
        p.height = 36;
        p.fillColor = st.pageBackground; // the field shows as a field on the card
        p.onChange = [this, i](const QString &text) { m_values[size_t(i)] = text; };
        // The keyboard's next action moves on to the following field.
        p.onSubmit = [this, i](const QString &) {
            // The next editor is looked up when the key is pressed, because it does not exist yet
            // when this handler is made. From index 2 the focus goes to 3; at 3 there is no next
            // field and nothing happens.
            if (i + 1 < 4 && m_fields[size_t(i + 1)])
                m_fields[size_t(i + 1)]->focusField();
        };
        auto *editor = new TextEditor(std::move(p));
        editor->setObjectName(QStringLiteral("emailConfigField%1").arg(i));
        if (i == Password) {
            // The echo mode belongs to QLineEdit, so the cast comes first; an editor built on
            // another widget would be left as it is.
            if (auto *line = qobject_cast<QLineEdit *>(editor->field()))
                line->setEchoMode(QLineEdit::Password);
        }
        m_fields[size_t(i)] = editor;
        const FieldText &f = texts[size_t(i)];
        rows->addSpacing(10);
        rows->addWidget(settingsText(f.title, 14.2, QFont::Bold, st.text));
        rows->addSpacing(3);
        rows->addWidget(settingsText(f.hint, 12, QFont::Normal, st.secondaryText));
        rows->addSpacing(6);
        rows->addWidget(editor);
    }

    return Column{Margins{15, 12, 15, 15}, note, Space{12}, card, Stretch{}}.emerge();
}

void EmailConfigPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> EmailConfigPage::save()
{
    // One save at a time: a second success would go back a second time and close the screen
    // beneath this one.
    if (m_saving)
        co_return;
    const auto texts = fieldTexts();
    for (int i = 0; i < 4; ++i) {
        // Stops at the first blank field, so one tip shows at a time. Spaces alone count as blank,
        // but the trimmed text is used for this test only.
        if (m_values[size_t(i)].trimmed().isEmpty()) {
            uiTips(texts[size_t(i)].emptyTips);
            co_return;
        }
    }
    // Sent as typed; the port as the whole number it reads as.
    const QString email = m_values[Email], host = m_values[Host], password = m_values[Password];
    const qint64 port = strToInt(m_values[Port]);
    m_saving = true;
    QPointer<EmailConfigPage> self(this);
    Firm::FirmUpdate update;
    update.email = email;
    update.smtpHost = host;
    update.smtpPort = port;
    update.smtpPassword = password;
    const bool ok = co_await Firm::updateFirm(std::move(update));
    // Cleared after a failure too, so that the user can save again; if the page is gone there is
    // no flag left to clear.
    if (self)
        m_saving = false;
    if (!ok)
        co_return; // the request layer has told the user
    // Filled from the local copies, not from m_values: the user may have typed on during the
    // request, or closed the page. The firm's data thus matches what the server accepted in either
    // case.
    Firm::data.email = email;
    Firm::data.smtpPort = port;
    Firm::data.smtpHost = host;
    Firm::data.smtpPassword = password;
    // Comes after all four assignments, so that what is published holds the complete new settings.
    Firm::publishSession();
    uiToast(tt(QStringLiteral("邮箱配置保存成功")));
    // The user may have left or opened another screen during the request. Going back is right only
    // while this page is on top; otherwise it would close a screen that has nothing to do with the
    // save.
    if (self && Routes::inst().navigatorKey()->top() == self.data())
        Routes::inst().back();
}
