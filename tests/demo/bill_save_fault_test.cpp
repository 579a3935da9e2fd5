#include "demo/demo_db.h"
#include "demo/demo_service.h"
#include "model/bill/bill_fixture.h"
#include "model/bill/lost_bills.h"
#include "support/bill_cache_writer/bill_cache_children.h"
#include "support/eventually.h"
#include "support/fault_proxy.h"
#include "support/test_paths.h"
#include "util/env.h"
#include "util/fake_keyring.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/session.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr qint64 kWhse = 901, kSupplier = 902, kScrew = 901;
const char *const kToken = "t-admin";

// The real bill model and client against the demo service on 127.0.0.1, through a proxy that
// fails at the worst moment on command.
class BillSaveFaultTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("保存,审核,入库"), QStringLiteral("进货")));
        Session s = session();
        s.accessToken = QString::fromLatin1(kToken);
        setSession(std::move(s));
        auto opened = DemoDb::open(m_dir.filePath(QStringLiteral("demo.sqlite")));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        db = std::move(opened).value();
        service = std::make_unique<DemoService>(*db, QString(), QByteArray(), QByteArray());
        service->userOfToken = [](DemoDb &, const QString &token) -> std::optional<DemoUser> {
            if (token != QLatin1String(kToken))
                return std::nullopt;
            return DemoUser{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
        };
        service->install(server);
        for (const char *table : {"bill_move", "bill_line", "bill", "stock"})
            db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db->putRecord(QStringLiteral("warehouse"), Json{{"id", kWhse}, {"name", "测试仓"}});
        db->putRecord(QStringLiteral("tp"), Json{{"id", kSupplier}, {"name", "测试供应商"}, {"type", 0}}, "name", "tel",
                      "type");
        db->putRecord(QStringLiteral("goods"), Json{{"id", kScrew}, {"name", "测试螺丝"}, {"code", "T901"}});
        proxy = std::make_unique<FaultProxy>(server.port());
        ASSERT_TRUE(proxy->start());
        http().setBaseUrl(proxy->root(QStringLiteral("globle_zone/v1/")));
    }

    void TearDown() override
    {
        proxy.reset();
        service.reset();
        db.reset();
        setSession(Session{});
        BillFixture::TearDown();
    }

    // A purchase of three screws at 2 in the test warehouse.
    static void makePurchase(BM &bm)
    {
        bm.typeId = 1;
        bm.customer.id = kSupplier;
        bm.customer.name = QStringLiteral("测试供应商");
        bm.setWarehouse(whse(kWhse, QStringLiteral("测试仓")));
        addLine(bm, kScrew, QStringLiteral("测试螺丝"), 3, 2, kWhse);
        bm.refreshTotal();
    }

    bool save(BM &bm) { return QCoro::waitFor(bm.saveBill(1)); }

    qint64 bills() { return db->scalar(QStringLiteral("SELECT count(*) FROM bill")).toLongLong(); }
    qint64 lastBill() { return db->scalar(QStringLiteral("SELECT max(id) FROM bill")).toLongLong(); }

    // The messages of the progress boxes the save opened, in order.
    QStringList boxes() const
    {
        QStringList out;
        for (const auto &e : ui->progress)
            if (e.kind == QStringLiteral("open"))
                out << e.message;
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<DemoDb> db;
    std::unique_ptr<DemoService> service;
    std::unique_ptr<FaultProxy> proxy;
};

const QString kChecking = QStringLiteral("未能确认单据审核是否成功，正在向服务器核对…");

struct LostAnswerCase
{
    const char *name;
    FaultProxy::Fault fault;
};

void PrintTo(const LostAnswerCase &c, std::ostream *os)
{
    *os << c.name;
}

class BillSaveLostAnswerTest : public BillSaveFaultTest, public ::testing::WithParamInterface<LostAnswerCase>
{
};

// The server has booked the bill, and its answer never reaches the program: the bill is sent once
// (the transport sends no write again), the user reads that the outcome is being checked, and the
// bill the server holds is the save's result. One tap, one bill.
TEST_P(BillSaveLostAnswerTest, BooksOneBillAndFindsIt)
{
    proxy->arm(GetParam().fault, "POST", "bill/info");
    BM bm;
    makePurchase(bm);
    bm.saveBillLostCache();
    const QString key = bm.clientKey();

    ASSERT_TRUE(save(bm));
    EXPECT_EQ(proxy->count("POST", "bill/info"), 1);
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("正在保存单据数据..."), kChecking}));
    EXPECT_TRUE(ui->tips.isEmpty()) << ui->tips.join(u'|').toStdString();
    EXPECT_TRUE(bm.isSaved);
    EXPECT_EQ(bm.effectBill.id, lastBill());
    EXPECT_EQ(bm.effectBill.code, db->scalar(QStringLiteral("SELECT code FROM bill")).toString());
    EXPECT_EQ(bm.effectBill.tips, QStringLiteral("审核成功!"));
    // The server has it: the kept copy goes, and the next save is another bill.
    EXPECT_TRUE(LostBills::read().isEmpty());
    EXPECT_NE(bm.clientKey(), key);
}

