/*
 * Tests the picture list, the single slot and the full width slot by clicking their real buttons
 * and then reading the ImgData records they were given. The file dialog is replaced: a test puts
 * paths into chosen, clicks, and finds in dialogs whether several files were allowed. The widgets
 * work on the caller's own records through a pointer, so a pick or a delete shows up both there
 * and in the widget's tiles. A deleted picture leaves a cleared record with its fileKey, which the
 * tests check closely. The phone tests repeat picking through a bottom sheet that comes before the
 * dialog.
 */
#include "widgets/media/select_image.h"

#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/full_image_viewer.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/ui_root_fixture.h"

#include "util/qstring_print.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Pictures really picked: the file dialog answers with real PNG files of a temporary folder.
class ImagePickers : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        fileDialogSeam().openFiles = [this](QString, QString, bool multiple) -> QCoro::Task<QStringList> {
            dialogs << multiple;
            co_return QStringList(chosen);
        };
    }
    void TearDown() override
    {
        // The replaced function captures this fixture, so it is removed before the rest is taken
        // down.
        fileDialogSeam() = FileDialogSeam{};
        UiRootFixture::TearDown();
    }

    QString picture(const QString &name, QColor colour = Qt::red)
    {
        const QString path = m_dir.filePath(name);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        // The file is a real PNG of 40 by 30 whatever extension the name has.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QStringList pictures(const QString &prefix, int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << picture(prefix + QString::number(i) + ".png");
        return out;
    }
    // A record as the pages hold it: a fileKey marks a picture that has an object name, and
    // without one it is just a local file.
    static ImgData fileRecord(const QString &path, const QString &fileKey = QString())
    {
        ImgData img;
        img.source = ImgSource::file;
        img.path = path;
        img.fileKey = fileKey;
        return img;
    }
    static QStringList pathsOf(const QList<ImgData> &list)
    {
        QStringList out;
        // A record without a path still gives an entry, so positions in the result match positions
        // in the list.
        for (const ImgData &img : list)
            out << img.path.value_or(QString());
        return out;
    }
    template <class W> W *shown(W *w)
    {
        // Setting a parent hides the widget, so show() has to follow. The root then owns the
        // widget and deletes it unless the test does so earlier.
        w->setParent(root());
        w->move(40, 40);
        w->show();
        QApplication::processEvents();
        return w;
    }
    static void click(QWidget *w)
    {
        // A failed ASSERT leaves only this helper, so the calling test goes on and may report more
        // failures.
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        // Lets whatever the click has queued run before the test looks at the records.
        QApplication::processEvents();
    }
    // The open delete question, after checking its text.
    ConfirmDialog *question() const
    {
        DialogRoute *route = topRoute();
        auto *dialog = route ? route->findChild<ConfirmDialog *>("confirmDialog") : nullptr;
        EXPECT_NE(dialog, nullptr);
        // EXPECT does not stop the function, so a missing dialog is returned as null and answer()
        // checks for it.
        if (!dialog)
            return nullptr;
        auto *text = dialog->findChild<SuperRichText *>("confirmMessage");
        EXPECT_TRUE(text && text->plainText() == QStringLiteral("确认删除图片吗？"));
        return dialog;
    }
    void answer(bool yes)
    {
        ConfirmDialog *dialog = question();
        ASSERT_NE(dialog, nullptr);
        click(yes ? static_cast<QWidget *>(dialog->confirmButton()) : dialog->cancelButton());
        // The dialog may need time to leave, and a route still on top would be found by the next
        // question() or stop the next click.
        ASSERT_TRUE(QTest::qWaitFor([this] { return topRoute() == nullptr; }, 2000));
        QApplication::processEvents();
    }

    QTemporaryDir m_dir;
    QStringList chosen;
    QList<bool> dialogs; // one entry per file dialog: whether it allowed several files
};

