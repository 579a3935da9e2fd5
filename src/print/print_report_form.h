#pragma once

#include "model/print_model.h"
#include "platform/print_service.h"
#include "util/life_guard.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/screen/window_state.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class DesktopOtherPrintSet;
class DesktopPrintButton;
class FormGridController;
class PdfPreviewCustom;
class QLabel;
class QVBoxLayout;
class SelectDeskTopPrinter;
class SelectPrintPaper;

// A report grid as printed: one header text, width and alignment per printed column, and the
// body's texts, the total row last when the grid shows totals.
struct ReportTable
{
    QStringList titles;
    QList<double> columnWidths;
    // Set only while the table has rows; a column without an entry has centred header cells and
    // body cells at the upper left.
    QMap<int, Qt::Alignment> cellAlignments;
    QList<QStringList> textRows;
    bool hasTotalRow = false;

    int dataRowCount() const { return int(textRows.size()) - (hasTotalRow ? 1 : 0); }
};

// What a report document shows besides its table.
struct ReportPage
{
    QString title;
    std::optional<QStringList> headerLines;
    // Page size and margins in points; the height must be finite.
    PrintPageFormat format;
    double fontSize = 10;
    QString maker;     // the user who prints
    QString printTime; // in the firm's date-time format
};

// A written report document and what of its table did not fit.
struct ReportPdf
{
    QByteArray bytes;
    int pageCount = 0;
    // Rows of the table's body left out after the last page, and the number (from 1) of the first.
    int leftOutRows = 0;
    int firstLeftOut = 0;
    bool totalLeftOut = false;

    bool isCut() const { return leftOutRows > 0 || totalLeftOut; }
};

// Writes report tables as PDF table pages: the title and header lines on the first page, the
// table with its header row on every page, and the footer with maker, print time and page
// number. A table that needs more than kMaxPages pages is cut after the last one.
class PrintReportPdf
{
public:
    static constexpr int kMaxPages = 100;
    // Roll papers have no sheet height: their pages are this many widths high.
    static constexpr double kRollHeightByWidth = 3;

    // The document; none while no print font is loaded.
    static std::optional<ReportPdf> build(const ReportPage &page, const ReportTable &table);
    // The page format of a paper for a report: a roll gets its finite page height.
    static PrintPageFormat formatOf(const PrintPageType &paper);
    // What the window tells of a cut table; empty when nothing was left out.
    static QString cutText(const ReportPdf &pdf);
};

// The print window of a report grid: paper, printer and print fonts on the left, the document's
// preview on the right, and the output buttons at the foot. The table is taken from the grid
// when the window opens and again after the print columns were configured; a change of paper or
// fonts writes the document again from the same table.
class PrintReportForm : public WindowState
{
    Q_OBJECT
public:
    static constexpr QStringView printerKey = u"desktopReportPrinter";
    // The paper a report window starts with: "210mm×297mm（A4单页）".
    static constexpr int kStartPaper = 4;

    struct Params
    {
        QString title;
        std::optional<QStringList> headerLines;
        FormGridController *gridController = nullptr; // the report form's; outlives the window
        std::optional<QString> email;
        // The rows to print instead of those the grid holds.
        std::optional<std::vector<DataRowPtr>> reportRows;
    };

    explicit PrintReportForm(Params params, QWidget *parent = nullptr);
    ~PrintReportForm() override;

    // The grid's printable columns and the given rows (else the grid's) as a report table.
    static ReportTable tableOf(const FormGridController &grid, const std::optional<std::vector<DataRowPtr>> &rows);

    void onWindowClose() override;

    const ReportTable &table() const { return m_table; }
    const std::optional<QByteArray> &pdfBytes() const { return m_pdfBytes; }
    const std::optional<ReportPdf> &lastPdf() const { return m_lastPdf; }
    PrintPageType *pageType() const { return m_pageType; }
    const std::optional<SystemPrinter> &printer() const { return m_printer; }
    // Parts of the window, once it is shown.
    PdfPreviewCustom *preview() const;
    DesktopPrintButton *printButtons() const;
    SelectPrintPaper *paperPanel() const;
    SelectDeskTopPrinter *printerPanel() const;
    QLabel *cutNotice() const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QWidget *body() override;

private:
    void initTableList();
    void loadData();
    std::optional<QByteArray> generatePdf();
    void setPrinter(const SystemPrinter &printer);
    void paperChanged(PrintPageType &paper);
    QCoro::Task<void> configColumns();
    DesktopPrintButton *makeButtons();
    void updateButtons();
    void showPdf();

    Params m_params;
    PrintPageType *m_pageType = nullptr;
    std::optional<SystemPrinter> m_printer;
    ReportTable m_table;
    std::optional<QByteArray> m_pdfBytes;
    std::optional<ReportPdf> m_lastPdf;

    QPointer<QVBoxLayout> m_previewHost;
    QPointer<PdfPreviewCustom> m_preview;
    QPointer<DesktopPrintButton> m_buttons;
    QPointer<SelectPrintPaper> m_paper;
    QPointer<SelectDeskTopPrinter> m_printerPanel;
    QPointer<DesktopOtherPrintSet> m_fonts;
    QPointer<QLabel> m_cutNotice;
    LifeGuard m_life;
};
