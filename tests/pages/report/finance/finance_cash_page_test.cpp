#include "pages/report/finance/finance_cash_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/sent_request.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/date/date_scope_page_selector.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/list/empty_list_widget.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/tab_bar/page_label_bar/page_controller.h"
#include "widgets/tab_bar/page_label_bar/scroll_page_bar.h"
#include "widgets/text/total_text.h"

#include <QLabel>
#include <QScrollArea>

namespace {

// A missing figure leaves its key out of the answer instead of sending 0, because the page treats
// the two differently: account 1003 below has neither key, while 1002 has "receipt_total" 0 and
// "pay_total" 200. The default shop 1 is what the ledger test later reads back from the line.
Json account(const char *code, const char *name, std::optional<double> receipt, std::optional<double> pay,
             qint64 shop = 1)
{
    Json j{{"subject_code", code}, {"subject_name", name}, {"shop_id", shop}, {"shop_name", "总店"}};
    if (receipt)
        j["receipt_total"] = *receipt;
    if (pay)
        j["pay_total"] = *pay;
    return j;
}

} // namespace

// The account in/out page in the phone layout against the stand-in's money paths; the clock
// stands at 2026-03-04 09:30.
class FinanceCashPageTest : public PhoneScreenFixture
{
protected:
    // The answers are registered here because opening the page already starts its requests. A test
    // may register a path again before it opens the page, as the failure test does, and counts on
    // the later registration being the one that answers.
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        // With the page's own "全部机构" in front, these two make the three entries open() waits for:
        // menu index 0 is all institutions, 1 is id 6 and 2 is id 7.
        server.onJson("GET", "base/shop/list",
                      ok(Json::array({Json{{"id", 6}, {"name", "西区店"}}, Json{{"id", 7}, {"name", "东区店"}}})));
        // Without "shop_id" the figures are 1200.5 - 300 = 900.5, with one they are 100 - 40 = 60.
        // The lambda captures the fixture because it reads holdTotal anew at each request.
        server.on("GET", "report/cash/total", [this](const StandinServer::Request &r) {
            const QString shop = r.query.queryItemValue(QStringLiteral("shop_id"));
            StandinServer::Reply reply =
                StandinServer::Reply::json(ok(Json{{"receipt_total", shop.isEmpty() ? 1200.5 : 100},
                                                   {"pay_total", shop.isEmpty() ? 300 : 40},
                                                   {"total", shop.isEmpty() ? 900.5 : 60}}));
            // A held reply stays unanswered until releaseHeld(), which keeps the page in the
            // middle of its load for as long as a test needs.
            reply.held = holdTotal;
            return reply;
        });
        // Any institution gets the same single account; all institutions get four that cover the
        // cases: both figures, a zero income with an expense, no figures at all, and a code
        // outside the three that have a colour of their own.
        server.on("GET", "report/cash/account", [](const StandinServer::Request &r) {
            const QString shop = r.query.queryItemValue(QStringLiteral("shop_id"));
            if (!shop.isEmpty())
                return StandinServer::Reply::json(ok(Json::array({account("1002", "西区银行", 100, 40, 6)})));
            return StandinServer::Reply::json(ok(
                Json::array({account("1001", "现金", 1200.5, 100), account("1002", "银行存款", 0, 200),
                             account("1003", "微信", std::nullopt, std::nullopt), account("1122", "其他账户", 5, 0)})));
        });
        // An empty ledger is enough here, as these tests look only at what the ledger was opened
        // with and what it asked for.
        server.onJson("GET", "report/finance/detail", ok(Json::array()));
    }

    void TearDown() override
    {
        // A failed ASSERT leaves a test early, possibly between holding a reply and releasing it,
        // so whatever is still held is let go before the base fixture is taken down.
        server.releaseHeld();
        PhoneScreenFixture::TearDown();
    }

    // Opens the page and returns it once its first load is over and the institutions have arrived.
    // The account request is part of the wait because a loading flag that is off does not by
    // itself show that a load has run. When the page never comes up the result is null, so callers
    // assert on it first.
    FinanceCashPage *open()
    {
        (void)Routes::inst().to<FinanceCashPage>({});
        FinanceCashPage *page = nullptr;
        // The assignment sits inside the condition so that each poll looks at the top page afresh,
        // and the && keeps loading() from being called on null.
        EXPECT_EVENTUALLY((page = qobject_cast<FinanceCashPage *>(phoneTop())) && !page->loading() &&
                          !server.requestsTo(QStringLiteral("report/cash/account")).isEmpty() &&
                          page->shops().size() == 3);
        return page;
    }

    // Gives the items of one request to the path, the latest when the index is negative, or an
    // empty list when there was none. A check that a key is absent also passes on that empty list,
    // so it needs a wait for the request or a positive check beside it.
    QStringList sent(const char *path, int index = -1) const
    {
        const auto list = server.requestsTo(QString::fromLatin1(path));
        if (list.isEmpty())
            return {};
        return sentItems(index < 0 ? list.last() : list.at(index));
    }

    // Compares the whole part before the first "=", so a longer key that merely begins the same
    // does not match, while a key sent with an empty value still counts as sent.
    static bool hasKey(const QStringList &items, const char *key)
    {
        for (const QString &item : items)
            if (item.section(u'=', 0, 0) == QLatin1String(key))
                return true;
        return false;
    }

    static QString text(QWidget *within, const char *name)
    {
        auto *l = within->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }

    // Joins the currency sign and the amount, which are separate parts of the widget. A minus
    // belongs to the amount, so -200 reads "¥-200"; without a currency label only the amount is
    // returned.
    static QString totalText(QWidget *within, const char *name)
    {
        auto *t = within->findChild<TotalText *>(QString::fromLatin1(name));
        if (!t)
            return QStringLiteral("<none>");
        return (t->currencyLabel() ? t->currencyLabel()->text() : QString()) + t->amountText();
    }

    // Picks an entry of the institution menu by its position, after waiting for the menu to exist
    // and show. It does not wait for the load that follows; callers do. A failed ASSERT_LT returns
    // from this helper only, and the test goes on.
    void chooseShop(FinanceCashPage *page, int index)
    {
        QTest::mouseClick(page->shopMenu(), Qt::LeftButton);
        EXPECT_EVENTUALLY(page->shopMenu()->menu() && page->shopMenu()->menu()->isVisible());
        const auto entries = page->shopMenu()->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
        ASSERT_LT(index, entries.size());
        QTest::mouseClick(entries[index], Qt::LeftButton);
    }

    // Read at each totals request, so a change affects later requests and leaves a reply already
    // held as it is.
    bool holdTotal = false;
};

