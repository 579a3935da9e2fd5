/*
 * Checks how PrintModel turns a bill into printable text: formatting single values, collecting a
 * bill into moduleData, laying template rows out as fixed-width lines and writing amounts in
 * capital words. Data runs from a BM, or from JSON written by the test, into moduleData, then
 * through printTemplate() into printRows, which the tests read back as strings. The model is one
 * shared instance, so the fixture empties it around each test. The template and the line width
 * have to be set before the rows are built. Widths count half-width units, a full-width character
 * taking two.
 */
#include "model/bill/bill_fixture.h"
#include "model/print_model.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The text is fixed in the template. flex is the column's share of the line relative to its
// neighbours, not a width: shares 3, 3 and 10 on a 32-unit line come out as 5, 6 and 21 units in
// the wrapping case below.
PrtTemplateDataRowField textField(const QString &value, qint64 flex = 1)
{
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("text");
    f.value = value;
    f.flexValue = flex;
    f.align = 0;
    return f;
}

// The value is looked up when the rows are built, as moduleData[entity][key]: "bill" and "code"
// give XS-1. With an empty formatType the value is printed without rounding it to the firm's
// decimals.
PrtTemplateDataRowField dataField(const QString &entity, const QString &key, qint64 flex = 1,
                                  const QString &formatType = {})
{
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("field");
    f.entity = entity;
    f.key = key;
    f.flexValue = flex;
    f.formatType = formatType;
    f.align = 0;
    return f;
}

// The field is taken by value and the changed copy returned, so calls can be nested around
// textField or dataField. The style picks how the value becomes text; the prefix goes in front and
// is printed even when the value yields no text, as the masked and negative capital amounts show.
PrtTemplateDataRowField styled(PrtTemplateDataRowField f, const QString &style, const QString &prefix = {})
{
    f.style = style;
    f.exValue = prefix;
    return f;
}

// This style repeats the text until the cell is full. Alone on a 32-unit line, "━" appears 16
// times because it is two units wide, and "-" 32 times.
PrtTemplateDataRowField repeated(const QString &value)
{
    return styled(textField(value), QStringLiteral("循环字符"));
}

// With border 0 the columns are kept apart by a space. With 3 they stand between vertical bars of
// two units each, so three columns lose 8 of 32 units to their four bars.
PrtTemplateDataRow textRow(QList<PrtTemplateDataRowField> fields, qint64 border = 0)
{
    PrtTemplateDataRow row;
    row.rowType = QStringLiteral("text");
    row.firstRowHeight = 0;
    row.rowTableBorder = border;
    row.field = std::move(fields);
    return row;
}

