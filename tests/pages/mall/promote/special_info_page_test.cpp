#include "pages/mall/promote/special_info_page.h"

#include "../mall_goods_fixture.h"
#include "support/default_goods_setup.h"
#include "support/shown_toasts.h"
#include "util/qstring_print.h"
#include "util/time_utils.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/editor/time_range_picker.h"
#include "widgets/list/list_sheet.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

QList<qint64> range(qint64 from, qint64 count)
{
    QList<qint64> ids;
    for (qint64 id = from; id < from + count; ++id)
        ids << id;
    return ids;
}

} // namespace

// The special-price editor over the phone home against the stand-in. The firm's default level is
// 1 "零售价"; the clock stands at 2026-05-10 13:00. The stand-in knows the goods of `variants`
// (id to its number of variants, spec ids id*10+1, id*10+2, ...) and their kept special prices.
class SpecialInfoPageTest : public MallGoodsFixture
{
protected:
    void SetUp() override
    {
        MallGoodsFixture::SetUp();
        TimeUtils::setClock([] { return QDateTime(QDate(2026, 5, 10), QTime(13, 0)); });
        Firm::priceLevelList = {goodsPriceLevel(1, "S", "零售价"), goodsPriceLevel(2, "S", "会员价"),
                                goodsPriceLevel(3, "P", "进货价")};
        Firm::defaultPriceLevel = goodsPriceLevel(1, "S", "零售价");
        server.on("POST", "mall/special/raw_goods_list", [this](const StandinServer::Request &r) {
            Json rows = Json::array();
            for (const Json &id : r.bodyJson().value("goods_id_list", Json::array())) {
                const qint64 g = id.get<qint64>();
                if (!variants.contains(g))
                    continue;
                Json lines = Json::array();
                for (int k = 1; k <= variants.value(g); ++k) {
                    const qint64 spec = g * 10 + k;
                    lines.push_back(Json{{"price", 10.0 + k},
                                         {"spec_id", spec},
                                         {"spec_name", "规格" + std::to_string(k)},
                                         {"special_price", kept.contains(spec) ? Json(kept.value(spec)) : Json()}});
                }
                rows.push_back(Json{{"code", "G" + std::to_string(g)},
                                    {"def_price", 11.0},
                                    {"default_spec_id", g * 10 + 1},
                                    {"id", g},
                                    {"name", "货品" + std::to_string(g)},
                                    {"photo", ""},
                                    {"price_list", lines}});
            }
            return StandinServer::Reply::json(ok(rows));
        });
        server.onJson("POST", "mall/special/info", ok(7));
        server.onJson("PUT", "mall/special/info", ok(5));
    }

    void TearDown() override
    {
        Firm::priceLevelList.clear();
        Firm::defaultPriceLevel.reset();
        TimeUtils::setClock({});
        MallGoodsFixture::TearDown();
    }

    // Goods with n variants each, every variant with a kept special price when priced.
    void knowGoods(const QList<qint64> &ids, int n, bool priced)
    {
        for (const qint64 id : ids) {
            variants[id] = n;
            for (int k = 1; k <= n && priced; ++k)
                kept[id * 10 + k] = 5.5;
        }
    }

    // The kept scheme 5 with the given goods and members.
    void keepScheme(const QList<qint64> &ids, Json members = Json::object())
    {
        Json data{{"begin_date", "2026-05-01 00:00:00"},
                  {"create_time", "2026-04-30 10:00:00"},
                  {"day_begin_time", "00:00:00"},
                  {"day_end_time", "23:59:59"},
                  {"end_date", "2026-05-31 23:59:59"},
                  {"firm_id", 1},
                  {"goods_id_list", jsonOf(ids)},
                  {"id", 5},
                  {"name", "周末特价"},
                  {"repeat_days", ""},
                  {"repeat_type", "每天"},
                  {"status", 1},
                  {"tp_list", ""},
                  {"user_id", 2}};
        for (auto it = members.begin(); it != members.end(); ++it)
            data[it.key()] = it.value();
        server.onJson("GET", "mall/special/info", ok(data));
    }

