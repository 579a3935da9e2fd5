/*
 * Drives a PriceTrackForm in a test window against a local test server and checks both what the
 * widgets show and which requests were sent. The JSON helpers build the replies, the fixture
 * registers them in SetUp, and a test opens the form, waits for its two grids, acts by mouse or
 * keyboard and then inspects the request log. Several handlers read fixture members when a request
 * comes in, so a test can change an answer between two steps. The price detail reply ignores the
 * filters asked for, so filtering is checked on the query and not on the rows. Stored preferences
 * and base field settings outlive a form, so they are cleared before and after a test.
 */
#include "forms/report/price/price_track_form.h"

#include "forms/bill/bill_form_fixture.h"
#include "forms/form_grid_clicks.h"
#include "model/base_field.h"
#include "pages/report/price/price_track_edit_page.h"
#include "support/goods_catalogue.h"
#include "util/prefs.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid.h"
#include "widgets/list/super_selector.h"

namespace {

// The code is built from the id, so goods 2 becomes "G2". A price of 0 is sent as a real zero,
// which lets a test check that the grid leaves the cell empty.
Json listRow(qint64 goods, const char *name, double pur, double sale)
{
    return Json{{"goods_code", "G" + std::to_string(goods)},
                {"goods_id", goods},
                {"goods_name", name},
                {"goods_photo", ""},
                {"pur_price", pur},
                {"sale_price", sale}};
}

Json line(qint64 spec, const char *name, double price, double discount)
{
    return Json{{"spec_id", spec},
                {"spec_name", name},
                {"price", price},
                {"discount", discount},
                {"final_price", price * discount}};
}

// One record covers a goods, a partner and a price level, with the lines per spec nested in
// "detail"; the form spreads them over rows. Level type "P" gets the purchase level name and any
// other type the wholesale one. The std::string around levelType matters: comparing two const char
// pointers with == would compare addresses, not text.
Json track(qint64 goods, qint64 tp, qint64 level, const char *levelType, Json lines)
{
    return Json{{"detail", std::move(lines)},
                {"goods_code", "G" + std::to_string(goods)},
                {"goods_id", goods},
                {"goods_name", "牛奶"},
                {"goods_photo", ""},
                {"tp_id", tp},
                {"tp_img", ""},
                {"tp_name", "客户甲"},
                {"tp_tel", "138"},
                {"level_id", level},
                {"level_name", std::string(levelType) == "P" ? "进货价" : "批发价"},
                {"level_type", levelType},
                {"tp_type", 1},
                {"update_time", "2026-03-01 10:00:00"}};
}

// The name is 牛奶 whatever the id, so a lookup of goods 2 answers 牛奶 while the goods list calls it
// 面包. That difference shows whether a name on screen came from the lookup or from elsewhere.
Json goodsInfo(qint64 id)
{
    return Json{
        {"id", id}, {"name", "牛奶"}, {"code", "G" + std::to_string(id)}, {"unit_id", 1}, {"unit_default_spec_id", 10}};
}

// Echoes the id asked for under a fixed name, phone and type 1; that type is what the detail query
// is expected to carry as tp_type.
Json partner(qint64 id)
{
    return Json{{"id", id}, {"name", "客户甲"}, {"tel", "138"}, {"type", 1}, {"status", 1}};
}

} // namespace

