#include "platform/bluetooth_printer.h"

#include "util/translate.h"

#include <QTimer>

namespace {

BluetoothPrinter *&testBackend()
{
    static BluetoothPrinter *b = nullptr;
    return b;
}

// The installed backend: how it is made, and what it made when first asked for.
struct Installed
{
    std::function<BluetoothPrinter *()> make;
    bool made = false;
    BluetoothPrinter *backend = nullptr;
};

Installed &installed()
{
    static Installed b;
    return b;
}

// No Bluetooth printing: the adapter counts as off, so a search stops at once, and a connect
// fails as a connection that dropped.
class NoBluetoothPrinter final : public BluetoothPrinter
{
public:
    void startScan() override {}
    QCoro::Task<void> stopScan() override { co_return; }
    bool isScanning() const override { return false; }
    Adapter adapterState() const override { return Adapter::none; }
    void connectDevice(const BluetoothDevice &) override
    {
        // Told on a later turn of the loop, as a real connection's end would be.
        QTimer::singleShot(0, this, [this] { Q_EMIT connectionChanged(Connection::disconnected); });
    }
    QCoro::Task<void> disconnectDevice() override { co_return; }
    Result<void> printReceipt(const Json &, const QList<Json> &) override
    {
        return makeError(tt(QStringLiteral("本机不支持蓝牙打印")));
    }
    Result<void> printLabel(const Json &, const QList<Json> &) override
    {
        return makeError(tt(QStringLiteral("本机不支持蓝牙打印")));
    }
};

} // namespace

BluetoothPrinter &BluetoothPrinter::instance()
{
    if (testBackend())
        return *testBackend();
    Installed &b = installed();
    if (!b.made && b.make) {
        b.made = true;
        b.backend = b.make();
    }
    if (b.backend)
        return *b.backend;
    static NoBluetoothPrinter none;
    return none;
}

void BluetoothPrinter::install(std::function<BluetoothPrinter *()> make)
{
    installed() = Installed{.make = std::move(make)};
}

void BluetoothPrinter::setForTest(BluetoothPrinter *backend)
{
    testBackend() = backend;
}
