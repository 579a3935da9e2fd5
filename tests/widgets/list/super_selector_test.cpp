#include "widgets/list/super_selector.h"

#include "model/tp_model.h"
#include "network/http_fixture.h"
#include "util/firm_config_scope.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/text/super_rich_text.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

Json customerRow(int id, const char *name, const char *tel, double debt = 0)
{
    return Json{{"id", id}, {"name", name}, {"tel", tel}, {"debt", debt}, {"status", id == 3 ? 0 : 1}};
}

// The stand-in's customer list: rows 1 to 5 in pages, filtered by "q".
class SuperSelectorTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        FirmConfigValues v;
        v.decimalTotal = 2;
        v.dateFormat = QStringLiteral("yyyy-MM-dd");
        m_config.emplace(v);
        Prefs::getInstance().remove(kKey);
        Prefs::getInstance().remove(kKey + QStringLiteral("_searchStr"));
        m_root = std::make_unique<QWidget>();
        m_root->resize(900, 760);
        m_root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_root.get()));
        installDialogSeam(m_root.get());
        DialogEnv::setDesktopMode(true);
        uiSeam().toast = [this](const QString &m, int ms) { events << QStringLiteral("toast:%1:%2").arg(m).arg(ms); };
        server.on("GET", "base/customer/list", [](const StandinServer::Request &r) {
            const QList<Json> all{customerRow(1, "张三", "13900001111", 12.5), customerRow(2, "李四", "13800002222"),
                                  customerRow(3, "张五", "13700003333"), customerRow(4, "王六", "13600004444"),
                                  customerRow(5, "赵七", "13500005555", -3)};
            const QString q = r.query.queryItemValue("q", QUrl::FullyDecoded);
            QList<Json> hits;
            for (const Json &row : all)
                if (q.isEmpty() || QString::fromStdString(row["name"].get<std::string>()).contains(q) ||
                    QString::fromStdString(row["tel"].get<std::string>()).contains(q))
                    hits << row;
            const int page = r.query.queryItemValue("page").toInt();
            const int size = r.query.queryItemValue("page_size").toInt();
            Json data = Json::array();
            for (qsizetype i = qsizetype(page - 1) * size; i < hits.size() && i < qsizetype(page) * size; ++i)
                data.push_back(hits[i]);
            return StandinServer::Reply::json(ok(data));
        });
    }

    void TearDown() override
    {
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        m_config.reset();
        Prefs::getInstance().remove(kKey);
        Prefs::getInstance().remove(kKey + QStringLiteral("_searchStr"));
        HttpFixture::TearDown();
    }

    static UiSelectorOptions options(bool multiple = false)
    {
        UiSelectorOptions o = TpModel::mergeSelectorOptions();
        o.pageSize = 2;
        o.recentKey = kKey;
        o.multiple = multiple;
        o.query = Json{{"status", 1}};
        return o;
    }

    SuperSelector *openSelector() const
    {
        SuperSelector *s = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (s = m_root->findChild<SuperSelector *>()) != nullptr; }, 3000));
        return s;
    }

    static bool waitIdle(SuperSelector *s)
    {
        return QTest::qWaitFor([s] { return !s->isLoading(); }, 3000);
    }

    // Page and search of every list request, in order.
    QStringList pages() const
    {
        QStringList out;
        for (const auto &r : server.requestsTo("base/customer/list")) {
            QStringList items;
            for (const auto &[k, v] : r.queryItems)
                if (k != "timestamp" && k != "sign")
                    items << k + '=' + v;
            out << items.join('&');
        }
        return out;
    }

    static QListWidgetItem *itemFor(QListWidget *list, int id)
    {
        for (int i = 0; i < list->count(); ++i) {
            const QString data = list->item(i)->data(Qt::UserRole + 1).toString();
            if (!data.isEmpty() && Json::parse(data.toStdString())["id"] == id)
                return list->item(i);
        }
        return nullptr;
    }

    // What each row shows: its text, and its notes after " | ".
    static QStringList rowTexts(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) {
            QWidget *w = list->itemWidget(list->item(i));
            if (!w)
                continue;
            QString text = w->findChild<SuperRichText *>("rowText")->plainText();
            for (auto *note : w->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
                if (!qobject_cast<SuperRichText *>(note))
                    text += " | " + note->text();
            out << text;
        }
        return out;
    }

    static void click(QListWidget *list, QListWidgetItem *item)
    {
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    void shot(const QString &name) const
    {
        QApplication::processEvents();
        const QByteArray dir = qgetenv("ERP_SHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromUtf8(dir));
            m_root->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
        }
    }

    static inline const QString kKey = QStringLiteral("SelectorTestRecent");
    std::unique_ptr<QWidget> m_root;
    std::optional<FirmConfigScope> m_config;
};

