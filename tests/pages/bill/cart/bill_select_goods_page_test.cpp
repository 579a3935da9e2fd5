#include "pages/bill/cart/bill_select_goods_page.h"

#include "model/bill/bill_fixture.h"
#include "model/bill/cart_model.h"
#include "pages/bill/cart/bill_search_goods_page.h"
#include "pages/bill/cart/bill_select_combo_page.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/cart/goods_swipe_row.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/prefs.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/app_route_observer.h"
#include "widgets/route/routes.h"
#include "widgets/text/price_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

Json goods(qint64 id, const QString &code, const QString &barcode = {}, qint64 classId = 9, qint64 type = 0,
           std::optional<qint64> parId = std::nullopt)
{
    Json g{{"id", id},
           {"default_spec_id", 100 + id},
           {"default_spec_name", ""},
           {"code", code.toStdString()},
           {"barcode", barcode.toStdString()},
           {"name", ("货品" + QString::number(id)).toStdString()},
           {"price", 12.5},
           {"stock_qty", 8.0},
           {"unit_name", "件"},
           {"class_id", classId},
           {"class_top_id", classId},
           {"type", type}};
    if (parId)
        g["class_par_id"] = *parId;
    return g;
}

// The picking page of a purchase bill with its supplier and warehouse, in the phone layout: the
// navigator of a 420 wide window holds a home screen and opens the page over it. Goods pages,
// pinned goods and goods data come from the stand-in; the entry sheet, combo and search pages
// are real routes.
class BillSelectGoodsPageTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        Prefs::getInstance().remove(QStringLiteral("billSelectGoodsSort"));
        Prefs::getInstance().remove(QStringLiteral("showSideClass"));
        ENV::desktopMode = false;
        Routes::resetForTest();
        Routes::setRoutes({routeOf<CartSheetPage>(), routeOf<BillSelectComboPage>(), routeOf<BillSearchGoodsPage>()});
        uiSeam().openRoute = [](const QString &name, const QVariant &arguments) {
            return Routes::inst().toNamed(name, arguments);
        };
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(Routes::inst().navigatorKey());
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(420, 800);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        AppRouteObserver::routeObserver().observe(Routes::inst().navigatorKey());
        DialogEnv::setRoot(window.get());
        DialogEnv::setDesktopMode(false);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("草稿,审核")));
        bm.typeId = 1;
        bm.customer.id = 7;
        bm.customer.name = QStringLiteral("供应商甲");
        bm.setWarehouse(whse(1, QStringLiteral("总仓")));

        server.on("GET", "bill/goods/list", [this](const StandinServer::Request &r) {
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            const QString barcode = r.query.queryItemValue(QStringLiteral("barcode"));
            Json rows = barcode.isEmpty() ? pageRows(page) : codeRows(barcode);
            StandinServer::Reply reply = StandinServer::Reply::json(ok(std::move(rows)));
            reply.held = holdPage1 && page == 1 && barcode.isEmpty();
            return reply;
        });
        server.on("GET", "bill/goods/top",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(pinned)); });
        server.on("GET", "bill/goods/info", [this](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            return StandinServer::Reply::json(ok(Json::array({goodsById(id)})));
        });
        server.onJson("GET", "base/goods_class/list", ok(Json::array({Json{{"id", 5}, {"name", "鞋类"}}})));
    }

    void TearDown() override
    {
        server.releaseHeld();
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        window->layout()->removeWidget(Routes::inst().navigatorKey());
        Routes::resetForTest();
        Routes::setRoutes({});
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        DialogEnv::setDesktopMode(true);
        ENV::desktopMode = true;
        window.reset();
        Prefs::getInstance().remove(QStringLiteral("billSelectGoodsSort"));
        Prefs::getInstance().remove(QStringLiteral("showSideClass"));
        BillFixture::TearDown();
    }

    // Page 1: goods 11 to 16 with codes G11..G16 (goods 15 and 16 share the barcode "B2");
    // further pages are empty unless the test says otherwise.
    std::function<Json(int)> pageRows = [](int page) {
        Json rows = Json::array();
        if (page == 1)
            for (qint64 id = 11; id <= 16; ++id)
                rows.push_back(goods(id, QStringLiteral("G%1").arg(id), id >= 15 ? QStringLiteral("B2") : QString()));
        return rows;
    };
    // What the server finds for a scanned barcode: nothing unless the test says otherwise.
    std::function<Json(const QString &)> codeRows = [](const QString &) { return Json::array(); };

    Json goodsById(qint64 id) const
    {
        if (id == 50)
            return goods(50, QStringLiteral("N50"), QStringLiteral("N1"));
        return goods(id, QStringLiteral("G%1").arg(id), id >= 15 ? QStringLiteral("B2") : QString());
    }

    BillSelectGoodsPage *open(bool waitForRows = true)
    {
        (void)Routes::inst().to<BillSelectGoodsPage>({&bm, false});
        BillSelectGoodsPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<BillSelectGoodsPage *>(Routes::inst().navigatorKey()->top())) &&
                          page->isVisible());
        if (page && waitForRows) {
            EXPECT_EVENTUALLY(!page->loading && page->listProvider->itemCount.has_value());
            // Rows and footer parts show on the turn after they were built.
            EXPECT_EVENTUALLY(page->saveButton() && page->saveButton()->isVisible() &&
                              (page->rowWidgets().isEmpty() || page->rowWidgets().first()->isVisible()));
        }
        return page;
    }

    QList<StandinServer::Request> listRequests() const { return server.requestsTo(QStringLiteral("bill/goods/list")); }

    static QList<qint64> rowIds(const BillSelectGoodsPage *page)
    {
        QList<qint64> ids;
        for (const BillGoodsData &g : page->listData)
            ids << g.id.optional().value_or(0);
        return ids;
    }

    // A press and release at the centre of w through its window, as a finger does.
    static void tap(QWidget *target)
    {
        ASSERT_NE(target, nullptr);
        const QPointer<QWidget> w(target);
        EXPECT_EVENTUALLY(w.isNull() || w->isVisible());
        ASSERT_FALSE(w.isNull());
        QWidget *top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
        QApplication::processEvents();
    }

    // A keyboard-wedge scanner typing the code and Enter into the focused window.
    void scan(const QString &code)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClicks(target, code);
        QTest::keyClick(target, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The goods data the cart asked for is in, so that no answer is still under way at the end.
    void waitGoodsData(qint64 id)
    {
        EXPECT_EVENTUALLY(std::any_of(bm.goodsDataList.cbegin(), bm.goodsDataList.cend(),
                                      [id](const BillGoodsData &g) { return g.id.optional() == id; }));
    }

    // The end of the list: its count line and the text of its add button.
    static QStringList endTexts(const BillSelectGoodsPage *page)
    {
        QStringList out;
        for (QLabel *l : page->findChildren<QLabel *>(QStringLiteral("listEndText")))
            if (l->isVisibleTo(page))
                out << l->text();
        for (ExButton *b : page->findChildren<ExButton *>(QStringLiteral("addGoodsButton")))
            if (b->isVisibleTo(page))
                out << b->text();
        return out;
    }

    // The banner is shown and its fade-in is over.
    static bool bannerOpaque(const BillSelectGoodsPage *page)
    {
        const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(page->banner()->graphicsEffect());
        return page->banner()->isVisible() && (!effect || effect->opacity() == 1.0);
    }

    static QWidget *shownNamed(const QString &name)
    {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }

    void grab(QWidget *w, const QString &name) { w->grab().save(artefactPath(name)); }

    BM bm;
    Json pinned = Json::array();
    bool holdPage1 = false;
    std::unique_ptr<QWidget> window;
};

} // namespace

