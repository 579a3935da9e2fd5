#include "pages/report/report_filter.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/date/date_test_support.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/super_selector.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "pages/report/filter_answers.h"
#include "support/shown_toasts.h"

#include <QCalendarWidget>
#include <QScrollArea>

namespace {

const QString kKey = QStringLiteral("orderTotalFilter_4");

using namespace FilterAnswers;

GoodsListData goods(qint64 id, const char *name)
{
    GoodsListData g;
    g.id = id;
    g.name = QString::fromUtf8(name);
    g.status = 1;
    return g;
}

// A report's filter as a form holds it: placed bills, two goods, colour 61, an attribute type the
// firm no longer has, label 101, an amount from 5, a comment, March and a SKU.
ReportDrawerData someFilter()
{
    ReportDrawerData f;
    f.status = 1;
    f.goodsList = {goods(1, "雪碧"), goods(2, "可乐")};
    f.attrDict = Json{{"6", {61}}, {"9", {91}}};
    f.labelIdList = {101};
    f.minTotal = QStringLiteral("5");
    f.comment = QStringLiteral("加急");
    f.begDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    f.endDate = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    f.specId = 55;
    return f;
}

// The keys a report request carries for the record.
Json requestKeys(const std::shared_ptr<ReportDrawerData> &record)
{
    ReportModel model(record);
    Json params = Json::object();
    model.buildCommonParams(params);
    return params;
}

} // namespace

