/*
 * Drives the printer through a chain of signals: a connect request first pairs if needed, then
 * opens a serial port socket, and the connected socket gets a ChunkedWriter that the jobs are
 * queued on. The pending attempt (an awaited pairing or an unconnected socket) lives in Bluez, the
 * live connection in m_connection and m_writer. Each step checks that its attempt is still the
 * current one before acting on an answer. Dropping a connection is silent, so whoever drops it
 * decides whether to tell disconnected. Scan results are gathered in one list and told again
 * whenever it changes.
 */
#include "platform/bluetooth_serial_printer.h"

#include "platform/chunked_writer.h"
#include "util/translate.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QDebug>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <chrono>
#include <csignal>

namespace {

// The longest stopScan waits for the agent to tell it was canceled, so a missing answer cannot
// hold the caller forever.
constexpr std::chrono::milliseconds kStopWait{3000};

// The device type a scan reports: 1 classic, 2 low energy, 3 both.
int deviceType(const QBluetoothDeviceInfo &info)
{
    const auto config = info.coreConfigurations();
    const bool classic = config.testFlag(QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    const bool le = config.testFlag(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    // A device with both flags set gives 3, one with only the low energy flag gives 2, and one
    // that reports neither gives 0.
    return classic && le ? 3 : le ? 2 : classic ? 1 : 0;
}

} // namespace

// What is asked of BlueZ, made at first use so that merely installing the backend asks the
// system nothing.
struct BluetoothSerialPrinter::Bluez
{
    QBluetoothLocalDevice local;
    QBluetoothDeviceDiscoveryAgent agent;
    // Holds one entry per address, in the order first seen; a new scan empties it.
    QList<BluetoothDevice> found;
    // The connection being made, before it is the printer's.
    QPointer<QBluetoothSocket> socket;
    // A null address means no pairing is awaited.
    QBluetoothAddress pairing; // the device whose pairing is awaited
    // What listeners were last told, kept apart from the agent's own activity so that the end of a
    // scan is told once.
    bool scanning = false;

    bool on() const { return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff; }
};

// Ignoring SIGPIPE holds for the whole process, not just for this object.
BluetoothSerialPrinter::BluetoothSerialPrinter(Commands commands, QObject *parent) : m_commands(std::move(commands))
{
    // The base class has no constructor taking a parent, so the parent is set here.
    setParent(parent);
#ifdef SIGPIPE
    // A write to a connection the printer dropped must end in an error, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

BluetoothSerialPrinter::~BluetoothSerialPrinter()
{
    // Done while the members still exist; it cuts the signals first, so closing the connection
    // calls nothing back into an object being destroyed.
    dropConnection();
}

BluetoothSerialPrinter::Bluez &BluetoothSerialPrinter::bluez() const
{
    if (m_bluez)
        return *m_bluez;
    // Stored before the signals are connected, because the handlers below reach it through
    // m_bluez. The member is mutable so that const queries such as adapterState can create it.
    m_bluez = std::make_unique<Bluez>();
    Bluez &b = *m_bluez;
    auto *self = const_cast<BluetoothSerialPrinter *>(this);
    QObject::connect(&b.local, &QBluetoothLocalDevice::hostModeStateChanged, self,
                     [self] { Q_EMIT self->adapterChanged(self->adapterState()); });
    const auto take = [self](const QBluetoothDeviceInfo &info) {
        Bluez &z = *self->m_bluez;
        BluetoothDevice device{info.name(), info.address().toString(), deviceType(info)};
        // A nameless device is listed under its address, so a row is never blank; a later update
        // that brings the name replaces the entry.
        if (device.name.isEmpty())
            device.name = device.address;
        // The address identifies a device: a repeated sighting updates its entry in place, and one
        // that changes nothing sends no signal.
        auto it = std::find_if(z.found.begin(), z.found.end(),
                               [&](const BluetoothDevice &d) { return d.address == device.address; });
        if (it == z.found.end())
            z.found << device;
        else if (*it == device)
            return;
        else
            *it = device;
        Q_EMIT self->scanResults(z.found);
    };
    QObject::connect(&b.agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, self, take);
    QObject::connect(&b.agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, self,
                     [take](const QBluetoothDeviceInfo &info, QBluetoothDeviceInfo::Fields) { take(info); });
    // Finishing, canceling and failing all end here, and the flag lets only the first of them tell
    // the end.
    const auto ended = [self] {
        Bluez &z = *self->m_bluez;
        if (!z.scanning)
            return;
        z.scanning = false;
        Q_EMIT self->scanningChanged(false);
    };
    QObject::connect(&b.agent, &QBluetoothDeviceDiscoveryAgent::finished, self, ended);
    QObject::connect(&b.agent, &QBluetoothDeviceDiscoveryAgent::canceled, self, ended);
    QObject::connect(&b.agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, self, [self, ended] {
        qWarning().noquote() << "bluetooth: the scan failed:" << self->m_bluez->agent.errorString();
        ended();
    });
    QObject::connect(&b.local, &QBluetoothLocalDevice::pairingFinished, self,
                     [self](const QBluetoothAddress &address, QBluetoothLocalDevice::Pairing pairing) {
                         Bluez &z = *self->m_bluez;
                         // Pairings this object did not ask for, or no longer waits for, are
                         // ignored.
                         if (address != z.pairing)
                             return;
                         // Cleared before going on, so a late pairing error no longer matches and
                         // cannot report a disconnect for the socket being opened.
                         z.pairing = QBluetoothAddress();
                         if (pairing == QBluetoothLocalDevice::Unpaired) {
                             qWarning().noquote() << "bluetooth: pairing refused by" << address.toString();
                             Q_EMIT self->connectionChanged(Connection::disconnected);
                             return;
                         }
                         self->openSocket(address);
                     });
    QObject::connect(&b.local, &QBluetoothLocalDevice::errorOccurred, self, [self](QBluetoothLocalDevice::Error error) {
        Bluez &z = *self->m_bluez;
        // The adapter reports other errors here too; only a pairing error during an awaited
        // pairing ends a connection attempt.
        if (error != QBluetoothLocalDevice::PairingError || z.pairing.isNull())
            return;
        qWarning().noquote() << "bluetooth: pairing failed with" << z.pairing.toString();
        z.pairing = QBluetoothAddress();
        Q_EMIT self->connectionChanged(Connection::disconnected);
    });
    return b;
}

BluetoothPrinter::Adapter BluetoothSerialPrinter::adapterState() const
{
    const Bluez &b = bluez();
    if (!b.local.isValid())
        return Adapter::none;
    return b.on() ? Adapter::on : Adapter::off;
}

bool BluetoothSerialPrinter::isScanning() const
{
    // Does not go through bluez(), so asking about a scan never sets up the Bluetooth objects.
    return m_bluez && m_bluez->scanning;
}

void BluetoothSerialPrinter::startScan()
{
    Bluez &b = bluez();
    if (!b.on()) {
        qDebug() << "bluetooth: no adapter switched on, no scan";
        return;
    }
    if (b.agent.isActive())
        b.agent.stop();
    // Devices of the earlier scan are forgotten, so the first result of this one starts a fresh
    // list.
    b.found.clear();
    // A serial port printer is found by the classic inquiry.
    b.agent.start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
    // A start that failed at once is not announced as a running scan.
    if (!b.agent.isActive())
        return;
    b.scanning = true;
    Q_EMIT scanningChanged(true);
}

QCoro::Task<void> BluetoothSerialPrinter::stopScan()
{
    if (!m_bluez || !m_bluez->agent.isActive())
        co_return;
    const QPointer<BluetoothSerialPrinter> self(this);
    // The wait is prepared before stop() is called, and awaited only if the agent is still active
    // afterwards.
    auto stopped = qCoro(&m_bluez->agent, &QBluetoothDeviceDiscoveryAgent::canceled, kStopWait);
    m_bluez->agent.stop();
    if (m_bluez->agent.isActive())
        co_await stopped;
    // The printer may have been destroyed during the wait, hence the guarded pointer. If the
    // canceled signal already cleared the flag, nothing is told twice; after a timeout the end is
    // told here.
    if (self && m_bluez && m_bluez->scanning) {
        m_bluez->scanning = false;
        Q_EMIT scanningChanged(false);
    }
}

void BluetoothSerialPrinter::connectDevice(const BluetoothDevice &device)
{
    // Read before the drop, which clears the state and tells nobody.
    const bool had = connected();
    dropConnection();
    if (had)
        Q_EMIT connectionChanged(Connection::disconnected);
    Bluez &b = bluez();
    const QBluetoothAddress address(device.address);
    const auto refuse = [this](const char *why) {
        qWarning() << "bluetooth: no connection:" << why;
        // Told on a later turn of the loop, as a connection's end always is.
        QTimer::singleShot(0, this, [this] { Q_EMIT connectionChanged(Connection::disconnected); });
    };
    if (!b.on())
        return refuse("no adapter switched on");
    if (address.isNull())
        return refuse("not a device address");
    if (b.local.pairingStatus(address) == QBluetoothLocalDevice::Unpaired) {
        // Set before the request, so that an answer is recognised however early it comes. The
        // attempt goes on in the pairingFinished handler, which opens the socket.
        b.pairing = address;
        b.local.requestPairing(address, QBluetoothLocalDevice::Paired);
        return;
    }
    openSocket(address);
}

void BluetoothSerialPrinter::openSocket(const QBluetoothAddress &address)
{
    Bluez &b = bluez();
    auto *socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this);
    b.socket = socket;
    connect(socket, &QBluetoothSocket::connected, this, [this, socket] {
        // Only the socket still recorded as the pending attempt may become the printer's
        // connection.
        if (m_bluez->socket != socket)
            return;
        // From here the socket belongs to the live connection; a listener that disconnects on the
        // connected signal must not find it pending as well.
        m_bluez->socket = nullptr;
        useConnection(socket);
    });
    connect(socket, &QBluetoothSocket::errorOccurred, this, [this, socket](QBluetoothSocket::SocketError) {
        qWarning().noquote() << "bluetooth: the connection failed:" << socket->errorString();
        // An error on the live connection takes the path close, aboutToClose, the writer's
        // failedWith, then dropConnection and one disconnected event.
        if (m_connection == socket) {
            // Its close ends the writer, which tells the end.
            socket->close();
            return;
        }
        if (m_bluez->socket == socket) {
            m_bluez->socket = nullptr;
            socket->deleteLater();
            Q_EMIT connectionChanged(Connection::disconnected);
        }
    });
    // The printers' serial port service; its channel comes from the device's service record.
    socket->connectToService(address, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
}

QCoro::Task<void> BluetoothSerialPrinter::disconnectDevice()
{
    // Anything given up counts as an ending: a live connection, a socket still connecting or an
    // awaited pairing. With none of them, no event is sent.
    bool ended = connected();
    if (m_bluez) {
        ended = ended || m_bluez->socket || !m_bluez->pairing.isNull();
        // A pairing that completes later no longer matches and opens no socket.
        m_bluez->pairing = QBluetoothAddress();
        if (QBluetoothSocket *socket = m_bluez->socket) {
            // Cleared before abort(), so an error raised by it finds no pending attempt and sends
            // no second event.
            m_bluez->socket = nullptr;
            socket->abort();
            socket->deleteLater();
        }
    }
    dropConnection();
    if (ended)
        Q_EMIT connectionChanged(Connection::disconnected);
    co_return;
}

void BluetoothSerialPrinter::useConnection(QIODevice *connection)
{
    // Replaces an earlier connection without a disconnected event. The new one is owned here and
    // deleted when it is dropped.
    dropConnection();
    connection->setParent(this);
    m_connection = connection;
    m_writer = new ChunkedWriter(connection, this);
    // The writer sees the bytes first, so XOFF or XON takes effect before listeners run; listeners
    // get the same bytes, flow control included.
    connect(connection, &QIODevice::readyRead, this, [this, connection] {
        const QByteArray bytes = connection->readAll();
        if (m_writer)
            m_writer->received(bytes);
        Q_EMIT dataReceived(bytes);
    });
    connect(m_writer, &ChunkedWriter::failedWith, this, [this](const QString &reason) {
        qWarning().noquote() << "bluetooth: the printer's connection broke:" << reason;
        dropConnection();
        Q_EMIT connectionChanged(Connection::disconnected);
    });
    Q_EMIT connectionChanged(Connection::connected);
}

bool BluetoothSerialPrinter::connected() const
{
    // The writer can have failed while both pointers are still set, in the moment before its
    // failure is handled.
    return m_connection && m_writer && !m_writer->failed();
}

void BluetoothSerialPrinter::dropConnection()
{
    if (m_writer) {
        // The writer must be cut off before the connection closes: closing makes it fail, and that
        // would report a disconnect from here. Deletion is deferred because this may run inside
        // the writer's own signal.
        m_writer->disconnect(this);
        m_writer->deleteLater();
        m_writer = nullptr;
    }
    if (QIODevice *connection = m_connection) {
        // Cleared before close(), so anything that runs meanwhile sees no connection.
        m_connection = nullptr;
        connection->disconnect(this);
        connection->close();
        connection->deleteLater();
    }
}

Result<void> BluetoothSerialPrinter::send(const CommandBuilder &build, const Json &config, const QList<Json> &lines)
{
    if (!connected())
        return makeError(tt(QStringLiteral("蓝牙打印机没有连接")));
    if (!build)
        return makeError(tt(QStringLiteral("本机不支持蓝牙打印")));
    // The whole job is built before a byte is queued, so lines that cannot be printed leave
    // nothing half sent.
    Result<QByteArray> bytes = build(config, lines);
    if (!bytes)
        return bytes.error();
    // Only queues the bytes; a connection that breaks later shows as a disconnected event, not as
    // an error of this call.
    m_writer->write(*bytes);
    return {};
}

Result<void> BluetoothSerialPrinter::printReceipt(const Json &config, const QList<Json> &lines)
{
    return send(m_commands.receipt, config, lines);
}

Result<void> BluetoothSerialPrinter::printLabel(const Json &config, const QList<Json> &lines)
{
    return send(m_commands.label, config, lines);
}

// C linkage keeps the symbol name plain, so it can be looked up by kBluetoothPrinterEntry. The
// commands must not be null; they are copied, so they need to last only for the call.
extern "C" Q_DECL_EXPORT BluetoothPrinter *erpBluetoothPrinter(const BluetoothSerialPrinter::Commands *commands,
                                                               QObject *parent)
{
    return new BluetoothSerialPrinter(*commands, parent);
}
