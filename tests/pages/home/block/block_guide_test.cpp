/*
 * Exercises three dashboard blocks, the often used modules, the help videos and the feature video,
 * in the phone's host screen and once in desktop mode. Small builders make the server's JSON, and
 * the fixture places a block, awaits its load and lets the events run; the tests then read its
 * entries, click its children or publish a state event. The module tests share Firm::moduleList,
 * which has to be filled before a block loads, while a published refresh asks the server instead.
 * The fixture empties that list and restores the deploy config after each test.
 */
#include "pages/home/block/block_feature.h"
#include "pages/home/block/block_help.h"
#include "pages/home/block/block_often.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "network/deploy_config.h"
#include "network/server_area.h"
#include "pages/config/help_center_page.h"
#include "pages/help/help_video_page.h"
#include "pages/home/home_select_module_page.h"
#include "sales_block_fixture.h"
#include "support/recording_opener.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "util/utils.h"
#include "widgets/media/ex_video_player.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"


namespace {

const QString kModulePath = QStringLiteral("sys/module/list");
const QString kHelpPath = QStringLiteral("other/help/list");

Json moduleJson(qint64 id, std::optional<qint64> sortId)
{
    Json m{{"id", id},
           {"name", QStringLiteral("模块%1").arg(id).toStdString()},
           {"power", true},
           {"named_routes", false},
           {"page_names", "GoodsListPage"}};
    // Without a sort number the key is left out altogether, not sent as null. Such a module does
    // not count as often used.
    if (sortId)
        m["sort_id"] = *sortId;
    return m;
}

// Goes through ModuleData::fromJson, so the login state holds what a server answer would give. The
// result is dereferenced unchecked, so moduleJson must keep producing a record that can be read.
ModuleMap modules(const QList<std::pair<qint64, std::optional<qint64>>> &idsAndSorts)
{
    ModuleMap map;
    for (const auto &[id, sort] : idsAndSorts)
        map.insert(id, *ModuleData::fromJson(moduleJson(id, sort)));
    return map;
}

// A module without an id shows up as 0 and fails the comparison instead of vanishing from the
// list.
QList<qint64> idsOf(const QList<ModuleData> &list)
{
    QList<qint64> out;
    for (const ModuleData &m : list)
        out << m.id.value_or(0);
    return out;
}

Json helpItem(qint64 id)
{
    return Json{{"id", id},
                {"title", QStringLiteral("视频%1").arg(id).toStdString()},
                {"video", QStringLiteral("v%1.mp4").arg(id).toStdString()},
                {"video_thumbnail", QStringLiteral("v%1.png").arg(id).toStdString()}};
}

// One group of the help list; an answer's data is an array of these.
Json helpGroup(const QList<qint64> &ids)
{
    Json items = Json::array();
    for (qint64 id : ids)
        items.push_back(helpItem(id));
    return Json{{"type_name", "入门"}, {"items", items}};
}

} // namespace

class BlockGuideTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        // The deploy config is shared by the whole process, so the one in force is kept for
        // TearDown and only a copy gets the video's file name.
        m_deploy = DeployConfig::current();
        DeployConfig withVideo = m_deploy;
        withVideo.featureVideoFile = QStringLiteral("feature.mp4");
        DeployConfig::install(withVideo);
    }

    void TearDown() override
    {
        // Static state that would otherwise carry one test's modules into the next.
        Firm::moduleList = ModuleMap();
        DeployConfig::install(m_deploy);
        PhoneScreenFixture::TearDown();
    }

    // Firm::moduleList must be set before the call: this load reads it and sends no request to the
    // module path.
    BlockOften *loadedOften()
    {
        auto *block = place(new BlockOften);
        block->setFixedWidth(390);
        QCoro::waitFor(block->loadData());
        QApplication::processEvents();
        return block;
    }

    // The answer is registered before the block loads, and it stays in force for later loads until
    // a test replaces it.
    BlockHelp *loadedHelp(const Json &answer, int width = 390)
    {
        server.onJson("GET", kHelpPath, answer);
        auto *block = place(new BlockHelp);
        block->setFixedWidth(width);
        QCoro::waitFor(block->loadData());
        QApplication::processEvents();
        return block;
    }

    static void pressCenter(QWidget *w) { click(w); }

    DeployConfig m_deploy;
};

