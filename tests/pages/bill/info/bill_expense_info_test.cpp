/*
 * Drives the body of an income bill (type 16) with taps, typed text and real page routes, against
 * a server object that answers from handlers set in the tests. body16 fills the shared bill model
 * with lines and a cash sum, places a BillExpenseInfo in the host and gives it callbacks that
 * count saves and deletions. The tests find widgets by object name, act on them, and compare the
 * shown text, the model and the requests received. Dialogs and pages come and go through the event
 * loop, so a step is usually awaited before the next tap. Tests that call body16 in a loop clear
 * the lines first, since the model lives on between rounds.
 */
#include "bill_head_rows_fixture.h"

#include "model/bill/bill_subject.h"
#include "pages/bill/info/bill_expense_info.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/expenses_info_page.h"
#include "pages/partner/tp_search_page.h"
#include "support/shown_toasts.h"
#include "sys_routes.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// The expense and income body of a bill in a host, with real dialogs.
class BillExpenseInfoTest : public BillHeadRowsFixture
{
protected:
    // Both rights are granted here, so a button that a test finds missing is missing because of
    // the bill's state and not because of the user's rights.
    void SetUp() override
    {
        BillHeadRowsFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        footer = std::make_unique<BillFooterProvider>();
        FirmData &me = Firm::data;
        me.modifyBill = true;
        me.deleteBill = true;
        // Parent code 6003 has one subject and other parents get an empty list. The code 600301 is
        // also the one body16 gives its first line, which is how an amount entered on the lines
        // page finds its way back to that line.
        server.on("GET", "base/subject/list", [](const StandinServer::Request &r) {
            Json ls = Json::array();
            if (r.query.queryItemValue(QStringLiteral("par_code")) == QStringLiteral("6003"))
                ls.push_back(Json{{"code", "600301"}, {"name", "收入1"}, {"sort_id", 1}});
            return StandinServer::Reply::json(ok(Json{{"ls", ls}}));
        });
    }

    // The provider is released after the base teardown, because a body placed by body16 was given
    // it and may still be alive until then.
    void TearDown() override
    {
        BillHeadRowsFixture::TearDown();
        footer.reset();
    }

    // Handed to the bodies by body16. A change in the model reaches the footer when
    // notifyListeners is called on it.
    std::unique_ptr<BillFooterProvider> footer;

    // Puts one line per amount into the model and returns the body, already placed in the host.
    // Lines are appended, not replaced, so a second call in one test needs itemList cleared before
    // it. For example {10, 20} gives 收入1 with 10 and 收入2 with 20.
    BillExpenseInfo *body16(const QList<double> &amounts, double cash)
    {
        bm->typeId = 16;
        BillConfigData cfg = billConfig(16, QStringLiteral("草稿,已审核"));
        // The second step name, 已审核, returns in the tests as the text of the placing button and
        // inside the questions.
        Firm::billConfigList.insert(16, cfg);
        int code = 1;
        for (double a : amounts) {
            auto item = std::make_shared<SubjectItem>();
            item->code = QStringLiteral("60030%1").arg(code);
            item->name = QStringLiteral("收入%1").arg(code++);
            item->money = a;
            bm->expenses().itemList.append(item);
        }
        // The sum is derived from the lines, so it is refreshed after the last append and before
        // the body is built and shows the total.
        bm->expenses().refreshMoney();
        bm->cash().sumMoney = cash;
        // The last two arguments are the callbacks for a deletion and for a save. They just count,
        // which lets a test see how often the page was told as well as whether it was.
        return place(new BillExpenseInfo(
            *head, *body, *footer, *bm, [this] { ++deleted; }, [this](const EffectBillData &) { ++saved; }));
    }

