#include "forms/report/bill/grouped_total_form.h"

#include <memory>

GroupedTotalForm::GroupedTotalForm(ReportSetup setup, const Args &args, QList<int> groups)
    : ReportFormBase(std::move(setup), std::make_shared<BillTotalModel>()), m_args(args), m_groupList(std::move(groups))
{
}

GroupedTotalForm::~GroupedTotalForm() = default;

void GroupedTotalForm::addGroupBoxes(QStringList labels, std::function<void()> changed)
{
    m_groupBoxes = addGroupRow(std::move(labels), m_groupList, std::move(changed));
}
