/*
 * Drives MediaPicker through its choices of pictures, videos and files, through saving, and
 * through handing addresses to the system, with no real dialog or browser. The fixture's dialog
 * functions answer with chosen and saveTo and record what they were asked, ui collects toasts and
 * tips, and opener collects addresses. A test sets the answer first, waits for the coroutine to
 * end, then checks both the result and the records. The replaced functions refer to the fixture,
 * so TearDown must remove them before it goes.
 */
#include "network/server_area.h"
#include "platform/file_opener.h"
#include "platform/video_thumbnailer.h"
#include "util/env.h"
#include "util/ui_seam.h"
#include "widgets/media/full_image_viewer.h"
#include "widgets/media/media_picker.h"

#include "support/scripted_ui_seam.h"
#include "util/firm_config_scope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Result has no empty state, so the task is awaited inside a coroutine of its own.
template <class T> Result<T> wait(QCoro::Task<Result<T>> task)
{
    // Starts empty and is filled by the coroutine below, which avoids the need for a default
    // Result.
    std::optional<Result<T>> out;
    // The coroutine reaches out and task through the lambda object, a temporary that lives until
    // this whole statement ends. waitFor() returns before that, so the captures stay valid
    // throughout.
    QCoro::waitFor([&]() -> QCoro::Task<void> { out.emplace(co_await std::move(task)); }());
    return std::move(*out);
}

// Takes the place of the system opener: it notes each address, even one it refuses, and returns
// whatever answer is set to.
class RecordingOpener : public FileOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened << url;
        return answer;
    }
    QList<QUrl> opened;
    bool answer = true;
};

QByteArray pngBytes(QColor colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray out;
    QBuffer buffer(&out);
    // Without an open device save() would write nothing. The buffer writes straight into out,
    // which holds the finished PNG when save() returns.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

class MediaPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The title is ignored; the filter and whether several files were allowed are kept for the
        // tests to check.
        fileDialogSeam().openFiles = [this](QString, QString filter, bool multiple) -> QCoro::Task<QStringList> {
            filters << filter;
            multiples << multiple;
            co_return QStringList(chosen); // a copy: the list is read again after the pick
        };
        fileDialogSeam().saveFile = [this](QString title, QString proposed, QString filter) -> QCoro::Task<QString> {
            saveTitles << title;
            proposals << proposed;
            saveFilters << filter;
            co_return QString(saveTo);
        };
        ENV::tempImageDir = dir.filePath("media/");
        FileOpener::setForTest(&opener);
    }
    void TearDown() override
    {
        // These hooks are shared by the whole process, and the dialog ones capture this fixture,
        // so none may remain for the next test.
        fileDialogSeam() = FileDialogSeam{};
        MediaPicker::setCompressor({});
        FileOpener::setForTest(nullptr);
    }
    QString picture(const QString &name)
    {
        const QString path = dir.filePath(name);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The content is PNG whatever the name says, which lets a test pair a good picture with
        // another extension.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QString fileOfSize(const QString &name, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes are filler that no decoder reads as a picture or video. The file is closed,
        // and so fully written, when f goes out of scope.
        f.write(QByteArray(size, 'v'));
        return path;
    }

    QTemporaryDir dir;
    ScriptedUiSeam ui;
    RecordingOpener opener;
    QStringList chosen, filters, saveTitles, proposals, saveFilters;
    QList<bool> multiples;
    QString saveTo;
};