TEST_F(ImagePickers, ListKeepsTheFirstNewPicturesUpToTheLimitThenHidesItsAddButton)
{
    QList<ImgData> list;
    // Four of six places are taken, so two are free for the five pictures picked below.
    for (const QString &p : pictures("old", 4))
        list << fileRecord(p, "stored.png");
    auto *editor = shown(new SelectImageList({.imgList = &list, .size = 60, .maxCount = 6}));
    ASSERT_EQ(editor->tiles().size(), 4);

    const QStringList fresh = pictures("new", 5);
    chosen = fresh;
    click(editor->addButton());
    EXPECT_EQ(dialogs, QList<bool>{true});
    ASSERT_EQ(list.size(), 6);
    // The first two of the five are kept, in the order the dialog gave them, and the other three
    // are dropped.
    EXPECT_EQ(pathsOf(list).mid(4), fresh.mid(0, 2));
    for (const ImgData &img : list.mid(4)) {
        EXPECT_EQ(img.source, ImgSource::file);
        // A picked picture gets its object name at once, with the extension of its file.
        EXPECT_TRUE(img.fileKey.endsWith(".png")) << img.fileKey.toStdString();
    }
    EXPECT_EQ(editor->tiles().size(), 6);
    // Six of six are filled, so the button is removed rather than disabled, and the accessor
    // returns null.
    EXPECT_EQ(editor->addButton(), nullptr);
    shot("select_image_list_full");

    // A tap on a tile shows every shown picture, starting at that one.
    click(editor->tiles()[2]->findChild<QWidget *>("selectImagePicture"));
    auto *viewer = root()->findChild<FullImageViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->currentIndex(), 2);
    viewer->close();
}

TEST_F(ImagePickers, ListDeleteAsksKeepsTheClearedRecordAndTheNextPickDropsIt)
{
    const QStringList old = pictures("old", 3);
    QList<ImgData> list{fileRecord(old[0]), fileRecord(old[1], "a.png"), fileRecord(old[2])};
    // Gives the record content besides its path, so the test can see that a delete drops both.
    list[1].bytes = QByteArray("kept until asked");
    auto *editor = shown(new SelectImageList({.imgList = &list, .size = 60, .maxCount = 5}));

    click(editor->tileBadge(1));
    answer(false);
    EXPECT_EQ(pathsOf(list), old) << "a no leaves the picture";
    EXPECT_EQ(editor->tiles().size(), 3);

    click(editor->tileBadge(1));
    answer(true);
    ASSERT_EQ(list.size(), 3) << "the cleared record stays for the save step";
    // A cleared record has an empty path, not a missing one: an optional without a value would not
    // equal QString().
    EXPECT_EQ(list[1].path, QString());
    EXPECT_FALSE(list[1].bytes.has_value());
    EXPECT_EQ(list[1].fileKey, "a.png");
    EXPECT_EQ(editor->tiles().size(), 2);
    // shown() maps tiles to records. After the delete, the second tile belongs to record 2, so a
    // tile's position may not be used as a position in the list.
    EXPECT_EQ(editor->shown(), (QList<qsizetype>{0, 2}));

    chosen = {picture("later.png")};
    click(editor->addButton());
    // The pick removes the cleared record and adds the new one at the end, giving records 0 and 2
    // followed by later.png.
    EXPECT_EQ(pathsOf(list), (QStringList{old[0], old[2], chosen[0]}));
}

