#include "widgets/editor/date_mask_filter.h"
#include "widgets/editor/text_editor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace {

// A formatter that fills characters in (a date mask's separators) leaves the cursor after them,
// so digits typed one by one land in order.
TEST(TextEditorMask, TypedDigitsFollowTheFilledInSeparators)
{
    const QString mask = QStringLiteral("9999年99月99日");
    TextEditor::Params p;
    p.keyboardType = KeyboardType::number();
    p.inputFormatters = QList<InputFilter>{dateMaskFilter(mask)};
    TextEditor editor(p);
    editor.show();
    QTest::keyClicks(editor.field(), QStringLiteral("20240305"));
    EXPECT_EQ(editor.text(), QStringLiteral("2024年03月05"));
    auto *line = qobject_cast<QLineEdit *>(editor.field());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->cursorPosition(), editor.text().size());
    // Taking a digit back leaves the separator before it.
    QTest::keyClick(editor.field(), Qt::Key_Backspace);
    EXPECT_EQ(editor.text(), QStringLiteral("2024年03月0"));
}

} // namespace
