/*
 * Checks the list of overdue customers and the bills of one of them in the phone layout, chiefly
 * that the number of overdue days reaches the requests it should. SetUp scripts the three answers
 * and stops the clock; openList() and waitDetail() wait for a page to be filled, tickAndEnter()
 * sets the days through the box and its dialog, and lastDays() reads them back from what was sent.
 * The tests hold those requests against the title, the rows and the footer shown.
 */
#include "pages/report/statement/expire_statement_pages.h"

#include "pages/bill/info/bill_info_page.h"
#include "pages/report/statement/statement_list_page_fixture.h"
#include "util/pub_function.h"
#include "util/qstring_print.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/text/super_rich_text.h"

namespace {

// A null accountTime leaves the key out altogether, which is how the list gets a customer without
// a last trade.
Json overdueCustomer(qint64 id, const char *name, const char *accountTime)
{
    Json j{{"id", id}, {"name", name}, {"bill_count", 3}, {"bill_total", 300}, {"debt", 120.5}, {"settle_days", 30}};
    if (accountTime)
        j["account_time"] = accountTime;
    return j;
}

Json overdueBill(qint64 billId, qint64 type, const char *comment)
{
    return Json{{"bill_id", billId},  {"bill_type_id", type}, {"date", "2026-01-15"},
                {"comment", comment}, {"bill_total", 80},     {"debt", 60}};
}

// A customer as the detail page takes it, for opening that page without going through the list.
// Without settleDays the field keeps its default.
StatementExpireData customerRow(std::optional<qint64> settleDays)
{
    StatementExpireData d;
    d.id = 5;
    d.name = QStringLiteral("甲商行");
    d.debt = 120.5;
    if (settleDays)
        d.settleDays = *settleDays;
    return d;
}

} // namespace

class ExpireStatementPagesTest : public StatementPhoneFixture
{
protected:
    void SetUp() override
    {
        StatementPhoneFixture::SetUp();
        // Noon on 10 March 2026 makes the first customer's trade of 9 March read as yesterday on
        // whatever day the test runs. TearDown clears the clock again, so later tests do not
        // inherit it.
        TimeUtils::setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        Firm::billConfigList[14] = billConfig(14, QString());
        Firm::billConfigList[14].typeName = QStringLiteral("收款单");
        Firm::billConfigList[4] = billConfig(4, QString());
        Firm::billConfigList[4].typeName = QStringLiteral("销售单");
        server.onJson("GET", "report/statement/expire_list",
                      okData(Json::array({overdueCustomer(5, "甲商行", "2026-03-09 08:00:00"),
                                          overdueCustomer(6, "乙超市", nullptr)})));
        // There is no count of customers in this answer, which the footer test relies on. The
        // figures agree with each other: 300 and 20 make 320, and less the 100 received that
        // leaves 220.
        server.onJson(
            "GET", "report/statement/expire_list/sum",
            okData(Json{
                {"bill_count", 12}, {"bill_total", 300}, {"bill_expense", 20}, {"bill_cash", 100}, {"debt", 220}}));
        server.onJson("GET", "report/statement/expire_bill",
                      okData(Json::array({overdueBill(71, 14, "预收"), overdueBill(72, 4, "")})));
    }

    void TearDown() override
    {
        TimeUtils::setClock({});
        StatementPhoneFixture::TearDown();
    }

    // The rows and the totals come from two requests, so the wait covers both. After it each of
    // the two paths has a first request that a test can read by index.
    ExpireStatementPage *openList()
    {
        Routes::inst().to<ExpireStatementPage>(); // not awaited
        ExpireStatementPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<ExpireStatementPage *>(phoneTop())) && !page->loading &&
                          page->rowWidgets().size() == 2 && !page->sum().empty());
        return page;
    }

    ExpireStatementDetailPage *waitDetail()
    {
        ExpireStatementDetailPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<ExpireStatementDetailPage *>(phoneTop())) && !page->loading &&
                          page->rowWidgets().size() == 2);
        return page;
    }

    QString daysTitle() const
    {
        auto *l = visible<QLabel>(QStringLiteral("expireDaysTitle"));
        return l ? l->text() : QString();
    }

    QWidget *daysBox() const
    {
        auto *box = visible<ExCheckBox>(QStringLiteral("expireDaysBox"));
        return box ? box->box() : nullptr;
    }

    bool ticked() const
    {
        auto *box = visible<ExCheckBox>(QStringLiteral("expireDaysBox"));
        return box && box->value();
    }

    // The "expire_days" item of the last request to the path ("" when it had none).
    QString lastDays(const char *path) const
    {
        const QList<QStringList> all = queries(path);
        // A text of its own, so that a request never sent cannot pass for one sent without days.
        if (all.isEmpty())
            return QStringLiteral("no request");
        for (const QString &item : all.last())
            if (item.startsWith(QLatin1String("expire_days=")))
                return item;
        return {};
    }

    // Needs the box unticked, as ticking is what opens the dialog; on a ticked box the click would
    // drop the days at once. Both counts are taken before the click, since the reload may follow
    // the answer right away, and one more request of each kind is expected: one for the rows and
    // one for the totals.
    void tickAndEnter(const QString &text)
    {
        const int lists = int(queries("report/statement/expire_list").size());
        const int sums = int(queries("report/statement/expire_list/sum").size());
        click(daysBox());
        enterInput(text);
        EXPECT_EVENTUALLY(int(queries("report/statement/expire_list").size()) == lists + 1 &&
                          int(queries("report/statement/expire_list/sum").size()) == sums + 1);
    }
};

