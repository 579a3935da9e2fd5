#include "pages/base/customer/info_address_page.h"

#include "forms/bill/common/screen_fixture.h"
#include "util/qstring_print.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

class InfoAddressPageTest : public BillScreenFixture
{
protected:
    using Field = InfoAddressPage::Field;
    // An abandoned page closes with an invalid result, which is also the starting value, so the
    // flag is what tells a closed page from one still open.
    struct Outcome
    {
        bool closed = false;
        QVariant result;
    };

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        // The right is global state that the save check reads; setting it here keeps a test that
        // switched it off from affecting the next one.
        Firm::data.modifyTp = true;
    }

    // Opens the page and keeps what it closes with. The outcome is shared with the awaiting
    // coroutine, which a page left open at a test's end resumes after the fixture is gone.
    InfoAddressPage *open(InfoAddressPage::Args args)
    {
        // A fresh record for each opening, so a page opened earlier in the same test cannot mark
        // this one as closed.
        outcome = std::make_shared<Outcome>();
        run(std::move(args), outcome); // not awaited
        QApplication::processEvents();
        // The cast gives null when another kind of page is on top, so callers assert the pointer
        // before using it.
        return qobject_cast<InfoAddressPage *>(Routes::inst().navigatorKey()->top());
    }

    // The pointer is taken by value so that the coroutine's frame holds its own share. The result
    // is stored before the flag, so whoever waits for the flag can read the result at once.
    static QCoro::Task<void> run(InfoAddressPage::Args args, std::shared_ptr<Outcome> out)
    {
        out->result = co_await Routes::inst().to<InfoAddressPage>(std::move(args));
        out->closed = true;
    }

    // Replaces the field's content: select all, delete, then type. An empty text therefore just
    // clears the field. Because the text arrives as key presses, the field's own length limit
    // applies to it.
    static void type(InfoAddressPage *page, Field f, const QString &text)
    {
        QWidget *field = page->field(f)->field();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
    }

    void TearDown() override
    {
        // A clock left installed would carry over into the following test.
        if (ManualClock::installed())
            ManualClock::uninstall();
        BillScreenFixture::TearDown();
    }

    // Holds the button for exactly the long-press time without really waiting. The clock goes in
    // before the press so that the press is timed by it, and comes out before the events are
    // processed so that what follows runs on real time.
    static void longPress(QWidget *w)
    {
        ManualClock::install();
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        ManualClock::advance(ExIconButton::kLongPressMs);
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
        ManualClock::uninstall();
        QApplication::processEvents();
    }

    // Receiver, phone, address: the expected lists in the recognition test rely on this order.
    static QStringList texts(InfoAddressPage *page)
    {
        return {page->field(Field::Linkman)->text(), page->field(Field::Tel)->text(),
                page->field(Field::Address)->text()};
    }

    // Goes to whichever widget has the focus, so one must have it; after a call to type() that is
    // the field typed into last.
    static void altS() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }

    // Builds an address without an id, that is, a new record. Passing nullopt for the customer id
    // gives a customer not stored yet; the id goes into both the record and the page's arguments.
    static InfoAddressPage::Args newAddress(std::optional<qint64> tpId = 7)
    {
        InfoAddressPage::Args args;
        args.address.tpId = tpId;
        args.address.defAddress = true;
        args.tpId = tpId;
        return args;
    }

    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

