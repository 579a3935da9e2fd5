/*
 * Lets the user settle one SKU of a goods line in up to three steps, colour, size and package,
 * each shown as a list of rows with stock, price and, on the last step in full mode, quantity. The
 * constructor works out the steps and builds the window; loadData and refreshStock then fetch the
 * goods and its stock, and buildSkuList turns them into m_itemList, which redraw shows. Choices
 * gather in m_confirmItem: saveData takes the highlighted row and moves one step on,
 * returnPrevSelectType goes one step back, and the last step hands the item to the caller and
 * closes. Quantity changes go through addItemQty, which writes them to the goods line at once.
 * Rows, items and the highlighted index belong together, so a change of step or stock rebuilds all
 * three.
 */
#include "forms/bill/goods/bill_select_sku_form.h"

#include "forms/bill/goods/goods_picker_head.h"
#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/soft_assert.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/route/window_provider.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kBackGlyph = 0xE7BA;
constexpr int kSkipGlyph = 0xE740;
constexpr int kSaveGlyph = 0xE61A;
constexpr int kMinusGlyph = 0xE738;
constexpr int kPlusGlyph = 0xE6E1;

// The bill type for which addItemQty keeps SKU lines counted as 0 and saveData adds nothing to the
// row chosen.
constexpr int kStockTake = 10;

// The look of the picker, from the theme in force.
struct SkuPickerStyle
{
    QColor band;      // the column titles
    QColor stock;     // stock and order stock
    QColor highlight; // the highlighted row
    QColor row;       // the other rows
    QColor divider;   // between rows
    QColor text;
    QColor secondaryText;
    QColor primary;
    qreal rowHeight = 30;   // before the user's font scale
    qreal scrollStep = 30;  // one row, as the keys scroll
    int qtyColumn = 200;    // the quantity column
    qreal textSize = 14.2;
    qreal titleSize = 15.6;
    qreal helpSize = 13;
    int padding = 15;

    // Reads the theme anew at each call. The title band and the rows ask again whenever they are
    // built, while the head row and the foot buttons keep the colours they got in the constructor.
    static SkuPickerStyle current()
    {
        const ThemeData &t = currentTheme();
        SkuPickerStyle s;
        s.band = QColor::fromRgba(t.dark ? 0xFF3E3E3E : 0xFFF3F3F3);
        s.stock = QColor::fromRgba(0xFFEEA300);
        // A theme without a surface tint falls back to the primary colour, so the highlighted row
        // still stands out.
        s.highlight = t.scheme.surfaceTint.isValid() ? t.scheme.surfaceTint : t.primary;
        s.row = t.page.card;
        s.divider = t.general.divider;
        s.text = t.components.textColor;
        s.secondaryText = t.page.secondaryText;
        s.primary = t.primary;
        return s;
    }
};

const QString kIndent = QStringLiteral("  ");

// A flat fill behind a row or a band.
void fill(QWidget *w, const QColor &color)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
}

