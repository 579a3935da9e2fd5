/*
 * Tests the whole upgrade path of UpgradeUtil: asking for the newest version, deciding whether to
 * offer it, downloading the installer, checking its signature and opening it. UpgradeTest replaces
 * the verifier, the opener, the dialogs and the trusted certificates, and serves the installer
 * over local https. A download goes into a folder named after the version inside the user's
 * private folder, is checked there and is opened only if the check passes. The offer tests use the
 * HTTP fixture instead and catch the dialog through the showUpdate hook. Hooks, seams and
 * preferences are shared by the whole process, so the fixtures reset them around each test.
 */
#include "network/http_fixture.h"
#include "platform/file_opener.h"
#include "platform/signature_verifier.h"
#include "services/upgrade_util.h"
#include "support/standin_server.h"
#include "support/test_certificates.h"
#include "util/prefs.h"
#include "util/private_temp.h"
#include "util/ui_seam.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

namespace {

class ScriptedVerifier : public SignatureVerifier
{
public:
    // Refuses by default, so a test that expects the installer to be opened has to say so.
    bool accept = false;
    QStringList checked;
    Result<void> verifyInstaller(const QString &path) override
    {
        // The path is recorded before the verdict, so tests can also prove that no check took
        // place.
        checked << path;
        if (accept)
            return {};
        return makeError("not signed by our publisher");
    }
};

class RecordingOpener : public FileOpener
{
public:
    // Set to false to play a system that has no way to open the installer.
    bool answer = true;
    QList<QUrl> opened;
    bool open(const QUrl &url) override
    {
        opened << url;
        return answer;
    }
};

// The lengths are given because the literals contain zero bytes: without the 5, the first would
// end after "MZ\x90". The 70009 bytes also include a line ending, so a copy that is cut short or
// changed as text would not compare equal.
const QByteArray installerBytes =
    QByteArray("MZ\x90\x00\x03", 5) + QByteArray(70000, '\x5a') + QByteArray("\x00\xff\r\n", 4);

// True for a real folder, not a link, with no permission bit left once those of the owner and the
// current user are masked out. A folder of mode 0755 fails, since its group and other bits remain.
bool ownerOnly(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isDir() && !fi.isSymLink() &&
           (fi.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                 QFile::WriteUser | QFile::ExeUser)) == 0;
}

