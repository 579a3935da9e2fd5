/*
 * Exercises the account body of bills of type 17 and 18 from the user's side: accounts are chosen
 * on the account page, lines are edited or removed in place, and the bill is saved, deleted or
 * rolled back against canned server answers. open() builds the body inside a holder page and
 * choose() makes the round trip to the account page and back. Three counters, deleted, saved and
 * bodyTold, record the callbacks and notifications, and the tests compare them with the requests
 * the server received. Most effects arrive on later turns of the event loop, so they are waited
 * for, not read at once.
 */
#include "pages/bill/info/bill_account_info.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/bill/bill_subject.h"
#include "model/sent_request.h"
#include "pages/bill/info/account_info_page.h"
#include "support/test_paths.h"
#include "widgets/editor/text_editor.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

namespace {

Json account(const char *code, const char *name, qint64 shopId, double total)
{
    return Json{{"code", code},
                {"name", name},
                {"sys", false},
                {"shop_id", shopId},
                {"shop_name", shopId == 1 ? "总店" : "分店"},
                {"total", total}};
}

// The account body on the phone page stack, with the page's three notifiers, against stand-in
// accounts of two shops (cash 500 and bank 0 in the first, cash 80 in the second).
class BillAccountInfoTest : public PhoneScreenFixture
{
protected:
    // The bill configurations and the right to place bills are set here, before a test builds a
    // body. The counter on the body notifier lets choose() tell when a result has been taken over.
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        for (qint64 type : {17, 18})
            Firm::billConfigList.insert(type, billConfig(type, QStringLiteral("保存,审核")));
        Firm::data.placeBill = true;
        server.onJson("GET", "base/subject/account",
                      ok(Json::array({account("1001", "现金", 1, 500), account("1002", "银行", 1, 0),
                                      account("1001", "现金", 2, 80)})));
        server.onJson("GET", "base/shop/list",
                      ok(Json::array({Json{{"id", 1}, {"name", "总店"}}, Json{{"id", 2}, {"name", "分店"}}})));
        QObject::connect(&body, &ChangeNotifier::changed, [this] { ++bodyTold; });
        server.onJson("POST", "bill/info",
                      ok(Json{{"id", 0}, {"code", "ZZ-1"}, {"summary", ""}, {"settle", 0}, {"warns", ""}}));
    }

    // Leaves every page above the root while the members are still alive, because the body's
    // callbacks capture this fixture and count in its members.
    void TearDown() override
    {
        while (PageRoutes::inst().navigatorKey()->depth() > 1 && PageRoutes::inst().back())
            QApplication::processEvents();
        PhoneScreenFixture::TearDown();
    }

