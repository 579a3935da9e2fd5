/*
 * Checks the column lists that getGoodsBillColumns and getGoodsBillExpandColumns build for a bill
 * type, a bill id, the user's rights and the firm's settings. Most tests set the global Firm and
 * BaseField state, build a list, turn a map of values into a DataRow with makeRow and call the
 * column's renderer, formatter or read-only check directly, with no window. The later tests put
 * the same columns into a real DataGrid or FormGrid, click the buttons laid over cells and watch
 * StateNotify events or opened forms. Since much of a column is fixed when its list is built,
 * settings must be in place before the build call. The grids run on a manual clock, so settleGrid
 * has to follow a change before its effect is looked up.
 */
#include "forms/bill/common/goods_bill_columns.h"

#include "forms/bill/bill_form_fixture.h"
#include "model/base_field.h"
#include "model/bill/gt.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/rows_test_support.h"
#include "widgets/grid/data_grid/ui/data_base_cell.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/theme/theme.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The colours are written as alpha, red, green, blue with a full alpha byte, which is the form
// QColor::rgba returns for an opaque colour. Leaving out the FF would make the comparisons through
// colorOf fail.
constexpr quint32 kGrey = 0xFFA5A5A5;
constexpr quint32 kOrange = 0xFFEEA300;
constexpr quint32 kPurple = 0xFFBE73CC;
constexpr quint32 kPink = 0xFFF13D92;
constexpr quint32 kGreen = 0xFF59B21E;
constexpr quint32 kOrangeRed = 0xFFFB7135;

using Columns = std::vector<DataColumnPtr>;

// Returns the list's own column, not a copy, so a test that writes find(cols, f)->hide = false
// changes what a grid built from cols will show. A field that isn't there gives null.
DataColumnPtr find(const Columns &cols, const QString &field)
{
    for (const DataColumnPtr &c : cols)
        if (c->field == field)
            return c;
    return nullptr;
}

// "field:title" of the columns shown by default, in order.
QStringList shownColumns(const Columns &cols)
{
    QStringList out;
    for (const DataColumnPtr &c : cols)
        if (!c->hide)
            out << c->field + QLatin1Char(':') + c->title;
    return out;
}

// Keeps list order and includes columns hidden by default, so a field missing from the result is
// missing from the list itself. Internal columns come along only with withSys.
QStringList fields(const Columns &cols, bool withSys = false)
{
    QStringList out;
    for (const DataColumnPtr &c : cols)
        if (withSys || !c->sys)
            out << c->field;
    return out;
}

// A row over the columns: every column's cell, holding the given value or nothing.
DataRowPtr makeRow(const Columns &cols, const QVariantMap &values)
{
    std::vector<DataCell> cells;
    // A field absent from values gets an invalid QVariant, so its cell exists but is empty, which
    // some checks treat differently from false. The reverse case is silent: a key in values that
    // no column carries is dropped and never reaches the row.
    for (const DataColumnPtr &c : cols)
        cells.emplace_back(c->fieldId, values.value(c->field));
    DataRowPtr row = DataRow::make(std::move(cells));
    // Linking needs the address of the finished row, so it has to wait until make has returned.
    // Cells find their column by fieldId, and link is handed raw pointers, so the columns must be
    // kept alive while the row is in use.
    for (DataCell &cell : row->cells())
        for (const DataColumnPtr &c : cols)
            if (c->fieldId == cell.fieldId())
                cell.link(c.get(), row.get());
    return row;
}

// Calls the column's renderer on a throwaway row made from the values. A missing column or
// renderer is recorded as a test failure and yields an empty view, so the calling test carries on
// to its other expectations instead of crashing.
DataCellView render(const Columns &cols, const QString &field, const QVariantMap &values)
{
    const DataColumnPtr c = find(cols, field);
    if (!c || !c->renderer) {
        ADD_FAILURE() << "no renderer on " << field.toStdString();
        return {};
    }
    DataRowPtr row = makeRow(cols, values);
    return c->renderer(DataColumnRendererContext{c.get(), 0, row.get(), row->cell(field)});
}

// Asks the column's per-row check on a throwaway row. A missing column also answers false, so a
// test that expects an editable cell should first assert that the column exists.
bool readOnly(const Columns &cols, const QString &field, const QVariantMap &values)
{
    const DataColumnPtr c = find(cols, field);
    if (!c)
        return false;
    DataRowPtr row = makeRow(cols, values);
    return c->checkReadOnly(row.get(), row->cell(field));
}

// Gives the formatter's text, or a marker that matches no expected value when the column or its
// formatter is missing, so the mismatch shows up in the failure message.
QString formatted(const Columns &cols, const QString &field, const QVariantMap &values)
{
    const DataColumnPtr c = find(cols, field);
    DataRowPtr row = makeRow(cols, values);
    return c && c->formatter ? c->formatter(*row->cell(field)).toString() : QStringLiteral("<no formatter>");
}

// Turns the colour into hex text, for example ffa5a5a5 for kGrey, and an unset colour into
// "plain". That keeps "no colour" distinct from every real colour and makes failures readable.
QString colorOf(const DataCellView &v)
{
    return v.color ? QString::number(v.color->rgba(), 16) : QStringLiteral("plain");
}

// Common ground of the tests: it puts the global firm state into a known shape before each one,
// offers setters for the parts that decide the columns, and owns at most one grid window at a
// time.
class GoodsBillColumnsTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        BaseField::resetForTest();
        // With no entries here a bill type has no configuration at all, and then its list has no
        // warehouse columns. Tests that need those columns, or the package rate, call
        // setBillConfig before building.
        Firm::billConfigList.clear();
        Firm::attrTypeList.clear();
        // Both rights start granted, so a test about missing rights has to take them away itself.
        Firm::data.viewCostPrice = true;
        Firm::data.modifySalePrice = true;
        // The configuration is copied, changed and assigned back as a whole. It must already hold
        // a value at this point, because it is dereferenced.
        FirmDataConfig cfg = *Firm::config;
        // These two names become the titles of color_name and size_name, and the first one also
        // appears in that column's tooltip.
        cfg.colorTypeName = QStringLiteral("颜色");
        cfg.sizeTypeName = QStringLiteral("尺码");
        cfg.dualUnit = false;
        Firm::config = cfg;
    }
    void TearDown() override
    {
        // The window goes first, while the clock, the controller and the firm state its grid may
        // still refer to exist. Pending events are then run before the global state is cleared.
        gridWindow.reset();
        QCoreApplication::processEvents();
        // Attribute types and base fields are global; left in place they would add attr_ columns
        // or a changed field order to the lists of later tests.
        Firm::attrTypeList.clear();
        BaseField::resetForTest();
        BillFormFixture::TearDown();
    }

    // Stores the configuration of one bill type; a second call for the same type replaces the
    // first. multiStock brings in the warehouse columns, and showRateSpec adds the rate to the
    // package name.
    static void setBillConfig(qint64 type, bool multiStock, bool showRateSpec = true)
    {
        BillConfigData c;
        c.typeId = type;
        c.typeName = QStringLiteral("单据%1").arg(type);
        c.multiStock = multiStock;
        c.showRateSpec = showRateSpec;
        Firm::billConfigList.insert(type, c);
    }
    // Decides whether dual_name and sku_dual_qty are shown and printed. Build a new column list
    // after calling it.
    static void setDualUnit(bool on)
    {
        FirmDataConfig cfg = *Firm::config;
        cfg.dualUnit = on;
        Firm::config = cfg;
    }
    // Rights take effect at two moments: flags such as hideCost, readOnly and showTotal are set on
    // the column when the list is built, while price renderers look at the cost right again
    // whenever they run. Call this before building unless the test is about the second moment.
    static void setRights(bool cost, bool sale)
    {
        Firm::data.viewCostPrice = cost;
        Firm::data.modifySalePrice = sale;
    }

    // A grid of the columns over the rows in a window of its own.
    DataGrid *showGrid(const Columns &cols, std::vector<DataRowPtr> rows, int w, int h)
    {
        DataGridSettings settings;
        settings.configuration.style = rowsTestStyle();
        // The vector is copied but the column pointers are not, so the grid works on the same
        // column objects the test holds.
        settings.columns = std::make_shared<Columns>(cols);
        settings.rows = std::make_shared<std::vector<DataRowPtr>>(std::move(rows));
        // Assigning a new window destroys the previous one together with its grid, so cell and
        // button pointers from an earlier showGrid call are dead after this line.
        gridWindow = std::make_unique<QWidget>();
        gridWindow->resize(w, h);
        // The window is the grid's parent and deletes it. The returned pointer therefore lasts
        // until gridWindow is reset or replaced.
        auto *grid = new DataGrid(settings, nullptr, gridWindow.get(), &clock);
        grid->setGeometry(0, 0, w, h);
        gridWindow->show();
        QApplication::setActiveWindow(gridWindow.get());
        // EXPECT is used because ASSERT can't appear in a function that returns a value.
        // Activation is waited for since the window system may grant it later than the request.
        EXPECT_TRUE(QTest::qWaitForWindowActive(gridWindow.get()));
        settleGrid();
        return grid;
    }
    // Runs the grid's frames by hand. The work of a frame can post events, and handling those can
    // ask for another frame, so the pair is repeated three times. Looking for a badge without
    // calling this after an update may find the old state.
    void settleGrid()
    {
        for (int i = 0; i < 3; ++i) {
            clock.endFrame();
            QCoreApplication::processEvents();
        }
    }
    // Finds the painted cell of a row and field, or null when the body, the row or the cell isn't
    // there. The cast relies on the BodyRows part being a DataBodyRows.
    static DataBaseCell *cellPart(DataGrid *grid, int rowIdx, const QString &field)
    {
        auto *body = static_cast<DataBodyRows *>(grid->part(DataGridStackName::BodyRows));
        DataBaseRow *r = body ? body->rowPart(rowIdx) : nullptr;
        return r ? r->cellByField(field) : nullptr;
    }
    static DataGridStateManager *sm(DataGrid *grid) { return grid->stateManager(); }
    // The index isn't checked, so it must lie within the rows the grid currently holds.
    static DataRowPtr row(DataGrid *grid, int i) { return grid->stateManager()->rowState().refRows()[i]; }
    // The button laid over a cell, or null.
    static ExIconButton *badgeOf(DataGrid *grid, int rowIdx, const QString &field)
    {
        DataBaseCell *cell = cellPart(grid, rowIdx, field);
        QWidget *extra = cell ? cell->additionalWidget() : nullptr;
        if (!extra)
            return nullptr;
        // Visibility is asked relative to the overlay, so a button that still exists but is hidden
        // counts as no badge, whatever the state of the window around it. The first visible one is
        // returned.
        for (ExIconButton *b : extra->findChildren<ExIconButton *>())
            if (b->isVisibleTo(extra))
                return b;
        return nullptr;
    }
    // Accepts null and gives an empty string for it, and also for a button whose content isn't a
    // label. This lets tests write badgeText(badgeOf(...)) and get a text mismatch rather than a
    // crash when the badge is missing.
    static QString badgeText(ExIconButton *b)
    {
        auto *label = b ? qobject_cast<QLabel *>(b->textWidget()) : nullptr;
        return label ? label->text() : QString();
    }
    // A click as the window system delivers it: to whatever lies under the pointer.
    void clickAt(QWidget *w, QPoint at)
    {
        // The point is given in the coordinates of w, which must lie inside gridWindow, and is
        // translated to the window's. The grid is settled afterwards because a click may select a
        // cell or change its overlay.
        QTest::mouseClick(gridWindow->windowHandle(), Qt::LeftButton, {}, w->mapTo(gridWindow.get(), at));
        settleGrid();
    }

    // Declared before gridWindow so that it is destroyed after it; the grid holds a pointer to
    // this clock.
    ManualGridScheduler clock;
    // Outlives the grid window, which TearDown closes first: the grid lets go of it when it goes.
    FormGridController formController;
    // Owns the window and, through Qt's parent relation, the DataGrid or FormGrid inside it.
    std::unique_ptr<QWidget> gridWindow;
};

