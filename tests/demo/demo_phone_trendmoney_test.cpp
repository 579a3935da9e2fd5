// The money accounts' totals and the sales trend's bills by kind, as the phone report pages ask
// the demo service for them, through the real client's finance model.
#include "demo_accounts_fixture.h"

#include "model/finance_model.h"

#include <cmath>

namespace {

class DemoPhoneTrendMoneyTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }
};

} // namespace

// The totals are the sums of the account rows; every row is a settlement account with its name,
// and another institution or a period before every bill has none.
TEST_F(DemoPhoneTrendMoneyTest, AccountRowsAddUpToTheTotals)
{
    const std::optional<CashTotalData> total =
        QCoro::waitFor(FinanceModel::getCashTotal(std::nullopt, std::nullopt, std::nullopt));
    const QList<CashAccountData> accounts = QCoro::waitFor(FinanceModel::getCashAccount(std::nullopt, 0, std::nullopt));
    ASSERT_TRUE(total);
    ASSERT_FALSE(accounts.isEmpty());
    double receipt = 0, pay = 0;
    for (const CashAccountData &a : accounts) {
        SCOPED_TRACE(a.subjectCode.value_or(QString()).toStdString());
        EXPECT_TRUE(a.subjectCode.value_or(QString()).startsWith(QStringLiteral("10")));
        EXPECT_FALSE(a.subjectName.value_or(QString()).isEmpty());
        receipt += a.receiptTotal.value_or(0);
        pay += a.payTotal.value_or(0);
    }
    EXPECT_GT(receipt + pay, 0);
    EXPECT_LT(std::abs(receipt - total->receiptTotal.value_or(0)), 0.005);
    EXPECT_LT(std::abs(pay - total->payTotal.value_or(0)), 0.005);
    EXPECT_LT(std::abs(total->total.value_or(0) - (receipt - pay)), 0.005);

    const QDateTime before(QDate(2000, 1, 1), QTime(0, 0));
    EXPECT_TRUE(QCoro::waitFor(FinanceModel::getCashAccount(before.addDays(1), 0, before)).isEmpty());
    const qint64 shop = accounts.front().shopId.value_or(0);
    EXPECT_TRUE(QCoro::waitFor(FinanceModel::getCashAccount(std::nullopt, shop + 1000, std::nullopt)).isEmpty());
    const std::optional<CashTotalData> none =
        QCoro::waitFor(FinanceModel::getCashTotal(std::nullopt, std::nullopt, shop + 1000));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->receiptTotal.value_or(0) + none->payTotal.value_or(0), 0);
}

// "S" lists the sales bills of a range, "P" the receipts, and the desktop's "day" both.
TEST_F(DemoPhoneTrendMoneyTest, TrendBillsFollowTheirKind)
{
    const QDateTime start(QDate(2000, 1, 1), QTime(0, 0));
    const QDateTime end = QDateTime::currentDateTime().addDays(1);
    const auto bills = [&](const char *kind) {
        return QCoro::waitFor(FinanceModel::getSaleTrendDetail(1, 500, start, end, QString::fromLatin1(kind)));
    };
    const QList<SaleTrendDetailData> all = bills("day"), sales = bills("S"), receipts = bills("P");
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(sales.size() + receipts.size(), all.size());
    for (const SaleTrendDetailData &b : sales)
        EXPECT_NE(b.typeId.get(), 14);
    for (const SaleTrendDetailData &b : receipts)
        EXPECT_EQ(b.typeId.get(), 14);
}
