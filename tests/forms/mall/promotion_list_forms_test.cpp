#include "forms/mall/promotion_forms.h"

#include "forms/list_form_fixture.h"
#include "pages/base/goods/goods_share_page.h"
#include "pages/mall/promote/coupon_info_page.h"
#include "pages/mall/promote/limit_info_page.h"
#include "pages/mall/promote/reach_info_page.h"
#include "pages/mall/promote/special_info_page.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/grid/form_grid_test_support.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// An absent stock or count is left out of the record instead of being written as null or 0, so the
// tests can compare "not there" with "zero". The reduction of 10.456 has one decimal more than the
// column shows.
Json coupon(qint64 id, const char *name, std::optional<qint64> stock, std::optional<qint64> taken, bool expired)
{
    Json c{{"id", id},           {"name", name},        {"begin_date", "2026-01-01 00:00:00"},
           {"end_date", "2026-12-31 23:59:59"}, {"expire", expired}, {"reach", 100},
           {"reduce", 10.456},     {"tp_limit", 1},       {"select_goods_type", 0},
           {"tp_list", ""},      {"firm_id", 1},        {"user_id", 1}};
    if (stock)
        c["stock"] = *stock;
    if (taken)
        c["tp_count"] = *taken;
    return c;
}

// The id drives the variety: id % 3 gives goods scope 1, 2 and 0 for the ids 1, 2 and 3, and only
// id 1 may be combined with other promotions.
Json scheme(qint64 id, const char *name, qint64 status)
{
    return Json{{"id", id},
                {"name", name},
                {"begin_date", "2026-03-01 00:00:00"},
                {"end_date", "2026-03-31 23:59:59"},
                {"day_begin_time", "09:00:00"},
                {"day_end_time", "21:00:00"},
                {"repeat_type", "每周"},
                {"repeat_days", "1,3,5"},
                {"select_goods_type", id % 3},
                {"repeat_other_promote", id == 1},
                {"status", status},
                {"tp_list", ""},
                {"create_time", "2026-02-20 08:30:00"},
                {"firm_id", 1},
                {"user_id", 1}};
}

// The ids come as one text parted by commas, in the form the list has to take apart before it can
// open the share page.
Json share(qint64 id, qint64 type, const char *ids, const char *names)
{
    return Json{{"id", id},        {"share_type", type},  {"ids", ids},
                {"names", names},  {"count", 2},          {"code_image", "mall/1/share_code_1.png"},
                {"owner_id", 1},   {"owner_name", "张经理"}, {"create_time", "2026-02-20 08:30:00"},
                {"tips", "新品"}};
}

} // namespace

