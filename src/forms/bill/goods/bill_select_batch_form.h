#pragma once

#include "model/bill/picker_records.h"
#include "util/life_guard.h"
#include "widgets/list/paged_load.h"
#include "widgets/mouse/desktop_keyboard_press.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class BM;
class CartGoods;
class GoodsPickerHead;
class GoodsSku;
class MousePanScrollView;
class QKeyEvent;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The batch picker of a goods line: the batches in stock of one SKU in one warehouse, with their
// code, production and expiry dates, cost price and stock, one of which goes back to the goods
// bill form. Another warehouse chosen in the stock bar lists that warehouse's batches instead.
class BillSelectBatchForm : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        BM *bm = nullptr;
        CartGoods *goods = nullptr;    // the goods line whose batches are listed
        GoodsSku *sku = nullptr;       // its SKU line: the batches' SKU and unit rate
        std::optional<QString> format; // the dates' pattern; none: the firm's date format
    };

    static constexpr int kDialogWidth = 700;

    explicit BillSelectBatchForm(Params params, QWidget *parent = nullptr);
    ~BillSelectBatchForm() override;

    // Opens the picker in a dialog over the main window; the chosen batch row, or none when the
    // dialog was closed without one.
    static QCoro::Task<std::optional<BillGoodsItem>> select(Params params);

    const QList<BillGoodsItem> &rows() const { return m_rows; }
    std::optional<int> highlighted() const { return m_highlighted; }
    qint64 currWhseId() const { return m_currWhseId; }
    const QString &currWhseName() const { return m_currWhseName; }
    // A load of the batches runs.
    bool isLoading() const { return m_paging.loading; }
    GoodsPickerHead *head() const { return m_head; }
    // The titles of the columns shown, and one line's cell widgets (row widgets in list order).
    QStringList columnTitles() const;
    QList<QWidget *> lineWidgets() const { return m_lines; }
    QLabel *emptyText() const { return m_empty; }

private:
    enum class Column
    {
        Spec,
        BatchCode,
        ProdDate,
        ExpDate,
        Price,
        Stock
    };

    QCoro::Task<void> initList();
    QCoro::Task<void> initBatchList();
    void onWhseChanged(qint64 whseId, const QString &whseName);
    KeyEventResult onKey(QKeyEvent *event);
    void highlight(std::optional<int> row);
    void choose(std::optional<int> row);
    void rebuildLines();
    QString cellText(const BillGoodsItem &row, Column column) const;

    BM *m_bm = nullptr;
    CartGoods *m_goods = nullptr;
    GoodsSku *m_sku = nullptr;
    // Keep the goods line and SKU line while the picker shows them (none for lines that are not
    // shared-owned); the bill itself belongs to the form that opened the picker.
    std::shared_ptr<CartGoods> m_goodsHold;
    std::shared_ptr<GoodsSku> m_skuHold;
    Alive m_bmAlive;
    QString m_format;
    QList<Column> m_columns;
    bool m_maskCost = false;

    QList<BillGoodsItem> m_rows;
    qint64 m_currWhseId = 0;
    QString m_currWhseName;
    std::optional<int> m_highlighted;
    // One load at a time; a warehouse chosen meanwhile is loaded when it ends.
    PagedLoad m_paging;

    GoodsPickerHead *m_head = nullptr;
    QStackedWidget *m_body = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QVBoxLayout *m_lineLayout = nullptr;
    QList<QWidget *> m_lines;
    QLabel *m_empty = nullptr;
    LifeGuard m_life;
};
