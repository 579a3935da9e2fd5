#include "pages/base/sku/sku_info_page.h"

#include "model/sku_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/editor/text_editor.h"

#include <QRegularExpression>
#include <QVariantMap>

Result<SkuInfoPage::Args> SkuInfoPage::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.canConvert<Args>())
        return arguments.value<Args>();
    if (arguments.typeId() != QMetaType::QVariantMap)
        return Error{QStringLiteral("the arguments are no map of a SKU group")};
    const QVariantMap map = arguments.toMap();
    Args args;
    const QVariant group = map.value(QStringLiteral("group"));
    if (group.isValid() && !group.isNull()) {
        if (!group.canConvert<SkuGroupData>())
            return Error{QStringLiteral("\"group\" is no SKU group record")};
        args.group = group.value<SkuGroupData>();
    }
    const QString action = map.value(QStringLiteral("action"), QStringLiteral("ADD")).toString();
    if (action != QLatin1String("ADD") && action != QLatin1String("EDIT"))
        return Error{QStringLiteral("\"action\" is neither ADD nor EDIT")};
    args.action = action == QLatin1String("ADD") ? InfoAction::ADD : InfoAction::EDIT;
    bool number = false;
    args.typeId = map.value(QStringLiteral("type_id")).toLongLong(&number);
    if (!number || (args.typeId != 1 && args.typeId != 2))
        return Error{QStringLiteral("\"type_id\" is neither 1 nor 2")};
    args.typeName = map.value(QStringLiteral("type_name")).toString();
    return args;
}

SkuInfoPage::SkuInfoPage(const Args &args)
    : RecordEditPage(QStringLiteral("SkuInfoPage"),
                     args.action == InfoAction::ADD
                         ? tt(QStringLiteral("新增")) + args.typeName + tt(QStringLiteral("组"))
                         : args.typeName + tt(QStringLiteral("组"))),
      m_args(args)
{
}

void SkuInfoPage::buildFields()
{
    m_name = addField(tt(QStringLiteral("名称")), m_args.group.groupName.value_or(QString()), true);
    QStringList names;
    for (const SkuGroupDataSkuList &v : m_args.group.skuList)
        names << v.name;
    m_values = addField(m_args.typeName, names.join(QLatin1Char(',')));
    m_values->setHintText(tt(QStringLiteral("多个用英文逗号分隔")));
}

QCoro::Task<std::optional<QVariant>> SkuInfoPage::saveRecord()
{
    // Values kept from the group keep their ids, so an edit renames rather than replaces them.
    Json skuList = Json::array();
    static const QRegularExpression separators(QStringLiteral("[,，]"));
    for (const QString &part : m_values->text().split(separators, Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        Json value{{"id", nullptr}, {"name", jsonOf(name)}};
        for (const SkuGroupDataSkuList &v : m_args.group.skuList)
            if (v.name == name && v.id)
                value["id"] = *v.id;
        skuList.push_back(std::move(value));
    }
    const Json refusal = co_await SkuModel::saveData(m_args.action, m_args.group.groupId, m_name->text().trimmed(),
                                                     std::move(skuList), m_args.typeId, m_args.typeName);
    if (refusal.empty())
        co_return QVariant(true);
    uiToast(jsonValueText(refusal.value("msg", Json())));
    co_return std::nullopt;
}
