#pragma once

#include "util/result.h"
#include "util/video_data.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QString>
#include <QVariant>

class ExVideoPlayer;

// Plays the goods video under a dark title bar (the phone layout's way to watch it).
class GoodsVideoPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsVideoPage";
    struct Args
    {
        VideoData video;
        // From a VideoData.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsVideoPage(const Args &args, QWidget *parent = nullptr);

    // Where the video plays from: a stored video on the picture host (or its own "http" address),
    // a local file as it is; empty without a video.
    static QString videoAddress(const VideoData &video);

    const QString &address() const { return m_address; }
    ExVideoPlayer *player() const { return m_player; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;

private:
    QString m_address; // fixed when the page opens
    ExVideoPlayer *m_player = nullptr;
};