    SpecialInfoPage *openPage(std::optional<qint64> id, int rows)
    {
        page = open(new SpecialInfoPage(id));
        if (page)
            EXPECT_EVENTUALLY(!page->loading && rowsHeld() == rows);
        settle();
        return page;
    }

    // The id lists the page asked rows for, in order.
    QList<QList<qint64>> rowRequests() const
    {
        QList<QList<qint64>> out;
        for (const Json &body : server.bodiesTo("POST", "mall/special/raw_goods_list")) {
            QList<qint64> ids;
            for (const Json &id : body.value("goods_id_list", Json::array()))
                ids << id.get<qint64>();
            out << ids;
        }
        return out;
    }

    QString rowText(const char *row) const
    {
        auto *item = visible<ClickItem>(QString::fromLatin1(row));
        return item && item->valueText() ? item->valueText()->plainText() : QStringLiteral("<none>");
    }

    // The rows the list holds (only those near the view are built).
    int rowsHeld() const { return page && page->rowColumn() ? page->rowColumn()->count() : -1; }

    TextEditor *priceField(qint64 goodsId, qint64 specId) const
    {
        return visible<TextEditor>(QStringLiteral("specialPrice_%1_%2").arg(goodsId).arg(specId));
    }

    // Replaces a field's text by typing, as the user does.
    void typeInto(TextEditor *e, const QString &text) const
    {
        ASSERT_NE(e, nullptr);
        QWidget *input = e->field();
        click(input);
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_Backspace);
        typeText(input, text);
        settle();
    }

    void typeName(const QString &text) const
    {
        auto *name = visible<ItemEditor>(QStringLiteral("specialName"));
        ASSERT_NE(name, nullptr);
        typeInto(name->editor(), text);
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

    QMap<QString, QWidget *> dayTiles() const
    {
        QMap<QString, QWidget *> out;
        for (QWidget *tile : shown<QWidget>(QStringLiteral("sheetTile")))
            if (auto *label = tile->findChild<QLabel *>(QStringLiteral("specialDay")))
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

    void save() const
    {
        ToastHost::dismissAll();
        click(visible(QStringLiteral("specialSave")));
        settle();
    }

    // Saves and expects the refusal toast alone, with nothing sent.
    void saveRefused(const QString &message) const
    {
        const qsizetype before = server.requestsTo("mall/special/info").size();
        save();
        EXPECT_EVENTUALLY(shownToasts().contains(message));
        EXPECT_EQ(shownToasts(), QStringList{message});
        EXPECT_EQ(server.requestsTo("mall/special/info").size(), before);
        EXPECT_FALSE(outcome->closed);
    }

    Json lastSent(const char *method) const
    {
        const auto sent = server.bodiesTo(method, "mall/special/info");
        return sent.isEmpty() ? Json() : sent.back();
    }

    void scrollToEnd() const
    {
        settle();
        QScrollBar *bar = page->scrollController->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
    }

    QHash<qint64, int> variants;
    QHash<qint64, double> kept;
    SpecialInfoPage *page = nullptr;
};

// A new scheme: the checks in their order (name, goods, an unpriced variant), then the record
// with every key in order and its defaults, the entries' prices beside it; the page closes with
// the record and the id the answer gave.
TEST_F(SpecialInfoPageTest, ANewSchemeIsCheckedInOrderAndSendsItsDefaults)
{
    addGoods(3);
    knowGoods({1, 2, 3}, 2, false);
    ASSERT_NE(openPage(std::nullopt, 0), nullptr);
    EXPECT_TRUE(server.requestsTo("mall/special/info").isEmpty());
    EXPECT_TRUE(server.requestsTo("mall/special/raw_goods_list").isEmpty());
    EXPECT_EQ(rowText("specialWindow"), QStringLiteral("不限"));
    EXPECT_EQ(rowText("specialRepeat"), QStringLiteral("每天 "));
    EXPECT_EQ(rowText("specialCustomers"), QStringLiteral("全部客户"));
    EXPECT_NE(visible(QStringLiteral("specialAddBox")), nullptr);
    EXPECT_EQ(visible(QStringLiteral("specialClear")), nullptr);
    EXPECT_EQ(page->emptyPicture(), nullptr);
    phoneShot(QStringLiteral("special_info_new"));

    saveRefused(QStringLiteral("活动名称不能为空"));
    typeName(QStringLiteral("五月特价"));
    saveRefused(QStringLiteral("货品不能为空！"));

    click(visible(QStringLiteral("specialAddBox")));
    ASSERT_NO_FATAL_FAILURE(pickInPicker(3, {2, 0})); // goods 3 and 1
    EXPECT_EVENTUALLY(phoneTop() == page && !page->loading && rowsHeld() == 2);
    settle();
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{3, 1}));
    EXPECT_EQ(visible(QStringLiteral("specialAddBox")), nullptr);
    EXPECT_NE(visible(QStringLiteral("specialClear")), nullptr);
    const auto levelTexts = shown<QLabel>(QStringLiteral("specialLevelPrice"));
    ASSERT_EQ(levelTexts.size(), 4);
    EXPECT_EQ(levelTexts[0]->text(), QStringLiteral("零售价：11"));
    EXPECT_EQ(levelTexts[1]->text(), QStringLiteral("零售价：12"));
    ASSERT_NE(priceField(3, 31), nullptr);
    EXPECT_EQ(priceField(3, 31)->text(), QString());
    phoneShot(QStringLiteral("special_info_goods"));

    saveRefused(QStringLiteral("有商品没有设置特价。请设置后保存"));
    typeInto(priceField(3, 31), QStringLiteral("8.5"));
    typeInto(priceField(3, 32), QStringLiteral("-2"));
    typeInto(priceField(1, 11), QStringLiteral("6"));
    saveRefused(QStringLiteral("有商品没有设置特价。请设置后保存"));
    typeInto(priceField(1, 12), QStringLiteral("7.25"));
    save();
    EXPECT_EVENTUALLY(outcome->closed);

    const Json special{{"begin_date", "2026-05-10 00:00:00"},
                       {"create_time", nullptr},
                       {"day_begin_time", "00:00:00"},
                       {"day_end_time", "23:59:59"},
                       {"end_date", "2026-05-20 23:59:59"},
                       {"firm_id", nullptr},
                       {"goods_id_list", Json::array({3, 1})},
                       {"id", nullptr},
                       {"name", "五月特价"},
                       {"repeat_days", ""},
                       {"repeat_type", nullptr},
                       {"status", 1},
                       {"tp_list", ""},
                       {"user_id", nullptr}};
    const Json goods = Json::array(
        {Json{{"id", 3}, {"spec_id", 31}, {"price", 8.5}}, Json{{"id", 3}, {"spec_id", 32}, {"price", -2.0}},
         Json{{"id", 1}, {"spec_id", 11}, {"price", 6.0}}, Json{{"id", 1}, {"spec_id", 12}, {"price", 7.25}}});
    EXPECT_EQ(writeJsonText(lastSent("POST")),
              writeJsonText(Json{{"id", nullptr}, {"special", special}, {"goods_list", goods}}));
    EXPECT_TRUE(server.bodiesTo("PUT", "mall/special/info").empty());
    ASSERT_EQ(outcome->result.metaType(), QMetaType::fromType<SpecialInfoData>());
    EXPECT_EQ(outcome->result.value<SpecialInfoData>().id, 7);
    for (const Json &body : server.bodiesTo("POST", "mall/special/raw_goods_list")) {
        EXPECT_EQ(body["price_level_id"], 1);
        EXPECT_TRUE(body["promote_id"].is_null());
    }
}

