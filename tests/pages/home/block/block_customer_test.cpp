// The customer blocks of the dashboard against the stand-in: debts, the trend, lost customers and
// birthdays, in the phone layout and, for what leads to a desktop tab, on the desktop.
#include "pages/home/block/block_customer_birthday.h"
#include "pages/home/block/block_customer_debt.h"
#include "pages/home/block/block_customer_lost.h"
#include "pages/home/block/block_customer_trend.h"
#include "pages/home/block/block_parts.h"
#include "pages/home/block/customer_block_row.h"
#include "pages/home/block/sales_block_fixture.h"

#include "forms/bill/common/screen_fixture.h"
#include "forms/report/statement/statement_detail_form.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/report/customer/customer_trend_detail_page.h"
#include "pages/report/customer/customer_trend_page.h"
#include "pages/report/statement/statement_detail_page.h"
#include "pages/report/statement/statement_list_page.h"
#include "support/recording_opener.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QChartView>
#include <QLabel>
#include <QUrl>

namespace {

Json okAnswer(Json data)
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

Json customer(qint64 id, const char *name, const char *tel)
{
    return Json{{"id", id}, {"name", name}, {"tel", tel}, {"img", ""}};
}

Json customers(int count)
{
    Json rows = Json::array();
    for (int i = 1; i <= count; ++i) {
        Json row = customer(i, "客户", "13800000000");
        row["create_time"] = "2026-01-01 08:00:00";
        row["birthday"] = "1990-05-03";
        rows.push_back(row);
    }
    return rows;
}

Json period(const char *date, double all, double fresh, double newTrade, double trade, double lazy)
{
    return Json{{"date", date},         {"all_count", all},  {"new_count", fresh}, {"new_trade_count", newTrade},
                {"trade_count", trade}, {"Lazy_count", lazy}};
}

QString query(const StandinServer::Request &r, const char *key)
{
    return QUrl::fromPercentEncoding(r.query.queryItemValue(QString::fromLatin1(key)).toUtf8());
}

QStringList linkTexts(QWidget *block)
{
    QStringList out;
    for (ExIconButton *b : block->findChildren<ExIconButton *>(QStringLiteral("blockLink")))
        for (QLabel *l : b->findChildren<QLabel *>())
            out << l->text();
    return out;
}

void clickAt(QWidget *w, const QPoint &at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

void clickOn(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    clickAt(w, w->rect().center());
}

} // namespace

class CustomerBlocksTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        Firm::config->lostCustDays = 30;
        Firm::config->birthdayAhead = 7;
        TimeUtils::init(); // the birthday pattern, from the firm's "yyyy-MM-dd"
    }

    // Shows the block in the phone's host screen at the phone's width and loads it.
    template <class Block> Block *show(bool load = true)
    {
        auto *block = new Block;
        block->setFixedWidth(390);
        hostLayout->addWidget(block);
        QApplication::processEvents();
        if (load)
            QCoro::waitFor(block->loadData());
        return block;
    }

    // Pictures of the block at the phone's width and at the desktop column's, when ERP_SHOT_DIR
    // names a folder.
    void shotOf(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (dir.isEmpty())
            return;
        for (const int width : {390, 340}) {
            w->setFixedWidth(width);
            stillCharts(w);
            w->grab().save(QStringLiteral("%1/%2_%3.png").arg(dir, name).arg(width));
        }
        w->setFixedWidth(390);
        QApplication::processEvents();
    }

    RecordingOpener opener;
};

// No debtors: the card holds "更多" alone, without a divider, before and after the answer.
TEST_F(CustomerBlocksTest, DebtsWithoutDebtorsShowOnlyMore)
{
    server.onJson("GET", "home/block/customer_debt", okAnswer(Json::array()));
    auto *block = show<BlockCustomerDebt>(false);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(block->rowsWidget()->rows().size(), 0);
        EXPECT_EQ(block->findChild<QWidget *>(QStringLiteral("blockDivider")), nullptr);
        EXPECT_EQ(linkTexts(block), QStringList{QStringLiteral("更多")});
        QCoro::waitFor(block->loadData());
    }
    EXPECT_EQ(server.requestsTo(QStringLiteral("home/block/customer_debt")).size(), 2);
}

