// The goods area of the demo service, through the real client's goods models and HTTP stack.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_bills.h"
#include "demo/demo_goods.h"
#include "entity/bill/bill_goods_stock_price_entity.h"
#include "model/attr_model.h"
#include "model/base_field.h"
#include "model/common_model.h"
#include "model/goods_class_model.h"
#include "model/goods_info_model.h"
#include "model/goods_list_model.h"
#include "model/sku_model.h"
#include "model/std_model.h"
#include "model/unit_model.h"
#include "support/eventually.h"
#include "util/prefs.h"

#include <QTemporaryDir>

namespace {

// Changes goods, classes, units, SKU values, attributes and combos through the client's models or
// through bare requests, then checks the outcome both in what the client reads back and in the
// database behind db. The tests lean on fixed seed data, such as 60 goods with codes up to G060,
// goods 2 being a shirt in class 3, and combos 59 and 60. The models also read process-wide state
// in Firm, Prefs and BaseField, so SetUp puts known values there. What the client would show the
// user lands in seam as tips, toasts, confirms and routes, which tests count and clear between
// steps.
class DemoGoodsTest : public DemoAdminFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the default unit and class below are read
        // from the database it makes available.
        DemoAdminFixture::SetUp();
        // A sort order left in the preferences would change the order of the goods list, and
        // several tests compare that order exactly.
        Prefs::getInstance().remove(GoodsListModel::kSortKey);

        // The whole config is built afresh and assigned at once, so a field changed elsewhere in
        // the process does not carry over into this test.
        FirmDataConfig cfg;
        cfg.defaultPriceLevelId = 1;
        cfg.colorTypeOpen = true;
        cfg.sizeTypeOpen = true;
        cfg.colorTypeName = QStringLiteral("颜色");
        cfg.sizeTypeName = QStringLiteral("尺码");
        cfg.openSn = false;
        cfg.openBatch = false;
        Firm::config = cfg;
        Firm::data.modifyGoods = true;
        // Unit 1 must be in the seed, since the record is dereferenced unchecked. Parsing gives a
        // result object, so ok() is asserted before the value is moved out; a fatal failure here
        // also keeps the test body from running.
        auto unit = UnitData::fromJson(*db->record(QStringLiteral("unit"), 1));
        ASSERT_TRUE(unit.ok());
        Firm::defaultUnit = std::move(unit).value();
        auto cls = GoodsClassData::fromJson(*db->record(QStringLiteral("goods_class"), 1));
        ASSERT_TRUE(cls.ok());
        Firm::defaultGoodsClass = std::move(cls).value();
    }

    // The sort key goes once more after the test, so an order stored while it ran does not reach
    // the tests that follow.
    void TearDown() override
    {
        DemoAdminFixture::TearDown();
        Prefs::getInstance().remove(GoodsListModel::kSortKey);
    }

    // Waits for the coroutine, so tests can read the rows at once. The search text and class are
    // fields of the model rather than arguments, and they stay in force for later calls on the
    // same model until changed.
    QList<GoodsListData> page(GoodsListModel &model, int number, int size = 20, GoodsListModel::PageOptions o = {})
    {
        return QCoro::waitFor(model.loadPageData(number, size, o));
    }

    // Keeps the order of the rows, so comparing the result with a list checks the sorting as well
    // as which goods were found.
    static QStringList codes(const QList<GoodsListData> &rows)
    {
        QStringList out;
        for (const GoodsListData &r : rows)
            out << r.code;
        return out;
    }

    // Counts rows, not quantities: it shows whether stock cells were added or removed.
    qint64 stockRows() { return db->scalar(QStringLiteral("SELECT count(*) FROM stock")).toLongLong(); }
};

// A value the firm already has, picked by its own id. A standard value is built differently, with
// stdId set and no id, as the test with the yellow colour does.
SkuGroupDataSkuList skuValue(qint64 id, const char *name)
{
    SkuGroupDataSkuList v;
    v.id = id;
    v.name = QString::fromUtf8(name);
    return v;
}

// With 60 goods at 20 a page, pages 1 to 3 are full and page 4 is empty rather than an error.
TEST_F(DemoGoodsTest, TheSeededGoodsArePagedSearchedAndFilteredByClass)
{
    GoodsListModel model;
    const QList<GoodsListData> first = page(model, 1);
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(first.first().code, u"G060"); // newest first
    EXPECT_EQ(page(model, 3).size(), 20);
    EXPECT_TRUE(page(model, 4).isEmpty());
    // The total belongs to the query, not to the page loaded last: it is 60 although page 4 had no
    // rows.
    EXPECT_EQ(QCoro::waitFor(model.getGoodsCount()), 60);

    struct Case
    {
        QString search;
        qint64 classId;
        QStringList codes; // in the list's order
    };
    // The search text is matched against code, name and barcode, and class 0 leaves the class
    // open. Text and class narrow together: the shirt search finds G060 and G002 in all classes
    // but only G002 in class 3. Class 2 also covers the classes under it, so the trousers of class
    // 4 are found there.
    const QList<Case> cases{
        {QStringLiteral("G002"), 0, {QStringLiteral("G002")}},
        {QStringLiteral("衬衫"), 0, {QStringLiteral("G060"), QStringLiteral("G002")}},
        {QStringLiteral("6910000001"), 0, {QStringLiteral("G001")}}, // the barcode
        {QString(), 4, {QStringLiteral("G008"), QStringLiteral("G007"), QStringLiteral("G006")}},
        {QStringLiteral("裤"),
         2,
         {QStringLiteral("G008"), QStringLiteral("G007"), QStringLiteral("G006")}}, // under a top class
        {QStringLiteral("衬衫"), 3, {QStringLiteral("G002")}},
        {QStringLiteral("没有这个"), 0, {}},
    };
    for (const Case &c : cases) {
        // Both filters are set in each round, even when empty, because the model would otherwise
        // keep the one from the case before.
        model.searchText = c.search;
        model.classId = c.classId;
        EXPECT_EQ(codes(page(model, 1)), c.codes) << c.search.toStdString() << " class " << c.classId;
        // The count is asked after the page because it uses the query of the last page. Each
        // expected list fits in one page of 20, so its length must equal the total.
        EXPECT_EQ(QCoro::waitFor(model.getGoodsCount()), c.codes.size()) << c.search.toStdString();
    }
}