INSTANTIATE_TEST_SUITE_P(Faults, BillSaveLostAnswerTest,
                         ::testing::Values(LostAnswerCase{"ConnectionDroppedAfterTheAnswer", FaultProxy::Fault::DropAnswer},
                                           LostAnswerCase{"GatewayAnswered502AfterTheCommit", FaultProxy::Fault::Answer502}),
                         [](const auto &info) { return std::string(info.param.name); });

// When nothing decides (here the checks fail too), the user is told so and shown the bill list; a
// save again carries the same key, and the server answers it with the bill it booked.
TEST_F(BillSaveFaultTest, ASaveAgainWithTheSameKeyBooksNothingMore)
{
    proxy->arm(FaultProxy::Fault::DropAnswer, "POST", "bill/info");
    proxy->arm(FaultProxy::Fault::Answer502, "GET", "bill/info");
    proxy->arm(FaultProxy::Fault::Answer502, "GET", "bill/list");
    BM bm;
    makePurchase(bm);
    const QString key = bm.clientKey();
    EXPECT_FALSE(save(bm));
    EXPECT_EQ(bills(), 1);
    const qint64 booked = lastBill();
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("正在保存单据数据..."), kChecking}));
    EXPECT_EQ(ui->tips, QStringList{QStringLiteral(
                            "仍未能确认单据审核是否成功，请先在单据列表中查看，列表中没有这张单据时再重新保存")});
    ASSERT_EQ(ui->shownRoutes.size(), 1);
    EXPECT_EQ(ui->shownRoutes[0].name, ENV::desktopMode ? QStringLiteral("BillListForm") : QStringLiteral("BillListPage"));
    EXPECT_EQ(bm.clientKey(), key);
    EXPECT_FALSE(bm.isSaved);

    ASSERT_TRUE(save(bm));
    EXPECT_EQ(proxy->count("POST", "bill/info"), 2) << "the second is the user's save again";
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(bm.effectBill.id, booked);
    EXPECT_NE(bm.clientKey(), key);
}

// A save the server refused, whose answer is lost: the server has no bill of the key, so the save
// fails as a refusal does and nothing is booked.
TEST_F(BillSaveFaultTest, ALostRefusalIsFoundNotBooked)
{
    proxy->arm(FaultProxy::Fault::DropAnswer, "POST", "bill/info");
    BM bm;
    makePurchase(bm);
    bm.goodsList.first()->id = 999; // goods the firm does not have
    EXPECT_FALSE(save(bm));
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(proxy->count("POST", "bill/info"), 1);
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("正在保存单据数据..."), kChecking}));
    ASSERT_EQ(ui->tips.size(), 1);
    EXPECT_TRUE(ui->tips[0].startsWith(QStringLiteral("单据审核失败！\n"))) << ui->tips[0].toStdString();
    EXPECT_TRUE(ui->shownRoutes.isEmpty());
}

