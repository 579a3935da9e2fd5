#pragma once

#include "entity/other/prt_field_entity.h"
#include "entity/other/prt_template_entity.h"
#include "entity/other/template_list_entity.h"
#include "util/enums.h"
#include "util/json.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Widths of rows and cells are counted in character units: the width of one half-width character
// of the print font. Paper lengths are in points (1/72 inch), pixel widths in printer dots.

// Page size and margins of a PDF page, in points; a roll has an infinite height.
struct PrintPageFormat
{
    double width = 0;
    double height = 0;
    double marginTop = 0;
    double marginBottom = 0;
    double marginLeft = 0;
    double marginRight = 0;
};

// Margins of a paper, in points.
struct PrintPageMargins
{
    double mLeft = 0;
    double mRight = 0;
    double mTop = 0;
    double mBottom = 0;
};

// One paper. The print screens copy the chosen template's page settings into the entry they use,
// so the fields stay writable.
class PrintPageType
{
public:
    PrintPageType(QString title, bool isRoll, double width, double pixelWidth, double height, int paperWidth,
                  int printType, PrintPageMargins margins = {});

    // The paper's name in the current language.
    QString title() const;
    double marginSumHorz() const { return mLeft + mRight; }
    PrintPageFormat getFormat() const;
    // Takes a template's page setup: its division (none is one part per sheet), print type,
    // orientation, page-number corner and the margins it names.
    void applyTemplate(const PrtTemplateData &tmpl);

    bool isRoll = false;
    double width = 0;      // printable width
    double pixelWidth = 0; // printable width in dots
    double height = 0;     // sheet height; infinity for rolls
    double mLeft = 0;
    double mRight = 0;
    double mTop = 0;
    double mBottom = 0;
    int pageDiv = 1;    // equal parts a sheet is cut into
    int paperWidth = 0; // nominal width in millimetres
    int printType = 0;  // 0 continuous, 1 sheet in pageDiv parts, 2 paged, 3 paged with subtotals
    bool landscape = false;
    int pageNo = 0;          // page-number corner, 0 none
    double customHeight = 0; // continuous forms: sheet height fixed at print time; 0 means height

private:
    QString m_title;
};

// The nine papers, built on first use; a template's "page_type" indexes it.
QList<PrintPageType> &PAGE_TYPES();

// One cell of a laid-out row.
class PrintCell
{
public:
    explicit PrintCell(std::optional<QString> value, PrtTemplateDataRowField field, QList<int> tCols = {});

    // Width of text in this cell's units: a code unit above 255 counts 2 x (field width + 1),
    // any other (field width + 1), scaled by englishCharScale on the desktop; truncated.
    int getValueLength(const QString &text) const;
    // The longest leading part of text that fits charWidth.
    QString subStrValue(const QString &text) const;
    // text padded with spaces to charWidth by the field's alignment; a text too wide stays as it is.
    QString fillSpaceChar(const QString &text) const;
    // Fetches the goods photo at url and learns its shape; any failure leaves imageRatio none.
    QCoro::Task<void> initImageInfo(QString url);

    PrtTemplateDataRowField field;
    QString value;     // text of the first printed line
    int charWidth = 1; // width in units
    std::optional<QByteArray> pdfImage;
    QString imageUrl;
    std::optional<double> imageRatio; // photo height / width, when known and wanted
    int imageLines = 1;
    std::optional<QByteArray> bytes; // photo thumbnail, or the image chosen in the editor
    QString fileKey;                 // upload name of a newly chosen image
    QString text;                    // the full cleaned text
    QStringList lines;               // text cut into printed lines
    QList<int> tCols;                // a total cell: the columns it spans
    // The amount behind a capital cell, rounded to its printed decimals: the words are made from
    // its plain digits, never from text in the firm's number style.
    std::optional<double> amount;
    // value opens with the space that keeps the cell apart from the one before it (a row
    // without bars); a row laid out again takes that space off before it lays the text out.
    bool spaced = false;
};

// Cells are shared: the row layout changes them in place and later total rows read the widths of
// the very cells an earlier row laid out.
using PrintCellPtr = std::shared_ptr<PrintCell>;

// One printed line or band.
struct PrintRow
{
    PrintRow();

    // Height of an image row drawn width wide.
    double getRowImageHeight(double width) const;

    // ---- Template editor operations on this row's template fields.
    // The cells' copies of a field and the row's selection follow every change of the field.

    // What addField is told; a value left out comes from the catalogue entry, or the default.
    struct AddFieldOpts
    {
        int align = 0;
        std::optional<QByteArray> bytes;
        std::optional<QString> exValue;
        std::optional<PrtFieldDataFieldList> field; // the catalogue entry
        std::optional<QString> fileKey;
        std::optional<qint64> flexValue; // none: the average of the row's cells
        int height = 0;
        std::optional<QString> style;
        std::optional<QString> value;
        int width = 0;
    };

