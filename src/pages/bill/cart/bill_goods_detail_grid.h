#pragma once

#include "pages/bill/cart/bill_goods_card_parts.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class BM;
class BillBodyProvider;
class CartGoods;
class QVBoxLayout;

// One cell of the SKU detail grid: a centred text of up to ten lines over an equal share of its
// row, with a thin line at its right and, unless it merges with the cell below, at its bottom.
class BillGoodsDetailCell : public CardTapPart
{
    Q_OBJECT
public:
    struct Params
    {
        QString text;
        QColor colour;
        bool title = false;     // on the shaded title background
        bool bottomLine = true; // off where a variant or colour cell merges with the next row's
    };
    explicit BillGoodsDetailCell(Params params, QWidget *parent = nullptr);

    const QString &text() const { return m_params.text; }
    QColor colour() const { return m_params.colour; }
    bool bottomLine() const { return m_params.bottomLine; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList lines(int width) const;
    Params m_params;
};

// The grid of a goods line's SKU lines under the figures of its goods card: one row per SKU line,
// or one per batch of a SKU line that has batches, with the columns the goods needs. On a draft
// every value cell is typed or picked and a long press on a row deletes its SKU line or batch;
// on any bill a tap on a column title sorts the SKU lines. Sorting, batch codes and production
// dates redraw the grid alone; every other change recomputes the bill and tells the body, which
// builds the cards anew.
class BillGoodsDetailGrid : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::shared_ptr<CartGoods> goods;
        BM *bm = nullptr;
        BillBodyProvider *body = nullptr;
        // After the grid redrew itself with rows of its own: its owner takes the new height.
        std::function<void()> onRelayout;
    };
    explicit BillGoodsDetailGrid(Params params, QWidget *parent = nullptr);
    ~BillGoodsDetailGrid() override;

    // The columns, left to right: "spec", "color", "size", "batch", "expiry", "sn", "qty",
    // "dual", "price", "total".
    const QStringList &columns() const { return m_columns; }
    // The value rows below the title row.
    int rowCount() const { return m_rows.size(); }
    // The title cell of a column, and the cell of a column in a value row (nullptr without).
    BillGoodsDetailCell *title(const QString &column) const;
    BillGoodsDetailCell *cell(int row, const QString &column) const;
    // A value row as a whole, which a long press reaches.
    CardTapPart *row(int row) const;

    // Builds the rows again from the goods line as it is now.
    void redraw();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Row
    {
        CardTapPart *widget = nullptr;
        QList<BillGoodsDetailCell *> cells; // in the order of m_columns
    };
    void build();

    Params m_params;
    QStringList m_columns;
    QVBoxLayout *m_layout = nullptr;
    QList<BillGoodsDetailCell *> m_titles;
    QList<Row> m_rows;
};
