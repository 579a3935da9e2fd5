#include "answer_path_driver.h"
#include "debug_capture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Every input the fuzzer ever found a fault with, and the seeds, run through the answer path.
TEST(AnswerPathRegressionTest, EveryKeptInputRunsCleanly)
{
    DebugCapture quiet;
    const QDir dir(ERP_TEST_DATA_DIR "/fuzz/records");
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        SCOPED_TRACE(name.toStdString());
        AnswerPathDriver::run(f.readAll());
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
