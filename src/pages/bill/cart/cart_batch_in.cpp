/*
 * Shows the batches of the SKU picked in the head, with a header row for bulk changes, one row per
 * batch and a button that adds another. The head's callback stores the picked ids and names, and
 * the other methods find the SKU through those ids again instead of keeping a pointer. Edits write
 * straight into the goods line, then roll batch quantities up into the SKU and the line total. The
 * bill's notifier answers a change with refresh(), which rebuilds the rows from the data, so the
 * widgets hold no state worth saving. Dialogs are awaited, and whatever may have gone meanwhile is
 * checked again afterwards.
 */
#include "pages/bill/cart/cart_batch_in.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bill_math.h"
#include "model/bill/bm.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "model/firm.h"
#include "model/user_rights.h"
#include "pages/bill/cart/cart_batch_input.h"
#include "pages/bill/cart/cart_select_sku_head.h"
#include "pages/bill/cart/entry_cells.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/dashed_button.h"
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

constexpr int kCheckGlyph = 58906;
constexpr int kAddGlyph = 0xE6E1;

// The sizes and colours of the page, from the theme in force.
struct BatchInLook : EntryLook
{
    QColor green = QColor::fromRgba(0xFF59B21E);
    QColor orange = QColor::fromRgba(0xFFFB7135);
    qreal baseSize = 11;
    qreal smallSize = 12;
    qreal codeSize = 13;
    qreal figureSize = 13.6;
    int headerHeight = 60;

    // Only the base part is read from the current look; the members declared here keep their
    // default values.
    static BatchInLook current() { return {EntryLook::current()}; }
};

// A row of three cells in the proportions 4 : 3 : 4.
QWidget *threeCells(QWidget *left, QWidget *middle, QWidget *right, int height)
{
    return entryCells(left, middle, right, {.factors = {4, 3, 4}, .height = height});
}

} // namespace

// The order matters: loadData() sets the ids the lookups need, and the head and m_body must exist
// before the closing refresh(), which draws the first rows without waiting for a change.
CartBatchIn::CartBatchIn(CartGoods &goods, BM &bm, QWidget *parent)
    : QWidget(parent), m_goods(goods), m_bm(bm), m_idMap(sku_level::emptyIds()), m_nameMap(sku_level::emptyNames())
{
    setObjectName(QStringLiteral("CartBatchIn"));
    loadData();
    m_head =
        new CartSelectSkuHead(m_goods, GoodsItemType::BATCH, m_bm, [this](const SkuKey &ids, const SkuNames &names) {
            m_idMap = ids;
            m_nameMap = names;
            refresh();
        });
    m_body = layOutEntryPage(this, m_head, 0);
    // The line notifies after every change made to it, here or elsewhere on the sheet.
    connect(m_bm.notifier(), &BillNotifier::changed, this, &CartBatchIn::refresh);
    refresh();
}

void CartBatchIn::loadData()
{
    // Runs before the stock batches are requested, because that request is made for the ids this
    // call fills in.
    pointAtFirstOptions(m_goods, m_idMap, m_nameMap);
    // Only the batch form reads the stock batches (book stock and cost of a typed batch): nothing
    // waits for them.
    m_goods.fillStockBatchList(m_idMap);
}

int CartBatchIn::rowHeight() const
{
    // The taller row makes room for the production date and the line below it, which batchCell()
    // adds for goods with expState set.
    return m_goods.expState ? 65 : 55;
}

// Looks the SKU up afresh on each call, since an edit can remove its line. Null means the picked
// ids have no line yet or no longer have one, and callers must expect that.
GoodsSku *CartBatchIn::currentSku() const
{
    SkuKey key = m_idMap;
    return m_goods.findSku(key);
}

// Button handlers keep a batch id and resolve it here when pressed, so a batch removed in the
// meantime gives null instead of a stale pointer.
GoodsBatch *CartBatchIn::batchOf(qint64 batchId) const
{
    GoodsSku *sku = currentSku();
    return sku ? sku->findBatchFromId(batchId) : nullptr;
}

// This one test switches the middle column from price to counted difference, adds the book stock
// to the batch cell and turns price editing off.
bool CartBatchIn::stockTake() const
{
    return m_bm.typeId == 10;
}

// Affects display only: the price shows as "***" and the price dialog opens empty, but a new price
// can still be typed.
bool CartBatchIn::pricesHidden() const
{
    return UserRights::masksCostOf(m_bm.typeId);
}