// The goods list form's page: sorted by any of its server-sorted columns, a price level's too,
// with the default package's name, the stock of each warehouse and the attribute values.
TEST_F(DemoGoodsTest, TheGoodsListPageSortsByItsColumnsAndCarriesStockAndAttributes)
{
    GoodsListModel model;
    GoodsPageOptions options;
    options.getPrice = true;
    options.showStock = true;
    options.showAttr = true;
    options.showClass = true;
    options.type = 0;
    // Works on a copy of the options, so the sort field of one call does not linger in the next.
    // The page size of 100 holds all the goods at once, which lets the order be checked across the
    // whole list.
    const auto load = [&](const char *field, bool asc) {
        GoodsPageOptions o = options;
        o.gridSortField = QString::fromLatin1(field);
        o.gridSortAsc = asc;
        return QCoro::waitFor(model.loadPageData(1, 100, o));
    };
    // Sorting by lvl_1 must agree with the prices of level 1 that levelPrice picks out below. The
    // 58 rows are the 60 seeded goods less the combos 59 and 60, which have type 2.
    const QList<GoodsListData> byPrice = load("lvl_1", true);
    // The ordinary goods only: the service goods have a type of their own.
    ASSERT_EQ(byPrice.size(), 58);
    // Takes the first price entry of level 1. A goods without such an entry, or with an entry that
    // has no price, counts as 0. The last return is 0.0 and not 0 because the lambda's return type
    // is deduced and both returns must be double.
    const auto levelPrice = [](const GoodsListData &g) {
        for (const GoodsListDataPrice &p : g.price.value_or(QList<GoodsListDataPrice>{}))
            if (p.priceId == 1)
                return p.price.value_or(0);
        return 0.0;
    };
    // Compares each row with the one before it; equal prices are allowed, so the order among goods
    // of the same price is left open.
    for (qsizetype i = 1; i < byPrice.size(); ++i)
        EXPECT_LE(levelPrice(byPrice[i - 1]), levelPrice(byPrice[i])) << i;
    EXPECT_FALSE(byPrice.first().specName.isEmpty());
    // Asserted, not expected, because the next check dereferences the optional.
    ASSERT_TRUE(byPrice.first().whseList.has_value());
    EXPECT_FALSE(byPrice.first().whseList->isEmpty());
    ASSERT_TRUE(byPrice.first().attrList.has_value());

    // Only the number of rows is checked for these columns: each must be accepted as a sort field,
    // and sorting by it must neither lose goods without a value nor list a goods twice.
    for (const char *field : {"class_name", "barcode", "spec_name", "stock_price", "status", "on_shelves", "moq"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(load(field, false).size(), 58);
    }
    // QString compares by UTF-16 code unit, not by the rules of a language, so the service has to
    // sort class names the same way for this to hold. A missing class name counts as empty and
    // comes first.
    const QList<GoodsListData> byClass = load("class_name", true);
    for (qsizetype i = 1; i < byClass.size(); ++i)
        EXPECT_LE(byClass[i - 1].className.value_or(QString()), byClass[i].className.value_or(QString())) << i;
}

TEST_F(DemoGoodsTest, AGoodsSavedByTheEditorIsListedAndLoadedBackWithItsSkusAfterARestart)
{
    GoodsInfoModel editor;
    editor.nameCtrl = QStringLiteral("亚麻衬衫");
    editor.codeCtrl = QStringLiteral("N100");
    editor.barcodeCtrl = QStringLiteral("6999");
    // Type 2 holds the colours and type 1 the sizes: these two calls give the colorCount and
    // sizeCount of 2 checked below, and the same numbers index skuNameMap.
    editor.setGoodsSku(2, {skuValue(1, "红色"), skuValue(2, "蓝色")});
    editor.setGoodsSku(1, {skuValue(6, "S"), skuValue(7, "M")});
    editor.selectUnit().specList[0].select = true;
    // No id means a new goods. The inner keys of the prices are price levels: level 1 gets 88 and
    // level 2 gets the text "70.5", which must come back as the number 70.5.
    const auto saved = QCoro::waitFor(editor.saveGoodsInfo(std::nullopt, Json{{"1", {{"1", 88}, {"2", "70.5"}}}}));
    // The tips are printed on failure because a refused save returns no value and leaves its
    // reason there.
    ASSERT_TRUE(saved.has_value()) << seam->tips.join('|').toStdString();
    const qint64 id = saved->id.get();
    // The seeded goods take the ids up to 60, so a higher one shows that a new record was made and
    // no seeded goods was overwritten.
    EXPECT_GT(id, 60);

    openService(); // the service starts again on the same file

    GoodsListModel list;
    list.searchText = QStringLiteral("N100");
    const QList<GoodsListData> found = page(list, 1);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id.get(), id);
    EXPECT_EQ(found[0].colorCount, 2);
    EXPECT_EQ(found[0].sizeCount, 2);
    // The list's default price is that of level 1, which SetUp made the default level, so it is 88
    // and not 70.5.
    EXPECT_EQ(found[0].defPrice, 88);

    GoodsInfoModel loaded;
    QCoro::waitFor(loaded.loadGoodsInfo(id));
    EXPECT_EQ(loaded.nameCtrl, u"亚麻衬衫");
    EXPECT_EQ(loaded.barcodeCtrl, u"6999");
    EXPECT_EQ(loaded.skuNameMap[2], u"红色,蓝色");
    EXPECT_EQ(loaded.skuNameMap[1], u"S,M");
    // Guards the index 1 used on the next two lines.
    ASSERT_EQ(loaded.goodsInfo.price.size(), 2);
    EXPECT_EQ(loaded.goodsInfo.price[1].price, 70.5);
    EXPECT_EQ(loaded.goodsInfo.price[1].priceLevelId, 2);

    // Saved again with a new name and one size less: the same goods changes.
    QCoro::waitFor(loaded.loadGoodsOtherInfo());
    loaded.nameCtrl = QStringLiteral("亚麻长袖衬衫");
    // Sends size S alone, so M has to go from the goods; the list given for a type replaces the
    // earlier one instead of adding to it.
    loaded.setGoodsSku(1, {skuValue(6, "S")});
    ASSERT_TRUE(QCoro::waitFor(loaded.saveGoodsInfo(id, Json{{"1", {{"1", 90}}}})).has_value());
    GoodsInfoModel again;
    QCoro::waitFor(again.loadGoodsInfo(id));
    EXPECT_EQ(again.nameCtrl, u"亚麻长袖衬衫");
    EXPECT_EQ(again.skuNameMap[1], u"S");
    EXPECT_EQ(again.price, 90);
    // 60 seeded goods and the one added: the second save, which passed the id, changed that goods
    // and made no other.
    EXPECT_EQ(db->recordCount(QStringLiteral("goods")), 61);
}

// A file an older service kept has neither the goods list's rows nor the bills' write-off rows,
// and may hold goods changed without them: both are made from the records when it opens.
TEST_F(DemoGoodsTest, ADatabaseKeptFromBeforeTheListTablesGetsThemWhenItOpens)
{
    // Takes the lowest id among the posted bills of type 4, so the choice is the same on each run.
    // A total above 10 keeps the half written off below clearly apart from zero.
    const qint64 saleId =
        db->scalar(QStringLiteral("SELECT id FROM bill WHERE type_id = 4 AND status >= 1 AND final_total > 10 "
                                  "ORDER BY id LIMIT 1"))
            .toLongLong();
    const auto sale = DemoBills::savedBill(*db, saleId);
    ASSERT_TRUE(sale);
    DemoUser admin;
    admin.userId = 1;
    admin.firmId = 1;
    admin.admin = true;
    const double half = sale->finalTotal / 2;
    // Writes off half of the sale through a second bill: write_off_list names the sale by id with
    // the money settled, and the same amount stands in subject.
    DemoBills::saveBill(*db,
                        Json{{"type_id", 14},
                             {"status", 1},
                             {"tp_id", sale->tpId},
                             {"final_total", half},
                             {"subject", Json::array({Json{{"code", "1001"}, {"money", half}, {"type", 0}}})},
                             {"write_off_list", Json::array({Json{{"id", saleId}, {"money", half}}})}},
                        admin, true);
    const double settled = DemoBills::settledOf(*db, *DemoBills::savedBill(*db, saleId));
    // What is settled is the money paid on the sale itself plus what other bills wrote off against
    // it. For a sale of 100 with 20 paid at once, that is 20 + 50 = 70.
    EXPECT_DOUBLE_EQ(settled, std::abs(sale->cashMoney) + half);

    GoodsListModel list;
    // The order is noted before the tables are dropped, to be compared with the rebuilt list after
    // the restart.
    const QStringList newest = codes(page(list, 1));
    // The triggers are dropped as well as the tables, so the rename below is stored with nothing
    // to carry it into the list rows.
    for (const char *drop : {"DROP TRIGGER goods_row_insert", "DROP TRIGGER goods_row_update",
                             "DROP TRIGGER goods_row_delete", "DROP TABLE goods_row", "DROP TABLE bill_write_off"})
        db->exec(QString::fromLatin1(drop));
    // Changes one field in a copy of the stored record and puts it back under the same id. The
    // code stays, so the list of codes taken before must still match after the restart.
    Json renamed = *db->record(QStringLiteral("goods"), 1);
    renamed["name"] = "旧库改名的货品";
    db->putRecord(QStringLiteral("goods"), renamed);

    openService();
    EXPECT_EQ(codes(page(list, 1)), newest);
    // Finding the goods by its new name shows that the list rows were made from the records as
    // they stand now. The rename happened while no list table existed.
    list.searchText = QStringLiteral("旧库改名");
    const QList<GoodsListData> found = page(list, 1);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id.get(), 1);
    // The settled amount must be the same as before the table was dropped, so the write-offs were
    // read again from the stored bills.
    EXPECT_DOUBLE_EQ(DemoBills::settledOf(*db, *DemoBills::savedBill(*db, saleId)), settled);
}

