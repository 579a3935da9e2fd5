/*
 * Shows a cover picture with a play badge in a rounded card and, on a tap, either hands the video
 * to the browser or swaps the cover for a player in the same card. The constructor builds the
 * title, the card and the cover, plus a hidden player in the phone layout when there is a video
 * address. play() raises m_playing, and redraw() turns that flag and the current theme into what
 * is visible. loadData() also calls redraw() and registers it for the home page notice, which the
 * destructor cancels.
 */
#include "pages/home/block/block_feature.h"

#include "network/deploy_config.h"
#include "network/server_area.h"
#include "pages/home/block/block_parts.h"
#include "util/env.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "util/utils.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/media/ex_video_player.h"
#include "widgets/media/media_picker.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The listener is registered and cancelled under this one key; the two calls have to agree on it.
const QString kHomeChanged = QStringLiteral("refreshHomePage");
const QString kHelpFolder = QStringLiteral("sys/help/");
constexpr double kCardRadius = 9;
constexpr double kShadowBlur = 5;
constexpr int kBadgeRight = 12;
constexpr int kBadgeBottom = 15;
constexpr double kGlyphSize = 25;
constexpr int kBadgeSize = 40;
constexpr QRgb kBadgeFill = 0x61FFFFFF; // white at 38 %

// The cover: the picture at the video's proportions (1920 x 1080) with the play badge near its
// lower right corner.
class FeatureCover : public ClickArea
{
public:
    explicit FeatureCover(std::function<void()> onTap) : ClickArea(std::move(onTap))
    {
        // The height depends on the width alone, so the vertical policy is fixed and the layout is
        // told to ask heightForWidth().
        setObjectName(QStringLiteral("featureCover"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        reload();
    }

    // Keeps the mode the picture was loaded for, which redraw() compares with the current theme to
    // see whether a reload is due.
    void reload()
    {
        m_dark = currentTheme().dark;
        m_image.load(Utils::assetFilePath(BlockFeature::coverAsset(m_dark)));
        update();
    }

    bool dark() const { return m_dark; }
    bool hasHeightForWidth() const override { return true; }
    // Multiplying before dividing matters in whole numbers: 320 * 1080 / 1920 gives 180, while
    // 1080 / 1920 on its own would be 0.
    int heightForWidth(int width) const override { return width * 1080 / 1920; }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        ClickArea::resizeEvent(event);
        // Pins the height to the new width. This can cause one more resize event, but the width is
        // then unchanged and the same height is set again, so it settles.
        setFixedHeight(heightForWidth(width()));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture keeps to the card's rounded corners.
        painter.setClipPath(roundedPath(QRectF(rect()), CornerRadii::all(kCardRadius)));
        // Without a loaded picture the badge is still painted, so the cover stays recognisable as
        // something to play.
        if (!m_image.isNull())
            painter.drawImage(QRectF(rect()), m_image);
        // Measured from the lower right corner: on a 320 x 180 cover the badge starts at x = 320 -
        // 12 - 40 = 268 and y = 180 - 15 - 40 = 125.
        const QRectF badge(width() - kBadgeRight - kBadgeSize, height() - kBadgeBottom - kBadgeSize, kBadgeSize,
                           kBadgeSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kBadgeFill));
        painter.drawEllipse(badge);
        // The circle was drawn without an outline, but text is drawn with the pen, so a pen has to
        // be set again before the glyph.
        painter.setPen(Qt::white);
        painter.setFont(IconFont::font(kGlyphSize));
        painter.drawText(badge, Qt::AlignCenter, IconFont::glyph(BlockFeature::kPlayGlyph));
    }

private:
    QImage m_image;
    bool m_dark = false;
};

} // namespace

BlockFeature::BlockFeature(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock103"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // as high as its content
    auto *column = new QVBoxLayout(this);
    // The card's shadow lies inside it and reaches into the block's margin, so that the cover is
    // the block's width less 20.
    const int side = BlockParts::kBlockMargin - int(kShadowBlur);
    column->setContentsMargins(side, BlockParts::kBlockMargin, side, 0);
    column->setSpacing(0);
    QLabel *title = BlockParts::title(tt(QStringLiteral("软件特色")));
    // Gives the title back the 5 pixels taken off the side margin, so that it lines up with the
    // cover and not with the outer edge of the shadow.
    title->setContentsMargins(int(kShadowBlur), 0, int(kShadowBlur), 0);
    column->addWidget(title);

    m_card = new BlockParts::BlockCard({.radius = kCardRadius, .shadowBlur = kShadowBlur, .padding = QMargins()});
    m_cover = new FeatureCover([this] { play(); });
    m_card->column()->addWidget(m_cover);
    const QString url = videoUrl();
    // In the desktop layout, or without an address, m_player stays null, which is why play() and
    // redraw() test it before use.
    if (!ENV::desktopMode && !url.isEmpty()) {
        // Held from the start; it opens the video once it is first shown.
        m_player = new ExVideoPlayer(url);
        m_player->setObjectName(QStringLiteral("featurePlayer"));
        m_player->hide();
        m_card->column()->addWidget(m_player);
    }
    column->addWidget(m_card);
}

BlockFeature::~BlockFeature()
{
    // The listener captures this block, so it must be gone before the block is.
    StateNotify::inst().cancelOwn(kHomeChanged, this);
}

QString BlockFeature::videoUrl()
{
    // An empty file name yields an empty address instead of a bare folder path, and the
    // constructor relies on that to decide whether to make a player.
    const QString file = DeployConfig::current().featureVideoFile;
    if (file.isEmpty())
        return {};
    return ServerArea::currArea().picRoot() + QLatin1Char('/') + kHelpFolder + file;
}

QString BlockFeature::coverAsset(bool dark)
{
    return dark ? QStringLiteral("assets/images/home/feature_cover_dark.png")
                : QStringLiteral("assets/images/home/feature_cover.png");
}

// Nothing is requested or awaited here: the task has finished by the time the call returns.
QCoro::Task<void> BlockFeature::loadData()
{
    StateNotify::inst().listen(kHomeChanged, this, [this](const QVariant &) { redraw(); });
    redraw();
    co_return;
}

void BlockFeature::play()
{
    const QString file = DeployConfig::current().featureVideoFile;
    if (file.isEmpty())
        return; // the deployment names no video
    // Decided before m_playing is looked at, so on the desktop each tap opens the browser again
    // and the flag stays false.
    if (ENV::desktopMode) {
        MediaPicker::openHttpUrl(kHelpFolder + file); // toasts when the browser cannot be opened
        return;
    }
    // Playing is a one-way switch: once m_playing is set nothing here clears it, and further calls
    // end at this test.
    if (m_playing || !m_player)
        return;
    m_playing = true;
    redraw();
}

void BlockFeature::redraw()
{
    // The member is a plain QWidget because FeatureCover is known only inside this source file;
    // the cast holds as the constructor assigns nothing else to it.
    auto *cover = static_cast<FeatureCover *>(m_cover);
    // The picture is read from disk again only when the mode has really changed, not on every
    // notice.
    if (cover->dark() != currentTheme().dark)
        cover->reload();
    if (m_playing && m_player) {
        // The player takes the cover's place at the cover's size.
        m_player->setFixedHeight(cover->height());
        cover->hide();
        m_player->show();
    }
    update();
}
