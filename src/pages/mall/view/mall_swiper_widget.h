#pragma once

#include "entity/base/img_data.h"
#include "entity/mall/mall_swiper_entity.h"

#include <QEasingCurve>
#include <QList>
#include <QWidget>

class LoadImage;
class SeamTimer;

// Pages through pictures by itself: every kPageMs the next one slides in over kSlideMs. In the
// card style the current picture takes 0.9 of the width and its neighbours, scaled to 0.95, peek
// in at the sides. Runs on SeamTimer, so tests step it with ManualClock.
class MallSwiperView : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QList<ImgData> images;
        int style = 0; // 0 full width, any other value the card style
        bool indicator = false;
    };

    static constexpr int kPageMs = 3000;
    static constexpr int kSlideMs = 300;
    static constexpr int kFrameMs = 16;

    explicit MallSwiperView(Params params, QWidget *parent = nullptr);

    // The picture shown, or the one sliding away while a slide runs.
    int currentIndex() const { return m_index; }
    bool sliding() const { return m_sliding; }
    bool loops() const { return m_images.size() >= 2; }
    bool showsIndicator() const { return m_indicator; }
    // One picture widget per page, drawn by the view.
    const QList<LoadImage *> &pages() const { return m_pages; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void buildPages();
    void startSlide();
    void step();
    double pageWidth() const;
    qint64 nowMs() const;

    QList<ImgData> m_images;
    int m_style = 0;
    bool m_indicator = false;
    QList<LoadImage *> m_pages;
    QSize m_pageSize;
    SeamTimer *m_pageTimer = nullptr;
    SeamTimer *m_frameTimer = nullptr;
    QEasingCurve m_curve;
    int m_index = 0;
    bool m_sliding = false;
    double m_progress = 0; // of the running slide, eased, 0 to 1
    qint64 m_slideStart = 0;
};

// The carousel as the shop shows it: pages through the pictures by itself.
class MallSwiperWidget : public QWidget
{
    Q_OBJECT
public:
    MallSwiperWidget(MallSwiperEntity swiper, QList<ImgData> images, QWidget *parent = nullptr);

    // nullptr without pictures.
    MallSwiperView *view() const { return m_view; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return m_view != nullptr; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    double m_ratio = 0;
    MallSwiperView *m_view = nullptr;
};
