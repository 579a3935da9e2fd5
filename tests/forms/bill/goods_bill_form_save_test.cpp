/*
 * Drives the goods bill form through its own buttons and checks what the user is shown, which
 * requests go out and what the opener is told. The helpers build lines straight in the bill model
 * or answer "bill/info" with a saved bill; the shared fixture then opens the form, finds its
 * buttons and answers its questions. Server replies are registered before the step that needs
 * them, and lines put into the model show up in the grid after showLines has run. Negative checks
 * let pending events run first, so that a request sent by mistake has had its chance to appear.
 */
#include "forms/bill/bill_form_fixture.h"

#include "entity/bill/bill_import_entity.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_batch.h"
#include "model/bill/goods_sku.h"
#include "pages/bill/import_bill_page.h"
#include "print/print_bill_form.h"
#include "print/print_label_form.h"
#include "support/shown_toasts.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

namespace {

// The defaults describe a line that passes the checks of a draft stock-out, so a test names just
// the value it is about: {.qty = 0} is a good line except for its quantity. Designated
// initialisers must follow the order of declaration here.
struct LinePlan
{
    qint64 goodsId = 100;
    QString name = QStringLiteral("螺丝");
    double qty = 1;
    double price = 2;
    // With 0 the default price of 2 is not below cost, so the below-cost question stays away
    // unless a test sets a cost.
    double cost = 0;
    // The value 1 makes the service line of the below-cost test, which may be sold at price 0
    // without the cost question.
    qint64 goodsType = 0;
    // On a bill of type 11 this puts the line into the second grid, the one for finished goods.
    bool expand = false;
};

// A goods line of one SKU line in the bill's warehouse, as adding it in the form leaves it.
CartGoods &addGoods(BM &bm, const LinePlan &plan = {})
{
    auto goods = std::make_shared<CartGoods>(&bm);
    goods->id = plan.goodsId;
    goods->name = plan.name;
    // Derived from the id, so lines with different ids also differ in code: 100 gives "C100".
    goods->code = QStringLiteral("C%1").arg(plan.goodsId);
    goods->defaultSpecId = 10;
    goods->unitId = 3;
    goods->unitName = QStringLiteral("个");
    goods->whseId = 1;
    goods->type = plan.goodsType;
    goods->expand = plan.expand;
    auto sku = std::make_shared<GoodsSku>(goods.get());
    // The id at key 0 repeats defaultSpecId, so the line is in its default package; the 0 at keys
    // 1 and 2 goes with the empty names below.
    sku->skuIds = {{0, 10}, {1, 0}, {2, 0}};
    sku->skuNames = {{0, QStringLiteral("个")}, {1, QString()}, {2, QString()}};
    sku->price = plan.price;
    sku->cartPrice = plan.price;
    // The price is held against this value when a sales bill is checked for lines sold below cost.
    sku->billCostPrice = plan.cost;
    sku->setQty(plan.qty);
    goods->itemList.append(sku);
    bm.goodsList.append(goods);
    // The bill's list shares ownership of the goods, so the reference outlives the local pointer
    // and stays good for as long as the line remains in the bill.
    return *goods;
}

// Needs a goods with at least one SKU line, because first() on an empty list is not allowed;
// addGoods appends exactly one.
GoodsSku &firstSku(CartGoods &goods)
{
    return *goods.itemList.first();
}

// A saved goods bill of one line as "bill/info" answers it.
Json savedGoodsBill(qint64 type, qint64 id, qint64 status, double endQty = 0)
{
    // The amounts agree with each other: 4 pieces at 2 make 8. The end_qty tells two bills of
    // status 2 apart: 1 is an order completed by force, 0 one that was completed without it.
    const Json detail{{"id", 310},       {"spec_id", 10}, {"spec_name", "个"}, {"qty", 4},   {"price", 2},
                      {"cart_price", 2}, {"total", 8},    {"cart_total", 8},   {"round", 0}, {"end_qty", endQty}};
    const Json row{{"id", 31},
                   {"goods_id", 100},
                   {"goods_name", "螺丝"},
                   {"goods_code", "G100"},
                   {"default_spec_id", 10},
                   {"unit_id", 3},
                   {"whse_id", 2},
                   {"qty", 4},
                   {"details", Json::array({detail})}};
    // Warehouse 2 and partner 3 differ from the warehouse 1 of addGoods; the order test later
    // looks for both in the sales bill it starts.
    return Json{{"retCode", 0},
                {"msg", "ok"},
                {"data", Json{{"type_id", type},
                              {"id", id},
                              {"status", status},
                              {"code", "DJ-001"},
                              {"date", "2026-03-01 10:00:00"},
                              {"maker_name", "张三"},
                              {"whse_id", 2},
                              {"whse_name", "二号仓"},
                              {"tp_id", 3},
                              {"tp_name", "客户甲"},
                              {"rows", Json::array({row})}}}};
}

// Every text a dialog shows.
QString dialogText(const QWidget *dialog)
{
    // Rich texts come first, then plain labels, joined by a bar. Where the result is compared as a
    // whole, one more text in the dialog fails the test; where it is searched with contains, extra
    // texts do no harm.
    QStringList texts;
    // A missing dialog gives a readable word in the failure message instead of a crash.
    if (!dialog)
        return QStringLiteral("<no dialog>");
    for (const SuperRichText *rich : dialog->findChildren<SuperRichText *>())
        texts << rich->text();
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u'|');
}

