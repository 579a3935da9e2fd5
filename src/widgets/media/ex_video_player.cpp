/*
 * Plays one video from a URL in a widget that lays its own controls over the picture. The first
 * show sets the source and play follows on a later turn of the event loop; from then on the
 * signals of the QMediaPlayer drive the display, with refreshControls reading the player's state
 * afresh. The play button and the progress bar only give orders to the player and change their
 * look when its signals come back. Mouse activity over the picture brings the control bar back,
 * and a timer hides it while the video plays. The layers have no common layout: place sets their
 * geometry and stacking order by hand.
 */
#include "widgets/media/ex_video_player.h"

#include "platform/media_backend.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/theme/theme.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <cmath>

namespace {

// The look of the player's controls.
struct PlayerLook
{
    static constexpr int playGlyph = 59201;
    static constexpr int pauseGlyph = 59235;
    static constexpr int fullScreenGlyph = 59159;
    static constexpr int leaveFullScreenGlyph = 59190;
    static constexpr double glyphSize = 20;
    static constexpr int padding = 5;
    static constexpr double barRadius = 10;
    static constexpr int progressHeight = 10;
    static constexpr int settingsGlyph = 59309;
    static constexpr int settingsWidth = 200;
    static constexpr int settingsEntryHeight = 36;
    QColor icon = Qt::white;
    // The top byte is the alpha: 0x8A is 138 of 255, so the surface is about 54 percent opaque and
    // the picture shows through.
    QColor bar = QColor::fromRgba(0x8A000000);
    QColor played = Qt::white;
    QColor buffered = QColor::fromRgba(0x80FFFFFF);
    QColor track = QColor::fromRgba(0x80808080);
    QColor loading = QColor::fromRgba(0xFFA5A5A5);
    TextStyle time{14, QFont::Normal, Qt::white};
    TextStyle settingsTitle{14, QFont::Bold, Qt::white};
    TextStyle settingsEntry{14, QFont::Normal, Qt::white};
    TextStyle settingsValue{13, QFont::Normal, QColor::fromRgba(0xB3FFFFFF)};
};

// The settings' own texts, shown as they are.
const QString kSettingsTitle = QStringLiteral("Video Settings");
const QString kQuality = QStringLiteral("Video Quality");
const QString kSpeed = QStringLiteral("Playback Speed");
const QString kDefault = QStringLiteral("Default");

// Normal speed reads as the default text, others as the bare number: 1.5 gives "1.5" and 2.0 gives
// "2". The fuzzy comparison allows for rounding in a rate that comes back from the player.
QString speedText(double speed)
{
    return qFuzzyCompare(speed, 1.0) ? kDefault : QString::number(speed);
}

QLabel *whiteLabel(const QString &text, const TextStyle &style)
{
    auto *label = new QLabel(text);
    label->setFont(style.font());
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Whole seconds, rounded down, with hours only when there are any: 59999 ms gives "00:59", and
// 3725000 ms is 3725 s, which gives "1:02:05". A negative time counts as zero.
QString clock(qint64 ms)
{
    const qint64 s = qMax<qint64>(0, ms / 1000);
    const QString mm = QStringLiteral("%1").arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
    const QString ss = QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
    return s >= 3600 ? QStringLiteral("%1:%2:%3").arg(s / 3600).arg(mm, ss) : mm + QLatin1Char(':') + ss;
}

// The surface of the control bar and of the settings over the picture: translucent black with
// round corners.
void paintBarSurface(QWidget *w)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(w->rect()), PlayerLook::barRadius, PlayerLook::barRadius);
    p.fillPath(path, PlayerLook().bar);
}

class ControlBar : public QWidget
{
public:
    ControlBar()
    {
        setObjectName(QStringLiteral("videoControls"));
        // Nothing is filled behind the bar, so the corners outside the rounded path stay
        // see-through.
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintBarSurface(this);
    }
};

} // namespace

// Played, buffered and remaining time as one bar; a press or a drag seeks.
class VideoProgressBar : public QWidget
{
public:
    // Receives the wanted position in milliseconds. The bar does not move its own mark; that
    // happens when the owner calls set with the new position.
    std::function<void(qint64)> onSeek;