// At start: today for every institution; the totals ask without "shop_id", and so does the
// account list, which passes 0 for all; the tiles and the cards show the answers.
TEST_F(FinanceCashPageTest, StartsOnTodayForEveryInstitution)
{
    configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("¥"); });
    FinanceCashPage *page = open();
    ASSERT_NE(page, nullptr);
    const QStringList total = sent("report/cash/total");
    const QStringList accounts = sent("report/cash/account");
    // The day is sent in whole seconds, 00:00:00 to 23:59:59, with the milliseconds written as
    // .000 at both ends.
    EXPECT_TRUE(total.contains(QStringLiteral("start_time=2026-03-04 00:00:00.000"))) << total.join(u'&').toStdString();
    EXPECT_TRUE(total.contains(QStringLiteral("end_time=2026-03-04 23:59:59.000"))) << total.join(u'&').toStdString();
    EXPECT_FALSE(hasKey(total, "shop_id")) << total.join(u'&').toStdString();
    EXPECT_FALSE(hasKey(accounts, "shop_id")) << accounts.join(u'&').toStdString();
    EXPECT_TRUE(accounts.contains(QStringLiteral("start_time=2026-03-04 00:00:00.000")))
        << accounts.join(u'&').toStdString();

    // Seven single days ending with today, titled by the day of the month. 2026 is no leap year,
    // so the 28th is followed by the 1st.
    QStringList titles;
    for (const DateScopeEntry &e : page->periods())
        titles << e.title;
    EXPECT_EQ(titles, (QStringList{"26号", "27号", "28号", "1号", "2号", "3号", "今日"}));
    EXPECT_EQ(page->periods().first().start, QDateTime(QDate(2026, 2, 26), QTime(0, 0)));
    EXPECT_EQ(page->periods().last().end, QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59)));
    EXPECT_EVENTUALLY(page->periodBar()->pageBar() != nullptr);

    EXPECT_EQ(text(page, "financeCashIncome"), QStringLiteral("¥1200.5"));
    EXPECT_EQ(text(page, "financeCashExpense"), QStringLiteral("¥300"));
    EXPECT_EQ(text(page, "financeCashBalance"), QStringLiteral("¥900.5"));
    const QList<QWidget *> cards = page->accountCards();
    ASSERT_EQ(cards.size(), 4);
    EXPECT_EQ(text(cards[0], "financeCashAccountName"), QStringLiteral("现金"));
    EXPECT_EQ(text(cards[0], "financeCashAccountIncome"), QStringLiteral("收入：1200.5"));
    EXPECT_EQ(text(cards[0], "financeCashAccountExpense"), QStringLiteral("支出：100"));
    // The answer holds no balance for an account, so this one is worked out from its two figures:
    // 1200.5 - 100 = 1100.5 here, and 0 - 200 = -200 on the next card.
    EXPECT_EQ(totalText(cards[0], "financeCashAccountBalance"), QStringLiteral("¥1100.5"));
    EXPECT_EQ(totalText(cards[1], "financeCashAccountBalance"), QStringLiteral("¥-200"));
    // The account kinds colour their names; another code keeps the text colour.
    const auto nameColour = [](QWidget *card) {
        return card->findChild<QLabel *>(QStringLiteral("financeCashAccountName"))
            ->palette()
            .color(QPalette::WindowText);
    };
    // Cards 0 to 2 carry the codes 1001, 1002 and 1003; card 3, with 1122, is the one left in the
    // theme's colour.
    EXPECT_EQ(nameColour(cards[0]), QColor::fromRgba(0xFFEEA300));
    EXPECT_EQ(nameColour(cards[1]), QColor::fromRgba(0xFF59B21E));
    EXPECT_EQ(nameColour(cards[2]), QColor::fromRgba(0xFF2C9CFE));
    EXPECT_EQ(nameColour(cards[3]), currentTheme().page.text);
    QApplication::processEvents();
    root()->grab().save(artefactPath(QStringLiteral("finance_cash_page.png")));

    // An institution: both requests carry its id, and the cards are its own.
    chooseShop(page, 1);
    // The second account request shows that the reload has begun and the loading flag that it has
    // ended; the flag alone could still be that of the idle page before the click.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/cash/account")).size() == 2 && !page->loading());
    EXPECT_EQ(page->shopId(), std::optional<qint64>(6));
    EXPECT_TRUE(sent("report/cash/total").contains(QStringLiteral("shop_id=6")));
    EXPECT_TRUE(sent("report/cash/account").contains(QStringLiteral("shop_id=6")));
    EXPECT_EVENTUALLY_EQ(page->accountCards().size(), qsizetype(1));
    EXPECT_EQ(text(page, "financeCashIncome"), QStringLiteral("¥100"));

    // "全部机构" again: no "shop_id" in either.
    chooseShop(page, 0);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/cash/account")).size() == 3 && !page->loading());
    EXPECT_EQ(page->shopId(), std::nullopt);
    EXPECT_FALSE(hasKey(sent("report/cash/total"), "shop_id"));
    EXPECT_FALSE(hasKey(sent("report/cash/account"), "shop_id"));
}

