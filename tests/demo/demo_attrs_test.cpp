// The attribute paths of the demo service, as the attribute editor and list ask for them,
// through the real client.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_goods.h"
#include "model/attr_model.h"

#include <QTemporaryDir>

namespace {

class DemoAttrsTest : public DemoAdminFixture
{
protected:
    QStringList valueNames(qint64 typeId)
    {
        QStringList out;
        for (const AttrData &a : QCoro::waitFor(AttrModel::getAttrList({.page = 1, .pageSize = 100, .typeId = typeId})))
            out << a.name.value_or(QString());
        return out;
    }

    // The first goods, carrying the given values of type 1 ("季节").
    qint64 goodsCarrying(const QList<std::pair<qint64, const char *>> &values)
    {
        Json goods = db->records(QStringLiteral("goods")).first();
        Json list = Json::array();
        for (const auto &[id, name] : values)
            list.push_back(Json{{"id", id}, {"name", name}});
        goods["attr"] = Json::array({Json{{"type_id", 1}, {"type_name", "季节"}, {"attr_list", list}}});
        db->putRecord(QStringLiteral("goods"), goods);
        return goods["id"].get<qint64>();
    }

    Json goodsAttr(qint64 id) { return db->record(QStringLiteral("goods"), id)->value("attr", Json::array()); }
};

// A value moved to the top lists first; a deleted value leaves the list and the goods carrying
// it, and a goods left with no value of the type carries the type no more.
TEST_F(DemoAttrsTest, ValuesMoveToTheTopAndGoOutOfTheGoods)
{
    const QStringList seasons{"春季", "夏季", "秋季", "冬季"};
    ASSERT_EQ(valueNames(1), seasons);
    QCoro::waitFor(AttrModel::topAttr(3, 1));
    EXPECT_EQ(valueNames(1), (QStringList{"秋季", "春季", "夏季", "冬季"}));
    QCoro::waitFor(AttrModel::topAttr(4, 1));
    EXPECT_EQ(valueNames(1).first(), QStringLiteral("冬季"));

    const qint64 goods = goodsCarrying({{1, "春季"}, {2, "夏季"}});
    EXPECT_TRUE(QCoro::waitFor(AttrModel::deleteAttr(1)));
    EXPECT_EQ(valueNames(1), (QStringList{"冬季", "秋季", "夏季"}));
    EXPECT_EQ(goodsAttr(goods)[0]["attr_list"], Json::array({Json{{"id", 2}, {"name", "夏季"}}}));
    EXPECT_TRUE(QCoro::waitFor(AttrModel::deleteAttr(2)));
    EXPECT_TRUE(goodsAttr(goods).empty());
    EXPECT_FALSE(QCoro::waitFor(AttrModel::deleteAttr(2))) << "gone already";
}

// A type goods carry is refused with -1 until forced; then it goes with its values and out of the
// goods. An unknown type is refused with a code of its own.
TEST_F(DemoAttrsTest, ATypeGoodsCarryGoesOnlyWhenForced)
{
    const qint64 goods = goodsCarrying({{1, "春季"}});
    Firm::attrTypeList = QCoro::waitFor(AttrModel::loadAttrType(1, 50));
    ASSERT_EQ(Firm::attrTypeList.size(), 2);
    EXPECT_EQ(QCoro::waitFor(AttrModel::deleteAttrType(1)), -1);
    EXPECT_TRUE(db->record(QStringLiteral("attr_type"), 1).has_value());
    EXPECT_EQ(Firm::attrTypeList.size(), 2);

    EXPECT_EQ(QCoro::waitFor(AttrModel::deleteAttrType(1, true)), 0);
    EXPECT_FALSE(db->record(QStringLiteral("attr_type"), 1).has_value());
    EXPECT_TRUE(valueNames(1).isEmpty());
    EXPECT_TRUE(goodsAttr(goods).empty());
    EXPECT_EQ(Firm::attrTypeList.size(), 1);

    // Type 2 is carried by no goods: one request does.
    EXPECT_EQ(QCoro::waitFor(AttrModel::deleteAttrType(2)), 0);
    EXPECT_EQ(QCoro::waitFor(AttrModel::deleteAttrType(2)), -2);
    EXPECT_TRUE(QCoro::waitFor(AttrModel::loadAttrType(1, 50)).isEmpty());
}

} // namespace
