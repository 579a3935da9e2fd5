#include "pages/mall/widgets/limit_view_page.h"
#include "pages/mall/widgets/reach_view_page.h"
#include "pages/mall/widgets/special_view_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/mall/promote/promote_info_pages.h"
#include "widgets/card/ex_tile.h"
#include "widgets/editor/scope_int_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/picture_test_support.h"

#include <QLabel>
#include <QToolButton>

#include <functional>
#include <memory>

// The promotion widget editors in the phone layout against the stand-in, which lists two
// promotions of each kind: "春季" running and "清仓" stopped.
class PromoteViewPageTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        const Json list = Json::array({Json{{"id", 4}, {"name", "春季"}, {"begin_date", "2026-03-01"},
                                            {"end_date", "2026-03-31"}, {"status", 1}},
                                       Json{{"id", 5}, {"name", "清仓"}, {"begin_date", "2026-01-01"},
                                            {"end_date", "2026-01-31"}, {"status", 0}}});
        // The three kinds differ just in one path segment, so they share the same list. The 21
        // answered to a save is not what the route returns: the first test expects true.
        for (const char *kind : {"limit", "reach", "special"}) {
            const QString path = QStringLiteral("mall/%1/").arg(QLatin1String(kind));
            server.onJson("GET", path + QStringLiteral("list"), ok(list));
            server.onJson("POST", path + QStringLiteral("widget_info"), ok(21));
            server.onJson("PUT", path + QStringLiteral("widget_info"), ok(21));
        }
    }

    // The slot is passed by value so that the coroutine's own copy keeps it alive until the page
    // closes, even after open() has replaced the fixture's pointer.
    static QCoro::Task<void> run(QWidget *page, std::shared_ptr<QVariant> out)
    {
        *out = co_await Routes::inst().to(page);
    }

    PromoteViewPage *open(PromoteViewPage *page)
    {
        // A fresh slot for each opening starts out invalid, and a late answer from an earlier page
        // lands in that page's own slot.
        result = std::make_shared<QVariant>();
        run(page, result);
        EXPECT_EVENTUALLY(phoneTop() == page);
        settle();
        return page;
    }

    static void settle()
    {
        // Handling events can lead to further ones, hence several passes. The count is fixed and
        // no condition is awaited, so steps that hang on a reply use EXPECT_EVENTUALLY instead.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QString tileText() const
    {
        auto *tile = visible<ExTile>(QStringLiteral("promoteTile"));
        // The fallback text turns a missing tile into a readable mismatch instead of a null
        // dereference.
        return tile ? tile->titleLabel()->text() : QStringLiteral("<none>");
    }

    // Hidden sheets under the root are skipped, so a null answer means that no sheet is open; the
    // tests use it to check closing as well.
    ShowListWidget *sheet() const
    {
        for (auto *s : root()->findChildren<ShowListWidget *>())
            if (s->isVisible())
                return s;
        return nullptr;
    }

    ShowListWidget *openSheet() const
    {
        click(visible(QStringLiteral("promoteCard")));
        ShowListWidget *s = nullptr;
        // The assignment sits inside the polled condition, so s ends up with the last lookup and
        // stays null if no sheet appears. Callers assert on that.
        EXPECT_EVENTUALLY((s = sheet()) != nullptr);
        settle();
        return s;
    }

    QStringList sheetNames() const
    {
        QStringList out;
        if (ShowListWidget *s = sheet())
            for (QWidget *item : s->items())
                out << item->findChild<QLabel *>(QStringLiteral("promoteSheetName"))->text();
        return out;
    }

    void save() const
    {
        QTest::keyClick(phoneTop(), Qt::Key_S, Qt::AltModifier);
        settle();
    }

    // Each click looks the stepper up again instead of holding a pointer across settle(). A failed
    // assertion leaves this helper but not the calling test.
    void step(const char *row, bool plus, int times) const
    {
        for (int i = 0; i < times; ++i) {
            auto *stepper = visible(QString::fromLatin1(row))->findChild<ScopeIntEditor *>();
            ASSERT_NE(stepper, nullptr);
            click(plus ? stepper->plusButton() : stepper->minusButton());
            settle();
        }
    }

    // Holds an invalid QVariant until the current page's route gives an answer.
    std::shared_ptr<QVariant> result;
};

