// Today's sales figures of the home's header strip, as the strip asks the demo service for them,
// against the bills of today the sales trend lists.
#include "demo_accounts_fixture.h"

#include "model/finance_model.h"
#include "model/home_model.h"
#include "util/time_utils.h"

#include <cmath>

namespace {

class DemoHomeBlocksTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }

    QList<SaleTrendDetailData> todays(const char *kind)
    {
        return QCoro::waitFor(FinanceModel::getSaleTrendDetail(1, 500, TimeUtils::dayStart(), TimeUtils::dayEnd(),
                                                               QString::fromLatin1(kind)));
    }
};

} // namespace

// The bills are today's sales bills; quantity and amount are net of today's returns; the receipts
// are the bills the receipts list of today shows, with the money it shows.
TEST_F(DemoHomeBlocksTest, TodaysFiguresAreThoseOfTodaysBills)
{
    const std::optional<BlockSaleData> sale = QCoro::waitFor(HomeModel::homeBlockSale());
    ASSERT_TRUE(sale);
    const QList<SaleTrendDetailData> sales = todays("S"), receipts = todays("P");
    ASSERT_FALSE(sales.isEmpty());
    qint64 count = 0;
    double qty = 0, total = 0, received = 0;
    for (const SaleTrendDetailData &b : sales) {
        const bool sold = b.typeId.get() == 4;
        count += sold ? 1 : 0;
        qty += (sold ? 1 : -1) * b.qty.value_or(0);
        total += b.cartTotal.value_or(0);
    }
    for (const SaleTrendDetailData &b : receipts)
        received += b.cashMoney.value_or(0);
    EXPECT_EQ(sale->count, count);
    EXPECT_GT(sale->qty.value_or(0), 0);
    EXPECT_LT(std::abs(sale->qty.value_or(0) - qty), 0.0005);
    EXPECT_GT(sale->total.value_or(0), 0);
    EXPECT_LT(std::abs(sale->total.value_or(0) - total), 0.005);
    EXPECT_EQ(sale->backCount, qint64(receipts.size()));
    EXPECT_LT(std::abs(sale->backTotal.value_or(0) - received), 0.005);
}