    VideoProgressBar()
    {
        setObjectName(QStringLiteral("videoProgress"));
        // The painted bar is 10 high, the widget 10 + 2 * 5 = 20: the padding around the bar takes
        // presses as well, which makes a thin bar easier to hit.
        setFixedHeight(PlayerLook::progressHeight + 2 * PlayerLook::padding);
        setMinimumWidth(40);
    }
    void set(qint64 position, qint64 duration, double buffered)
    {
        m_position = position;
        m_duration = duration;
        m_buffered = buffered;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const PlayerLook look;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect()).adjusted(PlayerLook::padding, PlayerLook::padding, -PlayerLook::padding,
                                                     -PlayerLook::padding);
        const qreal r = track.height() / 2;
        // Each bar starts at the left end of the track and covers the given share of it. The bound
        // keeps a fraction outside 0 to 1 from drawing past the track or with a negative width.
        auto bar = [&](qreal fraction, const QColor &c) {
            QRectF part = track;
            part.setWidth(track.width() * qBound<qreal>(0, fraction, 1));
            QPainterPath path;
            path.addRoundedRect(part, r, r);
            p.fillPath(path, c);
        };
        // Painted from the back to the front: the whole track, the buffered part over it, the
        // played part on top. Another order would cover the shorter parts.
        bar(1, look.track);
        bar(m_buffered, look.buffered);
        // While the duration is still unknown it is 0, and the test avoids dividing by it. At
        // 15000 of 60000 ms a quarter is filled.
        bar(m_duration > 0 ? qreal(m_position) / qreal(m_duration) : 0, look.played);
    }
    void mousePressEvent(QMouseEvent *e) override { seek(e->position().x()); }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (e->buttons() & Qt::LeftButton)
            seek(e->position().x());
    }

private:
    // Turns a horizontal place in the widget into a time, measured along the painted track rather
    // than the whole widget. In a widget 210 wide the track is 200; x = 105 gives (105 - 5) / 200
    // = 0.5, which is 30000 ms of a 60000 ms video. Without a duration, a track or a receiver
    // nothing happens.
    void seek(qreal x)
    {
        const qreal inner = width() - 2.0 * PlayerLook::padding;
        if (m_duration <= 0 || inner <= 0 || !onSeek)
            return;
        // Bounded because a press in the padding, or a drag that goes on outside the widget, gives
        // an x beyond the track; such a drag seeks to the start or the end.
        const qreal fraction = qBound<qreal>(0, (x - PlayerLook::padding) / inner, 1);
        onSeek(qint64(fraction * qreal(m_duration)));
    }

    qint64 m_position = 0;
    qint64 m_duration = 0;
    double m_buffered = 0;
};

// --- the time text ------------------------------------------------------------------------------

VideoTimeText::VideoTimeText(QWidget *parent) : QWidget(parent)
{
    // Fixed across, so the layout gives the text just the width of its hint and leaves the spare
    // room to the progress bar.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void VideoTimeText::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Taken before the text changes, since sizeHint is worked out from m_text.
    const QSize before = sizeHint();
    m_text = text;
    // The layout is disturbed only when the size really changes. As all digits take equal cells,
    // going from "00:09" to "00:10" needs a repaint but no new layout, and the controls beside the
    // text do not shift each second.
    if (sizeHint() != before)
        updateGeometry();
    update();
}

// The width of the widest digit in the present font, which each digit is given so that the text
// keeps its width in fonts whose digits differ.
qreal VideoTimeText::cellWidth() const
{
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = qMax(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

// The left edge of each character, followed by the end of the text, so the list has one entry more
// than the text and is not empty even for an empty text. With cells of 8 and a colon of 4, "1:05"
// gives 0, 8, 12, 20, 28.
QList<qreal> VideoTimeText::positions() const
{
    const QFontMetricsF metrics(font());
    const qreal cell = cellWidth();
    QList<qreal> out;
    qreal x = 0;
    for (const QChar ch : m_text) {
        out << x;
        x += ch.isDigit() ? cell : metrics.horizontalAdvance(ch);
    }
    out << x;
    return out;
}

QSize VideoTimeText::sizeHint() const
{
    // Rounded up, so that a fraction of a pixel does not cut the last character. last() relies on
    // positions holding at least the end of the text.
    return QSize(int(std::ceil(positions().last())), QFontMetrics(font()).height());
}

void VideoTimeText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QList<qreal> at = positions();
    const QFontMetricsF metrics(font());
    // drawText takes the baseline, not the top: the line is centred in the height, then moved down
    // by the ascent.
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const qreal cell = cellWidth();
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar ch = m_text.at(i);
        // A narrow digit stands in the middle of its cell.
        const qreal inset = ch.isDigit() ? (cell - metrics.horizontalAdvance(ch)) / 2 : 0;
        p.drawText(QPointF(at[i] + inset, baseline), QString(ch));
    }
}

