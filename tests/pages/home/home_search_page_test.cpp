#include "pages/home/home_search_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/json_variant.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "widgets/editor/text_editor.h"
#include "widgets/picture_test_support.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

Json hit(qint64 id, const char *code, const char *name)
{
    return Json{{"id", id}, {"code", code}, {"name", name}};
}

// The search page in the phone layout against the stand-in: the search answers `answer` to
// every text; the timers run on the manual clock.
class HomeSearchPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        ManualClock::install();
        for (const QString &key : {HomeSearchPage::kRecentNamesKey, HomeSearchPage::kRecentItemsKey})
            Prefs::getInstance().remove(key);
        server.on("GET", "home/search/list",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(answer)); });
    }

    void TearDown() override
    {
        for (const QString &name : std::as_const(m_fakeRoutes))
            Routes::routesList.remove(QLatin1Char('/') + name);
        ManualClock::uninstall();
        PhoneScreenFixture::TearDown();
    }

    void open(const QString &text = QString())
    {
        page = new HomeSearchPage({text});
        (void)PageRoutes::inst().to(page); // not awaited
        EXPECT_EVENTUALLY(page->isVisible() && page->searchField());
    }

    QLineEdit *line() const { return qobject_cast<QLineEdit *>(page->searchField()->field()); }

    // Types into the field and lets the pause after the last key end.
    void typeAndWait(const QString &text)
    {
        line()->setFocus();
        typeText(line(), text);
        ManualClock::advance(HomeSearchPage::kSearchDelayMs);
    }

    void clearField()
    {
        line()->setFocus();
        line()->selectAll();
        QTest::keyClick(line(), Qt::Key_Backspace);
    }

    QStringList searchedTexts() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo(QStringLiteral("home/search/list")))
            out << r.query.queryItemValue(QStringLiteral("str"), QUrl::FullyDecoded);
        return out;
    }

    // The shown widget of a name (a retired one lingers hidden until deleted), or none.
    QWidget *shownWidget(const char *name) const
    {
        for (QWidget *w : page->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(page))
                return w;
        return nullptr;
    }

    // Whether the recent terms and hits show (only while the field is empty).
    bool recentShown() const
    {
        for (QWidget *w : page->findChildren<QWidget *>(QStringLiteral("homeSearchRecent")))
            if (w->isVisibleTo(page))
                return true;
        return false;
    }

    QWidget *hitButton(const QString &kind, int index) const
    {
        for (QWidget *b : page->hitButtons())
            if (b->property("kind").toString() == kind && b->property("index").toInt() == index)
                return b;
        return nullptr;
    }

    // A stand-in screen under a route name that records what it was opened with.
    void fakeRoute(const QString &name)
    {
        m_fakeRoutes << name;
        Routes::routesList.insert(QLatin1Char('/') + name, [this, name](QWidget *, const QVariant &arguments) {
            opened.append({name, arguments});
            return new QLabel(name);
        });
    }

    QStringList storedNames() const { return Prefs::getInstance().getStringList(HomeSearchPage::kRecentNamesKey); }
    QList<Json> storedItems() const
    {
        return Prefs::getInstance().getObjectList(HomeSearchPage::kRecentItemsKey).value_or(QList<Json>());
    }

    void shotPage(const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        saveShot(*root(), name);
    }

    Json answer = Json::object();
    HomeSearchPage *page = nullptr;
    QList<QPair<QString, QVariant>> opened;

private:
    QStringList m_fakeRoutes;
};

TEST_F(HomeSearchPageTest, QuickTypingSendsOneRequestAfterThePauseWithTheWholeText)
{
    answer = Json{{"货品", Json::array({hit(1, "A1", "abc杯"), hit(2, "B2", "小abc")})},
                  {"单据", Json::array({hit(3, "XS-abc", "")})}};
    open();
    EXPECT_EVENTUALLY(line()->hasFocus());
    typeText(line(), QStringLiteral("abc"));
    ManualClock::advance(HomeSearchPage::kSearchDelayMs - 1);
    QApplication::processEvents();
    EXPECT_TRUE(searchedTexts().isEmpty());
    ManualClock::advance(1);
    EXPECT_EVENTUALLY_EQ(page->kinds(), (QStringList{QStringLiteral("货品"), QStringLiteral("单据")}));
    EXPECT_EQ(searchedTexts(), QStringList{QStringLiteral("abc")});
    ASSERT_EQ(page->hitButtons().size(), 3);
    // The line is code then name, the search text marked wherever it stands.
    auto *first = hitButton(QStringLiteral("货品"), 0)->findChild<SuperRichText *>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->plainText(), QStringLiteral("A1abc杯"));
    EXPECT_EQ(first->text(), QStringLiteral("A1┋abc┋杯"));
    EXPECT_FALSE(recentShown());

    // Emptying the field clears the hits at once and brings the recent part back; blanks send
    // nothing.
    clearField();
    EXPECT_EQ(line()->text(), QString());
    EXPECT_TRUE(page->kinds().isEmpty());
    EXPECT_TRUE(page->hitButtons().isEmpty());
    EXPECT_EVENTUALLY(recentShown());
    typeAndWait(QStringLiteral("   "));
    QApplication::processEvents();
    EXPECT_EQ(searchedTexts().size(), 1);
    EXPECT_TRUE(page->kinds().isEmpty());
}

