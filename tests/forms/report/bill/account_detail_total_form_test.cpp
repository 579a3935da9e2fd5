#include "forms/report/bill/account_detail_total_form.h"

#include "forms/bill/bill_form_state.h"
#include "forms/report/report_form_fixture.h"
#include "forms/list_form_toolbar.h"
#include "model/bill/bm.h"
#include "print/print_report_button.h"
#include "util/prefs.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"

#include <gtest/gtest.h>

namespace {

Json subjectLine(qint64 bill, const char *code, qint64 type, Json total)
{
    Json j{{"bill_id", bill}, {"bill_code", code},   {"bill_type_id", type},      {"type_id", 4},
           {"status", 1},     {"source", 0},         {"bill_date", "2026-03-01"}, {"code", "100101"},
           {"name", "现金"},  {"tp_name", "客户甲"}, {"shop_name", "总店"},       {"comment", "找零"}};
    if (!total.is_null())
        j["total"] = std::move(total);
    return j;
}

} // namespace

// The subject-line report as a tab of the work area against the stand-in: the account path
// answers the test's lines, its sums path the test's totals; every request is recorded.
class AccountDetailTotalFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        setReportPath(QStringLiteral("report/center/account"));
        placeList(1500, AccountDetailTotalForm::kGridKey);
        Prefs::getInstance().remove(AccountDetailTotalForm::kFilterKey);
        addModule(AccountDetailTotalForm::kModule, QStringLiteral("AccountDetailTotalForm"), std::nullopt);
        // Type 13's states are named apart from type 4's, so a state read under the wrong type shows.
        BillConfigData receipt = BillFixture::billConfig(13, QStringLiteral("待审,已过账"));
        receipt.typeName = QStringLiteral("收款单");
        Firm::billConfigList.insert(13, receipt);
        lines = Json::array({subjectLine(21, "SK-21", 13, 1234.5), subjectLine(21, "SK-21", 13, -3),
                             subjectLine(22, "SK-22", 17, 0), subjectLine(23, "SK-23", 13, nullptr)});
        lines[0]["init"] = 1;
        lines[1]["init"] = 0;
        serveRows(lines);
        server.onJson("GET", "report/center/account/sum", ok(Json{{"total", 1231.5}}));
    }

    void TearDown() override
    {
        ReportFormFixture::TearDown();
        Prefs::getInstance().remove(AccountDetailTotalForm::kFilterKey);
    }

    AccountDetailTotalForm *open(size_t rows = 4)
    {
        return openTab<AccountDetailTotalForm>(QStringLiteral("AccountDetailTotalForm"), rows);
    }

    Json lines;
};

