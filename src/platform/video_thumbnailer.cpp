#include "platform/video_thumbnailer.h"

#include "platform/media_backend.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QImage>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <qcoro/qcorosignal.h>

namespace {

// Plays the video muted until the first frame arrives or the decoders give up, then reports once.
class FirstFrame : public QObject
{
    Q_OBJECT
public:
    FirstFrame(const QString &videoPath, int timeoutMs)
    {
        m_player.setVideoSink(&m_sink);
        m_player.setAudioOutput(nullptr);
        connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            const QImage image = frame.toImage();
            if (!image.isNull())
                finish(image);
        });
        connect(&m_player, &QMediaPlayer::errorOccurred, this, [this] { finish(QImage()); });
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia)
                finish(QImage());
        });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { finish(QImage()); });
        m_timer.start(timeoutMs);
        m_player.setSource(QUrl::fromLocalFile(videoPath));
        m_player.play();
    }

Q_SIGNALS:
    void done(QImage image);

private:
    void finish(const QImage &image)
    {
        if (m_done)
            return;
        m_done = true;
        m_timer.stop();
        // Stopping inside a player's own signal is safe; the result goes out on the next turn of
        // the loop so the awaiting side never runs inside the player's callback.
        QTimer::singleShot(0, this, [this, image] {
            m_player.stop();
            Q_EMIT done(image);
        });
    }

    QMediaPlayer m_player;
    QVideoSink m_sink;
    QTimer m_timer;
    bool m_done = false;
};

} // namespace

QCoro::Task<bool> VideoThumbnailer::writePng(QString videoPath, QString pngPath, QSize maxSize, int timeoutMs)
{
    if (!QFileInfo(videoPath).isFile())
        co_return false;
    chooseMediaBackend();
    FirstFrame grabber(videoPath, timeoutMs);
    const QImage frame = co_await qCoro(&grabber, &FirstFrame::done);
    if (frame.isNull())
        co_return false;
    const QImage fitted = frame.size().boundedTo(maxSize) == frame.size()
                              ? frame
                              : frame.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    co_return fitted.save(pngPath, "PNG");
}

#include "video_thumbnailer.moc"
