#include "print/print_scan_page.h"

#include "platform/file_opener.h"
#include "support/recording_opener.h"
#include "print/phone_print_fixture.h"
#include "widgets/media/load_image.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>

namespace {

// One printer as the cloud service lists it. The id and key are fixed at "x" and "y", unlike those
// in the scanned codes, so a test can tell whether a bound printer carries the row's key or the
// scanned one.
Json printerRow(const char *name, int species = 2, const char *state = "idle")
{
    return Json{{"MDL", "GP"},        {"driver_name", "GP-58MB"}, {"driver_type", 1},
                {"port", 2},          {"printer_name", name},     {"printer_state", state},
                {"species", species}, {"device_id", "x"},         {"device_key", "y"}};
}

// Wraps rows in the service's answer. The total is 1 whatever the number of rows, so a page that
// lists two printers has counted the rows themselves.
Json listAnswer(Json rows)
{
    return Json{{"code", 200}, {"msg", "ok"}, {"data", {{"row", std::move(rows)}, {"total", 1}}}};
}

CloudDeviceDataRow boundRow()
{
    CloudDeviceDataRow r;
    r.MDL = QStringLiteral("GP");
    r.printerName = QStringLiteral("前台小票机");
    r.driverName = QStringLiteral("GP-58MB");
    r.driverType = 1;
    r.species = 2;
    r.printerState = QStringLiteral("idle");
    r.deviceId = QStringLiteral("box-7");
    r.deviceKey = QStringLiteral("k7");
    return r;
}

const BluetoothDevice kPrinter{QStringLiteral("XP-58"), QStringLiteral("66:22:B3:01:02:03"), 3};
const BluetoothDevice kOther{QStringLiteral("Label-1"), QStringLiteral("11:22:33:44:55:66"), 1};

// A QR code of a box whose id and key are text (Base64 of "id:key").
QString boxCode(const QByteArray &idKey)
{
    // Percent-encoding protects the characters of Base64 that mean something else in a query.
    // "box:k" is "Ym94Oms=" in Base64 and goes into the address as "Ym94Oms%3D".
    return QStringLiteral("https://cloud.example/bind?token=") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(idKey.toBase64())));
}

} // namespace

class PrintScanPageTest : public PhonePrintFixture
{
protected:
    // Opens the page and keeps the task that ends with the page's result. The call returns while
    // the page is still open, so a test can work on it and ask pageClosed() later.
    PrintScanPage *openPage(PrinterTypes type = PrinterTypes::ESC)
    {
        page = new PrintScanPage({.type = type});
        closed = std::make_unique<QCoro::Task<QVariant>>(open(page));
        return page;
    }
    // False before a page was opened, too, as closed is then null.
    bool pageClosed() const { return closed && closed->isReady(); }
    // Hands the task over, so it is meant for one call per test. The tests wait for pageClosed()
    // first; on an open page this would block until it closes.
    QVariant result() { return QCoro::waitFor(std::move(*closed)); }
    QString emptyText() const
    {
        // The label exists while no devices are listed. Without it the answer is an empty text,
        // which matches none of the hints.
        auto *l = find<QLabel>(QStringLiteral("bluetoothEmpty"));
        return l ? l->text() : QString();
    }
    void toCloudTab() const
    {
        TextTab *tab = page->tabBar()->tab(1);
        // A real click in the middle of the tab, followed by a round of events so that the new
        // tab's widgets are there when a test looks for them.
        QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
        QApplication::processEvents();
    }

    PrintScanPage *page = nullptr;
    std::unique_ptr<QCoro::Task<QVariant>> closed;
};

