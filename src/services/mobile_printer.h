#pragma once

#include "entity/other/cloud_device_entity.h"
#include "platform/bluetooth_printer.h"
#include "util/enums.h"
#include "util/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The phone layout's current printer, one for the whole run: a Bluetooth receipt or label printer
// reached through the Bluetooth backend, or the bound printer of a cloud print box. It remembers
// the chosen printer per kind ("receiptPrinter", "LabelPrinter"), restores it when a print page
// opens and keeps the connecting and connected state the connection events report (the pages
// that subscribe to those events call alreadyConnected and alreadyDisconnected).
class MobilePrinter
{
public:
    static MobilePrinter &inst();

    std::optional<BluetoothDevice> bluetoothDevice;
    std::optional<CloudDeviceDataRow> cloudPrinter;
    PrinterTypes printerType = PrinterTypes::ESC;
    // A printer is ready to print.
    bool isConnected = false;
    // A Bluetooth connection was asked for and no connection event has come yet; nothing times
    // it out.
    bool isConnecting = false;

    // After login: one Bluetooth scan when a remembered label printer, or else a remembered
    // receipt printer, is a Bluetooth printer.
    void initDevice();
    // Restores the remembered printer of the kind; a remembered cloud receipt printer counts as
    // connected at once, a Bluetooth one is asked to connect.
    void connectStorageDevice(PrinterTypes kind);
    void connectBlueDevice(const BluetoothDevice &device, PrinterTypes kind);
    // Binds a cloud printer; the row is remembered for the receipt kind only.
    void connectCloudDevice(const std::optional<CloudDeviceDataRow> &row, PrinterTypes kind);
    // Stops a scan and the connection, waiting for both; true when no printer counts as connected
    // afterwards (the flags themselves stay as they are).
    QCoro::Task<bool> disconnectBlueDevice();
    // A connected event: the Bluetooth printer being connected is ready and remembered.
    void alreadyConnected();
    // A disconnected event: the Bluetooth printer is gone (a bound cloud printer stays).
    void alreadyDisconnected();
    // Tells the user the printer cannot be reached; true when they want to look for another one.
    QCoro::Task<bool> printFailDialog();

    // The preference a kind's printer is remembered under; empty for CLOUD.
    static QString storageKey(PrinterTypes kind);
    // A remembered Bluetooth printer: none without a text "name" and "address".
    static std::optional<BluetoothDevice> deviceFromJson(const Json &record);
    static Json deviceToJson(const BluetoothDevice &device);
    // The name of the dialog the screens register for printFailDialog; it is opened with the
    // message under "message" and closes with true (look for another printer) or false.
    static constexpr QStringView failDialogName = u"PrintFailDialog";

    // Back to the state of the start (tests only).
    static void resetForTest();

private:
    MobilePrinter() = default;
    void clear();
};