    // The texts of the footer's buttons, left to right.
    QStringList footerTexts() const
    {
        QStringList out;
        QWidget *bar = shown(QStringLiteral("expenseFooter"));
        if (!bar)
            return out;
        // Walking the layout by index gives the order on screen. An item without a widget, or with
        // one that is no ExButton, fails the cast and is skipped.
        for (int i = 0; i < bar->layout()->count(); ++i)
            if (auto *button = qobject_cast<ExButton *>(bar->layout()->itemAt(i)->widget()))
                out << button->text();
        return out;
    }

    // Empty while no total is visible, so a comparison fails with a readable difference instead of
    // reading through a null pointer.
    QString totalText() const
    {
        auto *total = shown<SuperRichText>(QStringLiteral("expenseTotal"));
        return total ? total->plainText() : QString();
    }

    // One "title=value" text per visible row. A row without a value ends at the equals sign, and
    // rows that exist but are hidden are left out.
    QStringList lineTexts() const
    {
        QStringList out;
        for (ClickItem *row : window->findChildren<ClickItem *>(QStringLiteral("expenseLine")))
            if (row->isVisible())
                out << row->params().title + QLatin1Char('=') + row->params().value.value_or(QString());
        return out;
    }

    // Waits for the button first, so it may be called while the question is still opening. It
    // returns after the message has gone, otherwise the next tap could land on a dialog that is
    // closing.
    void answer(bool yes)
    {
        QWidget *button = nullptr;
        EXPECT_EVENTUALLY((button = shown(yes ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton"))) !=
                          nullptr);
        tap(button);
        EXPECT_EVENTUALLY(dialogText().isEmpty());
    }

    // Replaces the amount in the open input dialog and confirms it. If the field never shows up,
    // the failed expectation is recorded and nothing is typed.
    void enterInput(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = shown<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        if (!field)
            return;
        field->field()->setFocus();
        // keyClicks inserts at the cursor, so the present content is selected and removed first;
        // with 10 in the field, typing 25.5 would otherwise mix the two numbers.
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        QTest::keyClicks(field->field(), text);
        tap(shown(QStringLiteral("inputOk")));
    }

    // A fixture object is built anew for each test, so both counters start at 0, but they add up
    // over the rounds of a loop inside one test.
    int saved = 0;
    int deleted = 0;

    // Gives the last visible match in findChildren order, or null. With several rows of the same
    // name this is therefore not the first row.
    template <class T = QWidget> T *shown(const QString &name) const
    {
        T *found = nullptr;
        for (T *w : window->findChildren<T *>(name))
            if (w->isVisible())
                found = w;
        return found;
    }

    // Covers the two kinds of dialog, a question and a plain tip. An empty text means that neither
    // is visible, which the tests take as the sign that the dialog has closed.
    QString dialogText()
    {
        if (auto *q = shown<SuperRichText>(QStringLiteral("confirmMessage")))
            return q->plainText();
        if (auto *t = shown<QLabel>(QStringLiteral("tipsContent")))
            return t->text();
        return {};
    }
};

// Two lines of 0 draw no row but still count as lines, so the footer and its placing button are
// there. Emptying itemList is what removes the footer, not the amounts.
TEST_F(BillExpenseInfoTest, ANewBillListsNoZeroLinesButKeepsItsFooter)
{
    BillExpenseInfo *info = body16({0, 0}, 0);
    EXPECT_EQ(info->expTypeName(), QStringLiteral("收入"));
    EXPECT_EQ(info->cashTypeName(), QStringLiteral("收款"));
    EXPECT_EVENTUALLY_EQ(totalText(), QStringLiteral("合计：") + roundToTotal(0.0));
    EXPECT_EQ(shown(QStringLiteral("expenseLine")), nullptr);
    EXPECT_NE(shown(QStringLiteral("expensePlace")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("expenseDelete")), nullptr) << "a new draft cannot be deleted";
    shot(QStringLiteral("expense_body_new"));

    // The footer follows the page's footer notifier: a subject without lines shows no buttons.
    bm->expenses().itemList.clear();
    EXPECT_NE(shown(QStringLiteral("expenseFooter")), nullptr) << "not redrawn before it is told";
    footer->notifyListeners();
    EXPECT_EVENTUALLY(shown(QStringLiteral("expenseFooter")) == nullptr);
}

// The dialog depends on three things: line sum, cash and partner. With lines of 100 and cash of
// 80, a partner can carry the open 20 and the question says so; without a partner the sums have to
// match, and a tip refuses. With 100 and 100 the plain question comes, and lines that are all 0
// ask for an entry first.
TEST_F(BillExpenseInfoTest, PlacingAsksByTheSumsAndThePartner)
{
    struct Case
    {
        QList<double> income;
        double cash;
        bool partner;
        QString text;
    };
    // The step name as body16 configures it; it fills the placeholders of the expected questions.
    const QString step = QStringLiteral("已审核");
    // For the pair 10.10 and 20.20 the binary sum need not be bit for bit the number 30.30, so a
    // plain comparison of doubles could refuse a bill that balances.
    const QList<Case> cases = {
        {QList<double>{100}, 80, true,
         ttArgs(QStringLiteral("%s后，将更新财务收支信息，未核销金额将计入%s往来账款，\n\n确认%s吗?"),
                {step, QStringLiteral("张三"), step})},
        {QList<double>{100}, 80, false,
         ttArgs(QStringLiteral("请输入%s金额。\n\n如果没有选择往来单位，则【%s类型合计】必须和【%s金额】相等"),
                {QStringLiteral("收款"), QString(), QStringLiteral("收款")})},
        {QList<double>{100}, 100, false, ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"), {step, step})},
        // Cents summed in doubles still match the money to the cent.
        {QList<double>{10.10, 20.20}, 30.30, false,
         ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"), {step, step})},
        {QList<double>{0}, 0, true,
         ttArgs(QStringLiteral("请添加与%s金额对应的%s类型再保存"), {QStringLiteral("收款"), QStringLiteral("收入")})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // body16 appends, so lines left by the round before would count into this round's sum.
        bm->expenses().itemList.clear();
        // A default TpData stands for a bill without a partner.
        bm->customer = c.partner ? partner(5, QStringLiteral("张三")) : TpData{};
        BillExpenseInfo *info = body16(c.income, c.cash);
        QWidget *placeButton = nullptr;
        EXPECT_EVENTUALLY((placeButton = shown(QStringLiteral("expensePlace"))) != nullptr);
        ASSERT_NE(placeButton, nullptr);
        tap(placeButton);
        EXPECT_EVENTUALLY_EQ(dialogText(), c.text);
        // A question has a cancel button, a tip has just its own one. Whichever is found closes
        // the dialog without placing the bill.
        QWidget *close = nullptr;
        EXPECT_EVENTUALLY((close = shown(QStringLiteral("cancelButton"))
                                       ? shown(QStringLiteral("cancelButton"))
                                       : shown(QStringLiteral("tipsButton"))) != nullptr);
        tap(close);
        EXPECT_EVENTUALLY(dialogText().isEmpty());
        EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty()) << "nothing is saved";
        // Removed before the next round builds its own body, so that lookups by name do not meet
        // widgets of two bodies in the same window.
        delete info;
    }
}

// The lines page's answer sums the lines again, as an absolute value; going back changes nothing.
TEST_F(BillExpenseInfoTest, TheTypeButtonTakesTheLinesPageAnswer)
{
    BillExpenseInfo *info = body16({0}, 0);
    ASSERT_NE(info, nullptr);
    tap(shown(QStringLiteral("expenseTypeButton")));
    ExpensesInfoPage *page = nullptr;
    // Being on top is not enough: the page opens before the server has answered, and findItem
    // below needs the loaded lines.
    EXPECT_EVENTUALLY((page = qobject_cast<ExpensesInfoPage *>(top())) != nullptr && page->loaded());
    ASSERT_NE(page, nullptr);
    // This changes the page's own item. The check after going back proves that the bill holds its
    // own value, still 0, until the page is confirmed.
    page->incomeLines().findItem(QStringLiteral("600301"))->money = 9;
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == host);
    EXPECT_EQ(bm->expenses().itemList[0]->money, 0) << "back keeps the bill";
    EXPECT_TRUE(lineTexts().isEmpty());

    tap(shown(QStringLiteral("expenseTypeButton")));
    EXPECT_EVENTUALLY((page = qobject_cast<ExpensesInfoPage *>(top())) != nullptr && page->loaded());
    ASSERT_NE(page, nullptr);
    // A negative amount separates the two uses of the number: the row shows -42.5 as entered,
    // while sumMoney and the total show 42.5.
    page->incomeLines().findItem(QStringLiteral("600301"))->money = -42.5;
    tap(page->findChild<QWidget *>(QStringLiteral("expensesConfirm")));
    EXPECT_EVENTUALLY(top() == host);
    EXPECT_EVENTUALLY_EQ(bm->expenses().sumMoney, 42.5);
    EXPECT_EVENTUALLY_EQ(totalText(), QStringLiteral("合计：") + roundToTotal(42.5));
    EXPECT_EQ(lineTexts(), QStringList{QStringLiteral("收入1=") + roundToTotal(-42.5)});
    shot(QStringLiteral("expense_body_lines"));
}

// A tapped line takes the typed amount (unreadable text counts as 0 and drops the row); the delete
// icon drops it at once.
TEST_F(BillExpenseInfoTest, ALineTakesTheTypedAmountOrGoesAway)
{
    struct Case
    {
        QString typed;
        QStringList lines;
        double sum;
    };
    // Typing 25.5 over the first 10 leaves 20 untouched and gives 45.5. A lone minus sign is no
    // number, so the first line falls to 0, its row goes and 20 remains.
    const QList<Case> cases = {
        {QStringLiteral("25.5"),
         {QStringLiteral("收入1=") + roundToTotal(25.5), QStringLiteral("收入2=") + roundToTotal(20.0)},
         45.5},
        {QStringLiteral("-"), {QStringLiteral("收入2=") + roundToTotal(20.0)}, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        bm->expenses().itemList.clear();
        BillExpenseInfo *info = body16({10, 20}, 0);
        ClickItem *first = nullptr;
        EXPECT_EVENTUALLY((first = shown<ClickItem>(QStringLiteral("expenseLine"))) != nullptr);
        // The wait above merely makes sure that rows exist, since shown returns the last one. The
        // first row is fetched here, as the expected texts assume a change to 收入1.
        first = window->findChildren<ClickItem *>(QStringLiteral("expenseLine")).value(0);
        ASSERT_NE(first, nullptr);
        tap(first->valueArea());
        auto *title = static_cast<QLabel *>(nullptr);
        EXPECT_EVENTUALLY((title = shown<QLabel>(QStringLiteral("inputTitle"))) != nullptr);
        if (title)
            EXPECT_EQ(title->text(), QStringLiteral("输入金额"));
        enterInput(c.typed);
        EXPECT_EVENTUALLY_EQ(lineTexts(), c.lines);
        // Read without waiting: the rows already show the new state, and the sum has to be in step
        // with them.
        EXPECT_EQ(bm->expenses().sumMoney, c.sum);
        EXPECT_EQ(totalText(), QStringLiteral("合计：") + roundToTotal(c.sum));
        delete info;
    }

    bm->expenses().itemList.clear();
    body16({10, 20}, 0);
    QWidget *del = nullptr;
    EXPECT_EVENTUALLY((del = shown(QStringLiteral("expenseLineDelete"))) != nullptr);
    tap(window->findChildren<QWidget *>(QStringLiteral("expenseLineDelete")).value(0));
    EXPECT_EVENTUALLY_EQ(lineTexts(), QStringList{QStringLiteral("收入2=") + roundToTotal(20.0)});
    // The line itself stays in itemList with money 0 and only its row disappears. So the list
    // still starts with 收入1, and 10 + 20 has become 0 + 20.
    EXPECT_EQ(bm->expenses().itemList[0]->money, 0);
    EXPECT_EQ(bm->expenses().sumMoney, 20);
}

// The partner row opens the search, takes the pick, and its clear icon empties it again.
TEST_F(BillExpenseInfoTest, ThePartnerRowPicksAndClears)
{
    server.on("GET", "base/tp/list", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(ok(Json::array({Json{{"id", 55}, {"name", "客户乙"}, {"type", 1}}})));
    });
    body16({100}, 0);
    ClickItem *row = nullptr;
    EXPECT_EVENTUALLY((row = shown<ClickItem>(QStringLiteral("expensePartner"))) != nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->params().title, QStringLiteral("客户/供应商"));
    // Without a partner the row shows a prompt in the hint colour and has no clear button, so
    // there is nothing to clear.
    EXPECT_EQ(row->valueText()->plainText(), QStringLiteral("请选择"));
    EXPECT_EQ(row->valueTextStyle().color, currentTheme().general.hint);
    EXPECT_EQ(row->clearButton(), nullptr);
    tap(row->valueArea());
    TpSearchPage *search = nullptr;
    // The search page is up before its list is answered; the tap on entry 0 needs a result to be
    // there.
    EXPECT_EVENTUALLY((search = qobject_cast<TpSearchPage *>(top())) != nullptr && !search->resultEntries().isEmpty());
    ASSERT_NE(search, nullptr);
    tap(search->resultEntries().at(0));
    EXPECT_EVENTUALLY(bm->customer.id == 55);
    // The row is looked up again after each change of the partner, because the body may have built
    // a new one and the earlier pointer would be stale.
    EXPECT_EVENTUALLY((row = shown<ClickItem>(QStringLiteral("expensePartner"))) != nullptr && row->valueText() &&
                      row->valueText()->plainText() == QStringLiteral("客户乙"));
    ASSERT_NE(row->clearButton(), nullptr);
    shot(QStringLiteral("expense_body_partner"));
    tap(row->clearButton());
    EXPECT_EVENTUALLY(!bm->customer.id.has_value());
    // The fallback "x" tells a missing name from an empty one: clearing has to leave an empty
    // string, and a name without a value would fail here.
    EXPECT_EQ(bm->customer.name.value_or(QStringLiteral("x")), QString());
    EXPECT_EVENTUALLY((row = shown<ClickItem>(QStringLiteral("expensePartner"))) != nullptr && row->valueText() &&
                      row->valueText()->plainText() == QStringLiteral("请选择"));
}

// A placed bill takes no input and offers only back to draft and print; the draft that comes back
// of a confirmed, accepted return tells the page; a refused one tells nothing.
TEST_F(BillExpenseInfoTest, APlacedBillIsReadOnlyAndGoesBackToDraft)
{
    bm->id = 800;
    bm->status = 1;
    bm->customer = partner(5, QStringLiteral("张三"));
    // Maker and accounting person get different names, so the label check below shows which of the
    // two is used.
    bm->makerName = QStringLiteral("王五");
    bm->accountName = QStringLiteral("李四");
    bm->accountTime = QStringLiteral("2026-03-02 09:00:00");
    body16({100}, 100);
    EXPECT_EVENTUALLY_EQ(footerTexts(), (QStringList{QStringLiteral("改为草稿"), QStringLiteral("打印")}));
    // Placing affects the controls in two ways: the type button and the delete icons are not shown
    // at all, while the total card and the partner row stay visible but disabled.
    EXPECT_EQ(shown(QStringLiteral("expenseTypeButton")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("expenseLineDelete")), nullptr);
    EXPECT_FALSE(shown(QStringLiteral("expenseTotalCard"))->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("expensePartner"))->isEnabled());
    EXPECT_FALSE(shown<ClickItem>(QStringLiteral("expenseLine"))->arrow()) << "no end mark";
    EXPECT_EQ(shown<QLabel>(QStringLiteral("billAccountName"))->text(), QStringLiteral("已审核 人：李四"));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("billAccountTime"))->text(),
              QStringLiteral("已审核 时间：2026-03-02 09:00:00"));
    shot(QStringLiteral("expense_body_placed"));
    tap(shown(QStringLiteral("expensePrint")));
    EXPECT_EVENTUALLY(top() != host);
    // The class is compared by its name in the meta object, which needs no header of the print
    // page.
    EXPECT_STREQ(top()->metaObject()->className(), "PrintBillPage");
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == host);

    server.onJson("POST", QStringLiteral("bill/rollback"), Json{{"retCode", -1}, {"msg", "已结账"}, {"data", nullptr}});
    // Each round cancels once and then confirms once. Counts run on over both rounds: the refused
    // one ends with 1 request and no save, the accepted one with 2 requests and 1 save.
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        if (accepted)
            server.onJson("POST", QStringLiteral("bill/rollback"), ok(nullptr));
        tap(shown(QStringLiteral("expenseRollback")));
        EXPECT_EVENTUALLY_EQ(dialogText(), QStringLiteral("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？"));
        answer(false);
        EXPECT_EQ(server.bodiesTo("POST", "bill/rollback").size(), accepted ? 1 : 0)
            << "a cancelled question sends nothing";
        tap(shown(QStringLiteral("expenseRollback")));
        EXPECT_EVENTUALLY(!dialogText().isEmpty());
        answer(true);
        EXPECT_EVENTUALLY_EQ(server.bodiesTo("POST", "bill/rollback").size(), accepted ? 2 : 1);
        // A count of 0 is true from the start, so the answer is given time to be handled first;
        // otherwise a callback after a refusal would come too late to be noticed.
        settle();
        EXPECT_EVENTUALLY_EQ(saved, accepted ? 1 : 0);
        EXPECT_EQ(bodyTold, accepted ? 1 : 0);
        // A dialog left open by the answer would cover the rollback button in the next round.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    }
}