// The panel as the bill reports open it, a floating window 420 wide, from a bare host; the firm has
// the sales (4) and purchase (1) types and a type-0 entry, and names the sales steps
// "草稿,下单,发货".
class ReportFilterTest : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        bool answer = false;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Firm::billConfigList.insert(0, billConfig(0, QStringLiteral("草稿,下单,发货")));
        Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("草稿,下单,发货")));
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("草稿,下单,入库")));
        server.onJson("GET", "base/attr/package", attrAnswer());
        server.onJson("GET", "base/customer/label_group", labelAnswer());
        Prefs::getInstance().remove(kKey);
        record = std::make_shared<ReportDrawerData>();
    }

    void TearDown() override
    {
        Prefs::getInstance().remove(kKey);
        BillScreenFixture::TearDown();
    }

    // Opens the panel on the record and, unless told not to, waits until both lists are in.
    void open(bool waitForLists = true)
    {
        outcome = std::make_shared<Outcome>();
        run(record, outcome);
        EXPECT_EVENTUALLY(visible(QStringLiteral("reportFilter")) != nullptr);
        if (waitForLists)
            EXPECT_EVENTUALLY(visible(QStringLiteral("reportFilterLabel_206")) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static QCoro::Task<void> run(std::shared_ptr<ReportDrawerData> record, std::shared_ptr<Outcome> out)
    {
        out->answer = co_await ReportFilter::show(std::move(record), kKey);
        out->closed = true;
    }

    void tap(const QString &name)
    {
        QWidget *w = nullptr;
        EXPECT_EVENTUALLY((w = visible(name)) != nullptr) << name.toStdString();
        if (!w)
            return;
        // A row or button deep in the panel is scrolled into view first, as the user would.
        if (auto *scroll = visible<MousePanScrollView>(QStringLiteral("reportFilterScroll"));
            scroll && scroll->isAncestorOf(w))
            scroll->scrollArea()->ensureWidgetVisible(w, 0, 40);
        QApplication::processEvents();
        if (auto *row = qobject_cast<ClickItem *>(w))
            w = row->valueArea();
        click(w);
        QApplication::processEvents();
    }

    void closeWith(const QString &button)
    {
        tap(button);
        EXPECT_EVENTUALLY(outcome->closed);
        QApplication::processEvents();
    }

    bool marked(const QString &name) const
    {
        auto *b = visible<SelectButton>(name);
        return b && b->shownFill() == SelectButton::fillColor(true);
    }

    QString rowValue(const QString &name) const
    {
        auto *row = visible<ClickItem>(name);
        return row ? row->params().value.value_or(QString()) : QStringLiteral("<none>");
    }

    void clickDay(int day)
    {
        QCalendarWidget *cal = nullptr;
        EXPECT_EVENTUALLY((cal = visible<QCalendarWidget>(QStringLiteral("dateSelectorCalendar"))) != nullptr);
        ASSERT_NE(cal, nullptr);
        clickCalendarDay(cal, day);
    }

    std::shared_ptr<ReportDrawerData> record;
    std::shared_ptr<Outcome> outcome;
};

// The panel shows the record and edits a copy of it: nothing is written until apply, which then
// writes every edited section, the carried SKU, and an attribute entry for every type of the
// firm (empty ones included, the gone type 9 kept), so the report sends "attr_dict". "全部"
// of the state sends no state key. The type-0 entry has no button.
TEST_F(ReportFilterTest, ApplyWritesTheWorkingCopyAndAnEntryForEveryAttributeType)
{
    *record = someFilter();
    open();
    EXPECT_TRUE(marked(QStringLiteral("reportFilterStatus1")));
    EXPECT_TRUE(marked(QStringLiteral("reportFilterSettle3")));
    EXPECT_TRUE(marked(QStringLiteral("reportFilterSource2")));
    EXPECT_EQ(rowValue(QStringLiteral("reportFilterGoods")), QStringLiteral("雪碧,可乐"));
    EXPECT_EQ(rowValue(QStringLiteral("reportFilterComment")), QStringLiteral("加急"));
    EXPECT_TRUE(marked(QStringLiteral("reportFilterAttr_6_61")));
    EXPECT_TRUE(marked(QStringLiteral("reportFilterLabel_101")));
    EXPECT_EQ(visible<ScopeEditor>(QStringLiteral("reportFilterTotal"))->minEditor()->text(), QStringLiteral("5"));
    EXPECT_EQ(visible<TwoDateSelector>(QStringLiteral("reportFilterDate"))->startSelector()->value(),
              record->begDate);
    EXPECT_NE(visible(QStringLiteral("reportFilterType_4")), nullptr);
    EXPECT_NE(visible(QStringLiteral("reportFilterType_1")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("reportFilterType_0")), nullptr);
    EXPECT_EQ(visible<SelectButton>(QStringLiteral("reportFilterStatus0"))->size(), QSize(90, 40));
    EXPECT_EQ(visible<SelectButton>(QStringLiteral("reportFilterLabel_101"))->size(), QSize(90, 30));

    tap(QStringLiteral("reportFilterStatus3"));
    tap(QStringLiteral("reportFilterSettle0"));
    tap(QStringLiteral("reportFilterSource1"));
    tap(QStringLiteral("reportFilterType_4"));
    tap(QStringLiteral("reportFilterType_1"));
    tap(QStringLiteral("reportFilterType_1"));
    tap(QStringLiteral("reportFilterAttr_6_62"));
    tap(QStringLiteral("reportFilterLabel_101"));
    tap(QStringLiteral("reportFilterLabel_201"));
    TextEditor *maxQty = visible<ScopeEditor>(QStringLiteral("reportFilterQty"))->maxEditor();
    click(maxQty->field());
    typeText(maxQty->field(), QStringLiteral("12"));
    // A later tap rebuilds the panel; the typed bound stays.
    tap(QStringLiteral("reportFilterAttr_7_81"));
    tap(QStringLiteral("reportFilterAttr_7_81"));
    EXPECT_EQ(visible<ScopeEditor>(QStringLiteral("reportFilterQty"))->maxEditor()->text(), QStringLiteral("12"));
    EXPECT_EQ(writeJsonText(record->toJson()), writeJsonText(someFilter().toJson())) << "a copy until apply";
    shot(QStringLiteral("erp-report-filter"));
    if (auto *scroll = visible<MousePanScrollView>(QStringLiteral("reportFilterScroll"))) {
        scroll->scrollArea()->ensureWidgetVisible(visible(QStringLiteral("reportFilterType_1")), 0, 10);
        shot(QStringLiteral("erp-report-filter-bottom"));
    }

    closeWith(QStringLiteral("reportFilterApply"));
    EXPECT_TRUE(outcome->answer);
    const ReportDrawerData &r = *record;
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.settle, 0);
    EXPECT_EQ(r.source, 1);
    EXPECT_EQ(r.typeIdList, QList<qint64>{4});
    EXPECT_EQ(r.attrDict, (Json{{"6", {61, 62}}, {"9", {91}}, {"7", Json::array()}}));
    EXPECT_EQ(r.labelIdList, QList<qint64>{201});
    EXPECT_EQ(r.maxQty, QStringLiteral("12"));
    EXPECT_EQ(r.minTotal, QStringLiteral("5"));
    EXPECT_EQ(r.comment, QStringLiteral("加急"));
    EXPECT_EQ(r.goodsList.size(), 2);
    EXPECT_EQ(r.begDate, someFilter().begDate);
    EXPECT_EQ(r.specId, std::optional<qint64>(55));
    const Json keys = requestKeys(record);
    EXPECT_FALSE(keys.contains("status"));
    EXPECT_EQ(keys.value("attr_dict", ""), R"({"6":[61,62],"9":[91],"7":[]})");
    EXPECT_EQ(keys.value("settle", -1), 0);
    EXPECT_FALSE(Prefs::getInstance().getObject(kKey).has_value()) << "applying alone remembers nothing";

    // A fresh record applied at once still sends the map: an empty list for each type.
    *record = ReportDrawerData();
    open();
    closeWith(QStringLiteral("reportFilterApply"));
    EXPECT_EQ(requestKeys(record).value("attr_dict", ""), R"({"6":[],"7":[]})");
}