// --- the settings --------------------------------------------------------------------------------

// The settings panel over the picture: a page of the two settings with their values, and a page of
// choices for each.
class VideoSettings : public QWidget
{
public:
    // Called with the chosen speed after the panel has hidden itself. The panel keeps no speed of
    // its own; open is told the current one.
    std::function<void(double)> onSpeed;

    VideoSettings()
    {
        setObjectName(QStringLiteral("videoSettings"));
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedWidth(PlayerLook::settingsWidth);
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(PlayerLook::padding, PlayerLook::padding, PlayerLook::padding, PlayerLook::padding);
        lay->setSpacing(0);

        m_main = page(kSettingsTitle);
        // The handlers capture this and read m_speeds and m_qualities when pressed, so it does not
        // matter that those pages are made only further down.
        m_speedValue = entry(m_main, kSpeed, QStringLiteral("videoSettingsSpeed"), [this] { showPage(m_speeds); });
        m_qualityValue =
            entry(m_main, kQuality, QStringLiteral("videoSettingsQuality"), [this] { showPage(m_qualities); });
        m_qualityValue->setText(kDefault);

        m_speeds = page(kSpeed);
        const QList<double> &speeds = ExVideoPlayer::playbackSpeeds();
        for (qsizetype i = 0; i < speeds.size(); ++i) {
            const double speed = speeds[i];
            // The labels are gathered in the order of playbackSpeeds, and open relies on that:
            // tick i belongs to speed i. The speed itself is copied into the handler.
            m_speedTicks << entry(m_speeds, speedText(speed), QStringLiteral("videoSpeed%1").arg(i), [this, speed] {
                hide();
                if (onSpeed)
                    onSpeed(speed);
            });
        }
        // One stream: its quality is the only one there is.
        m_qualities = page(kQuality);
        QLabel *only = entry(m_qualities, kDefault, QStringLiteral("videoQualityDefault"), [this] { hide(); });
        only->setText(tick());
        for (QWidget *w : {m_main, m_speeds, m_qualities})
            lay->addWidget(w);
        // An explicit hide keeps the panel closed when the player is shown together with its
        // children.
        hide();
    }

    // Opens on the first page whatever page was left open before, with value and ticks brought up
    // to date from the rate given. A rate that is not among the speeds leaves every entry without
    // a tick.
    void open(double rate)
    {
        m_speedValue->setText(speedText(rate));
        const QList<double> &speeds = ExVideoPlayer::playbackSpeeds();
        for (qsizetype i = 0; i < speeds.size(); ++i)
            m_speedTicks[i]->setText(qFuzzyCompare(speeds[i], rate) ? tick() : QString());
        showPage(m_main);
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintBarSurface(this);
    }

private:
    static QString tick() { return QString(QChar(0x2713)); }

    QWidget *page(const QString &title)
    {
        auto *w = new QWidget;
        auto *lay = new QVBoxLayout(w);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        QLabel *heading = whiteLabel(title, PlayerLook().settingsTitle);
        heading->setObjectName(QStringLiteral("videoSettingsTitle"));
        heading->setContentsMargins(PlayerLook::padding * 2, PlayerLook::padding, 0, PlayerLook::padding);
        lay->addWidget(heading);
        return w;
    }

