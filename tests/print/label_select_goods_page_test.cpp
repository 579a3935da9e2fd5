/*
 * Drives the picker that sets how many labels each goods line gets, sending it mouse and key
 * events through a phone window and reading the outcome back. A test hands the page a shared list
 * and keeps the same pointer, so edits made on screen show up in `list` at once. The page's result
 * arrives through a coroutine in `closed`, which holds nothing until the page is left. The counts
 * and the line texts are also checked straight through the page's static functions.
 */
#include "print/label_select_goods_page.h"

#include "print/phone_print_fixture.h"
#include "util/firm_config_scope.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// Code and name are derived from the id, so lines with the same id look like the same goods: id 1
// gives "G1" and "货品1". The texts are read as UTF-8, since the cases pass Chinese literals.
LabelGoods line(qint64 id, double qty, const char *spec = "", const char *color = "", const char *size = "")
{
    LabelGoods g;
    g.id = id;
    g.code = QStringLiteral("G%1").arg(id);
    g.name = QStringLiteral("货品%1").arg(id);
    g.qty = qty;
    g.specName = QString::fromUtf8(spec);
    g.colorName = QString::fromUtf8(color);
    g.sizeName = QString::fromUtf8(size);
    return g;
}

QList<double> qtys(const QList<LabelGoods> &list)
{
    QList<double> out;
    for (const LabelGoods &g : list)
        out << g.qty;
    return out;
}

// The picker in a phone window, in a firm that writes quantities with up to two decimals.
class LabelSelectGoodsTest : public PhonePrintFixture
{
protected:
    void SetUp() override
    {
        PhonePrintFixture::SetUp();
        FirmConfigValues values;
        values.decimalQty = values.decimalPrice = values.decimalTotal = values.decimalDiscount = 2;
        config = std::make_unique<FirmConfigScope>(values);
    }

    // The base tears down first, so the firm's decimals stay in force while it runs.
    void TearDown() override
    {
        PhonePrintFixture::TearDown();
        config.reset();
    }

    // Opens the picker on lines; what it closes with lands in `closed`.
    LabelSelectGoodsWidget *open(QList<LabelGoods> lines)
    {
        // Both holders are made anew on each call, so a test may open the picker several times and
        // never sees the result of an earlier round.
        list = std::make_shared<QList<LabelGoods>>(std::move(lines));
        closed = std::make_shared<std::optional<QVariant>>();
        // The lambda captures nothing: the coroutine outlives this temporary, and only its
        // parameters are kept in the coroutine frame. Captures would dangle after the first
        // suspension.
        [](std::shared_ptr<std::optional<QVariant>> out,
           std::shared_ptr<QList<LabelGoods>> goods) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<LabelSelectGoodsWidget>({.goodsList = goods});
        }(closed, list);
        // The route opens asynchronously, so the page counts as open only once it has built at
        // least one head. The picker must therefore be given at least one line.
        EXPECT_EVENTUALLY(picker() && !picker()->headEditors().isEmpty());
        QApplication::processEvents();
        return picker();
    }

    // Null while another kind of page is on top, which is what the wait in open() relies on.
    LabelSelectGoodsWidget *picker() const { return qobject_cast<LabelSelectGoodsWidget *>(top()); }

    QString summary(const char *name) const
    {
        auto *text = find<SuperRichText>(QString::fromLatin1(name));
        return text ? text->plainText() : QString();
    }

    // Clicks at the widget's centre in window coordinates, so the window decides which widget is
    // hit. A hidden button gets nothing this way, which the test of the minus at 0 depends on.
    void click(QWidget *w) const
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window.get(), w->rect().center()));
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Taps the number of editor and types text into the quantity dialog.
    void type(QtyEditor *editor, const QString &text)
    {
        click(editor->textArea());
        EXPECT_EVENTUALLY(findEdit() != nullptr);
        QLineEdit *edit = findEdit();
        ASSERT_NE(edit, nullptr);
        // Selecting everything first makes the typed text replace the number shown instead of
        // adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EVENTUALLY(findEdit() == nullptr);
    }

    // Looks through the open dialog routes only, so line edits on the page itself don't count.
    // Null means that no quantity dialog is showing, and type() waits for that after Return.
    QLineEdit *findEdit() const
    {
        for (auto *route : DialogRoute::openRoutes())
            if (auto *edit = route->findChild<QLineEdit *>(); edit && edit->isVisible())
                return edit;
        return nullptr;
    }

    static QAbstractButton *saveButton(LabelSelectGoodsWidget *page)
    {
        for (auto *b : page->appBar()->findChildren<QAbstractButton *>())
            if (b->text() == u"保存")
                return b;
        return nullptr;
    }

    std::unique_ptr<FirmConfigScope> config;
    std::shared_ptr<QList<LabelGoods>> list;
    std::shared_ptr<std::optional<QVariant>> closed;
};