// The handlers registered in SetUp capture this fixture and read records, knownPartner and
// partnerDelayMs at request time. Setting one of these members therefore affects requests made
// from then on, with no need to register a handler again.
class PriceTrackFormTest : public BillFormFixture
{
protected:
    // The preference and the base fields are reset before a form exists, so nothing left by an
    // earlier test can alter the columns that the tests compare by name and order.
    void SetUp() override
    {
        BillFormFixture::SetUp();
        placeWorkAreaInNavigator();
        m_window->resize(1400, 800);
        Prefs::getInstance().remove(PriceTrackForm::kGridKey);
        BaseField::resetForTest();
        addModule(PriceTrackForm::kModule, QStringLiteral("PriceTrackForm"), std::nullopt);
        // Goods 1 has no sale price and goods 2 no purchase price, so row index 1 offers an empty
        // and a filled price cell side by side.
        server.onJson("GET", "report/price_track/list",
                      ok(Json::array({listRow(1, "牛奶", 3.5, 0), listRow(2, "面包", 0, 6)})));
        // Three lines plus one line make the four detail rows that the tests wait for. Spec 10
        // occurs in both records, under level 2 and level 0, so the spec alone does not identify a
        // row; the level is needed as well.
        records = Json::array(
            {track(1, 3, 2, "S", Json::array({line(10, "瓶", 4, 1), line(11, "箱", 45, 0.9), line(12, "板", 80, 1)})),
             track(1, 3, 0, "P", Json::array({line(10, "瓶", 3.5, 1)}))});
        // The same records go out for any goods_id or tp_id. A reload thus brings four rows again
        // whatever the filter, and also after a delete.
        server.on("GET", "report/price_track/detail",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(records)); });
        server.on("GET", "base/goods/info", [](const StandinServer::Request &r) {
            return StandinServer::Reply::json(ok(Json::array({goodsInfo(r.query.queryItemValue("id").toLongLong())})));
        });
        // Three answers, checked in this order: an empty list while knownPartner is false, one
        // partner when an id is asked for, otherwise the two partners that fill the selector. The
        // delay applies to the lookup by id alone.
        server.on("GET", "base/tp/list", [this](const StandinServer::Request &r) {
            if (!knownPartner)
                return StandinServer::Reply::json(ok(Json::array()));
            if (r.query.hasQueryItem("id")) {
                auto reply =
                    StandinServer::Reply::json(ok(Json::array({partner(r.query.queryItemValue("id").toLongLong())})));
                reply.delayMs = partnerDelayMs;
                return reply;
            }
            return StandinServer::Reply::json(ok(Json::array(
                {partner(3), Json{{"id", 4}, {"name", "客户乙"}, {"tel", "139"}, {"type", 1}, {"status", 1}}})));
        });
        server.onJson("GET", "report/price_track/bill", ok(Json::array()));
    }

    // The base teardown runs first, so a preference written while it runs is removed here too and
    // does not reach the next test.
    void TearDown() override
    {
        BillFormFixture::TearDown();
        Prefs::getInstance().remove(PriceTrackForm::kGridKey);
        BaseField::resetForTest();
    }

    // Hands a new form to the tab routes and returns once both grids are ready. isInit is needed
    // beside isLoading, because a grid that has not begun loading is not loading either. Both
    // grids load even when one is hidden, so a test starts with one GET of the price detail
    // already in the log.
    PriceTrackForm *open(PriceTrackForm::Args args = {})
    {
        auto *form = new PriceTrackForm(args);
        FormRoutes::inst().newTab(form, QStringLiteral("PriceTrackForm"));
        EXPECT_EVENTUALLY(form->goodsGrid() && form->gridCtrl().isInit && form->detailCtrl().isInit &&
                          !form->gridCtrl().isLoading() && !form->detailCtrl().isLoading());
        QApplication::processEvents();
        return form;
    }

    // Waits for an idle controller with the given number of rows. When a reload brings the same
    // number, an idle grid may match before the reload has started, so wait for the new request in
    // the log first and call this afterwards.
    static void waitRows(FormGridController &ctrl, size_t rows)
    {
        EXPECT_EVENTUALLY(!ctrl.isLoading() && ctrl.rows().size() == rows);
        QApplication::processEvents();
    }

    // Keeps the columns in their grid order, so comparing the result checks the order too. System
    // columns, hidden ones and those whose field starts with "grid_form_column_" are left out.
    static QStringList fields(FormGridController &ctrl)
    {
        QStringList out;
        for (const DataColumnPtr &c : *ctrl.columns)
            if (!c->sys && !c->hide && !c->field.startsWith(u"grid_form_column_"))
                out << c->field;
        return out;
    }

    // Returns the raw cell value, not the formatted text that formgrid::shownText gives. A row
    // without that field yields an invalid QVariant instead of a null dereference.
    static QVariant value(const DataRowPtr &row, const char *field)
    {
        const DataCell *cell = row->cell(QString::fromLatin1(field));
        return cell ? cell->value() : QVariant();
    }

    // Listing, deleting and saving share one path, so requests are told apart by method; the
    // default counts listings only. The result is a fresh copy, so call it again to see requests
    // that came later.
    QList<StandinServer::Request> detailAsks(const char *method = "GET") const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requestsTo("report/price_track/detail"))
            if (r.method == QLatin1String(method))
                out << r;
        return out;
    }

    // The records served by the price detail list, filled in SetUp and never changed by a delete
    // or a save.
    Json records;
    // Set to false to make partner requests, with or without an id, answer an empty list.
    bool knownPartner = true;
    // Milliseconds by which the reply to a partner lookup by id is held back; 0 adds no delay.
    int partnerDelayMs = 0;
};

