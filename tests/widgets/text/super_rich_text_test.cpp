#include "widgets/text/super_rich_text.h"

#include "support/test_paths.h"
#include "widgets/theme/theme.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <QTest>
#include <QVBoxLayout>

namespace {

} // namespace

void PrintTo(const MarkedSpan &s, std::ostream *os)
{
    *os << "{\"" << s.text.toStdString() << "\", " << s.marker << "}";
}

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
const QString kSecond = QStringLiteral("‡");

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
        SplitCase{"count", QStringLiteral("共┋3┋件"), {{"共", -1}, {"3", 0}, {"件", -1}}},
        SplitCase{"middle",
                  QStringLiteral("确认删除┋苹果┋吗"),
                  {{QStringLiteral("确认删除"), -1}, {QStringLiteral("苹果"), 0}, {QStringLiteral("吗"), -1}}},
        // Empty plain parts stay as runs of their own.
        SplitCase{"leading",
                  QStringLiteral("┋注意┋后文"),
                  {{"", -1}, {QStringLiteral("注意"), 0}, {QStringLiteral("后文"), -1}}},
        SplitCase{"adjacent pieces", QStringLiteral("┋a┋┋b┋"), {{"", -1}, {"a", 0}, {"", -1}, {"b", 0}, {"", -1}}},
        SplitCase{"two segments", QStringLiteral("a┋b┋c┋d┋"), {{"a", -1}, {"b", 0}, {"c", -1}, {"d", 0}, {"", -1}}},
        SplitCase{"same piece twice", QStringLiteral("┋x┋与┋x┋"), {{"", -1}, {"x", 0}, {"与", -1}, {"x", 0}, {"", -1}}},
        SplitCase{"lone marker stays", QStringLiteral("┋"), {{QStringLiteral("┋"), -1}}},
        SplitCase{"unpaired marker stays", QStringLiteral("a┋b"), {{QStringLiteral("a┋b"), -1}}},
        SplitCase{"empty piece", QStringLiteral("a┋┋b"), {{"a", -1}, {"", 0}, {"b", -1}}},
        // A piece never spans a line break; the markers on either side stay as text.
        SplitCase{"broken by a line break", QStringLiteral("┋a\nb┋"), {{QStringLiteral("┋a\nb┋"), -1}}},
        SplitCase{
            "pairs on their own lines", QStringLiteral("┋a\n┋b┋"), {{QStringLiteral("┋a\n"), -1}, {"b", 0}, {"", -1}}}),
    [](const ::testing::TestParamInfo<SplitCase> &info) {
        std::string n = info.param.name;
        for (auto &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(SplitMarkedMany, TheEarliestPieceWinsAndEachKeepsItsMarker)
{
    const QList<MarkerText> markers{MarkerText(kMark, {}), MarkerText(kSecond, {})};
    EXPECT_EQ(splitMarked(QStringLiteral("x┋1┋y‡2‡"), markers),
              (QList<MarkedSpan>{{"x", -1}, {"1", 0}, {"y", -1}, {"2", 1}, {"", -1}}));
    // Inside the first marker's piece the second marker is plain text of that piece, and the
    // scan goes on after the piece.
    EXPECT_EQ(splitMarked(QStringLiteral("x┋b‡c┋y‡d‡"), markers),
              (QList<MarkedSpan>{{"x", -1}, {QStringLiteral("b‡c"), 0}, {"y", -1}, {"d", 1}, {"", -1}}));
    // Markers that are pattern characters are taken literally.
    const QList<MarkerText> symbols{MarkerText(QStringLiteral("*"), {}), MarkerText(QStringLiteral("."), {})};
    EXPECT_EQ(splitMarked(QStringLiteral("a*b*c.d."), symbols),
              (QList<MarkedSpan>{{"a", -1}, {"b", 0}, {"c", -1}, {"d", 1}, {"", -1}}));
}

QTextCharFormat formatAt(const SuperRichText &text, int position)
{
    for (const auto &r : text.formats())
        if (position >= r.start && position < r.start + r.length)
            return r.format;
    return {};
}

const QColor kRed(0xFF, 0, 0);
const QColor kGreen(0, 0xC0, 0);
const QColor kBase(0x20, 0x20, 0xA0);

// A marked piece takes its marker's style; what the marker leaves unset comes from the base
// style's size and weight only, never from its colour.
TEST(SuperRichText, MarkedPiecesTakeTheirMarkersStyleAndOnlySizeAndWeightOfTheBase)
{
    const QList<MarkerText> markers{MarkerText(kMark, RichTextStyle{12.0, 700, kRed}),
                                    MarkerText(kSecond, RichTextStyle{std::nullopt, std::nullopt, kGreen})};
    SuperRichText text(markers, QStringLiteral("x┋1┋y‡2‡"), SuperRichText::Options{RichTextStyle{18.0, 500, kBase}});
    ASSERT_EQ(text.plainText(), QStringLiteral("x1y2"));
    EXPECT_EQ(text.spans().size(), 5);

    const QTextCharFormat plain = formatAt(text, 0);
    EXPECT_EQ(plain.foreground().color(), kBase);
    EXPECT_NEAR(plain.font().pointSizeF(), 18 * 0.75, 0.01);
    EXPECT_EQ(plain.font().weight(), 500);

    const QTextCharFormat first = formatAt(text, 1);
    EXPECT_EQ(first.foreground().color(), kRed);
    EXPECT_NEAR(first.font().pointSizeF(), 12 * 0.75, 0.01);
    EXPECT_EQ(first.font().weight(), 700);

    const QTextCharFormat second = formatAt(text, 3);
    EXPECT_EQ(second.foreground().color(), kGreen);
    EXPECT_NEAR(second.font().pointSizeF(), 18 * 0.75, 0.01);
    EXPECT_EQ(second.font().weight(), 500);

    // No marker colour: the default text colour, not the base one.
    SuperRichText bare({MarkerText(kMark, RichTextStyle{std::nullopt, 700, std::nullopt})}, QStringLiteral("a┋b┋"),
                       SuperRichText::Options{RichTextStyle{18.0, 400, kBase}});
    EXPECT_EQ(formatAt(bare, 1).foreground().color(), currentTheme().dialog.text);
}

int pixelsOf(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
                qAbs(c.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

QImage drawn(const QString &source)
{
    SuperRichText text(
        {MarkerText(kMark, RichTextStyle{20.0, 700, kRed}), MarkerText(kSecond, RichTextStyle{20.0, 700, kGreen})},
        source, SuperRichText::Options{RichTextStyle{20.0, 400, QColor(Qt::black)}});
    text.resize(text.sizeHint());
    text.show();
    return text.grab().toImage();
}

// What is painted: the marked runs in their colours, the markers gone, a broken run plain.
TEST(SuperRichText, PaintsMarkedRunsInTheirColours)
{
    const QImage both = drawn(QStringLiteral("x┋1┋y‡2‡"));
    EXPECT_GT(pixelsOf(both, kRed), 10);
    EXPECT_GT(pixelsOf(both, kGreen), 10);

    const QImage broken = drawn(QStringLiteral("┋a\nb┋"));
    EXPECT_EQ(pixelsOf(broken, kRed), 0);
    // Two lines: the line break is drawn as one.
    EXPECT_GT(broken.height(), both.height() * 3 / 2);
}

// A text without a colour of its own takes the one its parent set (a chosen tile draws white),
// and the theme's text colour otherwise; a colour of its own always wins.
TEST(SuperRichText, TakesTheColourAParentSetUnlessItHasOne)
{
    QWidget tile;
    QPalette pal = tile.palette();
    pal.setColor(QPalette::WindowText, kGreen);
    tile.setPalette(pal);
    auto *inherits =
        new SuperRichText({}, QStringLiteral("批发价"), SuperRichText::Options{RichTextStyle{20.0, 700, {}}});
    auto *own = new SuperRichText({}, QStringLiteral("批发价"), SuperRichText::Options{RichTextStyle{20.0, 700, kRed}});
    QVBoxLayout lay(&tile);
    lay.addWidget(inherits);
    lay.addWidget(own);
    tile.show();
    EXPECT_GT(pixelsOf(inherits->grab().toImage(), kGreen), 10);
    EXPECT_EQ(pixelsOf(own->grab().toImage(), kGreen), 0);
    EXPECT_GT(pixelsOf(own->grab().toImage(), kRed), 10);

    SuperRichText alone({}, QStringLiteral("批发价"), SuperRichText::Options{RichTextStyle{20.0, 700, {}}});
    alone.resize(alone.sizeHint());
    EXPECT_EQ(pixelsOf(alone.grab().toImage(), kGreen), 0);
}

// Texts typed by users pass through here: markup in them is shown as it is.
TEST(SuperRichText, ShowsMarkupAsText)
{
    SuperRichText text({MarkerText(kMark, {})}, QStringLiteral("<b>a</b>&amp;<br>"));
    EXPECT_EQ(text.plainText(), QStringLiteral("<b>a</b>&amp;<br>"));
    ASSERT_EQ(text.formats().size(), 1);
    EXPECT_EQ(text.formats().first().format.fontWeight(), QFont::Normal);
}

TEST(SuperRichText, DefaultOptionsWrapEveryLineAndMaxLinesLimitsThem)
{
    const QString longText = QString(QStringLiteral("共┋3┋件货品，")).repeated(40);
    SuperRichText free({MarkerText(kMark, {})}, longText);
    EXPECT_TRUE(free.hasHeightForWidth());
    const int oneLine = free.heightForWidth(100000);
    EXPECT_GT(free.heightForWidth(120), oneLine * 5);

    SuperRichText::Options two;
    two.maxLines = 2;
    two.overflow = TextOverflow::Ellipsis;
    SuperRichText limited({MarkerText(kMark, {})}, longText, two);
    EXPECT_LE(limited.heightForWidth(120), oneLine * 2 + 1);
}

// A line height is a multiple of the base size: every line, wrapped or forced, takes that much
// room.
TEST(SuperRichText, ALineHeightGivesEachLineThatMultipleOfTheSize)
{
    struct Case
    {
        const char *name;
        qreal size;
        qreal lineHeight;
    };
    const QString text = QStringLiteral("第一行┋货品┋\n第二行\n第三行");
    for (const Case &c : {Case{"one and a half", 12, 1.5}, Case{"double", 20, 2}, Case{"tight", 12, 1.0}}) {
        SCOPED_TRACE(c.name);
        SuperRichText tall({MarkerText(kMark, {})}, text,
                           SuperRichText::Options{.style = {.size = c.size}, .lineHeight = c.lineHeight});
        EXPECT_EQ(tall.lineHeight(), c.lineHeight);
        EXPECT_EQ(tall.heightForWidth(100000), qCeil(3 * c.size * c.lineHeight));
        // Wrapped lines take the same room as forced ones.
        const int narrow = tall.heightForWidth(int(c.size * 4));
        EXPECT_GT(narrow, tall.heightForWidth(100000));
        EXPECT_EQ(std::fmod(narrow, c.size * c.lineHeight), 0.0) << narrow;
    }

    // To look at: the same wrapped text in the font's own lines and one and a half lines apart.
    QWidget pair;
    pair.setAutoFillBackground(true);
    auto *column = new QVBoxLayout(&pair);
    const QString guide = QStringLiteral("┋货品分类┋：按品类分好组，查找和统计都更方便；┋规格┋：颜色尺码一目了然。");
    for (const std::optional<qreal> height : {std::optional<qreal>(), std::optional<qreal>(1.5)})
        column->addWidget(new SuperRichText({MarkerText(kMark, {.weight = 700, .color = QColor(0xFFEEA300)})}, guide,
                                            SuperRichText::Options{.style = {.size = 12}, .lineHeight = height}));
    pair.resize(180, pair.heightForWidth(180) > 0 ? pair.heightForWidth(180) : 200);
    pair.grab().save(artefactPath(QStringLiteral("super-rich-text-line-height.png")));
}

TEST(SuperRichText, SelectableTextCopiesWhatTheMouseSelected)
{
    SuperRichText::Options o;
    o.selectable = true;
    SuperRichText text({MarkerText(kMark, {})}, QStringLiteral("删除┋3┋条记录"), o);
    text.resize(text.sizeHint());
    text.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&text));
    QTest::mousePress(&text, Qt::LeftButton, {}, QPoint(1, text.height() / 2));
    QTest::mouseMove(&text, QPoint(text.width() - 1, text.height() / 2));
    QTest::mouseRelease(&text, Qt::LeftButton, {}, QPoint(text.width() - 1, text.height() / 2));
    EXPECT_EQ(text.selectedText(), QStringLiteral("删除3条记录"));
    text.setFocus();
    QTest::keyClick(&text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("删除3条记录"));
}

} // namespace

namespace {

QImage drawnAt(const MarkedTextLayout &text, const QSizeF &size)
{
    QImage image(qCeil(size.width()) + 40, qCeil(size.height()) + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    text.draw(&painter, QPointF(2, 2));
    return image;
}

} // namespace

// A text laid out at one width and then at another stands, sizes and answers points as the
// same text laid out at the second width only, whether its lines fit both widths or wrap in one.
TEST(MarkedTextLayout, LaidOutAgainAtAnotherWidthMatchesAFreshLayout)
{
    struct Case
    {
        const char *name;
        QString text;
        qreal first;
        qreal second;
    };
    const QString name = QStringLiteral("‡客户12 华东贸易有限公司‡\n欠款：┋1,234.50┋");
    const QList<Case> cases{
        {"fits both, narrower", name, 300, 250},
        {"fits both, wider", name, 250, 300},
        {"wraps in the second", name, 300, 60},
        {"wraps in the first only", name, 60, 300},
        {"trailing space at a break", QStringLiteral("‡ab   ‡\ncd"), 200, 40},
        {"one long word", QStringLiteral("‡Supercalifragilistic‡"), 300, 30},
        {"unbounded, then bounded", name, 0, 80},
    };
    const QList<MarkerText> markers{MarkerText(kSecond, RichTextStyle{13, std::nullopt, std::nullopt}),
                                    MarkerText(kMark, RichTextStyle{12, QFont::Bold, QColor(Qt::red)})};
    const RichTextStyle base{11, std::nullopt, QColor(Qt::darkGray)};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MarkedTextLayout twice;
        twice.setContent(c.text, markers, base);
        twice.layout(c.first);
        const QSizeF again = twice.layout(c.second);
        MarkedTextLayout once;
        once.setContent(c.text, markers, base);
        const QSizeF fresh = once.layout(c.second);
        EXPECT_EQ(again, fresh);
        EXPECT_EQ(twice.layout(c.second), fresh);
        EXPECT_EQ(drawnAt(twice, fresh), drawnAt(once, fresh));
        for (const QPointF at : {QPointF(5, 5), QPointF(fresh.width() - 2, fresh.height() - 2)})
            EXPECT_EQ(twice.positionAt(at), once.positionAt(at));
    }
}