TEST_F(PrintScanPageTest, ABoundCloudPrinterOpensTheCloudTabWithItsMark)
{
    MobilePrinter::inst().connectCloudDevice(boundRow(), PrinterTypes::ESC);
    // Set back to the receipt kind after binding, so that the later check for CLOUD shows that
    // opening the page made the change.
    MobilePrinter::inst().printerType = PrinterTypes::ESC;
    openPage();
    EXPECT_EQ(page->tabIndex(), 1);
    EXPECT_EQ(page->tabBar()->selectedIndex(), 1);
    EXPECT_EQ(MobilePrinter::inst().printerType, PrinterTypes::CLOUD);
    ASSERT_EQ(page->cloudPrinters().size(), 1);
    EXPECT_EQ(page->cloudPrinters().first(), boundRow());
    QWidget *line = find(QStringLiteral("printer:前台小票机"));
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->findChild<QWidget *>(QStringLiteral("boundMark")), nullptr);
    // A bound printer carries the mark in place of the hint to bind it. In the same way the tab
    // offers reloading and not scanning, because a box is already known.
    EXPECT_EQ(line->findChild<QWidget *>(QStringLiteral("bindHint")), nullptr);
    auto *details = line->findChild<QLabel *>(QStringLiteral("printerDetails"));
    ASSERT_NE(details, nullptr);
    // Comes from the row: species 2 reads as "小票" and the state "idle" as "空闲".
    EXPECT_EQ(details->text(), QStringLiteral("类型：小票  适配：已适配  状态：空闲"));
    EXPECT_NE(find(QStringLiteral("reloadPrinters")), nullptr);
    EXPECT_EQ(find(QStringLiteral("scanCloudBox")), nullptr);
    shot(QStringLiteral("print-scan-page-cloud-bound"));

    // Tapping the bound printer binds it again without asking.
    press(QStringLiteral("printer:前台小票机"));
    EXPECT_EVENTUALLY(pageClosed());
    // The press on an unbound printer asks first, as the scanning test shows; for the bound one no
    // question may have been recorded.
    EXPECT_TRUE(seam->confirms.isEmpty());
    EXPECT_EQ(result(), QVariant(true));
    EXPECT_EQ(MobilePrinter::inst().cloudPrinter, boundRow());
}

// The guide's picture comes from the picture host; it and the tutorial link open the box's pages
// of the deployment in the browser.
TEST_F(PrintScanPageTest, TheGuideShowsTheShopPictureAndOpensTheBoxPages)
{
    RecordingOpener opener;
    // The opener records addresses instead of starting a browser. It lives in this test's stack
    // frame, so it has to be taken out again before the test ends.
    FileOpener::setForTest(&opener);
    // Pictures are fetched unsigned.
    server.setGate({});
    servePicturesFromStandin();
    // The square of 115 pixels gives the picture a known height, which the label must take over
    // once it has loaded.
    QImage image(115, 115, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The handler keeps its own copy of the bytes, as it runs later, when the page asks for the
    // picture.
    server.on("GET", "sys/download/cloud_print_buy.png",
              [png](const auto &) { return StandinServer::Reply::raw(png, 200, "image/png"); });
    DeployConfig config = DeployConfig::current();
    config.cloudPrintShopUrl = QStringLiteral("https://shop.example/cloud-box");
    config.cloudPrintTutorialUrl = QStringLiteral("https://help.example/cloud-box-setup");
    // Installed before the page opens, so the guide is built with these two addresses.
    DeployConfig::install(config);

    openPage();
    toCloudTab();
    auto *picture = find<LoadImage>(QStringLiteral("cloudShopPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->netUrl(),
              QStringLiteral("http://127.0.0.1:%1/sys/download/cloud_print_buy.png?imageMogr2/format/webp")
                  .arg(server.port()));
    EXPECT_EVENTUALLY(!picture->image().isNull());
    EXPECT_EVENTUALLY(picture->height() == 115);
    shot(QStringLiteral("print-scan-page-cloud-guide"));
    press(QStringLiteral("cloudShop"));
    press(QStringLiteral("cloudTutorial"));
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl(QStringLiteral("https://shop.example/cloud-box")),
                                          QUrl(QStringLiteral("https://help.example/cloud-box-setup"))}));
    FileOpener::setForTest(nullptr);
}

