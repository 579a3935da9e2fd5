/*
 * Drives the cloud print model against a local HTTP server and checks both what is sent and what
 * the user is shown. The model keeps its device id, key and client in static members, so the
 * fixture resets them and the stored pair around each test. A test stores a pair with bind, or
 * calls init alone, before it lists printers or sends a job; init must come after SetUp has
 * installed the config that points at the local server. Failures are read back from two lists,
 * toasts and tips. The last test stands apart and loads deployment files with good and bad print
 * settings.
 */
#include "model/cloud_print_model.h"

#include "model/model_fixture.h"
#include "support/test_certificates.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/qstring_print.h"

#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>

namespace {

// The toast expected when the service cannot be reached or answers with an HTTP error, and also
// when a job's answer passes the envelope but cannot be accepted.
const QString kFailed = QStringLiteral("云打印服务器连接失败，请稍后重试！");

// Name, id and key vary; the other fields are fixed, so a test may rely on species being 2.
Json printerRow(const char *name, const char *id, const char *key)
{
    return Json{{"MDL", "GP"},  {"driver_name", "GP-58MB"}, {"driver_type", 1},
                {"port", 2},    {"printer_name", name},     {"printer_state", "idle"},
                {"species", 2}, {"device_id", id},          {"device_key", key}};
}

// The total is 1 whatever rows are passed, even none or two, so the expected row counts can only
// come from the row array itself.
Json listAnswer(Json rows)
{
    return Json{{"code", 200}, {"msg", "ok"}, {"data", {{"row", std::move(rows)}, {"total", 1}}}};
}

// The names of a multipart body's parts and the file name of its file part, in the order sent.
struct Parts
{
    QStringList names;
    QMap<QString, QByteArray> values;
    QString fileName;
    QByteArray fileType;
};

// Walks the body from one delimiter to the next. Without a boundary in the header, or at a part
// that is cut short, it stops and gives what it has read so far, so a broken body shows up as
// missing names in the caller's comparison.
Parts partsOf(const StandinServer::Request &r)
{
    Parts out;
    const QByteArray type = r.header("Content-Type");
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return out;
    // The 9 is the length of "boundary=". All that follows is taken as the boundary, so it must be
    // unquoted and the last parameter of the header. In the body each delimiter has two more
    // dashes in front.
    const QByteArray boundary = "--" + type.mid(at + 9);
    qsizetype pos = 0;
    while ((pos = r.body.indexOf(boundary, pos)) >= 0) {
        pos += boundary.size();
        // Two dashes right after the delimiter mark the closing one, with no part behind it.
        if (r.body.mid(pos, 2) == "--")
            break;
        // A blank line ends the part's headers. Both searches are checked together below, before
        // either position is used.
        const qsizetype headEnd = r.body.indexOf("\r\n\r\n", pos);
        const qsizetype next = r.body.indexOf(boundary, headEnd);
        if (headEnd < 0 || next < 0)
            break;
        const QString head = QString::fromUtf8(r.body.mid(pos, headEnd - pos));
        // Skips the 4 bytes of the blank line and drops the CRLF that belongs to the next
        // delimiter. With headEnd at 100 and next at 133 the value is bytes 104 to 130, 133 - 100
        // - 4 - 2 = 27 of them. It stays a byte array because a picture is not text.
        const QByteArray value = r.body.mid(headEnd + 4, next - headEnd - 4 - 2);
        // This pattern also matches inside filename="...", so it relies on the name standing
        // before the file name in the header.
        const auto name = QRegularExpression(QStringLiteral("name=\"([^\"]*)\"")).match(head);
        out.names << name.captured(1);
        out.values.insert(name.captured(1), value);
        const auto file = QRegularExpression(QStringLiteral("filename=\"([^\"]*)\"")).match(head);
        if (file.hasMatch()) {
            out.fileName = file.captured(1);
            const auto ct = QRegularExpression(QStringLiteral("Content-Type: (\\S+)")).match(head);
            out.fileType = ct.captured(1).toUtf8();
        }
        // Goes to the delimiter itself, not past it: the loop condition finds it again and then
        // steps over it.
        pos = next;
    }
    return out;
}

} // namespace

