#pragma once

#include "model/bill/cart_goods.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class GoodsBatch;
class GoodsSku;
class SuperRichText;
class TextEditor;

// The small form in which one batch of a stock-in line is typed: its code, its production date
// and its quantity. Opened empty it adds batches to the SKU line of the caller's choice, one after
// another; opened with a batch it changes that batch.
class CartBatchInput : public QWidget
{
    Q_OBJECT
public:
    // What the form leaves behind once closed.
    struct Outcome
    {
        GoodsSku *sku = nullptr; // the SKU line that got at least one new batch
    };

    CartBatchInput(CartGoods &goods, GoodsBatch *batch, SkuKey idMap, SkuNames nameMap, QWidget *parent = nullptr);

    // Shows the form as a dialog and waits for it to close, however it closes: batches already
    // added are reported even when the dialog was dismissed.
    static QCoro::Task<GoodsSku *> open(CartGoods &goods, GoodsBatch *batch, SkuKey idMap, SkuNames nameMap);

    // Checks and stores the fields; false when a check failed (the user was told why).
    bool addBatch();

    GoodsSku *resultSku() const { return m_outcome->sku; }
    std::optional<QDateTime> expiryDate() const { return m_expiry; }
    bool dateError() const { return m_dateError; }
    TextEditor *codeEdit() const { return m_code; }
    TextEditor *dateEdit() const { return m_date; }
    TextEditor *qtyEdit() const { return m_qty; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void dateChanged(const QString &text);
    void refreshDateBox();
    // The quantity field's keyboard action, and "保存并继续": the next batch.
    void saveAndNext(bool toCode);
    void close();
    // Stock and cost of the batch from the line's stock batches (0 without a record).
    void takeStock(GoodsSku *sku, GoodsBatch *batch, const QString &code, const QString &date);
    // The production date as typed, written in the firm's format when it reads as a date.
    QString dateText() const;

    CartGoods &m_goods;
    GoodsBatch *m_batch = nullptr;
    SkuKey m_idMap;
    SkuNames m_nameMap;
    std::optional<QDateTime> m_expiry;
    bool m_dateError = false;
    bool m_focused = false;
    std::shared_ptr<Outcome> m_outcome = std::make_shared<Outcome>();
    TextEditor *m_code = nullptr;
    TextEditor *m_date = nullptr;
    TextEditor *m_qty = nullptr;
    SuperRichText *m_dateBox = nullptr;
};
