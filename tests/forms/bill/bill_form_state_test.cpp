/*
 * Drives bill forms against a local server through opening, stepping along a list, renumbering,
 * saving, printing, continuing and closing in mid-load. A test opens a form, waits until it has
 * loaded, then clicks named parts or sets the BM model and calls saveBillOkProcess. The outcome is
 * read from the tabs, routes, toasts, model and recorded requests. Replies must be set before the
 * action that asks for them, and some are held so that the state in between can be seen. Several
 * tests also write shared state such as Firm, Prefs or PrintModel.
 */
#include "forms/bill/bill_form_fixture.h"

#include "forms/bill/bill_list_form.h"
#include "forms/bill/bill_save_ok_widget.h"
#include "model/bill/bill_subject.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "model/print_model.h"
#include "pages/config/bill_config_info_page.h"
#include "widgets/dialog/custom_dialog.h"

#include <QDir>

namespace {
// Carries out pending deleteLater() calls at once, which processEvents() alone may not do. Tests
// call it before checking that a QPointer to a closed form is null; plain pointers to that form
// dangle afterwards.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Every entry gets type 17, the type openSaved opens, so a step along the list leads to another
// AccountBillForm.
BillList listOf(std::initializer_list<qint64> ids)
{
    BillList list;
    for (const qint64 id : ids)
        list.append(BillListItem{id, 17});
    return list;
}
} // namespace

class BillFormStateTest : public BillFormFixture
{
protected:
    // A saved account bill, opened and loaded.
    AccountBillForm *openSaved(qint64 id, std::optional<BillList> list = std::nullopt, OnSavedBill onSaved = {})
    {
        // The stub names only the method and path, not the bill id. A test that goes on to load
        // another bill must set bill/info again first.
        server.onJson("GET", "bill/info", savedBill(id));
        auto *form = openBill<AccountBillForm>(
            17, GoBillFormArgs{.billId = id, .nextBillList = std::move(list), .onSavedBill = std::move(onSaved)});
        waitLoaded(form, id);
        return form;
    }

    // Clicks the choice of the after-save dialog that is open now.
    void choose(BillSaveOkWidget::Choice choice)
    {
        // An earlier dialog may still be on its way out.
        const auto openDialog = []() -> BillSaveOkWidget * {
            // All open routes are searched, not just the top one, and closed ones are skipped.
            // ViewReloadsTheSavedBillAndTheBillCentreReplacesTheTab calls choose twice, so the
            // first dialog must not be taken for the second.
            for (DialogRoute *route : DialogRoute::openRoutes())
                if (!route->isClosed())
                    if (auto *content = route->findChild<BillSaveOkWidget *>())
                        return content;
            return nullptr;
        };
        EXPECT_EVENTUALLY(openDialog());
        // The wait only polls the condition, so the dialog is fetched once more to get a pointer
        // to it.
        BillSaveOkWidget *content = openDialog();
        ASSERT_TRUE(content);
        click(content->button(choice));
    }
};

TEST_F(BillFormStateTest, NewBillShowsAnEmptyNumberGreyedStepsAndNoStateTag)
{
    auto *form = openBill<AccountBillForm>(17);
    waitLoaded(form, 0);
    shot(m_window.get(), QStringLiteral("bill_form_new"));

    EXPECT_EQ(codeText(form), "()");
    EXPECT_EQ(part<QLabel>(form, "billTypeName")->text(), "单据17");
    // part() gives null when the form has no such part, so this checks that the tag is absent, not
    // merely empty.
    EXPECT_EQ(part(form, "billStateTag"), nullptr);
    for (const char *name : {"billPrevButton", "billNextButton"}) {
        SCOPED_TRACE(name);
        auto *button = part<ExIconButton>(form, name);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->params().onPressed) << "greyed, it does nothing";
        // Clicked although there is no handler, to show that nothing else on the form reacts
        // either.
        click(button);
    }
    // A toast queued by the clicks would appear here, before the check that there is none.
    QApplication::processEvents();
    EXPECT_TRUE(toastTexts().isEmpty()) << "greyed steps do nothing";
    EXPECT_EQ(tabs().count(), 1);
}

