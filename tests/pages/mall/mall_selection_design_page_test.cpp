#include "pages/mall/selection_fixture.h"

#include "widgets/button/ex_icon_button.h"

#include <gtest/gtest.h>

class MallSelectionDesignPageTest : public SelectionFixture
{
protected:
    // Whether the style button is drawn in the primary colour.
    bool highlighted(const char *name) const
    {
        auto *b = visible<ExIconButton>(QString::fromLatin1(name));
        return b && b->glyphColor() == RGB::primary;
    }
    QString styleText() const
    {
        auto *l = visible<QLabel>(QStringLiteral("selectionStyleText"));
        return l ? l->text() : QStringLiteral("<none>");
    }
    QString countText() const
    {
        auto *l = visible<QLabel>(QStringLiteral("selectionCount"));
        return l ? l->text() : QStringLiteral("<none>");
    }
};

// A stored design with a style no button chooses shows the one-column text with neither button
// highlighted, and is sent back with that style and its groups in order; the save toasts and
// closes the page without an answer.
TEST_F(MallSelectionDesignPageTest, StyleWithoutButtonIsShownAndSentAsStored)
{
    stored = Json{{"style", 1}, {"ls", Json::array({group(11, "衬衫", 0), group(5, "春季", 1)})}};
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(styleText(), QStringLiteral("商品分类显示在顶部，左右滑动切换，商品列表为1列大图展示"));
    EXPECT_FALSE(highlighted("selectionStyle0"));
    EXPECT_FALSE(highlighted("selectionStyle2"));
    EXPECT_EQ(countText(), QStringLiteral("已选分类2个"));
    EXPECT_EQ(groups(), (QStringList{QStringLiteral("衬衫"), QStringLiteral("春季")}));
    saveShot(*root(), QStringLiteral("selection_design_style1"));

    save();
    EXPECT_EVENTUALLY(*closed);
    EXPECT_FALSE(result->isValid());
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("保存成功！")});
    const auto sent = server.bodiesTo("POST", "mall/selection/info");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(writeJsonText(sent[0]),
              writeJsonText(Json{{"style", 1}, {"list", Json::array({group(11, "衬衫", 0), group(5, "春季", 1)})}}));
}

// The two buttons set styles 0 and 2, each highlighted with its own description.
TEST_F(MallSelectionDesignPageTest, ButtonsSetStylesZeroAndTwo)
{
    stored = Json{{"style", 1}, {"ls", Json::array({group(2, "食品", 0)})}};
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    struct Case
    {
        const char *button;
        qint64 style;
        const char *other;
        QString text;
    };
    const Case cases[] = {
        {"selectionStyle2", 2, "selectionStyle0", QStringLiteral("商品分类显示在顶部，可以左右滑动切换，商品列表为两列")},
        {"selectionStyle0", 0, "selectionStyle2",
         QStringLiteral("大多数行业默认样式，商品分类在左边，商品列表在右边滚动选择，适合商品分类较多的情况")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        tapShown(QString::fromLatin1(c.button));
        EXPECT_EVENTUALLY(page->selection().style == c.style && highlighted(c.button));
        EXPECT_FALSE(highlighted(c.other));
        EXPECT_EQ(styleText(), c.text);
    }
    save();
    EXPECT_EVENTUALLY(*closed);
    const auto sent = server.bodiesTo("POST", "mall/selection/info");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("style", -1), 0);
}

// The row menu: "置顶" moves a group first (the first stays), "改名" takes the typed text (an
// empty one too) and a cancelled dialog changes nothing, "删除" removes, a dismissed sheet changes
// nothing; nothing is sent before the save.
TEST_F(MallSelectionDesignPageTest, RowMenuMovesRenamesAndRemovesGroups)
{
    stored = Json{{"style", 0}, {"ls", Json::array({group(1, "服装", 0), group(5, "春季", 1), group(2, "服装鞋帽", 2)})}};
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(highlighted("selectionStyle0"));

    chooseMenu(0, 0);
    EXPECT_EQ(groups(), (QStringList{QStringLiteral("服装"), QStringLiteral("春季"), QStringLiteral("服装鞋帽")}));
    chooseMenu(2, 0);
    EXPECT_EQ(groups(), (QStringList{QStringLiteral("服装鞋帽"), QStringLiteral("服装"), QStringLiteral("春季")}));

    ui->answerInput(QStringLiteral("当季"));
    chooseMenu(2, 2);
    EXPECT_EVENTUALLY(groups().value(2) == QStringLiteral("当季"));
    ASSERT_EQ(ui->inputs, QStringList{QStringLiteral("请输入名称")});
    EXPECT_EQ(ui->inputOptions[0].iniValue, QStringLiteral("春季"));
    EXPECT_EQ(ui->inputOptions[0].maxLength, 50);
    EXPECT_EQ(ui->inputOptions[0].maxLines, 1);
    ui->answerInput(std::nullopt);
    chooseMenu(2, 2);
    settle();
    EXPECT_EQ(groups().value(2), QStringLiteral("当季"));
    ui->answerInput(QString());
    chooseMenu(1, 2);
    EXPECT_EVENTUALLY(groups().value(1).isEmpty());

    chooseMenu(0, 1);
    EXPECT_EQ(groups(), (QStringList{QString(), QStringLiteral("当季")}));
    chooseMenu(1, -1);
    EXPECT_EQ(groups(), (QStringList{QString(), QStringLiteral("当季")}));
    EXPECT_EQ(countText(), QStringLiteral("已选分类2个"));
    EXPECT_TRUE(server.requestsTo("mall/selection/info").size() == 1); // the load only

    save();
    EXPECT_EVENTUALLY(*closed);
    const auto sent = server.bodiesTo("POST", "mall/selection/info");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(writeJsonText(sent[0]),
              writeJsonText(Json{{"style", 0}, {"list", Json::array({group(1, "", 0), group(5, "当季", 1)})}}));
}

// A failed load leaves the default design; saving it asks first, and a refusal of the question
// or of the server keeps the page open.
TEST_F(MallSelectionDesignPageTest, EmptyDesignAsksBeforeSavingAndAFailedSaveStays)
{
    server.onJson("GET", "mall/selection/info", Json{{"retCode", -1}, {"msg", "没有"}});
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->selection().style, 0);
    EXPECT_EQ(countText(), QStringLiteral("已选分类0个"));
    EXPECT_TRUE(highlighted("selectionStyle0"));

    ui->answerConfirm(false);
    save();
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("没有选择任何分类，确认保存吗？")});
    EXPECT_TRUE(server.bodiesTo("POST", "mall/selection/info").isEmpty());

    server.onJson("POST", "mall/selection/info", Json{{"retCode", -1}, {"msg", "不行"}});
    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(server.bodiesTo("POST", "mall/selection/info").size() == 1);
    settle();
    EXPECT_EQ(phoneTop(), page);
    EXPECT_FALSE(*closed);
    EXPECT_EQ(writeJsonText(server.bodiesTo("POST", "mall/selection/info")[0]),
              writeJsonText(Json{{"style", 0}, {"list", Json::array()}}));
}