TEST_F(DemoGoodsTest, ARefusedSaveChangesNothing)
{
    // The whole record is kept as text, so a change to a single field would show in the comparison
    // at the end.
    const QString before = textOfJson(*db->record(QStringLiteral("goods"), 1));
    const qint64 stock = stockRows();
    struct Case
    {
        QString name, code;
        std::optional<qint64> id;
    };
    const QList<Case> cases{
        {QStringLiteral("新货品"), QStringLiteral("G001"), std::nullopt}, // a taken code
        {QStringLiteral("矿泉水"), QStringLiteral("G002"), 1},            // re-saved with another's code
    };
    for (const Case &c : cases) {
        GoodsInfoModel editor;
        editor.nameCtrl = c.name;
        editor.codeCtrl = c.code;
        // The client asks before it sends a code that is already used. Answering yes lets the
        // request go out, so it is the service's refusal that is tested here and not the client's
        // question.
        seam->answerConfirm(true); // "the code is another goods' too: save anyway?"
        seam->tips.clear();
        EXPECT_FALSE(QCoro::waitFor(editor.saveGoodsInfo(c.id, Json::object())).has_value());
        EXPECT_EQ(seam->confirms.size(), 1) << c.code.toStdString();
        // Emptied so that the next case again counts exactly one question; the tips are cleared
        // before the save for the same reason.
        seam->confirms.clear();
        ASSERT_EQ(seam->tips.size(), 1);
        EXPECT_TRUE(seam->tips[0].contains(c.code)) << seam->tips[0].toStdString();
    }
    EXPECT_EQ(db->recordCount(QStringLiteral("goods")), 60);
    EXPECT_EQ(textOfJson(*db->record(QStringLiteral("goods"), 1)), before);
    EXPECT_EQ(stockRows(), stock);
}

TEST_F(DemoGoodsTest, BadRequestsGetTheErrorEnvelope)
{
    struct Case
    {
        Method method;
        QString path;
        Json query;
        // Without a value the request carries no body at all, which differs from sending an empty
        // object.
        std::optional<Json> body;
    };
    // Each case has one fault: an unknown id, a wrong type, a blank name, a code of 101
    // characters, or a value out of place. Colour 6 is refused because value 6 is the size S. In
    // the lists "1,x" and "1,9999" the first id is good, so a single bad entry must refuse the
    // whole request.
    const QList<Case> cases{
        {Method::GET, QStringLiteral("base/goods/info"), Json{{"id", 9999}}, std::nullopt},
        {Method::GET, QStringLiteral("base/goods/info"), Json{{"id", "abc"}}, std::nullopt},
        {Method::GET, QStringLiteral("base/goods/list"), Json{{"page", 1}, {"page_size", -5}}, std::nullopt},
        {Method::GET, QStringLiteral("base/goods/list"), Json{{"desc", "password"}}, std::nullopt},
        {Method::GET, QStringLiteral("bill/goods/info"), Json{{"id", 0}}, std::nullopt},
        {Method::GET, QStringLiteral("base/unit/spec_list"), Json{{"unit_id", 999}}, std::nullopt},
        {Method::GET, QStringLiteral("base/sku/list"), Json{{"type_id", 7}}, std::nullopt},
        {Method::POST, QStringLiteral("base/goods/info"), Json::object(), Json{{"name", " "}}},
        {Method::POST, QStringLiteral("base/goods/info"), Json::object(), Json{{"name", "x"}, {"unit_id", 99}}},
        {Method::POST, QStringLiteral("base/goods/info"), Json::object(), Json{{"name", "x"}, {"color_list", {6}}}},
        {Method::POST, QStringLiteral("base/goods/info"), Json::object(), Json{{"name", "x"}, {"status", "on"}}},
        {Method::POST, QStringLiteral("base/goods/info"), Json::object(), Json{{"name", 7}}},
        {Method::POST, QStringLiteral("base/goods/info"), Json::object(),
         Json{{"name", "x"}, {"code", std::string(101, 'c')}}},
        {Method::POST, QStringLiteral("base/goods/info"), Json::object(), Json{{"name", "x"}, {"price_list", {1, 2}}}},
        {Method::PUT, QStringLiteral("base/goods/info"), Json::object(), Json{{"id", 9999}, {"name", "x"}}},
        {Method::PUT, QStringLiteral("base/goods/status"), Json{{"id_list", "1,x"}, {"status", 0}}, std::nullopt},
        {Method::POST, QStringLiteral("bill/goods/stock/info"), Json::object(), Json{{"goods_list", "1"}}},
        {Method::POST, QStringLiteral("bill/goods/price"), Json{{"goods_id_list", "1,9999"}}, Json::object()},
    };
    for (const Case &c : cases) {
        const Outcome o = call(c.method, c.path, c.query, c.body);
        EXPECT_TRUE(o.failed) << c.path.toStdString() << " " << writeJsonText(c.query) << " "
                              << (c.body ? writeJsonText(*c.body) : "");
        // A missing code counts as 0 and fails the check, just as a missing message counts as
        // empty on the next line.
        EXPECT_LT(o.code.value_or(0), 0) << c.path.toStdString();
        EXPECT_FALSE(o.msg.value_or(QString()).isEmpty()) << c.path.toStdString();
    }
    EXPECT_EQ(db->recordCount(QStringLiteral("goods")), 60);

    // A body that is no JSON, straight to the dispatcher.
    StandinServer::Request r;
    r.method = QStringLiteral("POST");
    r.path = QStringLiteral("base/goods/info");
    r.body = "{not json";
    r.headers = {{"Authorization", "Bearer demo-token"}};
    // The call helper takes its body as a Json value and could not send this text, so a second
    // service on the same database is asked directly.
    DemoService unsigned_(*db, QString(), QByteArray(), QByteArray());
    // The token lookup is taken over from the running service, so the second one resolves the
    // bearer token in the same way.
    unsigned_.userOfToken = service->userOfToken;
    // Parsing throws on text that is no JSON, so the answer to a broken body must itself be well
    // formed for the test to pass.
    const Json answer = Json::parse(unsigned_.answer(r).body.toStdString());
    EXPECT_LT(answer["retCode"].get<qint64>(), 0);
}

TEST_F(DemoGoodsTest, TheBillPickerFindsGoodsByCodeWithTheStockOfEachSku)
{
    const Outcome listed = call(Method::GET, QStringLiteral("bill/goods/list"),
                                Json{{"page", 1},
                                     {"page_size", 20},
                                     {"q", "G002"},
                                     {"bill_type_id", 4},
                                     {"whse_id", 1},
                                     {"level_id", 2},
                                     {"tp_id", 1}});
    ASSERT_TRUE(listed.success);
    // The rows sit one level deeper in a paged answer, as data inside data. They are lifted out
    // and wrapped again because the entity expects its list directly under "data".
    auto rows = BillGoodsEntity::fromJson(Json{{"data", (*listed.data)["data"]}});
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    ASSERT_TRUE(rows->data.has_value());
    const QList<BillGoodsData> goods = *rows->data;
    ASSERT_EQ(goods.size(), 1);
    const BillGoodsData &g = goods[0];
    EXPECT_EQ(g.code, u"G002");
    EXPECT_EQ(g.colorCount, 2);
    EXPECT_EQ(g.sizeCount, 1);
    EXPECT_EQ(g.price, 109.65); // the wholesale level's price
    // One entry for each SKU: two colours times one size.
    ASSERT_EQ(g.stock.size(), 2);
    double total = 0;
    for (const BillGoodsDataStock &s : g.stock) {
        // Each quantity is compared with warehouse 1 alone, the one named in the request. A
        // missing colour or size counts as 0 in the SKU id.
        EXPECT_EQ(s.qty, db->stockQty(2, DemoGoods::skuId(s.colorId.value_or(0), s.sizeId.value_or(0)), 1));
        total += s.qty;
    }
    EXPECT_EQ(g.stockQty, total);
    // Without this, the comparisons above would also hold if all the stock were zero.
    EXPECT_GT(total, 0);

    // The refresh of a line reads the shared stock as it is now.
    const double red = db->stockQty(2, DemoGoods::skuId(1, 11), 1);
    // Takes 3 pieces out behind the client's back. The refresh must then answer the quantity read
    // before less 3, which an answer kept from the earlier list would not.
    db->moveStock(2, DemoGoods::skuId(1, 11), 1, QStringLiteral(""), -3);
    const Json entry{{"whse_id", 1}, {"goods_id", 2}, {"spec_id", 2}, {"color_id", 1}, {"size_id", 11}};
    const Outcome refreshed = call(Method::POST, QStringLiteral("bill/goods/stock/info"), Json::object(),
                                   Json{{"goods_list", Json::array({entry})}, {"bill_type_id", 4}});
    ASSERT_TRUE(refreshed.success);
    auto stock = BillGoodsStockPriceEntity::fromJson(*refreshed.data);
    ASSERT_TRUE(stock.ok()) << stock.error().message.toStdString();
    ASSERT_EQ(stock->data.value().size(), 1);
    EXPECT_EQ(stock->data.value()[0].qty, red - 3);
}

