#include "pages/mall/view/coupon_list_widget.h"
#include "pages/mall/view/empty_column_goods_widget.h"
#include "pages/mall/view/mall_album_widget.h"
#include "pages/mall/view/mall_category_widget.h"
#include "pages/mall/view/mall_promote_widget.h"
#include "pages/mall/view/mall_search_widget.h"
#include "pages/mall/view/mall_swiper_widget.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/firm_config_scope.h"
#include "util/seam_timer.h"
#include "widgets/card/ex_icon.h"
#include "widgets/goods/goods_column_widget.h"
#include "widgets/media/load_image.h"
#include "widgets/picture_test_support.h"
#include "widgets/text/total_text.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

#include <chrono>

namespace {

// Ticks when the test says so.
class StepTimer final : public CountdownTimer
{
public:
    // The interval is ignored: one call of tick() stands for one beat, however long the widget
    // asked for. Starting again replaces the former callback.
    void start(std::chrono::milliseconds, std::function<void()> onTick) override
    {
        m_onTick = std::move(onTick);
        m_active = true;
    }
    // Only the flag is dropped and the callback is kept, because a widget may cancel from inside
    // its own tick, and clearing the function there would destroy it while it runs.
    void cancel() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void tick()
    {
        // After cancel() a tick does nothing, so a test can tick past the end of a countdown.
        if (m_active && m_onTick)
            m_onTick();
    }

private:
    std::function<void()> m_onTick;
    bool m_active = false;
};

// The stand-in is the picture host: "mall/banner.png" is 500 x 400, "goods/<n>.png" 200 x 200.
class MallPreviews : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The previews ask the server for nothing; the picture host signs nothing.
        server.setGate({});
        servePicturesFromStandin();
        QImage banner(500, 400, QImage::Format_RGB32);
        banner.fill(QColor(0x5B, 0x7D, 0xC8));
        server.onPicture(QStringLiteral("mall/banner.png"), banner);
        // Five photos, as many as the largest album in these tests has goods. The numbers start at
        // 1 to match albumGoods().
        for (int i = 1; i <= 5; ++i) {
            QImage photo(200, 200, QImage::Format_RGB32);
            photo.fill(QColor::fromHsv(i * 60, 120, 230));
            server.onPicture(QStringLiteral("goods/%1.png").arg(i), photo);
        }
    }

    void TearDown() override
    {
        // Not every test installs the clock, so it is removed only when present. Doing it here
        // also covers a test that an ASSERT ended early, which would otherwise leave the manual
        // clock to the next one.
        if (ManualClock::installed())
            ManualClock::uninstall();
        BillScreenFixture::TearDown();
    }

    // Shows a preview `width` wide on the host screen.
    template <class W> W *show(W *w, int width = 400)
    {
        // The width is fixed before the widget is placed, so its first layout already has the
        // width the expected sizes are based on.
        w->setFixedWidth(width);
        place(w);
        EXPECT_EVENTUALLY(w->isVisible() && w->width() == width);
        QApplication::processEvents();
        return w;
    }

    // The PNG travels inside the data instead of being named by a path on the picture host.
    static ImgData picture(QColor c)
    {
        ImgData img;
        img.source = ImgSource::bytes;
        img.bytes = solidPng(60, 20, c);
        return img;
    }

    static MallAlbumGoodsList albumGoods(int i)
    {
        MallAlbumGoodsList g;
        g.id = i;
        g.name = QStringLiteral("货品%1").arg(i);
        g.photo = QStringLiteral("goods/%1.png").arg(i);
        g.defPrice = 10.0 * i;
        return g;
    }

    // The id makes it a saved album; a test resets it to get the unsaved look. Style 0 is used for
    // the goods cards, 1 for the mosaic and 2 for the banner. No picture is set, so tests of the
    // picture add one.
    static MallAlbumEntity album(int style, int goods)
    {
        MallAlbumEntity a;
        a.id = 7;
        a.style = style;
        a.name = QStringLiteral("春季新品");
        a.caption = QStringLiteral("限时上架");
        for (int i = 1; i <= goods; ++i)
            a.goodsList << albumGoods(i);
        return a;
    }

    // A running promotion: `now` is 09:00 inside the daily window from 08:00 to 10:00, so exactly
    // one hour is left. The tests move one or two of these values to reach the other states.
    static MallPromoteWidget::Params promotion()
    {
        MallPromoteWidget::Params p;
        p.name = QStringLiteral("周末特价");
        p.status = 1;
        p.type = 10;
        p.beginDate = QStringLiteral("2026-01-01");
        p.endDate = QStringLiteral("2026-12-31");
        p.dayBeginTime = QStringLiteral("08:00:00");
        p.dayEndTime = QStringLiteral("10:00:00");
        p.now = QDateTime(QDate(2026, 6, 1), QTime(9, 0));
        // The second item has neither photo nor price, so the widget must also cope with absent
        // fields.
        p.goods = {Json{{"name", "苹果"}, {"photo", ""}, {"def_price", 3.5}}, Json{{"name", "梨"}}};
        return p;
    }
};

