#include "pages/bill/info/bill_receipt_info.h"

#include "bill_page_fixture.h"
#include "model/bill/bill_subject.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "widgets/button/ex_button.h"
#include "widgets/paint/top_float_flag.h"
#include "widgets/text/super_rich_text.h"

#include <QLayout>

namespace {

// A stored receipt or payment of partner 55 with 30 through the cash account.
Json storedMoneyBill(qint64 type, qint64 status)
{
    // Id 800 is the one openStored() asks for and waits on. The account name and time are filled
    // only from status 1 on, so a draft (status 0) carries them empty.
    return Json{{"retCode", 0},
                {"msg", "ok"},
                {"data", Json{{"id", 800},
                              {"type_id", type},
                              {"code", "SK-008"},
                              {"status", status},
                              {"tp_id", 55},
                              {"tp_name", "客户乙"},
                              {"maker_name", "张三"},
                              {"create_time", "2026-03-01 10:00:00"},
                              {"date", "2026-03-01 10:00:00"},
                              {"account_name", status > 0 ? "李四" : ""},
                              {"account_time", status > 0 ? "2026-03-02 09:00:00" : ""},
                              {"subject", Json::array({Json{{"code", "1001"}, {"name", "现金"}, {"money", 30}}})},
                              {"write_off", Json::array()}}}};
}

// One sub() result stands for several checks: it is null without a page, and also when the page
// shows another sub page, so the tests assert on it once before they go on.
class BillReceiptInfoTest : public BillPageFixture
{
protected:
    void SetUp() override
    {
        BillPageFixture::SetUp();
        // Both types get the same two step names. Their order matters: the first labels the save
        // at status 0, the second the one at status 1.
        for (const qint64 type : {13, 14}) {
            BillConfigData config = billConfig(type, QStringLiteral("保存草稿,确认收款"));
            config.typeName = type == 14 ? QStringLiteral("收款单") : QStringLiteral("付款单");
            Firm::billConfigList.insert(type, config);
        }
        // A reference, so the flags change the shared firm data and not a copy. No test here turns
        // one off, so the bars differ by the bill's state alone.
        FirmData &me = Firm::data;
        me.modifyBill = true;
        me.deleteBill = true;
        me.placeBill = true;
        me.receiptBill = true;
        server.onJson("GET", QStringLiteral("report/account/bill"), ok(Json::array()));
        // Each accepted save is answered with id 700, whatever was posted, which tells it from the
        // stored bill's 800. Tests that need a refusal register the same method and path again.
        server.onJson("POST", QStringLiteral("bill/info"),
                      okData(Json{{"id", 700}, {"code", "SK-001"}, {"type_id", 14}, {"summary", ""}, {"settle", 0}}));
        server.onJson("POST", QStringLiteral("bill/rollback"), okData(nullptr));
        server.onJson("DELETE", QStringLiteral("bill/info"), okData(nullptr));
    }

    BillInfoPage *openNew(qint64 type = 14)
    {
        BillInfoPage::Args args;
        args.typeId = type;
        args.tpId = 55;
        // The callbacks capture the fixture, so what they record outlives the page and can still
        // be read after it has closed.
        args.onSaved = [this](const EffectBillData &data) { saved << data; };
        args.onDeleted = [this] { ++deleted; };
        BillInfoPage *page = open(std::move(args));
        // open() waits only for the first load; this also waits until customer 55 is on the bill.
        // A null page is passed on for the caller's assert on sub().
        if (page)
            EXPECT_EVENTUALLY(page->bm().customer.id == 55);
        return page;
    }

    BillInfoPage *openStored(qint64 status, qint64 type = 14)
    {
        // Registered before the page opens, because the page asks for the bill while loading. No
        // partner is passed in the arguments; it comes with the answer.
        server.onJson("GET", QStringLiteral("bill/info"), storedMoneyBill(type, status));
        BillInfoPage::Args args;
        args.typeId = type;
        args.billId = 800;
        args.onSaved = [this](const EffectBillData &data) { saved << data; };
        args.onDeleted = [this] { ++deleted; };
        BillInfoPage *page = open(std::move(args));
        if (page)
            EXPECT_EVENTUALLY(page->bm().id == 800);
        return page;
    }

    static BillReceiptInfo *sub(BillInfoPage *page)
    {
        return page ? qobject_cast<BillReceiptInfo *>(page->subPage()) : nullptr;
    }

