#pragma once

#include "util/result.h"

#include <QFile>
#include <QString>

#include <memory>

// Temporary files that no other user of the machine may read, replace or redirect (mail
// attachments, downloaded installers). They live below the user's own cache folder, in folders
// of mode 0700, and each file is created new: an entry already at a name, a symbolic link
// above all, is never opened, written through or reused.
namespace PrivateTemp {

// The private temporary folder, or with a sub-folder name (a single file name) that folder's
// sub-folder; made when missing.
[[nodiscard]] Result<QString> folder(const QString &sub = QString());

// Makes the folder when it is missing (its parent must exist), readable by its owner only.
// Refuses one that exists as a symbolic link or as anything but a folder, belongs to another
// user, or grants the group or others any right.
[[nodiscard]] Result<void> ensureFolder(const QString &path);

// A file just created, open for writing.
struct NewFile
{
    QString path;
    std::unique_ptr<QFile> file;
};

// Creates a file that did not exist, in the folder: named name, or when that name is taken,
// "stem-1.ext", "stem-2.ext" and so on.
[[nodiscard]] Result<NewFile> createNewFile(const QString &folder, const QString &name);

} // namespace PrivateTemp