TEST_F(DemoGoodsTest, ClassesAreAddedRenamedAndDeletedOnlyWhenNothingUsesThem)
{
    const auto added = QCoro::waitFor(GoodsClassModel::addClass(2, QStringLiteral("外套")));
    ASSERT_TRUE(added.has_value());
    const qint64 id = added->id.get();
    QStringList names;
    for (const GoodsClassData &c : QCoro::waitFor(GoodsClassModel::loadItemList(2)))
        names << c.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("上衣"), QStringLiteral("裤子"), QStringLiteral("外套")}));
    const auto top = QCoro::waitFor(GoodsClassModel::getClass(2));
    ASSERT_TRUE(top.has_value());
    // The two seeded classes under class 2 and the one just added.
    EXPECT_EQ(top->sonCount, 3);

    // A second class of the same name under the same parent is refused.
    EXPECT_FALSE(QCoro::waitFor(GoodsClassModel::addClass(2, QStringLiteral("外套"))).has_value());
    ASSERT_EQ(seam->tips.size(), 1);
    EXPECT_TRUE(seam->tips[0].contains(QStringLiteral("外套")));

    QCoro::waitFor(GoodsClassModel::editClass(3, QStringLiteral("衬衫上衣")));
    GoodsInfoModel shirt;
    QCoro::waitFor(shirt.loadGoodsInfo(2));
    // The goods was not saved again: its class name changes because class 3, which it belongs to,
    // was renamed.
    EXPECT_EQ(shirt.goodsInfo.className, QStringLiteral("衬衫上衣")); // the goods follow their class

    struct Case
    {
        qint64 id;
        bool deleted;
    };
    const qint64 count = db->recordCount(QStringLiteral("goods_class"));
    // delClass returns the reason for a refusal, so an empty text means deleted. Class 1 is the
    // default, class 2 has goods in the classes under it, class 3 holds goods itself, and 99 does
    // not exist; only the class added here is free to go.
    for (const Case &c : QList<Case>{{1, false}, {2, false}, {3, false}, {99, false}, {id, true}})
        EXPECT_EQ(QCoro::waitFor(GoodsClassModel::delClass(c.id)).isEmpty(), c.deleted) << c.id;
    EXPECT_EQ(db->recordCount(QStringLiteral("goods_class")), count - 1);
}

TEST_F(DemoGoodsTest, AttributeValuesAreListedSearchedAddedAndRenamedForTheEditorsSheet)
{
    auto names = [](const QList<AttrData> &values) {
        QStringList out;
        for (const AttrData &v : values)
            out << v.name.value_or(QString());
        return out;
    };
    // The seeded type 1 "季节": the firm's own values in their order, narrowed by the search text.
    EXPECT_EQ(
        names(QCoro::waitFor(StdModel::loadAttrList(1, QString(), 1, 1000))),
        (QStringList{QStringLiteral("春季"), QStringLiteral("夏季"), QStringLiteral("秋季"), QStringLiteral("冬季")}));
    EXPECT_EQ(names(QCoro::waitFor(StdModel::loadAttrList(1, QStringLiteral("秋"), 1, 1000))),
              (QStringList{QStringLiteral("秋季")}));

    const std::optional<qint64> added = QCoro::waitFor(AttrModel::saveAttr(QStringLiteral("四季"), 1));
    ASSERT_TRUE(added.has_value());
    // With an id the call renames that value and returns the same id; without one, as above, it
    // adds a value.
    EXPECT_EQ(QCoro::waitFor(AttrModel::saveAttr(QStringLiteral("全年"), 1, *added)), added);
    EXPECT_EQ(names(QCoro::waitFor(StdModel::loadAttrList(1, QStringLiteral("全"), 1, 1000))),
              (QStringList{QStringLiteral("全年")}));
    // A name the type already has, and a value of no known type, are refused with a message.
    EXPECT_FALSE(QCoro::waitFor(AttrModel::saveAttr(QStringLiteral("春季"), 1)).has_value());
    EXPECT_FALSE(QCoro::waitFor(AttrModel::saveAttr(QStringLiteral("新"), 99)).has_value());
    // Exactly the two refusals above left a toast, so the first one belongs to the name that was
    // already taken.
    ASSERT_EQ(seam->toasts.size(), 2);
    EXPECT_EQ(seam->toasts[0].message, QStringLiteral("【春季】已存在"));

    // A new type, then a new name and choice mode for it.
    const std::optional<qint64> type =
        QCoro::waitFor(AttrModel::updateAttrType(false, std::nullopt, QStringLiteral("产地")));
    ASSERT_TRUE(type.has_value());
    // The first argument is the choice mode and the id selects the type to change. The same id
    // must come back, and the type then reads as multi with its new name.
    EXPECT_EQ(QCoro::waitFor(AttrModel::updateAttrType(true, type, QStringLiteral("原产地"))), type);
    const auto types = QCoro::waitFor(AttrModel::loadAttrType(1, 100, type));
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types[0].name, QStringLiteral("原产地"));
    EXPECT_TRUE(types[0].multi);
    // A type name that the seed already uses is refused for a new type, as value names are within
    // a type.
    EXPECT_FALSE(QCoro::waitFor(AttrModel::updateAttrType(false, std::nullopt, QStringLiteral("季节"))).has_value());
}

TEST_F(DemoGoodsTest, StandardColoursPickedInTheEditorBecomeTheFirmsOwnOnce)
{
    const qint64 values = db->recordCount(QStringLiteral("sku"));
    QList<qint64> ids;
    for (const char *code : {"S100", "S101"}) {
        GoodsInfoModel editor;
        editor.nameCtrl = QString::fromLatin1(code);
        editor.codeCtrl = QString::fromLatin1(code);
        // The colour carries only its standard id, so the firm has no value of its own for it yet,
        // and the service must find or make one when the goods is saved.
        SkuGroupDataSkuList yellow;
        yellow.stdId = 1006;
        yellow.name = QStringLiteral("黄色");
        editor.setGoodsSku(2, {skuValue(1, "红色"), yellow});
        editor.selectUnit().specList[0].select = true;
        const auto saved = QCoro::waitFor(editor.saveGoodsInfo(std::nullopt, Json::object()));
        ASSERT_TRUE(saved.has_value()) << seam->tips.join('|').toStdString();
        ids << saved->id.get();
    }
    // Two goods were saved with the same standard colour, yet one value was added: the first save
    // made it and the second used it again.
    EXPECT_EQ(db->recordCount(QStringLiteral("sku")), values + 1);
    for (qint64 id : ids) {
        GoodsInfoModel loaded;
        QCoro::waitFor(loaded.loadGoodsInfo(id));
        EXPECT_EQ(loaded.skuNameMap[2], u"红色,黄色");
    }
}

