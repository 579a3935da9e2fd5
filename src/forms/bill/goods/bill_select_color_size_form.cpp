/*
 * Lets the user enter quantities for one goods line in a table with a row per colour and a column
 * per size, then writes them into the bill. Loading fetches the warehouse's stock, indexes it for
 * lookups, builds one item per spec, colour and size with the quantity already on the bill, and
 * folds the items into table rows. Edits go two ways: the grid cells show them, while m_itemList
 * collects them through updateQty, and saving reads only that list. So code that changes a size
 * cell must also call updateQty, after the cell holds its new value. Choosing another warehouse
 * loads everything again, and the picker closes through one guarded method whether it saved or
 * not.
 */
#include "forms/bill/goods/bill_select_color_size_form.h"

#include "forms/bill/goods/goods_picker_head.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/manager/data_grid_key_manager.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/ui/data_grid_paint.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/routes.h"
#include "widgets/route/window_provider.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMinusGlyph = 0xE603;
constexpr int kPlusGlyph = 0xE622;
constexpr int kSaveGlyph = 0xE61A;
constexpr int kRowHeight = 31;
constexpr int kChromeHeight = 253; // head, titles, footer and foot of the card
constexpr int kPadding = 10;
constexpr QRgb kStockColor = 0xFFEEA300;
constexpr double kStockTextSize = 13;
// Compared with the bill's typeId. For this type a quantity of zero is a real count and its line
// is kept, where saveData drops or skips a zero on other bills.
constexpr int kStockTakeType = 10;
constexpr int kNegativeQtyType = 19;

// A size column's field is this prefix plus the size id, such as size_12. tabColumns and tableRows
// must build the same name for a quantity to land in its column, and updateQty reads the id back
// out of it.
const QString kSizePrefix = QStringLiteral("size_");
const QString kRowQty = QStringLiteral("row_qty");
const QString kHandQty = QStringLiteral("hand_qty");
const QString kBatchDec = QStringLiteral("batch_dec");
const QString kBatchAdd = QStringLiteral("batch_add");
const QString kBatchCopy = QStringLiteral("batch_copy");
const QString kBatchPaste = QStringLiteral("batch_paste");

// A missing id becomes 0, the same value initSkuList uses for goods without colours or sizes, so
// both sides of a stock lookup agree on the key.
qint64 idOf(const std::optional<qint64> &id)
{
    return id.value_or(0);
}

// The dimensions used here are 0 for the spec, 1 for the size and 2 for the colour. A key without
// the dimension gives 0, just like one that holds the id 0.
qint64 keyOf(const SkuKey &key, int dimension)
{
    for (const auto &[k, v] : key) {
        if (k == dimension)
            return v;
    }
    return 0;
}

// Cells may hold a number, text or nothing. Nothing counts as 0, and text that QVariant can't
// convert is left to strToDouble.
double numberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : strToDouble(value.toString());
}

// Only color_id and spec_id can be read here: a field other than color_id is taken as spec_id. The
// field ids are looked up once and kept, since this runs for each size cell that is drawn. A row
// without the cell gives 0.
qint64 cellId(const DataRow &row, const QString &field)
{
    static const int colorField = dataFieldId(QStringLiteral("color_id"));
    static const int specField = dataFieldId(QStringLiteral("spec_id"));
    const int id = field == QStringLiteral("color_id") ? colorField : specField;
    const DataCell *cell = row.cellById(id);
    return cell ? cell->value().toLongLong() : 0;
}

// A drawn, read-only column at the end of the table.
DataColumnPtr actionColumn(const QString &title, const QString &field, double width)
{
    DataColumnPtr c = DataColumn::make(title, field, DataColumnType::text());
    c->width = width;
    c->minWidth = width;
    c->readOnly = true;
    c->enableEditingMode = false;
    c->enableSorting = false;
    c->enableFilterMenuItem = false;
    c->frozen = DataColumnFrozen::End;
    c->textAlign = DataColumnTextAlign::Center;
    c->titleTextAlign = DataColumnTextAlign::Center;
    return c;
}

// The glyph comes from the renderer, not from the cell, whose value is an empty string. A tap is
// told apart by the column's field in onCellTap.
DataColumnPtr glyphColumn(const QString &title, const QString &field, double width, int glyph, double size)
{
    DataColumnPtr c = actionColumn(title, field, width);
    c->renderer = glyphCellRenderer(glyph, size);
    return c;
}

