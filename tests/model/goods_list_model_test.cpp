/*
 * Tests how the goods list model keeps its selection and builds the queries it sends. The
 * selection tests need no server: they put records in through appendLoaded or by assigning
 * goodsList. The others run on a fixture that scripts a list answer of three rows, call the model
 * and compare the recorded query. Two pieces of state link the calls: the sort choice, which
 * passes through Prefs to later models, and the last list query, which the count request repeats.
 */
#include "model/goods_list_model.h"
#include "model/goods_model_fixture.h"

namespace {

// Rows come out in the order of the ids given, which the selection tests by row index rely on.
Json listAnswer(std::initializer_list<qint64> ids)
{
    Json rows = Json::array();
    for (qint64 id : ids)
        rows.push_back(Json{{"id", id}, {"status", 1}, {"create_time", "2026-01-01 10:00"}, {"name", "g"}});
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", rows}};
}

// The name tells apart two records with the same id, so a test can see which of them the model
// handed out.
GoodsListData goodsOf(qint64 id, const char *name = "g")
{
    GoodsListData g;
    g.id = id;
    g.status = 1;
    g.createTime = QStringLiteral("2026-01-01 10:00");
    g.name = QString::fromUtf8(name);
    return g;
}

// Keeps the order and any repeats, since both are part of what the selection tests compare.
QList<qint64> idsOf(const QList<GoodsListData> &goods)
{
    QList<qint64> out;
    for (const GoodsListData &g : goods)
        out << g.id.get();
    return out;
}

// The checked goods follow the ticked rows in their order, each goods once, whatever the ticks
// were before; ids that are not loaded are passed over.
TEST(GoodsListSelectionTest, SelectIdsFollowsTheTickedRowsFromAnyEarlierSelection)
{
    struct Case
    {
        const char *name;
        QList<qint64> before;
        QList<qint64> ticked;
        QList<qint64> expected;
    };
    // Ticks are per row and the selection is per goods: ticks {2, 2, 2, 4} give {2, 4}. With goods
    // 1 to 5 loaded, {1, 99, 4} gives {1, 4}. The order is that of the ticks, so {3, 1, 2} stays
    // as it is.
    const Case cases[] = {
        {"first tick", {}, {3}, {3}},
        {"one more in the middle", {1, 3, 5}, {1, 2, 3, 5}, {1, 2, 3, 5}},
        {"one less in the middle", {1, 2, 3, 5}, {1, 3, 5}, {1, 3, 5}},
        {"one more at the end", {1, 3}, {1, 3, 5}, {1, 3, 5}},
        {"the first one off", {1, 3}, {3}, {3}},
        {"SKU rows of one goods", {}, {2, 2, 2, 4}, {2, 4}},
        {"a row not loaded", {1}, {1, 99, 4}, {1, 4}},
        {"rows sorted otherwise", {1, 2, 3}, {3, 1, 2}, {3, 1, 2}},
        {"all off", {1, 2}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GoodsListModel model;
        // One append per goods, so the lookup by id has to grow with repeated appends and not just
        // with the first.
        for (qint64 id = 1; id <= 5; ++id)
            model.appendLoaded({goodsOf(id, "loaded")});
        model.selectIds(c.before);
        EXPECT_EQ(idsOf(model.selectedGoods), c.before.contains(99) ? QList<qint64>{} : c.before);
        // Set by hand after the first selectIds, which would clear it, so that the check below
        // shows the second call clearing it.
        model.editAll = true;
        model.selectIds(c.ticked);
        EXPECT_EQ(idsOf(model.selectedGoods), c.expected);
        // Counts goods, not ticks: the four ticked SKU rows above count as 2.
        EXPECT_EQ(model.selectedCount, c.expected.size());
        EXPECT_FALSE(model.editAll);
        for (const GoodsListData &g : model.selectedGoods)
            EXPECT_EQ(g.name, QStringLiteral("loaded")) << "the loaded record, not a stand-in";
    }
}

// The header's tick takes every loaded goods once, after those already checked; the lookup by id
// keeps up with appended, cleared and removed records.
TEST(GoodsListSelectionTest, SelectLoadedTakesEachGoodsOnceAndTheLookupFollowsTheList)
{
    GoodsListModel model;
    // Goods 2 is loaded as two rows but may be selected just once.
    model.appendLoaded({goodsOf(1), goodsOf(2), goodsOf(2), goodsOf(3)});
    model.selectLoaded();
    EXPECT_TRUE(model.editAll);
    EXPECT_EQ(idsOf(model.selectedGoods), (QList<qint64>{1, 2, 3}));
    // With 3 already checked, selectLoaded leaves it in front and adds the missing ones in list
    // order: 3, 1, 2.
    model.selectedGoods = {goodsOf(3)};
    model.selectLoaded();
    EXPECT_EQ(idsOf(model.selectedGoods), (QList<qint64>{3, 1, 2}));

    ASSERT_NE(model.loadedGoods(2), nullptr);
    EXPECT_EQ(model.loadedGoods(7), nullptr);
    // Takes away both rows of goods 2 and its tick; the ids left are 1 and 3.
    model.removeLoaded(2);
    EXPECT_EQ(model.loadedGoods(2), nullptr);
    EXPECT_EQ(idsOf(model.selectedGoods), (QList<qint64>{3, 1})) << "a goods that is gone is unchecked";
    EXPECT_EQ(model.loadedIds(), (QList<qint64>{1, 3}));
    model.clearLoaded();
    EXPECT_EQ(model.loadedGoods(1), nullptr);
    // A list replaced past the lookup, same size or not, is read again.
    model.goodsList = {goodsOf(8), goodsOf(9)};
    ASSERT_NE(model.loadedGoods(9), nullptr);
    // Again two records, so a lookup that compared sizes alone would miss the change and not find
    // 6.
    model.goodsList = {goodsOf(5), goodsOf(6)};
    ASSERT_NE(model.loadedGoods(6), nullptr);
    EXPECT_EQ(model.loadedGoods(6)->id.get(), 6);
}

// Base for the tests that look at requests; it adds a list answer to the logged-in firm of the
// shared fixture.
class GoodsListModelTest : public GoodsModelFixture
{
protected:
    void SetUp() override
    {
        GoodsModelFixture::SetUp();
        // Registered after the base SetUp. The same three rows come back whatever the page or
        // filter, so these tests judge the query and not the rows.
        server.onJson("GET", "base/goods/list", listAnswer({1, 2, 3}));
    }

    // Needs at least one list request before it, since it takes the last entry without a check.
    Json lastListQuery() const { return queryOf(server.requestsTo("base/goods/list").last()); }
};

TEST_F(GoodsListModelTest, FreshQueryHoldsOnlyBaseKeysAndTheRememberedSortFlips)
{
    GoodsListModel model;
    const auto rows = QCoro::waitFor(model.loadPageData(1, 20));
    ASSERT_EQ(rows.size(), 3);
    // The server receives every value as text, while model.query below keeps numbers. The level id
    // 1 comes from the fixture's firm settings, and keys for unused filters are absent.
    EXPECT_EQ(lastListQuery(), (Json{{"page", "1"}, {"page_size", "20"}, {"default_lvl_id", "1"}, {"desc", "create_time"}}));
    EXPECT_EQ(model.query, (Json{{"page", 1}, {"page_size", 20}, {"default_lvl_id", 1}, {"desc", "create_time"}}));

    model.setSortType(1);
    QCoro::waitFor(model.loadPageData(1, 20));
    EXPECT_EQ(lastListQuery()["desc"], "stock_qty");
    EXPECT_FALSE(lastListQuery().contains("asc"));

    // Choosing the same column again flips the direction. The field then moves from desc to asc,
    // and the query carries one of the two keys, not both.
    model.setSortType(1);
    QCoro::waitFor(model.loadPageData(1, 20));
    EXPECT_EQ(lastListQuery()["asc"], "stock_qty");
    EXPECT_FALSE(lastListQuery().contains("desc"));
    EXPECT_EQ(Prefs::getInstance().getObject("goodsListQuery"), (Json{{"sort_index", 1}, {"sort_asc", true}}));

    // A new model reads the stored choice when it is built, with no load needed.
    GoodsListModel later;
    EXPECT_EQ(later.sortIndex, 1);
    EXPECT_TRUE(later.sortAsc);
    // Another choice starts descending.
    later.setSortType(3);
    // The direction belongs to the column: ascending on 1 is not carried over to 3.
    EXPECT_FALSE(later.sortAsc);
    EXPECT_EQ(later.sortNames.at(3), QStringLiteral("品名"));
}

TEST_F(GoodsListModelTest, AStoredSortOutsideTheTableFallsBackToTheFirstChoice)
{
    // Must be stored before the model is built. Both values are unusable, an index past the table
    // and a text for a boolean, and each falls back to its default.
    Prefs::getInstance().putObject("goodsListQuery", Json{{"sort_index", 9}, {"sort_asc", "yes"}});
    GoodsListModel model;
    EXPECT_EQ(model.sortIndex, 0);
    EXPECT_FALSE(model.sortAsc);
}

TEST_F(GoodsListModelTest, FlagsComeInOrderAndAGridSortOverridesOnlyWhenComplete)
{
    GoodsListModel model;
    GoodsPageOptions o;
    o.expandSku = o.getPrice = o.showAttr = o.showClass = o.showStock = true;
    // Zero is a real type and is sent as "0"; leaving type unset sends no key, as the first test
    // shows.
    o.type = 0;
    o.whseId = 4;
    o.gridSortField = QStringLiteral("name");
    o.gridSortAsc = true;
    QCoro::waitFor(model.loadPageData(2, 50, o));
    EXPECT_EQ(lastListQuery(), (Json{{"page", "2"},
                                     {"page_size", "50"},
                                     {"default_lvl_id", "1"},
                                     {"whse_id", "4"},
                                     {"show_stock", "true"},
                                     {"get_price", "true"},
                                     {"show_class", "true"},
                                     {"show_attr", "true"},
                                     {"expand_sku", "true"},
                                     {"type", "0"},
                                     {"asc", "name"}}));
    // A sort chosen in the grid holds for its own request and is not remembered.
    EXPECT_FALSE(Prefs::getInstance().getObject("goodsListQuery").has_value());

    // The direction is left unset, so the field is ignored and the model's own sort, descending by
    // create_time, applies.
    GoodsPageOptions half;
    half.gridSortField = QStringLiteral("name");
    QCoro::waitFor(model.loadPageData(1, 20, half));
    EXPECT_EQ(lastListQuery()["desc"], "create_time");
    EXPECT_FALSE(lastListQuery().contains("asc"));
}

TEST_F(GoodsListModelTest, FilterKeysFollowTheDrawer)
{
    GoodsListModel model;
    model.searchText = QStringLiteral("杯");
    model.classId = 8;
    // An open end stays in the price range as an empty string and is sent that way.
    model.drawerData.priceMap = Json{{"3", {{"min", "5"}, {"max", ""}}}};
    // Without a maximum, max_stock is left out of the query.
    model.drawerData.minStock = QStringLiteral("1");
    // 0 is a choice and goes into the query; the default 2 would add no status key.
    model.drawerData.status = 0;
    model.drawerData.onShelves = 1;
    AttrPackageData colours;
    colours.typeId = 12;
    AttrPackageDataAttrList a, b;
    a.id = 4;
    b.id = 6;
    // Attributes are grouped by their type: type 12 with ids 4 and 6 becomes {"12":[4,6]}.
    colours.attrList = {a, b};
    model.drawerData.attrList = {colours};
    model.drawerData.begDate = QDate(2026, 3, 1);
    model.drawerData.endDate = QDate(2026, 3, 31);

    QCoro::waitFor(model.loadPageData(1, 20));
    // A price range alone asks for prices even though the caller did not.
    EXPECT_EQ(lastListQuery(), (Json{{"page", "1"},
                                     {"page_size", "20"},
                                     {"default_lvl_id", "1"},
                                     {"desc", "create_time"},
                                     {"q", "杯"},
                                     {"class_id", "8"},
                                     {"price_list", R"({"3":{"min":"5","max":""}})"},
                                     {"get_price", "true"},
                                     {"min_stock", "1"},
                                     {"status", "0"},
                                     {"on_shelves", "1"},
                                     {"attr_dict", R"({"12":[4,6]})"},
                                     {"min_date", "2026-03-01 00:00:00"},
                                     {"max_date", "2026-03-31 23:59:59"}}));

    // The search text and the class live outside the drawer, so they survive its reset. Called
    // directly, buildQueryParams adds just the filter keys, and class_id is still a number.
    model.drawerData = GoodsListDrawerData{};
    Json alone = Json::object();
    model.buildQueryParams(alone);
    EXPECT_EQ(alone, (Json{{"q", "杯"}, {"class_id", 8}}));

    // Only 0 and 1 narrow by state, as in the stock reports: an unknown stored state adds nothing.
    model.drawerData.status = -1;
    Json unknown = Json::object();
    model.buildQueryParams(unknown);
    EXPECT_EQ(unknown, (Json{{"q", "杯"}, {"class_id", 8}}));
}

TEST_F(GoodsListModelTest, SelectAllCoversTheServerCountAndOneToggleCountsRows)
{
    // Far more than the three loaded rows, so the server's count and the number of loaded records
    // cannot be mixed up.
    server.onJson("GET", "base/goods/count", ok(Json{{"count", 250}}));
    GoodsListModel model;
    // loadPageData hands the rows back; selectAllGoods takes them from goodsList, so they are put
    // there first.
    model.goodsList = QCoro::waitFor(model.loadPageData(1, 3));
    QCoro::waitFor(model.selectAllGoods(true));
    EXPECT_TRUE(model.editAll);
    EXPECT_EQ(model.selectedGoods.size(), 3);
    EXPECT_EQ(model.selectedCount, 250);
    // The count is asked with the last list query.
    EXPECT_EQ(queryOf(only("base/goods/count")), lastListQuery());

    // Takes a row index, not an id: row 1 is goods 2. Unticking it ends "all", and the count drops
    // from 250 to the 2 records really held.
    model.selectSingleGoods(1);
    EXPECT_EQ(model.selectedGoods.size(), 2);
    EXPECT_EQ(model.selectedCount, 2);
    EXPECT_FALSE(model.editAll);
    model.selectSingleGoods(1);
    // A goods ticked again joins at the end, so the order is now 1, 3, 2.
    EXPECT_EQ(model.selectedGoods.last().id.get(), 2);
    model.selectSingleGoods(3); // past the loaded rows
    EXPECT_EQ(model.selectedCount, 3);

    QCoro::waitFor(model.selectAllGoods(false));
    EXPECT_TRUE(model.selectedGoods.isEmpty());
    EXPECT_EQ(model.selectedCount, 0);
}

TEST_F(GoodsListModelTest, LookupsWithNothingToAskSendNothing)
{
    // Nothing asked gives an empty list and not nullopt, which stands for a failed request.
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::getPowerGoodsIdList({})), QList<qint64>{});
    EXPECT_TRUE(QCoro::waitFor(GoodsListModel::getGoodsPrice(QString())).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(GoodsListModel::getGoodsAttrList(QString())).isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());

