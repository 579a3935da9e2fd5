/*
 * Exercises the delivery block of the phone bill page: for which bills it shows, when it takes
 * input, and how a courier number, company or address gets from a tap to the bill and back onto
 * the screen. One test builds the block alone; the others open a whole page against the fixture's
 * server, act on the block and compare the bill, the widgets and the requests sent. A redraw
 * replaces the block, so it is looked up again after a change. Server answers are registered
 * before the action that asks for them.
 */
#include "bill_page_fixture.h"

#include "model/bill/bill_edit.h"
#include "pages/bill/courier_info_page.h"
#include "pages/bill/info/bill_head_selectors.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/normal_send.h"
#include "platform/scanner.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/text/super_rich_text.h"

namespace {

// The phone camera, answering each scan with what the test set: a code, nothing, or a failure.
class AnsweringScanner : public BarcodeScanner
{
public:
    // The object is the current scanner for exactly as long as it lives, so a test has to create
    // it before the tap that scans and keep it until the scan has ended.
    AnsweringScanner() { BarcodeScanner::setForTest(this); }
    ~AnsweringScanner() override { BarcodeScanner::setForTest(nullptr); }
    QCoro::Task<Outcome> scan(Options) override
    {
        // Counted before the outcome is returned, so a test can wait for the scan itself even when
        // its outcome changes nothing on the bill.
        ++scans;
        co_return outcome;
    }
    // Holds the code read and an optional error text. The value is read at the time of the scan,
    // so a test may change it between two taps.
    Outcome outcome;
    int scans = 0;
};

// The delivery name is blanked, so a company seen later on the bill was put there by the test or
// by a tracking answer, not by the stored sample.
Json savedBillOf(qint64 type, qint64 status, const QString &courier)
{
    Json answer = readAnswer("sale_bill_info.json");
    answer["data"]["type_id"] = type;
    answer["data"]["status"] = status;
    answer["data"]["courier_code"] = courier.toStdString();
    answer["data"]["delivery_name"] = "";
    return answer;
}

Json trackingRecord(std::optional<const char *> status)
{
    Json r{{"expName", "中通快递"},
           {"number", "ZT778899"},
           {"courier", "小李"},
           {"courierPhone", "13700001111"},
           {"updateTime", "2026-03-05 10:00"},
           {"list", Json::array({Json{{"status", "派件中"}, {"time", "2026-03-05 09:00"}}})}};
    // With nullopt the key is missing altogether rather than null, which is the case of a record
    // that has no status code.
    if (status)
        r["deliverystatus"] = *status;
    return r;
}

class NormalSendTest : public BillPageFixture
{
protected:
    void SetUp() override
    {
        BillPageFixture::SetUp();
        // Type 4 is not in this list, so its settings are those that the base SetUp() left. The
        // insert comes after the base call, so it replaces an entry of the same type made there.
        for (const qint64 type : {1, 2, 3, 5, 6, 7}) {
            BillConfigData config = billConfig(type, QStringLiteral("保存,审核,发货"));
            Firm::billConfigList.insert(type, config);
        }
    }

    // A saved bill of the stand-in, opened on the phone bill page.
    BillInfoPage *openSaved(qint64 type, qint64 status, const QString &courier = {})
    {
        // The answer is in place before open(), because the page asks for the bill as it opens.
        server.onJson("GET", "bill/info", savedBillOf(type, status, courier));
        BillInfoPage::Args args;
        args.typeId = type;
        args.billId = 900;
        return open(std::move(args));
    }

    // A new sales bill of customer 55 with one line, so that the block shows.
    BillInfoPage *openSaleDraft()
    {
        BillInfoPage::Args args;
        args.typeId = 4;
        args.tpId = 55;
        BillInfoPage *page = open(std::move(args));
        // open() can hand back null, so the line is added only to a real page and the caller
        // asserts on the result.
        if (page)
            addGoods(page, 100, QStringLiteral("螺丝"));
        return page;
    }

    // The delivery block shown on the page now (the body builds it anew at each redraw).
    NormalSend *block() const
    {
        // A block that is being replaced can still be among the children, so hidden ones are
        // passed over and the last visible one wins. The result is null when none is visible, and
        // the pointer is good only until the next redraw.
        NormalSend *found = nullptr;
        for (NormalSend *w : root()->findChildren<NormalSend *>())
            if (w->isVisible())
                found = w;
        return found;
    }