// From the menu the goods view shows, listed newest change first, with its columns; a double click
// on a goods makes it the chosen goods, shows its tracked prices and moves the focus there.
TEST_F(PriceTrackFormTest, MenuShowsTheGoodsViewAndAGoodsOpensItsPrices)
{
    PriceTrackForm *form = open();
    waitRows(form->gridCtrl(), 2);
    EXPECT_FALSE(form->detailShown());
    EXPECT_TRUE(form->goodsGrid()->isVisible());
    EXPECT_FALSE(form->detailGrid()->isVisible());
    const auto asked = server.requestsTo("report/price_track/list");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("desc"), QStringLiteral("update_time"));
    EXPECT_EQ(asked[0].query.queryItemValue("page_size"), QStringLiteral("50"));
    // This opening request is the baseline: choosing a goods below must bring the count to 2.
    EXPECT_EQ(detailAsks().size(), 1) << "the hidden grid loads its first page too";
    EXPECT_FALSE(detailAsks()[0].query.hasQueryItem("goods_id"));
    EXPECT_EQ(fields(form->gridCtrl()),
              (QStringList{"goods_photo", "goods_code", "goods_name", "pur_price", "sale_price"}));
    const DataRowPtr second = form->gridCtrl().rows()[1];
    // In Qt a null QString equals an empty one, so this holds for either.
    EXPECT_EQ(formgrid::shownText(form->gridCtrl(), second, "pur_price"), QString()) << "zero shows empty";
    EXPECT_EQ(formgrid::shownText(form->gridCtrl(), second, "sale_price"), QStringLiteral("6"));
    EXPECT_EQ(form->goodsItem()->params().value.value_or(QString()), QString());
    shot(m_window.get(), QStringLiteral("price_track_goods_view"));
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("price_track_goods_view.png")));

    // Row index 1 is goods 2. The choice goes through a lookup by id before the prices are listed,
    // hence the separate waits for the chosen goods and for the second detail request.
    formgrid::doubleClickCell(form->goodsGrid(), m_window.get(), 1, QStringLiteral("goods_name"));
    EXPECT_EVENTUALLY(form->goods().has_value());
    EXPECT_EQ(server.requestsTo("base/goods/info").last().query.queryItemValue("id"), QStringLiteral("2"));
    EXPECT_EVENTUALLY(detailAsks().size() == 2);
    EXPECT_EQ(detailAsks().last().query.queryItemValue("goods_id"), QStringLiteral("2"));
    EXPECT_EQ(detailAsks().last().query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_TRUE(form->detailGrid()->isVisible());
    // The list row says 面包, so 牛奶 proves that the item shows the goods fetched by id and not the
    // row's text.
    EXPECT_EQ(form->goodsItem()->params().value, std::optional<QString>(QStringLiteral("牛奶")));
    // The focus may rest on a widget inside the grid, so ancestry is tested and not equality.
    // focusWidget() can be null for a while, which is why it is checked first.
    EXPECT_EVENTUALLY(QApplication::focusWidget() && form->detailGrid()->isAncestorOf(QApplication::focusWidget()));
}