// The label has no parent yet: it gets one when it is added to the layout of a row or band, which
// then owns it.
ElidedLabel *cellLabel(const QString &text, const SkuPickerStyle &style, const QColor &color,
                       QFont::Weight weight = QFont::Normal)
{
    auto *label = new ElidedLabel(text);
    label->setFont(sysFont(style.textSize * ENV::fontScale, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The row under the texts takes the pointer.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The four columns shared by the titles and the rows; the quantity column follows them.
void addColumns(QHBoxLayout *row, QWidget *name, QWidget *stock, QWidget *orderStock, QWidget *price)
{
    // The titles and the rows line up because both take their stretches from here. With 570 pixels
    // left beside the 200 of the quantity column, the four get about 228, 114, 114 and 114.
    row->addWidget(name, 2);
    row->addWidget(stock, 1);
    row->addWidget(orderStock, 1);
    row->addWidget(price, 1);
}

// One list row: a press of the right button steps back, a click outside the quantity cell
// accepts it, and the pointer over it highlights it.
class SkuRow : public QWidget
{
public:
    std::function<void()> onHover;
    std::function<void()> onTap;
    std::function<void()> onBack;

    // Without tracking, Qt sends move events only while a button is held. Hover is reported on
    // moves as well as on entering, so a pointer resting in a row takes the highlight back at its
    // next move after the arrow keys have led it away.
    SkuRow() { setMouseTracking(true); }

protected:
    void enterEvent(QEnterEvent *) override
    {
        if (onHover)
            onHover();
    }
    void mouseMoveEvent(QMouseEvent *) override
    {
        if (onHover)
            onHover();
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // The base handler is not called, so the press stays accepted and does not travel on to
        // SkuListContent, whose own onBack would make one right click go back two steps.
        m_pressed = e->button() == Qt::LeftButton;
        if (e->button() == Qt::RightButton && onBack)
            onBack();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A tap needs the left button pressed and released within the same row; dragging out
        // before the release cancels it. The flag is cleared before onTap, which may replace the
        // whole list.
        const bool tapped = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        m_pressed = false;
        if (tapped && onTap)
            onTap();
    }

private:
    bool m_pressed = false;
};

// The list's content: a press of the right button below the rows steps back too.
class SkuListContent : public QWidget
{
public:
    std::function<void()> onBack;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::RightButton && onBack)
            onBack();
    }
};

// Reads an id from the grid row the picker was opened on. A missing row or cell, a null value and
// a text that is no whole number all give none, whereas a stored 0 is returned as 0.
std::optional<qint64> rowId(const DataRowPtr &row, const char *field)
{
    if (!row)
        return std::nullopt;
    const DataCell *cell = row->cellById(dataFieldId(QString::fromLatin1(field)));
    if (!cell || cell->value().isNull() || !cell->value().isValid())
        return std::nullopt;
    bool ok = false;
    const qint64 id = cell->value().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// The larger of a loaded list's length and the count known before the list was loaded.
qint64 dimensionSize(qsizetype listLength, qint64 count)
{
    return std::max<qint64>(listLength, count);
}

// Quantity, stock and price take no part, so an item is still recognised after its list was
// rebuilt with the stock of another warehouse.
bool sameSku(const FormGoodsItem &a, const FormGoodsItem &b)
{
    return a.specId == b.specId && a.colorId == b.colorId && a.sizeId == b.sizeId;
}

} // namespace

// Builds the window from top to bottom: head, step title, column band, scrolling list, foot.
// Everything the redraw touches has to exist before the last two calls.
BillSelectSkuForm::BillSelectSkuForm(Params params, QWidget *parent)
    : QWidget(parent), m_bm(params.bm), m_goods(std::move(params.goods)), m_selectType(params.selectType),
      m_onSelected(std::move(params.onSelected))
{
    setObjectName(QStringLiteral("billSelectSkuForm"));
    ERP_ASSERT(m_bm && m_goods, return);
    CartGoods &goods = *m_goods;

    // The goods line's warehouse, else the bill's.
    if (goods.whseId) {
        m_currWhseId = goods.whseId;
        m_currWhseName = goods.whseName;
    } else {
        m_currWhseId = m_bm->warehouse().id;
        m_currWhseName = m_bm->warehouse().name;
    }

    // The list fixes the order of the steps: 2 is colour, 1 is size, 0 is package. Three colours,
    // four sizes and one package with unitType 0 give {2, 1}; a second package makes it {2, 1, 0}.
    // A given select type leaves a single step, which is then both first and last.
    if (m_selectType) {
        m_typeList = {*m_selectType};
    } else {
        // The goods may not be loaded yet, so an empty list with a count of 3 still brings up the
        // step; its rows follow once loadData is through.
        if (dimensionSize(goods.colorList.size(), goods.colorCount) > 0)
            m_typeList << 2;
        if (dimensionSize(goods.sizeList.size(), goods.sizeCount) > 0)
            m_typeList << 1;
        if (dimensionSize(goods.specList.size(), goods.specCount) > 1 || goods.unitType != 0)
            m_typeList << 0;
        // Goods with nothing to choose still get their package list rather than no list at all.
        if (m_typeList.isEmpty())
            m_typeList << 0;
    }
    m_currType = m_typeList.first();

    const DataRowPtr &row = params.row;
    // The choices start from the grid row, so a picker opened for one dimension keeps what the row
    // already says about the others.
    m_confirmItem.specId = rowId(row, "spec_id");
    m_confirmItem.specName = gridRowText(row, "spec_name");
    m_confirmItem.colorId = rowId(row, "color_id");
    m_confirmItem.colorName = gridRowText(row, "color_name");
    m_confirmItem.sizeId = rowId(row, "size_id");
    m_confirmItem.sizeName = gridRowText(row, "size_name");
    m_confirmItem.nullId();
    // With a single package there is usually no package step, so its id and name are filled in
    // here.
    if (dimensionSize(goods.specList.size(), goods.specCount) == 1) {
        m_confirmItem.specId = goods.defaultSpecId;
        m_confirmItem.specName = goods.defaultSpecName;
    }

    const SkuPickerStyle style = SkuPickerStyle::current();

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, style.padding);
    column->setSpacing(8);

    m_head = new GoodsPickerHead(GoodsPickerHead::Params{
        .bm = m_bm,
        .goods = m_goods.get(),
        .whseId = m_currWhseId.value_or(0),
        .onWhseChanged = [this](qint64 id, const QString &name) { whseChanged(id, name); },
        .onClose = [this] { close(QVariant()); }});
    column->addWidget(m_head);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(style.padding, 0, style.padding, 0);
    titleRow->setSpacing(5);
    m_backButton = new ExIconButton(ExIconButton::Params{
        .icon = kBackGlyph, .onPressed = [this] { returnPrevSelectType(); }, .iconSize = 20, .color = style.text});
    m_backButton->setObjectName(QStringLiteral("skuBack"));
    titleRow->addWidget(m_backButton);
    m_title = plainLabel(QString(), style.titleSize, style.text, QFont::Bold);
    m_title->setObjectName(QStringLiteral("skuTitle"));
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);

    auto *list = new QVBoxLayout;
    list->setContentsMargins(style.padding, 0, style.padding, 0);
    list->setSpacing(0);
    m_bandHolder = new QVBoxLayout;
    m_bandHolder->setContentsMargins(0, 0, 0, 0);
    list->addLayout(m_bandHolder);

    auto *content = new SkuListContent;
    content->onBack = [this] { returnPrevSelectType(); };
    m_listContent = content;
    m_listContent->setObjectName(QStringLiteral("skuList"));
    m_listLayout = new QVBoxLayout(m_listContent);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_scroll = new MousePanScrollView(m_listContent);
    m_scroll->setObjectName(QStringLiteral("skuScroll"));
    // Closed until rebuildRows computes the height from the rows.
    m_scroll->setFixedHeight(0);
    list->addWidget(m_scroll);
    column->addLayout(list);

    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(style.padding, 4, style.padding, 0);
    foot->setSpacing(10);
    m_help = plainLabel(QString(), style.helpSize, style.secondaryText);
    m_help->setObjectName(QStringLiteral("skuHelp"));
    m_help->setWordWrap(true);
    foot->addWidget(m_help, 1);
    // Skipping counts as a confirmed choice, so on the last step it can take a quantity of one
    // just as a click on a row does.
    m_skip = new ExIconButton(ExIconButton::Params{
        .icon = kSkipGlyph,
        .text = buttonLabel(tt(QStringLiteral("跳过不选")), TextStyle{14.2, QFont::Normal, style.primary}),
        .onPressed = [this] { saveData(true, true); },
        .padding = QMargins(8, 4, 8, 4),
        .iconSize = 18,
        .color = style.primary,
        .infoStyle = ButtonInfoStyle::RIT,
        .borderColor = style.primary});
    m_skip->setObjectName(QStringLiteral("skuSkip"));
    foot->addWidget(m_skip);
    // Saves without confirming: unlike Enter or a click on a row, this accepts a row with no
    // quantity as it is and does not add one.
    m_save = new ExIconButton(ExIconButton::Params{
        .icon = kSaveGlyph,
        .text = buttonLabel(tt(QStringLiteral("【Alt+S】保存")), TextStyle{14.2, QFont::Normal, Qt::white}),
        .onPressed = [this] { saveData(); },
        .padding = QMargins(8, 4, 8, 4),
        .iconSize = 18,
        .color = Qt::white,
        .backgroundColor = style.primary,
        .infoStyle = ButtonInfoStyle::RIT});
    m_save->setObjectName(QStringLiteral("skuSave"));
    foot->addWidget(m_save);
    column->addLayout(foot);

    // The card is painted below the head's overhang (paintEvent); the column titles lie on their
    // grey band.
    m_keys = new DeskTopKeyboardPress(body, [this](QWidget *, QKeyEvent *e) { return onKey(e); });
    m_keys->setObjectName(QStringLiteral("skuKeys"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_keys);

    // The keys stay with the picker after a click into a list: no scroll view keeps the arrows.
    for (QAbstractScrollArea *area : findChildren<QAbstractScrollArea *>())
        area->setFocusPolicy(Qt::NoFocus);

    // Shows the title and the column band over an empty list while the goods are loading. The load
    // comes last because a QCoro task starts running at once, and its end redraws all the widgets
    // made above.
    redraw();
    loadData();
}

