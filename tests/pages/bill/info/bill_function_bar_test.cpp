/*
 * Exercises the row of action buttons on a goods bill and the sheet behind its first button, on a
 * whole bill page with a server object that answers from handlers. Bills come in two ways: openNew
 * builds a draft in memory with a given number of lines, and openSaved loads a stored one with a
 * chosen status and type. The helpers reach the bar through the page's current body, tap by object
 * name and wait for what follows. Actions are checked by the requests sent, the bill model, the
 * callbacks to the caller and what is visible afterwards. Firm settings and page routes are
 * shared, so loops that open a page per case leave it again before the next one.
 */
#include "bill_page_fixture.h"

#include "entity/bill/bill_import_entity.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bill_subject.h"
#include "model/bill/cart_goods.h"
#include "pages/bill/import_bill_page.h"
#include "pages/bill/info/bill_function_bar.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/bill_send_page.h"
#include "platform/wechat.h"
#include "print/print_label_page.h"
#include "widgets/button/ex_button.h"
#include "widgets/text/super_rich_text.h"

#include <QLayout>

namespace {

using Entry = BillFunctionBar::Entry;

// A WeChat that takes every card.
class TakingWeChat : public WeChat
{
public:
    QCoro::Task<bool> openCustomerServiceChat(QString, QString) override { co_return true; }
    // Keeps the card and returns an empty Result, which the page takes as success, so no failure
    // tip may follow.
    Result<void> shareMiniProgram(const WeChatMiniProgramCard &card) override
    {
        cards << card;
        return {};
    }
    Result<void> shareText(const WeChatTextShare &) override { return {}; }
    // Cards in the order they were handed over; the share test reads the bill id from the path of
    // the first.
    QList<WeChatMiniProgramCard> cards;
};

// Tests start with the rights to modify and delete and with a server that accepts saves,
// rollbacks, force-ends and deletions. A test about a refusal replaces the one answer it needs and
// leaves the others.
class BillFunctionBarTest : public BillPageFixture
{
protected:
    void SetUp() override
    {
        BillPageFixture::SetUp();
        // The second name in the list is the text of the placing button, here 审核.
        for (const qint64 type : {1, 5, 7})
            Firm::billConfigList.insert(type, billConfig(type, QStringLiteral("保存,审核,发货")));
        // The order type has 执行 as its third step, and its execute button shows that name.
        BillConfigData order = billConfig(6, QStringLiteral("保存,审核,执行"), QStringLiteral("订货"));
        order.typeName = QStringLiteral("销售订单");
        Firm::billConfigList.insert(6, order);
        FirmData &me = Firm::data;
        me.modifyBill = true;
        me.deleteBill = true;
        // The answer to a save. Its number XS-901 differs from that of the stored bill, so a test
        // can tell that the caller was given the server's data.
        server.onJson("POST", QStringLiteral("bill/info"),
                      okData(Json{{"id", 901}, {"code", "XS-901"}, {"type_id", 4}}));
        server.onJson("GET", QStringLiteral("bill/search_write_off"), okData(""));
        for (const char *path : {"bill/rollback", "bill/force_end", "bill/restore_end"})
            server.onJson("POST", QString::fromLatin1(path), okData(nullptr));
        server.onJson("DELETE", QStringLiteral("bill/info"), okData(nullptr));
    }

    void TearDown() override
    {
        // The override can point to an object on a test's stack. It is taken out here as well, for
        // a test that leaves early on a failed ASSERT.
        WeChat::setForTest(nullptr);
        BillPageFixture::TearDown();
    }

    // A new bill for customer 55 with `lines` lines of distinct goods.
    BillInfoPage *openNew(qint64 type, int lines, std::function<void(const EffectBillData &)> onSaved = {})
    {
        BillInfoPage::Args args;
        args.typeId = type;
        args.tpId = 55;
        args.onSaved = std::move(onSaved);
        BillInfoPage *page = open(std::move(args));
        if (!page)
            return nullptr;
        // Goods ids run 100, 101, 102 and so on, so the lines do not fall together and a count of
        // 10 really gives ten lines.
        for (int i = 0; i < lines; ++i)
            addLine(page->bm(), 100 + i, QStringLiteral("货品%1").arg(i), 1, 5);
        // The lines went straight into the model, so nothing on screen knows of them yet. Totals
        // are refreshed before the body is told, otherwise it would draw the old ones.
        page->bm().refreshTotal();
        page->bodyProvider().notifyListeners();
        return page;
    }

    // The stored sales bill 900 ("XS-0009", customer 55, cash lines), of the type and status given.
    BillInfoPage *openSaved(qint64 status, qint64 type = 4, BillInfoPage::Args args = {})
    {
        // The stored answer is read for each request and just its status and type are replaced, so
        // one file serves all the cases. Both values are captured by copy because the handler is
        // used after this function has returned.
        server.on("GET", "bill/info", [status, type](const StandinServer::Request &) {
            Json answer = readAnswer("sale_bill_info.json");
            answer["data"]["status"] = status;
            answer["data"]["type_id"] = type;
            return StandinServer::Reply::json(answer);
        });
        // Type and id are set last and win over what the caller put into args, which is meant to
        // bring the callbacks.
        args.typeId = type;
        args.billId = 900;
        return open(std::move(args));
    }

