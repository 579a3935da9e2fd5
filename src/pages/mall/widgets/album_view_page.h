#pragma once

#include "entity/mall/mall_album_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QList>
#include <QStringView>

#include <optional>

// The editor of a brochure of the shop's home page.
class AlbumViewPage : public PendingScreen
{
    Q_OBJECT
public:
    AlbumViewPage(MallAlbumEntity album, std::optional<MallHomeData> row);
};
