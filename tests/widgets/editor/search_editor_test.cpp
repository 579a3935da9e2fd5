/*
 * Checks two search fields that hold back their reports until typing pauses but treat an empty
 * text differently: one reports it at once, the other after the pause like any other text. Key
 * events go straight to the inner field and the callbacks collect what they are given in a list.
 * The timers are real, so a test that expects silence must first wait past the pause, or it would
 * pass before a late report could arrive.
 */
#include "widgets/editor/search_editor.h"

#include "widgets/editor/select_editor.h"
#include "widgets/editor/text_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// Waits until every pause started so far has ended: a timer of the same length started later
// ends after all of them.
void waitPastThePause(int delayMs)
{
    bool done = false;
    // The extra millisecond puts this end behind a pause begun at the same moment.
    QTimer::singleShot(delayMs + 1, [&] { done = true; });
    // Ten times the pause is a limit reached only on failure, 3000 ms for a pause of 300. A failed
    // ASSERT leaves just this helper; the calling test goes on with the failure recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10 * delayMs));
}

class SearchEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SearchEditor::Params p;
        p.onSearch = [this](const QString &t) { m_reports << t; };
        // m_window is the parent and deletes the editor, so the raw pointer is never deleted here.
        m_editor = new SearchEditor(p, &m_window);
        m_other = new QLabel(&m_window);
        m_other->setFocusPolicy(Qt::StrongFocus);
        m_other->move(0, 60);
        m_window.resize(300, 100);
        m_window.show();
        m_window.activateWindow();
        // A field gets the keyboard focus only in an active window, so this has to come before
        // focusField().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_editor->editor()->focusField();
    }

    QWidget *field() const { return m_editor->editor()->field(); }

    QWidget m_window;
    SearchEditor *m_editor = nullptr;
    QLabel *m_other = nullptr;
    QStringList m_reports;
};

TEST_F(SearchEditorTest, ABurstOfTypingIsReportedOnceAfterThePause)
{
    EXPECT_EQ(SearchEditor::kSearchDelayMs, 300);
    QTest::keyClicks(field(), QStringLiteral("ab"));
    // The keys are delivered synchronously, well within the pause.
    EXPECT_TRUE(m_reports.isEmpty()) << "nothing before the pause ends";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_reports.isEmpty(); }, 3000));
    // A second wait, because a separate report for "a" or a repeated "ab" could still follow the
    // first one.
    waitPastThePause(SearchEditor::kSearchDelayMs);
    EXPECT_EQ(m_reports, QStringList{"ab"});
}

TEST_F(SearchEditorTest, ALoneBlankReportsNothing)
{
    QTest::keyClick(field(), Qt::Key_Space);
    // The blank stays in the field; only its report is held back.
    EXPECT_EQ(m_editor->text(), QStringLiteral(" "));
    waitPastThePause(SearchEditor::kSearchDelayMs);
    EXPECT_TRUE(m_reports.isEmpty());
}

TEST_F(SearchEditorTest, ClearingReportsTheEmptyTextAtOnce)
{
    QTest::keyClicks(field(), QStringLiteral("ab"));
    // Lets the pause of "ab" end first, so the list holds its report before the clearing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_reports.isEmpty(); }, 3000));
    QWidget *clear = m_editor->editor()->clearButton();
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    // Compared without any waiting, which is what shows that the report came at once.
    EXPECT_EQ(m_reports, (QStringList{"ab", ""}));
    // Deleting the last character is an emptying too.
    QTest::keyClicks(field(), QStringLiteral("c"));
    // Comes before the pause of "c" has ended, so "c" itself is never reported and only one more
    // empty text joins the list.
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_EQ(m_reports, (QStringList{"ab", "", ""}));
    waitPastThePause(SearchEditor::kSearchDelayMs);
    EXPECT_EQ(m_reports, (QStringList{"ab", "", ""})) << "the pauses of empty texts report nothing";
}

TEST_F(SearchEditorTest, KeepsAtMostTwentyCharacters)
{
    QTest::keyClicks(field(), QString(25, QLatin1Char('x')));
    EXPECT_EQ(m_editor->text(), QString(20, QLatin1Char('x')));
}

TEST(SelectEditorTest, ReportsTheLastTextAfterThePauseTheEmptyOneIncluded)
{
    QWidget window;
    QStringList reports;
    SelectEditor::Params p;
    p.onSearch = [&](const QString &t) { reports << t; };
    auto *editor = new SelectEditor(p, &window);
    window.show();
    editor->editor()->focusField();
    QTest::keyClicks(editor->editor()->field(), QStringLiteral("ab"));
    QTest::keyClick(editor->editor()->field(), Qt::Key_Backspace);
    QTest::keyClick(editor->editor()->field(), Qt::Key_Backspace);
    EXPECT_TRUE(reports.isEmpty());
    waitPastThePause(SelectEditor::kSearchDelayMs);
    // The texts passed through "a", "ab", "a" and empty, yet one report comes, with the last of
    // them.
    EXPECT_EQ(reports, QStringList{""});
    EXPECT_EQ(editor->chooserButton(), nullptr) << "no chooser without onSelect";
}

TEST(SelectEditorTest, ChooserTakesTheFocusAwayBeforeItOpensThePicker)
{
    QWidget window;
    // Starts as true so that a callback that never ran could not pass the final check.
    bool fieldHadFocus = true;
    int selects = 0;
    SelectEditor *editor = nullptr;
    SelectEditor::Params p;
    // Captures the pointer by reference, since the editor is created only after its parameters; it
    // is read at the press, when it is set.
    p.onSelect = [&] {
        ++selects;
        fieldHadFocus = editor->editor()->field()->hasFocus();
    };
    editor = new SelectEditor(p, &window);
    window.resize(300, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor->editor()->focusField();
    // Without this the missing focus at the end could mean that the field never had it.
    ASSERT_TRUE(editor->editor()->field()->hasFocus());
    ASSERT_NE(editor->chooserButton(), nullptr);
    QTest::mouseClick(editor->chooserButton(), Qt::LeftButton);
    EXPECT_EQ(selects, 1);
    EXPECT_FALSE(fieldHadFocus);
}

} // namespace
