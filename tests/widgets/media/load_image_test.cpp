/*
 * Runs LoadImage, LoadAssetImage and the views they open against a local picture server, and
 * checks the addresses asked for, the sizes and the drawn pixels. The fixture swaps the shared
 * LoadImage clock for one that queues its waits, so a hover test moves time by hand with
 * advance(). Network tests build a widget from LoadImageArgs, let waitLoaded() run until the
 * download ends, then grab the widget and sample it. The clock, the overlay sheet and the dark
 * mode flag outlive a test, so TearDown puts them back.
 */
#include "network/http_fixture.h"
#include "services/image_utils.h"
#include "util/env.h"
#include "util/qstring_print.h"
#include "util/utils.h"
#include "widgets/list/overlay_sheet.h"
#include "widgets/media/load_image.h"
#include "widgets/picture_test_support.h"

#include <QSignalSpy>
#include <QTest>

#include <deque>

namespace {

// Blends top over an opaque base by top's alpha, as the painter does: black at alpha 0.25 over
// white leaves 0.75 in each channel.
QColor over(QColor base, QColor top)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(base.redF() * (1 - a) + top.redF() * a, base.greenF() * (1 - a) + top.greenF() * a,
                            base.blueF() * (1 - a) + top.blueF() * a);
}

// Allows a difference of 2 per channel for rounding in scaling and blending: 100 matches 102 but
// not 103. Alpha is not compared.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

// Pictures from the stand-in as the picture host; the preview's clock is driven by the test.
class LoadImageTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        server.setGate({});
        servePicturesFromStandin();
        // The picture is twice as wide as it is high, so a fit to the width and a fit that covers
        // a square box give different pixels.
        server.on("GET", "goods/1/wide.png",
                  [](const auto &) { return StandinServer::Reply::raw(solidPng(100, 50, Qt::red), 200, "image/png"); });
        m_savedClock = LoadImage::clock();
        LoadImage::clock().nowMs = [this] { return now; };
        // A wait is stored with the time it falls due instead of starting a timer. The QPointer
        // turns null when the context object dies, which lets advance() drop the callback.
        LoadImage::clock().after = [this](int ms, QObject *ctx, std::function<void()> then) {
            pending.push_back({now + ms, QPointer<QObject>(ctx), std::move(then)});
        };
        ENV::darkMode = false;
    }

    void TearDown() override
    {
        SysOverlay::overlay().close();
        SysOverlay::overlay().mark = 0;
        // The replaced functions capture this fixture, so the saved clock must be back before the
        // fixture is destroyed.
        LoadImage::clock() = m_savedClock;
        ENV::darkMode = false;
        HttpFixture::TearDown();
    }

    // Moves the clock on and runs every wait that has ended.
    void advance(qint64 ms)
    {
        now += ms;
        // Only the front is looked at, so waits must be queued in the order they fall due; a short
        // wait behind a longer one would run late.
        while (!pending.empty() && pending.front().at <= now) {
            auto p = std::move(pending.front());
            // The entry leaves the queue before its callback runs, so a callback may queue a new
            // wait, which this same loop runs if it is already due.
            pending.pop_front();
            if (p.context)
                p.then();
        }
    }

    static void waitLoaded(LoadImage &img)
    {
        // A picture that has already loaded or failed may not signal again, so the spy is used
        // only while neither has happened.
        if (img.image().isNull() && !img.netFailed()) {
            QSignalSpy spy(&img, &LoadImage::netLoadFinished);
            ASSERT_TRUE(spy.wait(5000));
        }
    }

    struct Pending
    {
        qint64 at;
        QPointer<QObject> context;
        std::function<void()> then;
    };
    // Starts above zero because the sheet's mark uses 0 for no pointer resting; a time of 0 could
    // not be told from that.
    qint64 now = 100000;
    std::deque<Pending> pending;
    LoadImage::Clock m_savedClock;
};

