/*
 * Builds the form and toolbar buttons as real widgets and checks their geometry, the texts, fonts
 * and colours they hold, and what a mouse click reports. The callbacks write to local counters or
 * to a recording exporter, which the tests read once the clicks are done. Expected colours come
 * from fixed constants or from currentTheme(), a state shared by the whole program, so a test that
 * changes the theme does it through ThemeScope before it builds the button. Most button texts are
 * compared after tt(), so those expectations follow the translation in force.
 */
#include "util/translate.h"
#include "widgets/button/add_base_button.h"
#include "widgets/button/circle_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/button/select_button.h"
#include "widgets/card/ex_icon.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

// A text widget that is missing or is not a QLabel gives an empty string, so a wrong kind of
// widget shows up as a text mismatch and not as a crash.
QString labelText(const ExIconButton *b)
{
    auto *l = qobject_cast<QLabel *>(b->textWidget());
    return l ? l->text() : QString();
}

// Puts the dark or light theme in force for one test and restores the one before.
class ThemeScope
{
public:
    // The theme in force is copied in the initialiser list, before the body replaces it; saved any
    // later, the destructor would put the test's own theme back.
    explicit ThemeScope(bool dark) : m_saved(currentTheme())
    {
        setCurrentTheme(ThemeData::build(dark, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
    }
    ~ThemeScope() { setCurrentTheme(m_saved); }

private:
    ThemeData m_saved;
};

TEST(SaveAndCancel, SplitsTheRowEquallyTwentyApart)
{
    int cancels = 0;
    int saves = 0;
    SaveAndCancel pair({.onCancel = [&] { ++cancels; }, .onSave = [&] { ++saves; }, .height = 30});
    pair.resize(600, pair.sizeHint().height());
    // The hint adds 10 outside and 3 inside, above and below the label height of 30, which makes
    // 56.
    EXPECT_EQ(pair.height(), 10 + 3 + 30 + 3 + 10);
    pair.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pair));
    const auto inPair = [&](const QWidget *w) { return QRect(w->mapTo(&pair, QPoint()), w->size()); };
    const QRect cancel = inPair(pair.cancelButton());
    const QRect save = inPair(pair.saveButton());
    EXPECT_EQ(labelText(pair.cancelButton()), tt(QStringLiteral("放弃")));
    EXPECT_EQ(labelText(pair.saveButton()), tt(QStringLiteral("保存")));
    EXPECT_EQ(cancel.x(), 10);
    EXPECT_EQ(cancel.width(), save.width());
    // QRect::right() is x + width - 1, hence the extra 1. With a gap of 20 each half is (600 - 20
    // - 20) / 2 = 280 wide: cancel covers 10 to 289, save starts at 310, and 310 - 289 - 1 = 20.
    EXPECT_EQ(save.x() - cancel.right() - 1, SaveAndCancel::kGap);
    EXPECT_EQ(save.right(), 600 - 10 - 1);
    EXPECT_EQ(cancel.y(), 10);
    // The 120 is the label box, centred inside each half.
    for (const ExIconButton *b : {pair.cancelButton(), pair.saveButton()}) {
        const QRect box = b->labelBox()->geometry();
        EXPECT_EQ(box.width(), SaveAndCancel::kLabelWidth);
        EXPECT_EQ(box.height(), 30);
        // Integer rounding needs the tolerance of 1: a box 120 wide at x 80 in a half of 280 has
        // its centre at (80 + 199) / 2 = 139, while half the width is 140.
        EXPECT_NEAR(box.center().x(), b->width() / 2, 1);
    }
    QTest::mouseClick(pair.saveButton(), Qt::LeftButton);
    // The click counts differ, one save against two cancels, so callbacks wired the wrong way
    // round cannot pass.
    QTest::mouseClick(pair.cancelButton(), Qt::LeftButton);
    QTest::mouseClick(pair.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(cancels, 2);
}

TEST(SaveAndCancel, HighlightGoesToOneOfTheTwo)
{
    for (const bool highlightSave : {true, false}) {
        SCOPED_TRACE(highlightSave ? "save highlighted" : "discard highlighted");
        SaveAndCancel pair({.saveText = QStringLiteral("确定"), .highlightSave = highlightSave});
        ExIconButton *on = highlightSave ? pair.saveButton() : pair.cancelButton();
        ExIconButton *off = highlightSave ? pair.cancelButton() : pair.saveButton();
        EXPECT_EQ(on->shownFill(), RGB::deepPrimary);
        EXPECT_EQ(off->shownFill(), currentTheme().general.canvas);
        auto *onLabel = qobject_cast<QLabel *>(on->textWidget());
        ASSERT_NE(onLabel, nullptr);
        EXPECT_EQ(onLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
        // The expected size goes through TextStyle as well, so the test does not repeat how 13.6
        // is turned into points.
        EXPECT_DOUBLE_EQ(onLabel->font().pointSizeF(), TextStyle{13.6}.font().pointSizeF());
        EXPECT_EQ(labelText(pair.saveButton()), tt(QStringLiteral("确定")));
    }
}

// Stands in for the controller and keeps the arguments of each call in order. The button gets a
// plain pointer to it, so it is declared before the buttons that use it.
class RecordingExporter : public ExcelExporter
{
public:
    void exportExcel(const QString &title, bool uuid) override { calls.append({title, uuid}); }
    QList<std::pair<QString, bool>> calls;
};

TEST(ExportExcelButton, AsksTheControllerWithTitleAndSuffixChoice)
{
    RecordingExporter exporter;
    for (const bool uuid : {true, false}) {
        // The border is switched on exactly when uuid is off, so two rounds cover both values of
        // both options.
        ExportExcelButton b(
            {.controller = &exporter, .title = QStringLiteral("货品列表"), .showBorder = !uuid, .uuid = uuid});
        b.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
        QTest::mouseClick(&b, Qt::LeftButton);
        EXPECT_EQ(b.params().borderColor.has_value(), !uuid);
        EXPECT_EQ(b.glyph()->codePoint(), ExportExcelButton::kGlyph);
        EXPECT_EQ(b.glyph()->shownColor(), QColor::fromRgba(ExportExcelButton::kGlyphColor));
        EXPECT_EQ(b.toolTip(), tt(QStringLiteral("导出excel")));
    }
    // One entry for each click, in loop order: a press that reported twice or not at all would
    // change the list.
    const QList<std::pair<QString, bool>> want{{QStringLiteral("货品列表"), true}, {QStringLiteral("货品列表"), false}};
    EXPECT_EQ(exporter.calls, want);
    // Without a controller a press does nothing.
    ExportExcelButton idle({});
    QTest::mouseClick(&idle, Qt::LeftButton);
}

TEST(SelectButton, ColoursFollowSelectionAndTheme)
{
    struct Case
    {
        const char *name;
        bool dark;
        bool selected;
        bool whiteText;
    };
    // White text is expected only for the selected button in the light theme. In the dark theme a
    // selected button changes its fill but keeps the theme's text colour.
    for (const Case &c : {Case{"light selected", false, true, true}, Case{"light unselected", false, false, false},
                          Case{"dark selected keeps its text colour", true, true, false},
                          Case{"dark unselected", true, false, false}}) {
        SCOPED_TRACE(c.name);
        // Declared before the button, so the button is built under this theme and is destroyed
        // before the old one returns.
        ThemeScope theme(c.dark);
        SelectButton b({.text = QStringLiteral("本月"), .selected = c.selected});
        EXPECT_EQ(b.shownFill(), c.selected ? RGB::deepPrimary : currentTheme().general.canvas);
        auto *label = qobject_cast<QLabel *>(b.label());
        ASSERT_NE(label, nullptr);
        const QColor text = label->palette().color(QPalette::WindowText);
        EXPECT_EQ(text, c.whiteText ? QColor(Qt::white) : currentTheme().components.textColor);
    }
    // With no parameters given, the text is empty but the button still asks for a height of 40.
    SelectButton empty({});
    EXPECT_EQ(empty.text(), QString());
    EXPECT_EQ(empty.sizeHint().height(), 40);
}

TEST(SelectIconButton, ContentTakesTheSelectionColours)
{
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        auto *content = new QLabel(QStringLiteral("条码"));
        SelectIconButton b({.text = content, .selected = selected, .height = 30});
        // The colour and font are read from the caller's own label, which shows that the button
        // styles the widget it was handed. This must happen while the button is still in scope.
        EXPECT_EQ(content->palette().color(QPalette::WindowText),
                  selected ? RGB::deepPrimary : QColor::fromRgba(0xFFA5A5A5));
        EXPECT_DOUBLE_EQ(content->font().pointSizeF(), TextStyle{13}.font().pointSizeF());
        EXPECT_EQ(b.shownFill(), selected ? RGB::primary : currentTheme().general.card);
    }
}

TEST(WrapTextButton, WrapsOnTheSelectionColours)
{
    WrapTextButton b({.text = QStringLiteral("一段可以换行的很长的选项文字"), .selected = true});
    EXPECT_TRUE(b.label()->wordWrap());
    EXPECT_EQ(b.label()->palette().color(QPalette::WindowText), currentTheme().general.highlight);
    EXPECT_EQ(b.shownFill(), RGB::deepPrimary);
    b.resize(80, 200);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    // At a width of 80 the text has to break, and a label taller than two line heights proves at
    // least a third line, not merely that wrapping is switched on.
    EXPECT_GT(b.label()->height(), 2 * QFontMetrics(b.label()->font()).height());
}

TEST(ToolbarButtons, AddFilterAndRoundButtons)
{
    // Shared by four of the buttons below, each clicked once, hence the 4 at the end. The dark
    // AddBaseButton has an empty callback and is not clicked.
    int taps = 0;
    {
        AddBaseButton add([&] { ++taps; });
        add.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&add));
        // The glyph comes first, then "新增".
        EXPECT_LT(add.glyph()->mapTo(&add, QPoint()).x(), add.textWidget()->mapTo(&add, QPoint()).x());
        EXPECT_EQ(labelText(&add), tt(QStringLiteral("新增")));
        EXPECT_EQ(add.shownFill(), RGB::deepPrimary);
        EXPECT_FALSE(add.params().borderColor.has_value());
        QTest::mouseClick(&add, Qt::LeftButton);
    }
    {
        ThemeScope dark(true);
        AddBaseButton add([] {});
        EXPECT_EQ(add.params().borderColor, QColor::fromRgba(AddBaseButton::kDarkBorder));
    }
    FilterButton filter([&] { ++taps; });
    EXPECT_EQ(filter.toolTip(), tt(QStringLiteral("筛选")));
    EXPECT_EQ(filter.glyph()->codePoint(), FilterButton::kGlyph);
    QTest::mouseClick(&filter, Qt::LeftButton);
    CircleButton round({.color = QColor(Qt::red), .icon = 59104, .onTap = [&] { ++taps; }});
    EXPECT_EQ(round.sizeHint(), QSize(30, 30));
    EXPECT_EQ(round.glyph()->shownColor(), QColor(Qt::white));
    QTest::mouseClick(&round, Qt::LeftButton);
    AddIconButton raised({.width = 100, .title = QStringLiteral("添加"), .icon = 59104, .onTap = [&] { ++taps; }});
    // The hint is 20 wider than the width asked for: 100 gives 120.
    EXPECT_EQ(raised.sizeHint(), QSize(120, 50));
    QTest::mouseClick(&raised, Qt::LeftButton);
    EXPECT_EQ(taps, 4);
}

} // namespace
