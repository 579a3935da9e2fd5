/*
 * Drives the server area sheet and the button that opens it: the text and colour of the speed
 * lines, when a speed test starts and what it sends, and how a chosen area reaches ServerArea and
 * HttpUtils. Response times are kept in ServerArea::list(), outside any sheet, with -1 while a
 * test is running and 9999 for an area that did not answer. The fixture replaces the sheet's
 * clock, so tests pass the ten-second wait by adding to nowMs. Areas, preferences, clock and base
 * address are shared by the process, so the fixture sets them up and clears them around each test.
 */
#include "widgets/area/select_server_area_widget.h"
#include "widgets/area/server_area_select.h"

#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "support/standin_server.h"
#include "support/test_paths.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {

// The three areas of the test deployment, on ports where nothing answers.
class AreaWidgets : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        auto cfg = loadDeployConfig(testDataPath(QStringLiteral("/network/deployment.json")));
        ASSERT_TRUE(cfg.ok());
        DeployConfig::install(*cfg);
        // The deployment is installed and the stored key removed before init(), so each test
        // starts on the same area, china, whatever an earlier one chose.
        ServerArea::resetForTest();
        Prefs::getInstance().remove(QStringLiteral("serverAreaKey"));
        ServerArea::init();
        // Read after init(): the address that a speed round must leave in place and that TearDown
        // puts back.
        m_baseUrl = HttpUtils::instance().baseUrl();
        // The lambda reads nowMs at each call, so adding to it moves the sheet's time. It holds a
        // pointer to this fixture, which is why TearDown has to clear it.
        SelectServerAreaWidget::clock = [this] { return nowMs; };
    }
    void TearDown() override
    {
        UiRootFixture::TearDown();
        SelectServerAreaWidget::clock = {};
        ServerArea::resetForTest();
        Prefs::getInstance().remove(QStringLiteral("serverAreaKey"));
        HttpUtils::instance().setBaseUrl(m_baseUrl);
    }

    // Writes by position, so there must be no more values than areas in the list.
    static void setTimes(std::initializer_list<int> times)
    {
        int i = 0;
        for (int t : times)
            ServerArea::list()[i++].responseTime = t;
    }
    static QList<int> times()
    {
        QList<int> out;
        for (const Area &a : ServerArea::list())
            out << a.responseTime;
        return out;
    }
    static bool measured()
    {
        // Runs the event loop until no area is left at -1. False means the round did not end
        // within five seconds.
        return QTest::qWaitFor([] { return !times().contains(-1); }, 5000);
    }

    qint64 nowMs = 1'000'000;
    QString m_baseUrl;
};

} // namespace

TEST_F(AreaWidgets, SpeedLineTextAndColourFollowTheResponseTime)
{
    // Text and colour change at different limits: 3000 and 3001 share the "slower" text but not
    // the colour, while 3001 and 5001 share the colour but not the text. -1 and 0 are states
    // without a time and are shown without a number.
    const struct
    {
        int ms;
        const char *text;
        QRgb color;
    } rows[] = {{-1, "网速：测试中...", 0xFFA5A5A5},        {0, "网速：未知...", 0xFFA5A5A5},
                {700, "网速：较快(700毫秒)", 0xFF3BD26B},   {701, "网速：较慢(701毫秒)", 0xFFEEA300},
                {3000, "网速：较慢(3000毫秒)", 0xFFEEA300}, {3001, "网速：较慢(3001毫秒)", 0xFFE03E4E},
                {5001, "网速：超时(5001毫秒)", 0xFFE03E4E}, {9999, "网速：超时(9999毫秒)", 0xFFE03E4E}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ms);
        // A first area with a time of this run: the sheet starts no test of its own.
        setTimes({120, row.ms, 120});
        SelectServerAreaWidget sheet;
        EXPECT_EQ(sheet.speedLine(1)->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(sheet.speedLine(1)->palette().color(QPalette::WindowText).rgba(), row.color);
        // A round would have put -1 here, so an unchanged time shows that building the sheet
        // started none.
        EXPECT_EQ(times()[1], row.ms);
    }
}

