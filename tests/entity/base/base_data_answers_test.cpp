/*
 * Checks that JSON answers and records pass through the typed classes unchanged. An answer case
 * pairs a fixture file with a function that reads it through the envelope into its wrapper and
 * writes the wrapper back, and the two texts are compared. The round trip test does the same for
 * record classes, walking the generated table of readers and writers and picking those with a
 * sample. As a reader and writer that share a mistake would pass such a comparison, one more test
 * looks at single values in their members.
 */
#include "entity/base/code_name_entity.h"
#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/customer_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/base/goods_info_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/goods_sku_image_entity.h"
#include "entity/base/subject_account_entity.h"
#include "entity/base/supplier_entity.h"
#include "entity/base/unit_entity.h"
#include "generated/record_row_lookup.h"
#include "network/base_entity.h"
#include "util/json.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include "support/test_paths.h"

namespace {

// A file that does not open is recorded with its name, which tells a missing fixture from a reader
// that fails.
Json readFixture(const std::string &name)
{
    QFile f(testDataPath(QStringLiteral("/entity/base/")) + QString::fromStdString(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return Json::parse(f.readAll().toStdString());
}

// Reads an answer through the envelope and the named wrapper and writes the wrapper back.
template <class E> std::optional<Json> readAndWrite(const Json &answer)
{
    auto envelope = BaseEntity<E>::fromJson(answer);
    // A failed envelope and one without data both give nothing, which the test reports before it
    // compares texts.
    if (!envelope.ok() || !envelope->data)
        return std::nullopt;
    return envelope->data->toJson();
}

// The function hides the wrapper's type, so one test body serves wrappers of different classes.
struct AnswerCase
{
    std::string fixture;
    std::function<std::optional<Json>(const Json &)> readWrite;
};

// GoogleTest finds this by its parameter type and prints the file name for a failed case.
void PrintTo(const AnswerCase &c, std::ostream *os)
{
    *os << c.fixture;
}

class BaseDataAnswerTest : public ::testing::TestWithParam<AnswerCase>
{
};

// Every key comes back in table order with the same value, nested records included; the text
// form is compared as well, so a real never turns into an integer or back.
TEST_P(BaseDataAnswerTest, ReadsAndWritesBackTheSameKeysInOrder)
{
    const Json answer = readFixture(GetParam().fixture);
    const std::optional<Json> written = GetParam().readWrite(answer);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(writeJsonText(*written), writeJsonText(answer));
}

INSTANTIATE_TEST_SUITE_P(Answers, BaseDataAnswerTest,
                         ::testing::Values(AnswerCase{"goods_info_answer.json", readAndWrite<GoodsInfoEntity>},
                                           AnswerCase{"goods_list_answer.json", readAndWrite<GoodsListEntity>},
                                           AnswerCase{"sku_image_answer.json", readAndWrite<GoodsSkuImageEntity>},
                                           AnswerCase{"combo_detail_answer.json", readAndWrite<ComboGoodsDetailEntity>},
                                           AnswerCase{"code_name_answer.json", readAndWrite<CodeNameEntity>},
                                           AnswerCase{"unit_answer.json", readAndWrite<UnitEntity>},
                                           AnswerCase{"goods_class_answer.json", readAndWrite<GoodsClassEntity>},
                                           AnswerCase{"customer_answer.json", readAndWrite<CustomerEntity>},
                                           AnswerCase{"supplier_answer.json", readAndWrite<SupplierEntity>},
                                           AnswerCase{"subject_account_answer.json",
                                                      readAndWrite<SubjectAccountEntity>}),
                         [](const ::testing::TestParamInfo<AnswerCase> &info) {
                             // Test names may hold letters, digits and underscores, so the name
                             // ends before the dot; the underscores are dropped as well. From
                             // "goods_info_answer.json" comes "goodsinfoanswer". Two fixtures must
                             // not end up with the same name.
                             std::string name = info.param.fixture.substr(0, info.param.fixture.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

TEST(BaseDataAnswerTest, GoodsInfoValuesLandInTheirMembers)
{
    auto envelope = BaseEntity<GoodsInfoEntity>::fromJson(readFixture("goods_info_answer.json"));
    // Three layers are checked in turn: the envelope was read, it holds a wrapper, and the wrapper
    // holds its list.
    ASSERT_TRUE(envelope.ok() && envelope->data && envelope->data->data);
    ASSERT_EQ(envelope->data->data->size(), 1);
    const GoodsInfoData &g = envelope->data->data->first();
    EXPECT_EQ(g.unitDefaultSpecId.get(), 70);
    EXPECT_EQ(g.unitType, 3);
    // Index 1 is the second entry of the list, so this also shows that the order is kept.
    EXPECT_EQ(g.spec[1].unitRate, 12.0);
    EXPECT_EQ(g.price[1].price, 650.0);
    EXPECT_EQ(g.attr[0].attrList[1].name, "麻");
    EXPECT_EQ(g.iniStock[0].whseId.get(), 2);
    EXPECT_EQ(g.iniStock[0].qty, 12.5);
    EXPECT_EQ(g.extraPhotoList, QStringList{"goods/88/b.jpg"});
    EXPECT_EQ(*g.shelvesTpNames, "批发价,零售价");
}

// Samples with every field set, one per class declared here; each is read, written back to the
// same text and read again to an equal record.
TEST(BaseDataRoundTripTest, EveryClassWritesWhatItReadsAndReadsItBack)
{
    const Json samples = readFixture("round_trip_records.json");
    std::set<std::string> visited;
    // One call per class, so that a failed assertion ends only that class's checks.
    const auto check = [&](const RecordRow &row) {
        const std::string name(row.name);
        // A class without a sample is passed over here. The opposite case, a sample whose class is
        // not in the table, is caught after the loop.
        if (!samples.contains(name))
            return;
        visited.insert(name);
        SCOPED_TRACE(name);
        const Json &sample = samples[name];
        const Result<std::any> first = row.fromJson(sample);
        ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
        const Json written = row.writer(*first);
        EXPECT_EQ(writeJsonText(written), writeJsonText(sample));
        const Result<std::any> second = row.fromJson(written);
        ASSERT_TRUE(second.ok());
        EXPECT_TRUE(row.equal(*second, *first));
        EXPECT_FALSE(row.equal(*first, row.blank())); // the sample really sets fields
    };
    for (std::size_t i = 0; i < recordRowCount(); ++i)
        check(recordRows()[i]);
    for (const auto &member : samples.items())
        EXPECT_TRUE(visited.count(member.key())) << member.key() << " is no registered record";
    // The names are a set, so a class counts once. The number is exact: adding or removing a
    // sample means changing it here too, and a sample that gets lost does not go unnoticed.
    EXPECT_EQ(visited.size(), 99u);
}

} // namespace
