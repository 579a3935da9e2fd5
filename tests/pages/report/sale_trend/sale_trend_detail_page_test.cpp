#include "pages/report/sale_trend/sale_trend_detail_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"

#include <QLabel>
#include <QScrollBar>
#include <QUrl>

namespace {

// One row of the detail answer. Total and cash are given apart, since the kind of the page decides
// which of them a row shows.
Json bill(qint64 id, qint64 type, double total, double cash)
{
    // The day is id % 9 + 1, which stays between 1 and 9, so the fixed "0" before it always makes
    // a valid date: id 1 gives 2024-02-02, id 9 gives 2024-02-01.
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
// 2024 is a leap year, so the month ends on the 29th.
const QDateTime kEnd(QDate(2024, 2, 29), QTime(23, 59, 59));

} // namespace

// The bills of one month of the sales trend as a floating window over the desktop, thirty at a
// time as the list is scrolled to its end; a tap closes the window and opens the bill.
class SaleTrendDetailPageTest : public BillScreenFixture
{
protected:
    // The base comes first, because the lines after it use the configuration scope and the server.
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The expected amounts carry this sign, as in "¥101".
        configScope->change([](FirmConfigValues &v) { v.currency = QStringLiteral("¥"); });
        // The rows' names are expected to be these typeName values: type 4 reads 销售单 and type 14
        // reads 收款单.
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("销售"));
        Firm::billConfigList[4].typeName = QStringLiteral("销售单");
        Firm::billConfigList[14] = billConfig(14, QStringLiteral("收款"));
        Firm::billConfigList[14].typeName = QStringLiteral("收款单");
        // Stands in for the real bill form: it notes the arguments and returns null, so no form
        // widget is made. It captures this, which is why TearDown takes it out again.
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [this](const BillFormArgs &a) -> QWidget * {
            opened << a;
            return nullptr;
        });
        server.on("GET", "report/sale_trend/detail", [](const StandinServer::Request &r) {
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            Json bills = Json::array();
            // A full page of 30, then a short one of 3, then nothing.
            const int count = page == 1 ? 30 : page == 2 ? 3 : 0;
            for (int i = 0; i < count; ++i) {
                // Ids run on across the pages: page 1 gives 1 to 30, page 2 gives 31 to 33.
                const qint64 id = (page - 1) * 30 + i + 1;
                // Only bill 2 is a receipt (type 14), and only bill 1 has no cash. The total is
                // 100 + id, so the first row sells for 101.
                bills.push_back(bill(id, id == 2 ? 14 : 4, 100 + id, id == 1 ? 0 : 50));
            }
            return StandinServer::Reply::json(ok(bills));
        });
    }

    // The factory outlives a single test and holds a pointer to this fixture, so it is emptied
    // before the fixture goes.
    void TearDown() override
    {
        FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), {});
        BillScreenFixture::TearDown();
    }

    // Opens the page and waits until it is on top, idle and has bills. An answer without bills
    // never meets this, so a test of the empty list has to wait in its own way.
    SaleTrendDetailPage *open(SaleTrendDetailPage::Args args)
    {
        (void)FormRoutes::inst().to<SaleTrendDetailPage>(std::move(args));
        SaleTrendDetailPage *page = nullptr;
        // Each poll looks up the top page anew; the cast gives null while another page is there,
        // and && then keeps the members from being read.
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

    // The texts of the labels with that object name, row by row. A row without such a label adds
    // nothing, so the result can be shorter than the list of rows.
    static QStringList texts(SaleTrendDetailPage *page, const QString &name)
    {
        QStringList out;
        for (QWidget *row : page->rowWidgets())
            for (QLabel *l : row->findChildren<QLabel *>(name))
                out << l->text();
        return out;
    }

    // What the form factory was asked to open, oldest first.
    QList<BillFormArgs> opened;
};

