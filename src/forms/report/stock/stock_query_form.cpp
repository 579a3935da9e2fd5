/*
 * Lists stock goods by goods and turns the form's choices into queries. The constructor restores
 * the remembered state, makes the columns and then the toolbar and body; the overridden hooks add
 * the class tree, load pages and totals and open rows. Toolbar, tree and filter callbacks write a
 * member and call reload, and loadReportPage and loadTotals read those members when they run.
 * rowMaps lays records out under the field names that the column builders use, so the two sides
 * must agree. Callbacks hold a QPointer and coroutines a life guard, because either may come back
 * after the form is gone.
 */
#include "forms/report/stock/stock_query_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "model/user_rights.h"
#include "pages/base/goods/goods_list_filter.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/add_base_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/list/goods_class_tree_panel.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

const QString kId = QStringLiteral("id");
// The quantity column and the cell tap handler share this key: a tap on a column with another
// field opens nothing there.
const QString kStockQty = QStringLiteral("stock_qty");
// Written by rowMaps, read by the packages column and toggled by setSwitch, so the three must keep
// using one key.
const QString kPackages = QStringLiteral("multi_rate_str");
constexpr double kTextSize = 13;
constexpr int kFilterWidth = 400;
constexpr int kSearchWidth = 205;
constexpr int kSearchHeight = 32;
constexpr int kWhseMenuWidth = 140;
constexpr int kWhseBoxWidth = 150;
// Where the warehouse columns go among the shown ones (the row number at 0).
constexpr int kWhsePosition = 5;
// Used instead of kWhsePosition while the SKU lines are on, since more columns are then shown
// before the warehouse ones.
constexpr int kWhsePositionSku = 8;

// Changes the column it is given and hands the same pointer back, so that it can wrap a column
// inside push_back. Both flags move together: a column hidden at the start is left out of printing
// too.
DataColumnPtr hiddenUnless(DataColumnPtr c, bool shown)
{
    c->hide = !shown;
    c->print = shown;
    return c;
}

// A quantity column: zero blank unless showZero.
DataColumnPtr quantity(const QString &title, const QString &field, int decimals, bool total, bool showZero = false)
{
    using namespace ReportColumns;
    // The second argument of doubleType asks for a blank zero, the opposite of showZero, hence the
    // negation: with showZero true a stock of 0 is written as 0.
    DataColumnPtr c = make(title, field, DataColumnType::doubleType(decimals, !showZero), 80);
    c->showTotal = total;
    c->textAlign = DataColumnTextAlign::End;
    return c;
}

// The time the stock last changed, as "how long ago"; a time that does not read shows nothing.
QString pastText(const QVariant &value)
{
    return value.isNull() ? QString() : TimeUtils::pastText(value.toString());
}

} // namespace

// The order of the steps matters. The switches must be read before stockColumns, which hides
// columns by them, and before buildToolbar, which copies them into the check boxes.
StockQueryForm::StockQueryForm()
    : ReportFormBase(ReportSetup{.grid = {.prefix = QStringLiteral("stockQuery"),
                                          .gridKey = kGridKey,
                                          .pageSize = kPageSize,
                                          .actionColumns = {ActionColumn::number}},
                                 .filterKey = QString(),
                                 .totals = Totals::afterFirstPage},
                     std::make_shared<ReportModel>())
{
    setObjectName(QStringLiteral("stockQueryForm"));
    Prefs &prefs = Prefs::getInstance();
    m_switches[swZero] = prefs.getBool(kShowZeroKey, false);
    m_switches[swSku] = prefs.getBool(kShowSkuKey, false);
    m_switches[swPackage] = prefs.getBool(kShowPackageKey, false);
    // The warehouse spread starts off and the destructor does not store it; takeOver is what
    // carries it from one form to the next.
    m_switches[swWhse] = false;
    // A stored filter that fromJson rejects becomes nullopt here and an empty filter below, so
    // unreadable preferences do not keep the form from opening.
    const std::optional<GoodsListDrawerData> stored =
        prefs.getObj<GoodsListDrawerData>(kFilterKey, [](const Json &json) -> std::optional<GoodsListDrawerData> {
            Result<GoodsListDrawerData> read = GoodsListDrawerData::fromJson(json);
            return read ? std::optional<GoodsListDrawerData>(std::move(*read)) : std::nullopt;
        });
    m_goodsFilter = stored.value_or(GoodsListDrawerData{});
    m_classWidth = prefs.getDouble(kClassWidthKey, kDefaultClassWidth);

    m_whseCols = warehouseColumns();
    // The ids are read back from the column fields, so they have the order of m_whseCols and the
    // same repeats left out. rowMaps lays the quantities out by this list.
    for (const DataColumnPtr &c : m_whseCols)
        m_whseIds << c->field.toLongLong();
    m_tabCols = stockColumns();

    buildToolbar();
    // setUpReportGrid later puts the class tree into this widget's layout.
    m_body = addBody();
}

