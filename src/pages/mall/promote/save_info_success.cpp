#include "pages/mall/promote/save_info_success.h"

#include "util/translate.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

void onSaveInfoSuccess(const ApiAnswer<Json> &answer)
{
    if (answer.code != 0)
        return;
    Toast::show(tt(QStringLiteral("保存成功！")));
    Routes::inst().back(QVariant(true));
}
