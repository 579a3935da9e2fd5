/*
 * Shows a module button, a menu button and a plus/minus row each as a window of its own, sends
 * them mouse and key events, and compares callback results, positions and colours with fixed
 * expectations. The module button also needs picture files, which its fixture writes to a
 * temporary folder used as the asset root.
 */
#include "support/eventually.h"
#include "util/utils.h"
#include "widgets/button/add_dec_item.h"
#include "widgets/button/ex_module_button.h"
#include "widgets/button/pop_menu_button.h"
#include "widgets/card/ex_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The asset root is global state: it points into m_dir during a test and must be reset before that
// folder is deleted along with the fixture.
class ModuleButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // QImage::save does not create missing folders, so the path has to exist first.
        QDir(m_dir.path()).mkpath(QStringLiteral("images/home"));
        // One solid colour survives scaling, so a single pixel is enough to recognise the picture
        // later.
        QImage red(60, 60, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(m_dir.filePath(QStringLiteral("images/home/new_sale.png"))));
        Utils::setAssetRootForTest(m_dir.path());
    }
    void TearDown() override { Utils::setAssetRootForTest(QString()); }

    static ModuleData module(const QString &icon)
    {
        ModuleData m;
        m.icon = icon;
        // The only file that exists in the asset folder; an icon with another name has to fall
        // back to it.
        m.newIcon = QStringLiteral("new_sale.png");
        m.name = QStringLiteral("销售单");
        return m;
    }

    QTemporaryDir m_dir;
};

// A picture that is not shipped falls back to the newer one, and a module without the right is
// drawn grey and cannot be opened.
TEST_F(ModuleButton, GreyAndDeafWithoutTheRight)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        int taps = 0;
        ExModuleButton b(
            {.module = module(QStringLiteral("missing.png")), .onTap = [&] { ++taps; }, .enabled = enabled});
        b.resize(80, 70);
        b.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
        const QPixmap pic = b.pictureLabel()->pixmap();
        ASSERT_FALSE(pic.isNull());
        EXPECT_EQ(pic.width(), 30);
        // The 60 pixel picture is shown 30 wide, so (15, 15) is its middle, away from blended
        // edges. Without the right, the red turns into one flat grey.
        EXPECT_EQ(pic.toImage().pixelColor(15, 15), enabled ? QColor(Qt::red) : QColor::fromRgba(0xFFA5A5A5));
        // bottom() is the last row inside the picture. If that is row 34, the name has to start at
        // row 39 or lower.
        EXPECT_LT(b.pictureLabel()->geometry().bottom() + 5, b.nameLabel()->y() + 1);
        EXPECT_EQ(b.nameLabel()->text(), QStringLiteral("销售单"));
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_EQ(taps, enabled ? 1 : 0);
    }
}

QLabel *entry(const QString &text)
{
    return new QLabel(text);
}

// The list of choices is kept across three openings, so an unwanted report from the dismissed one
// would show up as an extra element.
TEST(PopMenuButton, ReportsTheChosenEntryAndNothingWhenDismissed)
{
    QList<int> chosen;
    PopMenuButton b({.items = {entry("按日"), entry("按月"), entry("按年")},
                     .text = new QLabel(QStringLiteral("按日")),
                     .onSelected = [&](int i) { chosen.append(i); }});
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    // The text comes before the mark.
    EXPECT_LT(b.textWidget()->x(), b.glyph()->mapTo(b.labelBox(), QPoint(0, 0)).x());
    EXPECT_EQ(b.glyph()->shownColor(), QColor::fromRgba(PopMenuButton::kMarkColor));

    QTest::mouseClick(&b, Qt::LeftButton);
    QWidget *menu = b.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), b.mapToGlobal(QPoint(0, b.height())));
    EXPECT_EQ(menu->height(), 3 * PopMenuButton::kEntryHeight);
    // Ten pixels below the first entry's height lies inside the second entry, which is index 1.
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, PopMenuButton::kEntryHeight + 10));
    EXPECT_EQ(chosen, QList<int>{1});
    // The menu may go away only after the click has been handled, so its disappearance is polled
    // for.
    EXPECT_EVENTUALLY(b.menu() == nullptr);

    // Dismissed by Esc: nothing.
    b.openMenu();
    ASSERT_NE(b.menu(), nullptr);
    QTest::keyClick(b.menu(), Qt::Key_Escape);
    EXPECT_EVENTUALLY(b.menu() == nullptr);
    EXPECT_EQ(chosen, QList<int>{1});

    // The keyboard chooses too, and the entries come back for the next opening.
    b.openMenu();
    ASSERT_NE(b.menu(), nullptr);
    // Three presses of Down end on the last of the three entries, reported as index 2.
    QTest::keyClick(b.menu(), Qt::Key_Down);
    QTest::keyClick(b.menu(), Qt::Key_Down);
    QTest::keyClick(b.menu(), Qt::Key_Down);
    QTest::keyClick(b.menu(), Qt::Key_Return);
    EXPECT_EQ(chosen, (QList<int>{1, 2}));
}

TEST(AddDecItem, MinusChildPlusInARow)
{
    int adds = 0;
    int decs = 0;
    auto *middle = new QLabel(QStringLiteral("3"));
    AddDecItem item({.child = middle, .onAdd = [&] { ++adds; }, .onDec = [&] { ++decs; }});
    item.resize(200, 50);
    item.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
    // These positions compare directly only because the three widgets share a parent.
    EXPECT_LT(item.decButton()->x(), middle->x());
    EXPECT_LT(middle->x(), item.addButton()->x());
    EXPECT_EQ(item.decButton()->glyph()->codePoint(), AddDecItem::kMinusGlyph);
    EXPECT_EQ(item.addButton()->glyph()->codePoint(), AddDecItem::kPlusGlyph);
    EXPECT_EQ(item.addButton()->glyph()->size(), QSize(26, 26));
    QTest::mouseClick(item.addButton(), Qt::LeftButton);
    QTest::mouseClick(item.addButton(), Qt::LeftButton);
    QTest::mouseClick(item.decButton(), Qt::LeftButton);
    // The click counts differ on purpose: with swapped callbacks the result would be 1 and 2.
    EXPECT_EQ(adds, 2);
    EXPECT_EQ(decs, 1);
}

} // namespace