// The column's title doubles as the text of each cell. Without a style the view's own colour and
// size stay as they are.
DataColumnPtr textColumn(const QString &title, const QString &field, double width, std::optional<TextStyle> style)
{
    DataColumnPtr c = actionColumn(title, field, width);
    c->renderer = [title, style](const DataColumnRendererContext &) {
        DataCellView view;
        view.text = title;
        if (style) {
            view.color = style->color;
            view.fontSize = style->size;
        }
        return view;
    };
    return c;
}

} // namespace

// --- stock lookups -------------------------------------------------------------------------------

void ColorSizeStock::reset(QList<GoodsStockDetailData> records)
{
    // Both indexes hold positions in m_records, so they are emptied and filled again together with
    // it. Pointers handed out by find and findAnySpec point into this list and must not be kept
    // past the next reset.
    m_records = std::move(records);
    m_bySku.clear();
    m_byColorSize.clear();
    m_bySku.reserve(m_records.size());
    m_byColorSize.reserve(m_records.size());
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        const GoodsStockDetailData &r = m_records[i];
        const Pair colorSize(idOf(r.colorId), idOf(r.sizeId));
        // The first record in list order wins: a later one of the same key is not taken.
        const QPair<qint64, Pair> sku(idOf(r.specId), colorSize);
        if (!m_bySku.contains(sku))
            m_bySku.insert(sku, i);
        if (!m_byColorSize.contains(colorSize))
            m_byColorSize.insert(colorSize, i);
    }
}

// Matches spec, colour and size exactly, with 0 for a dimension the goods don't have. Returns null
// when the warehouse has no such record.
const GoodsStockDetailData *ColorSizeStock::find(qint64 specId, qint64 colorId, qint64 sizeId) const
{
    const auto it = m_bySku.constFind({specId, Pair(colorId, sizeId)});
    return it == m_bySku.cend() ? nullptr : &m_records[*it];
}

// Ignores the spec: for a colour and size held under several specs this gives the record that came
// first in the loaded list, not their sum.
const GoodsStockDetailData *ColorSizeStock::findAnySpec(qint64 colorId, qint64 sizeId) const
{
    const auto it = m_byColorSize.constFind(Pair(colorId, sizeId));
    return it == m_byColorSize.cend() ? nullptr : &m_records[*it];
}

// --- the table -----------------------------------------------------------------------------------

std::vector<DataColumnPtr> BillSelectColorSizeForm::tabColumns(const CartGoods &goods, const BM &bm,
                                                               CellStockLookup cellStock)
{
    const int qtyDecimals = BillMath::qtyDecimals();
    const bool stockTake = bm.typeId == kStockTakeType;
    const bool negative = bm.typeId == kNegativeQtyType;
    std::vector<DataColumnPtr> columns;

    // Hidden, but its cell carries the spec id that updateQty needs to find the item behind an
    // edited cell.
    DataColumnPtr spec =
        DataColumn::make(tt(QStringLiteral("规格")), QStringLiteral("spec_id"), DataColumnType::intType());
    spec->width = 80;
    spec->hide = true;
    spec->readOnly = true;
    spec->frozen = DataColumnFrozen::Start;
    columns.push_back(spec);

    DataColumnPtr color =
        DataColumn::make(CartGoods::getSkuTypeName(2), QStringLiteral("color_name"), DataColumnType::text());
    color->width = 80;
    color->readOnly = true;
    color->frozen = DataColumnFrozen::Start;
    columns.push_back(color);

    // One lookup is shared by the renderers of all size columns instead of a copy in each. It is
    // called while drawing, so the stock shown follows the latest load without building the
    // columns again.
    auto shared = std::make_shared<CellStockLookup>(std::move(cellStock));
    for (const BillGoodsDataSize &size : goods.sizeList) {
        const qint64 sizeId = size.id.get();
        DataColumnPtr c = DataColumn::make(size.name, kSizePrefix + QString::number(sizeId),
                                           DataColumnType::doubleType(qtyDecimals, !stockTake, negative));
        c->width = 80;
        c->showTotal = true;
        c->renderer = [shared, sizeId](const DataColumnRendererContext &ctx) {
            DataCellView view;
            view.text = ctx.column->formattedValueForDisplay(ctx.cell);
            // The row has no single stock figure, so each cell asks for its own by the row's
            // colour and the column's size. A stock of 0, which is also the answer for no record,
            // draws nothing beside the quantity.
            const double stock = ctx.row ? (*shared)(cellId(*ctx.row, QStringLiteral("color_id")), sizeId) : 0;
            if (stock != 0) {
                // The text is made now and captured by value, so the painter callback needs
                // neither the context nor the lookup later. Save and restore keep the italic font
                // and the pen from leaking into whatever is painted next.
                view.paint = [text = roundToQty(stock)](QPainter &p, const QRectF &box) {
                    p.save();
                    QFont font = sysFont(kStockTextSize);
                    font.setItalic(true);
                    p.setFont(font);
                    p.setPen(QColor::fromRgba(kStockColor));
                    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
                    p.restore();
                };
            }
            return view;
        };
        columns.push_back(c);
    }

    DataColumnPtr rowQty =
        DataColumn::make(tt(QStringLiteral("合计")), kRowQty, DataColumnType::doubleType(qtyDecimals, true));
    rowQty->width = 60;
    rowQty->readOnly = true;
    rowQty->showTotal = true;
    rowQty->frozen = DataColumnFrozen::End;
    rowQty->textAlign = DataColumnTextAlign::Center;
    columns.push_back(rowQty);

    columns.push_back(glyphColumn(tt(QStringLiteral("减")), kBatchDec, 45, kMinusGlyph, 16));

    DataColumnPtr hand =
        DataColumn::make(tt(QStringLiteral("手")), kHandQty, DataColumnType::doubleType(qtyDecimals, true, negative));
    hand->width = 50;
    hand->frozen = DataColumnFrozen::End;
    hand->textAlign = DataColumnTextAlign::Center;
    columns.push_back(hand);

    columns.push_back(glyphColumn(tt(QStringLiteral("加")), kBatchAdd, 45, kPlusGlyph, 14));
    columns.push_back(textColumn(tt(QStringLiteral("复制")), kBatchCopy, 50, TST::smallPrimary()));
    columns.push_back(textColumn(tt(QStringLiteral("粘贴")), kBatchPaste, 50, std::nullopt));
    return columns;
}

