#pragma once

#include "generated/json/base/json_convert.h"

#include <cstddef>
#include <string_view>

// The registry row of the record class of that name, or none.
inline const RecordRow *recordRowNamed(std::string_view name)
{
    for (std::size_t i = 0; i < recordRowCount(); ++i)
        if (recordRows()[i].name == name)
            return &recordRows()[i];
    return nullptr;
}
