#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// Puts the chosen goods on the shop's shelves under one rule; answers true once shelved.
class GoodsShelvesPage : public PendingScreen
{
    Q_OBJECT
public:
    explicit GoodsShelvesPage(QList<qint64> goodsIds);
};
