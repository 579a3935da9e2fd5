#pragma once

// Shared checks of the record tests: fixture answers read through the answer path and written
// back, and the write-then-read round trip of a record with every field set.

#include "network/base_entity.h"
#include "util/json.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>
#include "support/test_paths.h"

inline Json readEntityTestJson(const QString &relative)
{
    QFile f(testDataPath(QStringLiteral("/entity/")) + relative);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << relative.toStdString();
        return Json();
    }
    return Json::parse(f.readAll().toStdString());
}

// One record class or fixture of a table-driven test; named so that test names stay readable.
struct RecordCase
{
    std::string name;
    std::function<void(const Json &)> check;
};

inline void PrintTo(const RecordCase &c, std::ostream *os)
{
    *os << c.name;
}

inline std::string recordCaseName(const testing::TestParamInfo<RecordCase> &info)
{
    return info.param.name;
}

// Reads an answer as the HTTP client does and writes the wrapper back: the fixture must come back
// unchanged, keys in the same order, numbers of the same kind.
template <class W>
void expectAnswerWrittenBack(const Json &answer)
{
    auto envelope = BaseEntity<W>::fromJson(answer);
    ASSERT_TRUE(envelope.ok()) << W::kTypeName;
    ASSERT_TRUE(envelope->data.has_value()) << W::kTypeName << " yields no wrapper";
    EXPECT_EQ(envelope->data->toJson().dump(), answer.dump());
}

// A record with every field set (the filled object) is written back to the same object, and
// reading what was written gives an equal record.
template <class X>
void expectFilledRoundTrip(const Json &filled)
{
    auto read = X::fromJson(filled);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    EXPECT_FALSE(*read == X()) << "the filled object set nothing";
    const Json written = read->toJson();
    EXPECT_EQ(written.dump(), filled.dump());
    auto back = X::fromJson(written);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    EXPECT_TRUE(*back == *read);
}

template <class X>
RecordCase filledCase()
{
    return RecordCase{std::string(X::kTypeName), [](const Json &filled) { expectFilledRoundTrip<X>(filled); }};
}

template <class W>
RecordCase answerCase(std::string fixture)
{
    return RecordCase{std::move(fixture), [](const Json &answer) { expectAnswerWrittenBack<W>(answer); }};
}

inline std::vector<std::string> memberKeys(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &member : object.items())
        keys.push_back(member.key());
    return keys;
}

// One case of a filled-records table checked against its object in the area's file.
inline void checkFilledCase(const RecordCase &c, const Json &file)
{
    ASSERT_TRUE(file.contains(c.name)) << c.name << " has no filled object";
    c.check(file[c.name]);
}

// The table and the filled-records file name the same records, so neither misses one.
inline void expectTableCoversFile(const std::vector<RecordCase> &cases, const Json &file)
{
    std::set<std::string> inTable;
    for (const RecordCase &c : cases)
        inTable.insert(c.name);
    std::set<std::string> inFile;
    for (const auto &member : file.items())
        inFile.insert(member.key());
    EXPECT_EQ(inTable, inFile);
}
