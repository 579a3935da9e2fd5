/*
 * Lets the user enter quantities, prices and serial numbers for goods that vary along one listed
 * level: variant, size or colour. initList picks that level and makes a row for each option, while
 * the head above the rows sets the other levels. The rows are a cache of the SKU lines: edits go
 * to the SKU line, the notifier then runs refresh, and the rows are read and drawn again. All
 * lookups share m_idMap, so addressRow has to point it at a row before that row's SKU line is read
 * or changed.
 */
#include "pages/bill/cart/cart_normal.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "model/user_rights.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "pages/bill/cart/cart_sn_input_page.h"
#include "pages/bill/cart/entry_cells.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/price_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kCheckGlyph = 58906;
constexpr int kEditGlyph = 58945;

// The sizes and colours of the page, from the theme in force.
struct NormalLook : EntryLook
{
    QColor surplus = QColor::fromRgba(0xFFFF9800);
    // Also colours the tick shown when a counted quantity equals the stock.
    QColor loss = QColor::fromRgba(0xFF4CAF50);
    QColor divider;
    QColor snFill;
    qreal nameSize = 14;
    qreal smallSize = 12;
    int rowHeight = 52;
    int padding = 12;

    static NormalLook current()
    {
        const auto &theme = currentTheme();
        // Only the shared base part is filled from EntryLook; the page's own fields keep their
        // defaults until set below.
        NormalLook look{EntryLook::current()};
        look.divider = theme.general.divider;
        look.snFill = theme.general.scaffoldBackground;
        return look;
    }
};

bool inTypes(qint64 type, std::initializer_list<qint64> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// A row of three cells in the proportions 4 : 3 : 5.
QWidget *threeCells(QWidget *left, QWidget *middle, QWidget *right, int height)
{
    return entryCells(left, middle, right, {.factors = {4, 3, 5}, .height = height});
}

QLabel *headerLabel(const QString &text)
{
    return entryHeaderLabel(text, Qt::AlignCenter);
}

} // namespace

CartNormal::CartNormal(bool isSecond, CartGoods &goods, BM &bm, QWidget *parent)
    : QWidget(parent), m_isSecond(isSecond), m_goods(goods), m_bm(bm), m_idMap(sku_level::emptyIds()),
      m_nameMap(sku_level::emptyNames())
{
    setObjectName(QStringLiteral("cartNormal"));
    // Has to come before the head is made, because the head is given the m_itemType chosen here.
    initList();
    // A choice in the head replaces both maps as a whole. The row level needs no repair
    // afterwards, as addressRow writes it again for each row.
    m_head = new CartSelectSkuHead(m_goods, m_itemType, m_bm, [this](const SkuKey &ids, const SkuNames &names) {
        m_idMap = ids;
        m_nameMap = names;
        refresh();
    });
    m_body = layOutEntryPage(this, m_head, 6);
    // The line notifies after every change made to it, here or elsewhere on the sheet.
    connect(m_bm.notifier(), &BillNotifier::changed, this, &CartNormal::refresh);
    // The notifier reports later changes only, so the first drawing is asked for here.
    refresh();
}

