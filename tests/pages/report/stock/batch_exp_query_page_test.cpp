#include "pages/report/stock/batch_exp_query_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "platform/scanner.h"
#include "platform/sound_player.h"
#include "support/shown_widget.h"
#include "support/test_paths.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace {

// Goods 7 batch `code` of warehouse 3, produced 2024-03-01 with a shelf life of 30 days.
Json batch(qint64 goodsId, const char *code, qint64 warnDays, const char *prodDate = "2024-03-01")
{
    // The code is built from the id, so goods 7 becomes "A07" and a group head reads "A07牛奶".
    // Tests compare these composed texts, and the stock detail test relies on the fixed warehouse
    // 3.
    return Json{{"goods_id", goodsId},  {"goods_code", "A0" + std::to_string(goodsId)},
                {"goods_name", "牛奶"}, {"exp_days", 30},
                {"sum_qty", 12},        {"sum_total", 240},
                {"whse_id", 3},         {"whse_name", "一号仓"},
                {"batch_code", code},   {"prod_date", prodDate},
                {"warn_days", warnDays}};
}

// A missing key gives the same empty string as a key without a value, so tests that care about
// absence ask `hasQueryItem` instead.
QString query(const StandinServer::Request &r, const char *key)
{
    // `queryItemValue` may leave some characters percent-encoded by default; decoding once more
    // lets Chinese or reserved characters compare as plain text.
    return QUrl::fromPercentEncoding(r.query.queryItemValue(QString::fromLatin1(key)).toUtf8());
}

// Plays nothing and reports success, so the code under test takes its normal path while the test
// reads what would have sounded.
class RecordingPlayer : public SoundPlayer
{
public:
    bool play(const QString &filePath) override
    {
        // The directory is dropped, which keeps the expectation at "ok.wav" wherever the sound
        // files lie.
        played << QFileInfo(filePath).fileName();
        return true;
    }
    QStringList played;
};

// The camera, answering each scan with the code the test set.
class AnsweringScanner : public BarcodeScanner
{
public:
    // Construction installs the object as the process-wide scanner and destruction removes it. A
    // test therefore declares it as a local before anything can scan, and it must live until the
    // last scan has finished.
    AnsweringScanner() { BarcodeScanner::setForTest(this); }
    ~AnsweringScanner() override { BarcodeScanner::setForTest(nullptr); }
    // Finishes without suspending. The member is copied into the result, so a second scan would
    // get the same answer unless the test changes `outcome` in between.
    QCoro::Task<Outcome> scan(Options) override
    {
        ++scans;
        co_return outcome;
    }
    Outcome outcome;
    int scans = 0;
};

} // namespace

// The phone shelf-life warnings against the stand-in, which answers `rows` to every request.
class BatchExpQueryPageTest : public PhoneScreenFixture
{
protected:
    // The base set-up runs first because the handler is registered on the server it provides. The
    // lambda captures `this` and reads `rows` per request, so a test may fill `rows` after set-up
    // and even change it between two loads.
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        Firm::data.viewCostPrice = true;
        SoundPlayer::setForTest(&sounds);
        server.on("GET", "report/stock/batch_exp",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(rows)); });
    }

    // Pages are popped while the base fixture is still standing, with events processed after each
    // pop so that closing work can run. The loop stops at the bottom route, or earlier when
    // `back()` refuses. The player hook is cleared before the `sounds` member it points to is
    // destroyed.
    void TearDown() override
    {
        while (PageRoutes::inst().navigatorKey()->depth() > 1 && PageRoutes::inst().back())
            QApplication::processEvents();
        SoundPlayer::setForTest(nullptr);
        PhoneScreenFixture::TearDown();
    }

    // Fixes the clock at 10:00 of the given day. Call it before opening the page, since the days
    // left are worked out from the current date.
    static void today(QDate day)
    {
        TimeUtils::setClock([day] { return QDateTime(day, QTime(10, 0)); });
    }

    // Returns once the page is on top, idle and at least one request has been seen. In a test that
    // opens the page twice the earlier request already meets that last condition, so `settle()`
    // with the new total has to follow.
    BatchExpQueryPage *open(qint64 expState)
    {
        (void)Routes::inst().to<BatchExpQueryPage>({.expState = expState});
        BatchExpQueryPage *page = nullptr;
        // The assignment inside the condition is repeated at each poll, so `page` ends as the
        // widget found by the last one, or null if the page never came. Callers check for null
        // before using it.
        EXPECT_EVENTUALLY((page = qobject_cast<BatchExpQueryPage *>(phoneTop())) && !page->loading &&
                          !asked().isEmpty());
        return page;
    }

    QList<StandinServer::Request> asked() const { return server.requestsTo(QStringLiteral("report/stock/batch_exp")); }

    // Waits for request n to be answered and shown.
    void settle(BatchExpQueryPage *page, int n) const
    {
        // The count must match exactly, so an unexpected extra request fails here instead of
        // passing unnoticed.
        EXPECT_EVENTUALLY(asked().size() == n && !page->loading);
        // Some more event rounds let the rows built from the answer be created and laid out before
        // they are inspected.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Finds named descendants that are not hidden inside `page`. `isVisibleTo` ignores whether the
    // page itself is on screen. The result follows the child order, and the tests read it as the
    // order of the rows.
    template <class T> static QList<T *> shownIn(QWidget *page, const QString &name)
    {
        QList<T *> out;
        for (T *w : page->findChildren<T *>(name))
            if (w->isVisibleTo(page))
                out << w;
        return out;
    }

    static QStringList labels(QWidget *page, const QString &name)
    {
        QStringList out;
        for (QLabel *l : shownIn<QLabel>(page, name))
            out << l->text();
        return out;
    }

    // The assertion leaves this helper alone, not the calling test; a null widget is recorded as a
    // failure and the test runs on.
    static void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Types into the input dialog and confirms with Return. The first check waits for the editor,
    // the second stops before a null pointer is used. As a fatal failure ends just this helper,
    // the caller tests `HasFatalFailure()` afterwards.
    void enter(const QString &text)
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = findShown<TextEditor>()) != nullptr);
        ASSERT_NE(field, nullptr);
        field->field()->setFocus();
        QTest::keyClicks(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
    }

    // Writes a picture of the root widget for people to look at; nothing is compared with it.
    void picture(const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    Json rows = Json::array();
    RecordingPlayer sounds;
};

