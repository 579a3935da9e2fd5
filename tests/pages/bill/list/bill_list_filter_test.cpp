#include "pages/bill/list/bill_list_filter.h"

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
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/super_selector.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/super_rich_text.h"
#include "pages/report/filter_answers.h"
#include "support/shown_toasts.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QScrollArea>
#include <QTableView>

namespace {

const QString kKey = QStringLiteral("billListFilter");

using namespace FilterAnswers;

GoodsListData goods(qint64 id, const char *name)
{
    GoodsListData g;
    g.id = id;
    g.name = QString::fromUtf8(name);
    g.status = 1;
    g.createTime = QStringLiteral("2026-01-05 10:00:00");
    return g;
}

// A remembered-looking filter: placed bills of every type, one goods, colour 61, label 101, an
// amount from 5 and a comment.
BillListDrawerData someFilter()
{
    BillListDrawerData f;
    f.status = 1;
    f.goodsList = {goods(1, "雪碧"), goods(2, "可乐")};
    f.typeIdList = {std::nullopt};
    f.attrDict = Json{{"6", {61}}, {"9", {91}}};
    f.labelIdList = {101};
    f.minTotal = QStringLiteral("5");
    f.comment = QStringLiteral("加急");
    return f;
}

} // namespace

// The panel as a floating window over a desktop list; the firm has the sales (4) and purchase (1)
// types and names the sales steps "草稿,下单,发货".
class BillListFilterTest : public BillScreenFixture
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
        Firm::billConfigList.insert(4, billConfig(4, QStringLiteral("草稿,下单,发货")));
        Firm::billConfigList.insert(1, billConfig(1, QStringLiteral("草稿,下单,入库")));
        server.onJson("GET", "base/attr/package", attrAnswer());
        server.onJson("GET", "base/customer/label_group", labelAnswer());
        Prefs::getInstance().remove(kKey);
    }

    void TearDown() override
    {
        Prefs::getInstance().remove(kKey);
        BillScreenFixture::TearDown();
    }

    // Opens the panel on `filter` and waits until both answers are in.
    void open(BillListDrawerData filter, QString key = kKey, bool waitForAnswers = true)
    {
        slot = std::make_shared<BillListDrawerData>(std::move(filter));
        opened = slot;
        outcome = std::make_shared<Outcome>();
        run(slot, std::move(key), outcome);
        EXPECT_EVENTUALLY(visible(QStringLiteral("billListFilter")) != nullptr);
        if (waitForAnswers)
            EXPECT_EVENTUALLY(visible(QStringLiteral("billFilterLabel_206")) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static QCoro::Task<void> run(BillListFilter::Record &slot, QString key, std::shared_ptr<Outcome> out)
    {
        out->answer = co_await BillListFilter::show(slot, std::move(key));
        out->closed = true;
    }

    void tap(const QString &name)
    {
        QWidget *w = nullptr;
        EXPECT_EVENTUALLY((w = visible(name)) != nullptr) << name.toStdString();
        if (!w)
            return;
        // A row or button deep in the panel is scrolled into view first, as the user would.
        if (auto *scroll = visible<MousePanScrollView>(QStringLiteral("billFilterScroll"));
            scroll && scroll->isAncestorOf(w))
            scroll->scrollArea()->ensureWidgetVisible(w, 0, 40);
        QApplication::processEvents();
        // A picker row reacts on its title, value and arrow, not on the gap between them.
        if (auto *row = qobject_cast<ClickItem *>(w))
            w = row->valueArea();
        click(w);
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

    BillListFilter::Record slot;
    BillListFilter::Record opened; // the record the panel opened on
    std::shared_ptr<Outcome> outcome;
};

// The panel shows the record; applying writes the working copy into it: the tapped states, the
// bill types without the "every type" item, every loaded attribute type (an empty list for one
// without a choice, other keys kept), the labels, the typed range and what was not touched.
TEST_F(BillListFilterTest, ApplyingWritesTheWorkingCopyIntoTheRecord)
{
    open(someFilter());
    EXPECT_TRUE(marked(QStringLiteral("billFilterStatus1")));
    EXPECT_TRUE(marked(QStringLiteral("billFilterSettle3")));
    EXPECT_TRUE(marked(QStringLiteral("billFilterInvoiceAll")));
    EXPECT_EQ(rowValue(QStringLiteral("billFilterGoods")), QStringLiteral("雪碧,可乐"));
    EXPECT_EQ(rowValue(QStringLiteral("billFilterComment")), QStringLiteral("加急"));
    EXPECT_EQ(rowValue(QStringLiteral("billFilterPlacer")), QString());
    EXPECT_EQ(visible<ClickItem>(QStringLiteral("billFilterPlacer"))->params().title, QStringLiteral("下单 人"));
    EXPECT_EQ(visible<ClickItem>(QStringLiteral("billFilterSender"))->params().title, QStringLiteral("发货 人"));
    EXPECT_TRUE(marked(QStringLiteral("billFilterAttr_6_61")));
    EXPECT_TRUE(marked(QStringLiteral("billFilterLabel_101")));
    EXPECT_EQ(visible<ScopeEditor>(QStringLiteral("billFilterTotal"))->minEditor()->text(), QStringLiteral("5"));
    EXPECT_FALSE(marked(QStringLiteral("billFilterType_4")));

    tap(QStringLiteral("billFilterStatus2"));
    tap(QStringLiteral("billFilterSettle0"));
    tap(QStringLiteral("billFilterSource1"));
    tap(QStringLiteral("billFilterInvoice2"));
    tap(QStringLiteral("billFilterType_4"));
    tap(QStringLiteral("billFilterAttr_6_62"));
    tap(QStringLiteral("billFilterLabel_201"));
    tap(QStringLiteral("billFilterLabel_101"));
    TextEditor *maxTotal = visible<ScopeEditor>(QStringLiteral("billFilterTotal"))->maxEditor();
    click(maxTotal->field());
    typeText(maxTotal->field(), QStringLiteral("100"));
    // A later tap rebuilds the panel; the typed bound stays.
    tap(QStringLiteral("billFilterType_1"));
    tap(QStringLiteral("billFilterType_1"));
    EXPECT_EQ(visible<ScopeEditor>(QStringLiteral("billFilterTotal"))->maxEditor()->text(), QStringLiteral("100"));
    EXPECT_TRUE(marked(QStringLiteral("billFilterStatus2")));
    EXPECT_FALSE(marked(QStringLiteral("billFilterStatus1")));
    EXPECT_EQ(slot->status, 1) << "nothing is written before applying";
    shot(QStringLiteral("erp-bill-list-filter"));

    tap(QStringLiteral("billFilterApply"));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(outcome->answer);
    ASSERT_EQ(slot, opened) << "applying changes the record in place";
    const BillListDrawerData &r = *slot;
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.settle, 0);
    EXPECT_EQ(r.source, 1);
    EXPECT_EQ(r.invoice, 2);
    EXPECT_EQ(r.typeIdList, (QList<std::optional<qint64>>{4}));
    EXPECT_EQ(r.attrDict, (Json{{"6", {61, 62}}, {"9", {91}}, {"7", Json::array()}}));
    EXPECT_EQ(r.labelIdList, QList<qint64>{201});
    EXPECT_EQ(r.minTotal, QStringLiteral("5"));
    EXPECT_EQ(r.maxTotal, QStringLiteral("100"));
    EXPECT_EQ(r.comment, QStringLiteral("加急"));
    ASSERT_EQ(r.goodsList.size(), 2);
    EXPECT_FALSE(Prefs::getInstance().getObject(kKey).has_value()) << "applying alone remembers nothing";
}

// How the panel closes decides the answer, the record in the list's slot and what is remembered.
TEST_F(BillListFilterTest, RememberResetAndCloseAnswerAndStoreAsTheyShould)
{
    enum class Stored
    {
        Record, // the record as applied
        Gone,
        Kept, // what was remembered before
    };
    struct Case
    {
        const char *name;
        QString key;
        const char *button;
        bool answer;
        bool sameRecord;
        Stored stored;
    };
    const Case cases[] = {
        {"remember", kKey, "billFilterRemember", true, true, Stored::Record},
        {"reset", kKey, "billFilterReset", true, false, Stored::Gone},
        {"close", kKey, "billFilterClose", false, true, Stored::Kept},
        // A list opened with a given filter has no key: nothing to remember, nothing forgotten.
        {"reset_without_key", QString(), "billFilterReset", true, false, Stored::Kept},
    };
    const Json before{{"status", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Prefs::getInstance().putObject(kKey, before));
        open(someFilter(), c.key);
        EXPECT_EQ(visible(QStringLiteral("billFilterRemember")) != nullptr, !c.key.isEmpty());
        tap(QStringLiteral("billFilterStatus0"));
        tap(QString::fromLatin1(c.button));
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_EQ(outcome->answer, c.answer);
        EXPECT_EQ(slot == opened, c.sameRecord);
        if (c.sameRecord)
            EXPECT_EQ(slot->status, c.answer ? 0 : 1);
        else
            EXPECT_EQ(slot->toJson(), BillListDrawerData().toJson()) << "a reset leaves a default record";
        const std::optional<Json> stored = Prefs::getInstance().getObject(kKey);
        switch (c.stored) {
        case Stored::Record:
            EXPECT_EQ(stored, slot->toJson());
            break;
        case Stored::Gone:
            EXPECT_FALSE(stored.has_value());
            break;
        case Stored::Kept:
            EXPECT_EQ(stored, before);
            break;
        }
        QApplication::processEvents();
    }
}

// At most ten values of one attribute type and ten labels in all: the eleventh is refused with
// its toast; another attribute type still takes values.
TEST_F(BillListFilterTest, TenAttributeValuesPerTypeAndTenLabelsInAll)
{
    BillListDrawerData none;
    open(none);
    for (int id = 61; id <= 70; ++id)
        tap(QStringLiteral("billFilterAttr_6_%1").arg(id));
    tap(QStringLiteral("billFilterAttr_6_71"));
    EXPECT_FALSE(marked(QStringLiteral("billFilterAttr_6_71")));
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("属性筛选项最多选择10个")));
    tap(QStringLiteral("billFilterAttr_7_81"));
    EXPECT_TRUE(marked(QStringLiteral("billFilterAttr_7_81")));

    ToastHost::dismissAll();
    for (int id : {101, 102, 103, 104, 105, 201, 202, 203, 204, 205})
        tap(QStringLiteral("billFilterLabel_%1").arg(id));
    for (int id : {106, 206}) {
        tap(QStringLiteral("billFilterLabel_%1").arg(id));
        EXPECT_FALSE(marked(QStringLiteral("billFilterLabel_%1").arg(id)));
    }
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("标签筛选项最多选择10个")));
    // Taking one off makes room again.
    tap(QStringLiteral("billFilterLabel_101"));
    tap(QStringLiteral("billFilterLabel_206"));
    EXPECT_TRUE(marked(QStringLiteral("billFilterLabel_206")));
    shot(QStringLiteral("erp-bill-list-filter-labels"));

    tap(QStringLiteral("billFilterApply"));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(slot->attrDict["6"].size(), 10u);
    EXPECT_EQ(slot->attrDict["7"], Json::array({81}));
    EXPECT_EQ(slot->labelIdList, (QList<qint64>{102, 103, 104, 105, 201, 202, 203, 204, 205, 206}));
}