// A tap on an account opens its ledger with the period and institution chosen, headed with income
// less expense; an account without income or expense toasts "无明细单据" instead.
TEST_F(FinanceCashPageTest, AnAccountOpensItsLedgerUnlessItHasNoMoney)
{
    FinanceCashPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->accountCards().size(), qsizetype(4));
    struct Case
    {
        // The card's position in the account list. For a card that opens nothing, the code and
        // total below are not looked at.
        int card;
        bool opens;
        const char *code;
        double total;
    };
    // Card 2 is account 1003, which has neither figure. Card 1 has an income of 0, which does
    // count as a figure, so it opens with 0 - 200 = -200.
    const Case cases[] = {{2, false, "", 0}, {1, true, "1002", -200}, {0, true, "1001", 1100.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card);
        // The toast list is compared as a whole, so one left from an earlier case would spoil the
        // check.
        ui->toasts.clear();
        click(page->accountCards().at(c.card));
        if (!c.opens) {
            // There is no change to wait for when nothing should open, so one round of events
            // gives a wrongly opened page the chance to appear.
            QApplication::processEvents();
            EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("无明细单据")});
            EXPECT_EQ(phoneTop(), page);
            continue;
        }
        FinanceDetailPage *ledger = nullptr;
        EXPECT_EVENTUALLY((ledger = qobject_cast<FinanceDetailPage *>(phoneTop())) != nullptr && !ledger->loading);
        ASSERT_NE(ledger, nullptr);
        EXPECT_TRUE(toastTexts().isEmpty());
        EXPECT_EQ(ledger->args().line.subjectCode, QString::fromLatin1(c.code));
        EXPECT_EQ(ledger->args().line.total, c.total);
        // Two institutions travel with the ledger: the line's own, 1 from the account answer, and
        // the one chosen on the page, which is empty for all. The request is expected to follow
        // the second, so it has no "shop_id".
        EXPECT_EQ(ledger->args().line.shopId, std::optional<qint64>(1));
        EXPECT_EQ(ledger->args().start, QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
        EXPECT_EQ(ledger->args().end, QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59)));
        EXPECT_EQ(ledger->args().shopId, std::nullopt);
        const QStringList detail = sent("report/finance/detail");
        EXPECT_TRUE(detail.contains(QStringLiteral("subject_code=") + QString::fromLatin1(c.code)));
        EXPECT_FALSE(hasKey(detail, "shop_id"));
        // The next case clicks a card of this page, so the ledger has to be gone from the top
        // first.
        Routes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() == page);
    }
}

