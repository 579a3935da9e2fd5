#include "platform/sound_player.h"

#include "platform/media_backend.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <mmsystem.h>

#pragma comment(lib, "winmm.lib")
#else
#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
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
        if (m_effect) {
            m_effect->stop();
            m_effect->deleteLater();
        }
        // Owned by the application so it is gone before the audio system shuts down.
        auto *effect = new QSoundEffect(QCoreApplication::instance());
        m_effect = effect;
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
    QPointer<QSoundEffect> m_effect;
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
    chooseMediaBackend();
    static QtSoundPlayer player;
#endif
    return player;
}

void SoundPlayer::setForTest(SoundPlayer *player)
{
    testPlayer() = player;
}