// Pinned goods stand first and are dropped from the pages, which still count as full: 30 rows of
// which 3 are pinned give 27 and the paging goes on to page 2.
TEST_F(BillSelectGoodsPageTest, PinnedGoodsFirstAndDroppedRowsKeepThePagingOn)
{
    pinned = Json::array({goods(3, "P3"), goods(1, "P1"), goods(2, "P2")});
    pageRows = [](int page) {
        Json rows = Json::array();
        if (page == 1) {
            for (qint64 id = 1; id <= 3; ++id)
                rows.push_back(goods(id, QStringLiteral("P%1").arg(id)));
            for (qint64 id = 101; id <= 127; ++id)
                rows.push_back(goods(id, QStringLiteral("G%1").arg(id)));
        }
        return rows;
    };
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    const QList<qint64> ids = rowIds(page);
    ASSERT_EQ(ids.size(), 30);
    EXPECT_EQ(ids.mid(0, 3), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(ids.count(1), 1);
    EXPECT_FALSE(page->noMore);
    ASSERT_EQ(listRequests().size(), 1);
    const QUrlQuery &q = listRequests().first().query;
    EXPECT_EQ(q.queryItemValue("page_size"), "30");
    EXPECT_EQ(q.queryItemValue("class_id"), "0");
    EXPECT_EQ(q.queryItemValue("sort_type"), "0");
    EXPECT_EQ(q.queryItemValue("sort_asc"), "false");
    EXPECT_FALSE(q.hasQueryItem("barcode"));
    EXPECT_EQ(page->rowWidgets().size(), 30);
    grab(page, QStringLiteral("bill_select_goods_page.png"));

    page->loadListData(false);
    EXPECT_EVENTUALLY(listRequests().size() == 2 && !page->loading);
    EXPECT_EQ(listRequests().last().query.queryItemValue("page"), "2");
    EXPECT_TRUE(page->noMore);
}

// Pinned goods follow the class and the kind filter, never the filter text.
TEST_F(BillSelectGoodsPageTest, PinnedGoodsFollowClassAndKindNotTheFilterText)
{
    pinned = Json::array(
        {goods(1, "P1", {}, 5), goods(2, "P2", {}, 8, 0, 5), goods(3, "P3", {}, 9), goods(4, "P4", {}, 5, 1)});
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rowIds(page).mid(0, 3), (QList<qint64>{1, 2, 3}));

    // A code that one row has filters without a request; the next reload brings the pinned goods
    // of the kind back although none carries the code.
    scan(QStringLiteral("G12"));
    EXPECT_EVENTUALLY_EQ(rowIds(page), (QList<qint64>{12}));
    waitGoodsData(12);
    tap(page->serviceButton());
    EXPECT_EVENTUALLY(!page->loading && listRequests().size() == 2);
    EXPECT_EQ(listRequests().last().query.queryItemValue("goods_type"), "1");
    EXPECT_EQ(listRequests().last().query.queryItemValue("barcode"), "G12");
    EXPECT_EQ(rowIds(page).mid(0, 1), (QList<qint64>{4}));
    EXPECT_FALSE(rowIds(page).contains(1));
    EXPECT_EVENTUALLY_EQ(endTexts(page),
                         (QStringList{QStringLiteral("分类共1款或货品"), QStringLiteral("添加服务型商品")}));

    tap(page->serviceButton());
    EXPECT_EVENTUALLY(!page->loading && listRequests().size() == 3);
    EXPECT_FALSE(listRequests().last().query.hasQueryItem("goods_type"));
    EXPECT_EQ(rowIds(page).mid(0, 3), (QList<qint64>{1, 2, 3}));

    // Class 5 keeps the goods of that class or below it.
    ASSERT_NE(page->sideBar(), nullptr);
    EXPECT_EVENTUALLY(page->sideBar()->entryWidget(1) != nullptr);
    tap(page->sideBar()->entryWidget(1));
    EXPECT_EVENTUALLY(!page->loading && listRequests().size() == 4);
    EXPECT_EQ(listRequests().last().query.queryItemValue("class_id"), "5");
    EXPECT_EQ(rowIds(page).mid(0, 2), (QList<qint64>{1, 2}));
    EXPECT_FALSE(rowIds(page).contains(3));
    EXPECT_FALSE(rowIds(page).contains(4));
}

