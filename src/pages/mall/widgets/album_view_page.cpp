#include "pages/mall/widgets/album_view_page.h"

#include "util/translate.h"

AlbumViewPage::AlbumViewPage(MallAlbumEntity, std::optional<MallHomeData>) : PendingScreen(tt(QStringLiteral("宣传册")))
{
}
