/*
 * Holds the reader that takes an answer in slices against the one that takes it at once: both get
 * the same bytes and must agree on success, code, message and data. The whole reader sets the
 * standard, so the texts carry no expected results of their own. The sliced reader is a coroutine,
 * which sliced() runs to its end so that the tests can stay ordinary functions. A large list then
 * shows that the event loop gets its turns in between.
 */
#include "network/answer_slices.h"

#include "entity/base/block_entity.h"
#include "entity/base/unit_entity.h"
#include "generated/debug_capture.h"
#include "generated/decoder_comparison.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

namespace {

// No text is too short to be sliced, and a slice has no time to spend, so even the short texts
// take the sliced path.
constexpr AnswerSlices::Options kAlwaysSliced{.minBytes = 0, .sliceMs = 0};

template <class T> Result<BaseEntity<T>> sliced(const QByteArray &text, AnswerSlices::Options options = kAlwaysSliced)
{
    std::optional<Result<BaseEntity<T>>> out;
    // waitFor runs an event loop until the task is done, so timers can fire meanwhile. The lambda
    // lives until the end of this statement, which keeps its captured references valid while the
    // coroutine is suspended.
    QCoro::waitFor([&]() -> QCoro::Task<void> { out.emplace(co_await AnswerSlices::read<T>(text, options)); }());
    return std::move(*out);
}

// What differs between the answer read in slices and read at once; empty when nothing does.
template <class T> std::string difference(const QByteArray &text)
{
    const Result<BaseEntity<T>> once = BaseEntity<T>::fromAnswer(text);
    const Result<BaseEntity<T>> inSlices = sliced<T>(text);
    // The outcome is compared first, since code, message and data may be read only from a
    // successful result.
    if (once.ok() != inSlices.ok())
        return std::string("at once ") + (once.ok() ? "read" : "failed") + ", in slices " +
               (inSlices.ok() ? "read" : "failed");
    // Two failures count as equal; their error texts are not compared.
    if (!once.ok())
        return {};
    if (once->code != inSlices->code || once->msg != inSlices->msg)
        return "the code or message differ";
    // Must come before the comparison below, which dereferences both sides.
    if (once->data.has_value() != inSlices->data.has_value())
        return std::string("data read ") + (once->data ? "at once only" : "in slices only");
    if (once->data && !(*once->data == *inSlices->data))
        return "data differ at " + DecoderComparison::firstDifference(once->data->toJson(), inSlices->data->toJson());
    return {};
}

TEST(AnswerSlicesTest, ReadsEveryAnswerAsTheWholeReaderDoes)
{
    DebugCapture quiet;
    // Besides well-formed answers these cover data ahead of retCode, data that is missing, null or
    // no list, bad entries within a list, a repeated data key, a cut text, trailing characters, an
    // array at the top and an empty text.
    const char *const texts[] = {
        R"({"retCode":0,"msg":"ok","data":[{"id":1,"default_spec_id":1,"unit_type":0},{"id":2,"default_spec_id":3,"unit_type":1,"spec_list":[{"id":3,"unit_rate":"2.5"}]}]})",
        R"({"data":[{"id":1,"default_spec_id":1,"unit_type":0}],"retCode":3,"msg":"after the list"})",
        R"({"retCode":0,"data":[]})",
        R"({"retCode":0})",
        R"({"retCode":0,"data":null})",
        R"({"retCode":0,"data":"no list"})",
        R"({"retCode":0,"data":[{"id":1,"default_spec_id":1,"unit_type":0},3]})",
        R"({"retCode":0,"data":[{"id":1,"default_spec_id":1,"unit_type":0},null]})",
        R"({"retCode":0,"data":[{"id":1,"default_spec_id":1,"unit_type":0,"name":{"s":"kg"}}]})",
        R"({"retCode":0,"data":[{"id":null,"default_spec_id":1,"unit_type":0}]})",
        R"({"retCode":-1,"msg":"refused","data":[{"id":null}]})",
        R"({"retCode":0,"data":[{"id":1,"default_spec_id":1,"unit_type":0,"spec_list":"x"}]})",
        R"({"retCode":0,"data":[{"id":1}],"data":[{"id":2,"default_spec_id":2,"unit_type":0}]})",
        R"({"retCode":"0","data":[]})",
        R"({"retCode":0,"data":[{"id":1,"default_spec_id":1,"unit_type":0}])",
        R"({"retCode":0,"data":[{"id":1,"default_spec_id":1,"unit_type":0}]} x)",
        R"([{"retCode":0}])",
        "",
    };
    for (const char *text : texts)
        EXPECT_EQ(difference<UnitEntity>(QByteArray(text)), "") << text;
}

TEST(AnswerSlicesTest, TheEventLoopHasItsTurnsWhileALargeListIsRead)
{
    std::string text = R"({"retCode":0,"msg":"ok","data":[)";
    // The ids repeat every 20 entries, from 200 to 219, while sort_id and title differ throughout,
    // so a reader that merged entries by id would miss the count of 3000.
    for (int i = 0; i < 3000; ++i)
        text += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(200 + i % 20) + R"(,"sort_id":)" +
                std::to_string(i) + R"(,"state":1,"title":"栏目)" + std::to_string(i) + R"(","type":"block"})";
    text += "]}";
    const QByteArray bytes = QByteArray::fromStdString(text);

    int turns = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&turns] { ++turns; });
    // A timer of interval 0 fires whenever the event loop comes round, so turns stays 0 if the
    // read never gives control back.
    tick.start(0);
    const Result<BaseEntity<BlockEntity>> read = sliced<BlockEntity>(bytes);
    tick.stop();
    EXPECT_GT(turns, 0);
    ASSERT_TRUE(read.ok());
    ASSERT_TRUE(read->data && read->data->data);
    EXPECT_EQ(read->data->data->size(), 3000);
    EXPECT_EQ(read->data->data->last().sourceTitle, QString::fromUtf8("栏目2999"));
    const Result<BaseEntity<BlockEntity>> once = BaseEntity<BlockEntity>::fromAnswer(bytes);
    ASSERT_TRUE(once.ok());
    EXPECT_TRUE(*once->data == *read->data);

    // Below the size that is read in slices the answer is read at once, to the same result.
    const Result<BaseEntity<BlockEntity>> small = sliced<BlockEntity>(bytes, {.minBytes = bytes.size() + 1});
    // With minBytes one above the text's size, the answer falls just short of being sliced.
    EXPECT_TRUE(small.ok() && *small->data == *once->data);
}

} // namespace