TEST_F(DemoGoodsTest, AUnitIsSavedWithItsSpecsAndDeletedOnlyWhenNoGoodsUsesIt)
{
    // The rate counts base units: a 箱 holds 20 盒. No ids are sent, so the service assigns them.
    const Json specs = Json::array({Json{{"name", "盒"}, {"unit_rate", 1}}, Json{{"name", "箱"}, {"unit_rate", 20}}});
    const auto saved = QCoro::waitFor(
        UnitModel::saveUnit(InfoAction::ADD, std::nullopt, QStringLiteral("盒"), QString(), specs, 3, {}));
    ASSERT_TRUE(saved.has_value());
    const qint64 id = saved->id.get();
    const QList<SpecData> listed = QCoro::waitFor(UnitModel::specList(id));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[1].name, u"箱");
    EXPECT_EQ(listed[1].unitRate, 20);
    // The specs had no ids when they were sent, so the default can only be settled while saving;
    // it is the first spec, whose rate is 1.
    EXPECT_EQ(saved->defaultSpecId.get(), listed[0].id.get());

    // The same name again is refused; the unit of the seeded goods cannot go.
    EXPECT_FALSE(QCoro::waitFor(
                     UnitModel::saveUnit(InfoAction::ADD, std::nullopt, QStringLiteral("盒"), QString(), specs, 0, {}))
                     .has_value());
    // Shows that unit 2 really is in use, so the refused deletion below has its reason in the
    // goods.
    const auto used = QCoro::waitFor(UnitModel::goodsUseUnit(2));
    ASSERT_TRUE(used.has_value());
    EXPECT_GT(used->count.get(), 0);
    EXPECT_FALSE(QCoro::waitFor(UnitModel::deleteUnit({2})));
    EXPECT_TRUE(QCoro::waitFor(UnitModel::deleteUnit({id})));
    EXPECT_FALSE(db->record(QStringLiteral("unit"), id).has_value());
    EXPECT_TRUE(db->record(QStringLiteral("unit"), 2).has_value());
}

TEST_F(DemoGoodsTest, CombosAreListedWithTheirPartsAndSavedOnlyWithSoundParts)
{
    GoodsListModel list;
    const QList<GoodsComboData> seeded = QCoro::waitFor(list.loadComboGoodsList(1, 20, QString(), std::nullopt));
    ASSERT_EQ(seeded.size(), 2);
    EXPECT_EQ(seeded[1].code, u"G060");
    EXPECT_EQ(seeded[1].comboCount, 2);
    const QList<ComboGoodsDetailData> parts = QCoro::waitFor(GoodsInfoModel::loadComboDetail(60));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1].code, u"G003");
    EXPECT_EQ(parts[1].colorName, u"红色");
    EXPECT_EQ(parts[1].sizeName, u"M");

    // A sound part of goods 1, which has neither colours nor sizes and so sends 0 for both. Most
    // cases pair it with a second part, so one bad part has to refuse the whole combo.
    const Json line{{"id", 1}, {"qty", 2}, {"spec_id", 4}, {"color_id", 0}, {"size_id", 0}};
    struct Case
    {
        Json detail;
        bool saved;
    };
    const QList<Case> cases{
        {Json::array({line, {{"id", 59}, {"qty", 1}}}), false},                 // a combo in a combo
        {Json::array({line, {{"id", 2}, {"qty", 1}, {"color_id", 3}}}), false}, // a colour G002 lacks
        {Json::array({{{"id", 1}, {"qty", 0}}}), false},                        // no quantity
        {Json::array(), false},                                                 // no parts
        {Json::array({line, {{"id", 2}, {"qty", 1}, {"color_id", 2}}}), false}, // no size
        {Json::array({line, {{"id", 2}, {"qty", 1}, {"color_id", 2}, {"size_id", 11}}}), true},
    };
    for (const Case &c : cases) {
        const Outcome o =
            call(Method::POST, QStringLiteral("base/goods/combo/info"), Json::object(),
                 Json{{"id", nullptr}, {"name", "水和衬衫"}, {"code", "C001"}, {"status", 1}, {"detail", c.detail}});
        EXPECT_EQ(o.success, c.saved) << writeJsonText(c.detail);
    }
    // Only the last case may have been stored, so the code they all share finds a single combo.
    const QList<GoodsComboData> now = QCoro::waitFor(list.loadComboGoodsList(1, 20, QStringLiteral("C001"), 1));
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now[0].comboCount, 2);
    // The names follow the order of the parts, joined by commas.
    EXPECT_EQ(now[0].comboNames, u"矿泉水550ml,纯棉衬衫");
    EXPECT_EQ(db->recordCount(QStringLiteral("goods")), 61);
}

TEST_F(DemoGoodsTest, EveryGoodsIsSeededWithStockOfEachSkuInTheTwoWarehousesInUse)
{
    struct Case
    {
        const char *code;
        int skus;
        bool batch, serial;
        int type;
    };
    const QList<Case> cases{
        {"G001", 1, false, false, 0}, {"G002", 2, false, false, 0}, {"G003", 9, false, false, 0},
        {"G011", 1, true, false, 0},  {"G016", 1, false, true, 0},  {"G059", 1, false, false, 2},
    };
    for (const Case &c : cases) {
        // The goods is looked up by its code in the common record table, where kind tells goods
        // from other records.
        const qint64 id = db->scalar(QStringLiteral("SELECT id FROM record WHERE kind = 'goods' AND code = ?"),
                                     {QString::fromLatin1(c.code)})
                              .toLongLong();
        const Json g = DemoGoods::goodsOrRefuse(*db, id);
        EXPECT_EQ(DemoGoods::skusOf(g).size(), c.skus) << c.code;
        EXPECT_EQ(g["batch_state"].get<bool>(), c.batch) << c.code;
        EXPECT_EQ(g["sn_state"].get<bool>(), c.serial) << c.code;
        EXPECT_EQ(g["type"].get<qint64>(), c.type) << c.code;
        // Counts the pairs of SKU and warehouse in stock; several batches in one cell count once.
        // The slash keeps pairs apart: SKU 1 in warehouse 11 gives "1/11" and SKU 11 in warehouse
        // 1 gives "11/1", which would both read "111" without it. G003 has 9 SKUs in two
        // warehouses, so 18.
        const qint64 rows =
            db->scalar(QStringLiteral("SELECT count(DISTINCT sku_id || '/' || whse_id) FROM stock WHERE goods_id = ? "
                                      "AND qty > 0"),
                       {id})
                .toLongLong();
        // A combo's stock is its parts'.
        EXPECT_EQ(rows, c.type == DemoGoods::kComboType ? 0 : c.skus * 2)
            << c.code; // the spare warehouse 3 starts empty
        // Goods kept by batch must be seeded with more than one batch.
        if (c.batch)
            EXPECT_GT(db->scalar(QStringLiteral("SELECT count(DISTINCT batch) FROM stock WHERE goods_id = ?"), {id})
                          .toLongLong(),
                      1);
    }
    EXPECT_EQ(db->recordCount(QStringLiteral("goods")), 60);
}

// The editor sends a new goods' opening stock as SKU key -> (warehouse id -> quantity); the
// service stocks each cell in the package's base units and keeps it as the goods' opening stock.
TEST_F(DemoGoodsTest, TheEditorsOpeningStockStocksTheNewGoods)
{
    GoodsInfoModel editor;
    editor.nameCtrl = QStringLiteral("羊毛袜");
    editor.codeCtrl = QStringLiteral("N200");
    editor.setGoodsSku(2, {skuValue(1, "红色"), skuValue(2, "蓝色")});
    editor.selectUnit().specList[0].select = true;
    // Refers into the editor, which has to outlive it; the rate is used again after the save.
    const UnitDataSpecList &spec = editor.selectUnit().specList[0];
    const QString key = QString::number(spec.id.get());
    // A key is made of the package id, the colour and the size, with 0 for a part the goods lacks:
    // for package 7, "7,1,0" is red without a size. This sends 5 red for warehouse 1, none for
    // warehouse 3, and 2.5 blue for warehouse 2.
    const Json opening{{(key + ",1,0").toStdString(), {{"1", 5.0}, {"3", 0.0}}},
                       {(key + ",2,0").toStdString(), {{"2", 2.5}}}};
    const auto saved = QCoro::waitFor(editor.saveGoodsInfo(std::nullopt, Json::object(), opening));
    ASSERT_TRUE(saved.has_value()) << seam->tips.join('|').toStdString();
    const qint64 id = saved->id.get();
    // The quantity was entered in packages while stock is kept in base units, so it is multiplied
    // by the rate: with 10 to the package, 5 would be stocked as 50.
    EXPECT_EQ(db->stockQty(id, DemoGoods::skuId(1, 0), 1), 5 * spec.unitRate);
    EXPECT_EQ(db->stockQty(id, DemoGoods::skuId(2, 0), 2), 2.5 * spec.unitRate);
    // Without a SKU and warehouse, the quantity is the sum over all cells: 5 + 0 + 2.5 packages.
    EXPECT_EQ(db->stockQty(id), 7.5 * spec.unitRate);

    GoodsInfoModel loaded;
    QCoro::waitFor(loaded.loadGoodsInfo(id));
    // The cell entered with quantity 0 is kept too, so three come back and not two.
    ASSERT_EQ(loaded.iniStockList.size(), 3);
    EXPECT_EQ(loaded.iniStockList[0].whseId.get(), 1);
    EXPECT_EQ(loaded.iniStockList[0].colorId.get(), 1);
    // The opening stock reads back as it was entered, in packages and not multiplied by the rate.
    EXPECT_EQ(loaded.iniStockList[0].qty, 5);

    // A cell under no warehouse, or a key that is no SKU, is refused.
    for (const Json &bad : {Json{{(key + ",1,0").toStdString(), {{"", 1.0}}}}, Json{{"1,2", {{"1", 1.0}}}}}) {
        GoodsInfoModel other;
        other.nameCtrl = QStringLiteral("羊毛袜二");
        other.codeCtrl = QStringLiteral("N201");
        other.selectUnit().specList[0].select = true;
        seam->tips.clear();
        EXPECT_FALSE(QCoro::waitFor(other.saveGoodsInfo(std::nullopt, Json::object(), bad)).has_value());
        EXPECT_EQ(seam->tips.size(), 1) << bad.dump();
    }
    EXPECT_EQ(db->recordCount(QStringLiteral("goods")), 61);
}

} // namespace

