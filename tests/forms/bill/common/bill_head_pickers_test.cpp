/*
 * Drives the pickers and the comment editor of a bill head with simulated mouse and key events,
 * then checks the bill, the callbacks and the requests sent. The fixture sets up a shown window,
 * canned server replies, one bill and one head notifier, and the tests place pickers bound to that
 * same bill and notifier. A pick travels from a list row through the picker to the bill, to the
 * test's callback or to both, and a counter of notifier signals shows whether the head was told to
 * redraw. Lists, saves and partner changes finish asynchronously, so tests wait for an open,
 * loaded list before touching its rows.
 */
#include "forms/bill/common/bill_head_pickers.h"

#include "pages/base/customer/customer_info_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "pages/bill/import_bill_page.h"

#include "entity/bill/bill_import_entity.h"
#include "model/bill/bill_fixture.h"
#include "widgets/bill/partner_summary_line.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/combo_selector.h"
#include "widgets/list/list_footer.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include "support/eventually.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Types text key by key, whatever its script.
void typeText(QWidget *target, const QString &text)
{
    // Each UTF-16 unit becomes its own click, so "东区店" gives three. Chinese characters have no key
    // code, hence Key_unknown with the character carried as the event's text.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Builds the smallest record the lists are answered with. The third field varies by kind: "tel"
// for partners, "code" for warehouses, salespersons and institutions.
Json row(qint64 id, const char *name, const char *subKey, const char *sub)
{
    return Json{{"id", id}, {"name", name}, {subKey, sub}};
}

// The pickers of a bill head in a shown window, against the stand-in: the lists answer one record
// each, anything else an empty list.
class BillHeadPickersTest : public BillFixture
{
protected:
    void SetUp() override
    {
        // Runs before anything else because the server configured below is inherited.
        BillFixture::SetUp();
        m_root = std::make_unique<QWidget>();
        m_root->resize(900, 500);
        m_column = new QVBoxLayout(m_root.get());
        // With an alignment set, the layout keeps to its size hint in the top left corner instead
        // of spreading the pickers over the whole window.
        m_column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        m_root->show();
        m_root->activateWindow();
        // A widget reports hasFocus() only in an active window, so the focus checks would fail
        // without this wait. If it times out, the fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
        server.setFallback(
            [](const StandinServer::Request &) { return StandinServer::Reply::json(ok(Json::array())); });
        server.onJson("GET", "base/customer/list", ok(Json::array({row(7, "王五", "tel", "13900001111")})));
        server.onJson("GET", "base/supplier/list", ok(Json::array({row(8, "百货批发", "tel", "13800002222")})));
        server.onJson("GET", "base/tp/list", ok(Json::array({row(9, "赵六", "tel", "13700003333")})));
        server.onJson("GET", "base/tp/top", ok(Json::array()));
        server.onJson("GET", "base/warehouse/list", ok(Json::array({row(3, "二号仓", "code", "W2")})));
        server.onJson("GET", "base/owner/list", ok(Json::array({row(5, "李四", "code", "S5")})));
        server.onJson("GET", "base/shop/list", ok(Json::array({row(6, "西区店", "code", "B6")})));
        // The customer test reads bill_count back from the summary line: 3 here becomes "交易 3 单"
        // there.
        server.onJson(
            "GET", "report/account/total",
            ok(Json{{"bill_count", 3}, {"bill_total", 120}, {"acnt_count", 2}, {"acnt_total", 80}, {"debt", 40}}));
        m_head = std::make_unique<BillHeadProvider>();
        // Counts notifications of the head, not paint events. Tests compare the exact number, so
        // an extra notification fails them just as a missing one does.
        QObject::connect(m_head.get(), &ChangeNotifier::changed, [this] { ++m_headRedraws; });
        m_bm = std::make_unique<BM>();
    }

    // The order matters: the window goes first because it owns the placed pickers, which were
    // given references to the notifier and the bill. Events still queued then run while both
    // exist, and only after that are they freed.
    void TearDown() override
    {
        ToastHost::dismissAll();
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        m_root.reset();
        QApplication::processEvents();
        m_head.reset();
        m_bm.reset();
        DialogEnv::setRoot(nullptr);
        BillFixture::TearDown();
    }

    // Adding the picker to the layout makes the window its owner, though a test may delete it
    // earlier. Events are processed so that the layout has settled before click() computes a
    // position from it. The concrete picker type is returned, so callers keep access to its own
    // methods.
    template <class Picker> Picker *place(Picker *picker)
    {
        m_column->addWidget(picker);
        picker->show();
        QApplication::processEvents();
        return picker;
    }

    // A press and release at the centre of w, delivered through the window as the mouse does, so
    // that widgets set to ignore the mouse are passed over.
    void click(QWidget *w)
    {
        // mapTo needs w to be a descendant of the window, which therefore also holds for the
        // drop-down rows, dialog buttons and pages that tests click. The centre must lie inside
        // the 900 by 500 window to be hit.
        QTest::mouseClick(m_root->windowHandle(), Qt::LeftButton, {}, w->mapTo(m_root.get(), w->rect().center()));
        QApplication::processEvents();
    }

    // Opens the combo's list with its drop button, as the user does.
    void openList(ComboSelector *combo) { click(combo->dropButton()); }

    bool waitOpen(ComboSelector *combo)
    {
        // Being open is not enough, as the list can be open while its records are still loading.
        // Gives false after 5 seconds, so callers have to check the result before using the rows.
        return QTest::qWaitFor([&] { return combo->isOpen() && !combo->paging().loading; }, 5000);
    }

    // The first record row of the open list.
    QWidget *firstRecordRow(ComboSelector *combo)
    {
        // The footer counts as a row too, so a list without records can still have a first row.
        // Both that case and a list with no rows give null, which callers check before clicking.
        const QList<QWidget *> rows = combo->dropDownRows();
        return rows.isEmpty() || qobject_cast<ListFooter *>(rows.first()) ? nullptr : rows.first();
    }

    void shot(const QString &name) const
    {
        // Screenshots are taken only when this variable names a directory; otherwise the call does
        // nothing. The result of saving is ignored, so an unwritable directory doesn't fail a
        // test.
        const QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        QDir().mkpath(dir);
        m_root->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
    }

    // Owns the column and the pickers placed in it. Members are destroyed in reverse order, which
    // would free the bill and the notifier before the window, so TearDown resets the three
    // explicitly.
    std::unique_ptr<QWidget> m_root;
    QVBoxLayout *m_column = nullptr;
    std::unique_ptr<BillHeadProvider> m_head;
    std::unique_ptr<BM> m_bm;
    int m_headRedraws = 0;
};

// Runs seven pickers through three statuses, 21 passes in all. Status 0 is the draft; for 1 and 2
// a click must neither focus the field, open the list nor send a request.
TEST_F(BillHeadPickersTest, ListPickersTakeInputOnlyOnADraft)
{
    struct Picker
    {
        const char *name;
        const char *listPath;
        // The constructors differ, as the salesperson and institution pickers take no callback, so
        // each entry wraps its own and hands back the common base.
        std::function<HeadPicker *(BM &, BillHeadProvider &)> make;
    };
    const QList<Picker> pickers = {
        {"customer", "base/customer/list", [](BM &bm, BillHeadProvider &h) { return new ComboCustomer(bm, h, {}); }},
        {"supplier", "base/supplier/list", [](BM &bm, BillHeadProvider &h) { return new ComboSupplier(bm, h, {}); }},
        {"partner", "base/tp/list", [](BM &bm, BillHeadProvider &h) { return new ComboTp(bm, h, {}); }},
        {"warehouse", "base/warehouse/list", [](BM &bm, BillHeadProvider &h) { return new ComboWarehouse(bm, h, {}); }},
        {"second warehouse", "base/warehouse/list",
         [](BM &bm, BillHeadProvider &h) { return new ComboWarehouseEx(bm, h, {}); }},
        {"salesperson", "base/owner/list", [](BM &bm, BillHeadProvider &h) { return new ComboOwner(bm, h); }},
        {"institution", "base/shop/list", [](BM &bm, BillHeadProvider &h) { return new ComboShop(bm, h); }},
    };
    for (const qint64 status : {0, 1, 2}) {
        for (const Picker &p : pickers) {
            SCOPED_TRACE(std::string(p.name) + ", status " + std::to_string(status));
            m_bm->typeId = 7;
            m_bm->status = status;
            // Both warehouse pickers load from the same path, so without clearing, the requests of
            // an earlier pass would be counted in this one.
            server.clearRequests();
            HeadPicker *picker = place(p.make(*m_bm, *m_head));
            ComboSelector *combo = picker->combo();
            ASSERT_NE(combo, nullptr);
            // Clicked in the locked statuses as well: the click goes through the window, so a
            // combo that ignores the mouse really doesn't receive it.
            openList(combo);
            if (status == 0) {
                EXPECT_TRUE(waitOpen(combo));
                EXPECT_FALSE(server.requestsTo(p.listPath).isEmpty());
            } else {
                // Keys cannot reach it either.
                EXPECT_FALSE(combo->editor()->field()->hasFocus());
                QApplication::processEvents();
                EXPECT_FALSE(combo->isOpen());
                EXPECT_TRUE(server.requestsTo(p.listPath).isEmpty());
            }
            // Deleting the picker also takes it out of the column, so the next pass finds the
            // column empty and its picker at the top.
            combo->closeComboList();
            delete picker;
        }
    }
}

// The picker is built while the bill is locked and must unlock in place, without being built
// again.
TEST_F(BillHeadPickersTest, APlacedBillTurnsBackToADraftAtTheNextHeadRedraw)
{
    m_bm->typeId = 4;
    m_bm->status = 1;
    auto *picker = place(new ComboOwner(*m_bm, *m_head));
    EXPECT_TRUE(picker->combo()->testAttribute(Qt::WA_TransparentForMouseEvents));
    m_bm->status = 0;
    // The status was assigned straight on the bill; this notification is what makes the picker
    // look at it again.
    m_head->notifyListeners();
    QApplication::processEvents();
    EXPECT_FALSE(picker->combo()->testAttribute(Qt::WA_TransparentForMouseEvents));
    openList(picker->combo());
    EXPECT_TRUE(waitOpen(picker->combo()));
}

TEST_F(BillHeadPickersTest, CommentIsEditableOnADraftAndOnAPlacedSalesBillOnly)
{
    struct Row
    {
        const char *name;
        qint64 type;
        qint64 status;
        bool editable;
    };
    // Covers the rule from both sides: status 0 is editable for types 4 and 1, status 1 for type 4
    // but not for types 1 and 14, and status 2 not even for type 4.
    const QList<Row> rows = {
        {"sales draft", 4, 0, true},           {"placed sales bill", 4, 1, true}, {"shipped sales bill", 4, 2, false},
        {"placed purchase bill", 1, 1, false}, {"placed receipt", 14, 1, false},  {"purchase draft", 1, 0, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        m_bm->typeId = r.type;
        m_bm->status = r.status;
        // Set anew for each row, since an editable row leaves "原备注x" behind on the shared bill.
        m_bm->comment = QStringLiteral("原备注");
        auto *editor = place(new BillCommentEditor(*m_bm, *m_head));
        EXPECT_EQ(editor->editor()->text(), QStringLiteral("原备注"));
        QWidget *field = editor->editor()->field();
        click(field);
        if (r.editable) {
            EXPECT_EVENTUALLY(field->hasFocus());
            // The click may put the caret inside the text; End moves it behind the last character,
            // so the typed x gives "原备注x".
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClicks(field, QStringLiteral("x"));
            // No Enter and no loss of focus comes before this check, so the editor has to write to
            // the bill as the text changes.
            EXPECT_EQ(m_bm->comment, QStringLiteral("原备注x"));
        } else {
            EXPECT_FALSE(field->hasFocus());
            EXPECT_EQ(m_bm->comment, QStringLiteral("原备注"));
        }
        // Checked for editable and locked rows alike, so the lock must not change the height of
        // the head.
        EXPECT_EQ(editor->height(), 30);
        delete editor;
    }
}

// The goods form's way with a picked customer: a new one is set on the bill, then the head redraws.
QCoro::Task<void> applyPartner(BM *bm, BillHeadProvider *head, TpData tp)
{
    // Choosing the partner already on the bill skips the change but still notifies. The partner is
    // taken by value because the coroutine can suspend here after the caller's reference has gone;
    // the two pointers must stay valid until it resumes.
    if (tp.id != bm->customer.id)
        co_await bm->changeTp(tp);
    head->notifyListeners();
}

TEST_F(BillHeadPickersTest, PickingACustomerGivesItToTheFormAndTheSummaryFollowsTheHead)
{
    // The configuration for type 4 is stored before the picker is built, and the test then expects
    // a summary line to be there from the start.
    BillConfigData cfg;
    cfg.typeId = 4;
    cfg.showDebt = true;
    Firm::billConfigList.insert(4, cfg);
    m_bm->typeId = 4;
    QList<TpData> given;
    auto *picker = place(new ComboCustomer(*m_bm, *m_head, [&](const TpData &tp) {
        // The callback both records the partner and applies it. The returned task is dropped, but
        // a QCoro task starts at once and carries on by itself.
        given << tp;
        applyPartner(m_bm.get(), m_head.get(), tp);
    }));
    ASSERT_NE(picker->summaryLine(), nullptr);
    // No customer is chosen yet, so there is no button; the same check after the pick expects one.
    EXPECT_EQ(picker->summaryLine()->rebuyButton(), nullptr);
    openList(picker->combo());
    ASSERT_TRUE(waitOpen(picker->combo()));
    // The list asks for active customers and the customers' pinned partners.
    const auto lists = server.requestsTo("base/customer/list");
    ASSERT_FALSE(lists.isEmpty());
    EXPECT_EQ(lists.last().query.queryItemValue("status"), QStringLiteral("1"));
    const auto pins = server.requestsTo("base/tp/top");
    ASSERT_FALSE(pins.isEmpty());
    EXPECT_EQ(pins.last().query.queryItemValue("type"), QStringLiteral("1"));

    QWidget *first = firstRecordRow(picker->combo());
    ASSERT_NE(first, nullptr);
    click(first);
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given[0].id, std::optional<qint64>(7));
    EXPECT_EQ(given[0].name, std::optional<QString>(QStringLiteral("王五")));
    // Has to wait, because the notification comes only after changeTp has finished. The callback's
    // own notification accounts for the 1, so the picker must not add a second. The checks below
    // rely on this wait.
    EXPECT_EVENTUALLY_EQ(m_headRedraws, 1);
    EXPECT_EQ(m_bm->customer.id, std::optional<qint64>(7));
    EXPECT_EQ(picker->combo()->text(), QStringLiteral("王五"));
    // Redrawn with the head: the account the bill loaded, and "调单" now that a customer is chosen.
    ASSERT_NE(picker->summaryLine()->summary(), nullptr);
    EXPECT_TRUE(picker->summaryLine()->summary()->plainText().startsWith(QStringLiteral("交易 3 单")));
    EXPECT_NE(picker->summaryLine()->rebuyButton(), nullptr);
    shot(QStringLiteral("combo_customer_picked"));
}

TEST_F(BillHeadPickersTest, ClearingTheCustomerClearsTheBillsPartnerAndTellsTheForm)
{
    m_bm->typeId = 4;
    TpData tp;
    tp.id = 7;
    tp.name = QStringLiteral("王五");
    m_bm->customer = tp;
    // An account is put on the bill, even if a default one, so that its removal can be seen below.
    m_bm->tpAccount = AcntTotalData{};
    QList<TpData> given;
    auto *picker = place(new ComboCustomer(*m_bm, *m_head, [&](const TpData &t) { given << t; }));
    QWidget *field = picker->combo()->editor()->field();
    click(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 3000));
    // Selecting everything first makes the deletion a single edit, in line with the one callback
    // expected below. Deleting "王五" character by character would take two.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_EQ(given.size(), 1);
    EXPECT_FALSE(given[0].id.has_value());
    // The callback only records what it gets, so the picker itself must have emptied the partner
    // and the account on the bill.
    EXPECT_FALSE(m_bm->customer.id.has_value());
    EXPECT_FALSE(m_bm->tpAccount.has_value());
    picker->combo()->closeComboList();
}

