/*
 * Drives the desktop label window from the opened route to the documents handed to the raw
 * printer. The fixture serves one label template from the test server, lists two USB printers and
 * records the jobs sent. openShown pushes the form and waits for its template and preview, after
 * which the tests tap its controls. Settings pass through Prefs, which outlives the form, so the
 * fixture clears the four keys before and after a test. Tests that reopen the form first wait
 * until the previous one has left the top of the navigator.
 */
#include "forms/bill/bill_form_fixture.h"

#include "platform/print_service.h"
#include "print/label_select_goods_page.h"
#include "print/label_select_template_page.h"
#include "print/label_template_page.h"
#include "print/print_label_form.h"
#include "print/tsc_command.h"
#include "services/image_utils.h"
#include "support/barcode_reading.h"
#include "support/eventually.h"
#include "support/label_printer_support.h"
#include "util/prefs.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/picture_test_support.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/super_rich_text.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace {

const QString kPrinterKey = QStringLiteral("desktopLabelPrinter");
const QString kExpandKey = QStringLiteral("expandLabelQty");
const QString kThresholdKey = QStringLiteral("labelPrintThreshold");
const QString kTemplateKey = QStringLiteral("LabelTemplateId");

// The label printers the choice lists; nothing else of the printing service is used.
class LabelPrinters : public PrintService
{
public:
    // The system list stays empty, which leaves TSC-A at index 0 and TSC-B at index 1 of the
    // choice. Labels go out through RawPrinter, so the two print calls below just return an error.
    QList<SystemPrinter> printers() override { return {}; }
    QList<UsbPrinter> usbPrinters() override { return {UsbPrinter{"TSC-A"}, UsbPrinter{"TSC-B"}}; }
    QCoro::Task<Result<void>> printDirect(SystemPrinter, PrintJob) override { co_return makeError("none"); }
    QCoro::Task<Result<void>> printWithDialog(PrintJob, QPointer<QObject>) override { co_return makeError("none"); }
};

Json nameElement()
{
    return Json{{"type", "field"}, {"entity", "name"}, {"field_title", "品名:"}, {"width", 1}, {"height", 1}, {"x", 2},
                {"y", 2}};
}

Json barcodeElement()
{
    return Json{{"type", "barcode"}, {"entity", "barcode"}, {"width", 34}, {"height", 10}, {"x", 3}, {"y", 14}};
}

LabelGoods label(qint64 id, const char *name, double qty)
{
    LabelGoods g;
    g.id = id;
    g.specId = 10;
    g.name = QString::fromUtf8(name);
    // The id is padded to four digits: id 1 gives 690123450001, so labels of different ids differ
    // in their barcode too.
    g.barcode = QStringLiteral("69012345%1").arg(id, 4, 10, QLatin1Char('0'));
    g.price = 12.5;
    g.qty = qty;
    return g;
}

class PrintLabelFormTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        placeWorkAreaInNavigator();
        // Cleared before a form exists, because the form takes up stored settings when it is
        // built; a leftover printer, for example, would suppress the choice the first test
        // expects.
        for (const QString &key : {kPrinterKey, kExpandKey, kThresholdKey, kTemplateKey})
            Prefs::getInstance().remove(key);
        Firm::data.modifyTemplate = true;
        server.onJson("GET", "other/template/label/list",
                      ok(Json::array({Json{{"id", 5},
                                           {"name", "标准"},
                                           {"width", 40},
                                           {"height", 30},
                                           {"gap", 2},
                                           {"fields", Json::array({nameElement(), barcodeElement()})}}})));
        // Both services are pointers to members of the fixture, so TearDown has to take them out
        // before those members are destroyed.
        PrintService::install(&printers);
        RawPrinter::install(&raw);
    }

    void TearDown() override
    {
        RawPrinter::install(nullptr);
        PrintService::install(nullptr);
        BillFormFixture::TearDown();
        for (const QString &key : {kPrinterKey, kExpandKey, kThresholdKey, kTemplateKey})
            Prefs::getInstance().remove(key);
    }

    static PrintLabelForm *form()
    {
        // Null stands for two cases, no navigator or another screen on top, so the waits can poll
        // form() freely and a null result shows that the window has been left.
        RouteNavigator *nav = Routes::inst().navigatorKey();
        return nav ? qobject_cast<PrintLabelForm *>(nav->top()) : nullptr;
    }

    // Opens the window as the goods list does and waits for its cards.
    PrintLabelForm *openShown(QList<LabelGoods> labels)
    {
        FormRoutes::inst().to(new PrintLabelForm(std::move(labels)), ToOptions{.maxWindow = true}); // not awaited
        // The template comes with a server answer, so the form can be on top before it has one,
        // and tests dereference labelTemplate(). A wait that runs out does not stop the test,
        // which is why callers assert the returned pointer.
        EXPECT_EVENTUALLY(form() != nullptr && form()->isVisible() && form()->labelTemplate() != nullptr &&
                          form()->previewList() && form()->previewList()->isVisible());
        return form();
    }

    static void tap(QWidget *w)
    {
        // ASSERT leaves this helper, not the calling test: a null widget is recorded as a failure
        // and the test carries on without the click.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    static QString countText(PrintLabelForm *f)
    {
        return QString(f->findChild<SuperRichText *>(QStringLiteral("labelCountText"))->text())
            .remove(QStringLiteral("┋"));
    }

    LabelPrinters printers;
    RecordingRawPrinter raw;
};

// Printing with no printer chosen asks for one, prints to it and remembers it; the next print
// goes to it without asking. Each label's job reads back, dot for dot, as the label drawn at the
// printer's dots with the darkness threshold.
TEST_F(PrintLabelFormTest, PrintingAsksForAPrinterPrintsAndRemembersIt)
{
    Prefs::getInstance().putInt(kThresholdKey, 200);
    PrintLabelForm *f = openShown({label(1, "螺丝", 1), label(2, "螺母", 2.5), label(3, "垫片", 0)});
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->printKeys().size(), 2) << "a label of quantity 0 is not printed";
    EXPECT_EQ(f->threshold(), 200);
    // Quantities 1, 2.5 and 0 give 1, 3 and 0 copies. That makes two print keys but 1 + 3 = 4
    // cards, as the preview repeats a label for its copies.
    EXPECT_EQ(f->cards().size(), 4);
    // A card is as high as the label's 30 mm plus its 2 mm gap: 32 × 7.874 is 251.97, rounded to
    // 252 pixels. The last of four cards therefore starts at 756 or lower.
    const int cardHeight = int(std::lround(32 * PrintLabelForm::kScale));
    EXPECT_EVENTUALLY(f->cards().last()->geometry().top() >= 3 * cardHeight);
    EXPECT_EQ(f->cards()[0]->size(), QSize(int(std::lround(40 * PrintLabelForm::kScale)), cardHeight));
    saveShot(*f, QStringLiteral("print_label_form"));

    // The answer is scripted before the click that brings up the question. Index 1 picks TSC-B, so
    // a form that simply took the first printer would fail.
    seam->answerChoose(1);
    tap(f->printButton());
    // One header job, then two jobs for a label: 1 + 2 × 2 = 5. Label i lies in jobs 1 + 2i and 2
    // + 2i, and its number of copies is read from them, not from repeated pictures.
    EXPECT_EVENTUALLY_EQ(raw.jobs().size(), 5);
    ASSERT_EQ(seam->chooses.size(), 1);
    const QList<RecordingRawPrinter::Job> jobs = raw.jobs();
    ASSERT_EQ(jobs.size(), 5);
    for (const auto &job : jobs)
        EXPECT_EQ(job.printer, QStringLiteral("TSC-B"));
    EXPECT_EQ(*Prefs::getInstance().getObject(kPrinterKey),
              (Json{{"productName", "TSC-B"}, {"vId", 0}, {"pId", 0}, {"sId", "TSC-B"}, {"position", 0}}));
    EXPECT_EQ(jobs[0].document, tscHeader(40, 30, 2));

    const int dots = tscDotWidth(40);
    const QList<int> copies{1, 3};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ReadLabel read = readLabel(jobs[1 + 2 * i].document, jobs[2 + 2 * i].document, dots);
        ASSERT_FALSE(read.image.isNull()) << "the job does not read back";
        EXPECT_EQ(read.copies, copies[i]);
        // The expected picture is drawn from the form's own filled elements at the printer's dots
        // and cut to black and white at 200. It is converted to 8-bit grey because QImages of
        // different formats do not compare equal.
        const QImage expected =
            ImageUtils::blackAndWhite(renderLabel(*f->labelTemplate(), f->printKeys()[i].elements, kTscDotsPerMm), 200)
                .convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(read.image.size(), QSize(dots, int(30 * kTscDotsPerMm)));
        ASSERT_EQ(read.image.size(), expected.size());
        EXPECT_EQ(read.image, expected);
        // Something is printed: the card is not blank.
        EXPECT_NE(read.image, QImage(expected.size(), QImage::Format_Grayscale8));
    }

    tap(f->printButton());
    EXPECT_EVENTUALLY_EQ(raw.jobs().size(), 10);
    EXPECT_EQ(seam->chooses.size(), 1) << "the remembered printer is not asked for again";
}

