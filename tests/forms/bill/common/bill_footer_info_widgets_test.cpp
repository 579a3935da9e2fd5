#include "forms/bill/common/bill_footer_info_widgets.h"

#include "forms/bill/common/screen_fixture.h"
#include "model/bill/bill_edit.h"
#include "pages/base/customer/info_address_page.h"
#include "pages/bill/courier_info_page.h"
#include "support/test_paths.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/date/date_time_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"
#include "widgets/media/select_image.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/super_rich_text.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

CustomerAddressData address(qint64 id, const QString &linkman, const QString &tel, const QString &text, bool def)
{
    CustomerAddressData a;
    a.id = id;
    a.linkman = linkman;
    a.tel = tel;
    a.address = text;
    a.defAddress = def;
    a.tpId = 7;
    return a;
}

Json addressJson(const CustomerAddressData &a)
{
    return a.toJson();
}

ImgData picture(QRgb colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ImgData img;
    img.source = ImgSource::bytes;
    img.bytes = bytes;
    return img;
}

} // namespace

class BillFooterInfoTest : public BillScreenFixture
{
protected:
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Firm::billConfigList[4] = billConfig(4, QStringLiteral("草稿,审核,发货"));
        Firm::billConfigList[1] = billConfig(1, QStringLiteral("草稿,审核,入库"));
    }

    // A sales bill of customer 7 with two addresses, the first the default and the bill's.
    void salesBill(qint64 status, qint64 id = 55)
    {
        bill.typeId = 4;
        bill.status = status;
        bill.id = id;
        bill.customer.id = 7;
        bill.customer.name = QStringLiteral("王五");
        bill.addressList = {
            address(1, QStringLiteral("张三"), QStringLiteral("13800000001"), QStringLiteral("北京路1号"), true),
            address(2, QStringLiteral("李四"), QStringLiteral("13800000002"), QStringLiteral("上海路2号"), false)};
        bill.selectAddr = bill.addressList.first();
    }

    // Types into the open input dialog, replacing its text, and answers with Enter.
    void answerInput(const QString &text)
    {
        auto *field = visible<TextEditor>(QStringLiteral("inputField"));
        ASSERT_NE(field, nullptr);
        auto *line = qobject_cast<QLineEdit *>(field->field());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Backspace);
        typeText(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }

    void chooseTile(int index)
    {
        EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("sheetTile")).size() > index);
        const auto tiles = shown<QWidget>(QStringLiteral("sheetTile"));
        ASSERT_GT(tiles.size(), index);
        click(tiles.at(index));
    }

    BM bill;
};