// The preferences are written here and not at each change, so another form made while this one is
// open still reads the older values. The warehouse spread and the goods filter are not among those
// written.
StockQueryForm::~StockQueryForm()
{
    Prefs &prefs = Prefs::getInstance();
    prefs.putDouble(kClassWidthKey, m_classWidth);
    prefs.putBool(kShowZeroKey, m_switches[swZero]);
    prefs.putBool(kShowSkuKey, m_switches[swSku]);
    prefs.putBool(kShowPackageKey, m_switches[swPackage]);
}

// Must name the fields that stockColumns hides by the SKU switch, or a column would fall out of
// step with it. Colour and size are listed even when the firm has them closed and no such column
// is made.
QStringList StockQueryForm::skuFields()
{
    return {QStringLiteral("spec_name"), QStringLiteral("color_name"), QStringLiteral("size_name"),
            QStringLiteral("sn_code"),   QStringLiteral("batch_code"), QStringLiteral("prod_date")};
}

std::vector<DataColumnPtr> StockQueryForm::warehouseColumns()
{
    const int decimals = int(Firm::cfg().decimalPrice);
    std::vector<DataColumnPtr> cols;
    QSet<qint64> placed;
    for (const WhseData &whse : Firm::warehouseList) {
        // Two columns with one field would read the same cell value, so a repeated id is dropped
        // and the first name stays. Ids 3, none, 5, 3 give the columns "3" and "5".
        if (!whse.id || placed.contains(*whse.id))
            continue;
        placed.insert(*whse.id);
        // The field is the id in decimal digits. rowMaps writes the quantity under std::to_string
        // of the same id, which is how the cell finds it.
        DataColumnPtr c =
            DataColumn::make(whse.name, QString::number(*whse.id), DataColumnType::doubleType(decimals, true));
        c->width = 80;
        c->readOnly = true;
        // loadReportPage passes a sort field on as the query's sort key, and this field is no more
        // than a warehouse id.
        c->enableSorting = false;
        c->textAlign = DataColumnTextAlign::End;
        cols.push_back(std::move(c));
    }
    return cols;
}