// Opened for a customer, the form shows the detail view at once and asks for its prices only
// after the customer came; each line of a record is a row; the price level is blue for a purchase
// level, pink for the others.
TEST_F(PriceTrackFormTest, CustomerOpensItsPricesOneRowPerLine)
{
    // Holding the partner back opens a clear gap: a form that listed prices without waiting would
    // do so before the partner is known, and the checks on the request count and its query below
    // would show it.
    partnerDelayMs = 100;
    PriceTrackForm *form = open({.tpId = 3});
    EXPECT_TRUE(form->detailShown());
    EXPECT_TRUE(form->detailGrid()->isVisible());
    waitRows(form->detailCtrl(), 4);
    // Finds the first request to each path, with -1 for none seen. The check after the loop also
    // fails when no prices were asked for, since tpAt >= 0 can never be below -1.
    int tpAt = -1;
    int detailAt = -1;
    for (int i = 0; i < server.requests().size(); ++i) {
        if (server.requests()[i].path == u"base/tp/list" && tpAt < 0)
            tpAt = i;
        if (server.requests()[i].path == u"report/price_track/detail" && detailAt < 0)
            detailAt = i;
    }
    EXPECT_TRUE(tpAt >= 0 && tpAt < detailAt);
    ASSERT_EQ(detailAsks().size(), 1);
    EXPECT_EQ(detailAsks()[0].query.queryItemValue("tp_id"), QStringLiteral("3"));
    EXPECT_EQ(detailAsks()[0].query.queryItemValue("tp_type"), QStringLiteral("1"));
    EXPECT_FALSE(detailAsks()[0].query.hasQueryItem("goods_id"));
    EXPECT_EQ(form->partnerItem()->params().value, std::optional<QString>(QStringLiteral("客户甲")));

    // Rows follow the records and, within a record, its lines: indexes 0 to 2 come from the "S"
    // record and index 3 from the "P" record. The record's own fields are repeated on its rows.
    const std::vector<DataRowPtr> rows = form->detailCtrl().rows();
    QStringList specs;
    for (const DataRowPtr &r : rows) {
        specs << value(r, "spec_name").toString();
        EXPECT_EQ(value(r, "tp_name").toString(), QStringLiteral("客户甲"));
        EXPECT_TRUE(formgrid::shownText(form->detailCtrl(), r, "update_time").startsWith(u"2026-03-01 10:00"))
            << "the record's time in the firm's format";
        EXPECT_EQ(value(r, "goods_id").toLongLong(), 1);
    }
    EXPECT_EQ(specs, (QStringList{"瓶", "箱", "板", "瓶"}));
    EXPECT_EQ(formgrid::shownText(form->detailCtrl(), rows[1], "price"), QStringLiteral("45"));
    EXPECT_EQ(formgrid::shownText(form->detailCtrl(), rows[1], "discount"), QStringLiteral("0.9"));
    EXPECT_EQ(formgrid::shownText(form->detailCtrl(), rows[1], "edit_track_price"), QStringLiteral("修改跟踪价"));
    EXPECT_EQ(fields(form->detailCtrl()),
              (QStringList{"goods_photo", "goods_code", "goods_name", "tp_name", "spec_name", "level_name", "price",
                           "discount", "final_price", "edit_track_price", "update_time"}));

    // The level column is looked up so its renderer can be called directly, which checks the
    // colour without reading pixels.
    const auto level = std::find_if(form->detailCtrl().columns->begin(), form->detailCtrl().columns->end(),
                                    [](const DataColumnPtr &c) { return c->field == u"level_name"; });
    ASSERT_NE(level, form->detailCtrl().columns->end());
    // Row 0 has level type "S" and must be pink, row 3 has type "P" and must be blue. The values
    // are in AARRGGBB order, so the leading FF means opaque.
    const std::pair<size_t, QRgb> colours[] = {{0, 0xFFFF719F}, {3, 0xFF2C9CFE}};
    for (const auto &[index, rgb] : colours) {
        SCOPED_TRACE(index);
        DataColumnRendererContext ctx;
        ctx.row = rows[index].get();
        ctx.column = level->get();
        const DataCellView view = (*level)->renderer(ctx);
        EXPECT_TRUE(view.bold);
        // This has to be an ASSERT, as the next line dereferences the optional colour.
        ASSERT_TRUE(view.color);
        EXPECT_EQ(view.color->rgba(), rgb);
    }
    shot(m_window.get(), QStringLiteral("price_track_detail_view"));
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("price_track_detail_view.png")));
}