// What the service keeps of a key: a repeat is answered with the bill it booked, the lookup finds
// it (and nothing for a key it never saw), a save of another bill under it is refused.
TEST_F(BillSaveFaultTest, TheServiceAnswersARepeatedKeyWithItsBill)
{
    BM bm;
    makePurchase(bm);
    const Json document = bm.billDocument(1, {});
    const auto send = [](Method method, const Json &body, const QByteArray &key) {
        RequestOptions options{.failure = FailureShown::ByCaller};
        options.headers = {{QByteArrayLiteral("Idempotency-Key"), key}};
        return QCoro::waitFor(apiRequest<Json>(method, QStringLiteral("bill/info"), Json::object(), body, options));
    };
    const auto first = send(Method::POST, document, "k-1");
    ASSERT_TRUE(first.ok) << first.msg.value_or(QString()).toStdString();
    const auto again = send(Method::POST, document, "k-1");
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(dataObject(again), dataObject(first));
    EXPECT_EQ(bills(), 1);

    const auto lookUp = [](const char *key) {
        return QCoro::waitFor(apiRequest<Json>(Method::GET, QStringLiteral("bill/info"), Json{{"client_key", key}},
                                               std::nullopt, {.failure = FailureShown::ByCaller}));
    };
    const auto found = lookUp("k-1");
    ASSERT_TRUE(found.ok);
    EXPECT_EQ(jsonMemberText(*dataObject(found), "client_key"), QStringLiteral("k-1"));
    EXPECT_EQ((*dataObject(found))["id"], (*dataObject(first))["id"]);
    const auto none = lookUp("k-unknown");
    ASSERT_TRUE(none.ok);
    ASSERT_TRUE(dataValue(none));
    EXPECT_TRUE(dataValue(none)->is_null());

    // Another bill under that key, or a key that is no short printable text: refused.
    const auto second = send(Method::POST, document, "k-2");
    ASSERT_TRUE(second.ok);
    Json other = document;
    other["id"] = (*dataObject(second))["id"];
    EXPECT_FALSE(send(Method::PUT, other, "k-1").ok);
    EXPECT_FALSE(send(Method::POST, document, QByteArray(101, 'x')).ok);
    EXPECT_EQ(bills(), 2);
}

struct HeldCase
{
    const char *name;
    FaultProxy::Fault fault;
    bool serverHasIt;
};

void PrintTo(const HeldCase &c, std::ostream *os)
{
    *os << c.name;
}

class BillSaveKilledTest : public BillSaveFaultTest, public ::testing::WithParamInterface<HeldCase>
{
};

// The program is killed while a save is out (its answer held by the proxy, or the request itself),
// and starts again: a bill the server has is not offered back; one it has not is, and saving it
// books it once.
TEST_P(BillSaveKilledTest, TheRestartAsksTheServerBeforeOfferingTheBillBack)
{
#ifndef ERP_BILL_CACHE_WRITER
    FAIL() << "the build does not say where bill-cache-writer is";
#else
    const HeldCase &c = GetParam();
    FakeKeyring keyring;
    keyring.state = FakeKeyring::State::NoService;
    Prefs::resetForTest();
    BillCacheChildren children;
    ASSERT_TRUE(children.start(QStringLiteral(ERP_BILL_CACHE_WRITER)));
    proxy->arm(c.fault, "POST", "bill/info");
    const QByteArray command = "save " + proxy->root(QStringLiteral("globle_zone/v1/")).toUtf8() + ' ' +
                               testDataPath(QStringLiteral("/network/deployment.json")).toUtf8() + ' ' + kToken + ' ' +
                               QByteArray::number(kSupplier) + ' ' + QByteArray::number(kWhse) + ' ' +
                               QByteArray::number(kScrew);
    const qint64 child = children.command(command);
    ASSERT_NE(child, 0);
    // The proxy and the service answer on this program's event loop.
    ASSERT_TRUE(QTest::qWaitFor([this] { return proxy->heldCount() == 1; }, 10000));
    QByteArrayList said;
    ASSERT_TRUE(children.kill(child, [&said](const QByteArray &l) { said << l; }));
    EXPECT_TRUE(said.contains("kept"));
    EXPECT_FALSE(said.contains("answered"));
    EXPECT_EQ(bills(), c.serverHasIt ? 1 : 0);

    // The start after the crash.
    Prefs::resetForTest();
    BM bm;
    bm.typeId = 1;
    bm.readLostCache();
    EXPECT_TRUE(bm.lostCache.isEmpty()) << "not offered before the server is asked";
    ASSERT_TRUE(bm.hasSentLostBills());
    QCoro::waitFor(bm.checkSentLostBills());
    EXPECT_EQ(bm.lostCacheOffered(), !c.serverHasIt);
    EXPECT_EQ(LostBills::read().size(), c.serverHasIt ? 0 : 1);
    if (!c.serverHasIt) {
        ASSERT_TRUE(bm.restoreBillLostCache());
        ASSERT_TRUE(save(bm));
        EXPECT_TRUE(LostBills::read().isEmpty());
    }
    EXPECT_EQ(bills(), 1) << "one bill, whatever the crash";
    EXPECT_EQ(proxy->count("POST", "bill/info"), 1);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Moments, BillSaveKilledTest,
    ::testing::Values(HeldCase{"AnswerHeldAfterTheCommit", FaultProxy::Fault::HoldAnswer, true},
                      HeldCase{"RequestHeldBeforeTheServer", FaultProxy::Fault::HoldRequest, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