// The days left count from today 00:00 to the production date plus the shelf life, cut toward
// zero; their colour is orange from 0 up to the warning days and purple once past.
TEST(BatchExpDays, CountFromTodayAndColourByTheWarningDays)
{
    // An empty `colour` means that no special colour applies, and the page then keeps the theme's
    // text colour.
    struct Case
    {
        const char *name;
        const char *prodDate;
        QDate today;
        qint64 warnDays;
        qint64 days;
        QString text;
        std::optional<QColor> colour;
    };
    const QColor orange = QColor::fromRgba(0xFFEEA300), purple = QColor::fromRgba(0xFFBE73CC);
    // 1 March plus 30 days is 31 March, so 25 March leaves 6 days. The warning limit is exclusive:
    // 6 days are orange with a warning of 7 but plain with a warning of 6. Likewise day 0 is
    // orange with a warning of 1 and plain with 0.
    const Case cases[] = {
        {"six_left_warned", "2024-03-01", QDate(2024, 3, 25), 7, 6, QStringLiteral("（剩余 6 天）"), orange},
        {"six_left_plain", "2024-03-01", QDate(2024, 3, 25), 6, 6, QStringLiteral("（剩余 6 天）"), std::nullopt},
        {"due_today", "2024-03-01", QDate(2024, 3, 31), 1, 0, QStringLiteral("（已到期 ）"), orange},
        {"due_today_no_warning", "2024-03-01", QDate(2024, 3, 31), 0, 0, QStringLiteral("（已到期 ）"), std::nullopt},
        {"two_past", "2024-03-01", QDate(2024, 4, 2), 7, -2, QStringLiteral("（过期 2 天）"), purple},
        // Expired at 11:00 the day before: 13 hours past is still day 0.
        {"hours_past", "2024-03-01 11:00:00", QDate(2024, 4, 1), 0, 0, QStringLiteral("（已到期 ）"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QDateTime> expiry = BatchExpQueryPage::expiryOf(QString::fromLatin1(c.prodDate), 30);
        ASSERT_TRUE(expiry);
        // The late hour proves that the time of day is dropped. Counted from 25 March 23:00 to 31
        // March 00:00 the result would be 5 days and 1 hour, cut to 5 instead of 6.
        const qint64 days = BatchExpQueryPage::daysLeft(*expiry, QDateTime(c.today, QTime(23, 0)));
        EXPECT_EQ(days, c.days);
        EXPECT_EQ(BatchExpQueryPage::daysText(days), c.text);
        EXPECT_EQ(BatchExpQueryPage::daysColor(days, c.warnDays), c.colour);
    }
    // Without a production date or without a shelf life there is no expiry at all, which is
    // different from an expiry of zero days.
    EXPECT_EQ(BatchExpQueryPage::expiryOf(QString(), 30), std::nullopt);
    EXPECT_EQ(BatchExpQueryPage::expiryOf(QStringLiteral("2024-03-01"), std::nullopt), std::nullopt);
}

// Opened on "过期+临期" the page asks state 1, page 1 of 20 without a goods text; runs of one
// goods form a group under one head, the same goods after another forms a second one; each batch
// shows its lines and the days left in the colour of its warning days.
TEST_F(BatchExpQueryPageTest, GroupsRunsOfOneGoodsAndShowsTheDaysLeft)
{
    today(QDate(2024, 3, 25));
    // The goods run 7, 7, 8, 7, which gives three heads for two goods. B1 and B2 differ in their
    // warning days alone, and B4 has an empty production date.
    rows = Json::array({batch(7, "B1", 7), batch(7, "B2", 6), batch(8, "B3", 7), batch(7, "B4", 7, "")});
    BatchExpQueryPage *page = open(1);
    ASSERT_NE(page, nullptr);
    settle(page, 1);
    const StandinServer::Request &first = asked()[0];
    EXPECT_EQ(query(first, "exp_state"), QStringLiteral("1"));
    EXPECT_EQ(query(first, "page"), QStringLiteral("1"));
    EXPECT_EQ(query(first, "page_size"), QStringLiteral("20"));
    EXPECT_FALSE(first.query.hasQueryItem(QStringLiteral("goods_str")));
    EXPECT_FALSE(first.query.hasQueryItem(QStringLiteral("batch_str")));
    // The box index and the state sent to the server are the same number.
    EXPECT_EQ(page->stateBox()->selectedIndexes(), QList<int>{1});

    EXPECT_EQ(labels(page, QStringLiteral("batchExpGoods")),
              (QStringList{QStringLiteral("A07牛奶"), QStringLiteral("A08牛奶"), QStringLiteral("A07牛奶")}));
    // `value(0)` yields an empty string when no label is shown, so a missing label fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(labels(page, QStringLiteral("batchExpLife")).value(0), QStringLiteral("保质期：30天"));
    QStringList codes;
    for (SuperRichText *t : shownIn<SuperRichText>(page, QStringLiteral("batchExpCode")))
        codes << t->text();
    EXPECT_EQ(codes, (QStringList{"批号：┋B1┋", "批号：┋B2┋", "批号：┋B3┋", "批号：┋B4┋"}));
    // The batch without a production date has neither dates nor days.
    EXPECT_EQ(shownIn<SuperRichText>(page, QStringLiteral("batchExpProd")).size(), 3);
    const QList<SuperRichText *> expiries = shownIn<SuperRichText>(page, QStringLiteral("batchExpExpiry"));
    // Later lines index into this list, so a wrong size has to stop the test here.
    ASSERT_EQ(expiries.size(), 3);
    EXPECT_EQ(expiries[0]->text(), QStringLiteral("到期日期：┋2024-03-31┋"));
    const QList<QLabel *> days = shownIn<QLabel>(page, QStringLiteral("batchExpDays"));
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0]->text(), QStringLiteral("（剩余 6 天）"));
    // Both batches have 6 days left. The warning of 7 colours the first, while the second, warned
    // at 6, falls back to the theme colour.
    EXPECT_EQ(days[0]->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFEEA300)) << "warned 7 days ahead";
    EXPECT_EQ(days[1]->palette().color(QPalette::WindowText), currentTheme().page.text) << "warned 6 days ahead";
    picture(QStringLiteral("batch_exp_query_page"));

    // On 2 April the same batch is two days past, in purple.
    Routes::inst().back();
    // The clock moves after the first page is closed, so the new date is seen by a freshly opened
    // page.
    today(QDate(2024, 4, 2));
    page = open(1);
    ASSERT_NE(page, nullptr);
    // The second opening adds one request to the first, hence the total of 2.
    settle(page, 2);
    const QList<QLabel *> past = shownIn<QLabel>(page, QStringLiteral("batchExpDays"));
    ASSERT_FALSE(past.isEmpty());
    EXPECT_EQ(past[0]->text(), QStringLiteral("（过期 2 天）"));
    EXPECT_EQ(past[0]->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFBE73CC));
}

