#include "widgets/editor/item_editor.h"

#include "widgets/text/super_rich_text.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QRect inRoot(const QWidget *w, const QWidget *root)
{
    return QRect(w->mapTo(root, QPoint()), w->size());
}

class ItemEditorTest : public UiRootFixture
{
protected:
    ItemEditor *build(ItemEditor::Params p, QRect at = QRect(0, 0, 400, 40))
    {
        auto *editor = new ItemEditor(std::move(p), root());
        editor->setGeometry(at);
        editor->show();
        QApplication::processEvents();
        return editor;
    }
};

// Beside the field the title box is titleWidth wide and the suffix follows the field; above it
// the title box starts the column, 8 px over the field.
TEST_F(ItemEditorTest, TitleBesideOrAboveTheFieldAndTheSuffixAfterIt)
{
    auto *suffix = new QLabel(QStringLiteral("元"));
    ItemEditor *row = build({.title = new QLabel(QStringLiteral("单价")),
                             .subTitle = new QLabel(QStringLiteral("0代表不限制")),
                             .titleWidth = 80,
                             .padding = QMargins(10, 0, 10, 0),
                             .suffix = suffix});
    const QRect title = inRoot(row->titleBox(), root());
    const QRect field = inRoot(row->editor(), root());
    EXPECT_EQ(title.left(), 10);
    EXPECT_EQ(title.width(), 80);
    EXPECT_EQ(field.left(), title.right() + 1);
    EXPECT_EQ(inRoot(suffix, root()).left(), field.right() + 1);
    EXPECT_EQ(inRoot(suffix, root()).right(), 400 - 10 - 1);
    shot("item_editor_row");

    ItemEditor *column =
        build({.title = new QLabel(QStringLiteral("备注")), .axis = FlexAxis::column}, QRect(0, 100, 400, 100));
    const QRect ct = inRoot(column->titleBox(), root());
    const QRect cf = inRoot(column->editor(), root());
    EXPECT_EQ(ct.left(), 0);
    EXPECT_EQ(cf.left(), 0);
    EXPECT_EQ(cf.top(), ct.bottom() + 1 + ItemEditor::kVerticalGap);
}

// The field starts with iniValue, selects it all on focus, keeps the given decimals, and tells
// the change, the submit and the focus loss with the text; Enter moves on to the next field.
TEST_F(ItemEditorTest, FieldReportsChangeSubmitAndBlur)
{
    QStringList calls;
    ItemEditor *qty = build({.title = new QLabel(QStringLiteral("起订量")),
                             .keyboardType = KeyboardType::number(true),
                             .onChanged = [&](const QString &t) { calls << "change:" + t; },
                             .maxLength = 10,
                             .onSubmitted = [&](const QString &t) { calls << "submit:" + t; },
                             .iniValue = QStringLiteral("5"),
                             .decimal = 2,
                             .onBlur = [&](const QString &t) { calls << "blur:" + t; }});
    ItemEditor *next = build({.title = new QLabel(QStringLiteral("备注"))}, QRect(0, 50, 400, 40));
    EXPECT_EQ(qty->editor()->text(), QStringLiteral("5"));
    QTest::mouseClick(qty->editor()->field(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(qty->editor()->field()->hasFocus());
    EXPECT_EQ(static_cast<QLineEdit *>(qty->editor()->field())->selectedText(), QStringLiteral("5"));
    QTest::keyClicks(qty->editor()->field(), QStringLiteral("1.239"));
    key(Qt::Key_Return);
    EXPECT_EQ(qty->editor()->text(), QStringLiteral("1.23"));
    EXPECT_TRUE(next->editor()->field()->hasFocus());
    EXPECT_EQ(calls, (QStringList{"change:1", "change:1.", "change:1.2", "change:1.23", "submit:1.23", "blur:1.23"}));
}

TEST_F(ItemEditorTest, ExpandingFieldTakesAnyNumberOfLines)
{
    ItemEditor *notes = build({.title = new QLabel(QStringLiteral("备注")), .expands = true, .axis = FlexAxis::column},
                              QRect(0, 0, 400, 200));
    auto *multi = qobject_cast<QPlainTextEdit *>(notes->editor()->field());
    ASSERT_NE(multi, nullptr);
    // The field fills the column under the title.
    EXPECT_EQ(inRoot(notes->editor(), root()).bottom(), 199);
}

// The value takes the rest of the row after the title; the row is aligned as asked.
TEST(ItemTextTest, ValueTakesTheRestOfTheRow)
{
    ItemText text(
        {.title = QStringLiteral("编号："), .value = QStringLiteral("SP0001"), .padding = QMargins(5, 0, 5, 0)});
    text.resize(300, 30);
    text.show();
    QApplication::processEvents();
    EXPECT_EQ(qobject_cast<QLabel *>(text.titleLabel())->text(), QStringLiteral("编号："));
    EXPECT_EQ(static_cast<SuperRichText *>(text.valueLabel())->plainText(), QStringLiteral("SP0001"));
    EXPECT_EQ(text.titleLabel()->x(), 5);
    EXPECT_EQ(text.valueLabel()->x(), text.titleLabel()->geometry().right() + 1);
    EXPECT_EQ(text.valueLabel()->geometry().right(), 300 - 5 - 1);
}

} // namespace
