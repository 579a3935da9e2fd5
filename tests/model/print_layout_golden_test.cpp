// Whole layouts of one bill: its head text row and its goods table in every table style and
// every border style, compared with the printed lines kept in tests/data/model/print. After an
// intended change of the layout, run with ERP_WRITE_GOLDEN=1 to write the files anew and read
// the difference before committing it.
#include "model/print_model.h"
#include "support/test_paths.h"
#include "util/device_utils.h"
#include "util/firm_config_scope.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace {

// An empty subEntity is left unset, so the key is read from the goods itself; with "item_list" it
// is read from the goods' SKU rows. The pointer must not be null, as its first character is
// tested.
PrtTemplateDataRowField column(const char *key, const char *title, qint64 flex, const char *style,
                               const char *subEntity = "", const char *pivotKey = "", const char *format = "")
{
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("field");
    f.entity = QStringLiteral("goods");
    f.key = QString::fromUtf8(key);
    f.title = QString::fromUtf8(title);
    f.flexValue = flex;
    f.style = QString::fromUtf8(style);
    if (*subEntity)
        f.subEntity = QString::fromUtf8(subEntity);
    f.pivotKey = QString::fromUtf8(pivotKey);
    f.formatType = QString::fromUtf8(format);
    f.align = 0;
    return f;
}

TmpDataRowTotal total(const char *cols, const char *key, const char *format, const char *title)
{
    TmpDataRowTotal t;
    t.cols = QString::fromUtf8(cols);
    t.entity = QStringLiteral("goods");
    t.subEntity = QStringLiteral("item_list");
    t.key = QString::fromUtf8(key);
    t.formatType = QString::fromUtf8(format);
    t.title = QString::fromUtf8(title);
    t.style = QStringLiteral("普通文本");
    return t;
}

// Both totals are worked out from quantity and price, so a row cannot contradict itself: 2 at 100
// gives 200.
Json sku(int colorId, const char *color, int sizeId, const char *size, double qty, double price, int state = 0)
{
    return {{"spec_id", 1},
            {"color_id", colorId},
            {"color_name", color},
            {"size_id", sizeId},
            {"size_name", size},
            {"spec_name", "件"},
            {"qty", qty},
            {"price", price},
            {"cart_price", price},
            {"total", qty * price},
            {"cart_total", qty * price},
            {"cart_state", state},
            {"batchs", Json::array()}};
}

// Two goods: a shirt in two colours and three sizes with a gift line, and a plain item.
Json fixtureGoods()
{
    // The quantity 7 is 2 + 1 + 1 + 3 and the total 7 * 100. The gift piece is left out, although
    // the rows below add up to 8 pieces.
    Json shirt = {{"code", "0101"},  {"name", "纯棉衬衫长袖加厚款"},
                  {"photo", ""},     {"cart_state", 0},
                  {"spec_count", 1}, {"color_count", 2},
                  {"size_count", 3}, {"qty", 7},
                  {"total", 700.0}};
    // Red has no L and white no M, so sizes spread across columns meet gaps. The last two rows
    // share colour and size and differ in quantity, price and state.
    shirt["item_list"] =
        Json::array({sku(1, "红色", 1, "S", 2, 100), sku(1, "红色", 2, "M", 1, 100), sku(2, "白色", 1, "S", 1, 100),
                     sku(2, "白色", 3, "L", 3, 100), sku(2, "白色", 3, "L", 1, 0, 1)});
    Json bolt = {{"code", "0202"},   {"name", "螺栓"},  {"photo", ""}, {"cart_state", 0}, {"spec_count", 1},
                 {"color_count", 0}, {"size_count", 0}, {"qty", 10},   {"total", 25.0}};
    // Ids of 0 with empty names describe goods without colours or sizes; 10 * 2.5 gives the total
    // of 25.
    bolt["item_list"] = Json::array({sku(0, "", 0, "", 10, 2.5)});
    return Json::array({shirt, bolt});
}

