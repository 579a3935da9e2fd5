#include "pages/mall/promote/limit_info_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/mall/promote/promote_goods_page.h"
#include "support/default_goods_setup.h"
#include "support/shown_toasts.h"
#include "util/session.h"
#include "util/time_utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/date/date_selector.h"
#include "widgets/date/date_test_support.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/editor/time_range_picker.h"
#include "widgets/list/list_sheet.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

#include <memory>

// The limited-time discount editor over a desktop window against the stand-in. The firm sells at
// levels 1 "零售价" and 2 "会员价" and buys at 3 "进货价"; the clock stands at 2026-05-10 13:00.
class LimitInfoPageTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        TimeUtils::setClock([] { return QDateTime(QDate(2026, 5, 10), QTime(13, 0)); });
        Firm::priceLevelList = {goodsPriceLevel(1, "S", "零售价"), goodsPriceLevel(2, "S", "会员价"),
                                goodsPriceLevel(3, "P", "进货价")};
        server.onJson("POST", "mall/limit/info", ok(7));
        server.onJson("PUT", "mall/limit/info", ok(8));
    }

    void TearDown() override
    {
        Firm::priceLevelList.clear();
        TimeUtils::setClock({});
        BillScreenFixture::TearDown();
    }

    static QCoro::Task<void> run(QWidget *page, std::shared_ptr<QVariant> out)
    {
        *out = co_await Routes::inst().to(page);
    }

    LimitInfoPage *open(std::optional<qint64> id = std::nullopt)
    {
        result = std::make_shared<QVariant>();
        auto *page = new LimitInfoPage(id);
        run(page, result);
        EXPECT_EVENTUALLY(top() == page);
        settle();
        return page;
    }

    static QWidget *top() { return Routes::inst().navigatorKey()->top(); }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QString rowText(const char *row) const
    {
        auto *item = visible<ClickItem>(QString::fromLatin1(row));
        return item && item->valueText() ? item->valueText()->plainText() : QStringLiteral("<none>");
    }

    TextEditor *field(const QString &name) const
    {
        auto *e = visible<ItemEditor>(name);
        return e ? e->editor() : nullptr;
    }

    // Replaces a field's text by typing, as the user does.
    void type(const QString &name, const QString &text) const
    {
        TextEditor *e = field(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        QWidget *input = e->field();
        click(input);
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_Backspace);
        typeText(input, text);
        settle();
    }

    ShowListWidget *listSheet() const
    {
        for (auto *s : root()->findChildren<ShowListWidget *>())
            if (s->isVisible())
                return s;
        return nullptr;
    }

    // Taps a choice row and the entry at index of the list it offers.
    void choose(const char *row, int index) const
    {
        auto *item = visible<ClickItem>(QString::fromLatin1(row));
        ASSERT_NE(item, nullptr) << row;
        click(item->valueArea());
        ShowListWidget *s = nullptr;
        EXPECT_EVENTUALLY((s = listSheet()) != nullptr);
        if (!s)
            return;
        settle();
        ASSERT_GT(s->items().size(), index);
        click(s->items()[index]);
        EXPECT_EVENTUALLY(listSheet() == nullptr);
        settle();
    }

    // The day tiles of the open multi-select sheet, by the text they show.
    QMap<QString, QWidget *> dayTiles() const
    {
        QMap<QString, QWidget *> out;
        for (QWidget *tile : shown<QWidget>(QStringLiteral("sheetTile")))
            if (auto *label = tile->findChild<QLabel *>(QStringLiteral("limitDay")))
                out[label->text()] = tile;
        return out;
    }

    void pickTimes(QTime start, QTime end) const
    {
        TimeRangeDialog *dialog = nullptr;
        EXPECT_EVENTUALLY((dialog = root()->findChild<TimeRangeDialog *>()) != nullptr && dialog->isVisible());
        if (!dialog)
            return;
        dialog->startEdit()->setTime(start);
        dialog->endEdit()->setTime(end);
        click(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok));
        settle();
    }

    // Saves and expects the refusal toast alone, with nothing sent.
    void saveRefused(const QString &message) const
    {
        ToastHost::dismissAll();
        const qsizetype before = server.requestsTo("mall/limit/info").size();
        save();
        EXPECT_EQ(shownToasts(), QStringList{message});
        EXPECT_EQ(server.requestsTo("mall/limit/info").size(), before);
    }

    void save() const
    {
        // A redrawn page shows its new app bar on the next turn of the event loop.
        EXPECT_EVENTUALLY(visible(QStringLiteral("limitSave")) != nullptr);
        click(visible(QStringLiteral("limitSave")));
        settle();
    }

    std::shared_ptr<QVariant> result;
};

