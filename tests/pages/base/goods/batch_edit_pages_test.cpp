#include "pages/base/goods/batch_edit_class.h"
#include "pages/base/goods/batch_edit_name.h"
#include "pages/base/goods/batch_edit_price.h"
#include "pages/base/goods/batch_edit_status.h"
#include "pages/base/goods/batch_edit_trade_state.h"

#include "model/goods_list_model.h"
#include "pages/route_screen_fixture.h"
#include "util/qstring_print.h"
#include "widgets/button/menu_button.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/context_menu.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QAbstractButton>
#include <QLabel>

#include <memory>

namespace {

GoodsListData goods(qint64 id, qint64 status = 1)
{
    GoodsListData g;
    g.id = id;
    g.status = status;
    g.createTime = QStringLiteral("2026-01-01 10:00");
    g.code = QStringLiteral("B-%1").arg(id);
    g.name = QStringLiteral("保温杯%1").arg(id);
    g.comment = QStringLiteral("杯子");
    return g;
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

Json answer(qint64 code, const char *msg = "ok")
{
    return Json{{"retCode", code}, {"msg", msg}};
}

// The frame alone, telling a failure in its tips dialog as the attribute page does.
class TipsBatchPage : public BatchEditPage
{
public:
    using BatchEditPage::BatchEditPage;

protected:
    QWidget *title() override { return new QLabel(QStringLiteral("tips")); }
    QWidget *buildBody() override { return new QWidget; }
    void onSaveInfo() override
    {
        saveBatch(QStringLiteral("base/goods/batch_edit_attr"), Json{{"id_list", idList()}, {"edit_all", editAll()}},
                  QStringLiteral("货品属性批量修改成功！"), Failure::TipsDialog);
    }
};

} // namespace

// A batch page floating as a window over a desktop window, opened as the goods list opens it, on
// the list model's selection and query; the stand-in answers the batch requests.
class BatchEditPagesTest : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        Firm::priceLevelList = {level(1, "零售价"), level(2, "批发价"), level(3, "会员价")};
        Firm::config->defaultPriceLevelId = 2;
        model.searchText = QStringLiteral("杯");
        model.classId = 4;
        select(3);
        for (const char *path : {"batch_edit_name", "batch_edit_status", "batch_edit_class", "batch_edit_price",
                                 "batch_edit_trade_state"})
            server.onJson("POST", QStringLiteral("base/goods/") + QString::fromLatin1(path), answer(0));
        server.onJson("GET", "base/price/list", ok(Json::array()));
    }

    // The first n goods of ids 1, 2, ... are chosen, in that order.
    void select(int n, std::optional<qint64> count = std::nullopt)
    {
        model.selectedGoods.clear();
        for (int i = 1; i <= n; ++i)
            model.selectedGoods << goods(i);
        model.selectedCount = count.value_or(n);
    }

    template <class Page> Page *open()
    {
        Page *page = openScreen(new Page(model), {.height = 660, .width = 720});
        settle();
        return page;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // The page's "保存" in its app bar.
    void save(QWidget *page)
    {
        QAbstractButton *button = nullptr;
        for (auto *b : page->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == QStringLiteral("保存"))
                button = b;
        ASSERT_NE(button, nullptr);
        click(button);
        settle();
    }

    ConfirmDialog *confirmShown() const { return visible<ConfirmDialog>(QStringLiteral("confirmDialog")); }

    // The open question, after checking its text; answered yes or no.
    void answerConfirm(const QString &question, bool yes)
    {
        ConfirmDialog *dialog = nullptr;
        EXPECT_EVENTUALLY((dialog = confirmShown()) != nullptr);
        ASSERT_NE(dialog, nullptr);
        auto *text = dialog->findChild<SuperRichText *>(QStringLiteral("confirmMessage"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->plainText(), question);
        click(yes ? static_cast<QWidget *>(dialog->confirmButton()) : dialog->cancelButton());
        EXPECT_EVENTUALLY(confirmShown() == nullptr);
        settle();
    }

    // Saves, confirms the plain question for the chosen count and waits for the request.
    Json saveAndSend(QWidget *page, const QString &path)
    {
        const auto before = server.requestsTo(path).size();
        save(page);
        answerConfirm(QStringLiteral("你选择了%1个货品, 确认进行批量修改吗？").arg(model.selectedCount), true);
        EXPECT_EVENTUALLY(server.requestsTo(path).size() == before + 1);
        const auto sent = server.requestsTo(path);
        return sent.isEmpty() ? Json() : sent.last().bodyJson();
    }

    // The texts of the toasts shown on the window, oldest first.
    static QStringList shownToasts()
    {
        QStringList out;
        for (QWidget *t : ToastHost::toasts())
            out << ToastHost::messageOf(t);
        return out;
    }
    static bool waitingShown()
    {
        for (QWidget *t : ToastHost::toasts())
            if (t->findChild<LoadingDialog *>() || qobject_cast<LoadingDialog *>(t))
                return true;
        return false;
    }

    // The plain texts of a row's cells.
    static QStringList cellsOf(const QWidget *row)
    {
        QStringList cells;
        if (!row)
            return cells;
        for (QObject *child : row->children()) {
            if (auto *rich = qobject_cast<SuperRichText *>(child))
                cells << rich->plainText();
            else if (auto *label = qobject_cast<QLabel *>(child))
                cells << label->text();
        }
        return cells;
    }
    // The preview rows shown, each as the plain texts of its cells.
    QList<QStringList> previewRows() const
    {
        QList<QStringList> out;
        for (QWidget *row : shown<QWidget>(QStringLiteral("batchPreviewRow")))
            out << cellsOf(row);
        return out;
    }
    QStringList priceHeader() const { return cellsOf(visible(QStringLiteral("batchPriceHeader"))); }
    // The highlighted runs of one preview row.
    QStringList markedRuns(int row) const
    {
        QStringList out;
        const auto rows = shown<QWidget>(QStringLiteral("batchPreviewRow"));
        if (row >= rows.size())
            return out;
        for (auto *rich : rows[row]->findChildren<SuperRichText *>())
            for (const MarkedSpan &span : rich->spans())
                if (span.marker >= 0)
                    out << span.text;
        return out;
    }

    static void typeInto(TextEditor *editor, const QString &text)
    {
        ASSERT_NE(editor, nullptr);
        QWidget *field = editor->field();
        click(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
        settle();
    }
    void typeInto(const QString &itemEditor, const QString &text)
    {
        auto *item = visible<ItemEditor>(itemEditor);
        ASSERT_NE(item, nullptr) << itemEditor.toStdString();
        typeInto(item->editor(), text);
    }
    // Picks an operation of a price level's drop-down.
    void pickOperation(int level, int operation)
    {
        auto *menu = visible<MenuButton>(QStringLiteral("batchPriceCalc%1").arg(level));
        ASSERT_NE(menu, nullptr);
        click(menu);
        EXPECT_EVENTUALLY(menu->menu() && menu->menu()->isVisible());
        ASSERT_NE(menu->menu(), nullptr);
        const auto entries = menu->menu()->findChildren<QWidget *>(QStringLiteral("menuEntry"));
        ASSERT_EQ(entries.size(), 5);
        click(entries[operation]);
        settle();
        // The offscreen platform hands the activation back to no window when a pop-up closes.
        root()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(root()));
    }
    void choose(const QString &checkList, int index)
    {
        auto *list = visible<CheckBoxList>(checkList);
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->item(index)->box(), Qt::LeftButton);
        settle();
    }
    void flip(const QString &statusBar)
    {
        auto *bar = visible<StatusBar>(statusBar);
        ASSERT_NE(bar, nullptr);
        FSwitch *f = bar->fswitch();
        QTest::mouseClick(f, Qt::LeftButton, {}, f->trackRect().center().toPoint());
        settle();
    }

    static QString text(const Json &value) { return QString::fromStdString(value.get<std::string>()); }

    GoodsListModel model;
};

