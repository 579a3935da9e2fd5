#include "widgets/list/combo_selector.h"

#include "model/tp_model.h"
#include "network/http_fixture.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_footer.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Leaves "tel" out altogether when no phone is given, so such a record has no such member rather
// than an empty one.
Json partner(qint64 id, const QString &name, const QString &tel = QString())
{
    Json p{{"id", id}, {"name", name.toStdString()}};
    if (!tel.isEmpty())
        p["tel"] = tel.toStdString();
    return p;
}

// Ids run from from to from + count - 1, and the id is also the tail of name and phone:
// numbered(1, 3) gives ids 1, 2, 3 with phones 13800001 to 13800003.
QList<Json> numbered(qint64 from, int count)
{
    QList<Json> out;
    for (int i = 0; i < count; ++i)
        out << partner(from + i, QStringLiteral("往来单位%1").arg(from + i), QStringLiteral("1380000%1").arg(from + i));
    return out;
}

// A drag of the mouse from one point of target to another, as the window system sends it.
void drag(QWidget *target, QPoint from, QPoint to)
{
    // sendEvent hands the event straight to target with no hit test, so the points, which are in
    // target's own coordinates, may lie far outside it. The timestamps are made up, which keeps
    // the drag's speed independent of how fast the test runs.
    const auto send = [target](QEvent::Type type, QPoint at, Qt::MouseButtons buttons, quint64 time) {
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        e.setTimestamp(time);
        QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, 1000);
    constexpr int kSteps = 10;
    // Multiplying before dividing makes the tenth move land exactly on to. The moves are stamped
    // 1100 to 2000 and the release 3000, so the pointer rests at the end for a second of event
    // time.
    for (int i = 1; i <= kSteps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / kSteps, Qt::LeftButton, 1000 + 100 * i);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton, 3000);
}

// Every record must be an object with a numeric id. The test of oddly shaped rows compares names
// instead for that reason.
QList<qint64> idsOf(const QList<Json> &records)
{
    QList<qint64> ids;
    for (const Json &r : records)
        ids << r["id"].get<qint64>();
    return ids;
}

// The combo of a bill head in a shown window, its records served by the stand-in: "base/tp/list"
// filters m_partners by "q" (name or phone) and pages them, "base/tp/top" answers m_pins.
class ComboSelectorTest : public HttpFixture
{
protected:
    // The base fixture comes first because the handlers are registered on its server. The window
    // has to be active before a test starts, since a widget in an inactive window does not get the
    // keyboard focus the tests wait for.
    void SetUp() override
    {
        HttpFixture::SetUp();
        DialogEnv::setDesktopMode(true);
        m_window = std::make_unique<QWidget>();
        m_window->resize(600, 500);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        server.on("GET", "base/tp/list", [this](const StandinServer::Request &r) {
            const QString q = r.query.queryItemValue("q", QUrl::FullyDecoded);
            // Matches the whole query, so holding "x" lets "xyz" through. The held reply carries
            // id 99, which is not in m_partners, so a test can tell from the id whether this very
            // answer was used.
            if (m_holdQuery && q == *m_holdQuery) {
                StandinServer::Reply held = StandinServer::Reply::json(ok(Json::array({partner(99, "过时")})));
                held.held = true;
                return held;
            }
            QList<Json> hits;
            for (const Json &p : m_partners)
                if (q.isEmpty() || jsonMemberText(p, "name").contains(q) || jsonMemberText(p, "tel").contains(q))
                    hits << p;
            const int page = r.query.queryItemValue("page").toInt();
            const int size = r.query.queryItemValue("page_size").toInt();
            Json data = Json::array();
            // Pages count from 1. With 45 hits and a page size of 40, page 2 runs from index 40 to
            // 44 and yields five records; a page past the end yields an empty array.
            for (qsizetype i = qsizetype(page - 1) * size; i < hits.size() && i < qsizetype(page) * size; ++i)
                data.push_back(hits[i]);
            StandinServer::Reply reply = StandinServer::Reply::json(ok(data));
            // An empty optional equals no page number, so nothing is held unless a test asks for
            // it.
            reply.held = m_holdPage == page;
            return reply;
        });
        server.on("GET", "base/tp/top", [this](const StandinServer::Request &) {
            Json data = Json::array();
            for (const Json &p : m_pins)
                data.push_back(p);
            return StandinServer::Reply::json(ok(data));
        });
        // Both calls succeed without touching m_pins, so a list opened again after pinning or
        // unpinning has the same rows in the same order.
        server.onJson("PUT", "base/tp/top", ok());
        server.onJson("DELETE", "base/tp/top", ok(1));
    }

