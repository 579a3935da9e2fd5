/*
 * Describes the module flows of four area views as data and shows them. Each view's static flow()
 * holds the tiles, gaps and arrow pictures of its columns, and its constructor hands that to
 * buildAreaFlow() and adds the resulting row to the card. Changing a layout therefore means
 * editing a flow, not widget code.
 */
#include "pages/home/page_view/area_page_views.h"

#include <QVBoxLayout>

namespace {

using P = FlowPiece;

// The order of the ids is the order of the tiles from top to bottom.
QList<FlowPiece> tiles(std::initializer_list<qint64> ids)
{
    QList<FlowPiece> out;
    for (const qint64 id : ids)
        out << P::tile(id);
    return out;
}

// Tile columns get 10 parts and arrow columns 7, 44 in all: a 440 wide row divides into 100, 70,
// 100, 70, 100.
const QList<int> kNarrowArrows{10, 7, 10, 7, 10};

} // namespace

const AreaFlow &GoodsPageView::flow()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid. The
    // middle column is centred with its gap of 10 counted in, which sets its tiles 5 below the
    // true centre. No shares are given, so the five columns are equally wide.
    static const AreaFlow f{
        .columns = {FlowColumn{QList<FlowPiece>{P::gap(5)} + tiles({102, 103, 105, 106, 107})},
                    FlowColumn{{P::gap(10), P::tile(109), P::picture(QStringLiteral("1-6"), 15), P::tile(101),
                                P::picture(QStringLiteral("1-4"), 15), P::tile(111)},
                               true},
                    FlowColumn{{P::gap(65), P::tile(108), P::gap(20), P::tile(110), P::gap(20), P::tile(104)}}},
        .arrows = {FlowArrowPicture{QStringLiteral("5-1"), 30, 60, 10},
                   FlowArrowPicture{QStringLiteral("1-2"), 30, 107, 10}},
    };
    return f;
}

GoodsPageView::GoodsPageView(QWidget *parent) : AreaPageFrame(parent)
{
    setObjectName(QStringLiteral("goodsPageView"));
    cardColumn()->addWidget(buildAreaFlow(flow()));
}

const AreaFlow &PurchasePageView::flow()
{
    // The upward arrow between tiles 201 and 206 has a fixed height of 20; the other pictures here
    // follow their own proportions.
    static const AreaFlow f{
        .columns = {FlowColumn{{P::gap(82), P::tile(201), P::picture(QStringLiteral("1-up"), 30, 20), P::tile(206)}},
                    FlowColumn{tiles({202, 204, 211, 203})}, FlowColumn{tiles({205, 207, 212, 208, 210})}},
        .arrows = {FlowArrowPicture{QStringLiteral("1-3"), 30, 45, 8},
                   FlowArrowPicture{QStringLiteral("3-3"), 30, 45, 7}},
        .shares = kNarrowArrows,
    };
    return f;
}

PurchasePageView::PurchasePageView(QWidget *parent) : AreaPageFrame(parent)
{
    setObjectName(QStringLiteral("purchasePageView"));
    cardColumn()->addWidget(buildAreaFlow(flow()));
}

const AreaFlow &StockPageView::flow()
{
    // The gap of 155 lowers the single tile of the first column, as that column is laid out from
    // the top and not centred.
    static const AreaFlow f{
        .columns = {FlowColumn{{P::gap(155), P::tile(401)}}, FlowColumn{tiles({403, 406, 404, 405, 407, 412})},
                    FlowColumn{tiles({402, 408, 411, 409, 410, 418})}},
        .arrows = {FlowArrowPicture{QStringLiteral("1-5"), 30, 40, 9},
                   FlowArrowPicture{QStringLiteral("5-5"), 30, 44, 9}},
    };
    return f;
}

StockPageView::StockPageView(QWidget *parent) : AreaPageFrame(parent)
{
    setObjectName(QStringLiteral("stockPageView"));
    cardColumn()->addWidget(buildAreaFlow(flow()));
}

const AreaFlow &SalePageView::flow()
{
    // The third column, with ten tiles, is the longest; the shorter two start at the top beside
    // it.
    static const AreaFlow f{
        .columns = {FlowColumn{tiles({302, 301, 312})}, FlowColumn{tiles({303, 304, 318, 305})},
                    FlowColumn{tiles({306, 307, 313, 314, 309, 319, 316, 308, 311, 310})}},
        .arrows = {FlowArrowPicture{QStringLiteral("1-3"), 30, 40, 9},
                   FlowArrowPicture{QStringLiteral("3-6"), 30, 40, 9}},
        .shares = kNarrowArrows,
    };
    return f;
}

SalePageView::SalePageView(QWidget *parent) : AreaPageFrame(parent)
{
    setObjectName(QStringLiteral("salePageView"));
    // Copies the shared padding and changes only the bottom, from 30 to 20; the other views keep
    // the default.
    QMargins padding = kCardPadding;
    padding.setBottom(kCardBottom);
    setCardPadding(padding);
    cardColumn()->addWidget(buildAreaFlow(flow()));
}
