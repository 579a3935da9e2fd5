/*
 * Drives the goods shelving dialog through its widgets and checks what it sends, what it answers
 * and what it writes back to the checked goods. SetUp() builds a model with two goods and a server
 * reply; open() starts a coroutine that shows the dialog and records its end in a shared Outcome.
 * The tests then click and type through the helpers, wait for the outcome to close and compare the
 * captured request with the expected JSON. Waiting comes first because the dialog finishes
 * asynchronously, so a direct check after a click could run too early.
 */
#include "forms/goods/goods_shelves_form.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "support/default_goods_setup.h"
#include "util/qstring_print.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

GoodsListData goods(qint64 id, const QString &name)
{
    GoodsListData g;
    g.id = id;
    g.name = name;
    return g;
}

// The dialog over a desktop window, for a list model whose last page query it sends along.
class GoodsShelvesFormTest : public BillScreenFixture
{
protected:
    // How one showing of the dialog ended. The answer has three states: true after a successful
    // save, false after a refused one, and empty when the user gave up. An empty answer also holds
    // while the dialog is still open, so closed is needed to tell the two apart.
    struct Outcome
    {
        bool closed = false;
        std::optional<bool> answer;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The user may change goods: the saves here write them.
        Firm::data.modifyGoods = true;
        // The second number is what ends up in the request: choosing levels 1 and 3 sends "1,3".
        // Level 2 is here to prove that the sheet leaves it out.
        Firm::priceLevelList = {firmPriceLevel(1, 1, "零售价", "R"),
                                firmPriceLevel(1, 2, "进货价", "P"),
                                firmPriceLevel(1, 3, "批发价", "S")};
        model = std::make_unique<GoodsListModel>();
        model->query = Json{{"page", 1}, {"page_size", 50}, {"q", "杯"}};
        model->selectedGoods = {goods(11, QStringLiteral("保温杯")), goods(12, QStringLiteral("茶杯"))};
        // The default reply is success; a test that needs a refusal registers its own reply for
        // the same path.
        server.onJson("POST", "base/goods/batch_edit_mall", ok());
    }

    void TearDown() override
    {
        // The model is freed last, since run() passes it to the dialog by reference.
        BillScreenFixture::TearDown();
        model.reset();
    }

    // Each call makes a new Outcome, so a test may open the dialog several times. An earlier
    // dialog must be closed first, or the lookup by name could find the old form.
    QWidget *open()
    {
        outcome = std::make_shared<Outcome>();
        run(*model, outcome);
        QWidget *form = nullptr;
        EXPECT_EVENTUALLY((form = visible(QStringLiteral("goodsShelvesForm"))) != nullptr);
        QApplication::processEvents();
        return form;
    }

    // Runs until the dialog suspends it, then control returns to open() while the dialog stays up.
    // The Outcome is taken by shared pointer value, so the coroutine can still write to it after
    // the fixture has moved on to another one.
    static QCoro::Task<void> run(GoodsListModel &model, std::shared_ptr<Outcome> out)
    {
        out->answer = co_await GoodsShelvesForm::show(model);
        // Set after the answer, so a test that has seen closed can read the answer at once.
        out->closed = true;
    }

    ClickItem *customers() const { return visible<ClickItem>(QStringLiteral("goodsShelvesCustomers")); }
    QString customersText() const { return customers()->valueText()->plainText(); }

    // Picks an entry of the customers' choice sheet.
    void chooseCustomers(int entry)
    {
        click(customers()->valueArea());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr);
        ASSERT_NE(sheet, nullptr);
        // A failed ASSERT leaves only this helper, not the calling test; here it keeps at() from
        // reading past the list.
        ASSERT_EQ(sheet->items().size(), 2);
        click(sheet->items().at(entry));
    }

    // Ticks the named levels in the price-level sheet and confirms.
    void pickLevels(const QStringList &names)
    {
        // Waits for both levels to be shown, as the sheet opens some time after the click.
        EXPECT_EVENTUALLY(shown<SuperRichText>(QStringLiteral("priceLevelName")).size() == 2);
        QStringList offered;
        for (auto *text : shown<SuperRichText>(QStringLiteral("priceLevelName")))
            offered << text->plainText();
        // Sorted so that the check depends on which levels are offered and not on their order in
        // the sheet.
        offered.sort();
        EXPECT_EQ(offered, (QStringList{QStringLiteral("批发价"), QStringLiteral("零售价")})); // no "P" level
        for (const QString &name : names)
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

    void typeMoq(const QString &text)
    {
        auto *moq = visible<ItemEditor>(QStringLiteral("goodsShelvesMoq"));
        ASSERT_NE(moq, nullptr);
        click(moq->editor()->field());
        typeText(moq->editor()->field(), text);
    }

    // Expects exactly one request since the last clearRequests(), so a double send fails the test.
    // With none it returns an empty Json, which keeps last() from being called on an empty list.
    Json sentBody() const
    {
        const auto sent = server.requestsTo(QStringLiteral("base/goods/batch_edit_mall"));
        EXPECT_EQ(sent.size(), 1);
        return sent.isEmpty() ? Json() : sent.last().bodyJson();
    }

    std::unique_ptr<GoodsListModel> model;
    std::shared_ptr<Outcome> outcome;
};