// The open bill is 900 in every case. If opens is set, list must be set too, because the test
// dereferences it; toast is then unused.
struct StepCase
{
    const char *name;
    std::optional<BillList> list;
    const char *button;
    // Either a toast and the form stays, or the bill opened next.
    const char *toast;
    std::optional<qint64> opens;
};

class BillFormStepTest : public BillFormStateTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(BillFormStepTest, StepsThroughTheBillList)
{
    const StepCase &c = GetParam();
    // Stepping away is not a save, so this counter has to stay at 0 although the first form was
    // given a callback.
    int savedCalls = 0;
    QObject opener;
    auto *form = openSaved(900, c.list, OnSavedBill(&opener, [&](int) { ++savedCalls; }));
    ASSERT_TRUE(form);
    EXPECT_NE(part(form, "billStateTag"), nullptr) << "a saved bill shows its state";
    // Turns null when the form is destroyed, which a plain pointer could not show.
    QPointer<QWidget> first(form);

    // Set after bill 900 has loaded and before the click, since the click makes the next form ask
    // for its bill.
    if (c.opens)
        server.onJson("GET", "bill/info", savedBill(*c.opens, "ZH-NEXT"));
    click(part(form, c.button));

    if (!c.opens) {
        EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList{QString::fromUtf8(c.toast)});
        EXPECT_EQ(tabs().count(), 1);
        EXPECT_EQ(tabs().selectedContent(), form);
        return;
    }
    // The current tab closes before the next one opens: one bill tab at any time.
    EXPECT_EQ(tabs().count(), 1);
    // Null if the selected tab holds another kind of form or none at all.
    auto *next = dynamic_cast<AccountBillForm *>(tabs().selectedContent());
    ASSERT_TRUE(next);
    EXPECT_NE(next, first.data());
    waitLoaded(next, *c.opens);
    EXPECT_EQ(next->args().billId, c.opens);
    EXPECT_EQ(next->args().nextBillList, c.list) << "the same list travels with it";
    EXPECT_EQ(next->billList(), *c.list);
    EXPECT_FALSE(next->args().onSavedBill.given()) << "the next form reports to no one";
    // Done only now, so the first form is not destroyed by this call before the pointers are
    // compared above.
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(savedCalls, 0);
}

// With {900, 901} bill 900 is at index 0: previous gives the toast, next opens 901. With {800,
// 801} it is not in the list and acts as if it stood before the first entry, so next opens 800 and
// previous gives the first-bill toast. Without a list both directions end in a toast.
INSTANTIATE_TEST_SUITE_P(
    Steps, BillFormStepTest,
    ::testing::Values(StepCase{"NoListPrevious", std::nullopt, "billPrevButton", "已经是列表第一张单据了", {}},
                      StepCase{"NoListNext", std::nullopt, "billNextButton", "已经是列表最后一张单据了", {}},
                      StepCase{"FirstOfListPrevious", listOf({900, 901}), "billPrevButton", "已经是列表第一张单据了", {}},
                      StepCase{"FirstOfListNext", listOf({900, 901}), "billNextButton", "", 901},
                      StepCase{"LastOfListNext", listOf({899, 900}), "billNextButton", "已经是列表最后一张单据了", {}},
                      StepCase{"LastOfListPrevious", listOf({899, 900}), "billPrevButton", "", 899},
                      StepCase{"NotInListPrevious", listOf({800, 801}), "billPrevButton", "已经是列表第一张单据了", {}},
                      StepCase{"NotInListNextOpensTheFirst", listOf({800, 801}), "billNextButton", "", 800}),
    [](const auto &info) { return std::string(info.param.name); });

// The parameter is true for a saved bill and false for a new one.
class BillCodeTest : public BillFormStateTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BillCodeTest, ANumberChangeIsSentAtOnceOnlyForASavedBill)
{
    const bool saved = GetParam();
    // Stubbed for the new bill as well, so that a request sent by mistake would be answered
    // normally and found by the check at the end.
    server.onJson("POST", "bill/update_code", ok());
    server.onJson("GET", "test/marker", ok());
    // openSaved waits for the load itself; the new bill needs the separate wait below.
    BillFormState *form = saved ? openSaved(900) : openBill<AccountBillForm>(17);
    if (!saved)
        waitLoaded(form, 0);
    const QString before = form->bm().code;