TEST_F(ImagePickers, ReadOnlyListShowsNeitherAddButtonNorBadges)
{
    QList<ImgData> list{fileRecord(picture("a.png")), fileRecord(picture("b.png"))};
    list[0].caption = QStringLiteral("门头照");
    auto *editor = shown(new SelectImageList({.imgList = &list, .size = 60, .maxCount = 6, .readOnly = true}));
    ASSERT_EQ(editor->tiles().size(), 2);
    // Two of six places are taken, so the button is missing because of readOnly and not because
    // the list is full.
    EXPECT_EQ(editor->addButton(), nullptr);
    EXPECT_EQ(editor->tileBadge(0), nullptr);
    EXPECT_EQ(editor->tileBadge(1), nullptr);
    auto *caption = editor->tiles()[0]->findChild<QLabel *>("selectImageCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("门头照"));
    // A record without a caption gets no label at all, not an empty one.
    EXPECT_EQ(editor->tiles()[1]->findChild<QLabel *>("selectImageCaption"), nullptr);
}

TEST_F(ImagePickers, ListWrapsIntoTheWidthItsLayoutGives)
{
    QList<ImgData> list;
    for (const QString &p : pictures("row", 5))
        list << fileRecord(p);
    auto *page = new QWidget(root());
    // Six boxes of 60 need at least 360 pixels without their margins, so a width of 200 forces
    // several rows.
    page->setFixedWidth(200);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *editor = new SelectImageList({.imgList = &list, .size = 60, .maxCount = 6, .margin = QMargins(2, 2, 2, 2)});
    column->addWidget(editor);
    // The stretch takes the spare height, so the editor gets only the height it asks for. If it
    // asked for one row, the boxes of the later rows would lie below its bottom edge.
    column->addStretch(1);
    page->resize(200, 600);
    page->show();
    QApplication::processEvents();
    shot("select_image_list_wrapped");

    QList<QWidget *> boxes = editor->tiles();
    ASSERT_NE(editor->addButton(), nullptr);
    // geometry() is relative to the parent widget, so the box around the add button is compared
    // with the tiles, not the button inside it.
    boxes << editor->addButton()->parentWidget();
    QSet<int> rows;
    for (int i = 0; i < boxes.size(); ++i) {
        const QRect r = boxes[i]->geometry();
        rows << r.top();
        EXPECT_LE(r.right(), editor->width()) << i;
        EXPECT_LE(r.bottom(), editor->height()) << i << " lies below the control";
        // Compares each box with those before it, so each pair is tested once: 15 pairs for six
        // boxes.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(r.intersects(boxes[j]->geometry())) << i << " covers " << j;
    }
    // Boxes of one row share a top edge, so the number of different tops is the number of rows.
    EXPECT_GT(rows.size(), 1) << "six pictures do not fit one row of 200";
}

// What a single slot shows for each kind of record.
struct SlotCase
{
    const char *name;
    bool withPath;
    bool withBytes;
    // The expected result. Where a picture is expected the add button must be absent, and the
    // other way round.
    bool picture;
    bool badge; // and the "更换" button
};

// GoogleTest finds this by argument lookup and prints the name of a failed case instead of its raw
// bytes.
void PrintTo(const SlotCase &c, std::ostream *os)
{
    *os << c.name;
}

class SlotShows : public ImagePickers, public ::testing::WithParamInterface<SlotCase>
{
};

TEST_P(SlotShows, PictureBadgeAndChangeButtonFollowTheRecord)
{
    const SlotCase &c = GetParam();
    ImgData img;
    if (c.withPath)
        img = fileRecord(picture("slot.png"));
    if (c.withBytes) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer sink(&png);
        sink.open(QIODevice::WriteOnly);
        image.save(&sink, "PNG");
        // The source has to be switched as well, as it tells which field of the record holds the
        // picture.
        img.source = ImgSource::bytes;
        img.bytes = png;
    }
    auto *slot =
        shown(new SelectImage({.imgData = &img, .width = 70, .height = 70, .showChange = true, .showDelete = true}));
    EXPECT_EQ(slot->picture() != nullptr, c.picture);
    EXPECT_EQ(slot->addButton() == nullptr, c.picture);
    EXPECT_EQ(slot->deleteBadge() != nullptr, c.badge);
    // The change button exists in all three cases and is only hidden, while the delete badge is
    // absent when it does not apply.
    ASSERT_NE(slot->changeButton(), nullptr);
    EXPECT_EQ(slot->changeButton()->isVisible(), c.badge);
    if (c.picture) {
        EXPECT_FALSE(slot->picture()->image().isNull());
        EXPECT_EQ(slot->picture()->size(), QSize(70, 70));
    }
    shot(QStringLiteral("select_image_") + c.name);
}

// The last case separates picture and badge: bytes without a path are drawn but offer neither
// delete nor change. The names become part of the test names, so they may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Records, SlotShows,
                         ::testing::Values(SlotCase{"Empty", false, false, false, false},
                                           SlotCase{"File", true, false, true, true},
                                           SlotCase{"BytesWithoutPath", false, true, true, false}),
                         [](const ::testing::TestParamInfo<SlotCase> &info) { return std::string(info.param.name); });

