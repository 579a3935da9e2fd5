/*
 * Drives the print settings page with mouse clicks and key presses, then checks the widgets, the
 * stored preferences and the value the page hands back on closing. The fixture opens the page and
 * keeps its unfinished result in `closed`; a test acts on the page, leaves it by saving or going
 * back, and only then reads that result. The paper table is shared by the whole process and papers
 * are compared by address, so the fixture copies the table before each test and puts it back
 * afterwards.
 */
#include "print/print_page_config.h"

#include "print/phone_print_fixture.h"
#include "print/select_print_paper.h"
#include "util/firm_config_scope.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/switch/f_switch.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {
// An index into PAGE_TYPES(), which is also the form in which a saved page returns its paper.
constexpr int kA4 = 0;
} // namespace

class PrintPageConfigTest : public PhonePrintFixture
{
protected:
    void SetUp() override
    {
        PhonePrintFixture::SetUp();
        saved = PAGE_TYPES();
        firm.emplace(twoDecimalsIsoDates());
    }
    void TearDown() override
    {
        // Ends the scope before the base fixture is torn down, the reverse of the order in
        // SetUp().
        firm.reset();
        PhonePrintFixture::TearDown();
        // The assignment can replace the list's storage, so pointers to its entries taken during
        // the test must not be used after it.
        PAGE_TYPES() = saved;
    }

    void openPage(int paper = kA4)
    {
        page = new PrintPageConfig({.pageType = &PAGE_TYPES()[paper]});
        // The task is kept without being awaited, so the test can go on to work the page. Opening
        // again replaces the previous task.
        closed = std::make_unique<QCoro::Task<QVariant>>(open(page));
    }
    void save()
    {
        const auto buttons = page->appBar()->findChildren<QAbstractButton *>();
        // A failed ASSERT leaves only this helper, not the calling test, which carries on with the
        // page still open.
        ASSERT_EQ(buttons.size(), 1);
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        EXPECT_EVENTUALLY(closed->isReady());
    }
    static void tap(FSwitch *s) { QTest::mouseClick(s, Qt::LeftButton, {}, s->trackRect().center().toPoint()); }
    // A stored 0 still gives a filled optional, so EXPECT_FALSE on the result checks that the key
    // is absent, not that it is zero.
    static std::optional<qint64> pref(const char *key) { return Prefs::getInstance().getInt(QString::fromLatin1(key)); }
    QColor titleColour(const QString &text) const
    {
        for (QLabel *l : page->findChildren<QLabel *>())
            if (l->text() == text)
                return l->palette().color(QPalette::WindowText);
        // An invalid colour matches no theme colour, so a missing title fails the comparison.
        return {};
    }

    QList<PrintPageType> saved;
    std::optional<FirmConfigScope> firm;
    PrintPageConfig *page = nullptr;
    std::unique_ptr<QCoro::Task<QVariant>> closed;
};

// The two modes are one choice: switching one off switches the other on, never both at once,
// and the mode in use shows in the primary colour.
TEST_F(PrintPageConfigTest, TheModeSwitchesAreOneChoice)
{
    openPage();
    EXPECT_EQ(page->printMode(), 0);
    EXPECT_TRUE(page->defaultSwitch()->value());
    EXPECT_FALSE(page->graphicSwitch()->value());
    EXPECT_EQ(titleColour(QStringLiteral("默认")), currentTheme().primary);
    shot(QStringLiteral("print-page-config-command"));

    const struct
    {
        const char *name;
        bool graphicSwitch;
        // Each row starts from the state the one before left: the mode runs 0, 1, 0, 1, 0.
        int mode;
    } taps[] = {{"默认 off", false, 1}, {"图形 off", true, 0}, {"图形 on", true, 1}, {"默认 on", false, 0}};
    for (const auto &t : taps) {
        SCOPED_TRACE(t.name);
        tap(t.graphicSwitch ? page->graphicSwitch() : page->defaultSwitch());
        QApplication::processEvents();
        EXPECT_EQ(page->printMode(), t.mode);
        EXPECT_EQ(page->defaultSwitch()->value(), t.mode == 0);
        EXPECT_EQ(page->graphicSwitch()->value(), t.mode == 1);
        EXPECT_EQ(titleColour(QStringLiteral("图形")),
                  t.mode == 1 ? currentTheme().primary : currentTheme().page.secondaryText);
    }
    // The loop ends in mode 0, so switching the default off here brings up the graphic mode for
    // the picture.
    tap(page->defaultSwitch());
    // The switches slide to their ends.
    QTest::qWait(FSwitch::kColorAnimationMs + 50);
    shot(QStringLiteral("print-page-config-graphic"));
}