    click(part(form, "billCodeButton"));
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
    auto *edit = topRoute()->findChild<QLineEdit *>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), before) << "the dialog starts with the number";
    EXPECT_EQ(edit->maxLength(), 50);
    // Without this the typed text would be added to the present number instead of replacing it.
    edit->selectAll();
    QTest::keyClicks(edit, "ZH-77");
    QTest::keyClick(edit, Qt::Key_Return);

    EXPECT_EVENTUALLY_EQ(codeText(form), "(ZH-77)");
    EXPECT_EQ(form->bm().code, "ZH-77");
    if (saved) {
        shot(m_window.get(), QStringLiteral("bill_form_saved"));
        EXPECT_EVENTUALLY_EQ(server.requestsTo("bill/update_code").size(), 1);
        // value(0) gives an empty request if none was recorded, so a failure of the count above
        // does not turn into an out-of-range access.
        const Json body = server.requestsTo("bill/update_code").value(0).bodyJson();
        EXPECT_EQ(body["bill_id"], 900);
        EXPECT_EQ(body["code"], "ZH-77");
    } else {
        // A request sent after the change has arrived: one sent with it would have too.
        call(Method::GET, "test/marker");
        EXPECT_TRUE(server.requestsTo("bill/update_code").isEmpty()) << "a new bill keeps the number for its save";
    }
}

INSTANTIATE_TEST_SUITE_P(NewOrSaved, BillCodeTest, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Saved" : "New"); });

// A number the server refuses (another bill has it): the typed number shows while the server is
// asked, and the number the bill had comes back with the server's message.
TEST_F(BillFormStateTest, ARefusedNumberShowsTheOldNumberAgain)
{
    server.on("POST", "bill/update_code", [](const StandinServer::Request &) {
        StandinServer::Reply reply =
            StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "单据编号 ZH-77 已存在"}, {"data", nullptr}});
        // The reply waits for releaseHeld(), which leaves time to look at the form while its
        // request is unanswered.
        reply.held = true;
        return reply;
    });
    BillFormState *form = openSaved(900);
    const QString before = form->bm().code;
    // With an empty old number the test could not tell a restored number from a cleared one.
    ASSERT_FALSE(before.isEmpty());

    click(part(form, "billCodeButton"));
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<QLineEdit *>());
    auto *edit = topRoute()->findChild<QLineEdit *>();
    ASSERT_TRUE(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "ZH-77");
    QTest::keyClick(edit, Qt::Key_Return);
    // The request has reached the server but has no answer yet, so the number read next is the
    // typed one, shown ahead of the server's decision.
    EXPECT_EVENTUALLY_EQ(server.heldCount(), 1);
    EXPECT_EQ(codeText(form), "(ZH-77)");

    server.releaseHeld();
    EXPECT_EVENTUALLY_EQ(codeText(form), "(" + before + ")");
    EXPECT_EQ(form->bm().code, before);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("单据编号 ZH-77 已存在")));
}

// One way for a form to end. code is what the opener must be told: in the table 1 for a saved bill
// saved again, 2 for a deleted bill and 0 for a new bill left through Exit.
struct EndCase
{
    const char *name;
    bool openedSaved;
    bool deleted;
    // Empty where the test answers no after-save dialog.
    std::optional<BillSaveOkWidget::Choice> choice;
    int code;
};

