#include "forms/report/bill/jxc_detail_total_form.h"

#include "forms/bill/bill_form_state.h"
#include "forms/report/report_form_fixture.h"
#include "forms/list_form_toolbar.h"
#include "model/base_field.h"
#include "model/bill/bm.h"
#include "print/print_report_button.h"
#include "util/prefs.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"

#include <gtest/gtest.h>

namespace {

using Search = JxcDetailTotalForm::Search;

Json line(qint64 bill, const char *code, qint64 goods, double qty, double total)
{
    return Json{{"bill_id", bill},
                {"bill_code", code},
                {"type_id", 4},
                {"status", 1},
                {"source", 0},
                {"date", "2026-03-01"},
                {"goods_id", goods},
                {"goods_code", "G1"},
                {"goods_name", "牛奶"},
                {"unit_name", "盒"},
                {"spec_name", "瓶"},
                {"size_name", "大"},
                {"whse_name", "南仓"},
                {"qty", qty},
                {"cart_price", 6},
                {"discount", 1},
                {"cart_total", total},
                {"bill_cost_price", 2.5},
                {"profit", total - qty * 2.5}};
}

} // namespace

// The goods-line report as a tab of the work area against the stand-in: the detail path answers
// the test's lines, its sums path the test's totals; every request is recorded.
class JxcDetailTotalFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        setReportPath(QStringLiteral("report/center/detail"));
        placeList(1600, JxcDetailTotalForm::kGridKey);
        Prefs::getInstance().remove(JxcDetailTotalForm::kFilterKey);
        BaseField::resetForTest();
        addModule(JxcDetailTotalForm::kModule, QStringLiteral("JxcDetailTotalForm"), std::nullopt);
        Firm::config->specTypeName = QStringLiteral("规格");
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        BillConfigData sales = BillFixture::billConfig(4, QStringLiteral("草稿,已审核"));
        sales.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(4, sales);
        lines = Json::array({line(7, "XS-7", 1, 2, 12), line(7, "XS-7", 2, 1, 6), line(8, "XS-8", 1, 3, 18)});
        serveRows(lines);
        server.onJson(
            "GET", "report/center/detail/sum",
            ok(Json{{"qty", 6}, {"cart_total", 36}, {"round", nullptr}, {"profit", 21}, {"bill_cost_price", 9}}));
    }

    void TearDown() override
    {
        ReportFormFixture::TearDown();
        Prefs::getInstance().remove(JxcDetailTotalForm::kFilterKey);
        BaseField::resetForTest();
    }

    JxcDetailTotalForm *open(size_t rows = 3)
    {
        return openTab<JxcDetailTotalForm>(QStringLiteral("JxcDetailTotalForm"), rows);
    }

    // Clicks the box of the switch's item through the window.
    void choose(CheckBoxList *list, int index)
    {
        ASSERT_NE(list, nullptr);
        clickCentre(list->item(index));
        QApplication::processEvents();
    }

    Json lines;
};

