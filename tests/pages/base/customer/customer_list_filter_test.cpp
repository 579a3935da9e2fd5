#include "pages/base/customer/customer_list_filter.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/cust_list_model.h"
#include "util/prefs.h"
#include "util/time_utils.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/select_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/date/date_test_support.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QScrollArea>
#include <QTableView>

namespace {

const QString kKey = QStringLiteral("custListFilter");

// Two label groups of six and five labels: ids 1 to 6 and 7 to 11.
Json labelGroupAnswer()
{
    auto labels = [](int from, int to) {
        Json out = Json::array();
        for (int id = from; id <= to; ++id)
            out.push_back(Json{{"id", id}, {"name", QStringLiteral("标签%1").arg(id).toStdString()}});
        return out;
    };
    return Json{{"retCode", 0},
                {"msg", "ok"},
                {"data", Json::array({Json{{"type_name", "来源"}, {"label_list", labels(1, 6)}},
                                      Json{{"type_name", "行业"}, {"label_list", labels(7, 11)}}})}};
}

PriceLevelData level(qint64 id, const char *name)
{
    PriceLevelData l;
    l.id = id;
    l.firmId = 88;
    l.sys = true;
    l.type = QStringLiteral("S");
    l.name = QString::fromUtf8(name);
    return l;
}

CustomerListDrawerData someFilter()
{
    CustomerListDrawerData f;
    f.minDebt = QStringLiteral("5");
    f.maxTotal = QStringLiteral("900");
    f.status = 1;
    f.labelList = {3};
    f.levelList = {2};
    f.begDate = QDate(2026, 1, 1).startOfDay();
    f.endDate = QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59));
    return f;
}

} // namespace

// The panel floating over a desktop window, opened on a list model's own filter record; the
// stand-in answers the label groups and the customer list.
class CustomerListFilterTest : public BillScreenFixture
{
protected:
    struct Outcome
    {
        bool closed = false;
        bool applied = false;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        TimeUtils::init(); // the birthday format follows the firm's date format
        Firm::priceLevelList = {level(1, "零售价"), level(2, "批发价")};
        server.onJson("GET", "base/customer/label_group", labelGroupAnswer());
        server.onJson("GET", "base/customer/list", ok(Json::array()));
        Prefs::getInstance().remove(kKey);
    }

    void TearDown() override
    {
        Prefs::getInstance().remove(kKey);
        BillScreenFixture::TearDown();
    }

