#pragma once

#include "util/result.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

// Readers of the assets shipped with the program. A path is given as the program names the
// asset ("assets/json/language.json"); it is looked up under the asset folder.
class Utils
{
public:
    // The asset read as UTF-8 text; an error when it is missing, unreadable or not UTF-8.
    static QCoro::Task<Result<QString>> loadBundleJsonString(QString path);
    // The asset's bytes; an error when it is missing or unreadable.
    static QCoro::Task<Result<QByteArray>> loadBundleFile(QString path);

    // The folder that "assets/..." paths resolve to: "assets" beside the program when it exists,
    // else the source tree's assets folder.
    static QString assetRoot();
    // The file an asset path names.
    static QString assetFilePath(const QString &path);
    // Points asset paths at another folder; an empty text restores the default (tests only).
    static void setAssetRootForTest(const QString &root);
};
