/*
 * Shows the picked goods' code, name and shelf life above a scrolling row of warehouse stocks, and
 * tells the owner which warehouse the user clicks. The constructor copies what it needs from the
 * parameters, lays out an empty row and then starts the single stock request. Both the answer and
 * a change of warehouse go through a full rebuild of the entries, since an entry's colours are
 * fixed when it is made.
 */
#include "forms/bill/goods/bill_goods_stock_bar.h"

#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "util/translate.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/qty_text.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Encloses the stretches of a rich text that get a style of their own: a code A1 is written ┋A1┋
// and drawn in the style its MarkerText names.
const QString kMark = QStringLiteral("┋");
constexpr int kHeadHeight = 50;
constexpr int kHeadGap = 40;
constexpr int kRowGap = 10;
constexpr double kEntrySize = 13;
constexpr double kHeadSize = 14.2;
constexpr double kShelfLifeSize = 12;
constexpr int kEntrySpacing = 20;

// One warehouse of the row; the texts inside let the mouse through so the whole entry is the
// click target.
class StockEntry : public QWidget
{
public:
    explicit StockEntry(std::function<void()> onClick) : m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a left button released inside the entry counts, so a press can be cancelled by
        // dragging off it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// For these bill types entryQty adds the ordered quantity to the stock.
bool isOrderType(qint64 typeId)
{
    return typeId == 3 || typeId == 6;
}

} // namespace

BillGoodsStockBar::BillGoodsStockBar(Params params, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(params.onChanged)), m_currWhseId(params.whseId)
{
    setObjectName(QStringLiteral("goodsStockBar"));
    const ThemeData &theme = currentTheme();
    const CartGoods *goods = params.goods;
    const GoodsSku *sku = params.sku;
    // The bill given by the caller comes before the one the goods line belongs to. With neither,
    // the type stays 0, which is not an order type.
    if (params.bm)
        m_typeId = params.bm->typeId;
    else if (goods && goods->bm)
        m_typeId = goods->bm->typeId;

    QString code, name;
    bool shelfLife = false;
    qint64 expDays = 0;
    if (goods) {
        m_goodsId = goods->id.value_or(0);
        m_unitType = goods->unitType;
        m_defaultSpecId = goods->defaultSpecId;
        m_unit = goods->unitName;
        code = goods->code;
        name = goods->name;
        shelfLife = goods->expState;
        expDays = goods->expDays;
    }
    // Runs after the goods block because the SKU line's unit name replaces the goods' own;
    // entryQty converts to that unit where needed.
    if (sku) {
        m_hasSku = true;
        // A spec of 0 is treated like a missing one, so the stock request gets no spec instead of
        // 0.
        if (const std::optional<qint64> spec = sku->skuId(0); spec && *spec != 0)
            m_skuSpecId = spec;
        m_skuUnitRate = sku->unitRate;
        m_unit = sku->skuName(0);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QWidget;
    head->setFixedHeight(kHeadHeight);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, kHeadGap, 0);
    headRow->setSpacing(0);
    const RichTextStyle bold{kHeadSize, int(QFont::Bold), theme.components.textColor};
    auto *codeName = new SuperRichText(
        {MarkerText(kMark, bold)}, kMark + code + kMark + QStringLiteral(" ") + name,
        SuperRichText::Options{.style = bold, .softWrap = false, .maxLines = 1, .overflow = TextOverflow::Ellipsis});
    codeName->setObjectName(QStringLiteral("stockBarCodeName"));
    // The text's own width is ignored in the layout, so a long name is cut with an ellipsis
    // instead of widening the bar.
    codeName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    headRow->addWidget(codeName, 1, Qt::AlignBottom);
    if (shelfLife) {
        const QColor grey = theme.page.secondaryText;
        const RichTextStyle small{kShelfLifeSize, int(QFont::Normal), grey};
        const RichTextStyle number{kShelfLifeSize, int(QFont::Bold), grey};
        auto *life = new SuperRichText(
            {MarkerText(kMark, number)},
            QStringLiteral("（") + tt(QStringLiteral("保质期")) + tt(QStringLiteral("：")) + kMark +
                QString::number(expDays) + kMark + QStringLiteral(" ") + tt(QStringLiteral("天")) +
                QStringLiteral("）"),
            SuperRichText::Options{
                .style = small, .textAlign = Qt::AlignRight, .maxLines = 2, .overflow = TextOverflow::Ellipsis});
        life->setObjectName(QStringLiteral("stockBarShelfLife"));
        headRow->addWidget(life, 0, Qt::AlignBottom | Qt::AlignRight);
    }
    column->addWidget(head);
    column->addSpacing(kRowGap);

    auto *row = new QWidget;
    m_entryRow = new QHBoxLayout(row);
    m_entryRow->setContentsMargins(0, 0, 0, 0);
    m_entryRow->setSpacing(kEntrySpacing);
    // The stretch stays last; entries are inserted before it and so keep to the left.
    m_entryRow->addStretch();
    auto *scroll = new MousePanScrollView(row, MousePanScrollViewOptions{.scrollDirection = Qt::Horizontal});
    scroll->setObjectName(QStringLiteral("stockBarScroll"));
    // One line of entries, as high before the stock arrives as after it.
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scroll->setFixedHeight(QFontMetrics(TextStyle{kEntrySize}.font()).height() + kRowGap);
    column->addWidget(scroll);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes last because the answer fills m_entryRow, which must exist by then. The constructor
    // does not wait for it, so the bar appears with an empty row.
    loadGoodsStockList();
}

