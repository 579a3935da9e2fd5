#pragma once

#include "util/enums.h"

#include <QByteArray>

// The HTTP verb of a request method: each is sent as the method of the same name.
inline QByteArray methodVerb(Method m)
{
    return methodText(m).toLatin1();
}
