#include "bill_head_rows_fixture.h"

#include "model/bill/bill_subject.h"
#include "pages/bill/info/bill_cash_list.h"
#include "support/shown_toasts.h"
#include "util/pub_function.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

namespace {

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

    QString answerInput(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = shownField()) != nullptr && field->field()->hasFocus());
        if (!field)
            return {};
        auto *title = window->findChild<QLabel *>(QStringLiteral("inputTitle"));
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
    EXPECT_EQ(bm->writeOffBills[0].writeMoney, 100);
    EXPECT_EQ(bm->writeOffBills[1].writeMoney, -50);
    EXPECT_EQ(bm->writeOffBills[2].writeMoney, 250);
    EXPECT_EQ(block->writeCount(), 3);
    EXPECT_EQ(block->writeTotal(), 300);
    EXPECT_EQ(block->openTotal(), 450);
    auto summary = shownIn<SuperRichText>(block, "writeSummary");
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary[0]->plainText(), QStringLiteral("3 笔 ") + roundToCurrency(300.0));
    EXPECT_EQ(shownIn(block, "openBill").size(), 3);
    shot(QStringLiteral("bill_cash_list_receipt"));

    // Amounts typed by hand give way to the allocation whenever the bills are loaded anew.
    bm->writeOffBills[2].writeMoney = 1;
    QCoro::waitFor(bm->refreshWriteOffBill());
    EXPECT_EQ(bm->writeOffBills[2].writeMoney, 250);
}

TEST_F(BillCashListTest, AnEmptyRangeSaysSo)
{
    receipt(*bm, 300);
    answerOpenBills(Json::array());
    auto *block = place(new BillCashList(*bm));
    pick(block, 0);
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("无时段内待核销单据！")));
    EXPECT_EVENTUALLY_EQ(shownIn(block, "noOpenBills").size(), 1);
}

TEST_F(BillCashListTest, WriteAllIsOfferedFromSixOpenBillsAndFlips)
{
    for (const int count : {5, 6}) {
        SCOPED_TRACE(count);
        BM bill;
        receipt(bill, 0);
        for (int i = 0; i < count; ++i) {
            TpAcntBillData b;
            b.id = i + 1;
            b.typeId = 4;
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
        ToastHost::dismissAll();
        bm->writeOffBills[0].writeMoney = 0;
        bm->writeOffBills[0].select = false;
        block->redraw();
        EXPECT_EVENTUALLY(!shownIn<ExButton>(block, "writeMoney").isEmpty());
        tap(shownIn<ExButton>(block, "writeMoney").value(0));
        EXPECT_EQ(answerInput(QString::fromLatin1(c.typed)), QStringLiteral("输入核销金额"));
        if (c.refused)
            EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("核销金额不能大于未核销余额！")));
        else
            EXPECT_EVENTUALLY_EQ(bm->writeOffBills[0].writeMoney, c.written);
        EXPECT_EQ(bm->writeOffBills[0].select, c.select);
        EXPECT_EQ(bm->writeOffBills[0].writeMoney, c.written);
    }
}

TEST_F(BillCashListTest, ATypedAccountAmountIsSpreadOverTheOpenBills)
{
    receipt(*bm, 0);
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
    auto upperBill = std::make_unique<BM>();
    receipt(*upperBill, 50);
    auto *upper = place(new BillCashList(*upperBill));
    QCoro::waitFor(upperBill->refreshWriteOffBill());
    QApplication::processEvents();
    // The upper's load spreads only the upper's receipt.
    EXPECT_EQ(upper->writeTotal(), 50);
    EXPECT_EQ(lower->writeTotal(), 0);
    delete upper;
    upperBill.reset();

    pick(lower, 2);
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
    EXPECT_EQ(debt[0]->text(), QStringLiteral("累计欠:") + roundToTotal(40.0 + bm->billDebt()));
    EXPECT_EQ(shownIn(block, "cashWriteOff").size(), 0);
    shot(QStringLiteral("bill_cash_list_goods"));
}

} // namespace
