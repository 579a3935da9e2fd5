#include "pages/base/goods/goods_video_page.h"

#include "services/image_utils.h"
#include "util/translate.h"
#include "widgets/media/ex_video_player.h"
#include "widgets/screen/page_parts.h"
#include "widgets/text/plain_label.h"

#include <QVBoxLayout>

namespace {
const QColor kDarkGrey = QColor::fromRgba(0xFF303030);
} // namespace

Result<GoodsVideoPage::Args> GoodsVideoPage::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.metaType() != QMetaType::fromType<VideoData>())
        return makeError(QStringLiteral("no goods video given"));
    return Args{arguments.value<VideoData>()};
}

GoodsVideoPage::GoodsVideoPage(const Args &args, QWidget *parent)
    : ScreenState(parent), m_address(videoAddress(args.video))
{
    setObjectName(QStringLiteral("goodsVideoPage"));
    backgroundColor = kDarkGrey;
}

QString GoodsVideoPage::videoAddress(const VideoData &video)
{
    if (video.path.isEmpty())
        return {};
    if (video.source == ImgSource::net)
        return ImageUtils::imageUrl(video.path, QString());
    if (video.source == ImgSource::file)
        return video.path;
    return {};
}

QWidget *GoodsVideoPage::title()
{
    auto *label = plainLabel(tt(QStringLiteral("商品视频")), 17, Qt::white);
    label->setObjectName(QStringLiteral("goodsVideoTitle"));
    return label;
}

void GoodsVideoPage::buildFrame(bool again)
{
    auto *root = makeRootColumn();
    statepage::AppBar *bar = makeAppBar(title(), true, 0);
    bar->setBackground(kDarkGrey);
    bar->setBackVisible(true);
    root->addWidget(bar);
    if (!again)
        m_player = new ExVideoPlayer(m_address, this);
    root->addWidget(m_player, 1);
}
