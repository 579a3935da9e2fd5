/*
 * Feeds the same texts to the tree reader and the byte reader and expects the comparison helpers
 * to return an empty difference. The texts come from stored samples, from samples with one node
 * replaced or one key doubled, from kept fuzz inputs, from the benchmark answers and from
 * hand-written edge cases. Two readers that fail with the same message count as agreeing, so
 * broken texts are as useful as good ones. The tree's reading is the measure, and expected records
 * are not written out here. A loop over data that failed to load would pass unseen, so several
 * tests first check that there is something to loop over.
 */
#include "answer_path_driver.h"
#include "debug_capture.h"
#include "decoder_comparison.h"
#include "record_row_lookup.h"

#include "entity/base/goods_list_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/bill/bill_info_entity.h"
#include "entity/report/goods_sale_list_entity.h"
#include "generated/json/base/json_byte_reader.h"
#include "support/record_answers.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using DecoderComparison::compare;

// One object whose keys are record class names, which the tests hand to recordRowNamed, and whose
// values are samples of those classes. A file that cannot be opened gives an empty object, not a
// failure, so the caller has to notice: one test asserts that it is not empty, another counts the
// variants made from it.
Json samples()
{
    QFile f(testDataPath(QStringLiteral("/entity/record_samples.json")));
    if (!f.open(QIODevice::ReadOnly))
        return Json::object();
    return Json::parse(f.readAll().toStdString());
}

QByteArray textOf(const Json &value)
{
    return QByteArray::fromStdString(value.dump());
}

// Values that take every path of the conversions: texts that read as numbers or booleans, reals
// where integers are wanted, integers beyond 64 bits, lists and objects where scalars are wanted,
// escapes and characters beyond the basic plane.
const char *const kTrickyValues[] = {R"("12.7")",
                                     "12.7",
                                     R"("1")",
                                     "1",
                                     "0",
                                     "2",
                                     R"("true")",
                                     R"("TRUE")",
                                     "true",
                                     "false",
                                     R"("")",
                                     R"(" 7 ")",
                                     R"("abc")",
                                     "null",
                                     "[]",
                                     R"([1,"a",[true,2.0]])",
                                     "{}",
                                     R"({"a":1,"b":"x"})",
                                     "9223372036854775807",
                                     "9223372036854775808",
                                     "18446744073709551616",
                                     "-9223372036854775809",
                                     "1e-7",
                                     "-0.0",
                                     "1.5e300",
                                     "12.50",
                                     R"("2024-01-02 03:04")",
                                     R"("2024-01-02")",
                                     R"("\u00e9\ud83d\ude00\n\"")",
                                     R"([{"id":1},{"id":"x"}])",
                                     R"([null])"};

// Calls f with the text of the value after one node (every node, the whole value too) was
// replaced by each of the tricky values.
void forEachVariant(const Json &value, const std::function<void(const QByteArray &, const std::string &)> &f)
{
    // Pointers hold the path by key and index, not an address, so those collected from the
    // original also find the same node in a copy.
    std::vector<Json::json_pointer> nodes;
    std::function<void(const Json &, const Json::json_pointer &)> walk = [&](const Json &v,
                                                                             const Json::json_pointer &at) {
        // A node is noted before its children, and the first one is the root with its empty
        // pointer. {"a":[1,2]} gives four nodes: the root, /a, /a/0 and /a/1. With the 31 tricky
        // values that makes 124 calls of f.
        nodes.push_back(at);
        if (v.is_object())
            for (const auto &[k, child] : v.items())
                walk(child, at / k);
        else if (v.is_array())
            for (std::size_t i = 0; i < v.size(); ++i)
                walk(v[i], at / i);
    };
    walk(value, Json::json_pointer());
    for (const Json::json_pointer &at : nodes)
        for (const char *tricky : kTrickyValues) {
            // A fresh copy for each replacement keeps the variants to one changed node, so a
            // difference can be traced to the path and value in the message.
            Json variant = value;
            // The tricky value is parsed here and written again by textOf, so the readers see the
            // JSON library's form of it: 12.50 arrives as 12.5. Spellings that must arrive
            // untouched belong in the test of the grammar's edges.
            variant[at] = Json::parse(tricky);
            f(textOf(variant), at.to_string() + " = " + tricky);
        }
}

