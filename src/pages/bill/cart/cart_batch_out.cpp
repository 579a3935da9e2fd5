/*
 * Shows the stock batches of the chosen SKU as rows and lets the user set how much is taken from
 * each. m_rows is a working copy: setStockSpecBatchInfo() filters it from the goods line's stock
 * list and fills in the quantities held by the SKU line's own batches. Edits go to the goods line,
 * whose bill then signals a change, and refresh() derives the rows again and rebuilds the widgets.
 * Loading stock, dialogs and price levels are coroutines, so they check after waiting that the
 * page still exists.
 */
#include "pages/bill/cart/cart_batch_out.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "pages/bill/cart/entry_cells.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kEditGlyph = 58945;

// The sizes and colours of the page, from the theme in force.
struct BatchOutLook : EntryLook
{
    QColor orange = QColor::fromRgba(0xFFFB7135);
    QColor warn = QColor::fromRgba(0xFFEEA300);
    qreal priceSize = 13.6;
    int headerHeight = 40;

    // Only the base part is filled from EntryLook::current(); the members declared here keep their
    // defaults.
    static BatchOutLook current() { return {EntryLook::current()}; }
};

// A row of three cells in the proportions 3 : 3 : 4.
QWidget *threeCells(QWidget *left, QWidget *middle, QWidget *right, int height)
{
    return entryCells(left, middle, right, {.factors = {3, 3, 4}, .height = height, .fixedHeight = true});
}

SuperRichText *marked(const QString &text, RichTextStyle base, RichTextStyle emphasis,
                      Qt::Alignment align = Qt::AlignLeft)
{
    SuperRichText::Options o;
    o.style = base;
    o.textAlign = align;
    return new SuperRichText({MarkerText(QStringLiteral("┋"), emphasis)}, text, o);
}

// A row missing its quantities counts as holding and taking nothing.
double rowStock(const StockGoodsBatchData &row)
{
    // isSet() is tested first, so stockQty() is not called on a row without a quantity.
    return row.qty.isSet() ? row.stockQty() : 0;
}

double rowTaken(const StockGoodsBatchData &row)
{
    return row.inputQty.optional().value_or(0);
}

} // namespace

// The first options are picked before the head is built, so head and rows start from the same
// choice. The page is drawn at once from the stock list the line already holds, then loadData()
// fetches the list for that choice and draws again.
CartBatchOut::CartBatchOut(CartGoods &goods, BM &bm, QWidget *parent)
    : QWidget(parent), m_goods(goods), m_bm(bm), m_idMap(sku_level::emptyIds()), m_nameMap(sku_level::emptyNames())
{
    setObjectName(QStringLiteral("CartBatchOut"));
    pointAtFirstOptions(m_goods, m_idMap, m_nameMap);
    m_head = new CartSelectSkuHead(m_goods, GoodsItemType::BATCH, m_bm,
                                   [this](const SkuKey &ids, const SkuNames &names) { skuChosen(ids, names); });
    m_body = layOutEntryPage(this, m_head, 0);
    // The line notifies after every change made to it, here or elsewhere on the sheet.
    connect(m_bm.notifier(), &BillNotifier::changed, this, &CartBatchOut::refresh);
    refresh();
    loadData();
}

QCoro::Task<void> CartBatchOut::loadData()
{
    QPointer<CartBatchOut> self(this);
    const Alive bill = m_bm.alive();
    BillEdit edit(&m_bm);
    co_await edit.wait(m_goods.fillStockBatchList(m_idMap));
    // The page or the bill may be gone once the wait ends, and refresh() uses both.
    if (self && bill)
        refresh();
}

// Ids and names are taken by value because the coroutine goes on after the head's callback has
// returned. They are stored before the wait, so a redraw in the meantime already filters by the
// new choice.
QCoro::Task<void> CartBatchOut::skuChosen(SkuKey ids, SkuNames names)
{
    m_idMap = ids;
    m_nameMap = names;
    QPointer<CartBatchOut> self(this);
    const Alive bill = m_bm.alive();
    BillEdit edit(&m_bm);
    co_await edit.wait(m_goods.fillStockBatchList(ids));
    if (self && bill)
        refresh();
}

bool CartBatchOut::pricesHidden() const
{
    return UserRights::masksCostOf(m_bm.typeId);
}

