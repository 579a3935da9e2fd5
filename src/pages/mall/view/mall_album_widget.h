#pragma once

#include "entity/mall/mall_album_entity.h"

#include <QWidget>

class WidthBox;

// The brochure as the shop shows it, in its three styles, laid out for the width it is given.
class MallAlbumWidget : public QWidget
{
    Q_OBJECT
public:
    MallAlbumWidget(MallAlbumEntity album, int goodsCols, QWidget *parent = nullptr);

    // What is shown for the width of the last layout.
    QWidget *content() const;

private:
    WidthBox *m_box = nullptr;
};
