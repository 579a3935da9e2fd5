#include "bill_fixture.h"

#include "model/bill/lost_bills.h"
#include "util/env.h"

#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// Base of the two parameterized suites below as well, which reuse its bill builder, its scripted
// replies and its blocking save.
class BmSaveTest : public BillFixture
{
protected:
    // Registers a configuration under the bill types 4, 1 and 10. The comma-separated text names
    // the steps of the type: saving and placing for a stock take, with shipping added for a sale
    // and receiving for a purchase.
    void SetUp() override
    {
        BillFixture::SetUp();
        Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("保存,审核,发货"), QStringLiteral("销售")));
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("保存,审核,入库")));
        Firm::billConfigList.insert(10, billConfig(10, QStringLiteral("保存,审核")));
    }

    // A purchase bill of one line with a partner and a warehouse: passes every check.
    void makePurchase(BM &bm)
    {
        // The line of 2 at 5 gives a total of 10. Other tests lean on these figures: the rows of
        // the bill list are matched against total 10 and quantity 2, and the check cases name the
        // goods in their messages. The total is refreshed last because it is derived from the line
        // just added.
        bm.typeId = 1;
        bm.customer.id = 7;
        bm.customer.name = QStringLiteral("供应商甲");
        bm.setWarehouse(whse(1, QStringLiteral("主仓")));
        addLine(bm, 100, QStringLiteral("螺丝"), 2, 5);
        bm.refreshTotal();
    }

    // Answers "bill/info" with the given replies in turn (the last one repeats).
    void answerSaves(const QString &method, QList<Json> replies)
    {
        // The handler runs long after this function has returned, so the replies live in a list it
        // co-owns. Holding a pointer also lets the lambda, whose captures are const, take replies
        // off the list.
        auto queue = std::make_shared<QList<Json>>(std::move(replies));
        server.on(method, QStringLiteral("bill/info"), [queue](const StandinServer::Request &) {
            // The last reply stays in the list, which is why a caller must pass at least one. With
            // a refusal and an acceptance the first request is refused, and the second and later
            // ones are accepted. Calling the helper again for the same method replaces the earlier
            // script.
            const Json next = queue->size() > 1 ? queue->takeFirst() : queue->first();
            return StandinServer::Reply::json(next);
        });
    }

    // The type in the reply is fixed at 1 even when a sale or a receipt is being saved, so a
    // comparison of the resulting type has a meaning just for purchases.
    static Json saved(qint64 id = 501, const char *code = "CG-001")
    {
        return Json{
            {"retCode", 0},
            {"msg", "ok"},
            {"data", Json{{"id", id}, {"code", code}, {"type_id", 1}, {"summary", "s"}, {"settle", 1}, {"warns", ""}}}};
    }

    // The extra fields are merged beside retCode and msg at the top level, not under data, because
    // that is where the model looks for the prices or variant ids of a question. A key that
    // repeats retCode or msg overwrites it.
    static Json refused(qint64 code, const char *msg, Json extra = Json::object())
    {
        Json j{{"retCode", code}, {"msg", msg}};
        for (const auto &[k, v] : extra.items())
            j[k] = v;
        return j;
    }

    // Spins an event loop until the coroutine has finished, so nothing can be scripted halfway
    // through. Status 0 keeps a draft and 1 places the bill; passing an action name adds a
    // confirmation for a bill that already has an id.
    bool save(BM &bm, qint64 status, std::optional<QString> acName = std::nullopt)
    {
        return QCoro::waitFor(bm.saveBill(status, acName));
    }
};

// The kept copies are told apart by client key, so accepting one bill must remove its own copy and
// no other.
TEST_F(BmSaveTest, NewBillIsPostedThenItsIdGoesBackToZeroWithTheServersIdInTheResult)
{
    answerSaves("POST", {saved()});
    // Another bill kept as lost, and this one's own copy.
    QString otherKey;
    {
        // This model is destroyed at the end of the block; its copy among the lost bills and the
        // key noted here are what remain of it.
        BM other;
        makePurchase(other);
        other.saveBillLostCache();
        otherKey = other.clientKey();
    }
    BM bm;
    makePurchase(bm);
    bm.saveBillLostCache();
    // Both copies have to exist before the save, or finding a single one afterwards would prove
    // nothing.
    ASSERT_EQ(LostBills::read().size(), 2);

    ASSERT_TRUE(save(bm, 1));
    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, QStringLiteral("POST"));
    // Id 0 marks a bill the server does not know yet and goes with POST; a bill loaded with id 501
    // goes out with PUT.
    EXPECT_EQ(sent[0].bodyJson()["id"], 0);
    EXPECT_EQ(sent[0].bodyJson()["status"], 1);
    EXPECT_EQ(sent[0].bodyJson()["force_process"], 0);

    // The model is set back to id 0 although the server assigned 501. Code that needs the new id
    // after a save has to read it from effectBill, while the number CG-001 is found in both
    // places.
    EXPECT_EQ(bm.id, 0);
    EXPECT_TRUE(bm.isSaved);
    EXPECT_EQ(bm.status, 1);
    EXPECT_EQ(bm.code, QStringLiteral("CG-001"));
    EXPECT_EQ(bm.effectBill.id, 501);
    EXPECT_EQ(bm.effectBill.code, QStringLiteral("CG-001"));
    EXPECT_EQ(bm.effectBill.typeId, 1);
    EXPECT_EQ(bm.effectBill.tips, QStringLiteral("审核成功!"));
    EXPECT_EQ(bm.effectBill.settle, 1);
    // The reply carries neither a name nor a time, so both of these are filled in on the client
    // side.
    EXPECT_EQ(bm.accountName, QStringLiteral("张三"));
    EXPECT_EQ(bm.accountTime, QStringLiteral("2026-03-04 09:30"));
    // The server has it: its own copy goes, the other bill's stays.
    const QList<Json> kept = LostBills::read();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(LostBills::keyOf(kept[0]), otherKey);
}