QColor CartBatchOut::stateColor() const
{
    const std::optional<quint32> argb = m_goods.stateColor();
    return argb ? QColor::fromRgba(*argb) : BatchOutLook::current().text;
}

// Writes the stock row's date the way prodDateText() is compared with it, and falls back to the
// raw text when it cannot be read. Lookups of a batch on the SKU line must go through this, or one
// batch would look like two.
QString CartBatchOut::rowDate(const StockGoodsBatchData &row)
{
    return timeStrToDate(row.prodDate).valueOr(row.prodDate);
}

// Level 0 of the key is the unit, 1 the size and 2 the colour, and an id of 0 sets no filter. With
// colour 7 and size 0, rows of colour 7 in any size stay, while a row without a colour counts as 0
// and is dropped. The quantities typed earlier are not carried over from the old rows but read
// back from the SKU line.
void CartBatchOut::setStockSpecBatchInfo()
{
    const qint64 color = sku_level::id(m_idMap, 2);
    const qint64 size = sku_level::id(m_idMap, 1);
    m_rows.clear();
    for (const StockGoodsBatchData &b : m_goods.stockBatchList) {
        if (color != 0 && b.colorId.value_or(0) != color)
            continue;
        if (size != 0 && b.sizeId.value_or(0) != size)
            continue;
        m_rows.append(b);
    }
    m_listHeight = std::max<int>(m_listHeight, int(m_rows.size()) * rowHeight());
    SkuKey key = m_idMap;
    const GoodsSku *sku = m_goods.findSku(key);
    if (!sku) {
        // Without a SKU line nothing has been taken yet. For unit type 3 the rate comes from the
        // chosen unit in the spec list, and stays 0 if that unit is not listed; for other types
        // the rows keep the rate they came with.
        double rate = 0;
        bool severalUnits = m_goods.unitType == 3;
        if (severalUnits) {
            const qint64 specId = sku_level::id(m_idMap, 0);
            for (const BillGoodsDataSpec &s : m_goods.specList)
                if (s.id.optional().value_or(0) == specId)
                    rate = s.unitRate;
        }
        for (StockGoodsBatchData &row : m_rows) {
            row.inputQty = 0.0;
            if (severalUnits)
                row.unitRate = rate;
        }
        return;
    }
    // Lines in cart state 2 store their batches with a negative quantity, while the rows work with
    // positive ones: a batch of -3 is shown as 3 taken.
    const bool exchangeIn = sku->cartState == 2;
    for (StockGoodsBatchData &row : m_rows) {
        const QString date = rowDate(row);
        double taken = 0;
        for (const auto &b : sku->batchs) {
            if (b->code == row.code && b->prodDateText() == date) {
                taken = exchangeIn ? -b->qty : b->qty;
                break;
            }
        }
        row.inputQty = taken;
        row.unitRate = sku->unitRate;
    }
}

// x is a change, not a new quantity. With 5 in stock and 4 taken, +1 gives 5 and passes, while +2
// gives 6 and is refused before anything is touched. A result of 0 or less removes the batch from
// the SKU line; taking 1 from 0.5 does so too.
void CartBatchOut::addBatchQty(int index, double x)
{
    if (index < 0 || index >= m_rows.size())
        return;
    StockGoodsBatchData &row = m_rows[index];
    if (rowTaken(row) + x > rowStock(row)) {
        uiToast(tt(QStringLiteral("库存不足！")));
        return;
    }
    const BillEdit edit(&m_bm);
    row.inputQty = rowTaken(row) + x;
    const QString date = rowDate(row);
    SkuKey key = m_idMap;
    if (rowTaken(row) > 0) {
        GoodsSku *sku = m_goods.findAddSku(key, m_nameMap);
        if (m_goods.cartState == 1)
            sku->cartPrice = 0;
        GoodsBatch *batch = sku->findAddBatch(row.code, std::nullopt, date);
        batch->code = row.code;
        batch->setProdDate(date);
        // The sign follows the cart state: one more taken turns 3 into 4 on an ordinary line, and
        // -3 into -4 in state 2.
        batch->setQty(sku->cartState == 2 ? batch->qty - x : batch->qty + x);
    } else if (GoodsSku *sku = m_goods.findSku(key)) {
        // May take the SKU line, and then the goods line, away. Where nothing was taken there
        // is nothing to give back, and no SKU line is made for it.
        sku->removeBatch(row.code, date);
    }
    // The line is looked up afresh because removeBatch() may have taken it away. Its quantity is
    // then the sum of its batches, so 2 and 3 give 5, and this must be set before the totals of
    // the goods line are worked out.
    SkuKey again = m_idMap;
    if (GoodsSku *left = m_goods.findSku(again))
        left->setQty(left->sumBatchQty());
    m_goods.refreshTotal();
}

