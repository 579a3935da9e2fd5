#include "forms/list_form_toolbar.h"
#include "forms/report/report_form_fixture.h"

#include "forms/report/goods/goods_jxc_analysis_form.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "print/print_report_button.h"
#include "print/print_report_form.h"
#include "util/prefs.h"
#include "util/time_utils.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/form_grid_layout.h"
#include "widgets/grid/form_grid_test_support.h"
#include "widgets/module/module_title_bar.h"

#include <QDate>
#include <QLabel>
#include <QTemporaryDir>

namespace layout = form_grid_layout;

namespace {

BaseFieldConfigData goodsField(const char *key, int state = 1)
{
    BaseFieldConfigData f;
    f.fieldKey = QString::fromUtf8(key);
    f.fieldTitle = f.fieldKey;
    f.fieldType = QStringLiteral("goods");
    f.state = state;
    return f;
}

AttrTypeData attrType(qint64 id, const char *name)
{
    AttrTypeData a;
    a.id = id;
    a.name = QString::fromUtf8(name);
    return a;
}

// A row of the analysis with every figure the server sends.
Json analysisRow(Json values = Json::object())
{
    Json row{{"date", "2026-12-01"},    {"month", "2026-12"},  {"shop_name", "总店"}, {"whse_name", "南仓"},
             {"class_name", "服装"},    {"code", "G001"},      {"name", "衬衫"},      {"attr_type_31", "春季"},
             {"attr_type_32", "纯棉"},  {"up_qty", 10},        {"pur_qty", 5},        {"sale_qty", -3},
             {"trans_qty", 0},          {"adj_qty", 1},        {"final_qty", 13},     {"avg_qty", 11.5},
             {"stock_sale_rate", 3.83}, {"stock_count", 1},    {"sale_count", 1},     {"sale_rate", 0.456},
             {"turn_rate", 0.125},      {"sold_rate", -0.125}, {"avg_sale", 0},       {"limit_days", 0}};
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = *it;
    return row;
}

const char *const kGroupFields[] = {"date", "month", "shop_name",    "whse_name",   "class_name",
                                    "code", "name",  "attr_type_31", "attr_type_32"};

} // namespace

