#include "platform/file_opener.h"

#include <QDesktopServices>

namespace {

FileOpener *&testOpener()
{
    static FileOpener *o = nullptr;
    return o;
}

class DesktopFileOpener final : public FileOpener
{
public:
    bool open(const QUrl &fileUrl) override { return QDesktopServices::openUrl(fileUrl); }
};

} // namespace

FileOpener &FileOpener::instance()
{
    if (testOpener())
        return *testOpener();
    static DesktopFileOpener desktop;
    return desktop;
}

void FileOpener::setForTest(FileOpener *opener)
{
    testOpener() = opener;
}
