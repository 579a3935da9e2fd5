#include "bill_page_fixture.h"

#include "model/bill/bill_edit.h"
#include "pages/bill/bill_list_page.h"
#include "pages/bill/cart/bill_goods_card.h"
#include "pages/bill/info/bill_account_info.h"
#include "pages/bill/info/bill_card_list.h"
#include "pages/bill/info/bill_expense_info.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_head_selectors.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/bill_receipt_info.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/screen/page_parts.h"
#include "widgets/text/super_rich_text.h"

#include <QTimer>

namespace {

// Every text a widget shows in its labels and marked texts.
QStringList textsIn(const QWidget *w)
{
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w->window()))
            out << l->text();
    for (const SuperRichText *t : w->findChildren<SuperRichText *>())
        if (t->isVisibleTo(w->window()))
            out << t->plainText();
    return out;
}

QString codeText(const BillInfoPage *page)
{
    const auto *label = qobject_cast<QLabel *>(page->codeButton()->textWidget());
    return label ? label->text() : QString();
}

// The saved sales bill of the stored answer under another id and number, placed.
Json savedBill(qint64 id)
{
    Json answer = readAnswer("sale_bill_info.json");
    answer["data"]["id"] = id;
    answer["data"]["code"] = "XS-" + std::to_string(id);
    answer["data"]["status"] = 1;
    return answer;
}

class BillInfoPageTest : public BillPageFixture
{
protected:
    BillInfoPage *openNewSale()
    {
        BillInfoPage::Args args;
        args.typeId = 4;
        args.tpId = 55;
        return open(std::move(args));
    }

    // The app bar's own back arrow: its first child, shown while a screen lies beneath.
    static QWidget *backArrow(BillInfoPage *page)
    {
        for (QWidget *w : page->appBar()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->size() == QSize(44, 44))
                return w;
        return nullptr;
    }
};

// A new sales bill opened for a customer and one of its addresses is prepared with both, the
// goods sub-page shows the customer in its head, and the address asked for is the one chosen.
TEST_F(BillInfoPageTest, NewSaleBillTakesTheCustomerAndTheAddressGiven)
{
    BillInfoPage::Args args;
    args.typeId = 4;
    args.tpId = 55;
    args.tpAddrId = 72;
    BillInfoPage *page = open(std::move(args));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->bm().customer.name, std::optional<QString>(QStringLiteral("客户乙")));
    EXPECT_EQ(page->bm().selectAddr.id, std::optional<qint64>(72));
    EXPECT_EQ(page->bm().selectAddr.address, std::optional<QString>(QStringLiteral("北路9号")));
    const auto tp = server.requestsTo(QStringLiteral("base/tp/list"));
    ASSERT_EQ(tp.size(), 1);
    EXPECT_EQ(tp[0].query.queryItemValue(QStringLiteral("id")), QStringLiteral("55"));

    auto *sub = qobject_cast<BillNormalInfo *>(page->subPage());
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->headCard(), nullptr);
    auto *customer = sub->headCard()->findChild<BillHeadCustomer *>();
    ASSERT_NE(customer, nullptr);
    EXPECT_EVENTUALLY_EQ(customer->field()->text(), QStringLiteral("客户乙"));
    EXPECT_EQ(page->typeNameLabel()->text(), QStringLiteral("销售单"));
    EXPECT_EQ(page->bm().cartStateNames, QStringList({"销售", "赠送", "退换入库"}));
    // A new draft without lines has no action bar yet.
    EXPECT_EQ(sub->functionBar(), nullptr);
    keepShot(QStringLiteral("bill_info_page_new_sale"));

    // The bill-list button opens the bill centre of this one type.
    tap(page->listButton());
    BillListPage *list = nullptr;
    EXPECT_EVENTUALLY((list = qobject_cast<BillListPage *>(phoneTop())) != nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->args().typeIdList, std::optional<QList<qint64>>(QList<qint64>{4}));
}

// onInit runs on the prepared bill before it shows: its lines are in the totals at once, and the
// bill counts as changed, since the head snapshot was taken before them.
TEST_F(BillInfoPageTest, OnInitLinesShowAndCountAsInput)
{
    BillInfoPage::Args args;
    args.typeId = 4;
    args.tpId = 55;
    args.onInit = [](BM &bm) -> QCoro::Task<void> {
        addLine(bm, 100, QStringLiteral("螺丝"), 3, 5);
        co_return;
    };
    BillInfoPage *page = open(std::move(args));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->bm().sumQty, 3);
    EXPECT_EQ(page->bm().finalTotal, 15);
    EXPECT_TRUE(page->billChanged());
    auto *sub = qobject_cast<BillNormalInfo *>(page->subPage());
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->mainCards(), nullptr);
    EXPECT_EQ(sub->mainCards()->count(), 1);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(visible(QStringLiteral("billExitText")) != nullptr);
}

