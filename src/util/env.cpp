/*
 * Gathers the program's package facts, picks the layout from the arguments and announces the
 * register button through StateNotify.
 */
#include "util/env.h"

#include "util/state_notify.h"

#include <QCoreApplication>

PackageInfo PackageInfo::current()
{
    PackageInfo p;
    p.appName = QCoreApplication::applicationName();
    // Without a domain the name stands alone, so that no leading point appears.
    p.packageName = QCoreApplication::organizationDomain().isEmpty()
                        ? p.appName
                        : QCoreApplication::organizationDomain() + QLatin1Char('.') + p.appName;
    p.version = QStringLiteral(ERP_VERSION);
    p.buildNumber = QString();
    p.buildSignature = QString();
    return p;
}

void ENV::initLayout(const QStringList &arguments) { desktopMode = !arguments.contains(QStringLiteral("--phone")); }

// The closing slash lets a file name be appended directly.
QString ENV::mediaDirOf(const QString &tempDir) { return tempDir + QStringLiteral("/media/"); }

void ENV::showRegisterButton() { StateNotify::inst().publish(QStringLiteral("refreshRegisterButton")); }