// trcheck: shown
std::vector<DataColumnPtr> StockQueryForm::stockColumns() const
{
    using namespace ReportColumns;
    const FirmDataConfig &cfg = Firm::cfg();
    const int qtyDecimals = int(cfg.decimalQty);
    // Read once: the columns keep the visibility they are made with until setSwitch toggles them
    // or takeOver has them made again.
    const bool sku = m_switches[swSku];
    const bool cost = UserRights::viewCostPrice();
    std::vector<DataColumnPtr> cols = goodsColumns(
        {
            {.key = BaseField::kImageKey, .title = QStringLiteral("图"), .field = QStringLiteral("photo")},
            {.key = BaseField::kCodeKey,
             .title = QStringLiteral("货号"),
             .field = QStringLiteral("code"),
             .width = 120},
            {.key = BaseField::kNameKey,
             .title = QStringLiteral("品名"),
             .field = QStringLiteral("name"),
             .width = 240,
             .minWidth = 100},
            {.key = BaseField::kBarcodeKey,
             .title = QStringLiteral("条码"),
             .field = QStringLiteral("barcode"),
             .width = 120},
        },
        {.once = true});
    cols.push_back(text(QStringLiteral("单位"), QStringLiteral("unit_name"), 80));
    cols.push_back(hiddenUnless(text(QStringLiteral("规格"), QStringLiteral("spec_name"), 60), sku));
    // With the colour type closed there is no column at all, so the SKU switch has nothing to show
    // for it. Size works the same way below.
    if (cfg.colorTypeOpen) {
        DataColumnPtr c = make(QString(), QStringLiteral("color_name"), DataColumnType::text(), 70);
        c->title = cfg.colorTypeName; // the firm's own word, as it is
        cols.push_back(hiddenUnless(std::move(c), sku));
    }
    if (cfg.sizeTypeOpen) {
        DataColumnPtr c = make(QString(), QStringLiteral("size_name"), DataColumnType::text(), 70);
        c->title = cfg.sizeTypeName;
        cols.push_back(hiddenUnless(std::move(c), sku));
    }
    cols.push_back(hiddenUnless(text(QStringLiteral("序列号"), QStringLiteral("sn_code"), 120), sku));
    cols.push_back(hiddenUnless(text(QStringLiteral("批号"), QStringLiteral("batch_code"), 120), sku));
    cols.push_back(
        hiddenUnless(make(QStringLiteral("生产日期"), QStringLiteral("prod_date"), DataColumnType::date(), 120), sku));

    // The quantity is the link to the detail form.
    DataColumnPtr qty = quantity(QStringLiteral("实物库存"), kStockQty, qtyDecimals, true, true);
    // Bold text in the primary colour marks the cell as a link. The tap itself is handled in
    // setUpReportGrid, which knows the column by its field.
    qty->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.column || !ctx.cell)
            return view;
        view.text = ctx.column->formattedValueForDisplay(ctx.cell);
        view.bold = true;
        view.color = currentTheme().primary;
        return view;
    };
    cols.push_back(qty);

    // rowMaps composes this text from the quantity and the spec list; it is not a field of the
    // record, and sorting is off for it.
    DataColumnPtr packages = text(QStringLiteral("多包装"), kPackages, 120, false);
    packages->enableSorting = false;
    cols.push_back(hiddenUnless(std::move(packages), m_switches[swPackage]));

    DataColumnPtr dual = quantity(QStringLiteral("副单位"), QStringLiteral("stock_dual_qty"), qtyDecimals, true);
    dual->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.column || !ctx.cell || !ctx.row)
            return view;
        view.text = ctx.column->formattedValueForDisplay(ctx.cell);
        // A zero is blank in this column, and a unit name alone would look like a value. A
        // quantity of 12 with the unit "kg" reads 12kg, while 0 leaves the cell empty.
        if (!view.text.isEmpty())
            view.text += gridRowText(*ctx.row, QStringLiteral("dual_name"));
        return view;
    };
    // The class totals carry no dual quantity: a sum there would be a made-up 0.
    dual->totalFormatter = [](double) { return QString(); };
    cols.push_back(hiddenUnless(std::move(dual), cfg.dualUnit));

    cols.push_back(quantity(QStringLiteral("订单库存"), QStringLiteral("order_qty"), qtyDecimals, false));
    cols.push_back(quantity(QStringLiteral("理论库存"), QStringLiteral("sum_qty"), qtyDecimals, true));

    // An average price is not totalled, since a sum of averages means nothing.
    DataColumnPtr price =
        quantity(QStringLiteral("成本均价"), QStringLiteral("stock_price"), int(cfg.decimalPrice), false, true);
    // The footer total depends on the cost right too: otherwise the sum would show what the mask
    // hides in the cells.
    DataColumnPtr amount =
        quantity(QStringLiteral("成本金额"), QStringLiteral("stock_total"), int(cfg.decimalTotal), cost, true);
    if (!cost) {
        maskCost(*price);
        maskCost(*amount);
    }
    cols.push_back(std::move(price));
    cols.push_back(std::move(amount));

    DataColumnPtr updated = text(QStringLiteral("更新时间"), QStringLiteral("update_time"), 80);
    // Formatter and renderer both go through pastText, so the formatted value and the drawn cell
    // carry the same words.
    updated->formatter = [](const DataCell &cell) -> QVariant { return pastText(cell.value()); };
    updated->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (ctx.cell)
            view.text = pastText(ctx.cell->value());
        return view;
    };
    cols.push_back(std::move(updated));
    return cols;
}
// trcheck: end