// At most ten values of one attribute type and ten labels in all groups: the eleventh is refused
// with its toast; another attribute type still takes values.
TEST_F(ReportFilterTest, TenAttributeValuesPerTypeAndTenLabelsInAll)
{
    open();
    for (int id = 61; id <= 70; ++id)
        tap(QStringLiteral("reportFilterAttr_6_%1").arg(id));
    tap(QStringLiteral("reportFilterAttr_6_71"));
    EXPECT_FALSE(marked(QStringLiteral("reportFilterAttr_6_71")));
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("属性筛选项最多选择10个")));
    EXPECT_FALSE(shownToasts().contains(QStringLiteral("标签筛选项最多选择10个")));
    tap(QStringLiteral("reportFilterAttr_7_81"));
    EXPECT_TRUE(marked(QStringLiteral("reportFilterAttr_7_81")));

    ToastHost::dismissAll();
    for (int id : {101, 102, 103, 104, 105, 201, 202, 203, 204, 205})
        tap(QStringLiteral("reportFilterLabel_%1").arg(id));
    for (int id : {106, 206}) {
        tap(QStringLiteral("reportFilterLabel_%1").arg(id));
        EXPECT_FALSE(marked(QStringLiteral("reportFilterLabel_%1").arg(id)));
    }
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("标签筛选项最多选择10个")));
    EXPECT_FALSE(shownToasts().contains(QStringLiteral("属性筛选项最多选择10个")));
    // Taking one off makes room again.
    tap(QStringLiteral("reportFilterLabel_101"));
    tap(QStringLiteral("reportFilterLabel_206"));
    EXPECT_TRUE(marked(QStringLiteral("reportFilterLabel_206")));

    closeWith(QStringLiteral("reportFilterApply"));
    EXPECT_EQ(record->attrDict["6"], Json::array({61, 62, 63, 64, 65, 66, 67, 68, 69, 70}));
    EXPECT_EQ(record->attrDict["7"], Json::array({81}));
    EXPECT_EQ(record->labelIdList, (QList<qint64>{102, 103, 104, 105, 201, 202, 203, 204, 205, 206}));
}