// Every debtor is a row with its debt; only a customer with a number has a call button, which
// calls that number; "更多" opens the customers' statements; a row the customer's statement.
TEST_F(CustomerBlocksTest, DebtorsRowsCallAndOpenTheStatement)
{
    Json rows = Json::array();
    rows.push_back(Json{{"id", 7}, {"name", "张三"}, {"tel", "13800000001"}, {"debt", 12.5}});
    rows.push_back(Json{{"id", 8}, {"name", "李四"}, {"tel", ""}, {"debt", 3}});
    rows.push_back(Json{{"id", 9}, {"name", "王五"}, {"tel", "13800000003"}});
    server.onJson("GET", "home/block/customer_debt", okAnswer(rows));
    auto *block = show<BlockCustomerDebt>();
    shotOf(block, QStringLiteral("block207"));
    CustomerDebtRows *list = block->rowsWidget();
    ASSERT_EQ(list->rows().size(), 3);
    EXPECT_EQ(list->rowText(0), QStringLiteral("张三\n欠款：12.5"));
    EXPECT_EQ(list->rowText(2), QStringLiteral("王五\n欠款："));
    EXPECT_TRUE(list->callRect(0).has_value());
    EXPECT_FALSE(list->callRect(1).has_value());
    EXPECT_NE(block->findChild<QWidget *>(QStringLiteral("blockDivider")), nullptr);

    clickAt(list, list->callRect(2)->center());
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl(QStringLiteral("tel:13800000003"))});
    clickOn(block->findChild<ExIconButton *>(QStringLiteral("blockLink")));
    EXPECT_EVENTUALLY(qobject_cast<StatementListPage *>(phoneTop()) != nullptr);

    // A press on a row without a button is a press on the row.
    clickAt(list, QPoint(list->width() - 5, list->rowRect(1).center().y()));
    StatementDetailPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<StatementDetailPage *>(phoneTop())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args().data.id, 8);
    EXPECT_EQ(page->args().data.name, QStringLiteral("李四"));
    EXPECT_EQ(page->args().data.type, 1);
    EXPECT_EQ(opener.opened.size(), 1);
}

// Lost customers: the subtitle names the days, the request asks from that many whole days back
// to the end of today; "更多" comes with 5 rows, not with 4; no days set asks nothing.
TEST_F(CustomerBlocksTest, LostCustomersAskTheSetDaysBack)
{
    // Owned by the handler: pages the test opened may still ask after it ended.
    auto count = std::make_shared<int>(5);
    server.on("GET", "home/block/customer_lost", [count](const StandinServer::Request &) {
        return StandinServer::Reply::json(okAnswer(customers(*count)));
    });
    auto *block = show<BlockCustomerLost>(false);
    EXPECT_EQ(block->subtitle()->text(), QStringLiteral("30天无交易"));
    EXPECT_NE(block->findChild<QLabel *>(QStringLiteral("blockEmpty")), nullptr);
    EXPECT_EQ(block->findChild<QLabel *>(QStringLiteral("blockEmpty"))->text(), QStringLiteral("无流失客户"));

    QCoro::waitFor(block->loadData());
    shotOf(block, QStringLiteral("block209"));
    const StandinServer::Request sent = server.requestsTo(QStringLiteral("home/block/customer_lost")).value(0);
    EXPECT_EQ(query(sent, "start_time"), QStringLiteral("2026-02-02 09:30:00.000"));
    EXPECT_EQ(query(sent, "end_time"), QStringLiteral("2026-03-04 23:59:59.000"));
    EXPECT_EQ(query(sent, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(sent, "page_size"), QStringLiteral("5"));
    EXPECT_EQ(block->rowWidgets().size(), 5);
    EXPECT_EQ(linkTexts(block), QStringList{QStringLiteral("更多")});

    *count = 4;
    QCoro::waitFor(block->loadData());
    EXPECT_EQ(block->rowWidgets().size(), 4);
    EXPECT_TRUE(linkTexts(block).isEmpty());

    Firm::config->lostCustDays.reset();
    QCoro::waitFor(block->loadData());
    EXPECT_EQ(server.requestsTo(QStringLiteral("home/block/customer_lost")).size(), 2);
    EXPECT_EQ(block->rowWidgets().size(), 4);
}

// A lost customer's row opens the customer page once the customer is found; its call button
// calls the customer.
TEST_F(CustomerBlocksTest, LostRowOpensTheCustomerFound)
{
    server.onJson("GET", "home/block/customer_lost", okAnswer(customers(1)));
    Json found = Json::array();
    found.push_back(Json{{"id", 1}, {"name", "客户"}, {"tel", "13800000000"}});
    server.onJson("GET", "base/customer/list", okAnswer(found));
    auto *block = show<BlockCustomerLost>();
    ASSERT_EQ(block->rowWidgets().size(), 1);
    CustomerBlockRow *row = block->rowWidgets().front();
    clickOn(row->callButton());
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl(QStringLiteral("tel:13800000000"))});
    clickAt(row, row->text()->geometry().center());
    CustomerInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CustomerInfoPage *>(phoneTop())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(query(server.requestsTo(QStringLiteral("base/customer/list")).value(0), "id"), QStringLiteral("1"));
}

