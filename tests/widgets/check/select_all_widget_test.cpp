/*
 * Checks the count label, its place above the text, and that presses on the box and on the text
 * reach the same callback. A count of zero has no label, so countLabel() may be null and is tested
 * before use.
 */
#include "widgets/check/select_all_widget.h"

#include "widgets/check/ex_check_box.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>

namespace {

class SelectAll : public UiRootFixture
{
};

} // namespace

TEST_F(SelectAll, CountShowsAboveTheTextFromOne)
{
    struct Row
    {
        int count;
        bool shown;
    };
    // Zero and one sit on either side of the point where the count appears; 12 adds a two-digit
    // number.
    for (const Row &row : {Row{0, false}, Row{1, true}, Row{12, true}}) {
        SCOPED_TRACE(row.count);
        auto *w = new SelectAllWidget({.count = row.count}, root());
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->allLabel()->text(), "全选");
        ASSERT_EQ(w->countLabel() != nullptr, row.shown);
        if (row.shown) {
            EXPECT_EQ(w->countLabel()->text(), QString::number(row.count));
            EXPECT_LT(w->countLabel()->geometry().top(), w->allLabel()->geometry().top());
        }
        if (row.count == 12)
            shot("select_all");
        delete w;
    }
}

TEST_F(SelectAll, BoxAndTextBothTap)
{
    int taps = 0;
    auto *w = new SelectAllWidget({.checked = false, .onTap = [&] { ++taps; }, .count = 0}, root());
    w->show();
    QApplication::processEvents();
    QTest::mouseClick(w->checkBox()->box(), Qt::LeftButton);
    // The press goes to the whole widget rather than to the label, so the label's centre is mapped
    // into the widget's coordinates.
    const QPoint onText = w->allLabel()->mapTo(w, w->allLabel()->rect().center());
    QTest::mouseClick(w, Qt::LeftButton, {}, onText);
    EXPECT_EQ(taps, 2);
    w->setChecked(true);
    // The widget began with a count of 0, so the label has to appear on this later change.
    w->setCount(3);
    EXPECT_TRUE(w->checkBox()->value());
    ASSERT_NE(w->countLabel(), nullptr);
    EXPECT_EQ(w->countLabel()->text(), "3");
}