// An existing scheme shows its kept prices; a price typed and then emptied counts as 0 and stops
// the save; goods added again move to the front, once, and keep what was typed.
TEST_F(SpecialInfoPageTest, AnEmptiedPriceStopsTheSaveAndTypedPricesSurviveAReload)
{
    addGoods(4);
    knowGoods({1, 2, 3, 4}, 1, true);
    keepScheme({1, 2, 3});
    ASSERT_NE(openPage(5, 3), nullptr);
    EXPECT_EQ(visible<ItemEditor>(QStringLiteral("specialName"))->editor()->text(), QStringLiteral("周末特价"));
    ASSERT_NE(priceField(2, 21), nullptr);
    EXPECT_EQ(priceField(2, 21)->text(), QStringLiteral("5.5"));
    for (const Json &body : server.bodiesTo("POST", "mall/special/raw_goods_list"))
        EXPECT_EQ(body["promote_id"], 5);

    typeInto(priceField(2, 21), QStringLiteral("9"));
    typeInto(priceField(2, 21), QString());
    EXPECT_EQ(page->entryOf(2, 21)->price, 0.0);
    saveRefused(QStringLiteral("有商品没有设置特价。请设置后保存"));
    EXPECT_EVENTUALLY(priceField(2, 21) && priceField(2, 21)->field()->hasFocus());

    typeInto(priceField(2, 21), QStringLiteral("4"));
    click(visible(QStringLiteral("specialAdd")));
    ASSERT_NO_FATAL_FAILURE(pickInPicker(4, {3, 1})); // goods 4 and 2
    EXPECT_EVENTUALLY(phoneTop() == page && !page->loading && rowsHeld() == 4);
    settle();
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{4, 2, 1, 3}));
    EXPECT_EQ(page->entries().size(), 4);
    ASSERT_NE(priceField(2, 21), nullptr);
    EXPECT_EQ(priceField(2, 21)->text(), QStringLiteral("4"));

    // A removed goods takes its entry along and asks nothing.
    server.clearRequests();
    click(shown<QWidget>(QStringLiteral("specialRemove")).at(2)); // goods 1
    EXPECT_EVENTUALLY(rowsHeld() == 3);
    EXPECT_EQ(page->goodsIds(), (QList<qint64>{4, 2, 3}));
    EXPECT_EQ(page->entryOf(1, 11), nullptr);
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(server.requestsTo("mall/special/raw_goods_list").isEmpty());
    const Json sent = lastSent("PUT");
    EXPECT_EQ(sent["id"], 5);
    EXPECT_EQ(sent["special"]["goods_id_list"], Json::array({4, 2, 3}));
    EXPECT_EQ(sent["special"]["create_time"], "2026-04-30 10:00:00");
    EXPECT_EQ(sent["goods_list"], Json::array({Json{{"id", 2}, {"spec_id", 21}, {"price", 4.0}},
                                               Json{{"id", 3}, {"spec_id", 31}, {"price", 5.5}},
                                               Json{{"id", 4}, {"spec_id", 41}, {"price", 5.5}}}));
}