// trcheck: shown
void StockQueryForm::buildToolbar()
{
    // A QPointer turns null when the form is destroyed, so the callbacks below test it before they
    // touch a member.
    const QPointer<StockQueryForm> self(this);
    ListFormToolbar *bar = addToolbar(ModuleTitleBar::Params{.id = kModule});
    addSwitchBox(swZero, QStringLiteral("零库存"), QStringLiteral("勾选会显示库存为0的数据"));
    addSwitchBox(swSku, QStringLiteral("展开明细"), QStringLiteral("勾选后将分行显示货品规格等sku的库存"));
    addSwitchBox(swWhse, QStringLiteral("库存分布"), QStringLiteral("勾选后将横向显示货品分布在多个仓库的库存"));
    addSwitchBox(swPackage, QStringLiteral("多包装"), QStringLiteral("勾选后将显示多包装的库存"));

    // The box has a fixed width of 150 around a menu of 140, so the toolbar does not shift with
    // the length of a warehouse name.
    auto *whseBox = new QWidget;
    whseBox->setFixedWidth(kWhseBoxWidth);
    auto *whseLayout = new QHBoxLayout(whseBox);
    whseLayout->setContentsMargins(0, 0, 0, 0);
    m_whseMenu = new SelectStockMenu({.onSelected =
                                          [self](qint64 id) {
                                              if (self)
                                                  self->chooseWarehouse(id);
                                          },
                                      .width = kWhseMenuWidth});
    m_whseMenu->setObjectName(QStringLiteral("stockQueryWhse"));
    whseLayout->addWidget(m_whseMenu);
    bar->add(whseBox, QStringLiteral("stockQueryWhseBox"));

    addSearch(
        {.width = kSearchWidth,
         .height = kSearchHeight,
         .hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))})},
        [self] {
            if (self)
                self->reload();
        });
    bar->add(new FilterButton([self] {
                 if (self)
                     self->openGoodsFilter(); // not awaited
             }),
             QStringLiteral("stockQueryFilter"));
    addReportExportAndPrint(tt(QStringLiteral("库存查询")));
}
// trcheck: end

void StockQueryForm::addSwitchBox(Switch s, const QString &label, const QString &tooltip)
{
    // Indexed by the Switch value, so the order must follow the enum. The spread's box needs a
    // name of its own, because stockQueryWhse is the warehouse menu.
    static const QString names[switchCount] = {QStringLiteral("stockQueryZero"), QStringLiteral("stockQuerySku"),
                                               QStringLiteral("stockQueryWhseSpread"),
                                               QStringLiteral("stockQueryPackage")};
    const QPointer<StockQueryForm> self(this);
    ExCheckBox::Params box;
    box.title = plainLabel(tt(label), kTextSize, currentTheme().components.textColor);
    box.value = m_switches[s];
    box.tooltip = tt(tooltip);
    box.onChanged = [self, s](bool on) {
        if (self)
            self->setSwitch(s, on);
    };
    m_boxes[s] = toolbar()->add(new ExCheckBox(std::move(box)), names[s]);
}