    // Null when the page's body is of another class; bar below passes that on as "no bar".
    static BillNormalInfo *sub(BillInfoPage *page) { return qobject_cast<BillNormalInfo *>(page->subPage()); }

    // Null both for another kind of body and for a body that has no bar at the moment. It is asked
    // afresh on each use, since the bar comes with the first line and goes after a save, and a
    // kept pointer could be stale.
    static BillFunctionBar *bar(BillInfoPage *page)
    {
        BillNormalInfo *info = sub(page);
        return info ? qobject_cast<BillFunctionBar *>(info->functionBar()) : nullptr;
    }

    // The names of the bar's buttons, left to right; empty without a bar.
    static QStringList barButtons(BillInfoPage *page)
    {
        QStringList out;
        BillFunctionBar *b = bar(page);
        if (!b)
            return out;
        for (int i = 0; i < b->layout()->count(); ++i)
            if (QWidget *w = b->layout()->itemAt(i)->widget())
                out << w->objectName();
        return out;
    }

    // Empty when the bar or the button is missing, so a comparison fails with a message instead of
    // a crash.
    static QString buttonText(BillInfoPage *page, const QString &name)
    {
        BillFunctionBar *b = bar(page);
        auto *button = b ? b->findChild<ExButton *>(name) : nullptr;
        return button ? button->text() : QString();
    }

    // The condition is evaluated again and again while waiting, so the bar is looked up anew each
    // time and a redraw in between does no harm.
    void tapBar(BillInfoPage *page, const QString &name)
    {
        QWidget *button = nullptr;
        EXPECT_EVENTUALLY(bar(page) && (button = bar(page)->findChild<QWidget *>(name)) && button->isVisible());
        tap(button);
    }

    // Opens the sheet with a tap on the bar's first button; the entries' titles as shown.
    QStringList openSheet(BillInfoPage *page)
    {
        tapBar(page, QStringLiteral("barMore"));
        QWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible(QStringLiteral("barSheet"))) != nullptr);
        QStringList titles;
        if (sheet)
            for (QLabel *title : sheet->findChildren<QLabel *>(QStringLiteral("barEntryTitle")))
                titles << title->text();
        return titles;
    }

    // Entries are visible only with the sheet open, so openSheet comes first. With the sheet
    // closed the wait runs out and the expectation fails.
    void tapEntry(const char *name)
    {
        QWidget *entry = nullptr;
        EXPECT_EVENTUALLY((entry = visible(QString::fromLatin1(name))) != nullptr);
        tap(entry);
    }

    // Turns the open bill into a stored, placed or shipped one in memory, without a request.
    static void setStatus(BillInfoPage *page, qint64 id, qint64 status)
    {
        {
            // The guard covers the two assignments and ends with the inner block, so the edit is
            // finished before the footer is told to read the bill again.
            const BillEdit edit(&page->bm());
            page->bm().id = id;
            page->bm().status = status;
        }
        page->footerProvider().refresh();
    }
};