// After "全部时间" neither request carries a time, nor does a ledger opened then.
TEST_F(FinanceCashPageTest, AllTimeSendsNoTimes)
{
    FinanceCashPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->periodBar()->pickerButton() != nullptr);
    QTest::mouseClick(page->periodBar()->pickerButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(page->periodBar()->sheetAll() != nullptr && page->periodBar()->sheetAll()->isVisible());
    QTest::mouseClick(page->periodBar()->sheetAll(), Qt::LeftButton);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/cash/account")).size() == 2 && !page->loading());
    EXPECT_EQ(page->kind(), TimeScopeType::all);
    for (const char *path : {"report/cash/total", "report/cash/account"}) {
        SCOPED_TRACE(path);
        const QStringList items = sent(path);
        EXPECT_FALSE(hasKey(items, "start_time")) << items.join(u'&').toStdString();
        EXPECT_FALSE(hasKey(items, "end_time")) << items.join(u'&').toStdString();
    }
    EXPECT_EVENTUALLY_EQ(page->accountCards().size(), qsizetype(4));
    click(page->accountCards().at(0));
    FinanceDetailPage *ledger = nullptr;
    // The ledger request must have arrived before its items are read, as the checks for absent
    // times would pass on an empty list too.
    EXPECT_EVENTUALLY((ledger = qobject_cast<FinanceDetailPage *>(phoneTop())) != nullptr && !ledger->loading &&
                      !server.requestsTo(QStringLiteral("report/finance/detail")).isEmpty());
    const QStringList detail = sent("report/finance/detail");
    EXPECT_FALSE(hasKey(detail, "start_time")) << detail.join(u'&').toStdString();
    EXPECT_FALSE(hasKey(detail, "end_time")) << detail.join(u'&').toStdString();
}

