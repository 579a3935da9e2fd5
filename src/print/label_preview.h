#pragma once

#include "entity/other/label_template_entity.h"
#include "model/print_label_model.h"
#include "widgets/media/widgets_to_image.h"

#include <QList>
#include <QWidget>

#include <memory>

// One element placed on a label: left 0 when it spans the label ("space_between" not 0), else
// x × scale; top y × scale. It is drawn unselected and without QR caption.
struct PositionedLabelPrtWidget
{
    std::shared_ptr<LabelTemplateDataFields> field; // its "labelWidth" is written when first drawn
    double scale = 1;
    QString data;
    double width = 0; // the label width in pixels
};

// One label design and how many labels are printed from it: its card's capture, and the elements
// the label is drawn from.
struct LabelPrintKey
{
    std::shared_ptr<WidgetsToImageController> controller;
    int copies = 1;
    QList<PositionedLabelPrtWidget> elements;
};

// The cards of the label previews and the print keys of the label designs.
struct LabelPreview
{
    QList<QWidget *> cards; // unparented: the caller takes them
    QList<LabelPrintKey> keys;
};

// A label card: a white rounded box with a soft shadow, gap × scale / 2 margin above and below,
// holding the elements; with a controller the elements sit inside its capture boundary.
QWidget *labelCardWidget(double scale, const LabelTemplateData &tmpl, QList<PositionedLabelPrtWidget> elements,
                         WidgetsToImageController *controller);

// The label of a print key drawn straight at a printer's resolution, dotsPerMm dots a millimetre:
// as many dots across and down as fit the template's size, on white. Drawn at the printer's own
// dots, every barcode module is a whole number of dots.
QImage renderLabel(const LabelTemplateData &tmpl, const QList<PositionedLabelPrtWidget> &elements, double dotsPerMm);

// The cards of every label with a quantity above 0 (one, or ⌈qty⌉ when expanded) and one print
// key per label: its first card's capture, its elements and ⌈qty⌉ copies when expanded, else 1.
LabelPreview buildLabelPreviewList(double scale, const LabelTemplateData &tmpl, const QList<LabelGoods> &labels,
                                   bool expand);