// The checks stop the save in their order, each with its message, and nothing is sent.
TEST_F(InfoAddressPageTest, ChecksStopTheSaveInOrder)
{
    // Each row also breaks every check that comes after its own, so the single expected toast
    // proves the order. The first row, for instance, lacks the right and has an empty address, a
    // long phone and a long receiver as well.
    struct Row
    {
        const char *name;
        bool right;
        QString linkman, tel, address;
        const char *toast;
    };
    // One character over the limit of 100.
    const QString longText(101, QLatin1Char('1'));
    const std::vector<Row> rows{
        {"no_right", false, longText, longText, {}, "你没有权限修改"},
        {"empty_address", true, longText, longText, {}, "详细地址不能为空"},
        {"long_phone", true, longText, longText, QStringLiteral("路1号"), "电话输入太长"},
        {"long_receiver", true, longText, QStringLiteral("139"), QStringLiteral("路1号"), "收货人名称太长"},
    };
    InfoAddressPage *page = open(newAddress());
    ASSERT_NE(page, nullptr);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // One page serves all rows, so the toast of the previous row has to go before this row's
        // is compared.
        ui->toasts.clear();
        Firm::data.modifyTp = r.right;
        type(page, Field::Linkman, r.linkman);
        type(page, Field::Tel, r.tel);
        type(page, Field::Address, r.address);
        altS();
        EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
        EXPECT_EQ(toastTexts(), QStringList{QString::fromUtf8(r.toast)});
        EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    }
    EXPECT_TRUE(started.isEmpty());
    // The detailed address takes 250 characters at most.
    type(page, Field::Address, QString(260, QLatin1Char('a')));
    // Of 260 typed characters the field keeps 250, so typing alone cannot reach the save's length
    // check for the address.
    EXPECT_EQ(page->field(Field::Address)->text().size(), 250);
    shot(QStringLiteral("erp-info-address-page"));
}

// A save for a stored customer sends the record's keys with the typed values and closes with the
// new id; a refused save keeps the page and what was typed.
TEST_F(InfoAddressPageTest, SaveSendsTheAddressAndClosesWithItsId)
{
    server.onJson("POST", "base/customer/address", Json{{"retCode", -1}, {"msg", "保存失败"}});
    InfoAddressPage *page = open(newAddress());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->defaultSwitch()->status());
    type(page, Field::Linkman, QStringLiteral("赵六"));
    type(page, Field::Tel, QStringLiteral("13900000000"));
    type(page, Field::Address, QStringLiteral("广州路9号"));
    altS();
    // The request count alone would already hold while the reply is pending; waiting for saving()
    // to end as well makes sure the refusal has been handled.
    EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("base/customer/address")).size() == 1 && !page->saving());
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);
    EXPECT_FALSE(outcome->closed);
    EXPECT_EQ(page->field(Field::Address)->text(), QStringLiteral("广州路9号"));

    server.onJson("POST", "base/customer/address", ok(Json{{"address_id", 31}}));
    // Nothing is retyped: the second save sends what the refused one left in the fields.
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result.toLongLong(), 31);
    const Json body = server.requestsTo(QStringLiteral("base/customer/address")).last().bodyJson();
    // The whole text is compared, which also pins that unset values such as id and shop_name go
    // out as null instead of being left out.
    EXPECT_EQ(
        BillFixture::text(body["address"]),
        R"({"address":"广州路9号","def_address":true,"firm_id":null,"id":null,"linkman":"赵六","shop_name":null,"tel":"13900000000","tp_id":7})");
}