void CartNormal::initList()
{
    m_rows.clear();
    // The larger of option list and stored count decides, so an empty size list with a stored
    // count of 3 still counts as three sizes.
    const qint64 specCount = std::max<qint64>(m_goods.specList.size(), m_goods.specCount);
    const qint64 sizeCount = std::max<qint64>(m_goods.sizeList.size(), m_goods.sizeCount);
    const qint64 colorCount = std::max<qint64>(m_goods.colorList.size(), m_goods.colorCount);
    const auto firstSpec = [this] { pointAtFirstOption(m_goods, 0, m_idMap, m_nameMap); };
    const auto firstColor = [this] { pointAtFirstOption(m_goods, 2, m_idMap, m_nameMap); };
    const auto firstSize = [this] { pointAtFirstOption(m_goods, 1, m_idMap, m_nameMap); };
    // Two variants give variant rows, whatever sizes and colours there are, and so do goods
    // without sizes and colours. One variant with three sizes and four colours gives size rows,
    // the colour being chosen in the head. One variant with colours but no sizes gives colour
    // rows.
    if (specCount > 1 || (sizeCount == 0 && colorCount == 0)) {
        m_itemType = GoodsItemType::SPEC;
        firstSpec();
        // Two rows for one SKU line, the default variant's: the first edits its main quantity, the
        // second its secondary-unit quantity. The second has id 0, which addressRow turns into the
        // default variant's id.
        if (m_goods.unitType == 1) {
            m_rows.append({.id = m_goods.defaultSpecId, .name = m_goods.defaultSpecName, .unitRate = 1});
            m_rows.append({.id = 0, .name = m_goods.dualName, .unitRate = 0});
        } else if (m_goods.unitType == 3 && inTypes(m_bm.typeId, {10, 12})) {
            m_rows.append({.id = m_goods.defaultSpecId, .name = m_goods.defaultSpecName, .unitRate = 1});
        } else {
            for (const BillGoodsDataSpec &s : m_goods.specList)
                m_rows.append({.id = s.id.optional().value_or(0), .name = s.name, .unitRate = s.unitRate});
        }
        // The levels without rows still need a value, or m_idMap would not name a complete SKU.
        firstColor();
        firstSize();
    } else if (sizeCount >= 1) {
        m_itemType = GoodsItemType::SIZE;
        firstSpec();
        firstColor();
        for (const BillGoodsDataSize &s : m_goods.sizeList)
            m_rows.append({.id = s.id.optional().value_or(0), .name = s.name});
    } else {
        // There are no sizes in this branch, so the size level stays as the constructor left it.
        m_itemType = GoodsItemType::COLOR;
        firstSpec();
        for (const BillGoodsDataColor &c : m_goods.colorList)
            m_rows.append({.id = c.id.optional().value_or(0), .name = c.name});
    }
    // The header takes its title from this value, so it has to follow the choice made above.
    m_goods.itemType = m_itemType;
}

// In this state quantities are stored below zero, so the editing methods turn the sign of what the
// user enters.
bool CartNormal::exchangeIn() const
{
    return m_goods.cartState == 2;
}

bool CartNormal::stockTake() const
{
    // A stock take treats 0 as a counted result: its zero lines are kept, while other bills delete
    // them.
    return m_bm.typeId == 10;
}

bool CartNormal::pricesHidden() const
{
    return UserRights::masksCostOf(m_bm.typeId);
}

// When this holds, the quantity is the number of serials entered, and the row shows it as plain
// text without an editor.
bool CartNormal::snEntry() const
{
    return m_goods.snState && !inTypes(m_bm.typeId, {3, 6, 12});
}

// Overwrites the row level in the shared m_idMap and leaves the other levels alone. The address
// lasts until the next call, and a refresh moves it on to the last row, so it has to be set again
// after any wait.
void CartNormal::addressRow(const VSelectItem &row)
{
    sku_level::setId(m_idMap, rowKey(), row.isDual() ? m_goods.defaultSpecId : row.id);
}

void CartNormal::refreshVList()
{
    for (VSelectItem &row : m_rows) {
        addressRow(row);
        // The lookup gets a copy, so the price and stock reads below still use the row's own ids.
        SkuKey key = m_idMap;
        GoodsSku *sku = m_goods.findSku(key);
        if (!sku) {
            row.qty = 0;
            row.diffQty = 0;
            row.snList.clear();
            row.hasSku = false;
            // Without a SKU line the price comes from the goods. Arguments go variant, colour,
            // size, so level 2 stands before level 1.
            row.price =
                m_goods.getSpecPrice(sku_level::id(m_idMap, 0), sku_level::id(m_idMap, 2), sku_level::id(m_idMap, 1));
        } else {
            row.qty = row.isDual() ? sku->dualQty : sku->qty;
            row.price = sku->cartPrice;
            row.snList = sku->snList;
            row.diffQty = row.isDual() ? sku->diffDualQty : sku->diffQty;
            row.hasSku = true;
        }
        row.stock = row.isDual() ? m_goods.getGoodsSkuDualStock(m_idMap) : m_goods.getGoodsSkuStock(m_idMap);
    }
}

