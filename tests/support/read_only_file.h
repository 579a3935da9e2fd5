#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a file read-only for this process: mode 0400, and for root, who writes a file whatever
// its mode, the immutable flag. Why it could not be done; empty when it was.
inline QString makeReadOnly(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner);
    if (geteuid() != 0)
        return {};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return QStringLiteral("cannot open %1").arg(path);
    int flags = 0;
    const bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    ::close(fd);
    return done ? QString() : QStringLiteral("running as root on a file system without the immutable flag");
}

// Undoes makeReadOnly.
inline void makeWritable(const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    if (geteuid() == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            (void)::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
