#include "widgets/list/super_selector.h"

#include "model/tp_model.h"
#include "network/http_fixture.h"
#include "util/env.h"
#include "util/firm_config_scope.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_footer.h"
#include "widgets/route/routes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

Json customer(int id, const QString &name, int status = 1)
{
    return Json{{"id", id},
                {"name", name.toStdString()},
                {"tel", QStringLiteral("139%1").arg(id, 4, 10, QLatin1Char('0')).toStdString()},
                {"status", status}};
}

// The stand-in's customer list: 张三, 李四, 张五 (stopped), 王六, 赵七, then 客户6 to 客户20, in
// pages; "q" keeps the records whose name or phone holds one of its comma-separated parts, "id"
// the one record of that id.
class SuperSelectorTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        FirmConfigValues v;
        v.decimalTotal = 2;
        m_config.emplace(v);
        clearStored();
        ENV::desktopMode = true;
        DialogEnv::setDesktopMode(true);
        Routes::resetForTest();
        m_window = std::make_unique<QWidget>();
        (new QVBoxLayout(m_window.get()))->addWidget(Routes::inst().navigatorKey());
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        m_window->resize(420, 640);
        Routes::inst().removeUntil(new QLabel(QStringLiteral("home")));
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        installDialogSeam(m_window.get());
        uiSeam().toast = [this](const QString &m, int ms) { events << QStringLiteral("toast:%1:%2").arg(m).arg(ms); };
        SuperSelector::startPause = [this](int ms, QObject *context, std::function<void()> then) {
            m_pauses.append({ms, context, std::move(then)});
        };
        const QStringList names{"张三", "李四", "张五", "王六", "赵七"};
        for (int id = 1; id <= 20; ++id)
            m_all << customer(id, id <= 5 ? names[id - 1] : QStringLiteral("客户%1").arg(id), id == 3 ? 0 : 1);
        server.on("GET", "base/customer/list", [this](const StandinServer::Request &r) {
            const QStringList parts = r.query.queryItemValue("q", QUrl::FullyDecoded).split(',', Qt::SkipEmptyParts);
            const QString id = r.query.queryItemValue("id");
            QList<Json> hits;
            for (const Json &row : m_all) {
                const QString name = QString::fromStdString(row["name"].get<std::string>());
                const QString tel = QString::fromStdString(row["tel"].get<std::string>());
                const bool match = parts.isEmpty() || std::any_of(parts.begin(), parts.end(), [&](const QString &p) {
                                       return name.contains(p) || tel.contains(p);
                                   });
                if (match && (id.isEmpty() || QString::number(row["id"].get<int>()) == id))
                    hits << row;
            }
            const int page = r.query.queryItemValue("page").toInt();
            const int size = r.query.queryItemValue("page_size").toInt();
            Json data = Json::array();
            for (qsizetype i = qsizetype(page - 1) * size; i < hits.size() && i < qsizetype(page) * size; ++i)
                data.push_back(hits[i]);
            auto reply = StandinServer::Reply::json(ok(data));
            reply.held = m_holdNext > 0 && m_holdNext--;
            return reply;
        });
    }

    void TearDown() override
    {
        SuperSelector::startPause = nullptr;
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        m_window.reset();
        Routes::resetForTest();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        m_config.reset();
        clearStored();
        HttpFixture::TearDown();
    }

    static void clearStored()
    {
        Prefs::getInstance().remove(kKey);
        Prefs::getInstance().remove(kKey + QStringLiteral("_searchStr"));
    }

    static UiSelectorOptions options(bool multiple = false)
    {
        UiSelectorOptions o = TpModel::mergeSelectorOptions();
        o.pageSize = 10;
        o.recentKey = kKey;
        o.multiple = multiple;
        o.extraParams = Json{{"status", 1}};
        return o;
    }

    // Opens a selector through the seam, as a model does, and waits for its first page.
    QCoro::Task<std::optional<Json>> open(UiSelectorOptions o)
    {
        auto task = uiSelect(std::move(o));
        EXPECT_TRUE(QTest::qWaitFor([&] { return (m_page = selector()) != nullptr; }, 3000));
        if (m_page && m_page->paging().loading && m_holdNext == 0)
            EXPECT_TRUE(waitIdle());
        return task;
    }

    SuperSelector *selector() const { return qobject_cast<SuperSelector *>(Routes::inst().navigatorKey()->top()); }

    bool waitIdle() const
    {
        return QTest::qWaitFor([this] { return m_page && !m_page->paging().loading; }, 3000);
    }

    static std::optional<Json> answerOf(QCoro::Task<std::optional<Json>> &task)
    {
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 3000)) {
            ADD_FAILURE() << "the selector did not answer";
            Routes::inst().back();
        }
        return QCoro::waitFor(std::move(task));
    }

    // Ends every pause started so far, in the order they started.
    void endPauses()
    {
        const auto pauses = std::exchange(m_pauses, {});
        for (const Pause &p : pauses) {
            EXPECT_EQ(p.ms, 200);
            if (p.context)
                p.then();
        }
    }

    // Query items of every list request, in order, without the signature's.
    QStringList queries() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo("base/customer/list")) {
            QStringList items;
            for (const auto &[k, v] : r.queryItems)
                if (k != "timestamp" && k != "sign")
                    items << k + '=' + QUrl::fromPercentEncoding(v.toUtf8());
            out << items.join('&');
        }
        return out;
    }

    QWidget *searchField() const { return m_page->searchBox()->field(); }

    // One key press per character, as a keyboard (or an input method's commit) gives it.
    void type(const QString &text) const
    {
        if (!searchField()->hasFocus()) {
            // The box selects its text a turn after it takes the focus, before a user types.
            searchField()->setFocus();
            QApplication::processEvents();
        }
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, searchField(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QStringList shownRows() const
    {
        QStringList out;
        for (int i = 0; i < m_page->list()->rowCount(); ++i)
            out << m_page->list()->rowText(i);
        return out;
    }

    void tapRow(int row) const
    {
        SuperSelectorList *list = m_page->list();
        ASSERT_LT(row, list->rowCount());
        list->setCurrentRow(row); // scrolls it into view
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    }

    QList<ExIconButton *> chips(const char *name) const
    {
        return m_page->findChildren<ExIconButton *>(QString::fromLatin1(name));
    }
    static QString chipText(ExIconButton *chip) { return qobject_cast<QLabel *>(chip->textWidget())->text(); }
    QStringList chipTexts(const char *name) const
    {
        QStringList out;
        for (ExIconButton *c : chips(name))
            out << chipText(c);
        return out;
    }
    static void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    static QList<qint64> ids(const QList<Json> &records)
    {
        QList<qint64> out;
        for (const Json &r : records)
            out << r["id"].get<qint64>();
        return out;
    }
    static QList<qint64> storedVisits()
    {
        return ids(Prefs::getInstance().getObjectList(kKey).value_or(QList<Json>()));
    }
    static QString storedSearches() { return Prefs::getInstance().getString(kKey + "_searchStr").value_or("<none>"); }

    void shot(const QString &name) const
    {
        QApplication::processEvents();
        const QByteArray dir = qgetenv("ERP_SHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromUtf8(dir));
            m_window->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
        }
    }

    struct Pause
    {
        int ms;
        QPointer<QObject> context;
        std::function<void()> then;
    };
    static inline const QString kKey = QStringLiteral("SelectorTestRecent");
    std::unique_ptr<QWidget> m_window;
    std::optional<FirmConfigScope> m_config;
    QList<Json> m_all;
    QList<Pause> m_pauses;
    int m_holdNext = 0;
    SuperSelector *m_page = nullptr;
};

TEST_F(SuperSelectorTest, ABurstOfTypingSearchesOnceAndEmptyingTheBoxReloadsAtOnce)
{
    auto task = open(options());
    ASSERT_TRUE(m_page);
    EXPECT_EQ(queries(), QStringList{"status=1&page=1&page_size=10"});
    EXPECT_EQ(m_page->list()->rowCount(), 10);
    EXPECT_EQ(m_page->list()->rowText(0), QStringLiteral("电话：1390001\n客户：张三"));
    EXPECT_EQ(m_page->list()->rowText(2), QStringLiteral("电话：1390003\n客户：张五 | 停用"));

    type(QStringLiteral("张三"));
    type(QStringLiteral("1"));
    EXPECT_EQ(m_pauses.size(), 3);
    EXPECT_FALSE(m_page->paging().loading) << "nothing is asked before the pause ends";
    endPauses();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(queries().last(), QStringLiteral("status=1&page=1&page_size=10&q=张三1"));
    EXPECT_EQ(queries().size(), 2);
    EXPECT_TRUE(shownRows().isEmpty());

    // Deleting back to empty asks the whole list at the last key, before any pause ends.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(searchField(), Qt::Key_Backspace);
    EXPECT_EQ(m_page->searchBox()->text(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return queries().size() == 3; }, 3000));
    EXPECT_EQ(queries().last(), QStringLiteral("status=1&page=1&page_size=10"));
    endPauses();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(queries().size(), 3) << "the pauses of the deleted texts search nothing";
    EXPECT_EQ(m_page->list()->rowCount(), 10);
    shot("super_selector_list");

    // Down from the box walks into the list; Enter chooses the current row.
    type(QStringLiteral("李"));
    endPauses();
    ASSERT_TRUE(waitIdle());
    QTest::keyClick(searchField(), Qt::Key_Down);
    QTest::keyClick(m_page->list(), Qt::Key_Return);
    const std::optional<Json> chosen = answerOf(task);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, m_all[1]) << "the record as the server sent it";
}

