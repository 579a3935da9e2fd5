#include "pages/mall/widgets/category_view_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/mall/goods_class_standin.h"
#include "model/firm.h"
#include "pages/mall/widgets/select_category_page.h"
#include "support/test_paths.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/picture_test_support.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QLabel>

#include <memory>

// The editor and its picker in the phone layout against the stand-in: two top goods classes
// ("服装" with the child "衬衫", "食品" without children), two attribute types ("季节" with two
// values, "尺码" without any) and two system classes.
class CategoryViewPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        serveGoodsClasses(server);
        server.onJson("GET", "sys/firm/goods_class",
                      ok(Json::array({Json{{"id", 1}, {"name", "服装鞋帽"}}, Json{{"id", 2}, {"name", "食品饮料"}}})));
        server.onJson("GET", "mall/category/un_shelves_goods", ok(false));
        server.onJson("POST", "mall/category/info", ok(3));
        server.onJson("PUT", "mall/category/info", ok(3));
        AttrTypeData season;
        season.id = 1;
        season.name = QStringLiteral("季节");
        AttrTypeData size;
        size.id = 2;
        size.name = QStringLiteral("尺码");
        Firm::attrTypeList = {season, size};
    }

    void TearDown() override
    {
        Firm::attrTypeList.clear();
        PhoneScreenFixture::TearDown();
    }

    static QCoro::Task<void> run(MallCategoryEntity category, std::optional<MallHomeData> row,
                                 std::shared_ptr<QVariant> out)
    {
        *out = co_await Routes::inst().to(new CategoryViewPage(std::move(category), std::move(row)));
    }

    CategoryViewPage *open(MallCategoryEntity category, std::optional<MallHomeData> row = std::nullopt)
    {
        result = std::make_shared<QVariant>();
        run(std::move(category), std::move(row), result);
        CategoryViewPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<CategoryViewPage *>(phoneTop())) != nullptr);
        settle();
        return page;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    SelectCateGoryPage *openPicker()
    {
        click(visible(QStringLiteral("categoryPickButton")));
        SelectCateGoryPage *picker = nullptr;
        EXPECT_EVENTUALLY((picker = qobject_cast<SelectCateGoryPage *>(phoneTop())) != nullptr);
        settle();
        return picker;
    }

    // The rows of the picker as shown: indent and name, and whether the row is ticked.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0;; ++i) {
            auto *row = visible(QStringLiteral("categoryRow%1").arg(i));
            if (!row)
                break;
            auto *name = row->findChild<QLabel *>(QStringLiteral("categoryName"));
            auto *box = row->findChild<CustomCheckBox *>(QStringLiteral("categoryCheck"));
            out << name->text() + (box->checked() ? QStringLiteral(" ✓") : QString());
        }
        return out;
    }

    void tapRow(int index) const
    {
        click(visible(QStringLiteral("categoryRow%1").arg(index)));
        settle();
    }

    void tapTab(int index) const
    {
        auto *tabs = visible<TextTabBar>(QStringLiteral("categoryTabs"));
        ASSERT_NE(tabs, nullptr);
        click(tabs->tab(index));
        settle();
    }

    void save() const
    {
        QTest::keyClick(phoneTop(), Qt::Key_S, Qt::AltModifier);
        settle();
    }

    QString shownName() const
    {
        auto *button = visible<ExIconButton>(QStringLiteral("categoryNameButton"));
        auto *label = button ? qobject_cast<QLabel *>(button->textWidget()) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    std::shared_ptr<QVariant> result;
};

// A new widget: nothing to rename and nothing to save before a category is chosen; a class
// without children is chosen by one tap; the save asks about goods not on the shelves, and the
// POST carries empty home and widget ids and the counts 2 and 1.
TEST_F(CategoryViewPageTest, NewWidgetIsChosenAskedAboutAndPosted)
{
    MallCategoryEntity fresh;
    fresh.name = QString();
    CategoryViewPage *page = open(fresh);
    ASSERT_NE(page, nullptr);
    click(visible(QStringLiteral("categoryNameButton")));
    settle();
    EXPECT_TRUE(ui->inputs.isEmpty());
    save();
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("请选择一个分类")});
    EXPECT_TRUE(server.requestsTo("mall/category/info").isEmpty());
    saveShot(*root(), QStringLiteral("category_view_new"));

    SelectCateGoryPage *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("服装"), QStringLiteral("食品")}));
    tapRow(1);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装"), QStringLiteral("食品 ✓")}));
    save();
    EXPECT_EVENTUALLY(phoneTop() == page);
    settle();
    EXPECT_EQ(shownName(), QStringLiteral("食品"));

    // Renaming is offered once chosen; the typed text becomes the name.
    ui->answerInput(QStringLiteral("零食"));
    click(visible(QStringLiteral("categoryNameButton")));
    EXPECT_EVENTUALLY(shownName() == QStringLiteral("零食"));
    ASSERT_EQ(ui->inputs, QStringList{QStringLiteral("请输入新的分类名称")});
    EXPECT_EQ(ui->inputOptions[0].iniValue, QStringLiteral("食品"));
    EXPECT_EQ(ui->inputOptions[0].maxLength, 50);
    settle();
    saveShot(*root(), QStringLiteral("category_view_chosen"));

    server.onJson("GET", "mall/category/un_shelves_goods", ok(true));
    ui->answerConfirm(false);
    save();
    EXPECT_EVENTUALLY(result->isValid());
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("所选分类【零食】存在未上架商品，是否立即上架相关商品？")});
    const auto asked = server.requestsTo("mall/category/un_shelves_goods");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("category_id"), QStringLiteral("2"));
    EXPECT_EQ(asked[0].query.queryItemValue("category_type"), QStringLiteral("0"));
    const auto sent = server.bodiesTo("POST", "mall/category/info");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(writeJsonText(sent[0]),
              writeJsonText(Json{{"home_id", nullptr},
                                 {"id", nullptr},
                                 {"name", "零食"},
                                 {"category_id", 2},
                                 {"category_type", 0},
                                 {"goods_cols", 2},
                                 {"goods_rows", 1},
                                 {"force_shelves", false}}));
    EXPECT_EQ(*result, QVariant(true));
}

