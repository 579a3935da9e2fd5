#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "forms/report/finance/sale_trend_form.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "util/pub_function.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QTest>

namespace {

constexpr int kSalesGroup = 2;

// The demo firm's admin opens the sales trend from the left menu: the demo service sums the placed
// sales, sales returns and receipts per day and per month, and lists the bills of one of them.
using DemoSaleTrendTest = DemoFixture;

TEST_F(DemoSaleTrendTest, DaysOfTheDemoSalesAndTheBillsOfTheNewest)
{
    // What the demo's bills give per day: the bill count and the sales.
    QMap<QString, int> bills;
    QMap<QString, double> sales;
    for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
        if (b.status >= 1 && (b.typeId == 4 || b.typeId == 5 || b.typeId == 14)) {
            ++bills[b.date];
            sales[b.date] += DemoBills::accountEffect(b).total;
        }
    ASSERT_FALSE(bills.isEmpty());
    const QString newest = bills.lastKey();

    startAsAdmin();
    pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(SaleTrendForm::kModule));
    SaleTrendForm *form = waitList<SaleTrendForm>(size_t(std::min<qsizetype>(bills.size(), 20)));
    ASSERT_NE(form, nullptr);
    const auto &rows = form->gridCtrl().rows();
    EXPECT_EQ(rows[0]->cell(QStringLiteral("date"))->value().toString(), newest);
    EXPECT_DOUBLE_EQ(cellNumber(form, 0, "sale_total"), sales.last());
    double shown = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        shown += cellNumber(form, i, "sale_total");
    EXPECT_EQ(form->saleText()->plainText(), tt(QStringLiteral("累计销售")) + u'\n' + roundToCurrency(shown));
    EXPECT_EQ(form->end(), QDateTime(QDate::fromString(newest, Qt::ISODate), QTime(0, 0)));
    ASSERT_NE(form->saleSeries(), nullptr);
    QTest::qWait(SaleTrendForm::kAnimationMs * 3);
    shot(root.get(), QStringLiteral("demo_sale_trend"));

    clickGridCell(form->grid(), 0, QStringLiteral("date"), Qt::LeftButton, true);
    SaleTrendDetailPage *page = nullptr;
    EXPECT_EVENTUALLY((page = findShown<SaleTrendDetailPage>()) != nullptr && !page->loading && page->noMore);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->listData.size(), bills.last());
    for (const SaleTrendDetailData &d : page->listData)
        EXPECT_EQ(d.date.value_or(QString()), newest);
    shot(page->window(), QStringLiteral("demo_sale_trend_detail"));
    Routes::inst().back();
    EXPECT_EVENTUALLY(findShown<SaleTrendDetailPage>() == nullptr);

    // By month, within the period the days filled.
    QTest::mouseClick(form->dimensionTabs()->tab(1), Qt::LeftButton);
    EXPECT_EVENTUALLY(form->dateType() == u"month" && !form->gridCtrl().isLoading() &&
                      !form->gridCtrl().rows().empty());
    EXPECT_EQ(form->gridCtrl().rows()[0]->cell(QStringLiteral("date"))->value().toString(), newest.left(7));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u", ").toStdString();
}

} // namespace
