#include "pages/base/goods/batch_edit_attr.h"

#include "model/goods_list_model.h"
#include "pages/base/goods/sku_fixture.h"
#include "support/shown_toasts.h"
#include "util/qstring_print.h"
#include "util/translate.h"
#include "widgets/card/grey_divider.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/click_item.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

#include <algorithm>
#include <map>

namespace {

GoodsListData goods(qint64 id, const char *name)
{
    GoodsListData g;
    g.id = id;
    g.name = QString::fromUtf8(name);
    return g;
}

// The last two arguments have the same type and stand in the opposite order to the JSON keys, so a
// swap compiles unnoticed: attrValue(72, "麻", 7, 2) gives type_id 7 and sort_id 2.
Json attrValue(qint64 id, const char *name, qint64 typeId, qint64 sort)
{
    return Json{{"id", id}, {"name", name}, {"sort_id", sort}, {"sys", false}, {"type_id", typeId}, {"std", false}};
}

// multi decides how the sheet behaves in these tests: with true it stays open until confirmed,
// with false one tap chooses and closes it.
AttrTypeData attrType(qint64 id, const char *name, bool multi, qint64 classId)
{
    AttrTypeData t;
    t.id = id;
    t.name = QString::fromUtf8(name);
    t.multi = multi;
    t.classId = classId;
    return t;
}

} // namespace

// The page opened over a desktop window as the goods list opens it, with three chosen goods of
// a list searched for "杯"; the firm has the attribute types 材质 (several values, a stock
// attribute) and 季节 (one value, class 3), and the stand-in keeps their values.
class BatchEditAttrTest : public SkuFixture
{
protected:
    // Shared by the test and the coroutine in run(). closed stays false while the page is open,
    // and result stays an invalid QVariant when the page is left without saving.
    struct Outcome
    {
        bool closed = false;
        QVariant result;
    };

