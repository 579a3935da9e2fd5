/*
 * Drives the supplier editor page through its widgets and checks both the JSON it posts and what
 * it hands back on closing. The fixture registers default server replies, each test opens the page
 * with its own arguments, types into the fields and saves with Alt+S, then reads the recorded
 * requests, the toasts and the shared outcome. Replies a test needs to differ are registered
 * before it opens the page. Since saving and closing finish asynchronously, results are polled for
 * before the exact assertions run.
 */
#include "pages/base/supplier/supplier_info_page.h"

#include "entity/base/pub_select_item.h"
#include "forms/bill/common/screen_fixture.h"
#include "forms/report/statement/statement_detail_form.h"
#include "model/supplier_info_model.h"
#include "pages/base/customer/info_label_page.h"
#include "../customer/partner_editor_fixture.h"
#include "support/recording_opener.h"
#include "sys_routes.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/label_card.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"

#include <QLabel>

namespace {

// Builds the record the server returns after a save. Just the id and name vary; there is no label
// key, which matters to the test that checks the labels of the returned supplier.
Json savedSupplier(qint64 id, const QString &name)
{
    return Json{{"id", id}, {"name", name.toStdString()}, {"tel", ""}, {"status", 1}, {"comment", ""}};
}

} // namespace

class SupplierInfoPageTest : public PartnerEditorFixture<SupplierInfoPage>
{
protected:
    void SetUp() override
    {
        PartnerEditorFixture::SetUp();
        root()->resize(1400, 800);
        // Answers a save with a one-element array that echoes the posted name. The counter is
        // raised before use, so the first saved supplier gets id 41 and the next 42.
        server.on("POST", "base/supplier/list", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            return StandinServer::Reply::json(ok(Json::array({savedSupplier(++m_nextId, jsonMemberText(body, "name"))})));
        });
        // Zero bills and zero payments by default, so a test gets the editable opening payable
        // unless it registers other counts.
        server.onJson("GET", "report/account/total", ok(Json{{"bill_count", 0}, {"acnt_count", 0}}));
        server.onJson("GET", "base/customer/label", ok(Json::array()));
    }

    // Replaces the field's content instead of appending: select all, delete, then type. An empty
    // text therefore leaves the field empty, which the rows without a payable depend on.
    static void type(TextEditor *editor, const QString &text)
    {
        QWidget *field = editor->field();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
    }

    // Sends the shortcut to the focused widget, as a real key press would go, and falls back to
    // the top page when nothing has focus.
    void altS() const
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : Routes::inst().navigatorKey()->top(), Qt::Key_S, Qt::AltModifier);
    }

    // Bodies of the saves in the order they arrived. Filtering on POST keeps any other request to
    // the same path out of the counts.
    QList<Json> saves() const
    {
        QList<Json> out;
        for (const auto &r : server.requestsTo(QStringLiteral("base/supplier/list")))
            if (r.method == u"POST")
                out << r.bodyJson();
        return out;
    }

    // A stored supplier whose opening debt of 300 differs from the usual current debt passed in,
    // so a test can tell which of the two the page displays.
    static SupplierData stored(double debt)
    {
        SupplierData s;
        s.id = 8;
        s.name = QStringLiteral("东莞鞋业");
        s.tel = QStringLiteral("0769-22334455");
        s.status = 1;
        s.iniDebt = 300;
        s.debt = debt;
        return s;
    }

    qint64 m_nextId = 40;
};

