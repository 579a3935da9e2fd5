// Today's receipts and payments per settlement account, as the money-account block asks the demo
// service for them, against the cash report of the same day by account; and the help groups.
#include "demo_accounts_fixture.h"

#include "entity/home/money_account_entity.h"
#include "model/common_model.h"
#include "network/api_request.h"
#include "util/time_utils.h"

#include <cmath>

namespace {

class DemoHomeMoneyTest : public DemoAccountsFixture
{
protected:
    void SetUp() override
    {
        DemoAccountsFixture::SetUp();
        loginAndKeep(QLatin1String(DemoAccounts::kAdminAccount));
    }
};

} // namespace

TEST_F(DemoHomeMoneyTest, EachAccountHasWhatTheCashReportOfTheDayShows)
{
    // Both requests below use this one pair of bounds, so they cover the same day even if midnight
    // passes between them.
    const Json today{{"start_time", queryTime(TimeUtils::dayStart())}, {"end_time", queryTime(TimeUtils::dayEnd())}};
    const auto blocks =
        QCoro::waitFor(apiRequest<MoneyAccountEntity>(Method::GET, QStringLiteral("home/block/money_account"), today));
    ASSERT_TRUE(blocks.ok);
    const QList<MoneyAccountData> accounts = dataList(blocks);
    ASSERT_FALSE(accounts.isEmpty());

    Json byAccount = today;
    byAccount["grp_sub"] = true;
    byAccount["page"] = 1;
    byAccount["page_size"] = 50;
    const auto report = QCoro::waitFor(apiRequest<Json>(Method::GET, QStringLiteral("report/cash/list"), byAccount));
    ASSERT_TRUE(report.ok);
    // Keyed by subject code to find the report row of a block entry; a row without a code lands
    // under the empty string.
    QHash<QString, Json> rows;
    for (const Json &row : dataRows(report))
        rows.insert(QString::fromStdString(row.value("subject_code", std::string())), row);

    // Zeros on both sides would agree without proving anything, so at least one account must show
    // a receipt or a payment.
    bool moved = false;
    for (const MoneyAccountData &a : accounts) {
        SCOPED_TRACE(a.subjectCode.value_or(QString()).toStdString());
        // Stops the test on a missing code, since the lines below dereference it.
        ASSERT_TRUE(a.subjectCode && a.subjectCode->startsWith(QStringLiteral("10")));
        EXPECT_FALSE(a.subjectName.value_or(QString()).isEmpty());
        ASSERT_TRUE(rows.contains(*a.subjectCode));
        // QHash::value returns a copy; binding it to a const reference keeps it alive to the end
        // of the loop pass.
        const Json &row = rows.value(*a.subjectCode);
        EXPECT_LT(std::abs(a.receiptTotal.value_or(0) - row.value("receipt_total", 0.0)), 0.005);
        // Paid money comes negative, as the block's ledger total adds it.
        EXPECT_LE(a.payTotal.value_or(0), 0);
        // The report's figure has the opposite sign: -120.00 here matches 120.00 there. The 0.005
        // absorbs rounding of doubles, while a difference of one cent, 0.01, still fails.
        EXPECT_LT(std::abs(-a.payTotal.value_or(0) - row.value("pay_total", 0.0)), 0.005);
        moved = moved || a.receiptTotal.value_or(0) != 0 || a.payTotal.value_or(0) != 0;
    }
    EXPECT_TRUE(moved);
}

TEST_F(DemoHomeMoneyTest, TheHelpListHasGroupsOfVideos)
{
    const QList<HelpData> groups = QCoro::waitFor(CommonModel::getHelpList());
    // Must stop here on an empty list, as first() needs an element.
    ASSERT_GE(groups.size(), 1);
    ASSERT_GE(groups.first().items.get().size(), 4); // more than the dashboard shows
    for (const HelpDataItems &item : groups.first().items.get()) {
        EXPECT_FALSE(item.title.isEmpty());
        EXPECT_TRUE(item.video.endsWith(QStringLiteral(".mp4")));
        EXPECT_FALSE(item.videoThumbnail.isEmpty());
    }
}