    // The index counts from 0, so chooseTile(1) waits for at least two tiles. A failed ASSERT here
    // leaves this helper only; the calling test goes on.
    void chooseTile(int index)
    {
        EXPECT_EVENTUALLY(shown<QWidget>(QStringLiteral("sheetTile")).size() > index);
        const auto tiles = shown<QWidget>(QStringLiteral("sheetTile"));
        ASSERT_GT(tiles.size(), index);
        tap(tiles.at(index));
    }

    // Saves a picture of the block alone among the test artefacts.
    void keepBlockShot(NormalSend *send, const QString &name) const
    {
        // A few turns of the event loop let pending layout and painting finish before the picture
        // is taken.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        send->grab().save(artefactPath(name + QStringLiteral(".png")));
    }
};

// The block shows for sales and purchase types whose settings keep "show_send", with the address
// line on the sales types only; a transfer never shows it.
TEST_F(NormalSendTest, ShowsForSalesAndPurchaseTypesWithTheirSetting)
{
    struct Row
    {
        // The first two values are the input, the type and its setting; the last two are what must
        // be seen, the block and its address line.
        qint64 type;
        bool showSend;
        bool shown;
        bool address;
    };
    // The last two rows separate the reasons for hiding: type 4 is hidden by its setting, while
    // type 7 stays hidden although its setting is on.
    const Row rows[] = {
        {4, true, true, true},  {5, true, true, true},  {6, true, true, true},    {1, true, true, false},
        {2, true, true, false}, {3, true, true, false}, {4, false, false, false}, {7, true, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(QStringLiteral("type %1 show_send %2").arg(row.type).arg(row.showSend).toStdString());
        // The setting is written before the block is constructed, so the new block meets the value
        // of its own row.
        Firm::billConfigList[row.type].showSend = row.showSend;
        BM bm;
        bm.typeId = row.type;
        BillHeadProvider head;
        BillBodyProvider body;
        auto *send = place(new NormalSend(bm, head, body));
        EXPECT_EQ(send->isVisible(), row.shown);
        EXPECT_EQ(send->courierRow() != nullptr, row.shown);
        EXPECT_EQ(send->addressRow() != nullptr, row.address);
        // The block was handed the bill and both providers, which are locals of this round, so it
        // is deleted before they go out of scope.
        delete send;
        // The list outlives the round, so the value set to false for type 4 must not stay behind.
        Firm::billConfigList[row.type].showSend = true;
    }
}

// A placed sales bill still takes the courier number, the company and the address until it is
// shipped; a placed sales return takes none of them.
TEST_F(NormalSendTest, PlacedSalesBillTakesInputAPlacedReturnDoesNot)
{
    for (const qint64 type : {4, 5}) {
        SCOPED_TRACE(type);
        BillInfoPage *page = openSaved(type, 1);
        ASSERT_NE(page, nullptr);
        NormalSend *send = nullptr;
        // The assignment sits inside the polled condition, so send holds the block found by the
        // poll that succeeded.
        EXPECT_EVENTUALLY((send = block()) != nullptr);
        ASSERT_NE(send, nullptr);
        ASSERT_NE(send->addressRow(), nullptr);
        EXPECT_EQ(send->editable(), type == 4);
        EXPECT_EQ(send->scanButton() != nullptr, type == 4);
        // Both types get the same tap. The sales bill must open the input field; for the return,
        // the check further down finds no such field.
        tap(send->courierRow());
        if (type == 4) {
            enterInput(QStringLiteral("YT123"));
            EXPECT_EVENTUALLY_EQ(page->bm().courierNo, QStringLiteral("YT123"));
            // From here on the block is fetched anew in each check, because the changed number
            // makes the page redraw and send may no longer exist.
            EXPECT_EVENTUALLY(block() && block()->courierValue() && block()->courierValue()->text() == "YT123");
            EXPECT_NE(block()->trackButton(), nullptr);
            tap(block()->companyRow());
            enterInput(QStringLiteral("韵达"));
            EXPECT_EVENTUALLY_EQ(page->bm().deliveryName, QStringLiteral("韵达"));
            EXPECT_EVENTUALLY(block() && block()->companyValue()->text() == QStringLiteral("韵达"));
            tap(block()->addressRow());
            EXPECT_EVENTUALLY(visible(QStringLiteral("bottomDataSheet")) != nullptr);
            QTest::keyClick(visible(QStringLiteral("bottomDataSheet")), Qt::Key_Escape);
            // The sheet has to be gone before back() below, which is meant to leave the bill page
            // and not to close a sheet.
            EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty() && !visible(QStringLiteral("bottomDataSheet")));
        } else {
            // Opening the page may have asked for addresses already, so the count is taken first
            // and only a growth after the taps would fail.
            const qsizetype asked = server.requestsTo(QStringLiteral("base/customer/address")).size();
            tap(send->companyRow());
            tap(send->addressRow());
            // Something that must not appear cannot be waited for. The event loop is turned a few
            // times, so that a field or sheet opened by mistake would show before the checks.
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            EXPECT_EQ(visible(QStringLiteral("inputField")), nullptr);
            EXPECT_EQ(visible(QStringLiteral("bottomDataSheet")), nullptr);
            EXPECT_EQ(server.requestsTo(QStringLiteral("base/customer/address")).size(), asked);
        }
        PageRoutes::inst().back();
        // The page must have left the top before the next round opens its own, or that round could
        // pick up the old one.
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// Tapping the address line takes the customer's default address again before the sheet opens;
// a choice in the sheet becomes the bill's address and shows in the block.
TEST_F(NormalSendTest, AddressTapResetsToTheDefaultAndTheChoiceShows)
{
    // Only id 71 carries the default mark; id 72 has no such key at all.
    server.onJson(
        "GET", QStringLiteral("base/customer/address"),
        ok(Json::array({Json{{"id", 71},
                             {"def_address", true},
                             {"linkman", "张三"},
                             {"tel", "13800000001"},
                             {"address", "南路1号"}},
                        Json{{"id", 72}, {"linkman", "李四"}, {"tel", "13800000002"}, {"address", "北路9号"}}})));
    BillInfoPage *page = openSaleDraft();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(block() != nullptr && block()->addressText() != nullptr);
    // The default is chosen before any tap on the address line, as soon as the block shows.
    EXPECT_EQ(page->bm().selectAddr.id, std::optional<qint64>(71));
    EXPECT_EQ(block()->addressText()->plainText(), QStringLiteral("张三 13800000001\n南路1号"));
    // The receiver and phone are bold, the address is not.
    QStringList bold;
    // Comparing the whole list also proves that there is just one bold span: a bold address would
    // add a second entry.
    for (const MarkedSpan &span : block()->addressText()->spans())
        if (span.marker == 0)
            bold << span.text;
    EXPECT_EQ(bold, QStringList{QStringLiteral("张三 13800000001")});
    keepBlockShot(block(), QStringLiteral("normal_send_sales_draft"));
    {
        const BillEdit edit(&page->bm());
        // Moves the bill from 71 to 72 by hand. Without this step the later check for 71 would
        // pass even if the tap reset nothing.
        page->bm().selectAddr = page->bm().addressList.at(1);
    }
    page->bodyProvider().notifyListeners();
    EXPECT_EVENTUALLY(block() && block()->addressText()->plainText() == QStringLiteral("李四 13800000002\n北路9号"));
    // Counted after the page has settled on 72, so the one extra request expected below belongs to
    // the tap.
    const qsizetype before = server.requestsTo(QStringLiteral("base/customer/address")).size();

    tap(block()->addressRow());
    EXPECT_EVENTUALLY_EQ(shown<QWidget>(QStringLiteral("sheetTile")).size(), 2);
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/customer/address")).size(), before + 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("base/customer/address")).last().query.queryItemValue("tp_id"), "55");
    // The bill stood at 72 before the tap and is back at 71 while the sheet is still open, before
    // any choice.
    EXPECT_EQ(page->bm().selectAddr.id, std::optional<qint64>(71));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("addressTileDefault")).size(), 1);
    keepShot(QStringLiteral("normal_send_address_sheet"));
    // Tile 1 is the second address, id 72, so the choice differs from the default that the tap has
    // just restored.
    chooseTile(1);
    EXPECT_EVENTUALLY_EQ(page->bm().selectAddr.id, std::optional<qint64>(72));
    EXPECT_EVENTUALLY(block() && block()->addressText()->plainText() == QStringLiteral("李四 13800000002\n北路9号"));
}

// Without a customer the address line only says so; a customer without addresses is asked about
// by name, and declining changes nothing.
TEST_F(NormalSendTest, AddressNeedsACustomerAndAsksBeforeTheFirstOne)
{
    BillInfoPage::Args args;
    args.typeId = 4;
    BillInfoPage *page = open(std::move(args));
    ASSERT_NE(page, nullptr);
    // The line of goods makes the block show although the bill has no customer yet.
    addGoods(page, 100, QStringLiteral("螺丝"));
    EXPECT_EVENTUALLY(block() != nullptr && block()->addressRow() != nullptr);
    tap(block()->addressRow());
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("请先选择客户")));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("base/customer/address")).isEmpty());

    // The empty list is a successful answer, which leads to the question instead of the sheet.
    server.onJson("GET", QStringLiteral("base/customer/address"), ok(Json::array()));
    {
        const BillEdit edit(&page->bm());
        page->bm().customer.id = 55;
        page->bm().customer.name = QStringLiteral("客户乙");
    }
    tap(block()->addressRow());
    EXPECT_EVENTUALLY(visible<SuperRichText>(QStringLiteral("confirmMessage")) != nullptr);
    EXPECT_EQ(visible<SuperRichText>(QStringLiteral("confirmMessage"))->plainText(),
              QStringLiteral("客户乙 没有收货地址，是否立即添加一个？"));
    tap(visible(QStringLiteral("cancelButton")));
    EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    EXPECT_EQ(phoneTop(), page);
    EXPECT_FALSE(page->bm().selectAddr.id.has_value());
}

