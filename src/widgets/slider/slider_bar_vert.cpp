/*
 * Ties a QSlider, which knows only whole steps, to a real value between min and max that a button
 * shows and lets the user type. The thumb's moves become values through valueAt; values set by the
 * parent or typed go the other way, through showValue and stepOf. m_sliderValue is what counts,
 * and it may lie between two steps.
 */
#include "widgets/slider/slider_bar_vert.h"

#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/theme/theme.h"

#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <cmath>

SliderBarVert::SliderBarVert(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    using namespace Layouting;
    m_sliderValue = m_params.value;
    // At least one division is kept, since valueAt divides by m_divisions: a range of 0.5
    // truncates to 0 and is raised to 1.
    if (m_params.divisions)
        m_divisions = std::max(*m_params.divisions, 1);
    else if (m_params.max > m_params.min)
        m_divisions = std::max(int(std::trunc(m_params.max - m_params.min)), 1);
    else
        m_divisions = 1;

    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setRange(0, m_divisions);
    applySliderColors(*m_slider, m_params.activeColor.value_or(RGB::primary));

    m_button = new QPushButton;
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFont(sysFont(13.6));
    QPalette pal = m_button->palette();
    pal.setColor(QPalette::ButtonText, RGB::primary);
    m_button->setPalette(pal);
    if (m_params.valueWidth)
        m_button->setFixedWidth(int(*m_params.valueWidth));

    const QMargins &p = m_params.padding;
    QWidget *title = m_params.title ? m_params.title : new QWidget;
    Row{Margins{p.left(), p.top(), p.right(), p.bottom()}, title, flex(1, m_slider), m_button}.attachTo(this);

    // Runs before the signals are connected, so the starting value is not reported through
    // onChanged.
    showValue(m_sliderValue);

    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        if (m_setting)
            return;
        m_sliderValue = valueAt(step);
        m_button->setText(numToStr(m_sliderValue, {.len = m_params.decimals}));
        // While the thumb is held the value only follows; a click or key on the groove is a
        // finished change of its own.
        if (!m_slider->isSliderDown() && m_params.onChanged)
            m_params.onChanged(m_sliderValue);
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        // Reports even when the drag ended on the step it began from.
        if (m_params.onChanged)
            m_params.onChanged(m_sliderValue);
    });
    connect(m_button, &QPushButton::clicked, this, &SliderBarVert::askValue);
}

void SliderBarVert::setValue(double value)
{
    // Does not call onChanged, so a parent may hand back the value it was just given.
    if (value != m_sliderValue)
        showValue(value);
}

double SliderBarVert::valueAt(int step) const
{
    if (m_params.max <= m_params.min)
        return m_params.min;
    return m_params.min + (m_params.max - m_params.min) * step / m_divisions;
}

int SliderBarVert::stepOf(double value) const
{
    if (m_params.max <= m_params.min)
        return 0;
    // Rounds to the nearest step: with 0 to 10 in 4 divisions, 7 gives 2.8 and so step 3, which
    // valueAt would read back as 7.5.
    return int(std::lround((value - m_params.min) * m_divisions / (m_params.max - m_params.min)));
}

void SliderBarVert::showValue(double value)
{
    m_sliderValue = value;
    // Without this flag the slider's valueChanged would replace the exact value with that of its
    // step and report it as the user's change.
    m_setting = true;
    m_slider->setValue(stepOf(value));
    m_setting = false;
    m_button->setText(numToStr(m_sliderValue, {.len = m_params.decimals}));
}

void SliderBarVert::askValue()
{
    InputDialogArgs args;
    args.keyboardType = KeyboardType::number(true, false);
    args.maxLength = 10;
    args.iniValue = numToStr(m_sliderValue);
    // The answer comes later through onOk, when this widget may already be gone.
    QPointer<SliderBarVert> self(this);
    args.onOk = [self](const QString &text) {
        if (!self)
            return;
        const double typed = strToDouble(text);
        // Both ends of the range are accepted; a number outside it is dropped and the old value
        // stays.
        if (typed < self->m_params.min || typed > self->m_params.max)
            return;
        self->showValue(typed);
        if (self->m_params.onChanged)
            self->m_params.onChanged(typed);
    };
    showInputDialog(tt(QStringLiteral("请输入数值")), std::move(args)); // answers through onOk
}
