/*
 * Checks the cash block of a bill: which rows it shows, how money received is spread over open
 * bills, and how amounts typed or tapped by the user flow back into the bill. Each test fills a
 * bill, places a block on it, acts on named widgets and then compares the bill's data with what
 * the block draws. The cash lines, the write-off amounts and the debt are kept in the bill, and
 * the block reads and changes them there. A bill must therefore outlive its block, which is why
 * blocks on loop-local bills are deleted at the end of each round. Widgets are looked up again
 * after an action, because the block may have redrawn.
 */
#include "bill_head_rows_fixture.h"

#include "model/bill/bill_subject.h"
#include "pages/bill/info/bill_cash_list.h"
#include "pages/bill/info/bill_info_page.h"
#include "support/shown_toasts.h"
#include "sys_routes.h"
#include "util/pub_function.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

namespace {

// What is still open on such a bill is the final total less the cash money: 500 with 100 paid
// leaves 400. A negative total stands for a bill that gives money back to the allocation.
Json openBill(qint64 id, double finalTotal, double cashMoney, const char *date = "2026-02-10 10:00:00")
{
    return Json{{"id", id},
                {"type_id", 4},
                {"code", "XS" + std::to_string(id)},
                {"shop_name", "总店"},
                {"date", date},
                {"final_total", finalTotal},
                {"cash_money", cashMoney}};
}

class BillCashListTest : public BillHeadRowsFixture
{
protected:
    // A receipt draft of partner 8 with cash and bank lines.
    static void receipt(BM &bill, double cash = 0, double bank = 0)
    {
        bill.typeId = 14;
        bill.customer.id = 8;
        bill.cash().findAddItem(QStringLiteral("1001"), 0, std::nullopt, std::nullopt, cash, QStringLiteral("现金"));
        bill.cash().findAddItem(QStringLiteral("1002"), 0, std::nullopt, std::nullopt, bank, QStringLiteral("银行"));
        bill.cash().refreshMoney();
    }

    // Sets the answer for every later load until it is replaced, so it has to be called before
    // pick().
    void answerOpenBills(Json bills) { server.onJson("GET", "report/account/bill", ok(std::move(bills))); }

    // Picks a range on the block and waits until the loaded bills were spread.
    void pick(BillCashList *block, qsizetype expected)
    {
        const qsizetype before = server.requestsTo(QStringLiteral("report/account/bill")).size();
        // Emptied first, so that the bills being there again tells the load has ended.
        bm->writeOffBills.clear();
        block->pickRange(QDateTime(QDate(2026, 1, 5), QTime(14, 20)), QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
        EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/account/bill")).size() > before &&
                          bm->writeOffBills.size() == expected);
        QApplication::processEvents();
    }