// Every barcode kind the editor offers, at the narrowest and the widest bar width it allows, goes
// to the printer as bars of whole dots, each module the largest whole number of dots that fits,
// the code centred in its box; an independent reader reads every one back from the printed bitmap.
// The preview's card draws its bars the same way.
TEST_F(PrintLabelFormTest, EveryBarcodeKindPrintsInWholeDotsAndReadsBack)
{
    if (const QString missing = zbarMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QStringList kinds = LabelTemplatePage::barcodeTypes();
    // In millimetres. Barcode i reaches from y = 3 + 14i to 11 + 14i, which leaves 6 mm free
    // before the next one, so a row of pixels crosses a single code. 8 mm stay free on the left
    // and right.
    constexpr qint64 kX = 8, kBarHeight = 8, kStep = 14;
    Prefs::getInstance().putObject(kPrinterKey, UsbPrinter{"TSC-A"}.toJson());
    for (const qint64 widthMm : {20, 120}) {
        SCOPED_TRACE(widthMm);
        Json fields = Json::array();
        for (qsizetype i = 0; i < kinds.size(); ++i)
            fields.push_back(Json{{"type", "barcode"},
                                  {"entity", "barcode"},
                                  {"ex_value", kinds[i].toStdString()},
                                  {"width", widthMm},
                                  {"height", kBarHeight},
                                  {"x", kX},
                                  {"y", 3 + kStep * i}});
        const qint64 labelWidth = widthMm + 2 * kX;
        const qint64 labelHeight = 3 + kStep * qint64(kinds.size());
        // This replaces the fixture's template and has to happen before the form opens and loads
        // it. A 20 mm code makes the label 20 + 2 × 8 = 36 mm wide, a 120 mm code 136 mm.
        server.onJson("GET", "other/template/label/list",
                      ok(Json::array({Json{{"id", 5},
                                           {"name", "条码"},
                                           {"width", labelWidth},
                                           {"height", labelHeight},
                                           {"gap", 2},
                                           {"fields", fields}}})));
        LabelGoods goods = label(1, "螺丝", 1);
        goods.barcode = QStringLiteral("012345678905");
        // The recorder still holds the jobs of the earlier width, so this round looks at the three
        // after them: the header and the two jobs of its one label.
        const qsizetype before = raw.jobs().size();
        PrintLabelForm *f = openShown({goods});
        ASSERT_NE(f, nullptr);
        tap(f->printButton());
        EXPECT_EVENTUALLY_EQ(raw.jobs().size(), before + 3);
        const QList<RecordingRawPrinter::Job> jobs = raw.jobs().mid(before);
        ASSERT_EQ(jobs.size(), 3);
        const ReadLabel printed = readLabel(jobs[1].document, jobs[2].document, tscDotWidth(labelWidth));
        ASSERT_FALSE(printed.image.isNull());

        // The preview's card at its 7.874 pixels a millimetre, its label box below half the gap.
        const QImage card = f->cards()[0]->grab().toImage();
        // Half of the 2 mm gap is 1 mm or 7.874 pixels. Rows on the card need this offset, rows of
        // the printed bitmap do not.
        const double cardTop = 2 * PrintLabelForm::kScale / 2;
        QStringList expected;
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            SCOPED_TRACE(kinds[i].toStdString());
            expected << zbarExpected(kinds[i], goods.barcode.value_or(QString()));
            // The row through the middle of the bars, 7 mm down for the first code and 21 mm for
            // the second, stays clear of their upper and lower ends.
            const double middle = double(3 + kStep * i + kBarHeight / 2);
            EXPECT_EQ(moduleFault(barRow(printed.image, int(middle * kTscDotsPerMm)), kX * kTscDotsPerMm,
                                  widthMm * kTscDotsPerMm),
                      QString());
            EXPECT_EQ(moduleFault(barRow(card, int(cardTop + middle * PrintLabelForm::kScale)),
                                  kX * PrintLabelForm::kScale, widthMm * PrintLabelForm::kScale),
                      QString());
        }
        // The reader may report the codes in another order than they stand on the label, so both
        // lists are sorted before they are compared.
        QStringList read = zbarRead(printed.image, 3);
        read.sort();
        expected.sort();
        EXPECT_EQ(read, expected);
        if (widthMm == 20)
            saveShot(*f, QStringLiteral("print_label_form_barcodes"));
        // openShown accepts any visible form with a template, so the old one has to be gone before
        // the next width, or its label would be printed again.
        Routes::inst().back();
        EXPECT_EVENTUALLY(form() == nullptr);
    }
}