// The five lists as tabs of the work area against the stand-in, with the real dialogs over the
// window and the editors floating over it.
class PromotionListFormsTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeList(1500, CouponListForm::kGridKey);
        // The names registered here are the ones the tests hand to openTab.
        addModule(710, QStringLiteral("CouponListForm"), std::nullopt);
        addModule(711, QStringLiteral("LimitListForm"), std::nullopt);
        addModule(712, QStringLiteral("ReachListForm"), std::nullopt);
        addModule(713, QStringLiteral("SpecialListForm"), std::nullopt);
        addModule(716, QStringLiteral("ShareListForm"), std::nullopt);
        // Clears what is stored for the other four grids, so that settings left by an earlier run
        // cannot change the columns under test. The coupon grid's key is given to placeList above.
        for (const QString &key : {LimitListForm::kGridKey, ReachListForm::kGridKey, SpecialListForm::kGridKey,
                                   ShareListForm::kGridKey})
            Prefs::getInstance().remove(key);
        coupons = {coupon(1, "满100减10", 5, 3, false), coupon(2, "空券", 0, 0, false),
                   coupon(3, "旧券", std::nullopt, std::nullopt, true)};
        server.on("GET", "mall/coupon/list", [this](const StandinServer::Request &r) {
            const QString status = r.query.queryItemValue(QStringLiteral("status"));
            Json out = Json::array();
            // Status 2 lets every coupon through. For 0 the left side is true and only expired
            // coupons match, here one; for 1 it is false and the two others match.
            for (const Json &c : coupons)
                if (status == u"2" || (status == u"0") == c["expire"].get<bool>())
                    out.push_back(c);
            return StandinServer::Reply::json(ok(out));
        });
        schemes = {scheme(1, "春季折扣", 1), scheme(2, "夏季折扣", 0), scheme(3, "秋季折扣", 1)};
        // The three scheme lists share one vector and ignore the query, so each request gets all
        // schemes whatever page it asks for.
        for (const char *path : {"mall/limit/list", "mall/reach/list", "mall/special/list"})
            server.on("GET", path, [this](const StandinServer::Request &) {
                Json out = Json::array();
                for (const Json &s : schemes)
                    out.push_back(s);
                return StandinServer::Reply::json(ok(out));
            });
        server.onJson("GET", "mall/coupon/id_list", ok(Json::array()));
        server.onJson("GET", "mall/limit/info", ok(scheme(1, "春季折扣", 1)));
        server.onJson("GET", "mall/reach/info", ok(scheme(1, "春季折扣", 1)));
        server.onJson("GET", "mall/limit/id_list", ok(Json::array()));
        server.onJson("GET", "mall/reach/id_list", ok(Json::array()));
        // Type 7 stands beside type 0 to show both the fallback wording and a known one. The share
        // with type 0 covers the whole mall and has no ids.
        server.onJson("GET", "mina/share/scene",
                      ok(Json::array({share(9, 7, "12,7", "苹果,香蕉"), share(8, 0, "", "")})));
    }

    void TearDown() override
    {
        // The keys are removed after the base has torn down, so that anything stored under them in
        // the course of it goes as well.
        ListFormFixture::TearDown();
        for (const QString &key : {LimitListForm::kGridKey, ReachListForm::kGridKey, SpecialListForm::kGridKey,
                                   ShareListForm::kGridKey})
            Prefs::getInstance().remove(key);
    }

    // The widget now on top of the navigator. Tests cast it to the page they expect: a non-null
    // cast means the editor is open, null that it is gone or not there yet.
    QWidget *top() const { return Routes::inst().navigatorKey()->top(); }

    // Whether the client has told the user something holding the text.
    bool toastShown(const QString &text) const
    {
        for (const ScriptedUiSeam::Toast &t : seam->toasts)
            if (t.message.contains(text))
                return true;
        return false;
    }

    // Requests pile up over a test, so callers compare the count with one taken earlier or with
    // the total since the tab was opened.
    QList<StandinServer::Request> gets(const char *path) const { return sent("GET", QString::fromLatin1(path)); }

    void clickType(CouponListForm *form, int index)
    {
        // A failed ASSERT leaves this helper only, not the test that called it, so the test runs
        // on without the click.
        ExCheckBox *box = form->typeFilter()->item(index);
        ASSERT_NE(box, nullptr);
        // The click goes to the window, so the middle of the box is converted to window
        // coordinates first.
        clickInWindow(m_window.get(), box->mapTo(m_window.get(), box->rect().center()));
    }

    // Waits for the click's double-click window to pass, so that the next click is a click.
    void pauseClicks() { QTest::qWait(QApplication::doubleClickInterval() + 50); }

    // Returns the number as the grid shows it, starting at 1, while the row asked for counts from
    // 0.
    QString number(PromotionListForm *form, int row)
    {
        return formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[size_t(row)],
                                   FormGridController::rowNumberField);
    }

    void grabForm(QWidget *form, const char *name)
    {
        // Lets pending layout and paint events run, so that the picture shows the finished state.
        QApplication::processEvents();
        form->window()->grab().save(artefactPath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    // Exports the grid through its button into a file of the directory; the sheet as openpyxl reads it.
    std::optional<std::vector<std::vector<std::optional<QString>>>> exportSheet(QWidget *form, const QString &prefix,
                                                                               const QString &path)
    {
        // The answer for the file dialog is laid ready before the press, since the export asks for
        // its path as soon as it starts.
        seam->answerRoute(path);
        const qsizetype before = seam->routes.size();
        pressButton(form, prefix + QStringLiteral("Excel"));
        // Both halves are needed: the route count shows that this press asked for a path, the file
        // that the export has written. A file left at the same path would satisfy the second half
        // at once, so callers pass a new path for each export.
        EXPECT_EVENTUALLY(seam->routes.size() > before && QFile::exists(path));
        return readXlsxWithOpenpyxl(path);
    }

    // What the server holds, not what the grid shows. Handlers read both vectors afresh on each
    // list request.
    std::vector<Json> coupons;
    std::vector<Json> schemes;
};

// Opening asks for every coupon (status 2, page 1 of 50) with "全部" ticked; "已过期" asks for the
// expired ones from page 1, and a second click on it asks once more. The columns show what the
// rows hold: the issued count adds the left and the taken, blank when both are 0 or absent, while
// the left count shows its 0.
TEST_F(PromotionListFormsTest, CouponTypeFilterAndColumns)
{
    CouponListForm *form = openTab<CouponListForm>(QStringLiteral("CouponListForm"), 3);
    ASSERT_EQ(gets("mall/coupon/list").size(), 1);
    EXPECT_EQ(items(gets("mall/coupon/list").last()), (QStringList{"page=1", "page_size=50", "status=2"}));
    EXPECT_EQ(form->typeFilter()->selectedIndexes(), QList<int>{2});
    // Row 0 adds 5 left and 3 taken to 8, and 10.456 is shown rounded as 10.46. Row 1 has zeros
    // and row 2 has neither key, yet their counts look the same.
    expectCells(form, {{0, "grant_count", "8"},
                       {0, "tp_count", "3"},
                       {0, "stock", "5"},
                       {0, "reach", "100"},
                       {0, "reduce", "10.46"},
                       {0, "expire", ""},
                       {1, "grant_count", ""},
                       {1, "stock", "0"},
                       {1, "tp_count", ""},
                       {2, "grant_count", ""},
                       {2, "stock", "0"},
                       {2, "expire", "已过期"},
                       {2, "begin_date", "2026-01-01 00:00:00"}});
    grabForm(form, "erp-coupon-list-form");

    // The second round clicks the box that is already ticked. The grid has one row before and
    // after it, so only the request count can show that it loaded again.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const qsizetype before = gets("mall/coupon/list").size();
        clickType(form, CouponListForm::kExpired);
        EXPECT_EVENTUALLY(gets("mall/coupon/list").size() == before + 1);
        waitRows(form, 1);
        EXPECT_EQ(items(gets("mall/coupon/list").last()), (QStringList{"page=1", "page_size=50", "status=0"}));
        // The ticked position and the status sent agree: 0 for the expired coupons here, 2 for all
        // of them when the tab opens.
        EXPECT_EQ(form->typeFilter()->selectedIndexes(), QList<int>{0});
        EXPECT_EQ(cell(form, 0, "name"), QStringLiteral("旧券"));
        pauseClicks();
    }
    clickType(form, CouponListForm::kValid);
    waitRows(form, 2);
    EXPECT_EQ(items(gets("mall/coupon/list").last()), (QStringList{"page=1", "page_size=50", "status=1"}));
}