    void TearDown() override
    {
        // The combo is a child of the window and dies with it, or was already deleted by the test,
        // so the pointer is dropped before the window goes. Events still queued are then run
        // before the base fixture is torn down.
        m_combo = nullptr;
        m_window.reset();
        QApplication::processEvents();
        HttpFixture::TearDown();
    }

    // The field as a bill head builds it: the real client behind both loaders.
    ComboSelector *makeCombo(bool withPins = true, QPoint at = QPoint(20, 20))
    {
        ComboSelector::Params p;
        p.title = new QLabel(QStringLiteral("客　户："));
        p.subKey = QStringLiteral("tel");
        // nullopt reports a failed request, which an empty list would not tell apart from a search
        // without hits. "q" is sent only for a non-empty search; listQueries shows its absence as
        // "-".
        p.loader = [](int page, int pageSize, QString search) -> QCoro::Task<std::optional<QList<Json>>> {
            Json q{{"page", page}, {"page_size", pageSize}};
            if (!search.isEmpty())
                q["q"] = search.toStdString();
            const auto answer = co_await apiRequest<Json>(Method::GET, QStringLiteral("base/tp/list"), std::move(q));
            if (!answer.ok)
                co_return std::nullopt;
            co_return dataRows(answer);
        };
        // Without pins the loader stays unset, so the combo has no way to ask for them. With pins,
        // the records pass through TpData and back to Json, the road they take from the real
        // model.
        if (withPins)
            p.pinLoader = []() -> QCoro::Task<std::optional<QList<Json>>> {
                QList<Json> out;
                for (const TpData &tp : co_await TpModel::loadTopList())
                    out << tp.toJson();
                co_return out;
            };
        p.onSelect = [this](const Json &r) { m_selected << r; };
        p.onClear = [this] { ++m_clears; };
        p.onNotFound = [this](QString text) -> QCoro::Task<void> {
            m_notFound << text;
            co_return;
        };
        p.focusDelayMs = 0;
        // The window becomes the owner. A test that builds several combos deletes each one before
        // making the next, which also takes it out of the window's children.
        m_combo = new ComboSelector(std::move(p), m_window.get());
        m_combo->move(at);
        m_combo->show();
        return m_combo;
    }

    QWidget *field() const { return m_combo->editor()->field(); }