    // The texts of the bar's buttons, left to right; none without a bar.
    static QStringList barTexts(BillInfoPage *page)
    {
        QStringList out;
        BillReceiptInfo *info = sub(page);
        QWidget *bar = info ? info->functionBar() : nullptr;
        if (!bar)
            return out;
        // Layout order gives left to right. Spacers have no widget and fail the cast, so they are
        // skipped, while a button without text still adds an empty string, which
        // UnnamedStepsStillSave counts on.
        for (int i = 0; i < bar->layout()->count(); ++i)
            if (auto *button = qobject_cast<ExButton *>(bar->layout()->itemAt(i)->widget()))
                out << button->text();
        return out;
    }

    void tapBar(BillInfoPage *page, const QString &name)
    {
        QWidget *button = nullptr;
        // Sub page, bar and button are looked up anew at each try, since the bar can be replaced
        // when the bill changes state. A pointer kept from an earlier bar could dangle.
        EXPECT_EVENTUALLY(sub(page) && sub(page)->functionBar() &&
                          (button = sub(page)->functionBar()->findChild<QWidget *>(name)) && button->isVisible());
        tap(button);
    }

    QList<EffectBillData> saved;
    int deleted = 0;
};

// The bar holds what the bill's state allows, in its order; the partner row follows the type.
TEST_F(BillReceiptInfoTest, BarAndPartnerRowFollowTheBill)
{
    const QString draft = QStringLiteral("保存草稿");
    const QString place = QStringLiteral("确认收款");
    struct Case
    {
        const char *name;
        qint64 type;
        std::optional<qint64> storedStatus; // none: a new bill
        QStringList bar;
    };
    const Case cases[] = {
        {"new receipt", 14, std::nullopt, {"打印", "分享", draft, place}},
        {"stored draft", 14, 0, {"删除", "打印", "分享", draft, place}},
        {"processed receipt", 14, 1, {"改为草稿", "打印", "分享"}},
        {"new payment", 13, std::nullopt, {"打印", "分享", draft, place}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Tests whether a status is given, not its value: a stored draft has status 0 and must
        // still go to openStored().
        BillInfoPage *page = c.storedStatus ? openStored(*c.storedStatus, c.type) : openNew(c.type);
        ASSERT_NE(sub(page), nullptr);
        EXPECT_EQ(barTexts(page), c.bar);
        QWidget *head = sub(page)->headCard();
        ASSERT_NE(head, nullptr);
        // Each type must show its own partner row and not the other's: the customer for 14, the
        // supplier for 13.
        EXPECT_EQ(head->findChild<BillHeadCustomer *>() != nullptr, c.type == 14);
        EXPECT_EQ(head->findChild<BillHeadSupplier *>() != nullptr, c.type == 13);
        EXPECT_NE(head->findChild<BillHeadShop *>(), nullptr);
        // An empty optional equals neither 1 nor 0, so new bills fall through to the last branch,
        // where only the receipt gets a picture.
        if (c.storedStatus == 1) {
            keepShot(QStringLiteral("receipt_processed"));
            auto *who = sub(page)->findChild<QLabel *>(QStringLiteral("billAccountName"));
            ASSERT_NE(who, nullptr);
            // The label joins the name of the status 1 step with the account name of the stored
            // bill.
            EXPECT_EQ(who->text(), QStringLiteral("确认收款 人：李四"));
        } else if (c.storedStatus == 0) {
            keepShot(QStringLiteral("receipt_draft"));
        } else if (c.type == 14) {
            keepShot(QStringLiteral("receipt_new"));
        }
        PageRoutes::inst().back();
        // open() accepts any loaded bill page on top, so the old page has to be gone before the
        // next case, or that case would check it again.
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// While the head's partner list is open the shop, staff and date row is hidden.
TEST_F(BillReceiptInfoTest, OpenPartnerListHidesTheShopRow)
{
    BillInfoPage *page = openNew();
    ASSERT_NE(sub(page), nullptr);
    auto row = [&] { return sub(page)->headCard()->findChild<QWidget *>(QStringLiteral("billReceiptHeadRow")); };
    EXPECT_EVENTUALLY(row() && row()->isVisible());
    // The field is set directly, so the test must notify by hand. Opening goes through the body
    // provider and closing through the head provider, so the row has to follow both.
    page->bm().expandTp = true;
    page->bodyProvider().notifyListeners();
    EXPECT_EVENTUALLY(row() && !row()->isVisible());
    page->bm().expandTp = false;
    page->headProvider().notifyListeners();
    EXPECT_EVENTUALLY(row() && row()->isVisible());
}

// "分享" explains and shares nothing: no request leaves, the bill stays as it was.
TEST_F(BillReceiptInfoTest, ShareOnlyExplains)
{
    BillInfoPage *page = openStored(0);
    ASSERT_NE(sub(page), nullptr);
    // Counted after the page has loaded, so that the requests of opening it stay out of the
    // comparison.
    const int before = int(started.size());
    tapBar(page, QStringLiteral("barShare"));
    QLabel *tip = nullptr;
    EXPECT_EVENTUALLY((tip = visible<QLabel>(QStringLiteral("tipsContent"))) != nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), QStringLiteral("此单据类型不支持微信小程序分享。\n如需分享，可点击【打印】进入后，使用左"
                                          "下角箭头转发分享"));
    EXPECT_EQ(int(started.size()), before);
    EXPECT_TRUE(saved.isEmpty());
}

// Processing sends status 1 with the step's name; the body then holds only the after-save
// buttons, the bar is gone and the caller hears of the saved bill once.
TEST_F(BillReceiptInfoTest, ProcessingShowsTheAfterSaveButtons)
{
    BillInfoPage *page = openNew();
    ASSERT_NE(sub(page), nullptr);
    page->bm().cash().setMoney(0, 20);
    page->bodyProvider().notifyListeners();
    tapBar(page, QStringLiteral("barPlace"));
    EXPECT_EVENTUALLY(saved.size() == 1);
    // The wait above does not end the test when it fails; this assert keeps saved[0] from reading
    // an empty list.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].id, 700);
    const QList<Json> bodies = server.bodiesTo("POST", "bill/info");
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0]["status"], 1);
    EXPECT_EVENTUALLY(sub(page)->findChild<BillOkButtonList *>() != nullptr);
    EXPECT_EQ(sub(page)->functionBar(), nullptr);
    EXPECT_EQ(sub(page)->findChild<QWidget *>(QStringLiteral("billInfoBlock")), nullptr);
    keepShot(QStringLiteral("receipt_after_processing"));
}

// A refused save calls back nothing and keeps what was typed.
TEST_F(BillReceiptInfoTest, FailedSaveCallsNothing)
{
    server.onJson("POST", QStringLiteral("bill/info"), Json{{"retCode", -1}, {"msg", "余额不足"}, {"data", nullptr}});
    BillInfoPage *page = openNew();
    ASSERT_NE(sub(page), nullptr);
    page->bm().cash().setMoney(0, 20);
    page->bodyProvider().notifyListeners();
    tapBar(page, QStringLiteral("barDraft"));
    EXPECT_EVENTUALLY(server.bodiesTo("POST", "bill/info").size() == 1);
    // The refusal is shown with the server's words.
    QLabel *tip = nullptr;
    // Either a toast or a tips dialog will do, as long as it carries the server's message. Once it
    // shows, the refusal has been handled, so the checks below do not run too early.
    EXPECT_EVENTUALLY(
        toastTexts().join(QString()).contains(QStringLiteral("余额不足")) ||
        ((tip = visible<QLabel>(QStringLiteral("tipsContent"))) && tip->text().contains(QStringLiteral("余额不足"))));
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_FALSE(page->bm().isSaved);
    EXPECT_EQ(page->bm().cash().sumMoney, 20);
    EXPECT_FALSE(barTexts(page).isEmpty());
}

// Without status names both save buttons carry no text and still save at their status.
TEST_F(BillReceiptInfoTest, UnnamedStepsStillSave)
{
    // Changed before the page opens, and only for type 14. The entry itself stays, so the type is
    // still configured.
    Firm::billConfigList[14].statusName = QString();
    for (const qint64 status : {0, 1}) {
        SCOPED_TRACE(status);
        // Without this reset the second round would find the first round's saved bill at once and
        // count two request bodies instead of one.
        saved.clear();
        server.clearRequests();
        BillInfoPage *page = openNew();
        ASSERT_NE(sub(page), nullptr);
        EXPECT_EQ(barTexts(page), (QStringList{"打印", "分享", "", ""}));
        page->bm().cash().setMoney(0, 20);
        page->bodyProvider().notifyListeners();
        // Found by object name, as there is no text to tell the two buttons apart.
        tapBar(page, status == 0 ? QStringLiteral("barDraft") : QStringLiteral("barPlace"));
        EXPECT_EVENTUALLY(saved.size() == 1);
        const QList<Json> bodies = server.bodiesTo("POST", "bill/info");
        ASSERT_EQ(bodies.size(), 1);
        EXPECT_EQ(bodies[0]["status"], status);
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// "改为草稿" asks first: declined, the bill stays processed and nothing is sent; confirmed, the
// bill becomes a draft on the same page, its head card says so and the caller hears of it.
TEST_F(BillReceiptInfoTest, BackToDraftAsksFirst)
{
    BillInfoPage *page = openStored(1);
    ASSERT_NE(sub(page), nullptr);
    // The state label of the head card as drawn now.
    const auto stateText = [&] {
        auto *state = sub(page)->headCard()->findChild<BillHeadStateWidget *>();
        return state ? state->flag()->options().text : QString();
    };
    page->bm().source = 1; // a bill that shows its state label
    page->headProvider().notifyListeners();
    const QString placedText = BS::getText(14, 1, 1);
    // Were both texts the same, the last check of this test would pass even with a label that
    // never changed.
    ASSERT_NE(placedText, BS::getText(14, 1, 0));
    EXPECT_EVENTUALLY_EQ(stateText(), placedText);
    tapBar(page, QStringLiteral("barRollback"));
    EXPECT_EQ(question(), QStringLiteral("改为草稿后，现金银行及往来账将进行还原！确认进行处理吗？"));
    answerQuestion(false);
    EXPECT_EVENTUALLY(visible(QStringLiteral("confirmMessage")) == nullptr);
    // Lets queued work run after the dialog has gone, so that a request sent late would still be
    // seen below.
    QApplication::processEvents();
    EXPECT_TRUE(server.bodiesTo("POST", "bill/rollback").isEmpty());
    EXPECT_EQ(page->bm().status, 1);
    EXPECT_TRUE(saved.isEmpty());

    tapBar(page, QStringLiteral("barRollback"));
    (void)question();
    answerQuestion(true);
    EXPECT_EVENTUALLY(saved.size() == 1);
    EXPECT_EQ(server.bodiesTo("POST", "bill/rollback").size(), 1);
    // The rollback answer carries no data and the stored answer still says status 1, so the 0 must
    // come from the page itself and not from a reload.
    EXPECT_EQ(page->bm().status, 0);
    EXPECT_EQ(qobject_cast<BillInfoPage *>(phoneTop()), page);
    EXPECT_EVENTUALLY(barTexts(page).contains(QStringLiteral("删除")));
    EXPECT_EQ(stateText(), BS::getText(14, 1, 0));
}

// "删除" names the type and the code; only a confirmed, successful delete calls back and closes.
TEST_F(BillReceiptInfoTest, DeleteAsksAndClosesOnSuccess)
{
    server.onJson("DELETE", QStringLiteral("bill/info"), Json{{"retCode", -1}, {"msg", "已被引用"}, {"data", nullptr}});
    BillInfoPage *page = openStored(0);
    ASSERT_NE(sub(page), nullptr);
    tapBar(page, QStringLiteral("barDelete"));
    EXPECT_EQ(question(), QStringLiteral("收款单：SK-008\n警告！单据删除后将不可恢复\n确认删除吗？"));
    answerQuestion(true);
    // The refusal is shown with the server's words.
    EXPECT_EVENTUALLY(toastTexts().join(QString()).contains(QStringLiteral("已被引用")));
    // Closes whatever dialogs the refused delete left open, so that the second try starts from the
    // plain page and its question is the only one.
    for (auto *route : DialogRoute::openRoutes())
        route->close();
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(qobject_cast<BillInfoPage *>(phoneTop()), page);

    server.onJson("DELETE", QStringLiteral("bill/info"), okData(nullptr));
    SCOPED_TRACE("second");
    tapBar(page, QStringLiteral("barDelete"));
    (void)question();
    answerQuestion(true);
    EXPECT_EVENTUALLY(deleted == 1);
    // The test never goes back by itself here; the page has to leave the stack on its own after
    // the delete.
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
}

// "打印" opens the print page over the bill, and back returns to it.
TEST_F(BillReceiptInfoTest, PrintOpensThePrintPage)
{
    BillInfoPage *page = openStored(1);
    ASSERT_NE(sub(page), nullptr);
    tapBar(page, QStringLiteral("barPrint"));
    EXPECT_EVENTUALLY(phoneTop() != page);
    // Compared by class name through the meta object, so the print page's header is not needed.
    EXPECT_STREQ(phoneTop()->metaObject()->className(), "PrintBillPage");
    EXPECT_TRUE(server.bodiesTo("POST", "bill/info").isEmpty()) << "printing saves nothing";
    EXPECT_EQ(page->bm().status, 1);
    PageRoutes::inst().back();
    // The same page object must return, with its bill as it was, not a newly opened one.
    EXPECT_EVENTUALLY(phoneTop() == page);
}

} // namespace
