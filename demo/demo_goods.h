#pragma once

// The goods side of the demo service's base data, shared by its files.
//
// Kept records (DemoDb "record" table), each as the JSON the client reads:
//   "unit"        UnitData (with its spec_list of packagings, whose ids are unique over all units)
//   "goods_class" GoodsClassData (par_id 0 for a top class)
//   "sku"         one colour (type_id 2) or size (type_id 1) value: id, type_id, group_id, name, sort_id
//   "sku_group"   group_id (= id), group_name, type_id, sku ids
//   "attr_type"   AttrTypeData; "attr" AttrData
//   "goods"       GoodsInfoData without stock (stock is the shared "stock" table), plus the
//                 service's own members "cost_price" and "top"
//   "combo_part"  one part of a combo goods: combo_id, goods_id, color_id, size_id, spec_id, qty

#include "demo/demo_service.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace DemoGoods {

// A goods record's "type": 0 goods, 1 a service (no stock), 2 a combo of other goods.
constexpr qint64 kComboType = 2;

// The stock table's SKU of a colour and a size (0 and 0: the goods has no SKUs). Colours and
// sizes share one id space, so the pair is one number.
inline qint64 skuId(qint64 colorId, qint64 sizeId)
{
    return colorId * 100000 + sizeId;
}

// Members of a body or a kept record, refusing a member of the wrong type.
qint64 intOf(const Json &object, const char *key, qint64 fallback = 0);
double realOf(const Json &object, const char *key, double fallback = 0);
QString textOf(const Json &object, const char *key);
bool boolOf(const Json &object, const char *key, bool fallback = false);
// Ids sent as "1,2,3", as a JSON array or as one number.
QList<qint64> idsOf(const Json &value);
QList<qint64> idsOfText(const QString &text);

// A goods, or the refusal that it does not exist.
Json goodsOrRefuse(DemoDb &db, qint64 id);

// The price of a goods' packaging for a price level (0 when it has none); the default packaging and the
// goods' default price when the level has no price of the packaging.
double levelPrice(const Json &goods, qint64 levelId, qint64 specId);
double costPrice(const Json &goods);

// The goods' SKUs as colour and size id pairs: one pair (0, 0) for a goods without any.
QList<std::pair<qint64, qint64>> skusOf(const Json &goods);

// Stock of a goods over warehouses (0: all); per SKU when a colour and size are given.
double stockOf(DemoDb &db, const Json &goods, qint64 whseId, std::optional<std::pair<qint64, qint64>> sku = {});

// Stock of a goods per stock SKU id (skuId()), in one warehouse or all (0).
QHash<qint64, double> stockBySku(DemoDb &db, qint64 goodsId, qint64 whseId);

// Saves a goods from the editor's body (new when id is none): checks it, keeps it and gives the
// list row of the saved goods. Refuses (nothing kept) a goods without a name, a taken code, an
// unknown unit, class, colour or size.
Json saveGoods(DemoDb &db, const Json &body, bool isNew);

// One goods a list query finds: its id and how many rows it has when the list shows one per
// colour and size.
struct GoodsHit
{
    qint64 id = 0;
    int skus = 1;
};
// The goods of the goods list's query ("q", "class_id", the filter keys, "asc"/"desc"), in its
// order: what "base/goods/list" and "base/goods/count" list. Searched, filtered and sorted in
// SQL on the list's own columns; no goods record is read.
QList<GoodsHit> selectGoods(DemoCall &call);
// A condition on "goods_row g" that every goods whose name, code or barcode holds q (as a
// case-insensitive search finds it) meets, its binds appended; empty when SQL cannot narrow
// that search. The rows it lets through are tested exactly by the caller.
QString searchPrefilter(const QString &q, QVariantList &binds);
// How many goods selectGoods() finds.
qint64 countGoods(DemoCall &call);
// The rows of one page of selectGoods() (pages count from 1), each a goods id and, with
// expandSku, which of its colour and size rows (else 0); cut in SQL but for a search.
QList<std::pair<qint64, int>> pageOfGoods(DemoCall &call, int page, int size, bool expandSku);
// The kept goods of the ids, in their order (an id without a goods is left out).
QList<Json> goodsOfIds(DemoDb &db, const QList<qint64> &ids);
// The goods records of selectGoods(): what a batch change of "edit_all" changes.
QList<Json> filteredGoods(DemoCall &call);

// The stock of a page of goods, read in one query: what stockOf() answers for each of them.
class PageStock
{
public:
    PageStock(DemoDb &db, const QList<qint64> &goodsIds);
    // Over warehouses (0: all); per SKU when a colour and size are given.
    double qty(qint64 goodsId, qint64 whseId, std::optional<std::pair<qint64, qint64>> sku = {}) const;

private:
    struct Row
    {
        qint64 sku, whse;
        double qty;
    };
    QHash<qint64, QList<Row>> m_rows; // per goods, in the stock table's order
};
// The top class above a class (the class itself when it is one).
qint64 topClassOf(DemoDb &db, qint64 classId);
// The ids of a class and of every class under it.
QSet<qint64> classAndBelow(DemoDb &db, qint64 classId);
// The "sort_id" of a new class under parent: right after the sibling currId when given (moving
// the later siblings down), else after every class.
qint64 newClassSortId(DemoDb &db, qint64 parent, std::optional<qint64> currId);

// Refuses a SKU type other than 2 (colours) and 1 (sizes).
void checkSkuType(qint64 type);
// A new colour or size in a group (the type's first group when none is given), after the group's
// other values; refuses an empty or long name and one the group has already.
Json addSku(DemoDb &db, qint64 type, qint64 group, const QString &name, std::optional<qint64> stdId);

// Paths of the goods area.
void installBasePaths(DemoService &service);
void installBillPaths(DemoService &service);
void installEditPaths(DemoService &service);
// The batch changes of the desktop goods list and the prices they preview.
void installBatchPaths(DemoService &service);
// The combo list, a combo's parts, saving and deleting combos.
void installComboPaths(DemoService &service);
// The share prices, share scenes and mini-program codes of the goods share.
void installSharePaths(DemoService &service);
// A QR code of the text as PNG bytes; empty when the text cannot be encoded.
QByteArray qrPng(const QString &text);
// The unit list's and the unit editor's paths.
void installUnitPaths(DemoService &service);
// The SKU group list's and editor's paths.
void installSkuPaths(DemoService &service);
// The attribute list's and editor's paths.
void installAttrPaths(DemoService &service);
// The batches in stock that the phone goods entry sheet reloads after a warehouse change.
void installPhoneSheetPaths(DemoService &service);
// The goods a workbook of bill lines names, and the packagings its rows add to goods.
void installExcelBillPaths(DemoService &service);

// The firm's colours (type 2) or sizes (type 1) of the trade's standard ones, taken into the
// firm's own when it has none of that name yet.
QList<qint64> firmSkusOfStd(DemoDb &db, qint64 type, const QList<qint64> &stdIds);

// The row of a combo goods as the combo list reads it (GoodsComboData).
Json comboRow(DemoDb &db, const Json &goods);

// The row of a goods as the goods list reads it (GoodsListData); its stock from the page's when
// given.
Json listRowOf(DemoDb &db, const Json &goods, qint64 whseId, bool withPrice, const PageStock *stock = nullptr);

} // namespace DemoGoods