struct ScanCase
{
    const char *name;
    QString code;
    QList<qint64> rows; // shown after the scan
    double qtyOf12;     // the cart's quantity of goods 12
};
void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.name;
}

class BillSelectGoodsScanTest : public BillSelectGoodsPageTest, public ::testing::WithParamInterface<ScanCase>
{
};

// A code that shown rows carry filters them without a request; one row takes one more each scan.
TEST_P(BillSelectGoodsScanTest, ShownRowsFilteredWithoutARequest)
{
    const ScanCase c = GetParam();
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    scan(c.code);
    EXPECT_EVENTUALLY_EQ(rowIds(page), c.rows);
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(12), c.qtyOf12);
    EXPECT_EQ(page->filterText(), c.code);
    EXPECT_EVENTUALLY_EQ(page->bannerText(), QStringLiteral("筛选：") + c.code);
    EXPECT_EQ(listRequests().size(), 1);
    if (c.qtyOf12 == 1) {
        scan(c.code);
        EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(12), 2.0);
        waitGoodsData(12);
    }
    EXPECT_EQ(page->cartModel().getCartQty(15), 0);
    EXPECT_EQ(listRequests().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Codes, BillSelectGoodsScanTest,
                         ::testing::Values(ScanCase{"OneRowByCode", QStringLiteral("G12"), {12}, 1},
                                           ScanCase{"TwoRowsByBarcode", QStringLiteral("B2"), {15, 16}, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

struct UnknownCase
{
    const char *name;
    QString code;
    bool libraryKnows; // the cloud library offers the quick-add form, which the user dismisses
};
void PrintTo(const UnknownCase &c, std::ostream *os)
{
    *os << c.name;
}

class BillSelectGoodsUnknownTest : public BillSelectGoodsPageTest, public ::testing::WithParamInterface<UnknownCase>
{
};

// A code neither the rows nor the server know reloads with it as barcode and offers the new goods;
// given up, the list stays empty under the banner.
TEST_P(BillSelectGoodsUnknownTest, EmptyListUnderTheBannerWithTheCode)
{
    const UnknownCase c = GetParam();
    pinned = Json::array({goods(1, "P1")});
    if (c.libraryKnows)
        server.onJson("GET", "base/cloud/goods", ok(Json{{"code", c.code.toStdString()}, {"goodsName", "云端货品"}}));
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    scan(c.code);
    EXPECT_EVENTUALLY(listRequests().size() == 2);
    EXPECT_EQ(listRequests().last().query.queryItemValue("barcode"), c.code);
    EXPECT_TRUE(bm.topGoodsList.isEmpty());
    if (c.libraryKnows) {
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty());
        for (auto *route : DialogRoute::openRoutes())
            route->close();
    } else {
        EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("无条码【%1】的货品！").arg(c.code)));
    }
    EXPECT_EVENTUALLY_EQ(page->bannerText(), QStringLiteral("筛选：%1，没有找到").arg(c.code));
    EXPECT_EVENTUALLY_EQ(endTexts(page),
                         (QStringList{QStringLiteral("没有货品可供选择"), QStringLiteral("添加新的货品")}));
    EXPECT_TRUE(page->listData.isEmpty());
    EXPECT_TRUE(page->cartModel().goodsList.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Codes, BillSelectGoodsUnknownTest,
                         ::testing::Values(UnknownCase{"NotInTheLibrary", QStringLiteral("X9"), false},
                                           UnknownCase{"FormDismissed", QStringLiteral("6901234567892"), true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A scan during the first page's load waits for the reload it asked for, held behind that load,
// and adds the goods the reload finds instead of offering to create it.
TEST_F(BillSelectGoodsPageTest, ScanDuringAPageLoadAddsTheReloadedGoods)
{
    holdPage1 = true;
    codeRows = [](const QString &code) { return code == "N1" ? Json::array({goods(50, "N50", "N1")}) : Json::array(); };
    BillSelectGoodsPage *page = open(false);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(server.heldCount() == 1 && page->loading);
    scan(QStringLiteral("N1"));
    QApplication::processEvents();
    EXPECT_EQ(listRequests().size(), 1);
    server.releaseHeld();
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(50), 1.0);
    EXPECT_EQ(rowIds(page), (QList<qint64>{50}));
    ASSERT_EQ(listRequests().size(), 2);
    EXPECT_EQ(listRequests().last().query.queryItemValue("barcode"), "N1");
    EXPECT_TRUE(server.requestsTo(QStringLiteral("base/cloud/goods")).isEmpty());
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("无条码【N1】的货品！")));
    waitGoodsData(50);
}

// While the entry sheet covers the page its listener is off; back on top, a scan counts again.
TEST_F(BillSelectGoodsPageTest, ScanWhileAPageCoversItChangesNothing)
{
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->rowWidgets().size(), 2);
    tap(page->rowWidgets().at(1)->findChild<QWidget *>(QStringLiteral("goodsName")));
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->routeNames().contains(QStringLiteral("/CartSheetPage")));
    EXPECT_TRUE(page->covered());
    EXPECT_FALSE(page->listener()->listening());
    scan(QStringLiteral("G13"));
    QApplication::processEvents();
    EXPECT_TRUE(page->filterText().isEmpty());
    EXPECT_EQ(page->cartModel().getCartQty(13), 0);
    EXPECT_EQ(page->listData.size(), 6);

    Routes::inst().back();
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);
    EXPECT_FALSE(page->covered());
    EXPECT_TRUE(page->listener()->listening());
    scan(QStringLiteral("G13"));
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(13), 1.0);
    waitGoodsData(13);
}

