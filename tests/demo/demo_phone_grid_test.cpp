// The serial numbers in stock that the goods card's grid offers, through the stock model and the
// real client.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_bills.h"
#include "model/stock_model.h"

#include <QSqlQuery>

namespace {

class DemoPhoneGridTest : public DemoAdminFixture
{
protected:
    // A placed bill of one line of the goods in warehouse 1 (and 2 for a transfer) with serials.
    void place(qint64 type, qint64 goodsId, const QStringList &serials, qint64 colorId = 0)
    {
        Json sn = Json::array();
        for (const QString &s : serials)
            sn.push_back(s.toStdString());
        const double qty = serials.size();
        Json item{
            {"qty", qty},     {"price", 5},          {"cart_price", 5}, {"total", 5 * qty}, {"cart_total", 5 * qty},
            {"unit_rate", 1}, {"color_id", colorId}, {"sn_list", sn}};
        Json line{{"id", goodsId}, {"name", "耳机"}, {"whse_id", 1}, {"qty", qty}, {"item_list", Json::array({item})}};
        if (type == 7)
            line["whse_ex_id"] = 2;
        const Json doc{{"id", 0},
                       {"tp_id", type == 7 ? 0 : partner(type)},
                       {"type_id", type},
                       {"status", 2},
                       {"whse_id", 1},
                       {"final_total", 5 * qty},
                       {"goods", Json::array({line})}};
        DemoBills::saveBill(*db, doc, DemoUser{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()}, true);
    }

    // The first partner of the bill type's side.
    qint64 partner(qint64 type)
    {
        QSqlQuery q = db->exec(QStringLiteral("SELECT id FROM record WHERE kind = 'tp' ORDER BY id"));
        while (q.next())
            if (DemoBills::partnerOf(*db, type, q.value(0).toLongLong()))
                return q.value(0).toLongLong();
        ADD_FAILURE() << "no partner for type " << type;
        return 0;
    }

    QStringList inStock(qint64 goodsId, qint64 whse, qint64 colorId = 0)
    {
        return QCoro::waitFor(StockModel::loadSnStock(goodsId, {{0, 0}, {1, 0}, {2, colorId}}, whse));
    }
};

// Serials come in with a purchase and leave with a sale or a transfer, warehouse by warehouse and
// colour by colour.
TEST_F(DemoPhoneGridTest, SerialsInStockFollowThePlacedBills)
{
    QSqlQuery q = db->exec(QStringLiteral("SELECT id FROM record WHERE kind = 'goods' ORDER BY id LIMIT 1"));
    ASSERT_TRUE(q.next());
    const qint64 goodsId = q.value(0).toLongLong();
    const QStringList before = inStock(goodsId, 1);
    place(1, goodsId, {"G-A", "G-B", "G-C"});
    place(1, goodsId, {"G-R"}, 5);
    EXPECT_EQ(inStock(goodsId, 1), before + QStringList({"G-A", "G-B", "G-C"}));
    EXPECT_EQ(inStock(goodsId, 1, 5), QStringList({"G-R"}));
    place(4, goodsId, {"G-B"});
    place(7, goodsId, {"G-C"});
    EXPECT_EQ(inStock(goodsId, 1), before + QStringList({"G-A"}));
    EXPECT_EQ(inStock(goodsId, 2), QStringList({"G-C"}));
}

} // namespace
