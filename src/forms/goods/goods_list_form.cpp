#include "forms/goods/goods_list_form.h"

#include "forms/base/excel/excel_forms.h"
#include "forms/bill/common/goods_bill_columns.h"
#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/base/goods/goods_list_filter.h"
#include "print/print_report_button.h"
#include "util/json_variant.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/add_base_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/toolbar_colors.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid.h"
#include "widgets/list/goods_class_tree_panel.h"
#include "widgets/module/module_title_bar.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr qint64 kGoodsModule = 101;
constexpr qint64 kMallGoodsModule = 702;
constexpr int kFilterWidth = 400;
constexpr int kSearchWidth = 160;
constexpr int kSearchHeight = 32;
const QColor kGrey = QColor::fromRgb(0xA5A5A5);
const QColor kShelvedColor = QColor::fromRgb(0xEEA300);
// Batches and expiry dates are offered to these trades only.
const QList<qint64> kBatchTrades{4, 5, 8, 0};

DataColumnPtr column(const QString &title, const QString &field, DataColumnTypePtr type, double width)
{
    DataColumnPtr c = DataColumn::make(tt(title), field, std::move(type));
    c->width = width;
    return c;
}

DataColumnPtr column(const char *title, const QString &field, DataColumnTypePtr type, double width)
{
    return column(QString::fromUtf8(title), field, std::move(type), width);
}

DataColumnPtr column(const char *title, const char *field, DataColumnTypePtr type, double width)
{
    return column(title, QString::fromLatin1(field), std::move(type), width);
}

DataColumnPtr sorted(DataColumnPtr c)
{
    c->trueSort = true;
    return c;
}

DataColumnPtr unsorted(DataColumnPtr c)
{
    c->enableSorting = false;
    return c;
}

bool isTrue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString)
        return value.toString() == QLatin1String("true") || value.toString() == QLatin1String("1");
    return value.toDouble() != 0;
}

QString cellText(const DataRow &row, const char *field)
{
    const DataCell *cell = const_cast<DataRow &>(row).cell(QString::fromLatin1(field));
    return cell && !cell->value().isNull() ? cell->value().toString() : QString();
}

// The export of a yes-or-no column: "√" for yes.
QVariant tickText(const DataCell &cell)
{
    return isTrue(cell.value()) ? QStringLiteral("√") : QString();
}

// A column hidden by the firm's trade: batches and expiry dates.
DataColumnPtr batchColumn(const char *title, const char *field, DataColumnTypePtr type)
{
    DataColumnPtr c = sorted(column(title, field, std::move(type), 80));
    c->print = false;
    c->hide = !kBatchTrades.contains(Firm::data.tradeId.optional().value_or(0));
    return c;
}

} // namespace

Result<GoodsListForm::Args> GoodsListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<qint64> mall = routeRequiredInt(map, QStringLiteral("mall"));
    if (!mall)
        return mall.error();
    args.mall = *mall;
    return args;
}

