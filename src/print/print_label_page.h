#pragma once

#include "entity/other/label_template_entity.h"
#include "model/print_label_model.h"
#include "print/label_preview.h"
#include "util/json.h"
#include "util/print_utils.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ExCheckBox;
class ExIconButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SliderBarVert;
class SuperRichText;

// The phone layout's goods label printing: the labels it was given, drawn with the remembered
// label template, printed on the Bluetooth label printer. In the default (command) mode the
// printer draws the label's texts, barcodes and QR codes itself from lines in printer dots; in
// graphic mode every label design is captured as shown and sent as one picture with its number of
// copies. The list of labels is shared with the goods picker, which changes the quantities in
// place; the template is shared with the editor, which edits it in place.
class PrintLabelPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintLabelPage";
    struct Args
    {
        QList<LabelGoods> labels;
        // Reads "labels" (a QList<LabelGoods>; none: no labels).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // Pixels per millimetre of the label cards.
    static constexpr double kScale = 3.6;
    // Printer dots per millimetre of the label job.
    static constexpr int kDotsPerMm = 8;
    static constexpr int kPrintButtonSize = 100;
    // More labels than this ask before printing.
    static constexpr int kQuietLabels = 100;
    // The pause after each scroll of the preview in graphic mode, so that the next card is drawn.
    static constexpr int kScrollPauseMs = 50;
    static constexpr int kPrintingNoticeMs = 5000;
    static constexpr int kBluetoothOffToastMs = 2000;
    static constexpr int kMinPixelRatio = 3;
    static constexpr int kMaxPixelRatio = 12;
    static constexpr int kMinThreshold = 52;
    static constexpr int kMaxThreshold = 250;
    static constexpr int kDefaultThreshold = 128;

    explicit PrintLabelPage(const Args &args, QWidget *parent = nullptr);
    ~PrintLabelPage() override;

    // What the page holds now.
    const QList<LabelGoods> &labels() const { return *m_labels; }
    const LabelTemplateData &labelTemplate() const { return *m_template; }
    const QList<LabelPrintKey> &printKeys() const { return m_keys; }
    // The number of labels and of distinct goods (ids) that a print gives.
    double labelCount() const { return m_count; }
    int goodsCount() const { return int(m_ids.size()); }
    bool expand() const { return m_expand; }
    int printMode();
    int pixelRatio();
    std::optional<int> threshold() const { return m_threshold; }
    int connectTaps() const { return m_connectTaps; }
    QScrollArea *previewList() const { return m_list; }

    // The actions behind the controls, as a tap runs them.
    QCoro::Task<void> pressPrint();
    QCoro::Task<void> printLabel();
    QCoro::Task<void> goSearchPrint();
    QCoro::Task<void> chooseTemplate();
    QCoro::Task<void> chooseGoods();
    QCoro::Task<void> editTemplate();
    QCoro::Task<void> showModeSheet();
    void setExpand(bool on);
    // The remembered template, its values for every label and the preview.
    QCoro::Task<void> loadTemplate();

    // The label job, without the page. The configuration: "width", "height", "gap" in millimetres.
    static Json labelConfig(const LabelTemplateData &tmpl);
    // The copy line closing a label of quantity qty; none when it is not printed (expanded, 0).
    static std::optional<PrintLineData> copyLine(double qty, bool expand);
    // The command-mode lines of every label with a quantity other than 0, each label closed by its
    // copy line.
    static QList<PrintLineData> commandLines(const LabelTemplateData &tmpl, const QList<LabelGoods> &labels,
                                             bool expand);
    // The x (millimetres) of a text element once aligned: a full-width text with a measured width
    // moves to the left edge, the centre or the right edge of a label templateWidth wide.
    static int alignedX(const LabelTemplateDataFields &field, qint64 templateWidth);
    // The text lines of a wrapping text element at x millimetres on a label templateWidth wide.
    static QList<PrintLineData> wrapLines(const LabelTemplateDataFields &field, const QString &value, int x,
                                          qint64 templateWidth);
    // The graphic-mode picture line of one captured card (PNG bytes), reduced to the label's width
    // in dots with the threshold (none: grey).
    static Result<PrintLineData> imageLine(const QByteArray &png, const LabelTemplateData &tmpl,
                                           std::optional<int> threshold);

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    void buildFrame(bool again) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshGoodsQty();
    void rebuildPreview();
    void initBluetoothListen();
    // The lines of graphic mode: every print key's card captured in turn.
    QCoro::Task<Result<QList<PrintLineData>>> graphicLines();
    QWidget *buildModeSheet();
    void redraw();
    void redrawPrinter();
    void redrawModeSheet();
    void placePrintButton();

    std::shared_ptr<QList<LabelGoods>> m_labels;
    std::shared_ptr<LabelTemplateData> m_template;
    QList<QWidget *> m_cards;
    QList<LabelPrintKey> m_keys;
    double m_count = 0;
    QSet<qint64> m_ids;
    int m_connectTaps = 0;
    bool m_expand = true;
    std::optional<int> m_printMode;  // read when first used
    std::optional<int> m_pixelRatio; // read when first used
    std::optional<int> m_threshold;
    QList<QMetaObject::Connection> m_bluetooth;

    QLabel *m_printerName = nullptr;
    QLabel *m_templateName = nullptr;
    QLabel *m_templateSize = nullptr;
    QLabel *m_modeText = nullptr;
    QLabel *m_modeButtonText = nullptr;
    ExCheckBox *m_expandBox = nullptr;
    SuperRichText *m_countText = nullptr;
    QWidget *m_settings = nullptr;
    QWidget *m_area = nullptr;
    QPoint m_pressAt; // where a press on the cards began
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    ExIconButton *m_printButton = nullptr;
    QLabel *m_printText = nullptr;

    // The mode sheet while it is open.
    struct ModeSheet
    {
        QList<QLabel *> titles[2];
        QWidget *ticks[2] = {nullptr, nullptr};
        SliderBarVert *pixelRatio = nullptr;
        SliderBarVert *threshold = nullptr;
        ExCheckBox *thresholdBox = nullptr;
        ExCheckBox *pixelRatioBox = nullptr;
    };
    std::unique_ptr<ModeSheet> m_sheet;
};
