/*
 * Shows the goods, purchase, stock and sale views at phone size and measures the widgets that come
 * out. A test first fills Firm::moduleList from a view's own flow, then builds and shows the view,
 * and afterwards finds tiles, columns and arrows by object name or by their moduleId property. The
 * module list is static state shared by the whole process, so the fixture empties it around each
 * test, and a test that needs a second set of modules empties it again itself.
 */
#include "pages/home/page_view/area_page_views.h"

#include "model/firm.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/picture_test_support.h"
#include "widgets/text/size_text.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <numeric>

namespace {

constexpr int kPhoneWidth = 390;
constexpr int kPhoneHeight = 844;

// The power flag stands for the user's right to the module; a tile whose module has it false is
// expected in grey.
ModuleData module(qint64 id, bool power = true)
{
    ModuleData m;
    m.id = id;
    m.name = QStringLiteral("模块%1").arg(id);
    m.power = power;
    return m;
}

// The tile ids of a flow, column by column.
QList<QList<qint64>> flowIds(const AreaFlow &flow)
{
    QList<QList<qint64>> out;
    for (const FlowColumn &column : flow.columns) {
        // The empty list goes in before the pieces are looked at, so a column without tiles still
        // takes its place and the later columns keep their index.
        out.append(QList<qint64>{});
        for (const FlowPiece &piece : column.pieces)
            if (piece.kind == FlowPiece::Kind::Tile)
                out.back() << piece.id;
    }
    return out;
}

// The tile ids a view shows, column by column, top to bottom.
QList<QList<qint64>> shownIds(QWidget *view)
{
    QList<QList<qint64>> out;
    for (int c = 1; c <= 3; ++c) {
        // A column that is not found leaves an empty list behind, so the comparison with the
        // expected ids fails with a readable difference instead of a crash.
        auto *column = view->findChild<QWidget *>(QStringLiteral("flowColumn%1").arg(c));
        out.append(QList<qint64>{});
        if (!column)
            continue;
        QList<ModuleIcon *> tiles = column->findChildren<ModuleIcon *>();
        // findChildren follows the object tree, not the screen, so the tiles are put in order by
        // height. y() counts from the parent widget, which makes the order right as long as the
        // tiles of a column share one parent.
        std::sort(tiles.begin(), tiles.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        for (ModuleIcon *tile : tiles)
            out.back() << tile->property("moduleId").toLongLong();
    }
    return out;
}

// Also finds the tile of a module that is not in the firm's list, since the id is read from the
// tile itself. Gives nullptr when no tile carries the id.
ModuleIcon *tileOf(QWidget *view, qint64 id)
{
    for (ModuleIcon *tile : view->findChildren<ModuleIcon *>())
        if (tile->property("moduleId").toLongLong() == id)
            return tile;
    return nullptr;
}

struct ViewRow
{
    const char *name;
    // A factory rather than a widget, so that the view can be built after the module list has been
    // filled for it.
    std::function<AreaPageFrame *()> make;
    // Held by reference: the flow has to outlive the row, and a row can be copied but not
    // assigned.
    const AreaFlow &flow;
    int cardBottom;
};

} // namespace

// The four views on a phone-sized screen, with every module of their flows in the firm's list.
class AreaPageViewsTest : public ::testing::Test
{
protected:
    void SetUp() override { Firm::moduleList = ModuleMap(); }
    void TearDown() override { Firm::moduleList = ModuleMap(); }

    // Adds to the list without emptying it first. An id in leftOut gets no entry at all, even if
    // it is in noRight too; an id in noRight gets an entry with power false.
    static void giveModules(const AreaFlow &flow, QList<qint64> leftOut = {}, QList<qint64> noRight = {})
    {
        for (const QList<qint64> &column : flowIds(flow))
            for (const qint64 id : column)
                if (!leftOut.contains(id))
                    Firm::moduleList.insert(id, module(id, !noRight.contains(id)));
    }

