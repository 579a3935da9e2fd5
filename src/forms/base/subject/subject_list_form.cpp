#include "forms/base/subject/subject_list_form.h"

#include "util/translate.h"
#include "widgets/route/route_args.h"

Result<SubjectListForm::Args> SubjectListForm::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args args;
    const Result<QString> parCode = routeRequiredText(map, QStringLiteral("parCode"));
    if (!parCode)
        return parCode.error();
    args.parCode = *parCode;
    const Result<QString> title = routeRequiredText(map, QStringLiteral("title"));
    if (!title)
        return title.error();
    args.title = *title;
    return args;
}

SubjectListForm::SubjectListForm(const Args &args) : PendingScreen(tt(args.title)), m_args(args)
{
}
