#pragma once

#include "entity/base/img_data.h"
#include "services/tencent_cos.h"
#include "util/result.h"
#include "util/video_data.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Picture work without user interaction: turning a record's pictures into object names and
// pending transfers before it is saved, shrinking and combining pictures, and the addresses of
// stored and shipped pictures.
class ImageUtils
{
public:
    // --- Preparing a record's pictures for storage -------------------------------------------

    // folder + "/" + the session's firm id + "/" + fresh UUID v4 + "." + extension.
    static QString newObjectName(const QString &folder, const QString &extension);

    // One picture field: queues a replaced or cleared stored name for deletion, a new picture for
    // upload under a new name, and rewrites img.fileKey accordingly.
    static void getCosData(QStringList &deleteList, ImgData &img, const QString &folder, UploadMap &uploadMap);
    // A picture list, in place: cleared items are queued for deletion and removed, new items
    // (whose fileKey the picker set to "UUID.ext") are queued under folder/firm/fileKey. Answers
    // the names the record stores, in order.
    static QStringList getCosListData(QStringList &deleteList, const QString &folder, QList<ImgData> &list,
                                      UploadMap &uploadMap);
    // The goods video and its thumbnail, always under "goods".
    static void getCosVideoData(QStringList &deleteList, UploadMap &uploadMap, VideoData &video);
    // Prepares and uploads one picture by itself. Answers the new object name (the caller stores
    // it), the empty text for a cleared picture, none when there is nothing to send, or the
    // stored name of a picture that was not picked here. Without wait the upload is only started;
    // with wait a failed transfer answers none.
    static QCoro::Task<std::optional<QString>> upLoadImage(ImgData img, QString folder, bool wait = false);
    // Uploads items whose fileKey already is the full object name.
    static QCoro::Task<bool> upLoadFileList(QList<ImgData> list);
    // The pending uploads of such items: a local file by its path, else its bytes.
    static UploadMap uploadsOf(const QList<ImgData> &list);

    // The order in which a record with pictures is saved, so that a record never names an object
    // the store lacks and no object it still names goes: the new pictures are uploaded first
    // (under the names already prepared), then the record is written naming them, and only when
    // both succeeded are the objects it no longer names deleted. A failed upload writes nothing
    // and is told in a tips dialog; a record the server refused deletes the fresh uploads again.
    struct PictureSave
    {
        bool uploaded = false; // every pending upload answered 200 (true when there was none)
        bool written = false;  // the record was written (never tried after a failed upload)
        bool saved() const { return uploaded && written; }
    };
    static QCoro::Task<PictureSave> saveWithPictures(std::function<QCoro::Task<bool>()> writeRecord,
                                                     QStringList deleteList, UploadMap uploadMap);
    // The two ends of that order, for a save that writes its record its own way (the bill, which
    // may be sent again after a question). Before the first write: false after a failed upload,
    // which is told and whose part that made it to the store is taken away again. After the last
    // write: the objects the record no longer names go when it was written, the fresh uploads
    // (fresh: the upload map's names) when it was not.
    static QCoro::Task<bool> storePictures(UploadMap uploadMap);
    static QCoro::Task<void> settlePictures(bool written, QStringList deleteList, QStringList fresh);

    // --- Processing ---------------------------------------------------------------------------

    // A picked photo above 1 MiB is re-encoded into the media folder; answers the path to use.
    static QCoro::Task<Result<QString>> compressImage(QString filePath);
    // Re-encodes as baseline JPEG, quality 50, 4:2:0, the shorter side at most 1440 pixels.
    // Fails when the header cannot be read; none when no pixels could be decoded.
    static Result<std::optional<QByteArray>> resizeImageToJpg(const QByteArray &bytes);
    // Stacks the pictures top to bottom on a black RGB canvas; PNG bytes.
    static Result<QByteArray> mergeImagesVertically(const QList<QByteArray> &images);
    // Resized (bilinear) to targetWidth, and with a threshold turned into black and white dots.
    static Result<QImage> optimizeForReceiptPrint(const QByteArray &bytes, int targetWidth,
                                                  std::optional<int> threshold = std::nullopt);
    // Every pixel whose grey ⌊0.299 R + 0.587 G + 0.114 B⌋ is above threshold white, the others
    // black, as a printer's dots.
    static QImage blackAndWhite(const QImage &image, int threshold);
    // Bilinear resample to exactly width x height (pixel centres aligned).
    static QImage resizeBilinear(const QImage &source, int width, int height);

    // --- Addresses ----------------------------------------------------------------------------

    // Address of a stored picture with a processing suffix; a name beginning "http" already is one.
    static QString imageUrl(const std::optional<QString> &name, const QString &suffix);
    // The bytes of a stored picture, cached for the run by name + suffix; none on any failure.
    static QCoro::Task<std::optional<QByteArray>>
    getNetImageBytes(QString name, QString cosStyle = QStringLiteral("?imageMogr2/thumbnail/480x"));
    // "assets/images/" + name + "." + extension.
    static QString getImgPath(const QString &name, const QString &extension);
    // The file of a shipped PNG picture.
    static QString getAssetImage(const QString &name);

    // Empties the fetch cache (tests only).
    static void clearNetCacheForTest();
};
