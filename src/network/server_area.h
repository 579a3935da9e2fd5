#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// One server area of the cloud service.
struct Area
{
    QString server; // area code, stored in the preferences
    QString title;  // display name (Chinese source text)
    QString apiUrl; // API root, ending in "/"
    QString zonePath = QStringLiteral("globle_zone/");
    QString apiVersion = QStringLiteral("v1/");
    QString flagImage;
    QString picScheme = QStringLiteral("https");
    QString picHost;
    QString cosUrl;       // object-storage root, without a trailing "/"
    int responseTime = 0; // ms; 0 never measured, -1 being measured, 9999 failed

    // The response time as shown to the user.
    QString responseStr() const;
    // Picture root: scheme + "://" + host.
    QString picRoot() const { return picScheme + QStringLiteral("://") + picHost; }
};

// The three areas, the current one and the code the user chose.
class ServerArea
{
public:
    // "china", "sgp", "us" with the deployment's addresses (built on first use).
    static QList<Area> &list();
    static Area &currArea();
    static std::optional<QString> currServer();
    // The object-storage root the uploads use.
    static QString cosRoot();

    // Restores the area from "serverAreaKey" (the first area when absent or unknown).
    static void init();
    // Makes the area current, stores its code and moves the HTTP client to it.
    static void changeArea(const Area &area);
    // Measures every area side by side; redraw runs (while element lives) after each result and
    // once after the tests have started. The client's base address is back as it was before
    // this returns.
    static void refreshResponseTime(QPointer<QObject> element, std::function<void()> redraw);

    // Area root + "globle_zone/" + "v1/".
    static QString apiBaseOf(const Area &area);

    // Builds the list anew from the installed deployment (tests that install their own).
    static void resetForTest();
};