// A logged-in firm (two decimals, ISO dates, a fixed clock) and the shared print model emptied
// before and after each case, so that the cases do not lean on one another.
class PrintDataTest : public BillFixture
{
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the model is emptied while the state
        // the base set up is still in place.
        BillFixture::SetUp();
        // Font size and character scale are static settings of PrintModel and outlive the test.
        // They are read before being overwritten so that TearDown can put them back.
        m_fontSize = PrintModel::printFontSize();
        m_charScale = PrintModel::englishCharScale();
        PrintModel::setPrintFontSize(8.5);
        PrintModel::setEnglishCharScale(1.0);
        resetModel();
        // The line width most layout tests count on. A test that needs another width sets its own,
        // and the next SetUp brings back 32.
        model().maxCharLength = 32;
    }

    void TearDown() override
    {
        resetModel();
        // This list is static too. Types left in it would give the goods lines of later tests
        // extra attr_type_ entries, since a type without attributes still gets an empty one.
        Firm::attrTypeList.clear();
        PrintModel::setPrintFontSize(m_fontSize);
        PrintModel::setEnglishCharScale(m_charScale);
        BillFixture::TearDown();
    }

    static PrintModel &model() { return PrintModel::instance(); }

    static void resetModel()
    {
        PrintModel &m = model();
        // Building rows writes cell texts back into the template's fields, so the whole template
        // is replaced instead of being reused.
        m.printTemplate() = PrtTemplateData{};
        m.clearBillPrintData();
        m.moduleData = Json::object();
        // In template mode fields print placeholders instead of values, which would spoil the next
        // test's lines.
        m.templateMode = false;
        m.lastFieldCells.clear();
    }

    static void useTemplate(QList<PrtTemplateDataRow> rows)
    {
        PrtTemplateData t;
        t.row = std::move(rows);
        model().printTemplate() = std::move(t);
    }

    // buildPrintRowList is a coroutine. waitFor runs an event loop until it has finished, so
    // printRows is complete when this returns.
    static void buildRows() { QCoro::waitFor(model().buildPrintRowList()); }

    // Each printed row as its cells' first-line texts side by side.
    static QStringList printedLines(const QList<PrintRow> &rows)
    {
        // A cell's value is already padded and carries its separating space or bar. Joining
        // without a separator therefore gives the exact line, and a column one unit too wide shows
        // up as a difference.
        QStringList lines;
        for (const PrintRow &row : rows) {
            QString line;
            for (const PrintCellPtr &cell : row.cells)
                line += cell->value;
            lines << line;
        }
        return lines;
    }

    // The full text of the first cell of the first printed row.
    static QString firstCellText()
    {
        const QList<PrintRow> &rows = model().printRows;
        // A marker instead of an index into an empty list: a build that made no cell then fails
        // the comparison with readable text.
        if (rows.isEmpty() || rows.first().cells.isEmpty())
            return QStringLiteral("<no cell>");
        return rows.first().cells.first()->text;
    }

    // A sales bill with a partner, a delivery address, a warehouse, money lines and one goods
    // line with attributes of two types.
    static void makeSale(BM &bm)
    {
        bm.id = 42;
        bm.typeId = 4;
        bm.code = QStringLiteral("XS-1");
        bm.billDate = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
        bm.customer.id = 9;
        bm.customer.name = QStringLiteral("客户甲");
        bm.selectAddr.linkman = QStringLiteral("李四");
        bm.selectAddr.tel = QStringLiteral("13800000000");
        bm.selectAddr.address = QStringLiteral("南山区");
        bm.setWarehouse(whse(1, QStringLiteral("主仓")));
        // Two pieces at 60 make the 120 that the total checks expect.
        CartGoods &goods = addLine(bm, 100, QStringLiteral("螺丝"), 2, 60);
        goods.goodsComment = QStringLiteral("易碎");
        goods.goodsDescription = QStringLiteral("不锈钢");
        // Type 1 comes twice with type 2 in between, so the names have to be gathered by type, in
        // list order: "红,蓝" for type 1 and "L" for type 2.
        for (const auto &[type, name] : {std::pair{1, "红"}, std::pair{2, "L"}, std::pair{1, "蓝"}}) {
            BillGoodsDataAttr attr;
            attr.typeId = type;
            attr.name = QString::fromUtf8(name);
            goods.attrList.append(attr);
        }
        auto cashItem = std::make_shared<SubjectItem>();
        cashItem->code = QStringLiteral("1001");
        cashItem->name = QStringLiteral("现金");
        bm.cash().itemList.append(cashItem);
        bm.cash().setMoney(0, 100);
        // One fee with money and one without: the sum is 8 and only the first may appear in
        // expenses_list.
        for (const double money : {8.0, 0.0}) {
            auto fee = std::make_shared<SubjectItem>();
            fee->code = QStringLiteral("6403%1").arg(int(money));
            fee->name = QStringLiteral("运费");
            fee->type = 2;
            bm.expenses().itemList.append(fee);
            // Money is set by position, so the item has to be in the list first; size() - 1 is the
            // one just appended.
            bm.expenses().setMoney(bm.expenses().itemList.size() - 1, money);
        }
        // Comes last, once the goods line and the money entries are all in the bill.
        bm.refreshTotal();
    }

private:
    double m_fontSize = 0;
    double m_charScale = 0;
};

