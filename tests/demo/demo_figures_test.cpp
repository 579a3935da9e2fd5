#include "demo/demo_bills.h"
#include "demo/demo_db.h"
#include "demo/demo_parties.h"
#include "demo/demo_service.h"
#include "entity/report/goods_sale_list_entity.h"
#include "model/bill/bill_fixture.h"
#include "model/finance_model.h"
#include "model/home_model.h"
#include "network/api_request.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>

namespace {

constexpr qint64 kWhse = 901, kCustomer = 901, kSupplier = 902, kIdleSupplier = 903, kScrew = 901;
constexpr double kOpeningCash = 5000; // the demo firm's opening amount of 现金 (1001)

// The demo service's reports against the bills the real client saved on 127.0.0.1: every figure
// is checked against sums this test makes of its own bills.
class DemoFiguresTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("保存,审核,入库"), QStringLiteral("进货")));
        Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("保存,审核,发货"), QStringLiteral("销售")));
        Firm::billConfigList.insert(5, billConfig(5, QStringLiteral("保存,审核,入库"), QStringLiteral("退货")));
        Prefs::getInstance().putString(QStringLiteral("accessToken"), QStringLiteral("t-admin"));
        open();
        // The demo firm's own bills and stock are not this test's: the accounts start at their
        // opening amounts.
        for (const char *table : {"bill_money", "bill_move", "bill_line", "bill", "stock"})
            db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db->exec(QStringLiteral("UPDATE subject_balance SET total = ini_total"));
        db->putRecord(QStringLiteral("warehouse"), Json{{"id", kWhse}, {"name", "测试仓"}});
        // The customer's bills fall due after 30 days.
        db->putRecord(QStringLiteral("tp"),
                      Json{{"id", kCustomer}, {"name", "测试客户"}, {"type", 1}, {"settle_days", 30}}, "name", "tel",
                      "type");
        for (const qint64 id : {kSupplier, kIdleSupplier})
            db->putRecord(QStringLiteral("tp"), Json{{"id", id}, {"name", "测试供应商"}, {"type", 0}}, "name", "tel",
                          "type");
        db->putRecord(QStringLiteral("goods"), Json{{"id", kScrew}, {"name", "测试螺丝"}, {"code", "T901"}});
    }

    void TearDown() override
    {
        service.reset();
        db.reset();
        Prefs::getInstance().remove(QStringLiteral("accessToken"));
        BillFixture::TearDown();
    }

    void open()
    {
        auto opened = DemoDb::open(m_dir.filePath(QStringLiteral("demo.sqlite")));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        db = std::move(opened).value();
        service = std::make_unique<DemoService>(*db, QString(), QByteArray(), QByteArray());
        service->userOfToken = [](DemoDb &, const QString &token) -> std::optional<DemoUser> {
            if (token != u"t-admin")
                return std::nullopt;
            return DemoUser{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
        };
        service->install(server);
    }

    // A goods bill of one line of the screw, saved through the bill model; its id.
    qint64 saveGoodsBill(qint64 type, double qty, double price)
    {
        BM bm;
        bm.typeId = type;
        bm.customer.id = type == 1 ? kSupplier : kCustomer;
        bm.setWarehouse(whse(kWhse, QStringLiteral("测试仓")));
        addLine(bm, kScrew, QStringLiteral("测试螺丝"), qty, price, kWhse);
        bm.refreshTotal();
        if (type == 4 || type == 5)
            ui->answerConfirm(true); // an unpaid sale asks whether to go on
        EXPECT_TRUE(QCoro::waitFor(bm.saveBill(1))) << ui->tips.join(u'\n').toStdString();
        return bm.effectBill.id.value_or(0);
    }

    // A receipt (14) or payment (13) of cash, writing off the bills given in full.
    void saveMoneyBill(qint64 type, qint64 tpId, double cash, QList<std::pair<qint64, double>> writeOffs = {})
    {
        Json offs = Json::array();
        for (const auto &[id, money] : writeOffs)
            offs.push_back(Json{{"id", id}, {"money", money}});
        const Json doc{{"type_id", type},
                       {"status", 1},
                       {"tp_id", tpId},
                       {"cash_money", cash},
                       {"final_total", cash},
                       {"subject", Json::array({Json{{"code", "1001"}, {"name", "现金"}, {"money", cash}}})},
                       {"write_off_list", std::move(offs)}};
        EXPECT_TRUE(call(Method::POST, "bill/info", Json::object(), doc).ok);
    }

    ApiAnswer<Json> call(Method method, const char *path, Json query, std::optional<Json> body = std::nullopt)
    {
        return QCoro::waitFor(apiRequest<Json>(method, QString::fromLatin1(path), std::move(query), std::move(body),
                                               {.failure = FailureShown::ByCaller}));
    }
    Json data(const char *path, Json query = Json::object())
    {
        return dataValue(call(Method::GET, path, std::move(query))).value_or(Json());
    }
    static double num(const Json &o, const char *key) { return o.is_object() ? o.value(key, 0.0) : 0.0; }

    double stockValue()
    {
        const auto totals = QCoro::waitFor(HomeModel::desktopTotal());
        EXPECT_TRUE(totals);
        return totals ? totals->stockTotal.value_or(0) : 0;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<DemoService> service;
};

TEST_F(DemoFiguresTest, EveryReportAgreesWithTheSavedBills)
{
    Firm::data.admin = true;
    // Bought at 4 and at 6: the stock costs 5 a piece on average, the firm's one cost method.
    const qint64 firstPurchase = saveGoodsBill(1, 10, 4);
    saveGoodsBill(1, 10, 6);
    EXPECT_DOUBLE_EQ(stockValue(), 100);
    const qint64 firstSale = saveGoodsBill(4, 6, 10);
    const qint64 secondSale = saveGoodsBill(4, 4, 10);
    // What the sold goods took off the stock's value is their cost in every report below.
    EXPECT_DOUBLE_EQ(stockValue(), 100 - 10 * 5);
    saveGoodsBill(5, 2, 10); // two come back, at the stock's cost
    saveMoneyBill(14, kCustomer, 60, {{firstSale, 60}});
    saveMoneyBill(13, kSupplier, 50, {{firstPurchase, 40}});
    ASSERT_TRUE(firstSale > 0 && secondSale > 0);

    // What the demo firm's partners owed from the start stands on the balance sheet too.
    const auto openingDebts = [this](int side) {
        double sum = 0;
        for (const Json &tp : DemoParties::partnersOf(*db, side))
            sum += num(tp, "ini_debt");
        return sum;
    };
    const double soldQty = 6 + 4 - 2, sold = 60 + 40 - 20, cost = soldQty * 5;
    const double stockLeft = (20 - soldQty) * 5, cash = kOpeningCash + 60 - 50;
    const double receivable = openingDebts(1) + sold - 60, payable = openingDebts(0) + 40 + 60 - 50;

    // 销售汇总统计: sales less returns, their cost and profit.
    const Json salesSum = data("report/center/bill/sum", Json{{"type_id", 4}});
    EXPECT_DOUBLE_EQ(num(salesSum, "qty"), soldQty);
    EXPECT_DOUBLE_EQ(num(salesSum, "cart_total"), sold);
    EXPECT_DOUBLE_EQ(num(salesSum, "cost_total"), cost);
    EXPECT_DOUBLE_EQ(num(salesSum, "profit"), sold - cost);
    EXPECT_DOUBLE_EQ(num(salesSum, "back_total"), 20);

    // 货品销售统计: the goods' row and the totals under it, cost figures included (the footer and
    // the spreadsheet's 合计 row show them), read through the record the form reads.
    const auto goodsSales = dataRecord(QCoro::waitFor(
        apiRequest<GoodsSaleListEntity>(Method::GET, QStringLiteral("report/goods_sale/list"), Json::object())));
    ASSERT_TRUE(goodsSales);
    ASSERT_EQ(goodsSales->ls.size(), 1);
    const GoodsSaleListDataL &line = goodsSales->ls[0];
    EXPECT_EQ(line.qty, soldQty);
    EXPECT_EQ(line.total, sold);
    EXPECT_EQ(line.costPrice, 5);
    EXPECT_EQ(line.costTotal, cost);
    EXPECT_EQ(line.profit, sold - cost);
    EXPECT_EQ(goodsSales->costTotal, cost);
    EXPECT_EQ(goodsSales->costPrice, 5);
    EXPECT_EQ(goodsSales->profit, sold - cost);
    EXPECT_DOUBLE_EQ(stockValue(), stockLeft);

    // 利润表 and 资产负债表: sales less their cost; cash as the money accounts hold it, the stock
    // at cost, and what customers and suppliers owe.
    FinanceModel finance;
    QCoro::waitFor(finance.getFinanceTotal(true));
    EXPECT_DOUBLE_EQ(finance.profit(), sold - cost);
    std::map<QString, double> sheet;
    for (const QList<FinanceTotalData> *side : {&finance.assetList(), &finance.liabilityList()})
        for (const FinanceTotalData &row : *side)
            sheet[row.subjectCode.value_or(QString())] = row.total.value_or(0);
    EXPECT_DOUBLE_EQ(sheet[QStringLiteral("1001")], cash);
    EXPECT_DOUBLE_EQ(sheet[QStringLiteral("1405")], stockLeft);
    EXPECT_DOUBLE_EQ(sheet[QStringLiteral("1122")], receivable);
    EXPECT_DOUBLE_EQ(sheet[QStringLiteral("2202")], payable);
    const double openingMoney =
        db->scalar(QStringLiteral("SELECT sum(ini_total) FROM subject_balance WHERE code LIKE '10%'")).toDouble();
    EXPECT_DOUBLE_EQ(finance.equity(), openingMoney + 60 - 50 + stockLeft + receivable - payable);
    // 资金账户 reads the same cash.
    double accountCash = 0;
    for (const Json &row : dataRows(call(Method::GET, "base/subject/account", Json{{"par_code", "10"}})))
        if (row.value("code", std::string()) == "1001")
            accountCash += num(row, "total");
    EXPECT_DOUBLE_EQ(accountCash, cash);

    // 超期未收款 counts what 到期对账 lists: the second sale; the first was written off.
    const auto warn = QCoro::waitFor(HomeModel::desktopWarn());
    ASSERT_TRUE(warn);
    EXPECT_EQ(warn->arrearsCount, 1);
    EXPECT_EQ(warn->arrearsTpCount, 1);
    const Json overdue = data("report/statement/expire_list");
    ASSERT_TRUE(overdue.is_array());
    ASSERT_EQ(overdue.size(), 1u);
    EXPECT_EQ(overdue[0].value("bill_count", 0), 1);
    EXPECT_DOUBLE_EQ(num(overdue[0], "debt"), 40);
    saveMoneyBill(14, kCustomer, 40, {{secondSale, 40}});
    const auto settled = QCoro::waitFor(HomeModel::desktopWarn());
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->arrearsCount, 0);
    EXPECT_TRUE(data("report/statement/expire_list").empty());

    // A partner's account totals: the supplier with bills owes its balance; one without any is a
    // supplier all the same, owing nothing.
    struct Case
    {
        qint64 tpId;
        double debt;
        qint64 bills;
    };
    for (const Case &c : {Case{kSupplier, 40 + 60 - 50, 2}, Case{kIdleSupplier, 0, 0}}) {
        SCOPED_TRACE(c.tpId);
        const auto total =
            call(Method::GET, "report/account/total", Json{{"tp_id", c.tpId}, {"type_id_list", "1,2,13"}});
        ASSERT_TRUE(total.ok) << total.msg.value_or(QString()).toStdString();
        const Json d = dataValue(total).value_or(Json());
        EXPECT_DOUBLE_EQ(num(d, "debt"), c.debt);
        EXPECT_EQ(d.value("bill_count", -1), c.bills);
    }
}