TEST_F(MediaPickerTest, SingleImageChecksTheTypeByExtensionAndTakesTheShrunkPath)
{
    chosen = {picture("small.png")};
    auto one = wait(MediaPicker::selectImage());
    ASSERT_TRUE(one.ok() && one->has_value());
    EXPECT_EQ((*one)->path, chosen[0]);
    EXPECT_EQ((*one)->exName, "png");
    // A single choice gets no object name, unlike the pictures of selectMultiImage().
    EXPECT_TRUE((*one)->fileKey.isEmpty());
    EXPECT_EQ(filters.last(), "Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)");
    EXPECT_FALSE(multiples.last());

    // A picture's content under an extension that names no picture type is refused silently.
    const QString disguised = dir.filePath("photo.dat");
    // The copy holds a readable PNG, so nothing but the extension can be the reason it is refused.
    QFile::copy(chosen[0], disguised);
    chosen = {disguised};
    auto refused = wait(MediaPicker::selectImage());
    ASSERT_TRUE(refused.ok());
    EXPECT_FALSE(refused->has_value());

    // The returned path names a file that does not exist. exName is still jpeg, which shows that
    // the type is read from the compressor's path and not from the chosen one.
    MediaPicker::setCompressor([](QString path) -> QCoro::Task<Result<QString>> { co_return path + ".jpeg"; });
    chosen = {picture("big.png")};
    auto shrunk = wait(MediaPicker::selectImage());
    ASSERT_TRUE(shrunk.ok() && shrunk->has_value());
    EXPECT_EQ((*shrunk)->exName, "jpeg");

    MediaPicker::setCompressor([](QString) -> QCoro::Task<Result<QString>> { co_return makeError("bad picture"); });
    auto failed = wait(MediaPicker::selectImage());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "bad picture");

    chosen.clear();
    auto cancelled = wait(MediaPicker::selectImage());
    // A cancelled dialog is a success without a value, so a caller can tell it from a failed
    // compression, which is an error.
    EXPECT_TRUE(cancelled.ok() && !cancelled->has_value());
    EXPECT_TRUE(ui.toasts.isEmpty());
}

TEST_F(MediaPickerTest, MultipleChoiceProcessesAllThenKeepsTheFirstTen)
{
    int compressed = 0;
    MediaPicker::setCompressor([&](QString path) -> QCoro::Task<Result<QString>> {
        ++compressed;
        // The ending matches p0.png and p10.png. The second lies past the limit of ten, so the
        // first is the only re-encoded picture that is kept.
        co_return path.endsWith("0.png") ? path + ".jpeg" : path;
    });
    for (int i = 0; i < 12; ++i)
        chosen << picture(QString("p%1.png").arg(i));
    const QList<PickedImage> got = QCoro::waitFor(MediaPicker::selectMultiImage());
    // All twelve go through the compressor before the list is cut, so the two that are dropped are
    // processed as well.
    EXPECT_EQ(compressed, 12);
    ASSERT_EQ(got.size(), 10);
    EXPECT_TRUE(multiples.last());
    // startsWith is used because the first path has .jpeg added to it while the others are
    // unchanged.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(got[i].path.startsWith(chosen[i])) << i;
    // The re-encoded first picture keeps its own extension in its object name.
    EXPECT_TRUE(got[0].fileKey.endsWith(".png"));
    EXPECT_EQ(got[0].exName, "jpeg");
    // The object name is a 36 character UUID followed by the four characters of .png.
    EXPECT_EQ(got[0].fileKey.size(), 36 + 4);
    EXPECT_NE(got[0].fileKey, got[1].fileKey);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, "一次不能添加超过10张图片");

    // An unreadable file ends the choice; the pictures before it are kept.
    MediaPicker::setCompressor({});
    // It has a picture's extension, so it passes the check of the name and fails only when it is
    // read as an image.
    const QString broken = fileOfSize("broken.png", 10);
    chosen = {picture("a.png"), broken, picture("b.png")};
    const QList<PickedImage> partial = QCoro::waitFor(MediaPicker::selectMultiImage());
    ASSERT_EQ(partial.size(), 1);
    // One more toast than before: the unreadable file is reported, and b.png behind it is not
    // tried.
    EXPECT_EQ(ui.toasts.size(), 2);
}

TEST_F(MediaPickerTest, VideoAtTheLimitIsTakenOneByteMoreIsRefused)
{
    FirmConfigScope config(numberConfig(0));
    // This is 10 * 1024 * 1024, which the message shows as 10M. The limit itself is allowed, so
    // the two files differ by a single byte.
    const qint64 limit = 10485760;
    chosen = {fileOfSize("over.mp4", limit + 1)};
    EXPECT_FALSE(QCoro::waitFor(MediaPicker::selectVideoFile(limit)).has_value());
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, "视频文件不能大于10M");

    // Not a real video: no decoder reads it, so the thumbnail is missing but the video goes in.
    chosen = {fileOfSize("exact.mp4", limit)};
    const auto video = QCoro::waitFor(MediaPicker::selectVideoFile(limit));
    ASSERT_TRUE(video.has_value());
    EXPECT_EQ(video->path, chosen[0]);
    EXPECT_EQ(video->name, "exact.mp4");
    // A thumbnail path is given even when no thumbnail could be written, so the path alone does
    // not prove that the file is there.
    EXPECT_TRUE(video->thumbPath.startsWith(ENV::tempImageDir));
    EXPECT_TRUE(video->thumbPath.endsWith(".png"));
    EXPECT_FALSE(QFile::exists(video->thumbPath));
    EXPECT_EQ(filters.last(), "Videos (*.avi,*.flv,*.mkv,*.mov,*.mp4,*.mpeg,*.webm,*.wmv)");
    EXPECT_EQ(ui.toasts.size(), 1);
}

