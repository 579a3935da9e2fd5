#include "platform/sound_player.h"
#include "services/sound_util.h"

#include "generated/debug_capture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingPlayer : public SoundPlayer
{
public:
    bool play(const QString &filePath) override
    {
        played << filePath;
        return answer;
    }
    QStringList played;
    bool answer = true;
};

class SoundUtilTest : public ::testing::Test
{
protected:
    void SetUp() override { SoundPlayer::setForTest(&player); }
    void TearDown() override { SoundPlayer::setForTest(nullptr); }
    RecordingPlayer player;
};

TEST_F(SoundUtilTest, EachSoundPlaysItsShippedFileFromAnyWorkingDirectory)
{
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    DebugCapture log;
    AudioUtil::playAssetSound("ok.wav");
    AudioUtil::playAssetSound("error.wav");
    QDir::setCurrent(before);

    ASSERT_EQ(player.played.size(), 2);
    EXPECT_TRUE(player.played[0].endsWith("/sounds/ok.wav")) << player.played[0].toStdString();
    EXPECT_TRUE(player.played[1].endsWith("/sounds/error.wav")) << player.played[1].toStdString();
    EXPECT_TRUE(QFileInfo(player.played[0]).isFile());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(SoundUtilTest, MissingFileAndRefusedStartOnlyWriteTheConsole)
{
    DebugCapture log;
    AudioUtil::playAssetSound("nope.wav");
    EXPECT_TRUE(player.played.isEmpty());
    EXPECT_EQ(log.lines(), QStringList{"WAV file missing."});

    log.clear();
    player.answer = false;
    AudioUtil::playAssetSound("ok.wav");
    EXPECT_EQ(player.played.size(), 1);
    EXPECT_EQ(log.lines(), QStringList{"Sound playback failed."});
}

// The real backend, on a machine that may have no audio device: playing twice in a row (the
// second cutting the first) must neither crash nor block.
TEST(SoundPlayerTest, RealBackendSurvivesQuickRepeatsWithoutAudioDevice)
{
    SoundPlayer::setForTest(nullptr);
    SoundPlayer &real = SoundPlayer::instance();
    EXPECT_TRUE(real.play(AudioUtil::soundPath("ok.wav")));
    EXPECT_TRUE(real.play(AudioUtil::soundPath("error.wav")));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // The audio system reads samples on a thread of its own; the program ending while it still
    // reads one leaves that read's buffers behind, so the test ends once reading is over.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            for (const QSoundEffect *e : QCoreApplication::instance()->findChildren<QSoundEffect *>())
                if (e->status() == QSoundEffect::Loading)
                    return false;
            return true;
        },
        5000));
}

} // namespace
