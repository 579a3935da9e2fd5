// The home search of the demo service through the real client.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_parties.h"
#include "model/home_model.h"

namespace {

class DemoHomeSearchTest : public DemoAdminFixture
{
protected:
    static QStringList codes(const Json &kind)
    {
        QStringList out;
        if (kind.is_array())
            for (const Json &hit : kind)
                out << QString::fromStdString(hit.value("code", std::string()));
        return out;
    }
};

// Goods, partners and subjects whose code or name holds the text come back by kind; the goods
// also as stock; a partner hit says which side it is on.
TEST_F(DemoHomeSearchTest, FindsRecordsOfEveryKindByText)
{
    const Json goods = db->records(QStringLiteral("goods")).value(0);
    const QString goodsName = QString::fromStdString(goods.value("name", std::string()));
    ASSERT_FALSE(goodsName.isEmpty());
    const std::optional<Json> byGoods = QCoro::waitFor(HomeModel::homeSearch(goodsName));
    ASSERT_TRUE(byGoods.has_value());
    ASSERT_TRUE(byGoods->contains("货品"));
    EXPECT_EQ((*byGoods)["货品"], (*byGoods)["库存"]);
    bool found = false;
    for (const Json &hit : (*byGoods)["货品"])
        found = found || hit.value("id", qint64(0)) == goods.value("id", qint64(-1));
    EXPECT_TRUE(found);

    const Json partner = DemoParties::partnersOf(*db, DemoParties::kSupplierSide).value(0);
    const QString partnerName = QString::fromStdString(partner.value("name", std::string()));
    const std::optional<Json> byPartner = QCoro::waitFor(HomeModel::homeSearch(partnerName));
    ASSERT_TRUE(byPartner && byPartner->contains("往来单位"));
    EXPECT_EQ((*byPartner)["往来单位"][0].value("type", -1), 0);

    const std::optional<Json> bySubject = QCoro::waitFor(HomeModel::homeSearch(QStringLiteral("现金")));
    ASSERT_TRUE(bySubject && bySubject->contains("科目"));
    EXPECT_EQ(codes((*bySubject)["科目"]), QStringList{QStringLiteral("1001")});

    const std::optional<Json> none = QCoro::waitFor(HomeModel::homeSearch(QStringLiteral("没有这样的东西zz")));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

} // namespace