// The scan icon makes a code read by the camera the number; nothing read or a camera failure
// leaves the number as it was.
TEST_F(NormalSendTest, ScanSetsTheNumberAndAFailedScanLeavesIt)
{
    // Declared before the page is opened, so the camera stands ready for the whole life of the
    // test.
    AnsweringScanner camera;
    BillInfoPage *page = openSaleDraft();
    ASSERT_NE(page, nullptr);
    // Both outcomes have an empty code; only the second has an error text. The two cases must end
    // alike, with the number still empty.
    const std::vector<std::pair<const char *, BarcodeScanner::Outcome>> misses{
        {"nothing_read", {QString(), std::nullopt}},
        {"camera_failed", {QString(), QStringLiteral("no camera")}},
    };
    for (const auto &[name, outcome] : misses) {
        SCOPED_TRACE(name);
        camera.outcome = outcome;
        // The count runs on through the rounds: the first tap takes it from 0 to 1, the second
        // from 1 to 2.
        const int scans = camera.scans;
        EXPECT_EVENTUALLY(block() != nullptr && block()->scanButton() != nullptr);
        tap(block()->scanButton());
        EXPECT_EVENTUALLY_EQ(camera.scans, scans + 1);
        // The count rises before the page gets the outcome, so the page is given time to deal with
        // it before the number is checked.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(page->bm().courierNo.isEmpty());
        EXPECT_NE(block()->scanButton(), nullptr);
    }
    camera.outcome = {QStringLiteral("JD0001"), std::nullopt};
    tap(block()->scanButton());
    EXPECT_EVENTUALLY_EQ(page->bm().courierNo, QStringLiteral("JD0001"));
    // The two icons exclude each other: once there is a number, tracking takes the place of
    // scanning.
    EXPECT_EVENTUALLY(block() && block()->trackButton() != nullptr && block()->scanButton() == nullptr);
    EXPECT_EQ(block()->courierValue()->text(), QStringLiteral("JD0001"));
}

