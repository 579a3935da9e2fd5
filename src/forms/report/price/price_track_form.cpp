/*
 * Switches between two grids in one stack: the goods with their latest prices, and the tracked
 * prices of a chosen partner, goods or both. m_partner and m_goods are the shared state; the
 * pickers, the clear marks, Escape and a double click on a goods change them, then the detail is
 * reloaded and redraw() refreshes the header and picks the grid. Ids given at opening are turned
 * into records during a detail load. The grids are made in tabAdded(), so redraw() copes with
 * their absence. Methods that use members after a wait take m_life.watch() first and check it.
 */
#include "forms/report/price/price_track_form.h"

#include "forms/report/report_columns.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "model/price_track_model.h"
#include "model/tp_model.h"
#include "model/user_rights.h"
#include "pages/report/price/price_track_edit_page.h"
#include "pages/report/price/price_track_pickers.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/form_grid.h"
#include "widgets/list/super_selector.h"
#include "widgets/module/module_title_bar.h"
#include "widgets/route/route_args.h"
#include "widgets/theme/theme.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 20;
const QColor kPurchaseLevel = QColor::fromRgba(0xFF2C9CFE);
const QColor kSaleLevel = QColor::fromRgba(0xFFFF719F);
// Must equal the field detailColumns() gives the 修改 column, as onCellTap recognises the column by
// it.
const QString kEditField = QStringLiteral("edit_track_price");

DataColumnPtr column(const QString &title, const QString &field, DataColumnTypePtr type, double width,
                     bool sortable = true)
{
    DataColumnPtr c = DataColumn::make(tt(title), field, std::move(type));
    c->width = width;
    c->readOnly = true;
    c->enableSorting = sortable;
    return c;
}

// For the literals in this file: titles may hold Chinese and are read as UTF-8, field names are
// plain Latin-1. The other overload translates the title.
DataColumnPtr column(const char *title, const char *field, DataColumnTypePtr type, double width, bool sortable = true)
{
    return column(QString::fromUtf8(title), QString::fromLatin1(field), std::move(type), width, sortable);
}

// The firm's goods fields the views show, in the firm's order; only the detail sorts on them.
std::vector<DataColumnPtr> goodsFieldColumns(bool detail)
{
    // The firm's goods columns are built through this callback. The picture column can be neither
    // sorted, dragged nor printed, in the list as well as in the detail.
    const auto make = [detail](const ReportColumns::GoodsColumn &g) {
        if (g.key != BaseField::kImageKey)
            return column(g.title, g.field, DataColumnType::text(), g.width, detail);
        DataColumnPtr c = column(g.title, g.field, DataColumnType::image(), g.width, false);
        c->cellPadding = QMarginsF(0, 0, 0, 0);
        c->enableColumnDrag = false;
        c->print = false;
        return c;
    };
    return ReportColumns::goodsColumns(
        {
            {.key = BaseField::kImageKey, .title = QStringLiteral("图"), .field = QStringLiteral("goods_photo")},
            {.key = BaseField::kCodeKey,
             .title = QStringLiteral("货号"),
             .field = QStringLiteral("goods_code"),
             .width = detail ? 100.0 : 120.0},
            {.key = BaseField::kNameKey,
             .title = QStringLiteral("品名"),
             .field = QStringLiteral("goods_name"),
             .width = detail ? 200.0 : 360.0},
        },
        {.make = make});
}

// Awaits the record the form was opened with and keeps it unless one was chosen meanwhile;
// false when the form went during the wait.
template <class T> QCoro::Task<bool> takeOpening(QCoro::Task<std::optional<T>> fetch, std::optional<T> &slot, Alive alive)
{
    // slot refers to a member of the form, so it may be touched only once alive has been checked
    // after this wait.
    std::optional<T> record = co_await std::move(fetch);
    if (!alive)
        co_return false;
    if (record && !slot)
        slot = std::move(record);
    // A fetch that finds nothing still ends in true: the caller goes on with an empty slot.
    co_return true;
}

} // namespace

Result<PriceTrackForm::Args> PriceTrackForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<std::optional<qint64>> goodsId = routeOptionalInt(map, QStringLiteral("goodsId"));
    if (!goodsId)
        return goodsId.error();
    // An id left out becomes 0, which the constructor takes as no opening record, since only ids
    // above 0 count.
    args.goodsId = goodsId->value_or(0);
    const Result<std::optional<qint64>> tpId = routeOptionalInt(map, QStringLiteral("tpId"));
    if (!tpId)
        return tpId.error();
    args.tpId = tpId->value_or(0);
    return args;
}

