#include "print/label_preview.h"

#include "print/print_widgets.h"

#include <QCache>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kCornerRadius = 5;
constexpr QRgb kCardColor = 0xFFFFFFFF;
constexpr QRgb kShadowColor = 0x14000000; // each of the shadow's rings
constexpr int kShadowRings = 3;

// The card's shadow and white rounded box around a label box of size.
QImage makeBackground(QSizeF size, double ratio)
{
    const QSizeF outer(size.width() + 2 * kShadowRings, size.height() + 2 * kShadowRings + 1);
    QImage image((outer * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(kShadowRings, kShadowRings, size.width(), size.height());
    // A soft shadow: a few faint rings growing out of the box, a little lower than it.
    for (int ring = kShadowRings; ring >= 1; --ring) {
        QPainterPath path;
        path.addRoundedRect(box.adjusted(-ring, -ring + 1, ring, ring + 1), kCornerRadius + ring, kCornerRadius + ring);
        painter.fillPath(path, QColor::fromRgba(kShadowColor));
    }
    QPainterPath path;
    path.addRoundedRect(box, kCornerRadius, kCornerRadius);
    painter.fillPath(path, QColor::fromRgba(kCardColor));
    return image;
}

// The background drawn once per size and device pixel ratio: a list of cards repeats the same,
// and painting soft shapes is most of a card's cost.
const QImage &cardBackground(QSizeF size, double ratio)
{
    static QCache<QString, QImage> cache(16 * 1024); // cost in KiB
    const QString key =
        QString::number(size.width()) + u'x' + QString::number(size.height()) + u'@' + QString::number(ratio);
    if (const QImage *hit = cache.object(key))
        return *hit;
    QImage made = makeBackground(size, ratio);
    const qsizetype cost = std::max<qsizetype>(1, made.sizeInBytes() / 1024);
    if (cost > cache.maxCost()) {
        static QImage once; // too large to keep: drawn for this card only
        once = std::move(made);
        return once;
    }
    auto *kept = new QImage(std::move(made));
    cache.insert(key, kept, cost);
    return *kept;
}

// The elements of one label stacked at their places: left 0 for one that spans the label, else
// x × scale; top y × scale, at the elements' own scale or, given, at scale with the label width
// taken along. A text-like element records its drawn width the first time it is painted.
void paintElements(QPainter &painter, QPointF origin, const QList<PositionedLabelPrtWidget> &elements, bool &measured,
                   std::optional<double> scale = std::nullopt)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PositionedLabelPrtWidget &e : elements) {
        if (!e.field)
            continue;
        const LabelTemplateDataFields &f = *e.field;
        const double k = scale.value_or(e.scale);
        const double width = e.scale > 0 ? e.width * k / e.scale : e.width;
        const QPointF at(origin.x() + (f.spaceBetween != 0 ? 0 : double(f.x) * k), origin.y() + double(f.y) * k);
        double drawn = 0;
        paintLabelField(&painter, at, f, k, width, false, e.data, false, measured ? nullptr : &drawn);
        if (!measured && isLabelTextType(f.type))
            e.field->labelWidth = drawn;
    }
    measured = true;
}

// The label inside a capture boundary: its elements over the card's white box. The capture's
// own background is white, so the box need not be painted again here.
class LabelCanvas : public QWidget
{
public:
    explicit LabelCanvas(QList<PositionedLabelPrtWidget> elements) : m_elements(std::move(elements)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintElements(painter, QPointF(0, 0), m_elements, m_measured);
    }

private:
    QList<PositionedLabelPrtWidget> m_elements;
    bool m_measured = false;
};

// One label card: the shadowed white box between margins of gap × scale / 2, holding either the
// capture boundary around a canvas or, for preview-only copies, the painted elements directly.
class LabelCard : public QWidget
{
public:
    LabelCard(double scale, const LabelTemplateData &tmpl, QList<PositionedLabelPrtWidget> elements,
              WidgetsToImageController *controller)
        : m_margin(std::max(double(tmpl.gap), 0.0) * scale / 2),
          m_hint(int(std::ceil(double(tmpl.width) * scale)), int(std::ceil(double(tmpl.height + tmpl.gap) * scale)))
    {
        if (controller) {
            auto *boundary = new WidgetsToImage(new LabelCanvas(std::move(elements)), *controller, this);
            // Printed in black and white: the corners outside the rounded box must not turn black.
            boundary->setCaptureBackground(Qt::white);
            m_boundary = boundary;
        } else {
            m_elements = std::move(elements);
        }
    }

    QSize sizeHint() const override { return m_hint; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_boundary) {
            // Whole pixels for the capture: the label's own height, not a pixel more.
            const QRectF box = labelBox();
            m_boundary->setGeometry(0, int(std::lround(box.top())), width(), int(std::lround(box.height())));
        }
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF box = labelBox();
        if (box.isEmpty())
            return;
        const QImage &background = cardBackground(box.size(), painter.device()->devicePixelRatioF());
        painter.drawImage(QPointF(box.left() - kShadowRings, box.top() - kShadowRings), background);
        if (!m_boundary)
            paintElements(painter, box.topLeft(), m_elements, m_measured);
    }

private:
    QRectF labelBox() const { return QRectF(0, m_margin, width(), height() - 2 * m_margin); }

    double m_margin = 0;
    QSize m_hint;
    QWidget *m_boundary = nullptr;
    QList<PositionedLabelPrtWidget> m_elements;
    bool m_measured = false;
};

} // namespace

QWidget *labelCardWidget(double scale, const LabelTemplateData &tmpl, QList<PositionedLabelPrtWidget> elements,
                         WidgetsToImageController *controller)
{
    return new LabelCard(scale, tmpl, std::move(elements), controller);
}

QImage renderLabel(const LabelTemplateData &tmpl, const QList<PositionedLabelPrtWidget> &elements, double dotsPerMm)
{
    const int width = int(double(tmpl.width) * dotsPerMm);
    const int height = int(double(tmpl.height) * dotsPerMm);
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The recorded text widths are the preview's, in its pixels: the print does not write them.
    bool measured = true;
    paintElements(painter, QPointF(0, 0), elements, measured, dotsPerMm);
    painter.end();
    return image;
}

LabelPreview buildLabelPreviewList(double scale, const LabelTemplateData &tmpl, const QList<LabelGoods> &labels,
                                   bool expand)
{
    LabelPreview preview;
    const double labelWidth = double(tmpl.width) * scale;
    for (const LabelGoods &label : labels) {
        if (!std::isfinite(label.qty) || label.qty <= 0)
            continue;
        QList<PositionedLabelPrtWidget> elements;
        elements.reserve(label.printFields.size());
        for (const std::shared_ptr<LabelTemplateDataFields> &field : label.printFields)
            if (field)
                elements << PositionedLabelPrtWidget{field, scale, field->value, labelWidth};
        // A quantity past any real roll still gives a whole number of copies.
        const int copies = int(std::min(std::ceil(label.qty), double(std::numeric_limits<int>::max())));
        auto controller = std::make_shared<WidgetsToImageController>();
        preview.cards << labelCardWidget(scale, tmpl, elements, controller.get());
        // Further copies are only shown: the printer repeats the first card's picture.
        if (expand)
            for (int i = 1; i < copies; ++i)
                preview.cards << labelCardWidget(scale, tmpl, elements, nullptr);
        preview.keys << LabelPrintKey{controller, expand ? copies : 1, elements};
    }
    return preview;
}