// "跟踪" works on a shipped bill: the answer's company becomes the bill's and the tracking page
// opens on the answer, named by its status code (none counts as picked up).
TEST_F(NormalSendTest, TrackingWorksOnAShippedBill)
{
    const std::vector<std::pair<std::optional<const char *>, QString>> rows{
        {"3", QStringLiteral("已签收")},
        {std::nullopt, QStringLiteral("快递揽件")},
    };
    for (const auto &[status, name] : rows) {
        SCOPED_TRACE(name.toStdString());
        server.onJson("GET", "base/cloud/logistics", ok(trackingRecord(status)));
        // The bill is opened with an empty company, so the name checked below can come only from
        // the tracking answer.
        BillInfoPage *page = openSaved(4, 2, QStringLiteral("ZT778899"));
        ASSERT_NE(page, nullptr);
        NormalSend *send = nullptr;
        EXPECT_EVENTUALLY((send = block()) != nullptr);
        ASSERT_NE(send, nullptr);
        // A shipped bill is closed to input, yet tracking stays available because it has a number.
        EXPECT_FALSE(send->editable());
        EXPECT_EQ(send->scanButton(), nullptr);
        ASSERT_NE(send->trackButton(), nullptr);
        if (status)
            keepBlockShot(send, QStringLiteral("normal_send_shipped"));
        // Requests of the earlier round still count, so the check is for one more than before and
        // not for exactly one.
        const qsizetype asked = server.requestsTo(QStringLiteral("base/cloud/logistics")).size();
        tap(send->trackButton());
        CourierInfoPage *courier = nullptr;
        EXPECT_EVENTUALLY((courier = qobject_cast<CourierInfoPage *>(phoneTop())) != nullptr);
        ASSERT_NE(courier, nullptr);
        const auto sent = server.requestsTo(QStringLiteral("base/cloud/logistics"));
        ASSERT_EQ(sent.size(), asked + 1);
        EXPECT_EQ(sent.last().query.queryItemValue(QStringLiteral("code")), QStringLiteral("ZT778899"));
        // Checked while the tracking page is on top: the bill has its company before the user
        // returns to it.
        EXPECT_EQ(page->bm().deliveryName, QStringLiteral("中通快递"));
        EXPECT_EVENTUALLY(!shown<QLabel>(QStringLiteral("courierStatus")).isEmpty());
        EXPECT_EQ(shown<QLabel>(QStringLiteral("courierStatus")).first()->text(), name);
        if (status)
            keepShot(QStringLiteral("normal_send_courier_page"));
        // The first back() leaves the tracking page and the second the bill page. The wait between
        // them makes sure that each one meets the page it is meant for.
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(phoneTop() == page);
        EXPECT_EVENTUALLY(block() && block()->companyValue()->text() == QStringLiteral("中通快递"));
        PageRoutes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(phoneTop()) == nullptr);
    }
}

