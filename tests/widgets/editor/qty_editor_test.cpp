/*
 * Checks a quantity cell made of a minus button, a text and a plus button. One table of parameter
 * sets is rendered case by case and compared on text, style, glyph and button visibility, with a
 * second cell whose minus is forced on serving as the yardstick for the text's place. The
 * interactive tests build cells under the fixture's root and let their callbacks append words to
 * one shared list, so the order of calls is compared as well as their number. The input dialog
 * opens asynchronously: events must be processed before its field can be looked up.
 */
#include "widgets/editor/qty_editor.h"

#include "model/firm.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace {

struct ShowCase
{
    const char *name;
    // Without a value the cell is expected to look as it does for 0.0, see AbsentIsZero.
    std::optional<double> qty;
    bool isSpec;
    bool showZero;
    // Forces the minus where it would be hidden: SpecAlwaysMinus differs from SpecAtZero in this
    // flag alone.
    bool alwaysShowMinus;
    // A caption that stands in only at zero; with 2.5 the quantity is shown instead.
    std::optional<QString> text;
    QString shown;
    bool quantityStyle; // drawn as a quantity, not as the grey caption
    bool minus;
    int plusGlyph;
};

// googletest finds this through the argument's namespace, so it has to stay beside ShowCase; a
// failure then prints the row's name instead of raw bytes.
void PrintTo(const ShowCase &c, std::ostream *os)
{
    *os << c.name;
}

class QtyEditorShows : public ::testing::TestWithParam<ShowCase>
{
};

// What the cell shows for a quantity, and that a hidden minus still holds its room so that the
// text stands where it stands with the minus shown.
TEST_P(QtyEditorShows, TextMinusAndPlus)
{
    const ShowCase c = GetParam();
    QtyEditor::Params p;
    p.qty = c.qty;
    p.isSpec = c.isSpec;
    p.showZero = c.showZero;
    p.alwaysShowMinus = c.alwaysShowMinus;
    p.text = c.text;
    p.iconSize = 20;
    p.buttonPadding = QMargins(4, 4, 4, 4);
    p.iconPadding = QMargins(2, 2, 2, 2);
    QtyEditor editor(p);
    editor.resize(140, 40);
    // A child of a window that is not shown counts as invisible, so the button checks below need
    // this.
    editor.show();
    QApplication::processEvents();
    EXPECT_EQ(editor.shownText(), c.shown);
    if (c.quantityStyle) {
        EXPECT_EQ(editor.shownStyle(), TST::normalPrimaryBold());
    } else {
        EXPECT_EQ(editor.shownStyle().size, QtyEditor::kCaptionSize);
        EXPECT_EQ(editor.shownStyle().color, QColor::fromRgba(0xFFCCCCCC));
    }
    EXPECT_EQ(editor.minusButton()->isVisible(), c.minus);
    EXPECT_TRUE(editor.plusButton()->isVisible());
    EXPECT_EQ(editor.plusButton()->params().icon, c.plusGlyph);

    // The same cell with the minus shown.
    QtyEditor::Params shownMinus = p;
    // The copy keeps the sizes and paddings, so this flag is the one difference between the two
    // cells.
    shownMinus.alwaysShowMinus = true;
    QtyEditor reference(shownMinus);
    reference.resize(140, 40);
    reference.show();
    QApplication::processEvents();
    // The rows with a hidden minus, such as ZeroIsBlank, give this its force: a text that slid
    // into the button's room would have another x here.
    EXPECT_EQ(editor.textArea()->geometry(), reference.textArea()->geometry());
    // Catches both cells losing the room alike, which the comparison above would let pass.
    EXPECT_GT(editor.textArea()->x(), 0);
}

constexpr int kPlus = QtyEditor::kPlusGlyph;
constexpr int kSpec = QtyEditor::kSpecGlyph;

// Two rules are easy to miss. Without specs the minus depends on the quantity being non-zero, not
// positive, so -3 shows it. With specs it stays hidden even at 4 unless it is forced.
INSTANTIATE_TEST_SUITE_P(
    QtyEditor, QtyEditorShows,
    ::testing::Values(
        ShowCase{"ZeroIsBlank", 0.0, false, false, false, std::nullopt, "", false, false, kPlus},
        ShowCase{"AbsentIsZero", std::nullopt, false, false, false, std::nullopt, "", false, false, kPlus},
        ShowCase{"ZeroShown", 0.0, false, true, false, std::nullopt, "0", true, false, kPlus},
        ShowCase{"ZeroCaption", 0.0, false, false, false, QStringLiteral("数量"), "数量", false, false, kPlus},
        ShowCase{"QuantityOverCaption", 2.5, false, false, false, QStringLiteral("数量"), "2.5", true, true, kPlus},
        ShowCase{"Negative", -3.0, false, false, false, std::nullopt, "-3", true, true, kPlus},
        ShowCase{"SpecAtZero", 0.0, true, false, false, std::nullopt, "选规格", false, false, kSpec},
        ShowCase{"SpecWithQuantity", 4.0, true, false, false, std::nullopt, "4", true, false, kSpec},
        ShowCase{"SpecAlwaysMinus", 0.0, true, false, true, std::nullopt, "选规格", false, true, kSpec}),
    [](const auto &info) { return std::string(info.param.name); });