TEST_F(SuperSelectorTest, SearchesPagesAndAnswersTheRowChosenByKeyboard)
{
    auto task = uiSelect(options());
    SuperSelector *s = openSelector();
    ASSERT_TRUE(s && waitIdle(s));
    EXPECT_EQ(s->rows().size(), 2);
    EXPECT_TRUE(s->hasMore());
    QCoro::waitFor(s->loadMore());
    QCoro::waitFor(s->loadMore());
    EXPECT_EQ(s->rows().size(), 5);
    EXPECT_FALSE(s->hasMore()); // the third page held fewer rows than a page
    QCoro::waitFor(s->loadMore());
    EXPECT_EQ(pages(), (QStringList{"page=1&page_size=2&q=&status=1", "page=2&page_size=2&q=&status=1",
                                    "page=3&page_size=2&q=&status=1"}));

    // The row builder's text: captions, the search hits, the debt at the end; a stopped row says so.
    EXPECT_EQ(rowTexts(s->list()),
              (QStringList{"电话：13900001111\n客户：张三 | 欠款：12.5", "电话：13800002222\n客户：李四",
                           "电话：13700003333\n客户：张五 | 停用", "电话：13600004444\n客户：王六",
                           "电话：13500005555\n客户：赵七 | 欠款：-3"}));

    s->searchField()->setFocus();
    QTest::keyClicks(s->searchField(), QStringLiteral("3333"));
    QTest::keyClick(s->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitIdle(s));
    EXPECT_EQ(pages().last(), QStringLiteral("page=1&page_size=2&q=3333&status=1"));
    ASSERT_EQ(s->rows().size(), 1);
    EXPECT_FALSE(s->hasMore());
    QWidget *hit = s->list()->itemWidget(s->list()->item(0));
    ASSERT_NE(hit, nullptr);
    const auto spans = hit->findChild<SuperRichText *>("rowText")->spans();
    ASSERT_GE(spans.size(), 6);
    EXPECT_EQ(spans[2], (MarkedSpan{QStringLiteral("1370000"), -1}));
    EXPECT_EQ(spans[3], (MarkedSpan{QStringLiteral("3333"), 0}));
    EXPECT_EQ(spans[5], (MarkedSpan{QStringLiteral("客户："), 1}));
    shot("super_selector_search");

    QTest::keyClick(s->searchField(), Qt::Key_Down);
    QTest::keyClick(s->list(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }, 3000));
    const std::optional<Json> chosen = QCoro::waitFor(std::move(task));
    ASSERT_TRUE(chosen);
    EXPECT_EQ((*chosen)["id"], 3);
    EXPECT_EQ((*chosen)["name"], "张五");

    // The choice and its search are remembered; the next selector shows them first.
    EXPECT_EQ(Prefs::getInstance().getStringList(kKey + "_searchStr"), QStringList{"3333"});
    auto again = uiSelect(options());
    SuperSelector *next = openSelector();
    ASSERT_TRUE(next && waitIdle(next));
    ASSERT_EQ(next->recentRows().size(), 1);
    EXPECT_EQ(next->recentRows()[0]["id"], 3);
    EXPECT_EQ(next->list()->item(0)->text(), QStringLiteral("最近选择"));
    auto chips = m_root->findChildren<QPushButton *>("recentSearch");
    ASSERT_EQ(chips.size(), 1);
    shot("super_selector_recent");
    // A mouse click on a row answers it at once.
    click(next->list(), itemFor(next->list(), 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.isReady(); }, 3000));
    EXPECT_EQ((*QCoro::waitFor(std::move(again)))["id"], 2);
    const auto recent = Prefs::getInstance().getObjectList(kKey);
    ASSERT_TRUE(recent);
    ASSERT_EQ(recent->size(), 2);
    EXPECT_EQ((*recent)[0]["id"], 2);
    EXPECT_EQ((*recent)[1]["id"], 3);
}

TEST_F(SuperSelectorTest, MultipleChoiceAnswersTheCheckedRowsAndClosingAnswersNone)
{
    auto task = uiSelect(options(true));
    SuperSelector *s = openSelector();
    ASSERT_TRUE(s && waitIdle(s));
    click(s->list(), itemFor(s->list(), 2));
    click(s->list(), itemFor(s->list(), 1));
    click(s->list(), itemFor(s->list(), 2)); // unchecked again
    click(s->list(), itemFor(s->list(), 2));
    shot("super_selector_multiple");
    auto *okButton = m_root->findChild<QPushButton *>("selectorOk");
    ASSERT_NE(okButton, nullptr);
    QTest::mouseClick(okButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }, 3000));
    const std::optional<Json> chosen = QCoro::waitFor(std::move(task));
    ASSERT_TRUE(chosen && chosen->is_array());
    ASSERT_EQ(chosen->size(), 2u);
    EXPECT_EQ((*chosen)[0]["id"], 1);
    EXPECT_EQ((*chosen)[1]["id"], 2);

    auto closed = uiSelect(options());
    SuperSelector *other = openSelector();
    ASSERT_TRUE(other && waitIdle(other));
    QTest::keyClick(other->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isReady(); }, 3000));
    EXPECT_EQ(QCoro::waitFor(std::move(closed)), std::nullopt);
}

TEST_F(SuperSelectorTest, AFailedPageStopsPagingAndShowsTheClientsToast)
{
    server.onJson("GET", "base/customer/list", Json{{"retCode", -1}, {"msg", "服务忙"}});
    SuperSelector s(options());
    s.resize(400, 500);
    ASSERT_TRUE(waitIdle(&s));
    EXPECT_TRUE(s.rows().isEmpty());
    EXPECT_FALSE(s.hasMore());
    EXPECT_EQ(events, QStringList{"toast:服务忙:8000"});
    EXPECT_TRUE(s.findChild<QLabel *>("selectorEmpty")->isVisibleTo(&s));
}

} // namespace