// A customer not stored yet: nothing is sent and the page closes with the edited address. Leaving
// a page whose values differ from the record asks first; a new record always differs.
TEST_F(InfoAddressPageTest, UnstoredCustomerSendsNothingAndLeavingAsks)
{
    InfoAddressPage *page = open(newAddress(std::nullopt));
    ASSERT_NE(page, nullptr);
    type(page, Field::Linkman, QStringLiteral("钱七"));
    type(page, Field::Address, QStringLiteral("深圳路1号"));
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    const std::optional<CustomerAddressData> kept = routeResult<CustomerAddressData>(outcome->result);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->linkman, std::optional<QString>(QStringLiteral("钱七")));
    // The phone was never typed, yet it comes back as an empty text and not as an unset value.
    EXPECT_EQ(kept->tel, std::optional<QString>(QString()));
    EXPECT_EQ(kept->address, std::optional<QString>(QStringLiteral("深圳路1号")));
    EXPECT_EQ(kept->defAddress, std::optional<bool>(true));
    EXPECT_FALSE(kept->id.has_value());
    EXPECT_TRUE(started.isEmpty());

    page = open(newAddress());
    ASSERT_NE(page, nullptr);
    page->field(Field::Linkman)->field()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("confirmMessage")) != nullptr);
    EXPECT_EQ(visible<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("确认放弃输入的内容吗？"));
    click(visible(QStringLiteral("cancelButton")));
    EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("confirmMessage")) == nullptr);
    // The declined question's answer reaches the page on the next turn of the event loop.
    QApplication::processEvents();
    EXPECT_FALSE(outcome->closed);
    // Asks to leave a second time, now by a direct call instead of the Escape key; both ways lead
    // to the same question.
    page->requestBack();
    EXPECT_EVENTUALLY(visible(QStringLiteral("confirmButton")) != nullptr);
    click(visible(QStringLiteral("confirmButton")));
    EXPECT_EVENTUALLY(outcome->closed);
    // No result tells the opener that the page was abandoned, as opposed to the id or address a
    // save returns.
    EXPECT_FALSE(outcome->result.isValid());

    // An address opened for editing and left as it was closes at once.
    InfoAddressPage::Args stored = newAddress();
    stored.address.id = 3;
    stored.address.linkman = QStringLiteral("张三");
    stored.address.tel = QStringLiteral("138");
    stored.address.address = QStringLiteral("北京路1号");
    page = open(stored);
    ASSERT_NE(page, nullptr);
    page->requestBack();
    EXPECT_EVENTUALLY(outcome->closed);
    // No dialog is open, so the page left without asking.
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}

// The limits hold at their edges: 100 characters of receiver and phone and 250 of address save;
// an address of 251 (kept from before; the field takes no more than 250) is refused.
TEST_F(InfoAddressPageTest, LimitsHoldAtTheirEdges)
{
    server.onJson("POST", "base/customer/address", ok(Json{{"address_id", 40}}));
    InfoAddressPage::Args stored = newAddress();
    stored.address.id = 40;
    // A value loaded from the record is not cut to the field's limit, which is how 251 characters
    // can reach the save check.
    stored.address.address = QString(251, QLatin1Char('x'));
    InfoAddressPage *page = open(stored);
    ASSERT_NE(page, nullptr);
    type(page, Field::Linkman, QString(100, QLatin1Char('n')));
    type(page, Field::Tel, QString(100, QLatin1Char('1')));
    altS();
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("详细地址文字太长")});
    EXPECT_TRUE(started.isEmpty());

    QWidget *address = page->field(Field::Address)->field();
    address->setFocus();
    // Removing one character at the end takes the loaded text from 251 to 250. Retyping it with
    // type() would test the field's limit instead.
    QTest::keyClick(address, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(address, Qt::Key_Backspace);
    altS();
    EXPECT_EVENTUALLY(outcome->closed);
    EXPECT_EQ(outcome->result.toLongLong(), 40);
    const Json sent = server.requestsTo(QStringLiteral("base/customer/address")).last().bodyJson()["address"];
    EXPECT_EQ(QString::fromStdString(sent["address"].get<std::string>()).size(), 250);
    EXPECT_EQ(QString::fromStdString(sent["linkman"].get<std::string>()).size(), 100);
    EXPECT_EQ(QString::fromStdString(sent["tel"].get<std::string>()).size(), 100);
}

