/*
 * Drives the settings store through a real folder: tests write raw bytes to the store file, open
 * the store, and compare what it reads, what it accepts and what it leaves on disk. The store is
 * one shared instance, so reopen() drops it and takes it again, which makes the next reads come
 * from the file rather than from memory. PrefsTest empties the folder around each test, and the
 * derived fixtures add tables of cases or a fake keyring. Process-wide state, such as the file
 * size limit, signal handling and the notice handler, has to be put back before the next test
 * runs.
 */
#include "support/eventually.h"
#include "support/read_only_file.h"
#include "util/fake_keyring.h"
#include "util/json.h"
#include "util/json_depth.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
QString storeDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
QString storeFile() { return QDir(storeDir()).filePath("shared_preferences.json"); }
QString keyFile() { return QDir(storeDir()).filePath("shared_preferences.key"); }

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folder too. A failed ASSERT leaves only this helper, not the test that called
// it. The bytes are sure to be in the file only when f is closed at the end of the scope, so a
// reader must wait for the return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Drops the instance and takes it again, so what follows is read from disk. Code after a reopen
// should go on with the returned reference rather than with one taken earlier.
Prefs &reopen()
{
    Prefs::resetForTest();
    return Prefs::getInstance();
}

// The files damaged stores were moved to, oldest first.
QStringList damagedFiles()
{
    return QDir(storeDir()).entryList({"shared_preferences.json.damaged-*"}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A value as the file holds it.
Json rawValue(const char *key)
{
    // Parsing without exceptions gives a discarded value on bad text, which is no object, so a
    // broken file, a missing one and a missing key all answer null.
    const Json file = Json::parse(readFile(storeFile()).toStdString(), nullptr, false);
    return file.is_object() ? file.value(key, Json()) : Json();
}

// Masks off the file type and keeps the permission bits. The answer on failure, all bits set,
// can't equal a masked mode, so a comparison with 0600 fails when the file is missing.
unsigned modeOf(const QString &path)
{
    struct stat st{};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : ~0u;
}
} // namespace

class PrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prefs::resetForTest();
        QDir(storeDir()).removeRecursively();
    }
    void TearDown() override
    {
        // The handler captures the fixture, so it is taken out before the fixture is destroyed.
        Prefs::setNoticeHandler({});
        Prefs::resetForTest();
        // Removes the plain file that one test puts at the folder's path, which removeRecursively
        // would not take away. On a real folder this call fails and changes nothing.
        QFile::remove(storeDir());
        QDir(storeDir()).removeRecursively();
    }

    // Collects what the store tells the user, as the program shows it.
    void collectNotices()
    {
        Prefs::setNoticeHandler([this](const QString &message) { notices << message; });
    }
    // Lets queued notices arrive.
    static void settleEvents()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QStringList notices;
};

TEST_F(PrefsTest, ValuesSurviveReopenWithTheirKinds)
{
    Prefs &p = Prefs::getInstance();
    ASSERT_TRUE(p.isOpen());
    EXPECT_TRUE(p.putString("s", QString::fromUtf8("文本")));
    EXPECT_TRUE(p.putInt("i", 42));
    EXPECT_TRUE(p.putDouble("d", 3.0));
    EXPECT_TRUE(p.putBool("b", true));
    EXPECT_TRUE(p.putStringList("l", {"a", "b"}));
    EXPECT_TRUE(p.putObject("o", Json{{"x", 1}}));
    EXPECT_TRUE(p.putObjectList("ol", {Json{{"id", 1}}, Json{{"id", 2}}}));
    // JSON has no way to write NaN, so the put is refused and, as checked below, leaves no key
    // behind.
    EXPECT_FALSE(p.putDouble("nan", std::nan("")));

    Prefs &q = reopen();
    EXPECT_EQ(q.getString("s"), QString::fromUtf8("文本"));
    EXPECT_EQ(q.getInt("i"), 42);
    // A whole real stays a real across the file.
    EXPECT_EQ(q.getDouble("d", -1), 3.0);
    // The number is stored as a real, and reading it as an integer gives nothing rather than
    // converting 3.0 to 3.
    EXPECT_EQ(q.getInt("d"), std::nullopt);
    EXPECT_TRUE(q.getBool("b"));
    EXPECT_EQ(q.getStringList("l"), QStringList({"a", "b"}));
    EXPECT_EQ(writeJsonText(*q.getObject("o")), R"({"x":1})");
    ASSERT_TRUE(q.getObjectList("ol"));
    EXPECT_EQ(q.getObjectList("ol")->size(), 2);
    EXPECT_EQ(q.haveKey("nan"), false);

    EXPECT_TRUE(q.remove("s"));
    EXPECT_EQ(q.haveKey("s"), false);
    EXPECT_EQ(reopen().haveKey("s"), false);
}

