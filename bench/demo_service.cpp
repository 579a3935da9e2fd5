// The demo service answers a grown firm as fast as the seeded one: with 20,000 more goods and
// 5,000 more saved bills, a goods list page (the first, and one after 10,000 goods), a goods
// search, a bill save, the open bills a receipt may write off and a page of the bill totals may
// each take at most twice as long as on the seeded database.
// Both services run on 127.0.0.1 and are asked through the real client (signed requests, the
// answers decoded), so both pay the same way there and back.
#include "demo/demo_service.h"
#include "demo/demo_accounts.h"
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "network/api_request.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "support/standin_server.h"
#include "util/json.h"
#include "util/prefs.h"
#include "util/session.h"

#include "ratio_reporter.h"
#include "util/local_time_zone.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kGrownGoods = 20000;
constexpr int kGrownBills = 5000;
constexpr int kPageSize = 50;

// One firm: its database, the service over it on its own port, and the token of its admin.
struct DemoFirm
{
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<DemoService> service;
    QString token;
    qint64 customer = 0; // the customer whose open bills a receipt lists
};

DemoFirm *g_seeded = nullptr;
DemoFirm *g_grown = nullptr;

QString dayAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(Qt::ISODate);
}

// The plain goods of the seeded catalogue: no colours, sizes, batches or serials.
struct Plain
{
    qint64 id, spec;
    QString name, code, unit;
    double price;
};

QList<Plain> plainGoods(DemoDb &db)
{
    QList<Plain> out;
    for (const Json &g : db.records(QStringLiteral("goods"))) {
        if (g.value("color_count", 0) > 0 || g.value("size_count", 0) > 0 || g.value("batch_state", false) ||
            g.value("sn_state", false) || g.value("exp_state", false) || g.value("type", 0) != 0)
            continue;
        const double price = g.value("def_price", 0.0) > 0 ? g.value("def_price", 0.0) : 10.0;
        out.append({g.value("id", qint64(0)), g.value("unit_default_spec_id", g.value("default_spec_id", qint64(0))),
                    QString::fromStdString(g.value("name", std::string())),
                    QString::fromStdString(g.value("code", std::string())),
                    QString::fromStdString(g.value("unit_name", std::string())), price});
    }
    return out;
}

// A placed sales bill of a few plain goods, paid in full unless told otherwise.
Json salesBill(const QList<Plain> &catalogue, qint64 customer, int n, const QString &date, bool paid = true)
{
    Json goods = Json::array();
    double total = 0;
    for (int k = 0; k < 3; ++k) {
        const Plain &g = catalogue[(n * 7 + k * 3) % catalogue.size()];
        const double qty = 1 + (n + k) % 4;
        const double lineTotal = qty * g.price;
        const Json item{{"spec_id", g.spec},  {"qty", qty},
                        {"price", g.price},   {"cart_price", g.price},
                        {"total", lineTotal}, {"cart_total", lineTotal},
                        {"unit_rate", 1.0},   {"batchs", Json::array()}};
        goods.push_back(Json{{"id", g.id},
                             {"name", g.name.toStdString()},
                             {"code", g.code.toStdString()},
                             {"unit_name", g.unit.toStdString()},
                             {"default_spec_id", g.spec},
                             {"whse_id", 1},
                             {"qty", qty},
                             {"price", g.price},
                             {"total", lineTotal},
                             {"cart_total", lineTotal},
                             {"item_list", Json::array({item})}});
        total += lineTotal;
    }
    Json subject = Json::array();
    if (paid)
        subject.push_back(Json{{"name", "现金"}, {"code", "1001"}, {"money", total}, {"type", 0}});
    return Json{{"id", 0},
                {"type_id", 4},
                {"status", 1},
                {"date", date.toStdString()},
                {"tp_id", customer},
                {"whse_id", 1},
                {"qty", 0},
                {"total", total},
                {"cart_total", total},
                {"final_total", total},
                {"cash_money", paid ? total : 0.0},
                {"goods", goods},
                {"subject", subject},
                {"shop_id", 1}};
}

