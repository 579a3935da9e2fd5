/*
 * Covers two controls that treat a press differently. CustomCheckBox only reports the inverse of
 * its value and waits for its owner to call setValue(), whereas ExCheckBox changes its own value
 * and keeps its inner box in step. Refused presses show up as toasts, which the fixture's seam
 * records and toastTexts() reduces to their messages for comparison.
 */
#include "widgets/check/ex_check_box.h"

#include "widgets/theme/theme.h"
#include "widgets/ui_root_fixture.h"

#include "support/scripted_ui_seam.h"

#include <QLabel>

namespace {

class CheckBoxes : public UiRootFixture
{
protected:
    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui.toasts)
            out << t.message;
        return out;
    }

    ScriptedUiSeam ui;
};

} // namespace

TEST_F(CheckBoxes, CustomBoxReportsTheInverseAndFollowsOnlyItsOwner)
{
    QList<bool> reports;
    auto *box = new CustomCheckBox({.value = false, .onChanged = [&](bool v) { reports << v; }}, root());
    box->show();
    EXPECT_EQ(box->sizeHint(), QSize(14 + 4 + 8, 14 + 4 + 8));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_FALSE(box->checked()) << "the box shows what its owner gives it";
    EXPECT_EQ(toString(box->status()), "CheckStatus.unchecked");
    box->setValue(true);
    EXPECT_EQ(toString(box->status()), "CheckStatus.checked");
    QTest::mouseClick(box, Qt::LeftButton);
    // Exactly two entries also shows that setValue() reports nothing itself; only the presses do.
    EXPECT_EQ(reports, (QList<bool>{true, false}));
    EXPECT_EQ(box->checkedColor(), RGB::deepPrimary);
}

// Presses on the box and on the rest of the labelled button, by the control's settings.
TEST_F(CheckBoxes, PressesByEnabledAndKeepChecked)
{
    enum class Where
    {
        Box,
        Label
    };
    struct Row
    {
        const char *name;
        bool enabled;
        bool keepChecked;
        bool value;
        Where where;
        // Left empty, the control falls back to its default text for a press on the disabled box.
        std::optional<QString> disabledMessage;
        bool expected;
        // The exact callbacks expected from one press; an empty list means the press must not
        // report at all.
        QList<bool> reports;
        QString toast;
    };
    // keepChecked blocks only the step from checked to unchecked, so the kept rows that start
    // unchecked still change. When the control is disabled, the box uses disabledMessage if there
    // is one, while the label shows a fixed text of its own.
    const Row rows[] = {
        {"box checks", true, false, false, Where::Box, {}, true, {true}, {}},
        {"label unchecks", true, false, true, Where::Label, {}, false, {false}, {}},
        {"kept: the box cannot uncheck", true, true, true, Where::Box, {}, true, {}, {}},
        {"kept: the label cannot uncheck", true, true, true, Where::Label, {}, true, {}, {}},
        {"kept: the label still checks", true, true, false, Where::Label, {}, true, {true}, {}},
        {"kept: the box still checks", true, true, false, Where::Box, {}, true, {true}, {}},
        {"disabled box, default message", false, false, false, Where::Box, {}, false, {}, "内部控制，不能改变状态"},
        {"disabled box, own message", false, false, false, Where::Box, "已审核", false, {}, "已审核"},
        {"disabled label ignores the own message",
         false,
         false,
         true,
         Where::Label,
         "已审核",
         true,
         {},
         "内部控制列，不能改变状态"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The seam outlives the rows, so toasts left from the previous one would be counted again.
        ui.toasts.clear();
        // The callback holds a reference to this list, which stays valid because the control is
        // deleted before the iteration ends.
        QList<bool> reports;
        auto *check = new ExCheckBox({.title = new QLabel("含税"),
                                      .enabled = row.enabled,
                                      .value = row.value,
                                      .onChanged = [&](bool v) { reports << v; },
                                      .keepChecked = row.keepChecked,
                                      .disabledMessage = row.disabledMessage},
                                     root());
        check->show();
        if (row.where == Where::Box)
            QTest::mouseClick(check->box(), Qt::LeftButton);
        else
            QTest::mouseClick(check->title(), Qt::LeftButton);
        // The control's value and its inner box are checked separately, since a refused press must
        // leave both untouched.
        EXPECT_EQ(check->value(), row.expected);
        EXPECT_EQ(check->box()->checked(), row.expected);
        EXPECT_EQ(reports, row.reports);
        // An empty toast becomes an empty list, so an unexpected message fails the row too.
        EXPECT_EQ(toastTexts(), row.toast.isEmpty() ? QStringList{} : QStringList{row.toast});
        delete check;
    }
}

TEST_F(CheckBoxes, StylePlacesBoxAndLabel)
{
    struct Row
    {
        ButtonInfoStyle style;
        bool column;
        bool boxFirst;
    };
    // For example, CTI is a column with the box second, so the title must lie above the box; RIT
    // is a row with the box on the left.
    const Row rows[] = {{ButtonInfoStyle::RIT, false, true},
                        {ButtonInfoStyle::RTI, false, false},
                        {ButtonInfoStyle::CTI, true, false},
                        {ButtonInfoStyle::CIT, true, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(toString(row.style).toStdString());
        auto *check = new ExCheckBox({.style = row.style, .title = new QLabel("全部仓库"), .tooltip = "提示"}, root());
        check->adjustSize();
        check->show();
        // Lets pending layout work run before the geometries are read.
        QApplication::processEvents();
        const QRect box = check->box()->geometry();
        const QRect title = check->title()->geometry();
        if (row.column)
            EXPECT_EQ(box.top() < title.top(), row.boxFirst);
        else
            EXPECT_EQ(box.left() < title.left(), row.boxFirst);
        EXPECT_EQ(check->toolTip(), "提示");
        EXPECT_EQ(check->contentsMargins(), QMargins(0, 5, 5, 5));
        if (row.style == ButtonInfoStyle::RIT) {
            check->setValue(true);
            shot("ex_check_box");
        }
        delete check;
    }
    // Without a title the control is the bare box, which still takes presses.
    QList<bool> reports;
    auto *bare = new ExCheckBox({.onChanged = [&](bool v) { reports << v; }}, root());
    bare->show();
    // Equal size hints mean that the bare control adds no margins around its box.
    EXPECT_EQ(bare->sizeHint(), bare->box()->sizeHint());
    QTest::mouseClick(bare->box(), Qt::LeftButton);
    EXPECT_EQ(reports, QList<bool>{true});
}