QString buttonText(const ExIconButton *button)
{
    const auto *label = button ? qobject_cast<const QLabel *>(button->textWidget()) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Common ground of the suites here: sets permissions, bill types and modules, opens saved bills,
// and reads buttons, dialogs, cells and requests. The parameterised suites derive from it, so each
// of their cases starts from the same state.
class GoodsBillSaveTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        // The user may change goods: the saves here write them.
        Firm::data.modifyGoods = true;
        // Module ids follow from the type, 301 for type 1 up to 311 for type 11. Type 4 gets its
        // configuration from setSalesConfig just below.
        for (const qint64 type : {1, 6, 10, 11}) {
            addBillConfig(type);
            addModule(300 + type, QStringLiteral("GoodsBillForm"), Json{{"typeId", type}});
        }
        setSalesConfig(true);
        Firm::data.deleteBill = true;
        Firm::data.modifyBill = true;
        // The label quantity setting is stored outside the form, and one label case writes it. It
        // is removed before and after each test, so a value left behind cannot change how the next
        // one counts labels.
        Prefs::getInstance().remove(QStringLiteral("expandLabelQty"));
        server.onJson("GET", "base/subject/list", ok(Json{{"ls", Json::array()}}));

        // As in the program, the work area is the first screen of the navigator, so that the
        // print, label and import windows float over it.
        placeWorkAreaInNavigator();
    }

    void TearDown() override
    {
        // Clears what a label case may have stored, before the base fixture takes its own state
        // down.
        Prefs::getInstance().remove(QStringLiteral("expandLabelQty"));
        BillFormFixture::TearDown();
    }

    // Sales bills have three steps; the shipping step is used as asked.
    static void setSalesConfig(bool showSend)
    {
        BillConfigData c;
        c.typeId = 4;
        c.typeName = QStringLiteral("销售单");
        // The names are split at the commas into the captions of the step buttons, which is why a
        // sales bill shows 保存 and 审核 where the other types show 草稿 and 已审核.
        c.statusName = QStringLiteral("保存,审核,发货");
        // When false the 发货 button is left out, although its name stays in the list above.
        c.showSend = showSend;
        Firm::billConfigList.insert(4, c);
    }

    // A saved bill of the type opened from elsewhere, its grid showing its one line.
    GoodsBillForm *openSaved(qint64 type, qint64 id, qint64 status, double endQty = 0)
    {
        // Registered before the form is opened, since the form reads the bill from this path while
        // loading.
        server.onJson("GET", "bill/info", savedGoodsBill(type, id, status, endQty));
        // The callback is tied to m_opener and notes each code in told, which lets a test see both
        // what the opener heard and that it heard nothing more.
        auto *form = openBill<GoodsBillForm>(
            type,
            GoBillFormArgs{.billId = id, .onSavedBill = OnSavedBill(&m_opener, [this](int code) { told << code; })});
        waitLoaded(form, id);
        // A draft shows its entry row under the line.
        const size_t rows = status == 0 ? 2 : 1;
        // Waiting for the row count as well as for the initialisation keeps a test from clicking
        // while the grid is still being filled.
        if (form)
            EXPECT_EVENTUALLY(form->gridCtrl().isInit && form->gridCtrl().rows().size() == rows);
        // May be null, and the expectation above does not stop the test, so callers assert the
        // pointer before they use it.
        return form;
    }

    // The draft's lines as rows, the entry row last.
    static void showLines(GoodsBillForm *form)
    {
        // Lines added directly to the model bypass the form, so the totals and the grid rows have
        // to be brought up to date by hand, totals first.
        form->bm().refreshTotal();
        // Blocks until the coroutine has finished. A failed assertion here leaves this helper, not
        // the test that called it.
        ASSERT_TRUE(QCoro::waitFor(form->gridCtrl().buildGridData()).ok());
        // The finished goods of type 11 live in a second grid, which has to be rebuilt as well or
        // its new lines would not be there to check.
        if (form->bm().typeId == 11)
            ASSERT_TRUE(QCoro::waitFor(form->gridCtrl2().buildGridData()).ok());
        QApplication::processEvents();
    }

    static ExIconButton *button(const GoodsBillForm *form, const char *name) { return part<ExIconButton>(form, name); }

    // The buttons under the footer, in their order.
    static QList<ExIconButton *> buttonRow(const GoodsBillForm *form)
    {
        QList<ExIconButton *> out;
        // The row is found through the label button, because that button is expected for every
        // type and status in the table of button rows. If it is missing, the list stays empty and
        // the comparison fails without a crash.
        const ExIconButton *labels = button(form, "billLabelButton");
        if (!labels || !labels->parentWidget() || !labels->parentWidget()->layout())
            return out;
        QLayout *row = labels->parentWidget()->layout();
        // Walking the layout gives the order on the screen. Spacers have no widget, and other
        // widgets fail the cast, so both drop out.
        for (int i = 0; i < row->count(); ++i)
            if (auto *b = qobject_cast<ExIconButton *>(row->itemAt(i)->widget()))
                out << b;
        return out;
    }

    static QStringList buttonTexts(const GoodsBillForm *form)
    {
        QStringList texts;
        for (const ExIconButton *b : buttonRow(form))
            texts << buttonText(b);
        return texts;
    }

    ConfirmDialog *confirmDialog() const
    {
        // A route that has been closed can still be the top one for a moment; it counts as gone,
        // so an answered question is not taken for a new one.
        DialogRoute *route = topRoute();
        return route && !route->isClosed() ? route->findChild<ConfirmDialog *>() : nullptr;
    }

    // Waits for the question, checks its text and answers it.
    void answerConfirm(const QString &text, bool yes)
    {
        // The dialog opens some time after the click, so it is awaited first; the assertion below
        // then guards the pointer before it is used.
        EXPECT_EVENTUALLY(confirmDialog() != nullptr);
        ConfirmDialog *dialog = confirmDialog();
        ASSERT_TRUE(dialog);
        // Compares the whole text, so the wording, the row numbers and the line breaks of the
        // question all have to match.
        EXPECT_EQ(dialogText(dialog), text);
        click(yes ? static_cast<QWidget *>(dialog->confirmButton()) : static_cast<QWidget *>(dialog->cancelButton()));
        // Waits for this dialog to go, not for there to be none: a second question may open right
        // after the first is answered. The old pointer is just compared here, never followed.
        EXPECT_EVENTUALLY(confirmDialog() != dialog);
    }

    // Gives the column field and the row index counted from 0, or an empty field and -1 when no
    // cell is current.
    static std::pair<QString, int> currentCell(FormGridController &ctrl)
    {
        const CellState &cells = ctrl.stateManager->cellState();
        return {cells.currentColumnField().value_or(QString()), cells.currentRowIdx().value_or(-1)};
    }

    // Null when the top screen is of another type, which is how the tests show that a window did
    // not open.
    template <class T> static T *top() { return qobject_cast<T *>(Routes::inst().navigatorKey()->top()); }

    // The requests of one method to a path (a saved bill was read from the same path).
    QList<StandinServer::Request> sent(const QString &method, const QString &path) const
    {
        // One path serves several methods: "bill/info" is read with GET, saved with POST and
        // deleted with DELETE. Without the filter, the read made when a saved bill opens would
        // count as an action.
        QList<StandinServer::Request> out;
        for (const auto &r : server.requestsTo(path))
            if (r.method == method)
                out << r;
        return out;
    }

    QObject m_opener;
    // Codes the opener received, in order; the saved-bill actions expect 2 after a deletion and 1
    // after the others.
    QList<int> told;
};