// The text of an object with one of its keys given twice: the value it had, then another one,
// or the other way round (the tree keeps the last).
std::vector<QByteArray> duplicateKeyTexts(const Json &object)
{
    // Stays empty for a value that is no object or has no keys, which the callers' loops take as
    // nothing to check. Otherwise a key yields ten texts: five other values, in two orders each.
    std::vector<QByteArray> out;
    if (!object.is_object() || object.empty())
        return out;
    for (const auto &[key, value] : object.items()) {
        for (const char *tricky : {"null", R"("x")", "[]", "7", R"({"id":2})"}) {
            // A Json object cannot hold a key twice, so the text is put together by hand. The
            // other members are dumped and their outer braces cut off: for key a of {"a":1,"b":2}
            // the body is "b":2.
            Json rest = object;
            rest.erase(key);
            std::string body = rest.dump();
            body = body.substr(1, body.size() - 2);
            // Dumping the key gives it its quotes and escapes, so a key with special characters
            // still makes valid text.
            const std::string k = Json(key).dump();
            // The sample's value comes first and the other one wins: {"a":1,"b":2,"a":null}. With
            // a single key the body is empty, and its comma must go too or the text would not
            // parse.
            const std::string first =
                "{" + k + ":" + value.dump() + (body.empty() ? "" : "," + body) + "," + k + ":" + tricky + "}";
            // The reverse, {"a":null,"b":2,"a":1}: a reader must drop what the earlier value left
            // behind, a failure included, once the later one is read.
            const std::string last =
                "{" + k + ":" + tricky + (body.empty() ? "" : "," + body) + "," + k + ":" + value.dump() + "}";
            out.push_back(QByteArray::fromStdString(first));
            out.push_back(QByteArray::fromStdString(last));
        }
    }
    return out;
}

TEST(DecoderComparisonTest, EverySampleReadsAlikeAsEveryClass)
{
    // Swallows the lines that failed conversions write; they are not checked here.
    DebugCapture quiet;
    const Json all = samples();
    ASSERT_FALSE(all.empty());
    for (const auto &[name, value] : all.items()) {
        const QByteArray text = textOf(value);
        // A sample is read as its own class and as all the others too, so missing keys, unknown
        // keys and fields of another type come up without being written by hand.
        for (std::size_t i = 0; i < recordRowCount(); ++i)
            EXPECT_EQ(compare(recordRows()[i], text), "") << "sample of " << name;
    }
}

TEST(DecoderComparisonTest, EveryNodeOfEverySampleReplacedReadsAlike)
{
    DebugCapture quiet;
    int variants = 0;
    const Json all = samples();
    for (const auto &[name, value] : all.items()) {
        const RecordRow *row = recordRowNamed(name);
        ASSERT_NE(row, nullptr) << name;
        forEachVariant(value, [&](const QByteArray &text, const std::string &what) {
            ++variants;
            EXPECT_EQ(compare(*row, text), "") << "sample of " << name << " with " << what;
        });
    }
    // Guards against a run that compared little or nothing: with no samples loaded the loop above
    // would not turn once and the test would pass.
    EXPECT_GT(variants, 10000);
}

TEST(DecoderComparisonTest, KeysGivenTwiceReadAlikeAtEveryLevel)
{
    DebugCapture quiet;
    const Json all = samples();
    for (const auto &[name, value] : all.items()) {
        const RecordRow *row = recordRowNamed(name);
        ASSERT_NE(row, nullptr) << name;
        for (const QByteArray &text : duplicateKeyTexts(value))
            EXPECT_EQ(compare(*row, text), "") << text.toStdString();
        // The same inside the first element of every list of objects the sample holds.
        for (const auto &[key, member] : value.items()) {
            // The emptiness check must come before member[0], which needs an element to look at.
            if (!member.is_array() || member.empty() || !member[0].is_object())
                continue;
            for (const QByteArray &element : duplicateKeyTexts(member[0])) {
                // The doubled key has to survive inside the list, so the element cannot go in as
                // Json. The list is emptied, the record dumped, and the element's text put in
                // place of the empty list. For key "l" the hole is "l":[] and becomes
                // "l":[{"id":1,"id":7}]; the search relies on dump() writing no blanks. The list's
                // other elements are left out.
                Json outer = value;
                outer[key] = Json::array();
                std::string text = outer.dump();
                const std::string hole = Json(key).dump() + ":[]";
                text.replace(text.find(hole), hole.size(), Json(key).dump() + ":[" + element.toStdString() + "]");
                EXPECT_EQ(compare(*row, QByteArray::fromStdString(text)), "") << text;
            }
        }
    }
}