// Must follow changes to batch quantities, because the SKU's own quantity is a stored sum: batches
// of 3 and 5 give 8. The SKU is looked up here again, as the edit before may have removed it.
void CartBatchIn::refreshSkuQty()
{
    const BillEdit edit(&m_bm);
    if (GoodsSku *sku = currentSku()) {
        sku->setQty(sku->sumBatchQty());
        m_goods.refreshTotal();
    }
}

// Typing 5 sets the batch to 5, -2 leaves it alone with a message, and 0 removes it without
// asking. The SKU sum is not updated here; the caller does that with refreshSkuQty().
void CartBatchIn::editBatchQty(qint64 batchId, double x)
{
    GoodsSku *sku = currentSku();
    GoodsBatch *batch = batchOf(batchId);
    if (!sku || !batch)
        return;
    const BillEdit edit(&m_bm);
    if (x > 0) {
        batch->setQty(x);
    } else if (x < 0) {
        uiToast(tt(QStringLiteral("不允许输入负数!")));
    } else {
        // May take the SKU line, and then the goods line, away: nothing of them is touched after.
        sku->removeBatchById(batchId);
    }
}

// Applies a relative change and refuses a result below zero: 2 with -3 stays 2 and shows the
// message. Reaching exactly 0 goes through setQty and not through the removal that editBatchQty()
// does. The caller refreshes the sum.
void CartBatchIn::addBatchQty(qint64 batchId, double x)
{
    GoodsBatch *batch = batchOf(batchId);
    if (!batch)
        return;
    const BillEdit edit(&m_bm);
    if (batch->qty + x >= 0)
        batch->setQty(batch->qty + x);
    else
        uiToast(tt(QStringLiteral("不允许输入负数!")));
}

// Takes an id and not a pointer, because the batch may disappear while the question is open.
QCoro::Task<void> CartBatchIn::delBatchInfo(qint64 batchId)
{
    if (!batchOf(batchId))
        co_return;
    QPointer<CartBatchIn> self(this);
    const Alive bill = m_bm.alive();
    const bool sure = co_await showConfirmDialog(tt(QStringLiteral("确认删除当前批次吗？")));
    // Page and bill can both be destroyed during the wait, so neither may be touched before this
    // test.
    if (!sure || !self || !bill)
        co_return;
    GoodsSku *sku = currentSku();
    if (!sku)
        co_return;
    const BillEdit edit(&m_bm);
    // The SKU line stays, even without a batch left.
    sku->batchs.removeIf([batchId](const std::shared_ptr<GoodsBatch> &b) { return b->id == batchId; });
    refreshSkuQty();
}

// Gives the same quantity to each batch, not a share of it: batches of 2 and 4 with x = 5 become 5
// and 5, and the SKU 10. A negative x changes no batch.
void CartBatchIn::updateMultiItemQty(double x)
{
    GoodsSku *sku = currentSku();
    if (!sku)
        return;
    const BillEdit edit(&m_bm);
    if (x >= 0) {
        // The ids are copied first because editBatchQty() with 0 removes entries from the very
        // list being walked.
        QList<qint64> ids;
        for (const auto &b : sku->batchs)
            ids << b->id;
        for (qint64 id : ids)
            editBatchQty(id, x);
    }
    refreshSkuQty();
}

// Moves each batch by x and silently skips those that would fall below zero: with x = -1,
// quantities 0, 1 and 3 become 0, 0 and 2. The test here keeps addBatchQty() from showing a
// message for each skipped batch.
void CartBatchIn::addMultiItemQty(double x)
{
    GoodsSku *sku = currentSku();
    if (!sku)
        return;
    const BillEdit edit(&m_bm);
    for (const auto &b : sku->batchs) {
        if (b->qty + x >= 0)
            addBatchQty(b->id, x);
    }
    refreshSkuQty();
}

// Drops all batches at once but leaves the SKU line in place, with its quantity recomputed from
// the empty list.
void CartBatchIn::delMultiItemQty()
{
    GoodsSku *sku = currentSku();
    if (!sku)
        return;
    const BillEdit edit(&m_bm);
    sku->batchs.clear();
    refreshSkuQty();
}

