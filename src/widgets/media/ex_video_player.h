#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>

class ExIconButton;
class VideoSettings;
class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QVideoWidget;

// A line of text whose digits stand in cells of one width, so that a running clock keeps its
// width and its separators keep their places while the digits change.
class VideoTimeText : public QWidget
{
    Q_OBJECT
public:
    explicit VideoTimeText(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // The width of one digit's cell: the widest digit of the font.
    qreal cellWidth() const;
    // Where each character of the text starts, from the left edge.
    QList<qreal> positions() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// Plays a video from an address: it opens the video when first shown and starts playing once
// it is open, with "视频加载中..." over it until then (and for good when the video cannot be
// opened). A control bar at the bottom holds play and pause, the time, a progress bar that seeks,
// the settings (the playback speed; the one stream's quality) and the full-screen switch; it hides
// after some time without pointer movement while playing.
class ExVideoPlayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int controlsTimeoutMs = 10'000;

    explicit ExVideoPlayer(QString url, QWidget *parent = nullptr);
    ~ExVideoPlayer() override;

    const QString &url() const { return m_url; }
    // Until the video is open.
    bool loading() const { return m_loading; }
    // The video could not be opened: the loading text stays.
    bool failed() const { return m_failed; }
    QMediaPlayer *player() const { return m_controller.get(); }
    QLabel *loadingText() const { return m_loadingText; }
    QWidget *controls() const { return m_controls; }
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);
    VideoTimeText *timeText() const { return m_time; }
    // The settings panel, hidden until the settings button opens it.
    QWidget *settings() const;
    // The speeds offered, slowest first; 1 is offered as "Default".
    static const QList<double> &playbackSpeeds();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startOpening();
    void onStatus(int status);
    void showControls();
    void refreshControls();
    void place();

    QString m_url;
    // The player goes before the widgets it draws into.
    std::unique_ptr<QMediaPlayer> m_controller;
    QAudioOutput *m_audio = nullptr;
    QVideoWidget *m_video = nullptr;
    QLabel *m_loadingText = nullptr;
    QWidget *m_controls = nullptr;
    ExIconButton *m_playButton = nullptr;
    ExIconButton *m_fullButton = nullptr;
    ExIconButton *m_settingsButton = nullptr;
    VideoSettings *m_settings = nullptr;
    VideoTimeText *m_time = nullptr;
    class VideoProgressBar *m_progress = nullptr;
    QTimer m_hideControls;
    bool m_loading = true;
    bool m_opened = false;
    bool m_failed = false;
    bool m_fullScreen = false;
    Qt::WindowStates m_windowStateBefore;
};
