#include "app/demo_fixture.h"

#include "demo/demo_parties.h"
#include "forms/report/owner/performance_form.h"
#include "pages/report/owner/performance_info_page.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "util/pub_function.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

constexpr int kSalesGroup = 2;

// The demo firm's admin ranks the staff by their sales from the left menu, sorts them by quantity
// and opens the seller's detail: the demo service totals the placed sales and returns per staff
// member.
using DemoPerformanceTest = DemoFixture;

TEST_F(DemoPerformanceTest, StaffRankedBySalesSortedAndOpened)
{
    startAsAdmin();
    pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(PerformanceForm::kModule));
    PerformanceForm *form = waitList<PerformanceForm>();
    ASSERT_NE(form, nullptr);
    const qsizetype staff = db().records(DemoParties::kStaffKind).size();
    ASSERT_EQ(qsizetype(form->gridCtrl().rows().size()), staff);

    // Every demo sale is staff member 1's: he leads by amount, his amount is the whole sum.
    const auto &rows = form->gridCtrl().rows();
    EXPECT_EQ(rows[0]->cell(QStringLiteral("id"))->value().toLongLong(), 1);
    const double top = cellNumber(form, 0, "sale_total");
    EXPECT_GT(top, 0);
    EXPECT_EQ(form->sum(), top);
    EXPECT_EQ(form->countText()->plainText(), QStringLiteral("统计人数 \n%1").arg(staff));
    EXPECT_EQ(form->sumText()->plainText(), QStringLiteral("销售金额\n") + roundToCurrency(top));
    QTest::qWait(450);
    shot(root.get(), QStringLiteral("demo_performance"));

    // By quantity, ascending: the one who sold most comes last.
    clickThroughWindow(form->sortButton());
    ShowListWidget *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = findShown<ShowListWidget>()) != nullptr && sheet->items().size() == 5);
    ASSERT_NE(sheet, nullptr);
    clickThroughWindow(sheet->items()[1]);
    EXPECT_EVENTUALLY(form->sortIndex() == 1 && form->ascending() && !form->gridCtrl().isLoading() &&
                      form->gridCtrl().rows().size() == size_t(staff) &&
                      form->gridCtrl().rows().back()->cell(QStringLiteral("id"))->value().toLongLong() == 1);
    const size_t seller = form->gridCtrl().rows().size() - 1;

    clickGridCell(form->grid(), int(seller), QStringLiteral("name"), Qt::LeftButton, true);
    PerformanceInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = findShown<PerformanceInfoPage>()) != nullptr && !page->loading() && page->noMore() &&
                      !page->bills().isEmpty());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args().data.id, 1);
    // The seller's sales and returns, a page of fewer than ten.
    qint64 sales = 0;
    for (const PerformanceInfoDataBillList &b : page->bills())
        sales += b.typeId.get() == 4;
    EXPECT_EQ(sales, qint64(cellNumber(form, seller, "sale_bill_count")));
    EXPECT_FALSE(page->info().goodsList.value_or(QList<PerformanceInfoDataGoodsList>()).isEmpty());
    EXPECT_FALSE(page->info().tpList.value_or(QList<PerformanceInfoDataTpList>()).isEmpty());
    QTest::qWait(450);
    shot(page->window(), QStringLiteral("demo_performance_info"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u", ").toStdString();
}

} // namespace
