#pragma once

#include <QString>
#include <QUrl>

// Hands a file or a link to the operating system as a double-click would (an installer starts, a
// "tel:" link reaches the dialler, a web page opens in the browser). The real backend asks the
// desktop services; a test installs its own.
class FileOpener
{
public:
    virtual ~FileOpener() = default;
    // False when the system could not open it.
    virtual bool open(const QUrl &fileUrl) = 0;

    static FileOpener &instance();
    // Tests only: use this opener (not owned) until called again with nullptr.
    static void setForTest(FileOpener *opener);
};

// The "tel:" link of a phone number, blanks removed.
QUrl telUrl(const QString &phone);
// The web map search for an address text.
QUrl mapSearchUrl(const QString &address);
