#pragma once

#include <QtGlobal>

// Qt 6.4's GStreamer media player crashes on construction where GStreamer lacks its playback
// elements; its FFmpeg backend does not. Called before the first media object so that the
// choice takes effect; a backend chosen by the user's environment is kept.
inline void chooseMediaBackend()
{
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
#endif
}
