#pragma once

#include "util/result.h"

#include <QString>
#include <QtGlobal>

// A feature whose libraries are heavy lives in a module of its own, built beside the program's
// libraries and loaded the first time the feature is used: linked in, those libraries would be
// loaded and set up at every start, before the login window.
//
// The named entry of the module (its file name without prefix or suffix, "erp_web_engine"); an
// error saying why when the module or its entry cannot be loaded. A module once loaded stays for
// as long as the program runs, and later calls answer from it.
Result<QFunctionPointer> programModuleEntry(const QString &module, const char *entry);
