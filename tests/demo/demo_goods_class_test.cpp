// The class tree and the service goods of the demo service, as the class list and the service
// goods list ask for them, through the real client.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_goods.h"
#include "model/goods_class_model.h"
#include "model/goods_list_model.h"
#include "util/prefs.h"

#include <QTemporaryDir>

namespace {

class DemoGoodsClassTest : public DemoAdminFixture
{
protected:
    void SetUp() override
    {
        DemoAdminFixture::SetUp();
        Prefs::getInstance().remove(GoodsListModel::kSortKey);
        Firm::data.modifyGoods = true;
    }

    void TearDown() override
    {
        DemoAdminFixture::TearDown();
        Prefs::getInstance().remove(GoodsListModel::kSortKey);
    }

    static QStringList names(const QList<GoodsClassData> &classes)
    {
        QStringList out;
        for (const GoodsClassData &c : classes)
            out << c.name;
        return out;
    }
};

// A sibling goes right after the class it was added beside, a class without one after its
// siblings; moving one to the top puts it first; the top level pages.
TEST_F(DemoGoodsClassTest, NewClassesTakeTheirPlaceBesideTheGivenClass)
{
    const QStringList top{"默认分类", "服装", "食品饮料", "日用百货", "数码电器"};
    EXPECT_EQ(names(QCoro::waitFor(GoodsClassModel::loadItemList(0, 1, 1000))), top);
    EXPECT_EQ(names(QCoro::waitFor(GoodsClassModel::loadItemList(0, 2, 3))), (QStringList{"日用百货", "数码电器"}));

    struct Case
    {
        const char *name;
        qint64 parent;
        std::optional<qint64> beside;
        QStringList level;
    };
    const QList<Case> cases{
        {"鞋帽", 0, 2, {"默认分类", "服装", "鞋帽", "食品饮料", "日用百货", "数码电器"}},
        {"外套", 2, 3, {"上衣", "外套", "裤子"}},
        {"裙子", 2, std::nullopt, {"上衣", "外套", "裤子", "裙子"}},
        {"图书", 0, 9, {"默认分类", "服装", "鞋帽", "食品饮料", "日用百货", "数码电器", "图书"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto added = QCoro::waitFor(GoodsClassModel::addClass(c.parent, QString::fromUtf8(c.name), c.beside));
        ASSERT_TRUE(added.has_value());
        EXPECT_EQ(added->name, QString::fromUtf8(c.name));
        EXPECT_EQ(added->parId.value_or(-1), c.parent);
        EXPECT_EQ(names(QCoro::waitFor(GoodsClassModel::loadItemList(c.parent))), c.level);
    }

    QCoro::waitFor(GoodsClassModel::topClass(8, 0));
    EXPECT_EQ(names(QCoro::waitFor(GoodsClassModel::loadItemList(0))).first(), QStringLiteral("日用百货"));
}

// A class goes with the classes under it when no goods are kept anywhere below it; otherwise the
// refusal names it and nothing goes. The default class never goes.
TEST_F(DemoGoodsClassTest, AClassIsDeletedWithItsChildrenUnlessGoodsAreBelowIt)
{
    const auto office = QCoro::waitFor(GoodsClassModel::addClass(0, QStringLiteral("办公")));
    ASSERT_TRUE(office.has_value());
    const auto paper = QCoro::waitFor(GoodsClassModel::addClass(office->id.get(), QStringLiteral("纸品")));
    ASSERT_TRUE(paper.has_value());
    ASSERT_TRUE(QCoro::waitFor(GoodsClassModel::addClass(paper->id.get(), QStringLiteral("复印纸"))).has_value());
    const qint64 before = db->recordCount(QStringLiteral("goods_class"));

    struct Case
    {
        const char *name;
        qint64 id;
        const char *refusal; // empty: deleted
        qint64 gone;
    };
    for (const Case &c : {Case{"default class", 1, "默认分类不能删除", 0},
                          Case{"goods in a child class", 2, "分类【服装】下还有货品，不能删除", 0},
                          Case{"three levels without goods", office->id.get(), "", 3}}) {
        SCOPED_TRACE(c.name);
        const qint64 count = db->recordCount(QStringLiteral("goods_class"));
        EXPECT_EQ(QCoro::waitFor(GoodsClassModel::delClass(c.id)), QString::fromUtf8(c.refusal));
        EXPECT_EQ(db->recordCount(QStringLiteral("goods_class")), count - c.gone);
    }
    EXPECT_EQ(db->recordCount(QStringLiteral("goods_class")), before - 3);
    EXPECT_FALSE(names(QCoro::waitFor(GoodsClassModel::loadItemList(0))).contains(QStringLiteral("办公")));
}

// Type 1 lists the service goods only, stopped ones too, and no combo (type 2); type 0 none of
// them.
TEST_F(DemoGoodsClassTest, TheTypeKeepsServiceGoodsApartFromOrdinaryGoods)
{
    for (const char *name : {"上门安装", "维修服务"})
        DemoGoods::saveGoods(*db,
                             Json{{"name", name},
                                  {"code", std::string("S-") + name},
                                  {"unit_id", 1},
                                  {"class_id", 1},
                                  {"price", 50},
                                  {"status", 1},
                                  {"type", 1}},
                             true);
    GoodsListModel model;
    GoodsPageOptions service;
    service.type = 1;
    service.showClass = true;
    QList<GoodsListData> listed = QCoro::waitFor(model.loadPageData(1, 50, service));
    ASSERT_EQ(listed.size(), 2);
    for (const GoodsListData &g : listed)
        EXPECT_EQ(g.type, 1) << g.name.toStdString();
    ASSERT_TRUE(QCoro::waitFor(GoodsListModel::stopGoods(QString::number(listed[0].id.get()))));
    listed = QCoro::waitFor(model.loadPageData(1, 50, service));
    ASSERT_EQ(listed.size(), 2) << "a stopped service goods is still listed";
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const GoodsListData &g) { return g.status.get() == 0; }));

    GoodsPageOptions ordinary;
    ordinary.type = 0;
    const QList<GoodsListData> goods = QCoro::waitFor(model.loadPageData(1, 500, ordinary));
    EXPECT_GT(goods.size(), 20);
    for (const GoodsListData &g : goods)
        EXPECT_EQ(g.type, 0) << g.name.toStdString();
}

} // namespace
