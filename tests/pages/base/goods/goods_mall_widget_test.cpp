#include "pages/base/goods/goods_mall_widget.h"

#include "pages/base/goods/goods_video_page.h"
#include "pages/base/goods/mall_fixture.h"
#include "pages/base/goods/mall_panel_widget.h"
#include "platform/file_opener.h"
#include "support/recording_opener.h"
#include "util/device_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/load_image.h"
#include "widgets/media/select_image.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/status_bar.h"

#include <QImageReader>

namespace {

// A missing button or label gives an empty string, so a comparison with the expected caption fails
// with a message instead of crashing the test.
QString labelText(QWidget *button)
{
    auto *label = button ? button->findChild<QLabel *>() : nullptr;
    return label ? label->text() : QString();
}

// The order of the list is kept, so comparing two results checks the sequence of the images as
// well as their presence.
QStringList keysOf(const QList<ImgData> &list)
{
    QStringList out;
    for (const ImgData &img : list)
        out << img.fileKey;
    return out;
}

// Turns a JSON array of strings into a list that can be compared with keysOf() or with literal
// names. The order is kept here too, since the order of the saved photos matters.
QStringList textsOf(const Json &names)
{
    QStringList out;
    for (const auto &n : names)
        out << QString::fromStdString(n.get<std::string>());
    return out;
}

} // namespace

class GoodsMallWidgetTest : public MallFixture
{
protected:
    // The section is built on the first call, so what a test puts into the model before that is
    // already shown. After the test deletes the section, another call would build a new one from
    // *model, so don't call it once the model has been reset.
    GoodsMallWidget *section()
    {
        if (!m_section) {
            m_section = new GoodsMallWidget(*model);
            m_section->setFixedWidth(600);
            place(m_section.data());
        }
        return m_section;
    }
    // The last shown widget of a name inside the section.
    template <class T = QWidget> T *inSection(const QString &name)
    {
        // Hidden matches are skipped and later ones overwrite earlier ones. With no visible match
        // the result is null, which tests use to show that a control is absent.
        settle();
        T *found = nullptr;
        for (T *w : section()->findChildren<T *>(name))
            if (w->isVisible())
                found = w;
        return found;
    }
    QList<QWidget *> allInSection(const QString &name)
    {
        // Tests index this list to reach the buttons of the n-th picture, so they rely on the
        // widgets being found in the order of the column. They use value(i), which gives null past
        // the end where operator[] would assert.
        settle();
        QList<QWidget *> out;
        for (QWidget *w : section()->findChildren<QWidget *>(name))
            if (w->isVisible())
                out << w;
        return out;
    }
    void storedVideo()
    {
        // The stored key is given twice: as the path that is played and as videoKey. When a picked
        // file replaces the path, videoKey still names the stored file, so that the next save can
        // delete it.
        model->goodsInfo.id = 31;
        model->videoData =
            VideoData{ImgSource::net, "goods/42/v.mp4", "", "goods/42/v.mp4", "goods/42/t.png", "goods/42/t.png"};
    }

    // A QPointer turns null when the widget is destroyed, whether by the test or by its parent, so
    // section() can't hand out a dangling pointer.
    QPointer<GoodsMallWidget> m_section;
};

TEST_F(GoodsMallWidgetTest, PickingThreeExtraPhotosBesideFourKeepsFive)
{
    // These files lend only their names, as keys of stored images. The row starts with four of its
    // five places taken.
    for (const QString &path : pictureFiles("old", 4)) {
        ImgData img = ImgData::net(QFileInfo(path).fileName());
        model->extraImgList << img;
    }
    auto *photos = inSection<SelectImageList>("mallExtraPhotos");
    ASSERT_NE(photos, nullptr);
    ASSERT_NE(photos->addButton(), nullptr);
    chosen = pictureFiles("new", 3);
    click(photos->addButton());
    // Four stored and three picked would make seven, but the row stops at five, so just one of the
    // picked files is added.
    EXPECT_EVENTUALLY_EQ(model->extraImgList.size(), 5);
    settle();
    EXPECT_EQ(dialogs, QList<bool>{true});
    EXPECT_EQ(model->extraImgList.last().path, chosen[0]) << "only the first new one finds room";
    // The row is looked up again because the list has changed since, and the earlier pointer may
    // belong to a row that has been replaced.
    photos = inSection<SelectImageList>("mallExtraPhotos");
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->addButton(), nullptr) << "a full row offers no add slot";
}

