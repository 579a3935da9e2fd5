#include "pages/home/block/block_list.h"

#include "util/env.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kFrameRadius = 10;
constexpr int kFramePadding = 12;
constexpr int kFrameMinHeight = 120;
constexpr qreal kTitleSize = 14;

} // namespace

const QList<BlockKind> &blockKinds()
{
    static const QList<BlockKind> kinds{
        {101, QStringLiteral("BlockSale"), BlockLayouts::DesktopOnly},
        {102, QStringLiteral("BlockOften"), BlockLayouts::PhoneOnly},
        {103, QStringLiteral("BlockFeature")},
        {104, QStringLiteral("BlockHelp")},
        {105, QStringLiteral("BlockStart"), BlockLayouts::Both, false},
        {106, QStringLiteral("BlockMultiDevice"), BlockLayouts::Both, false},
        {201, QStringLiteral("BlockGoodsRank")},
        {202, QStringLiteral("BlockSaleTrend")},
        {203, QStringLiteral("BlockOwnerSale")},
        {204, QStringLiteral("BlockStockRatio")},
        {205, QStringLiteral("BlockGoodsStockWarn")},
        {206, QStringLiteral("BlockGoodsExpWarn")},
        {207, QStringLiteral("BlockCustomerDebt")},
        {208, QStringLiteral("BlockCustomerTrend")},
        {209, QStringLiteral("BlockCustomerLost")},
        {210, QStringLiteral("BlockCustomerBirthday")},
        {211, QStringLiteral("BlockMoneyAccount")},
        {212, QStringLiteral("BlockMyPerformance")},
        {500, QStringLiteral("BlockAd")},
    };
    return kinds;
}

std::optional<BlockKind> shownBlockKind(qint64 id)
{
    for (const BlockKind &kind : blockKinds()) {
        if (kind.id != id)
            continue;
        if ((kind.layouts == BlockLayouts::DesktopOnly && !ENV::desktopMode) ||
            (kind.layouts == BlockLayouts::PhoneOnly && ENV::desktopMode))
            return std::nullopt;
        return kind;
    }
    return std::nullopt;
}

HomeBlockFrame::HomeBlockFrame(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeBlockFrame"));
    setMinimumHeight(kFrameMinHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFramePadding, kFramePadding, kFramePadding, kFramePadding);
    m_title = new QLabel(title);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("homeBlockTitle"));
    m_title->setFont(sysFont(kTitleSize, QFont::Bold));
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, currentTheme().components.textColor);
    m_title->setPalette(pal);
    layout->addWidget(m_title);
    layout->addStretch();
}

void HomeBlockFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration box;
    box.color = currentTheme().general.card;
    box.radius = CornerRadii::all(kFrameRadius);
    paintBoxDecoration(painter, QRectF(rect()), box);
}

FrameBlock::FrameBlock(const BlockKind &kind, const QString &title, QWidget *parent)
    : HomeBlockState(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("homeBlock%1").arg(kind.id));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new HomeBlockFrame(title);
    layout->addWidget(m_frame);
}

QCoro::Task<void> FrameBlock::loadData()
{
    ++m_loads;
    update();
    co_return;
}

QList<BlockItem> buildBlockList(const QList<BlockData> &blocks)
{
    QList<BlockItem> items;
    for (const BlockData &block : blocks) {
        BlockItem item;
        if (ENV::desktopMode && block.state == 2)
            continue;
        const std::optional<BlockKind> kind = block.id ? shownBlockKind(*block.id) : std::nullopt;
        const QString title = block.title.value_or(QString());
        if (!kind) {
            item.widget = new QWidget;
            item.widget->setObjectName(QStringLiteral("homeBlockSpace"));
            item.widget->setFixedSize(0, 0);
        } else if (kind->loadsData) {
            auto *state = new FrameBlock(*kind, title);
            item.blockKey.attach(state);
            item.widget = state;
        } else {
            item.widget = new HomeBlockFrame(title);
            item.widget->setObjectName(QStringLiteral("homeBlock%1").arg(kind->id));
        }
        items.append(std::move(item));
    }
    return items;
}