// A new limited-time widget: nothing is sent before a promotion is chosen; the sheet lists the
// stopped one marked "(已停用)", which can be chosen; the list is asked for once; the POST sends an
// empty home id with 2 columns and 1 row.
TEST_F(PromoteViewPageTest, NewLimitWidgetChoosesAStoppedPromotionAndPosts)
{
    ASSERT_NE(open(new LimitViewPage(MallLimitEntity{}, std::nullopt)), nullptr);
    EXPECT_EQ(tileText(), QStringLiteral("选择限时折扣方案"));
    save();
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("请先选择促销方案")});
    EXPECT_TRUE(server.requestsTo("mall/limit/widget_info").isEmpty());

    ShowListWidget *s = openSheet();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(sheetNames(), (QStringList{QStringLiteral("春季"), QStringLiteral("清仓(已停用)")}));
    saveShot(*root(), QStringLiteral("limit_sheet"));
    const auto asked = server.requestsTo("mall/limit/list");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(asked[0].query.queryItemValue("page_size"), QStringLiteral("100"));
    // The second row is the stopped promotion; its "(已停用)" mark belongs to the sheet and must not
    // reach the tile.
    click(s->items()[1]);
    EXPECT_EVENTUALLY(tileText() == QStringLiteral("清仓\n2026-01-01~2026-01-31"));
    settle();
    saveShot(*root(), QStringLiteral("limit_view_chosen"));

    s = openSheet();
    ASSERT_NE(s, nullptr);
    click(s->items()[0]);
    EXPECT_EVENTUALLY(tileText() == QStringLiteral("春季\n2026-03-01~2026-03-31"));
    // Still one request after the second opening, so the sheet reused the list it had loaded.
    EXPECT_EQ(server.requestsTo("mall/limit/list").size(), 1);

    save();
    EXPECT_EVENTUALLY(result->isValid());
    const auto sent = server.bodiesTo("POST", "mall/limit/widget_info");
    ASSERT_EQ(sent.size(), 1);
    // Comparing serialized text also catches extra or missing fields, such as a home_id left out
    // instead of sent as null.
    EXPECT_EQ(writeJsonText(sent[0]),
              writeJsonText(Json{{"home_id", nullptr}, {"id", 4}, {"goods_cols", 2}, {"goods_rows", 1}}));
    EXPECT_EQ(*result, QVariant(true));
}

// A stored widget PUTs with its home id and the same promotion, with the counts the steppers left
// (which stop at 3 columns and 6 rows).
TEST_F(PromoteViewPageTest, StoredWidgetPutsItsHomeIdAndNewCounts)
{
    MallReachEntity stored;
    stored.id = 4;
    stored.name = QStringLiteral("春季");
    stored.beginDate = QStringLiteral("2026-03-01");
    stored.endDate = QStringLiteral("2026-03-31");
    MallHomeData row;
    row.id = 40;
    row.goodsCols = 2;
    row.goodsRows = 5;
    open(new ReachViewPage(stored, row));
    // The reach tile keeps the dates in a label of their own, while the limit tile puts them on a
    // second line of its title.
    EXPECT_EQ(tileText(), QStringLiteral("春季"));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("promoteTileValue"))->text(), QStringLiteral("2026-03-01~2026-03-31"));
    // Two clicks each would give 4 columns and 7 rows from the stored 2 and 5; the second click
    // must have no effect, leaving 3 and 6.
    step("promoteColsRow", true, 2);
    step("promoteRowsRow", true, 2);
    save();
    EXPECT_EVENTUALLY(result->isValid());
    const auto sent = server.bodiesTo("PUT", "mall/reach/widget_info");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(writeJsonText(sent[0]),
              writeJsonText(Json{{"home_id", 40}, {"id", 4}, {"goods_cols", 3}, {"goods_rows", 6}}));
    EXPECT_TRUE(server.requestsTo("mall/reach/list").isEmpty());
}