// Deleting asks first; "no" sends nothing, "yes" sends the row's four keys and removes only that
// row, without listing again. A row without its level is not deleted.
TEST_F(PriceTrackFormTest, DeleteSendsTheFourKeysAndRemovesTheRow)
{
    PriceTrackForm *form = open({.tpId = 3});
    waitRows(form->detailCtrl(), 4);
    server.onJson("DELETE", "report/price_track/detail", ok(Json()));
    // Row index 1 is the 箱 line: goods 1, partner 3, level 2, spec 11. The same four numbers are
    // expected in the request body below.
    formgrid::clickCell(form->detailGrid(), m_window.get(), 1, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除当前跟踪价吗?")));
    ConfirmDialog *dialog = topRoute() ? topRoute()->findChild<ConfirmDialog *>() : nullptr;
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(topRoute() == nullptr);
    // A request that must not come cannot be waited for, so a wrongly sent one gets a short time
    // to arrive before the log is checked.
    QTest::qWait(30);
    EXPECT_TRUE(detailAsks("DELETE").isEmpty());

    formgrid::clickCell(form->detailGrid(), m_window.get(), 1, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(detailAsks("DELETE").size() == 1);
    // The whole body is compared, so a surplus key fails the test just as a missing one does.
    EXPECT_EQ(detailAsks("DELETE")[0].bodyJson(),
              (Json{{"goods_id", 1}, {"tp_id", 3}, {"level_id", 2}, {"spec_id", 11}}));
    // The server would still answer four rows, so three can only come from removing the row
    // locally.
    waitRows(form->detailCtrl(), 3);
    QStringList specs;
    for (const DataRowPtr &r : form->detailCtrl().rows())
        specs << value(r, "spec_name").toString();
    EXPECT_EQ(specs, (QStringList{"瓶", "板", "瓶"}));
    EXPECT_EQ(detailAsks().size(), 1) << "nothing is listed again";

    // A refused delete keeps the row.
    server.onJson("DELETE", "report/price_track/detail", Json{{"retCode", -1}, {"msg", "不能删除"}, {"data", nullptr}});
    // The count stays at three from the delete above. The second DELETE in the log shows that the
    // request was really sent and that the refusal is what kept the row.
    formgrid::clickCell(form->detailGrid(), m_window.get(), 0, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(detailAsks("DELETE").size() == 2);
    QTest::qWait(30);
    EXPECT_EQ(form->detailCtrl().rows().size(), 3u);
}

// Escape in the detail grid clears the goods, then the partner, each time listing again; an
// opening id is fetched once, so a cleared choice stays cleared; with nothing left the goods
// view shows.
TEST_F(PriceTrackFormTest, EscapeClearsTheGoodsThenThePartner)
{
    PriceTrackForm *form = open({.goodsId = 1, .tpId = 3});
    waitRows(form->detailCtrl(), 4);
    ASSERT_TRUE(form->goods() && form->partner());
    EXPECT_EQ(detailAsks()[0].query.queryItemValue("goods_id"), QStringLiteral("1"));
    EXPECT_EQ(detailAsks()[0].query.queryItemValue("tp_id"), QStringLiteral("3"));

    // The state expected after one press of Escape: whether goods and partner are still chosen,
    // whether the detail view shows, and whether the latest listing carried goods_id and tp_id.
    struct Step
    {
        bool goods, partner, detailShown, askedGoods, askedTp;
    };
    // The first press drops the goods and keeps the partner, so the detail view stays and the
    // query has only tp_id. The second drops the partner too: the goods view returns, yet the
    // detail grid still lists once more, without a filter.
    const Step steps[] = {{false, true, true, false, true}, {false, false, false, false, false}};
    // Starts at the one listing made on opening; two presses take it to 2 and then 3.
    int asks = 1;
    for (const Step &step : steps) {
        SCOPED_TRACE(asks);
        // Clicking a cell puts the focus inside the detail grid, where the key press has to be
        // delivered.
        formgrid::clickCell(form->detailGrid(), m_window.get(), 0, QStringLiteral("tp_name"));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && form->detailGrid()->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Escape);
        ++asks;
        EXPECT_EVENTUALLY(int(detailAsks().size()) == asks);
        EXPECT_EQ(form->goods().has_value(), step.goods);
        EXPECT_EQ(form->partner().has_value(), step.partner);
        EXPECT_EQ(form->detailShown(), step.detailShown);
        const QUrlQuery query = detailAsks().last().query;
        EXPECT_EQ(query.hasQueryItem("goods_id"), step.askedGoods);
        EXPECT_EQ(query.hasQueryItem("tp_id"), step.askedTp);
        // Lets the reload finish before the next click, so that the click does not land on a grid
        // whose rows are being replaced.
        waitRows(form->detailCtrl(), 4);
    }
    // Still one lookup after two reloads, so the opening id was not fetched again.
    EXPECT_EQ(server.requestsTo("base/goods/info").size(), 1);
    EXPECT_TRUE(form->goodsGrid()->isVisible());
    EXPECT_EQ(form->goodsItem()->params().value.value_or(QString()), QString());
}

// With the main picture switched off, neither view has a picture column.
TEST_F(PriceTrackFormTest, MainPictureOffLeavesNoPictureColumn)
{
    // The setting is changed before the form is opened, on a copy of the default list in which
    // only the picture entry is switched off.
    QList<BaseFieldConfigData> fieldsList = BaseField::defaultFieldList();
    for (BaseFieldConfigData &f : fieldsList)
        if (f.fieldKey == BaseField::kImageKey)
            f.state = 0;
    BaseField::setGoodsFieldList(fieldsList);
    PriceTrackForm *form = open();
    for (FormGridController *ctrl : {&form->gridCtrl(), &form->detailCtrl()}) {
        const QStringList shown = fields(*ctrl);
        EXPECT_FALSE(shown.contains(QStringLiteral("goods_photo")));
        // Without this check an empty column list would also pass the one above.
        EXPECT_TRUE(shown.contains(QStringLiteral("goods_name")));
    }
    EXPECT_EQ(fields(form->gridCtrl()), (QStringList{"goods_code", "goods_name", "pur_price", "sale_price"}));
}

// The edit cell opens the editor with the row's record and its partner in a dialog 500 wide; the
// rows are listed again after the dialog closes only when a save happened there. A partner that
// cannot be fetched opens nothing.
TEST_F(PriceTrackFormTest, EditorOpensForARowAndASaveListsAgain)
{
    PriceTrackForm *form = open({.goodsId = 1});
    waitRows(form->detailCtrl(), 4);
    // Waits until the top route holds an edit page, then runs a few rounds of events so the dialog
    // can settle. It returns null when no page appears, so callers assert first. The pointer
    // belongs to the open dialog; do not use it after closing that route.
    const auto editor = [this]() -> PriceTrackEditPage * {
        PriceTrackEditPage *page = nullptr;
        EXPECT_EVENTUALLY(topRoute() && (page = topRoute()->findChild<PriceTrackEditPage *>()) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    };

    // Row index 2 is the 板 line, but the editor must receive the full record it belongs to, with
    // its three lines in order.
    formgrid::clickCell(form->detailGrid(), m_window.get(), 2, QStringLiteral("edit_track_price"));
    PriceTrackEditPage *page = editor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(server.requestsTo("base/tp/list").last().query.queryItemValue("id"), QStringLiteral("3"));
    EXPECT_EQ(page->args().goodsId, 1);
    EXPECT_EQ(page->args().tpData.id, 3);
    EXPECT_TRUE(page->args().canOpenBill);
    EXPECT_EQ(page->args().trackData.levelId, 2);
    ASSERT_EQ(page->args().trackData.detail.size(), 3) << "the record's every line";
    EXPECT_EQ(page->args().trackData.detail[1].specName, QStringLiteral("箱"));
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("修改跟踪价")));
    EXPECT_EQ(page->window()->width() >= PriceTrackForm::kEditorWidth, true);
    // The form was opened with a goods only, so partner 3 can only have come from the edited row.
    EXPECT_EQ(form->partner() ? form->partner()->id : std::nullopt, std::optional<qint64>(3));
    shot(m_window.get(), QStringLiteral("price_track_editor"));
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("price_track_editor.png")));
    topRoute()->close();
    EXPECT_EVENTUALLY(topRoute() == nullptr);
    QTest::qWait(30);
    const int loads = int(detailAsks().size());
    EXPECT_EQ(loads, 1) << "choosing the row's partner lists nothing; only the partner is shown";

    // The modify cell is a second way into the same editor, tried here on another row.
    formgrid::clickCell(form->detailGrid(), m_window.get(), 0, FormGridController::modifyField);
    page = editor();
    ASSERT_NE(page, nullptr);
    // The save posts to the path that also serves the listing, but detailAsks() counts GET by
    // default, so the save does not disturb the load count.
    server.onJson("POST", "report/price_track/detail", ok(Json()));
    click(page->findChild<ExIconButton *>(QStringLiteral("priceTrackPrice")));
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QWidget *>(QStringLiteral("priceTrackPriceSave")));
    // The price dialog lies on top of the editor. The topRoute() closed further down is expected
    // to be the editor itself, once the save is done and this dialog has gone.
    click(topRoute()->findChild<QWidget *>(QStringLiteral("priceTrackPriceSave")));
    EXPECT_EVENTUALLY(page->hasSaved());
    EXPECT_EQ(int(detailAsks().size()), loads) << "not while the editor is open";
    ASSERT_NE(topRoute(), nullptr);
    topRoute()->close();
    EXPECT_EVENTUALLY(int(detailAsks().size()) == loads + 1);
    EXPECT_EQ(detailAsks().last().query.queryItemValue("page"), QStringLiteral("1"));

    // From here on the lookup finds nobody. The two earlier openings made one partner request
    // each, so the third shows that a double click looks the partner up again although the form
    // already has partner 3.
    knownPartner = false;
    formgrid::doubleClickCell(form->detailGrid(), m_window.get(), 0, QStringLiteral("spec_name"));
    EXPECT_EVENTUALLY(server.requestsTo("base/tp/list").size() == 3);
    QTest::qWait(50);
    EXPECT_EQ(topRoute(), nullptr) << "no editor without its partner";
}