QCoro::Task<void> CartBatchOut::inputBatchQty(int index)
{
    if (index < 0 || index >= m_rows.size())
        co_return;
    QPointer<CartBatchOut> self(this);
    const Alive bill = m_bm.alive();
    // Code and date are copied before the dialog opens, since a refresh during the wait replaces
    // m_rows and may shift the index.
    const QString code = m_rows.at(index).code;
    const QString date = m_rows.at(index).prodDate;
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, false);
    args.decimalPlaces = BillMath::qtyDecimals();
    const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("输入数量")), std::move(args));
    if (!typed || !self || !bill)
        co_return;
    // The rows were drawn again meanwhile: the same batch is found again by code and date.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).code == code && m_rows.at(i).prodDate == date) {
            // The user types the full quantity, and addBatchQty() wants the difference: 10 typed
            // with 4 taken passes +6, and 0 passes -4, which removes the batch. The taken amount
            // is read now, not before the dialog, so changes made meanwhile are counted.
            addBatchQty(i, strToDouble(*typed) - rowTaken(m_rows.at(i)));
            co_return;
        }
    }
}

// On bills of type 8, 9, 10 and 19 a press on the price does nothing. Type 4 also needs the firm's
// permission to change prices, and a missing setting counts as no permission.
QCoro::Task<void> CartBatchOut::editPrice()
{
    const qint64 type = m_bm.typeId;
    if (type == 8 || type == 9 || type == 10 || type == 19)
        co_return;
    if (type == 4 && !Firm::data.modifySalePrice.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改单价！")));
        co_return;
    }
    QPointer<CartBatchOut> self(this);
    const Alive bill = m_bm.alive();
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, false);
    args.decimalPlaces = BillMath::priceDecimals();
    const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("输入单价")), std::move(args));
    if (!typed || !self || !bill)
        co_return;
    const BillEdit edit(&m_bm);
    // The price is set by unit alone: the size and colour of the current choice are not passed on.
    m_goods.updateGoodsCartPrice(strToDouble(*typed), sku_level::id(m_idMap, 0));
    m_goods.refreshTotal();
}

// The new level must be in place before getSpecPrice() is asked, hence the wait first. The price
// of each unit is then copied to the SKU lines of that unit, whatever their size or colour; lines
// in cart state 1 keep the price they have. The totals come last, as they depend on these prices.
QCoro::Task<void> CartBatchOut::choosePriceLevel(qint64 levelId)
{
    QPointer<CartBatchOut> self(this);
    CartGoods &goods = m_goods;
    BillEdit edit(&m_bm);
    co_await edit.wait(goods.setsPriceType(levelId));
    if (!self)
        co_return;
    for (const BillGoodsDataSpec &spec : goods.specList) {
        const qint64 specId = spec.id.optional().value_or(0);
        const double p = goods.getSpecPrice(specId);
        for (const auto &sku : goods.itemList) {
            if (sku->skuId(0).value_or(0) == specId && sku->cartState != 1)
                sku->cartPrice = p;
        }
    }
    goods.refreshTotal();
}

// The order matters: the header's count and the row widgets are built from m_rows, so the rows
// must be derived before rebuild() runs.
void CartBatchOut::refresh()
{
    setStockSpecBatchInfo();
    if (m_head)
        m_head->refresh();
    rebuild();
}

void CartBatchOut::rebuild()
{
    // A press on a row button can lead back here through the bill's change signal, while that
    // button's handler is still running. The old widgets are therefore handed to
    // retireLayoutItems() and not deleted in this method.
    retireLayoutItems(m_body);
    m_body->addWidget(buildHeader());
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("batchRows"));
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < m_rows.size(); ++i)
        column->addWidget(buildRow(i));
    column->addStretch(1);
    // The rows keep the height of the longest list seen, so the sheet does not jump.
    rows->setMinimumHeight(m_listHeight);
    m_body->addWidget(rows);
    updateGeometry();
}

