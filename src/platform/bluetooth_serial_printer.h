#pragma once

#include "platform/bluetooth_printer.h"

#include <QPointer>

#include <functional>
#include <memory>

class ChunkedWriter;
class QBluetoothAddress;
class QIODevice;

// The Bluetooth printers of this system (Qt Bluetooth over BlueZ): the adapter's state (none
// counts as off), a scan of the devices around with their names and addresses, pairing where a
// device is not paired yet, and the serial port (RFCOMM) connection the receipt and label jobs go
// out on, in pieces the printer keeps up with. What the lines become on the wire is the print
// layer's: the program hands the command builders in.
class BluetoothSerialPrinter final : public BluetoothPrinter
{
    Q_OBJECT
public:
    // The printer's bytes of a job: an error for lines it cannot print.
    using CommandBuilder = std::function<Result<QByteArray>(const Json &config, const QList<Json> &lines)>;
    struct Commands
    {
        CommandBuilder receipt; // ESC/POS
        CommandBuilder label;   // TSC
    };

    explicit BluetoothSerialPrinter(Commands commands, QObject *parent = nullptr);
    ~BluetoothSerialPrinter() override;

    void startScan() override;
    QCoro::Task<void> stopScan() override;
    bool isScanning() const override;
    Adapter adapterState() const override;
    void connectDevice(const BluetoothDevice &device) override;
    QCoro::Task<void> disconnectDevice() override;
    Result<void> printReceipt(const Json &config, const QList<Json> &lines) override;
    Result<void> printLabel(const Json &config, const QList<Json> &lines) override;

    // Takes an open connection to the printer as the one jobs go out on (the RFCOMM socket once
    // it connects; in the tests a local socket standing in for it) and tells it connected. The
    // connection's end, or a piece it refuses, tells it disconnected.
    void useConnection(QIODevice *connection);
    bool connected() const;

private:
    struct Bluez;
    Result<void> send(const CommandBuilder &build, const Json &config, const QList<Json> &lines);
    void openSocket(const QBluetoothAddress &address);
    void dropConnection();
    Bluez &bluez() const;

    Commands m_commands;
    mutable std::unique_ptr<Bluez> m_bluez;
    QPointer<QIODevice> m_connection;
    QPointer<ChunkedWriter> m_writer;
};

// The module the backend is built into, and its one entry: a backend that sends what `commands`
// make of a job, owned by parent.
inline constexpr const char *kBluetoothModule = "erp_bluetooth";
inline constexpr const char *kBluetoothPrinterEntry = "erpBluetoothPrinter";
using BluetoothPrinterEntry = BluetoothPrinter *(*)(const BluetoothSerialPrinter::Commands *commands, QObject *parent);