    // The answer lists the ids that are allowed, so 4 is missing from the result.
    server.onJson("GET", "base/goods/power", ok(Json::array({3, 5})));
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::getPowerGoodsIdList({3, 4, 5})), (QList<qint64>{3, 5}));
    EXPECT_EQ(queryOf(only("base/goods/power")), (Json{{"id_list", "3,4,5"}}));
}

// The rights answer tells "none of them" from a request that failed.
TEST_F(GoodsListModelTest, PowerIdsTellAFailureFromNoneAllowed)
{
    server.onJson("GET", "base/goods/power", ok(Json::array()));
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::getPowerGoodsIdList({3})), QList<qint64>{});
    server.onJson("GET", "base/goods/power", Json{{"retCode", -1}, {"msg", "服务器忙"}});
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::getPowerGoodsIdList({3})), std::nullopt);
}

TEST_F(GoodsListModelTest, BarcodeLookupRefusesOverAHundredCharacters)
{
    server.onJson("GET", "base/goods/barcode", ok(Json{{"id", 77}}));
    // Exactly 100 characters still pass; the refusal starts at 101.
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::getGoodsIdFromBarcode(QString(100, QLatin1Char('1')))), 77);
    // The two flags come from the firm settings of the fixture.
    EXPECT_EQ(queryOf(only("base/goods/barcode")),
              (Json{{"barcode", std::string(100, '1')}, {"open_sn", "false"}, {"open_batch", "false"}}));

    EXPECT_EQ(QCoro::waitFor(GoodsListModel::getGoodsIdFromBarcode(QString(101, QLatin1Char('1')))), std::nullopt);
    EXPECT_EQ(toastTexts(), QStringList{"条码太长，不能超过100个字符"});
    // The long code was stopped before sending, so the count stays at the one request above.
    EXPECT_EQ(server.requestsTo("base/goods/barcode").size(), 1);
}

TEST_F(GoodsListModelTest, CodeNameLookupSendsEmptyTextsAndAnswersDefaultsForNoRecord)
{
    // Accepted but without data: no record was found, which is not a failure.
    server.onJson("GET", "base/goods/code_name", Json{{"retCode", 0}, {"msg", "ok"}});
    const auto found = QCoro::waitFor(GoodsListModel::getCodeNameGoods(std::nullopt, std::nullopt));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, CodeNameData{});
    // Missing arguments are sent as empty texts; their keys are not dropped.
    EXPECT_EQ(queryOf(only("base/goods/code_name")), (Json{{"code", ""}, {"name", ""}, {"whse_id", ""}}));

    server.onJson("GET", "base/goods/code_name", Json{{"retCode", -1}, {"msg", "no"}});
    // Just the refused request gives nullopt, so a caller can tell it from "no record", which
    // gives a default CodeNameData.
    EXPECT_EQ(QCoro::waitFor(GoodsListModel::getCodeNameGoods(QStringLiteral("A"), std::nullopt)), std::nullopt);
}

} // namespace
