#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QString>
#include <QVariant>

class ExIconButton;
class ExVideoPlayer;

// Plays one help video alone, filling the page, with a close button over its top right corner
// and no title bar. The video lies in the help folder of the current server area's picture host.
class HelpVideoPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HelpVideoPage";
    struct Args
    {
        QString video; // file name in the help folder, e.g. "mobile_print.mp4"
        QString title; // the caller's title for the video; not shown
        // From a map with "video" (required, not empty) and "title".
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit HelpVideoPage(const Args &args, QWidget *parent = nullptr);

    // The help folder's address of a video.
    static QString videoUrl(const QString &video);

    const Args &args() const { return m_args; }
    ExVideoPlayer *player() const { return m_player; }
    ExIconButton *closeButton() const { return m_close; }

protected:
    QWidget *title() override { return nullptr; }
    void buildFrame(bool again) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    Args m_args;
    ExVideoPlayer *m_player = nullptr;
    ExIconButton *m_close = nullptr;
};
