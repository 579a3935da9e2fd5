/*
 * Drives the combo editor through its widgets and checks what it shows, what it sends to the test
 * server and what it hands back to its opener. A test prepares the server's answers first, then
 * opens the page through a coroutine that stays suspended while the test clicks and types. The
 * coroutine reports through a shared outcome record, whose closed flag tells the test that the
 * page has gone. Page, server and recorded tips outlive one pass of a loop, so the looping tests
 * close their page before opening the next, and those that count requests or tips clear them
 * first.
 */
#include "pages/base/combo/combo_goods_info_page.h"

#include "pages/base/combo/combo_goods_select_page.h"
#include "pages/base/goods/mall_fixture.h"
#include "widgets/media/select_image.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/status_bar.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Builds one member line in the shape used both ways: the detail answer is made of these, and the
// save test compares the sent lines with them. The keys stand in the order that test expects of a
// sent line. The colour and size ids stay null even when a colour name is given.
Json line(qint64 goodsId, const char *name, qint64 specId, const char *spec, double rate, double qty,
          const char *color = "")
{
    // The code follows from the goods id, so lines of one goods share it and goods 1 named 牛奶 is
    // headed "C1牛奶".
    return Json{{"code", "C" + std::to_string(goodsId)},
                {"color_id", nullptr},
                {"color_name", color},
                {"id", goodsId},
                {"name", name},
                {"qty", qty},
                {"size_id", nullptr},
                {"size_name", ""},
                {"spec_id", specId},
                {"spec_name", spec},
                {"unit_rate", rate},
                {"type", 0}};
}

// The combo handed to the page as already stored. Its id returns as combo_id=12 in the detail
// request and as "id" in the save, so changing it here breaks those checks.
GoodsComboData storedCombo()
{
    GoodsComboData c;
    c.id = 12;
    c.code = QStringLiteral("TJ-1");
    c.name = QStringLiteral("早餐套件");
    c.comment = QStringLiteral("热卖");
    // The save test expects this path back unchanged; the picture test expects it to be deleted
    // once a replacement has been accepted.
    c.photo = QStringLiteral("goods/42/combo.jpg");
    c.status = 1;
    c.createTime = QStringLiteral("2026-01-01 10:00");
    return c;
}

// The server's answer to an accepted save: a list holding one record. It has no member names and
// no count, so the ones the opener receives must come from the lines on the page.
Json savedCombo(const char *name)
{
    return Json::array({Json{{"id", 12}, {"name", name}, {"code", "TJ-1"}, {"create_time", "2026-01-01 10:00"}}});
}

} // namespace

// The combo editor floating over a desktop window, against the stand-in (which also plays the
// object store).
class ComboGoodsInfoPageTest : public MallFixture
{
protected:
    // What the opener of the page got back. An empty result fits both a page still open and one
    // left without saving; closed tells the two apart.
    struct Outcome
    {
        bool closed = false;
        std::optional<GoodsComboData> result;
    };

