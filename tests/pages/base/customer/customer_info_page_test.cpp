/*
 * Drives the customer editor page through real key presses and clicks against an in-process HTTP
 * server, then judges it by what the user sees, the requests that arrived and the result the page
 * closes with. SetUp installs default answers for the endpoints the page reads, and a test
 * registers another answer for the same path before the step that needs it. Saving runs
 * asynchronously, so nearly each action is followed by a wait on a visible effect before anything
 * is counted. Firm, session, file dialog and file opener are process-wide state that SetUp or a
 * test changes, and a change left behind reaches the next test.
 */
#include "pages/base/customer/customer_info_page.h"

#include "entity/base/pub_select_item.h"
#include "forms/bill/common/screen_fixture.h"
#include "forms/report/statement/statement_detail_form.h"
#include "model/cust_info_model.h"
#include "pages/base/customer/info_address_page.h"
#include "pages/base/customer/info_label_page.h"
#include "pages/base/customer/points_list_page.h"
#include "platform/file_opener.h"
#include "support/recording_opener.h"
#include "partner_editor_fixture.h"
#include "network/server_area.h"
#include "support/signature_check.h"
#include "support/test_paths.h"
#include "sys_routes.h"
#include "util/qstring_print.h"
#include "util/session.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/screen/page_parts.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/text/total_text.h"
#include "support/object_store_standin.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Helpers find widgets by object name among those shown now, so a null result also serves as proof
// that a row is absent. Several helpers contain ASSERT macros, which is why they return void: a
// fatal failure leaves only the helper, and the test body carries on after it.
class CustomerInfoPageTest : public PartnerEditorFixture<CustomerInfoPage>
{
protected:
    void SetUp() override
    {
        PartnerEditorFixture::SetUp();
        // The first level is also the default, so a new customer shows "零售价" and sends level_id 1.
        // Tests that pick a level by tile index rely on this order: index 1 is "批发价", id 2.
        Firm::priceLevelList = {level(1, "零售价", "R"), level(2, "批发价", "S")};
        Firm::defaultPriceLevel = Firm::priceLevelList.first();
        // The session is copied, changed and set back whole. The firm id 88 comes back later as
        // the folder in stored picture names, "customer/88/...".
        Session s = session();
        s.firmId = 88;
        setSession(std::move(s));
        servePicturesFromStandin();
        serveObjectStore();
        // Links and phone numbers are recorded in opener instead of being handed to the desktop.
        // FileOpener keeps the address of this member, so TearDown has to unhook it before the
        // fixture object goes away.
        FileOpener::setForTest(&opener);
        QGuiApplication::clipboard()->clear();

        server.onJson("GET", "report/account/total", ok(Json{{"bill_count", 0}, {"acnt_count", 0}}));
        server.onJson("GET", "base/customer/label", ok(Json::array({Json{{"id", 3}, {"name", "大客户"}}})));
        server.onJson("GET", "base/customer/address",
                      ok(Json::array({Json{{"id", 9}, {"address", "一路1号"}, {"linkman", "张三"}, {"tel", "138"},
                                           {"tp_id", 7}, {"def_address", true}}})));
        server.onJson("GET", "mall/points/total", ok(Json{{"total_points", 66}}));
        // The answer is the name of the partner that already holds the phone number. An empty one
        // means no duplicate, so saves go through without a question unless a test answers with a
        // name.
        server.onJson("GET", "base/tp/duplicate_check", ok(""));
        // The saved record as the server answers it: the id given (31 for a new one) and the name.
        server.on("POST", "base/customer/list", [](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            // A null id marks a new record and is answered with 31, while a stored customer gets
            // its own id back, for example 7. The reply carries nothing but id and name, so
            // whatever else a test finds in the page's result was filled in by the page.
            const Json id = body["id"].is_null() ? Json(31) : body["id"];
            return StandinServer::Reply::json(ok(Json::array({Json{{"id", id}, {"name", body["name"]}}})));
        });
    }

    void TearDown() override
    {
        FileOpener::setForTest(nullptr);
        fileDialogSeam() = FileDialogSeam{};
        Firm::defaultPriceLevel.reset();
        Session s = session();
        s.firmId.reset();
        setSession(std::move(s));
        BillScreenFixture::TearDown();
    }

    // The object store under "cos/" beside the signed API: signatures for names, deletes, and
    // uploads answered at once.
    void serveObjectStore()
    {
        ::serveObjectStore(server, m_signKey);
        // The address is written into the area entry first and that entry is then made current, so
        // uploads arrive on the test server under "cos/". The avatar test recognises them by that
        // path prefix.
        ServerArea::list()[0].cosUrl = server.root(QStringLiteral("cos"));
        ServerArea::changeArea(ServerArea::list()[0]);
        // Changing the area points the client at the area's own server again.
        http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
    }

    // Names and types come in as UTF-8 bytes and are decoded explicitly, which keeps the Chinese
    // level names intact whatever the system's local encoding is.
    static PriceLevelData level(qint64 id, const char *name, const char *type)
    {
        PriceLevelData p;
        p.firmId = 88;
        p.id = id;
        p.name = QString::fromUtf8(name);
        p.sys = false;
        p.type = QString::fromUtf8(type);
        return p;
    }

    // The values are chosen so that mix-ups show: opening debt 12.5 against running debt 80, 15
    // settle days against the 30 of a new customer, level 2 against the default level 1. The id 7
    // is the one the default address carries as tp_id.
    static CustomerData stored()
    {
        CustomerData c;
        c.id = 7;
        c.name = QStringLiteral("甲");
        c.tel = QStringLiteral("13800000000");
        c.email = QStringLiteral("j@x.cn");
        c.iniDebt = 12.5;
        c.debt = 80;
        c.discount = 1;
        c.settleDays = 15;
        c.levelId = 2;
        c.levelName = QStringLiteral("批发价");
        c.ownerId = 4;
        c.ownerName = QStringLiteral("小王");
        c.status = 1;
        c.birthday = QStringLiteral("1990-03-04");
        return c;
    }

    // Returns null when no such field is visible. One test uses that to check that the opening
    // debt can't be edited, so callers expecting a field will dereference null if it is missing.
    TextEditor *editor(const char *name) const
    {
        auto *item = visible<ItemEditor>(QString::fromLatin1(name));
        return item ? item->editor() : nullptr;
    }

    // A missing row and a row without a value text both give an empty string, so compare with the
    // text expected in the row rather than with an empty one.
    QString valueOf(const char *name) const
    {
        auto *item = visible<ClickItem>(QString::fromLatin1(name));
        return item && item->valueText() ? item->valueText()->plainText() : QString();
    }

