#include "util/json_text.h"
#include "util/prefs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

Prefs &reopen()
{
    Prefs::resetForTest();
    return Prefs::getInstance();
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
        Prefs::resetForTest();
        QFile::remove(storeDir());
        QDir(storeDir()).removeRecursively();
    }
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
    EXPECT_FALSE(p.putDouble("nan", std::nan("")));

    Prefs &q = reopen();
    EXPECT_EQ(q.getString("s"), QString::fromUtf8("文本"));
    EXPECT_EQ(q.getInt("i"), 42);
    // A whole real stays a real across the file.
    EXPECT_EQ(q.getDouble("d", -1), 3.0);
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

TEST_F(PrefsTest, DamagedFileGivesEmptyStoreAndNextWriteSucceeds)
{
    for (const QByteArray &damage : {QByteArray("{\"a\": tru"), QByteArray(""), QByteArray("[1,2]"), QByteArray("\xff\xfe\x00", 3)}) {
        SCOPED_TRACE(damage.toHex().toStdString());
        writeFile(storeFile(), damage);
        Prefs &p = reopen();
        ASSERT_TRUE(p.isOpen());
        EXPECT_EQ(p.haveKey("a"), false);
        EXPECT_FALSE(QFile::exists(storeFile()));
        EXPECT_TRUE(p.putString("a", "b"));
        EXPECT_EQ(reopen().getString("a"), "b");
    }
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
    EXPECT_FALSE(p.putString("a", "b"));
    EXPECT_EQ(p.getString("a"), std::nullopt);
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
const auto kDouble = [](const Prefs &p) { return QString::number(p.getDouble("k", 7.5)); };
const auto kBoolTrue = [](const Prefs &p) { return QString(p.getBool("k", true) ? "true" : "false"); };
const auto kList = [](const Prefs &p) { return "[" + p.getStringList("k").join(",") + "]"; };
const auto kObject = [](const Prefs &p) { return show(p.getObject("k")); };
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
    writeFile(storeFile(), c.stored ? QByteArray(R"({"k":)") + c.stored + "}" : QByteArray("{}"));
    Prefs &p = reopen();
    ASSERT_TRUE(p.isOpen());
    EXPECT_EQ(c.read(p), QString::fromUtf8(c.expected));
}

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
    p.saveRecentObject(Json{{"id", 3}, {"name", "again"}}, list, "SearchGoods");
    EXPECT_EQ(ids(list), QList<int>({3, 1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(list.first().value("name", ""), "again");

    p.saveRecentObject(Json{{"id", 10}}, list, "SearchGoods");
    EXPECT_EQ(ids(list), QList<int>({10, 3, 1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ids(*reopen().getObjectList("SearchGoods")), ids(list));

    Prefs &q = Prefs::getInstance();
    QList<Json> home = items(1, 20);
    q.saveRecentMap(Json{{"id", 21}}, home);
    EXPECT_EQ(home.size(), 20);
    EXPECT_EQ(ids(home).first(), 21);
    EXPECT_EQ(ids(home).last(), 19);
    q.saveRecentMap(Json{{"id", 20}}, home);
    EXPECT_EQ(ids(home).mid(0, 2), QList<int>({20, 21}));
    EXPECT_EQ(home.size(), 20);
    EXPECT_EQ(ids(*q.getObjectList("searchHomeItem")), ids(home));

    q.clearRecentObject("SearchGoods");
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
    Prefs &q = reopen();
    EXPECT_EQ(q.getString("accessToken"), std::nullopt);
    EXPECT_EQ(q.haveKey("accessToken"), false);
    EXPECT_EQ(q.getString("serverAreaKey"), "sgp");
    ASSERT_TRUE(q.putString("accessToken", "tok-2"));
    EXPECT_EQ(reopen().getString("accessToken"), "tok-2");

    // A sealed value moved under another credential key does not open there.
    Json raw = Json::parse(readFile(storeFile()).toStdString());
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