    void SetUp() override
    {
        SkuFixture::SetUp();
        // The type list is static and outlives the test, so it is saved before the next line
        // replaces it and put back in TearDown.
        m_savedTypes = Firm::attrTypeList;
        Firm::attrTypeList = {attrType(7, "材质", true, 0), attrType(8, "季节", false, 3)};
        list.searchText = QStringLiteral("杯");
        list.selectedGoods = {goods(11, "保温杯"), goods(12, "马克杯"), goods(13, "玻璃杯")};
        list.selectedCount = 3;
        // The keys are the type ids given to attrType above; a row finds its values only if the
        // two agree.
        values[7] = {attrValue(71, "棉", 7, 1), attrValue(72, "麻", 7, 2)};
        values[8] = {attrValue(81, "春", 8, 1), attrValue(82, "夏", 8, 2)};
        // The map is read when a request arrives, not when the handler is registered. The whole
        // list is returned whatever page is asked for, and a type without values gives an empty
        // array.
        server.on("GET", "base/std/attr", [this](const StandinServer::Request &r) {
            Json page = Json::array();
            for (const Json &v : values[r.query.queryItemValue(QStringLiteral("type_id")).toLongLong()])
                page.push_back(v);
            return StandinServer::Reply::json(ok(page));
        });
        // The page reads this path after adding a value, while opening a sheet reads
        // base/std/attr. Both answer from the same map, so the reload contains the addition.
        server.on("GET", "base/attr/list", [this](const StandinServer::Request &r) {
            Json page = Json::array();
            for (const Json &v : values[r.query.queryItemValue(QStringLiteral("type_id")).toLongLong()])
                page.push_back(v);
            return StandinServer::Reply::json(ok(page));
        });
        server.on("POST", "base/attr/list", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            const qint64 type = body.value("type_id", Json(0)).get<qint64>();
            const std::string name = body.value("name", Json("")).get<std::string>();
            // Taken before the push, so a type with two values gives 90 + 2 = 92. Ids are distinct
            // within a type but not between types: 材质 and 季节 both give 92 to their first addition.
            const qint64 id = 90 + qint64(values[type].size());
            // Appended and given sort 9, above the preset 1 and 2, so the new value comes last by
            // position as well as by sort.
            values[type].push_back(attrValue(id, name.c_str(), type, 9));
            return StandinServer::Reply::json(ok(Json{{"id", id}}));
        });
        // Colours: one of the firm's, one taken from the standard library (both ids), and one
        // standard entry the firm has not taken over (no id of its own).
        server.on("GET", "base/sku/list", [](const StandinServer::Request &r) {
            // Type 1 answers with the sizes; any other type, or none, gets the colours.
            if (r.query.queryItemValue(QStringLiteral("type_id")) == QLatin1String("1"))
                return StandinServer::Reply::json(ok(Json::array({group(5, "尺码组", {{51, "S"}, {52, "M"}})})));
            Json reds = Json::array({Json{{"id", 1}, {"name", "红"}}, Json{{"id", 2}, {"std_id", 1002}, {"name", "蓝"}},
                                     Json{{"std_id", 1003}, {"name", "黑"}}});
            return StandinServer::Reply::json(
                ok(Json::array({Json{{"group_id", 1}, {"group_name", "常用颜色"}, {"sku_list", reds}}})));
        });
        server.onJson("POST", "base/goods/batch_edit_attr", ok());
    }

    void TearDown() override
    {
        // The test's attribute types stay in force until the base fixture has finished its own
        // teardown.
        SkuFixture::TearDown();
        Firm::attrTypeList = m_savedTypes;
    }

    // Set up the list and the firm before calling this, since the page is built here. The wait
    // does not stop a test when it fails, so callers check page() themselves before using it.
    std::shared_ptr<Outcome> open()
    {
        auto out = std::make_shared<Outcome>();
        // The task handle is dropped on purpose of need: a QCoro task starts at once and runs on
        // without it, and the shared pointer keeps the outcome alive for as long as the coroutine
        // needs it.
        run(new BatchEditAttr(list), out);
        EXPECT_EVENTUALLY(page() != nullptr);
        settle();
        return out;
    }

    // Static, with the outcome passed by value: parameters are copied into the coroutine frame, so
    // nothing here depends on the fixture while it is suspended.
    static QCoro::Task<void> run(QWidget *screen, std::shared_ptr<Outcome> out)
    {
        // The result is stored before closed is set, so a test that has seen closed can read the
        // result.
        out->result = co_await Routes::inst().to(screen);
        out->closed = true;
    }

    // Null when the top of the navigator is no BatchEditAttr, which is what lets open() wait on
    // it.
    BatchEditAttr *page() const { return qobject_cast<BatchEditAttr *>(Routes::inst().navigatorKey()->top()); }

    QList<ClickItem *> rows(const QString &name) const
    {
        QList<ClickItem *> out = shown<ClickItem>(name);
        // Sorted by height in the root's coordinates, because positions relative to different
        // parents could not be compared and the search order need not be the order on screen.
        std::sort(out.begin(), out.end(), [this](QWidget *a, QWidget *b) {
            return a->mapTo(root(), QPoint()).y() < b->mapTo(root(), QPoint()).y();
        });
        return out;
    }
    // The topmost row with this title, or null if there is none.
    ClickItem *row(const QString &name, const QString &title) const
    {
        for (ClickItem *r : rows(name))
            if (r->params().title == title)
                return r;
        return nullptr;
    }
    // Each row as "title|subtitle|shown value".
    QStringList rowLines(const QString &name) const
    {
        // Empty parts keep their bars, so 材质 without a choice reads "材质|库存属性|" and 季节 reads
        // "季节||".
        QStringList out;
        for (ClickItem *r : rows(name))
            out << r->params().title + u'|' + r->params().subtitle + u'|' + r->valueText()->plainText();
        return out;
    }
    void tapRow(const QString &name, const QString &title)
    {
        settle();
        ClickItem *r = row(name, title);
        // A fatal assertion in a helper leaves only the helper; the test itself goes on with its
        // next statement.
        ASSERT_NE(r, nullptr) << title.toStdString();
        click(r->valueArea());
        settle();
    }

    // Null while no sheet is visible, so tests also use it to wait for the sheet to close.
    BottomDataSheet *dataSheet() const { return visible<BottomDataSheet>(QStringLiteral("bottomDataSheet")); }
    // The sheet's value names in its order, once count of them are in.
    QStringList sheetValues(int count) const
    {
        // The sheet is looked up again on each poll, and checked for null before its tiles are
        // counted. Some tests call this just to wait for the values and ignore the list.
        EXPECT_EVENTUALLY(dataSheet() && dataSheet()->tiles().size() == count);
        QStringList out;
        if (BottomDataSheet *s = dataSheet())
            for (int i = 0; i < s->tiles().size(); ++i)
                out << std::any_cast<const AttrData &>(s->tiles()[i].data).name.value_or(QString());
        return out;
    }
    // Names come in the sheet's order, not in the order of the taps. This does not wait, so call
    // sheetValues() first.
    QStringList sheetChecked() const
    {
        QStringList out;
        if (BottomDataSheet *s = dataSheet())
            for (const auto &tile : s->tiles())
                if (tile.checked)
                    out << std::any_cast<const AttrData &>(tile.data).name.value_or(QString());
        return out;
    }
    void tapSheetValue(const QString &name)
    {
        settle();
        BottomDataSheet *s = dataSheet();
        ASSERT_NE(s, nullptr);
        // Returns straight after the click: a tap on a single-value type closes the sheet, and s
        // must not be used again after that.
        for (int i = 0; i < s->tiles().size(); ++i)
            if (std::any_cast<const AttrData &>(s->tiles()[i].data).name.value_or(QString()) == name) {
                click(s->tileWidget(i));
                settle();
                return;
            }
        ADD_FAILURE() << "no value " << name.toStdString();
    }
    void tapInDataSheet(const QString &name)
    {
        settle();
        BottomDataSheet *s = dataSheet();
        ASSERT_NE(s, nullptr);
        QWidget *w = nullptr;
        // Looks inside the sheet alone, so a widget of the same name on the page is not hit.
        // Hidden matches are skipped, and the last visible one is taken.
        for (QWidget *c : s->findChildren<QWidget *>(name))
            if (c->isVisible())
                w = c;
        ASSERT_NE(w, nullptr) << name.toStdString();
        click(w);
        settle();
    }

    // Alt+S brings up the question; the request goes out once answerConfirm() has accepted it. The
    // page must be open.
    void save()
    {
        settle();
        QTest::keyClick(page(), Qt::Key_S, Qt::AltModifier);
        settle();
    }
    void answerConfirm(const QString &question)
    {
        ConfirmDialog *dialog = nullptr;
        // The assignment inside the condition keeps the dialog found by the last poll for the
        // lines below.
        EXPECT_EVENTUALLY((dialog = visible<ConfirmDialog>(QStringLiteral("confirmDialog"))) != nullptr);
        ASSERT_NE(dialog, nullptr);
        auto *text = dialog->findChild<SuperRichText *>(QStringLiteral("confirmMessage"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->plainText(), question);
        click(dialog->confirmButton());
        settle();
    }
    QString sentSave() const
    {
        const auto saves = sent("POST", "base/goods/batch_edit_attr");
        // An empty string when nothing was sent, so a comparison fails normally instead of last()
        // being called on an empty list.
        return saves.isEmpty() ? QString() : sentLine(saves.last());
    }

    // Handed to the page's constructor in open(), so changes meant for a test belong before that
    // call.
    GoodsListModel list;
    std::map<qint64, std::vector<Json>> values;
    QList<AttrTypeData> m_savedTypes;
};

