#pragma once

#include "forms/report/report_form_base.h"
#include "model/bill_total_model.h"
#include "widgets/route/route_args.h"

#include <QList>
#include <QStringList>

#include <functional>

class CheckBoxList;

// The frame of the totals of one bill type summed by the grouping columns the user ticks: the
// type, the ticked groupings and their boxes, and the totals' model.
class GroupedTotalForm : public ReportFormBase
{
    Q_OBJECT
public:
    using Args = TypeIdRouteArgs;

    qint64 typeId() const { return m_args.typeId; }
    // The ticked groupings in tick order.
    const QList<int> &groupList() const { return m_groupList; }
    CheckBoxList *groupBoxes() const { return m_groupBoxes; }

    // The ticked groupings too, beside the report's filter.
    void takeOver(TabForm &old) override;

protected:
    // groups: the ticked groupings before any are read from the preferences.
    GroupedTotalForm(ReportSetup setup, const Args &args, QList<int> groups = {});
    ~GroupedTotalForm() override;

    BillTotalModel &model() const { return static_cast<BillTotalModel &>(reportModel()); }
    // The grouping row under the tool bar (addGroupRow) on m_groupList.
    void addGroupBoxes(QStringList labels, std::function<void()> changed = {});

    Args m_args;
    QList<int> m_groupList;

private:
    CheckBoxList *m_groupBoxes = nullptr;
    // What follows a change of the ticks besides the reload; taken over ticks follow it too.
    std::function<void()> m_groupsChanged;
};
