#include "bill_fixture.h"

#include "entity/bill/exec_bill_entity.h"
#include "model/sent_request.h"

#include <QTest>

#include <functional>

namespace {

class BmActionsTest : public BillFixture
{
protected:
    // The right is switched on after the base set-up and before each test, because Firm::data is
    // shared by the whole process and one test below turns it off.
    void SetUp() override
    {
        BillFixture::SetUp();
        Firm::data.modifyBill = true;
    }

    // waitFor spins a nested event loop until the task ends, so network replies and timers are
    // handled meanwhile and a test can treat the operation as a plain call. It hands back the
    // value the task returned.
    template <class T> static T run(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }

    // A body with a negative retCode counts as refused; accepted ones carry 0. The msg is the text
    // the user should see.
    static Json refused(const char *msg) { return Json{{"retCode", -1}, {"msg", msg}}; }

    // A placed purchase bill read from the server, with one line.
    static void makePlaced(BM &bm, qint64 type = 1)
    {
        bm.id = 301;
        bm.typeId = type;
        bm.code = QStringLiteral("CG-301");
        bm.status = 2;
        bm.settle = 2;
        bm.otherWriteMoney = 12.5;
        bm.summary = QStringLiteral("现金 25");
        bm.comment = QStringLiteral("加急");
        bm.makerName = QStringLiteral("李四");
        addLine(bm, 100, QStringLiteral("螺丝"), 5, 5);
        // Comes after the line and the written-off amount are set, so that the totals start from 5
        // x 5 = 25 goods and 12.5 written off.
        bm.refreshTotal();
        // Status and settle are held twice, in the fields and in this JSON, so the rollback tests
        // can check that both copies change or stay together.
        bm.headJson = Json{{"status", 2}, {"settle", 2}, {"code", "CG-301"}};
    }

    // Gives the requests for one path as text. Comparing the whole list, not one entry, also
    // catches a request sent twice.
    QStringList sentTo(const QString &path) const
    {
        QStringList lines;
        for (const auto &r : server.requestsTo(path))
            lines << sentLine(r);
        return lines;
    }
};

// Every request operation: what reaches the server, and the result of an accepted and of a
// refused answer.
TEST_F(BmActionsTest, EachNotifyingRequestSendsItsValuesAndReportsTheAnswer)
{
    struct Case
    {
        const char *path;
        // A function and not a ready task: a QCoro task starts running as soon as it is created,
        // which would be before the server has its answer.
        std::function<QCoro::Task<bool>()> op;
        QString sent;
    };
    const Case cases[] = {
        {"bill/update_code", [] { return BM::updateBillCode(5, QStringLiteral("XS-9")); },
         R"(POST bill/update_code {"bill_id":5,"code":"XS-9"})"},
        {"bill/modify_address", [] { return BM::modifyTpAddress(5, 12); },
         R"(POST bill/modify_address {"bill_id":5,"tp_addr_id":12})"},
        {"bill/update_invoice", [] { return BM::updateInvoice(5, 2); },
         R"(POST bill/update_invoice {"bill_id":5,"invoice":2})"},
        {"bill/force_end",
         [] {
             return BM::forceEnd({5, 6});
         },
         R"(POST bill/force_end {"bill_id_list":[5,6]})"},
        {"bill/restore_end", [] { return BM::restoreEnd(5); }, R"(POST bill/restore_end {"bill_id":5})"},
        {"bill/action/log", [] { return BM::postBillActionLog(QStringLiteral("电脑端单据打印"), 5); },
         R"(POST bill/action/log {"bill_id":5,"action_type":"print","action_name":"电脑端单据打印"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts from empty records, otherwise the single toast expected below would
        // include those of earlier cases.
        server.clearRequests();
        ui->toasts.clear();
        server.onJson("POST", c.path, ok());
        EXPECT_TRUE(run(c.op()));
        // Checked before the second run, which would add another line for the same path.
        EXPECT_EQ(sentTo(c.path), QStringList{c.sent});

        server.onJson("POST", c.path, refused("单据已删除"));
        EXPECT_FALSE(run(c.op()));
        // One toast after two runs means that the accepted answer was silent and only the refusal
        // was reported.
        ASSERT_EQ(ui->toasts.size(), 1);
        EXPECT_EQ(ui->toasts[0].message, QStringLiteral("单据已删除"));
        EXPECT_EQ(ui->toasts[0].durationMs, 8000);
    }
}

TEST_F(BmActionsTest, LookUpsSendTheirQueryAndReadTheAnswer)
{
    server.onJson("GET", "bill/order_bill", ok(Json{{"id", 77}}));
    EXPECT_EQ(run(BM::getBillOrder(5, 100)), std::optional<qint64>(77));
    EXPECT_EQ(sentTo("bill/order_bill"), QStringList{"GET bill/order_bill?bill_id=5&goods_id=100"});
    // An accepted answer without data gives the same empty result as a refusal, so a caller can't
    // tell the two apart.
    server.onJson("GET", "bill/order_bill", Json{{"retCode", 0}, {"msg", "ok"}});
    EXPECT_EQ(run(BM::getBillOrder(5, 100)), std::nullopt);
    server.onJson("GET", "bill/order_bill", refused("无订单"));
    EXPECT_EQ(run(BM::getBillOrder(5, 100)), std::nullopt);

    server.onJson("GET", "bill/exec_bill",
                  ok(Json::array({Json{{"bill_id", 9}, {"code", "CG-9"}, {"qty", 2.5}, {"type_id", 1}}})));
    const QList<ExecBillData> bills = run(BM::getOrderExecBill(40, 100));
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills[0].billId.optional(), 9);
    EXPECT_EQ(bills[0].code, QStringLiteral("CG-9"));
    EXPECT_EQ(sentTo("bill/exec_bill"), QStringList{"GET bill/exec_bill?order_id=40&goods_id=100"});

    // The answer may be text, a number, null or absent. Text is taken as it is and 120 becomes
    // "120"; the other cases, a refusal included, give an empty string.
    struct WriteOff
    {
        Json answer;
        QString code;
    };
    const WriteOff writeOffs[] = {
        {ok("SK-0012"), QStringLiteral("SK-0012")},
        {ok(120), QStringLiteral("120")},
        {Json{{"retCode", 0}, {"msg", "ok"}}, QString()},
        {ok(nullptr), QString()},
        {refused("查询失败"), QString()},
    };
    for (const WriteOff &w : writeOffs) {
        SCOPED_TRACE(w.answer.dump());
        server.clearRequests();
        server.onJson("GET", "bill/search_write_off", w.answer);
        EXPECT_EQ(run(BM::getWriteOffBillCode(301)), w.code);
        EXPECT_EQ(sentTo("bill/search_write_off"), QStringList{"GET bill/search_write_off?bill_id=301"});
    }
}

TEST_F(BmActionsTest, PrintLogWithoutABillIdSendsNothing)
{
    // The server would accept the log, so a false result can only come from the missing id. An id
    // of 0 is treated like no id.
    server.onJson("POST", "bill/action/log", ok());
    EXPECT_FALSE(run(BM::postBillActionLog(QStringLiteral("手机端单据打印"), std::nullopt)));
    EXPECT_FALSE(run(BM::postBillActionLog(QStringLiteral("手机端单据打印"), 0)));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(BmActionsTest, InvoiceStateIsSentOnlyForAPlacedSavedBillWhoseStateChanges)
{
    // A request needs a status above draft, a saved id and a new value, all three. An unset stored
    // state differs from 0, so the second case sends 0.
    struct Case
    {
        const char *name;
        qint64 status;
        qint64 id;
        std::optional<qint64> stored;
        qint64 value;
        bool sent;
    };
    const Case cases[] = {
        {"placed, changed", 1, 301, 0, 1, true}, {"shipped, first state", 2, 301, std::nullopt, 0, true},
        {"draft", 0, 301, 0, 1, false},          {"never saved", 1, 0, 0, 1, false},
        {"same state", 2, 301, 2, 2, false},
    };
    server.onJson("POST", "bill/update_invoice", ok());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        QStringList started;
        // The observer sees a request when it starts, before the server gets it. An empty list
        // right after setInvoice thus proves that nothing was sent, with no need to wait.
        http().setRequestObserver([&started](Method, const QString &path) { started << path; });
        BM bm;
        bm.status = c.status;
        bm.id = c.id;
        bm.invoice = c.stored;
        bm.setInvoice(c.value);
        // Removed within the same pass because the lambda refers to the local list, which is gone
        // when the pass ends.
        http().setRequestObserver({});
        // The new value is kept in the bill in every case, whether or not it is sent.
        EXPECT_EQ(bm.invoice, c.value);
        if (c.sent) {
            EXPECT_EQ(started, QStringList{"bill/update_invoice"});
            // setInvoice returns without waiting for the network, so the test runs the event loop
            // until the request arrives, for 3 seconds at most.
            ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requests().isEmpty(); }, 3000));
            EXPECT_EQ(
                sentTo("bill/update_invoice"),
                QStringList{QStringLiteral(R"(POST bill/update_invoice {"bill_id":301,"invoice":%1})").arg(c.value)});
        } else {
            EXPECT_TRUE(started.isEmpty());
        }
    }
    // Let the last answer arrive before the fixture goes.
    QTest::qWait(50);
}

