#pragma once

#include <QString>

// Starts a WAV file playing and returns at once; a sound started while another plays cuts the
// earlier one. On Windows the system's multimedia call plays it, elsewhere Qt Multimedia.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // False when the backend refused to start the sound. A backend that only learns later that
    // the sound cannot play (no audio device) reports that on the debug console itself.
    virtual bool play(const QString &filePath) = 0;

    static SoundPlayer &instance();
    // Tests only: use this player (not owned) until called again with nullptr.
    static void setForTest(SoundPlayer *player);
};