// Which buttons and sheet entries the bar offers, by bill, type, print control and rights.
TEST_F(BillFunctionBarTest, ButtonsAndEntriesFollowTheBill)
{
    struct Case
    {
        // Used for the trace of a failure and also for the name of the kept picture.
        const char *name;
        qint64 type;
        qint64 id;
        qint64 status;
        // With 1 a draft loses its print button, while a placed bill keeps it; the cases hold one
        // of each.
        qint64 printControl;
        bool viewCost;
        QStringList buttons;
        // The expected sheet, in the order shown. The cost entry needs the right to see costs: the
        // shipped sale is run without that right and lacks it.
        QList<Entry> entries;
    };
    // A new and a saved sales draft have the same five buttons. What the id changes is the sheet,
    // which gains copy, convert and delete.
    const QStringList draftButtons{"barMore", "barPrint", "barDraft", "barPlace", "barShip"};
    // Read along the sales cases, status 1 trades the draft and placing buttons for the rollback,
    // and status 2 drops shipping too. Sharing appears and deletion disappears once the bill is
    // placed. An order has execute in the place of ship and adds the force-end entry.
    const QList<Case> cases{
        {"new sales draft", 4, 0, 0, 0, true, draftButtons, {Entry::PrintLabels, Entry::Cost}},
        {"new draft, print control",
         4,
         0,
         0,
         1,
         true,
         {"barMore", "barDraft", "barPlace", "barShip"},
         {Entry::PrintLabels, Entry::Cost}},
        {"saved draft",
         4,
         900,
         0,
         0,
         true,
         draftButtons,
         {Entry::Copy, Entry::Convert, Entry::Delete, Entry::PrintLabels, Entry::Cost}},
        {"placed sale, print control",
         4,
         900,
         1,
         1,
         true,
         {"barMore", "barRollback", "barPrint", "barShip"},
         {Entry::Share, Entry::Copy, Entry::Convert, Entry::PrintLabels, Entry::Cost}},
        {"shipped sale",
         4,
         900,
         2,
         0,
         false,
         {"barMore", "barRollback", "barPrint"},
         {Entry::Share, Entry::Copy, Entry::Convert, Entry::PrintLabels}},
        {"placed sales order",
         6,
         900,
         1,
         0,
         true,
         {"barMore", "barRollback", "barPrint", "barExecute"},
         {Entry::Share, Entry::ForceEnd, Entry::Copy, Entry::Convert, Entry::PrintLabels, Entry::Cost}},
        {"new purchase", 1, 0, 0, 0, true, {"barMore", "barPrint", "barDraft", "barPlace"}, {Entry::PrintLabels}},
        {"new transfer", 7, 0, 0, 0, true, {"barPrint", "barDraft", "barPlace"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are global, so each round sets them itself, before the page is built, and
        // does not depend on the case before it.
        Firm::config->printBillControl = c.printControl;
        Firm::data.viewCostPrice = c.viewCost;
        BillInfoPage *page = openNew(c.type, 2);
        ASSERT_NE(page, nullptr);
        // openNew always yields a draft with id 0. For the cases that stay that way this changes
        // no value and just refreshes the footer.
        setStatus(page, c.id, c.status);
        EXPECT_EVENTUALLY_EQ(barButtons(page), c.buttons);
        // The entries are worked out from the bill by a static function, so the rule can be
        // checked without opening the sheet. An empty list goes together with a missing barMore
        // button, as the new transfer shows.
        EXPECT_EQ(BillFunctionBar::sheetEntries(page->bm()), c.entries);
        if (c.type == 6)
            EXPECT_EQ(buttonText(page, QStringLiteral("barExecute")), QStringLiteral("执行"));
        if (c.status == 0)
            EXPECT_EQ(buttonText(page, QStringLiteral("barPlace")), QStringLiteral("审核"));
        // Pictures are kept for the placed cases. The name is made fit for a file: "placed sale,
        // print control" becomes placed_sale_print_control.
        if (c.id == 900 && c.status == 1)
            keepShot(QStringLiteral("bill_function_bar_") +
                     QString::fromLatin1(c.name).replace(QStringLiteral(", "), QStringLiteral("_")).replace(' ', '_'));
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// No bar for a new bill without lines, nor once the bill was saved.
TEST_F(BillFunctionBarTest, NoBarWithoutLinesOrAfterASave)
{
    BillInfoPage *page = openNew(4, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(bar(page), nullptr);
    addGoods(page, 100, QStringLiteral("螺丝"));
    // One line is enough for the bar to appear.
    EXPECT_EVENTUALLY(bar(page) != nullptr);
    keepShot(QStringLiteral("bill_function_bar_draft"));
    tapBar(page, QStringLiteral("barDraft"));
    EXPECT_EVENTUALLY(visible<BillOkButtonList>(QStringLiteral("billOkButtonList")) != nullptr);
    EXPECT_EQ(bar(page), nullptr);
}

// The draft and placing buttons send the bill with their status; a placed bill reloads the
// partner's balances; both tell the caller and show the after-save block.
TEST_F(BillFunctionBarTest, SavingSendsTheStatusOfTheButton)
{
    struct Case
    {
        const char *button;
        qint64 status;
        QString tips;
    };
    for (const Case &c :
         QList<Case>{{"barDraft", 0, QStringLiteral("保存成功!")}, {"barPlace", 1, QStringLiteral("审核成功!")}}) {
        SCOPED_TRACE(c.button);
        // Makes the count of exactly one body below belong to this round.
        server.clearRequests();
        ui->answerConfirm(true);
        // Being optional, it tells a callback that never came from one that brought default
        // values.
        std::optional<EffectBillData> saved;
        BillInfoPage *page = openNew(4, 2, [&saved](const EffectBillData &e) { saved = e; });
        ASSERT_NE(page, nullptr);
        // Opening a bill for a customer may already ask for the balances, so the count is taken
        // just before the tap and only the growth after it is judged.
        const int accountBefore = int(server.requestsTo(QStringLiteral("report/account/total")).size());
        tapBar(page, QString::fromLatin1(c.button));
        EXPECT_EVENTUALLY(saved.has_value());
        const QList<Json> bodies = server.bodiesTo("POST", "bill/info");
        ASSERT_EQ(bodies.size(), 1);
        EXPECT_EQ(bodies[0]["status"], c.status);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->code, QStringLiteral("XS-901"));
        EXPECT_EQ(saved->tips, c.tips);
        // Compares two booleans: for status 1 the count must have grown, and for status 0 it must
        // not have.
        EXPECT_EQ(int(server.requestsTo(QStringLiteral("report/account/total")).size()) > accountBefore, c.status == 1);
        EXPECT_EVENTUALLY(visible<BillOkButtonList>(QStringLiteral("billOkButtonList")) != nullptr);
        EXPECT_EQ(bar(page), nullptr);
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// A refused save leaves the bill and the bar as they were and tells nobody.
TEST_F(BillFunctionBarTest, RefusedSaveKeepsTheBill)
{
    // The refusal is part of the answer's body, as retCode -1; its msg is the text the toast has
    // to show.
    server.onJson("POST", QStringLiteral("bill/info"), Json{{"retCode", -1}, {"msg", "编号重复"}, {"data", nullptr}});
    bool told = false;
    BillInfoPage *page = openNew(4, 2, [&told](const EffectBillData &) { told = true; });
    ASSERT_NE(page, nullptr);
    tapBar(page, QStringLiteral("barDraft"));
    // Waiting for the toast as well as the request means that the refusal has been handled, not
    // just sent for.
    EXPECT_EVENTUALLY(server.bodiesTo("POST", "bill/info").size() == 1 &&
                      toastTexts().contains(QStringLiteral("编号重复")));
    // Gives a wrong callback one more chance to arrive before its absence is checked.
    QApplication::processEvents();
    EXPECT_FALSE(told);
    EXPECT_FALSE(page->bm().isSaved);
    EXPECT_EQ(page->bm().goodsList.size(), 2);
    EXPECT_NE(bar(page), nullptr);
    EXPECT_EQ(visible(QStringLiteral("billOkButtonList")), nullptr);
}

// Shipping a new sales bill of ten lines or more goes through the shipping view; with fewer it
// is sent with status 2 at once. The view's answer decides whether the caller is told.
TEST_F(BillFunctionBarTest, TenLinesShipThroughTheShippingView)
{
    struct Case
    {
        int lines;
        QVariant viewAnswer; // for the shipping view
        bool told;
    };
    // Nine lines are sent at once, ten open the view. The two rounds with ten differ only in the
    // view's answer: a value of 2 makes the bar tell the caller, an empty one, as from a plain way
    // back, does not.
    for (const Case &c : QList<Case>{{9, {}, true}, {10, QVariant(2), true}, {10, QVariant(), false}}) {
        SCOPED_TRACE(c.lines);
        server.clearRequests();
        ui->answerConfirm(true);
        bool told = false;
        BillInfoPage *page = openNew(4, c.lines, [&told](const EffectBillData &) { told = true; });
        ASSERT_NE(page, nullptr);
        tapBar(page, QStringLiteral("barShip"));
        // The branch uses the bar's own limit, so 9 takes the first arm and 10 the second.
        if (c.lines < BillFunctionBar::kSendViewLines) {
            EXPECT_EVENTUALLY(told);
            const QList<Json> bodies = server.bodiesTo("POST", "bill/info");
            ASSERT_EQ(bodies.size(), 1);
            EXPECT_EQ(bodies[0]["status"], 2);
            EXPECT_EQ(page->bm().effectBill.tips, QStringLiteral("发货成功!"));
        } else {
            BillSendPage *view = nullptr;
            EXPECT_EVENTUALLY((view = qobject_cast<BillSendPage *>(phoneTop())) != nullptr);
            // Opening the view must not have posted anything yet.
            EXPECT_TRUE(server.bodiesTo("POST", "bill/info").isEmpty());
            PageRoutes::inst().back(c.viewAnswer);
            EXPECT_EVENTUALLY(phoneTop() == page);
            // In the round with the empty answer told is false from the start, so pending events
            // run first to let a wrong callback show itself.
            QApplication::processEvents();
            EXPECT_EQ(told, c.told);
        }
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// "改为草稿" asks with the step name of the status, sends the rollback, tells the caller with the
// draft state and closes the page; declined, nothing is sent.
TEST_F(BillFunctionBarTest, RollbackAsksSendsAndCloses)
{
    std::optional<EffectBillData> saved;
    BillInfoPage::Args args;
    args.onSaved = [&saved](const EffectBillData &e) { saved = e; };
    BillInfoPage *page = openSaved(1, 4, std::move(args));
    ASSERT_NE(page, nullptr);
    tapBar(page, QStringLiteral("barRollback"));
    EXPECT_EQ(question(),
              QStringLiteral("此单据已审核, 改为草稿后\n此单改变的库存和往来账等将进行还原!\n确认进行处理吗？"));
    answerQuestion(false);
    QApplication::processEvents();
    EXPECT_TRUE(server.bodiesTo("POST", "bill/rollback").isEmpty());
    EXPECT_EQ(phoneTop(), page);

    tapBar(page, QStringLiteral("barRollback"));
    question();
    answerQuestion(true);
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    const QList<Json> bodies = server.bodiesTo("POST", "bill/rollback");
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0]["id"], 900);
    ASSERT_TRUE(saved);
    // Status 0 with the id still 900: it is the same stored bill turned back into a draft, unlike
    // a copy, which starts over with id 0.
    EXPECT_EQ(saved->status, 0);
    EXPECT_EQ(saved->id, std::optional<qint64>(900));
}

// A refused rollback leaves the placed bill open as it was.
TEST_F(BillFunctionBarTest, RefusedRollbackLeavesTheBill)
{
    server.onJson("POST", QStringLiteral("bill/rollback"), Json{{"retCode", -1}, {"msg", "已结算"}, {"data", nullptr}});
    bool told = false;
    BillInfoPage::Args args;
    args.onSaved = [&told](const EffectBillData &) { told = true; };
    BillInfoPage *page = openSaved(1, 4, std::move(args));
    ASSERT_NE(page, nullptr);
    tapBar(page, QStringLiteral("barRollback"));
    question();
    answerQuestion(true);
    // A refused rollback is reported as a tip, where a refused save uses a toast, so the test
    // waits on the list of tips.
    EXPECT_EVENTUALLY(ui->tips.size() == 1);
    EXPECT_TRUE(ui->tips.value(0).contains(QStringLiteral("已结算")));
    EXPECT_EQ(phoneTop(), page);
    EXPECT_EQ(page->bm().status, 1);
    EXPECT_FALSE(told);
}

// A saved draft's sheet offers copy, convert and delete, each with its explanation; the copy
// asks, keeps everything but id, status, number and summary, and toasts.
TEST_F(BillFunctionBarTest, CopyMakesANewDraftOfTheSameBill)
{
    BillInfoPage *page = openSaved(1);
    ASSERT_NE(page, nullptr);
    const QStringList titles = openSheet(page);
    // The bill is placed, so sharing is offered and deletion is not.
    EXPECT_EQ(titles, QStringList({"分享", "复制新单", "单据转换", "打印标签", "显示成本和利润"}));
    QWidget *sheet = visible(QStringLiteral("barSheet"));
    ASSERT_NE(sheet, nullptr);
    QStringList explanations;
    for (QLabel *l : sheet->findChildren<QLabel *>(QStringLiteral("barEntryExplanation")))
        explanations << l->text();
    // Explanations come in the order of the titles, so index 1 belongs to 复制新单.
    EXPECT_EQ(explanations.value(1), QStringLiteral("将单据货品明细进行复制，生成一张新草稿"));
    keepShot(QStringLiteral("bill_function_bar_sheet"));

    // A reference on purpose: copying changes the page's model in place, and the checks below read
    // the new state through it. The line count and the cash are taken as plain values now, to
    // compare with afterwards.
    const BM &bm = page->bm();
    const int lines = int(bm.goodsList.size());
    const double cash = bm.cash().sumMoney;
    // Declined, the sheet stays and the bill is as it was.
    tapEntry("barEntryCopy");
    EXPECT_EQ(question(), QStringLiteral("确认进行复制吗？"));
    answerQuestion(false);
    QApplication::processEvents();
    EXPECT_NE(visible(QStringLiteral("barSheet")), nullptr);
    EXPECT_EQ(bm.id, 900);

    tapEntry("barEntryCopy");
    question();
    answerQuestion(true);
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("已复制成功！")));
    EXPECT_EQ(bm.id, 0);
    EXPECT_EQ(bm.status, 0);
    EXPECT_TRUE(bm.code.isEmpty());
    EXPECT_TRUE(bm.summary.isEmpty());
    EXPECT_EQ(bm.typeId, 4);
    EXPECT_EQ(bm.goodsList.size(), lines);
    EXPECT_EQ(bm.customer.id, std::optional<qint64>(55));
    EXPECT_EQ(bm.cash().sumMoney, cash);
    EXPECT_EQ(bm.comment, QStringLiteral("备注"));
    // Bar and sheet follow the reset id and status without reopening the page: they are now those
    // of a new draft, with just labels and costs left in the sheet.
    EXPECT_EVENTUALLY_EQ(barButtons(page), QStringList({"barMore", "barPrint", "barDraft", "barPlace", "barShip"}));
    EXPECT_EQ(BillFunctionBar::sheetEntries(bm), QList<Entry>({Entry::PrintLabels, Entry::Cost}));
}

// Converting keeps or drops the partner and the money lines by the sides of the two types.
TEST_F(BillFunctionBarTest, ConvertKeepsOrDropsPartnerAndMoney)
{
    struct Case
    {
        qint64 target;
        bool keepsPartner;
        bool keepsMoney;
    };
    // Seen from the sales bill, target 1 drops customer 55 but keeps the money, target 5 keeps
    // both and target 7 drops both.
    for (const Case &c : QList<Case>{{1, false, true}, {5, true, true}, {7, false, false}}) {
        SCOPED_TRACE(c.target);
        BillInfoPage *page = openSaved(0);
        ASSERT_NE(page, nullptr);
        const BM &bm = page->bm();
        // With no money on the source, keeping and dropping would both end at 0 and the check
        // below would prove nothing.
        ASSERT_GT(bm.cash().sumMoney, 0);
        const double cash = bm.cash().sumMoney;
        openSheet(page);
        tapEntry("barEntryConvert");
        QWidget *target = nullptr;
        // The targets are named after their type id, so type 5 is the widget mergeTarget_5.
        EXPECT_EVENTUALLY((target = visible(QStringLiteral("mergeTarget_%1").arg(c.target))) != nullptr);
        if (c.target == 1)
            keepShot(QStringLiteral("bill_function_bar_convert"));
        tap(target);
        tap(visible(QStringLiteral("mergeConfirm")));
        EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("单据已经转换成功！")));
        EXPECT_EQ(bm.typeId, c.target);
        EXPECT_EQ(bm.id, 0);
        EXPECT_EQ(bm.status, 0);
        EXPECT_TRUE(bm.code.isEmpty());
        // A customer without an id counts as 0 and so as not kept; the comparison with 55 gives a
        // boolean that is set against the expected one.
        EXPECT_EQ(bm.customer.id.value_or(0) == 55, c.keepsPartner);
        EXPECT_EQ(bm.cash().sumMoney, c.keepsMoney ? cash : 0);
        // The three goods lines survive each of the conversions, whatever happens to partner and
        // money.
        EXPECT_EQ(bm.goodsList.size(), 3);
        // The success text is the same in each round. A toast left over from this one would
        // satisfy the next round's wait before anything was converted.
        ToastHost::dismissAll();
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// The delete asks with the type's name and the number; confirmed, it sends the deletion, tells
// the caller and closes the page; declined, nothing is sent.
TEST_F(BillFunctionBarTest, DeleteAsksSendsAndCloses)
{
    bool deleted = false;
    BillInfoPage::Args args;
    args.onDeleted = [&deleted] { deleted = true; };
    BillInfoPage *page = openSaved(0, 4, std::move(args));
    ASSERT_NE(page, nullptr);
    openSheet(page);
    tapEntry("barEntryDelete");
    EXPECT_EQ(question(), QStringLiteral("销售单：XS-0009\n警告！单据删除后将不可恢复\n确认删除吗？"));
    answerQuestion(false);
    QApplication::processEvents();
    EXPECT_TRUE(server.bodiesTo("DELETE", "bill/info").isEmpty());
    EXPECT_EQ(phoneTop(), page);
    // Declining a deletion leaves the sheet closed, unlike declining a copy, so it is opened again
    // for the second try.
    EXPECT_EQ(visible(QStringLiteral("barSheet")), nullptr);

    openSheet(page);
    tapEntry("barEntryDelete");
    question();
    answerQuestion(true);
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    EXPECT_TRUE(deleted);
    // The bill was loaded by a GET on the same path, so the list is not empty in itself and the
    // last request is the one that must be the deletion.
    const auto requests = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last().method, QStringLiteral("DELETE"));
}

// Force-completing a placed order, or undoing it on a completed one, asks first (with cancel as
// the default), sends the request and shows the after-save block with the result; the caller
// is not told.
TEST_F(BillFunctionBarTest, ForceEndAndItsUndoShowTheResultWithoutTellingTheCaller)
{
    struct Case
    {
        qint64 status;
        const char *entry;
        const char *path;
        QString question;
        QString tips;
    };
    const QList<Case> cases{
        {1, "barEntryForceEnd", "bill/force_end",
         QStringLiteral("强制完成将订单未执行数量视为放弃处理，订单将改为完成状态，确定继续吗？"),
         QStringLiteral("订单已强制完成")},
        {2, "barEntryRestoreEnd", "bill/restore_end", QStringLiteral("确定取消订单强制完成相关数据吗？"),
         QStringLiteral("订单已取消强制完成")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        bool told = false;
        BillInfoPage::Args args;
        args.onSaved = [&told](const EffectBillData &) { told = true; };
        BillInfoPage *page = openSaved(c.status, 6, std::move(args));
        ASSERT_NE(page, nullptr);
        // A completed order has force-ended quantities.
        page->bm().goodsList[0]->itemList[0]->endQty = 1;
        // The quantity was written straight into the model, so the footer is refreshed before the
        // sheet is opened on the new state.
        page->footerProvider().refresh();
        openSheet(page);
        tapEntry(c.entry);
        EXPECT_EQ(question(), c.question);
        answerQuestion(true);
        QLabel *tips = nullptr;
        EXPECT_EVENTUALLY((tips = visible<QLabel>(QStringLiteral("billOkTips"))) != nullptr);
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(tips->text(), c.tips);
        EXPECT_EQ(visible<QLabel>(QStringLiteral("billOkCode"))->text(), QStringLiteral("XS-0009"));
        const QList<Json> bodies = server.bodiesTo("POST", c.path);
        ASSERT_EQ(bodies.size(), 1);
        // The two requests name the bill differently: the force-end takes a list of ids, here
        // [900], and the undo takes a single id.
        if (c.status == 1)
            EXPECT_EQ(bodies[0]["bill_id_list"], Json::array({900}));
        else
            EXPECT_EQ(bodies[0]["bill_id"], 900);
        // Never saved in this page: nothing to view, nothing to share; the order is placed.
        EXPECT_EQ(visible(QStringLiteral("billOkView")), nullptr);
        EXPECT_NE(visible(QStringLiteral("billOkPrint")), nullptr);
        EXPECT_EQ(visible(QStringLiteral("billOkShare")), nullptr);
        EXPECT_EQ(bar(page), nullptr);
        EXPECT_FALSE(told);
        if (c.status == 1)
            keepShot(QStringLiteral("bill_function_bar_force_end"));
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// Executing a placed sales order needs its customer; with one it opens the import of the
// order's rows and, with rows chosen, a new sales bill in the order page's place, with the
// order's customer, address, warehouse, staff and shop and the rows in it.
TEST_F(BillFunctionBarTest, ExecutingASalesOrderOpensASalesBillWithTheRows)
{
    // Answers for whichever goods id is asked, with one unit, id 7, at rate 1 and price 10. The
    // imported row below uses the same unit, so it finds a match.
    server.on("GET", "bill/goods/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        return StandinServer::Reply::json(ok(Json::array(
            {Json{{"id", id},
                  {"name", "G" + std::to_string(id)},
                  {"default_spec_id", 7},
                  {"default_spec_name", "个"},
                  {"price", 10.0},
                  {"spec", Json::array({Json{{"id", 7}, {"name", "个"}, {"price", 10.0}, {"unit_rate", 1.0}}})}}})));
    });
    BillInfoPage *order = openSaved(1, 6);
    ASSERT_NE(order, nullptr);
    // Without a customer the order cannot be executed.
    {
        // The stored order has a customer, so it is taken off after loading. The guard ends with
        // the block, before the bar is tapped.
        const BillEdit edit(&order->bm());
        order->bm().customer = TpData{};
    }
    tapBar(order, QStringLiteral("barExecute"));
    QLabel *tips = nullptr;
    EXPECT_EVENTUALLY((tips = visible<QLabel>(QStringLiteral("tipsContent"))) != nullptr);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->text(), QStringLiteral("必须选择客户才能调入单据"));
    tap(visible(QStringLiteral("tipsButton")));
    // The dialog has to be gone before the next steps, as it lies over the page.
    EXPECT_EVENTUALLY(visible(QStringLiteral("tipsDialog")) == nullptr);
    EXPECT_EQ(phoneTop(), order);
    PageRoutes::inst().back();

    // Loaded anew, because the first page has lost its customer; the variable now stands for the
    // second page.
    order = openSaved(1, 6);
    ASSERT_NE(order, nullptr);
    const BM &bm = order->bm();
    // Both ids are copied out now. The order's page gives way to the sales bill further down, and
    // bm, a reference into that page, must not be read after that.
    const qint64 whseId = bm.warehouse().id.value_or(0);
    const qint64 ownerId = bm.owner.id.value_or(0);
    // A new bill without a warehouse would give 0 too, so with 0 here the later comparison could
    // pass without anything having been taken over.
    ASSERT_NE(whseId, 0);
    tapBar(order, QStringLiteral("barExecute"));
    ImportBillPage *import = nullptr;
    EXPECT_EVENTUALLY((import = qobject_cast<ImportBillPage *>(phoneTop())) != nullptr);
    ASSERT_NE(import, nullptr);

    // The chosen row is 4 of goods 300 in unit 7. The 4 has to come back as sumQty of the new
    // bill, and 300 as the id of its only line.
    BillImportDataRowDetail detail;
    detail.specId = 7;
    detail.specName = QStringLiteral("个");
    detail.orderQty = 4;
    detail.price = 10;
    detail.cartState = 0;
    BillImportDataRow row;
    row.id = 31;
    row.goodsId = 300;
    row.goodsName = QStringLiteral("G300");
    row.defaultSpecId = 7;
    row.defaultSpecName = QStringLiteral("个");
    row.orderQty = 4;
    row.detail = {detail};
    BillImportData chosen;
    chosen.id = 900;
    chosen.typeId = 6;
    chosen.row = {row};
    // Closes the import page with the chosen rows as its result, as if the user had confirmed
    // them. They travel as a QList inside a QVariant.
    PageRoutes::inst().back(QVariant::fromValue(QList<BillImportData>{chosen}));

    BillInfoPage *sale = nullptr;
    // The order is a BillInfoPage too, so the type 4 is what tells the new page from it. The line
    // is awaited as well, since the rows may be added after the page has loaded.
    EXPECT_EVENTUALLY((sale = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr && sale->args().typeId == 4 &&
                      sale->loaded() && sale->bm().goodsList.size() == 1);
    ASSERT_NE(sale, nullptr);
    const BM &bill = sale->bm();
    EXPECT_EQ(bill.customer.id, std::optional<qint64>(55));
    EXPECT_EQ(bill.selectAddr.id, std::optional<qint64>(71));
    EXPECT_EQ(bill.warehouse().id.value_or(0), whseId);
    EXPECT_EQ(bill.owner.id.value_or(0), ownerId);
    EXPECT_EQ(bill.shopId, 3);
    EXPECT_EQ(bill.shopName, QStringLiteral("分店"));
    // The status is not taken over: the order had 1, and the new bill starts as a draft.
    EXPECT_EQ(bill.status, 0);
    EXPECT_EQ(bill.goodsList[0]->id, 300);
    EXPECT_EQ(bill.sumQty, 4);
    // The order's page is gone: the sales bill lies right over the home page.
    EXPECT_EQ(PageRoutes::inst().routeNames().size(), 2) << PageRoutes::inst().routeNames().join('|').toStdString();
}

// Sharing a placed sales bill hands it to WeChat; where WeChat is missing the failure is shown,
// never a success. Types without a card say so. The sheet stays open.
TEST_F(BillFunctionBarTest, ShareShowsTheFailureWhereWeChatIsMissing)
{
    BillInfoPage *page = openSaved(1);
    ASSERT_NE(page, nullptr);
    openSheet(page);
    // TakingWeChat is not set yet, so this tap takes the failing way.
    tapEntry("barEntryShare");
    QLabel *tips = nullptr;
    EXPECT_EVENTUALLY((tips = visible<QLabel>(QStringLiteral("tipsContent"))) != nullptr);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->text(), QStringLiteral("分享微信失败，请确认微信已安装或已打开"));
    tap(visible(QStringLiteral("tipsButton")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("tipsDialog")) == nullptr);
    EXPECT_NE(visible(QStringLiteral("barSheet")), nullptr);

    TakingWeChat wechat;
    // The address of a local object is stored, so it is taken out again below, before the object
    // goes out of scope.
    WeChat::setForTest(&wechat);
    // The sheet stayed open after the failure, so the entry can be tapped again without openSheet.
    tapEntry("barEntryShare");
    EXPECT_EVENTUALLY(wechat.cards.size() == 1);
    EXPECT_TRUE(wechat.cards[0].path.endsWith(QStringLiteral("billId=900")));
    QApplication::processEvents();
    EXPECT_EQ(visible(QStringLiteral("tipsDialog")), nullptr);
    WeChat::setForTest(nullptr);
    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);

    // A placed stock transfer has no card.
    page = openSaved(1, 7);
    ASSERT_NE(page, nullptr);
    openSheet(page);
    tapEntry("barEntryShare");
    // Only the beginning of the text is compared, as it goes on after this sentence.
    EXPECT_EVENTUALLY((tips = visible<QLabel>(QStringLiteral("tipsContent"))) != nullptr &&
                      tips->text().startsWith(QStringLiteral("此单据类型不支持微信小程序分享。")));
}

