/*
 * Builds a home block from a title, a text card with a link, and a device picture that overlaps
 * the card's top edge. ENV::desktopMode selects the wording, the picture and its measures, and
 * what a tap does. The constructor creates everything once; afterwards only the picture moves,
 * since it lies outside the layouts and placePicture has to follow the stage's width on each
 * resize. A tap on the card or on its link ends in onTap, which starts either the install dialog
 * or the detail page.
 */
#include "pages/home/block/block_multi_device.h"

#include "pages/home/block/block_parts.h"
#include "pages/home/multi_device_detail_page.h"
#include "util/env.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr double kTextSize = 12;
constexpr double kLinkSize = 11;
constexpr int kLinkRight = 15;
// Used twice: as the card's bottom padding and as a term of the card's minimum height, which has
// to count that padding.
constexpr int kLinkBottom = 20;
constexpr int kTextTop = 15;
constexpr int kAfterBlock = 20;
constexpr double kDimmed = 0.7;
// Besides shaping the card's shadow, it enters the card's minimum height twice, once for the top
// and once for the bottom.
constexpr int kShadowBlur = 5;

// The desktop's phone picture and the phone layout's computer picture.
struct DevicePicture
{
    QString asset;
    QString ext;
    int width;
    int rise;
    int right;
    int textRoom; // the text keeps this clear of the card's right side
};

// The measures of one picture belong together. In the phone layout the picture spans from 10 to
// 150 pixels left of the stage's right edge (right 10 plus width 140), so changing width or right
// means checking textRoom as well.
DevicePicture devicePicture(bool desktop)
{
    if (desktop)
        return {QStringLiteral("other/mobile"), QStringLiteral("webp"), 95, 25, 15, 80};
    return {QStringLiteral("other/desktop"), QStringLiteral("png"), 140, 20, 10, 140};
}