// A null batch opens the form to add one, any other batch opens it for editing.
QCoro::Task<void> CartBatchIn::openGoodsBatchInput(GoodsBatch *batch)
{
    QPointer<CartBatchIn> self(this);
    const Alive bill = m_bm.alive();
    // Read before the wait, since the batch itself may no longer exist when the form closes.
    GoodsSku *edited = batch ? batch->sku : nullptr;
    GoodsSku *added = co_await CartBatchInput::open(m_goods, batch, m_idMap, m_nameMap);
    if (!self || !bill)
        co_return;
    const BillEdit edit(&m_bm);
    // The line's totals follow the batch form's work either way: a batch changed in place moves
    // the quantity and amount as much as a batch added.
    GoodsSku *sku = added ? added : edited;
    // The pointer comes from before or during the wait, so it is used only if the goods line still
    // lists that SKU.
    if (sku && m_goods.indexOfSku(sku) >= 0) {
        sku->setQty(sku->sumBatchQty());
        m_goods.refreshTotal();
    }
}

// The price belongs to the picked spec and not to one batch, so whichever row is pressed, the same
// price is edited. A cancelled dialog returns no value and changes nothing.
QCoro::Task<void> CartBatchIn::editPrice()
{
    if (stockTake())
        co_return;
    const Alive bill = m_bm.alive();
    QPointer<CartBatchIn> self(this);
    const BatchInLook look = BatchInLook::current();
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, false);
    args.decimalPlaces = BillMath::priceDecimals();
    args.maxLength = 8;
    // A figure the user may not see is not offered for editing either.
    args.iniValue = pricesHidden() ? QString() : roundToPrice(m_goods.getSpecPrice(sku_level::id(m_idMap, 0)));
    QLabel *note = plainLabel(tt(QStringLiteral("提示：手机版多批次入库只能统一改价, 电脑版可支持不同价格。")),
                              look.baseSize, look.grey);
    note->setObjectName(QStringLiteral("priceNote"));
    note->setWordWrap(true);
    note->setContentsMargins(20, 0, 20, 10);
    args.subTitle = note;
    const std::optional<QString> typed = co_await showInputDialog(tt(QStringLiteral("修改单价")), std::move(args));
    if (!typed || !self || !bill)
        co_return;
    setCartGoodsPrice(*typed);
}

// Writes the price to the SKU line, if there is one, and to the matching spec entry, so it is kept
// even while no SKU line exists. The total is recomputed last, after both are set.
void CartBatchIn::setCartGoodsPrice(const QString &text)
{
    const BillEdit edit(&m_bm);
    const double p = strToDouble(text);
    if (GoodsSku *sku = currentSku()) {
        sku->price = p;
        sku->cartPrice = p;
    }
    const qint64 specId = sku_level::id(m_idMap, 0);
    for (BillGoodsDataSpec &spec : m_goods.specList) {
        // A spec without an id counts as 0 and so matches when the picked id at level 0 is 0 as
        // well.
        if (spec.id.optional().value_or(0) == specId)
            spec.price = p;
    }
    m_goods.refreshTotal();
}

void CartBatchIn::refresh()
{
    if (m_head)
        m_head->refresh();
    rebuild();
}

// Replaces the whole body instead of updating rows. It can be set off by a button inside a row it
// replaces, as a quantity press changes the line and the notifier calls refresh().
void CartBatchIn::rebuild()
{
    GoodsSku *sku = currentSku();
    // Only ever grows: three rows of 55 make it at least 165, and it stays there when one of them
    // is deleted.
    if (sku)
        m_listHeight = std::max<int>(m_listHeight, int(sku->batchs.size()) * rowHeight());
    retireLayoutItems(m_body);
    m_body->addWidget(buildHeader(sku));
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("batchRows"));
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Without a SKU line the header shows 0 batches and the add button still appears, so the first
    // batch can be entered.
    if (sku) {
        int index = 0;
        for (const auto &batch : sku->batchs)
            rows->addWidget(buildRow(*batch, index++));
    }
    // Takes up the spare height, so the remaining rows stay at the top when the minimum height
    // exceeds what they need.
    rows->addStretch(1);
    // The rows keep the height of the longest list seen, so the sheet does not jump as batches go.
    m_rows->setMinimumHeight(m_listHeight);
    m_body->addWidget(m_rows);

    DashedButton::Params more;
    more.height = 44;
    more.margin = QMargins(12, 8, 12, 8);
    const BatchInLook look = BatchInLook::current();
    ExIconButton::Params title;
    title.icon = kAddGlyph;
    title.iconSize = 16;
    title.iconColor = look.grey;
    title.text = plainLabel(tt(QStringLiteral("更多批次")), look.smallSize, look.grey);
    title.infoStyle = ButtonInfoStyle::RIT;
    more.title = new ExIconButton(title);
    QPointer<CartBatchIn> self(this);
    // The press handler does not wait for the returned task; the coroutine goes on by itself and
    // checks the page when the form closes.
    more.onPressed = [self] {
        if (self)
            self->openGoodsBatchInput(nullptr);
    };
    auto *button = new DashedButton(more);
    button->setObjectName(QStringLiteral("moreBatch"));
    m_body->addWidget(button);
    updateGeometry();
}

