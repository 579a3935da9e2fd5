/*
 * Drives the goods list form in its plain and its shop variant through clicks and key presses in a
 * window, with a test server answering its requests. The fixture fills the global firm settings
 * and a catalogue which the list route reads when a request comes in, so a test changes the goods
 * by editing the catalogue before it opens or reloads the list. A test opens the form as a tab,
 * waits until the expected number of rows is loaded, acts, and then compares the recorded
 * requests, the form's model and the grid's cells. Loading is asynchronous: results are polled
 * for, and where a reload is to be proved by counting requests, the count is taken before the
 * action. The firm settings and preferences outlive a test, so they are set up and cleared around
 * it.
 */
#include "forms/bill/bill_form_fixture.h"

#include "forms/goods/goods_list_form.h"
#include "forms/report/price/price_track_form.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/base_field.h"
#include "model/goods_info_model.h"
#include "pages/base/goods/batch_edit_name.h"
#include "pages/base/goods/batch_edit_price.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/base/goods/goods_list_filter.h"
#include "print/print_label_form.h"
#include "util/json_variant.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/editor/item_editor.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_pointer.h"
#include "widgets/grid/form_grid_test_support.h"
#include "forms/form_grid_clicks.h"
#include "widgets/list/class_tree_view.h"
#include "widgets/list/goods_class_tree_panel.h"
#include "widgets/text/super_rich_text.h"
#include "support/goods_catalogue.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The grid's tick box column. Clicking it checks a row without making use of any goods field.
const QString kCheck = FormGridController::checkField;

// Builds a price level of firm 1. The name goes through fromUtf8 because the levels have Chinese
// names; fromLatin1 would turn each byte of them into a character of its own. The id must match
// the "price_id" of goodsRow, or the level's column finds no price.
PriceLevelData level(qint64 id, const char *type, const char *name)
{
    PriceLevelData l;
    l.id = id;
    l.firmId = 1;
    l.sys = false;
    l.type = QString::fromLatin1(type);
    l.name = QString::fromUtf8(name);
    return l;
}

// Builds an attribute type. Its id is what the "type_id" of a goods' attribute values refers to,
// and what the column name ends in: 7 gives "attr_7".
AttrTypeData attrType(qint64 id, const char *name)
{
    AttrTypeData a;
    a.id = id;
    a.name = QString::fromUtf8(name);
    return a;
}

// A goods of "base/goods/list" with its prices at the three levels, two values of attribute 7 and
// stock in warehouses 1 and 2.
Json goodsRow(qint64 id)
{
    // The code is the id padded to three digits, so 4 gives "G004" and 100 gives "G100"; the
    // search test depends on that. The limits 5 and 100 come back as the text "5~100", and the
    // warehouse stock of 2 and 3 adds up to the "stock_qty" of 5.
    return Json{{"id", id},
                {"code", QStringLiteral("G%1").arg(id, 3, 10, QChar('0')).toStdString()},
                {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                {"barcode", QStringLiteral("69%1").arg(id).toStdString()},
                {"status", 1},
                {"create_time", "2026-03-01 10:00:00"},
                {"photo", ""},
                {"class_name", "杯具"},
                {"unit_name", "个"},
                {"spec_name", "个"},
                {"type", 0},
                {"stock_qty", 5},
                {"stock_price", 3},
                {"stock_warn", true},
                {"lower_limit", 5},
                {"upper_limit", 100},
                {"exp_days", 30},
                {"on_shelves", true},
                {"shelves_time", "2026-03-02 09:00"},
                {"moq", 2},
                {"price", Json::array({Json{{"price_id", 1}, {"price", 10}, {"price_name", "批发价"}},
                                       Json{{"price_id", 2}, {"price", 12}, {"price_name", "零售价"}},
                                       Json{{"price_id", 3}, {"price", 6}, {"price_name", "进货价"}}})},
                {"attr_list", Json::array({Json{{"id", 70}, {"name", "棉"}, {"type_id", 7}},
                                           Json{{"id", 71}, {"name", "麻"}, {"type_id", 7}}})},
                {"whse_list", Json::array({Json{{"whse_id", 1}, {"qty", 2}, {"whse_name", "仓1"}},
                                           Json{{"whse_id", 2}, {"qty", 3}, {"whse_name", "仓2"}}})}};
}

// Parses a row into the record that the goods pages hand back as their answer. The check is an
// EXPECT because gtest's ASSERT only works in functions returning void; a row that fails to parse
// marks the test failed and gives an empty record.
GoodsListData record(const Json &row)
{
    Result<GoodsListData> r = GoodsListData::fromJson(row);
    EXPECT_TRUE(r.ok());
    return r ? *r : GoodsListData{};
}

} // namespace

// Sets up the firm, the routes and the catalogue shared by the tests below, and holds the helpers
// that find cells, menus and pages. gtest makes a new object for each test, so the catalogue and
// the count start fresh, while the static Firm, BaseField and Prefs do not.
class GoodsListFormTest : public BillFormFixture
{
protected:
    // Distance in pixels from the left edge of the tick column's title to the point clicked in
    // tickHeader.
    static constexpr int kCheckInset = 9;

    void SetUp() override
    {
        // Runs first, since the lines below already use the inherited window and server.
        BillFormFixture::SetUp();
        placeWorkAreaInNavigator();
        m_window->resize(1400, 800);
        // Stored settings change what a form opens with: a class width left over from another run
        // would break the check for the default of 260.
        for (const QString &key : {GoodsListForm::kCheckMapKey, GoodsListForm::kClassWidthKey, GoodsListForm::kFilterKey,
                                   GoodsListForm::kMallFilterKey, GoodsListForm::kGridKey})
            Prefs::getInstance().remove(key);
        BaseField::resetForTest();
        // Both variants share one route name and are told apart by the "mall" argument alone: 0 is
        // the plain list, 1 the shop's.
        addModule(101, QStringLiteral("GoodsListForm"), Json{{"mall", 0}});
        addModule(702, QStringLiteral("GoodsListForm"), Json{{"mall", 1}});
        // The id is built from the present length of the module list, so the routes get different
        // ids as the list grows.
        for (const char *route : {"StockQueryInfoForm", "PriceTrackForm", "GoodsEditPage", "GoodsInfoPage"})
            addModule(900 + int(Firm::moduleList.size()), QString::fromLatin1(route), std::nullopt);
        // The cost right is on unless a test withdraws it, which the tests on hidden costs do
        // before they open the form.
        Firm::data.viewCostPrice = true;
        Firm::data.modifyGoods = true;
        // The three ids are the price ids in goodsRow, so the columns lvl_1 to lvl_3 have values.
        // Level 3 is the purchase level, the one that goes blank without the cost right.
        Firm::priceLevelList = {level(1, "S", "批发价"), level(2, "R", "零售价"), level(3, "P", "进货价")};
        // Type 8 has no value in goodsRow: its column appears but stays empty, which the first
        // test checks.
        Firm::attrTypeList = {attrType(7, "材质"), attrType(8, "产地")};
        // Three warehouses, of which goodsRow has stock in the first two.
        setWarehouses(3);
        Firm::config->colorTypeOpen = true;
        Firm::config->sizeTypeOpen = true;
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        Firm::config->openBatch = false;
        for (qint64 id = 1; id <= 3; ++id)
            catalogue.push_back(goodsRow(id));
        // The catalogue, searched by "q" in the code or the name, a page of "page_size" at a time.
        server.on("GET", "base/goods/list", [this](const StandinServer::Request &r) {
            // The catalogue is read when the request arrives, not here, so rows that a test adds
            // or replaces show up at the next load without registering the route again.
            return StandinServer::Reply::json(ok(goodsCataloguePage(catalogue, r)));
        });
        server.on("GET", "base/goods/count", [this](const StandinServer::Request &) {
            // Answers the catalogue's size unless a test sets countAnswer to claim more goods than
            // it serves.
            return StandinServer::Reply::json(ok(Json{{"count", countAnswer.value_or(qint64(catalogue.size()))}}));
        });
        // No classes by default; the tests that need some register this route again with their own
        // answer.
        server.onJson("GET", "base/goods_class/list", ok(Json::array()));
    }

    void TearDown() override
    {
        // The base tears down while the firm's lists are still filled; they are emptied after it.
        BillFormFixture::TearDown();
        // These are static and would otherwise carry this test's levels, attributes and warehouses
        // into the next one.
        Firm::priceLevelList.clear();
        Firm::attrTypeList.clear();
        Firm::warehouseList.clear();
        Firm::defaultWarehouse.reset();
        BaseField::resetForTest();
        // Removed last, so that nothing a form stored up to this point reaches the next test.
        for (const QString &key : {GoodsListForm::kCheckMapKey, GoodsListForm::kClassWidthKey, GoodsListForm::kFilterKey,
                                   GoodsListForm::kMallFilterKey, GoodsListForm::kGridKey})
            Prefs::getInstance().remove(key);
    }