TEST_F(SuperSelectorTest, ASearchTypedDuringALoadRunsAfterItAndOnlyItsRecordsShow)
{
    m_holdNext = 1;
    auto task = open(options());
    ASSERT_TRUE(m_page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 3000));
    EXPECT_EQ(m_page->list()->footer()->shownText(), QStringLiteral("加载中..."));
    type(QStringLiteral("李"));
    endPauses();
    EXPECT_EQ(queries().size(), 1) << "one load at a time";

    std::vector<int> shownCounts;
    QObject::connect(m_page->list()->verticalScrollBar(), &QScrollBar::rangeChanged, m_page,
                     [&] { shownCounts.push_back(m_page->list()->rowCount()); });
    server.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return queries().size() == 2 && !m_page->paging().loading; }, 3000));
    EXPECT_EQ(queries().last(), QStringLiteral("status=1&page=1&page_size=10&q=李"));
    EXPECT_EQ(shownRows(), QStringList{"电话：1390002\n客户：李四"});
    for (int count : shownCounts)
        EXPECT_LE(count, 1) << "the overtaken page was never shown";
    Routes::inst().back();
    EXPECT_EQ(answerOf(task), std::nullopt);
}

TEST_F(SuperSelectorTest, TheTenthSearchPushesOutTheOldestAndAChosenVisitMovesFirst)
{
    QStringList nine;
    for (int i = 9; i >= 1; --i)
        nine << QStringLiteral("s%1").arg(i);
    Prefs::getInstance().putString(kKey + "_searchStr", nine.join(','));
    Prefs::getInstance().putObjectList(kKey, {m_all[3], m_all[4], m_all[1], m_all[6]});

    auto task = open(options());
    ASSERT_TRUE(m_page);
    EXPECT_EQ(chipTexts("searchChip"), nine);
    EXPECT_EQ(chipTexts("visitChip"), (QStringList{"王六", "赵七", "李四", "客户7"}));
    shot("super_selector_recent");

    type(QStringLiteral("李"));
    EXPECT_FALSE(m_page->findChild<QWidget *>("recentSearches")->isVisible()) << "typing hides the recents";
    EXPECT_FALSE(m_page->findChild<QWidget *>("recentVisits")->isVisible());
    endPauses();
    ASSERT_TRUE(waitIdle());
    tapRow(0);
    EXPECT_EQ((*answerOf(task))["id"], 2);

    EXPECT_EQ(storedSearches(), QStringLiteral("李,s9,s8,s7,s6,s5,s4,s3,s2"));
    EXPECT_EQ(storedVisits(), (QList<qint64>{2, 4, 5, 7}));
}

