#include "record_samples.h"

#include "generated/debug_capture.h"

#include <gtest/gtest.h>

namespace {

const record_samples::Decl &declarations()
{
    static const record_samples::Decl d = record_samples::readDeclarations();
    return d;
}

// The bill and report records, whose samples are built from their declarations.
std::vector<std::string> declaredNames()
{
    std::vector<std::string> out;
    for (const char *folder : {"bill", "report"})
        for (const QString &n : record_samples::classesOf(declarations(), QString::fromLatin1(folder)))
            out.push_back(n.toStdString());
    return out;
}

class DeclaredRecordRoundTripTest : public ::testing::TestWithParam<std::string>
{
};

// Every field set (required ones too, both members of a shared key holding the same text): the
// written object is the sample itself, key for key in table order, and reads back equal.
TEST_P(DeclaredRecordRoundTripTest, WrittenThenReadGivesTheSameRecord)
{
    const Json sample = record_samples::sampleOf(declarations(), QString::fromStdString(GetParam()));
    DebugCapture debug;
    const record_samples::RoundTrip r = record_samples::roundTrip(GetParam(), sample);
    ASSERT_TRUE(r.found) << "no record type of that name";
    ASSERT_TRUE(r.readOk);
    EXPECT_EQ(r.written.dump(), sample.dump());
    EXPECT_TRUE(r.equalAfterReread);
    EXPECT_TRUE(debug.lines().isEmpty()) << debug.lines().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryClass, DeclaredRecordRoundTripTest, ::testing::ValuesIn(declaredNames()),
                         [](const auto &info) { return info.param; });

} // namespace