    void type(const char *name, const QString &text)
    {
        TextEditor *e = editor(name);
        ASSERT_NE(e, nullptr) << name;
        QWidget *field = e->field();
        field->setFocus();
        // Select-all and Backspace remove the present text before typing, so the call replaces and
        // never appends. With an empty text it just clears the field, which is how the tests
        // produce an empty discount or empty settle days.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
    }

    void tap(const char *name)
    {
        auto *item = visible<ClickItem>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        // The click goes to the value part of the row, not to the middle of the whole item.
        click(item->valueArea());
    }

    static void altS(CustomerInfoPage *page)
    {
        // The shortcut goes to the focused widget if it lies inside the page, and otherwise to the
        // page itself, for instance after a closed dialog took the focus elsewhere. The call only
        // presses the key; the save it starts is still running when it returns, so callers wait
        // for its effect.
        QWidget *target = page->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : page;
        QTest::keyClick(target, Qt::Key_S, Qt::AltModifier);
    }

    // Types into the address page on top and saves it; it is gone again afterwards.
    void fillAddress(CustomerInfoPage *page, const QString &linkman, const QString &address)
    {
        InfoAddressPage *editor = nullptr;
        // The assignment inside the condition is repeated with each poll, so editor holds the
        // address page once the route has come up. The ASSERT after it stops the helper if it
        // never did.
        EXPECT_EVENTUALLY((editor = qobject_cast<InfoAddressPage *>(Routes::inst().navigatorKey()->top())));
        ASSERT_NE(editor, nullptr);
        // A floating window that closed leaves the offscreen window inactive; the keys need it active.
        root()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(root()));
        // Both fields are emptied first, so the same helper serves a blank address and the change
        // of an existing one.
        for (auto [f, text] : {std::pair{InfoAddressPage::Linkman, linkman}, std::pair{InfoAddressPage::Address, address}}) {
            QWidget *field = editor->field(f)->field();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            typeText(field, text);
        }
        QTest::keyClick(editor->field(InfoAddressPage::Address)->field(), Qt::Key_S, Qt::AltModifier);
        // Returning only when the customer page is on top again lets a caller go straight on to
        // click in it.
        EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);
    }

    void chooseTile(int index)
    {
        // The index counts from zero, so the sheet must show at least index + 1 tiles. The list is
        // read again after the wait, because the one seen while polling may have been shorter.
        EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("sheetTile")).size() > index);
        const auto tiles = shown<QWidget>(QStringLiteral("sheetTile"));
        ASSERT_GT(tiles.size(), index);
        click(tiles.at(index));
    }

    // Null while no question is open, so the same call serves to wait for a question to appear and
    // for it to go.
    SuperRichText *question() const { return visible<SuperRichText>(QStringLiteral("confirmMessage")); }

    void answer(bool yes)
    {
        EXPECT_EVENTUALLY(question() != nullptr);
        click(visible(yes ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton")));
        // The click only starts the closing. Waiting for the message to vanish and then running
        // the pending events lets the page act on the answer before the caller looks at it.
        EXPECT_EVENTUALLY(question() == nullptr);
        QApplication::processEvents();
    }

    // The same path could be asked with other methods, so only POST requests count as saves. The
    // bodies come in the order they were received, which lets a test compare the first save with
    // the second.
    QList<Json> saves() const
    {
        QList<Json> out;
        for (const auto &r : server.requestsTo(QStringLiteral("base/customer/list")))
            if (r.method == "POST")
                out << r.bodyJson();
        return out;
    }

    // Saves a picture of the window among the test artefacts.
    void keepShot(const QString &name) const
    {
        // Pending layout and paint events are handled before the window is grabbed, so the picture
        // shows the settled page.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    RecordingOpener opener;
};

// A new customer sends the body's fifteen keys in order; the numbers are read from the texts as
// typed: an empty discount is 1, an empty settle-days field 0, the opening debt up to ten digits.
TEST_F(CustomerInfoPageTest, NewCustomerSendsTheTypedNumbers)
{
    // An empty debt and the other empty texts mean different things here: with an empty debt the
    // field isn't touched and keeps its "0.0", while an empty discount or settleDays is typed and
    // so clears its field.
    struct Row
    {
        const char *name;
        QString debt, discount, settleDays;
        double iniDebt, sentDiscount;
        qint64 sentDays;
    };
    // The second row holds the lowest debt that is accepted, -9999999999 with ten digits. Its
    // cleared settle days are sent as 0, not as the 30 the field showed at first, while the
    // cleared discount of the first row is sent as 1.
    const std::vector<Row> rows{
        {"defaults", {}, {}, QStringLiteral("30"), 0.0, 1.0, 30},
        {"empty_days", QStringLiteral("-9999999999"), QStringLiteral("0.85"), {}, -9999999999.0, 0.85, 0},
        {"typed", QStringLiteral("12.5"), QStringLiteral("0.9"), QStringLiteral("45"), 12.5, 0.9, 45},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row expects exactly one save, so the requests of the row before must be forgotten
        // first.
        server.clearRequests();
        CustomerInfoPage *page = open({});
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(editor("customerIniDebt")->text(), QStringLiteral("0.0"));
        EXPECT_EQ(editor("customerSettleDays")->text(), QStringLiteral("30"));
        EXPECT_EQ(valueOf("customerLevel"), QStringLiteral("零售价"));
        // A new customer is typed from its name on.
        EXPECT_EVENTUALLY(page->nameField()->field()->hasFocus());
        // The spaces around the name are typed on purpose: the body must carry "新客户" without them.
        type("customerName", QStringLiteral(" 新客户 "));
        if (!r.debt.isEmpty())
            type("customerIniDebt", r.debt);
        type("customerDiscount", r.discount);
        type("customerSettleDays", r.settleDays);
        altS(page);
        EXPECT_EVENTUALLY(outcome->closed);
        ASSERT_TRUE(outcome->result.canConvert<CustomerData>());
        const CustomerData saved = outcome->result.value<CustomerData>();
        EXPECT_EQ(saved.id.get(), 31);
        // The server's reply has no level name, so this one was added to the result by the page
        // from the chosen level.
        EXPECT_EQ(saved.levelName, std::optional<QString>(QStringLiteral("零售价")));
        ASSERT_EQ(saves().size(), 1);
        const Json body = saves().first();
        QStringList keys;
        // The loop yields the order of the keys in the body, which works because Json keeps them
        // as they came. A type that sorts its keys would put addr_list first and fail the
        // comparison.
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        EXPECT_EQ(keys, (QStringList{"id", "name", "tel", "ini_debt", "discount", "level_id", "comment", "birthday",
                                     "status", "owner_id", "img", "label_list", "addr_list", "settle_days", "email"}));
        EXPECT_TRUE(body["id"].is_null());
        EXPECT_EQ(body["name"], "新客户");
        EXPECT_EQ(body["ini_debt"].get<double>(), r.iniDebt);
        EXPECT_EQ(body["discount"].get<double>(), r.sentDiscount);
        EXPECT_EQ(body["settle_days"].get<qint64>(), r.sentDays);
        EXPECT_EQ(body["level_id"], 1);
        EXPECT_EQ(body["status"], 1);
        EXPECT_EQ(body["img"], "");
        EXPECT_TRUE(body["owner_id"].is_null());
        EXPECT_TRUE(ui->toasts.size() > 0 && ui->toasts.last().message == QStringLiteral("新客户保存成功!") &&
                    ui->toasts.last().durationMs == 1000);
    }
}

// The checks that stop a save before the POST: an empty name, a debt beyond ten digits either way,
// and a declined duplicate-phone question; every field keeps what was typed.
TEST_F(CustomerInfoPageTest, ChecksStopTheSaveAndKeepTheFields)
{
    CustomerInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    // A name of nothing but spaces counts as empty, since it is trimmed before the check.
    type("customerName", QStringLiteral("  "));
    altS(page);
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("必须输入客户名")});

    type("customerName", QStringLiteral("乙"));
    // Eleven digits, one more than the largest accepted amount of 9999999999, tried with both
    // signs. Together with the accepted -9999999999 of the test above this pins the lower limit
    // exactly.
    for (const QString &debt : {QStringLiteral("10000000000"), QStringLiteral("-10000000000")}) {
        // Without this the toast of the earlier check would satisfy the wait at once, and the
        // comparison would see two texts.
        ui->toasts.clear();
        type("customerIniDebt", debt);
        altS(page);
        EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
        EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("期初欠款金额过大，无法保存！")});
    }
    EXPECT_TRUE(saves().isEmpty());

    server.onJson("GET", "base/tp/duplicate_check", ok("丙"));
    type("customerIniDebt", QStringLiteral("5"));
    type("customerTel", QStringLiteral("139"));
    type("customerEmail", QStringLiteral("y@x.cn"));
    type("customerComment", QStringLiteral("老朋友"));
    // The answer is set up before the save, because this question goes through ui, which answers
    // by itself and notes the text in confirms. No dialog has to be clicked here, unlike the
    // questions handled by answer().
    ui->answerConfirm(false);
    altS(page);
    // Waiting for saving() to end matters as much as the question: a look at the requests while
    // the save is still under way would find no POST whether or not one was about to follow.
    EXPECT_EVENTUALLY(!ui->confirms.isEmpty() && !page->saving());
    EXPECT_EQ(ui->confirms, QStringList{QStringLiteral("当前录入的客户电话与【丙】的电话重复，确认继续保存吗？")});
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("乙"));
    EXPECT_EQ(page->telField()->text(), QStringLiteral("139"));
    EXPECT_EQ(editor("customerIniDebt")->text(), QStringLiteral("5"));
    EXPECT_EQ(editor("customerEmail")->text(), QStringLiteral("y@x.cn"));
    EXPECT_EQ(editor("customerComment")->text(), QStringLiteral("老朋友"));
}