// One damaged file: its bytes and what the damage is.
struct DamageCase
{
    const char *name;
    QByteArray bytes;
    friend void PrintTo(const DamageCase &c, std::ostream *os) { *os << c.name; }
};

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(PrefsDamageTest, FileIsKeptAsideUnchangedAndTheStoreStartsOnDefaults)
{
    const QByteArray &damage = GetParam().bytes;
    writeFile(storeFile(), damage);
    Prefs &p = reopen();
    ASSERT_TRUE(p.isOpen());
    EXPECT_TRUE(p.isWritable());
    EXPECT_EQ(p.haveKey("a"), false);
    EXPECT_FALSE(QFile::exists(storeFile()));
    const QStringList aside = damagedFiles();
    ASSERT_EQ(aside.size(), 1);
    // Digit groups of fixed width make the order by name match the order of the numbers, which
    // damagedFiles relies on to list the oldest first.
    const QRegularExpression named(R"(^shared_preferences\.json\.damaged-\d{8}-\d{6}-\d{3}$)");
    EXPECT_TRUE(named.match(aside[0]).hasMatch()) << aside[0].toStdString();
    EXPECT_TRUE(readFile(QDir(storeDir()).filePath(aside[0])) == damage);
    EXPECT_EQ(modeOf(QDir(storeDir()).filePath(aside[0])), 0600u);

    EXPECT_TRUE(p.putString("a", "b"));
    EXPECT_EQ(reopen().getString("a"), "b");
    EXPECT_EQ(damagedFiles(), aside);
}

// The user is told where a damaged file went, once the program can tell (the store opens before
// the screens), and only once.
TEST_F(PrefsTest, ADamagedFileSetAsideIsToldWithWhereItWent)
{
    writeFile(storeFile(), "{\"a\": tru");
    Prefs &p = reopen();
    ASSERT_TRUE(p.isWritable());
    // Set only after the store has opened and moved the file, so the notice must have been held
    // back until a handler was there to take it.
    collectNotices();
    const QStringList aside = damagedFiles();
    ASSERT_EQ(aside.size(), 1);
    const QString where = QDir::toNativeSeparators(QDir(storeDir()).filePath(aside[0]));
    EXPECT_EVENTUALLY_EQ(notices, QStringList{QStringLiteral("设置文件已损坏，已另存为 %1，程序以默认设置运行").arg(where)});
    EXPECT_TRUE(p.putString("a", "b"));
    settleEvents();
    EXPECT_EQ(notices.size(), 1);
    // A sound file at the next start tells nothing.
    reopen();
    settleEvents();
    EXPECT_EQ(notices.size(), 1);
}

// What stops the writes, and how it is undone.
struct BlockedWriteCase
{
    const char *name;
    std::function<QString()> block; // why the case cannot be made here; empty when it is made
    // Called at the end of the test and again in TearDown, and by TearDown alone after a skip, so
    // it has to bear being run twice or without a block that worked.
    std::function<void()> unblock;
    friend void PrintTo(const BlockedWriteCase &c, std::ostream *os) { *os << c.name; }
};

class PrefsBlockedWriteTest : public PrefsTest, public ::testing::WithParamInterface<BlockedWriteCase>
{
protected:
    void TearDown() override
    {
        // Comes before the base clean-up, and runs even when the test was skipped, so that no
        // limit or file mode reaches the next test.
        GetParam().unblock();
        PrefsTest::TearDown();
    }
};

// Settings and the unsaved bills kept in them that do not reach the disk are told once, with the
// file's path, and the program goes on with the values of this run.
TEST_P(PrefsBlockedWriteTest, IsToldOnceAndTheValuesOfThisRunStay)
{
    writeFile(storeFile(), R"({"a":"old"})");
    collectNotices();
    const QString why = GetParam().block();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QByteArray before = readFile(storeFile());
    Prefs &p = reopen();
    EXPECT_EQ(p.getString("a"), "old");
    // Five failed puts and one failed remove may give only one notice. The last put wins in
    // memory, so the object read back has n = 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(p.putObject("billLostCache", Json{{"n", i}}));
    EXPECT_FALSE(p.remove("a"));
    EXPECT_EQ(p.getObject("billLostCache"), (Json{{"n", 4}}));
    const QString told =
        QStringLiteral("设置和未保存的单据无法写入 %1，请检查该文件的权限和磁盘空间").arg(QDir::toNativeSeparators(storeFile()));
    EXPECT_EVENTUALLY_EQ(notices, QStringList{told});
    settleEvents();
    EXPECT_EQ(notices, QStringList{told});
    GetParam().unblock();
    EXPECT_EQ(readFile(storeFile()), before);
}

