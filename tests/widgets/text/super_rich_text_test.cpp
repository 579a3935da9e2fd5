#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

namespace {

struct SplitCase
{
    const char *name;
    QString text;
    QList<MarkedSpan> spans;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

const QString kMark = QStringLiteral("┋");

class SplitMarked : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitMarked, CutsTextIntoRuns)
{
    const QList<MarkerText> markers{MarkerText(kMark, RichTextStyle{12.0, {}, {}})};
    EXPECT_EQ(splitMarked(GetParam().text, markers), GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitMarked,
    ::testing::Values(
        SplitCase{"plain", QStringLiteral("删除商品？"), {{QStringLiteral("删除商品？"), -1}}},
        SplitCase{"middle",
                  QStringLiteral("确认删除┋苹果┋吗"),
                  {{QStringLiteral("确认删除"), -1}, {QStringLiteral("苹果"), 0}, {QStringLiteral("吗"), -1}}},
        SplitCase{"leading", QStringLiteral("┋注意┋后文"), {{QStringLiteral("注意"), 0}, {QStringLiteral("后文"), -1}}},
        SplitCase{"two segments",
                  QStringLiteral("a┋b┋c┋d┋"),
                  {{QStringLiteral("a"), -1}, {QStringLiteral("b"), 0}, {QStringLiteral("c"), -1}, {QStringLiteral("d"), 0}}},
        SplitCase{"unpaired marker stays", QStringLiteral("a┋b"), {{QStringLiteral("a┋b"), -1}}},
        SplitCase{"empty segment vanishes", QStringLiteral("a┋┋b"), {{QStringLiteral("ab"), -1}}}),
    [](const ::testing::TestParamInfo<SplitCase> &info) {
        std::string n = info.param.name;
        for (auto &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(SplitMarkedMany, EachMarkerKeepsItsOwnPieces)
{
    const QList<MarkerText> markers{MarkerText(QStringLiteral("*"), {}), MarkerText(QStringLiteral("#"), {})};
    const QList<MarkedSpan> want{{QStringLiteral("x"), -1}, {QStringLiteral("b#c"), 0}, {QStringLiteral("y"), -1},
                                 {QStringLiteral("d"), 1}};
    EXPECT_EQ(splitMarked(QStringLiteral("x*b#c*y#d#"), markers), want);
}

// The label draws the marked segment in its own size and hides the marks.
TEST(SuperRichText, DrawsMarkedPieceInItsStyle)
{
    SuperRichText text({MarkerText(kMark, RichTextStyle{12.0, 700, QColor(Qt::red)})}, QStringLiteral("共┋3┋件"),
                       SuperRichText::Options{RichTextStyle{14.2, {}, {}}, Qt::AlignHCenter, true, false});
    EXPECT_EQ(text.plainText(), QStringLiteral("共3件"));
    QTextDocument doc;
    doc.setDefaultFont(text.font());
    doc.setHtml(text.text());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("共3件"));
    QList<std::pair<QString, QTextCharFormat>> runs;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        runs.append({it.fragment().text(), it.fragment().charFormat()});
    ASSERT_EQ(runs.size(), 3);
    // The unmarked runs take the label's own font, the base style.
    EXPECT_FALSE(runs[0].second.hasProperty(QTextFormat::FontPointSize));
    EXPECT_NEAR(text.font().pointSizeF(), 14.2 * 0.75, 0.01);
    EXPECT_EQ(runs[1].first, QStringLiteral("3"));
    EXPECT_NEAR(runs[1].second.font().pointSizeF(), 12 * 0.75, 0.01);
    EXPECT_EQ(runs[1].second.fontWeight(), 700);
    EXPECT_EQ(runs[1].second.foreground().color(), QColor(Qt::red));
}

TEST(SuperRichText, EscapesMarkupInTheText)
{
    SuperRichText text({MarkerText(kMark, {})}, QStringLiteral("<b>a</b>&"));
    QTextDocument doc;
    doc.setHtml(text.text());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("<b>a</b>&"));
}

} // namespace