// The card: a tap anywhere on it, its link included, leads on.
class TapCard : public BlockParts::BlockCard
{
public:
    TapCard(std::function<void()> onTap) : BlockCard(cardParams()), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Static because its result is the argument for the base class's constructor, which runs
    // before m_onTap or any other member of this class exists.
    static Params cardParams()
    {
        Params p;
        p.radius = 10;
        p.shadowBlur = kShadowBlur;
        p.padding = QMargins(kLinkRight, kTextTop, kLinkRight, kLinkBottom);
        return p;
    }
    // Accepting the left press makes the card the receiver of the matching release. Other buttons
    // are ignored and so pass on to the parent.
    void mousePressEvent(QMouseEvent *e) override { e->setAccepted(e->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The release arrives here even if the pointer has left the card meanwhile, so the
        // position is tested: dragging off before letting go cancels the tap. An empty
        // std::function would throw when called, hence the last condition.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// One install code: its name, the picture to scan and the hint under it.
QWidget *installCode(const QString &name, const QString &picture, const QString &objectName)
{
    auto *box = new QWidget;
    box->setObjectName(objectName);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the one at the end share the spare height equally, which keeps the code
    // centred vertically in the dialog.
    column->addStretch(1);
    column->addWidget(BlockParts::title(tt(name)), 0, Qt::AlignHCenter);
    column->addSpacing(10);
    auto *image = new LoadImage({.path = picture,
                                 .source = ImgSource::net,
                                 .width = 140,
                                 .fit = ImageFit::fitWidth,
                                 .cosStyle = QStringLiteral("?imageMogr2/format/webp"),
                                 .showDefault = false});
    image->setObjectName(QStringLiteral("installCode"));
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(plainLabel(tt(QStringLiteral("手机扫码安装")), kTextSize, QColor::fromRgba(BlockParts::kGrey)), 0,
                      Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

BlockMultiDevice::BlockMultiDevice(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeBlock106"));
    const bool desktop = ENV::desktopMode;
    // The mode is read once for the layout. onTap reads it again at the time of the tap.
    const DevicePicture device = devicePicture(desktop);
    m_rise = device.rise;
    m_right = device.right;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BlockParts::title(tt(desktop ? QStringLiteral("安装手机版") : QStringLiteral("多终端使用"))));

    // The card sits m_rise below the stage's top; the picture stands over both.
    m_stage = new QWidget;
    m_stage->setObjectName(QStringLiteral("multiDeviceStage"));
    auto *stageColumn = new QVBoxLayout(m_stage);
    // The top margin keeps the strip above the card free for the part of the picture that stands
    // out.
    stageColumn->setContentsMargins(0, m_rise, 0, 0);
    stageColumn->setSpacing(0);
    m_card = new TapCard([this] { onTap(); });
    QLabel *text =
        plainLabel(tt(desktop ? QStringLiteral("栎川进销存支持安卓、苹果手机，和windows、mac电脑及ipad等一起使用")
                              : QStringLiteral("本软件支持windows、mac电脑及ipad等平板，和手机共享使用。")),
                   kTextSize, currentTheme().components.textColor);
    text->setObjectName(QStringLiteral("multiDeviceText"));
    text->setWordWrap(true);
    text->setContentsMargins(0, 0, device.textRoom, 0);
    m_card->column()->addWidget(text);
    // Takes up the height the text does not need, so the link stays at the card's bottom however
    // tall the card is.
    m_card->column()->addStretch(1);
    ExIconButton *link = BlockParts::linkButton(
        tt(QStringLiteral("查看详情")), kLinkSize, QColor::fromRgba(BlockParts::kAmber), [this] { onTap(); },
        BlockParts::kForwardGlyph);
    link->setObjectName(QStringLiteral("multiDeviceLink"));
    m_card->column()->addWidget(link, 0, Qt::AlignRight);
    stageColumn->addWidget(m_card);
    column->addWidget(m_stage);
    column->addSpacing(kAfterBlock);

    auto *image = new LoadAssetImage(device.asset, device.width, std::nullopt, ImageFit::contain, device.ext);
    image->setObjectName(QStringLiteral("multiDevicePicture"));
    // The picture covers part of the card. Without this attribute it would catch the taps made
    // there, and they would not reach the card under it.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (desktop) {
        // A child of the stage but in none of its layouts, which is what lets it overlap the card.
        image->setParent(m_stage);
        m_picture = image;
    } else {
        // The shadow on the picture, the dimming over both: a widget takes one effect.
        auto *shadow = new QGraphicsDropShadowEffect(image);
        shadow->setBlurRadius(10);
        shadow->setOffset(0, 0);
        shadow->setColor(currentTheme().general.shadow);
        image->setGraphicsEffect(shadow);
        auto *holder = new QWidget(m_stage);
        holder->setObjectName(QStringLiteral("multiDevicePictureHolder"));
        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *fill = new QVBoxLayout(holder);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(image);
        // Only when dimmed: a fully opaque effect over the shadowed picture draws nothing.
        if (currentTheme().dark) {
            auto *opacity = new QGraphicsOpacityEffect(holder);
            opacity->setOpacity(kDimmed);
            holder->setGraphicsEffect(opacity);
        }
        m_picture = holder;
    }
    // No layout sizes the picture, so it takes its size here, before its height is used for the
    // card and its width for the placing. With a picture 150 high, a rise of 25 and a link 20
    // high, the card gets at least 150 - 25 + 20 + 20 + 2 * 5 = 175.
    m_picture->adjustSize();
    // The card is tall enough that its link stays clear of the picture over it.
    m_card->setMinimumHeight(
        qMax(0, m_picture->height() - m_rise + link->sizeHint().height() + kLinkBottom + 2 * kShadowBlur));
    // The stage has not been laid out yet, so this position is provisional; the first resize
    // corrects it.
    placePicture();
}

// Reads the effect itself instead of repeating the theme test. On the desktop, and in a light
// theme, m_picture carries no opacity effect, the cast gives null and the answer is 1.0. The
// shadow sits on the image inside the holder and is not looked at here.
double BlockMultiDevice::pictureOpacity() const
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_picture->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void BlockMultiDevice::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Qt lets the layout handle the resize before this handler is called, so the stage already has
    // its new width.
    placePicture();
}

void BlockMultiDevice::placePicture()
{
    // Measured from the right edge: on a stage 400 wide, a picture 95 wide with m_right 15 starts
    // at x = 290. Its top is the stage's top, m_rise above the card.
    m_picture->move(m_stage->width() - m_right - m_picture->width(), 0);
    m_picture->raise();
}

void BlockMultiDevice::onTap()
{
    // QCoro tasks start running when called, so dropping the returned task still opens the dialog
    // or the page.
    if (ENV::desktopMode)
        showInstallDialog(); // not awaited
    else
        Routes::inst().to<MultiDeviceDetailPage>(); // not awaited
}

// Static and without any use of a block, so the dialog does not depend on the block that opened
// it. The theme reference is read only before the co_await.
QCoro::Task<void> BlockMultiDevice::showInstallDialog()
{
    const ThemeData &theme = currentTheme();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("installDialogBody"));
    // A plain QWidget paints its palette's window colour only with this set; otherwise the colour
    // chosen below would not show.
    body->setAutoFillBackground(true);
    QPalette palette = body->palette();
    // A theme may leave surfaceVariant unset, which shows as an invalid colour; surface then takes
    // its place.
    palette.setColor(QPalette::Window,
                     theme.scheme.surfaceVariant.isValid() ? theme.scheme.surfaceVariant : theme.scheme.surface);
    body->setPalette(palette);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(installCode(QStringLiteral("安卓版"), QStringLiteral("sys/download/android_app.png"),
                               QStringLiteral("androidInstall")),
                   1);
    row->addWidget(installCode(QStringLiteral("苹果版"), QStringLiteral("sys/download/apple_app.png"),
                               QStringLiteral("appleInstall")),
                   1);
    co_await showScaffoldDialog(body, {.height = 300, .title = tt(QStringLiteral("安装移动端")), .width = 660});
}