// Loads a bill by id and type first, so that the id of the bill and the ids of its lines come from
// the server and not from local counters.
TEST_F(BmSaveTest, SavedBillReloadedAndSavedAgainIsSentWithPut)
{
    const Json answer = Json{{"retCode", 0},
                             {"msg", "ok"},
                             {"data",
                              Json{{"id", 501},
                                   {"type_id", 1},
                                   {"code", "CG-001"},
                                   {"date", "2026-03-01"},
                                   {"status", 0},
                                   {"tp_id", 7},
                                   {"tp_name", "供应商甲"},
                                   {"whse_id", 1},
                                   {"rows", Json::array({Json{{"id", 31},
                                                              {"goods_id", 100},
                                                              {"goods_name", "螺丝"},
                                                              {"default_spec_id", 10},
                                                              {"whse_id", 1},
                                                              {"details", Json::array({Json{{"id", 41},
                                                                                            {"spec_id", 10},
                                                                                            {"qty", 2},
                                                                                            {"price", 5},
                                                                                            {"cart_price", 5},
                                                                                            {"round", 0}}})}}})}}}};
    server.onJson("GET", QStringLiteral("bill/info"), answer);
    answerSaves("PUT", {saved(501)});
    BM bm;
    bm.typeId = 1;
    ASSERT_TRUE(QCoro::waitFor(bm.loadBillInfo(501, 1)));
    ASSERT_EQ(bm.id, 501);

    ASSERT_TRUE(save(bm, 0));
    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    // The load counts as a request to the same path, which makes the save the second entry,
    // sent[1].
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].method, QStringLiteral("PUT"));
    EXPECT_EQ(sent[1].bodyJson()["id"], 501);
    // The row id 31 received as id goes back as auto_id. That ties the line to the stored row,
    // whereas lines created locally carry negative ids.
    EXPECT_EQ(sent[1].bodyJson()["goods"][0]["auto_id"], 31);
    // An existing bill keeps its own id and number in the result.
    EXPECT_EQ(bm.effectBill.id, 501);
    EXPECT_EQ(bm.effectBill.code, QStringLiteral("CG-001"));
    EXPECT_EQ(bm.id, 0);
}

// The question is the server's message with a fixed ending. Accepting it sends the same bill a
// second time with force_process raised from 0 to 1.
TEST_F(BmSaveTest, ReplyElevenConfirmedResendsWithForceOne)
{
    answerSaves("POST", {refused(-11, "库存不足"), saved()});
    ui->answerConfirm(true);
    BM bm;
    makePurchase(bm);

    ASSERT_TRUE(save(bm, 1));
    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].bodyJson()["force_process"], 0);
    EXPECT_EQ(sent[1].bodyJson()["force_process"], 1);
    ASSERT_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(ui->confirms[0], QStringLiteral("库存不足，确认继续处理吗?"));
}

// Declining leaves forceProcess at 0, so a later attempt at the same bill is checked by the server
// again and not pushed through.
TEST_F(BmSaveTest, ReplyElevenDeclinedEndsTheSave)
{
    answerSaves("POST", {refused(-11, "库存不足")});
    ui->answerConfirm(false);
    BM bm;
    makePurchase(bm);

    EXPECT_FALSE(save(bm, 1));
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    EXPECT_FALSE(bm.isSaved);
    EXPECT_EQ(bm.forceProcess, 0);
}

// This reply is confirmed with its own force value, 2 and not 1. The two prices are read from the
// top level of the reply and written without padding, 4 and not 4.00, and the new price appears
// again in the title of the confirm button.
TEST_F(BmSaveTest, ReplyTwelveAcceptedResendsWithForceTwo)
{
    answerSaves("POST", {refused(-12, "成本价变化", Json{{"before_price", 3.5}, {"after_price", 4}}), saved()});
    ui->answerConfirm(true);
    BM bm;
    makePurchase(bm);

    ASSERT_TRUE(save(bm, 1));
    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].bodyJson()["force_process"], 2);
    ASSERT_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(ui->confirms[0], QStringLiteral("成本价变化，原成本价 ┋3.5┋，新成本价 ┋4┋，请确认价格后进行处理。"));
    EXPECT_EQ(ui->confirmOptions[0].confirmTitle, QStringLiteral("按照成本价 4 进行调整并处理"));
    EXPECT_EQ(ui->confirmOptions[0].cancelTitle, QStringLiteral("返回修改"));
}