TEST_F(LabelSelectGoodsTest, CountsAreGoodsWithLabelsAndTheSumOfTheirNumbers)
{
    struct Case
    {
        QList<LabelGoods> lines;
        int goods;
        double labels;
        const char *shownGoods;
        const char *shownLabels;
    };
    // A goods counts once if at least one of its lines has a number other than 0. In the first
    // case goods 1 has 2 and 0 and goods 2 has -1: 2 goods and 2 + 0 - 1 = 1 label. In the third,
    // goods 1 comes back after goods 2 and still counts once, with 1.5 + 3 + 1 = 5.5.
    const Case cases[] = {
        {{line(1, 2), line(1, 0), line(2, -1)}, 2, 1, "共 2 款货品", "合计 1 张标签"},
        {{line(1, 0), line(2, 0)}, 0, 0, "共 0 款货品", "合计 0 张标签"},
        {{line(1, 1.5), line(2, 3), line(1, 1)}, 2, 5.5, "共 2 款货品", "合计 5.5 张标签"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shownLabels);
        const LabelSelectGoodsWidget::Counts counts = LabelSelectGoodsWidget::countsOf(c.lines);
        EXPECT_EQ(counts.goodsCount, c.goods);
        EXPECT_EQ(counts.labelTotal, c.labels);
        ASSERT_TRUE(open(c.lines));
        EXPECT_EQ(summary("labelGoodsCount"), c.shownGoods);
        EXPECT_EQ(summary("labelTotal"), c.shownLabels);
        // Each round leaves its page before the next open(), whose wait would otherwise be met by
        // the old picker.
        picker()->requestBack();
        EXPECT_EVENTUALLY(closed->has_value());
    }
}

