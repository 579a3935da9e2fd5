#include "model_fixture.h"

#include "model/bill_config_map.h"

namespace {

BillConfigData typed(qint64 type, const char *name)
{
    BillConfigData c;
    c.typeId = type;
    c.typeName = QString::fromUtf8(name);
    return c;
}

class BillConfigMapTest : public ModelFixture
{
};

// The bill types keep the order they first came in: the opening-balance entry, then the
// server's; a type answered again keeps its place and gets the new record.
TEST_F(BillConfigMapTest, TheLoadKeepsTheServersOrder)
{
    server.onJson("GET", "other/config/bill",
                  ok(Json::array({Json{{"type_id", 4}, {"type_name", "销售单"}, {"status_name", "a,b,c"}},
                                  Json{{"type_id", 1}, {"type_name", "进货单"}, {"status_name", "a,b"}},
                                  Json{{"type_id", 2}, {"type_name", "退货单"}, {"status_name", "a,b"}}})));
    ASSERT_TRUE(QCoro::waitFor(Firm::loadBillConfig()));
    EXPECT_EQ(Firm::billConfigList.keys(), (QList<qint64>{0, 4, 1, 2}));
    QList<qint64> walked;
    for (auto it = Firm::billConfigList.cbegin(); it != Firm::billConfigList.cend(); ++it)
        walked << it->typeId.value_or(-1);
    EXPECT_EQ(walked, (QList<qint64>{0, 4, 1, 2}));
    ASSERT_NE(Firm::billConfig(1), nullptr);
    EXPECT_EQ(Firm::billConfig(1)->typeName, QStringLiteral("进货单"));
    EXPECT_EQ(Firm::billConfig(3), nullptr);
    EXPECT_EQ(Firm::billConfigList.value(2).typeName, QStringLiteral("退货单"));

    // An editor holds the record of type 1 while the configuration is read again.
    const std::shared_ptr<BillConfigData> held = Firm::billConfigList.shared(1);
    held->typeName = QStringLiteral("采购单");
    EXPECT_EQ(Firm::billConfig(1)->typeName, QStringLiteral("采购单")) << "the very record the screens read";
    server.onJson("GET", "other/config/bill",
                  ok(Json::array({Json{{"type_id", 2}, {"type_name", "退"}, {"status_name", "a,b"}},
                                  Json{{"type_id", 1}, {"type_name", "进货单"}, {"status_name", "a,b"}},
                                  Json{{"type_id", 7}, {"type_name", "调拨单"}, {"status_name", "a,b"}}})));
    ASSERT_TRUE(QCoro::waitFor(Firm::loadBillConfig()));
    EXPECT_EQ(Firm::billConfigList.keys(), (QList<qint64>{0, 4, 1, 2, 7}));
    EXPECT_EQ(Firm::billConfig(1)->typeName, QStringLiteral("进货单"));
    EXPECT_EQ(held->typeName, QStringLiteral("采购单")) << "the editor's record is still there";
    EXPECT_NE(Firm::billConfigList.shared(1), held);
}

// A copy of the map copies its records: changes to one never show in the other.
TEST_F(BillConfigMapTest, ACopyOwnsItsRecords)
{
    BillConfigMap map;
    map.insert(5, typed(5, "销售退货单"));
    map[3] = typed(3, "订单");
    BillConfigMap copy = map;
    copy[5].typeName = QStringLiteral("改");
    copy.remove(3);
    EXPECT_EQ(map.value(5).typeName, QStringLiteral("销售退货单"));
    EXPECT_EQ(map.keys(), (QList<qint64>{5, 3}));
    EXPECT_EQ(copy.keys(), QList<qint64>{5});
    map = copy;
    EXPECT_EQ(map.value(5).typeName, QStringLiteral("改"));
    EXPECT_NE(map.shared(5), copy.shared(5));
    EXPECT_FALSE(map.contains(3));
    EXPECT_EQ(map.value(3).typeId, std::nullopt);
}

} // namespace
