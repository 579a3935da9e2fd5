/*
 * Leads from a report row to its bills, either as a filtered bill list in a new tab or as one bill
 * with the others to step through. For the list, rowFilter narrows the report's filter to the row
 * and its result is what openBillList takes; when it gives none there is nothing to open. For a
 * single bill, openRowBill reads the id and type from the row and lets stepList collect the
 * neighbours from the grid's loaded rows.
 */
#include "forms/report/report_drill.h"

#include "forms/bill/bill_list_form.h"
#include "util/time_utils.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/routes.h"

#include <QSet>
#include <QTime>

namespace ReportDrill {

namespace {
const QString kBillListRoute = QStringLiteral("BillListForm");

// Narrows by one grouping when it is on: the row's id (idField) and name (nameField) make the
// record put stores. False when the row lacks the id: the row then stands for no bills.
template <class Record, class Put>
bool narrowBy(bool on, const DataRow &row, const char *idField, const char *nameField, Put put)
{
    // A grouping that is off counts as done, so the && chain in rowFilter goes on to the next one.
    if (!on)
        return true;
    const std::optional<qint64> id = gridRowInt(row, QString::fromLatin1(idField));
    if (!id)
        return false;
    Record r;
    r.id = *id;
    r.name = gridRowText(row, QString::fromLatin1(nameField));
    put(std::move(r));
    return true;
}

} // namespace

std::optional<BillListDrawerData> rowFilter(const ReportDrawerData &filter, const DataRow &row, const Groups &groups)
{
    // The filter belongs to the report, so the narrowing is done on a clone.
    BillListDrawerData out = filter.clone();
    out.status = 3;

    if (groups.date) {
        const Result<std::optional<QDateTime>> day = strToDate(gridRowText(row, QStringLiteral("date")));
        // Two tests: the text must parse, and it must hold a date. The time of day is dropped, so
        // a row at 14:30 covers 00:00:00 to 23:59:59 of its day.
        if (day && day->has_value()) {
            const QDate d = (*day)->date();
            out.begDate = QDateTime(d, QTime(0, 0, 0));
            out.endDate = QDateTime(d, QTime(23, 59, 59));
        }
    }
    if (groups.sku) {
        const std::optional<qint64> id = gridRowInt(row, QStringLiteral("spec_id"));
        if (!id)
            return std::nullopt;
        out.specId = *id;
    }
    // The chain stops at the first missing id and leaves out half narrowed, which is why it is
    // then thrown away. Each record replaces the report's choice instead of adding to it: a report
    // filtered by three partners gives a list for the row's partner alone.
    const bool whole =
        narrowBy<WhseData>(groups.warehouse, row, "whse_id", "whse_name",
                           [&out](WhseData w) { out.warehouse = std::move(w); })
        && narrowBy<TpData>(groups.partner, row, "tp_id", "tp_name",
                            [&out](TpData tp) { out.tpList = {std::move(tp)}; })
        && narrowBy<GoodsListData>(groups.goods, row, "goods_id", "goods_name",
                                   [&out](GoodsListData g) { out.goodsList = {std::move(g)}; })
        && narrowBy<ShopListData>(groups.shop, row, "shop_id", "shop_name",
                                  [&out](ShopListData s) { out.shopData = std::move(s); })
        && narrowBy<OwnerData>(groups.owner, row, "owner_id", "owner_name",
                               [&out](OwnerData o) { out.owner = std::move(o); })
        && narrowBy<GoodsClassData>(groups.goodsClass, row, "class_id", "class_name",
                                    [&out](GoodsClassData c) { out.goodsClass = std::move(c); });
    if (!whole)
        return std::nullopt;
    return out;
}

void openBillList(QList<qint64> typeIds, BillListDrawerData filter)
{
    BillListForm::Args args;
    args.typeIdList = std::move(typeIds);
    args.drawerData = std::move(filter);
    // The factory holds its own copy of args, so it can run after this function has returned, and
    // each run starts from the same arguments.
    FormRoutes::inst().newTab([args] { return new BillListForm(args); }, kBillListRoute);
}

// Rows with the bill ids 7, 0, 7, 9 give 7, 7, 9, or 7, 9 with eachBillOnce. The order of the rows
// is kept, and a kept bill takes its type from its first row.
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
        // A missing type does not drop the bill; it is entered with type 0.
        list.append(BillListItem{*id, gridRowInt(row, typeField).value_or(0)});
    }
    return list;
}

void openRowBill(const FormGridController &grid, const DataRowPtr &row, const QString &idField,
                 const QString &typeField)
{
    const std::optional<qint64> billId = gridRowInt(row, idField);
    if (!billId)
        return;
    const qint64 type = gridRowInt(row, typeField).value_or(0);
    // false keeps repeats, so a bill with several rows in the grid appears once for each of them
    // while stepping.
    FormRoutes::inst().goBillForm(
        type, {.billId = *billId, .nextBillList = stepList(grid.rows(), idField, typeField, false)});
}

} // namespace ReportDrill
