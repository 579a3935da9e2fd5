#include "pages/home/block/home_block_state.h"

#include "util/translate.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

quint64 nextKeyId = 1;

constexpr double kNoticeSize = 13;

// The notice over a block whose answer failed: it covers the whole block in the card colour and
// follows its size; a tap loads the block again.
class FailedCover : public QWidget
{
public:
    explicit FailedCover(HomeBlockState *block) : QWidget(block), m_block(block)
    {
        setObjectName(QStringLiteral("homeBlockFailed"));
        setCursor(Qt::PointingHandCursor);
        setGeometry(block->rect());
        block->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_block && event->type() == QEvent::Resize)
            setGeometry(m_block->rect());
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = currentTheme();
        QPainter painter(this);
        painter.fillRect(rect(), theme.general.card);
        QFont font = sysFont(kNoticeSize);
        painter.setFont(font);
        painter.setPen(theme.general.hint);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tt(QStringLiteral("加载失败，点击重试")));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_block->loadData(); // not awaited: the block redraws itself when the answer is in
    }

private:
    HomeBlockState *m_block;
};

} // namespace

void HomeBlockState::showLoadFailed(bool failed)
{
    if (!failed) {
        if (m_failedCover)
            m_failedCover->hide();
        return;
    }
    if (!m_failedCover)
        m_failedCover = new FailedCover(this);
    m_failedCover->setGeometry(rect());
    m_failedCover->raise();
    m_failedCover->show();
}

bool HomeBlockState::loadFailed() const
{
    return m_failedCover && !m_failedCover->isHidden();
}

HomeBlockKey::HomeBlockKey() : m_id(nextKeyId++) {}