// The cost entry turns the stored choice over and names what it will do next.
TEST_F(BillFunctionBarTest, CostEntryTurnsTheChoiceOver)
{
    Prefs::getInstance().putBool(QStringLiteral("showBillGoodsCost"), false);
    BillInfoPage *page = openNew(4, 2);
    ASSERT_NE(page, nullptr);
    // The open page has a flag of its own besides the preference. It is set and the footer
    // refreshed, so the first round surely starts with the costs hidden.
    page->bm().costVisible = false;
    page->footerProvider().refresh();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        const QStringList titles = openSheet(page);
        // The sheet of a new draft holds labels and then costs, so the cost entry is at index 1.
        // With costs hidden its title offers to show them, and in the second round to hide them.
        EXPECT_EQ(titles.value(1), on ? QStringLiteral("显示成本和利润") : QStringLiteral("隐藏成本和利润"));
        tapEntry("barEntryCost");
        EXPECT_EVENTUALLY(page->bm().showCost() == on);
        // The default is the opposite of the expected value, so a preference that was never
        // written fails the check instead of passing by luck.
        EXPECT_EQ(Prefs::getInstance().getBool(QStringLiteral("showBillGoodsCost"), !on), on);
        EXPECT_EVENTUALLY(visible(QStringLiteral("barSheet")) == nullptr);
    }
}

