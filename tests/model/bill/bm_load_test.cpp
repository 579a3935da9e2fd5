/*
 * Loads saved bills from scripted server answers and checks how the model is filled. The first
 * step, loadBillInfo, copies the head, the money lines and the goods lines; loadBillExtraInfo runs
 * after it and uses what it stored to fetch address, debt, stock and attributes. Several tests
 * start from the same answer file and change or erase single fields to reach an edge case. Failed
 * loads are checked as well, since they must leave the model untouched.
 */
#include "bill_fixture.h"

#include "support/test_paths.h"
#include <QFile>

namespace {

class BmLoadTest : public BillFixture
{
protected:
    // The screen's precondition: the cash and bank accounts are in place before a load.
    static void holdAccounts(BM &bm)
    {
        for (const auto &[code, name] : {std::pair{"1001", "现金"}, std::pair{"1002", "银行"}}) {
            auto item = std::make_shared<SubjectItem>();
            item->code = QString::fromUtf8(code);
            item->name = QString::fromUtf8(name);
            // Held before the load so that the answer's amounts have an account to land on.
            // Account 1001 takes 50, and the cash sum is 50 too, so 1002 adds nothing.
            bm.cash().itemList.append(item);
        }
    }

    // The default id and type are those of the bill in the answer file. The answer is registered
    // anew on each call, so a test can load twice with different answers.
    bool load(BM &bm, const Json &answer, qint64 id = 900, qint64 type = 4)
    {
        server.onJson("GET", QStringLiteral("bill/info"), answer);
        return QCoro::waitFor(bm.loadBillInfo(id, type));
    }
};

TEST_F(BmLoadTest, CopiesTheHeadAndTheMoneyLines)
{
    BM bm;
    bm.typeId = 4;
    holdAccounts(bm);
    ASSERT_TRUE(load(bm, readAnswer("sale_bill_info.json")));

    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_EQ(sent.size(), 1);
    // Both the id and the type travel as query values; the type comes from the argument of the
    // call.
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("id")), QStringLiteral("900"));
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("type_id")), QStringLiteral("4"));

    EXPECT_EQ(bm.id, 900);
    EXPECT_EQ(bm.typeId, 4);
    EXPECT_EQ(bm.settle, 1);
    EXPECT_EQ(bm.code, QStringLiteral("XS-0009"));
    EXPECT_EQ(bm.billDate.date(), QDate(2026, 2, 28));
    EXPECT_EQ(bm.makerName, QStringLiteral("李四"));
    EXPECT_EQ(bm.customer.id, 55);
    EXPECT_EQ(bm.customer.name, QStringLiteral("客户乙"));
    EXPECT_EQ(bm.customer.levelId, 3);
    EXPECT_EQ(bm.customer.type, 1);
    EXPECT_EQ(bm.selectAddr.id, 71);
    EXPECT_EQ(bm.foreDebt, 120.5);
    EXPECT_EQ(bm.warehouse().id, 2);
    EXPECT_EQ(bm.warehouse().address, QStringLiteral("东路1号"));
    EXPECT_EQ(bm.owner.name, QStringLiteral("王五"));
    EXPECT_EQ(bm.shopId, 3);
    EXPECT_EQ(bm.courierNo, QStringLiteral("SF100"));
    EXPECT_EQ(bm.printCount, 2);
    EXPECT_EQ(bm.discount, 0.9);
    EXPECT_EQ(bm.invoice, 1);
    EXPECT_EQ(bm.orderMoney, 10);
    EXPECT_EQ(bm.promoteTips, QStringLiteral("满100减5"));
    ASSERT_EQ(bm.imageFiles.size(), 2);
    EXPECT_EQ(bm.imageFiles[1].fileKey, QStringLiteral("attach/88/b.jpg"));
    // Right after a load both lists are equal, so the images do not count as changed.
    EXPECT_EQ(bm.oldImageFiles, bm.imageFiles);

    // The held cash account takes its amount; an account the bill does not hold loses it.
    EXPECT_EQ(bm.cash().itemList.size(), 2);
    EXPECT_EQ(bm.cash().itemList[0]->money, 50);
    EXPECT_TRUE(bm.cash().itemList[0]->isSelect);
    EXPECT_EQ(bm.cash().itemList[0]->linkId, 12);
    EXPECT_EQ(bm.cash().itemList[0]->comment, QStringLiteral("付了"));
    EXPECT_EQ(bm.cash().sumMoney, 50);
    // Unknown expense subjects are appended; codes of no known kind are ignored.
    ASSERT_EQ(bm.expenses().itemList.size(), 2);
    EXPECT_EQ(bm.expenses().itemList[0]->code, QStringLiteral("640300"));
    EXPECT_EQ(bm.expenses().itemList[1]->name, QStringLiteral("运费"));
    EXPECT_FALSE(bm.expenses().itemList[1]->isSelect);
    EXPECT_EQ(bm.autoBillRound, -0.4);
}