TEST_F(BlockGuideTest, OftenUsedModulesShowInTheirOrder)
{
    Firm::moduleList = modules({{301, 3}, {302, std::nullopt}, {303, 1}, {304, 2}});
    BlockOften *block = loadedOften();
    // Sorts 1, 2 and 3 belong to 303, 304 and 301; 302 has no sort and is left out.
    EXPECT_EQ(idsOf(block->modules()), (QList<qint64>{303, 304, 301}));
    EXPECT_EQ(block->findChildren<ModuleIcon *>(QStringLiteral("oftenTile")).size(), 3);
    settledShot(block, QStringLiteral("often_phone_390"));

    Firm::moduleList = modules({{302, std::nullopt}});
    QCoro::waitFor(block->loadData());
    QApplication::processEvents();
    EXPECT_TRUE(block->modules().isEmpty());
    // Polled, because the old tiles may leave the widget tree only on a later turn of the event
    // loop.
    EXPECT_EVENTUALLY(block->findChildren<ModuleIcon *>(QStringLiteral("oftenTile")).isEmpty());
    // The way to choose modules has to remain even when none is chosen, or the user could never
    // fill the block again.
    EXPECT_TRUE(block->findChild<QWidget *>(QStringLiteral("oftenCustomise")));
}

TEST_F(BlockGuideTest, OnlyASavedChoiceReloadsTheBlock)
{
    Firm::moduleList = modules({{301, 1}, {302, 2}});
    BlockOften *block = loadedOften();
    struct Case
    {
        const char *name;
        // What the chooser page is popped with; an invalid QVariant stands for leaving without
        // saving.
        QVariant result;
        QList<qint64> shown;
    };
    for (const Case &c : {Case{"left without saving", QVariant(), {301, 302}}, Case{"saved", QVariant(true), {302}}}) {
        SCOPED_TRACE(c.name);
        // The previous round left the changed list behind, so both rounds start again from 301 and
        // 302.
        Firm::moduleList = modules({{301, 1}, {302, 2}});
        QCoro::waitFor(block->loadData());
        click(block->findChild<QWidget *>(QStringLiteral("oftenCustomise")));
        HomeSelectModulePage *chooser = nullptr;
        EXPECT_EVENTUALLY((chooser = qobject_cast<HomeSelectModulePage *>(phoneTop())) != nullptr);
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->chosenIds(), (QList<qint64>{301, 302}));
        // Meanwhile the login state's list changed (as a save leaves it).
        Firm::moduleList = modules({{301, std::nullopt}, {302, 1}});
        // The list changes in both rounds, so only the result passed here can make the difference:
        // true reloads and shows 302 alone, while no result leaves 301 and 302 standing.
        PageRoutes::inst().navigatorKey()->pop(c.result);
        EXPECT_EVENTUALLY(qobject_cast<HomeSelectModulePage *>(phoneTop()) == nullptr);
        QApplication::processEvents();
        EXPECT_EQ(idsOf(block->modules()), c.shown);
    }
}

TEST_F(BlockGuideTest, APublishedChangeReloadsTheServersModules)
{
    Firm::moduleList = modules({{301, 1}, {302, 2}});
    BlockOften *block = loadedOften();
    server.onJson("GET", kModulePath,
                  ok(Json::array({moduleJson(301, 2), moduleJson(302, std::nullopt), moduleJson(305, 1)})));
    StateNotify::inst().publish(QStringLiteral("refreshOftenModule"));
    // The server's sorts give 305 before 301. Module 302 lost its sort and drops out, and 305 was
    // not in the login state's list before.
    EXPECT_EVENTUALLY_EQ(idsOf(block->modules()), (QList<qint64>{305, 301}));

    // A failed reload keeps the modules there were.
    server.onJson("GET", kModulePath, Json{{"retCode", -1}, {"msg", "服务器忙"}});
    StateNotify::inst().publish(QStringLiteral("refreshOftenModule"));
    // Shows that the second event did ask the server; the unchanged list alone would look the same
    // if nothing had happened.
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kModulePath).size(), 2);
    QApplication::processEvents();
    EXPECT_EQ(idsOf(block->modules()), (QList<qint64>{305, 301}));
}