// Clearing the goods empties the record's own list at once, so the goods stay gone even when the
// panel is then closed; the other rows are a working copy that closing drops.
TEST_F(BillListFilterTest, ClearingTheGoodsEmptiesTheRecordsListAtOnce)
{
    open(someFilter());
    auto *goodsRow = visible<ClickItem>(QStringLiteral("billFilterGoods"));
    ASSERT_NE(goodsRow, nullptr);
    ASSERT_NE(goodsRow->clearButton(), nullptr);
    click(goodsRow->clearButton());
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("billFilterGoods")).isEmpty());
    auto *comment = visible<ClickItem>(QStringLiteral("billFilterComment"));
    ASSERT_NE(comment->clearButton(), nullptr);
    click(comment->clearButton());
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("billFilterComment")).isEmpty());
    EXPECT_TRUE(slot->goodsList.isEmpty());
    EXPECT_EQ(slot->comment, QStringLiteral("加急"));

    tap(QStringLiteral("billFilterClose"));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->answer);
    EXPECT_TRUE(slot->goodsList.isEmpty());
    EXPECT_EQ(slot->comment, QStringLiteral("加急"));
}

// Before the attribute and label answers arrive the panel already shows the record, so applying
// then keeps it (no attribute type was loaded to be written). Once both answers are in, the
// record is copied in again: what was changed meanwhile gives way to it, except the three states.
TEST_F(BillListFilterTest, WhatHappensBeforeTheAnswersArrive)
{
    server.on("GET", "base/attr/package", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(attrAnswer());
        r.held = true;
        return r;
    });
    open(someFilter(), kKey, false);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    EXPECT_EQ(rowValue(QStringLiteral("billFilterGoods")), QStringLiteral("雪碧,可乐"));
    tap(QStringLiteral("billFilterApply"));
    EXPECT_EVENTUALLY(outcome->closed);
    BillListDrawerData expected = someFilter();
    expected.typeIdList.clear(); // "every type" is no type chosen
    EXPECT_EQ(slot->toJson(), expected.toJson());
    server.releaseHeld();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    open(someFilter(), kKey, false);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    tap(QStringLiteral("billFilterInvoice1"));
    tap(QStringLiteral("billFilterStatus2"));
    TextEditor *maxTotal = visible<ScopeEditor>(QStringLiteral("billFilterTotal"))->maxEditor();
    click(maxTotal->field());
    typeText(maxTotal->field(), QStringLiteral("9"));
    EXPECT_TRUE(marked(QStringLiteral("billFilterInvoice1")));
    server.releaseHeld();
    EXPECT_EVENTUALLY(visible(QStringLiteral("billFilterLabel_206")) != nullptr);
    EXPECT_TRUE(marked(QStringLiteral("billFilterInvoiceAll")));
    EXPECT_TRUE(marked(QStringLiteral("billFilterStatus2")));
    EXPECT_EQ(visible<ScopeEditor>(QStringLiteral("billFilterTotal"))->maxEditor()->text(), QString());
    tap(QStringLiteral("billFilterClose"));
    EXPECT_EVENTUALLY(outcome->closed);
}