    // True when a field is selected; a row of one field selects it. Otherwise tells the user to
    // pick a column first.
    bool setSelectField();
    // Adds a field of type ("field", "text", "image", "qrcode") after the selection, or at the
    // end, selects it and numbers the columns from 0.
    void addField(const QString &type, AddFieldOpts opts);
    void addField(const QString &type);
    // The average flex weight of cells, at least 1.
    static int getAvgFlexValue(const QList<PrintCellPtr> &cells);
    // Removes field and its cells; the totals lose its column and the columns after it move up.
    void removeField(const PrtTemplateDataRowField &field);
    // Moves the selection one column towards the start (forward) or the end.
    void moveSelectField(bool forward);
    void setSelectFieldAlign(int align);
    void setSelectFieldWrap(WrapType wrapType);
    void setSelectFieldWidthScale(double scale);
    void setSelectFieldHeightScale(double scale);
    // One flex step wider (at most 127) or narrower (at least 1).
    void setSelectFiledWide(bool wider);
    void toggleSelectFieldDoubleWidth();
    void toggleSelectFieldDoubleHeight();
    // The selection is shown across columns, or back as second-level detail; one field at most
    // is across.
    void toggleSelectFiledPivot();
    void toggleFirstRowHeight();
    void toggleRowTableShowRepeat();
    void setTableBorder(TableBorderStyle borderStyle);
    // The total entry of cell (a total cell) takes align or wrapType; nothing without one.
    void setSelectTotalFieldAlign(int align, const PrintCellPtr &cell);
    void setSelectTotalFieldWrap(WrapType wrapType, const PrintCellPtr &cell);

    int rowIndex = 0;
    bool levelDetailRow = false;
    bool levelHeadRow = false;
    bool horzHeadRow = false;
    bool startTableLine = false;
    bool endTableLine = false;
    int lineCount = 1;
    QList<PrintCellPtr> cells;
    PrtTemplateDataRow row; // the template row it comes from
    int rowHeight = 0;      // 1 for a double-height row
    QString imageFile;      // a new image chosen in the editor: a random UUID + ".png"
    QString rowImage;
    bool changed = false; // an editor change; saving uploads the images of changed rows only
    int maxColOrder = 0;
    std::optional<QByteArray> imageBytes;
};

// A continuation line of the row being laid out: the cells of its line and the number of table
// rows there were when it was made.
struct PendingLine
{
    int idx = 0;
    QList<PrintCellPtr> cells;
};

class PrintModel;
class BM;

// Flags and position of a row made by PrintModel::addTableRow.
struct TableRowOpts
{
    bool endTableLine = false;
    bool horzHeadRow = false;
    bool levelDetailRow = false;
    bool levelHeadRow = false;
    int rowHeight = 0;
    std::optional<int> rowIndex; // none: the number of table rows at the time it is laid out
    bool startTableLine = false;
};

// One layout run's hold on the shared model (template, build, pages); the next run starts once it
// is released or gone.
class PrintLayoutTurn
{
public:
    PrintLayoutTurn() = default;
    PrintLayoutTurn(PrintLayoutTurn &&other) noexcept;
    PrintLayoutTurn &operator=(PrintLayoutTurn &&other) noexcept;
    PrintLayoutTurn(const PrintLayoutTurn &) = delete;
    PrintLayoutTurn &operator=(const PrintLayoutTurn &) = delete;
    ~PrintLayoutTurn();

    void release();

private:
    friend class PrintModel;
    explicit PrintLayoutTurn(PrintModel *model) : m_model(model) {}
    PrintModel *m_model = nullptr;
};

// The print layout engine's one shared state; the template editors redraw on changed().
class PrintModel : public QObject
{
    Q_OBJECT

public:
    // The one instance, made on first use and kept for the run.
    static PrintModel &instance();

    // Process-wide print settings, read at each layout. Until a print screen sets them they follow
    // the interface language: 10 and 1.2 for Chinese, else 8.5 and 1.0.
    static double printFontSize();
    static void setPrintFontSize(double size);
    static double englishCharScale();
    static void setEnglishCharScale(double scale);

    // Takes template as current: clears the bill print data, chooses a new template's paper by
    // its width and derives the line width.
    void initTemplate(PrtTemplateData tmpl);
    // Applies paper index (0 to 8) to the current template.
    void setPrintPage(int index);
    // Empties the row lists and billPrintRows; module data, calculated columns and template stay.
    void clearBillPrintData();

    // Waits until no other layout run holds the model. A run takes its turn once, around the
    // whole run; nothing inside a run takes it again. Turns are given in the order they were
    // asked for, so the run asked for last is the last to hold the model.
    QCoro::Task<PrintLayoutTurn> takeLayoutTurn();
    bool layoutRunning() const { return m_layoutBusy; }

