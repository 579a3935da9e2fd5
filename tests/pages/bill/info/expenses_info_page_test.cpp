#include "bill_head_rows_fixture.h"

#include "model/bill/bill_subject.h"
#include "pages/bill/info/expenses_info_page.h"
#include "sys_routes.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/pop_menu_button.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVariantAnimation>

#include "widgets/editor/text_editor.h"

namespace {

// The fee and income lines page on a bill, against the stand-in's subject lists.
class ExpensesInfoPageTest : public BillHeadRowsFixture
{
protected:
    void SetUp() override
    {
        BillHeadRowsFixture::SetUp();
        // Opening goes through Routes by page type, so the app's route table must be in place
        // before a test body runs.
        Routes::setRoutes(appRouteTable());
        // The parent code picks the reply: 6403 gives two fees, 6003 one income, and another code
        // an empty list with a normal status.
        server.on("GET", "base/subject/list", [](const StandinServer::Request &r) {
            const QString par = r.query.queryItemValue(QStringLiteral("par_code"));
            Json ls = Json::array();
            if (par == QStringLiteral("6403")) {
                ls.push_back(Json{{"code", "640301"}, {"name", "运费"}, {"sort_id", 1}});
                ls.push_back(Json{{"code", "640302"}, {"name", "装卸费"}, {"sort_id", 2}});
            } else if (par == QStringLiteral("6003")) {
                ls.push_back(Json{{"code", "600301"}, {"name", "返利"}, {"sort_id", 1}});
            }
            return StandinServer::Reply::json(ok(Json{{"ls", ls}}));
        });
    }

    // Builds fee, income and account lines alike. The name repeats the code until a test sets
    // another. On a goods bill's fees, types 0 and 2 count as paid by the firm, while 1 means the
    // other side advanced the money.
    static std::shared_ptr<SubjectItem> line(const QString &code, double money, qint64 type)
    {
        auto item = std::make_shared<SubjectItem>();
        item->code = code;
        item->name = code;
        item->money = money;
        item->type = type;
        return item;
    }

    // Opens the page on the bill and waits until both lists are in.
    ExpensesInfoPage *open(qint64 type, bool goodsBill)
    {
        bm->typeId = type;
        Firm::billConfigList.insert(type, billConfig(type, QStringLiteral("草稿,已审核")));
        // The page may still be open when the test ends: its answer goes where the test no longer is.
        result = std::make_shared<QVariant>();
        // The coroutine outlives this statement, but the lambda object does not. Everything is
        // therefore passed as a parameter, which is copied into the coroutine's frame; a capture
        // would dangle after the first suspension.
        [](std::shared_ptr<QVariant> answer, BM *bill, bool goods) -> QCoro::Task<void> {
            const QVariant r = co_await Routes::inst().to<ExpensesInfoPage>({.bm = bill, .goodsBill = goods});
            *answer = r.isValid() ? r : QVariant(QStringLiteral("none"));
        }(result, bm.get(), goodsBill);
        ExpensesInfoPage *page = nullptr;
        // The cast is repeated on each poll, and loaded() is asked only once it succeeds. A
        // timeout can leave page null, which is why the callers assert on it.
        EXPECT_EVENTUALLY((page = qobject_cast<ExpensesInfoPage *>(top())) != nullptr && page->loaded());
        return page;
    }

    // Hidden widgets of the same name are skipped, and the last visible match wins. Null means
    // that none is on show, so tests also use it to prove absence.
    template <class T = QWidget> T *shown(const QString &name) const
    {
        T *found = nullptr;
        for (T *w : window->findChildren<T *>(name))
            if (w->isVisible())
                found = w;
        return found;
    }

    // Gives an empty string when no tips dialog is visible, so comparing with QString() checks
    // that nothing was refused.
    QString tipsText() const
    {
        auto *tips = shown<QLabel>(QStringLiteral("tipsContent"));
        return tips ? tips->text() : QString();
    }

