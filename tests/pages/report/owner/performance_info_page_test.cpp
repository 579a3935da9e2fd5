#include "pages/report/owner/performance_info_page.h"

#include "forms/bill/bill_form_fixture.h"
#include "widgets/list/list_footer.h"

#include <QAbstractScrollArea>
#include <QScopeGuard>
#include <QScrollBar>

namespace {

Json bill(qint64 id, qint64 type, double qty, double total, double profit)
{
    return Json{{"id", id},
                {"type_id", type},
                {"qty", qty},
                {"total", total},
                {"profit", profit},
                {"tp_id", 3},
                {"tp_name", "客户甲"},
                {"date", "2026-03-01"},
                {"account_time", "2026-03-01 10:00:00"}};
}

PerformanceData seller()
{
    PerformanceData d;
    d.id = 7;
    d.name = QStringLiteral("张三");
    d.saleBillCount = 13;
    d.saleQty = 20;
    d.saleTotal = 200;
    d.backQty = 1;
    d.backTotal = 10;
    d.profit = 55;
    d.returnMoney = 0;
    return d;
}

// Gives one string per widget of that name, its labels joined with '|', so an index in the result
// is the index of the card. Hidden widgets count too, and a name that matches nothing gives an
// empty list.
QStringList texts(QWidget *w, const QString &name)
{
    QStringList out;
    for (QWidget *box : w->findChildren<QWidget *>(name)) {
        QStringList parts;
        for (QLabel *l : box->findChildren<QLabel *>())
            parts << l->text();
        out << parts.join(u'|');
    }
    return out;
}

} // namespace

// The staff member's detail as a floating window over the desktop: his figures, his top goods and
// customers, and his bills ten at a time as the body is scrolled to its end.
class PerformanceInfoPageTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        placeWorkAreaInNavigator();
        m_configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("¥"); });
        server.on("GET", "report/performance/info", [](const StandinServer::Request &r) {
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            Json bills = Json::array();
            // Page 1 gives ids 1 to 10, page 2 ids 11 to 13 and any other page nothing. A missing
            // or unreadable page number becomes 0 through toInt and so also gets an empty list.
            const int count = page == 1 ? 10 : page == 2 ? 3 : 0;
            for (int i = 0; i < count; ++i) {
                const qint64 id = (page - 1) * 10 + i + 1;
                // Id 2 is the one return: type 5 with negative quantity, total and profit, which
                // the first test looks for at index 1.
                bills.push_back(id == 2 ? bill(id, 5, -2, -30, -6) : bill(id, 4, 2, 20, 5));
            }
            return StandinServer::Reply::json(
                ok(Json{{"bill_list", bills},
                        {"goods_list", Json::array({{{"id", 1}, {"name", "牛奶"}, {"total", 120}},
                                                    {{"id", 2}, {"name", "面包"}, {"total", 80}}})},
                        {"tp_list", Json::array({{{"id", 3}, {"name", "客户甲"}, {"total", 200}}})}}));
        });
    }

    PerformanceInfoPage *open(PerformanceInfoPage::Args args)
    {
        (void)Routes::inst().to<PerformanceInfoPage>(std::move(args));
        PerformanceInfoPage *page = nullptr;
        // The cast gives null until the page is on top, and the && keeps the later calls off that
        // null. Waiting for a non-empty bill list means a reply without bills would fail here, so
        // this helper suits only replies that carry some.
        EXPECT_EVENTUALLY((page = qobject_cast<PerformanceInfoPage *>(Routes::inst().navigatorKey()->top())) &&
                          !page->loading() && !page->bills().isEmpty());
        return page;
    }

    QStringList sentPages() const
    {
        QStringList pages;
        for (const auto &r : server.requestsTo(QStringLiteral("report/performance/info")))
            pages << r.query.queryItemValue(QStringLiteral("page"));
        return pages;
    }
};

