#include "answer_path_driver.h"
#include "debug_capture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include "support/test_paths.h"

namespace {

// Every input the fuzzer ever found a fault with, and the seeds, through the answer path of every
// record type, both as the fuzz target reads a file (the first two bytes choose a type, the rest is
// the answer) and as an answer text whole (as the seeds kept from before the choice were written).
TEST(AnswerPathRegressionTest, EveryKeptInputRunsCleanly)
{
    DebugCapture quiet;
    const QDir dir(testDataPath(QStringLiteral("/fuzz/records")));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    ASSERT_GT(recordRowCount(), 0u);
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        const AnswerPathDriver::Input input = AnswerPathDriver::split(bytes);
        const Result<Json> whole = decodeAnswerText(bytes);
        const Result<Json> chosen = decodeAnswerText(input.answer);
        for (std::size_t i = 0; i < recordRowCount(); ++i) {
            const RecordRow &row = recordRows()[i];
            EXPECT_EQ(AnswerPathDriver::runAnswer(row, whole), "") << name.toStdString() << " as " << row.name;
            if (input.row)
                EXPECT_EQ(AnswerPathDriver::runAnswer(row, chosen), "")
                    << name.toStdString() << " after its choice, as " << row.name;
        }
    }
}

TEST(AnswerPathRegressionTest, TooDeepOrBrokenTextIsADecodingError)
{
    EXPECT_FALSE(decodeAnswerText(QByteArray(kMaxAnswerDepth + 1, '[') + QByteArray(kMaxAnswerDepth + 1, ']')).ok());
    EXPECT_TRUE(decodeAnswerText(QByteArray(kMaxAnswerDepth, '[') + QByteArray(kMaxAnswerDepth, ']')).ok());
    EXPECT_TRUE(decodeAnswerText(R"({"a":"[[[[[[","b":"\"{"})").ok());
    EXPECT_FALSE(decodeAnswerText(R"({"retCode":0,)").ok());
    EXPECT_FALSE(decodeAnswerText("").ok());
}

} // namespace