TEST_F(BillHeadPickersTest, PickingAWarehouseRedrawsTheHeadAndASalespersonDoesNot)
{
    m_bm->typeId = 1;
    QList<WhseData> given;
    // The callback sets the warehouse but doesn't notify, so the redraw counted below has to come
    // from the picker.
    auto *warehouse = place(new ComboWarehouse(*m_bm, *m_head, [&](const WhseData &w) {
        given << w;
        m_bm->setWarehouse(w);
    }));
    auto *owner = place(new ComboOwner(*m_bm, *m_head));
    auto *title = warehouse->combo()->findChild<QLabel *>(QStringLiteral("headFieldTitle"));
    ASSERT_NE(title, nullptr);
    // The title depends on the bill type; type 1 brings goods in and so names the receiving
    // warehouse.
    EXPECT_EQ(title->text(), QStringLiteral("入货仓："));

    openList(owner->combo());
    ASSERT_TRUE(waitOpen(owner->combo()));
    ASSERT_NE(firstRecordRow(owner->combo()), nullptr);
    click(firstRecordRow(owner->combo()));
    // There is no callback here: the salesperson picker writes id and name to the bill itself, and
    // the counter stays at 0.
    EXPECT_EQ(m_bm->owner.id, std::optional<qint64>(5));
    EXPECT_EQ(m_bm->owner.name, std::optional<QString>(QStringLiteral("李四")));
    EXPECT_EQ(m_headRedraws, 0);

    openList(warehouse->combo());
    ASSERT_TRUE(waitOpen(warehouse->combo()));
    ASSERT_NE(firstRecordRow(warehouse->combo()), nullptr);
    click(firstRecordRow(warehouse->combo()));
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given[0].id, std::optional<qint64>(3));
    EXPECT_EQ(m_bm->warehouse().id, std::optional<qint64>(3));
    // Goes from 0 to 1, so this single notification belongs to the warehouse pick alone.
    EXPECT_EQ(m_headRedraws, 1);
    // Every head picker reads the bill again on the redraw.
    EXPECT_EQ(warehouse->combo()->text(), QStringLiteral("二号仓"));
    EXPECT_EQ(owner->combo()->text(), QStringLiteral("李四"));
}

