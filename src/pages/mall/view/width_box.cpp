#include "pages/mall/view/width_box.h"

#include "pages/mall/view/empty_column_goods_widget.h"
#include "widgets/goods/goods_column_widget.h"
#include "widgets/grid/flex_grid.h"
#include "widgets/media/load_image.h"

#include <QEvent>
#include <QLayout>
#include <QVBoxLayout>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

WidthBox::WidthBox(Builder builder, QWidget *parent) : QWidget(parent), m_builder(std::move(builder))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget *WidthBox::content() const
{
    const_cast<WidthBox *>(this)->ensureBuilt();
    return m_content;
}

int WidthBox::builtWidth() const
{
    const_cast<WidthBox *>(this)->ensureBuilt();
    return m_builtWidth;
}

void WidthBox::ensureBuilt()
{
    if (m_builtWidth < 0)
        build(testAttribute(Qt::WA_Resized) ? width() : expectedWidth().value_or(kStartWidth));
}

std::optional<int> WidthBox::expectedWidth() const
{
    // A box asked for its size before it has one is built for the width it will most likely get:
    // that of the nearest enclosing widget of a fixed width, less the margins on the way.
    int inset = 0;
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        const QMargins m = w->contentsMargins() + (w->layout() ? w->layout()->contentsMargins() : QMargins());
        if (w->minimumWidth() == w->maximumWidth() && w->maximumWidth() < QWIDGETSIZE_MAX)
            return std::max(1, w->maximumWidth() - inset - m.left() - m.right());
        inset += m.left() + m.right();
    }
    return std::nullopt;
}

void WidthBox::build(int width)
{
    m_builtWidth = width;
    delete m_content;
    m_content = m_builder ? m_builder(width) : nullptr;
    if (m_content) {
        m_content->setParent(this);
        m_content->show();
    }
    place();
}

void WidthBox::place()
{
    int h = 0;
    if (m_content) {
        h = m_content->hasHeightForWidth() ? m_content->heightForWidth(m_builtWidth) : -1;
        if (h < 0)
            h = m_content->sizeHint().height();
        h = std::max({h, m_content->minimumSizeHint().height(), m_content->minimumHeight()});
        m_content->setGeometry(0, 0, m_builtWidth, h);
    }
    if (height() != h) {
        setFixedHeight(h);
        updateGeometry();
    }
}

void WidthBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->size().width() != m_builtWidth)
        build(event->size().width());
    else
        place();
}

bool WidthBox::event(QEvent *event)
{
    // A picture that arrived or a text that changed inside asks for another height.
    if (event->type() == QEvent::LayoutRequest && m_builtWidth >= 0)
        place();
    return QWidget::event(event);
}

bool WidthBox::buildForHint() const
{
    // Without a width of its own or an enclosing fixed one, the box waits for the width its
    // layout gives it: built for a phone's width and rebuilt at once, every goods card would be
    // made twice.
    if (m_builtWidth < 0 && (testAttribute(Qt::WA_Resized) || expectedWidth()))
        const_cast<WidthBox *>(this)->ensureBuilt();
    return m_builtWidth >= 0;
}

QSize WidthBox::sizeHint() const
{
    if (!buildForHint())
        return {kStartWidth, 0};
    return {m_builtWidth, height()};
}

QSize WidthBox::minimumSizeHint() const
{
    return {0, buildForHint() ? height() : 0};
}

double mallGoodsTextSize(int cols)
{
    if (cols <= 1)
        return 15;
    if (cols == 2)
        return 13.6;
    return 11;
}

double mallGoodsCardWidth(double width, int cols)
{
    const int c = std::max(cols, 1);
    return (width - (5.0 * c - 5)) / c;
}

namespace {
constexpr int kGridGap = 10;
}

QWidget *mallGoodsGrid(const QList<MallGoodsCard> &goods, double width, int cols, double radius, int placeholders)
{
    const int c = std::max(cols, 1);
    // The cards' width leaves 5 between them, but the grid keeps 10: a card never gets wider than
    // its cell, or the last one of a row would be cut.
    const double cell = (width - kGridGap * (c - 1.0)) / c;
    const double cardWidth = std::max(1.0, std::floor(std::min(mallGoodsCardWidth(width, c), cell)));
    QList<QWidget *> cards;
    if (placeholders > 0 && goods.isEmpty()) {
        for (int i = 0; i < placeholders; ++i)
            cards << new EmptyColumnGoodsWidget(cardWidth);
    } else {
        const TextStyle text{mallGoodsTextSize(c)};
        QList<GoodsColumnWidget *> row;
        // A card without a price is shorter: it keeps to the top of a row as high as its tallest.
        const auto closeRow = [&] {
            int h = 0;
            for (GoodsColumnWidget *card : row)
                h = std::max(h, card->sizeHint().height());
            for (GoodsColumnWidget *card : row) {
                auto *holder = new QWidget;
                auto *l = new QVBoxLayout(holder);
                l->setContentsMargins(0, 0, 0, 0);
                l->addWidget(card, 0, Qt::AlignTop | Qt::AlignLeft);
                holder->setFixedHeight(h);
                cards << holder;
            }
            row.clear();
        };
        for (const MallGoodsCard &g : goods) {
            auto *card = new GoodsColumnWidget(
                {.photo = g.photo, .name = g.name, .defPrice = g.price, .imageSize = cardWidth, .nameStyle = text, .radius = radius});
            card->setObjectName(QStringLiteral("mallGoodsCard"));
            row << card;
            if (row.size() == c)
                closeRow();
        }
        closeRow();
    }
    if (cards.isEmpty())
        return nullptr;
    auto *grid = new FlexGrid({.children = cards, .gap = kGridGap, .columnCount = c});
    grid->setObjectName(QStringLiteral("mallGoodsGrid"));
    return grid;
}

QWidget *mallEmptyAlbum(double width)
{
    auto *image = new LoadImage({.path = QStringLiteral("mall/empty_album"),
                                 .source = ImgSource::asset,
                                 .width = std::max(1.0, width - 20),
                                 .fit = ImageFit::cover,
                                 .cosStyle = kThumbSuffix,
                                 .borderRadius = CornerRadii::all(9),
                                 .margin = QMargins(10, 10, 10, 10)});
    image->setObjectName(QStringLiteral("mallEmptyAlbum"));
    return image;
}