// A stored customer with bills shows its running balance with "去收款" instead of the opening debt,
// which still travels in the save; a discount of 1 shows empty; a level the firm no longer lists
// shows the record's name and is saved unchanged.
TEST_F(CustomerInfoPageTest, StoredCustomerShowsItsBalanceAndKeepsWhatItCannotShow)
{
    // The counts and sums reappear in the trade row as "交易3单120.5，收款1笔40". A bill count above zero
    // is what replaces the editable opening debt with the running balance.
    server.onJson("GET", "report/account/total",
                  ok(Json{{"bill_count", 3}, {"bill_total", 120.5}, {"acnt_count", 1}, {"acnt_total", 40}}));
    CustomerData c = stored();
    // The firm lists only levels 1 and 2, so 99 can't be found there and the name has to come from
    // the record.
    c.levelId = 99;
    c.levelName = QStringLiteral("旧价");
    CustomerInfoPage *page = open({.customer = c});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(editor("customerIniDebt"), nullptr);
    ASSERT_NE(visible<TotalText>(QStringLiteral("customerDebtTotal")), nullptr);
    EXPECT_EQ(visible<TotalText>(QStringLiteral("customerDebtTotal"))->amountText(), QStringLiteral("80"));
    EXPECT_NE(visible(QStringLiteral("customerReceipt")), nullptr);
    EXPECT_EQ(editor("customerDiscount")->text(), QString());
    EXPECT_EQ(valueOf("customerLevel"), QStringLiteral("旧价"));
    EXPECT_EQ(valueOf("customerTrade"), QStringLiteral("交易3单120.5，收款1笔40"));
    EXPECT_EQ(valueOf("customerPoints"), QStringLiteral("66"));
    EXPECT_EQ(valueOf("customerBirthday"), QStringLiteral("1990-03-04"));
    EXPECT_EQ(valueOf("customerOwner"), QStringLiteral("小王"));
    EXPECT_EQ(shown<QWidget>(QStringLiteral("customerLabelChip")).size(), 1);
    EXPECT_EQ(shown<QWidget>(QStringLiteral("customerAddress")).size(), 1);
    EXPECT_TRUE(visible<StatusBar>(QStringLiteral("customerStatus"))->status());
    keepShot(QStringLiteral("customer-info-page-stored"));

    server.clearRequests();
    altS(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    const Json body = saves().first();
    EXPECT_EQ(body["id"], 7);
    // The page has no field for the opening debt here, so 12.5 must have been carried over from
    // the record and not read from a text. Likewise the discount is sent as 1 although its field
    // is empty.
    EXPECT_EQ(body["ini_debt"].get<double>(), 12.5);
    EXPECT_EQ(body["discount"].get<double>(), 1.0);
    EXPECT_EQ(body["level_id"], 99);
    EXPECT_EQ(body["owner_id"], 4);
    EXPECT_EQ(body["label_list"], Json::array({3}));
    EXPECT_EQ(body["addr_list"].size(), 1u);
    EXPECT_EQ(body["birthday"], "1990-03-04");
    const CustomerData saved = outcome->result.value<CustomerData>();
    // These names are absent from the server's reply and come from the page: the level and owner
    // names of the record, and the labels as names although the save sent them as ids.
    EXPECT_EQ(saved.levelName, std::optional<QString>(QStringLiteral("旧价")));
    EXPECT_EQ(saved.ownerName, std::optional<QString>(QStringLiteral("小王")));
    EXPECT_EQ(saved.labels, std::optional<QString>(QStringLiteral("大客户")));
}

// The labels and addresses of a stored customer go back whole with its save: pressed while they
// are still being read, the save is refused with a word and sends nothing; once they are in it
// sends them.
TEST_F(CustomerInfoPageTest, ASaveWaitsUntilTheLabelsAndAddressesAreIn)
{
    server.on("GET", "base/customer/address", [](const StandinServer::Request &) {
        auto reply = StandinServer::Reply::json(ok(Json::array(
            {Json{{"id", 9}, {"address", "一路1号"}, {"linkman", "张三"}, {"tel", "138"}, {"tp_id", 7}}})));
        // A held reply is kept back until releaseHeld(), which freezes the page in the middle of
        // its loading for as long as the test needs.
        reply.held = true;
        return reply;
    });
    // The base fixture's open() is called with its own readiness condition, the existence of the
    // name field. The address reply is held, so a wait for a fully loaded page would not end.
    auto *page = RouteScreenFixture::open<CustomerInfoPage>({.customer = stored()},
                                                            [](CustomerInfoPage *p) { return p->nameField() != nullptr; });
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    EXPECT_FALSE(page->loaded());
    altS(page);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("客户资料正在加载，请稍后再保存")));
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_FALSE(outcome->closed);

    // The returned number is the count of replies let go. Exactly one shows that the refused save
    // did not start a second reading of the addresses.
    EXPECT_EQ(server.releaseHeld(), 1);
    EXPECT_EVENTUALLY(page->loaded());
    altS(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().first()["label_list"], Json::array({3}));
    ASSERT_EQ(saves().first()["addr_list"].size(), 1u);
    EXPECT_EQ(saves().first()["addr_list"][0]["id"], 9);
}

