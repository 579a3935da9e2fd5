/*
 * Picks the opener on each request, a test's if one is set and the desktop's otherwise, and builds
 * the phone and map links.
 */
#include "platform/file_opener.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace {

// Returns a reference to the pointer, so setForTest can assign through it.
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

QUrl telUrl(const QString &phone)
{
    QString digits = phone;
    // Only spaces go: "555 01-23" becomes "tel:55501-23".
    digits.remove(QLatin1Char(' '));
    return QUrl(QStringLiteral("tel:") + digits);
}

QUrl mapSearchUrl(const QString &address)
{
    QUrl url(QStringLiteral("https://www.openstreetmap.org/search"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("query"), address.trimmed());
    url.setQuery(query);
    return url;
}