// The chosen levels and the quantity go with the checked goods and the list's query; the checked
// records then carry what was sent.
TEST_F(GoodsShelvesFormTest, ConfirmSendsTheLevelsTheQuantityAndTheListsQuery)
{
    open();
    // The title names the first checked good, and its count of 2 includes that one.
    EXPECT_EQ(visible<QLabel>(QStringLiteral("goodsShelvesTitle"))->text(),
              QStringLiteral("确认【保温杯】等2个商品进行上架吗？"));
    EXPECT_EQ(customersText(), QStringLiteral("全部客户(不限制)"));
    chooseCustomers(1);
    pickLevels({QStringLiteral("零售价"), QStringLiteral("批发价")});
    EXPECT_EVENTUALLY(customersText() == QStringLiteral("零售价,批发价"));
    typeMoq(QStringLiteral("2.5"));
    shot(QStringLiteral("erp-goods-shelves-form"));
    click(visible(QStringLiteral("goodsShelvesConfirm")));

    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->answer, std::optional<bool>(true));
    const Json body = sentBody();
    EXPECT_EQ(body, Json::parse(R"({"edit_all":false,"id_list":[11,12],"dst_shelves":true,"dst_moq":2.5,
                                   "shelves_tp":"1,3"})"));
    const auto sent = server.requestsTo(QStringLiteral("base/goods/batch_edit_mall"));
    ASSERT_FALSE(sent.isEmpty());
    QStringList query;
    for (const auto &[key, value] : sent.last().queryItems)
        if (key != QLatin1String("timestamp") && key != QLatin1String("sign"))
            query << key + u'=' + value;
    EXPECT_EQ(query, (QStringList{"page=1", "page_size=50", "q=杯"}));
    for (const GoodsListData &g : model->selectedGoods) {
        EXPECT_TRUE(g.onShelves);
        EXPECT_EQ(g.moq, 2.5);
        // Only the presence of a time is checked; value_or() makes a missing one count as empty.
        EXPECT_FALSE(g.shelvesTime.value_or(QString()).isEmpty());
    }
}

// Back to every customer after choosing levels, and no quantity: "shelves_tp" "" and "dst_moq" 0.
TEST_F(GoodsShelvesFormTest, AllCustomersAndNoQuantitySendAnEmptyLevelTextAndZero)
{
    open();
    chooseCustomers(1);
    pickLevels({QStringLiteral("零售价")});
    EXPECT_EVENTUALLY(customersText() == QStringLiteral("零售价"));
    // Going back to entry 0 must drop the level picked before, both in the text shown and in the
    // request.
    chooseCustomers(0);
    EXPECT_EVENTUALLY(customersText() == QStringLiteral("全部客户(不限制)"));
    click(visible(QStringLiteral("goodsShelvesConfirm")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(sentBody(), Json::parse(R"({"edit_all":false,"id_list":[11,12],"dst_shelves":true,"dst_moq":0,
                                         "shelves_tp":""})"));
}

// At most 5000 goods a time, and at least one; a refused one stays open.
TEST_F(GoodsShelvesFormTest, TheNumberOfCheckedGoodsIsBoundedBeforeAnythingIsSent)
{
    struct Case
    {
        const char *name;
        qsizetype count;
        const char *toast; // none: the request goes
    };
    // 5000 is the last count accepted and 5001 the first refused, which pins the limit to the
    // exact number; 0 covers the lower end.
    const Case cases[] = {
        {"five_thousand", 5000, nullptr},
        {"one_more", 5001, "每次上架货品不能超过5000个"},
        {"none", 0, "没有添加任何货品，不能上架"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so requests and toasts are cleared each time. Otherwise
        // sentBody() would count earlier requests, and an old toast could satisfy a later case.
        server.clearRequests();
        ui->toasts.clear();
        model->selectedGoods.clear();
        for (qsizetype i = 0; i < c.count; ++i)
            model->selectedGoods << goods(i + 1, QStringLiteral("货品"));
        open();
        click(visible(QStringLiteral("goodsShelvesConfirm")));
        if (!c.toast) {
            EXPECT_EVENTUALLY(outcome->closed);
            EXPECT_EQ(sentBody()["id_list"].size(), 5000u);
            continue;
        }
        EXPECT_EVENTUALLY(toastTexts().contains(QString::fromUtf8(c.toast)));
        // Gives a pending close the chance to run, so the check that the dialog is still open
        // means something.
        QApplication::processEvents();
        EXPECT_FALSE(outcome->closed);
        EXPECT_TRUE(server.requestsTo(QStringLiteral("base/goods/batch_edit_mall")).isEmpty());
        // Closes the refused dialog before the next round opens its own.
        click(visible(QStringLiteral("goodsShelvesCancel")));
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_FALSE(outcome->answer.has_value());
    }
}

// A refused request closes the dialog with false and leaves the records as they were; "放弃"
// answers nothing and sends nothing.
TEST_F(GoodsShelvesFormTest, ARefusalAnswersFalseAndGivingUpAnswersNothing)
{
    // Takes the place of the success reply from SetUp() for the rest of this test.
    server.onJson("POST", "base/goods/batch_edit_mall", Json{{"retCode", -1}, {"msg", "商城未开通"}});
    open();
    typeMoq(QStringLiteral("3"));
    click(visible(QStringLiteral("goodsShelvesConfirm")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->answer, std::optional<bool>(false));
    // The quantity 3 was typed and sent, yet the records must show no trace of it: they change
    // only after the server accepts.
    for (const GoodsListData &g : model->selectedGoods) {
        EXPECT_FALSE(g.onShelves);
        EXPECT_FALSE(g.moq.has_value());
    }

    // Drops the refused request from the first half, so the final check sees only what giving up
    // might have sent.
    server.clearRequests();
    open();
    click(visible(QStringLiteral("goodsShelvesCancel")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->answer.has_value());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("base/goods/batch_edit_mall")).isEmpty());
}

} // namespace