// "删" asks with the coupon's name; cancelling sends nothing; a refused delete keeps the list as
// it is; an accepted one reloads it from page 1.
TEST_F(PromotionListFormsTest, CouponDeleteAsksAndReloadsFromPageOne)
{
    CouponListForm *form = openTab<CouponListForm>(QStringLiteral("CouponListForm"), 3);
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除满100减10吗?")));
    cancelTop();
    EXPECT_TRUE(sent("DELETE", QStringLiteral("mall/coupon/info")).isEmpty());

    // The refusal comes as a normal answer with a negative retCode, and its msg is the text the
    // user gets to see.
    server.onJson("DELETE", "mall/coupon/info", Json{{"retCode", -1}, {"msg", "优惠券已被领取"}});
    pauseClicks();
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(sent("DELETE", QStringLiteral("mall/coupon/info")).size() == 1);
    EXPECT_EQ(items(sent("DELETE", QStringLiteral("mall/coupon/info")).last()), QStringList{"id=1"});
    // The refusal is told once answered; a reload would have been asked for by then.
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("优惠券已被领取")));
    // With no load running and still one list request, the refused delete has not touched the
    // list.
    EXPECT_FALSE(form->gridCtrl().isLoading());
    EXPECT_EQ(gets("mall/coupon/list").size(), 1);
    EXPECT_EQ(form->gridCtrl().rows().size(), 3u);

    server.onJson("DELETE", "mall/coupon/info", ok(Json()));
    // The scripted DELETE answer removes nothing by itself, so the coupon is taken out of the
    // vector here. The reload then brings two rows, with "空券" first.
    coupons.erase(coupons.begin());
    pauseClicks();
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(gets("mall/coupon/list").size() == 2);
    waitRows(form, 2);
    EXPECT_EQ(items(gets("mall/coupon/list").last()), (QStringList{"page=1", "page_size=50", "status=2"}));
    EXPECT_EQ(cell(form, 0, "name"), QStringLiteral("空券"));
}

