#include "widgets/slider/slider_bar.h"

#include "util/pub_function.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QSlider>
#include <QWheelEvent>

#include <cmath>

namespace {

// A slider that leaves the wheel to what it lies in: a page scrolled by the wheel must not change
// the sliders that pass under the pointer. It moves by a press or a drag only.
class PressOnlySlider : public QSlider
{
public:
    using QSlider::QSlider;

protected:
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
};

} // namespace

void applySliderColors(QSlider &slider, const QColor &active)
{
    QPalette pal = slider.palette();
    pal.setColor(QPalette::Highlight, active);
    pal.setColor(QPalette::Button, QColor::fromRgba(0xFFE0E0E0));
    slider.setPalette(pal);
    slider.setCursor(Qt::PointingHandCursor);
}

SliderBar::SliderBar(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    using namespace Layouting;
    m_value = m_params.value;
    m_divisions = int(std::trunc(m_params.max - m_params.min));

    auto *titleBox = new QWidget;
    titleBox->setFixedWidth(100);
    if (m_params.title)
        Row{m_params.title}.attachTo(titleBox);

    m_slider = new PressOnlySlider(Qt::Horizontal);
    m_slider->setFixedWidth(int(m_params.sliderWidth));
    m_slider->setRange(0, std::max(m_divisions, 0));
    applySliderColors(*m_slider, RGB::primary);
    if (m_divisions > 0)
        m_slider->setValue(int(std::lround((m_value - m_params.min) * m_divisions / (m_params.max - m_params.min))));

    m_valueLabel = new QLabel(valueText());
    const TextStyle &style = TST::normalPrimaryBold();
    m_valueLabel->setFont(style.font());
    QPalette pal = m_valueLabel->palette();
    pal.setColor(QPalette::WindowText, style.color);
    m_valueLabel->setPalette(pal);
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Row{Margins{0, 0, 15, 0}, titleBox, m_slider, flex(1, m_valueLabel)}.attachTo(this);

    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        m_value = valueAt(step);
        m_valueLabel->setText(valueText());
        // The bubble over the thumb: the value rounded to a whole number.
        m_slider->setToolTip(QString::number(std::round(m_value)));
        if (m_params.onChanged)
            m_params.onChanged(m_value);
    });
}

double SliderBar::valueAt(int step) const
{
    if (m_divisions <= 0)
        return m_params.min;
    return m_params.min + (m_params.max - m_params.min) * step / m_divisions;
}

QString SliderBar::valueText() const
{
    return toIntStr(m_value);
}