    static std::unique_ptr<AreaPageFrame> show(AreaPageFrame *view, int width = kPhoneWidth)
    {
        // Ownership is taken before anything else happens, so the view is deleted with the
        // returned pointer.
        std::unique_ptr<AreaPageFrame> owned(view);
        view->resize(width, kPhoneHeight);
        view->show();
        // Lets the pending layout and show events run; positions and widths read before that need
        // not be the final ones.
        QApplication::processEvents();
        return owned;
    }

    static QList<ViewRow> rows()
    {
        return {
            {"goods", [] { return new GoodsPageView; }, GoodsPageView::flow(), 30},
            {"purchase", [] { return new PurchasePageView; }, PurchasePageView::flow(), 30},
            {"stock", [] { return new StockPageView; }, StockPageView::flow(), 30},
            {"sale", [] { return new SalePageView; }, SalePageView::flow(), SalePageView::kCardBottom},
        };
    }
};

TEST_F(AreaPageViewsTest, EachViewDrawsItsFlowInFiveColumnsWithItsArrowPictures)
{
    // Both tables are read with the index of rows(), so goods, purchase, stock and sale must stay
    // in this order in all three places.
    const QList<QList<qint64>> expected[] = {
        {{102, 103, 105, 106, 107}, {109, 101, 111}, {108, 110, 104}},
        {{201, 206}, {202, 204, 211, 203}, {205, 207, 212, 208, 210}},
        {{401}, {403, 406, 404, 405, 407, 412}, {402, 408, 411, 409, 410, 418}},
        {{302, 301, 312}, {303, 304, 318, 305}, {306, 307, 313, 314, 309, 319, 316, 308, 311, 310}},
    };
    const QStringList arrows[] = {
        {"view/5-1", "view/1-2"}, {"view/1-3", "view/3-3"}, {"view/1-5", "view/5-5"}, {"view/1-3", "view/3-6"}};
    const QList<ViewRow> views = rows();
    for (int i = 0; i < views.size(); ++i) {
        const ViewRow &row = views[i];
        SCOPED_TRACE(row.name);
        // giveModules() only adds, so without this the modules of the view before would still be
        // listed.
        Firm::moduleList = ModuleMap();
        giveModules(row.flow);
        auto view = show(row.make());
        saveShot(*view, QStringLiteral("area_view_%1").arg(QString::fromLatin1(row.name)));
        EXPECT_EQ(shownIds(view.get()), expected[i]);

        // The frame: the card from 135 down, 10 in from the sides, with its padding.
        EXPECT_EQ(view->card()->mapTo(view.get(), QPoint()),
                  QPoint(AreaPageFrame::kSideMargin, AreaPageFrame::kCardTop));
        // Measured against the viewport, not the view, so the check also holds if a scroll bar
        // takes some of the width.
        EXPECT_EQ(view->card()->width(), view->scrollView()->viewport()->width() - 2 * AreaPageFrame::kSideMargin);
        const QMargins padding = view->cardColumn()->contentsMargins();
        EXPECT_EQ(padding, QMargins(10, 10, 15, row.cardBottom));

        // Five columns over the card's inner width by the view's shares.
        const int inner = view->card()->width() - padding.left() - padding.right();
        // A flow with a single share means five equal columns. With a viewport of 390 and side
        // margins of 10 the card is 370 wide, the inner width is 370 - 10 - 15 = 345, and each
        // equal column gets 69.
        const QList<int> shares = row.flow.shares.size() == 1 ? QList<int>{1, 1, 1, 1, 1} : row.flow.shares;
        const int total = std::accumulate(shares.begin(), shares.end(), 0);
        for (int c = 0; c < 5; ++c) {
            // Even places are tile columns and odd ones arrows: 0 to 4 give flowColumn1,
            // flowArrow1, flowColumn2, flowArrow2, flowColumn3.
            const QString name =
                c % 2 ? QStringLiteral("flowArrow%1").arg(c / 2 + 1) : QStringLiteral("flowColumn%1").arg(c / 2 + 1);
            auto *column = view->findChild<QWidget *>(name);
            ASSERT_NE(column, nullptr) << name.toStdString();
            // The layout hands out whole pixels, so a column may lie a little off its exact share.
            EXPECT_NEAR(column->width(), double(inner) * shares[c] / total, 1.5) << name.toStdString();
        }

        // The arrows are shipped pictures, 30 wide, standing at their room from the top.
        for (int a = 0; a < 2; ++a) {
            auto *column = view->findChild<QWidget *>(QStringLiteral("flowArrow%1").arg(a + 1));
            auto *picture = column->findChild<LoadAssetImage *>();
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->property("asset").toString(), arrows[i][a]);
            EXPECT_FALSE(picture->image().isNull()) << picture->assetPath().toStdString();
            EXPECT_EQ(picture->width(), 30);
            // y() counts from the arrow's own column, the same origin the flow's top value uses.
            EXPECT_EQ(picture->y(), row.flow.arrows[a].top);
        }
        // Every picture of a column is shipped too.
        for (LoadAssetImage *picture : view->findChildren<LoadAssetImage *>())
            EXPECT_FALSE(picture->image().isNull()) << picture->assetPath().toStdString();
    }
}

