// The precompiled header of the demo service.
#include "core.h"

#include <QtSql/QtSql>

#include "support/standin_server.h"