void StockQueryForm::setUpReportGrid(FormGrid::Params &p)
{
    const QPointer<StockQueryForm> self(this);
    const RouteNavigator *navigator = Routes::inst().navigatorKey();
    // The form may not have its final width yet when the grid is set up, so the navigator's width
    // counts if it is larger.
    const int available = std::max(width(), navigator ? navigator->width() : 0);
    // With 1200 available the tree may take 800, and a remembered width of 900 is cut to that.
    // With 300 the difference is -100 and the tree gets 0 instead of a negative width.
    const double room = std::max(0, available - kGridRoom);
    GoodsClassTreePanel::Params panel;
    panel.initWidth = std::min(m_classWidth, room);
    panel.maxWidth = room;
    panel.selectedClassId = m_classId;
    panel.onClassChanged = [self](qint64 classId) {
        if (self)
            self->chooseClass(classId);
    };
    // Kept in the member during the drag; the destructor stores it.
    panel.onWidthChanged = [self](double width) {
        if (self)
            self->m_classWidth = width;
    };
    m_classPanel = new GoodsClassTreePanel(std::move(panel));
    m_classPanel->setObjectName(QStringLiteral("stockQueryClasses"));
    m_body->layout()->addWidget(m_classPanel);

    p.cellTextStyle = DataTextStyle{currentTheme().components.textColor, kTextSize, 400};
    p.onCellTap = [self](const DataGridOnCellTapEvent &event) {
        if (!self || !event.cell || !event.cell->column() || !event.cell->row())
            return;
        // The event gives access to the row itself, while openDetail takes a shared pointer.
        // shared_from_this joins the ownership that already exists instead of starting a second
        // one.
        if (event.cell->column()->field == kStockQty)
            self->openDetail(event.cell->row()->shared_from_this());
    };
}

void StockQueryForm::setSwitch(Switch s, bool on)
{
    // switchCount is the array size and not a switch. It is refused with other values out of
    // range, because s indexes two arrays below.
    if (s < 0 || s >= switchCount)
        return;
    // Stored before the columns change and the reload starts, since showWarehouses and the next
    // query read the switches from here.
    m_switches[s] = on;
    // setSwitch is public, so the box has to follow when the call did not come from it.
    if (m_boxes[s])
        m_boxes[s]->setValue(on);
    switch (s) {
    case swSku:
        for (const QString &field : skuFields())
            m_gridCtrl->showOrHideColumn(field, on);
        break;
    case swWhse:
        showWarehouses(on);
        break;
    case swPackage:
        m_gridCtrl->showOrHideColumn(kPackages, on);
        break;
    // Showing zero stock changes which rows are asked for and no column, so the reload below is
    // enough.
    case swZero:
    case switchCount:
        break;
    }
    reload();
}

// Takes out the warehouse columns that are present before putting the whole set in, so a second
// call with on set does not double them.
void StockQueryForm::showWarehouses(bool on)
{
    DataGridStateManager *g = m_gridCtrl->stateManager;
    if (!g)
        return;
    ColumnState &cs = g->columnState();
    const std::vector<DataColumnPtr> shown = cs.columns();
    std::vector<DataColumnPtr> present;
    // Compared by pointer: the columns to take out are the very objects kept in m_whseCols,
    // whatever their fields say.
    for (const DataColumnPtr &c : shown)
        if (std::find(m_whseCols.begin(), m_whseCols.end(), c) != m_whseCols.end())
            present.push_back(c);
    if (!present.empty())
        cs.removeColumns(present);
    if (on)
        cs.insertColumns(m_switches[swSku] ? kWhsePositionSku : kWhsePosition, m_whseCols);
}