class BillFormEndTest : public BillFormStateTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(BillFormEndTest, TellsTheOpenerHowTheFormEnded)
{
    const EndCase &c = GetParam();
    // A second tab, so that the test can tell closing the bill's tab from closing whichever tab is
    // there.
    auto home = new QLabel(QStringLiteral("home"));
    tabs().add(home, QStringLiteral("首页"), false);
    QList<int> told;
    QObject opener;
    const OnSavedBill onSaved(&opener, [&](int code) { told << code; });
    BillFormState *form = nullptr;
    if (c.openedSaved) {
        form = openSaved(900, std::nullopt, onSaved);
    } else {
        form = openBill<AccountBillForm>(17, GoBillFormArgs{.onSavedBill = onSaved});
        waitLoaded(form, 0);
    }
    ASSERT_TRUE(form);
    if (c.deleted) {
        // Only the flag is set and no delete request is made; the step that follows a save or
        // delete is called directly with the form's own arguments.
        form->bm().isDeleted = true;
        (void)form->saveBillOkProcess(form->args().billId, form->args().onSavedBill);
    } else {
        // The form's own save button, through the real save of one account line.
        auto line = std::make_shared<SubjectItem>();
        line->name = QStringLiteral("现金");
        line->code = QStringLiteral("1001");
        line->money = 100;
        form->bm().account().itemList.append(line);
        // A bill opened as saved is sent with PUT, a new one with POST. The reply has to be set
        // for the right method before the button is clicked.
        server.onJson(c.openedSaved ? "PUT" : "POST", "bill/info",
                      ok(Json{{"id", 901}, {"code", "ZH-9"}, {"type_id", 17}, {"summary", ""}, {"settle", 0}, {"warns", ""}}));
        click(part(form, "billSaveButton"));
        if (c.choice)
            choose(*c.choice);
    }
    // The whole list is compared, so a wrong code told before the right one fails the test as
    // well.
    EXPECT_EVENTUALLY_EQ(told, QList<int>{c.code});
    EXPECT_TRUE(seam->tips.isEmpty()) << seam->tips.join(u'|').toStdString();
    EXPECT_EQ(tabs().count(), 1) << "only the bill's own tab closed";
    EXPECT_EQ(tabs().selectedContent(), home);
}