// "打印" opens the bill's print page with the bill; the label entry asks the goods' prices and
// opens the label print page with one label per line.
TEST_F(BillFunctionBarTest, PrintAndLabelsOpenTheirPages)
{
    BillInfoPage *page = openSaved(1);
    ASSERT_NE(page, nullptr);
    tapBar(page, QStringLiteral("barPrint"));
    EXPECT_EVENTUALLY(phoneTop() != page);
    EXPECT_STREQ(phoneTop()->metaObject()->className(), "PrintBillPage");
    PageRoutes::inst().back();
    EXPECT_EVENTUALLY(phoneTop() == page);

    server.clearRequests();
    // The label page asks for its templates when it opens. The single one here has id 1, which the
    // wait below looks for.
    server.onJson(
        "GET", "other/template/label/list",
        ok(Json::array({Json{
            {"id", 1}, {"name", "标准"}, {"width", 40}, {"height", 30}, {"gap", 2}, {"fields", Json::array()}}})));
    openSheet(page);
    tapEntry("barEntryPrintLabels");
    EXPECT_EVENTUALLY(phoneTop() != page);
    EXPECT_STREQ(phoneTop()->metaObject()->className(), "PrintLabelPage");
    // The page's template load is let finish before the test ends.
    if (auto *labels = qobject_cast<PrintLabelPage *>(phoneTop()))
        EXPECT_EVENTUALLY(labels->labelTemplate().id == 1);
    // The bill has three goods lines, yet there is one request: the prices are asked for all of
    // them together.
    EXPECT_EQ(startedTo(QStringLiteral("bill/goods/price")), 1) << started.join(u'|').toStdString();
    // The waiting box went with the labels built.
    EXPECT_EQ(visible(QStringLiteral("loadingDialog")), nullptr);
}

} // namespace