    // Focuses the box and lets its select-all on focus run, as it does before the user types.
    void focusField()
    {
        m_combo->editor()->focusField();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field()->hasFocus(); }, 3000));
        // Were the select-all to run later, it would mark characters already typed and the next
        // key would replace them.
        QApplication::processEvents();
    }

    // Types text into the box key by key, whatever its script.
    void type(const QString &text)
    {
        // The character travels as the event's text while the key code stays unknown, which is how
        // Chinese gets in without an input method. Each character is a change of its own, so "ab"
        // starts two pauses.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Every change waiting to be searched has its own timer, found by object name. Stopped timers
    // are left out, since an ended pause may leave its timer object behind.
    QList<QTimer *> pauses() const
    {
        QList<QTimer *> out;
        for (QTimer *t : m_combo->findChildren<QTimer *>(QStringLiteral("comboSearchPause")))
            if (t->isActive())
                out << t;
        return out;
    }

    // Ends the pause of the oldest change still waiting, as its timer would.
    void endOldestPause()
    {
        const QList<QTimer *> waiting = pauses();
        ASSERT_FALSE(waiting.isEmpty());
        QTimer *t = waiting.first();
        // Stopping first keeps the timer from firing a second time and takes it out of pauses(),
        // which is what lets endAllPauses come to an end. The signal is then raised by name,
        // because QTimer::timeout is a private signal that other code cannot emit directly.
        t->stop();
        ASSERT_TRUE(QMetaObject::invokeMethod(t, "timeout"));
    }

    void endAllPauses()
    {
        // The list is read anew each round, since ending one pause can change which timers still
        // wait.
        while (!pauses().isEmpty())
            endOldestPause();
    }

    // The list is open and no load runs.
    bool waitOpen() const
    {
        // Both conditions are needed: the list can be open while a further page or a new search is
        // still loading, and its records are then not the final ones.
        return QTest::qWaitFor([&] { return m_combo->isOpen() && !m_combo->paging().loading; }, 10000);
    }

    // Replaces the box's text by typing it, and lets the pauses end.
    void search(const QString &text)
    {
        // Emptying a box that holds text reloads the whole list at once, so a "-" request may come
        // before the one for text. Tests using this helper therefore look at the last query or
        // count one particular query.
        QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field(), Qt::Key_Backspace);
        type(text);
        endAllPauses();
        ASSERT_TRUE(waitOpen());
    }

    // The "q" of every list request, "-" for none, in order.
    QStringList listQueries() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo("base/tp/list"))
            out << (r.query.hasQueryItem("q") ? r.query.queryItemValue("q", QUrl::FullyDecoded) : QStringLiteral("-"));
        return out;
    }

    QList<QWidget *> recordRows() const
    {
        // The drop-down's last row can be a footer that shows the loading state. It is taken off
        // so that indexes and sizes here match those of the records.
        QList<QWidget *> rows = m_combo->dropDownRows();
        if (!rows.isEmpty() && qobject_cast<ListFooter *>(rows.last()))
            rows.removeLast();
        return rows;
    }

    // Keeps a picture of the window when ERP_SHOT_DIR names a folder, as the other widget tests do.
    void shot(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        QDir().mkpath(dir);
        m_window->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
    }

    std::unique_ptr<QWidget> m_window;
    // Not owned: the window is its parent. Points at the combo made last, which the helpers work
    // on, so makeCombo must run before any of them.
    ComboSelector *m_combo = nullptr;
    QList<Json> m_partners;
    QList<Json> m_pins;
    std::optional<QString> m_holdQuery; // answered later, with a record of its own
    std::optional<int> m_holdPage;      // answered later, as it is
    // What the combo's callbacks delivered, in order of arrival. These outlive a single combo, so
    // loops that build one per case clear m_selected first.
    QList<Json> m_selected;
    QStringList m_notFound;
    int m_clears = 0;
};