// trcheck: shown
std::vector<DataColumnPtr> GoodsListForm::listColumns(qint64 mall)
{
    const FirmDataConfig &cfg = Firm::cfg();
    const int priceDecimals = int(cfg.decimalPrice);
    const int qtyDecimals = int(cfg.decimalQty);
    const bool viewCost = UserRights::viewCostPrice();
    const bool shop = mall == 1;
    // Not the reports' read-only columns: the list's own, sorted on the server, and the shared photo.
    const auto goodsColumn = [](const ReportColumns::GoodsColumn &c) {
        return c.key == BaseField::kImageKey ? goodsPhotoColumn()
                                             : sorted(column(c.title, c.field, DataColumnType::text(), c.width));
    };
    std::vector<DataColumnPtr> cols = ReportColumns::goodsColumns(
        {
            {.key = BaseField::kImageKey},
            {.key = BaseField::kCodeKey, .title = QStringLiteral("货号"), .field = QStringLiteral("code"), .width = 110},
            {.key = BaseField::kBarcodeKey, .title = QStringLiteral("条码"), .field = QStringLiteral("barcode"),
             .width = 120},
            {.key = BaseField::kNameKey, .title = QStringLiteral("品名"), .field = QStringLiteral("name"), .width = 220},
        },
        {.once = true, .make = goodsColumn});

    if (shop) {
        DataColumnPtr shelves = sorted(column("上下架", "on_shelves", DataColumnType::text(), 120));
        shelves->skipCalc = true;
        shelves->formatter = tickText;
        shelves->renderer = [](const DataColumnRendererContext &ctx) {
            DataCellView view;
            const bool on = ctx.cell && isTrue(ctx.cell->value());
            view.text = on ? tt(QStringLiteral("已上架")) : tt(QStringLiteral("未上架"));
            view.bold = on;
            view.color = on ? kShelvedColor : kGrey;
            return view;
        };
        cols.push_back(shelves);
        cols.push_back(sorted(column("上架时间", "shelves_time", DataColumnType::dateTime(), 130)));
        cols.push_back(sorted(column("起订量", "moq", DataColumnType::doubleType(qtyDecimals, true), 80)));
    }
    cols.push_back(sorted(column("分类", "class_name", DataColumnType::text(), 100)));
    cols.push_back(sorted(column("单位", "unit_name", DataColumnType::text(), 40)));
    cols.push_back(sorted(column("规格", "spec_name", DataColumnType::text(), 60)));

    // The SKU columns are shown by the SKU-rows switch.
    DataColumnPtr rate = unsorted(column("换算比", "unit_rate", DataColumnType::doubleType(0, true), 60));
    rate->hide = true;
    cols.push_back(rate);
    if (cfg.colorTypeOpen) {
        DataColumnPtr c = unsorted(DataColumn::make(cfg.colorTypeName, QStringLiteral("color_name"), DataColumnType::text()));
        c->width = 70;
        c->hide = true;
        cols.push_back(c);
    }
    if (cfg.sizeTypeOpen) {
        DataColumnPtr c = unsorted(DataColumn::make(cfg.sizeTypeName, QStringLiteral("size_name"), DataColumnType::text()));
        c->width = 70;
        c->hide = true;
        cols.push_back(c);
    }

    // Without the cost right every level is a cost column (exported masked); the purchase levels
    // and the cost price also show nothing on screen.
    const auto blank = [](const DataCell &) -> QVariant { return QString(); };
    for (const PriceLevelData &level : Firm::priceLevelList) {
        if (!level.id.isSet())
            continue;
        DataColumnPtr c = sorted(DataColumn::make(level.name.optional().value_or(QString()),
                                                  QStringLiteral("lvl_%1").arg(level.id.get()),
                                                  DataColumnType::doubleType(priceDecimals, true)));
        c->width = 70;
        c->hideCost = !viewCost;
        if (!viewCost && UserRights::isCostLevel(level))
            c->formatter = blank;
        cols.push_back(c);
    }
    DataColumnPtr cost = sorted(column("成本价", "stock_price", DataColumnType::doubleType(priceDecimals, true), 60));
    cost->hideCost = !viewCost;
    if (!viewCost)
        cost->formatter = blank;
    cols.push_back(cost);
    cols.push_back(sorted(column("合计库存", "stock_qty", DataColumnType::doubleType(qtyDecimals, true), 100)));
    DataColumnPtr dual = column("副单位库存", "stock_dual_qty", DataColumnType::doubleType(qtyDecimals, true), 120);
    dual->hide = !cfg.dualUnit;
    dual->print = cfg.dualUnit;
    cols.push_back(dual);

    DataColumnPtr warn = column("库存预警", "stock_warn", DataColumnType::text(), 100);
    warn->print = false;
    warn->skipCalc = true;
    warn->formatter = tickText;
    warn->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (ctx.cell && ctx.row && isTrue(ctx.cell->value()))
            view.text = cellText(*ctx.row, "lower_limit") + QStringLiteral("~") + cellText(*ctx.row, "upper_limit");
        return view;
    };
    cols.push_back(warn);

    if (!shop) {
        cols.push_back(sorted(column("备注", "comment", DataColumnType::text(), 110)));
        cols.push_back(sorted(column("说明", "description", DataColumnType::text(), 110)));
    }
    std::vector<DataColumnPtr> attrs = attrTypeColumns();
    for (const DataColumnPtr &c : attrs)
        c->hide = false;
    cols.insert(cols.end(), attrs.begin(), attrs.end());

    DataColumnPtr status = sorted(column("状态", "status", DataColumnType::text(), 70));
    status->print = false;
    status->formatter = [](const DataCell &cell) -> QVariant {
        return cell.value().toLongLong() == 1 && !cell.value().isNull() ? tt(QStringLiteral("启用"))
                                                                         : tt(QStringLiteral("停用"));
    };
    cols.push_back(status);

    if (cfg.openBatch) {
        DataColumnPtr batch = batchColumn("启用批次", "batch_state", DataColumnType::dynamic());
        batch->formatter = tickText;
        cols.push_back(batch);
        DataColumnPtr exp = batchColumn("保质期", "exp_state", DataColumnType::dynamic());
        exp->formatter = tickText;
        cols.push_back(exp);
        DataColumnPtr days = batchColumn("提前预警", "exp_days", DataColumnType::text());
        days->formatter = [](const DataCell &cell) -> QVariant {
            return cell.value().isNull() ? QString() : cell.value().toString() + tt(QStringLiteral("天"));
        };
        cols.push_back(days);
    }
    if (!shop)
        cols.push_back(sorted(column("创建时间", "create_time", DataColumnType::dateTime(), 126)));
    return cols;
}
// trcheck: end