TEST_F(SuperSelectorTest, RecentSearchChipsSearchWithoutTheBoxAndACommaMakesSeveral)
{
    auto first = open(options());
    ASSERT_TRUE(m_page);
    type(QStringLiteral("张,李"));
    endPauses();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_page->list()->rowCount(), 3);
    tapRow(2);
    EXPECT_EQ((*answerOf(first))["id"], 3);
    EXPECT_EQ(storedSearches(), QStringLiteral("张,李"));

    auto second = open(options());
    ASSERT_TRUE(m_page);
    EXPECT_EQ(m_page->recentSearches(), (QStringList{"张", "李"}));
    EXPECT_EQ(chipTexts("visitChip"), QStringList{"张五"});
    tap(chips("searchChip").value(1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(queries().last(), QStringLiteral("status=1&page=1&page_size=10&q=李"));
    EXPECT_EQ(m_page->searchBox()->text(), QString()) << "the chip's text stays out of the box";
    EXPECT_TRUE(m_page->findChild<QWidget *>("recentSearches")->isVisible());
    EXPECT_FALSE(m_page->findChild<QWidget *>("recentVisits")->isVisible()) << "a lit chip hides the visits";
    // A tap on the lit chip goes back to the whole list.
    tap(chips("searchChip").value(1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(queries().last(), QStringLiteral("status=1&page=1&page_size=10"));
    EXPECT_TRUE(m_page->findChild<QWidget *>("recentVisits")->isVisible());

    tap(m_page->findChild<QWidget *>("clearRecentSearches"));
    EXPECT_EQ(storedSearches(), QString());
    EXPECT_FALSE(m_page->findChild<QWidget *>("recentSearches")->isVisible());
    Routes::inst().back();
    EXPECT_EQ(answerOf(second), std::nullopt);
}

TEST_F(SuperSelectorTest, ARecentVisitIsAskedForAgainBeforeItIsChosen)
{
    struct Case
    {
        const char *name;
        Json visit;
        bool asked;
        const char *toast; // none: the fresh record is the answer
    };
    const QList<Case> cases{
        {"fresh copy chosen", Json{{"id", 2}, {"name", "李四（旧）"}}, true, nullptr},
        {"gone from the server", Json{{"id", 99}, {"name", "已删"}}, true, "所选项已删除或权限限制"},
        {"id is no integer", Json{{"id", "2"}, {"name", "坏"}}, false, "所选项已删除或权限限制"},
        {"stopped", Json{{"id", 3}, {"name", "张五"}}, true, "所选项已停用"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::getInstance().putObjectList(kKey, {c.visit, m_all[4]});
        events.clear();
        auto task = open(options());
        ASSERT_TRUE(m_page);
        const qsizetype before = queries().size();
        tap(chips("visitChip").value(0));
        if (c.asked) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return queries().size() == before + 1; }, 3000));
            EXPECT_TRUE(queries().last().startsWith(
                QStringLiteral("status=1&id=%1&page=1&page_size=1").arg(QString::fromStdString(c.visit["id"].dump()))));
        }
        if (!c.toast) {
            EXPECT_EQ(answerOf(task), m_all[1]);
            EXPECT_EQ(Prefs::getInstance().getObjectList(kKey)->first(), m_all[1]) << "the fresh copy is kept";
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, 3000));
        EXPECT_EQ(events, QStringList{QStringLiteral("toast:%1:4000").arg(QString::fromUtf8(c.toast))});
        EXPECT_EQ(queries().size(), before + (c.asked ? 1 : 0));
        EXPECT_EQ(Prefs::getInstance().getObjectList(kKey), (QList<Json>{c.visit, m_all[4]})) << "stored lists stay";
        EXPECT_EQ(selector(), m_page) << "the page stays open";
        Routes::inst().back();
        EXPECT_EQ(answerOf(task), std::nullopt);
    }
}