// The sub-page follows the bill's type: goods bills get the goods body, the money, expense and
// account bills theirs, which start no autosave.
TEST_F(BillInfoPageTest, SubPageAndAutosaveFollowTheType)
{
    struct Case
    {
        qint64 type;
        const char *kind;
        bool autosave;
    };
    const Case cases[] = {{4, "BillNormalInfo", true},
                          {11, "BillNormalInfo", true},
                          {14, "BillReceiptInfo", false},
                          {15, "BillExpenseInfo", false},
                          {18, "BillAccountInfo", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        BillInfoPage::Args args;
        args.typeId = c.type;
        BillInfoPage *page = open(std::move(args));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->subPage(), nullptr);
        EXPECT_STREQ(page->subPage()->metaObject()->className(), c.kind);
        EXPECT_EQ(page->autosaveTimer() != nullptr, c.autosave);
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// A new goods draft writes its lines to the lost-bill cache on every tick of its 10-second timer
// (run faster here); a draft without lines writes nothing.
TEST_F(BillInfoPageTest, DraftLineReachesTheLostBillCache)
{
    BillInfoPage *page = openNewSale();
    ASSERT_NE(page, nullptr);
    QTimer *timer = page->autosaveTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_TRUE(timer->isActive());
    timer->setInterval(5);
    int ticks = 0;
    QObject::connect(timer, &QTimer::timeout, page, [&ticks] { ++ticks; });
    EXPECT_EVENTUALLY(ticks >= 2);
    EXPECT_TRUE(storedCache().empty());

    addGoods(page, 100, QStringLiteral("螺丝"));
    EXPECT_EVENTUALLY(storedCache().contains("goods") && storedCache()["goods"].size() == 1);
    EXPECT_EQ(storedCache()["goods"][0]["name"], "螺丝");
    EXPECT_EQ(storedCache()["bill"]["type_id"], 4);
    // The draft being entered is never offered back to itself.
    page->bodyProvider().notifyListeners();
    QApplication::processEvents();
    EXPECT_FALSE(page->restoreButton()->isVisible());
}

// A cache kept from a sales bill is offered on a new sales bill: declining empties the store at
// once; accepting brings its lines back and keeps the copy until the bill is saved. An assembly
// bill is not offered a sales bill's cache.
TEST_F(BillInfoPageTest, RestoreOffersACacheOfTheSameTypeOnly)
{
    {
        BM kept;
        QCoro::waitFor(kept.newBillData(4, NewBillArgs{.tpId = 55}));
        addLine(kept, 100, QStringLiteral("螺丝"), 3, 5);
        kept.refreshTotal();
        kept.saveBillLostCache();
    }
    ASSERT_FALSE(storedCache().empty());

    BillInfoPage::Args assembly;
    assembly.typeId = 11;
    BillInfoPage *page = open(std::move(assembly));
    ASSERT_NE(page, nullptr);
    QApplication::processEvents();
    // Kept for a bill of its own type only.
    EXPECT_TRUE(page->bm().lostCache.empty());
    EXPECT_FALSE(page->restoreButton()->isVisible());
    EXPECT_FALSE(storedCache().empty());
    PageRoutes::inst().back();

    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        if (!accept) {
            page = openNewSale();
        } else {
            BM kept;
            QCoro::waitFor(kept.newBillData(4, NewBillArgs{.tpId = 55}));
            addLine(kept, 100, QStringLiteral("螺丝"), 3, 5);
            kept.refreshTotal();
            kept.saveBillLostCache();
            page = openNewSale();
        }
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY(page->restoreButton()->isVisible());
        tap(page->restoreButton());
        QWidget *choice = nullptr;
        EXPECT_EVENTUALLY((choice = visible<QWidget>(accept ? QStringLiteral("confirmButton")
                                                            : QStringLiteral("cancelButton"))) != nullptr);
        tap(choice);
        if (accept) {
            EXPECT_EVENTUALLY(page->bm().goodsList.size() == 1);
            EXPECT_EQ(page->bm().goodsList[0]->name, QStringLiteral("螺丝"));
            // Kept until the bill is saved or given up, under the key the page goes on with.
            EXPECT_EQ(LostBills::keyOf(storedCache()), page->bm().clientKey());
        } else {
            EXPECT_EVENTUALLY(storedCache().empty());
            EXPECT_TRUE(page->bm().goodsList.isEmpty());
        }
        EXPECT_EVENTUALLY(!page->restoreButton()->isVisible());
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// A kept sale whose save went out unanswered before the program ended is offered only once the
// server, asked by the bill's key, says it has no such bill; one it has leaves the cache.
TEST_F(BillInfoPageTest, AKeptBillWhoseSaveWentOutIsOfferedOnlyWhenTheServerHasNone)
{
    for (const bool serverHasIt : {true, false}) {
        SCOPED_TRACE(serverHasIt);
        Json entry;
        {
            BM kept;
            kept.typeId = 4;
            addLine(kept, 100, QStringLiteral("螺丝"), 3, 5);
            kept.saveBillLostCache();
            entry = LostBills::read().first();
        }
        entry["sent"] = true;
        LostBills::put(entry);
        const std::string key = entry["client_key"].get<std::string>();
        server.onJson("GET", QStringLiteral("bill/info"),
                      serverHasIt ? okData(Json{{"id", 70}, {"client_key", key}}) : okData(nullptr));
        server.clearRequests();

        BillInfoPage *page = openNewSale();
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY(!server.requestsTo(QStringLiteral("bill/info")).isEmpty());
        EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).first().query.queryItemValue("client_key"),
                  QString::fromStdString(key));
        if (serverHasIt) {
            EXPECT_EVENTUALLY(LostBills::read().isEmpty());
            QApplication::processEvents();
            EXPECT_FALSE(page->restoreButton()->isVisible());
        } else {
            EXPECT_EVENTUALLY(page->restoreButton()->isVisible());
            EXPECT_EQ(LostBills::read().size(), 1);
        }
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
        Prefs::getInstance().remove(QStringLiteral("billLostCache"));
    }
}

// The system back closes an untouched bill at once; after a line it asks, "不退" stays, and
// "放弃" takes the bill's own copy from the cache (another bill's stays) and closes. The app bar's
// arrow asks the same question, and its "存为草稿" keeps the bill as a draft.
TEST_F(BillInfoPageTest, SystemBackAsksOnlyAfterInput)
{
    BillInfoPage *page = openNewSale();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->billChanged());
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);

    // Another bill kept as lost, which "放弃" of this one leaves alone.
    QString otherKey;
    {
        BM other;
        other.typeId = 1;
        addLine(other, 200, QStringLiteral("垫圈"), 1, 1);
        other.saveBillLostCache();
        otherKey = other.clientKey();
    }
    page = openNewSale();
    ASSERT_NE(page, nullptr);
    addGoods(page, 100, QStringLiteral("螺丝"));
    page->bm().saveBillLostCache();
    ASSERT_EQ(LostBills::read().size(), 2);
    EXPECT_TRUE(page->billChanged());
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(page->exitQuestion() != nullptr && page->exitQuestion()->isVisible());
    EXPECT_TRUE(textsIn(page->exitQuestion()).contains(QStringLiteral("确认放弃录入的数据，退出单据吗？")));
    keepShot(QStringLiteral("bill_info_page_exit_question"));
    tap(visible(QStringLiteral("billExitStay")));
    EXPECT_EVENTUALLY(page->exitQuestion() == nullptr || !page->exitQuestion()->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);

    QTest::keyClick(page, Qt::Key_Back);
    EXPECT_EVENTUALLY(visible(QStringLiteral("billExitDrop")) != nullptr);
    tap(visible(QStringLiteral("billExitDrop")));
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    ASSERT_EQ(LostBills::read().size(), 1);
    EXPECT_EQ(LostBills::keyOf(storedCache()), otherKey);

    server.onJson("POST", QStringLiteral("bill/info"),
                  Json{{"retCode", 0}, {"msg", "ok"}, {"data", {{"id", 902}, {"code", "XS-902"}, {"type_id", 4}}}});
    page = openNewSale();
    ASSERT_NE(page, nullptr);
    addGoods(page, 100, QStringLiteral("螺丝"));
    QWidget *arrow = backArrow(page);
    ASSERT_NE(arrow, nullptr);
    tap(arrow);
    QWidget *draft = nullptr;
    EXPECT_EVENTUALLY((draft = visible(QStringLiteral("billExitDraft"))) != nullptr);
    EXPECT_EQ(phoneTop(), page);
    keepShot(QStringLiteral("bill_info_page_arrow_question"));
    tap(draft);
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    ASSERT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info"))[0].bodyJson()["status"], 0);
}

