// Answers of the firm, template, configuration, system-list and online-shop records: read through
// the envelope's path and written back, they give the same members in the same order with the
// same values; and every record written with all its fields set reads back equal.
#include "generated/json/base/json_convert.h"

#include "generated/debug_capture.h"
#include "generated/record_row_lookup.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include "support/test_paths.h"

namespace {

Json readJsonFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(f.readAll().toStdString(), nullptr, false);
}

const QString kAnswers = testDataPath(QStringLiteral("/entity/answers"));

struct AnswerCase
{
    std::string file; // stem of the fixture file
    std::string type; // record class the answer is read into
};

void PrintTo(const AnswerCase &c, std::ostream *os)
{
    *os << c.file << "/" << c.type;
}

std::vector<AnswerCase> answerCases()
{
    std::vector<AnswerCase> cases;
    const QStringList files = QDir(kAnswers).entryList({"*.json"}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        const Json doc = readJsonFile(kAnswers + "/" + f);
        if (!doc.is_object())
            continue;
        for (const auto &item : doc.items())
            cases.push_back({QFileInfo(f).completeBaseName().toStdString(), item.key()});
    }
    return cases;
}

// Reads the value as the named record class (the envelope's entry) and writes it back.
std::optional<Json> readAndWrite(const std::string &type, const Json &value)
{
    const RecordRow *row = recordRowNamed(type);
    EXPECT_TRUE(row) << type << " is no record class";
    if (!row)
        return std::nullopt;
    if (std::optional<std::any> record = row->fromJsonAsT(value))
        return row->writer(*record);
    return std::nullopt;
}

class RecordAnswerTest : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(RecordAnswerTest, ReadsAndWritesBackTheSameMembersInOrder)
{
    const AnswerCase &c = GetParam();
    const Json answer = readJsonFile(kAnswers + "/" + QString::fromStdString(c.file) + ".json")[c.type];
    ASSERT_TRUE(answer.is_object());
    DebugCapture capture;
    const std::optional<Json> written = readAndWrite(c.type, answer);
    ASSERT_TRUE(written.has_value());
    // dump() compares order and number kinds too, at every depth.
    EXPECT_EQ(written->dump(), answer.dump());
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.lines().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, RecordAnswerTest, testing::ValuesIn(answerCases()),
                         [](const testing::TestParamInfo<AnswerCase> &info) {
                             return info.param.file + "_" + info.param.type;
                         });

TEST(RecordAnswerTest, EveryFixtureFileHoldsAnswers)
{
    EXPECT_GE(answerCases().size(), 40u);
}

// Every field set (required ones included): written, read back, the same record.
TEST(RecordSampleTest, EveryRecordWrittenWithAllFieldsReadsBackEqual)
{
    const Json samples = readJsonFile(testDataPath(QStringLiteral("/entity/record_samples.json")));
    ASSERT_TRUE(samples.is_object());
    std::size_t visited = 0;
    // One call per class, so that a failed assertion ends only that class's checks.
    const auto check = [&](const RecordRow &row) {
        const std::string name(row.name);
        if (!samples.contains(name))
            return;
        ++visited;
        const Json &sample = samples[name];
        const Result<std::any> read = row.fromJson(sample);
        ASSERT_TRUE(read.ok()) << name << ": " << read.error().message.toStdString();
        const Json written = row.writer(*read);
        EXPECT_EQ(written.dump(), sample.dump()) << name; // every key read and written
        const Result<std::any> again = row.fromJson(written);
        ASSERT_TRUE(again.ok()) << name;
        EXPECT_TRUE(row.equal(*again, *read)) << name;
        EXPECT_FALSE(row.equal(*read, row.blank())) << name;
    };
    for (std::size_t i = 0; i < recordRowCount(); ++i)
        check(recordRows()[i]);
    EXPECT_EQ(visited, samples.size());
}

} // namespace
