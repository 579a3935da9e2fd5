#pragma once

#include "entity/base/img_data.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_swiper_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class QVBoxLayout;

// The editor of a carousel of the shop's home page: one to six pictures, their style and their
// height-to-width ratio. The carousel is saved first; its new pictures are uploaded, and the
// stored pictures the user removed are deleted, only once the server has accepted it. With the
// designer's row it also deletes the whole carousel.
class SwiperViewPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr int kMaxPictures = 6;
    // The ratio entries, in their order, and the ratios they stand for.
    static const QStringList &ratioTexts();
    static double ratioOf(int index);
    // The entry shown as chosen for a ratio ("1:1" for any ratio not listed).
    static int ratioIndex(std::optional<double> ratio);

    SwiperViewPage(MallSwiperEntity swiper, std::optional<MallHomeData> row);

    const MallSwiperEntity &swiper() const { return m_swiper; }
    const QList<ImgData> &pictures() const { return m_pictures; }
    const QStringList &deleteList() const { return m_deleteList; }
    // A save or delete is waiting for the server.
    bool busy() const { return m_busy; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    // Fills the body again from the carousel and the pictures.
    void redraw();
    QWidget *buildStyleRow();
    QWidget *buildRatioRow();
    void buildImageList();
    void removePicture(qsizetype index);
    QCoro::Task<void> saveSwiperView();
    QCoro::Task<void> deleteSwiper();

    MallSwiperEntity m_swiper;
    std::optional<MallHomeData> m_row;
    // The names the server holds for this carousel, as the editor received them.
    QStringList m_storedNames;
    QList<ImgData> m_pictures;
    QStringList m_deleteList;
    ImgData m_adding; // what the empty slot picks into
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    bool m_busy = false;
};