// The picker writes straight to the bill and leaves the head alone. Adding a new institution,
// tested further down, does redraw it.
TEST_F(BillHeadPickersTest, PickingAnInstitutionSetsItsIdAndName)
{
    m_bm->typeId = 17;
    auto *shop = place(new ComboShop(*m_bm, *m_head));
    auto *title = shop->combo()->findChild<QLabel *>(QStringLiteral("headFieldTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("机　构："));
    openList(shop->combo());
    ASSERT_TRUE(waitOpen(shop->combo()));
    ASSERT_NE(firstRecordRow(shop->combo()), nullptr);
    click(firstRecordRow(shop->combo()));
    EXPECT_EQ(m_bm->shopId, 6);
    EXPECT_EQ(m_bm->shopName, QStringLiteral("西区店"));
    EXPECT_EQ(m_headRedraws, 0);
}

// Unlike the customer test, whose callback applies the partner, the callback here only records it.
// Id 9 can therefore reach the bill only through the picker.
TEST_F(BillHeadPickersTest, PartnerPickerSetsThePartnerOnTheBillItself)
{
    m_bm->typeId = 15;
    QList<TpData> given;
    auto *picker = place(new ComboTp(*m_bm, *m_head, [&](const TpData &tp) { given << tp; }));
    openList(picker->combo());
    ASSERT_TRUE(waitOpen(picker->combo()));
    const auto lists = server.requestsTo("base/tp/list");
    ASSERT_FALSE(lists.isEmpty());
    // The comma may travel percent-encoded, as "0%2C1", so the value is fully decoded before the
    // comparison.
    EXPECT_EQ(lists.last().query.queryItemValue("type_list", QUrl::FullyDecoded), QStringLiteral("0,1"));
    ASSERT_NE(firstRecordRow(picker->combo()), nullptr);
    click(firstRecordRow(picker->combo()));
    EXPECT_EVENTUALLY_EQ(given.size(), qsizetype(1));
    EXPECT_EQ(m_bm->customer.id, std::optional<qint64>(9));
    EXPECT_EQ(picker->combo()->text(), QStringLiteral("赵六"));
}

TEST_F(BillHeadPickersTest, AddingAnInstitutionSavesItAndRedrawsTheHead)
{
    // The bill starts with another institution, so the change from 1 to 21 shows that the saved
    // record replaced it.
    m_bm->typeId = 17;
    m_bm->shopId = 1;
    m_bm->shopName = QStringLiteral("总店");
    // Saving uses the same path as the list, told apart by the method. The id 21 exists only in
    // this reply, so finding it on the bill proves that the reply was used.
    server.onJson("POST", "base/shop/list", ok(Json::array({row(21, "东区店", "code", "B21")})));
    auto *shop = place(new ComboShop(*m_bm, *m_head));
    openList(shop->combo());
    ASSERT_TRUE(waitOpen(shop->combo()));
    // The entry in the drop-down that starts adding a record; the tests find it by its object
    // name.
    auto *notFound = shop->combo()->dropDown()->findChild<QWidget *>(QStringLiteral("comboNotFound"));
    ASSERT_NE(notFound, nullptr);
    click(notFound);
    // The input dialog "请输入机构名称" takes the name.
    EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty());
    EXPECT_EVENTUALLY(QApplication::focusWidget() != nullptr);
    // The waiting checks above don't stop the test when they fail, so this one guards the calls
    // that use the focus widget.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    typeText(QApplication::focusWidget(), QStringLiteral("东区店"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(m_bm->shopId, qint64(21));
    EXPECT_EQ(m_bm->shopName, QStringLiteral("东区店"));
    EXPECT_EQ(m_headRedraws, 1);
    // Holds the list's GET requests as well as the POST. Taking the last one works because saving
    // is the latest request to this path.
    const auto posts = server.requestsTo("base/shop/list");
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_EQ(jsonMemberText(posts.last().bodyJson(), "name"), QStringLiteral("东区店"));
    EXPECT_EQ(shop->combo()->text(), QStringLiteral("东区店"));
}

// Adding a warehouse goes through the warehouse editor, opened over the form.
TEST_F(BillHeadPickersTest, AddingAWarehouseSetsItOnTheBillAndRedrawsTheHead)
{
    // The callback is empty in this test, so warehouse 12 must be put on the bill without the
    // form's help.
    m_bm->typeId = 1;
    m_bm->setWarehouse(whse(1, QStringLiteral("一号仓")));
    server.onJson("POST", "base/warehouse/list", ok(Json::array({row(12, "新仓", "code", "W12")})));
    auto *warehouse = place(new ComboWarehouse(*m_bm, *m_head, {}));
    // The form's screens below the head.
    Routes::resetForTest();
    // Placed in the same window so that click() can reach the pages opened in it. The stretch of 1
    // gives it the height left below the picker.
    m_column->addWidget(FormRoutes::inst().navigatorKey(), 1);
    // A plain label serves as the bottom screen. While it is on top the casts below give null, so
    // a non-null page means that the editor has opened.
    FormRoutes::inst().removeUntil(new QLabel(QStringLiteral("form")));
    QApplication::processEvents();
    openList(warehouse->combo());
    ASSERT_TRUE(waitOpen(warehouse->combo()));
    auto *notFound = warehouse->combo()->dropDown()->findChild<QWidget *>(QStringLiteral("comboNotFound"));
    ASSERT_NE(notFound, nullptr);
    click(notFound);
    QApplication::processEvents();
    WarehouseInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<WarehouseInfoPage *>(FormRoutes::inst().navigatorKey()->top())));
    ASSERT_NE(page, nullptr);
    // The page can be on top before its name field exists, so the field is waited for separately.
    EXPECT_EVENTUALLY(page->nameField() != nullptr);
    ASSERT_NE(page->nameField(), nullptr);
    click(page->nameField()->field());
    typeText(page->nameField()->field(), QStringLiteral("新仓"));
    shot(QStringLiteral("warehouse_info_page"));
    // Alt+S saves the page.
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY_EQ(m_bm->warehouse().id, std::optional<qint64>(12));
    EXPECT_EQ(m_headRedraws, 1);
    EXPECT_EQ(warehouse->combo()->text(), QStringLiteral("新仓"));
    QStringList posted;
    // Loading the list uses the same path, so only POST requests are gathered. The comparison
    // below then also proves that the warehouse was saved exactly once.
    for (const auto &r : server.requestsTo("base/warehouse/list"))
        if (r.method == QStringLiteral("POST"))
            posted << jsonMemberText(r.bodyJson(), "name");
    EXPECT_EQ(posted, QStringList{QStringLiteral("新仓")});
    // Takes the navigator out of the column, which doesn't delete it, before the routes are reset
    // for the next test.
    m_column->removeWidget(FormRoutes::inst().navigatorKey());
    Routes::resetForTest();
}