// --- the button row ------------------------------------------------------------------------------

struct RowCase
{
    const char *name;
    qint64 type;
    std::optional<qint64> savedStatus; // none: a new bill
    // Matters for orders of status 2: with 1 the row offers 取消强制完成, with 0 it does not.
    double endQty;
    // With 1 the 打印 button is missing on new bills and drafts but still there once a bill is
    // placed; with 0 drafts have it too.
    qint64 printControl;
    bool showSend;
    QStringList texts;
};

class GoodsBillButtonRowTest : public GoodsBillSaveTest, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(GoodsBillButtonRowTest, ShowsTheButtonsOfTheBillsTypeAndStatusInOrder)
{
    const RowCase &c = GetParam();
    // Both settings are in place before the form is opened, so the row is built with them. The
    // second call overrides the shipping step that SetUp switched on.
    Firm::config->printBillControl = c.printControl;
    setSalesConfig(c.showSend);
    // An absent status means a new draft; any other value, 0 included, means bill 800 loaded from
    // the server.
    GoodsBillForm *form = c.savedStatus ? openSaved(c.type, 800, *c.savedStatus, c.endQty) : openGoodsDraft(c.type);
    ASSERT_TRUE(form);
    // Compares the texts as a list, so a wrong order fails as surely as a missing or an extra
    // button.
    EXPECT_EVENTUALLY_EQ(buttonTexts(form), c.texts);
    for (const ExIconButton *b : buttonRow(form)) {
        SCOPED_TRACE(buttonText(b).toStdString());
        EXPECT_EQ(b->labelBox()->size(), QSize(120, 33));
    }
    // Colours and tooltips are checked on new sales bills: the placing button alone has the strong
    // fill, the others share the canvas colour.
    if (c.type == 4 && !c.savedStatus) {
        const ThemeData &theme = currentTheme();
        for (const ExIconButton *b : buttonRow(form)) {
            SCOPED_TRACE(buttonText(b).toStdString());
            EXPECT_EQ(b->shownFill(),
                      b->objectName() == QStringLiteral("billPlaceButton") ? theme.deepPrimary : theme.general.canvas);
        }
        EXPECT_EQ(button(form, "billPlaceButton")->params().tooltip,
                  QStringLiteral("审核后，改变货品库存，增加往来欠款"));
        EXPECT_EQ(button(form, "billDraftButton")->params().tooltip,
                  QStringLiteral("保存单据到草稿，不改变库存及账目，可在单据->全部中找到"));
        EXPECT_EQ(button(form, "billLabelButton")->params().tooltip, QString());
    }
    // value(0) gives null for an empty row, so the picture is skipped when there was nothing to
    // show.
    if (const ExIconButton *first = buttonRow(form).value(0))
        shot(first->parentWidget(), QStringLiteral("goods_bill_buttons_") + QString::fromLatin1(c.name));
}