TEST_F(BmSaveTest, ReplyTenWithAPriceSetsTheCostPerBaseUnitAndResends)
{
    // The four ids name the variant whose cost the server lacks; they must match the line of the
    // bill for the entered price to land on it.
    answerSaves("POST", {refused(-10, "请输入成本价",
                                 Json{{"goods_id", 100}, {"spec_id", 10}, {"color_id", 0}, {"size_id", 0}}),
                         saved()});
    ui->answerInput(QStringLiteral("12"));
    BM bm;
    makePurchase(bm);
    // The user types the cost for the unit of the line. At 6 base units to that unit, an entry of
    // 12 becomes 12 / 6 = 2.0 per base unit, the value expected in the second request.
    bm.goodsList[0]->itemList[0]->unitRate = 6;

    ASSERT_TRUE(save(bm, 1));
    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].bodyJson()["goods"][0]["item_list"][0]["bill_cost_price"], 0.0);
    EXPECT_EQ(sent[1].bodyJson()["goods"][0]["item_list"][0]["bill_cost_price"], 2.0);
    ASSERT_EQ(ui->inputs.size(), 1);
    EXPECT_EQ(ui->inputs[0], QStringLiteral("请输入成本价"));
    // The entry is limited to 10 characters and 2 decimals before it reaches the division by the
    // unit rate.
    EXPECT_EQ(ui->inputOptions[0].maxLength, 10);
    EXPECT_EQ(ui->inputOptions[0].decimalPlaces, 2);
}

// Cancelling the entry does not end the save at once: the user is asked whether to go on with a
// cost of 0. This test sets up no purchase price level, so nothing is written to the level prices
// and the bill is simply sent again.
TEST_F(BmSaveTest, ReplyTenCancelledAndConfirmedWithoutDefaultLevelResendsUnchanged)
{
    answerSaves("POST", {refused(-10, "请输入成本价", Json{{"goods_id", 100}, {"spec_id", 10}}), saved()});
    ui->answerInput(std::nullopt);
    ui->answerConfirm(true);
    BM bm;
    makePurchase(bm);

    ASSERT_TRUE(save(bm, 1));
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 2);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("base/goods/level/price")).isEmpty());
    ASSERT_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(ui->confirms[0], QStringLiteral("确认以0成本价继续处理吗？"));
    EXPECT_EQ(bm.effectBill.id, 501);
}

// The zero price is a goods write: with the goods right it is stored and the bill sent again;
// without, nothing is stored, the user is told, and the refused bill is not sent again.
TEST_F(BmSaveTest, ReplyTenAtZeroPostsAZeroPriceForThePurchaseLevel)
{
    // The same steps run with and without the right to modify goods, and everything but that right
    // is set up anew for each round.
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "with the goods right" : "without the goods right");
        // Without this the requests of the first round would be counted in the second, and the
        // expected count of 1 would fail.
        server.clearRequests();
        // The old script must be gone before the new one is made. A plain assignment would build
        // the new one first and then destroy the old one, which on its way out puts back the seam
        // it had found.
        ui.reset();
        ui = std::make_unique<ScriptedUiSeam>();
        Firm::data.modifyGoods = right;
        // A decoy: the level with id 3 has another type and comes first in the list, so taking the
        // first entry would post the wrong level.
        PriceLevelData other;
        other.id = 3;
        other.type = QStringLiteral("A");
        PriceLevelData def;
        def.id = 4;
        // Type P picks out the level that receives the zero price, hence level_id 4 in the posted
        // body.
        def.type = QStringLiteral("P");
        Firm::priceLevelList = {other, def};
        answerSaves("POST", {refused(-10, "请输入成本价", Json{{"goods_id", 100}, {"spec_id", 10}}), saved()});
        server.onJson("POST", QStringLiteral("base/goods/level/price"), ok());
        // Entering 0 leads to the same confirmation as cancelling; once it is accepted, the zero
        // is written for the purchase level before the bill is sent again.
        ui->answerInput(QStringLiteral("0"));
        ui->answerConfirm(true);
        BM bm;
        makePurchase(bm);

        EXPECT_EQ(save(bm, 1), right);
        const auto prices = server.requestsTo(QStringLiteral("base/goods/level/price"));
        // With the right there are two sendings, the refused one and the repeat. Without it the
        // save stops after the first.
        EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), right ? 2 : 1);
        if (!right) {
            EXPECT_TRUE(prices.isEmpty());
            EXPECT_TRUE(std::any_of(ui->toasts.cbegin(), ui->toasts.cend(),
                                    [](const auto &t) { return t.message == QStringLiteral("你没有权限修改商品"); }));
            // The checks below read the posted price, and in this round there is none.
            continue;
        }
        ASSERT_EQ(prices.size(), 1);
        // The body is compared as text, so an additional field, another order of the fields or an
        // id sent as a string would fail as well.
        EXPECT_EQ(text(prices[0].bodyJson()),
                  QString::fromUtf8(R"({"goods_id":100,"spec_id":10,"level_id":4,"price":0.0})"));
    }
}

