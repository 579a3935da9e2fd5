// The partner's recent trades that the phone goods search offers, through the bill model and the
// real client.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_bills.h"
#include "demo/demo_parties.h"
#include "entity/bill/tp_recent_goods_entity.h"
#include "model/bill/bm.h"

namespace {

class DemoPhoneSearchTest : public DemoAdminFixture
{
protected:
    // A draft sale of the goods to the customer (a draft moves no stock).
    void saveSale(qint64 customer, const QList<qint64> &goods)
    {
        const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
        Json lines = Json::array();
        for (qint64 id : goods) {
            Json item{{"qty", 1}, {"price", 5}, {"cart_price", 5}, {"total", 5}, {"cart_total", 5}, {"unit_rate", 1}};
            lines.push_back(Json{{"id", id}, {"whse_id", whseId}, {"qty", 1}, {"item_list", Json::array({item})}});
        }
        DemoBills::saveBill(*db,
                            Json{{"id", 0},
                                 {"type_id", 4},
                                 {"status", 0},
                                 {"tp_id", customer},
                                 {"whse_id", whseId},
                                 {"final_total", 5.0 * goods.size()},
                                 {"goods", lines}},
                            admin, true);
    }

    static QList<qint64> ids(const QList<TpRecentGoodsData> &rows)
    {
        QList<qint64> out;
        for (const TpRecentGoodsData &r : rows)
            out << r.id.optional().value_or(0);
        return out;
    }

    qint64 whseId = 0;
};

// The goods of the customer's bills, the newest bill's first, each once; skipped ones left out; a
// code sort when asked; another customer's bills count for that customer only.
TEST_F(DemoPhoneSearchTest, RecentTradesOfTheCustomer)
{
    const QList<Json> customers = DemoParties::partnersOf(*db, DemoParties::kCustomerSide);
    ASSERT_GE(customers.size(), 2) << "the demo seeds customers";
    const qint64 customer = customers.at(0).value("id", qint64(0));
    const qint64 other = customers.at(1).value("id", qint64(0));
    QList<qint64> goods;
    for (const Json &g : db->records(QStringLiteral("goods")))
        if (g.value("status", qint64(1)) == 1 && g.value("color_count", qint64(0)) == 0 &&
            g.value("size_count", qint64(0)) == 0 && goods.size() < 3)
            goods << g.value("id", qint64(0));
    ASSERT_EQ(goods.size(), 3);
    whseId = db->records(QStringLiteral("warehouse")).value(0).value("id", qint64(1));

    saveSale(customer, {goods[0], goods[1]});
    saveSale(customer, {goods[2], goods[0]});
    saveSale(other, {goods[1]});

    BM bm;
    bm.typeId = 4;
    bm.customer.id = customer;
    const QList<TpRecentGoodsData> recent = QCoro::waitFor(bm.loadTpRecentGoods(QString(), false));
    // The seeded bills of the customer follow, being older.
    EXPECT_EQ(ids(recent).mid(0, 3), (QList<qint64>{goods[2], goods[0], goods[1]}));
    EXPECT_EQ(ids(recent).count(goods[0]), 1);
    for (const TpRecentGoodsData &r : recent)
        EXPECT_FALSE(r.name.isEmpty());

    const QString skip = QString::number(goods[0]);
    const QList<qint64> skipped = ids(QCoro::waitFor(bm.loadTpRecentGoods(skip, false)));
    EXPECT_EQ(skipped.mid(0, 2), (QList<qint64>{goods[2], goods[1]}));
    EXPECT_FALSE(skipped.contains(goods[0]));

    QList<TpRecentGoodsData> byCode = QCoro::waitFor(bm.loadTpRecentGoods(QString(), true, QStringLiteral("code")));
    ASSERT_EQ(byCode.size(), recent.size());
    for (qsizetype i = 1; i < byCode.size(); ++i)
        EXPECT_LE(byCode[i - 1].code, byCode[i].code);

    bm.customer.id = other;
    EXPECT_EQ(ids(QCoro::waitFor(bm.loadTpRecentGoods(QString(), false))).value(0), goods[1]);
}

} // namespace
