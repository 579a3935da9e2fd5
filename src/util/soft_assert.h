#pragma once

#include <QDebug>

// Logs a broken expectation with file and line and lets the caller recover.
#define ERP_ASSERT(cond, action)                                                                   \
    if (Q_LIKELY(cond)) {                                                                          \
    } else {                                                                                       \
        qWarning("SOFT ASSERT: \"%s\" in %s:%d", #cond, __FILE__, __LINE__);                       \
        action;                                                                                    \
    }                                                                                              \
    do {                                                                                           \
    } while (0)