TEST_F(AreaWidgets, FirstOpeningMeasuresAndSpeedTestRunsOnceInTenSeconds)
{
    // No area has a time after init(), so building the sheet starts a round without a click.
    auto sheet = std::make_unique<SelectServerAreaWidget>();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sheet->speedLine(i)->text(), QStringLiteral("网速：测试中..."));
    ASSERT_TRUE(measured());
    // Nothing answers on the test deployment's ports.
    EXPECT_EQ(times(), (QList<int>{9999, 9999, 9999}));
    EXPECT_EQ(sheet->speedLine(2)->text(), QStringLiteral("网速：超时(9999毫秒)"));
    EXPECT_EQ(sheet->speedLine(2)->palette().color(QPalette::WindowText).rgba(), 0xFFE03E4E);

    // The first test started 10 s ago less 1 ms: the button does nothing yet.
    nowMs += SelectServerAreaWidget::testingMs - 1;
    QTest::mouseClick(sheet->speedButton(), Qt::LeftButton);
    EXPECT_EQ(times(), (QList<int>{9999, 9999, 9999}));
    nowMs += 1;
    QTest::mouseClick(sheet->speedButton(), Qt::LeftButton);
    // Now the full wait has passed, and the click sets all times back to -1 before any answer can
    // arrive. The next click falls in the same instant of the test clock and must not start
    // another round.
    EXPECT_EQ(times(), (QList<int>{-1, -1, -1}));
    QTest::mouseClick(sheet->speedButton(), Qt::LeftButton);
    ASSERT_TRUE(measured());
    EXPECT_EQ(times(), (QList<int>{9999, 9999, 9999}));

    // Opened again, a sheet shows the earlier times and measures nothing.
    sheet = std::make_unique<SelectServerAreaWidget>();
    EXPECT_EQ(times(), (QList<int>{9999, 9999, 9999}));
    EXPECT_EQ(sheet->speedLine(0)->text(), QStringLiteral("网速：超时(9999毫秒)"));
}

TEST_F(AreaWidgets, OneRoundAsksEveryAreaOnceAndMeasuresWhatAnswers)
{
    StandinServer server;
    ASSERT_TRUE(server.start());
    // The client's base addresses end in the same prefix, so the route and the request count below
    // can name the bare path sys/login/trade.
    server.setPathPrefix(QStringLiteral("globle_zone/v1/"));
    server.onJson("GET", "sys/login/trade", Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::array()}});
    // The first two areas answer on the stand-in; the last one nowhere.
    ServerArea::list()[0].apiUrl = server.root();
    ServerArea::list()[1].apiUrl = server.root();
    // Counts anew at each call, so it can be compared before and after the second round.
    const auto trades = [&server] { return server.requestsTo(QStringLiteral("sys/login/trade")).size(); };

    SelectServerAreaWidget sheet;
    ASSERT_TRUE(measured());
    // Two and not three, as the last area's request never reaches this server.
    EXPECT_EQ(trades(), 2);
    // A measured time has to lie strictly between 0, shown as unknown, and 9999, shown as timed
    // out.
    EXPECT_GT(times()[0], 0);
    EXPECT_LT(times()[0], 9999);
    EXPECT_EQ(times()[2], 9999);
    EXPECT_EQ(HttpUtils::instance().baseUrl(), m_baseUrl) << "the client is back where it was";

    // A second press within the 10 s asks nothing; after them a new round asks again.
    QTest::mouseClick(sheet.speedButton(), Qt::LeftButton);
    QTest::mouseClick(sheet.speedButton(), Qt::LeftButton);
    // Lets pending events run, so that a request wrongly started by the clicks could show up in
    // the count.
    QApplication::processEvents();
    EXPECT_EQ(trades(), 2);
    nowMs += SelectServerAreaWidget::testingMs;
    QTest::mouseClick(sheet.speedButton(), Qt::LeftButton);
    QTest::mouseClick(sheet.speedButton(), Qt::LeftButton);
    ASSERT_TRUE(measured());
    // Two clicks after the wait make one round: the earlier 2 requests plus 2 more.
    EXPECT_EQ(trades(), 4);
}

