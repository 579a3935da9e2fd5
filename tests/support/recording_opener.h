#pragma once

#include "platform/file_opener.h"

#include <QList>
#include <QUrl>

// Keeps the links handed to the system instead of opening them, installed for its own life.
class RecordingOpener : public FileOpener
{
public:
    RecordingOpener() { FileOpener::setForTest(this); }
    ~RecordingOpener() override { FileOpener::setForTest(nullptr); }
    RecordingOpener(const RecordingOpener &) = delete;
    RecordingOpener &operator=(const RecordingOpener &) = delete;

    bool open(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};
