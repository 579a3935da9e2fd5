/*
 * Checks the text field from its number filter up to its painted pixels. The filter is tried first
 * as a plain function, then through a field that is pasted into and typed into, where results
 * differ because typing filters each key separately. The later tests send real key and mouse
 * events and watch the callbacks, the focus and the selection; those about focus need a window
 * that is active first. Appearance is judged by grabbing the widget and sampling colours, so these
 * tests use strong colours that cannot be mistaken for one another.
 */
#include "widgets/editor/text_editor.h"

#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/firm_config_scope.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct FilterCase
{
    const char *name;
    QString input;
    // The most digits kept after the separator; 0 still lets the separator itself through.
    int decimals;
    bool signedNumber;
    QChar separator;
    // The longest beginning of the input that can still grow into a valid number, which is why a
    // lone "-" or "12." counts.
    QString kept;
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class NumberFilter : public ::testing::TestWithParam<FilterCase>
{
};

// Calls the filter without any widget, so the separator is an argument here instead of coming from
// the firm's configuration.
TEST_P(NumberFilter, KeepsTheLongestNumberBeginning)
{
    const auto &c = GetParam();
    EXPECT_EQ(filterNumberText(c.input, c.separator, c.decimals, c.signedNumber), c.kept);
}

const QChar dot('.');
const QChar comma(',');

// The filter stops at the first character that does not fit and drops the rest: "1.2.3" ends
// before its second dot as "1.2", and ".5" gives nothing because a digit must come first. With the
// comma as separator the dot is an ordinary misfit, so "1.25" ends as "1".
INSTANTIATE_TEST_SUITE_P(Cases, NumberFilter,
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
                             // Test names may hold only letters, digits and underscores, so "third
                             // decimal cut" becomes third_decimal_cut. Names must still differ
                             // after that, since googletest refuses duplicates.
                             std::string n = info.param.name;
                             for (auto &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// What the field keeps of a text the user enters: pasted whole, or typed key by key (each key is
// filtered on its own, so a refused key is dropped and typing goes on after it).
struct EntryCase
{
    const char *name;
    // Chooses the decimal separator through the firm's configuration: the rows with 0 use the dot,
    // those with 3 the comma.
    int currencyStyle;
    bool signedNumber;
    int decimals;
    QString input;
    // Filtered once as a whole, so what follows the first misfit is lost.
    QString pasted;
    // Filtered key by key, so characters after a misfit can still be kept.
    QString typed;
};

void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.name;
}

class NumberEntry : public ::testing::TestWithParam<EntryCase>
{
};

// Used for both fields of a case, so pasting and typing meet the same rules.
TextEditor::Params numberField(const EntryCase &c)
{
    TextEditor::Params p;
    p.keyboardType = KeyboardType::number(true, c.signedNumber);
    p.decimalLength = c.decimals;
    return p;
}

TEST_P(NumberEntry, KeepsTheLongestNumberBeginningOfWhatIsPastedOrTyped)
{
    const auto &c = GetParam();
    // Has to be a named variable: a temporary would end on this line, before the fields below
    // filter anything.
    FirmConfigScope firm(numberConfig(c.currencyStyle));

    TextEditor pasting(numberField(c));
    pasting.show();
    // Goes through the clipboard and Ctrl+V, because setText() is not filtered.
    QApplication::clipboard()->setText(c.input);
    QTest::keyClick(pasting.field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasting.text(), c.pasted);

    // A fresh field, so that the pasted text does not stand before the typed one.
    TextEditor typing(numberField(c));
    typing.show();
    QTest::keyClicks(typing.field(), c.input);
    EXPECT_EQ(typing.text(), c.typed);
}

// For "1.2.3" the paste stops at "1.2", while typing refuses only the second dot and takes the 3
// after "1.2", giving "1.23". In the same way "1.25" under the comma style is pasted as "1" and
// typed as "125".
INSTANTIATE_TEST_SUITE_P(Cases, NumberEntry,
                         ::testing::Values(EntryCase{"third decimal", 0, false, 2, "12.345", "12.34", "12.34"},
                                           EntryCase{"second separator", 0, false, 2, "1.2.3", "1.2", "1.23"},
                                           EntryCase{"letter", 0, false, 2, "12a3", "12", "123"},
                                           EntryCase{"leading separator", 0, false, 2, ".5", "", "5"},
                                           EntryCase{"lone minus", 0, true, 2, "-", "-", "-"},
                                           EntryCase{"inner minus", 0, true, 2, "1-2", "1", "12"},
                                           EntryCase{"negative", 0, true, 2, "-12.345", "-12.34", "-12.34"},
                                           EntryCase{"zero decimals keep the separator", 0, false, 0, "12.", "12.",
                                                     "12."},
                                           EntryCase{"zero decimals drop the digit", 0, false, 0, "12.5", "12.", "12."},
                                           EntryCase{"comma style", 3, false, 2, "1,25", "1,25", "1,25"},
                                           EntryCase{"dot under the comma style", 3, false, 2, "1.25", "1", "125"}),
                         [](const ::testing::TestParamInfo<EntryCase> &info) {
                             // The same replacement as for the filter's cases: "lone minus"
                             // becomes lone_minus.
                             std::string n = info.param.name;
                             for (auto &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

class TextEditorTyping : public ::testing::Test
{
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
    // The 5 would be a third decimal, so the text stays as it was after the 4.
    EXPECT_EQ(editor.text(), QStringLiteral("12.34"));
    // The refused keystroke is no change.
    EXPECT_EQ(changes, (QStringList{"1", "12", "12.", "12.3", "12.34"}));
}

// A keystroke the number filter drops outlines the field in the error colour
// until a kept keystroke, the focus leaving, or the moment passing; a clicked number field selects
// its text, so that typing replaces it.
TEST_F(TextEditorTyping, ADroppedKeystrokeIsShownAndAClickedNumberIsSelected)
{
    // A window with a second field is needed here, because the warning also has to go when the
    // focus leaves.
    QWidget window;
    TextEditor::Params p;
    p.keyboardType = KeyboardType::number(true);
    p.decimalLength = 2;
    p.initialText = QStringLiteral("0");
    p.borderColor = QColor(Qt::lightGray);
    auto *editor = new TextEditor(p, &window);
    editor->setGeometry(10, 10, 160, 36);
    auto *other = new QLineEdit(&window);
    other->move(10, 60);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *line = qobject_cast<QLineEdit *>(editor->field());
    ASSERT_NE(line, nullptr);
    // Presses 4 px from the right edge, past the single character, where an ordinary line edit
    // would merely place the cursor.
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
    // The selection is made a moment after the focus arrives, so it is waited for rather than
    // checked at once.
    EXPECT_EVENTUALLY(line->hasFocus() && line->selectedText() == QStringLiteral("0"));
    QTest::keyClicks(line, QStringLiteral("12"));
    EXPECT_EQ(editor->text(), QStringLiteral("12")) << "not 012";

    struct Case
    {
        const char *name;
        QString typed;
        QString text;
        bool shown;
    };
    // The rows share one editor and build on each other, so their order matters. From "12" the
    // letter is refused, the 3 gives "123" and ends the warning, and ".456" keeps ".45" and is
    // refused at the 6, which leaves the warning on.
    for (const Case &c : {Case{"a letter", "a", "12", true}, Case{"a digit", "3", "123", false},
                          Case{"a third decimal", ".456", "123.45", true}}) {
        SCOPED_TRACE(c.name);
        QTest::keyClicks(line, c.typed);
        EXPECT_EQ(editor->text(), c.text);
        EXPECT_EQ(editor->showsRefusal(), c.shown);
    }
    // Taken while the last row's warning still shows; the focus change further down ends it.
    const QImage refused = editor->grab().toImage();
    refused.save(artefactPath(QStringLiteral("text-editor-refused.png")));
    // The outline is the error colour, and only while the warning shows.
    const auto isError = [](const QColor &c) {
        // Compares with the current theme instead of a fixed colour, and leaves each channel a
        // tolerance of 40 for blending at the edge.
        const QColor e = currentTheme().dialog.error;
        return std::abs(c.red() - e.red()) < 40 && std::abs(c.green() - e.green()) < 40 &&
               std::abs(c.blue() - e.blue()) < 40;
    };
    // The middle of the top edge, one pixel down, lies on the outline and away from the corners.
    EXPECT_TRUE(isError(refused.pixelColor(refused.width() / 2, 1)));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(editor->showsRefusal());
    // The same point in a new picture, which shows that the outline was tied to the warning and is
    // not the usual border.
    EXPECT_FALSE(isError(editor->grab().toImage().pixelColor(refused.width() / 2, 1)));

    // Keys typed before the deferred selection runs continue the text: the next key adds to it.
    editor->setText(QString());
    // Asks for the selection but leaves it pending, since no events are processed before the next
    // keys.
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("12"));
    // Runs the pending selection. If it still took effect it would select "12", and the next key
    // would leave "3" instead of "123".
    QApplication::processEvents();
    QTest::keyClicks(line, QStringLiteral("3"));
    EXPECT_EQ(editor->text(), QStringLiteral("123"));
}

// Deleting is an edit like any other; the text the program gives is not filtered.
TEST_F(TextEditorTyping, DeletingIsFilteredAndTheInitialTextIsNot)
{
    QStringList changes;
    TextEditor::Params p;
    p.keyboardType = KeyboardType::number(true, true);
    p.decimalLength = 2;
    p.initialText = QStringLiteral("-1.5");
    p.onChange = [&](const QString &t) { changes << t; };
    TextEditor editor(p);
    editor.show();
    // Puts the cursor behind the minus and deletes the 1. That leaves "-.5", where no digit
    // follows the minus, so the filter keeps just "-" and reports a single change.
    QTest::keyClick(editor.field(), Qt::Key_Home);
    QTest::keyClick(editor.field(), Qt::Key_Right);
    QTest::keyClick(editor.field(), Qt::Key_Delete);
    EXPECT_EQ(editor.text(), QStringLiteral("-"));
    EXPECT_EQ(changes, QStringList{"-"});

    p.initialText = QStringLiteral("12.345");
    TextEditor given(p);
    // Both ways for the program to set a text are tried with values the filter would have cut:
    // "12.345" to "12.34" and "1.2.3" to "1.2".
    EXPECT_EQ(given.text(), QStringLiteral("12.345"));
    given.setText(QStringLiteral("1.2.3"));
    EXPECT_EQ(given.text(), QStringLiteral("1.2.3"));
}

TEST_F(TextEditorTyping, PlainNumberKeyboardAndCallerFiltersReplaceTheNumberFilter)
{
    TextEditor::Params plain;
    // Without the decimal flag the number filter is not installed, so the second dot and the
    // letter stay.
    plain.keyboardType = KeyboardType::number();
    TextEditor a(plain);
    a.show();
    QTest::keyClicks(a.field(), QStringLiteral("1.2.3x"));
    EXPECT_EQ(a.text(), QStringLiteral("1.2.3x"));

    TextEditor::Params custom;
    custom.keyboardType = KeyboardType::number(true);
    // A caller's list takes the place of the number filter instead of running after it. The input
    // holds letters and two dots, which that filter would refuse, and the capitals show that this
    // one ran.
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
    // The submit hands over the limited text, not the six typed characters.
    EXPECT_EQ(submitted, QStringLiteral("abc"));
}

TEST_F(TextEditorTyping, MultiLineFieldSubmitsOnEnterAndKeepsItsLimit)
{
    QString submitted;
    TextEditor::Params p;
    // More than one line gives another kind of inner field, so the limit and Enter are checked
    // again for it.
    p.maxLines = 3;
    p.maxLength = 4;
    p.onSubmit = [&](const QString &t) { submitted = t; };
    TextEditor editor(p);
    editor.show();
    QTest::keyClicks(editor.field(), QStringLiteral("abcdef"));
    QTest::keyClick(editor.field(), Qt::Key_Return);
    // Also shows that Enter added no line break, which a plain multi-line field would insert.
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
    // Needed before the selection is checked, since it follows the focus with a delay.
    QApplication::processEvents();
    auto *line = qobject_cast<QLineEdit *>(editor->field());
    ASSERT_NE(line, nullptr);
    // Exactly one report, so selecting the text must not count as another focus.
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(line->selectedText(), QStringLiteral("100"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(blurred, QStringLiteral("100"));
}

// The clear button shows only while the field has the focus and holds text; pressing it
// reports the empty text, then the clearing.
TEST_F(TextEditorTyping, ClearButtonShowsWithFocusAndTextAndReportsTheEmptyText)
{
    QWidget window;
    QStringList calls;
    TextEditor::Params p;
    p.showClear = true;
    p.initialText = QStringLiteral("ab");
    p.onChange = [&](const QString &t) { calls << "change:" + t; };
    p.onClear = [&] { calls << "clear"; };
    auto *editor = new TextEditor(p, &window);
    auto *other = new QLineEdit(&window);
    other->move(0, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget *clear = editor->clearButton();
    ASSERT_NE(clear, nullptr);
    // The text "ab" is already there, so the focus is the only thing lacking when the button is
    // found hidden.
    other->setFocus();
    EXPECT_FALSE(clear->isVisible()) << "no focus";
    editor->focusField();
    EXPECT_TRUE(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(editor->text(), QString());
    // The order is part of the rule: onChange hears of the empty text before onClear is called.
    EXPECT_EQ(calls, (QStringList{"change:", "clear"}));
    // Pressing the button must not take the focus from the field, or the next typing would need
    // another click.
    EXPECT_TRUE(editor->field()->hasFocus());
    EXPECT_FALSE(clear->isVisible()) << "no text";
    QTest::keyClicks(editor->field(), QStringLiteral("x"));
    EXPECT_TRUE(clear->isVisible());
    other->setFocus();
    EXPECT_FALSE(clear->isVisible());
}

TEST_F(TextEditorTyping, NextActionMovesTheFocusOnAfterTheSubmit)
{
    QWidget window;
    QString submitted;
    TextEditor::Params p;
    p.textInputAction = TextInputAction::Next;
    p.onSubmit = [&](const QString &t) { submitted = t; };
    auto *first = new TextEditor(p, &window);
    // Created after the first, which puts it next in the window's focus chain; that chain decides
    // where the Next action leads.
    auto *second = new TextEditor(TextEditor::Params{}, &window);
    second->move(0, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->focusField();
    QTest::keyClicks(first->field(), QStringLiteral("a"));
    QTest::keyClick(first->field(), Qt::Key_Return);
    EXPECT_EQ(submitted, QStringLiteral("a"));
    EXPECT_TRUE(second->field()->hasFocus());
}

} // namespace

TEST_F(TextEditorTyping, HiddenCharactersKeepTheHintVisible)
{
    // Shown characters come first as the ordinary case, then hidden ones, which must treat the
    // empty field alike.
    for (const bool obscure : {false, true}) {
        SCOPED_TRACE(obscure ? "hidden characters" : "shown characters");
        // A large red hint on a white fill makes any clearly red pixel a part of the hint.
        TextEditor editor({.hintText = QStringLiteral("WWWW"),
                           .hintStyle = TextStyle{20, QFont::Normal, QColor(Qt::red)},
                           .obscureText = obscure,
                           .fillColor = QColor(Qt::white),
                           .width = 200,
                           .height = 40});
        editor.show();
        const QImage shot = editor.grab().toImage();
        bool hintDrawn = false;
        for (int y = 0; y < shot.height() && !hintDrawn; ++y)
            for (int x = 0; x < shot.width() && !hintDrawn; ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The loose limits also accept strokes softened at their edges, and one such pixel
                // is enough to end both loops.
                hintDrawn = c.red() > 200 && c.green() < 120 && c.blue() < 120;
            }
        EXPECT_TRUE(hintDrawn);
    }
}

namespace {

// The share of pixels of an area that are near a colour.
double shareOf(const QImage &image, const QRect &area, const QColor &colour)
{
    // Counts the pixels whose differences in red, green and blue add up to less than 40. A pixel
    // off by 10 in each channel sums to 30 and is near; one off by 14 sums to 42 and is not. The
    // area is in image pixels and must lie within the image.
    int near = 0, all = 0;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive
    // comparison.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++all) {
            const QColor c = image.pixelColor(x, y);
            const int distance =
                qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue());
            near += distance < 40 ? 1 : 0;
        }
    // An empty area gives 0 instead of a division by zero, so it passes an upper limit and fails a
    // lower one.
    return all ? double(near) / all : 0;
}

} // namespace

// The box keeps its margin outside the given size and its padding inside it; the field's fill and
// its text sit within both, the fill reaching the padding and no further.
TEST_F(TextEditorTyping, PaddingAndMarginPlaceTheFieldInsideItsBox)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette back = window.palette();
    // White around the box, so that yellow in the margin or the padding can only come from the
    // field's fill.
    back.setColor(QPalette::Window, Qt::white);
    window.setPalette(back);
    TextEditor::Params p;
    p.initialText = QStringLiteral("盒子");
    p.fillColor = QColor(Qt::yellow);
    p.width = 200;
    p.height = 40;
    p.padding = QMargins(6, 4, 6, 4);
    p.margin = QMargins(10, 5, 10, 5);
    auto *editor = new TextEditor(p, &window);
    editor->move(0, 0);
    window.resize(240, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The margin is added outside: 200 + 10 + 10 = 220 wide and 40 + 5 + 5 = 50 high.
    EXPECT_EQ(editor->size(), QSize(220, 50));
    // Margin and padding add up to the corner, 10 + 6 = 16 and 5 + 4 = 9, while only the padding
    // shrinks the size: 200 - 12 = 188 and 40 - 8 = 32.
    EXPECT_EQ(editor->fieldRect(), QRect(16, 9, 188, 32));
    const QRect text = editor->field()->geometry();
    EXPECT_TRUE(editor->fieldRect().contains(text)) << "the text lies within the field";
    EXPECT_GE(text.left(), 16 + 8) << "and within its content padding";

    const QImage shot = window.grab().toImage();
    shot.save(artefactPath(QStringLiteral("text-editor-padding-margin.png")));
    EXPECT_LT(shareOf(shot, QRect(0, 0, 220, 5), Qt::yellow), 0.05) << "the margin is not filled";
    // The 6 px strip between the left margin and the field, over the full height of the box.
    EXPECT_LT(shareOf(shot, QRect(10, 5, 6, 50 - 10), Qt::yellow), 0.05) << "nor is the padding";
    // Starts 2 px inside the field, clear of its edge, and ends at x 21, before the text, which
    // begins at 24 or later.
    EXPECT_GT(shareOf(shot, QRect(18, 11, 4, 28), Qt::yellow), 0.9) << "the field is";
}

// A decoration stands in for the hint, the outline, the fill, the prefix and the clear button the
// parameters ask for; without text its own hint shows.
TEST_F(TextEditorTyping, ADecorationReplacesHintOutlineFillPrefixAndClearButton)
{
    QWidget window;
    auto *decorated = new QLabel(QStringLiteral("D"));
    decorated->setObjectName(QStringLiteral("decorationPrefix"));
    auto *suffix = new QLabel(QStringLiteral("S"));
    suffix->setObjectName(QStringLiteral("decorationSuffix"));
    // Passed as the ordinary prefix that the decoration must displace.
    auto *plainPrefix = new QLabel(QStringLiteral("P"));
    TextEditor::Params p;
    p.hintText = QStringLiteral("不用的提示");
    p.showClear = true;
    p.prefix = plainPrefix;
    // Blue is used only for the settings that must be ignored, so a single count of blue pixels
    // covers both fill and outline.
    p.fillColor = QColor(Qt::blue);
    p.borderColor = QColor(Qt::blue);
    // Red, green and black each stand for one part of the decoration, so every part can be found
    // by its colour.
    p.decoration = TextEditor::Decoration{
        .hintText = QStringLiteral("WWW"),
        .hintStyle = TextStyle{18, QFont::Normal, QColor(Qt::red)},
        .box = BoxDecoration{.color = QColor(Qt::green), .border = BoxBorder::all(Qt::black), .radius = {}},
        .prefix = decorated,
        .suffix = suffix,
    };
    auto *editor = new TextEditor(p, &window);
    editor->setGeometry(0, 0, 220, 40);
    window.resize(220, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // No button exists at all, although showClear asked for one.
    EXPECT_EQ(editor->clearButton(), nullptr);
    EXPECT_TRUE(decorated->isVisible());
    EXPECT_TRUE(suffix->isVisible());
    EXPECT_FALSE(plainPrefix->isVisible());
    EXPECT_EQ(plainPrefix->parent(), editor) << "still the editor's to delete";
    // The prefix ends before the text begins and the suffix starts after it, so neither covers the
    // typing area.
    EXPECT_LT(decorated->geometry().right(), editor->field()->geometry().left());
    EXPECT_GT(suffix->geometry().left(), editor->field()->geometry().right());

    QImage shot = editor->grab().toImage();
    shot.save(artefactPath(QStringLiteral("text-editor-decoration.png")));
    const QRect inner = editor->field()->geometry();
    EXPECT_LT(shareOf(shot, editor->rect(), Qt::blue), 0.01);
    // A narrow strip at the right end of the text, beyond the short hint, where nothing but the
    // fill is painted.
    EXPECT_GT(shareOf(shot, QRect(inner.right() - 4, inner.top() + 2, 3, inner.height() - 4), Qt::green), 0.9);
    // Only half of the top row has to be black, which leaves room for blending.
    EXPECT_GT(shareOf(shot, QRect(0, 0, 220, 1), Qt::black), 0.5) << "its own outline";
    EXPECT_GT(shareOf(shot, inner, Qt::red), 0.01) << "its own hint";

    QTest::mouseClick(editor->field(), Qt::LeftButton);
    QTest::keyClicks(editor->field(), QStringLiteral("ab"));
    EXPECT_EQ(editor->text(), QStringLiteral("ab"));
    // The earlier picture was taken before the typing, so a new one is needed to see the hint
    // gone.
    shot = editor->grab().toImage();
    EXPECT_LT(shareOf(shot, inner, Qt::red), 0.001) << "no hint over text";
}

// An expanding field takes the spare height of its column, and a press anywhere in it lands in
// the text; a one-line field that does not expand keeps its own height.
TEST_F(TextEditorTyping, AnExpandingFieldFillsTheHeightItIsGiven)
{
    // One line and three lines are both tried, because they use different kinds of inner field.
    for (const int lines : {1, 3}) {
        SCOPED_TRACE(lines);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // Made without a parent; adding it to the layout hands it to the window, which deletes it
        // at the end of each round.
        auto *fixed = new TextEditor({.maxLines = 1});
        auto *expanding = new TextEditor({.maxLines = lines, .expands = true});
        column->addWidget(fixed);
        column->addWidget(expanding);
        column->addWidget(new QLabel(QStringLiteral("下面")));
        window.resize(200, 600);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(fixed->height(), fixed->sizeHint().height());
        // Over half of the 600 px shows that the spare height went to this field and was not
        // shared out among the three widgets.
        EXPECT_GT(expanding->height(), 600 / 2) << "the label under it keeps its own height";
        // The inner field has to grow with its box, or presses in the lower part would miss it.
        EXPECT_GT(expanding->field()->height(), expanding->height() - 10);
        // Through the window, so that whatever lies under the point takes the press.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          expanding->mapTo(&window, QPoint(100, expanding->height() - 8)));
        // The press was 8 px above the bottom edge, which a field that had kept its one-line
        // height would not reach.
        EXPECT_TRUE(expanding->field()->hasFocus());
    }
}