// A new supplier from a list: the first save asks once whether to go on, later saves clear the
// page without asking. The body carries the nine keys in order, the texts untrimmed, "debt" as typed
// or 0 and "discount" 1.0; a payable beyond 999999999 is refused with nothing sent.
TEST_F(SupplierInfoPageTest, SavesSendTheTypedTextsAndContinueAddingAsksOnce)
{
    SupplierInfoPage::Args args;
    args.continueAdding = true;
    SupplierInfoPage *page = open(args);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->nameField()->field()->hasFocus());
    ASSERT_NE(page->payableField(), nullptr);
    EXPECT_EQ(page->payableField()->text(), QStringLiteral("0.0"));
    // Twelve digits go in and the first ten stay. Ten characters still leave room for 1000000000,
    // so the too large row below is stopped by the check on saving and not by the field, and for
    // -999999999 with its sign.
    type(page->payableField(), QStringLiteral("123456789012"));
    EXPECT_EQ(page->payableField()->text(), QStringLiteral("1234567890"));

    struct Row
    {
        const char *name;
        QString payable;
        const char *debt; // the JSON sent, or nullptr when refused
    };
    // The refused row sits between accepted ones, which also shows that the page can still save
    // after a refusal.
    const QList<Row> rows = {
        {"largest", QStringLiteral("999999999"), R"("999999999")"},
        {"empty", QString(), "0"},
        {"decimal", QStringLiteral("12.5"), R"("12.5")"},
        {"too large", QStringLiteral("1000000000"), nullptr},
        {"negative largest", QStringLiteral("-999999999"), R"("-999999999")"},
    };
    // Counts accepted saves and numbers the names. The refused row does not raise it, so both the
    // fourth and fifth rows type the name with 3 in it.
    int sent = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ui->toasts.clear();
        type(page->nameField(), QStringLiteral(" 甲%1 ").arg(sent));
        type(page->emailField(), QStringLiteral(" a@b.cn "));
        type(page->commentField(), QStringLiteral(" 月结 "));
        type(page->telField(), QStringLiteral("139 0000"));
        type(page->payableField(), r.payable);
        altS();
        if (!r.debt) {
            EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
            EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("期初应付 金额过大，无法保存！")});
            EXPECT_EQ(saves().size(), sent);
            continue;
        }
        // The question appears on the first accepted save; later rows go straight to the cleared
        // page, and would fail the wait below if a dialog held them up.
        if (sent == 0) {
            EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("confirmMessage")) != nullptr);
            EXPECT_EQ(visible<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
                      QStringLiteral("供应商保存成功！是否继续添加？"));
            click(visible(QStringLiteral("confirmButton")));
        }
        ++sent;
        // Waits for the request and for the emptied name together, because the request is recorded
        // before the page has handled the reply and reset itself.
        EXPECT_EVENTUALLY(saves().size() == sent && page->nameField() && page->nameField()->text().isEmpty());
        const Json body = saves().last();
        // Compares serialized text, so key order and the form 1.0 count too. A typed payable goes
        // out as a quoted string, an empty one as a bare 0.
        EXPECT_EQ(BillFixture::text(body),
                  QStringLiteral(R"({"id":null,"name":" 甲%1 ","tel":"139 0000","email":" a@b.cn ","debt":%2,)"
                                 R"("discount":1.0,"comment":" 月结 ","status":1,"label_id_str":""})")
                      .arg(sent - 1)
                      .arg(QString::fromUtf8(r.debt)));
        // What belongs to one supplier is gone; the e-mail stays for the next.
        EXPECT_TRUE(page->telField()->text().isEmpty());
        EXPECT_TRUE(page->payableField()->text().isEmpty());
        EXPECT_TRUE(page->commentField()->text().isEmpty());
        EXPECT_EQ(page->emailField()->text(), QStringLiteral(" a@b.cn "));
        EXPECT_TRUE(page->nameField()->field()->hasFocus());
        EXPECT_FALSE(outcome->closed);
    }
    EXPECT_EQ(sent, 4);
    EXPECT_TRUE(toastTexts().size() <= 1); // no success toast
    shot(QStringLiteral("erp-supplier-info-page-new"));
}

// The checks before anything is sent: an empty name (trimmed), then the right to change partners.
TEST_F(SupplierInfoPageTest, ChecksStopTheSaveWithNothingSent)
{
    struct Row
    {
        const char *name;
        QString typed;
        bool right;
        const char *toast;
    };
    // Each row breaks one rule: the first has the right but a blank name, the second a valid name
    // without the right, so each toast points to a single check.
    const QList<Row> rows = {
        {"blank name", QStringLiteral("   "), true, "必须输入供应商名"},
        {"no right", QStringLiteral("乙"), false, "你没有权限修改往来单位"},
    };
    SupplierInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ui->toasts.clear();
        // This flag lives outside the page and the last row leaves it false, so it has to be set
        // back to true before the save further down can succeed.
        Firm::data.modifyTp = r.right;
        type(page->nameField(), r.typed);
        altS();
        EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
        EXPECT_EQ(toastTexts(), QStringList{QString::fromUtf8(r.toast)});
    }
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_FALSE(outcome->closed);

    // Opened from a bill head: the typed text as the name, and the saved record as the answer.
    Firm::data.modifyTp = true;
    ui->toasts.clear();
    // The page still holds the typed name, so going back asks for confirmation; agreeing closes it
    // with an invalid result, meaning nothing was saved.
    page->requestBack();
    EXPECT_EVENTUALLY(visible(QStringLiteral("confirmButton")) != nullptr);
    EXPECT_EQ(visible<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("确认放弃输入的内容吗？"));
    click(visible(QStringLiteral("confirmButton")));
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.isValid());
    SupplierInfoPage::Args fromBill;
    // Without continueAdding a successful save closes the page and returns the supplier, with no
    // question in between.
    fromBill.initialName = QStringLiteral("丙商行");
    page = open(fromBill);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("丙商行"));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_TRUE(outcome->result.canConvert<SupplierData>());
    EXPECT_EQ(outcome->result.value<SupplierData>().name, QStringLiteral("丙商行"));
    EXPECT_TRUE(toastTexts().isEmpty());
}

