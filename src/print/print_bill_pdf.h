#pragma once

#include "model/print_model.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

// The preview of one bill's pages on screen: one widget per page, each painting its own rows, so
// that a long bill makes as many widgets as it has pages, not cells. The pages are laid out at
// their natural size (points as logical pixels) and drawn scaled to the width the owner gives.
class PrintPreviewColumn : public QWidget
{
    Q_OBJECT
public:
    // The width of the widest page, margins included, in logical pixels at scale 1.
    virtual double naturalWidth() const = 0;
    // Draws every page scaled to width pixels wide; the column's height follows.
    virtual void setDisplayWidth(int width) = 0;
    virtual QList<QWidget *> pages() const = 0;

protected:
    using QWidget::QWidget;
};

// Lays the rows of one bill, already built by PrintModel::buildPrintData, out as pages of one
// paper, for the PDF and for the screen alike. It keeps nothing between calls; it writes only the
// paper's customHeight. The caller holds the print model's layout turn around the whole run.
class PrintBillPdf
{
public:
    // The bytes of the PDF document; empty when it has no pages (no template id, no font).
    static QCoro::Task<QByteArray> buildPdfBytes(PrtTemplateData tmpl, PrintPageType *paper, qint64 billId);
    // The pages as a column of preview pages; never null (no pages: an empty column).
    static QCoro::Task<std::unique_ptr<PrintPreviewColumn>> buildPreviewWidgets(PrtTemplateData tmpl,
                                                                                PrintPageType *paper, qint64 billId);
};