// A choice made while a load runs is loaded when it ends; what the overtaken load brought is
// never shown.
TEST_F(FinanceCashPageTest, AChoiceDuringALoadRunsAfterIt)
{
    // Set before the page opens, since opening sends the totals request. open() cannot serve here:
    // it waits for the load to end, which the held reply prevents.
    holdTotal = true;
    (void)Routes::inst().to<FinanceCashPage>({});
    FinanceCashPage *page = nullptr;
    // One held reply means the totals request has arrived and is unanswered. The institutions come
    // in regardless, so the menu can be used during the load.
    EXPECT_EVENTUALLY((page = qobject_cast<FinanceCashPage *>(phoneTop())) && server.heldCount() == 1 &&
                      page->shops().size() == 3);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->loading());
    // Cleared before the choice, so the totals request of the second load is answered at once
    // while the first stays held.
    holdTotal = false;
    chooseShop(page, 2);
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo(QStringLiteral("report/cash/total")).size(), 1); // one load at a time
    server.releaseHeld();
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/cash/total")).size() == 2 && !page->loading() &&
                      page->accounts().size() == 1);
    // The first load stopped before its accounts: only the latest choice asked for them.
    ASSERT_EQ(server.requestsTo(QStringLiteral("report/cash/account")).size(), 1);
    EXPECT_TRUE(sent("report/cash/account").contains(QStringLiteral("shop_id=7")));
    // The figure for one institution. Had the released first answer been kept, this would be
    // 1200.5.
    EXPECT_EQ(page->totals()->receiptTotal, std::optional<double>(100));
    EXPECT_EQ(page->shopId(), std::optional<qint64>(7));
}

// Failed requests: the tiles read "0" and the empty-list picture stands for the cards; a failed
// institution list leaves only "全部机构".
TEST_F(FinanceCashPageTest, FailuresShowZeroAndTheEmptyList)
{
    // An ordinary JSON answer that reports failure by its "retCode", not a broken connection.
    const Json refused{{"retCode", -1}, {"msg", "失败"}};
    server.onJson("GET", "report/cash/total", refused);
    server.onJson("GET", "report/cash/account", refused);
    server.onJson("GET", "base/shop/list", refused);
    (void)Routes::inst().to<FinanceCashPage>({});
    FinanceCashPage *page = nullptr;
    // open() would wait in vain here, as it expects three institutions and the refused list leaves
    // one.
    EXPECT_EVENTUALLY((page = qobject_cast<FinanceCashPage *>(phoneTop())) && !page->loading() &&
                      !server.requestsTo(QStringLiteral("report/cash/account")).isEmpty() &&
                      !server.requestsTo(QStringLiteral("base/shop/list")).isEmpty());
    ASSERT_NE(page, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(text(page, "financeCashIncome"), QStringLiteral("0"));
    EXPECT_EQ(text(page, "financeCashBalance"), QStringLiteral("0"));
    EXPECT_TRUE(page->accountCards().isEmpty());
    EXPECT_NE(page->findChild<EmptyListWidget *>(QStringLiteral("financeCashEmpty")), nullptr);
    EXPECT_EQ(page->shopMenu()->items(), QStringList{QStringLiteral("全部机构")});
}

// The day pages swipe: a drag to the right over the account cards, past half a page, asks for
// the day before; the body's own vertical pan does not take it.
TEST_F(FinanceCashPageTest, ASwipeOverTheCardsTurnsToTheDayBefore)
{
    FinanceCashPage *page = open();
    ASSERT_NE(page, nullptr);
    QWidget *body = page->findChild<QWidget *>(QStringLiteral("financeCashBody"));
    ASSERT_NE(body, nullptr);
    // Counted before the drag, so that the check below demands exactly one more request, for a
    // single page turned.
    const qsizetype asked = server.requestsTo(QStringLiteral("report/cash/total")).size();
    // The events go to the body, which holds the press; the pointer's place on the screen moves
    // evenly while the body moves with the strip under it.
    const QPoint from = body->mapToGlobal(body->rect().center() - QPoint(125, 0));
    // The drag runs from 125 left of the body's centre to 125 right of it, in five moves of 50.
    // The local position is worked out anew from the screen position for each event.
    QTest::mousePress(body, Qt::LeftButton, {}, body->mapFromGlobal(from));
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(body, body->mapFromGlobal(from + QPoint(250 * step / 5, 0)));
    QTest::mouseRelease(body, Qt::LeftButton, {}, body->mapFromGlobal(from + QPoint(250, 0)));
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/cash/total")).size() == asked + 1 && !page->loading());
    const QStringList total = sent("report/cash/total");
    EXPECT_TRUE(total.contains(QStringLiteral("start_time=2026-03-03 00:00:00.000"))) << total.join(u'&').toStdString();
    EXPECT_TRUE(body->isVisible());
}