    // Replaces the list instead of adding to it, so a test may call it again after SetUp:
    // setWarehouses(25) leaves 25 warehouses, not 28. The ids run from 1 to n.
    static void setWarehouses(int n)
    {
        Firm::warehouseList.clear();
        for (int i = 1; i <= n; ++i)
            Firm::warehouseList.append(BillFixture::whse(i, QStringLiteral("仓%1").arg(i)));
    }

    // Opens the list as a tab and waits for its first page.
    GoodsListForm *open(qint64 mall, size_t rows)
    {
        // The variant is given twice, to the form's arguments and to the tab's route parameters,
        // and the two must agree.
        auto *form = new GoodsListForm({.mall = mall});
        FormRoutes::inst().newTab(form, QStringLiteral("GoodsListForm"), QVariantMap{{QStringLiteral("mall"), mall}});
        EXPECT_EQ(tabs().selectedContent(), form);
        // The number must be exactly what the first page holds, for waitRows compares for
        // equality. With pages of 100, a larger catalogue still gives 100 rows.
        waitRows(form, rows);
        return form;
    }

    // Waits until the grid is set up, idle and holding exactly this many rows. After a reload that
    // leaves the number unchanged the count proves nothing, so tests that care about the request
    // itself also look at what the server received.
    static void waitRows(GoodsListForm *form, size_t rows)
    {
        EXPECT_EVENTUALLY(form->gridCtrl().isInit && !form->gridCtrl().isLoading() &&
                          form->gridCtrl().rows().size() == rows);
        // Lets events left over from the load run before the caller maps cells to points in the
        // window.
        QApplication::processEvents();
    }

    DataGrid *dataGrid(GoodsListForm *form) const { return form->grid()->grid(); }

    // The point is in window coordinates: clickAt and doubleClickInWindow take it as it is,
    // without mapping.
    QPoint cellPoint(GoodsListForm *form, int rowIdx, const QString &field)
    {
        return formgrid::cellOrCheckPoint(form->grid(), rowIdx, field);
    }

    void clickAt(QPoint p, Qt::MouseButton button = Qt::LeftButton) { clickInWindow(m_window.get(), p, button); }

    void clickCell(GoodsListForm *form, int rowIdx, const QString &field, Qt::MouseButton button = Qt::LeftButton)
    {
        clickAt(cellPoint(form, rowIdx, field), button);
    }

    void doubleClickCell(GoodsListForm *form, int rowIdx, const QString &field)
    {
        doubleClickInWindow(m_window.get(), cellPoint(form, rowIdx, field));
    }

    // Checks the whole list through the tick box in the column header. The column sits in the
    // strip frozen at the left, so the title is looked up there and not among the scrolling
    // columns. The ASSERT leaves only this helper, and the test itself goes on.
    void tickHeader(GoodsListForm *form)
    {
        auto *strip = dynamic_cast<DataColumnsStrip *>(dataGrid(form)->part(DataGridStackName::LeftFrozenColumns));
        ASSERT_TRUE(strip);
        // The rectangle is empty until the strip has been laid out, and a click computed from it
        // would miss.
        EXPECT_EVENTUALLY(!strip->titleRect(kCheck).isEmpty());
        const QRect title = strip->titleRect(kCheck);
        // Aims near the left edge instead of the middle of the title, then maps from the strip to
        // the window, as clickAt expects.
        clickAt(strip->mapTo(m_window.get(), QPoint(title.left() + kCheckInset, title.center().y())));
    }

    // Needs the menu to be open, so the tests right-click a row first.
    void tapMenu(GoodsListForm *form, const char *name)
    {
        formgrid::tapMenu(form->gridCtrl(), name);
    }

    // Collects the object names of the menu buttons that end in "Entry", leaving out those that
    // start with "formGrid", so only the list's own items remain. The result is compared as an
    // ordered list, which makes the order of the items part of the check.
    QStringList menuEntries(GoodsListForm *form)
    {
        QStringList out;
        EXPECT_EVENTUALLY(form->gridCtrl().menuSheet.panel() != nullptr);
        // Checked again because a failed EXPECT does not stop the function; without a panel the
        // result is empty.
        if (QWidget *panel = form->gridCtrl().menuSheet.panel())
            for (ExIconButton *b : panel->findChildren<ExIconButton *>())
                if (b->objectName().endsWith(QLatin1String("Entry")) && !b->objectName().startsWith(QLatin1String("formGrid")))
                    out << b->objectName();
        return out;
    }



    static QStringList fields(const std::vector<DataColumnPtr> &columns)
    {
        QStringList out;
        for (const DataColumnPtr &c : columns)
            out << c->field;
        return out;
    }

    // Takes the columns in their order in the grid's state and does not look at the hide flag, so
    // a hidden column counts for positions too. The first test filters by that flag itself.
    static QStringList shownFields(GoodsListForm *form)
    {
        return fields(form->gridCtrl().stateManager->columnState().columns());
    }

    // The raw value behind a cell, before any formatting. A missing row or cell gives a null
    // QVariant, which reads as "" or 0, so an expected blank does not tell a missing cell from an
    // empty one. Use shown() where that matters for the column.
    static QVariant cell(const DataRowPtr &row, const char *field)
    {
        const DataCell *c = row ? row->cell(QString::fromLatin1(field)) : nullptr;
        return c ? c->value() : QVariant();
    }

    // The text the user sees: the column's renderer decides if there is one, otherwise the
    // column's formatter. For stock_warn the raw value is true while the text is "5~100". The row
    // must not be null.
    static QString shown(GoodsListForm *form, const DataRowPtr &row, const char *field)
    {
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (c->field == QString::fromLatin1(field)) {
                if (c->renderer) {
                    // The renderer gets the cell, row and column as the grid would pass them, so a
                    // text that combines several fields of a row can be built here as well.
                    DataColumnRendererContext ctx;
                    ctx.cell = row->cell(c->field);
                    ctx.row = row.get();
                    ctx.column = c.get();
                    return c->renderer(ctx).text;
                }
                return c->formattedValueForDisplay(row->cell(c->field));
            }
        // Not an empty string, so that a column which is absent cannot pass for one that shows
        // nothing.
        return QStringLiteral("<no column>");
    }

    // A toolbar button pressed through the window, as the mouse does.
    void pressButton(GoodsListForm *form, const char *name)
    {
        // The name is looked up below the form, not in the whole window, so another open tab
        // cannot supply a button of the same name.
        auto *button = form->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        clickAt(button->mapTo(m_window.get(), button->rect().center()));
    }

    // The page on top of the navigator, or null. A qobject_cast of it is null both when nothing is
    // open and when another page is on top, which is why the tests poll it. Dialog sheets are
    // asked for through topRoute() instead.
    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }

    // What the server has. Change it before the action that reloads, since the route reads it at
    // the request.
    std::vector<Json> catalogue;
    // The answer to the count request when set; it lets a test claim 300 goods while one page of
    // 100 is loaded.
    std::optional<qint64> countAnswer;
};