// "改" and a double click open the coupon editor with the row's record; true reloads from page 1,
// closing it without a save changes nothing. "新增" opens it with a fresh coupon.
TEST_F(PromotionListFormsTest, CouponEditorOpensWithTheRowAndTrueReloads)
{
    CouponListForm *form = openTab<CouponListForm>(QStringLiteral("CouponListForm"), 3);
    struct Case
    {
        const char *how;
        bool doubleClick;
    };
    for (const Case c : {Case{"改", false}, Case{"double click", true}}) {
        SCOPED_TRACE(c.how);
        // Closed unsaved first: the save after it then is the only reload of the round.
        const qsizetype before = gets("mall/coupon/list").size();
        for (const bool save : {false, true}) {
            if (c.doubleClick)
                formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("name"));
            else
                formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::modifyField);
            // The macro's condition assigns the page each time it is tried. A wait that runs out
            // does not end the test, so the ASSERT below keeps a null page from being used.
            CouponInfoPage *page = nullptr;
            EXPECT_EVENTUALLY((page = qobject_cast<CouponInfoPage *>(top())) != nullptr);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->data().id, 1);
            EXPECT_EQ(page->data().stock, 5);
            EXPECT_EQ(page->data().tpCount, 3);
            EXPECT_EQ(page->data().name, QStringLiteral("满100减10"));
            // For coupons the result is a plain true: it says that something was saved, and the
            // list fetches the new values itself.
            if (save)
                Routes::inst().back(true);
            else
                Routes::inst().back();
            EXPECT_EVENTUALLY(qobject_cast<CouponInfoPage *>(top()) == nullptr);
            if (save) {
                // Waits for at least one new request and for the rows, then compares the exact
                // count, so that a second reload set off by the same save is caught too.
                EXPECT_EVENTUALLY(gets("mall/coupon/list").size() >= before + 1);
                waitRows(form, 3);
                EXPECT_EQ(gets("mall/coupon/list").size(), before + 1);
            }
            pauseClicks();
        }
    }

    const qsizetype before = gets("mall/coupon/list").size();
    pressButton(form, QStringLiteral("couponListAdd"));
    CouponInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CouponInfoPage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // A new coupon has no id at all, which is not the same as an id of 0.
    EXPECT_FALSE(page->data().id.has_value());
    EXPECT_EQ(page->data().tpList, QString());
    EXPECT_EQ(page->data().selectGoodsType, 0);
    grabForm(page, "erp-coupon-list-editor");
    Routes::inst().back(true);
    EXPECT_EVENTUALLY(gets("mall/coupon/list").size() == before + 1);
}

