#include "services/mobile_printer.h"

#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QVariantMap>

#include <memory>

namespace {

std::unique_ptr<MobilePrinter> &slot()
{
    static std::unique_ptr<MobilePrinter> p;
    return p;
}

bool isCloudRecord(const Json &record)
{
    return record.is_object() && record.contains("MDL");
}

std::optional<Json> remembered(PrinterTypes kind)
{
    const QString key = MobilePrinter::storageKey(kind);
    if (key.isEmpty())
        return std::nullopt;
    return Prefs::getInstance().getObject(key);
}

} // namespace

MobilePrinter &MobilePrinter::inst()
{
    if (!slot())
        slot().reset(new MobilePrinter());
    return *slot();
}

void MobilePrinter::resetForTest()
{
    slot().reset();
}

QString MobilePrinter::storageKey(PrinterTypes kind)
{
    switch (kind) {
    case PrinterTypes::ESC:
        return QStringLiteral("receiptPrinter");
    case PrinterTypes::TSC:
        return QStringLiteral("LabelPrinter");
    case PrinterTypes::CLOUD:
        break;
    }
    return {};
}

std::optional<BluetoothDevice> MobilePrinter::deviceFromJson(const Json &record)
{
    if (!record.is_object())
        return std::nullopt;
    const auto name = record.find("name");
    const auto address = record.find("address");
    if (name == record.end() || !name->is_string() || address == record.end() || !address->is_string())
        return std::nullopt;
    BluetoothDevice d;
    d.name = QString::fromStdString(name->get<std::string>());
    d.address = QString::fromStdString(address->get<std::string>());
    const auto type = record.find("type");
    if (type != record.end() && type->is_number_integer())
        d.type = int(type->get<qint64>());
    return d;
}

Json MobilePrinter::deviceToJson(const BluetoothDevice &device)
{
    return Json{{"name", device.name.toStdString()}, {"address", device.address.toStdString()}, {"type", device.type}};
}

void MobilePrinter::clear()
{
    bluetoothDevice.reset();
    cloudPrinter.reset();
    isConnecting = false;
    isConnected = false;
}

void MobilePrinter::initDevice()
{
    for (PrinterTypes kind : {PrinterTypes::TSC, PrinterTypes::ESC}) {
        const std::optional<Json> record = remembered(kind);
        if (record && !isCloudRecord(*record) && deviceFromJson(*record)) {
            BluetoothPrinter::instance().startScan();
            return;
        }
    }
}

void MobilePrinter::connectStorageDevice(PrinterTypes kind)
{
    printerType = kind;
    const std::optional<Json> record = remembered(kind);
    if (!record) {
        clear();
        return;
    }
    if (kind == PrinterTypes::ESC && isCloudRecord(*record)) {
        auto row = CloudDeviceDataRow::fromJson(*record);
        if (!row.ok()) {
            clear();
            return;
        }
        // No request: a remembered cloud printer counts as reachable until a job says otherwise.
        cloudPrinter = std::move(row).value();
        bluetoothDevice.reset();
        isConnecting = false;
        isConnected = true;
        return;
    }
    // A label record is always a Bluetooth printer; one without its name or address is none.
    const std::optional<BluetoothDevice> device = deviceFromJson(*record);
    if (!device) {
        clear();
        return;
    }
    connectBlueDevice(*device, kind);
}

void MobilePrinter::connectBlueDevice(const BluetoothDevice &device, PrinterTypes kind)
{
    printerType = kind;
    bluetoothDevice = device;
    cloudPrinter.reset();
    isConnecting = true;
    isConnected = false;
    BluetoothPrinter::instance().connectDevice(device);
}

void MobilePrinter::connectCloudDevice(const std::optional<CloudDeviceDataRow> &row, PrinterTypes kind)
{
    printerType = PrinterTypes::CLOUD;
    cloudPrinter = row;
    bluetoothDevice.reset();
    // The row carries the box's key, so it is kept only where the store seals it: under the
    // receipt kind, the only kind a cloud printer is bound for.
    if (row && kind == PrinterTypes::ESC)
        Prefs::getInstance().putObject(storageKey(kind), row->toJson());
    isConnecting = false;
    isConnected = true;
}

QCoro::Task<bool> MobilePrinter::disconnectBlueDevice()
{
    BluetoothPrinter &bt = BluetoothPrinter::instance();
    co_await bt.stopScan();
    co_await bt.disconnectDevice();
    // The holder lives for the whole run, so it is still there after the awaits.
    co_return !isConnected;
}

void MobilePrinter::alreadyConnected()
{
    isConnecting = false;
    isConnected = true;
    if (bluetoothDevice && (printerType == PrinterTypes::ESC || printerType == PrinterTypes::TSC))
        Prefs::getInstance().putObject(storageKey(printerType), deviceToJson(*bluetoothDevice));
    cloudPrinter.reset();
}

void MobilePrinter::alreadyDisconnected()
{
    if (printerType == PrinterTypes::CLOUD)
        return;
    isConnecting = false;
    isConnected = false;
    bluetoothDevice.reset();
}

QCoro::Task<bool> MobilePrinter::printFailDialog()
{
    QString name;
    if (cloudPrinter)
        name = cloudPrinter->printerName;
    else if (bluetoothDevice)
        name = bluetoothDevice->name;
    const QString message = ttArgs(QStringLiteral("请确认原打印机%s电源或手机蓝牙是否打开?"), {name});
    const QVariant answer =
        co_await uiOpenRoute(failDialogName.toString(), QVariantMap{{QStringLiteral("message"), message}});
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}
