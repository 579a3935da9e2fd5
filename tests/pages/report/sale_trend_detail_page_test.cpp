#include "pages/report/sale_trend_detail_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/qstring_print.h"

#include <QLabel>
#include <QScrollBar>
#include <QUrl>

namespace {

// The fields follow from the id, so a row can be told by its text: id 2 gives the code XS-2 and
// the date 2024-02-03. The remainder by 9 keeps the day between 1 and 9, a single digit, as the
// fixed 0 before it needs. Only id 1 has a summary, so just one row can show one.
Json bill(qint64 id, qint64 type, double total, double cash)
{
    return Json{{"id", id},
                {"type_id", type},
                {"code", "XS-" + std::to_string(id)},
                {"date", "2024-02-0" + std::to_string(id % 9 + 1)},
                {"qty", 2},
                {"cart_total", total},
                {"cash_money", cash},
                {"summary", id == 1 ? "牛奶 x2" : ""}};
}

const QDateTime kStart(QDate(2024, 2, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2024, 2, 29), QTime(23, 59, 59));

} // namespace

// The bills of one month of the sales trend as a floating window over the desktop, twenty at a
// time as the list is scrolled to its end; a tap closes the window and opens the bill.
class SaleTrendDetailPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("¥"); });
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("销售"));
        Firm::billConfigList[4].typeName = QStringLiteral("销售单");
        // Stands in for the bill form: it keeps the arguments and builds no widget, so a test can
        // see what would have been opened. It captures this, which is why TearDown puts an empty
        // factory back before the fixture goes.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [this](const BillFormArgs &a) -> QWidget * {
            opened << a;
            return nullptr;
        });
        server.on("GET", "report/sale_trend/detail", [](const StandinServer::Request &r) {
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            Json bills = Json::array();
            const int count = page == 1 ? 20 : page == 2 ? 3 : 0;
            for (int i = 0; i < count; ++i) {
                // Ids run on across the pages: page 1 gives 1 to 20, page 2 gives 21 to 23, and a
                // later page would be empty. Twenty fills the page size asked for and three does
                // not, which is what ends the paging.
                const qint64 id = (page - 1) * 20 + i + 1;
                bills.push_back(bill(id, 4, 100 + id, id == 1 ? 0 : 50));
            }
            return StandinServer::Reply::json(ok(bills));
        });
    }

    void TearDown() override
    {
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), {});
        BillScreenFixture::TearDown();
    }

    // The pointer stays null if the page never comes to the top, so callers assert on it. The wait
    // asks for a list with bills in it and therefore suits only answers that have some.
    SaleTrendDetailPage *open(SaleTrendDetailPage::Args args)
    {
        (void)FormRoutes::inst().to<SaleTrendDetailPage>(std::move(args));
        SaleTrendDetailPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<SaleTrendDetailPage *>(Routes::inst().navigatorKey()->top())) &&
                          !page->loading && !page->listData.isEmpty());
        return page;
    }

    QList<StandinServer::Request> requests() const
    {
        return server.requestsTo(QStringLiteral("report/sale_trend/detail"));
    }

    static QString decoded(const StandinServer::Request &r, const char *key)
    {
        return QUrl::fromPercentEncoding(r.query.queryItemValue(QString::fromLatin1(key)).toUtf8());
    }

    // Labels come row by row, and a row without the named label adds nothing, so an index into the
    // result is a row number only when each row has that label.
    static QStringList texts(SaleTrendDetailPage *page, const QString &name)
    {
        QStringList out;
        for (QWidget *row : page->rowWidgets())
            for (QLabel *l : row->findChildren<QLabel *>(name))
                out << l->text();
        return out;
    }

    QList<BillFormArgs> opened;
};