// Reply -3 shows the server's text alone in its own dialog. Reply -5 puts the failure line of the
// attempted action in front of the text and leaves title button and width at their defaults.
TEST_F(BmSaveTest, ReplyThreeShowsTheMessageAndOtherCodesTheFailureTips)
{
    answerSaves("POST", {refused(-3, "账套已到期")});
    BM bm;
    makePurchase(bm);
    EXPECT_FALSE(save(bm, 1));
    // The message under the title "提示" in a dialog 400 wide, with the one button "知道了".
    ASSERT_EQ(ui->tips.size(), 1);
    EXPECT_EQ(ui->tips[0], QStringLiteral("账套已到期"));
    EXPECT_EQ(ui->tipsOptions[0].title, QStringLiteral("提示"));
    EXPECT_EQ(ui->tipsOptions[0].buttonTitle, QStringLiteral("知道了"));
    EXPECT_EQ(ui->tipsOptions[0].width, 400);
    EXPECT_FALSE(ui->tipsOptions[0].marked);
    EXPECT_TRUE(ui->certains.isEmpty());

    // The new script replaces the first one, but the UI record is kept, so the second message is
    // found at index 1.
    answerSaves("POST", {refused(-5, "数据错误")});
    EXPECT_FALSE(save(bm, 1));
    ASSERT_EQ(ui->tips.size(), 2);
    EXPECT_EQ(ui->tips[1], QStringLiteral("单据审核失败！\n数据错误"));
    EXPECT_FALSE(ui->tipsOptions[1].buttonTitle);
    EXPECT_FALSE(ui->tipsOptions[1].width);
    EXPECT_FALSE(bm.isSaved);
}

// Every sending of one save carries the bill's key; a save the server accepted draws a new one,
// and so does every other bill the model takes up.
TEST_F(BmSaveTest, EverySendingOfASaveCarriesTheBillsKeyAndAnAcceptedSaveDrawsANewOne)
{
    // The first save uses up two of these replies, the refusal and the acceptance after it; the
    // second save gets the third.
    answerSaves("POST", {refused(-11, "库存不足"), saved(), saved(502, "CG-002")});
    ui->answerConfirm(true);
    BM bm;
    makePurchase(bm);
    const QString first = bm.clientKey();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(save(bm, 1));
    EXPECT_NE(bm.clientKey(), first);
    // The next key is drawn when the first save is accepted, not when the second one starts. That
    // is why it can be read here and expected in the third request.
    const QString second = bm.clientKey();
    makePurchase(bm);
    // The flag is still true from the accepted save and is cleared so that the refilled bill
    // counts as unsaved.
    bm.isSaved = false;
    ASSERT_TRUE(save(bm, 1));
    const auto sent = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].header("Idempotency-Key"), first.toUtf8());
    EXPECT_EQ(sent[1].header("Idempotency-Key"), first.toUtf8()) << "the repeat after -11 is the same save";
    EXPECT_EQ(sent[2].header("Idempotency-Key"), second.toUtf8());

    // Two other ways in which the model takes up another bill. Keeping the old key there would
    // make a different bill look to the server like a repeat of the previous one.
    const struct
    {
        const char *name;
        std::function<void(BM &)> take;
    } others[] = {
        {"NewBill", [](BM &b) { QCoro::waitFor(b.newBillData(1)); }},
        {"ClosedForm", [](BM &b) { b.clearCache(); }},
    };
    for (const auto &o : others) {
        SCOPED_TRACE(o.name);
        const QString before = bm.clientKey();
        o.take(bm);
        EXPECT_NE(bm.clientKey(), before);
        EXPECT_FALSE(bm.clientKey().isEmpty());
    }
    // A model that has done nothing yet already has a key of its own.
    BM another;
    EXPECT_NE(another.clientKey(), bm.clientKey());
}

// When the answer of a save is lost (here a 502 from a gateway), the server is asked before
// anything else: by the key, else through the bill list; only what it says decides.
struct LostAnswerCase
{
    const char *name;
    std::function<void(StandinServer &)> serve; // the answers to the questions asked
    // The result expected from the save and from isSaved. When true, the bill found must be number
    // CG-9 with id 601.
    bool saved;
    QString tips;       // the tips shown, empty for none
    bool listShown;     // the bill list was opened for the user to look
    bool keySentAgain;  // a save again carries the same key
};

class BmLostAnswerTest : public BmSaveTest, public ::testing::WithParamInterface<LostAnswerCase>
{
};

// GoogleTest finds this overload through the namespace of its argument and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const LostAnswerCase &c, std::ostream *os)
{
    *os << c.name;
}

// The defaults describe the bill under test: a placed purchase made by the signed-in user. A case
// changes one of total, quantity or maker to make a row that must not match.
Json listRow(qint64 id, double total, double qty, const char *maker = "张三")
{
    return Json{{"id", id}, {"code", "CG-9"},   {"type_id", 1}, {"status", 1},       {"settle", 0},
                {"source", 0}, {"final_total", total}, {"qty", qty}, {"maker_name", maker}};
}

// The list rows do not tell how many lines a bill has, so the full bill is fetched for that. Here
// the number of rows is what matters; their ids just count from 1.
Json infoWithRows(qint64 id, int rows)
{
    Json list = Json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back(Json{{"id", i + 1}});
    return Json{{"retCode", 0}, {"data", Json{{"id", id}, {"code", "CG-9"}, {"type_id", 1}, {"rows", list}}}};
}