TEST_F(ComboSelectorTest, TypingSearchesOnceAfterThePauseAndEmptyingReopensAtOnce)
{
    // A search for "ab" finds the first two, one at the start and one at the end of the name; the
    // third shows up only in the unfiltered list.
    m_partners = {partner(1, "ab商行", "13900001111"), partner(2, "xab", "13800002222"),
                  partner(3, "王五", "13700003333")};
    makeCombo(false);
    focusField();
    type(QStringLiteral("ab"));
    ASSERT_EQ(m_combo->pendingChanges(), 2);
    ASSERT_EQ(pauses().size(), 2);
    for (QTimer *t : pauses())
        EXPECT_EQ(t->interval(), 300);
    endOldestPause();
    QApplication::processEvents();
    EXPECT_TRUE(listQueries().isEmpty()) << "the pause of the \"a\" ends while the \"b\" still waits";
    EXPECT_FALSE(m_combo->isOpen());
    endOldestPause();
    ASSERT_TRUE(waitOpen());
    EXPECT_EQ(listQueries(), QStringList{"ab"});
    EXPECT_EQ(idsOf(m_combo->records()), (QList<qint64>{1, 2}));
    auto *name = recordRows().at(1)->findChild<SuperRichText *>(QStringLiteral("comboRowName"));
    ASSERT_NE(name, nullptr);
    // "xab" is cut around the match: the hit carries 0 and the text before and after it -1. The
    // piece after the match is kept even though it is empty.
    EXPECT_EQ(name->spans(), (QList<MarkedSpan>{{"x", -1}, {"ab", 0}, {"", -1}}));
    EXPECT_TRUE(field()->hasFocus()) << "typing goes on in the box while the list shows";
    shot(QStringLiteral("combo_typed"));

    // Changes still waiting when the box is emptied search for nothing.
    type(QStringLiteral("c"));
    QTest::keyClick(field(), Qt::Key_Backspace);
    // The box reads "ab" again, the text already searched, yet typing and deleting the "c" count
    // as two changes. Emptying the box then drops both, and the request log below shows neither
    // was ever sent.
    ASSERT_EQ(m_combo->pendingChanges(), 2);
    QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_EQ(m_clears, 1);
    EXPECT_EQ(m_combo->pendingChanges(), 0);
    EXPECT_TRUE(pauses().isEmpty());
    ASSERT_TRUE(waitOpen());
    EXPECT_EQ(listQueries(), (QStringList{"ab", "-"})) << "emptied: the whole list at once";
    EXPECT_EQ(idsOf(m_combo->records()), (QList<qint64>{1, 2, 3}));
}

// The search for "x" is frozen at the server while "y" and "z" are typed and their pauses end.
// That asks for "xy" and then "xyz" during the load; just the last of them may run once the held
// answer is in.
TEST_F(ComboSelectorTest, AResetDuringALoadRunsAfterItAndTheOvertakenAnswerIsNeverShown)
{
    m_partners = {partner(1, "xyz商行"), partner(2, "xyz店")};
    m_holdQuery = QStringLiteral("x");
    makeCombo(false);
    focusField();
    type(QStringLiteral("x"));
    endAllPauses();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
    for (const QString &more : {QStringLiteral("y"), QStringLiteral("z")}) {
        type(more);
        endAllPauses();
    }
    // Gives a second request that was started too early the chance to show up in the log before it
    // is checked.
    QApplication::processEvents();
    EXPECT_EQ(listQueries(), QStringList{"x"}) << "one load at a time";
    EXPECT_FALSE(m_combo->isOpen());
    ASSERT_EQ(server.releaseHeld(), 1);
    ASSERT_TRUE(waitOpen());
    EXPECT_EQ(listQueries(), (QStringList{"x", "xyz"})) << "the latest reset only";
    // Id 99 from the held answer would stand here if the overtaken search were shown.
    EXPECT_EQ(idsOf(m_combo->records()), (QList<qint64>{1, 2}));
    EXPECT_EQ(m_combo->searchText(), QStringLiteral("xyz"));
}

