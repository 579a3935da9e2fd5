// Turning a record's pictures and video into object names and pending transfers, and the order
// in which such a record is saved.
#include "services/image_utils.h"

#include "util/session.h"
#include "util/soft_assert.h"
#include "util/translate.h"
#include "util/ui_seam.h"

#include <QFileInfo>
#include <QUuid>

namespace {

QString firmIdText()
{
    const std::optional<qint64> id = session().firmId;
    ERP_ASSERT(id.has_value(), return QStringLiteral("0"));
    return QString::number(*id);
}

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString extensionAfterLastDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

bool hasPath(const ImgData &img)
{
    return img.path && !img.path->isEmpty();
}

// A stored picture whose content the user removed.
bool isCleared(const ImgData &img)
{
    return !img.fileKey.isEmpty() && !hasPath(img) && !img.bytes;
}

// What a file or byte picture sends; none when there is nothing.
std::optional<CosContent> contentOf(const ImgData &img)
{
    if (img.source == ImgSource::file && hasPath(img))
        return CosContent{*img.path};
    if (img.source == ImgSource::bytes && img.bytes)
        return CosContent{*img.bytes};
    return std::nullopt;
}

} // namespace

QString ImageUtils::newObjectName(const QString &folder, const QString &extension)
{
    return folder + QLatin1Char('/') + firmIdText() + QLatin1Char('/') + uuidText() + QLatin1Char('.') + extension;
}

void ImageUtils::getCosData(QStringList &deleteList, ImgData &img, const QString &folder, UploadMap &uploadMap)
{
    if (isCleared(img)) {
        deleteList << img.fileKey;
        img.fileKey.clear();
        return;
    }
    if (img.source != ImgSource::file && img.source != ImgSource::bytes)
        return;
    if (!img.fileKey.isEmpty()) {
        deleteList << img.fileKey;
        img.fileKey.clear();
    }
    auto content = contentOf(img);
    if (!content)
        return;
    const QString name = newObjectName(folder, img.exName.value_or(QString()));
    uploadMap.insert(name, std::move(*content));
    img.fileKey = name;
}

QStringList ImageUtils::getCosListData(QStringList &deleteList, const QString &folder, QList<ImgData> &list,
                                       UploadMap &uploadMap)
{
    for (ImgData &img : list) {
        if (isCleared(img)) {
            deleteList << img.fileKey;
            img.fileKey.clear();
            continue;
        }
        auto content = contentOf(img);
        if (!content)
            continue;
        // The picker named the new item in advance ("UUID.ext"). An item that already carries a
        // stored name was uploaded by an earlier save (the next goods of a series keeps its
        // pictures): it is uploaded again as an object of its own, never under a doubled folder.
        const QString name = img.fileKey.contains(QLatin1Char('/'))
                                 ? newObjectName(folder, QFileInfo(img.fileKey).suffix())
                                 : folder + QLatin1Char('/') + firmIdText() + QLatin1Char('/') + img.fileKey;
        uploadMap.insert(name, std::move(*content));
        img.fileKey = name;
    }
    list.removeIf([](const ImgData &img) { return img.fileKey.isEmpty(); });
    QStringList names;
    names.reserve(list.size());
    for (const ImgData &img : list)
        names << img.fileKey;
    return names;
}

void ImageUtils::getCosVideoData(QStringList &deleteList, UploadMap &uploadMap, VideoData &video)
{
    auto queueStored = [&deleteList, &video] {
        deleteList << video.videoKey;
        video.videoKey.clear();
        if (!video.thumbnailKey.isEmpty()) {
            deleteList << video.thumbnailKey;
            video.thumbnailKey.clear();
        }
    };
    if (!video.videoKey.isEmpty() && video.path.isEmpty()) {
        queueStored();
        return;
    }
    if (video.source != ImgSource::file && video.source != ImgSource::bytes)
        return;
    if (!video.videoKey.isEmpty())
        queueStored();
    const QString videoName = newObjectName(QStringLiteral("goods"), extensionAfterLastDot(video.fileName));
    if (video.path.isEmpty())
        return;
    uploadMap.insert(videoName, CosContent{video.path});
    video.videoKey = videoName;
    if (!video.thumbnailPath.isEmpty()) {
        const QString thumbName = newObjectName(QStringLiteral("goods"), extensionAfterLastDot(video.thumbnailPath));
        uploadMap.insert(thumbName, CosContent{video.thumbnailPath});
        video.thumbnailKey = thumbName;
    }
}

QCoro::Task<std::optional<QString>> ImageUtils::upLoadImage(ImgData img, QString folder, bool wait)
{
    if (uiSeam().toast)
        uiSeam().toast(tt(QStringLiteral("正在上传图片...")), 5000);
    if (isCleared(img)) {
        TencentCos::instance().remove({img.fileKey}); // not awaited
        co_return QString();
    }
    if (img.source != ImgSource::file && img.source != ImgSource::bytes)
        co_return img.fileKey;
    if (!img.fileKey.isEmpty())
        TencentCos::instance().remove({img.fileKey}); // not awaited: runs beside the upload
    if (!img.isNotEmpty())
        co_return std::nullopt;
    const QString name = newObjectName(folder, img.exName.value_or(QString()));
    auto transfer = TencentCos::instance().upload(name, img.bytes, img.path.value_or(QString()));
    // A waited transfer that failed names no object: the caller must not store the name.
    if (wait && !co_await transfer)
        co_return std::nullopt;
    co_return name;
}

UploadMap ImageUtils::uploadsOf(const QList<ImgData> &list)
{
    UploadMap map;
    for (const ImgData &img : list) {
        if (hasPath(img))
            map.insert(img.fileKey, CosContent{*img.path});
        else if (img.bytes)
            map.insert(img.fileKey, CosContent{*img.bytes});
    }
    return map;
}

QCoro::Task<bool> ImageUtils::upLoadFileList(QList<ImgData> list)
{
    co_return co_await TencentCos::instance().uploadList(uploadsOf(list));
}

QCoro::Task<ImageUtils::PictureSave> ImageUtils::saveWithPictures(std::function<QCoro::Task<bool>()> writeRecord,
                                                                  QStringList deleteList, UploadMap uploadMap)
{
    PictureSave out;
    const QStringList fresh = uploadMap.names();
    out.uploaded = co_await storePictures(std::move(uploadMap));
    if (!out.uploaded)
        co_return out;
    out.written = co_await writeRecord();
    co_await settlePictures(out.written, std::move(deleteList), fresh);
    co_return out;
}

QCoro::Task<bool> ImageUtils::storePictures(UploadMap uploadMap)
{
    if (uploadMap.isEmpty())
        co_return true;
    const QStringList fresh = uploadMap.names();
    if (co_await TencentCos::instance().uploadList(std::move(uploadMap)))
        co_return true;
    // A dialog, not a toast: the screen that waits for the save clears its toasts when it ends.
    uiTips(tt(QStringLiteral("图片上传失败，请重试"))); // not awaited
    // Whatever made it to the store before the failure is named by nothing.
    (void)co_await TencentCos::instance().remove(fresh);
    co_return false;
}

QCoro::Task<void> ImageUtils::settlePictures(bool written, QStringList deleteList, QStringList fresh)
{
    const QStringList unnamed = written ? deleteList : fresh;
    if (!unnamed.isEmpty())
        (void)co_await TencentCos::instance().remove(unnamed);
}
