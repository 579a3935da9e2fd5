#include "forms/bill/bill_form_fixture.h"

#include "forms/bill/common/goods_bill_columns.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "widgets/grid/data_grid/helper/grid_scheduler.h"
#include "widgets/grid/data_grid/ui/data_base_row.h"
#include "widgets/grid/data_grid/ui/data_body_rows.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"

#include <gtest/gtest.h>

namespace {
double cellNumber(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toDouble() : -999;
}

QString cellText(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toString() : QStringLiteral("<none>");
}
} // namespace

class GoodsBillFormTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        for (const qint64 type : {1, 11}) {
            BillConfigData c;
            c.typeId = type;
            c.typeName = QStringLiteral("单据%1").arg(type);
            c.statusName = QStringLiteral("草稿,已审核");
            Firm::billConfigList.insert(type, c);
        }
    }

    // A new bill of the type, opened in its tab, its main grid ready.
    GoodsBillForm *openNew(qint64 type)
    {
        auto *form = openBill<GoodsBillForm>(type);
        waitLoaded(form, 0);
        EXPECT_EVENTUALLY(form && form->gridCtrl().isInit && !form->gridCtrl().rows().empty());
        return form;
    }
};

TEST_F(GoodsBillFormTest, ANewSalesBillShowsOnlyTheEntryRow)
{
    GoodsBillForm *form = openNew(4);
    ASSERT_TRUE(form);
    const auto rows = form->gridCtrl().rows();
    ASSERT_EQ(rows.size(), size_t(1));
    EXPECT_EQ(cellNumber(rows[0], "sku_discount"), 0.0) << "the entry row's discount is 0";
    EXPECT_EQ(cellNumber(rows[0], "id"), 0.0);
    EXPECT_EQ(cellNumber(rows[0], "auto_id"), 0.0);
    shot(m_window.get(), QStringLiteral("goods_bill_sales_new"));
    m_window->grab().save(QStringLiteral("/tmp/form-shots/sales_new.png"));
}