    // Types into the input dialog, confirms with Return and hands back the dialog's title, so that
    // a test can check which prompt came up. It returns an empty string when no field appeared.
    QString answerInput(const QString &text)
    {
        TextEditor *field = nullptr;
        // Focus is awaited along with visibility, so that typing starts only once the dialog has
        // settled.
        EXPECT_EVENTUALLY((field = shownField()) != nullptr && field->field()->hasFocus());
        if (!field)
            return {};
        auto *title = window->findChild<QLabel *>(QStringLiteral("inputTitle"));
        // Read before Return is pressed, because the dialog is gone afterwards.
        const QString shown = title ? title->text() : QString();
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, field->field(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(field->field(), Qt::Key_Return);
        EXPECT_EVENTUALLY(shownField() == nullptr);
        return shown;
    }

    TextEditor *shownField() const
    {
        for (TextEditor *f : window->findChildren<TextEditor *>(QStringLiteral("inputField")))
            if (f->isVisible())
                return f;
        return nullptr;
    }

    // Hidden widgets count as absent, so a size of 0 means that nothing is shown, whether or not
    // the widget exists. Callers use value(0), which gives null on an empty list where indexing
    // would be out of range.
    template <class T = QWidget> QList<T *> shownIn(QWidget *in, const char *name) const
    {
        QList<T *> out;
        for (T *w : in->findChildren<T *>(QString::fromLatin1(name)))
            if (w->isVisible())
                out << w;
        return out;
    }
};

TEST_F(BillCashListTest, OnlyAUserWhoMayTakeMoneySeesTheBlock)
{
    struct Case
    {
        const char *name;
        bool admin;
        bool receiptBill;
        bool shown;
    };
    // Either right is enough on its own, and without both the block shows neither the accounts nor
    // the debt row.
    const Case cases[] = {
        {"neither", false, false, false}, {"receiptBill", false, true, true}, {"admin", true, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Firm::data.admin = c.admin;
        Firm::data.receiptBill = c.receiptBill;
        BM bill;
        bill.typeId = 4;
        bill.cash().findAddItem(QStringLiteral("1001"), 0, std::nullopt, std::nullopt, 30.0, QStringLiteral("现金"));
        bill.cash().refreshMoney();
        auto *block = place(new BillCashList(bill));
        EXPECT_EQ(shownIn(block, "cashAccounts").size(), c.shown ? 1 : 0);
        // The debt row of a goods bill goes with the accounts.
        EXPECT_EQ(shownIn(block, "cashDebt").size(), c.shown ? 1 : 0);
        // The block works on the bill of this round, which ends with the loop body, so the block
        // has to go first.
        delete block;
    }
}

TEST_F(BillCashListTest, ASavedBillShowsItsTotalRowOnlyOverTwoLines)
{
    struct Case
    {
        const char *name;
        double cash, bank;
        int lines;
        bool total;
    };
    // On a saved bill the bank line of 0 is left out, which leaves one line and no total row. With
    // 30 in the bank there are two lines, and the total row appears.
    const Case cases[] = {{"oneLine", 120, 0, 1, false}, {"twoLines", 120, 30, 2, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BM bill;
        receipt(bill, c.cash, c.bank);
        bill.status = 1;
        auto *block = place(new BillCashList(bill));
        EXPECT_EQ(shownIn(block, "cashLine").size(), c.lines);
        EXPECT_EQ(shownIn(block, "cashTotal").size(), c.total ? 1 : 0);
        delete block;
    }
    // A draft shows every line and the total row with its add button.
    BM draft;
    receipt(draft, 120, 0);
    auto *block = place(new BillCashList(draft));
    EXPECT_EQ(shownIn(block, "cashLine").size(), 2);
    EXPECT_EQ(shownIn(block, "cashTotal").size(), 1);
    EXPECT_EQ(shownIn(block, "cashAdd").size(), 1);
}

TEST_F(BillCashListTest, APickedRangeLoadsWholeDaysAndSpreadsTheReceipt)
{
    receipt(*bm, 300);
    // The three bills have 100, -50 and 500 - 100 = 400 open.
    answerOpenBills(Json::array({openBill(1, 100, 0, "2026-01-20 08:00:00"), openBill(2, -50, 0, "2026-02-01 12:00:00"),
                                 openBill(3, 500, 100, "2026-02-15 18:00:00")}));
    auto *block = place(new BillCashList(*bm));
    pick(block, 3);
    const auto sent = server.requestsTo(QStringLiteral("report/account/bill")).last();
    EXPECT_TRUE(sent.query.queryItemValue(QStringLiteral("start_time"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("2026-01-05 00:00:00")))
        << sent.query.toString().toStdString();
    EXPECT_TRUE(sent.query.queryItemValue(QStringLiteral("end_time"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("2026-03-04 23:59:59")))
        << sent.query.toString().toStdString();
    // The 300 are spread in list order. The first bill takes 100 and leaves 200, the second takes
    // -50 and raises the rest to 250, and the third gets those 250 of its 400.
    EXPECT_EQ(bm->writeOffBills[0].writeMoney, 100);
    EXPECT_EQ(bm->writeOffBills[1].writeMoney, -50);
    EXPECT_EQ(bm->writeOffBills[2].writeMoney, 250);
    EXPECT_EQ(block->writeCount(), 3);
    // The written amounts add up to the receipt, 100 - 50 + 250 = 300, while the open balances add
    // up to 100 - 50 + 400 = 450.
    EXPECT_EQ(block->writeTotal(), 300);
    EXPECT_EQ(block->openTotal(), 450);
    auto summary = shownIn<SuperRichText>(block, "writeSummary");
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary[0]->plainText(), QStringLiteral("3 笔 ") + roundToCurrency(300.0));
    EXPECT_EQ(shownIn(block, "openBill").size(), 3);
    shot(QStringLiteral("bill_cash_list_receipt"));

    // Amounts typed by hand give way to the allocation whenever the bills are loaded anew.
    bm->writeOffBills[2].writeMoney = 1;
    // Runs the reload to its end before going on, so the next line can compare directly without
    // waiting.
    QCoro::waitFor(bm->refreshWriteOffBill());
    EXPECT_EQ(bm->writeOffBills[2].writeMoney, 250);
}

TEST_F(BillCashListTest, AnEmptyRangeSaysSo)
{
    receipt(*bm, 300);
    answerOpenBills(Json::array());
    // The user is told twice: a toast when the load ends, and a lasting note in the block in place
    // of the bills.
    auto *block = place(new BillCashList(*bm));
    pick(block, 0);
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("无时段内待核销单据！")));
    EXPECT_EVENTUALLY_EQ(shownIn(block, "noOpenBills").size(), 1);
}

TEST_F(BillCashListTest, WriteAllIsOfferedFromSixOpenBillsAndFlips)
{
    // The two counts sit on either side of the limit: five bills show no such button, six do.
    for (const int count : {5, 6}) {
        SCOPED_TRACE(count);
        BM bill;
        receipt(bill, 0);
        for (int i = 0; i < count; ++i) {
            TpAcntBillData b;
            b.id = i + 1;
            b.typeId = 4;
            // As doubles, 50.30 - 20.10 comes out slightly below 30.2. The exact comparison
            // further down therefore holds only if the balance is worked out in decimals or
            // rounded.
            b.finalTotal = 50.30;
            b.cashMoney = 20.10;
            bill.writeOffBills.append(b);
        }
        auto *block = place(new BillCashList(bill));
        const auto all = shownIn<ExButton>(block, "writeAll");
        ASSERT_EQ(all.size(), count > 5 ? 1 : 0);
        if (count > 5) {
            tap(all[0]);
            for (const TpAcntBillData &b : bill.writeOffBills) {
                EXPECT_EQ(b.writeMoney, 30.2); // the exact open balance
                EXPECT_TRUE(b.select);
            }
            EXPECT_EQ(block->writeCount(), 6);
            // The same button now takes everything back: amounts return to 0 and the selection is
            // cleared. It is looked up afresh, since the first tap may have replaced it.
            tap(shownIn<ExButton>(block, "writeAll").value(0));
            for (const TpAcntBillData &b : bill.writeOffBills) {
                EXPECT_EQ(b.writeMoney, 0);
                EXPECT_FALSE(b.select);
            }
            EXPECT_EQ(block->writeCount(), 0);
        }
        delete block;
    }
}

TEST_F(BillCashListTest, ATypedWriteOffIsCheckedAgainstTheExactBalance)
{
    struct Case
    {
        const char *typed;
        double written;
        bool select;
        bool refused;
    };
    // 50.30 less 20.10 leaves exactly 30.20 open.
    const Case cases[] = {{"30.20", 30.2, true, false}, {"10", 10, false, false}, {"30.21", 0, false, true}};
    receipt(*bm, 0);
    TpAcntBillData b;
    b.id = 1;
    b.typeId = 4;
    b.code = QStringLiteral("XS1");
    b.finalTotal = 50.30;
    b.cashMoney = 20.10;
    bm->writeOffBills.append(b);
    auto *block = place(new BillCashList(*bm));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // A toast left over from an earlier round could otherwise satisfy the wait for the
        // refusal.
        ToastHost::dismissAll();
        bm->writeOffBills[0].writeMoney = 0;
        bm->writeOffBills[0].select = false;
        // The amount and the selection were reset in the bill directly, behind the block's back,
        // so it has to be told to draw them.
        block->redraw();
        EXPECT_EVENTUALLY(!shownIn<ExButton>(block, "writeMoney").isEmpty());
        tap(shownIn<ExButton>(block, "writeMoney").value(0));
        EXPECT_EQ(answerInput(QString::fromLatin1(c.typed)), QStringLiteral("输入核销金额"));
        if (c.refused)
            EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("核销金额不能大于未核销余额！")));
        else
            EXPECT_EVENTUALLY_EQ(bm->writeOffBills[0].writeMoney, c.written);
        // Checked after the wait in both branches, so a refused amount is also shown to have left
        // the bill as it was.
        EXPECT_EQ(bm->writeOffBills[0].select, c.select);
        EXPECT_EQ(bm->writeOffBills[0].writeMoney, c.written);
    }
}