// Birthdays show in the firm's date pattern without the year; "更多" comes from 3 rows on and
// opens the birthday list of the set days.
TEST_F(CustomerBlocksTest, BirthdaysShowTheDayAndMoreFromThreeRows)
{
    EXPECT_EQ(BlockCustomerBirthday::birthdayText(QStringLiteral("1990-05-03")), QStringLiteral("05-03"));
    EXPECT_EQ(BlockCustomerBirthday::birthdayText(QStringLiteral("no date")), QString());
    auto count = std::make_shared<int>(2);
    server.on("GET", "home/block/customer_birthday", [count](const StandinServer::Request &) {
        return StandinServer::Reply::json(okAnswer(customers(*count)));
    });
    auto *block = show<BlockCustomerBirthday>(false);
    EXPECT_EQ(block->titleLabel()->text(), QStringLiteral("7日内生日客户"));
    EXPECT_EQ(block->findChild<QLabel *>(QStringLiteral("blockEmpty"))->text(), QStringLiteral("无客户"));
    QCoro::waitFor(block->loadData());
    ASSERT_EQ(block->rowWidgets().size(), 2);
    EXPECT_EQ(block->rowWidgets().front()->text()->plainText(), QStringLiteral("客户\n生日：05-03"));
    EXPECT_TRUE(linkTexts(block).isEmpty());

    *count = 3;
    QCoro::waitFor(block->loadData());
    shotOf(block, QStringLiteral("block210"));
    EXPECT_EQ(block->rowWidgets().size(), 3);
    const StandinServer::Request sent = server.requestsTo(QStringLiteral("home/block/customer_birthday")).value(1);
    EXPECT_EQ(query(sent, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(sent, "page_size"), QStringLiteral("5"));
    clickOn(block->findChild<ExIconButton *>(QStringLiteral("blockLink")));
    CustomerTrendDetailPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CustomerTrendDetailPage *>(phoneTop())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args().dateType, QStringLiteral("birthday"));
    EXPECT_EQ(page->args().date, QStringLiteral("7"));
    EXPECT_EQ(page->args().type, QStringLiteral("birthday"));
}