// A reading of the labels that failed would make the save wipe them: the save offers to read them
// again and sends nothing; read again, they are shown for checking, and the next save sends them.
TEST_F(CustomerInfoPageTest, AFailedReadingIsReadAgainBeforeASave)
{
    // A retCode of -1 makes this a reply that arrives but reports failure, so the page has
    // finished loading and yet has no labels.
    server.onJson("GET", "base/customer/label", Json{{"retCode", -1}, {"msg", "服务器忙"}});
    CustomerInfoPage *page = open({.customer = stored()});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("customerLabelChip")).isEmpty());
    const QString offer = QStringLiteral("客户的属性或收货地址没有加载成功，需重新加载后才能保存，现在重新加载吗？");

    // Declined, and then accepted while the server still fails: nothing is sent either time.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        ui->confirms.clear();
        ui->answerConfirm(yes);
        altS(page);
        EXPECT_EVENTUALLY(!ui->confirms.isEmpty() && !page->saving());
        EXPECT_EQ(ui->confirms, QStringList{offer});
        EXPECT_TRUE(saves().isEmpty());
        EXPECT_FALSE(outcome->closed);
    }
    // One reading when the page opened and one after the accepted offer make two. The declined
    // offer must not read anything, or there would be three.
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/customer/label")).size(), 2);

    server.onJson("GET", "base/customer/label", ok(Json::array({Json{{"id", 3}, {"name", "大客户"}}})));
    ui->answerConfirm(true);
    altS(page);
    // The successful reading ends this save attempt with a message instead of a POST, so the user
    // sees the labels before they are written. It takes another Alt+S to send them.
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("客户资料已重新加载，请核对后再保存")));
    EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("customerLabelChip")).size() == 1);
    EXPECT_TRUE(saves().isEmpty());
    keepShot(QStringLiteral("customer-info-page-read-again"));

    altS(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    EXPECT_EQ(saves().first()["label_list"], Json::array({3}));
    EXPECT_EQ(saves().first()["addr_list"].size(), 1u) << "the addresses read at first stay";
}

// "去收款" closes the page and opens a receipt for the customer; the trade row opens its statement
// in a dialog, or tells a new customer that there is none.
TEST_F(CustomerInfoPageTest, TradeRowsOpenTheStatementAndTheReceipt)
{
    CustomerInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    tap("customerTrade");
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("目前无任何交易信息")});
    // The page for a new customer asks before it closes, so the question has to be answered before
    // the next page is opened.
    page->requestBack();
    answer(true);
    EXPECT_EVENTUALLY(outcome->closed);

    server.onJson("GET", "report/account/total", ok(Json{{"bill_count", 2}}));
    // The dialog's panel is checked to be 1200 wide, so the window must be wider than that for the
    // panel to get its full size.
    root()->resize(1400, 800);
    page = open({.customer = stored()});
    ASSERT_NE(page, nullptr);
    tap("customerTrade");
    StatementDetailForm *form = nullptr;
    EXPECT_EVENTUALLY((form = visible<StatementDetailForm>(QStringLiteral("StatementDetailForm"))) != nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->args().data.id, std::optional<qint64>(7));
    EXPECT_EQ(form->args().data.name, std::optional<QString>(QStringLiteral("甲")));
    EXPECT_EQ(form->args().data.type, std::optional<qint64>(1));
    // The dialog's panel is 1200 wide and titled "交易明细".
    bool wide = false;
    bool titled = false;
    // The walk goes from the form up through its parents and stops at the dialog route. Some
    // widget on the way must have the exact width, and some label below one of them must carry the
    // title, so the test doesn't depend on how deeply the panel is nested.
    for (QWidget *w = form->parentWidget(); w && !qobject_cast<DialogRoute *>(w); w = w->parentWidget()) {
        wide = wide || w->width() == 1200;
        for (QLabel *l : w->findChildren<QLabel *>())
            titled = titled || l->text() == QStringLiteral("交易明细");
    }
    EXPECT_TRUE(wide);
    EXPECT_TRUE(titled);
    popDialog(form);
    EXPECT_EVENTUALLY(visible<StatementDetailForm>(QStringLiteral("StatementDetailForm")) == nullptr);

    std::optional<BillFormArgs> opened;
    // The factory only notes the arguments and returns a bare label, so the receipt form itself
    // isn't needed to check what the page asked for.
    FormRoutes::setBillFormFactory(QStringLiteral("MoneyBillForm"), [&opened](const BillFormArgs &a) -> QWidget * {
        opened = a;
        return new QLabel(QStringLiteral("receipt"));
    });
    click(visible(QStringLiteral("customerReceipt")));
    EXPECT_EVENTUALLY(outcome->closed && opened.has_value());
    // The factory refers to the local variable opened, so it must be gone before the test returns.
    // Removing it ahead of the ASSERT makes sure of that even when the assertion fails.
    FormRoutes::setBillFormFactory(QStringLiteral("MoneyBillForm"), {});
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->typeId, 14);
    EXPECT_EQ(opened->tpId, std::optional<qint64>(7));
    // The page closed without saving, so it hands back no customer; the caller can tell this from
    // a save by the invalid result.
    EXPECT_FALSE(outcome->result.isValid());
}