class QtyEditorInput : public UiRootFixture
{
protected:
    // The three press callbacks are overwritten whatever the caller passed, while an onInput of
    // the caller is kept. The editor becomes a child of root(), which owns it from then on.
    QtyEditor *build(QtyEditor::Params p)
    {
        p.onAdd = [this] { m_calls << "add"; };
        p.onMinus = [this] { m_calls << "minus"; };
        p.onSelectSpec = [this] { m_calls << "variant"; };
        if (!p.onInput)
            p.onInput = [this](const QString &t) { m_calls << "input:" + t; };
        auto *editor = new QtyEditor(std::move(p), root());
        editor->setGeometry(10, 10, 140, 40);
        editor->show();
        QApplication::processEvents();
        return editor;
    }
    static void tap(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Looked up by object name at each call, so no pointer is kept past its dialog; tests check
    // for null first.
    TextEditor *field() const { return find<TextEditor>("inputField"); }
    QStringList m_calls;
};

// With variants every press goes to the choice and no dialog opens; otherwise the buttons
// call their own callbacks.
TEST_F(QtyEditorInput, PressesGoToTheSpecChoiceOnlyWithSpecs)
{
    QtyEditor *plain = build({.qty = 2});
    tap(plain->minusButton());
    tap(plain->plusButton());
    EXPECT_EQ(m_calls, (QStringList{"minus", "add"}));

    m_calls.clear();
    // At quantity 0 with specs the minus would be hidden, so it is forced on to have something to
    // press.
    QtyEditor *variants = build({.qty = 0, .isSpec = true, .alwaysShowMinus = true});
    tap(variants->minusButton());
    tap(variants->plusButton());
    tap(variants->textArea());
    // Gives a dialog the chance to open; without it the null route would prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_EQ(m_calls, (QStringList{"variant", "variant", "variant"}));

    // Without an input callback a tap on the text goes to the choice as well.
    m_calls.clear();
    // Built by hand because build() would fill in an onInput, and its absence is the point here.
    auto *noInput = new QtyEditor({.onSelectSpec = [this] { m_calls << "variant"; }, .qty = 1}, root());
    noInput->setGeometry(10, 60, 140, 40);
    noInput->show();
    tap(noInput->textArea());
    QApplication::processEvents();
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_EQ(m_calls, QStringList{"variant"});
}

// The dialog starts with the quantity selected (empty for 0), keeps the firm's quantity decimals (3
// here)
// and a sign only when asked; its text goes to onInput, a cancel hands nothing, and the focus is
// taken away afterwards.
TEST_F(QtyEditorInput, TypedQuantityGoesToOnInput)
{
    struct Row
    {
        const char *name;
        double qty;
        bool signedNumber;
        QString start;
        QString typed;
        QString answer;
    };
    // The configuration is shared by the whole program, so it is set before the cells are built
    // and cleared again by the guard below.
    FirmDataConfig cfg;
    cfg.decimalQty = 3;
    Firm::config = cfg;
    // A destructor also runs when an ASSERT leaves the test early, so later tests do not inherit
    // the 3 decimals.
    struct Reset
    {
        ~Reset() { Firm::config.reset(); }
    } reset;
    // Keys are filtered one at a time: for "-2" unsigned the minus is dropped and the 2 still
    // arrives, and for "1.23456" the 5 and 6 are dropped after 1.234.
    const Row rows[] = {
        {"replaces the selected quantity", 3, false, "3", "7.5", "7.5"},
        {"zero starts empty", 0, false, "", "12", "12"},
        {"the firm's decimals", 1.25, false, "1.25", "1.23456", "1.234"},
        {"no sign unless signed", 1, false, "1", "-2", "2"},
        {"signed", 1, true, "1", "-2", "-2"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        m_calls.clear();
        QtyEditor *editor = build({.qty = r.qty, .signedNumber = r.signedNumber});
        // Called directly rather than through a tap to get hold of the task, which finish() needs
        // after Enter.
        auto task = editor->tapText();
        QApplication::processEvents();
        ASSERT_NE(field(), nullptr);
        EXPECT_EQ(find<QLabel>("inputTitle")->text(), QStringLiteral("请输入数量："));
        EXPECT_EQ(field()->text(), r.start);
        ASSERT_TRUE(field()->field()->hasFocus());
        // The starting text is selected, so 7.5 replaces the 3 instead of making 37.5.
        QTest::keyClicks(field()->field(), r.typed);
        key(Qt::Key_Return);
        finish(task);
        EXPECT_EQ(m_calls, QStringList{"input:" + r.answer});
        // Only after finish(), since the task was started on this editor.
        delete editor;
    }
}

TEST_F(QtyEditorInput, CancelHandsNothingAndTakesTheFocusAway)
{
    auto *other = new QLineEdit(root());
    other->setGeometry(10, 100, 100, 30);
    other->show();
    // Gives the focus a previous holder, so the last check can tell whether it came back here.
    other->setFocus();
    QtyEditor *editor = build({.qty = 5});
    tap(editor->textArea());
    QApplication::processEvents();
    ASSERT_NE(field(), nullptr);
    // The wait is spent only when screenshots are wanted; other runs skip it.
    if (!qgetenv("ERP_SHOT_DIR").isEmpty())
        QTest::qWait(200); // past the fade-in
    shot("qty_input");
    // Changes the text first, so that a cancel which handed over the edit would show up in
    // m_calls.
    QTest::keyClicks(field()->field(), QStringLiteral("9"));
    QTest::mouseClick(find<DialogButton>("inputCancel"), Qt::LeftButton);
    // The dialog's answer resumes the tap after the route has gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return topRoute() == nullptr; }, 3000));
    QApplication::processEvents();
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_FALSE(other->hasFocus());
}

} // namespace