TEST_F(LoadImageTest, EmptyPathShowsThePlaceholderOrNothing)
{
    LoadImageArgs a;
    a.width = 80;
    a.height = 80;
    LoadImage shown(a);
    EXPECT_EQ(shown.kind(), LoadImage::Kind::Asset);
    EXPECT_EQ(shown.assetName(), "none_goods");
    EXPECT_FALSE(shown.image().isNull()) << "the placeholder is shipped";
    EXPECT_EQ(shown.size(), QSize(80, 80));
    keepGrab(shown, "placeholder");
    const QImage drawn = shown.grab().toImage();
    // The expected colour comes from the shipped file scaled to the same 80 by 80 box, so the test
    // does not depend on what the placeholder shows.
    const QImage file(ImageUtils::getAssetImage("none_goods"));
    EXPECT_TRUE(near(drawn.pixelColor(40, 40),
                     file.scaled(80, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(40, 40)));

    // The flag is set before the widget is built, and the widget made from the same arguments then
    // picks the dark asset.
    ENV::darkMode = true;
    LoadImage dark(a);
    EXPECT_EQ(dark.assetName(), "none_goods_dark");
    EXPECT_FALSE(dark.image().isNull());

    a.showDefault = false;
    LoadImage hidden(a);
    EXPECT_EQ(hidden.kind(), LoadImage::Kind::Empty);
    EXPECT_EQ(hidden.size(), QSize(0, 0));
    // None of the three widgets may ask the server for anything when the path is empty.
    EXPECT_TRUE(server.requests().isEmpty());
}

// A stored picture is fitted to the width even when cover is asked for.
TEST_F(LoadImageTest, NetPictureFitsTheWidth)
{
    LoadImageArgs a;
    a.path = "goods/1/wide.png";
    a.width = 100;
    a.height = 100;
    a.fit = ImageFit::cover;
    a.margin = QMargins(4, 4, 4, 4);
    LoadImage img(a);
    // The crop asked for is twice the box in each direction: 100 by 100 becomes 200x200.
    EXPECT_EQ(
        img.netUrl(),
        QString("http://127.0.0.1:%1/goods/1/wide.png?imageMogr2/crop/200x200/gravity/center").arg(server.port()));
    waitLoaded(img);
    EXPECT_FALSE(img.netFailed());
    // The margin is added outside the box: 100 + 4 + 4 = 108.
    EXPECT_EQ(img.size(), QSize(108, 108));
    keepGrab(img, "net_fit_width");
    const QImage drawn = img.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(54, 54), QColor(Qt::red));
    // Fitted to the width of 100, the picture is 50 high and centred, so red runs from row 4 + 25
    // = 29 to row 78. Row 14 lies above it, and row 54 inside it.
    EXPECT_NE(drawn.pixelColor(54, 14), QColor(Qt::red)) << "a cover fit would fill the box";
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].query.toString(QUrl::FullyDecoded), "imageMogr2/crop/200x200/gravity/center");
}

TEST_F(LoadImageTest, FailedNetPictureShowsTheCanvasBox)
{
    LoadImageArgs a;
    a.path = "goods/1/missing.png";
    a.width = 60;
    a.height = 40;
    LoadImage img(a);
    waitLoaded(img);
    EXPECT_TRUE(img.netFailed());
    EXPECT_EQ(img.size(), QSize(60, 40));
    const QImage drawn = img.grab().toImage();
    const QColor base = img.palette().color(QPalette::Window);
    // The box colour may be translucent, so the expected pixel is that colour blended over the
    // window background.
    EXPECT_TRUE(near(drawn.pixelColor(30, 20), over(base, LoadImageStyle::current().canvas)))
        << drawn.pixelColor(30, 20).name().toStdString();
}

