#pragma once

#include "entity/other/batch_print_bill_entity.h"
#include "entity/other/prt_template_entity.h"
#include "entity/other/template_list_entity.h"
#include "model/print_model.h"
#include "print/print_bill_pdf.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class BM;
class BillListModel;
class ExIconButton;
class QLabel;
class QScrollArea;
class QHBoxLayout;
class QVariantAnimation;
class QVBoxLayout;
class QWidget;

// The print page of the phone layout: one bill, or the ticked bills of the phone bill list in
// pages of 5, previewed with the firm's templates of the bill type as tabs and printed on the
// receipt printer (a Bluetooth one or a cloud print box's). From here the previews are shared as
// a picture, a PDF or a mail, and the templates and the print settings are managed.
//
// The print model is shared by every print screen: each bill is laid out in the model's layout
// turn, and the page keeps the rows and the preview of every bill it laid out, so that a layout
// of another screen changes nothing shown here. In a batch, a PDF or a mail is of the first
// bill, with the partner's address that bill had when it was loaded.
class PrintBillPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintBillPage";
    struct Args
    {
        BM *bm = nullptr;                   // one loaded bill; it outlives the page
        BillListModel *listModel = nullptr; // or the list whose ticked bills are printed
        // Or a saved bill, which the page loads into a bill model of its own.
        qint64 billId = 0;
        qint64 typeId = 0;
        // By name: a map with "billId" and "typeId" of a saved bill.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr int kBatchPageSize = 5;
    // The time a tab switch takes to settle; the tab's template loads after it.
    static constexpr int kTabSwitchMs = 250;
    static constexpr int kStripHeight = 100;
    static constexpr int kCapturePixelRatio = 6;
    // The time the list takes to scroll a bill to its top before it is captured.
    static constexpr int kScrollMs = 200;
    // How far two fingers zoom the previews, 1 being the bill's own width.
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 3.0;

    explicit PrintBillPage(const Args &args, QWidget *parent = nullptr);
    ~PrintBillPage() override;

    // One bill on the page, with what the page keeps of it when it was laid out.
    struct BillEntry
    {
        qint64 id = 0;
        qint64 typeId = 0;
        QString email; // its partner's, when it was loaded
        bool laidOut = false;
    };

    // What the page holds now.
    const QList<TemplateListData> &templateList() const { return m_templateList; }
    const std::optional<PrtTemplateData> &currTemplate() const { return m_currTemplate; }
    PrintPageType *currPageType() const { return m_currPageType; }
    int tabIndex() const { return m_tabIndex; }
    const QList<BillEntry> &printBillList() const { return m_printBillList; }
    const QList<quint64> &previewKeys() const { return m_previewKeys; }
    bool loadedAll() const { return m_loadedAll; }
    bool loading() const { return m_loading; }
    int printMode() const { return m_printMode; }
    int connectTaps() const { return m_connectTaps; }
    // The previews shown, one per bill (null while a bill has none).
    QList<PrintPreviewColumn *> previews() const;
    // The boundary the preview of bill i is captured from; null when it has none.
    QWidget *captureBoundary(int index) const;
    QScrollArea *previewList() const { return m_list; }
    // The zoom of the previews and how far their content is moved (the list's scroll position).
    double zoom() const { return m_zoom; }
    QPoint contentOffset() const;
    QWidget *footer() const { return m_footer; }
    const QList<PrintRow> *rowsOf(qint64 billId) const;
    // The template tabs and the buttons.
    QList<QWidget *> templateTabs() const { return m_tabs; }

    // The actions behind the buttons, as a tap runs them.
    QCoro::Task<void> printBill();
    QCoro::Task<void> goSearchPrint();
    QCoro::Task<void> showShareSheet();
    QCoro::Task<void> shareImage();
    QCoro::Task<void> sharePdf();
    QCoro::Task<void> sendEmail();
    QCoro::Task<void> showLongPressMenu();
    // Both act on the template of the given id: the tab shown when the menu opened.
    QCoro::Task<void> topTemplate(qint64 id);
    QCoro::Task<void> deleteTemplate(qint64 id);
    QCoro::Task<void> editTemplate();
    QCoro::Task<void> configPage();
    // Selects tab index as a tap does: its template loads once the switch has settled.
    void selectTab(int index);
    // The bills of the page: with refresh from the first batch page again, else the next page
    // (nothing while a page loads or after the last).
    QCoro::Task<void> loadPrintData(bool refresh);

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    void buildFrame(bool again) override;

private:
    QCoro::Task<void> loadTemplateList();
    QCoro::Task<void> refreshTemplateDetail(int index);
    // What one layout of a bill gives.
    struct LaidOut
    {
        std::unique_ptr<PrintPreviewColumn> preview;
        QList<PrintRow> rows;
    };
    // One bill laid out with the template in use, in the print model's layout turn; none when the
    // page went or the template changed meanwhile.
    QCoro::Task<std::optional<LaidOut>> layoutBill(const BM &bill);
    // The previews of every bill again, for a template or paper change of a single bill.
    void renewKeys();
    void onScrolled(int value);
    QCoro::Task<void> printData();
    void initBluetoothListen();
    // The capture of bill i's preview once it is brought to the top of the list.
    QCoro::Task<QByteArray> capturePreview(int index, int pixelRatio);
    void scrollToItem(int index);
    // Two fingers: zoom by factor about focus (a point of the list's viewport), or move the
    // content by delta.
    void zoomBy(double factor, QPointF focus);
    void panBy(QPointF delta);
    bool gestureEvent(QEvent *event);
    // The width the previews are drawn at when not zoomed.
    int baseWidth(const PrintPreviewColumn *preview) const;
    // The width a preview of that base width is shown at: fitted to the screen, then zoomed.
    int shownWidth(int base) const;
    // Scrolls item index to the top of the list with the list's animation; ends when it is there
    // (at once when it is there already).
    QCoro::Task<void> animateToItem(int index);
    // The type name of a bill type for file names and mail titles.
    static QString typeName(qint64 typeId);
    void applyTemplatePaper(const PrtTemplateData &tmpl);

    void redraw();
    void redrawStrip();
    void redrawPrinter();
    void syncItems();
    void placeFloats();
    bool eventFilter(QObject *watched, QEvent *event) override;

    BM *m_bm = nullptr; // given by the opener
    BillListModel *m_listModel = nullptr;
    std::unique_ptr<BM> m_ownBill;
    qint64 m_loadId = 0; // a saved bill to load first
    qint64 m_loadType = 0;
    BM *m_billModel = nullptr;
    qint64 m_billId = 0;
    qint64 m_billTypeId = 0;
    PrintPageType *m_currPageType = nullptr;
    int m_printMode = 0;
    int m_pixelRatio = 10;
    int m_threshold = 128;
    QList<TemplateListData> m_templateList;
    std::optional<PrtTemplateData> m_currTemplate;
    QList<BillEntry> m_printBillList;
    int m_batchPage = 1;
    bool m_loadedAll = false;
    bool m_loading = false;
    bool m_refreshPending = false;
    quint64 m_generation = 0; // bumped by every template or paper change
    quint64 m_detailAsk = 0;  // the latest template detail asked for
    QHash<qint64, QList<PrintRow>> m_rows;
    QList<QPointer<PrintPreviewColumn>> m_previewList;
    QList<quint64> m_previewKeys;
    quint64 m_nextKey = 1;
    double m_maxImageWidth = 0;
    double m_previewWidth = 0;
    double m_zoom = 1;
    int m_connectTaps = 0;
    QList<QMetaObject::Connection> m_bluetooth;
    int m_tabIndex = 0;
    QVariantAnimation *m_tabSwitch = nullptr;
    class QTimer *m_hold = nullptr; // a press held on the preview list

    QWidget *m_strip = nullptr;
    QHBoxLayout *m_stripRow = nullptr;
    QList<QWidget *> m_tabs;
    QWidget *m_area = nullptr;
    QLabel *m_loadingText = nullptr;
    class PaperWidthBar *m_widthBar = nullptr;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QList<QWidget *> m_items;
    QWidget *m_footer = nullptr;
    QList<QWidget *> m_floats;
    ExIconButton *m_printButton = nullptr;
    QLabel *m_printText = nullptr;
    QLabel *m_printCount = nullptr;
    QLabel *m_printerName = nullptr;
};