// Changes one row by a difference, making the SKU line if there is none yet. The total is left to
// the caller, so that the bulk methods work it out once after all rows. On an exchange-in line
// that holds -2, a delta of 1 gives -3.
void CartNormal::addItemQty(double delta, VSelectItem &row)
{
    const BillEdit edit(&m_bm);
    addressRow(row);
    // The secondary-unit row stands for the default variant's SKU line, which keeps its name.
    sku_level::setName(m_nameMap, rowKey(), row.isDual() ? m_goods.defaultSpecName : row.name);
    SkuKey key = m_idMap;
    GoodsSku *sku = m_goods.findAddSku(key, m_nameMap);
    // Exchange-in quantities are stored below zero: "+" takes one more unit in.
    const double step = sku->cartState == 2 ? -delta : delta;
    if (row.isDual())
        sku->setDualQty(sku->dualQty + step);
    else
        sku->setQty(sku->qty + step);
    finishItemQty(sku, row);
}

// Brings row and SKU line into step after a quantity change. m_idMap must still point at the row,
// because a deletion goes by it.
void CartNormal::finishItemQty(GoodsSku *sku, VSelectItem &row)
{
    // The secondary row returns before the price, serials and deletion below, which belong to the
    // main row of the same SKU line.
    if (row.isDual()) {
        row.qty = sku->dualQty;
        row.diffQty = sku->diffDualQty;
        row.hasSku = true;
        return;
    }
    // The row is the source of price and serials here, so a line that was just created gets the
    // price the row was showing.
    sku->cartPrice = row.price;
    row.qty = sku->qty;
    row.diffQty = sku->diffQty;
    row.hasSku = true;
    sku->snList = row.snList;
    // Nothing may use sku after this deletion. A stock take keeps the line, since a count of 0 is
    // a result.
    if (sku->qty == 0 && !stockTake()) {
        m_goods.deleteSkuMap(m_idMap);
        row.hasSku = false;
    }
}

void CartNormal::delItemQty(VSelectItem &row)
{
    const BillEdit edit(&m_bm);
    addressRow(row);
    row.qty = 0;
    row.hasSku = false;
    if (row.isDual()) {
        // Clearing the secondary unit keeps the default variant's line, whose main quantity the
        // main row still shows.
        SkuKey key = m_idMap;
        // Only looked up, never added: clearing a row without a SKU line must not create one.
        if (GoodsSku *sku = m_goods.findSku(key)) {
            sku->setDualQty(0);
            row.hasSku = true;
        }
        return;
    }
    // For goods with a secondary unit this removes that quantity as well, because both rows share
    // the line.
    m_goods.deleteSkuMap(m_idMap);
}

void CartNormal::inputItemQty(VSelectItem &row, const QString &text)
{
    const BillEdit edit(&m_bm);
    const double x = strToDouble(text);
    // In a stock take only an empty text clears the row, and "0" records a count of zero. On other
    // bills 0 clears it too.
    const bool clear = stockTake() ? text.trimmed().isEmpty() : x == 0;
    if (clear) {
        delItemQty(row);
    } else if (exchangeIn()) {
        // The sign typed does not matter on an exchange-in line: 3 and -3 are both stored as -3.
        addressRow(row);
        sku_level::setName(m_nameMap, rowKey(), row.isDual() ? m_goods.defaultSpecName : row.name);
        SkuKey key = m_idMap;
        GoodsSku *sku = m_goods.findAddSku(key, m_nameMap);
        if (row.isDual())
            sku->setDualQty(-std::abs(x));
        else
            sku->setQty(-std::abs(x));
        finishItemQty(sku, row);
    } else {
        // Passes on the difference: a row at 2 with 5 typed gets 3 more. In a stock take, 0 typed
        // on an uncounted row passes 0, which still creates the line and so marks the row as
        // counted.
        addItemQty(x - row.qty, row);
    }
    m_goods.refreshTotal();
}

