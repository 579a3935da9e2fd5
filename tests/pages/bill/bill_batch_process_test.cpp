/*
 * Checks the batch sheet on its own, with no list page around it: first the static question text
 * by itself, then a shown sheet whose two actions only count their calls.
 */
#include "pages/bill/list/bill_batch_process.h"

#include "support/eventually.h"
#include "support/test_paths.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// Only more than 100 bills make the question warn that the batch is slow.
TEST(BillBatchProcessTest, TheSlownessWarningStartsAbove100)
{
    const QString slow = QStringLiteral("单据较多, 处理会比较慢...");
    // 100 and 101 lie on either side of the limit, so a comparison that is off by one fails here.
    for (const auto &[count, warned] : {std::pair{1, false}, {100, false}, {101, true}, {500, true}}) {
        SCOPED_TRACE(count);
        const QString text = BillBatchProcess::questionText(count);
        EXPECT_EQ(text.contains(slow), warned);
        EXPECT_TRUE(text.startsWith(QStringLiteral("你选择了 ┋%1┋ 张单据，").arg(count))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("确认进行处理吗？\n")));
    }
}

// Each button runs its own action once; the count is shown without its marks.
TEST(BillBatchProcessTest, EachButtonRunsItsAction)
{
    int placed = 0;
    int shipped = 0;
    // 101 bills bring the warning into the shown question too, so the plain text below covers the
    // long form.
    auto sheet = std::make_unique<BillBatchProcess>(
        101, [&] { ++placed; }, [&] { ++shipped; });
    sheet->resize(360, 320);
    sheet->show();
    EXPECT_EVENTUALLY(sheet->isVisible());
    EXPECT_EQ(sheet->question()->plainText(),
              QStringLiteral("你选择了 101 张单据，单据较多, 处理会比较慢...确认进行处理吗？\n"));
    QTest::mouseClick(sheet->placeButton(), Qt::LeftButton, {}, sheet->placeButton()->rect().center());
    // Both counters are checked after each click: a button wired to the other action, or to both,
    // would leave a wrong count.
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(shipped, 0);
    QTest::mouseClick(sheet->shipButton(), Qt::LeftButton, {}, sheet->shipButton()->rect().center());
    EXPECT_EQ(shipped, 1);
    EXPECT_EQ(placed, 1);
    sheet->grab().save(artefactPath(QStringLiteral("bill_batch_process.png")));
}

} // namespace
