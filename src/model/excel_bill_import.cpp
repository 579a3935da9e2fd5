/*
 * Checks a workbook and turns its rows, one after another, into lines of the bill being entered.
 * openBillWorkbook decides whether a file can be taken; importExcelBill opens the import dialog
 * and gives the sheet it answers to a BillImportRun. The run looks up the goods of all rows in one
 * call, then builds line, SKU, batch, serial numbers and warehouse row by row and appends the line
 * to the bill last. A row that cannot be taken goes to a failure list and the next one follows.
 * User and server are awaited in between, so stopped() is asked before work goes on.
 */
#include "model/excel_bill_import.h"

#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/goods_info_model.h"
#include "model/sku_model.h"
#include "model/unit_model.h"
#include "model/warehouse_model.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/translate_fix.h"
#include "util/ui_seam.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <exception>

// Bill lines read from a workbook into the bill being entered.

namespace {

// openBillWorkbook turns away a first row of any other width. The row limit is also written out in
// the text of its message, so the two have to change together.
constexpr int kColumns = 20;
constexpr int kMaxRows = 500;
// The progress box counts the preparation as its first 50 steps.
constexpr int kPrepareSteps = 50;

// QStringList::value gives an empty text for a column past the row's end, so a short row reads
// like one with empty cells and no caller has to check its length.
QString cell(const QStringList &row, int column)
{
    return row.value(column);
}

// A unit-rate cell: no number, or one out of range, reads 0.
double rateNumber(const QString &text)
{
    const double value = strToDouble(text.trimmed());
    return std::isfinite(value) ? value : 0;
}

// A quantity or price cell: an empty one reads 0, as before. A text the firm's number style cannot
// read ("abc", "12 pcs"), or whose group marks stand inside a group ("1,5"), is none: taken as 0 a
// stock-take line would count the goods as gone, taken as 15 it would count ten times too many.
std::optional<double> number(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    return tryStrToDouble(t);
}

QString num(int n)
{
    return QString::number(n);
}

// Compares names without regard to case and returns a copy, which stays valid when the firm's list
// is changed or reloaded later.
std::optional<WhseData> firmWarehouse(const QString &name)
{
    for (const WhseData &whse : Firm::warehouseList) {
        if (whse.name.compare(name, Qt::CaseInsensitive) == 0)
            return whse;
    }
    return std::nullopt;
}

// An integer member of an answer map; none when it holds none.
std::optional<qint64> intMember(const Json &map, const char *key)
{
    // Strict about the type: an id sent as the text "12" or as 12.0 counts as none.
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

// A rate that is missing or no number reads 1, so the spec then counts as one base unit.
double rateMember(const Json &map)
{
    if (map.is_object()) {
        const auto it = map.find("unit_rate");
        if (it != map.end() && it->is_number())
            return it->get<double>();
    }
    return 1;
}

// The null character keeps the two parts apart: code "A" with name "BC" and code "AB" with name
// "C" would otherwise give the same key.
QString codeNameKey(const QString &code, const QString &name)
{
    return code + QChar(0) + name;
}

} // namespace

// Remembers whether a form was there at the start, because a null m_form alone cannot tell a form
// that was closed from one that was never given.
BillImportRun::BillImportRun(BM &bm, QPointer<QObject> form, bool expand, ExcelModel::ImportedLine onLine)
    : m_bm(bm), m_bill(bm.alive()), m_form(form), m_hadForm(!form.isNull()), m_expand(expand),
      m_onLine(std::move(onLine)), m_edit(&bm)
{
}

// Looks at the code and name headings only, so run() can use it to skip a title row wherever it
// stands in the sheet.
bool BillImportRun::isTitleRow(const QStringList &row)
{
    return cell(row, ColCode) == tFix(QStringLiteral("货号")) && cell(row, ColName) == tFix(QStringLiteral("品名"));
}

// Builds three indexes from upper-case code and name to a position in m_matches. They hold
// positions and not pointers, and they fit only this list, so they are rebuilt whenever it is
// replaced.
void BillImportRun::setMatches(QList<BillImportGoodsData> matches)
{
    m_matches = std::move(matches);
    m_byCodeName.clear();
    m_byCode.clear();
    m_byName.clear();
    // The first goods of the server's order wins, as a scan from the front would find it.
    for (qsizetype i = 0; i < m_matches.size(); ++i) {
        const QString code = m_matches[i].code.toUpper();
        const QString name = m_matches[i].name.toUpper();
        if (const QString key = codeNameKey(code, name); !m_byCodeName.contains(key))
            m_byCodeName.insert(key, i);
        if (!m_byCode.contains(code))
            m_byCode.insert(code, i);
        if (!m_byName.contains(name))
            m_byName.insert(name, i);
    }
}

// An empty part is ignored: with only a code the code decides, with both given both have to fit
// the same goods. A code that exists under another name is therefore no match, and the row becomes
// new goods. The pointer leads into m_matches, so additions made through it are seen by later
// rows; it must not be kept across setMatches.
BillImportGoodsData *BillImportRun::findMatch(const QString &code, const QString &name)
{
    const QString c = code.toUpper();
    const QString n = name.toUpper();
    std::optional<qsizetype> at;
    if (c.isEmpty() && n.isEmpty())
        at = m_matches.isEmpty() ? std::nullopt : std::optional<qsizetype>(0);
    else if (c.isEmpty())
        at = m_byName.contains(n) ? std::optional<qsizetype>(m_byName.value(n)) : std::nullopt;
    else if (n.isEmpty())
        at = m_byCode.contains(c) ? std::optional<qsizetype>(m_byCode.value(c)) : std::nullopt;
    else if (const auto it = m_byCodeName.constFind(codeNameKey(c, n)); it != m_byCodeName.cend())
        at = *it;
    return at ? &m_matches[*at] : nullptr;
}

void BillImportRun::fail(const QString &title, const QStringList &row)
{
    m_failures.append({title, row});
}

// The price level that fills in an empty price cell. For the listed bill types it is the firm's
// first level whose type is not "P"; for the others it is the customer's own level, where 0 counts
// as none. Without a level _handOver leaves the price as read.
std::optional<qint64> BillImportRun::trackLevel() const
{
    static const QList<qint64> ownLevelTypes{7, 8, 9, 10, 11, 12, 19};
    if (ownLevelTypes.contains(m_bm.typeId)) {
        for (const PriceLevelData &level : Firm::priceLevelList) {
            if (level.type.optional().value_or(QString()) != QStringLiteral("P"))
                return level.id.optional();
        }
        return std::nullopt;
    }
    if (m_bm.customer.levelId && *m_bm.customer.levelId != 0)
        return m_bm.customer.levelId;
    return std::nullopt;
}

// The sheet is taken by value because rows refers into it across all awaits of this coroutine.
QCoro::Task<void> BillImportRun::run(XlsxSheet sheet)
{
    const QList<QStringList> &rows = sheet.rows;
    UiProgressOptions options;
    // With 3 rows the maximum is 53: preparation stands at 50 and the rows move the box to 50, 51
    // and 52.
    options.maximum = int(rows.size()) + kPrepareSteps;
    options.message = tt(QStringLiteral("开始导入..."));
    UiProgress progress(options);

    std::optional<QString> error;
    try {
        progress.set(kPrepareSteps, tt(QStringLiteral("正在加载仓库资料...")));
        const std::optional<qint64> billWhse = m_bm.warehouse().id;
        QList<Json> items;
        for (const QStringList &row : rows) {
            if (isTitleRow(row))
                continue;
            const QString whseName = cell(row, ColWhse).trimmed();
            // A warehouse name the firm does not know is not asked about yet; the lookup uses the
            // bill's warehouse, and _addWarehouse puts the question when the row's turn comes.
            std::optional<qint64> whseId = billWhse;
            if (!whseName.isEmpty()) {
                if (const std::optional<WhseData> whse = firmWarehouse(whseName))
                    whseId = whse->id;
            }
            items.append(Json{{"code", jsonOf(cell(row, ColCode).toUpper())},
                              {"name", jsonOf(cell(row, ColName).toUpper())},
                              {"whse_id", jsonOf(whseId)}});
        }
        progress.set(kPrepareSteps, tt(QStringLiteral("正在检测已有货品信息...")));
        // One lookup for the whole sheet, done before the first row, since the rows are matched
        // against its answer. The bill may be gone by the time it arrives, hence the check right
        // after.
        setMatches(co_await m_edit.wait(m_bm.prepareImportGoodsList(std::move(items))));
        if (stopped())
            co_return;

        for (qsizetype k = 0; k < rows.size(); ++k) {
            progress.set(int(k) + kPrepareSteps, ttArgs(QStringLiteral("正在导入第%s行数据..."), {num(int(k))}));
            const QStringList &row = rows[k];
            // The row number in the failure texts counts from 1 and includes the title row, so it
            // agrees with the number the spreadsheet shows: index 1, the first row below the
            // title, is row 2.
            const int n = int(k) + 1;
            if (isTitleRow(row))
                continue;
            // Counts the rows tried, failed ones included and title rows not, which lets the
            // result page set the failures against the total.
            ++m_counted;
            if (cell(row, ColCode).isEmpty() && cell(row, ColName).isEmpty()) {
                fail(ttArgs(QStringLiteral("excel第%s行，货号和名称同时为空，不能导入"), {num(n)}), row);
                continue;
            }
            co_await takeRow(row, n);
            if (stopped())
                co_return;
        }
    } catch (const std::exception &e) {
        // Only the text is kept here, because C++ does not allow co_await inside a catch handler;
        // it is shown after the box is closed. Lines already handed over stay in the bill, and the
        // result page is not opened.
        error = QString::fromUtf8(e.what());
    }
    progress.close();
    if (error) {
        co_await m_edit.wait(uiTips(*error));
        co_return;
    }
    if (m_form) {
        QVariantList failures;
        for (const ExcelImportFailure &f : m_failures)
            failures.append(QVariantMap{{QStringLiteral("title"), f.title}, {QStringLiteral("row"), f.row}});
        // Not awaited: the dialog stays while the bill is worked on.
        uiOpenRoute(ExcelModel::importResultRoute, QVariantMap{{QStringLiteral("typeId"), m_bm.typeId},
                                                               {QStringLiteral("counted"), m_counted},
                                                               {QStringLiteral("failures"), failures}});
    }
    uiDismissToasts();
}

// The steps build on each other: the SKU needs the line, and batch and serial numbers need the
// SKU. The line joins the bill only in _handOver, so a row that fails before leaves no partial
// line there, though entries already registered on the server remain.
QCoro::Task<void> BillImportRun::takeRow(QStringList row, int n)
{
    const std::shared_ptr<CartGoods> line = _addCartGoods(cell(row, ColCode), cell(row, ColName), row);
    GoodsSku *sku = co_await _addGoodsSku(line, row, n);
    // Null means a failed row or a stopped run. Both end the row here, and run() tells them apart
    // by asking stopped() next.
    if (!sku)
        co_return;
    GoodsBatch *batch = nullptr;
    if (!_addSkuBatch(*line, *sku, row, n, batch) || !_addSnList(*line, *sku, row, n))
        co_return;
    co_await _addWarehouse(line, row, n);
    if (stopped())
        co_return;
    co_await _handOver(line, sku, batch, row);
}

// Copies the matched goods into a new line, or starts a line for new goods from the row's texts.
// Each row gets a line of its own, even when an earlier row had the same goods. The lists of
// specs, colours and sizes are copied too, so that the findAdd calls in _addGoodsSku can recognise
// what the goods already have.
std::shared_ptr<CartGoods> BillImportRun::_addCartGoods(const QString &code, const QString &name,
                                                        const QStringList &row)
{
    auto line = std::make_shared<CartGoods>(&m_bm);
    if (const BillImportGoodsData *match = findMatch(code, name)) {
        line->id = match->id;
        line->code = match->code;
        line->name = match->name;
        line->unitId = match->unitId;
        line->unitType = match->unitType;
        line->batchState = match->batchState;
        line->expState = match->expState;
        line->expDays = match->expDays;
        line->snState = match->snState;
        line->defaultSpecId = match->defaultSpecId.optional().value_or(0);
        line->defaultSpecName = match->defaultSpecName;
        for (const BillImportGoodsDataSpecList &s : match->specList) {
            BillGoodsDataSpec spec;
            spec.id = s.id.optional().value_or(0);
            spec.name = s.name;
            spec.unitRate = s.unitRate;
            spec.price = 0;
            spec.discount = 1;
            line->specList.append(spec);
        }
        for (const BillImportGoodsDataColorList &c : match->colorList) {
            BillGoodsDataColor color;
            color.id = c.id.optional().value_or(0);
            color.name = c.name;
            line->colorList.append(color);
        }
        for (const BillImportGoodsDataSizeList &s : match->sizeList) {
            BillGoodsDataSize size;
            size.id = s.id.optional().value_or(0);
            size.name = s.name;
            line->sizeList.append(size);
        }
    } else {
        // No match: id 0 and newGoods mark goods that do not exist yet. The later steps then skip
        // the questions about missing specs and the checks of batch, shelf life and serial number
        // management.
        line->id = 0;
        line->code = code;
        line->name = name;
        line->newGoods = true;
        line->goodsComment = cell(row, ColComment);
    }
    line->unitName = cell(row, ColUnit);
    line->levelId = m_bm.tpLevelId();
    line->comment = cell(row, ColComment);
    line->expand = m_expand;
    return line;
}

// Gives the row's SKU, or null when the row failed or the run stopped. The cells are checked
// first, then missing specs, colours and sizes are confirmed and registered for existing goods,
// and only then is the SKU created, because its key is made of the ids found on the way.
QCoro::Task<GoodsSku *> BillImportRun::_addGoodsSku(std::shared_ptr<CartGoods> line, QStringList row, int n)
{
    const QString code = cell(row, ColCode);
    const QString name = cell(row, ColName);
    // The unit stands in for an empty spec: a row with no spec and the unit "box" is looked up as
    // spec "box". New goods need at least one of the two.
    const QString specText = cell(row, ColSpec).isEmpty() ? cell(row, ColUnit) : cell(row, ColSpec);
    const QString colorText = cell(row, ColColor);
    const QString sizeText = cell(row, ColSize);
    if (line->newGoods && specText.isEmpty()) {
        fail(ttArgs(QStringLiteral("excel第%s行，%s %s规格或单位名称为空，无法导入"), {num(n), code, name}), row);
        co_return nullptr;
    }
    // Read before anything is asked or added on the server for the row.
    const std::optional<double> qty = number(cell(row, ColQty));
    const QString dualQtyText = cell(row, ColDualQty).trimmed();
    const std::optional<double> dualQty = number(dualQtyText);
    // An empty cell passes as 0; only a text that cannot be read as a number fails the row.
    if (!qty || !dualQty) {
        fail(ttArgs(QStringLiteral("excel第%s行，%s %s 数量填写不正确!，无法导入"), {num(n), code, name}), row);
        co_return nullptr;
    }
    const std::optional<double> price = number(cell(row, ColPrice));
    if (!price) {
        fail(ttArgs(QStringLiteral("excel第%s行，%s %s 价格填写不正确!，无法导入"), {num(n), code, name}), row);
        co_return nullptr;
    }
    // These look the texts up in the line's lists. An entry the goods lack comes back with a
    // negative, temporary id, which is how the code below recognises what has to be registered.
    std::optional<BillGoodsDataSpec> spec = line->findAddSpec(specText);
    const std::optional<BillGoodsDataColor> color = line->findAddColor(colorText);
    const std::optional<BillGoodsDataSize> size = line->findAddSize(sizeText);
    if (!spec) {
        fail(ttArgs(QStringLiteral("excel第%s行，%s %s 的规格添加失败，无法导入"), {num(n), code, name}), row);
        co_return nullptr;
    }

    if (!line->newGoods) {
        const qint64 goodsId = line->id.value_or(0);
        BillImportGoodsData *match = findMatch(code, name);
        const qint64 unitId = line->unitId.value_or(0);
        // Asked only when the goods belong to a unit. The spec is then registered twice, first for
        // the unit and after that for the goods, since the second call needs the id the first one
        // returns.
        if (spec->id.optional().value_or(0) < 0 && unitId > 0) {
            const QStringList args{num(n), code, name, specText, line->unitName};
            UiConfirmOptions options;
            options.leftAligned = true;
            const bool add = co_await m_edit.wait(uiConfirm(
                ttArgs(QStringLiteral("excel第%s行\n\n%s %s 的规格 %s 在对应单位【%s】的规格中没有找到，确认添加吗？"),
                       args),
                options));
            if (stopped())
                co_return nullptr;
            if (!add) {
                fail(ttArgs(QStringLiteral("excel第%s行，%s %s 的规格 %s 在对应单位【%s】的规格中没有找到，没有导入"),
                            args),
                     row);
                co_return nullptr;
            }
            const std::optional<Json> added = co_await m_edit.wait(UnitModel::appendSpec(specText, unitId));
            if (stopped())
                co_return nullptr;
            // No answer, an answer without an integer id and a refused appendSku all end in the
            // same failure below.
            const std::optional<qint64> newId = added ? intMember(*added, "id") : std::nullopt;
            bool appended = false;
            if (newId) {
                appended = co_await m_edit.wait(
                    GoodsInfoModel::appendSku(goodsId, *newId, jsonMemberText(*added, "name"), rateMember(*added)));
                if (stopped())
                    co_return nullptr;
            }
            if (!appended) {
                fail(ttArgs(QStringLiteral("excel第%s行，%s %s 的单位规格添加失败，没有导入"), {num(n), code, name}),
                     row);
                co_return nullptr;
            }
            // spec is a copy, so the line's list and the copy are both moved from the temporary id
            // to the server's. The old id is kept for the search; if one of the two were left
            // behind, the SKU's key would name a spec the line does not list.
            const qint64 oldId = spec->id.optional().value_or(0);
            for (BillGoodsDataSpec &s : line->specList) {
                if (s.id.optional() == oldId)
                    s.id = *newId;
            }
            spec->id = *newId;
            // Later rows of this goods find the variant without asking again.
            if (match) {
                BillImportGoodsDataSpecList known;
                known.id = *newId;
                known.name = spec->name;
                known.unitRate = spec->unitRate;
                match->specList.append(known);
            }
        }

        // A colour (dimension 2, SKU type 2) or size (1, 1) the goods lacks: asked, then
        // registered for the goods. The line's list gets the server's id beside the temporary
        // one the SKU keeps, which the bill's save completes.
        struct Dimension
        {
            int type;
            QString text;
            bool isNew;
        };
        // Colour is asked before size. An absent colour or size is an empty optional and so never
        // new.
        const Dimension dims[] = {
            {2, colorText, color && color->id.optional().value_or(0) < 0},
            {1, sizeText, size && size->id.optional().value_or(0) < 0},
        };
        for (const Dimension &d : dims) {
            if (!d.isNew)
                continue;
            const QString typeName = CartGoods::getSkuTypeName(d.type);
            const bool add = co_await m_edit.wait(
                uiConfirm(ttArgs(QStringLiteral("excel第%s行，%s %s 的【%s】在货品的 %s 中没有找到，确认添加吗？"),
                                 {num(n), code, name, d.text, typeName})));
            if (stopped())
                co_return nullptr;
            // A refusal fails the whole row; a colour confirmed just before stays registered.
            if (!add) {
                fail(ttArgs(QStringLiteral("excel第%s行，%s %s 的 %s 在货品的 %s 中没有找到，没有导入"),
                            {num(n), code, name, d.text, typeName}),
                     row);
                co_return nullptr;
            }
            const std::optional<SkuInfoData> info =
                co_await m_edit.wait(SkuModel::searchAddSkuName(d.type, d.text, line->id));
            if (stopped())
                co_return nullptr;
            // Without an id there is nothing to learn; the row goes on with its temporary id.
            if (!info || !info->id.isSet())
                continue;
            const qint64 id = info->id.get();
            // The line's list and the remembered match learn the same entry.
            const auto learn = [&](auto &lineList, auto *matchList) {
                auto &entry = lineList.emplace_back();
                entry.id = id;
                entry.name = d.text;
                if (matchList) {
                    auto &known = matchList->emplace_back();
                    known.id = id;
                    known.name = d.text;
                }
            };
            if (d.type == 2)
                learn(line->colorList, match ? &match->colorList : nullptr);
            else
                learn(line->sizeList, match ? &match->sizeList : nullptr);
        }
    }

    // Read only now, since the registration above may have replaced the id.
    const qint64 specId = spec->id.optional().value_or(0);
    if (line->itemList.isEmpty()) {
        line->defaultSpecId = specId;
        line->defaultSpecName = spec->name;
    }
    // New goods or rows without a unit text take the spec's name as unit, the reverse of the
    // fallback for an empty spec.
    if (line->unitName.isEmpty())
        line->unitName = spec->name;
    if (const QString dualName = cell(row, ColDualName); !dualName.isEmpty())
        line->dualName = dualName;

    // The key always has all three dimensions, with 0 for a colour or size the row does not name.
    // A spec of id 15 without colour and size gives 0:15, 2:0, 1:0.
    SkuKey key{{0, specId},
               {2, color ? color->id.optional().value_or(0) : 0},
               {1, size ? size->id.optional().value_or(0) : 0}};
    const SkuNames names{{0, spec->name}, {2, colorText}, {1, sizeText}};
    GoodsSku *sku = line->findAddSku(key, names);
    if (const QString rate = cell(row, ColRate).trimmed(); !rate.isEmpty())
        sku->unitRate = rateNumber(rate);
    sku->stockQty = line->getGoodsSkuStock(key);
    sku->setQty(*qty);
    // An empty cell would read 0, so the text is asked: only a filled cell sets the second
    // quantity.
    if (!dualQtyText.isEmpty())
        sku->setDualQty(*dualQty);
    sku->price = *price;
    sku->cartPrice = sku->price;
    sku->custom1 = cell(row, ColCustom1);
    sku->custom2 = cell(row, ColCustom2);
    sku->custom3 = cell(row, ColCustom3);
    co_return sku;
}

// Returns false when the row has to be dropped, with the reason already on the failure list. True
// with a null batch means that the row names neither a batch nor a production date.
bool BillImportRun::_addSkuBatch(CartGoods &line, GoodsSku &sku, const QStringList &row, int n, GoodsBatch *&batch)
{
    batch = nullptr;
    const QString code = cell(row, ColBatch);
    const QString dateText = cell(row, ColProdDate);
    if (code.isEmpty() && dateText.isEmpty())
        return true;
    const QStringList names{num(n), line.code, line.name};
    const Result<QString> date = timeStrToDate(dateText);
    if (!date) {
        fail(ttArgs(QStringLiteral("excel第%s行，%s %s 生产日期格式不正确，无法导入，请按照excel通用格式录入"), names),
             row);
        return false;
    }
    // Existing goods are held to their settings: a batch code needs batch management and a
    // production date needs shelf life management. The row is refused rather than taken without
    // the value.
    if (!line.newGoods && !line.batchState && !code.isEmpty()) {
        fail(ttArgs(QStringLiteral("excel第%s行，%s %s，没有开启批次管理，批次【%s】录入无效！"),
                    names + QStringList{code}),
             row);
        return false;
    }
    if (!line.newGoods && !line.expState && !date->isEmpty()) {
        fail(ttArgs(QStringLiteral("excel第%s行，%s %s，没有开启保质期管理，生产日期【%s】录入无效！"),
                    names + QStringList{*date}),
             row);
        return false;
    }
    // New goods have no settings yet, so the filled cells switch them on: a batch code alone turns
    // on batches and leaves shelf life as it is.
    if (line.newGoods) {
        if (!code.isEmpty())
            line.batchState = true;
        if (!date->isEmpty())
            line.expState = true;
    }
    line.expDays = strToInt(cell(row, ColExpDays).trimmed());
    // The batch takes the SKU's whole quantity, which is why setQty has to run before this.
    batch = sku.findAddBatch(code, std::nullopt, *date, sku.qty);
    return true;
}

// An empty cell is fine and changes nothing. Serial numbers for existing goods that do not manage
// them fail the row; for new goods they are passed on without touching snState.
bool BillImportRun::_addSnList(CartGoods &line, GoodsSku &sku, const QStringList &row, int n)
{
    const QString sn = cell(row, ColSn).trimmed();
    if (sn.isEmpty())
        return true;
    if (!line.newGoods && !line.snState) {
        fail(ttArgs(QStringLiteral("excel第%s行，%s %s，没有开启序列号管理，序列号【%s】录入无效！"),
                    {num(n), line.code, line.name, sn}),
             row);
        return false;
    }
    sku.updateSnListStr(sn);
    return true;
}

// Never fails the row: a warehouse that is unknown, declined or not saved ends in the bill's own.
// The reference captures of take stay valid across the awaits because line and this coroutine's
// locals live in its frame.
QCoro::Task<void> BillImportRun::_addWarehouse(std::shared_ptr<CartGoods> line, QStringList row, int n)
{
    // m_expand decides whether the cell names the line's whseEx pair or its whse pair.
    const auto take = [&](const WhseData &whse) {
        if (m_expand) {
            line->whseExId = whse.id;
            line->whseExName = whse.name;
        } else {
            line->whseId = whse.id;
            line->whseName = whse.name;
        }
    };
    const QString name = cell(row, ColWhse).trimmed();
    if (!name.isEmpty()) {
        if (const std::optional<WhseData> whse = firmWarehouse(name)) {
            take(*whse);
            co_return;
        }
        const bool add = co_await m_edit.wait(
            uiConfirm(ttArgs(QStringLiteral("excel第%s行，%s %s 的仓库资料【%s】没有找到，确认添加这个新仓库吗？"),
                             {num(n), line->code, line->name, name})));
        if (stopped())
            co_return;
        if (add) {
            const std::optional<WhseData> saved = co_await m_edit.wait(WarehouseModel::saveWhseInfo(name));
            if (stopped())
                co_return;
            // A newly saved warehouse also joins the firm's list, so later rows with the same name
            // find it and the user is not asked again.
            if (saved) {
                take(*saved);
                // The firm's list may already have been reloaded with it.
                const bool known = std::any_of(Firm::warehouseList.cbegin(), Firm::warehouseList.cend(),
                                               [&](const WhseData &w) { return w.id == saved->id; });
                if (!known)
                    Firm::warehouseList.append(*saved);
                co_return;
            }
        }
    }
    // Reached with an empty cell as well as after a refusal or a failed save; here both pairs are
    // filled from the bill.
    line->whseId = m_bm.warehouse().id;
    line->whseName = m_bm.warehouse().name;
    line->whseExId = m_bm.warehouseEx().id;
    line->whseExName = m_bm.warehouseEx().name;
}

// The point where the line enters the bill. Everything that can fail the row has been checked
// before, so from here on the row counts as taken.
QCoro::Task<void> BillImportRun::_handOver(std::shared_ptr<CartGoods> line, GoodsSku *sku, GoodsBatch *batch,
                                           QStringList row)
{
    m_bm.goodsList.append(line);
    // Tests the cell and not the price, because an empty cell was read as 0 too: a typed "0" stays
    // 0, while an empty cell of existing goods gets the price of the tracked level. New goods have
    // no level prices to take.
    if (cell(row, ColPrice).trimmed().isEmpty() && !line->newGoods) {
        if (const std::optional<qint64> level = trackLevel()) {
            co_await m_edit.wait(line->setsPriceType(*level));
            if (stopped())
                co_return;
        }
    }
    // Comes after the price type, which may have changed the prices the total is made of.
    line->refreshTotal();
    if (m_onLine && m_form)
        m_onLine(*line, sku, batch);
}

// False means nothing was started: no form, a closed dialog or a bill that went away. True means
// the run took place, even when rows failed or it stopped early.
QCoro::Task<bool> ExcelModel::importExcelBill(BM &bm, QPointer<QObject> form, bool expand, ImportedLine onLine)
{
    if (!form)
        co_return false;
    const Alive alive = bm.alive();
    const QVariant answer = co_await uiOpenRoute(importDialogRoute, QVariantMap{{QStringLiteral("typeId"), bm.typeId}});
    // bm is only a reference and may be dead after the dialog, so the token taken before is asked
    // first. The type check covers a dialog closed without a sheet.
    if (!alive || !form || answer.metaType() != QMetaType::fromType<XlsxSheet>())
        co_return false;
    BillImportRun run(bm, form, expand, std::move(onLine));
    co_await run.run(answer.value<XlsxSheet>());
    co_return true;
}

// Sorts problems into two outcomes: Retry for those the user can cure with another file, with a
// message that says how, and Failed for other read errors, with the reader's own message.
ExcelModel::BillWorkbook ExcelModel::openBillWorkbook(const QString &path)
{
    BillWorkbook workbook;
    const Result<XlsxSheet> sheet = XlsxReader::readFile(path, kMaxRows);
    if (!sheet) {
        const Error &error = sheet.error();
        if (error.code == XlsxReader::kNoSheet) {
            workbook.outcome = BillWorkbook::Outcome::Retry;
            workbook.message = tt(QStringLiteral("excel文件读取失败！请确认是否为xlsx格式的文件"));
        } else if (error.code == XlsxReader::kTooManyRows) {
            workbook.outcome = BillWorkbook::Outcome::Retry;
            workbook.message = ttArgs(QStringLiteral("每张单最多500行明细，导入明细有%s行，请删除excel行数后分批导入"),
                                      {num(XlsxReader::rowCountOf(error))});
        } else {
            workbook.outcome = BillWorkbook::Outcome::Failed;
            workbook.message = error.message;
        }
        return workbook;
    }
    // An empty sheet gives an empty first row here, whose size of 0 fails the width check, so it
    // gets the same hint about the template.
    const QStringList first = sheet->rows.value(0);
    if (first.size() != kColumns || !BillImportRun::isTitleRow(first)) {
        workbook.outcome = BillWorkbook::Outcome::Retry;
        workbook.message =
            tt(QStringLiteral("上传文件内容有误，请先在左下角下载示例模板并打开，然后填写货品明细后再上传！"));
        return workbook;
    }
    workbook.outcome = BillWorkbook::Outcome::Accepted;
    workbook.sheet = *sheet;
    return workbook;
}
