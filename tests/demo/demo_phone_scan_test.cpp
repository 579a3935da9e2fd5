// The serial numbers in stock that the phone goods entry asks for, through the real client.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_bills.h"
#include "model/stock_model.h"

namespace {

// Ids repeat across kinds (901 is a warehouse and a customer) because records are kept by kind and
// id together; the customer and the supplier share the kind "tp", so their ids must differ.
constexpr qint64 kWhse = 901, kWhse2 = 902, kSupplier = 902, kCustomer = 901, kPhone = 903;

class DemoPhoneScanTest : public DemoAdminFixture
{
protected:
    void SetUp() override
    {
        DemoAdminFixture::SetUp();
        // The test compares whole lists of serials, so bills, their lines and moves, and stock all
        // start empty.
        for (const char *table : {"bill_move", "bill_line", "bill", "stock"})
            db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db->putRecord(QStringLiteral("warehouse"), Json{{"id", kWhse}, {"name", "测试仓"}});
        db->putRecord(QStringLiteral("warehouse"), Json{{"id", kWhse2}, {"name", "测试二仓"}});
        // Type 1 marks a customer and type 0 a supplier; put() picks between the two by bill type.
        db->putRecord(QStringLiteral("tp"), Json{{"id", kCustomer}, {"name", "测试客户"}, {"type", 1}}, "name", "tel",
                      "type");
        db->putRecord(QStringLiteral("tp"), Json{{"id", kSupplier}, {"name", "测试供应商"}, {"type", 0}}, "name", "tel",
                      "type");
        db->putRecord(QStringLiteral("goods"), Json{{"id", kPhone}, {"name", "测试手机"}, {"code", "T903"}});
    }

    // A bill of the type moving the serial numbers of the phone (placed unless status says else).
    void put(qint64 type, QStringList sns, qint64 status = 1)
    {
        const DemoUser admin{1, 1, QString(), QStringLiteral("管理员"), true, Json::object()};
        Json list = Json::array();
        for (const QString &sn : sns)
            list.push_back(sn.toStdString());
        // One piece per serial at price 5: three serials give a qty of 3 and a cart_total of 15.
        Json item{
            {"qty", sns.size()}, {"price", 5}, {"cart_total", 5 * sns.size()}, {"unit_rate", 1}, {"sn_list", list}};
        Json line{{"id", kPhone}, {"whse_id", kWhse}, {"qty", sns.size()}, {"item_list", Json::array({item})}};
        // A transfer leaves kWhse, the line's whse_id, and arrives in the warehouse named here.
        if (type == 7)
            line["whse_ex_id"] = kWhse2;
        // Types 1 to 3 go to the supplier and 4 to 6 to the customer, so the return of type 5
        // names the same partner as the sale; from 7 on there is no partner.
        const qint64 tp = type >= 7 ? 0 : (type <= 3 ? kSupplier : kCustomer);
        DemoBills::saveBill(*db,
                            Json{{"type_id", type},
                                 {"status", status},
                                 {"tp_id", tp},
                                 {"whse_id", kWhse},
                                 {"goods", Json::array({line})}},
                            admin, true);
    }

    QStringList inStock(qint64 whse) { return QCoro::waitFor(StockModel::loadSnStock(kPhone, {}, whse)); }
};

TEST_F(DemoPhoneScanTest, SerialNumbersThatCameInAndDidNotLeave)
{
    put(1, {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")});
    put(4, {QStringLiteral("S2")});
    // Status 0 makes this sale a draft, so S3 must still be listed next.
    put(4, {QStringLiteral("S3")}, 0);
    EXPECT_EQ(inStock(kWhse), (QStringList{QStringLiteral("S1"), QStringLiteral("S3")})) << "a draft moves nothing";
    put(7, {QStringLiteral("S1")});
    EXPECT_EQ(inStock(kWhse), QStringList{QStringLiteral("S3")});
    EXPECT_EQ(inStock(kWhse2), QStringList{QStringLiteral("S1")});
    // A serial that comes back stands after those that stayed.
    put(5, {QStringLiteral("S2")});
    // The order is part of the check: S2 came in before S3 but, sold and returned, is now listed
    // last.
    EXPECT_EQ(inStock(kWhse), (QStringList{QStringLiteral("S3"), QStringLiteral("S2")}));
}

} // namespace