    // The type is written before the body is constructed. Lines a test wants present from the
    // start must likewise be added before this call.
    BillAccountInfo *open(qint64 type)
    {
        bm.typeId = type;
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("accountHolder"));
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        auto *info = new BillAccountInfo(
            head, body, footer, bm, [this] { ++deleted; }, [this](const EffectBillData &) { ++saved; });
        column->addWidget(info);
        (void)Routes::inst().to(holder);
        EXPECT_EVENTUALLY(phoneTop() == holder && info->shopsLoaded());
        // Widgets placed into a shown layout show on a later turn of the event loop.
        EXPECT_EVENTUALLY(visibleIn<QWidget>(info, "accountSum") != nullptr);
        return info;
    }

    // "选择账户", then the values typed into the editor's fields (by field index), then the check.
    void choose(BillAccountInfo *info, const QList<std::pair<int, QString>> &typed)
    {
        // Taken before the first click, so that the later wait sees only notifications caused by
        // this choice and not those of an earlier one.
        const int told = bodyTold;
        click(visibleIn<QWidget>(info, "accountChoose"));
        AccountInfoPage *page = nullptr;
        // Waiting for all three fields keeps the indexes below within range: 0 is cash of the
        // first shop, 1 is bank of the first shop, 2 is cash of the second.
        EXPECT_EVENTUALLY((page = qobject_cast<AccountInfoPage *>(phoneTop())) != nullptr && page->loaded() &&
                          page->findChildren<TextEditor *>(QStringLiteral("accountInput")).size() == 3);
        // In a helper this assertion returns from the helper only; the calling test runs on.
        ASSERT_NE(page, nullptr);
        const auto fields = page->findChildren<TextEditor *>(QStringLiteral("accountInput"));
        for (const auto &[index, text] : typed) {
            click(fields[index]->field());
            // Fields can come up prefilled from existing lines, so the old text is selected and
            // deleted first. Otherwise typing 500 into a field showing 800 would add digits to it.
            // Fields not named in typed keep what they were prefilled with.
            QTest::keyClick(fields[index]->field(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(fields[index]->field(), Qt::Key_Backspace);
            typeText(fields[index]->field(), text);
        }
        click(page->findChild<QWidget *>(QStringLiteral("accountConfirm")));
        EXPECT_EVENTUALLY(qobject_cast<AccountInfoPage *>(phoneTop()) == nullptr);
        // The lines are made when the body hears the result.
        EXPECT_EVENTUALLY(bodyTold > told);
        EXPECT_EVENTUALLY(visibleIn<QWidget>(phoneTop(), "accountSum") != nullptr);
    }

    // Hidden matches are skipped, and of several visible ones the last is returned. The pointer
    // may go stale once the body redraws, so tests look widgets up again after each step. The
    // result is null when nothing visible matches.
    template <class T> static T *visibleIn(QWidget *root, const char *name)
    {
        T *found = nullptr;
        for (T *w : root->findChildren<T *>(QString::fromLatin1(name)))
            if (w->isVisible())
                found = w;
        return found;
    }

    // Reads visible labels only, so a line whose amount is not drawn adds no entry. An empty list
    // therefore does not mean the bill has no lines.
    static QStringList shownAmounts(QWidget *info)
    {
        QStringList out;
        for (auto *label : info->findChildren<QLabel *>(QStringLiteral("accountLineMoney")))
            if (label->isVisible())
                out << label->text();
        return out;
    }

    // The sum is refreshed by hand after the line is added, since tests read sumMoney and the
    // shown total. No shop name is passed, which lets a test see that the body fills it in.
    void addLine(const char *code, qint64 shop, double money)
    {
        bm.account().findAddItem(QString::fromLatin1(code), 0, std::nullopt, shop, money, QStringLiteral("现金"));
        bm.account().refreshMoney();
    }

    BM bm;
    BillHeadProvider head;
    BillBodyProvider body;
    int deleted = 0;
    int bodyTold = 0;
    int saved = 0;
};

// A change is entered as the new balance and kept as the difference; entering the balance as it
// is leaves nothing to show, and choosing the same account of the same shop again updates its line.
TEST_F(BillAccountInfoTest, AChangeKeepsTheDifferenceToTheBalanceInOneLine)
{
    BillAccountInfo *info = open(17);
    EXPECT_EQ(info->functionBar(), nullptr) << "a new bill without lines has no bar";
    // The typed 800 is a new balance: against the current 500 the line keeps 800 - 500 = 300, and
    // it is shown with a plus sign.
    choose(info, {{0, QStringLiteral("800")}});
    ASSERT_EQ(bm.account().itemList.size(), 1);
    const SubjectItem &line = *bm.account().itemList[0];
    EXPECT_EQ(line.linkId, 1);
    EXPECT_DOUBLE_EQ(line.balance, 500);
    EXPECT_DOUBLE_EQ(line.money, 300);
    EXPECT_EVENTUALLY_EQ(shownAmounts(info), QStringList{QStringLiteral("+") + roundToTotal(300.0)});
    EXPECT_NE(info->functionBar(), nullptr);
    phoneTop()->grab().save(artefactPath(QStringLiteral("bill_account_info_17.png")));

    // Typing the current balance gives 500 - 500 = 0. The line stays in the bill with no amount
    // shown, and it is read through itemList again instead of through the earlier reference.
    choose(info, {{0, QStringLiteral("500")}});
    ASSERT_EQ(bm.account().itemList.size(), 1) << "the same account and shop make one line";
    EXPECT_DOUBLE_EQ(bm.account().itemList[0]->money, 0);
    EXPECT_EVENTUALLY(shownAmounts(info).isEmpty());
    EXPECT_NE(info->functionBar(), nullptr) << "the bar stays while the bill has a line";
}

// A transfer saves only when what goes in equals what goes out; the refusal is saveBill's and
// calls nobody back.
TEST_F(BillAccountInfoTest, ATransferSavesOnlyWhenItsLinesSumToZero)
{
    BillAccountInfo *info = open(18);
    // For type 18 the typed number is the amount itself. A single line of 200 leaves the sum at
    // 200, so saving is refused before any request is sent.
    choose(info, {{0, QStringLiteral("200")}});
    EXPECT_EVENTUALLY(info->functionBar() != nullptr);
    click(visibleIn<QWidget>(info, "accountSaveDraft"));
    EXPECT_EVENTUALLY_EQ(ui->tips, QStringList{QStringLiteral("转入转出金额之和必须相等。")});
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());
    EXPECT_EQ(saved, 0);

    // Only the second shop's cash field is typed; the first field still holds its prefilled 200,
    // so the lines become 200 and -200 and sum to 0. The untouched bank account makes no line,
    // hence two and not three.
    choose(info, {{2, QStringLiteral("-200")}});
    ASSERT_EQ(bm.account().itemList.size(), 2);
    EXPECT_EVENTUALLY_EQ(shownAmounts(info),
                         (QStringList{QStringLiteral("+") + roundToTotal(200.0), roundToTotal(-200.0)}));
    phoneTop()->grab().save(artefactPath(QStringLiteral("bill_account_info_18.png")));
    click(visibleIn<QWidget>(info, "accountPlace"));
    // Exactly one request in total also shows that the refused attempt above sent none.
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 1);
    EXPECT_EVENTUALLY_EQ(saved, 1);
    EXPECT_TRUE(ui->confirms.isEmpty()) << "processing asks no confirmation";
    const Json sent = server.requestsTo(QStringLiteral("bill/info"))[0].bodyJson();
    // Placing sends status 1, the value the rollback test below uses for a processed bill.
    EXPECT_EQ(sent["status"], 1);
    EXPECT_EQ(deleted, 0);
}

