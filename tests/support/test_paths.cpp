#include "support/test_paths.h"

QString testDataPath(const QString &relative) { return QStringLiteral(ERP_TEST_DATA_DIR) + relative; }
QString sourcePath(const QString &relative) { return QStringLiteral(ERP_SOURCE_DIR) + relative; }