TEST_F(GoodsMallWidgetTest, DetailImagesOfferMoreBelowSixAndTheSaveRefusesElevenOrMore)
{
    struct Case
    {
        int count;
        bool addMore;
        bool saved;
    };
    // Each count stands for one band: 5 still offers the add-more button, 8 no longer offers it
    // but saves, and 11 is above the limit of 10 and is refused. The button for adding many is
    // expected in each band.
    for (const Case c : {Case{5, true, true}, Case{8, false, true}, Case{11, false, false}}) {
        SCOPED_TRACE(c.count);
        QStringList names;
        for (int i = 0; i < c.count; ++i)
            names << QStringLiteral("goods/42/d%1.jpg").arg(i);
        loadStored(names);
        // The section survives from one round to the next, so it has to read the newly loaded
        // names from the model again.
        section()->refresh();
        EXPECT_EQ(allInSection("mallDetailImage").size(), c.count);
        EXPECT_EQ(inSection("mallDetailAddMore") != nullptr, c.addMore);
        EXPECT_NE(inSection("mallDetailAddMany"), nullptr);
        // Tips and requests pile up across the rounds. Without clearing them, the check at 11
        // images that no save was sent would find the saves of the rounds with 5 and 8.
        ui->tips.clear();
        server.clearRequests();
        EXPECT_EQ(saveGoods(31).has_value(), c.saved);
        if (c.saved) {
            EXPECT_EQ(textsOf(savedBody()["photo_list"]), names);
            EXPECT_TRUE(ui->tips.isEmpty());
        } else {
            // The limit is checked before anything is sent, so a refusal shows as a tip with no
            // request at all.
            EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty());
            EXPECT_EQ(
                ui->tips,
                QStringList{"商城图文详情的图片11张，不能超过10张，可点击不需要的图片后删除，或上传拼接好的图片"});
        }
    }
}

TEST_F(GoodsMallWidgetTest, PickedDetailImagesAreAppendedAndUploadedUnderTheirNamesAfterTheSave)
{
    loadStored({"goods/42/a.jpg"});
    chosen = pictureFiles("detail", 2);
    click(inSection("mallDetailAddMany"));
    EXPECT_EVENTUALLY_EQ(model->detailImgList.size(), 3);
    EXPECT_EQ(allInSection("mallDetailImage").size(), 3);
    // A picked image has a key of its own without a folder. The save puts the folder of the goods
    // before it, so the name sent is "goods/42/" plus this key.
    const QString picked = model->detailImgList[1].fileKey;
    ASSERT_TRUE(saveGoods(31).has_value());
    const QStringList sent = textsOf(savedBody()["photo_list"]);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], "goods/42/a.jpg");
    EXPECT_EQ(sent[1], "goods/42/" + picked);
    // Uploads go on after the save has returned, so the last one is waited for. The next line then
    // checks the earlier picture without waiting, which relies on the files being sent in list
    // order.
    EXPECT_EVENTUALLY(server.requestsTo("cos/" + sent[2]).size() == 1);
    EXPECT_EQ(server.requestsTo("cos/" + sent[1]).size(), 1);
}

TEST_F(GoodsMallWidgetTest, TopAndEndMoveADetailImageAndTheSaveSendsThatOrder)
{
    loadStored({"goods/42/a.jpg", "goods/42/b.jpg", "goods/42/c.jpg"});
    section();
    // From a, b, c, the Top button at index 2 gives c, a, b. The End button at index 1 now belongs
    // to a and gives c, b, a. The buttons are fetched afresh for the second click because the
    // first one redrew the column.
    click(allInSection("mallDetailTop").value(2));
    EXPECT_EQ(keysOf(model->detailImgList), (QStringList{"goods/42/c.jpg", "goods/42/a.jpg", "goods/42/b.jpg"}));
    click(allInSection("mallDetailEnd").value(1));
    EXPECT_EQ(keysOf(model->detailImgList), (QStringList{"goods/42/c.jpg", "goods/42/b.jpg", "goods/42/a.jpg"}));
    QStringList shownOrder;
    for (QWidget *w : allInSection("mallDetailImage"))
        shownOrder << qobject_cast<MallDetailPicture *>(w)->picture()->args().path;
    EXPECT_EQ(shownOrder, keysOf(model->detailImgList)) << "the column is redrawn in the new order";
    ASSERT_TRUE(saveGoods(31).has_value());
    EXPECT_EQ(textsOf(savedBody()["photo_list"]), keysOf(model->detailImgList));
}

