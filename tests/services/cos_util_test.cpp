#include "services/cos_fixture.h"
#include "util/qstring_print.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// folder/42/<lower-case UUID v4>.ext
bool isNewName(const QString &name, const QString &folder, const QString &ext)
{
    // The 4 that opens the third group is the UUID version and [89ab] opens the fourth as its
    // variant, so a name made of other random hex digits fails. The folder part accepts slashes,
    // which "sys/feedback" needs.
    static const QRegularExpression re(
        QStringLiteral("^([a-z/]+)/42/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.(\\w+)$"));
    const auto m = re.match(name);
    return m.hasMatch() && m.captured(1) == folder && m.captured(2) == ext;
}

// The path is optional because the cases use both an absent path and an empty one. The extension
// defaults to jpg whatever the path says, so a picture given a .png path still gets a jpg name
// from getCosData.
ImgData img(ImgSource source, std::optional<QString> path, QString fileKey, std::optional<QByteArray> bytes = {},
            std::optional<QString> ext = QStringLiteral("jpg"))
{
    ImgData d;
    d.source = source;
    d.path = std::move(path);
    d.fileKey = std::move(fileKey);
    d.bytes = std::move(bytes);
    d.exName = std::move(ext);
    return d;
}

} // namespace

// One picture and what getCosData should make of it. When queued and keyKept are both false, the
// picture was cleared and its fileKey must end up empty.
struct PrepCase
{
    const char *name;
    ImgData picture;
    QStringList deleted; // expected delete list
    bool queued;         // a new name was queued for upload
    bool keyKept;        // fileKey unchanged
};

// GoogleTest finds this overload by argument lookup and prints the case name on a failure instead
// of the raw bytes of the struct.
void PrintTo(const PrepCase &c, std::ostream *os)
{
    *os << c.name;
}

class GetCosData : public CosFixture, public ::testing::WithParamInterface<PrepCase>
{
};

TEST_P(GetCosData, QueuesWhatChanged)
{
    // A copy, because getCosData rewrites fileKey and the parameter is const.
    ImgData picture = GetParam().picture;
    const QString old = picture.fileKey;
    QStringList deleteList;
    UploadMap map;
    ImageUtils::getCosData(deleteList, picture, "goods", map);
    EXPECT_EQ(deleteList, GetParam().deleted);
    if (GetParam().keyKept)
        EXPECT_EQ(picture.fileKey, old);
    if (GetParam().queued) {
        ASSERT_EQ(map.size(), 1);
        // The queued name and the key left in the picture must be the same string; otherwise the
        // record would name an object that was never uploaded.
        EXPECT_EQ(map.names()[0], picture.fileKey);
        EXPECT_NE(picture.fileKey, old);
        EXPECT_TRUE(isNewName(picture.fileKey, "goods", "jpg")) << picture.fileKey.toStdString();
    } else {
        EXPECT_TRUE(map.isEmpty());
        if (!GetParam().keyKept)
            EXPECT_TRUE(picture.fileKey.isEmpty());
    }
}