BillSelectSkuForm::~BillSelectSkuForm() = default;

// The answer is true after a save, false when the user stepped back from the first step, and none
// when the window was closed or dismissed.
QCoro::Task<std::optional<bool>> BillSelectSkuForm::open(Params params)
{
    // The caller's dialog: 800 wide, closed without an answer by a click beside it.
    const QVariant result = co_await Routes::inst().to(new BillSelectSkuForm(std::move(params)),
                                                       ToOptions{.barrierDismissible = true, .seeThrough = true, .width = 800});
    // Checked by type because toBool() would turn an empty result into false, which already means
    // stepping back.
    if (!result.isValid() || result.metaType() != QMetaType::fromType<bool>())
        co_return std::nullopt;
    co_return result.toBool();
}

// --- loading -------------------------------------------------------------------------------------

QCoro::Task<void> BillSelectSkuForm::loadData()
{
    // The picker or the bill can be gone when a wait ends, so both are checked before a member is
    // touched again. The local shared pointer keeps the goods alive for the call even if the
    // picker goes first.
    const Alive alive = m_life.watch();
    if (!m_goods || !m_bm)
        co_return;
    const Alive bill = m_bm->alive();
    const std::shared_ptr<CartGoods> goods = m_goods;
    co_await goods->loadAndFillInfo();
    if (!alive || !bill)
        co_return;
    co_await refreshStock();
}

// Fetches the stock for the current warehouse and rebuilds the list from it. Until the answer
// arrives the old rows stay in view and usable; the rebuild then puts the highlight back on the
// first row.
QCoro::Task<void> BillSelectSkuForm::refreshStock()
{
    const Alive alive = m_life.watch();
    if (!m_goods || !m_bm)
        co_return;
    const Alive bill = m_bm->alive();
    // Each call takes its own number before waiting. When the warehouse is changed twice quickly,
    // request 1 finds the counter at 2 on its return and drops its answer, whichever of the two
    // comes back first.
    const int request = ++m_stockRequest;
    QList<GoodsStockDetailData> list =
        co_await BM::loadBillGoodsStockDetail(m_goods->id.value_or(0), m_currWhseId);
    // A later warehouse choice has asked again: its answer is the one to show.
    if (!alive || !bill || request != m_stockRequest)
        co_return;
    m_stockList = std::move(list);
    buildSkuList();
}