TEST_F(GoodsMallWidgetTest, RemovedStoredFilesAreDeletedOnlyOnceTheSaveIsAccepted)
{
    loadStored({"goods/42/a.jpg", "goods/42/b.jpg"});
    storedVideo();
    EXPECT_EQ(labelText(inSection("mallVideoSelect")), "∽ 切换视频");
    // Deleting the video asks for confirmation first, while a detail image further down goes at
    // once. After the yes, the delete button disappears and the select button changes from
    // switching to adding.
    click(inSection("mallVideoDelete"));
    answerConfirm("确认删除视频吗？", true);
    EXPECT_EQ(inSection("mallVideoDelete"), nullptr);
    EXPECT_EQ(labelText(inSection("mallVideoSelect")), "+ 添加视频");
    click(allInSection("mallDetailDelete").value(0));
    EXPECT_TRUE(ui->confirms.isEmpty());
    EXPECT_EQ(visible<ConfirmDialog>("confirmDialog"), nullptr) << "a detail image goes without a question";
    EXPECT_EQ(keysOf(model->detailImgList), QStringList{"goods/42/b.jpg"});
    EXPECT_EQ(startedTo("other/cos/delete"), 0) << "nothing is deleted before the save";

    // A refused save keeps everything for the next one.
    server.onJson("PUT", "base/goods/info", Json{{"retCode", -1}, {"msg", "名称已存在"}});
    // The model is called directly, against the refusing reply set just above. The list of removed
    // files has to outlive this failure, because the accepted save below still deletes all three
    // of them.
    EXPECT_FALSE(QCoro::waitFor(model->saveGoodsInfo(31, Json::object())).has_value());
    EXPECT_EQ(startedTo("other/cos/delete"), 0);

    ASSERT_TRUE(saveGoods(31).has_value());
    const Json body = savedBody();
    // A removed video is sent as empty strings for both fields.
    EXPECT_EQ(body["video"], "");
    EXPECT_EQ(body["video_thumbnail"], "");
    EXPECT_EQ(textsOf(body["photo_list"]), QStringList{"goods/42/b.jpg"});
    // The deletion is a request of its own that follows the save, so it may not have arrived when
    // saveGoods() returns.
    EXPECT_EVENTUALLY(!server.requestsTo("other/cos/delete").isEmpty());
    QStringList deleted = deletedNames();
    // Sorting keeps the check independent of the order in which the names were listed for
    // deletion.
    deleted.sort();
    EXPECT_EQ(deleted, (QStringList{"goods/42/a.jpg", "goods/42/t.png", "goods/42/v.mp4"}));
    // Narrows the request log to saves and deletions. If the last entry is the deletion, it came
    // after the accepted save and not just after the refused one.
    const QStringList order = [this] {
        QStringList out;
        for (const auto &r : server.requests())
            if (r.path == "base/goods/info" || r.path == "other/cos/delete")
                out << r.method + " " + r.path;
        return out;
    }();
    EXPECT_EQ(order.last(), "DELETE other/cos/delete");
}

TEST_F(GoodsMallWidgetTest, RemovalsLeftUnsavedDeleteNothingAndCancellingKeepsTheVideo)
{
    loadStored({"goods/42/a.jpg"});
    storedVideo();
    click(inSection("mallVideoDelete"));
    answerConfirm("确认删除视频吗？", false);
    // Answering no must leave the model as it was, and the delete button has to stay so that the
    // question can be asked again.
    EXPECT_EQ(model->videoData.path, "goods/42/v.mp4") << "no kept the stored video";
    EXPECT_NE(inSection("mallVideoDelete"), nullptr);
    click(inSection("mallVideoDelete"));
    answerConfirm("确认删除视频吗？", true);
    click(allInSection("mallDetailDelete").value(0));
    EXPECT_TRUE(model->detailImgList.isEmpty());
    EXPECT_NE(inSection("mallDetailEmpty"), nullptr);
    // The editor is left without saving: the section and its model go.
    delete m_section.data();
    // The section was built on *model, so it is destroyed before the model is. The checks below
    // then show that going away starts no deletion for the video and the image removed above.
    model.reset();
    settle();
    EXPECT_EQ(startedTo("other/cos/delete"), 0);
    EXPECT_TRUE(server.requestsTo("other/cos/delete").isEmpty());
}

