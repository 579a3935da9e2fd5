#pragma once

#include "model/print_model.h"
#include "platform/print_service.h"

#include <QByteArray>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ExButton;
class ExIconButton;

// The output row at the foot of a desktop print window: print at once on the chosen printer,
// print through the system's dialog, save the PDF, mail the PDF. The owner's builder makes the
// document; empty bytes (a document without pages) are no document, and nothing is output.
class DesktopPrintButton : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::optional<SystemPrinter> printer;
        // The document's PDF bytes; none or empty when there is nothing to output.
        std::function<QCoro::Task<std::optional<QByteArray>>()> buildPdf;
        QString title; // job name, mail subject and file name
        bool landscape = false;
        QString printerKey; // where the printer "立即打印" used is remembered
        std::function<void(const SystemPrinter &)> onSelectPrinter;
        // Read after the document is built, so that a continuous sheet's height counts.
        std::function<PrintPageFormat()> pageFormat;
        std::optional<qint64> billId; // logged with a print; none for reports
        std::optional<QString> email; // the proposed recipient
    };

    explicit DesktopPrintButton(Params params, QWidget *parent = nullptr);

    // The owner's changes between two builds.
    void setParams(Params params) { m_params = std::move(params); }
    const Params &params() const { return m_params; }

    ExButton *printNowButton() const { return m_printNow; }
    ExIconButton *dialogButton() const { return m_dialog; }
    ExIconButton *pdfButton() const { return m_pdf; }
    ExIconButton *mailButton() const { return m_mail; }

private:
    QCoro::Task<void> printNow();
    QCoro::Task<void> printWithDialog();
    QCoro::Task<void> savePdf();
    QCoro::Task<void> mailPdf();
    // The document of the moment; none when the builder made none or this row has gone.
    QCoro::Task<std::optional<QByteArray>> build();
    PrintJob jobOf(QByteArray bytes) const;

    Params m_params;
    ExButton *m_printNow = nullptr;
    ExIconButton *m_dialog = nullptr;
    ExIconButton *m_pdf = nullptr;
    ExIconButton *m_mail = nullptr;
};
