/*
 * Loads the shipped deployment file, the test one and files written into temporary directories,
 * and checks either the fields read or the error message. Two macros supply valid pieces of JSON,
 * so a case can isolate a single wrong member. One parameterised suite feeds in unusable contents,
 * another decides between two places for the file. Plain tests cover the optional fields and the
 * environment variable that replaces the API root; that variable belongs to the whole process, so
 * its test unsets it at the end.
 */
#include "network/deploy_config.h"

#include <gtest/gtest.h>

#include "support/test_paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(DeployConfigTest, ShippedAndTestFilesLoad)
{
    auto shipped = loadDeployConfig(sourcePath(QStringLiteral("/assets/deployment.json")));
    // Has to be an ASSERT: the lines below dereference the result, which holds no configuration
    // after a failure.
    ASSERT_TRUE(shipped.ok()) << shipped.error().message.toStdString();
    // The areas are read by position, so the count is settled before index 2 is touched.
    ASSERT_EQ(shipped->areas.size(), 3);
    EXPECT_EQ(shipped->areas[0].server, "china");
    EXPECT_TRUE(shipped->areas[2].apiUrl.startsWith("https://"));

    auto t = loadDeployConfig(testDataPath(QStringLiteral("/network/deployment.json")));
    ASSERT_TRUE(t.ok()) << t.error().message.toStdString();
    EXPECT_EQ(t->signKey.size(), 16);
    EXPECT_EQ(t->areas[1].cosUrl, "http://127.0.0.1:9/cos-sgp");
}

// One file the loader must refuse. The name becomes part of the generated test name, so it must be
// unique and made of letters and digits.
struct BadFile
{
    const char *name;
    const char *text; // nullptr: the file does not exist
};

// GoogleTest finds this by argument type and prints the name in its output instead of the bytes of
// the struct.
void PrintTo(const BadFile &b, std::ostream *os)
{
    *os << b.name;
}

class DeployConfigBadFile : public ::testing::TestWithParam<BadFile>
{
};

// Every unusable file stops with a message that names the file.
TEST_P(DeployConfigBadFile, FailsNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deployment.json"));
    // With a null text nothing is created, and the loader meets a path without a file.
    if (GetParam().text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // f is closed at the end of this block, which flushes the text to disk before the loader
        // opens the same path.
        f.write(GetParam().text);
    }
    auto r = loadDeployConfig(path);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.contains(path)) << r.error().message.toStdString();
}

// Has no comma at its end, so it goes last in the object. All three areas are needed: MissingArea
// below leaves out two of them and must fail.
#define AREAS_OK                                                                                                       \
    R"("areas":{"china":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"},"sgp":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"},"us":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"}})"
// Ends in a comma, so another member must follow; NoAreas adds "x":1 for that reason and stays
// valid JSON.
#define KEYS_OK R"("signKey":"0123456789abcdef","aesKey":"0123456789abcdef","aesIv":"0123456789abcdef",)"

