/*
 * Builds paths for test data, sources and output; the first two join their argument to a
 * compile-time root without adding a separator.
 */
#include "support/test_paths.h"

#include <QCoreApplication>
#include <QDir>

QString testDataPath(const QString &relative) { return QStringLiteral(ERP_TEST_DATA_DIR) + relative; }
QString sourcePath(const QString &relative) { return QStringLiteral(ERP_SOURCE_DIR) + relative; }

QString artefactPath(const QString &name)
{
    QString dir = qEnvironmentVariable("ERP_SHOT_DIR");
    // An empty variable counts as unset.
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../artefacts");
    QDir().mkpath(dir);
    return QDir(dir).absoluteFilePath(name);
}