// ---- titles, visibility and sums by bill type and rights ----

struct ShownCase
{
    // Used as the suffix of the generated test's name, so it has to be unique among the cases and
    // made of letters and digits.
    const char *name;
    qint64 type;
    // Empty stands for a bill that hasn't been saved. For purchase orders this matters: with id 41
    // the arrived, ended and lacking quantities appear, without an id they don't.
    std::optional<qint64> billId;
    bool costRight;
    bool saleRight;
    bool dual;
    bool multiStock;
    // Expected "field:title" entries after the four that every case starts with, in column order.
    QStringList shown;
};

// Binds the fixture to ShownCase, so the firm state is reset between cases.
class GoodsBillColumnsShownTest : public GoodsBillColumnsTest, public ::testing::WithParamInterface<ShownCase>
{
};

TEST_P(GoodsBillColumnsShownTest, ShowsTheColumnsOfTheTypeByDefault)
{
    const ShownCase &c = GetParam();
    setRights(c.costRight, c.saleRight);
    setDualUnit(c.dual);
    setBillConfig(c.type, c.multiStock);
    // The list is replaced as a whole so that just one level exists. Its name turns up as the
    // title of custom2 in the OtherStockIn case.
    Firm::priceLevelList = {};
    PriceLevelData wholesale;
    wholesale.firmId = 88;
    wholesale.id = 2;
    wholesale.name = QStringLiteral("大客户价");
    wholesale.sys = false;
    wholesale.type = QStringLiteral("S");
    Firm::priceLevelList << wholesale;
    const QStringList head{"photo:图", "code:货号", "name:品名", "spec_name:规格"};
    // Comparing whole lists checks presence, order and titles together, so one extra visible
    // column also fails the case.
    EXPECT_EQ(shownColumns(getGoodsBillColumns(c.type, c.billId, QStringLiteral("F"))), head + c.shown);
}

// The cases are best read in pairs. SalesWithoutPriceRight still lists the sale price but loses
// sku_round; PurchaseWithoutCostRight keeps its price columns, as masking happens in the cell and
// not by removing the column. CostAdjustmentNeverShowsDualUnits has dual units switched on and
// still expects none. The same field changes its title with the type: sku_cart_price is 售价 for
// type 4, 进价 for type 1 and 新价 for type 12.
INSTANTIATE_TEST_SUITE_P(
    Types, GoodsBillColumnsShownTest,
    ::testing::Values(
        ShownCase{"SalesWithEverything", 4, std::nullopt, true, true, true, true,
                  {"whse_name:出货仓", "sku_qty:数量", "sku_dual_qty:副单位数", "dual_name:副单位",
                   "sku_cart_price:售价", "sku_discount:折扣率", "sku_round:优惠", "sku_cart_total:成交金额",
                   "comment:备注"}},
        ShownCase{"SalesWithoutPriceRight", 4, std::nullopt, true, false, false, false,
                  {"sku_qty:数量", "sku_cart_price:售价", "sku_discount:折扣率", "sku_cart_total:成交金额",
                   "comment:备注"}},
        ShownCase{"StockTake", 10, std::nullopt, true, true, false, false,
                  {"stock_qty:库存", "sku_qty:实盘数", "sku_diff_qty:盈亏数", "sku_cart_price:单价", "sku_total:金额",
                   "comment:备注"}},
        ShownCase{"CostAdjustmentNeverShowsDualUnits", 12, std::nullopt, true, true, true, false,
                  {"sku_price:原价", "sku_cart_price:新价", "comment:备注"}},
        ShownCase{"OtherStockIn", 19, std::nullopt, true, true, false, false,
                  {"sku_qty:数量", "sku_cart_price:进货价", "sku_total:金额", "custom1:零售价", "custom2:大客户价",
                   "custom3:条码"}},
        ShownCase{"NewPurchaseOrder", 3, std::nullopt, true, true, false, false,
                  {"sku_qty:订货数", "sku_cart_price:进价", "sku_round:优惠", "sku_cart_total:成交金额",
                   "comment:备注"}},
        ShownCase{"SavedPurchaseOrder", 3, 41, true, true, false, false,
                  {"sku_qty:订货数", "sku_arrive_qty:到货数", "sku_end_qty:强制完成数", "sku_lack_qty:未到货数",
                   "sku_cart_price:进价", "sku_round:优惠", "sku_cart_total:成交金额", "comment:备注"}},
        ShownCase{"SavedSalesOrder", 6, 42, true, true, false, false,
                  {"sku_qty:订货数", "sku_arrive_qty:发货数", "sku_end_qty:强制完成数", "sku_lack_qty:未发货数",
                   "sku_cart_price:售价", "sku_discount:折扣率", "sku_round:优惠", "sku_cart_total:成交金额",
                   "comment:备注"}},
        ShownCase{"TransferWithTwoWarehouses", 7, std::nullopt, true, true, false, true,
                  {"whse_name:调出仓", "whse_ex_name:调入仓", "sku_qty:数量", "sku_cart_price:单价", "sku_total:金额",
                   "comment:备注"}},
        ShownCase{"PurchaseWithoutCostRight", 1, std::nullopt, false, true, false, false,
                  {"sku_qty:数量", "sku_cart_price:进价", "sku_round:优惠", "sku_cart_total:成交金额", "comment:备注"}}),
    [](const ::testing::TestParamInfo<ShownCase> &info) { return std::string(info.param.name); });

TEST_F(GoodsBillColumnsTest, ColumnsComeInTheirOrderWithTheFirmsFieldsAndAttributes)
{
    setBillConfig(7, true);
    QList<BaseFieldConfigData> goodsFields = BaseField::defaultFieldList();
    // The firm puts the name first and switches the photo off.
    std::stable_sort(goodsFields.begin(), goodsFields.end(), [](const BaseFieldConfigData &a, const BaseFieldConfigData &b) {
        // Ranks 品名 before everything else and treats all other keys as equal. The stable sort then
        // leaves those in their default order, which is why code and spec_name still follow each
        // other below.
        return a.fieldKey == QStringLiteral("品名") && b.fieldKey != QStringLiteral("品名");
    });
    // State 0 takes the field out of the list altogether rather than hiding it: photo is absent
    // from the expected fields, though hidden columns are included there.
    for (BaseFieldConfigData &f : goodsFields)
        if (f.fieldKey == QStringLiteral("主图"))
            f.state = 0;
    BaseField::goodsFieldList() = goodsFields;
    AttrTypeData material;
    material.id = 5;
    material.name = QStringLiteral("材质");
    // An attribute type with an id but no name must still get its column, attr_6, with an empty
    // title.
    AttrTypeData unnamed;
    unnamed.id = 6;
    Firm::attrTypeList = {material, unnamed};

    const Columns cols = getGoodsBillColumns(7, std::nullopt, QStringLiteral("F"));
    // Hidden columns count here, so this pins the complete order for type 7: goods fields, batch
    // and warehouse fields, quantities, prices, comments, custom fields and finally the
    // attributes.
    EXPECT_EQ(fields(cols),
              QStringList({"name", "code", "spec_name", "unit_name", "sku_unit_rate", "color_name", "size_name",
                           "batch_code", "prod_date", "exp_date", "whse_name", "whse_ex_name", "stock_qty",
                           "sku_sn_list", "sku_qty", "sku_arrive_qty", "sku_end_qty", "sku_lack_qty", "sku_diff_qty",
                           "sku_dual_qty", "dual_name", "sku_price", "sku_cart_price", "sku_total", "sku_discount",
                           "sku_round", "sku_cart_total", "sku_cost_price", "sku_profit", "comment", "goods_comment",
                           "goods_description", "custom1", "custom2", "custom3", "attr_5", "attr_6"}));
    EXPECT_EQ(find(cols, "color_name")->title, QStringLiteral("颜色"));
    EXPECT_EQ(find(cols, "color_name")->toolTip, QStringLiteral("双击可选择其它颜色"));
    EXPECT_EQ(find(cols, "size_name")->title, QStringLiteral("尺码"));
    EXPECT_EQ(find(cols, "attr_5")->title, QStringLiteral("材质"));
    EXPECT_EQ(find(cols, "attr_6")->title, QString());
    EXPECT_FALSE(find(cols, "attr_6")->enableSorting);
    EXPECT_EQ(find(cols, "custom1")->title, QStringLiteral("自定义一"));
    EXPECT_EQ(find(cols, "custom3")->title, QStringLiteral("自定义三"));
    // The internal columns are never offered and carry the line's own keys.
    for (const QString f : {"batch_id", "order_qty", "id", "auto_id", "sku_auto_id", "type", "new_goods", "sn_state",
                            "sku_cart_state", "whse_id"}) {
        SCOPED_TRACE(f.toStdString());
        // makeRow builds cells only from columns, so a line's id, type or sn_state can be read by
        // checks and badges just because these columns are in the list. Dropping one would quietly
        // blind the code that reads it.
        ASSERT_TRUE(find(cols, f));
        EXPECT_TRUE(find(cols, f)->sys && find(cols, f)->hide && find(cols, f)->fixedConfig);
    }
    // Without multiple warehouses there is no warehouse column.
    setBillConfig(7, false);
    EXPECT_FALSE(find(getGoodsBillColumns(7, std::nullopt, QStringLiteral("F")), "whse_name"));
    // Two different ways to have no warehouse column: an entry with multiStock off, checked above,
    // and no entry for the type at all, checked below.
    Firm::billConfigList.clear();
    EXPECT_FALSE(find(getGoodsBillColumns(4, std::nullopt, QStringLiteral("F")), "whse_name"));
}