TEST_P(BmLostAnswerTest, TheServerIsAskedAndOnlyItsAnswerDecides)
{
    const LostAnswerCase &c = GetParam();
    // An HTML body with status 502 is no answer in the expected format. The bill may or may not
    // have been stored, and the model cannot tell which.
    server.on("POST", QStringLiteral("bill/info"),
              [](const StandinServer::Request &) { return StandinServer::Reply::raw("<html>bad gateway</html>", 502); });
    c.serve(server);
    BM bm;
    makePurchase(bm);
    const QString key = bm.clientKey();
    // Taken before the save, as the lower bound for the moment noted in the kept copy.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(save(bm, 1), c.saved);
    // The kept copy of a save still undecided says when it first went out; the autosaves that
    // follow leave that moment as it was.
    const auto keptEntry = [&key] {
        for (const Json &entry : LostBills::read())
            if (LostBills::keyOf(entry) == key)
                return entry;
        // A null value stands for no kept copy. The cases that end as saved get it, and the check
        // below does not look into it for them.
        return Json(nullptr);
    };
    bm.saveBillLostCache();
    const Json kept = keptEntry();
    // An unknown key is a verdict too: the server does not have the bill, so its copy carries no
    // mark of being sent. The mark is expected just where nothing decided, the same case in which
    // the list is opened.
    EXPECT_EQ(!c.saved && LostBills::sentOf(kept), c.listShown);
    if (c.listShown) {
        EXPECT_GE(LostBills::sentAtOf(kept), before);
        bm.saveBillLostCache();
        EXPECT_EQ(keptEntry()["sent_at"], kept["sent_at"]);
    }

    // Entry 0 is the POST whose answer was lost, entry 1 the first question about it.
    ASSERT_GE(server.requestsTo(QStringLiteral("bill/info")).size(), 2);
    const auto asked = server.requestsTo(QStringLiteral("bill/info"))[1];
    EXPECT_EQ(asked.method, QStringLiteral("GET"));
    EXPECT_EQ(asked.query.queryItemValue("client_key"), key);
    // While the server is asked, the user reads that the outcome is not known yet.
    QStringList boxes;
    for (const auto &e : ui->progress)
        if (e.kind == QStringLiteral("open"))
            boxes << e.message;
    // The order counts: the saving box comes first, and the box about checking with the server
    // follows once the answer turned out unreadable.
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("正在保存单据数据..."), QStringLiteral("未能确认单据审核是否成功，正在向服务器核对…")}));
    EXPECT_FALSE(ui->progressOpen);
    EXPECT_EQ(ui->tips, c.tips.isEmpty() ? QStringList{} : QStringList{c.tips});
    EXPECT_EQ(bm.isSaved, c.saved);
    if (c.saved) {
        EXPECT_EQ(bm.effectBill.id, 601);
        EXPECT_EQ(bm.effectBill.code, QStringLiteral("CG-9"));
        EXPECT_NE(bm.clientKey(), key);
    }
    ASSERT_EQ(ui->shownRoutes.size(), c.listShown ? 1 : 0);
    if (c.listShown) {
        // The route differs between desktop and mobile mode, but both get the bill type as the
        // filter of the list.
        EXPECT_EQ(ui->shownRoutes[0].name, ENV::desktopMode ? QStringLiteral("BillListForm") : QStringLiteral("BillListPage"));
        EXPECT_EQ(ui->shownRoutes[0].arguments.toMap().value(QStringLiteral("typeIdList")).toList(), QVariantList{1});
    }
    // After a failed or undecided save the key must stay the same. If the first sending did arrive
    // after all, the server can then recognise the second as a repeat and need not store the bill
    // twice.
    if (c.keySentAgain) {
        answerSaves("POST", {saved(601, "CG-9")});
        ASSERT_TRUE(save(bm, 1));
        const auto posts = server.bodiesTo(QStringLiteral("POST"), QStringLiteral("bill/info"));
        const auto all = server.requestsTo(QStringLiteral("bill/info"));
        EXPECT_EQ(all.last().header("Idempotency-Key"), key.toUtf8());
        // One POST for each of the two saves. The lost answer led to questions and not to an
        // automatic repeat, which would have made three.
        EXPECT_EQ(posts.size(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, BmLostAnswerTest,
    ::testing::Values(
        LostAnswerCase{"TheKeyFindsTheBill",
                       [](StandinServer &s) {
                           // Echoes the key it was asked for, so the bill in the answer is
                           // recognisably the one that was sent.
                           s.on("GET", QStringLiteral("bill/info"), [](const StandinServer::Request &r) {
                               return StandinServer::Reply::json(
                                   Json{{"retCode", 0},
                                        {"data", Json{{"id", 601},
                                                      {"code", "CG-9"},
                                                      {"type_id", 1},
                                                      {"client_key", r.query.queryItemValue("client_key").toStdString()}}}});
                           });
                       },
                       true, {}, false, false},
        LostAnswerCase{"TheKeyIsUnknown",
                       [](StandinServer &s) {
                           // Success without data means that no bill has this key, so the save
                           // counts as failed. The message ends right after the line break because
                           // there is no server text to add.
                           s.onJson("GET", QStringLiteral("bill/info"), Json{{"retCode", 0}, {"data", nullptr}});
                       },
                       false, QStringLiteral("单据审核失败！\n"), false, true},
        LostAnswerCase{"NoKeyPathButOneBillOfTheListMatches",
                       [](StandinServer &s) {
                           // A server that rejects the question by key forces the way through the
                           // list. The same path then serves the details by id, with one line for
                           // 601 and two for the others.
                           s.on("GET", QStringLiteral("bill/info"), [](const StandinServer::Request &r) {
                               if (r.query.hasQueryItem("client_key"))
                                   return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "参数错误"}});
                               return StandinServer::Reply::json(
                                   infoWithRows(r.query.queryItemValue("id").toLongLong(), r.query.queryItemValue("id") == "601" ? 1 : 2));
                           });
                           // Another maker's, another total's, and one of two lines: only 601 is this bill.
                           s.onJson("GET", QStringLiteral("bill/list"),
                                    Json{{"retCode", 0},
                                         {"data", Json::array({listRow(600, 10, 2, "李四"), listRow(599, 11, 2),
                                                               listRow(598, 10, 2), listRow(601, 10, 2)})}});
                       },
                       true, {}, false, false},
        LostAnswerCase{"NothingDecides",
                       [](StandinServer &s) {
                           // The question by key is rejected and the list is empty. An empty list
                           // is not taken as proof that the bill is missing, so the user is sent
                           // to look.
                           s.onJson("GET", QStringLiteral("bill/info"), Json{{"retCode", -1}, {"msg", "参数错误"}});
                           s.onJson("GET", QStringLiteral("bill/list"), Json{{"retCode", 0}, {"data", Json::array()}});
                       },
                       false,
                       QStringLiteral("仍未能确认单据审核是否成功，请先在单据列表中查看，列表中没有这张单据时再重新保存"), true,
                       true}),
    [](const auto &info) { return std::string(info.param.name); });