// "保存" with an empty cart tells so and stays; with a line it hands the line to the bill and
// closes the page.
TEST_F(BillSelectGoodsPageTest, SaveNeedsACartLine)
{
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    tap(page->saveButton());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("没有添加任何货品及数量，无法下单")));
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);

    QtyEditor *editor = page->rowWidgets().at(0)->findChild<QtyEditor *>(QStringLiteral("qtyEditor"));
    ASSERT_NE(editor, nullptr);
    tap(editor->plusButton());
    EXPECT_EVENTUALLY_EQ(page->cartModel().getCartQty(11), 1.0);
    EXPECT_EVENTUALLY(page->totals() && page->totals()->plainText().contains(QStringLiteral("数量：1")));
    EXPECT_TRUE(page->totals()->plainText().contains(QStringLiteral("金额：12.5")));
    waitGoodsData(11);
    const QPointer<BillSelectGoodsPage> alive(page);
    tap(page->saveButton());
    EXPECT_EVENTUALLY(alive.isNull());
    ASSERT_EQ(bm.goodsList.size(), 1);
    EXPECT_EQ(bm.goodsList.first()->id, 11);
    EXPECT_EQ(bm.getGoodsSumCartQty(11), 1);
}

// The combo action asks for the supplier first; the combo page closing with true closes the
// picking page too, closing without it keeps it.
TEST_F(BillSelectGoodsPageTest, ComboPageHooks)
{
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    bm.customer.id.reset();
    tap(page->comboButton());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("请先选择供应商！")));
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    bm.customer.id = 7;

    tap(page->comboButton());
    EXPECT_EVENTUALLY(qobject_cast<BillSelectComboPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);

    tap(page->comboButton());
    EXPECT_EVENTUALLY(qobject_cast<BillSelectComboPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    const QPointer<BillSelectGoodsPage> alive(page);
    Routes::inst().back(true);
    EXPECT_EVENTUALLY(alive.isNull());
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
}

