/*
 * Drives StockWarnListForm through prepared server answers and checks both the requests it sends
 * and the cells, boxes and tabs it shows. The fixture first fills the shared field list, the
 * configuration and the routes; a test then opens the form in a tab, clicks, waits for the reload
 * and reads the newest entry of pages(). The goods fields and the warehouse list live outside the
 * fixture, so they are put back after each test. The last test needs none of this and calls the
 * warning calculation directly.
 */
#include "forms/report/stock/stock_warn_list_form.h"

#include "forms/report/report_form_fixture.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "model/base_field.h"
#include "model/firm.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"

#include <gtest/gtest.h>

namespace {

// The stock is a double so that a row can hold 2.5, while the ordered stock and the limits are
// whole numbers. The warehouse name stays "总仓" whatever id is passed.
Json warnRow(qint64 id, const char *name, double qty, qint64 ordered, qint64 lower, qint64 upper, qint64 whse = 3)
{
    return Json{{"id", id},
                {"code", "HH-" + std::to_string(id)},
                {"name", name},
                {"unit_name", "个"},
                {"whse_id", whse},
                {"whse_name", "总仓"},
                {"qty", qty},
                {"order_qty", ordered},
                {"lower_limit", lower},
                {"upper_limit", upper}};
}

// State 1 is a field in use; the hidden picture test passes 0 to switch one off.
BaseFieldConfigData goodsField(const char *key, int state = 1)
{
    BaseFieldConfigData f;
    f.fieldKey = QString::fromUtf8(key);
    f.fieldTitle = f.fieldKey;
    f.fieldType = QStringLiteral("goods");
    f.state = state;
    return f;
}

WhseData whse(qint64 id, const char *name)
{
    WhseData w;
    w.id = id;
    w.name = QString::fromUtf8(name);
    return w;
}

} // namespace

// The stock warnings as the tab of their module against the stand-in.
class StockWarnListFormTest : public ReportFormFixture
{
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        // Saved before the next statement overwrites the shared list; the other way round,
        // TearDown would put back the test's own fields.
        m_fields = BaseField::goodsFieldList();
        // The order matters: these three become the leading columns photo, code and name.
        BaseField::goodsFieldList() = {goodsField("主图"), goodsField("货号"), goodsField("品名")};
        setReportPath(QStringLiteral("report/stock/warn"));
        placeList(1800, StockWarnListForm::kGridKey);
        addModule(StockWarnListForm::kModule, QStringLiteral("StockWarnListForm"), std::nullopt);
        addModule(402, QStringLiteral("StockQueryInfoForm"), std::nullopt);
        m_configScope->change([](FirmConfigValues &v) { v.decimalQty = 2; });
        // Each row takes a different way through the warning: 8 + 5 = 13 lies within 10 to 20; 3 +
        // 0 is 7 short of 10; 18 + 5 = 23 is 3 over 20; 2.5 is 7.5 short of 10 with an upper limit
        // of 0.
        rows = Json::array({warnRow(1, "毛巾", 8, 5, 10, 20), warnRow(2, "牙刷", 3, 0, 10, 20),
                            warnRow(3, "脸盆", 18, 5, 10, 20), warnRow(4, "水杯", 2.5, 0, 10, 0)});
        serveRows(rows);
        server.onJson("GET", "report/stock/info", ok(Json::object()));
    }
    void TearDown() override
    {
        // Done here and not at the end of a test body, because a failed ASSERT leaves the body
        // early while TearDown still runs.
        BaseField::goodsFieldList() = m_fields;
        Firm::warehouseList.clear();
        ReportFormFixture::TearDown();
    }

    StockWarnListForm *open(StockWarnListForm *form, size_t rowCount)
    {
        FormRoutes::inst().newTab(form, QStringLiteral("StockWarnListForm"));
        waitRows(form, rowCount);
        return form;
    }

    // Clicks a kind's box and waits for the reload it starts (none for "none").
    void pressKind(StockWarnListForm *form, int index)
    {
        ExCheckBox *box = form->kindBoxes()->item(index);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->box(), Qt::LeftButton);
        // Not loading is also true before a reload has begun, so a caller that expects a request
        // waits for the page count to grow as well.
        EXPECT_EVENTUALLY(!form->gridCtrl().isLoading());
        QApplication::processEvents();
    }

    QString lastWarnType() const
    {
        // The marker keeps "no request yet" apart from an empty "warn_type", which asks for both
        // kinds.
        return pages().isEmpty() ? QStringLiteral("<none>") : value(pages().back(), "warn_type");
    }

    // A member, so that a test can alter a row after SetUp and reload.
    Json rows;
    QList<BaseFieldConfigData> m_fields;
};

