/*
 * Prepares owner-only folders under the user's cache and creates new files in them. folder()
 * builds the path one level at a time and passes "temp" and then the optional sub-folder through
 * ensureFolder(), so a level is checked before anything is made inside it. createNewFile() makes
 * no folder, so its target must exist beforehand; it tries numbered names until one can be
 * created. Failures come back as an Error with a message.
 */
#include "util/private_temp.h"

#include "util/single_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Names tried before giving up on a folder whose names are all taken.
constexpr int kNameTries = 100;

// name, then "stem-1.ext", "stem-2.ext", ...; a name without an extension gets the number at its end.
QString nameNumber(const QString &name, int n)
{
    // The number goes before the last dot: "a.tar.gz" with 1 gives "a.tar-1.gz". A dot at position
    // 0 starts a hidden name, not an extension, so ".profile" becomes ".profile-1".
    if (n == 0)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return name + QStringLiteral("-%1").arg(n);
    return name.left(dot) + QStringLiteral("-%1").arg(n) + name.mid(dot);
}

#ifndef Q_OS_WIN
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
#endif

} // namespace

Result<void> PrivateTemp::ensureFolder(const QString &path)
{
    // cleanPath() leaves an empty path empty, so this case is refused before any folder call.
    if (path.isEmpty())
        return makeError(QStringLiteral("No folder for temporary files"));
    // Without a trailing "/", which would make the check below follow a symbolic link.
    const QString clean = QDir::cleanPath(path);
#ifdef Q_OS_WIN
    // The user's profile folder is the user's own; only links are refused here.
    if (!QDir().mkpath(clean))
        return makeError(QStringLiteral("Cannot make the folder %1").arg(clean));
    const QFileInfo info(clean);
    if (info.isSymLink() || info.isJunction() || !info.isDir())
        return makeError(QStringLiteral("The folder %1 is a link or no folder").arg(clean));
    return {};
#else
    const QByteArray native = QFile::encodeName(clean);
    // An existing entry is no error yet: the checks below judge it by the same rules as a folder
    // just made. mkdir() makes one level only, hence the need for an existing parent.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return makeError(QStringLiteral("Cannot make the folder %1: %2").arg(clean, systemError(errno)));
    struct stat st;
    // lstat() describes the entry itself; stat() would describe a link's target, and the link test
    // below could never match.
    if (::lstat(native.constData(), &st) != 0)
        return makeError(QStringLiteral("Cannot read the folder %1: %2").arg(clean, systemError(errno)));
    if (S_ISLNK(st.st_mode))
        return makeError(QStringLiteral("The folder %1 is a symbolic link").arg(clean));
    if (!S_ISDIR(st.st_mode))
        return makeError(QStringLiteral("%1 is not a folder").arg(clean));
    if (st.st_uid != ::geteuid())
        return makeError(QStringLiteral("The folder %1 belongs to another user").arg(clean));
    // 077 covers all group and other bits: mode 0750 leaves 050 and is refused, 0700 leaves 0 and
    // passes.
    if ((st.st_mode & 077) != 0)
        return makeError(QStringLiteral("The folder %1 is open to other users").arg(clean));
    return {};
#endif
}

Result<QString> PrivateTemp::folder(const QString &sub)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return makeError(QStringLiteral("No cache folder for this user"));
    QString path = cache + QStringLiteral("/temp");
    if (Result<void> made = ensureFolder(path); !made)
        return made.error();
    if (sub.isEmpty())
        return path;
    // ensureFolder() cannot make nested levels, so the sub-folder has to be a single name directly
    // below "temp".
    if (!isSingleFileName(sub))
        return makeError(QStringLiteral("Not a folder name: %1").arg(sub));
    path += QLatin1Char('/') + sub;
    if (Result<void> made = ensureFolder(path); !made)
        return made.error();
    return path;
}

Result<PrivateTemp::NewFile> PrivateTemp::createNewFile(const QString &folder, const QString &name)
{
    if (!isSingleFileName(name))
        return makeError(QStringLiteral("Not a file name: %1").arg(name));
    const QDir dir(folder);
    for (int n = 0; n < kNameTries; ++n) {
        const QString path = dir.filePath(nameNumber(name, n));
        auto file = std::make_unique<QFile>(path);
#ifdef Q_OS_WIN
        // NewOnly fails on any existing entry, a link included.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return NewFile{path, std::move(file)};
        // The open failed. If nothing is at the path, a taken name is not the cause and another
        // number would not help; isSymLink() also catches a link whose target is missing, for
        // which exists() is false.
        const QFileInfo there(path);
        if (!there.exists() && !there.isSymLink())
            return makeError(QStringLiteral("Cannot create %1: %2").arg(path, file->errorString()));
#else
        const QByteArray native = QFile::encodeName(path);
        // O_CREAT with O_EXCL tests and creates in one step, so no entry can slip in between;
        // O_CLOEXEC keeps the descriptor out of programs started later.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only a taken name moves on to the next number; other errors, such as a full disk,
            // end the search at once.
            if (errno == EEXIST)
                continue;
            return makeError(QStringLiteral("Cannot create %1: %2").arg(path, systemError(errno)));
        }
        // A file opened from a descriptor has no name of its own: the path travels beside it.
        if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlink(native.constData());
            return makeError(QStringLiteral("Cannot write %1: %2").arg(path, file->errorString()));
        }
        return NewFile{path, std::move(file)};
#endif
    }
    return makeError(QStringLiteral("No free file name for %1 in %2").arg(name, folder));
}
