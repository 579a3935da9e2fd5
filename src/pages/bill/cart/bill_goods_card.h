#pragma once

#include <qcoro/qcorotask.h>

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class BM;
class BillBodyProvider;
class CardTapPart;
class CartGoods;
class PointerWatch;
class SuperRichText;

// The card of one goods line on the phone bill page: the goods, its stock, quantities, price
// and amount; on a draft the place where the line is changed (a tap on the head opens the entry
// sheet, the three figures are typed, a long press opens the line menu, a slide offers deletion).
// Built anew whenever the bill's body redraws: it reads every figure at build, owns nothing and
// asks nothing of the server until a tap. Every change it makes ends with the bill's totals and
// a notification of the body.
class BillGoodsCard : public QWidget
{
    Q_OBJECT
public:
    // index: the card's position in its list; expand: a finished-goods line of an assembly bill.
    BillGoodsCard(std::shared_ptr<CartGoods> goods, BillBodyProvider &body, int index, bool expand, BM &bm,
                  QWidget *parent = nullptr);
    ~BillGoodsCard() override;

    int index() const { return m_index; }
    // Whether the line, or what the card shows of the bill, changed since the card was built: a
    // list that keeps its cards across redraws builds a stale one anew.
    bool stale() const { return shownState() != m_shown; }

    // The parts a tap reaches (tests and the bench tap them; nullptr where the card has none).
    CardTapPart *headPart() const { return m_head; }
    CardTapPart *stockPart() const { return m_stock; }
    CardTapPart *orderTag() const { return m_orderTag; }
    // The quantity figure: a tap types the quantity (or opens the entry sheet of a multi-variant line).
    CardTapPart *qtyPart() const { return m_qty; }
    CardTapPart *execPart() const { return m_exec; }
    CardTapPart *pricePart() const { return m_price; }
    // The amount, or the stock-take difference, or the old price.
    CardTapPart *rightPart() const { return m_right; }
    CardTapPart *deleteAction() const { return m_action; }
    QWidget *topDivider() const { return m_divider; }
    QWidget *detailGrid() const { return m_detailGrid; }
    QWidget *forwardArrow() const { return m_arrow; }
    SuperRichText *stockText() const { return m_stockText; }

    // Whether the card can be slid open (drafts only), and how far it is open now.
    bool slidable() const { return m_slidable; }
    int slideOffset() const { return m_offset; }
    // Tests shorten the hold that makes a long press.
    void setLongPressMs(int ms) { m_longPress.setInterval(ms); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // What the work of a tap holds: the line, the bill and the body, never the card.
    struct Line;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the card's figures are drawn from, as one text.
    QString shownState() const;
    QString m_shown;
    void build();
    QWidget *buildHead();
    QWidget *buildFigures();
    QWidget *buildQtyPart();
    QWidget *buildPricePart();
    QWidget *buildRightPart();
    // The SKU detail grid (BillGoodsDetailGrid).
    QWidget *buildDetailGrid();
    void refreshStockLine();

    bool onPointer(QObject *target, QEvent *event);
    CardTapPart *tapPartAt(QObject *target) const;
    CardTapPart *holdPartAt(QObject *target) const;
    void place();
    int actionWidth() const { return width() / 4; }

    std::shared_ptr<Line> line() const;

    std::shared_ptr<CartGoods> m_goods;
    BillBodyProvider &m_body;
    int m_index = 0;
    bool m_expand = false;
    BM &m_bm;
    bool m_draft = false;
    bool m_slidable = false;

    QWidget *m_content = nullptr;
    QWidget *m_divider = nullptr;
    CardTapPart *m_head = nullptr;
    CardTapPart *m_stock = nullptr;
    SuperRichText *m_stockText = nullptr;
    // Whether the stock text is marked as gone.
    bool m_stockOut = false;
    CardTapPart *m_orderTag = nullptr;
    CardTapPart *m_qty = nullptr;
    CardTapPart *m_exec = nullptr;
    CardTapPart *m_price = nullptr;
    CardTapPart *m_right = nullptr;
    CardTapPart *m_action = nullptr;
    QWidget *m_detailGrid = nullptr;
    QWidget *m_arrow = nullptr;

    PointerWatch *m_watch = nullptr;
    QTimer m_longPress;
    QPointer<CardTapPart> m_pressPart;
    QPointer<CardTapPart> m_holdPart;
    QPoint m_pressAt;
    int m_offset = 0;
    int m_startOffset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_moved = false;
    bool m_longFired = false;
};