// A member that may be absent must still have the right form when present: "privacyUrl":null
// fails, while a file without that key loads. The last two cases change one character sequence in
// the china area and leave the other areas valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeployConfigBadFile,
    ::testing::Values(
        BadFile{"Missing", nullptr}, BadFile{"NotJson", "{signKey"}, BadFile{"NotObject", "[1]"},
        BadFile{"ShortKey",
                R"({"signKey":"short","aesKey":"0123456789abcdef","aesIv":"0123456789abcdef",)" AREAS_OK "}"},
        BadFile{"NonAsciiIv",
                R"({"signKey":"0123456789abcdef","aesKey":"0123456789abcdef","aesIv":"0123456789abcd中",)" AREAS_OK
                "}"},
        BadFile{"NoAreas", "{" KEYS_OK R"("x":1})"},
        BadFile{"DemoCodeNotText", "{" KEYS_OK R"("demoAccountCode":5,)" AREAS_OK "}"},
        BadFile{"AgreementNotText", "{" KEYS_OK R"("agreementUrl":["a"],)" AREAS_OK "}"},
        BadFile{"PrivacyNotText", "{" KEYS_OK R"("privacyUrl":null,)" AREAS_OK "}"},
        BadFile{"WebsiteWithPath", "{" KEYS_OK R"("makerWebsiteHost":"w.example/x",)" AREAS_OK "}"},
        BadFile{"VideoOutOfItsFolder", "{" KEYS_OK R"("featureVideoFile":"../secret.mp4",)" AREAS_OK "}"},
        BadFile{"NoticeNotList", "{" KEYS_OK R"("makerLegalNotice":"one line",)" AREAS_OK "}"},
        BadFile{"HistoryNotHttps", "{" KEYS_OK R"("versionHistoryUrl":"ftp://w.example/v",)" AREAS_OK "}"},
        BadFile{"MissingArea",
                "{" KEYS_OK R"("areas":{"china":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"}}})"},
        BadFile{
            "PlainHttpOutsideLoopback",
            "{" KEYS_OK
            R"("areas":{"china":{"apiUrl":"http://a/","picHost":"p","cosUrl":"https://c"},"sgp":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"},"us":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"}}})"},
        BadFile{
            "CosWithSlash",
            "{" KEYS_OK
            R"("areas":{"china":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c/"},"sgp":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"},"us":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"}}})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DeployConfigTest, DevApiRootOnlyOnLoopback)
{
    qputenv("ERP_DEV_API_ROOT", "http://127.0.0.1:8080");
    // The root comes back with a closing slash: one is added here, and the one already present in
    // the next value is not doubled.
    EXPECT_EQ(devApiRootOverride(), "http://127.0.0.1:8080/");
    qputenv("ERP_DEV_API_ROOT", "http://localhost:8080/x/");
    EXPECT_EQ(devApiRootOverride(), "http://localhost:8080/x/");
    qputenv("ERP_DEV_API_ROOT", "http://10.0.0.1:8080/");
    EXPECT_EQ(devApiRootOverride(), "");
    // Begins like a loopback address but names another host, so a comparison of the prefix alone
    // would let it through.
    qputenv("ERP_DEV_API_ROOT", "http://127.0.0.1.evil.example/");
    EXPECT_EQ(devApiRootOverride(), "");
    // Serves as the last case, variable not set, and also keeps the value from leaking into later
    // tests of the process.
    qunsetenv("ERP_DEV_API_ROOT");
    EXPECT_EQ(devApiRootOverride(), "");
}

TEST(DeployConfigTest, DemoAccountCodeIsOptional)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deployment.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{" KEYS_OK R"("demoAccountCode":"demo01",)" AREAS_OK "}");
    // f lives until the end of the test, so it is closed by hand; otherwise the text could still
    // sit in its buffer during the load.
    f.close();
    auto r = loadDeployConfig(path);
    ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
    EXPECT_EQ(r->demoAccountCode, "demo01");

    auto t = loadDeployConfig(testDataPath(QStringLiteral("/network/deployment.json")));
    ASSERT_TRUE(t.ok());
    // A missing code leaves the field empty and does not fail the load.
    EXPECT_TRUE(t->demoAccountCode.isEmpty());
}

TEST(DeployConfigTest, PublicPagesAreOptional)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deployment.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "{" KEYS_OK
        R"("agreementUrl":"https://w.example/agreement.html","privacyUrl":"https://w.example/privacy.html",)" AREAS_OK
        "}");
    f.close();
    auto r = loadDeployConfig(path);
    ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
    EXPECT_EQ(r->agreementUrl, "https://w.example/agreement.html");
    EXPECT_EQ(r->privacyUrl, "https://w.example/privacy.html");

    auto shipped = loadDeployConfig(sourcePath(QStringLiteral("/assets/deployment.json")));
    ASSERT_TRUE(shipped.ok()) << shipped.error().message.toStdString();
    EXPECT_FALSE(shipped->makerWebsiteHost.isEmpty());
    // Tied to the shipped file: adding or removing a line of the notice there means changing this
    // number.
    EXPECT_EQ(shipped->makerLegalNotice.size(), 2);
    EXPECT_FALSE(shipped->featureVideoFile.isEmpty());

    auto t = loadDeployConfig(testDataPath(QStringLiteral("/network/deployment.json")));
    ASSERT_TRUE(t.ok());
    EXPECT_TRUE(t->agreementUrl.isEmpty());
    EXPECT_TRUE(t->privacyUrl.isEmpty());
}

