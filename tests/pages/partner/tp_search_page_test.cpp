/*
 * Runs the partner search page inside a real window and navigator, with a local HTTP server
 * answering its list requests, and checks the requests sent, the rows shown, the stored recent
 * list and the result returned on closing. The page's debounce callbacks are captured in a list
 * instead of being timed, so a test types text and then ends a chosen pause with fire(). Replies
 * can be held back at the server to keep a load open while the test does something else. Typical
 * tests call open(), act on the page, wait for an exact number of requests, and then compare. Two
 * smaller groups at the end check how page arguments and PubItem are read from loose data.
 */
#include "pages/partner/tp_search_page.h"

#include "network/http_fixture.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/picture_test_support.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

Json partner(qint64 id, const QString &name, const QString &tel, int type)
{
    Json p{{"id", id}, {"name", name.toStdString()}, {"type", type}};
    // An empty phone leaves the key out altogether rather than sending an empty text, so the page
    // also meets records without "tel".
    if (!tel.isEmpty())
        p["tel"] = tel.toStdString();
    return p;
}

// Goes through PubItem::toJson(), so the stored entry has the nested "data" map that
// PubItem::fromJson() insists on.
Json recentEntry(qint64 id, const char *name)
{
    return PubItem{id, QString::fromUtf8(name), QString(), Json{{"id", id}, {"name", name}}, QString()}.toJson();
}

// The page on the navigator over a home screen, against a stand-in partner list: `count`
// partners of each kind named after the query, in pages of 20.
class TpSearchPageTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        Prefs::resetForTest();
        // Replaces the page's timer start: the callback is only recorded, and nothing runs until
        // fire() is called. The lambda captures this fixture, which is why TearDown() clears it
        // again.
        TpSearchPage::schedule = [this](int ms, QObject *context, std::function<void()> fn) {
            m_timers.append({ms, QPointer<QObject>(context), std::move(fn)});
        };
        server.on("GET", "base/tp/list", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"));
            const int type = r.query.queryItemValue(QStringLiteral("type")).toInt();
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            Json rows = Json::array();
            // Gives rows (page - 1) * 20 up to, but not including, the smaller of count and page *
            // 20. With count 25, page 2 covers 20 to 24, five rows; with count 20, page 2 starts
            // at 20 and is empty.
            for (int i = (page - 1) * 20; i < std::min(count, page * 20); ++i) {
                const QString name = (type == 0 ? QStringLiteral("厂") : QStringLiteral("店")) + q + QString::number(i);
                // Ids follow from kind and index: customer row 1 is 1 * 1000 + 1 + 1 = 1002,
                // supplier row 0 is 1. Even rows get a phone, such as "130" for row 0, and odd
                // rows get none.
                rows.push_back(
                    partner(type * 1000 + i + 1, name, i % 2 ? QString() : QStringLiteral("13%1").arg(i), type));
            }
            StandinServer::Reply reply = StandinServer::Reply::json(ok(rows));
            reply.held = hold;
            return reply;
        });
        Routes::resetForTest();
        m_window = std::make_unique<QWidget>();
        (new QVBoxLayout(m_window.get()))->addWidget(Routes::inst().navigatorKey());
        m_window->resize(420, 760);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        m_window->show();
        m_window->activateWindow();
        // Keyboard focus exists only in the active window, so typing and the focusWidget() check
        // depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    void TearDown() override
    {
        // Replies still held are let go first, and the window goes with its widgets before the
        // routes are reset.
        server.releaseHeld();
        m_window.reset();
        Routes::resetForTest();
        TpSearchPage::schedule = nullptr;
        Prefs::resetForTest();
        HttpFixture::TearDown();
    }

    // Opens the page and waits for its first page of partners.
    void open(bool waitFirst = true)
    {
        page = new TpSearchPage({QStringLiteral("输入名称，编号，电话等查找")});
        m_result = std::make_unique<QCoro::Task<QVariant>>(Routes::inst().to(page));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, 3000));
        if (waitFirst)
            ASSERT_TRUE(waitLoads(1));
    }

    QList<StandinServer::Request> loads() const { return server.requestsTo(QStringLiteral("base/tp/list")); }

    // Waits for `n` list requests in all, and for the last one to end.
    bool waitLoads(int n) const
    {
        // The count must match exactly: one request too many fails the wait just as a missing one
        // does. The loading flag is read too, because a request is recorded before its answer has
        // reached the page.
        return QTest::qWaitFor([&] { return loads().size() == n && !page->paging().loading; }, 3000);
    }

    static QString queryOf(const StandinServer::Request &r)
    {
        QStringList parts;
        // The timestamp and signature are left out so that the rest can be compared with a fixed
        // text.
        for (const auto &[k, v] : r.queryItems)
            if (k != QStringLiteral("timestamp") && k != QStringLiteral("sign"))
                parts << k + "=" + v;
        return parts.join('&');
    }

    QLineEdit *line() const { return qobject_cast<QLineEdit *>(page->searchField()->field()); }

    // Adds to what the field already holds. Each key starts its own debounce callback, so "ab"
    // records two.
    void type(const QString &text) const
    {
        line()->setFocus();
        QTest::keyClicks(line(), text);
    }

    // Ends the pause of the debounce timer at index i.
    void fire(int i)
    {
        // Entries stay in the list after they run, so an index counts every pause started since
        // SetUp(). A callback whose context object has been deleted is skipped.
        ASSERT_LT(i, m_timers.size());
        if (m_timers[i].context)
            m_timers[i].fn();
    }

    QStringList names() const
    {
        QStringList out;
        for (const PubItem &item : page->resultList())
            out << item.name.value_or(QString());
        return out;
    }

    static void click(QWidget *w)
    {
        // Leaves before w is used in the next line, so a failed findChild() gives a test failure
        // and not a crash.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Moves the task out, so it can be called once for each open(). A page closed without a result
    // would give an empty map here.
    QVariantMap result()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_result->isReady(); }, 3000));
        return QCoro::waitFor(std::move(*m_result)).toMap();
    }

    void shot(const QString &name) const { saveShot(*m_window, name); }

    struct Timer
    {
        int ms;
        // Becomes null when the object is destroyed, which is how fire() knows not to run the
        // callback.
        QPointer<QObject> context;
        std::function<void()> fn;
    };

    TpSearchPage *page = nullptr;
    int count = 3;
    // Read as each request arrives; changing it later does not free replies that are already held.
    bool hold = false;
    QList<Timer> m_timers;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QCoro::Task<QVariant>> m_result;
};

