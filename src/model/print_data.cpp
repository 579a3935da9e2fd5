/*
 * Merges a bill with a print template. buildPrintData first gathers the bill, firm, customer,
 * money and goods sections as JSON in moduleData, then buildPrintRowList walks the template rows
 * and fills printRows from it, so that order must stay. Table rows take a whole list from
 * moduleData; text rows look up single values and format them with formatPrint. Hidden prices are
 * replaced by text while the data is gathered, before any formatting. The finished rows are also
 * stored per bill id in billPrintRows.
 */
#include "model/print_model.h"

#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/firm.h"
#include "model/print_table_values.h"
#include "model/user_rights.h"
#include "util/currency.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/time_utils.h"

#include <cmath>

namespace {

// A date-time as the module data carries it: the records' ISO text.
std::optional<QDateTime> dateTimeOf(const Json &value)
{
    // A value that is no string or no ISO time gives none, and formatPrint then prints it like any
    // other value.
    if (!value.is_string())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Keep this list in step with printedDecimals: a type named here but without decimals there would
// make printedAmount return none for every number.
bool isNumberFormat(const QString &formatType)
{
    return formatType == QLatin1String("qty") || formatType == QLatin1String("total") ||
           formatType == QLatin1String("currency") || formatType == QLatin1String("price") ||
           formatType == QLatin1String("discount");
}

// The decimals a format type prints numbers with; none for a type that prints them as they are.
std::optional<int> printedDecimals(const QString &formatType)
{
    const std::optional<FirmConfigValues> &config = session().config;
    if (!config)
        return std::nullopt;
    if (formatType == QLatin1String("qty"))
        return config->decimalQty;
    if (formatType == QLatin1String("total") || formatType == QLatin1String("currency"))
        return config->decimalTotal;
    if (formatType == QLatin1String("price"))
        return config->decimalPrice;
    if (formatType == QLatin1String("discount"))
        return config->decimalDiscount;
    return std::nullopt;
}

bool hidesPrices(qint64 billType)
{
    return UserRights::masksCostOf(billType);
}

// The mask is a text, so formatPrint prints it unchanged under any number format. Assigning by key
// also adds the four keys to a line that lacks them.
void maskPrices(Json &line)
{
    for (const char *key : {"price", "cart_price", "total", "cart_total"})
        line[key] = "**";
}

Json goodsLineData(const CartGoods &goods, bool masked)
{
    Json line = cartGoodsToJson(goods);
    line["goods_comment"] = jsonOf(goods.goodsComment);
    line["goods_description"] = jsonOf(goods.goodsDescription.value_or(QString()));
    for (const AttrTypeData &type : Firm::attrTypeList) {
        if (!type.id)
            continue;
        // Every attribute type with an id gets a key, even without values: type 3 with red and
        // blue gives "attr_type_3": "red,blue", a type the goods lack gives an empty text.
        QStringList names;
        for (const BillGoodsDataAttr &attr : goods.attrList)
            if (attr.typeId == type.id)
                names << attr.name;
        line["attr_type_" + std::to_string(*type.id)] = jsonOf(names.join(u','));
    }
    // Masking runs after the line is filled, as anything written later would bring the prices
    // back. The line and its SKUs hold their own copies, so both are masked.
    if (masked) {
        maskPrices(line);
        for (Json &sku : line["item_list"])
            maskPrices(sku);
    }
    // A line's cost price is a cost on a bill of any type: a template field bound to it prints
    // masked to a user without the cost right.
    if (!UserRights::viewCostPrice())
        for (Json &sku : line["item_list"])
            if (sku.is_object() && sku.contains("bill_cost_price"))
                sku["bill_cost_price"] = "**";
    return line;
}

// Negative amounts stay, only zeros are dropped. If nothing remains the result is an empty array,
// not null.
Json nonZeroItems(const BillSubject &subject)
{
    Json items = Json::array();
    for (const auto &item : subject.itemList)
        if (item->money != 0)
            items.push_back(subjectItemToJson(*item));
    return items;
}

} // namespace

// Gives the number that formatPrint shows for the same value, so that an amount derived from it
// agrees with the printed digits. With format "total" and 2 decimals, 12.346 becomes 12.35. Both
// methods must therefore treat a format type alike.
std::optional<double> PrintModel::printedAmount(const Json &value, const QString &formatType)
{
    if (value.is_string()) {
        // A text prints unchanged, so the number in it is the amount as it stands: plain digits as
        // the records carry them, else a number written in the firm's style.
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        std::optional<double> x;
        if (const Result<Decimal> plain = Decimal::parse(text))
            x = plain->toDouble();
        else
            x = Currency::format().parse(text);
        // A text that is no number, or one too large for a double, has no amount.
        if (!x || !std::isfinite(*x))
            return std::nullopt;
        return x;
    }
    if (!value.is_number())
        return std::nullopt;
    const double x = value.get<double>();
    if (!std::isfinite(x))
        return std::nullopt;
    // Other format types print a number without the firm's decimals, so it is not rounded here
    // either.
    if (!isNumberFormat(formatType))
        return x;
    // Without the firm's decimals the number prints as nothing.
    const std::optional<int> decimals = printedDecimals(formatType);
    if (!decimals)
        return std::nullopt;
    return roundTo(x, *decimals);
}

// The kind of the value is tested before the format: number formats act on JSON numbers only, so
// the text "12.5" with "qty" prints as it stands. A number 0 prints empty in every format. A
// number under a date format is printed as a plain number.
QString PrintModel::formatPrint(const Json &value, const QString &formatType)
{
    if (value.is_null())
        return QString();
    if (value.is_number()) {
        if (formatType == QLatin1String("qty"))
            return roundToQty(value, {.emptyZero = true});
        if (formatType == QLatin1String("total"))
            return roundToTotal(value, {.emptyZero = true});
        if (formatType == QLatin1String("currency")) {
            // No symbol alone where the amount prints empty (0, NaN).
            if (roundToTotal(value, {.emptyZero = true}).isEmpty())
                return QString();
            return roundToCurrency(value, {.emptyZero = true});
        }
        if (formatType == QLatin1String("price"))
            return roundToPrice(value, {.emptyZero = true});
        if (formatType == QLatin1String("discount"))
            return roundToDiscount(value, true);
        return numToStr(value, {.emptyZero = true});
    }
    if (formatType == QLatin1String("date") || formatType == QLatin1String("date_time") ||
        formatType == QLatin1String("time")) {
        // A text that cannot be read as a time falls through and is printed unchanged.
        if (const std::optional<QDateTime> time = dateTimeOf(value)) {
            if (formatType == QLatin1String("date"))
                return timeToDate(time);
            if (formatType == QLatin1String("date_time"))
                return timeToDateTime(time);
            return timeToTime(*time);
        }
    }
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Left over here are booleans, arrays and objects.
    return jsonValueText(value);
}

// Has no co_await, so all sections show the bill in one and the same state. Each section is
// assigned anew on every run, so nothing of a bill printed earlier remains in them.
QCoro::Task<void> PrintModel::getPrtModuleData(const BM &bill)
{
    Json head = bill.billHeadToJson();
    head["print_time"] = jsonOf(timeToDateTime(TimeUtils::now()));
    moduleData["bill"] = std::move(head);

    moduleData["firm"] =
        Json{{"name", jsonOf(Firm::data.firmName)}, {"tel", jsonOf(Firm::data.tel.value_or(QString()))}};

    Json customer = bill.customer.toJson();
    const CustomerAddressData &addr = bill.selectAddr;
    // The three parts are joined without a separator: "Ann", "555" and "Main St 1" give
    // "Ann555Main St 1". This replaces any "address" the customer record brought along.
    customer["address"] =
        jsonOf(addr.linkman.value_or(QString()) + addr.tel.value_or(QString()) + addr.address.value_or(QString()));
    moduleData["customer"] = std::move(customer);

    moduleData["warehouse"] = bill.warehouse().toJson();
    // Without a second warehouse the section becomes an empty object, which also clears the one of
    // a previous bill.
    moduleData["warehouse_ex"] = bill.warehouseEx().id ? bill.warehouseEx().toJson() : Json::object();

    moduleData["expenses"] = billSubjectToJson(bill.expenses());
    // The "_list" keys hold arrays, which a table row can name as its entity; the keys without the
    // suffix hold the subject as a whole.
    moduleData["expenses_list"] = nonZeroItems(bill.expenses());
    moduleData["cash"] = billSubjectToJson(bill.cash());
    moduleData["cash_list"] = nonZeroItems(bill.cash());
    moduleData["account_list"] = nonZeroItems(bill.account());

    // Depends on the bill's type and the user, not on the line, so it is asked once for all goods.
    const bool masked = hidesPrices(bill.typeId);
    Json goods = Json::array();
    for (const auto &line : bill.goodsList)
        goods.push_back(goodsLineData(*line, masked));
    moduleData["goods"] = std::move(goods);

    moduleData["example"] = initExampleData();
    co_return;
}

QCoro::Task<void> PrintModel::buildPrintData(const BM &bill)
{
    // Copied before the first co_await; after getPrtModuleData the bill reference is not used
    // again, however long building the rows takes.
    const qint64 billId = bill.id;
    co_await getPrtModuleData(bill);
    templateMode = false;
    co_await buildPrintRowList();
    // Stored as a list of its own, so the clear() of the next run does not empty it; an earlier
    // entry for the same bill is replaced.
    billPrintRows[billId] = printRows;
}

QCoro::Task<void> PrintModel::buildPrintRowList()
{
    printRows.clear();
    // By index: the table builder awaits images, and it writes into the template's columns.
    for (qsizetype i = 0; i < printTemplate().row.size(); ++i) {
        PrtTemplateDataRow &templateRow = printTemplate().row[i];
        const QString rowType = templateRow.rowType.value_or(QString());
        if (rowType == QLatin1String("table")) {
            // A table without columns prints nothing, and first() below needs at least one.
            if (templateRow.field.isEmpty())
                continue;
            PrintRow tableRow;
            // The builder works on this copy of the row. The reference into the template must not
            // be used after the co_await, when the template may have changed.
            tableRow.row = templateRow;
            for (const PrtTemplateDataRowField &field : templateRow.field)
                tableRow.cells.append(std::make_shared<PrintCell>(field.value, field));
            tableRow.rowHeight = int(templateRow.firstRowHeight.optional().value_or(0));
            // The first column decides for the whole table: entity "cash_list" reads
            // moduleData["cash_list"], an empty entity reads the goods.
            const QString entity = templateRow.field.first().entity.value_or(QString());
            const std::string listName = entity.isEmpty() ? std::string("goods") : entity.toStdString();
            // Gives the reference below a target when the list is missing; operator[] would
            // instead add a null entry to moduleData. As a local of the coroutine it survives the
            // co_await.
            Json none = Json::array();
            Json &moduleList = moduleData.contains(listName) ? moduleData[listName] : none;
            const QList<PrintRow> rows = co_await buildTableData(tableRow, moduleList);
            // Writes the columns changed by the builder back into the template. The index is
            // checked again because the template may have become shorter during the wait.
            if (i < printTemplate().row.size())
                printTemplate().row[i] = tableRow.row;
            printRows.append(rows);
        } else if (rowType == QLatin1String("image") && !templateRow.rowImage.value_or(QString()).isEmpty()) {
            PrintRow imageRow;
            imageRow.row = templateRow;
            imageRow.rowImage = *templateRow.rowImage;
            QList<PrintCellPtr> cells;
            // Fields of an image row keep the template's own text; nothing is looked up in
            // moduleData. An image row without an image is handled as a text row.
            for (const PrtTemplateDataRowField &field : templateRow.field)
                cells.append(std::make_shared<PrintCell>(field.value, field));
            buildPrintRow(std::move(cells), imageRow);
            printRows.append(std::move(imageRow));
        } else {
            appendTextRow(templateRow);
        }
    }
    emit changed();
}

void PrintModel::appendTextRow(PrtTemplateDataRow &templateRow)
{
    QList<PrintCellPtr> cells;
    for (PrtTemplateDataRowField &field : templateRow.field) {
        std::optional<double> amount;
        // Only this type is bound to data: entity "firm" with key "name" prints the firm's name.
        // Other fields keep the text of the template.
        if (field.type.value_or(QString()) == QLatin1String("field")) {
            const Json &value =
                print_table::member(print_table::member(moduleData, field.entity.value_or(QString())), field.key);
            // Written into the template field itself, before the cell is made from it, so the cell
            // receives the current text.
            field.value = formatPrint(value, field.formatType);
            // Only this style gets an amount on its cell; the others print the formatted text
            // alone.
            if (field.style.value_or(QString()) == QStringLiteral("中文大写"))
                amount = printedAmount(value, field.formatType);
        }
        auto cell = std::make_shared<PrintCell>(field.value, field);
        cell->amount = amount;
        cells.append(std::move(cell));
    }
    PrintRow printRow;
    printRow.row = templateRow;
    // Emptied first, since whatever is in it after buildPrintRow becomes extra rows below;
    // leftovers of an earlier row would be printed again here.
    pendingLines.clear();
    buildPrintRow(std::move(cells), printRow);
    printRows.append(std::move(printRow));
    for (const PendingLine &line : std::as_const(pendingLines)) {
        PrintRow more;
        // A follow-up row shares the template row of the first one and takes just its cells from
        // the pending line.
        more.row = templateRow;
        more.cells = line.cells;
        printRows.append(std::move(more));
    }
}