// The sort sheet: the current entry again flips the direction, another one sorts descending; the
// choice is stored and sent.
TEST_F(BillSelectGoodsPageTest, SortSheetChoicesAreStoredAndSent)
{
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    const auto pick = [&](int index) {
        tap(page->sortButton());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = findShown<ShowListWidget>()) != nullptr && sheet->items().size() == 5);
        ASSERT_NE(sheet, nullptr);
        tap(sheet->items()[index]);
        EXPECT_EVENTUALLY(findShown<ShowListWidget>() == nullptr && !page->loading);
    };
    pick(0);
    EXPECT_EVENTUALLY(listRequests().size() == 2);
    EXPECT_TRUE(page->sortAsc());
    EXPECT_EQ(listRequests().last().query.queryItemValue("sort_asc"), "true");
    pick(2);
    EXPECT_EVENTUALLY(listRequests().size() == 3);
    EXPECT_EQ(page->sortIndex(), 2);
    EXPECT_FALSE(page->sortAsc());
    EXPECT_EQ(listRequests().last().query.queryItemValue("sort_type"), "2");
    EXPECT_EQ(listRequests().last().query.queryItemValue("sort_asc"), "false");
    const Json stored = Prefs::getInstance().getObject(QStringLiteral("billSelectGoodsSort")).value_or(Json());
    EXPECT_EQ(stored, (Json{{"sort_index", 2}, {"sort_asc", false}}));
}

