/*
 * Provides the scrolling frame of the area views and the row of module tiles shown inside it.
 * AreaPageFrame nests a card in a painted band widget and puts that widget into a scroll view;
 * views add content through cardColumn(). buildAreaFlow() turns an AreaFlow description into five
 * boxes, tiles and arrows alternating, with flowPiece() making each single widget. Colours are
 * read from the current theme at paint time, so a repaint picks up a changed theme.
 */
#include "pages/home/page_view/area_page_frame.h"

#include "widgets/layout/box_decoration.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCardShadow = 0x1F000000; // black at 12 %
constexpr double kShadowBlur = 10;

// The band behind the card, painted so that it scrolls with the content.
class AreaBand : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Only the top kBandHeight pixels are filled, though the widget is as tall as the whole
        // scrolled content.
        p.fillRect(QRect(0, 0, width(), AreaPageFrame::kBandHeight), AreaPageFrame::bandColor());
    }
};

// The card: the theme's card colour, rounded, with its shadow.
class AreaCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration d;
        d.color = currentTheme().general.card;
        d.radius = CornerRadii::all(AreaPageFrame::kCardRadius);
        d.shadows = {BoxShadow{QColor::fromRgba(kCardShadow), kShadowBlur, QPointF()}};
        paintBoxDecoration(p, QRectF(rect()), d);
    }
};

} // namespace

AreaPageFrame::AreaPageFrame(QWidget *parent) : QWidget(parent)
{
    auto *band = new AreaBand;
    auto *bandColumn = new QVBoxLayout(band);
    // The top margin sets the card 135 down while the band is 220 high, so the band shows behind
    // the card's upper 85 pixels at its sides.
    bandColumn->setContentsMargins(kSideMargin, kCardTop, kSideMargin, kSideMargin);
    bandColumn->setSpacing(0);
    m_card = new AreaCard;
    m_card->setObjectName(QStringLiteral("areaCard"));
    m_cardColumn = new QVBoxLayout(m_card);
    m_cardColumn->setContentsMargins(kCardPadding);
    m_cardColumn->setSpacing(0);
    bandColumn->addWidget(m_card);
    // Keeps the card at the height of its content, at the top, when the view is taller.
    bandColumn->addStretch(1);
    m_scroll = new MousePanScrollView(band);
    m_scroll->setObjectName(QStringLiteral("areaScroll"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

void AreaPageFrame::setCardPadding(const QMargins &padding)
{
    // Replaces all four sides, so a caller that wants to change one starts from a copy of
    // kCardPadding.
    m_cardColumn->setContentsMargins(padding);
}

QColor AreaPageFrame::bandColor()
{
    const ThemeData &theme = currentTheme();
    return theme.scheme.inversePrimary.isValid() ? theme.scheme.inversePrimary : theme.scheme.onPrimary;
}

namespace {

QWidget *flowPiece(const FlowPiece &piece)
{
    switch (piece.kind) {
    case FlowPiece::Kind::Tile: {
        // Given without a margin or a name of its own: the module's name shows.
        auto *tile = new ModuleIcon({.id = piece.id});
        tile->setProperty("moduleId", piece.id);
        return tile;
    }
    case FlowPiece::Kind::Gap: {
        auto *gap = new QWidget;
        gap->setFixedHeight(piece.size);
        return gap;
    }
    case FlowPiece::Kind::Picture:
        break;
    }
    // Reached for pictures only, since the other kinds return inside the switch. An absent height
    // is passed on as absent, so the image keeps its own proportions.
    auto *picture = new LoadAssetImage(QStringLiteral("view/") + piece.asset, piece.size,
                                       piece.height ? std::optional<double>(*piece.height) : std::nullopt);
    picture->setProperty("asset", QString(QStringLiteral("view/") + piece.asset));
    return picture;
}

// A column whose width its share alone decides, whatever its content asks for.
QWidget *flowColumnBox(QVBoxLayout *&column)
{
    auto *box = new QWidget;
    // Ignored makes the layout disregard the content's width, minimum included. With Preferred, a
    // long module name could widen its column beyond its share.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return box;
}

} // namespace

QWidget *buildAreaFlow(const AreaFlow &flow)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("areaFlow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // An empty list becomes {1}; the modulo below would otherwise divide by zero.
    const QList<int> shares = flow.shares.isEmpty() ? QList<int>{1} : flow.shares;
    // Even steps are tile columns and odd ones arrows: 0, 2, 4 take columns[0], [1], [2], and 1, 3
    // take arrows[0], [1].
    for (int i = 0; i < 5; ++i) {
        QVBoxLayout *column = nullptr;
        QWidget *box = flowColumnBox(column);
        if (i % 2 == 0) {
            const FlowColumn &tiles = flow.columns[i / 2];
            box->setObjectName(QStringLiteral("flowColumn%1").arg(i / 2 + 1));
            if (tiles.centred)
                column->addStretch(1);
            for (const FlowPiece &piece : tiles.pieces) {
                QWidget *w = flowPiece(piece);
                if (piece.kind == FlowPiece::Kind::Picture)
                    column->addWidget(w, 0, Qt::AlignHCenter);
                else
                    column->addWidget(w);
            }
            // This stretch alone pushes the pieces to the top; together with the one before them,
            // in a centred column, it centres them.
            column->addStretch(1);
        } else {
            const FlowArrowPicture &arrow = flow.arrows[i / 2];
            box->setObjectName(QStringLiteral("flowArrow%1").arg(i / 2 + 1));
            column->setContentsMargins(arrow.sides, arrow.top, arrow.sides, 0);
            column->addWidget(flowPiece(FlowPiece::picture(arrow.asset, arrow.width)), 0, Qt::AlignHCenter);
            column->addStretch(1);
        }
        // Shares repeat when there are fewer than five: {1} gives five equal boxes, and {2, 1}
        // would give 2, 1, 2, 1, 2.
        layout->addWidget(box, shares[i % shares.size()]);
    }
    return row;
}