// The scheme lists draw the repeat rule, the goods scope and the status in words; the
// spend-and-save list its stacking.
TEST_F(PromotionListFormsTest, SchemeColumnsInWords)
{
    LimitListForm *limit = openTab<LimitListForm>(QStringLiteral("LimitListForm"), 3);
    // The scopes follow from the ids: scheme 1 has scope 1, scheme 2 has 2 and scheme 3 has 3 % 3
    // = 0, shown as "全部". The repeat cell joins the type and the days with a space.
    expectCells(limit, {{0, "repeat_type", "每周 1,3,5"},
                        {0, "select_goods_type", "部分参与"},
                        {1, "select_goods_type", "部分不参与"},
                        {2, "select_goods_type", "全部"},
                        {0, "status", "启用"},
                        {1, "status", "停用"},
                        {0, "create_time", "2026-02-20 08:30:00"}});
    grabForm(limit, "erp-limit-list-form");
    ReachListForm *reach = openTab<ReachListForm>(QStringLiteral("ReachListForm"), 3);
    // Only scheme 1 allows stacking, and scheme 2 is the one with status 0, so row 1 shows the
    // negative wording of both columns.
    expectCells(reach, {{0, "repeat_other_promote", "是"}, {1, "repeat_other_promote", "否"}, {1, "status", "停用"}});
    grabForm(reach, "erp-reach-list-form");
    SpecialListForm *special = openTab<SpecialListForm>(QStringLiteral("SpecialListForm"), 3);
    expectCells(special, {{0, "repeat_type", "每周 1,3,5"}, {2, "status", "启用"}});
    grabForm(special, "erp-special-list-form");
}

// A confirmed delete of a limited-time scheme takes its row out and renumbers the rows below it,
// without a reload; a refused one keeps the row.
TEST_F(PromotionListFormsTest, LimitDeleteRenumbersWithoutReload)
{
    LimitListForm *form = openTab<LimitListForm>(QStringLiteral("LimitListForm"), 3);
    EXPECT_EQ(number(form, 2), QStringLiteral("3"));
    server.onJson("DELETE", "mall/limit/info", Json{{"retCode", -1}, {"msg", "方案使用中"}});
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除春季折扣吗?")));
    confirmTop();
    EXPECT_EVENTUALLY(sent("DELETE", QStringLiteral("mall/limit/info")).size() == 1);
    EXPECT_EVENTUALLY(toastShown(QStringLiteral("方案使用中")));
    // The refusal has been told by now, so the answer was handled and the row was kept on purpose,
    // not just not removed yet.
    EXPECT_EQ(form->gridCtrl().rows().size(), 3u);

    server.onJson("DELETE", "mall/limit/info", ok(Json()));
    pauseClicks();
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    confirmTop();
    // The vector still holds all three schemes, so a reload would bring the row back. Two rows
    // therefore mean that the grid dropped it on its own.
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 2u);
    EXPECT_EQ(items(sent("DELETE", QStringLiteral("mall/limit/info")).last()), QStringList{"id=1"});
    expectCells(form, {{0, "name", "夏季折扣"}, {1, "name", "秋季折扣"}});
    // The rows that were 2 and 3 are now numbered 1 and 2, so the numbers follow the position and
    // leave no gap.
    EXPECT_EQ(number(form, 0), QStringLiteral("1"));
    EXPECT_EQ(number(form, 1), QStringLiteral("2"));
    EXPECT_EQ(gets("mall/limit/list").size(), 1);
}