// Goes through the three goods lines of the answer: one with two units, one gift with batches and
// one without details.
TEST_F(BmLoadTest, BuildsGoodsLinesSkuLinesAndBatches)
{
    BM bm;
    bm.typeId = 4;
    holdAccounts(bm);
    ASSERT_TRUE(load(bm, readAnswer("sale_bill_info.json")));
    ASSERT_EQ(bm.goodsList.size(), 3);
    // The lines carry the server's ids, such as 31 and 41, and loading them does not move the
    // bill's own counter.
    EXPECT_EQ(bm.maxAutoId, 0);

    // Two units: the rate-0 detail becomes the secondary quantity of the base detail.
    const CartGoods &cloth = *bm.goodsList[0];
    EXPECT_EQ(cloth.autoId, 31);
    EXPECT_EQ(cloth.id, 100);
    EXPECT_EQ(cloth.unitType, 1);
    ASSERT_EQ(cloth.itemList.size(), 1);
    EXPECT_EQ(cloth.itemList[0]->autoId, 41);
    EXPECT_EQ(cloth.itemList[0]->qty, 5);
    EXPECT_EQ(cloth.itemList[0]->dualQty, 2);
    EXPECT_EQ(cloth.itemList[0]->snList, QStringList({QStringLiteral("SN1"), QStringLiteral("SN2")}));
    // Two details, but one variant: the rate-0 detail feeds dualQty and adds no entry here.
    ASSERT_EQ(cloth.specList.size(), 1);
    EXPECT_EQ(cloth.specList[0].id.get(), 10);
    EXPECT_EQ(cloth.specList[0].price, 10);

    // A gift keeps its saved discount; batches decide the quantity.
    const GoodsSku &gift = *bm.goodsList[1]->itemList.at(0);
    EXPECT_EQ(gift.cartState, 1);
    EXPECT_EQ(gift.discount, 0.9);
    EXPECT_EQ(gift.billCostPrice, 1.2346);
    EXPECT_EQ(gift.qty, 5);
    ASSERT_EQ(gift.batchs.size(), 2);
    EXPECT_EQ(gift.batchs[0]->id, 61);
    EXPECT_EQ(gift.batchs[0]->prodDate->date(), QDate(2026, 1, 5));
    EXPECT_FALSE(gift.batchs[1]->prodDate.has_value());
    EXPECT_EQ(gift.batchs[1]->billCostPrice, 1.5);
    EXPECT_EQ(bm.goodsList[1]->specList[0].discount, 0.9);

    // A row without details gets no variant.
    EXPECT_TRUE(bm.goodsList[2]->itemList.isEmpty());
    EXPECT_TRUE(bm.goodsList[2]->specList.isEmpty());
}

// Needs a finished load first, because the address, the partner and the goods ids of the follow-up
// requests come from it.
TEST_F(BmLoadTest, ExtraInfoSelectsTheSavedAddressAndSendsEveryGoodsIdForAttributes)
{
    BM bm;
    bm.typeId = 4;
    holdAccounts(bm);
    ASSERT_TRUE(load(bm, readAnswer("sale_bill_info.json")));
    // Address 70 is the customer's default and 71 is the one saved in the bill. The saved one has
    // to win.
    server.onJson("GET", QStringLiteral("base/customer/address"),
                  ok(Json::array({Json{{"id", 70}, {"def_address", true}}, Json{{"id", 71}, {"address", "西路"}}})));
    server.onJson("GET", QStringLiteral("report/account/total"), ok(Json{{"debt", 300.0}}));
    server.onJson("POST", QStringLiteral("bill/goods/stock/info"), ok(Json::array()));
    server.onJson("POST", QStringLiteral("bill/goods/attr_list"),
                  ok(Json::array({Json{{"goods_id", 100}, {"id", 1}, {"name", "棉"}, {"type_id", 5}},
                                  Json{{"goods_id", 101}, {"id", 2}, {"name", "塑料"}, {"type_id", 5}}})));
    QCoro::waitFor(bm.loadBillExtraInfo());

    EXPECT_EQ(bm.selectAddr.id, 71);
    EXPECT_EQ(bm.addressList.size(), 2);
    // The bill was saved with a debt of 120.5, and the current total replaces it here. A placed
    // bill behaves differently, as the next test shows.
    EXPECT_EQ(bm.foreDebt, 300.0);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/goods/stock/info")).size(), 1);
    const auto attrs = server.requestsTo(QStringLiteral("bill/goods/attr_list"));
    ASSERT_EQ(attrs.size(), 1);
    // One id per goods line in line order, so goods 100 appears twice. The value is fully decoded
    // because the commas may be percent-encoded in the URL.
    EXPECT_EQ(attrs[0].query.queryItemValue(QStringLiteral("goods_id_list"), QUrl::FullyDecoded),
              QStringLiteral("100,101,100"));
    ASSERT_EQ(bm.goodsList[0]->attrList.size(), 1);
    EXPECT_EQ(bm.goodsList[0]->attrList[0].name, QStringLiteral("棉"));
    // Attributes are matched by goods id, so both lines of goods 100 receive the same list.
    EXPECT_EQ(bm.goodsList[2]->attrList, bm.goodsList[0]->attrList);
    EXPECT_EQ(bm.goodsList[1]->attrList[0].name, QStringLiteral("塑料"));
}