// The goods fields give the first columns in their configured order; the shop's variant leaves
// out the remark, description and creation columns, shows the shelving ones and sends no type.
TEST_F(GoodsListFormTest, ColumnsFollowTheFieldSettingsAndTheVariant)
{
    // Starts from an empty field list, so only the five fields appended below decide the first
    // columns.
    BaseField::goodsFieldList() = {};
    // The picture and the barcode are switched off with state 0. They stand before and behind the
    // code and the name here, so their absence shows in "code" and "name" directly following the
    // action columns.
    for (const auto &[key, state] : {std::pair{"主图", 0}, std::pair{"货号", 1}, std::pair{"品名", 1},
                                     std::pair{"条码", 0}, std::pair{"备注", 1}}) {
        BaseFieldConfigData f;
        f.fieldKey = QString::fromUtf8(key);
        f.state = state;
        BaseField::goodsFieldList().append(f);
    }
    struct Case
    {
        const char *name;
        qint64 mall;
        bool shop;
    };
    for (const Case c : {Case{"goods", 0, false}, Case{"shop goods", 1, true}}) {
        SCOPED_TRACE(c.name);
        // Forgets the requests of the variant before, so that sent[0] below is the first one this
        // form makes.
        server.clearRequests();
        GoodsListForm *form = open(c.mall, 3);
        QStringList all;
        // Inside this loop c is a column and hides the case of the same name; after it, c is the
        // case again.
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            if (!c->hide)
                all << c->field;
        // Four action columns, then at least the code and the name.
        ASSERT_GE(all.size(), 6);
        QStringList actions = all.mid(0, 4);
        // The two lists are sorted before the comparison, so only which four columns come first is
        // checked, not their order among themselves.
        actions.sort();
        QStringList expected{FormGridController::rowNumberField, FormGridController::delField,
                             FormGridController::modifyField, kCheck};
        expected.sort();
        EXPECT_EQ(actions, expected);
        EXPECT_EQ(all.mid(4, 2), (QStringList{"code", "name"}));
        // In the plain list these columns must be there and in the shop's they must not; the next
        // loop checks the reverse for the shelving columns.
        for (const char *field : {"comment", "description", "create_time"})
            EXPECT_EQ(all.contains(QString::fromLatin1(field)), !c.shop) << field;
        for (const char *field : {"on_shelves", "shelves_time", "moq"})
            EXPECT_EQ(all.contains(QString::fromLatin1(field)), c.shop) << field;
        EXPECT_TRUE(all.contains("attr_7") && all.contains("attr_8") && all.contains("lvl_3"));
        const auto sent = server.requestsTo("base/goods/list");
        ASSERT_FALSE(sent.isEmpty());
        // The plain list asks for type "0", while the shop's leaves the parameter out altogether
        // instead of sending it empty.
        EXPECT_EQ(sent[0].query.hasQueryItem("type"), !c.shop);
        if (!c.shop)
            EXPECT_EQ(sent[0].query.queryItemValue("type"), "0");
        for (const char *flag : {"get_price", "show_attr", "show_class"})
            EXPECT_EQ(sent[0].query.queryItemValue(flag), "true") << flag;
        // Stock per warehouse is asked for only once the stock switch is on.
        EXPECT_FALSE(sent[0].query.hasQueryItem("show_stock"));
        EXPECT_EQ(sent[0].query.queryItemValue("page_size"), "100");

        const DataRowPtr row = form->gridCtrl().rows()[0];
        // The value comes from the price entry with "price_id" 2, not from the second column by
        // position.
        EXPECT_EQ(cell(row, "lvl_2").toDouble(), 12);
        // Two values of one attribute type share a cell, joined by a comma.
        EXPECT_EQ(cell(row, "attr_7").toString(), QStringLiteral("棉,麻"));
        // A missing cell, a null value and an empty text are all accepted for an attribute the
        // goods does not have.
        EXPECT_FALSE(row->cell(QStringLiteral("attr_8")) && !cell(row, "attr_8").isNull() &&
                     !cell(row, "attr_8").toString().isEmpty());
        EXPECT_EQ(shown(form, row, "stock_warn"), QStringLiteral("5~100"));
        if (c.shop)
            EXPECT_EQ(shown(form, row, "on_shelves"), QStringLiteral("已上架"));
        // Closes this variant's tab before the next one opens, so that one list at a time is on
        // screen.
        FormRoutes::inst().closeTabOf(form);
    }
}

// Without the cost right the cost price and the purchase level show nothing, the other levels
// their prices; the export masks those others and leaves the first two empty.
TEST_F(GoodsListFormTest, WithoutTheCostRightCostsAreBlankAndExportedMasked)
{
    Firm::data.viewCostPrice = false;
    GoodsListForm *form = open(0, 3);
    const DataRowPtr row = form->gridCtrl().rows()[0];
    EXPECT_EQ(shown(form, row, "lvl_1"), QStringLiteral("10"));
    // An empty text and not "<no column>": the purchase level keeps its column without the right,
    // and only its value is withheld.
    EXPECT_EQ(shown(form, row, "lvl_3"), QString());
    EXPECT_EQ(shown(form, row, "stock_price"), QString());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file to save to is answered in advance, because the next line blocks until the export
    // task has ended and leaves no chance to answer in between.
    seam->answerRoute(dir.filePath("goods.xlsx"));
    QCoro::waitFor(form->gridCtrl().exportExcelTask(QStringLiteral("货品资料"), false));
    // Reads the written file back, so the checks are about what a spreadsheet program would find
    // and not about the grid.
    const auto sheet = readXlsxWithOpenpyxl(dir.filePath("goods.xlsx"));
    ASSERT_TRUE(sheet.has_value());
    // Row 0 holds the titles and row 1 the first goods; both are indexed below.
    ASSERT_GE(sheet->size(), 2u);
    const auto &titles = (*sheet)[0];
    const auto at = [&](const char *title) -> std::optional<QString> {
        for (size_t i = 0; i < titles.size(); ++i)
            if (titles[i] == QString::fromUtf8(title))
                return i < (*sheet)[1].size() ? (*sheet)[1][i] : std::nullopt;
        ADD_FAILURE() << "no column " << title;
        return QStringLiteral("<none>");
    };
    // The screen shows 10 for this level while the file holds only the mask.
    EXPECT_EQ(at("批发价").value_or(""), QStringLiteral("***"));
    EXPECT_EQ(at("零售价").value_or(""), QStringLiteral("***"));
    // Empty and not masked, as opposed to the two levels above.
    EXPECT_EQ(at("进货价").value_or(""), QString());
    EXPECT_EQ(at("成本价").value_or(""), QString());
    // An ordinary field is exported as it is, which shows that the right row was read.
    EXPECT_EQ(at("品名").value_or(""), QStringLiteral("货品1"));
}

// At most 20 warehouses get a column, named by a toast when there are more; the switch leaves one
// set whatever its history, and the SKU rows put them 4 columns further right.
TEST_F(GoodsListFormTest, StockDistributionShowsTwentyWarehousesOnceAtTheirPlace)
{
    // Five more than get a column; set before the form opens and builds its warehouse columns.
    setWarehouses(25);
    GoodsListForm *form = open(0, 3);
    EXPECT_EQ(form->whseColumns().size(), 20u);
    // Counts the columns whose field starts with "stk_", which is how the warehouse columns are
    // named.
    const auto stockColumns = [form] {
        return int(shownFields(form).filter(QRegularExpression(QStringLiteral("^stk_"))).size());
    };
    // Position of the first warehouse column counted from 0, or -1 when there is none.
    const auto firstStock = [form] {
        const QStringList shown = shownFields(form);
        for (int i = 0; i < shown.size(); ++i)
            if (shown[i].startsWith(QLatin1String("stk_")))
                return i;
        return -1;
    };

    click(form->stockBox()->box());
    waitRows(form, 3);
    EXPECT_EQ(stockColumns(), 20);
    ASSERT_FALSE(seam->toasts.isEmpty());
    // 25 warehouses less the 20 shown leaves 5 for the toast to name.
    EXPECT_TRUE(seam->toasts.last().message.contains(QStringLiteral("另有5个仓库"))) << seam->toasts.last().message.toStdString();
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("show_stock"), "true");
    // The stock of warehouse 2 in goodsRow's "whse_list".
    EXPECT_EQ(cell(form->gridCtrl().rows()[0], "stk_2").toDouble(), 3);
    const int offPosition = firstStock();
    // Position 14 while SKU rows are off; compared with the position after the SKU switch at the
    // end.
    EXPECT_EQ(offPosition, 3 + 11);

    // Off and on again: a set that was added twice, or not taken out, would show as 40 columns or
    // as some left after switching off.
    click(form->stockBox()->box());
    waitRows(form, 3);
    EXPECT_EQ(stockColumns(), 0);
    click(form->stockBox()->box());
    waitRows(form, 3);
    EXPECT_EQ(stockColumns(), 20);

    // With the SKU rows on the set goes in 4 positions further right.
    click(form->stockBox()->box());
    // The stock columns are off at this point, so the SKU switch changes the other columns first
    // and the stock columns then go in among those.
    click(form->skuRowsBox()->box());
    waitRows(form, 3);
    EXPECT_TRUE(form->skuRows());
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("expand_sku"), "true");
    click(form->stockBox()->box());
    waitRows(form, 3);
    EXPECT_EQ(stockColumns(), 20);
    // Position 18, which is 4 more than the 14 found without SKU rows.
    EXPECT_EQ(firstStock(), 3 + 15);
}