TEST_F(SuperSelectorTest, MultipleChoiceTogglesRowsAndConfirmsThemInOrder)
{
    Prefs::getInstance().putObjectList(kKey, {m_all[0]});
    auto task = open(options(true));
    ASSERT_TRUE(m_page);
    for (int row : {1, 0, 1, 3})
        tapRow(row);
    EXPECT_EQ(ids(m_page->selection()), (QList<qint64>{1, 4})) << "a tap on a chosen row removes it";
    auto *confirm = m_page->findChild<ExIconButton *>("selectorConfirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(confirm->textWidget())->text(), QStringLiteral("已选2个"));
    EXPECT_EQ(chipTexts("visitChip"), QStringList{"张三 √"});
    shot("super_selector_multiple");
    tap(confirm);
    const std::optional<Json> chosen = answerOf(task);
    ASSERT_TRUE(chosen && chosen->is_array());
    EXPECT_EQ(*chosen, Json::array({m_all[0], m_all[3]}));
    EXPECT_EQ(storedVisits(), (QList<qint64>{4, 1})) << "the last chosen first";

    // Back answers none, whatever was chosen; an empty confirm answers an empty list.
    UiSelectorOptions o = options(true);
    o.selectedItems = QList<Json>{m_all[5]};
    auto back = open(o);
    ASSERT_TRUE(m_page);
    EXPECT_EQ(qobject_cast<QLabel *>(m_page->findChild<ExIconButton *>("selectorConfirm")->textWidget())->text(),
              QStringLiteral("已选1个"));
    tapRow(6);
    QTest::keyClick(searchField(), Qt::Key_Escape);
    EXPECT_EQ(answerOf(back), std::nullopt);

    auto none = open(options(true));
    ASSERT_TRUE(m_page);
    tap(m_page->findChild<ExIconButton *>("selectorConfirm"));
    EXPECT_EQ(answerOf(none), Json::array());
}

TEST_F(SuperSelectorTest, PagesFollowAtTheEndUntilAShortOrEmptyPage)
{
    auto task = open(options());
    ASSERT_TRUE(m_page);
    QScrollBar *bar = m_page->list()->verticalScrollBar();
    for (int expected : {20, 20}) {
        bar->setValue(bar->maximum());
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(m_page->list()->rowCount(), expected);
    }
    EXPECT_EQ(queries(), (QStringList{"status=1&page=1&page_size=10", "status=1&page=2&page_size=10",
                                      "status=1&page=3&page_size=10"}));
    EXPECT_TRUE(m_page->paging().noMore) << "a full last page is followed by an empty one";
    EXPECT_EQ(m_page->list()->footer()->shownText(), QStringLiteral("全部共20条数据"));
    bar->setValue(0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(queries().size(), 3);
    Routes::inst().back();
    EXPECT_EQ(answerOf(task), std::nullopt);
}

TEST_F(SuperSelectorTest, NothingFoundOffersTheAddButtonOnlyWhenThereIsOne)
{
    QStringList added;
    UiSelectorOptions o = options();
    o.onAdd = [&](const QString &text) { added << text; };
    auto task = open(o);
    ASSERT_TRUE(m_page);
    type(QStringLiteral("无此人"));
    endPauses();
    ASSERT_TRUE(waitIdle());
    auto *notFound = m_page->findChild<QWidget *>("selectorNotFound");
    ASSERT_TRUE(notFound->isVisible());
    EXPECT_EQ(qobject_cast<QLineEdit *>(searchField())->selectedText(), QString()) << "typing goes on where it was";
    auto *add = m_page->findChild<ExIconButton *>("selectorAdd");
    EXPECT_EQ(qobject_cast<QLabel *>(add->textWidget())->text(), QStringLiteral("新增：无此人"));
    shot("super_selector_not_found");
    tap(add);
    EXPECT_EQ(added, QStringList{"无此人"});
    Routes::inst().back();
    EXPECT_EQ(answerOf(task), std::nullopt);

    // Without onAdd the list stays, with the end line; a refused page ends the paging too.
    server.onJson("GET", "base/customer/list", Json{{"retCode", -1}, {"msg", "服务忙"}});
    events.clear();
    auto refused = open(options());
    ASSERT_TRUE(m_page);
    EXPECT_EQ(events, QStringList{"toast:服务忙:8000"});
    EXPECT_TRUE(m_page->paging().noMore);
    EXPECT_FALSE(m_page->findChild<QWidget *>("selectorNotFound")->isVisible());
    EXPECT_EQ(m_page->list()->footer()->shownText(), QStringLiteral("全部共0条数据"));
    Routes::inst().back();
    EXPECT_EQ(answerOf(refused), std::nullopt);
}

TEST_F(SuperSelectorTest, OnSelectKeepsThePageOpenAndSavesTheVisit)
{
    QList<QPair<Json, int>> selected;
    UiSelectorOptions o = options();
    o.onSelect = [&](const Json &record, const QList<Json> &loaded) { selected.append({record, int(loaded.size())}); };
    auto task = open(o);
    ASSERT_TRUE(m_page);
    tapRow(4);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].first, m_all[4]);
    EXPECT_EQ(selected[0].second, 10);
    EXPECT_EQ(storedVisits(), QList<qint64>{5});
    EXPECT_EQ(selector(), m_page);
    Routes::inst().back();
    EXPECT_EQ(answerOf(task), std::nullopt);
}

} // namespace