    std::shared_ptr<QVariant> result = std::make_shared<QVariant>();
};

TEST_F(ExpensesInfoPageTest, EachBillTypeShowsItsSections)
{
    ExpensesInfoPage *page = open(16, false);
    ASSERT_NE(page, nullptr);
    auto *title = shown<QLabel>(QStringLiteral("expensesTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("相关收入"));
    EXPECT_EQ(shown(QStringLiteral("expensesTabs")), nullptr);
    EXPECT_EVENTUALLY(shown(QStringLiteral("incomeCard0")) != nullptr);
    // The server's request list grows through the whole test, so this count holds only before the
    // second opening.
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/subject/list")).size(), 1) << "no fee subjects for an income bill";
    shot(QStringLiteral("expenses_income_bill"));
    Routes::inst().back();
    // The old page must be gone before the next open(), whose cast would otherwise accept it at
    // once.
    EXPECT_EVENTUALLY(result->isValid());

    bm->expenses().itemList = {line(QStringLiteral("640301"), 30, 0)};
    page = open(15, false);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(title = shown<QLabel>(QStringLiteral("expensesTitle")), nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("相关费用"));
    // Cards count from 0 and the bill holds one fee, 640301. A second card shows that the served
    // subject 640302 was added to it.
    EXPECT_EVENTUALLY(shown(QStringLiteral("expenseCard1")) != nullptr);
    // The 30 has type 0, which would call for a payment on a goods bill, but not on this type.
    EXPECT_FALSE(page->hasMyPay());
    EXPECT_EQ(shown(QStringLiteral("expensesPayBand")), nullptr);
    shot(QStringLiteral("expenses_expense_bill"));
    Routes::inst().back();
    EXPECT_EVENTUALLY(result->isValid());

    page = open(6, true);
    ASSERT_NE(page, nullptr);
    auto *tabs = shown<TextTabBar>(QStringLiteral("expensesTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // The bill still carries the 640301 line from the opening before, yet the page takes no fee
    // line from it.
    EXPECT_TRUE(page->expenseLines().itemList.isEmpty());
    EXPECT_EQ(shown(QStringLiteral("expenseAdd")), nullptr) << "an order has no fee column";
    tap(tabs->tab(1));
    EXPECT_EVENTUALLY(shown(QStringLiteral("incomeCard0")) != nullptr);
    shot(QStringLiteral("expenses_order_income"));
}

TEST_F(ExpensesInfoPageTest, FeesTheFirmPaysNeedPaymentsOfTheSameSum)
{
    // Types 0 and 2 both fall to the firm: 100 + 50 = 150 is owed, against an account line at 0.
    bm->expenses().itemList = {line(QStringLiteral("640301"), 100, 0), line(QStringLiteral("640302"), 50, 2)};
    auto account = line(QStringLiteral("1001"), 0, 0);
    account->name = QStringLiteral("现金");
    bm->expCash().itemList = {account};
    ExpensesInfoPage *page = open(4, true);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->hasMyPay());
    tap(page->findChild<QWidget *>(QStringLiteral("expensesConfirm")));
    // The expected text is built with the same translation and rounding helpers, so it follows
    // their format.
    EXPECT_EVENTUALLY_EQ(
        tipsText(),
        ttArgs(QStringLiteral("我方支付费用（我方垫付+我方自付）合计：%s，付款金额合计：%s，必须相等才能保存"),
               {roundToTotal(150.0), roundToTotal(0.0)}));
    shot(QStringLiteral("expenses_refused"));
    tap(shown(QStringLiteral("tipsButton")));
    EXPECT_EVENTUALLY(shown(QStringLiteral("tipsDialog")) == nullptr);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(bm->expCash().itemList[0]->money, 0) << "nothing written before a confirm";

    QWidget *tick = nullptr;
    EXPECT_EVENTUALLY((tick = shown(QStringLiteral("payTick"))) != nullptr);
    tap(tick);
    // Ticking the only account fills in what is still owed, 150 - 0 = 150. This is the page's
    // line; the bill's account changes with the confirm below.
    EXPECT_EVENTUALLY_EQ(page->payLines().itemList[0]->money, 150.0);
    EXPECT_TRUE(page->payLines().itemList[0]->isSelect);
    shot(QStringLiteral("expenses_ticked"));
    tap(page->findChild<QWidget *>(QStringLiteral("expensesConfirm")));
    EXPECT_EVENTUALLY_EQ(*result, QVariant(true));
    EXPECT_EQ(bm->expCash().itemList[0]->money, 150.0);
    EXPECT_TRUE(bm->expCash().itemList[0]->isSelect);
    // The income line the bill lacked is appended, at 0.
    EXPECT_NE(bm->expenses().findItem(QStringLiteral("600301")), nullptr);
}

TEST_F(ExpensesInfoPageTest, CentsPaidExactlyConfirm)
{
    // As doubles, 10.10 + 20.20 gives 30.299999999999997, which is not the value stored for 30.30.
    // A bare equality test would refuse this payment, so the sums have to be compared as rounded
    // amounts.
    bm->expenses().itemList = {line(QStringLiteral("640301"), 10.10, 0), line(QStringLiteral("640302"), 20.20, 2)};
    auto account = line(QStringLiteral("1001"), 30.30, 2);
    bm->expCash().itemList = {account};
    ExpensesInfoPage *page = open(1, true);
    ASSERT_NE(page, nullptr);
    tap(page->findChild<QWidget *>(QStringLiteral("expensesConfirm")));
    EXPECT_EVENTUALLY_EQ(*result, QVariant(true));
    EXPECT_EQ(tipsText(), QString());
}

TEST_F(ExpensesInfoPageTest, BackLeavesTheBillAsItWas)
{
    bm->expenses().itemList = {line(QStringLiteral("640301"), 100, 1)};
    ExpensesInfoPage *page = open(1, true);
    ASSERT_NE(page, nullptr);
    // One edit hits a fee the bill has, the other a fee only the subject list supplied. Going back
    // must neither change the first nor append the second.
    page->expenseLines().findItem(QStringLiteral("640301"))->money = 5;
    page->expenseLines().findItem(QStringLiteral("640302"))->money = 7;
    Routes::inst().back();
    EXPECT_EVENTUALLY_EQ(*result, QVariant(QStringLiteral("none")));
    ASSERT_EQ(bm->expenses().itemList.size(), 1);
    EXPECT_EQ(bm->expenses().itemList[0]->money, 100.0);
}

TEST_F(ExpensesInfoPageTest, SortPicksFlipOrStartDescending)
{
    ExpensesInfoPage *page = open(4, true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->sortIndex(), 0);
    EXPECT_FALSE(page->sortAsc());
    EXPECT_EQ(page->expenseLines().itemList[0]->code, QStringLiteral("640302")) << "descending by code";
    // Picking the current column again flips its direction; the other column picked below starts
    // descending, although the order was ascending just before.
    page->setSortType(0, true);
    EXPECT_TRUE(page->sortAsc());
    EXPECT_EQ(page->expenseLines().itemList[0]->code, QStringLiteral("640301"));
    page->setSortType(2, true);
    EXPECT_EQ(page->sortIndex(), 2);
    EXPECT_FALSE(page->sortAsc());
    // The picked column is also written to the preferences, not just kept in the page.
    const std::optional<Json> stored = Prefs::getInstance().getObject(QStringLiteral("subjectSort"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)["sort_index"].get<int>(), 2);
}

TEST_F(ExpensesInfoPageTest, ATappedFeeCardTakesTheSelectionTypedAmountAndType)
{
    // An income with an amount puts the initial selection in the income list, so the tap on a fee
    // card has to move it across lists.
    bm->expenses().itemList = {line(QStringLiteral("600301"), 8, 0)};
    ExpensesInfoPage *page = open(4, true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->selectedSubject(), &page->incomeLines()) << "the income with an amount is selected at load";
    EXPECT_EQ(page->selectedIndex(), std::optional<qsizetype>(0));
    // The income of 8 also has type 0, but only fees can call for a payment, and none has an
    // amount yet.
    EXPECT_FALSE(page->hasMyPay());

    QWidget *card = nullptr;
    EXPECT_EVENTUALLY((card = shown(QStringLiteral("expenseCard0"))) != nullptr);
    ASSERT_NE(card, nullptr);
    tap(card, QPoint(card->width() / 2, 8));
    EXPECT_EVENTUALLY(page->selectedSubject() == &page->expenseLines());
    EXPECT_EQ(page->selectedIndex(), std::optional<qsizetype>(0));
    auto *field = qobject_cast<QLineEdit *>(card->findChild<TextEditor *>()->field());
    ASSERT_NE(field, nullptr);
    // Only the card was tapped, so the focus must come from the selection.
    EXPECT_EVENTUALLY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("12.5"));
    // The amount follows the keystrokes, with no Enter or loss of focus needed.
    EXPECT_EQ(page->expenseLines().itemList[0]->money, 12.5);
    EXPECT_TRUE(page->hasMyPay()) << "a fee without a chosen type is ours to pay";
    EXPECT_EVENTUALLY(shown(QStringLiteral("expensesPayBand")) != nullptr);

    auto *menuButton = shown<PopMenuButton>(QStringLiteral("expenseTypeMenu"));
    ASSERT_NE(menuButton, nullptr);
    tap(menuButton);
    EXPECT_EVENTUALLY(menuButton->menu() != nullptr && menuButton->menu()->isVisible());
    ASSERT_NE(menuButton->menu(), nullptr);
    menuButton->menu()->grab().save(artefactPath(QStringLiteral("expenses_type_menu.png")));
    // The menu is a popup of its own: the second entry, "对方垫付".
    QTest::mouseClick(menuButton->menu(), Qt::LeftButton, {}, QPoint(20, PopMenuButton::kEntryHeight + 10));
    // The click lies 10 pixels into the second entry, which sets type 1. The fee keeps its 12.5
    // but no longer counts as the firm's.
    EXPECT_EVENTUALLY_EQ(page->expenseLines().itemList[0]->type, qint64(1));
    EXPECT_FALSE(page->hasMyPay()) << "a fee the other side advanced needs no payment";
    // The income line has the same index, 0, in its own list and must not take the fee's type.
    EXPECT_EQ(page->incomeLines().itemList[0]->type, 0);
}

// A refused confirm brings the payments at the page's end into view through an eased scroll.
TEST_F(ExpensesInfoPageTest, ARefusedConfirmScrollsToTheEnd)
{
    // At this height the content overflows, which gives the scroll bar a range to travel.
    window->resize(420, 240);
    bm->expenses().itemList = {line(QStringLiteral("640301"), 100, 0), line(QStringLiteral("640302"), 50, 2)};
    auto account = line(QStringLiteral("1001"), 0, 0);
    account->name = QStringLiteral("现金");
    bm->expCash().itemList = {account};
    ExpensesInfoPage *page = open(4, true);
    ASSERT_NE(page, nullptr);
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    // Starting from the top fixes the animation's start value at 0 and leaves it the full distance
    // to cover.
    bar->setValue(0);
    EXPECT_EQ(page->endScroll(), nullptr);
    tap(page->findChild<QWidget *>(QStringLiteral("expensesConfirm")));
    EXPECT_EVENTUALLY(!tipsText().isEmpty());
    const QVariantAnimation *scroll = page->endScroll();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->easingCurve().type(), QEasingCurve::InOutCubic);
    EXPECT_EQ(scroll->startValue().toDouble(), 0.0);
    EXPECT_EQ(scroll->endValue().toDouble(), double(bar->maximum()));
    // Both conditions matter: the bar must have reached the end and the animation must have
    // stopped there. The dialog is still open meanwhile, as the scroll does not wait for it to be
    // dismissed.
    EXPECT_EVENTUALLY(bar->value() == bar->maximum() && scroll->state() == QAbstractAnimation::Stopped);
    shot(QStringLiteral("expenses_refused_end"));
    tap(shown(QStringLiteral("tipsButton")));
    EXPECT_EVENTUALLY(shown(QStringLiteral("tipsDialog")) == nullptr);
}

} // namespace