// The partner item opens the paged selector of partners, each shown by its phone and name; the
// choice lists its prices, the clear button lists again without it.
TEST_F(PriceTrackFormTest, PartnerIsChosenAndCleared)
{
    PriceTrackForm *form = open();
    waitRows(form->gridCtrl(), 2);
    // With no opening ids the goods view is showing, and the partner is chosen from there.
    click(form->partnerItem()->valueArea());
    // Assigned inside the polled condition; the cast gives null while some other widget is on top,
    // so polling goes on until the selector is there with its rows.
    SuperSelector *selector = nullptr;
    EXPECT_EVENTUALLY((selector = qobject_cast<SuperSelector *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      selector->list()->rowCount() >= 2);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->windowTitle(), QStringLiteral("往来单位"));
    // The row text is phone and name joined without a space: "139" and "客户乙".
    EXPECT_EQ(selector->list()->rowText(1), QStringLiteral("139客户乙"));
    const auto ask = server.requestsTo("base/tp/list").last().query;
    EXPECT_EQ(ask.queryItemValue("page_size"), QStringLiteral("20"));
    SuperSelectorList *list = selector->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
    EXPECT_EVENTUALLY(form->partner().has_value());
    EXPECT_EQ(form->partner()->id, 4);
    // The detail listings run 1 on opening, 2 after the choice and 3 after clearing.
    EXPECT_EVENTUALLY(detailAsks().size() == 2);
    EXPECT_EQ(detailAsks().last().query.queryItemValue("tp_id"), QStringLiteral("4"));
    EXPECT_EVENTUALLY(form->detailGrid()->isVisible());
    // The clear button exists only while a partner is chosen: it must be there now, and the getter
    // must give null again at the end.
    ASSERT_NE(form->partnerItem()->clearButton(), nullptr);
    click(form->partnerItem()->clearButton());
    EXPECT_EVENTUALLY(!form->partner().has_value());
    EXPECT_EVENTUALLY(detailAsks().size() == 3);
    EXPECT_FALSE(detailAsks().last().query.hasQueryItem("tp_id"));
    EXPECT_TRUE(form->goodsGrid()->isVisible());
    EXPECT_EQ(form->partnerItem()->clearButton(), nullptr);
}

