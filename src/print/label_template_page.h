#pragma once

#include "entity/other/label_field_entity.h"
#include "entity/other/label_template_entity.h"
#include "model/print_label_model.h"
#include "print/label_template_panel.h"
#include "util/deferred_call.h"
#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

class LabelDragLayer;
class MousePanScrollView;
class QLineEdit;
class QVBoxLayout;

// The drawn size of a label on the editor's canvas: pixels, and pixels per millimetre.
struct LabelCanvasSize
{
    double tempWidth = 0;
    double tempHeight = 0;
    double scale = 1;
};

// The canvas for a label of width x height mm in a body of formWidth x formHeight px. A label
// taller than wide fills the width less 40 but never more than two thirds of the body's height;
// any other fills the width less 45.
LabelCanvasSize labelCanvasSize(double formWidth, double formHeight, qint64 width, qint64 height);

// Where an element dropped with its top-left corner offset px from the canvas's corner lands, in
// whole millimetres (halves away from zero): a coordinate past the label's size less 2 goes to
// the middle, one below 0 to 0.
QPoint labelDropPosition(QPointF offset, double scale, qint64 width, qint64 height);

// The goods label editor: the label's width, height and gap, its elements laid out on a canvas
// where they are tapped, dragged and added, the template's name, and below the canvas the panel of
// the selected element. It edits the caller's template itself, at once; only the name waits for
// the save. A save the server accepts closes it with true; leaving it any other way answers none.
class LabelTemplatePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"LabelTemplatePage";
    struct Args
    {
        std::shared_ptr<LabelTemplateData> tmpl;
        LabelGoods goods; // only its photo is used, for a goods-photo element
        // Reads an Args; anything else is refused.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit LabelTemplatePage(const Args &args, QWidget *parent = nullptr);
    ~LabelTemplatePage() override;

    static const QStringList &barcodeTypes();

    LabelTemplateData &templateData() const { return *m_args.tmpl; }
    const LabelCanvasSize &canvasSize() const { return m_canvas; }
    // The selected element's index in "fields", -1 for none.
    qsizetype selectedIndex() const { return m_selected; }
    LabelTemplateDataFields *selectedField() const;
    const QList<LabelFieldData> &fieldList() const { return m_fieldList; }
    const QList<LabelFieldData> &serverFieldList() const { return m_serverFieldList; }

    // What the page shows now.
    QWidget *canvas() const { return m_canvasBox; }
    // The element widgets on the canvas, in "fields" order.
    QList<QWidget *> elementWidgets() const;
    LabelTemplatePanel *panel() const { return m_panel; }
    QLineEdit *nameEditor() const { return m_nameEditor; }
    // A save is on its way (its pictures stored, the template sent or removed pictures deleted).
    bool saving() const { return m_saving; }

    // Selects the element at index (-1: none) and redraws.
    void selectElement(qsizetype index);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class LabelCanvasItem;

    void calcTemplateSize();
    void scheduleRedraw();
    void redraw();
    void placeCanvas();
    void drawElements();
    void rebuildPanel();

    QCoro::Task<bool> loadFieldList();
    QCoro::Task<void> addLabel();
    QCoro::Task<void> editSize(int which);
    QCoro::Task<void> selectImage(qsizetype index);
    QCoro::Task<void> inputTextPrefix(QString initial);
    QCoro::Task<void> chooseData();
    QCoro::Task<void> scanQrValue();
    QCoro::Task<void> saveLabelTemplate();
    void deleteSelected();
    void tapElement(qsizetype index);
    // topLeft: the dragged copy's corner in the page's coordinates.
    void dropElement(qsizetype index, QPoint topLeft);
    void appendElement(LabelTemplateDataFields field, bool select);
    LabelTemplateDataFields newElement() const;

    Args m_args;
    LabelCanvasSize m_canvas;
    qsizetype m_selected = -1;
    double m_formWidth = 0;
    double m_formHeight = 0;
    bool m_saving = false;
    // Stored pictures of elements deleted since the last save: deleted from the store after the
    // next save, which no longer names them.
    QStringList m_removedPictures;
    QList<LabelFieldData> m_fieldList;
    QList<LabelFieldData> m_serverFieldList;
    DeferredCall m_redraw{this, [this] { redraw(); }};

    QPointer<QWidget> m_bodyBox;
    QPointer<QWidget> m_drawArea;
    QPointer<QWidget> m_canvasBox;
    QPointer<QWidget> m_widthCaption;
    QPointer<QWidget> m_heightCaption;
    QPointer<QWidget> m_gapCaption;
    QPointer<QWidget> m_addButton;
    QPointer<QWidget> m_deleteButton;
    QPointer<QWidget> m_content;
    QPointer<QVBoxLayout> m_panelBox;
    QPointer<LabelTemplatePanel> m_panel;
    QPointer<QLineEdit> m_nameEditor;
    QList<QPointer<QWidget>> m_items;
    QPointer<LabelDragLayer> m_dragLayer;
};

Q_DECLARE_METATYPE(LabelTemplatePage::Args)
