#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// Picks goods by search, class and filter; answers their ids (QList<qint64>), at most 1000.
class MultiSelectGoodsPage : public PendingScreen
{
    Q_OBJECT
public:
    MultiSelectGoodsPage();
};
