#include "network/deploy_config.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include "support/test_paths.h"

TEST(DeployConfigTest, ShippedAndTestFilesLoad)
{
    auto shipped = loadDeployConfig(sourcePath(QStringLiteral("/assets/deployment.json")));
    ASSERT_TRUE(shipped.ok()) << shipped.error().message.toStdString();
    ASSERT_EQ(shipped->areas.size(), 3);
    EXPECT_EQ(shipped->areas[0].server, "china");
    EXPECT_TRUE(shipped->areas[2].apiUrl.startsWith("https://"));

    auto t = loadDeployConfig(testDataPath(QStringLiteral("/network/deployment.json")));
    ASSERT_TRUE(t.ok()) << t.error().message.toStdString();
    EXPECT_EQ(t->signKey.size(), 16);
    EXPECT_EQ(t->areas[1].cosUrl, "http://127.0.0.1:9/cos-sgp");
}

struct BadFile
{
    const char *name;
    const char *text; // nullptr: the file does not exist
};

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
    if (GetParam().text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().text);
    }
    auto r = loadDeployConfig(path);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.contains(path)) << r.error().message.toStdString();
}

#define AREAS_OK                                                                                                       \
    R"("areas":{"china":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"},"sgp":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"},"us":{"apiUrl":"https://a/","picHost":"p","cosUrl":"https://c"}})"
#define KEYS_OK R"("signKey":"0123456789abcdef","aesKey":"0123456789abcdef","aesIv":"0123456789abcdef",)"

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
    EXPECT_EQ(devApiRootOverride(), "http://127.0.0.1:8080/");
    qputenv("ERP_DEV_API_ROOT", "http://localhost:8080/x/");
    EXPECT_EQ(devApiRootOverride(), "http://localhost:8080/x/");
    qputenv("ERP_DEV_API_ROOT", "http://10.0.0.1:8080/");
    EXPECT_EQ(devApiRootOverride(), "");
    qputenv("ERP_DEV_API_ROOT", "http://127.0.0.1.evil.example/");
    EXPECT_EQ(devApiRootOverride(), "");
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
    f.close();
    auto r = loadDeployConfig(path);
    ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
    EXPECT_EQ(r->demoAccountCode, "demo01");

    auto t = loadDeployConfig(testDataPath(QStringLiteral("/network/deployment.json")));
    ASSERT_TRUE(t.ok());
    EXPECT_TRUE(t->demoAccountCode.isEmpty());
}