// Lists each spec with each of the goods' colours and sizes. A dimension the goods lack counts
// once with id 0: two specs, no colours and four sizes give 2 x 1 x 4 = 8 items. Goods without
// specs give an empty list.
QList<BillGoodsItem> BillSelectColorSizeForm::initSkuList(const CartGoods &goods, const SkuStockLookup &stockOf)
{
    QList<BillGoodsItem> items;
    items.reserve(goods.specList.size() * std::max<qsizetype>(1, goods.colorList.size()) *
                  std::max<qsizetype>(1, goods.sizeList.size()));
    const int priceDecimals = BillMath::priceDecimals();
    auto addSkuItem = [&](const BillGoodsDataSpec &spec, const BillGoodsDataColor *color,
                          const BillGoodsDataSize *size) {
        const qint64 specId = spec.id.get();
        const qint64 colorId = color ? color->id.get() : 0;
        const qint64 sizeId = size ? size->id.get() : 0;
        BillGoodsItem item;
        // The spec's rounded price is only the starting value. A SKU line already on the bill
        // replaces it with its own price and also brings its quantity. Without such a line the
        // quantity stays unset, which saveData reads as never entered.
        item.price = roundTo(spec.price, priceDecimals);
        if (const GoodsSku *sku = goods.findSkuFromId(colorId, sizeId, specId)) {
            item.price = sku->price;
            item.qty = sku->qty;
        }
        const RetStockInfo stock = stockOf(specId, colorId, sizeId);
        // The pairs are in the order spec, colour, size, though the dimension numbers run 0, 2, 1.
        // keyOf searches by number, so reading them doesn't depend on this order.
        item.idMap = {{0, specId}, {2, colorId}, {1, sizeId}};
        item.nameMap = {{0, spec.name}, {2, color ? color->name : QString()}, {1, size ? size->name : QString()}};
        item.unitRate = spec.unitRate;
        item.stockQty = stock.qty;
        item.costPrice = stock.price;
        items.append(std::move(item));
    };
    for (const BillGoodsDataSpec &spec : goods.specList) {
        if (goods.colorList.isEmpty() && goods.sizeList.isEmpty()) {
            addSkuItem(spec, nullptr, nullptr);
        } else if (goods.sizeList.isEmpty()) {
            for (const BillGoodsDataColor &color : goods.colorList)
                addSkuItem(spec, &color, nullptr);
        } else if (goods.colorList.isEmpty()) {
            for (const BillGoodsDataSize &size : goods.sizeList)
                addSkuItem(spec, nullptr, &size);
        } else {
            for (const BillGoodsDataColor &color : goods.colorList) {
                for (const BillGoodsDataSize &size : goods.sizeList)
                    addSkuItem(spec, &color, &size);
            }
        }
    }
    return items;
}

