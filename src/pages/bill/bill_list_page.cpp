#include "pages/bill/bill_list_page.h"

#include "model/firm.h"
#include "util/translate.h"
#include "widgets/route/route_args.h"

Result<BillListPage::Args> BillListPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = routeArgMap(arguments);
    Args a;
    if (map.contains(QStringLiteral("typeIdList"))) {
        QList<qint64> ids;
        for (const QVariant &v : map.value(QStringLiteral("typeIdList")).toList()) {
            bool ok = false;
            const qint64 id = v.toLongLong(&ok);
            if (!ok)
                return Error{QStringLiteral("\"typeIdList\" holds a value that is no bill type")};
            ids << id;
        }
        a.typeIdList = ids;
        return a;
    }
    const Result<std::optional<qint64>> typeId = routeOptionalInt(map, QStringLiteral("typeId"));
    if (!typeId)
        return typeId.error();
    if (*typeId)
        a.typeIdList = QList<qint64>{**typeId};
    return a;
}

BillListPage::BillListPage(const Args &args)
    : PendingScreen(args.typeIdList && args.typeIdList->size() == 1
                        ? Firm::billConfigList.value(args.typeIdList->first())
                              .typeName.value_or(tt(QStringLiteral("单据列表")))
                        : tt(QStringLiteral("单据中心"))),
      m_args(args)
{
}
