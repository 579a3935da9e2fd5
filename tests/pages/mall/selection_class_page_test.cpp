#include "pages/mall/selection_fixture.h"

#include <gtest/gtest.h>

class SelectionClassPageTest : public SelectionFixture
{
protected:
    // Saves the picker and answers the groups the design page then lists.
    QStringList saveToDesign()
    {
        tapShown(QStringLiteral("selectionClassSave"));
        EXPECT_EVENTUALLY(qobject_cast<MallSelectionDesignPage *>(phoneTop()) != nullptr);
        settle();
        return groups();
    }
    // Ids and kinds of the design page's groups, "id/kind".
    static QStringList idsOf(const MallSelectionDesignPage *page)
    {
        QStringList out;
        for (const MallSelectionDataL &g : page->selection().ls)
            out << QStringLiteral("%1/%2").arg(g.listId.value_or(-99)).arg(g.listType.value_or(-99));
        return out;
    }
};

// A saved subclass is ticked wherever it stands, once its parent is opened; a subclass ticked and
// then its parent answer both, in that order; closing and reopening a class asks nothing again.
TEST_F(SelectionClassPageTest, SavedClassIsTickedWhereverItStandsAndTicksKeepTheirOrder)
{
    stored = Json{{"style", 0}, {"ls", Json::array({group(11, "衬衫", 0)})}};
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(openPicker(), nullptr);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装"), QStringLiteral("食品")}));
    tapRow(0);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("服装"), QStringLiteral("-衬衫* ✓"), QStringLiteral("食品")}));
    saveShot(*root(), QStringLiteral("selection_picker_classes"));

    tapBox(1); // unticks the saved subclass
    tapRow(2); // a class without children is ticked by a tap on its row
    tapBox(1);
    tapBox(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装* ✓"), QStringLiteral("-衬衫* ✓"), QStringLiteral("食品* ✓")}));
    tapRow(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装* ✓"), QStringLiteral("食品* ✓")}));
    tapRow(0);
    EXPECT_EVENTUALLY(rows().size() == 3);
    EXPECT_EQ(server.requestsTo("base/goods_class/list").size(), 2);

    EXPECT_EQ(saveToDesign(), (QStringList{QStringLiteral("食品"), QStringLiteral("衬衫"), QStringLiteral("服装")}));
    EXPECT_EQ(idsOf(page), (QStringList{QStringLiteral("2/0"), QStringLiteral("11/0"), QStringLiteral("1/0")}));
}

// Attribute types open by their box and never tick (only 50 values are asked for); values and
// system classes (tips on a second line) tick; every tab keeps its ticks and reopens closed; the
// answer mixes the kinds in ticking order. Back answers nothing.
TEST_F(SelectionClassPageTest, AttributeTypesOpenAndTheAnswerMixesTabs)
{
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    SelectionClassPage *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    tapRow(1);
    tapTab(1);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("季节"), QStringLiteral("尺码")}));
    tapBox(0);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("季节"), QStringLiteral("-春季"), QStringLiteral("-夏季"),
                                             QStringLiteral("尺码")}));
    const auto asked = server.requestsTo("base/attr/list");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("type_id"), QStringLiteral("1"));
    EXPECT_EQ(asked[0].query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(asked[0].query.queryItemValue("page_size"), QStringLiteral("50"));
    tapBox(2);
    tapBox(3); // a type without values opens with nothing under it
    EXPECT_EVENTUALLY(server.requestsTo("base/attr/list").size() == 2);
    settle();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("季节"), QStringLiteral("-春季"), QStringLiteral("-夏季* ✓"),
                                   QStringLiteral("尺码")}));
    tapBox(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("季节"), QStringLiteral("尺码")}));

    tapTab(2);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("服装鞋帽\n鞋、帽"), QStringLiteral("食品饮料\n零食")}));
    tapRow(0);
    EXPECT_EQ(rows().first(), QStringLiteral("服装鞋帽\n鞋、帽* ✓"));
    saveShot(*root(), QStringLiteral("selection_picker_system"));
    tapTab(0);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("服装"), QStringLiteral("食品* ✓")}));

    // Back first: the design keeps its groups.
    picker->requestBack();
    EXPECT_EVENTUALLY(phoneTop() == page);
    settle();
    EXPECT_TRUE(groups().isEmpty());

    ASSERT_NE(openPicker(), nullptr);
    tapRow(1);
    tapTab(1);
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("季节"), QStringLiteral("尺码")}));
    tapBox(0);
    EXPECT_EVENTUALLY(rows().size() == 4);
    tapBox(2);
    tapTab(2);
    EXPECT_EVENTUALLY(!rows().isEmpty());
    tapRow(1);
    EXPECT_EQ(saveToDesign(), (QStringList{QStringLiteral("食品"), QStringLiteral("夏季"), QStringLiteral("食品饮料")}));
    EXPECT_EQ(idsOf(page), (QStringList{QStringLiteral("2/0"), QStringLiteral("6/1"), QStringLiteral("2/2")}));
}