// A tap on "临期" asks state 3 from page 1 again.
TEST_F(BatchExpQueryPageTest, TheStateBoxAsksItsIndex)
{
    rows = Json::array({batch(7, "B1", 7)});
    BatchExpQueryPage *page = open(0);
    ASSERT_NE(page, nullptr);
    settle(page, 1);
    EXPECT_EQ(query(asked()[0], "exp_state"), QStringLiteral("0"));
    // The item at index 3 stands for state 3; the page sends the index itself.
    tap(page->stateBox()->item(3));
    settle(page, 2);
    EXPECT_EQ(query(asked()[1], "exp_state"), QStringLiteral("3"));
    EXPECT_EQ(query(asked()[1], "page"), QStringLiteral("1"));
    EXPECT_EQ(page->stateBox()->selectedIndexes(), QList<int>{3});
}

// The search asks a goods text and sends it (a cancelled dialog changes nothing); with a text set
// the button clears it and the list loads again without "goods_str". A scan makes the code read the goods text, with
// the "ok" sound.
TEST_F(BatchExpQueryPageTest, SearchAndScanSetTheGoodsTextAndSearchClearsIt)
{
    // Declared before the page is opened, so the hook is in place for the whole life of the test.
    AnsweringScanner camera;
    camera.outcome = {QStringLiteral("6901234"), std::nullopt};
    // `rows` is still empty here. The requests are what this test looks at, and an empty answer is
    // enough for the page to finish loading.
    BatchExpQueryPage *page = open(1);
    ASSERT_NE(page, nullptr);
    settle(page, 1);

    // A cancelled dialog changes nothing.
    tap(page->searchButton());
    QWidget *cancel = nullptr;
    EXPECT_EVENTUALLY((cancel = findShownNamed(QStringLiteral("inputCancel"))) != nullptr);
    tap(cancel);
    EXPECT_EVENTUALLY(findShown<TextEditor>() == nullptr);
    // Gives a request sent by mistake time to arrive, so that the count of 1 below means
    // something.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(asked().size(), 1);

    tap(page->searchButton());
    enter(QStringLiteral("A07"));
    // A fatal failure inside `enter()` does not end this test by itself; without this check the
    // test would go on to wait for a request that was never triggered.
    ASSERT_FALSE(HasFatalFailure());
    settle(page, 2);
    EXPECT_EQ(query(asked()[1], "goods_str"), QStringLiteral("A07"));
    EXPECT_EQ(query(asked()[1], "page"), QStringLiteral("1"));
    EXPECT_EQ(query(asked()[1], "exp_state"), QStringLiteral("1"));
    EXPECT_EQ(page->goodsStr(), QStringLiteral("A07"));

    // The same button now clears, because a goods text is set; the third request follows without
    // any dialog.
    tap(page->searchButton());
    settle(page, 3);
    // Checked by presence, since `query()` could not tell a missing text from an empty one.
    EXPECT_FALSE(asked()[2].query.hasQueryItem(QStringLiteral("goods_str")));
    EXPECT_EQ(findShown<TextEditor>(), nullptr) << "clearing asks nothing";

    tap(page->scanButton());
    settle(page, 4);
    EXPECT_EQ(camera.scans, 1);
    EXPECT_EQ(query(asked()[3], "goods_str"), QStringLiteral("6901234"));
    // The list covers the whole test, so it also shows that typing and clearing made no sound.
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("ok.wav")});
    picture(QStringLiteral("batch_exp_query_page_scanned"));
}

