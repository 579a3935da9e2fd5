#include "debug_capture.h"
#include "generated/json/base/json_convert.h"
#include "network/answer_text.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include "support/test_paths.h"

namespace {

// Every kept input decoded and handed to every record type's reader through the type table (the
// fuzz target runs the full typed answer path; instantiating that for every type here would make
// this one file cost gigabytes to compile). A reader may refuse an input, never crash on it.
void runThroughEveryReader(const QByteArray &bytes)
{
    const Result<Json> decoded = decodeAnswerText(bytes);
    if (!decoded.ok())
        return;
    const auto readWith = [](RecordFactory factory, const Json &value) {
        if (!value.is_object())
            return;
        try {
            (void)factory(value);
        } catch (const RecordReadError &) {
            // a refused input is a valid outcome
        }
    };
    for (std::size_t i = 0; i < recordRowCount(); ++i) {
        const RecordFactory factory = recordRows()[i].factory;
        readWith(factory, *decoded);
        if (decoded->is_array()) {
            for (const Json &element : *decoded)
                readWith(factory, element);
        }
    }
}

// Every input the fuzzer ever found a fault with, and the seeds, run through the answer path.
TEST(AnswerPathRegressionTest, EveryKeptInputRunsCleanly)
{
    DebugCapture quiet;
    const QDir dir(testDataPath(QStringLiteral("/fuzz/records")));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        SCOPED_TRACE(name.toStdString());
        runThroughEveryReader(f.readAll());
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