// --- Formatting -------------------------------------------------------------------------------

struct FormatCase
{
    // Becomes part of the test's name, so it must be unique within the table and hold no spaces or
    // punctuation.
    const char *name;
    // Json lets one table mix integers, reals, texts and null, which formatPrint has to tell
    // apart.
    Json value;
    const char *formatType;
    const char *expected;
    int currencyPosition = 0;
    friend void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.name; }
};

class PrintFormatTest : public PrintDataTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(PrintFormatTest, FormatsByFormatType)
{
    const FormatCase &c = GetParam();
    configScope->change([&](FirmConfigValues &v) {
        // Price and discount get decimals of their own, so a value rounded by the wrong setting
        // shows: 9.96 prints 10 with one decimal but would print 9.96 with two.
        v.decimalQty = 2;
        v.decimalPrice = 1;
        v.decimalTotal = 2;
        v.decimalDiscount = 3;
        v.currency = QStringLiteral("¥");
        v.currencyPosition = c.currencyPosition;
        v.dateFormat = QStringLiteral("dd.MM.yyyy");
    });
    EXPECT_EQ(PrintModel::formatPrint(c.value, QString::fromUtf8(c.formatType)), QString::fromUtf8(c.expected));
}

// Trailing zeros go after rounding: 9.96 at one decimal is 10.0 and prints 10, while 1234.5 at two
// stays 1234.5. A zero under qty, total or currency prints nothing, not even the symbol. Text that
// is neither a number nor an ISO date passes unchanged, so a masked price or a date already
// formatted can go through again.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintFormatTest,
    ::testing::Values(FormatCase{"ZeroQtyPrintsEmpty", 0, "qty", ""},
                      FormatCase{"ZeroRealTotalPrintsEmpty", 0.0, "total", ""},
                      FormatCase{"QtyDecimals", 2.346, "qty", "2.35"}, FormatCase{"PriceDecimals", 9.96, "price", "10"},
                      FormatCase{"TotalDecimals", 1234.5, "total", "1234.5"},
                      FormatCase{"DiscountDecimals", 0.8567, "discount", "0.857"},
                      FormatCase{"PlainShortest", 12.5, "", "12.5"}, FormatCase{"WholeRealWithoutPoint", 3.0, "", "3"},
                      FormatCase{"UnknownTypePrintsPlain", 12.345, "weight", "12.345"},
                      FormatCase{"NotANumberPrintsEmpty", std::numeric_limits<double>::quiet_NaN(), "", ""},
                      FormatCase{"MaskedPriceUnchanged", "**", "price", "**"},
                      FormatCase{"TextUnchanged", "abc", "", "abc"},
                      FormatCase{"NothingPrintsEmpty", nullptr, "total", ""},
                      FormatCase{"CurrencySymbolBefore", 12.5, "currency", "¥12.5", 0},
                      FormatCase{"CurrencySymbolAfter", 12.5, "currency", "12.5¥", 1},
                      FormatCase{"ZeroCurrencyPrintsNoLoneSymbol", 0, "currency", ""},
                      FormatCase{"DateInFirmFormat", "2026-03-02T08:05:00", "date", "02.03.2026"},
                      FormatCase{"DateTime", "2026-03-02T08:05:00", "date_time", "02.03.2026 08:05"},
                      FormatCase{"Time", "2026-03-02T08:05:00", "time", "08:05"},
                      FormatCase{"FormattedDateUnchanged", "02.03.2026", "date", "02.03.2026"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Module data ------------------------------------------------------------------------------

TEST_F(PrintDataTest, ModuleDataOfASalesBill)
{
    Firm::data.firmName = QStringLiteral("某公司");
    Firm::data.tel = QStringLiteral("0755-1");
    Firm::attrTypeList.clear();
    // Three types are declared but the goods line uses only 1 and 2, which leaves type 3 to show
    // what an unused type prints.
    for (const qint64 id : {1, 2, 3}) {
        AttrTypeData type;
        type.id = id;
        Firm::attrTypeList.append(type);
    }
    // A key the bill does not supply; it must survive, so the bill's data is written into
    // moduleData without replacing the whole object.
    model().moduleData["kept"] = "earlier";
    BM bm;
    makeSale(bm);

    QCoro::waitFor(model().getPrtModuleData(bm));
    const Json &data = model().moduleData;
    EXPECT_EQ(data["bill"]["code"], "XS-1");
    EXPECT_EQ(data["bill"]["sum_total"], 120.0);
    // The fixture's fixed clock, not the bill date of 2 March.
    EXPECT_EQ(data["bill"]["print_time"], "2026-03-04 09:30");
    // Compares the whole object, so an additional key under firm would fail here.
    EXPECT_EQ(data["firm"], (Json{{"name", "某公司"}, {"tel", "0755-1"}}));
    EXPECT_EQ(data["customer"]["name"], "客户甲");
    // Contact, telephone and address are joined without a separator.
    EXPECT_EQ(data["customer"]["address"], "李四13800000000南山区");
    EXPECT_EQ(data["warehouse"]["name"], "主仓");
    // A second warehouse that was not set leaves an empty object, so the entity is still there to
    // look fields up in.
    EXPECT_EQ(data["warehouse_ex"], Json::object());
    EXPECT_EQ(data["cash"]["sum_money"], 100.0);
    EXPECT_EQ(data["cash_list"].size(), 1u);
    EXPECT_EQ(data["expenses"]["sum_money"], 8.0);
    // Stops the test on a wrong size, because the next line indexes element 0.
    ASSERT_EQ(data["expenses_list"].size(), 1u);
    EXPECT_EQ(data["expenses_list"][0]["money"], 8.0);
    EXPECT_EQ(data["account_list"], Json::array());
    ASSERT_EQ(data["goods"].size(), 1u);
    const Json &line = data["goods"][0];
    EXPECT_EQ(line["name"], "螺丝");
    EXPECT_EQ(line["goods_comment"], "易碎");
    EXPECT_EQ(line["goods_description"], "不锈钢");
    EXPECT_EQ(line["attr_type_1"], "红,蓝");
    EXPECT_EQ(line["attr_type_2"], "L");
    EXPECT_EQ(line["attr_type_3"], "");
    EXPECT_EQ(line["item_list"][0]["price"], 60.0);
    EXPECT_EQ(data["kept"], "earlier");
    EXPECT_EQ(data["example"], PrintModel::initExampleData());

    // Every call rebuilds the example lines (a table build writes into them); a second warehouse
    // is written when it has an id.
    model().moduleData["example"][0]["name"] = "changed";
    bm.setWarehouseEx(whse(2, QStringLiteral("分仓")));
    QCoro::waitFor(model().getPrtModuleData(bm));
    EXPECT_EQ(model().moduleData["example"], PrintModel::initExampleData());
    EXPECT_EQ(model().moduleData["warehouse_ex"]["name"], "分仓");
}

TEST_F(PrintDataTest, PricesAreMaskedOnCostBillsWithoutTheRight)
{
    const struct
    {
        const char *name;
        qint64 type;
        bool viewCost;
        bool masked;
    } cases[] = {{"purchase without right", 1, false, true},
                 {"purchase order without right", 3, false, true},
                 {"transfer without right", 19, false, true},
                 {"purchase with right", 1, true, false},
                 {"sale without right", 4, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Firm::data.viewCostPrice = c.viewCost;
        BM bm;
        makeSale(bm);
        // Changed after makeSale, so all cases share the same lines and money and differ only in
        // bill type and right.
        bm.typeId = c.type;
        QCoro::waitFor(model().getPrtModuleData(bm));
        const Json &line = model().moduleData["goods"][0];
        const Json &sku = line["item_list"][0];
        for (const char *key : {"price", "cart_price", "total", "cart_total"}) {
            SCOPED_TRACE(key);
            // Compares two booleans, so a price masked without need fails just as one left visible
            // does.
            EXPECT_EQ(line[key] == "**", c.masked);
            EXPECT_EQ(sku[key] == "**", c.masked);
        }
        EXPECT_EQ(sku["total"], c.masked ? Json("**") : Json(120.0));
        // The cost price is masked on every bill without the right, a sale's too.
        EXPECT_EQ(sku["bill_cost_price"] == "**", !c.viewCost);
        // The bill totals are not masked.
        EXPECT_EQ(model().moduleData["bill"]["sum_total"], 120.0);
    }
}

// --- Rows -------------------------------------------------------------------------------------

struct RowsCase
{
    const char *name;
    // In half-width units: 32 holds 32 Latin letters or 16 Chinese characters.
    int lineWidth;
    QList<PrtTemplateDataRow> rows;
    // One entry per printed line, not per template row; a cell that wraps adds entries.
    QStringList expected;
    friend void PrintTo(const RowsCase &c, std::ostream *os) { *os << c.name; }
};

class PrintRowListTest : public PrintDataTest, public ::testing::WithParamInterface<RowsCase>
{
};

TEST_P(PrintRowListTest, LaysOutTheTemplateRows)
{
    const RowsCase &c = GetParam();
    model().maxCharLength = c.lineWidth;
    // Written directly so that the layout is tested without a bill. sum_qty is 0 to give a blank
    // qty cell, and goods is an array, so looking up "name" in it as if it were one object has to
    // print empty.
    model().moduleData = Json{{"bill", {{"code", "XS-1"}, {"sum_final_total", 123.4}, {"sum_qty", 0}}},
                              {"customer", {{"name", "客户甲"}}},
                              {"goods", Json::array({Json{{"name", "螺丝"}}})}};
    useTemplate(c.rows);
    buildRows();
    EXPECT_EQ(printedLines(model().printRows), c.expected);
}

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The expected strings fill the line exactly. With three equal shares, two separating spaces leave
// 30 units, 10 for each column. In the grid, four bars take 8 units and the other 24 are split
// 1:1:2 into 6, 6 and 12.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintRowListTest,
    ::testing::Values(RowsCase{"DataFieldsShareTheLineByFlex",
                               32,
                               {textRow({dataField("bill", "code", 1), dataField("customer", "name", 1),
                                         dataField("bill", "sum_final_total", 1, "total")})},
                               // A space keeps each cell after the first apart from the one before it.
                               {"XS-1" + spaces(7) + "客户甲" + spaces(5) + "123.4" + spaces(5)}},
                      RowsCase{"GridBarsAroundDataFields",
                               32,
                               {textRow({dataField("bill", "code", 1), dataField("customer", "name", 1),
                                         dataField("bill", "sum_final_total", 2, "total")},
                                        3)},
                               {"┃XS-1  ┃客户甲┃123.4" + spaces(7) + "┃"}},
                      // The continuation line of a wrapped cell is printed right after its row, the other cells
                      // blank; then the next template rows follow.
                      RowsCase{"WrappedCellContinuesOnTheNextPrintedRow",
                               32,
                               {textRow({textField("一二三四五", 3), dataField("bill", "sum_qty", 3, "qty"),
                                         textField("c", 10)}),
                                textRow({repeated("━")}), textRow({repeated("-")})},
                               // Five units hold two full-width characters: the fifth goes on a line
                               // of its own rather than being lost.
                               {"一二" + spaces(1 + 6 + 1) + "c" + spaces(19), "三四" + spaces(1 + 6 + 21),
                                "五" + spaces(3 + 6 + 21), QStringLiteral("━").repeated(16),
                                QString(32, QLatin1Char('-'))}},
                      RowsCase{"MissingValuesPrintEmpty",
                               32,
                               {textRow({dataField("bill", "nothing", 1), dataField("no_module", "code", 1),
                                         dataField("goods", "name", 1)})},
                               {spaces(32)}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintDataTest, ImageRowsKeepTheirPictureAndOthersPrintAsText)
{
    PrtTemplateDataRowField picture;
    picture.type = QStringLiteral("image");
    picture.value = QStringLiteral("logo");
    PrtTemplateDataRow withImage;
    withImage.rowType = QStringLiteral("image");
    withImage.firstRowHeight = 0;
    withImage.rowImage = QStringLiteral("a.png");
    withImage.field = {picture};
    PrtTemplateDataRow withoutImage = withImage;
    // The row type stays "image"; the absent picture alone makes this row print as text.
    withoutImage.rowImage.reset();
    withoutImage.field = {dataField(QStringLiteral("bill"), QStringLiteral("code"))};
    model().moduleData["bill"] = Json{{"code", "XS-1"}};
    useTemplate({withImage, withoutImage});
    buildRows();

    ASSERT_EQ(model().printRows.size(), 2);
    const PrintRow &image = model().printRows[0];
    EXPECT_EQ(image.rowImage, QStringLiteral("a.png"));
    ASSERT_EQ(image.cells.size(), 1);
    // The picture's field has the value "logo", which must not be printed as text.
    EXPECT_TRUE(image.cells[0]->text.isEmpty());
    const PrintRow &text = model().printRows[1];
    EXPECT_TRUE(text.rowImage.isEmpty());
    EXPECT_EQ(printedLines({text}), QStringList{"XS-1" + QString(28, QLatin1Char(' '))});
}

// --- Whole bill -------------------------------------------------------------------------------

TEST_F(PrintDataTest, BuildPrintDataLaysOutTheBillAndKeepsItsRows)
{
    useTemplate({textRow({styled(dataField(QStringLiteral("bill"), QStringLiteral("sum_final_total")),
                                 QStringLiteral("中文大写"), QStringLiteral("金额"))}),
                 textRow({styled(dataField(QStringLiteral("bill"), QStringLiteral("code")), QStringLiteral("普通文本"),
                                 QStringLiteral("单号"))})});
    int changes = 0;
    // Context object for the connection. The model outlives this test, so the lambda, which refers
    // to the local counter, has to be disconnected when the test ends; being declared after the
    // counter, the listener is destroyed before it.
    const QObject listener;
    QObject::connect(&model(), &PrintModel::changed, &listener, [&changes] { ++changes; });

    // The editor shows placeholders instead of values.
    model().templateMode = true;
    buildRows();
    // The prefix stays and only the value is replaced: by 大写 for a capital amount and by six
    // dashes for plain text. 金额大写 takes 8 units and the padding 24.
    EXPECT_EQ(printedLines(model().printRows), (QStringList{QStringLiteral("金额大写") + QString(24, u' '),
                                                            QStringLiteral("单号------") + QString(22, u' ')}));
    EXPECT_EQ(changes, 1);

    BM sale;
    makeSale(sale);
    // Differs from the line total of 120 and is set after makeSale has refreshed the totals, so
    // the words must come from this figure.
    sale.finalTotal = 123.45;
    QCoro::waitFor(model().buildPrintData(sale));
    // Building for a bill leaves the editor's mode by itself, without the caller resetting the
    // flag.
    EXPECT_FALSE(model().templateMode);
    const QStringList printed{QStringLiteral("金额壹佰贰拾叁元肆角伍分") + QString(8, u' '),
                              QStringLiteral("单号XS-1") + QString(24, u' ')};
    EXPECT_EQ(printedLines(model().printRows), printed);
    EXPECT_EQ(changes, 2);
    // The template's column holds the text of the cell it made.
    EXPECT_EQ(model().printTemplate().row[1].field[0].value, QStringLiteral("XS-1"));

    // Each bill's rows are kept under its id.
    BM other;
    makeSale(other);
    other.id = 43;
    other.code = QStringLiteral("XS-2");
    QCoro::waitFor(model().buildPrintData(other));
    // Checked before indexing, since operator[] would add an empty entry for a missing id.
    ASSERT_TRUE(model().billPrintRows.contains(42));
    ASSERT_TRUE(model().billPrintRows.contains(43));
    // Read after the second bill was built, so building bill 43 must not have touched the rows of
    // 42.
    EXPECT_EQ(printedLines(model().billPrintRows[42]), printed);
    EXPECT_EQ(printedLines(model().billPrintRows[43])[1], QStringLiteral("单号XS-2") + QString(24, u' '));
}

// --- Capital amounts --------------------------------------------------------------------------

TEST_F(PrintDataTest, CapitalFieldPrintsWordsOfTheAmountAsPrinted)
{
    // The number is rounded by its format before it is put into words: 0.456 is 0.46 under total
    // and gives 肆角陆分, but keeps its third decimal without a format. A zero has words of its own
    // here, unlike in plain formatting. Negative, masked and missing values leave only the prefix.
    const struct
    {
        const char *name;
        Json value;
        const char *formatType;
        const char *words;
    } cases[] = {{"amount", 123.45, "total", "壹佰贰拾叁元肆角伍分"},
                 {"zeros inside", 100010000, "total", "壹亿零壹万元"},
                 {"rounded to the printed decimals", 0.456, "total", "肆角陆分"},
                 {"as is without a format", 0.456, "", "肆角伍分陆厘"},
                 {"currency gets words", 7.5, "currency", "柒元伍角"},
                 {"qty decimals", 3.333, "qty", "叁元叁角叁分"},
                 {"zero", 0, "total", "零元"},
                 {"a text in the firm's style", "1,000.5", "total", "壹仟元伍角"},
                 {"negative prints the prefix", -5, "total", ""},
                 {"masked prints the prefix", "**", "total", ""},
                 {"missing prints the prefix", nullptr, "total", ""}};
    // The style has to be set before Currency::init() below, and the text "1,000.5" is read back
    // as 1000.5 under it.
    configScope->change([](FirmConfigValues &v) { v.currencyStyle = 1; });
    (void)Currency::init();
    model().maxCharLength = 64;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model().moduleData["bill"] = Json{{"sum", c.value}};
        useTemplate({textRow(
            {styled(dataField(QStringLiteral("bill"), QStringLiteral("sum"), 1, QString::fromUtf8(c.formatType)),
                    QStringLiteral("中文大写"), QStringLiteral("金额："))})});
        buildRows();
        EXPECT_EQ(firstCellText(), QStringLiteral("金额：") + QString::fromUtf8(c.words));
    }
}

TEST_F(PrintDataTest, CapitalFieldPrintsTheSameWordsInEveryNumberStyle)
{
    model().maxCharLength = 64;
    // Seven digits before the point and three after it, so grouping as well as rounding would show
    // in the words: two decimals end at 玖分, no format goes on to 壹厘.
    model().moduleData["bill"] = Json{{"sum", 1234567.891}};
    const struct
    {
        const char *formatType;
        const char *words;
    } formats[] = {{"total", "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
                   {"currency", "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
                   {"", "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分壹厘"}};
    // Seven styles, padded and unpadded, with three formats each make 42 builds. The words must
    // depend on the decimals alone, never on how the number would look in digits.
    for (int style = 0; style <= 6; ++style) {
        for (const bool padding : {false, true}) {
            configScope->change([&](FirmConfigValues &v) {
                v.currencyStyle = style;
                v.zeroPadding = padding;
                v.currency = QStringLiteral("¥");
            });
            // Runs again for each combination, after the configuration change. A failure stops the
            // test, as the comparisons would then say nothing about this style.
            ASSERT_TRUE(Currency::init()) << style;
            for (const auto &f : formats) {
                SCOPED_TRACE(testing::Message() << "style " << style << (padding ? " padded " : " ") << f.formatType);
                useTemplate({textRow({styled(
                    dataField(QStringLiteral("bill"), QStringLiteral("sum"), 1, QString::fromUtf8(f.formatType)),
                    QStringLiteral("中文大写"), QStringLiteral("大写："))})});
                buildRows();
                EXPECT_EQ(firstCellText(), QStringLiteral("大写：") + QString::fromUtf8(f.words));
            }
        }
    }
}

} // namespace