TEST_F(MediaPickerTest, ThumbnailerFailsCleanlyOnMissingAndUndecodableFiles)
{
    const QString out = dir.filePath("thumb.png");
    EXPECT_FALSE(QCoro::waitFor(VideoThumbnailer::writePng(dir.filePath("none.mp4"), out)));
    EXPECT_FALSE(QCoro::waitFor(VideoThumbnailer::writePng(fileOfSize("junk.webm", 4096), out, QSize(300, 300), 2000)));
    // Both failures must leave no output file behind, as a leftover would look like a finished
    // thumbnail.
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(MediaPickerTest, SavingProposesTheTypesExtensionAndWritesTheBytes)
{
    // The dialog's answer is an absolute path, and the bytes go exactly there; the proposed name
    // is just a suggestion.
    saveTo = dir.filePath("saved.png");
    const Result<std::optional<QString>> written = wait(MediaPicker::shareBytesFile("PNGDATA", "logo", "image/png"));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.value(), std::optional<QString>(saveTo));
    EXPECT_EQ(proposals.last(), "logo.png");
    EXPECT_EQ(saveTitles.last(), "选择保存文件路径");
    EXPECT_EQ(saveFilters.last(), MediaPicker::imageFilter);
    QFile saved(dir.filePath("saved.png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "PNGDATA");
    ASSERT_EQ(ui.tips.size(), 1);
    EXPECT_EQ(ui.tips[0], "导出成功，文件存放到：\n" + saveTo);

    // An empty answer stands for a cancelled dialog, and the result is then a success holding
    // nullopt.
    saveTo.clear();
    const Result<std::optional<QString>> cancelled = wait(MediaPicker::shareBytesFile(
        "x", "report", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    EXPECT_EQ(proposals.last(), "report.xlsx");
    // The spreadsheet type gets its extension from the MIME type but no filter, whereas a picture
    // passes imageFilter.
    EXPECT_TRUE(saveFilters.last().isEmpty());
    EXPECT_EQ(ui.tips.size(), 1) << "cancel writes nothing";
    ASSERT_TRUE(cancelled.ok());
    EXPECT_EQ(cancelled.value(), std::nullopt);

    // A path under a plain file cannot be written: the error goes back to the caller, which
    // tells it; nothing is shown here.
    QFile plain(dir.filePath("plain"));
    // An ordinary file is placed where the next path needs a folder, so the write fails whatever
    // rights the user running the test has.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    saveTo = dir.filePath("plain/x.png");
    const Result<std::optional<QString>> refused = wait(MediaPicker::shareBytesFile("x", "logo", "image/png"));
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error().message.isEmpty());
    EXPECT_TRUE(ui.toasts.isEmpty());
    EXPECT_EQ(ui.tips.size(), 1);
    // The viewer's download has no caller to tell: it shows the error itself.
    QCoro::waitFor(MediaPicker::downloadImage(QByteArray("x"), QString(), ImgSource::bytes, QStringLiteral("pic")));
    ASSERT_EQ(ui.toasts.size(), 1);
    // The text equals the error that shareBytesFile() returned above, as both try the same path
    // that cannot be written.
    EXPECT_EQ(ui.toasts[0].message, refused.error().message);
    // From here on the dialog is cancelled, because only the proposed names matter.
    saveTo.clear();

    // A partner's name with path separators still proposes one file, not a folder inside.
    (void)wait(MediaPicker::shareBytesFile("x", "A/B\\C对账单", "image/png"));
    // Each slash and backslash becomes a hyphen, so A/B\C turns into A-B-C.
    EXPECT_EQ(proposals.last(), "A-B-C对账单.png");

    // A file-source picture has no content to save.
    QCoro::waitFor(MediaPicker::downloadImage(std::nullopt, "a.png", ImgSource::file, std::nullopt));
    // The five dialogs so far were logo, report, logo, pic and A-B-C. A sixth entry would mean
    // that the file picture had asked for a path too.
    EXPECT_EQ(proposals.size(), 5);
}

TEST_F(MediaPickerTest, ViewerSavesThePictureItOpenedAtWhateverPageIsShown)
{
    QList<ViewerImage> images;
    // Each picture has its own colour, so the saved bytes tell which one was written.
    for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        images.append(ViewerImage{ImgSource::bytes, QString(), QString(), pngBytes(c)});
    QWidget context;
    context.show();
    saveTo = dir.filePath("third.png");
    MediaPicker::viewFullImage(&context, images, QString("third"), 2);
    auto *viewer = context.findChild<FullImageViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->currentIndex(), 2);
    QTest::keyClick(viewer, Qt::Key_Left);
    QTest::keyClick(viewer, Qt::Key_Left);
    // Two presses lead from page 2 to page 0; the third shows that the viewer stops there instead
    // of going round to the last page.
    QTest::keyClick(viewer, Qt::Key_Left);
    EXPECT_EQ(viewer->currentIndex(), 0);
    auto *download = viewer->findChild<QToolButton *>("fullImageDownload");
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->toolTip(), "下载");
    QTest::mouseClick(download, Qt::LeftButton);
    // The click only starts the save, so the test waits for the tip that reports success before it
    // reads the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.tips.size() == 1; }, 2000));
    EXPECT_EQ(proposals.last(), "third.png");
    QFile saved(saveTo);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Page 0 is showing, but the third picture, at which the viewer was opened, is the one saved.
    EXPECT_EQ(saved.readAll(), images[2].bytes);
    QTest::keyClick(viewer, Qt::Key_Escape);
    QApplication::processEvents();
}

TEST_F(MediaPickerTest, HandingOffToTheSystem)
{
    ServerArea::currArea().picHost = "img.example.test";
    EXPECT_TRUE(MediaPicker::openHttpUrl("sys/help/desktop/print_edit.mp4"));
    EXPECT_EQ(opener.opened.last().toString(), "https://img.example.test/sys/help/desktop/print_edit.mp4");
    // The opener refuses from here to the end of the test, which covers the failure of both calls.
    opener.answer = false;
    EXPECT_FALSE(MediaPicker::openHttpUrl("/sys/help/a.mp4"));
    // A leading slash in the path does not double the one after the host, and a path without it,
    // as above, gets one.
    EXPECT_EQ(opener.opened.last().toString(), "https://img.example.test/sys/help/a.mp4");
    EXPECT_EQ(ui.toasts.last().message, "不能用外部浏览器打开/sys/help/a.mp4");

    const QString file = fileOfSize("bill.pdf", 3);
    Result<void> refused = MediaPicker::openFileUrl(file);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "不能打开文件 " + QUrl::fromLocalFile(file).toString());
    const qsizetype calls = opener.opened.size();
    EXPECT_TRUE(MediaPicker::openFileUrl(dir.filePath("missing.pdf")).ok());
    // A missing file returns ok without reaching the opener, which would have refused it, so an ok
    // result does not mean that something was opened.
    EXPECT_EQ(opener.opened.size(), calls);
    // The picture host is shared state and would otherwise reach later tests.
    ServerArea::resetForTest();
}

TEST_F(MediaPickerTest, SelectFileAsksForOneFileOfTheFilter)
{
    struct Row
    {
        const char *name;
        QStringList chosen;
        std::optional<QString> taken;
    };
    const Row rows[] = {
        {"a chosen file", {"/fonts/a.ttf"}, QStringLiteral("/fonts/a.ttf")},
        {"cancelled", {}, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        chosen = row.chosen;
        // Cleared for each row, so that the comparisons below also prove that exactly one dialog
        // was opened.
        filters.clear();
        multiples.clear();
        EXPECT_EQ(QCoro::waitFor(MediaPicker::selectFile(QStringLiteral("*.ttf"))), row.taken);
        EXPECT_EQ(filters, QStringList{"*.ttf"});
        EXPECT_EQ(multiples, QList<bool>{false});
    }
}

} // namespace
