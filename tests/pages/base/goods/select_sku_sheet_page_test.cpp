#include "pages/base/goods/select_sku_sheet_page.h"

#include "pages/base/goods/sku_fixture.h"
#include "pages/base/sku/sku_info_page.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"

#include <QLabel>

// The picker opened on its own, as any opener does, with the editor model of a goods.
class SelectSkuSheetTest : public SkuFixture
{
protected:
    // Both fields are needed to tell the states apart: closed false means the sheet still waits,
    // closed true without a result means it was left without confirming.
    struct Outcome
    {
        bool closed = false;
        std::optional<Values> result;
    };

    // Returns as soon as the sheet is up, long before it is answered. The Outcome is shared
    // because the coroutine still writes to it after this call has returned.
    std::shared_ptr<Outcome> openSheet(qint64 type, Values chosen)
    {
        auto out = std::make_shared<Outcome>();
        const SkuType skuType{type, type == 2 ? QStringLiteral("颜色") : QStringLiteral("尺码")};
        // The task is not awaited: a QCoro task starts at once and runs on after its handle is
        // dropped.
        run(skuType, std::move(chosen), *model, out);
        EXPECT_EVENTUALLY(sheet() != nullptr);
        return out;
    }

    // A static coroutine that takes its arguments by value, since the caller's variables are gone
    // when it resumes. The model is a reference and has to outlive the sheet.
    static QCoro::Task<void> run(SkuType type, Values chosen, GoodsInfoModel &m, std::shared_ptr<Outcome> out)
    {
        // The result is stored before closed is set, so a test that has waited for closed can read
        // the result straight away.
        out->result = co_await SelectSkuSheetPage::select(std::move(type), std::move(chosen), m);
        out->closed = true;
    }

    void answerGroups(Json groups) { server.onJson("GET", "base/sku/list", ok(std::move(groups))); }
    void answerStd(Json groups) { server.onJson("GET", "base/std/sku_group", ok(std::move(groups))); }
};

// Holds back both replies. Two held requests at the same time prove that neither list waits for
// the other.
TEST_F(SelectSkuSheetTest, BothListsLoadSideBySideAndShowWhatWasChosen)
{
    const Json groups = Json::array({group(1, "常用颜色", {{1, "红"}, {2, "蓝"}, {3, "黑"}})});
    const Json standard = Json::array({stdGroup(900, "标准颜色", {{1001, "红色"}, {1002, "蓝色"}})});
    server.on("GET", "base/sku/list", [groups](const StandinServer::Request &) {
        auto reply = StandinServer::Reply::json(ok(groups));
        reply.held = true;
        return reply;
    });
    server.on("GET", "base/std/sku_group", [standard](const StandinServer::Request &) {
        auto reply = StandinServer::Reply::json(ok(standard));
        reply.held = true;
        return reply;
    });
    // A firm value with id 40 that is in none of the firm's groups shown. Its stdId 1002 links it
    // to the standard 蓝色, which therefore appears chosen.
    SkuGroupDataSkuList taken = value(40, "蓝色");
    taken.stdId = 1002;
    openSheet(2, {value(2, "蓝"), taken});
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 2);
    EXPECT_EQ(sentLines(server), (QStringList{"GET base/sku/list?page=1&page_size=100&type_id=2",
                                              "GET base/std/sku_group?type_id=2&trade_id=1"}));
    server.releaseHeld();
    // Three firm values and two standard ones.
    waitValues(5);
    EXPECT_EQ(selectedShown(), (QStringList{"蓝", "蓝色"}));
    EXPECT_NE(inSheet(QStringLiteral("skuStdCaption")), nullptr);
    auto *title = qobject_cast<QLabel *>(inSheet(QStringLiteral("skuSheetTitle")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("请选择颜色"));
    EXPECT_EQ(sheet()->width(), 600);
    saveShot(QStringLiteral("erp-sku-sheet"));
}

// The reply arrives after the sheet has been closed, and must neither draw values nor change the
// answer.
TEST_F(SelectSkuSheetTest, ASheetClosedWhileLoadingDrawsNothingAndAnswersNothing)
{
    server.on("GET", "base/sku/list", [](const StandinServer::Request &) {
        auto reply = StandinServer::Reply::json(ok(Json::array({group(1, "常用颜色", {{1, "红"}})})));
        reply.held = true;
        return reply;
    });
    auto out = openSheet(2, {});
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    tapSheet(QStringLiteral("skuSheetClose"));
    EXPECT_EVENTUALLY(out->closed);
    server.releaseHeld();
    // Lets the late reply be delivered before the checks that nothing came of it.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(out->result.has_value());
    EXPECT_TRUE(shown<SelectButton>(QStringLiteral("skuValue")).isEmpty());
    // Closing does not take over standard values; that request belongs to a confirm.
    EXPECT_TRUE(sent("POST", "base/std/to_sku").isEmpty());
}