// A save first fetches the goods never scrolled to, twenty at a time: with every goods priced
// every entry is sent; when the first page of 20 ids gives 19 rows the paging ends, and an
// unpriced goods beyond stops the save and is then listed with its field focused.
TEST_F(SpecialInfoPageTest, ASaveFetchesTheGoodsNotYetLoaded)
{
    struct Case
    {
        const char *name;
        qint64 gone;     // unknown to the server; 0: none
        qint64 unpriced; // 0: none
    };
    for (const Case &c : {Case{"all priced", 0, 0}, Case{"one gone, one unpriced", 7, 44}}) {
        SCOPED_TRACE(c.name);
        variants.clear();
        kept.clear();
        server.clearRequests();
        addGoods(45);
        knowGoods(range(1, 45), 2, true);
        if (c.gone) {
            variants.remove(c.gone);
        }
        if (c.unpriced)
            kept.remove(c.unpriced * 10 + 2);
        keepScheme(range(1, 45));
        ASSERT_NE(openPage(5, c.gone ? 19 : 20), nullptr);
        EXPECT_EQ(page->noMore, c.gone != 0);
        if (c.gone) {
            scrollToEnd();
            EXPECT_EQ(rowRequests().size(), 1); // the short page ended the paging
        }
        save();
        if (c.unpriced) {
            EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("有商品没有设置特价。请设置后保存")));
            EXPECT_TRUE(server.bodiesTo("PUT", "mall/special/info").empty());
            EXPECT_EVENTUALLY(priceField(c.unpriced, c.unpriced * 10 + 2) != nullptr &&
                              priceField(c.unpriced, c.unpriced * 10 + 2)->field()->hasFocus());
            TextEditor *field = priceField(c.unpriced, c.unpriced * 10 + 2);
            ASSERT_NE(field, nullptr);
            QWidget *viewport = page->scrollController->scrollArea()->viewport();
            // Shown once the joined rows have been laid out.
            for (int i = 0; i < 10; ++i)
                settle();
            EXPECT_TRUE(viewport->rect().contains(QRect(field->mapTo(viewport, QPoint(0, 0)), field->size())));
            EXPECT_TRUE(field->field()->hasFocus());
            phoneShot(QStringLiteral("special_info_unpriced"));
            typeInto(field, QStringLiteral("3"));
            save();
        }
        EXPECT_EVENTUALLY(outcome->closed);
        // The pages beyond go out together; the stand-in may take them in any order.
        QList<QList<qint64>> asked = rowRequests();
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(asked, (QList<QList<qint64>>{range(1, 20), range(21, 20), range(41, 5)}));
        const Json sent = lastSent("PUT");
        const Json &goods = sent["goods_list"];
        ASSERT_EQ(goods.size(), size_t(c.gone ? 88 : 90));
        EXPECT_EQ(goods[goods.size() - 1], (Json{{"id", 45}, {"spec_id", 452}, {"price", 5.5}}));
        EXPECT_EQ(sent["special"]["goods_id_list"].size(), 45U);
        if (c.unpriced) {
            bool found = false;
            for (const Json &g : goods)
                found = found || (g["spec_id"] == c.unpriced * 10 + 2 && g["price"] == 3.0);
            EXPECT_TRUE(found);
        }
        catalogue.clear();
    }
}

