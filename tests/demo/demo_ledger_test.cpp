// The subject ledger of the demo service, through the real client's finance model.
#include "demo_accounts_fixture.h"

#include "model/finance_model.h"

#include <cmath>

namespace {

// Cases run signed in as the administrator, because ledger() calls the client's static model and
// relies on the login that SetUp keeps.
class DemoLedgerTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }

    // Blocks until the coroutine finishes and asks for page 1 of 50 lines, so comparing its size
    // with a table count holds only while the subject has no more than 50 movements. A filter left
    // out stays an empty optional.
    static QList<FinanceDetailData> ledger(const QString &code, std::optional<QDateTime> start = {},
                                           std::optional<QDateTime> end = {}, std::optional<qint64> shop = {})
    {
        return QCoro::waitFor(FinanceModel::getFinanceDetail(1, 50, code, start, end, shop));
    }
};

} // namespace

// The cash lines are the placed bills' cash movements, signed as the balance books them, oldest
// first; a parent code takes in its sub-accounts; the period and the institution narrow them.
TEST_F(DemoLedgerTest, TheLinesAreTheBillsMovementsOfTheSubject)
{
    const QList<FinanceDetailData> cash = ledger(QStringLiteral("1001"));
    // The expected count and sum are read straight from the table, independently of the finance
    // model. The LIKE pattern takes in codes that merely begin with 1001, as sub-accounts do.
    const qint64 moves =
        db().scalar(QStringLiteral("SELECT count(*) FROM bill_money WHERE code LIKE '1001%'")).toLongLong();
    const double moved =
        db().scalar(QStringLiteral("SELECT coalesce(sum(amount), 0) FROM bill_money WHERE code LIKE '1001%'"))
            .toDouble();
    // Ensures that the loop has neighbours to compare and that cash.front() below has an element.
    ASSERT_GT(moves, 2);
    ASSERT_EQ(cash.size(), moves);
    double sum = 0;
    for (qsizetype i = 0; i < cash.size(); ++i) {
        SCOPED_TRACE(i);
        const FinanceDetailData &l = cash[i];
        EXPECT_EQ(l.subjectCode.value_or(QString()), QStringLiteral("1001"));
        EXPECT_TRUE(l.billId && l.billTypeId && l.billCode && !l.billCode->isEmpty());
        EXPECT_FALSE(l.shopName.value_or(QString()).isEmpty());
        sum += l.total.value_or(0);
        // Dates are compared as text, and equal ones are allowed.
        if (i > 0)
            EXPECT_LE(cash[i - 1].billDate.value_or(QString()), l.billDate.value_or(QString())) << "oldest first";
    }
    // The amounts are doubles, so the sums may differ by less than half a hundredth.
    EXPECT_LT(std::abs(sum - moved), 0.005);

    const QDateTime before(QDate(2000, 1, 1), QTime(0, 0));
    const QDateTime later = QDateTime::currentDateTime().addDays(1);
    const qint64 shop = cash.front().shopId.value_or(0);
    struct Case
    {
        const char *name;
        QString code;
        std::optional<QDateTime> start, end;
        std::optional<qint64> shop;
        qsizetype lines;
    };
    // An empty shop and a shop of 0 both take in all institutions. The parent code "10" must give
    // exactly the lines of 1001, which holds only while no other subject beginning with 10 has
    // movements.
    const Case cases[] = {
        {"the parent of the money accounts", QStringLiteral("10"), {}, {}, {}, cash.size()},
        {"no code names no subject", QString(), {}, {}, {}, 0},
        {"a subject no bill moved", QStringLiteral("9999"), {}, {}, {}, 0},
        {"every institution", QStringLiteral("1001"), {}, {}, 0, cash.size()},
        {"the bills' institution", QStringLiteral("1001"), before, later, shop, cash.size()},
        {"another institution", QStringLiteral("1001"), {}, {}, shop + 1000, 0},
        {"a period before every bill", QStringLiteral("1001"), before, before.addDays(1), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ledger(c.code, c.start, c.end, c.shop).size(), c.lines);
    }
}
