/*
 * Runs the client's bill, list, report and home models against a demo service on a database file,
 * and checks the answers together with the stock and debts they leave. Set-up removes the demo
 * firm's own bills and stock and leaves 10 screws in the test warehouse, so expected figures
 * follow from what a test saves. Bills go in either through the client model and the network, or
 * straight through DemoBills::saveBill where a test picks its own dates, statuses or document
 * kinds. Refusals are checked by comparing a text dump of the bill tables before and after. The
 * service refers to the database, so it is always released first.
 */
#include "demo/demo_bills.h"
#include "demo/demo_db.h"
#include "demo/demo_service.h"
#include "entity/bill/bill_detail_total_entity.h"
#include "entity/report/goods_stock_detail_entity.h"
#include "entity/report/goods_stock_distribute_entity.h"
#include "entity/report/statement_detail_entity.h"
#include "model/bill/bill_fixture.h"
#include "model/bill_list_model.h"
#include "model/bill_total_model.h"
#include "model/goods_total_model.h"
#include "model/home_model.h"
#include "model/statement_list_model.h"
#include "model/stock_model.h"
#include "model/tp_model.h"
#include "network/api_request.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

// Ids of the records the tests make, apart from the demo firm's own.
constexpr qint64 kWhse = 901, kWhse2 = 902, kCustomer = 901, kSupplier = 902, kScrew = 901, kShirt = 902;

// The real bill model and lists against the demo service on 127.0.0.1, its database in a file
// that a test can close and open again.
class DemoBillsTest : public BillFixture
{
protected:
    // The base fixture comes first because the server and the interface stub used here belong to
    // it. Records are stored only after open() has created the database.
    void SetUp() override
    {
        BillFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // Each configuration lists its status names in the order of the status numbers: 0 is a
        // draft, 1 a placed bill, and 2 the last step, such as 发货 for a sale.
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("保存,审核,入库"), QStringLiteral("进货")));
        Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("保存,审核,发货"), QStringLiteral("销售")));
        Firm::billConfigList.insert(5, billConfig(5, QStringLiteral("保存,审核,入库"), QStringLiteral("退货")));
        Firm::data.deleteBill = true;
        // Must be the same token that open() accepts in userOfToken; with another one the requests
        // of the client would have no user.
        Prefs::getInstance().putString(QStringLiteral("accessToken"), QStringLiteral("t-admin"));
        // The clean-up of the demo firm's bills below belongs here and not in open(), because
        // reopen() calls open() too and must find the bills a test has saved.
        open();
        // The bills and stock of the demo firm are not the tests' business.
        for (const char *table : {"bill_move", "bill_line", "bill", "stock"})
            db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db->putRecord(QStringLiteral("warehouse"), Json{{"id", kWhse}, {"name", "测试仓"}});
        db->putRecord(QStringLiteral("warehouse"), Json{{"id", kWhse2}, {"name", "测试二仓"}});
        // Customers and suppliers are one kind of record, told apart by "type".
        db->putRecord(QStringLiteral("tp"), Json{{"id", kCustomer}, {"name", "测试客户"}, {"type", 1}}, "name", "tel",
                      "type");
        db->putRecord(QStringLiteral("tp"), Json{{"id", kSupplier}, {"name", "测试供应商"}, {"type", 0}}, "name", "tel",
                      "type");
        db->putRecord(QStringLiteral("goods"), Json{{"id", kScrew}, {"name", "测试螺丝"}, {"code", "T901"}});
        db->putRecord(QStringLiteral("goods"), Json{{"id", kShirt}, {"name", "测试衬衫"}, {"code", "T902"}});
        // The starting stock that the tests count from: after a sale of 2, for example, 8 are
        // left.
        db->moveStock(kScrew, 0, kWhse, QStringLiteral(""), 10);
    }

    // The service holds a reference to the database, so it goes first. The token is removed
    // because Prefs is shared by the whole process and would carry it into the next test.
    void TearDown() override
    {
        service.reset();
        db.reset();
        Prefs::getInstance().remove(QStringLiteral("accessToken"));
        BillFixture::TearDown();
    }

    // Creates the database file on the first call and opens the existing one afterwards, which is
    // what lets reopen() stand for a restart of the service.
    void open()
    {
        auto opened = DemoDb::open(m_dir.filePath(QStringLiteral("demo.sqlite")));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        db = std::move(opened).value();
        service = std::make_unique<DemoService>(*db, QString(), QByteArray(), QByteArray());
        // Replaces the lookup of sessions: one fixed token stands for the administrator, user 1 of
        // firm 1, and anything else gives no user. The tests can so work without logging in.
        service->userOfToken = [](DemoDb &, const QString &token) -> std::optional<DemoUser> {
            if (token != u"t-admin")
                return std::nullopt;
            return DemoUser{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
        };
        service->install(server);
    }

    // Nothing but the file survives this, so whatever a test reads afterwards was really written
    // to it.
    void reopen()
    {
        service.reset();
        db.reset();
        open();
    }

    double stock(qint64 goods, qint64 whse = kWhse) { return db->stockQty(goods, std::nullopt, whse); }

    // A bill of one line of the screw in the test warehouse.
    void makeBill(BM &bm, qint64 type, double qty, double price)
    {
        bm.typeId = type;
        // Purchases and purchase returns, types 1 and 2, go to the supplier and the other types to
        // the customer. The name set below is the customer's in both cases, so checks on a
        // partner's name depend on the service going by the id.
        bm.customer.id = type == 1 || type == 2 ? kSupplier : kCustomer;
        bm.customer.name = QStringLiteral("测试客户");
        bm.setWarehouse(whse(kWhse, QStringLiteral("测试仓")));
        addLine(bm, kScrew, QStringLiteral("测试螺丝"), qty, price, kWhse);
        // Totals are recomputed after the line is added, since the bill is saved with the totals
        // the model holds.
        bm.refreshTotal();
    }

    // The answer to the question has to be ready before saving starts, because waitFor returns
    // only once the save is finished. Types 4 and 5 are the ones that ask. The default status 1
    // places the bill, and 0 keeps it as a draft.
    bool save(BM &bm, qint64 status = 1)
    {
        // A sale left unpaid asks whether to go on.
        if (bm.typeId == 4 || bm.typeId == 5)
            ui->answerConfirm(true);
        return QCoro::waitFor(bm.saveBill(status));
    }

    // Every table the bills touch, as text, for comparing before and after.
    QString dump()
    {
        // The "counter" table is included, so a refused save that had used up a number would show
        // as a difference too.
        QString out;
        for (const char *table : {"bill", "bill_line", "bill_move", "stock", "counter"}) {
            // Rows are ordered by their first two columns, because SQLite promises no order
            // without ORDER BY and two dumps of equal tables have to compare equal.
            QSqlQuery q = db->exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
            while (q.next()) {
                out += QLatin1String(table);
                for (int i = 0; i < q.record().count(); ++i)
                    out += u'|' + q.value(i).toString();
                out += u'\n';
            }
        }
        return out;
    }

    // Sends a raw request for paths or values the client models would not produce. Failures are
    // left to the caller, which reads the code and message from the answer.
    ApiAnswer<Json> call(Method method, const char *path, Json query, std::optional<Json> body = std::nullopt)
    {
        return QCoro::waitFor(apiRequest<Json>(method, QString::fromLatin1(path), std::move(query), std::move(body),
                                               {.failure = FailureShown::ByCaller}));
    }

    // Members are destroyed in reverse order, so even without TearDown the service would go before
    // the database, and the database before the folder its file is in.
    QTemporaryDir m_dir;
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<DemoService> service;
};