TEST_F(PrintScanPageTest, ScanningABoxListsItsPrintersAndBindsTheChosenOne)
{
    // Two rows that differ in species and state, so that the second one is not just a copy of the
    // first.
    cloud.onJson("GET", "external_api/printer_list",
                 listAnswer(Json::array({printerRow("前台"), printerRow("后厨", 1, "stopped")})));
    openPage();
    EXPECT_EQ(page->tabIndex(), 0);
    shot(QStringLiteral("print-scan-page-bluetooth-idle"));
    toCloudTab();
    EXPECT_EQ(page->tabIndex(), 1);
    // The scanner gives this text when the button is pressed, so it has to be set beforehand.
    scanner.text = boxCode("box-9:s3cret");
    press(QStringLiteral("scanCloudBox"));
    EXPECT_EVENTUALLY(page->cloudPrinters().size() == 2 && !page->busy());
    // The box is stored as one text and split at the colon for the model: "box-9:s3cret" gives the
    // id "box-9" and the key "s3cret".
    EXPECT_EQ(Prefs::getInstance().getString(QStringLiteral("cloudDeviceIdKey")), QStringLiteral("box-9:s3cret"));
    EXPECT_EQ(CloudPrintModel::deviceId, QStringLiteral("box-9"));
    EXPECT_EQ(CloudPrintModel::deviceKey, QStringLiteral("s3cret"));
    ASSERT_EQ(cloud.requests().size(), 1);
    EXPECT_EQ(cloud.requests()[0].query.queryItemValue(QStringLiteral("deviceId")), QStringLiteral("box-9"));
    QApplication::processEvents();
    ASSERT_NE(find(QStringLiteral("printer:后厨")), nullptr);
    EXPECT_NE(find(QStringLiteral("printer:后厨"))->findChild<QWidget *>(QStringLiteral("bindHint")), nullptr);
    EXPECT_NE(find(QStringLiteral("reloadPrinters")), nullptr);
    shot(QStringLiteral("print-scan-page-cloud-printers"));

    // Not bound yet: the binding is asked for; a "no" keeps the page as it is.
    seam->answerConfirm(false);
    press(QStringLiteral("printer:后厨"));
    EXPECT_EVENTUALLY(seam->confirms.size() == 1);
    EXPECT_EQ(seam->confirms[0], QStringLiteral("确认绑定此打印机进行后续打印吗？"));
    // A wrong closing would come a moment later through the event loop, so the test gives it time
    // before checking that the page is still open.
    QTest::qWait(20);
    EXPECT_FALSE(pageClosed());
    EXPECT_FALSE(MobilePrinter::inst().cloudPrinter);

    seam->answerConfirm(true);
    press(QStringLiteral("printer:后厨"));
    EXPECT_EVENTUALLY(pageClosed());
    EXPECT_EQ(result(), QVariant(true));
    ASSERT_TRUE(MobilePrinter::inst().cloudPrinter);
    EXPECT_EQ(MobilePrinter::inst().cloudPrinter->printerName, QStringLiteral("后厨"));
    // The list gave this printer the key "y". The scanned key is the one that must be kept with
    // the bound printer.
    EXPECT_EQ(MobilePrinter::inst().cloudPrinter->deviceKey, QStringLiteral("s3cret"));
    EXPECT_EQ(MobilePrinter::inst().printerType, PrinterTypes::CLOUD);
    EXPECT_TRUE(MobilePrinter::inst().isConnected);
    // The printer is also remembered in the preferences, under the same key that a Bluetooth
    // printer uses.
    EXPECT_EQ(
        Prefs::getInstance().getObject(QStringLiteral("receiptPrinter")).value_or(Json()).value("printer_name", ""),
        "后厨");
}

// A code the page cannot use changes nothing: no request, no stored box.
TEST_F(PrintScanPageTest, AnUnusableCodeShowsTheToastAndChangesNothing)
{
    openPage();
    toCloudTab();
    const QStringList codes{
        QStringLiteral("https://cloud.example/bind?id=Ym94OmtleQ=="), // no token
        QStringLiteral("https://cloud.example/bind?token="),          // an empty one
        QStringLiteral("https://cloud.example/bind?token=Ym94*a2V5"), // not Base64
        QStringLiteral("https://cloud.example/bind?token=Ym94Oms"),   // cut short
        QStringLiteral("http://exa mple/?token=Ym94OmtleQ=="),        // no address
        QString(),                                                    // nothing read
    };
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        // Clears the toast of the previous code; otherwise it would satisfy the wait below before
        // the new code was handled.
        ToastHost::dismissAll();
        scanner.text = code;
        press(QStringLiteral("scanCloudBox"));
        EXPECT_EVENTUALLY(!shownToasts().isEmpty());
        EXPECT_EQ(shownToasts(), QStringList{QStringLiteral("获取云打印信息失败，请换一个二维码试试")});
        EXPECT_TRUE(toastInTheMiddle());
        EXPECT_FALSE(page->busy());
    }
    // Checked once after the loop, as a request made for one of the codes would still be in the
    // list.
    EXPECT_TRUE(cloud.requests().isEmpty());
    // A failed lookup counts as the key being there, so the check passes just when its absence is
    // certain.
    EXPECT_FALSE(Prefs::getInstance().haveKey(QStringLiteral("cloudDeviceIdKey")).value_or(true));
    EXPECT_TRUE(CloudPrintModel::deviceId.isEmpty());
}

