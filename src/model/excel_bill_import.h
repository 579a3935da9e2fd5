#pragma once

// The run of one bill-line import and its row steps, for the import itself, its tests and the
// benchmark. Not for screens: they call ExcelModel::importExcelBill.

#include "entity/bill/bill_import_goods_entity.h"
#include "model/bill/bill_edit.h"
#include "model/excel_model.h"
#include "util/life_guard.h"

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One import of workbook rows into a bill: the bill, the grid the lines go to, the line callback,
// the goods the server found, the rows refused and the rows counted. The whole run is one edit of
// the bill; every wait inside it stands the edit aside. The run stops, without another question,
// callback or dialog, once the bill or its form is gone.
class BillImportRun
{
public:
    // The workbook's columns A to T.
    enum Column
    {
        ColCode,
        ColName,
        ColUnit,
        ColSpec,
        ColRate,
        ColColor,
        ColSize,
        ColQty,
        ColPrice,
        ColDualQty,
        ColDualName,
        ColBatch,
        ColProdDate,
        ColExpDays,
        ColSn,
        ColWhse,
        ColComment,
        ColCustom1,
        ColCustom2,
        ColCustom3,
    };

    // form: the bill form; none means the caller has no form to tell (no callback, no dialog).
    BillImportRun(BM &bm, QPointer<QObject> form, bool expand, ExcelModel::ImportedLine onLine);
    BillImportRun(const BillImportRun &) = delete;
    BillImportRun &operator=(const BillImportRun &) = delete;

    // The whole run over an accepted sheet: progress, the one match request, every row, then the
    // result dialog while the form is open. Lines taken stay in the bill whatever happens.
    QCoro::Task<void> run(XlsxSheet sheet);

    // Whether the first row's A and B hold the titles "货号" and "品名".
    static bool isTitleRow(const QStringList &row);
    // The goods the server found, matched to rows from here on.
    void setMatches(QList<BillImportGoodsData> matches);

    // One counted row (n its sheet number, 1 for the first): the row steps in order, then the
    // hand-over. A failed step records its failure and the row leaves nothing in the bill.
    QCoro::Task<void> takeRow(QStringList row, int n);

    // --- the row steps ------------------------------------------------------------------------
    // A new line of the bill (not yet in it): the first found goods fitting A and B, else a new
    // goods.
    std::shared_ptr<CartGoods> _addCartGoods(const QString &code, const QString &name, const QStringList &row);
    // The line's one SKU with its variant, colour, size, quantities and price; none when the row
    // failed or the run stopped.
    QCoro::Task<GoodsSku *> _addGoodsSku(std::shared_ptr<CartGoods> line, QStringList row, int n);
    // The batch of L and M (none when both are empty) in batch; false when the row failed.
    bool _addSkuBatch(CartGoods &line, GoodsSku &sku, const QStringList &row, int n, GoodsBatch *&batch);
    // The serial numbers of O; false when the row failed.
    bool _addSnList(CartGoods &line, GoodsSku &sku, const QStringList &row, int n);
    // The warehouse pair of the line's grid: the one named in P (created after a question), else
    // the bill's.
    QCoro::Task<void> _addWarehouse(std::shared_ptr<CartGoods> line, QStringList row, int n);
    // Appends the line to the bill, takes the tracked price when I is empty, totals the line and
    // tells the form.
    QCoro::Task<void> _handOver(std::shared_ptr<CartGoods> line, GoodsSku *sku, GoodsBatch *batch, QStringList row);

    // True once the bill or (when one was given) its form is gone.
    bool stopped() const { return !m_bill || (m_hadForm && !m_form); }

    const QList<ExcelImportFailure> &failures() const { return m_failures; }
    int counted() const { return m_counted; }

private:
    void fail(const QString &title, const QStringList &row);
    // The price level whose tracked prices a line without a price takes; none: no lookup.
    std::optional<qint64> trackLevel() const;
    // The matched goods of that code and name (the row's texts), or none.
    BillImportGoodsData *findMatch(const QString &code, const QString &name);

    BM &m_bm;
    Alive m_bill;
    QPointer<QObject> m_form;
    bool m_hadForm = false;
    bool m_expand = false;
    ExcelModel::ImportedLine m_onLine;
    BillEdit m_edit;
    QList<BillImportGoodsData> m_matches;
    // First match by upper-cased code and name, by code alone and by name alone.
    QHash<QString, qsizetype> m_byCodeName;
    QHash<QString, qsizetype> m_byCode;
    QHash<QString, qsizetype> m_byName;
    QList<ExcelImportFailure> m_failures;
    int m_counted = 0;
};
