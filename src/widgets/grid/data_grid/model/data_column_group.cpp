/*
 * Cuts a list of columns into runs of neighbours that share a group, for drawing the group titles.
 * A group whose columns are not adjacent yields several pairs, and a column in no group gets a
 * one-column group of its own.
 */
#include "widgets/grid/data_grid/model/data_column_group.h"

double DataColumnGroupPair::width() const
{
    double w = 0;
    for (const DataColumnPtr &c : columns)
        w += c->width;
    return w;
}

std::vector<DataColumnGroupPair>
DataColumnGroupHelper::separateLinkedGroup(const std::vector<DataColumnGroupPtr> &groups,
                                           const std::vector<DataColumnPtr> &columns)
{
    std::vector<DataColumnGroupPair> out;
    if (groups.empty() || columns.empty())
        return out;
    auto finish = [&out](DataColumnGroupPtr group, std::vector<DataColumnPtr> run) {
        // Group "[#7]" over the fields a and b gives "[#7]-a-b", which keeps two runs of one group
        // apart.
        QString key = group->key;
        for (const DataColumnPtr &c : run)
            key += QLatin1Char('-') + c->field;
        out.push_back(DataColumnGroupPair{std::move(group), std::move(run), key});
    };
    DataColumnGroupPtr current;
    std::vector<DataColumnPtr> run;
    for (const DataColumnPtr &column : columns) {
        DataColumnGroupPtr group;
        // The first group that lists the field wins.
        for (const DataColumnGroupPtr &g : groups) {
            if (g->fields.contains(column->field)) {
                group = g;
                break;
            }
        }
        // The key comes from the field, so it stays the same from call to call, unlike a generated
        // one.
        if (!group)
            group = std::make_shared<DataColumnGroup>(column->field, QStringList{column->field}, true,
                                                      QStringLiteral("[<'%1'>]").arg(column->field));
        if (current && current->key != group->key) {
            finish(current, std::move(run));
            run.clear();
        }
        current = group;
        run.push_back(column);
    }
    // The last run has no following column to close it.
    if (current)
        finish(current, std::move(run));
    return out;
}