TEST_F(PrintScanPageTest, ABoxWithoutPrintersShowsWhatToCheck)
{
    cloud.onJson("GET", "external_api/printer_list", listAnswer(Json::array()));
    openPage();
    toCloudTab();
    // A token without ":" is a box whose id and key are the same text.
    scanner.text = boxCode("abc");
    press(QStringLiteral("scanCloudBox"));
    EXPECT_EVENTUALLY(seam->tips.size() == 1);
    EXPECT_TRUE(seam->tips[0].startsWith(QStringLiteral("没有找到合适的打印机。请检查：")));
    EXPECT_EQ(CloudPrintModel::deviceId, QStringLiteral("abc"));
    EXPECT_EQ(CloudPrintModel::deviceKey, QStringLiteral("abc"));
    EXPECT_EVENTUALLY(!page->busy());
    QApplication::processEvents();
    // With an empty list the tab stays on the guide, where another box can be scanned.
    EXPECT_NE(find(QStringLiteral("scanCloudBox")), nullptr);
}

TEST_F(PrintScanPageTest, WhileTheListLoadsThePageSaysSo)
{
    cloud.on("GET", "external_api/printer_list", [](const auto &) {
        auto r = StandinServer::Reply::json(listAnswer(Json::array({printerRow("前台")})));
        r.held = true;
        return r;
    });
    openPage();
    toCloudTab();
    scanner.text = boxCode("box:k");
    press(QStringLiteral("scanCloudBox"));
    // A held request shows that the page has really asked the service, not merely that it has set
    // its flag.
    EXPECT_EVENTUALLY(cloud.heldCount() == 1);
    EXPECT_TRUE(page->busy());
    EXPECT_NE(find(QStringLiteral("cloudLoading")), nullptr);
    EXPECT_EQ(find(QStringLiteral("scanCloudBox")), nullptr);
    shot(QStringLiteral("print-scan-page-cloud-loading"));
    cloud.releaseHeld();
    EXPECT_EVENTUALLY(!page->busy());
    EXPECT_EQ(page->cloudPrinters().size(), 1);
}