// A long press on the box reads the clipboard: nothing copied or a failed recognition leaves the
// fields; an empty form fills at once; a filled one asks before overwriting.
TEST_F(InfoAddressPageTest, RecognitionFillsTheFieldsAskingOnlyOverTypedOnes)
{
    // Answers by the text asked for: one particular text is refused, any other gets the same
    // recognised address.
    server.on("GET", "base/cloud/address", [](const StandinServer::Request &r) {
        if (r.query.queryItemValue(QStringLiteral("address")) == QStringLiteral("坏"))
            return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "无法识别"}});
        return StandinServer::Reply::json(ok(Json{{"names", Json::array({"张三", "李四"})},
                                                  {"tels", Json::array({"13800000000"})},
                                                  {"address", "上海市南京路1号"}}));
    });
    // Several names end up in the one receiver field, joined by a comma.
    const QStringList recognised{QStringLiteral("张三,李四"), QStringLiteral("13800000000"),
                                 QStringLiteral("上海市南京路1号")};
    InfoAddressPage *page = open(newAddress());
    ASSERT_NE(page, nullptr);
    ExIconButton *box = page->recognitionBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(visible<SuperRichText>(QStringLiteral("recognitionIdle"))->plainText(),
              QStringLiteral("长按智能识别\n\n可先在微信长按复制客户地址，后在此识别"));

    // Blanks alone count as nothing copied, and no request goes out.
    QGuiApplication::clipboard()->setText(QStringLiteral("  "));
    longPress(box);
    EXPECT_EVENTUALLY(!ui->toasts.isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("你没有复制任何地址信息，无法识别！")});
    EXPECT_TRUE(started.isEmpty());

    ui->toasts.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("坏"));
    longPress(box);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("地址识别失败！")));
    // The failed attempt must be over before the next long press starts another.
    EXPECT_EVENTUALLY(page->recognizing().isEmpty());
    EXPECT_EQ(texts(page), (QStringList{{}, {}, {}}));

    // Empty form: filled without a question.
    QGuiApplication::clipboard()->setText(QStringLiteral("张三 李四 13800000000 上海市南京路1号"));
    longPress(box);
    EXPECT_EVENTUALLY(texts(page) == recognised);
    EXPECT_EQ(visible(QStringLiteral("confirmMessage")), nullptr);
    EXPECT_EQ(
        server.requestsTo(QStringLiteral("base/cloud/address")).last().query.queryItemValue(QStringLiteral("address")),
        QStringLiteral("张三 李四 13800000000 上海市南京路1号"));
    EXPECT_EVENTUALLY(page->recognizing().isEmpty());

    // One typed field: the question comes; declined, the fields stay.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "declined");
        // Both passes start from the same state, with only the address filled, which is enough to
        // bring the question. The declined pass runs first, so the confirmed one leaves the
        // recognised values in place for the save below.
        type(page, Field::Linkman, {});
        type(page, Field::Tel, {});
        type(page, Field::Address, QStringLiteral("北京路"));
        longPress(box);
        EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("confirmMessage")) != nullptr);
        EXPECT_EQ(visible<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
                  QStringLiteral("确认覆盖原有地址？"));
        // The recognition stays pending while the question is open, and the box shows the copied
        // text meanwhile.
        EXPECT_FALSE(page->recognizing().isEmpty());
        EXPECT_EQ(visible<SuperRichText>(QStringLiteral("recognitionText"))->plainText(),
                  QStringLiteral("张三 李四 13800000000 上海市南京路1号"));
        if (!confirm)
            shot(QStringLiteral("erp-info-address-recognising"));
        click(visible(confirm ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton")));
        EXPECT_EVENTUALLY(page->recognizing().isEmpty());
        EXPECT_EQ(texts(page), confirm ? recognised : (QStringList{{}, {}, QStringLiteral("北京路")}));
    }
    // What was recognised is saved as shown.
    server.onJson("POST", "base/customer/address", ok(Json{{"address_id", 5}}));
    // Sent to the page itself, so it does not depend on a field having the focus after the dialog
    // was clicked away.
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    const Json sent = server.requestsTo(QStringLiteral("base/customer/address")).last().bodyJson()["address"];
    EXPECT_EQ(sent["linkman"], Json("张三,李四"));
}