INSTANTIATE_TEST_SUITE_P(Ends, BillFormEndTest,
                         ::testing::Values(EndCase{"SavedBillSavedAgain", true, false, std::nullopt, 1},
                                           EndCase{"Deleted", true, true, std::nullopt, 2},
                                           EndCase{"NewBillSavedThenExit", false, false, BillSaveOkWidget::Exit, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BillFormStateTest, AnOpenerGoneBeforeTheSaveIsNotCalled)
{
    int told = 0;
    auto opener = std::make_unique<QObject>();
    auto *form = openSaved(900, std::nullopt, OnSavedBill(opener.get(), [&](int) { ++told; }));
    // Destroyed after the form has loaded and before it ends, while the form's arguments still
    // hold the callback. The counter outlives the opener, so an unwanted call would show up in it.
    opener.reset();
    form->bm().isDeleted = true;
    (void)form->saveBillOkProcess(form->args().billId, form->args().onSavedBill);
    // Read without waiting: for a deleted bill the tab must already be gone when saveBillOkProcess
    // returns.
    EXPECT_EQ(tabs().count(), 0) << "the form still closes";
    EXPECT_EQ(told, 0);
}

// Going by the table, control 0 leaves printing free and 1 restricts it, while status 0 is a draft
// and 1 a placed bill. Only control 1 with status 0 hides the button.
struct PrintCase
{
    const char *name;
    qint64 control;
    qint64 status;
    bool shown;
};

class BillSaveOkPrintTest : public BillFormStateTest, public ::testing::WithParamInterface<PrintCase>
{
};

TEST_P(BillSaveOkPrintTest, PrintIsOfferedUnlessADraftMayNotBePrinted)
{
    const PrintCase &c = GetParam();
    Firm::config->printBillControl = c.control;
    auto *form = openBill<AccountBillForm>(17);
    waitLoaded(form, 0);
    BM &bm = form->bm();
    // The result of a save is written straight into the model, so no save request is needed to
    // reach the dialog.
    bm.status = c.status;
    bm.isSaved = true;
    bm.effectBill.id = 901;
    bm.effectBill.code = QStringLiteral("ZH-9");
    bm.effectBill.tips = QStringLiteral("保存成功");
    bm.effectBill.warns = QStringLiteral("库存不足");
    (void)form->saveBillOkProcess(std::nullopt, {});
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<BillSaveOkWidget *>());
    auto *content = topRoute()->findChild<BillSaveOkWidget *>();
    ASSERT_TRUE(content);
    shot(m_window.get(), QStringLiteral("bill_save_ok_%1").arg(QString::fromLatin1(c.name)));
    // A choice that is not offered has no button at all, rather than a disabled one.
    EXPECT_EQ(content->button(BillSaveOkWidget::Print) != nullptr, c.shown);
    // These four must be there in every case, also when Print is left out.
    for (const auto choice : {BillSaveOkWidget::View, BillSaveOkWidget::Continue, BillSaveOkWidget::BillCentre,
                              BillSaveOkWidget::Exit}) {
        ASSERT_TRUE(content->button(choice));
        EXPECT_EQ(content->button(choice)->size(), QSize(200, 40));
    }
    QStringList texts;
    for (auto *label : content->findChildren<QLabel *>())
        texts << label->text();
    // contains() on a string list matches whole entries: the number has a label of its own, and
    // the warning shows with its prefix.
    EXPECT_TRUE(texts.contains("ZH-9"));
    EXPECT_TRUE(texts.contains("提示：库存不足"));
}

INSTANTIATE_TEST_SUITE_P(Print, BillSaveOkPrintTest,
                         ::testing::Values(PrintCase{"FreePrinting", 0, 0, true}, PrintCase{"ControlledDraft", 1, 0, false},
                                           PrintCase{"ControlledPlaced", 1, 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BillFormStateTest, ContinueKeepsTheHeadAndDropsTheLines)
{
    // Id 7 is the partner given to the bill below, so the fresh lookup after Continue can find it.
    server.onJson("GET", "base/tp/list",
                  ok(Json::array({Json{{"id", 7}, {"name", "供应商甲"}, {"type", 2}}})));
    auto *form = openBill<GoodsBillForm>(9);
    waitLoaded(form, 0);
    BM &bm = form->bm();
    WhseData whse;
    whse.id = 5;
    whse.name = QStringLiteral("二号仓");
    bm.setWarehouse(whse);
    bm.owner.id = 3;
    bm.owner.name = QStringLiteral("李四");
    bm.shopId = 2;
    bm.shopName = QStringLiteral("分店");
    bm.customer.id = 7;
    bm.customer.name = QStringLiteral("供应商甲");
    // A fixed date, so that a date kept by Continue cannot be confused with the current one.
    bm.billDate = QDateTime(QDate(2026, 2, 1), QTime(8, 0));
    auto goods = std::make_shared<CartGoods>(&bm);
    goods->id = 11;
    goods->name = QStringLiteral("货品");
    bm.goodsList.append(goods);
    // Gives the cache an entry; otherwise the wait for it to become empty would succeed at once.
    bm.goodsDataList.append(BillGoodsData{});
    bm.isSaved = true;
    // Differs from 0, so the later check on bm.id also shows that the saved id is not carried into
    // the next bill.
    bm.effectBill.id = 950;
    bm.effectBill.typeId = 9;

    (void)form->saveBillOkProcess(std::nullopt, {});
    choose(BillSaveOkWidget::Continue);

    // The cache of loaded goods data is emptied last.
    EXPECT_EVENTUALLY(bm.goodsDataList.isEmpty());
    // The wait above saw the last step finish, so the remaining values can be read directly.
    EXPECT_FALSE(bm.isSaved);
    EXPECT_TRUE(bm.goodsList.isEmpty());
    // The count covers the whole test: opening the new form sent no such request, and Continue
    // sends exactly one.
    EXPECT_EQ(server.requestsTo("base/tp/list").size(), 1) << "the partner is taken again";
    EXPECT_EQ(bm.customer.id, 7);
    EXPECT_EQ(bm.id, 0);
    EXPECT_EQ(bm.billDate, QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    EXPECT_EQ(bm.owner.id, 3);
    EXPECT_EQ(bm.shopId, 2);
    EXPECT_EQ(bm.shopName, "分店");
    EXPECT_EQ(bm.warehouse().id, 5);
    EXPECT_EQ(bm.customer.name, "供应商甲");
    EXPECT_EQ(tabs().count(), 1) << "the form stays for the next bill";
}

TEST_F(BillFormStateTest, DecliningTheLostBillEmptiesItForGood)
{
    const Json lost{{"bill", Json{{"type_id", 9}, {"code", ""}, {"comment", "丢失的单据"}}}, {"goods", Json::array()}};
    // Stored before the form opens, because the form offers the lost bill from this entry.
    ASSERT_TRUE(Prefs::getInstance().putObject(QStringLiteral("billLostCache"), lost));
    auto *form = openBill<GoodsBillForm>(9);
    waitLoaded(form, 0);
    EXPECT_EVENTUALLY(part(form, "billLostButton") != nullptr);
    shot(m_window.get(), QStringLiteral("bill_form_lost_bill"));

    click(part(form, "billLostButton"));
    EXPECT_EVENTUALLY(topRoute() && topRoute()->findChild<ConfirmDialog *>());
    auto *question = topRoute()->findChild<ConfirmDialog *>();
    ASSERT_TRUE(question);
    click(question->cancelButton());

    EXPECT_EVENTUALLY(part(form, "billLostButton") == nullptr);
    EXPECT_EQ(Prefs::getInstance().getObject(QStringLiteral("billLostCache")), Json::object());
    // The comment exists only in the lost bill, so finding it here would mean the bill was loaded
    // despite the refusal.
    EXPECT_NE(form->bm().comment, "丢失的单据");

    auto *again = openBill<GoodsBillForm>(9);
    waitLoaded(again, 0);
    // Gives a button that appears late the chance to show before its absence is checked.
    QApplication::processEvents();
    EXPECT_EQ(part(again, "billLostButton"), nullptr) << "the next form offers nothing";
}

TEST_F(BillFormStateTest, AFailedLoadClosesOnlyItsOwnTab)
{
    auto home = new QLabel(QStringLiteral("home"));
    tabs().add(home, QStringLiteral("首页"), false);
    auto *other = openBill<AccountBillForm>(17);
    waitLoaded(other, 0);

    // Set after the other tab has finished loading, so only the bill opened next meets the
    // refusal.
    server.on("GET", "bill/info", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "单据不存在"}});
        r.held = true;
        return r;
    });
    auto *failing = openBill<AccountBillForm>(17, GoBillFormArgs{.billId = 900});
    ASSERT_TRUE(failing);
    QPointer<QWidget> failed(failing);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    // The request is under way by now, so the failure arrives while another tab is selected. A
    // form that closed the selected tab instead of its own would remove home here.
    tabs().select(0);
    ASSERT_EQ(tabs().selectedContent(), home);

    server.releaseHeld();
    EXPECT_EVENTUALLY(toastTexts().contains("单据加载失败"));
    // Three tabs were open: home, the other bill and the failing one.
    EXPECT_EQ(tabs().count(), 2);
    // Only the address is looked up. The form itself is not used, as it is already on its way to
    // deletion.
    EXPECT_EQ(tabs().indexOfContent(failing), -1);
    EXPECT_EQ(tabs().selectedContent(), home) << "the tab the user is on stays selected";
    EXPECT_NE(tabs().indexOfContent(other), -1);
    EXPECT_TRUE(ToastHost::toasts().isEmpty()) << "the loading notice went";
    flushDeletes();
    EXPECT_TRUE(failed.isNull());
}