void CartNormal::addMultiItemQty(double delta)
{
    const BillEdit edit(&m_bm);
    for (VSelectItem &row : m_rows) {
        // A step down skips rows it would take below zero: rows at 0, 1 and 3 become 0, 0 and 2.
        // The bulk editor is not offered for exchange-in lines, whose quantities are negative.
        if (row.qty + delta >= 0)
            addItemQty(delta, row);
    }
    m_goods.refreshTotal();
}

void CartNormal::updateMultiItemQty(double qty)
{
    const BillEdit edit(&m_bm);
    // Each row gets its own difference, so rows at 2 and 5 both end at 4 when 4 is typed.
    for (VSelectItem &row : m_rows)
        addItemQty(qty - row.qty, row);
    m_goods.refreshTotal();
}

void CartNormal::delMultiItemQty()
{
    const BillEdit edit(&m_bm);
    for (VSelectItem &row : m_rows)
        delItemQty(row);
    m_goods.refreshTotal();
}

void CartNormal::inputMultiItemQty(const QString &text)
{
    const double x = strToDouble(text);
    const bool clear = stockTake() ? text.trimmed().isEmpty() : x == 0;
    if (clear)
        delMultiItemQty();
    else
        updateMultiItemQty(x);
}

QCoro::Task<void> CartNormal::editPrice(int index)
{
    if (index < 0 || index >= m_rows.size())
        co_return;
    // On bills of type 4 a change of price needs the firm's permission, and a missing setting
    // counts as refusal.
    if (m_bm.typeId == 4 && !Firm::data.modifySalePrice.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改单价！")));
        co_return;
    }
    // A copy, because the rows can be read again while the dialog is open.
    const VSelectItem row = m_rows.at(index);
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, false);
    args.decimalPlaces = BillMath::priceDecimals();
    args.maxLength = 7;
    // With hidden prices the field starts empty, so that the dialog does not reveal the figure.
    args.iniValue = pricesHidden() ? QString() : roundToPrice(row.price);
    QPointer<CartNormal> self(this);
    const Alive bill = m_bm.alive();
    const std::optional<QString> typed =
        co_await showInputDialog(ttArgs(QStringLiteral("输入 %s 单价"), {row.name}), std::move(args));
    // Page and bill can both be gone once the dialog closes, so they are tested before any member
    // or m_bm is used.
    if (!typed || !self || !bill || index >= m_rows.size())
        co_return;
    const BillEdit edit(&m_bm);
    const double x = strToDouble(*typed);
    m_rows[index].price = x;
    // A refresh during the dialog may have left m_idMap on another row.
    addressRow(m_rows[index]);
    m_goods.updateGoodsCartPrice(x, sku_level::id(m_idMap, 0), sku_level::id(m_idMap, 2), sku_level::id(m_idMap, 1));
    m_goods.refreshTotal();
}

QCoro::Task<void> CartNormal::choosePriceLevel(qint64 levelId)
{
    QPointer<CartNormal> self(this);
    CartGoods &goods = m_goods;
    // Unlike in editPrice, the edit is open before the wait and stays open until the new prices
    // are set and totalled.
    BillEdit edit(&m_bm);
    co_await edit.wait(goods.setsPriceType(levelId));
    if (!self)
        co_return;
    goods.refreshTotal();
}