TEST_F(AreaPageViewsTest, AMissingModuleLeavesAnEmptyTileAndTheArrowsStay)
{
    giveModules(GoodsPageView::flow());
    // Built while all modules are listed and kept alive, so that its positions can be compared
    // with those of the view built after 111 is gone.
    auto whole = show(new GoodsPageView);
    Firm::moduleList = ModuleMap();
    giveModules(GoodsPageView::flow(), {111});
    auto lacking = show(new GoodsPageView);
    saveShot(*lacking, QStringLiteral("area_view_goods_without_111"));

    ModuleIcon *missing = tileOf(lacking.get(), 111);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->height(), ModuleIcon::kHeight);
    // Without a module there is no button, so the empty tile cannot be tapped.
    EXPECT_EQ(missing->button(), nullptr);
    // It keeps its place at the foot of column 2, so the column and both arrows stand where they
    // stand with the module.
    EXPECT_EQ(missing->mapTo(lacking.get(), QPoint()), tileOf(whole.get(), 111)->mapTo(whole.get(), QPoint()));
    EXPECT_GT(missing->y(), tileOf(lacking.get(), 101)->y());
    for (const char *name : {"flowArrow1", "flowArrow2"}) {
        SCOPED_TRACE(name);
        auto *a = lacking->findChild<QWidget *>(QLatin1String(name))->findChild<LoadAssetImage *>();
        auto *b = whole->findChild<QWidget *>(QLatin1String(name))->findChild<LoadAssetImage *>();
        EXPECT_EQ(a->mapTo(lacking.get(), QPoint()), b->mapTo(whole.get(), QPoint()));
    }
}

TEST_F(AreaPageViewsTest, ATileWithoutTheRightIsShownGreyAndANarrowScreenScrollsOnlyDownwards)
{
    giveModules(StockPageView::flow(), {}, {404});
    // The width of 320 is less than the 390 the other tests use. Module 404 is listed but without
    // the right, and 403 from the same column serves as the counterpart.
    auto view = show(new StockPageView, 320);
    ModuleIcon *barred = tileOf(view.get(), 404);
    ModuleIcon *allowed = tileOf(view.get(), 403);
    ASSERT_NE(barred, nullptr);
    ASSERT_NE(allowed, nullptr);
    ASSERT_NE(barred->nameText(), nullptr);
    EXPECT_EQ(barred->nameText()->style().color.rgba(), 0xFFA5A5A5);
    EXPECT_NE(allowed->nameText()->style().color.rgba(), 0xFFA5A5A5);
    // Still five columns; the content is as wide as the screen and taller than it.
    for (const char *name : {"flowColumn1", "flowArrow1", "flowColumn2", "flowArrow2", "flowColumn3"})
        EXPECT_GT(view->findChild<QWidget *>(QLatin1String(name))->width(), 0) << name;
    // The point at the card's full width is its right edge, here carried over into the view's
    // coordinates.
    EXPECT_LE(view->card()->mapTo(view.get(), QPoint(view->card()->width(), 0)).x(), 320);
    // A maximum of 0 leaves the scroll bar no way to go sideways.
    EXPECT_EQ(view->scrollView()->controller()->horizontalScrollBar()->maximum(), 0);
}