// The demo firm as it starts: its seeded bills agree with its reports too.
TEST_F(DemoFiguresTest, SeededFirmsBillsAgreeWithItsReports)
{
    service.reset();
    db.reset();
    QFile::remove(m_dir.filePath(QStringLiteral("demo.sqlite")));
    open();
    double soldQty = 0, sold = 0;
    for (const DemoBills::Saved &b : DemoBills::savedBills(*db)) {
        if (b.status < 1 || (b.typeId != 4 && b.typeId != 5))
            continue;
        const double sign = b.typeId == 4 ? 1 : -1;
        for (const Json &g : DemoBills::list(b.doc, "goods"))
            for (const Json &item : DemoBills::list(g, "item_list")) {
                soldQty += sign * DemoBills::baseQty(item);
                sold += sign * DemoBills::num(item, "cart_total");
            }
    }
    ASSERT_GT(soldQty, 0);
    const Json salesSum = data("report/center/bill/sum", Json{{"type_id", 4}});
    EXPECT_DOUBLE_EQ(num(salesSum, "qty"), soldQty);
    EXPECT_DOUBLE_EQ(num(salesSum, "cart_total"), sold);

    // 服务项目 lists service goods (type 1) only: the combos are of their own type.
    const Json combos = data("base/goods/combo/list", Json{{"page", 1}, {"page_size", 50}});
    ASSERT_TRUE(combos.is_array());
    EXPECT_EQ(combos.size(), 2u);
    const Json services = data("base/goods/list", Json{{"type", 1}, {"page", 1}, {"page_size", 100}});
    ASSERT_TRUE(services.is_array());
    for (const Json &g : services)
        for (const Json &combo : combos)
            EXPECT_NE(g.value("id", 0), combo.value("id", -1)) << g.value("name", std::string());

    // A bill is found by its number, and the grouped bill list carries each row's group.
    const DemoBills::Saved first = DemoBills::savedBills(*db).first();
    const Json found = data("bill/search_list", Json{{"q", first.code.toStdString()}});
    ASSERT_TRUE(found.is_array());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].value("id", 0), first.id);
    const Json grouped = data("bill/list", Json{{"group_key", "tp"}, {"desc", "tp"}, {"page", 1}, {"page_size", 100}});
    ASSERT_TRUE(grouped.is_array());
    std::map<std::string, qint64> perGroup;
    for (const Json &row : grouped) {
        EXPECT_FALSE(row.value("group_key", std::string()).empty());
        EXPECT_FALSE(row.value("group_name", std::string()).empty());
        ++perGroup[row.value("group_key", std::string())];
    }
    for (const Json &row : grouped)
        EXPECT_EQ(row.value("bill_count", 0), perGroup[row.value("group_key", std::string())]);

    // The stock detail names a variant's colour and size and a batch's dates.
    const auto goodsOfCode = [this](const char *code) {
        return db
            ->scalar(QStringLiteral("SELECT id FROM record WHERE kind = 'goods' AND code = ?"),
                     {QString::fromLatin1(code)})
            .toLongLong();
    };
    QStringList variants;
    const Json shirt = data("report/stock/info", Json{{"goods_id", goodsOfCode("G002")}});
    for (const Json &w : shirt.value("whse_list", Json::array()))
        for (const Json &d : w["detail"])
            variants << QString::fromStdString(d.value("color_name", std::string()) + "/" +
                                               d.value("size_name", std::string()));
    variants.removeDuplicates();
    EXPECT_EQ(variants, (QStringList{QStringLiteral("红色/均码"), QStringLiteral("蓝色/均码")}));
    qint64 batches = 0;
    const Json bread = data("report/stock/info", Json{{"goods_id", goodsOfCode("G011")}});
    for (const Json &w : bread.value("whse_list", Json::array()))
        for (const Json &d : w["detail"])
            for (const Json &batch : d["batch_list"]) {
                ++batches;
                EXPECT_EQ(batch.value("prod_date", std::string()).size(), 10u) << batch.dump();
                EXPECT_EQ(batch.value("exp_date", std::string()).size(), 10u) << batch.dump();
            }
    EXPECT_GT(batches, 0);

    // The seeded payments and receipts show their amounts in the bill centre.
    const Json money = data("bill/list", Json{{"type_id_list", "13,14"}, {"page", 1}, {"page_size", 40}});
    ASSERT_TRUE(money.is_array());
    ASSERT_FALSE(money.empty());
    for (const Json &row : money) {
        SCOPED_TRACE(row.value("code", std::string()));
        EXPECT_GT(num(row, "cash_money"), 0);
        for (const char *amount : {"total", "cart_total", "final_total"})
            EXPECT_DOUBLE_EQ(num(row, amount), num(row, "cash_money")) << amount;
    }
}

} // namespace
