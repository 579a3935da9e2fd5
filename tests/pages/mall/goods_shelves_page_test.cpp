/*
 * Checks the page that puts goods on the shop's shelves: the list it builds from the ids it is
 * given, the rule and minimum quantity it sends, and the cases in which it refuses to send.
 * openWith() opens the page and waits for its rows; the other helpers read the screen or work the
 * rule's sheets. A save passes the checks on the number of goods, then the confirmation, then the
 * request, so tests queue the answer before saving. The page closes with true on success and stays
 * open on a refusal.
 */
#include "pages/mall/goods_shelves_page.h"

#include "mall_goods_fixture.h"
#include "model/firm.h"
#include "pages/mall/multi_select_goods_page.h"
#include "support/default_goods_setup.h"
#include "util/qstring_print.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The end is exclusive: range(1, 3) gives 1, 2, 3, and a count of 0 gives an empty list.
QList<qint64> range(qint64 from, qint64 count)
{
    QList<qint64> ids;
    for (qint64 id = from; id < from + count; ++id)
        ids << id;
    return ids;
}

} // namespace

class GoodsShelvesPageTest : public MallGoodsFixture
{
protected:
    void SetUp() override
    {
        MallGoodsFixture::SetUp();
        // The user may change goods: shelving writes them.
        Firm::data.modifyGoods = true;
        // Twelve goods exist, so a list of 1000 ids still shows 12 rows.
        addGoods(12);
        // Three levels are set up, but the level sheet lists two of them, which is the number
        // pickLevel() waits for.
        Firm::priceLevelList = {firmPriceLevel(1, 1, "零售价", "R"),
                                firmPriceLevel(1, 2, "进货价", "P"),
                                firmPriceLevel(1, 3, "批发价", "S")};
        server.onJson("POST", "mall/shelves/goods", ok());
    }

    // The number of rows can be smaller than the number of ids, through repeats or ids without
    // goods. The wait is skipped when the page did not open, and the null goes back to the caller.
    GoodsShelvesPage *openWith(QList<qint64> ids, int rows)
    {
        page = open(new GoodsShelvesPage(std::move(ids)));
        if (page)
            EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().size() == rows);
        settle();
        return page;
    }

    QString headText() const
    {
        auto *count = visible<QLabel>(QStringLiteral("shelvesCount"));
        return count ? count->text() : QString();
    }

    // Drops the first line of each row's text and keeps the rest, which holds the name.
    QStringList rowNames() const
    {
        QStringList out;
        for (auto *text : shown<SuperRichText>(QStringLiteral("shelvesName")))
            out << text->plainText().section(QLatin1Char('\n'), 1);
        return out;
    }

    // Gives an empty text while the rule item or its value is not there, so it can be polled while
    // the page rebuilds.
    QString ruleText() const
    {
        ClickItem *rule = page->ruleItem();
        return rule && rule->valueText() ? rule->valueText()->plainText() : QString();
    }

    void save() { click(visible(QStringLiteral("shelvesSave"))); }

    // Exactly one request is expected; if there is none, a null Json is returned and the caller's
    // comparison fails.
    Json sentBody() const
    {
        const auto sent = server.requestsTo(QStringLiteral("mall/shelves/goods"));
        EXPECT_EQ(sent.size(), 1);
        return sent.isEmpty() ? Json() : sent.last().bodyJson();
    }

    // Entry 0 is for all customers and entry 1 leads on to the price levels. The item is fetched
    // again while waiting, and a sheet still open from an earlier choice has to be gone first, or
    // its entries would be taken for the new ones.
    void chooseRule(int entry)
    {
        ClickItem *rule = nullptr;
        EXPECT_EVENTUALLY((rule = page->ruleItem()) != nullptr && rule->isVisible() &&
                          visible<ShowListWidget>(QStringLiteral("listSheetPage")) == nullptr);
        ASSERT_NE(rule, nullptr);
        click(rule->valueArea());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->items().size(), 2);
        click(sheet->items().at(entry));
    }

    void pickLevel(const QString &name)
    {
        EXPECT_EVENTUALLY(shown<SuperRichText>(QStringLiteral("priceLevelName")).size() == 2);
        for (auto *text : shown<SuperRichText>(QStringLiteral("priceLevelName")))
            if (text->plainText() == name)
                for (QWidget *w = text; w; w = w->parentWidget())
                    if (w->objectName() == QLatin1String("sheetTile")) {
                        click(w);
                        break;
                    }
        click(visible(QStringLiteral("sheetConfirm")));
        QApplication::processEvents();
    }

    GoodsShelvesPage *page = nullptr;
};

// The first occurrence keeps its place: 5, 3, 5 becomes 5, 3. The repeat is dropped before the
// goods are requested, so the request carries two ids as well.
TEST_F(GoodsShelvesPageTest, RepeatedIdsShowOnceAndTheHeadCountsThem)
{
    ASSERT_NE(openWith({5, 3, 5}, 2), nullptr);
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{5, 3}));
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("货品5"), QStringLiteral("货品3")}));
    EXPECT_EQ(headText(), QStringLiteral("添加货品 共2款"));
    EXPECT_EQ(server.bodiesTo("POST", "base/goods/raw_goods_list").first(), (Json{{"goods_id_list", {5, 3}}}));
    phoneShot(QStringLiteral("goods_shelves_page"));
}