TEST_F(BillFormStateTest, ClosingTheTabMidLoadDismissesTheNotice)
{
    server.on("GET", "bill/info", [](const StandinServer::Request &) {
        StandinServer::Reply r = StandinServer::Reply::json(savedBill(900));
        r.held = true;
        return r;
    });
    auto *form = openBill<AccountBillForm>(17, GoBillFormArgs{.billId = 900});
    ASSERT_TRUE(form);
    QPointer<QWidget> guard(form);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    EXPECT_FALSE(ToastHost::toasts().isEmpty()) << "the loading notice shows";

    tabs().removeAt(tabs().indexOfContent(form));
    // Checked before flushDeletes, so the notice must go when the tab is removed, not only when
    // the form is destroyed.
    EXPECT_TRUE(ToastHost::toasts().isEmpty());
    flushDeletes();
    EXPECT_TRUE(guard.isNull());

    // The answer comes to a form that is gone.
    server.releaseHeld();
    server.onJson("GET", "test/marker", ok());
    // This request is sent after the release and waited for, which gives the late bill reply time
    // to come in before the checks below.
    call(Method::GET, "test/marker");
    QApplication::processEvents();
    EXPECT_TRUE(ToastHost::toasts().isEmpty());
    EXPECT_FALSE(toastTexts().contains("单据加载失败"));
    EXPECT_EQ(tabs().count(), 0);
}