std::vector<DataColumnPtr> GoodsListForm::warehouseColumns()
{
    const int qtyDecimals = int(Firm::cfg().decimalQty);
    std::vector<DataColumnPtr> cols;
    for (const WhseData &whse : Firm::warehouseList) {
        if (int(cols.size()) >= kMaxWhseColumns)
            break;
        if (!whse.id)
            continue;
        DataColumnPtr c = unsorted(DataColumn::make(whse.name, QStringLiteral("stk_%1").arg(*whse.id),
                                                    DataColumnType::doubleType(qtyDecimals, true)));
        c->width = 80;
        cols.push_back(c);
    }
    return cols;
}

GoodsGridColumns GoodsListForm::rowColumns(bool withStock)
{
    GoodsGridColumns columns;
    for (const PriceLevelData &level : Firm::priceLevelList)
        if (level.id.isSet())
            columns.priceLevelIds << level.id.get();
    for (const AttrTypeData &attr : Firm::attrTypeList)
        if (attr.id)
            columns.attrTypeIds << *attr.id;
    if (withStock) {
        // Only the warehouses that have a column: another key would make a column of its own.
        for (const WhseData &whse : Firm::warehouseList) {
            if (columns.whseIds.size() >= kMaxWhseColumns)
                break;
            if (whse.id)
                columns.whseIds << *whse.id;
        }
    }
    return columns;
}

QList<Json> GoodsListForm::rowMaps(const QList<GoodsListData> &goods, const GoodsGridColumns &columns)
{
    QList<Json> rows;
    rows.reserve(goods.size());
    for (const GoodsListData &g : goods)
        rows.append(g.toGridRow(columns));
    return rows;
}

void GoodsListForm::takeOver(TabForm &old)
{
    ListFormBase::takeOver(old);
    auto *before = dynamic_cast<GoodsListForm *>(&old);
    if (!before)
        return;
    m_model.searchText = before->m_model.searchText;
    // The program's text: it reports no search; the first load reads the model's.
    m_search->editor()->setText(before->m_search->text());
    m_model.drawerData = before->m_model.drawerData;
    // Before the grid is made: its first load asks for the class and the stock, and its class
    // tree shows the class. The stock columns go in at that load, when the grid has its columns.
    m_model.classId = before->m_model.classId;
    m_stockShown = before->m_stockShown;
    m_stockColumnsDue = m_stockShown;
    m_stockBox->setValue(m_stockShown);
}

