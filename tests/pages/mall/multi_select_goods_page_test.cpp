/*
 * Drives the goods picker through clicks, typing and a hand-moved clock, then compares what it
 * asked of the test server with what it hands back on closing. A test fills the catalogue, calls
 * openPicker(), acts on the page, and reads the requests, the toasts or the outcome of the route.
 * The page pointer, the recorded requests and the stored preferences are shared state, so tests
 * clear the request log just before the step they measure and remove the preferences they set.
 */
#include "pages/mall/multi_select_goods_page.h"

#include "mall_goods_fixture.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/check/select_all_widget.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"

#include <QLineEdit>

class MultiSelectGoodsPageTest : public MallGoodsFixture
{
protected:
    void SetUp() override
    {
        MallGoodsFixture::SetUp();
        // The search delay runs on this clock, so it passes when a test calls advance() and not
        // with real time.
        ManualClock::install();
    }

    void TearDown() override
    {
        ManualClock::uninstall();
        MallGoodsFixture::TearDown();
    }

    // rows is the number of rows expected after the first load, not the size of the catalogue: the
    // tests with 45 and 1001 goods pass 20.
    MultiSelectGoodsPage *openPicker(int rows)
    {
        page = open(new MultiSelectGoodsPage());
        if (page)
            EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().size() == rows);
        // Delivers events still queued after loading, so that callers click and type on a settled
        // page.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    QStringList searches() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo("base/goods/list"))
            out << (r.query.hasQueryItem("q") ? r.query.queryItemValue("q") : QStringLiteral("<none>"));
        return out;
    }

    // The tick of the select-all control.
    void tapSelectAll() const { click(page->selectAll()->checkBox()->findChild<CustomCheckBox *>()); }

    QLineEdit *searchField() const { return qobject_cast<QLineEdit *>(page->searchField()->field()); }

    QList<qint64> answer() const
    {
        // value() gives an empty list when the type does not fit, so the type is checked
        // separately. The order of the ids matters to the comparisons.
        EXPECT_TRUE(outcome->result.canConvert<QList<qint64>>());
        return outcome->result.value<QList<qint64>>();
    }

    // Set by openPicker(), which must run before the helpers that use the page. Opening another
    // picker replaces it.
    MultiSelectGoodsPage *page = nullptr;
};

TEST_F(MultiSelectGoodsPageTest, ABurstOfTypingSearchesOnceForTheWholeWord)
{
    catalogue = {goodsRow(1, "苹果"), goodsRow(2, "apple"), goodsRow(3, "梨")};
    ASSERT_NE(openPicker(3), nullptr);
    // Drops the request made on opening, which searches() would otherwise report too.
    server.clearRequests();
    QLineEdit *field = searchField();
    ASSERT_NE(field, nullptr);
    click(field);
    typeText(field, QStringLiteral("app"));
    // The clock stands still while the three letters are typed. At 199 nothing has been sent; one
    // more step reaches 200 and sends a single search for "app".
    ManualClock::advance(199);
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("base/goods/list").isEmpty());
    ManualClock::advance(1);
    EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().size() == 1);
    EXPECT_EQ(searches(), QStringList{QStringLiteral("app")});

    // Emptying the field lists everything again at once.
    server.clearRequests();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().size() == 3);
    EXPECT_EQ(searches(), QStringList{QStringLiteral("<none>")});
    // Runs out the whole delay after the immediate reload, to show that no second search was still
    // waiting.
    ManualClock::advance(200);
    QApplication::processEvents();
    EXPECT_EQ(searches(), QStringList{QStringLiteral("<none>")});
}

TEST_F(MultiSelectGoodsPageTest, ATickSurvivesASearchThatHidesTheGoods)
{
    catalogue = {goodsRow(1, "苹果", true), goodsRow(2, "apple"), goodsRow(3, "梨")};
    ASSERT_NE(openPicker(3), nullptr);
    EXPECT_NE(page->sideBar(), nullptr);
    click(page->rowWidgets().at(0));
    EXPECT_EVENTUALLY(page->model().selectedCount == 1);
    QLineEdit *field = searchField();
    ASSERT_NE(field, nullptr);
    click(field);
    typeText(field, QStringLiteral("梨"));
    ManualClock::advance(200);
    EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().size() == 1);
    // Index 0 is now goods 3, since the search hides goods 1. The count of 2 therefore includes a
    // tick whose row is not shown.
    click(page->rowWidgets().at(0));
    EXPECT_EVENTUALLY(page->model().selectedCount == 2);
    EXPECT_EQ(page->confirmButton()->text(), QStringLiteral("选择货品，共2款"));
    phoneShot(QStringLiteral("multi_select_goods_page"));
    click(page->confirmButton());
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(answer(), (QList<qint64>{1, 3}));
}