    // The current template; a new empty one until initTemplate sets it.
    PrtTemplateData &printTemplate();

    // Lays cells out as printRow: sets its height, replaces its cells by the laid-out ones, and
    // remembers them as lastFieldCells when the first shows a data field.
    PrintRow &buildPrintRow(QList<PrintCellPtr> cells, PrintRow &printRow, int rowHeight = 0);
    // Lays the cells out in place on maxCharLength units: widths by flex weight (or, for total
    // cells, over the columns of lastFieldCells), texts cut into lines, continuation lines into
    // pendingLines, and the grid bars.
    QList<PrintCellPtr> buildRowData(QList<PrintCellPtr> cells, PrintRow &printRow);

    // ---- Bill print data and text rows.
    // Lays the current template out for one bill (module data, then every row); the rows are also
    // kept in billPrintRows under the bill's id. initTemplate must have set the template.
    QCoro::Task<void> buildPrintData(const BM &bill);
    // Fills moduleData from the bill; modules it does not write keep their content.
    QCoro::Task<void> getPrtModuleData(const BM &bill);
    // Rebuilds printRows from the template's rows, then notifies.
    QCoro::Task<void> buildPrintRowList();
    // A value as a template field prints it: by format type, 0 as empty, texts unchanged.
    static QString formatPrint(const Json &value, const QString &formatType);

    // ---- Table builder.
    // The rows of a template table row over moduleList (normally the bill's goods lines), in print
    // order; also kept as tableRows. Writes into the template's columns and into moduleList.
    QCoro::Task<QList<PrintRow>> buildTableData(PrintRow &row, Json &moduleList);
    // A new row of row's template row, laid out from cells; the caller appends it.
    PrintRow addTableRow(QList<PrintCellPtr> cells, const PrintRow &row, const TableRowOpts &opts = {});
    // One blank cell per given cell, with its field and width.
    static QList<PrintCellPtr> copyEmptyCellList(const QList<PrintCellPtr> &cells);

    // ---- Table borders and total rows.
    // A total value by format type; "currency" takes the amount decimals, 0 prints empty.
    static QString formatTotalPrint(const Json &value, const QString &formatType);
    // One horizontal rule over cells: left end, run, right end and the cross between cells.
    static QString getHorzTableChar(const QList<PrintCellPtr> &cells, const QString &left, const QString &run,
                                    const QString &right, const QString &cross);
    // The one cell of a border row.
    static PrintCellPtr tabCharCell(const QString &text);

    // ---- Template store.
    // The templates of a bill type; empty when the answer has none.
    QCoro::Task<QList<TemplateListData>> loadTemplateList(qint64 billTypeId);
    // A template with its rows; none when it cannot be had.
    QCoro::Task<std::optional<PrtTemplateData>> loadTemplateDetail(qint64 templateId);
    // The catalogue of printable fields, titled in the current language and the firm's words.
    QCoro::Task<QList<PrtFieldData>> loadPrtFieldList();
    // Saves the current template with the editor's rows: a new one by POST, a known one by PUT.
    // New images are uploaded, and replaced ones deleted, only after the server answered 0; a
    // refused save leaves the rows as they were. Answers the code (the error table's when the
    // request failed on the way), none when the answer had none.
    QCoro::Task<std::optional<qint64>> saveTemplate(QString name, QList<qint64> billTypeIds);
    // Writes tmpl's page settings and name, without its rows.
    QCoro::Task<bool> updateTemplate(PrtTemplateData tmpl);
    // Only for a user with the template right; the others are told and nothing is sent.
    QCoro::Task<bool> deleteTemplate(qint64 id);
    // Makes the template the first choice of its bill types; only for a user with the template right.
    QCoro::Task<bool> topTemplate(qint64 id);
    // The two goods lines the editor lays tables out with.
    static Json initExampleData();

    // ---- Template editor rows.
    // The editor's rows of the current template, titles in place of values; no notification.
    void buildTemplateRowList();
    // Lays printRow out from cells and puts it among the editor's rows by row_order.
    void insertTemplateRow(QList<PrintCellPtr> cells, PrintRow printRow);
    // Lays an editor row out again; a row without cells goes.
    void editTemplateRow(PrintRow &printRow);
    void deletePrintRow(const PrintRow &printRow);
    // Lays the editor's rows out again at the current line width (after a paper change), keeping
    // the rows themselves: those added or removed since the template was loaded, their changed
    // marks and their cells' pictures and file names. Notifies.
    void relayoutTemplateRows();
    // tableRows for the table row printRow over the example goods lines, made first when missing.
    // printRow must outlive the call.
    QCoro::Task<void> buildExampleTable(PrintRow &printRow, bool refresh = true);