// Status 0 adds the delete button when the draft was loaded rather than new. Status 1 replaces the
// import and saving buttons with 改为草稿, and an order then also gets 执行 and 强制完成. Status 2 keeps
// 改为草稿, and end_qty decides about the last button.
INSTANTIATE_TEST_SUITE_P(
    Rows, GoodsBillButtonRowTest,
    ::testing::Values(
        RowCase{"NewSalesBill", 4, std::nullopt, 0, 0, true, {"打印", "打印标签", "Excel导入", "保存", "审核", "发货"}},
        RowCase{"NewSalesBillWithoutDraftPrintingOrShipping",
                4,
                std::nullopt,
                0,
                1,
                false,
                {"打印标签", "Excel导入", "保存", "审核"}},
        RowCase{"NewStockOut", 9, std::nullopt, 0, 0, true, {"打印", "打印标签", "Excel导入", "草稿", "已审核"}},
        RowCase{"DraftOpenedFromTheList", 9, 0, 0, 1, true, {"打印标签", "Excel导入", "删除单据", "草稿", "已审核"}},
        RowCase{"PlacedSalesBill", 4, 1, 0, 1, true, {"打印", "打印标签", "改为草稿", "发货"}},
        RowCase{"PlacedSalesOrder", 6, 1, 0, 0, true, {"打印", "打印标签", "改为草稿", "执行", "强制完成"}},
        RowCase{"ForceCompletedOrder", 6, 2, 1, 0, true, {"打印", "打印标签", "改为草稿", "取消强制完成"}},
        RowCase{"CompletedOrder", 6, 2, 0, 0, true, {"打印", "打印标签", "改为草稿"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsBillSaveTest, BackToDraftOfAForceCompletedOrderAsksToCancelTheForceCompletionFirst)
{
    // Status 2 with an end_qty of 1 is the order completed by force, the same state as in the
    // ForceCompletedOrder row.
    GoodsBillForm *form = openSaved(6, 800, 2, 1);
    ASSERT_TRUE(form);
    EXPECT_EVENTUALLY(button(form, "billRollbackButton") != nullptr);
    click(button(form, "billRollbackButton"));
    EXPECT_EVENTUALLY(topRoute() && !topRoute()->isClosed());
    EXPECT_TRUE(dialogText(topRoute()).contains(QStringLiteral("请先取消强制完成")))
        << dialogText(topRoute()).toStdString();
    // The message is a plain notice and not a ConfirmDialog, so there is no yes that could lead on
    // to the rollback.
    EXPECT_EQ(confirmDialog(), nullptr) << "no question about going back";
    EXPECT_TRUE(server.requestsTo("bill/rollback").isEmpty());
}

// --- actions on saved bills ------------------------------------------------------------------

struct ActionCase
{
    const char *name;
    qint64 type;
    qint64 status;
    double endQty;
    const char *button;
    QString question;
    // Tells which answer is highlighted: true for the confirm button, false for the cancel button.
    // Forcing an order to completion is the one case here that highlights cancel.
    bool defOk;
    QString method;
    QString path;
    // Compared as a whole. The shapes differ by path: forcing the end takes a list of ids, [800],
    // while undoing it takes the single id 800.
    Json body;
    int told; // what the opener hears
};

class GoodsBillActionTest : public GoodsBillSaveTest, public ::testing::WithParamInterface<ActionCase>
{
};

TEST_P(GoodsBillActionTest, AskFirstThenTellTheServerAndCloseTheTab)
{
    const ActionCase &c = GetParam();
    // For a deletion this is the path the bill is also read from; the two replies stay apart
    // because they are registered for different methods.
    server.onJson(c.method, c.path, ok(Json::object()));
    GoodsBillForm *form = openSaved(c.type, 800, c.status, c.endQty);
    ASSERT_TRUE(form);
    EXPECT_EVENTUALLY(button(form, c.button) != nullptr);
    // Taken once the form is open, so its own tab is included and closing it has to give one less.
    const int tabsBefore = tabs().count();

    // Declined: nothing is sent.
    click(button(form, c.button));
    EXPECT_EVENTUALLY(confirmDialog() != nullptr);
    ConfirmDialog *dialog = confirmDialog();
    ASSERT_TRUE(dialog);
    // The fill of the cancel button is enough to tell the default: it has the strong colour
    // exactly when confirming is not the default.
    EXPECT_EQ(dialog->cancelButton()->look().fill == currentTheme().dialog.deepPrimary, !c.defOk)
        << "the highlighted answer";
    answerConfirm(c.question, false);
    // Gives a request or a closing tab that was set off by mistake the chance to happen before
    // both are ruled out.
    QApplication::processEvents();
    EXPECT_TRUE(sent(c.method, c.path).isEmpty());
    EXPECT_EQ(tabs().count(), tabsBefore);

    click(button(form, c.button));
    answerConfirm(c.question, true);
    EXPECT_EVENTUALLY_EQ(sent(c.method, c.path).size(), 1);
    // This local list hides the member of the same name, hence the this-> in the last check.
    const auto told = sent(c.method, c.path);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].bodyJson(), c.body);
    EXPECT_EVENTUALLY_EQ(tabs().count(), tabsBefore - 1);
    // Exactly one code, so the declined first round must not have told the opener anything.
    EXPECT_EQ(this->told, QList<int>{c.told});
}

INSTANTIATE_TEST_SUITE_P(
    Actions, GoodsBillActionTest,
    ::testing::Values(ActionCase{"DeleteADraft", 9, 0, 0, "billDeleteButton",
                                 QStringLiteral("警告！单据删除后将不可恢复\n确认删除吗？"), true, "DELETE",
                                 "bill/info", Json{{"id", 800}}, 2},
                      ActionCase{"BackToDraft", 9, 1, 0, "billRollbackButton",
                                 QStringLiteral("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？"), true, "POST",
                                 "bill/rollback", Json{{"id", 800}}, 1},
                      ActionCase{
                          "ForceComplete", 6, 1, 0, "billForceEndButton",
                          QStringLiteral("强制完成将订单未执行数量视为放弃处理，订单将改为完成状态，确定继续吗？"),
                          false, "POST", "bill/force_end", Json{{"bill_id_list", Json::array({800})}}, 1},
                      ActionCase{"CancelForceCompletion", 6, 2, 1, "billRestoreEndButton",
                                 QStringLiteral("确定取消订单强制完成相关数据吗？"), true, "POST", "bill/restore_end",
                                 Json{{"bill_id", 800}}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsBillSaveTest, ExecutingAnOrderWantsAPartnerThenStartsASalesBillFromTheChosenLines)
{
    // An order that is placed but not completed, with partner 3, warehouse 2 and one line of 4
    // pieces.
    GoodsBillForm *form = openSaved(6, 800, 1);
    ASSERT_TRUE(form);
    EXPECT_EVENTUALLY(button(form, "billExecuteButton") != nullptr);
    EXPECT_EQ(buttonText(button(form, "billExecuteButton")), QStringLiteral("执行"));

    // Kept so that the same form can be tried first without and then with its partner.
    const TpData partner = form->bm().customer;
    form->bm().customer = TpData{};
    click(button(form, "billExecuteButton"));
    EXPECT_EVENTUALLY(topRoute() && !topRoute()->isClosed());
    EXPECT_TRUE(dialogText(topRoute()).contains(QStringLiteral("必须选择客户才能调入单据")));
    EXPECT_EQ(top<ImportBillPage>(), nullptr);
    // The notice has to go first, otherwise it would still be the top screen when the import page
    // is looked for.
    topRoute()->close();
    QApplication::processEvents();

    form->bm().customer = partner;
    form->bm().comment = QStringLiteral("按订单发货");
    // The import page gets an empty list, because the chosen lines are handed over by the test
    // itself further down.
    server.onJson("GET", "bill/rebuy/import", ok(Json::array()));
    server.onJson(
        "GET", "bill/goods/info",
        ok(Json::array(
            {Json{{"id", 100},
                  {"name", "螺丝"},
                  {"code", "G100"},
                  {"default_spec_id", 10},
                  {"default_spec_name", "个"},
                  {"price", 2.0},
                  {"spec", Json::array({Json{{"id", 10}, {"name", "个"}, {"price", 2.0}, {"unit_rate", 1.0}}})}}})));
    click(button(form, "billExecuteButton"));
    EXPECT_EVENTUALLY(top<ImportBillPage>() != nullptr);
    const auto asked = server.requestsTo("bill/rebuy/import");
    // The page can be on top before its request has gone out, so the query is read after waiting
    // for it.
    EXPECT_EVENTUALLY(!server.requestsTo("bill/rebuy/import").isEmpty());
    EXPECT_EQ(server.requestsTo("bill/rebuy/import").value(0).query.queryItemValue("bill_id"), "800")
        << "the page lists the order's own lines";

    BillImportDataRowDetail detail;
    detail.specId = 10;
    detail.specName = QStringLiteral("个");
    // Fewer than the 4 pieces on the order, so the 3 found in the new bill at the end can only
    // come from the chosen lines.
    detail.orderQty = 3;
    detail.price = 2;
    detail.discount = 1;
    BillImportDataRow row;
    row.id = 31;
    row.goodsId = 100;
    row.goodsName = QStringLiteral("螺丝");
    row.defaultSpecId = 10;
    row.defaultSpecName = QStringLiteral("个");
    row.orderQty = 3;
    row.detail = {detail};
    BillImportData bill;
    bill.id = 800;
    bill.typeId = 6;
    bill.row = {row};
    const int before = tabs().count();
    // Closes the import page with a result, as confirming the selection would, and the order form
    // goes on from there.
    Routes::inst().back(QVariant::fromValue(QList<BillImportData>{bill}));

    EXPECT_EVENTUALLY_EQ(tabs().count(), before + 1);
    // The new bill opens in a tab of its own and is selected at once; the order's tab stays, which
    // the count above and the comparison below show.
    auto *sales = dynamic_cast<GoodsBillForm *>(tabs().selectedContent());
    ASSERT_TRUE(sales);
    EXPECT_NE(sales, form);
    // A sales bill, although the source is of type 6. Partner, comment and warehouse are carried
    // over from the order.
    EXPECT_EQ(sales->args().typeId, 4);
    EXPECT_EQ(sales->args().tpId, 3);
    EXPECT_EQ(sales->args().comment, QStringLiteral("按订单发货"));
    ASSERT_TRUE(sales->args().whse);
    EXPECT_EQ(sales->args().whse->id, 2);
    EXPECT_EQ(tabs().tabs()[tabs().indexOfContent(sales)].title, QStringLiteral("销售单"));
    // The tab exists before its lines do: they arrive after the goods have been fetched, and the
    // wait also covers toasts still on show.
    EXPECT_EVENTUALLY(sales->bm().goodsList.size() == 1 && ToastHost::toasts().isEmpty());
    ASSERT_EQ(sales->bm().goodsList.size(), 1);
    EXPECT_EQ(sales->bm().goodsList.first()->id, 100);
    EXPECT_DOUBLE_EQ(firstSku(*sales->bm().goodsList.first()).qty, 3);
}

// --- labels and printing -------------------------------------------------------------------------

struct LabelRefusal
{
    const char *name;
    int lines;
    double qtyEach;
    // No value leaves the setting unstored, and the pieces are counted: 2 lines of 300 make 600
    // labels. With false each line gives one label, so 501 lines make 501.
    std::optional<bool> perPiece;
    // Either this or the question is filled in; it decides whether the test expects a refusal or
    // something to answer.
    QString toast;
    QString question;
};

class GoodsBillLabelTest : public GoodsBillSaveTest, public ::testing::WithParamInterface<LabelRefusal>
{
};

TEST_P(GoodsBillLabelTest, RefusesOrAsksBeforeBuildingTheLabels)
{
    const LabelRefusal &c = GetParam();
    // Stored before the form opens, and left unset when the case does not name it.
    if (c.perPiece)
        Prefs::getInstance().putBool(QStringLiteral("expandLabelQty"), *c.perPiece);
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_TRUE(form);
    for (int i = 0; i < c.lines; ++i)
        addGoods(form->bm(), {.goodsId = 100 + i, .qty = c.qtyEach});
    showLines(form);
    // Removes what building the lines may have shown, so the list compared below holds just the
    // toast of the click.
    ToastHost::dismissAll();

    click(button(form, "billLabelButton"));
    if (!c.toast.isEmpty()) {
        EXPECT_EQ(shownToasts(), QStringList{c.toast});
    } else {
        answerConfirm(c.question, false);
    }
    QApplication::processEvents();
    // Neither the refusal nor the declined question may get as far as asking for prices, the step
    // before the label window.
    EXPECT_TRUE(server.requestsTo("bill/goods/price").isEmpty());
    EXPECT_EQ(top<PrintLabelForm>(), nullptr);
}

// The number format shows which way was counted: pieces are a sum of quantities and print as
// 600.0, lines are a whole count and print as 501. The last case would have 501 pieces as well, so
// the format and wording prove that the setting was followed.
INSTANTIATE_TEST_SUITE_P(
    Labels, GoodsBillLabelTest,
    ::testing::Values(LabelRefusal{"WithoutLines", 0, 0, std::nullopt, QStringLiteral("没有单据明细"), {}},
                      LabelRefusal{
                          "TotalQuantityZero", 2, 0, std::nullopt, QStringLiteral("货品合计数量为0，不能打印标签"), {}},
                      LabelRefusal{"ManyPieces",
                                   2,
                                   300,
                                   std::nullopt,
                                   {},
                                   QStringLiteral("一次打印的标签达到600.0张，会导致加载标签内容很慢，确认继续吗?")},
                      LabelRefusal{"ManyLinesOneLabelEach",
                                   501,
                                   1,
                                   false,
                                   {},
                                   QStringLiteral("一次打印的标签达到501张，可能会加载标签内容很慢，确认继续吗?")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsBillSaveTest, LabelsOfEverySkuLineAndBatchOpenInTheLabelWindow)
{
    // The prices are matched to the labels by goods id: the 7.0 for goods 101 has to turn up on
    // its batch labels.
    server.onJson("POST", "bill/goods/price",
                  ok(Json::array({Json{{"goods_id", 100}, {"price", 9.5}, {"price_level_id", 1}, {"spec_id", 10}},
                                  Json{{"goods_id", 101}, {"price", 7.0}, {"price_level_id", 1}, {"spec_id", 10}}})));
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_TRUE(form);
    addGoods(form->bm(), {.goodsId = 100, .name = QStringLiteral("螺丝"), .qty = 2});
    CartGoods &batched = addGoods(form->bm(), {.goodsId = 101, .name = QStringLiteral("螺母"), .qty = 5});
    batched.batchState = true;
    GoodsSku &sku = firstSku(batched);
    // The batches of 2 and 3 add up to the line's quantity of 5. They become a label row each,
    // which with the row of the unbatched goods makes 3.
    sku.findAddBatch(QStringLiteral("P1"), std::nullopt, std::nullopt, 2.0);
    sku.findAddBatch(QStringLiteral("P2"), std::nullopt, std::nullopt, 3.0);
    showLines(form);

    // The label window loads its templates when it opens, so one has to be there for the wait
    // below to end.
    server.onJson(
        "GET", "other/template/label/list",
        ok(Json::array({Json{
            {"id", 1}, {"name", "标准"}, {"width", 40}, {"height", 30}, {"gap", 2}, {"fields", Json::array()}}})));
    click(button(form, "billLabelButton"));
    EXPECT_EVENTUALLY(top<PrintLabelForm>() != nullptr);
    PrintLabelForm *labels = top<PrintLabelForm>();
    ASSERT_TRUE(labels);
    // The window's template load is let finish before the window goes.
    EXPECT_EVENTUALLY(labels->labelTemplate() != nullptr);
    ASSERT_EQ(labels->labels().size(), 3);
    EXPECT_EQ(labels->labels()[0].name, QStringLiteral("螺丝"));
    EXPECT_DOUBLE_EQ(labels->labels()[0].qty, 2);
    EXPECT_EQ(labels->labels()[1].batchCode, QStringLiteral("P1"));
    EXPECT_DOUBLE_EQ(labels->labels()[1].qty, 2);
    EXPECT_EQ(labels->labels()[2].batchCode, QStringLiteral("P2"));
    ASSERT_EQ(labels->labels()[2].priceList.size(), 1);
    EXPECT_DOUBLE_EQ(labels->labels()[2].priceList[0].price, 7.0);
    // One request covers both goods. The query is decoded in full so that the comparison does not
    // depend on how the comma was encoded.
    EXPECT_EQ(server.requestsTo("bill/goods/price").value(0).query.queryItemValue("goods_id_list", QUrl::FullyDecoded),
              "100,101");
    // 3 titles and 3 rows of 3 cells make 12; the window may have further labels, so this is a
    // lower bound.
    EXPECT_EQ(labels->findChildren<QLabel *>().size() >= 12, true) << "three rows of three under the titles";
    QApplication::processEvents();
    shot(m_window.get(), QStringLiteral("goods_bill_labels"));
}

TEST_F(GoodsBillSaveTest, PrintOpensThePrintWindowOfTheBill)
{
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_TRUE(form);
    click(button(form, "billPrintButton"));
    EXPECT_EVENTUALLY(top<PrintBillForm>() != nullptr);
    // Compares addresses, so the print window has to work on the form's own bill and not on a
    // copy.
    EXPECT_EQ(&top<PrintBillForm>()->bm(), &form->bm());
}

// --- checks before save ------------------------------------------------------------------------

struct CheckCase
{
    const char *name;
    qint64 type;
    // Fills the fresh draft. The rows are built afterwards, so a case may change the goods freely
    // after adding them.
    std::function<void(BM &)> lines;
    QString toast; // empty: the checks pass and the bill is sent
    // Set instead of the toast when the rule speaks through a dialog. The bill is expected to be
    // sent when both are empty.
    QString tips;
    // Field of the column that has to be current after the stop; the row is the first one in all
    // the cases.
    QString cell;
    bool second = false; // the finished-goods grid
};

class GoodsBillCheckTest : public GoodsBillSaveTest, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(GoodsBillCheckTest, StopsAtTheFirstRowThatBreaksARuleOrSends)
{
    const CheckCase &c = GetParam();
    server.onJson("POST", "bill/info", ok(Json{{"id", 901}, {"code", "DJ-9"}, {"type_id", c.type}}));
    GoodsBillForm *form = openGoodsDraft(c.type);
    ASSERT_TRUE(form);
    // The second grid of type 11 starts up separately and has to be ready before lines are added
    // and shown.
    if (c.type == 11)
        EXPECT_EVENTUALLY(form->gridCtrl2().isInit && !form->gridCtrl2().rows().empty());
    c.lines(form->bm());
    showLines(form);
    const auto rows = form->gridCtrl().rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back()->cell(QStringLiteral("auto_id"))->value().toLongLong(), 0) << "the entry row is last";
    // From here on a toast can only come from the save, which allows the exact comparison below.
    ToastHost::dismissAll();

    click(button(form, "billDraftButton"));
    // A passing case ends here. Its one request to the path is the POST, because a new draft is
    // not read from the server first.
    if (c.toast.isEmpty() && c.tips.isEmpty()) {
        EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/info").size(), 1);
        EXPECT_TRUE(seam->tips.isEmpty()) << seam->tips.join(u'|').toStdString();
        return;
    }
    if (!c.toast.isEmpty())
        EXPECT_EQ(shownToasts(), QStringList{c.toast}) << "the walk's own toast went";
    if (!c.tips.isEmpty()) {
        EXPECT_EVENTUALLY(topRoute() && !topRoute()->isClosed());
        EXPECT_TRUE(dialogText(topRoute()).contains(c.tips)) << dialogText(topRoute()).toStdString();
        EXPECT_TRUE(shownToasts().isEmpty());
    }
    // Each grid keeps its own current cell, so the one that holds the faulty line has to be asked.
    FormGridController &ctrl = c.second ? form->gridCtrl2() : form->gridCtrl();
    EXPECT_EVENTUALLY_EQ(currentCell(ctrl), std::make_pair(c.cell, 0));
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("bill/info").isEmpty());
    // A stop that left the form in its saving state would block later clicks, as the double-click
    // test shows for a running save.
    EXPECT_FALSE(form->saving()) << "a stop ends the save";
}

INSTANTIATE_TEST_SUITE_P(
    Checks, GoodsBillCheckTest,
    ::testing::Values(CheckCase{"SerialsOfANegativeQuantityPass",
                                9,
                                [](BM &bm) {
                                    // Two serials go with a quantity of -2: the count is compared
                                    // with the size of the quantity, not its sign.
                                    CartGoods &g = addGoods(bm, {.qty = -2});
                                    g.snState = true;
                                    firstSku(g).snList = {QStringLiteral("SN1"), QStringLiteral("SN2")};
                                },
                                {},
                                {},
                                {}},
                      CheckCase{"TheSameSerialTwiceStops",
                                9,
                                [](BM &bm) {
                                    // Two entries for two pieces satisfy the count, so the
                                    // repeated serial is the one thing left to stop the save.
                                    CartGoods &g = addGoods(bm, {.qty = 2});
                                    g.snState = true;
                                    firstSku(g).snList = {QStringLiteral("SN1"), QStringLiteral("SN1")};
                                },
                                {},
                                QStringLiteral("本行存在重复的序列号，请修改调整"),
                                QStringLiteral("sku_sn_list")},
                      CheckCase{"AMarkedSerialIsNotCounted",
                                9,
                                [](BM &bm) {
                                    // An entry that starts with a minus is left out of the count,
                                    // which makes 1 serial for 2 pieces, the numbers in the toast.
                                    CartGoods &g = addGoods(bm, {.qty = 2});
                                    g.snState = true;
                                    firstSku(g).snList = {QStringLiteral("SN1"), QStringLiteral("-SN2")};
                                },
                                QStringLiteral("本行序列号个数【1】和货品数量【2】不一致！"),
                                {},
                                QStringLiteral("sku_sn_list")},
                      CheckCase{"SerialsAndBatchesTogetherStop",
                                9,
                                [](BM &bm) {
                                    // One serial for one piece would pass by itself; it is the
                                    // second switch beside the serials that stops the line.
                                    CartGoods &g = addGoods(bm, {.qty = 1});
                                    g.snState = true;
                                    g.expState = true;
                                    firstSku(g).snList = {QStringLiteral("SN1")};
                                },
                                QStringLiteral("本行货品不能同时输入批次和序列号"),
                                {},
                                QStringLiteral("sku_sn_list")},
                      CheckCase{"NoQuantityStops",
                                9,
                                [](BM &bm) { addGoods(bm, {.qty = 0}); },
                                QStringLiteral("本行货品没有输入数量"),
                                {},
                                QStringLiteral("sku_qty")},
                      CheckCase{
                          "AStockTakeLineOfNoQuantityPasses", 10, [](BM &bm) { addGoods(bm, {.qty = 0}); }, {}, {}, {}},
                      CheckCase{"ABatchGoodsComingInWantsItsBatch",
                                1,
                                [](BM &bm) { addGoods(bm, {.qty = 1}).batchState = true; },
                                QStringLiteral("本行货品开启了批次，请双击选择或者输入批次号"),
                                {},
                                QStringLiteral("batch_code")},
                      CheckCase{"ABatchGoodsGoingOutMayLeaveItOpen",
                                9,
                                [](BM &bm) { addGoods(bm, {.qty = 1}).batchState = true; },
                                {},
                                {},
                                {}},
                      CheckCase{"ABatchCodeWithoutBatchesStops",
                                9,
                                [](BM &bm) {
                                    // The goods has its batch switch off, so the code P1 is
                                    // refused even though its quantity matches the line.
                                    CartGoods &g = addGoods(bm, {.qty = 1});
                                    firstSku(g).findAddBatch(QStringLiteral("P1"), std::nullopt, std::nullopt, 1.0);
                                },
                                QStringLiteral("本行货品没有开启批次，请删除输入的批次号"),
                                {},
                                QStringLiteral("batch_code")},
                      CheckCase{"ANewGoodsWithoutPackageNameStops",
                                9,
                                [](BM &bm) {
                                    // With newGoods set, the package name at key 0 has to be typed
                                    // in, so the save stops at that cell when it is empty.
                                    CartGoods &g = addGoods(bm, {.qty = 1});
                                    g.newGoods = true;
                                    firstSku(g).skuNames = {{0, QString()}, {1, QString()}, {2, QString()}};
                                },
                                QStringLiteral("本行货品没有输入规格名称，请输入"),
                                {},
                                QStringLiteral("spec_name")},
                      CheckCase{"AFinishedGoodsLineSaysWhichGrid",
                                11,
                                [](BM &bm) {
                                    // A good line for the first grid, so the check gets through
                                    // that one and goes on to the second.
                                    addGoods(bm, {.qty = 1});
                                    // The second line of the bill but the first of its own grid,
                                    // which is why row 0 is expected there.
                                    addGoods(bm, {.goodsId = 101, .qty = 0, .expand = true});
                                },
                                QStringLiteral("成品入库 本行货品没有输入数量"),
                                {},
                                QStringLiteral("sku_qty"),
                                true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoodsBillSaveTest, RowsWithoutPriceAreListedByTheirFirstTwentyNumbersAndTheirCount)
{
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_TRUE(form);
    for (int i = 0; i < 25; ++i)
        addGoods(form->bm(), {.goodsId = 100 + i, .qty = 1, .price = 0});
    showLines(form);
    // Puts the cell on the eleventh row, so finding it on the first row afterwards proves that the
    // check moved it.
    form->gridCtrl().setFocusCell(QStringLiteral("name"), form->gridCtrl().rows()[10]);
    QApplication::processEvents();

    // Of the 25 rows the first 20 are named and the total follows, which keeps the question short
    // on a long bill.
    const QString question =
        QStringLiteral("第1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20行等25行没有输入单价，确认继续吗？");
    click(button(form, "billPlaceButton"));
    EXPECT_EVENTUALLY(confirmDialog() != nullptr);
    EXPECT_EQ(currentCell(form->gridCtrl()), std::make_pair(QStringLiteral("sku_cart_price"), 0));
    // The walk reports its progress, and 25 lines plus the entry row make 26. Whether the toast is
    // still up depends on timing, so none is accepted too.
    EXPECT_TRUE(shownToasts().isEmpty() || shownToasts() == QStringList{QStringLiteral("正在检查第 26 行数据...")})
        << "one walk toast at most: " << shownToasts().join(u'|').toStdString();
    answerConfirm(question, false);
    QApplication::processEvents();
    EXPECT_TRUE(server.requestsTo("bill/info").isEmpty());
    EXPECT_FALSE(form->saving());

    // Declined is no lock: the next click asks again.
    click(button(form, "billPlaceButton"));
    answerConfirm(question, false);
}

TEST_F(GoodsBillSaveTest, ASalesLineBelowCostIsConfirmedButAServiceLineAtZeroIsNot)
{
    server.onJson("POST", "bill/info", ok(Json{{"id", 901}, {"code", "XS-9"}, {"type_id", 4}}));
    GoodsBillForm *form = openGoodsDraft(4);
    ASSERT_TRUE(form);
    // Price 3 under cost 5 makes this row 1 of the below-cost question, and its name is the one
    // quoted there.
    addGoods(form->bm(), {.goodsId = 100, .name = QStringLiteral("螺丝"), .qty = 1, .price = 3, .cost = 5});
    // Price 0 is under cost 5 too, but the type 1 keeps this row out of the below-cost question.
    // It is still asked about for its missing price.
    addGoods(form->bm(),
             {.goodsId = 101, .name = QStringLiteral("安装费"), .qty = 1, .price = 0, .cost = 5, .goodsType = 1});
    addGoods(form->bm(), {.goodsId = 102, .name = QStringLiteral("螺母"), .qty = 1, .price = 1, .cost = 2});
    showLines(form);

    click(button(form, "billDraftButton"));
    // The missing prices come first and the sales below cost second; both have to be confirmed
    // before the bill is sent.
    answerConfirm(QStringLiteral("第2行没有输入单价，确认继续吗？"), true);
    // Rows 1 and 3 are listed together, 3 under 5 and 1 under 2, with the goods name of the first
    // of them.
    answerConfirm(QStringLiteral("第1,3行【螺丝】低于成本价销售，确认继续吗？"), true);
    EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/info").size(), 1);
}

TEST_F(GoodsBillSaveTest, ADoubleClickOnPlaceSavesOnceAndCreatesTheNewGoodsOnce)
{
    Firm::config->defaultClassId = 66;
    server.on("GET", "base/unit/search_add_unit", [](const StandinServer::Request &) {
        StandinServer::Reply reply = StandinServer::Reply::json(ok(Json::array(
            {Json{{"id", 30},
                  {"unit_type", 3},
                  {"default_spec_id", 301},
                  {"name", "个"},
                  {"spec_list",
                   Json::array(
                       {Json{{"id", 301}, {"name", "个"}, {"sort_id", 1}, {"unit_rate", 1.0}, {"select", true}}})}}})));
        // A held reply is kept back until releaseHeld, which stops the save halfway and leaves
        // time for the second click.
        reply.held = true;
        return reply;
    });
    server.onJson("POST", "base/goods/info", ok(Json{{"id", 950}, {"status", 1}}));
    server.onJson("GET", "other/config/default_goods_info", ok(Json::object()));
    server.onJson("POST", "bill/info", ok(Json{{"id", 901}, {"code", "CK-9"}, {"type_id", 9}}));
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_TRUE(form);
    // A line typed by hand: no goods id, no unit id, and further down -1 where a known line has
    // its spec id. The save therefore has to look up the unit and create the goods before it can
    // send the bill.
    CartGoods &typed = addGoods(form->bm(), {.goodsId = 0, .name = QStringLiteral("新品"), .qty = 1, .price = 5});
    typed.id.reset();
    typed.unitId.reset();
    typed.newGoods = true;
    typed.code = QStringLiteral("N1");
    firstSku(typed).skuIds = {{0, -1}, {1, 0}, {2, 0}};
    showLines(form);

    ExIconButton *place = button(form, "billPlaceButton");
    click(place);
    // Proof that the first click has come as far as the unit lookup and is waiting there.
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    EXPECT_TRUE(form->saving());
    click(place);
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo("base/unit/search_add_unit").size(), 1) << "the second click checks nothing";

    // Now the first save runs on: the goods is created, then the bill is sent.
    server.releaseHeld();
    EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/info").size(), 1);
    EXPECT_EVENTUALLY(!form->saving());
    // Counted again once events have run, so a second chain started by the other click would show
    // up as a second request.
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo("base/unit/search_add_unit").size(), 1);
    EXPECT_EQ(server.requestsTo("base/goods/info").size(), 1);
    EXPECT_EQ(server.requestsTo("bill/info").size(), 1);
    // The placing button sends status 1, the status that the saved bills above have once they are
    // placed.
    EXPECT_EQ(server.requestsTo("bill/info").value(0).bodyJson()["status"], 1);
}

TEST_F(GoodsBillSaveTest, TheSaveItselfShowsItsModalBoxAndAClickMeanwhileSendsNothing)
{
    server.on("POST", "bill/info", [](const StandinServer::Request &) {
        StandinServer::Reply reply =
            StandinServer::Reply::json(ok(Json{{"id", 901}, {"code", "CK-9"}, {"type_id", 9}}));
        // Held at the bill request itself, a later point than in the double-click test, when the
        // checks are done and the progress box is up.
        reply.held = true;
        return reply;
    });
    GoodsBillForm *form = openGoodsDraft(9);
    ASSERT_TRUE(form);
    addGoods(form->bm(), {.qty = 2});
    showLines(form);

    click(button(form, "billDraftButton"));
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    // The seam records progress boxes instead of leaving them to the screen, so whether one is
    // open and its message can be read here.
    EXPECT_TRUE(seam->progressOpen);
    ASSERT_FALSE(seam->progress.isEmpty());
    EXPECT_EQ(seam->progress.last().kind, QStringLiteral("open"));
    EXPECT_EQ(seam->progress.last().message, QStringLiteral("正在保存单据数据..."));
    // This click falls while the box is open and the request is unanswered; the count at the end
    // shows that it sent nothing.
    click(button(form, "billDraftButton"));
    QApplication::processEvents();
    server.releaseHeld();
    EXPECT_EVENTUALLY(!form->saving());
    QApplication::processEvents();
    EXPECT_EQ(server.requestsTo("bill/info").size(), 1);
    // The box has to close with the end of the save, or it would go on covering the form.
    EXPECT_FALSE(seam->progressOpen);
}
