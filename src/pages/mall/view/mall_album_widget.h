#pragma once

#include "entity/mall/mall_album_entity.h"

#include <QWidget>

// The brochure as the shop shows it, in its three styles.
class MallAlbumWidget : public QWidget
{
    Q_OBJECT
public:
    MallAlbumWidget(MallAlbumEntity album, int goodsCols, QWidget *parent = nullptr);
};
