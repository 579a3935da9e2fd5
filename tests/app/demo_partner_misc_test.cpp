// The supplier editor, the price level table and the shop visitors in the desktop program against
// the demo service: real screens, dialogs and events, the real client.

#include "app/demo_fixture.h"

#include "demo/demo_parties.h"
#include "forms/base/tp/price_level_form.h"
#include "forms/form_grid_clicks.h"
#include "pages/base/customer/wx_customer_apply_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Logs the admin in before each test and lends the tests their lookups: the page on top of the
// navigator, a partner by side and name, and the confirmation now open.
class DemoPartnerMiscTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // A failed login is a fatal failure in SetUp, and GoogleTest then skips the test body, so
        // the tests can take the login for granted.
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    // Null while a page of another type is on top, which lets a wait poll it until the wanted page
    // arrives.
    template <class T> T *top() const { return qobject_cast<T *>(Routes::inst().navigatorKey()->top()); }

    std::optional<Json> partnerNamed(int side, const QString &name)
    {
        // The first partner with the name is returned as a copy, so it stays valid after the list
        // is gone. No match gives an empty optional.
        for (const Json &tp : DemoParties::partnersOf(db(), side))
            if (QString::fromStdString(tp.value("name", std::string())) == name)
                return tp;
        return std::nullopt;
    }

    ConfirmDialog *waitConfirm() const
    {
        // GoogleTest's ASSERT macros need a void function, so a wait that runs out is recorded
        // here and null is returned. The caller must check the pointer.
        ConfirmDialog *confirm = nullptr;
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                          (confirm = DialogRoute::openRoutes().last()->findChild<ConfirmDialog *>()) != nullptr);
        return confirm;
    }

    static void typeInto(TextEditor *editor, const QString &text) { retype(editor, text, Ascii::AsText); }
};

// A new supplier typed into the editor is kept by the service with its opening payable, and the
// editor closes with it.
TEST_F(DemoPartnerMiscTest, ANewSupplierIsSavedWithItsOpeningPayable)
{
    QVariant result;
    bool closed = false;
    // The coroutine outlives this statement, but the lambda object does not. Captures would dangle
    // after the first suspension, so the addresses go in as parameters, which the coroutine frame
    // keeps. The result is written before the flag, so a set flag means the result can be read.
    [](QVariant *out, bool *done) -> QCoro::Task<void> {
        *out = co_await Routes::inst().to<SupplierInfoPage>({});
        *done = true;
    }(&result, &closed);
    SupplierInfoPage *page = nullptr;
    // The payable field is part of the condition because the test types into it straight away.
    EXPECT_EVENTUALLY((page = top<SupplierInfoPage>()) != nullptr && page->loaded() && page->payableField());
    ASSERT_NE(page, nullptr);
    typeInto(page->nameField(), QStringLiteral("温州纽扣厂"));
    typeInto(page->payableField(), QStringLiteral("12.5"));
    shot(root.get(), QStringLiteral("demo_supplier_info_page"));
    // Alt+S saves from the keyboard while the focus is still in a field.
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(closed);
    ASSERT_TRUE(result.canConvert<SupplierData>());
    EXPECT_EQ(result.value<SupplierData>().name, QStringLiteral("温州纽扣厂"));
    const std::optional<Json> kept = partnerNamed(DemoParties::kSupplierSide, QStringLiteral("温州纽扣厂"));
    ASSERT_TRUE(kept);
    // The text "12.5" has to arrive as the number 12.5. The discount was not typed, so 1.0 is what
    // the editor sends or the service fills in by itself.
    EXPECT_EQ((*kept)["ini_debt"], 12.5);
    EXPECT_EQ((*kept)["discount"], 1.0);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// The price level table lists the demo firm's levels; a level added through the level dialog is
// kept with type "S" and appended; the built-in level is refused before anything is sent.
TEST_F(DemoPartnerMiscTest, APriceLevelIsAddedThroughItsDialog)
{
    (void)Routes::inst().toNamed(QStringLiteral("PriceLevelForm"));
    PriceLevelForm *form = nullptr;
    // Three levels are there at the start. The later counts build on this: 3 + 1 added = 4.
    EXPECT_EVENTUALLY((form = root->findChild<PriceLevelForm *>()) != nullptr && form->grid() &&
                      form->gridCtrl().isInit && !form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 3);
    ASSERT_NE(form, nullptr);
    QWidget *window = form->window();
    shot(root.get(), QStringLiteral("demo_price_level_form"));

    clickThroughWindow(form->findChild<QWidget *>(QStringLiteral("priceLevelAdd")));
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                      (field = DialogRoute::openRoutes().last()->findChild<TextEditor *>(QStringLiteral("inputField"))));
    ASSERT_NE(field, nullptr);
    // These characters have no key code of their own, so each is sent as a key event that carries
    // its text.
    for (const QChar ch : QStringLiteral("会员价"))
        QTest::sendKeyEvent(QTest::Click, field->field(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::keyClick(field->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 4);
    // Index 3 is the fourth row, so this also shows that the new level went to the end.
    EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[3], QStringLiteral("name")),
              QStringLiteral("会员价"));
    EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[3], QStringLiteral("type")),
              QStringLiteral("批发价"));
    // The grid shows the type as a label, while the service keeps the code "S", so the record is
    // checked as well as the row.
    bool kept = false;
    for (const Json &l : db().records(QStringLiteral("price_level")))
        kept = kept || (l.value("name", std::string()) == "会员价" && l.value("type", std::string()) == "S");
    EXPECT_TRUE(kept);

    // The first level is the firm's default: the tips dialog, nothing sent.
    formgrid::clickCell(form->grid(), window, 0, FormGridController::delField);
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty());
    for (auto *route : DialogRoute::openRoutes())
        route->close();
    // Still four: the refused deletion has removed nothing.
    EXPECT_EQ(db().records(QStringLiteral("price_level")).size(), 4);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// The demo shop lets visitors in without asking, so the page opens on the admitted ones; admitting
