#include "services/cos_fixture.h"
#include "util/qstring_print.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each content is derived from its own name, so a body sent under the wrong name shows up in the
// comparison.
UploadMap bytesMap(const QStringList &names)
{
    UploadMap map;
    for (const QString &n : names)
        map.insert(n, CosContent{("content of " + n).toUtf8()});
    return map;
}

} // namespace

struct ListCase
{
    // Used for the failure output and as the suffix of the test's name, so it must be unique among
    // the cases.
    const char *name;
    QStringList refused;
    QStringList delayed;
    bool expected;
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

// CosFixture already is a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UploadListCase : public CosFixture, public ::testing::WithParamInterface<ListCase>
{
};

// Every transfer is awaited: a refusal of a later, slower transfer still makes the whole false.
TEST_P(UploadListCase, GivesTrueOnlyWhenEveryPutAnswered200)
{
    const QStringList names{"goods/42/a.jpg", "goods/42/b.jpg", "goods/42/c.jpg"};
    for (const QString &n : GetParam().refused)
        refused << n;
    for (const QString &n : GetParam().delayed)
        delayed << n;
    ConsoleCapture console;
    const bool stored = QCoro::waitFor(TencentCos::instance().uploadList(bytesMap(names)));
    EXPECT_EQ(stored, GetParam().expected);

    const auto sent = puts();
    // All three transfers are expected even when one is refused: a failure does not stop the
    // others.
    ASSERT_EQ(sent.size(), 3);
    for (const auto &r : sent) {
        // Drops the leading "cos/" of the store's path: "cos/goods/42/a.jpg" becomes
        // "goods/42/a.jpg", the name that was signed.
        const QString name = r.path.mid(4);
        EXPECT_EQ(r.header("Authorization"), ("sig-" + name).toUtf8()) << name.toStdString();
        EXPECT_EQ(r.body, ("content of " + name).toUtf8());
        EXPECT_TRUE(r.query.isEmpty()) << "the store gets no API signature";
    }
    const auto signs = server.requestsTo("other/cos/sign_list");
    // One request fetches the signatures for the whole list, with the names joined by commas.
    ASSERT_EQ(signs.size(), 1);
    EXPECT_EQ(signs[0].query.queryItemValue("cos_name_list", QUrl::FullyDecoded), names.join(','));
    EXPECT_EQ(signs[0].query.queryItemValue("method"), "PUT");
    EXPECT_EQ(events.first(), "toast:正在上传图片...:4000");
    // The progress toast is dismissed after the transfers whether or not they all succeeded.
    EXPECT_EQ(events.last(), "dismiss");
    EXPECT_EQ(console.text().count("☆☆☆☆上传失败☆☆☆☆:"), GetParam().refused.size());
}

// SecondRefusedLate both refuses and delays b.jpg, so its failure arrives after the others have
// succeeded and must still turn the result to false.
INSTANTIATE_TEST_SUITE_P(Cases, UploadListCase,
                         ::testing::Values(ListCase{"AllStored", {}, {"goods/42/b.jpg"}, true},
                                           ListCase{"SecondRefusedLate", {"goods/42/b.jpg"}, {"goods/42/b.jpg"}, false},
                                           ListCase{"LastRefused", {"goods/42/c.jpg"}, {}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CosFixture, UploadListOfOneRefusedGivesFalse)
{
    refused << "goods/42/a.jpg";
    EXPECT_FALSE(QCoro::waitFor(TencentCos::instance().uploadList(bytesMap({"goods/42/a.jpg"}))));
    EXPECT_EQ(puts().size(), 1);
}

TEST_F(CosFixture, UploadListSendsNothingWithoutEverySignature)
{
    // One of the two signatures is left out of the reply. Not even the object that has its
    // signature may be sent, so a list is not left half stored for this reason.
    dropSignatures = 1;
    EXPECT_FALSE(QCoro::waitFor(TencentCos::instance().uploadList(bytesMap({"goods/42/a.jpg", "goods/42/b.jpg"}))));
    EXPECT_TRUE(puts().isEmpty());
    EXPECT_FALSE(events.contains("dismiss")) << "the toast is left to expire";
}

TEST_F(CosFixture, UploadListOfEmptyMapAsksNothing)
{
    // Nothing to upload counts as success. The toast is still shown and dismissed, but neither the
    // API nor the store is contacted.
    EXPECT_TRUE(QCoro::waitFor(TencentCos::instance().uploadList(UploadMap{})));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(events, QStringList({"toast:正在上传图片...:4000", "dismiss"}));
}

TEST_F(CosFixture, UploadListReadsFilesAndSendsNothingWhenOneIsMissing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.png");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PNGDATA");
    f.close();
    UploadMap map;
    map.insert("goods/42/a.png", CosContent{file});
    // Here the content is a file path instead of bytes. The missing second file also keeps the
    // first from being sent, so files are read before any transfer starts.
    map.insert("goods/42/b.png", CosContent{dir.filePath("missing.png")});
    EXPECT_FALSE(QCoro::waitFor(TencentCos::instance().uploadList(map)));
    EXPECT_TRUE(puts().isEmpty());

    // The same readable file on its own goes through, which shows that the missing one caused the
    // refusal above.
    UploadMap one;
    one.insert("goods/42/a.png", CosContent{file});
    EXPECT_TRUE(QCoro::waitFor(TencentCos::instance().uploadList(one)));
    ASSERT_EQ(puts().size(), 1);
    EXPECT_EQ(puts()[0].body, "PNGDATA");
}

TEST_F(CosFixture, UploadOfOneObject)
{
    ConsoleCapture console;
    EXPECT_TRUE(QCoro::waitFor(TencentCos::instance().upload("firm/42/x.png", QByteArray("abc"))));
    ASSERT_EQ(puts().size(), 1);
    EXPECT_EQ(puts()[0].path, "cos/firm/42/x.png");
    EXPECT_EQ(puts()[0].header("Authorization"), "sig-firm/42/x.png");
    const auto sign = server.requestsTo("other/cos/sign");
    // A single object uses its own signing path, with one name under `cos_name`, not the list
    // request.
    ASSERT_EQ(sign.size(), 1);
    EXPECT_EQ(sign[0].query.queryItemValue("cos_name", QUrl::FullyDecoded), "firm/42/x.png");
    EXPECT_EQ(sign[0].query.queryItemValue("method"), "PUT");
    EXPECT_TRUE(console.text().contains("firm/42/x.png ☆☆☆☆上传成功！☆☆☆☆"));

    refused << "firm/42/y.png";
    EXPECT_FALSE(QCoro::waitFor(TencentCos::instance().upload("firm/42/y.png", QByteArray("abc"))));
    // `events` has not been cleared since the start, so this covers the successful upload as well:
    // neither outcome shows a toast.
    EXPECT_TRUE(events.isEmpty()) << "a refused transfer shows no toast";
}

TEST_F(CosFixture, UploadWithoutContentOrSignature)
{
    EXPECT_FALSE(QCoro::waitFor(TencentCos::instance().upload("firm/42/x.png", std::nullopt)));
    EXPECT_EQ(events, QStringList{"toast:没有传入图片数据！:4000"});
    EXPECT_TRUE(server.requests().isEmpty());

    events.clear();
    // The API reports success here but gives no signature, which has to be treated like a failed
    // signing.
    server.onJson("GET", "other/cos/sign", ok(Json::object()));
    EXPECT_FALSE(QCoro::waitFor(TencentCos::instance().upload("firm/42/x.png", QByteArray("abc"))));
    EXPECT_EQ(events, QStringList{"toast:请求签名失败！:4000"});
    EXPECT_TRUE(puts().isEmpty());
}

TEST_F(CosFixture, RemoveAsksTheApi)
{
    // An empty list gives false without a request, unlike uploadList, where an empty map gives
    // true.
    EXPECT_FALSE(QCoro::waitFor(TencentCos::instance().remove({})));
    EXPECT_TRUE(server.requests().isEmpty());

    EXPECT_TRUE(QCoro::waitFor(TencentCos::instance().remove({"goods/42/a.jpg", "goods/42/b.jpg"})));
    const auto del = server.requestsTo("other/cos/delete");
    ASSERT_EQ(del.size(), 1);
    EXPECT_EQ(del[0].method, "DELETE");
    EXPECT_EQ(del[0].bodyJson(), (Json{{"cos_name_list", {"goods/42/a.jpg", "goods/42/b.jpg"}}}));

    server.onJson("DELETE", "other/cos/delete", Json{{"retCode", -1}, {"msg", "refused"}});
    EXPECT_FALSE(QCoro::waitFor(TencentCos::instance().remove({"goods/42/a.jpg"})));
    // The text of the toast is the `msg` of the API's reply.
    EXPECT_EQ(events, QStringList{"toast:refused:8000"});
}

TEST_F(CosFixture, SignListOfEmptyListAsksNothing)
{
    auto signs = QCoro::waitFor(TencentCos::instance().getCosSignList({}));
    // An empty list gives a present but empty result; a reply without the signatures, as below,
    // gives no value at all. Callers can tell the two apart.
    ASSERT_TRUE(signs);
    EXPECT_TRUE(signs->isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());

    server.onJson("GET", "other/cos/sign_list", ok(Json{{"other", 1}}));
    EXPECT_FALSE(QCoro::waitFor(TencentCos::instance().getCosSignList({"a"})));
}

TEST_F(CosFixture, TransfersFollowTheCurrentArea)
{
    ServerArea::list()[1].cosUrl = server.root(QStringLiteral("cos/sgp"));
    ServerArea::changeArea(ServerArea::list()[1]);
    http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
    EXPECT_TRUE(QCoro::waitFor(TencentCos::instance().upload("firm/42/x.png", QByteArray("abc"))));
    ASSERT_EQ(puts().size(), 1);
    EXPECT_EQ(puts()[0].path, "cos/sgp/firm/42/x.png");
}
