/*
 * Checks two sliders that differ in when they report: SliderBar calls onChanged during a drag,
 * SliderBarVert once when the drag ends. Both map a double range onto a QSlider with whole steps,
 * and the tests compare the reported numbers with value() and the shown text. SliderBarVert also
 * takes a number typed into a dialog opened from its value button, and a value set by its parent,
 * which it must not report.
 */
#include "support/slider_drag.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/slider/slider_bar_vert.h"

#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/ui_root_fixture.h"

#include "support/eventually.h"
#include "util/firm_config_scope.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {


// The numbers are written in the firm's style, so a firm is logged in.
class Sliders : public UiRootFixture
{
protected:
    // Held as a member so that the number format is in force for the whole test body.
    FirmConfigScope firm{twoDecimalsIsoDates()};
};

} // namespace

// The inner QSlider counts steps from min: with a range of 10 to 30 there are 20 divisions, and
// the value 12 sits at position 2. Each Right key moves one step, so the reports are 13 and 14.
TEST_F(Sliders, BarReportsEveryMovementAndShowsTheWholeNumber)
{
    QList<double> reports;
    auto *bar = new SliderBar(
        {.title = new QLabel("字号"), .onChanged = [&](double v) { reports << v; }, .value = 12, .min = 10, .max = 30},
        root());
    bar->show();
    EXPECT_EQ(bar->divisions(), 20);
    EXPECT_EQ(bar->slider()->value(), 2);
    EXPECT_EQ(bar->valueText(), "12");
    bar->slider()->setFocus();
    QTest::keyClick(bar->slider(), Qt::Key_Right);
    QTest::keyClick(bar->slider(), Qt::Key_Right);
    EXPECT_EQ(reports, (QList<double>{13, 14}));
    EXPECT_EQ(bar->valueText(), "14");
    dragHandle(bar->slider(), 60);
    // Two reports came from the keys, so a third can only come from the drag.
    ASSERT_GT(reports.size(), 2) << "a drag reports while it moves";
    EXPECT_GT(reports.last(), 14);
    EXPECT_DOUBLE_EQ(bar->value(), reports.last());
    shot("slider_bar");
}

// A given count wins over the range. Without one, 0 to 10.7 is cut to 10, and 5 to 5, which would
// give 0, is raised to 1 so that the slider keeps a step.
TEST_F(Sliders, VertDivisions)
{
    struct Row
    {
        const char *name;
        std::optional<int> divisions;
        double min, max;
        int expected;
    };
    const Row rows[] = {
        {"given", 4, 0, 10, 4},
        {"the range truncated", std::nullopt, 0, 10.7, 10},
        {"an empty range has one", std::nullopt, 5, 5, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SliderBarVert s({.min = row.min, .max = row.max, .divisions = row.divisions});
        EXPECT_EQ(s.divisions(), row.expected);
    }
}

TEST_F(Sliders, VertReportsWhenTheDragEndsAndFollowsADifferentParentValue)
{
    QList<double> reports;
    auto *s = new SliderBarVert({.title = new QLabel("宽度"),
                                 .onChanged = [&](double v) { reports << v; },
                                 .value = 2,
                                 .min = 0,
                                 .max = 10,
                                 .valueWidth = 60,
                                 .decimals = 1},
                                root());
    s->resize(400, 40);
    s->show();
    // One decimal is allowed but not forced: 2 shows as "2", while 7.5 below shows as "7.5".
    EXPECT_EQ(s->valueButton()->text(), "2");
    dragHandle(s->slider(), 120);
    ASSERT_EQ(reports.size(), 1) << "one report, at the end of the drag";
    EXPECT_GT(reports[0], 2);
    EXPECT_DOUBLE_EQ(s->value(), reports[0]);

    // Emptied so that the check below sees only what setValue() might report.
    reports.clear();
    s->setValue(7.5);
    EXPECT_EQ(s->valueButton()->text(), "7.5");
    EXPECT_TRUE(reports.isEmpty()) << "the parent's value is not reported back";
    shot("slider_bar_vert");
}

// The rows share one slider, so each starts from the value the row before left: 3, then 12.5 for
// the next three, since 51 and 0.5 are refused. The upper bound itself, 50, is accepted.
TEST_F(Sliders, VertTakesATypedValueOnlyWithinTheRange)
{
    QList<double> reports;
    auto *s =
        new SliderBarVert({.onChanged = [&](double v) { reports << v; }, .value = 3, .min = 1, .max = 50}, root());
    s->show();
    struct Row
    {
        const char *typed;
        // Empty when the typed number must be refused.
        std::optional<double> taken;
    };
    const Row rows[] = {{"12.5", 12.5}, {"51", std::nullopt}, {"0.5", std::nullopt}, {"50", 50}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        reports.clear();
        const double before = s->value();
        QTest::mouseClick(s->valueButton(), Qt::LeftButton);
        ASSERT_NE(topRoute(), nullptr);
        auto *field = topRoute()->findChild<TextEditor *>("inputField");
        ASSERT_NE(field, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(field->text(), QString::number(before)) << "the dialog starts with the shown value";
        // The field opens filled with the current value; without clearing it the typed digits
        // would join the old ones.
        field->setText(QString());
        // The keys go to whatever holds the focus, so this also checks that the dialog can be
        // typed into without a click.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(row.typed));
        key(Qt::Key_Return);
        // The dialog closes for a refused number too. It has to be gone before the next row, which
        // looks up the top route again.
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
        if (row.taken) {
            EXPECT_EQ(reports, QList<double>{*row.taken});
            EXPECT_DOUBLE_EQ(s->value(), *row.taken);
        } else {
            EXPECT_TRUE(reports.isEmpty());
            EXPECT_DOUBLE_EQ(s->value(), before);
        }
    }
}