// A new scheme: the name is checked (blanks alone are refused, blanks around it are sent), then
// every key of the record goes in its order with the defaults; only discounts other than 1 are
// sent; the page closes with the record and the id the answer gave.
TEST_F(LimitInfoPageTest, NewSchemeSendsItsDefaultsAndTheChangedDiscounts)
{
    struct Case
    {
        const char *name;
        QString retail;
        QString member;
        Json discounts;
    };
    const QList<Case> cases{
        {"no discount", QString(), QString(), Json::array()},
        {"one level", QStringLiteral("0.8"), QStringLiteral("1"),
         Json::array({Json{{"discount", 0.8}, {"level_id", 1}, {"level_name", "零售价"}}})},
        {"both levels", QStringLiteral("0.75"), QStringLiteral("0"),
         Json::array({Json{{"discount", 0.75}, {"level_id", 1}, {"level_name", "零售价"}},
                      Json{{"discount", 0.0}, {"level_id", 2}, {"level_name", "会员价"}}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        LimitInfoPage *page = open();
        EXPECT_EQ(rowText("limitWindow"), QStringLiteral("不限"));
        EXPECT_EQ(rowText("limitRepeat"), QStringLiteral("每天 "));
        EXPECT_EQ(rowText("limitGoods"), QStringLiteral("全部货品"));
        ASSERT_NE(field(QStringLiteral("limitDiscount1")), nullptr);
        EXPECT_EQ(field(QStringLiteral("limitDiscount1"))->text(), QString()); // purchase level left out
        EXPECT_EQ(visible(QStringLiteral("limitDiscount2")), nullptr);
        shot(QStringLiteral("limit_info_new"));

        saveRefused(QStringLiteral("活动名称不能为空!"));
        type(QStringLiteral("limitName"), QStringLiteral("   "));
        saveRefused(QStringLiteral("活动名称不能为空!"));

        type(QStringLiteral("limitName"), QStringLiteral(" Sale "));
        type(QStringLiteral("limitDiscount0"), c.retail);
        type(QStringLiteral("limitDiscount1"), c.member);
        save();
        EXPECT_EVENTUALLY(result->isValid());
        const auto sent = server.bodiesTo("POST", "mall/limit/info");
        ASSERT_EQ(sent.size(), 1);
        const Json limit{{"begin_date", "2026-05-10 00:00:00"},
                         {"create_time", nullptr},
                         {"day_begin_time", "00:00:00"},
                         {"day_end_time", "23:59:59"},
                         {"discount", c.discounts},
                         {"end_date", "2026-05-20 23:59:59"},
                         {"firm_id", nullptr},
                         {"id", nullptr},
                         {"name", " Sale "},
                         {"repeat_days", ""},
                         {"repeat_type", nullptr},
                         {"select_goods_type", 0},
                         {"status", 1},
                         {"user_id", nullptr}};
        EXPECT_EQ(writeJsonText(sent[0]),
                  writeJsonText(Json{{"id", nullptr}, {"limit", limit}, {"goods_id_list", Json::array()}}));
        EXPECT_TRUE(shownToasts().contains(QStringLiteral("保存成功！")));
        ASSERT_EQ(result->metaType(), QMetaType::fromType<LimitInfoData>());
        EXPECT_EQ(result->value<LimitInfoData>().id, 7);
        EXPECT_EQ(result->value<LimitInfoData>().name, QStringLiteral(" Sale "));
        EXPECT_EVENTUALLY(top() != page);
    }
}

// The repeat rule and the daily window through their sheets: days ticked 5, 1, 3 read "1,3,5";
// a monthly choice after it opens with nothing ticked and, dismissed, keeps no day; a picked
// 00:00 to 23:59 means no window; 09:00 to 18:30 is sent with ":00". A refused save stays open.
TEST_F(LimitInfoPageTest, RepeatDaysAndDailyWindowAsPicked)
{
    LimitInfoPage *page = open();
    type(QStringLiteral("limitName"), QStringLiteral("Week"));

    choose("limitRepeat", 1);
    EXPECT_EVENTUALLY(dayTiles().size() == 7);
    QMap<QString, QWidget *> tiles = dayTiles();
    EXPECT_EQ(tiles.keys().first(), QStringLiteral("星期0"));
    shot(QStringLiteral("limit_info_weekdays"));
    for (const char *day : {"星期5", "星期1", "星期3"})
        click(tiles.value(QString::fromUtf8(day)));
    click(visible(QStringLiteral("sheetConfirm")));
    EXPECT_EVENTUALLY(rowText("limitRepeat") == QStringLiteral("每周 1,3,5"));

    choose("limitRepeat", 2);
    EXPECT_EVENTUALLY(dayTiles().size() >= 30); // the sheet shows its days in pages of 30
    settle();
    EXPECT_EQ(dayTiles().firstKey(), QStringLiteral("10日")); // the names sort as texts
    EXPECT_TRUE(dayTiles().contains(QStringLiteral("1日")));
    click(dayTiles().value(QStringLiteral("2日")));
    click(visible(QStringLiteral("sheetClose")));
    EXPECT_EVENTUALLY(rowText("limitRepeat") == QStringLiteral("每月 "));

    choose("limitWindow", 1);
    pickTimes(QTime(0, 0), QTime(23, 59));
    EXPECT_EVENTUALLY(rowText("limitWindow") == QStringLiteral("不限"));
    choose("limitWindow", 1);
    pickTimes(QTime(9, 0), QTime(18, 30));
    EXPECT_EVENTUALLY(rowText("limitWindow") == QStringLiteral("09:00 至 18:30"));
    shot(QStringLiteral("limit_info_picked"));

    server.onJson("POST", "mall/limit/info", Json{{"retCode", -1}, {"msg", "保存失败"}, {"data", nullptr}});
    save();
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("保存失败"))); // the client shows the refusal
    settle();
    EXPECT_EQ(server.bodiesTo("POST", "mall/limit/info").size(), 1);
    EXPECT_EQ(top(), page);
    EXPECT_FALSE(result->isValid());

    server.onJson("POST", "mall/limit/info", ok(7));
    save();
    EXPECT_EVENTUALLY(result->isValid());
    const auto sent = server.bodiesTo("POST", "mall/limit/info");
    ASSERT_EQ(sent.size(), 2);
    const Json &limit = sent[1]["limit"];
    EXPECT_EQ(limit["repeat_type"], "每月");
    EXPECT_EQ(limit["repeat_days"], "");
    EXPECT_EQ(limit["day_begin_time"], "09:00:00");
    EXPECT_EQ(limit["day_end_time"], "18:30:00");
}

// Goods scope: an included list must not be empty; the picker's list replaces the ids, a
// picker left without an answer keeps them; "全部货品" keeps them on the page but sends none.
TEST_F(LimitInfoPageTest, GoodsScopeTakesThePickersList)
{
    open();
    type(QStringLiteral("limitName"), QStringLiteral("Goods"));
    choose("limitGoods", 1);
    EXPECT_EVENTUALLY(qobject_cast<PromoteGoodsPage *>(top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<LimitInfoPage *>(top()) != nullptr);
    settle();
    EXPECT_EQ(rowText("limitGoods"), QStringLiteral("添加参与货品，已选0款"));
    saveRefused(QStringLiteral("货品不能为空！"));

    choose("limitGoods", 2);
    EXPECT_EVENTUALLY(qobject_cast<PromoteGoodsPage *>(top()) != nullptr);
    Routes::inst().back(QVariant::fromValue(QList<qint64>{4, 5}));
    EXPECT_EVENTUALLY(rowText("limitGoods") == QStringLiteral("添加不参与货品，已选2款"));

    choose("limitGoods", 0);
    EXPECT_EQ(rowText("limitGoods"), QStringLiteral("全部货品"));
    choose("limitGoods", 2);
    EXPECT_EVENTUALLY(qobject_cast<PromoteGoodsPage *>(top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(rowText("limitGoods") == QStringLiteral("添加不参与货品，已选2款"));
    save();
    EXPECT_EVENTUALLY(result->isValid());
    const auto sent = server.bodiesTo("POST", "mall/limit/info");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(writeJsonText(sent[0]["goods_id_list"]), "[4,5]");
    EXPECT_EQ(sent[0]["limit"]["select_goods_type"], 2);
}

// A loaded scheme: its window, goods and discounts are shown (a deleted level's entry dropped; a
// discount in the discount decimals, which the total decimals would round to "1");
// 1000 goods cannot be saved, not even as "全部货品"; a scheme with fewer goes back by PUT with
// what it was loaded with.
TEST_F(LimitInfoPageTest, LoadedSchemeShowsAndPutsWhatItHolds)
{
    const Json record{{"begin_date", "2026-03-01 00:00:00"},
                      {"create_time", "2026-02-01 10:00:00"},
                      {"day_begin_time", "09:00:00"},
                      {"day_end_time", "18:30:00"},
                      {"discount", Json::array({Json{{"discount", 0.85}, {"level_id", 2}, {"level_name", "会员价"}},
                                                Json{{"discount", 0.5}, {"level_id", 99}, {"level_name", "旧"}}})},
                      {"end_date", "2026-03-31 23:59:59"},
                      {"firm_id", 42},
                      {"id", 8},
                      {"name", "春季"},
                      {"repeat_days", "1,15"},
                      {"repeat_type", "每月"},
                      {"select_goods_type", 1},
                      {"status", 0},
                      {"user_id", 3}};
    struct Case
    {
        const char *name;
        int goods;
        bool saves;
    };
    Session firm = session();
    firm.config->decimalTotal = 0;
    setSession(firm);
    for (const Case &c : {Case{"1000 goods", 1000, false}, Case{"3 goods", 3, true}}) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        Json ids = Json::array();
        for (int i = 1; i <= c.goods; ++i)
            ids.push_back(i);
        server.onJson("GET", "mall/limit/info", ok(record));
        server.onJson("GET", "mall/limit/id_list", ok(ids));
        LimitInfoPage *page = open(8);
        EXPECT_EVENTUALLY(rowText("limitGoods") == QStringLiteral("添加参与货品，已选%1款").arg(c.goods));
        EXPECT_EQ(server.requestsTo("mall/limit/id_list")[0].query.queryItemValue("id"), QStringLiteral("8"));
        EXPECT_EQ(rowText("limitWindow"), QStringLiteral("09:00 至 18:30"));
        EXPECT_EQ(rowText("limitRepeat"), QStringLiteral("每月 1,15"));
        EXPECT_EQ(field(QStringLiteral("limitName"))->text(), QStringLiteral("春季"));
        EXPECT_EQ(field(QStringLiteral("limitDiscount0"))->text(), QString());
        EXPECT_EQ(field(QStringLiteral("limitDiscount1"))->text(), QStringLiteral("0.85"));
        EXPECT_FALSE(visible<StatusBar>(QStringLiteral("limitStatus"))->status());
        shot(QStringLiteral("limit_info_loaded"));
        if (!c.saves) {
            saveRefused(QStringLiteral("货品不能超过999个"));
            choose("limitGoods", 0);
            saveRefused(QStringLiteral("货品不能超过999个"));
            Routes::inst().back();
            EXPECT_EVENTUALLY(result->isValid() || top() != page);
            settle();
            EXPECT_FALSE(result->isValid());
            continue;
        }
        save();
        EXPECT_EVENTUALLY(result->isValid());
        const auto sent = server.bodiesTo("PUT", "mall/limit/info");
        ASSERT_EQ(sent.size(), 1);
        Json expected = record;
        expected["discount"] = Json::array({Json{{"discount", 0.85}, {"level_id", 2}, {"level_name", "会员价"}}});
        expected["begin_date"] = "2026-03-01 00:00:00";
        expected["end_date"] = "2026-03-31 23:59:59";
        EXPECT_EQ(writeJsonText(sent[0]),
                  writeJsonText(Json{{"id", 8}, {"limit", expected}, {"goods_id_list", Json::array({1, 2, 3})}}));
        EXPECT_EQ(result->value<LimitInfoData>().id, 8);
    }
}

// The daily window of a loaded scheme: 00:00 to 23:59 (or none at all) is no window; another
// range shows its ends; a saved "no window" goes back as the whole day.
TEST_F(LimitInfoPageTest, LoadedDailyWindowReadsAsShown)
{
    struct Case
    {
        const char *name;
        Json begin;
        Json end;
        QString shown;
        const char *sentBegin;
        const char *sentEnd;
    };
    const QList<Case> cases{
        {"whole day", "00:00:00", "23:59:59", QStringLiteral("不限"), "00:00:00", "23:59:59"},
        {"no times", nullptr, nullptr, QStringLiteral("不限"), "00:00:00", "23:59:59"},
        {"up to 23:59:00", "00:00:00", "23:59:00", QStringLiteral("不限"), "00:00:00", "23:59:59"},
        {"evening", "18:00:00", "23:59:59", QStringLiteral("18:00 至 23:59"), "18:00:00", "23:59:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.onJson("GET", "mall/limit/info",
                      ok(Json{{"id", 5},
                              {"name", "晚市"},
                              {"day_begin_time", c.begin},
                              {"day_end_time", c.end},
                              {"begin_date", "2026-06-01"},
                              {"end_date", "2026-06-02"},
                              {"select_goods_type", 0}}));
        open(5);
        EXPECT_EVENTUALLY(field(QStringLiteral("limitName")) &&
                          field(QStringLiteral("limitName"))->text() == QStringLiteral("晚市"));
        EXPECT_EQ(rowText("limitWindow"), c.shown);
        EXPECT_TRUE(server.requestsTo("mall/limit/id_list").isEmpty()); // all goods: no goods asked for
        save();
        EXPECT_EVENTUALLY(result->isValid());
        const auto sent = server.bodiesTo("PUT", "mall/limit/info");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0]["limit"]["day_begin_time"], c.sentBegin);
        EXPECT_EQ(sent[0]["limit"]["day_end_time"], c.sentEnd);
        EXPECT_EQ(sent[0]["limit"]["begin_date"], "2026-06-01 00:00:00");
        EXPECT_EQ(sent[0]["limit"]["end_date"], "2026-06-02 23:59:59");
    }
}

// Picked days: the first day from its start, the last to its end; they are not compared, so an
// end before the beginning is sent as picked.
TEST_F(LimitInfoPageTest, PickedDaysAreSentWholeAndUncompared)
{
    open();
    type(QStringLiteral("limitName"), QStringLiteral("Days"));
    const auto pickDay = [this](bool start, int day) {
        auto *dates = visible<TwoDateSelector>(QStringLiteral("limitDates"));
        ASSERT_NE(dates, nullptr);
        click((start ? dates->startSelector() : dates->endSelector())->button());
        QCalendarWidget *cal = nullptr;
        EXPECT_EVENTUALLY((cal = visible<QCalendarWidget>(QStringLiteral("dateSelectorCalendar"))) != nullptr);
        ASSERT_NE(cal, nullptr);
        clickCalendarDay(cal, day);
        EXPECT_EVENTUALLY(visible<QCalendarWidget>(QStringLiteral("dateSelectorCalendar")) == nullptr);
        settle();
    };
    pickDay(true, 12);
    pickDay(false, 3);
    save();
    EXPECT_EVENTUALLY(result->isValid());
    const auto sent = server.bodiesTo("POST", "mall/limit/info");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["limit"]["begin_date"], "2026-05-12 00:00:00");
    EXPECT_EQ(sent[0]["limit"]["end_date"], "2026-05-03 23:59:59");
}
