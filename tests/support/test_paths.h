#pragma once

#include <QString>

// Where the test data and the source tree are. Kept out of the compile flags of every test file so
// that two checkouts of the tree share compiled objects.
QString testDataPath(const QString &relative = {});
QString sourcePath(const QString &relative = {});
// Where a test keeps what a person may want to look at (pictures, documents): $ERP_SHOT_DIR when
// set, else the build folder's "artefacts", made when missing. Answers the path of name there.
QString artefactPath(const QString &name);
