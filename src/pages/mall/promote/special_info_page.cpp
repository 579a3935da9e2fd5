#include "pages/mall/promote/special_info_page.h"

#include "util/translate.h"

SpecialInfoPage::SpecialInfoPage(std::optional<qint64>) : PendingScreen(tt(QStringLiteral("特价促销")))
{
}