// A customer missing from the list is made in the customer editor, named with the typed text, and
// handed to the form once saved.
TEST_F(BillHeadPickersTest, AddingACustomerOpensTheEditorWithTheTypedName)
{
    // Works on a copy, so that modifyTp is the only part of the firm's data that changes.
    FirmData data = Firm::data;
    data.modifyTp = true;
    Firm::data = data;
    m_bm->typeId = 4;
    server.onJson("POST", "base/customer/list", ok(Json::array({row(31, "新客户", "tel", "")})));
    // Nobody is found by the name: the footer hands the typed text on.
    server.on("GET", "base/customer/list", [](const StandinServer::Request &r) {
        // Replaces the reply from SetUp. A request with "q" finds nobody, while the plain list
        // still holds "王五", so the empty result comes from the search.
        return StandinServer::Reply::json(
            ok(r.query.hasQueryItem("q") ? Json::array() : Json::array({row(7, "王五", "tel", "13900001111")})));
    });
    QList<TpData> given;
    auto *picker = place(new ComboCustomer(*m_bm, *m_head, [&](const TpData &tp) { given << tp; }));
    Routes::resetForTest();
    m_column->addWidget(FormRoutes::inst().navigatorKey(), 1);
    FormRoutes::inst().removeUntil(new QLabel(QStringLiteral("form")));
    QApplication::processEvents();

    QWidget *field = picker->combo()->editor()->field();
    click(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 3000));
    typeText(field, QStringLiteral("新客户"));
    // Typed text is not searched for at once. Without this wait, waitOpen could be satisfied by
    // the list loaded before the typing, and the click would come too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->combo()->pendingChanges() == 0; }, 5000));
    ASSERT_TRUE(waitOpen(picker->combo()));
    auto *notFound = picker->combo()->dropDown()->findChild<QWidget *>(QStringLiteral("comboNotFound"));
    ASSERT_NE(notFound, nullptr);
    click(notFound);
    CustomerInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<CustomerInfoPage *>(FormRoutes::inst().navigatorKey()->top())));
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(page->nameField() != nullptr);
    ASSERT_NE(page->nameField(), nullptr);
    // Nothing has been typed into the page yet, so the name must have come from the picker's
    // field.
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("新客户"));
    shot(QStringLiteral("customer_info_page"));
    click(page->nameField()->field());
    QTest::keyClick(page->nameField()->field(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY_EQ(given.size(), qsizetype(1));
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given[0].id, std::optional<qint64>(31));
    EXPECT_EQ(given[0].name, std::optional<QString>(QStringLiteral("新客户")));
    // Polled on its own, because the page may still be closing when the callback has already run.
    EXPECT_EVENTUALLY(!qobject_cast<CustomerInfoPage *>(FormRoutes::inst().navigatorKey()->top()));
    m_column->removeWidget(FormRoutes::inst().navigatorKey());
    Routes::resetForTest();
}

