#pragma once

#include "entity/other/prt_template_entity.h"
#include "entity/other/template_list_entity.h"
#include "platform/print_service.h"
#include "print/desktop_print_button.h"
#include "print/print_bill_pdf.h"
#include "widgets/screen/window_state.h"

#include <QByteArray>
#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class BM;
class DesktopOtherPrintSet;
class ExIconButton;
class MousePanScrollView;
class QLabel;
class QVBoxLayout;
class SelectDeskTopPrinter;
class SelectPrintPaper;

// The print window of one bill, opened filling the main window by the bill forms and the
// after-save dialog; the opener waits until it closes. The left column chooses the template,
// the paper, the printer and the print fonts and holds the output buttons; the rest of the window
// previews the pages. Every layout runs in the print model's layout turn, so the rebuild asked
// for last is the last to set the preview.
class PrintBillForm : public WindowState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintBillForm";
    static constexpr int kColumnWidth = 320;
    static constexpr double kZoomStep = 1.2;
    static constexpr double kMinZoom = 0.5;
    // Room around the preview box that the widest box leaves in the window.
    static constexpr int kViewSpare = 300;
    static constexpr int kBoxBorder = 10;

    // The bill outlives the window: its form waits for the window to close.
    explicit PrintBillForm(BM &bm, QWidget *parent = nullptr);
    // Stores the last changed page setup on the server, without waiting for the answer.
    ~PrintBillForm() override;

    BM &bm() const { return m_bm; }
    void onWindowClose() override;

    // What the form holds now.
    const QList<TemplateListData> &templateList() const { return m_templateList; }
    const PrtTemplateData &printTemplate() const { return m_template; }
    const std::optional<PrtTemplateData> &changedTemplate() const { return m_changedTemplate; }
    PrintPageType *currPageType() const { return m_currPageType; }
    const std::optional<SystemPrinter> &printer() const { return m_printer; }
    double zoom() const { return m_zoom; }
    double fitWidth() const { return m_fitWidth; }
    // The pages shown; null while the loading text is.
    PrintPreviewColumn *preview() const { return m_preview; }

    // The parts, built at the first show.
    QList<QWidget *> templateEntries() const;
    ExIconButton *deleteButton() const { return m_deleteButton; }
    ExIconButton *editButton() const { return m_editButton; }
    ExIconButton *addButton() const { return m_addButton; }
    ExIconButton *closeButton() const { return m_closeButton; }
    ExIconButton *zoomInButton() const { return m_zoomInButton; }
    ExIconButton *zoomOutButton() const { return m_zoomOutButton; }
    ExIconButton *changeButton() const { return m_changeButton; }
    SelectPrintPaper *pageSetup() const { return m_pageSetup; }
    SelectDeskTopPrinter *printerPanel() const { return m_printerPanel; }
    DesktopOtherPrintSet *fontPanel() const { return m_fontPanel; }
    DesktopPrintButton *printButton() const { return m_printButton; }
    QLabel *loadingText() const { return m_loadingText; }
    MousePanScrollView *previewBox() const { return m_previewBox; }

    // "<type name> 打印": the job name, mail subject and file name of the bill's document.
    QString documentTitle() const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QWidget *body() override;

private:
    QCoro::Task<void> loadTemplateList();
    QCoro::Task<void> loadTemplateDetail(qint64 templateId);
    // Lays the bill out in the layout turn with the template and paper of the moment it was
    // asked for, then shows the pages; fit: a template load, which sizes the preview anew.
    QCoro::Task<void> reBuildPrintData(bool fit);
    void reBuildPreviewForm();
    void pageSetupChanged(PrintPageType &paper);
    void chooseTemplate(qint64 templateId);
    QCoro::Task<void> deleteTemplate();
    QCoro::Task<void> editTemplate();
    QCoro::Task<void> addTemplate();
    void printerChosen(const SystemPrinter &printer);
    void zoomIn();
    void zoomOut();
    double maxViewWidth();
    QCoro::Task<std::optional<QByteArray>> buildPdf();
    DesktopPrintButton::Params printParams();
    // The id the server knows the bill by, for the print log: a just-saved bill's model keeps it
    // as the save's result.
    std::optional<qint64> savedBillId() const;

    // Draws the parts again from the state.
    void redraw();
    void fillTemplateList();
    void placePreview();

    BM &m_bm;
    PrintPageType *m_currPageType = nullptr;
    std::optional<SystemPrinter> m_printer;
    bool m_rebuilding = false;
    QList<TemplateListData> m_templateList;
    PrtTemplateData m_template;
    std::optional<PrtTemplateData> m_changedTemplate;
    double m_zoom = 1.0;
    double m_fitWidth = 600;
    std::optional<double> m_maxViewWidth;

    QVBoxLayout *m_entryColumn = nullptr;
    QList<QWidget *> m_entries;
    ExIconButton *m_deleteButton = nullptr;
    ExIconButton *m_editButton = nullptr;
    ExIconButton *m_addButton = nullptr;
    ExIconButton *m_closeButton = nullptr;
    ExIconButton *m_zoomInButton = nullptr;
    ExIconButton *m_zoomOutButton = nullptr;
    ExIconButton *m_changeButton = nullptr;
    SelectPrintPaper *m_pageSetup = nullptr;
    SelectDeskTopPrinter *m_printerPanel = nullptr;
    DesktopOtherPrintSet *m_fontPanel = nullptr;
    DesktopPrintButton *m_printButton = nullptr;
    QLabel *m_loadingText = nullptr;
    MousePanScrollView *m_previewBox = nullptr;
    QPointer<PrintPreviewColumn> m_preview;
};
