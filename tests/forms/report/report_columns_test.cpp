#include "forms/report/report_columns.h"

#include "model/base_field.h"
#include "model/firm.h"

#include <gtest/gtest.h>

namespace {

// The firm's goods fields in the given order: a key with "-" in front is switched off.
QList<BaseFieldConfigData> firmFields(const QStringList &keys)
{
    QList<BaseFieldConfigData> fields;
    for (QString key : keys) {
        const bool on = !key.startsWith(u'-');
        if (!on)
            key.remove(0, 1);
        for (BaseFieldConfigData f : BaseField::defaultFieldList())
            if (f.fieldKey == key) {
                f.state = on ? 1 : 0;
                fields << f;
                break;
            }
    }
    return fields;
}

QStringList fieldsOf(const std::vector<DataColumnPtr> &cols)
{
    QStringList fields;
    for (const DataColumnPtr &c : cols)
        fields << c->field;
    return fields;
}

const std::vector<ReportColumns::GoodsColumn> kAsked{
    {.key = BaseField::kNameKey, .title = QStringLiteral("品名"), .field = QStringLiteral("name"), .width = 240},
    {.key = BaseField::kImageKey, .title = QStringLiteral("图"), .field = QStringLiteral("photo")},
    {.key = BaseField::kCodeKey, .title = QStringLiteral("货号"), .field = QStringLiteral("code"), .width = 100},
};

} // namespace

class ReportColumnsTest : public ::testing::Test
{
protected:
    void TearDown() override { BaseField::resetForTest(); }
};

// The columns follow the firm's order and switches, not the order the list gives; a field the list
// did not ask for gives none; a field the firm's list repeats gives a column each time unless the
// list asks for each once.
TEST_F(ReportColumnsTest, GoodsColumnsFollowTheFirmsFields)
{
    struct Case
    {
        QStringList firm;
        bool once;
        QStringList fields;
    };
    const Case cases[] = {
        {{"主图", "货号", "品名"}, false, {"photo", "code", "name"}},
        {{"品名", "-主图", "条码", "货号"}, false, {"name", "code"}},
        {{"货号", "品名", "货号"}, false, {"code", "name", "code"}},
        {{"货号", "品名", "货号"}, true, {"code", "name"}},
        {{"-货号", "品名", "货号"}, true, {"name", "code"}},
        {{}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.firm.join(u',') + (c.once ? " once" : "")).toStdString());
        BaseField::setGoodsFieldList(firmFields(c.firm));
        EXPECT_EQ(fieldsOf(ReportColumns::goodsColumns(kAsked, {.once = c.once})), c.fields);
    }
}

// The reports' columns: a read-only picture that is never printed, text columns of the given width and
// sort; starting hidden and a least width apply to the list's own columns too.
TEST_F(ReportColumnsTest, GoodsColumnsTakeEachEntrysSettings)
{
    BaseField::setGoodsFieldList(firmFields({"主图", "货号", "品名"}));
    std::vector<ReportColumns::GoodsColumn> asked = kAsked;
    asked[0].serverSort = false;
    asked[0].minWidth = 100;
    asked[2].hidden = true;
    const std::vector<DataColumnPtr> cols = ReportColumns::goodsColumns(asked);
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0]->type->kind(), DataColumnKind::Image);
    EXPECT_FALSE(cols[0]->print);
    EXPECT_FALSE(cols[0]->enableSorting);
    EXPECT_EQ(cols[0]->width, 35);
    EXPECT_TRUE(cols[1]->hide);
    EXPECT_TRUE(cols[1]->trueSort);
    EXPECT_EQ(cols[1]->width, 100);
    EXPECT_FALSE(cols[2]->hide);
    EXPECT_FALSE(cols[2]->trueSort);
    EXPECT_EQ(cols[2]->minWidth, 100);
    for (const DataColumnPtr &c : cols)
        EXPECT_TRUE(c->readOnly) << c->field.toStdString();

    const std::vector<DataColumnPtr> own = ReportColumns::goodsColumns(asked, {.make = [](const ReportColumns::GoodsColumn &g) {
        DataColumnPtr c = DataColumn::make(g.title, g.field, DataColumnType::text());
        c->width = g.width;
        return c;
    }});
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0]->type->kind(), DataColumnKind::Text);
    EXPECT_FALSE(own[0]->readOnly);
    EXPECT_TRUE(own[1]->hide);
    EXPECT_EQ(own[2]->minWidth, 100);
}

// Without the cost right a column whose purchase-side rows are masked sums nothing: a total over
// sales and purchases would tell what the purchases add up to. With the right it sums as before.
TEST_F(ReportColumnsTest, AColumnMaskingCostBillsSumsOnlyWithTheCostRight)
{
    const auto kept = Firm::data.viewCostPrice.optional();
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right);
        Firm::data.viewCostPrice = right;
        DataColumnPtr c = ReportColumns::decimal(QStringLiteral("金额"), QStringLiteral("total"), 2, 100, true, false);
        ReportColumns::maskCostOfCostBills(*c);
        EXPECT_EQ(c->showTotal, right);
    }
    if (kept)
        Firm::data.viewCostPrice = *kept;
    else
        Firm::data.viewCostPrice.reset();
}
