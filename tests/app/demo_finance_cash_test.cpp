#include "app/demo_fixture.h"

#include "forms/bill/goods_bill_form.h"
#include "forms/report/finance/finance_cash_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "support/eventually.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>

namespace {

constexpr int kMoneyGroup = 4;

// The demo firm's admin opens the account report from the left menu: today's money on the
// settlement accounts by institution and account, the footer with the day's totals; an account's
// line opens its ledger of today, and bill by bill a line opens its bill. The demo service
// answers it all from what the seeded bills booked.
class DemoFinanceCashTest : public DemoFixture
{
protected:
    static double sumOf(const std::vector<DataRowPtr> &rows, const char *field)
    {
        double sum = 0;
        for (const DataRowPtr &r : rows)
            sum += gridRowValue(r, QString::fromLatin1(field)).toDouble();
        return sum;
    }

    // What today's placed bills booked on the settlement accounts, in (sign > 0) or out.
    double bookedToday(int sign)
    {
        return db()
            .scalar(QStringLiteral(
                        "SELECT coalesce(sum(abs(m.amount)), 0) FROM bill_money m JOIN bill b ON b.id = "
                        "m.bill_id WHERE b.date = ? AND b.status >= 1 AND m.code LIKE '10%' AND m.amount * ? > 0"),
                    {QDate::currentDate().toString(Qt::ISODate), sign})
            .toDouble();
    }
};

TEST_F(DemoFinanceCashTest, TodaysMoneyByAccountOpensTheLedgerAndTheBills)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    pressMenuEntry(kMoneyGroup, QStringLiteral("module_%1").arg(FinanceCashForm::kModule));
    FinanceCashForm *form = waitList<FinanceCashForm>();
    ASSERT_NE(form, nullptr);
    FormGridController &ctrl = form->gridCtrl();
    const double in = bookedToday(1), out = bookedToday(-1);
    ASSERT_GT(in, 0) << "today's seeded sale was paid in cash";
    EXPECT_NEAR(sumOf(ctrl.rows(), "receipt_total"), in, 0.005);
    EXPECT_NEAR(sumOf(ctrl.rows(), "pay_total"), out, 0.005);
    auto *footer = dynamic_cast<DataSumFooter *>(form->grid()->grid()->part(DataGridStackName::Footer));
    ASSERT_NE(footer, nullptr);
    EXPECT_EVENTUALLY(footer->cell(QStringLiteral("receipt_total")) &&
                      std::abs(footer->cell(QStringLiteral("receipt_total"))->total() - in) < 0.005);
    EXPECT_NEAR(footer->cell(QStringLiteral("balance"))->total(), in - out, 0.005);
    shot(root.get(), QStringLiteral("demo_finance_cash"));

    // The cash line opens the cash ledger of today, with receipt less payment as its amount.
    int cashRow = -1;
    for (size_t i = 0; i < ctrl.rows().size() && cashRow < 0; ++i)
        if (gridRowText(ctrl.rows()[i], QStringLiteral("subject_code")) == u"1001")
            cashRow = int(i);
    ASSERT_GE(cashRow, 0);
    const DataRowPtr cash = ctrl.rows()[size_t(cashRow)];
    const double net = gridRowValue(cash, QStringLiteral("receipt_total")).toDouble() -
                       gridRowValue(cash, QStringLiteral("pay_total")).toDouble();
    clickGridCell(form->grid(), cashRow, QStringLiteral("receipt_total"), Qt::LeftButton, true);
    FormTabController &tabs = FormRoutes::formTabController();
    FinanceDetailForm *ledger = nullptr;
    EXPECT_EVENTUALLY((ledger = qobject_cast<FinanceDetailForm *>(tabs.selectedContent())) != nullptr &&
                      ledger->grid() && ledger->gridCtrl().isInit && !ledger->gridCtrl().isLoading() &&
                      !ledger->gridCtrl().rows().empty());
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(tabs.tabs()[*tabs.selectedIndex()].title, QStringLiteral("现金明细账"));
    EXPECT_NEAR(ledger->args().line.total.value_or(0), net, 0.005);
    EXPECT_EQ(ledger->args().shopId, gridRowInt(cash, QStringLiteral("shop_id")));
    EXPECT_NEAR(sumOf(ledger->gridCtrl().rows(), "total"), net, 0.005) << "the ledger's lines add up to the line";
    tabs.removeAt(tabs.indexOfContent(ledger));
    tabs.select(tabs.indexOfContent(form));
    QApplication::processEvents();

    // Bill by bill: each line is a bill of today, and a double click opens it.
    QTest::mouseClick(form->switchBox(FinanceCashForm::swDetail)->box(), Qt::LeftButton);
    EXPECT_EVENTUALLY(!ctrl.isLoading() && !ctrl.rows().empty() &&
                      gridRowInt(ctrl.rows()[0], QStringLiteral("bill_id")).has_value());
    int goodsRow = -1;
    for (size_t i = 0; i < ctrl.rows().size() && goodsRow < 0; ++i)
        if (gridRowInt(ctrl.rows()[i], QStringLiteral("bill_type_id")).value_or(0) == 4)
            goodsRow = int(i);
    ASSERT_GE(goodsRow, 0);
    const qint64 billId = gridRowInt(ctrl.rows()[size_t(goodsRow)], QStringLiteral("bill_id")).value_or(0);
    clickGridCell(form->grid(), goodsRow, QStringLiteral("receipt_total"), Qt::LeftButton, true);
    GoodsBillForm *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<GoodsBillForm *>(tabs.selectedContent())) != nullptr &&
                      bill->bm().id == billId);
    ASSERT_NE(bill, nullptr);
    ASSERT_TRUE(bill->args().nextBillList.has_value());
    EXPECT_EQ(bill->args().nextBillList->size(), qsizetype(ctrl.rows().size()));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