    // Starts the edit and returns once the page is on top, or null if it doesn't get there, which
    // callers check. The local variable hides the member of the same name, so the caller has to
    // store the returned pointer itself.
    ComboGoodsInfoPage *open(std::optional<GoodsComboData> combo)
    {
        // A fresh record for this opening: a coroutine from an earlier one keeps writing to its
        // own and can't mark this page as closed.
        outcome = std::make_shared<Outcome>();
        // The task isn't awaited: it runs up to its first suspension and goes on from the event
        // loop, which the waits below keep turning.
        run(std::move(combo), outcome);
        ComboGoodsInfoPage *page = nullptr;
        // The cast gives null while another page is on top. A combo page still open from an
        // earlier pass would fit as well, which is why loops wait for closed before they open
        // again.
        EXPECT_EVENTUALLY((page = qobject_cast<ComboGoodsInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    // Both parameters are taken by value, so they live in the coroutine's frame: the record stays
    // valid until the edit ends, even after the fixture has moved on to another one.
    static QCoro::Task<void> run(std::optional<GoodsComboData> combo, std::shared_ptr<Outcome> out)
    {
        // The result is stored before closed is set, so a test that has seen closed can read the
        // result at once.
        out->result = co_await ComboGoodsInfoPage::edit(std::move(combo));
        out->closed = true;
    }

    // Looks the editor up anew at each call and gives null when no such item is visible, so a test
    // needn't hold a pointer across a rebuild of the page.
    TextEditor *field(const char *name) const
    {
        auto *item = visible<ItemEditor>(QString::fromLatin1(name));
        return item ? item->editor() : nullptr;
    }

    // Replaces a field's text by keyboard, as a user would. Selecting and erasing come first
    // because typing alone would add to the old text. A missing field ends this helper only; the
    // calling test goes on.
    void retype(const char *name, const QString &text) const
    {
        TextEditor *e = field(name);
        ASSERT_NE(e, nullptr) << name;
        click(e->field());
        QTest::keyClick(e->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e->field(), Qt::Key_Backspace);
        typeText(e->field(), text);
    }

    QStringList shownTexts(const QString &name) const
    {
        QStringList out;
        for (QLabel *l : shown<QLabel>(name))
            out << l->text();
        return out;
    }

    // The keys go to the widget that has the focus, so saving this way also needs the focus to be
    // somewhere from which the page gets the shortcut.
    static void altS()
    {
        QWidget *target = QApplication::focusWidget();
        EXPECT_NE(target, nullptr);
        if (target)
            QTest::keyClick(target, Qt::Key_S, Qt::AltModifier);
    }

    // Opens the stored combo with the given lines and waits until they show. The answer is
    // registered before the page opens because the page asks for its lines on opening.
    void openWithLines(const Json &lines)
    {
        server.onJson("GET", "base/goods/combo/detail", ok(lines));
        page = open(storedCombo());
        ASSERT_NE(page, nullptr);
        // With no lines the label count below is met by an empty page too, so this wait is what
        // shows that the page asked. It needs the request log to be clear of earlier passes.
        EXPECT_EVENTUALLY(!server.requestsTo("base/goods/combo/detail").isEmpty());
        // The lines show once their answer is in.
        EXPECT_EVENTUALLY(shown<QLabel>(QStringLiteral("comboSku")).size() == qsizetype(lines.size()));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // Saves the combo shown: refused with the tips (nothing sent; the page is then left), or sent
    // when tips is null (the page closes). Answers the body sent.
    std::optional<Json> saveExpecting(const char *tips)
    {
        altS();
        if (tips) {
            // The whole list is compared: one tip, with this text. A loop therefore has to clear
            // the tips before each pass.
            EXPECT_EVENTUALLY(ui->tips == QStringList{QString::fromUtf8(tips)});
            EXPECT_TRUE(server.requestsTo("base/goods/combo/info").isEmpty());
            EXPECT_FALSE(outcome->closed);
            // A refused save leaves the page open, so it is left by hand; the next pass can then
            // open its own.
            Routes::inst().back();
            EXPECT_EVENTUALLY(outcome->closed);
            return std::nullopt;
        }
        EXPECT_EVENTUALLY(outcome->closed);
        const auto sent = server.requestsTo("base/goods/combo/info");
        EXPECT_EQ(sent.size(), 1);
        // Empty here means that no save arrived, which the count above has already reported.
        // Callers test the result before reading it, for this case and for a refusal.
        return sent.isEmpty() ? std::nullopt : std::optional<Json>(sent.first().bodyJson());
    }

    std::shared_ptr<Outcome> outcome;
    // The page under test, not owned here. It isn't reset when the page closes, so it is of use
    // only between opening and closing.
    ComboGoodsInfoPage *page = nullptr;
};

// A stored combo shows its fields and its lines: one heading per run of lines of one goods, the
// SKU with its rate, and the totals over goods runs and base quantities.
TEST_F(ComboGoodsInfoPageTest, StoredComboShowsItsLinesAndTotals)
{
    // Goods 1 comes twice in a row and once more after goods 2, which makes three runs out of two
    // goods.
    openWithLines(Json::array({line(1, "牛奶", 100, "瓶", 1, 2), line(1, "牛奶", 101, "箱", 12, 2),
                               line(2, "面包", 200, "个", 2.5, 1, "白"), line(1, "牛奶", 100, "瓶", 1, 1)}));
    EXPECT_EQ(server.requestsTo("base/goods/combo/detail").first().query.queryItemValue("combo_id"), QStringLiteral("12"));
    EXPECT_EQ(field("comboCode")->text(), QStringLiteral("TJ-1"));
    EXPECT_EQ(field("comboName")->text(), QStringLiteral("早餐套件"));
    EXPECT_EQ(field("comboComment")->text(), QStringLiteral("热卖"));
    // A rate of 1 is left out of the text but the space before it stays, hence "瓶 "; a colour
    // follows the package after a slash.
    EXPECT_EVENTUALLY(shownTexts(QStringLiteral("comboSku")).size() == 4);
    EXPECT_EQ(shownTexts(QStringLiteral("comboSku")),
              (QStringList{"瓶 ", "箱 (12:1)", "个/白 (2.5:1)", "瓶 "}));
    // The goods of the last line is not next to its other lines: it gets a heading of its own.
    EXPECT_EQ(shownTexts(QStringLiteral("comboGoods")), (QStringList{"C1牛奶", "C2面包", "C1牛奶"}));
    // The 3 counts runs, not different goods, so 牛奶 counts twice. The quantity is the sum of
    // quantity times rate: the two boxes of 12 give 24.
    auto *totals = visible<SuperRichText>(QStringLiteral("comboTotals"));
    ASSERT_NE(totals, nullptr);
    // 2 + 24 + 2.5 + 1
    EXPECT_EQ(totals->plainText(), QStringLiteral("已选择 3 款货品，数量：29.5"));
    shot(QStringLiteral("erp-combo-goods-info-page"));
}

// The save sends the fields as typed and every line with its keys in order; the opener gets the
// server's record with the member names and count; the picture is kept as stored.
TEST_F(ComboGoodsInfoPageTest, SaveSendsTheComboAndAnswersTheSavedRecord)
{
    openWithLines(Json::array({line(1, "牛奶", 100, "瓶", 1, 2), line(2, "面包", 200, "个", 1, 1)}));
    server.onJson("POST", "base/goods/combo/info", ok(savedCombo("早餐套件 B")));
    EXPECT_EVENTUALLY(shown<QtyEditor>(QStringLiteral("comboQty")).size() == 2);
    retype("comboName", QStringLiteral("早餐套件 B"));
    // The "+" of the second line: 1 + 1.
    click(shown<QtyEditor>(QStringLiteral("comboQty")).at(1)->plusButton());
    EXPECT_EVENTUALLY(shownTexts(QStringLiteral("comboSku")).size() == 2);
    altS();

    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(server.requestsTo("base/goods/combo/info").size(), 1);
    const Json body = server.requestsTo("base/goods/combo/info").first().bodyJson();
    // The keys are collected by walking the object, because the look-ups by name further down
    // can't tell in which order they were sent.
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, (QStringList{"id", "name", "code", "comment", "status", "photo", "detail"}));
    EXPECT_EQ(body["id"], 12);
    EXPECT_EQ(body["name"], "早餐套件 B");
    EXPECT_EQ(body["status"], 1);
    EXPECT_EQ(body["photo"], "goods/42/combo.jpg");
    Json second = line(2, "面包", 200, "个", 1, 2);
    // The click changed one quantity, from 1 to 2; everything else in the lines must come back as
    // the detail answer gave it.
    EXPECT_EQ(body["detail"], (Json::array({line(1, "牛奶", 100, "瓶", 1, 2), second})));
    QStringList lineKeys;
    for (auto it = body["detail"][0].begin(); it != body["detail"][0].end(); ++it)
        lineKeys << QString::fromStdString(it.key());
    EXPECT_EQ(lineKeys, (QStringList{"code", "color_id", "color_name", "id", "name", "qty", "size_id", "size_name",
                                     "spec_id", "spec_name", "unit_rate", "type"}));

    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(outcome->result->name, QStringLiteral("早餐套件 B"));
    // Neither value is in the server's record: the names are those of the two lines, joined by a
    // comma in line order.
    EXPECT_EQ(outcome->result->comboNames, QStringLiteral("牛奶,面包"));
    EXPECT_EQ(outcome->result->comboCount, 2);
}

// The number of lines a combo may be saved with: at least one, at most 50.
TEST_F(ComboGoodsInfoPageTest, LineCountLimitsTheSave)
{
    struct Case
    {
        int lines;
        const char *tips; // nullptr: sent
    };
    // The cases sit on both sides of the limits: 0 is below the least, 51 is one past the most,
    // and 50 is the most that still goes through.
    const Case cases[] = {{0, "套件明细不能为空"}, {51, "套件最多50条明细"}, {50, nullptr}};
    server.onJson("POST", "base/goods/combo/info", ok(savedCombo("早餐套件")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        // Without this, openWithLines would take the previous pass's detail request for the new
        // one, and the counts of sent saves would add up across passes.
        server.clearRequests();
        ui->tips.clear();
        Json lines = Json::array();
        // Each line gets a goods id of its own, so no two of them belong to the same goods.
        for (int i = 0; i < c.lines; ++i)
            lines.push_back(line(i + 1, "货", 100, "个", 1, 1));
        openWithLines(lines);
        const std::optional<Json> sent = saveExpecting(c.tips);
        if (sent) {
            EXPECT_EQ((*sent)["detail"].size(), 50u);
            EXPECT_EQ(outcome->result->comboCount, 50);
        }
    }
}

// A member of no quantity, or of less, would put nothing (or a return) of it on every bill the
// combo goes into: the save names the first such member and sends nothing.
TEST_F(ComboGoodsInfoPageTest, AMemberWithoutAQuantityRefusesTheSave)
{
    struct Case
    {
        const char *label;
        Json lines;
        const char *tips; // nullptr: sent
    };
    // In the first case two members have no quantity and the tip names the earlier one, 面包, with
    // its colour after the slash; a member without a colour is named by its package alone. The
    // last case shows that the limit is above 0, not at least 1: 0.5 is sent.
    const Case cases[] = {
        {"zero", Json::array({line(1, "牛奶", 100, "瓶", 1, 2), line(2, "面包", 200, "个", 1, 0, "白"),
                              line(3, "果汁", 300, "盒", 1, 0)}),
         "套件明细【面包 个/白】的数量必须大于0"},
        {"below zero", Json::array({line(1, "牛奶", 100, "瓶", 1, -1)}), "套件明细【牛奶 瓶】的数量必须大于0"},
        {"a part of one", Json::array({line(1, "牛奶", 100, "瓶", 1, 0.5)}), nullptr},
    };
    server.onJson("POST", "base/goods/combo/info", ok(savedCombo("早餐套件")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        server.clearRequests();
        ui->tips.clear();
        openWithLines(c.lines);
        // A refused case gives nothing back and skips the check.
        if (const std::optional<Json> sent = saveExpecting(c.tips))
            EXPECT_EQ((*sent)["detail"][0]["qty"], 0.5);
    }
}

// A refused save keeps the page open with what was typed and answers nothing.
TEST_F(ComboGoodsInfoPageTest, RefusedSaveKeepsThePage)
{
    openWithLines(Json::array({line(1, "牛奶", 100, "瓶", 1, 2)}));
    server.onJson("POST", "base/goods/combo/info", Json{{"retCode", -1}, {"msg", "编号重复"}, {"data", nullptr}});
    retype("comboCode", QStringLiteral("TJ-2"));
    altS();
    EXPECT_EVENTUALLY(server.requestsTo("base/goods/combo/info").size() == 1);
    // The request being recorded doesn't mean that the page has handled the answer. Closing would
    // come after that, so the test allows some time before it looks for a page that stayed.
    QTest::qWait(50);
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_EQ(field("comboCode")->text(), QStringLiteral("TJ-2"));
}

// Deleting asks first: a line by its package name, a goods (all its lines) by its name.
TEST_F(ComboGoodsInfoPageTest, DeletingLinesAsksFirst)
{
    openWithLines(Json::array({line(1, "牛奶", 100, "瓶", 1, 2), line(1, "牛奶", 101, "箱", 12, 1),
                               line(2, "面包", 200, "个", 1, 1)}));
    EXPECT_EVENTUALLY(shown<ExIconButton>(QStringLiteral("comboDeleteLine")).size() == 3);

    // The reply is set before the click, so that it is there when the page asks.
    ui->answerConfirm(false);
    click(shown<ExIconButton>(QStringLiteral("comboDeleteLine")).at(1));
    EXPECT_EVENTUALLY(ui->confirms.size() == 1);
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("确认删除【箱】吗？"));
    // Gives a deletion made in spite of the "no" a chance to show before the lines are counted.
    QApplication::processEvents();
    EXPECT_EQ(shownTexts(QStringLiteral("comboSku")).size(), 3);

    ui->answerConfirm(true);
    click(shown<ExIconButton>(QStringLiteral("comboDeleteLine")).at(1));
    EXPECT_EVENTUALLY(shownTexts(QStringLiteral("comboSku")) == (QStringList{"瓶 ", "个 "}));

    ui->answerConfirm(true);
    click(shown<ExIconButton>(QStringLiteral("comboDeleteGoods")).at(0));
    EXPECT_EVENTUALLY(shownTexts(QStringLiteral("comboSku")) == (QStringList{"个 "}));
    EXPECT_EQ(ui->confirms.last(), QStringLiteral("确认删除牛奶吗？"));

    // Clearing asks once for all lines.
    ui->answerConfirm(false);
    click(visible<ExIconButton>(QStringLiteral("comboClear")));
    EXPECT_EVENTUALLY(ui->confirms.last() == QStringLiteral("确认清空所有明细吗？"));
    QApplication::processEvents();
    // Looks at the page's own lines rather than at labels, so a label not yet redrawn can't hide a
    // change.
    EXPECT_EQ(page->lines().size(), 1);
    ui->answerConfirm(true);
    click(visible<ExIconButton>(QStringLiteral("comboClear")));
    EXPECT_EVENTUALLY(page->lines().isEmpty());
    EXPECT_EVENTUALLY(shown<QLabel>(QStringLiteral("comboSku")).isEmpty());
}

// A new combo gets its members through the selector: each line takes the record's rate and type,
// so a dozen-pack reads "(12:1)" and counts 12 a piece; it is sent with "id" null and the status
// of the switch.
TEST_F(ComboGoodsInfoPageTest, NewComboTakesItsMembersFromTheSelector)
{
    // Two packages of one goods: the box of 12 and, copied from it below, the single bottle with a
    // rate of 1. Both keep type 2, which must reach the saved line.
    Json dozen{{"id", 5},         {"code", "G5"},      {"name", "咖啡"},    {"spec_id", 51},    {"spec_name", "箱"},
               {"color_id", nullptr}, {"color_name", ""}, {"size_id", nullptr}, {"size_name", ""}, {"unit_rate", 12},
               {"type", 2},       {"def_price", 30}};
    Json single = dozen;
    single["spec_id"] = 50;
    single["spec_name"] = "瓶";
    single["unit_rate"] = 1;
    server.onJson("GET", "base/goods/list", ok(Json::array({single, dozen})));
    server.onJson("POST", "base/goods/combo/info", ok(savedCombo("咖啡套件")));
    // Runs the whole flow twice, since a new combo starts switched on: untouched it is sent with
    // status 1, after one click with 0.
    for (const bool switchOff : {false, true}) {
        SCOPED_TRACE(switchOff);
        server.clearRequests();
        page = open(std::nullopt);
        ASSERT_NE(page, nullptr);
        click(visible(QStringLiteral("comboAdd")));
        ComboGoodsSelectPage *select = nullptr;
        EXPECT_EVENTUALLY((select = qobject_cast<ComboGoodsSelectPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        EXPECT_EVENTUALLY(shown<QtyEditor>(QStringLiteral("comboSelectQty")).size() == 2);
        // Two clicks on "+" for each row: 2 bottles and 2 boxes make 2 + 2 × 12 = 26 pieces, the
        // total checked below.
        for (int row : {0, 0, 1, 1}) {
            // The editors are looked up again for each click instead of being kept, so the test
            // doesn't depend on their surviving a change of quantity.
            EXPECT_EVENTUALLY(shown<QtyEditor>(QStringLiteral("comboSelectQty")).size() == 2);
            click(shown<QtyEditor>(QStringLiteral("comboSelectQty")).at(row)->plusButton());
        }
        click(visible(QStringLiteral("comboSelectSave")));
        // The selector must lead back to the very page that opened it, since that page holds the
        // unsaved combo.
        EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);
        EXPECT_EVENTUALLY(shownTexts(QStringLiteral("comboSku")) == (QStringList{"瓶 ", "箱 (12:1)"}));
        EXPECT_EQ(visible<SuperRichText>(QStringLiteral("comboTotals"))->plainText(),
                  QStringLiteral("已选择 1 款货品，数量：26"));
        if (switchOff)
            click(visible<StatusBar>(QStringLiteral("comboStatus"))->fswitch());
        retype("comboName", QStringLiteral("咖啡套件"));
        altS();
        EXPECT_EVENTUALLY(outcome->closed);
        ASSERT_EQ(server.requestsTo("base/goods/combo/info").size(), 1);
        const Json body = server.requestsTo("base/goods/combo/info").first().bodyJson();
        EXPECT_TRUE(body["id"].is_null());
        EXPECT_EQ(body["status"], switchOff ? 0 : 1);
        EXPECT_EQ(body["code"], "") << "the editor checks neither code nor name";
        EXPECT_EQ(body["photo"], "");
        ASSERT_EQ(body["detail"].size(), 2u);
        EXPECT_EQ(body["detail"][1]["unit_rate"], 12);
        EXPECT_EQ(body["detail"][1]["type"], 2);
        EXPECT_EQ(body["detail"][1]["qty"], 2);
        EXPECT_TRUE(outcome->result.has_value());
    }
}

// "−" is offered while a quantity is not 0 and may take it below 0.
TEST_F(ComboGoodsInfoPageTest, MinusTakesTheQuantityBelowZero)
{
    // One step down from 0.5 gives -0.5, so the step isn't cut off at 0. The second line starts at
    // 0, where "−" is hidden and the caption 数量 stands in place of a number.
    openWithLines(Json::array({line(1, "牛奶", 100, "瓶", 1, 0.5), line(2, "面包", 200, "个", 1, 0)}));
    EXPECT_EVENTUALLY(shown<QtyEditor>(QStringLiteral("comboQty")).size() == 2);
    QtyEditor *half = shown<QtyEditor>(QStringLiteral("comboQty")).at(0);
    EXPECT_TRUE(half->minusButton()->isVisible());
    EXPECT_FALSE(shown<QtyEditor>(QStringLiteral("comboQty")).at(1)->minusButton()->isVisible());
    EXPECT_EQ(shown<QtyEditor>(QStringLiteral("comboQty")).at(1)->shownText(), QStringLiteral("数量"));
    click(half->minusButton());
    EXPECT_EVENTUALLY(page->lines().size() == 2 && page->lines().at(0).qty == -0.5);
    // The editor is fetched again instead of reading the earlier pointer, because the change may
    // have rebuilt the lines.
    EXPECT_EVENTUALLY(shown<QtyEditor>(QStringLiteral("comboQty")).size() == 2 &&
                      shown<QtyEditor>(QStringLiteral("comboQty")).at(0)->shownText() == QStringLiteral("-0.5"));
}

// The picture is stored before the combo that names it, and the replaced one goes only after the
// combo was accepted: a refused save takes its fresh upload away again and keeps the stored one.
TEST_F(ComboGoodsInfoPageTest, PictureIsStoredBeforeTheComboNamesItAndTheOldOneGoesAfter)
{
    // Set before the picker is opened; this is the file the page is expected to hold after the
    // pick.
    chosen = {pictureFile(QStringLiteral("kit.png"))};
    openWithLines(Json::array({line(1, "牛奶", 100, "瓶", 1, 2)}));
    auto *slot = visible<SelectImage>(QStringLiteral("comboPhoto"));
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->deleteBadge(), nullptr);
    // The stored picture goes, the new one is picked in its place.
    click(slot->deleteBadge());
    answerConfirm(QStringLiteral("确认删除图片吗？"), true);
    // The slot is empty now, yet the page must still remember the stored path: the accepted save
    // at the end deletes that picture.
    EXPECT_EVENTUALLY(page->photo().isEmpty());
    EXPECT_EVENTUALLY(visible<SelectImage>(QStringLiteral("comboPhoto"))->addButton() != nullptr);
    click(visible<SelectImage>(QStringLiteral("comboPhoto"))->addButton());
    EXPECT_EVENTUALLY(page->photo().source == ImgSource::file && page->photo().path == chosen.first());
    // Lists the requests as method and path, in the order they arrived. Uploads are shortened to
    // "cos" because their names differ from one save to the next; the loading of the lines isn't
    // part of a save and is left out.
    const auto order = [this] {
        QStringList out;
        for (const auto &r : server.requests())
            if (r.path != QLatin1String("base/goods/combo/detail"))
                out << r.method + ' ' + (r.path.startsWith(QLatin1String("cos/")) ? QStringLiteral("cos") : r.path);
        return out;
    };
    const auto photoSent = [this](int i) {
        return QString::fromStdString(server.requestsTo("base/goods/combo/info").at(i).bodyJson()["photo"].get<std::string>());
    };
    // Both saves go through the same four steps. What differs is the picture deleted last: the
    // fresh upload after a refusal, the replaced one after a success.
    const QStringList saved{"GET other/cos/sign_list", "PUT cos", "POST base/goods/combo/info",
                            "DELETE other/cos/delete"};

    server.clearRequests();
    server.onJson("POST", "base/goods/combo/info", Json{{"retCode", -1}, {"msg", "编号重复"}, {"data", nullptr}});
    altS();
    // The deletion is the last request of a refused save. Waiting for saving() to end as well lets
    // the second save start from a page that has finished the first.
    EXPECT_EVENTUALLY(server.requestsTo("other/cos/delete").size() == 1 && !page->saving());
    EXPECT_EQ(order(), saved);
    ASSERT_EQ(server.requestsTo("base/goods/combo/info").size(), 1);
    const QString refused = photoSent(0);
    EXPECT_EQ(server.requestsTo("cos/" + refused).size(), 1) << "stored before the combo names it";
    EXPECT_EQ(server.requestsTo("other/cos/delete").first().bodyJson()["cos_name_list"], Json::array({refused.toStdString()}))
        << "the refused combo's fresh picture goes, the stored one stays";
    EXPECT_FALSE(outcome->closed);
    // The page still holds the local file and not the name of the deleted upload, so the next save
    // has something to upload again.
    EXPECT_EQ(page->photo().path, chosen.first());

    server.clearRequests();
    server.onJson("POST", "base/goods/combo/info", ok(savedCombo("早餐套件")));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(order(), saved);
    ASSERT_EQ(server.requestsTo("base/goods/combo/info").size(), 1);
    const QString sent = photoSent(0);
    // The name is made anew in the folder of the stored picture: 36 characters of hex digits and
    // hyphens, then the extension of the chosen file.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^goods/42/[0-9a-f-]{36}\\.png$")).match(sent).hasMatch()) << sent.toStdString();
    // The first upload has been deleted, so a combo saved under that name would point to a picture
    // that is gone.
    EXPECT_NE(sent, refused);
    EXPECT_EQ(server.requestsTo("cos/" + sent).size(), 1);
    EXPECT_EQ(server.requestsTo("other/cos/delete").first().bodyJson()["cos_name_list"].dump(),
              Json::array({"goods/42/combo.jpg"}).dump());
}

// A name too long for one line of the body opens in a field of two lines.
TEST_F(ComboGoodsInfoPageTest, LongNameGetsTwoLines)
{
    // The lines don't matter here, so the detail answer is an empty list.
    server.onJson("GET", "base/goods/combo/detail", ok(Json::array()));
    struct Case
    {
        QString name;
        bool twoLines;
    };
    const Case cases[] = {{QStringLiteral("早餐套件"), false}, {QString(60, QChar(u'套')), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.size());
        GoodsComboData combo = storedCombo();
        combo.name = c.name;
        page = open(combo);
        ASSERT_NE(page, nullptr);
        TextEditor *name = field("comboName");
        ASSERT_NE(name, nullptr);
        // The kind of widget tells the two apart: the field of two lines is a QPlainTextEdit, the
        // one for a short name is not.
        EXPECT_EQ(qobject_cast<QPlainTextEdit *>(name->field()) != nullptr, c.twoLines);
        EXPECT_EQ(name->text(), c.name);
        // Leaves without saving and waits for the close, so that the next pass finds its own page
        // on top.
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}