TEST_F(GoodsMallWidgetTest, AVideoOverTenMebibytesIsRefusedAndOneOfExactlyThatSizeTaken)
{
    struct Case
    {
        qint64 bytes;
        bool taken;
    };
    // The limit is inclusive: one byte more is refused, and exactly kMaxVideoBytes is taken.
    for (const Case c :
         {Case{GoodsMallWidget::kMaxVideoBytes + 1, false}, Case{GoodsMallWidget::kMaxVideoBytes, true}}) {
        SCOPED_TRACE(c.bytes);
        // The stored video is put back in each round, so both sizes start from the same state
        // whatever the round before did to the model.
        storedVideo();
        section()->refresh();
        ui->toasts.clear();
        chosen = {fileOfSize(QStringLiteral("clip%1.mp4").arg(c.bytes), c.bytes)};
        click(inSection("mallVideoSelect"));
        if (c.taken) {
            EXPECT_EVENTUALLY_EQ(model->videoData.path, chosen[0]);
            EXPECT_EQ(model->videoData.source, ImgSource::file);
            EXPECT_EQ(model->videoData.fileName, QFileInfo(chosen[0]).fileName());
            EXPECT_EQ(model->videoData.videoKey, "goods/42/v.mp4") << "kept, so that the save deletes it";
            // A thumbnail is optional here: none is accepted, but a path that is set must lead to
            // an existing file.
            EXPECT_TRUE(model->videoData.thumbnailPath.isEmpty() || QFile::exists(model->videoData.thumbnailPath));
            EXPECT_FALSE(toastTexts().contains("视频文件不能大于10M"));
        } else {
            // The toast marks the end of the refusal, so it is waited for before checking that the
            // stored video is untouched.
            EXPECT_EVENTUALLY(toastTexts().contains("视频文件不能大于10M"));
            EXPECT_EQ(model->videoData.path, "goods/42/v.mp4");
            EXPECT_EQ(model->videoData.source, ImgSource::net);
        }
    }
}

TEST_F(GoodsMallWidgetTest, TheSwitchAndTheMinimumOrderEditTheModel)
{
    model->moqCtrl = QStringLiteral("0");
    auto *shelves = inSection<StatusBar>("mallShelves");
    ASSERT_NE(shelves, nullptr);
    EXPECT_EQ(shelves->caption()->text(), "已下架");
    click(shelves->fswitch());
    EXPECT_TRUE(model->shelves);
    EXPECT_EQ(shelves->caption()->text(), "已上架");

    auto *moq = inSection<ItemEditor>("mallMoq");
    ASSERT_NE(moq, nullptr);
    QWidget *field = moq->editor()->field();
    click(field);
    // Selecting the whole text first makes the typed number replace the "0" already in the field
    // instead of being added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeText(field, "12.5");
    EXPECT_EQ(model->moqCtrl, "12.5");
    ASSERT_TRUE(saveGoods(31).has_value());
    // The model keeps the minimum order as the typed text "12.5", while the saved body carries it
    // as the number 12.5.
    EXPECT_EQ(savedBody()["moq"], 12.5);
    EXPECT_EQ(savedBody()["shelves"], true);
}