TEST_F(ComboSelectorTest, PinsThatMatchHeadTheListOnceAndTheOthersAreLeftOut)
{
    m_pins = {partner(1, "ABC贸易"), partner(2, "张三", "13955550000"), partner(3, "李四")};
    // The server's own search finds the pins too; they are listed at the head only.
    m_partners = {partner(3, "李四 5555 abc"), partner(2, "张三", "13955550000"), partner(10, "5555 abc 批发"),
                  partner(11, "abc 5555 零售")};
    makeCombo();
    focusField();
    struct Case
    {
        QString text;
        QList<qint64> ids;
    };
    // For "5555" the server returns 3, 2, 10 and 11. Record 2 moves to the head because its pin
    // matches by phone, and 3 is dropped because it is pinned, although its pin, with neither
    // phone nor digits, does not match. For "abc" the server's search minds the case and misses
    // record 1, so that one comes from the pins alone. The empty text must stay last: the pin
    // buttons below are taken from its five rows.
    const QList<Case> cases{
        {"5555", {2, 10, 11}}, // by the phone number
        {"abc", {1, 10, 11}},  // by the name, whatever the case
        {"zz", {}},
        {"", {1, 2, 3, 10, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.text.isEmpty()) {
            QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field(), Qt::Key_Backspace);
            ASSERT_TRUE(waitOpen());
        } else {
            search(c.text);
        }
        EXPECT_EQ(idsOf(m_combo->records()), c.ids);
    }
    shot(QStringLiteral("combo_pins"));

    // The pin buttons: a pinned record's unpins with the secondary button, another's pins.
    const QList<QWidget *> rows = recordRows();
    // The rows are records 1, 2, 3, 10 and 11, so rows[1] is the pinned record 2 and rows[3] the
    // unpinned record 10. The requests checked at the end name these two ids.
    ASSERT_EQ(rows.size(), 5);
    auto *pinned = rows[1]->findChild<ExIconButton *>(QStringLiteral("comboPin"));
    auto *other = rows[3]->findChild<ExIconButton *>(QStringLiteral("comboPin"));
    ASSERT_TRUE(pinned && other);
    EXPECT_EQ(pinned->toolTip(), QStringLiteral("右键取消置顶"));
    EXPECT_EQ(other->toolTip(), QStringLiteral("置顶"));
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_combo->isOpen(); }, 3000));
    QTest::mouseClick(m_combo->dropButton(), Qt::LeftButton);
    ASSERT_TRUE(waitOpen());
    // Looked up again because the list was closed and reopened since, and the button found earlier
    // may be gone with its row.
    pinned = recordRows()[1]->findChild<ExIconButton *>(QStringLiteral("comboPin"));
    QTest::mouseClick(pinned, Qt::RightButton); // the press unpins
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_combo->isOpen(); }, 3000));
    const auto top = server.requestsTo("base/tp/top");
    QStringList sent;
    // Loading the pins uses the same path with GET, so those requests are skipped. The id has to
    // travel in the query; a request with a body would add " body" to its entry and fail the
    // comparison.
    for (const auto &r : top)
        if (r.method != "GET")
            sent << r.method + ' ' + r.query.queryItemValue("id") + (r.body.isEmpty() ? "" : " body");
    EXPECT_EQ(sent, (QStringList{"PUT 10", "DELETE 2"}));
    EXPECT_TRUE(m_selected.isEmpty()) << "a pin button chooses nothing";
}

TEST_F(ComboSelectorTest, EnterChoosesOnlyTheOneListedRecord)
{
    m_partners = {partner(1, "唯一客户"), partner(2, "双一"), partner(3, "双二")};
    struct Case
    {
        QString text;
        bool chooses;
    };
    // The three texts list one, two and no records. Enter closes the list and leaves the box in
    // each case, but chooses in the first alone.
    for (const Case &c : QList<Case>{{"唯一", true}, {"双", false}, {"没有", false}}) {
        SCOPED_TRACE(c.text.toStdString());
        m_selected.clear();
        makeCombo(false);
        focusField();
        search(c.text);
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_FALSE(m_combo->isOpen());
        EXPECT_FALSE(field()->hasFocus());
        if (c.chooses) {
            ASSERT_EQ(m_selected.size(), 1);
            EXPECT_EQ(m_selected[0]["id"], 1);
            EXPECT_EQ(m_combo->text(), QStringLiteral("唯一客户"));
        } else {
            EXPECT_TRUE(m_selected.isEmpty());
            EXPECT_EQ(m_combo->text(), c.text) << "what was typed stays";
        }
        delete m_combo;
    }
}

