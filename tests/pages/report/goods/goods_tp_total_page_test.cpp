#include "pages/report/goods/goods_tp_total_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/cust_total_model.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "pages/report/customer/cust_sale_info_page.h"
#include "pages/report/report_page_support.h"
#include "support/test_paths.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QScrollBar>
#include <QUrl>

using ReportPageSupport::keepPicture;
using ReportPageSupport::okAnswer;
using ReportPageSupport::query;
using ReportPageSupport::tap;

namespace {

// Partners 1..count; partner 1 returned 2 for 30, the others returned nothing.
Json partners(int count)
{
    // Starting from an explicit array makes a count of 0 an empty list. The figures agree with
    // each other: 12 sold at 15 gives 180.
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(Json{{"tp_id", i},
                            {"name", "客户" + std::to_string(i)},
                            {"level_name", "零售价"},
                            {"img", i == 1 ? "cust/1.png" : ""},
                            {"tel", "1380000000" + std::to_string(i % 10)},
                            {"sale_qty", 12},
                            {"sale_total", 180},
                            {"price", 15},
                            {"back_qty", i == 1 ? 2 : 0},
                            {"back_total", i == 1 ? 30 : 0},
                            {"back_count", i == 1 ? 1 : 0},
                            {"sale_count", 3},
                            {"profit", 40}});
    return list;
}

} // namespace

class GoodsTpTotalPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        // Firm::data is static and outlives a test, so the right is granted again here after a
        // test that withdrew it.
        Firm::data.viewCostPrice = true;
        for (const char *path : {"report/goods_sale/tp", "report/goods_pur/tp"})
            server.on("GET", path, [this](const StandinServer::Request &) {
                // The row count is read when a request arrives, so a test may still change it
                // after SetUp. Page number and size are ignored: a second request gets the same
                // rows again.
                return StandinServer::Reply::json(okAnswer(partners(rowsAnswered)));
            });
        model = std::make_shared<GoodsTotalModel>();
        // This date comes back in the request as start_time, and the drawerData object holding it
        // is later compared by address on the customer page.
        model->drawerData->begDate = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
        // The opener's own order, which the partner list must leave as it is.
        model->sortIndex = 3;
        // Ascending at index 3 differs from the page's own first order, total descending, so a
        // mix-up of the two would show in either place.
        model->sortAsc = true;
    }

    // The count of 45 differs on purpose from the 30 rows served, which tells the two sources of
    // the head's number apart.
    GoodsTpTotalPage *open(const QString &tpType)
    {
        (void)Routes::inst().to<GoodsTpTotalPage>(
            {.model = model, .tpType = tpType, .goodsName = QStringLiteral("保温杯"), .goodsId = 5, .count = 45});
        GoodsTpTotalPage *page = nullptr;
        // The cast is repeated on each poll, as the page may not be on top at once. A timeout
        // records a failure but does not stop the test; the result can then be null, hence the
        // callers' ASSERT_NE.
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsTpTotalPage *>(phoneTop())) && page->loaded() && !page->loading);
        return page;
    }

    QList<StandinServer::Request> asked(const char *path) const { return server.requestsTo(QString::fromLatin1(path)); }

    // Looks for both widget classes, so callers need not know which one draws a name. Rich texts
    // come before plain labels in the result, whatever their place on screen.
    static QStringList texts(QWidget *page, const QString &name)
    {
        QStringList out;
        for (auto *t : page->findChildren<SuperRichText *>(name))
            out << t->plainText();
        for (auto *l : page->findChildren<QLabel *>(name))
            out << l->text();
        return out;
    }

    void picture(const QString &name) const { keepPicture(root(), name); }

    // The sheet's entries, in order, once it shows.
    QList<QWidget *> sheetItems() const
    {
        QList<QWidget *> out;
        // Searches all widgets of the application, so it does not matter which parent the sheet
        // hangs under.
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == u"tpTotalSortItem" && w->isVisible())
                out << w;
        // allWidgets() promises no order; sorting by screen height makes an index mean the entry's
        // position from the top.
        std::sort(out.begin(), out.end(),
                  [](QWidget *a, QWidget *b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        return out;
    }

    int rowsAnswered = 30;
    std::shared_ptr<GoodsTotalModel> model;
};