// A supplier with bills shows what it owes and its counts instead of the opening payable; a tap
// opens its statement in a dialog 1200 wide. The call button dials the phone; leaving a stored
// supplier asks nothing.
TEST_F(SupplierInfoPageTest, ASupplierWithBillsShowsItsTotalAndOpensItsStatement)
{
    // Replaces the fixture's zero counts. The payment total is negative here, while the label is
    // expected to show it without the sign, as 800.
    server.onJson("GET", "report/account/total",
                  ok(Json{{"bill_count", 3}, {"bill_total", 1500}, {"acnt_count", 2}, {"acnt_total", -800}}));
    server.onJson("GET", "base/customer/label", ok(Json::array({Json{{"id", 5}, {"name", "华南"}}})));
    RecordingOpener opener;
    SupplierInfoPage::Args args;
    args.supplier = stored(700);
    SupplierInfoPage *page = open(args);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->payableField(), nullptr);
    ASSERT_NE(page->totalRow(), nullptr);
    EXPECT_EQ(page->findChild<TotalText *>(QStringLiteral("supplierDebt"))->amountText(), QStringLiteral("700"));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("supplierCounts"))->text(),
              QStringLiteral("交易3单1500\n付款2笔800"));
    const QList<LabelCard *> chips = page->findChildren<LabelCard *>();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips.first()->label()->text(), QStringLiteral("华南"));
    shot(QStringLiteral("erp-supplier-info-page-stored"));

    click(page->callButton());
    EXPECT_EQ(opener.opened, QList<QUrl>{telUrl(QStringLiteral("0769-22334455"))});
    // Clearing the phone hides the call button, and also leaves an unsaved edit for the closing
    // step at the end of the test.
    type(page->telField(), QString());
    EXPECT_FALSE(page->callButton()->isVisible());

    click(page->totalRow()->valueArea());
    StatementDetailForm *form = nullptr;
    // The assignment sits inside the polled condition, so the pointer is looked up again on each
    // try until the form is visible.
    EXPECT_EVENTUALLY((form = visible<StatementDetailForm>(QStringLiteral("StatementDetailForm"))) != nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->args().data.id, 8);
    EXPECT_EQ(form->args().data.type, 0);
    EXPECT_EQ(form->args().data.name, QStringLiteral("东莞鞋业"));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("scaffoldTitle"))->text(), QStringLiteral("交易明细"));
    EXPECT_EQ(visible(QStringLiteral("scaffoldDialog"))->width(), SupplierInfoPage::kStatementWidth);
    shot(QStringLiteral("erp-supplier-info-page-statement"));
    for (auto *route : DialogRoute::openRoutes())
        route->close();
    EXPECT_EVENTUALLY(visible(QStringLiteral("scaffoldDialog")) == nullptr);

    // The phone was emptied earlier and never saved, yet the page closes with no dialog to click,
    // unlike a new supplier with typed text.
    page->requestBack();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.isValid());
}

// The label chooser opens titled with the chosen labels; its answer replaces them and is saved.
TEST_F(SupplierInfoPageTest, TheLabelChooserAnswerReplacesTheLabels)
{
    // Starts with label 3 so that the saved ids 5,7 prove replacement; merging would have kept the
    // 3.
    CustomerLabelData initial;
    initial.id = 3;
    initial.name = QStringLiteral("华东");
    SupplierInfoPage::Args args;
    args.initialLabel = initial;
    args.presetName = QStringLiteral("丁厂");
    SupplierInfoPage *page = open(args);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("丁厂"));
    ASSERT_EQ(page->model().labelList.size(), 1);

    click(page->labelRow()->valueArea());
    InfoLabelPage *chooser = nullptr;
    EXPECT_EVENTUALLY((chooser = qobject_cast<InfoLabelPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(chooser, nullptr);
    PubSelectItem a;
    a.id = 5;
    a.name = QStringLiteral("华南");
    PubSelectItem b;
    b.id = 7;
    b.name = QStringLiteral("月结");
    // Closes the chooser with an answer, in place of clicking through its list. The variant has to
    // hold exactly this list type for the page to read it.
    Routes::inst().back(QVariant::fromValue(QList<PubSelectItem>{a, b}));
    // The save must wait until the page has taken over the answer, otherwise it could still send
    // the old label.
    EXPECT_EVENTUALLY(page->findChildren<LabelCard *>().size() == 2);
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().first()["label_id_str"], "5,7");
    // The server's reply carries no labels, so these names come from the page's own selection,
    // joined in the same order as the ids.
    EXPECT_EQ(outcome->result.value<SupplierData>().labels, QStringLiteral("华南,月结"));
}