// Cancelling a stored customer closes at once; a new one asks first, and a declined question
// keeps the page.
TEST_F(CustomerInfoPageTest, CancelAsksOnlyForANewCustomer)
{
    CustomerInfoPage *page = open({.customer = stored()});
    ASSERT_NE(page, nullptr);
    QTest::keyClick(page->nameField()->field(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.isValid());
    // No dialog was left open, so the stored customer's page closed without asking, although
    // Escape is the same key that raises the question for a new one.
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());

    page = open({});
    ASSERT_NE(page, nullptr);
    QTest::keyClick(page->nameField()->field(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(question() != nullptr);
    EXPECT_EQ(question()->plainText(), QStringLiteral("确认放弃输入的内容吗？"));
    answer(false);
    EXPECT_FALSE(outcome->closed);
    // Asking the page to go back raises the same question as Escape did, and this time it is
    // accepted.
    page->requestBack();
    answer(true);
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_FALSE(outcome->result.isValid());
    EXPECT_TRUE(saves().isEmpty());
}

// Opened from a list, a saved new customer asks once whether to go on; after "继续添加" every next
// save clears the name, phone, debt, discount, comment, birthday, avatar and addresses without
// asking, and keeps the rest for the next customer.
TEST_F(CustomerInfoPageTest, ContinueAddingAsksOnceThenClearsThePage)
{
    CustomerLabelData vip;
    vip.id = 3;
    vip.name = QStringLiteral("大客户");
    CustomerInfoPage *page = open({.continueAdding = true, .initialLabel = vip});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->model().labelList, QList<CustomerLabelData>{vip});
    // The model is changed directly for the values that would otherwise need a picker or another
    // page. The reference stays in use below, so it sees the page's state and not a copy.
    CustInfoModel &m = page->model();
    m.birthday = QStringLiteral("1990-03-04");
    m.image.path = QStringLiteral("/nowhere/face.png"); // shown only; the next saves never get it
    CustomerAddressData a;
    a.address = QStringLiteral("二路2号");
    m.addrList = {a};
    type("customerName", QStringLiteral("甲"));
    type("customerTel", QStringLiteral("139"));
    type("customerEmail", QStringLiteral("j@x.cn"));
    type("customerIniDebt", QStringLiteral("5"));
    type("customerDiscount", QStringLiteral("0.9"));
    type("customerComment", QStringLiteral("老朋友"));
    type("customerSettleDays", QStringLiteral("10"));
    // The switch starts on for a new customer, so one click turns it off. That makes the status a
    // value that differs from the default and must survive the clearing.
    click(visible<StatusBar>(QStringLiteral("customerStatus"))->fswitch());
    m.image = ImgData{}; // no upload in this test
    altS(page);
    EXPECT_EVENTUALLY(question() != nullptr);
    EXPECT_EQ(question()->plainText(), QStringLiteral("客户保存成功！是否继续添加？"));
    EXPECT_EQ(visible<QAbstractButton>(QStringLiteral("confirmButton"))->text(), QStringLiteral("继续添加"));
    EXPECT_EQ(visible<QAbstractButton>(QStringLiteral("cancelButton"))->text(), QStringLiteral("不用"));
    answer(true);
    EXPECT_FALSE(outcome->closed);

    // Run after both saves, so it holds for the clearing that followed a question and for the one
    // that didn't. Debt and discount end up empty, not at the "0.0" of a freshly opened page,
    // while settle days stay at the typed 10 and don't fall back to 30.
    const auto expectCleared = [&] {
        EXPECT_EQ(page->nameField()->text(), QString());
        EXPECT_EQ(page->telField()->text(), QString());
        EXPECT_EQ(editor("customerIniDebt")->text(), QString());
        EXPECT_EQ(editor("customerDiscount")->text(), QString());
        EXPECT_EQ(editor("customerComment")->text(), QString());
        EXPECT_EQ(valueOf("customerBirthday"), QStringLiteral("请选择")); // the hint of an empty row
        EXPECT_TRUE(page->model().image.isEmpty());
        EXPECT_EQ(page->model().image.fileKey, QString());
        EXPECT_TRUE(page->model().addrList.isEmpty());
        EXPECT_EQ(editor("customerEmail")->text(), QStringLiteral("j@x.cn"));
        EXPECT_EQ(editor("customerSettleDays")->text(), QStringLiteral("10"));
        EXPECT_FALSE(visible<StatusBar>(QStringLiteral("customerStatus"))->status());
        EXPECT_EQ(page->model().labelList.size(), 1);
        EXPECT_EQ(valueOf("customerLevel"), QStringLiteral("零售价"));
        EXPECT_EVENTUALLY(page->nameField()->field()->hasFocus());
    };
    expectCleared();

    type("customerName", QStringLiteral("乙"));
    altS(page);
    EXPECT_EVENTUALLY(saves().size() == 2 && !page->saving());
    // One more round of events gives a question that was about to open the chance to show before
    // its absence is checked.
    QApplication::processEvents();
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(outcome->closed);
    expectCleared();
    const QList<Json> bodies = saves();
    EXPECT_EQ(bodies[0]["addr_list"].size(), 1u);
    EXPECT_EQ(bodies[0]["birthday"], "1990-03-04");
    EXPECT_EQ(bodies[1]["name"], "乙");
    EXPECT_EQ(bodies[1]["tel"], "");
    // The cleared fields are read by the same rules as on a fresh page: an empty debt is sent as 0
    // and an empty discount as 1.
    EXPECT_EQ(bodies[1]["ini_debt"].get<double>(), 0.0);
    EXPECT_EQ(bodies[1]["discount"].get<double>(), 1.0);
    EXPECT_EQ(bodies[1]["birthday"], "");
    EXPECT_EQ(bodies[1]["addr_list"], Json::array());
    EXPECT_EQ(bodies[1]["email"], "j@x.cn");
    EXPECT_EQ(bodies[1]["settle_days"], 10);
    EXPECT_EQ(bodies[1]["status"], 0);
    EXPECT_EQ(bodies[1]["label_list"], Json::array({3}));
    // The first save was answered with id 31. If the page kept that id, the second save would
    // overwrite the first customer instead of creating another.
    EXPECT_TRUE(bodies[1]["id"].is_null());
}

// A new picture is stored before the record that names it, and the replaced one is deleted only
// after both: while the upload is held nothing is written; a failed upload writes nothing, says so
// and keeps the picked picture for another try.
TEST_F(CustomerInfoPageTest, AvatarIsStoredBeforeThePostAndTheOldOneDeletedAfter)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("face.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file, "PNG"));
    // The seam replaces the system's file dialog and answers at once with the prepared file.
    // TearDown puts an empty seam back.
    fileDialogSeam().openFiles = [file](QString, QString, bool) -> QCoro::Task<QStringList> {
        co_return QStringList{file};
    };
    int putStatus = 500;
    bool holdUpload = false;
    // Both variables are captured by reference, so changing them later in the test changes how the
    // next upload is answered. The fallback serves paths that have no handler of their own, such
    // as the uploads, whose names aren't known in advance; other unknown paths get a 404.
    server.setFallback([&putStatus, &holdUpload](const StandinServer::Request &r) {
        if (r.method == "PUT" && r.path.startsWith(QLatin1String("cos/"))) {
            auto reply = StandinServer::Reply::raw({}, putStatus);
            reply.held = holdUpload;
            return reply;
        }
        return StandinServer::Reply::json(Json{{"retCode", -404}, {"msg", "none"}}, 404);
    });

    CustomerData c = stored();
    c.img = QStringLiteral("customer/88/old.png");
    CustomerInfoPage *page = open({.customer = c});
    ASSERT_NE(page, nullptr);
    auto *badge = visible(QStringLiteral("selectImageDelete"));
    ASSERT_NE(badge, nullptr);
    // The picture in place has to be removed, with a confirmation, before the button for adding
    // one shows up.
    click(badge);
    answer(true);
    QWidget *add = nullptr;
    EXPECT_EVENTUALLY((add = visible(QStringLiteral("selectImageAdd"))) != nullptr);
    click(add);
    EXPECT_EVENTUALLY(page->model().image.path == std::optional<QString>(file));
    // Reduces each request to method and path. Uploads are shortened to "cos", because their path
    // contains the newly made file name and would differ from any fixed text.
    const auto order = [this] {
        QStringList out;
        for (const auto &r : server.requests())
            out << r.method + ' ' + (r.path.startsWith(QLatin1String("cos/")) ? QStringLiteral("cos") : r.path);
        return out;
    };

    // The store refuses the picture: no record is written, the old picture is not touched.
    server.clearRequests();
    altS(page);
    EXPECT_EVENTUALLY(ui->tips.contains(QStringLiteral("图片上传失败，请重试")));
    EXPECT_EVENTUALLY(!page->saving());
    EXPECT_TRUE(saves().isEmpty());
    // Deletes as such are tolerated after the failed upload, but none of them may name old.png,
    // which the record on the server still uses.
    for (const auto &r : server.requestsTo(QStringLiteral("other/cos/delete")))
        EXPECT_FALSE(r.bodyJson()["cos_name_list"].dump().find("old.png") != std::string::npos);
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(page->model().image.path, std::optional<QString>(file)) << "the picked picture stays";

    // Stored: the upload goes first and the record waits for it; the old picture goes last.
    putStatus = 200;
    holdUpload = true;
    server.clearRequests();
    altS(page);
    EXPECT_EVENTUALLY(server.heldCount() == 1);
    // The upload has reached the server and is held there. The short pause gives a POST that
    // didn't wait for it time to arrive and be noticed.
    QTest::qWait(50);
    EXPECT_TRUE(saves().isEmpty()) << "nothing names the picture before it is stored";
    // Holding is switched off before the release, so no later upload can get stuck.
    holdUpload = false;
    server.releaseHeld();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_TRUE(outcome->result.isValid());
    // The order protects the record at each point: a failure before the POST leaves it pointing at
    // the old picture, and the old picture is deleted only when nothing refers to it any more.
    EXPECT_EQ(order(), (QStringList{"GET base/tp/duplicate_check", "GET other/cos/sign_list", "PUT cos",
                                    "POST base/customer/list", "DELETE other/cos/delete"}));
    const QString storedName = QString::fromStdString(saves().first()["img"].get<std::string>());
    EXPECT_TRUE(storedName.startsWith(QStringLiteral("customer/88/")) && storedName.endsWith(QStringLiteral(".png")))
        << storedName.toStdString();
    EXPECT_EQ(server.requestsTo(QStringLiteral("other/cos/delete")).last().bodyJson()["cos_name_list"],
              Json::array({"customer/88/old.png"}));
    QString putPath;
    for (const auto &r : server.requests())
        if (r.method == "PUT")
            putPath = r.path;
    // The name written into the record must be the one the bytes were stored under, or the record
    // would point to a picture that doesn't exist.
    EXPECT_EQ(putPath, QStringLiteral("cos/") + storedName);
}

// Paste-to-fill: the three refusals, then an address-only text that, once confirmed, empties the
// name and phone fields and adds the address, which travels with the save.
TEST_F(CustomerInfoPageTest, PasteToFillRecognisesTheCopiedText)
{
    CustomerInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    type("customerName", QStringLiteral("甲"));
    type("customerTel", QStringLiteral("139"));
    // Each row pairs the clipboard text and the server's answer with the refusal expected. The
    // name and phone typed before must survive all three.
    struct Row
    {
        const char *name;
        QString clipboard;
        Json answer;
        const char *toast;
    };
    const std::vector<Row> rows{
        {"empty", {}, ok(Json::object()), "你没有复制任何地址信息，无法识别！"},
        {"refused", QStringLiteral("abc"), Json{{"retCode", -1}}, "信息识别失败！"},
        {"nothing", QStringLiteral("abc"), ok(Json{{"names", Json::array()}, {"address", " "}}),
         "你没有粘贴有效的客户信息，无法识别"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ui->toasts.clear();
        QGuiApplication::clipboard()->setText(r.clipboard);
        server.onJson("GET", "base/cloud/address", r.answer);
        click(visible(QStringLiteral("customerPaste")));
        EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
        EXPECT_EQ(toastTexts().last(), QString::fromUtf8(r.toast));
        EXPECT_EQ(page->nameField()->text(), QStringLiteral("甲"));
        EXPECT_EQ(page->telField()->text(), QStringLiteral("139"));
    }

    const QString copied = QStringLiteral("广州市天河路1号");
    QGuiApplication::clipboard()->setText(copied);
    // The address comes back with spaces around it, and both the question and the added row must
    // show it trimmed.
    server.onJson("GET", "base/cloud/address",
                  ok(Json{{"names", Json::array()}, {"tels", Json::array()}, {"address", " 广州市天河路1号 "}}));
    click(visible(QStringLiteral("customerPaste")));
    EXPECT_EVENTUALLY(question() != nullptr);
    EXPECT_EQ(question()->plainText(),
              QStringLiteral("你从其他地方复制了【广州市天河路1号】\n已生成了如下信息：\n\n客户名称：\n电话：\n"
                             "地址：广州市天河路1号\n\n确认覆盖客户信息吗？"));
    answer(true);
    EXPECT_EVENTUALLY(page->model().addrList.size() == 1);
    // Confirming overwrites the fields with what was recognised, including nothing: "甲" and "139"
    // are gone because the answer held neither names nor phones.
    EXPECT_EQ(page->nameField()->text(), QString());
    EXPECT_EQ(page->telField()->text(), QString());
    EXPECT_EQ(shown<QLabel>(QStringLiteral("customerAddressText")).size(), 1);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("customerAddressText"))->text(), copied);

    // The name was just emptied and a save without one is refused, so it has to be typed again.
    type("customerName", QStringLiteral("乙"));
    altS(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    // Comparing the whole text pins the unset members too: contact and phone are empty strings,
    // while the ids, the shop name and the default flag are null.
    EXPECT_EQ(BillFixture::text(saves().first()["addr_list"]),
              R"([{"address":"广州市天河路1号","def_address":null,"firm_id":null,"id":null,"linkman":"","shop_name":null,"tel":"","tp_id":null}])");
}

// Addresses of a new customer stay on the page until its save: added and changed through the
// address page, deleted from the long-press sheet; the map and call buttons hand their links on.
TEST_F(CustomerInfoPageTest, AddressesOfANewCustomerAreKeptForItsSave)
{
    CustomerInfoPage *page = open({});
    ASSERT_NE(page, nullptr);
    // The call button exists only while there is a number to call, so it is looked for before and
    // after typing the phone.
    EXPECT_EQ(visible(QStringLiteral("customerCall")), nullptr);
    type("customerTel", QStringLiteral("139 0000"));
    ASSERT_NE(visible(QStringLiteral("customerCall")), nullptr);
    click(visible(QStringLiteral("customerCall")));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.last(), telUrl(QStringLiteral("139 0000")));

    click(visible(QStringLiteral("customerAddAddress")));
    fillAddress(page, QStringLiteral("张三"), QStringLiteral("一路1号"));
    EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("customerAddress")).size() == 1);
    click(visible(QStringLiteral("customerAddAddress")));
    fillAddress(page, QStringLiteral("李四"), QStringLiteral("二路2号"));
    EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("customerAddress")).size() == 2);
    // Counts requests of any method: the two addresses were not posted, and no list was read
    // either, since a new customer has no id to read one for.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("base/customer/address")).isEmpty());

    // A tapped row is changed in place.
    click(shown<QWidget>(QStringLiteral("customerAddress")).first());
    fillAddress(page, QStringLiteral("王五"), QStringLiteral("三路3号"));
    EXPECT_EVENTUALLY(page->model().addrList.first().linkman == std::optional<QString>(QStringLiteral("王五")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("customerAddressText")).first()->text(), QStringLiteral("三路3号"));

    click(shown<QWidget>(QStringLiteral("customerAddressMap")).last());
    EXPECT_EQ(opener.opened.last(), mapSearchUrl(QStringLiteral("二路2号")));

    // A long press offers the delete; an address without id goes without a request.
    QWidget *second = shown<QWidget>(QStringLiteral("customerAddress")).last();
    // The button is held down until the sheet appears and released only then. A plain click would
    // open the row for editing instead.
    QTest::mousePress(second, Qt::LeftButton, {}, second->rect().center());
    QWidget *remove = nullptr;
    EXPECT_EVENTUALLY((remove = visible(QStringLiteral("customerAddressDelete"))) != nullptr);
    QTest::mouseRelease(second, Qt::LeftButton, {}, second->rect().center());
    EXPECT_EQ(visible<QLabel>(QStringLiteral("customerAddressChosen"))->text(), QStringLiteral("你选择了：李四..."));
    click(remove);
    EXPECT_EVENTUALLY(page->model().addrList.size() == 1);
    EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("customerAddress")).size() == 1);
    keepShot(QStringLiteral("customer-info-page-new"));
    // The page is longer than the window, so the second picture is taken after scrolling to the
    // end.
    QScrollBar *bar = page->scrollController->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    keepShot(QStringLiteral("customer-info-page-new-end"));

    type("customerName", QStringLiteral("丁"));
    altS(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    const Json list = saves().first()["addr_list"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["linkman"], "王五");
    EXPECT_EQ(list[0]["address"], "三路3号");
    // fillAddress() types only the contact and the address, so this flag was set without the
    // test's doing. It also survived the change from "张三" to "王五".
    EXPECT_EQ(list[0]["def_address"], true);
    EXPECT_TRUE(server.requestsTo(QStringLiteral("base/customer/address")).size() == 0);
}