// Follows one sale through its whole life: save, restart, list, load, change, restart, load,
// delete. The stock after each write shows that a second save replaces the first one's effect and
// that deleting takes it back.
TEST_F(DemoBillsTest, SavedSaleIsListedLoadedAndSavedAgainAcrossRestartsAndStockFollowsIt)
{
    BM bm;
    makeBill(bm, 4, 2, 10);
    ASSERT_TRUE(save(bm)) << ui->tips.join(u'\n').toStdString();
    // effectBill holds what the last save produced. Its id is asserted because it is dereferenced
    // next and used for the rest of the test.
    ASSERT_TRUE(bm.effectBill.id);
    const qint64 id = *bm.effectBill.id;
    const QString code = bm.effectBill.code;
    EXPECT_FALSE(code.isEmpty());
    EXPECT_EQ(stock(kScrew), 8);

    // From here on the bill can only come from the file, not from anything the service kept in
    // memory.
    reopen();
    BillListModel list;
    const QList<BillListData> rows =
        QCoro::waitFor(list.loadBillListPage(1, 40, {.typeIdList = QList<std::optional<qint64>>{4}}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id.get(), id);
    EXPECT_EQ(rows[0].code, code);
    // 2 screws at 10 each.
    EXPECT_EQ(rows[0].finalTotal, 20);
    EXPECT_EQ(rows[0].tpName, QStringLiteral("测试客户"));
    EXPECT_EQ(rows[0].status.get(), 1);

    BM loaded;
    ASSERT_TRUE(QCoro::waitFor(loaded.loadBillInfo(id, 4))) << ui->tips.join(u'\n').toStdString();
    EXPECT_EQ(loaded.code, code);
    EXPECT_EQ(loaded.customer.id, kCustomer);
    ASSERT_EQ(loaded.goodsList.size(), 1);
    ASSERT_EQ(loaded.goodsList[0]->itemList.size(), 1);
    EXPECT_EQ(loaded.goodsList[0]->id, kScrew);
    EXPECT_EQ(loaded.goodsList[0]->itemList[0]->qty, 2);
    EXPECT_EQ(loaded.goodsList[0]->itemList[0]->price, 10);

    loaded.goodsList[0]->itemList[0]->setQty(3);
    loaded.refreshTotal();
    ASSERT_TRUE(save(loaded)) << ui->tips.join(u'\n').toStdString();
    // The loaded bill has an id, so it must go out as PUT; a POST would make a second bill, which
    // the count further down also rules out.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).last().method, QStringLiteral("PUT"));
    // The new quantity replaces the old one: 10 - 3 = 7. If the first save were not taken back, 10
    // - 2 - 3 = 5 would be left.
    EXPECT_EQ(stock(kScrew), 7);

    reopen();
    BM again;
    ASSERT_TRUE(QCoro::waitFor(again.loadBillInfo(id, 4)));
    EXPECT_EQ(again.code, code);
    ASSERT_EQ(again.goodsList.size(), 1);
    EXPECT_EQ(again.goodsList[0]->itemList[0]->qty, 3);
    EXPECT_EQ(again.finalTotal, 30);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM bill")).toInt(), 1);

    // Deleting gives the 3 sold screws back, so the stock is 10 again.
    ASSERT_TRUE(QCoro::waitFor(list.deleteBill(id)));
    EXPECT_EQ(stock(kScrew), 10);
    EXPECT_TRUE(QCoro::waitFor(list.loadBillListPage(1, 40, {})).isEmpty());
}

// Saves the same line of 4 screws as each kind of bill and compares the stock in both warehouses,
// then deletes the bill and expects the starting stock again.
TEST_F(DemoBillsTest, EachKindOfBillMovesStockItsOwnWay)
{
    struct Case
    {
        const char *name;
        qint64 type;
        qint64 status;
        double inFirst, inSecond; // the screw's stock after the bill, in both warehouses
    };
    // Starting from 10, goods coming in give 14 and goods going out give 6. Orders and drafts move
    // nothing, so 10 stays. A transfer takes 4 from the first warehouse and adds them to the
    // second. A stock take sets the stock to the counted 4 instead of adding or subtracting it.
    const Case cases[] = {
        {"purchase", 1, 1, 14, 0},     {"purchase return", 2, 1, 6, 0}, {"sale", 4, 2, 6, 0},
        {"sales return", 5, 1, 14, 0}, {"purchase order", 3, 1, 10, 0}, {"sales order", 6, 1, 10, 0},
        {"draft sale", 4, 0, 10, 0},   {"other in", 8, 1, 14, 0},       {"other out", 9, 1, 6, 0},
        {"transfer", 7, 1, 6, 4},      {"stock take", 10, 1, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
        Json item{{"qty", 4}, {"price", 5}, {"cart_price", 5}, {"total", 20}, {"cart_total", 20}, {"unit_rate", 1}};
        Json line{
            {"id", kScrew}, {"name", "测试螺丝"}, {"whse_id", kWhse}, {"qty", 4}, {"item_list", Json::array({item})}};
        // Only a transfer names a second warehouse, the one that receives the goods.
        if (c.type == 7)
            line["whse_ex_id"] = kWhse2;
        // Types 1 to 3 are with the supplier and 4 to 6 with the customer; from 7 on the bills
        // stay inside the firm and have no partner, given as 0.
        const qint64 tp = c.type >= 7 ? 0 : (c.type <= 3 ? kSupplier : kCustomer);
        const Json doc{{"id", 0},          {"type_id", c.type}, {"status", c.status},          {"tp_id", tp},
                       {"whse_id", kWhse}, {"final_total", 20}, {"goods", Json::array({line})}};
        const Json saved = DemoBills::saveBill(*db, doc, admin, true);
        EXPECT_EQ(stock(kScrew), c.inFirst);
        EXPECT_EQ(stock(kScrew, kWhse2), c.inSecond);
        // Taking the bill back checks the reverse movement and also gives the next case its
        // starting stock of 10 and 0. For the stock take this means going back from 4 to 10.
        DemoBills::deleteBill(*db, saved["id"].get<qint64>());
        EXPECT_EQ(stock(kScrew), 10);
        EXPECT_EQ(stock(kScrew, kWhse2), 0);
    }
}

// Each case spoils one thing in an otherwise valid purchase, so the refusal can have only one
// reason. The save must show one tip, name that reason and leave the dumped tables exactly as they
// were.
TEST_F(DemoBillsTest, RefusedSaveChangesNoTable)
{
    // A valid purchase comes first. It supplies the number that the first case tries to use again,
    // and it raises the stock to 15.
    BM first;
    makeBill(first, 1, 5, 8);
    ASSERT_TRUE(save(first));
    const QString takenCode = first.effectBill.code;

    struct Case
    {
        const char *name;
        // Changes the finished bill just before it is saved.
        std::function<void(BM &)> spoil;
        const char *message;
    };
    const Case cases[] = {
        {"number taken", [&](BM &bm) { bm.code = takenCode; }, "已存在"},
        {"unknown goods", [](BM &bm) { bm.goodsList[0]->id = 777777; }, "货品不存在"},
        {"unknown partner", [](BM &bm) { bm.customer.id = 777777; }, "往来单位不存在"},
        {"unknown warehouse", [](BM &bm) { bm.goodsList[0]->whseId = 777777; }, "仓库不存在"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = dump();
        // Tips collect in the interface stub, so those of the case before are dropped; otherwise
        // the count of one below would not hold.
        ui->tips.clear();
        BM bm;
        makeBill(bm, 1, 3, 8);
        c.spoil(bm);
        EXPECT_FALSE(save(bm));
        ASSERT_EQ(ui->tips.size(), 1);
        EXPECT_TRUE(ui->tips[0].contains(QString::fromUtf8(c.message))) << ui->tips[0].toStdString();
        EXPECT_EQ(dump(), before);
    }
    // 10 at the start and 5 from the first purchase; none of the refused bills of 3 were added.
    EXPECT_EQ(stock(kScrew), 15);
}

// The firm's setting decides whether a sale may go below zero. The test writes it to the database
// directly, tries both values and checks the limit itself: selling exactly what is there is
// allowed while 12 of 10 is not.
TEST_F(DemoBillsTest, StockBelowZeroIsRefusedOnlyWhenTheFirmForbidsIt)
{
    const auto permit = [this](int value) {
        const QString config = QStringLiteral("{\"permit_minus_stock\": %1}").arg(value);
        db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS firm (id INTEGER PRIMARY KEY, config TEXT)"));
        // An existing firm row is updated and a missing one is added, so the setting takes effect
        // whether or not the database already has the row. The whole configuration text is
        // replaced by this one entry.
        if (db->scalar(QStringLiteral("SELECT 1 FROM firm WHERE id = 1")).isValid())
            db->exec(QStringLiteral("UPDATE firm SET config = ? WHERE id = 1"), {config});
        else
            db->exec(QStringLiteral("INSERT INTO firm (id, config) VALUES (1, ?)"), {config});
    };
    permit(0);
    const QString before = dump();
    BM tooMany;
    makeBill(tooMany, 4, 12, 10);
    EXPECT_FALSE(save(tooMany));
    ASSERT_EQ(ui->tips.size(), 1);
    EXPECT_TRUE(ui->tips[0].contains(QStringLiteral("库存不足"))) << ui->tips[0].toStdString();
    EXPECT_EQ(dump(), before);
    BM enough;
    // 10 of 10 leaves 0, which is not below zero, so this passes even while negative stock is
    // forbidden.
    makeBill(enough, 4, 10, 10);
    EXPECT_TRUE(save(enough));
    EXPECT_EQ(stock(kScrew), 0);

    permit(1);
    BM below;
    makeBill(below, 4, 3, 10);
    EXPECT_TRUE(save(below));
    // The stock was 0 after the sale before, so the 3 sold now leave -3.
    EXPECT_EQ(stock(kScrew), -3);
}

// Saves two sales (2 at 10 and 3 at 12), a return of 1 at 10 and a purchase of 4 at 6, then asks
// three different totals about them. The sales come to 5 pieces and 20 + 36 = 56.
TEST_F(DemoBillsTest, ListTotalsAndBillCentreTotalsAgreeWithTheSavedBills)
{
    for (const auto &[type, qty, price] : {std::tuple{4, 2.0, 10.0}, {4, 3.0, 12.0}, {5, 1.0, 10.0}, {1, 4.0, 6.0}}) {
        BM bm;
        makeBill(bm, type, qty, price);
        ASSERT_TRUE(save(bm)) << ui->tips.join(u'\n').toStdString();
    }
    BillListModel list;
    // Keeps only sales, so the return and the purchase must not enter the count, quantity or
    // total.
    list.drawerData->typeIdList = {4};
    const Json sums = QCoro::waitFor(list.loadBillListPageSum(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(sums.value("count", -1), 2);
    EXPECT_EQ(sums.value("qty", 0.0), 5);
    EXPECT_EQ(sums.value("final_total", 0.0), 56);

    BillTotalModel centre;
    const Json centreSums = QCoro::waitFor(centre.billTotalSum(4));
    EXPECT_EQ(centreSums.value("qty", 0.0), 5);
    EXPECT_EQ(centreSums.value("cart_total", 0.0), 56);
    // The return is reported in a figure of its own and is not taken off the 56 sold.
    EXPECT_EQ(centreSums.value("back_total", 0.0), 10);
    const QList<Json> byBill = QCoro::waitFor(centre.billTotal(true, QStringLiteral("cart_total"), {8}, 1, 50, 4));
    ASSERT_EQ(byBill.size(), 3); // the two sales and the return's own row
    // The rows come ordered by cart_total from the smallest, so the sales of 20 and 36 follow the
    // return's row.
    EXPECT_EQ(byBill[1].value("cart_total", 0.0), 20);
    EXPECT_EQ(byBill[2].value("cart_total", 0.0), 36);

    // The detail report has a row per line of every kind; its totals add them up.
    const QList<BillDetailTotalData> lines = QCoro::waitFor(
        centre.jxcDetailTotal({}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1, 50, {}, {}, {}, {}));
    EXPECT_EQ(lines.size(), 4);
    const Json lineSums = QCoro::waitFor(
        centre.jxcDetailTotalSum({}, std::nullopt, std::nullopt, QStringLiteral("测试客户"), {}, {}, {}));
    // Searching by the customer's name leaves out the purchase, although makeBill put the
    // customer's name on it, since its partner id is the supplier's. The other three lines add up
    // to 20 + 36 + 10 = 66, with the return counted as a plus.
    EXPECT_EQ(lineSums.value("count", 0), 3);
    EXPECT_EQ(lineSums.value("cart_total", 0.0), 66);
}

// Four bills are placed so that each filter picks a different set of them. The expected ids also
// fix the order, and the sum path is asked with the same query to show that both apply the filters
// alike.
TEST_F(DemoBillsTest, BillListFiltersAndPagesWhatItIsAsked)
{
    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    // Saves directly into the database because date, status and cash differ from bill to bill. The
    // partner follows the type: a purchase belongs to the supplier, all else to the customer.
    const auto put = [&](qint64 type, qint64 status, const char *date, double total, double cash, const char *comment) {
        Json item{{"qty", 1}, {"price", total}, {"cart_total", total}, {"unit_rate", 1}};
        Json line{{"id", kScrew}, {"whse_id", kWhse}, {"qty", 1}, {"item_list", Json::array({item})}};
        return DemoBills::saveBill(*db,
                                   Json{{"type_id", type},
                                        {"status", status},
                                        {"tp_id", type == 1 ? kSupplier : kCustomer},
                                        {"date", date},
                                        {"qty", 1},
                                        {"final_total", total},
                                        {"cash_money", cash},
                                        {"comment", comment},
                                        {"goods", Json::array({line})}},
                                   admin, true)["id"]
            .get<qint64>();
    };
    // The first is paid in full, 100 of 100.
    const qint64 a = put(4, 1, "2026-03-01", 100, 100, "早班");
    // The only draft, so the status filter must find just this one.
    const qint64 b = put(4, 0, "2026-03-02", 50, 0, "晚班");
    // Paid in part, 30 of 80.
    const qint64 c = put(4, 1, "2026-03-03", 80, 30, "晚班");
    // The only purchase, and not paid at all.
    const qint64 d = put(1, 1, "2026-03-04", 60, 0, "进货");

    struct Case
    {
        const char *name;
        Json query;
        QList<qint64> ids; // newest first
    };
    // Settle 2 means paid in full and 1 paid in part. The lower limit of an amount counts as
    // inside: with 60 to 90 the purchase of exactly 60 is found along with the sale of 80. With a
    // page size of 3, the fourth bill is alone on page two. Without "asc" or "desc" the newest
    // comes first, and by total the order is 100, 80, 60, 50.
    const Case cases[] = {
        {"everything", Json::object(), {d, c, b, a}},
        {"one type", Json{{"type_id_list", "4"}}, {c, b, a}},
        {"drafts", Json{{"status", 0}}, {b}},
        {"settled", Json{{"settle", 2}}, {a}},
        {"partly paid", Json{{"settle", 1}}, {c}},
        {"by partner", Json{{"tp_id_list", QString::number(kSupplier).toStdString()}, {"type_id_list", "1"}}, {d}},
        {"by text", Json{{"q", "晚班"}}, {c, b}},
        {"amounts", Json{{"min_total", "60"}, {"max_total", "90"}}, {d, c}},
        {"dates", Json{{"min_date", "2026-03-02 00:00:00.000"}, {"max_date", "2026-03-03 23:59:59.000"}}, {c, b}},
        {"first page", Json{{"page", 1}, {"page_size", 3}}, {d, c, b}},
        {"second page", Json{{"page", 2}, {"page_size", 3}}, {a}},
        {"oldest first", Json{{"asc", "id"}, {"page_size", 2}}, {a, b}},
        {"largest first", Json{{"desc", "total"}}, {a, c, d, b}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const auto answer = call(Method::GET, "bill/list", k.query);
        ASSERT_TRUE(answer.ok) << answer.msg.value_or(QString()).toStdString();
        QList<qint64> ids;
        for (const Json &row : (*answer.data)["data"])
            ids << row["id"].get<qint64>();
        EXPECT_EQ(ids, k.ids);
        const auto sum = call(Method::GET, "bill/list/sum", k.query);
        ASSERT_TRUE(sum.ok);
        // A paged case expects only the ids of its page, so their number says nothing about how
        // many bills match; the count is compared for the other cases only.
        if (!k.query.contains("page_size"))
            EXPECT_EQ((*sum.data)["data"]["count"], k.ids.size());
    }
}

// A sale of 100, a return of 10 and a receipt of 25 have to give the same debt, 100 - 10 - 25 =
// 65, in the statement list, the partner's own record, the account summary and the detailed
// statement.
TEST_F(DemoBillsTest, StatementRowBalancesSalesAgainstMoneyReceived)
{
    BM sale;
    makeBill(sale, 4, 10, 10);
    ASSERT_TRUE(save(sale));
    BM back;
    makeBill(back, 5, 1, 10);
    ASSERT_TRUE(save(back));
    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    // A receipt, type 14, has no goods lines; its money stands in "subject", split by account, and
    // in the totals. It is saved directly, as makeBill only makes bills with goods.
    DemoBills::saveBill(*db,
                        Json{{"type_id", 14},
                             {"status", 1},
                             {"tp_id", kCustomer},
                             {"cash_money", 25},
                             {"final_total", 25},
                             {"subject", Json::array({Json{{"code", "1001"}, {"name", "现金"}, {"money", 25}}})}},
                        admin, true);

    StatementListModel model;
    const QList<StatementListData> rows =
        QCoro::waitFor(model.loadList(1, 50, 1, {.search = QStringLiteral("测试客户")}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, kCustomer);
    // 100 sold less 10 returned. The receipt is kept apart as billCash, though it is one of the 3
    // bills counted here.
    EXPECT_EQ(rows[0].billTotal, 90);
    EXPECT_EQ(rows[0].billCash, 25);
    EXPECT_EQ(rows[0].debt, 65);
    EXPECT_EQ(rows[0].billCount, 3);
    const Json sums = QCoro::waitFor(model.loadListSum(1, QStringLiteral("测试客户")));
    // The sums cover the partners found by the search, which is just this one.
    EXPECT_EQ(sums.value("tp_count", 0), 1);
    EXPECT_EQ(sums.value("debt", 0.0), 65);

    // The partner's own running debt, which the partner lists show, and its account summary.
    EXPECT_EQ(db->record(QStringLiteral("tp"), kCustomer)->value("debt", 0.0), 65);
    const auto total = QCoro::waitFor(TpModel::loadAccountTotal(kCustomer, std::nullopt));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->debt, 65);
    // Unlike the statement list, the summary counts just the sale and the return as bills and puts
    // the receipt into acntTotal.
    EXPECT_EQ(total->billCount, 2);
    EXPECT_EQ(total->billTotal, 90);
    EXPECT_EQ(total->acntTotal, 25);

    // The statement of the partner: its bills newest first, each with the debt after it.
    const auto detail =
        call(Method::GET, "report/statement/detail",
             Json{{"tp_id", kCustomer}, {"start_date", ""}, {"end_date", ""}, {"page", 1}, {"page_size", 20}});
    ASSERT_TRUE(detail.ok) << detail.msg.value_or(QString()).toStdString();
    const auto statement = StatementDetailData::fromJson((*detail.data)["data"]);
    ASSERT_TRUE(statement.ok());
    // With an empty start date the statement begins at the first bill, so no earlier debt is
    // carried in.
    EXPECT_EQ(statement->prevDebt, 0);
    EXPECT_EQ(statement->currTotal, 90);
    EXPECT_EQ(statement->currMoney, 25);
    EXPECT_EQ(statement->currDebt, 65);
    ASSERT_EQ(statement->billList->size(), 3);
    EXPECT_EQ(statement->billList->at(0).typeId.get(), 14);
    EXPECT_EQ(statement->billList->at(0).debtMoney, 65);
    // The list runs from newest to oldest while the debt builds up from the oldest: 100 after the
    // sale, 90 after the return and 65 after the receipt. The last entry is therefore the sale
    // with 100.
    EXPECT_EQ(statement->billList->at(2).debtMoney, 100);
}

// Takes the same amounts through both sides, a bill of 5 at 20 = 100 and a payment of 31. Only the
// sign of the money differs: received from a customer it is 31, paid to a supplier -31.
TEST_F(DemoBillsTest, AccountSummaryGivesMoneyPaidToASupplierAsNegative)
{
    struct Case
    {
        const char *name;
        qint64 goodsType, moneyType, partner;
        double acntTotal;
    };
    const Case cases[] = {
        {"customer's receipt", 4, 14, kCustomer, 31},
        {"supplier's payment", 1, 13, kSupplier, -31},
    };
    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BM bm;
        // makeBill picks the partner by type, customer for 4 and supplier for 1, which agrees with
        // the partner named in each case and used for the payment below.
        makeBill(bm, c.goodsType, 5, 20);
        ASSERT_TRUE(save(bm)) << ui->tips.join(u'\n').toStdString();
        DemoBills::saveBill(*db,
                            Json{{"type_id", c.moneyType},
                                 {"status", 1},
                                 {"tp_id", c.partner},
                                 {"cash_money", 31},
                                 {"final_total", 31},
                                 {"subject", Json::array({Json{{"code", "1001"}, {"name", "现金"}, {"money", 31}}})}},
                            admin, true);
        const auto total = QCoro::waitFor(TpModel::loadAccountTotal(c.partner, std::nullopt));
        ASSERT_TRUE(total);
        EXPECT_EQ(total->billCount, 1);
        EXPECT_EQ(total->billTotal, 100);
        EXPECT_EQ(total->acntCount, 1);
        EXPECT_EQ(total->acntTotal, c.acntTotal);
        // The debt is 100 - 31 = 69 on both sides; the negative acntTotal of the supplier must not
        // turn it into 131.
        EXPECT_EQ(total->debt, 69);
    }
}

// Watches the sale from three places while a receipt pays it off: the list of bills still open,
// its settle value in the database, and the lookup of the documents that wrote it off. Deleting
// the receipt must undo all it did to the sale.
TEST_F(DemoBillsTest, ReceiptWritingOffASaleSettlesItUntilTheReceiptGoes)
{
    BM sale;
    makeBill(sale, 4, 10, 10);
    ASSERT_TRUE(save(sale));
    const qint64 saleId = *sale.effectBill.id;
    // Gives each bill of the customer that is still open, with the amount left to pay.
    const auto openBills = [this] {
        QList<std::pair<qint64, double>> out;
        const auto answer =
            call(Method::GET, "report/account/bill", Json{{"tp_id", kCustomer}, {"cash_or_pay", false}});
        EXPECT_TRUE(answer.ok);
        for (const Json &row : (*answer.data)["data"])
            out.append({row["id"].get<qint64>(), row["un_total"].get<double>()});
        return out;
    };
    // Read from the bill's row itself, so it doesn't depend on how a report works the state out.
    const auto settleOf = [this, saleId] {
        return db->scalar(QStringLiteral("SELECT settle FROM bill WHERE id = ?"), {saleId}).toInt();
    };
    EXPECT_EQ(openBills(), (QList<std::pair<qint64, double>>{{saleId, 100}}));
    EXPECT_EQ(settleOf(), 0);

    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    // The write_off_list links the money to the sale; it covers the whole 100, so the sale goes
    // from open, 0, to settled, 2.
    const Json receipt{{"type_id", 14},
                       {"status", 1},
                       {"tp_id", kCustomer},
                       {"cash_money", 100},
                       {"final_total", 100},
                       {"subject", Json::array({Json{{"code", "1001"}, {"name", "现金"}, {"money", 100}}})},
                       {"write_off_list", Json::array({Json{{"id", saleId}, {"money", 100}}})}};
    const qint64 receiptId = DemoBills::saveBill(*db, receipt, admin, true)["id"].get<qint64>();
    EXPECT_EQ(settleOf(), 2);
    EXPECT_TRUE(openBills().isEmpty());
    const auto by = call(Method::GET, "bill/search_write_off", Json{{"bill_id", saleId}});
    // Asked by the sale's id, the service answers with the code of the receipt, not with its id.
    ASSERT_TRUE(by.ok);
    EXPECT_EQ((*by.data)["data"],
              db->scalar(QStringLiteral("SELECT code FROM bill WHERE id = ?"), {receiptId}).toString().toStdString());

    // The same receipt, now writing off a bill that doesn't exist. It goes through the network
    // this time, so that the refusal's message can be checked as the client gets it, and nothing
    // may have been written.
    Json unknown = receipt;
    unknown["write_off_list"] = Json::array({Json{{"id", 777777}, {"money", 5}}});
    const QString before = dump();
    const auto refused = call(Method::POST, "bill/info", Json::object(), unknown);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.msg.value_or(QString()).contains(QStringLiteral("核销的单据不存在")));
    EXPECT_EQ(dump(), before);

    // With the receipt gone its write-off is gone too: the sale is open again with the full 100.
    DemoBills::deleteBill(*db, receiptId);
    EXPECT_EQ(settleOf(), 0);
    EXPECT_EQ(openBills(), (QList<std::pair<qint64, double>>{{saleId, 100}}));
}

// Four bills are dated relative to the current day, because the home figures are for today,
// yesterday and the last seven days. One is a draft and one is fully paid, so each figure leaves
// out something different.
TEST_F(DemoBillsTest, HomeTotalsAndWarningsComeFromThePlacedBillsAndTheStock)
{
    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    // Takes the age of the bill in days, so the test gives the same figures whatever day it runs
    // on.
    const auto put = [&](qint64 type, qint64 status, int daysAgo, double qty, double price, double cash) {
        Json item{{"qty", qty}, {"price", price}, {"cart_price", price}, {"cart_total", qty * price}, {"unit_rate", 1}};
        Json line{{"id", kScrew}, {"whse_id", kWhse}, {"item_list", Json::array({item})}};
        DemoBills::saveBill(*db,
                            Json{{"type_id", type},
                                 {"status", status},
                                 {"tp_id", type == 1 ? kSupplier : kCustomer},
                                 {"date", QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate).toStdString()},
                                 {"final_total", qty * price},
                                 {"cash_money", cash},
                                 {"goods", Json::array({line})}},
                            admin, true);
    };
    put(4, 1, 0, 2, 10, 5);  // today, 15 owed
    put(4, 1, 1, 3, 10, 30); // yesterday, paid
    put(4, 0, 0, 5, 10, 0);  // a draft counts nowhere
    put(1, 1, 0, 4, 5, 0);   // bought today at 5, owed

    const auto total = QCoro::waitFor(HomeModel::desktopTotal());
    ASSERT_TRUE(total);
    EXPECT_EQ(total->todaySaleTotal, 20);
    EXPECT_EQ(total->yesterdaySaleTotal, 30);
    // Today's 20 and yesterday's 30; the draft's 50 would double it.
    EXPECT_EQ(total->sevenSaleTotal, 50);
    EXPECT_EQ(total->todayPurTotal, 20);
    // Only the 5 received today, not yesterday's 30.
    EXPECT_EQ(total->receiptTotal, 5);
    EXPECT_EQ(total->stockQty, 10 - 2 - 3 + 4);
    // The 9 pieces left are valued at the purchase price of 5, including the 10 that were there at
    // the start without a bill. The selling price of 10 plays no part.
    EXPECT_EQ(total->stockTotal, 9 * 5);

    const auto warn = QCoro::waitFor(HomeModel::desktopWarn());
    ASSERT_TRUE(warn);
    // Owed are today's sale, with 15 open, and today's purchase, with 20 open. One is the
    // customer's and one the supplier's, hence also two partners.
    EXPECT_EQ(warn->arrearsCount, 2);
    EXPECT_EQ(warn->arrearsTpCount, 2);
}

// One purchase brings two colours of the shirt into the second warehouse. The stock is then asked
// for per warehouse, where the colours add up, and per SKU, where they stay apart.
TEST_F(DemoBillsTest, StockOfAGoodsIsShownPerWarehouseAndPerSku)
{
    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    Json red{{"qty", 5}, {"color_id", 1}, {"size_id", 0}, {"price", 30}, {"cart_price", 30}, {"unit_rate", 1}};
    Json blue{{"qty", 2}, {"color_id", 2}, {"size_id", 0}, {"price", 30}, {"cart_price", 30}, {"unit_rate", 1}};
    Json line{{"id", kShirt}, {"whse_id", kWhse2}, {"item_list", Json::array({red, blue})}};
    DemoBills::saveBill(*db, Json{{"type_id", 1}, {"status", 1}, {"tp_id", kSupplier}, {"goods", Json::array({line})}},
                        admin, true);

    const auto perWhse = QCoro::waitFor(BM::loadBillGoodsStockList(kShirt, std::nullopt));
    // Looks the warehouse up by id, since the answer may list other warehouses too and in an order
    // the test doesn't rely on.
    const auto second =
        std::find_if(perWhse.cbegin(), perWhse.cend(), [](const auto &d) { return d.whseId == kWhse2; });
    ASSERT_NE(second, perWhse.cend());
    EXPECT_EQ(second->qty, 7);
    // 5 + 2 = 7 pieces at 30 each.
    EXPECT_EQ(second->total, 210);
    const auto perSku = QCoro::waitFor(BM::loadBillGoodsStockDetail(kShirt, kWhse2));
    ASSERT_EQ(perSku.size(), 2);
    EXPECT_EQ(perSku[0].colorId, 1);
    EXPECT_EQ(perSku[0].qty, 5);
    EXPECT_EQ(perSku[1].colorId, 2);
    EXPECT_EQ(perSku[1].qty, 2);
    // The purchase went to the second warehouse only, so the first has no SKU of the shirt to
    // show.
    EXPECT_TRUE(QCoro::waitFor(BM::loadBillGoodsStockDetail(kShirt, kWhse)).isEmpty());
}

// The figures of one goods that its detail page shows: its in/out of the period, the customers
// who bought it and its stock and cost per SKU, all from the placed bills.
TEST_F(DemoBillsTest, GoodsFiguresComeFromThePlacedBills)
{
    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    // The purchase is 5 red at 30 = 150 and 3 blue at 20 = 60, together 8 pieces for 210.
    // Different prices for the colours let the checks below tell their costs apart.
    Json red{{"qty", 5},         {"color_id", 1}, {"size_id", 0},  {"price", 30},
             {"cart_price", 30}, {"total", 150},  {"unit_rate", 1}};
    Json blue{{"qty", 3},         {"color_id", 2}, {"size_id", 0},  {"price", 20},
              {"cart_price", 20}, {"total", 60},   {"unit_rate", 1}};
    Json bought{{"id", kShirt}, {"whse_id", kWhse}, {"item_list", Json::array({red, blue})}};
    // Three days before the fixture's today, inside the last 30 days.
    const auto bill = [&](qint64 type, qint64 status, qint64 tp, const Json &line) {
        const Json doc{{"type_id", type},
                       {"status", status},
                       {"tp_id", tp},
                       {"date", "2026-03-01"},
                       {"goods", Json::array({line})}};
        DemoBills::saveBill(*db, doc, admin, true);
    };
    bill(1, 1, kSupplier, bought);
    // Sells 2 of the red ones at 50. The copy keeps the colour, so the sale comes off the same SKU
    // that was bought.
    Json sold = red;
    sold["qty"] = 2;
    sold["price"] = 50;
    sold["cart_price"] = 50;
    sold["total"] = 100;
    const Json soldLine{{"id", kShirt}, {"whse_id", kWhse}, {"item_list", Json::array({sold})}};
    bill(4, 1, kCustomer, soldLine);
    // A draft counts nowhere.
    bill(4, 0, kCustomer, soldLine);

    GoodsTotalModel stats;
    stats.init30DayRange();
    const QList<GoodsJxcListData> jxc = QCoro::waitFor(stats.getGoodsJxcList(kShirt, 1, 1));
    ASSERT_EQ(jxc.size(), 1);
    EXPECT_EQ(jxc[0].goodsId, kShirt);
    EXPECT_EQ(jxc[0].goodsName, QStringLiteral("测试衬衫"));
    EXPECT_DOUBLE_EQ(jxc[0].purQty, 8);
    // Goods going out are given as negative, so the final quantity is a plain sum: 8 - 2 = 6.
    EXPECT_DOUBLE_EQ(jxc[0].saleQty, -2);
    EXPECT_DOUBLE_EQ(jxc[0].transQty, 0);
    EXPECT_DOUBLE_EQ(jxc[0].adjQty, 0);
    EXPECT_DOUBLE_EQ(jxc[0].finalQty, 6);
    // A period before the bills sees none of them: nor the stock they brought, which came later.
    stats.drawerData->begDate = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    stats.drawerData->endDate = QDateTime(QDate(2020, 1, 31), QTime(23, 59, 59));
    const QList<GoodsJxcListData> before = QCoro::waitFor(stats.getGoodsJxcList(kShirt, 1, 1));
    ASSERT_EQ(before.size(), 1);
    EXPECT_DOUBLE_EQ(before[0].purQty, 0);
    EXPECT_DOUBLE_EQ(before[0].upQty, 0);
    EXPECT_DOUBLE_EQ(before[0].finalQty, 0);

    const std::optional<GoodsTpCountData> buyers = QCoro::waitFor(stats.getGoodsTpCount(kShirt));
    ASSERT_TRUE(buyers);
    EXPECT_EQ(buyers->count, 1);
    EXPECT_DOUBLE_EQ(buyers->qty, 2);
    // 2 sold at 50. The draft with the same line would make it 200.
    EXPECT_DOUBLE_EQ(buyers->total, 100);
    EXPECT_EQ(buyers->tpName.get(), QStringLiteral("测试客户"));
    // Its customers and its suppliers over the last 30 days, each with what it bought or sold.
    stats.init30DayRange();
    const QList<GoodsTpTotalData> customers =
        QCoro::waitFor(stats.GoodsTpTotalList(kShirt, QStringLiteral("total"), false, QStringLiteral("销售")));
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers[0].name.get(), QStringLiteral("测试客户"));
    EXPECT_DOUBLE_EQ(customers[0].saleQty, 2);
    EXPECT_DOUBLE_EQ(customers[0].saleTotal, 100);
    // The price is the average over the period, 100 for 2 pieces.
    EXPECT_DOUBLE_EQ(customers[0].price, 50);
    EXPECT_DOUBLE_EQ(customers[0].backQty, 0);
    const QList<GoodsTpTotalData> suppliers =
        QCoro::waitFor(stats.GoodsTpTotalList(kShirt, QStringLiteral("qty"), true, QStringLiteral("进货")));
    ASSERT_EQ(suppliers.size(), 1);
    EXPECT_EQ(suppliers[0].name.get(), QStringLiteral("测试供应商"));
    // In the list of suppliers the same fields hold what was bought from them: all 8 pieces for
    // 150 + 60 = 210.
    EXPECT_DOUBLE_EQ(suppliers[0].saleQty, 8);
    EXPECT_DOUBLE_EQ(suppliers[0].saleTotal, 210);
    EXPECT_TRUE(QCoro::waitFor(stats.GoodsTpTotalList(kScrew, QStringLiteral("total"), false, QStringLiteral("销售")))
                    .isEmpty());
    const std::optional<GoodsTpCountData> none = QCoro::waitFor(stats.getGoodsTpCount(kScrew));
    // The screw exists but was never sold, so the answer is there with a count of 0. A goods id
    // that doesn't exist is refused instead, as the last two checks show.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->count, 0);

    const QList<ReportStockDetailData> stock = QCoro::waitFor(StockModel::getStockDetail(kShirt, kWhse));
    ASSERT_EQ(stock.size(), 2);
    EXPECT_EQ(stock[0].colorId.get(), 1);
    // 5 red bought less 2 sold. Its price is the 30 paid for it and not the 50 it was sold at.
    EXPECT_DOUBLE_EQ(stock[0].qty, 3);
    EXPECT_DOUBLE_EQ(stock[0].price, 30);
    EXPECT_EQ(stock[1].colorId.get(), 2);
    EXPECT_DOUBLE_EQ(stock[1].price, 20);
    EXPECT_TRUE(QCoro::waitFor(StockModel::getStockDetail(kShirt, kWhse2)).isEmpty());
    EXPECT_FALSE(call(Method::GET, "report/stock/detail", Json{{"goods_id", 999}}).ok);
    EXPECT_FALSE(call(Method::GET, "report/goods_sale/tp_count", Json{{"id", 999}}).ok);
}

// Goes through requests with unknown ids, wrong types and missing parts. Each has to come back as
// a proper refusal with a negative code and a message, and together they may change nothing in the
// bill tables.
TEST_F(DemoBillsTest, BadRequestsAreRefusedWithTheEnvelope)
{
    BM bill;
    makeBill(bill, 4, 1, 10);
    ASSERT_TRUE(save(bill));
    // Kept as a double so that half can be taken off. With id 7, for example, 6.5 is sent, which
    // would become 7 if the service rounded it and would then hit a real bill.
    const double saved = double(*bill.effectBill.id);

    struct Case
    {
        const char *name;
        Method method;
        const char *path;
        Json query;
        std::optional<Json> body;
    };
    // "goods" must be a list of lines; here it is a word.
    const Json wrongGoods{{"type_id", 4}, {"status", 1}, {"tp_id", kCustomer}, {"goods", "many"}};
    // Well formed down to the quantity, which is an array where a number belongs, so the check has
    // to reach into the innermost list.
    const Json wrongQty{{"type_id", 4},
                        {"status", 1},
                        {"tp_id", kCustomer},
                        {"goods", Json::array({Json{{"id", kScrew},
                                                    {"whse_id", kWhse},
                                                    {"item_list", Json::array({Json{{"qty", Json::array()}}})}}})}};
    // GET cases carry their values in the query and the writing ones in the body. The fractions
    // are tried on deleting, saving again and rolling back, since each of these would change the
    // saved bill if it took the id for a whole number.
    const Case cases[] = {
        {"unknown bill", Method::GET, "bill/info", Json{{"id", 424242}, {"type_id", 4}}, std::nullopt},
        {"id no number", Method::GET, "bill/info", Json{{"id", "abc"}}, std::nullopt},
        {"delete unknown", Method::DELETE, "bill/info", Json::object(), Json{{"id", 424242}}},
        // Rounded, these would name the saved bill.
        {"delete by a fraction", Method::DELETE, "bill/info", Json::object(), Json{{"id", saved - 0.5}}},
        {"re-save by a fraction", Method::PUT, "bill/info", Json::object(), Json{{"id", saved - 0.5}, {"type_id", 4}}},
        {"rollback by a fraction", Method::POST, "bill/rollback", Json::object(), Json{{"id", saved - 0.5}}},
        {"re-save unknown", Method::PUT, "bill/info", Json::object(), Json{{"id", 424242}, {"type_id", 4}}},
        {"no type", Method::POST, "bill/info", Json::object(), Json{{"status", 1}}},
        {"goods not a list", Method::POST, "bill/info", Json::object(), wrongGoods},
        {"quantity not a number", Method::POST, "bill/info", Json::object(), wrongQty},
        {"no goods lines", Method::POST, "bill/info", Json::object(), Json{{"type_id", 4}, {"tp_id", kCustomer}}},
        {"negative page size", Method::GET, "bill/list", Json{{"page", 1}, {"page_size", -5}}, std::nullopt},
        {"type list no ids", Method::GET, "bill/list", Json{{"type_id_list", "4,x"}}, std::nullopt},
        {"rollback unknown", Method::POST, "bill/rollback", Json::object(), Json{{"id", 424242}}},
        {"statement of nobody", Method::GET, "report/statement/detail", Json{{"tp_id", 0}}, std::nullopt},
    };
    // Taken once for all cases: the dump at the end shows a write by any of them.
    const QString before = dump();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = call(c.method, c.path, c.query, c.body);
        EXPECT_FALSE(answer.ok);
        // The code comes with the service's own answer, so asserting it tells a refusal from a
        // request that failed on the way without one.
        ASSERT_TRUE(answer.code);
        EXPECT_LT(*answer.code, 0);
        EXPECT_FALSE(answer.msg.value_or(QString()).isEmpty());
    }
    EXPECT_EQ(dump(), before);
}

// Two ways of going back. An order ended by force gets status 2 and a mark, and restoring takes
// both away. A placed sale that is rolled back becomes a draft again and returns its goods to the
// stock.
TEST_F(DemoBillsTest, OrderIsForceEndedAndRestoredAndARollbackGivesBackStock)
{
    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    Json item{{"qty", 4}, {"price", 5}, {"unit_rate", 1}, {"round", 0}};
    Json line{{"id", kScrew}, {"whse_id", kWhse}, {"default_spec_id", 1}, {"item_list", Json::array({item})}};
    const qint64 order =
        DemoBills::saveBill(*db,
                            Json{{"type_id", 6}, {"status", 1}, {"tp_id", kCustomer}, {"goods", Json::array({line})}},
                            admin, true)["id"]
            .get<qint64>();
    EXPECT_TRUE(QCoro::waitFor(BM::forceEnd({order})));
    BM ended;
    ASSERT_TRUE(QCoro::waitFor(ended.loadBillInfo(order, 6)));
    EXPECT_EQ(ended.status, 2);
    // The status alone doesn't say how the order ended, so the mark is checked as well.
    EXPECT_TRUE(ended.hasForceEnd());
    EXPECT_TRUE(QCoro::waitFor(BM::restoreEnd(order)));
    BM restored;
    ASSERT_TRUE(QCoro::waitFor(restored.loadBillInfo(order, 6)));
    EXPECT_EQ(restored.status, 1);
    EXPECT_FALSE(restored.hasForceEnd());

    BM sale;
    makeBill(sale, 4, 6, 10);
    ASSERT_TRUE(save(sale));
    // 10 less the 6 sold.
    EXPECT_EQ(stock(kScrew), 4);
    BM placed;
    // The bill is loaded into a model of its own, so that the rollback starts from the state the
    // service has stored.
    ASSERT_TRUE(QCoro::waitFor(placed.loadBillInfo(*sale.effectBill.id, 4)));
    Firm::data.modifyBill = true;
    ASSERT_TRUE(QCoro::waitFor(placed.rollbackBill(*sale.effectBill.id)));
    // The model in memory follows the rollback at once; the reload further down shows that the
    // service stored the draft status too.
    EXPECT_EQ(placed.status, 0);
    EXPECT_EQ(stock(kScrew), 10);
    BM draft;
    ASSERT_TRUE(QCoro::waitFor(draft.loadBillInfo(*sale.effectBill.id, 4)));
    EXPECT_EQ(draft.status, 0);
}

// The phone list's batches: placing moves the drafts' stock as one save does, shipping takes only
// the sales bills not yet shipped, and a merge makes one new draft of the target type with every
// bill's lines.
TEST_F(DemoBillsTest, BatchesPlaceShipAndMergeTheTickedBills)
{
    // Keeps the ids of two draft sales of 2 and 3 pieces, as the merge at the end names its bills
    // by id.
    QList<qint64> ids;
    for (double qty : {2.0, 3.0}) {
        BM bm;
        makeBill(bm, 4, qty, 10);
        ASSERT_TRUE(save(bm, 0)) << ui->tips.join(u'\n').toStdString();
        ids << *bm.effectBill.id;
    }
    // Drafts move no stock, so the full 10 are still there before the batch.
    EXPECT_EQ(stock(kScrew), 10);
    BillListModel list;
    QCoro::waitFor(list.loadBillList(true));
    ASSERT_EQ(list.billList.size(), 2);
    list.batchMode = true;
    // Without arguments every loaded row is ticked, so both drafts go into the batch.
    list.setSelect();
    EXPECT_EQ(QCoro::waitFor(list.batchProcessBill(1)).size(), 2);
    // Placing both takes 2 + 3 = 5 from the 10.
    EXPECT_EQ(stock(kScrew), 5);
    QCoro::waitFor(list.loadBillList(true));
    for (const BillListData &row : list.billList)
        EXPECT_EQ(row.status.get(), 1);
    // A finished batch leaves batch mode by itself.
    EXPECT_FALSE(list.batchMode);

    // Ticks only the first row, so just one of the two placed bills is shipped.
    list.setSelect(0, true);
    EXPECT_EQ(QCoro::waitFor(list.batchProcessBill(2)).size(), 1);
    EXPECT_TRUE(ui->tips.last().contains(QStringLiteral("发货完成 1 张"))) << ui->tips.last().toStdString();
    // Read from the database, because the rows in the list were loaded before the shipping.
    const auto shipped = DemoBills::savedBill(*db, list.billList[0].id.get());
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->status, 2);

    QCoro::waitFor(list.batchMergeBill(ids, 4));
    EXPECT_TRUE(ui->tips.last().contains(QStringLiteral("生成单据4，编号："))) << ui->tips.last().toStdString();
    QCoro::waitFor(list.loadBillList(true));
    // The merge adds a bill and keeps the two it was made from.
    ASSERT_EQ(list.billList.size(), 3);
    const BillListData &merged = list.billList.first();
    EXPECT_EQ(merged.status.get(), 0);
    // Newest first, so the merged draft leads the list, with the 2 and 3 pieces of both bills.
    EXPECT_EQ(merged.qty, 5);
    EXPECT_EQ(stock(kScrew), 5) << "the merged draft moves no stock";
}

} // namespace

