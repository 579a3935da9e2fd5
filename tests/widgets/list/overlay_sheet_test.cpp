/*
 * Opens a small red panel over a test window and checks where it lands, how it grows and what
 * closes it. The anchor is a global point; the size announced in the options only picks the corner
 * that sits on it, while the panel's real size comes from its content. One sheet object holds one
 * panel at a time together with its key, and showing another closes the first. Tests that are not
 * about growth set the duration to 0, and the growth test moves the animation by hand.
 */
#include "widgets/list/overlay_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <memory>

namespace {

using Corner = OverlayEntrySheet::Corner;

constexpr QSize kPanel(100, 80);

// Made without a parent, since the sheet takes the content over and deletes it with the panel.
// Auto fill is needed because a plain child QWidget paints no background of its own, and the pixel
// checks look for pure red.
QWidget *redPanel()
{
    auto *w = new QWidget;
    w->setFixedSize(kPanel);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::red);
    w->setPalette(pal);
    return w;
}

class OverlaySheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        // The edge cases below count on this size: 600 wide and 400 high.
        m_window->resize(600, 400);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        // The sheet is closed while its window still exists, and the deferred deletes are run here
        // because no event loop is there to do it. A test may already have dropped the window;
        // resetting an empty pointer does nothing.
        m_sheet.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.reset();
    }

    QPoint global(QPoint local) const { return m_window->mapToGlobal(local); }
    QList<QWidget *> shownPanels() const
    {
        // Runs pending deletes first, so a panel that is closed but not yet deleted is neither
        // listed nor left alive. Callers may rely on that side effect.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QWidget *> shown;
        for (QWidget *w : m_window->findChildren<QWidget *>(QStringLiteral("overlayPanel")))
            if (w->isVisible())
                shown << w;
        return shown;
    }
    void shot(const QString &name) const
    {
        const QByteArray dir = qgetenv("ERP_SHOT_DIR");
        if (!dir.isEmpty() && QDir().mkpath(QString::fromUtf8(dir)))
            m_window->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }

    std::unique_ptr<QWidget> m_window;
    OverlayEntrySheet m_sheet;
};

TEST_F(OverlaySheetTest, FlipsOnlyWhenTheExpectedSizePassesTheEdge)
{
    struct Case
    {
        const char *name;
        QPoint anchor;
        std::optional<double> width, height;
        Corner corner;
    };
    // Each axis is decided on its own. An anchor at 550 with width 100 reaches 650, past 600, and
    // flips; one at 500 reaches exactly 600 and does not. Without a size there is nothing to
    // compare, so the panel stays at TopLeft even where its content passes the edge.
    const Case cases[] = {
        {"room on both sides", {100, 100}, 100, 80, Corner::TopLeft},
        {"near the right edge with a width", {550, 100}, 100, std::nullopt, Corner::TopRight},
        {"near the bottom with a height", {100, 370}, std::nullopt, 80, Corner::BottomLeft},
        {"near both with both", {550, 370}, 100, 80, Corner::BottomRight},
        {"near both without sizes", {550, 370}, std::nullopt, std::nullopt, Corner::TopLeft},
        {"the size just fits", {500, 320}, 100, 80, Corner::TopLeft},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OverlayEntrySheet::Options options;
        options.width = c.width;
        options.height = c.height;
        options.durationMs = 0;
        // The panel of the previous case is still open here, so each turn also replaces it.
        m_sheet.show(redPanel(), m_window.get(), global(c.anchor), options);
        ASSERT_NE(m_sheet.panel(), nullptr);
        EXPECT_EQ(m_sheet.corner(), c.corner);
        const QRect g = m_sheet.panel()->geometry();
        EXPECT_EQ(g.size(), kPanel) << "the panel takes its content's size";
        const bool left = c.corner == Corner::TopRight || c.corner == Corner::BottomRight;
        const bool up = c.corner == Corner::BottomLeft || c.corner == Corner::BottomRight;
        // QRect::right is the last column inside, so 1 is added to get the edge: a panel over
        // columns 450 to 549 touches the anchor at 550.
        EXPECT_EQ(left ? g.right() + 1 : g.left(), c.anchor.x());
        EXPECT_EQ(up ? g.bottom() + 1 : g.top(), c.anchor.y());
    }
}

TEST_F(OverlaySheetTest, GrowsFromItsCornerOnce)
{
    OverlayEntrySheet::Options options;
    options.width = 100;
    options.height = 80;
    const QPoint anchor(550, 370); // opens up and left: grows from its lower right corner
    m_sheet.show(redPanel(), m_window.get(), global(anchor), options);
    QVariantAnimation *grow = m_sheet.growAnimation();
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->duration(), 200);
    // Jumps to half of the 200 ms. The grab follows without running the event loop, so no timer
    // tick can move the animation in between.
    grow->setCurrentTime(100);
    QImage half = m_window->grab().toImage();
    shot("overlay_half_grown");
    EXPECT_EQ(half.pixelColor(anchor - QPoint(10, 10)), QColor(Qt::red)) << "near the growth corner";
    // The full panel starts at (450, 290), so this point is 10 px inside its far corner, which
    // growth reaches last.
    EXPECT_NE(half.pixelColor(anchor - QPoint(90, 70)), QColor(Qt::red)) << "the far corner is not drawn yet";
    // The content keeps its place while it grows.
    EXPECT_EQ(m_sheet.panel()->geometry(), QRect(anchor - QPoint(100, 80), kPanel));

    // The spy must exist before the jump to the end, because finished is emitted during that call.
    QSignalSpy done(grow, &QAbstractAnimation::finished);
    grow->setCurrentTime(200);
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(m_window->grab().toImage().pixelColor(anchor - QPoint(90, 70)), QColor(Qt::red));
    // Once it has finished, the sheet no longer holds the animation, so the pointer taken earlier
    // must not be used from here on.
    EXPECT_EQ(m_sheet.growAnimation(), nullptr);
}