// The trade decides whether the standard groups are shown, not whether they are requested: trade 3
// loads them too but shows neither their caption nor their values.
TEST_F(SelectSkuSheetTest, StandardGroupsShowOnlyForTheTradesThatHaveThem)
{
    answerGroups(Json::array({group(1, "常用颜色", {{1, "红"}})}));
    answerStd(Json::array({stdGroup(900, "标准颜色", {{1001, "红色"}})}));
    const struct
    {
        qint64 trade;
        bool shown;
    } cases[] = {{1, true}, {8, true}, {3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trade);
        // The trade is set before the sheet opens, and the requests are cleared so that the count
        // of one below covers this round alone.
        Firm::data.tradeId = c.trade;
        server.clearRequests();
        auto out = openSheet(2, {});
        EXPECT_EVENTUALLY(sent("GET", "base/std/sku_group").size() == 1 && !valueButtons().isEmpty());
        // Leaves time for standard values that should stay hidden to turn up.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        // One firm value, plus one standard value where the trade shows them.
        EXPECT_EQ(valueButtons().size(), c.shown ? 2 : 1);
        EXPECT_EQ(inSheet(QStringLiteral("skuStdCaption")) != nullptr, c.shown);
        EXPECT_EQ(sheet()->stdGroups().size(), 1) << "loaded either way";
        tapSheet(QStringLiteral("skuSheetClose"));
        // Waiting until the sheet is gone keeps sheet() in the next round from finding this one.
        EXPECT_EVENTUALLY(out->closed && sheet() == nullptr);
    }
}

// The button of a group looks at the group's first value: if that is chosen the whole group is
// cleared, otherwise all of it is chosen. The steps build on each other, so their order matters.
TEST_F(SelectSkuSheetTest, SelectAllFollowsTheFirstValueAndClearAllClearsBothLists)
{
    answerGroups(Json::array({group(1, "常用颜色", {{1, "红"}, {2, "蓝"}, {3, "黑"}}),
                              group(2, "深色", {{4, "白"}, {5, "灰"}})}));
    answerStd(Json::array({stdGroup(900, "标准颜色", {{1001, "红色"}})}));
    auto out = openSheet(2, {value(1, "红")});
    waitValues(6);
    const QStringList none;
    const struct
    {
        int group;
        QStringList after;
    } steps[] = {
        {0, none},                                  // its first value was chosen: the group clears
        {0, {"红", "蓝", "黑"}},                    // now it was not: the whole group is chosen
        {1, {"红", "蓝", "黑", "白", "灰"}},        // another group goes by its own first value
        {2, {"红", "蓝", "黑", "白", "灰", "红色"}}, // the standard group too
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.group);
        // The index counts across both lists: 0 and 1 are the firm's groups, 2 is the standard
        // group.
        tapSheet(QStringLiteral("skuGroupAll"), s.group);
        EXPECT_EQ(selectedShown(), s.after);
    }
    // A tap on a chosen value takes it out and leaves the rest of its group chosen.
    tapValue(QStringLiteral("蓝"));
    EXPECT_EQ(selectedShown(), (QStringList{"红", "黑", "白", "灰", "红色"}));
    tapSheet(QStringLiteral("skuSheetClear"));
    EXPECT_EQ(selectedShown(), none);

    tapValue(QStringLiteral("灰"));
    confirmSheet();
    EXPECT_EVENTUALLY(out->closed);
    ASSERT_TRUE(out->result.has_value());
    EXPECT_EQ(names(*out->result), QStringList{"灰"});
    const auto toSku = sent("POST", "base/std/to_sku");
    ASSERT_EQ(toSku.size(), 1) << "sent even with no standard value chosen";
    // Confirming with 灰, a firm value, still posts to_sku, with an empty std_list.
    EXPECT_EQ(sentBody(toSku[0]), QStringLiteral(R"({"sku_type":2,"std_list":[]})"));
}