QWidget *CartBatchOut::buildHeader()
{
    const BatchOutLook look = BatchOutLook::current();
    QLabel *count =
        entryHeaderLabel(ttArgs(QStringLiteral("当前共%s个批次"), {QString::number(m_rows.size())}), Qt::AlignLeft);
    count->setObjectName(QStringLiteral("batchCount"));
    QLabel *qty = entryHeaderLabel(tt(QStringLiteral("数量")), Qt::AlignCenter);
    qty->setObjectName(QStringLiteral("qtyTitle"));
    QWidget *header = threeCells(count, priceTitle(), qty, look.headerHeight);
    header->setObjectName(QStringLiteral("batchHeader"));
    return header;
}

// Returns null when the column needs no title, which leaves the middle cell empty. On types 4 and
// 5 that is the case in cart state 1, and in state 0 when no price levels are offered.
QWidget *CartBatchOut::priceTitle()
{
    QWidget *shown = nullptr;
    if (m_bm.typeId == 4 || m_bm.typeId == 5) {
        if (m_goods.cartState == 0 && offersPriceLevels()) {
            QPointer<CartBatchOut> self(this);
            shown = priceLevelMenu(m_goods, [self](qint64 levelId) {
                if (self)
                    self->choosePriceLevel(levelId);
            });
        } else if (m_goods.cartState == 2) {
            shown = entryHeaderLabel(tt(QStringLiteral("换入价格")), Qt::AlignCenter);
        }
    } else {
        shown = entryHeaderLabel(tt(QStringLiteral("价格")), Qt::AlignCenter);
    }
    if (shown)
        shown->setObjectName(QStringLiteral("priceTitle"));
    return shown;
}

// The index is built into the row's button handlers. It stays valid because m_rows is filled again
// only in refresh(), which then replaces the row widgets as well.
QWidget *CartBatchOut::buildRow(int index)
{
    QWidget *row = threeCells(batchCell(m_rows.at(index)), priceCell(), qtyCell(index), rowHeight());
    row->setObjectName(QStringLiteral("batchRow%1").arg(index));
    return row;
}

QWidget *CartBatchOut::batchCell(const StockGoodsBatchData &row)
{
    const BatchOutLook look = BatchOutLook::current();
    const double taken = rowTaken(row);
    const double stock = rowStock(row);
    RichTextStyle codeStyle{11, QFont::Normal, look.grey};
    // A batch with nothing taken stays grey, one taken beyond its stock turns orange, and
    // otherwise the code takes the colour of the cart state.
    if (taken != 0)
        codeStyle =
            taken > stock ? RichTextStyle{11, QFont::Bold, look.orange} : RichTextStyle{12, QFont::Bold, stateColor()};
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("batchCell"));
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(1);
    // Goods with shelf life need the lines below for expiry and days left, so the code shares a
    // line with its title; without them it gets a line of its own.
    const QString gap = m_goods.expState ? QString() : QStringLiteral("\n");
    SuperRichText::Options o;
    o.style = codeStyle;
    auto *code = new SuperRichText({}, tt(QStringLiteral("批号")) + tt(QStringLiteral("：")) + gap + row.code, o);
    code->setObjectName(QStringLiteral("batchCode"));
    column->addWidget(code);
    if (m_goods.expState) {
        std::optional<QDateTime> expiry;
        if (!row.prodDate.isEmpty()) {
            if (const auto read = strToDate(row.prodDate); read.ok() && read.value())
                expiry = read.value()->addSecs(m_goods.expDays * 24 * 60 * 60);
        }
        QLabel *end =
            plainLabel(tt(QStringLiteral("到期")) + tt(QStringLiteral("：")) + timeToDate(expiry), 11, look.grey);
        end->setObjectName(QStringLiteral("batchExpiry"));
        column->addWidget(end);
        qint64 days = 0;
        // Rounded down and not toward zero: an expiry 12 hours before the start of the day is -0.5
        // days and becomes -1, so it reads as overdue. Cutting off the fraction would give 0,
        // which is shown as due today.
        if (expiry)
            days = qint64(std::floor(double(TimeUtils::dayStart().secsTo(*expiry)) / (24 * 60 * 60)));
        // A batch without a production date has no expiry: it is never shown as due.
        QString text;
        if (expiry && days >= 1)
            text = ttArgs(QStringLiteral("剩余%s天"), {QString::number(days)});
        else if (expiry && days < 0)
            text = ttArgs(QStringLiteral("过期%s天"), {QString::number(-days)});
        else if (expiry)
            text = tt(QStringLiteral("已到期"));
        QColor color = look.grey;
        QFont::Weight weight = QFont::Normal;
        // The limit itself is not included: with warnDays at 7, a batch with 6 days left is
        // coloured and one with 7 stays grey.
        if (expiry && days < m_goods.warnDays) {
            color = days < 0 ? look.expired : look.warn;
            weight = days < 0 ? QFont::Bold : QFont::Normal;
        }
        QLabel *left = plainLabel(text, 11, color, weight);
        left->setObjectName(QStringLiteral("batchDays"));
        column->addWidget(left);
    }
    return cell;
}