TEST_F(OverlaySheetTest, ShowReplacesAndCloseEmptiesTheKey)
{
    OverlayEntrySheet::Options options;
    options.durationMs = 0;
    // A QPointer turns null when its widget is deleted, which is how the test sees that replacing
    // a panel destroys the old content.
    QPointer<QWidget> first = redPanel();
    m_sheet.show(first, m_window.get(), global({10, 10}), options);
    m_sheet.key = QStringLiteral("a.png");
    QWidget *second = redPanel();
    m_sheet.show(second, m_window.get(), global({200, 200}), options);
    // Has to come before the check on first: this call runs the deferred deletes.
    const auto shown = shownPanels();
    ASSERT_EQ(shown.size(), 1);
    // The sheet puts the content inside a panel of its own, so the content is looked for below the
    // panel, not as the panel.
    EXPECT_TRUE(shown.first()->isAncestorOf(second));
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(m_sheet.key.isEmpty()) << "replacing a panel closes it";

    m_sheet.key = QStringLiteral("b.png");
    // Unlike the key, mark is not cleared by close; it is still 7 at the end of the test.
    m_sheet.mark = 7;
    m_sheet.close();
    EXPECT_EQ(m_sheet.panel(), nullptr);
    EXPECT_TRUE(m_sheet.key.isEmpty());
    EXPECT_TRUE(shownPanels().isEmpty());

    // Nothing shown: close changes nothing.
    m_sheet.key = QStringLiteral("c.png");
    m_sheet.close();
    EXPECT_EQ(m_sheet.key, QStringLiteral("c.png"));
    EXPECT_EQ(m_sheet.mark, 7);
}

TEST_F(OverlaySheetTest, APressBesideClosesAndReachesTheControlBelow)
{
    auto *below = new QPushButton(QStringLiteral("below"), m_window.get());
    // Well clear of the panel, which covers only (20, 20) to (120, 100), so a press here is beside
    // it.
    below->setGeometry(300, 300, 80, 30);
    below->show();
    QSignalSpy clicked(below, &QPushButton::clicked);
    OverlayEntrySheet::Options options;
    options.durationMs = 0;

    struct Case
    {
        const char *name;
        Qt::MouseButton button;
    };
    for (const Case &c : {Case{"primary", Qt::LeftButton}, Case{"secondary", Qt::RightButton}}) {
        SCOPED_TRACE(c.name);
        m_sheet.show(redPanel(), m_window.get(), global({20, 20}), options);
        m_sheet.key = QStringLiteral("shown");
        QWidget *panel = m_sheet.panel();
        // On the panel: it stays.
        QTest::mouseClick(panel, c.button, {}, QPoint(50, 40));
        EXPECT_EQ(m_sheet.panel(), panel);
        EXPECT_EQ(m_sheet.key, QStringLiteral("shown"));
        // Beside it: it closes, and the press goes on.
        QTest::mouseClick(below, c.button, {}, QPoint(40, 15));
        EXPECT_EQ(m_sheet.panel(), nullptr);
        EXPECT_TRUE(m_sheet.key.isEmpty());
    }
    // Both presses closed the panel, but a push button emits clicked for the left button only, so
    // one signal is expected from two presses.
    EXPECT_EQ(clicked.size(), 1) << "the primary press reached the button below";
}

} // namespace

// A field that closes its panel when it is hidden, as the combo selector does. The window can go
// while the panel still grows; the window then hides its children one by one, and the panel's
// cover (a sibling) must not be deleted under it.
TEST_F(OverlaySheetTest, AWindowThatGoesWhileItsPanelGrowsTakesThePanelWithIt)
{
    // Holds the sheet by reference, which works because the sheet belongs to the fixture and
    // outlives the window and this child.
    class ClosesOnHide : public QWidget
    {
    public:
        ClosesOnHide(OverlayEntrySheet &sheet, QWidget *parent) : QWidget(parent), m_sheet(sheet) {}

    protected:
        void hideEvent(QHideEvent *) override { m_sheet.close(); }

    private:
        OverlayEntrySheet &m_sheet;
    };
    (new ClosesOnHide(m_sheet, m_window.get()))->show();
    OverlayEntrySheet::Options o;
    // A minute is long enough for the growth to be still running when the window goes.
    o.durationMs = 60000;
    m_sheet.show(redPanel(), m_window.get(), global(QPoint(10, 10)), o);
    ASSERT_NE(m_sheet.growAnimation(), nullptr);
    // Destroying the window hides this field, whose hideEvent calls close in the middle of the
    // destruction. Afterwards the sheet must not hold a pointer to the panel that went with the
    // window.
    m_window.reset();
    EXPECT_EQ(m_sheet.panel(), nullptr);
}