// Grows a seeded database: copies of its goods under new codes, each with stock, and the bills
// of two years of trade, most paid at once and the rest by a receipt that writes them off.
void grow(DemoDb &db)
{
    const DemoUser admin{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
    db.begin();
    const QList<Json> seeded = db.records(QStringLiteral("goods"));
    for (int i = 0; i < kGrownGoods; ++i) {
        Json g = seeded[i % seeded.size()];
        if (g.value("type", 0) != 0)
            g = seeded[0];
        g.erase("id");
        g["name"] =
            QStringLiteral("%1 %2").arg(QString::fromStdString(g.value("name", std::string()))).arg(i).toStdString();
        g["code"] = QStringLiteral("GR%1").arg(i, 5, 10, QLatin1Char('0')).toStdString();
        g["barcode"] = QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')).toStdString();
        g["create_time"] = (dayAgo(1 + i % 700) + QStringLiteral(" 10:00:00")).toStdString();
        const qint64 id = db.putRecord(QStringLiteral("goods"), g);
        db.moveStock(id, 0, 1, QString(), 5 + i % 20, 3);
    }
    const QList<Plain> catalogue = plainGoods(db);
    QList<qint64> customers;
    for (const Json &tp : DemoParties::partnersOf(db, 1))
        customers << tp.value("id", qint64(0));
    for (int n = 0; n < kGrownBills; ++n) {
        const qint64 customer = customers[n % customers.size()];
        const QString date = dayAgo(31 + (n * 13) % 700);
        // One in ten is paid later, by a receipt that writes it off whole.
        const bool later = n % 10 == 9;
        const Json sale = DemoBills::saveBill(db, salesBill(catalogue, customer, n, date, !later), admin, true);
        if (!later)
            continue;
        const double total = DemoBills::savedBill(db, sale.value("id", qint64(0)))->finalTotal;
        const Json receipt{
            {"id", 0},
            {"type_id", 14},
            {"status", 1},
            {"date", date.toStdString()},
            {"tp_id", customer},
            {"final_total", total},
            {"subject", Json::array({Json{{"name", "现金"}, {"code", "1001"}, {"money", total}, {"type", 0}}})},
            {"write_off_list", Json::array({Json{{"id", sale.value("id", qint64(0))}, {"money", total}}})},
            {"shop_id", 1}};
        DemoBills::saveBill(db, receipt, admin, true);
    }
    db.commit();
}

std::unique_ptr<DemoFirm> openFirm(const QString &file, bool grown)
{
    auto firm = std::make_unique<DemoFirm>();
    auto opened = DemoDb::open(file, true);
    if (!opened.ok()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(opened.error().message));
        std::exit(1);
    }
    firm->db = std::move(opened).value();
    if (grown)
        grow(*firm->db);
    const DeployConfig &cfg = DeployConfig::current();
    firm->service = std::make_unique<DemoService>(*firm->db, cfg.signKey, cfg.aesKey.toUtf8(), cfg.aesIv.toUtf8());
    firm->server = std::make_unique<StandinServer>();
    if (!firm->server->start()) {
        std::fprintf(stderr, "the service did not start\n");
        std::exit(1);
    }
    firm->server->setPathPrefix(QStringLiteral("globle_zone/v1/"));
    firm->service->install(*firm->server);
    const QList<Json> customers = DemoParties::partnersOf(*firm->db, 1);
    firm->customer = customers.isEmpty() ? 0 : customers.front().value("id", qint64(0));
    return firm;
}

// Points the client at the firm's service, signed in as its admin.
void useFirm(DemoFirm &firm)
{
    HttpUtils::instance().setBaseUrl(firm.server->root(QStringLiteral("globle_zone/v1/")));
    setSession(Session{});
    if (firm.token.isEmpty()) {
        const LoginResult r = QCoro::waitFor(LoginModel::loginApp(QString::fromLatin1(DemoAccounts::kAdminAccount),
                                                                  QString::fromLatin1(DemoAccounts::kDemoPassword)));
        if (r.retCode != 1 || !r.data || !r.data->data) {
            std::fprintf(stderr, "the login failed: %s\n", qPrintable(r.msg.value_or(QString())));
            std::exit(1);
        }
        const FirmData record = *r.data->data;
        firm.token = record.token ? record.token->token.value_or(QString()) : QString();
    }
    Prefs::getInstance().putString(QStringLiteral("accessToken"), firm.token);
}

Json ask(Method method, const char *path, Json query, std::optional<Json> body = std::nullopt)
{
    const auto a = QCoro::waitFor(apiRequest<Json>(method, QString::fromLatin1(path), std::move(query), std::move(body),
                                                   RequestOptions{FailureShown::ByCaller}));
    if (!a.ok) {
        std::fprintf(stderr, "%s was refused: %s\n", path, qPrintable(a.msg.value_or(QString())));
        std::exit(1);
    }
    return dataValue(a).value_or(Json());
}

DemoFirm &firmOf(const benchmark::State &state)
{
    return state.range(0) ? *g_grown : *g_seeded;
}

// A page of the goods list as the desktop list asks for it, newest first with prices: the first
// page (the seeded firm has 60 goods), and on the grown one also the page after 10,000 goods.
void BM_GoodsPage(benchmark::State &state)
{
    DemoFirm &firm = firmOf(state);
    useFirm(firm);
    for (auto _ : state) {
        const Json rows =
            ask(Method::GET, "base/goods/list",
                Json{{"page", state.range(1)}, {"page_size", kPageSize}, {"desc", "create_time"}, {"get_price", true}});
        if (rows.size() != size_t(kPageSize))
            state.SkipWithError("the page is not full");
        benchmark::DoNotOptimize(rows);
    }
}

