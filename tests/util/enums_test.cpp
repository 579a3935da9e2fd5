#include "util/enums.h"

#include <gtest/gtest.h>

TEST(EnumsTest, StoredIndexesTextFormsAndLabels)
{
    EXPECT_EQ(enumFromIndex<TableStyle>(1), TableStyle::DETAIL);
    EXPECT_EQ(enumFromIndex<TableStyle>(0), TableStyle::TOTAL);
    EXPECT_EQ(enumFromIndex<TableStyle>(3), std::nullopt);
    EXPECT_EQ(enumFromIndex<TableBorderStyle>(-1), std::nullopt);
    EXPECT_EQ(enumFromIndex<TableBorderStyle>(3), TableBorderStyle::FULL);
    EXPECT_EQ(enumFromIndex<ImgSource>(1), ImgSource::net);
    EXPECT_EQ(enumFromIndex<WrapType>(3), WrapType::bottom);
    EXPECT_EQ(enumIndex(GoodsItemType::BATCH), 3);
    EXPECT_EQ(enumIndex(PermissionType::bluetooth), 2);

    EXPECT_EQ(methodText(Method::DELETE), "DELETE");
    EXPECT_EQ(methodText(Method::PATCH), "PATCH");
    EXPECT_EQ(enumText(TableStyle::DETAIL), "TableStyle.DETAIL");
    EXPECT_EQ(enumText(TimeScopeType::all), "TimeScopeType.all");
    EXPECT_EQ(enumText(SheetPosition::bottom), "SheetPosition.bottom");
    EXPECT_EQ(enumText(PrinterTypes::CLOUD), "PrinterTypes.CLOUD");

    EXPECT_EQ(tableStyleLabel(TableStyle::LEVEL), QString::fromUtf8("层叠风格"));
    EXPECT_EQ(tableBorderStyleLabel(TableBorderStyle::HEAD), QString::fromUtf8("网格部分边框"));
    EXPECT_EQ(wrapTypeTip(WrapType::cut), QString::fromUtf8("列文本超长截断和换行"));
    EXPECT_EQ(wrapTypeTip(WrapType::expand, true), QString::fromUtf8("显示正方形区域的图片"));
    EXPECT_EQ(permissionName(PermissionType::photo), QString::fromUtf8("相册访问"));
}