// "存为草稿" that the server refuses keeps the question open; once it is accepted the bill is
// handed to onSaved and the page closes.
TEST_F(BillInfoPageTest, FailedDraftSaveKeepsTheQuestion)
{
    bool refuse = true;
    server.on("POST", "bill/info", [&refuse](const StandinServer::Request &) {
        if (refuse)
            return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "编号重复"}, {"data", nullptr}});
        return StandinServer::Reply::json(
            Json{{"retCode", 0}, {"msg", "ok"}, {"data", {{"id", 901}, {"code", "XS-901"}, {"type_id", 4}}}});
    });
    std::optional<EffectBillData> saved;
    BillInfoPage::Args args;
    args.typeId = 4;
    args.tpId = 55;
    args.onSaved = [&saved](const EffectBillData &bill) { saved = bill; };
    BillInfoPage *page = open(std::move(args));
    ASSERT_NE(page, nullptr);
    addGoods(page, 100, QStringLiteral("螺丝"));
    QTest::keyClick(page, Qt::Key_Escape);
    QWidget *draft = nullptr;
    EXPECT_EVENTUALLY((draft = visible(QStringLiteral("billExitDraft"))) != nullptr);
    tap(draft);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/info")).size() == 1);
    // Refused: the button takes taps again, the question stays.
    EXPECT_EVENTUALLY(qobject_cast<ExIconButton *>(visible(QStringLiteral("billExitDraft"))) &&
                      qobject_cast<ExIconButton *>(visible(QStringLiteral("billExitDraft")))->clickable());
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("编号重复"))) << toastTexts().join('|').toStdString();
    EXPECT_EQ(phoneTop(), page);
    EXPECT_FALSE(saved.has_value());

    refuse = false;
    tap(visible(QStringLiteral("billExitDraft")));
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->code, QStringLiteral("XS-901"));
}