TEST_F(DemoGoodsTest, ANewSkuGroupIsListedWithItsValuesAndItsNameIsTakenOnce)
{
    // A null id marks a value that does not exist yet.
    const Json values = Json::array({Json{{"id", nullptr}, {"name", "橙"}}, Json{{"id", nullptr}, {"name", "青"}}});
    const Json saved = QCoro::waitFor(SkuModel::saveData(InfoAction::ADD, std::nullopt, QStringLiteral("亮色"), values, 2,
                                                         QStringLiteral("颜色")));
    // An empty object means saved; on a refusal saveData returns an object that holds the message.
    EXPECT_TRUE(saved.empty()) << saved.dump();
    const QList<SkuGroupData> groups = QCoro::waitFor(SkuModel::loadGroupList(1, 100, 2));
    ASSERT_FALSE(groups.isEmpty());
    // A new group is listed after the existing ones, so it is the last.
    const SkuGroupData &added = groups.last();
    EXPECT_EQ(added.groupName, QStringLiteral("亮色"));
    ASSERT_EQ(added.skuList.size(), 2);
    EXPECT_EQ(added.skuList[0].name, QStringLiteral("橙"));
    EXPECT_EQ(added.skuList[1].name, QStringLiteral("青"));
    const std::optional<qint64> more = QCoro::waitFor(SkuModel::postSingleSku(2, added.groupId.value_or(0), "紫"));
    EXPECT_TRUE(more.has_value());

    const Json again = QCoro::waitFor(SkuModel::saveData(InfoAction::ADD, std::nullopt, QStringLiteral("亮色"),
                                                         Json::array(), 2, QStringLiteral("颜色")));
    EXPECT_EQ(jsonValueText(again.value("msg", Json())), QStringLiteral("分组【亮色】已存在"));
    // The refused group was not added. Only the number of groups is compared, so the value added
    // to this group in between makes no difference.
    EXPECT_EQ(QCoro::waitFor(SkuModel::loadGroupList(1, 100, 2)).size(), groups.size());
}

// A changed group keeps the values in the order sent and drops those left out; a value moves to
// the front at once; a value a bill uses is never deleted, by a change or with its group, and the
// refusal names that bill.
TEST_F(DemoGoodsTest, AChangedSkuGroupKeepsItsOrderAndAValueABillUsesStays)
{
    const Json values = Json::array({Json{{"id", nullptr}, {"name", "橙"}}, Json{{"id", nullptr}, {"name", "青"}},
                                     Json{{"id", nullptr}, {"name", "紫"}}});
    ASSERT_TRUE(QCoro::waitFor(SkuModel::saveData(InfoAction::ADD, std::nullopt, QStringLiteral("测试色"), values, 2,
                                                  QStringLiteral("颜色")))
                    .empty());
    // Asks for a single group by id. When it no longer exists the result is a default group
    // without groupId, which the end of the test relies on.
    const auto group = [](qint64 id) -> SkuGroupData {
        const QList<SkuGroupData> found = QCoro::waitFor(SkuModel::loadGroupList(1, 1, 2, id));
        return found.isEmpty() ? SkuGroupData() : found.first();
    };
    const auto names = [](const SkuGroupData &g) {
        QStringList out;
        for (const auto &v : g.skuList)
            out << v.name;
        return out;
    };
    const qint64 id = QCoro::waitFor(SkuModel::loadGroupList(1, 100, 2)).last().groupId.value_or(0);
    // A missing id was turned into 0 above, and this stops the test before it goes on with a group
    // that does not exist.
    ASSERT_GT(id, 0);
    SkuGroupData g = group(id);
    ASSERT_EQ(names(g), (QStringList{"橙", "青", "紫"}));

    // Moves the third value to the front; the other two keep their order behind it.
    QCoro::waitFor(SkuModel::topSku(*g.skuList[2].id, 2, id));
    g = group(id);
    EXPECT_EQ(names(g), (QStringList{"紫", "橙", "青"}));
    const qint64 purple = *g.skuList[0].id;

    // The list sent is the group's new content: the value with an id is renamed, the one without
    // is added, and 橙 and 青 are dropped because they are left out.
    const Json changed = Json::array({Json{{"id", purple}, {"name", "深紫"}}, Json{{"id", nullptr}, {"name", "金"}}});
    EXPECT_TRUE(QCoro::waitFor(SkuModel::saveData(InfoAction::EDIT, id, QStringLiteral("深色"), changed, 2,
                                                  QStringLiteral("颜色")))
                    .empty());
    g = group(id);
    EXPECT_EQ(g.groupName, QStringLiteral("深色"));
    EXPECT_EQ(names(g), (QStringList{"深紫", "金"}));
    // The renamed value keeps its id, so whatever refers to it by id stays valid.
    EXPECT_EQ(g.skuList[0].id, purple);

    db->exec(QStringLiteral("INSERT INTO bill (id, type_id, code, date, json) VALUES (9001, 4, 'XS-T01', '2026-01-01', '{}')"));
    // The colour stands in the high part of the SKU id and the size in the low five digits: colour
    // 20 with size 3 gives 2000003. This makes the line use the purple value, while the group
    // itself appears nowhere in the bill.
    db->exec(QStringLiteral("INSERT INTO bill_line (bill_id, line_no, detail_no, goods_id, sku_id, json) "
                            "VALUES (9001, 1, 1, 1, ?, '{}')"),
             {purple * 100000 + 3});
    // Leaves out the purple value, which amounts to deleting it, and so the line just inserted
    // must stop the change.
    const Json refused = QCoro::waitFor(SkuModel::saveData(
        InfoAction::EDIT, id, QStringLiteral("深色"), Json::array({Json{{"id", nullptr}, {"name", "金"}}}), 2,
        QStringLiteral("颜色")));
    EXPECT_EQ(refused.value("code", Json()), -1);
    // The refusal carries the bill's id and type besides the message, so the client can tell which
    // bill is in the way.
    EXPECT_EQ(refused.value("id", Json()), 9001);
    EXPECT_EQ(refused.value("type_id", Json()), 4);
    EXPECT_TRUE(jsonValueText(refused.value("msg", Json())).contains(QStringLiteral("┋XS-T01┋")));
    EXPECT_EQ(names(group(id)), (QStringList{"深紫", "金"})) << "nothing changed";

    // Deleting the group would take its values along, so the same bill stops this too; here the
    // client opens a dialog instead of returning a result.
    QCoro::waitFor(SkuModel::deleteSkuGroup(2, id));
    ASSERT_EQ(seam->routes.size(), 1);
    EXPECT_EQ(seam->routes[0].name, QStringLiteral("DeleteFailDialog"));
    EXPECT_EQ(names(group(id)), (QStringList{"深紫", "金"}));

    // With the bill and its line gone nothing uses the value, and the same deletion must now go
    // through.
    db->exec(QStringLiteral("DELETE FROM bill WHERE id = 9001"));
    db->exec(QStringLiteral("DELETE FROM bill_line WHERE bill_id = 9001"));
    QCoro::waitFor(SkuModel::deleteSkuGroup(2, id));
    // Still the one dialog from the refused attempt.
    EXPECT_EQ(seam->routes.size(), 1);
    EXPECT_FALSE(group(id).groupId.has_value());
    EXPECT_FALSE(db->record(QStringLiteral("sku"), purple).has_value());
}

