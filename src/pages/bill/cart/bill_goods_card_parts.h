#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class BM;
class CartGoods;

// A region of the goods card that may react to a tap or a long press. The card routes the pointer
// itself (the slide, the long press and the taps), so a part only holds what a tap or a hold does;
// one without handlers is inert. The innermost tappable part under a press takes the tap, the
// innermost holdable one the long press (drafts only).
class CardTapPart : public QWidget
{
    Q_OBJECT
public:
    explicit CardTapPart(QWidget *parent = nullptr) : QWidget(parent) {}

    bool tappable() const { return bool(m_onTap); }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    // What a tap does; it holds nothing of the card, so it may run once the card is gone.
    std::function<void()> handler() const { return m_onTap; }

    bool holdable() const { return bool(m_onHold); }
    void setOnHold(std::function<void()> onHold) { m_onHold = std::move(onHold); }
    std::function<void()> holdHandler() const { return m_onHold; }

private:
    std::function<void()> m_onTap;
    std::function<void()> m_onHold;
};

// The texts of the goods card, read from the goods line as it is now. "┋" encloses the figure
// the card highlights.
namespace BillGoodsCardText {

// Code and name joined, in the order of the firm's goods fields.
QString title(const CartGoods &goods);
// The warehouse and stock line; empty when the line shows nothing there (service goods have a
// tag instead). `finished`: the card of a finished-goods line, which names the second warehouse.
QString stockLine(const CartGoods &goods, const BM &bm, bool finished);
// The stock figure as the stock line shows it.
QString stockFigure(const CartGoods &goods);
// Short name of the bill type, ":┋", the normal-state quantity, "┋" and the unit.
QString qtyLine(const CartGoods &goods, const BM &bm);
// "赠送"/"换入" and their quantities; empty without such SKU lines.
QString giftLine(const CartGoods &goods);
QString exchangeLine(const CartGoods &goods);
// "到货"/"发货" and the line's outstanding quantity; empty where the card shows none.
QString execLine(const CartGoods &goods, const BM &bm);
// "单价" (or "新价") with the deal price enclosed.
QString priceLine(const CartGoods &goods, const BM &bm);
// "盘盈"/"盘亏" with the signed difference enclosed.
QString stockTakeLine(const CartGoods &goods);
// The line's promotions and discounts, joined with ",".
QString discountText(const CartGoods &goods);
// Amount minus cost, negated on sales returns.
double profit(const CartGoods &goods, qint64 billType);
// Whether the card shows the SKU detail grid under its figures.
bool showsDetailGrid(const CartGoods &goods);

} // namespace BillGoodsCardText