TEST_F(TpSearchPageTest, TypingSearchesOnceForTheLastTextAfterThePause)
{
    open();
    EXPECT_EQ(queryOf(loads().first()), QStringLiteral("page=1&page_size=20&type=1"));
    EXPECT_TRUE(QApplication::focusWidget() == line()) << "the field has the focus";
    type(QStringLiteral("ab"));
    ASSERT_EQ(m_timers.size(), 2);
    EXPECT_EQ(m_timers[0].ms, 200);
    EXPECT_EQ(m_timers[1].ms, 200);
    // Ends the pause begun by "a" although "b" has been typed since, so the page has to drop this
    // callback itself.
    fire(0);
    QApplication::processEvents();
    EXPECT_EQ(loads().size(), 1) << "a later key is pending";
    fire(1);
    ASSERT_TRUE(waitLoads(2));
    EXPECT_EQ(queryOf(loads().last()), QStringLiteral("page=1&page_size=20&q=ab&type=1"));
    EXPECT_EQ(names(), (QStringList{"店ab0", "店ab1", "店ab2"}));
    EXPECT_EQ(page->resultEntries().size(), 3);
    shot(QStringLiteral("tp_search_typed"));
}

TEST_F(TpSearchPageTest, TheSupplierTabKeepsTheTextAndShowsItsOwnRecentList)
{
    Prefs::getInstance().putObjectList(QStringLiteral("SearchSupplier"), {recentEntry(7, "老厂")});
    Prefs::getInstance().putObjectList(QStringLiteral("SearchCustomer"),
                                       {recentEntry(8, "老店"), recentEntry(9, "新店")});
    open();
    EXPECT_EQ(page->recentChips().size(), 2);
    shot(QStringLiteral("tp_search_recent"));
    type(QStringLiteral("q"));
    // Checked before fire(), so the chips must go with the key press and not with the search that
    // follows.
    EXPECT_TRUE(page->recentChips().isEmpty()) << "no chips while a text is typed";
    fire(0);
    ASSERT_TRUE(waitLoads(2));
    // The second tab asks for type 0, and its request goes out without any fire(): switching tabs
    // does not wait for the pause.
    click(page->tabBar()->tab(1));
    ASSERT_TRUE(waitLoads(3));
    EXPECT_EQ(queryOf(loads().last()), QStringLiteral("page=1&page_size=20&q=q&type=0"));
    EXPECT_EQ(page->searchField()->text(), QStringLiteral("q"));
    EXPECT_EQ(page->recentKey(), QStringLiteral("SearchSupplier"));
    EXPECT_EQ(names(), (QStringList{"厂q0", "厂q1", "厂q2"}));
    EXPECT_TRUE(page->recentChips().isEmpty());
    // The reset button empties the field: the supplier chips show and the unfiltered list loads.
    const auto before = loads().size();
    click(page->findChild<QWidget *>("tpSearchReset"));
    // Accepts any number of new requests above the earlier count, as long as the last one has
    // ended and carries no q.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads().size() > before && !page->paging().loading; }, 3000));
    EXPECT_EQ(queryOf(loads().last()), QStringLiteral("page=1&page_size=20&type=0"));
    ASSERT_EQ(page->recentChips().size(), 1);
    EXPECT_EQ(page->recentChips().first()->property("itemId").toLongLong(), 7);
}

