/*
 * Plays one goods video below a bar that the page draws itself. The route's argument is checked
 * and wrapped by fromVariant, the constructor turns it into an address once, and buildFrame hands
 * that address to the player. The player is made on the first build and kept for later ones, so
 * the address is read only that one time.
 */
#include "pages/base/goods/goods_video_page.h"

#include "services/image_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/ex_video_player.h"
#include "widgets/text/plain_label.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {
const QColor kDarkGrey = QColor::fromRgba(0xFF303030);
constexpr int kBackGlyph = 0xE7BA;
constexpr int kBarHeight = 48;
} // namespace

Result<GoodsVideoPage::Args> GoodsVideoPage::Args::fromVariant(const QVariant &arguments)
{
    // Only an exact VideoData passes; an empty QVariant or a merely convertible type gives the
    // error.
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

// An empty path is tested before the source, and a source other than net or file gives an empty
// address as well.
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
    // The page's own bar: the shared app bar draws its back arrow for light bars only.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("goodsVideoBar"));
    bar->setFixedHeight(kBarHeight);
    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(4, 0, 4, 0);
    ExIconButton::Params p;
    p.icon = kBackGlyph;
    p.iconSize = 22;
    p.color = Qt::white;
    p.padding = QMargins(8, 8, 8, 8);
    p.onPressed = [] { Routes::inst().back(); };
    auto *back = new ExIconButton(std::move(p));
    back->setObjectName(QStringLiteral("goodsVideoBack"));
    // Title and back button share cell 0,0, so the title is centred on the whole bar and not on
    // the space the button leaves.
    grid->addWidget(title(), 0, 0, Qt::AlignCenter);
    grid->addWidget(back, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    root->addWidget(bar);
    // A rebuild makes the bar anew but moves the existing player into the new column, so m_player
    // must outlive the old frame.
    if (!again)
        m_player = new ExVideoPlayer(m_address, this);
    root->addWidget(m_player, 1);
}
