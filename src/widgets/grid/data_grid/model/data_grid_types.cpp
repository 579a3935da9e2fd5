/*
 * Hashes cell positions, feeding in whether a column is set, which tells no column from column -1.
 */
#include "widgets/grid/data_grid/model/data_grid_types.h"

#include <QHash>

size_t qHash(const DataGridCellPosition &p, size_t seed)
{
    return qHashMulti(seed, p.columnIdx.value_or(-1), p.columnIdx.has_value(), p.rowIdx);
}
