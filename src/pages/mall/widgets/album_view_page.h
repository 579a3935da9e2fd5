#pragma once

#include "entity/base/img_data.h"
#include "entity/mall/mall_album_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/raw_goods_entity.h"
#include "widgets/editor/text_input_tile.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <optional>

// The editor of a brochure of the shop's home page: its style, the goods grid's columns and rows,
// a background picture, a title, a remark and at most 999 goods in order. Answers true once
// saved, nothing when left.
class AlbumViewPage : public ListPageState<RawGoodsData>
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr int kMaxGoods = 999;

    AlbumViewPage(MallAlbumEntity album, std::optional<MallHomeData> row);

    const MallAlbumEntity &album() const { return m_album; }
    const QList<qint64> &goodsIds() const { return m_goodsIds; }
    const ImgData &background() const { return m_image; }
    int goodsCols() const { return m_cols; }
    int goodsRows() const { return m_rows; }

    // Puts ids in front of the goods, each goods once at its first place.
    void appendGoodsList(const QList<qint64> &ids);
    void chooseStyle(int style);
    // The add button: the picker's goods join the brochure.
    QCoro::Task<void> pickGoods();
    QCoro::Task<void> clearGoods();
    void removeGoods(qint64 id);
    void moveToTop(qint64 id);
    QCoro::Task<void> saveAlbumInfo();

    // The parts as shown now.
    TextInputTile *titleTile() const { return m_titleTile; }
    TextInputTile *remarkTile() const { return m_remarkTile; }

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<RawGoodsData>>> loadPageData(int page) override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListItem(int index, const RawGoodsData &row) override;
    QCoro::Task<void> onLongPressItem(const RawGoodsData &row) override;

private:
    QWidget *albumStyleImages();
    QWidget *backgroundPart();
    QWidget *goodsHead();
    QCoro::Task<void> pickImage();
    void redraw();
    void reloadFromStart();

    MallAlbumEntity m_album;
    std::optional<MallHomeData> m_row;
    ImgData m_image;
    QList<qint64> m_goodsIds;
    int m_cols = 2;
    int m_rows = 1;
    bool m_saving = false;

    // The text tiles are kept across the list's redraws, so that what is typed stays.
    QPointer<TextInputTile> m_titleTile;
    QPointer<TextInputTile> m_remarkTile;
};