TEST_F(PerformanceInfoPageTest, ShowsTheFiguresTopListsAndPagesTheBillsOnScrolling)
{
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime end(QDate(2026, 3, 31), QTime(23, 59, 59));
    PerformanceInfoPage *page = open({.data = seller(), .startTime = start, .endTime = end});
    ASSERT_NE(page, nullptr);
    const auto first = server.requestsTo(QStringLiteral("report/performance/info"));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(queryOf(first.front()),
              (QStringList{"page=1", "page_size=10", "start_time=" + jsonValueText(queryTime(start)),
                           "end_time=" + jsonValueText(queryTime(end)), "owner_id=7"}));
    EXPECT_EQ(page->bills().size(), 10);
    // A full page of ten cannot tell whether more follow, so paging must still be open.
    EXPECT_FALSE(page->noMore());

    auto *period = page->findChild<QLabel *>(QStringLiteral("performanceInfoPeriod"));
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->text(), QStringLiteral("2026-03-01 ~ 2026-03-31"));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("performanceInfoProfit"))->text(),
              QStringLiteral("销售利润：¥55"));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("performanceInfoHistory"))->text(),
              QStringLiteral("历史单据  (共13单)"));
    QStringList goods;
    for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("performanceInfoGoodsEntry")))
        goods << l->text();
    EXPECT_EQ(goods, (QStringList{"1  牛奶  ¥120", "2  面包  ¥80"}));
    // A return shows its quantity and amount as positive numbers and keeps its profit's sign.
    const QStringList bills = texts(page, QStringLiteral("performanceInfoBill"));
    ASSERT_EQ(bills.size(), 10);
    EXPECT_TRUE(bills[1].contains(QStringLiteral("数量：2")) && bills[1].contains(QStringLiteral("金额：¥30")) &&
                bills[1].contains(QStringLiteral("利润：-6")))
        << bills[1].toStdString();
    EXPECT_TRUE(bills[0].contains(QStringLiteral("利润：+5"))) << bills[0].toStdString();
    shot(page->window(), QStringLiteral("performance_info_paging"));

    // Paged down to the end, the next ten are asked; three come, and paging stops.
    QAbstractScrollArea *area = page->scrollController->controller();
    // The key goes to the scroll area itself. Used inside the waiting condition below, it is
    // pressed again at each check, as one press may not reach the end of ten cards.
    const auto pageDown = [area] { QTest::keyClick(area, Qt::Key_PageDown); };
    EXPECT_EVENTUALLY((pageDown(), page->bills().size() == 13 && page->noMore() && !page->loading()));
    EXPECT_EQ(sentPages(), (QStringList{"1", "2"}));
    EXPECT_EQ(texts(page, QStringLiteral("performanceInfoBill")).size(), 13);
    // With paging over, five more presses and a turn of the event loop must add no request; a page
    // that ignored noMore would ask for page 3 here.
    for (int i = 0; i < 5; ++i)
        pageDown();
    QTest::qWait(0);
    EXPECT_EQ(sentPages(), (QStringList{"1", "2"}));
}

TEST_F(PerformanceInfoPageTest, AllTimeSendsBothEndsEmptyAndWithoutTheCostRightProfitsAreMasked)
{
    Firm::data.viewCostPrice = false;
    PerformanceInfoPage *page = open({.data = seller()});
    ASSERT_NE(page, nullptr);
    const auto sent = server.requestsTo(QStringLiteral("report/performance/info"));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(queryOf(sent.front()), (QStringList{"page=1", "page_size=10", "start_time=", "end_time=", "owner_id=7"}));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("performanceInfoPeriod"))->text(), QStringLiteral(" ~ "));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("performanceInfoProfit"))->text(),
              QStringLiteral("销售利润：***"));
    const QStringList bills = texts(page, QStringLiteral("performanceInfoBill"));
    ASSERT_FALSE(bills.isEmpty());
    EXPECT_TRUE(bills[0].contains(QStringLiteral("利润：***"))) << bills[0].toStdString();
}

// Over the desktop a tapped bill closes the window first, then opens the bill's tab with every
// loaded bill, in the order shown, to step through.
TEST_F(PerformanceInfoPageTest, ABillTappedOnTheDesktopClosesTheWindowAndOpensItsTab)
{
    QList<BillFormArgs> opened;
    QList<bool> pageShownAtOpening;
    // Returning null means no form is built; the factory only records the arguments and whether
    // the detail page was still on top at that moment, which a check after the fact could not
    // tell.
    FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [&](const BillFormArgs &a) -> QWidget * {
        opened << a;
        pageShownAtOpening << (qobject_cast<PerformanceInfoPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
        return nullptr;
    });
    // The factory holds references to the lists above, so it must be replaced before they go out
    // of scope. The guard does this on a failed ASSERT as well, which returns from the test early.
    const auto restore = qScopeGuard([] { BillFormFixture::installFactories(); });
    PerformanceInfoPage *page = open({.data = seller()});
    ASSERT_NE(page, nullptr);
    QList<QWidget *> cards;
    for (QWidget *w : page->findChildren<QWidget *>(QStringLiteral("performanceInfoBill")))
        if (w->isVisible())
            cards << w;
    ASSERT_EQ(cards.size(), 10);
    QTest::mouseClick(cards[2], Qt::LeftButton, {}, cards[2]->rect().center());
    EXPECT_EVENTUALLY(opened.size() == 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].billId, 3);
    EXPECT_FALSE(pageShownAtOpening[0]) << "the window goes before the bill opens";
    ASSERT_TRUE(opened[0].nextBillList.has_value());
    QList<qint64> ids;
    for (const BillListItem &b : *opened[0].nextBillList)
        ids << b.id;
    // The list holds the tapped bill itself and those before it, not just the ones that follow.
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}