// The installer comes from an https stand-in whose certificate authority the test trusts.
class UpgradeTest : public ::testing::Test
{
protected:
    // The certificates are made once for each suite, not for each test. A derived suite such as
    // BadTargetTest runs this again for itself, after the previous suite has deleted its own set.
    static void SetUpTestSuite()
    {
        s_certs = new QTemporaryDir;
        makeTestCertificates(s_certs->path());
    }
    static void TearDownTestSuite()
    {
        delete s_certs;
        s_certs = nullptr;
    }
    static QByteArray certFile(const QString &name)
    {
        QFile f(s_certs->filePath(name));
        // An unreadable file gives empty bytes, and so an invalid certificate or key; the mistake
        // then shows as a failed TLS connection.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void SetUp() override
    {
        ASSERT_FALSE(HasFatalFailure());
        // The system's temporary folder is moved to one of the test's own, so that TearDown can
        // tell whether anything was written there.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        // Makes sure Qt really follows the new TMPDIR; otherwise the check in TearDown would look
        // at a folder that nobody uses and pass for nothing.
        ASSERT_EQ(QDir::tempPath(), QDir(tmp.path()).canonicalPath());
        m_oldSsl = QSslConfiguration::defaultConfiguration();
        // The test authority is added to the default configuration, which requests use when they
        // set none of their own. It has to be in place before the first download.
        QSslConfiguration trusting = m_oldSsl;
        trusting.addCaCertificates(QSslCertificate::fromData(certFile("ca.pem")));
        QSslConfiguration::setDefaultConfiguration(trusting);
        QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
        serving.setLocalCertificate(QSslCertificate(certFile("server.pem")));
        serving.setPrivateKey(QSslKey(certFile("server.key"), QSsl::Ec));
        server.useTls(serving);
        // Each test starts from an empty private folder.
        const Result<QString> folder = PrivateTemp::folder();
        ASSERT_TRUE(folder.ok()) << folder.error().message.toStdString();
        // Leftovers of an earlier run would count as an installer already there, and the download
        // would be skipped. The folder itself goes too, so later folder() calls have to bring it
        // back.
        ASSERT_TRUE(QDir(folder.value()).removeRecursively());
        ASSERT_TRUE(server.start());
        server.on("GET", "files/erp_setup_5.5.0.exe", [](const StandinServer::Request &) {
            return StandinServer::Reply::raw(installerBytes, 200, "application/octet-stream");
        });
        UpgradeUtil::resetForTest();
        UpgradeUtil::setNetworkManager(&nam);
        // The hook captures this fixture, as do the two seams below, so TearDown must drop them
        // all before the fixture is destroyed.
        UpgradeUtil::hooks().downloadProgress = [this](double f) { fractions << f; };
        UpgradeUtil::hooks().website = "https://www.example.test/";
        SignatureVerifier::setForTest(&verifier);
        FileOpener::setForTest(&opener);
        uiSeam().toast = [this](const QString &m, int) { toasts << m; };
        uiSeam().showTips = [this](const QString &m, const UiTipsOptions &) -> QCoro::Task<void> {
            tips << m;
            co_return;
        };
        (void)Prefs::getInstance().remove("upgradeTips");
    }

    void TearDown() override
    {
        // Nothing ever goes into the system's shared temporary folder.
        EXPECT_TRUE(QDir(tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        QSslConfiguration::setDefaultConfiguration(m_oldSsl);
        qputenv("TMPDIR", m_oldTmp);
        // The hooks, the verifier, the opener and the seams still refer to members of this
        // fixture; they are released while those members exist.
        UpgradeUtil::resetForTest();
        SignatureVerifier::setForTest(nullptr);
        FileOpener::setForTest(nullptr);
        uiSeam() = UiSeam{};
    }

    static QString privateFolder() { return PrivateTemp::folder().valueOr(QString()); }
    QString url() const { return server.root("files/erp_setup_5.5.0.exe"); }
    // The expected place is the private folder, then the version, then the last segment of the
    // address.
    QString installerPath() const { return privateFolder() + "/5.5.0/erp_setup_5.5.0.exe"; }
    void run(const QString &u, const QString &ver) { QCoro::waitFor(UpgradeUtil::downloadAndInstall(u, ver)); }
    // Lists the private folder, not `tmp`: first its entries, then the files in its 5.5.0 folder
    // with that prefix. After a finished download this gives "5.5.0" and
    // "5.5.0/erp_setup_5.5.0.exe"; a forgotten partial file would appear as a further entry.
    QStringList everythingUnderTmp() const
    {
        QStringList out;
        QDir base(privateFolder());
        for (const QFileInfo &fi : base.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            out << fi.fileName();
        for (const QFileInfo &fi :
             QDir(privateFolder() + "/5.5.0").entryInfoList(QDir::Files | QDir::System | QDir::Hidden))
            out << "5.5.0/" + fi.fileName();
        return out;
    }
    // A file of the test's own, outside the private folder, and a link to it planted at the name.
    void plantLink(const QString &at)
    {
        QFile own(outside.filePath("own.txt"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the test's own file");
        own.close();
        const QString folder = QFileInfo(at).absolutePath();
        // The version folder is made with owner rights only. With wider rights the upgrade would
        // be refused because of the folder, and the link would never be put to the test.
        ASSERT_TRUE(QFileInfo::exists(folder) ||
                    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QFile::link(own.fileName(), at));
    }
    // Reads the link's target back, so a test can see whether something was written through the
    // link.
    QByteArray ownFile() const
    {
        QFile own(outside.filePath("own.txt"));
        return own.open(QIODevice::ReadOnly) ? own.readAll() : QByteArray();
    }

    static inline QTemporaryDir *s_certs = nullptr;
    QTemporaryDir tmp;
    QTemporaryDir outside; // made before the test points TMPDIR elsewhere
    QByteArray m_oldTmp;
    QSslConfiguration m_oldSsl;
    StandinServer server;
    QNetworkAccessManager nam;
    ScriptedVerifier verifier;
    RecordingOpener opener;
    QStringList toasts;
    QStringList tips;
    QList<double> fractions;
};

TEST_F(UpgradeTest, AnInstallerThatFailsTheCheckIsDeletedAndNeverOpened)
{
    run(url(), "5.5.0");
    EXPECT_EQ(server.requestsTo("files/erp_setup_5.5.0.exe").size(), 1);
    // The verifier is given the final path, so the download already has its real name when it is
    // checked.
    EXPECT_EQ(verifier.checked, QStringList{installerPath()});
    EXPECT_EQ(toasts, QStringList{"文件下载失败"});
    EXPECT_TRUE(opener.opened.isEmpty());
    // An installer that was refused must not count as a started installation.
    EXPECT_FALSE(UpgradeUtil::installStarted());
    EXPECT_EQ(everythingUnderTmp(), QStringList{"5.5.0"}); // the folder only: no installer, no partial file
}

TEST_F(UpgradeTest, AnInstallerThatPassesTheCheckIsOpened)
{
    verifier.accept = true;
    run(url(), "5.5.0");
    QFile f(installerPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares every byte, which also shows that the partial file was complete when it took the
    // final name.
    EXPECT_EQ(f.readAll(), installerBytes);
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(installerPath())});
    EXPECT_TRUE(UpgradeUtil::installStarted());
    EXPECT_TRUE(toasts.isEmpty());
    ASSERT_FALSE(fractions.isEmpty());
    // The last progress report must be the full amount, whatever steps came before it.
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);
    // In the user's own cache, in folders that only the user can enter.
    EXPECT_TRUE(installerPath().startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/"));
    EXPECT_TRUE(ownerOnly(privateFolder()));
    EXPECT_TRUE(ownerOnly(privateFolder() + "/5.5.0"));
    EXPECT_EQ(everythingUnderTmp(), (QStringList{"5.5.0", "5.5.0/erp_setup_5.5.0.exe"}));
}

TEST_F(UpgradeTest, AnInstallerAlreadyThereIsCheckedAndOpenedWithoutADownload)
{
    // The folder has to be closed to others here as well, or the run would stop at the folder and
    // never look at the file.
    ASSERT_TRUE(QDir().mkdir(privateFolder() + "/5.5.0", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile f(installerPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes differ from what the server offers, and the scripted verifier accepts them. The
    // file on disk is thus used as it is once it passes the check.
    f.write("earlier download");
    f.close();
    verifier.accept = true;
    run(url(), "5.5.0");
    EXPECT_TRUE(server.requests().isEmpty());
    // Being there already does not spare an installer the signature check.
    EXPECT_EQ(verifier.checked, QStringList{installerPath()});
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_F(UpgradeTest, AnInstallerTheSystemCannotOpenGivesTheTips)
{
    verifier.accept = true;
    opener.answer = false;
    run(url(), "5.5.0");
    // The tips name the path of the file, so the user can start it by hand.
    EXPECT_EQ(tips, QStringList{"不能打开安装文件，无自动安装" + QUrl::fromLocalFile(installerPath()).path() + "文件"});
    // The installation counts as started even though opening failed: the flag does not depend on
    // the opener's answer.
    EXPECT_TRUE(UpgradeUtil::installStarted());
}

TEST_F(UpgradeTest, AFailedDownloadLeavesNothingBehind)
{
    verifier.accept = true;
    server.on("GET", "files/missing.exe",
              [](const StandinServer::Request &) { return StandinServer::Reply::raw("gone", 404); });
    // 204 is a success status but brings no installer, so nothing may be checked or opened.
    server.on("GET", "files/empty.exe",
              [](const StandinServer::Request &) { return StandinServer::Reply::raw("", 204); });
    run(server.root("files/missing.exe"), "5.5.0");
    EXPECT_EQ(toasts, QStringList{"文件下载失败"});
    // Any other success status ends quietly.
    run(server.root("files/empty.exe"), "5.5.0");
    // Still the single toast of the first run: the second one added none.
    EXPECT_EQ(toasts, QStringList{"文件下载失败"});
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(verifier.checked.isEmpty());
    // The version folder stays, but neither run leaves a file in it.
    EXPECT_EQ(everythingUnderTmp(), QStringList{"5.5.0"});
}

#ifndef Q_OS_WIN
TEST_F(UpgradeTest, ThisSystemAcceptsNoInstallerSignature)
{
    // Takes the scripted verifier away, so the platform's own one decides. Outside Windows it
    // accepts nothing, and the download is deleted.
    SignatureVerifier::setForTest(nullptr);
    run(url(), "5.5.0");
    EXPECT_EQ(toasts, QStringList{"文件下载失败"});
    EXPECT_FALSE(QFile::exists(installerPath()));
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(UpgradeUtil::installStarted());
}
#endif

TEST_F(UpgradeTest, ALinkAtTheInstallersNameIsRefused)
{
    verifier.accept = true;
    plantLink(installerPath());
    // The link stands where an installer already there would be. It must neither be taken for one
    // nor be replaced by a new download.
    run(url(), "5.5.0");
    EXPECT_EQ(toasts, QStringList{"文件下载失败"});
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(verifier.checked.isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
    // Both the link and the file behind it are left as they were.
    EXPECT_EQ(ownFile(), "the test's own file");
    EXPECT_TRUE(QFileInfo(installerPath()).isSymLink());
}

TEST_F(UpgradeTest, ALinkAtThePartialFilesNameIsPassedBy)
{
    verifier.accept = true;
    // The link takes the name a partial download might use. Writing through it would put the
    // installer's bytes into own.txt.
    plantLink(installerPath() + ".part");
    run(url(), "5.5.0");
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(ownFile(), "the test's own file");
    QFile f(installerPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), installerBytes);
    // The installer must be a file of its own; renaming the planted link to the final name would
    // make this fail.
    EXPECT_FALSE(QFileInfo(installerPath()).isSymLink());
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_F(UpgradeTest, AVersionFolderOthersCanEnterIsRefused)
{
    verifier.accept = true;
    // The right to read and enter is enough for a refusal; others need not be able to write.
    ASSERT_TRUE(QDir().mkdir(privateFolder() + "/5.5.0", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                             QFile::ReadOther | QFile::ExeOther));
    run(url(), "5.5.0");
    // A folder that cannot be used gives the message with the website, not the toast of a failed
    // download.
    EXPECT_EQ(toasts, QStringList{"文件存取失败，无法进行产品升级，请到官网https://www.example.test/去下载升级"});
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(everythingUnderTmp(), QStringList{"5.5.0"});
}

TEST_F(UpgradeTest, AnAddressOtherThanHttpsIsRefusedBeforeAnythingIsFetched)
{
    verifier.accept = true;
    StandinServer plain;
    ASSERT_TRUE(plain.start());
    // The plain server does offer the installer, so a fetch over http would succeed and leave a
    // request in its list.
    plain.on("GET", "files/erp_setup_5.5.0.exe", [](const StandinServer::Request &) {
        return StandinServer::Reply::raw(installerBytes, 200, "application/octet-stream");
    });
    // Besides other schemes, the list has an upper-case scheme, an address with no scheme and an
    // https address with no host. Each must be refused.
    const QStringList addresses{
        plain.root("files/erp_setup_5.5.0.exe"),     plain.root("files/erp_setup_5.5.0.exe").replace("http:", "HTTP:"),
        "ftp://127.0.0.1/files/erp_setup_5.5.0.exe", "file:///files/erp_setup_5.5.0.exe",
        "//127.0.0.1/files/erp_setup_5.5.0.exe",     "https:///erp_setup_5.5.0.exe"};
    for (const QString &address : addresses) {
        // Emptied for each address, so every one of them has to raise its own toast.
        toasts.clear();
        run(address, "5.5.0");
        EXPECT_EQ(toasts, QStringList{"文件下载失败"}) << address.toStdString();
    }
    EXPECT_TRUE(plain.requests().isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(verifier.checked.isEmpty());
    // The refusal comes before the version folder is made, unlike a failed download, which leaves
    // that folder behind.
    EXPECT_TRUE(everythingUnderTmp().isEmpty());
}

struct BadTarget
{
    const char *name;
    QString urlPath; // below the stand-in's root; a full address when it starts with "http"
    // Used as a folder name below the private folder, so it must not be able to lead out of it.
    QString ver;
};
void PrintTo(const BadTarget &c, std::ostream *os)
{
    *os << c.name;
}

// Inherits the complete upgrade set-up and adds only the parameter, so the cases run against the
// same server and folders.
class BadTargetTest : public UpgradeTest, public ::testing::WithParamInterface<BadTarget>
{
};

TEST_P(BadTargetTest, CountsAsNoDownloadFolder)
{
    verifier.accept = true;
    const QString u = GetParam().urlPath.startsWith("http") ? GetParam().urlPath : server.root(GetParam().urlPath);
    // Asked directly first, because the run below shows only the toast and not that the target
    // itself was turned down.
    EXPECT_FALSE(UpgradeUtil::getAppFile(u, GetParam().ver).has_value());
    run(u, GetParam().ver);
    EXPECT_EQ(toasts, QStringList{"文件存取失败，无法进行产品升级，请到官网https://www.example.test/去下载升级"});
    EXPECT_TRUE(server.requests().isEmpty());
    // Not even a folder may be made for such a target.
    EXPECT_TRUE(everythingUnderTmp().isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
}

// The version cases are empty, name the folder itself or its parent, contain a separator of either
// kind, or hold a zero character, which is joined in separately because a plain literal would end
// there. The file cases try the same through the last segment of the address. The last one uses
// localhost, since a host with dots in it would supply the dot that the address is meant to lack.
INSTANTIATE_TEST_SUITE_P(Names, BadTargetTest,
                         ::testing::Values(BadTarget{"EmptyVer", "files/erp_setup_5.5.0.exe", ""},
                                           BadTarget{"DotVer", "files/erp_setup_5.5.0.exe", "."},
                                           BadTarget{"DotDotVer", "files/erp_setup_5.5.0.exe", ".."},
                                           BadTarget{"SlashVer", "files/erp_setup_5.5.0.exe", "../x"},
                                           BadTarget{"BackslashVer", "files/erp_setup_5.5.0.exe", "..\\x"},
                                           BadTarget{"NulVer", "files/erp_setup_5.5.0.exe",
                                                     QString("5") + QChar(0) + QString("5")},
                                           BadTarget{"DotDotFile", "files/..", "5.5.0"},
                                           BadTarget{"BackslashFile", "files/..\\..\\setup.exe", "5.5.0"},
                                           BadTarget{"NoDotInAddress", "https://localhost/files/setup", "5.5.0"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UpgradeFileName, TheLastSegmentOrATimedName)
{
    // A last segment with a dot in it is used as the file name unchanged.
    EXPECT_EQ(UpgradeUtil::getTempFileName("https://dl.example.test/client/erp_setup_5.5.0.exe"),
              "erp_setup_5.5.0.exe");
    const qint64 before = UpgradeUtil::currentTimeMillis();
    // The last segment "latest" has no dot, so the name is made of a time stamp and whatever
    // follows the last dot of the address, here "exe/latest".
    const QString timed = UpgradeUtil::getTempFileName("https://dl.example.test/setup.exe/latest");
    const qint64 after = UpgradeUtil::currentTimeMillis();
    const auto m = QRegularExpression("^temp_(\\d+)\\.exe/latest$").match(timed);
    ASSERT_TRUE(m.hasMatch()) << timed.toStdString();
    // The stamp must lie between the two readings around the call, which proves that it is the
    // current time in milliseconds.
    EXPECT_GE(m.captured(1).toLongLong(), before);
    EXPECT_LE(m.captured(1).toLongLong(), after);
}

struct OfferCase
{
    const char *name;
    qint64 type;
    bool emptyUrl;
    // Whether the "upgradeTips" preference is already set, meaning that an earlier check has shown
    // a dialog.
    bool tipsShown;
    bool offered;
};
void PrintTo(const OfferCase &c, std::ostream *os)
{
    *os << c.name;
}

// The version question goes to the stand-in of the service.
class OfferTest : public HttpFixture, public ::testing::WithParamInterface<OfferCase>
{
protected:
    void SetUp() override
    {
        // The base fixture comes first in SetUp and last in TearDown, so the upgrade state is
        // reset while the server set-up is still in place.
        HttpFixture::SetUp();
        UpgradeUtil::resetForTest();
        if (GetParam().tipsShown)
            (void)Prefs::getInstance().putBool("upgradeTips", true);
        else
            (void)Prefs::getInstance().remove("upgradeTips");
    }
    void TearDown() override
    {
        UpgradeUtil::resetForTest();
        HttpFixture::TearDown();
    }
};

TEST_P(OfferTest, FollowsTheServicesUpgradeType)
{
    const OfferCase c = GetParam();
    // Only the address and the type vary. The version stays at 5.5.0, so these two and the
    // preference decide the outcome.
    server.onJson("GET", UpgradeUtil::versionPath,
                  ok(Json{{"download_url", c.emptyUrl ? "" : "https://dl.example.test/erp_setup_5.5.0.exe"},
                          {"upgrade_tips", "修复若干问题"},
                          {"upgrade_type", c.type},
                          {"ver", "5.5.0"}}));
    QList<UpdateOffer> shown;
    // Stands in for the dialog: the offer is only recorded, and nothing is downloaded.
    UpgradeUtil::hooks().showUpdate = [&shown](const UpdateOffer &o) { shown << o; };
    QCoro::waitFor(UpgradeUtil::checkAppUpgrade());
    // Must stop the test when it fails, because the first entry is read further down.
    ASSERT_EQ(shown.size(), c.offered ? 1 : 0);
    // An offer sets the preference and a check without one leaves it alone: OptionalFirstTime goes
    // from false to true, while NoUpdate stays false.
    EXPECT_EQ(Prefs::getInstance().getBool("upgradeTips"), c.offered || c.tipsShown);
    if (!c.offered)
        return;
    const UpdateOffer &o = shown[0];
    // Only type 3 is mandatory. Types 1 and 2 are both optional and differ in how often they are
    // offered, not in the dialog.
    EXPECT_EQ(o.mandatory, c.type == 3);
    EXPECT_EQ(o.optional, c.type == 1 || c.type == 2);
    EXPECT_EQ(o.title, c.type == 3 ? QString("请升级到新版本5.5.0") : QString("发现新版本5.5.0，是否立即升级？"));
    EXPECT_EQ(o.buttonText, "下载/安装");
    EXPECT_EQ(o.content, "修复若干问题");
    // Only the presence of the start action is checked; calling it would begin a real download.
    EXPECT_TRUE(bool(o.onStart));
}

// Type 1 is offered only while no dialog has been shown, types 2 and 3 at every check. Zero and
// negative types offer nothing, and without an address even a mandatory upgrade is not offered.
INSTANTIATE_TEST_SUITE_P(Types, OfferTest,
                         ::testing::Values(OfferCase{"NoUpdate", 0, false, false, false},
                                           OfferCase{"Negative", -1, false, false, false},
                                           OfferCase{"OptionalFirstTime", 1, false, false, true},
                                           OfferCase{"OptionalAfterADialog", 1, false, true, false},
                                           OfferCase{"EveryCheck", 2, false, true, true},
                                           OfferCase{"Mandatory", 3, false, true, true},
                                           OfferCase{"MandatoryWithoutAddress", 3, true, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct VersionCase
{
    const char *name;
    const char *offered;
    // Whether the version counts as higher than 5.4.0; false also stands for a text that is no
    // dotted number.
    bool newer;
};
void PrintTo(const VersionCase &c, std::ostream *os)
{
    *os << c.name;
}

class OfferedVersionTest : public ::testing::TestWithParam<VersionCase>
{
};

// Against the running 5.4.0: only a higher dotted version is offered, compared part by part as numbers.
TEST_P(OfferedVersionTest, OnlyAHigherVersionIsOffered)
{
    VersionData v;
    v.downloadUrl = "https://dl.example.test/erp_setup.exe";
    // Type 2 with an https address meets every other condition for an offer, so the version alone
    // decides.
    v.upgradeType = 2;
    v.ver = GetParam().offered;
    EXPECT_EQ(UpgradeUtil::shouldOffer(v, false, "5.4.0"), GetParam().newer);
    // Never when the running version itself cannot be read.
    EXPECT_FALSE(UpgradeUtil::shouldOffer(v, false, "dev"));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, OfferedVersionTest,
    ::testing::Values(VersionCase{"NextPatch", "5.4.1", true}, VersionCase{"TwoDigitMinor", "5.10.0", true},
                      VersionCase{"FourthPart", "5.4.0.1", true}, VersionCase{"NextMajorAlone", "6", true},
                      VersionCase{"LeadingZeros", "05.04.01", true},
                      VersionCase{"BeyondAnyInteger", "5.4.99999999999999999999999", true},
                      VersionCase{"Equal", "5.4.0", false}, VersionCase{"EqualShorter", "5.4", false},
                      VersionCase{"EqualLonger", "5.4.0.0", false}, VersionCase{"Older", "5.3.9", false},
                      VersionCase{"OlderMinorWithMorePatch", "5.3.10", false}, VersionCase{"Empty", "", false},
                      VersionCase{"Garbage", "latest", false}, VersionCase{"LetterPart", "5.5.x", false},
                      VersionCase{"EmptyPart", "5..5", false}, VersionCase{"Prefixed", "v5.5.0", false},
                      VersionCase{"Signed", "+5.5.0", false}, VersionCase{"Spaced", "5.5.0 ", false},
                      VersionCase{"NonAsciiDigits", "５.５.０", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UpgradeOffer, AnInstallerAddressOtherThanHttpsIsNotOffered)
{
    VersionData v;
    // Uses the mandatory type, so the test shows that even this does not get round the rule on
    // addresses.
    v.upgradeType = 3;
    v.ver = "5.5.0";
    for (const char *address : {"http://dl.example.test/erp_setup.exe", "ftp://dl.example.test/erp_setup.exe",
                                "file:///erp_setup.exe", "dl.example.test/erp_setup.exe"}) {
        v.downloadUrl = address;
        EXPECT_FALSE(UpgradeUtil::shouldOffer(v, false, "5.4.0")) << address;
    }
    // The same data with an https address is offered, so the address was the only reason for the
    // refusals above.
    v.downloadUrl = "https://dl.example.test/erp_setup.exe";
    EXPECT_TRUE(UpgradeUtil::shouldOffer(v, false, "5.4.0"));
}

class UpgradeCheck : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        UpgradeUtil::resetForTest();
    }
    void TearDown() override
    {
        UpgradeUtil::resetForTest();
        HttpFixture::TearDown();
    }
};

TEST_F(UpgradeCheck, TheVersionQuestionNamesTheProgramAndItsVersion)
{
    // The reply holds nothing but the version; the absence of the other fields does not make it a
    // failure.
    server.onJson("GET", UpgradeUtil::versionPath, ok(Json{{"ver", "5.5.0"}}));
    const auto version = QCoro::waitFor(UpgradeUtil::versionInfo());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->ver, "5.5.0");
    const auto sent = server.requestsTo(UpgradeUtil::versionPath);
    ASSERT_EQ(sent.size(), 1);
    // Compares the complete set of keys, so a parameter added to the request later has to be added
    // here too.
    EXPECT_EQ(queryKeys(sent[0]), (QStringList{"name", "os", "ver"}));
    // The value is fixed and does not follow the system the test runs on.
    EXPECT_EQ(sent[0].query.queryItemValue("os"), "windows");
}

TEST_F(UpgradeCheck, AFailedVersionRequestShowsNothing)
{
    server.onJson("GET", UpgradeUtil::versionPath, Json{{"retCode", -1}, {"msg", "维护中"}});
    // A reply with an error code gives no version at all, not an empty one.
    EXPECT_FALSE(QCoro::waitFor(UpgradeUtil::versionInfo()));
    int shown = 0;
    // Counts the dialogs; the check has to finish normally without reaching this hook.
    UpgradeUtil::hooks().showUpdate = [&shown](const UpdateOffer &) { ++shown; };
    QCoro::waitFor(UpgradeUtil::checkAppUpgrade());
    EXPECT_EQ(shown, 0);
    // The check runs unasked: its failure stays silent.
    EXPECT_TRUE(events.isEmpty()) << events.join('|').toStdString();
}

} // namespace