TEST(HomeSearchMarks, MarksEveryOccurrence)
{
    const struct
    {
        const char *text, *needle, *marked;
    } rows[] = {
        {"abc杯abc", "abc", "┋abc┋杯┋abc┋"},
        {"杯子", "", "杯子"},
        {"杯子", "碗", "杯子"},
        {"a┋b", "b", "a┋b┋"}, // a marker of the text's own cannot pair with the added ones
        {"aaa", "aa", "┋aa┋a"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(HomeSearchPage::markHits(QString::fromUtf8(r.text), QString::fromUtf8(r.needle)),
                  QString::fromUtf8(r.marked));
    }
    EXPECT_EQ(HomeSearchPage::hitLine(Json{{"code", "A1"}, {"name", "杯"}}), QStringLiteral("A1杯"));
    EXPECT_EQ(HomeSearchPage::hitLine(Json{{"name", "杯"}}), QStringLiteral("杯"));
    EXPECT_EQ(HomeSearchPage::hitLine(Json{{"code", "A1"}, {"name", nullptr}}), QStringLiteral("A1"));
}

// Twelve stored terms show as ten; a new term goes first before those ten; within one visit the
// list grows to twenty and the next term pushes the oldest out.
TEST_F(HomeSearchPageTest, RecentTermsShowTenAndKeepTwenty)
{
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("t%1").arg(i);
    Prefs::getInstance().putStringList(HomeSearchPage::kRecentNamesKey, twelve);
    answer = Json{{"其他", Json::array({hit(1, "", "甲")})}};
    open();
    EXPECT_EQ(page->recentNames(), twelve.mid(0, 10));
    EXPECT_EQ(page->recentNameButtons().size(), 10);

    QStringList expected = twelve.mid(0, 10);
    for (int i = 1; i <= 11; ++i) {
        const QString term = QStringLiteral("n%1").arg(i);
        clearField();
        typeAndWait(term);
        QWidget *button = nullptr;
        EXPECT_EVENTUALLY((button = hitButton(QStringLiteral("其他"), 0)) != nullptr);
        click(button);
        expected.prepend(term);
        if (expected.size() > HomeSearchPage::kRecentKept)
            expected.removeLast();
        ASSERT_EQ(storedNames(), expected) << "after " << i;
    }
    EXPECT_EQ(storedNames().size(), 20);
    EXPECT_EQ(storedNames().last(), QStringLiteral("t9"));
}

// The same hit twice is one entry, moved to the front; a hit of another kind with the same id
// takes its place. Opening a recent hit leaves the order alone.
TEST_F(HomeSearchPageTest, OpenedHitsAreKeptOncePerId)
{
    answer = Json{{"其他", Json::array({hit(5, "C5", "五"), hit(6, "C6", "六")})},
                  {"别的", Json::array({hit(5, "D5", "另五")})}};
    open();
    typeAndWait(QStringLiteral("x"));
    EXPECT_EVENTUALLY(page->hitButtons().size() == 3);
    const auto ids = [this] {
        QList<std::pair<qint64, QString>> out;
        for (const Json &j : storedItems())
            out.append({j.value("id", qint64(0)), QString::fromStdString(j.value("key", std::string()))});
        return out;
    };
    for (const auto &[kind, index] : {std::pair{"其他", 0}, std::pair{"其他", 1}, std::pair{"其他", 0}})
        click(hitButton(QString::fromUtf8(kind), index));
    EXPECT_EQ(ids(), (QList<std::pair<qint64, QString>>{{5, QStringLiteral("其他")}, {6, QStringLiteral("其他")}}));
    click(hitButton(QStringLiteral("别的"), 0));
    EXPECT_EQ(ids(), (QList<std::pair<qint64, QString>>{{5, QStringLiteral("别的")}, {6, QStringLiteral("其他")}}));
    EXPECT_EQ(storedItems().first().value("code", std::string()), "D5");

    clearField();
    EXPECT_EVENTUALLY_EQ(page->recentItemButtons().size(), 2);
    click(page->recentItemButtons().last());
    QApplication::processEvents();
    EXPECT_EQ(ids().first().second, QStringLiteral("别的"));

    // The clear icon empties the list, stored and shown.
    click(shownWidget("homeSearchClearItems"));
    EXPECT_TRUE(storedItems().isEmpty());
    EXPECT_EVENTUALLY(page->recentItemButtons().isEmpty());
}

// A recent term searches while the field stays empty and hides the recent hits; a second tap
// drops it and the hits with it.
TEST_F(HomeSearchPageTest, ARecentTermSearchesWithoutTouchingTheField)
{
    Prefs::getInstance().putStringList(HomeSearchPage::kRecentNamesKey, {QStringLiteral("杯")});
    answer = Json{{"货品", Json::array({hit(1, "B", "玻璃杯")})}};
    open();
    ASSERT_EQ(page->recentNameButtons().size(), 1);
    click(page->recentNameButtons().first());
    EXPECT_EVENTUALLY_EQ(page->hitButtons().size(), 1);
    EXPECT_EQ(searchedTexts(), QStringList{QStringLiteral("杯")});
    EXPECT_EQ(page->chosenName(), QStringLiteral("杯"));
    EXPECT_TRUE(line()->text().isEmpty());
    EXPECT_EQ(page->hitButtons().first()->findChild<SuperRichText *>()->text(), QStringLiteral("B玻璃┋杯┋"));
    EXPECT_EQ(shownWidget("homeSearchClearItems"), nullptr);
    shotPage(QStringLiteral("home_search_recent_chosen"));

    click(page->recentNameButtons().first());
    EXPECT_TRUE(page->chosenName().isEmpty());
    EXPECT_TRUE(page->kinds().isEmpty());
    EXPECT_EVENTUALLY(shownWidget("homeSearchClearItems") != nullptr);
}

// A scanned code is searched at once without the focus; the stored terms survive its pick.
// Opened without a text, directly or by its route name, the box is empty, the recent terms and
// hits show and nothing is searched.
TEST_F(HomeSearchPageTest, OpenedWithoutATextShowsTheRecentSearchesUnderAnEmptyBox)
{
    Prefs::getInstance().putStringList(HomeSearchPage::kRecentNamesKey, {QStringLiteral("甲"), QStringLiteral("乙")});
    Prefs::getInstance().putObjectList(HomeSearchPage::kRecentItemsKey, {hit(3, "A1", "水")});
    for (const bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "direct");
        if (byName) {
            (void)Routes::inst().toNamed(QStringLiteral("HomeSearchPage")); // not awaited
            EXPECT_EVENTUALLY((page = qobject_cast<HomeSearchPage *>(phoneTop())) && page->isVisible() &&
                              page->searchField());
        } else {
            open();
        }
        QApplication::processEvents();
        EXPECT_TRUE(line()->text().isEmpty());
        EXPECT_TRUE(recentShown());
        EXPECT_EQ(page->recentNameButtons().size(), 2);
        EXPECT_EQ(page->recentItemButtons().size(), 1);
        EXPECT_TRUE(page->kinds().isEmpty());
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() != page);
    }
    EXPECT_TRUE(searchedTexts().isEmpty());
}

