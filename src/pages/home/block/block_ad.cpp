/*
 * Loads the advertisements and shows each as a pressable entry with an optional title, text and
 * picture. loadData() replaces the stored list and rebuild() then remakes all entries from it, so
 * no entry is ever updated in place. Each picture loads by itself after its entry is on show, and
 * a press on an entry goes through openAd() to the external opener. Both loads are coroutines that
 * can outlive their widget, so they test a QPointer after the wait before touching any member.
 */
#include "pages/home/block/block_ad.h"

#include "model/common_model.h"
#include "pages/home/block/block_parts.h"
#include "platform/file_opener.h"
#include "services/image_utils.h"
#include "util/picture_suffix.h"
#include "util/ui_seam.h"
#include "widgets/editor/click_item.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kTitleMargin = 15;
constexpr double kContentSize = 12;
constexpr int kFadeMs = 300;

// An advertisement's picture as wide as its card and as high (the host crops it square), drawn
// over the placeholder until it has arrived, then faded in.
class AdPicture : public QWidget
{
public:
    explicit AdPicture(const QString &name)
    {
        setObjectName(QStringLiteral("adPicture"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Lets the layout ask heightForWidth(), which answers with the width itself and so
        // reserves a square.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        m_placeholder.load(ImageUtils::getAssetImage(currentTheme().dark ? QStringLiteral("none_goods_dark")
                                                                         : QStringLiteral("none_goods")));
        load(name); // not awaited: the picture arrives while the entry shows
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {200, 200}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Fixing the height can bring another resize event, but the width is then unchanged and
        // the same height is set again, so it settles.
        setFixedHeight(width()); // square, whatever width the card gives
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = rect();
        // The placeholder stays underneath during the fade and is dropped once the opacity reaches
        // 1. It is fitted into half the box and centred: in a 300 by 300 box a 200 by 100 image is
        // drawn 150 by 75, at (75, 112.5).
        if (m_opacity < 1 && !m_placeholder.isNull()) {
            const QSizeF size = QSizeF(m_placeholder.size()).scaled(box.size() / 2, Qt::KeepAspectRatio);
            painter.drawImage(QRectF(box.center() - QPointF(size.width(), size.height()) / 2, size), m_placeholder);
        }
        if (!m_picture.isNull()) {
            // Set after the placeholder is drawn, so just the picture is see-through while it
            // fades in.
            painter.setOpacity(m_opacity);
            painter.drawImage(box, m_picture);
        }
    }

private:
    // The name is taken by value because the coroutine frame must own it: the constructor's
    // reference may be gone when the load resumes.
    QCoro::Task<void> load(QString name)
    {
        QPointer<AdPicture> self(this);
        const std::optional<QByteArray> bytes = co_await ImageUtils::getNetImageBytes(name, kLargeSuffix);
        // The widget may have been deleted during the wait, for instance by a rebuild of the
        // block. If the bytes are missing, the opacity stays 0 and the placeholder remains.
        if (!self || !bytes)
            co_return;
        QImage image = QImage::fromData(*bytes);
        // Bytes that don't decode to an image also leave the placeholder in place, as m_picture is
        // not yet touched.
        if (image.isNull())
            co_return;
        m_picture = std::move(image);
        auto *fade = new QVariantAnimation(this);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(kFadeMs);
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_opacity = v.toDouble();
            update();
        });
        // The animation deletes itself at the end; being a child of the widget, it also goes if
        // the widget is destroyed in mid-fade.
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }

    QImage m_placeholder;
    QImage m_picture;
    double m_opacity = 0;
};

QWidget *adEntry(const SysAdData &ad)
{
    // The handler holds its own copy of the advertisement, since the list that ad refers to is
    // replaced on the next load.
    auto *entry = new ClickArea([ad] { BlockAd::openAd(ad); });
    entry->setObjectName(QStringLiteral("adEntry"));
    auto *column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = ad.title.value_or(QString());
    if (!title.isEmpty()) {
        QLabel *label = BlockParts::title(title);
        label->setObjectName(QStringLiteral("adTitle"));
        label->setWordWrap(true);
        label->setContentsMargins(kTitleMargin, kTitleMargin, kTitleMargin, kTitleMargin);
        column->addWidget(label);
    }
    auto *card = new BlockParts::BlockCard;
    card->column()->setSpacing(8);
    const QString content = ad.content.value_or(QString());
    if (!content.isEmpty()) {
        QLabel *text = plainLabel(content, kContentSize, QColor::fromRgba(BlockParts::kGrey));
        text->setObjectName(QStringLiteral("adContent"));
        text->setWordWrap(true);
        card->column()->addWidget(text);
    }
    const QString picture = ad.imgUrl.value_or(QString());
    if (!picture.isEmpty())
        card->column()->addWidget(new AdPicture(picture));
    // Adding the card makes it a descendant of the entry, which has to happen before the loop
    // below: findChildren() searches all levels, and a part added later would keep the presses for
    // itself.
    column->addWidget(card);
    // The parts pass presses on to the entry.
    for (QWidget *child : entry->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return entry;
}

} // namespace

BlockAd::BlockAd(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock500"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // as high as its content
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(BlockParts::kBlockMargin, 0, BlockParts::kBlockMargin, 0);
    m_column->setSpacing(0);
}

QCoro::Task<void> BlockAd::loadData()
{
    QPointer<BlockAd> self(this);
    QList<SysAdData> ads = co_await CommonModel::loadAdList();
    if (!self)
        co_return;
    // The old list and its entries stay on show until the new one has arrived, so there is no
    // empty state during a reload.
    m_ads = std::move(ads);
    rebuild();
}

void BlockAd::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Deletion waits for the event loop, so the old entry is hidden now to keep it from
            // showing among the new ones.
            w->hide();
            w->deleteLater(); // the tap that led to a reload may come from an entry
        }
        // takeAt() hands the layout item over to the caller, and deleting it doesn't delete the
        // widget it held.
        delete item;
    }
    for (const SysAdData &ad : std::as_const(m_ads))
        m_column->addWidget(adEntry(ad));
}

QUrl BlockAd::openAddress(const QString &openUrl)
{
    // The text is the host and the path, so it goes after the scheme's empty authority marker.
    return QUrl(QStringLiteral("https://") + openUrl);
}

void BlockAd::openAd(const SysAdData &ad)
{
    const QString openUrl = ad.openUrl.value_or(QString());
    // An advertisement without an address still shows as an entry, but pressing it does nothing.
    if (openUrl.isEmpty())
        return;
    // When the opener reports failure, the message shows the address as received, without the
    // added scheme.
    if (!FileOpener::instance().open(openAddress(openUrl)))
        uiToast(QStringLiteral("不能用外部浏览器打开") + openUrl);
}