PriceTrackForm::PriceTrackForm(const Args &args)
    : m_args(args), m_openGoodsPending(args.goodsId > 0), m_openTpPending(args.tpId > 0),
      m_gridCtrl(std::make_unique<FormGridController>()), m_detailCtrl(std::make_unique<FormGridController>())
{
    setObjectName(QStringLiteral("PriceTrackForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(8);
    column->addWidget(buildHeader());
    m_views = new QStackedWidget;
    m_views->setObjectName(QStringLiteral("priceTrackViews"));
    column->addWidget(m_views, 1);
}

PriceTrackForm::~PriceTrackForm()
{
    // The grids point at the controllers, which go with the members.
    delete m_goodsGrid;
    delete m_detailGrid;
}

QString PriceTrackForm::goodsName() const
{
    return m_goods ? m_goods->name.value_or(QString()) : QString();
}

// A pending opening id counts like a chosen record, so the detail view can come up before the
// record is loaded.
bool PriceTrackForm::detailShown() const
{
    return m_partner || m_goods || m_openGoodsPending || m_openTpPending;
}

// trcheck: shown
std::vector<DataColumnPtr> PriceTrackForm::listColumns()
{
    const int decimals = int(Firm::cfg().decimalPrice);
    std::vector<DataColumnPtr> cols = goodsFieldColumns(false);
    // The latest purchase price is a cost for every row here, so the whole column is masked; the
    // detail masks row by row.
    DataColumnPtr purchase = column("最近进价", "pur_price", DataColumnType::doubleType(decimals, true), 120, false);
    if (!UserRights::viewCostPrice())
        ReportColumns::maskCost(*purchase);
    cols.push_back(purchase);
    cols.push_back(column("最近售价", "sale_price", DataColumnType::doubleType(decimals, true), 120, false));
    return cols;
}
// trcheck: end

// trcheck: shown
std::vector<DataColumnPtr> PriceTrackForm::detailColumns()
{
    const int decimals = int(Firm::cfg().decimalPrice);
    std::vector<DataColumnPtr> cols = goodsFieldColumns(true);
    cols.push_back(column("往来单位", "tp_name", DataColumnType::text(), 200));
    cols.push_back(column("规格", "spec_name", DataColumnType::text(), 120));
    DataColumnPtr level = column("报价类型", "level_name", DataColumnType::text(), 80);
    // Colours the level by level_type: P gets kPurchaseLevel, every other value, an empty one
    // included, kSaleLevel.
    level->renderer = [](const DataColumnRendererContext &ctx) {
        DataCellView view;
        if (!ctx.row)
            return view;
        view.text = gridRowText(*ctx.row, "level_name");
        view.bold = true;
        view.color = gridRowText(*ctx.row, "level_type") == u"P" ? kPurchaseLevel : kSaleLevel;
        return view;
    };
    cols.push_back(level);
    // A purchase level's tracked prices are costs.
    const auto costOfPurchaseLevel = [](DataColumnPtr c) {
        if (UserRights::viewCostPrice())
            return c;
        c->renderer = [](const DataColumnRendererContext &ctx) {
            const bool masked = ctx.row && UserRights::isCostLevelType(gridRowText(*ctx.row, "level_type"));
            return DataCellView{.text = masked ? QStringLiteral("***") : ctx.column->formattedValueForDisplay(ctx.cell)};
        };
        return c;
    };
    cols.push_back(costOfPurchaseLevel(column("最近价格", "price", DataColumnType::doubleType(decimals, false), 100)));
    cols.push_back(column("最近折扣", "discount", DataColumnType::doubleType(decimals, false), 100));
    cols.push_back(
        costOfPurchaseLevel(column("最近成交价", "final_price", DataColumnType::doubleType(decimals, false), 100)));
    DataColumnPtr edit = column("修改", "edit_track_price", DataColumnType::text(), 100, false);
    edit->print = false;
    edit->enableEditingMode = false;
    edit->renderer = [](const DataColumnRendererContext &) {
        const TextStyle &style = TST::smallPrimary();
        DataCellView view;
        view.text = tt(QStringLiteral("修改跟踪价"));
        view.color = style.color;
        view.fontSize = style.size;
        return view;
    };
    cols.push_back(edit);
    cols.push_back(column("时间", "update_time", DataColumnType::dateTime(), 80));
    return cols;
}
// trcheck: end

QList<Json> PriceTrackForm::detailRows(const QList<PriceTrackDetailData> &records)
{
    // Flattens each record to one row per spec line: a record with three lines gives three rows,
    // one with none gives no row. Every row starts as a copy of the whole record, which is what
    // lets editTrack() build the record again from a row.
    QList<Json> rows;
    for (const PriceTrackDetailData &record : records) {
        const Json map = record.toJson();
        for (const PriceTrackDetailDataDetail &line : record.detail) {
            Json row = map;
            row["spec_id"] = jsonOf(line.specId);
            row["spec_name"] = jsonOf(line.specName);
            row["price"] = jsonOf(line.price);
            row["final_price"] = jsonOf(line.finalPrice);
            row["discount"] = jsonOf(line.discount);
            rows.append(std::move(row));
        }
    }
    return rows;
}

QWidget *PriceTrackForm::buildHeader()
{
    const QPointer<PriceTrackForm> self(this);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("priceTrackHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The firm's module of this form; the module table names it 308.
    const ModuleData module = Firm::findModule(QStringView(routeName).toString(), std::nullopt);
    auto *title = new ModuleTitleBar({.id = module.id ? qint64(*module.id) : kModule});
    title->setObjectName(QStringLiteral("priceTrackTitle"));
    row->addWidget(title, 1);

    // A picker's tap chooses (not awaited), its clear mark clears.
    const auto item = [&](const char *caption, const char *name, auto choose, auto clear) {
        ClickItem::Params p;
        p.title = tt(QString::fromUtf8(caption)) + tt(QStringLiteral("："));
        p.titleWidth = 80;
        p.canClear = true;
        // The method pointer is called through self.data(), as QPointer has no ->* operator.
        // choose and clear are copied into the callbacks, because these run long after
        // buildHeader() has returned.
        p.onTap = [self, choose] {
            if (self)
                (self.data()->*choose)();
        };
        p.onClear = [self, clear] {
            if (self)
                (self.data()->*clear)();
        };
        auto *w = new ClickItem(std::move(p));
        w->setObjectName(QString::fromLatin1(name));
        w->setFixedWidth(kItemWidth);
        return w;
    };
    m_partnerItem = item("往来单位", "priceTrackPartner", &PriceTrackForm::choosePartner, &PriceTrackForm::clearPartner);
    m_goodsItem = item("货品", "priceTrackGoods", &PriceTrackForm::chooseGoods, &PriceTrackForm::clearGoods);
    row->addSpacing(kGap);
    row->addWidget(m_partnerItem);
    row->addSpacing(kGap);
    row->addWidget(m_goodsItem);
    return header;
}

// A second call leaves the existing grids alone. Both grids have to be in the stack before
// redraw(), because setCurrentWidget() needs a widget the stack contains.
void PriceTrackForm::tabAdded()
{
    if (m_goodsGrid)
        return;
    m_goodsGrid = buildGrid(false);
    m_detailGrid = buildGrid(true);
    m_views->addWidget(m_goodsGrid);
    m_views->addWidget(m_detailGrid);
    redraw();
}

FormGrid *PriceTrackForm::buildGrid(bool detail)
{
    const QPointer<PriceTrackForm> self(this);
    FormGrid::Params p;
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(detail ? detailColumns() : listColumns());
    p.controller = detail ? m_detailCtrl.get() : m_gridCtrl.get();
    p.saveConfigKey = kGridKey;
    p.pageSize = kPageSize;
    p.mode = DataGridMode::Select;
    // Cells keep the grid's text size 13.
    // The server keeps its own order: the grid's sort is not sent.
    if (!detail) {
        p.actionColumns = {ActionColumn::number};
        // Capturing this is enough here, since the destructor deletes the grids before the rest of
        // the form goes.
        p.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
            return loadListPage(page, size);
        };
        p.onRowDoubleTap = [self](const DataRowPtr &row, int) {
            if (self)
                self->openGoodsRow(row); // not awaited
        };
    } else {
        p.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify};
        p.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
            return loadDetailPage(page, size);
        };
        // Shared by the double click, the modify action and the 修改 column, so the three behave
        // alike.
        const auto edit = [self](const DataRowPtr &row) {
            if (self)
                self->editTrack(row); // not awaited
        };
        p.onRowDoubleTap = [edit](const DataRowPtr &row, int) { edit(row); };
        p.onDeleteRow = [self](const DataRowPtr &row) {
            if (self)
                self->deleteTrack(row); // not awaited
        };
        p.onModifyRow = [edit](const DataRowPtr &row, int) { edit(row); };
        // The "修改" column opens the editor as the modify action does.
        p.onCellTap = [edit](const DataGridOnCellTapEvent &event) {
            DataColumn *c = event.cell ? event.cell->column() : nullptr;
            // shared_from_this() turns the row into a shared pointer that editTrack() can hold
            // while it waits.
            if (c && c->field == kEditField && event.cell->row())
                edit(event.cell->row()->shared_from_this());
        };
        p.onKeyPressed = [self](const DataKeyManagerEvent &event) -> QCoro::Task<bool> {
            // Only the press counts. If the release of Escape were handled too, one stroke could
            // clear both goods and partner.
            if (!self || event.kind != DataKeyManagerEvent::Press)
                co_return false;
            co_return co_await self->onDetailKey(event.key);
        };
    }
    auto *grid = new FormGrid(std::move(p));
    grid->setObjectName(detail ? QStringLiteral("priceTrackDetailGrid") : QStringLiteral("priceTrackGoodsGrid"));
    return grid;
}