// A refused tracking request opens nothing and keeps the bill's company.
TEST_F(NormalSendTest, RefusedTrackingOpensNothing)
{
    server.onJson("GET", "base/cloud/logistics", Json{{"retCode", -1}, {"msg", "未查询到物流信息"}});
    BillInfoPage *page = openSaved(4, 1, QStringLiteral("ZT778899"));
    ASSERT_NE(page, nullptr);
    {
        const BillEdit edit(&page->bm());
        // A company that differs from an empty one is needed here, or a bill wiped by the refusal
        // would look the same as an untouched one.
        page->bm().deliveryName = QStringLiteral("顺丰");
    }
    EXPECT_EVENTUALLY(block() != nullptr && block()->trackButton() != nullptr);
    tap(block()->trackButton());
    EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("base/cloud/logistics")).size(), 1);
    // The wait above ends when the request has arrived, not when its answer has been handled, so
    // the loop gives the refusal time to reach the page.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(phoneTop(), page);
    EXPECT_EQ(page->bm().deliveryName, QStringLiteral("顺丰"));
}

// A purchase bill's block has the number and company lines and no address line.
TEST_F(NormalSendTest, PurchaseBillHasNoAddressLine)
{
    BillInfoPage *page = openSaved(1, 1);
    ASSERT_NE(page, nullptr);
    NormalSend *send = nullptr;
    EXPECT_EVENTUALLY((send = block()) != nullptr);
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->addressRow(), nullptr);
    // Both the row and its text must be null, so code that uses them has to allow for types
    // without an address.
    EXPECT_EQ(send->addressText(), nullptr);
    EXPECT_NE(send->courierRow(), nullptr);
    EXPECT_NE(send->companyRow(), nullptr);
    EXPECT_FALSE(send->editable());
    keepBlockShot(send, QStringLiteral("normal_send_purchase"));
}

} // namespace

namespace {

// A number typed while the page builds the block anew (here after the comment changed) is kept,
// and the new block shows it.
TEST_F(NormalSendTest, NumberTypedWhileTheBlockIsRebuiltIsKept)
{
    BillInfoPage *page = openSaleDraft();
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(block() != nullptr);
    // QPointer turns null when the block is deleted. That makes the rebuild visible to the test,
    // where a plain pointer would dangle.
    QPointer<NormalSend> first = block();
    tap(first->courierRow());
    // The input must be open before the redraw starts, or the number would simply be typed into
    // the new block.
    EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) != nullptr);
    page->bm().comment = QStringLiteral("加急");
    page->bodyProvider().notifyListeners();
    EXPECT_EVENTUALLY(first.isNull());
    // By now the block that opened the input is deleted, so the number has to reach the bill
    // without it.
    enterInput(QStringLiteral("EMS42"));
    EXPECT_EVENTUALLY_EQ(page->bm().courierNo, QStringLiteral("EMS42"));
    EXPECT_EVENTUALLY(block() && block()->courierValue()->text() == QStringLiteral("EMS42"));
}

} // namespace
