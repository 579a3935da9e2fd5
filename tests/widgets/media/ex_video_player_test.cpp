#include "widgets/media/ex_video_player.h"

#include "support/test_paths.h"
#include "widgets/button/ex_button.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A quarter of a second of silence as 8 kHz mono 16-bit PCM.
QByteArray silentWav()
{
    const quint32 samples = 2000;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + samples * 2);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        s << qint16(0);
    return out;
}

class ExVideoPlayerTest : public ::testing::Test
{
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    std::unique_ptr<ExVideoPlayer> show(const QString &url)
    {
        auto player = std::make_unique<ExVideoPlayer>(url);
        player->resize(360, 240);
        player->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(player.get()));
        return player;
    }
    static void grabTo(QWidget *w, const QString &name) { w->grab().save(artefactPath(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ExVideoPlayerTest, LoadingTextUntilTheMediaIsOpenThenItPlays)
{
    const QString path = file(QStringLiteral("clip.wav"), silentWav());
    auto player = show(path);
    EXPECT_EQ(player->player()->source(), QUrl::fromLocalFile(path));
    EXPECT_EQ(player->loadingText()->text(), QStringLiteral("视频加载中..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->loading(); }, 5000));
    EXPECT_FALSE(player->loadingText()->isVisible());
    // Playing was asked for as soon as the first frame was drawn.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return player->player()->playbackState() == QMediaPlayer::PlayingState ||
                   player->player()->mediaStatus() == QMediaPlayer::EndOfMedia;
        },
        5000));
    if (const QString shots = qEnvironmentVariable("ERP_SHOT_DIR"); !shots.isEmpty())
        player->grab().save(shots + "/ex_video_player_open.png");
}

TEST_F(ExVideoPlayerTest, MediaThatCannotBeOpenedKeepsTheLoadingText)
{
    // A file that is not there, and one that is no video.
    for (const QString &url :
         {dir.filePath(QStringLiteral("missing.mp4")), file(QStringLiteral("broken.mp4"), QByteArray(4096, 'x'))}) {
        SCOPED_TRACE(url.toStdString());
        auto player = show(url);
        ASSERT_TRUE(QTest::qWaitFor([&] { return player->failed(); }, 5000));
        // The play asked for after the first frame comes and goes.
        QCoreApplication::processEvents();
        EXPECT_TRUE(player->loading());
        EXPECT_TRUE(player->loadingText()->isVisible());
        EXPECT_NE(player->player()->playbackState(), QMediaPlayer::PlayingState);
        if (const QString shots = qEnvironmentVariable("ERP_SHOT_DIR"); !shots.isEmpty())
            player->grab().save(shots + "/ex_video_player_loading.png");
    }
}

TEST_F(ExVideoPlayerTest, FullScreenSwitchesTheWindowAndBack)
{
    auto player = show(file(QStringLiteral("clip.wav"), silentWav()));
    auto *button = player->controls()->findChild<QWidget *>("videoFullScreen");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(player->fullScreen());
    EXPECT_TRUE(player->windowState() & Qt::WindowFullScreen);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(player->fullScreen());
    EXPECT_FALSE(player->windowState() & Qt::WindowFullScreen);
}

// The settings button opens "Video Settings"; each speed chosen under "Playback Speed" becomes the
// player's rate and is shown there afterwards ("Default" for 1), and "Video Quality" offers only
// the one stream's "Default".
TEST_F(ExVideoPlayerTest, SettingsSetThePlaybackSpeedAndOfferTheOneQuality)
{
    auto player = show(file(QStringLiteral("clip.wav"), silentWav()));
    QWidget *settings = player->settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->isVisible());
    auto *button = player->controls()->findChild<QWidget *>(QStringLiteral("videoSettingsButton"));
    ASSERT_NE(button, nullptr);
    const auto shownText = [&](const QString &name) {
        for (auto *label : settings->findChildren<QLabel *>(name))
            if (label->isVisible())
                return label->text();
        return QStringLiteral("(none)");
    };
    const auto press = [&](const QString &name) {
        QWidget *w = settings->findChild<QWidget *>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        ASSERT_TRUE(w->isVisible()) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    };

    struct Case
    {
        int entry;
        const char *shown;
        double rate;
    };
    for (const Case &c : {Case{3, "2", 2.0}, Case{0, "0.5", 0.5}, Case{2, "1.5", 1.5}, Case{1, "Default", 1.0}}) {
        SCOPED_TRACE(c.shown);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(settings->isVisible());
        EXPECT_EQ(shownText(QStringLiteral("videoSettingsTitle")), QStringLiteral("Video Settings"));
        press(QStringLiteral("videoSettingsSpeed"));
        EXPECT_EQ(shownText(QStringLiteral("videoSettingsTitle")), QStringLiteral("Playback Speed"));
        QStringList offered;
        for (int i = 0; i < 4; ++i)
            offered << settings->findChild<ExButton *>(QStringLiteral("videoSpeed%1").arg(i))->text();
        EXPECT_EQ(offered, (QStringList{"0.5", "Default", "1.5", "2"}));
        if (c.entry == 3)
            grabTo(player.get(), QStringLiteral("ex_video_player_speeds.png"));
        press(QStringLiteral("videoSpeed%1").arg(c.entry));
        EXPECT_FALSE(settings->isVisible());
        EXPECT_DOUBLE_EQ(player->player()->playbackRate(), c.rate);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shownText(QStringLiteral("videoSettingsSpeedValue")), QString::fromUtf8(c.shown));
        // The speeds page ticks the speed in force, and only that one.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(settings->findChild<QLabel *>(QStringLiteral("videoSpeed%1Value").arg(i))->text(),
                      i == c.entry ? QStringLiteral("✓") : QString());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(settings->isVisible());
    }

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shownText(QStringLiteral("videoSettingsQualityValue")), QStringLiteral("Default"));
    grabTo(player.get(), QStringLiteral("ex_video_player_settings.png"));
    press(QStringLiteral("videoSettingsQuality"));
    EXPECT_EQ(shownText(QStringLiteral("videoSettingsTitle")), QStringLiteral("Video Quality"));
    int qualities = 0;
    for (auto *entry : settings->findChildren<ExButton *>())
        qualities += entry->isVisible() ? 1 : 0;
    EXPECT_EQ(qualities, 1);
    press(QStringLiteral("videoQualityDefault"));
    EXPECT_FALSE(settings->isVisible());
    EXPECT_DOUBLE_EQ(player->player()->playbackRate(), 1.0);
}

// The time keeps its width, and its separators their places, while its digits change.
TEST_F(ExVideoPlayerTest, TheTimeKeepsItsWidthWhileItsDigitsChange)
{
    auto player = show(file(QStringLiteral("clip.wav"), silentWav()));
    VideoTimeText *time = player->timeText();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(), QStringLiteral("00:00 / 00:00"));
    const QList<qreal> before = time->positions();
    const int width = time->sizeHint().width();
    for (const QString &text : {QStringLiteral("11:11 / 11:11"), QStringLiteral("08:47 / 10:00")}) {
        SCOPED_TRACE(text.toStdString());
        time->setText(text);
        EXPECT_EQ(time->sizeHint().width(), width);
        EXPECT_EQ(time->positions(), before);
    }
    const qreal cell = time->cellWidth();
    const QFontMetricsF metrics(time->font());
    EXPECT_DOUBLE_EQ(before[1] - before[0], cell);
    grabTo(player->controls(), QStringLiteral("ex_video_player_controls.png"));
}