TEST_F(BillCashListTest, ATypedAccountAmountIsSpreadOverTheOpenBills)
{
    receipt(*bm, 0);
    // The open balances are 30.20 and 10. The typed amount equals the first one to the cent, which
    // makes any rounding remainder visible as a write-off on the second bill.
    for (const auto &[id, total, paid] : {std::tuple{1, 50.30, 20.10}, std::tuple{2, 10.0, 0.0}}) {
        TpAcntBillData b;
        b.id = id;
        b.typeId = 4;
        b.finalTotal = total;
        b.cashMoney = paid;
        bm->writeOffBills.append(b);
    }
    auto *block = place(new BillCashList(*bm));
    tap(shownIn<ExButton>(block, "cashMoney").value(0));
    EXPECT_EQ(answerInput(QStringLiteral("30.20")), QStringLiteral("输入 现金 收款 金额"));
    EXPECT_EVENTUALLY_EQ(bm->cash().sumMoney, 30.2);
    // Entering an amount also marks the account as selected, without a tap on its mark.
    EXPECT_TRUE(bm->cash().itemList[0]->isSelect);
    EXPECT_EQ(bm->writeOffBills[0].writeMoney, 30.2);
    // Nothing is left over for the next bill.
    EXPECT_EQ(bm->writeOffBills[1].writeMoney, 0);
    EXPECT_EQ(block->writeCount(), 1);
}