// A stored customer's new address is saved by the address page and the list is read again; a
// deleted one is deleted on the server at once, and only with the right to change partners.
TEST_F(CustomerInfoPageTest, AddressesOfAStoredCustomerGoToTheServer)
{
    CustomerInfoPage *page = open({.customer = stored()});
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(shown<QWidget>(QStringLiteral("customerAddress")).size(), 1);
    // All three answers are in place before the click, because the page reads the list again as
    // soon as the address is posted. The new GET answer already contains the address with id 12.
    server.onJson("POST", "base/customer/address", ok(Json{{"address_id", 12}}));
    server.onJson("GET", "base/customer/address",
                  ok(Json::array({Json{{"id", 9}, {"address", "一路1号"}, {"tp_id", 7}},
                                  Json{{"id", 12}, {"address", "新路5号"}, {"linkman", "赵六"}, {"tp_id", 7}}})));
    server.onJson("DELETE", "base/customer/address", ok());
    click(visible(QStringLiteral("customerAddAddress")));
    fillAddress(page, QStringLiteral("赵六"), QStringLiteral("新路5号"));
    EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("customerAddress")).size() == 2);
    QList<Json> posted;
    for (const auto &r : server.requestsTo(QStringLiteral("base/customer/address")))
        if (r.method == "POST")
            posted << r.bodyJson();
    ASSERT_EQ(posted.size(), 1);
    // The customer's id is sent along, which ties the address to customer 7 right away instead of
    // waiting for the customer's own save.
    EXPECT_EQ(posted.first()["address"]["tp_id"], 7);
    EXPECT_EQ(posted.first()["address"]["address"], "新路5号");

    // A changed stored address is posted with its id, and the list is read again as it stands.
    const auto requests = [&](const char *method) {
        QList<Json> out;
        for (const auto &r : server.requestsTo(QStringLiteral("base/customer/address")))
            if (r.method == method)
                out << r.bodyJson();
        return out;
    };
    server.onJson("GET", "base/customer/address",
                  ok(Json::array({Json{{"id", 9}, {"address", "一路11号"}, {"tp_id", 7}},
                                  Json{{"id", 12}, {"address", "新路5号"}, {"linkman", "赵六"}, {"tp_id", 7}}})));
    // The readings so far are counted just before the change, so the check below can demand
    // exactly one more without knowing how many the page made earlier.
    const qsizetype reads = requests("GET").size();
    click(shown<QWidget>(QStringLiteral("customerAddress")).first());
    fillAddress(page, QStringLiteral("张三"), QStringLiteral("一路11号"));
    const auto firstAddress = [&] {
        const auto texts = shown<QLabel>(QStringLiteral("customerAddressText"));
        return texts.isEmpty() ? QString() : texts.first()->text();
    };
    EXPECT_EVENTUALLY(firstAddress() == QStringLiteral("一路11号"));
    EXPECT_EQ(requests("GET").size(), reads + 1);
    // One POST from the added address and one from the changed one. The last must carry id 9, or
    // the server would take it for another new address.
    ASSERT_EQ(requests("POST").size(), 2);
    EXPECT_EQ(requests("POST").last()["address"]["id"], 9);
    EXPECT_EQ(requests("POST").last()["address"]["address"], "一路11号");
    EXPECT_EQ(shown<QWidget>(QStringLiteral("customerAddress")).size(), 2);

    // Without the right to change partners the long press only says so.
    Firm::data.modifyTp = false;
    QWidget *row = shown<QWidget>(QStringLiteral("customerAddress")).last();
    QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("你没有权限修改")});
    EXPECT_EQ(visible(QStringLiteral("customerAddressDelete")), nullptr);
    Firm::data.modifyTp = true;

    QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
    QWidget *remove = nullptr;
    EXPECT_EVENTUALLY((remove = visible(QStringLiteral("customerAddressDelete"))) != nullptr);
    QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center());
    click(remove);
    // The server's GET answer still lists both addresses, so a count of one means the page dropped
    // the row itself after the delete.
    EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("customerAddress")).size() == 1);
    const auto deletes = [&] {
        QStringList out;
        for (const auto &r : server.requestsTo(QStringLiteral("base/customer/address")))
            if (r.method == "DELETE")
                out << BillFixture::text(r.bodyJson()["address_id"]);
        return out;
    };
    EXPECT_EVENTUALLY(deletes().size() == 1);
    EXPECT_EQ(deletes(), QStringList{QStringLiteral("12")});
    EXPECT_EQ(page->model().addrList.size(), 1);
    EXPECT_EQ(page->model().addrList.first().id, std::optional<qint64>(9));
}