namespace {

// The goods field settings the settings page saves are what the login reads from then on, also
// after a restart; a list that names no field is refused and changes nothing.
TEST_F(DemoGoodsTest, SavedGoodsFieldSettingsAreReadBack)
{
    // The fields are sent with id 2 before id 1, so the read-back below tells whether the order
    // sent was kept or the list was sorted by id.
    const Json saved{{"field_type", "goods"},
                     {"field_list",
                      {Json{{"field_key", "品名"}, {"field_title", "商品名称"}, {"field_type", "goods"}, {"firm_id", 1},
                            {"id", 2}, {"state", 1}},
                       Json{{"field_key", "货号"}, {"field_title", "货号"}, {"field_type", "goods"}, {"firm_id", 1},
                            {"id", 1}, {"state", 0}}}}};
    EXPECT_FALSE(call(Method::POST, QStringLiteral("other/config/base_field"), Json::object(), saved).failed);
    // Sent after the good settings and before the restart, so the read-back also shows that
    // neither of these overwrote what was saved.
    for (const Json &bad : {Json{{"field_type", "goods"}}, Json{{"field_type", "goods"}, {"field_list", {Json{{"state", 1}}}}}})
        EXPECT_TRUE(call(Method::POST, QStringLiteral("other/config/base_field"), Json::object(), bad).failed);
    openService();
    QCoro::waitFor(BaseField::loadBaseGoodsFieldConfig());
    ASSERT_EQ(BaseField::goodsFieldList().size(), 2);
    EXPECT_EQ(BaseField::goodsFieldList()[0].fieldTitle, QStringLiteral("商品名称"));
    EXPECT_EQ(BaseField::goodsFieldList()[1].state, 0);
    EXPECT_FALSE(BaseField::codeBeforeName());
    // The field list is static and would otherwise stay in force for later tests in the same
    // process.
    BaseField::resetForTest();

    // The public goods data is out of reach offline: a retail barcode finds nothing.
    EXPECT_FALSE(QCoro::waitFor(CommonModel::getCloudGoods(QStringLiteral("6901234567892"), true)).has_value());
}

} // namespace

namespace {

// The batch changes of the goods list, as its pages send them: the chosen goods, or with
// "edit_all" every goods of the list's query; a refused change leaves every goods as it was.
TEST_F(DemoGoodsTest, BatchChangesActOnTheChosenGoodsOrOnTheListQuery)
{
    // Reads the stored record anew on each call, so a check sees the state after the last change.
    // An unknown id gives an empty object.
    auto goods = [this](qint64 id) { return db->record(QStringLiteral("goods"), id).value_or(Json::object()); };
    auto batch = [this](const char *path, Json body, Json query = Json::object()) {
        return call(Method::POST, QStringLiteral("base/goods/") + QString::fromLatin1(path), std::move(query),
                    std::move(body), true, false);
    };
    const Json chosen{{"id_list", {1, 2}}, {"edit_all", false}};
    // Lays the members of one change over a copy of the common selection, so goods 1 and 2 stay
    // chosen and nothing from an earlier call remains in the body.
    auto with = [&chosen](Json more) {
        Json body = chosen;
        for (auto &[key, value] : more.items())
            body[key] = value;
        return body;
    };

    EXPECT_TRUE(batch("batch_edit_status", with({{"dst_status", 0}})).success);
    EXPECT_EQ(goods(1)["status"], 0);
    EXPECT_EQ(goods(2)["status"], 0);
    EXPECT_EQ(goods(3)["status"], 1);

    // Every goods of the clothes class and below, whatever was loaded.
    GoodsListModel clothes;
    clothes.classId = 2;
    Json query = Json::object();
    // Writes the model's filter into query, so the batch request can describe the same goods as
    // the list does.
    clothes.buildQueryParams(query);
    page(clothes, 1); // the count asks with the query of the last page
    const qint64 inClothes = QCoro::waitFor(clothes.getGoodsCount());
    // There must be more goods than the single id sent below, otherwise the test could not tell
    // edit_all from a change of the chosen goods.
    ASSERT_GT(inClothes, 2);
    // Sorted by a figure the list works out: the goods change, not what they were sorted by.
    query["asc"] = "stock_price";
    // With edit_all the goods come from the query and not from id_list: only goods 2 is named, yet
    // all the goods under class 2 have to move to class 8.
    EXPECT_TRUE(
        batch("batch_edit_class", Json{{"edit_all", true}, {"id_list", {2}}, {"dst_class_id", 8}}, query).success);
    EXPECT_EQ(QCoro::waitFor(clothes.getGoodsCount()), 0);
    // The sort figure must not be stored in the record along with the change.
    EXPECT_FALSE(goods(2).contains("stock_price"));
    EXPECT_EQ(goods(2)["class_name"], "日用百货");
    // Class 8 is at the top level, so it is also the top class of the goods moved into it.
    EXPECT_EQ(goods(2)["class_top_id"], 8);
    EXPECT_EQ(goods(1)["class_id"], 6);

    // Texts: replaced only with a replacement given, then head and tail.
    EXPECT_TRUE(batch("batch_edit_name", with({{"edit_type", "name"}, {"head_str", "新"}, {"tail_str", "款"},
                                               {"replace_src", "550"}, {"replace_dst", ""}}))
                    .success);
    EXPECT_EQ(goods(1)["name"], "新矿泉水550ml款");
    // Replaces part of each code, so G001 becomes X1 and G002 becomes X2 and the two stay
    // different.
    EXPECT_TRUE(batch("batch_edit_name", with({{"edit_type", "code"}, {"head_str", ""}, {"tail_str", ""},
                                               {"replace_src", "G00"}, {"replace_dst", "X"}}))
                    .success);
    EXPECT_EQ(goods(1)["code"], "X1");
    EXPECT_EQ(goods(2)["code"], "X2");
    // A code another goods keeps refuses the whole change.
    EXPECT_TRUE(batch("batch_edit_name", Json{{"id_list", {4, 3}}, {"edit_all", false}, {"edit_type", "code"},
                                              {"head_str", ""}, {"tail_str", ""}, {"replace_src", "G003"},
                                              {"replace_dst", "X1"}})
                    .failed);
    EXPECT_EQ(goods(3)["code"], "G003");
    EXPECT_EQ(goods(4)["code"], "G004");

    // Business states: serial numbers exclude batches; the limits go as sent.
    EXPECT_TRUE(batch("batch_edit_trade_state", with({{"batch_state", true}, {"exp_state", false}, {"sn_state", true},
                                                      {"exp_days", 0}, {"warn_days", 0}, {"stock_warn", false},
                                                      {"upper_limit", nullptr}, {"lower_limit", nullptr}}))
                    .failed);
    EXPECT_TRUE(batch("batch_edit_trade_state", with({{"batch_state", true}, {"exp_state", true}, {"sn_state", false},
                                                      {"exp_days", 90}, {"warn_days", 7}, {"stock_warn", true},
                                                      {"upper_limit", 12}, {"lower_limit", 3}}))
                    .success);
    EXPECT_EQ(goods(2)["exp_days"], 90);
    EXPECT_EQ(goods(2)["upper_limit"], 12);
    EXPECT_EQ(goods(2)["batch_state"], true);
    // Day counts not sent stay.
    EXPECT_TRUE(batch("batch_edit_trade_state", with({{"batch_state", true}, {"exp_state", true}, {"sn_state", false},
                                                      {"warn_days", 5}, {"stock_warn", false},
                                                      {"upper_limit", nullptr}, {"lower_limit", nullptr}}))
                    .success);
    EXPECT_EQ(goods(2)["exp_days"], 90);
    EXPECT_EQ(goods(2)["warn_days"], 5);

    // Attributes: colours sent replace the goods' own; sizes not sent stay.
    const Json sizesBefore = goods(2)["size"];
    EXPECT_TRUE(batch("batch_edit_attr", with({{"color_list", {3}}})).success);
    ASSERT_EQ(goods(2)["color"].size(), 1u);
    EXPECT_EQ(goods(2)["color"][0]["id"], 3);
    EXPECT_EQ(goods(2)["size"], sizesBefore);
    // An unknown colour refuses the change, and the colour set just before stays.
    EXPECT_TRUE(batch("batch_edit_attr", with({{"color_list", {99}}})).failed);
    EXPECT_EQ(goods(2)["color"][0]["id"], 3);
    // Attribute values by type, in the order the types came; a type sent again is replaced in place.
    auto attrsOf = [&goods](qint64 id) {
        QStringList out;
        const Json g = goods(id);
        for (const Json &type : g.value("attr", Json::array()))
            for (const Json &a : type["attr_list"])
                out << QString::fromStdString(type["type_name"].get<std::string>() + ":" + a["name"].get<std::string>());
        return out;
    };
    const Json wool{{"id", 7}, {"name", "羊毛"}, {"sort_id", 3}, {"sys", false}, {"type_id", 2}, {"std", false}, {"select", true}};
    const Json summer{{"id", 2}, {"name", "夏季"}, {"sort_id", 2}, {"sys", false}, {"type_id", 1}, {"std", false}, {"select", true}};
    const Json spring{{"id", 1}, {"name", "春季"}, {"sort_id", 1}, {"sys", false}, {"type_id", 1}, {"std", false}, {"select", true}};
    // Wool belongs to type 2 and summer to type 1, and they are stored in the order sent, not by
    // type id.
    EXPECT_TRUE(batch("batch_edit_attr", with({{"goods_attr", {wool, summer}}})).success);
    EXPECT_EQ(attrsOf(1), (QStringList{"材质:羊毛", "季节:夏季"}));
    // Only a value of type 1 is sent: it takes the place of summer, and the material, whose type
    // was not sent, stays first.
    EXPECT_TRUE(batch("batch_edit_attr", with({{"goods_attr", {spring}}})).success);
    EXPECT_EQ(attrsOf(1), (QStringList{"材质:羊毛", "季节:春季"}));
    EXPECT_EQ(goods(2)["color"][0]["id"], 3);
}

// Prices: each level sent changes every packaging's price of that level, rounded to two
// decimals; the price page reads them back per goods.
TEST_F(DemoGoodsTest, BatchPriceChangesAreReadBackByThePriceList)
{
    // The ids are out of order on purpose: the rows must come back as asked, with goods 2 first.
    const Outcome before = call(Method::GET, QStringLiteral("base/price/list"), Json{{"id_list", "2,1,999"}});
    ASSERT_TRUE(before.success);
    const Json rows = (*before.data)["data"];
    ASSERT_EQ(rows.size(), 2u); // the unknown id is left out
    EXPECT_EQ(rows[0]["id"], 2);
    EXPECT_EQ(rows[0]["name"], "纯棉衬衫");
    EXPECT_DOUBLE_EQ(rows[0]["def_price"].get<double>(), 129.0);

    // calc_type 3 divides, so 129 / 3 gives 43. calc_type 1 subtracts, and 109.65 - 1000 would be
    // negative, so the price stops at 0.
    const Json body{{"id_list", {2}},
                    {"edit_all", false},
                    {"default_price_level", 1},
                    {"price_data",
                     {Json{{"level_id", 1}, {"calc_type", 3}, {"calc_value", 3}},
                      Json{{"level_id", 2}, {"calc_type", 1}, {"calc_value", 1000}}}}};
    ASSERT_TRUE(call(Method::POST, QStringLiteral("base/goods/batch_edit_price"), Json::object(), body, true, false)
                    .success);
    const Outcome after = call(Method::GET, QStringLiteral("base/price/list"), Json{{"id_list", "2"}});
    ASSERT_TRUE(after.success);
    const Json row = (*after.data)["data"][0];
    EXPECT_DOUBLE_EQ(row["def_price"].get<double>(), 43.0);
    for (const Json &p : row["price"]) {
        // Level 1 is compared only for the default package, because other packages have prices of
        // their own. Level 2 is checked for each package, as they all end at 0.
        if (p["price_level_id"] == 1 && p["spec_id"] == db->record(QStringLiteral("goods"), 2)->value("unit_default_spec_id", 0))
            EXPECT_DOUBLE_EQ(p["price"].get<double>(), 43.0);
        if (p["price_level_id"] == 2)
            EXPECT_DOUBLE_EQ(p["price"].get<double>(), 0.0); // never below 0
    }
    EXPECT_TRUE(call(Method::POST, QStringLiteral("base/goods/batch_edit_price"), Json::object(),
                     Json{{"id_list", {2}}, {"edit_all", false}, {"price_data", Json::array()}}, true, false)
                    .failed);
}

} // namespace

