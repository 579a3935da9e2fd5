/*
 * Checks a row that puts a title at its start and an FSwitch at its end: where the switch sits,
 * which colours it takes from the theme, and that a click is reported while a value set by the
 * parent is not.
 */
#include "widgets/switch/item_switch.h"

#include "support/eventually.h"
#include "util/env.h"
#include "widgets/switch/f_switch.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

TEST(ItemSwitch, TitleAtTheStartSwitchAtTheEndInTheThemeColours)
{
    QList<bool> reports;
    ItemSwitch row({.title = new QLabel("自动打印"),
                    .titleWidth = 90,
                    .padding = {10, 0, 10, 0},
                    .switchHeight = 22,
                    .onChanged = [&](bool v) { reports << v; }});
    row.resize(300, 40);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    FSwitch *sw = row.fswitch();
    EXPECT_EQ(sw->trackHeight(), 22);
    // QRect::right() is the last pixel inside, hence the extra 1: 300 - 10 - 1 = 289.
    EXPECT_EQ(sw->geometry().right(), 300 - 10 - 1) << "the switch sits at the end of the row";
    EXPECT_EQ(sw->trackColor(), currentTheme().general.hint);
    QTest::mouseClick(sw, Qt::LeftButton);
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_EVENTUALLY_EQ(sw->trackColor(), QColor::fromRgba(0xFFFBCE53));
    // The picture is saved only when the variable names a directory; a plain run writes nothing.
    const QString shots = qEnvironmentVariable("ERP_SHOT_DIR");
    if (!shots.isEmpty())
        row.grab().save(shots + "/item_switch.png");
    row.setValue(false);
    EXPECT_FALSE(sw->value());
    EXPECT_EQ(reports.size(), 1);

    // The flag is global and the default colour follows it, so it is put back for the tests that
    // run after this one.
    ENV::darkMode = true;
    EXPECT_EQ(ItemSwitch::defaultOpenColor(), QColor::fromRgba(0xFF7C4800));
    ENV::darkMode = false;
}