// A stored child class: the picker opens on the top level with nothing ticked; opening the parent
// lists its child indented and chooses the parent; the child is then ticked by its own tap, and
// the parent's level is never asked for again.
TEST_F(CategoryViewPageTest, ChildClassIsTickedOnlyOnceItsParentIsOpened)
{
    MallCategoryEntity stored;
    stored.categoryId = 11;
    stored.name = QStringLiteral("衬衫");
    stored.id = 7;
    CategoryViewPage *page = open(stored);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(openPicker(), nullptr);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("服装"), QStringLiteral("食品")}));
    tapRow(0);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("服装 ✓"), QStringLiteral("    衬衫"), QStringLiteral("食品")}));
    settle();
    saveShot(*root(), QStringLiteral("category_picker_opened"));
    tapRow(1);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装"), QStringLiteral("    衬衫 ✓"), QStringLiteral("食品")}));
    tapRow(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装 ✓"), QStringLiteral("    衬衫"), QStringLiteral("食品")}));
    EXPECT_EQ(server.requestsTo("base/goods_class/list").size(), 2);
    EXPECT_EQ(page->category().categoryId, 1);
    EXPECT_EQ(page->category().name, QStringLiteral("服装"));
}

// Attribute types: tapping one opens it and chooses its first value; a type without values stays
// chosen itself with its own id. Only 50 values are asked for.
TEST_F(CategoryViewPageTest, AttributeTypeChoosesItsFirstValueOrItself)
{
    CategoryViewPage *page = open(MallCategoryEntity{});
    ASSERT_NE(page, nullptr);
    ASSERT_NE(openPicker(), nullptr);
    tapTab(1);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("季节"), QStringLiteral("尺码")}));
    tapRow(0);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("季节"), QStringLiteral("    春季 ✓"),
                                             QStringLiteral("    夏季"), QStringLiteral("尺码")}));
    const auto asked = server.requestsTo("base/attr/list");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("page_size"), QStringLiteral("50"));
    EXPECT_EQ(page->category().categoryId, 5);
    EXPECT_EQ(page->category().name, QStringLiteral("春季"));

    tapRow(3);
    EXPECT_EVENTUALLY(server.requestsTo("base/attr/list").size() == 2);
    settle();
    EXPECT_EQ(page->category().categoryId, 2);
    EXPECT_EQ(page->category().categoryType, 1);
    EXPECT_EQ(page->category().name, QStringLiteral("尺码"));
    EXPECT_EQ(rows().last(), QStringLiteral("尺码"));
}

// A system class is chosen by one tap and saved without the question about the shelves.
TEST_F(CategoryViewPageTest, SystemClassAsksNoShelvesQuestion)
{
    CategoryViewPage *page = open(MallCategoryEntity{});
    ASSERT_NE(page, nullptr);
    ASSERT_NE(openPicker(), nullptr);
    tapTab(2);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("服装鞋帽"), QStringLiteral("食品饮料")}));
    tapRow(1);
    save();
    EXPECT_EVENTUALLY(phoneTop() == page);
    settle();
    save();
    EXPECT_EVENTUALLY(result->isValid());
    EXPECT_TRUE(server.requestsTo("mall/category/un_shelves_goods").isEmpty());
    const auto sent = server.bodiesTo("POST", "mall/category/info");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("category_id", -1), 2);
    EXPECT_EQ(sent[0].value("category_type", -1), 2);
    EXPECT_EQ(sent[0].value("name", ""), "食品饮料");
}

// The picker refuses to answer without a choice. Leaving it by the back button after a tab change
// leaves the record with category 0 and an empty name, which the editor then sends (with the
// stored counts, by PUT for a stored widget).
TEST_F(CategoryViewPageTest, TabChangeThenBackLeavesAnEmptyChoiceThatIsSent)
{
    MallCategoryEntity stored;
    stored.categoryId = 2;
    stored.name = QStringLiteral("食品");
    stored.id = 7;
    MallHomeData row;
    row.id = 30;
    row.goodsCols = 3;
    row.goodsRows = 2;
    CategoryViewPage *page = open(stored, row);
    ASSERT_NE(page, nullptr);
    SelectCateGoryPage *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    tapTab(1);
    save();
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("必须选择一个分类")});
    EXPECT_EQ(phoneTop(), picker);
    picker->requestBack();
    EXPECT_EVENTUALLY(phoneTop() == page);
    settle();
    EXPECT_EQ(shownName(), QString());
    click(visible(QStringLiteral("categoryNameButton")));
    settle();
    EXPECT_TRUE(ui->inputs.isEmpty());

    server.onJson("GET", "mall/category/un_shelves_goods", ok(true));
    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(result->isValid());
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("所选分类【】存在未上架商品，是否立即上架相关商品？")});
    const auto sent = server.bodiesTo("PUT", "mall/category/info");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(writeJsonText(sent[0]),
              writeJsonText(Json{{"home_id", 30},
                                 {"id", 7},
                                 {"name", ""},
                                 {"category_id", 0},
                                 {"category_type", 1},
                                 {"goods_cols", 3},
                                 {"goods_rows", 2},
                                 {"force_shelves", true}}));
}