// The goods count is checked before anything is fetched: 999 goods save, 1000 are refused.
TEST_F(SpecialInfoPageTest, AtMost999Goods)
{
    for (const int n : {1000, 999}) {
        SCOPED_TRACE(n);
        variants.clear();
        kept.clear();
        server.clearRequests();
        knowGoods(range(1, n), 1, true);
        keepScheme(range(1, n));
        ASSERT_NE(openPage(5, 20), nullptr);
        if (n > SpecialInfoPage::kMaxGoods) {
            saveRefused(QStringLiteral("货品不能超过999个"));
            EXPECT_EQ(rowRequests().size(), 1);
            Routes::inst().back();
            EXPECT_EVENTUALLY(outcome->closed);
            EXPECT_FALSE(outcome->result.isValid());
        } else {
            save();
            EXPECT_EVENTUALLY(rowRequests().size() == 50);
            EXPECT_EVENTUALLY(outcome->closed);
            EXPECT_EQ(lastSent("PUT")["goods_list"].size(), 999U);
            EXPECT_EQ(rowRequests().size(), 50);
        }
    }
}

// A second "保存" while the first is on its way sends nothing; a refused save keeps the page.
TEST_F(SpecialInfoPageTest, ASecondSaveDuringASaveDoesNothing)
{
    knowGoods({1}, 1, true);
    keepScheme({1});
    ASSERT_NE(openPage(5, 1), nullptr);
    server.on("PUT", "mall/special/info", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(Json{{"retCode", 3}, {"msg", "稍后"}, {"data", nullptr}});
        r.held = true;
        return r;
    });
    save();
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    save();
    save();
    settle();
    EXPECT_EQ(server.requestsTo("mall/special/info").size(), 2); // the GET and one PUT
    EXPECT_EQ(server.releaseHeld(), 1);
    EXPECT_EVENTUALLY(!page->saving());
    settle();
    EXPECT_EQ(server.bodiesTo("PUT", "mall/special/info").size(), 1);
    EXPECT_FALSE(outcome->closed);
    server.onJson("PUT", "mall/special/info", ok(5));
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(server.bodiesTo("PUT", "mall/special/info").size(), 2);
}

