#include "pages/base/sku/sku_info_page.h"

#include <QVariantMap>

#include <gtest/gtest.h>

// Opened by name, the group editor reads its arguments from a map and refuses one it cannot use.
TEST(SkuInfoPageArgs, AMapIsReadAndABadOneRefused)
{
    SkuGroupData group;
    group.groupId = 4;
    group.groupName = QStringLiteral("常用");
    const QVariantMap good{{QStringLiteral("group"), QVariant::fromValue(group)},
                           {QStringLiteral("action"), QStringLiteral("EDIT")},
                           {QStringLiteral("type_id"), 1},
                           {QStringLiteral("type_name"), QStringLiteral("尺码")}};
    const Result<SkuInfoPage::Args> read = SkuInfoPage::Args::fromVariant(good);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().group.groupId, 4);
    EXPECT_EQ(read.value().action, InfoAction::EDIT);
    EXPECT_EQ(read.value().typeId, 1);
    EXPECT_EQ(read.value().typeName, QStringLiteral("尺码"));

    const struct
    {
        const char *name;
        QVariant arguments;
    } bad[] = {
        {"no map", QVariant(7)},
        {"no type", QVariantMap{{QStringLiteral("type_name"), QStringLiteral("颜色")}}},
        {"unknown type", QVariantMap{{QStringLiteral("type_id"), 3}}},
        {"unknown mode", QVariantMap{{QStringLiteral("type_id"), 2}, {QStringLiteral("action"), QStringLiteral("COPY")}}},
        {"group no record", QVariantMap{{QStringLiteral("type_id"), 2}, {QStringLiteral("group"), QStringLiteral("常用")}}},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SkuInfoPage::Args::fromVariant(c.arguments).ok());
    }
}