// Choosing another address in the sheet: a placed sales bill tells the server the new address at
// once; a draft only keeps it for its next save.
TEST_F(BillFooterInfoTest, ChosenAddressIsSentForAPlacedBillOnly)
{
    server.onJson("POST", "bill/modify_address", ok());
    for (const qint64 status : {qint64(1), qint64(0)}) {
        SCOPED_TRACE(status);
        started.clear();
        salesBill(status);
        auto *w = place(new CustomerAddressWidget(bill, footer));
        EXPECT_TRUE(w->isVisible());
        click(w->valueButton());
        auto *sheet = find<QWidget>(QStringLiteral("bottomDataSheet"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EVENTUALLY_EQ(shown<QWidget>(QStringLiteral("sheetTile")).size(), 2);
        EXPECT_EVENTUALLY(visible<QLabel>(QStringLiteral("sheetTitle")) != nullptr);
        EXPECT_EQ(visible<QLabel>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("客户地址选择"));
        // The default address says so at its row's end.
        const auto defaults = shown<QLabel>(QStringLiteral("addressTileDefault"));
        ASSERT_EQ(defaults.size(), 1);
        EXPECT_EQ(defaults.first()->text(), QStringLiteral("缺省"));
        const auto names = shown<QLabel>(QStringLiteral("addressTileName"));
        ASSERT_EQ(names.size(), 2);
        EXPECT_EQ(names.at(1)->text(), QStringLiteral("李四　13800000002"));
        if (status == 1)
            shot(QStringLiteral("erp-footer-address-sheet"));
        chooseTile(1);
        EXPECT_EVENTUALLY_EQ(bill.selectAddr.id, std::optional<qint64>(2));
        EXPECT_EVENTUALLY(shown<SuperRichText>(QStringLiteral("addressText")).size() == 1 &&
                          shown<SuperRichText>(QStringLiteral("addressText")).first()->text() ==
                              QStringLiteral("李四 13800000002\n上海路2号"));
        if (status == 1) {
            EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/modify_address")).size(), 1);
            const Json body = server.requestsTo(QStringLiteral("bill/modify_address")).first().bodyJson();
            EXPECT_EQ(text(body), R"({"bill_id":55,"tp_addr_id":2})");
        } else {
            EXPECT_EQ(startedTo(QStringLiteral("bill/modify_address")), 0);
        }
        delete w;
    }
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/modify_address")).size(), 1);
}

// Without a customer the tap only says so; a customer without addresses is asked about by name,
// and declining changes nothing.
TEST_F(BillFooterInfoTest, AddressTapNeedsACustomerAndAsksBeforeAddingTheFirst)
{
    salesBill(0, 0);
    bill.customer = TpData{};
    bill.addressList.clear();
    bill.selectAddr = CustomerAddressData{};
    auto *w = place(new CustomerAddressWidget(bill, footer));
    // An empty address shows the glyph that says it may still be set.
    ASSERT_NE(w->valueButton()->glyph(), nullptr);
    EXPECT_EQ(w->valueButton()->params().icon, std::optional<int>(0xE6A9));
    click(w->valueButton());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("请先选择客户")));
    EXPECT_EQ(find<QWidget>(QStringLiteral("bottomDataSheet")), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("confirmDialog")), nullptr);

    bill.customer.id = 7;
    bill.customer.name = QStringLiteral("王五");
    click(w->valueButton());
    EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("confirmMessage")) != nullptr);
    EXPECT_EQ(visible<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("王五没有地址，是否立即添加一个？"));
    click(visible(QStringLiteral("cancelButton")));
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    EXPECT_TRUE(bill.addressList.isEmpty());
    EXPECT_TRUE(started.isEmpty());
}