// The question names the count and warns from 101 goods on; "放弃" sends nothing and leaves the page.
TEST_F(BatchEditPagesTest, TheQuestionWarnsFrom101GoodsAndNoSendsNothing)
{
    const struct
    {
        qint64 count;
        QString first;
    } cases[] = {{100, QStringLiteral("你选择了100个货品, ")}, {101, QStringLiteral("你选择了101个货品, 可能比较慢, ")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        select(3, c.count);
        auto *page = open<BatchEditStatus>();
        ASSERT_NE(page, nullptr);
        save(page);
        answerConfirm(c.first + QStringLiteral("确认进行批量修改吗？"), false);
        settle();
        EXPECT_EQ(startedTo(QStringLiteral("base/goods/batch_edit_status")), 0);
        EXPECT_FALSE(outcome->closed);
        EXPECT_FALSE(waitingShown());
        Routes::inst().back();
        EXPECT_EVENTUALLY(outcome->closed);
    }
}

// Code 0 closes the page with true, the success toast in the waiting box's place. A refusal or a
// failure keeps the page as it was; a positive code shows the server's word and keeps it too.
TEST_F(BatchEditPagesTest, TheAnswerDecidesWhetherThePageCloses)
{
    const struct
    {
        const char *name;
        Json reply;
        bool closes;
        QStringList windowToasts;
        QStringList clientToasts;
    } cases[] = {
        {"accepted", answer(0), true, {QStringLiteral("货品状态批量修改成功！")}, {}},
        {"refused", answer(-1, "货品不存在"), false, {}, {QStringLiteral("货品不存在")}},
        {"positive_code", answer(3, "已加入队列"), false, {QStringLiteral("已加入队列")}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ToastHost::dismissAll();
        ui->toasts.clear();
        server.onJson("POST", "base/goods/batch_edit_status", c.reply);
        QPointer<BatchEditStatus> page = open<BatchEditStatus>();
        ASSERT_NE(page, nullptr);
        choose(QStringLiteral("batchStatusTarget"), 1);
        saveAndSend(page, QStringLiteral("base/goods/batch_edit_status"));
        EXPECT_EVENTUALLY(!page || !page->isSaving());
        settle();
        if (c.closes)
            EXPECT_EVENTUALLY(outcome->closed);
        else
            EXPECT_FALSE(outcome->closed);
        EXPECT_FALSE(waitingShown());
        EXPECT_EQ(shownToasts(), c.windowToasts);
        EXPECT_EQ(toastTexts(), c.clientToasts);
        if (c.closes) {
            EXPECT_EQ(outcome->result, QVariant(true));
            continue;
        }
        // Still as it was: a second save sends the same choice again.
        const Json again = saveAndSend(page, QStringLiteral("base/goods/batch_edit_status"));
        EXPECT_EQ(again["dst_status"], 1);
        EXPECT_EVENTUALLY(!page->isSaving());
        // Esc leaves without a result.
        QTest::keyClick(page, Qt::Key_Escape);
        EXPECT_EVENTUALLY(outcome->closed);
        EXPECT_FALSE(outcome->result.isValid());
    }
}

// A page that tells failures itself shows "批量修改失败！" and the server's word in a tips dialog,
// without the client's toast, and stays open.
TEST_F(BatchEditPagesTest, ATipsDialogTellsTheFailureWhereThePageAsksForIt)
{
    server.onJson("POST", "base/goods/batch_edit_attr", answer(-1, "颜色不存在"));
    outcome = std::make_shared<Outcome>();
    run(new TipsBatchPage(model), {.height = 660, .width = 720}, outcome);
    QPointer<TipsBatchPage> page;
    EXPECT_EVENTUALLY((page = dynamic_cast<TipsBatchPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    settle();
    saveAndSend(page, QStringLiteral("base/goods/batch_edit_attr"));
    QLabel *tips = nullptr;
    EXPECT_EVENTUALLY((tips = visible<QLabel>(QStringLiteral("tipsContent"))) != nullptr);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->text(), QStringLiteral("批量修改失败！\n颜色不存在"));
    EXPECT_TRUE(toastTexts().isEmpty());
    EXPECT_FALSE(waitingShown());
    EXPECT_FALSE(outcome->closed);
}

// Under the waiting box the request goes with the list's query and no client time-out; a second
// save meanwhile asks nothing and sends nothing.
TEST_F(BatchEditPagesTest, OneRequestWithTheListQueryUnderTheWaitingBox)
{
    server.on("POST", "base/goods/batch_edit_status", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(answer(0));
        r.held = true;
        return r;
    });
    auto *page = open<BatchEditStatus>();
    ASSERT_NE(page, nullptr);
    saveAndSend(page, QStringLiteral("base/goods/batch_edit_status"));
    EXPECT_TRUE(waitingShown());
    ASSERT_EQ(ToastHost::toasts().size(), 1);
    EXPECT_EQ(ToastHost::durationOf(ToastHost::toasts().first()), 1000 * 1000);
    save(page);
    EXPECT_EQ(confirmShown(), nullptr);

    EXPECT_EVENTUALLY(server.heldCount() == 1);
    server.releaseHeld();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result, QVariant(true));
    const auto sent = server.requestsTo(QStringLiteral("base/goods/batch_edit_status"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("q")), QStringLiteral("杯"));
    EXPECT_EQ(sent[0].query.queryItemValue(QStringLiteral("class_id")), QStringLiteral("4"));
    Json expected = Json::object();
    model.buildQueryParams(expected);
    for (const auto &[key, value] : expected.items())
        EXPECT_TRUE(sent[0].query.hasQueryItem(QString::fromStdString(key))) << key;
    EXPECT_EQ(sent[0].bodyJson(), (Json{{"edit_all", false}, {"id_list", {1, 2, 3}}, {"dst_status", 0}}));
    EXPECT_EQ(shownToasts(), QStringList{QStringLiteral("货品状态批量修改成功！")});
}

// The name page: the target renames the page and its fields; the preview shows the first 20 goods
// with the head, the tail and the replacement marked, and replaces only with both texts given.
TEST_F(BatchEditPagesTest, NamePagePreviewsTheTextsAndSendsThemAsTyped)
{
    select(25);
    model.editAll = true;
    auto *page = open<BatchEditName>();
    ASSERT_NE(page, nullptr);
    auto *title = visible<QLabel>(QStringLiteral("batchEditTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("批量修改 品名"));
    auto rows = previewRows();
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows[0], QStringList{QStringLiteral("保温杯1")});

    choose(QStringLiteral("batchNameTarget"), 0);
    EXPECT_EQ(title->text(), QStringLiteral("批量修改 货号"));
    auto *headTitle = visible<ItemEditor>(QStringLiteral("batchNameHead"))->findChild<QLabel *>();
    EXPECT_EQ(headTitle->text(), QStringLiteral("货品货号头部增加"));
    EXPECT_EQ(previewRows()[1], QStringList{QStringLiteral("B-2")});

    typeInto(QStringLiteral("batchNameHead"), QStringLiteral("新"));
    typeInto(QStringLiteral("batchNameTail"), QStringLiteral("款"));
    typeInto(QStringLiteral("batchNameFind"), QStringLiteral("-"));
    // No replacement yet: the code stays as it is between head and tail.
    EXPECT_EQ(previewRows()[1], QStringList{QStringLiteral("新B-2款")});
    typeInto(QStringLiteral("batchNameReplace"), QStringLiteral("#"));
    EXPECT_EQ(previewRows()[1], QStringList{QStringLiteral("新B#2款")});
    EXPECT_EQ(markedRuns(1), (QStringList{QStringLiteral("新"), QStringLiteral("#"), QStringLiteral("款")}));
    shot(QStringLiteral("erp-batch-edit-name"));
    typeInto(QStringLiteral("batchNameReplace"), QString());

    const Json body = saveAndSend(page, QStringLiteral("base/goods/batch_edit_name"));
    QStringList keys;
    for (const auto &[key, value] : body.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{"edit_type", "id_list", "edit_all", "head_str", "tail_str", "replace_src",
                                 "replace_dst"}));
    EXPECT_EQ(body["edit_type"], "code");
    EXPECT_EQ(body["id_list"].size(), 25u);
    EXPECT_EQ(body["edit_all"], true);
    EXPECT_EQ(text(body["head_str"]), QStringLiteral("新"));
    EXPECT_EQ(text(body["tail_str"]), QStringLiteral("款"));
    EXPECT_EQ(text(body["replace_src"]), QStringLiteral("-"));
    EXPECT_EQ(text(body["replace_dst"]), QString());
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(shownToasts(), QStringList{QStringLiteral("货品批量修改成功！")});
}

// The status page previews code and name, the present status (none for an unknown one) and the
// target, for the first 20 goods.
TEST_F(BatchEditPagesTest, StatusPagePreviewsPresentAndTargetStatus)
{
    select(25);
    model.selectedGoods[0].status = 0;
    model.selectedGoods[1].status = 5;
    auto *page = open<BatchEditStatus>();
    ASSERT_NE(page, nullptr);
    auto rows = previewRows();
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("B-1保温杯1"), QStringLiteral("停用"), QStringLiteral("停用")}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("B-2保温杯2"), QString(), QStringLiteral("停用")}));
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("B-3保温杯3"), QStringLiteral("启用"), QStringLiteral("停用")}));
    choose(QStringLiteral("batchStatusTarget"), 1);
    EXPECT_EQ(previewRows()[0][2], QStringLiteral("启用"));
    EXPECT_EQ(markedRuns(0), QStringList{QStringLiteral("启用")});
    shot(QStringLiteral("erp-batch-edit-status"));
    const Json body = saveAndSend(page, QStringLiteral("base/goods/batch_edit_status"));
    EXPECT_EQ(body["dst_status"], 1);
    EXPECT_EQ(body["id_list"].size(), 25u);
}