// Opened from the route table both kinds are asked with an empty "warn_type" and both boxes show
// unchecked; each row's gap and warning text follow its stock plus ordered stock, the upper
// limit tested first and a limit of 0 no limit.
TEST_F(StockWarnListFormTest, ListsBothKindsWithTheGapAndTheWarningOfEachRow)
{
    auto *form = open(new StockWarnListForm, 4);
    ASSERT_EQ(pages().size(), 1);
    // The whole parameter list is compared, so a "whse_id" sent without a chosen warehouse would
    // fail here.
    EXPECT_EQ(items(pages().front()), (QStringList{"page=1", "page_size=40", "warn_type="}));
    EXPECT_TRUE(form->kindBoxes()->selectedIndexes().isEmpty());
    EXPECT_FALSE(form->kindBoxes()->item(0)->value());
    EXPECT_FALSE(form->kindBoxes()->item(1)->value());

    // Zeros show as empty cells, as the gap of row 0 and the ordered stock of row 1 do.
    expectCells(form, {{0, "diff_qty", ""},
                       {0, "warn_info", ""},
                       {1, "diff_qty", "7"},
                       {1, "warn_info", "缺货：7个"},
                       {2, "diff_qty", "3"},
                       {2, "warn_info", "积压：3个"},
                       // An upper limit of 0 is none: short of the lower limit is a shortage.
                       {3, "diff_qty", "7.5"},
                       {3, "warn_info", "缺货：7.5个"},
                       {1, "qty", "3"},
                       {1, "order_qty", ""},
                       {2, "upper_limit", "20"}});
    const DataCellView none = view(form, 0, "warn_info"), shortage = view(form, 1, "warn_info"),
                       overstock = view(form, 2, "warn_info");
    EXPECT_FALSE(none.bold);
    EXPECT_FALSE(none.color.has_value());
    EXPECT_TRUE(shortage.bold);
    EXPECT_EQ(shortage.color, QColor(0xFF, 0x36, 0x60));
    EXPECT_EQ(shortage.text, QStringLiteral("缺货：7个"));
    EXPECT_TRUE(overstock.bold);
    EXPECT_EQ(overstock.color, QColor(0xBE, 0x73, 0xCC));

    QStringList fields;
    for (const DataColumnPtr &c : form->tabCols())
        fields << c->field;
    EXPECT_EQ(fields, (QStringList{"photo", "code", "name", "whse_name", "lower_limit", "upper_limit", "qty",
                                   "order_qty", "diff_qty", "warn_info"}));
    const DataColumnPtr info = column(form, QStringLiteral("warn_info"));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->print);
    EXPECT_TRUE(info->fixedConfig);
    for (const DataColumnPtr &c : form->tabCols())
        EXPECT_FALSE(c->trueSort) << c->field.toStdString();
    artefactShot(form, QStringLiteral("stock_warn_list_form"));
}

// The boxes replace the kinds at their first change, whatever the form opened with; unchecking
// the only checked box asks nothing and empties the grid.
TEST_F(StockWarnListFormTest, BoxesChooseTheKindsAndNeitherAsksNothing)
{
    auto *form = open(new StockWarnListForm(QStringLiteral("upper")), 4);
    EXPECT_EQ(lastWarnType(), QStringLiteral("upper"));
    EXPECT_TRUE(form->kindBoxes()->selectedIndexes().isEmpty()) << "unchecked whatever the opening kind";

    // The clicks add up, since each toggles one box: 0 on gives "lower", 1 on gives both and so
    // "", 0 off leaves "upper". Were the opening "upper" kept, the first click would already send
    // "".
    struct Step
    {
        int box;
        const char *sent;
    };
    // "缺货" alone, both, "积压" alone.
    for (const Step &s : {Step{0, "lower"}, Step{1, ""}, Step{0, "upper"}}) {
        SCOPED_TRACE(s.sent);
        // Counted before the click, so that the request the click causes is the one extra page.
        const qsizetype before = pages().size();
        pressKind(form, s.box);
        EXPECT_EVENTUALLY(pages().size() == before + 1 && !form->gridCtrl().isLoading());
        EXPECT_EQ(lastWarnType(), QString::fromUtf8(s.sent));
        EXPECT_EQ(form->warnType(), QString::fromUtf8(s.sent));
        EXPECT_EQ(value(pages().back(), "page"), QStringLiteral("1"));
    }

    const qsizetype before = pages().size();
    pressKind(form, 1);
    EXPECT_EQ(form->warnType(), StockWarnListForm::kNone);
    EXPECT_EVENTUALLY(form->gridCtrl().rows().empty());
    // A request that must not come cannot be waited for, so a late one gets 50 ms to show up.
    QTest::qWait(50);
    EXPECT_EQ(pages().size(), before) << "\"none\" is never sent";
}