// A reload from page 1 starts with nothing loaded and nothing checked; the header's tick takes
// the server's count while only the loaded goods are listed.
TEST_F(GoodsListFormTest, HeaderTickCountsEveryMatchingGoodsAndAReloadEmptiesTheSelection)
{
    // Exactly one full page of 100, so the loaded goods and the matching goods can differ once the
    // count answer says 300.
    catalogue.clear();
    for (qint64 id = 1; id <= 100; ++id)
        catalogue.push_back(goodsRow(id));
    countAnswer = 300;
    GoodsListForm *form = open(0, 100);
    tickHeader(form);
    // The count comes from the server's answer, not from the rows, hence the 300 with only 100
    // loaded.
    EXPECT_EVENTUALLY_EQ(form->model().selectedCount, 300);
    EXPECT_TRUE(form->model().editAll);
    // The selection itself holds just the goods that are loaded; editAll is what stands for the
    // rest.
    EXPECT_EQ(form->model().selectedGoods.size(), 100);
    EXPECT_TRUE(form->batchTitle().contains(QStringLiteral("等 ┋300┋ 款货品"))) << form->batchTitle().toStdString();
    // The title names the first selected goods and gives the count for the others.
    EXPECT_TRUE(form->batchTitle().startsWith(QStringLiteral("你选择了 ┋货品1┋"))) << form->batchTitle().toStdString();

    // Typing may cause a request for each stage of the text, so the wait is for the last request
    // to carry the whole "G00".
    QTest::keyClicks(form->searchEditor()->editor()->field(), QStringLiteral("G00"));
    EXPECT_EVENTUALLY(!server.requestsTo("base/goods/list").isEmpty() &&
                      server.requestsTo("base/goods/list").last().query.queryItemValue("q") == "G00");
    // Of the codes G001 to G100 only G001 to G009 contain "G00"; G010 has "G01" and G100 has
    // "G10".
    waitRows(form, 9);
    // The ticks from before the search must not survive it, or a batch edit would reach goods that
    // are no longer listed.
    EXPECT_TRUE(form->model().selectedGoods.isEmpty());
    EXPECT_EQ(form->model().selectedCount, 0);
    EXPECT_FALSE(form->model().editAll);
    EXPECT_EQ(form->model().goodsList.size(), 9) << "only the new page is loaded";

    // Single rows: two checked count 2, one of them unchecked leaves its neighbour's name alone.
    clickCell(form, 1, kCheck);
    clickCell(form, 2, kCheck);
    EXPECT_EVENTUALLY_EQ(form->model().selectedCount, 2);
    clickCell(form, 1, kCheck);
    EXPECT_EVENTUALLY_EQ(form->model().selectedCount, 1);
    // Rows 1 and 2 are goods 2 and 3, as the first row is goods 1; with row 1 unticked goods 3
    // remains.
    EXPECT_EQ(form->model().selectedGoods.first().id.get(), 3);
    // With one goods selected the title carries no count.
    EXPECT_EQ(form->batchTitle(), QStringLiteral("你选择了 ┋货品3┋  进行批量修改..."));
}

// "新增" opens the editor for a new goods in the tree's class; its save reloads page 1 and shows
// the list's top, wherever it was scrolled to. "改" writes the saved record into the row;
// attribute cells stay as they were.
TEST_F(GoodsListFormTest, AddAndModifyOpenTheEditorAndTakeItsAnswer)
{
    // Answers class 8 only when it is asked for by its id, so the editor can resolve the class it
    // is given; the tree's own request still gets an empty list.
    server.on("GET", "base/goods_class/list", [](const StandinServer::Request &r) {
        if (r.query.queryItemValue("id") == "8")
            return StandinServer::Reply::json(ok(Json::array({Json{{"id", 8}, {"name", "杯具"}, {"par_id", 0}}})));
        return StandinServer::Reply::json(ok(Json::array()));
    });
    // Adds 40 goods to the three of SetUp, which makes 43 rows, enough to overflow the grid so
    // that it can be scrolled.
    for (qint64 id = 10; id < 50; ++id)
        catalogue.push_back(goodsRow(id));
    GoodsListForm *form = open(0, 43);
    // Set straight on the model instead of clicking in the tree, which has no classes in this
    // test. The editor for a new goods must take it over.
    form->model().classId = 8;
    const auto offset = [form] { return form->grid()->stateManager()->scrollState().scroll()->verticalOffset(); };
    QWidget *body = dataGrid(form)->part(DataGridStackName::BodyRows);
    ASSERT_NE(body, nullptr);
    for (int i = 0; i < 5; ++i) {
        // Qt counts 120 for one notch of the wheel, so -360 is three notches downwards. The event
        // takes the position both relative to the body and on the screen.
        QWheelEvent wheel(QPointF(100, 100), QPointF(body->mapToGlobal(QPoint(100, 100))), QPoint(), QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(body, &wheel);
        QApplication::processEvents();
    }
    // Makes sure the list has really moved; otherwise the later check for the top would pass
    // without showing anything.
    EXPECT_EVENTUALLY(offset() > 0);
    click(form->findChild<QWidget *>(QStringLiteral("goodsListAdd")));
    // Assigned inside the polled expression, which looks at the top page again on each try until
    // it is the editor. The ASSERT after it stops the test before a null page is used.
    GoodsEditPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsEditPage *>(top())) != nullptr) << (top() ? top()->metaObject()->className() : "none");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->currentGoodsId().has_value());
    EXPECT_EVENTUALLY(page->model().goodsClass().id.optional() == 8);
    // The goods is put into the catalogue before the page answers, since the reload that follows
    // the answer reads it: 43 rows become 44.
    catalogue.push_back(goodsRow(4));
    const int loads = int(server.requestsTo("base/goods/list").size());
    // Closes the editor with the saved goods as its answer, in place of filling in the form and
    // saving.
    Routes::inst().back(QVariant::fromValue(record(goodsRow(4))));
    // Exactly one more request: the answer reloads the list once.
    EXPECT_EVENTUALLY(int(server.requestsTo("base/goods/list").size()) == loads + 1);
    waitRows(form, 44);
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("page"), "1");
    EXPECT_EVENTUALLY_EQ(offset(), 0.0);
    shot(m_window.get(), QStringLiteral("goods-list-after-add"));

    // The edit column acts on the grid's current row: the name cell first.
    clickCell(form, 1, QStringLiteral("name"));
    clickCell(form, 1, FormGridController::modifyField);
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsEditPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // Row 1 is goods 2, since the rows follow the catalogue from goods 1 on.
    EXPECT_EQ(page->currentGoodsId(), 2);
    Json saved = goodsRow(2);
    saved["name"] = "新名字";
    // The saved record carries a price for level 2 only, and no attributes at all once they are
    // erased below.
    saved["price"] = Json::array({Json{{"price_id", 2}, {"price", 99}}});
    saved.erase("attr_list");
    Routes::inst().back(QVariant::fromValue(record(saved)));
    // The row object is fetched once and then polled, which works because the answer is written
    // into the existing row.
    const DataRowPtr row = form->gridCtrl().rows()[1];
    EXPECT_EVENTUALLY_EQ(cell(row, "name").toString(), QStringLiteral("新名字"));
    EXPECT_EQ(cell(row, "lvl_2").toDouble(), 99);
    // The record came without attributes, so the row must keep the ones it had.
    EXPECT_EQ(cell(row, "attr_7").toString(), QStringLiteral("棉,麻"));
    // Neither added nor lost a row, as opposed to the answer for a new goods.
    EXPECT_EQ(form->gridCtrl().rows().size(), 44u);
}

