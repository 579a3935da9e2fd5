#include "pages/base/customer_info_page.h"

#include "model/cust_info_model.h"
#include "util/translate.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QLabel>
#include <QVBoxLayout>

Result<CustomerInfoPage::Args> CustomerInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = arguments.toMap();
    if (map.contains(QStringLiteral("customer"))) {
        const QVariant customer = map.value(QStringLiteral("customer"));
        if (!customer.canConvert<CustomerData>())
            return Error{QStringLiteral("customer is no customer record")};
        args.customer = customer.value<CustomerData>();
    }
    args.name = map.value(QStringLiteral("name")).toString();
    args.edit = map.value(QStringLiteral("edit")).toBool();
    return args;
}

CustomerInfoPage::CustomerInfoPage(const Args &args) : m_args(args), m_model(std::make_unique<CustInfoModel>())
{
    setObjectName(QStringLiteral("CustomerInfoPage"));
    m_model->nameText = args.customer ? args.customer->name : args.name;
    if (args.customer)
        m_model->telText = args.customer->tel;
}

CustomerInfoPage::~CustomerInfoPage() = default;

QWidget *CustomerInfoPage::title()
{
    auto *t = new QLabel(m_args.customer ? tt(QStringLiteral("客户详情")) : tt(QStringLiteral("新增客户")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *CustomerInfoPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    ItemEditor::Params name;
    name.title = new QLabel(tt(QStringLiteral("客户名称")));
    name.titleWidth = 80;
    name.iniValue = m_model->nameText;
    name.autofocus = !m_args.customer;
    name.onChanged = [this](const QString &text) { m_model->nameText = text; };
    auto *nameEditor = new ItemEditor(std::move(name));
    m_name = nameEditor->editor();
    column->addWidget(nameEditor);
    ItemEditor::Params tel;
    tel.title = new QLabel(tt(QStringLiteral("联系电话")));
    tel.titleWidth = 80;
    tel.iniValue = m_model->telText;
    tel.onChanged = [this](const QString &text) { m_model->telText = text; };
    auto *telEditor = new ItemEditor(std::move(tel));
    m_tel = telEditor->editor();
    column->addWidget(telEditor);
    column->addStretch(1);
    return body;
}

void CustomerInfoPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> CustomerInfoPage::save()
{
    if (m_saving)
        co_return;
    m_saving = true;
    const QPointer<CustomerInfoPage> alive(this);
    const std::optional<qint64> id = m_args.customer ? std::optional<qint64>(m_args.customer->id) : std::nullopt;
    const std::optional<CustomerData> saved = co_await m_model->saveCustomerInfo(id);
    if (!alive)
        co_return;
    m_saving = false;
    if (saved)
        Routes::inst().back(QVariant::fromValue(*saved));
}