// Adds up the stock of the records that match; an id that is not given matches any record. With 3
// pieces of colour 5 in size 1 and 4 in size 2, asking for colour 5 without a size gives 7, which
// is how the colour step shows a total before a size is chosen.
RetStockInfo BillSelectSkuForm::getSkuStock(std::optional<qint64> specId, std::optional<qint64> colorId,
                                            std::optional<qint64> sizeId) const
{
    // A record without an id of a dimension holds the stock of none of its values.
    const auto matches = [](const std::optional<qint64> &given, const std::optional<qint64> &record) {
        return !given || record.value_or(0) == *given;
    };
    RetStockInfo info;
    const GoodsStockDetailData *first = nullptr;
    for (const GoodsStockDetailData &s : m_stockList) {
        if (!matches(specId, s.specId) || !matches(colorId, s.colorId) || !matches(sizeId, s.sizeId))
            continue;
        if (!first)
            first = &s;
        info.qty += s.qty;
        info.dualQty += s.dualQty;
        info.orderQty += s.orderQty;
    }
    // Quantities are summed but the price is not: it is that of the first matching record. With no
    // record it falls back to the cost price of the asked package, and without a package id it
    // stays as RetStockInfo starts out.
    if (first) {
        info.price = first->price;
    } else if (m_goods) {
        for (const BillGoodsDataSpec &spec : m_goods->specList) {
            if (specId && spec.id.optional() == specId) {
                info.price = spec.costPrice.value_or(0);
                break;
            }
        }
    }
    return info;
}

// Makes the rows of the current step: each is the choice so far with one value of this step's
// dimension put in. Needs m_currType and m_confirmItem to be set already, which is why the callers
// change those first.
void BillSelectSkuForm::buildSkuList()
{
    if (!m_goods)
        return;
    const CartGoods &goods = *m_goods;
    QList<FormGoodsItem> list;
    const auto addItem = [&](FormGoodsItem item, std::optional<double> specRate) {
        // The quantity is read back from the goods line at each rebuild, so amounts already
        // entered survive a change of step or warehouse. A SKU not on the line yet shows 0.
        SkuKey key = item.idMap();
        const GoodsSku *sku = goods.findSku(key);
        item.qty = sku ? sku->qty : 0;
        item.price = goods.getSpecPrice(item.specId.value_or(0), item.colorId, item.sizeId);
        const double rate = specRate.value_or(1);
        // A package unit shows the stock kept on the default package, counted in packages.
        const bool package = specRate && rate != 1;
        const RetStockInfo stock = package ? getSkuStock(goods.defaultSpecId, item.colorId, item.sizeId)
                                           : getSkuStock(item.specId, item.colorId, item.sizeId);
        item.stockQty = stock.qty;
        item.stockDualQty = stock.dualQty;
        item.stockOrderQty = stock.orderQty;
        item.costPrice = stock.price;
        item.unitRate = rate;
        // A rate of 0 is a broken package: its stock is left uncounted rather than divided by 0.
        if (package && rate != 0) {
            // With 30 pieces on the default package and a rate of 12, the row shows 2.5. The dual
            // quantity and the price are not converted.
            item.stockQty /= rate;
            item.stockOrderQty /= rate;
        }
        list << item;
    };
    switch (m_currType) {
    case 0:
        for (const BillGoodsDataSpec &spec : goods.specList)
            addItem(m_confirmItem.clone({.spec = spec}), spec.unitRate);
        break;
    // Sizes and colours are passed without a rate: it counts as 1 and their stock is shown
    // undivided.
    case 1:
        for (const BillGoodsDataSize &size : goods.sizeList)
            addItem(m_confirmItem.clone({.size = size}), std::nullopt);
        break;
    case 2:
        for (const BillGoodsDataColor &color : goods.colorList)
            addItem(m_confirmItem.clone({.color = color}), std::nullopt);
        break;
    default:
        break;
    }
    m_itemList = std::move(list);
    // An index of -1 stands for an empty list; whoever uses the highlighted row checks the range
    // first. A rebuild otherwise starts at the top again.
    m_selectIndex = m_itemList.isEmpty() ? -1 : 0;
    // Quantities appear on the last step alone, because before it a row still lacks a choice and
    // is not a complete SKU.
    m_showQty = m_currType == m_typeList.last() && isFullMode();
    redraw();
}

// --- quantities and the walk ---------------------------------------------------------------------