// A standard value can come back as a firm value that is chosen already. It is handed back once,
// in the place of the firm's own value.
TEST_F(SelectSkuSheetTest, ConfirmHandsBackFirmValuesThenTakenOverStandardOnesOnce)
{
    answerGroups(Json::array({group(1, "常用尺码", {{1, "S"}, {2, "M"}})}));
    answerStd(Json::array({stdGroup(900, "标准尺码", {{2002, "S"}, {2003, "M"}, {2004, "L"}})}));
    // M is the firm's own value 2 already; L becomes the new value 9.
    server.onJson("POST", "base/std/to_sku",
                  ok(Json::array({Json{{"id", 2}, {"name", "M"}}, Json{{"id", 9}, {"name", "L"}}})));
    auto out = openSheet(1, {});
    waitValues(5);
    // Two buttons read "M"; index 0 is the firm's value 2 and index 1 the standard value 2003.
    tapValue(QStringLiteral("M"), 0);
    tapValue(QStringLiteral("M"), 1);
    tapValue(QStringLiteral("L"));
    confirmSheet();
    EXPECT_EVENTUALLY(out->closed);
    ASSERT_TRUE(out->result.has_value());
    // Three taps give two values: the firm's 2, then 2 again and 9 from the server's answer, with
    // the repeated 2 dropped.
    ASSERT_EQ(out->result->size(), 2) << names(*out->result).join(u',').toStdString();
    EXPECT_EQ(out->result->at(0).id, 2);
    EXPECT_EQ(out->result->at(1).id, 9);
    EXPECT_EQ(names(*out->result), (QStringList{"M", "L"}));
    for (const auto &v : *out->result)
        EXPECT_TRUE(v.select);
    const auto toSku = sent("POST", "base/std/to_sku");
    ASSERT_EQ(toSku.size(), 1);
    // Standard ids alone are posted; the firm's value 2 needs no conversion.
    EXPECT_EQ(sentBody(toSku[0]), QStringLiteral(R"({"sku_type":1,"std_list":[2003,2004]})"));
    EXPECT_TRUE(ui->tips.isEmpty());
}

// Only the first 100 groups load; a chosen value of a later group was never on offer, so a
// confirm keeps it, after the values on show.
TEST_F(SelectSkuSheetTest, AChosenValueBeyondTheFirstHundredGroupsIsKept)
{
    // The firm has 101 colour groups, each with one value; the server pages them.
    server.on("GET", "base/sku/list", [](const StandinServer::Request &r) {
        // Answers as many groups as were asked for: with page_size 100, qMin(101, 100) stops at
        // group 100 and group 101 is left out.
        const int size = r.query.queryItemValue(QStringLiteral("page_size")).toInt();
        Json list = Json::array();
        for (int g = 1; g <= qMin(101, size); ++g) {
            const std::string name = "色" + std::to_string(g);
            // The value id is ten times the group number, so 色2 has id 20 and 色101 has id 1010.
            list.push_back(Json{{"group_id", g},
                                {"group_name", "组" + std::to_string(g)},
                                {"sku_list", {{{"id", g * 10}, {"name", name}}}}});
        }
        return StandinServer::Reply::json(ok(list));
    });
    auto out = openSheet(2, {value(20, "色2"), value(1010, "色101")});
    waitValues(100);
    // 色101 was passed in as chosen but has no button, as its group was not loaded.
    EXPECT_EQ(selectedShown(), QStringList{"色2"});
    confirmSheet();
    EXPECT_EVENTUALLY(out->closed);
    ASSERT_TRUE(out->result.has_value());
    EXPECT_EQ(names(*out->result), (QStringList{"色2", "色101"}));
    ASSERT_EQ(out->result->size(), 2);
    // Keeps its own id and comes back marked as selected, like the values that were on show.
    EXPECT_EQ(out->result->at(1).id, 1010);
    EXPECT_TRUE(out->result->at(1).select);
    EXPECT_TRUE(ui->tips.isEmpty());
}