// qtyCol and totalCol are positions among the table's printed columns, as the editor sets them
// over its example table: the sizes spread across columns move them right, the layered style's
// colour and size columns leave the row.
PrtTemplateData fixtureTemplate(int style, bool pivot, int border, const char *qtyCol, const char *totalCol)
{
    PrtTemplateDataRowField code;
    code.type = QStringLiteral("field");
    code.entity = QStringLiteral("bill");
    code.key = QStringLiteral("code");
    code.style = QStringLiteral("普通文本");
    code.exValue = QStringLiteral("单号：");
    PrtTemplateDataRow head;
    head.rowType = QStringLiteral("text");
    head.firstRowHeight = 0;
    head.field = {code};

    PrtTemplateDataRow table;
    table.rowType = QStringLiteral("table");
    table.firstRowHeight = 0;
    table.rowTableStyle = style;
    table.rowTableBorder = border;
    table.rowTableHideTitle = false;
    // Counted from 0, quantity is column 4 and amount column 5. Spread out, the sizes S, M and L
    // take 3 to 5 and push them to 6 and 7; without the colour and size columns they move up to 2
    // and 3.
    table.field = {column("row_no", "序号", 1, "一级明细"),
                   column("name", "名称", 3, "一级明细"),
                   column("color_name", "颜色", 2, "二级明细", "item_list", "color_id"),
                   column("size_name", "尺码", 2, pivot ? "横排展示" : "二级明细", "item_list", "size_id"),
                   column("qty", "数量", 2, "二级明细", "item_list", "", "qty"),
                   column("total", "金额", 2, "二级明细", "item_list", "", "total")};
    table.total =
        QList<TmpDataRowTotal>{total(qtyCol, "qty", "qty", "数量"), total(totalCol, "total", "total", "金额")};

    PrtTemplateData t;
    t.id = 1;
    t.pageType = 4;
    t.row = {head, table};
    return t;
}

// Takes the cells' text alone, so a change of font or alignment that leaves the text as it is goes
// unnoticed. The newline after the last row lets the next border's heading start on its own line.
QString printed(const QList<PrintRow> &rows)
{
    QStringList lines;
    for (const PrintRow &row : rows) {
        QString line;
        for (const PrintCellPtr &cell : row.cells)
            line += cell->value;
        lines << line;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The name serves as file name and as test name, so it has to be unique and made of letters,
// digits or underscores.
struct Layout
{
    const char *name;
    int style;
    bool pivot;
    const char *qtyCol;
    const char *totalCol;
};

class PrintLayoutGolden : public ::testing::TestWithParam<Layout>
{
protected:
    void SetUp() override
    {
        DeviceUtils::setDesktopForTest(true);
        // The sizes are static in PrintModel, so they are read before being overwritten and put
        // back in TearDown.
        m_fontSize = PrintModel::printFontSize();
        m_charScale = PrintModel::englishCharScale();
        PrintModel::setPrintFontSize(10);
        PrintModel::setEnglishCharScale(1.0);
    }
    void TearDown() override
    {
        PrintModel &m = PrintModel::instance();
        m.clearBillPrintData();
        m.moduleData = Json::object();
        m.lastFieldCells.clear();
        PrintModel::setPrintFontSize(m_fontSize);
        PrintModel::setEnglishCharScale(m_charScale);
        DeviceUtils::setDesktopForTest(std::nullopt);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the configuration
    // covers the whole test.
    FirmConfigScope config{numberConfig(0)};
    double m_fontSize = 0;
    double m_charScale = 0;
};

TEST_P(PrintLayoutGolden, EveryBorderStyleLaysTheBillOutAsKept)
{
    const Layout &layout = GetParam();
    QString actual;
    for (int border = 0; border <= 3; ++border) {
        // All four rounds share this one instance, so template and data are set anew each time and
        // nothing of the previous border is relied on.
        PrintModel &m = PrintModel::instance();
        m.initTemplate(fixtureTemplate(layout.style, layout.pivot, border, layout.qtyCol, layout.totalCol));
        m.maxCharLength = 64;
        m.templateMode = false;
        m.moduleData = Json::object();
        m.moduleData["bill"] = Json{{"code", "XS-20261218-001"}};
        m.moduleData["goods"] = fixtureGoods();
        QCoro::waitFor(m.buildPrintRowList());
        actual += QStringLiteral("== border %1\n").arg(border) + printed(m.printRows);
    }

    const QString path = testDataPath(QStringLiteral("/model/print/%1.txt").arg(QString::fromLatin1(layout.name)));
    // The variable counts as set even when it is empty. In this mode the test returns before the
    // comparison, so a pass says nothing about the layout.
    if (qEnvironmentVariableIsSet("ERP_WRITE_GOLDEN")) {
        QFile out(path);
        // QFile does not create missing folders, so the directory has to exist before the first
        // writing run.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(actual.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    // The file is read without newline translation, so it has to be kept with plain line feeds.
    EXPECT_EQ(actual.toStdString(), QString::fromUtf8(in.readAll()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Styles, PrintLayoutGolden,
                         ::testing::Values(Layout{"summary", 0, false, "4", "5"}, Layout{"detail", 1, false, "4", "5"},
                                           Layout{"pivot", 1, true, "6", "7"}, Layout{"layered", 2, false, "2", "3"}),
                         [](const ::testing::TestParamInfo<Layout> &info) { return std::string(info.param.name); });

} // namespace