TEST_F(ImagePickers, SlotOpensThePickerOnlyWhenTheCheckAgreesAndFillsTheRecord)
{
    // Three cases: the check refuses, the check agrees, and no check is set, which counts as
    // agreement.
    for (const std::optional<bool> check :
         {std::optional<bool>(false), std::optional<bool>(true), std::optional<bool>()}) {
        SCOPED_TRACE(check ? (*check ? "check true" : "check false") : "no check");
        // The rounds share one fixture, so the record of dialogs must start empty each time.
        dialogs.clear();
        ImgData img;
        img.fileKey = QStringLiteral("goods/42/old.png"); // a stored picture replaced later is deleted on save
        QList<QString> changed;
        int asked = 0;
        SelectImage::Params p{.imgData = &img, .width = 60, .height = 60};
        if (check)
            p.beforeSelect = [&asked, answer = *check] {
                ++asked;
                return answer;
            };
        p.onChanged = [&changed](const ImgData &record) { changed << record.path.value_or(QString()); };
        auto *slot = shown(new SelectImage(std::move(p)));
        chosen = {picture("pick.png")};
        click(slot->addButton());
        EXPECT_EQ(asked, check ? 1 : 0);
        const bool opens = !check || *check;
        EXPECT_EQ(dialogs, opens ? QList<bool>{false} : QList<bool>{});
        if (opens) {
            EXPECT_EQ(changed, QList<QString>{chosen[0]});
            EXPECT_EQ(img.path, chosen[0]);
            EXPECT_EQ(img.exName, QStringLiteral("png"));
            // Picking replaces the path but not the stored key, so the old object can still be
            // found when saving.
            EXPECT_EQ(img.fileKey, QStringLiteral("goods/42/old.png"));
            EXPECT_NE(slot->picture(), nullptr);
        } else {
            EXPECT_TRUE(changed.isEmpty());
            // isEmpty() is true although fileKey is set, so a stored key alone does not make a
            // record count as a picture.
            EXPECT_TRUE(img.isEmpty());
            EXPECT_NE(slot->addButton(), nullptr);
        }
        // The slot holds a pointer to img and callbacks that refer to locals of this round, so it
        // must go before they do.
        delete slot;
    }
}

