/*
 * Checks the PrivateTemp calls that hand out private places on disk: folder() below the cache
 * location, ensureFolder() at a given path and createNewFile() inside a folder. The two
 * parameterized suites share one pattern: a case's plant function puts something at the path, the
 * test makes the call, and the checks look at both the result and what was planted. A second
 * temporary directory stands behind the planted links, so anything changed or made through a link
 * shows up there. The helpers at the top judge and build folder rights for several tests.
 */
#include "util/private_temp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Looks only at group and other bits, not at the owner's own. The link is asked about separately
// because isDir() and permissions() follow links, so a link to a private folder would otherwise
// pass.
bool ownerOnly(const QString &path)
{
    const QFileInfo fi(path);
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return fi.isDir() && !fi.isSymLink() && (fi.permissions() & others) == 0;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a comparison with real bytes simply fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PrivateTemp, TheFolderIsTheUsersOwnBelowTheCache)
{
    const Result<QString> base = PrivateTemp::folder();
    ASSERT_TRUE(base.ok()) << base.error().message.toStdString();
    // The added slash ends the prefix at a path component; a sibling whose name merely begins like
    // the cache folder's would not match.
    EXPECT_TRUE(base->startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/"));
    EXPECT_TRUE(ownerOnly(*base));

    const Result<QString> sub = PrivateTemp::folder("5.5.0");
    ASSERT_TRUE(sub.ok()) << sub.error().message.toStdString();
    EXPECT_EQ(*sub, *base + "/5.5.0");
    EXPECT_TRUE(ownerOnly(*sub));

    // A subfolder name has to be one path component: "5.5.0" passes in spite of its dots, while
    // climbing up or using a separator gives an error.
    for (const char *bad : {"..", "../x", "a/b"})
        EXPECT_FALSE(PrivateTemp::folder(bad).ok()) << bad;
}

// What stands at the folder's path before it is asked for.
struct FolderCase
{
    const char *name;
    std::function<void(const QString &path, const QString &elsewhere)> plant; // none: nothing there
    bool accepted;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class FolderTest : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P(FolderTest, IsMadePrivateOrRefusedAsItStands)
{
    QTemporaryDir parent;
    QTemporaryDir elsewhere; // a private folder of the test's own, reached only through a link
    const QString path = parent.filePath("media");
    // An empty std::function tests as false; calling it would throw std::bad_function_call.
    if (GetParam().plant)
        GetParam().plant(path, elsewhere.path());
    const QFileInfo before(path);
    // Copied before ensureFolder runs, so the later check sets old rights against new ones.
    // QFileInfo follows links here, so LinkToAPrivateFolder compares the rights of the target.
    const QFile::Permissions permissionsBefore = before.permissions();

    // On Unix a path ending in a slash resolves a link at its end, so LinkToAPrivateFolder would
    // look like the private folder behind it unless the slash is dropped before the check.
    const Result<void> r = PrivateTemp::ensureFolder(path + "/"); // a trailing slash changes nothing
    EXPECT_EQ(r.ok(), GetParam().accepted) << (r.ok() ? "" : r.error().message.toStdString());
    if (GetParam().accepted) {
        EXPECT_TRUE(ownerOnly(path));
        return;
    }
    // Refused as it is: no rights changed, no link replaced, nothing made behind a link.
    EXPECT_EQ(QFileInfo(path).isSymLink(), before.isSymLink());
    EXPECT_EQ(QFileInfo(path).permissions(), permissionsBefore);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// Sets the rights in a second step because mkdir reduces its mode by the umask: with 022, the 0730
// of GroupCanWrite would become 0710 and the case would lose its write bit. A failed ASSERT leaves
// only this helper, not the test that called it.
void mkdirWith(const QString &path, QFile::Permissions p)
{
    ASSERT_TRUE(QDir().mkdir(path, kOwnerOnly));
    ASSERT_TRUE(QFile::setPermissions(path, p));
}

// Only an absent path or an already private folder is accepted. OpenToOthers plants 0705 and
// GroupCanWrite 0730, so bits for others and bits for the group are each enough for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderTest,
    ::testing::Values(
        FolderCase{"Missing", {}, true},
        FolderCase{"PrivateAlready", [](const QString &p, const QString &) { mkdirWith(p, kOwnerOnly); }, true},
        FolderCase{
            "OpenToOthers",
            [](const QString &p, const QString &) { mkdirWith(p, kOwnerOnly | QFile::ReadOther | QFile::ExeOther); },
            false},
        FolderCase{
            "GroupCanWrite",
            [](const QString &p, const QString &) { mkdirWith(p, kOwnerOnly | QFile::WriteGroup | QFile::ExeGroup); },
            false},
        FolderCase{"LinkToAPrivateFolder",
                   [](const QString &p, const QString &elsewhere) { ASSERT_TRUE(QFile::link(elsewhere, p)); }, false},
        FolderCase{
            "DanglingLink",
            [](const QString &p, const QString &elsewhere) { ASSERT_TRUE(QFile::link(elsewhere + "/not-there", p)); },
            false},
        FolderCase{"AFile",
                   [](const QString &p, const QString &) {
                       // Opening for writing creates the empty file, and the QFile closes it when
                       // the lambda ends.
                       QFile f(p);
                       ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                   },
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

#ifndef Q_OS_WIN
TEST(PrivateTemp, AFolderOfAnotherUserIsRefused)
{
    QTemporaryDir parent;
    const QString path = parent.filePath("media");
    ASSERT_TRUE(QDir().mkdir(path, kOwnerOnly));
    // The second value serves when the test itself runs as 65534, so the new owner always differs
    // from the effective user.
    const uid_t other = ::geteuid() == 65534 ? 65533 : 65534;
    // A group of -1 leaves the group unchanged. The folder keeps its owner-only rights, so its
    // owner is the one thing that sets it apart from an accepted folder.
    if (::chown(QFile::encodeName(path).constData(), other, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "only an administrator can give a folder away";
    const Result<void> r = PrivateTemp::ensureFolder(path);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.contains("another user")) << r.error().message.toStdString();
}
#endif

// What already stands at a file's name.
struct EntryCase
{
    const char *name;
    const char *fileName;
    const char *expected; // the name the new file gets
    std::function<void(const QString &at, const QString &ownFile)> plant;
};
void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.name;
}

class NewFileTest : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(NewFileTest, TakesTheNextFreeNameAndLeavesWhatStandsThereAlone)
{
    QTemporaryDir folder;
    QTemporaryDir outside;
    const QString own = outside.filePath("own.txt");
    {
        // The inner scope destroys f, which flushes and closes the file before anything reads it
        // back.
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the test's own file");
    }
    const QString at = folder.filePath(GetParam().fileName);
    if (GetParam().plant)
        GetParam().plant(at, own);

    Result<PrivateTemp::NewFile> r = PrivateTemp::createNewFile(folder.path(), GetParam().fileName);
    ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
    const PrivateTemp::NewFile made = std::move(r).value();
    EXPECT_EQ(made.path, folder.filePath(GetParam().expected));
    ASSERT_TRUE(made.file->isOpen());
    EXPECT_EQ(made.file->write("new bytes"), 9);
    // Writes are buffered; without the close, reading through the path could still find an empty
    // file.
    made.file->close();
    EXPECT_EQ(contents(made.path), "new bytes");
    // Masks out reading and writing by the owner and expects nothing else, so an execute bit or
    // any group or other bit fails. The User bits are masked too because Qt reports the current
    // user's rights next to the owner's.
    EXPECT_EQ(QFileInfo(made.path).permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              0);
    // These two checks catch a creation that followed a planted link: LinkToAFile would alter
    // own.txt, and DanglingLink would create the named file beside it.
    EXPECT_EQ(contents(own), "the test's own file");
    EXPECT_FALSE(QFileInfo::exists(outside.filePath("made-through-a-link")));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The number goes before the last extension: "setup.exe.part" becomes "setup.exe-1.part", and
// "a.b.png" becomes "a.b-2.png" when "a.b-1.png" is taken as well. A name with no dot, or with its
// only dot in front, gets the number at its end. Files, folders and links all count as taken, even
// a link whose target does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewFileTest,
    ::testing::Values(EntryCase{"Free", "月报.pdf", "月报.pdf", {}},
                      EntryCase{"LinkToAFile", "月报.pdf", "月报-1.pdf",
                                [](const QString &at, const QString &own) { ASSERT_TRUE(QFile::link(own, at)); }},
                      EntryCase{"DanglingLink", "setup.exe.part", "setup.exe-1.part",
                                [](const QString &at, const QString &own) {
                                    ASSERT_TRUE(
                                        QFile::link(QFileInfo(own).absolutePath() + "/made-through-a-link", at));
                                }},
                      EntryCase{"EarlierFileAndItsNumber", "a.b.png", "a.b-2.png",
                                [](const QString &at, const QString &) {
                                    writeFile(at, "earlier");
                                    writeFile(QFileInfo(at).absolutePath() + "/a.b-1.png", "earlier");
                                }},
                      EntryCase{"AFolder", "README", "README-1",
                                [](const QString &at, const QString &) { ASSERT_TRUE(QDir().mkdir(at)); }},
                      EntryCase{"HiddenName", ".env", ".env-1",
                                [](const QString &at, const QString &) { writeFile(at, "earlier"); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrivateTemp, NamesThatAreNoSingleEntryAreRefused)
{
    QTemporaryDir folder;
    // Unlike a taken name, these get no numbered replacement but an error.
    for (const char *bad : {"", ".", "..", "../x.pdf", "a/b.pdf"})
        EXPECT_FALSE(PrivateTemp::createNewFile(folder.path(), bad).ok()) << bad;
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