TEST_F(BmLoadTest, PlacedBillLoadsWithoutAStockRequest)
{
    Json answer = readAnswer("sale_bill_info.json");
    // Status 1 marks the bill as placed, which keeps its stock from being requested.
    answer["data"]["status"] = 1;
    answer["data"].erase("tp_addr_id");
    BM bm;
    ASSERT_TRUE(load(bm, answer));
    // Answers 300 so that a debt wrongly taken over would differ from the saved 120.5.
    server.onJson("GET", QStringLiteral("report/account/total"), ok(Json{{"debt", 300.0}}));
    server.onJson("POST", QStringLiteral("bill/goods/attr_list"), ok(Json::array()));
    QCoro::waitFor(bm.loadBillExtraInfo());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/goods/stock/info")).isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("base/customer/address")).isEmpty());
    // A placed bill keeps the debt it was saved with.
    EXPECT_EQ(bm.foreDebt, 120.5);
}

TEST_F(BmLoadTest, AnswerWithoutPartnerKeepsTheModelsPartner)
{
    Json answer = readAnswer("sale_bill_info.json");
    // Without tp_id the answer names no partner, so the customer set before the load has to
    // survive it.
    answer["data"].erase("tp_id");
    BM bm;
    bm.customer.id = 8;
    bm.customer.name = QStringLiteral("原客户");
    ASSERT_TRUE(load(bm, answer));
    EXPECT_EQ(bm.customer.id, 8);
    EXPECT_EQ(bm.customer.name, QStringLiteral("原客户"));
}

// Covers a refusal by the server and an answer that is incomplete deep inside. Both return false
// and show a tip with the same beginning, followed by the server's message or by a note on
// incomplete data.
TEST_F(BmLoadTest, RefusedOrIncompleteAnswersLeaveTheModelAsItWas)
{
    BM bm;
    bm.typeId = 4;
    bm.code = QStringLiteral("OLD");
    EXPECT_FALSE(load(bm, Json{{"retCode", -1}, {"msg", "单据不存在"}}));
    ASSERT_EQ(ui->tips.size(), 1);
    EXPECT_EQ(ui->tips[0], QStringLiteral("单据加载失败,单据不存在"));

    Json answer = readAnswer("sale_bill_info.json");
    // The missing id sits in a batch of the second row, so the head and the first row are intact.
    // The checks below show that not even those reached the model.
    answer["data"]["rows"][1]["details"][0]["batchs"][0].erase("id");
    EXPECT_FALSE(load(bm, answer));
    ASSERT_EQ(ui->tips.size(), 2);
    EXPECT_EQ(ui->tips[1], QStringLiteral("单据加载失败,单据数据不完整"));
    EXPECT_EQ(bm.code, QStringLiteral("OLD"));
    EXPECT_EQ(bm.id, 0);
    EXPECT_TRUE(bm.goodsList.isEmpty());
}

// The subjects come with -30 and -20. Their sum of -50 is shown as 50 for type 16.
TEST_F(BmLoadTest, IncomeBillShowsItsExpensesAsAPositiveSum)
{
    const Json answer{
        {"retCode", 0},
        {"data", Json{{"type_id", 16},
                      {"id", 5},
                      {"date", "2026-03-01"},
                      {"subject", Json::array({Json{{"code", "600301"}, {"name", "租金"}, {"money", -30}},
                                               Json{{"code", "600302"}, {"name", "利息"}, {"money", -20}}})}}}};
    BM bm;
    ASSERT_TRUE(load(bm, answer, 5, 16));
    EXPECT_EQ(bm.expenses().itemList.size(), 2);
    EXPECT_EQ(bm.expenses().sumMoney, 50);
}

} // namespace
