#include "platform/bluetooth_serial_printer.h"

#include "platform/chunked_writer.h"
#include "platform/serial_link_support.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

// Command sets that write what they were given, so that a test sees which set made the bytes.
BluetoothSerialPrinter::Commands echoCommands()
{
    const auto echo = [](const char *kind) {
        return [kind](const Json &config, const QList<Json> &lines) -> Result<QByteArray> {
            if (lines.isEmpty())
                return makeError(QStringLiteral("no lines"));
            QByteArray out = QByteArray(kind) + ':' + QByteArray::fromStdString(config.dump());
            for (const Json &line : lines)
                out += ':' + QByteArray::fromStdString(line.value("content", std::string()));
            return out;
        };
    };
    return {.receipt = echo("ESC"), .label = echo("TSC")};
}

Json line(const char *content)
{
    return Json{{"type", "text"}, {"content", content}};
}

} // namespace

// This system has no Bluetooth adapter: the backend reads it as none, scans nothing, ends a
// connect in one disconnected event on a later turn, and refuses to print.
TEST(BluetoothSerialPrinterTest, WithoutAnAdapterEverythingEndsInTheFailurePaths)
{
    BluetoothSerialPrinter printer(echoCommands());
    if (printer.adapterState() == BluetoothPrinter::Adapter::on)
        GTEST_SKIP() << "this machine has a Bluetooth adapter switched on";
    if (printer.adapterState() == BluetoothPrinter::Adapter::off)
        GTEST_SKIP() << "this machine has a Bluetooth adapter switched off";
    EXPECT_EQ(printer.adapterState(), BluetoothPrinter::Adapter::none);
    QSignalSpy scans(&printer, &BluetoothPrinter::scanResults);
    QSignalSpy scanning(&printer, &BluetoothPrinter::scanningChanged);
    QSignalSpy connection(&printer, &BluetoothPrinter::connectionChanged);

    printer.startScan();
    EXPECT_FALSE(printer.isScanning());
    QCoro::waitFor(printer.stopScan());
    printer.connectDevice({QStringLiteral("Printer"), QStringLiteral("00:11:22:33:44:55"), 1});
    EXPECT_EQ(connection.size(), 0) << "told on a later turn";
    EXPECT_EVENTUALLY(connection.size() == 1);
    EXPECT_EQ(connection.first().first().value<BluetoothPrinter::Connection>(),
              BluetoothPrinter::Connection::disconnected);
    for (const Result<void> &printed :
         {printer.printReceipt(Json::object(), {line("a")}), printer.printLabel(Json::object(), {line("a")})}) {
        ASSERT_FALSE(printed.ok());
        EXPECT_EQ(printed.error().message, QStringLiteral("蓝牙打印机没有连接"));
    }
    QCoro::waitFor(printer.disconnectDevice());
    QCoreApplication::processEvents();
    EXPECT_EQ(connection.size(), 1) << "nothing was connected to end";
    EXPECT_TRUE(scans.isEmpty());
    EXPECT_TRUE(scanning.isEmpty());
}

// Over the connection (a socket standing in for RFCOMM) each job goes out as its command set
// makes it; a job the set refuses sends nothing; the printer's XOFF holds the next job until
// its XON, and what it sends is handed on.
TEST(BluetoothSerialPrinterTest, JobsGoOutOnTheConnectionAsTheirCommandSetMakesThem)
{
    BluetoothSerialPrinter printer(echoCommands());
    SerialLink link;
    ASSERT_TRUE(link.ok());
    QSignalSpy connection(&printer, &BluetoothPrinter::connectionChanged);
    QSignalSpy data(&printer, &BluetoothPrinter::dataReceived);
    printer.useConnection(link.near.release()); // the printer owns its connection
    ASSERT_EQ(connection.size(), 1);
    EXPECT_EQ(connection.first().first().value<BluetoothPrinter::Connection>(),
              BluetoothPrinter::Connection::connected);

    ASSERT_TRUE(printer.printReceipt(Json{{"cutPaper", 1}}, {line("a"), line("b")}).ok());
    ASSERT_TRUE(printer.printLabel(Json{{"width", 40}}, {line("c")}).ok());
    const QByteArray both = QByteArray("ESC:{\"cutPaper\":1}:a:b") + "TSC:{\"width\":40}:c";
    EXPECT_RUNNING_UNTIL(link.received == both);

    const Result<void> refused = printer.printReceipt(Json::object(), {});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("no lines"));

    link.far->write(QByteArray(1, ChunkedWriter::kXoff));
    EXPECT_EVENTUALLY(data.size() == 1);
    ASSERT_TRUE(printer.printReceipt(Json::object(), {line("held")}).ok());
    QCoreApplication::processEvents();
    EXPECT_EQ(link.received, both) << "held by the printer";
    link.far->write(QByteArray(1, ChunkedWriter::kXon));
    EXPECT_RUNNING_UNTIL(link.received == both + "ESC:{}:held");
    EXPECT_EQ(connection.size(), 1);
}

// A connection the printer drops is told once as disconnected; printing is refused after it.
TEST(BluetoothSerialPrinterTest, ABrokenConnectionIsReported)
{
    BluetoothSerialPrinter printer(echoCommands());
    SerialLink link;
    ASSERT_TRUE(link.ok());
    QSignalSpy connection(&printer, &BluetoothPrinter::connectionChanged);
    printer.useConnection(link.near.release());
    ASSERT_TRUE(printer.connected());
    link.far->abort();
    EXPECT_EVENTUALLY(connection.size() == 2);
    EXPECT_EQ(connection.last().first().value<BluetoothPrinter::Connection>(),
              BluetoothPrinter::Connection::disconnected);
    EXPECT_FALSE(printer.connected());
    const Result<void> printed = printer.printReceipt(Json::object(), {line("a")});
    ASSERT_FALSE(printed.ok());
    EXPECT_EQ(printed.error().message, QStringLiteral("蓝牙打印机没有连接"));
    QCoro::waitFor(printer.disconnectDevice());
    QCoreApplication::processEvents();
    EXPECT_EQ(connection.size(), 2);
}
