#include "widgets/grid/data_grid/model/data_grid_scroll_controller.h"

#include "widgets/grid/data_grid/helper/grid_scheduler.h"

void LinkedScrollGroup::setExtent(double maxScrollExtent)
{
    m_maxExtent = maxScrollExtent;
    m_hasPixels = true;
}

void LinkedScrollGroup::applyViewportDimension(double viewport)
{
    m_viewport = viewport;
}

void LinkedScrollGroup::jumpTo(double offset)
{
    stopAnimation();
    if (offset == m_offset)
        return;
    m_offset = offset;
    emit offsetChanged(offset);
}

void LinkedScrollGroup::animateTo(double offset, int durationMs)
{
    stopAnimation();
    m_animTarget = offset;
    m_animDuration = durationMs;
    m_animTimer = m_scheduler.startTimer(durationMs, [this, offset] {
        m_animTimer = 0;
        m_animTarget.reset();
        if (offset != m_offset) {
            m_offset = offset;
            emit offsetChanged(offset);
        }
    });
}

void LinkedScrollGroup::stopAnimation()
{
    if (m_animTimer) {
        m_scheduler.cancelTimer(m_animTimer);
        m_animTimer = 0;
        m_animTarget.reset();
    }
}