// The modal box stands over every sending of the bill and is gone whenever the save answers.
TEST_F(BmSaveTest, TheSavingBoxCoversEverySendingAndIsClosedOnEveryWayOut)
{
    // Reduces the recorded progress events to their kinds, so that the number and order of
    // openings and closings can be compared at once.
    const auto kinds = [this] {
        QStringList out;
        for (const auto &e : ui->progress)
            out << e.kind;
        return out;
    };
    struct Case
    {
        const char *name;
        QList<Json> replies;
        bool confirm;
        bool saved;
        QStringList events;
    };
    // The box is closed before the question after -11 and opened again for the repeat, which gives
    // two pairs of events. A box left open would stand over the question the user has to answer.
    const Case cases[] = {
        {"Saved", {saved()}, false, true, {"open", "close"}},
        {"SentAgainAfterAQuestion",
         {refused(-11, "库存不足"), saved()},
         true,
         true,
         {"open", "close", "open", "close"}},
        {"Refused", {refused(-5, "数据错误")}, false, false, {"open", "close"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old script goes first: it puts back the seam it found.
        ui.reset();
        ui = std::make_unique<ScriptedUiSeam>();
        if (c.confirm)
            ui->answerConfirm(true);
        answerSaves("POST", c.replies);
        BM bm;
        makePurchase(bm);
        EXPECT_EQ(save(bm, 1), c.saved);
        EXPECT_EQ(kinds(), c.events);
        EXPECT_FALSE(ui->progressOpen);
        ASSERT_FALSE(ui->progress.isEmpty());
        EXPECT_EQ(ui->progress.first().message, QStringLiteral("正在保存单据数据..."));
        EXPECT_TRUE(ui->toasts.isEmpty() || ui->toasts.last().message != QStringLiteral("正在保存单据数据..."))
            << "no toast stands in for the box";
    }

    // While the server has the bill the box is open.
    ui.reset();
    ui = std::make_unique<ScriptedUiSeam>();
    server.on("POST", QStringLiteral("bill/info"), [](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(saved());
        // The request is received but its answer is kept back until releaseHeld, which gives the
        // test time to look at the box while the save is under way.
        reply.held = true;
        return reply;
    });
    BM held;
    makePurchase(held);
    // The task is kept and not waited for here; waiting would block, because the answer is
    // released further down in this same function.
    auto running = held.saveBill(1);
    // Runs the event loop until the request has arrived, for 5 seconds at most. Looking at the box
    // earlier could find the save not yet sent.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.heldCount() == 1; }, 5000));
    EXPECT_TRUE(ui->progressOpen);
    server.releaseHeld();
    EXPECT_TRUE(QCoro::waitFor(std::move(running)));
    EXPECT_FALSE(ui->progressOpen);

    // A check that fails opens no box; without a screen to show it on the bill is sent anyway.
    ui.reset();
    ui = std::make_unique<ScriptedUiSeam>();
    BM unchecked;
    makePurchase(unchecked);
    // Without a supplier the save is refused by the checks on the bill, and these come before the
    // box is opened.
    unchecked.customer = TpData{};
    EXPECT_FALSE(save(unchecked, 1));
    EXPECT_TRUE(ui->progress.isEmpty());
    ui->refuseProgress();
    // Takes the place of the handler that holds its answers back, with which this last save would
    // wait without end.
    answerSaves("POST", {saved()});
    BM noScreen;
    makePurchase(noScreen);
    EXPECT_TRUE(save(noScreen, 1));
}

struct CheckCase
{
    const char *name;
    // Applied to the finished purchase just before the save.
    std::function<void(BM &)> change;
    qint64 targetStatus;
    // The one message expected. When empty, the case states the opposite: the bill must be
    // accepted without a message.
    QString message;
};

void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class BmSaveCheckTest : public BmSaveTest, public ::testing::WithParamInterface<CheckCase>
{
};

// Each case starts from a bill that passes every check and changes one thing.
TEST_P(BmSaveCheckTest, RefusesWithItsMessageBeforeSending)
{
    // Scripted for the refusals too. If a check let a bad bill through, the save would succeed and
    // a request would be on record, and both are tested.
    answerSaves("POST", {saved()});
    BM bm;
    makePurchase(bm);
    GetParam().change(bm);
    const bool accepted = save(bm, GetParam().targetStatus);
    if (GetParam().message.isEmpty()) {
        EXPECT_TRUE(accepted);
        EXPECT_TRUE(ui->tips.isEmpty()) << ui->tips.join('|').toStdString();
        return;
    }
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());
    ASSERT_EQ(ui->tips.size(), 1);
    EXPECT_EQ(ui->tips[0], GetParam().message);
}

void addLines(BM &bm, int count)
{
    // The count is the total wanted, not the number to add. Starting from the one line of the
    // purchase, 501 adds 500 lines with the goods ids 101 to 600.
    for (int i = bm.goodsList.size(); i < count; ++i)
        BillFixture::addLine(bm, 100 + i, QStringLiteral("件%1").arg(i), 1, 1);
}

void addImages(BM &bm, int count)
{
    // These are added to a bill without attachments, so the count is also the total.
    for (int i = 0; i < count; ++i)
        bm.imageFiles.append(ImgData::net(QStringLiteral("attach/88/%1.jpg").arg(i)));
}

void duplicateTakeRow(BM &bm)
{
    // Both rows hold goods 100 and differ in quantity alone, 2 and 1, which does not make them
    // distinct. The empty middle name is left out of the message, so the variant reads as two
    // names with one space between them.
    bm.typeId = 10;
    BillFixture::addLine(bm, 100, QStringLiteral("螺丝"), 1, 5);
    for (const auto &g : bm.goodsList)
        g->itemList[0]->skuNames = {{0, QStringLiteral("大号")}, {1, QString()}, {2, QStringLiteral("红")}};
}

// The limits are tested on both sides: 500 and 501 lines, 6 and 7 attachments, 255 and 256
// characters. The quantity of -100000000 shows that its size counts without regard to the sign.
// The right to place a bill is required for status 1 but not for a draft.
const CheckCase kChecks[] = {
    {"PlacingNeedsTheRight", [](BM &) { Firm::data.placeBill = false; }, 1, QStringLiteral("你没有权限进行审核处理")},
    {"DraftNeedsNoRight", [](BM &) { Firm::data.placeBill = false; }, 0, {}},
    {"FiveHundredLinesPass", [](BM &bm) { addLines(bm, 500); }, 0, {}},
    {"FiveHundredAndOneLinesFail", [](BM &bm) { addLines(bm, 501); }, 0, QStringLiteral("一张单据不能超过500行明细！")},
    {"SixAttachmentsPass", [](BM &bm) { addImages(bm, 6); }, 0, {}},
    {"SevenAttachmentsFail", [](BM &bm) { addImages(bm, 7); }, 0, QStringLiteral("单据附件文件不能超过6个")},
    {"CommentOf255Passes", [](BM &bm) { bm.comment = QString(255, u'字'); }, 0, {}},
    {"CommentOf256Fails", [](BM &bm) { bm.comment = QString(256, u'字'); }, 0,
     QStringLiteral("单据备注不能超过255个字符长度")},
    {"TransferWithoutWarehousesFailsBeforeLines",
     [](BM &bm) {
         // The line loses its warehouse as well, so two checks could refuse this bill. The
         // expected message fixes the order: the two warehouses of a transfer come before the
         // lines, and two missing ones count as equal.
         bm.typeId = 7;
         bm.setWarehouse(WhseData{});
         bm.goodsList[0]->whseId.reset();
     },
     0, QStringLiteral("调拨单出货和入货仓不能相同!")},
    {"PurchaseWithoutSupplier", [](BM &bm) { bm.customer.id.reset(); }, 0, QStringLiteral("必须选择供应商")},
    {"SaleWithoutCustomer",
     [](BM &bm) {
         bm.typeId = 4;
         bm.customer.id.reset();
     },
     0, QStringLiteral("必须选择客户")},
    {"LineWithoutWarehouse", [](BM &bm) { bm.goodsList[0]->whseId = 0; }, 0, QStringLiteral("螺丝 必须选择仓库")},
    {"NegativeQuantityOverTheBound", [](BM &bm) { bm.goodsList[0]->qty = -100000000; }, 0,
     QStringLiteral("螺丝 数量输入过大，无法保存")},
    {"DiscountOf999Passes", [](BM &bm) { bm.goodsList[0]->discount = 999; }, 0, {}},
    {"LineCommentOf256Fails", [](BM &bm) { bm.goodsList[0]->comment = QString(256, u'a'); }, 0,
     QStringLiteral("螺丝 备注太长，不能超过255个字符，无法保存")},
    {"SerialOf51Fails", [](BM &bm) { bm.goodsList[0]->itemList[0]->snList = {QString(51, u'9')}; }, 0,
     QStringLiteral("螺丝 序列号太长！，不能超过50个字符")},
    {"BatchGoodsWithoutBatchFail", [](BM &bm) { bm.goodsList[0]->batchState = true; }, 0,
     QStringLiteral("螺丝 必须选择输入批次")},
    {"StockTakeWithDuplicateRows", duplicateTakeRow, 0,
     QStringLiteral("螺丝 盘点单 螺丝 大号 红 ，不能输入重复的盘点记录，请删除多余的数据。")},
};

INSTANTIATE_TEST_SUITE_P(Checks, BmSaveCheckTest, ::testing::ValuesIn(kChecks),
                         [](const auto &info) { return std::string(info.param.name); });

// Empty rows are removed from the bill itself, not just left out of the request. When nothing
// remains the user gets a toast, unlike the check cases above, which show a message box.
TEST_F(BmSaveTest, EmptyRowsAreCheckedThenDroppedAndNothingLeftIsRefused)
{
    answerSaves("POST", {saved()});
    BM bm;
    makePurchase(bm);
    // The warehouse matters: the rows are checked before the empty ones are dropped, and a missing
    // warehouse would end the save earlier with another message.
    bm.goodsList[0]->id = 0; // an empty row that carries a warehouse

    EXPECT_FALSE(save(bm, 0));
    EXPECT_TRUE(bm.goodsList.isEmpty());
    ASSERT_FALSE(ui->toasts.isEmpty());
    EXPECT_EQ(ui->toasts.last().message, QStringLiteral("没有录入任何明细数据!"));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());
}

