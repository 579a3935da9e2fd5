#include "widgets/list/goods_class_side_bar.h"

#include "util/env.h"
#include "util/qstring_print.h"
#include "widgets/list/tree_panel_fixture.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

Json classRow(qint64 id, const char *name, qint64 parId, int sons)
{
    return Json{{"id", id}, {"name", name}, {"par_id", parId}, {"son_count", sons}};
}

// The children of each class as the server gives them. C says it has a child but lists none.
Json childrenOf(qint64 parId)
{
    switch (parId) {
    case 0:
        return Json::array({classRow(1, "A", 0, 2), classRow(2, "B", 0, 0), classRow(3, "C", 0, 1)});
    case 1:
        return Json::array({classRow(11, "A1", 1, 1), classRow(12, "A2", 1, 0)});
    case 11:
        return Json::array({classRow(111, "A1x", 11, 0)});
    // Class 3 ends here with an empty list although its row has a son_count of 1, so a tap on C
    // selects it without opening anything.
    default:
        return Json::array();
    }
}

class ClassSideBar : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        ENV::desktopMode = false;
        Routes::resetForTest();
        m_nav = Routes::inst().navigatorKey();
        m_nav->resize(400, 700);
        m_nav->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_nav));
        // The home label stays under the page of the side bar, so depth is 2 with the page open
        // and 1 once it is left.
        Routes::inst().removeUntil(new QLabel("home"));
        server.on("GET", "base/goods_class/list", [this](const StandinServer::Request &r) {
            // A request without par_id keeps -1, which no class has, and gets an empty list rather
            // than the top level.
            qint64 parId = -1;
            for (const auto &[k, v] : r.queryItems)
                if (k == QLatin1String("par_id"))
                    parId = v.toLongLong();
            auto reply = StandinServer::Reply::json(ok(childrenOf(parId)));
            // m_hold is read on each request, so a test can change it halfway; the rows of a held
            // reply are already fixed here and only their delivery waits.
            reply.held = m_hold.contains(parId);
            return reply;
        });
    }

    void TearDown() override
    {
        // Replies a test still holds are let go before the server's fixture is taken down.
        server.releaseHeld();
        Routes::resetForTest();
        ENV::desktopMode = true;
        HttpFixture::TearDown();
    }

    // The side bar on a page of its own, once its first list is in.
    GoodsClassSideBar *openSideBar()
    {
        m_page = new QWidget;
        auto *layout = new QVBoxLayout(m_page);
        layout->setContentsMargins(0, 0, 0, 0);
        m_bar = new GoodsClassSideBar({.onChanged = [this](const GoodsClassData &c) { told << c.name; }});
        layout->addWidget(m_bar, 0, Qt::AlignLeft);
        // The task is kept because it becomes ready when the page is left, which the Back test
        // waits for.
        m_pageTask.emplace(Routes::inst().to(m_page));
        // Four entries are 全部 and the three top-level classes; 全部 is added by the bar, not sent by
        // the server.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_bar->list().entries().size() == 4; }, 3000));
        QApplication::processEvents();
        return m_bar;
    }

    // Each entry as dashes for its level, its name, and "+" when opened; "*" marks the selected.
    QStringList shown() const
    {
        // An entry indents by three spaces a level, so A1x with six spaces, opened and selected,
        // would read "--A1x+*". The selection is matched by serial, not by name.
        QStringList out;
        const auto *selected = m_bar->list().selectedEntry();
        for (const auto &e : m_bar->list().entries())
            out << QString(int(e.data.space.size()) / 3, '-') + e.data.name + (e.data.expand ? "+" : "") +
                       (selected && selected->serial == e.serial ? "*" : "");
        return out;
    }

    void tap(const QString &name)
    {
        // The index in entries() is also the index of the entry's widget. The first entry of that
        // name is tapped, so names in the test data must differ.
        const auto &entries = m_bar->list().entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].data.name == name) {
                QWidget *w = m_bar->entryWidget(int(i));
                ASSERT_NE(w, nullptr);
                QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
                return;
            }
        }
        FAIL() << "no entry " << name.toStdString();
    }

    int loadsOf(qint64 parId) const
    {
        int n = 0;
        for (const auto &r : server.requestsTo(QStringLiteral("base/goods_class/list")))
            for (const auto &[k, v] : r.queryItems)
                n += k == QLatin1String("par_id") && v.toLongLong() == parId;
        return n;
    }

    void shot(const QString &name) const { saveShot(m_nav, name); }

    RouteNavigator *m_nav = nullptr;
    QWidget *m_page = nullptr;
    GoodsClassSideBar *m_bar = nullptr;
    std::optional<QCoro::Task<QVariant>> m_pageTask;
    // Parent ids whose child lists the server holds back until releaseHeld.
    QSet<qint64> m_hold;
    QStringList told;
};

