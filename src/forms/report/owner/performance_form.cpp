#include "forms/report/owner/performance_form.h"

#include "util/translate.h"

PerformanceForm::PerformanceForm() : PendingScreen(tt(QStringLiteral("员工业绩")))
{
}