void BillSelectSkuForm::addItemQty(double delta, FormGoodsItem &item)
{
    if (!m_bm || !m_goods)
        return;
    // Only a bill not yet placed is changed here.
    if (m_bm->status != 0)
        return;
    // A step from 0 to -1 is silently refused, except for bill type 19, whose quantities may go
    // below zero.
    const double next = item.qty + delta;
    if (next < 0 && m_bm->typeId != 19)
        return;
    // Must come before the package total further down, which reads the new quantity through
    // m_itemList.
    item.qty = next;

    CartGoods &goods = *m_goods;
    const BillEdit edit(m_bm);
    if (m_bm->typeId == kStockTake) {
        const bool packages = goods.unitType == 3;
        SkuKey key = item.idMap();
        SkuNames names = item.nameMap();
        if (packages) {
            // Packages are counted into the one SKU line of the default package, in base units.
            key = SkuKey{{0, goods.defaultSpecId}, {2, item.colorId.value_or(0)}, {1, item.sizeId.value_or(0)}};
            names = SkuNames{{0, goods.defaultSpecName}, {2, item.colorName}, {1, item.sizeName}};
        }
        GoodsSku *sku = goods.findAddSku(key, names);
        ERP_ASSERT(sku, return);
        sku->stockQty = item.stockQty;
        double qty = item.qty;
        if (packages) {
            // The stock on the item was divided by the package rate, so the line takes its stock
            // from the goods by the default package's key instead.
            sku->stockQty = goods.getGoodsSkuStock(key);
            qty = 0;
            // The line holds one total over all package rows, not just the changed one: 2 of a
            // package with rate 12 and 5 of one with rate 1 are written as 29.
            for (const FormGoodsItem &each : std::as_const(m_itemList))
                qty += each.qty * each.unitRate;
        }
        // A cost price of 0 means none was found, and the one already on the line is left alone.
        if (item.costPrice != 0)
            sku->billCostPrice = item.costPrice;
        // A counted 0 is written and the line stays, whereas the other bill types below drop the
        // line at 0.
        sku->setQty(qty);
    } else {
        SkuKey key = item.idMap();
        GoodsSku *sku = goods.findAddSku(key, item.nameMap());
        ERP_ASSERT(sku, return);
        // Going from 1 down to 0 removes the SKU line. Since the line is fetched or added before
        // this test, there is one to remove even if the SKU was not on the goods yet.
        if (next != 0) {
            sku->stockQty = item.stockQty;
            sku->setQty(next);
            if (item.costPrice != 0)
                sku->billCostPrice = item.costPrice;
            // For order bills the stock includes what is on order: 4 in stock and 3 on order give
            // 7. The value was set afresh above, so repeated changes do not pile up.
            if (BT::isOrderBill(m_bm->typeId))
                sku->stockQty += item.stockOrderQty;
        } else {
            goods.removeSku(sku);
        }
    }
    // Updates the texts in place instead of rebuilding the list: callers may still hold a
    // reference into m_itemList, and the button just clicked has to survive its own handler.
    refreshRowLook();
}

// Accepts the current step, then either moves to the next one or finishes. confirm tells that a
// row was picked or skipped outright, which can add a first quantity; skip leaves this step's
// colour or size open.
void BillSelectSkuForm::saveData(bool confirm, bool skip)
{
    if (m_closed || !m_bm || !m_goods)
        return;
    const bool hasSelection = m_selectIndex >= 0 && m_selectIndex < m_itemList.size();
    // Nothing to accept before the list is there; skipping needs no row.
    if (!skip && !hasSelection)
        return;
    // Whether the choice is the highlighted row itself, whose quantity the list shows.
    bool fromList = false;
    // The package step has no skipping: redraw offers the button for colours and sizes only.
    if (m_currType == 0 || !skip) {
        m_confirmItem = m_itemList[m_selectIndex];
        fromList = true;
    } else if (m_currType == 2) {
        // A skipped dimension becomes 0 and not an absent id. For getSkuStock an absent id means
        // any value, while 0 matches the records kept without one, so the next step shows just
        // that stock.
        m_confirmItem.colorId = 0;
        m_confirmItem.colorName.clear();
    } else {
        m_confirmItem.sizeId = 0;
        m_confirmItem.sizeName.clear();
    }

    // With the steps {2, 1, 0}, accepting a colour leads to the sizes and accepting a size to the
    // packages. Nothing is handed to the caller before the last entry.
    if (m_currType != m_typeList.last()) {
        m_currType = m_typeList[m_typeList.indexOf(m_currType) + 1];
        buildSkuList();
        return;
    }

    const BillEdit edit(m_bm);
    // Choosing a row without a quantity takes one of it; a stock take counts it as 0.
    if (isFullMode() && confirm && m_confirmItem.qty == 0) {
        // A delta of 0 is not idle in a stock take: addItemQty still puts the SKU on the goods
        // line, counted as 0.
        const double delta = m_bm->typeId == kStockTake ? 0 : 1;
        if (fromList) {
            // m_confirmItem is a copy of the row, so the quantity is added to the row itself and
            // the copy taken again; otherwise the caller would receive the old quantity.
            addItemQty(delta, m_itemList[m_selectIndex]);
            m_confirmItem = m_itemList[m_selectIndex];
        } else {
            addItemQty(delta, m_confirmItem);
        }
    }
    // The goods line takes over the warehouse here and nowhere earlier, so leaving the picker
    // another way keeps the line's own. The callback runs before the totals are refreshed, and
    // closing comes last.
    m_goods->whseId = m_currWhseId;
    m_goods->whseName = m_currWhseName;
    if (m_onSelected)
        m_onSelected(m_confirmItem);
    m_bm->refreshTotal();
    close(true);
}

// Goes back one step, for Escape, the right button and the back arrow alike. On the first step
// there is nothing before it, and the picker closes with false.
void BillSelectSkuForm::returnPrevSelectType()
{
    if (m_closed)
        return;
    const qsizetype at = m_typeList.indexOf(m_currType);
    if (at <= 0) {
        close(false);
        return;
    }
    // The id of the step being left is cleared. If it stayed, the earlier list would count its
    // stock for that one value: each colour would show the stock of a single size instead of all
    // sizes.
    switch (m_currType) {
    case 0:
        m_confirmItem.specId.reset();
        break;
    case 1:
        m_confirmItem.sizeId.reset();
        break;
    case 2:
        m_confirmItem.colorId.reset();
        break;
    default:
        break;
    }
    m_currType = m_typeList[at - 1];
    buildSkuList();
}

