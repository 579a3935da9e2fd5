#include "debug_capture.h"
#include "generated/json/base/json_convert.h"
#include "generated/json/base/record_types.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <typeinfo>
#include <vector>
#include "support/test_paths.h"

namespace {

QStringList expectedNames()
{
    QFile f(testDataPath(QStringLiteral("/generated/record_names.txt")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(RecordRegistryTest, RowsFollowTheFullNameListInItsOrder)
{
    const QStringList names = expectedNames();
    ASSERT_EQ(names.size(), 455);
    qsizetype last = -1;
    for (std::size_t i = 0; i < recordRowCount(); ++i) {
        const QString name = QString::fromLatin1(recordRows()[i].name.data(), qsizetype(recordRows()[i].name.size()));
        const qsizetype at = names.indexOf(name);
        ASSERT_GE(at, 0) << name.toStdString() << " is no record name";
        EXPECT_GT(at, last) << name.toStdString() << " is out of order";
        last = at;
    }
}

// A class's name and type with the row functions instantiated for it, gathered with its static
// type, for the row at its place to be checked against. Taking those functions' addresses
// instantiates nothing here; a record constructed or cast here would instantiate the class's
// constructor, copy and destructor (and operator==) once per class, which costs minutes to compile.
struct ClassFacts
{
    const std::type_info *type;
    RecordRow row;
};

std::vector<ClassFacts> classFacts()
{
    std::vector<ClassFacts> facts;
    forEachRecordType([&]<class X>() {
        using F = RecordRowOf<X>;
        facts.push_back({&typeid(X),
                         {X::kTypeName, &F::factory, &F::writer, &F::fromJson, &F::fromBytes, &F::fromJsonAsT,
                          &F::blank, &F::equal}});
    });
    return facts;
}

void checkRowIsOfClass(const RecordRow &row, const ClassFacts &c)
{
    const std::string_view name = c.row.name;
    EXPECT_EQ(row.name, name);
    const JsonConvertClassCollection &reg = jsonConvert().registry();
    ASSERT_TRUE(reg.containsKey(name)) << name;
    RecordFactory factory = reg[name];
    ASSERT_NE(factory, nullptr);
    // The registry and the row hold the class's own functions.
    EXPECT_EQ(factory, c.row.factory) << name;
    EXPECT_EQ(row.factory, c.row.factory) << name;
    EXPECT_EQ(row.writer, c.row.writer) << name;
    EXPECT_EQ(row.fromJson, c.row.fromJson) << name;
    EXPECT_EQ(row.fromBytes, c.row.fromBytes) << name;
    EXPECT_EQ(row.fromJsonAsT, c.row.fromJsonAsT) << name;
    EXPECT_EQ(row.blank, c.row.blank) << name;
    EXPECT_EQ(row.equal, c.row.equal) << name;
    DebugCapture quiet; // unset required fields log as they are written
    // From an empty object: a new record holding only the plain constructor's values.
    const std::any made = factory(Json::object());
    ASSERT_TRUE(made.type() == *c.type) << name << " made a " << made.type().name();
    const std::any blank = c.row.blank();
    ASSERT_TRUE(blank.type() == *c.type) << name;
    EXPECT_TRUE(c.row.equal(made, blank)) << name;
    EXPECT_FALSE(c.row.equal(made, std::any())) << name; // it compares records of its class only
    EXPECT_EQ(c.row.writer(made), c.row.writer(blank)) << name;
    // The checked reader and the envelope's entry give the same record.
    const Result<std::any> checked = c.row.fromJson(Json::object());
    ASSERT_TRUE(checked.ok()) << name << ": " << checked.error().message.toStdString();
    EXPECT_TRUE(c.row.equal(*checked, blank)) << name;
    const Result<std::any> fromText = c.row.fromBytes("{}");
    ASSERT_TRUE(fromText.ok()) << name << ": " << fromText.error().message.toStdString();
    EXPECT_TRUE(c.row.equal(*fromText, blank)) << name;
    const std::optional<std::any> entry = c.row.fromJsonAsT(Json::object());
    ASSERT_TRUE(entry.has_value()) << name;
    EXPECT_TRUE(c.row.equal(*entry, blank)) << name;
}

TEST(RecordRegistryTest, EveryRowResolvesToItsClassReader)
{
    const std::vector<ClassFacts> facts = classFacts();
    const std::size_t n = std::min(facts.size(), recordRowCount());
    for (std::size_t i = 0; i < n; ++i)
        checkRowIsOfClass(recordRows()[i], facts[i]);
    EXPECT_EQ(facts.size(), recordRowCount());
}

// Holds once every record issue has landed; until then the rows built so far are checked above.
TEST(RecordRegistryTest, EveryNameOfTheFullListResolves)
{
    const QStringList names = expectedNames();
    if (recordRowCount() < std::size_t(names.size()))
        GTEST_SKIP() << recordRowCount() << " of " << names.size() << " record classes built so far";
    const JsonConvertClassCollection &reg = jsonConvert().registry();
    for (const QString &n : names) {
        const std::string s = n.toStdString();
        EXPECT_TRUE(reg.containsKey(s)) << s;
        EXPECT_NE(reg[s], nullptr) << s;
    }
    EXPECT_EQ(recordRowCount(), std::size_t(names.size()));
}

} // namespace
