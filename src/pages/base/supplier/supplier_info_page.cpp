#include "pages/base/supplier/supplier_info_page.h"

#include "model/supplier_info_model.h"
#include "util/translate.h"

Result<SupplierInfoPage::Args> SupplierInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = arguments.toMap();
    if (map.contains(QStringLiteral("supplier"))) {
        const QVariant supplier = map.value(QStringLiteral("supplier"));
        if (!supplier.canConvert<SupplierData>())
            return Error{QStringLiteral("supplier is no supplier record")};
        args.supplier = supplier.value<SupplierData>();
    }
    args.continueAdding = map.value(QStringLiteral("continueAdding")).toBool();
    args.initialName = map.value(QStringLiteral("initialName")).toString();
    args.initialPhone = map.value(QStringLiteral("initialPhone")).toString();
    args.presetName = map.value(QStringLiteral("presetName")).toString();
    return args;
}

SupplierInfoPage::SupplierInfoPage(const Args &args)
    : RecordEditPage(QStringLiteral("SupplierInfoPage"),
                     args.supplier ? tt(QStringLiteral("供应商详情")) : tt(QStringLiteral("新增供应商"))),
      m_args(args), m_model(std::make_unique<SupplierInfoModel>())
{
    m_model->nameText = args.supplier ? args.supplier->name : args.initialName;
    if (args.supplier)
        m_model->telText = args.supplier->tel;
}

SupplierInfoPage::~SupplierInfoPage() = default;

void SupplierInfoPage::buildFields()
{
    m_name = addField(tt(QStringLiteral("供应商名称")), m_model->nameText, !m_args.supplier,
                      [this](const QString &text) { m_model->nameText = text; });
    m_tel = addField(tt(QStringLiteral("联系电话")), m_model->telText, false,
                     [this](const QString &text) { m_model->telText = text; });
}

QCoro::Task<std::optional<QVariant>> SupplierInfoPage::saveRecord()
{
    const std::optional<qint64> id = m_args.supplier ? m_args.supplier->id : std::nullopt;
    const std::optional<SupplierData> saved = co_await m_model->saveSupplierInfo(id);
    if (!saved)
        co_return std::nullopt;
    co_return QVariant::fromValue(*saved);
}