TEST_F(LoadImageTest, TapOpensTheFullViewOnlyWithAFileName)
{
    QWidget window;
    window.resize(400, 300);
    LoadImageArgs a;
    a.path = "goods/1/wide.png";
    a.width = 50;
    a.height = 50;
    auto *plain = new LoadImage(a, &window);
    // Changed after the first widget is built, so the two differ in nothing but the file name and
    // their place.
    a.saveFileName = "wide";
    auto *saving = new LoadImage(a, &window);
    saving->move(100, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_TRUE(window.findChildren<FullImageView *>().isEmpty());

    QTest::mouseClick(saving, Qt::LeftButton, {}, QPoint(25, 25));
    const auto views = window.findChildren<FullImageView *>();
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0]->geometry(), window.rect());
    // The full view asks for the whole picture in another format, not for the crop made for the
    // small cell.
    EXPECT_EQ(views[0]->picture()->netUrl(),
              QString("http://127.0.0.1:%1/goods/1/wide.png?imageMogr2/format/webp").arg(server.port()));
    // QRect counts its right edge as the last pixel inside, so a gap of 5 in a window 400 wide
    // puts it at 394.
    EXPECT_EQ(views[0]->downloadButton()->geometry().topRight(), QPoint(window.width() - 1 - 5, 5));

    std::optional<QString> downloaded;
    // The hook is shared and captures a local variable by reference, so it is emptied right after
    // the click.
    LoadImage::downloadImage() = [&downloaded](const auto &, const QString &path, ImgSource, const QString &name) {
        downloaded = path + '|' + name;
    };
    QTest::mouseClick(views[0]->downloadButton(), Qt::LeftButton);
    LoadImage::downloadImage() = {};
    EXPECT_EQ(downloaded, "goods/1/wide.png|wide");
    waitLoaded(*views[0]->picture());
    keepGrab(window, "full_view");

    QTest::keyClick(views[0], Qt::Key_Escape);
    QTest::qWait(0);
    // Delivers pending deferred deletes, so that a view closed through deleteLater() is gone
    // before the search.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<FullImageView *>().isEmpty());
}

TEST_F(LoadImageTest, PreviewOpensAfterThePointerRests)
{
    QWidget window;
    window.resize(600, 500);
    LoadImageArgs a;
    a.path = "goods/1/wide.png";
    a.width = 50;
    a.height = 50;
    a.hoverPreview = true;
    auto *cell = new LoadImage(a, &window);
    cell->move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    OverlayEntrySheet &sheet = SysOverlay::overlay();

    // In and out within 200 ms: nothing opens.
    QTest::mouseMove(&window, QPoint(20, 20));
    // The cell covers 100 to 149 in both directions, so this move enters it and a move to 20
    // leaves it.
    QTest::mouseMove(&window, QPoint(125, 125));
    EXPECT_EQ(sheet.mark, now);
    ASSERT_EQ(pending.size(), 1u);
    // Time moves without running the queue, so the pointer leaves at 150 ms while the wait is
    // still pending.
    now += 150;
    QTest::mouseMove(&window, QPoint(20, 20));
    EXPECT_EQ(sheet.mark, 0);
    // The clock now stands at 250 ms, past the 200 ms wait. The callback runs but opens nothing,
    // as leaving has reset the mark.
    advance(100);
    EXPECT_EQ(sheet.panel(), nullptr);

    // Resting 200 ms opens it once, centred on the picture.
    QTest::mouseMove(&window, QPoint(125, 125));
    advance(200);
    ASSERT_NE(sheet.panel(), nullptr);
    EXPECT_EQ(sheet.key, "goods/1/wide.png");
    // The cell starts at 100 and is 50 wide, so its centre, where the panel puts its top left
    // corner, is 125.
    EXPECT_EQ(sheet.panel()->pos(), QPoint(125, 125));
    auto *preview = sheet.panel()->findChild<LoadImagePreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->picture()->width(), 240);
    EXPECT_TRUE(preview->picture()->netUrl().endsWith("?imageMogr2/thumbnail/240x"));
    EXPECT_EQ(preview->downloadButton()->geometry().right(), 239);
    EXPECT_EQ(preview->downloadButton()->y(), 0);
    EXPECT_EQ(preview->fullScreenButton()->geometry().right(), 239 - 30);
    EXPECT_EQ(preview->downloadButton()->toolTip(), "下载");
    waitLoaded(*preview->picture());
    // The height follows the picture's shape once it has loaded: 240 * 50 / 100 = 120.
    EXPECT_EQ(preview->height(), 120);
    QWidget *shown = sheet.panel();
    keepGrab(window, "hover_preview");

    // Back onto the same picture while its preview shows: it is not opened again.
    QTest::mouseMove(&window, QPoint(20, 20));
    QTest::mouseMove(&window, QPoint(110, 110));
    // The sheet already holds this picture's path as its key, so entering the cell again queues no
    // wait.
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(sheet.panel(), shown);

    // The full-screen button closes the preview and opens the view.
    QTest::mouseClick(preview->fullScreenButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.key.isEmpty());
    EXPECT_EQ(window.findChildren<FullImageView *>().size(), 1);
}