// With the partner list unfolded, the first system back folds it and keeps the page.
TEST_F(BillInfoPageTest, SystemBackFoldsTheUnfoldedPartnerListFirst)
{
    BillInfoPage *page = openNewSale();
    ASSERT_NE(page, nullptr);
    {
        const BillEdit edit(&page->bm());
        page->bm().expandTp = true;
    }
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(!page->bm().expandTp);
    QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
}

// A saved bill opened with ten bills steps through them in list order; at the ends the toasts
// tell so and nothing loads; an id missing from the list makes "下一张单据" open the first.
TEST_F(BillInfoPageTest, TenBillsStepInListOrder)
{
    server.on("GET", "bill/info", [](const StandinServer::Request &r) {
        return StandinServer::Reply::json(savedBill(r.query.queryItemValue(QStringLiteral("id")).toLongLong()));
    });
    BillList list;
    for (qint64 id = 1; id <= 10; ++id)
        list << BillListItem{id, 4};
    BillInfoPage::Args args;
    args.typeId = 4;
    args.billId = 1;
    args.nextBillList = list;
    BillInfoPage *page = open(std::move(args));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->bm().id, 1);
    EXPECT_EQ(codeText(page), QStringLiteral("XS-1"));
    EXPECT_EQ(page->autosaveTimer(), nullptr);

    tap(page->prevButton());
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("已经是列表第一张单据了")));
    EXPECT_TRUE(toastInTheMiddle(root()));
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);

    for (qint64 id = 2; id <= 10; ++id) {
        SCOPED_TRACE(id);
        tap(page->nextButton());
        EXPECT_EVENTUALLY(page->loaded() && page->bm().id == id);
        EXPECT_EQ(codeText(page), QStringLiteral("XS-%1").arg(id));
    }
    ToastHost::dismissAll();
    tap(page->nextButton());
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("已经是列表最后一张单据了")));
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 10);
    EXPECT_EQ(phoneTop(), page);

    page->bm().id = 99;
    tap(page->nextButton());
    EXPECT_EVENTUALLY(page->loaded() && page->bm().id == 1);
}

