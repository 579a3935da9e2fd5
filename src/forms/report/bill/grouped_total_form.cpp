#include "forms/report/bill/grouped_total_form.h"

#include "widgets/check/check_box_list.h"

#include <memory>
#include <typeinfo>

GroupedTotalForm::GroupedTotalForm(ReportSetup setup, const Args &args, QList<int> groups)
    : ReportFormBase(std::move(setup), std::make_shared<BillTotalModel>()), m_args(args), m_groupList(std::move(groups))
{
}

GroupedTotalForm::~GroupedTotalForm() = default;

void GroupedTotalForm::takeOver(TabForm &old)
{
    ReportFormBase::takeOver(old);
    auto *before = dynamic_cast<GroupedTotalForm *>(&old);
    // Only the same report of the same bill type numbers its groupings alike.
    if (!before || typeid(*before) != typeid(*this) || before->typeId() != typeId())
        return;
    // Before the grid is made: its first load asks for them and shows their columns. The old
    // form remembers them only when it goes, after this form read the preferences.
    m_groupList = before->m_groupList;
    if (m_groupBoxes)
        m_groupBoxes->showSelected(m_groupList);
    if (m_groupsChanged)
        m_groupsChanged();
}

void GroupedTotalForm::addGroupBoxes(QStringList labels, std::function<void()> changed)
{
    m_groupsChanged = changed;
    m_groupBoxes = addGroupRow(std::move(labels), m_groupList, std::move(changed));
}
