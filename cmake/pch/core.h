// The precompiled header of the core library: the standard and Qt headers it uses, JSON, the
// awaited calls, and the project's headers that nearly all of its sources include.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QtCore/QtCore>
#include <QtNetwork/QtNetwork>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include "generated/json/base/json_convert.h"
#include "util/json.h"
#include "util/result.h"
#include "util/soft_assert.h"
