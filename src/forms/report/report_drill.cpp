#include "forms/report/report_drill.h"

#include "forms/bill/bill_list_form.h"
#include "util/time_utils.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/route/routes.h"

#include <QSet>
#include <QTime>

namespace ReportDrill {

namespace {
const QString kBillListRoute = QStringLiteral("BillListForm");
} // namespace

std::optional<BillListDrawerData> rowFilter(const ReportDrawerData &filter, const DataRow &row, const Groups &groups)
{
    BillListDrawerData out = filter.clone();
    out.status = 3;
    const auto idOf = [&row](const char *field) { return gridRowInt(row, QString::fromLatin1(field)); };
    const auto nameOf = [&row](const char *field) { return gridRowText(row, QString::fromLatin1(field)); };

    if (groups.date) {
        const Result<std::optional<QDateTime>> day = strToDate(gridRowText(row, QStringLiteral("date")));
        if (day && day->has_value()) {
            const QDate d = (*day)->date();
            out.begDate = QDateTime(d, QTime(0, 0, 0));
            out.endDate = QDateTime(d, QTime(23, 59, 59));
        }
    }
    if (groups.warehouse) {
        const std::optional<qint64> id = idOf("whse_id");
        if (!id)
            return std::nullopt;
        WhseData w;
        w.id = *id;
        w.name = nameOf("whse_name");
        out.warehouse = w;
    }
    if (groups.partner) {
        const std::optional<qint64> id = idOf("tp_id");
        if (!id)
            return std::nullopt;
        TpData tp;
        tp.id = *id;
        tp.name = nameOf("tp_name");
        out.tpList = {tp};
    }
    if (groups.goods) {
        const std::optional<qint64> id = idOf("goods_id");
        if (!id)
            return std::nullopt;
        GoodsListData g;
        g.id = *id;
        g.name = nameOf("goods_name");
        out.goodsList = {g};
    }
    if (groups.sku) {
        const std::optional<qint64> id = idOf("spec_id");
        if (!id)
            return std::nullopt;
        out.specId = *id;
    }
    if (groups.shop) {
        const std::optional<qint64> id = idOf("shop_id");
        if (!id)
            return std::nullopt;
        ShopListData s;
        s.id = *id;
        s.name = nameOf("shop_name");
        out.shopData = s;
    }
    if (groups.owner) {
        const std::optional<qint64> id = idOf("owner_id");
        if (!id)
            return std::nullopt;
        OwnerData o;
        o.id = *id;
        o.name = nameOf("owner_name");
        out.owner = o;
    }
    if (groups.goodsClass) {
        const std::optional<qint64> id = idOf("class_id");
        if (!id)
            return std::nullopt;
        GoodsClassData c;
        c.id = *id;
        c.name = nameOf("class_name");
        out.goodsClass = c;
    }
    return out;
}

void openBillList(QList<qint64> typeIds, BillListDrawerData filter)
{
    BillListForm::Args args;
    args.typeIdList = std::move(typeIds);
    args.drawerData = std::move(filter);
    FormRoutes::inst().newTab(new BillListForm(std::move(args)), kBillListRoute);
}

BillList stepList(const std::vector<DataRowPtr> &rows, const QString &idField, const QString &typeField,
                  bool eachBillOnce)
{
    BillList list;
    list.reserve(qsizetype(rows.size()));
    QSet<qint64> seen;
    if (eachBillOnce)
        seen.reserve(qsizetype(rows.size()));
    for (const DataRowPtr &row : rows) {
        const std::optional<qint64> id = gridRowInt(row, idField);
        // Records read with a default give a line without its bill the id 0: no bill.
        if (!id || *id <= 0)
            continue;
        if (eachBillOnce) {
            if (seen.contains(*id))
                continue;
            seen.insert(*id);
        }
        list.append(BillListItem{*id, gridRowInt(row, typeField).value_or(0)});
    }
    return list;
}

} // namespace ReportDrill