// StoredReplacedByFile shows the full path: the old key goes to the delete list, a new name is
// queued and fileKey changes to it. NewBytes has no old key, so its delete list stays empty.
// FileWithoutPath has nothing to send and counts as unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetCosData,
    ::testing::Values(
        PrepCase{"NetLeftAlone", img(ImgSource::net, "goods/42/old.jpg", "goods/42/old.jpg"), {}, false, true},
        PrepCase{"AssetLeftAlone", img(ImgSource::asset, "none_goods", ""), {}, false, true},
        PrepCase{"StoredReplacedByFile",
                 img(ImgSource::file, "/tmp/new.jpg", "goods/42/old.jpg"),
                 {"goods/42/old.jpg"},
                 true,
                 false},
        PrepCase{"StoredCleared", img(ImgSource::net, "", "goods/42/old.jpg"), {"goods/42/old.jpg"}, false, false},
        PrepCase{"NewBytes", img(ImgSource::bytes, std::nullopt, "", QByteArray("x")), {}, true, false},
        PrepCase{"FileWithoutPath", img(ImgSource::file, "", ""), {}, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CosFixture, GetCosListDataRemovesClearedAndNamesNewItems)
{
    // Four items: one kept, one cleared (no path but still a key), and two new ones whose keys are
    // bare names without folder or firm.
    QList<ImgData> list{
        img(ImgSource::net, "goods/42/keep.jpg", "goods/42/keep.jpg"),
        img(ImgSource::net, std::nullopt, "goods/42/gone.jpg"),
        img(ImgSource::file, "/tmp/p1.png", "11111111-1111-4111-8111-111111111111.png"),
        img(ImgSource::bytes, std::nullopt, "22222222-2222-4222-8222-222222222222.jpg", QByteArray("b")),
    };
    QStringList deleteList;
    UploadMap map;
    const QStringList names = ImageUtils::getCosListData(deleteList, "goods", list, map);
    EXPECT_EQ(deleteList, QStringList{"goods/42/gone.jpg"});
    // New items keep the bare name they came with and only gain the "goods/42/" prefix, unlike
    // getCosData, which makes up a new one.
    EXPECT_EQ(names, QStringList({"goods/42/keep.jpg", "goods/42/11111111-1111-4111-8111-111111111111.png",
                                  "goods/42/22222222-2222-4222-8222-222222222222.jpg"}));
    // The cleared item is taken out of the caller's list too, so the list and the returned names
    // stay in step at three.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(map.names(), names.mid(1));
    // A file is queued by its path and a picture in memory by its bytes, hence the two variant
    // types.
    EXPECT_EQ(std::get<QString>(*map.find(names[1])), "/tmp/p1.png");
    EXPECT_EQ(std::get<QByteArray>(*map.find(names[2])), "b");

    // A picked picture that an earlier save already stored goes up again under a name of its own.
    QList<ImgData> again{img(ImgSource::file, "/tmp/p1.png", names[1])};
    UploadMap second;
    const QStringList renamed = ImageUtils::getCosListData(deleteList, "goods", again, second);
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_TRUE(isNewName(renamed[0], "goods", "png")) << renamed[0].toStdString();
    EXPECT_NE(renamed[0], names[1]);
    EXPECT_EQ(second.names(), renamed);
}

TEST_F(CosFixture, GetCosVideoData)
{
    {
        // Net source with empty paths but both keys set: video and thumbnail were cleared, so both
        // keys are due for deletion and then emptied.
        VideoData v{ImgSource::net, "", "", "goods/42/v.mp4", "", "goods/42/t.png"};
        QStringList del;
        UploadMap map;
        ImageUtils::getCosVideoData(del, map, v);
        EXPECT_EQ(del, QStringList({"goods/42/v.mp4", "goods/42/t.png"}));
        EXPECT_TRUE(v.videoKey.isEmpty() && v.thumbnailKey.isEmpty() && map.isEmpty());
    }
    {
        VideoData v{ImgSource::net, "", "", "goods/42/v.mp4", "", ""};
        QStringList del;
        UploadMap map;
        ImageUtils::getCosVideoData(del, map, v);
        EXPECT_EQ(del, QStringList{"goods/42/v.mp4"}) << "an absent thumbnail is not queued";
    }
    {
        // The file name holds two dots on purpose: the extension must come from the last one,
        // giving "mov" and not "new.mov".
        VideoData v{ImgSource::file,  "/tmp/clip.new.mov", "clip.new.mov",
                    "goods/42/v.mp4", "/tmp/th.png",       "goods/42/t.png"};
        QStringList del;
        UploadMap map;
        ImageUtils::getCosVideoData(del, map, v);
        EXPECT_EQ(del, QStringList({"goods/42/v.mp4", "goods/42/t.png"}));
        EXPECT_TRUE(isNewName(v.videoKey, "goods", "mov")) << v.videoKey.toStdString();
        EXPECT_TRUE(isNewName(v.thumbnailKey, "goods", "png"));
        // Cutting at the first dot leaves folder, firm and UUID, so this compares the UUIDs; the
        // full names would differ by extension alone.
        EXPECT_NE(v.videoKey.section('.', 0, 0), v.thumbnailKey.section('.', 0, 0));
        EXPECT_EQ(map.names(), QStringList({v.videoKey, v.thumbnailKey}));
        EXPECT_EQ(std::get<QString>(*map.find(v.videoKey)), "/tmp/clip.new.mov");
    }
    {
        // Paths equal to their keys mean nothing changed, so nothing is deleted or queued.
        VideoData v{ImgSource::net, "goods/42/v.mp4", "", "goods/42/v.mp4", "goods/42/t.png", "goods/42/t.png"};
        QStringList del;
        UploadMap map;
        ImageUtils::getCosVideoData(del, map, v);
        EXPECT_TRUE(del.isEmpty() && map.isEmpty());
        EXPECT_EQ(v.videoKey, "goods/42/v.mp4");
    }
}

TEST_F(CosFixture, UpLoadImageWithoutWaitAnswersBeforeTheTransfer)
{
    ImgData p = img(ImgSource::bytes, std::nullopt, "license/42/old.jpg", QByteArray("scan"));
    const auto name = QCoro::waitFor(ImageUtils::upLoadImage(p, "license"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(isNewName(*name, "license", "jpg"));
    EXPECT_TRUE(puts().isEmpty()) << "the name comes back before the transfer";
    // The transfer goes on after the name was returned, so the event loop has to run until both
    // the upload and the removal of the replaced picture have reached the server.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return puts().size() == 1 && !server.requestsTo("other/cos/delete").isEmpty(); }, 5000));
    EXPECT_EQ(puts()[0].path, "cos/" + *name);
    EXPECT_EQ(server.requestsTo("other/cos/delete")[0].bodyJson(), (Json{{"cos_name_list", {"license/42/old.jpg"}}}));
    EXPECT_EQ(events.first(), "toast:正在上传图片...:5000");
}

TEST_F(CosFixture, UpLoadImageOtherCases)
{
    // Three answers to tell apart: the existing key for an unchanged picture, nullopt when there
    // is nothing to upload, and an empty name when a stored picture was cleared.
    EXPECT_EQ(QCoro::waitFor(ImageUtils::upLoadImage(img(ImgSource::net, "a", "goods/42/a.jpg"), "goods")),
              "goods/42/a.jpg");
    EXPECT_EQ(QCoro::waitFor(ImageUtils::upLoadImage(img(ImgSource::file, "", ""), "goods")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(ImageUtils::upLoadImage(img(ImgSource::net, "", "goods/42/a.jpg"), "goods")), "");
    const auto waited =
        QCoro::waitFor(ImageUtils::upLoadImage(img(ImgSource::bytes, {}, "", QByteArray("z")), "sys/feedback", true));
    ASSERT_TRUE(waited);
    EXPECT_TRUE(isNewName(*waited, "sys/feedback", "jpg"));
    EXPECT_EQ(puts().size(), 1) << "with wait the transfer is over";
    // A waited transfer that failed names nothing the caller could store.
    EXPECT_EQ(QCoro::waitFor(ImageUtils::upLoadImage(img(ImgSource::file, QStringLiteral("/nonexistent/scan.jpg"), ""), "license", true)),
              std::nullopt);
    // The count is still 1 because the missing file could not be read, so no PUT was sent for it.
    EXPECT_EQ(puts().size(), 1);
}

// The new pictures are stored first, the record naming them is written second, and the objects it
// no longer names go only after both: a failed upload writes nothing (and is told), a refused
// record takes the fresh uploads away again, and nothing the record still names is deleted.
TEST_F(CosFixture, SaveOrderUploadsFirstWritesSecondDeletesLast)
{
    enum class Outcome
    {
        Saved,
        RecordRefused,
        UploadFailed
    };
    for (const Outcome outcome : {Outcome::Saved, Outcome::RecordRefused, Outcome::UploadFailed}) {
        SCOPED_TRACE(int(outcome));
        // The requests, events and refused names of the previous pass have to go, since order()
        // lists the entire log and a refused name would remain refused.
        server.clearRequests();
        events.clear();
        refused.clear();
        ImgData main = img(ImgSource::file, "/dev/null", "goods/42/old.jpg");
        QList<ImgData> pictures{
            img(ImgSource::net, std::nullopt, "goods/42/gone.jpg"),
            img(ImgSource::bytes, std::nullopt, "33333333-3333-4333-8333-333333333333.png", QByteArray("png"))};
        QStringList deleteList;
        UploadMap map;
        // Both planning calls share deleteList and map, so one save covers the main picture and
        // the list. Main comes first, which fixes the order of the names in the delete request
        // checked below.
        ImageUtils::getCosData(deleteList, main, "goods", map);
        const QStringList names = ImageUtils::getCosListData(deleteList, "goods", pictures, map);
        const QStringList fresh = map.names();
        ASSERT_EQ(fresh.size(), 2);
        // Refusing the last name leaves the first upload accepted, so this pass has an object in
        // the store that needs removing.
        if (outcome == Outcome::UploadFailed)
            refused.insert(fresh.last());
        const bool writeOk = outcome != Outcome::RecordRefused;
        server.onJson("POST", "base/goods/info", writeOk ? ok() : Json{{"retCode", -1}, {"msg", "no"}});

        // The lambda captures by reference, and the coroutine uses those captures after it
        // resumes; write and the locals stay alive because waitFor blocks until the save is over.
        auto write = [&]() -> QCoro::Task<bool> {
            // main.fileKey already holds the new name here: names are settled while planning,
            // before any transfer.
            Json body{{"img", main.fileKey.toStdString()}, {"img_list", names.join(',').toStdString()}};
            const auto answer = co_await apiRequest<Json>(Method::POST, "base/goods/info", Json::object(),
                                                          std::move(body), {.failure = FailureShown::ByCaller});
            co_return answer.ok;
        };
        const auto result = QCoro::waitFor(ImageUtils::saveWithPictures(write, deleteList, map));
        EXPECT_EQ(result.uploaded, outcome != Outcome::UploadFailed);
        EXPECT_EQ(result.written, outcome == Outcome::Saved);
        EXPECT_EQ(result.saved(), outcome == Outcome::Saved);
        const auto deletes = server.requestsTo("other/cos/delete");
        switch (outcome) {
        case Outcome::Saved:
            // One sign_list request covers both uploads, and DELETE comes after the POST.
            EXPECT_EQ(order(), QStringList({"GET other/cos/sign_list", "PUT cos", "PUT cos", "POST base/goods/info",
                                            "DELETE other/cos/delete"}));
            EXPECT_EQ(QString::fromStdString(server.requestsTo("base/goods/info")[0].bodyJson()["img"].get<std::string>()),
                      main.fileKey);
            ASSERT_EQ(deletes.size(), 1);
            EXPECT_EQ(deletes[0].bodyJson(), (Json{{"cos_name_list", {"goods/42/old.jpg", "goods/42/gone.jpg"}}}));
            break;
        case Outcome::RecordRefused:
            // The same sequence as for a saved record, but the delete now carries the fresh names
            // instead of the old ones.
            EXPECT_EQ(order(), QStringList({"GET other/cos/sign_list", "PUT cos", "PUT cos", "POST base/goods/info",
                                            "DELETE other/cos/delete"}));
            ASSERT_EQ(deletes.size(), 1);
            EXPECT_EQ(deletes[0].bodyJson(), (Json{{"cos_name_list", jsonOf(fresh)}})) << "the old ones stay";
            break;
        case Outcome::UploadFailed:
            // No record is written after a failed upload. Both fresh names are deleted, including
            // the one the store refused.
            EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty());
            ASSERT_EQ(deletes.size(), 1);
            EXPECT_EQ(deletes[0].bodyJson(), (Json{{"cos_name_list", jsonOf(fresh)}})) << "the old ones stay";
            EXPECT_TRUE(events.contains(QStringLiteral("tips:图片上传失败，请重试")))
                << events.join(u'|').toStdString();
            break;
        }
    }
}