// Off, every line counts one label (quantity 0 too) and prints one copy; on, |⌈qty⌉|.
TEST_F(PrintLabelFormTest, ExpandCountsLinesOrPieces)
{
    struct Row
    {
        bool expand;
        const char *count;
        QList<int> copies;
    };
    // Off, the line of quantity 0 is counted but gets no print key, hence 3 labels and two copies.
    // On, ⌈2.5⌉ + 0 + 1 = 4 labels, with copies 3 and 1.
    for (const Row &row : {Row{false, "共 2 款货品 3 张标签", {1, 1}}, Row{true, "共 2 款货品 4 张标签", {3, 1}}}) {
        SCOPED_TRACE(row.expand);
        Prefs::getInstance().putBool(kExpandKey, row.expand);
        // Same id but another specId: a line of its own, yet not a third product, so the text
        // stays at 2 款货品.
        LabelGoods same = label(1, "螺丝", 0);
        same.specId = 11;
        PrintLabelForm *f = openShown({label(1, "螺丝", 2.5), same, label(2, "螺母", 1)});
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(countText(f), QString::fromUtf8(row.count));
        QList<int> copies;
        for (const LabelPrintKey &key : f->printKeys())
            copies << key.copies;
        EXPECT_EQ(copies, row.copies);
        Routes::inst().back();
        EXPECT_EVENTUALLY(form() == nullptr);
    }
}

// Switching the expansion on asks above 500 labels; declining switches it back, in the
// preference and the count too, so that what shows is what prints.
TEST_F(PrintLabelFormTest, SwitchingOnAbove500LabelsAsksAndDecliningSwitchesBack)
{
    struct Row
    {
        const char *name;
        double qty;
        std::optional<bool> answer; // none: not asked
        bool expandAfter;
    };
    // The second label adds one piece, so quantities 499 and 500 make 500 and 501 labels, the two
    // sides of the limit.
    for (const Row &row : {Row{"500 do not ask", 499, std::nullopt, true}, Row{"501 ask, declined", 500, false, false},
                           Row{"501 ask, confirmed", 500, true, true}}) {
        SCOPED_TRACE(row.name);
        seam->confirms.clear();
        Prefs::getInstance().putBool(kExpandKey, false);
        PrintLabelForm *f = openShown({label(1, "螺丝", row.qty), label(2, "螺母", 1)});
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->cards().size(), 2);
        if (row.answer)
            seam->answerConfirm(*row.answer);
        tap(f->expandSwitch()->fswitch());
        // After declining, switch and cards look as they did before the tap, so those two
        // conditions hold from the start; the recorded question is what shows that the tap was
        // handled.
        EXPECT_EVENTUALLY(f->expand() == row.expandAfter && (!row.answer || !seam->confirms.isEmpty()) &&
                          f->cards().size() == (row.expandAfter ? qsizetype(row.qty) + 1 : 2));
        if (row.answer) {
            ASSERT_EQ(seam->confirms.size(), 1);
            EXPECT_EQ(seam->confirms[0], QStringLiteral("一次打印的标签超过501张，加载标签内容会很慢，确认继续吗?"));
        } else {
            EXPECT_TRUE(seam->confirms.isEmpty());
        }
        // The fallback is true, so the declined row passes only if false is really stored.
        EXPECT_EQ(Prefs::getInstance().getBool(kExpandKey, true), row.expandAfter);
        EXPECT_EQ(f->expandSwitch()->fswitch()->value(), row.expandAfter);
        EXPECT_EQ(f->labelCount(), row.expandAfter ? row.qty + 1 : 2);
        Routes::inst().back();
        EXPECT_EVENTUALLY(form() == nullptr);
    }
}