GoodsListForm::GoodsListForm(const Args &args, QWidget *parent)
    : ListFormBase({.prefix = QStringLiteral("goodsList"),
                    .gridKey = kGridKey,
                    .pageSize = kPageSize,
                    .actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify,
                                      ActionColumn::check}},
                   parent),
      m_args(args)
{
    setObjectName(QStringLiteral("GoodsListForm"));
    Prefs &prefs = Prefs::getInstance();
    m_skuRows = prefs.getBool(kCheckMapKey, false);
    m_classWidth = prefs.getDouble(kClassWidthKey, kDefaultClassWidth);
    m_filterKey = mall() == 1 ? kMallFilterKey : kFilterKey;
    const std::optional<GoodsListDrawerData> stored = prefs.getObj<GoodsListDrawerData>(
        m_filterKey, [](const Json &json) -> std::optional<GoodsListDrawerData> {
            Result<GoodsListDrawerData> read = GoodsListDrawerData::fromJson(json);
            return read ? std::optional<GoodsListDrawerData>(std::move(*read)) : std::nullopt;
        });
    m_model.drawerData = stored.value_or(GoodsListDrawerData{});

    buildBatchEditList();
    m_tabCols = listColumns(mall());
    for (const DataColumnPtr &c : m_tabCols)
        if (m_skuRows && (c->field == QLatin1String("unit_rate") || c->field == QLatin1String("color_name") ||
                          c->field == QLatin1String("size_name")))
            c->hide = false;
    m_whseCols = warehouseColumns();
    m_rowColumns = rowColumns(true);

    schedule = [this](int ms, std::function<void()> fn) { QTimer::singleShot(ms, this, std::move(fn)); };

    buildToolbar();
    m_body = addBody();
}

GoodsListForm::~GoodsListForm()
{
    Prefs &prefs = Prefs::getInstance();
    prefs.putDouble(kClassWidthKey, m_classWidth);
    prefs.putBool(kCheckMapKey, m_skuRows);
}