TEST_F(SaleTrendDetailPageTest, ListsTheSpansBillsPageByPageAndATapOpensOne)
{
    SaleTrendDetailPage *page = open({.startTime = kStart, .endTime = kEnd, .type = QStringLiteral("month")});
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(requests().size(), 1);
    const StandinServer::Request &first = requests().front();
    EXPECT_EQ(decoded(first, "page"), QStringLiteral("1"));
    EXPECT_EQ(decoded(first, "page_size"), QStringLiteral("20"));
    EXPECT_EQ(decoded(first, "start_time"), QStringLiteral("2024-02-01 00:00:00.000"));
    EXPECT_EQ(decoded(first, "end_time"), QStringLiteral("2024-02-29 23:59:59.000"));
    EXPECT_EQ(decoded(first, "type"), QStringLiteral("month"));
    EXPECT_EQ(page->spanText(), QStringLiteral("2024-02"));
    EXPECT_EVENTUALLY(page->rowWidgets().size() == 20);
    const QStringList names = texts(page, QStringLiteral("saleTrendDetailName"));
    ASSERT_EQ(names.size(), 20);
    EXPECT_EQ(names[0], QStringLiteral("销售单 XS-1"));
    EXPECT_EQ(texts(page, QStringLiteral("saleTrendDetailTotal")).value(0), QStringLiteral("销售金额：¥101"));
    EXPECT_EQ(texts(page, QStringLiteral("saleTrendDetailCash")).value(1), QStringLiteral("回款金额：¥50"));
    EXPECT_EQ(texts(page, QStringLiteral("saleTrendDetailSummary")), QStringList{QStringLiteral("牛奶 x2")});
    shot(QStringLiteral("sale_trend_detail_page"));

    // Twenty bills allow a further page; three end the paging.
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    // The bar has no range until the rows are laid out; setting its value earlier would move
    // nothing and ask for no further page.
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(23));
    ASSERT_EQ(requests().size(), 2);
    EXPECT_EQ(decoded(requests()[1], "page"), QStringLiteral("2"));
    EXPECT_EQ(decoded(requests()[1], "start_time"), QStringLiteral("2024-02-01 00:00:00.000"));
    EXPECT_TRUE(page->noMore);

    // A tap closes the window and opens the bill with the loaded ones to step through.
    page->scrollController->verticalScrollBar()->setValue(0);
    // The scroll back to the top has to take effect before the click, which is meant for the
    // second row, the bill with id 2.
    QApplication::processEvents();
    click(page->rowWidgets().at(1));
    EXPECT_EVENTUALLY(opened.size() == 1);
    EXPECT_EQ(opened[0].typeId, 4);
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(2));
    ASSERT_TRUE(opened[0].nextBillList);
    EXPECT_EQ(opened[0].nextBillList->size(), 23);
    EXPECT_EQ(opened[0].nextBillList->at(0), (BillListItem{1, 4}));
    EXPECT_EVENTUALLY(qobject_cast<SaleTrendDetailPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
}

// A day names itself in the title; a failed answer leaves the base's empty list.
TEST_F(SaleTrendDetailPageTest, FailedAnswerShowsTheEmptyList)
{
    // Answers in place of the two scripted pages for this test. open() is no help here, as it
    // waits for bills that never come; the wait below is for the empty picture instead.
    server.onJson("GET", "report/sale_trend/detail", Json{{"retCode", -1}, {"msg", "失败"}});
    (void)FormRoutes::inst().to<SaleTrendDetailPage>(
        {.startTime = QDateTime(QDate(2024, 5, 4), QTime(0, 0)), .endTime = QDateTime(QDate(2024, 5, 4), QTime(23, 59, 59)),
         .type = QStringLiteral("day")});
    SaleTrendDetailPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<SaleTrendDetailPage *>(Routes::inst().navigatorKey()->top())) &&
                      page->emptyPicture() != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->spanText(), QStringLiteral("2024-05-04"));
    EXPECT_TRUE(page->rowWidgets().isEmpty());
    EXPECT_EQ(decoded(requests().front(), "type"), QStringLiteral("day"));
}

// By name the page takes both ends and a known dimension.
TEST_F(SaleTrendDetailPageTest, NamedArgumentsNeedBothEndsAndAKnownType)
{
    struct Case
    {
        const char *name;
        QVariantMap map;
        bool ok;
    };
    const Case cases[] = {
        {"all", {{"startTime", kStart}, {"endTime", kEnd}, {"type", "month"}}, true},
        {"no end", {{"startTime", kStart}, {"type", "day"}}, false},
        {"other type", {{"startTime", kStart}, {"endTime", kEnd}, {"type", "year"}}, false},
        {"nothing", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<SaleTrendDetailPage::Args> args = SaleTrendDetailPage::Args::fromVariant(c.map);
        EXPECT_EQ(bool(args), c.ok);
        // The arguments may be read only when they were accepted. Of the cases just the first one
        // is, so its start and its type can be written out here.
        if (args && c.ok) {
            EXPECT_EQ(args->startTime, kStart);
            EXPECT_EQ(args->type, QStringLiteral("month"));
        }
    }
}