TEST_F(ClassSideBar, TapsOpenAndCloseClassesAndTellTheOwner)
{
    openSideBar();
    EXPECT_EQ(shown(), (QStringList{"全部*", "A", "B", "C"}));
    EXPECT_EQ(loadsOf(0), 1);
    EXPECT_TRUE(told.isEmpty()) << "the start tells nothing";
    EXPECT_EQ(m_bar->width(), 90);

    struct Step
    {
        const char *tap;
        QStringList shown;
        QStringList told; // what the owner heard since the step before
    };
    // The steps share one bar, and each starts from the state the step before left. Closing the
    // selected A tells nothing, but closing A while A1 is selected moves the selection up to A and
    // tells "A".
    const Step steps[] = {
        {"全部", {"全部*", "A", "B", "C"}, {}},
        {"A", {"全部", "A+*", "-A1", "-A2", "B", "C"}, {"A"}},
        {"A", {"全部", "A*", "B", "C"}, {}},
        {"A", {"全部", "A+*", "-A1", "-A2", "B", "C"}, {"A"}},
        {"A1", {"全部", "A+", "-A1+*", "--A1x", "-A2", "B", "C"}, {"A1"}},
        {"A", {"全部", "A*", "B", "C"}, {"A"}},
        {"B", {"全部", "A", "B*", "C"}, {"B"}},
        {"B", {"全部", "A", "B*", "C"}, {}},
        {"C", {"全部", "A", "B", "C*"}, {"C"}},
        {"全部", {"全部*", "A", "B", "C"}, {"全部"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.tap);
        const QStringList before = told;
        const quint64 firstSerial = m_bar->list().entries().front().serial;
        // 全部 reloads only when it was not already selected. The first step expects nothing told
        // and so no reload; the last expects "全部" and so waits for one.
        const bool reloads = QString::fromUtf8(s.tap) == "全部" && s.told.size() == 1;
        tap(QString::fromUtf8(s.tap));
        // After a reload the names are the same as before, so only a new serial on the first entry
        // shows that the fresh list has arrived.
        if (reloads)
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_bar->list().entries().front().serial != firstSerial; }, 3000))
                << "the top level comes anew";
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == before.size() + s.told.size(); }, 3000))
            << told.join(' ').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == s.shown; }, 3000)) << shown().join(' ').toStdString();
        EXPECT_EQ(told.mid(before.size()), s.told);
        if (QString::fromUtf8(s.tap) == "A1") {
            // Indents and the lines' flags of two levels.
            const auto &e = m_bar->list().entries();
            // The entries are now 全部, A, A1, A1x, A2, B, C, so 2 is A1, 3 is A1x and 4 is A2.
            EXPECT_EQ(e[2].data.space, QStringLiteral("   "));
            EXPECT_EQ(e[3].data.space, QStringLiteral("      "));
            EXPECT_FALSE(e[2].data.lastChild);
            EXPECT_TRUE(e[3].data.lastChild);
            EXPECT_TRUE(e[4].data.lastChild);
            EXPECT_FALSE(e[2].data.parentLinkLine) << "a child of a top-level class";
            EXPECT_TRUE(e[3].data.parentLinkLine) << "a child of A1, which is not A's last";
            shot("class_side_bar");
        }
    }
    // B has a son_count of 0 and is still asked once; the second tap on it sends no further
    // request.
    EXPECT_EQ(loadsOf(2), 1) << "B was asked for its children";
    EXPECT_EQ(loadsOf(0), 2) << "全部 loaded the top level again";
}

TEST_F(ClassSideBar, ALateChildListGoesUnderTheEntryThatAskedForIt)
{
    openSideBar();
    // Set only after the bar is open, so the top level came through and just A's children wait.
    m_hold = {1};
    tap("A");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
    tap("C");
    ASSERT_TRUE(QTest::qWaitFor([&] { return told == QStringList{"C"}; }, 3000));
    // A has neither mark yet: its children are still held, and the selection has moved on to C.
    EXPECT_EQ(shown(), (QStringList{"全部", "A", "B", "C*"}));
    server.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 2; }, 3000));
    EXPECT_EQ(shown(), (QStringList{"全部", "A+", "-A1", "-A2", "B", "C*"}));
    EXPECT_EQ(told.last(), QStringLiteral("C")) << "the owner hears the selection in force";

    // An entry gone by the time its answer comes takes nothing.
    m_hold = {11};
    tap("A1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
    tap("全部");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return shown() == QStringList{"全部*", "A", "B", "C"};
        },
        3000))
        << shown().join(' ').toStdString();
    // Counted after the reload, so the one further call can only come from the late answer; it
    // tells the owner again but adds no rows.
    const qsizetype heard = told.size();
    server.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == heard + 1; }, 3000));
    EXPECT_EQ(shown(), (QStringList{"全部*", "A", "B", "C"}));
}

TEST_F(ClassSideBar, BackReturnsToAllFirstAndLeavesThePageSecond)
{
    m_nav->resize(400, 150); // low enough for the opened list to scroll
    openSideBar();
    tap("A");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().size() == 6; }, 3000));
    QScrollBar *bar = m_bar->scrollView()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 3000));
    // Scrolled to the end first, so that a value of 0 later proves the bar went back to the top.
    bar->setValue(bar->maximum());
    ASSERT_EQ(m_nav->depth(), 2);

    const quint64 firstSerial = m_bar->list().entries().front().serial;
    QTest::keyClick(m_bar, Qt::Key_Back);
    // Checked without a wait: the owner hears of 全部 during the key press, before the reloaded list
    // is in.
    EXPECT_EQ(told, (QStringList{"A", "全部"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_bar->list().entries().front().serial != firstSerial; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return shown() == QStringList{"全部*", "A", "B", "C"};
        },
        3000))
        << shown().join(' ').toStdString();
    EXPECT_EQ(loadsOf(0), 2);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(m_nav->depth(), 2) << "the page stays";

    // With 全部 selected, Back is left to the navigator, which closes the page and finishes its
    // task; the owner hears nothing more.
    QTest::keyClick(m_bar, Qt::Key_Back);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pageTask->isReady(); }, 3000));
    EXPECT_EQ(m_nav->depth(), 1);
    EXPECT_EQ(told.size(), 2);
}

} // namespace