// "删除" only on a saved draft; a refused delete leaves all as it was, an accepted one calls back.
TEST_F(BillExpenseInfoTest, ASavedDraftIsDeletedAfterItsQuestion)
{
    // An id on a bill that is not placed makes it a saved draft, the state in which the footer
    // offers 删除.
    bm->id = 800;
    bm->code = QStringLiteral("SR-008");
    server.onJson("DELETE", QStringLiteral("bill/info"), Json{{"retCode", -1}, {"msg", "已被引用"}, {"data", nullptr}});
    body16({100}, 100);
    // Set after body16, which stores a fresh config for type 16 and would overwrite the name. The
    // question still shows it, so the name is read when the question is built.
    Firm::billConfigList[16].typeName = QStringLiteral("收入单");
    EXPECT_EVENTUALLY_EQ(footerTexts(), (QStringList{QStringLiteral("删除"), QStringLiteral("打印"),
                                                     QStringLiteral("草稿"), QStringLiteral("已审核")}));
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        if (accepted)
            server.onJson("DELETE", QStringLiteral("bill/info"), ok(nullptr));
        tap(shown(QStringLiteral("expenseDelete")));
        EXPECT_EVENTUALLY_EQ(dialogText(), QStringLiteral("收入单：SR-008\n警告！单据删除后将不可恢复\n确认删除吗？"));
        answer(true);
        EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), accepted ? 2 : 1);
        settle();
        EXPECT_EVENTUALLY_EQ(deleted, accepted ? 1 : 0);
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    }
    // A deletion is reported through its own callback; the one for saves stays silent.
    EXPECT_EQ(saved, 0);
}

