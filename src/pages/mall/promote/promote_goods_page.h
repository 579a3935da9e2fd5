#pragma once

#include "util/result.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>
#include <QVariant>

// The goods a promotion takes in (kind 1) or leaves out (kind 2); kind 0: all goods. Edits a copy
// of the given ids and answers the edited list (a QList<qint64> in the QVariant) at "保存", nothing
// otherwise.
class PromoteGoodsPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PromoteGoodsPage";
    struct Args
    {
        QList<qint64> goodsIds;
        int kind = 1;
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit PromoteGoodsPage(const Args &args);

private:
    Args m_args;
};