TEST_F(BlockGuideTest, TheNewestBlockKeepsTheEventAndAGoneOneLetsItGo)
{
    Firm::moduleList = modules({{301, 1}});
    server.onJson("GET", kModulePath, ok(Json::array({moduleJson(301, 1)})));
    BlockOften *older = loadedOften();
    BlockOften *newer = loadedOften();
    // The extra turns of the event loop give an unwanted second request time to arrive before the
    // requests are counted.
    const auto publishAndSettle = [] {
        StateNotify::inst().publish(QStringLiteral("refreshOftenModule"));
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    };
    publishAndSettle();
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kModulePath).size(), 1); // one listener only

    // Both blocks registered for the same event, so the older one's destruction must not remove
    // the registration that now belongs to the newer one.
    delete older; // the newer one keeps its registration
    publishAndSettle();
    EXPECT_EVENTUALLY_EQ(server.requestsTo(kModulePath).size(), 2);

    delete newer;
    publishAndSettle();
    // No request is expected, so there is nothing to poll for; the settling above has already
    // given a stray one its chance.
    EXPECT_EQ(server.requestsTo(kModulePath).size(), 2);

    // The feature block lets "refreshHomePage" go the same way.
    auto *feature = place(new BlockFeature);
    QCoro::waitFor(feature->loadData());
    delete feature;
    StateNotify::inst().publish(QStringLiteral("refreshHomePage")); // reaches no deleted block
}

TEST_F(BlockGuideTest, HelpShowsTheFirstThreeVideosAndMore)
{
    struct Case
    {
        const char *name;
        QList<qint64> first;
        int rows;
    };
    // The second group is there to be ignored: with one video in the first group the block shows
    // one row and does not fill up from 7, 8 and 9.
    for (const Case &c : {Case{"five", {1, 2, 3, 4, 5}, 3}, Case{"one", {12}, 1}}) {
        SCOPED_TRACE(c.name);
        BlockHelp *block = loadedHelp(ok(Json::array({helpGroup(c.first), helpGroup({7, 8, 9})})));
        // The entry after the videos has no title and stands for the "more" row, so five videos
        // give 3 + 1 = 4 entries and one video gives 2.
        ASSERT_EQ(block->entries().size(), c.rows + 1);
        EXPECT_TRUE(block->entries().last().title.isEmpty());
        EXPECT_EQ(block->entries().first().id.get(), c.first.first());
        EXPECT_EQ(block->findChildren<SuperRichText *>(QStringLiteral("helpCaption")).size(), c.rows);
        EXPECT_TRUE(block->findChild<QWidget *>(QStringLiteral("helpMore")));
        if (c.rows == 3)
            settledShot(block, QStringLiteral("help_phone_390"));
        delete block;
    }
}

TEST_F(BlockGuideTest, AnEmptyOrFailedHelpListKeepsWhatWasShown)
{
    BlockHelp *block = loadedHelp(ok(Json::array({helpGroup({1, 2})})));
    // Two videos and the "more" entry.
    ASSERT_EQ(block->entries().size(), 3);
    // An accepted answer without groups and a refusal are treated alike: neither clears the rows.
    for (const Json &answer : {ok(Json::array()), Json{{"retCode", -1}, {"msg", "服务器忙"}}}) {
        server.onJson("GET", kHelpPath, answer);
        QCoro::waitFor(block->loadData());
        QApplication::processEvents();
        EXPECT_EQ(block->entries().size(), 3);
    }
}

TEST_F(BlockGuideTest, AHelpRowsSecondLineIsItsDescription)
{
    BlockHelp *block = loadedHelp(ok(Json::array({helpGroup({12})})));
    auto *caption = block->findChild<SuperRichText *>(QStringLiteral("helpCaption"));
    ASSERT_TRUE(caption);
    // The caption is one text, with the title between its marks on the first line and the
    // description on the second.
    const QStringList lines = caption->text().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("┋") + Language::trans(QStringLiteral("视频12")) + QStringLiteral("┋"));
    // The translation of "help-12"; without one, the key itself.
    EXPECT_EQ(lines[1], Language::trans(QStringLiteral("help-12")));
    EXPECT_FALSE(lines[1].isEmpty());
}