TEST_F(GoodsTpTotalPageTest, OneRequestOfThirtyInThePagesOwnOrder)
{
    GoodsTpTotalPage *page = open(QStringLiteral("销售"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->listData.size(), qsizetype(30));
    ASSERT_EQ(asked("report/goods_sale/tp").size(), 1);
    const StandinServer::Request &first = asked("report/goods_sale/tp")[0];
    EXPECT_EQ(query(first, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(first, "page_size"), QStringLiteral("30"));
    EXPECT_EQ(query(first, "goods_id"), QStringLiteral("5"));
    EXPECT_EQ(query(first, "tp_type"), QStringLiteral("销售"));
    EXPECT_EQ(query(first, "desc"), QStringLiteral("total"));
    EXPECT_FALSE(first.query.hasQueryItem(QStringLiteral("asc")));
    EXPECT_EQ(query(first, "start_time"), QStringLiteral("2024-05-01 00:00:00.000"));
    // The page sorted by total for its own request without writing that choice into the opener's
    // model.
    EXPECT_EQ(model->sortIndex, 3);
    EXPECT_TRUE(model->sortAsc);

    // The head counts what the opener counted, not the rows received.
    EXPECT_EQ(texts(page, QStringLiteral("tpTotalCount")), QStringList{QStringLiteral("共 45 家 客户")});
    EXPECT_EQ(texts(page, QStringLiteral("tpTotalGoods")), QStringList{QStringLiteral("保温杯")});
    EXPECT_EQ(texts(page, QStringLiteral("tpTotalSortTitle")), QStringList{QStringLiteral("排序-金额")});
    // Only the partner with returns has the returns line; sales show the profit.
    EXPECT_EQ(page->findChildren<QLabel *>(QStringLiteral("tpTotalBackQty")).size(), 1);
    // Every row built (those near the view, of the 30 held) shows its profit.
    ASSERT_NE(page->rowColumn(), nullptr);
    EXPECT_EQ(page->rowColumn()->count(), 30);
    const QList<QWidget *> built = page->rowWidgets();
    ASSERT_FALSE(built.isEmpty());
    for (QWidget *row : built)
        EXPECT_EQ(row->findChildren<SuperRichText *>(QStringLiteral("tpTotalProfit")).size(), 1);
    const QStringList profits = texts(page, QStringLiteral("tpTotalProfit"));
    EXPECT_FALSE(profits.first().contains(u"***")) << profits.first().toStdString();
    picture(QStringLiteral("goods_tp_total_sale"));

    // The end of the list asks for nothing more.
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    // Until the layout gives the bar a range, setValue() would be clamped to 0 and nothing would
    // scroll.
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // The 30 rows exactly fill the page size of 30, so a short answer cannot be what ends the list
    // here.
    EXPECT_EVENTUALLY(page->noMore && !page->loading);
    EXPECT_EQ(asked("report/goods_sale/tp").size(), 1);
    EXPECT_EQ(page->listData.size(), qsizetype(30));

    // A refresh keeps the order.
    (void)page->reloadAndWait();
    // The request is logged before its answer has been handled, so the end of loading is awaited
    // separately.
    EXPECT_EVENTUALLY_EQ(asked("report/goods_sale/tp").size(), qsizetype(2));
    EXPECT_EVENTUALLY(!page->loading);
    EXPECT_EQ(query(asked("report/goods_sale/tp")[1], "desc"), QStringLiteral("total"));
}

TEST_F(GoodsTpTotalPageTest, TheSheetReversesTheChosenEntryAndSortsANewOneDescending)
{
    GoodsTpTotalPage *page = open(QStringLiteral("销售"));
    ASSERT_NE(page, nullptr);
    // One pick in the sheet: entry counts from 0 at the top, dir is the query parameter expected
    // to carry key, and title is the head's text afterwards.
    struct Step
    {
        int entry;
        const char *dir;
        const char *key;
        const char *title;
    };
    // The steps build on each other, so their order matters: entry 1 is new and gives desc=qty,
    // picking it again gives asc=qty, and entry 3 is new and gives desc=price.
    const Step steps[] = {
        {1, "desc", "qty", "排序-数量"}, {1, "asc", "qty", "排序-数量"}, {3, "desc", "price", "排序-均价"}};
    // Starts at 1 for the request made on opening; the three steps bring it to 4.
    qsizetype requests = 1;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.title);
        // A redrawn head shows on the next turn of the loop; only a shown button can be tapped.
        EXPECT_EVENTUALLY(page->sortButton() && page->sortButton()->isVisible());
        tap(page->sortButton());
        EXPECT_EVENTUALLY_EQ(sheetItems().size(), qsizetype(4));
        // The sheet hangs from the sort button's lower edge once it has slid in.
        QWidget *button = page->sortButton();
        ASSERT_NE(button, nullptr);
        const int buttonBottom = button->mapTo(root(), QPoint(0, button->height())).y();
        // The entries are fetched anew on each poll because they move while the sheet slides;
        // tapping waits until they rest.
        EXPECT_EVENTUALLY(!sheetItems().isEmpty() && sheetItems().first()->mapTo(root(), QPoint()).y() >= buttonBottom);
        if (s.entry == 1 && QString::fromLatin1(s.dir) == u"asc")
            picture(QStringLiteral("goods_tp_total_sheet"));
        const QList<QWidget *> items = sheetItems();
        // Guards the index below, which goes up to 3.
        ASSERT_EQ(items.size(), 4);
        tap(items[s.entry]);
        ++requests;
        // Waiting for the new count first ensures that last() is this step's request and not the
        // one before.
        EXPECT_EVENTUALLY_EQ(asked("report/goods_sale/tp").size(), requests);
        // Still 30 rows, not 60: a new order replaces the list and does not append to it.
        EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 30);
        const StandinServer::Request r = asked("report/goods_sale/tp").last();
        EXPECT_EQ(query(r, s.dir), QString::fromLatin1(s.key));
        EXPECT_EVENTUALLY_EQ(texts(page, QStringLiteral("tpTotalSortTitle")), QStringList{QString::fromUtf8(s.title)});
    }
    EXPECT_EQ(model->sortIndex, 3);
    EXPECT_TRUE(model->sortAsc);
}