// The days set in the box go to the customers, their totals and a customer's bills; the detail
// keeps the days current at the tap. Without days no request carries any.
TEST_F(ExpireStatementPagesTest, DaysGoToTheCustomersTheTotalsAndTheBills)
{
    ExpireStatementPage *page = openList();
    ASSERT_NE(page, nullptr);
    keepShot(QStringLiteral("expire_statement_page"));
    EXPECT_EQ(queries("report/statement/expire_list")[0], (QStringList{"page=1", "page_size=20"}));
    EXPECT_EQ(queries("report/statement/expire_list/sum")[0], QStringList());
    EXPECT_FALSE(ticked());
    EXPECT_EQ(daysTitle(), QStringLiteral("超期天数 "));
    // Only the customer with a last trade has its line.
    const QList<QWidget *> rows = page->rowWidgets();
    auto *recent = rows[0]->findChild<SuperRichText *>(QStringLiteral("statementRowRecent"));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->plainText(), QStringLiteral("最近交易：昨天"));
    EXPECT_EQ(rows[1]->findChild<SuperRichText *>(QStringLiteral("statementRowRecent")), nullptr);

    tickAndEnter(QStringLiteral("45"));
    EXPECT_TRUE(ticked());
    EXPECT_EQ(daysTitle(), QStringLiteral("超期天数 45"));
    EXPECT_EQ(lastDays("report/statement/expire_list"), QStringLiteral("expire_days=45"));
    EXPECT_EQ(lastDays("report/statement/expire_list/sum"), QStringLiteral("expire_days=45"));
    EXPECT_EVENTUALLY(!page->loading && page->rowWidgets().size() == 2);
    keepShot(QStringLiteral("expire_statement_page_days"));

    // The rows are asked for again after the reload; the pointers taken above belong to the list
    // before it.
    click(page->rowWidgets().at(0));
    ExpireStatementDetailPage *detail = waitDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(queries("report/statement/expire_bill")[0],
              (QStringList{"page=1", "page_size=30", "tp_id=5", "expire_days=45"}));
    auto *days = shownSoon<QLabel>(QStringLiteral("expireDetailDays"));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->text(), QStringLiteral("超期天数：45"));
    auto *debt = shownSoon<SuperRichText>(QStringLiteral("expireDetailDebt"));
    ASSERT_NE(debt, nullptr);
    // The figure is the customer's own debt from the list, 120.5, and not the sum of the bills
    // below it, which would be 60 + 60 = 120.
    EXPECT_EQ(debt->plainText(), QStringLiteral("超期欠款: ") + roundToCurrency(120.5));
    keepShot(QStringLiteral("expire_statement_detail_page"));
}

