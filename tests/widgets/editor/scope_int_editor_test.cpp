#include "widgets/editor/scope_int_editor.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Each row: the start value, the button pressed, the value after it and whether it was reported.
struct StepCase
{
    int start;
    bool plus;
    int after;
    bool reported;
};

TEST(ScopeIntEditor, StepsWithinItsRangeAndReportsOnlyRealSteps)
{
    const StepCase cases[] = {
        {1, false, 1, false}, // at the minimum minus does nothing
        {2, false, 1, true},
        {2, true, 3, true},
        {3, true, 3, false}, // at the maximum plus does nothing
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << (c.plus ? " plus" : " minus"));
        QList<int> reports;
        ScopeIntEditor::Params p;
        p.value = c.start;
        p.minimum = 1;
        p.maximum = 3;
        p.onChange = [&](int v) { reports << v; };
        ScopeIntEditor editor(p);
        editor.show();
        QTest::mouseClick(c.plus ? editor.plusButton() : editor.minusButton(), Qt::LeftButton);
        EXPECT_EQ(editor.value(), c.after);
        EXPECT_EQ(editor.findChild<QLabel *>("valueText")->text(), QString::number(c.after));
        EXPECT_EQ(reports, c.reported ? QList<int>{c.after} : QList<int>{});
    }
}

} // namespace
