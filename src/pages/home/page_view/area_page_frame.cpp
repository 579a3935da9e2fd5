#include "pages/home/page_view/area_page_frame.h"

#include "widgets/layout/box_decoration.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCardShadow = 0x1F000000; // black at 12 %
constexpr double kShadowBlur = 10;

// The band behind the card, painted so that it scrolls with the content.
class AreaBand : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), AreaPageFrame::kBandHeight), AreaPageFrame::bandColor());
    }
};

// The card: the theme's card colour, rounded, with its shadow.
class AreaCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration d;
        d.color = currentTheme().general.card;
        d.radius = CornerRadii::all(AreaPageFrame::kCardRadius);
        d.shadows = {BoxShadow{QColor::fromRgba(kCardShadow), kShadowBlur, QPointF()}};
        paintBoxDecoration(p, QRectF(rect()), d);
    }
};

} // namespace

AreaPageFrame::AreaPageFrame(QWidget *parent) : QWidget(parent)
{
    auto *band = new AreaBand;
    auto *bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(kSideMargin, kCardTop, kSideMargin, kSideMargin);
    bandColumn->setSpacing(0);
    m_card = new AreaCard;
    m_card->setObjectName(QStringLiteral("areaCard"));
    m_cardColumn = new QVBoxLayout(m_card);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(0);
    bandColumn->addWidget(m_card);
    bandColumn->addStretch(1);
    m_scroll = new MousePanScrollView(band);
    m_scroll->setObjectName(QStringLiteral("areaScroll"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

QColor AreaPageFrame::bandColor()
{
    const ThemeData &theme = currentTheme();
    return theme.scheme.inversePrimary.isValid() ? theme.scheme.inversePrimary : theme.scheme.onPrimary;
}

FlowArrow::FlowArrow(Fan fan, QWidget *parent) : QWidget(parent), m_fan(fan)
{
    setObjectName(fan == Fan::Out ? QStringLiteral("flowArrowOut") : QStringLiteral("flowArrowIn"));
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

namespace {

// A line ending in a small filled head, from x0 to x1 at y.
void arrowLine(QPainter &p, double x0, double x1, double y, const QColor &colour)
{
    p.drawLine(QPointF(x0, y), QPointF(x1 - 4, y));
    QPainterPath head;
    head.moveTo(x1, y);
    head.lineTo(x1 - 5, y - 3.5);
    head.lineTo(x1 - 5, y + 3.5);
    head.closeSubpath();
    p.fillPath(head, colour);
}

} // namespace

void FlowArrow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = currentTheme().general.hint;
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
    const double w = width(), h = height();
    const double middle = w / 2;
    const double ends[] = {h * 0.2, h / 2, h * 0.8};
    // The bracket joins the three lines on the longer column's side to the one on the other.
    p.drawLine(QPointF(middle, ends[0]), QPointF(middle, ends[2]));
    if (m_fan == Fan::Out) {
        p.drawLine(QPointF(1, ends[1]), QPointF(middle, ends[1]));
        for (const double y : ends)
            arrowLine(p, middle, w - 1, y, colour);
    } else {
        for (const double y : ends)
            p.drawLine(QPointF(1, y), QPointF(middle, y));
        arrowLine(p, middle, w - 1, ends[1], colour);
    }
}
