#pragma once

#include "entity/other/cloud_device_entity.h"
#include "util/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The client of the cloud print service, which drives cloud print boxes: a printer plugged into a
// bound box is listed and sent PNG print jobs. Its requests are apart from the business API's:
// no signature and no access token, only the service's "ApiKey" header, through the program's
// one HTTP manager (which verifies certificates). The bound box's id and key stay in memory and,
// sealed, under the preference "cloudDeviceIdKey" ("id:key").
class CloudPrintModel
{
public:
    CloudPrintModel() = delete;

    // The client's settings, made by init from the deployment.
    struct Client
    {
        QString baseUrl; // the service's API root, ending in "/"
        QByteArray apiKey;
        int timeoutMs = 30000; // connect and receive each
    };
    static inline std::optional<Client> client;
    static inline QString deviceId;
    static inline QString deviceKey;

    // After login: makes the client and loads the bound box from "cloudDeviceIdKey".
    static void init();
    // Takes the box's "id:key" text: the id before the first ":", the key after the last; a text
    // without ":" is both.
    static void useIdKey(const QString &idKey);

    // The printers on the bound box, each carrying the box's id and key; empty without a box and
    // on any failure.
    static QCoro::Task<QList<CloudDeviceDataRow>> printerList();
    // Sends one PNG as one job to "print/job" with the fields in their order and "jobFile" last;
    // the answer's rows when the job was accepted (possibly none), nothing on a failure, which the
    // user is shown.
    static QCoro::Task<std::optional<QList<CloudDeviceDataRow>>> printJob(QByteArray image, QString fileName, Json fields);

    // The fields of a job for a printer and a picture of width × height dots, in the order the
    // service reads them (all but "jobFile").
    static Json jobFields(const CloudDeviceDataRow &row, int widthDots, int heightDots);
    // A job file's name: a random version-4 UUID and ".png".
    static QString newJobFileName();

    // Display texts of a printer row.
    static QString getStateStr(const QString &state);
    static QString getDriverType(qint64 type);
    static QString getSpecs(qint64 index);

    // Back to the start: no client, no box (tests only).
    static void resetForTest();
};