TEST_F(TpSearchPageTest, ASearchTypedDuringALoadRunsAfterItAndOnlyItsResultsShow)
{
    hold = true;
    open(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
    type(QStringLiteral("k"));
    // "k" is still the whole text at this point, so this search is a valid one that must wait for
    // the open load. The "km" search then replaces it, and "k" is never sent.
    fire(0);
    type(QStringLiteral("m"));
    fire(1);
    // A scroll to the end meanwhile asks nothing either.
    page->body()->verticalScrollBar()->setValue(page->body()->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(loads().size(), 1) << "one load at a time";
    // The first answer ends the load; the search asked for meanwhile goes out, held too.
    server.releaseHeld();
    // Waiting for the second request to be held proves that the first answer has been handled
    // while the second cannot have arrived, so an empty list here means the first answer was
    // discarded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads().size() == 2 && server.heldCount() == 1; }, 3000));
    EXPECT_TRUE(page->resultList().isEmpty()) << "the overtaken answer is never listed";
    EXPECT_TRUE(page->resultEntries().isEmpty());
    hold = false;
    server.releaseHeld();
    ASSERT_TRUE(waitLoads(2));
    EXPECT_EQ(queryOf(loads().last()), QStringLiteral("page=1&page_size=20&q=km&type=1")) << "the latest search only";
    EXPECT_EQ(names(), (QStringList{"店km0", "店km1", "店km2"}));
}

TEST_F(TpSearchPageTest, PagesLoadAtTheEndOfTheScrollUntilAShortPage)
{
    struct Case
    {
        const char *name;
        int count;
        QList<int> pageSizes; // of the pages that arrive, the last one short
    };
    const Case cases[] = {
        {"a short second page", 25, {20, 5}},
        {"exactly twenty: an empty page closes the list", 20, {20, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // waitLoads() counts from the start of the record, so requests from the previous case
        // would spoil the exact counts.
        server.clearRequests();
        count = c.count;
        open();
        EXPECT_EQ(page->footer()->shownText(), QStringLiteral("加载中..."));
        EXPECT_TRUE(page->footer()->showsSpinner()) << "the footer spins until no-more is set";
        QScrollBar *bar = page->body()->verticalScrollBar();
        // The bar has no range until the rows are laid out, and setting its value before that
        // would not move it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 3000));
        bar->setValue(bar->maximum());
        ASSERT_TRUE(waitLoads(2));
        EXPECT_EQ(queryOf(loads().last()), QStringLiteral("page=2&page_size=20&type=1"));
        EXPECT_EQ(page->resultList().size(), c.count);
        EXPECT_TRUE(page->paging().noMore);
        EXPECT_EQ(page->footer()->shownText(), QStringLiteral("全部共%1条数据").arg(c.count));
        // Goes to the top first because a scroll bar signals nothing when it is set to the value
        // it already has.
        bar->setValue(0);
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        EXPECT_EQ(loads().size(), 2) << "nothing more after the end";
        // Closes this case's page before the next open() replaces page and m_result.
        Routes::inst().back();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_result->isReady(); }, 3000));
    }
}

TEST_F(TpSearchPageTest, AnEntryShowsPhoneAndNameWithTheSearchTextMarked)
{
    struct Case
    {
        const char *name;
        QString search;
        int index; // even indexes have a phone
        QString shown;
    };
    // The order matters, since one page serves all the rows: those without a search text come
    // first, because typed text stays in the field.
    const Case cases[] = {
        {"no text: nothing marked", QString(), 0, QStringLiteral("130\n店0")},
        {"no phone: the name alone", QString(), 1, QStringLiteral("店1")},
        {"the text in phone and name", QStringLiteral("2"), 0, QStringLiteral("13┋2┋0\n店┋2┋0")},
    };
    count = 3;
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.search.isEmpty()) {
            // Takes over from the fixture's rows, where a search for "2" gives row 0 the phone
            // "130", which has no 2 to mark. Here "1320" and "店20" both contain it, giving 13┋2┋0
            // and 店┋2┋0.
            server.on("GET", "base/tp/list", [](const StandinServer::Request &) {
                return StandinServer::Reply::json(
                    ok(Json::array({partner(1, QStringLiteral("店20"), QStringLiteral("1320"), 1)})));
            });
            const int before = int(loads().size());
            type(c.search);
            // Picks the newest pause, whatever number of keys came before it.
            fire(int(m_timers.size()) - 1);
            ASSERT_TRUE(waitLoads(before + 1));
        }
        const QList<QWidget *> entries = page->resultEntries();
        ASSERT_GT(entries.size(), c.index);
        auto *text = entries[c.index]->findChild<SuperRichText *>("tpSearchEntryText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.shown);
    }
}