TEST_F(BillFormStateTest, SettingsNeedTheirModuleRightAndHistoryListsTheType)
{
    server.onJson("GET", "bill/list", ok(Json::array()));
    ModuleData settings;
    settings.id = 603;
    settings.name = QStringLiteral("单据配置");
    // The module has an entry but no right, which is the case that ends in the refusal toast.
    settings.power = false;
    settings.namedRoutes = false;
    Firm::moduleList.insert(603, settings);
    auto *form = openBill<AccountBillForm>(17);
    waitLoaded(form, 0);

    click(part(form, "billConfigButton"));
    EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList{"你没有权限进入此模块！"});
    // The work area was not placed in the navigator in this test, so an untouched navigator has
    // depth 0.
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 0) << "nothing opens";

    click(part(form, "billHistoryButton"));
    ASSERT_EQ(tabs().count(), 2);
    auto *history = dynamic_cast<BillListForm *>(tabs().selectedContent());
    ASSERT_TRUE(history);
    // The history is limited to the type of the bill it was opened from.
    EXPECT_EQ(history->args().typeIdList, QList<qint64>{17});
    EXPECT_EQ(tabs().tabs()[1].title, "模块601");
    // The list's first load is answered before the test ends, so its request never outlives it.
    EXPECT_EVENTUALLY(!server.requestsTo("bill/list").isEmpty() && !history->gridCtrl().isLoading());
}