TEST_F(BillCashListTest, TwoReceiptsOnTheStackEachKeepTheirOwnAllocation)
{
    receipt(*bm, 300);
    answerOpenBills(Json::array({openBill(1, 100, 0), openBill(2, 400, 0)}));
    auto *lower = place(new BillCashList(*bm));
    // Held by pointer so that the upper bill can be ended in the middle of the test, after its
    // block and before the lower one is used again.
    auto upperBill = std::make_unique<BM>();
    receipt(*upperBill, 50);
    auto *upper = place(new BillCashList(*upperBill));
    QCoro::waitFor(upperBill->refreshWriteOffBill());
    QApplication::processEvents();
    // The upper's load spreads only the upper's receipt.
    EXPECT_EQ(upper->writeTotal(), 50);
    EXPECT_EQ(lower->writeTotal(), 0);
    // The block goes before the bill it was built on; the other order would leave it with a bill
    // that no longer exists.
    delete upper;
    upperBill.reset();

    pick(lower, 2);
    // The lower receipt starts from its full 300: 100 for the first bill and the remaining 200 for
    // the second, with no trace of the upper's 50.
    EXPECT_EQ(bm->writeOffBills[0].writeMoney, 100);
    EXPECT_EQ(bm->writeOffBills[1].writeMoney, 200);
    EXPECT_EQ(lower->writeTotal(), 300);
}

TEST_F(BillCashListTest, AGoodsBillShowsItsDebtRow)
{
    bm->typeId = 4;
    bm->foreDebt = 40;
    bm->cash().findAddItem(QStringLiteral("1001"), 0, std::nullopt, std::nullopt, 0.0, QStringLiteral("现金"));
    bm->cash().refreshMoney();
    auto *block = place(new BillCashList(*bm));
    auto debt = shownIn<QLabel>(block, "totalDebt");
    ASSERT_EQ(debt.size(), 1);
    // The accumulated debt is the earlier 40 plus this bill's own debt, which is asked of the bill
    // and not written out as a number.
    EXPECT_EQ(debt[0]->text(), QStringLiteral("累计欠:") + roundToTotal(40.0 + bm->billDebt()));
    // A goods bill has no write-off part; that belongs to receipts such as the ones above.
    EXPECT_EQ(shownIn(block, "cashWriteOff").size(), 0);
    shot(QStringLiteral("bill_cash_list_goods"));
}

// Two open bills of a receipt draft, 60 and 40 of them written off.
static void writeOffs(BM &bill)
{
    for (const auto &[id, write] : {std::pair{1, 60.0}, std::pair{2, 40.0}}) {
        TpAcntBillData b;
        b.id = id;
        b.typeId = 4;
        b.code = QStringLiteral("XS%1").arg(id);
        b.finalTotal = 100;
        b.writeMoney = write;
        bill.writeOffBills.append(b);
    }
}

