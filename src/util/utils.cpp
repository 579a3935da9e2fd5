#include "util/utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
QString &assetRootOverride()
{
    static QString root;
    return root;
}

Result<QByteArray> readAsset(const QString &path)
{
    const QString file = Utils::assetFilePath(path);
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return makeError(QStringLiteral("Unable to load asset: \"%1\"").arg(path));
    return f.readAll();
}
} // namespace

QString Utils::assetRoot()
{
    if (!assetRootOverride().isEmpty())
        return assetRootOverride();
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
        if (QFileInfo(beside).isDir())
            return beside;
    }
    return QStringLiteral(ERP_ASSETS_DIR);
}

QString Utils::assetFilePath(const QString &path)
{
    static const QString prefix = QStringLiteral("assets/");
    QString rel = path.startsWith(prefix) ? path.mid(prefix.size()) : path;
    const QString root = assetRoot();
    const QString file = QDir(root).filePath(rel);
    // Assets made by the build (the fonts) are in the build tree, not in the source tree.
    if (root == QLatin1String(ERP_ASSETS_DIR) && !QFileInfo::exists(file)) {
        const QString built = QDir(QStringLiteral(ERP_BUILT_ASSETS_DIR)).filePath(rel);
        if (QFileInfo::exists(built))
            return built;
    }
    return file;
}

void Utils::setAssetRootForTest(const QString &root)
{
    assetRootOverride() = root;
}

QCoro::Task<Result<QString>> Utils::loadBundleJsonString(QString path)
{
    auto bytes = readAsset(path);
    if (!bytes)
        co_return bytes.error();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes.value());
    if (decoder.hasError())
        co_return makeError(QStringLiteral("Asset is not valid UTF-8: \"%1\"").arg(path));
    co_return text;
}

QCoro::Task<Result<QByteArray>> Utils::loadBundleFile(QString path)
{
    co_return readAsset(path);
}