TEST(DeployConfigTest, LooksBesideTheProgramFirstThenInTheSourceTree)
{
    // The order matters, since the loader takes the first place that has a file.
    const QStringList places = deployConfigPlaces();
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0], QCoreApplication::applicationDirPath() + "/assets/deployment.json");
    // Compared in canonical form, because two spellings of one path can differ by links or dot
    // segments.
    EXPECT_EQ(QFileInfo(places[1]).canonicalFilePath(),
              QFileInfo(sourcePath(QStringLiteral("/assets/deployment.json"))).canonicalFilePath());
}

// Contents for the two places and the expected result. Each good file carries a different code, so
// demo tells which of them was read.
struct PlacesCase
{
    const char *name;
    const char *first;  // nullptr: no file there
    const char *second; // nullptr: no file there
    const char *demo;   // the code of the file read; nullptr: the load fails
};

void PrintTo(const PlacesCase &c, std::ostream *os)
{
    *os << c.name;
}

class DeployConfigPlaces : public ::testing::TestWithParam<PlacesCase>
{
};

// The code is joined to its neighbours as adjacent literals, so the argument must be a string
// literal, not a variable.
#define GOOD_FILE(code) "{" KEYS_OK R"("demoAccountCode":")" code R"(",)" AREAS_OK "}"

TEST_P(DeployConfigPlaces, ReadsTheFirstFileThereAndNamesWhatWasLookedAt)
{
    const PlacesCase c = GetParam();
    QTemporaryDir dir;
    const QStringList places{dir.filePath("beside/assets/deployment.json"), dir.filePath("source/deployment.json")};
    const char *texts[] = {c.first, c.second};
    for (int i = 0; i < 2; ++i) {
        if (!texts[i])
            continue;
        // QFile does not create missing directories, so they are made before the open.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(places[i]).absolutePath()));
        QFile f(places[i]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texts[i]);
    }
    auto r = loadDeployConfigFrom(places);
    if (c.demo) {
        ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
        EXPECT_EQ(r->demoAccountCode, c.demo);
        return;
    }
    ASSERT_FALSE(r.ok());
    const QString msg = r.error().message;
    // A file that is there is the one named; when none is, every place looked at is named.
    EXPECT_EQ(msg.contains(places[0]), c.first != nullptr || c.second == nullptr) << msg.toStdString();
    // Traced for the failing cases: no file at all names both places, a broken first file names
    // only places[0], and a broken second one names only places[1].
    EXPECT_EQ(msg.contains(places[1]), c.first == nullptr) << msg.toStdString();
}

// The fourth case pins the rule that existence alone selects the file: "{broken" in the first
// place fails the load although the second place holds a good file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeployConfigPlaces,
    ::testing::Values(PlacesCase{"NoneThere", nullptr, nullptr, nullptr},
                      PlacesCase{"OnlyTheSourceTree", nullptr, GOOD_FILE("source"), "source"},
                      PlacesCase{"BesideTheProgramWins", GOOD_FILE("beside"), GOOD_FILE("source"), "beside"},
                      PlacesCase{"ABrokenFileBesideIsReportedNotPassedOver", "{broken", GOOD_FILE("source"), nullptr},
                      PlacesCase{"ABrokenSourceTreeFile", nullptr, "[1]", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });
