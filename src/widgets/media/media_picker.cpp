/*
 * Brings pictures and videos in through file dialogs and sends pictures, files and addresses back
 * out to disk or another program. Each open dialog goes through openFiles, which asks the
 * replaceable seam first and Qt second; chosen pictures then pass through compress before they
 * become a PickedImage or an ImgData. Saving runs from downloadImage through shareBytesFile to
 * askSavePath, and the chosen folder is kept in the preferences for the next save. The seam and
 * the compressor are statics shared by the whole program, so what is installed there applies to
 * later calls everywhere. Cancelling gives an empty answer, not an error.
 */
#include "widgets/media/media_picker.h"

#include "network/server_area.h"
#include "platform/file_opener.h"
#include "platform/video_thumbnailer.h"
#include "services/picture_network.h"
#include "util/env.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/single_file_name.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/media/full_image_viewer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <qcoro/qcoronetworkreply.h>

const QString MediaPicker::imageFilter = QString::fromUtf8("Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)");
const QString MediaPicker::videoFilter =
    QString::fromUtf8("Videos (*.avi,*.flv,*.mkv,*.mov,*.mp4,*.mpeg,*.webm,*.wmv)");

namespace {

// Qt's dialogs read the patterns separated by spaces; the filter texts keep their commas as
// the user sees them, so the patterns are given to Qt in its own form.
QString qtFilter(const QString &filter)
{
    // The patterns lie between the first opening and the last closing bracket: "Images
    // (*.png,*.jpg)" becomes "Images (*.png *.jpg)". A text without such a pair, an empty one
    // included, comes back unchanged.
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return filter;
    QString patterns = filter.mid(open + 1, close - open - 1);
    patterns.replace(QLatin1Char(','), QLatin1Char(' '));
    return filter.left(open + 1) + patterns + QLatin1Char(')');
}

// The static QFileDialog calls block in their own event loop until the user is done, so this task
// has nothing to wait for; it is a coroutine only to fit the seam's type.
QCoro::Task<QStringList> qtOpenFiles(QString title, QString filter, bool multiple)
{
    if (multiple)
        co_return QFileDialog::getOpenFileNames(nullptr, title, QString(), qtFilter(filter));
    const QString one = QFileDialog::getOpenFileName(nullptr, title, QString(), qtFilter(filter));
    // A cancelled single choice is an empty string. It must become an empty list, not a list of
    // one empty path, because callers test the list with isEmpty().
    co_return one.isEmpty() ? QStringList() : QStringList{one};
}

constexpr const char *kSaveFolderKey = "lastSaveFolder";

// The reference parameters must outlive the whole task, so await the call in the expression that
// makes it, as the callers here do; a stored task could be left with a dead temporary title.
QCoro::Task<QStringList> openFiles(const QString &filter, bool multiple, const QString &title = QString())
{
    FileDialogSeam &seam = fileDialogSeam();
    if (seam.openFiles)
        co_return co_await seam.openFiles(title, filter, multiple);
    co_return co_await qtOpenFiles(title, filter, multiple);
}

// Holds an empty function until setCompressor is called, which compress takes as "only check the
// file".
MediaPicker::Compressor &compressor()
{
    static MediaPicker::Compressor c;
    return c;
}

QCoro::Task<Result<QString>> compress(QString path)
{
    if (compressor())
        co_return co_await compressor()(path);
    // canRead looks at the file's content, so a text file renamed to .png is refused here although
    // it passed the extension test. A readable picture keeps its own path, as nothing is
    // re-encoded.
    QImageReader reader(path);
    if (!reader.canRead())
        co_return makeError(reader.errorString());
    co_return path;
}

QString extensionOf(const QString &path)
{
    // The last dot counts: "cat.photo.jpg" gives "jpg", without the dot. A path with no dot gives
    // an empty string.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

FileDialogSeam &fileDialogSeam()
{
    static FileDialogSeam seam;
    return seam;
}

QString saveDialogStart(const QString &proposedName)
{
    // QFileInfo answers "." for a bare name, so "photo.png" goes on to the folder search below
    // while "/tmp/photo.png" is used as it stands.
    if (!QFileInfo(proposedName).path().isEmpty() && QFileInfo(proposedName).path() != QStringLiteral("."))
        return proposedName;
    // The remembered folder may have been deleted or unmounted since, so it is tested again at
    // each use and the documents folder steps in.
    QString folder = Prefs::getInstance().getString(QString::fromLatin1(kSaveFolderKey)).value_or(QString());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder that is not there would leave the dialog in the working folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(proposedName);
}

void rememberSaveFolder(const QString &chosenPath)
{
    // A cancelled dialog must not overwrite the folder remembered from the last real save.
    if (chosenPath.isEmpty())
        return;
    Prefs::getInstance().putString(QString::fromLatin1(kSaveFolderKey), QFileInfo(chosenPath).absolutePath());
}

QCoro::Task<QString> askSavePath(QString title, QString proposedName, QString filter)
{
    QString path;
    // The seam's function gets the bare proposed name; the search for a start folder happens only
    // inside systemSavePath. Both ways meet again below, so a scripted answer is remembered too.
    if (const auto &saveFile = fileDialogSeam().saveFile)
        path = co_await saveFile(title, proposedName, filter);
    else
        path = systemSavePath(title, proposedName, filter);
    rememberSaveFolder(path);
    co_return path;
}

QString systemSavePath(const QString &title, const QString &proposedName, const QString &filter)
{
    // The dialog belongs to the program's window: it opens over it and, once closed, hands the
    // window back active, so that the next click acts on the window instead of waking it.
    QWidget *owner = QApplication::activeWindow();
    if (!owner && DialogEnv::root())
        owner = DialogEnv::root()->window();
    // Tracks the window separately from the dialog, since exec() runs an event loop in which
    // either of them can be destroyed.
    const QPointer<QWidget> window(owner);
    // On the heap: a window closed while the dialog is open takes its dialog along.
    const QPointer<QFileDialog> dialog =
        new QFileDialog(owner, title, saveDialogStart(proposedName), filter.isEmpty() ? QString() : qtFilter(filter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!ENV::desktopMode && owner) {
        // The phone layout keeps to its phone-sized window: the dialog is drawn by the program
        // and fills that window, as a phone's own screens do.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setGeometry(owner->geometry());
    }
    const bool accepted = dialog->exec() == QDialog::Accepted;
    QString path;
    // A null pointer here means the dialog went with its window; the path then stays empty, which
    // callers read as a cancel.
    if (dialog) {
        if (accepted && !dialog->selectedFiles().isEmpty())
            path = dialog->selectedFiles().constFirst();
        delete dialog.data();
    }
    // Checked again because the owner may have been closed during exec(), and there may have been
    // no owner at all.
    if (window) {
        window->activateWindow();
        window->raise();
    }
    return path;
}

void MediaPicker::setCompressor(Compressor c)
{
    compressor() = std::move(c);
}

QCoro::Task<Result<std::optional<PickedImage>>> MediaPicker::selectImage()
{
    const QStringList chosen = co_await openFiles(imageFilter, false);
    if (chosen.isEmpty())
        co_return std::optional<PickedImage>();
    const QString &file = chosen.first();
    // Only the name is matched, not the content. A file that is unknown or no image by its
    // extension counts as nothing chosen, without a message; an image extension over unreadable
    // content becomes an error in compress.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    if (mime.isDefault() || !mime.name().startsWith(QString::fromUtf8("image/")))
        co_return std::optional<PickedImage>();
    Result<QString> shrunk = co_await compress(file);
    if (!shrunk)
        co_return shrunk.error();
    // Named before co_return: GCC 12 mis-builds braced temporaries in coroutine bodies.
    PickedImage picked;
    // Path and extension both come from the compressor's answer, so they agree even when a PNG was
    // turned into a JPEG. fileKey stays empty, as a single choice goes into a record that has its
    // own.
    picked.path = *shrunk;
    picked.exName = extensionOf(*shrunk);
    std::optional<PickedImage> answer(std::move(picked));
    co_return answer;
}

QCoro::Task<QList<PickedImage>> MediaPicker::selectMultiImage()
{
    const QStringList chosen = co_await openFiles(imageFilter, true);
    QList<PickedImage> out;
    for (const QString &file : chosen) {
        Result<QString> shrunk = co_await compress(file);
        // Pictures taken in before the failing one are kept and returned; those after it are not
        // tried.
        if (!shrunk) {
            uiToast(shrunk.error().message);
            break;
        }
        PickedImage picked;
        picked.path = *shrunk;
        // The key takes the chosen file's extension and exName the result's: "a.png" shrunk to
        // "b.jpeg" gives "UUID.png" and "jpeg".
        picked.fileKey = uuid() + QLatin1Char('.') + extensionOf(file);
        picked.exName = extensionOf(*shrunk);
        out.append(std::move(picked));
    }
    // The cut comes after compression, so of 12 chosen files all 12 are processed and the first 10
    // returned.
    if (out.size() > maxMultiImages) {
        uiToast(tt(QString::fromUtf8("一次不能添加超过10张图片")));
        out = out.first(maxMultiImages);
    }
    co_return out;
}

QCoro::Task<std::optional<ImgData>> MediaPicker::selectImageRecord(ImgData img)
{
    Result<std::optional<PickedImage>> picked = co_await selectImage();
    if (!picked) {
        uiToast(picked.error().message);
        co_return std::nullopt;
    }
    // There are two layers: an error was handled above, and an empty optional inside a good result
    // means cancelled or not a picture.
    if (!picked->has_value())
        co_return std::nullopt;
    img.source = ImgSource::file;
    img.path = (*picked)->path;
    img.exName = (*picked)->exName;
    // Old bytes belong to the picture being replaced and must not stay beside the new path. Fields
    // not set here, fileKey among them, pass through from the given record.
    img.bytes.reset();
    std::optional<ImgData> answer(std::move(img));
    co_return answer;
}

QCoro::Task<QList<ImgData>> MediaPicker::selectMultiImageRecords()
{
    const QList<PickedImage> picked = co_await selectMultiImage();
    QList<ImgData> out;
    for (const PickedImage &p : picked) {
        ImgData img;
        img.source = ImgSource::file;
        img.path = p.path;
        img.fileKey = p.fileKey;
        img.exName = p.exName;
        out.append(std::move(img));
    }
    co_return out;
}

QCoro::Task<std::optional<PickedVideo>> MediaPicker::selectVideoFile(qint64 maxBytes)
{
    const QStringList chosen = co_await openFiles(videoFilter, false);
    if (chosen.isEmpty())
        co_return std::nullopt;
    const QFileInfo file(chosen.first());
    // A file of exactly maxBytes is accepted. The message counts in units of 1048576 bytes, so a
    // limit of 104857600 is shown as 100.
    if (file.size() > maxBytes) {
        uiToast(ttArgs(QString::fromUtf8("视频文件不能大于%sM"), {toIntStr(double(maxBytes) / 1048576.0)}));
        co_return std::nullopt;
    }
    // The thumbnail is written straight into this folder, so it has to exist first; mkpath also
    // succeeds when it already does.
    QDir().mkpath(ENV::tempImageDir);
    const QString thumb = QDir(ENV::tempImageDir).filePath(uuid() + QString::fromUtf8(".png"));
    // A video the decoders cannot read still goes in; only its thumbnail is missing.
    co_await VideoThumbnailer::writePng(file.filePath(), thumb, QSize(300, 300));
    PickedVideo video;
    video.path = file.filePath();
    video.name = file.fileName();
    video.thumbPath = thumb;
    co_return video;
}

void MediaPicker::viewFullImage(QWidget *context, QList<ViewerImage> images, std::optional<QString> fileName, int index)
{
    if (images.isEmpty())
        return;
    // Clamps a bad index instead of refusing it: with 3 pictures, 5 becomes 2 and -1 becomes 0.
    // The empty list has to be ruled out first, or the upper bound would be -1.
    index = qBound(0, index, int(images.size()) - 1);
    // Copied before the list is moved into the viewer. The download handler keeps this copy, so
    // paging in the viewer does not change what is saved.
    const ViewerImage start = images.at(index);
    auto *viewer = new FullImageViewer(context, std::move(images), index);
    QObject::connect(viewer, &FullImageViewer::downloadClicked, viewer,
                     [start, fileName] { downloadImage(start.bytes, start.fileKey, start.source, fileName); });
    viewer->open();
}

QCoro::Task<void> MediaPicker::downloadImage(std::optional<QByteArray> bytes, QString nameOrUrl, ImgSource source,
                                             std::optional<QString> fileName)
{
    QByteArray content;
    if (source == ImgSource::bytes) {
        if (!bytes)
            co_return;
        content = *bytes;
    } else if (source == ImgSource::net && !nameOrUrl.isEmpty()) {
        // The full picture, without a processing suffix. Any answer's body is what was asked.
        QNetworkRequest request{QUrl(pictureUrl(nameOrUrl, QString()))};
        request.setTransferTimeout(15000);
        QNetworkReply *reply = co_await pictureNetwork().get(request);
        content = reply->readAll();
        reply->deleteLater();
    } else {
        // File and asset pictures end here, as does a net picture without a name: no dialog and no
        // message.
        co_return;
    }
    const QString name = fileName.value_or(uuid());
    // No photo gallery on these systems: both layouts save through the save dialog.
    const Result<std::optional<QString>> saved = co_await shareBytesFile(content, name, QString::fromUtf8("image/png"));
    if (!saved)
        uiToast(saved.error().message);
}

QCoro::Task<Result<std::optional<QString>>> MediaPicker::shareBytesFile(QByteArray bytes, QString fileName,
                                                                        QString mimeType)
{
    const QString ext = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
    // The name often holds a partner's name, which may hold a path separator.
    const QString proposed = fileNameOf(fileName) + QLatin1Char('.') + ext;
    const QString filter = ext == QString::fromUtf8("png") ? imageFilter : QString();
    const QString title = tt(QString::fromUtf8("选择保存文件路径"));
    const QString path = co_await askSavePath(title, proposed, filter);
    // Cancelled: an empty optional inside a good result, so callers can tell it from a failed
    // write.
    if (path.isEmpty())
        co_return std::optional<QString>();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file of that name untouched. A short write counts as a failure as
    // well.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        co_return makeError(out.errorString());
    const QString done = ttArgs(QString::fromUtf8("导出成功，文件存放到：\n%s"), QStringList{path});
    co_await uiTips(done);
    co_return std::optional<QString>(path);
}

bool MediaPicker::openHttpUrl(const QString &path)
{
    const QString address = QString::fromUtf8("https://") + ServerArea::currArea().picHost +
                            (path.startsWith(QLatin1Char('/')) ? QString() : QString::fromUtf8("/")) + path;
    if (FileOpener::instance().open(QUrl(address)))
        return true;
    uiToast(ttArgs(QString::fromUtf8("不能用外部浏览器打开%s"), {path}));
    return false;
}

Result<void> MediaPicker::openFileUrl(const QString &path)
{
    const QUrl uri = QUrl::fromLocalFile(path);
    // A missing file is reported as success, so a caller cannot tell it from a file that was
    // opened.
    if (!QFileInfo::exists(path))
        return {};
    if (!FileOpener::instance().open(uri))
        return makeError(ttArgs(QString::fromUtf8("不能打开文件 %s"), {uri.toString()}));
    return {};
}

QString MediaPicker::pictureUrl(const QString &name, const QString &suffix)
{
    // Without this test an empty name would give the picture host's root address with a suffix,
    // which looks like a real picture to callers.
    if (name.isEmpty())
        return QString();
    if (name.startsWith(QString::fromUtf8("http")))
        return name + suffix;
    return ServerArea::currArea().picRoot() + QLatin1Char('/') + name + suffix;
}

QCoro::Task<std::optional<QString>> MediaPicker::selectFile(QString filter, QString title)
{
    const QStringList chosen = co_await openFiles(filter, false, title);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}
