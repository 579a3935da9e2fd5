/*
 * Exercises the sheet for choosing price levels: which levels it offers, how ticks are drawn and
 * answered, and how levels are added and renamed from it. The fixture puts three known levels into
 * the shared Firm::priceLevelList and replaces the seam's openRoute, so the name dialog is
 * answered at once from m_nextName while the saving still goes to the test server. Tests find
 * tiles by the level name they show and look them up again after each change, because the sheet
 * may replace its tiles.
 */
#include "widgets/dialog/select_dialogs.h"

#include "model/firm.h"
#include "network/http_fixture.h"
#include "support/eventually.h"
#include "support/picture_colours.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

#include <memory>

namespace {

PriceLevelData priceLevel(qint64 id, const QString &name, const QString &type)
{
    PriceLevelData l;
    l.firmId = 1;
    l.id = id;
    l.name = name;
    l.sys = false;
    l.type = type;
    return l;
}

// A level as the server returns it from a save; the key is firm_id here, where the model's field
// is firmId.
Json levelRow(qint64 id, const char *name)
{
    return Json{{"id", id}, {"name", name}, {"type", "S"}, {"sys", false}, {"firm_id", 1}, {"track", false}};
}

// The real sheet over a shown root; the level's name dialog is scripted through the seam, the
// saves go to the stand-in.
class SelectPriceLevel : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        // The list is shared by the whole process, so it is kept here and put back once the window
        // is gone.
        m_saved = Firm::priceLevelList;
        // One level of each type; the one of type P must not be offered, which leaves two tiles.
        Firm::priceLevelList = {priceLevel(1, QStringLiteral("零售价"), "R"),
                                priceLevel(2, QStringLiteral("进货价"), "P"),
                                priceLevel(3, QStringLiteral("批发价"), "S")};
        m_root = std::make_unique<QWidget>();
        m_root->resize(900, 760);
        m_root->show();
        // Being exposed is enough here, since these tests only click and never type.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_root.get()));
        installDialogSeam(m_root.get());
        DialogEnv::setDesktopMode(true);
        uiSeam().toast = [this](const QString &m, int ms) { events << QStringLiteral("toast:%1:%2").arg(m).arg(ms); };
        // Stands for the name dialog: it notes the call and answers at once, with an invalid value
        // for a cancelled dialog when m_nextName is empty. It has no co_await, so its reference
        // parameters and captured this are read while the call is still running; a suspension
        // before those reads would change that.
        uiSeam().openRoute = [this](const QString &name, const QVariant &arguments) -> QCoro::Task<QVariant> {
            events << QStringLiteral("route:%1:%2").arg(name, arguments.toMap().value("name").toString());
            co_return m_nextName.isEmpty() ? QVariant() : QVariant(QVariantMap{{"name", m_nextName}, {"track", false}});
        };
    }
    void TearDown() override
    {
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        Firm::priceLevelList = m_saved;
        HttpFixture::TearDown();
    }

    // The shown tiles' level names (tiles replaced or of a closed sheet linger hidden until deleted).
    QList<SuperRichText *> shownNames() const
    {
        QList<SuperRichText *> shown;
        for (auto *text : m_root->findChildren<SuperRichText *>(QStringLiteral("priceLevelName")))
            if (text->isVisible())
                shown << text;
        // Ordered by height in the window, so the names compare in the order a user sees, whatever
        // order the widgets were created in.
        std::sort(shown.begin(), shown.end(), [this](QWidget *a, QWidget *b) {
            return a->mapTo(m_root.get(), QPoint()).y() < b->mapTo(m_root.get(), QPoint()).y();
        });
        return shown;
    }
    QStringList tileNames() const
    {
        QStringList names;
        for (auto *text : shownNames())
            names << text->plainText();
        return names;
    }
    // Goes from the name's text up through its parents to the enclosing sheetTile, so clicks and
    // searches cover the whole tile. Gives null when no shown tile has that name.
    QWidget *tile(const QString &name) const
    {
        for (auto *text : shownNames())
            if (text->plainText() == name)
                for (QWidget *w = text; w; w = w->parentWidget())
                    if (w->objectName() == QLatin1String("sheetTile"))
                        return w;
        return nullptr;
    }
    // The mark counts as present when the tile has such a child. A missing tile also gives false,
    // so a test of an unticked tile should know that the tile is there.
    bool checked(const QString &name) const
    {
        QWidget *t = tile(name);
        return t && t->findChild<QWidget *>(QStringLiteral("priceLevelCheck"));
    }
    void click(QWidget *w) const
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        // The click may replace tiles, so the events run here and callers fetch a tile by name
        // again afterwards.
        QApplication::processEvents();
    }
    QWidget *named(const char *name) const { return m_root->findChild<QWidget *>(QString::fromLatin1(name)); }

    template <class T> static T finish(QCoro::Task<T> &task)
    {
        // After three seconds the failure is recorded and the routes are closed, so that the task
        // can end and waitFor returns.
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000)) {
            ADD_FAILURE() << "the sheet did not answer";
            for (auto *route : DialogRoute::openRoutes())
                route->close();
        }
        return QCoro::waitFor(std::move(task));
    }

    // What the next name dialog answers; empty means it is cancelled.
    QString m_nextName;
    std::unique_ptr<QWidget> m_root;

private:
    QList<PriceLevelData> m_saved;
};