TEST_F(LabelSelectGoodsTest, LinesOfOneGoodsGroupOnlyWhenAdjacentAndHeadsShowTheFirstLinesNumber)
{
    // Goods 2 stands between the lines of goods 1, so goods 1 gets two heads and there are three
    // in all. Its last line has 3, yet the head above it shows 2.
    LabelSelectGoodsWidget *page = open(
        {line(1, 2, "均码", "红", "L"), line(1, 0, "均码", "", "XL"), line(2, -1, "盒"), line(1, 3, "均码", "蓝")});
    ASSERT_TRUE(page);
    EXPECT_EQ(window->findChildren<QWidget *>(QStringLiteral("labelGoodsHead")).size(), 3);
    const QList<QtyEditor *> heads = page->headEditors();
    ASSERT_EQ(heads.size(), 3);
    // Both heads of goods 1 show its first line's number.
    EXPECT_EQ(heads[0]->shownText(), "2");
    EXPECT_EQ(heads[1]->shownText(), "-1");
    EXPECT_EQ(heads[2]->shownText(), "2");
    QStringList texts;
    for (QLabel *l : window->findChildren<QLabel *>(QStringLiteral("labelGoodsLineText")))
        texts << l->text();
    EXPECT_EQ(texts, (QStringList{"均码/红/L", "均码/XL", "盒", "均码/蓝"}));
    auto *name = window->findChild<SuperRichText *>(QStringLiteral("labelGoodsName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->plainText(), "G1 货品1") << "the code's marks are not shown";
    shot(QStringLiteral("label_select_goods"));
}

TEST_F(LabelSelectGoodsTest, HeadAndLineControlsChangeTheCallersLinesInPlace)
{
    LabelSelectGoodsWidget *page = open({line(1, 2), line(1, 0), line(2, 0)});
    ASSERT_TRUE(page);
    QtyEditor *head = page->headEditors()[0];
    QtyEditor *zero = page->lineEditor(1);
    ASSERT_TRUE(zero);
    // At 0 a line shows no number and no minus; a head shows its caption and keeps its minus.
    EXPECT_EQ(zero->shownText(), "");
    EXPECT_FALSE(zero->minusButton()->isVisible());
    EXPECT_EQ(page->headEditors()[1]->shownText(), "批量输入");
    EXPECT_TRUE(page->headEditors()[1]->minusButton()->isVisible());

    // From 2, 0, 0 the head's minus gives 1, 0, 0, because the line at 0 is passed over. The plus
    // then raises both lines of goods 1 and leaves goods 2 alone.
    click(head->minusButton());
    EXPECT_EQ(qtys(*list), (QList<double>{1, 0, 0})) << "minus takes only from lines above 0";
    click(head->plusButton());
    EXPECT_EQ(qtys(*list), (QList<double>{2, 1, 0}));
    EXPECT_EQ(zero->shownText(), "1");
    EXPECT_TRUE(zero->minusButton()->isVisible());
    click(zero->minusButton());
    click(zero->minusButton()); // hidden at 0: nothing more is taken
    EXPECT_EQ(qtys(*list), (QList<double>{2, 0, 0}));
    click(page->lineEditor(2)->plusButton());
    EXPECT_EQ(qtys(*list), (QList<double>{2, 0, 1}));
    EXPECT_EQ(summary("labelGoodsCount"), "共 2 款货品");
    EXPECT_EQ(summary("labelTotal"), "合计 3 张标签");

    type(head, QStringLiteral("5"));
    // A typed number sets every line of the goods.
    EXPECT_EVENTUALLY_EQ(qtys(*list), (QList<double>{5, 5, 1}));
    type(page->lineEditor(2), QStringLiteral("2.5"));
    EXPECT_EVENTUALLY_EQ(qtys(*list), (QList<double>{5, 5, 2.5}));
    EXPECT_EQ(head->shownText(), "5");
    EXPECT_EQ(summary("labelTotal"), "合计 12.5 张标签");
    shot(QStringLiteral("label_select_goods_changed"));
}

TEST_F(LabelSelectGoodsTest, SaveClosesWithTrueAndBackWithNothingBothKeepingTheNumbers)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "back");
        LabelSelectGoodsWidget *page = open({line(1, 1)});
        ASSERT_TRUE(page);
        click(page->headEditors()[0]->plusButton());
        if (save)
            click(saveButton(page));
        else
            page->requestBack();
        EXPECT_EVENTUALLY(closed->has_value());
        // The first star reaches the optional, the second the QVariant in it; an invalid QVariant
        // is what going back gives.
        EXPECT_EQ(**closed, save ? QVariant(true) : QVariant());
        // One tap on plus makes 1 into 2. Going back doesn't undo it, as the page edits the
        // caller's list itself.
        EXPECT_EQ(list->at(0).qty, 2);
    }
}

TEST(LabelSelectGoodsText, TheLineNamesItsPackageColourAndSize)
{
    struct Case
    {
        const char *spec, *color, *size, *shown;
    };
    // An empty colour or size drops out together with its slash, but an empty package keeps its
    // place: "", "红", "M" gives "/红/M".
    const Case cases[] = {
        {"箱", "", "", "箱"}, {"箱", "红", "", "箱/红"}, {"箱", "", "M", "箱/M"}, {"", "红", "M", "/红/M"}};
    for (const Case &c : cases)
        EXPECT_EQ(LabelSelectGoodsWidget::lineText(line(1, 1, c.spec, c.color, c.size)), c.shown);
}

} // namespace
