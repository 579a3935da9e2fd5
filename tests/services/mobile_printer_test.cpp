#include "services/mobile_printer.h"

#include "model/cloud_print_model.h"
#include "support/eventually.h"
#include "support/scripted_bluetooth.h"
#include "support/scripted_ui_seam.h"
#include "support/standin_server.h"
#include "util/prefs.h"
#include "util/qstring_print.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const char *kReceipt = "receiptPrinter";
const char *kLabel = "LabelPrinter";

Json bluetoothRecord(const char *name = "XP-58", const char *address = "66:22:B3:01:02:03")
{
    return Json{{"name", name}, {"address", address}, {"type", 3}};
}

CloudDeviceDataRow cloudRow()
{
    CloudDeviceDataRow r;
    r.MDL = QStringLiteral("GP-58");
    r.printerName = QStringLiteral("前台小票机");
    r.driverName = QStringLiteral("GP-58MB");
    r.port = 2;
    r.deviceId = QStringLiteral("box-7");
    r.deviceKey = QStringLiteral("k3y-of-the-box");
    return r;
}

} // namespace

class MobilePrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MobilePrinter::resetForTest();
        for (const char *key : {kReceipt, kLabel, "cloudDeviceIdKey"})
            prefs().remove(QString::fromLatin1(key));
        bt = std::make_unique<ScriptedBluetooth>();
        ui = std::make_unique<ScriptedUiSeam>();
    }
    void TearDown() override
    {
        ui.reset();
        bt.reset();
        MobilePrinter::resetForTest();
        CloudPrintModel::resetForTest();
        for (const char *key : {kReceipt, kLabel, "cloudDeviceIdKey"})
            prefs().remove(QString::fromLatin1(key));
    }

    static Prefs &prefs() { return Prefs::getInstance(); }
    static MobilePrinter &holder() { return MobilePrinter::inst(); }
    static QByteArray prefsFile()
    {
        QFile f(prefs().filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<ScriptedBluetooth> bt;
    std::unique_ptr<ScriptedUiSeam> ui;
};

TEST_F(MobilePrinterTest, NothingRememberedIsNoPrinter)
{
    // Left over from another page: the restore replaces it all.
    holder().connectBlueDevice({QStringLiteral("old"), QStringLiteral("AA"), 0}, PrinterTypes::ESC);
    bt->calls.clear();
    for (PrinterTypes kind : {PrinterTypes::ESC, PrinterTypes::TSC, PrinterTypes::CLOUD}) {
        SCOPED_TRACE(enumText(kind).toStdString());
        holder().connectStorageDevice(kind);
        EXPECT_EQ(holder().printerType, kind);
        EXPECT_FALSE(holder().bluetoothDevice);
        EXPECT_FALSE(holder().cloudPrinter);
        EXPECT_FALSE(holder().isConnected);
        EXPECT_FALSE(holder().isConnecting);
    }
    EXPECT_TRUE(bt->calls.isEmpty());
}

// A remembered cloud receipt printer is ready at once: nothing is asked of the service or of
// Bluetooth, and the page's kind stays the receipt kind.
TEST_F(MobilePrinterTest, RememberedCloudReceiptPrinterIsConnectedWithoutARequest)
{
    StandinServer service;
    ASSERT_TRUE(service.start());
    CloudPrintModel::client = CloudPrintModel::Client{service.root(QStringLiteral("api/")), "key"};
    ASSERT_TRUE(prefs().putObject(kReceipt, cloudRow().toJson()));

    holder().connectStorageDevice(PrinterTypes::ESC);
    QTest::qWait(20);
    EXPECT_EQ(holder().printerType, PrinterTypes::ESC);
    ASSERT_TRUE(holder().cloudPrinter);
    EXPECT_EQ(*holder().cloudPrinter, cloudRow());
    EXPECT_FALSE(holder().bluetoothDevice);
    EXPECT_TRUE(holder().isConnected);
    EXPECT_FALSE(holder().isConnecting);
    EXPECT_TRUE(bt->calls.isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
}

namespace {
struct StoredCase
{
    const char *name;
    PrinterTypes kind;
    const char *key;
    Json record;
    bool connecting; // else: no printer
    BluetoothDevice device;
};
void PrintTo(const StoredCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class MobilePrinterStoredTest : public MobilePrinterTest, public ::testing::WithParamInterface<StoredCase>
{
};

// A remembered Bluetooth printer is asked to connect and counts as connecting; a record that
// cannot be one (no text name or address, not an object) is no printer. The label kind reads
// every record as a Bluetooth printer.
TEST_P(MobilePrinterStoredTest, RestoresTheRememberedBluetoothPrinter)
{
    const StoredCase &c = GetParam();
    if (c.record.is_object())
        ASSERT_TRUE(prefs().putObject(c.key, c.record));
    else
        ASSERT_TRUE(prefs().putString(c.key, QString::fromStdString(c.record.get<std::string>())));

    holder().connectStorageDevice(c.kind);
    EXPECT_EQ(holder().printerType, c.kind);
    EXPECT_FALSE(holder().cloudPrinter);
    EXPECT_FALSE(holder().isConnected);
    EXPECT_EQ(holder().isConnecting, c.connecting);
    if (c.connecting) {
        ASSERT_TRUE(holder().bluetoothDevice);
        EXPECT_EQ(*holder().bluetoothDevice, c.device);
        EXPECT_EQ(bt->calls, QStringList{QStringLiteral("connect:") + c.device.address});
    } else {
        EXPECT_FALSE(holder().bluetoothDevice);
        EXPECT_TRUE(bt->calls.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MobilePrinterStoredTest,
    ::testing::Values(
        StoredCase{"receipt", PrinterTypes::ESC, kReceipt, bluetoothRecord(), true, {"XP-58", "66:22:B3:01:02:03", 3}},
        StoredCase{"label", PrinterTypes::TSC, kLabel, bluetoothRecord("TSC-1", "11:22"), true, {"TSC-1", "11:22", 3}},
        StoredCase{"type_null_is_0",
                   PrinterTypes::ESC,
                   kReceipt,
                   Json{{"name", "P"}, {"address", "A1"}, {"type", nullptr}},
                   true,
                   {"P", "A1", 0}},
        StoredCase{"type_missing_is_0",
                   PrinterTypes::ESC,
                   kReceipt,
                   Json{{"name", "P"}, {"address", "A1"}},
                   true,
                   {"P", "A1", 0}},
        // A cloud row under the label key is read as Bluetooth, and it has neither name nor address.
        StoredCase{"cloud_row_as_label", PrinterTypes::TSC, kLabel, cloudRow().toJson(), false, {}},
        StoredCase{"no_address", PrinterTypes::ESC, kReceipt, Json{{"name", "P"}, {"type", 3}}, false, {}},
        StoredCase{"name_not_text", PrinterTypes::TSC, kLabel, Json{{"name", 5}, {"address", "A1"}}, false, {}},
        StoredCase{"not_an_object", PrinterTypes::ESC, kReceipt, Json("[1,2]"), false, {}},
        StoredCase{"not_json", PrinterTypes::TSC, kLabel, Json("{name"), false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
struct InitCase
{
    const char *name;
    std::optional<Json> label;
    std::optional<Json> receipt;
    int scans;
};
void PrintTo(const InitCase &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

class MobilePrinterInitTest : public MobilePrinterTest, public ::testing::WithParamInterface<InitCase>
{
};

TEST_P(MobilePrinterInitTest, StartsAtMostOneScan)
{
    if (GetParam().label)
        ASSERT_TRUE(prefs().putObject(kLabel, *GetParam().label));
    if (GetParam().receipt)
        ASSERT_TRUE(prefs().putObject(kReceipt, *GetParam().receipt));
    holder().initDevice();
    EXPECT_EQ(bt->calls.count(QStringLiteral("startScan")), GetParam().scans);
    EXPECT_EQ(bt->calls.size(), GetParam().scans);
    // Nothing is connected or restored by it.
    EXPECT_FALSE(holder().isConnecting);
    EXPECT_FALSE(holder().bluetoothDevice);
}

INSTANTIATE_TEST_SUITE_P(Table, MobilePrinterInitTest,
                         ::testing::Values(InitCase{"nothing", std::nullopt, std::nullopt, 0},
                                           InitCase{"both_bluetooth", bluetoothRecord(), bluetoothRecord(), 1},
                                           InitCase{"label_only", bluetoothRecord(), std::nullopt, 1},
                                           InitCase{"receipt_only", std::nullopt, bluetoothRecord(), 1},
                                           InitCase{"cloud_receipt", std::nullopt, cloudRow().toJson(), 0},
                                           InitCase{"cloud_label_bluetooth_receipt", cloudRow().toJson(),
                                                    bluetoothRecord(), 1},
                                           InitCase{"both_cloud", cloudRow().toJson(), cloudRow().toJson(), 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Connecting waits for the event: without one the holder stays connecting. The connected event
// remembers the printer under its kind; the disconnected one forgets the device.
TEST_F(MobilePrinterTest, ConnectionEventsMoveTheBluetoothState)
{
    for (PrinterTypes kind : {PrinterTypes::ESC, PrinterTypes::TSC}) {
        SCOPED_TRACE(enumText(kind).toStdString());
        const QString key = MobilePrinter::storageKey(kind);
        const BluetoothDevice device{QStringLiteral("打印机"), QStringLiteral("00:11:22:33:44:55"), 1};
        holder().connectCloudDevice(cloudRow(), PrinterTypes::ESC);
        holder().connectBlueDevice(device, kind);
        QTest::qWait(20);
        EXPECT_EQ(holder().printerType, kind);
        EXPECT_TRUE(holder().isConnecting);
        EXPECT_FALSE(holder().isConnected);
        EXPECT_FALSE(holder().cloudPrinter);

        holder().alreadyConnected();
        EXPECT_TRUE(holder().isConnected);
        EXPECT_FALSE(holder().isConnecting);
        EXPECT_EQ(prefs().getObject(key).value_or(Json()), MobilePrinter::deviceToJson(device));

        holder().alreadyDisconnected();
        EXPECT_FALSE(holder().isConnected);
        EXPECT_FALSE(holder().isConnecting);
        EXPECT_FALSE(holder().bluetoothDevice);
        // Only replaced, never deleted.
        EXPECT_TRUE(prefs().getObject(key));
    }
}

TEST_F(MobilePrinterTest, ConnectedEventWithoutADeviceStoresNothing)
{
    holder().connectCloudDevice(cloudRow(), PrinterTypes::ESC);
    prefs().remove(kReceipt);
    holder().alreadyConnected();
    EXPECT_TRUE(holder().isConnected);
    EXPECT_FALSE(holder().cloudPrinter);
    EXPECT_FALSE(prefs().haveKey(kReceipt).value_or(true));
    EXPECT_FALSE(prefs().haveKey(kLabel).value_or(true));
}

TEST_F(MobilePrinterTest, DisconnectedEventLeavesABoundCloudPrinter)
{
    holder().connectCloudDevice(cloudRow(), PrinterTypes::ESC);
    holder().alreadyDisconnected();
    EXPECT_EQ(holder().printerType, PrinterTypes::CLOUD);
    EXPECT_TRUE(holder().cloudPrinter);
    EXPECT_TRUE(holder().isConnected);
}

// The bound row is remembered sealed (it carries the box's key), and only for the receipt kind:
// the label key is not sealed and a label page never reads a cloud printer.
TEST_F(MobilePrinterTest, BoundCloudRowIsRememberedSealedForReceiptsOnly)
{
    holder().connectCloudDevice(cloudRow(), PrinterTypes::TSC);
    EXPECT_EQ(holder().printerType, PrinterTypes::CLOUD);
    EXPECT_TRUE(holder().isConnected);
    EXPECT_FALSE(prefs().haveKey(kLabel).value_or(true));

    holder().connectCloudDevice(cloudRow(), PrinterTypes::ESC);
    EXPECT_EQ(prefs().getObject(kReceipt).value_or(Json()), cloudRow().toJson());
    EXPECT_FALSE(prefsFile().contains("k3y-of-the-box"));
    EXPECT_TRUE(prefsFile().contains("receiptPrinter"));

    // No row binds nothing new.
    holder().connectCloudDevice(std::nullopt, PrinterTypes::ESC);
    EXPECT_FALSE(holder().cloudPrinter);
    EXPECT_EQ(prefs().getObject(kReceipt).value_or(Json()), cloudRow().toJson());
}

TEST_F(MobilePrinterTest, DisconnectStopsTheScanFirstAndAnswersFromTheFlag)
{
    for (bool connected : {false, true}) {
        bt->calls.clear();
        holder().isConnected = connected;
        EXPECT_EQ(QCoro::waitFor(holder().disconnectBlueDevice()), !connected);
        EXPECT_EQ(bt->calls, (QStringList{QStringLiteral("stopScan"), QStringLiteral("disconnect")}));
        EXPECT_EQ(holder().isConnected, connected);
    }
}

TEST_F(MobilePrinterTest, FailDialogNamesThePrinterAndAnswersTheChoice)
{
    struct Case
    {
        const char *name;
        std::function<void()> setUp;
        QVariant answer;
        QString printer;
        bool result;
    };
    const QList<Case> cases{
        {"none", [] {}, QVariant(true), QString(), true},
        {"bluetooth",
         [] {
             holder().connectBlueDevice({QStringLiteral("XP-58"), QStringLiteral("A"), 0}, PrinterTypes::ESC);
         },
         QVariant(false), QStringLiteral("XP-58"), false},
        {"cloud", [] { holder().connectCloudDevice(cloudRow(), PrinterTypes::ESC); }, QVariant(true),
         QStringLiteral("前台小票机"), true},
        {"dismissed", [] {}, QVariant(), QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MobilePrinter::resetForTest();
        c.setUp();
        ui->routes.clear();
        ui->answerRoute(c.answer);
        EXPECT_EQ(QCoro::waitFor(holder().printFailDialog()), c.result);
        ASSERT_EQ(ui->routes.size(), 1);
        EXPECT_EQ(ui->routes[0].name, QStringLiteral("PrintFailDialog"));
        EXPECT_EQ(ui->routes[0].arguments.toMap().value(QStringLiteral("message")).toString(),
                  QStringLiteral("请确认原打印机%1电源或手机蓝牙是否打开?").arg(c.printer));
    }
}

// This system has no Bluetooth printing: there is no adapter, a connect ends in a
// disconnected event on a later turn, which clears the holder, and the receipt and label calls fail.
TEST_F(MobilePrinterTest, TheSystemWithoutBluetoothAnswersThroughTheFailurePaths)
{
    bt.reset();
    BluetoothPrinter &none = BluetoothPrinter::instance();
    EXPECT_EQ(none.adapterState(), BluetoothPrinter::Adapter::none);
    EXPECT_FALSE(none.isScanning());
    QSignalSpy events(&none, &BluetoothPrinter::connectionChanged);
    const auto subscription =
        QObject::connect(&none, &BluetoothPrinter::connectionChanged, &none, [](BluetoothPrinter::Connection state) {
            if (state == BluetoothPrinter::Connection::disconnected)
                MobilePrinter::inst().alreadyDisconnected();
        });
    holder().connectBlueDevice({QStringLiteral("P"), QStringLiteral("A"), 0}, PrinterTypes::ESC);
    EXPECT_TRUE(holder().isConnecting);
    EXPECT_EQ(events.size(), 0);
    EXPECT_EVENTUALLY(!holder().isConnecting);
    EXPECT_EQ(events.size(), 1);
    EXPECT_FALSE(holder().bluetoothDevice);
    for (const Result<void> &printed : {none.printReceipt(Json::object(), {}), none.printLabel(Json::object(), {})}) {
        EXPECT_FALSE(printed.ok());
        EXPECT_FALSE(printed.error().message.isEmpty());
    }
    QObject::disconnect(subscription);
}
