/*
 * Builds the tile from a title, a suffix and an optional value, checking that a value brings an
 * editable field and its absence an icon.
 */
#include "widgets/editor/text_input_tile.h"

#include "widgets/editor/text_editor.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

TEST(TextInputTile, TitleIsMarkedAndTheFieldHoldsTheValue)
{
    TextInputTile tile({QStringLiteral("店铺名称"), QStringLiteral("（选填）"), QStringLiteral("小店")});
    tile.show();
    auto *title = tile.findChild<SuperRichText *>("tileTitle");
    ASSERT_NE(title, nullptr);
    // The title span carries 0; the empty lead and the suffix carry -1.
    EXPECT_EQ(title->spans(),
              (QList<MarkedSpan>{{"", -1}, {QStringLiteral("店铺名称"), 0}, {QStringLiteral("（选填）"), -1}}));
    ASSERT_NE(tile.editor(), nullptr);
    EXPECT_EQ(tile.text(), QStringLiteral("小店"));
    tile.editor()->focusField();
    // End puts the cursor behind the existing text, so the typed 2 is appended whatever position
    // focusing left it at.
    QTest::keyClick(tile.editor()->field(), Qt::Key_End);
    QTest::keyClicks(tile.editor()->field(), QStringLiteral("2"));
    EXPECT_EQ(tile.text(), QStringLiteral("小店2"));
}

TEST(TextInputTile, WithoutAValueShowsTheIconAndNoField)
{
    TextInputTile tile({QStringLiteral("图片"), QString(), std::nullopt});
    EXPECT_EQ(tile.editor(), nullptr);
    EXPECT_NE(tile.findChild<QLabel *>("tileIcon"), nullptr);
    EXPECT_EQ(tile.text(), QString());
}

} // namespace