QCoro::Task<FormGridPage> PriceTrackForm::loadListPage(int page, int pageSize)
{
    const QList<PriceTrackListData> records =
        co_await PriceTrackModel::loadListData(page, pageSize, QStringLiteral("update_time"));
    QList<Json> rows;
    rows.reserve(records.size());
    for (const PriceTrackListData &r : records)
        rows.append(r.toJson());
    co_return rows;
}

// Resolves the opening records first, then loads the page with whatever is chosen by then. With
// goods id 5 given at opening, the first call fetches that goods, shows it in the header and only
// then asks for its tracked prices.
QCoro::Task<FormGridPage> PriceTrackForm::loadDetailPage(int page, int pageSize)
{
    const Alive alive = m_life.watch();
    if (m_openGoodsPending && !m_goods) {
        // Cleared before the wait, so a load that starts meanwhile does not fetch the same record
        // again.
        m_openGoodsPending = false;
        if (!co_await takeOpening(GoodsListModel::getGoodsInfo(m_args.goodsId), m_goods, alive))
            co_return QList<Json>();
        // If the record was not found and nothing else is chosen or pending, this brings the goods
        // list back.
        redraw();
    }
    if (m_openTpPending && !m_partner) {
        m_openTpPending = false;
        if (!co_await takeOpening(TpModel::loadTp(m_args.tpId), m_partner, alive))
            co_return QList<Json>();
        redraw();
    }
    const std::optional<qint64> goodsId = m_goods ? m_goods->id : std::nullopt;
    // No member is used after this wait, as detailRows() works on its argument alone, so alive
    // needs no further check.
    const QList<PriceTrackDetailData> records =
        co_await PriceTrackModel::loadDetailData(goodsId, page, pageSize, m_partner);
    co_return detailRows(records);
}