// The detail page opens for the double-clicked goods with every loaded id; its answer updates the
// row (which keeps its SKU names), removes exactly that row (-1) or reloads (another goods).
TEST_F(GoodsListFormTest, DetailAnswersUpdateRemoveOrReload)
{
    // Lists goods 1 twice with different unit names, as SKU rows do. Rows 0 and 1 then share an
    // id, so an update or removal that searched by id alone could hit the wrong one.
    Json sku = goodsRow(1);
    sku["spec_name"] = "箱";
    catalogue = {goodsRow(1), sku, goodsRow(2)};
    GoodsListForm *form = open(0, 3);
    server.onJson("GET", "base/goods/info", ok(Json::array()));

    // Returns null if the page does not open. The lambda has a return value, so it can only
    // EXPECT, and the callers assert on the result.
    const auto openDetail = [&](int rowIdx) -> GoodsInfoPage * {
        doubleClickCell(form, rowIdx, QStringLiteral("name"));
        GoodsInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsInfoPage *>(top())) != nullptr);
        return page;
    };

    ASSERT_NE(openDetail(1), nullptr);
    // The page asks for the goods after it is shown; under load the request may still be on its way.
    EXPECT_EVENTUALLY(!server.requestsTo("base/goods/info").isEmpty());
    // last() needs a list that is not empty, and the EXPECT above would let the test go on without
    // a request.
    ASSERT_FALSE(server.requestsTo("base/goods/info").isEmpty());
    EXPECT_EQ(server.requestsTo("base/goods/info").last().query.queryItemValue("id"), "1");
    Json changed = goodsRow(1);
    changed["name"] = "改过的";
    // The answer has an empty unit name, so the "箱" checked below can only be the row's own.
    changed["spec_name"] = "";
    Routes::inst().back(QVariant::fromValue(record(changed)));
    EXPECT_EVENTUALLY_EQ(cell(form->gridCtrl().rows()[1], "name").toString(), QStringLiteral("改过的"));
    EXPECT_EQ(cell(form->gridCtrl().rows()[1], "spec_name").toString(), QStringLiteral("箱"));
    // Row 0 is the same goods but was not the one opened, so it keeps its old name.
    EXPECT_EQ(cell(form->gridCtrl().rows()[0], "name").toString(), QStringLiteral("货品1"));

    ASSERT_NE(openDetail(1), nullptr);
    Json gone = goodsRow(1);
    // An id of -1 is how the detail page reports that the goods was deleted.
    gone["id"] = -1;
    // The row objects are kept to compare them by identity afterwards: the same objects show that
    // one row was taken out and that the list was not loaded anew.
    const DataRowPtr first = form->gridCtrl().rows()[0];
    const DataRowPtr last = form->gridCtrl().rows()[2];
    Routes::inst().back(QVariant::fromValue(record(gone)));
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), 2u);
    EXPECT_EQ(form->gridCtrl().rows()[0], first);
    EXPECT_EQ(form->gridCtrl().rows()[1], last);

    // Row 0 is goods 1, but the answer below is goods 2, which is the case that calls for a
    // reload.
    ASSERT_NE(openDetail(0), nullptr);
    const int loads = int(server.requestsTo("base/goods/list").size());
    Routes::inst().back(QVariant::fromValue(record(goodsRow(2))));
    EXPECT_EVENTUALLY_EQ(int(server.requestsTo("base/goods/list").size()), loads + 1);
    // The catalogue was never changed, so the row removed above comes back with the reload.
    waitRows(form, 3);
}