// The pickers: goods through the paged selector (30 a page, the default price level, the record's
// goods chosen at first), a text through the input dialog, the placer from the login users and a
// one-day business date from 00:00:00 to 23:59:59. Nothing reaches the record before applying.
TEST_F(BillListFilterTest, PickersFillTheWorkingCopy)
{
    server.onJson("GET", "base/goods/list",
                  ok(Json::array({Json{{"id", 1}, {"name", "雪碧"}, {"code", "A1"}, {"barcode", "690"}},
                                  Json{{"id", 3}, {"name", "橙汁"}, {"code", "A3"}, {"barcode", ""}}})));
    server.onJson("GET", "base/owner/user_list",
                  ok(Json::array({Json{{"id", 7}, {"name", "李四"}}, Json{{"id", 8}, {"name", "王五"}}})));
    open(someFilter());

    tap(QStringLiteral("billFilterGoods"));
    SuperSelector *selector = nullptr;
    EXPECT_EVENTUALLY((selector = visible<SuperSelector>(QString())) != nullptr &&
                      selector->list()->rowCount() >= 2);
    ASSERT_NE(selector, nullptr);
    const auto asked = server.requestsTo(QStringLiteral("base/goods/list"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("30"));
    EXPECT_TRUE(asked.first().query.hasQueryItem(QStringLiteral("default_lvl_id")));
    EXPECT_EQ(selector->selection().size(), 2) << "the record's goods are chosen at first";
    EXPECT_EQ(selector->list()->rowText(0), QStringLiteral("雪碧，条码：690"));
    EXPECT_EQ(selector->list()->rowText(1), QStringLiteral("橙汁，"));
    // Untick 雪碧, tick 橙汁; 可乐 (not on this page) stays chosen.
    for (int row : {0, 1}) {
        SuperSelectorList *list = selector->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
        QApplication::processEvents();
    }
    click(selector->findChild<ExIconButton *>(QStringLiteral("selectorConfirm")));
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("billFilterGoods")) == QStringLiteral("可乐,橙汁"));
    EXPECT_EQ(slot->goodsList.size(), 2) << "the record keeps its goods until applied";

    tap(QStringLiteral("billFilterBatch"));
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("inputTitle")) ? visible<QLabel>(QStringLiteral("inputTitle"))->text()
                                                            : QString(),
              QStringLiteral("输入批次号"));
    typeText(field->field(), QStringLiteral("B-01"));
    click(visible(QStringLiteral("inputOk")));
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("billFilterBatch")) == QStringLiteral("B-01"));

    tap(QStringLiteral("billFilterPlacer"));
    BottomDataSheet *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = visible<BottomDataSheet>(QStringLiteral("bottomDataSheet"))) != nullptr &&
                      sheet->tiles().size() == 2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("下单 人"));
    QWidget *second = sheet->tileWidget(1);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() - 8, second->height() / 2));
    EXPECT_EVENTUALLY(rowValue(QStringLiteral("billFilterPlacer")) == QStringLiteral("王五"));

    auto *dates = visible<TwoDateSelector>(QStringLiteral("billFilterDate"));
    ASSERT_NE(dates, nullptr);
    tap(QStringLiteral("billFilterDate"));
    click(dates->startSelector()->button());
    clickDay(10);
    EXPECT_EVENTUALLY(visible<TwoDateSelector>(QStringLiteral("billFilterDate"))->startSelector()->value().has_value());
    click(visible<TwoDateSelector>(QStringLiteral("billFilterDate"))->endSelector()->button());
    clickDay(10);
    EXPECT_EVENTUALLY(visible<TwoDateSelector>(QStringLiteral("billFilterDate"))->endSelector()->value().has_value());
    shot(QStringLiteral("erp-bill-list-filter-picked"));

    tap(QStringLiteral("billFilterApply"));
    EXPECT_EVENTUALLY(outcome->closed);
    const BillListDrawerData &r = *slot;
    ASSERT_EQ(r.goodsList.size(), 2);
    EXPECT_EQ(r.goodsList[0].id.get(), 2);
    EXPECT_EQ(r.goodsList[1].id.get(), 3);
    EXPECT_EQ(r.batchCode, QStringLiteral("B-01"));
    ASSERT_TRUE(r.placer.has_value());
    EXPECT_EQ(r.placer->id.get(), 8);
    EXPECT_EQ(r.begDate, QDateTime(QDate(2026, 3, 10), QTime(0, 0, 0)));
    EXPECT_EQ(r.endDate, QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
}

// On the phone the panel is a drawer from the right: a tap on the dimmed strip beside it answers
// nothing and leaves the record, the apply button answers true from inside the page.
TEST_F(BillListFilterTest, OnThePhoneTheDrawerAnswersFromItsPage)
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
    // The phone's page stack fills the window, over a home page.
    RouteNavigator *pages = PageRoutes::inst().navigatorKey();
    pages->setParent(root());
    pages->setGeometry(root()->rect());
    pages->show();
    PageRoutes::inst().removeUntil(new QLabel(QStringLiteral("phone home"))); // not awaited
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "apply" : "strip");
        open(someFilter());
        tap(QStringLiteral("billFilterStatus0"));
        if (!apply)
            shot(QStringLiteral("erp-bill-list-filter-phone"));
        if (apply) {
            tap(QStringLiteral("billFilterApply"));
        } else {
            QWidget *strip = visible(QStringLiteral("drawerStrip"));
            ASSERT_NE(strip, nullptr);
            QWidget *page = strip->parentWidget();
            QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(strip->width() / 2, page->height() / 2));
        }
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_EQ(outcome->answer, apply);
        EXPECT_EQ(slot->status, apply ? 0 : 1);
        QApplication::processEvents();
    }
}