QCoro::Task<void> BillGoodsStockBar::loadGoodsStockList()
{
    // Watched from before the request: the picker may close while it runs, and the answer must
    // then not touch the bar.
    const Alive alive = m_life.watch();
    // For unit type 3 the default spec replaces the SKU's, even when the SKU line has one;
    // entryQty makes up for this by converting the quantity.
    std::optional<qint64> spec = m_skuSpecId;
    // Goods sold in several packages hold their stock on the default package only.
    if (m_unitType == 3)
        spec = m_defaultSpecId;
    QList<GoodsStockDistributeData> list = co_await BM::loadBillGoodsStockList(m_goodsId, spec);
    if (!alive)
        co_return;
    m_stockList = std::move(list);
    // Set for an empty answer too, so isLoaded tells "no stock" from "not answered yet".
    m_loaded = true;
    rebuildEntries();
}

// With a stock of 100 and 20 on order, bill type 3 shows 120 and a type that is not an order shows
// 100. If the SKU line is of unit type 3 with a rate of 12, the 120 becomes 10 of its packages. A
// rate of 0 skips the division.
double BillGoodsStockBar::entryQty(const GoodsStockDistributeData &row) const
{
    double qty = row.qty;
    if (isOrderType(m_typeId))
        qty += row.orderQty;
    if (m_hasSku && m_unitType == 3 && m_skuUnitRate != 0)
        qty /= m_skuUnitRate;
    return qty;
}

void BillGoodsStockBar::rebuildEntries()
{
    // Deletion is deferred, so the old entries may still be in the layout while the new ones are
    // inserted from index 0, ahead of them.
    for (QWidget *entry : std::as_const(m_entries))
        entry->deleteLater();
    m_entries.clear();
    const ThemeData &theme = currentTheme();
    int at = 0;
    for (const GoodsStockDistributeData &record : std::as_const(m_stockList)) {
        // A record without a warehouse id is never highlighted, not even when the current id is 0.
        const bool current = record.whseId && *record.whseId == m_currWhseId;
        const QColor color = current ? theme.primary : theme.components.textColor;
        const TextStyle style{kEntrySize, QFont::Normal, color};
        // Handled after the click's event: the owner may close the picker, and this bar with it,
        // when it is told of the new warehouse.
        auto *entry = new StockEntry([this, record] {
            // The record is captured by value, so the click does not depend on the entry or the
            // stock list still being there. With the bar as the context object, Qt drops the call
            // if the bar is destroyed first.
            QMetaObject::invokeMethod(
                this, [this, record] { onEntryClicked(record); }, Qt::QueuedConnection);
        });
        entry->setObjectName(QStringLiteral("stockBarEntry"));
        auto *line = new QHBoxLayout(entry);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto *unit = plainLabel(QStringLiteral(" ") + m_unit, kEntrySize, color);
        unit->setObjectName(QStringLiteral("stockBarUnit"));
        // The unit label is handed over as the trailing widget, so the entry reads as warehouse,
        // quantity and unit in one line.
        auto *text =
            new QtyText(QtyText::Params{.title = record.whseName.value_or(QString()) + tt(QStringLiteral("：")),
                                        .style = style,
                                        .qty = entryQty(record),
                                        .markStyle = style,
                                        .trailing = unit});
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QWidget *child : text->findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(text);
        m_entryRow->insertWidget(at++, entry);
        m_entries << entry;
    }
}

void BillGoodsStockBar::onEntryClicked(const GoodsStockDistributeData &row)
{
    // An entry without a warehouse cannot become the picker's warehouse.
    if (!row.whseId || *row.whseId == m_currWhseId)
        return;
    // The new id is stored before the rebuild, which compares each record with it to choose the
    // highlighted entry.
    m_currWhseId = *row.whseId;
    const QString name = row.whseName.value_or(QString());
    rebuildEntries();
    // The owner is told last, when the bar already shows the new choice; no member is used after
    // the call, as the owner may close the picker in it.
    if (m_onChanged)
        m_onChanged(m_currWhseId, name);
}
