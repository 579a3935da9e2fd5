#include "platform/bluetooth_serial_printer.h"
#include "platform/program_module.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace {

// Installs `make` as the program does and goes back to none at the end.
class InstalledBluetooth
{
public:
    explicit InstalledBluetooth(std::function<BluetoothPrinter *()> make)
    {
        BluetoothPrinter::install(std::move(make));
    }
    ~InstalledBluetooth() { BluetoothPrinter::install({}); }
};

QString receiptRefusal()
{
    const Result<void> printed =
        BluetoothPrinter::instance().printReceipt(Json::object(), {Json{{"type", "text"}, {"content", "a"}}});
    return printed.ok() ? QStringLiteral("<printed>") : printed.error().message;
}

} // namespace

// The Bluetooth backend lives in a module of its own: it is loaded and made when a printer is
// first asked for, once, and it is the serial backend (which refuses a job for want of a
// connection, where no backend refuses it for want of Bluetooth).
TEST(ProgramModuleTest, TheBluetoothBackendIsMadeFromItsModuleWhenFirstAskedFor)
{
    std::unique_ptr<QObject> made;
    int makes = 0;
    InstalledBluetooth installed([&]() -> BluetoothPrinter * {
        ++makes;
        const Result<QFunctionPointer> entry =
            programModuleEntry(QString::fromLatin1(kBluetoothModule), kBluetoothPrinterEntry);
        EXPECT_TRUE(entry.ok()) << entry.error().message.toStdString();
        if (!entry)
            return nullptr;
        const BluetoothSerialPrinter::Commands commands{
            .receipt = [](const Json &, const QList<Json> &) -> Result<QByteArray> { return QByteArray("r"); },
            .label = [](const Json &, const QList<Json> &) -> Result<QByteArray> { return QByteArray("l"); }};
        auto *printer = reinterpret_cast<BluetoothPrinterEntry>(entry.value())(&commands, nullptr);
        made.reset(printer);
        return printer;
    });
    EXPECT_EQ(makes, 0) << "nothing is loaded before a printer is asked for";
    EXPECT_EQ(BluetoothPrinter::instance().metaObject()->className(), QByteArray("BluetoothSerialPrinter"));
    EXPECT_EQ(receiptRefusal(), QStringLiteral("蓝牙打印机没有连接"));
    EXPECT_EQ(makes, 1);
    BluetoothPrinter::install({});
    EXPECT_EQ(receiptRefusal(), QStringLiteral("本机不支持蓝牙打印"));
    EXPECT_EQ(makes, 1);
}

// A backend that cannot be made leaves the program without Bluetooth printing, asked once.
TEST(ProgramModuleTest, AModuleThatIsNotThereIsNamedAndLeavesNoBackend)
{
    int makes = 0;
    InstalledBluetooth installed([&]() -> BluetoothPrinter * {
        ++makes;
        const Result<QFunctionPointer> entry = programModuleEntry(QStringLiteral("erp_no_such_module"), "entry");
        EXPECT_FALSE(entry.ok());
        if (!entry.ok())
            EXPECT_TRUE(entry.error().message.contains(QStringLiteral("erp_no_such_module")))
                << entry.error().message.toStdString();
        return nullptr;
    });
    EXPECT_EQ(receiptRefusal(), QStringLiteral("本机不支持蓝牙打印"));
    EXPECT_EQ(receiptRefusal(), QStringLiteral("本机不支持蓝牙打印"));
    EXPECT_EQ(makes, 1);
}