TEST_F(MultiSelectGoodsPageTest, SelectAllAnswersTheMatchingGoodsNotLoadedYet)
{
    addGoods(45);
    ASSERT_NE(openPicker(20), nullptr);
    // The early tick fixes the order of the answer: 4 comes first, then 1, 2, 3, 5 and so on up to
    // 45.
    click(page->rowWidgets().at(3)); // goods 4 first
    tapSelectAll();
    // 20 rows are loaded, yet 45 count as selected, so the count covers matching goods beyond the
    // loaded rows.
    EXPECT_EVENTUALLY(page->model().editAll && page->model().selectedCount == 45);
    EXPECT_EQ(page->confirmButton()->text(), QStringLiteral("选择货品，共45款"));
    click(page->confirmButton());
    EXPECT_EVENTUALLY(outcome->closed);
    QList<qint64> expected{4};
    for (qint64 id = 1; id <= 45; ++id)
        if (id != 4)
            expected << id;
    EXPECT_EQ(answer(), expected);
}

TEST_F(MultiSelectGoodsPageTest, SelectAllAboveAThousandRefusesBeforeLoading)
{
    addGoods(1001);
    ASSERT_NE(openPicker(20), nullptr);
    tapSelectAll();
    EXPECT_EVENTUALLY(page->model().selectedCount == 1001);
    // Cleared after select-all, so the later check concerns the confirm click alone: 1001 is
    // refused on the count, with no list request.
    server.clearRequests();
    click(page->confirmButton());
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    EXPECT_EQ(toastTexts().last(), QStringLiteral("一次不能添加超过1000个货品!"));
    EXPECT_TRUE(server.requestsTo("base/goods/list").isEmpty());
    EXPECT_FALSE(outcome->closed);

    // Nothing ticked says so.
    tapSelectAll();
    // The second tap undoes the first, taking the count from 1001 to 0.
    EXPECT_EVENTUALLY(page->model().selectedCount == 0);
    click(page->confirmButton());
    EXPECT_EVENTUALLY(toastTexts().last() == QStringLiteral("没有选择货品"));
}

TEST_F(MultiSelectGoodsPageTest, WithoutGoodsOrWithTheSwitchOffThereIsNoSideBar)
{
    struct Case
    {
        const char *name;
        int goods;
        bool sideOn;
    };
    for (const Case &c : {Case{"no goods", 0, true}, Case{"switched off", 3, false}}) {
        SCOPED_TRACE(c.name);
        catalogue.clear();
        addGoods(c.goods);
        // Must be stored before openPicker() builds the page for this case.
        Prefs::getInstance().putBool(MultiSelectGoodsPage::kSideKey, c.sideOn);
        ASSERT_NE(openPicker(c.goods), nullptr);
        EXPECT_EQ(page->sideBar(), nullptr);
        EXPECT_NE(visible(QStringLiteral("multiSelectSideGap")), nullptr);
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
        // Going back without confirming leaves an invalid QVariant, which differs from an answer
        // holding an empty list.
        EXPECT_FALSE(outcome->result.isValid());
    }
    Prefs::getInstance().remove(MultiSelectGoodsPage::kSideKey);
}

TEST_F(MultiSelectGoodsPageTest, TheSortSheetSortsByTheChosenEntry)
{
    // Starts without a remembered sort. Choosing the entry already in force reverses the order, so
    // a leftover choice could change the first result.
    Prefs::getInstance().remove(GoodsListModel::kSortKey);
    addGoods(3);
    ASSERT_NE(openPicker(3), nullptr);
    auto choose = [this](int entry) {
        click(page->sortButton());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->items().size(), 5);
        phoneShot(QStringLiteral("multi_select_sort_sheet"));
        // Cleared before the tap so that the size of 1 counts just the reload caused by this
        // choice.
        server.clearRequests();
        click(sheet->items().at(entry));
        EXPECT_EVENTUALLY(server.requestsTo("base/goods/list").size() == 1 && !page->loading);
    };
    choose(2); // "价格": descending first
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("desc"), QStringLiteral("def_price"));
    choose(2); // the same entry again turns the order round
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("asc"), QStringLiteral("def_price"));
    EXPECT_EQ(Prefs::getInstance().getObject(GoodsListModel::kSortKey),
              std::optional<Json>(Json{{"sort_index", 2}, {"sort_asc", true}}));
    Prefs::getInstance().remove(GoodsListModel::kSortKey);
}
