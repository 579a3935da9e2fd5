#include "widgets/editor/text_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

struct FilterCase
{
    const char *name;
    QString input;
    int decimals;
    bool signedNumber;
    QChar separator;
    QString kept;
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class NumberFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(NumberFilter, KeepsTheLongestNumberBeginning)
{
    const auto &c = GetParam();
    EXPECT_EQ(filterNumberText(c.input, c.separator, c.decimals, c.signedNumber), c.kept);
}

const QChar dot('.');
const QChar comma(',');

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFilter,
    ::testing::Values(FilterCase{"half", "0.5", 2, false, dot, "0.5"},
                      FilterCase{"two decimals", "12.34", 2, false, dot, "12.34"},
                      FilterCase{"third decimal cut", "12.345", 2, false, dot, "12.34"},
                      FilterCase{"second separator cut", "1.2.3", 2, false, dot, "1.2"},
                      FilterCase{"letter cuts", "12a3", 2, false, dot, "12"},
                      FilterCase{"no leading digit", ".5", 2, false, dot, ""},
                      FilterCase{"minus refused unsigned", "-3", 2, false, dot, ""},
                      FilterCase{"lone minus kept", "-", 2, true, dot, "-"},
                      FilterCase{"signed value", "-3.5", 2, true, dot, "-3.5"},
                      FilterCase{"signed two decimals", "-12.34", 2, true, dot, "-12.34"},
                      FilterCase{"signed third decimal cut", "-12.345", 2, true, dot, "-12.34"},
                      FilterCase{"inner minus cut", "1-2", 2, true, dot, "1"},
                      FilterCase{"zero decimals keeps separator", "12.", 0, false, dot, "12."},
                      FilterCase{"zero decimals cuts digit", "12.5", 0, false, dot, "12."},
                      FilterCase{"comma separator", "1,25", 4, false, comma, "1,25"},
                      FilterCase{"dot under comma style", "1.25", 4, false, comma, "1"},
                      FilterCase{"default four", "3.14159", 4, false, dot, "3.1415"}),
    [](const ::testing::TestParamInfo<FilterCase> &info) {
        std::string n = info.param.name;
        for (auto &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

class TextEditorTyping : public ::testing::Test
{
protected:
    void TearDown() override { TextEditor::setDecimalCharSource({}); }
};

TEST_F(TextEditorTyping, DecimalFieldFiltersWhatIsTyped)
{
    QStringList changes;
    TextEditor::Params p;
    p.keyboardType = KeyboardType::number(true);
    p.decimalLength = 2;
    p.onChange = [&](const QString &t) { changes << t; };
    TextEditor editor(p);
    editor.show();
    QTest::keyClicks(editor.field(), QStringLiteral("12.345"));
    EXPECT_EQ(editor.text(), QStringLiteral("12.34"));
    // The refused keystroke is no change.
    EXPECT_EQ(changes, (QStringList{"1", "12", "12.", "12.3", "12.34"}));
}

TEST_F(TextEditorTyping, SeparatorFollowsTheCurrencyStyle)
{
    TextEditor::setDecimalCharSource([] { return QChar(','); });
    TextEditor::Params p;
    p.keyboardType = KeyboardType::number(true);
    TextEditor editor(p);
    editor.show();
    // The refused "." is dropped as it is typed.
    QTest::keyClicks(editor.field(), QStringLiteral("1.5"));
    EXPECT_EQ(editor.text(), QStringLiteral("15"));
    editor.setText(QString());
    QTest::keyClicks(editor.field(), QStringLiteral("1,5"));
    EXPECT_EQ(editor.text(), QStringLiteral("1,5"));
}

TEST_F(TextEditorTyping, PlainNumberKeyboardAndCallerFiltersReplaceTheNumberFilter)
{
    TextEditor::Params plain;
    plain.keyboardType = KeyboardType::number();
    TextEditor a(plain);
    a.show();
    QTest::keyClicks(a.field(), QStringLiteral("1.2.3x"));
    EXPECT_EQ(a.text(), QStringLiteral("1.2.3x"));

    TextEditor::Params custom;
    custom.keyboardType = KeyboardType::number(true);
    custom.inputFormatters = QList<InputFilter>{[](const QString &, const QString &t) { return t.toUpper(); }};
    TextEditor b(custom);
    b.show();
    QTest::keyClicks(b.field(), QStringLiteral("ab.1.2"));
    EXPECT_EQ(b.text(), QStringLiteral("AB.1.2"));
}

TEST_F(TextEditorTyping, MaxLengthAndSubmit)
{
    QString submitted;
    TextEditor::Params p;
    p.maxLength = 3;
    p.onSubmit = [&](const QString &t) { submitted = t; };
    TextEditor editor(p);
    editor.show();
    QTest::keyClicks(editor.field(), QStringLiteral("abcdef"));
    QTest::keyClick(editor.field(), Qt::Key_Return);
    EXPECT_EQ(editor.text(), QStringLiteral("abc"));
    EXPECT_EQ(submitted, QStringLiteral("abc"));
}

TEST_F(TextEditorTyping, MultiLineFieldSubmitsOnEnterAndKeepsItsLimit)
{
    QString submitted;
    TextEditor::Params p;
    p.maxLines = 3;
    p.maxLength = 4;
    p.onSubmit = [&](const QString &t) { submitted = t; };
    TextEditor editor(p);
    editor.show();
    QTest::keyClicks(editor.field(), QStringLiteral("abcdef"));
    QTest::keyClick(editor.field(), Qt::Key_Return);
    EXPECT_EQ(editor.text(), QStringLiteral("abcd"));
    EXPECT_EQ(submitted, QStringLiteral("abcd"));
}

TEST_F(TextEditorTyping, SelectsAllOnFocusAndReportsFocusAndBlur)
{
    QWidget window;
    int focused = 0;
    QString blurred;
    TextEditor::Params p;
    p.initialText = QStringLiteral("100");
    p.selectAllOnFocus = true;
    p.onFocus = [&] { ++focused; };
    p.onBlur = [&](const QString &t) { blurred = t; };
    auto *editor = new TextEditor(p, &window);
    auto *other = new QLineEdit(&window);
    other->move(0, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor->focusField();
    QApplication::processEvents();
    auto *line = qobject_cast<QLineEdit *>(editor->field());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(line->selectedText(), QStringLiteral("100"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(blurred, QStringLiteral("100"));
}

} // namespace
