#include "pages/home/block/block_parts.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// Emptying a card deletes its widgets, those of layouts nested in it included, and leaves the
// card ready for new content.
TEST(BlockCardTest, ClearDeletesNestedLayoutsAndTheirWidgets)
{
    BlockParts::BlockCard card;
    QPointer<QLabel> top = new QLabel(QStringLiteral("top"));
    QPointer<QLabel> nested = new QLabel(QStringLiteral("nested"));
    card.column()->addWidget(top);
    auto *row = new QHBoxLayout;
    auto *inner = new QVBoxLayout;
    inner->addWidget(nested);
    row->addLayout(inner);
    row->addStretch(1);
    card.column()->addLayout(row);
    card.column()->addSpacing(5);

    card.clear();
    EXPECT_TRUE(top.isNull());
    EXPECT_TRUE(nested.isNull());
    EXPECT_EQ(card.column()->count(), 0);
    card.column()->addWidget(new QLabel(QStringLiteral("again")));
    EXPECT_EQ(card.findChildren<QLabel *>().size(), 1);
}