// Both values start chosen and 红 is tapped off, so a confirm gives up value 1. A goods with an id
// has its stock looked up first, and the user is asked when the quantity is not zero.
TEST_F(SelectSkuSheetTest, DeselectingAChosenValueAsksAboutItsStockOnlyForASavedGoods)
{
    answerGroups(Json::array({group(1, "常用", {{1, "红"}, {2, "蓝"}})}));
    const struct
    {
        const char *name;
        qint64 type;
        std::optional<qint64> goodsId;
        double qty;
        bool keep; // the user's answer to the stock question
        // Empty means that no stock request may be sent. Otherwise it is the exact query, with
        // color_id for type 2 and size_id for type 1.
        QString stockQuery;
        bool asked;
        bool closed;
    } cases[] = {
        {"new goods", 2, std::nullopt, 5, false, {}, false, true},
        {"saved, no stock", 2, 31, 0, false, "goods_id=31&color_id=1", false, true},
        {"saved, stock kept", 2, 31, 5, false, "goods_id=31&color_id=1", true, false},
        {"saved, stock dropped", 2, 31, 5, true, "goods_id=31&color_id=1", true, true},
        {"a size", 1, 31, 5, true, "goods_id=31&size_id=1", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model->goodsInfo.id = c.goodsId;
        model->goodsInfo.name = QStringLiteral("T恤");
        server.onJson("GET", "report/stock/detail", ok(Json::array({{{"id", 1}, {"qty", c.qty}}})));
        server.clearRequests();
        ui->confirms.clear();
        // An answer is prepared just for the cases that expect a question, so none is left waiting
        // for a later case.
        if (c.asked)
            ui->answerConfirm(c.keep);
        auto out = openSheet(c.type, {value(1, "红"), value(2, "蓝")});
        waitValues(2);
        tapValue(QStringLiteral("红"));
        confirmSheet();
        const auto stock = sent("GET", "report/stock/detail");
        if (c.stockQuery.isEmpty()) {
            EXPECT_EVENTUALLY(out->closed);
            EXPECT_TRUE(stock.isEmpty());
        } else {
            // The requests are read again here because the stock query may go out some time after
            // the tap on confirm.
            EXPECT_EVENTUALLY(!sent("GET", "report/stock/detail").isEmpty());
            EXPECT_EQ(sentQuery(sent("GET", "report/stock/detail").first()), c.stockQuery);
        }
        // Waits for the expected state; the rounds after it give a surplus question or a late
        // closing the chance to show before both are checked again.
        EXPECT_EVENTUALLY(out->closed == c.closed && ui->confirms.size() == (c.asked ? 1 : 0));
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        EXPECT_EQ(out->closed, c.closed);
        EXPECT_EQ(ui->confirms.size(), c.asked ? 1 : 0);
        if (c.closed) {
            ASSERT_TRUE(out->result.has_value());
            EXPECT_EQ(names(*out->result), QStringList{"蓝"});
        } else {
            // Refusing leaves 红 deselected and the sheet open, and nothing has been posted yet.
            EXPECT_EQ(selectedShown(), QStringList{"蓝"}) << "the sheet stays as the user left it";
            EXPECT_TRUE(sent("POST", "base/std/to_sku").isEmpty());
            // This case ends with an open sheet, which has to be closed by hand before the next
            // case opens its own.
            tapSheet(QStringLiteral("skuSheetClose"));
            EXPECT_EVENTUALLY(out->closed);
            EXPECT_FALSE(out->result.has_value());
        }
        EXPECT_EVENTUALLY(sheet() == nullptr);
        ui->confirms.clear();
    }
}

// The same name is looked for in both groups, not just the one being added to. The cases share one
// sheet, so a value saved by one case counts for the next.
TEST_F(SelectSkuSheetTest, AValueAddedToAGroupAsksOncePerSameNameBeforeItIsSaved)
{
    answerGroups(Json::array({group(1, "常用", {{1, "红"}}), group(2, "深色", {{2, "红"}, {3, "蓝"}})}));
    server.onJson("POST", "base/sku", ok(Json{{"id", 77}}));
    // At first 红 exists once in each group, which makes two questions. After the first case there
    // are three, but the second case still asks twice, because its second answer is a refusal and
    // ends the questions. 绿 matches nothing and is saved unasked.
    const struct
    {
        const char *entry;
        QList<bool> answers;
        int asked;
        bool saved;
    } cases[] = {
        {"红", {true, true}, 2, true},
        {"红", {true, false}, 2, false},
        {"绿", {}, 0, true},
    };
    auto out = openSheet(2, {});
    waitValues(3);
    // Tapped once for the whole test; the dialog stays open and takes one entry after another.
    tapSheet(QStringLiteral("skuGroupAdd"), 0);
    auto *title = visible<QLabel>(QStringLiteral("inputTitle"));
    EXPECT_EVENTUALLY((title = visible<QLabel>(QStringLiteral("inputTitle"))) != nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("请输入常用名称"));
    // Number of values in the first group, raised with each saved entry: 1 at the start, 2 after
    // 红, still 2 after the refusal, 3 after 绿.
    int values = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        server.clearRequests();
        ui->confirms.clear();
        for (bool a : c.answers)
            ui->answerConfirm(a);
        enterLine(QString::fromUtf8(c.entry));
        EXPECT_EVENTUALLY_EQ(ui->confirms.size(), c.asked);
        if (c.saved) {
            ++values;
            EXPECT_EVENTUALLY_EQ(sheet()->groups().at(0).skuList.size(), values);
            const auto posted = sent("POST", "base/sku");
            ASSERT_EQ(posted.size(), 1);
            // The id is null because the value is new; the 77 checked below comes from the
            // server's answer.
            EXPECT_EQ(sentBody(posted[0]),
                      QStringLiteral(R"({"type_id":2,"group_id":1,"id":null,"name":"%1"})").arg(QString::fromUtf8(c.entry)));
            const SkuGroupDataSkuList &added = sheet()->groups().at(0).skuList.last();
            EXPECT_EQ(added.id, 77);
            EXPECT_TRUE(added.select);
        } else {
            // A refused entry must not be posted or added, so the event loop runs before that is
            // checked.
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(sent("POST", "base/sku").isEmpty());
            EXPECT_EQ(sheet()->groups().at(0).skuList.size(), values);
        }
    }
    server.clearRequests();
    enterLine(QString());
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty()) << "an empty entry adds nothing";
    EXPECT_NE(visible(QStringLiteral("inputField")), nullptr) << "and the dialog stays for the next one";
    click(visible(QStringLiteral("inputCancel")));
    // The 红 shown as chosen is the added one; the two loaded ones were not chosen when the sheet
    // opened.
    EXPECT_EQ(selectedShown(), (QStringList{"红", "绿"})) << "added values come chosen";
    EXPECT_FALSE(out->closed);
}