// The add action opens the kind's new-promotion page over the sheet. A saved promotion is linked
// at once (and is not in the sheet); whether the sheet stays open afterwards is the kind's rule.
TEST_F(PromoteViewPageTest, AddActionLinksTheSavedPromotion)
{
    struct Case
    {
        const char *name;
        // A factory, so that each page is created when its case runs.
        std::function<PromoteViewPage *()> make;
        std::function<QWidget *(QWidget *)> infoPage; // the stand-in, when it is the given top
        // An invalid QVariant stands for leaving the info page without saving.
        std::function<QVariant()> saved;
        bool saves;
        bool sheetStays;
        QString tile;
    };
    const auto limitSaved = [] {
        LimitInfoData d;
        d.id = 9;
        d.name = QStringLiteral("新折扣");
        d.beginDate = QStringLiteral("2026-05-01");
        d.endDate = QStringLiteral("2026-05-02");
        return QVariant::fromValue(d);
    };
    const auto reachSaved = [] {
        ReachInfoData d;
        d.id = 9;
        d.name = QStringLiteral("新满减");
        d.beginDate = QStringLiteral("2026-05-01");
        d.endDate = QStringLiteral("2026-05-02");
        return QVariant::fromValue(d);
    };
    const auto specialSaved = [] {
        SpecialInfoData d;
        d.id = 9;
        d.name = QStringLiteral("新特价");
        d.beginDate = QStringLiteral("2026-05-01");
        d.endDate = QStringLiteral("2026-05-02");
        return QVariant::fromValue(d);
    };
    // The limit sheet closes either way, the reach sheet stays after a save, and the special sheet
    // closes after a save but stays when nothing was saved.
    const QList<Case> cases{
        {"limit saved", [] { return new LimitViewPage(MallLimitEntity{}, std::nullopt); },
         [](QWidget *w) { return qobject_cast<LimitInfoPage *>(w); }, limitSaved, true, false,
         QStringLiteral("新折扣\n2026-05-01~2026-05-02")},
        {"limit left", [] { return new LimitViewPage(MallLimitEntity{}, std::nullopt); },
         [](QWidget *w) { return qobject_cast<LimitInfoPage *>(w); }, [] { return QVariant(); }, false, false,
         QStringLiteral("选择限时折扣方案")},
        {"reach saved", [] { return new ReachViewPage(MallReachEntity{}, std::nullopt); },
         [](QWidget *w) { return qobject_cast<ReachInfoPage *>(w); }, reachSaved, true, true,
         QStringLiteral("新满减")},
        {"special saved", [] { return new SpecialViewPage(MallSpecialEntity{}, std::nullopt); },
         [](QWidget *w) { return qobject_cast<SpecialInfoPage *>(w); }, specialSaved, true, false,
         QStringLiteral("新特价\n2026-05-01~2026-05-02")},
        {"special left", [] { return new SpecialViewPage(MallSpecialEntity{}, std::nullopt); },
         [](QWidget *w) { return qobject_cast<SpecialInfoPage *>(w); }, [] { return QVariant(); }, false, true,
         QStringLiteral("选择特价促销方案")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PromoteViewPage *page = open(c.make());
        ShowListWidget *s = openSheet();
        ASSERT_NE(s, nullptr);
        click(s->findChild<QWidget *>(QStringLiteral("listSheetAdd")));
        // The cast gives null while another page is on top, so this waits for the right kind of
        // info page.
        EXPECT_EVENTUALLY(c.infoPage(phoneTop()) != nullptr);
        Routes::inst().back(c.saved());
        EXPECT_EVENTUALLY(phoneTop() == page);
        settle();
        EXPECT_EQ(tileText(), c.tile);
        EXPECT_EQ(page->promotion().id.has_value(), c.saves);
        EXPECT_EQ(sheet() != nullptr, c.sheetStays);
        if (ShowListWidget *left = sheet()) {
            EXPECT_EQ(sheetNames().size(), 2); // the new promotion waits for the next opening
            // Choosing a row closes the remaining sheet. It also links that promotion, so it has
            // to come after the tile and id checks.
            click(left->items()[0]);
            EXPECT_EVENTUALLY(sheet() == nullptr);
        }
        Routes::inst().back();
        // Leaving without an answer may keep the slot invalid, so a changed top page counts too.
        // The editor must be gone before the next case looks up visible widgets.
        EXPECT_EVENTUALLY(result->isValid() || phoneTop() != page);
        settle();
    }
}