// Choosing the same warehouse again asks for nothing. The id is stored before the refresh, which
// reads it for its request; the goods line itself is untouched until the save.
void BillSelectSkuForm::whseChanged(qint64 whseId, const QString &whseName)
{
    if (m_currWhseId == whseId)
        return;
    m_currWhseId = whseId;
    m_currWhseName = whseName;
    refreshStock();
}

void BillSelectSkuForm::close(const QVariant &result)
{
    if (m_closed)
        return;
    // The picker closes itself only while it is the top route, never one opened over it.
    RouteNavigator *nav = Routes::inst().navigatorKey();
    ERP_ASSERT(nav && nav->top() == this, return);
    // Set before the route is left, so that a second click or key arriving on the way out finds
    // the picker closed and neither saves nor closes again.
    m_closed = true;
    Routes::inst().back(result);
}

// --- keys and pointer ----------------------------------------------------------------------------

KeyEventResult BillSelectSkuForm::onKey(QKeyEvent *event)
{
    // Reacts to presses only; without this test each key would act a second time on its release.
    if (event->type() != QEvent::KeyPress)
        return KeyEventResult::Ignored;
    const int key = event->key();
    // Qt marks keys of the number pad with a modifier of their own. It is taken out so that Enter
    // and the arrows there work like the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    // Has to stand before the next test, which passes on every other key pressed with a modifier.
    if (key == Qt::Key_S && mods == Qt::AltModifier) {
        saveData();
        return KeyEventResult::Handled;
    }
    if (mods != Qt::NoModifier)
        return KeyEventResult::Ignored;
    switch (key) {
    case Qt::Key_Down:
        moveSelection(1);
        return KeyEventResult::Handled;
    case Qt::Key_Up:
        moveSelection(-1);
        return KeyEventResult::Handled;
    case Qt::Key_Right:
    case Qt::Key_Left:
        // The left and right arrows are consumed even while no quantity is shown, so they do not
        // reach other handlers.
        if (m_showQty && m_selectIndex >= 0 && m_selectIndex < m_itemList.size())
            addItemQty(key == Qt::Key_Right ? 1 : -1, m_itemList[m_selectIndex]);
        return KeyEventResult::Handled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        saveData(true);
        return KeyEventResult::Handled;
    case Qt::Key_Escape:
        returnPrevSelectType();
        return KeyEventResult::Handled;
    default:
        return KeyEventResult::Ignored;
    }
}

// Moves the highlight by one row, stopping at both ends, and scrolls along once it nears the edge
// of the view. With 16 visible rows, moving down starts to scroll from index 14; moving up through
// 40 rows does so from index 26.
void BillSelectSkuForm::moveSelection(int step)
{
    const int count = int(m_itemList.size());
    const int previous = m_selectIndex;
    const int next = previous + step;
    if (previous < 0 || next < 0 || next >= count)
        return;
    selectRow(next);
    const SkuPickerStyle style = SkuPickerStyle::current();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int visible = visibleRows();
    if (step > 0) {
        if (previous > visible - 3 && bar->value() < bar->maximum() && previous < count - 1)
            bar->setValue(bar->value() + int(style.scrollStep));
    } else {
        if (previous < count - visible + 3 && bar->value() > 0 && previous > 0)
            bar->setValue(bar->value() - int(style.scrollStep));
    }
}

// Called for every mouse move over a row, so an unchanged index returns before any repainting.
void BillSelectSkuForm::selectRow(int index)
{
    if (index == m_selectIndex || index < 0 || index >= m_itemList.size())
        return;
    m_selectIndex = index;
    refreshRowLook();
}

QCoro::Task<void> BillSelectSkuForm::inputQty()
{
    const Alive alive = m_life.watch();
    if (m_selectIndex < 0 || m_selectIndex >= m_itemList.size())
        co_return;
    // A copy, because the dialog waits and the list may be replaced meanwhile; a reference into it
    // would then point at a deleted item.
    const FormGoodsItem asked = m_itemList[m_selectIndex];
    InputDialogArgs args;
    args.iniValue = roundToQty(asked.qty);
    args.decimalPlaces = BillMath::qtyDecimals();
    // The flag matches the rule in addItemQty, where type 19 is the one that may go below zero.
    args.keyboardType = KeyboardType::number(true, m_bm && m_bm->typeId == 19);
    const Alive bill = m_bm ? m_bm->alive() : Alive();
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("输入数量")), std::move(args));
    if (!alive || !bill || !text)
        co_return;
    // The list may have been rebuilt meanwhile (another warehouse): the same SKU is changed, if shown.
    for (FormGoodsItem &item : m_itemList) {
        if (sameSku(item, asked)) {
            // The entry is a new total but addItemQty takes a difference: typing 8 over a current
            // 3 adds 5. Going this way keeps its checks on bill status and negative amounts.
            addItemQty(strToDouble(*text) - item.qty, item);
            break;
        }
    }
}

// --- drawing -------------------------------------------------------------------------------------

qreal BillSelectSkuForm::windowHeight() const
{
    // Inside a window area its greatest height counts; otherwise the height of the top-level
    // window is used.
    if (const WindowProvider *provider = WindowProvider::of(this))
        return provider->maxHeight();
    // Without a parent, as when open() is constructing the picker, window() returns the picker
    // itself, whose own height says nothing yet. The navigator's window stands in for it.
    const QWidget *w = window();
    if (w == this && Routes::inst().navigatorKey())
        w = Routes::inst().navigatorKey()->window();
    return w->height();
}