namespace {

// Shared by the two lambdas of the full_disk case, which capture nothing. The saved limit and
// signal handler count only while g_limited is true.
rlimit g_savedLimit{};
void (*g_savedSignal)(int) = nullptr;
bool g_limited = false;

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, PrefsBlockedWriteTest,
    ::testing::Values(
        BlockedWriteCase{"read_only_file", [] { return makeReadOnly(storeFile()); }, [] { makeWritable(storeFile()); }},
        BlockedWriteCase{"full_disk",
                         [] {
                             // No file may grow beyond a few bytes.
                             g_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
                             // With SIGXFSZ ignored, a write past the limit fails with an error;
                             // the signal's default action would end the test program.
                             g_limited = true;
                             getrlimit(RLIMIT_FSIZE, &g_savedLimit);
                             rlimit tight = g_savedLimit;
                             // Only the soft limit is lowered. The hard limit stays, so the
                             // process may raise the soft one again without special rights.
                             tight.rlim_cur = 4;
                             setrlimit(RLIMIT_FSIZE, &tight);
                             return QString();
                         },
                         [] {
                             // The first call restores and clears the flag, and a repeat then does
                             // nothing. Without the flag, an unblock with no block before it would
                             // set the zeroed limit.
                             if (g_limited) {
                                 setrlimit(RLIMIT_FSIZE, &g_savedLimit);
                                 std::signal(SIGXFSZ, g_savedSignal);
                                 g_limited = false;
                             }
                         }}),
    [](const auto &info) { return std::string(info.param.name); });

