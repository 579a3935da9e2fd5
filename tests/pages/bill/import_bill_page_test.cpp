#include "pages/bill/import_bill_page.h"

#include "model/bill/bill_fixture.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/toast/toast.h"

#include "support/eventually.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An order or bill of the partner with one goods line of one variant.
Json importBill(qint64 id, qint64 type, double ordered, double arrived)
{
    Json detail{{"cart_state", 0},       {"spec_id", 10},  {"spec_name", "默认"}, {"qty", ordered},
                {"arrive_qty", arrived}, {"unit_rate", 1}, {"price", 5}};
    Json line{{"id", id * 10},         {"goods_id", 11},
              {"code", "A01"},         {"goods_name", "毛巾"},
              {"default_spec_id", 10}, {"default_spec_name", "默认"},
              {"qty", ordered},        {"price", 5},
              {"unit_name", "条"},     {"detail", Json::array({detail})}};
    return Json{{"id", id},
                {"code", "XD" + std::to_string(id)},
                {"type_id", type},
                {"date", "2026-03-01"},
                {"whse_name", "一号仓"},
                {"cart_total", ordered * 5},
                {"qty", ordered},
                {"row", Json::array({line})}};
}

Json bills(qint64 from, int count, qint64 type)
{
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(importBill(from + i, type, 10, 4));
    return out;
}

// The page opened through the desktop navigation, in a shown window, for a bill with a partner;
// "bill/rebuy/import" answers m_pageSizes[page - 1] bills for each page.
class ImportBillPageTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        m_root = std::make_unique<QWidget>();
        m_root->resize(900, 700);
        auto *layout = new QVBoxLayout(m_root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        Routes::resetForTest();
        layout->addWidget(FormRoutes::inst().navigatorKey());
        m_root->show();
        m_root->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
        FormRoutes::inst().removeUntil(new QLabel(QStringLiteral("form")));
        QApplication::processEvents();
        server.setFallback([](const StandinServer::Request &) { return StandinServer::Reply::json(ok(Json())); });
        server.onJson(
            "GET", "report/account/total",
            ok(Json{{"bill_count", 3}, {"bill_total", 120}, {"acnt_count", 0}, {"acnt_total", 0}, {"debt", 40}}));
        server.on("GET", "bill/rebuy/import", [this](const StandinServer::Request &r) {
            const int page = r.query.queryItemValue("page").toInt();
            const qint64 type = r.query.queryItemValue("type_id").toLongLong();
            const int count = page >= 1 && page <= m_pageSizes.size() ? m_pageSizes[page - 1] : 0;
            return StandinServer::Reply::json(ok(bills(page * 100, count, type)));
        });
        m_bm = std::make_unique<BM>();
        m_bm->typeId = 5;
        TpData tp;
        tp.id = 7;
        tp.name = QStringLiteral("王五");
        m_bm->customer = tp;
        m_bm->id = 55;
    }

    void TearDown() override
    {
        ToastHost::dismissAll();
        m_root->layout()->removeWidget(FormRoutes::inst().navigatorKey());
        Routes::resetForTest();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        m_bm.reset();
        BillFixture::TearDown();
    }

    ImportBillPage *open(bool generate = false)
    {
        ImportBillPage::Args args;
        args.bm = m_bm.get();
        args.generate = generate;
        m_result = std::make_unique<QCoro::Task<QVariant>>(FormRoutes::inst().to<ImportBillPage>(args));
        auto *page = qobject_cast<ImportBillPage *>(FormRoutes::inst().navigatorKey()->top());
        EXPECT_NE(page, nullptr);
        return page;
    }

    void click(QWidget *w)
    {
        QTest::mouseClick(m_root->windowHandle(), Qt::LeftButton, {}, w->mapTo(m_root.get(), w->rect().center()));
        QApplication::processEvents();
    }

    void shot(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        QDir().mkpath(dir);
        m_root->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
    }

    QList<StandinServer::Request> pageRequests() const { return server.requestsTo("bill/rebuy/import"); }

    std::unique_ptr<QWidget> m_root;
    std::unique_ptr<BM> m_bm;
    std::unique_ptr<QCoro::Task<QVariant>> m_result;
    QList<int> m_pageSizes{6, 5};
};

TEST_F(ImportBillPageTest, ListsTheSalesOrdersOfThePartnerSixAtATime)
{
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(6));
    ASSERT_FALSE(pageRequests().isEmpty());
    const QUrlQuery first = pageRequests().first().query;
    EXPECT_EQ(first.queryItemValue("type_id"), QStringLiteral("6"));
    EXPECT_EQ(first.queryItemValue("tp_id"), QStringLiteral("7"));
    EXPECT_EQ(first.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(first.queryItemValue("page_size"), QStringLiteral("6"));
    EXPECT_FALSE(first.hasQueryItem("bill_id"));
    EXPECT_FALSE(first.hasQueryItem("q"));
    EXPECT_FALSE(first.hasQueryItem("desc"));
    EXPECT_EVENTUALLY(page->accountTotal().has_value());
    const auto totals = server.requestsTo("report/account/total");
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(totals.first().query.queryItemValue("tp_id"), QStringLiteral("7"));
    EXPECT_EQ(totals.first().query.queryItemValue("type_id_list"), QStringLiteral("6"));
    shot(QStringLiteral("import_bill_page"));

    // Six bills allow one more page; five end the paging.
    QScrollBar *bar = page->scrollController->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(11));
    ASSERT_EQ(pageRequests().size(), 2);
    EXPECT_EQ(pageRequests()[1].query.queryItemValue("page"), QStringLiteral("2"));
    EXPECT_TRUE(page->noMore);
    bar->setValue(0);
    QApplication::processEvents();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(pageRequests().size(), 2);
}