// An estimate from the unscaled row height, used to decide when to scroll. A window 900 high
// leaves 900 * 0.8 - 220 = 500 for the list, which is 16 rows of 30.
int BillSelectSkuForm::visibleRows() const
{
    return int((windowHeight() * 0.8 - 220) / SkuPickerStyle::current().rowHeight);
}

QString BillSelectSkuForm::itemName(const FormGoodsItem &item) const
{
    switch (m_currType) {
    case 0: {
        QString name = item.specName;
        // For unitType 3 the name also carries the package's rate, so that packages can be told
        // apart by size.
        if (m_goods && m_goods->unitType == 3)
            name += QStringLiteral("（") + roundToTotal(item.unitRate) + QStringLiteral(":1）");
        return name;
    }
    case 1:
        return item.sizeName;
    case 2:
        return item.colorName;
    default:
        return {};
    }
}

// Made anew at each redraw, since the first title names the current step and the quantity column
// comes and goes. Its height, stretches and fixed quantity width repeat those of buildRow to keep
// the columns aligned.
QWidget *BillSelectSkuForm::buildTitleBand()
{
    const SkuPickerStyle style = SkuPickerStyle::current();
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("skuBand"));
    fill(band, style.band);
    band->setFixedHeight(qRound(style.rowHeight * ENV::fontScale));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    addColumns(row, cellLabel(kIndent + CartGoods::getSkuTypeName(m_currType), style, style.text, QFont::Bold),
               cellLabel(tt(QStringLiteral("库存")), style, style.text, QFont::Bold),
               cellLabel(tt(QStringLiteral("订单库存")), style, style.text, QFont::Bold),
               cellLabel(tt(QStringLiteral("单价")), style, style.text, QFont::Bold));
    if (m_showQty) {
        ElidedLabel *qty = cellLabel(tt(QStringLiteral("数量")), style, style.text, QFont::Bold);
        qty->setAlignment(Qt::AlignCenter);
        qty->setFixedWidth(style.qtyColumn);
        row->addWidget(qty);
    }
    return band;
}

// The handlers keep the row's index, not a reference to its item. That holds because rows and
// items are replaced together, and the old rows are hidden at once and deleted later.
QWidget *BillSelectSkuForm::buildRow(int index)
{
    const SkuPickerStyle style = SkuPickerStyle::current();
    const FormGoodsItem &item = m_itemList[index];
    auto *rowWidget = new SkuRow;
    rowWidget->setObjectName(QStringLiteral("skuRow"));
    rowWidget->setFixedHeight(qRound(style.rowHeight * ENV::fontScale));
    rowWidget->onHover = [this, index] { selectRow(index); };
    rowWidget->onTap = [this, index] {
        selectRow(index);
        saveData(true);
    };
    rowWidget->onBack = [this] { returnPrevSelectType(); };
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Hides the price in the text alone; the item keeps its real price for the caller.
    const bool masked = m_goods && m_goods->costsHidden();
    ElidedLabel *name = cellLabel(kIndent + itemName(item), style, style.text);
    name->setObjectName(QStringLiteral("skuName"));
    ElidedLabel *stock = cellLabel(kIndent + roundToQty(item.stockQty), style, style.stock);
    stock->setObjectName(QStringLiteral("skuStock"));
    ElidedLabel *orderStock = cellLabel(kIndent + roundToQty(item.stockOrderQty), style, style.stock);
    orderStock->setObjectName(QStringLiteral("skuOrderStock"));
    ElidedLabel *price =
        cellLabel(kIndent + (masked ? QStringLiteral("***") : roundToPrice(item.price)), style, style.text);
    price->setObjectName(QStringLiteral("skuPrice"));
    addColumns(row, name, stock, orderStock, price);
    if (m_showQty) {
        auto *cell = new QWidget;
        cell->setFixedWidth(style.qtyColumn);
        auto *qtyRow = new QHBoxLayout(cell);
        qtyRow->setContentsMargins(0, 0, 0, 0);
        qtyRow->setSpacing(0);
        // The buttons act on the highlighted row: the one they stand in.
        auto *minus = new ExIconButton(ExIconButton::Params{.icon = kMinusGlyph,
                                                            .onPressed =
                                                                [this, index] {
                                                                    selectRow(index);
                                                                    addItemQty(-1, m_itemList[index]);
                                                                },
                                                            .iconSize = 18,
                                                            .color = style.primary});
        minus->setObjectName(QStringLiteral("skuMinus"));
        auto *qtyText = new ExIconButton(
            ExIconButton::Params{.text = plainLabel(roundToQty(item.qty, {.emptyZero = true}), style.textSize, style.text),
                                 .onPressed =
                                     [this, index] {
                                         selectRow(index);
                                         inputQty();
                                     },
                                 .height = qRound(style.rowHeight * ENV::fontScale) - 8});
        // refreshRowLook finds the button by this name to write a changed quantity, so the two
        // have to stay the same.
        qtyText->setObjectName(QStringLiteral("skuQty"));
        auto *plus = new ExIconButton(ExIconButton::Params{.icon = kPlusGlyph,
                                                           .onPressed =
                                                               [this, index] {
                                                                   selectRow(index);
                                                                   addItemQty(1, m_itemList[index]);
                                                               },
                                                           .iconSize = 18,
                                                           .color = style.primary});
        plus->setObjectName(QStringLiteral("skuPlus"));
        qtyRow->addWidget(minus);
        qtyRow->addWidget(qtyText, 1);
        qtyRow->addWidget(plus);
        row->addWidget(cell);
    }
    return rowWidget;
}