// 删: the confirmed deletion removes the row; a refused one whose goods the user stops instead
// greys it and shows "停用".
TEST_F(GoodsListFormTest, DeleteRemovesTheRowOrStopsTheGoods)
{
    GoodsListForm *form = open(0, 3);
    // Same path as the list, with another method; the GET route from SetUp stays in place.
    server.onJson("DELETE", "base/goods/list", ok(Json()));
    clickCell(form, 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除货品【货品1】")));
    confirmTop();
    EXPECT_EVENTUALLY_EQ(form->gridCtrl().rows().size(), 2u);
    // Deletions and list loads share a path, so the requests are filtered by method to count the
    // deletions alone.
    const auto deletes = [this] {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requestsTo("base/goods/list"))
            if (r.method == u"DELETE")
                out << r;
        return out;
    };
    ASSERT_EQ(deletes().size(), 1);
    EXPECT_EQ(deletes().last().bodyJson()["id_list"], Json::array({1}));

    // Replaces the successful answer by a refusal that names goods 2 as in use, which leads to the
    // offer to stop it instead.
    server.onJson("DELETE", "base/goods/list",
                  Json{{"retCode", -1}, {"msg", "used"}, {"data", Json{{"msg", "在用"}, {"code", "XS-1"}, {"ids", "2"}}}});
    server.onJson("PUT", "base/goods/status", ok(Json()));
    // Answers the second dialog, the offer to stop the goods, and is prepared before the first one
    // is confirmed.
    seam->answerRoute(QStringLiteral("stop"));
    // Goods 2 has moved up to row 0 after the deletion above. The row object is kept so that the
    // new status can be read from it.
    const DataRowPtr row = form->gridCtrl().rows()[0];
    clickCell(form, 0, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY_EQ(cell(row, "status").toInt(), 0);
    EXPECT_EQ(shown(form, row, "status"), QStringLiteral("停用"));
    ASSERT_TRUE(form->grid()->stateManager());
    // A stopped goods stays in the list, so still two rows.
    EXPECT_EQ(form->gridCtrl().rows().size(), 2u);
}

// The row menu holds the variant's items; 库存详情 opens the clicked goods in the firm's default
// warehouse, 价格跟踪 the clicked goods' tracking, and 打印标签 prints the checked goods' labels,
// from the menu and from the tool bar; with none checked the tool bar prints the current row's,
// and with no current row either it says what to do.
TEST_F(GoodsListFormTest, RowMenuItemsOpenTheirFormsForTheClickedGoods)
{
    // The expected entries are in menu order, because the lists are compared element by element.
    struct Case
    {
        const char *name;
        qint64 mall;
        QStringList entries;
    };
    const Case cases[] = {
        {"goods", 0,
         {"copyAddEntry", "labelEntry", "stockDetailEntry", "priceTrackEntry", "batchEditEntry", "batchDeleteEntry",
          "clearSelectionEntry"}},
        {"shop goods", 1, {"copyAddEntry", "stockDetailEntry", "clearSelectionEntry", "downShelvesEntry", "shelvesEntry"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GoodsListForm *form = open(c.mall, 3);
        // A right click opens the row menu.
        clickCell(form, 0, QStringLiteral("name"), Qt::RightButton);
        EXPECT_EQ(menuEntries(form), c.entries);
        EXPECT_TRUE(form->gridCtrl().rows()[0]->checked) << "the right-clicked row is checked first";
        // The menu is closed before its tab goes, so that it is not left open over the next form.
        form->gridCtrl().menuSheet.close();
        FormRoutes::inst().closeTabOf(form);
        QApplication::processEvents();
    }

    // The stock form must take this warehouse. It is set here, after the loop that only reads the
    // menus.
    Firm::defaultWarehouse = BillFixture::whse(2, QStringLiteral("仓2"));
    GoodsListForm *form = open(0, 3);
    clickCell(form, 1, QStringLiteral("name"), Qt::RightButton);
    tapMenu(form, "stockDetailEntry");
    auto *stock = qobject_cast<StockQueryInfoForm *>(tabs().selectedContent());
    ASSERT_NE(stock, nullptr);
    // Both expected numbers are 2 but come from different places: the goods from the clicked row
    // 1, the warehouse from the firm's default.
    EXPECT_EQ(stock->args().goodsId, 2);
    EXPECT_EQ(stock->args().whseId, 2);
    EXPECT_EQ(tabs().tabs().last().title, QStringLiteral("库存详情"));

    // The stock form opened in a tab of its own and selected it, so the list has to be brought
    // back before its cells can be clicked.
    tabs().select(tabs().indexOfContent(form));
    QApplication::processEvents();
    clickCell(form, 2, QStringLiteral("name"), Qt::RightButton);
    tapMenu(form, "priceTrackEntry");
    auto *track = qobject_cast<PriceTrackForm *>(tabs().selectedContent());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->goodsId(), 3);

    tabs().select(tabs().indexOfContent(form));
    QApplication::processEvents();
    waitRows(form, 3);
    // The right clicks above have checked rows; without this the two ticks below would not be the
    // whole selection.
    form->clearSelection();
    clickCell(form, 0, kCheck);
    clickCell(form, 1, kCheck);
    EXPECT_EVENTUALLY_EQ(form->model().selectedGoods.size(), 2);
    server.onJson("GET", "base/goods/info", ok(Json::array()));
    // One template is enough for the label window to finish its loading, which the helper below
    // waits for.
    server.onJson("GET", "other/template/label/list",
                  ok(Json::array({Json{{"id", 1}, {"name", "标准"}, {"width", 40}, {"height", 30}, {"gap", 2},
                                        {"fields", Json::array()}}})));
    // The goods whose labels were asked for since the last look, and the label window closed.
    const auto labelsPrinted = [&]() -> QStringList {
        EXPECT_EVENTUALLY(qobject_cast<PrintLabelForm *>(top()) != nullptr);
        // The window's template load is let finish before the window goes.
        if (auto *labels = qobject_cast<PrintLabelForm *>(top()))
            EXPECT_EVENTUALLY(labels->labelTemplate() != nullptr);
        if (qobject_cast<PrintLabelForm *>(top()))
            shot(m_window.get(), QStringLiteral("goods-list-labels"));
        // The labels are recognised by the goods details requested for them, in the order of the
        // requests.
        QStringList ids;
        for (const auto &r : server.requestsTo("base/goods/info"))
            ids << r.query.queryItemValue("id");
        // Leaves nothing behind, so the next call sees only the goods of its own printing.
        server.clearRequests();
        // Closes only a label window; if none came up, back() would take away whatever else is on
        // top.
        if (qobject_cast<PrintLabelForm *>(top()))
            Routes::inst().back();
        QApplication::processEvents();
        return ids;
    };
    server.clearRequests();
    // The right-clicked row is checked too.
    clickCell(form, 2, QStringLiteral("name"), Qt::RightButton);
    tapMenu(form, "labelEntry");
    // Goods 1 and 2 were ticked, and goods 3 joined them through the right click.
    EXPECT_EQ(labelsPrinted(), (QStringList{"1", "2", "3"}));

    QWidget *toolLabel = form->findChild<QWidget *>(QStringLiteral("goodsListLabel"));
    ASSERT_NE(toolLabel, nullptr);
    tabs().select(tabs().indexOfContent(form));
    QApplication::processEvents();
    // Printing left the selection alone, so the tool bar prints the same three.
    click(toolLabel);
    EXPECT_EQ(labelsPrinted(), (QStringList{"1", "2", "3"}));

    form->clearSelection();
    EXPECT_EVENTUALLY(form->model().selectedGoods.isEmpty());
    // A click on the name makes the row current without ticking it, which is the case the tool bar
    // falls back to.
    clickCell(form, 1, QStringLiteral("name"));
    click(toolLabel);
    EXPECT_EQ(labelsPrinted(), QStringList{"2"});

    // Now neither a ticked nor a current row is left.
    form->grid()->stateManager()->cellState().clearCurrentCell();
    // Earlier steps may have shown toasts, so the new one is recognised by the growing number and
    // not by there being one.
    const qsizetype toastsBefore = seam->toasts.size();
    click(toolLabel);
    EXPECT_EVENTUALLY(seam->toasts.size() > toastsBefore);
    EXPECT_EQ(seam->toasts.last().message, QStringLiteral("请在左边方框列先勾选货品再批量处理"));
    EXPECT_EQ(qobject_cast<PrintLabelForm *>(top()), nullptr);
}

// The batch edits want a selection; the sheet's title names it.
TEST_F(GoodsListFormTest, BatchEditNeedsCheckedGoodsAndNamesThemInItsSheet)
{
    GoodsListForm *form = open(0, 3);
    // Called directly on the form, with nothing checked yet.
    form->batchEdit();
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, QStringLiteral("请在左边方框列先勾选货品再批量处理"));
    EXPECT_EQ(seam->toasts.last().durationMs, 2000);
    EXPECT_EQ(topRoute(), nullptr);

    // The sheet has one button for each of these six, named batchEdit0 to batchEdit5, as checked
    // below.
    EXPECT_EQ(form->batchEditList().size(), 6);
    clickCell(form, 0, kCheck);
    EXPECT_EVENTUALLY_EQ(form->model().selectedCount, 1);
    form->batchEdit();
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    auto *title = topRoute()->findChild<SuperRichText *>(QStringLiteral("batchEditTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("你选择了 ┋货品1┋  进行批量修改..."));
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(topRoute()->findChild<QWidget *>(QStringLiteral("batchEdit%1").arg(i)), nullptr) << i;
    shot(m_window.get(), QStringLiteral("goods-list-batch-sheet"));

    // A page that answers anything but true leaves the sheet; true closes it and reloads.
    const auto openPage = [&](int index) {
        // Fetched on each call, because the sheet must still be there when the second page is
        // opened from it.
        DialogRoute *sheet = topRoute();
        ASSERT_NE(sheet, nullptr);
        click(sheet->findChild<QWidget *>(QStringLiteral("batchEdit%1").arg(index)));
        EXPECT_EVENTUALLY(qobject_cast<BatchEditPage *>(top()) != nullptr);
    };
    openPage(0);
    EXPECT_NE(qobject_cast<BatchEditName *>(top()), nullptr);
    // Closing without a value counts as no change, so neither the sheet closes nor the list
    // reloads.
    Routes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<BatchEditPage *>(top()) == nullptr);
    EXPECT_NE(topRoute(), nullptr) << "the sheet stays";
    openPage(4);
    EXPECT_NE(qobject_cast<BatchEditPrice *>(top()), nullptr);
    const int loads = int(server.requestsTo("base/goods/list").size());
    // The answer true goes through the page to the sheet, which closes as well and reloads the
    // list.
    Routes::inst().back(true);
    EXPECT_EVENTUALLY(topRoute() == nullptr);
    EXPECT_EVENTUALLY_EQ(int(server.requestsTo("base/goods/list").size()), loads + 1);
    waitRows(form, 3);
    // The reload starts from page 1 and so empties the selection.
    EXPECT_TRUE(form->model().selectedGoods.isEmpty());
}

// Taking goods off the shelves sends even with nothing checked; with the header ticked it sends
// "edit_all" and the last page query, and the rows then show the goods off the shelves.
TEST_F(GoodsListFormTest, TakingOffTheShelvesSendsTheQueryAndUpdatesTheRows)
{
    server.onJson("POST", "base/goods/batch_edit_mall", ok(Json()));
    GoodsListForm *form = open(1, 3);
    // Putting on the shelves does require a selection: with none it only shows a toast, unlike
    // taking off at the end of this test.
    pressButton(form, "goodsListShelves");
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, QStringLiteral("请先勾选需要上架的货品"));
    EXPECT_EQ(topRoute(), nullptr);

    tickHeader(form);
    // countAnswer is not set here, so the count is the catalogue's three goods.
    EXPECT_EVENTUALLY(form->model().editAll && form->model().selectedCount == 3);
    pressButton(form, "goodsListDownShelves");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认将选择的所有货品全部下架？")));
    confirmTop();
    EXPECT_EVENTUALLY_EQ(server.requestsTo("base/goods/batch_edit_mall").size(), 1);
    // Copied, since another request to this path follows further down.
    const StandinServer::Request sent = server.requestsTo("base/goods/batch_edit_mall").last();
    Json body = sent.bodyJson();
    EXPECT_EQ(body["edit_all"], true);
    EXPECT_EQ(body["dst_shelves"], false);
    EXPECT_EQ(body["id_list"], Json::array({1, 2, 3}));
    // The last load of the list. Its query must be repeated with the edit, because with "edit_all"
    // it is the query that tells the server which goods are meant.
    const StandinServer::Request page = server.requestsTo("base/goods/list").last();
    for (const char *key : {"page", "page_size", "show_class", "get_price", "asc", "desc"})
        EXPECT_EQ(sent.query.queryItemValue(key), page.query.queryItemValue(key)) << key;
    // The shop's list sends no type, so the edit must not add one.
    EXPECT_FALSE(sent.query.hasQueryItem("type"));

    // The list is not loaded again here: the catalogue still says shelved, so the new state can
    // only come from the form's own update of the row.
    const DataRowPtr row = form->gridCtrl().rows()[0];
    EXPECT_EVENTUALLY_EQ(shown(form, row, "on_shelves"), QStringLiteral("未上架"));
    EXPECT_EQ(cell(row, "shelves_time").toString(), QString());
    EXPECT_EQ(shown(form, row, "moq"), QString());
    EXPECT_TRUE(form->model().selectedGoods.isEmpty());
    EXPECT_FALSE(form->model().editAll);
    EXPECT_FALSE(row->checked);
    shot(m_window.get(), QStringLiteral("goods-list-shop"));

    // Nothing checked: the question and the request go all the same.
    pressButton(form, "goodsListDownShelves");
    // Without any goods the confirmation still appears and has to be answered before the request
    // goes out.
    confirmTop();
    EXPECT_EVENTUALLY_EQ(server.requestsTo("base/goods/batch_edit_mall").size(), 2);
    body = server.requestsTo("base/goods/batch_edit_mall").last().bodyJson();
    // An empty list together with edit_all false, so the request names no goods at all.
    EXPECT_EQ(body["id_list"], Json::array());
    EXPECT_EQ(body["edit_all"], false);
}

// Putting the checked goods on the shelves goes through the shelving dialog; the affected rows
// then show the new state, time and minimum order in place, and the selection is emptied.
TEST_F(GoodsListFormTest, PuttingOnTheShelvesUpdatesTheCheckedRowsInPlace)
{
    server.onJson("POST", "base/goods/batch_edit_mall", ok(Json()));
    GoodsListForm *form = open(1, 3);
    clickCell(form, 1, FormGridController::checkField);
    EXPECT_EVENTUALLY(form->model().selectedCount == 1);
    pressButton(form, "goodsListShelves");
    ItemEditor *moq = nullptr;
    // The dialog's field must exist and also be visible before its position is used for a click.
    // It is searched for from the window, as the dialog does not belong to the form's own widgets.
    EXPECT_EVENTUALLY((moq = m_window->findChild<ItemEditor *>(QStringLiteral("goodsShelvesMoq"))) != nullptr &&
                      moq->isVisible());
    ASSERT_NE(moq, nullptr);
    QWidget *field = moq->editor()->field();
    // A click gives the field the focus as a user would, before the keys are sent to it.
    clickAt(field->mapTo(m_window.get(), field->rect().center()));
    QTest::keyClicks(field, QStringLiteral("4"));
    QWidget *confirm = m_window->findChild<QWidget *>(QStringLiteral("goodsShelvesConfirm"));
    ASSERT_NE(confirm, nullptr);
    clickAt(confirm->mapTo(m_window.get(), confirm->rect().center()));

    EXPECT_EVENTUALLY_EQ(server.requestsTo("base/goods/batch_edit_mall").size(), 1);
    const Json body = server.requestsTo("base/goods/batch_edit_mall").last().bodyJson();
    // One row was ticked by itself and not through the header, so the goods are named by id.
    EXPECT_EQ(body["edit_all"], false);
    EXPECT_EQ(body["dst_shelves"], true);
    EXPECT_EQ(body["dst_moq"], 4.0);
    EXPECT_EQ(body["shelves_tp"], "");
    // Shares the row objects with the grid, so changes made to the rows later are seen through
    // this copy.
    const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(body["id_list"], Json::array({cell(rows[1], "id").toLongLong()}));
    EXPECT_EVENTUALLY(form->model().selectedGoods.isEmpty());
    // Every row came shelved with a minimum of 2 since 2026-03-02; only the checked one changed.
    EXPECT_EQ(shown(form, rows[1], "on_shelves"), QStringLiteral("已上架"));
    // The exact time depends on when the test runs, so it is only checked to be set and to differ
    // from the old one.
    EXPECT_NE(cell(rows[1], "shelves_time").toString(), QStringLiteral("2026-03-02 09:00"));
    EXPECT_FALSE(cell(rows[1], "shelves_time").toString().isEmpty());
    EXPECT_EQ(shown(form, rows[1], "moq"), QStringLiteral("4"));
    EXPECT_EQ(cell(rows[0], "shelves_time").toString(), QStringLiteral("2026-03-02 09:00")) << "an unchecked row stays";
    EXPECT_EQ(shown(form, rows[0], "moq"), QStringLiteral("2"));
    EXPECT_FALSE(rows[1]->checked);
}

// The class tree's width and the SKU-rows switch are kept when the form closes.
TEST_F(GoodsListFormTest, ClassWidthAndSkuRowsAreRememberedAcrossOpenings)
{
    GoodsListForm *form = open(0, 3);
    // The default, as SetUp removed the stored width.
    EXPECT_EQ(form->classWidth(), 260);
    click(form->skuRowsBox()->box());
    waitRows(form, 3);
    FormRoutes::inst().closeTabOf(form);
    // Carries out pending deleteLater() calls now, which processEvents() alone would not do here,
    // so anything the closed form stores on its destruction is in place before the preferences are
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Prefs::getInstance().getBool(GoodsListForm::kCheckMapKey));

    // The width is stored directly rather than by dragging the tree's edge, and only after the
    // first form is gone, so that form cannot overwrite it.
    Prefs::getInstance().putDouble(GoodsListForm::kClassWidthKey, 300);
    form = open(0, 3);
    EXPECT_EQ(form->classWidth(), 300);
    EXPECT_TRUE(form->skuRows());
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("expand_sku"), "true");
    // The panel takes the width later than the form's own value is set, hence the polling.
    EXPECT_EVENTUALLY(form->classPanel()->classWidth() == 300);
    shot(m_window.get(), QStringLiteral("goods-list-form"));
}

