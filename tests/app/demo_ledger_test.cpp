#include "app/demo_fixture.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "support/eventually.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"
#include "widgets/text/total_text.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// The demo firm's admin opens the cash ledger the way the finance forms do, as a tab named after
// the subject: every placed bill that moved cash is one line with the money's direction, the
// footer adds them up as the cash balance counts them, and a line opens its bill.
class DemoLedgerTest : public DemoFixture
{
protected:
    static double footer(FormGridController &ctrl, const char *field)
    {
        for (const DataColumnPtr &c : *ctrl.columns)
            if (c->field == QLatin1String(field))
                return c->totalValue;
        return -1;
    }
};

TEST_F(DemoLedgerTest, TheCashLedgerShowsEveryCashMovementAndOpensItsBills)
{
    startAsAdmin();
    FinanceTotalData cash;
    cash.subjectCode = QStringLiteral("1001");
    cash.subjectName = QStringLiteral("现金");
    cash.total = 123.45;
    auto *form = new FinanceDetailForm({.line = cash, .shopId = 0});
    FormRoutes::inst().newTab(form, QStringLiteral("FinanceDetailForm"), {},
                              QStringLiteral("现金") + tt(QStringLiteral("明细账")));
    FormTabController &tabs = FormRoutes::formTabController();
    ASSERT_EQ(tabs.selectedContent(), form) << "the demo firm's module names the ledger";
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, QStringLiteral("现金明细账"));

    // What the seeded bills moved on cash, as the balances booked it.
    const qint64 moves =
        db().scalar(QStringLiteral("SELECT count(*) FROM bill_money WHERE code LIKE '1001%'")).toLongLong();
    const double moved =
        db().scalar(QStringLiteral("SELECT coalesce(sum(amount), 0) FROM bill_money WHERE code LIKE '1001%'"))
            .toDouble();
    ASSERT_GT(moves, 2);
    EXPECT_EVENTUALLY(form->grid() && form->gridCtrl().isInit && !form->gridCtrl().isLoading() &&
                      qint64(form->gridCtrl().rows().size()) == moves);
    bool in = false, out = false;
    for (const DataRowPtr &r : form->gridCtrl().rows()) {
        const double total = gridRowValue(r, QStringLiteral("total")).toDouble();
        in = in || total > 0;
        out = out || total < 0;
        EXPECT_EQ(gridRowText(r, QStringLiteral("subject_code")), QStringLiteral("1001"));
        EXPECT_TRUE(gridRowInt(r, QStringLiteral("bill_id")).has_value());
    }
    EXPECT_TRUE(in && out) << "sales bring cash in, purchases and payments take it out";
    EXPECT_EVENTUALLY(qAbs(footer(form->gridCtrl(), "total") - moved) < 0.005);
    auto *total = form->findChild<TotalText *>(QStringLiteral("financeDetailTotal"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->amountText(), QStringLiteral("123.45")) << "the header keeps the opener's amount";
    shot(root.get(), QStringLiteral("demo_finance_detail"));

    // The first goods bill's line opens that bill, with every line's bill to step through.
    const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
    int goodsRow = -1;
    for (size_t i = 0; i < rows.size() && goodsRow < 0; ++i)
        if (const qint64 type = gridRowInt(rows[i], QStringLiteral("bill_type_id")).value_or(0); type == 1 || type == 4)
            goodsRow = int(i);
    ASSERT_GE(goodsRow, 0);
    const qint64 billId = gridRowInt(rows[size_t(goodsRow)], QStringLiteral("bill_id")).value_or(0);
    clickGridCell(form->grid(), goodsRow, QStringLiteral("bill_code"), Qt::LeftButton, true);
    GoodsBillForm *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<GoodsBillForm *>(tabs.selectedContent())) != nullptr &&
                      bill->bm().id == billId);
    ASSERT_NE(bill, nullptr);
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    EXPECT_EQ(qint64(bill->args().nextBillList->size()), moves);
    for (const QString &path : unansweredPaths())
        EXPECT_FALSE(path.contains(QStringLiteral("finance/detail"))) << path.toStdString();
}

} // namespace
