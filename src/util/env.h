#pragma once

#include <QString>
#include <QStringList>

// Package facts as the platform reports them.
struct PackageInfo
{
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
    QString buildSignature;

    // This program's facts: the application name and domain, the version text ("5.4.0" on the
    // desktop) and an empty build signature.
    static PackageInfo current();
};

// Values that describe the running program, set by start-up and read everywhere.
struct ENV
{
    // The desktop layout is in use; true unless the program was started with "--phone".
    static inline bool desktopMode = true;
    // The user's private temporary folder (PrivateTemp::folder()).
    static inline QString tempDir;
    // tempDir + "/media/": generated images and media files.
    static inline QString tempImageDir;
    static inline PackageInfo packageInfo;
    // Text scale factor of every screen.
    static inline double fontScale = 1.0;
    // The dark theme flag; owned and set by the theme.
    static inline bool darkMode = false;

    // First step of start-up: chooses the layout from the command line.
    static void initLayout(const QStringList &arguments);
    // The temporary media folder of tempDir.
    static QString mediaDirOf(const QString &tempDir);
    // Publishes "refreshRegisterButton" without an argument.
    static void showRegisterButton();
};
