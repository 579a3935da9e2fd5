#pragma once

#include "model/goods_info_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class LoadImage;
class QVBoxLayout;

// The goods' online-shop data: shelving, minimum order, photos, SKU pictures, video, detail pictures.
// It keeps no data of its own: it draws from the model it is given and redraws after its actions.
class GoodsMallWidget : public QWidget
{
    Q_OBJECT
public:
    // The largest video the shop takes, in bytes (a file of exactly this size is taken).
    static constexpr qint64 kMaxVideoBytes = 10485760;
    // Below this many detail pictures the list offers its own add button.
    static constexpr int kDetailAddBelow = 6;
    static const QString kDetailSuffix;    // the picture host's WebP form

    explicit GoodsMallWidget(GoodsInfoModel &model, QWidget *parent = nullptr);
    ~GoodsMallWidget() override;

    // Draws again from the model (the page calls it after it changed the model itself).
    void refresh();

    // The video box of the editor and of the read-only panel: the thumbnail fitted to the height
    // with a play mark in the centre; a tap runs onTap.
    static QWidget *videoBox(const VideoData &video, std::function<void()> onTap);
    // Plays the goods video: on a desktop in the system's browser (a stored video) or player (a
    // local file), elsewhere on the video page.
    static void openVideo(const VideoData &video);

private:
    void build();
    QWidget *heading();
    QWidget *skuImages();
    QWidget *videoPart();
    QWidget *detailImages();
    QCoro::Task<void> selectVideoMenu();
    // selectVideoMenu, then a redraw.
    QCoro::Task<void> chooseVideo();
    QCoro::Task<void> selectSkuImage();
    QCoro::Task<void> addDetailImages();
    QCoro::Task<void> deleteVideo();
    void moveDetail(qsizetype from, qsizetype to);

    GoodsInfoModel &m_model;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    bool m_busy = false;
};

// One detail picture across the width it is given (at least 40 high), with optional buttons
// over its top right corner.
class MallDetailPicture : public QWidget
{
    Q_OBJECT
public:
    MallDetailPicture(ImgData img, QList<QWidget *> buttons = {}, QWidget *parent = nullptr);

    LoadImage *picture() const { return m_picture; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // The picture's height at that width once it is known, and never below 40.
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeButtons();

    ImgData m_img;
    QWidget *m_buttons = nullptr;
    LoadImage *m_picture = nullptr;
    int m_builtWidth = -1;
};