// The client against a stand-in of the cloud print service on 127.0.0.1; the business API's
// stand-in runs beside it and must never be reached.
class CloudPrintModelTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Static state and the stored pair can outlast a test, so both are cleared before as well
        // as after.
        CloudPrintModel::resetForTest();
        Prefs::getInstance().remove(QStringLiteral("cloudDeviceIdKey"));
        // Started before the config is built, since the config takes the server's root address. If
        // this fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(cloud.start());
        // Requests are recorded without this prefix, so the tests name paths such as print/job
        // while the configured address ends in api/.
        cloud.setPathPrefix(QStringLiteral("api/"));
        DeployConfig config = DeployConfig::current();
        config.cloudPrintApiUrl = cloud.root(QStringLiteral("api/"));
        config.cloudPrintApiKey = QStringLiteral("test-api-key");
        DeployConfig::install(config);
    }
    void TearDown() override
    {
        CloudPrintModel::resetForTest();
        Prefs::getInstance().remove(QStringLiteral("cloudDeviceIdKey"));
        ModelFixture::TearDown();
    }

    // Stores the text "id:key" and lets init read it back, so the tests go through the same
    // storage path as a saved binding. The write has to come first, as init takes what is stored
    // at that moment.
    static void bind(const QString &idKey)
    {
        Prefs::getInstance().putString(QStringLiteral("cloudDeviceIdKey"), idKey);
        CloudPrintModel::init();
    }
    static QList<CloudDeviceDataRow> list() { return QCoro::waitFor(CloudPrintModel::printerList()); }
    // An empty optional means that the job failed; an empty list inside it means that it was
    // accepted without rows. Each call takes a fresh file name, and without fields the form holds
    // no printer data.
    static std::optional<QList<CloudDeviceDataRow>> job(const QByteArray &png, Json fields = Json::object())
    {
        return QCoro::waitFor(CloudPrintModel::printJob(png, CloudPrintModel::newJobFileName(), std::move(fields)));
    }

    StandinServer cloud;
};

TEST_F(CloudPrintModelTest, WithoutABoundBoxNothingIsSent)
{
    CloudPrintModel::init();
    EXPECT_TRUE(CloudPrintModel::deviceId.isEmpty());
    EXPECT_TRUE(CloudPrintModel::deviceKey.isEmpty());
    // Capturing starts before the call, or the message about the empty id would be missed. That
    // message goes to the console alone: the user sees no toast.
    ConsoleCapture console;
    EXPECT_TRUE(list().isEmpty());
    EXPECT_TRUE(console.text().contains(QStringLiteral("deviceId为空")));
    EXPECT_TRUE(cloud.requests().isEmpty());
    EXPECT_TRUE(seam->toasts.isEmpty());
}