TEST_F(BmActionsTest, ExecutedBillIsTakenAtOnceWhenOnlyOneAndChosenWhenSeveral)
{
    BM bm;
    makePlaced(bm, 3);
    // Without a goods id there is nothing to look up, and no request may go out.
    EXPECT_EQ(run(bm.selectOrderExecBill(std::nullopt)), std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());

    server.onJson("GET", "bill/exec_bill", ok(Json::array()));
    EXPECT_EQ(run(bm.selectOrderExecBill(100)), std::nullopt);
    // The bill's own id, 301, goes out as order_id.
    EXPECT_EQ(sentTo("bill/exec_bill"), QStringList{"GET bill/exec_bill?order_id=301&goods_id=100"});

    const Json first{{"bill_id", 9}, {"code", "CG-9"}, {"qty", 2.456}, {"summary", "现金 10"}, {"type_id", 1}};
    const Json second{{"bill_id", 11}, {"code", "CG-11"}, {"qty", 3}, {"summary", ""}, {"type_id", 2}};
    server.onJson("GET", "bill/exec_bill", ok(Json::array({first})));
    EXPECT_EQ(run(bm.selectOrderExecBill(100)), std::optional<qint64>(9));
    // With a single executed bill its id is returned directly and the user isn't asked.
    EXPECT_TRUE(ui->chooses.isEmpty());

    server.onJson("GET", "bill/exec_bill", ok(Json::array({first, second})));
    // The scripted answer is an index from 0, so 1 picks the second bill, whose id is 11.
    ui->answerChoose(1);
    EXPECT_EQ(run(bm.selectOrderExecBill(100)), std::optional<qint64>(11));
    ASSERT_EQ(ui->chooses.size(), 1);
    EXPECT_EQ(ui->chooses[0].title, QStringLiteral("选择打开执行生成的单据"));
    ASSERT_EQ(ui->chooses[0].choices.size(), 2);
    const UiChoice &shown = ui->chooses[0].choices[0];
    EXPECT_EQ(shown.iconType, 1);
    EXPECT_EQ(shown.caption, QStringLiteral("CG-9"));
    // Quantities are rounded to two decimals, 2.456 to 2.46, and a whole number such as 3 is shown
    // without decimals.
    EXPECT_EQ(shown.text, QStringLiteral("x 2.46"));
    EXPECT_EQ(shown.trailing, QStringLiteral("现金 10"));
    EXPECT_EQ(ui->chooses[0].choices[1].text, QStringLiteral("x 3"));

    // Dismissed.
    EXPECT_EQ(run(bm.selectOrderExecBill(100)), std::nullopt);
    // The count of 2 shows that the dialog did open again; with no scripted answer left, the
    // choice came back empty.
    EXPECT_EQ(ui->chooses.size(), 2);
}

TEST_F(BmActionsTest, RollbackWithoutTheRightIsRefusedBeforeAnyRequest)
{
    Firm::data.modifyBill = false;
    BM bm;
    makePlaced(bm, 4);
    EXPECT_FALSE(run(bm.rollbackBill(301)));
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, QStringLiteral("你没有权限回溯单据"));
    // A bill of type 4 would first look up its write-off, so an empty list shows that the right is
    // checked before that as well.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(ui->progress.isEmpty());
    EXPECT_EQ(bm.status, 2);
}