    // A row of a page: the entry, and on its right the value or the tick of the current choice.
    QLabel *entry(QWidget *page, const QString &text, const QString &name, std::function<void()> onPressed)
    {
        const PlayerLook look;
        auto *row = new QWidget;
        auto *lay = new QHBoxLayout(row);
        lay->setContentsMargins(0, 0, PlayerLook::padding * 2, 0);
        lay->setSpacing(0);
        ExButton *button = ExButton::menuEntry(text, look.settingsEntry, PlayerLook::settingsEntryHeight,
                                               QMargins(PlayerLook::padding * 2, 0, 0, 0), std::move(onPressed));
        button->setObjectName(name);
        QLabel *value = whiteLabel({}, look.settingsValue);
        // The label is named after its entry, as in "videoSpeed0Value", and returned so that the
        // caller can fill it later.
        value->setObjectName(name + QStringLiteral("Value"));
        lay->addWidget(button, 1);
        lay->addWidget(value);
        page->layout()->addWidget(row);
        return value;
    }

    // One page is visible at a time, and hidden pages take no room in the layout. The panel
    // therefore changes its height with the page, and place has to come after adjustSize, because
    // it counts up from the control bar by that height.
    void showPage(QWidget *shown)
    {
        for (QWidget *w : {m_main, m_speeds, m_qualities})
            w->setVisible(w == shown);
        adjustSize();
        place();
    }

public:
    // Right-aligned above the control bar, where the settings button is.
    void place()
    {
        QWidget *player = parentWidget();
        // Needs both the player as parent and the control bar, which are set after construction;
        // until then the panel stays where it is.
        if (!player || !controls)
            return;
        const int bottom = controls->geometry().top();
        // In a player 640 wide whose bar starts at 355, a panel 200 wide and 110 high goes to x =
        // 640 - 5 - 200 = 435 and y = 355 - 5 - 110 = 240. When there is too little room above the
        // bar, the top edge stays at 0 and the panel reaches down over the bar.
        move(player->width() - PlayerLook::padding - width(), qMax(0, bottom - PlayerLook::padding - height()));
    }

    // Not owned; set by the player and used only for the bar's top edge.
    QPointer<QWidget> controls;

private:
    QWidget *m_main = nullptr;
    QWidget *m_speeds = nullptr;
    QWidget *m_qualities = nullptr;
    QLabel *m_speedValue = nullptr;
    QLabel *m_qualityValue = nullptr;
    QList<QLabel *> m_speedTicks;
};

// The choices of the settings panel, in the order shown. Their index goes into the object names of
// the entries and ties each tick to its speed, so a new speed changes the names of those after it.
const QList<double> &ExVideoPlayer::playbackSpeeds()
{
    static const QList<double> speeds{0.5, 1.0, 1.5, 2.0};
    return speeds;
}

QWidget *ExVideoPlayer::settings() const
{
    // VideoSettings is defined in this source file, and turning its pointer into a QWidget pointer
    // needs the full definition.
    return m_settings;
}

