#pragma once

#include "entity/other/label_template_entity.h"

#include <QStringList>
#include <QWidget>

#include <functional>

// The limits of a size slider: from min to max, a top below the bottom taken as the bottom (a
// label lower or narrower than the slider's least value).
struct LabelSliderRange
{
    double min = 0;
    double max = 0;
};
LabelSliderRange labelSliderRange(double min, double max);

// The property panel under the label editor's canvas: the controls of the selected element by its
// type (text-like: size factors, position, prefix and data; barcode: type, height, width and
// text; image and QR code: size, upload or scan). Every control changes the element at once and
// says so; with no element the panel is empty.
class LabelTemplatePanel : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        LabelTemplateDataFields *field = nullptr; // the selected element, changed in place
        qint64 labelWidth = 0;                    // mm
        qint64 labelHeight = 0;                   // mm
        QStringList barcodeTypes;
        // A value changed; panelToo when the panel must be drawn again (a slider that reported
        // it keeps its own state while it is held).
        std::function<void(bool panelToo)> onChanged;
        // The text dialog on the given initial text.
        std::function<void(const QString &initial)> onEditText;
        // The data chooser, the image pick for this element, the camera scan for a QR value.
        std::function<void()> onChooseData;
        std::function<void()> onPickImage;
        std::function<void()> onScan;
    };

    explicit LabelTemplatePanel(Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildTextLike();
    void buildBarcode();
    void buildImage(bool qrcode);
    QWidget *positionRow();
    QWidget *prefixRow();
    void changed(bool panelToo);

    Params m_params;
};