// Quantity columns show the firm's quantity decimals, and two while the configuration has none
// (a bill form can be built before the configuration has loaded).
TEST_F(GoodsBillColumnsTest, QuantityColumnsTakeTheFirmsDecimalsOrTwo)
{
    struct Case
    {
        const char *name;
        // Zero and empty are different settings: zero asks for whole numbers, empty means the
        // value isn't known yet and falls back to two decimals.
        std::optional<qint64> decimalQty;
        int shown;
    };
    for (const Case &c : {Case{"three", 3, 3}, Case{"whole numbers", 0, 0}, Case{"not loaded", std::nullopt, 2}}) {
        SCOPED_TRACE(c.name);
        if (c.decimalQty)
            Firm::config->decimalQty = *c.decimalQty;
        else
            Firm::config->decimalQty.reset();
        // Built anew for every case, because the decimals are part of the column's type object.
        const Columns cols = getGoodsBillColumns(4, std::nullopt, QStringLiteral("F"));
        for (const char *field : {"sku_qty", "stock_qty", "sku_dual_qty"}) {
            SCOPED_TRACE(field);
            const DataColumnPtr column = find(cols, QString::fromLatin1(field));
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->type->decimalLen(), c.shown);
        }
    }
}

TEST_F(GoodsBillColumnsTest, KindsWidthsAndOptions)
{
    const Columns cols = getGoodsBillColumns(4, std::nullopt, QStringLiteral("F"));
    // One expected column; fixed is compared with fixedConfig and total with showTotal.
    struct Expect
    {
        const char *field;
        DataColumnKind kind;
        double width;
        bool fixed;
        bool total;
    };
    for (const Expect &e : {Expect{"photo", DataColumnKind::Image, 40, false, false},
                            Expect{"code", DataColumnKind::Text, 115, false, false},
                            Expect{"name", DataColumnKind::Text, 220, true, false},
                            Expect{"spec_name", DataColumnKind::Text, 100, true, false},
                            Expect{"prod_date", DataColumnKind::Date, 110, false, false},
                            Expect{"sku_sn_list", DataColumnKind::Text, 240, false, false},
                            Expect{"sku_qty", DataColumnKind::Double, 80, true, true},
                            Expect{"sku_dual_qty", DataColumnKind::Double, 70, false, true},
                            Expect{"sku_cart_price", DataColumnKind::Double, 80, true, false},
                            Expect{"sku_round", DataColumnKind::Double, 80, false, true},
                            Expect{"sku_cart_total", DataColumnKind::Double, 80, true, true},
                            Expect{"sku_profit", DataColumnKind::Double, 80, false, true},
                            Expect{"comment", DataColumnKind::Text, 120, false, false},
                            Expect{"custom1", DataColumnKind::Text, 120, false, false}}) {
        SCOPED_TRACE(e.field);
        const DataColumnPtr c = find(cols, e.field);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->type->kind(), e.kind);
        EXPECT_EQ(c->width, e.width);
        EXPECT_EQ(c->fixedConfig, e.fixed);
        EXPECT_EQ(c->showTotal, e.total);
        // These are columns for the user, so none may carry the internal flag that fields()
        // filters on.
        EXPECT_FALSE(c->sys);
    }
    const DataColumnPtr photo = find(cols, "photo");
    EXPECT_FALSE(photo->print);
    EXPECT_FALSE(photo->enableSorting);
    EXPECT_FALSE(photo->enableDropToResize);
    EXPECT_EQ(photo->cellPadding, QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(find(cols, "sku_sn_list")->hintText, std::optional<QString>(QStringLiteral("多个用英文逗号分隔")));
    EXPECT_EQ(find(cols, "prod_date")->toolTip, QStringLiteral("请按照类似2026-03-04格式输入，或点击右边图标选择日期"));
    EXPECT_TRUE(find(cols, "sku_cart_total")->skipCalc);
    // Dual-unit columns print only where the firm uses dual units.
    EXPECT_FALSE(find(cols, "sku_dual_qty")->print);
    // The list built at the top belongs to a firm without dual units, so a second one is built to
    // see print switched on.
    setDualUnit(true);
    EXPECT_TRUE(find(getGoodsBillColumns(4, std::nullopt, QStringLiteral("F")), "dual_name")->print);

    // A stock take shows a counted zero; type 19 takes negative quantities and says so.
    DataColumnPtr counted = find(getGoodsBillColumns(10, std::nullopt, QStringLiteral("F")), "sku_qty");
    // With emptyZero off a zero is written as "0", which lets a counted zero be told from a line
    // that wasn't counted. The sales column checked below has it on and shows nothing.
    EXPECT_FALSE(counted->type->asDouble()->emptyZero);
    // The list holds one column, so the row has no id or sku_cart_state cell. The renderer has to
    // cope with those being absent.
    EXPECT_EQ(render({counted}, "sku_qty", {{"sku_qty", 0.0}}).text, QStringLiteral("0"));
    DataColumnPtr stockIn = find(getGoodsBillColumns(19, std::nullopt, QStringLiteral("F")), "sku_qty");
    EXPECT_TRUE(stockIn->type->asDouble()->negative);
    EXPECT_EQ(stockIn->toolTip, QStringLiteral("输入数量后，按住Shift点击本列其它行，可复制填充多行，可输入负数。"));
    EXPECT_TRUE(find(cols, "sku_qty")->type->asDouble()->emptyZero);
    // An id of 3 makes this a goods line, so the blank text comes from the zero and not from the
    // line being an empty entry line.
    EXPECT_EQ(render(cols, "sku_qty", {{"id", 3}, {"sku_qty", 0.0}}).text, QString());
}

struct RightsCase
{
    // Becomes the test name suffix, with the same limits as in ShownCase.
    const char *name;
    qint64 type;
    bool costRight;
    bool saleRight;
    // Fields flagged hideCost, in the order the columns have in the list, since the lists are
    // compared as they stand.
    QStringList hideCost;
    // Locked fields among the price and amount columns only; the test filters out the rest.
    QStringList readOnly;
    // Tells whether both totals are summed. The test also derives the cell text from it: "10"
    // where the sum is allowed, "***" where it isn't.
    bool cartTotalSum;
    QString shownPrice; // what the bill price cell of a goods line priced 5 shows
};

// Binds the fixture to RightsCase.
class GoodsBillColumnsRightsTest : public GoodsBillColumnsTest, public ::testing::WithParamInterface<RightsCase>
{
};

TEST_P(GoodsBillColumnsRightsTest, RightsDecideMaskingEditingAndSums)
{
    const RightsCase &c = GetParam();
    setRights(c.costRight, c.saleRight);
    const Columns cols = getGoodsBillColumns(c.type, std::nullopt, QStringLiteral("F"));
    QStringList hideCost, readOnlyFields;
    // Collects flags in list order. Internal columns are skipped, as they aren't part of what the
    // user sees.
    for (const DataColumnPtr &col : cols) {
        if (col->sys)
            continue;
        if (col->hideCost)
            hideCost << col->field;
        // The prefix matches sku_cart_price and sku_cart_total; the other three are named one by
        // one. sku_price and sku_cost_price don't match, so their read-only state isn't examined
        // here even when they are masked.
        if (col->readOnly && (col->field.startsWith(QStringLiteral("sku_cart")) ||
                              col->field == QStringLiteral("sku_total") || col->field == QStringLiteral("sku_discount") ||
                              col->field == QStringLiteral("sku_round")))
            readOnlyFields << col->field;
    }
    EXPECT_EQ(hideCost, c.hideCost);
    EXPECT_EQ(readOnlyFields, c.readOnly);
    EXPECT_EQ(find(cols, "sku_cart_total")->showTotal, c.cartTotalSum);
    EXPECT_EQ(find(cols, "sku_total")->showTotal, c.cartTotalSum);
    // The nonzero id makes it a goods line; on an entry line the price cell would be blank and
    // prove nothing about masking.
    const QVariantMap line{{"id", 9}, {"auto_id", 1}, {"sku_cart_price", 5.0}, {"sku_cart_total", 10.0},
                           {"sku_total", 10.0}, {"sku_cost_price", 3.0}, {"sku_profit", 4.0}};
    EXPECT_EQ(render(cols, "sku_cart_price", line).text, c.shownPrice);
    // A masked amount must not leak through its sum, so the text in the cell and the sum flag are
    // expected to change together.
    const QString amount = c.cartTotalSum ? QStringLiteral("10") : QStringLiteral("***");
    EXPECT_EQ(render(cols, "sku_cart_total", line).text, amount);
    EXPECT_EQ(render(cols, "sku_total", line).text, amount);
    // Cost price and profit follow the cost right whatever the bill type, while the amounts above
    // depend on the type as well. A gain carries its sign, so 4.0 reads "+4".
    EXPECT_EQ(render(cols, "sku_cost_price", line).text, c.costRight ? QStringLiteral("3") : QStringLiteral("***"));
    EXPECT_EQ(render(cols, "sku_profit", line).text, c.costRight ? QStringLiteral("+4") : QStringLiteral("***"));
}

