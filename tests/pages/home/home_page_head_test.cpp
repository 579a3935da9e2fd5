#include "pages/home/home_page.h"

#include <gtest/gtest.h>

#include <QLabel>

// The foot of the home header asks for the width it has by 50, whatever height it was given.
TEST(PreferredSizeHead, AsksFiftyWhateverItIsGiven)
{
    QWidget header;
    header.resize(360, 220);
    for (const int given : {0, 1, 49, 50, 51, 120, -5}) {
        SCOPED_TRACE(given);
        PreferredSizeHead head(new QLabel(QStringLiteral("icons")), given, &header);
        EXPECT_EQ(head.givenHeight(), given);
        EXPECT_EQ(head.preferredSize(), QSize(360, PreferredSizeHead::kHeight));
        EXPECT_EQ(head.sizeHint(), head.preferredSize());
        EXPECT_NE(head.child(), nullptr);
    }
    EXPECT_EQ(PreferredSizeHead::kHeight, 50);
    PreferredSizeHead alone(nullptr, 80);
    alone.resize(200, 10);
    EXPECT_EQ(alone.preferredSize(), QSize(200, 50));
}