// Opened, the form asks page 1 of 50 over the last 30 days with neither switch, then the sums
// with the same keys but no paging; the lines show their bill type, state, words and figures,
// and the footer shows the sums.
TEST_F(JxcDetailTotalFormTest, OpensOnAllLinesAndShowsTheirCellsAndSums)
{
    lines[1]["cart_state"] = 1;
    lines[1]["goods_type"] = 3;
    lines[2].erase("goods_type");
    lines[2]["cart_state"] = 2;
    lines[2]["status"] = 0;
    JxcDetailTotalForm *form = open();
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    ASSERT_EQ(pages().size(), 1);
    const StandinServer::Request first = pages()[0];
    EXPECT_EQ(value(first, "page"), "1");
    EXPECT_EQ(value(first, "page_size"), "50");
    EXPECT_TRUE(has(first, "start_time") && has(first, "end_time"));
    for (const char *key : {"cart_state", "goods_type", "q", "search_bill", "search_sku", "batch_code", "sn_code"})
        EXPECT_FALSE(has(first, key)) << key;
    const StandinServer::Request sum = sums()[0];
    EXPECT_FALSE(has(sum, "page") || has(sum, "page_size"));
    EXPECT_EQ(value(sum, "start_time"), value(first, "start_time"));

    expectCells(form, {{0, "type_id", "销售单"},
                       {0, "cart_state", "普通"},
                       {0, "goods_type", "货品"},
                       {1, "cart_state", "赠送"},
                       {1, "goods_type", "调入"},
                       {2, "cart_state", "退换"},
                       {2, "goods_type", "货品"},
                       {0, "qty", "2"},
                       {0, "cart_total", "12"},
                       {0, "spec_name", "瓶"}});
    EXPECT_EQ(cell(form, 0, "status"), BS::getText(4, 0, 1));
    EXPECT_EQ(cell(form, 2, "status"), BS::getText(4, 0, 0));
    EXPECT_NE(cell(form, 0, "status"), cell(form, 2, "status"));
    EXPECT_EQ(form->printButton()->reportParams().title, QStringLiteral("进销存明细表"));
    EXPECT_FALSE(form->printButton()->reportParams().headerLines) << "the print has no subtitle";
    EXPECT_EQ(column(form, "spec_name")->title, "规格");
    EXPECT_EQ(column(form, "size_name")->title, "尺码");
    EXPECT_EQ(form->toolbar()->titleBar()->titleLabel()->text(), QStringLiteral("模块422"));
    EXPECT_EQ(form->searchBox(Search::sku)->editor()->hintText(),
              std::optional<QString>(QStringLiteral("规格颜色尺码")));
    EXPECT_EVENTUALLY(column(form, "qty")->totalValue == 6 && column(form, "cart_total")->totalValue == 36);
    EXPECT_EQ(column(form, "round")->totalValue, 0) << "a null total is 0";

    artefactShot(m_window.get(), QStringLiteral("jxc_detail_total_form"));
}

// "普通" sends "cart_state" 0 and "调入" "goods_type" 3; the ticked item chosen again asks
// nothing; "全部" sends neither again. Every change reloads page 1 and asks the sums again.
TEST_F(JxcDetailTotalFormTest, SwitchesSendTheirChoiceOnlyBelowAll)
{
    JxcDetailTotalForm *form = open();
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);

    choose(form->cartStateList(), 0);
    EXPECT_EVENTUALLY_EQ(sums().size(), 2);
    EXPECT_EQ(pages().size(), 2);
    EXPECT_EQ(value(pages().last(), "cart_state"), "0");
    EXPECT_EQ(value(sums().last(), "cart_state"), "0");
    EXPECT_FALSE(has(pages().last(), "goods_type"));

    choose(form->goodsTypeList(), 3);
    EXPECT_EVENTUALLY_EQ(sums().size(), 3);
    EXPECT_EQ(value(pages().last(), "goods_type"), "3");
    EXPECT_EQ(value(pages().last(), "cart_state"), "0");
    EXPECT_EQ(value(pages().last(), "page"), "1");

    const qsizetype asked = server.requests().size();
    choose(form->goodsTypeList(), 3);
    choose(form->cartStateList(), 0);
    QTest::qWait(50);
    EXPECT_EQ(server.requests().size(), asked) << "choosing the current item asks nothing";
    EXPECT_EQ(form->goodsType(), 3);

    choose(form->cartStateList(), JxcDetailTotalForm::kAllCartStates);
    choose(form->goodsTypeList(), JxcDetailTotalForm::kAllGoodsTypes);
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->goodsType() == JxcDetailTotalForm::kAllGoodsTypes &&
                      !has(pages().last(), "goods_type") && !has(pages().last(), "cart_state"));
}

// Each box sends its text under its own key, the goods search as "q"; a lone blank does not
// search; clearing a box reloads at once without its key.
TEST_F(JxcDetailTotalFormTest, EachSearchGoesUnderItsKeyAndClearingDropsIt)
{
    struct Case
    {
        Search box;
        const char *key;
    };
    const Case cases[] = {{Search::bill, "search_bill"},
                          {Search::goods, "q"},
                          {Search::sku, "search_sku"},
                          {Search::batch, "batch_code"},
                          {Search::sn, "sn_code"}};
    JxcDetailTotalForm *form = open();
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const qsizetype before = pages().size();
        typeInto(form->searchBox(c.box), QStringLiteral("奶1"));
        EXPECT_EVENTUALLY(pages().size() == before + 1 && !form->gridCtrl().isLoading());
        EXPECT_EQ(value(pages().last(), c.key), QStringLiteral("奶1"));
        EXPECT_EVENTUALLY(!sums().isEmpty() && value(sums().last(), c.key) == QStringLiteral("奶1"));
        for (const Case &other : cases)
            if (other.key != c.key)
                EXPECT_FALSE(has(pages().last(), other.key)) << other.key;
        if (c.box == Search::goods)
            EXPECT_FALSE(has(pages().last(), "search_goods")) << "the goods search has no key of its own";

        // Cleared: reloads at once, without waiting out the pause.
        typeInto(form->searchBox(c.box), QString());
        EXPECT_TRUE(form->searchText(c.box).isEmpty()) << "a cleared box searches at once";
        EXPECT_EVENTUALLY(pages().size() == before + 2 && !form->gridCtrl().isLoading());
        EXPECT_FALSE(has(pages().last(), c.key));
    }

    const qsizetype asked = pages().size();
    typeInto(form->searchBox(Search::bill), QStringLiteral(" "));
    QTest::qWait(SearchEditor::kSearchDelayMs + 100);
    EXPECT_EQ(pages().size(), asked) << "a lone blank does not search";
}