QByteArray deepArray(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

// Each case is either no valid JSON, not an object at the top, or nested too deeply. deep_member
// has kMaxJsonDepth arrays inside the file's object, which makes kMaxJsonDepth + 1 levels, one
// past the limit. The binary case passes its length, 5, because a C string would end at its zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefsDamageTest,
    ::testing::Values(DamageCase{"cut_short", "{\"a\": tru"}, DamageCase{"empty", ""}, DamageCase{"array", "[1,2]"},
                      DamageCase{"number", "42"}, DamageCase{"binary", QByteArray("\xff\xfe\x00\x01{", 5)},
                      DamageCase{"deep_array", deepArray(300000)},
                      DamageCase{"deep_member", "{\"a\":" + deepArray(kMaxJsonDepth) + "}"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrefsTest, OnlyTheNewestThreeDamagedFilesAreKept)
{
    for (int i = 1; i <= 5; ++i) {
        // The missing closing brace makes every file damaged, and the number tells them apart.
        // After five starts the files 1 and 2 are gone and 3, 4 and 5 remain in that order.
        writeFile(storeFile(), "{\"start\":" + QByteArray::number(i));
        ASSERT_TRUE(reopen().isWritable());
    }
    QList<QByteArray> kept;
    for (const QString &name : damagedFiles())
        kept << readFile(QDir(storeDir()).filePath(name));
    EXPECT_EQ(kept, QList<QByteArray>({"{\"start\":3", "{\"start\":4", "{\"start\":5"}));
}

TEST_F(PrefsTest, WithinTheDepthLimitTheFileAndAStoredObjectRead)
{
    // The limit counts the file's own object.
    const QByteArray deepest = QByteArray(kMaxJsonDepth - 1, '[') + "7" + QByteArray(kMaxJsonDepth - 1, ']');
    const QByteArray tooDeepText = QByteArray(300000, '[') + QByteArray(300000, ']');
    // To the file's parser o and s are texts, so the brackets inside them do not count toward its
    // depth. The text of o is 300000 arrays deep and matters only when getObject has to parse it.
    writeFile(storeFile(), "{\"k\":" + deepest + ",\"o\":\"{\\\"x\\\":" + tooDeepText + "}\",\"s\":\"[[[[\"}");
    Prefs &p = reopen();
    // The file's object plus kMaxJsonDepth - 1 arrays makes exactly kMaxJsonDepth levels, the
    // deepest that is still accepted.
    EXPECT_EQ(p.haveKey("k"), true);
    EXPECT_EQ(p.getString("s"), "[[[[");
    // A stored object text nesting too deeply is refused when read, like any unreadable object.
    EXPECT_EQ(p.getObject("o"), std::nullopt);
    EXPECT_TRUE(damagedFiles().isEmpty());
}

TEST_F(PrefsTest, FailedWriteLeavesPreviousFileWhole)
{
    Prefs &p = Prefs::getInstance();
    ASSERT_TRUE(p.putString("keep", "me"));
    const QByteArray before = readFile(storeFile());

    // The disk is "full": no file may grow beyond a few bytes while the big value is written.
    auto old = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool accepted = p.putString("big", QString(100000, 'x'));
    // The limit is lifted before anything is checked, since it binds the whole process, including
    // a report written to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old);

    EXPECT_FALSE(accepted);
    EXPECT_EQ(readFile(storeFile()), before);
    EXPECT_EQ(QDir(storeDir()).entryList({"shared_preferences.json*"}, QDir::Files), QStringList{"shared_preferences.json"});
    EXPECT_EQ(reopen().getString("keep"), "me");
}

TEST_F(PrefsTest, ClosedStoreTakesNothingAndReadsDefaults)
{
    // The folder cannot be made: a plain file stands in its place.
    QDir().mkpath(QFileInfo(storeDir()).absolutePath());
    writeFile(storeDir(), "x");
    Prefs &p = reopen();
    EXPECT_FALSE(p.isOpen());
    // A closed store keeps nothing even in memory, unlike one that is open but not writable, which
    // holds its values for the run.
    EXPECT_FALSE(p.putString("a", "b"));
    EXPECT_EQ(p.getString("a"), std::nullopt);
    // Empty rather than false: a closed store can't tell whether the key exists.
    EXPECT_EQ(p.haveKey("a"), std::nullopt);
    EXPECT_TRUE(p.getBool("a", true));
}

// One row of the read table: the raw JSON stored under "k" (none: the key is absent), the read
// and what it gives, written as text.
struct ReadCase
{
    const char *name;
    const char *stored;
    std::function<QString(const Prefs &)> read;
    const char *expected;
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

namespace {
// The overloads write an absent value as none. Texts get quotes, so a stored text none would read
// differently, and lists get brackets, so an empty list differs from no list.
QString show(const std::optional<QString> &v) { return v ? "\"" + *v + "\"" : "none"; }
QString show(const std::optional<qint64> &v) { return v ? QString::number(*v) : "none"; }
QString show(const std::optional<bool> &v) { return v ? (*v ? "true" : "false") : "none"; }
QString show(const std::optional<Json> &v) { return v ? QString::fromStdString(writeJsonText(*v)) : "none"; }
QString show(const std::optional<QList<Json>> &v)
{
    if (!v)
        return "none";
    QStringList parts;
    for (const auto &o : *v)
        parts << QString::fromStdString(writeJsonText(o));
    return "[" + parts.join(",") + "]";
}
QString show(const std::optional<QList<qint64>> &v)
{
    if (!v)
        return "none";
    QStringList parts;
    for (qint64 n : *v)
        parts << QString::number(n);
    return "[" + parts.join(",") + "]";
}

const auto kStr = [](const Prefs &p) { return show(p.getString("k")); };
const auto kInt = [](const Prefs &p) { return show(p.getInt("k")); };
// The default 7.5 tells the two failures apart: an absent key gives 7.5, a value of another type
// gives 0.
const auto kDouble = [](const Prefs &p) { return QString::number(p.getDouble("k", 7.5)); };
const auto kBoolTrue = [](const Prefs &p) { return QString(p.getBool("k", true) ? "true" : "false"); };
const auto kList = [](const Prefs &p) { return "[" + p.getStringList("k").join(",") + "]"; };
const auto kObject = [](const Prefs &p) { return show(p.getObject("k")); };
// Converts an object to its integer n, or fails. The failures let the table show that one object
// that can't be converted makes the single read, or the whole list, come back as none.
const std::function<std::optional<qint64>(const Json &)> kN = [](const Json &o) -> std::optional<qint64> {
    auto it = o.find("n");
    if (it == o.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
};
const auto kObj = [](const Prefs &p) { return show(p.getObj<qint64>("k", kN)); };
const auto kObjectList = [](const Prefs &p) { return show(p.getObjectList("k")); };
const auto kObjList = [](const Prefs &p) { return show(p.getObjList<qint64>("k", kN)); };
const auto kHave = [](const Prefs &p) { return show(p.haveKey("k")); };
} // namespace

class PrefsReadTest : public PrefsTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(PrefsReadTest, GivesTheTableValue)
{
    const ReadCase &c = GetParam();
    // The stored text is put in as raw JSON: "5" with its quotes gives {"k":"5"}, a text, while 5
    // gives a number. A null pointer leaves the key out.
    writeFile(storeFile(), c.stored ? QByteArray(R"({"k":)") + c.stored + "}" : QByteArray("{}"));
    Prefs &p = reopen();
    ASSERT_TRUE(p.isOpen());
    EXPECT_EQ(c.read(p), QString::fromUtf8(c.expected));
}

// Objects are kept as JSON text inside a JSON string, hence the escaped quotes. Types are not
// converted: 5.0 is no integer, and 2 read as a double gives 0. One bad element voids a whole
// list, so ["a",1] reads as empty and an object list with one broken text as none.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefsReadTest,
    ::testing::Values(
        ReadCase{"string_absent", nullptr, kStr, "none"}, ReadCase{"string_text", R"("a")", kStr, R"("a")"},
        ReadCase{"string_int", "1", kStr, "none"}, ReadCase{"int_absent", nullptr, kInt, "none"},
        ReadCase{"int_int", "5", kInt, "5"}, ReadCase{"int_real", "5.0", kInt, "none"},
        ReadCase{"int_text", R"("5")", kInt, "none"}, ReadCase{"double_absent", nullptr, kDouble, "7.5"},
        ReadCase{"double_real", "2.25", kDouble, "2.25"}, ReadCase{"double_int", "2", kDouble, "0"},
        ReadCase{"double_text", R"("2.5")", kDouble, "0"}, ReadCase{"bool_absent_deftrue", nullptr, kBoolTrue, "true"},
        ReadCase{"bool_false", "false", kBoolTrue, "false"}, ReadCase{"bool_text", R"("true")", kBoolTrue, "false"},
        ReadCase{"bool_default_false", nullptr, [](const Prefs &p) { return QString(p.getBool("k") ? "true" : "false"); }, "false"},
        ReadCase{"list_absent", nullptr, kList, "[]"}, ReadCase{"list_texts", R"(["a","b"])", kList, "[a,b]"},
        ReadCase{"list_text", R"("a")", kList, "[]"}, ReadCase{"list_mixed", R"(["a",1])", kList, "[]"},
        ReadCase{"object_absent", nullptr, kObject, "none"}, ReadCase{"object_ok", R"("{\"n\":1}")", kObject, R"({"n":1})"},
        ReadCase{"object_emptytext", R"("")", kObject, "none"}, ReadCase{"object_listtext", R"("[1]")", kObject, "none"},
        ReadCase{"object_notjson", R"("{x")", kObject, "none"}, ReadCase{"object_int", "3", kObject, "none"},
        ReadCase{"obj_ok", R"("{\"n\":4}")", kObj, "4"}, ReadCase{"obj_convfails", R"("{\"m\":4}")", kObj, "none"},
        ReadCase{"objectlist_absent", nullptr, kObjectList, "none"},
        ReadCase{"objectlist_ok", R"(["{\"n\":1}","{\"n\":2}"])", kObjectList, R"([{"n":1},{"n":2}])"},
        ReadCase{"objectlist_empty", "[]", kObjectList, "[]"},
        ReadCase{"objectlist_onebad", R"(["{\"n\":1}","{bad"])", kObjectList, "none"},
        ReadCase{"objectlist_onelist", R"(["{\"n\":1}","[2]"])", kObjectList, "none"},
        ReadCase{"objectlist_text", R"("{\"n\":1}")", kObjectList, "none"},
        ReadCase{"objlist_ok", R"(["{\"n\":1}","{\"n\":2}"])", kObjList, "[1,2]"},
        ReadCase{"objlist_convfails", R"(["{\"n\":1}","{\"m\":2}"])", kObjList, "none"},
        ReadCase{"have_absent", nullptr, kHave, "false"}, ReadCase{"have_mistyped", "[1]", kHave, "true"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
QList<Json> items(int from, int to)
{
    QList<Json> l;
    for (int i = from; i <= to; ++i)
        l.append(Json{{"id", i}});
    return l;
}
QList<int> ids(const QList<Json> &l)
{
    QList<int> out;
    for (const auto &o : l)
        out.append(o.value("id", -1));
    return out;
}
} // namespace

TEST_F(PrefsTest, RecentListMovesExistingToFrontAndKeepsItsLimit)
{
    Prefs &p = Prefs::getInstance();
    QList<Json> list = items(1, 9);
    // The match goes by id alone: the new object replaces the old one with id 3, name included,
    // and moves to the front. The list passed in is changed in place as well as saved.
    p.saveRecentObject(Json{{"id", 3}, {"name", "again"}}, list, "SearchGoods");
    EXPECT_EQ(ids(list), QList<int>({3, 1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(list.first().value("name", ""), "again");

    // A tenth id pushes out the last, 9, so this list holds nine at most.
    p.saveRecentObject(Json{{"id", 10}}, list, "SearchGoods");
    EXPECT_EQ(ids(list), QList<int>({10, 3, 1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ids(*reopen().getObjectList("SearchGoods")), ids(list));

    Prefs &q = Prefs::getInstance();
    QList<Json> home = items(1, 20);
    // Here the limit is 20: adding 21 in front of 1 to 20 drops 20 and leaves 19 last.
    q.saveRecentMap(Json{{"id", 21}}, home);
    EXPECT_EQ(home.size(), 20);
    EXPECT_EQ(ids(home).first(), 21);
    EXPECT_EQ(ids(home).last(), 19);
    q.saveRecentMap(Json{{"id", 20}}, home);
    EXPECT_EQ(ids(home).mid(0, 2), QList<int>({20, 21}));
    EXPECT_EQ(home.size(), 20);
    EXPECT_EQ(ids(*q.getObjectList("searchHomeItem")), ids(home));

    q.clearRecentObject("SearchGoods");
    // Clearing leaves an empty list under the key; an absent key would give no list to
    // dereference.
    EXPECT_EQ(q.getObjectList("SearchGoods")->size(), 0);
}

TEST_F(PrefsTest, CredentialsNeverReachTheFileInTheClear)
{
    const QString token = "tok-4f1c9e7a-SECRET";
    const QString refresh = "ref-77aa0b-SECRET";
    Prefs &p = Prefs::getInstance();
    ASSERT_TRUE(p.putString("accessToken", token));
    ASSERT_TRUE(p.putString("refreshToken", refresh));
    ASSERT_TRUE(p.putString("password", "pw-Hunter2"));
    ASSERT_TRUE(p.putObjectList("accountList", {Json{{"code", "13800138000"}, {"password", "pw-Hunter2"}}}));
    ASSERT_TRUE(p.putString("serverAreaKey", "china"));
    // Seen at once, plain.
    EXPECT_EQ(p.getString("accessToken"), token);

    const QByteArray bytes = readFile(storeFile());
    ASSERT_FALSE(bytes.isEmpty());
    // The Base64 form is searched too, since a token merely encoded would slip past the plain
    // search.
    for (const QByteArray &secret : {token.toUtf8(), refresh.toUtf8(), QByteArray("Hunter2"), QByteArray("13800138000"),
                                     token.toUtf8().toBase64()})
        EXPECT_FALSE(bytes.contains(secret)) << secret.toStdString();
    EXPECT_TRUE(bytes.contains("china"));
    struct stat st{};
    ASSERT_EQ(stat(QFile::encodeName(keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Prefs &q = reopen();
    EXPECT_EQ(q.getString("accessToken"), token);
    EXPECT_EQ(q.getString("refreshToken"), refresh);
    ASSERT_TRUE(q.getObjectList("accountList"));
    EXPECT_EQ(q.getObjectList("accountList")->first().value("code", ""), "13800138000");
}

TEST_F(PrefsTest, RepairedStoreOrLostKeyLosesTheRememberedLogin)
{
    Prefs &p = Prefs::getInstance();
    ASSERT_TRUE(p.putString("accessToken", "tok-1"));
    ASSERT_TRUE(p.putString("serverAreaKey", "sgp"));

    // The key is gone: the credential reads as absent, the rest stays, a new login is kept.
    ASSERT_TRUE(QFile::remove(keyFile()));
    // Nothing can open the old sealed value now, so it counts as absent in both getString and
    // haveKey. The next put has to work with a key made afresh.
    Prefs &q = reopen();
    EXPECT_EQ(q.getString("accessToken"), std::nullopt);
    EXPECT_EQ(q.haveKey("accessToken"), false);
    EXPECT_EQ(q.getString("serverAreaKey"), "sgp");
    ASSERT_TRUE(q.putString("accessToken", "tok-2"));
    EXPECT_EQ(reopen().getString("accessToken"), "tok-2");

    // A sealed value moved under another credential key does not open there.
    Json raw = Json::parse(readFile(storeFile()).toStdString());
    // The value is copied whole and is valid under its own name, so a refusal shows that the seal
    // is tied to the key name.
    raw["refreshToken"] = raw["accessToken"];
    writeFile(storeFile(), QByteArray::fromStdString(raw.dump()));
    EXPECT_EQ(reopen().getString("refreshToken"), std::nullopt);

    // A damaged file: the store starts afresh, without the login.
    writeFile(storeFile(), "{\"accessToken\": ");
    Prefs &r = reopen();
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.getString("accessToken"), std::nullopt);
    EXPECT_EQ(r.getString("serverAreaKey"), std::nullopt);
    EXPECT_TRUE(r.putString("accessToken", "tok-3"));
    EXPECT_EQ(reopen().getString("accessToken"), "tok-3");
}

// One way a file can be there yet not be read. prepare makes it in place of the store file and
// answers an empty text, or why the case cannot be made here; state describes what is there, so
// that a test can see it was left as it was.
struct UnreadableCase
{
    const char *name;
    std::function<QString()> prepare;
    std::function<QByteArray()> state;
    friend void PrintTo(const UnreadableCase &c, std::ostream *os) { *os << c.name; }
};

class PrefsUnreadableTest : public PrefsTest, public ::testing::WithParamInterface<UnreadableCase>
{
protected:
    void TearDown() override
    {
        // The file of mode 000 is made removable again; a link or folder in its place is left.
        const QFileInfo info(storeFile());
        // Setting permissions follows a link, so without the second test the call would reach for
        // the link's target.
        if (info.isFile() && !info.isSymLink())
            QFile::setPermissions(storeFile(), QFile::ReadOwner | QFile::WriteOwner);
        PrefsTest::TearDown();
    }
};

TEST_P(PrefsUnreadableTest, FileIsLeftUntouchedAndTheStoreRunsOnDefaults)
{
    const UnreadableCase &c = GetParam();
    const QString why = c.prepare();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QByteArray before = c.state();

    Prefs &p = reopen();
    ASSERT_TRUE(p.isOpen());
    EXPECT_FALSE(p.isWritable());
    EXPECT_EQ(p.getString("a"), std::nullopt);
    EXPECT_EQ(p.getBool("flag", true), true);
    // Kept for this run, not written.
    EXPECT_FALSE(p.putString("a", "new"));
    EXPECT_EQ(p.getString("a"), "new");
    EXPECT_FALSE(p.remove("b"));
    EXPECT_FALSE(p.putString("accessToken", "tok"));
    // A credential is kept in memory here as well, in contrast to a store whose keyring is locked.
    EXPECT_EQ(p.getString("accessToken"), "tok");

    EXPECT_EQ(c.state(), before);
    // Neither a copy set aside nor a half-written file may appear: the store can't know that an
    // unreadable file is damaged.
    EXPECT_EQ(QDir(storeDir()).entryList({"shared_preferences.json*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
              QStringList{"shared_preferences.json"});
    EXPECT_EQ(reopen().getString("a"), std::nullopt);
    EXPECT_EQ(c.state(), before);
}

namespace {
// The content is sound: were it read, a would be "old", so the empty answer in the test shows that
// it was not.
const QByteArray kGoodFile = R"({"a":"old","b":1})";
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, PrefsUnreadableTest,
    ::testing::Values(
        UnreadableCase{"no_read_permission",
                       [] {
                           // The owner of everything reads a file of mode 000 all the same.
                           if (geteuid() == 0)
                               return QString("running as root, a file cannot be made unreadable by its mode");
                           writeFile(storeFile(), kGoodFile);
                           QFile::setPermissions(storeFile(), {});
                           return QString();
                       },
                       [] {
                           // The mode is noted before it is opened up for the read and put back to
                           // 000 afterwards, so taking the state leaves the case as it was. The
                           // result is the octal mode, a colon and the content.
                           const unsigned mode = modeOf(storeFile());
                           QFile::setPermissions(storeFile(), QFile::ReadOwner);
                           const QByteArray state = QByteArray::number(mode, 8) + ":" + readFile(storeFile());
                           QFile::setPermissions(storeFile(), {});
                           return state;
                       }},
        UnreadableCase{"directory_in_its_place",
                       [] {
                           // writeFile makes the parent folders, so the path of the store file
                           // itself becomes a folder, and one that isn't empty.
                           writeFile(QDir(storeFile()).filePath("inside"), kGoodFile);
                           return QString();
                       },
                       [] {
                           return QByteArray(QFileInfo(storeFile()).isDir() ? "dir:" : "not a dir:")
                                  + readFile(QDir(storeFile()).filePath("inside"));
                       }},
        UnreadableCase{"read_fails",
                       [] {
                           // Opens, but reading fails: the process's memory at address 0.
                           QDir().mkpath(storeDir());
                           return QFile::link("/proc/self/mem", storeFile()) ? QString() : QString("cannot link");
                       },
                       [] { return QFileInfo(storeFile()).symLinkTarget().toUtf8(); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrefsTest, FileIsOwnerOnlyAfterEveryWrite)
{
    Prefs &p = Prefs::getInstance();
    ASSERT_TRUE(p.putString("deviceId", "d-1"));
    EXPECT_EQ(modeOf(storeFile()), 0600u);
    // A file an older version left open to others is narrowed by the next write.
    ASSERT_TRUE(QFile::setPermissions(storeFile(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(p.putString("deviceId", "d-2"));
    EXPECT_EQ(modeOf(storeFile()), 0600u);
    EXPECT_EQ(reopen().getString("deviceId"), "d-2");
}

class PrefsKeyringTest : public PrefsTest
{
protected:
    FakeKeyring keyring;
    const QByteArray ringKey = QByteArray(32, '\x5a');
};

TEST_F(PrefsKeyringTest, CredentialUnderTheKeyringSurvivesAStartWhereTheKeyringDoesNotAnswer)
{
    keyring.key = ringKey;
    ASSERT_TRUE(reopen().putString("accessToken", "tok-ring"));
    // Kept as the raw text of the file, to show later that a store without the key neither drops
    // nor rewrites it.
    const Json sealed = rawValue("accessToken");
    ASSERT_TRUE(sealed.is_string());

    keyring.state = FakeKeyring::State::Locked;
    Prefs &locked = reopen();
    EXPECT_EQ(locked.getString("accessToken"), std::nullopt);
    EXPECT_EQ(locked.haveKey("accessToken"), false);
    // Without a key no credential is kept, not even in memory; the rest is stored as ever.
    EXPECT_FALSE(locked.putString("refreshToken", "ref"));
    EXPECT_EQ(locked.getString("refreshToken"), std::nullopt);
    // Writing another setting must carry the sealed value along, though this store can't open it
    // and reports it as absent.
    ASSERT_TRUE(locked.putString("serverAreaKey", "sgp"));
    EXPECT_EQ(rawValue("accessToken"), sealed);
    EXPECT_EQ(rawValue("refreshToken"), Json());
    // A locked keyring doesn't make the store fall back to a key file; with no keyring service at
    // all it does, as the test with both keys shows.
    EXPECT_FALSE(QFile::exists(keyFile()));
    EXPECT_EQ(keyring.key, ringKey);

    keyring.state = FakeKeyring::State::Open;
    Prefs &back = reopen();
    EXPECT_EQ(back.getString("accessToken"), "tok-ring");
    EXPECT_EQ(back.getString("serverAreaKey"), "sgp");
}

TEST_F(PrefsKeyringTest, NoKeyIsMadeWhileTheKeyringDoesNotAnswer)
{
    keyring.state = FakeKeyring::State::Locked;
    Prefs &p = reopen();
    EXPECT_FALSE(p.putString("accessToken", "tok"));
    EXPECT_TRUE(p.putString("serverAreaKey", "sgp"));
    EXPECT_FALSE(QFile::exists(keyFile()));
    // A key made now could replace one that the locked keyring already holds, and values sealed
    // with that one would be lost.
    EXPECT_TRUE(keyring.key.isEmpty());

    // Once it answers that it holds no key, the key is made there.
    keyring.state = FakeKeyring::State::Open;
    EXPECT_TRUE(reopen().putString("accessToken", "tok"));
    EXPECT_EQ(keyring.key.size(), 32);
    EXPECT_FALSE(QFile::exists(keyFile()));
    EXPECT_EQ(reopen().getString("accessToken"), "tok");
}

TEST_F(PrefsKeyringTest, WithBothKeysEachValueOpensWithItsOwn)
{
    // Without a keyring service the key goes to the file, so this first value is sealed with the
    // file's key.
    keyring.state = FakeKeyring::State::NoService;
    ASSERT_TRUE(reopen().putString("accessToken", "tok-file"));
    ASSERT_TRUE(QFile::exists(keyFile()));

    keyring.state = FakeKeyring::State::Open;
    keyring.key = ringKey;
    // With both keys, new values are sealed with the keyring's, and older ones still open with the
    // key they were sealed with.
    Prefs &both = reopen();
    EXPECT_EQ(both.getString("accessToken"), "tok-file");
    ASSERT_TRUE(both.putString("refreshToken", "ref-ring"));
    EXPECT_EQ(reopen().getString("accessToken"), "tok-file");
    EXPECT_EQ(Prefs::getInstance().getString("refreshToken"), "ref-ring");

    // Only the key file at hand: its value opens, the keyring's stays sealed through a write.
    keyring.state = FakeKeyring::State::Locked;
    const Json ringSealed = rawValue("refreshToken");
    Prefs &fileOnly = reopen();
    EXPECT_EQ(fileOnly.getString("accessToken"), "tok-file");
    EXPECT_EQ(fileOnly.getString("refreshToken"), std::nullopt);
    // Sealed with the file's key again, the only one at hand, and it still has to open once the
    // keyring is back.
    ASSERT_TRUE(fileOnly.putString("accessToken", "tok-file-2"));
    EXPECT_EQ(rawValue("refreshToken"), ringSealed);

    keyring.state = FakeKeyring::State::Open;
    Prefs &again = reopen();
    EXPECT_EQ(again.getString("accessToken"), "tok-file-2");
    EXPECT_EQ(again.getString("refreshToken"), "ref-ring");
}

// A file and key written by the version that sealed values without naming their key.
TEST_F(PrefsTest, CredentialSealedBeforeKeysWereNamedStillReads)
{
    const QByteArray key = QByteArray::fromHex("404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f");
    const char *oldSealed = "AaChoqOkpaanqKmqq/X7aVTPhPBJVFgnzeieUGkDVDaQzj2eLsAXkfugng==";
    writeFile(keyFile(), key);
    QFile::setPermissions(keyFile(), QFile::ReadOwner | QFile::WriteOwner);
    writeFile(storeFile(), QByteArray(R"({"accessToken":")") + oldSealed + R"(","serverAreaKey":"china"})");

    Prefs &p = reopen();
    EXPECT_EQ(p.getString("accessToken"), "tok-old-7f3a");
    ASSERT_TRUE(p.putString("serverAreaKey", "sgp"));
    // Left as it was until the credential itself is written again, then sealed in the new form.
    EXPECT_EQ(rawValue("accessToken"), oldSealed);
    ASSERT_TRUE(p.putString("accessToken", "tok-new"));
    const QByteArray resealed =
        QByteArray::fromBase64(QByteArray::fromStdString(rawValue("accessToken").get<std::string>()));
    // The first byte after Base64 decoding marks the form of the seal, and 2 is the one now
    // written.
    EXPECT_EQ(resealed.at(0), '\x02');
    EXPECT_EQ(reopen().getString("accessToken"), "tok-new");
}
