#include "pages/base/customer/customer_info_page.h"

#include "model/cust_info_model.h"
#include "util/translate.h"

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
    args.continueAdding = map.value(QStringLiteral("continueAdding")).toBool();
    args.initialName = map.value(QStringLiteral("initialName")).toString();
    args.initialPhone = map.value(QStringLiteral("initialPhone")).toString();
    args.presetName = map.value(QStringLiteral("presetName")).toString();
    return args;
}

CustomerInfoPage::CustomerInfoPage(const Args &args)
    : RecordEditPage(QStringLiteral("CustomerInfoPage"),
                     args.customer ? tt(QStringLiteral("客户详情")) : tt(QStringLiteral("新增客户"))),
      m_args(args), m_model(std::make_unique<CustInfoModel>())
{
    m_model->nameText = args.customer ? args.customer->name : args.initialName;
    if (args.customer)
        m_model->telText = args.customer->tel;
}

CustomerInfoPage::~CustomerInfoPage() = default;

void CustomerInfoPage::buildFields()
{
    m_name = addField(tt(QStringLiteral("客户名称")), m_model->nameText, !m_args.customer,
                      [this](const QString &text) { m_model->nameText = text; });
    m_tel = addField(tt(QStringLiteral("联系电话")), m_model->telText, false,
                     [this](const QString &text) { m_model->telText = text; });
}

QCoro::Task<std::optional<QVariant>> CustomerInfoPage::saveRecord()
{
    const std::optional<qint64> id = m_args.customer ? std::optional<qint64>(m_args.customer->id) : std::nullopt;
    const std::optional<CustomerData> saved = co_await m_model->saveCustomerInfo(id);
    if (!saved)
        co_return std::nullopt;
    co_return QVariant::fromValue(*saved);
}