// 复制新增 opens the editor on a copy of the clicked goods and reloads when it closes, saved or
// not; 批量删除 of the checked goods reloads after any outcome but nothing done, the goods the user
// stopped instead included.
TEST_F(GoodsListFormTest, CopyAddAndBatchDeleteReloadTheList)
{
    GoodsListForm *form = open(0, 3);
    int refocused = 0;
    // Replaces the form's delayed call: it checks the delay of 500 ms, counts the call and runs it
    // at once, so the test need not wait.
    form->schedule = [&refocused](int ms, std::function<void()> fn) {
        EXPECT_EQ(ms, 500);
        ++refocused;
        fn();
    };
    // The copy is made from the goods detail, so the answer holds the clicked goods 2.
    server.onJson("GET", "base/goods/info", ok(Json::array({goodsRow(2)})));
    clickCell(form, 1, QStringLiteral("name"), Qt::RightButton);
    tapMenu(form, "copyAddEntry");
    GoodsEditPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsEditPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(!server.requestsTo("base/goods/info").isEmpty());
    EXPECT_EQ(server.requestsTo("base/goods/info").last().query.queryItemValue("id"), "2");
    EXPECT_FALSE(form->gridCtrl().rows()[1]->checked) << "the rows are unticked first";
    int loads = int(server.requestsTo("base/goods/list").size());
    // Closes without an answer, as when the user gives up; the reload must come all the same.
    Routes::inst().back();
    EXPECT_EVENTUALLY_EQ(int(server.requestsTo("base/goods/list").size()), loads + 1);
    EXPECT_EQ(refocused, 1);
    waitRows(form, 3);

    // The reload has cleared the ticks, so three single ones give a selection of three.
    for (int i = 0; i < 3; ++i)
        clickCell(form, i, kCheck);
    EXPECT_EVENTUALLY_EQ(form->model().selectedGoods.size(), 3);
    // The deletion of all three is refused, and the answer prepared below stops them instead.
    server.onJson("DELETE", "base/goods/list",
                  Json{{"retCode", -1}, {"msg", "used"}, {"data", Json{{"msg", "在用"}, {"code", "XS-1"}, {"ids", "1,2,3"}}}});
    server.onJson("PUT", "base/goods/status", ok(Json()));
    seam->answerRoute(QStringLiteral("stop"));
    // Counts requests of any method to this path, so a deletion adds to it just as a load does.
    loads = int(server.requestsTo("base/goods/list").size());
    // Row 0 is already ticked, so the right click leaves the selection at three, as the dialog's
    // text confirms.
    clickCell(form, 0, QStringLiteral("name"), Qt::RightButton);
    tapMenu(form, "batchDeleteEntry");
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除3个货品吗?")));
    confirmTop();
    // The deletion, then the reload.
    EXPECT_EVENTUALLY_EQ(int(server.requestsTo("base/goods/list").size()), loads + 2);
    // Decoded in full, because the commas between the ids may be sent percent-encoded and would
    // then not compare equal.
    EXPECT_EQ(server.requestsTo("base/goods/status").last().query.queryItemValue("id_list", QUrl::FullyDecoded), "1,2,3");
    waitRows(form, 3);
    EXPECT_TRUE(form->model().selectedGoods.isEmpty());
}

// A class chosen in the tree reloads page 1 of that class; the filter closed without an answer
// reloads nothing.
TEST_F(GoodsListFormTest, TheClassTreeReloadsInItsClassAndAnUnansweredFilterChangesNothing)
{
    // Registered before the form opens, because its class panel asks for the classes then.
    server.onJson("GET", "base/goods_class/list",
                  ok(Json::array({Json{{"id", 4}, {"name", "饮料"}, {"par_id", 0}, {"son_count", 0}}})));
    GoodsListForm *form = open(0, 3);
    EXPECT_EVENTUALLY(!form->classPanel()->isLoading());
    // The row has no rectangle until the tree has shown the loaded classes.
    EXPECT_EVENTUALLY(!form->classPanel()->tree()->rowRect(QStringLiteral("4")).isEmpty());
    const QRect row = form->classPanel()->tree()->rowRect(QStringLiteral("4"));
    // Clicks near the right end of the row, at its middle height, and in the tree's viewport,
    // whose coordinates the rectangle uses.
    QTest::mouseClick(form->classPanel()->tree()->viewport(), Qt::LeftButton, {},
                      QPoint(row.right() - 20, row.center().y()));
    EXPECT_EQ(form->model().classId, 4);
    EXPECT_EVENTUALLY(server.requestsTo("base/goods/list").last().query.queryItemValue("class_id") == "4");
    EXPECT_EQ(server.requestsTo("base/goods/list").last().query.queryItemValue("page"), "1");
    waitRows(form, 3);

    // Taken after the class reload has ended, so that only the filter could raise it.
    const int loads = int(server.requestsTo("base/goods/list").size());
    pressButton(form, "goodsListFilterButton");
    GoodsListFilter *filter = nullptr;
    EXPECT_EVENTUALLY((filter = m_window->findChild<GoodsListFilter *>()) != nullptr);
    ASSERT_NE(filter, nullptr);
    popDialog(filter);
    // A closed dialog may still exist for a while before it is deleted, so being hidden counts as
    // closed too.
    EXPECT_EVENTUALLY(m_window->findChild<GoodsListFilter *>() == nullptr ||
                      !m_window->findChild<GoodsListFilter *>()->isVisible());
    // Gives a reload started by the closing filter the chance to show up in the count before it is
    // compared.
    QApplication::processEvents();
    EXPECT_EQ(int(server.requestsTo("base/goods/list").size()), loads);
}