TEST_F(GoodsTpTotalPageTest, ASaleRowOpensTheCustomerUnderTheSameFilter)
{
    GoodsTpTotalPage *page = open(QStringLiteral("销售"));
    ASSERT_NE(page, nullptr);
    const QList<QWidget *> rows = page->rowWidgets();
    ASSERT_FALSE(rows.isEmpty());
    tap(rows.first());
    CustSaleInfoPage *customer = nullptr;
    EXPECT_EVENTUALLY((customer = qobject_cast<CustSaleInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->args().tpId, 1);
    EXPECT_EQ(customer->args().name, QStringLiteral("客户1"));
    EXPECT_EQ(customer->args().tel, QStringLiteral("13800000001"));
    EXPECT_EQ(customer->args().img, QStringLiteral("cust/1.png"));
    ASSERT_NE(customer->args().model, nullptr);
    // Compares addresses, not contents: both pages must hold the same filter object, so a change
    // made through one is seen by the other.
    EXPECT_EQ(customer->args().model->drawerData.get(), model->drawerData.get());
}

TEST_F(GoodsTpTotalPageTest, PurchaseWithoutTheCostRightMasksAndOpensNothing)
{
    // Set before opening, so that the rows are drawn without the right from the start.
    Firm::data.viewCostPrice = false;
    GoodsTpTotalPage *page = open(QStringLiteral("进货"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(asked("report/goods_pur/tp").size(), 1);
    // The partner type selects the path: a purchase page must not touch the sale one.
    EXPECT_TRUE(asked("report/goods_sale/tp").isEmpty());
    EXPECT_EQ(texts(page, QStringLiteral("tpTotalCount")), QStringList{QStringLiteral("共 45 家 供应商")});
    EXPECT_TRUE(page->findChildren<SuperRichText *>(QStringLiteral("tpTotalProfit")).isEmpty());
    // The returns amount is present because partner 1 has returns. Only the ending is compared, so
    // a caption may stand before the mask.
    for (const char *name : {"tpTotalPrice", "tpTotalAmount", "tpTotalBackTotal"}) {
        SCOPED_TRACE(name);
        const QStringList shown = texts(page, QString::fromLatin1(name));
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.first().endsWith(u"***")) << shown.first().toStdString();
    }
    // Quantities reveal no cost and stay readable.
    EXPECT_FALSE(texts(page, QStringLiteral("tpTotalQty")).first().contains(u"***"));
    picture(QStringLiteral("goods_tp_total_purchase"));
    const QList<QWidget *> rows = page->rowWidgets();
    ASSERT_FALSE(rows.isEmpty());
    tap(rows.first());
    // That nothing opens cannot be polled for, since the check would pass at once. A few turns of
    // the event loop give a wrongly opened page the chance to appear.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);
}

TEST_F(GoodsTpTotalPageTest, AnEmptyAnswerShowsTheEmptyState)
{
    // The server now answers with an empty list, and open() still expects the page to count as
    // loaded.
    rowsAnswered = 0;
    GoodsTpTotalPage *page = open(QStringLiteral("销售"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->listData.isEmpty());
    // isVisibleTo() asks whether the picture would show along with the page, regardless of whether
    // the page itself is on screen.
    EXPECT_EVENTUALLY(page->emptyPicture() != nullptr && page->emptyPicture()->isVisibleTo(page));
}