TEST_F(AreaWidgets, ButtonSwitchesToTheAreaChosenInTheSheet)
{
    // With times already in place the sheet opens without a speed test, so only the choice of area
    // is at work here.
    setTimes({120, 800, 3500});
    QList<QString> changed;
    // The parent from root() owns the button, so the test does not delete it.
    auto *select = new ServerAreaSelect({.onChanged = [&](const Area &a) { changed << a.server; }}, root());
    select->move(20, 20);
    select->show();
    EXPECT_EQ(select->labelText(), QStringLiteral("区域： 中国大陆"));
    EXPECT_EQ(select->button()->toolTip(), QStringLiteral("中国大陆"));
    EXPECT_EQ(qobject_cast<QLabel *>(select->button()->textWidget())->palette().color(QPalette::WindowText),
              QColor(Qt::white));

    QTest::mouseClick(select->button(), Qt::LeftButton);
    // The sheet may appear only after the click has returned, so the test waits for it, and later
    // for its closing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return find<SelectServerAreaWidget>("selectServerArea") != nullptr; }));
    shot("server_area_sheet");
    EXPECT_EQ(find<QWidget>("scaffoldDialog")->height(), ServerAreaSelect::sheetHeight);
    // Closed beside the sheet: nothing changes.
    tapBarrier();
    ASSERT_TRUE(QTest::qWaitFor([this] { return find<SelectServerAreaWidget>("selectServerArea") == nullptr; }));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(ServerArea::currArea().server, QStringLiteral("china"));

    QTest::mouseClick(select->button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return find<SelectServerAreaWidget>("selectServerArea") != nullptr; }));
    QTest::mouseClick(find<SelectServerAreaWidget>("selectServerArea")->row(2), Qt::LeftButton);
    // Once the callback has run, the current area, the client's address, the label and the tooltip
    // must all agree on the new area.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(changed, QList<QString>{"us"});
    EXPECT_EQ(ServerArea::currArea().server, QStringLiteral("us"));
    EXPECT_EQ(HttpUtils::instance().baseUrl(), QStringLiteral("http://127.0.0.1:9/us/globle_zone/v1/"));
    EXPECT_EQ(select->labelText(), QStringLiteral("区域： 欧美地区"));
    EXPECT_EQ(select->button()->toolTip(), QStringLiteral("欧美地区"));
}

TEST_F(AreaWidgets, SheetThatABarrierTapCannotClose)
{
    setTimes({120, 120, 120});
    // No onChanged is given, so choosing an area has to work without a callback, and the test
    // waits on ServerArea::currArea() instead.
    auto *select = new ServerAreaSelect({.title = QString(), .barrierDismissible = false}, root());
    select->show();
    EXPECT_EQ(select->labelText(), QStringLiteral(" 中国大陆")) << "an empty title leaves the space";
    QTest::mouseClick(select->button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return find<SelectServerAreaWidget>("selectServerArea") != nullptr; }));
    tapBarrier();
    QApplication::processEvents();
    // A route still on top after the tap and the pending events means the sheet stayed open;
    // choosing a row must still work.
    ASSERT_NE(topRoute(), nullptr);
    QTest::mouseClick(find<SelectServerAreaWidget>("selectServerArea")->row(1), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return ServerArea::currArea().server == QStringLiteral("sgp"); }));
    EXPECT_EQ(select->labelText(), QStringLiteral(" 亚洲地区"));
}
