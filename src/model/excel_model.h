#pragma once

#include "util/json.h"
#include "util/result.h"

#include "model/xlsx_reader.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class BM;
class CartGoods;
class GoodsBatch;
class GoodsSku;

// One cell of a spreadsheet row: absent, text, integer, decimal number or boolean.
using ExcelCell = std::variant<std::monostate, QString, qint64, double, bool>;
// A row of cells, the first going to column A.
using ExcelRow = QList<ExcelCell>;

// The style of every cell of one row.
struct ExcelCellStyle
{
    bool bold = false;
    std::optional<double> fontSize; // points
    QString fontColor;              // eight-digit ARGB hex ("FF1094E2"); empty: the default colour
};

// Row position in the row list (0-based) -> the style of that row's cells.
using ExcelRowStyles = QMap<int, ExcelCellStyle>;

// A workbook row that the bill-line import did not take: the message, which begins with the sheet
// row number, and the row's cells as texts, A onward.
struct ExcelImportFailure
{
    QString title;
    QStringList row;
};

// The spreadsheet writer: every spreadsheet of the program is written here, into the one sheet of
// a new workbook, and handed to the user through the save dialog. The dialog is the screen opened
// under the route "saveFileDialog" (arguments: "title", "fileName", "mimeType"), which answers the
// chosen path, or nothing when cancelled.
class ExcelModel
{
public:
    ExcelModel() = delete;

    static inline const QString saveRoute = QStringLiteral("saveFileDialog");
    static inline const QString mimeType =
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

    // Writes the rows, asks where to save "fileName.xlsx" and saves there; says where it went, or
    // shows the failure as a toast. Completes once the file is written or the dialog cancelled.
    static QCoro::Task<void> exportExcelFile(QString fileName, QList<ExcelRow> rows,
                                             std::optional<ExcelRowStyles> rowStyle = std::nullopt);

    // A phone report as a title, subtitle, header, data rows formatted by column kind ("title,q"
    // quantity, ",t" amount, ",p" price, ",d" discount) and a totals row. When not every page has
    // been loaded the user confirms first.
    static QCoro::Task<void> exportReportExcel(QList<Json> records, QString subtitle, QStringList keys,
                                               QStringList columns, bool allLoaded, QString title);

    // --- goods import ----------------------------------------------------------------------
    // The sample prices of a template row with this price base, one per price level of the firm.
    static QList<qint64> getPriceCols(double base);
    // The goods import template, built from the firm's price levels, attributes, colour and size
    // names and warehouses, saved as "货品导入模板".
    static QCoro::Task<void> downloadExcelGoods();
    // Picks a filled goods template and uploads it, with its questions, progress and result.
    static QCoro::Task<void> uploadExcelGoods();
    // The rows of the goods import template (title, notes, header, ten samples).
    static QList<ExcelRow> goodsTemplateRows();
    // The named dialog of an accepted goods upload: arguments {"code", "msg", "data": the Base64
    // of the workbook of refused rows}; answers nothing.
    static inline const QString goodsUploadResultRoute = QStringLiteral("ExcelGoodsUploadResult");

    // --- customer and supplier import (title "客户": customers; any other: suppliers) --------
    static QCoro::Task<void> shareExcelTp(QString title);
    static QCoro::Task<void> uploadExcelTp(QString title);
    // The rows of the partner import template of the title.
    static QList<ExcelRow> tpTemplateRows(const QString &title);
    // The named dialog of an accepted partner upload: arguments {"title", "code", "msg", "data"}.
    static inline const QString tpUploadResultRoute = QStringLiteral("ExcelTpUploadResult");

    // --- bill lines from a workbook ------------------------------------------------------------
    // Called for every goods line that an import of bill lines adds to the bill, right after it
    // was added and totalled, with its one SKU line and its batch (none without batch).
    using ImportedLine = std::function<void(CartGoods &goods, GoodsSku *sku, GoodsBatch *batch)>;
    // The named dialog of the instructions: arguments {"typeId"}; answers the accepted sheet
    // (an XlsxSheet in the QVariant), or nothing when it was closed without one.
    static inline const QString importDialogRoute = QStringLiteral("BillExcelImportDialog");
    // The named dialog of the result: arguments {"typeId", "counted", "failures": [{"title",
    // "row": [texts]}]}; not awaited.
    static inline const QString importResultRoute = QStringLiteral("BillExcelImportResult");
    // Reads a workbook of bill lines into the bill: the instructions dialog, the layout check, one
    // match request and a goods line per row, with a result dialog while the bill form (form) is
    // still open. expand: the lines go to the form's second grid. False when no workbook was
    // accepted; true once rows were processed, also when some failed.
    static QCoro::Task<bool> importExcelBill(BM &bm, QPointer<QObject> form, bool expand, ImportedLine onLine);

    // What became of a workbook picked for the bill-line import.
    struct BillWorkbook
    {
        enum class Outcome
        {
            Accepted, // sheet holds the rows to import
            Retry,    // message: why the layout was refused; the instructions stay open
            Failed,   // message: the reading error; the instructions close without a workbook
        };
        Outcome outcome = Outcome::Failed;
        XlsxSheet sheet;
        QString message;
    };
    // Opens the file at path as a workbook of bill lines and checks its layout (20 titles in the
    // first row, at most 500 rows).
    static BillWorkbook openBillWorkbook(const QString &path);

    // The 20 column titles of a workbook of bill lines, in the wording of the bill type (type 19,
    // the stock-in with signed quantities, names prices and custom fields otherwise).
    static ExcelRow billImportTitles(int typeId);
    // The sample workbook of bill lines: the titles and nine sample lines, saved as "单据导入商品".
    static QCoro::Task<void> downloadBillExcelGoods(int typeId);
    // The rows an import of bill lines refused, under the same titles so that a corrected file
    // imports again, one row of 20 texts per entry; saved as "单据未导入明细".
    static QCoro::Task<void> downloadErrorBillImportGoods(int typeId, QList<ExcelImportFailure> failures);

    // The xlsx file of the rows at path (no dialog): the encoding step of exportExcelFile.
    static Result<void> writeWorkbook(const QString &path, const QList<ExcelRow> &rows,
                                      const ExcelRowStyles &rowStyle = {});
    // The rows exportReportExcel writes.
    static QList<ExcelRow> reportRows(const QList<Json> &records, const QString &subtitle, const QStringList &keys,
                                      const QStringList &columns, const QString &title);
};