// The trend shows the last row's figures over the bars of every row; "季" asks for quarters and
// shows the last quarter; an empty answer drops the chart and keeps the header; a tap on the card
// opens the report.
TEST_F(CustomerBlocksTest, TrendShowsTheLastPeriodAndSwitchesToQuarters)
{
    Json months = Json::array(), quarters = Json::array(), none = Json::array();
    months.push_back(period("2024-04", 20, 3, 2, 8, 10));
    months.push_back(period("2024-05", 25, 5, 5, 12, 9));
    quarters.push_back(period("2024-Q1", 18, 1, 1, 4, 12));
    quarters.push_back(period("2024-Q2", 30, 6, 3, 10, 15));
    // Owned by the handler: the report the card opens asks after the test ended.
    auto answer = std::make_shared<Json>(months);
    server.on("GET", "home/block/cust_trend",
              [answer](const StandinServer::Request &) { return StandinServer::Reply::json(okAnswer(*answer)); });
    auto *block = show<BlockCustomerTrend>(false);
    EXPECT_EQ(block->header()->plainText(), QStringLiteral("客户趋势\n(共0家)"));
    EXPECT_EQ(block->chart(), nullptr);

    QCoro::waitFor(block->loadData());
    shotOf(block, QStringLiteral("block208"));
    EXPECT_EQ(query(server.requestsTo(QStringLiteral("home/block/cust_trend")).value(0), "date_type"),
              QStringLiteral("month"));
    EXPECT_EQ(block->header()->plainText(), QStringLiteral("客户趋势\n(共25家)"));
    QStringList figures;
    for (SuperRichText *f : block->figures())
        figures << f->plainText();
    EXPECT_EQ(figures, (QStringList{QStringLiteral("新客数：5"), QStringLiteral("活跃新客数：5"),
                                    QStringLiteral("活跃老客数：7"), QStringLiteral("沉寂客户数：9")}));
    ASSERT_NE(block->chart(), nullptr);
    EXPECT_EQ(block->chart()->groupLabels(), (QStringList{QStringLiteral("04"), QStringLiteral("05")}));
    EXPECT_EQ(block->chart()->segments(1), (QList<double>{9, 12, 4}));
    EXPECT_EQ(block->chart()->top(), 25);
    EXPECT_EQ(BlockCustomerTrend::tooltipText(block->rows()[1]), QStringLiteral("2024-05\n新增：5\n活跃：12\n沉寂：9"));

    *answer = quarters;
    clickOn(block->tabs()->tab(1));
    EXPECT_EVENTUALLY(block->shownRow().date == u"2024-Q2");
    EXPECT_EQ(query(server.requestsTo(QStringLiteral("home/block/cust_trend")).value(1), "date_type"),
              QStringLiteral("quarter"));
    EXPECT_EQ(block->header()->plainText(), QStringLiteral("客户趋势\n(共30家)"));
    ASSERT_NE(block->chart(), nullptr);
    EXPECT_EQ(block->chart()->groupLabels(), (QStringList{QStringLiteral("2024-Q1"), QStringLiteral("2024-Q2")}));

    *answer = none;
    QCoro::waitFor(block->loadData());
    EXPECT_EQ(block->dateType(), QStringLiteral("quarter"));
    EXPECT_EQ(block->chart(), nullptr);
    EXPECT_EQ(block->header()->plainText(), QStringLiteral("客户趋势\n(共30家)"));

    clickAt(block->card(), block->card()->rect().center());
    EXPECT_EVENTUALLY(qobject_cast<CustomerTrendPage *>(phoneTop()) != nullptr);
}

// On the desktop a debtor's row opens the customer's statement as a new tab.
class CustomerBlocksDesktopTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Routes::setRoutes(appRouteTable());
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        // The customer statements' module, which the work area's tabs open under.
        ModuleData statements;
        statements.id = 306;
        statements.name = QStringLiteral("客户对账");
        statements.formNames = QStringLiteral("StatementListForm,StatementDetailForm");
        statements.power = true;
        Firm::moduleList.insert(306, statements);
    }
    void TearDown() override
    {
        Firm::moduleList = ModuleMap();
        FormRoutes::setFormTabController(std::make_unique<FormTabController>());
        BillScreenFixture::TearDown();
    }
};

TEST_F(CustomerBlocksDesktopTest, DebtorRowOpensTheStatementTab)
{
    Json rows = Json::array();
    rows.push_back(Json{{"id", 7}, {"name", "张三"}, {"tel", "13800000001"}, {"debt", 12.5}});
    server.onJson("GET", "home/block/customer_debt", okAnswer(rows));
    auto *block = new BlockCustomerDebt;
    block->setFixedWidth(340);
    hostLayout->addWidget(block);
    QApplication::processEvents();
    QCoro::waitFor(block->loadData());
    const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
    if (!dir.isEmpty()) {
        QApplication::processEvents();
        block->grab().save(dir + QStringLiteral("/block207_desktop.png"));
    }
    CustomerDebtRows *list = block->rowsWidget();
    clickAt(list, QPoint(10, list->rowRect(0).center().y()));
    FormTabController &tabs = FormRoutes::formTabController();
    StatementDetailForm *form = nullptr;
    EXPECT_EVENTUALLY((form = qobject_cast<StatementDetailForm *>(tabs.selectedContent())) != nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->args().data.id, 7);
    EXPECT_EQ(form->args().data.name, QStringLiteral("张三"));
    EXPECT_EQ(form->args().data.type, 1);
    EXPECT_FALSE(form->args().flag);
    EXPECT_EQ(tabs.tabs().at(*tabs.selectedIndex()).title, QStringLiteral("张三对账明细"));
}
