#include "widgets/date/two_date_selector.h"

#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/date/date_test_support.h"

namespace {

struct Reported
{
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    bool operator==(const Reported &) const = default;
};

} // namespace

class TwoDateSelectorTest : public DateFixture
{
protected:
    TwoDateSelector *make(bool withClear)
    {
        TwoDateSelector::Params p;
        p.start = QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0));
        p.end = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59));
        p.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e) { m_reported.append({s, e}); };
        if (withClear)
            p.onClear = [this] { ++m_cleared; };
        return place(new TwoDateSelector(std::move(p)));
    }

    QList<Reported> m_reported;
    int m_cleared = 0;
};

// A picked end day is reported at 23:59:59 of that day with no start; a picked start at 00:00:00
// with no end. The widget keeps nothing: it shows what the owner sets back.
TEST_F(TwoDateSelectorTest, ReportsOneBoundAtTheDaysEdge)
{
    TwoDateSelector *w = make(false);
    EXPECT_EQ(w->clearButton(), nullptr);
    EXPECT_EQ(w->startSelector()->height(), TwoDateSelector::kBoxHeight);
    shot(QStringLiteral("two_date_selector"));

    QTest::mouseClick(w->endSelector()->button(), Qt::LeftButton);
    clickDay(5);
    QTest::mouseClick(w->startSelector()->button(), Qt::LeftButton);
    clickDay(2);
    const QList<Reported> expected{{std::nullopt, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))},
                                   {QDateTime(QDate(2024, 3, 2), QTime(0, 0, 0)), std::nullopt}};
    EXPECT_EQ(m_reported, expected);

    w->setRange(std::nullopt, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    EXPECT_EQ(w->startSelector()->value(), std::nullopt);
    EXPECT_EQ(w->endSelector()->value(), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
}

// The clear button shows only with onClear and calls it without reporting dates.
TEST_F(TwoDateSelectorTest, ClearButtonCallsOnlyOnClear)
{
    TwoDateSelector *w = make(true);
    ASSERT_NE(w->clearButton(), nullptr);
    QTest::mouseClick(w->clearButton(), Qt::LeftButton);
    EXPECT_EQ(m_cleared, 1);
    EXPECT_TRUE(m_reported.isEmpty());
    EXPECT_EQ(topRoute(), nullptr);
}