namespace {

// Opens the row's editor with a double click, answers it with the record and expects the row
// to show the saved values at once, without a reload; a cancelled editor changes nothing.
template <class Form, class Page, class Record>
void expectSavedEditUpdatesRow(PromotionListFormsTest *, Form *form, QWidget *window,
                               const std::function<QWidget *()> &top, const std::function<qsizetype()> &loads)
{
    // The count is fetched through a function, so that the comparison at the end sees the requests
    // made since then.
    const qsizetype before = loads();
    // Row 1 is scheme 2, "夏季折扣", with status 0. Using a middle row would show an update that lands
    // on the first or last row.
    formgrid::doubleClickCell(form->grid(), window, 1, QStringLiteral("name"));
    EXPECT_EVENTUALLY(qobject_cast<Page *>(top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<Page *>(top()) == nullptr);
    // The same wait as pauseClicks, which is a protected member of the fixture and cannot be
    // called from this free function.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[1], QStringLiteral("name")),
              QStringLiteral("夏季折扣"));

    formgrid::clickCell(form->grid(), window, 1, FormGridController::modifyField);
    EXPECT_EVENTUALLY(qobject_cast<Page *>(top()) != nullptr);
    // Both the name and the status differ from the row, 0 becoming 1, so a change that reached
    // only one column would fail.
    Json saved = scheme(2, "夏日折扣", 1);
    // The record travels in a QVariant under its own type, so each list has to be paired with the
    // record its editor returns. The server's vector is left as it was, so the new name can only
    // come from this result.
    Routes::inst().back(QVariant::fromValue(Record::read(saved)));
    EXPECT_EVENTUALLY(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[1], QStringLiteral("name")) ==
                      QStringLiteral("夏日折扣"));
    EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[1], QStringLiteral("status")),
              QStringLiteral("启用"));
    EXPECT_EQ(form->gridCtrl().rows().size(), 3u);
    // No request was added by either the cancelled or the saved edit.
    EXPECT_EQ(loads(), before);
}

} // namespace

// In each scheme list a saved edit writes the returned record into its row without a reload.
TEST_F(PromotionListFormsTest, SavedSchemeEditUpdatesItsRow)
{
    // Wraps the protected top() so that the free function can call it.
    const auto top = [this] { return this->top(); };
    {
        SCOPED_TRACE("limit");
        // The helper changes rows on screen but not the vector, so each of the three lists starts
        // with the same schemes.
        auto *form = openTab<LimitListForm>(QStringLiteral("LimitListForm"), 3);
        expectSavedEditUpdatesRow<LimitListForm, LimitInfoPage, LimitInfoData>(
            this, form, m_window.get(), top, [this] { return gets("mall/limit/list").size(); });
    }
    {
        SCOPED_TRACE("reach");
        auto *form = openTab<ReachListForm>(QStringLiteral("ReachListForm"), 3);
        expectSavedEditUpdatesRow<ReachListForm, ReachInfoPage, ReachInfoData>(
            this, form, m_window.get(), top, [this] { return gets("mall/reach/list").size(); });
    }
    {
        SCOPED_TRACE("special");
        auto *form = openTab<SpecialListForm>(QStringLiteral("SpecialListForm"), 3);
        expectSavedEditUpdatesRow<SpecialListForm, SpecialInfoPage, SpecialInfoData>(
            this, form, m_window.get(), top, [this] { return gets("mall/special/list").size(); });
    }
}