// An accepted placing shows the after-save buttons and empties the footer.
TEST_F(BillExpenseInfoTest, APlacingThatSavesShowsTheAfterSaveButtons)
{
    server.onJson("POST", QStringLiteral("bill/info"),
                  ok(Json{{"id", 700}, {"code", "SR-001"}, {"type_id", 16}, {"summary", ""}, {"settle", 0}}));
    body16({100}, 100);
    tap(shown(QStringLiteral("expensePlace")));
    // Lines and cash are both 100, so no open amount is left to mention and the plain question is
    // asked.
    EXPECT_EVENTUALLY_EQ(dialogText(), ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"),
                                              {QStringLiteral("已审核"), QStringLiteral("已审核")}));
    answer(true);
    EXPECT_EVENTUALLY_EQ(saved, 1);
    EXPECT_EQ(bodyTold, 1);
    const QList<Json> bodies = server.bodiesTo("POST", "bill/info");
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0]["status"], 1);
    // The body redraws itself when told: the bill page keeps it.
    EXPECT_EVENTUALLY(window->findChild<BillOkButtonList *>() != nullptr);
    EXPECT_EQ(shown(QStringLiteral("expenseFooter")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("expenseTotalCard")), nullptr);
}

// The body scrolls under a finger's drag as the goods body does.
TEST_F(BillExpenseInfoTest, TheBodyScrollsUnderADrag)
{
    QList<double> many;
    for (int i = 1; i <= 30; ++i)
        many << i;
    BillExpenseInfo *info = body16(many, 0);
    MousePanScrollView *view = info->scrollView();
    ASSERT_NE(view, nullptr);
    // Without an overflow there would be nothing to scroll, so the thirty lines have to exceed the
    // view before the drag starts.
    EXPECT_EVENTUALLY(view->verticalScrollBar()->maximum() > 0);
    const QPoint from = settledPoint(view, view->rect().center());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
    // Twenty moves of 10 pixels each lead 200 pixels up, which pushes the content up and raises
    // the scroll bar's value. The events go to the window handle, so they take the normal way to
    // whatever lies under the pointer.
    for (int dy = 10; dy <= 200; dy += 10)
        QTest::mouseMove(window->windowHandle(), from - QPoint(0, dy));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, from - QPoint(0, 200));
    EXPECT_EVENTUALLY(view->verticalScrollBar()->value() > 0);
}