ExVideoPlayer::ExVideoPlayer(QString url, QWidget *parent) : QWidget(parent), m_url(std::move(url))
{
    const PlayerLook look;
    setObjectName(QStringLiteral("exVideoPlayer"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::black);
    setPalette(back);

    // The media backend is chosen before the first media object is made.
    chooseMediaBackend();
    m_controller = std::make_unique<QMediaPlayer>();
    // Qt 6.4's FFmpeg player crashes writing sound to a missing device: without one the video
    // plays silently.
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        m_audio = new QAudioOutput(this);
        m_controller->setAudioOutput(m_audio);
    }
    m_video = new QVideoWidget(this);
    m_video->setObjectName(QStringLiteral("videoPicture"));
    // Without tracking, moves would arrive only while a button is held, and eventFilter could not
    // bring the controls back on a plain move.
    m_video->setMouseTracking(true);
    m_video->installEventFilter(this);
    m_controller->setVideoOutput(m_video);

    m_loadingText = new QLabel(tt(QStringLiteral("视频加载中...")), this);
    m_loadingText->setObjectName(QStringLiteral("videoLoading"));
    m_loadingText->setAlignment(Qt::AlignCenter);
    m_loadingText->setFont(TextStyle{13, QFont::Normal, look.loading}.font());
    QPalette pal = m_loadingText->palette();
    pal.setColor(QPalette::WindowText, look.loading);
    m_loadingText->setPalette(pal);
    // The label covers the whole picture while the video loads; letting the mouse through keeps
    // the events going to the video widget and its filter.
    m_loadingText->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_controls = new ControlBar;
    m_controls->setParent(this);
    auto *row = new QHBoxLayout(m_controls);
    row->setContentsMargins(PlayerLook::padding, 0, PlayerLook::padding, 0);
    row->setSpacing(PlayerLook::padding);
    auto glyphButton = [&](int glyph, const QString &name, std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = PlayerLook::glyphSize;
        p.iconColor = look.icon;
        p.padding = QMargins(PlayerLook::padding, PlayerLook::padding, PlayerLook::padding, PlayerLook::padding);
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(p);
        b->setObjectName(name);
        return b;
    };
    // Asks the player for its state instead of keeping a flag, so the button stays right when
    // playback stops by itself. The icon changes through playbackStateChanged.
    m_playButton = glyphButton(PlayerLook::playGlyph, QStringLiteral("videoPlay"), [this] {
        if (m_controller->playbackState() == QMediaPlayer::PlayingState)
            m_controller->pause();
        else
            m_controller->play();
    });
    m_time = new VideoTimeText;
    m_time->setObjectName(QStringLiteral("videoTime"));
    m_time->setFont(look.time.font());
    pal = m_time->palette();
    pal.setColor(QPalette::WindowText, look.time.color);
    m_time->setPalette(pal);
    m_progress = new VideoProgressBar;
    m_progress->onSeek = [this](qint64 ms) { m_controller->setPosition(ms); };
    m_fullButton = glyphButton(PlayerLook::fullScreenGlyph, QStringLiteral("videoFullScreen"),
                               [this] { setFullScreen(!m_fullScreen); });
    m_settings = new VideoSettings;
    m_settings->setParent(this);
    m_settings->controls = m_controls;
    m_settings->onSpeed = [this](double speed) { m_controller->setPlaybackRate(speed); };
    m_settingsButton = glyphButton(PlayerLook::settingsGlyph, QStringLiteral("videoSettingsButton"), [this] {
        if (m_settings->isVisible())
            m_settings->hide();
        else
            m_settings->open(m_controller->playbackRate());
    });
    row->addWidget(m_playButton);
    row->addWidget(m_time);
    row->addWidget(m_progress, 1);
    row->addWidget(m_settingsButton);
    row->addWidget(m_fullButton);

    m_hideControls.setSingleShot(true);
    m_hideControls.setInterval(controlsTimeoutMs);
    // The timer runs once for each showControls. If it ends while the video is paused or stopped,
    // the bar stays; the next change of the playback state starts it again.
    connect(&m_hideControls, &QTimer::timeout, this, [this] {
        if (m_controller->playbackState() == QMediaPlayer::PlayingState)
            m_controls->hide();
    });

    QMediaPlayer *player = m_controller.get();
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) { onStatus(s); });
    // The mark stays set once an error has come: onStatus then keeps the loading text, and a start
    // still waiting in startOpening is dropped.
    connect(player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            m_failed = true;
    });
    connect(player, &QMediaPlayer::positionChanged, this, &ExVideoPlayer::refreshControls);
    connect(player, &QMediaPlayer::durationChanged, this, &ExVideoPlayer::refreshControls);
    connect(player, &QMediaPlayer::bufferProgressChanged, this, &ExVideoPlayer::refreshControls);
    connect(player, &QMediaPlayer::playbackStateChanged, this, [this] {
        refreshControls();
        showControls();
        // Back at its start and no longer playing, the video leaves full screen by itself.
        if (m_fullScreen && m_controller->playbackState() == QMediaPlayer::StoppedState &&
            m_controller->position() == 0)
            setFullScreen(false);
    });
    // Gives the controls their first look before any signal has come, with the times at "00:00 /
    // 00:00".
    refreshControls();
}

// The order matters: leaving full screen ends in refreshControls, which reads m_controller, so it
// has to happen before the player is released. It also gives the window, which outlives this
// widget when it is only a part of it, its earlier state back.
ExVideoPlayer::~ExVideoPlayer()
{
    m_hideControls.stop();
    if (m_fullScreen)
        setFullScreen(false);
    // The player is released first, while its picture output still exists.
    m_controller->stop();
    m_controller.reset();
}