// The shop's shelves: the checked goods, or with the header box every goods of the list's query.
TEST_F(DemoGoodsTest, ShelvingPutsTheCheckedOrAllQueriedGoodsOnAndTakesThemOff)
{
    GoodsListModel model;
    const QList<GoodsListData> first = page(model, 1);
    ASSERT_GE(first.size(), 3);
    model.selectedGoods = {first[0], first[1]};
    ASSERT_TRUE(QCoro::waitFor(model.batchEditShelves(true, QStringLiteral("2,3"), 2.0)));
    // Loads the page again on each call, so it shows the stored state, though only within the
    // filter set on the model. A goods not found gives a default row. The load also sets the query
    // that later counts and whole-list changes use.
    auto row = [&](qint64 id) {
        for (const GoodsListData &r : page(model, 1, 100))
            if (r.id.get() == id)
                return r;
        return GoodsListData();
    };
    for (qint64 id : {first[0].id.get(), first[1].id.get()}) {
        const GoodsListData shelved = row(id);
        EXPECT_TRUE(shelved.onShelves);
        EXPECT_EQ(shelved.moq, 2.0);
        EXPECT_FALSE(shelved.shelvesTime.value_or(QString()).isEmpty());
    }
    // The third goods was not checked and must stay off.
    EXPECT_FALSE(row(first[2].id.get()).onShelves);
    EXPECT_EQ(QCoro::waitFor(model.getGoodsCount()), 60);

    // Every shirt not yet on the shelves, through the query of the last page.
    model.searchText = QStringLiteral("衬衫");
    model.drawerData.onShelves = 0;
    // Of the two shirts only G002 is left, because G060 was shelved above. This load matters for
    // the next step too, since the change of the whole list goes by the query of the last page.
    ASSERT_EQ(codes(page(model, 1)), (QStringList{QStringLiteral("G002")}));
    // Nothing is checked any more, so the change can only take its goods from the query.
    model.selectedGoods.clear();
    model.editAll = true;
    ASSERT_TRUE(QCoro::waitFor(model.batchEditShelves(true, QString(), 0.0)));
    // The filter still asks for goods off the shelves, and with G002 shelved none is left.
    EXPECT_TRUE(page(model, 1).isEmpty());
    model.drawerData.onShelves = 1;
    EXPECT_EQ(codes(page(model, 1)), (QStringList{QStringLiteral("G060"), QStringLiteral("G002")}));

    // Off again: no quantity and no levels are left on the goods.
    model.selectedGoods = {first[0]};
    // Has to be switched off again, or the change would take all the goods of the query instead of
    // the checked one.
    model.editAll = false;
    ASSERT_TRUE(QCoro::waitFor(model.batchEditShelves(false)));
    model.searchText.clear();
    model.drawerData.onShelves = 2;
    const GoodsListData off = row(first[0].id.get());
    EXPECT_FALSE(off.onShelves);
    EXPECT_EQ(off.moq, 0.0);
    EXPECT_EQ(off.shelvesTime.value_or(QString()), QString());

    // An unknown level changes nothing.
    model.selectedGoods = {first[2]};
    EXPECT_FALSE(QCoro::waitFor(model.batchEditShelves(true, QStringLiteral("99"), 1.0)));
    EXPECT_FALSE(row(first[2].id.get()).onShelves);
}