void GoodsListForm::buildToolbar()
{
    const QPointer<GoodsListForm> self(this);
    const ThemeData &theme = currentTheme();
    const bool shop = mall() == 1;
    ModuleTitleBar::Params title;
    title.id = shop ? kMallGoodsModule : kGoodsModule;
    if (!shop)
        title.exId = 1;
    ListFormToolbar *bar = addToolbar(std::move(title));
    const auto add = [bar](QWidget *w, const char *name) { bar->add(w, QString::fromLatin1(name)); };

    m_search = new SearchEditor({.onSearch =
                                     [self](const QString &text) {
                                         if (!self)
                                             return;
                                         self->m_model.searchText = text;
                                         self->reload();
                                     },
                                 .width = kSearchWidth,
                                 .height = kSearchHeight,
                                 .hint = ttArgs(QStringLiteral("输入%s%s等找"),
                                                {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))})});
    add(m_search, "goodsListSearch");

    const TextStyle labelStyle{14, QFont::Normal, theme.components.textColor};
    ExCheckBox::Params sku;
    sku.title = buttonLabel(tt(QStringLiteral("明细")), labelStyle);
    sku.value = m_skuRows;
    sku.tooltip = tt(QStringLiteral("勾选后，按照货品的sku明细展开，分多行显示"));
    sku.onChanged = [self](bool on) {
        if (self)
            self->setSkuRows(on);
    };
    m_skuBox = new ExCheckBox(std::move(sku));
    add(m_skuBox, "goodsListSkuRows");

    ExCheckBox::Params stock;
    stock.title = buttonLabel(tt(QStringLiteral("库存分布")), labelStyle);
    stock.value = false;
    stock.tooltip = tt(QStringLiteral("勾选后将横向展开货品分布在多个仓库的库存"));
    stock.onChanged = [self](bool on) {
        if (self)
            self->setStockShown(on);
    };
    m_stockBox = new ExCheckBox(std::move(stock));
    add(m_stockBox, "goodsListStock");

    auto *filter = new FilterButton([self] {
        if (self)
            self->openFilter(); // not awaited
    });
    add(filter, "goodsListFilterButton");

    const auto toolButton = [&](const QString &text, std::optional<int> glyph, std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 18;
        p.color = theme.primary;
        p.infoStyle = ButtonInfoStyle::RIT;
        p.text = buttonLabel(text, labelStyle);
        p.padding = QMargins(8, 3, 8, 3);
        p.height = 26;
        p.backgroundColor = ToolbarColors::fill();
        p.borderColor = ToolbarColors::outline();
        p.onPressed = std::move(onPressed);
        return new ExIconButton(std::move(p));
    };

    if (!shop) {
        add(new PrintReportButton({.controller = m_gridCtrl.get(), .title = tt(QStringLiteral("货品资料"))}),
            "goodsListPrint");
        add(toolButton(tt(QStringLiteral("打印标签")), std::nullopt,
                       [self] {
                           if (self)
                               self->printLabel(self->m_gridCtrl->stateManager
                                                    ? self->m_gridCtrl->stateManager->cellState().currentRow()
                                                    : nullptr); // not awaited
                       }),
            "goodsListLabel");
    } else {
        add(toolButton(tt(QStringLiteral("上架")), std::nullopt,
                       [self] {
                           if (self)
                               self->batchShelves(); // not awaited
                       }),
            "goodsListShelves");
        add(toolButton(tt(QStringLiteral("下架")), std::nullopt,
                       [self] {
                           if (self)
                               self->batchDownShelves(); // not awaited
                       }),
            "goodsListDownShelves");
    }
    if (!shop) {
        add(toolButton(tt(QStringLiteral("货品excel导入")), std::nullopt,
                       [] {
                           FormRoutes::inst().newTab([] { return new ExcelGoodsForm; },
                                                     QStringView(ExcelGoodsForm::routeName).toString());
                       }),
            "goodsListImport");
        add(new ExportExcelButton({.controller = m_gridCtrl.get(), .title = tt(QStringLiteral("货品资料"))}),
            "goodsListExcel");
    }
    addAddButton([this] { addGoods(); }); // not awaited
}

void GoodsListForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<GoodsListForm> self(this);

    const RouteNavigator *navigator = Routes::inst().navigatorKey();
    const int available = std::max(width(), navigator ? navigator->width() : 0);
    const double room = std::max(0, available - kGridRoom);
    GoodsClassTreePanel::Params panel;
    panel.initWidth = std::min(m_classWidth, room);
    panel.maxWidth = room;
    panel.canEdit = true;
    panel.selectedClassId = m_model.classId;
    panel.onClassChanged = [self](qint64 classId) {
        if (!self)
            return;
        self->m_model.classId = classId;
        self->reload();
    };
    panel.onWidthChanged = [self](double width) {
        if (self)
            self->m_classWidth = width;
    };
    m_classPanel = new GoodsClassTreePanel(std::move(panel));
    m_classPanel->setObjectName(QStringLiteral("goodsListClasses"));
    m_body->layout()->addWidget(m_classPanel);

    p.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadPage(page, size, std::move(field), asc);
    };
    p.beforeRefresh = [self]() -> QCoro::Task<void> {
        if (!self)
            co_return;
        self->m_model.clearLoaded();
        co_await self->m_model.selectAllGoods(false);
    };
    p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
        if (self)
            self->showDetail(row); // not awaited
    };
    p.onModifyRow = [self](const DataRowPtr &row, int) {
        if (self)
            self->editGoods(row); // not awaited
    };
    p.onDeleteRow = [self](const DataRowPtr &row) {
        if (self)
            self->deleteOne(row); // not awaited
    };
    p.onRowChecked = [self](const DataGridOnRowCheckedEvent &event) {
        if (self)
            self->onRowChecked(event.row, event.isChecked); // not awaited
    };
    p.rightMenuBuilder = [self](const DataRowPtr &row) { return self ? self->rightMenu(row) : QList<QWidget *>(); };
    p.rowTextStyleCallback = [](const DataRow &row) -> std::optional<DataTextStyle> {
        const DataCell *cell = const_cast<DataRow &>(row).cell(QStringLiteral("status"));
        if (!cell || cell->value().isNull() || cell->value().toLongLong() != 0)
            return std::nullopt;
        return DataTextStyle{kGrey, 13, 400};
    };
}

