// The shop's goods paths of the demo service, through the real client's models.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_mall.h"
#include "model/goods_list_model.h"
#include "model/mall_album_model.h"
#include "model/mall_model.h"
#include "util/prefs.h"

namespace {

class DemoMallGoodsTest : public DemoAdminFixture
{
protected:
    // The stored sort order is removed so that a choice kept in the preferences cannot affect the
    // goods lists loaded here.
    void SetUp() override
    {
        DemoAdminFixture::SetUp();
        Prefs::getInstance().remove(GoodsListModel::kSortKey);
    }

    // An unknown id gives an empty object, on which value() falls back to its default.
    Json goods(qint64 id) { return db->record(QStringLiteral("goods"), id).value_or(Json::object()); }

    // Brochures share their table with the other home page rows and are told apart by type_id 3.
    QList<Json> albumRows()
    {
        QList<Json> out;
        for (const Json &row : DemoMall::widgetRows(*db))
            if (row.value("type_id", qint64(0)) == 3)
                out << row;
        return out;
    }

    // An empty homeId or id is sent as null. Both null create a new brochure; a homeId addresses
    // the row to replace. The force flag decides whether goods not yet on the shelves are put
    // there by the save.
    static Json albumBody(std::optional<qint64> homeId, std::optional<qint64> id, QList<qint64> goodsIds, bool force)
    {
        return Json{{"home_id", jsonOf(homeId)},
                    {"id", jsonOf(id)},
                    {"name", "夏季"},
                    {"caption", ""},
                    {"image", "mall/1/a.png"},
                    {"style", 2},
                    {"goods_cols", 3},
                    {"goods_rows", 2},
                    {"goods_id_list", jsonOf(goodsIds)},
                    {"force_shelves", force}};
    }
};

TEST_F(DemoMallGoodsTest, RawGoodsComeInTheOrderAskedWithoutUnknownIds)
{
    // Asking for 3 before 1 tells the order asked from the order of ids, and 999 has no record, so
    // two rows remain of three ids.
    const QList<RawGoodsData> rows = QCoro::waitFor(MallModel::getRowGoodsList({3, 999, 1}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id.get(), 3);
    EXPECT_EQ(rows[1].id.get(), 1);
    EXPECT_EQ(rows[0].code, QString::fromStdString(goods(3)["code"].get<std::string>()));
    EXPECT_TRUE(rows[0].price.has_value());
}

TEST_F(DemoMallGoodsTest, ShelvingMarksTheGoodsForTheListFilter)
{
    // Goods 2 must start off the shelves, or the check after the call would prove nothing.
    ASSERT_FALSE(goods(2).value("on_shelves", false));
    ASSERT_TRUE(QCoro::waitFor(GoodsListModel::batchShelves({2, 4}, 3, QStringLiteral("1"))));
    EXPECT_TRUE(goods(2)["on_shelves"].get<bool>());
    EXPECT_EQ(goods(4)["moq"], 3.0);
    EXPECT_EQ(goods(4)["shelves_tp"], "1");

    GoodsListModel model;
    // The filter has to return exactly the two goods shelved above, so this also relies on no
    // other goods being on the shelves at the start.
    model.drawerData.onShelves = 1;
    QStringList ids;
    for (const GoodsListData &g : QCoro::waitFor(model.loadPageData(1, 20)))
        ids << QString::number(g.id.get());
    // Sorting takes the list's own order out of the comparison; as text this works for
    // single-digit ids.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"2", "4"}));
}

TEST_F(DemoMallGoodsTest, ABrochureIsKeptAsItsHomeWidgetAndReadBack)
{
    EXPECT_TRUE(QCoro::waitFor(MallAlbumModel::hasUnshelvedGoods({1, 2})));
    ASSERT_TRUE(QCoro::waitFor(MallAlbumModel::saveAlbum(true, albumBody(std::nullopt, std::nullopt, {2, 1}, true))));
    // The same question now gets the opposite answer, which shows that the forced save shelved
    // both goods.
    EXPECT_FALSE(QCoro::waitFor(MallAlbumModel::hasUnshelvedGoods({1, 2})));

    QList<Json> rows = albumRows();
    ASSERT_EQ(rows.size(), 1);
    const Json widget = rows[0]["widget"];
    EXPECT_EQ(rows[0]["goods_cols"], 3);
    EXPECT_EQ(widget["image"], "mall/1/a.png");
    EXPECT_EQ(widget["style"], 2);
    ASSERT_EQ(widget["goods_list"].size(), 2u);
    // Goods keep the order in which they were sent, so 2 comes before 1.
    EXPECT_EQ(widget["goods_list"][0]["id"], 2);
    EXPECT_TRUE(widget["goods_list"][0].contains("defPrice"));
    // Two ids are in play: the widget's id, which loadIdList() takes, and the row's id, which
    // saveAlbum() takes as home_id.
    const qint64 albumId = widget["id"].get<qint64>();
    EXPECT_EQ(QCoro::waitFor(MallAlbumModel::loadIdList(albumId)), (QList<qint64>{2, 1}));

    // Saved again by its row, it replaces the widget in place.
    ASSERT_TRUE(QCoro::waitFor(
        MallAlbumModel::saveAlbum(false, albumBody(rows[0]["id"].get<qint64>(), albumId, {5}, false))));
    rows = albumRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(QCoro::waitFor(MallAlbumModel::loadIdList(albumId)), (QList<qint64>{5}));
    // Without the force flag goods 5 enters the brochure but stays off the shelves.
    EXPECT_FALSE(goods(5).value("on_shelves", false));
    // With no row given, a brochure id that does not exist is refused.
    EXPECT_FALSE(QCoro::waitFor(MallAlbumModel::saveAlbum(false, albumBody(std::nullopt, 4242, {5}, false))));
}

TEST_F(DemoMallGoodsTest, TheGoodsListFollowsTheFilterDatesAndAttributes)
{
    // The whole record is read, changed and put back, so its other fields survive. Only goods 3
    // gets this date and attribute, which is why each filter below must find that one row.
    Json g3 = goods(3);
    g3["create_time"] = "2031-05-02 10:00:00";
    g3["attr"] = Json::array({Json{{"type_id", 8}, {"attr_list", Json::array({Json{{"id", 81}}})}}});
    db->putRecord(QStringLiteral("goods"), g3);

    struct Case
    {
        const char *name;
        std::function<void(GoodsListDrawerData &)> set;
    };
    const QList<Case> cases{
        {"dates", [](GoodsListDrawerData &f) {
             // Both ends are the same day while the goods were created at 10:00, so the end date
             // has to count as a whole day and not as its midnight.
             f.begDate = QDate(2031, 5, 2);
             f.endDate = QDate(2031, 5, 2);
         }},
        {"attributes", [](GoodsListDrawerData &f) {
             AttrPackageData type;
             type.typeId = 8;
             AttrPackageDataAttrList value;
             value.id = 81;
             type.attrList = {value};
             f.attrList = {type};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case keeps the filter of one from narrowing the next.
        GoodsListModel model;
        c.set(model.drawerData);
        const QList<GoodsListData> rows = QCoro::waitFor(model.loadPageData(1, 20));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].id.get(), 3);
        // The count is a separate call and must follow the same filter as the page of rows.
        EXPECT_EQ(QCoro::waitFor(model.getGoodsCount()), 1);
    }
}

} // namespace
