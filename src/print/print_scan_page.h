#pragma once

#include "entity/other/cloud_device_entity.h"
#include "platform/bluetooth_printer.h"
#include "util/enums.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ExIconButton;
class QLabel;
class QVBoxLayout;
class TextTabBar;

// Where the phone layout picks the printer of a print page: a Bluetooth printer found by a
// search, or a printer on a cloud print box bound by the QR code on the box. It closes with true
// once a printer got connected or bound; going back gives no result.
//
// One busy flag serves both tabs: a Bluetooth search sets it for the rest of the page's life, a
// cloud list request sets it until its answer. Scan results and connected events count only
// while it is set, so a connection finished for another page never closes this one.
class PrintScanPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintScanPage";
    struct Args
    {
        PrinterTypes type = PrinterTypes::ESC;
        // From a map with "type": the kind's index (0 receipt, 1 label, 2 cloud).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit PrintScanPage(const Args &args, QWidget *parent = nullptr);
    ~PrintScanPage() override;

    // The box's "id:key" text of a scanned QR code: its "token" query value, strict Base64, each
    // byte one character. None for a text that is no address, has no token or no valid one.
    static std::optional<QString> idKeyOfCode(const QString &scanned);

    PrinterTypes type() const { return m_type; }
    bool busy() const { return m_busy; }
    const QList<BluetoothDevice> &foundDevices() const { return m_foundDevices; }
    const QList<CloudDeviceDataRow> &cloudPrinters() const { return m_cloudPrinters; }
    int tabIndex() const { return m_tab; }
    TextTabBar *tabBar() const { return m_tabBar; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    void subscribe();
    void unsubscribe();
    void redraw();
    QWidget *bluetoothTab();
    QWidget *cloudTab();
    QWidget *cloudGuide();
    QWidget *cloudLower();
    QWidget *deviceLine(const BluetoothDevice &device);
    QWidget *printerLine(const CloudDeviceDataRow &row);

    QCoro::Task<void> searchBluetooth();
    void connectDevice(const BluetoothDevice &device);
    QCoro::Task<void> scanBox();
    QCoro::Task<void> reloadPrinters();
    QCoro::Task<void> loadPrinters();
    QCoro::Task<void> bindPrinter(CloudDeviceDataRow row);
    void closeWith(bool result);
    // The centred toast of this page.
    static void toast(const QString &message, int durationMs = 2000);

    PrinterTypes m_type;
    bool m_busy = false;
    QList<CloudDeviceDataRow> m_cloudPrinters;
    QList<BluetoothDevice> m_foundDevices;
    int m_tab = 0;
    QList<QMetaObject::Connection> m_subscriptions;
    TextTabBar *m_tabBar = nullptr;
    QPointer<QWidget> m_body;
    QVBoxLayout *m_bodyColumn = nullptr;
};

// The steps a phone print page takes while its printer is not connected. Each answers whether the
// printer search connected or bound a printer (the page then redraws).
//
// The printer search for kind.
QCoro::Task<bool> searchPrinter(PrinterTypes kind);
// The failure dialog, from which the user may go on to the search.
QCoro::Task<bool> offerPrinterSearch(PrinterTypes kind);
// A print press without a connected printer: while it connects, the first press says so and the
// next one offers the failure dialog (connectTaps counts them, and is only touched before the
// first wait); with no printer, the search.
QCoro::Task<bool> pressWithoutPrinter(PrinterTypes kind, int &connectTaps);

// The app bar's printer switch of a phone print page: the printer's name (the page fills it) over
// "切换打印机"; a press runs onPressed.
struct PrinterSwitch
{
    ExIconButton *button = nullptr;
    QLabel *name = nullptr;
};
PrinterSwitch printerSwitchButton(std::function<void()> onPressed);

// The round print button floating over a phone print page's preview: its text (the page fills
// it, white and bold at textSize) on the primary colour, size pixels across.
struct RoundPrintButton
{
    ExIconButton *button = nullptr;
    QLabel *text = nullptr;
};
RoundPrintButton roundPrintButton(int size, qreal textSize, std::function<void()> onPressed);
