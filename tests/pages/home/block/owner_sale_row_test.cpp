/*
 * Builds sale rows from hand-made member records and checks what they show and what a tap on one
 * opens. One test walks a table of sales and block totals and compares the texts and the two ring
 * slices. The other puts three rows on the phone's navigator, taps the middle one and reads the
 * arguments of the page that appears. The firm's decimals are held in a scope from SetUp to
 * TearDown, because the expected texts depend on them.
 */
#include "pages/home/block/owner_sale_row.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/report/owner/performance_info_page.h"
#include "util/firm_config_scope.h"
#include "widgets/chart/doughnut_chart.h"
#include "widgets/picture_test_support.h"
#include "widgets/text/total_text.h"

#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>

namespace {

PerformanceData member(qint64 id, const QString &name, double sales)
{
    PerformanceData m;
    m.id = id;
    m.name = name;
    m.saleTotal = sales;
    return m;
}

} // namespace

class OwnerSaleRowTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        // With two total decimals 100 of 300 reads "33.33%", while 30 of 120 stays "25%", without
        // trailing zeros.
        m_config = std::make_unique<FirmConfigScope>(FirmConfigValues{.decimalQty = 0, .decimalTotal = 2});
    }

    void TearDown() override
    {
        // Ended before the base tears down, the reverse of SetUp; otherwise the scope would last
        // until the fixture object is destroyed.
        m_config.reset();
        PhoneScreenFixture::TearDown();
    }

    std::unique_ptr<FirmConfigScope> m_config;
};

// The ring holds the member's part of the block total, and its centre the part in hundredths at
// the firm's total decimals; a block total of 0 gives an empty ring and "0%".
TEST_F(OwnerSaleRowTest, TheRingShowsTheMembersShareOfTheBlockTotal)
{
    struct Case
    {
        const char *name;
        double sales, total;
        double share;
        const char *text;
        const char *amount;
    };
    const QList<Case> cases{
        {"a quarter", 30, 120, 0.25, "25%", "30"},     {"a third", 100, 300, 1.0 / 3, "33.33%", "100"},
        {"everything", 88.5, 88.5, 1, "100%", "88.5"}, {"nothing sold", 0, 250, 0, "0%", "0"},
        {"block total 0", 0, 0, 0, "0%", "0"},         {"block total 0 with sales", 40, 0, 0, "0%", "40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OwnerSaleRow row({.member = member(7, QStringLiteral("王五"), c.sales), .blockTotal = c.total});
        EXPECT_EQ(row.nameLabel()->text(), QStringLiteral("王五"));
        EXPECT_EQ(row.amountText()->amountText(), QString::fromUtf8(c.amount));
        EXPECT_EQ(row.amountText()->currencyLabel(), nullptr);
        EXPECT_EQ(row.shareText(), QString::fromUtf8(c.text));
        const QList<QPieSlice *> slices = row.ring()->series()->slices();
        // Stops here on a wrong count, as the indexes below would run past the list.
        ASSERT_EQ(slices.size(), 2);
        EXPECT_DOUBLE_EQ(slices[0]->value(), c.share);
        // The second slice is the remainder: 0.75 beside 0.25, and the whole 1 when the block
        // total is 0.
        EXPECT_DOUBLE_EQ(slices[0]->value() + slices[1]->value(), 1);
    }
}

// A tap opens the member's performance for the block's period, with the member's record.
TEST_F(OwnerSaleRowTest, ATapOpensTheMembersPerformanceForThePeriod)
{
    const QDateTime start(QDate(2026, 12, 1), QTime(0, 0));
    const QDateTime end(QDate(2026, 12, 31), QTime(23, 59, 59));
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(12, 12, 12, 12);
    const QList<PerformanceData> members{member(7, QStringLiteral("王五"), 300), member(8, QStringLiteral("赵六"), 100),
                                         member(9, QStringLiteral("孙七"), 0)};
    QList<OwnerSaleRow *> made;
    for (int i = 0; i < members.size(); ++i) {
        made << new OwnerSaleRow({.member = members[i], .blockTotal = 400, .start = start, .end = end, .index = i});
        column->addWidget(made.last());
    }
    column->addStretch();
    (void)PageRoutes::inst().removeUntil(rows);
    // The layout has to settle before the picture is taken and before the ring's geometry gives
    // the point to click.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    saveShot(*rows, QStringLiteral("owner_sale_rows"));

    // On the ring as well as on the name.
    QTest::mouseClick(made[1], Qt::LeftButton, {}, made[1]->ring()->geometry().center());
    // The condition below assigns page while it waits, so the assertion after it has to stop a
    // null from being dereferenced.
    PerformanceInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<PerformanceInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(page, nullptr);
    // Id 8 is the middle row's member; a row that passed on a neighbour's record would give 7 or
    // 9.
    EXPECT_EQ(page->args().data.id, 8);
    EXPECT_EQ(page->args().data.name.get(), QStringLiteral("赵六"));
    EXPECT_EQ(page->args().startTime, start);
    EXPECT_EQ(page->args().endTime, end);
}