// Sorted, so the tests compare which levels were chosen and not the order in which the sheet lists
// them.
QList<qint64> ids(const QList<PriceLevelData> &levels)
{
    QList<qint64> out;
    for (const PriceLevelData &l : levels)
        out << l.id.get();
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SelectPriceLevel, OffersNoPurchaseLevelAndAnswersTheTickedOnes)
{
    auto task = selectPriceLevel({.selectLevelList = {priceLevel(3, QStringLiteral("批发价"), "S")}});
    QApplication::processEvents();
    EXPECT_EQ(tileNames(), (QStringList{"零售价", "批发价"}));
    EXPECT_TRUE(checked("批发价"));
    EXPECT_FALSE(checked("零售价"));
    // The mark stands out of the primary fill of its checked tile.
    QWidget *chosen = tile("批发价");
    const QWidget *mark = chosen->findChild<QWidget *>(QStringLiteral("priceLevelCheck"));
    ASSERT_NE(mark, nullptr);
    // Boxes are taken in the window's coordinates because the pictures they are checked against
    // are grabs of the whole window.
    const auto boxOf = [this](const QWidget *w) { return QRect(w->mapTo(m_root.get(), QPoint(0, 0)), w->size()); };
    // Once the sheet has come up, faded in and settled, the tile shows its fill on both sides of
    // the mark.
    const auto shownUp = [&] {
        const QRect tileBox = boxOf(chosen);
        const QRect markBox = boxOf(mark);
        // While the sheet is still moving or not laid out, the strips below could fall outside the
        // tile, so that moment counts as not yet ready.
        if (!tileBox.contains(markBox))
            return false;
        const QImage now = m_root->grab().toImage();
        // A strip 30 wide that begins 40 left of the mark, which leaves 10 pixels between them.
        const QRect before(markBox.left() - 40, markBox.top(), 30, markBox.height());
        // From just right of the mark to 7 pixels before the tile's last column. With the mark's
        // right at 100 and the tile's at 120 it starts at 102, is 12 wide and ends at 113.
        const QRect after(markBox.right() + 2, markBox.top(), tileBox.right() - markBox.right() - 8, markBox.height());
        // Each pixel of both strips has to be near the primary colour, so a half faded tile does
        // not pass.
        return pixelsNear(now, before, RGB::primary) == before.width() * before.height() &&
               pixelsNear(now, after, RGB::primary) == after.width() * after.height();
    };
    EXPECT_EVENTUALLY(shownUp());
    const QImage shown = m_root->grab().toImage();
    shown.save(artefactPath(QStringLiteral("price_level_checked_tile.png")));
    // White within a wider tolerance, as smoothed edges mix with the fill; more than ten such
    // pixels show that the mark is visible.
    EXPECT_GT(pixelsNear(shown, boxOf(mark), Qt::white, 40), 10);
    click(tile("零售价"));
    EXPECT_TRUE(checked("零售价"));
    click(named("sheetConfirm"));
    // Level 3 was ticked on opening and level 1 by the click; both come back.
    EXPECT_EQ(ids(finish(task)), (QList<qint64>{1, 3}));
}

TEST_F(SelectPriceLevel, ClosedWithoutAChoiceAnswersAnEmptyList)
{
    auto task = selectPriceLevel({.multiSelect = false});
    QApplication::processEvents();
    click(named("sheetClose"));
    EXPECT_TRUE(finish(task).isEmpty());

    auto single = selectPriceLevel({.multiSelect = false});
    QApplication::processEvents();
    // With single selection the tap on a tile answers by itself, with no confirmation.
    click(tile("零售价"));
    EXPECT_EQ(ids(finish(single)), (QList<qint64>{1}));
}

TEST_F(SelectPriceLevel, AddingAndRenamingGoThroughTheLevelDialogAndTheServer)
{
    auto task = selectPriceLevel();
    QApplication::processEvents();

    // A cancelled name dialog saves nothing and adds no tile.
    click(named("sheetAddTile"));
    (void)QTest::qWaitFor([&] { return events.size() == 1; }, 2000);
    // The dialog's call is noted in events, but its invalid answer must stop the model before it
    // sends anything.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(tileNames().size(), 2);

    m_nextName = QStringLiteral("会员价");
    server.onJson("POST", "base/price/level", ok(Json::array({levelRow(9, "会员价")})));
    click(named("sheetAddTile"));
    // The tile appears only after the server's reply, so the test waits for its name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileNames().contains(QStringLiteral("会员价")); }, 3000));
    const auto saves = server.requestsTo(QStringLiteral("base/price/level"));
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].bodyJson().dump(), R"({"id":null,"name":"会员价","track":false,"type":"S"})");

    m_nextName = QStringLiteral("二批价");
    // The reply carries id 3, that of 批发价, so the new name replaces that tile instead of adding
    // another.
    server.onJson("POST", "base/price/level", ok(Json::array({levelRow(3, "二批价")})));
    click(tile("批发价")->findChild<QWidget *>(QStringLiteral("sheetTileEdit")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileNames().contains(QStringLiteral("二批价")); }, 3000));
    EXPECT_FALSE(tileNames().contains(QStringLiteral("批发价")));
    // Adding and renaming both post to this address, one request each.
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/price/level")).size(), 2);
    // The filter leaves out toasts. The two calls for a new level pass no name, while the rename
    // passes the tile's current one.
    EXPECT_EQ(events.filter("route:"), (QStringList{"route:PriceLevelInputDialog:", "route:PriceLevelInputDialog:",
                                                    "route:PriceLevelInputDialog:批发价"}));
    click(named("sheetClose"));
    // Levels added or renamed on the way do not count as chosen: closing still answers an empty
    // list.
    EXPECT_TRUE(finish(task).isEmpty());
}

} // namespace
