#include "widgets/media/ex_video_player.h"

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