TEST_F(SaleTrendDetailPageTest, ListsTheSpansBillsPageByPageAndATapOpensOne)
{
    SaleTrendDetailPage *page = open({.startTime = kStart, .endTime = kEnd, .type = QStringLiteral("S")});
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(requests().size(), 1);
    const StandinServer::Request &first = requests().front();
    EXPECT_EQ(decoded(first, "page"), QStringLiteral("1"));
    EXPECT_EQ(decoded(first, "page_size"), QStringLiteral("30"));
    EXPECT_EQ(decoded(first, "start_time"), QStringLiteral("2024-02-01 00:00:00.000"));
    EXPECT_EQ(decoded(first, "end_time"), QStringLiteral("2024-02-29 23:59:59.000"));
    EXPECT_EQ(decoded(first, "type"), QStringLiteral("S"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("saleTrendDetailHead"))->text(), QStringLiteral("2024-02-01  ~  2024-02-29"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("saleTrendDetailTitle"))->text(), QStringLiteral("销售回款明细账"));
    // open() waits for the data, not for the row widgets, so these are awaited separately.
    EXPECT_EVENTUALLY(page->rowWidgets().size() == 30);
    const QStringList names = texts(page, QStringLiteral("saleTrendDetailName"));
    ASSERT_EQ(names.size(), 30);
    EXPECT_EQ(names[0], QStringLiteral("销售单"));
    EXPECT_EQ(names[1], QStringLiteral("收款单"));
    // Bill 1 falls on day 1 % 9 + 1 = 2.
    EXPECT_EQ(texts(page, QStringLiteral("saleTrendDetailDate")).value(0), QStringLiteral("2024-02-02"));
    EXPECT_EQ(texts(page, QStringLiteral("saleTrendDetailAmount")).value(0), QStringLiteral("¥101"));
    EXPECT_EQ(texts(page, QStringLiteral("saleTrendDetailSummary")).value(0), QStringLiteral("牛奶 x2"));
    // A money bill's name is orange and plain, a goods bill's bold.
    const QList<QWidget *> rows = page->rowWidgets();
    QLabel *sale = rows.at(0)->findChild<QLabel *>(QStringLiteral("saleTrendDetailName"));
    QLabel *receipt = rows.at(1)->findChild<QLabel *>(QStringLiteral("saleTrendDetailName"));
    EXPECT_TRUE(sale->font().bold());
    EXPECT_FALSE(receipt->font().bold());
    EXPECT_EQ(receipt->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFEEA300));
    shot(QStringLiteral("sale_trend_detail_page"));
    root()->grab().save(artefactPath(QStringLiteral("sale_trend_detail_page.png")));

    // Thirty bills allow a further page; three end the paging.
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    // While the range is 0, setting the bar to its maximum would not move it and no further page
    // would be asked for.
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // 30 bills from page 1 and 3 from page 2.
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(33));
    ASSERT_EQ(requests().size(), 2);
    EXPECT_EQ(decoded(requests()[1], "page"), QStringLiteral("2"));
    EXPECT_EQ(decoded(requests()[1], "start_time"), QStringLiteral("2024-02-01 00:00:00.000"));
    EXPECT_TRUE(page->noMore);

    // A tap closes the window and opens the bill with the loaded ones to step through.
    page->scrollController->verticalScrollBar()->setValue(0);
    // Lets the scroll back to the top take effect before the row is tapped.
    QApplication::processEvents();
    // The third row is bill 3, a goods bill of type 4.
    click(page->rowWidgets().at(2));
    EXPECT_EVENTUALLY(opened.size() == 1);
    EXPECT_EQ(opened[0].typeId, 4);
    EXPECT_EQ(opened[0].billId, std::optional<qint64>(3));
    // Stops here if the list is missing, since the next lines dereference it.
    ASSERT_TRUE(opened[0].nextBillList);
    // The list handed on covers both loaded pages, in the order of the rows and with each bill's
    // own type.
    EXPECT_EQ(opened[0].nextBillList->size(), 33);
    EXPECT_EQ(opened[0].nextBillList->at(0), (BillListItem{1, 4}));
    EXPECT_EQ(opened[0].nextBillList->at(1), (BillListItem{2, 14}));
    EXPECT_EVENTUALLY(qobject_cast<SaleTrendDetailPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
}

