#include "pages/mall/goods_shelves_page.h"

#include "util/translate.h"

GoodsShelvesPage::GoodsShelvesPage(QList<qint64>) : PendingScreen(tt(QStringLiteral("上架货品选择")))
{
}