// Lines in cart state 1 show no price, and the null return leaves the cell empty.
QWidget *CartBatchOut::priceCell()
{
    if (m_goods.cartState == 1)
        return nullptr;
    const BatchOutLook look = BatchOutLook::current();
    // getSpecPrice() takes unit, colour, size, while the key's levels run unit, size, colour; that
    // is why level 2 is passed before level 1.
    const double price =
        m_goods.getSpecPrice(sku_level::id(m_idMap, 0), sku_level::id(m_idMap, 2), sku_level::id(m_idMap, 1));
    const QString shown = pricesHidden() ? QStringLiteral("***") : roundToPrice(price);
    ExIconButton::Params p;
    p.text = plainLabel(shown, look.priceSize, stateColor(), QFont::Bold);
    p.icon = kEditGlyph;
    p.iconSize = 14;
    p.iconColor = look.primary;
    QPointer<CartBatchOut> self(this);
    p.onPressed = [self] {
        if (self)
            self->editPrice();
    };
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("rowPrice"));
    return button;
}

QWidget *CartBatchOut::qtyCell(int index)
{
    const BatchOutLook look = BatchOutLook::current();
    const StockGoodsBatchData &row = m_rows.at(index);
    const double taken = rowTaken(row);
    const double stock = rowStock(row);
    RichTextStyle base{10, QFont::Normal, look.grey};
    // Caption and numbers are styled apart. With 5 in stock, taking 5 puts the caption in the
    // primary colour to show the batch is used up, and 6 turns both orange. The test for 0 keeps
    // an empty batch with nothing taken grey.
    if (taken > stock)
        base = RichTextStyle{10, QFont::Bold, look.orange};
    else if (taken == stock && stock != 0)
        base = RichTextStyle{10, QFont::Normal, look.primary};
    RichTextStyle emphasis{11, QFont::Normal, look.grey};
    if (taken > stock)
        emphasis = RichTextStyle{13, QFont::Bold, look.orange};
    else if (taken > 0)
        emphasis = RichTextStyle{13, QFont::Bold, stateColor()};

    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    QPointer<CartBatchOut> self(this);
    // The lambda itself captures by reference because it runs only within this method. The press
    // handler inside outlives the method, so it holds its own copies of the guard pointer, the
    // index and the step.
    const auto stepButton = [&](int glyph, double step, const char *name) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = 20;
        p.iconColor = look.primary;
        p.onPressed = [self, index, step] {
            if (self)
                self->addBatchQty(index, step);
        };
        auto *button = new ExIconButton(p);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    // Minus appears once something has been taken, while plus is shown even at the stock limit,
    // where addBatchQty() refuses the step with a message.
    if (taken > 0)
        line->addWidget(stepButton(QtyEditor::kMinusGlyph, -1, "rowMinus"), 0, Qt::AlignVCenter);
    const QString text = tt(QStringLiteral("库存")) + QStringLiteral("/") + tt(QStringLiteral("出库")) +
                         QStringLiteral("\n┋") + roundToQty(stock) + QStringLiteral(" / ") + roundToQty(taken) +
                         QStringLiteral("┋");
    ExIconButton::Params tp;
    tp.text = marked(text, base, emphasis, Qt::AlignHCenter);
    tp.onPressed = [self, index] {
        if (self)
            self->inputBatchQty(index);
    };
    auto *stockText = new ExIconButton(tp);
    stockText->setObjectName(QStringLiteral("rowStock"));
    // The width hint of the text is ignored, so long numbers do not push the step buttons out of
    // the cell; the text takes the space between them.
    stockText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(stockText, 1);
    line->addWidget(stepButton(QtyEditor::kPlusGlyph, 1, "rowPlus"), 0, Qt::AlignVCenter);
    return cell;
}
