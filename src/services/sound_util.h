#pragma once

#include <QString>

// The scan confirmation sounds shipped in "assets/sounds/": "ok.wav" when a scanned code was
// taken, "error.wav" when it was refused.
class AudioUtil
{
public:
    // Starts the sound and returns; a missing file or a failed start is written to the debug
    // console only ("WAV file missing.", "Sound playback failed.").
    static void playAssetSound(const QString &fileName);
    // The file a sound name stands for, below the program's asset folder.
    static QString soundPath(const QString &fileName);
};
