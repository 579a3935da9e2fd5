#include "widgets/editor/scope_editor.h"

#include "widgets/editor/text_editor.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class ScopeEditorTest : public UiRootFixture
{
protected:
    ScopeEditor *build(ScopeEditor::Params p)
    {
        auto *editor = new ScopeEditor(std::move(p), root());
        editor->setGeometry(0, 0, 400, editor->height());
        editor->show();
        QApplication::processEvents();
        return editor;
    }
};

// The two bounds share the width after the 95 px title; each starts with the owner's text and
// shows its hint while empty.
TEST_F(ScopeEditorTest, BoundsShareTheWidthAfterTheTitle)
{
    ScopeEditor *scope = build({.title = new QLabel(QStringLiteral("欠款范围")), .maxText = QStringLiteral("500")});
    shot("scope_editor");
    EXPECT_EQ(scope->height(), 50);
    TextEditor *min = scope->minEditor();
    TextEditor *max = scope->maxEditor();
    EXPECT_EQ(min->text(), QString());
    EXPECT_EQ(max->text(), QStringLiteral("500"));
    EXPECT_EQ(min->x(), 10 + ScopeEditor::kTitleWidth);
    EXPECT_EQ(max->geometry().right(), 400 - 10 - 1);
    EXPECT_LE(qAbs(min->width() - max->width()), 1);
    EXPECT_EQ(min->height(), ScopeEditor::kFieldHeight);
    EXPECT_EQ(static_cast<QLineEdit *>(min->field())->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Each bound takes an unsigned decimal of at most 10 characters; the editor leaves an upside-down
// range to its owner. Enter in the minimum moves on to the maximum.
TEST_F(ScopeEditorTest, BoundsTakeUnsignedDecimalsAndCheckNoRange)
{
    struct Row
    {
        const char *typed;
        const char *kept;
    };
    const Row rows[] = {{"12.5a", "12.5"}, {"-3", "3"}, {"12345678901", "1234567890"}, {"0.0001", "0.0001"}};
    ScopeEditor *scope = build({.title = new QLabel(QStringLiteral("折扣范围"))});
    for (const Row &r : rows) {
        SCOPED_TRACE(r.typed);
        scope->minEditor()->setText(QString());
        QTest::keyClicks(scope->minEditor()->field(), QString::fromUtf8(r.typed));
        EXPECT_EQ(scope->minEditor()->text(), QString::fromUtf8(r.kept));
    }
    scope->minEditor()->setText(QString());
    scope->minEditor()->focusField();
    QTest::keyClicks(scope->minEditor()->field(), QStringLiteral("9"));
    key(Qt::Key_Return);
    ASSERT_TRUE(scope->maxEditor()->field()->hasFocus());
    key(Qt::Key_1);
    EXPECT_EQ(scope->minEditor()->text(), QStringLiteral("9"));
    EXPECT_EQ(scope->maxEditor()->text(), QStringLiteral("1"));
}

} // namespace
