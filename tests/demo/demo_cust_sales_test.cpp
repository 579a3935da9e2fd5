// Customers' sales of the demo service, through the real client's customer sales model.
#include "demo_accounts_fixture.h"

#include "model/cust_total_model.h"

#include <cmath>

namespace {

// Checks the demo service's customer sales answers against each other: the list's rows against
// each customer's summary and bills, the list's totals against the sums of its rows, and the
// search against the phones and names it returns. SetUp signs in the admin account before the
// model gets its 30-day range, and list() then asks through that model. The period lives in the
// model's drawerData, so a test that changes it changes what its later list() calls ask for.
class DemoCustSalesTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
        model.init30DayRange();
    }

    CustSaleListData list(const QString &search = {})
    {
        // A missing answer is recorded as a failure, yet the test goes on with an empty list;
        // callers that need rows assert that there are some.
        std::optional<CustSaleListData> answer = QCoro::waitFor(model.getCustSaleList(1, 50, search));
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(CustSaleListData{});
    }

    // The sums are of doubles, so figures less than half a hundredth apart count as equal: 10.004
    // matches 10, 10.01 does not.
    static bool near(double a, double b) { return std::abs(a - b) < 0.005; }

    CustTotalModel model;
};

} // namespace

// Each customer's row is its sales less its returns; the answer's totals are those of all rows;
// the customer's summary and bills tell the same.
TEST_F(DemoCustSalesTest, ARowIsTheCustomersSalesLessItsReturns)
{
    const CustSaleListData all = list();
    ASSERT_FALSE(all.ls.isEmpty());
    qint64 count = 0;
    double qty = 0, total = 0, profit = 0;
    bool returned = false;
    for (const CustSaleListDataLs &row : all.ls) {
        SCOPED_TRACE(row.name.value_or(QString()).toStdString());
        ASSERT_TRUE(row.id.has_value());
        count += row.count.value_or(0);
        qty += row.qty.value_or(0);
        total += row.total.value_or(0);
        profit += row.profit.value_or(0);

        const std::optional<CustSaleInfoData> info = QCoro::waitFor(model.getCustSaleInfo(*row.id));
        ASSERT_TRUE(info.has_value());
        EXPECT_TRUE(near(info->saleQty - info->backQty, row.qty.value_or(0)));
        EXPECT_TRUE(near(info->saleTotal - info->backTotal, row.total.value_or(0)));
        EXPECT_TRUE(near(info->profit, row.profit.value_or(0)));
        // The row counts sales only, though its quantity and total are net of returns: three sales
        // and one return give a count of 3 and four bills below.
        EXPECT_EQ(qint64(info->saleCount), row.count.value_or(0));
        // Without one customer who returned something, the subtractions above would take off
        // nothing and prove little.
        returned = returned || info->backQty > 0;

        const QList<CustSaleHistoryData> bills = QCoro::waitFor(model.getCustSaleHistory(1, 50, *row.id));
        EXPECT_EQ(bills.size(), qsizetype(info->saleCount + info->backCount));
        double sold = 0, back = 0;
        for (const CustSaleHistoryData &b : bills) {
            EXPECT_EQ(b.tpId, *row.id);
            (b.typeId.get() == 5 ? back : sold) += b.qty.value_or(0);
        }
        EXPECT_TRUE(near(sold, info->saleQty));
        EXPECT_TRUE(near(back, info->backQty));
        for (qsizetype i = 1; i < bills.size(); ++i)
            EXPECT_GE(bills[i - 1].date.value_or(QString()), bills[i].date.value_or(QString())) << "newest first";
    }
    EXPECT_TRUE(returned) << "the seeded return";
    EXPECT_EQ(all.count.value_or(-1), count);
    EXPECT_TRUE(near(all.qty.value_or(0), qty));
    EXPECT_TRUE(near(all.total.value_or(0), total));
    EXPECT_TRUE(near(all.profit.value_or(0), profit));
    for (qsizetype i = 1; i < all.ls.size(); ++i)
        EXPECT_GE(all.ls[i - 1].total.value_or(0), all.ls[i].total.value_or(0)) << "the service's order";

    // A period before every bill lists nobody and totals nothing.
    model.drawerData->begDate = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    model.drawerData->endDate = QDateTime(QDate(2000, 1, 31), QTime(23, 59, 59));
    const CustSaleListData none = list();
    EXPECT_TRUE(none.ls.isEmpty());
    // The fallback of -1 makes a figure left out of the answer fail instead of passing as 0.
    EXPECT_EQ(none.count.value_or(-1), 0);
    EXPECT_EQ(none.total.value_or(-1), 0);
}

// The search looks at the customers' phones and names, not at the bills.
TEST_F(DemoCustSalesTest, ASearchFindsCustomersByPhoneOrName)
{
    const CustSaleListData all = list();
    // The phone must be longer than four characters so that its first four are only a part of it;
    // the match also makes reading tel below valid.
    const auto withTel = std::find_if(all.ls.begin(), all.ls.end(),
                                      [](const CustSaleListDataLs &r) { return r.tel.value_or(QString()).size() > 4; });
    ASSERT_NE(withTel, all.ls.end());
    struct Case
    {
        const char *name;
        QString search;
    };
    for (const Case &c : {Case{"phone", withTel->tel->left(4)}, Case{"name", withTel->name.value_or(QString())}}) {
        SCOPED_TRACE(c.name);
        const CustSaleListData found = list(c.search);
        ASSERT_FALSE(found.ls.isEmpty());
        bool hasIt = false;
        for (const CustSaleListDataLs &r : found.ls) {
            // Other customers may share the four characters, so a row may match by either field,
            // and the customer searched for is recognised by id.
            EXPECT_TRUE(r.tel.value_or(QString()).contains(c.search) || r.name.value_or(QString()).contains(c.search));
            hasIt = hasIt || r.id == withTel->id;
        }
        EXPECT_TRUE(hasIt);
    }
    EXPECT_TRUE(list(QStringLiteral("没有这个客户")).ls.isEmpty());
}