// The pickers of the page: labels from the label chooser, the birthday from the calendar, the
// level (a system retail customer's change asks first), the salesperson, the points history.
TEST_F(CustomerInfoPageTest, PickersChangeWhatTheySay)
{
    // The customer is marked as a system one, which brings up the question before a level change,
    // and starts on level 1 so that choosing the second level is a real change.
    CustomerData c = stored();
    c.sys = true;
    c.levelId = 1;
    CustomerInfoPage *page = open({.customer = c});
    ASSERT_NE(page, nullptr);

    tap("customerLabelRow");
    InfoLabelPage *chooser = nullptr;
    EXPECT_EVENTUALLY((chooser = qobject_cast<InfoLabelPage *>(Routes::inst().navigatorKey()->top())));
    ASSERT_NE(chooser, nullptr);
    const QList<PubSelectItem> picked{{.id = 5, .name = QStringLiteral("老客户")}, {.id = 6, .name = QStringLiteral("近客户")}};
    // The test closes the chooser itself with a prepared selection, as if the user had picked two
    // labels there. The page must turn these items into its own labels and replace the one it had.
    Routes::inst().back(QVariant::fromValue(picked));
    EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("customerLabelChip")).size() == 2);
    EXPECT_EQ(page->model().labelList.at(1).name, std::optional<QString>(QStringLiteral("近客户")));

    tap("customerBirthday");
    QWidget *calendar = nullptr;
    EXPECT_EVENTUALLY((calendar = visible(QStringLiteral("dateSelectorCalendar"))) != nullptr);
    ASSERT_NE(calendar, nullptr);
    root()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root()));
    QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : calendar;
    // The calendar opens on the stored 1990-03-04; the right arrow moves one day on and Return
    // accepts, which gives 1990-03-05.
    QTest::keyClick(keys, Qt::Key_Right);
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_EVENTUALLY(page->model().birthday == QStringLiteral("1990-03-05"));
    EXPECT_EVENTUALLY(valueOf("customerBirthday") == QStringLiteral("1990-03-05"));

    tap("customerLevel");
    EXPECT_EVENTUALLY(question() != nullptr);
    EXPECT_EQ(question()->plainText(), QStringLiteral("确认修改系统默认零售客户的报价类型？"));
    answer(false);
    EXPECT_EQ(valueOf("customerLevel"), QStringLiteral("零售价"));
    // After the refusal the sheet with the levels must not open at all; only the accepted question
    // leads to it.
    EXPECT_EQ(find<QWidget>(QStringLiteral("bottomDataSheet")), nullptr);
    tap("customerLevel");
    answer(true);
    chooseTile(1);
    EXPECT_EVENTUALLY(valueOf("customerLevel") == QStringLiteral("批发价"));

    // The owners are answered only now, before the row is tapped. Tile 1 is the second entry, "小李"
    // with id 5, which differs from the record's owner 4.
    server.onJson("GET", "base/owner/list",
                  ok(Json::array({Json{{"id", 4}, {"name", "小王"}}, Json{{"id", 5}, {"name", "小李"}}})));
    tap("customerOwner");
    EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("sheetTitle")) != nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("请选择员工"));
    chooseTile(1);
    EXPECT_EVENTUALLY(valueOf("customerOwner") == QStringLiteral("小李"));

    tap("customerPoints");
    EXPECT_EVENTUALLY(qobject_cast<PointsListPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(Routes::inst().navigatorKey()->top() == page);

    server.clearRequests();
    altS(page);
    EXPECT_EVENTUALLY(outcome->closed);
    ASSERT_EQ(saves().size(), 1);
    // One save must carry all the choices made above, so a picker that changed only what the page
    // shows would be found out here.
    EXPECT_EQ(saves().first()["label_list"], Json::array({5, 6}));
    EXPECT_EQ(saves().first()["birthday"], "1990-03-05");
    EXPECT_EQ(saves().first()["level_id"], 2);
    EXPECT_EQ(saves().first()["owner_id"], 5);
    // The result lists the label names joined by a comma, in the order they were picked, while the
    // body sent their ids.
    EXPECT_EQ(outcome->result.value<CustomerData>().labels, std::optional<QString>(QStringLiteral("老客户,近客户")));
}

} // namespace
