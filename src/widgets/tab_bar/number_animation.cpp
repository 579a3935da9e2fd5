#include "widgets/tab_bar/number_animation.h"

#include "widgets/text/total_text.h"

#include <QHBoxLayout>
#include <QVariantAnimation>

namespace {
// The standard ease-out curve: fast at first, settling into the end value.
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
} // namespace

NumberAnimation::NumberAnimation(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_value(m_params.begin)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(m_params.durationMs);
    m_animation->setEasingCurve(easeOut());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        show(v.toDouble());
        checkEnd();
    });
    show(m_params.begin);
    m_animation->setStartValue(m_params.begin);
    m_animation->setEndValue(m_params.end);
    m_animation->start();
    m_started = true;
}

void NumberAnimation::setEnd(double end)
{
    if (end == m_params.end) {
        checkEnd();
        return;
    }
    m_params.end = end;
    m_animation->stop();
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(end);
    m_animation->setCurrentTime(0);
    m_animation->start();
}

void NumberAnimation::show(double value)
{
    m_value = value;
    // The amount text takes its value when it is made: a frame makes the text anew.
    TotalText::Params p;
    p.total = value;
    p.totalStyle = m_params.style;
    p.smallCurrency = true;
    auto *text = new TotalText(p, this);
    text->setObjectName(QStringLiteral("animatedTotal"));
    if (m_text) {
        // The layout hands back the old text's item, which is the caller's to delete.
        delete layout()->replaceWidget(m_text, text);
        delete m_text;
    } else {
        layout()->addWidget(text);
    }
    m_text = text;
}

void NumberAnimation::checkEnd()
{
    if (m_value > 0 && m_value >= m_params.end && m_params.onEnd)
        m_params.onEnd();
}