// An empty number shows "()  " and can be tapped: a new bill keeps the typed number without a
// request, a saved bill sends it and shows its number again when the server refuses the new one;
// an unchanged answer sends nothing.
TEST_F(BillInfoPageTest, BillNumberIsTypedInTheTitle)
{
    server.onJson("POST", QStringLiteral("bill/update_code"), ok());
    server.on("GET", "bill/info",
              [](const StandinServer::Request &) { return StandinServer::Reply::json(savedBill(7)); });
    BillInfoPage *page = openNewSale();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(codeText(page), QStringLiteral("()  "));
    keepShot(QStringLiteral("bill_info_page_title"));
    tap(page->codeButton());
    enterInput(QStringLiteral("XS-NEW"));
    EXPECT_EVENTUALLY(codeText(page) == QStringLiteral("XS-NEW"));
    EXPECT_EQ(page->bm().code, QStringLiteral("XS-NEW"));
    PageRoutes::inst().back();

    BillInfoPage::Args args;
    args.typeId = 4;
    args.billId = 7;
    page = open(std::move(args));
    ASSERT_NE(page, nullptr);
    tap(page->codeButton());
    enterInput(QStringLiteral("XS-7"));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/update_code")).isEmpty());
    tap(page->codeButton());
    enterInput(QStringLiteral("XS-8"));
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/update_code")).size() == 1);
    const auto sent = server.requestsTo(QStringLiteral("bill/update_code"));
    EXPECT_EQ(codeText(page), QStringLiteral("XS-8"));
    EXPECT_EQ(sent[0].bodyJson()["code"], "XS-8");
    EXPECT_EQ(sent[0].bodyJson()["bill_id"], 7);

    // A number the server refuses gives way to the one the bill has, with the server's message.
    server.onJson("POST", QStringLiteral("bill/update_code"),
                  Json{{"retCode", -1}, {"msg", "单据编号 XS-9 已存在"}, {"data", nullptr}});
    tap(page->codeButton());
    enterInput(QStringLiteral("XS-9"));
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("bill/update_code")).size() == 2);
    EXPECT_EVENTUALLY(codeText(page) == QStringLiteral("XS-8"));
    EXPECT_EQ(page->bm().code, QStringLiteral("XS-8"));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("单据编号 XS-9 已存在")));
}

// A reopened draft shows the stock its lines' warehouse answered; when the stock cannot be asked
// for, the lines show their warehouse without a figure, never one that was not loaded.
TEST_F(BillInfoPageTest, AReopenedDraftShowsOnlyTheStockItLoaded)
{
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered);
        Json bill = savedBill(7);
        bill["data"]["status"] = 0;
        server.onJson("GET", "bill/info", bill);
        server.on("POST", "bill/goods/stock/info", [answered](const StandinServer::Request &r) {
            if (!answered)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "库存查询失败"}, {"data", nullptr}});
            const Json body = r.bodyJson();
            Json rows = Json::array();
            for (const Json &e : body["goods_list"])
                rows.push_back(Json{{"goods_id", e["goods_id"]},
                                    {"whse_id", e["whse_id"]},
                                    {"spec_id", e["spec_id"]},
                                    {"color_id", 0},
                                    {"size_id", 0},
                                    {"qty", 12}});
            return StandinServer::Reply::json(ok(std::move(rows)));
        });
        BillInfoPage::Args args;
        args.typeId = 4;
        args.billId = 7;
        BillInfoPage *page = open(std::move(args));
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY(!server.requestsTo(QStringLiteral("bill/goods/stock/info")).isEmpty());
        QList<BillGoodsCard *> cards;
        EXPECT_EVENTUALLY(!(cards = page->findChildren<BillGoodsCard *>()).isEmpty());

        for (BillGoodsCard *card : cards) {
            ASSERT_LT(card->index(), page->bm().goodsList.size());
            const CartGoods &line = *page->bm().goodsList.at(card->index());
            ASSERT_NE(card->stockText(), nullptr);
            if (answered) {
                EXPECT_EVENTUALLY(line.stockQty > 0);
                EXPECT_EVENTUALLY_EQ(card->stockText()->plainText(), line.whseName + QStringLiteral("余 ") +
                                                                         roundToQty(line.stockQty) +
                                                                         QStringLiteral(" ") + line.unitName);
            } else {
                EXPECT_EVENTUALLY_EQ(card->stockText()->plainText(), line.whseName);
            }
        }
        if (!answered)
            keepShot(QStringLiteral("bill_info_page_stock_unknown"));
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
        server.clearRequests();
    }
}

// A saved bill that cannot be loaded says so and closes.
TEST_F(BillInfoPageTest, MissingBillClosesThePage)
{
    server.onJson("GET", QStringLiteral("bill/info"), Json{{"retCode", -1}, {"msg", "没有单据"}, {"data", nullptr}});
    BillInfoPage::Args args;
    args.typeId = 4;
    args.billId = 5;
    (void)Routes::inst().to<BillInfoPage>(std::move(args));
    QWidget *ok = nullptr;
    EXPECT_EVENTUALLY((ok = visible(QStringLiteral("tipsButton"))) != nullptr);
    EXPECT_EQ(qobject_cast<BillInfoPage *>(phoneTop()) != nullptr, true);
    tap(ok);
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
}

} // namespace
