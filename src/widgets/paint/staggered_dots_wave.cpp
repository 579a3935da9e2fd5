#include "widgets/paint/staggered_dots_wave.h"

#include "widgets/paint/dot_container.h"
#include "widgets/paint/paint_style.h"

#include <QHBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

struct DotTiming
{
    AnimationInterval rise, fall, grow, shrink;
    qreal peak;
};

// Each bar starts 0.09 of the cycle after its left neighbour; the second and fourth reach higher.
constexpr std::array<DotTiming, 5> kDots{{
    {{0.18, 0.28}, {0.47, 0.57}, {0.00, 0.10}, {0.28, 0.38}, 20},
    {{0.27, 0.37}, {0.56, 0.66}, {0.09, 0.19}, {0.37, 0.47}, 35},
    {{0.36, 0.46}, {0.65, 0.75}, {0.18, 0.28}, {0.46, 0.56}, 20},
    {{0.45, 0.55}, {0.74, 0.84}, {0.27, 0.37}, {0.55, 0.65}, 35},
    {{0.54, 0.64}, {0.83, 0.93}, {0.36, 0.46}, {0.64, 0.74}, 20},
}};

} // namespace

StaggeredDotsWave::StaggeredDotsWave(QWidget *parent) : QWidget(parent)
{
    const PaintStyle s = paintStyle();
    const int box = int(std::ceil(s.waveBox));
    setFixedSize(box, box);
    setAttribute(Qt::WA_TranslucentBackground);

    m_offsetController = new QVariantAnimation(this);
    m_offsetController->setStartValue(0.0);
    m_offsetController->setEndValue(1.0);
    m_offsetController->setDuration(s.wavePeriodMs);
    m_offsetController->setLoopCount(-1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (size_t i = 0; i < kDots.size(); ++i) {
        // Equal room between the bars and none at the ends.
        if (i > 0)
            row->addStretch(1);
        const DotTiming &t = kDots[i];
        m_dots[i] = new DotContainer({t.rise, t.fall, t.grow, t.shrink, s.waveDot, t.peak}, m_offsetController, this);
        row->addWidget(m_dots[i]);
    }
    m_offsetController->start();
}

StaggeredDotsWave::~StaggeredDotsWave()
{
    // The bars listen to the controller: it stops before they go.
    m_offsetController->stop();
}

QSize StaggeredDotsWave::sizeHint() const
{
    return size();
}