TEST_F(BmActionsTest, RollbackOfAWrittenOffSaleAsksWithTheReceiptNumber)
{
    server.onJson("GET", "bill/search_write_off", ok("SK-0012"));
    server.onJson("POST", "bill/rollback", ok());
    BM bm;
    makePlaced(bm, 4);
    ui->answerConfirm(false);
    EXPECT_FALSE(run(bm.rollbackBill(301)));
    ASSERT_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(
        ui->confirms[0],
        QStringLiteral("单据已被收款单【SK-0012】核销处理，回溯后，需要用收款单重新核销其结算状态，确认继续吗？"));
    // Declining stops after the look-up: the rollback request isn't sent and the status stays 2.
    EXPECT_TRUE(server.requestsTo("bill/rollback").isEmpty());
    EXPECT_EQ(bm.status, 2);

    ui->answerConfirm(true);
    EXPECT_TRUE(run(bm.rollbackBill(301)));
    // One line after two attempts: it belongs to the confirmed one.
    EXPECT_EQ(sentTo("bill/rollback"), QStringList{R"(POST bill/rollback {"id":301})"});

    // A purchase is never written off by a receipt: nothing is asked.
    BM purchase;
    makePlaced(purchase, 1);
    server.clearRequests();
    EXPECT_TRUE(run(purchase.rollbackBill(301)));
    EXPECT_TRUE(server.requestsTo("bill/search_write_off").isEmpty());
    // Still the two questions asked for the sale, so the purchase added none.
    EXPECT_EQ(ui->confirms.size(), 2);
}

TEST_F(BmActionsTest, SuccessfulRollbackMakesTheBillADraftInModelResultAndSnapshot)
{
    // The server may take longer than the client's usual limit.
    http().setStandardTimeoutMs(100);
    server.on("POST", "bill/rollback", [](const StandinServer::Request &) {
        auto reply = StandinServer::Reply::json(Json{{"retCode", 0}, {"msg", "ok"}});
        reply.delayMs = 400;
        return reply;
    });
    BM bm;
    makePlaced(bm);
    ASSERT_TRUE(run(bm.rollbackBill(301)));

    EXPECT_EQ(sentTo("bill/rollback"), QStringList{R"(POST bill/rollback {"id":301})"});
    EXPECT_EQ(bm.status, 0);
    EXPECT_EQ(bm.settle, 0);
    EXPECT_EQ(bm.otherWriteMoney, 0);
    // The JSON copy follows the fields for status and settle, while other keys such as the code
    // keep their values.
    EXPECT_EQ(bm.headJson["status"], 0);
    EXPECT_EQ(bm.headJson["settle"], 0);
    EXPECT_EQ(bm.headJson["code"], "CG-301");
    // The totals were recomputed without the written-off amount.
    EXPECT_DOUBLE_EQ(bm.billDebt(), 25);

    // Describes the bill as it was rolled back: quantity 5 and total 25 from its one line, with
    // the texts set by makePlaced.
    EffectBillData expected;
    expected.id = 301;
    expected.code = QStringLiteral("CG-301");
    expected.typeId = 1;
    expected.summary = QStringLiteral("现金 25");
    expected.comment = QStringLiteral("加急");
    expected.makerName = QStringLiteral("李四");
    expected.qty = 5;
    expected.finalTotal = 25;
    EXPECT_EQ(bm.effectBill, expected);

    // Exactly one open and one close, so the progress display isn't left on the screen.
    ASSERT_EQ(ui->progress.size(), 2);
    EXPECT_EQ(ui->progress[0].kind, QStringLiteral("open"));
    EXPECT_EQ(ui->progress[0].message, QStringLiteral("正在回溯单据数据，请稍后..."));
    EXPECT_EQ(ui->progress[1].kind, QStringLiteral("close"));
    EXPECT_EQ(ui->progressOptions[0].background, 0xFFFDEBBBu);
    EXPECT_EQ(ui->progressOptions[0].radius, 10);
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, QStringLiteral("单据改为草稿成功"));
    EXPECT_TRUE(ui->tips.isEmpty());
}