QCoro::Task<void> CartNormal::editSn(int index)
{
    if (index < 0 || index >= m_rows.size())
        co_return;
    // The second side of the bill has its own warehouse, and the serials offered are those of the
    // side this page edits.
    const WhseData &whse = m_isSecond ? m_bm.warehouseEx() : m_bm.warehouse();
    if (!whse.id) {
        uiToast(tt(QStringLiteral("必须先选择仓库")));
        co_return;
    }
    const qint64 whseId = *whse.id;
    addressRow(m_rows[index]);
    // The ids are copied before the first wait, so the request keeps this row's address whatever
    // happens to m_idMap meanwhile.
    QMap<qint64, qint64> skuMap;
    for (const auto &[key, value] : m_idMap)
        skuMap.insert(key, value);
    QPointer<CartNormal> self(this);
    const Alive bill = m_bm.alive();
    const QStringList stock = co_await StockModel::loadSnStock(m_goods.id.value_or(0), skuMap, whseId);
    if (!self || !bill || index >= m_rows.size())
        co_return;
    // The stock check is off for exchange-in lines on bills of type 4 and for sides of a bill that
    // take stock in.
    const bool checkStock = !((m_bm.typeId == 4 && exchangeIn()) || BT::inStockType(m_bm.typeId, m_isSecond));
    // The page edits its own copy: a redraw meanwhile reads the row again from its SKU line.
    auto list = std::make_shared<QStringList>(m_rows[index].snList);
    // The input page works through a plain pointer; this coroutine keeps the list alive until the
    // page has returned.
    co_await CartSnInputPage::open({list.get(), stock, checkStock, m_bm.status == 0});
    if (!self || !bill || index >= m_rows.size())
        co_return;
    const BillEdit edit(&m_bm);
    VSelectItem &row = m_rows[index];
    // Has to be set before the quantity: finishItemQty copies the serials from the row to the SKU
    // line.
    row.snList = *list;
    const double n = list->size();
    if (exchangeIn()) {
        addressRow(row);
        sku_level::setName(m_nameMap, rowKey(), row.name);
        SkuKey key = m_idMap;
        GoodsSku *sku = m_goods.findAddSku(key, m_nameMap);
        // Four serials on an exchange-in line are stored as -4.
        sku->setQty(-n);
        finishItemQty(sku, row);
    } else {
        // Five serials on a row at 3 add 2. With an unchanged number the difference is 0, yet the
        // call is still needed to store the changed serials.
        addItemQty(n - row.qty, row);
    }
    m_bm.refreshTotal();
}

void CartNormal::refresh()
{
    // The rows are read first, since rebuild draws from m_rows and not from the SKU lines.
    refreshVList();
    if (m_head)
        m_head->refresh();
    rebuild();
}

void CartNormal::rebuild()
{
    // A row's own editor can lead here through the notifier, so the old widgets may still be in
    // the middle of a handler.
    retireLayoutItems(m_body);
    m_body->addWidget(buildHeader());
    for (int i = 0; i < m_rows.size(); ++i)
        m_body->addWidget(buildRow(i));
    updateGeometry();
}

QWidget *CartNormal::buildHeader()
{
    QLabel *dimension = entryHeaderLabel(CartGoods::getSkuTypeName(int(m_goods.itemType)), Qt::AlignLeft);
    dimension->setObjectName(QStringLiteral("dimensionHeader"));
    QWidget *header = threeCells(dimension, priceSelectBtn(), qtyHeader(), 40);
    header->setObjectName(QStringLiteral("normalHeader"));
    return header;
}

QWidget *CartNormal::priceSelectBtn()
{
    QWidget *shown = nullptr;
    // Lines in this state have no price column; priceWidget returns null for them as well.
    if (m_goods.cartState == 1)
        return nullptr;
    if (stockTake()) {
        shown = headerLabel(tt(QStringLiteral("盘盈盘亏")));
    } else if (exchangeIn()) {
        shown = headerLabel(tt(QStringLiteral("换入价")));
    } else if (!BT::isSaleBill(m_bm.typeId)) {
        shown = headerLabel(tt(QStringLiteral("价格")));
    } else {
        shown = priceLevelMenu(m_goods, [this](qint64 levelId) { choosePriceLevel(levelId); });
    }
    shown->setObjectName(QStringLiteral("priceHeader"));
    return shown;
}

