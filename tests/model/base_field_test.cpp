/*
 * Checks how the goods field list decides two flags: whether the code stands before the name and
 * whether the main image shows. List and flags are static state of BaseField, filled from a
 * built-in list, a server reply or direct assignment. A load brings the flags up to date, while a
 * direct assignment is followed by updateState(). The tests that do not use the model fixture call
 * resetForTest() themselves so that later tests start clean.
 */
#include "model_fixture.h"

namespace {

class BaseFieldTest : public ModelFixture
{
};

BaseFieldConfigData field(const QString &key, int state = 1)
{
    BaseFieldConfigData f;
    f.fieldKey = key;
    f.fieldTitle = key;
    f.fieldType = QStringLiteral("goods");
    f.state = state;
    return f;
}

TEST_F(BaseFieldTest, BuiltInListUntilTheServerSendsOne)
{
    QStringList keys;
    for (const auto &f : BaseField::goodsFieldList())
        keys << f.fieldKey;
    EXPECT_EQ(keys, (QStringList{"主图", "货号", "品名", "条码", "备注", "说明"}));
    EXPECT_EQ(BaseField::goodsFieldList()[0].fieldType, "goods");
    EXPECT_EQ(BaseField::goodsFieldList()[0].state, 1);

    // An empty array counts as no list, so the six built-in fields remain.
    server.onJson("GET", "other/config/base_field", Json{{"retCode", 0}, {"data", Json::array()}});
    QCoro::waitFor(BaseField::loadBaseGoodsFieldConfig());
    EXPECT_EQ(queryOf(onlyRequest("other/config/base_field")), QStringList{"field_type=goods"});
    EXPECT_EQ(BaseField::goodsFieldList().size(), 6);

    server.onJson("GET", "other/config/base_field",
                  Json{{"retCode", 0},
                       {"data", Json::array({Json{{"field_key", "品名"}, {"field_title", "名称"}},
                                             Json{{"field_key", "主图"}, {"field_title", "图"}, {"state", 0}}})}});
    QCoro::waitFor(BaseField::loadBaseGoodsFieldConfig());
    ASSERT_EQ(BaseField::goodsFieldList().size(), 2);
    EXPECT_TRUE(BaseField::codeBeforeName()) << "a missing code counts as standing before the name";
    EXPECT_FALSE(BaseField::showMainImage());
}

struct OrderCase
{
    const char *name;
    QList<BaseFieldConfigData> fields;
    bool codeFirst;
    bool showImage;
};

// GoogleTest finds this through argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class FieldOrderTest : public ::testing::TestWithParam<OrderCase>
{
protected:
    void TearDown() override { BaseField::resetForTest(); }
};

TEST_P(FieldOrderTest, FlagsFollowTheList)
{
    BaseField::goodsFieldList() = GetParam().fields;
    // The assignment above only replaces the stored list, so the flags are worked out here.
    BaseField::updateState();
    EXPECT_EQ(BaseField::codeBeforeName(), GetParam().codeFirst);
    EXPECT_EQ(BaseField::showMainImage(), GetParam().showImage);
}

// The expected order fits comparing positions with -1 for a missing field: a name alone gives -1
// against 0, true; a code alone gives 0 against -1, false. The image shows when it is not listed
// or has state 1, but not with state 2.
INSTANTIATE_TEST_SUITE_P(
    Lists, FieldOrderTest,
    ::testing::Values(OrderCase{"Empty", {}, true, true},
                      OrderCase{"CodeFirst", {field("货号"), field("品名"), field("主图", 1)}, true, true},
                      OrderCase{"NameFirst", {field("品名"), field("货号")}, false, true},
                      OrderCase{"NameOnly", {field("品名")}, true, true},
                      OrderCase{"CodeOnly", {field("货号"), field("主图", 2)}, false, false},
                      OrderCase{"NeitherHidesNothing", {field("条码")}, true, true}),
    [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

TEST(BaseFieldTitles, TitlesFollowTheTranslationOfTheirKeys)
{
    BaseField::goodsFieldList() = {field("货号"), field("品名")};
    // field() makes the title equal to the key, so an outdated title is set to make the change
    // visible.
    BaseField::goodsFieldList()[0].fieldTitle = QStringLiteral("旧标题");
    BaseField::transFieldTitle();
    EXPECT_EQ(BaseField::goodsFieldList()[0].fieldTitle, Language::trans(QStringLiteral("货号")));
    EXPECT_EQ(BaseField::goodsFieldList()[1].fieldKey, "品名");
    BaseField::resetForTest();
}

} // namespace
