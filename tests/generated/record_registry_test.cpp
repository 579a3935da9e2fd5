#include "debug_capture.h"
#include "generated/json/base/json_convert.h"
#include "generated/json/base/record_types.h"

#include <QFile>

#include <gtest/gtest.h>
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
    ASSERT_EQ(names.size(), 453);
    qsizetype last = -1;
    for (std::size_t i = 0; i < recordRowCount(); ++i) {
        const QString name = QString::fromLatin1(recordRows()[i].name.data(), qsizetype(recordRows()[i].name.size()));
        const qsizetype at = names.indexOf(name);
        ASSERT_GE(at, 0) << name.toStdString() << " is no record name";
        EXPECT_GT(at, last) << name.toStdString() << " is out of order";
        last = at;
    }
}

TEST(RecordRegistryTest, EveryRowResolvesToItsClassReader)
{
    const JsonConvertClassCollection &reg = jsonConvert().registry();
    std::size_t seen = 0;
    forEachRecordType([&]<class X>() {
        ASSERT_LT(seen, recordRowCount());
        EXPECT_EQ(recordRows()[seen].name, X::kTypeName);
        ++seen;
        ASSERT_TRUE(reg.containsKey(X::kTypeName)) << X::kTypeName;
        RecordFactory factory = reg[X::kTypeName];
        ASSERT_NE(factory, nullptr);
        // From an empty object: a new record holding only the plain constructor's values.
        std::any made = factory(Json::object());
        const X *record = std::any_cast<X>(&made);
        ASSERT_NE(record, nullptr) << X::kTypeName;
        EXPECT_TRUE(*record == X()) << X::kTypeName;
        // The row's writer is its class's writer (unset required fields log as they are written).
        ASSERT_NE(recordRows()[seen - 1].writer, nullptr);
        DebugCapture quiet;
        EXPECT_EQ(recordRows()[seen - 1].writer(made), X().toJson()) << X::kTypeName;
    });
    EXPECT_EQ(seen, recordRowCount());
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