QWidget *CartNormal::qtyHeader()
{
    QWidget *shown = nullptr;
    // A bulk editor makes sense only for two rows or more, and not where quantities follow from
    // serial numbers.
    if (m_rows.size() < 2 || (m_goods.snState && !inTypes(m_bm.typeId, {3, 6}))) {
        shown = headerLabel(tt(QStringLiteral("数量")));
    } else if (exchangeIn()) {
        shown = headerLabel(tt(QStringLiteral("换入数量\n（负数代表入库）")));
    } else {
        QtyEditor::Params p;
        p.qty = 0;
        p.text = tt(QStringLiteral("批量"));
        // The editor's own quantity is fixed at 0, so the minus button goes by the quantity of the
        // whole goods line.
        p.alwaysShowMinus = m_goods.qty != 0;
        p.onAdd = [this] { addMultiItemQty(1); };
        p.onMinus = [this] { addMultiItemQty(-1); };
        p.onInput = [this](const QString &text) { inputMultiItemQty(text); };
        shown = new QtyEditor(p);
        shown->setObjectName(QStringLiteral("groupEditor"));
        return shown;
    }
    shown->setObjectName(QStringLiteral("qtyHeader"));
    return shown;
}

QWidget *CartNormal::buildRow(int index)
{
    const NormalLook look = NormalLook::current();
    const VSelectItem &row = m_rows.at(index);
    auto *left = new QWidget;
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 4, 0, 4);
    leftColumn->setSpacing(2);
    QLabel *name = plainLabel(row.name, look.nameSize, look.text);
    name->setObjectName(QStringLiteral("rowName"));
    name->setWordWrap(true);
    leftColumn->addWidget(name);
    if (m_goods.type != 1) {
        QString line;
        // A row in a larger unit shows its content, such as a rate of 12 followed by the base
        // unit's name. Rates 0 and 1 show the stock, which includes the secondary-unit row.
        if (row.unitRate != 0 && row.unitRate != 1)
            line = roundToQty(row.unitRate) + m_goods.unitName;
        else
            line = tt(QStringLiteral("库存")) + tt(QStringLiteral("：")) + roundToQty(row.stock);
        QLabel *stock = plainLabel(line, look.smallSize, look.grey);
        stock->setObjectName(QStringLiteral("rowStock"));
        leftColumn->addWidget(stock);
    }

    QWidget *right = nullptr;
    if (snEntry()) {
        QLabel *qty = plainLabel(roundToQty(row.qty), look.nameSize, look.text, QFont::Bold);
        qty->setAlignment(Qt::AlignCenter);
        right = qty;
    } else {
        QtyEditor::Params p;
        p.qty = row.qty;
        // Tells a row counted as 0 from one not counted yet.
        p.showZero = stockTake() && row.hasSku;
        p.signedNumber = m_bm.typeId == 19;
        // The handlers keep the index and look the row up when pressed, as the row's figures may
        // have been read again since drawing.
        p.onAdd = [this, index] {
            if (index < m_rows.size()) {
                const BillEdit edit(&m_bm);
                addItemQty(1, m_rows[index]);
                m_goods.refreshTotal();
            }
        };
        p.onMinus = [this, index] {
            if (index < m_rows.size()) {
                const BillEdit edit(&m_bm);
                addItemQty(-1, m_rows[index]);
                m_goods.refreshTotal();
            }
        };
        p.onInput = [this, index](const QString &text) {
            if (index < m_rows.size())
                inputItemQty(m_rows[index], text);
        };
        right = new QtyEditor(p);
    }
    right->setObjectName(QStringLiteral("rowQty"));

    QWidget *line = threeCells(left, priceWidget(index), right, look.rowHeight);
    line->setObjectName(QStringLiteral("normalRow%1").arg(index));
    if (!snEntry())
        return line;

    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("normalRow%1").arg(index));
    // The name moves to the host, so that a search by name finds one widget per row.
    line->setObjectName(QString());
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(2);
    column->addWidget(line);
    QString text;
    // Each serial is followed by a comma, the last one too, so the text is empty only when there
    // is nothing to list.
    for (const QString &sn : row.snList)
        text += sn + QStringLiteral(",");
    if (text.isEmpty())
        text = tt(QStringLiteral("录入序列号"));
    auto *box = new ClickArea([this, index] { editSn(index); });
    box->setObjectName(QStringLiteral("snBox"));
    // Qt does not paint a child widget's Window colour unless this is set.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, look.snFill);
    box->setPalette(pal);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(8, 6, 8, 6);
    QLabel *sns = plainLabel(text, look.smallSize, row.snList.isEmpty() ? look.grey : look.text);
    sns->setObjectName(QStringLiteral("snText"));
    sns->setWordWrap(true);
    boxLayout->addWidget(sns);
    auto *pad = new QHBoxLayout;
    pad->setContentsMargins(look.padding, 0, look.padding, 0);
    pad->addWidget(box);
    column->addLayout(pad);
    return host;
}