// The goods item opens the paged selector of goods at the firm's default level, each shown by its
// code and name with the search text in orange; the choice lists the goods' prices.
TEST_F(PriceTrackFormTest, GoodsIsChosenWithTheSearchMarked)
{
    const std::vector<Json> catalogue{
        goodsInfo(1),
        Json{{"id", 2}, {"name", "面包"}, {"code", "G2"}, {"unit_id", 1}, {"unit_default_spec_id", 10}, {"status", 1}}};
    // The handler captures the catalogue by value, so it keeps its own copy for as long as the
    // server holds the handler.
    server.on("GET", "base/goods/list", [catalogue](const StandinServer::Request &r) {
        return StandinServer::Reply::json(ok(goodsCataloguePage(catalogue, r)));
    });
    // Set before the selector opens, because its goods request must carry this level as
    // default_lvl_id.
    Firm::config->defaultPriceLevelId = 2;
    PriceTrackForm *form = open();
    waitRows(form->gridCtrl(), 2);
    click(form->goodsItem()->valueArea());
    SuperSelector *selector = nullptr;
    EXPECT_EVENTUALLY((selector = qobject_cast<SuperSelector *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      selector->list()->rowCount() == 2);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->windowTitle(), QStringLiteral("商品列表"));
    const auto first = server.requestsTo("base/goods/list").first().query;
    EXPECT_EQ(first.queryItemValue("default_lvl_id"), QStringLiteral("2"));
    EXPECT_EQ(first.queryItemValue("page_size"), QStringLiteral("20"));
    EXPECT_EQ(selector->list()->rowText(1), QStringLiteral("G2面包"));

    selector->searchBox()->field()->setFocus();
    // The character has no key of its own, so it is sent as the text of an unknown key. Of the two
    // names only 面包 contains 面, so one row remains.
    QTest::sendKeyEvent(QTest::Click, selector->searchBox()->field(), Qt::Key_unknown, QStringLiteral("面"),
                        Qt::NoModifier);
    EXPECT_EVENTUALLY(selector->list()->rowCount() == 1 && !selector->paging().loading);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Scans the painted list and stops at the first pixel of the exact colour. QColor::rgb() gives
    // an opaque value on both sides, so transparency does not affect the match.
    const QImage shown = selector->list()->viewport()->grab().toImage();
    bool orange = false;
    for (int y = 0; y < shown.height() && !orange; ++y)
        for (int x = 0; x < shown.width() && !orange; ++x)
            orange = shown.pixelColor(x, y).rgb() == QColor::fromRgba(PriceTrackForm::kHitColor).rgb();
    EXPECT_TRUE(orange) << "the search text is drawn in orange";

    SuperSelectorList *list = selector->list();
    // After the search, row 0 is goods 2, which stood at index 1 before.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(0).center());
    EXPECT_EVENTUALLY(form->goods().has_value());
    EXPECT_EQ(form->goods()->id, 2);
    EXPECT_EVENTUALLY(detailAsks().size() == 2 && form->detailGrid()->isVisible());
    EXPECT_EQ(detailAsks().last().query.queryItemValue("goods_id"), QStringLiteral("2"));
    // A lookup by id would answer 牛奶, so 面包 shows that the chosen selector entry itself supplied
    // the name.
    EXPECT_EQ(form->goodsItem()->params().value, std::optional<QString>(QStringLiteral("面包")));
}