TEST_F(GoodsMallWidgetTest, DetailPicturesAreAskedForAsWebpAndShown)
{
    // Checked first because without the WebP plugin the picture would never load, and the test
    // would end in a timeout that doesn't name the cause.
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("webp")) << "the image-format plugins are missing";
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    server.onPicture("goods/42/a.jpg", image);
    loadStored({"goods/42/a.jpg"});
    auto *entry = qobject_cast<MallDetailPicture *>(inSection("mallDetailImage"));
    ASSERT_NE(entry, nullptr);
    LoadImage *picture = entry->picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->netUrl().endsWith("/goods/42/a.jpg?imageMogr2/format/webp"))
        << picture->netUrl().toStdString();
    EXPECT_EVENTUALLY(!entry->picture()->image().isNull());
    const auto asked = server.requestsTo("goods/42/a.jpg");
    ASSERT_FALSE(asked.isEmpty());
    // The query is compared in decoded form, so it doesn't matter whether the slash was sent
    // escaped.
    EXPECT_TRUE(asked.last().query.toString(QUrl::FullyDecoded).contains("imageMogr2/format/webp"));
    EXPECT_EQ(entry->picture()->image().size(), QSize(40, 20));
    const QColor centre = entry->picture()->image().pixelColor(20, 10); // WebP is lossy
    EXPECT_GT(centre.blue(), 200);
    EXPECT_LT(centre.red() + centre.green(), 60);
    // The picture is 40 by 20, so its height is half its width: 570 gives 285. A width of 40 would
    // give 20, which the minimum raises to 40.
    EXPECT_EQ(entry->heightForWidth(570), 285) << "the picture sets the entry's height";
    EXPECT_EQ(entry->heightForWidth(40), 40) << "never below 40";
}

TEST_F(GoodsMallWidgetTest, OnADesktopATapOnTheVideoHandsItToTheSystemOrPicksOne)
{
    RecordingOpener opener;
    FileOpener::setForTest(&opener);
    // Works as a scope guard: its deleter frees nothing, since the opener is on the stack, but
    // unregisters it even when an ASSERT leaves the test early. Being declared after the opener,
    // it runs before the opener is destroyed.
    const std::unique_ptr<RecordingOpener, void (*)(RecordingOpener *)> restore(
        &opener, [](RecordingOpener *) { FileOpener::setForTest(nullptr); });
    const QString clip = fileOfSize("clip.mp4", 16);
    struct Case
    {
        const char *name;
        VideoData video;
        QString opened; // none: the video file dialog opens instead
    };
    // A stored key has to become an https address on the picture host, and a picked file a local
    // file URL. With no video the tap opens one file dialog and nothing reaches the opener.
    const Case cases[] = {
        {"a stored video in the browser",
         {ImgSource::net, "goods/42/v.mp4", "", "goods/42/v.mp4", "", ""},
         "https://" + ServerArea::currArea().picHost + "/goods/42/v.mp4"},
        {"a picked file in the player",
         {ImgSource::file, clip, "clip.mp4", "", "", ""},
         QUrl::fromLocalFile(clip).toString()},
        {"no video: pick one", {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both records grow with each tap, so they are emptied to let the counts below speak for
        // one case.
        opener.opened.clear();
        dialogs.clear();
        model->videoData = c.video;
        section()->refresh();
        click(inSection("mallVideoBox"));
        settle();
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(opener.opened.isEmpty());
            EXPECT_EVENTUALLY_EQ(dialogs.size(), 1);
        } else {
            ASSERT_EQ(opener.opened.size(), 1);
            EXPECT_EQ(opener.opened[0].toString(), c.opened);
            EXPECT_TRUE(dialogs.isEmpty());
        }
    }
}

TEST_F(GoodsMallWidgetTest, APhoneLayoutOpensTheVideoPageWithTheVideo)
{
    storedVideo();
    // The player reads its address on this thread, so the picture host is a closed port here.
    ServerArea::currArea().picHost = QStringLiteral("127.0.0.1:9");
    DeviceUtils::setDesktopForTest(false);
    click(inSection("mallVideoBox"));
    GoodsVideoPage *page = nullptr;
    // The condition assigns the page while it polls. It is an EXPECT and not an ASSERT, so the
    // layout override below is reset even when the page never appears.
    EXPECT_EVENTUALLY((page = qobject_cast<GoodsVideoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    DeviceUtils::setDesktopForTest(std::nullopt);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->address(), ServerArea::currArea().picRoot() + "/goods/42/v.mp4");
}

TEST_F(GoodsMallWidgetTest, Pictures)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0x7A, 0x5F));
    server.onPicture("goods/42/a.jpg", image);
    server.onPicture("goods/42/t.png", image);
    server.onPicture("goods/42/s1.jpg", image);
    loadStored({"goods/42/a.jpg"});
    storedVideo();
    model->shelves = true;
    model->extraImgList = {ImgData::net("goods/42/s1.jpg")};
    GoodsSkuImageData sku;
    sku.image = QStringLiteral("goods/42/s1.jpg");
    sku.specName = QStringLiteral("个");
    sku.colorName = QStringLiteral("红");
    model->skuImageList = {sku};
    section();
    // The grab has to wait for the download, or it would show the entry without its picture. The
    // sizes are adjusted afterwards because the loaded picture decides the height of its entry.
    EXPECT_EVENTUALLY(qobject_cast<MallDetailPicture *>(inSection("mallDetailImage"))->picture()->image().isNull() ==
                      false);
    m_section->adjustSize();
    grabTo(m_section, "goods_mall_section");

    auto *panel = new MallPanelWidget(*model);
    panel->setFixedWidth(500);
    place(panel);
    settle();
    panel->adjustSize();
    grabTo(panel, "goods_mall_panel");
}