// Without an entry of the settings module the button opens the editor on the firm's own record
// of the bill type; the form redraws when it closes.
TEST_F(BillFormStateTest, SettingsOpenTheEditorOnTheFirmsRecord)
{
    server.onJson("GET", "bill/list", ok(Json::array()));
    BillConfigData config;
    config.typeId = 17;
    config.typeName = QStringLiteral("收款单");
    config.statusName = QStringLiteral("草稿,已审核");
    Firm::billConfigList.insert(17, config);
    // Makes the work area the navigator's first route. The editor is pushed on top of it, and
    // closing the editor brings the depth back to 1, not 0.
    placeWorkAreaInNavigator();
    auto *form = openBill<AccountBillForm>(17);
    waitLoaded(form, 0);

    click(part(form, "billConfigButton"));
    BillConfigInfoPage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = qobject_cast<BillConfigInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(editor, nullptr);
    // Addresses are compared: the editor must work on the firm's record itself, because edits to a
    // copy would not reach it.
    EXPECT_EQ(&editor->config(), Firm::billConfig(17));
    EXPECT_FALSE(toastTexts().contains("你没有权限进入此模块！"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EVENTUALLY_EQ(Routes::inst().navigatorKey()->depth(), 1);
}

TEST_F(BillFormStateTest, CalculatedColumnsGoToPrintingWithEachVariantLinesValue)
{
    auto *form = openBill<GoodsBillForm>(9);
    waitLoaded(form, 0);
    // The columns are appended only after the grid has finished its own set-up.
    EXPECT_EVENTUALLY(form->gridCtrl().isInit);
    BM &bm = form->bm();
    auto goods = std::make_shared<CartGoods>(&bm);
    goods->id = 11;
    goods->autoId = -1;
    goods->name = QStringLiteral("货品");
    auto sku = std::make_shared<GoodsSku>(goods.get());
    sku->autoId = -2;
    sku->setQty(3);
    goods->itemList.append(sku);
    bm.goodsList.append(goods);

    // The formula is a list of tokens: the line's sku_qty, the sign *, and the constant 2, whose
    // field name is empty. With a quantity of 3 it gives 3 * 2 = 6.
    auto doubled = DataColumn::make(QStringLiteral("两倍数量"), QStringLiteral("qty_twice"), DataColumnType::calc(2));
    doubled->calcList = {CalcListItem{QStringLiteral("sku_qty"), CalcListType::Value, QStringLiteral("数量")},
                         CalcListItem{QString(), CalcListType::Sign, QStringLiteral("*")},
                         CalcListItem{QString(), CalcListType::Value, 2}};
    form->gridCtrl().appendColumns({doubled});
    // Blocks until the rows are built, since the calculated values are taken from the grid
    // afterwards.
    ASSERT_TRUE(QCoro::waitFor(form->gridCtrl().buildGridData()).ok());
    // The line's row, and the draft's entry row last.
    ASSERT_EQ(form->gridCtrl().rows().size(), size_t(2));

    // An entry from an earlier print. The size of 1 after the call shows that the list is
    // replaced, not added to.
    PrintModel::instance().calcColumns = {Json{{"field", "left over"}}};
    form->fillCalcPrintData(form->gridCtrl());
    ASSERT_EQ(PrintModel::instance().calcColumns.size(), 1);
    EXPECT_EQ(PrintModel::instance().calcColumns[0], (Json{{"field", "qty_twice"}, {"title", "两倍数量"}}));
    ASSERT_TRUE(sku->calcValues.contains("qty_twice"));
    // The value is stored as text. Comparing it as a number accepts both "6" and "6.00".
    EXPECT_EQ(QString::fromStdString(sku->calcValues["qty_twice"].get<std::string>()).toDouble(), 6.0);
}

TEST_F(BillFormStateTest, ViewReloadsTheSavedBillAndTheBillCentreReplacesTheTab)
{
    server.onJson("GET", "bill/list", ok(Json::array()));
    auto *form = openBill<AccountBillForm>(17);
    waitLoaded(form, 0);
    BM &bm = form->bm();
    bm.isSaved = true;
    bm.effectBill.id = 901;
    bm.effectBill.typeId = 17;
    // View loads the bill named by effectBill.id, so this reply must be ready before the dialog is
    // answered.
    server.onJson("GET", "bill/info", savedBill(901, "ZH-9"));
    (void)form->saveBillOkProcess(std::nullopt, {});
    choose(BillSaveOkWidget::View);
    // The id alone could be set while the load is still finishing; the loading notice has to be
    // gone too.
    EXPECT_EVENTUALLY(bm.id == 901 && ToastHost::toasts().isEmpty());
    EXPECT_FALSE(bm.isSaved);
    EXPECT_EVENTUALLY_EQ(codeText(form), "(ZH-9)");
    EXPECT_NE(part(form, "billStateTag"), nullptr);
    EXPECT_EQ(server.requestsTo("bill/info").value(0).query.queryItemValue("id"), "901");

    // View cleared the flag, so it is set again to bring up the after-save dialog a second time.
    bm.isSaved = true;
    (void)form->saveBillOkProcess(std::nullopt, {});
    choose(BillSaveOkWidget::BillCentre);
    EXPECT_EVENTUALLY(dynamic_cast<BillListForm *>(tabs().selectedContent()));
    EXPECT_EQ(tabs().count(), 1) << "the bill's tab made way";
    auto *centre = dynamic_cast<BillListForm *>(tabs().selectedContent());
    ASSERT_TRUE(centre);
    // An empty type list means no restriction, unlike the history button, which passes the bill's
    // own type.
    EXPECT_TRUE(centre->args().typeIdList.isEmpty()) << "the whole bill centre";
    // Waits for the list's first load to finish, so that no request is left running when the test
    // ends.
    EXPECT_EVENTUALLY(!server.requestsTo("bill/list").isEmpty() && !centre->gridCtrl().isLoading());
}