TEST_F(HomeSearchPageTest, OpenedWithACodeSearchesAtOnce)
{
    Prefs::getInstance().putStringList(HomeSearchPage::kRecentNamesKey, {QStringLiteral("旧")});
    answer = Json{{"其他", Json::array({hit(9, "6901234", "水")})}};
    open(QStringLiteral("6901234"));
    EXPECT_EVENTUALLY_EQ(page->hitButtons().size(), 1);
    EXPECT_EQ(searchedTexts(), QStringList{QStringLiteral("6901234")});
    EXPECT_FALSE(line()->hasFocus());
    click(page->hitButtons().first());
    EXPECT_EQ(storedNames(), (QStringList{QStringLiteral("6901234"), QStringLiteral("旧")}));

    EXPECT_EQ(HomeSearchPage::Args::fromVariant(QStringLiteral("12"))->text, QStringLiteral("12"));
    EXPECT_TRUE(HomeSearchPage::Args::fromVariant(QVariant())->text.isEmpty());
    EXPECT_FALSE(HomeSearchPage::Args::fromVariant(QVariantMap{}).ok());
}

// What a hit opens in the phone layout, for the kinds that open a route by name. The phone has no
// pages of goods classes, subjects or institutions: their desktop forms float over the screen.
TEST_F(HomeSearchPageTest, HitsOpenTheirRoutes)
{
    for (const char *name : {"BillInfoPage", "StockQueryInfoPage", "GoodsClassListForm", "SubjectListForm",
                             "ShopListForm", "TestModulePage"})
        fakeRoute(QString::fromLatin1(name));
    const struct
    {
        Json hit;
        const char *route; // none: nothing opens
        QVariantMap arguments;
        const char *message; // the toast or tips shown instead
        bool window = false; // floats over the screen instead of being pushed
    } rows[] = {
        {Json{{"key", "单据"}, {"type_id", 4}, {"id", 77}}, "BillInfoPage",
         QVariantMap{{"typeId", qint64(4)}, {"billId", qint64(77)}, {"nextBillList", QVariantList()}}, nullptr},
        {Json{{"key", "库存"}, {"id", "9"}}, "StockQueryInfoPage", QVariantMap{{"goodsId", qint64(9)}, {"whseId", 0}},
         nullptr},
        {Json{{"key", "货品分类"}}, "GoodsClassListForm", {}, nullptr, true},
        {Json{{"key", "机构"}}, "ShopListForm", {}, nullptr, true},
        {Json{{"key", "科目"}, {"code", "600101"}}, "SubjectListForm",
         QVariantMap{{"title", QStringLiteral("收入科目")}, {"parCode", QStringLiteral("6001")}}, nullptr, true},
        {Json{{"key", "科目"}, {"code", "640301"}}, "SubjectListForm",
         QVariantMap{{"title", QStringLiteral("费用科目")}, {"parCode", QStringLiteral("6403")}}, nullptr, true},
        {Json{{"key", "科目"}, {"code", "100201"}}, "SubjectListForm",
         QVariantMap{{"title", QStringLiteral("结算账户")}, {"parCode", QStringLiteral("1002")}}, nullptr, true},
        {Json{{"key", "科目"}, {"code", "2202"}}, nullptr, {}, "内部科目不能打开"},
        {Json{{"key", "科目"}, {"code", "6"}}, nullptr, {}, "内部科目不能打开"},
        {Json{{"key", "功能模块"}, {"page_names", "TestModulePage,Other"}, {"arguments", Json{{"mall", 1}}}},
         "TestModulePage", QVariantMap{{"mall", qint64(1)}}, nullptr},
        {Json{{"key", "功能模块"}, {"page_names", ""}}, nullptr, {}, "手机版不支持此模块。"},
        {Json{{"key", "帮助视频"}, {"video", ""}}, nullptr, {}, nullptr},
        {Json{{"key", "未知"}, {"id", 1}}, nullptr, {}, nullptr},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(writeJsonText(r.hit));
        opened.clear();
        ui->toasts.clear();
        ui->tips.clear();
        (void)HomeSearchPage::goModule(r.hit);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        if (r.route) {
            EXPECT_EVENTUALLY_EQ(opened.size(), 1);
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first().first, QString::fromLatin1(r.route));
            if (!r.arguments.isEmpty())
                EXPECT_EQ(opened.first().second.toMap(), r.arguments);
            EXPECT_EQ(PageRoutes::inst().navigatorKey()->windowCount(), r.window ? 1 : 0);
            PageRoutes::inst().back();
            EXPECT_EVENTUALLY_EQ(PageRoutes::inst().navigatorKey()->windowCount(), 0);
        } else {
            EXPECT_TRUE(opened.isEmpty());
        }
        QStringList messages = toastTexts() + ui->tips;
        EXPECT_EQ(messages, r.message ? QStringList{QString::fromUtf8(r.message)} : QStringList());
    }
}

TEST_F(HomeSearchPageTest, GrabWithHitsAndRecentLists)
{
    Prefs::getInstance().putStringList(HomeSearchPage::kRecentNamesKey,
                                       {QStringLiteral("杯"), QStringLiteral("6901234"), QStringLiteral("张")});
    Prefs::getInstance().putObjectList(HomeSearchPage::kRecentItemsKey,
                                       {Json{{"id", 3}, {"key", "货品"}, {"code", "A001"}, {"name", "玻璃杯"}},
                                        Json{{"id", 8}, {"key", "往来单位"}, {"name", "张记商行"}}});
    open();
    shotPage(QStringLiteral("home_search_recent"));
    answer = Json{{"货品", Json::array({hit(1, "BL-01", "玻璃杯 330ml"), hit(2, "BL-02", "保温杯杯盖")})},
                  {"单据", Json::array({hit(3, "XS-20260304-001杯", "")})},
                  {"往来单位", Json::array({hit(4, "", "杯具批发部")})}};
    typeAndWait(QStringLiteral("杯"));
    EXPECT_EVENTUALLY_EQ(page->hitButtons().size(), 4);
    shotPage(QStringLiteral("home_search_hits"));
}

} // namespace