// Folds the items into one row per colour. Colour 7 with quantity 2 in size 1 and 5 in size 3
// becomes a row with size_1 = 2, size_3 = 5 and row_qty = 7. Goods without colours have colour 0
// throughout and so give a single row.
QList<Json> BillSelectColorSizeForm::tableRows(QList<BillGoodsItem> items)
{
    // The grouping below only joins neighbours, so items of one colour must stand together. A
    // stable sort keeps the order of specs and sizes within a colour. The list is a by-value
    // parameter, so the caller's own order is untouched.
    std::stable_sort(items.begin(), items.end(), [](const BillGoodsItem &a, const BillGoodsItem &b) {
        return keyOf(a.idMap, 2) < keyOf(b.idMap, 2);
    });
    QList<Json> rows;
    qsizetype i = 0;
    while (i < items.size()) {
        const qint64 colorId = keyOf(items[i].idMap, 2);
        // The range i to end is half open. The item at i always matches its own colour, so end
        // moves at least one past i: the last item of the group exists and the outer loop makes
        // progress.
        qsizetype end = i;
        while (end < items.size() && keyOf(items[end].idMap, 2) == colorId)
            ++end;
        const BillGoodsItem &last = items[end - 1];
        QString specName, colorName;
        for (const auto &[k, v] : last.nameMap) {
            if (k == 0)
                specName = v;
            else if (k == 2)
                colorName = v;
        }
        Json row = Json::object();
        row["spec_id"] = keyOf(last.idMap, 0);
        row["spec_name"] = specName.toStdString();
        row["color_id"] = colorId;
        row["color_name"] = colorName.toStdString();
        row["hand_qty"] = 0;
        row["batch_dec"] = "";
        row["batch_add"] = "";
        row["batch_copy"] = "";
        row["batch_paste"] = "";
        double sum = 0;
        for (qsizetype j = i; j < end; ++j) {
            // A size never entered leaves its field out of the row, so the cell starts without a
            // value, while an entered 0 is written as 0.
            if (items[j].qty) {
                row[(kSizePrefix + QString::number(keyOf(items[j].idMap, 1))).toStdString()] = *items[j].qty;
                sum += *items[j].qty;
            }
        }
        row["row_qty"] = sum;
        rows.append(std::move(row));
        i = end;
    }
    return rows;
}

// --- the picker ----------------------------------------------------------------------------------