// Here the panel is built straight from a filled model and isn't refreshed later, so each case
// makes its own.
class MallPanelTest : public MallFixture
{
};

TEST_F(MallPanelTest, ShowsTheShelvingTheCustomersAndTheMinimumOrderAsTheShopHasThem)
{
    struct Case
    {
        bool shelves;
        const char *names;
        const char *moq;
        const char *shelvesLine;
        const char *customersLine;
        const char *moqLine;
    };
    // The first case has customer names but isn't on the shelves, and then the line says there are
    // none. On the shelves, an empty list means that customers aren't limited. A minimum order of
    // "0" reads as no limit, while "5" is shown as it is.
    const Case cases[] = {
        {false, "张三,李四", "0", "上架状态：未上架", "限定客户：无", "起订量：不限制"},
        {true, "", "5", "上架状态：已上架", "限定客户：不限制，全部客户", "起订量：5"},
        {true, "张三", "0", "上架状态：已上架", "限定客户：张三", "起订量：不限制"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.customersLine);
        model->shelves = c.shelves;
        model->shelvesTpNames = QString::fromUtf8(c.names);
        model->moqCtrl = QString::fromUtf8(c.moq);
        auto *panel = place(new MallPanelWidget(*model));
        EXPECT_EQ(panel->findChild<QLabel *>("mallPanelShelves")->text(), QString::fromUtf8(c.shelvesLine));
        EXPECT_EQ(panel->findChild<QLabel *>("mallPanelCustomers")->text(), QString::fromUtf8(c.customersLine));
        EXPECT_EQ(panel->findChild<QLabel *>("mallPanelMoq")->text(), QString::fromUtf8(c.moqLine));
        // The model holds no pictures or video here, so each of the four parts must show its own
        // label for nothing.
        for (const char *none : {"mallPanelExtraNone", "mallPanelSkuNone", "mallPanelVideoNone", "mallPanelDetailNone"})
            EXPECT_NE(panel->findChild<QLabel *>(none), nullptr) << none;
        delete panel;
    }
}

TEST_F(MallPanelTest, ShowsTheSkuPicturesWithTheirNamesAndTheDetailPictures)
{
    GoodsSkuImageData sku;
    sku.image = QStringLiteral("goods/42/s1.jpg");
    sku.specName = QStringLiteral("个");
    sku.sizeName = QStringLiteral("XL");
    model->skuImageList = {sku};
    loadStored({"goods/42/a.jpg", "goods/42/b.jpg"});
    auto *panel = place(new MallPanelWidget(*model));
    auto *row = panel->findChild<SelectImageList *>("mallPanelSku");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->tiles().size(), 1);
    auto *caption = row->tiles()[0]->findChild<QLabel *>("selectImageCaption");
    ASSERT_NE(caption, nullptr);
    // The caption puts the names that are set on lines of their own. The colour isn't set, and it
    // leaves no blank line behind.
    EXPECT_EQ(caption->text(), "个\nXL");
    EXPECT_EQ(panel->findChildren<MallDetailPicture *>("mallPanelDetail").size(), 2);
    EXPECT_EQ(panel->findChild<QLabel *>("mallPanelDetailNone"), nullptr);
}