// "新增" opens the scheme editor without an id; a returned record reloads from page 1 and gives
// the grid the keyboard focus, nothing returned changes nothing.
TEST_F(PromotionListFormsTest, AddedSchemeReloadsAndFocusesTheGrid)
{
    LimitListForm *form = openTab<LimitListForm>(QStringLiteral("LimitListForm"), 3);
    pressButton(form, QStringLiteral("limitListAdd"));
    EXPECT_EVENTUALLY(qobject_cast<LimitInfoPage *>(top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<LimitInfoPage *>(top()) == nullptr);

    pauseClicks();
    pressButton(form, QStringLiteral("limitListAdd"));
    EXPECT_EVENTUALLY(qobject_cast<LimitInfoPage *>(top()) != nullptr);
    // The scheme is added to the server's vector before the editor closes, because the reload
    // follows the close and must already find it: three rows become four.
    schemes.push_back(scheme(4, "冬季折扣", 1));
    Routes::inst().back(QVariant::fromValue(LimitInfoData::read(schemes.back())));
    EXPECT_EVENTUALLY(gets("mall/limit/list").size() == 2);
    waitRows(form, 4);
    EXPECT_EQ(items(gets("mall/limit/list").last()), (QStringList{"page=1", "page_size=50"}));
    // The focus may sit on a widget inside the grid, so the check goes by ancestry. While nothing
    // has the focus focusWidget() is null, which is ruled out first.
    EXPECT_EVENTUALLY(QApplication::focusWidget() && form->grid()->isAncestorOf(QApplication::focusWidget()));
    // The unsaved add before reloaded nothing; neither new scheme loaded a record.
    EXPECT_EQ(gets("mall/limit/list").size(), 2);
    EXPECT_TRUE(gets("mall/limit/info").isEmpty());
}

// Only the spend-and-save export carries the status; the coupon workbook is named after the
// title with a random UUID.
TEST_F(PromotionListFormsTest, OnlySpendAndSaveExportsStatus)
{
    // The directory and the workbooks in it are deleted when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // In this test the name hides the fixture's vector of coupons.
    CouponListForm *coupons = openTab<CouponListForm>(QStringLiteral("CouponListForm"), 3);
    const auto sheet = exportSheet(coupons, QStringLiteral("couponList"), dir.filePath(QStringLiteral("c.xlsx")));
    ASSERT_TRUE(sheet.has_value());
    // The name the form proposes is read from the arguments of the file dialog's route. The file
    // itself goes to c.xlsx, the path the test answered with, so only this argument shows the
    // proposal.
    const QString suggested = seam->routes.last().arguments.toMap().value(QStringLiteral("fileName")).toString();
    // The third group must start with 4, the version digit of a random UUID.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^优惠券资料_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}\\.xlsx$"))
                    .match(suggested)
                    .hasMatch())
        << suggested.toStdString();
    ASSERT_GE(sheet->size(), 2u);
    // Columns are looked up by title, so the test does not depend on their order. Comparing the
    // title cell first shows that the lookup found the right one.
    EXPECT_EQ((*sheet)[0][size_t(sheetColumn((*sheet)[0], "发放张数"))], QStringLiteral("发放张数"));
    EXPECT_EQ((*sheet)[1][size_t(sheetColumn((*sheet)[0], "优惠券"))], QStringLiteral("满100减10"));
    EXPECT_EQ((*sheet)[1][size_t(sheetColumn((*sheet)[0], "发放张数"))], QStringLiteral("8"));

    struct Case
    {
        const char *route;
        const char *prefix;
        bool status;
    };
    int n = 0;
    for (const Case c : {Case{"LimitListForm", "limitList", false}, Case{"ReachListForm", "reachList", true},
                         Case{"SpecialListForm", "specialList", false}}) {
        SCOPED_TRACE(c.route);
        QWidget *form = nullptr;
        // The form type is a template argument and fixed at compile time, so each route needs its
        // own branch. The status flag is set for the spend-and-save list alone and picks it here.
        if (c.status)
            form = openTab<ReachListForm>(QString::fromLatin1(c.route), 3);
        else if (QString::fromLatin1(c.route) == u"LimitListForm")
            form = openTab<LimitListForm>(QString::fromLatin1(c.route), 3);
        else
            form = openTab<SpecialListForm>(QString::fromLatin1(c.route), 3);
        // The counter gives s1, s2 and s3, so no list can find the file of the one before it.
        const auto rows = exportSheet(form, QString::fromLatin1(c.prefix),
                                      dir.filePath(QStringLiteral("s%1.xlsx").arg(++n)));
        ASSERT_TRUE(rows.has_value());
        ASSERT_GE(rows->size(), 2u);
        const auto &titles = (*rows)[0];
        const bool hasStatus = std::find(titles.begin(), titles.end(), QStringLiteral("状态")) != titles.end();
        EXPECT_EQ(hasStatus, c.status);
        // A column that each list exports is checked as well, so a missing status title cannot be
        // put down to an unreadable title row.
        EXPECT_NE(std::find(titles.begin(), titles.end(), QStringLiteral("方案名称")), titles.end());
        // Sheet row 0 holds the titles, so row 2 is the second scheme, whose status 0 is written
        // as "停用".
        if (c.status)
            EXPECT_EQ((*rows)[2][size_t(sheetColumn(titles, "状态"))], QStringLiteral("停用"));
        pauseClicks();
    }
}