// The partner's placed orders list with what later sales took of them; the sales themselves on
// their own type; "bill_id" keeps one order, "q" the lines of matching goods; six a page.
TEST_F(DemoBillsTest, RebuyImportListsAPartnersOrdersWithWhatArrived)
{
    // An order of 10 is partly filled by a sale of 4 that names it. The import must show the order
    // with both figures, ordered and arrived, and each filter is tried once with a value that
    // finds it and once with one that doesn't.
    const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
    // A document of one line of the screw, as the client saves it.
    const auto place = [&](qint64 type, double qty, Json extra) {
        Json item{{"qty", qty}, {"price", 5}, {"unit_rate", 1}, {"round", 0}};
        Json line{{"id", kScrew},     {"code", "T901"},       {"name", "测试螺丝"},
                  {"whse_id", kWhse}, {"default_spec_id", 1}, {"item_list", Json::array({item})}};
        Json doc{{"type_id", type},  {"status", 1},           {"tp_id", kCustomer},          {"whse_id", kWhse},
                 {"total", qty * 5}, {"cart_total", qty * 5}, {"goods", Json::array({line})}};
        // Lays the caller's extra fields over the document; this is how the sale gets its
        // order_id_list.
        doc.update(extra);
        return DemoBills::saveBill(*db, doc, admin, true)["id"].get<qint64>();
    };
    BM order;
    order.id = place(6, 10, Json::object());
    BM sale;
    // The link to the order is what makes these 4 pieces count as arrived on it.
    sale.id = place(4, 4, Json{{"order_id_list", Json::array({order.id})}});

    // Every page is answered: a failed request would read as no bills.
    const auto imported = [](std::optional<qint64> billId, const QString &q, qint64 tpId, qint64 typeId) {
        // Asks for the first page. The optional is empty when the request failed, which is
        // reported here before it is turned into an empty list, so the checks for no bills below
        // can't pass on an error.
        const std::optional<QList<BillImportData>> page =
            QCoro::waitFor(BillListModel::importBill(billId, false, 1, q, tpId, typeId));
        EXPECT_TRUE(page.has_value());
        return page.value_or(QList<BillImportData>{});
    };
    const QList<BillImportData> orders = imported(std::nullopt, QString(), kCustomer, 6);
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders[0].id.optional(), order.id);
    EXPECT_DOUBLE_EQ(orders[0].qty, 10);
    EXPECT_EQ(orders[0].whseName, QStringLiteral("测试仓"));
    ASSERT_EQ(orders[0].row.size(), 1);
    EXPECT_EQ(orders[0].row[0].goodsName, QStringLiteral("测试螺丝"));
    ASSERT_EQ(orders[0].row[0].detail.size(), 1);
    EXPECT_DOUBLE_EQ(orders[0].row[0].detail[0].qty, 10);
    // 4 of the 10 have arrived. The ordered quantity stays 10, so what is still open is the
    // difference, 6.
    EXPECT_DOUBLE_EQ(orders[0].row[0].detail[0].arriveQty, 4);

    const QList<BillImportData> sales = imported(std::nullopt, QString(), kCustomer, 4);
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales[0].id.optional(), sale.id);
    // The sale is listed under its own type, and no later bill refers to it, so nothing has
    // arrived on it.
    EXPECT_DOUBLE_EQ(sales[0].row[0].detail[0].arriveQty, 0);

    EXPECT_EQ(imported(order.id, QString(), kCustomer, 6).size(), 1);
    // An id 1000 higher belongs to no bill, and the answer is an empty page, not a refusal.
    EXPECT_TRUE(imported(order.id + 1000, QString(), kCustomer, 6).isEmpty());
    EXPECT_EQ(imported(std::nullopt, QStringLiteral("T901"), kCustomer, 6).size(), 1);
    // T902 is the shirt's code, which is in no order, so the order drops out of the list
    // altogether.
    EXPECT_TRUE(imported(std::nullopt, QStringLiteral("T902"), kCustomer, 6).isEmpty());
    EXPECT_TRUE(imported(std::nullopt, QString(), kSupplier, 6).isEmpty());

    // The orders' tab of the summary counts the orders.
    const std::optional<AcntTotalData> total = QCoro::waitFor(TpModel::loadAccountTotal(kCustomer, QList<qint64>{6}));
    ASSERT_TRUE(total.has_value());
    // Limited to type 6 the summary leaves out the sale and counts just the order, 10 at 5 = 50.
    EXPECT_EQ(total->billCount, 1);
    EXPECT_DOUBLE_EQ(total->billTotal, 50);
}