// The darkness typed on the slider is kept as a whole number, one outside its range is not;
// editing the template wants the right to.
TEST_F(PrintLabelFormTest, DarknessIsRememberedAndEditingWantsTheRight)
{
    PrintLabelForm *f = openShown({label(1, "螺丝", 1)});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->threshold(), 128);
    // The rows build on one another: 180.6 is cut to 180, not rounded to 181; 251 is refused and
    // leaves that 180; 52 is accepted.
    for (const auto &[typed, kept] : {std::pair{"180.6", 180}, std::pair{"251", 180}, std::pair{"52", 52}}) {
        SCOPED_TRACE(typed);
        // Dialogs are counted from what was open before, so the new one is the last in the list.
        // The count falling back shows that the input closed, also for the refused 251.
        const qsizetype routes = DialogRoute::openRoutes().size();
        QTest::mouseClick(f->thresholdSlider()->valueButton(), Qt::LeftButton);
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().size() == routes + 1);
        ASSERT_EQ(DialogRoute::openRoutes().size(), routes + 1);
        auto *field = DialogRoute::openRoutes().last()->findChild<TextEditor *>(QStringLiteral("inputField"));
        ASSERT_NE(field, nullptr);
        auto *line = field->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        QApplication::processEvents();
        field->setText(QString());
        QTest::keyClicks(line, QString::fromLatin1(typed));
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().size() == routes);
        EXPECT_EQ(f->threshold(), kept);
        EXPECT_EQ(Prefs::getInstance().getInt(kThresholdKey), std::optional<qint64>(kept));
    }

    // The right is withdrawn while the form is open, so it has to be looked up at the tap and not
    // when the form is built.
    Firm::data.modifyTemplate = false;
    seam->toasts.clear();
    tap(f->changeButton());
    EXPECT_EVENTUALLY(!seam->toasts.isEmpty());
    EXPECT_EQ(seam->toasts.last().message, QStringLiteral("你没有权限修改打印模板"));
    EXPECT_EQ(form(), f) << "nothing opens";
}

} // namespace