TEST_F(TpSearchPageTest, APickGoesToTheFrontOfTheRecentListAndClosesThePage)
{
    struct Case
    {
        const char *name;
        QList<qint64> stored;
        QList<qint64> after;
    };
    // Both rows start with nine entries and end with nine. In the first, 1002 moves up from fifth
    // place; in the second it is new, so 1109 at the end falls out.
    const Case cases[] = {
        {"already listed: moved to the front",
         {1101, 1102, 1103, 1104, 1002, 1105, 1106, 1107, 1108},
         {1002, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108}},
        {"a tenth distinct pick drops the oldest",
         {1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109},
         {1002, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Json> stored;
        for (qint64 id : c.stored)
            stored << recentEntry(id, "旧");
        Prefs::getInstance().putObjectList(QStringLiteral("SearchCustomer"), stored);
        server.clearRequests();
        open();
        ASSERT_EQ(page->recentChips().size(), 9);
        // Entry 1 is the customer with id 1002, named "店1" and without a phone.
        click(page->resultEntries().at(1));
        const QVariantMap r = result();
        EXPECT_EQ(r.value(QStringLiteral("type")).toInt(), 1);
        const PubItem item = r.value(QStringLiteral("item")).value<PubItem>();
        EXPECT_EQ(item.id, 1002);
        EXPECT_EQ(item.name, QStringLiteral("店1"));
        EXPECT_EQ(item.code, QString()) << "no phone: the empty text";
        EXPECT_EQ(item.data["id"], 1002);
        const auto after = Prefs::getInstance().getObjectList(QStringLiteral("SearchCustomer"));
        ASSERT_TRUE(after);
        QList<qint64> ids;
        for (const Json &j : *after)
            ids << j["id"].get<qint64>();
        EXPECT_EQ(ids, c.after);
        // The stored entry equals the item just returned, name included. In the first case 1002
        // was stored under the name "旧", so a pick writes a fresh entry instead of moving the old
        // one.
        EXPECT_EQ(after->first(), item.toJson());
    }
}

TEST_F(TpSearchPageTest, ARecentListThatDoesNotReadShowsNothingAndTheNextPickStandsAlone)
{
    // The paged selector keeps plain partner records under the same key.
    Prefs::getInstance().putObjectList(QStringLiteral("SearchCustomer"),
                                       {recentEntry(8, "老店"), Json{{"id", 9}, {"name", "记录"}}});
    open();
    EXPECT_TRUE(page->recentList().isEmpty());
    EXPECT_TRUE(page->recentChips().isEmpty());
    EXPECT_EQ(Prefs::getInstance().getObjectList(QStringLiteral("SearchCustomer"))->size(), 2) << "nothing rewritten";
    click(page->resultEntries().at(0));
    (void)result();
    const auto after = Prefs::getInstance().getObjectList(QStringLiteral("SearchCustomer"));
    ASSERT_TRUE(after);
    // The pick, id 1000 + 0 + 1 = 1001, replaces both stored records; the readable 8 is not kept
    // either.
    ASSERT_EQ(after->size(), 1);
    EXPECT_EQ(after->first()["id"], 1001);
}

TEST_F(TpSearchPageTest, LeavingDuringALoadListsNothingAndClosesWithoutResult)
{
    hold = true;
    open(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
    // Turns null once the page is deleted, whereas the plain page pointer would be left dangling.
    const QPointer<TpSearchPage> gone(page);
    click(page->findChild<QWidget *>("tpSearchBack"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_result->isReady(); }, 3000));
    EXPECT_FALSE(QCoro::waitFor(std::move(*m_result)).isValid());
    // The page must be gone before the reply is released, so that the answer arrives with no page
    // to receive it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 3000));
    EXPECT_EQ(server.releaseHeld(), 1);
    QApplication::processEvents();
    EXPECT_EQ(loads().size(), 1);
}

TEST(TpSearchPageArgs, ReadsTheHintFromAMap)
{
    const auto args = TpSearchPage::Args::fromVariant(QVariantMap{{QStringLiteral("hintText"), QStringLiteral("找")}});
    ASSERT_TRUE(args.ok());
    EXPECT_EQ(args->hintText, QStringLiteral("找"));
    // A variant that holds no map is refused with an error rather than read as empty arguments.
    EXPECT_FALSE(TpSearchPage::Args::fromVariant(QVariant(3)).ok());
}

TEST(PubItemTest, ReadsItsOwnFormAndRefusesWrongTypes)
{
    const PubItem item{5, QStringLiteral("甲"), QStringLiteral("138"), Json{{"id", 5}}, QString()};
    // Compares the written text, so the order of the keys and the empty "photo" count as well.
    EXPECT_EQ(writeJsonText(item.toJson()), R"({"id":5,"name":"甲","code":"138","data":{"id":5},"photo":""})");
    EXPECT_EQ(PubItem::fromJson(item.toJson()), item);
    struct Case
    {
        const char *name;
        Json json;
    };
    // Reading is strict: the text "5" is not converted to a number for the id, and one field of
    // the wrong type rejects the whole item.
    const Case bad[] = {
        {"no data", Json{{"id", 5}, {"name", "甲"}}},
        {"data no map", Json{{"id", 5}, {"data", Json::array()}}},
        {"id a text", Json{{"id", "5"}, {"data", Json::object()}}},
        {"name a number", Json{{"id", 5}, {"name", 3}, {"data", Json::object()}}},
        {"photo a map", Json{{"id", 5}, {"photo", Json::object()}, {"data", Json::object()}}},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PubItem::fromJson(c.json), std::nullopt);
    }
}

} // namespace