// Enter pressed before the search pause ends picks from the search of what the box holds: the
// pause is cancelled, that search runs at once, its one record is chosen and the list stays shut.
// Enter pressed while a search is under way waits for its answer.
TEST_F(ComboSelectorTest, EnterBeforeTheSearchIsInWaitsForIt)
{
    m_partners = {partner(1, "唯一客户"), partner(2, "双一"), partner(3, "双二")};
    struct Case
    {
        const char *name;
        bool held; // the typed text's search is under way when Enter comes
    };
    for (const Case &c : {Case{"within the pause", false}, Case{"during the load", true}}) {
        SCOPED_TRACE(c.name);
        m_selected.clear();
        // The log is counted per case further down, and the first case also searches for the same
        // text.
        server.clearRequests();
        makeCombo(false);
        focusField();
        search(QStringLiteral("双"));
        ASSERT_EQ(idsOf(m_combo->records()), (QList<qint64>{2, 3}));
        m_holdQuery.reset();
        // The handler answers this query with id 99 instead of the matching record 3. A choice of
        // 99 therefore proves that Enter waited for the search under way and did not start its
        // own.
        if (c.held)
            m_holdQuery = QStringLiteral("双二");
        type(QStringLiteral("二"));
        if (c.held) {
            endAllPauses();
            EXPECT_EVENTUALLY(listQueries().contains(QStringLiteral("双二")));
            EXPECT_TRUE(m_combo->paging().loading);
        } else {
            EXPECT_EQ(m_combo->pendingChanges(), 1);
        }
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_TRUE(m_selected.isEmpty()) << "nothing is chosen from the old search's two records";
        if (c.held) {
            server.releaseHeld();
            EXPECT_EVENTUALLY_EQ(m_selected.size(), 1);
            // The check above records a failure and goes on, so this one stops the test before
            // m_selected[0] is read from an empty list.
            ASSERT_EQ(m_selected.size(), 1);
            EXPECT_EQ(m_selected[0]["id"], 99);
        } else {
            EXPECT_EQ(m_combo->pendingChanges(), 0);
            EXPECT_TRUE(pauses().isEmpty());
            EXPECT_EVENTUALLY_EQ(m_selected.size(), 1);
            ASSERT_EQ(m_selected.size(), 1);
            EXPECT_EQ(m_selected[0]["id"], 3);
            EXPECT_EQ(m_combo->text(), QStringLiteral("双二"));
        }
        EXPECT_EQ(listQueries().count(QStringLiteral("双二")), 1) << "one search for the typed text";
        QApplication::processEvents();
        EXPECT_FALSE(m_combo->isOpen()) << "the list does not pop up again";
        EXPECT_FALSE(field()->hasFocus());
        shot(QStringLiteral("combo-enter-") + (c.held ? QStringLiteral("held") : QStringLiteral("pause")));
        delete m_combo;
        m_holdQuery.reset();
    }
}

TEST_F(ComboSelectorTest, ARowIsChosenByMouseOrByTheArrowKeys)
{
    m_partners = {partner(1, "甲", "111"), partner(2, "乙", "222")};
    makeCombo(false);
    focusField();
    // From a closed list the first Down opens it and gives the focus to the drop-down itself, not
    // to a row. The next Down reaches row 0 and the one after it row 1, hence record 2.
    QTest::keyClick(field(), Qt::Key_Down);
    ASSERT_TRUE(waitOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_combo->dropDown()->hasFocus(); }, 3000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), recordRows().at(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(m_selected.size(), 1);
    EXPECT_EQ(m_selected[0]["id"], 2);
    EXPECT_EQ(m_combo->text(), QStringLiteral("乙"));
    EXPECT_FALSE(m_combo->isOpen());

    // With the list open, the key moves from the box straight to the first row.
    focusField();
    // Found by the phone 222 alone, since neither name holds a digit and the other phone is 111.
    search(QStringLiteral("2"));
    ASSERT_EQ(recordRows().size(), 1);
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), recordRows().at(0));

    // Pressed while the list is open on the search for "2". It stays open or opens again, this
    // time with both records, so row 0 is record 1.
    QTest::mouseClick(m_combo->dropButton(), Qt::LeftButton);
    ASSERT_TRUE(waitOpen());
    EXPECT_EQ(listQueries().last(), QStringLiteral("-")) << "the button lists everything whatever the box holds";
    QTest::mouseClick(recordRows().at(0), Qt::LeftButton);
    ASSERT_EQ(m_selected.size(), 2);
    EXPECT_EQ(m_selected[1]["id"], 1);
    EXPECT_EQ(m_combo->text(), QStringLiteral("甲"));

    // The owner's rebuild puts its own value back.
    m_combo->setValueText(std::nullopt);
    EXPECT_EQ(m_combo->text(), QString());

    // A field that goes out of sight (its tab left) takes its list with it.
    QTest::mouseClick(m_combo->dropButton(), Qt::LeftButton);
    ASSERT_TRUE(waitOpen());
    m_combo->hide();
    EXPECT_FALSE(m_combo->isOpen());
}