BillSelectColorSizeForm::BillSelectColorSizeForm(Params params, QWidget *parent)
    : QWidget(parent), m_goods(params.goods), m_bm(params.bm),
      m_scheduler(params.scheduler ? params.scheduler : &GridScheduler::eventLoop()),
      m_loadStock(params.loadStock ? std::move(params.loadStock) : StockLoader(&BM::loadBillGoodsStockDetail))
{
    setObjectName(QStringLiteral("billSelectColorSizeForm"));
    // The goods line's own warehouse comes before the bill's. With neither a line nor a bill the
    // id stays unset, and the first warehouse chosen then always counts as a change.
    if (m_goods && m_goods->whseId) {
        m_currWhseId = m_goods->whseId;
        m_currWhseName = m_goods->whseName;
    } else if (m_bm) {
        m_currWhseId = m_bm->warehouse().id;
        m_currWhseName = m_bm->warehouse().name;
    }
    m_colorCount = m_goods ? int(m_goods->colorList.size()) : 0;

    // The grid gets this same shared list, and sizeFields and open read it again later. Without
    // goods or bill it is empty, so there are no size fields to step or fill.
    m_columns = std::make_shared<std::vector<DataColumnPtr>>(
        m_goods && m_bm ? tabColumns(*m_goods, *m_bm,
                                     [this](qint64 colorId, qint64 sizeId) {
                                         const GoodsStockDetailData *r = m_stock.findAnySpec(colorId, sizeId);
                                         return r ? r->qty : 0.0;
                                     })
                        : std::vector<DataColumnPtr>{});

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_head = new GoodsPickerHead(
        GoodsPickerHead::Params{.bm = m_bm,
                                .goods = m_goods,
                                .whseId = m_currWhseId.value_or(0),
                                .onWhseChanged = [this](qint64 id, const QString &name) { onWhseChanged(id, name); },
                                .onClose = [this] { close(std::nullopt); }});
    root->addWidget(m_head);

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(kPadding, kPadding / 2, kPadding, kPadding);
    bodyLayout->setSpacing(kPadding);

    FormGrid::Params grid;
    grid.columns = m_columns;
    grid.controller = &m_controller;
    grid.saveConfigKey = layoutKey;
    grid.pageSize = kPageSize;
    grid.showSumFooter = true;
    grid.scheduler = m_scheduler;
    grid.loadGridData = [this](int page, int, std::optional<QString>, std::optional<bool>) {
        return loadGridData(page);
    };
    grid.onCellSubmitted = [this](const DataGridOnCellSubmittedEvent &e) {
        if (e.row)
            cellSubmit(e.column, *e.row, e.value);
    };
    grid.onChanged = [this](const DataGridOnChangedEvent &e) { onChanged(e); };
    grid.onCellTap = [this](const DataGridOnCellTapEvent &e) { onCellTap(e); };
    grid.onKeyPressed = [this](const DataKeyManagerEvent &e) { return onGridKey(e); };
    m_grid = new FormGrid(std::move(grid));
    m_grid->setObjectName(QStringLiteral("colorSizeGrid"));
    bodyLayout->addWidget(m_grid, 1);

    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(kPadding);
    auto *help = plainLabel(tt(QStringLiteral("操作说明：右边可批量增减或按手输入，或复制一行其他行粘贴。")), 13,
                            currentTheme().page.secondaryText);
    help->setObjectName(QStringLiteral("colorSizeHelp"));
    foot->addWidget(help);
    foot->addStretch();

    // Without the cost right a purchase price is neither shown nor typed here: the lines keep
    // their own prices.
    const bool masked = pricesHidden();
    QString priceText;
    if (masked)
        priceText = QStringLiteral("***");
    else if (m_goods && !m_goods->specList.isEmpty())
        priceText = roundToPrice(m_goods->getSpecPrice(m_goods->specList.first().id.get()));
    ItemEditor::Params price;
    price.title =
        plainLabel(tt(QStringLiteral("单价")) + tt(QStringLiteral("：")), 13, currentTheme().components.textColor);
    price.titleWidth = 50;
    price.hint = tt(QStringLiteral("请输入"));
    price.keyboardType = KeyboardType::number(true);
    price.maxLength = 10;
    price.height = 40;
    price.iniValue = priceText;
    // m_price is set only from here, and saveData overrides line prices only when it is set. A
    // field left alone therefore doesn't push the first spec's price onto lines that have another
    // one.
    price.onChanged = [this, masked](const QString &text) {
        if (!masked)
            m_price = strToDouble(text);
    };
    m_priceEditor = new ItemEditor(std::move(price));
    m_priceEditor->setObjectName(QStringLiteral("colorSizePrice"));
    // The editor shows asterisks here, so typing is blocked and the field is kept out of the focus
    // order. The check in onChanged still matters, as the asterisks must not be parsed as a price.
    if (masked) {
        QWidget *field = m_priceEditor->editor()->field();
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
    }
    m_priceEditor->setFixedSize(150, 40);
    foot->addWidget(m_priceEditor);

    ExIconButton::Params save;
    save.icon = kSaveGlyph;
    save.text = plainLabel(tt(QStringLiteral("【Alt+S】保存")), 14, currentTheme().primary);
    save.color = currentTheme().primary;
    save.iconSize = 18;
    save.onPressed = [this] { saveData(); };
    auto *saveButton = new ExIconButton(std::move(save));
    saveButton->setObjectName(QStringLiteral("colorSizeSave"));
    m_saveButton = saveButton;
    foot->addWidget(saveButton);
    bodyLayout->addLayout(foot);

    root->addWidget(body, 1);

    // Alt+S saves wherever the focus is in the card; as a shortcut it comes ahead of the focused
    // widget, so it also works in a cell being edited, whose editor keeps every other key.
    auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { saveData(); });
}

BillSelectColorSizeForm::~BillSelectColorSizeForm()
{
    // The timer's callback captures this without a guard, so it must not outlive the form. The
    // callback sets m_focusTimer to 0 when it runs, so only a timer still waiting is cancelled.
    if (m_focusTimer)
        m_scheduler->cancelTimer(m_focusTimer);
    // The grid goes before the controller it is bound to, and before the stock its cells read.
    delete m_grid;
}

// Gives true when the picker saved and none when it was closed otherwise. An explicit width is
// used as given and skips the measuring below.
QCoro::Task<std::optional<bool>> BillSelectColorSizeForm::open(CartGoods *goods, BM *bm, GridScheduler *scheduler,
                                                               std::optional<qreal> width)
{
    auto *form = new BillSelectColorSizeForm(Params{.goods = goods, .bm = bm, .scheduler = scheduler});
    if (!width) {
        // As wide as the table wants, within the main window.
        qreal wanted = 2 * kPadding + 40;
        for (const DataColumnPtr &c : *form->m_columns) {
            if (!c->hide)
                wanted += c->width;
        }
        // The window's limit is applied last, so it wins over the minimum of 688. With five sizes
        // the visible columns take 80 + 400 + 300 = 780, plus 60 around them makes 840. In a main
        // window 800 wide this drops to 760.
        wanted = std::max<qreal>(wanted, 688);
        if (const QWidget *nav = Routes::inst().navigatorKey(); nav && nav->width() > 0)
            wanted = std::min(wanted, 0.95 * nav->width());
        width = wanted;
    }
    const QVariant result = co_await Routes::inst().to(form, ToOptions{.seeThrough = true, .width = width});
    if (result.isValid() && result.toBool())
        co_return true;
    co_return std::nullopt;
}