// Accepting the question opens the address editor for a new default address of the customer; once
// saved the bill reloads the addresses, takes the default one and, being placed, tells the server.
TEST_F(BillFooterInfoTest, FirstAddressAddedThroughTheEditorBecomesTheBillsAddress)
{
    Firm::data.modifyTp = true;
    salesBill(1);
    bill.addressList.clear();
    bill.selectAddr = CustomerAddressData{};
    server.onJson("POST", "base/customer/address", ok(Json{{"address_id", 9}}));
    server.onJson("GET", "base/customer/address",
                  Json{{"retCode", 0},
                       {"msg", "ok"},
                       {"data", Json::array({addressJson(address(9, QStringLiteral("赵六"), QStringLiteral("139"),
                                                                 QStringLiteral("广州路9号"), true))})}});
    server.onJson("POST", "bill/modify_address", ok());
    auto *w = place(new CustomerAddressWidget(bill, footer));
    click(w->valueButton());
    EXPECT_EVENTUALLY(visible(QStringLiteral("confirmButton")) != nullptr);
    click(visible(QStringLiteral("confirmButton")));
    EXPECT_EVENTUALLY(qobject_cast<InfoAddressPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    auto *page = qobject_cast<InfoAddressPage *>(Routes::inst().navigatorKey()->top());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->defaultSwitch()->status());
    auto *line = qobject_cast<QPlainTextEdit *>(page->field(InfoAddressPage::Address)->field());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    typeText(line, QStringLiteral("广州路9号"));
    QTest::keyClick(line, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY_EQ(Routes::inst().navigatorKey()->depth(), 1);
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/modify_address")).size(), 1);
    const Json sent = server.requestsTo(QStringLiteral("base/customer/address")).value(0).bodyJson();
    EXPECT_EQ(sent["address"]["tp_id"], 7);
    EXPECT_EQ(sent["address"]["def_address"], true);
    EXPECT_EQ(sent["address"]["address"], "广州路9号");
    EXPECT_EQ(bill.selectAddr.id, std::optional<qint64>(9));
    EXPECT_EQ(text(server.requestsTo(QStringLiteral("bill/modify_address")).first().bodyJson()),
              R"({"bill_id":55,"tp_addr_id":9})");
}

// Editing an address in the sheet reloads the addresses and shows the edited one in its row, while
// the bill keeps the address it had; adding one closes the sheet on the new address, which a placed
// bill tells the server of once.
TEST_F(BillFooterInfoTest, SheetEditKeepsTheBillsAddressAndAddChoosesTheNewOne)
{
    Firm::data.modifyTp = true;
    salesBill(1);
    bill.selectAddr = bill.addressList.at(1); // not the default one
    CustomerAddressData edited = bill.addressList.at(0);
    edited.linkman = QStringLiteral("张三丰");
    server.onJson("POST", "base/customer/address", ok(Json{{"address_id", 1}}));
    server.onJson("GET", "base/customer/address",
                  Json{{"retCode", 0},
                       {"msg", "ok"},
                       {"data", Json::array({addressJson(edited), addressJson(bill.addressList.at(1))})}});
    server.onJson("POST", "bill/modify_address", ok());
    auto *w = place(new CustomerAddressWidget(bill, footer));
    click(w->valueButton());
    EXPECT_EVENTUALLY_EQ(shown<QWidget>(QStringLiteral("sheetTileEdit")).size(), 2);
    click(shown<QWidget>(QStringLiteral("sheetTileEdit")).at(0));
    EXPECT_EVENTUALLY(qobject_cast<InfoAddressPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    auto *page = qobject_cast<InfoAddressPage *>(Routes::inst().navigatorKey()->top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->field(InfoAddressPage::Linkman)->text(), QStringLiteral("张三"));
    QWidget *name = page->field(InfoAddressPage::Linkman)->field();
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    typeText(name, QStringLiteral("丰"));
    QTest::keyClick(name, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY_EQ(Routes::inst().navigatorKey()->depth(), 1);
    const auto names = [this] {
        QStringList out;
        for (QLabel *l : shown<QLabel>(QStringLiteral("addressTileName")))
            out << l->text();
        out.sort();
        return out;
    };
    EXPECT_EVENTUALLY_EQ(names(),
                         (QStringList{QStringLiteral("张三丰　13800000001"), QStringLiteral("李四　13800000002")}));
    EXPECT_EQ(bill.selectAddr.id, std::optional<qint64>(2));
    EXPECT_EQ(bill.addressList.at(0).linkman, std::optional<QString>(QStringLiteral("张三丰")));
    EXPECT_EQ(startedTo(QStringLiteral("bill/modify_address")), 0);

    // The add tile: a new address, saved, becomes the bill's (the reloaded default) and is sent once.
    CustomerAddressData added =
        address(5, QStringLiteral("钱七"), QStringLiteral("137"), QStringLiteral("杭州路5号"), true);
    edited.defAddress = false;
    server.onJson("POST", "base/customer/address", ok(Json{{"address_id", 5}}));
    server.onJson(
        "GET", "base/customer/address",
        Json{{"retCode", 0},
             {"msg", "ok"},
             {"data", Json::array({addressJson(edited), addressJson(bill.addressList.at(1)), addressJson(added)})}});
    ASSERT_NE(visible(QStringLiteral("sheetAddTile")), nullptr);
    click(visible(QStringLiteral("sheetAddTile")));
    EXPECT_EVENTUALLY(qobject_cast<InfoAddressPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    page = qobject_cast<InfoAddressPage *>(Routes::inst().navigatorKey()->top());
    ASSERT_NE(page, nullptr);
    QWidget *where = page->field(InfoAddressPage::Address)->field();
    where->setFocus();
    typeText(where, QStringLiteral("杭州路5号"));
    QTest::keyClick(where, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty() && Routes::inst().navigatorKey()->depth() == 1);
    EXPECT_EVENTUALLY_EQ(bill.selectAddr.id, std::optional<qint64>(5));
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/modify_address")).size(), 1);
    EXPECT_EQ(startedTo(QStringLiteral("bill/modify_address")), 1);
    EXPECT_EQ(text(server.requestsTo(QStringLiteral("bill/modify_address")).first().bodyJson()),
              R"({"bill_id":55,"tp_addr_id":5})");
}

// A shipped bill asks before its address is changed: declining opens nothing and sends nothing;
// confirming opens the sheet, and the chosen address is sent.
TEST_F(BillFooterInfoTest, ShippedBillAsksBeforeItsAddressChanges)
{
    server.onJson("POST", "bill/modify_address", ok());
    salesBill(2);
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change);
        auto *w = place(new CustomerAddressWidget(bill, footer));
        EXPECT_TRUE(w->shipped());
        EXPECT_TRUE(w->valueButton()->clickable());
        click(w->valueButton());
        EXPECT_EQ(question(), QStringLiteral("已发货，确认修改收货地址码？"));
        EXPECT_EQ(find<QWidget>(QStringLiteral("bottomDataSheet")), nullptr) << "nothing opens before the answer";
        if (change)
            shot(QStringLiteral("erp-footer-shipped-address-question"));
        answerQuestion(change);
        if (!change) {
            EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
            EXPECT_EQ(find<QWidget>(QStringLiteral("bottomDataSheet")), nullptr);
            EXPECT_EQ(bill.selectAddr.id, std::optional<qint64>(1));
            EXPECT_EQ(startedTo(QStringLiteral("bill/modify_address")), 0);
            delete w;
        }
    }
    chooseTile(1);
    EXPECT_EVENTUALLY_EQ(bill.selectAddr.id, std::optional<qint64>(2));
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/modify_address")).size(), 1);
    EXPECT_EQ(text(server.requestsTo(QStringLiteral("bill/modify_address")).first().bodyJson()),
              R"({"bill_id":55,"tp_addr_id":2})");
}

namespace {
struct HeadCase
{
    const char *name;
    qint64 type;
    qint64 status;
    bool withValues;
    bool shown;
    bool editable;
};
void PrintTo(const HeadCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class BillFooterHeadRuleTest : public BillFooterInfoTest, public ::testing::WithParamInterface<HeadCase>
{
};

// The courier number, delivery company and attachments change on a draft and on a placed sales
// bill only; elsewhere they are shown read-only when they hold a value and take no room otherwise.
TEST_P(BillFooterHeadRuleTest, CourierDeliveryAndAttachmentsFollowTheEditableHeadRule)
{
    const HeadCase &c = GetParam();
    bill.typeId = c.type;
    bill.status = c.status;
    bill.id = c.status > 0 ? 55 : 0;
    if (c.withValues) {
        bill.courierNo = QStringLiteral("SF123");
        bill.deliveryName = QStringLiteral("顺丰");
        bill.imageFiles = {picture(0xFFFF0000)};
    }
    auto *courier = place(new BillCourierWidget(bill, footer));
    auto *delivery = place(new BillDeliveryWidget(bill, footer));
    auto *attach = place(new BillAttachWidget(bill, footer));
    EXPECT_EQ(courier->isVisible(), c.shown);
    EXPECT_EQ(delivery->isVisible(), c.shown);
    EXPECT_EQ(attach->isVisible(), c.shown);
    if (!c.shown)
        return;
    EXPECT_EQ(courier->valueButton()->clickable(), c.editable);
    EXPECT_EQ(delivery->valueButton()->clickable(), c.editable);
    ASSERT_NE(attach->imageList(), nullptr);
    EXPECT_EQ(attach->imageList()->addButton() != nullptr, c.editable);
    // The tracking button works on read-only bills too.
    EXPECT_EQ(courier->trackButton() != nullptr, c.withValues);
    if (courier->trackButton())
        EXPECT_TRUE(courier->trackButton()->clickable());
    if (!c.editable) {
        click(courier->valueButton());
        click(delivery->valueButton());
        QApplication::processEvents();
        EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BillFooterHeadRuleTest,
                         ::testing::Values(HeadCase{"draft_purchase_empty", 1, 0, false, true, true},
                                           HeadCase{"placed_sale", 4, 1, true, true, true},
                                           HeadCase{"placed_sale_empty", 4, 1, false, true, true},
                                           HeadCase{"placed_purchase", 1, 1, true, true, false},
                                           HeadCase{"placed_purchase_empty", 1, 1, false, false, false},
                                           HeadCase{"placed_sales_return", 5, 1, true, true, false},
                                           HeadCase{"shipped_sale", 4, 2, true, true, false},
                                           HeadCase{"shipped_sale_empty", 4, 2, false, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The courier number is typed into the input dialog, at most 20 characters, and only kept in the
// bill; the delivery company is kept in the bill and remembered for the next sales bill.
TEST_F(BillFooterInfoTest, CourierNumberAndDeliveryCompanyAreTypedIntoTheBill)
{
    salesBill(1);
    auto *courier = place(new BillCourierWidget(bill, footer));
    auto *delivery = place(new BillDeliveryWidget(bill, footer));
    EXPECT_EQ(courier->trackButton(), nullptr);
    click(courier->valueButton());
    EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) != nullptr);
    EXPECT_EQ(visible<QLabel>(QStringLiteral("inputTitle")) ? visible<QLabel>(QStringLiteral("inputTitle"))->text()
                                                            : QString(),
              QStringLiteral("输入快递单号"));
    answerInput(QStringLiteral("ABCDEFGHIJ0123456789XYZ"));
    EXPECT_EVENTUALLY_EQ(bill.courierNo, QStringLiteral("ABCDEFGHIJ0123456789"));
    EXPECT_EVENTUALLY(courier->trackButton() != nullptr);

    Prefs::getInstance().remove(QStringLiteral("deliveryName"));
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    click(delivery->valueButton());
    EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) != nullptr);
    answerInput(QStringLiteral("中通快递"));
    EXPECT_EVENTUALLY_EQ(bill.deliveryName, QStringLiteral("中通快递"));
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("deliveryName")),
              std::optional<QString>(QStringLiteral("中通快递")));
    auto *label = delivery->valueButton()->findChild<QLabel *>();
    EXPECT_EVENTUALLY(delivery->valueButton() && delivery->valueButton()->findChild<QLabel *>() &&
                      delivery->valueButton()->findChild<QLabel *>()->text() == QStringLiteral("中通快递"));
    Q_UNUSED(label);
    shot(QStringLiteral("erp-footer-courier-delivery"));
    EXPECT_TRUE(started.isEmpty());
    Prefs::getInstance().remove(QStringLiteral("deliveryName"));
}

// Tracking takes the company's name from the answer, tells the footer and opens the tracking page
// on the record; an answer without a record opens nothing and changes nothing.
TEST_F(BillFooterInfoTest, TrackingTakesTheCompanyAndOpensTheTrackingPage)
{
    bill.typeId = 4;
    bill.status = 2;
    bill.id = 55;
    bill.courierNo = QStringLiteral("SF123");
    bill.deliveryName = QStringLiteral("旧公司");
    auto *courier = place(new BillCourierWidget(bill, footer));
    QSignalSpy told(&footer, &BillFooterProvider::changed);

    server.onJson("GET", "base/cloud/logistics", Json{{"retCode", -1}, {"msg", "没有物流信息"}});
    click(courier->trackButton());
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("base/cloud/logistics")).size(), 1);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("没有物流信息")));
    QApplication::processEvents();
    EXPECT_EQ(Routes::inst().navigatorKey()->depth(), 1);
    EXPECT_EQ(bill.deliveryName, QStringLiteral("旧公司"));
    EXPECT_EQ(told.count(), 0);

    server.onJson(
        "GET", "base/cloud/logistics",
        ok(Json{{"expName", "顺丰速运"}, {"number", "SF123"}, {"deliverystatus", "3"}, {"list", Json::array()}}));
    click(courier->trackButton());
    EXPECT_EVENTUALLY(qobject_cast<CourierInfoPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    const auto sent = server.requestsTo(QStringLiteral("base/cloud/logistics"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().query.queryItemValue(QStringLiteral("code")), QStringLiteral("SF123"));
    EXPECT_EQ(bill.deliveryName, QStringLiteral("顺丰速运"));
    EXPECT_EQ(told.count(), 1);
    auto *page = qobject_cast<CourierInfoPage *>(Routes::inst().navigatorKey()->top());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->logistics().has_value());
    EXPECT_EQ(page->logistics()->number, std::optional<QString>(QStringLiteral("SF123")));
}