// The kind decides the amount shown: sales the goods amount, receipts the amount received in
// orange, any other kind (the desktop report's "day" or "month") none.
TEST_F(SaleTrendDetailPageTest, TheKindChoosesTheAmount)
{
    struct Case
    {
        const char *type;
        QStringList amounts;
        QString caption;
    };
    // The amounts are those of bills 1 and 2. Under "S" they are the totals 100 + 1 and 100 + 2;
    // under "P" the cash, 0 and 50, where the zero is still written out.
    const Case cases[] = {
        {"S", {QStringLiteral("¥101"), QStringLiteral("¥102")}, QStringLiteral("销售：")},
        {"P", {QStringLiteral("¥0"), QStringLiteral("¥50")}, QStringLiteral("回款：")},
        {"day", {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        SaleTrendDetailPage *page = open({.startTime = kStart, .endTime = kEnd, .type = QString::fromLatin1(c.type)});
        ASSERT_NE(page, nullptr);
        EXPECT_EVENTUALLY(page->rowWidgets().size() == 30);
        // For "day" there are no amount labels; mid() of an empty list is empty too and equals the
        // empty expectation.
        EXPECT_EQ(texts(page, QStringLiteral("saleTrendDetailAmount")).mid(0, 2), c.amounts);
        // Requests add up over the cases, so the last one belongs to this case.
        EXPECT_EQ(decoded(requests().last(), "type"), QString::fromLatin1(c.type));
        if (!c.caption.isEmpty()) {
            QLabel *amount = page->rowWidgets().at(0)->findChild<QLabel *>(QStringLiteral("saleTrendDetailAmount"));
            EXPECT_TRUE(amount->font().bold());
            const QColor colour = amount->palette().color(QPalette::WindowText);
            // Compares two truths: the amount must be orange for receipts and must not be for
            // sales.
            EXPECT_EQ(colour == QColor::fromRgba(0xFFEEA300), c.caption == u"回款：");
            // A null name makes findChildren match every label of a row, so the caption is found
            // without knowing its object name.
            const QStringList all = texts(page, QString());
            EXPECT_TRUE(all.contains(c.caption)) << all.join(u'|').toStdString();
        }
        // The window has to be gone before the next case; otherwise open() could find the old,
        // already loaded page and return that.
        Routes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<SaleTrendDetailPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
    }
}

// A day heads the list from its start to its end; a failed answer leaves the base's empty list.
TEST_F(SaleTrendDetailPageTest, FailedAnswerShowsTheEmptyList)
{
    // Takes the place of the bills SetUp registered for this path.
    server.onJson("GET", "report/sale_trend/detail", Json{{"retCode", -1}, {"msg", "失败"}});
    (void)FormRoutes::inst().to<SaleTrendDetailPage>({.startTime = QDateTime(QDate(2024, 5, 4), QTime(0, 0)),
                                                      .endTime = QDateTime(QDate(2024, 5, 4), QTime(23, 59, 59)),
                                                      .type = QStringLiteral("day")});
    SaleTrendDetailPage *page = nullptr;
    // open() waits for bills, which never come here, so the empty picture marks the end of the
    // load.
    EXPECT_EVENTUALLY((page = qobject_cast<SaleTrendDetailPage *>(Routes::inst().navigatorKey()->top())) &&
                      page->emptyPicture() != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->spanText(), QStringLiteral("2024-05-04  ~  2024-05-04"));
    EXPECT_TRUE(page->rowWidgets().isEmpty());
    EXPECT_EQ(decoded(requests().front(), "type"), QStringLiteral("day"));
}

// By name the page takes both ends and a kind, which it sends as it is.
TEST_F(SaleTrendDetailPageTest, NamedArgumentsNeedBothEndsAndAKind)
{
    struct Case
    {
        const char *name;
        QVariantMap map;
        bool ok;
    };
    // "year" is accepted although no other test uses it: the kind must be present but is not
    // checked against a list. A missing end or kind gives an error instead of a default.
    const Case cases[] = {
        {"all", {{"startTime", kStart}, {"endTime", kEnd}, {"type", "month"}}, true},
        {"no end", {{"startTime", kStart}, {"type", "day"}}, false},
        {"other type", {{"startTime", kStart}, {"endTime", kEnd}, {"type", "year"}}, true},
        {"no type", {{"startTime", kStart}, {"endTime", kEnd}}, false},
        {"nothing", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<SaleTrendDetailPage::Args> args = SaleTrendDetailPage::Args::fromVariant(c.map);
        EXPECT_EQ(bool(args), c.ok);
        // EXPECT_EQ does not end the test, so the arguments are read only if they are really
        // there.
        if (args && c.ok) {
            EXPECT_EQ(args->startTime, kStart);
            EXPECT_EQ(args->type, c.map.value(QStringLiteral("type")).toString());
        }
    }
}