// The rows' height plus the fixed parts, capped by the window. Five colours want 5 x 31 + 253 =
// 408, which fits a window 900 high, whose cap is 750. A window 400 high caps it at 333.
int BillSelectColorSizeForm::cardHeight() const
{
    qreal windowHeight = 0;
    if (const WindowProvider *provider = WindowProvider::of(this))
        windowHeight = provider->maxHeight();
    else if (const QWidget *host = window())
        windowHeight = host->height();
    return int(std::min(windowHeight / 1.2, qreal(m_colorCount * kRowHeight + kChromeHeight)));
}

void BillSelectColorSizeForm::paintEvent(QPaintEvent *)
{
    GoodsPickerHead::paintCard(this);
}

void BillSelectColorSizeForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once, but the sizing and the first focus are wanted only the
    // first time.
    if (m_shown)
        return;
    m_shown = true;
    // The frame callback isn't cancelled in the destructor as the timer is, so it holds a QPointer
    // and does nothing once the form is gone.
    QPointer<BillSelectColorSizeForm> self(this);
    m_scheduler->postFrame([self] {
        if (self)
            self->afterFirstFrame();
    });
}

void BillSelectColorSizeForm::afterFirstFrame()
{
    if (WindowProvider *provider = WindowProvider::of(this)) {
        // The new height must be set before the window is placed again, since the position is
        // worked out for it.
        provider->windHeight = cardHeight() + GoodsPickerHead::kOverhang;
        provider->reSetWindowPosition();
        provider->notifyListeners();
    }
    m_focusTimer = m_scheduler->startTimer(kFirstFocusDelayMs, [this] {
        m_focusTimer = 0;
        // A slow load has no rows yet: the focus stays where it is.
        if (!m_controller.rows().empty())
            m_controller.setFocus(2);
        update();
    });
}

QCoro::Task<FormGridPage> BillSelectColorSizeForm::loadGridData(int page)
{
    // Every row comes with the first page: a later one would show colours twice.
    if (page > 1 || !m_goods)
        co_return FormGridPage(QList<Json>{});
    // The form may be destroyed while the stock loads. After the wait no member may be touched
    // until alive has been checked, which is why an empty page is returned straight from there.
    const Alive alive = m_life.watch();
    QList<GoodsStockDetailData> records = co_await m_loadStock(m_goods->id.value_or(0), m_currWhseId);
    if (!alive)
        co_return FormGridPage(QList<Json>{});
    // The stock goes in first, because initSkuList asks getSkuStock, which reads it. The items are
    // then built afresh from the goods' SKU lines, so quantities typed but not yet saved are not
    // carried over a reload.
    m_stock.reset(std::move(records));
    m_itemList = initSkuList(*m_goods, [this](qint64 specId, qint64 colorId, qint64 sizeId) {
        return getSkuStock(specId, colorId, sizeId);
    });
    std::stable_sort(m_itemList.begin(), m_itemList.end(), [](const BillGoodsItem &a, const BillGoodsItem &b) {
        return keyOf(a.idMap, 2) < keyOf(b.idMap, 2);
    });
    // The copied row belongs to the table being replaced. Forgetting it makes paste do nothing
    // until a row of the new table is copied.
    m_copyRow.reset();
    co_return FormGridPage(tableRows(m_itemList));
}

// Needs m_goods, which loadGridData has checked. When the warehouse has no record of the SKU, the
// cost price falls back to the spec's, or 0 if it has none, so a new line still gets a cost.
RetStockInfo BillSelectColorSizeForm::getSkuStock(qint64 specId, qint64 colorId, qint64 sizeId) const
{
    if (const GoodsStockDetailData *r = m_stock.find(specId, colorId, sizeId))
        return RetStockInfo{r->qty, r->dualQty, r->orderQty, r->price};
    RetStockInfo none;
    for (const BillGoodsDataSpec &spec : m_goods->specList) {
        if (spec.id.optional() == specId) {
            none.price = spec.costPrice.value_or(0);
            break;
        }
    }
    return none;
}

bool BillSelectColorSizeForm::pricesHidden() const
{
    return m_goods && m_goods->costsHidden();
}