// The class page asks for a class before anything else; a tapped class of any level is previewed
// and sent.
TEST_F(BatchEditPagesTest, ClassPageNeedsAClassThenSendsTheTappedOne)
{
    server.onJson("GET", "base/goods_class/list",
                  ok(Json::array({Json{{"id", 1}, {"name", "杯具"}, {"par_id", 0}, {"son_count", 1}},
                                  Json{{"id", 11}, {"name", "保温杯"}, {"par_id", 1}, {"son_count", 0}},
                                  Json{{"id", 2}, {"name", "餐具"}, {"par_id", 0}, {"son_count", 0}}})));
    auto *page = open<BatchEditClass>();
    ASSERT_NE(page, nullptr);
    auto *panel = visible<GoodsClassPanel>(QStringLiteral("batchClassPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EVENTUALLY(!panel->isLoading());
    EXPECT_EQ(previewRows()[0], (QStringList{QStringLiteral("保温杯1"), QString()}));

    save(page);
    EXPECT_EQ(confirmShown(), nullptr);
    EXPECT_EQ(shownToasts(), QStringList{QStringLiteral("请先选择商品分类")});
    EXPECT_EQ(startedTo(QStringLiteral("base/goods/batch_edit_class")), 0);

    auto row = [&](qint64 id) -> QWidget * {
        for (auto *r : panel->findChildren<ContextMenu *>(QStringLiteral("classRow")))
            if (r->isVisible() && r->property("classId").toLongLong() == id)
                return r->child();
        return nullptr;
    };
    click(row(1));
    settle();
    EXPECT_EQ(previewRows()[0], (QStringList{QStringLiteral("保温杯1"), QStringLiteral("杯具")}));
    EXPECT_EVENTUALLY(row(11) != nullptr);
    click(row(11));
    settle();
    EXPECT_EQ(previewRows()[2], (QStringList{QStringLiteral("保温杯3"), QStringLiteral("保温杯")}));
    shot(QStringLiteral("erp-batch-edit-class"));
    ToastHost::dismissAll();
    const Json body = saveAndSend(page, QStringLiteral("base/goods/batch_edit_class"));
    EXPECT_EQ(body, (Json{{"edit_all", false}, {"id_list", {1, 2, 3}}, {"dst_class_id", 11}}));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(shownToasts(), QStringList{QStringLiteral("商品分类批量修改成功！")});
}

// What each operation makes of a price: never below 0, rounded where it multiplies or divides, 0
// for a division by 0.
TEST(BatchEditPriceCalc, NewPriceOfEachOperation)
{
    const struct
    {
        const char *name;
        double old;
        int type;
        double value;
        double expected;
    } cases[] = {
        {"add", 10, BatchEditPrice::Add, 2.5, 12.5},         {"subtract", 10, BatchEditPrice::Subtract, 4, 6},
        {"subtract_below_0", 10, BatchEditPrice::Subtract, 15, 0}, {"multiply_rounds", 9.99, BatchEditPrice::Multiply, 0.8, 7.99},
        {"multiply_by_0", 10, BatchEditPrice::Multiply, 0, 0},  {"divide_rounds", 10, BatchEditPrice::Divide, 3, 3.33},
        {"divide_by_0", 10, BatchEditPrice::Divide, 0, 0},      {"equal", 10, BatchEditPrice::Equal, 7, 7},
        {"equal_0", 10, BatchEditPrice::Equal, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(BatchEditPrice::newPrice(c.old, c.type, c.value, 2), c.expected);
    }
}

// The price page loads the chosen goods' prices at start and previews every record for the level
// in focus; untouched levels stay out of "price_data", an emptied field goes as 0.
TEST_F(BatchEditPagesTest, PricePagePreviewsTheLevelInFocusAndSendsTouchedLevels)
{
    select(25);
    Json records = Json::array();
    for (int i = 1; i <= 22; ++i)
        records.push_back(Json{{"id", i},
                               {"name", QStringLiteral("保温杯%1").arg(i).toStdString()},
                               {"def_price", 5.0},
                               {"price", {{{"price", 10.0}, {"price_level_id", 1}, {"spec_id", 100}}}}});
    // One record without a price of level 1 and one with an empty price list.
    records[1]["price"] = Json::array({Json{{"price", 8.0}, {"price_level_id", 2}, {"spec_id", 100}}});
    records[2]["price"] = Json::array();
    server.onJson("GET", "base/price/list", ok(records));
    auto *page = open<BatchEditPrice>();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->records().size() == 22);
    const auto loads = server.requestsTo(QStringLiteral("base/price/list"));
    ASSERT_EQ(loads.size(), 1);
    QStringList ids;
    for (int i = 1; i <= 25; ++i)
        ids << QString::number(i);
    EXPECT_EQ(loads[0].query.queryItemValue(QStringLiteral("id_list"), QUrl::FullyDecoded), ids.join(','));
    settle();
    // No level in focus: names only, under a header of the count alone.
    EXPECT_EQ(priceHeader(), (QStringList{QStringLiteral("共修改25款，部分已选货品效果预览"), QString(), QString()}));
    auto rows = previewRows();
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(rows[0], QStringList{QStringLiteral("保温杯1")});

    save(page);
    EXPECT_EQ(confirmShown(), nullptr);
    EXPECT_EQ(shownToasts(), QStringList{QStringLiteral("没有对价格做任何修改!")});
    ToastHost::dismissAll();

    pickOperation(0, BatchEditPrice::Subtract);
    typeInto(visible<TextEditor>(QStringLiteral("batchPriceValue0")), QStringLiteral("7"));
    // Prices as the firm writes them: two decimals, trailing zeros dropped.
    EXPECT_EQ(priceHeader(), (QStringList{QStringLiteral("共修改25款，部分已选货品效果预览"), QStringLiteral("原 零售价"),
                                          QStringLiteral("新 零售价")}));
    rows = previewRows();
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("保温杯1"), QStringLiteral("10"), QStringLiteral("3")}));
    // Without a level-1 price the default price is the old one; 5 - 7 stops at 0.
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("保温杯2"), QStringLiteral("5"), QStringLiteral("0")}));
    EXPECT_EQ(rows[2], (QStringList{QStringLiteral("保温杯3"), QStringLiteral("5"), QStringLiteral("0")}));
    EXPECT_EQ(markedRuns(0), QStringList{QStringLiteral("3")});

    // Level 2: typed, then emptied; "等于" previews 0.
    pickOperation(1, BatchEditPrice::Equal);
    typeInto(visible<TextEditor>(QStringLiteral("batchPriceValue1")), QStringLiteral("3"));
    typeInto(visible<TextEditor>(QStringLiteral("batchPriceValue1")), QString());
    EXPECT_EQ(previewRows()[1], (QStringList{QStringLiteral("保温杯2"), QStringLiteral("8"), QStringLiteral("0")}));
    shot(QStringLiteral("erp-batch-edit-price"));

    const Json body = saveAndSend(page, QStringLiteral("base/goods/batch_edit_price"));
    EXPECT_EQ(body["default_price_level"], 2);
    EXPECT_EQ(body["edit_all"], false);
    EXPECT_EQ(body["id_list"].size(), 25u);
    EXPECT_EQ(body["price_data"], (Json::array({Json{{"level_id", 1}, {"calc_type", 1}, {"calc_value", 7.0}},
                                                Json{{"level_id", 2}, {"calc_type", 4}, {"calc_value", 0.0}}})));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(shownToasts(), QStringList{QStringLiteral("货品价格批量修改成功！")});
}

