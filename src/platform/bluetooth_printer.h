#pragma once

#include "util/json.h"
#include "util/result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

// One Bluetooth device as a scan finds it and as a remembered printer is kept.
struct BluetoothDevice
{
    QString name;
    QString address;
    int type = 0; // the system's device type; 3 marks a dual-mode printer

    bool operator==(const BluetoothDevice &) const = default;
};

// The phone layout's Bluetooth receipt and label printers: scanning, the adapter, one connection
// and the receipt and label calls. Answers arrive as signals on the event loop; a connect never answers by
// its return, only by a later connection event.
//
// The program installs the system's backend at start-up (BluetoothSerialPrinter, made when first
// asked for). Until then, and in the core tests, there is none: there is no adapter, every connect
// ends in a disconnected event and the receipt and label calls fail, which are the paths callers
// already handle.
class BluetoothPrinter : public QObject
{
    Q_OBJECT
public:
    enum class Adapter
    {
        on,
        off,
        none // the system has no Bluetooth adapter at all
    };
    enum class Connection
    {
        connected,
        disconnected
    };

    ~BluetoothPrinter() override = default;

    // Starts a scan, stopping a running one first; results arrive through scanResults.
    virtual void startScan() = 0;
    virtual QCoro::Task<void> stopScan() = 0;
    virtual bool isScanning() const = 0;
    virtual Adapter adapterState() const = 0;
    // Asks for a connection; it ends in a connectionChanged event.
    virtual void connectDevice(const BluetoothDevice &device) = 0;
    virtual QCoro::Task<void> disconnectDevice() = 0;
    // Hands the receipt settings and the line maps to the connected printer. It returns before
    // anything is printed: the printer never answers. An error is the system's refusal.
    virtual Result<void> printReceipt(const Json &config, const QList<Json> &lines) = 0;
    // Hands a label job to the connected label printer: the label size in millimetres ("width",
    // "height", "gap") and the line maps, each label closed by its "copy" line. Like the receipt
    // call it returns before anything is printed; an error is the system's refusal.
    virtual Result<void> printLabel(const Json &config, const QList<Json> &lines) = 0;

    static BluetoothPrinter &instance();
    // The program's backend from now on, made by `make` (not owned) when it is first asked for;
    // none when make answers nullptr, or when it is empty.
    static void install(std::function<BluetoothPrinter *()> make);
    // Tests only: use this backend (not owned) until called again with nullptr.
    static void setForTest(BluetoothPrinter *backend);

Q_SIGNALS:
    // The devices found so far by the running scan, the whole list each time.
    void scanResults(const QList<BluetoothDevice> &devices);
    void scanningChanged(bool scanning);
    void adapterChanged(BluetoothPrinter::Adapter state);
    void connectionChanged(BluetoothPrinter::Connection state);
    void dataReceived(const QByteArray &data);
};