// In purchases and stock takes the bill price counts as cost: without the cost right it reads
// "***", is locked and isn't summed. In sales only cost price and profit are masked in that case.
// Missing the right to change sale prices is milder: the price 5 stays readable and the totals are
// still summed, but the five price fields are locked.
INSTANTIATE_TEST_SUITE_P(
    Rights, GoodsBillColumnsRightsTest,
    ::testing::Values(RightsCase{"PurchaseWithCost", 1, true, true, {}, {}, true, "5"},
                      RightsCase{"PurchaseWithoutCost", 1, false, true,
                                 {"sku_price", "sku_cart_price", "sku_total", "sku_cost_price", "sku_profit"},
                                 {"sku_cart_price", "sku_total", "sku_cart_total"}, false, "***"},
                      RightsCase{"SalesWithoutCost", 4, false, true, {"sku_cost_price", "sku_profit"}, {}, true, "5"},
                      RightsCase{"SalesWithoutPriceRight", 4, true, false, {},
                                 {"sku_cart_price", "sku_total", "sku_discount", "sku_round", "sku_cart_total"}, true,
                                 "5"},
                      RightsCase{"StockTakeWithoutCost", 10, false, true,
                                 {"sku_price", "sku_cart_price", "sku_total", "sku_cost_price", "sku_profit"},
                                 {"sku_cart_price", "sku_total", "sku_cart_total"}, false, "***"}),
    [](const ::testing::TestParamInfo<RightsCase> &info) { return std::string(info.param.name); });

TEST_F(GoodsBillColumnsTest, PriceRenderersReadTheCostRightAtEveryCall)
{
    const Columns cols = getGoodsBillColumns(9, std::nullopt, QStringLiteral("F"));
    const QVariantMap line{{"id", 9}, {"sku_price", 4.0}, {"sku_cart_price", 5.0}};
    EXPECT_EQ(render(cols, "sku_price", line).text, QStringLiteral("4"));
    // The right is withdrawn after the list was built and the same columns are used again, so
    // "***" can only appear if the renderer reads the right when it runs.
    Firm::data.viewCostPrice = false;
    EXPECT_EQ(render(cols, "sku_price", line).text, QStringLiteral("***"));
    EXPECT_EQ(render(cols, "sku_cart_price", line).text, QStringLiteral("***"));
}

// ---- checks ----

struct CheckCase
{
    // Becomes the test name suffix, with the same limits as in ShownCase.
    const char *name;
    qint64 type;
    const char *field;
    // Values of the line under test. Leaving a key out is meaningful: the cell is then empty,
    // which isn't always treated as false.
    QVariantMap row;
    bool readOnly;
};

// Binds the fixture to CheckCase.
class GoodsBillColumnsCheckTest : public GoodsBillColumnsTest, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(GoodsBillColumnsCheckTest, DecidesPerRow)
{
    const CheckCase &c = GetParam();
    // Multiple warehouses are switched on for the type, or whse_name and whse_ex_name wouldn't
    // exist to be checked.
    setBillConfig(c.type, true);
    const Columns cols = getGoodsBillColumns(c.type, 1, QStringLiteral("F"));
    // Needed because readOnly answers false for a missing column, which would let the editable
    // cases pass by accident.
    ASSERT_TRUE(find(cols, c.field));
    EXPECT_EQ(readOnly(cols, c.field, c.row), c.readOnly);
}