// The names come in column order, which is the order of the goods' size list. stepRow relies on it
// when it takes the last one.
QStringList BillSelectColorSizeForm::sizeFields() const
{
    QStringList out;
    for (const DataColumnPtr &c : *m_columns) {
        if (c->field.startsWith(kSizePrefix))
            out << c->field;
    }
    return out;
}

// Brings the row's total and the matching item in line with one size cell. The total is summed
// from the cells, not from value, so the cell has to hold the new quantity before this is called.
void BillSelectColorSizeForm::updateQty(const QVariant &value, DataRow &row, const QString &field)
{
    double sum = 0;
    for (const QString &f : sizeFields()) {
        if (const DataCell *cell = row.cell(f))
            sum += numberOf(cell->value());
    }
    m_controller.updateRow({{kRowQty, sum}}, row.shared_from_this());

    // The size id is what follows the last underscore: size_12 gives 12.
    const qint64 sizeId = field.mid(field.lastIndexOf(QLatin1Char('_')) + 1).toLongLong();
    const qint64 specId = cellId(row, QStringLiteral("spec_id"));
    const qint64 colorId = cellId(row, QStringLiteral("color_id"));
    for (BillGoodsItem &item : m_itemList) {
        if (keyOf(item.idMap, 0) == specId && keyOf(item.idMap, 2) == colorId && keyOf(item.idMap, 1) == sizeId) {
            item.qty = numberOf(value);
            // The item takes the price now in the editor, which saveData uses if it has to add a
            // new line. With hidden prices the editor holds no number, so the item keeps the price
            // it was built with.
            if (!pricesHidden())
                item.price = strToDouble(m_priceEditor->editor()->text());
            break;
        }
    }
}

void BillSelectColorSizeForm::cellSubmit(const DataColumnPtr &column, DataRow &row, const QVariant &value)
{
    if (column && column->field.startsWith(kSizePrefix))
        updateQty(value, row, column->field);
}

void BillSelectColorSizeForm::onChanged(const DataGridOnChangedEvent &event)
{
    // Only the hand column is handled here; edits of a size cell reach the items through
    // cellSubmit.
    if (!event.column || !event.row || !event.column->field.startsWith(kHandQty))
        return;
    // The typed number goes into each size of the row, so 3 in a row of four sizes gives a total
    // of 12. All cells are set in one update first, because updateQty sums the whole row each
    // time.
    const QStringList fields = sizeFields();
    QVariantMap values;
    for (const QString &f : fields)
        values.insert(f, numberOf(event.value));
    m_controller.updateRow(values, event.row);
    for (const QString &f : fields)
        updateQty(values.value(f), *event.row, f);
}

void BillSelectColorSizeForm::onCellTap(const DataGridOnCellTapEvent &event)
{
    if (!event.cell || !event.cell->column() || !event.cell->row())
        return;
    const QString field = event.cell->column()->field;
    DataRow &row = *event.cell->row();
    if (field == kBatchDec)
        stepRow(row, -1);
    else if (field == kBatchAdd)
        stepRow(row, 1);
    else if (field == kBatchCopy)
        m_copyRow = row.shared_from_this();
    else if (field == kBatchPaste)
        pasteRow(row);
}

// Adds step to each size on its own, an empty cell counting as 0, and leaves the last size's
// result in the hand column. Sizes of 2 and 5 with a step of 1 become 3 and 6, and the hand cell
// shows 6. Each cell is updated before updateQty reads the row.
void BillSelectColorSizeForm::stepRow(DataRow &row, double step)
{
    const QStringList fields = sizeFields();
    if (fields.isEmpty())
        return;
    double last = 0;
    for (const QString &f : fields) {
        const DataCell *cell = row.cell(f);
        last = (cell ? numberOf(cell->value()) : 0) + step;
        m_controller.updateRow({{f, last}}, row.shared_from_this());
        updateQty(last, row, f);
    }
    m_controller.updateRow({{kHandQty, last}}, row.shared_from_this());
    redrawTable();
}

void BillSelectColorSizeForm::pasteRow(DataRow &row)
{
    if (!m_copyRow)
        return;
    const QStringList fields = sizeFields();
    QVariantMap values;
    auto copied = [&](const QString &f) -> double {
        const DataCell *cell = m_copyRow->cell(f);
        return cell ? numberOf(cell->value()) : 0.0;
    };
    // The values are all read from the copied row before the target changes. A size that is empty
    // there is pasted as 0 and so counts as entered, which makes saveData remove a line the bill
    // has for it, except on a stock take.
    for (const QString &f : fields)
        values.insert(f, copied(f));
    values.insert(kRowQty, copied(kRowQty));
    values.insert(kHandQty, copied(kHandQty));
    m_controller.updateRow(values, row.shared_from_this());
    for (const QString &f : fields)
        updateQty(values.value(f), row, f);
    redrawTable();
}