namespace {

template <class Screen> Screen *topScreen()
{
    RouteNavigator *nav = Routes::inst().navigatorKey();
    return nav ? qobject_cast<Screen *>(nav->top()) : nullptr;
}

// The template picker's answer becomes the form's template and is remembered; the goods picker's
// true counts the changed quantities again; the editor gets a copy and a save loads it anew.
TEST_F(PrintLabelFormTest, PickersAndTheEditorChangeWhatPrints)
{
    PrintLabelForm *f = openShown({label(1, "螺丝", 1)});
    ASSERT_NE(f, nullptr);
    tap(f->templateRow());
    EXPECT_EVENTUALLY(topScreen<LabelSelectTemplateWidget>() != nullptr);
    // Id 9 is not in the served list, so the form has to use the template that the route hands
    // back.
    LabelTemplateData wide;
    wide.id = 9;
    wide.name = QStringLiteral("宽标签");
    wide.width = 60;
    wide.height = 40;
    wide.gap = 3;
    Routes::inst().back(QVariant::fromValue(wide));
    EXPECT_EVENTUALLY(f->labelTemplate() && f->labelTemplate()->id == std::optional<qint64>(9));
    EXPECT_EQ(Prefs::getInstance().getInt(kTemplateKey), std::optional<qint64>(9));
    // 60 × 7.874 is 472.44, so the redrawn card is 472 pixels wide, against 315 for the 40 mm
    // label.
    EXPECT_EVENTUALLY(f->cards().size() == 1 &&
                      f->cards()[0]->width() == int(std::lround(60 * PrintLabelForm::kScale)));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("labelTemplateSize"))->text(), QStringLiteral("宽 60mm 高 40mm"));

    tap(f->countRow()->valueArea());
    EXPECT_EVENTUALLY(topScreen<LabelSelectGoodsWidget>() != nullptr);
    // The picker works on the form's own list.
    (*topScreen<LabelSelectGoodsWidget>()->goodsList())[0].qty = 4;
    // The new quantity shows in the form before the picker closes, so the list is shared, not
    // copied. The returned true then makes the form count again: 4 labels and 4 cards.
    EXPECT_EQ(f->labels()[0].qty, 4);
    Routes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY(f->labelCount() == 4 && f->cards().size() == 4);

    // The remembered id is still 9, which the server does not list, so the reload after the editor
    // ends with the served template 5.
    const qsizetype loads = server.requestsTo("other/template/label/list").size();
    tap(f->changeButton());
    EXPECT_EVENTUALLY(topScreen<LabelTemplatePage>() != nullptr);
    ASSERT_NE(topScreen<LabelTemplatePage>(), nullptr);
    Routes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY(server.requestsTo("other/template/label/list").size() > loads &&
                      f->labelTemplate()->id == std::optional<qint64>(5));
}

// A stored printer is taken only when it is an object naming its printer.
TEST_F(PrintLabelFormTest, OnlyAStoredPrinterThatNamesItselfIsTaken)
{
    struct Row
    {
        const char *name;
        Json stored;
        std::optional<QString> printer;
    };
    for (const Row &row :
         {Row{"named", Json{{"productName", "TSC-A"}, {"vId", 0}}, QStringLiteral("TSC-A")},
          Row{"empty", Json::object(), std::nullopt}, Row{"no name", Json{{"sId", "TSC-A"}}, std::nullopt},
          Row{"empty name", Json{{"productName", ""}}, std::nullopt}}) {
        SCOPED_TRACE(row.name);
        Prefs::getInstance().putObject(kPrinterKey, row.stored);
        // Building the form is enough to read the stored printer, so no route is opened and the
        // form can live on the stack.
        PrintLabelForm f(QList<LabelGoods>{});
        EXPECT_EQ(f.printer() ? std::optional<QString>(f.printer()->productName) : std::nullopt, row.printer);
    }
}

} // namespace

namespace {

// Without a template the preview keeps its loading text and printing sends nothing.
TEST_F(PrintLabelFormTest, WithoutATemplateNothingPrints)
{
    // The empty list replaces the fixture's template. A printer is remembered below, so a missing
    // printer cannot be what holds the print back.
    server.onJson("GET", "other/template/label/list", ok(Json::array()));
    Prefs::getInstance().putObject(kPrinterKey, UsbPrinter{"TSC-A"}.toJson());
    FormRoutes::inst().to(new PrintLabelForm(QList<LabelGoods>{label(1, "螺丝", 1)}),
                          ToOptions{.maxWindow = true}); // not awaited
    // openShown would wait in vain for a template, so the loading text and two requests for the
    // list are awaited instead.
    EXPECT_EVENTUALLY(form() != nullptr && form()->loadingText() &&
                      server.requestsTo("other/template/label/list").size() >= 2);
    PrintLabelForm *f = form();
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(f->loadingText()->isVisible());
    EXPECT_FALSE(f->previewList()->isVisible());
    EXPECT_FALSE(f->changeButton()->isVisible());
    saveShot(*f, QStringLiteral("print_label_form_loading"));
    tap(f->printButton());
    QApplication::processEvents();
    EXPECT_TRUE(seam->chooses.isEmpty());
    EXPECT_TRUE(raw.jobs().isEmpty());
}

} // namespace
