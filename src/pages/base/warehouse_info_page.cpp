/*
 * Reads the route arguments, fills three text fields from the given warehouse or from an empty
 * record, and sends the edited texts to WarehouseModel when saveRecord runs.
 */
#include "pages/base/warehouse_info_page.h"

#include "model/warehouse_model.h"
#include "util/translate.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/route_args.h"

Result<WarehouseInfoPage::Args> WarehouseInfoPage::Args::fromVariant(const QVariant &arguments)
{
    const Result<std::optional<WhseData>> whse = routeOptionalValue<WhseData>(arguments, "warehouse record");
    if (!whse)
        return whse.error();
    return Args{.whse = *whse};
}

WarehouseInfoPage::WarehouseInfoPage(const Args &args)
    : RecordEditPage(QStringLiteral("WarehouseInfoPage"),
                     args.whse ? tt(QStringLiteral("仓库详情")) : tt(QStringLiteral("新增仓库"))),
      m_args(args)
{
}

void WarehouseInfoPage::buildFields()
{
    const WhseData whse = m_args.whse.value_or(WhseData());
    m_name = addField(tt(QStringLiteral("仓库名称")), whse.name, !m_args.whse);
    m_tel = addField(tt(QStringLiteral("联系电话")), whse.tel, false);
    m_address = addField(tt(QStringLiteral("地址")), whse.address, false);
}

QCoro::Task<std::optional<QVariant>> WarehouseInfoPage::saveRecord()
{
    WarehouseModel::SaveArgs args;
    args.address = m_address->text();
    args.tel = m_tel->text();
    // The id and the in-use state come from the opened record, since the page has no field for
    // them; a missing status is read as 1, in use.
    if (m_args.whse) {
        args.id = m_args.whse->id;
        args.status = m_args.whse->status.value_or(1) != 0;
    }
    const std::optional<WhseData> saved = co_await WarehouseModel::saveWhseInfo(m_name->text(), args);
    // No record back means no result, so the caller gets nothing to hand on.
    if (!saved)
        co_return std::nullopt;
    co_return QVariant::fromValue(*saved);
}