// The stock-flow analysis as the tab of its module against the stand-in: real clicks on the
// grouping boxes, the period menu and the titles, the real client.
class StockAnalysisFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        m_fields = BaseField::goodsFieldList();
        BaseField::goodsFieldList() = {goodsField("主图"), goodsField("品名"), goodsField("货号")};
        m_attrs = Firm::attrTypeList;
        Firm::attrTypeList = {attrType(31, "季节"), attrType(32, "材质")};
        m_configScope->change([](FirmConfigValues &v) { v.decimalQty = 2; });
        Prefs::getInstance().remove(StockAnalysisForm::kGroupKey);
        Prefs::getInstance().remove(StockAnalysisForm::kFilterKey);
        setReportPath(QStringLiteral("report/goods_jxc/analysis"));
        placeList(2200, StockAnalysisForm::kGridKey);
        addModule(StockAnalysisForm::kModule, QStringLiteral("StockAnalysisForm"), std::nullopt);
        rows = Json::array({analysisRow(), analysisRow({{"pur_qty", 0}, {"sale_rate", 0}, {"limit_days", 2.5}})});
        serveRows(rows);
        server.onJson("GET", "report/goods_jxc/analysis/sum",
                      ok(Json{{"up_qty", 20},
                              {"pur_qty", 5},
                              {"sale_rate", 0.456},
                              {"turn_rate", 1.2345},
                              {"limit_days", nullptr},
                              {"stock_count", 2}}));
    }

    void TearDown() override
    {
        closeTabs();
        BaseField::goodsFieldList() = m_fields;
        Firm::attrTypeList = m_attrs;
        Prefs::getInstance().remove(StockAnalysisForm::kGroupKey);
        Prefs::getInstance().remove(StockAnalysisForm::kFilterKey);
        ReportFormFixture::TearDown();
    }

    StockAnalysisForm *open(size_t rowCount = 2)
    {
        return openTab<StockAnalysisForm>(QStringLiteral("StockAnalysisForm"), rowCount);
    }

    void closeTabs()
    {
        while (tabs().count() > 0)
            tabs().removeAt(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Ticks or unticks a box with the mouse and waits for the reload.
    void tickGroup(StockAnalysisForm *form, int code)
    {
        const qsizetype before = pages().size();
        clickCentre(form->groupBoxes()->item(code));
        EXPECT_EVENTUALLY(pages().size() == before + 1 && !form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    static bool shown(StockAnalysisForm *form, const char *field)
    {
        const DataColumnPtr c = column(form, QString::fromLatin1(field));
        return c && !c->hide;
    }

    // The group columns shown now, in column order.
    static QStringList shownGroups(StockAnalysisForm *form)
    {
        QStringList out;
        for (const char *f : kGroupFields)
            if (shown(form, f))
                out << QString::fromLatin1(f);
        return out;
    }

    static QStringList groupFlags(const StandinServer::Request &r)
    {
        QStringList out;
        for (const QString &item : sentItems(r))
            if (item.startsWith(QLatin1String("grp_")))
                out << item;
        return out;
    }

    Json rows;
    QList<BaseFieldConfigData> m_fields;
    QList<AttrTypeData> m_attrs;
};

// First use: nothing ticked, no group flag sent, every group column hidden; page 1 of 50 over
// the last 30 days as bare dates, no search; the sums after it with the same period. The title
// bar is module 421's; export and print are titled "进销存指标分析".
TEST_F(StockAnalysisFormTest, FirstUseTicksNothingAndHidesEveryGroupColumn)
{
    StockAnalysisForm *form = open();
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    ASSERT_EQ(pages().size(), 1);
    const StandinServer::Request first = pages()[0];
    EXPECT_EQ(value(first, "page"), "1");
    EXPECT_EQ(value(first, "page_size"), "50");
    EXPECT_TRUE(groupFlags(first).isEmpty()) << groupFlags(first).join(u' ').toStdString();
    EXPECT_FALSE(has(first, "q"));
    const QDate today = TimeUtils::now().date();
    EXPECT_EQ(value(first, "end_time"), today.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(value(first, "start_time"), today.addDays(-30).toString(QStringLiteral("yyyy-MM-dd")));
    const StandinServer::Request sum = sums()[0];
    EXPECT_EQ(value(sum, "page"), "1");
    EXPECT_EQ(value(sum, "page_size"), "50");
    EXPECT_EQ(value(sum, "start_time"), value(first, "start_time"));
    EXPECT_EQ(value(sum, "end_time"), value(first, "end_time"));
    EXPECT_TRUE(groupFlags(sum).isEmpty());

    EXPECT_TRUE(form->groups().isEmpty());
    EXPECT_TRUE(form->groupBoxes()->selectedIndexes().isEmpty());
    EXPECT_TRUE(shownGroups(form).isEmpty()) << shownGroups(form).join(u' ').toStdString();
    QStringList labels;
    for (int i = 0; i < 8; ++i)
        labels << form->groupBoxes()->label(i)->text();
    EXPECT_EQ(labels, (QStringList{"日期", "月份", "机构", "仓库", "货品", "分类", "季节", "材质"}));
    // This form's row: its prompt after a blank, its boxes 30 high.
    QWidget *groupRow = form->findChild<QWidget *>(QStringLiteral("stockAnalysisGroupRow"));
    ASSERT_NE(groupRow, nullptr);
    QStringList prompts;
    for (const QLabel *l : groupRow->findChildren<QLabel *>())
        prompts << l->text();
    EXPECT_TRUE(prompts.contains(QStringLiteral(" 请勾选分组汇总的列："))) << prompts.join(u'|').toStdString();
    EXPECT_EQ(form->groupBoxes()->item(0)->parentWidget()->height(), 30);
    EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QStringLiteral("模块421"));
    EXPECT_EQ(form->printButton()->reportParams().title, QStringLiteral("进销存指标分析"));
    ASSERT_NE(form->periodCombo(), nullptr);

    // The goods field list's order: "品名" before "货号"; no picture column.
    QStringList goodsCols;
    for (const DataColumnPtr &c : *form->gridCtrl().columns)
        if (c->field == u"code" || c->field == u"name" || c->field == u"photo")
            goodsCols << c->field;
    EXPECT_EQ(goodsCols, (QStringList{"name", "code"}));
    EXPECT_EQ(column(form, "code")->width, 100);
    EXPECT_EQ(column(form, "name")->width, 140);
}

// The boxes send their flags and show their columns: "货品" both goods columns, the attribute
// types their ids in the list's order whatever the tick order. Closing stores the codes in tick
// order; the next opening ticks them again.
TEST_F(StockAnalysisFormTest, TicksSendFlagsShowColumnsAndAreRemembered)
{
    StockAnalysisForm *form = open();
    tickGroup(form, StockAnalysisForm::byGoods);
    EXPECT_EQ(groupFlags(pages().last()), QStringList{"grp_goods=true"});
    EXPECT_EQ(shownGroups(form), (QStringList{"code", "name"}));
    EXPECT_TRUE(column(form, "code")->print && column(form, "name")->print);

    tickGroup(form, 7);
    tickGroup(form, 6);
    tickGroup(form, StockAnalysisForm::byDay);
    EXPECT_EQ(form->groups(), (QList<int>{4, 7, 6, 0}));
    EXPECT_EQ(groupFlags(pages().last()), (QStringList{"grp_day=true", "grp_goods=true", "grp_attr_types=31,32"}));
    EXPECT_EQ(shownGroups(form), (QStringList{"date", "code", "name", "attr_type_31", "attr_type_32"}));
    EXPECT_FALSE(column(form, "month")->print) << "a hidden group column is not printed";

    tickGroup(form, 6);
    EXPECT_EQ(groupFlags(pages().last()), (QStringList{"grp_day=true", "grp_goods=true", "grp_attr_types=32"}));
    EXPECT_FALSE(shown(form, "attr_type_31"));
    tickGroup(form, StockAnalysisForm::byMonth);
    tickGroup(form, StockAnalysisForm::byShop);
    tickGroup(form, StockAnalysisForm::byWhse);
    tickGroup(form, StockAnalysisForm::byClass);
    EXPECT_EQ(groupFlags(pages().last()),
              (QStringList{"grp_day=true", "grp_month=true", "grp_shop=true", "grp_whse=true", "grp_goods=true",
                           "grp_class=true", "grp_attr_types=32"}));
    artefactShot(form, QStringLiteral("stock_analysis_grouped"));

    closeTabs();
    EXPECT_EQ(Prefs::getInstance().getString(StockAnalysisForm::kGroupKey), QStringLiteral("4,7,0,1,2,3,5"));
    StockAnalysisForm *again = open();
    EXPECT_EQ(again->groups(), (QList<int>{4, 7, 0, 1, 2, 3, 5}));
    EXPECT_EQ(again->groupBoxes()->selectedIndexes(), again->groups());
    EXPECT_EQ(shownGroups(again),
              (QStringList{"date", "month", "shop_name", "whse_name", "class_name", "code", "name", "attr_type_32"}));
}

// The stored text read at opening and written at closing: nothing and the empty text tick
// nothing (and close as the empty text); an unreadable part is 0 and a repeat counts once; a
// code past the attribute types stays, sends nothing and is stored again.
TEST_F(StockAnalysisFormTest, StoredGroupsAreReadAndWrittenBack)
{
    struct Case
    {
        const char *stored; // nullptr: nothing stored
        QList<int> groups;
        QStringList flags;
        const char *closed;
    };
    const Case cases[] = {
        {nullptr, {}, {}, ""},
        {"", {}, {}, ""},
        {"3,x,3", {3, 0}, {"grp_day=true", "grp_whse=true"}, "3,0"},
        {"9,1", {9, 1}, {"grp_month=true"}, "9,1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored)
            Prefs::getInstance().putString(StockAnalysisForm::kGroupKey, QString::fromUtf8(c.stored));
        else
            Prefs::getInstance().remove(StockAnalysisForm::kGroupKey);
        server.clearRequests();
        StockAnalysisForm *form = open();
        EXPECT_EQ(form->groups(), c.groups);
        ASSERT_FALSE(pages().isEmpty());
        EXPECT_EQ(groupFlags(pages().last()), c.flags);
        closeTabs();
        EXPECT_EQ(Prefs::getInstance().getString(StockAnalysisForm::kGroupKey), QString::fromUtf8(c.closed));
    }
}

// The cells and the footer: rates as whole percentages (halves away from zero) with their sums
// plain with 2 decimals, movements above 0 with "+", zero blank except in "可销售天数"; a null
// or missing sum is 0. The indicator titles carry their definitions.
TEST_F(StockAnalysisFormTest, CellsAndTotalsReadAsTheirKinds)
{
    StockAnalysisForm *form = open();
    expectCells(form, {{0, "sale_rate", "46%"},
                       {0, "turn_rate", "13%"},
                       {0, "sold_rate", "-13%"},
                       {1, "sale_rate", ""},
                       {0, "pur_qty", "+5"},
                       {1, "pur_qty", ""},
                       {0, "sale_qty", "-3"},
                       {0, "adj_qty", "+1"},
                       {0, "trans_qty", ""},
                       {0, "up_qty", "10"},
                       {0, "avg_qty", "11.5"},
                       {0, "stock_sale_rate", "3.83"},
                       {0, "stock_count", "1"},
                       {0, "avg_sale", ""},
                       {0, "limit_days", "0"},
                       {1, "limit_days", "2.5"}});
    EXPECT_EVENTUALLY_EQ(footer(form, "sale_rate"), QStringLiteral("0.46"));
    EXPECT_EQ(footer(form, "turn_rate"), QStringLiteral("1.23"));
    EXPECT_EQ(footer(form, "up_qty"), QStringLiteral("20"));
    EXPECT_EQ(footer(form, "pur_qty"), QStringLiteral("+5"));
    EXPECT_EQ(footer(form, "limit_days"), QStringLiteral("0")) << "a null sum is 0, shown";
    EXPECT_EQ(footer(form, "final_qty"), QString()) << "a missing sum is 0, blank";
    EXPECT_EQ(footer(form, "stock_count"), QStringLiteral("2"));

    struct Tip
    {
        const char *field, *tip;
    };
    const Tip tips[] = {
        {"avg_qty", "平均库存 = (期初库存+期末库存) / 2"},
        {"stock_sale_rate",
         "存销比 = 平均库存 / 销售量，反映周期内销售需要多少倍库存来支持，存销比过高反映库存存在积压，"
         "过低反映库存不足"},
        {"stock_count", "库存品种数不是货品库存数量，是库存包含的多少个货品资料，每种货品资料算一个"},
        {"sale_count", "不同于销售数量，指销售涉及了那些货品资料，每种货品资料算一个"},
        {"sale_rate", "动销比 = 销售品种数 / 库存总品种数 * 100%，反映进货品种的有效性。高则反映有效的品种越多;"
                      "反之无效品种较多。"},
        {"turn_rate", "周转率 = 时段出库量 / 平均库存量，越高则反映货品的利用率越高，反之利用率较低。"},
        {"sold_rate", "售罄率 = 时段销售量 / 时段进货量，反映一批进货销售多少比例才能收回销售成本的一个参考指标"},
        {"avg_sale", "日均销售 = 时段销售量 / 时段天数"},
        {"limit_days", "大致反映期末剩余库存还能够支持销售多少天数"},
        {"up_qty", ""},
        {"pur_qty", ""},
    };
    for (const Tip &t : tips)
        EXPECT_EQ(column(form, t.field)->toolTip, QString::fromUtf8(t.tip)) << t.field;
    for (const char *field : {"up_qty", "pur_qty", "sale_rate", "limit_days", "date", "code"})
        EXPECT_TRUE(column(form, field)->trueSort) << field;
    EXPECT_FALSE(column(form, "attr_type_31")->trueSort);
    EXPECT_FALSE(column(form, "date")->showTotal);
}

// A title click sorts on the server and asks no sums; "全部时间" sends no period and asks them
// again; a failed sums answer shows 0 everywhere; a failed page is an empty page and the group
// columns still follow the ticks.
TEST_F(StockAnalysisFormTest, SortPeriodAndFailures)
{
    StockAnalysisForm *form = open();
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    formgrid::clickTitle(form->grid(), m_window.get(), DataGridStackName::BodyColumns, QStringLiteral("final_qty"));
    EXPECT_EVENTUALLY(pages().size() == 2 && !form->gridCtrl().isLoading());
    QApplication::processEvents();
    EXPECT_EQ(value(pages().last(), "desc"), "final_qty");
    EXPECT_EQ(sums().size(), 1) << "a sort asks no sums";

    ExButton *all = periodEntry(form->periodCombo(), QStringLiteral("全部时间"));
    ASSERT_NE(all, nullptr);
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EVENTUALLY(sums().size() == 2 && !form->gridCtrl().isLoading());
    for (const auto &r : {pages().last(), sums().last()}) {
        EXPECT_FALSE(has(r, "start_time"));
        EXPECT_FALSE(has(r, "end_time"));
    }

    server.on("GET", "report/goods_jxc/analysis/sum", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "忙"}});
    });
    server.on("GET", "report/goods_jxc/analysis", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "忙"}});
    });
    tickGroup(form, StockAnalysisForm::byWhse);
    EXPECT_EVENTUALLY(sums().size() == 3 && column(form, "up_qty")->totalValue == 0);
    EXPECT_TRUE(form->gridCtrl().rows().empty());
    EXPECT_EQ(shownGroups(form), QStringList{"whse_name"}) << "a failed page still follows the ticks";
    EXPECT_EQ(column(form, "sale_rate")->totalValue, 0);
}