TEST_F(BmSaveTest, DefaultReceiptAccountTakesTheFinalTotalAfterClearingAnother)
{
    // A copy is changed and assigned back as a whole, so the other settings stay as the fixture
    // made them.
    FirmDataConfig cfg = *Firm::config;
    cfg.defaultCashCode = QStringLiteral("1001");
    Firm::config = cfg;
    answerSaves("POST", {saved()});
    BM bm;
    bm.typeId = 4;
    bm.customer.id = 9;
    bm.setWarehouse(whse(1, QStringLiteral("主仓")));
    for (const auto &[code, name] : {std::pair{"1001", "现金"}, std::pair{"1002", "银行"}}) {
        auto item = std::make_shared<SubjectItem>();
        item->code = QString::fromUtf8(code);
        item->name = QString::fromUtf8(name);
        bm.cash().itemList.append(item);
    }
    addLine(bm, 100, QStringLiteral("螺丝"), 2, 5);
    // The index counts from 0, so the 4 goes to the bank account, 1002. The default account, 1001,
    // starts without money.
    bm.cash().setMoney(1, 4);
    bm.refreshTotal();
    ui->answerConfirm(true);

    ASSERT_TRUE(save(bm, 0));
    ASSERT_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(ui->confirms[0],
              QStringLiteral("由于系统设置了销售单默认收款账户为【现金】，将清除【银行】的收款金额，确认继续吗"));
    const Json subjects = server.requestsTo(QStringLiteral("bill/info"))[0].bodyJson()["subject"];
    // The total is 2 * 5 = 10. The default account takes all of it and the 4 on the bank account
    // is cleared, so a single account is sent.
    ASSERT_EQ(subjects.size(), 1u);
    EXPECT_EQ(subjects[0]["code"], "1001");
    EXPECT_EQ(subjects[0]["money"], 10.0);
}