// A search of the goods list by a part of a code that only the seeded goods carry: the same page
// of answers, looked for among 60 goods or among 20,060.
void BM_GoodsSearch(benchmark::State &state)
{
    DemoFirm &firm = firmOf(state);
    useFirm(firm);
    for (auto _ : state) {
        const Json rows = ask(Method::GET, "base/goods/list",
                              Json{{"page", 1}, {"page_size", kPageSize}, {"q", "g0"}, {"get_price", true}});
        if (rows.size() != size_t(kPageSize))
            state.SkipWithError("the page is not full");
        benchmark::DoNotOptimize(rows);
    }
}

// A sales bill of three lines, placed and paid.
void BM_BillSave(benchmark::State &state)
{
    DemoFirm &firm = firmOf(state);
    useFirm(firm);
    const QList<Plain> catalogue = plainGoods(*firm.db);
    int n = 0;
    for (auto _ : state) {
        const Json saved = ask(Method::POST, "bill/info", Json::object(),
                               salesBill(catalogue, firm.customer, ++n, QDate::currentDate().toString(Qt::ISODate)));
        benchmark::DoNotOptimize(saved);
    }
}

// The open bills of a customer, as a receipt lists them to write off.
void BM_ReceiptOpenBills(benchmark::State &state)
{
    DemoFirm &firm = firmOf(state);
    useFirm(firm);
    for (auto _ : state) {
        const Json rows =
            ask(Method::GET, "report/account/bill", Json{{"tp_id", firm.customer}, {"cash_or_pay", false}});
        benchmark::DoNotOptimize(rows);
    }
}

// The sales totals per goods of this month, a page of them.
void BM_BillTotals(benchmark::State &state)
{
    DemoFirm &firm = firmOf(state);
    useFirm(firm);
    const QDate today = QDate::currentDate();
    const QString from = QDate(today.year(), today.month(), 1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    const QString to = today.toString(Qt::ISODate) + QStringLiteral(" 23:59:59");
    for (auto _ : state) {
        const Json rows = ask(Method::GET, "report/center/bill",
                              Json{{"page", 1},
                                   {"page_size", kPageSize},
                                   {"type_id", 4},
                                   {"grp_goods", true},
                                   {"start_time", from.toStdString()},
                                   {"end_time", to.toStdString()}});
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_GoodsPage)->Args({0, 1})->Args({1, 1})->Args({1, 201})->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_GoodsSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_BillSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ReceiptOpenBills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_BillTotals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    keepLocalTimeZone();
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    DeployConfig config;
    config.signKey = config.aesKey = config.aesIv = QStringLiteral("0123456789abcdef");
    DeployConfig::install(config);
    auto seeded = openFirm(dir.filePath(QStringLiteral("seeded.sqlite")), false);
    auto grown = openFirm(dir.filePath(QStringLiteral("grown.sqlite")), true);
    g_seeded = seeded.get();
    g_grown = grown.get();
    std::printf("seeded: %lld goods, %lld bills; grown: %lld goods, %lld bills\n",
                seeded->db->recordCount(QStringLiteral("goods")),
                seeded->db->scalar(QStringLiteral("SELECT count(*) FROM bill")).toLongLong(),
                grown->db->recordCount(QStringLiteral("goods")),
                grown->db->scalar(QStringLiteral("SELECT count(*) FROM bill")).toLongLong());

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each measure: the grown database's time over the seeded one's. A measure that did not run
    // fails the program.
    int missing = 0;
    const std::pair<std::string, std::string> measures[] = {
        {"BM_GoodsPage/1/1", "BM_GoodsPage/0/1"},           {"BM_GoodsPage/1/201", "BM_GoodsPage/0/1"},
        {"BM_GoodsSearch/1", "BM_GoodsSearch/0"},           {"BM_BillSave/1", "BM_BillSave/0"},
        {"BM_ReceiptOpenBills/1", "BM_ReceiptOpenBills/0"}, {"BM_BillTotals/1", "BM_BillTotals/0"}};
    for (const auto &[grownName, seededName] : measures) {
        const std::string grownRun = grownName + "/iterations:30", seededRun = seededName + "/iterations:30";
        if (reporter.time(grownRun) < 0 || reporter.time(seededRun) <= 0) {
            std::fprintf(stderr, "demo service: no run of %s or %s\n", grownRun.c_str(), seededRun.c_str());
            ++missing;
            continue;
        }
        reporter.ratio("demo service", (grownName + " / " + seededName).c_str(), grownRun, seededRun, 2.0);
    }
    benchmark::Shutdown();
    g_grown = g_seeded = nullptr;
    grown.reset();
    seeded.reset();
    return missing == 0 ? 0 : 1;
}