// A long press offers pinning; a pinned goods also offers "取消置顶". Either choice reloads the pinned
// goods and the list.
TEST_F(BillSelectGoodsPageTest, LongPressSheetPinsAndUnpins)
{
    server.on("PUT", "base/goods/top", [this](const StandinServer::Request &) {
        pinned = Json::array({goods(14, "G14")});
        return StandinServer::Reply::json(ok(Json::object()));
    });
    server.on("DELETE", "base/goods/remove_top", [this](const StandinServer::Request &) {
        pinned = Json::array();
        return StandinServer::Reply::json(ok(14));
    });
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    const auto choose = [&](int row, const char *entry, const QStringList &offered) {
        QWidget *target = page->rowWidgets().at(row);
        QTest::mousePress(target, Qt::LeftButton);
        QWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = shownNamed(QStringLiteral("pinSheet"))) != nullptr);
        ASSERT_NE(sheet, nullptr);
        QStringList shown;
        for (ExButton *b : sheet->findChildren<ExButton *>())
            shown << b->text();
        EXPECT_EQ(shown, offered);
        tap(sheet->findChild<QWidget *>(QString::fromLatin1(entry)));
        EXPECT_EVENTUALLY(shownNamed(QStringLiteral("pinSheet")) == nullptr && !page->loading);
    };
    choose(3, "pinEntry", {QStringLiteral("置顶")});
    EXPECT_EVENTUALLY_EQ(rowIds(page), (QList<qint64>{14, 11, 12, 13, 15, 16}));
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/goods/top")).size(), 1);
    EXPECT_EVENTUALLY(page->rowWidgets().size() == 6 && page->rowWidgets().first()->isVisible());

    choose(0, "unpinEntry", {QStringLiteral("取消置顶"), QStringLiteral("置顶")});
    EXPECT_EVENTUALLY_EQ(rowIds(page), (QList<qint64>{11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/goods/remove_top")).size(), 1);
}

// Tapping the banner clears the filter, loads the pinned goods again and reloads without the code.
TEST_F(BillSelectGoodsPageTest, BannerTapClearsTheFilterAndBringsThePinnedBack)
{
    pinned = Json::array({goods(1, "P1")});
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    scan(QStringLiteral("X9"));
    EXPECT_EVENTUALLY_EQ(page->bannerText(), QStringLiteral("筛选：X9，没有找到"));
    EXPECT_TRUE(bm.topGoodsList.isEmpty());
    EXPECT_EVENTUALLY(page->saveButton() && page->saveButton()->isVisible() && page->sideBar()->isVisible() &&
                      bannerOpaque(page));
    grab(page, QStringLiteral("bill_select_goods_banner.png"));
    ToastHost::dismissAll();

    tap(page->banner());
    EXPECT_EVENTUALLY(listRequests().size() == 3 && !page->loading);
    EXPECT_FALSE(listRequests().last().query.hasQueryItem("barcode"));
    EXPECT_TRUE(page->filterText().isEmpty());
    EXPECT_EVENTUALLY_EQ(rowIds(page), (QList<qint64>{1, 11, 12, 13, 14, 15, 16}));
    EXPECT_EVENTUALLY(page->banner()->isHidden());
}

// A drag towards the start uncovers the row's one action, 30 % of its width: "置顶", and "取消" on a
// pinned goods; a drag is no tap. Either action reloads the pins and the list.
TEST_F(BillSelectGoodsPageTest, SwipeUncoversPinAndUnpin)
{
    server.on("PUT", "base/goods/top", [this](const StandinServer::Request &) {
        pinned = Json::array({goods(14, "G14")});
        return StandinServer::Reply::json(ok(Json::object()));
    });
    server.on("DELETE", "base/goods/remove_top", [this](const StandinServer::Request &) {
        pinned = Json::array();
        return StandinServer::Reply::json(ok(14));
    });
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    const auto swipe = [&](int index) -> GoodsSwipeRow * {
        EXPECT_EVENTUALLY(page->rowWidgets().size() > index && page->rowWidgets().at(index)->isVisible());
        auto *row = page->rowWidgets().at(index)->findChild<GoodsSwipeRow *>();
        if (!row)
            return nullptr;
        // The row button takes the press, as the pointer's grab does; the moves follow it there with
        // the button held.
        QWidget *button = row->parentWidget();
        const QPoint start(button->width() * 6 / 10, button->height() / 2);
        QTest::mousePress(button, Qt::LeftButton, {}, start);
        QPoint at = start;
        for (int step = 1; step <= 5; ++step) {
            at = start - QPoint(step * button->width() / 10, 0);
            QMouseEvent move(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(button, &move);
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return row;
    };
    GoodsSwipeRow *row = swipe(3);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isOpen());
    EXPECT_EQ(row->offset(), qRound(row->width() * 0.3));
    auto *action = qobject_cast<ExButton *>(row->action());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("置顶"));
    EXPECT_EVENTUALLY(action->isVisible());
    grab(page, QStringLiteral("bill_select_goods_swipe.png"));
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_EQ(shownNamed(QStringLiteral("pinSheet")), nullptr);
    tap(action);
    EXPECT_EVENTUALLY_EQ(rowIds(page), (QList<qint64>{14, 11, 12, 13, 15, 16}));
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/goods/top")).size(), 1);

    row = swipe(0);
    ASSERT_NE(row, nullptr);
    action = qobject_cast<ExButton *>(row->action());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("取消"));
    tap(action);
    EXPECT_EVENTUALLY_EQ(rowIds(page), (QList<qint64>{11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/goods/remove_top")).size(), 1);
    EXPECT_TRUE(page->cartModel().goodsList.isEmpty());
}

struct CaptionCase
{
    const char *name;
    Json flags;      // merged into the goods record
    QString caption; // the quantity editor's text at 0
    bool sheet;      // every press opens the entry sheet
};
void PrintTo(const CaptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class BillSelectGoodsCaptionTest : public BillSelectGoodsPageTest, public ::testing::WithParamInterface<CaptionCase>
{
};

// The quantity editor of a row: its caption at 0 and whether it sends presses to the entry sheet.
TEST_P(BillSelectGoodsCaptionTest, QuantityEditorOfARow)
{
    const CaptionCase c = GetParam();
    pageRows = [&c](int page) {
        Json g = goods(11, "G11");
        g.update(c.flags);
        return page == 1 ? Json::array({g}) : Json::array();
    };
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->rowWidgets().size(), 1);
    auto *editor = page->rowWidgets().first()->findChild<QtyEditor *>(QStringLiteral("qtyEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->params().text.value_or(QString()), c.caption);
    EXPECT_EQ(editor->params().isSpec, c.sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Goods, BillSelectGoodsCaptionTest,
    ::testing::Values(CaptionCase{"Plain", Json::object(), QStringLiteral("输入"), false},
                      CaptionCase{"SeveralSpecs", Json{{"spec_count", 2}}, QStringLiteral("输入"), true},
                      CaptionCase{"SerialNumbers", Json{{"sn_state", true}}, QStringLiteral("序列号"), true},
                      CaptionCase{"BatchWithColours", Json{{"batch_state", true}, {"color_count", 1}},
                                  QStringLiteral("选批次"), true}),
    [](const auto &info) { return std::string(info.param.name); });

// Without the cost right a purchase bill's prices and amount show as "***".
TEST_F(BillSelectGoodsPageTest, CostsMaskedWithoutTheRight)
{
    FirmData data = Firm::data;
    data.viewCostPrice = false;
    Firm::data = data;
    BillSelectGoodsPage *page = open();
    ASSERT_NE(page, nullptr);
    auto *price = page->rowWidgets().first()->findChild<PriceText *>(QStringLiteral("goodsPrice"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->priceLabel()->text(), QStringLiteral("***"));
    EXPECT_TRUE(page->totals()->plainText().contains(QStringLiteral("金额：***")));
}
