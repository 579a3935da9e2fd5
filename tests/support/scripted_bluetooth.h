#pragma once

#include "platform/bluetooth_printer.h"

#include <QList>
#include <QStringList>

// A Bluetooth backend for tests: it records every call, answers from its fields and emits the
// events a test asks for. It installs itself while it lives.
class ScriptedBluetooth : public BluetoothPrinter
{
public:
    ScriptedBluetooth() { BluetoothPrinter::setForTest(this); }
    ~ScriptedBluetooth() override { BluetoothPrinter::setForTest(nullptr); }

    void startScan() override
    {
        calls << QStringLiteral("startScan");
        scanning = true;
    }
    QCoro::Task<void> stopScan() override
    {
        calls << QStringLiteral("stopScan");
        scanning = false;
        co_return;
    }
    bool isScanning() const override { return scanning; }
    Adapter adapterState() const override { return adapter; }
    void connectDevice(const BluetoothDevice &device) override
    {
        calls << QStringLiteral("connect:") + device.address;
        connected << device;
    }
    QCoro::Task<void> disconnectDevice() override
    {
        calls << QStringLiteral("disconnect");
        co_return;
    }
    Result<void> printReceipt(const Json &config, const QList<Json> &lines) override
    {
        calls << QStringLiteral("printReceipt");
        receipts << Receipt{config, lines};
        if (!receiptError.isEmpty())
            return makeError(receiptError);
        return {};
    }
    Result<void> printLabel(const Json &config, const QList<Json> &lines) override
    {
        calls << QStringLiteral("printLabel");
        labelJobs << Receipt{config, lines};
        if (!labelError.isEmpty())
            return makeError(labelError);
        return {};
    }

    // Events as the system would deliver them.
    void found(const QList<BluetoothDevice> &devices) { Q_EMIT scanResults(devices); }
    void connection(Connection state) { Q_EMIT connectionChanged(state); }
    void switchAdapter(Adapter state)
    {
        adapter = state;
        Q_EMIT adapterChanged(state);
    }

    struct Receipt
    {
        Json config;
        QList<Json> lines;
    };

    Adapter adapter = Adapter::on;
    bool scanning = false;
    QString receiptError; // not empty: the receipt call fails with it
    QString labelError;   // not empty: the label call fails with it
    QStringList calls;
    QList<BluetoothDevice> connected;
    QList<Receipt> receipts;
    QList<Receipt> labelJobs; // the label calls, as config and lines
};
