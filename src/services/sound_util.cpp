#include "services/sound_util.h"

#include "platform/sound_player.h"
#include "util/utils.h"

#include <QDebug>
#include <QFileInfo>

QString AudioUtil::soundPath(const QString &fileName)
{
    // Resolved against the program's asset folder, not the working directory, so that a start
    // from another folder still finds the sounds.
    return Utils::assetFilePath(QStringLiteral("assets/sounds/") + fileName);
}

void AudioUtil::playAssetSound(const QString &fileName)
{
    const QString path = soundPath(fileName);
    if (fileName.isEmpty() || !QFileInfo(path).isFile()) {
        qDebug().noquote() << "WAV file missing.";
        return;
    }
    if (!SoundPlayer::instance().play(path))
        qDebug().noquote() << "Sound playback failed.";
}