// The sum shows without its sign; a typed amount is the line's change itself; the remove mark
// empties a line and keeps the bar.
TEST_F(BillAccountInfoTest, LinesAreEditedAndRemovedInPlace)
{
    addLine("1001", 1, -300);
    addLine("1002", 1, 100);
    BillAccountInfo *info = open(17);
    auto *sum = visibleIn<SuperRichText>(info, "accountSum");
    ASSERT_NE(sum, nullptr);
    // The lines sum to -300 + 100 = -200, and the total reads 200.
    EXPECT_EQ(sum->plainText(), QStringLiteral("合计：") + roundToTotal(200.0));
    EXPECT_EQ(bm.account().itemList[0]->shopName, QStringLiteral("总店")) << "names come from the loaded shops";

    const auto lines = info->findChildren<QWidget *>(QStringLiteral("accountLine"));
    ASSERT_EQ(lines.size(), 2);
    click(lines[1]);
    QWidget *field = nullptr;
    EXPECT_EVENTUALLY((field = visibleIn<QWidget>(root(), "inputField")) != nullptr);
    ASSERT_NE(field, nullptr);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Selects the whole content of the input, so that 50 replaces the old amount instead of being
    // added to it.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    typeText(focus, QStringLiteral("50"));
    click(visibleIn<QWidget>(root(), "inputOk"));
    EXPECT_EVENTUALLY_EQ(bm.account().itemList[1]->money, 50.0);
    // Here 50 is not taken as a new balance, even for type 17: the line becomes 50 and the sum
    // -300 + 50 = -250.
    EXPECT_DOUBLE_EQ(bm.account().sumMoney, -250);
    EXPECT_EVENTUALLY_EQ(shownAmounts(info),
                         (QStringList{roundToTotal(-300.0), QStringLiteral("+") + roundToTotal(50.0)}));

    // The mark is looked up anew in each round. An emptied line no longer offers one, so the
    // second lookup finds the other line's mark; the event turn between them lets the body redraw.
    for (int i = 0; i < 2; ++i) {
        QWidget *mark = visibleIn<QWidget>(info, "accountLineRemove");
        ASSERT_NE(mark, nullptr);
        click(mark);
        QApplication::processEvents();
    }
    EXPECT_EVENTUALLY(shownAmounts(info).isEmpty());
    EXPECT_EQ(bm.account().itemList.size(), 2);
    EXPECT_DOUBLE_EQ(bm.account().sumMoney, 0);
    EXPECT_NE(info->functionBar(), nullptr);
}

} // namespace