// The page holds 5, 3 and the picker returns 3 and 9. These go to the front and 3 is not repeated,
// giving 3, 9, 5.
TEST_F(GoodsShelvesPageTest, PickedGoodsGoInFrontWithoutRepeats)
{
    ASSERT_NE(openWith({5, 3}, 2), nullptr);
    click(visible(QStringLiteral("shelvesPick")));
    ASSERT_NO_FATAL_FAILURE(pickInPicker(12, {2, 8})); // goods 3 and 9
    EXPECT_EVENTUALLY(phoneTop() == page && !page->loading && page->rowWidgets().size() == 3);
    settle();
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{3, 9, 5}));
    EXPECT_EQ(headText(), QStringLiteral("添加货品 共3款"));
}

TEST_F(GoodsShelvesPageTest, DeleteAndClearUpdateTheCount)
{
    ASSERT_NE(openWith({1, 2, 3}, 3), nullptr);
    // Position 1 is the second row, goods 2.
    click(shown<QWidget>(QStringLiteral("shelvesDelete")).at(1));
    EXPECT_EVENTUALLY(headText() == QStringLiteral("添加货品 共2款"));
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{1, 3}));
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("货品1"), QStringLiteral("货品3")}));

    ui->answerConfirm(true);
    click(visible(QStringLiteral("shelvesClear")));
    EXPECT_EVENTUALLY(headText() == QStringLiteral("添加货品 共0款"));
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("确认清空当前所有货品吗?")});
    EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().isEmpty());
    EXPECT_EQ(visible(QStringLiteral("shelvesClear")), nullptr);
    // An emptied list shows the end marker instead of the empty picture, and the clear button goes
    // away.
    EXPECT_NE(visible(QStringLiteral("shelvesEnd")), nullptr);
    EXPECT_EQ(page->emptyPicture(), nullptr);

    // No answer is queued here: an empty list is refused before the confirmation.
    save();
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    EXPECT_EQ(toastTexts().last(), QStringLiteral("没有添加任何货品，不能上架"));
}

TEST_F(GoodsShelvesPageTest, AtMostAThousandGoodsAreShelvedAtOnce)
{
    struct Case
    {
        const char *name;
        qint64 count;
        bool sent;
    };
    for (const Case &c : {Case{"a thousand", 1000, true}, Case{"one more", 1001, false}}) {
        SCOPED_TRACE(c.name);
        // The two rounds share the server and the ui, so what the first one left is cleared;
        // otherwise the checks for no question and no request would fail in the second.
        server.clearRequests();
        ui->confirms.clear();
        ui->toasts.clear();
        ASSERT_NE(openWith(range(1, c.count), 12), nullptr);
        // An answer is queued just for the list that gets as far as the question; 1001 goods are
        // refused before it.
        if (c.sent)
            ui->answerConfirm(true);
        save();
        if (c.sent) {
            EXPECT_EVENTUALLY(outcome->closed);
            EXPECT_EQ(outcome->result, QVariant(true));
            EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("确认当前1000款货品上架到商城吗？")});
            EXPECT_EQ(sentBody()["goods_id_list"].size(), 1000u);
        } else {
            EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
            EXPECT_EQ(toastTexts().last(), QStringLiteral("每次上架货品不能超过1000个"));
            EXPECT_TRUE(ui->confirms.isEmpty());
            EXPECT_TRUE(server.requestsTo(QStringLiteral("mall/shelves/goods")).isEmpty());
            EXPECT_FALSE(outcome->closed);
        }
    }
}

TEST_F(GoodsShelvesPageTest, TheRuleIsSentAsChosen)
{
    ASSERT_NE(openWith({4, 2}, 2), nullptr);
    // A level is chosen first and then taken back by entry 0, so the empty "tp_list" below shows
    // that the earlier choice is not sent.
    chooseRule(1);
    pickLevel(QStringLiteral("批发价"));
    EXPECT_EVENTUALLY(ruleText() ==
                      QStringLiteral("批发价"));
    chooseRule(0);
    EXPECT_EVENTUALLY(ruleText() ==
                      QStringLiteral("全部客户(不限制)"));
    auto *moq = qobject_cast<QLineEdit *>(page->moqField()->field());
    ASSERT_NE(moq, nullptr);
    click(moq);
    // Clears the field completely; an empty minimum quantity is sent as 0.0.
    moq->selectAll();
    QTest::keyClick(moq, Qt::Key_Backspace);
    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    const Json body = sentBody();
    EXPECT_EQ(body, (Json{{"moq", 0.0}, {"tp_list", ""}, {"goods_id_list", {4, 2}}}));
    // Checked on its own, as it pins "moq" as the first key of the body.
    EXPECT_EQ(body.begin().key(), "moq");
}

TEST_F(GoodsShelvesPageTest, ChosenLevelsAreSentByIdAndARefusalKeepsThePage)
{
    server.onJson("POST", "mall/shelves/goods", Json{{"retCode", 1}, {"msg", "不行"}});
    ASSERT_NE(openWith({7}, 1), nullptr);
    chooseRule(1);
    pickLevel(QStringLiteral("零售价"));
    EXPECT_EVENTUALLY(page->levels().size() == 1);
    ui->answerConfirm(true);
    save();
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("mall/shelves/goods")).size() == 1);
    // The untouched minimum quantity goes out as 1.0, and the level as "1" instead of its name.
    EXPECT_EQ(sentBody(), (Json{{"moq", 1.0}, {"tp_list", "1"}, {"goods_id_list", {7}}}));
    // Gives the refusal time to reach the page; checked right after the request, the page would
    // still be open in either case.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(phoneTop(), page);
}
