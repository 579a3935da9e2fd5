#include "widgets/list/value_sheet.h"

#include "widgets/list/list_sheet.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {

ValueSheetArgs twoEntries(ValueSheetLook look)
{
    ValueSheetArgs args;
    args.heading = chosenHeading(QStringLiteral("蓝"));
    args.sheetName = QStringLiteral("valueSheet");
    args.headingName = QStringLiteral("valueChosen");
    args.look = look;
    args.entries = {{QStringLiteral("删除"), QStringLiteral("valueDelete"), 1},
                    {QStringLiteral("置顶"), QStringLiteral("valueTop"), 2}};
    return args;
}

} // namespace

class ValueSheet : public UiRootFixture
{
protected:
    QCoro::Task<QVariant> open(ValueSheetArgs args)
    {
        auto task = showValueSheet(std::move(args));
        QApplication::processEvents();
        return task;
    }
};

TEST(ChosenHeading, NamesTheValueAfterTheColonWithDotsWhenAsked)
{
    EXPECT_EQ(chosenHeading(QStringLiteral("红")), QStringLiteral("你选择了：红"));
    EXPECT_EQ(chosenHeading(QStringLiteral("红"), true), QStringLiteral("你选择了：红..."));
    EXPECT_EQ(chosenHeading(QStringLiteral("红"), false, QStringLiteral(": ")), QStringLiteral("你选择了: 红"));
}

TEST_F(ValueSheet, EachButtonLookShowsTheHeadingAndAnswersThePressedEntry)
{
    for (ValueSheetLook look : {ValueSheetLook::plain, ValueSheetLook::outlined, ValueSheetLook::divided}) {
        SCOPED_TRACE(int(look));
        auto task = open(twoEntries(look));
        ASSERT_NE(find<QWidget>(QStringLiteral("valueSheet")), nullptr);
        QLabel *heading = find<QLabel>(QStringLiteral("valueChosen"));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(), QStringLiteral("你选择了：蓝"));
        QWidget *top = find<QWidget>(QStringLiteral("valueTop"));
        ASSERT_NE(top, nullptr);
        QTest::mouseClick(top, Qt::LeftButton);
        EXPECT_EQ(finish(task), QVariant(2));
    }
}

TEST_F(ValueSheet, TheListedLookAnswersAnEntryButNotItsHeading)
{
    auto picked = open(twoEntries(ValueSheetLook::listed));
    auto *page = find<ShowListWidget>(QStringLiteral("listSheetPage"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->items().size(), 3);
    // Each item holds its label, named as given.
    auto *heading = page->items().at(0)->findChild<QLabel *>(QStringLiteral("valueChosen"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("你选择了：蓝"));
    EXPECT_NE(page->items().at(1)->findChild<QLabel *>(QStringLiteral("valueDelete")), nullptr);
    QTest::mouseClick(page->items().at(1), Qt::LeftButton);
    EXPECT_EQ(finish(picked), QVariant(1));

    auto none = open(twoEntries(ValueSheetLook::listed));
    page = find<ShowListWidget>(QStringLiteral("listSheetPage"));
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->items().at(0), Qt::LeftButton);
    EXPECT_FALSE(finish(none).isValid());
}