TEST_F(MallPreviews, CarouselLoopsOnlyFromTwoPictures)
{
    // Installed before the first carousel is built, so that its timers run on the manual clock
    // from the start.
    ManualClock::install();
    struct Case
    {
        const char *name;
        int pictures;
        QList<int> shownAfterEachPage; // the picture shown after each 3000 ms page
    };
    const Case cases[] = {
        {"one picture stays", 1, {0, 0, 0}},
        {"two pictures loop", 2, {1, 0, 1}},
        {"three pictures loop", 3, {1, 2, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<ImgData> images;
        for (int i = 0; i < c.pictures; ++i)
            images << picture(QColor::fromHsv(i * 100, 200, 220));
        MallSwiperEntity swiper;
        swiper.ratio = 0.5;
        auto *w = show(new MallSwiperWidget(swiper, images));
        ASSERT_NE(w->view(), nullptr);
        // The height follows from the ratio: 400 wide times 0.5.
        EXPECT_EQ(w->height(), 200);
        EXPECT_EQ(w->view()->loops(), c.pictures >= 2);
        EXPECT_EQ(w->view()->currentIndex(), 0);
        // Each page starts sliding on the 3000 ms beat, and is done 300 ms later.
        qint64 at = 0;
        // Turns points in time counted from the start of the case into the steps the clock takes.
        // For the first page the stops are 2999 and 3150, so the second step is 151.
        const auto advanceTo = [&at](qint64 t) {
            ManualClock::advance(int(t - at));
            at = t;
        };
        qint64 beat = 0;
        for (int shown : c.shownAfterEachPage) {
            // Beats are counted from one another and not from the end of a slide: the second page
            // starts at 6000, not at 6300.
            beat += MallSwiperView::kPageMs;
            advanceTo(beat - 1);
            EXPECT_FALSE(w->view()->sliding());
            advanceTo(beat + MallSwiperView::kSlideMs / 2);
            EXPECT_EQ(w->view()->sliding(), c.pictures >= 2);
            // One frame more than the slide lasts, so that the frame which ends the slide has
            // surely run.
            advanceTo(beat + MallSwiperView::kSlideMs + MallSwiperView::kFrameMs);
            EXPECT_FALSE(w->view()->sliding());
            EXPECT_EQ(w->view()->currentIndex(), shown);
        }
        // Removed before the next case, so that the next advance does not also drive this
        // carousel.
        delete w;
    }
}

TEST_F(MallPreviews, CarouselIndicatorOnlyOnceSaved)
{
    MallSwiperEntity swiper;
    swiper.ratio = 0.33;
    swiper.style = 1;
    auto *fresh = show(new MallSwiperWidget(swiper, {picture(Qt::red), picture(Qt::blue)}));
    EXPECT_FALSE(fresh->view()->showsIndicator());
    // The two carousels differ in the id alone, so it is the id that brings the indicator.
    swiper.id = 12;
    auto *saved = show(new MallSwiperWidget(swiper, {picture(Qt::red), picture(Qt::blue)}));
    EXPECT_TRUE(saved->view()->showsIndicator());
    EXPECT_EQ(saved->view()->pages().size(), 2);
    EXPECT_EQ(saved->view()->pages().first()->width(), 360); // the card style's 0.9
    saveShot(*saved, QStringLiteral("mall_swiper_card"));

    // Without pictures no view is built at all and the widget takes no height, even for a saved
    // carousel.
    auto *empty = show(new MallSwiperWidget(swiper, {}));
    EXPECT_EQ(empty->view(), nullptr);
    EXPECT_EQ(empty->height(), 0);
}

TEST_F(MallPreviews, AlbumMosaicShowsAtMostThreePictures)
{
    struct Case
    {
        int goods, large, small;
    };
    // The first picture is large and at most two more are small. With five goods the last two are
    // left out.
    for (const Case c : {Case{1, 1, 0}, Case{2, 1, 1}, Case{3, 1, 2}, Case{5, 1, 2}}) {
        SCOPED_TRACE(c.goods);
        auto *w = show(new MallAlbumWidget(album(1, c.goods), 2));
        EXPECT_EQ(w->findChildren<LoadImage *>(QStringLiteral("albumLarge")).size(), c.large);
        EXPECT_EQ(w->findChildren<LoadImage *>(QStringLiteral("albumSmall")).size(), c.small);
        // pictures only: no names or prices
        EXPECT_TRUE(w->findChildren<GoodsColumnWidget *>().isEmpty());
        if (c.goods == 3) {
            auto *large = w->findChild<LoadImage *>(QStringLiteral("albumLarge"));
            // The picture comes from the host, so the shot waits until it is loaded.
            EXPECT_EVENTUALLY(!large->image().isNull());
            saveShot(*w, QStringLiteral("mall_album_style1"));
        }
        delete w;
    }
    // Style and goods are those of the case above. Only the missing id turns the mosaic into the
    // placeholder.
    MallAlbumEntity unsaved = album(1, 3);
    unsaved.id.reset();
    auto *placeholder = show(new MallAlbumWidget(unsaved, 2));
    EXPECT_EQ(placeholder->content()->objectName(), QStringLiteral("mallEmptyAlbum"));
    EXPECT_TRUE(placeholder->findChildren<LoadImage *>(QStringLiteral("albumLarge")).isEmpty());
}

TEST_F(MallPreviews, GoodsCardsFollowTheColumnCount)
{
    struct Case
    {
        int cols;
        double textSize;
    };
    for (const Case c : {Case{1, 15}, Case{2, 13.6}, Case{3, 11}, Case{4, 11}}) {
        SCOPED_TRACE(c.cols);
        // Columns are 10 apart, and a card's width is rounded down. At 400 wide, two columns give
        // (400 - 10) / 2 = 195, three give 380 / 3 = 126 and four give 370 / 4 = 92.
        const double cell = (400 - 10.0 * (c.cols - 1)) / c.cols;
        const auto check = [&](QWidget *w) {
            const auto cards = w->findChildren<GoodsColumnWidget *>(QStringLiteral("mallGoodsCard"));
            ASSERT_EQ(cards.size(), 4);
            for (GoodsColumnWidget *card : cards) {
                // The room for the name depends on the text size and is rounded up: 4.5 times 13.6
                // is 61.2, so 62; 4.5 times 11 is 49.5, so 50.
                EXPECT_EQ(card->nameBox()->height(), qCeil(4.5 * c.textSize));
                EXPECT_EQ(card->width(), qFloor(cell));
            }
        };
        auto *albumWidget = show(new MallAlbumWidget(album(0, 4), c.cols));
        check(albumWidget);
        MallCategoryEntity category;
        category.id = 3;
        category.name = QStringLiteral("水果");
        // The list is optional and has to be given a value before anything can be appended through
        // it.
        category.goodsList = QList<std::optional<MallCategoryGoodsList>>{};
        for (int i = 0; i < 4; ++i) {
            MallCategoryGoodsList g;
            g.name = QStringLiteral("水果%1").arg(i);
            g.defPrice = 2.0 + i;
            category.goodsList->append(g);
        }
        auto *categoryWidget = show(new MallCategoryWidget(category, c.cols));
        check(categoryWidget);
        MallPromoteWidget::Params p = promotion();
        p.goodsCols = c.cols;
        // Four goods again, so that the same check fits the album, the category and the promotion.
        p.goods = {Json{{"name", "a"}}, Json{{"name", "b"}}, Json{{"name", "c"}}, Json{{"name", "d"}}};
        auto *promote = show(new MallPromoteWidget(p));
        check(promote);
        if (c.cols == 2) {
            saveShot(*albumWidget, QStringLiteral("mall_album_style0"));
            saveShot(*categoryWidget, QStringLiteral("mall_category"));
        }
        delete albumWidget;
        delete categoryWidget;
        delete promote;
    }
}

TEST_F(MallPreviews, GoodsCardsFollowTheWidthOffered)
{
    auto *w = show(new MallAlbumWidget(album(0, 2), 2), 400);
    // Looks the card up on each call, so it stays right even if a new width makes the widget build
    // its cards anew.
    const auto widthOfCards = [w] {
        return w->findChildren<GoodsColumnWidget *>(QStringLiteral("mallGoodsCard")).value(0)->width();
    };
    EXPECT_EQ(widthOfCards(), 195);
    w->setFixedWidth(600);
    // (600 - 10) / 2 = 295. The cards follow a later change of width and not just the first one.
    EXPECT_EVENTUALLY(widthOfCards() == 295);
    // the preview asks for the height of its cards, so a list shows them whole
    EXPECT_GE(w->height(), 295);

    // a picture that arrives later makes it taller
    MallAlbumEntity withImage = album(0, 2);
    withImage.image = QStringLiteral("mall/banner.png");
    auto *late = show(new MallAlbumWidget(withImage, 2), 500);
    // Taken from the card itself, as its height is not fixed by this test. The picture adds its
    // full 400 because the preview is as wide as the picture, 500.
    const int cards = late->findChild<GoodsColumnWidget *>(QStringLiteral("mallGoodsCard"))->height();
    EXPECT_EVENTUALLY(late->height() >= 400 + 20 + cards);
}

TEST_F(MallPreviews, CouponTicketsByStockAndStyle)
{
    struct Case
    {
        const char *name;
        std::optional<qint64> stock;
        int style;
        QString ticket;
        QColor text;
        QString right;
    };
    // The cases mix two rules. Stock at or below zero makes the ticket grey whatever the style,
    // but only a stock of exactly 0 reads as all taken; -2 is grey and still shows a count. That
    // count is the coupon's tpLimit, 3, and not its stock.
    const QColor white = Qt::white;
    const Case cases[] = {
        {"none left is grey even in red", 0, 1, "mall/coupon_red_small", white, "已\n领\n完"},
        {"negative stock is grey", -2, 1, "mall/coupon_grey_small", white, "剩\n3\n张"},
        {"red", 5, 1, "mall/coupon_red_small", white, "剩\n3\n张"},
        {"green", 5, 2, "mall/coupon_green_small", QColor::fromRgba(0xFF4CAC5A), "剩\n3\n张"},
        {"golden", 5, 3, "mall/coupon_golden_small", QColor::fromRgba(0xFFF4994C), "剩\n3\n张"},
        {"other styles are grey", 5, 9, "mall/coupon_grey_small", white, "剩\n3\n张"},
    };
    FirmConfigValues config = numberConfig(0, false, 2);
    config.currency = QStringLiteral("¥");
    config.currencyPosition = 0;
    // Holds the currency settings until the end of the test, so the tickets and the strip below
    // are all built under them.
    FirmConfigScope firm(config);
    QList<std::optional<MallCouponData>> list;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MallCouponData coupon;
        coupon.stock = c.stock;
        coupon.reach = 100;
        coupon.reduce = 20;
        coupon.tpLimit = 3;
        list << coupon;
        CouponSmallWidget ticket(coupon, c.style);
        // The stock rule comes before the case's own ticket name. For the first case, stock 0 with
        // style 1, grey is expected although its column names the red one.
        const QString expected = c.stock.value_or(0) <= 0 ? QStringLiteral("mall/coupon_grey_small") : c.ticket;
        EXPECT_EQ(ticket.ticketName(), expected);
        EXPECT_EQ(ticket.textColor(), c.text);
        EXPECT_EQ(ticket.stockText()->text(), c.right);
        EXPECT_EQ(ticket.size(), QSize(113, 58));
        EXPECT_TRUE(ticket.reachText()->text().startsWith(QStringLiteral("满100")));
        EXPECT_TRUE(ticket.reachText()->text().endsWith(QStringLiteral("可用")));
        // The amount and the currency sign are separate texts, so the sign is not part of the
        // number.
        EXPECT_EQ(ticket.amount()->amountText(), QStringLiteral("20"));
        ASSERT_NE(ticket.amount()->currencyLabel(), nullptr);
        EXPECT_EQ(ticket.amount()->currencyLabel()->text(), QStringLiteral("¥"));
    }
    MallCouponEntity entity;
    entity.colorStyle = 1;
    entity.data = list;
    auto *strip = show(new CouponListWidget(entity), 500);
    EXPECT_EQ(strip->tickets().size(), 6);
    // 20 more than the height of a ticket, which is 58.
    EXPECT_EQ(strip->height(), 78);
    saveShot(*strip, QStringLiteral("mall_coupons"));

    // No list at all gives an empty strip without height, and not an empty frame.
    entity.data.reset();
    auto *none = show(new CouponListWidget(entity));
    EXPECT_TRUE(none->tickets().isEmpty());
    EXPECT_EQ(none->height(), 0);
}

TEST_F(MallPreviews, PromotionHeaderStates)
{
    using State = MallPromoteWidget::State;
    struct Case
    {
        const char *name;
        std::function<void(MallPromoteWidget::Params &)> edit;
        State state;
        QString text; // the plain line, or the countdown's text
    };
    // Each case edits the running promotion, so just the values named in the edit differ from one
    // hour before the end. Type 10 is judged by today's window: after 10:00 it has ended although
    // its end date is months away. A status of 0 comes before every date.
    const Case cases[] = {
        {"stopped whatever its dates", [](auto &p) { p.status = 0; }, State::Stopped, "已停用"},
        {"inside today's window", [](auto &) {}, State::ToEnd, "距结束 01 时 00 分 00 秒"},
        {"before today's window", [](auto &p) { p.now.setTime(QTime(7, 59, 30)); }, State::ToStart,
         "距开始 00 时 00 分 30 秒"},
        {"today's window passed, whatever its end date", [](auto &p) { p.now.setTime(QTime(10, 0, 1)); }, State::Ended,
         "已结束"},
        {"spend-and-save runs over its dates",
         [](auto &p) {
             // Type 11 counts to the end date's closing time. From 1 June 23:00 to 3 June 23:59:59
             // it is two days and 59:59, shown as 48 hours because the hours run on past 24.
             p.type = 11;
             p.dayBeginTime = QStringLiteral("00:00:00");
             p.dayEndTime = QStringLiteral("23:59:59");
             p.endDate = QStringLiteral("2026-06-03");
             p.now.setTime(QTime(23, 0));
         },
         State::ToEnd, "距结束 48 时 59 分 59 秒"},
        {"spend-and-save past its end date",
         [](auto &p) {
             // `now` is still 1 June 09:00, inside the day times, so it is the end date of 31 May
             // that ends it.
             p.type = 11;
             p.dayBeginTime = QStringLiteral("00:00:00");
             p.dayEndTime = QStringLiteral("23:59:59");
             p.endDate = QStringLiteral("2026-05-31");
         },
         State::Ended, "已结束"},
        {"an unreadable day time shows no state", [](auto &p) { p.dayEndTime = QStringLiteral("later"); },
         State::Unknown, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MallPromoteWidget::Params p = promotion();
        // A timer of its own that is never ticked, so the countdown keeps the text it was built
        // with.
        p.timer = std::make_shared<StepTimer>();
        c.edit(p);
        auto *w = show(new MallPromoteWidget(p));
        EXPECT_EQ(w->state(), c.state);
        QString shown;
        // The state is shown either by a countdown or by a plain line. When neither is there, as
        // for the unreadable time, the text stays empty and matches the case's "".
        if (w->countdown())
            shown = w->countdown()->findChild<SuperRichText *>(QStringLiteral("promoteCountdownText"))->plainText();
        else if (auto *line = qobject_cast<SuperRichText *>(w->stateText()))
            shown = line->plainText();
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(w->countdown() == nullptr, c.state != State::ToStart && c.state != State::ToEnd);
        // Of all the cases this picks the one inside today's window, so the shot is written once.
        if (c.state == State::ToEnd && p.type == 10)
            saveShot(*w, QStringLiteral("mall_promote"));
        delete w;
    }
}

TEST_F(MallPreviews, PromotionCountdownStopsAtZero)
{
    auto timer = std::make_shared<StepTimer>();
    MallPromoteWidget::Params p = promotion();
    // Two seconds before the window closes at 10:00:00.
    p.now.setTime(QTime(9, 59, 58));
    p.timer = timer;
    auto *w = show(new MallPromoteWidget(p));
    const auto text = [w] {
        return w->countdown()->findChild<SuperRichText *>(QStringLiteral("promoteCountdownText"))->plainText();
    };
    ASSERT_NE(w->countdown(), nullptr);
    EXPECT_EQ(text(), QStringLiteral("距结束 00 时 00 分 02 秒"));
    // the numbers are drawn bold, the marks are not shown
    const auto spans = w->countdown()->findChild<SuperRichText *>(QStringLiteral("promoteCountdownText"))->spans();
    // One span each for the hours, the minutes and the seconds.
    EXPECT_EQ(std::count_if(spans.begin(), spans.end(), [](const MarkedSpan &s) { return s.marker == 0; }), 3);
    timer->tick();
    EXPECT_EQ(text(), QStringLiteral("距结束 00 时 00 分 01 秒"));
    timer->tick();
    EXPECT_EQ(text(), QStringLiteral("距结束 00 时 00 分 00 秒"));
    // A tick beyond zero must not count into negative time, and by then the timer has been
    // cancelled.
    timer->tick();
    EXPECT_EQ(text(), QStringLiteral("距结束 00 时 00 分 00 秒"));
    EXPECT_FALSE(timer->isActive());

    // built again later, it chooses its state anew
    p.now.setTime(QTime(10, 0, 5));
    auto *again = show(new MallPromoteWidget(p));
    EXPECT_EQ(again->state(), MallPromoteWidget::State::Ended);
}

// A countdown scrolled out of sight keeps its ticks for later: painted again, it shows the latest,
// and from then on counts on the screen at every tick.
TEST_F(MallPreviews, PromotionCountdownOutOfSightCatchesUpWhenBack)
{
    auto timer = std::make_shared<StepTimer>();
    MallPromoteWidget::Params p = promotion();
    p.now.setTime(QTime(9, 59, 50));
    p.timer = timer;
    auto *column = new QWidget;
    auto *l = new QVBoxLayout(column);
    auto *w = new MallPromoteWidget(p);
    l->addWidget(w);
    auto *filler = new QWidget;
    // Far taller than the 300 high scroll area, so scrolling to the bottom takes the promotion
    // fully out of sight.
    filler->setFixedHeight(3000);
    l->addWidget(filler);
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setWidget(column);
    area->setFixedHeight(300);
    show(area);
    // The same text widget is watched throughout, so the catching up has to happen in it and not
    // in a newly built one.
    const auto *countdown = w->countdown()->findChild<SuperRichText *>(QStringLiteral("promoteCountdownText"));
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->plainText(), QStringLiteral("距结束 00 时 00 分 10 秒"));

    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Lets the scrolling take effect before the ticks, so that they fall while the countdown is
    // hidden.
    QApplication::processEvents();
    timer->tick();
    timer->tick();
    // Two ticks have passed, yet the text still reads 10 seconds because nothing has been painted.
    EXPECT_EQ(countdown->plainText(), QStringLiteral("距结束 00 时 00 分 10 秒"));

    bar->setValue(0);
    // Both ticks show at once, 10 - 2 = 8. The change comes with the repaint, so it is waited for.
    EXPECT_EVENTUALLY(countdown->plainText() == QStringLiteral("距结束 00 时 00 分 08 秒"));
    timer->tick();
    // No events run between the tick and this check: on screen, the tick itself changes the text.
    EXPECT_EQ(countdown->plainText(), QStringLiteral("距结束 00 时 00 分 07 秒"));
    timer->tick();
    EXPECT_EQ(countdown->plainText(), QStringLiteral("距结束 00 时 00 分 06 秒"));
}

TEST_F(MallPreviews, PromotionPlaceholderCards)
{
    MallPromoteWidget::Params p = promotion();
    // Placeholder cards are counted from columns times rows, 3 x 2 = 6. The two goods that
    // promotion() sets are not drawn.
    p.placeholder = true;
    p.goodsCols = 3;
    p.goodsRows = 2;
    p.outerWidth = 480;
    auto *w = new MallPromoteWidget(p);
    // Placed without show(), which would fix the width itself. Here outerWidth has to give the
    // 480.
    place(w);
    EXPECT_EVENTUALLY(w->isVisible());
    EXPECT_EQ(w->width(), 480);
    EXPECT_EQ(w->findChildren<EmptyColumnGoodsWidget *>().size(), 6);
    EXPECT_TRUE(w->findChildren<GoodsColumnWidget *>().isEmpty());
    // tall enough for both rows of cards
    const auto cards = w->findChildren<EmptyColumnGoodsWidget *>();
    // Corners are mapped into the widget's own coordinates, so this holds once the last card of
    // the second row lies fully inside it.
    EXPECT_EVENTUALLY(w->rect().contains(QRect(cards.last()->mapTo(w, QPoint()), cards.last()->size())));
    saveShot(*w, QStringLiteral("mall_promote_placeholder"));
    // the add icon only on a card at least a third of the window wide (the window is 1000)
    EXPECT_FALSE(cards.first()->cartIcon()->isVisible());
    p.goodsCols = 1;
    p.goodsRows = 1;
    auto *wide = new MallPromoteWidget(p);
    place(wide);
    EXPECT_EVENTUALLY(wide->isVisible());
    EXPECT_TRUE(wide->findChild<EmptyColumnGoodsWidget *>()->cartIcon()->isVisible());
}

TEST_F(MallPreviews, SearchBarAndBannerLook)
{
    auto *search = show(new MallSearchWidget);
    EXPECT_EQ(search->height(), 30);
    saveShot(*search, QStringLiteral("mall_search"));
    // Without a picture the banner is an empty area 220 high under the goods, without its titles.
    MallAlbumEntity banner = album(2, 4);
    auto *bare = show(new MallAlbumWidget(banner, 2), 500);
    EXPECT_EQ(bare->findChildren<GoodsColumnWidget *>(QStringLiteral("mallGoodsCard")).size(), 4);
    EXPECT_EQ(bare->height(), 220);
    EXPECT_EQ(bare->findChild<QWidget *>(QStringLiteral("albumName")), nullptr);
    // Taken away before the version with a picture is shown.
    delete bare;

    // With one, it is as high as the picture (at least 220), the titles over it.
    banner.image = QStringLiteral("mall/banner.png");
    auto *w = show(new MallAlbumWidget(banner, 2), 500);
    auto *picture = w->findChild<LoadImage *>(QStringLiteral("albumImage"));
    ASSERT_NE(picture, nullptr);
    // At 500 wide the 500 x 400 picture keeps its size, so the banner grows to 400 once the
    // picture has loaded.
    EXPECT_EVENTUALLY(w->height() == 400);
    auto *name = w->findChild<QWidget *>(QStringLiteral("albumName"));
    ASSERT_NE(name, nullptr);
    // Both titles start 20 from the left edge, with the caption 50 below the name.
    EXPECT_EQ(name->pos(), QPoint(20, 20));
    EXPECT_EQ(w->findChild<QWidget *>(QStringLiteral("albumCaption"))->pos(), QPoint(20, 70));
    saveShot(*w, QStringLiteral("mall_album_style2"));
}

} // namespace