TEST_F(BatchEditAttrTest, ChoicesGoOutInOneRequestInTheOrderTheyWereFirstMade)
{
    auto out = open();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("batchEditAttrTitle"))->text(), QStringLiteral("批量修改货品属性"));
    EXPECT_EQ(rowLines(QStringLiteral("batchAttrSkuRow")), (QStringList{"颜色||未修改", "尺码||未修改"}));
    EXPECT_EQ(rowLines(QStringLiteral("batchAttrAttrRow")), (QStringList{"材质|库存属性|", "季节||"}));
    EXPECT_EQ(visible<GreyDivider>(QStringLiteral("batchAttrGoodsBand"))->titleLabel()->text(),
              QStringLiteral("共修改3款，已选货品列表"));
    QStringList names;
    for (auto *label : shown<ElidedLabel>(QStringLiteral("batchAttrGoodsName")))
        names << label->text();
    EXPECT_EQ(names, (QStringList{"保温杯", "马克杯", "玻璃杯"}));

    // One value of 季节: a tap chooses and closes.
    tapRow(QStringLiteral("batchAttrAttrRow"), QStringLiteral("季节"));
    EXPECT_EQ(sheetValues(2), (QStringList{"春", "夏"}));
    EXPECT_EQ(sentLine(sent("GET", "base/std/attr").last()),
              QStringLiteral("GET base/std/attr?type_id=8&page=1&page_size=50&trade_id=1"));
    tapSheetValue(QStringLiteral("春"));
    EXPECT_EVENTUALLY(dataSheet() == nullptr);
    // Several values of 材质, confirmed.
    tapRow(QStringLiteral("batchAttrAttrRow"), QStringLiteral("材质"));
    EXPECT_EQ(sheetValues(2), (QStringList{"棉", "麻"}));
    // Tapped against the sheet's order; the row and the request must still give 棉 before 麻.
    tapSheetValue(QStringLiteral("麻"));
    tapSheetValue(QStringLiteral("棉"));
    saveShot(QStringLiteral("erp-batch-edit-attr-sheet"));
    tapInDataSheet(QStringLiteral("sheetConfirm"));
    EXPECT_EVENTUALLY(dataSheet() == nullptr);
    // 季节 again: the sheet starts from the earlier choice, and the type keeps its first place.
    tapRow(QStringLiteral("batchAttrAttrRow"), QStringLiteral("季节"));
    EXPECT_EQ(sheetValues(2), (QStringList{"春", "夏"}));
    EXPECT_EQ(sheetChecked(), QStringList{"春"});
    tapSheetValue(QStringLiteral("夏"));
    EXPECT_EVENTUALLY(dataSheet() == nullptr);
    // Rows keep the order of the firm's type list, so 材质 stands first here although 季节 was chosen
    // first. The request below has them the other way round.
    EXPECT_EVENTUALLY_EQ(rowLines(QStringLiteral("batchAttrAttrRow")), (QStringList{"材质|库存属性|棉,麻", "季节||夏"}));

    // Colours: the firm's 红, 蓝 with its standard id, and 黑 that only the standard library has.
    tapRow(QStringLiteral("batchAttrSkuRow"), QStringLiteral("颜色"));
    waitValues(3);
    tapValue(QStringLiteral("红"));
    tapValue(QStringLiteral("蓝"));
    tapValue(QStringLiteral("黑"));
    confirmSheet();
    EXPECT_EVENTUALLY(sheet() == nullptr);
    EXPECT_EVENTUALLY_EQ(rowLines(QStringLiteral("batchAttrSkuRow")), (QStringList{"颜色||红,蓝,黑", "尺码||未修改"}));
    saveShot(QStringLiteral("erp-batch-edit-attr"));

    save();
    answerConfirm(QStringLiteral("你选择了3个货品, 确认进行批量修改吗？"));
    EXPECT_EVENTUALLY(out->closed);
    EXPECT_EQ(out->result, QVariant(true));
    // 季节 leads because it was chosen first, carrying its later value 82 in place of 81; the values
    // of 材质 follow as 71, 72. A colour goes into the list of each id it has: 红 only as 1, 蓝 as
    // both 2 and 1002, 黑 only as 1003.
    EXPECT_EQ(sentSave(),
              QStringLiteral("POST base/goods/batch_edit_attr?q=杯 "
                             "{\"id_list\":[11,12,13],\"edit_all\":false,\"goods_attr\":["
                             "{\"id\":82,\"name\":\"夏\",\"sort_id\":2,\"sys\":false,\"type_id\":8,"
                             "\"std\":false,\"select\":false},"
                             "{\"id\":71,\"name\":\"棉\",\"sort_id\":1,\"sys\":false,\"type_id\":7,"
                             "\"std\":false,\"select\":false},"
                             "{\"id\":72,\"name\":\"麻\",\"sort_id\":2,\"sys\":false,\"type_id\":7,"
                             "\"std\":false,\"select\":false}],"
                             "\"color_list\":[1,2],\"std_color_list\":[1002,1003]}"));
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("货品属性批量修改成功！")));
}