void GoodsListForm::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

void GoodsListForm::repaint()
{
    if (DataGridStateManager *g = m_gridCtrl->stateManager)
        g->notifyListeners();
}

QCoro::Task<FormGridPage> GoodsListForm::loadPage(int page, int pageSize, std::optional<QString> sortField,
                                                  std::optional<bool> ascending)
{
    const Alive alive = m_life.watch();
    if (std::exchange(m_stockColumnsDue, false))
        placeStockColumns(true);
    GoodsPageOptions options;
    options.showClass = true;
    options.showAttr = true;
    options.showStock = m_stockShown;
    options.getPrice = true;
    options.gridSortField = std::move(sortField);
    options.gridSortAsc = ascending;
    options.expandSku = m_skuRows;
    // The plain list holds ordinary goods only; the shop's holds service goods too.
    if (mall() != 1)
        options.type = 0;
    const bool withStock = m_stockShown;
    const QList<GoodsListData> goods = co_await m_model.loadPageData(page, pageSize, std::move(options));
    if (!alive)
        co_return QList<Json>{};
    m_model.appendLoaded(goods);
    GoodsGridColumns keys = m_rowColumns;
    if (!withStock)
        keys.whseIds.clear();
    co_return rowMaps(goods, keys);
}

void GoodsListForm::setSkuRows(bool on)
{
    m_skuRows = on;
    if (m_skuBox)
        m_skuBox->setValue(on);
    for (const char *field : {"unit_rate", "color_name", "size_name"})
        m_gridCtrl->showOrHideColumn(QString::fromLatin1(field), on);
    reload();
}

void GoodsListForm::setStockShown(bool on)
{
    m_stockShown = on;
    if (m_stockBox)
        m_stockBox->setValue(on);
    placeStockColumns(on);
    if (on)
        toastHiddenWarehouses();
    reload();
}

void GoodsListForm::placeStockColumns(bool on)
{
    if (DataGridStateManager *g = m_gridCtrl->stateManager) {
        ColumnState &cs = g->columnState();
        const std::vector<DataColumnPtr> shown = cs.columns();
        const bool present = std::any_of(shown.begin(), shown.end(), [](const DataColumnPtr &c) {
            return c->field.startsWith(QLatin1String("stk_"));
        });
        if (!on || present) {
            std::vector<DataColumnPtr> gone;
            for (const DataColumnPtr &c : shown)
                if (c->field.startsWith(QLatin1String("stk_")))
                    gone.push_back(c);
            cs.removeColumns(gone);
        } else {
            const int levels = int(std::count_if(m_tabCols.begin(), m_tabCols.end(), [](const DataColumnPtr &c) {
                return c->field.startsWith(QLatin1String("lvl_"));
            }));
            cs.insertColumns(levels + (m_skuRows ? 15 : 11), m_whseCols);
        }
    }
}

void GoodsListForm::toastHiddenWarehouses()
{
    qsizetype warehouses = 0;
    for (const WhseData &whse : Firm::warehouseList)
        warehouses += whse.id ? 1 : 0;
    const qsizetype hidden = warehouses - qsizetype(m_whseCols.size());
    if (hidden <= 0)
        return;
    uiToast(ttArgs(QStringLiteral("库存分布最多显示%s个仓库，另有%s个仓库的库存未显示"),
                   {QString::number(kMaxWhseColumns), QString::number(hidden)}));
}