void StockQueryForm::takeOver(TabForm &old)
{
    ReportFormBase::takeOver(old);
    // The tab may have held another kind of form, which has none of the state copied below.
    auto *before = dynamic_cast<StockQueryForm *>(&old);
    if (!before)
        return;
    // Before the grid is made: its first load asks for them, its class tree shows the class.
    m_classId = before->m_classId;
    // The old form remembers its switches only when it goes, after this form read them; its
    // columns are made from them, those of the warehouses go in at the first load.
    for (int s = 0; s < switchCount; ++s) {
        m_switches[s] = before->m_switches[s];
        m_boxes[s]->setValue(m_switches[s]);
    }
    m_tabCols = stockColumns();
    // The warehouse columns are not part of stockColumns, so they wait until a load finds the
    // grid's state in place.
    m_whseColumnsDue = m_switches[swWhse];
    // Only a warehouse the menu can show: the form never asks for one its label does not name.
    if (m_whseMenu && m_whseMenu->showWarehouse(before->m_whseId))
        m_whseId = before->m_whseId;
}

// Pages, totals and the detail form opened from a row read this id. The detail form takes 0 as all
// warehouses.
void StockQueryForm::chooseWarehouse(qint64 whseId)
{
    m_whseId = whseId;
    reload();
}

void StockQueryForm::chooseClass(qint64 classId)
{
    m_classId = classId;
    reload();
}

QCoro::Task<void> StockQueryForm::openGoodsFilter()
{
    // Taken before the wait, since the tab can be closed while the filter is open.
    const Alive alive = m_life.watch();
    const std::optional<GoodsListDrawerData> filter =
        co_await GoodsListFilter::show(m_goodsFilter, kFilterKey, kFilterWidth);
    // The guard comes first because what follows writes a member. Without a filter in the answer
    // the old one stays and nothing reloads.
    if (!alive || !filter)
        co_return;
    m_goodsFilter = *filter;
    reload();
}

// Works on its arguments alone, so the caller decides which switches apply. For the ids 3, 5 and a
// record listing 5:2, 3:7, 5:9, the row gains "3" with 7 and then "5" with 2; the second entry for
// 5 is passed over.
QList<Json> StockQueryForm::rowMaps(const QList<StockListData> &records, const QList<qint64> &whseIds, bool whse,
                                    bool packages)
{
    QList<Json> rows;
    rows.reserve(records.size());
    // Each warehouse's place in the firm's order and its key, worked out once for the page.
    QHash<qint64, int> place;
    std::vector<std::string> keyOf;
    if (whse) {
        place.reserve(whseIds.size());
        keyOf.reserve(size_t(whseIds.size()));
        for (const qint64 id : whseIds) {
            place.insert(id, int(keyOf.size()));
            keyOf.push_back(std::to_string(id));
        }
    }
    // Both buffers are reused from record to record. Clearing found is enough, as a quantity is
    // read only where found is set. Without the spread both have no elements.
    std::vector<double> qty(keyOf.size());
    std::vector<char> found(keyOf.size());
    for (const StockListData &r : records) {
        Json row = r.toJson();
        if (whse && !r.whseList.isEmpty()) {
            std::fill(found.begin(), found.end(), 0);
            // The first entry of each warehouse counts.
            for (const StockListDataWhseList &w : r.whseList) {
                if (!w.whseId.isSet())
                    continue;
                const auto at = place.constFind(w.whseId.get());
                // An id that has no column is ignored here, so a warehouse unknown to the firm's
                // list adds nothing to the row.
                if (at != place.constEnd() && !found[size_t(*at)]) {
                    found[size_t(*at)] = 1;
                    qty[size_t(*at)] = w.whseQty;
                }
            }
            // The ids are distinct numbers and the record's own keys are words: appending needs no
            // search for a key already there, which would cost a scan of the row per warehouse.
            // The row's entries move into room for them all (and the package text): growing the
            // row in place would copy each value, the whole warehouse list among them.
            using Entries = Json::object_t::Container;
            auto &entries = static_cast<Entries &>(row.get_ref<Json::object_t &>());
            Entries grown;
            grown.reserve(entries.size() + keyOf.size() + 1);
            // The map's entries have constant keys, so the key is copied while the value can be
            // moved.
            for (auto &entry : entries)
                grown.emplace_back(entry.first, std::move(entry.second));
            // A warehouse the record does not mention gets no key at all, which leaves its cell
            // without a value.
            for (size_t i = 0; i < keyOf.size(); ++i)
                if (found[i])
                    grown.emplace_back(keyOf[i], qty[i]);
            entries.swap(grown);
        }
        // A record without specs keeps no package text, so its cell stays empty even with the
        // switch on.
        if (packages && !r.specList.isEmpty()) {
            QList<Json> units;
            units.reserve(r.specList.size());
            for (const StockListDataSpecList &spec : r.specList)
                units << Json{{"unit_rate", spec.unitRate}, {"name", spec.name.toStdString()}};
            row[kPackages.toStdString()] = getMultiRateStr(r.stockQty, units).toStdString();
        }
        rows << std::move(row);
    }
    return rows;
}