// The dialog's answer: a number sets the days, text that reads as none gives 0 and a cleared
// box clears them; unticking clears them too. Each reloads the rows and the totals.
TEST_F(ExpireStatementPagesTest, DialogAnswersSetOrClearTheDays)
{
    ExpireStatementPage *page = openList();
    ASSERT_NE(page, nullptr);
    struct Case
    {
        const char *typed;
        bool ticked;
        const char *title;
        const char *sent;
    };
    // The first case meets an unticked box. The second and the third find it ticked by the case
    // before and so go through the unticking first, which tests that way of clearing the days
    // twice. The empty answer comes last and leaves the box unticked.
    const QList<Case> cases{
        {"7", true, "超期天数 7", "expire_days=7"},
        {"abc", true, "超期天数 0", "expire_days=0"},
        {"", false, "超期天数 ", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        if (ticked()) {
            // Unticking first: the days go at once.
            const int lists = int(queries("report/statement/expire_list").size());
            click(daysBox());
            EXPECT_EVENTUALLY(int(queries("report/statement/expire_list").size()) == lists + 1 && !page->loading);
            EXPECT_FALSE(ticked());
            EXPECT_EQ(lastDays("report/statement/expire_list"), QString());
            EXPECT_EQ(lastDays("report/statement/expire_list/sum"), QString());
        }
        tickAndEnter(QString::fromUtf8(c.typed));
        EXPECT_EQ(ticked(), c.ticked);
        EXPECT_EQ(daysTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(lastDays("report/statement/expire_list"), QString::fromUtf8(c.sent));
        EXPECT_EQ(lastDays("report/statement/expire_list/sum"), QString::fromUtf8(c.sent));
        // The next round clicks the box again, so this load has to be over first.
        EXPECT_EVENTUALLY(!page->loading);
    }
}

// The footer counts bills as a whole number whatever the firm's decimals, and leaves the customer
// count empty when the answer has none; the amounts are money.
TEST_F(ExpireStatementPagesTest, FooterCountsWholeBills)
{
    // Set before the page opens, so that the amounts are padded with decimals while the bill count
    // must still read 12.
    configScope->change([](FirmConfigValues &v) { v.zeroPadding = true; });
    ExpireStatementPage *page = openList();
    ASSERT_NE(page, nullptr);
    auto *footer = shownSoon<SuperRichText>(QStringLiteral("expireFooterText"));
    ASSERT_NE(footer, nullptr);
    // The two spaces stand around the missing customer count. The traded amount is the total plus
    // the expense, 300 + 20 = 320; the total alone would read 300.
    EXPECT_EQ(footer->plainText(), QStringLiteral("共  家客户，合计交易 12 单 ") + roundToCurrency(320) +
                                       QStringLiteral("，收款 ") + roundToCurrency(100) + QStringLiteral("，欠款 ") +
                                       roundToCurrency(220));
    // Makes sure that the setting took effect; if amounts had no decimals either, a bare 12 would
    // prove nothing.
    EXPECT_NE(roundToCurrency(100), QStringLiteral("100")) << "the amounts are written with their decimals";
    QStringList marked;
    for (const MarkedSpan &s : footer->spans())
        if (s.marker >= 0)
            marked << s.text;
    // The missing count still has its marked span, an empty one, so the amounts keep their places
    // after it.
    EXPECT_EQ(marked, (QStringList{"", "12", roundToCurrency(320), roundToCurrency(100), roundToCurrency(220)}));
}

// The detail without the list's days shows the customer's own; money bills show their type name
// in orange; a tap opens the bill with every loaded bill to step through.
TEST_F(ExpireStatementPagesTest, DetailRowsAndTheirBills)
{
    // No days come from the list here: the request leaves expire_days out, while the label falls
    // back to the customer's 30.
    Routes::inst().to(new ExpireStatementDetailPage({customerRow(30), std::nullopt})); // not awaited
    ExpireStatementDetailPage *detail = waitDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(queries("report/statement/expire_bill")[0], (QStringList{"page=1", "page_size=30", "tp_id=5"}));
    QLabel *days = shownSoon<QLabel>(QStringLiteral("expireDetailDays"));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->text(), QStringLiteral("超期天数：30"));
    const QList<QWidget *> rows = detail->rowWidgets();
    struct Expect
    {
        QString name;
        QColor colour;
        QFont::Weight weight;
    };
    // In the order of the scripted bills, 71 and then 72: type 14 is coloured and of normal
    // weight, type 4 keeps the theme's text colour and is bold.
    const QList<Expect> expected{{QStringLiteral("收款单"), QColor::fromRgba(0xFFFF9800), QFont::Normal},
                                 {QStringLiteral("销售单"), currentTheme().page.text, QFont::Bold}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto *type = rows[i]->findChild<QLabel *>(QStringLiteral("expireBillType"));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->text(), expected[i].name);
        EXPECT_EQ(type->palette().color(QPalette::WindowText), expected[i].colour);
        EXPECT_EQ(type->font().weight(), expected[i].weight);
    }
    keepShot(QStringLiteral("expire_statement_detail_rows"));

    click(rows[1]);
    BillInfoPage *bill = nullptr;
    EXPECT_EVENTUALLY((bill = qobject_cast<BillInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->args().typeId, 4);
    EXPECT_EQ(bill->args().billId, std::optional<qint64>(72));
    // Pairs of bill id and type in the order of the list, the tapped bill included.
    EXPECT_EQ(bill->args().nextBillList, (BillList{{71, 14}, {72, 4}}));
}