// The repeat sheet opens on the current days: "每周" after days 1 and 15 ticks only day 1;
// closing it keeps 1 and 15 under "每周". The daily window: 08:00 to 23:59 is sent with ":00",
// 00:00 to 23:59 reads "不限" and sends the whole day. An unknown level id is sent back.
TEST_F(SpecialInfoPageTest, RepeatDaysWindowAndLevelsAsChosen)
{
    knowGoods({1}, 1, true);
    keepScheme({1}, Json{{"repeat_type", "每月"}, {"repeat_days", "1,15"}, {"tp_list", "2,99"}});
    ASSERT_NE(openPage(5, 1), nullptr);
    EXPECT_EQ(rowText("specialRepeat"), QStringLiteral("每月 1,15"));
    EXPECT_EQ(rowText("specialCustomers"), QStringLiteral("会员价,  "));

    choose("specialRepeat", 1);
    EXPECT_EVENTUALLY(dayTiles().size() == 7);
    phoneShot(QStringLiteral("special_info_weekdays"));
    click(visible(QStringLiteral("sheetClose")));
    EXPECT_EVENTUALLY(rowText("specialRepeat") == QStringLiteral("每周 1,15"));
    EXPECT_EQ(page->record().repeatType, QStringLiteral("每周"));

    choose("specialRepeat", 1);
    EXPECT_EVENTUALLY(dayTiles().size() == 7);
    click(dayTiles().value(QStringLiteral("星期3")));
    click(visible(QStringLiteral("sheetConfirm")));
    EXPECT_EVENTUALLY(rowText("specialRepeat") == QStringLiteral("每周 1,3"));

    struct Window
    {
        QTime start, end;
        const char *shown, *begin, *finish;
    };
    for (const Window &w : {Window{QTime(0, 0), QTime(23, 59), "不限", "00:00:00", "23:59:59"},
                            Window{QTime(8, 0), QTime(23, 59), "08:00 至 23:59", "08:00:00", "23:59:00"}}) {
        SCOPED_TRACE(w.shown);
        choose("specialWindow", 1);
        pickTimes(w.start, w.end);
        EXPECT_EVENTUALLY(rowText("specialWindow") == QString::fromUtf8(w.shown));
    }
    server.onJson("PUT", "mall/special/info", Json{{"retCode", 1}, {"msg", "不行"}, {"data", nullptr}});
    save();
    EXPECT_EVENTUALLY(server.bodiesTo("PUT", "mall/special/info").size() == 1);
    const Json special = lastSent("PUT")["special"];
    EXPECT_EQ(special["day_begin_time"], "08:00:00");
    EXPECT_EQ(special["day_end_time"], "23:59:00");
    EXPECT_EQ(special["repeat_type"], "每周");
    EXPECT_EQ(special["repeat_days"], "1,3");
    EXPECT_EQ(special["tp_list"], "2,99");

    // "不限" keeps the times for the picker; "每天" empties the days.
    choose("specialWindow", 0);
    EXPECT_EQ(rowText("specialWindow"), QStringLiteral("不限"));
    choose("specialRepeat", 0);
    EXPECT_EQ(rowText("specialRepeat"), QStringLiteral("每天 "));
    choose("specialCustomers", 0);
    EXPECT_EQ(rowText("specialCustomers"), QStringLiteral("全部客户"));
    save();
    EXPECT_EVENTUALLY(server.bodiesTo("PUT", "mall/special/info").size() == 2);
    const Json again = lastSent("PUT")["special"];
    EXPECT_EQ(again["day_begin_time"], "00:00:00");
    EXPECT_EQ(again["repeat_days"], "");
    EXPECT_EQ(again["tp_list"], "");
    EXPECT_FALSE(outcome->closed);
}