TEST(DecoderComparisonTest, EveryKeptFuzzInputReadsAlikeAsEveryClass)
{
    DebugCapture quiet;
    const QDir dir(testDataPath(QStringLiteral("/fuzz/records")));
    const QStringList files = dir.entryList(QDir::Files);
    // A wrong path also gives an empty list of files, and the test would then pass without reading
    // one.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const AnswerPathDriver::Input input = AnswerPathDriver::split(bytes);
        for (std::size_t i = 0; i < recordRowCount(); ++i) {
            // The whole file is read first, including the part that split() takes as the choice of
            // a row. Such bytes need not be JSON at all, and then the two error messages are
            // compared.
            EXPECT_EQ(compare(recordRows()[i], bytes), "") << name.toStdString();
            // When split() found a row, the remaining answer is read as every class, not just the
            // chosen one.
            if (input.row)
                EXPECT_EQ(compare(recordRows()[i], input.answer), "") << name.toStdString() << " after its choice";
        }
    }
}

TEST(DecoderComparisonTest, TheBenchmarkAnswersReadAlike)
{
    using namespace RecordAnswers;
    const QByteArray owners = QByteArray::fromStdString(ownerAnswer());
    const QByteArray goods = QByteArray::fromStdString(goodsListAnswer());
    const QByteArray sales = QByteArray::fromStdString(goodsSaleListAnswer());
    const QByteArray bill = QByteArray::fromStdString(billInfoAnswer());
    EXPECT_EQ(DecoderComparison::compareEnvelope<OwnerEntity>(owners), "");
    EXPECT_EQ(DecoderComparison::compareEnvelope<GoodsListEntity>(goods), "");
    EXPECT_EQ(DecoderComparison::compareEnvelope<GoodsSaleListEntity>(sales), "");
    EXPECT_EQ(DecoderComparison::compareEnvelope<BillInfoEntity>(bill), "");
    // The same texts again, now read whole by the record's own readers instead of through
    // BaseEntity, which goes by a different path in both.
    for (const auto &[text, name] : {std::pair{owners, "OwnerEntity"}, std::pair{goods, "GoodsListEntity"},
                                     std::pair{sales, "GoodsSaleListEntity"}, std::pair{bill, "BillInfoEntity"}})
        EXPECT_EQ(compare(*recordRowNamed(name), text), "");

    const std::string &firms = firmListAnswer();
    const auto byBytes = recordListFromBytes<FirmData>(firms);
    const auto byTree = JsonConvert::fromJsonAsTChecked<QList<FirmData>>(Json::parse(firms));
    // Two layers to open: ok() says that no error occurred, has_value() that a list was built. For
    // a class without a row the tree side is ok and still holds no list, so both are asserted
    // before the double dereference below.
    ASSERT_TRUE(byBytes.ok() && byTree.ok());
    ASSERT_TRUE(byBytes->has_value() && byTree->has_value());
    // One side's size is enough, since the next line demands equal lists. Without it two lists
    // that are both too short would pass.
    EXPECT_EQ((*byBytes)->size(), kRows);
    EXPECT_TRUE(**byBytes == **byTree);
}