TEST_F(ComboSelectorTest, AFullPageLeavesPagingOpenRemovedPinsCounting)
{
    struct Case
    {
        const char *name;
        int served;
        int pinned; // of the served rows, pinned (listed at the head instead)
        bool noMore;
    };
    // The page size is 40. A full page leaves noMore false because more may follow, and 39 rows
    // set it. With two pins, 38 served rows remain after the pinned ones are removed, yet the full
    // 40 received must count, or paging would stop too early. The two pins at the head bring
    // records() back to 40.
    for (const Case &c :
         QList<Case>{{"full page", 40, 0, false}, {"one short", 39, 0, true}, {"with pins", 40, 2, false}}) {
        SCOPED_TRACE(c.name);
        m_partners = numbered(1, c.served);
        m_pins = m_partners.mid(0, c.pinned);
        makeCombo(c.pinned > 0);
        QTest::mouseClick(m_combo->dropButton(), Qt::LeftButton);
        ASSERT_TRUE(waitOpen());
        EXPECT_EQ(m_combo->paging().noMore, c.noMore);
        EXPECT_EQ(m_combo->records().size(), c.served);
        delete m_combo;
    }

    // Dragging the list to its end asks the next page, once while it loads, and appends it.
    m_partners = numbered(1, 45);
    m_pins.clear();
    // Page 1 brings 40 of the 45 records at once, while page 2, with the last five, waits at the
    // server until it is released.
    m_holdPage = 2;
    makeCombo(false);
    QTest::mouseClick(m_combo->dropButton(), Qt::LeftButton);
    ASSERT_TRUE(waitOpen());
    QScrollBar *bar = m_combo->dropDownScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // From the middle of the list, whatever lies there.
    const auto dragToTheEnd = [&] {
        // The press goes to the deepest child under the middle, where a real pointer would hit, so
        // the drag has to work from inside a row. The point must be mapped because events use the
        // receiving widget's coordinates.
        QWidget *list = m_combo->dropDown();
        const QPoint middle = list->rect().center();
        QWidget *under = list->childAt(middle);
        ASSERT_NE(under, nullptr);
        const QPoint from = under->mapFrom(list, middle);
        // Moving up by 40 row heights scrolls towards the end, and is as long as the whole first
        // page, so the bar reaches its maximum from any position.
        drag(under, from, from - QPoint(0, 40 * ComboSelector::kRowHeight));
    };
    // The cases above have left requests in the log, so the check below compares with this count
    // instead of an absolute number.
    const qsizetype asked = server.requestsTo("base/tp/list").size();
    dragToTheEnd();
    EXPECT_EQ(bar->value(), bar->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
    auto *footer = qobject_cast<ListFooter *>(m_combo->dropDownRows().last());
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->showsSpinner());
    EXPECT_EQ(footer->shownText(), QStringLiteral("加载中..."));
    dragToTheEnd();
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo("base/tp/list").size(), asked + 1) << "no second load while one runs";
    ASSERT_EQ(server.releaseHeld(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_combo->records().size() == 45 && !m_combo->paging().loading; }, 3000));
    EXPECT_EQ(server.requestsTo("base/tp/list").last().query.queryItemValue("page"), QStringLiteral("2"));
    EXPECT_TRUE(m_combo->paging().noMore);
    ASSERT_TRUE(m_combo->isOpen());
    EXPECT_EQ(recordRows().size(), 45);
    // Reads the footer through the pointer taken during the load, so the same widget must survive
    // the appending of the new rows.
    EXPECT_FALSE(footer->showsSpinner());
    EXPECT_TRUE(m_selected.isEmpty()) << "a drag chooses nothing";
}