// With nothing chosen, the attribute and colour keys must be absent from the body altogether, not
// sent as empty lists.
TEST_F(BatchEditAttrTest, WithoutChoicesOnlyTheGoodsAreSent)
{
    const struct
    {
        const char *name;
        bool skuOpen;
        bool editAll;
        int goods;
        int skuRows;
    } cases[] = {{"colours and sizes on, nothing chosen, 25 goods", true, false, 25, 2},
                 {"colours and sizes off, an empty choice of 材质", false, true, 3, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set in every round, since the value from the round before would
        // otherwise carry over.
        Firm::config->colorTypeOpen = c.skuOpen;
        Firm::config->sizeTypeOpen = c.skuOpen;
        list.editAll = c.editAll;
        list.selectedGoods.clear();
        QStringList ids;
        for (int i = 1; i <= c.goods; ++i) {
            list.selectedGoods << goods(100 + i, "杯");
            ids << QString::number(100 + i);
        }
        list.selectedCount = c.goods;
        // Without this, a round that sent nothing would be judged by the request of the round
        // before.
        server.clearRequests();
        auto out = open();
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(rows(QStringLiteral("batchAttrSkuRow")).size(), c.skuRows);
        EXPECT_EQ(visible<GreyDivider>(QStringLiteral("batchAttrGoodsBand"))->titleLabel()->text(),
                  QStringLiteral("共修改%1款，已选货品列表").arg(c.goods));
        // The name list stops at 20: with 25 goods the band still says 25 and the request carries
        // all 25 ids, 101 to 125. With 3 goods, all 3 names are shown.
        EXPECT_EQ(shown<ElidedLabel>(QStringLiteral("batchAttrGoodsName")).size(), qMin(c.goods, 20));
        // Confirming the sheet with nothing ticked must count as no choice: the row stays empty
        // and the body gains no goods_attr.
        if (!c.skuOpen) {
            tapRow(QStringLiteral("batchAttrAttrRow"), QStringLiteral("材质"));
            sheetValues(2);
            tapInDataSheet(QStringLiteral("sheetConfirm"));
            EXPECT_EVENTUALLY(dataSheet() == nullptr);
            EXPECT_EVENTUALLY_EQ(rowLines(QStringLiteral("batchAttrAttrRow")), (QStringList{"材质|库存属性|", "季节||"}));
        }
        save();
        answerConfirm(QStringLiteral("你选择了%1个货品, 确认进行批量修改吗？").arg(c.goods));
        EXPECT_EVENTUALLY(out->closed);
        // The ids are digits and commas, so filling %1 first cannot disturb %2.
        EXPECT_EQ(sentSave(), QStringLiteral("POST base/goods/batch_edit_attr?q=杯 {\"id_list\":[%1],\"edit_all\":%2}")
                                  .arg(ids.join(u','), c.editAll ? "true" : "false"));
        ToastHost::dismissAll();
        settle();
    }
}

TEST_F(BatchEditAttrTest, AFailedSaveKeepsThePageWithItsChoices)
{
    // An empty tips text means that only the fixed first line of the message is checked, as the
    // wording after a server error is left open.
    const struct
    {
        const char *name;
        StandinServer::Reply reply;
        QString tips;
    } cases[] = {
        {"refused", StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "货品被锁定"}}), "批量修改失败！\n货品被锁定"},
        {"server error", StandinServer::Reply::raw("oops", 500), ""},
    };
    auto out = open();
    ASSERT_NE(page(), nullptr);
    tapRow(QStringLiteral("batchAttrAttrRow"), QStringLiteral("季节"));
    sheetValues(2);
    tapSheetValue(QStringLiteral("春"));
    EXPECT_EVENTUALLY(dataSheet() == nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Copied so that the handler owns its reply instead of referring to the loop's case.
        const StandinServer::Reply reply = c.reply;
        server.on("POST", "base/goods/batch_edit_attr", [reply](const StandinServer::Request &) { return reply; });
        save();
        answerConfirm(QStringLiteral("你选择了3个货品, 确认进行批量修改吗？"));
        QLabel *tips = nullptr;
        EXPECT_EVENTUALLY((tips = visible<QLabel>(QStringLiteral("tipsContent"))) != nullptr);
        ASSERT_NE(tips, nullptr);
        if (!c.tips.isEmpty())
            EXPECT_EQ(tips->text(), c.tips);
        else
            EXPECT_TRUE(tips->text().startsWith(QStringLiteral("批量修改失败！\n"))) << tips->text().toStdString();
        // The dialog is closed before the next round, which would otherwise find this round's
        // message still visible.
        for (auto *route : DialogRoute::openRoutes())
            if (route->findChild<QWidget *>(QStringLiteral("tipsDialog")))
                route->close();
        settle();
        EXPECT_FALSE(out->closed);
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(rowLines(QStringLiteral("batchAttrAttrRow")), (QStringList{"材质|库存属性|", "季节||春"}));
    }
    // The same choices go out again on the next try.
    server.onJson("POST", "base/goods/batch_edit_attr", ok());
    save();
    answerConfirm(QStringLiteral("你选择了3个货品, 确认进行批量修改吗？"));
    EXPECT_EVENTUALLY(out->closed);
    EXPECT_EQ(out->result, QVariant(true));
    const auto saves = sent("POST", "base/goods/batch_edit_attr");
    // Two failed tries and the successful one. Fatal, because the next line indexes up to 2; it
    // compares the first refused body with the accepted one.
    ASSERT_EQ(saves.size(), 3);
    EXPECT_EQ(saves[0].bodyJson(), saves[2].bodyJson());
}