QWidget *CartNormal::priceWidget(int index)
{
    const NormalLook look = NormalLook::current();
    const VSelectItem &row = m_rows.at(index);
    if (m_goods.cartState == 1)
        return nullptr;
    if (stockTake()) {
        // A row not counted yet has no difference to show, although its diffQty is 0 as well.
        if (!row.hasSku)
            return nullptr;
        if (row.diffQty == 0) {
            ExIconButton::Params p;
            p.icon = kCheckGlyph;
            p.iconSize = 18;
            p.iconColor = look.loss;
            auto *check = new ExIconButton(p);
            check->setObjectName(QStringLiteral("rowDiffCheck"));
            return check;
        }
        // The word carries the sign and the figure is shown without it: 3 reads "盈：3" and -2 reads
        // "亏：2".
        const bool surplus = row.diffQty > 0;
        const QString text = tt(surplus ? QStringLiteral("盈") : QStringLiteral("亏")) + tt(QStringLiteral("：")) +
                             QStringLiteral("┋") + roundToQty(std::abs(row.diffQty)) + QStringLiteral("┋");
        SuperRichText::Options o;
        o.style = RichTextStyle{look.smallSize, QFont::Normal, look.text};
        o.textAlign = Qt::AlignCenter;
        auto *diff = new SuperRichText(
            {MarkerText(QStringLiteral("┋"), RichTextStyle{{}, QFont::Bold, surplus ? look.surplus : look.loss})}, text,
            o);
        diff->setObjectName(QStringLiteral("rowDiff"));
        return diff;
    }
    // The SKU line has one price, and it is shown and edited on the main row.
    if (row.isDual())
        return nullptr;
    // On these bill types the price is for reading only: it gets neither the edit icon nor a
    // handler.
    const bool fixed = inTypes(m_bm.typeId, {8, 9, 10, 19});
    PriceText::Params pp;
    // Rounded for display only; the row keeps its full price, which finishItemQty hands to the SKU
    // line.
    pp.price = roundTo(row.price, BillMath::priceDecimals());
    pp.hidden = pricesHidden();
    pp.priceStyle = TextStyle{13, QFont::Normal, look.text};
    ExIconButton::Params p;
    p.text = new PriceText(pp);
    if (!fixed) {
        p.icon = kEditGlyph;
        p.iconSize = 14;
        p.iconColor = look.primary;
        p.onPressed = [this, index] { editPrice(index); };
    }
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("rowPrice"));
    return button;
}