QWidget *CartBatchIn::buildHeader(GoodsSku *sku)
{
    const BatchInLook look = BatchInLook::current();
    const qsizetype count = sku ? sku->batchs.size() : 0;
    QLabel *countLabel =
        entryHeaderLabel(ttArgs(QStringLiteral("共%s个批次"), {QString::number(count)}), Qt::AlignLeft);
    countLabel->setObjectName(QStringLiteral("batchCount"));
    QLabel *priceTitle =
        entryHeaderLabel(tt(stockTake() ? QStringLiteral("盈亏数") : QStringLiteral("单价")), Qt::AlignCenter);
    priceTitle->setObjectName(QStringLiteral("priceTitle"));
    QWidget *group = nullptr;
    // With no batches there is nothing to change in bulk, so the third cell stays empty.
    if (sku && !sku->batchs.isEmpty()) {
        QtyEditor::Params p;
        // The editor stands for no single batch, so it starts at 0 with a caption, and its buttons
        // send relative steps of 1 to the batches.
        p.qty = 0;
        p.text = tt(QStringLiteral("批量"));
        p.alwaysShowMinus = true;
        if (m_goods.cartState != 0)
            p.iconColor = look.green;
        p.onAdd = [this] { addMultiItemQty(1); };
        p.onMinus = [this] { addMultiItemQty(-1); };
        // Typing 12 sets each batch to 12, while input that converts to 0 clears the batch list
        // without a question.
        p.onInput = [this](const QString &text) {
            const double v = strToDouble(text);
            if (v != 0)
                updateMultiItemQty(v);
            else
                delMultiItemQty();
        };
        group = new QtyEditor(p);
        group->setObjectName(QStringLiteral("groupEditor"));
    }
    QWidget *header = threeCells(countLabel, priceTitle, group, look.headerHeight);
    header->setObjectName(QStringLiteral("batchHeader"));
    return header;
}

QWidget *CartBatchIn::buildRow(GoodsBatch &batch, int index)
{
    const BatchInLook look = BatchInLook::current();
    const qint64 id = batch.id;
    QtyEditor::Params p;
    p.qty = batch.qty;
    p.text = QString();
    if (m_goods.cartState != 0)
        p.style = TextStyle{look.figureSize, QFont::Bold, look.green};
    // The edit scope spans both calls, so the batch change and the new SKU sum belong to one edit.
    p.onAdd = [this, id] {
        const BillEdit edit(&m_bm);
        addBatchQty(id, 1);
        refreshSkuQty();
    };
    p.onMinus = [this, id] {
        GoodsBatch *b = batchOf(id);
        if (!b)
            return;
        // From 3 the minus button goes to 2; from exactly 1 it asks whether to delete the batch
        // instead of leaving it at 0; from 0.5 the step is refused by addBatchQty().
        if (b->qty == 1) {
            delBatchInfo(id);
            return;
        }
        const BillEdit edit(&m_bm);
        addBatchQty(id, -1);
        refreshSkuQty();
    };
    p.onInput = [this, id](const QString &text) {
        const BillEdit edit(&m_bm);
        editBatchQty(id, strToDouble(text));
        refreshSkuQty();
    };
    auto *qty = new QtyEditor(p);
    qty->setObjectName(QStringLiteral("rowQty"));
    QWidget *row = threeCells(batchCell(batch), stockTake() ? takeStockWidget(batch) : priceCell(), qty, rowHeight());
    row->setObjectName(QStringLiteral("batchRow%1").arg(index));
    return row;
}