// A picked partner whose record names no partner (a recent pick kept without its id) says so and
// keeps the bill's partner.
TEST_F(BillExpenseInfoTest, APickedRecordWithoutAPartnerIsRefused)
{
    // The entry has the id 55 of its own, but the record inside it holds a name and no id, which
    // is what makes it unusable as a partner.
    const PubItem kept{55, QStringLiteral("旧客户"), QString(), Json{{"name", "旧客户"}}, QString()};
    // Stored before the search is opened, as the page offers it among its recent chips.
    Prefs::getInstance().putObjectList(QStringLiteral("SearchCustomer"), {kept.toJson()});
    bm->customer = partner(5, QStringLiteral("张三"));
    body16({100}, 0);
    ClickItem *row = nullptr;
    EXPECT_EVENTUALLY((row = shown<ClickItem>(QStringLiteral("expensePartner"))) != nullptr);
    ASSERT_NE(row, nullptr);
    tap(row->valueArea());
    TpSearchPage *search = nullptr;
    EXPECT_EVENTUALLY((search = qobject_cast<TpSearchPage *>(top())) != nullptr && !search->recentChips().isEmpty());
    ASSERT_NE(search, nullptr);
    tap(search->recentChips().at(0));
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("往来单位的资料无法读取")));
    // The search closes although the pick was refused, and the bill goes on with partner 5.
    EXPECT_EQ(top(), host);
    EXPECT_EQ(bm->customer.id, std::optional<qint64>(5));
    EXPECT_EQ(bm->customer.name, std::optional<QString>(QStringLiteral("张三")));
    // The preferences are reached through one shared instance and outlive this test, so the entry
    // is removed, or a later search would offer it again.
    Prefs::getInstance().remove(QStringLiteral("SearchCustomer"));
}

} // namespace