TEST_F(CloudPrintModelTest, TheStoredTextGivesIdAndKey)
{
    // The id is the piece before the first colon and the key the piece after the last one, so
    // "a:b:c" gives a and c and loses b. Text without a colon serves as both, and empty text
    // leaves both empty.
    const struct
    {
        const char *stored;
        const char *id;
        const char *key;
    } cases[] = {{"abc", "abc", "abc"}, {"box-1:s3cret", "box-1", "s3cret"}, {"", "", ""}, {"a:b:c", "a", "c"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        bind(QString::fromUtf8(c.stored));
        EXPECT_EQ(CloudPrintModel::deviceId, QString::fromUtf8(c.id));
        EXPECT_EQ(CloudPrintModel::deviceKey, QString::fromUtf8(c.key));
    }
    // Sealed in the file, as the key is a credential.
    bind(QStringLiteral("box-1:s3cret-key-9"));
    // Reads the raw file past Prefs, which would hand back the readable value. The entry's name
    // may stand there in clear, its key may not.
    QFile f(Prefs::getInstance().filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    EXPECT_TRUE(file.contains("cloudDeviceIdKey"));
    EXPECT_FALSE(file.contains("s3cret-key-9"));
}

// The list goes to the service alone, with its key and without the business API's signature or
// token; the rows come back carrying the bound box's pair whatever the answer held.
TEST_F(CloudPrintModelTest, PrinterListCarriesTheBoundPair)
{
    Session s = session();
    // A token is set so that the check for an empty Authorization header means something; with no
    // session it would pass anyway.
    s.accessToken = QStringLiteral("business-token");
    setSession(s);
    // One row brings a foreign pair and the other an empty one; both must come back with box-7 and
    // k7, the pair that later jobs are sent with.
    cloud.onJson("GET", "external_api/printer_list",
                 listAnswer(Json::array({printerRow("前台", "other", "other-key"), printerRow("后厨", "", "")})));
    bind(QStringLiteral("box-7:k7"));
    const QList<CloudDeviceDataRow> rows = list();
    ASSERT_EQ(rows.size(), 2);
    for (const auto &r : rows) {
        EXPECT_EQ(r.deviceId, QStringLiteral("box-7"));
        EXPECT_EQ(r.deviceKey, QStringLiteral("k7"));
    }
    EXPECT_EQ(rows[0].printerName, QStringLiteral("前台"));
    EXPECT_EQ(rows[1].species, 2);

    ASSERT_EQ(cloud.requests().size(), 1);
    const auto &r = cloud.requests().first();
    EXPECT_EQ(r.method, QStringLiteral("GET"));
    EXPECT_EQ(r.path, QStringLiteral("external_api/printer_list"));
    // The pair travels in the query, while the service key travels in the ApiKey header.
    EXPECT_EQ(r.queryItems, (QList<QPair<QString, QString>>{{"deviceId", "box-7"}, {"deviceKey", "k7"}}));
    EXPECT_EQ(r.header("ApiKey"), "test-api-key");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_TRUE(r.header("Authorization").isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

// Both values come from a scanned code; a "&", "#" or "=" in them stays inside its own value.
TEST_F(CloudPrintModelTest, ScannedIdAndKeyCannotChangeTheRequest)
{
    cloud.onJson("GET", "external_api/printer_list", listAnswer(Json::array()));
    CloudPrintModel::init();
    // Set directly, after init, because init fills both from the stored text and would overwrite
    // them. Unescaped, this id would add a second deviceKey to the query, and the "#" in the key
    // would cut the rest off as a fragment.
    CloudPrintModel::deviceId = QStringLiteral("id&deviceKey=x");
    CloudPrintModel::deviceKey = QStringLiteral("k#frag?a=b 空");
    list();
    ASSERT_EQ(cloud.requests().size(), 1);
    const auto &r = cloud.requests().first();
    EXPECT_EQ(r.path, QStringLiteral("external_api/printer_list"));
    EXPECT_EQ(r.queryItems, (QList<QPair<QString, QString>>{{"deviceId", "id&deviceKey=x"},
                                                            {"deviceKey", QStringLiteral("k#frag?a=b 空")}}));
}

TEST_F(CloudPrintModelTest, FailuresOfTheListGiveNoRows)
{
    bind(QStringLiteral("box:k"));
    // An HTTP error shows the toast even when, as with http_500, the body holds a good answer with
    // a row. A 200 answer that refuses, cannot be parsed or has no data gives an empty list in
    // silence.
    const struct
    {
        const char *name;
        StandinServer::Reply reply;
        bool toast;
    } cases[] = {
        {"http_500", StandinServer::Reply::json(listAnswer(Json::array({printerRow("p", "", "")})), 500), true},
        {"http_404", StandinServer::Reply::raw("nothing here", 404), true},
        {"refused", StandinServer::Reply::json(Json{{"code", 4001}, {"msg", "设备不存在"}}), false},
        {"not_json", StandinServer::Reply::raw("<html>", 200), false},
        {"no_data", StandinServer::Reply::json(Json{{"code", 200}}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list of toasts grows over the whole test, so without this a toast from an earlier
        // case would be counted again.
        seam->toasts.clear();
        // Registered again on the same path for each case; the reply is copied into the handler,
        // which may run more than once.
        cloud.on("GET", "external_api/printer_list", [reply = c.reply](const auto &) { return reply; });
        EXPECT_TRUE(list().isEmpty());
        EXPECT_EQ(toastTexts(), c.toast ? QStringList{kFailed} : QStringList{});
        EXPECT_TRUE(seam->tips.isEmpty());
    }
}

TEST_F(CloudPrintModelTest, NoAnswerInTimeShowsTheConnectionToast)
{
    bind(QStringLiteral("box:k"));
    // Shortened after bind, which runs init first, so that the test need not wait out the normal
    // limit. The server takes the request and never replies, so only the timeout can end the call.
    CloudPrintModel::client->timeoutMs = 200;
    cloud.on("GET", "external_api/printer_list", [](const auto &) {
        StandinServer::Reply r;
        r.never = true;
        return r;
    });
    EXPECT_TRUE(list().isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{kFailed});
}

TEST_F(CloudPrintModelTest, JobFieldsOfAPrinterAndAPicture)
{
    CloudDeviceDataRow row;
    row.deviceId = QStringLiteral("box-7");
    row.deviceKey = QStringLiteral("k7");
    row.port = 3;
    row.driverName = QStringLiteral("GP-58MB");
    // Compared as text, because the order of the fields is part of the result and numbers must be
    // written as strings. 384 becomes a paper width of 480, which is 1.25 times as much; 1000
    // becomes a length of 1251, one more than 1.25 times 1000.
    const Json f = CloudPrintModel::jobFields(row, 384, 1000);
    EXPECT_EQ(writeJsonText(f),
              R"({"deviceId":"box-7","deviceKey":"k7","devicePort":"3","printerModel":"GP-58MB","dmPaperSize":"0",)"
              R"("jpAutoScale":"4","jpScale":"fit","jpAutoAlign":"z1","dmPaperLength":"1251","dmPaperWidth":"480"})");
}

// One job is one multipart form: the fields in the order given, then the picture as a PNG file
// part named by a fresh UUID.
TEST_F(CloudPrintModelTest, AJobSendsTheFieldsInOrderAndThePicture)
{
    cloud.onJson("POST", "print/job", listAnswer(Json::array({printerRow("前台", "box-7", "k7")})));
    CloudPrintModel::init();
    CloudDeviceDataRow row;
    row.deviceId = QStringLiteral("box-7");
    row.deviceKey = QStringLiteral("k7");
    // The 27 bytes are the 8 of the PNG signature, 15 of text and a final CRLF with two dashes.
    // That ending looks like the start of a delimiter, so it shows whether the picture arrives
    // byte for byte and the form is split in the right place.
    const QByteArray png("\x89PNG\r\n\x1a\n-picture-bytes-\r\n--", 27);
    const auto rows = job(png, CloudPrintModel::jobFields(row, 384, 1000));
    ASSERT_TRUE(rows);
    // Fatal, like the check before it: the next line looks into the optional and then at its first
    // row.
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ((*rows)[0].printerName, QStringLiteral("前台"));

    ASSERT_EQ(cloud.requests().size(), 1);
    const auto &r = cloud.requests().first();
    EXPECT_EQ(r.method, QStringLiteral("POST"));
    EXPECT_EQ(r.path, QStringLiteral("print/job"));
    EXPECT_EQ(r.header("ApiKey"), "test-api-key");
    EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const Parts parts = partsOf(r);
    // The file part must come last, after the ten fields. An ordered list is compared, so a
    // swapped or repeated field fails as well.
    EXPECT_EQ(parts.names,
              (QStringList{"deviceId", "deviceKey", "devicePort", "printerModel", "dmPaperSize", "jpAutoScale",
                           "jpScale", "jpAutoAlign", "dmPaperLength", "dmPaperWidth", "jobFile"}));
    EXPECT_EQ(parts.values.value("dmPaperWidth"), "480");
    EXPECT_EQ(parts.values.value("dmPaperLength"), "1251");
    EXPECT_EQ(parts.values.value("jobFile"), png);
    EXPECT_EQ(parts.fileType, "image/png");
    // Asks for a random UUID in lower case without braces: the third group starts with the version
    // digit 4 and the fourth with 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.png$"))
                    .match(parts.fileName)
                    .hasMatch())
        << parts.fileName.toStdString();
    EXPECT_TRUE(seam->toasts.isEmpty());
    EXPECT_TRUE(seam->tips.isEmpty());
}

// An accepted job may carry no rows at all; it is still accepted, so that its bill is logged.
TEST_F(CloudPrintModelTest, AnAcceptedJobWithoutRowsIsAccepted)
{
    CloudPrintModel::init();
    // The first answer has no data at all, the second has data with an empty row array. Both must
    // give a filled optional with an empty list.
    for (const Json &answer : {Json{{"code", 200}, {"msg", "ok"}}, listAnswer(Json::array())}) {
        SCOPED_TRACE(answer.dump());
        cloud.onJson("POST", "print/job", answer);
        const auto rows = job("png");
        ASSERT_TRUE(rows);
        EXPECT_TRUE(rows->isEmpty());
    }
    EXPECT_TRUE(seam->toasts.isEmpty());
    EXPECT_TRUE(seam->tips.isEmpty());
}

TEST_F(CloudPrintModelTest, FailedJobsTellTheUser)
{
    CloudPrintModel::init();
    // The message goes to one of two places. An answer refused by its envelope, or one that is not
    // JSON, gives a tip with the message and the code, such as 1001 or -1001. An HTTP error, a
    // refusal by the job's own code, or data that is a text where an object is expected gives the
    // connection toast.
    const struct
    {
        const char *name;
        StandinServer::Reply reply;
        QStringList toasts;
        QStringList tips;
    } cases[] = {
        {"refused_code",
         StandinServer::Reply::json(Json{{"code", 1001}, {"msg", "设备不在线"}}),
         {},
         {QStringLiteral("设备不在线，code：1001")}},
        {"not_json", StandinServer::Reply::raw("oops", 200), {}, {QStringLiteral("数据解析错误！，code：-1001")}},
        {"http_500", StandinServer::Reply::raw("down", 500), {kFailed}, {}},
        // The envelope passes (its "retCode"), but the job's own code refuses it.
        {"own_code", StandinServer::Reply::json(Json{{"retCode", 200}, {"code", 500}, {"msg", "x"}}), {kFailed}, {}},
        {"unreadable_data", StandinServer::Reply::json(Json{{"code", 200}, {"data", "rows"}}), {kFailed}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are compared in full below, so each case has to start with both empty.
        seam->toasts.clear();
        seam->tips.clear();
        cloud.on("POST", "print/job", [reply = c.reply](const auto &) { return reply; });
        EXPECT_FALSE(job("png"));
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_EQ(seam->tips, c.tips);
    }
}

TEST_F(CloudPrintModelTest, DisplayTextsOfAPrinterRow)
{
    EXPECT_EQ(CloudPrintModel::getStateStr("idle"), QStringLiteral("空闲"));
    EXPECT_EQ(CloudPrintModel::getStateStr("printing"), QStringLiteral("打印中"));
    EXPECT_EQ(CloudPrintModel::getStateStr("stopped"), QStringLiteral("异常"));
    // A state outside the three known ones falls back to "未知" instead of showing the raw word.
    EXPECT_EQ(CloudPrintModel::getStateStr("offline"), QStringLiteral("未知"));
    EXPECT_EQ(CloudPrintModel::getDriverType(0), QStringLiteral("待适配"));
    EXPECT_EQ(CloudPrintModel::getDriverType(1), QStringLiteral("已适配"));
    EXPECT_EQ(CloudPrintModel::getDriverType(2), QStringLiteral("不支持"));
    // The position in this list is the species number, so the order matters. Numbers outside 0 to
    // 7 must give an empty text, not "未知", which belongs to 0.
    const QStringList specs{"未知", "针式", "小票", "标签", "激光", "喷墨", "热升华", "证卡"};
    for (int i = 0; i < specs.size(); ++i)
        EXPECT_EQ(CloudPrintModel::getSpecs(i), specs[i]);
    EXPECT_EQ(CloudPrintModel::getSpecs(8), QString());
    EXPECT_EQ(CloudPrintModel::getSpecs(-1), QString());

    // An unknown state reads "未知" in every language.
    Language::resetForTest();
    // The language must be loaded before the list is walked, and each change is waited for, since
    // the texts are read right after it.
    QCoro::waitFor(Language::init());
    for (const LanguageItem &lan : Language::lanList()) {
        if (lan.code != QLatin1String("en"))
            continue;
        QCoro::waitFor(Language::changeLan(lan));
        EXPECT_EQ(CloudPrintModel::getStateStr("idle"), QStringLiteral("Idle"));
        EXPECT_EQ(CloudPrintModel::getStateStr("offline"), QStringLiteral("未知"));
    }
    // The language is shared by the whole process; left on English, it would break later tests
    // that expect Chinese texts.
    Language::resetForTest();
}

// Certificates are verified: a service whose certificate no trusted authority signed is not
// talked to, and one whose authority is trusted is.
TEST_F(CloudPrintModelTest, TheServiceCertificateIsVerified)
{
    QTemporaryDir certs;
    makeTestCertificates(certs.path());
    // A fatal assertion inside a helper only leaves that helper, so the test has to ask for the
    // failure and stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    // Gives empty bytes when a file cannot be opened: a fatal assertion cannot be used in a
    // function that returns a value.
    auto read = [&](const char *name) {
        QFile f(certs.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Kept to be put back at the end, and used as the base for both the serving and the trusting
    // configuration.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration serving = before;
    serving.setLocalCertificate(QSslCertificate(read("server.pem")));
    serving.setPrivateKey(QSslKey(read("server.key"), QSsl::Ec));
    StandinServer tls;
    // The server gets its certificate before it starts, so that it listens with TLS from the first
    // connection.
    tls.useTls(serving);
    ASSERT_TRUE(tls.start());
    tls.setPathPrefix(QStringLiteral("api/"));
    tls.onJson("GET", "external_api/printer_list", listAnswer(Json::array({printerRow("p", "", "")})));
    bind(QStringLiteral("box:k"));
    // Points the client at the TLS server after bind, because init belongs to the installed
    // config, which names the plain one.
    CloudPrintModel::client->baseUrl = tls.root(QStringLiteral("api/"));
    ASSERT_TRUE(CloudPrintModel::client->baseUrl.startsWith("https://"));

    EXPECT_TRUE(list().isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{kFailed});
    // The handshake has to fail before the request goes out, so the server must not have seen the
    // device pair or the service key.
    EXPECT_TRUE(tls.requests().isEmpty());

    seam->toasts.clear();
    QSslConfiguration trusting = before;
    trusting.addCaCertificates(QSslCertificate::fromData(read("ca.pem")));
    // This changes the default for the whole process until it is put back below. Use no fatal
    // assertion in between: it would return at once and leave the test authority trusted for later
    // tests.
    QSslConfiguration::setDefaultConfiguration(trusting);
    // A new connection is made for the new trust.
    HttpUtils::instance().manager().clearConnectionCache();
    EXPECT_EQ(list().size(), 1);
    EXPECT_TRUE(seam->toasts.isEmpty());
    // The connection cache is cleared after this too, so that no connection made under the test
    // authority is used again.
    QSslConfiguration::setDefaultConfiguration(before);
    HttpUtils::instance().manager().clearConnectionCache();
}

TEST(CloudPrintDeployTest, TheServiceSettingsAreOptionalAndChecked)
{
    // Ends with a comma, as does each non-empty entry text in the table, and the areas part closes
    // the object without one. The three pieces therefore join to valid JSON even when the middle
    // one is empty, and a rejected case fails by its value, not by its syntax.
    const QByteArray keys = R"("signKey":"0123456789abcdef","aesKey":"0123456789abcdef","aesIv":"0123456789abcdef",)";
    const QByteArray areas =
        R"("areas":{"china":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"},"sgp":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"},"us":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"}})";
    // Leaving the settings out is accepted, but one that is given must hold: plain http is
    // refused, the API address has to end in a slash, and the key has to be a text. The last case
    // uses the raw string delimiter x because its text contains a bracket followed by a quote,
    // which would end a plain raw string.
    const struct
    {
        const char *name;
        const char *entries;
        bool ok;
    } cases[] = {
        {"none", "", true},
        {"all",
         R"("cloudPrintApiUrl":"https://print.example/api/","cloudPrintApiKey":"k","cloudPrintShopUrl":"https://shop.example/box?id=1","cloudPrintTutorialUrl":"https://help.example/setup",)",
         true},
        {"api_plain_http", R"("cloudPrintApiUrl":"http://print.example/api/",)", false},
        {"api_without_slash", R"("cloudPrintApiUrl":"https://print.example/api",)", false},
        {"key_not_text", R"("cloudPrintApiKey":12,)", false},
        {"shop_plain_http", R"("cloudPrintShopUrl":"http://shop.example/",)", false},
        {"tutorial_not_an_address", R"x("cloudPrintTutorialUrl":"javascript:alert(1)",)x", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("deployment.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{" + keys + c.entries + areas + "}");
        // Closed before loading, so that the buffered text is on disk when the loader opens the
        // file by name.
        f.close();
        const auto r = loadDeployConfig(f.fileName());
        // The error is read only when loading failed, as a successful result has none to give.
        EXPECT_EQ(r.ok(), c.ok) << (r.ok() ? std::string() : r.error().message.toStdString());
        // Selects the case with all settings. The case with a numeric key also contains this name,
        // but it does not load and is kept out by the first condition.
        if (r.ok() && QByteArray(c.entries).contains("cloudPrintApiKey")) {
            EXPECT_EQ(r->cloudPrintApiUrl, QStringLiteral("https://print.example/api/"));
            EXPECT_EQ(r->cloudPrintApiKey, QStringLiteral("k"));
            EXPECT_EQ(r->cloudPrintShopUrl, QStringLiteral("https://shop.example/box?id=1"));
            EXPECT_EQ(r->cloudPrintTutorialUrl, QStringLiteral("https://help.example/setup"));
        }
    }
}