// Builds one string in which paired marker characters enclose the parts with their own style.
// Goods with expState get the production date; the last line is the book stock in a stock take,
// otherwise the expiry date if expState is set.
QWidget *CartBatchIn::batchCell(GoodsBatch &batch)
{
    const BatchInLook look = BatchInLook::current();
    const bool shelfLife = m_goods.expState;
    QString text = tt(QStringLiteral("批号")) + QStringLiteral("\n┋") + batch.code + QStringLiteral("┋");
    if (shelfLife)
        text += QStringLiteral("\n") + tt(QStringLiteral("生产")) + QStringLiteral(" ‖") + batch.prodDateText() +
                QStringLiteral("‖");
    if (stockTake()) {
        text += QStringLiteral("\n") + tt(QStringLiteral("库存数")) + QStringLiteral(" ‖") +
                roundToQty(batch.stockQty) + QStringLiteral("‖");
    } else if (shelfLife) {
        // The shelf life in days is added as seconds: 30 days are 2,592,000. Without a production
        // date the text between the markers is empty.
        const QString expiry =
            batch.prodDate ? timeToDate(batch.prodDate->addSecs(m_goods.expDays * 24 * 60 * 60)) : QString();
        // The marker chooses the style: an expired batch gets the one with the expired colour,
        // others the plain one.
        const QString marker = batch.isExpire() ? QStringLiteral("‡") : QStringLiteral("‖");
        text += QStringLiteral("\n") + tt(QStringLiteral("到期")) + QStringLiteral(" ") + marker + expiry + marker;
    }
    const RichTextStyle code =
        shelfLife ? RichTextStyle{look.codeSize, {}, {}} : RichTextStyle{look.smallSize, QFont::Bold, look.primary};
    SuperRichText::Options o;
    o.style = RichTextStyle{look.baseSize, QFont::Normal, look.grey};
    auto *label = new SuperRichText({MarkerText(QStringLiteral("┋"), code),
                                     MarkerText(QStringLiteral("‖"), RichTextStyle{look.smallSize, {}, {}}),
                                     MarkerText(QStringLiteral("‡"), RichTextStyle{look.smallSize, {}, look.expired})},
                                    text, o);
    label->setObjectName(QStringLiteral("batchText"));
    const qint64 id = batch.id;
    QPointer<CartBatchIn> self(this);
    ExIconButton::Params p;
    p.text = label;
    p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.padding = QMargins(0, 2, 0, 2);
    // A press edits the batch and a long press asks to delete it. Both do nothing if the page has
    // gone, and the press also if the batch has.
    p.onPressed = [self, id] {
        if (!self)
            return;
        if (GoodsBatch *b = self->batchOf(id))
            self->openGoodsBatchInput(b);
    };
    p.onLongPress = [self, id] {
        if (self)
            self->delBatchInfo(id);
    };
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("batchCell"));
    return button;
}

QWidget *CartBatchIn::priceCell()
{
    // Null leaves the middle cell empty, which also removes the only way from this page into
    // editPrice().
    if (m_goods.cartState != 0)
        return nullptr;
    const BatchInLook look = BatchInLook::current();
    const double price = m_goods.getSpecPrice(sku_level::id(m_idMap, 0));
    const QString shown = pricesHidden() ? QStringLiteral("***") : roundToPrice(price);
    ExIconButton::Params p;
    p.text = plainLabel(shown, look.smallSize, look.primary, QFont::Bold);
    QPointer<CartBatchIn> self(this);
    p.onPressed = [self] {
        if (self)
            self->editPrice();
    };
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("rowPrice"));
    return button;
}

// trcheck: shown
QWidget *CartBatchIn::takeStockWidget(const GoodsBatch &batch)
{
    const BatchInLook look = BatchInLook::current();
    // A quantity of 0 shows nothing, even when the book stock is not 0, so a batch not yet counted
    // is not reported as a loss.
    if (batch.qty == 0)
        return nullptr;
    const double diff = batch.qty - batch.stockQty;
    if (diff == 0) {
        ExIconButton::Params p;
        p.icon = kCheckGlyph;
        p.iconSize = 16;
        p.iconColor = look.grey;
        auto *mark = new ExIconButton(p);
        mark->setObjectName(QStringLiteral("rowDiffMark"));
        return mark;
    }
    // With a book stock of 15, a count of 18 shows "盈: 3" in orange and a count of 12 shows "亏: 3"
    // in green. The word carries the sign, so the figure is printed as an absolute value.
    const bool gain = diff > 0;
    const QString text = tt(gain ? QStringLiteral("盈") : QStringLiteral("亏")) + QStringLiteral(": ┋") +
                         roundToQty(std::abs(diff)) + QStringLiteral("┋");
    SuperRichText::Options o;
    o.style = RichTextStyle{look.baseSize, QFont::Normal, look.grey};
    o.textAlign = Qt::AlignCenter;
    auto *label = new SuperRichText(
        {MarkerText(QStringLiteral("┋"), RichTextStyle{look.figureSize, QFont::Bold, gain ? look.orange : look.green})},
        text, o);
    label->setObjectName(QStringLiteral("rowDiff"));
    return label;
}
// trcheck: end