// Texts at the edges of the grammar: what the tree parser takes, the byte reader takes alike;
// what it refuses gives the parser's own message.
TEST(DecoderComparisonTest, TextsAtTheEdgesOfTheGrammarReadAlike)
{
    DebugCapture quiet;
    const char *const texts[] = {
        R"({"id":1,"default_spec_id":2,"unit_type":0})",
        "\xEF\xBB\xBF{\"id\":1}",
        "\xEF\xBB{\"id\":1}",
        " \t\r\n{ \"id\" : 1 , \"name\" : \"a\" } \n",
        R"({"id":1,})",
        R"({"id":1 "name":"a"})",
        R"({"id":01})",
        R"({"id":1.})",
        R"({"id":.5})",
        R"({"id":-})",
        R"({"id":+1})",
        R"({"id":1e})",
        R"({"id":1e400})",
        R"({"id":1e-400})",
        R"({"id":123456789012345678901234567890})",
        R"({"id":-0})",
        R"({"name":"\ud800"})",
        R"({"name":"\udc00"})",
        R"({"name":"\ud83d\ude00"})",
        R"({"name":"\ud83dx"})",
        R"({"name":"\x"})",
        R"({"name":"\u12"})",
        "{\"name\":\"a\tb\"}",
        "{\"name\":\"\xC3\x28\"}",
        "{\"name\":\"\xED\xA0\x80\"}",
        "{\"name\":\"\xF4\x90\x80\x80\"}",
        "{\"name\":\"caf\xC3\xA9\"}",
        R"({"name":tru})",
        R"({"name":nul})",
        R"({"id":1}x)",
        R"({"id":1}{})",
        R"([])",
        R"("x")",
        R"(17)",
        "",
        " ",
        R"({"spec_list":[{"id":1},]})",
        R"({"spec_list":[{"id":1} {"id":2}]})",
        R"({"spec_list":{"id":1}})",
        R"({"spec_list":[{"id":1},{"id":2,"unit_rate":"x"},{"id":3}]})",
        R"({"spec_list":[{"id":1},7]})",
        R"({"unknown":{"deep":[1,{"a":[null,true,false,"s\"\\"]}]},"id":4})",
    };
    // Looked up once and asserted, because the row is dereferenced for every text below.
    const RecordRow *unit = recordRowNamed("UnitData");
    ASSERT_NE(unit, nullptr);
    for (const char *t : texts)
        EXPECT_EQ(compare(*unit, QByteArray(t)), "") << t;

    // Nesting up to the limit reads; one level more is the tree's error.
    for (int depth : {kMaxAnswerDepth - 1, kMaxAnswerDepth}) {
        // The object is one level and the lists add depth - 1, so this text nests depth levels and
        // the deeper one depth + 1. With depth 3 they are {"x":[[]]} and {"x":[[[]]]}. The two
        // turns thus cover one level below the limit, the limit itself and one above it.
        const QByteArray text = "{\"x\":" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + "}";
        EXPECT_EQ(compare(*unit, text), "") << depth;
        const QByteArray deeper = "{\"x\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
        EXPECT_EQ(compare(*unit, deeper), "") << depth + 1;
    }
}

// The envelope's code and message read as the tree reads them, whatever their form.
TEST(DecoderComparisonTest, EnvelopesReadAlike)
{
    DebugCapture quiet;
    const char *const texts[] = {
        R"({"retCode":0,"msg":"ok","data":[{"id":1,"default_spec_id":1,"unit_type":0}]})",
        R"({"code":3,"message":"m"})",
        R"({"retCode":null,"code":5})",
        R"({"retCode":"0"})",
        R"({"retCode":1.5})",
        R"({"retCode":18446744073709551615})",
        R"({"retCode":[]})",
        R"({"msg":7})",
        R"({"msg":null,"message":"x"})",
        R"({"retCode":0,"retCode":2,"msg":"a","msg":"b"})",
        R"({"retCode":0,"data":"no list"})",
        R"({"retCode":0,"data":[{"id":1},3]})",
        R"({"retCode":0,"data":[{"spec_list":"x"}]})",
        R"({"retCode":0,"data":{"retCode":9}})",
        R"([{"retCode":0}])",
        R"("text")",
        R"({"retCode":0)",
        "{}",
    };
    // Code, message and data are compared in that order, so the text returned names the first part
    // that differs. Where both sides fail, as on the text that lacks its closing brace, their
    // messages must match.
    for (const char *t : texts)
        EXPECT_EQ(DecoderComparison::compareEnvelope<UnitEntity>(QByteArray(t)), "") << t;
}

} // namespace