namespace {
struct InvoiceCase
{
    const char *name;
    qint64 status;
    qint64 id;
    std::optional<qint64> before;
    int choose;
    int sent; // "bill/update_invoice" requests
};
void PrintTo(const InvoiceCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class BillInvoiceChoiceTest : public BillFooterInfoTest, public ::testing::WithParamInterface<InvoiceCase>
{
};

// The invoice dialog ticks the current state (none as "未开票"); a choice is kept in the bill, and
// a saved bill whose state really changes tells the server once.
TEST_P(BillInvoiceChoiceTest, ChoiceIsKeptAndASavedBillsChangeIsSent)
{
    const InvoiceCase &c = GetParam();
    server.onJson("POST", "bill/update_invoice", ok());
    bill.typeId = 1;
    bill.status = c.status;
    bill.id = c.id;
    bill.invoice = c.before;
    auto *w = place(new BillInvoiceWidget(bill, footer));
    EXPECT_EQ(w->valueButton()->params().icon.has_value(), !c.before.has_value());
    click(w->valueButton());
    EXPECT_EVENTUALLY(visible<CheckBoxList>(QStringLiteral("invoiceList")) != nullptr);
    auto *list = visible<CheckBoxList>(QStringLiteral("invoiceList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectedIndexes(), QList<int>{int(c.before.value_or(0))});
    EXPECT_EQ(list->label(0)->text(), QStringLiteral("未开票    "));
    EXPECT_EQ(list->label(2)->text(), QStringLiteral("无需票"));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("scaffoldTitle"))->text(), QStringLiteral("开票状态"));
    if (c.choose == 1 && c.status == 1)
        shot(QStringLiteral("erp-footer-invoice-dialog"));
    click(list->item(c.choose));
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    EXPECT_EQ(bill.invoice, std::optional<qint64>(c.choose));
    const QString shownText =
        QStringList{QStringLiteral("未开票"), QStringLiteral("已开票"), QStringLiteral("无需票")}.at(c.choose);
    EXPECT_EVENTUALLY(w->valueButton()->findChild<QLabel *>() &&
                      w->valueButton()->findChild<QLabel *>()->text() == shownText);
    EXPECT_EQ(startedTo(QStringLiteral("bill/update_invoice")), c.sent);
    if (c.sent) {
        EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/update_invoice")).size(), 1);
        EXPECT_EQ(text(server.requestsTo(QStringLiteral("bill/update_invoice")).first().bodyJson()),
                  QStringLiteral(R"({"bill_id":55,"invoice":%1})").arg(c.choose));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BillInvoiceChoiceTest,
                         ::testing::Values(InvoiceCase{"placed_invoiced", 1, 55, 0, 1, 1},
                                           InvoiceCase{"placed_same_state", 1, 55, 0, 0, 0},
                                           InvoiceCase{"shipped_no_invoice_needed", 2, 55, 1, 2, 1},
                                           InvoiceCase{"draft_keeps_it", 0, 0, 0, 1, 0},
                                           InvoiceCase{"none_on_a_draft", 0, 0, std::nullopt, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Pictures added through the add slot and removed after the confirmation change the bill's own
// list, and the bill's screens are told of each change at once; a full list shows no add slot.
TEST_F(BillFooterInfoTest, AttachmentsAreEditedInTheBillsListAndTold)
{
    bill.typeId = 4;
    bill.status = 0;
    for (int i = 0; i < 6; ++i)
        bill.imageFiles.append(picture(0xFF000000 | quint32(i * 30)));
    auto *full = place(new BillAttachWidget(bill, footer));
    ASSERT_NE(full->imageList(), nullptr);
    EXPECT_EQ(full->imageList()->addButton(), nullptr);
    EXPECT_EQ(full->imageList()->shown().size(), 6);
    shot(QStringLiteral("erp-footer-attachments"));
    delete full;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("receipt.png"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(file, "PNG"));
    fileDialogSeam().openFiles = [file](QString, QString, bool) -> QCoro::Task<QStringList> {
        co_return QStringList{file};
    };
    struct Reset
    {
        ~Reset() { fileDialogSeam() = FileDialogSeam{}; }
    } reset;

    bill.imageFiles = {picture(0xFFFF0000)};
    auto *w = place(new BillAttachWidget(bill, footer));
    QSignalSpy told(bill.notifier(), &BillNotifier::changed);
    ASSERT_NE(w->imageList()->addButton(), nullptr);
    click(w->imageList()->addButton());
    EXPECT_EVENTUALLY_EQ(bill.imageFiles.size(), 2);
    EXPECT_EQ(told.count(), 1) << "the added picture is told at once, before any save";
    EXPECT_TRUE(bill.imageFiles.value(1).path.has_value());
    EXPECT_EVENTUALLY_EQ(w->imageList()->shown().size(), 2);
    host->window()->grab().save(artefactPath(QStringLiteral("footer-attachment-added.png")));

    click(w->imageList()->tileBadge(0));
    EXPECT_EVENTUALLY(visible(QStringLiteral("confirmButton")) != nullptr);
    click(visible(QStringLiteral("confirmButton")));
    EXPECT_EVENTUALLY(bill.imageFiles.value(0).isEmpty());
    EXPECT_TRUE(bill.imageFiles.value(1).isNotEmpty());
    EXPECT_EVENTUALLY_EQ(w->imageList()->shown().size(), 1);
    EXPECT_EQ(told.count(), 2);

    // A file dialog closed without a choice changes nothing and tells nothing.
    fileDialogSeam().openFiles = [](QString, QString, bool) -> QCoro::Task<QStringList> { co_return QStringList{}; };
    click(w->imageList()->addButton());
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(told.count(), 2);
    EXPECT_EQ(w->imageList()->shown().size(), 1);
}

namespace {
struct OtherCase
{
    const char *name;
    qint64 id;
    qint64 status;
    QString accountName, accountTime, sendName, sendTime;
    qint64 printCount;
    QStringList texts;
    bool createEditable;
};
void PrintTo(const OtherCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class BillOtherInfoTest : public BillFooterInfoTest, public ::testing::WithParamInterface<OtherCase>
{
};

// The other information lists only what the bill has, in its fixed order, with the status step
// names of the bill type.
TEST_P(BillOtherInfoTest, ShowsWhatTheBillHasInOrder)
{
    const OtherCase &c = GetParam();
    bill.typeId = 4;
    bill.id = c.id;
    bill.status = c.status;
    bill.makerName = QStringLiteral("张三");
    bill.createTime = QStringLiteral("2026-03-01 08:15");
    bill.accountName = c.accountName;
    bill.accountTime = c.accountTime;
    bill.sendName = c.sendName;
    bill.sendTime = c.sendTime;
    bill.printCount = c.printCount;
    auto *w = place(new BillOtherInfoWidget(bill, footer));
    EXPECT_EQ(w->texts(), c.texts);
    if (w->createTimeEditor()) {
        EXPECT_EQ(w->createTimeEditor()->isEnabled() && w->createTimeEditor()->timeButton()->clickable(),
                  c.createEditable);
        EXPECT_EQ(w->createTimeEditor()->dateTime(), QDateTime(QDate(2026, 3, 1), QTime(8, 15)));
    }
    if (c.printCount == 2)
        shot(QStringLiteral("erp-footer-other-info"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BillOtherInfoTest,
    ::testing::Values(OtherCase{"never_saved", 0, 0, {}, {}, {}, {}, 0, {}, false},
                      OtherCase{"saved_draft", 55, 0, {}, {}, {}, {}, 0, {"制单人：张三", "创建时间"}, true},
                      OtherCase{"shipped_printed_twice",
                                55,
                                2,
                                "李四",
                                "2026-03-02T10:00:00",
                                "王五",
                                "2026-03-03T11:30:00",
                                2,
                                {"制单人：张三", "创建时间", "审核 人：李四", "审核 时间：2026-03-02 10:00",
                                 "发货 人：王五", "发货 时间：2026-03-03 11:30", "打印次数：2"},
                                false}),
    [](const auto &info) { return std::string(info.param.name); });

// A draft's creation time is changed through its editor and written back in the firm's format.
TEST_F(BillFooterInfoTest, DraftCreationTimeIsWrittenBack)
{
    bill.typeId = 4;
    bill.id = 55;
    bill.status = 0;
    bill.createTime = QStringLiteral("2026-03-01 08:15");
    auto *w = place(new BillOtherInfoWidget(bill, footer));
    ASSERT_NE(w->createTimeEditor(), nullptr);
    click(w->createTimeEditor()->timeButton());
    EXPECT_EVENTUALLY(visible(QStringLiteral("timePickerField")) != nullptr);
    QWidget *field = visible(QStringLiteral("timePickerField"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, "1045");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    EXPECT_EVENTUALLY_EQ(bill.createTime, QStringLiteral("2026-03-01 10:45"));
}
