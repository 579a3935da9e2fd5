/*
 * Builds and runs the bill form whose lines are goods, from the stored preferences at start to the
 * saved layout on disposal. The bill model behind bm() holds the lines; the grids show rows built
 * from them, so a change goes to the model first, then to the rows, the totals and the footer.
 * Type 11 has two grids, told apart by each line's expand flag, while the other types have one.
 * initData() must have made the columns before billBody() can build a grid, and dispose() ends the
 * timer and the event listening that initData() began. Much of the work is started as coroutines
 * that nobody awaits, so code after a co_await first checks that the form still lives.
 */
#include "forms/bill/goods_bill_form.h"

#include "entity/bill/bill_config_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "forms/bill/common/bill_footer_info_widgets.h"
#include "forms/bill/common/bill_footer_money_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/goods_bill_columns.h"
#include "forms/bill/goods_bill_rows.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/goods_list_model.h"
#include "util/prefs.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/mouse/mouse_resize_widget.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

using namespace goods_rows;

namespace {
// Replaces the event loop's scheduler for forms constructed after it is set. Null means the event
// loop's own one.
GridScheduler *s_scheduler = nullptr;

const QString kSearchGoodsKey = QStringLiteral("SearchGoods");
const QString kGridHeightKey = QStringLiteral("goodsBillGridHeight");
const QString kGoodsSortKey = QStringLiteral("billSelectGoodsSort");
const QString kGoodsColumnKey = QStringLiteral("billSelectGoodsColumn");
const QString kRefreshOverlayEvent = QStringLiteral("refreshDesktopGoodsList");

// Applied both when the list is read at start and when it is written on disposal. In between the
// list may grow past it.
constexpr int kRecentGoodsMax = 50;
// Used for both parts of the split body: it is the least height of the lower grid and also the
// height that onResizeDrag() keeps free above it.
constexpr int kMinGridHeight = 200;
constexpr int kDefaultGridHeight = 200;
constexpr int kPartnerToastMs = 2000;
// The overlay lies just under the cell's bottom-left corner, a little to the left.
constexpr QPoint kOverlayShift{-4, 4};

constexpr int kStripWidth = 30;
constexpr int kInfoGlyph = 0xE6A3;
constexpr QRgb kStripGreyColor = 0xFF999999;
constexpr QRgb kStripBackColor = 0xFFF5F6FA;

// Types 4 to 6 deal with a customer and types 1 to 3 with a supplier. A type outside both ranges,
// such as 7 or 11, gets no partner combo in the head and passes checkPartner() without a partner.
bool isCustomerType(qint64 type) { return type >= 4 && type <= 6; }
bool isSupplierType(qint64 type) { return type >= 1 && type <= 3; }

// The rows of one SKU line: one per batch, else one for the line itself.
void appendSkuRows(QList<Json> &rows, const CartGoods &goods, const GoodsSku &sku)
{
    // A SKU line with batches gets no row of its own: three batches give three rows, no batches
    // give one. getGridList() and lineRecords() both go through here, so the grid and the records
    // split lines alike.
    if (sku.batchs.isEmpty()) {
        rows.append(goods.buildRowData(sku));
        return;
    }
    for (const auto &batch : sku.batchs)
        rows.append(goods.buildRowData(sku, batch.get()));
}


// Which bill line a row stands for: goods line, SKU line and batch.
struct RowKey
{
    qint64 autoId = 0;
    qint64 skuAutoId = 0;
    qint64 batchId = 0;
    static RowKey of(const DataRow &row)
    {
        return {rowInt(row, QStringLiteral("auto_id")), rowInt(row, QStringLiteral("sku_auto_id")),
                rowInt(row, QStringLiteral("batch_id"))};
    }
    bool operator==(const RowKey &) const = default;
};

// Finds the row that stands for a line now, even when the row object has been replaced since the
// key was taken. Returns null when the line is no longer shown, so callers must check.
DataRowPtr findRow(const FormGridController &ctrl, const RowKey &key)
{
    for (const DataRowPtr &row : ctrl.rows())
        if (RowKey::of(*row) == key)
            return row;
    return nullptr;
}

// A narrow strip beside a grid of an assembly bill: its name, stacked, and a button that says
// what goes into that grid.
QWidget *labelStrip(const QString &objectName, const QString &text, const QString &tips, bool focused,
                    QWidget *parent)
{
    const ThemeData &theme = currentTheme();
    auto *strip = new QWidget(parent);
    strip->setObjectName(objectName);
    strip->setFixedWidth(kStripWidth);
    // A plain widget does not paint its palette's window colour unless this is on; without it the
    // strip would have no background of its own.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kStripBackColor));
    strip->setPalette(palette);
    auto *column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    // One character per text line makes the name read downwards: a name of four characters becomes
    // four lines joined by line breaks.
    QStringList chars;
    for (const QChar c : text)
        chars << QString(c);
    QLabel *label = plainLabel(chars.join(u'\n'), 14, focused ? theme.primary : QColor::fromRgba(kStripGreyColor),
                               focused ? QFont::Bold : QFont::Normal);
    // markFocusedGrid() finds the label and the button below by these object names to recolour
    // them. Changing a name here without changing it there would leave the strip in its first
    // colours.
    label->setObjectName(QStringLiteral("stripLabel"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(label, 0, Qt::AlignHCenter);
    ExIconButton::Params p;
    p.icon = kInfoGlyph;
    p.iconSize = 16;
    p.padding = QMargins(1, 1, 1, 1);
    p.color = focused ? theme.primary : QColor::fromRgba(kStripGreyColor);
    // The text is captured by value because the button is pressed long after this function has
    // returned.
    p.onPressed = [tips] {
        TipsDialogArgs args;
        args.content = tips;
        showTipsDialog(std::move(args)); // not awaited
    };
    auto *info = new ExIconButton(std::move(p), strip);
    info->setObjectName(QStringLiteral("stripInfo"));
    column->addWidget(info, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return strip;
}

// The stored choice under key, or the default when nothing readable is stored.
Json storedObject(const QString &key, Json fallback)
{
    const std::optional<Json> stored = Prefs::getInstance().getObject(key);
    return stored && stored->is_object() ? *stored : fallback;
}
} // namespace

// The column lists are shared pointers because the grids are handed the same lists and the form
// compares list addresses later. The scheduler is chosen once here, so a later setTimerScheduler()
// does not reach a form that exists already. The columns in m_copyCols are the ones that can be
// filled down with Shift.
GoodsBillForm::GoodsBillForm(BillFormArgs args, QWidget *parent)
    : LinesBillForm(std::move(args), parent),
      m_copyCols{QStringLiteral("sku_qty"),      QStringLiteral("sku_dual_qty"),  QStringLiteral("sku_price"),
                 QStringLiteral("sku_cart_price"), QStringLiteral("sku_total"),   QStringLiteral("sku_cart_total"),
                 QStringLiteral("sku_discount"), QStringLiteral("sku_round"),     QStringLiteral("comment"),
                 QStringLiteral("custom1"),      QStringLiteral("custom2"),       QStringLiteral("custom3")},
      m_goodsCols(std::make_shared<std::vector<DataColumnPtr>>()),
      m_expandCols(std::make_shared<std::vector<DataColumnPtr>>()),
      m_scheduler(s_scheduler ? s_scheduler : &GridScheduler::eventLoop())
{
    setObjectName(QStringLiteral("GoodsBillForm"));
    // The focus starts on the first grid, which matches the strips as billBody() first builds
    // them: upper one highlighted, lower one grey.
    m_focusCtrl = &gridCtrl();
    m_goodsSort = storedObject(kGoodsSortKey, Json{{"sort_index", 0}, {"sort_asc", false}});
    m_goodsColumnShow =
        storedObject(kGoodsColumnKey, Json{{"0", true}, {"1", true}, {"2", true}, {"3", true}, {"4", true}});
}

// The order matters. The timer goes first so that it cannot fire into a dying form. The overlay is
// a child of the top window, not of the form, so it has to be deleted by hand, and before the
// members it was given pointers to. The body goes while the base class and its grid controllers
// still exist.
GoodsBillForm::~GoodsBillForm()
{
    if (m_saveTimer)
        m_scheduler->cancelTimer(m_saveTimer);
    delete m_overlay.data();
    // The grids point at the base's controllers.
    delete m_body.data();
}

void GoodsBillForm::setTimerScheduler(GridScheduler *scheduler)
{
    s_scheduler = scheduler;
}

// The stored height is read at the first call and kept from then on. Later drags change the kept
// value alone; dispose() writes it back.
int GoodsBillForm::gridHeight()
{
    if (!m_gridHeight)
        m_gridHeight = int(Prefs::getInstance().getDouble(kGridHeightKey, kDefaultGridHeight));
    return *m_gridHeight;
}

bool GoodsBillForm::isExpandCtrl(const FormGridController &ctrl)
{
    return &ctrl == &gridCtrl2();
}

// --- start and load ----------------------------------------------------------------------------

QCoro::Task<void> GoodsBillForm::initData()
{
    // Taken before the first co_await. The token can be asked after the form is gone, when
    // touching a member would no longer be allowed.
    const Alive alive = this->alive();
    const qint64 type = args().typeId;

    // Goods picked lately; what the user may no longer see is taken out when the server answers.
    m_searchGoodsList.clear();
    for (const QString &text : Prefs::getInstance().getStringList(kSearchGoodsKey)) {
        const QByteArray bytes = text.toUtf8();
        // With exceptions turned off, unreadable text yields a discarded value, which is not an
        // object. The next check therefore skips a damaged entry and the rest of the list still
        // loads.
        const Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        if (!json.is_object() || !json.contains("default_spec_id"))
            continue;
        Result<BillGoodsData> goods = BillGoodsData::fromJson(json);
        // Entries that fail to convert or have no name are dropped without using up a place, so
        // the limit counts usable goods.
        if (goods && !goods->name.isEmpty() && m_searchGoodsList.size() < kRecentGoodsMax)
            m_searchGoodsList.append(*goods);
    }
    if (!m_searchGoodsList.isEmpty()) {
        QList<qint64> ids;
        for (const BillGoodsData &goods : std::as_const(m_searchGoodsList))
            ids.append(goods.id.get());
        // The lambda captures nothing and takes what it needs as parameters. Parameters are kept
        // in the coroutine's frame, while captures would die with the temporary lambda at the
        // first suspension.
        [](QPointer<GoodsBillForm> self, QList<qint64> asked) -> QCoro::Task<void> {
            // A failed request takes the goods out as an empty answer does, as it always has here.
            const QList<qint64> allowed =
                (co_await GoodsListModel::getPowerGoodsIdList(asked)).value_or(QList<qint64>{});
            if (!self)
                co_return;
            // Goods picked while the question was out were not part of it and stay.
            self->m_searchGoodsList.removeIf([&](const BillGoodsData &goods) {
                // For example, with 1, 2 and 3 asked and 1 and 3 allowed, goods 2 goes. Goods 9,
                // picked in the meantime, was not asked about and stays although the answer does
                // not name it.
                return asked.contains(goods.id.get()) && !allowed.contains(goods.id.get());
            });
        }(this, ids); // not awaited
    }

    // The form's id is its tab's key, fixed for the form's life.
    const FormTabController &tabs = FormRoutes::formTabController();
    const int index = tabs.indexOfContent(this);
    // The key becomes part of the event names below, so that a press in one tab's grid does not
    // reach another tab's form. A form that is not found among the tabs gets 0.
    m_tabViewId = QString::number(index >= 0 ? tabs.tabs()[index].key : 0);
    StateNotify::inst().listen(snInputEventName(m_tabViewId), this,
                               [this](const QVariant &payload) { onSnInputEvent(payload); });
    StateNotify::inst().listen(multiSelectEventName(m_tabViewId), this,
                               [this](const QVariant &payload) { onMultiSelectEvent(payload); });
    // Tells dispose() that there are listeners to cancel, and the delayed start of the autosave
    // that the form is still in use.
    m_listening = true;

    *m_goodsCols = getGoodsBillColumns(type, args().billId, m_tabViewId);
    if (type == 11)
        *m_expandCols = getGoodsBillExpandColumns(type, m_tabViewId);
    // Both lists in one, holding the same column objects and not copies, so setSorting() reaches
    // the columns of both grids at once.
    m_tableColumns = *m_goodsCols;
    m_tableColumns.insert(m_tableColumns.end(), m_expandCols->begin(), m_expandCols->end());

    if (args().nextBillList)
        billList() = *args().nextBillList;

    (void)co_await loadBillData(args().billId, type, LoadBillArgs::of(args()));
    if (!alive)
        co_return;

    // A draft keeps the bill's own order; a placed bill may be sorted by any column.
    setSorting(bm().status != 0);

    // The autosave is for a new draft. A bill that came with an id or is already placed starts no
    // timer.
    if (bm().status == 0 && bm().id == 0)
        startAutosave();

    bm().loadTopGoodsList(); // not awaited: only the overlay shows them
}

// Lets the base load the bill, then hides the stock column when the bill turns out to be placed.
// The result of the base is passed on unchanged; after a failed load the columns are left as they
// were.
QCoro::Task<bool> GoodsBillForm::loadBillData(std::optional<qint64> billId, qint64 typeId, LoadBillArgs extra)
{
    const Alive alive = this->alive();
    const bool loaded = co_await LinesBillForm::loadBillData(billId, typeId, std::move(extra));
    if (!alive || !loaded)
        co_return loaded;
    if (bm().status > 0) {
        hidePlacedStock(gridCtrl(), *m_goodsCols);
        hidePlacedStock(gridCtrl2(), *m_expandCols);
    }
    co_return true;
}

// Works in two ways, depending on whether the controller already uses this very list. If so, the
// controller is asked to hide the column, so that the shown grid follows. If not, the flag is set
// on the column itself and takes effect when a grid is built on the list.
void GoodsBillForm::hidePlacedStock(FormGridController &ctrl, std::vector<DataColumnPtr> &cols)
{
    const QString field = QStringLiteral("stock_qty");
    if (ctrl.columns.get() == &cols) {
        ctrl.showOrHideColumn(field, false);
        return;
    }
    // The grid made for the bill has not taken its columns yet: it starts with the column hidden.
    for (const DataColumnPtr &column : cols)
        if (column->field == field)
            column->hide = true;
}

void GoodsBillForm::setSorting(bool sortable)
{
    for (const DataColumnPtr &column : m_tableColumns)
        column->enableSorting = sortable;
}

// Arms a timer that writes the unsaved draft to the cache again and again. The first part waits
// for the next frame, and a second call does nothing while a timer runs.
void GoodsBillForm::startAutosave()
{
    if (m_saveTimer)
        return;
    QPointer<GoodsBillForm> self(this);
    m_scheduler->postFrame([self] {
        // The form may have been deleted or disposed of before the frame came. Without the second
        // check a disposed form would start a timer that nobody cancels.
        if (!self || !self->m_listening)
            return;
        // The base offers the kept bill from the head once it is read; with nothing kept the
        // head would look the same, and redrawing it would close a combo the user has open.
        self->bm().readLostCache();
        if (!self->bm().lostCache.empty())
            self->headProvider().notifyListeners();
        // A kept bill whose save went out unanswered is offered once the server said it has none.
        if (self->bm().hasSentLostBills())
            [](QPointer<GoodsBillForm> form) -> QCoro::Task<void> {
                // The server's answer may come after the form has gone, hence the check of the
                // pointer before the head is told. An answer that changes nothing leaves the head
                // alone.
                const bool changed = co_await form->bm().checkSentLostBills();
                if (form && changed)
                    form->headProvider().notifyListeners();
            }(self); // not awaited
        // Each tick arms the next one, so the function has to refer to itself. It does so by a
        // weak pointer, since a strong one would keep it alive for ever; the owning pointer is
        // m_autosaveTick.
        std::shared_ptr<std::function<void()>> tick = std::make_shared<std::function<void()>>();
        *tick = [self, weak = std::weak_ptr<std::function<void()>>(tick)] {
            // dispose() sets the timer id to 0, so a tick that still arrives stops here, neither
            // writing the cache nor arming another.
            if (!self || !self->m_saveTimer)
                return;
            // The model writes nothing for a saved bill or one that has an id.
            self->bm().saveBillLostCache();
            // The lock fails once dispose() has released m_autosaveTick, which ends the chain.
            if (const auto again = weak.lock())
                self->m_saveTimer = self->m_scheduler->startTimer(kAutosaveMs, *again);
        };
        self->m_autosaveTick = tick;
        self->m_saveTimer = self->m_scheduler->startTimer(kAutosaveMs, *tick);
    });
}

// Ends the form's work and stores what the next form should find. It may run twice: the listeners
// and the timer are guarded by their flags, and the rest just repeats. The form object itself
// lives on until its destructor runs.
void GoodsBillForm::dispose()
{
    closeOverlay();
    // Drops the model's cache before the timer is cancelled further down. No tick can come in
    // between, because nothing here returns to the event loop.
    bm().clearCache();
    if (m_listening) {
        StateNotify::inst().cancel(snInputEventName(m_tabViewId), this);
        StateNotify::inst().cancel(multiSelectEventName(m_tabViewId), this);
        m_listening = false;
    }
    Prefs::getInstance().putDouble(kGridHeightKey, gridHeight());
    QStringList recent;
    // Keeps the entries from the front of the list; what lies beyond the limit is not stored.
    for (const BillGoodsData &goods : std::as_const(m_searchGoodsList)) {
        if (recent.size() >= kRecentGoodsMax)
            break;
        recent.append(QString::fromStdString(writeJsonText(goods.toJson())));
    }
    Prefs::getInstance().putStringList(kSearchGoodsKey, recent);
    if (m_saveTimer) {
        m_scheduler->cancelTimer(m_saveTimer);
        m_saveTimer = 0;
    }
    m_autosaveTick.reset();
}

// --- head -----------------------------------------------------------------------------------

QList<QWidget *> GoodsBillForm::billHeaders()
{
    const qint64 type = bm().typeId;
    QList<QWidget *> heads;
    const BillImportCallback onImport = [this](const QList<BillImportData> &list) { importBill(list); };
    if (isCustomerType(type))
        heads << new ComboCustomer(
            bm(), headProvider(), [this](const TpData &tp) { onPartnerPicked(tp, true); }, onImport);
    else if (isSupplierType(type))
        heads << new ComboSupplier(
            bm(), headProvider(), [this](const TpData &tp) { onPartnerPicked(tp, false); }, onImport);
    heads << new ComboWarehouse(bm(), headProvider(), [this](const WhseData &whse) { onWarehousePicked(whse); });
    if (type == 7 || type == 11)
        heads << new ComboWarehouseEx(bm(), headProvider(),
                                      [this](const WhseData &whse) { onWarehouseExPicked(whse); });
    heads << new ComboOwner(bm(), headProvider()) << new ComboShop(bm(), headProvider())
          << new BillCommentEditor(bm(), headProvider());
    return heads;
}

QCoro::Task<void> GoodsBillForm::onPartnerPicked(TpData tp, bool customer)
{
    // Picking the same partner again ends here, which spares the change in the model and the
    // rewriting of the rows.
    if (tp.id == bm().customer.id)
        co_return;
    const Alive alive = this->alive();
    co_await bm().changeTp(std::move(tp));
    if (!alive)
        co_return;
    headProvider().notifyListeners();
    const qint64 type = bm().typeId;
    // The type is read after the wait and must still fit the kind of partner that was picked. If
    // it does not, the head has been told, but the rows and totals are left alone.
    if (customer ? !isCustomerType(type) : !isSupplierType(type))
        co_return;
    // The rows are rewritten from the lines as changeTp() left them; the totals follow, and the
    // footer comes last because it shows them.
    rewriteAllRows(gridCtrl());
    bm().refreshTotal();
    footerProvider().refresh();
    if (gridCtrl().stateManager)
        gridCtrl().stateManager->focusState().setKeepFocus(true);
}

QCoro::Task<void> GoodsBillForm::onWarehousePicked(WhseData whse)
{
    if (whse.id == bm().warehouse().id)
        co_return;
    const Alive alive = this->alive();
    // The warehouse is set before the stock is asked for, and the rows are rewritten after the
    // answer, so that they do not show the former warehouse's stock. The false here and below
    // limits the work to the lines of the first grid.
    bm().setWarehouse(whse);
    co_await bm().refreshBillGoodsStock(false);
    if (!alive)
        co_return;
    rewriteAllRows(gridCtrl(), false);
    footerProvider().refresh();
}

QCoro::Task<void> GoodsBillForm::onWarehouseExPicked(WhseData whse)
{
    if (whse.id == bm().warehouseEx().id)
        co_return;
    const Alive alive = this->alive();
    bm().setWarehouseEx(whse);
    // In type 11 the second warehouse belongs to the lines of the second grid, so their stock is
    // fetched and that grid rewritten. In type 7 it concerns the lines of the one grid, and they
    // are rewritten without fetching stock.
    if (bm().typeId == 11) {
        co_await bm().refreshBillGoodsStock(true);
        if (!alive)
            co_return;
        rewriteAllRows(gridCtrl2(), true);
    } else if (bm().typeId == 7) {
        rewriteAllRows(gridCtrl());
    }
    footerProvider().refresh();
}

void GoodsBillForm::rewriteAllRows(FormGridController &ctrl, std::optional<bool> expand)
{
    // A copy: rewriting may not change the list, but a line must not go from under the loop.
    const auto lines = bm().goodsList;
    // With no expand value all lines are rewritten; with one, just the lines carrying the same
    // flag. Callers that name the second grid pass true, so that lines of the first are not
    // written into it.
    for (const auto &goods : lines)
        if (!expand || goods->expand == *expand)
            updateCartGoodsRow(ctrl, *goods);
}

void GoodsBillForm::updateCartGoodsRow(FormGridController &ctrl, const CartGoods &goods)
{
    const auto skus = goods.itemList;
    for (const auto &sku : skus)
        updateSkuRows(ctrl, *sku);
}

// --- rows from lines ----------------------------------------------------------------------------

QList<Json> GoodsBillForm::getGridList(FormGridController &ctrl, bool expand)
{
    // The columns are settled before the rows are built, so a bill with batches or serial numbers
    // opens with the columns for them on.
    refreshGridColumnHide(ctrl);
    QList<Json> rows;
    for (const auto &goods : std::as_const(bm().goodsList)) {
        if (goods->expand != expand)
            continue;
        for (const auto &sku : std::as_const(goods->itemList))
            appendSkuRows(rows, *goods, *sku);
    }
    // A draft ends with an empty row for typing the next goods; a placed bill has none.
    // importBill() relies on it being last.
    if (bm().status == 0) {
        // The entry row: a line that is not in the bill and takes no auto id from it.
        CartGoods blank(&bm(), 0);
        // onFocusedCell() takes a row whose id is 0 as one without goods and opens the search list
        // on it. The expand flag says which grid the empty row belongs to.
        blank.id = 0;
        blank.defaultSpecId = 0;
        blank.expand = expand;
        GoodsSku sku(&blank, 0);
        sku.discount = 0;
        rows.append(blank.buildRowData(sku));
    }
    return rows;
}

namespace {
// The optional columns one goods line (and SKU line) needs.
void neededColumns(QSet<QString> &fields, const CartGoods &goods, const GoodsSku *sku, qint64 type)
{
    // Adds to the set and removes nothing, so calling it for several lines gives the union of what
    // they need. A null sku leaves out the columns that depend on the unit rate and the custom
    // texts. Type 12 gets neither serial numbers nor the second unit.
    if (!goods.colorList.isEmpty() || goods.colorCount > 0)
        fields.insert(QStringLiteral("color_name"));
    if (!goods.sizeList.isEmpty() || goods.sizeCount > 0)
        fields.insert(QStringLiteral("size_name"));
    if (goods.batchState)
        fields.insert(QStringLiteral("batch_code"));
    if (goods.expState) {
        fields.insert(QStringLiteral("prod_date"));
        fields.insert(QStringLiteral("exp_date"));
    }
    if (goods.snState && type != 12)
        fields.insert(QStringLiteral("sku_sn_list"));
    if (!goods.dualName.isEmpty() && type != 12) {
        fields.insert(QStringLiteral("dual_name"));
        fields.insert(QStringLiteral("sku_dual_qty"));
    }
    if (!sku)
        return;
    if (sku->unitRate != 1)
        fields.insert(QStringLiteral("sku_unit_rate"));
    if (!sku->custom1.isEmpty())
        fields.insert(QStringLiteral("custom1"));
    if (!sku->custom2.isEmpty())
        fields.insert(QStringLiteral("custom2"));
    if (!sku->custom3.isEmpty())
        fields.insert(QStringLiteral("custom3"));
}

// Turns the columns on; one that is shown already is left alone, one the user hid stays hidden.
void showColumns(FormGridController &ctrl, const QSet<QString> &fields)
{
    if (fields.isEmpty() || !ctrl.columns)
        return;
    // The names are gathered first and the columns switched afterwards, so that the controller is
    // not asked to change columns while the loop walks their list.
    QStringList hidden;
    for (const DataColumnPtr &column : *ctrl.columns)
        if (column && column->hide && fields.contains(column->field))
            hidden.append(column->field);
    for (const QString &field : hidden)
        ctrl.showOrHideColumn(field, true);
}
} // namespace

void GoodsBillForm::refreshGridColumnHide(FormGridController &ctrl)
{
    QSet<QString> fields;
    // Looks at all goods lines of the bill, whichever grid they belong to, and without their SKU
    // lines.
    for (const auto &goods : std::as_const(bm().goodsList))
        neededColumns(fields, *goods, nullptr, bm().typeId);
    showColumns(ctrl, fields);
}

void GoodsBillForm::refreshGridColumnHideGoods(FormGridController &ctrl, const CartGoods &goods, const GoodsSku *sku)
{
    QSet<QString> fields;
    neededColumns(fields, goods, sku, bm().typeId);
    showColumns(ctrl, fields);
}

QCoro::Task<void> GoodsBillForm::importBill(QList<BillImportData> list)
{
    const Alive alive = this->alive();
    // The model calls this for the lines it imports. A line that exists already has its rows
    // rewritten; a new one gets one row. The bill's total and the footer wait until the whole
    // import is done, while each line's own total is refreshed before its row is built.
    co_await bm().importGoods(std::move(list), [this](CartGoods &goods, GoodsSku &sku, GoodsBatch *batch, bool isNew) {
        FormGridController &ctrl = gridCtrl();
        if (!isNew) {
            goods.refreshTotal();
            updateCartGoodsRow(ctrl, goods);
            return;
        }
        refreshGridColumnHideGoods(ctrl, goods);
        const int n = int(ctrl.rows().size());
        goods.refreshTotal();
        // The new row goes in front of the empty entry row at the end. With 4 rows it is inserted
        // at index 3 and the entry row moves to index 4; an empty grid takes it at 0.
        const int at = std::max(0, n - 1);
        ctrl.insertRows({goods.buildRowData(sku, batch)}, at);
        if (ctrl.stateManager)
            ctrl.stateManager->scrollState().moveScrollByRow(DataMoveDirection::Down, at);
        // The rows are read again after the insertion, and the focus goes to the last one, which
        // in a draft is the entry row, ready for the next goods.
        const std::vector<DataRowPtr> rows = ctrl.rows();
        if (!rows.empty())
            ctrl.setFocusCell(FormGridController::rowNumberField, rows.back());
    });
    if (!alive)
        co_return;
    bm().refreshTotal();
    footerProvider().refresh();
}

// --- body and grids --------------------------------------------------------------------------

QWidget *GoodsBillForm::billBody()
{
    // The columns are made when the form starts; until then there is nothing to show.
    if (m_goodsCols->empty())
        return nullptr;
    const bool placed = bm().status > 0;
    // The same body is returned for as long as the mode stays the same, so repeated calls are
    // cheap and keep the grids' state. A change between draft and placed builds a new one, since
    // the grid's mode, action columns and corner widget are fixed when it is made.
    if (m_body && m_bodyPlaced == placed)
        return m_body;
    if (m_body) {
        // Another mode: the grids are made again on column lists without the old action columns.
        closeOverlay();
        const auto withoutActions = [](const std::vector<DataColumnPtr> &cols) {
            static const QStringList actions{FormGridController::rowNumberField, FormGridController::checkField,
                                             FormGridController::topField, FormGridController::delField,
                                             FormGridController::modifyField};
            // A new list holding the same column objects. Widths, hidden flags and titles carry
            // over, while the list given to the former grid is not altered.
            auto copy = std::make_shared<std::vector<DataColumnPtr>>();
            for (const DataColumnPtr &c : cols)
                if (!actions.contains(c->field))
                    copy->push_back(c);
            return copy;
        };
        m_goodsCols = withoutActions(*m_goodsCols);
        m_expandCols = withoutActions(*m_expandCols);
    }
    m_bodyPlaced = placed;
    setSorting(placed);

    m_grid1 = buildGrid(false);
    // Cleared so that markFocusedGrid() and onResizeDrag() do not work on parts of the former
    // body; the branch for type 11 sets them again.
    m_grid2 = nullptr;
    m_strip1 = nullptr;
    m_strip2 = nullptr;
    // With one grid there is nothing to divide, so the grid itself is the body.
    if (bm().typeId != 11) {
        m_grid1->setObjectName(QStringLiteral("goodsBillGrid"));
        m_body = m_grid1.data();
        return m_body;
    }

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("goodsBillBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *upper = new QWidget(body);
    auto *upperRow = new QHBoxLayout(upper);
    upperRow->setContentsMargins(0, 0, 0, 0);
    upperRow->setSpacing(0);
    m_strip1 = labelStrip(
        QStringLiteral("materialsStrip"), tt(QStringLiteral("原料出库")),
        tt(QStringLiteral("这里可以输入或选择你的原材料货品及加工费等，原材料到货品菜单下->【货品资料】去创建，或直接输入，加工费等成本，要去货品菜单下->【服务商品】去创建。")),
        true, upper);
    upperRow->addWidget(m_strip1);
    m_grid1->setParent(upper);
    m_grid1->setObjectName(QStringLiteral("goodsBillGrid"));
    upperRow->addWidget(m_grid1, 1);
    // The upper part has the stretch and the lower a fixed height. A change of the window's size
    // therefore goes to the upper grid, and the lower one changes by dragging alone.
    column->addWidget(upper, 1);

    MouseResizeWidget::Params handle;
    handle.axis = Qt::Vertical;
    handle.onPanUpdate = [this](QPointF, QPointF delta) { onResizeDrag(delta.y()); };
    auto *resize = new MouseResizeWidget(std::move(handle), body);
    resize->setObjectName(QStringLiteral("goodsBillResize"));
    column->addWidget(resize);

    m_lower = new QWidget(body);
    m_lower->setObjectName(QStringLiteral("finishedGoodsPart"));
    m_lower->setFixedHeight(gridHeight());
    auto *lowerRow = new QHBoxLayout(m_lower);
    lowerRow->setContentsMargins(0, 0, 0, 0);
    lowerRow->setSpacing(0);
    m_strip2 = labelStrip(
        QStringLiteral("finishedStrip"), tt(QStringLiteral("成品入库")),
        tt(QStringLiteral("这里可以输入或选择你的成品货品资料。如果仅输入一个成品，软件会自动按照原材料合计金额作为成品的金额。")),
        false, m_lower);
    lowerRow->addWidget(m_strip2);
    m_grid2 = buildGrid(true);
    m_grid2->setParent(m_lower);
    m_grid2->setObjectName(QStringLiteral("finishedGoodsGrid"));
    lowerRow->addWidget(m_grid2, 1);
    column->addWidget(m_lower);

    m_body = body;
    return m_body;
}

void GoodsBillForm::onResizeDrag(double dy)
{
    if (!m_body || !m_lower)
        return;
    // Dragging up enlarges the lower grid; the upper limit wins when the body is small.
    int height = gridHeight() - int(std::lround(dy));
    // With a lower height of 200 in a body of 500, dragging up by 30 gives a dy of -30 and a
    // height of 230; the most it can reach is 500 - 200 = 300. In a body of 350 the limit is 150,
    // and it beats the minimum of 200 because it is applied second.
    height = std::max(height, kMinGridHeight);
    height = std::min(height, m_body->height() - kMinGridHeight);
    m_gridHeight = height;
    m_lower->setFixedHeight(std::max(0, height));
}

void GoodsBillForm::markFocusedGrid()
{
    // Done for bills with one grid too, before the strips are looked at, because those exist in
    // type 11 alone.
    markBarcodeFields();
    if (!m_strip1 || !m_strip2)
        return;
    const bool upper = m_focusCtrl == &gridCtrl();
    auto restyle = [](QWidget *strip, bool focused) {
        const ThemeData &theme = currentTheme();
        const QColor color = focused ? theme.primary : QColor::fromRgba(kStripGreyColor);
        if (auto *label = strip->findChild<QLabel *>(QStringLiteral("stripLabel"))) {
            QFont font = label->font();
            font.setBold(focused);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, color);
            label->setPalette(palette);
        }
        if (auto *info = strip->findChild<ExIconButton *>(QStringLiteral("stripInfo")))
            info->setIconColor(color);
    };
    restyle(m_strip1, upper);
    restyle(m_strip2, !upper);
}

FormGrid *GoodsBillForm::buildGrid(bool expand)
{
    // The callbacks below capture this controller by reference. It belongs to the base class and
    // outlives the grid, because the destructor deletes the body first.
    FormGridController &ctrl = expand ? gridCtrl2() : gridCtrl();
    const bool placed = bm().status > 0;
    FormGrid::Params p;
    p.columns = expand ? m_expandCols : m_goodsCols;
    p.controller = &ctrl;
    // The layout is stored per grid and bill type: the first grid of type 4 uses
    // "goods_bill_form_14", the second grid of type 11 "goods_bill_form_211". gridConfigKey() must
    // build the same text for the first grid.
    p.saveConfigKey = (expand ? QStringLiteral("goods_bill_form_2") : QStringLiteral("goods_bill_form_1")) +
                      QString::number(bm().typeId);
    p.pageSize = 0;
    p.mode = placed ? DataGridMode::Select : DataGridMode::Normal;
    p.actionColumns = placed ? QList<ActionColumn>{ActionColumn::number}
                             : QList<ActionColumn>{ActionColumn::del, ActionColumn::number};
    p.showSumFooter = true;
    // A placed bill shows "合计：" at the left of the sum row; a draft's corner belongs to its
    // barcode field.
    if (!placed)
        p.totalLabel = QString();
    // The page, size and sort arguments are ignored, since the lines are already in the model and
    // are returned all at once.
    p.loadGridData = [this, expand](int, int, std::optional<QString>,
                                    std::optional<bool>) -> QCoro::Task<FormGridPage> {
        co_return FormGridPage(getGridList(expand ? gridCtrl2() : gridCtrl(), expand));
    };
    p.onChanged = [this, &ctrl](const DataGridOnChangedEvent &event) { onChangeCell(event, ctrl); };
    p.onCellSubmitted = [this, &ctrl](const DataGridOnCellSubmittedEvent &event) { submitWithFormulas(ctrl, event); };
    p.onFocusedCell = [this, &ctrl](const DataGridOnFocusedCellEvent &event) { onFocusedCell(event, ctrl); };
    p.onKeyPressed = [this, &ctrl](const DataKeyManagerEvent &event) { return onKeyPressGrid(event, ctrl); };
    p.onRowDoubleTapColumn = [this, &ctrl](const DataRowPtr &row, int, const DataColumnPtr &column) {
        onOpenRow(row, column, ctrl); // not awaited
    };
    p.onDeleteRow = [this, &ctrl](const DataRowPtr &row) { deleteBillRow(ctrl, row); };
    p.rightMenuBuilder = [this, &ctrl](const DataRowPtr &row) { return rightClickMenus(row, ctrl); };
    if (!placed)
        p.cornerWidget = barcodeScanInputWidget(ctrl);
    // Whatever column asks, the choices are the firm's warehouses; one without an id is offered as
    // 0.
    p.selectColumnListCallback = [](const DataColumnPtr &) -> QCoro::Task<QList<QVariantMap>> {
        QList<QVariantMap> items;
        for (const WhseData &whse : std::as_const(Firm::warehouseList))
            items.append(QVariantMap{{QStringLiteral("id"), QVariant::fromValue(whse.id.value_or(0))},
                                     {QStringLiteral("name"), whse.name}});
        co_return items;
    };
    // The grid takes the stored layout when it is ready: a placed bill's stock stays hidden.
    p.onLoaded = [this, &ctrl](const DataGridOnLoadedEvent &) {
        if (bm().status > 0)
            ctrl.showOrHideColumn(QStringLiteral("stock_qty"), false);
    };
    // A new column layout may need other values in the rows, so they are written again from the
    // lines of this grid.
    p.afterColumnConfig = [this, &ctrl, expand] {
        rewriteAllRows(ctrl, expand);
        fillCalcPrintData(ctrl);
    };
    return new FormGrid(std::move(p));
}

// Decides what a move of the focus brings about: which grid counts as the active one, whether the
// goods list opens or closes, and whether values are filled down. The second grid uses no more
// than the first two; filling down works in the first grid alone.
void GoodsBillForm::onFocusedCell(const DataGridOnFocusedCellEvent &event, FormGridController &ctrl)
{
    if (m_focusCtrl != &ctrl) {
        m_focusCtrl = &ctrl;
        markFocusedGrid();
    }
    if (!event.row || !event.column)
        return;
    const QString field = event.column->field;
    const bool goodsCell = field == QStringLiteral("code") || field == QStringLiteral("name");
    const bool noGoods = rowInt(*event.row, QStringLiteral("id")) == 0;
    const QString text = event.cell ? event.cell->value().toString() : QString();
    if (isExpandCtrl(ctrl)) {
        if (noGoods && goodsCell)
            showGoodsListOverlay(event.offset, text, ctrl);
        return;
    }
    // A row marked as new goods has no id yet but already holds typed goods, so the search list is
    // not opened over it.
    const DataCell *newGoods = event.row->cellById(dataFieldId(QStringLiteral("new_goods")));
    if (noGoods && goodsCell && !(newGoods && newGoods->value().toBool())) {
        showGoodsListOverlay(event.offset, text, ctrl);
        return;
    }
    if (!goodsCell && m_overlay)
        closeOverlay();
    if (m_copyCols.contains(field)) {
        // Shift with the move fills down from the anchor; the anchor is taken on a plain move.
        const bool shift = ctrl.stateManager && ctrl.stateManager->keyboardState().keyPressed.shift;
        if (shift) {
            copyColsData(event.row, field, ctrl);
        } else {
            // Plain moves keep moving the anchor. Focusing a price in row 2 and then Shift-moving
            // to row 5 in that column calls copyColsData() with row 5, while the anchor stays at
            // row 2.
            m_copyFromRow = event.row;
            m_copyFromField = field;
        }
    }
}

// Submits the edited cell, waits until the line has taken it, then brings the row's formula
// columns up to date. The waiting matters, as a formula would otherwise be worked out from the
// values before the edit.
void GoodsBillForm::submitWithFormulas(FormGridController &ctrl, const DataGridOnCellSubmittedEvent &event)
{
    [](QPointer<GoodsBillForm> self, FormGridController *ctrl, DataGridOnCellSubmittedEvent e) -> QCoro::Task<void> {
        if (!e.row)
            co_return;
        const Alive alive = self->alive();
        // Read before the edit, because afterwards the row may have been rewritten or replaced and
        // would no longer say which line it stood for.
        const RowKey key = RowKey::of(*e.row);
        co_await self->onCellSubmit(*ctrl, e.column, e.row, e.cell, e.value);
        if (!alive || !self)
            co_return;
        // The edit may have rewritten the row: it is found again by its line (most edits keep
        // the very row, which is looked for first).
        DataRowPtr row;
        const std::vector<DataRowPtr> shown = ctrl->rows();
        // Being in the grid is not enough: the same row object may have been given another line
        // meanwhile, so its key is compared too.
        if (std::find(shown.begin(), shown.end(), e.row) != shown.end() && RowKey::of(*e.row) == key)
            row = e.row;
        else
            row = findRow(*ctrl, key);
        if (!row)
            co_return;
        // Walks a copy of the column list, since updating and submitting below could change the
        // controller's own list during the loop.
        for (const DataColumnPtr &column : std::vector<DataColumnPtr>(*ctrl->columns)) {
            if (!column || column->hide || column->calcList.isEmpty())
                continue;
            DataCell *cell = row->cell(column->field);
            if (!cell)
                continue;
            const QString value = ctrl->getCalcColumnValue(*column, *row);
            // An unchanged result is not submitted, which spares the line a needless edit. The
            // texts are compared, so the same number written differently counts as a change.
            if (cell->value().toString() == value)
                continue;
            ctrl->updateRow(QVariantMap{{column->field, value}}, row);
            // The cell is looked up again because updating the row may have replaced it. The value
            // then goes straight to onCellSubmit() and not back through this method, so one
            // formula does not set off another round.
            cell = row->cell(column->field);
            if (!cell)
                continue;
            // The computed value goes to the line as if it had been typed into the cell.
            self->onCellSubmit(*ctrl, column, row, cell, value); // not awaited
        }
    }(this, &ctrl, event); // not awaited
}

// --- events of the grids' buttons --------------------------------------------------------------

namespace {
// The payload's row among the grid's rows; none when the grid holds it no more.
DataRowPtr payloadRow(const FormGridController &ctrl, const GoodsBillCellEvent &event)
{
    // The event holds the row weakly, so a row deleted while the event was under way gives null
    // here instead of being kept alive.
    const DataRowPtr pressed = event.row.lock();
    if (!pressed)
        return nullptr;
    // A reload may have put other rows in the grid while the press waited.
    for (const DataRowPtr &row : ctrl.rows())
        if (row == pressed)
            return row;
    return nullptr;
}
} // namespace

void GoodsBillForm::onSnInputEvent(const QVariant &payload)
{
    if (!payload.canConvert<GoodsBillCellEvent>())
        return;
    const auto event = payload.value<GoodsBillCellEvent>();
    // Id 1 means the first grid; any other value is taken as the second.
    FormGridController &ctrl = event.ctrlId == 1 ? gridCtrl() : gridCtrl2();
    const DataRowPtr row = payloadRow(ctrl, event);
    if (!row)
        return;
    ctrl.setFocusCell(QStringLiteral("sku_sn_list"), row);
    if (!ctrl.stateManager)
        return;
    // The row is taken from the grid's state after the focus has been set, not from the event, so
    // the serial number input works on the row that really has the focus.
    if (const DataRowPtr current = ctrl.stateManager->cellState().currentRow())
        onSelectSn(ctrl, current); // not awaited
}

void GoodsBillForm::onMultiSelectEvent(const QVariant &payload)
{
    if (!payload.canConvert<GoodsBillCellEvent>())
        return;
    const auto event = payload.value<GoodsBillCellEvent>();
    // Needs the grid alone, so unlike the serial number event it does not check that the pressed
    // row still exists.
    openMultiSelectGoods(event.ctrlId == 1 ? gridCtrl() : gridCtrl2()); // not awaited
}

// --- the goods search overlay ------------------------------------------------------------------

bool GoodsBillForm::checkPartner()
{
    const qint64 type = bm().typeId;
    // A partner without an id and one with id 0 both count as none chosen.
    const bool noPartner = bm().customer.id.value_or(0) == 0;
    if (noPartner && isCustomerType(type)) {
        Toast::show(tt(QStringLiteral("请先选择客户！")), ToastOptions{.durationMs = kPartnerToastMs});
        return false;
    }
    if (noPartner && isSupplierType(type)) {
        Toast::show(tt(QStringLiteral("请先选择供应商！")), ToastOptions{.durationMs = kPartnerToastMs});
        return false;
    }
    return true;
}

void GoodsBillForm::showGoodsListOverlay(std::optional<QPointF> offset, const QString &text, FormGridController &ctrl)
{
    if (!checkPartner())
        return;
    // Without a position there is no cell to place the list under, and a grid that is not ready
    // yet cannot take the goods picked.
    if (!ctrl.isInit || !offset)
        return;
    if (!m_overlay) {
        // A child of the top window can reach beyond the grid's edges, where a child of the grid
        // would be cut off. The position is therefore converted from global coordinates to the
        // window's.
        QWidget *top = window();
        GoodsBillOverlay::Params p;
        QPointer<GoodsBillForm> self(this);
        p.onClose = [self] {
            if (self)
                self->closeOverlay();
        };
        // The choice goes to the grid the overlay was opened for, even if the focus has moved to
        // the other one since.
        p.onChoose = [self, &ctrl](const BillGoodsData &goods) {
            if (self)
                self->addSelectGoods(ctrl, goods); // not awaited
        };
        p.onList = [self](const QList<BillGoodsData> &list) {
            if (self)
                self->m_overlayGoodsList = list;
        };
        p.position = top->mapFromGlobal(offset->toPoint()) + kOverlayShift;
        p.gridCtrl = &ctrl;
        p.bm = &bm();
        // These are pointers to the form's own members, so what the overlay changes is seen by the
        // form at once. They must stay valid for as long as the overlay lives.
        p.recentGoods = &m_searchGoodsList;
        p.goodsSort = &m_goodsSort;
        p.columnShow = &m_goodsColumnShow;
        m_overlay = new GoodsBillOverlay(std::move(p), top);
        m_overlay->show();
        m_overlay->raise();
    }
    // Sent for a new overlay as well as for an open one, and after it has been made, so the text
    // reaches it either way. An open overlay stays where it is and gets the new text alone.
    StateNotify::inst().publish(kRefreshOverlayEvent, text);
}

void GoodsBillForm::closeOverlay()
{
    if (!m_overlay)
        return;
    GoodsBillOverlay *overlay = m_overlay;
    // Cleared before hiding, so that a close request set off by the hiding finds no overlay and
    // returns at once. showGoodsListOverlay() can also make a new one while the old still waits
    // for its deletion.
    m_overlay = nullptr;
    overlay->hide();
    // The overlay may be the one asking to close.
    overlay->deleteLater();
}

// --- footer ---------------------------------------------------------------------------------

// Attachments first and the other information last, each under its bill types and switch.
QList<QWidget *> GoodsBillForm::billFooter()
{
    const qint64 type = bm().typeId;
    const bool send = configFlag(type, &BillConfigData::showSend);
    const bool pay = configFlag(type, &BillConfigData::showPay);
    const bool traded = type >= 1 && type <= 6;
    QList<QWidget *> footer;
    footer << attachWidget();
    if (traded && configFlag(type, &BillConfigData::showDiscount))
        footer << new BillDiscountWidget(bm(), [this](double rate, double round, double cartTotal, qint64 calcType) {
            applyBillDiscount(rate, round, cartTotal, calcType);
        });
    // Types 3 and 6 are left out here, though they get the other widgets of types 1 to 6.
    if ((type == 1 || type == 2 || type == 4 || type == 5) && configFlag(type, &BillConfigData::showExpenses))
        footer << new BillExpenseWidget(bm(), [this] { footerProvider().refresh(); });
    if (traded && configFlag(type, &BillConfigData::showOther))
        footer << new BillTotalWidget(bm(), [this] {
            // The total is worked out before the footer is redrawn, since the footer shows the
            // result.
            bm().refreshTotal();
            footerProvider().refresh();
        });
    if (traded && pay)
        footer << new BillCashWidget(bm());
    if (type == 11 && pay)
        footer << new BillServiceCashWidget(bm(), m_serviceCashLine);
    if (send && isCustomerType(type))
        footer << new CustomerAddressWidget(bm(), footerProvider());
    if (send && traded)
        footer << new BillCourierWidget(bm(), footerProvider()) << new BillDeliveryWidget(bm(), footerProvider());
    if (traded && pay)
        footer << new BillInvoiceWidget(bm(), footerProvider());
    footer << otherInfoWidget();
    // The shared widgets from the base may be null when a bill has no use for them, and callers
    // get a list without gaps.
    footer.removeAll(nullptr);
    return footer;
}

void GoodsBillForm::applyBillDiscount(double rate, double round, double cartTotal, qint64 calcType)
{
    // The rate and the rounding are both set before the total is worked out once from them. The
    // rows come last because the discount of the whole bill shows in the lines too.
    bm().setBillDiscount(rate);
    bm().setBillRound(calcType, round, cartTotal);
    bm().refreshTotal();
    footerProvider().refresh();
    rewriteAllRows(gridCtrl());
}

// --- what the base's save and export read ------------------------------------------------------

void GoodsBillForm::retitleGrids()
{
    // The form's own columns are the shown ones: fresh ones only lend their titles.
    const qint64 type = bm().typeId;
    gridCtrl().retitleColumns(getGoodsBillColumns(type, args().billId, m_tabViewId));
    // The second list is filled for type 11 alone; for the others it is empty and there is no
    // second grid to retitle.
    if (!m_expandCols->empty())
        gridCtrl2().retitleColumns(getGoodsBillExpandColumns(type, m_tabViewId));
}

std::vector<DataColumnPtr> GoodsBillForm::lineColumns() const
{
    // The list is a copy, but its column objects are the shown ones, so their current titles and
    // hidden flags can be read from it.
    return *m_goodsCols;
}

QString GoodsBillForm::gridConfigKey() const
{
    return QStringLiteral("goods_bill_form_1") + QString::number(args().typeId);
}

QList<Json> GoodsBillForm::lineRecords() const
{
    QList<Json> rows;
    for (const auto &goods : bm().goodsList) {
        // Leaves out the second grid's lines, and unlike getGridList() adds no empty entry row, so
        // a bill without lines gives an empty list.
        if (goods->expand)
            continue;
        for (const auto &sku : goods->itemList)
            appendSkuRows(rows, *goods, *sku);
    }
    return rows;
}