// The head form is built once: a page arriving below it while the name is being typed keeps the
// field, its text and its focus, and typing goes on where it was.
TEST_F(SpecialInfoPageTest, TheHeadKeepsTextAndFocusThroughRedraws)
{
    addGoods(30);
    knowGoods(range(1, 30), 1, true);
    keepScheme(range(1, 30));
    ASSERT_NE(openPage(5, 20), nullptr);
    QWidget *head = page->headForm();
    ASSERT_NE(head, nullptr);
    auto *name = visible<ItemEditor>(QStringLiteral("specialName"));
    ASSERT_NE(name, nullptr);
    QWidget *input = name->editor()->field();
    click(input);
    settle(); // the field selects its text on focus
    QTest::keyClick(input, Qt::Key_End);
    typeText(input, QStringLiteral("AB"));
    EXPECT_TRUE(input->hasFocus());

    scrollToEnd();
    EXPECT_EVENTUALLY(!page->loading && rowsHeld() == 30);
    settle();
    EXPECT_EQ(page->headForm(), head);
    EXPECT_EQ(visible<ItemEditor>(QStringLiteral("specialName")), name);
    EXPECT_TRUE(input->hasFocus());
    typeText(input, QStringLiteral("C"));
    EXPECT_EQ(name->editor()->text(), QStringLiteral("周末特价ABC"));

    // Removing a row redraws the list, not the head.
    click(shown<QWidget>(QStringLiteral("specialRemove")).at(0));
    EXPECT_EVENTUALLY(rowsHeld() == 29);
    settle();
    EXPECT_EQ(page->headForm(), head);
    EXPECT_EQ(name->editor()->text(), QStringLiteral("周末特价ABC"));
    EXPECT_EQ(page->record().name, QStringLiteral("周末特价ABC"));
}

// Clearing asks first; confirmed, it empties the rows, the goods ids and every entry, and the
// dotted add box comes back.
TEST_F(SpecialInfoPageTest, ClearingAllGoodsAsksFirst)
{
    knowGoods({1, 2}, 2, true);
    keepScheme({1, 2});
    ASSERT_NE(openPage(5, 2), nullptr);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        click(visible(QStringLiteral("specialClear")));
        EXPECT_EQ(question(), QStringLiteral("确认清空当前所有货品吗?"));
        answerQuestion(confirm);
        settle();
    }
    EXPECT_EVENTUALLY(!page->loading && rowsHeld() == 0);
    EXPECT_TRUE(page->goodsIds().isEmpty());
    EXPECT_TRUE(page->entries().isEmpty());
    EXPECT_EVENTUALLY(visible(QStringLiteral("specialAddBox")) != nullptr);
    EXPECT_EQ(visible(QStringLiteral("specialClear")), nullptr);
    saveRefused(QStringLiteral("货品不能为空！"));
}

// A scheme answered without its "id" is still the one asked for: the save replaces it (PUT with
// that id) instead of adding a copy.
TEST_F(SpecialInfoPageTest, ASchemeReadWithoutItsIdIsSavedUnderTheIdAsked)
{
    knowGoods({1}, 1, true);
    keepScheme({1}, Json{{"id", nullptr}});
    ASSERT_NE(openPage(5, 1), nullptr);
    save();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(server.bodiesTo("POST", "mall/special/info").empty());
    EXPECT_EQ(lastSent("PUT")["id"], 5);
    EXPECT_EQ(lastSent("PUT")["special"]["id"], 5);
}