TEST_F(ComboSelectorTest, TheDropDownIsAsHighAsTheRoomBelowOrItsRows)
{
    struct Case
    {
        const char *name;
        int y;
        int records;
    };
    for (const Case &c : QList<Case>{{"few records", 20, 3}, {"near the bottom", 380, 20}}) {
        SCOPED_TRACE(c.name);
        m_partners = numbered(1, c.records);
        makeCombo(false, QPoint(20, c.y));
        QTest::mouseClick(m_combo->dropButton(), Qt::LeftButton);
        ASSERT_TRUE(waitOpen());
        QWidget *input = m_combo->inputArea();
        const int top = input->mapTo(m_window.get(), QPoint(0, input->height())).y() + 5;
        // The list starts 5 pixels below the input and needs one row more than it has records. In
        // a window 500 high, a field at y 380 leaves at most 115 pixels, so the room is the limit
        // there, while three records ask for four rows.
        const int expected = qMin(m_window->height() - top, (c.records + 1) * ComboSelector::kRowHeight);
        EXPECT_EQ(m_combo->dropDown()->height(), expected);
        EXPECT_EQ(m_combo->dropDown()->width(), input->width());
        // Position and width follow the input area, not the whole field, which also holds the
        // title.
        EXPECT_EQ(m_combo->dropDown()->mapTo(m_window.get(), QPoint()),
                  QPoint(input->mapTo(m_window.get(), QPoint()).x(), top));
        shot(QStringLiteral("combo_") + QString::fromLatin1(c.name).replace(' ', '_'));
        delete m_combo;
    }
}

TEST_F(ComboSelectorTest, NotFoundPassesTheTypedTextOnlyWhenNothingIsListed)
{
    m_partners = {partner(1, "有的客户")};
    makeCombo(false);
    focusField();
    // The first text finds nothing and is passed on. The second finds one record, so the callback
    // still runs but receives an empty string.
    for (const QString &text : {QStringLiteral("新客户"), QStringLiteral("有的")}) {
        search(text);
        auto *button = m_combo->dropDown()->findChild<ExIconButton *>(QStringLiteral("comboNotFound"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisibleTo(m_combo->dropDown()));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(m_combo->isOpen());
        focusField();
    }
    EXPECT_EQ(m_notFound, (QStringList{"新客户", ""}));
}

TEST_F(ComboSelectorTest, RowsOfAnyShapeAreListedAsTheyCome)
{
    m_pins = {partner(1, "置顶客户")};
    // A bare number, a bare text, an object with a numeric name and no id, and one whose id is
    // text. The box is empty in this test, so the handler lists them without reading a name or
    // phone.
    m_partners = {Json(7), Json("文本"), Json{{"name", 5}, {"tel", nullptr}},
                  Json{{"id", "3"}, {"name", "编号是文本"}}};
    makeCombo();
    QTest::mouseClick(m_combo->dropButton(), Qt::LeftButton);
    ASSERT_TRUE(waitOpen());
    const QList<QWidget *> rows = recordRows();
    ASSERT_EQ(rows.size(), 5);
    QStringList names;
    for (QWidget *row : rows)
        names << row->findChild<SuperRichText *>(QStringLiteral("comboRowName"))->plainText();
    // Values that are not objects get a row with an empty name, and the number 5 is shown as text.
    // None of them is dropped, so the rows stay in step with the records.
    EXPECT_EQ(names, (QStringList{"置顶客户", "", "", "5", "编号是文本"}));
    EXPECT_EQ(rows[4]->findChild<ExIconButton *>(QStringLiteral("comboPin")), nullptr) << "no integer id, no pin";
    QTest::mouseClick(rows[1], Qt::LeftButton);
    ASSERT_EQ(m_selected.size(), 1);
    // The callback receives the record just as it was served, and the box is left empty since
    // there is no name to show.
    EXPECT_EQ(m_selected[0], Json(7));
    EXPECT_EQ(m_combo->text(), QString());
}

} // namespace
