#include "util/font_util.h"

#include "util/language.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "util/utils.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

#include <memory>
#include <vector>

namespace {
const QString kAppSans = QStringLiteral("assets/fonts/AppSans.ttf");
const QString kThai = QStringLiteral("assets/fonts/NotoSansThai.ttf");
const QString kFontPathKey = QStringLiteral("desktopFontPath");
const QString kAppendKey = QStringLiteral("desktopAppendFontPath");

struct FontState
{
    QString printFontPath;
    std::optional<QByteArray> printFontBytes;
    std::optional<QByteArray> sysFontBytes;
    // The shipped font's bytes, once they have been asked for.
    std::optional<QByteArray> shippedBytes;
    QStringList appendFontPaths;
    // The data of each path that could be read, in the order of appendFontPaths.
    QList<QPair<QString, QByteArray>> appendBytes;
};
FontState &state()
{
    static FontState s;
    return s;
}

// The bytes of an asset file, mapped rather than read: only the parts that are used come into
// memory. The mapping is never undone, since the font database and the PDF writer keep the bytes
// for as long as the program runs. Nothing when the file cannot be mapped.
std::optional<QByteArray> mappedAsset(const QString &path)
{
    static std::vector<std::unique_ptr<QFile>> kept;
    auto file = std::make_unique<QFile>(Utils::assetFilePath(path));
    if (!QFileInfo(file->fileName()).isFile() || !file->open(QIODevice::ReadOnly) || file->size() <= 0)
        return std::nullopt;
    const qint64 size = file->size();
    const uchar *at = file->map(0, size);
    if (!at)
        return std::nullopt;
    kept.push_back(std::move(file));
    return QByteArray::fromRawData(reinterpret_cast<const char *>(at), qsizetype(size));
}

// The shipped font is large (its face holds every Chinese character), and the screen family and
// the print font are the same file: both share one mapping of it.
QCoro::Task<std::optional<QByteArray>> shippedFont()
{
    std::optional<QByteArray> &shared = state().shippedBytes;
    if (!shared)
        shared = mappedAsset(kAppSans);
    // Returned as a copy of its own: the task moves from what it is given.
    std::optional<QByteArray> bytes = shared;
    if (bytes)
        co_return bytes;
    auto read = co_await Utils::loadBundleFile(kAppSans);
    if (!read) {
        qWarning().noquote() << read.error().message;
        co_return std::nullopt;
    }
    shared = std::move(read).value();
    bytes = shared;
    co_return bytes;
}

void storeAppendPaths()
{
    if (state().appendFontPaths.isEmpty())
        Prefs::getInstance().remove(kAppendKey);
    else
        Prefs::getInstance().putStringList(kAppendKey, state().appendFontPaths);
}
} // namespace

QString FontUtil::printFontPath()
{
    return state().printFontPath;
}
const std::optional<QByteArray> &FontUtil::printFontBytes()
{
    return state().printFontBytes;
}
const std::optional<QByteArray> &FontUtil::sysFontBytes()
{
    return state().sysFontBytes;
}
const QStringList &FontUtil::appendFontPaths()
{
    return state().appendFontPaths;
}

QList<QByteArray> FontUtil::appendBytes()
{
    QList<QByteArray> out;
    for (const auto &e : state().appendBytes)
        out.append(e.second);
    return out;
}

QString FontUtil::registerFamily(const QByteArray &data, const QString &family)
{
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return QString();
    QFont::removeSubstitutions(family);
    QFont::insertSubstitution(family, families.first());
    return families.first();
}

QCoro::Task<void> FontUtil::setSystemAppSansFont()
{
    FontState &s = state();
    if (!s.sysFontBytes)
        s.sysFontBytes = co_await shippedFont();
    if (s.sysFontBytes && registerFamily(*s.sysFontBytes, QStringLiteral("sysFamily")).isEmpty())
        qWarning() << "the shipped screen font could not be registered";
}

QCoro::Task<void> FontUtil::setFontPath(std::optional<QString> path)
{
    FontState &s = state();
    if (path) {
        QFile f(*path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (!bytes.isEmpty() && !registerFamily(bytes, QStringLiteral("printfont")).isEmpty()) {
                s.printFontBytes = bytes;
                s.printFontPath = *path;
                Prefs::getInstance().putString(kFontPathKey, *path);
                co_return;
            }
        }
    }
    // No choice, or a file that is no usable font: the shipped font, silently.
    s.printFontBytes = co_await shippedFont();
}

QCoro::Task<void> FontUtil::restoreDefaultFont()
{
    state().printFontPath.clear();
    Prefs::getInstance().remove(kFontPathKey);
    state().printFontBytes = co_await shippedFont();
}

QCoro::Task<void> FontUtil::appendFontBytesByFile(QString path)
{
    FontState &s = state();
    if (path.isEmpty() || s.appendFontPaths.contains(path))
        co_return;
    s.appendFontPaths.append(path);
    storeAppendPaths();

    std::optional<QByteArray> data;
    if (path.startsWith(QLatin1String("assets/"))) {
        auto bytes = co_await Utils::loadBundleFile(path);
        if (bytes)
            data = std::move(bytes).value();
    } else {
        if (!QFileInfo::exists(path))
            co_return;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            data = f.readAll();
    }
    // The path may have been removed while its data was read.
    if (!s.appendFontPaths.contains(path))
        co_return;
    if (!data) {
        if (uiSeam().toast)
            uiSeam().toast(tt(QStringLiteral("打印字体加载失败！请选择正确的ttf字体文件")), 4000);
        co_return;
    }
    // Keep the data entries in the order of their paths.
    const qsizetype order = s.appendFontPaths.indexOf(path);
    qsizetype at = 0;
    while (at < s.appendBytes.size() && s.appendFontPaths.indexOf(s.appendBytes[at].first) < order)
        ++at;
    s.appendBytes.insert(at, {path, *data});
}

void FontUtil::removeAppendFonts(const QString &path)
{
    FontState &s = state();
    if (!s.appendFontPaths.contains(path))
        return;
    s.appendFontPaths.removeAll(path);
    s.appendBytes.removeIf([&path](const auto &e) { return e.first == path; });
    storeAppendPaths();
}

QCoro::Task<void> FontUtil::initDesktopPrintFont()
{
    co_await setFontPath(Prefs::getInstance().getString(kFontPathKey));
    QStringList paths = Prefs::getInstance().getStringList(kAppendKey);
    if (paths.isEmpty() && Language::currLan().code == QLatin1String("th"))
        paths.append(kThai);
    for (const QString &p : paths)
        co_await appendFontBytesByFile(p);
}

void FontUtil::declareAssetFamily()
{
    const int id = QFontDatabase::addApplicationFont(Utils::assetFilePath(kAppSans));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qWarning().noquote() << "the shipped font could not be declared:" << kAppSans;
        return;
    }
    QFont::removeSubstitutions(QStringLiteral("AppSans"));
    QFont::insertSubstitution(QStringLiteral("AppSans"), families.first());
}

QString FontUtil::previewFamily()
{
    return state().printFontPath.isEmpty() ? QStringLiteral("AppSans") : QStringLiteral("printfont");
}

void FontUtil::resetForTest()
{
    state() = FontState{};
}