// "调单" opens the import page on the bill and hands what it closes with to the form.
TEST_F(BillHeadPickersTest, RebuyHandsThePickedLinesToTheImportCallback)
{
    BillConfigData cfg;
    cfg.typeId = 4;
    cfg.showDebt = true;
    Firm::billConfigList.insert(4, cfg);
    m_bm->typeId = 4;
    TpData tp;
    tp.id = 7;
    tp.name = QStringLiteral("王五");
    // Set before the picker is built, so the button is expected right away, without a pick or a
    // redraw.
    m_bm->customer = tp;
    // A line of 3 with nothing arrived and a unit rate of 1; the last check expects the same 3 as
    // orderQty after the fill button has been clicked.
    const Json detail{{"cart_state", 0}, {"spec_id", 10}, {"qty", 3}, {"arrive_qty", 0}, {"unit_rate", 1}};
    const Json line{{"id", 1},  {"goods_id", 11},       {"default_spec_id", 10},          {"default_spec_name", "默认"},
                    {"qty", 3}, {"goods_name", "毛巾"}, {"detail", Json::array({detail})}};
    server.onJson("GET", "bill/rebuy/import",
                  ok(Json::array({Json{{"id", 90}, {"type_id", 6}, {"qty", 3}, {"row", Json::array({line})}}})));
    // The outer list counts the calls of the callback, the inner one holds the bills handed over
    // in each call.
    QList<QList<BillImportData>> imported;
    auto *picker =
        place(new ComboCustomer(*m_bm, *m_head, {}, [&](const QList<BillImportData> &bills) { imported << bills; }));
    Routes::resetForTest();
    m_column->addWidget(FormRoutes::inst().navigatorKey(), 1);
    FormRoutes::inst().removeUntil(new QLabel(QStringLiteral("form")));
    QApplication::processEvents();

    ASSERT_NE(picker->summaryLine()->rebuyButton(), nullptr);
    click(picker->summaryLine()->rebuyButton());
    ImportBillPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<ImportBillPage *>(FormRoutes::inst().navigatorKey()->top())));
    ASSERT_NE(page, nullptr);
    // The page loads its bills and the account total, and both must be there before the fill
    // button is clicked.
    EXPECT_EVENTUALLY(page->listData.size() == 1 && page->accountTotal().has_value());
    QApplication::processEvents();
    auto *fill = page->findChild<ExIconButton *>(QStringLiteral("importFillBill"));
    ASSERT_NE(fill, nullptr);
    // Fill comes before save, since save hands over the lines as they stand at that moment.
    click(fill);
    auto *save = page->findChild<ExIconButton *>(QStringLiteral("importSave"));
    ASSERT_NE(save, nullptr);
    click(save);
    EXPECT_EVENTUALLY_EQ(imported.size(), qsizetype(1));
    ASSERT_EQ(imported.size(), 1);
    ASSERT_EQ(imported[0].size(), 1);
    // Bill 90 holds one line with one detail, so the first index at each level reaches the
    // quantity.
    EXPECT_EQ(qint64(imported[0][0].id), 90);
    EXPECT_DOUBLE_EQ(imported[0][0].row[0].detail[0].orderQty, 3);
    m_column->removeWidget(FormRoutes::inst().navigatorKey());
    Routes::resetForTest();
}

} // namespace