QCoro::Task<FormGridPage> StockQueryForm::loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                         std::optional<bool> ascending)
{
    // std::exchange reads and clears the flag in one step, so the columns taken over go in at the
    // first load and not again with a later page.
    if (std::exchange(m_whseColumnsDue, false))
        showWarehouses(true);
    StockModel::StockListQuery q;
    q.classId = m_classId;
    q.filter = m_goodsFilter;
    q.page = page;
    q.pageSize = pageSize;
    q.searchText = searchText();
    q.showPackage = m_switches[swPackage];
    q.showZero = m_switches[swZero];
    // Without a chosen column the query keeps its own order. A column without a direction is
    // sorted ascending.
    if (sortField) {
        q.sortKey = std::move(sortField);
        q.sortAsc = ascending.value_or(true);
    }
    q.whseId = m_whseId;
    q.showSku = m_switches[swSku];
    q.showWhse = m_switches[swWhse];
    // The switches as they were asked for: a change during the load brings its own reload.
    const bool whse = q.showWhse, packages = q.showPackage;
    // The warehouse ids used after the wait belong to the form, so the guard has to exist before
    // it.
    const Alive alive = m_life.watch();
    const QList<StockListData> records = co_await StockModel::loadStockList(std::move(q));
    // A tab closed during the load has no warehouses left to lay the rows out by.
    if (!alive)
        co_return FormGridPage(QList<Json>());
    co_return FormGridPage(rowMaps(records, m_whseIds, whse, packages));
}

QCoro::Task<Json> StockQueryForm::loadTotals()
{
    const Alive alive = m_life.watch();
    // The last argument keeps zero stock in the totals even while the switch hides it from the
    // rows.
    const std::optional<StockClassTotalData> answer =
        co_await StockModel::loadStockClassTotal(m_classId, m_goodsFilter, m_whseId, searchText(), true);
    // An empty object, because totals() would read a form that is gone.
    if (!alive)
        co_return Json::object();
    // A failure keeps the footer it had.
    co_return answer ? answer->toJson() : totals();
}

void StockQueryForm::openRow(const DataRowPtr &row, const DataColumnPtr &column)
{
    // A click on a sys column opens nothing. A missing column is let through, since the row alone
    // is needed.
    if (!row || (column && column->sys))
        return;
    openDetail(row);
}

// The quantity link and openRow both end here. A null row or one without an id opens nothing, and
// the goods name goes along for the tab's title.
void StockQueryForm::openDetail(const DataRowPtr &row)
{
    const std::optional<qint64> id = row ? gridRowInt(row, kId) : std::nullopt;
    if (!id)
        return;
    StockQueryInfoForm::openTab({.goodsId = *id, .whseId = m_whseId}, gridRowText(row, QStringLiteral("name")));
}