void ExVideoPlayer::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The source is set on the first show only; hiding and showing the widget again does not load
    // the video anew.
    if (m_opened)
        return;
    m_opened = true;
    startOpening();
}

void ExVideoPlayer::startOpening()
{
    // Accepts an absolute file path as well as a complete URL.
    const QUrl url = QUrl::fromUserInput(m_url);
    m_controller->setSource(url);
    // Asked for after the first frame: the video plays as soon as it is open.
    QTimer::singleShot(0, this, [this] {
        if (m_controller && !m_failed)
            m_controller->play();
    });
}

// Takes the loading text away once the player reports media it can show. m_loading makes this
// happen once, however many of these statuses follow.
void ExVideoPlayer::onStatus(int status)
{
    switch (QMediaPlayer::MediaStatus(status)) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        // After a failure Qt 6.4's FFmpeg player still reports the media loaded.
        if (m_loading && !m_failed) {
            m_loading = false;
            m_loadingText->hide();
            update();
        }
        break;
    default:
        break; // a video that cannot be opened keeps the loading text
    }
}

// Reads everything from the player again instead of taking values from the signals, so that one
// slot serves position, duration and buffer changes alike. It needs a living m_controller.
void ExVideoPlayer::refreshControls()
{
    const bool playing = m_controller->playbackState() == QMediaPlayer::PlayingState;
    m_playButton->setIcon(playing ? PlayerLook::pauseGlyph : PlayerLook::playGlyph);
    m_fullButton->setIcon(m_fullScreen ? PlayerLook::leaveFullScreenGlyph : PlayerLook::fullScreenGlyph);
    const qint64 position = m_controller->position();
    const qint64 duration = m_controller->duration();
    m_time->setText(clock(position) + QStringLiteral(" / ") + clock(duration));
    m_progress->set(position, duration, m_controller->bufferProgress());
}

void ExVideoPlayer::showControls()
{
    m_controls->show();
    m_controls->raise();
    // Starting a running timer begins its interval anew, so the bar stays as long as the mouse
    // keeps moving over the picture.
    m_hideControls.start();
}

// Full screen is a state of the whole window, not of this widget alone. A maximized window is
// saved as maximized, shown full screen without that flag, and maximized again afterwards.
void ExVideoPlayer::setFullScreen(bool on)
{
    // A repeated call must not get further: it would save the full-screen state over the one to go
    // back to.
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    QWidget *w = window();
    if (on) {
        m_windowStateBefore = w->windowState();
        w->setWindowState((m_windowStateBefore & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
    } else {
        // The full-screen flag is taken out of the saved state too, so a window that already was
        // full screen before also leaves it.
        w->setWindowState(m_windowStateBefore & ~Qt::WindowFullScreen);
    }
    refreshControls();
}

bool ExVideoPlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_video && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress))
        showControls();
    // The event is only watched: it goes on to the video widget as if there were no filter.
    return QWidget::eventFilter(watched, event);
}

void ExVideoPlayer::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    place();
}

// Later raises lie on top: the picture, the loading text, the control bar, the settings.
void ExVideoPlayer::place()
{
    m_video->setGeometry(rect());
    m_loadingText->setGeometry(rect());
    m_loadingText->raise();
    const int h = PlayerLook::progressHeight + 2 * PlayerLook::padding + 2 * PlayerLook::padding;
    // The taller of the two contents decides: the progress bar needs 10 + 10 + 10 = 30, a button
    // 20 + 4 * 5 = 40, so the bar is 40 high. In a player 400 high it starts at 400 - 40 - 5 =
    // 355.
    const int barHeight = qMax(h, int(PlayerLook::glyphSize) + 4 * PlayerLook::padding);
    m_controls->setGeometry(PlayerLook::padding, height() - barHeight - PlayerLook::padding,
                            width() - 2 * PlayerLook::padding, barHeight);
    m_controls->raise();
    // After the control bar has its new geometry, since the panel is placed from the bar's top
    // edge.
    m_settings->place();
    m_settings->raise();
}
