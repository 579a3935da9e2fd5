#pragma once

#include "entity/other/label_template_entity.h"
#include "model/print_label_model.h"
#include "widgets/media/widgets_to_image.h"

#include <QList>
#include <QWidget>

#include <memory>

// One captured label card and how many labels are printed from it.
struct LabelPrintKey
{
    std::shared_ptr<WidgetsToImageController> controller;
    int copies = 1;
};

// The cards of the label previews and the keys of the cards to capture.
struct LabelPreview
{
    QList<QWidget *> cards; // unparented: the caller takes them
    QList<LabelPrintKey> keys;
};

// One element placed on a label: left 0 when it spans the label ("space_between" not 0), else
// x × scale; top y × scale. It is drawn unselected and without QR caption.
struct PositionedLabelPrtWidget
{
    std::shared_ptr<LabelTemplateDataFields> field; // its "labelWidth" is written when first drawn
    double scale = 1;
    QString data;
    double width = 0; // the label width in pixels
};

// A label card: a white rounded box with a soft shadow, gap × scale / 2 margin above and below,
// holding the elements; with a controller the elements sit inside its capture boundary.
QWidget *labelCardWidget(double scale, const LabelTemplateData &tmpl, QList<PositionedLabelPrtWidget> elements,
                         WidgetsToImageController *controller);

// The cards of every label with a quantity above 0 (one, or ⌈qty⌉ when expanded) and one print
// key per label: its first card's capture and ⌈qty⌉ copies when expanded, else 1.
LabelPreview buildLabelPreviewList(double scale, const LabelTemplateData &tmpl, const QList<LabelGoods> &labels,
                                   bool expand);