TEST_F(ImagePickers, CancelledOrNonPictureChoiceLeavesTheRecord)
{
    const ImgData before = fileRecord(picture("before.png"), "stored.png");
    ImgData img = before;
    int changed = 0;
    auto *slot = shown(new SelectImage(
        {.imgData = &img, .showChange = true, .onChanged = [&changed](const ImgData &) { ++changed; }}));
    QFile text(m_dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // An empty answer is a cancelled dialog; the second answer is a file whose extension names no
    // picture type.
    for (const QStringList &answer : {QStringList{}, QStringList{text.fileName()}}) {
        chosen = answer;
        click(slot->changeButton());
        // Compares the whole record, so a change to the key or the source would be noticed as well
        // as one to the path.
        EXPECT_EQ(img, before);
    }
    // Both clicks did open a dialog, so the record is unchanged because of the answers and not
    // because nothing was asked.
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_EQ(changed, 0);
}

TEST_F(ImagePickers, SlotAsksBeforeClearingWhileFullWidthClearsAtOnce)
{
    ImgData img = fileRecord(picture("one.png"), "stored.png");
    img.bytes = QByteArray("cached");
    int deleted = 0;
    auto *slot = shown(new SelectImage(
        {.imgData = &img, .width = 70, .height = 70, .showDelete = true, .onDelete = [&deleted] { ++deleted; }}));
    shot("select_image_slot");
    click(slot->deleteBadge());
    answer(true);
    EXPECT_EQ(img.path, QString());
    EXPECT_FALSE(img.bytes.has_value());
    EXPECT_EQ(img.fileKey, "stored.png") << "the record stays, so the save step deletes the stored file";
    EXPECT_EQ(deleted, 1);
    // The slot returns to its empty state at once: the add button is back and the badge is gone.
    EXPECT_NE(slot->addButton(), nullptr);
    EXPECT_EQ(slot->deleteBadge(), nullptr);

    ImgData wide = fileRecord(picture("wide.png"), "shop.png");
    auto *full = new SelectFullWidthImage({.imgData = &wide});
    // The width is set first, as shown() moves the widget but does not resize it, and the picture
    // takes its width from it.
    full->resize(300, 10);
    shown(full);
    ASSERT_NE(full->picture(), nullptr);
    // The picture is 12 pixels narrower than the control: 300 becomes 288.
    EXPECT_EQ(full->picture()->width(), 300 - 12);
    shot("select_full_width_image");
    click(full->deleteBadge());
    EXPECT_EQ(topRoute(), nullptr) << "no question";
    EXPECT_EQ(wide.path, QString());
    EXPECT_EQ(full->picture(), nullptr);
    ASSERT_NE(full->addButton(), nullptr);

    chosen = {picture("again.png")};
    // The cleared record can be filled again through the same widget, which then shows a picture
    // once more.
    click(full->addButton());
    EXPECT_EQ(wide.path, chosen[0]);
    ASSERT_NE(full->picture(), nullptr);
}

// The phone layout offers the camera and the album in a bottom sheet first.
class PhoneImagePickers : public ImagePickers
{
protected:
    void SetUp() override
    {
        ImagePickers::SetUp();
        // Set after the base SetUp, so the phone layout is in force when a test builds its
        // widgets.
        DialogEnv::setDesktopMode(false);
    }
    QWidget *entry(const char *name) const
    {
        // Searches only the topmost route, and returns null when no sheet is open, which click()
        // reports as a failure.
        DialogRoute *route = topRoute();
        return route ? route->findChild<QWidget *>(name) : nullptr;
    }
    // The cast is not checked, so this may be used only for entries that are labels; a missing
    // entry gives an empty text.
    static QString textOf(QWidget *w) { return w ? static_cast<QLabel *>(w)->text() : QString(); }
};

TEST_F(PhoneImagePickers, SlotEntriesBothPickOnePictureAndCloseTheSheet)
{
    for (const char *which : {"selectImageCamera", "selectImageAlbum"}) {
        SCOPED_TRACE(which);
        dialogs.clear();
        ImgData img;
        auto *slot = shown(new SelectImage({.imgData = &img}));
        click(slot->addButton());
        ASSERT_NE(entry("selectImageMenu"), nullptr);
        EXPECT_EQ(textOf(entry("selectImageCamera")), QStringLiteral("拍照"));
        EXPECT_EQ(textOf(entry("selectImageAlbum")), QStringLiteral("从相册选择照片"));
        EXPECT_TRUE(dialogs.isEmpty()) << "nothing is picked before an entry is chosen";
        shot("select_image_phone_menu");
        chosen = {picture("phone.png")};
        click(entry(which));
        // For a slot both entries ask for a single file, as it holds one record.
        EXPECT_EQ(dialogs, QList<bool>{false});
        EXPECT_EQ(img.path, chosen[0]);
        // The sheet may close with a delay, so the test waits until it is gone before deleting the
        // slot and starting the next round.
        EXPECT_TRUE(QTest::qWaitFor([this] { return topRoute() == nullptr; }, 2000));
        delete slot;
    }
}

TEST_F(PhoneImagePickers, ListCameraAppendsOneNamedRecordAndAlbumPicksSeveral)
{
    QList<ImgData> list{fileRecord(picture("old.png"), "old.png")};
    auto *editor = shown(new SelectImageList({.imgList = &list, .size = 60, .maxCount = 5}));

    click(editor->addButton());
    // An empty answer plays the part of a camera closed without a photo.
    chosen = {};
    click(entry("selectImageCamera"));
    EXPECT_EQ(list.size(), 1);
    ASSERT_NE(entry("selectImageMenu"), nullptr) << "no photo taken: the sheet stays";

    chosen = {picture("shot.jpg")};
    // picture() wrote PNG data under this name, so the file is written again as JPEG to make its
    // content match the extension.
    QImage(4, 4, QImage::Format_RGB32).save(chosen[0], "JPG");
    click(entry("selectImageCamera"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].path, chosen[0]);
    EXPECT_TRUE(list[1].caption.isEmpty());
    EXPECT_TRUE(list[1].fileKey.endsWith(".jpg")) << list[1].fileKey.toStdString();
    EXPECT_EQ(list[1].fileKey.size(), 36 + 4) << "a UUID and the extension";
    EXPECT_TRUE(QTest::qWaitFor([this] { return topRoute() == nullptr; }, 2000));

    // The sheet closed after the photo was taken, so it has to be opened again for the album.
    click(editor->addButton());
    chosen = {picture("a.png"), picture("b.png")};
    click(entry("selectImageAlbum"));
    // The three dialogs are the cancelled photo, the photo taken and the album; only the album
    // allows several files.
    EXPECT_EQ(dialogs, (QList<bool>{false, false, true}));
    EXPECT_EQ(pathsOf(list).mid(2), chosen);
    EXPECT_TRUE(QTest::qWaitFor([this] { return topRoute() == nullptr; }, 2000));
    // The list now holds the old picture, the photo and two from the album.
    EXPECT_EQ(editor->tiles().size(), 4);
}

} // namespace