    // Opens the panel on the model's record and waits for the label groups.
    void open()
    {
        outcome = std::make_shared<Outcome>();
        run(model.drawerData, outcome);
        EXPECT_EVENTUALLY(visible(QStringLiteral("custFilterLabel_11")) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static QCoro::Task<void> run(CustomerListDrawerData &record, std::shared_ptr<Outcome> out)
    {
        out->applied = co_await CustomerListFilter::show(record, kKey);
        out->closed = true;
    }

    // A control deep in the panel is scrolled into view first, as the user would.
    void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        if (auto *scroll = visible<MousePanScrollView>(QStringLiteral("custFilterScroll")); scroll)
            scroll->scrollArea()->ensureWidgetVisible(w, 0, 40);
        QApplication::processEvents();
        click(w);
        QApplication::processEvents();
    }
    void tap(const QString &name)
    {
        QWidget *w = nullptr;
        EXPECT_EVENTUALLY((w = visible(name)) != nullptr) << name.toStdString();
        tap(w);
    }
    void closeWith(const QString &button)
    {
        tap(button);
        EXPECT_EVENTUALLY(outcome->closed);
    }

    bool marked(const QString &name) const
    {
        auto *b = visible<SelectButton>(name);
        return b && b->shownFill() == SelectButton::fillColor(true);
    }

    ScopeEditor *scope(const QString &name) const { return visible<ScopeEditor>(name); }

    void retype(TextEditor *e, const QString &text)
    {
        ASSERT_NE(e, nullptr);
        tap(e->field());
        QTest::keyClick(e->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e->field(), Qt::Key_Backspace);
        typeText(e->field(), text);
    }

    void clickDay(int day)
    {
        QCalendarWidget *cal = nullptr;
        EXPECT_EVENTUALLY((cal = visible<QCalendarWidget>(QStringLiteral("dateSelectorCalendar"))) != nullptr);
        ASSERT_NE(cal, nullptr);
        clickCalendarDay(cal, day);
    }

    // The query the customer list sends with the record as it stands.
    QUrlQuery listQuery()
    {
        const auto before = server.requestsTo(QStringLiteral("base/customer/list")).size();
        QCoro::waitFor(model.loadCustomerList(1, 20, QString()));
        const auto sent = server.requestsTo(QStringLiteral("base/customer/list"));
        EXPECT_EQ(sent.size(), before + 1);
        return sent.isEmpty() ? QUrlQuery() : sent.last().query;
    }

    static const QStringList &filterKeys()
    {
        static const QStringList keys{"min_debt",       "max_debt",        "min_total",       "max_total",
                                      "min_bill_count", "max_bill_count",  "min_recent_days", "max_recent_days",
                                      "min_discount",   "max_discount",    "status",          "level_list",
                                      "label_list",     "min_date",        "max_date",        "min_birthday",
                                      "max_birthday"};
        return keys;
    }

    CustListModel model;
    std::shared_ptr<Outcome> outcome;
};

// Labels of all groups count together: an eleventh shows the toast and stays unticked; price
// levels count apart. Applying writes the ticks in tick order, the typed texts and the status into
// the model's own record, which the list then sends.
TEST_F(CustomerListFilterTest, TenTicksAtMostAndApplyWritesTheListsOwnRecord)
{
    open();
    for (int id : {2, 1, 3, 4, 5, 6, 7, 8, 9, 10})
        tap(QStringLiteral("custFilterLabel_%1").arg(id));
    EXPECT_TRUE(ui->toasts.isEmpty());
    tap(QStringLiteral("custFilterLabel_11"));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("最多选择10个")});
    EXPECT_FALSE(marked(QStringLiteral("custFilterLabel_11")));
    EXPECT_TRUE(marked(QStringLiteral("custFilterLabel_10")));
    tap(QStringLiteral("custFilterLevel_2"));
    tap(QStringLiteral("custFilterLevel_1"));
    EXPECT_TRUE(marked(QStringLiteral("custFilterLevel_1")));
    retype(scope(QStringLiteral("custFilterDebt"))->minEditor(), QStringLiteral("100"));
    retype(scope(QStringLiteral("custFilterDiscount"))->maxEditor(), QStringLiteral("0.9"));
    // A tap rebuilds the panel; what was typed before it stays.
    tap(QStringLiteral("custFilterStatus0"));
    EXPECT_EQ(scope(QStringLiteral("custFilterDebt"))->minEditor()->text(), QStringLiteral("100"));
    shot(QStringLiteral("erp-customer-list-filter"));
    EXPECT_TRUE(model.drawerData.labelList.isEmpty()); // nothing reaches the record before the apply
    closeWith(QStringLiteral("custFilterApply"));

    EXPECT_TRUE(outcome->applied);
    EXPECT_EQ(model.drawerData.labelList, (QList<qint64>{2, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(model.drawerData.levelList, (QList<qint64>{2, 1}));
    EXPECT_EQ(model.drawerData.status, 0);
    EXPECT_FALSE(Prefs::getInstance().getObject(kKey).has_value());
    const QUrlQuery q = listQuery();
    EXPECT_EQ(q.queryItemValue("status"), QStringLiteral("0"));
    EXPECT_EQ(q.queryItemValue("label_list", QUrl::FullyDecoded), QStringLiteral("2,1,3,4,5,6,7,8,9,10"));
    EXPECT_EQ(q.queryItemValue("level_list", QUrl::FullyDecoded), QStringLiteral("2,1"));
    EXPECT_EQ(q.queryItemValue("min_debt"), QStringLiteral("100"));
    EXPECT_EQ(q.queryItemValue("max_discount"), QStringLiteral("0.9"));
    EXPECT_FALSE(q.hasQueryItem("max_debt"));
}

// Each status button writes its position; the list sends "status" only below 2.
TEST_F(CustomerListFilterTest, StatusButtonsWriteTheirPositionAndAllSendsNone)
{
    const struct
    {
        int button;
        std::optional<QString> sent;
    } cases[] = {{0, QStringLiteral("0")}, {1, QStringLiteral("1")}, {2, std::nullopt}};
    for (const auto &c : cases) {
        model.drawerData.status = c.button == 2 ? 0 : 2;
        open();
        tap(QStringLiteral("custFilterStatus%1").arg(c.button));
        EXPECT_TRUE(marked(QStringLiteral("custFilterStatus%1").arg(c.button))) << c.button;
        closeWith(QStringLiteral("custFilterApply"));
        EXPECT_EQ(model.drawerData.status, c.button);
        const QUrlQuery q = listQuery();
        EXPECT_EQ(q.hasQueryItem("status"), c.sent.has_value()) << c.button;
        if (c.sent)
            EXPECT_EQ(q.queryItemValue("status"), *c.sent);
    }
}

// The close button leaves the record as it was, however much was changed; the next opening shows
// the record's values and not the abandoned ones.
TEST_F(CustomerListFilterTest, CloseKeepsTheRecordAndReopeningShowsIt)
{
    model.drawerData = someFilter();
    const Json before = model.drawerData.toJson();
    open();
    EXPECT_EQ(scope(QStringLiteral("custFilterDebt"))->minEditor()->text(), QStringLiteral("5"));
    EXPECT_TRUE(marked(QStringLiteral("custFilterLabel_3")));
    retype(scope(QStringLiteral("custFilterDebt"))->minEditor(), QStringLiteral("77"));
    tap(QStringLiteral("custFilterStatus0"));
    tap(QStringLiteral("custFilterLabel_4"));
    tap(QStringLiteral("custFilterLevel_2"));
    tap(visible<TwoDateSelector>(QStringLiteral("custFilterCreated"))->clearButton());
    closeWith(QStringLiteral("custFilterClose"));
    EXPECT_FALSE(outcome->applied);
    EXPECT_EQ(model.drawerData.toJson(), before);

    open();
    EXPECT_EQ(scope(QStringLiteral("custFilterDebt"))->minEditor()->text(), QStringLiteral("5"));
    EXPECT_EQ(scope(QStringLiteral("custFilterTotal"))->maxEditor()->text(), QStringLiteral("900"));
    EXPECT_TRUE(marked(QStringLiteral("custFilterStatus1")));
    EXPECT_FALSE(marked(QStringLiteral("custFilterStatus0")));
    EXPECT_TRUE(marked(QStringLiteral("custFilterLabel_3")));
    EXPECT_FALSE(marked(QStringLiteral("custFilterLabel_4")));
    EXPECT_TRUE(marked(QStringLiteral("custFilterLevel_2")));
    auto *created = visible<TwoDateSelector>(QStringLiteral("custFilterCreated"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->startSelector()->value(), QDate(2026, 1, 1).startOfDay());
    closeWith(QStringLiteral("custFilterClose"));
}

// Apply-and-remember stores the record's JSON under the key; reset writes the defaults into the
// record, removes the key and the list then sends none of the filter keys.
TEST_F(CustomerListFilterTest, RememberStoresTheRecordAndResetForgetsIt)
{
    model.drawerData = someFilter();
    open();
    tap(QStringLiteral("custFilterLabel_5"));
    closeWith(QStringLiteral("custFilterRemember"));
    EXPECT_TRUE(outcome->applied);
    EXPECT_EQ(model.drawerData.labelList, (QList<qint64>{3, 5}));
    const std::optional<Json> stored = Prefs::getInstance().getObject(kKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, model.drawerData.toJson());
    auto reread = CustomerListDrawerData::fromJson(*stored);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(reread.value().labelList, (QList<qint64>{3, 5}));
    EXPECT_EQ(reread.value().begDate, model.drawerData.begDate);

    open();
    closeWith(QStringLiteral("custFilterReset"));
    EXPECT_TRUE(outcome->applied);
    EXPECT_FALSE(Prefs::getInstance().getObject(kKey).has_value());
    EXPECT_EQ(model.drawerData.toJson(), CustomerListDrawerData{}.toJson());
    const QUrlQuery q = listQuery();
    for (const QString &key : filterKeys())
        EXPECT_FALSE(q.hasQueryItem(key)) << key.toStdString();
}

// Picked days become the start of the from day and the end of the to day; a birthday range of
// March 1 to 31 goes out as month-and-day texts, and the pair's clear action empties both.
TEST_F(CustomerListFilterTest, ABirthdayRangeIsSentWithoutTheYear)
{
    open();
    auto birthday = [this] { return visible<TwoDateSelector>(QStringLiteral("custFilterBirthday")); };
    ASSERT_NE(birthday(), nullptr);
    tap(birthday()->startSelector()->button());
    clickDay(1);
    tap(birthday()->endSelector()->button());
    clickDay(31);
    EXPECT_EVENTUALLY(birthday() && birthday()->endSelector()->value().has_value());
    tap(visible<TwoDateSelector>(QStringLiteral("custFilterCreated"))->startSelector()->button());
    clickDay(2);
    EXPECT_EVENTUALLY(visible<TwoDateSelector>(QStringLiteral("custFilterCreated"))->startSelector()->value());
    tap(visible<TwoDateSelector>(QStringLiteral("custFilterCreated"))->clearButton());
    closeWith(QStringLiteral("custFilterApply"));

    EXPECT_EQ(model.drawerData.begBirthday, QDate(2026, 3, 1).startOfDay());
    EXPECT_EQ(model.drawerData.endBirthday, QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
    EXPECT_FALSE(model.drawerData.begDate.has_value());
    EXPECT_FALSE(model.drawerData.endDate.has_value());
    const QUrlQuery q = listQuery();
    EXPECT_EQ(q.queryItemValue("min_birthday"), QStringLiteral("03-01"));
    EXPECT_EQ(q.queryItemValue("max_birthday"), QStringLiteral("03-31"));
    EXPECT_FALSE(q.hasQueryItem("min_date"));
}

// Without the label groups the panel shows no label section; the rest still applies.
TEST_F(CustomerListFilterTest, FailedLabelGroupsLeaveTheRestWorking)
{
    server.onJson("GET", "base/customer/label_group", Json{{"retCode", -1}, {"msg", "服务器忙"}});
    outcome = std::make_shared<Outcome>();
    run(model.drawerData, outcome);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/customer/label_group")).size() == 1);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(visible(QStringLiteral("custFilterLabel_1")), nullptr);
    tap(QStringLiteral("custFilterStatus1"));
    closeWith(QStringLiteral("custFilterApply"));
    EXPECT_TRUE(outcome->applied);
    EXPECT_EQ(model.drawerData.status, 1);
}