TEST_F(PrintPageConfigTest, AnUntouchedSaveWritesTheThreeValuesAndReturnsThePaper)
{
    // The empty case has to run first, because its save leaves all three keys stored.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored before" : "nothing stored");
        if (stored) {
            Prefs::getInstance().putInt(QStringLiteral("receiptPrintMode"), 1);
            Prefs::getInstance().putInt(QStringLiteral("receiptPrintPixelRatio"), 5);
            Prefs::getInstance().putInt(QStringLiteral("receiptPrintThreshold"), 200);
        }
        openPage(3);
        EXPECT_EQ(page->pixelRatioSlider()->value(), stored ? 5 : 10);
        EXPECT_EQ(page->thresholdSlider()->value(), stored ? 200 : 128);
        // The inner slider counts from 0 and the value from 1, so 10 sits at position 9 and 5 at
        // position 4.
        EXPECT_EQ(page->pixelRatioSlider()->slider()->value(), stored ? 4 : 9);
        save();
        EXPECT_EQ(QCoro::waitFor(std::move(*closed)), QVariant(3));
        EXPECT_EQ(pref("receiptPrintMode"), stored ? 1 : 0);
        EXPECT_EQ(pref("receiptPrintPixelRatio"), stored ? 5 : 10);
        EXPECT_EQ(pref("receiptPrintThreshold"), stored ? 200 : 128);
    }
}

TEST_F(PrintPageConfigTest, LeavingWithoutSavingKeepsNothing)
{
    openPage();
    tap(page->defaultSwitch());
    Routes::inst().back();
    EXPECT_EVENTUALLY(closed->isReady());
    // Going back yields an invalid QVariant, which stays distinct from paper index 0.
    EXPECT_FALSE(QCoro::waitFor(std::move(*closed)).isValid());
    EXPECT_FALSE(pref("receiptPrintMode"));
}

// The clarity moves in whole steps from 1 to 20; a density typed outside 52 to 250 is refused.
TEST_F(PrintPageConfigTest, TheSlidersKeepTheirRanges)
{
    openPage();
    QSlider *ratio = page->pixelRatioSlider()->slider();
    ratio->setFocus();
    QTest::keyClick(ratio, Qt::Key_End);
    EXPECT_EQ(page->pixelRatio(), 20);
    QTest::keyClick(ratio, Qt::Key_Home);
    EXPECT_EQ(page->pixelRatio(), 1);
    QTest::keyClick(ratio, Qt::Key_Right);
    EXPECT_EQ(page->pixelRatio(), 2);

    // The order matters: 128 survives both refusals because it is the starting value, and 200
    // comes last so that the save below stores it.
    for (const auto &[typed, kept] : {std::pair{"300", 128}, std::pair{"51", 128}, std::pair{"200", 200}}) {
        SCOPED_TRACE(typed);
        QTest::mouseClick(page->thresholdSlider()->valueButton(), Qt::LeftButton);
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty());
        auto *field = DialogRoute::openRoutes().last()->findChild<TextEditor *>(QStringLiteral("inputField"));
        ASSERT_NE(field, nullptr);
        QApplication::processEvents();
        // Emptied first, so that the typed digits replace the old number instead of joining it.
        field->setText(QString());
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The dialog closes for a refused number too; only the kept value tells the cases apart.
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
        EXPECT_EQ(page->threshold(), kept);
        EXPECT_EQ(page->thresholdSlider()->valueButton()->text(), QString::number(kept));
    }
    save();
    EXPECT_EQ(pref("receiptPrintPixelRatio"), 2);
    EXPECT_EQ(pref("receiptPrintThreshold"), 200);
}

TEST_F(PrintPageConfigTest, AnotherPaperChosenIsTheOneHandedBack)
{
    openPage(kA4);
    const int chosen = 2;
    QTest::mouseClick(page->paperPanel()->paperButton(), Qt::LeftButton);
    ShowListWidget *sheet = nullptr;
    EXPECT_EVENTUALLY((sheet = find<ShowListWidget>(QStringLiteral("listSheetPage"))) != nullptr);
    // Stops the test here if the wait ran out, before the null sheet is used.
    ASSERT_NE(sheet, nullptr);
    QApplication::processEvents();
    // Relies on the sheet listing the papers in table order.
    QTest::mouseClick(sheet->items().value(chosen), Qt::LeftButton);
    EXPECT_EVENTUALLY(page->currPageType() == &PAGE_TYPES()[chosen]);
    EXPECT_EQ(page->paperPanel()->pageType(), &PAGE_TYPES()[chosen]);
    shot(QStringLiteral("print-page-config-paper"));
    save();
    EXPECT_EQ(QCoro::waitFor(std::move(*closed)), QVariant(chosen));
}

TEST(PrintPageConfigArgsTest, ThePaperComesAsItsIndex)
{
    EXPECT_EQ(PrintPageConfig::Args::fromVariant(QVariantMap{{"pageType", 4}})->pageType, &PAGE_TYPES()[4]);
    // The size is the first index past the end. A missing key is an error as well and does not
    // fall back to paper 0.
    EXPECT_FALSE(PrintPageConfig::Args::fromVariant(QVariantMap{{"pageType", int(PAGE_TYPES().size())}}).ok());
    EXPECT_FALSE(PrintPageConfig::Args::fromVariant(QVariantMap{}).ok());
    EXPECT_EQ(PrintPageConfig::pageTypeIndex(&PAGE_TYPES()[8]), 8);
    // Equal contents at another address are not found, so callers must pass a pointer into the
    // table itself.
    PrintPageType copy = PAGE_TYPES()[0];
    EXPECT_EQ(PrintPageConfig::pageTypeIndex(&copy), -1);
}
