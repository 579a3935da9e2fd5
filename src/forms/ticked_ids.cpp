/*
 * Keeps the list of ticked ids in step with single ticks and with the title's tick, which replaces
 * the whole list.
 */
#include "forms/ticked_ids.h"

#include "widgets/grid/data_grid/model/data_row_values.h"

void TickedIds::onRowChecked(const DataRowPtr &row, bool checked, const std::vector<DataRowPtr> &rows)
{
    if (!row) {
        m_ids.clear();
        if (checked)
            for (const DataRowPtr &r : rows)
                if (const std::optional<qint64> id = gridRowInt(r, "id"); id && !m_ids.contains(*id))
                    m_ids.append(*id);
        return;
    }
    // A row without an id leaves the list as it was.
    const std::optional<qint64> id = gridRowInt(row, "id");
    if (!id)
        return;
    if (!checked)
        m_ids.removeAll(*id);
    else if (!m_ids.contains(*id))
        m_ids.append(*id);
}
