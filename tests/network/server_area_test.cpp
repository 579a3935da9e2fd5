/*
 * Checks how the client picks, remembers and measures its server areas. ServerArea holds the area
 * list and the current choice as static state, Prefs keeps the choice under "serverAreaKey", and
 * the HTTP client's base address follows it. Tests that depend on a stored key or an environment
 * variable therefore set it first and call ServerArea::init() afterwards.
 */
#include "network/http_fixture.h"

#include <QEventLoop>
#include <QTimer>

struct StoredArea
{
    const char *name;
    const char *stored; // nullptr: nothing stored
    const char *current;
};

void PrintTo(const StoredArea &s, std::ostream *os)
{
    *os << s.name;
}

class ServerAreaInit : public HttpFixture, public ::testing::WithParamInterface<StoredArea>
{
};

TEST_P(ServerAreaInit, RestoresTheStoredArea)
{
    // Prefs is shared by the whole process, so the absent case removes the key explicitly rather
    // than trusting that no other test has stored one.
    if (GetParam().stored)
        Prefs::getInstance().putString("serverAreaKey", GetParam().stored);
    else
        Prefs::getInstance().remove("serverAreaKey");
    ServerArea::init();
    EXPECT_EQ(ServerArea::currArea().server, GetParam().current);
    EXPECT_EQ(ServerArea::cosRoot(), ServerArea::currArea().cosUrl);
    // currServer() reports the stored key and not the area in use: with "xx" stored, the current
    // area falls back to "china" while currServer() still gives "xx".
    if (GetParam().stored)
        EXPECT_EQ(ServerArea::currServer(), GetParam().stored);
    else
        EXPECT_FALSE(ServerArea::currServer());
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerAreaInit,
                         ::testing::Values(StoredArea{"Absent", nullptr, "china"}, StoredArea{"Us", "us", "us"},
                                           StoredArea{"Unknown", "xx", "china"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HttpFixture, ChangeAreaMovesTheClient)
{
    ServerArea::init();
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(ServerArea::list().size(), 3);
    ServerArea::changeArea(ServerArea::list()[1]);
    EXPECT_EQ(http().baseUrl(), "http://127.0.0.1:9/sgp/globle_zone/v1/");
    EXPECT_EQ(Prefs::getInstance().getString("serverAreaKey"), "sgp");
    EXPECT_EQ(ServerArea::currServer(), "sgp");
    EXPECT_EQ(ServerArea::cosRoot(), "http://127.0.0.1:9/cos-sgp");
    EXPECT_EQ(ServerArea::currArea().picRoot(), "https://img-sgp.test");
}

// Run against a local stand-in, the object store and the picture host are that stand-in too.
TEST_F(HttpFixture, ALocalStandInServesObjectsAndPictures)
{
    qputenv("ERP_DEV_API_ROOT", "http://127.0.0.1:8080/x/");
    // The reset comes before init() so that the areas are built again with the variable in force.
    ServerArea::resetForTest();
    ServerArea::init();
    for (const Area &area : ServerArea::list()) {
        SCOPED_TRACE(area.server.toStdString());
        EXPECT_EQ(area.apiUrl, "http://127.0.0.1:8080/x/");
        EXPECT_EQ(area.cosUrl, "http://127.0.0.1:8080/x/cos");
        EXPECT_EQ(area.picRoot(), "http://127.0.0.1:8080/x/cos");
    }
    EXPECT_EQ(ServerArea::cosRoot(), "http://127.0.0.1:8080/x/cos");
    // The variable belongs to the process and would redirect later tests. The checks above are
    // EXPECTs, so a failed one still reaches this cleanup, and the last line proves that the
    // override is gone.
    qunsetenv("ERP_DEV_API_ROOT");
    ServerArea::resetForTest();
    ServerArea::init();
    EXPECT_NE(ServerArea::currArea().cosUrl, "http://127.0.0.1:8080/x/cos");
}

TEST(AreaTest, ResponseStrByTime)
{
    // The rows sit on both sides of each limit: 700 is still fast and 701 slow, 5000 is slow and
    // 5001 timed out. -1 means a measurement is running, 0 that there is none yet.
    const std::pair<int, const char *> rows[] = {
        {-1, "测试中..."},        {0, "未知..."},           {700, "较快(700毫秒)"},  {701, "较慢(701毫秒)"},
        {5000, "较慢(5000毫秒)"}, {5001, "超时(5001毫秒)"}, {9999, "超时(9999毫秒)"}};
    for (const auto &[t, text] : rows) {
        Area a;
        a.responseTime = t;
        EXPECT_EQ(a.responseStr(), QString::fromUtf8(text)) << t;
    }
}

TEST_F(HttpFixture, ResponseTimeIsTheTimeOfA200)
{
    server.onJson("GET", "sys/login/trade", ok());
    const int fast = QCoro::waitFor(http().testServerResponseTime());
    EXPECT_GE(fast, 0);
    EXPECT_LT(fast, 9999);
    // The body still says retCode 0, so it is the HTTP status 500 alone that turns the result into
    // 9999.
    server.on("GET", "sys/login/trade", [](const StandinServer::Request &) {
        return StandinServer::Reply::json(Json{{"retCode", 0}}, 500);
    });
    EXPECT_EQ(QCoro::waitFor(http().testServerResponseTime()), 9999);
}

// The three areas are measured side by side: all three requests reach the stand-in while none
// has been answered, and the base address is back before the first answer.
TEST_F(HttpFixture, RefreshResponseTimeRunsSideBySide)
{
    // A second server takes the measurements, so that the fixture's own server can show at the end
    // that no request went to the client's usual address.
    StandinServer areas;
    ASSERT_TRUE(areas.start());
    areas.setGate(SignatureCheck::gate(m_signKey));
    for (auto &a : ServerArea::list())
        a.apiUrl = areas.root(a.server + "/");
    for (const char *code : {"china", "sgp", "us"})
        areas.on("GET", QString::fromLatin1(code) + "/globle_zone/v1/sys/login/trade",
                 [](const StandinServer::Request &) {
                     StandinServer::Reply r;
                     // No answer ever comes, so a measurement can end only through the 400 ms
                     // timeout set below.
                     r.never = true;
                     return r;
                 });
    http().setResponseTestTimeoutMs(400);
    const QString before = http().baseUrl();
    QObject screen;
    int redraws = 0;
    ServerArea::refreshResponseTime(&screen, [&redraws] { ++redraws; });
    // Checked before any event loop runs: the call has already returned, redrawn once and marked
    // the areas -1.
    EXPECT_EQ(http().baseUrl(), before);
    EXPECT_EQ(redraws, 1);
    for (const auto &a : ServerArea::list())
        EXPECT_EQ(a.responseTime, -1);

    QEventLoop loop;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The repeating timer ends loop.exec() every 20 ms so that the condition is looked at again;
    // 500 rounds bound each wait to about ten seconds.
    guard.start(20);
    for (int i = 0; i < 500 && areas.requests().size() < 3; ++i)
        loop.exec();
    ASSERT_EQ(areas.requests().size(), 3);
    QStringList paths;
    for (const auto &r : areas.requests())
        paths << r.path;
    // Parallel requests may arrive in any order, so the paths are sorted before comparing.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"china/globle_zone/v1/sys/login/trade", "sgp/globle_zone/v1/sys/login/trade",
                                  "us/globle_zone/v1/sys/login/trade"}));
    // One redraw at the start plus one for each of the three finished areas makes 4.
    for (int i = 0; i < 500 && redraws < 4; ++i)
        loop.exec();
    EXPECT_EQ(redraws, 4);
    for (const auto &a : ServerArea::list())
        EXPECT_EQ(a.responseTime, 9999) << a.server.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}