TEST_F(LoadImageTest, PreviewNearTheEdgeOpensLeftAndUp)
{
    QWidget window;
    window.resize(400, 300);
    LoadImageArgs a;
    a.path = "goods/1/wide.png";
    a.width = 40;
    a.height = 40;
    a.hoverPreview = true;
    auto *cell = new LoadImage(a, &window);
    cell->move(340, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(&window, QPoint(360, 260));
    advance(200);
    QWidget *panel = SysOverlay::overlay().panel();
    ASSERT_NE(panel, nullptr);
    // From the cell's centre at 360, 260 only 40 pixels remain to the right and below, too few for
    // a panel 240 wide, so its bottom right corner goes there instead. The + 1 turns QRect's
    // inclusive edge into the boundary.
    EXPECT_EQ(panel->geometry().right() + 1, 360);
    EXPECT_EQ(panel->geometry().bottom() + 1, 260);
    // A press beside the panel closes it.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(SysOverlay::overlay().panel(), nullptr);
}

TEST(LoadAssetImageTest, ContainsThePictureByDefault)
{
    LoadAssetImage img("none_goods", 100, 50);
    EXPECT_EQ(img.size(), QSize(100, 50));
    EXPECT_TRUE(img.assetPath().endsWith("assets/images/none_goods.png"));
    ASSERT_FALSE(img.image().isNull());
    keepGrab(img, "asset_contain");
    const QImage drawn = img.grab().toImage();
    const QColor base = img.palette().color(QPalette::Window);
    // A square contained in 100 by 50 is 50 wide and covers columns 25 to 74, so column 10 shows
    // the bare background and column 50 the picture.
    EXPECT_TRUE(near(drawn.pixelColor(10, 25), base)) << "left of the contained square";
    EXPECT_FALSE(near(drawn.pixelColor(50, 25), base));
}

// A picture drawn smaller than it is made is decoded at the size drawn, and again when that
// changes; drawn at its size or larger it is the picture as made. What is drawn is the picture
// either way: its pixels match the whole picture scaled to the box.
TEST(LoadAssetImageTest, DecodesAtTheSizeItIsDrawn)
{
    const QImage made(Utils::assetFilePath(QStringLiteral("assets/images/login/login_web.webp")));
    ASSERT_EQ(made.size(), QSize(800, 560));
    // At width 400 the height is 560 * 400 / 800 = 280. At 1000 the decoded size stays 800 by 560,
    // because a picture is not decoded larger than it was made.
    const struct
    {
        double width;
        QSize decoded;
    } cases[] = {{400, {400, 280}}, {800, {800, 560}}, {1000, {800, 560}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        LoadAssetImage img("login/login_web", c.width, std::nullopt, ImageFit::contain, "webp");
        EXPECT_EQ(img.image().size(), c.decoded);
        const QImage drawn = img.grab().toImage();
        const QImage expected = made.scaled(img.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QColor base = img.palette().color(QPalette::Window);
        // Two points are sampled so that a shifted or wrongly scaled picture is noticed: at 400 by
        // 280 they are 200, 140 and 100, 93.
        for (const QPoint at : {QPoint(img.width() / 2, img.height() / 2), QPoint(img.width() / 4, img.height() / 3)})
            EXPECT_TRUE(near(drawn.pixelColor(at), over(base, expected.pixelColor(at)))) << at.x() << "," << at.y();
    }
    LoadAssetImage img("login/login_web", 400, std::nullopt, ImageFit::contain, "webp");
    img.setFixedSize(200, 140);
    // The grab comes before the check of the decoded size, so decoding that waits for the next
    // paint has happened by then.
    EXPECT_EQ(img.grab().size(), QSize(200, 140));
    EXPECT_EQ(img.image().size(), QSize(200, 140)) << "decoded again for the size it is drawn at";
}
