#pragma once

#include <QString>

// Where the test data and the source tree are. Kept out of the compile flags of every test file so
// that two checkouts of the tree share compiled objects.
QString testDataPath(const QString &relative = {});
QString sourcePath(const QString &relative = {});
