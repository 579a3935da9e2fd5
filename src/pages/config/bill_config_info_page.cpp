#include "pages/config/bill_config_info_page.h"

#include "model/firm.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// Bill types whose flow has three steps (orders and sales); the others have two.
bool threeSteps(qint64 type) { return type == 3 || type == 4 || type == 5 || type == 6; }

QStringList statusPieces(const QString &text)
{
    QStringList kept;
    for (const QString &piece : text.split(QLatin1Char(',')))
        if (!piece.trimmed().isEmpty())
            kept << piece;
    return kept;
}
} // namespace

BillConfigInfoPage::BillConfigInfoPage(Args args, QWidget *parent) : InfoPageState(parent), m_config(std::move(args.config))
{
    setObjectName(QStringLiteral("BillConfigInfoPage"));
}

QString BillConfigInfoPage::normaliseStatusNames(const QString &text)
{
    QString unified = text;
    unified.replace(QString::fromUtf8("，"), QStringLiteral(","));
    return statusPieces(unified).join(QLatin1Char(','));
}

std::optional<QString> BillConfigInfoPage::checkConfig(const BillConfigData &config)
{
    const qint64 type = config.typeId.value_or(0);
    const QString typeName = config.typeName.value_or(QString());
    const int pieces = int(statusPieces(config.statusName).size());
    if (threeSteps(type) && pieces != 3)
        return ttArgs(QStringLiteral("%s的流程命名不能为空，且必须为3个"), {typeName});
    if (!threeSteps(type) && pieces != 2)
        return ttArgs(QStringLiteral("%s的流程命名不能为空，且必须为2个"), {typeName});
    if (config.prefix.value_or(QString()).size() > 10)
        return tt(QStringLiteral("编号前缀不能超过10个字符长度"));
    if (typeName.size() > 50)
        return tt(QStringLiteral("单据类型名称不能超过50个字符长度"));
    return std::nullopt;
}

Json BillConfigInfoPage::saveBody(const BillConfigData &c)
{
    Json body = Json::object();
    body["type_id"] = jsonOf(c.typeId);
    body["max_number"] = jsonOf(c.maxNumber);
    body["prefix"] = jsonOf(c.prefix);
    body["type_name"] = jsonOf(c.typeName);
    body["short_name"] = jsonOf(c.shortName);
    body["status_name"] = jsonOf(c.statusName);
    body["show_debt"] = c.showDebt;
    body["show_discount"] = c.showDiscount;
    body["show_expenses"] = c.showExpenses;
    body["show_pay"] = c.showPay;
    body["show_send"] = c.showSend;
    body["show_attach"] = c.showAttach;
    body["show_other"] = c.showOther;
    body["multi_stock"] = c.multiStock;
    body["show_rate_spec"] = c.showRateSpec;
    return body;
}

QWidget *BillConfigInfoPage::title()
{
    auto *t = new QLabel(m_config.typeName.value_or(QString()) + QLatin1Char(' ') + tt(QStringLiteral("配置")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *BillConfigInfoPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(15, 12, 15, 15);
    column->setSpacing(6);
    column->addWidget(plainLabel(tt(QStringLiteral("单据数据配置")), 13, st.secondaryText));
    struct Row
    {
        Field field;
        const char *label;
        QString value;
    };
    const Row rows[] = {
        {TypeName, "类型名称", m_config.typeName.value_or(QString())},
        {ShortName, "简称", m_config.shortName.value_or(QString())},
        {StatusName, "流程命名", m_config.statusName},
        {Prefix, "单据编号前缀", m_config.prefix.value_or(QString())},
    };
    for (const Row &row : rows) {
        column->addWidget(plainLabel(tt(QString::fromUtf8(row.label)), 14.2, st.text, QFont::Bold));
        TextEditor::Params p;
        p.initialText = row.value;
        p.maxLength = 50;
        p.height = 36;
        p.fillColor = st.pageBackground;
        const Field field = row.field;
        p.onChange = [this, field](const QString &text) {
            switch (field) {
            case TypeName: m_config.typeName = text; break;
            case ShortName: m_config.shortName = text; break;
            case StatusName: m_config.statusName = normaliseStatusNames(text); break;
            case Prefix: m_config.prefix = text; break;
            }
        };
        auto *editor = new TextEditor(std::move(p));
        editor->setObjectName(QStringLiteral("billConfigField%1").arg(int(field)));
        m_fields[size_t(field)] = editor;
        column->addWidget(editor);
    }
    column->addStretch(1);
    return box;
}

void BillConfigInfoPage::onSaveInfo() { save(); }

QCoro::Task<void> BillConfigInfoPage::save()
{
    // One save at a time: a second success would close the screen beneath this one.
    if (m_saving)
        co_return;
    if (const std::optional<QString> failure = checkConfig(m_config)) {
        uiTips(*failure); // not awaited
        co_return;
    }
    QPointer<BillConfigInfoPage> self(this);
    m_saving = true;
    const bool confirmed = co_await uiConfirm(tt(QStringLiteral("确认保存当前配置吗？")));
    if (!self)
        co_return;
    if (!confirmed) {
        m_saving = false;
        co_return;
    }
    const BillConfigData sent = m_config;
    const auto answer =
        co_await apiRequest<Json>(Method::POST, QStringLiteral("other/config/bill"), Json::object(), saveBody(sent));
    if (!self)
        co_return;
    m_saving = false;
    if (!answer.ok)
        co_return; // the client has told the user
    if (sent.typeId)
        Firm::billConfigList.insert(*sent.typeId, sent);
    Firm::loadBillConfig(); // not awaited
    Routes::inst().back(true);
}
