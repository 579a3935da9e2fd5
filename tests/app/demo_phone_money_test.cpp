/*
 * Drives money bills through the phone layout against the demo service, from typed amounts to the
 * record the service then holds. The receipt test first writes its own sales bills straight into
 * the service's data, then logs in, so the page finds them when it loads. Each test taps through
 * the page, waits for the bill model to reach the expected sum, places the bill and reads the
 * saved bills back from db(). The code shown on the page ties the screen to that saved record. The
 * last check, that no called path went unanswered, covers the whole run.
 */
#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "demo/demo_parties.h"
#include "demo/demo_service.h"
#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "pages/bill/info/bill_cash_list.h"
#include "pages/bill/info/bill_expense_info.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/info/bill_receipt_info.h"
#include "pages/bill/info/expenses_info_page.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "util/env.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace {

// ASSERT_NE returns from this helper only: on a null widget the failure is recorded and the
// calling test runs on. Callers that use the widget afterwards need their own check.
void tap(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

using DemoPhoneMoneyTest = DemoFixture;

// A receipt for a customer with two open sales bills: the money typed on an account is spread
// over the bills, oldest first; processing places the receipt, which the service then holds
// with what it wrote off of each bill.
TEST_F(DemoPhoneMoneyTest, AReceiptTypedOnAnAccountWritesOffTheOpenBillsOldestFirst)
{
    // A customer with no bills of its own yet, and two placed sales bills of the latest seeded
    // sale's lines for it, ten and five days old.
    QList<qint64> billed;
    // Bills of every type count here, not just sales, so the customer chosen below starts with no
    // bill at all. The wait for exactly two write-off bills and the later search for the receipt
    // by customer both rest on that.
    for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
        billed << b.tpId;
    qint64 customerId = 0;
    for (const Json &c : DemoParties::partnersOf(db(), 1))
        if (const qint64 id = DemoBills::whole(c, "id"); id > 0 && !billed.contains(id)) {
            customerId = id;
            break;
        }
    ASSERT_GT(customerId, 0) << "a seeded customer without bills";
    const DemoBills::Saved *source = nullptr;
    // source points into this list, so it has to stay alive and unchanged until the copies below
    // are made.
    const QList<DemoBills::Saved> seeded = DemoBills::savedBills(db());
    // Best a sale between 75 and 150: 150 then settles the older bill and part of the newer one.
    const auto fit = [](const DemoBills::Saved &b) { return b.finalTotal > 75 && b.finalTotal < 150 ? 1 : 0; };
    // The first sale with a total above 0 is taken, and only a fitting one replaces it. With
    // totals 300, 90, 120 the choice goes 300, then 90, and stays there, since 120 fits no better.
    // If none fits, the first sale remains and the amounts below adapt to it.
    for (const DemoBills::Saved &b : seeded)
        if (b.typeId == 4 && b.finalTotal > 0 && (!source || fit(b) > fit(*source)))
            source = &b;
    ASSERT_NE(source, nullptr);
    const DemoUser maker{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
    QList<qint64> saleIds;
    // Ten days comes first, so saleIds[0] is the older bill; the checks on the write-off order use
    // these indexes.
    for (const int daysAgo : {10, 5}) {
        Json doc = source->doc;
        // The copy drops the source's id and codes so that it doesn't carry the identity of the
        // seeded bill.
        doc.erase("id");
        doc.erase("code");
        doc.erase("bill_code");
        doc["status"] = 1;
        doc["tp_id"] = customerId;
        // No money lines and no cash: the copy carries no payment, so its whole finalTotal can be
        // taken as open below.
        doc["subject"] = Json::array();
        doc["cash_money"] = 0;
        doc["date"] = TimeUtils::now().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        const Json saved = DemoBills::saveBill(db(), doc, maker, true);
        saleIds << DemoBills::whole(saved, "id");
        ASSERT_GT(saleIds.last(), 0);
    }
    const double open = DemoBills::savedBill(db(), saleIds[0])->finalTotal;
    ASSERT_GT(open, 0);
    // 150 covers the older bill and leaves the rest for the newer one, or goes all to the older.
    const double typed = 150;
    // With both bills at 90, first is 90 and second is min(60, 90) = 60, which uses up the 150. At
    // 60 each they take 120 and 30 is left over. At 200 the older bill takes all 150 and second is
    // 0.
    const double first = std::min(typed, open);
    const double second = std::min(typed - first, DemoBills::savedBill(db(), saleIds[1])->finalTotal);

    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    (void)Routes::inst().toNamed(QStringLiteral("BillInfoPage"),
                                 QVariantMap{{QStringLiteral("typeId"), 14}, {QStringLiteral("tpId"), customerId}});
    // The assignment inside the waited condition leaves the last page found here, null if the top
    // page is of another type; the ASSERT_NE after it stops the test before a null page is used.
    BillInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr && page->loaded() &&
                      page->bm().customer.id == customerId && page->bm().writeOffBills.size() == 2);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(qobject_cast<BillReceiptInfo *>(page->subPage()), nullptr);
    // A reference to the page's own model, so the later waits see what typing and tapping change
    // in it.
    BM &bm = page->bm();
    EXPECT_EQ(bm.writeOffBills[0].id.optional(), std::optional<qint64>(saleIds[0])) << "the older bill comes first";

    ExButton *amount = nullptr;
    EXPECT_EVENTUALLY((amount = shownChild<ExButton>(page, QStringLiteral("cashMoney"))) != nullptr);
    ASSERT_NE(amount, nullptr);
    tap(amount);
    TextEditor *field = nullptr;
    // Searched for by name without the page as parent, unlike the amount button, which is looked
    // up among the page's children.
    EXPECT_EVENTUALLY((field = qobject_cast<TextEditor *>(findShownNamed(QStringLiteral("inputField")))) != nullptr);
    shot(page->window(), QStringLiteral("demo_phone_receipt_input"));
    ASSERT_NE(field, nullptr);
    field->field()->setFocus();
    QTest::keyClicks(field->field(), QStringLiteral("150"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(bm.cash().sumMoney == typed);
    // Read without a further wait: the spread has to be in place by the time the account's sum
    // shows the typed money.
    EXPECT_EQ(bm.writeOffBills[0].writeMoney, first);
    EXPECT_EQ(bm.writeOffBills[1].writeMoney, second);
    shot(page->window(), QStringLiteral("demo_phone_receipt_spread"));

    ExButton *process = nullptr;
    EXPECT_EVENTUALLY((process = shownChild<ExButton>(page, QStringLiteral("barPlace"))) != nullptr);
    tap(process);
    if (first + second != typed) {
        // More than the bills are open for: the rest stays on the customer's account, once confirmed.
        QWidget *confirm = nullptr;
        EXPECT_EVENTUALLY((confirm = findShownNamed(QStringLiteral("confirmButton"))) != nullptr);
        tap(confirm);
    }
    QLabel *okCode = nullptr;
    EXPECT_EVENTUALLY((okCode = shownChild<QLabel>(page, QStringLiteral("billOkCode"))) != nullptr);
    ASSERT_NE(okCode, nullptr);
    shot(page->window(), QStringLiteral("demo_phone_receipt_placed"));

    // Held by value, because the list being looped over is a temporary that ends with the loop.
    std::optional<DemoBills::Saved> receipt;
    for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
        if (b.typeId == 14 && b.tpId == customerId)
            receipt = b;
    ASSERT_TRUE(receipt.has_value());
    EXPECT_EQ(receipt->code, okCode->text());
    EXPECT_EQ(receipt->status, 1);
    // Entries with no money are left out, and expected gets its second pair only when second isn't
    // 0, so a bill the money didn't reach matches either way. The comparison also fixes the order,
    // older bill first.
    QList<std::pair<qint64, double>> written;
    for (const Json &w : DemoBills::list(receipt->doc, "write_off_list"))
        if (DemoBills::num(w, "money") != 0)
            written << std::pair{DemoBills::whole(w, "id"), DemoBills::num(w, "money")};
    QList<std::pair<qint64, double>> expected{{saleIds[0], first}};
    if (second != 0)
        expected << std::pair{saleIds[1], second};
    EXPECT_EQ(written, expected);
    // The account lines must add up to all the typed money, even where the bills took less of it.
    double received = 0;
    for (const Json &s : DemoBills::list(receipt->doc, "subject"))
        received += DemoBills::num(s, "money");
    EXPECT_EQ(received, typed);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// An income bill: an income line chosen on the lines page, the same money through an account, and
// the placing the service then holds with both money lines.
TEST_F(DemoPhoneMoneyTest, AnIncomeBillWithEqualSumsIsPlaced)
{
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    (void)Routes::inst().toNamed(QStringLiteral("BillInfoPage"), QVariantMap{{QStringLiteral("typeId"), 16}});
    BillInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr && page->loaded());
    ASSERT_NE(page, nullptr);
    auto *info = qobject_cast<BillExpenseInfo *>(page->subPage());
    ASSERT_NE(info, nullptr);
    BM &bm = page->bm();
    ASSERT_FALSE(bm.expenses().itemList.isEmpty()) << "a new bill lists the firm's incomes at 0";
    EXPECT_EVENTUALLY(shownChild<QWidget>(page, QStringLiteral("expenseFooter")) != nullptr);
    // Checked only after the footer is shown, so that a missing line means the zero incomes are
    // hidden and not that the block is still undrawn.
    EXPECT_EQ(shownChild<QWidget>(page, QStringLiteral("expenseLine")), nullptr);
    shot(page->window(), QStringLiteral("demo_phone_income_new"));

    tap(shownChild<QWidget>(page, QStringLiteral("expenseTypeButton")));
    ExpensesInfoPage *lines = nullptr;
    EXPECT_EVENTUALLY((lines = qobject_cast<ExpensesInfoPage *>(top())) != nullptr && lines->loaded());
    ASSERT_NE(lines, nullptr);
    QWidget *card = nullptr;
    EXPECT_EVENTUALLY((card = shownChild<QWidget>(lines, QStringLiteral("incomeCard0"))) != nullptr);
    ASSERT_NE(card, nullptr);
    auto *cardField = card->findChild<TextEditor *>();
    ASSERT_NE(cardField, nullptr);
    cardField->field()->setFocus();
    QTest::keyClicks(cardField->field(), QStringLiteral("100"));
    // No Return key is sent here, so confirming has to take over the amount as it stands in the
    // field.
    tap(lines->findChild<QWidget *>(QStringLiteral("expensesConfirm")));
    // Both conditions matter: the lines page has to be gone, and its 100 has to have reached the
    // bill's model.
    EXPECT_EVENTUALLY(top() == page && bm.expenses().sumMoney == 100);
    EXPECT_EVENTUALLY(shownChild<QWidget>(page, QStringLiteral("expenseLine")) != nullptr);

    ExButton *amount = nullptr;
    EXPECT_EVENTUALLY((amount = shownChild<ExButton>(page, QStringLiteral("cashMoney"))) != nullptr);
    tap(amount);
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY((field = qobject_cast<TextEditor *>(findShownNamed(QStringLiteral("inputField")))) != nullptr);
    ASSERT_NE(field, nullptr);
    field->field()->setFocus();
    QTest::keyClicks(field->field(), QStringLiteral("100"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(bm.cash().sumMoney == 100);
    shot(page->window(), QStringLiteral("demo_phone_income_draft"));

    QWidget *place = nullptr;
    EXPECT_EVENTUALLY((place = shownChild<QWidget>(page, QStringLiteral("expensePlace"))) != nullptr);
    tap(place);
    // Equal sums still ask for confirmation here, whereas the receipt above expects the question
    // only when money is left over.
    QWidget *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = findShownNamed(QStringLiteral("confirmButton"))) != nullptr);
    tap(confirm);
    QLabel *okCode = nullptr;
    EXPECT_EVENTUALLY((okCode = shownChild<QLabel>(page, QStringLiteral("billOkCode"))) != nullptr);
    ASSERT_NE(okCode, nullptr);
    shot(page->window(), QStringLiteral("demo_phone_income_placed"));

    // Found by the code on the screen as well as by type, so another income bill in the data can't
    // be mistaken for this one.
    std::optional<DemoBills::Saved> held;
    for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
        if (b.typeId == 16 && b.code == okCode->text())
            held = b;
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->status, 1);
    // The saved bill keeps both kinds of line in one subject list, told apart by the start of
    // their code; lines with other codes count for neither sum. The 100 typed on the income card
    // and the 100 typed on the account must each come back whole.
    double income = 0, money = 0;
    for (const Json &line : DemoBills::list(held->doc, "subject")) {
        const QString code = DemoBills::text(line, "code");
        if (code.startsWith(QStringLiteral("6003")))
            income += DemoBills::num(line, "money");
        else if (code.startsWith(QStringLiteral("10")))
            money += DemoBills::num(line, "money");
    }
    EXPECT_EQ(income, 100);
    EXPECT_EQ(money, 100);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