// How the panel closes decides the answer, the record and what is remembered: remember stores the
// applied record under the key; reset empties the record itself (period and SKU included, no
// attribute entry) and forgets the key; the close icon answers nothing and leaves the record, a
// cleared goods row and a tapped state included.
TEST_F(ReportFilterTest, RememberResetAndCloseAnswerAndStoreAsTheyShould)
{
    enum class Stored
    {
        Record,
        Gone,
        Kept,
    };
    struct Case
    {
        const char *name;
        const char *button;
        bool answer;
        Stored stored;
    };
    const Case cases[] = {
        {"remember", "reportFilterRemember", true, Stored::Record},
        {"reset", "reportFilterReset", true, Stored::Gone},
        {"close", "reportFilterClose", false, Stored::Kept},
    };
    const Json before{{"status", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Prefs::getInstance().putObject(kKey, before));
        const std::shared_ptr<ReportDrawerData> held = record; // the report model's pointer
        *record = someFilter();
        open();
        tap(QStringLiteral("reportFilterStatus0"));
        auto *goodsRow = visible<ClickItem>(QStringLiteral("reportFilterGoods"));
        ASSERT_NE(goodsRow, nullptr);
        ASSERT_NE(goodsRow->clearButton(), nullptr);
        click(goodsRow->clearButton());
        EXPECT_EVENTUALLY(rowValue(QStringLiteral("reportFilterGoods")).isEmpty());
        closeWith(QString::fromLatin1(c.button));
        EXPECT_EQ(outcome->answer, c.answer);
        ASSERT_EQ(record, held);
        const std::optional<Json> stored = Prefs::getInstance().getObject(kKey);
        switch (c.stored) {
        case Stored::Record:
            EXPECT_EQ(record->status, 0);
            EXPECT_TRUE(record->goodsList.isEmpty());
            EXPECT_EQ(stored, record->toJson());
            break;
        case Stored::Gone:
            EXPECT_EQ(writeJsonText(record->toJson()), writeJsonText(ReportDrawerData().toJson()));
            EXPECT_FALSE(record->specId);
            EXPECT_TRUE(record->attrDict.empty());
            EXPECT_EQ(requestKeys(record), Json::object()) << "no period, no state, no map";
            EXPECT_FALSE(stored.has_value());
            break;
        case Stored::Kept:
            EXPECT_EQ(writeJsonText(record->toJson()), writeJsonText(someFilter().toJson()));
            EXPECT_EQ(stored, before);
            break;
        }
    }

    // After a reset the next opening shows no period.
    ReportDrawerData emptied;
    *record = emptied;
    open();
    auto *dates = visible<TwoDateSelector>(QStringLiteral("reportFilterDate"));
    ASSERT_NE(dates, nullptr);
    EXPECT_FALSE(dates->startSelector()->value().has_value());
    EXPECT_FALSE(dates->endSelector()->value().has_value());
    closeWith(QStringLiteral("reportFilterClose"));
}

