// One goods' sales and purchase detail as the phone detail pages ask the demo service for it,
// through the real client's goods statistics model: the summary's SKU lines add up to its amount,
// and the history pages of 20 list the goods' bills.
#include "demo_accounts_fixture.h"

#include "model/goods_total_model.h"

#include <cmath>

namespace {

class DemoPhoneDetailTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }
};

} // namespace

TEST_F(DemoPhoneDetailTest, TheSkuLinesAddUpToTheAmountOfBothSides)
{
    GoodsTotalModel stats;
    const std::optional<GoodsSaleListData> sold = QCoro::waitFor(stats.getGoodsSaleList(1, 1));
    const std::optional<GoodsPurListData> bought = QCoro::waitFor(stats.getGoodsPurchaseList(1, 1));
    ASSERT_TRUE(sold && !sold->ls.isEmpty());
    ASSERT_TRUE(bought && !bought->ls.isEmpty());
    const qint64 soldId = sold->ls.front().id.value_or(0), boughtId = bought->ls.front().id.value_or(0);

    // Each line's amount is its quantity at its price; the lines make up the goods' amount.
    const auto check = [](double amount, const auto &lines, qsizetype historyRows) {
        ASSERT_FALSE(lines.isEmpty());
        double sum = 0;
        for (const auto &l : lines) {
            EXPECT_GT(l.qty, 0);
            EXPECT_LT(std::abs(l.price * l.qty - l.total), 0.01 * l.qty + 0.01);
            sum += l.total;
        }
        EXPECT_LT(std::abs(sum - amount), 0.01);
        EXPECT_GT(historyRows, 0);
        EXPECT_LE(historyRows, 20);
    };
    {
        SCOPED_TRACE("sales");
        const std::optional<GoodsSaleInfoData> info = QCoro::waitFor(stats.getGoodsSaleInfo(soldId));
        ASSERT_TRUE(info);
        QList<GoodsSaleInfoDataDetail> lines;
        for (const auto &d : info->detail.value_or(QList<std::optional<GoodsSaleInfoDataDetail>>{}))
            if (d)
                lines << *d;
        check(info->saleTotal, lines, QCoro::waitFor(stats.getGoodsSaleHistory(soldId, 1, 20)).size());
    }
    {
        SCOPED_TRACE("purchases");
        const std::optional<GoodsPurInfoData> info = QCoro::waitFor(stats.getGoodsPurchaseInfo(boughtId));
        ASSERT_TRUE(info);
        check(info->purTotal, info->detail.value_or(QList<GoodsPurInfoDataDetail>{}),
              QCoro::waitFor(stats.getGoodsPurchaseHistory(boughtId, 1, 20)).size());
    }
}