// A line of existing goods: it has an id, a nonzero auto_id and an explicit false for new_goods.
// It carries no batch, expiry or serial flag; cases add those with the helper below.
const QVariantMap kPlain{{"id", 7}, {"auto_id", 2}, {"new_goods", false}};
// Takes the base map by value, so kPlain stays as it is. On a shared key the value from more wins.
QVariantMap with(QVariantMap m, const QVariantMap &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// An empty new_goods differs from false here: with the key left out, batch_code and sku_sn_list
// are editable, with false they need their own flag, and unit_name is locked either way. Sales
// lock the batch and production date unless sku_cart_state is 2, an exchanged line. Serial goods
// have their quantity locked, except in the order of type 6. An auto_id of 0 locks both warehouse
// cells, but goods type 1 locks only whse_name.
INSTANTIATE_TEST_SUITE_P(
    Checks, GoodsBillColumnsCheckTest,
    ::testing::Values(
        CheckCase{"SpecOfCatalogueGoods", 1, "spec_name", kPlain, true},
        CheckCase{"SpecOfNewGoods", 1, "spec_name", {{"id", 0}, {"auto_id", 2}, {"new_goods", true}}, false},
        CheckCase{"UnitWithoutFlag", 1, "unit_name", {{"id", 7}}, true},
        CheckCase{"BatchOfUnbatchedGoods", 1, "batch_code", kPlain, true},
        CheckCase{"BatchInPurchase", 1, "batch_code", with(kPlain, {{"batch_state", true}}), false},
        CheckCase{"BatchInSales", 4, "batch_code", with(kPlain, {{"batch_state", true}}), true},
        CheckCase{"BatchOfExchangeInSales", 4, "batch_code",
                  with(kPlain, {{"batch_state", true}, {"sku_cart_state", 2}}), false},
        CheckCase{"BatchWithoutNewGoodsFlagGoesOn", 1, "batch_code", {{"id", 7}, {"auto_id", 2}}, false},
        CheckCase{"BatchInSalesReturn", 5, "batch_code", with(kPlain, {{"batch_state", true}}), false},
        CheckCase{"ProdDateOfDatedGoodsInStockTake", 10, "prod_date", with(kPlain, {{"exp_state", true}}), false},
        CheckCase{"ProdDateOfUndatedGoods", 10, "prod_date", with(kPlain, {{"batch_state", true}}), true},
        CheckCase{"ProdDateOfExchangeInSales", 4, "prod_date",
                  with(kPlain, {{"exp_state", true}, {"sku_cart_state", 2}}), false},
        CheckCase{"WarehouseOfEntryLine", 4, "whse_name", {{"id", 0}, {"auto_id", 0}}, true},
        CheckCase{"WarehouseOfServiceGoods", 4, "whse_name", with(kPlain, {{"type", 1}}), true},
        CheckCase{"WarehouseOfGoods", 4, "whse_name", kPlain, false},
        CheckCase{"SecondWarehouseOfEntryLine", 7, "whse_ex_name", {{"auto_id", 0}}, true},
        CheckCase{"SecondWarehouseOfGoods", 7, "whse_ex_name", with(kPlain, {{"type", 1}}), false},
        CheckCase{"SerialOfSerialGoods", 4, "sku_sn_list", with(kPlain, {{"sn_state", true}}), false},
        CheckCase{"SerialOfPlainGoods", 4, "sku_sn_list", kPlain, true},
        CheckCase{"SerialOfNewGoods", 4, "sku_sn_list", {{"id", 0}, {"new_goods", true}}, false},
        CheckCase{"SerialWithoutFlag", 4, "sku_sn_list", {{"id", 7}}, false},
        CheckCase{"QtyOfSerialGoods", 4, "sku_qty", with(kPlain, {{"sn_state", true}}), true},
        CheckCase{"QtyOfSerialGoodsInOrder", 6, "sku_qty", with(kPlain, {{"sn_state", true}}), false},
        CheckCase{"QtyOfPlainGoods", 4, "sku_qty", kPlain, false}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST_F(GoodsBillColumnsTest, FinishedGoodsChecks)
{
    // Needed for whse_ex_name to be in the list.
    setBillConfig(11, true);
    const Columns cols = getGoodsBillExpandColumns(11, QStringLiteral("F"));
    EXPECT_FALSE(readOnly(cols, "batch_code", with(kPlain, {{"batch_state", true}})));
    EXPECT_TRUE(readOnly(cols, "batch_code", kPlain));
    EXPECT_FALSE(readOnly(cols, "prod_date", with(kPlain, {{"exp_state", true}})));
    // Here the column's own flag locks the expiry date on every line, whereas the production date
    // is decided line by line.
    EXPECT_TRUE(find(cols, "exp_date")->readOnly);
    EXPECT_FALSE(find(cols, "exp_date")->renderer) << "finished goods' expiry dates are not coloured";
    EXPECT_TRUE(readOnly(cols, "sku_qty", with(kPlain, {{"sn_state", true}})));
    EXPECT_FALSE(readOnly(cols, "sku_qty", kPlain));
    EXPECT_TRUE(readOnly(cols, "whse_ex_name", {{"auto_id", 0}}));
    EXPECT_FALSE(readOnly(cols, "whse_ex_name", kPlain));
    // Being new goods doesn't unlock the colour, unlike the spec name in the purchase case.
    EXPECT_TRUE(readOnly(cols, "color_name", {{"new_goods", true}}));
}

// ---- the finished-goods table ----

TEST_F(GoodsBillColumnsTest, FinishedGoodsTableShowsItsLeanColumns)
{
    setBillConfig(11, true);
    // The dual-unit columns are part of the expected list, so the setting has to be on before the
    // build.
    setDualUnit(true);
    Columns cols = getGoodsBillExpandColumns(11, QStringLiteral("F"));
    EXPECT_EQ(shownColumns(cols),
              QStringList({"photo:图", "code:货号", "name:品名", "spec_name:规格", "whse_ex_name:成品入",
                           "sku_qty:入库数量", "sku_dual_qty:副单位数", "dual_name:副单位", "sku_price:单价",
                           "sku_total:金额", "comment:备注"}));
    EXPECT_TRUE(find(cols, "name")->fixedConfig);
    // In the main table spec_name is fixed; here the user may configure it, though name stays
    // fixed.
    EXPECT_FALSE(find(cols, "spec_name")->fixedConfig);
    EXPECT_TRUE(find(cols, "sku_qty")->showTotal);
    EXPECT_TRUE(find(cols, "sku_total")->showTotal);
    EXPECT_FALSE(find(cols, "sku_price")->hideCost);
    for (const char *f : {"photo", "code", "name", "spec_name", "sku_qty", "comment"})
        EXPECT_TRUE(find(cols, f)->toolTip.isEmpty()) << f;
    // One price and one zero amount: 2.5 must be written out, while 0.0 must leave the amount cell
    // blank.
    const QVariantMap line{{"id", 9}, {"sku_price", 2.5}, {"sku_total", 0.0}};
    EXPECT_EQ(render(cols, "sku_price", line).text, QStringLiteral("2.5"));
    EXPECT_EQ(render(cols, "sku_total", line).text, QString());
    EXPECT_FALSE(render(cols, "sku_price", line).color);

    setRights(false, true);
    // A fresh list is needed because hideCost, readOnly and showTotal are set on the columns
    // during the build.
    cols = getGoodsBillExpandColumns(11, QStringLiteral("F"));
    for (const char *f : {"sku_price", "sku_total"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(find(cols, f)->hideCost);
        EXPECT_TRUE(find(cols, f)->readOnly);
        EXPECT_EQ(render(cols, f, line).text, QStringLiteral("***"));
    }
    EXPECT_FALSE(find(cols, "sku_total")->showTotal);

    // Without an entry for type 11 the finished-goods table has no warehouse column either.
    Firm::billConfigList.clear();
    EXPECT_FALSE(find(getGoodsBillExpandColumns(11, QStringLiteral("F")), "whse_ex_name"));
}

// ---- renderers ----

struct RenderCase
{
    // Becomes the test name suffix, with the same limits as in ShownCase.
    const char *name;
    qint64 type;
    const char *field;
    QVariantMap row;
    QString text;
    // Empty means the renderer must leave the colour unset, so the grid's own text colour applies;
    // colorOf reports that as "plain".
    std::optional<quint32> color;
    bool bold = false;
    bool italic = false;
};

// Binds the fixture to RenderCase.
class GoodsBillColumnsRenderTest : public GoodsBillColumnsTest, public ::testing::WithParamInterface<RenderCase>
{
};

TEST_P(GoodsBillColumnsRenderTest, ShowsTextAndColour)
{
    const RenderCase &c = GetParam();
    const Columns cols = getGoodsBillColumns(c.type, std::nullopt, QStringLiteral("F"));
    // The exp_date cases depend on the current date, which has to be 2026-03-04 for them: the day
    // before is expired and purple, the day itself orange, the day after plain. Text that isn't a
    // date is shown unchanged and uncoloured.
    const DataCellView v = render(cols, c.field, c.row);
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(colorOf(v), c.color ? QString::number(*c.color, 16) : QStringLiteral("plain"));
    EXPECT_EQ(v.bold, c.bold);
    EXPECT_EQ(v.italic, c.italic);
}

// A line with id 0 and no new_goods flag is the entry line. Its name cell shows the hint even over
// a half-typed name, while a typed code replaces its hint, and its prices stay blank. New goods
// also have id 0 but are drawn as real lines. Blank means different things by column: a discount
// of 1.0 and an amount of 0 show nothing, yet a bill price of 0 on a goods line is written in bold
// orange. A sku_cart_state of 1 replaces the price with 赠送; 2 turns quantity and amount pink.
// Prices are rounded to two decimals, 3.456 to 3.46.
INSTANTIATE_TEST_SUITE_P(
    Renderers, GoodsBillColumnsRenderTest,
    ::testing::Values(
        RenderCase{"CodeHintOnEntryLine", 4, "code", {{"id", 0}}, "输入货号", kGrey},
        RenderCase{"CodeTypedOnEntryLine", 4, "code", {{"id", 0}, {"code", "A1"}}, "A1", std::nullopt},
        RenderCase{"NameHintOnEntryLine", 4, "name", {{"id", 0}, {"name", "半截"}}, "输入名称查找或添加", kGrey},
        RenderCase{"NameOfNewGoods", 4, "name", {{"id", 0}, {"new_goods", true}, {"name", "新货"}}, "新货",
                   std::nullopt},
        RenderCase{"ExpiredYesterday", 4, "exp_date", {{"exp_date", "2026-03-03"}}, "2026-03-03", kPurple},
        RenderCase{"ExpiresToday", 4, "exp_date", {{"exp_date", "2026-03-04"}}, "2026-03-04", kOrange},
        RenderCase{"ExpiresTomorrow", 4, "exp_date", {{"exp_date", "2026-03-05"}}, "2026-03-05", std::nullopt},
        RenderCase{"ExpiryNotADate", 4, "exp_date", {{"exp_date", "soon"}}, "soon", std::nullopt},
        RenderCase{"Stock", 4, "stock_qty", {{"stock_qty", 12.5}}, "12.5", kOrange, false, true},
        RenderCase{"NoStock", 4, "stock_qty", {{"stock_qty", 0.0}}, "", kOrange, false, true},
        RenderCase{"Lack", 3, "sku_lack_qty", {{"sku_lack_qty", 2.0}}, "2", kGrey, false, true},
        RenderCase{"Gain", 10, "sku_diff_qty", {{"sku_diff_qty", 3.0}}, "+3", kOrangeRed, true},
        RenderCase{"Loss", 10, "sku_diff_qty", {{"sku_diff_qty", -3.0}}, "-3", kGreen, true},
        RenderCase{"NoDifference", 10, "sku_diff_qty", {}, "", kGreen, true},
        RenderCase{"ExchangedQty", 4, "sku_qty", {{"sku_qty", -2.0}, {"sku_cart_state", 2}}, "-2", kPink},
        RenderCase{"SerialHint", 4, "sku_sn_list", {{"id", 3}, {"sn_state", true}}, "点击输入或SN扫码", kGrey},
        RenderCase{"SerialText", 4, "sku_sn_list", {{"id", 3}, {"sn_state", true}, {"sku_sn_list", "S1,S2"}},
                   "S1,S2", std::nullopt},
        RenderCase{"ReferencePriceOfEntryLine", 12, "sku_price", {{"id", 0}, {"sku_price", 3.0}}, "", std::nullopt},
        RenderCase{"ReferencePriceZero", 12, "sku_price", {{"id", 4}, {"sku_price", 0.0}}, "0", std::nullopt},
        RenderCase{"ZeroPriceStandsOut", 4, "sku_cart_price", {{"id", 4}, {"sku_cart_price", 0.0}}, "0", kOrange,
                   true},
        RenderCase{"Price", 4, "sku_cart_price", {{"id", 4}, {"sku_cart_price", 3.456}}, "3.46", std::nullopt},
        RenderCase{"GiftPrice", 4, "sku_cart_price", {{"id", 4}, {"sku_cart_state", 1}}, "赠送", kGreen},
        RenderCase{"EntryLineHasNoPrice", 4, "sku_cart_price", {{"id", 0}, {"sku_cart_price", 0.0}}, "",
                   std::nullopt},
        RenderCase{"NewGoodsPrice", 4, "sku_cart_price", {{"id", 0}, {"new_goods", true}, {"sku_cart_price", 2.0}},
                   "2", std::nullopt},
        RenderCase{"ExchangedAmount", 4, "sku_cart_total", {{"sku_cart_total", -20.0}, {"sku_cart_state", 2}}, "-20",
                   kPink},
        RenderCase{"ZeroAmount", 4, "sku_cart_total", {{"sku_cart_total", 0.0}}, "", std::nullopt},
        RenderCase{"NoDiscount", 4, "sku_discount", {{"sku_discount", 1.0}}, "", std::nullopt},
        RenderCase{"Discount", 4, "sku_discount", {{"sku_discount", 0.85}}, "0.85", std::nullopt},
        RenderCase{"CostPrice", 4, "sku_cost_price", {{"sku_cost_price", 1.5}}, "1.5", kOrange, false, true},
        RenderCase{"Profit", 4, "sku_profit", {{"sku_profit", 1.5}}, "+1.5", kGreen, false, true},
        RenderCase{"LossMaking", 4, "sku_profit", {{"sku_profit", -1.5}}, "-1.5", kPink, false, true}),
    [](const ::testing::TestParamInfo<RenderCase> &info) { return std::string(info.param.name); });

TEST_F(GoodsBillColumnsTest, ExchangedQuantityCarriesTheReturnBadge)
{
    const Columns cols = getGoodsBillColumns(4, std::nullopt, QStringLiteral("F"));
    const DataCellView exchanged = render(cols, "sku_qty", {{"sku_qty", -1.0}, {"sku_cart_state", 2}});
    // Checks only that an extra paint step is attached; what it draws isn't examined here.
    EXPECT_TRUE(exchanged.paint);
    EXPECT_EQ(exchanged.toolTip, QStringLiteral("退换的货品以负数进行入库处理"));
    // No sku_cart_state is given, so an empty state must count as an ordinary line.
    const DataCellView plain = render(cols, "sku_qty", {{"sku_qty", 1.0}});
    EXPECT_FALSE(plain.paint);
    EXPECT_TRUE(plain.toolTip.isEmpty());
}

TEST_F(GoodsBillColumnsTest, PackageShowsItsRateWhereTheBillTypeAsks)
{
    // A box of 12 units: the formatter joins name, rate and unit into 箱(12个). It reads three cells
    // of the row, so it depends on makeRow having linked them.
    const QVariantMap box{{"spec_name", "箱"}, {"sku_unit_rate", 12.0}, {"unit_name", "个"}};
    // A rate of 1 says nothing new, so the name is left alone. The same goes for a missing rate
    // and for 0, both tried below.
    const QVariantMap single{{"spec_name", "个"}, {"sku_unit_rate", 1.0}, {"unit_name", "个"}};
    setBillConfig(11, false, true);
    EXPECT_EQ(formatted(getGoodsBillColumns(11, std::nullopt, "F"), "spec_name", box), QStringLiteral("箱(12个)"));
    // The finished-goods table uses full-width brackets where the main table uses ASCII ones, so
    // the two texts aren't interchangeable.
    EXPECT_EQ(formatted(getGoodsBillExpandColumns(11, "F"), "spec_name", box), QStringLiteral("箱（12个）"));
    EXPECT_EQ(formatted(getGoodsBillColumns(11, std::nullopt, "F"), "spec_name", single), QStringLiteral("个"));
    EXPECT_EQ(formatted(getGoodsBillColumns(11, std::nullopt, "F"), "spec_name", {{"spec_name", "个"}}),
              QStringLiteral("个"));
    EXPECT_EQ(formatted(getGoodsBillColumns(11, std::nullopt, "F"), "spec_name", {{"sku_unit_rate", 0.0}}),
              QString());
    // Same box with the rate switched off for the type: both tables fall back to the bare package
    // name.
    setBillConfig(11, false, false);
    EXPECT_EQ(formatted(getGoodsBillColumns(11, std::nullopt, "F"), "spec_name", box), QStringLiteral("箱"));
    EXPECT_EQ(formatted(getGoodsBillExpandColumns(11, "F"), "spec_name", box), QStringLiteral("箱"));
}

TEST_F(GoodsBillColumnsTest, FinishedGoodsCodeHintNamesCodeAndName)
{
    const Columns cols = getGoodsBillExpandColumns(11, "F");
    // An id of 0 with no code gives the hint; its wording differs from the main table's, which
    // asks for the code alone.
    const DataCellView hint = render(cols, "code", {{"id", 0}});
    EXPECT_EQ(hint.text, QStringLiteral("输入货号品名等找"));
    EXPECT_EQ(colorOf(hint), QString::number(kGrey, 16));
    EXPECT_EQ(render(cols, "code", {{"id", 5}, {"code", "C5"}}).text, QStringLiteral("C5"));
}

TEST_F(GoodsBillColumnsTest, TypedDatesFollowTheFirmsMask)
{
    TimeUtils::init();
    // Holding the column pointer keeps the column, and with it the formatter referred to below,
    // alive after the temporary list is gone.
    const DataColumnPtr prod = find(getGoodsBillColumns(1, std::nullopt, "F"), "prod_date");
    ASSERT_EQ(prod->inputFormatter.size(), 1u);
    // The formatter takes the old text and the newly typed text and returns what the field should
    // hold. It keeps the digits and places the dashes itself: a fifth digit turns 20260 into
    // 2026-0, other separators are replaced, and digits past the eighth are cut off.
    const DataInputFormatter &mask = prod->inputFormatter.front();
    EXPECT_EQ(mask(QString(), QStringLiteral("2026")), QStringLiteral("2026"));
    EXPECT_EQ(mask(QStringLiteral("2026"), QStringLiteral("20260")), QStringLiteral("2026-0"));
    EXPECT_EQ(mask(QString(), QStringLiteral("20260304123")), QStringLiteral("2026-03-04"));
    EXPECT_EQ(mask(QString(), QStringLiteral("2026/03x04")), QStringLiteral("2026-03-04"));
    // Deleting back to a trailing dash removes the dash too. If it were put back, the user
    // couldn't delete past it.
    EXPECT_EQ(mask(QStringLiteral("2026-0"), QStringLiteral("2026-")), QStringLiteral("2026"));
}

// ---- warehouse list items ----

TEST_F(GoodsBillColumnsTest, WarehouseItemsMarkTheSelectedOne)
{
    setBillConfig(7, true);
    const Columns cols = getGoodsBillColumns(7, std::nullopt, "F");
    const QVariantMap item{{"id", 3}, {"name", "北仓"}};
    // The builder returns a widget without a parent, so the test takes ownership to free it.
    std::unique_ptr<QWidget> plain(find(cols, "whse_name")->selectItemBuilder(item, false));
    std::unique_ptr<QWidget> chosen(find(cols, "whse_name")->selectItemBuilder(item, true));
    auto *plainLabel = qobject_cast<QLabel *>(plain.get());
    auto *chosenLabel = qobject_cast<QLabel *>(chosen.get());
    ASSERT_TRUE(plainLabel && chosenLabel);
    EXPECT_EQ(plainLabel->text(), QStringLiteral("北仓"));
    // Colour and weight are compared with the theme's style instead of fixed values, so a change
    // of theme doesn't break the test.
    EXPECT_EQ(chosenLabel->palette().color(QPalette::WindowText), TST::smallPrimaryBold().color);
    EXPECT_EQ(chosenLabel->font().weight(), TST::smallPrimaryBold().weight);
    EXPECT_NE(plainLabel->font().weight(), TST::smallPrimaryBold().weight);
    // An item without a name must give an empty label and not fail.
    std::unique_ptr<QWidget> nameless(find(cols, "whse_name")->selectItemBuilder({{"id", 4}}, false));
    EXPECT_EQ(qobject_cast<QLabel *>(nameless.get())->text(), QString());

    // The second warehouse column marks its choice with a tick instead of bold text. The tick is
    // found by its object name, which has to stay the same in the builder.
    std::unique_ptr<QWidget> ticked(find(cols, "whse_ex_name")->selectItemBuilder(item, true));
    std::unique_ptr<QWidget> unticked(find(cols, "whse_ex_name")->selectItemBuilder(item, false));
    EXPECT_TRUE(ticked->findChild<QLabel *>(QStringLiteral("goodsBillWhseTick")));
    EXPECT_FALSE(unticked->findChild<QLabel *>(QStringLiteral("goodsBillWhseTick")));
}

// ---- the widgets over the cells, in a real grid ----

struct Heard
{
    // Tells which grid the event came from: the main table sends 1, the finished-goods table 2. It
    // stays 0 while nothing has been heard.
    int ctrlId = 0;
    // Weak, so that recording an event doesn't keep the row alive; lock() gives null once the row
    // is gone.
    std::weak_ptr<DataRow> row;
    // Counts deliveries, which shows both a missing event and one sent twice.
    int count = 0;
};

// Records the events of one name into heard. The listener keeps a reference to heard, so it must
// be cancelled, with the same name and state object, before heard goes out of scope.
void listenTo(const QString &name, QObject *state, Heard &heard)
{
    StateNotify::inst().listen(name, state, [&heard](const QVariant &arg) {
        const auto e = arg.value<GoodsBillCellEvent>();
        heard.ctrlId = e.ctrlId;
        heard.row = e.row;
        ++heard.count;
    });
}

TEST_F(GoodsBillColumnsTest, CellButtonsReachTheirOwnFormsListeners)
{
    Columns cols = getGoodsBillColumns(4, 77, QStringLiteral("form-a"));
    // The serial column is hidden by default, and without a visible cell there would be no button
    // to find. The change reaches the grid because cols shares its columns.
    find(cols, "sku_sn_list")->hide = false;
    std::vector<DataRowPtr> rows{
        makeRow(cols, {{"id", 14}, {"auto_id", 1}, {"name", "序列号手机"}, {"sn_state", true}, {"sku_qty", 1.0}}),
        makeRow(cols, {{"id", 0}, {"auto_id", 0}, {"name", ""}, {"code", ""}}),
    };
    DataGrid *grid = showGrid(cols, rows, 1500, 200);

    // Two state objects play two open forms. Event names are built from the form tag, so form-b
    // must stay silent when a form-a button is pressed.
    QObject formA, formB;
    Heard sn, multi, other;
    listenTo(snInputEventName(QStringLiteral("form-a")), &formA, sn);
    listenTo(multiSelectEventName(QStringLiteral("form-a")), &formA, multi);
    listenTo(multiSelectEventName(QStringLiteral("form-b")), &formB, other);

    ExIconButton *snButton = badgeOf(grid, 0, "sku_sn_list");
    ASSERT_TRUE(snButton);
    EXPECT_EQ(badgeText(snButton), QStringLiteral("SN"));
    EXPECT_EQ(snButton->params().backgroundColor, QColor::fromRgba(kOrange));
    EXPECT_EQ(snButton->params().overlayColor, QColor::fromRgba(0xFFFBCE53));
    EXPECT_FALSE(badgeOf(grid, 1, "sku_sn_list")) << "the entry line with no serial text has no SN button";
    clickAt(snButton, snButton->rect().center());

    EXPECT_EQ(sn.count, 1);
    EXPECT_EQ(sn.ctrlId, 1);
    // The event carries the very row object the grid holds, not a copy, so a listener can change
    // the line through it.
    EXPECT_EQ(sn.row.lock(), row(grid, 0));

    ExIconButton *multiButton = badgeOf(grid, 1, "name");
    ASSERT_TRUE(multiButton);
    EXPECT_EQ(multiButton->params().tooltip, QStringLiteral("打开窗口，多选或新增货品"));
    EXPECT_EQ(multiButton->params().iconColor, RGB::primary);
    // Compared with a tolerance because QColor stores alpha in steps, and 0.2 doesn't come back
    // exactly.
    EXPECT_NEAR(multiButton->params().overlayColor->alphaF(), 0.2, 0.01);
    // The button sits at the cell's right edge; the rest of the cell stays the grid's.
    DataBaseCell *nameCell = cellPart(grid, 1, "name");
    // The button's box is translated to the grid's coordinates to be comparable with the cell's
    // rectangle. One unit of slack on the right allows for rounding between whole and fractional
    // pixels.
    const QRect buttonBox(multiButton->mapTo(grid, QPoint(0, 0)), multiButton->size());
    EXPECT_GT(buttonBox.left(), nameCell->rect().center().x());
    EXPECT_LE(buttonBox.right(), nameCell->rect().right() + 1);
    auto *body = grid->part(DataGridStackName::BodyRows);
    // Twenty pixels from the left edge is well clear of the button, so the overlay has to let this
    // click through to the grid.
    clickAt(body, QPoint(int(nameCell->rect().left()) + 20, int(nameCell->rect().center().y())));
    EXPECT_EQ(multi.count, 0);
    EXPECT_EQ(sm(grid)->cellState().currentRow(), row(grid, 1)) << "a click beside the button selects the cell";

    // Looked up again because selecting the cell may have rebuilt its overlay, and the old pointer
    // might be dead.
    multiButton = badgeOf(grid, 1, "name");
    ASSERT_TRUE(multiButton);
    clickAt(multiButton, multiButton->rect().center());
    EXPECT_EQ(multi.count, 1);
    EXPECT_EQ(multi.ctrlId, 1);
    EXPECT_EQ(multi.row.lock(), row(grid, 1));
    EXPECT_EQ(other.count, 0) << "another form's listener hears nothing";
    EXPECT_EQ(sn.count, 1);
    // A cell without a badge is the grid's all over.
    DataBaseCell *plainName = cellPart(grid, 0, "name");
    clickAt(body, plainName->rect().center().toPoint());
    EXPECT_EQ(sm(grid)->cellState().currentRow(), row(grid, 0));

    // The listeners refer to local variables of this test while the notifier is a single shared
    // object, so they must be removed before the function ends.
    StateNotify::inst().cancel(snInputEventName(QStringLiteral("form-a")), &formA);
    StateNotify::inst().cancel(multiSelectEventName(QStringLiteral("form-a")), &formA);
    StateNotify::inst().cancel(multiSelectEventName(QStringLiteral("form-b")), &formB);
}

TEST_F(GoodsBillColumnsTest, FinishedGoodsButtonsSayTheyComeFromTheSecondGrid)
{
    Columns cols = getGoodsBillExpandColumns(11, QStringLiteral("form-c"));
    find(cols, "sku_sn_list")->hide = false;
    // Row 0 is serial goods, row 1 has serial text but no serial flag, row 2 is the entry line and
    // row 3 has goods type 1. In the main table serial text alone brings up the SN button; here it
    // must not.
    std::vector<DataRowPtr> rows{
        makeRow(cols, {{"id", 21}, {"auto_id", 1}, {"name", "成品"}, {"sn_state", true}}),
        makeRow(cols, {{"id", 22}, {"auto_id", 2}, {"name", "普通"}, {"sku_sn_list", "X1"}}),
        makeRow(cols, {{"id", 0}, {"auto_id", 0}, {"sku_sn_list", "typed"}}),
        makeRow(cols, {{"id", 23}, {"auto_id", 3}, {"name", "服务"}, {"type", 1}}),
    };
    DataGrid *grid = showGrid(cols, rows, 1500, 240);
    QObject form;
    Heard sn, multi;
    listenTo(snInputEventName(QStringLiteral("form-c")), &form, sn);
    listenTo(multiSelectEventName(QStringLiteral("form-c")), &form, multi);

    EXPECT_FALSE(badgeOf(grid, 1, "sku_sn_list")) << "only serial goods get the SN button here";
    EXPECT_FALSE(badgeOf(grid, 2, "sku_sn_list"));
    EXPECT_FALSE(badgeOf(grid, 3, "name")) << "finished goods show no goods-type badge";
    ExIconButton *snButton = badgeOf(grid, 0, "sku_sn_list");
    ASSERT_TRUE(snButton);
    clickAt(snButton, snButton->rect().center());
    EXPECT_EQ(sn.count, 1);
    // The value 2 lets a form with both tables tell this grid's events from those of the main one.
    EXPECT_EQ(sn.ctrlId, 2);
    ExIconButton *multiButton = badgeOf(grid, 2, "name");
    ASSERT_TRUE(multiButton);
    clickAt(multiButton, multiButton->rect().center());
    EXPECT_EQ(multi.count, 1);
    EXPECT_EQ(multi.ctrlId, 2);
    EXPECT_EQ(multi.row.lock(), row(grid, 2));

    StateNotify::inst().cancel(snInputEventName(QStringLiteral("form-c")), &form);
    StateNotify::inst().cancel(multiSelectEventName(QStringLiteral("form-c")), &form);
}

TEST_F(GoodsBillColumnsTest, NameBadgesByKindOfLine)
{
    Columns cols = getGoodsBillColumns(4, std::nullopt, QStringLiteral("F"));
    // Rows 1 to 3 have a goods type equal to their index, so the loop below can use one number for
    // both. Row 0 is new goods and row 4 is ordinary goods with type 0.
    std::vector<DataRowPtr> rows{
        makeRow(cols, {{"id", 0}, {"auto_id", 2}, {"new_goods", true}, {"name", "新货"}}),
        makeRow(cols, {{"id", 11}, {"auto_id", 3}, {"type", 1}, {"name", "安装"}}),
        makeRow(cols, {{"id", 12}, {"auto_id", 4}, {"type", 2}, {"name", "套装"}}),
        makeRow(cols, {{"id", 13}, {"auto_id", 5}, {"type", 3}, {"name", "订单货"}}),
        makeRow(cols, {{"id", 15}, {"auto_id", 6}, {"type", 0}, {"name", "普通"}}),
    };
    DataGrid *grid = showGrid(cols, rows, 1200, 260);
    ExIconButton *fresh = badgeOf(grid, 0, "name");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(badgeText(fresh), QStringLiteral("新品"));
    EXPECT_EQ(fresh->params().tooltip, QStringLiteral("本行商品为新货品，将在单据保存后一并写入货品资料"));
    // This badge only informs, so it must not swallow clicks as a button would.
    EXPECT_FALSE(fresh->clickable());
    for (int r : {1, 2, 3}) {
        SCOPED_TRACE(r);
        ExIconButton *tag = badgeOf(grid, r, "name");
        ASSERT_TRUE(tag);
        EXPECT_EQ(badgeText(tag), GT::tipOf(r));
        // A type for which GT has no colour falls back to grey.
        EXPECT_EQ(tag->params().borderColor, QColor::fromRgba(GT::colorOf(r).value_or(kGrey)));
        EXPECT_FALSE(tag->clickable()) << "a new bill has no order to open";
    }
    EXPECT_FALSE(badgeOf(grid, 4, "name"));
}

struct OrderCase
{
    // Becomes the test name suffix, with the same limits as in ShownCase.
    const char *name;
    qint64 type;
    // What the test server replies to the order lookup. The id inside data is the bill to open;
    // null data means there is none.
    Json answer;
    // Bill type expected to open, or empty when the click must open nothing.
    std::optional<qint64> openedType;
};

// Binds the fixture to OrderCase.
class GoodsBillColumnsOrderTest : public GoodsBillColumnsTest, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(GoodsBillColumnsOrderTest, OrderBadgeOpensTheOrderTheLineCameFrom)
{
    const OrderCase &c = GetParam();
    server.onJson("GET", "bill/order_bill", c.answer);
    QList<BillFormArgs> opened;
    // Stands in for the real form: it notes the arguments and returns null, so no bill window is
    // built.
    FormRoutes::setBillFormFactory(QStringLiteral("GoodsBillForm"), [&opened](const BillFormArgs &a) -> QWidget * {
        opened << a;
        return nullptr;
    });
    Columns cols = getGoodsBillColumns(c.type, 300, QStringLiteral("F"));
    // Goods type 3 marks a line that came from an order. Together with the saved bill id 300 this
    // makes the badge clickable; on a new bill it isn't.
    DataGrid *grid = showGrid(cols, {makeRow(cols, {{"id", 13}, {"auto_id", 5}, {"type", 3}, {"name", "订单货"}})},
                              1200, 120);
    ExIconButton *badge = badgeOf(grid, 0, "name");
    ASSERT_TRUE(badge);
    ASSERT_TRUE(badge->clickable());
    EXPECT_EQ(badge->params().overlayColor, QColor::fromRgba(0xFFFFE6EB));
    clickAt(badge, badge->rect().center());
    // The lookup is asynchronous, so the test waits for the request to arrive before reading its
    // query.
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/order_bill")).size(), 1);
    const auto sent = server.requestsTo(QStringLiteral("bill/order_bill")).front();
    EXPECT_EQ(sent.query.queryItemValue("bill_id"), QStringLiteral("300"));
    EXPECT_EQ(sent.query.queryItemValue("goods_id"), QStringLiteral("13"));
    if (!c.openedType) {
        // Nothing opens; a lookup that does find the order afterwards is then the only one opened.
        server.onJson("GET", "bill/order_bill", Json{{"retCode", 0}, {"data", {{"id", 556}}}});
        // Sending a second lookup is how "nothing opened" is proven without a fixed delay. Had the
        // first answer opened a form, the first recorded bill would not be 556. It also shows that
        // the badge still works after a refusal.
        clickAt(badge, badge->rect().center());
        EXPECT_EVENTUALLY_EQ(opened.size(), 1);
        EXPECT_EQ(opened.front().billId, std::optional<qint64>(556));
        return;
    }
    EXPECT_EVENTUALLY_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().typeId, *c.openedType);
    EXPECT_EQ(opened.front().billId, std::optional<qint64>(555));
}

// Type 1 leads to order type 3 and type 4 to order type 6. An empty answer and a refusal with
// retCode -1 are separate cases, and neither may open a form.
INSTANTIATE_TEST_SUITE_P(Orders, GoodsBillColumnsOrderTest,
                         ::testing::Values(OrderCase{"FromPurchase", 1, Json{{"retCode", 0}, {"data", {{"id", 555}}}}, 3},
                                           OrderCase{"FromSales", 4, Json{{"retCode", 0}, {"data", {{"id", 555}}}}, 6},
                                           OrderCase{"NoOrder", 4, Json{{"retCode", 0}, {"data", nullptr}}, std::nullopt},
                                           OrderCase{"Refused", 4,
                                                     Json{{"retCode", -1}, {"msg", "查询失败"}, {"data", nullptr}},
                                                     std::nullopt}),
                         [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

TEST_F(GoodsBillColumnsTest, OrderBadgeIsPlainOutsidePurchaseAndSalesBills)
{
    // The bill has an id here, so a badge that can't be clicked is down to the bill type and not
    // to the bill being new. Each pass replaces the window of the one before.
    for (qint64 type : {2, 5, 9}) {
        SCOPED_TRACE(type);
        Columns cols = getGoodsBillColumns(type, 300, QStringLiteral("F"));
        DataGrid *grid = showGrid(cols, {makeRow(cols, {{"id", 13}, {"auto_id", 5}, {"type", 3}})}, 900, 100);
        ExIconButton *badge = badgeOf(grid, 0, "name");
        ASSERT_TRUE(badge);
        EXPECT_FALSE(badge->clickable());
    }
}

TEST_F(GoodsBillColumnsTest, LinesInsertedIntoTheFormGridKeepTheKeysTheCellsRead)
{
    // The fixture's controller is used because it has to outlive the grid window, which a local
    // one would not.
    FormGridController &controller = formController;
    FormGrid::Params p;
    Columns cols = getGoodsBillColumns(4, std::nullopt, QStringLiteral("F"));
    find(cols, "sku_sn_list")->hide = false;
    p.columns = std::make_shared<Columns>(cols);
    p.controller = &controller;
    p.pageSize = 0;
    p.scheduler = &clock;
    gridWindow = std::make_unique<QWidget>();
    gridWindow->resize(1500, 200);
    auto *formGrid = new FormGrid(std::move(p), gridWindow.get());
    formGrid->setGeometry(0, 0, 1500, 200);
    gridWindow->show();
    QApplication::setActiveWindow(gridWindow.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(gridWindow.get()));
    settleGrid();

    // The row comes in as JSON through the controller instead of makeRow, so this checks that the
    // internal columns keep auto_id, type and the flags on the way to the cells.
    controller.insertRows({Json{{"id", 11}, {"auto_id", 3}, {"sku_auto_id", 1}, {"type", 1}, {"name", "安装"},
                                {"sn_state", true}, {"new_goods", false}, {"sku_sn_list", ""}, {"sku_qty", 1.0}}});
    settleGrid();
    ASSERT_EQ(controller.rows().size(), 1u);
    const DataRowPtr row = controller.rows().front();
    ASSERT_TRUE(row->cell("auto_id"));
    EXPECT_EQ(row->cell("auto_id")->value().toLongLong(), 3);
    EXPECT_EQ(row->cell("sku_auto_id")->value().toLongLong(), 1);
    DataGrid *grid = formGrid->grid();
    EXPECT_EQ(badgeText(badgeOf(grid, 0, "name")), GT::tipOf(1));
    EXPECT_TRUE(badgeOf(grid, 0, "sku_sn_list"));
    // The per-row checks must reach the same verdict on controller rows as on hand-made ones:
    // sn_state locks the quantity, and new_goods set to false locks the spec.
    EXPECT_TRUE(find(cols, "sku_qty")->checkReadOnly(row.get(), row->cell("sku_qty"))) << "serial goods' quantity";
    EXPECT_TRUE(find(cols, "spec_name")->checkReadOnly(row.get(), row->cell("spec_name")));

    // The badges follow the row: the entry line typed into becomes a new goods, a line gets
    // serial numbers.
    controller.appendRows({Json{{"id", 0}, {"auto_id", 0}, {"name", ""}}});
    // The rows are now 0 the service line, 1 the entry line and 2 an ordinary line with empty
    // serial text; the indices below rely on this order.
    controller.appendRows({Json{{"id", 12}, {"auto_id", 4}, {"name", "普通"}, {"sku_sn_list", ""}}});
    settleGrid();
    ASSERT_EQ(controller.rows().size(), 3u);
    // The entry line's button shows an icon, while the badges for new goods and goods types show
    // text, so the icon tells which one it is.
    EXPECT_TRUE(badgeOf(grid, 1, "name") && badgeOf(grid, 1, "name")->params().icon);
    EXPECT_FALSE(badgeOf(grid, 2, "sku_sn_list"));
    // Only the listed keys are sent. The id stays 0, and the new_goods flag alone turns the entry
    // line's button into the 新品 badge.
    controller.updateRow({{"new_goods", true}, {"name", "新货"}}, controller.rows()[1]);
    controller.updateRow({{"sku_sn_list", "SN9"}}, controller.rows()[2]);
    settleGrid();
    EXPECT_EQ(badgeText(badgeOf(grid, 1, "name")), QStringLiteral("新品"));
    // Row 2 has no serial flag, so the text by itself is enough for the button here, and clearing
    // it below must take the button away again.
    EXPECT_TRUE(badgeOf(grid, 2, "sku_sn_list"));
    controller.updateRow({{"sku_sn_list", ""}}, controller.rows()[2]);
    settleGrid();
    EXPECT_FALSE(badgeOf(grid, 2, "sku_sn_list"));

    // A column added later rewrites every row's cells under the badges, which still follow
    // their rows and say which row was pressed.
    QObject form;
    Heard sn;
    listenTo(snInputEventName(QStringLiteral("F")), &form, sn);
    auto added = DataColumn::make(QStringLiteral("两倍数量"), QStringLiteral("qty_twice"), DataColumnType::calc(2));
    // Must run while badges already exist, as the point is whether they survive the rewrite of the
    // cells beneath them.
    controller.appendColumns({added});
    settleGrid();
    controller.updateRow({{"sku_sn_list", "SN8"}}, controller.rows()[2]);
    settleGrid();
    ExIconButton *snButton = badgeOf(grid, 2, "sku_sn_list");
    ASSERT_TRUE(snButton);
    clickAt(snButton, snButton->rect().center());
    EXPECT_EQ(sn.count, 1);
    // Proves that the button still points at the current row after the rewrite, not at one it was
    // first built for.
    EXPECT_EQ(sn.row.lock(), controller.rows()[2]);
    controller.updateRow({{"sku_sn_list", ""}}, controller.rows()[2]);
    settleGrid();
    EXPECT_FALSE(badgeOf(grid, 2, "sku_sn_list"));
    // The listener writes into the local sn, so it is removed before that goes away.
    StateNotify::inst().cancel(snInputEventName(QStringLiteral("F")), &form);
}

TEST_F(GoodsBillColumnsTest, PictureOfAGridWithEveryKindOfLine)
{
    setBillConfig(4, true);
    Columns cols = getGoodsBillColumns(4, 77, QStringLiteral("F"));
    // Serial numbers and expiry dates are hidden by default but carry badges and colours worth
    // seeing, so they are shown, and four other columns make room for them.
    for (const char *f : {"sku_sn_list", "exp_date"})
        find(cols, f)->hide = false;
    for (const char *f : {"photo", "sku_discount", "sku_round", "comment"})
        find(cols, f)->hide = true;
    // One line for each look: expired goods in a box of 12, new goods at price 0, goods types 1 to
    // 3, a gift, serial goods with no number yet, an exchanged line with serial text, and the
    // entry line last. The asserts below use these positions: 5 and 6 need an SN button, 7 the
    // multi-select button.
    std::vector<DataRowPtr> rows{
        makeRow(cols, {{"id", 1}, {"auto_id", 1}, {"code", "A01"}, {"name", "矿泉水"}, {"spec_name", "箱"},
                       {"sku_unit_rate", 12.0}, {"unit_name", "个"}, {"sku_qty", 2.0}, {"sku_cart_price", 24.0},
                       {"sku_cart_total", 48.0}, {"exp_date", "2026-03-03"}, {"whse_name", "总仓"}}),
        makeRow(cols, {{"id", 0}, {"auto_id", 2}, {"new_goods", true}, {"code", "N01"}, {"name", "新货品"},
                       {"sku_qty", 1.0}, {"sku_cart_price", 0.0}, {"exp_date", "2026-03-04"}}),
        makeRow(cols, {{"id", 3}, {"auto_id", 3}, {"type", 1}, {"code", "S01"}, {"name", "上门安装"},
                       {"sku_qty", 1.0}, {"sku_cart_price", 50.0}, {"sku_cart_total", 50.0}}),
        makeRow(cols, {{"id", 4}, {"auto_id", 4}, {"type", 2}, {"code", "K01"}, {"name", "礼盒套装"},
                       {"sku_qty", 1.0}, {"sku_cart_state", 1}}),
        makeRow(cols, {{"id", 5}, {"auto_id", 5}, {"type", 3}, {"code", "O01"}, {"name", "订单货品"},
                       {"sku_qty", 3.0}, {"sku_cart_price", 10.0}, {"sku_cart_total", 30.0}}),
        makeRow(cols, {{"id", 6}, {"auto_id", 6}, {"code", "P01"}, {"name", "手机"}, {"sn_state", true},
                       {"sku_sn_list", ""}, {"sku_qty", 1.0}, {"sku_cart_price", 999.0}, {"sku_cart_total", 999.0}}),
        makeRow(cols, {{"id", 7}, {"auto_id", 7}, {"code", "R01"}, {"name", "退换货"}, {"sku_cart_state", 2},
                       {"sku_qty", -2.0}, {"sku_cart_price", 5.0}, {"sku_cart_total", -10.0},
                       {"sku_sn_list", "SN1,SN2"}}),
        makeRow(cols, {{"id", 0}, {"auto_id", 0}}),
    };
    DataGrid *grid = showGrid(cols, rows, 1250, 330);
    ASSERT_TRUE(badgeOf(grid, 7, "name"));
    ASSERT_TRUE(badgeOf(grid, 5, "sku_sn_list"));
    ASSERT_TRUE(badgeOf(grid, 6, "sku_sn_list"));
    // The picture is written to the temporary directory for a person to look at. It isn't compared
    // with anything, so the asserts above are what can fail this test.
    gridWindow->grab().save(QDir::temp().filePath(QStringLiteral("goods_bill_columns.png")));
}

} // namespace