TEST_F(BmActionsTest, FailedRollbackShowsTipsAndKeepsTheBill)
{
    struct Case
    {
        const char *name;
        StandinServer::Reply reply;
        // Left empty where the detail after the fixed first line isn't predictable; then only that
        // first line is compared.
        QString tips;
    };
    const Case cases[] = {
        {"refused", StandinServer::Reply::json(refused("本期已结账")), QStringLiteral("单据回溯失败！\n本期已结账")},
        {"refused without message", StandinServer::Reply::json(Json{{"retCode", -1}}),
         QStringLiteral("单据回溯失败！\n")},
        {"not JSON", StandinServer::Reply::raw("<html>", 200), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old script restores the seam it found before the new one is installed.
        ui.reset();
        ui = std::make_unique<ScriptedUiSeam>();
        // The handler holds its own copy of the reply, so it doesn't depend on the table, which
        // ends before the server does.
        server.on("POST", "bill/rollback", [reply = c.reply](const StandinServer::Request &) { return reply; });
        BM bm;
        makePlaced(bm);
        EXPECT_FALSE(run(bm.rollbackBill(301)));
        ASSERT_EQ(ui->tips.size(), 1);
        if (!c.tips.isEmpty())
            EXPECT_EQ(ui->tips[0], c.tips);
        else
            EXPECT_TRUE(ui->tips[0].startsWith(QStringLiteral("单据回溯失败！\n")));
        EXPECT_TRUE(ui->toasts.isEmpty());
        EXPECT_GE(ui->toastsDismissed, 1);
        EXPECT_FALSE(ui->progressOpen);
        ASSERT_EQ(ui->progress.size(), 2);
        EXPECT_EQ(ui->progress[1].kind, QStringLiteral("close"));
        // A failure may not touch the bill: fields and JSON keep status 2, and the snapshot has no
        // id.
        EXPECT_EQ(bm.status, 2);
        EXPECT_EQ(bm.settle, 2);
        EXPECT_EQ(bm.headJson["status"], 2);
        EXPECT_FALSE(bm.effectBill.id.has_value());
    }
}

TEST_F(BmActionsTest, RollbackWithoutAScreenSendsNothing)
{
    server.onJson("POST", "bill/rollback", ok());
    // The progress display can't open, and the rollback must stop there even though the server
    // would accept it.
    ui->refuseProgress();
    BM bm;
    makePlaced(bm);
    EXPECT_FALSE(run(bm.rollbackBill(301)));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(bm.status, 2);
}

TEST_F(BmActionsTest, ForceEndedLinesAndEditableHead)
{
    // Without lines, types 1 and 6 count as force-ended. With lines, types 3 and 6 do so once a
    // line has an end quantity other than 0, negative included, while type 1 with 3 does not.
    struct Case
    {
        qint64 type;
        bool lines;
        double endQty;
        bool forceEnded;
    };
    const Case cases[] = {
        {1, false, 0, true}, {6, false, 0, true}, {1, true, 3, false},
        {3, true, 0, false}, {3, true, 2, true},  {6, true, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " lines " << c.lines << " end " << c.endQty);
        BM bm;
        bm.typeId = c.type;
        if (c.lines) {
            addLine(bm, 100, QStringLiteral("螺丝"), 5, 5);
            CartGoods &second = addLine(bm, 101, QStringLiteral("螺母"), 5, 5);
            // Set on the second line, so that looking at the first line alone would fail the test.
            second.itemList[0]->endQty = c.endQty;
        }
        EXPECT_EQ(bm.hasForceEnd(), c.forceEnded);
    }

    struct Head
    {
        qint64 type;
        qint64 status;
        bool editable;
    };
    // Type 4 stays editable one status longer than type 1: at status 1 it can still be changed, at
    // 2 it can't.
    const Head heads[] = {{1, 0, true}, {1, 1, false}, {4, 1, true}, {4, 2, false}, {6, 1, false}};
    for (const Head &h : heads) {
        SCOPED_TRACE(testing::Message() << "type " << h.type << " status " << h.status);
        BM bm;
        bm.typeId = h.type;
        bm.status = h.status;
        EXPECT_EQ(bm.editBeforeSend(), h.editable);
    }
}

} // namespace
