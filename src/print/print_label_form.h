#pragma once

#include "entity/other/label_template_entity.h"
#include "model/print_label_model.h"
#include "platform/print_service.h"
#include "print/label_preview.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/window_state.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ClickArea;
class ClickItem;
class DesktopOtherPrintSet;
class ExButton;
class ExIconButton;
class ItemSwitch;
class MousePanScrollView;
class QLabel;
class SliderBarVert;
class SuperRichText;

// The desktop label printing window, opened filling the main window with the labels to print:
// the template, one label per line or per piece, the label counts, the printer and the darkness on
// the left; every label as it prints on the right. Printing draws each label design straight at
// the printer's dots, turns it black and white and sends the TSC stream to the chosen printer as
// raw jobs.
class PrintLabelForm : public WindowState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintLabelForm";
    struct Args
    {
        QList<LabelGoods> labels;
        // Reads "labels" (a QList<LabelGoods>; none: no labels).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // Pixels per millimetre of the cards and dots per millimetre of the printer.
    static constexpr double kScale = 200 / 25.4;
    // Switching the expansion on asks first above this many labels.
    static constexpr double kAskAbove = 500;
    static constexpr int kMinThreshold = 52;
    static constexpr int kMaxThreshold = 250;
    static constexpr int kDefaultThreshold = 128;

    explicit PrintLabelForm(QList<LabelGoods> labels, QWidget *parent = nullptr);
    explicit PrintLabelForm(const Args &args) : PrintLabelForm(args.labels) {}

    const QList<LabelGoods> &labels() const { return *m_labels; }
    // The labels as a table of goods, package and count (the phone page shows the same).
    static QWidget *labelTable(const QList<LabelGoods> &labels);

    void onWindowClose() override;

    // What the form holds now.
    const std::shared_ptr<LabelTemplateData> &labelTemplate() const { return m_template; }
    bool expand() const { return m_expand; }
    double labelCount() const { return m_count; }
    qsizetype goodsCount() const { return m_goodsIds.size(); }
    const std::optional<UsbPrinter> &printer() const { return m_printer; }
    int threshold() const { return m_threshold; }
    const QList<LabelPrintKey> &printKeys() const { return m_keys; }
    // The cards shown; empty without a template.
    const QList<QWidget *> &cards() const { return m_cards; }

    // The parts, built at the first show.
    ClickArea *templateRow() const { return m_templateRow; }
    ItemSwitch *expandSwitch() const { return m_expandSwitch; }
    ClickItem *countRow() const { return m_countRow; }
    ClickItem *printerButton() const { return m_printerButton; }
    DesktopOtherPrintSet *fontPanel() const { return m_fontPanel; }
    SliderBarVert *thresholdSlider() const { return m_slider; }
    ExButton *printButton() const { return m_printButton; }
    ExIconButton *closeButton() const { return m_closeButton; }
    ExIconButton *changeButton() const { return m_changeButton; }
    QLabel *loadingText() const { return m_loadingText; }
    MousePanScrollView *previewList() const { return m_list; }

    // "立即打印": the labels of the preview to the chosen printer (asked for when none is).
    QCoro::Task<void> printLabels();

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QWidget *body() override;

private:
    QCoro::Task<void> loadTemplate();
    QCoro::Task<void> chooseTemplate();
    QCoro::Task<void> expandChanged(bool on);
    QCoro::Task<void> chooseGoods();
    QCoro::Task<void> choosePrinter();
    QCoro::Task<void> editTemplate();
    void thresholdChanged(double value);
    void refreshGoodsQty();
    void rememberPrinter();
    // The sample label of the pickers and the editor: the first, or an empty one.
    LabelGoods firstLabel() const;

    // Draws the parts again from the state; the preview only with rebuildPreview.
    void redraw();
    void rebuildPreview();
    void placePreview();

    std::shared_ptr<QList<LabelGoods>> m_labels;
    std::shared_ptr<LabelTemplateData> m_template;
    bool m_expand = true;
    std::optional<UsbPrinter> m_printer;
    double m_count = 0;
    QSet<qint64> m_goodsIds;
    QList<QWidget *> m_cards;
    QList<LabelPrintKey> m_keys;
    int m_threshold = kDefaultThreshold;
    bool m_printing = false;

    ClickArea *m_templateRow = nullptr;
    QLabel *m_templateName = nullptr;
    QLabel *m_templateSize = nullptr;
    ItemSwitch *m_expandSwitch = nullptr;
    ClickItem *m_countRow = nullptr;
    SuperRichText *m_countText = nullptr;
    ClickItem *m_printerButton = nullptr;
    DesktopOtherPrintSet *m_fontPanel = nullptr;
    SliderBarVert *m_slider = nullptr;
    ExButton *m_printButton = nullptr;
    ExIconButton *m_closeButton = nullptr;
    ExIconButton *m_changeButton = nullptr;
    QLabel *m_loadingText = nullptr;
    QPointer<QWidget> m_area;
    MousePanScrollView *m_list = nullptr;
};