// Brings the whole window in line with the current step. The window is fitted last, because its
// height depends on the rows just made.
void BillSelectSkuForm::redraw()
{
    const qsizetype at = m_typeList.indexOf(m_currType);
    // Hides the arrow on the first step, where going back means closing; Escape and the right
    // button still do that.
    m_backButton->setVisible(at > 0);
    m_title->setText(tt(QStringLiteral("请选择")) + CartGoods::getSkuTypeName(m_currType) + QStringLiteral("..."));

    QString help = tt(QStringLiteral("操作说明：↑ ↓ 键移动")) + tt(QStringLiteral("，"));
    if (m_showQty)
        help += tt(QStringLiteral("→ ←左右键增减，"));
    help += tt(QStringLiteral("ESC或右键返回，Enter选择"));
    m_help->setText(help);
    m_skip->setVisible(isFullMode() && (m_currType == 1 || m_currType == 2));

    // takeAt hands over the layout item but leaves its widget alive, so both are disposed of. The
    // widget is hidden first because deleteLater waits for the event loop, and the old band would
    // otherwise show until then.
    while (QLayoutItem *item = m_bandHolder->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_bandHolder->addWidget(buildTitleBand());

    rebuildRows();
    fitWindow();
}

void BillSelectSkuForm::rebuildRows()
{
    const SkuPickerStyle style = SkuPickerStyle::current();
    // A row may be handling the click that rebuilt the list: old rows go once it has returned.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The pointers refer to rows now waiting for deletion and must be gone before refreshRowLook
    // walks the list again.
    m_rows.clear();
    const int rowHeight = qRound(style.rowHeight * ENV::fontScale);
    // Adds up rows and the one-pixel dividers between them: three rows at font scale 1 make 3 * 30
    // + 2 = 92. An empty list gives 0 and closes the scroll area.
    int height = 0;
    for (int i = 0; i < m_itemList.size(); ++i) {
        if (i > 0) {
            auto *line = new QWidget;
            line->setFixedHeight(1);
            fill(line, style.divider);
            m_listLayout->addWidget(line);
            height += 1;
        }
        QWidget *row = buildRow(i);
        m_listLayout->addWidget(row);
        m_rows << row;
        height += rowHeight;
    }
    fill(m_listContent, style.row);
    // The list grows with its rows up to the share of the window left for it, 500 in a window 900
    // high, and scrolls beyond that. In a very low window the limit is still one row.
    const int most = std::max(rowHeight, int(windowHeight() * 0.8 - 220));
    m_scroll->setFixedHeight(std::min(height, most));
    // buildSkuList has put the highlight on the first row, which would be out of view if the old
    // scroll position stayed.
    m_scroll->verticalScrollBar()->setValue(0);
    refreshRowLook();
}

// Repaints highlight and quantities on the existing rows, without making new ones. The loop stops
// at the shorter of the two lists, so it never reads past either.
void BillSelectSkuForm::refreshRowLook()
{
    const SkuPickerStyle style = SkuPickerStyle::current();
    for (int i = 0; i < m_rows.size() && i < m_itemList.size(); ++i) {
        QWidget *row = m_rows[i];
        fill(row, i == m_selectIndex ? style.highlight : style.row);
        // Rows of the earlier steps have no quantity cell and are merely recoloured.
        if (auto *qty = row->findChild<ExIconButton *>(QStringLiteral("skuQty"))) {
            if (auto *label = qobject_cast<QLabel *>(qty->textWidget()))
                label->setText(roundToQty(m_itemList[i].qty, {.emptyZero = true}));
        }
    }
}

// Makes the surrounding window as high as the content, within its limit: a content of 640 in an
// area of 600 gets 600. Does nothing while there is no provider or the window is maximised;
// resizeEvent and event call it again later.
void BillSelectSkuForm::fitWindow()
{
    WindowProvider *provider = WindowProvider::of(this);
    if (!provider || provider->maxWindow())
        return;
    // Applies pending layout changes first, so that sizeHint measures the new rows and not the old
    // ones.
    if (layout())
        layout()->activate();
    const qreal height = std::min<qreal>(sizeHint().height(), provider->maxHeight());
    const bool fresh = provider != m_fittedProvider;
    // Stops the circle in which notifying changes the layout and the layout request leads back
    // here: an unchanged height ends it.
    if (!fresh && qFuzzyCompare(provider->windHeight, height))
        return;
    m_fittedProvider = provider;
    provider->windHeight = height;
    // The position is set once for each new provider; later changes of height leave that call out.
    if (fresh)
        provider->reSetWindowPosition();
    provider->notifyListeners();
}

void BillSelectSkuForm::paintEvent(QPaintEvent *)
{
    GoodsPickerHead::paintCard(this);
}

void BillSelectSkuForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new area (the main window was resized) has a new provider of its own default height.
    if (WindowProvider::of(this) != m_fittedProvider)
        fitWindow();
}

// Follows layout requests with a new fit, after the base class has handled the event.
bool BillSelectSkuForm::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    // The content asks for another height (a new list, the stock bar's warehouses arriving).
    if (event->type() == QEvent::LayoutRequest)
        fitWindow();
    return done;
}