TEST_F(BlockGuideTest, HelpRowsOpenTheirVideoAndMoreOpensTheHelpCentre)
{
    BlockHelp *block = loadedHelp(ok(Json::array({helpGroup({4, 5})})));
    // A row's object name ends in its video's id, so this is the second row.
    click(block->findChild<QWidget *>(QStringLiteral("helpRow5")));
    HelpVideoPage *video = nullptr;
    EXPECT_EVENTUALLY((video = qobject_cast<HelpVideoPage *>(phoneTop())) != nullptr);
    ASSERT_TRUE(video);
    PageRoutes::inst().navigatorKey()->pop();
    // The video page has to be gone before the next click, so that the page found on top
    // afterwards is the one "more" opened.
    EXPECT_EVENTUALLY(qobject_cast<HelpVideoPage *>(phoneTop()) == nullptr);

    click(block->findChild<QWidget *>(QStringLiteral("helpMore")));
    EXPECT_EVENTUALLY(qobject_cast<HelpCenterPage *>(phoneTop()) != nullptr);
}

TEST_F(BlockGuideTest, OnTheDesktopTheFeatureVideoOpensInTheBrowser)
{
    // Set before the block is made and loaded; in this mode it ends up without a player of its
    // own.
    ENV::desktopMode = true;
    auto *block = place(new BlockFeature);
    block->setFixedWidth(340);
    QCoro::waitFor(block->loadData());
    EXPECT_FALSE(block->player());
    settledShot(block, QStringLiteral("feature_desktop_340"));
    // Has to exist before the click, so that the address is recorded in its list.
    RecordingOpener opener;
    click(block->findChild<QWidget *>(QStringLiteral("featureCover")));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toString(),
              QStringLiteral("https://") + ServerArea::currArea().picHost + QStringLiteral("/sys/help/feature.mp4"));
    EXPECT_FALSE(block->playing());
}

TEST_F(BlockGuideTest, OnThePhoneTheCardPlaysTheVideoInPlace)
{
    auto *block = place(new BlockFeature);
    block->setFixedWidth(390);
    QCoro::waitFor(block->loadData());
    QApplication::processEvents();
    ASSERT_TRUE(block->player());
    EXPECT_EQ(block->player()->url(), ServerArea::currArea().picRoot() + QStringLiteral("/sys/help/feature.mp4"));
    QWidget *cover = block->findChild<QWidget *>(QStringLiteral("featureCover"));
    ASSERT_TRUE(cover);
    // The block's width less 20, at the video's proportions.
    EXPECT_EQ(cover->width(), 390 - 20);
    // Multiplied before dividing, since 1080 / 1920 alone is 0 in integers: 370 * 1080 / 1920
    // gives 208.
    EXPECT_EQ(cover->height(), (390 - 20) * 1080 / 1920);
    settledShot(block, QStringLiteral("feature_phone_390"));

    RecordingOpener opener;
    click(cover);
    EXPECT_TRUE(block->playing());
    // In place means that no address goes out to the browser; the cover gives way to the player
    // instead.
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(cover->isVisible());
    EXPECT_TRUE(block->player()->isVisible());
}

TEST_F(BlockGuideTest, TheCoverFollowsDarkMode)
{
    EXPECT_NE(BlockFeature::coverAsset(false), BlockFeature::coverAsset(true));
    for (bool dark : {false, true})
        EXPECT_FALSE(QImage(Utils::assetFilePath(BlockFeature::coverAsset(dark))).isNull());

    auto *block = place(new BlockFeature);
    QCoro::waitFor(block->loadData());
    QWidget *cover = block->findChild<QWidget *>(QStringLiteral("featureCover"));
    const QImage light = cover->grab().toImage();
    // The theme is global, so it is put back before the final check.
    const ThemeData saved = currentTheme();
    setCurrentTheme(ThemeData::build(true, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
    // The theme is switched first, because the block picks its cover anew when this event reaches
    // it.
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    QApplication::processEvents();
    const QImage dark = cover->grab().toImage();
    setCurrentTheme(saved);
    // QImage compares the pixels, so this proves that the cover on screen changed and not just the
    // asset's name.
    EXPECT_NE(light, dark);
}