// The mark takes the rest of what is written off (or, with nothing written off, of the partner's
// debt) less the preferential; a second tap gives it back.
TEST_F(BillCashListTest, TheAccountMarkTakesTheRestAndGivesItBack)
{
    struct Case
    {
        const char *name;
        bool writtenOff;
        double marked;
    };
    // With write-offs the mark takes 60 + 40 = 100 and ignores the debt of 70; without them it
    // takes the 70. No preferential is set here, so nothing is deducted.
    const Case cases[] = {{"write-off", true, 100}, {"partner's debt", false, 70}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BM bill;
        receipt(bill);
        AcntTotalData account;
        account.debt = 70;
        bill.tpAccount = account;
        if (c.writtenOff)
            writeOffs(bill);
        auto *block = place(new BillCashList(bill));
        tap(shownIn<ExButton>(block, "cashSelect").value(0));
        EXPECT_EVENTUALLY_EQ(bill.cash().itemList[0]->money, c.marked);
        EXPECT_TRUE(bill.cash().itemList[0]->isSelect);
        EXPECT_EQ(bill.cash().sumMoney, c.marked);
        // The block may be between two drawings at this point, so the mark is awaited before its
        // text is read.
        EXPECT_EVENTUALLY(!shownIn<ExButton>(block, "cashSelect").isEmpty());
        EXPECT_EQ(shownIn<ExButton>(block, "cashSelect").value(0)->text(), QStringLiteral("●"));
        tap(shownIn<ExButton>(block, "cashSelect").value(0));
        EXPECT_EVENTUALLY_EQ(bill.cash().itemList[0]->money, 0.0);
        EXPECT_FALSE(bill.cash().itemList[0]->isSelect);
        EXPECT_EQ(bill.cash().sumMoney, 0);
        delete block;
    }
}

// A typed preferential is kept on the bill; the marked account is filled anew with the partner's
// debt less it.
TEST_F(BillCashListTest, APreferentialRefillsTheMarkedAccount)
{
    // The configuration for type 14 is put in place before the block is built.
    BillConfigData cfg = billConfig(14, QStringLiteral("草稿,已审核"));
    cfg.showPay = true;
    Firm::billConfigList.insert(14, cfg);
    receipt(*bm);
    AcntTotalData account;
    account.debt = 70;
    bm->tpAccount = account;
    auto *block = place(new BillCashList(*bm));
    tap(shownIn<ExButton>(block, "cashSelect").value(0));
    EXPECT_EVENTUALLY_EQ(bm->cash().itemList[0]->money, 70.0);
    ExButton *entry = nullptr;
    EXPECT_EVENTUALLY((entry = shownIn<ExButton>(block, "preferential").value(0)) != nullptr);
    tap(entry);
    EXPECT_EQ(answerInput(QStringLiteral("20")), QStringLiteral("输入优惠金额"));
    // The preferential goes to the bill, and the marked cash line drops from 70 to 70 - 20 = 50
    // without another tap.
    EXPECT_EVENTUALLY_EQ(bm->getPreferential(), 20.0);
    EXPECT_EQ(bm->cash().itemList[0]->money, 50);
    EXPECT_TRUE(bm->cash().itemList[0]->isSelect);
    EXPECT_EQ(bm->cash().itemList[1]->money, 0) << "only the marked account is refilled";
    EXPECT_EVENTUALLY(shownIn<ExButton>(block, "preferential").value(0) != nullptr &&
                      shownIn<ExButton>(block, "preferential").value(0)->text().startsWith(roundToTotal(20.0)));
    shot(QStringLiteral("bill_cash_list_preferential"));
}