// A group column the user hid in the saved layout stays hidden when its box is ticked; the
// other group column of the same box shows.
TEST_F(StockAnalysisFormTest, AColumnTheUserHidStaysHidden)
{
    Json record = Json::object();
    record["code"] = layout::shortEntry(DataColumn("货号", "code", DataColumnType::text()));
    record["code"]["hide"] = true;
    layout::storeRecord(StockAnalysisForm::kGridKey, record);
    Prefs::getInstance().putString(StockAnalysisForm::kGroupKey, QStringLiteral("4"));
    StockAnalysisForm *form = open();
    EXPECT_EQ(shownGroups(form), QStringList{"name"});
    tickGroup(form, StockAnalysisForm::byShop);
    EXPECT_EQ(shownGroups(form), (QStringList{"shop_name", "name"}));
}

// The export and the print write the shown columns: the rates as the cells show them, the
// movements as numbers in the sheet and with their sign on paper; hidden group columns neither.
TEST_F(StockAnalysisFormTest, ExportAndPrintWriteTheShownCells)
{
    Prefs::getInstance().putString(StockAnalysisForm::kGroupKey, QStringLiteral("3"));
    StockAnalysisForm *form = open();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    seam->answerRoute(dir.filePath(QStringLiteral("analysis.xlsx")));
    QCoro::waitFor(form->gridCtrl().exportExcelTask(QStringLiteral("进销存指标分析"), false));
    const auto sheet = readXlsxWithOpenpyxl(dir.filePath(QStringLiteral("analysis.xlsx")));
    ASSERT_TRUE(sheet.has_value());
    ASSERT_GE(sheet->size(), size_t(3));
    const std::vector<std::optional<QString>> &titles = (*sheet)[0];
    const auto at = [&titles](const char *title) { return sheetColumn(titles, title); };
    const int whse = at("仓库"), rate = at("动销率"), pur = at("本期进货");
    ASSERT_TRUE(whse >= 0 && rate >= 0 && pur >= 0);
    EXPECT_EQ(at("日期"), -1) << "a hidden group column is not exported";
    EXPECT_EQ(at("货号"), -1);
    EXPECT_EQ((*sheet)[1][size_t(whse)], QStringLiteral("南仓"));
    EXPECT_EQ((*sheet)[1][size_t(rate)], QStringLiteral("46%"));
    EXPECT_EQ((*sheet)[1][size_t(pur)].value_or(QString()).toDouble(), 5);

    const ReportTable paper = PrintReportForm::tableOf(form->gridCtrl(), std::nullopt);
    ASSERT_EQ(paper.dataRowCount(), 2);
    const qsizetype pWhse = paper.titles.indexOf(QStringLiteral("仓库")),
                    pRate = paper.titles.indexOf(QStringLiteral("动销率")),
                    pPur = paper.titles.indexOf(QStringLiteral("本期进货"));
    ASSERT_TRUE(pWhse >= 0 && pRate >= 0 && pPur >= 0);
    EXPECT_FALSE(paper.titles.contains(QStringLiteral("日期")));
    EXPECT_FALSE(paper.titles.contains(QStringLiteral("品名")));
    EXPECT_EQ(paper.textRows[0][pWhse], QStringLiteral("南仓"));
    EXPECT_EQ(paper.textRows[0][pRate], QStringLiteral("46%"));
    EXPECT_EQ(paper.textRows[0][pPur], QStringLiteral("+5"));
}
