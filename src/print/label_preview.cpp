#include "print/label_preview.h"

#include "print/print_widgets.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <cmath>
#include <limits>

namespace {

constexpr double kCornerRadius = 5;
constexpr QRgb kCardColor = 0xFFFFFFFF;
constexpr QRgb kShadowColor = 0x14000000; // each of the shadow's rings

void paintWhiteBox(QPainter &painter, const QRectF &box)
{
    QPainterPath path;
    path.addRoundedRect(box, kCornerRadius, kCornerRadius);
    painter.fillPath(path, QColor::fromRgba(kCardColor));
}

// The elements of one label stacked at their places: left 0 for one that spans the label, else
// x × scale; top y × scale. A text-like element records its drawn width the first time it is
// painted.
void paintElements(QPainter &painter, QPointF origin, const QList<PositionedLabelPrtWidget> &elements, bool &measured)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PositionedLabelPrtWidget &e : elements) {
        if (!e.field)
            continue;
        const LabelTemplateDataFields &f = *e.field;
        const QPointF at(origin.x() + (f.spaceBetween != 0 ? 0 : double(f.x) * e.scale), origin.y() + double(f.y) * e.scale);
        double drawn = 0;
        paintLabelField(&painter, at, f, e.scale, e.width, false, e.data, false, measured ? nullptr : &drawn);
        if (!measured && isLabelTextType(f.type))
            e.field->labelWidth = drawn;
    }
    measured = true;
}

// The label inside a capture boundary: the white rounded box with the elements on it.
class LabelCanvas : public QWidget
{
public:
    explicit LabelCanvas(QList<PositionedLabelPrtWidget> elements) : m_elements(std::move(elements))
    {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintWhiteBox(painter, QRectF(rect()));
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
        if (m_boundary)
        {
            // Whole pixels for the capture: the label's own height, not a pixel more.
            const QRectF box = labelBox();
            m_boundary->setGeometry(0, int(std::lround(box.top())), width(), int(std::lround(box.height())));
        }
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = labelBox();
        if (box.isEmpty())
            return;
        // A soft shadow: a few faint rings growing out of the box, a little lower than it.
        for (int ring = 3; ring >= 1; --ring) {
            QPainterPath path;
            path.addRoundedRect(box.adjusted(-ring, -ring + 1, ring, ring + 1), kCornerRadius + ring,
                                kCornerRadius + ring);
            painter.fillPath(path, QColor::fromRgba(kShadowColor));
        }
        paintWhiteBox(painter, box);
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
        preview.keys << LabelPrintKey{controller, expand ? copies : 1};
    }
    return preview;
}
