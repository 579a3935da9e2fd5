#pragma once

#include <QUrl>

// Hands a file to the operating system as a double-click would (an installer starts). The real
// backend asks the desktop services; a test installs its own.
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