// a new visitor who left an empty phone asks first, then registers a customer and takes the
// application off the new ones.
TEST_F(DemoPartnerMiscTest, AVisitorIsAdmittedAsACustomer)
{
    // Counted before the admission, so the check at the end doesn't depend on how many customers
    // the demo firm has.
    const qint64 customers = qint64(DemoParties::partnersOf(db(), DemoParties::kCustomerSide).size());
    (void)Routes::inst().toNamed(QStringLiteral("WxCustomerApplyPage"));
    WxCustomerApplyPage *page = nullptr;
    EXPECT_EVENTUALLY((page = root->findChild<WxCustomerApplyPage *>()) != nullptr && !page->loading &&
                      page->listData.size() == 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownState(), WxCustomerApplyPage::kAdmitted);

    page->selectTab(0);
    // Waiting for four entries tells the new visitors from the single admitted one listed before
    // the tab changed.
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 4);
    int at = -1;
    for (int i = 0; i < page->listData.size(); ++i)
        if (page->listData.at(i).nickName == u"阿花")
            at = i;
    ASSERT_GE(at, 0);
    QWidget *admit = nullptr;
    // The cards are searched again on every poll, as a reload may replace them. Hidden cards are
    // skipped, and a height above zero shows that the button has been laid out and can take a
    // click.
    EXPECT_EVENTUALLY([&] {
        const QList<QWidget *> cards = page->findChildren<QWidget *>(QStringLiteral("applyCard"));
        for (QWidget *card : cards)
            if (card->isVisible() && card->findChild<QLabel *>(QStringLiteral("applyName"))->text() == u"阿花")
                admit = card->findChild<QWidget *>(QStringLiteral("applyAdmit"));
        return admit && admit->height() > 0;
    }());
    ASSERT_NE(admit, nullptr);
    shot(root.get(), QStringLiteral("demo_wx_customer_apply_page"));
    clickThroughWindow(admit);
    ConfirmDialog *confirm = waitConfirm();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(DialogRoute::openRoutes().last()->findChild<SuperRichText *>(QStringLiteral("confirmMessage"))->plainText() ==
                QStringLiteral("用户未提交手机号，确认进行注册码？"));
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    // One of the four applications has left the list, so three remain.
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 3);
    EXPECT_EQ(qint64(DemoParties::partnersOf(db(), DemoParties::kCustomerSide).size()), customers + 1);
    EXPECT_TRUE(partnerNamed(DemoParties::kCustomerSide, QStringLiteral("阿花")));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
