#pragma once

#include "util/json.h"

#include <QList>

// The print layout engine's shared state. Only what the bill forms hand to printing lives here so
// far: the calculated columns of the bill's grid, each {"field", "title"}, which printing offers
// as fields of the goods table.
class PrintModel
{
public:
    // The one instance, made on first use and kept for the run.
    static PrintModel &instance();

    QList<Json> calcColumns;

private:
    PrintModel() = default;
};