// An open bill's code and the "已被收款单核销" line open the bill they name on the phone bill page.
TEST_F(BillCashListTest, TheNamedBillsOpenOnTheBillPage)
{
    Routes::setRoutes(appRouteTable());
    // The named bill as stored, so that the opened page stays open.
    server.on("GET", "bill/info", [](const StandinServer::Request &r) {
        const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
        const qint64 type = r.query.queryItemValue(QStringLiteral("type_id")).toLongLong();
        return StandinServer::Reply::json(ok(Json{{"id", id},
                                                  {"type_id", type},
                                                  {"code", "D" + std::to_string(id)},
                                                  {"status", 1},
                                                  {"tp_id", 8},
                                                  {"tp_name", "客户"},
                                                  {"date", "2026-03-01 10:00:00"},
                                                  {"subject", Json::array()},
                                                  {"rows", Json::array()}}));
    });
    struct Case
    {
        const char *name;
        qint64 type;
        const char *button;
        int index;
        std::optional<qint64> opensType;
        qint64 opensId;
    };
    // The first case taps the second open bill, id 2 of type 4. The others tap the writer's line
    // for bill 900, whose type follows from the current bill: 13 for type 2, 14 for type 4, and
    // none for type 7, where the tap opens nothing.
    const Case cases[] = {
        {"open bill", 14, "openBillCode", 1, 4, 2},
        {"written off by a payment", 2, "otherWrite", 0, 13, 900},
        {"written off by a receipt", 4, "otherWrite", 0, 14, 900},
        {"no writer for the type", 7, "otherWrite", 0, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BM bill;
        receipt(bill);
        // Overrides the type 14 that receipt() has just set. All cases carry both the open bills
        // and the foreign write-off, so only the type and the tapped button differ.
        bill.typeId = c.type;
        writeOffs(bill);
        bill.otherWriteMoney = 30;
        bill.otherWriteId = 900;
        auto *block = place(new BillCashList(bill));
        ExButton *button = nullptr;
        EXPECT_EVENTUALLY((button = shownIn<ExButton>(block, c.button).value(c.index)) != nullptr);
        tap(button);
        QApplication::processEvents();
        auto *page = qobject_cast<BillInfoPage *>(top());
        if (!c.opensType) {
            // Without a type to open, the host must still be on top after the tap.
            EXPECT_EQ(top(), host);
        } else {
            ASSERT_NE(page, nullptr);
            EXPECT_EVENTUALLY(page->loaded());
            EXPECT_EQ(page->bm().id, c.opensId);
            EXPECT_EQ(page->args().typeId, *c.opensType);
            EXPECT_EQ(page->args().billId, std::optional<qint64>(c.opensId));
            if (c.index == 1)
                EXPECT_EQ(page->args().nextBillList.size(), 2) << "the open bills step through each other";
            // Becomes null by itself if the page is destroyed while leaving, so the wait below can
            // ask it without touching a deleted page.
            const QPointer<BillInfoPage> leaving(page);
            Routes::inst().back();
            // Gone, not only off the top: a leaving page still covers the host while it slides away.
            EXPECT_EVENTUALLY(top() == host && (!leaving || !leaving->isVisible()));
        }
        delete block;
    }
}

// 本单欠 of a purchase hides from a user who may not see costs; large debts are drawn smaller.
TEST_F(BillCashListTest, TheDebtRowHidesOrShrinksItsFigures)
{
    struct Case
    {
        const char *name;
        qint64 type;
        bool viewCost;
        double debt;
        QString shown;
        bool small;
    };
    // Only the purchase depends on the right to see costs; the sale shows its figure without it.
    // The limit itself, 99999999, is still drawn in the normal size, and the next whole number is
    // the first drawn small.
    const Case cases[] = {
        {"purchase, no cost right", 1, false, 50, QStringLiteral("***"), false},
        {"purchase, cost right", 1, true, 50, roundToTotal(50.0), false},
        {"sale", 4, false, 50, roundToTotal(50.0), false},
        {"sale over 99999999", 4, false, 100000000, roundToTotal(100000000.0), true},
        {"sale at 99999999", 4, false, 99999999, roundToTotal(99999999.0), false},
    };
    // Compared as a whole font, so the normal cases also show that the usual font differs from
    // this one.
    const TextStyle smallStyle{12, QFont::Normal, currentTheme().components.textColor};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Firm::data.viewCostPrice = c.viewCost;
        BM bill;
        bill.typeId = c.type;
        bill.cash().findAddItem(QStringLiteral("1001"), 0, std::nullopt, std::nullopt, 0.0, QStringLiteral("现金"));
        bill.cash().refreshMoney();
        bill.setBillDebt(c.debt);
        auto *block = place(new BillCashList(bill));
        QLabel *debt = shownIn<QLabel>(block, "billDebt").value(0);
        QLabel *total = shownIn<QLabel>(block, "totalDebt").value(0);
        ASSERT_NE(debt, nullptr);
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(debt->text(), QStringLiteral("本单欠:") + c.shown);
        EXPECT_EQ(debt->font() == smallStyle.font(), c.small);
        // There is no earlier debt in these bills, so the accumulated figure is as large as the
        // bill's own and changes size along with it.
        EXPECT_EQ(total->font() == smallStyle.font(), c.small);
        if (c.small)
            shot(QStringLiteral("bill_cash_list_big_debt"));
        delete block;
    }
}

} // namespace