TEST_F(PrintScanPageTest, TheLabelKindOffersNoCloudBinding)
{
    // The same tab as in the other tests, but with the label kind the notice replaces both the
    // scan button and the guide to the box.
    openPage(PrinterTypes::TSC);
    toCloudTab();
    auto *notice = find<QLabel>(QStringLiteral("cloudLabelNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("标签打印暂不支持远程云打印，可通过windows版本进行处理"));
    EXPECT_EQ(find(QStringLiteral("scanCloudBox")), nullptr);
    EXPECT_EQ(find(QStringLiteral("cloudShop")), nullptr);
    shot(QStringLiteral("print-scan-page-label-cloud"));
}

// An adapter switched off is to be switched on; a system without any adapter says it has no
// Bluetooth printing. Either way the search stops before it asks anything.
struct AdapterCase
{
    const char *name;
    BluetoothPrinter::Adapter adapter;
    const char *toast;
};

class PrintScanPageAdapterTest : public PrintScanPageTest, public ::testing::WithParamInterface<AdapterCase>
{
};

// The name of a case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Adapters, PrintScanPageAdapterTest,
                         ::testing::Values(AdapterCase{"Off", BluetoothPrinter::Adapter::off, "蓝牙没有打开"},
                                           AdapterCase{"None", BluetoothPrinter::Adapter::none, "本机不支持蓝牙打印"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(PrintScanPageAdapterTest, NoAdapterOnStopsTheSearch)
{
    bt.adapter = GetParam().adapter;
    openPage();
    press(QStringLiteral("searchBluetooth"));
    EXPECT_EVENTUALLY(!shownToasts().isEmpty());
    EXPECT_EQ(shownToasts(), QStringList{QString::fromUtf8(GetParam().toast)});
    EXPECT_TRUE(toastInTheMiddle());
    EXPECT_FALSE(page->busy());
    // Not even stopScan may be called: the adapter is checked before the steps that begin a
    // search.
    EXPECT_TRUE(bt.calls.isEmpty());
    EXPECT_EQ(emptyText(), QStringLiteral("请打开手机蓝牙和打印机电源\n然后搜索打印机"));
}

// A search stops the scan and the connection first, then scans; the devices it finds are listed,
// and the connected event of the chosen one closes the page with the printer remembered.
TEST_F(PrintScanPageTest, ASearchFindsPrintersAndTheConnectedOneClosesThePage)
{
    openPage();
    press(QStringLiteral("searchBluetooth"));
    EXPECT_EVENTUALLY(bt.calls.contains(QStringLiteral("startScan")));
    // The whole list is compared, so neither an extra call nor a different order passes.
    EXPECT_EQ(bt.calls,
              (QStringList{QStringLiteral("stopScan"), QStringLiteral("disconnect"), QStringLiteral("startScan")}));
    EXPECT_TRUE(page->busy());
    EXPECT_EQ(emptyText(), QStringLiteral("正在搜索打印机..."));

    bt.found({kPrinter, kOther});
    EXPECT_EQ(page->foundDevices(), (QList<BluetoothDevice>{kPrinter, kOther}));
    QApplication::processEvents();
    ASSERT_NE(find(QStringLiteral("device:") + kPrinter.address), nullptr);
    ASSERT_NE(find(QStringLiteral("device:") + kOther.address), nullptr);
    shot(QStringLiteral("print-scan-page-bluetooth-found"));

    press(QStringLiteral("connect:") + kPrinter.address);
    EXPECT_EQ(shownToasts(), QStringList{QStringLiteral("正在连接 XP-58")});
    // In milliseconds. The toast stays up while the connection is being made, and the connected
    // event takes it down earlier.
    EXPECT_EQ(ToastHost::durationOf(ToastHost::toasts().last()), 10000);
    EXPECT_TRUE(toastInTheMiddle());
    EXPECT_EQ(bt.calls.last(), QStringLiteral("connect:") + kPrinter.address);
    EXPECT_TRUE(MobilePrinter::inst().isConnecting);
    // Pressing connect just starts the attempt; the page waits for the event before it closes.
    EXPECT_FALSE(pageClosed());

    bt.connection(BluetoothPrinter::Connection::connected);
    EXPECT_TRUE(shownToasts().isEmpty());
    EXPECT_EVENTUALLY(pageClosed());
    EXPECT_EQ(result(), QVariant(true));
    EXPECT_TRUE(MobilePrinter::inst().isConnected);
    EXPECT_FALSE(MobilePrinter::inst().isConnecting);
    EXPECT_EQ(Prefs::getInstance().getObject(QStringLiteral("receiptPrinter")).value_or(Json()),
              MobilePrinter::deviceToJson(kPrinter));
    // Leaving stops the scan.
    QApplication::processEvents();
    // The first stopScan came before the search. This one must be the last call, after the
    // connection, so it belongs to leaving the page.
    EXPECT_EVENTUALLY(bt.calls.last() == QStringLiteral("stopScan"));
}

// Before a search of its own the page takes no scan results and no connected event; a
// disconnected event always reaches the holder.
TEST_F(PrintScanPageTest, EventsBeforeASearchLeaveThePageOpen)
{
    // Puts the holder into its connecting state, so the checks can tell whether an event reached
    // it: a connected event that was taken would clear isConnecting.
    MobilePrinter::inst().connectBlueDevice(kPrinter, PrinterTypes::ESC);
    openPage();
    bt.found({kPrinter});
    EXPECT_TRUE(page->foundDevices().isEmpty());
    bt.connection(BluetoothPrinter::Connection::connected);
    // Leaves time for a closing that must not happen.
    QTest::qWait(20);
    EXPECT_FALSE(pageClosed());
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(MobilePrinter::inst().isConnecting);

    bt.connection(BluetoothPrinter::Connection::disconnected);
    // The disconnected event is taken without a search, and it also drops the device that was
    // being connected.
    EXPECT_FALSE(MobilePrinter::inst().isConnecting);
    EXPECT_FALSE(MobilePrinter::inst().bluetoothDevice);
    EXPECT_FALSE(pageClosed());
}

// Kept as it is meant: one busy flag for both tabs. A search holds it for good, so the cloud tab
// then shows its loading line; a cloud request that ends clears it, and with it the taking of
// Bluetooth results from a search started meanwhile.
TEST_F(PrintScanPageTest, TheOneBusyFlagServesBothTabs)
{
    cloud.on("GET", "external_api/printer_list", [](const auto &) {
        auto r = StandinServer::Reply::json(listAnswer(Json::array({printerRow("前台")})));
        r.held = true;
        return r;
    });
    openPage();
    toCloudTab();
    scanner.text = boxCode("box:k");
    press(QStringLiteral("scanCloudBox"));
    EXPECT_EVENTUALLY(cloud.heldCount() == 1);
    // Leaves the cloud request unanswered and starts a search on the other tab, so that both have
    // set the one flag.
    page->tabBar()->tab(0)->click();
    QApplication::processEvents();
    press(QStringLiteral("searchBluetooth"));
    EXPECT_EVENTUALLY(bt.calls.contains(QStringLiteral("startScan")));
    cloud.releaseHeld();
    EXPECT_EVENTUALLY(page->cloudPrinters().size() == 1 && !page->busy());
    bt.found({kPrinter});
    // The answer to the cloud request cleared the flag, so the search's devices are no longer
    // accepted although its scan was started.
    EXPECT_TRUE(page->foundDevices().isEmpty());

    // A search of its own holds the flag: the cloud tab waits on it.
    press(QStringLiteral("searchBluetooth"));
    EXPECT_EVENTUALLY(page->busy());
    toCloudTab();
    // A printer is already listed from the first request, yet the flag held by the search puts the
    // loading line in place of the list and its reload button.
    EXPECT_NE(find(QStringLiteral("cloudLoading")), nullptr);
    EXPECT_EQ(find(QStringLiteral("reloadPrinters")), nullptr);
}

TEST_F(PrintScanPageTest, GoingBackGivesNoResultAndEndsTheSubscriptions)
{
    openPage();
    press(QStringLiteral("searchBluetooth"));
    EXPECT_EVENTUALLY(page->busy());
    // A search itself begins with stopScan, so the list is emptied to make the check below count
    // the call made on leaving.
    bt.calls.clear();
    Routes::inst().back();
    EXPECT_EVENTUALLY(pageClosed());
    // An invalid value means that nothing was chosen, as distinct from the true of a successful
    // binding.
    EXPECT_FALSE(result().isValid());
    EXPECT_EVENTUALLY(bt.calls.contains(QStringLiteral("stopScan")));
    // Events after the page went reach nobody.
    bt.found({kPrinter});
    bt.connection(BluetoothPrinter::Connection::connected);
    QApplication::processEvents();
    // The late events must not close or open a further page: just the one beneath remains.
    EXPECT_EQ(depth(), 1);
}

TEST(PrintScanPageCodeTest, TheTokenIsStrictBase64OfTheIdAndKey)
{
    // The accepted codes show that the token may be percent-encoded, stand behind other parameters
    // and belong to another scheme: "Ym94LTc6azc%3D" decodes to "Ym94LTc6azc=" and then to
    // "box-7:k7". The refused ones have a wrong length, padding in the middle, the "-" and "_" of
    // the URL alphabet, a line break after the text, another parameter name, or no query at all.
    const struct
    {
        const char *code;
        std::optional<QString> idKey;
    } cases[] = {
        {"https://c.example/b?token=Ym94LTc6azc%3D", QStringLiteral("box-7:k7")},
        {"https://c.example/b?a=1&token=YWJj", QStringLiteral("abc")},
        {"cloudbox://bind?token=Ym94OmtleQ==", QStringLiteral("box:key")},
        // Each byte is one character: 0xE9 is "é", not the start of UTF-8.
        {"https://c.example/b?token=6TpL", QString::fromLatin1("\xE9:K")},
        {"https://c.example/b?token=YWJ", std::nullopt},
        {"https://c.example/b?token=YW%3Dj", std::nullopt},
        {"https://c.example/b?token=-_-_", std::nullopt},
        {"https://c.example/b?token=YWJj%0A", std::nullopt},
        {"https://c.example/b?tokens=YWJj", std::nullopt},
        {"YWJj", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(PrintScanPage::idKeyOfCode(QString::fromLatin1(c.code)), c.idKey);
    }
}

TEST(PrintScanPageArgsTest, TheKindComesAsItsIndex)
{
    // Index 1 is the label kind. Without arguments the page falls back to the receipt kind, but a
    // wrong value is an error and not a fallback: 3 is refused, and so is "1" given as a text.
    EXPECT_EQ(PrintScanPage::Args::fromVariant(QVariantMap{{"type", 1}})->type, PrinterTypes::TSC);
    EXPECT_EQ(PrintScanPage::Args::fromVariant(QVariant())->type, PrinterTypes::ESC);
    EXPECT_FALSE(PrintScanPage::Args::fromVariant(QVariantMap{{"type", 3}}).ok());
    EXPECT_FALSE(PrintScanPage::Args::fromVariant(QVariantMap{{"type", "1"}}).ok());
}