namespace {

// Deleting a draft and turning a processed bill back into a draft call back only once the server
// has agreed; a refusal leaves the page and calls nobody.
TEST_F(BillAccountInfoTest, DeleteAndRollbackCallBackOnlyOnSuccess)
{
    Firm::data.deleteBill = true;
    Firm::data.modifyBill = true;
    struct Case
    {
        const char *button;
        const char *method;
        const char *path;
        qint64 status;
    };
    // The draft has status 0 and is deleted, the processed bill has status 1 and is rolled back.
    // The expected callback differs too: deleted for the first, saved for the second.
    for (const Case &c :
         {Case{"accountDelete", "DELETE", "bill/info", 0}, Case{"accountRollback", "POST", "bill/rollback", 1}}) {
        SCOPED_TRACE(c.button);
        bm.account().itemList.clear();
        addLine("1001", 1, 100);
        bm.id = 900;
        bm.code = QStringLiteral("ZZ-900");
        bm.status = c.status;
        deleted = saved = 0;
        BillAccountInfo *info = open(18);
        QWidget *holder = phoneTop();
        // The refusal comes first and on the same page as the acceptance, so the second round also
        // shows that the body can still be used after a refused attempt.
        for (bool accept : {false, true}) {
            SCOPED_TRACE(accept);
            server.onJson(c.method, c.path, accept ? ok() : Json{{"retCode", -1}, {"msg", "拒绝"}});
            ui->toasts.clear();
            ui->tips.clear();
            // Requests pile up over the rounds, so each click is measured against the count just
            // before it: one confirmed click, one request.
            const auto before = server.requestsTo(QString::fromLatin1(c.path)).size();
            click(visibleIn<QWidget>(info, c.button));
            QWidget *yes = nullptr;
            EXPECT_EVENTUALLY((yes = visible(QStringLiteral("confirmButton"))) != nullptr);
            click(yes);
            EXPECT_EVENTUALLY_EQ(server.requestsTo(QString::fromLatin1(c.path)).size(), before + 1);
            if (!accept) {
                // The refusal is told to the user once its answer is in.
                EXPECT_EVENTUALLY((toastTexts() + ui->tips).join(u' ').contains(QStringLiteral("拒绝")));
                EXPECT_EQ(deleted + saved, 0);
                EXPECT_EQ(phoneTop(), holder);
                // Clears the refusal's toast before the button is pressed again for the accepted
                // round.
                ToastHost::dismissAll();
                continue;
            }
            if (c.status == 0) {
                EXPECT_EVENTUALLY_EQ(deleted, 1);
                EXPECT_EVENTUALLY(phoneTop() != holder) << "a deleted bill closes the page";
            } else {
                EXPECT_EVENTUALLY_EQ(saved, 1);
            }
            // The sum catches a callback of the wrong kind as well as a doubled one.
            EXPECT_EQ(deleted + saved, 1);
        }
        // A deleted bill has closed its page already. If the page is still on top, as it may be
        // after a rollback, it is popped here so that the next case starts without it.
        if (phoneTop() == holder)
            PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() != holder);
    }
}

} // namespace