// A failed price load leaves an empty preview; editing and saving still work.
TEST_F(BatchEditPagesTest, PricePageWorksWithoutLoadedPrices)
{
    server.onJson("GET", "base/price/list", answer(-1, "服务器忙"));
    auto *page = open<BatchEditPrice>();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/price/list")).size() == 1);
    // The refusal redraws the page: typing before it lands types into an editor that goes.
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty() && ui->toasts.last().message == QStringLiteral("服务器忙"));
    settle();
    typeInto(visible<TextEditor>(QStringLiteral("batchPriceValue2")), QStringLiteral("1.5"));
    EXPECT_TRUE(previewRows().isEmpty());
    EXPECT_EQ(priceHeader()[1], QStringLiteral("原 会员价"));
    const Json body = saveAndSend(page, QStringLiteral("base/goods/batch_edit_price"));
    EXPECT_EQ(body["price_data"], (Json::array({Json{{"level_id", 3}, {"calc_type", 0}, {"calc_value", 1.5}}})));
}

// The business states: all four flags always, a day count only when it was filled (an empty one
// would wipe every ticked goods' days), the limits as whole numbers only while the stock warning
// is on.
TEST_F(BatchEditPagesTest, TradeStatePageSendsEveryFlagFilledDaysAndWholeLimits)
{
    auto *page = open<BatchEditTradeState>();
    ASSERT_NE(page, nullptr);
    auto *count = visible<SuperRichText>(QStringLiteral("batchTradeCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->plainText(), QStringLiteral("你选择了 3 款货品, 批量修改..."));
    EXPECT_EQ(visible<ItemEditor>(QStringLiteral("batchUpperLimit")), nullptr);

    Json body = saveAndSend(page, QStringLiteral("base/goods/batch_edit_trade_state"));
    EXPECT_EQ(body, (Json{{"edit_all", false},
                          {"id_list", {1, 2, 3}},
                          {"batch_state", false},
                          {"exp_state", false},
                          {"sn_state", false},
                          {"stock_warn", false},
                          {"upper_limit", nullptr},
                          {"lower_limit", nullptr}}));
    EXPECT_EVENTUALLY(outcome->closed);

    page = open<BatchEditTradeState>();
    ASSERT_NE(page, nullptr);
    flip(QStringLiteral("batchStockWarn"));
    typeInto(QStringLiteral("batchUpperLimit"), QStringLiteral("12.5"));
    typeInto(QStringLiteral("batchLowerLimit"), QStringLiteral("3"));
    flip(QStringLiteral("batchSnState"));
    flip(QStringLiteral("batchExpState"));
    typeInto(QStringLiteral("batchExpDays"), QStringLiteral("30"));
    // The picture once the switches have moved.
    QTest::qWait(FSwitch::kColorAnimationMs + 50);
    shot(QStringLiteral("erp-batch-edit-trade-state"));
    // Switched off again, the expiry still sends its days.
    flip(QStringLiteral("batchExpState"));
    body = saveAndSend(page, QStringLiteral("base/goods/batch_edit_trade_state"));
    EXPECT_EQ(body["stock_warn"], true);
    EXPECT_EQ(body["upper_limit"], 12);
    EXPECT_EQ(body["lower_limit"], 3);
    EXPECT_EQ(body["sn_state"], true);
    EXPECT_EQ(body["exp_state"], false);
    EXPECT_EQ(body["batch_state"], false);
    EXPECT_EQ(body["exp_days"], 30);
    EXPECT_FALSE(body.contains("warn_days"));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(shownToasts(), QStringList{QStringLiteral("商品状态批量修改成功！")});
}
