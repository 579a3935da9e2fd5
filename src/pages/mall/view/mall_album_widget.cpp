/*
 * Shows a shop album in one of three layouts, chosen by its style number: heading, picture and
 * goods grid; heading with one large and up to two small pictures; or a banner with a goods strip
 * laid over it. MallAlbumWidget hands a WidthBox a function that builds the content for a width,
 * so the sizes below derive from that width. The first two layouts are plain widget trees from
 * free functions. The banner places its children by hand and does so again when its picture has
 * loaded.
 */
#include "pages/mall/view/mall_album_widget.h"

#include "pages/mall/view/width_box.h"
#include "util/picture_suffix.h"
#include "widgets/goods/goods_column_widget.h"
#include "widgets/goods/goods_style.h"
#include "widgets/layout/flex_list.h"
#include "widgets/media/load_image.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/super_rich_text.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

namespace {

const QColor kGrey = QColor::fromRgba(0xFFA5A5A5);
constexpr int kBannerHeight = 220;
constexpr int kStripCardWidth = 120;

QVBoxLayout *columnOf(QWidget *w)
{
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

void addHeading(QVBoxLayout *l, const MallAlbumEntity &album)
{
    // An empty name or caption adds no widget at all, so it leaves no gap in the column.
    if (!album.name.isEmpty()) {
        auto *name = goodsText(album.name, TextStyle{15.6, QFont::Bold}, 2);
        name->setObjectName(QStringLiteral("albumName"));
        l->addWidget(name);
    }
    const QString caption = album.caption.value_or(QString());
    if (!caption.isEmpty()) {
        auto *text = goodsText(caption, TextStyle{12, QFont::Normal, kGrey}, std::nullopt);
        text->setObjectName(QStringLiteral("albumCaption"));
        l->addWidget(text);
    }
}

QList<MallGoodsCard> cardsOf(const MallAlbumEntity &album)
{
    QList<MallGoodsCard> out;
    // Goods without a photo or name keep their card, with an empty string in that place; the price
    // is passed on as it is.
    for (const MallAlbumGoodsList &g : album.goodsList)
        out << MallGoodsCard{g.photo.value_or(QString()), g.name.value_or(QString()), g.defPrice};
    return out;
}

LoadImage *goodsPicture(const MallAlbumGoodsList &goods, double w, double h, const QString &suffix, const QString &name)
{
    auto *picture = new LoadImage({.path = goods.photo.value_or(QString()),
                                   .width = w,
                                   .height = h,
                                   .fit = ImageFit::cover,
                                   .cosStyle = suffix,
                                   .borderRadius = CornerRadii::all(5)});
    picture->setObjectName(name);
    return picture;
}

QWidget *styleList(const MallAlbumEntity &album, double width, int cols)
{
    auto *w = new QWidget;
    auto *l = columnOf(w);
    addHeading(l, album);
    if (!album.image.isEmpty()) {
        auto *image = new LoadImage({.path = album.image,
                                     .width = width,
                                     .fit = ImageFit::cover,
                                     .cosStyle = kLargeSuffix,
                                     .borderRadius = CornerRadii::all(5),
                                     .margin = QMargins(0, 10, 0, 10)});
        image->setObjectName(QStringLiteral("albumImage"));
        l->addWidget(image);
    }
    // The grid can come back null, and then only the heading and the picture are shown.
    if (QWidget *grid = mallGoodsGrid(cardsOf(album), width, cols, 5))
        l->addWidget(grid);
    return w;
}

QWidget *styleMosaic(const MallAlbumEntity &album, double width)
{
    auto *w = new QWidget;
    auto *l = columnOf(w);
    addHeading(l, album);
    const auto &goods = album.goodsList;
    if (!goods.isEmpty()) {
        constexpr int gap = 10;
        // The large picture is to be as tall as two small ones with the gap between them. At width
        // 370, small is (370 - 10) / 3 = 120, large is 370 - 10 - 120 = 240, and the large height
        // is 2 * 120 + 10 = 250. The lower bound of 1 keeps both sizes positive when the width is
        // smaller than the gap.
        const double small = std::max(1.0, (width - gap) / 3);
        const double large = std::max(1.0, width - gap - small);
        auto *row = new QWidget;
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(gap);
        rl->addWidget(goodsPicture(goods[0], large, 2 * small + gap,
                                   QStringLiteral("?imageMogr2/crop/400x400/gravity/center"), QStringLiteral("albumLarge")),
                      0, Qt::AlignTop);
        auto *side = new QWidget;
        auto *sl = columnOf(side);
        sl->setSpacing(gap);
        // Goods 1 and 2 fill the side column and later ones are not shown. With a single goods
        // item the loop does not run and the column stays empty.
        for (int i = 1; i < std::min<qsizetype>(goods.size(), 3); ++i)
            sl->addWidget(goodsPicture(goods[i], small, small, kThumbSuffix, QStringLiteral("albumSmall")));
        sl->addStretch();
        rl->addWidget(side, 0, Qt::AlignTop);
        rl->addStretch();
        l->addWidget(row);
    }
    return w;
}

// The banner: the picture (or an empty area) with the title over it, and the goods strip laid
// over its lower part.
class AlbumBanner : public QWidget
{
public:
    AlbumBanner(const MallAlbumEntity &album, double width) : m_width(width)
    {
        setObjectName(QStringLiteral("albumBanner"));
        const bool hasImage = !album.image.isEmpty();
        if (hasImage) {
            m_image = new LoadImage({.path = album.image,
                                     .width = width,
                                     .fit = ImageFit::fitWidth,
                                     .cosStyle = QStringLiteral("?imageMogr2/format/webp")},
                                    this);
            m_image->setObjectName(QStringLiteral("albumImage"));
            // The picture is given a width but no height, so the banner is measured again once
            // loading has finished. With this as the context object, the connection ends when the
            // banner is destroyed.
            connect(m_image, &LoadImage::netLoadFinished, this, [this] { relayout(); });
        }
        const auto titleStyle = [](double size, QFont::Weight weight) { return TextStyle{size, weight, Qt::white}; };
        // Name and caption are white and are built only when there is a picture to lie over;
        // without one their pointers stay null.
        if (hasImage && !album.name.isEmpty()) {
            m_name = goodsText(album.name, titleStyle(24, QFont::Bold), 1);
            m_name->setObjectName(QStringLiteral("albumName"));
            m_name->setParent(this);
        }
        const QString caption = album.caption.value_or(QString());
        if (hasImage && !caption.isEmpty()) {
            m_caption = goodsText(caption, titleStyle(15.5, QFont::Normal), 1);
            m_caption->setObjectName(QStringLiteral("albumCaption"));
            m_caption->setParent(this);
        }
        if (!album.goodsList.isEmpty()) {
            auto *cards = new QWidget;
            auto *cl = new QHBoxLayout(cards);
            const int side = hasImage ? 20 : 5;
            cl->setContentsMargins(side, 0, side, 0);
            cl->setSpacing(0);
            for (const MallAlbumGoodsList &g : album.goodsList) {
                auto *card = new GoodsColumnWidget({.photo = g.photo.value_or(QString()),
                                                    .name = g.name.value_or(QString()),
                                                    .defPrice = g.defPrice,
                                                    .imageSize = kStripCardWidth,
                                                    .nameStyle = TextStyle{11},
                                                    .margin = QMargins(5, 0, 5, 0),
                                                    .radius = 5});
                card->setObjectName(QStringLiteral("mallGoodsCard"));
                cl->addWidget(card, 0, Qt::AlignTop);
            }
            m_strip = new MousePanScrollView(cards, {.scrollDirection = Qt::Horizontal}, this);
            m_strip->setObjectName(QStringLiteral("albumStrip"));
            m_strip->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The banner shows between and around the cards.
            m_strip->scrollArea()->setFrameShape(QFrame::NoFrame);
            // Viewport, scroll area and card row must all leave their background unpainted; any
            // one of them filling it would cover the banner picture.
            m_strip->scrollArea()->viewport()->setAutoFillBackground(false);
            m_strip->scrollArea()->setAutoFillBackground(false);
            cards->setAutoFillBackground(false);
        }
        relayout();
    }

private:
    // Places the children by hand, as the banner has no layout. It runs at the end of the
    // constructor and again after the picture loads, so it must give a correct result on repeated
    // calls and with any child missing.
    void relayout()
    {
        const int w = qCeil(m_width);
        // At least 220 high, and taller when the picture is, so the strip always has its full
        // height.
        const int h = std::max(kBannerHeight, m_image ? m_image->height() : 0);
        if (m_image)
            m_image->move(0, 0);
        if (m_name)
            m_name->setGeometry(20, 20, std::max(1, w - 40), m_name->heightForWidth(std::max(1, w - 40)));
        if (m_caption)
            m_caption->setGeometry(20, 70, std::max(1, w - 40), m_caption->heightForWidth(std::max(1, w - 40)));
        // Keeps 10 pixels free below the strip when there is room: for a banner 400 high the strip
        // starts at 400 - 10 - 220 = 170 and ends at 390. At the minimum height of 220 the result
        // would be negative, so it starts at 0.
        if (m_strip)
            m_strip->setGeometry(0, std::max(0, h - 10 - kBannerHeight), w, kBannerHeight);
        // Fixing the size also tells the surrounding layout about the new height after the picture
        // has loaded.
        setFixedSize(w, h);
        // Keeps the strip above the picture and the texts where they overlap, so it is the one
        // that gets the mouse there.
        if (m_strip)
            m_strip->raise();
    }

    double m_width;
    // Each child pointer stays null when the album lacks that part, which is why relayout tests
    // them one by one.
    LoadImage *m_image = nullptr;
    SuperRichText *m_name = nullptr;
    SuperRichText *m_caption = nullptr;
    MousePanScrollView *m_strip = nullptr;
};

} // namespace

MallAlbumWidget::MallAlbumWidget(MallAlbumEntity album, int goodsCols, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mallAlbum"));
    // The function captures album and goodsCols by value, so it can still be called after the
    // constructor has returned.
    m_box = new WidthBox([album, goodsCols](double width) -> QWidget * {
        if (!album.id)
            return mallEmptyAlbum(width);
        // A missing style counts as 0, the list layout; an unknown number gives no content widget.
        switch (album.style.value_or(0)) {
        case 0:
            return styleList(album, width, goodsCols);
        case 1:
            return styleMosaic(album, width);
        case 2:
            return new AlbumBanner(album, width);
        default:
            return nullptr;
        }
    });
    auto *l = columnOf(this);
    l->addWidget(m_box);
}

QWidget *MallAlbumWidget::content() const
{
    return m_box->content();
}