// Applying before the attribute and label lists arrive writes the record's own values back: no
// attribute entry is added for types not yet loaded.
TEST_F(ReportFilterTest, ApplyBeforeTheListsArriveKeepsTheRecord)
{
    server.on("GET", "base/attr/package", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(attrAnswer());
        r.held = true;
        return r;
    });
    *record = someFilter();
    open(false);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    EXPECT_EQ(rowValue(QStringLiteral("reportFilterGoods")), QStringLiteral("雪碧,可乐"));
    closeWith(QStringLiteral("reportFilterApply"));
    EXPECT_TRUE(outcome->answer);
    EXPECT_EQ(writeJsonText(record->toJson()), writeJsonText(someFilter().toJson()));
    EXPECT_EQ(record->specId, std::optional<qint64>(55));
    server.releaseHeld();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The pickers fill the working copy: goods through the paged selector (50 a page, the default
// price level, the record's goods chosen at first), the goods class as one choice, the comment
// through the input dialog and a period of whole days. Nothing reaches the record before apply.
TEST_F(ReportFilterTest, PickersFillTheWorkingCopy)
{
    server.onJson("GET", "base/goods/list",
                  ok(Json::array({Json{{"id", 1}, {"name", "雪碧"}, {"code", "A1"}, {"barcode", "690"}},
                                  Json{{"id", 3}, {"name", "橙汁"}, {"code", "A3"}, {"barcode", ""}}})));
    server.onJson("GET", "base/goods_class/list",
                  ok(Json::array({Json{{"id", 8}, {"name", "饮料"}}, Json{{"id", 9}, {"name", "零食"}}})));
    *record = someFilter();
    open();

    tap(QStringLiteral("reportFilterGoods"));
    SuperSelector *selector = nullptr;
    EXPECT_EVENTUALLY((selector = visible<SuperSelector>(QString())) != nullptr &&
                      selector->list()->rowCount() >= 2);
    ASSERT_NE(selector, nullptr);
    const auto asked = server.requestsTo(QStringLiteral("base/goods/list"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("50"));
    EXPECT_TRUE(asked.first().query.hasQueryItem(QStringLiteral("default_lvl_id")));
    EXPECT_EQ(selector->selection().size(), 2) << "the record's goods are chosen at first";
    EXPECT_EQ(selector->list()->rowText(0), QStringLiteral("A1雪碧，条码：690"));
    EXPECT_EQ(selector->list()->rowText(1), QStringLiteral("A3橙汁，"));
    // Untick 雪碧, tick 橙汁; 可乐 (not on this page) stays chosen.
    for (int row : {0, 1}) {
        SuperSelectorList *list = selector->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
        QApplication::processEvents();
    }
    click(selector->findChild<ExIconButton *>(QStringLiteral("selectorConfirm")));
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("reportFilterGoods")) == QStringLiteral("可乐,橙汁"));

    tap(QStringLiteral("reportFilterGoodsClass"));
    EXPECT_EVENTUALLY((selector = visible<SuperSelector>(QString())) != nullptr &&
                      selector->list()->rowCount() >= 2);
    ASSERT_NE(selector, nullptr);
    {
        SuperSelectorList *list = selector->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
    }
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("reportFilterGoodsClass")) == QStringLiteral("零食"));

    tap(QStringLiteral("reportFilterDelivery"));
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("inputTitle")) ? visible<QLabel>(QStringLiteral("inputTitle"))->text()
                                                            : QString(),
              QStringLiteral("输入公司名称"));
    typeText(field->field(), QStringLiteral("顺丰"));
    click(visible(QStringLiteral("inputOk")));
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("reportFilterDelivery")) == QStringLiteral("顺丰"));

    auto *dates = visible<TwoDateSelector>(QStringLiteral("reportFilterDate"));
    ASSERT_NE(dates, nullptr);
    tap(QStringLiteral("reportFilterDate"));
    click(dates->startSelector()->button());
    clickDay(10);
    EXPECT_EVENTUALLY(visible<TwoDateSelector>(QStringLiteral("reportFilterDate"))->startSelector()->value() !=
                      someFilter().begDate);
    click(visible<TwoDateSelector>(QStringLiteral("reportFilterDate"))->endSelector()->button());
    clickDay(12);
    EXPECT_EVENTUALLY(visible<TwoDateSelector>(QStringLiteral("reportFilterDate"))->endSelector()->value() !=
                      someFilter().endDate);
    EXPECT_EQ(writeJsonText(record->toJson()), writeJsonText(someFilter().toJson())) << "a copy until apply";
    shot(QStringLiteral("erp-report-filter-picked"));

    closeWith(QStringLiteral("reportFilterApply"));
    const ReportDrawerData &r = *record;
    ASSERT_EQ(r.goodsList.size(), 2);
    EXPECT_EQ(r.goodsList[0].id.get(), 2);
    EXPECT_EQ(r.goodsList[1].id.get(), 3);
    ASSERT_TRUE(r.goodsClass.has_value());
    EXPECT_EQ(r.goodsClass->id.get(), 9);
    EXPECT_EQ(r.deliveryName, QStringLiteral("顺丰"));
    EXPECT_EQ(r.begDate, QDateTime(QDate(2026, 3, 10), QTime(0, 0, 0)));
    EXPECT_EQ(r.endDate, QDateTime(QDate(2026, 3, 12), QTime(23, 59, 59)));
}

// On the phone the panel is a drawer from the right: a tap on the dimmed strip beside it answers
// nothing and leaves the record; apply answers true from inside the page.
TEST_F(ReportFilterTest, OnThePhoneTheDrawerAnswersFromItsPage)
{
    ENV::desktopMode = false;
    DialogEnv::setDesktopMode(false);
    struct Restore
    {
        ~Restore()
        {
            ENV::desktopMode = true;
            DialogEnv::setDesktopMode(true);
        }
    } restore;
    RouteNavigator *pages = PageRoutes::inst().navigatorKey();
    pages->setParent(root());
    pages->setGeometry(root()->rect());
    pages->show();
    PageRoutes::inst().removeUntil(new QLabel(QStringLiteral("phone home"))); // not awaited
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "apply" : "strip");
        *record = someFilter();
        open();
        tap(QStringLiteral("reportFilterStatus0"));
        if (apply) {
            tap(QStringLiteral("reportFilterApply"));
        } else {
            QWidget *strip = visible(QStringLiteral("drawerStrip"));
            ASSERT_NE(strip, nullptr);
            QWidget *page = strip->parentWidget();
            QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(strip->width() / 2, page->height() / 2));
        }
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_EQ(outcome->answer, apply);
        EXPECT_EQ(record->status, apply ? 0 : 1);
        QApplication::processEvents();
    }
}