// The action name passed to the save brings up this question, and declining it stops the save
// before a request goes out. The text lists the effects of placing a purchase: stock changes and
// an account entry arises.
TEST_F(BmSaveTest, ActionConfirmationOfASavedBillNamesWhatTheActionCauses)
{
    answerSaves("PUT", {saved(501)});
    ui->answerConfirm(false);
    BM bm;
    makePurchase(bm);
    // The id is set by hand, which is enough to make this an existing bill without loading one.
    bm.id = 501;

    EXPECT_FALSE(save(bm, 1, QStringLiteral("审核")));
    ASSERT_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(ui->confirms[0], QStringLiteral("审核后 将更改库存  将产生往来账 确认审核吗？"));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());
}

// The written amounts are summed as doubles: 10.10 + 20.20 is a hair off 30.30, and a receipt that
// balances on the total decimals must save without the inequality question.
TEST_F(BmSaveTest, WriteOffEqualToTheMoneyOnTheTotalDecimalsIsNotQuestioned)
{
    answerSaves("POST", {saved()});
    // The pair differs by 0.10. At 30.30 both sides agree once rounded; at 30.20 the difference is
    // real and the question must appear.
    for (const auto &[received, asks] : {std::pair{30.30, false}, std::pair{30.20, true}}) {
        SCOPED_TRACE(received);
        ui->confirms.clear();
        BM bm;
        bm.typeId = 14;
        bm.customer.id = 9;
        bm.cash().findAddItem(QStringLiteral("1001"), 0, std::nullopt, std::nullopt, received, QStringLiteral("现金"));
        // The receipt is compared by the sum over the accounts, which has to be brought up to date
        // after an item is added.
        bm.cash().refreshMoney();
        for (const auto &[id, written] : {std::pair{1, 10.10}, std::pair{2, 20.20}}) {
            TpAcntBillData open;
            open.id = id;
            open.typeId = 4;
            open.finalTotal = written;
            // Both open bills are written off in full, so the write-off side comes to 10.10 +
            // 20.20.
            open.writeMoney = written;
            bm.writeOffBills.append(open);
        }
        // The server keeps its record over both rounds, so the second is measured against this
        // count and not against 0.
        const qsizetype before = server.requestsTo(QStringLiteral("bill/info")).size();

        // No answer is scripted for the question, and the round that asks is expected to end there
        // without sending.
        EXPECT_EQ(save(bm, 0), !asks);
        EXPECT_EQ(ui->confirms.contains(QStringLiteral("（收款 金额+优惠）不等于本次核销总额，确认继续吗？")), asks);
        EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), before + (asks ? 0 : 1));
    }
}

} // namespace