// The share history is read-only (the row number only); "share_type" 7 shows "其他", and a double
// click opens the goods share page with the goods ids of "ids", the share's id and code picture.
TEST_F(PromotionListFormsTest, ShareHistoryOpensTheSharePage)
{
    ShareListForm *form = openTab<ShareListForm>(QStringLiteral("ShareListForm"), 2);
    EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("shareListAdd")), nullptr);
    expectCells(form, {{0, "share_type", "其他"}, {1, "share_type", "整个商城"}, {0, "names", "苹果,香蕉"}});
    // No point is found for a delete cell, so the grid offers no such column to click.
    EXPECT_FALSE(formGridCellPoint(form->grid(), 0, FormGridController::delField).has_value());
    grabForm(form, "erp-share-list-form");

    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("names"));
    GoodsSharePage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsSharePage *>(top())) != nullptr);
    ASSERT_NE(page, nullptr);
    // The text "12,7" arrives as two numbers in the same order, and the record's own id 9 becomes
    // the scene id.
    EXPECT_EQ(page->idList(), (QList<qint64>{12, 7}));
    EXPECT_EQ(page->sceneId(), 9);
    EXPECT_EQ(page->codeImage(), QStringLiteral("mall/1/share_code_1.png"));
    EXPECT_EQ(form->gridCtrl().rows().size(), 2u);
}

// The parsing is a static function, so this test runs without a window or a server.
TEST(ShareListFormIds, PiecesReadAsWholeNumbers)
{
    struct Case
    {
        const char *ids;
        QList<qint64> expected;
    };
    // Pieces are kept even when they are not numbers: "12,,x,7" gives four entries, with 0 for the
    // empty piece and for "x". An empty text gives no entries, not a single 0.
    for (const Case &c : {Case{"12,7", {12, 7}}, Case{"12,,x,7", {12, 0, 0, 7}}, Case{"5", {5}}, Case{"", {}}}) {
        SCOPED_TRACE(c.ids);
        EXPECT_EQ(ShareListForm::goodsIdsOf(QString::fromUtf8(c.ids)), c.expected);
    }
}

// A scheme row without an id deletes nothing after the question and opens its editor as for a
// new scheme, which loads nothing.
TEST_F(PromotionListFormsTest, SchemeRowWithoutIdDeletesNothingAndEditsANewScheme)
{
    // The key is taken out before the tab opens, because the rows come from that first load.
    schemes[0].erase("id");
    // Deleting is scripted to succeed, so a request sent after all would cost the row and fail the
    // count at the end.
    server.onJson("DELETE", "mall/limit/info", ok(Json()));
    LimitListForm *form = openTab<LimitListForm>(QStringLiteral("LimitListForm"), 3);
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除春季折扣吗?")));
    confirmTop();

    pauseClicks();
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::modifyField);
    LimitInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<LimitInfoPage *>(top())) != nullptr && page->isVisible());
    Routes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<LimitInfoPage *>(top()) == nullptr);
    // Checked only after the editor has opened and closed, which leaves time for a late load or
    // delete request to arrive.
    EXPECT_TRUE(gets("mall/limit/info").isEmpty());
    EXPECT_TRUE(sent("DELETE", QStringLiteral("mall/limit/info")).isEmpty());
    EXPECT_EQ(form->gridCtrl().rows().size(), 3u);
}