    Json moduleData = Json::object();            // printable data by module name, and "example"
    QMap<qint64, QList<PrintRow>> billPrintRows; // rows of each bill laid out since the last clear
    QList<PrintRow> printRows;
    QList<PrintRow> templateRows;
    QList<PrintRow> tableRows;
    QList<Json> calcColumns; // the bill grid's calculated columns, each {"field", "title"}
    QList<PrintCellPtr> tableCells;
    QList<PendingLine> pendingLines;
    int maxCharLength = 0;     // characters per line; 0 until initTemplate or setPrintPage
    double maxImageWidth = 0;  // dots
    double previewWidth = 0;   // on-screen width of a line
    bool templateMode = false; // laying out for the template editor
    QList<PrtTemplateDataRowField> tableFields;
    QList<PrtTemplateDataRowField> levelFields;
    QList<PrintCellPtr> lastFieldCells;

signals:
    void changed();
    void layoutReleased();

private:
    friend class PrintLayoutTurn;
    PrintModel() = default;
    // One run waiting for its turn; its handle is cleared when the run is gone before it resumed.
    struct LayoutWaiter
    {
        std::coroutine_handle<> handle;
        bool granted = false; // the turn is its own, the resumption is on its way
    };
    class LayoutTurnAwait;
    // Hands the turn straight to the first waiter still there, else frees the model.
    void releaseLayout();
    void applyLineWidth(const PrintPageType &paper, double lineWidth);
    QString cellText(const PrintCell &cell) const;

    // Bill print data internals.
    // The amount a number of this format type prints, rounded to its decimals as the number
    // writers round it, so that capital words say what the figures would. A text prints unchanged,
    // so the number in it (plain, else in the firm's style) stands as it is; none for "**" and other values that print
    // no number.
    static std::optional<double> printedAmount(const Json &value, const QString &formatType);
    // Lays out a text row (or an image row without an image): fills its data fields from the
    // module data, then appends it and its continuation lines to printRows.
    void appendTextRow(PrtTemplateDataRow &templateRow);

    // Table builder internals.
    // The working values of one table build.
    struct TableBuild
    {
        int rowNo = 0;                   // the running row number
        QString subEntity;               // key of an entry's line list
        QString pivotKey;                // id key of the values spread across columns
        QString pivotValueKey;           // key of their headings
        int horzCount = 1;               // cells of the spread column
        Json groupSums = Json::object(); // group id text -> key -> accumulated value
    };
    QCoro::Task<void> buildSummaryEntry(const PrintRow &row, TableBuild &b, Json &entry);
    QCoro::Task<void> buildDetailEntry(const PrintRow &row, TableBuild &b, Json &entry);
    // Sorts each entry's lines, writes its horzList and widens horzCount to the longest.
    void preparePivot(TableBuild &b, Json &moduleList);
    QCoro::Task<void> buildPivotEntry(const PrintRow &row, TableBuild &b, Json &entry);
    QCoro::Task<void> buildLevelEntry(const PrintRow &row, TableBuild &b, Json &entry);
    // Puts each continuation line directly under the row it continues.
    void placePendingLines(const PrintRow &row);
    // The text of a composite column: its pattern with "{i}" replaced by the i-th key's value.
    static QString packageFieldStr(const PrtTemplateDataRowField &field, const Json &line, const Json *sums);
    // Appends the gift or return mark of line to the first cell that is no row number.
    static void attachStateStr(QList<PrintCellPtr> &cells, const Json &line);
    // Adds line's value under key to the sums of group groupId (sums: group id text -> key -> value).
    void groupByData(Json &sums, const Json &groupId, const Json &line, const QString &key) const;
    static PrintCellPtr tableCell(const QString &text, const PrtTemplateDataRowField &field);
    static QCoro::Task<PrintCellPtr> photoCell(const PrtTemplateDataRowField &field, const Json &entry);
    static PrintCellPtr numberCell(TableBuild &b, const PrtTemplateDataRowField &field);

    // Border and total internals.
    // Appends the total row when the table's template row has a total list.
    void insertTableTotal(const PrintRow &row, const QString &pivotKey);
    // Inserts the border rows by the template row's border style and sets tableCells.
    void insertTableBorderChar(const PrintRow &row);
    // The rule above the total row: rule with bottom tees inside each total spanning several cells.
    static QString mergeTotalTabChar(const QString &rule, const QList<PrintCellPtr> &cells,
                                     const QList<TmpDataRowTotal> &totals);
    // The border tests run the two passes on tables they make by hand.
    friend class PrintTableBorderTest;

    // Template store and editor internals.

    std::optional<PrtTemplateData> m_template;
    bool m_layoutBusy = false;
    std::deque<std::shared_ptr<LayoutWaiter>> m_layoutWaiters;
};
