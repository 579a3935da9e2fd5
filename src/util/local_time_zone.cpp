#include "util/local_time_zone.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

void keepLocalTimeZone()
{
#if defined(__GLIBC__)
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
        tzset();
    }
#endif
}