TEST_F(ImportBillPageTest, TheBillsTabListsSalesBillsAndItsAccount)
{
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(6));
    // The head is drawn again once the account has come.
    EXPECT_EVENTUALLY(page->accountTotal().has_value());
    QApplication::processEvents();
    auto *tabs = page->findChild<TextTabBar *>(QStringLiteral("importTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    click(tabs->tab(1));
    EXPECT_EVENTUALLY_EQ(page->typeId(), qint64(4));
    EXPECT_EVENTUALLY(pageRequests().size() >= 2 &&
                      pageRequests().last().query.queryItemValue("type_id") == QStringLiteral("4"));
    EXPECT_EQ(pageRequests().last().query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EVENTUALLY(server.requestsTo("report/account/total").size() >= 2);
    EXPECT_EQ(server.requestsTo("report/account/total").last().query.queryItemValue("type_id_list"),
              QStringLiteral("4"));
}

TEST_F(ImportBillPageTest, GeneratingSendsTheOrdersId)
{
    m_bm->typeId = 3;
    m_pageSizes = {1};
    ImportBillPage *page = open(true);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(1));
    const QUrlQuery first = pageRequests().first().query;
    EXPECT_EQ(first.queryItemValue("type_id"), QStringLiteral("3"));
    EXPECT_EQ(first.queryItemValue("bill_id"), QStringLiteral("55"));
    EXPECT_EQ(page->findChild<TextTabBar *>(QStringLiteral("importTabs")), nullptr);
}

TEST_F(ImportBillPageTest, SavingNeedsAPickAndReturnsTheBillsWithTheirPicks)
{
    m_pageSizes = {1};
    ImportBillPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(page->listData.size(), qsizetype(1));
    EXPECT_EVENTUALLY(page->accountTotal().has_value());
    QApplication::processEvents();
    auto *save = page->findChild<ExButton *>(QStringLiteral("importSave"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("保存"));
    click(save);
    EXPECT_EVENTUALLY(!ToastHost::toasts().isEmpty());
    EXPECT_FALSE(m_result->isReady());

    // The bill's toggle picks the open 6 of the 10 ordered with 4 arrived.
    EXPECT_EVENTUALLY(page->findChild<ExButton *>(QStringLiteral("importFillBill")) != nullptr);
    click(page->findChild<ExButton *>(QStringLiteral("importFillBill")));
    ASSERT_EQ(page->listData.size(), 1);
    EXPECT_DOUBLE_EQ(page->listData[0].row[0].detail[0].orderQty, 6);
    EXPECT_TRUE(page->listData[0].fillAll);
    click(save);
    EXPECT_EVENTUALLY(m_result->isReady());
    const QVariant result = QCoro::waitFor(std::move(*m_result));
    ASSERT_TRUE(result.canConvert<QList<BillImportData>>());
    const QList<BillImportData> picked = result.value<QList<BillImportData>>();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_DOUBLE_EQ(picked[0].row[0].detail[0].orderQty, 6);
}

TEST(ImportBillSums, FillingAndClearingFollowTheOpenQuantities)
{
    BillImportData bill;
    bill.qty = 10;
    BillImportDataRow row;
    row.qty = 60; // base units: 5 boxes of 12
    BillImportDataRowDetail boxes;
    boxes.qty = 5;
    boxes.unitRate = 12;
    boxes.arriveQty = 24;
    row.detail = {boxes};
    bill.row = {row};
    bill.qty = 60;

    ImportBillPage::toggleBill(bill);
    EXPECT_DOUBLE_EQ(bill.row[0].detail[0].orderQty, 3);
    EXPECT_DOUBLE_EQ(bill.row[0].orderQty, 36);
    EXPECT_DOUBLE_EQ(bill.orderQty, 36);
    EXPECT_TRUE(bill.row[0].fillAll);
    EXPECT_TRUE(bill.fillAll);

    ImportBillPage::toggleBill(bill);
    EXPECT_DOUBLE_EQ(bill.row[0].detail[0].orderQty, 0);
    EXPECT_FALSE(bill.fillAll);

    // Picking more than the remainder is allowed and counts.
    bill.row[0].detail[0].orderQty = 4;
    ImportBillPage::refreshSums(bill);
    EXPECT_DOUBLE_EQ(bill.orderQty, 48);
    EXPECT_TRUE(bill.fillAll);
}

} // namespace
