#include "platform/sound_player.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <mmsystem.h>

#pragma comment(lib, "winmm.lib")
#else
#include <QSoundEffect>
#include <QUrl>

#include <memory>
#endif

#include <QDebug>

namespace {

SoundPlayer *&testPlayer()
{
    static SoundPlayer *p = nullptr;
    return p;
}

#ifdef Q_OS_WIN

class WinSoundPlayer final : public SoundPlayer
{
public:
    bool play(const QString &filePath) override
    {
        // SND_FILENAME | SND_ASYNC (0x20001): returns at once, the system plays it and a later
        // call replaces a sound still playing.
        const std::wstring path = filePath.toStdWString();
        return PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC) == TRUE;
    }
};

#else

class QtSoundPlayer final : public SoundPlayer
{
public:
    bool play(const QString &filePath) override
    {
        // One effect at a time, made anew per sound, so a second scan starts its sound from
        // the beginning and cuts the first.
        if (m_effect)
            m_effect->stop();
        m_effect = std::make_unique<QSoundEffect>();
        QSoundEffect *effect = m_effect.get();
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() == QSoundEffect::Error)
                qDebug().noquote() << "Sound playback failed.";
        });
        effect->setSource(QUrl::fromLocalFile(filePath));
        if (effect->status() == QSoundEffect::Error)
            return false;
        effect->play();
        return true;
    }

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

#endif

} // namespace

SoundPlayer &SoundPlayer::instance()
{
    if (testPlayer())
        return *testPlayer();
#ifdef Q_OS_WIN
    static WinSoundPlayer player;
#else
    static QtSoundPlayer player;
#endif
    return player;
}

void SoundPlayer::setForTest(SoundPlayer *player)
{
    testPlayer() = player;
}