// A batch and a goods head both open the goods' stock detail in the batch's warehouse.
TEST_F(BatchExpQueryPageTest, ABatchOrAHeadOpensTheStockDetail)
{
    // The detail page opened by the tap sends these two requests; both get an empty but successful
    // answer.
    server.onJson("GET", "report/stock/info", ok(Json::object()));
    server.onJson("GET", "report/stock/history", ok(Json::array()));
    rows = Json::array({batch(7, "B1", 7)});
    BatchExpQueryPage *page = open(1);
    ASSERT_NE(page, nullptr);
    settle(page, 1);
    // Row and head are tried one after the other on the same page. With a single batch there is
    // exactly one of both, and both must lead to goods 7 in warehouse 3.
    for (const char *name : {"batchExpRow", "batchExpHead"}) {
        SCOPED_TRACE(name);
        const QList<QWidget *> targets = shownIn<QWidget>(page, QString::fromLatin1(name));
        ASSERT_EQ(targets.size(), 1);
        tap(targets.first());
        StockQueryInfoPage *info = nullptr;
        EXPECT_EVENTUALLY((info = qobject_cast<StockQueryInfoPage *>(phoneTop())) != nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->args().goodsId, 7);
        EXPECT_EQ(info->args().whseId, 3);
        Routes::inst().back();
        // The list page must be on top again before the next target is tapped.
        EXPECT_EVENTUALLY(phoneTop() == page);
    }
}

// No argument at all falls back to state 0. A map needs an integer within 0 to 3: 4 is out of
// range, the text "1" is not converted, and a bare number in place of a map is refused.
TEST(BatchExpArgs, TakeNothingOrAStateFromZeroToThree)
{
    EXPECT_EQ(BatchExpQueryPage::Args::fromVariant(QVariant())->expState, 0);
    EXPECT_EQ(BatchExpQueryPage::Args::fromVariant(QVariantMap{{"expState", 1}})->expState, 1);
    EXPECT_FALSE(BatchExpQueryPage::Args::fromVariant(QVariantMap{{"expState", 4}}).ok());
    EXPECT_FALSE(BatchExpQueryPage::Args::fromVariant(QVariantMap{{"expState", "1"}}).ok());
    EXPECT_FALSE(BatchExpQueryPage::Args::fromVariant(QVariant(1)).ok());
}