void BillSelectColorSizeForm::redrawTable()
{
    if (m_grid && m_grid->stateManager())
        m_grid->stateManager()->notifyListeners();
}

void BillSelectColorSizeForm::saveData()
{
    // A second save, by shortcut or button, does nothing once the picker has closed.
    if (m_closed || !m_goods || !m_bm)
        return;
    // A cell still being edited has not reached m_itemList yet. Submitting it first sends its
    // value through cellSubmit, otherwise the last number typed would be missing from the save.
    if (DataGridStateManager *sm = m_grid->stateManager(); sm && sm->editingState().isEditing())
        m_controller.forceCurrentCellSubmit();
    {
        // The block ends the life of edit before close runs, so the bill's lines and total are
        // finished by the time the waiting caller goes on.
        const BillEdit edit(m_bm);
        const bool stockTake = m_bm->typeId == kStockTakeType;
        m_goods->whseId = m_currWhseId;
        m_goods->whseName = m_currWhseName;
        for (const BillGoodsItem &item : m_itemList) {
            if (!item.qty)
                continue;
            const double qty = *item.qty;
            // A copy of the key is expanded, so the item keeps its own. The same expanded key
            // serves the search and the adding, so a line added here is found again by the next
            // save.
            SkuKey key = item.idMap;
            expandMap(key);
            GoodsSku *sku = m_goods->findSku(key);
            if (!sku) {
                // An entered 0 adds no line, except on a stock take, where finding none of a SKU
                // is a result worth keeping.
                if (qty == 0 && !stockTake)
                    continue;
                sku = m_goods->addSku(key, item.nameMap);
                sku->qty = qty;
                sku->cartPrice = item.price;
                sku->price = item.price;
                sku->stockQty = item.stockQty;
                sku->billCostPrice = item.costPrice;
            } else if (qty != 0 || stockTake) {
                sku->qty = qty;
                // The line may carry stock figures of the warehouse it was entered for before, so
                // they are replaced from the loaded records. No record for the colour and size
                // means 0 for all three.
                const GoodsStockDetailData *r = m_stock.findAnySpec(keyOf(sku->skuIds, 2), keyOf(sku->skuIds, 1));
                sku->stockQty = r ? r->qty : 0;
                sku->stockDualQty = r ? r->dualQty : 0;
                sku->billCostPrice = r ? r->price : 0;
            } else {
                // A quantity brought down to 0 takes the line off the bill. The loop runs over
                // m_itemList, so removing from the goods doesn't disturb it, and continue keeps
                // the code below from using the removed line.
                m_goods->removeSku(sku);
                continue;
            }
            // The count's difference is taken against the book stock the line keeps from now on,
            // which is that of the warehouse the count was entered for.
            if (stockTake)
                sku->diffQty = qty - sku->stockQty;
            // A price typed in the footer applies to every line written by this save, both new and
            // existing ones.
            if (m_price) {
                sku->cartPrice = *m_price;
                sku->price = *m_price;
            }
        }
        // Runs after the last line is added, changed or removed, so the total covers them all.
        m_bm->refreshTotal();
    }
    close(true);
}

void BillSelectColorSizeForm::close(std::optional<bool> result)
{
    if (m_closed)
        return;
    // Set before going back, so a close triggered while the route is being left returns at the
    // check above. No result is passed on as an invalid QVariant, which open turns into none.
    m_closed = true;
    Routes::inst().back(result ? QVariant(*result) : QVariant());
}

void BillSelectColorSizeForm::onWhseChanged(qint64 whseId, const QString &whseName)
{
    if (m_currWhseId == whseId)
        return;
    // Both must be set before the reload is asked for, since loadGridData reads the id when it
    // starts. The name is only needed by saveData, which writes the pair into the goods line.
    m_currWhseId = whseId;
    m_currWhseName = whseName;
    // Not awaited: a reload asked for during a load is run when that load ends.
    (void)m_controller.buildGridData(true);
    update();
}

// Escape closes without saving and gives the caller none. The answer is true for every key,
// whether or not it did something here.
QCoro::Task<bool> BillSelectColorSizeForm::onGridKey(DataKeyManagerEvent event)
{
    // Alt+S never comes here: the card's shortcut takes it first.
    if (event.kind == DataKeyManagerEvent::Press && event.key == Qt::Key_Escape)
        close(std::nullopt);
    co_return true;
}