// Covers both kinds of type: with several values the addition joins the ticks already made, with
// one value it becomes the choice and closes the sheet.
TEST_F(BatchEditAttrTest, AValueAddedInTheSheetIsSavedAtOnceAndChosen)
{
    const struct
    {
        const char *type;
        const char *name;
        QString shown;
    } cases[] = {{"材质", "丝", "棉,丝"}, {"季节", "冬", "冬"}};
    auto out = open();
    ASSERT_NE(page(), nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const QString type = QString::fromUtf8(c.type);
        const qint64 typeId = type == QStringLiteral("材质") ? 7 : 8;
        // Cleared for each type, so the checks for exactly one add and one reload below count this
        // round alone.
        server.clearRequests();
        tapRow(QStringLiteral("batchAttrAttrRow"), type);
        sheetValues(2);
        // Ticked before the addition, to show that the reload keeps earlier ticks: the row ends as
        // "棉,丝".
        if (typeId == 7)
            tapSheetValue(QStringLiteral("棉"));
        tapInDataSheet(QStringLiteral("sheetAddTile"));
        QLabel *heading = nullptr;
        EXPECT_EVENTUALLY((heading = visible<QLabel>(QStringLiteral("inputTitle"))) != nullptr);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(), ttArgs(QStringLiteral("请输入%s名称"), {type}));
        enterLine(QString::fromUtf8(c.name));
        // Three values are the two presets plus the new one, already ticked. A type with one value
        // skips this, as its sheet closes without a confirmation.
        if (typeId == 7) {
            EXPECT_EQ(sheetValues(3).last(), QString::fromUtf8(c.name));
            EXPECT_EQ(sheetChecked(), (QStringList{"棉", QString::fromUtf8(c.name)}));
            tapInDataSheet(QStringLiteral("sheetConfirm"));
        }
        EXPECT_EVENTUALLY(dataSheet() == nullptr);
        EXPECT_EVENTUALLY_EQ(row(QStringLiteral("batchAttrAttrRow"), type)->valueText()->plainText(), c.shown);
        const auto adds = sent("POST", "base/attr/list");
        ASSERT_EQ(adds.size(), 1);
        // The id goes out as null because the server assigns it; the type id ties the new value to
        // the row that was tapped.
        EXPECT_EQ(sentBody(adds[0]), QStringLiteral("{\"id\":null,\"name\":\"%1\",\"type_id\":%2}")
                                         .arg(QString::fromUtf8(c.name))
                                         .arg(typeId));
        const auto reloads = sent("GET", "base/attr/list");
        ASSERT_EQ(reloads.size(), 1);
        EXPECT_EQ(sentQuery(reloads[0]), QStringLiteral("page=1&page_size=50&type_id=%1").arg(typeId));
    }
    // Left without saving: the values stay the firm's, nothing was sent for the goods.
    QTest::keyClick(page(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(out->closed);
    // Leaving with Escape gives no result, unlike the true of a successful save. The added values
    // were already sent, but no goods were changed.
    EXPECT_FALSE(out->result.isValid());
    EXPECT_TRUE(sent("POST", "base/goods/batch_edit_attr").isEmpty());
}