class JxcDetailCostTest : public JxcDetailTotalFormTest, public testing::WithParamInterface<bool>
{
};

// Without the cost right the cost price and the profit show "***" and have no footer total, also
// in the export; with it they show their figures and totals.
TEST_P(JxcDetailCostTest, CostColumnsAreMaskedWithoutTheCostRight)
{
    const bool right = GetParam();
    Firm::data.viewCostPrice = right;
    JxcDetailTotalForm *form = open();
    EXPECT_EVENTUALLY(!sums().isEmpty() && !form->gridCtrl().isLoading());
    // Both start hidden; the user shows them.
    form->gridCtrl().showOrHideColumn(QStringLiteral("bill_cost_price"), true);
    form->gridCtrl().showOrHideColumn(QStringLiteral("profit"), true);
    QApplication::processEvents();
    EXPECT_EQ(cell(form, 0, "bill_cost_price"), right ? QStringLiteral("2.5") : QStringLiteral("***"));
    EXPECT_EQ(cell(form, 0, "profit"), right ? QStringLiteral("7") : QStringLiteral("***"));
    EXPECT_EQ(cell(form, 0, "cart_total"), QStringLiteral("12")) << "other amounts stay";
    EXPECT_EQ(column(form, "bill_cost_price")->showTotal, right);
    EXPECT_EQ(column(form, "profit")->showTotal, right);
    EXPECT_EQ(column(form, "bill_cost_price")->hideCost, !right);
    if (right)
        EXPECT_EVENTUALLY_EQ(column(form, "profit")->totalValue, 21.0);
    const QList<QVariantList> exported = QCoro::waitFor(form->gridCtrl().buildDataRows());
    ASSERT_GE(exported.size(), 2);
    const qsizetype at = exported[0].indexOf(QStringLiteral("成本价"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(exported[1][at].toString(), right ? QStringLiteral("2.5") : QStringLiteral("***"));
}

INSTANTIATE_TEST_SUITE_P(Right, JxcDetailCostTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "With" : "Without"; });

// A double click on a line opens its bill, able to step through the grid's bills: two lines of
// one bill and one of another make two steps, in row order. A line without a bill opens nothing.
TEST_F(JxcDetailTotalFormTest, ADoubleClickOpensTheLinesBillWithEachBillOnce)
{
    lines.push_back(line(9, "XS-9", 1, 1, 6));
    lines.back().erase("bill_id");
    JxcDetailTotalForm *form = open(4);
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    EXPECT_EQ(form->stepList(), (BillList{{7, 4}, {8, 4}}));

    const int before = tabs().count();
    formgrid::doubleClickCell(form->grid(), m_window.get(), 3, QStringLiteral("bill_code"));
    QTest::qWait(50);
    EXPECT_EQ(tabs().count(), before) << "a line without its bill opens nothing";

    server.onJson("GET", QStringLiteral("bill/info"), savedBill(8, "XS-8", 4, 1));
    formgrid::doubleClickCell(form->grid(), m_window.get(), 2, QStringLiteral("goods_name"));
    EXPECT_EVENTUALLY_EQ(tabs().count(), before + 1);
    auto *opened = dynamic_cast<BillFormState *>(tabs().selectedContent());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->args().typeId, 4);
    EXPECT_EQ(opened->args().billId, std::optional<qint64>(8));
    EXPECT_EQ(opened->args().nextBillList, (BillList{{7, 4}, {8, 4}}));
}
