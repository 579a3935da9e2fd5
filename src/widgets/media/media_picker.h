#pragma once

#include "entity/base/img_data.h"
#include "util/enums.h"
#include "util/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// The system's file dialogs. The real ones are Qt's; tests install scripted answers.
struct FileDialogSeam
{
    // Chosen files (at most one unless multiple); empty after cancel.
    std::function<QCoro::Task<QStringList>(QString title, QString filter, bool multiple)> openFiles;
    // The chosen path; empty after cancel.
    std::function<QCoro::Task<QString>(QString title, QString proposedName, QString filter)> saveFile;
};
FileDialogSeam &fileDialogSeam();

// Where the system's save dialog opens for a proposed file name: in the folder the user last
// saved into, else in the user's documents folder (a proposed name that holds a folder keeps it).
QString saveDialogStart(const QString &proposedName);
// The save dialog's answer: a chosen path's folder is where the next save dialog opens.
void rememberSaveFolder(const QString &chosenPath);
// The save dialog: the seam's when a test installed one (given the proposed name itself), else
// the system's, opened at saveDialogStart. The chosen path, empty after cancel.
QCoro::Task<QString> askSavePath(QString title, QString proposedName, QString filter);
// The system's save dialog itself, over the program's window; the chosen path, empty after cancel.
QString systemSavePath(const QString &title, const QString &proposedName, const QString &filter);

// A picture taken in by a picker, ready for the caller's picture record (source: file).
struct PickedImage
{
    QString path;    // the file to upload (the shrunk copy when the picture was re-encoded)
    QString fileKey; // multiple choice only: a fresh UUID and the chosen file's own extension
    QString exName;  // extension of path ("jpeg" after re-encoding)
};

// A video taken in by the desktop picker (source: file).
struct PickedVideo
{
    QString path;
    QString name;      // the chosen file's name
    QString thumbPath; // PNG in the media folder; may be missing when no decoder read the video
};

// One picture of the full-screen viewer.
struct ViewerImage
{
    ImgSource source = ImgSource::file;
    QString path;    // local file, or the stored name / full address of a net picture
    QString fileKey; // stored name of a net picture
    QByteArray bytes;
};

// Pictures and videos in from the user, pictures and files back out.
class MediaPicker
{
public:
    // Shrinks a picked photo; answers the path to use or the reader's error. Start-up installs
    // the picture processing here; until then the file is only checked to be a readable picture.
    using Compressor = std::function<QCoro::Task<Result<QString>>(QString path)>;
    static void setCompressor(Compressor compressor);

    static const QString imageFilter; // "Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"
    static const QString videoFilter;
    static constexpr int maxMultiImages = 10;

    // One picture: none after cancel or for a file that is not a picture by its extension; a
    // reading or decoding error is passed on. The caller keeps its record's stored name, so a
    // replaced stored picture is deleted when the record is saved.
    static QCoro::Task<Result<std::optional<PickedImage>>> selectImage();
    // Several pictures, in the picker's order; errors end the choice with a toast, more than 10
    // pictures are cut to the first 10 with a toast.
    static QCoro::Task<QList<PickedImage>> selectMultiImage();
    // selectImage into a copy of a picture record: source file, the picked path and extension,
    // no bytes; the stored name stays. None when nothing was taken (a reading error is a toast).
    static QCoro::Task<std::optional<ImgData>> selectImageRecord(ImgData img);
    // selectMultiImage as new picture records (source file, stored name "UUID.ext").
    static QCoro::Task<QList<ImgData>> selectMultiImageRecords();
    // One video no longer than maxBytes, with a thumbnail fitting 300 x 300; none after cancel
    // or a refusal (shown as a toast).
    static QCoro::Task<std::optional<PickedVideo>> selectVideoFile(qint64 maxBytes);

    // Full-screen viewer over the pictures, starting at index; its download button saves the
    // picture at the starting index. Returns once the viewer is shown.
    static void viewFullImage(QWidget *context, QList<ViewerImage> images, std::optional<QString> fileName,
                              int index = 0);
    // Saves one picture: the bytes, or the full stored picture fetched from the picture host.
    // Other sources, and a net picture without a name, do nothing.
    static QCoro::Task<void> downloadImage(std::optional<QByteArray> bytes, QString nameOrUrl, ImgSource source,
                                           std::optional<QString> fileName);
    // Save dialog for the bytes, proposing fileName with the MIME type's extension; a tips dialog
    // tells where they went. Answers the written path, none after cancel, or the write's error,
    // which the caller shows in its own words.
    static QCoro::Task<Result<std::optional<QString>>> shareBytesFile(QByteArray bytes, QString fileName,
                                                                      QString mimeType);
    // A path on the picture host in the system browser; a toast when it cannot be opened.
    static bool openHttpUrl(const QString &path);
    // A local file with its default application; nothing for a missing file.
    static Result<void> openFileUrl(const QString &path);

    // Address of a stored picture: a full "http..." address, or the picture host's, with suffix.
    static QString pictureUrl(const QString &name, const QString &suffix);

    // One file of the kinds filter names, through the system's dialog (titled title, or the
    // system's own title when empty); none after cancel.
    static QCoro::Task<std::optional<QString>> selectFile(QString filter, QString title = QString());
};