void PriceTrackForm::reloadDetail()
{
    m_detailCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

void PriceTrackForm::redraw()
{
    m_partnerItem->setValue(m_partner ? m_partner->name : std::nullopt);
    m_goodsItem->setValue(m_goods ? m_goods->name : std::nullopt);
    // Before tabAdded() there is no grid to choose, only the header to update.
    if (m_goodsGrid && m_detailGrid)
        m_views->setCurrentWidget(detailShown() ? m_detailGrid : m_goodsGrid);
}

void PriceTrackForm::choiceChanged()
{
    reloadDetail();
    redraw();
}

QCoro::Task<void> PriceTrackForm::choosePartner()
{
    const Alive alive = m_life.watch();
    std::optional<TpData> tp = co_await pickPriceTrackRecord<TpData>(
        priceTrackPicker(tt(QStringLiteral("往来单位")), QStringLiteral("base/tp/list"), QStringLiteral("SearchTp"),
                         "tel", Json::object(), kHitColor));
    if (!alive || !tp)
        co_return;
    m_partner = std::move(tp);
    choiceChanged();
}

QCoro::Task<void> PriceTrackForm::chooseGoods()
{
    const Alive alive = m_life.watch();
    Json extra = Json::object();
    extra["default_lvl_id"] = jsonOf(Firm::cfg().defaultPriceLevelId.optional());
    std::optional<GoodsInfoData> goods = co_await pickPriceTrackRecord<GoodsInfoData>(
        priceTrackPicker(tt(QStringLiteral("商品列表")), QStringLiteral("base/goods/list"),
                         QStringLiteral("SearchGoods"), "code", std::move(extra), kHitColor));
    if (!alive || !goods)
        co_return;
    m_goods = std::move(goods);
    choiceChanged();
}

void PriceTrackForm::clearPartner()
{
    m_partner.reset();
    // Without this a still pending opening partner would fill the choice again at the next load.
    m_openTpPending = false;
    choiceChanged();
}

void PriceTrackForm::clearGoods()
{
    m_goods.reset();
    m_openGoodsPending = false;
    choiceChanged();
}

// Escape takes back one choice at a time, the goods first. With both chosen, the first press
// leaves the partner and the second clears it, which brings the goods list back; with neither,
// nothing is reloaded.
QCoro::Task<bool> PriceTrackForm::onDetailKey(int key)
{
    if (key != Qt::Key_Escape)
        co_return false;
    if (m_goods) {
        m_goods.reset();
        m_openGoodsPending = false;
    } else if (m_partner) {
        m_partner.reset();
        m_openTpPending = false;
    } else {
        co_return false;
    }
    // The rows follow the choice the header shows.
    choiceChanged();
    co_return false; // the grid handles the key as usual
}

QCoro::Task<void> PriceTrackForm::openGoodsRow(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const std::optional<qint64> id = gridRowInt(*row, "goods_id");
    if (!id)
        co_return;
    // The id is all that is used of the row; m_goods needs the full record, and a failed fetch
    // leaves the choice and the view as they are.
    std::optional<GoodsInfoData> goods = co_await GoodsListModel::getGoodsInfo(*id);
    if (!alive || !goods)
        co_return;
    m_goods = std::move(goods);
    reloadDetail();
    redraw();
    const QPointer<PriceTrackForm> self(this);
    // By the time the timer fires the choice may have been cleared, so the focus moves only if the
    // detail is still shown. Passing this as context drops the timer when the form is deleted.
    QTimer::singleShot(kFocusDelayMs, this, [self] {
        if (self && self->detailShown())
            self->m_detailCtrl->setFocus();
    });
}

QCoro::Task<void> PriceTrackForm::deleteTrack(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const std::optional<qint64> goodsId = gridRowInt(*row, "goods_id");
    const std::optional<qint64> tpId = gridRowInt(*row, "tp_id");
    const std::optional<qint64> levelId = gridRowInt(*row, "level_id");
    const std::optional<qint64> specId = gridRowInt(*row, "spec_id");
    // A tracked price is addressed by all four ids, so a row that lacks one cannot be deleted and
    // no question is asked.
    if (!goodsId || !tpId || !levelId || !specId)
        co_return;
    const bool yes = co_await showConfirmDialog(tt(QStringLiteral("确认删除当前跟踪价吗?")));
    if (!alive || !yes)
        co_return;
    // The order here is goods, level, spec, partner, unlike the order the ids are read in above; a
    // mix-up would compile.
    const bool deleted = co_await PriceTrackModel::deleteTrackPrice(goodsId, levelId, specId, tpId);
    // The row leaves the grid only after the deletion is reported as done, and without a reload.
    if (alive && deleted)
        m_detailCtrl->deleteRow({row});
}

QCoro::Task<void> PriceTrackForm::editTrack(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    const std::optional<qint64> goodsId = gridRowInt(*row, "goods_id");
    const std::optional<qint64> tpId = gridRowInt(*row, "tp_id");
    if (!goodsId || !tpId)
        co_return;
    std::optional<TpData> partner = co_await TpModel::loadTp(*tpId);
    // Without its partner the editor cannot save: nothing opens.
    if (!alive || !partner || !partner->id)
        co_return;
    // Parsed before m_partner changes, so a row that cannot be read leaves the header as it was.
    Result<PriceTrackDetailData> track = PriceTrackDetailData::fromJson(gridRowMap(*row));
    if (!track)
        co_return;
    // The row's partner becomes the form's choice, even if the editor is closed unsaved; the rows
    // are narrowed to it only by the next load. It is copied, as partner is moved into the page's
    // arguments below.
    m_partner = partner;
    redraw();

    PriceTrackEditPage::Args args;
    args.trackData = std::move(*track);
    args.tpData = std::move(*partner);
    args.goodsId = *goodsId;
    args.canOpenBill = true;
    auto *page = new PriceTrackEditPage(args);
    // The page gives no result; it tells of a save, and the rows are listed again after the
    // dialog closes.
    auto saved = std::make_shared<bool>(false);
    // The callback shares ownership of the flag instead of referring to a local, so the flag stays
    // valid whichever of page and coroutine ends first.
    QObject::connect(page, &PriceTrackEditPage::saved, page, [saved] { *saved = true; });
    ScaffoldDialogArgs dialog;
    dialog.title = tt(QStringLiteral("修改跟踪价"));
    dialog.width = kEditorWidth;
    const QVariant answer = co_await showScaffoldDialog(page, std::move(dialog));
    // alive comes first, because the form can be closed while the dialog is open.
    if (alive && (*saved || answer.toBool()))
        reloadDetail();
}