QCoro::Task<void> GoodsListForm::openFilter()
{
    const Alive alive = m_life.watch();
    const std::optional<GoodsListDrawerData> filter =
        co_await GoodsListFilter::show(m_model.drawerData, m_filterKey, kFilterWidth);
    if (!alive || !filter)
        co_return;
    m_model.drawerData = *filter;
    reload();
}

QCoro::Task<void> GoodsListForm::addGoods()
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> classId = m_model.classId > 0 ? std::optional<qint64>(m_model.classId) : std::nullopt;
    const std::optional<GoodsListData> made = co_await GoodsEditPage::edit({.isAdd = true, .classId = classId});
    if (!alive || !made)
        co_return;
    co_await reloadToTop();
}

QCoro::Task<void> GoodsListForm::editGoods(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const DataCell *id = row->cell(QStringLiteral("id"));
    if (!id)
        co_return;
    const std::optional<GoodsListData> saved = co_await GoodsEditPage::edit({.goodsId = id->value().toLongLong()});
    if (!alive || !saved)
        co_return;
    // A SKU row stays the SKU it shows: the saved record is the goods, without one.
    GoodsListData shown = *saved;
    shown.specName = cellText(*row, "spec_name");
    shown.colorName = cellText(*row, "color_name");
    shown.sizeName = cellText(*row, "size_name");
    updateGoodsRow(shown, row);
}

QCoro::Task<void> GoodsListForm::showDetail(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const DataCell *id = row->cell(QStringLiteral("id"));
    if (!id)
        co_return;
    const std::optional<GoodsListData> answer =
        co_await GoodsInfoPage::show({.goodsId = id->value().toLongLong(), .idList = m_model.loadedIds()});
    if (!alive)
        co_return;
    applyDetailAnswer(answer, row);
}

void GoodsListForm::applyDetailAnswer(const std::optional<GoodsListData> &answer, const DataRowPtr &row)
{
    if (!answer || !row)
        return;
    const std::vector<DataRowPtr> rows = m_gridCtrl->rows();
    const bool shown = std::find(rows.begin(), rows.end(), row) != rows.end();
    const DataCell *idCell = row->cell(QStringLiteral("id"));
    const qint64 rowId = idCell ? idCell->value().toLongLong() : 0;
    const qint64 answered = answer->id.get();
    if (answered == -1) {
        // The editor deleted the goods: exactly the row the page was opened from leaves.
        if (!shown)
            return;
        m_gridCtrl->deleteRow({row});
        m_model.removeLoaded(rowId);
        return;
    }
    if (answered == rowId) {
        if (!shown)
            return;
        GoodsListData updated = *answer;
        updated.specName = cellText(*row, "spec_name");
        updated.colorName = cellText(*row, "color_name");
        updated.sizeName = cellText(*row, "size_name");
        updateGoodsRow(updated, row);
        return;
    }
    // The page stepped to another goods and that one changed: its row may be anywhere.
    reloadToTop(); // not awaited
}

QCoro::Task<void> GoodsListForm::reloadToTop()
{
    const Alive alive = m_life.watch();
    static_cast<void>(co_await m_gridCtrl->buildGridData(true));
    if (alive)
        m_gridCtrl->scrollToTop();
}

void GoodsListForm::updateGoodsRow(const GoodsListData &goods, const DataRowPtr &row)
{
    if (!row)
        return;
    GoodsGridColumns levels;
    levels.priceLevelIds = m_rowColumns.priceLevelIds;
    m_gridCtrl->updateRow(jsonVariant(goods.toGridRow(levels)).toMap(), row);
    repaint();
}

DataRowPtr GoodsListForm::rowOf(qint64 id) const
{
    for (const DataRowPtr &row : m_gridCtrl->rows()) {
        const DataCell *cell = row->cell(QStringLiteral("id"));
        if (cell && cell->value().toLongLong() == id)
            return row;
    }
    return nullptr;
}