// A warehouse other than all is sent as "whse_id"; all again drops it. A double click opens the
// row's goods in the row's warehouse under the goods' name.
TEST_F(StockWarnListFormTest, WarehouseNarrowsTheListAndARowOpensItsStockDetail)
{
    Firm::warehouseList = {whse(3, "总仓"), whse(5, "门店")};
    auto *form = open(new StockWarnListForm, 4);
    MenuButton *menu = form->whseMenu()->button();
    EXPECT_EQ(form->whseMenu()->width(), 140);
    // Expects exactly one new request for each pick, even when the entry picked is already the
    // current one.
    const auto choose = [&](int index) {
        const qsizetype before = pages().size();
        QTest::mouseClick(menu, Qt::LeftButton);
        // The entries are looked up only once the menu is showing, and the null test covers the
        // time before it exists.
        EXPECT_EVENTUALLY(menu->menu() && menu->menu()->isVisible());
        const auto entries = menu->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
        ASSERT_LT(index, entries.size());
        QTest::mouseClick(entries[index], Qt::LeftButton);
        EXPECT_EVENTUALLY(pages().size() == before + 1 && !form->gridCtrl().isLoading());
    };
    // Entry 0 stands for all warehouses, so entry 2 is the second of the list, "门店" with id 5.
    choose(2);
    EXPECT_EQ(form->whseId(), 5);
    EXPECT_EQ(items(pages().back()), (QStringList{"page=1", "page_size=40", "warn_type=", "whse_id=5"}));
    choose(0);
    EXPECT_FALSE(has(pages().back(), "whse_id"));

    // Index 2 is the row with id 3. Its warehouse now differs from the default 3, so the detail
    // form's 5 can only come from the row, as the menu is back on all. The pick that follows
    // reloads the grid with the change.
    rows[2]["whse_id"] = 5;
    choose(0);
    waitRows(form, 4);
    formgrid::doubleClickCell(form->grid(), m_window.get(), 2, QStringLiteral("name"));
    QApplication::processEvents();
    auto *info = qobject_cast<StockQueryInfoForm *>(tabs().selectedContent());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->args().goodsId, 3);
    EXPECT_EQ(info->args().whseId, 5);
    EXPECT_EQ(tabs().tabs()[*tabs().selectedIndex()].title, QStringLiteral("脸盆 库存详情"));
}

// The goods columns follow the firm's goods fields: a switched-off picture has no column.
TEST_F(StockWarnListFormTest, HiddenPictureFieldHasNoColumnAndAFailureListsNothing)
{
    // The name is also moved to the front, so the expected columns show that order as well as
    // visibility follows the fields.
    BaseField::goodsFieldList() = {goodsField("品名"), goodsField("主图", 0), goodsField("货号")};
    server.onJson("GET", "report/stock/warn", Json{{"retCode", -1}, {"msg", "服务器忙"}});
    auto *form = open(new StockWarnListForm, 0);
    QStringList fields;
    for (const DataColumnPtr &c : form->tabCols())
        fields << c->field;
    EXPECT_EQ(fields.mid(0, 3), (QStringList{"name", "code", "whse_name"}));
    EXPECT_FALSE(fields.contains(QStringLiteral("photo")));
    // An empty grid does not prove that the answer has arrived, so the toast is waited for before
    // its text is read.
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.back().message, QStringLiteral("服务器忙"));
}

// A limit of 0 or none is no limit, for the upper and the lower bound alike; a limit set on one
// side still warns on that side.
TEST(StockWarnListWarning, ALimitOfZeroOrNoneIsNoLimit)
{
    using W = StockWarnListForm::Warning;
    struct Case
    {
        const char *name;
        std::optional<double> qty, ordered, lower, upper;
        W::Kind kind;
        double gap;
    };
    // The gap is measured from the limit that was broken: 3 + 1 = 4 is 6 short of 10, and 25 is 5
    // over 20. An empty stock with a lower limit of 0 gives no warning.
    const Case cases[] = {
        {"no limits", 50, 0, 0, 0, W::none, 0},
        {"no limits given", 50, 0, std::nullopt, std::nullopt, W::none, 0},
        {"short with no upper limit", 3, 0, 10, 0, W::shortage, 7},
        {"short with the upper limit missing", 3, 1, 10, std::nullopt, W::shortage, 6},
        {"over with no lower limit", 25, 0, 0, 20, W::overstock, 5},
        {"nothing in stock and no lower limit", 0, 0, 0, 20, W::none, 0},
        {"within both", 8, 5, 10, 20, W::none, 0},
        {"over both, upper first", 30, 0, 10, 20, W::overstock, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const W w = StockWarnListForm::warningOf(c.qty, c.ordered, c.lower, c.upper);
        EXPECT_EQ(w.kind, c.kind);
        EXPECT_DOUBLE_EQ(w.gap, c.gap);
    }
}
