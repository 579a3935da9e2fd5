#include "pages/mall/view/mall_album_widget.h"

MallAlbumWidget::MallAlbumWidget(MallAlbumEntity, int, QWidget *parent) : QWidget(parent)
{
}