namespace {

// What a screen shows in words and figures: its labels, rich texts, fields and buttons.
QStringList shownTexts(QWidget *screen)
{
    QStringList out;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        // Asks whether the widget would be seen if the screen were, so hidden parts are left out
        // whatever the state of the screen itself.
        if (!w->isVisibleTo(screen))
            continue;
        // A widget is taken by the first kind it matches. Line edits also give their placeholder,
        // since a price could appear there as a hint without being typed in.
        if (auto *label = qobject_cast<QLabel *>(w))
            out << label->text();
        else if (auto *rich = qobject_cast<SuperRichText *>(w))
            out << rich->plainText();
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            out << line->text() << line->placeholderText();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            out << button->text();
    }
    return out;
}

// The texts among shown that name a purchase level or carry a cost figure.
QStringList costTexts(const QStringList &shown, bool levelNames)
{
    // The figures are looked for with and without a thousands separator, as the screens may format
    // them either way. With levelNames set the purchase level's name counts as well; it is off for
    // the grid and the detail page, where just the figures must not appear. A text is listed once
    // for each match, and the tests expect an empty list.
    QStringList found;
    for (const QString &text : shown)
        for (const char *secret : {"8765.43", "8,765.43", "6543.21", "6,543.21"})
            if (text.contains(QString::fromLatin1(secret)) || (levelNames && text.contains(QStringLiteral("进货价"))))
                found << text;
    return found;
}

} // namespace

// A user without the cost right walks every screen of the goods list that shows prices, against
// answers carrying every cost field (the cost price 8765.43 and the purchase level's 6543.21): the
// grid, the filter, the batch price page and the goods detail show neither figure, and the filter
// and the batch price page leave the purchase level ("进货价") out, as the other levels stay.
TEST_F(GoodsListFormTest, WithoutTheCostRightNoScreenShowsAPurchaseLevelOrACost)
{
    Firm::data.viewCostPrice = false;
    Json row = goodsRow(1);
    // Figures that occur nowhere else in the test data, so finding one on a screen can only mean a
    // cost was shown.
    row["stock_price"] = 8765.43;
    // Index 2 of goodsRow's prices is the entry for level 3, the purchase level.
    row["price"][2]["price"] = 6543.21;
    catalogue = {row, goodsRow(2)};
    // The batch price page's answer also carries the purchase price, so the page itself has to
    // leave it out.
    server.onJson("GET", "base/price/list",
                  ok(Json::array({Json{{"id", 1},
                                       {"name", "货品1"},
                                       {"def_price", 12},
                                       {"price", Json::array({Json{{"price_level_id", 1}, {"price", 10}, {"spec_id", 1}},
                                                              Json{{"price_level_id", 3}, {"price", 6543.21}, {"spec_id", 1}}})}}})));
    // The detail answer lists prices by unit and level instead of the list's "price_id" form,
    // again with the purchase price among them.
    Json info = goodsRow(1);
    info["price"] = Json::array({Json{{"spec_id", 1}, {"price_level_id", 1}, {"price", 10}},
                                 Json{{"spec_id", 1}, {"price_level_id", 3}, {"price", 6543.21}}});
    info["spec"] = Json::array({Json{{"id", 1}, {"name", "个"}, {"unit_rate", 1}}});
    info["unit_default_spec_id"] = 1;
    server.onJson("GET", "base/goods/info", ok(Json::array({info})));
    server.onJson("GET", "base/attr/package", ok(Json::array()));

    // The grid: every cell of every column.
    GoodsListForm *form = open(0, 2);
    QStringList cells;
    // Goes through the texts as displayed, not the raw values, since what counts here is what the
    // user can read.
    for (const DataRowPtr &r : form->gridCtrl().rows())
        for (const DataColumnPtr &c : form->gridCtrl().stateManager->columnState().columns())
            cells << shown(form, r, c->field.toLatin1().constData());
    EXPECT_EQ(costTexts(cells, false), QStringList());
    // Without this an empty grid would pass the check above just as well.
    EXPECT_TRUE(cells.contains(QStringLiteral("10"))) << "the wholesale price shows";

    // The filter lists the levels it may, without the purchase one.
    pressButton(form, "goodsListFilterButton");
    GoodsListFilter *filter = nullptr;
    EXPECT_EVENTUALLY((filter = m_window->findChild<GoodsListFilter *>()) != nullptr);
    ASSERT_NE(filter, nullptr);
    // Waits for a level that may be shown, so the check below runs on a filter whose levels are
    // there and not on one that is still empty.
    EXPECT_EVENTUALLY(shownTexts(filter).join(u'|').contains(QStringLiteral("批发价")));
    EXPECT_EQ(costTexts(shownTexts(filter), true), QStringList());
    shot(m_window.get(), QStringLiteral("goods-list-filter-without-cost-right"));
    // Closed without an answer, so the list behind it keeps its rows and can be clicked again.
    popDialog(filter);
    EXPECT_EVENTUALLY(m_window->findChild<GoodsListFilter *>() == nullptr ||
                      !m_window->findChild<GoodsListFilter *>()->isVisible());

    // The batch price page: no row for the purchase level, and no preview of its price, whichever
    // level the user works on.
    clickCell(form, 0, kCheck);
    EXPECT_EVENTUALLY_EQ(form->model().selectedCount, 1);
    form->batchEdit();
    EXPECT_EVENTUALLY(topRoute() != nullptr);
    // Button 4 is the price page, as in the batch edit test.
    click(topRoute()->findChild<QWidget *>(QStringLiteral("batchEdit4")));
    BatchEditPrice *prices = nullptr;
    EXPECT_EVENTUALLY((prices = qobject_cast<BatchEditPrice *>(top())) != nullptr);
    ASSERT_NE(prices, nullptr);
    EXPECT_EVENTUALLY(!server.requestsTo("base/price/list").isEmpty());
    // The request alone is not enough: the goods' name on the page shows that the answer with the
    // purchase price has been taken in.
    EXPECT_EVENTUALLY(shownTexts(prices).join(u'|').contains(QStringLiteral("货品1")));
    const QList<TextEditor *> fields = prices->findChildren<TextEditor *>();
    EXPECT_EQ(fields.size(), 2) << "a field for the wholesale and the retail level only";
    // Focuses the fields one after another, since the preview may follow the level being edited,
    // and reads the page anew after each change.
    for (TextEditor *field : fields) {
        field->field()->setFocus();
        QApplication::processEvents();
        const QStringList texts = shownTexts(prices);
        EXPECT_EQ(costTexts(texts, true), QStringList());
        // Shows that texts were really collected in this state, so the empty result above means
        // something.
        EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("批发价")));
    }
    shot(m_window.get(), QStringLiteral("batch-price-without-cost-right"));
    // Back to the list: an answer of true closes the sheet of batch edits too, and reloads it.
    Routes::inst().back(true);
    EXPECT_EVENTUALLY(topRoute() == nullptr);
    waitRows(form, 2);

    // The goods detail: the purchase level's price is hidden, the others show.
    doubleClickCell(form, 0, QStringLiteral("name"));
    GoodsInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // The code of goods 1 on the page tells that the detail answer has arrived; before that there
    // would be no price to hide.
    EXPECT_EVENTUALLY(shownTexts(page).join(u'|').contains(QStringLiteral("G001")));
    EXPECT_EQ(costTexts(shownTexts(page), false), QStringList());
    shot(m_window.get(), QStringLiteral("goods-detail-without-cost-right"));
}