// The lines show the bill type and state of "bill_type_id", the signed amounts ("+" amber when
// positive, green when negative, empty for 0 or none) and "√" for an opening line; the footer
// shows the sum; the sums follow page 1 with the same keys but no paging.
TEST_F(AccountDetailTotalFormTest, ShowsSignedAmountsStatesAndOpeningLines)
{
    AccountDetailTotalForm *form = open();
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(value(pages()[0], "page_size"), "50");
    EXPECT_FALSE(has(sums()[0], "page") || has(sums()[0], "page_size"));
    EXPECT_TRUE(has(sums()[0], "start_time"));
    for (const char *key : {"q", "search_code", "search_bill"})
        EXPECT_FALSE(has(pages()[0], key)) << key;

    expectCells(form, {{0, "bill_type_id", "收款单"},
                       {0, "total", "+1234.5"},
                       {1, "total", "-3"},
                       {2, "total", ""},
                       {3, "total", ""},
                       {0, "init", "√"},
                       {1, "init", ""},
                       {2, "init", ""},
                       {0, "code", "100101"}});
    EXPECT_EQ(cell(form, 0, "status"), BS::getText(13, 0, 1));
    EXPECT_NE(cell(form, 0, "status"), BS::getText(4, 0, 1)) << "the state is the bill type's, not the line's";

    EXPECT_EQ(form->printButton()->reportParams().title, QStringLiteral("科目明细表"));
    EXPECT_FALSE(form->printButton()->reportParams().headerLines) << "the print has no subtitle";
    const AccountDetailTotalForm::AmountColors colors;
    EXPECT_EQ(view(form, 0, "total").color, std::optional<QColor>(colors.positive));
    EXPECT_EQ(view(form, 1, "total").color, std::optional<QColor>(colors.negative));
    EXPECT_TRUE(view(form, 0, "total").bold);
    EXPECT_TRUE(view(form, 0, "name").bold);

    const DataColumnPtr total = column(form, "total");
    ASSERT_TRUE(total);
    EXPECT_EVENTUALLY_EQ(total->totalValue, 1231.5);
    // The export takes the amounts as numbers.
    const QList<QVariantList> exported = QCoro::waitFor(form->gridCtrl().buildDataRows());
    const qsizetype at = exported.value(0).indexOf(QStringLiteral("金额"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(exported.value(2).value(at).toDouble(), -3);

    artefactShot(m_window.get(), QStringLiteral("account_detail_total_form"));
}

// The subject search goes out as "q" and as "search_code", the bill search as "search_bill";
// clearing a box drops its keys at once.
TEST_F(AccountDetailTotalFormTest, TheSubjectSearchGoesOutTwiceAndClearingDropsBoth)
{
    AccountDetailTotalForm *form = open();
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);

    typeInto(form->subjectSearchBox(), QStringLiteral("现金"));
    EXPECT_EVENTUALLY(pages().size() == 2 && sums().size() == 2);
    for (const auto &r : {pages().last(), sums().last()}) {
        EXPECT_EQ(value(r, "q"), QStringLiteral("现金"));
        EXPECT_EQ(value(r, "search_code"), QStringLiteral("现金"));
        EXPECT_FALSE(has(r, "search_bill"));
    }

    typeInto(form->billSearchBox(), QStringLiteral("SK"));
    EXPECT_EVENTUALLY(pages().size() == 3 && sums().size() == 3);
    EXPECT_EQ(value(pages().last(), "search_bill"), QStringLiteral("SK"));
    EXPECT_EQ(value(pages().last(), "q"), QStringLiteral("现金"));

    typeInto(form->subjectSearchBox(), QString());
    EXPECT_TRUE(form->subjectSearch().isEmpty()) << "a cleared box searches at once";
    EXPECT_EVENTUALLY(pages().size() == 4 && sums().size() == 4 && !form->gridCtrl().isLoading());
    EXPECT_FALSE(has(pages().last(), "q"));
    EXPECT_FALSE(has(pages().last(), "search_code"));
    EXPECT_EQ(value(pages().last(), "search_bill"), QStringLiteral("SK"));
}

// A double click opens the line's bill under "bill_type_id", able to step through each bill of
// the grid once, at its first line.
TEST_F(AccountDetailTotalFormTest, ADoubleClickOpensTheLinesBillWithEachBillOnce)
{
    AccountDetailTotalForm *form = open();
    EXPECT_EVENTUALLY_EQ(sums().size(), 1);
    EXPECT_EQ(form->stepList(), (BillList{{21, 13}, {22, 17}, {23, 13}}));

    server.onJson("GET", QStringLiteral("bill/info"), savedBill(21, "SK-21", 13, 1));
    const int before = tabs().count();
    formgrid::doubleClickCell(form->grid(), m_window.get(), 1, QStringLiteral("name"));
    EXPECT_EVENTUALLY_EQ(tabs().count(), before + 1);
    auto *opened = dynamic_cast<BillFormState *>(tabs().selectedContent());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->args().typeId, 13);
    EXPECT_EQ(opened->args().billId, std::optional<qint64>(21));
    EXPECT_EQ(opened->args().nextBillList, (BillList{{21, 13}, {22, 17}, {23, 13}}));
}