// Unticking an opened class unticks the children it shows, those ticked before the picker opened
// too; a ticked child of a closed class stays.
TEST_F(SelectionClassPageTest, UntickingAnOpenedClassUnticksItsShownChildren)
{
    stored = Json{{"style", 0}, {"ls", Json::array({group(11, "衬衫", 0), group(1, "服装", 0)})}};
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(openPicker(), nullptr);
    tapBox(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装"), QStringLiteral("食品")}));
    tapBox(0);
    tapRow(0);
    EXPECT_EVENTUALLY(rows().size() == 3);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装* ✓"), QStringLiteral("-衬衫* ✓"), QStringLiteral("食品")}));
    tapBox(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装"), QStringLiteral("-衬衫"), QStringLiteral("食品")}));
    EXPECT_TRUE(saveToDesign().isEmpty());
}

// "清空" asks first; confirmed, "保存" answers nothing ticked, the design shows 0 groups and its
// save asks for confirmation.
TEST_F(SelectionClassPageTest, ClearThenSaveAnswersNothingTicked)
{
    stored = Json{{"style", 2}, {"ls", Json::array({group(2, "食品", 0), group(5, "春季", 1)})}};
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(openPicker(), nullptr);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装"), QStringLiteral("食品* ✓")}));
    ui->answerConfirm(false);
    tapShown(QStringLiteral("selectionClassClear"));
    settle();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("服装"), QStringLiteral("食品* ✓")}));
    ui->answerConfirm(true);
    tapShown(QStringLiteral("selectionClassClear"));
    EXPECT_EVENTUALLY(rows() == (QStringList{QStringLiteral("服装"), QStringLiteral("食品")}));
    EXPECT_EQ(ui->confirms, (QStringList(2, QStringLiteral("确认清除当前所有选择的分类?"))));

    EXPECT_TRUE(saveToDesign().isEmpty());
    auto *count = visible<QLabel>(QStringLiteral("selectionCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("已选分类0个"));
    ui->answerConfirm(false);
    save();
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("没有选择任何分类，确认保存吗？"));
    EXPECT_TRUE(server.bodiesTo("POST", "mall/selection/info").isEmpty());
}

// The system tab chosen while its classes are still on the way fills once they come; a failed
// load leaves it empty.
TEST_F(SelectionClassPageTest, SystemTabFillsWhenItsClassesCome)
{
    const Json classes = ok(Json::array({Json{{"id", 1}, {"name", "服装鞋帽"}, {"tips", "鞋、帽"}}}));
    server.on("GET", "sys/firm/goods_class", [classes](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(classes);
        r.held = true;
        return r;
    });
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(openPicker(), nullptr);
    tapTab(2);
    EXPECT_TRUE(rows().isEmpty());
    server.releaseHeld();
    EXPECT_EVENTUALLY(rows() == QStringList{QStringLiteral("服装鞋帽\n鞋、帽")});

    EXPECT_EQ(saveToDesign(), QStringList());
    server.onJson("GET", "sys/firm/goods_class", Json{{"retCode", -1}, {"msg", "不行"}});
    ASSERT_NE(openPicker(), nullptr);
    tapTab(2);
    settle();
    EXPECT_TRUE(rows().isEmpty());
}