// The sheet stays open beneath the group editor. Once the editor has stored the group, the sheet
// requests its groups again instead of adding the new one itself.
TEST_F(SelectSkuSheetTest, ANewGroupIsStoredByTheGroupEditorAndTheGroupsLoadAgain)
{
    answerGroups(Json::array({group(1, "常用", {{1, "红"}})}));
    server.onJson("POST", "base/sku/list", ok());
    auto out = openSheet(2, {});
    waitValues(1);
    tapSheet(QStringLiteral("skuAddGroup"));
    SkuInfoPage *editor = nullptr;
    // The editor is a page of its own, so it is looked for at the top of the navigator and not
    // inside the sheet.
    EXPECT_EVENTUALLY((editor = qobject_cast<SkuInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->args().action, InfoAction::ADD);
    EXPECT_EQ(editor->args().typeId, 2);
    EXPECT_EQ(editor->args().typeName, QStringLiteral("颜色"));
    EXPECT_TRUE(editor->args().group.skuList.isEmpty());
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("未命名"));
    saveShot(QStringLiteral("erp-sku-group-editor"));

    // Changed after the first load and before the save, so that the reload is the request that
    // receives the new group.
    answerGroups(Json::array({group(1, "常用", {{1, "红"}}), group(5, "新组", {{8, "绿"}, {9, "紫"}})}));
    EXPECT_EVENTUALLY(editor->valueField(1) != nullptr);
    // The name field is filled in beforehand; with its text selected, typing replaces 未命名 instead
    // of adding to it.
    editor->nameField()->selectAll();
    typeText(editor->nameField()->field(), QStringLiteral("新组"));
    typeText(editor->valueField(0)->field(), QStringLiteral("绿"));
    typeText(editor->valueField(1)->field(), QStringLiteral("紫"));
    // Alt+S saves from the keyboard, and the editor leaves the navigator once that is done.
    QTest::keyClick(editor->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(qobject_cast<SkuInfoPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
    const auto posted = sent("POST", "base/sku/list");
    ASSERT_EQ(posted.size(), 1);
    // The new group is sent with group_id 0 and its values with a null id, in the order they were
    // typed.
    EXPECT_EQ(sentBody(posted[0]), QStringLiteral(R"({"type_id":2,"type_name":"颜色","group_id":0,"group_name":"新组",)"
                                                  R"("sku_list":[{"id":null,"name":"绿"},{"id":null,"name":"紫"}]})"));
    // 红 from the old group and the two values of the new one, which shows that the second answer
    // has been drawn.
    waitValues(3);
    EXPECT_EQ(sent("GET", "base/sku/list").size(), 2);
    EXPECT_FALSE(out->closed);
}
