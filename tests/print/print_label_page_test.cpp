/*
 * Tests phone label printing in two layers. The first tests call PrintLabelPage's static functions
 * directly and check how filled label elements become printer lines: millimetres to dots, placed
 * and wrapped text, copies. The rest open the page on a scripted Bluetooth printer, set its
 * connection by hand, press buttons and read the label jobs it was sent. The page takes up its
 * settings and the remembered printer as it opens, so a test stores those first. The server
 * answers from the fixture's templates member, which a test may change while the page is open.
 */
#include "print/print_label_page.h"

#include "model/firm.h"
#include "print/label_select_goods_page.h"
#include "print/label_select_template_page.h"
#include "print/label_template_page.h"
#include "print/phone_print_fixture.h"
#include "print/print_scan_page.h"
#include "util/firm_config_scope.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/text/super_rich_text.h"

#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSlider>

#include <memory>

namespace {

std::shared_ptr<LabelTemplateDataFields> element(const char *type, double width, double height, qint64 x, qint64 y,
                                                 const QString &value)
{
    // The value is set directly, so these elements skip the step that fills them from the goods.
    // Fields such as bold, wrap and align keep their defaults until a test sets them.
    auto f = std::make_shared<LabelTemplateDataFields>();
    f->type = QString::fromLatin1(type);
    f->width = width;
    f->height = height;
    f->x = x;
    f->y = y;
    f->value = value;
    return f;
}

LabelTemplateData labelOf(qint64 width, qint64 height, qint64 gap)
{
    LabelTemplateData t;
    t.width = width;
    t.height = height;
    t.gap = gap;
    return t;
}

LabelGoods goods(qint64 id, const char *code, double qty, std::optional<QString> barcode = std::nullopt)
{
    LabelGoods g;
    g.id = id;
    g.name = QStringLiteral("衬衫");
    g.code = QString::fromLatin1(code);
    g.barcode = std::move(barcode);
    g.qty = qty;
    return g;
}

// One column of a job as text: strings are taken as they are and other values are dumped, so a
// width of 2 compares as "2". The lines are const and a missing key is not added on reading, so
// the key has to exist in the lines passed.
QStringList field(const QList<Json> &lines, const char *key)
{
    QStringList out;
    for (const Json &l : lines)
        out << QString::fromStdString(l[key].is_string() ? l[key].get<std::string>() : l[key].dump());
    return out;
}

// Json gives the lines of a direct call the same shape as those recorded by the scripted printer,
// so field() serves both.
QList<Json> mapsOf(const QList<PrintLineData> &lines)
{
    QList<Json> maps;
    for (const PrintLineData &l : lines)
        maps << l.toJson();
    return maps;
}

// The standard label of the stand-in: 40 × 30 mm with a 2 mm gap, the goods name and a barcode of
// the goods code.
Json standardTemplate(qint64 id = 9)
{
    // Both elements sit at x = 2 mm, which is dot 16 at 8 dots a millimetre. The barcode is bound
    // to the goods code, so a job shows whether the code or the goods barcode was printed.
    return Json{{"id", id},
                {"name", "标准"},
                {"width", 40},
                {"height", 30},
                {"gap", 2},
                {"fields", Json::array({Json{{"type", "field"},
                                             {"entity", "name"},
                                             {"title", ""},
                                             {"value", ""},
                                             {"x", 2},
                                             {"y", 2},
                                             {"width", 1},
                                             {"height", 1}},
                                        Json{{"type", "barcode"},
                                             {"entity", "code"},
                                             {"value", ""},
                                             {"x", 2},
                                             {"y", 12},
                                             {"width", 30},
                                             {"height", 8},
                                             {"bold", 1}}})}};
}

} // namespace

// ---- the label job without the page -------------------------------------------------------------

TEST(PrintLabelJob, EveryElementKindMakesItsLine)
{
    const LabelTemplateData tmpl = labelOf(40, 30, 2);
    EXPECT_EQ(PrintLabelPage::labelConfig(tmpl).dump(), R"({"width":40,"height":30,"gap":2})");

    LabelGoods label = goods(1, "C-1", 1);
    // Lengths become dots at 8 a millimetre and are rounded: a bar height of 8.4 gives 67.2 and so
    // 67, a picture width of 10.6 gives 84.8 and so 85. The width of a barcode line is no such
    // length, as 30 mm and 10 mm both give 2.
    auto wideBar = element("barcode", 30, 8.4, 2, 12, QStringLiteral("C-1"));
    wideBar->bold = 1;
    wideBar->exValue = QStringLiteral("EAN13");
    // No exValue is set here, and the line falls back to CODE128.
    auto narrowBar = element("barcode", 10, 5, 0, 0, QStringLiteral("C-1"));
    // A QR code sends its size as one number in width, 5 for 18 mm and 10 for 40 mm, and leaves
    // height at 0. The space at the end of its text has to survive.
    auto smallQr = element("qrcode", 18, 18, 1, 2, QStringLiteral("C-1 "));
    auto bigQr = element("qrcode", 40, 40, 0, 0, QStringLiteral("C-1 "));
    auto picture = element("image", 10.6, 5, 3, 4, QStringLiteral("goods/1.png"));
    // The picture's bytes are attached beforehand and travel as Base64. The second picture has a
    // path but no bytes and gives no line, nor does the QR code without a value, so eight elements
    // make six lines plus the copy line.
    setLabelImageBytes(*picture, QByteArray("png"));
    auto emptyQr = element("qrcode", 18, 18, 0, 0, QString());
    auto pictureWithoutBytes = element("image", 10, 5, 0, 0, QStringLiteral("goods/2.png"));
    // For text, width and height are whole font factors, not lengths: 1.6 and 2.4 both round to 2.
    // Its position is still in dots, 5 mm giving 40.
    auto text = element("text", 1.6, 2.4, 5, 6, QStringLiteral("价格"));
    label.printFields = {wideBar, narrowBar, smallQr, bigQr, picture, emptyQr, pictureWithoutBytes, text};

    const QList<Json> lines = mapsOf(PrintLabelPage::commandLines(tmpl, {label}, true));
    EXPECT_EQ(field(lines, "type"), QStringList({"barcode", "barcode", "qrcode", "qrcode", "image", "text", "copy"}));
    EXPECT_EQ(field(lines, "width"), QStringList({"2", "2", "5", "10", "85", "2", "0"}));
    EXPECT_EQ(field(lines, "height"), QStringList({"67", "40", "0", "0", "40", "2", "0"}));
    EXPECT_EQ(field(lines, "x"), QStringList({"16", "0", "8", "0", "24", "40", "0"}));
    EXPECT_EQ(field(lines, "y"), QStringList({"96", "0", "16", "0", "32", "48", "0"}));
    EXPECT_EQ(field(lines, "barcodeType"), QStringList({"EAN13", "CODE128", "", "", "", "", ""}));
    EXPECT_EQ(field(lines, "weight"), QStringList({"1", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(field(lines, "content"), QStringList({"C-1", "C-1", "C-1 ", "C-1 ",
                                                    QString::fromLatin1(QByteArray("png").toBase64()), "价格", ""}));
    EXPECT_EQ(lines.last()["size"], 1);
    // Every line carries every key, in the printer's order.
    QStringList keys;
    for (auto it = lines.first().begin(); it != lines.first().end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, QStringList({"type", "content", "size", "align", "weight", "width", "height", "underline",
                                 "linefeed", "x", "y", "barcodeType"}));
}

// A barcode prints the code its element was filled with, as the card shows it, not the goods
// barcode: one bound to the goods code prints the code, also on a label without a barcode.
TEST(PrintLabelJob, ABarcodePrintsTheValueItsElementWasFilledWith)
{
    LabelGoods withBarcode = goods(1, "C-1", 1, QStringLiteral("6901234"));
    withBarcode.printFields = {element("barcode", 30, 8, 0, 0, QStringLiteral("C-1"))};
    LabelGoods without = goods(2, "C-2", 1);
    without.printFields = {element("barcode", 30, 8, 0, 0, QStringLiteral("C-2"))};
    // This label has a goods barcode but an empty element value. Falling back to 6901234 would add
    // a barcode line, whereas the copy line alone is expected.
    LabelGoods empty = goods(3, "", 1, QStringLiteral("6901234"));
    empty.printFields = {element("barcode", 30, 8, 0, 0, QString())};
    const QList<Json> lines =
        mapsOf(PrintLabelPage::commandLines(labelOf(40, 30, 2), {withBarcode, without, empty}, false));
    EXPECT_EQ(field(lines, "type"), QStringList({"barcode", "copy", "barcode", "copy", "copy"}));
    EXPECT_EQ(field(lines, "content"), QStringList({"C-1", "", "C-2", "", ""}));
}

TEST(PrintLabelJob, CopiesFollowTheQuantityAndTheExpandFlag)
{
    struct Case
    {
        double qty;
        bool expand;
        std::optional<int> copies; // none: no copy line
    };
    // Expanded, the count is the absolute value of the quantity rounded up: 2.2 gives 3 and -2
    // gives 2, but -0.5 rounds up to 0 and gets no copy line. Not expanded, 7 and -2 both give 1.
    for (const Case &c : {Case{7, false, 1}, Case{7, true, 7}, Case{2.2, true, 3}, Case{-2, true, 2},
                          Case{-2, false, 1}, Case{-0.5, true, std::nullopt}, Case{0.5, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.qty << (c.expand ? " expanded" : ""));
        const std::optional<PrintLineData> line = PrintLabelPage::copyLine(c.qty, c.expand);
        // Both optionals have to agree before going on, because the check of the size dereferences
        // c.copies whenever a line exists.
        ASSERT_EQ(line.has_value(), c.copies.has_value());
        if (line) {
            EXPECT_EQ(line->type, QStringLiteral("copy"));
            EXPECT_EQ(line->size, *c.copies);
        }
    }
    // A label of quantity 0 is left out whole, its elements too.
    LabelGoods none = goods(1, "C-1", 0);
    none.printFields = {element("text", 1, 1, 0, 0, QStringLiteral("衬衫"))};
    EXPECT_TRUE(PrintLabelPage::commandLines(labelOf(40, 30, 2), {none}, false).isEmpty());
}

TEST(PrintLabelJob, AFullWidthTextIsPlacedByItsMeasuredWidth)
{
    struct Case
    {
        qint64 spaceBetween;
        qint64 align;
        std::optional<double> labelWidth;
        int x;
    };
    // 40 mm label, horizontal factor 2, element x 7.
    for (const Case &c : {Case{1, 1, 72, 0}, Case{1, 1, 36, 10}, Case{1, 0, 36, 0}, Case{1, 2, 36, 20},
                          Case{1, 2, 37, 19}, Case{1, 1, std::nullopt, 7}, Case{0, 1, 36, 7}}) {
        // The expected values fit a measured width at 3.6 pixels a millimetre, times the factor:
        // 36 is 10 mm, doubled 20, which leaves 20 of the 40 mm. Align 1 puts half of that before
        // the text, align 2 all of it, align 0 none. 37 leaves 19.4 and gives 19; 72 fills the
        // label and gives 0. Without a measured width, or with spaceBetween 0, the element's own x
        // of 7 stays.
        SCOPED_TRACE(testing::Message() << c.spaceBetween << "/" << c.align << "/" << c.labelWidth.value_or(-1));
        auto f = element("text", 2, 1, 7, 3, QStringLiteral("标题"));
        f->spaceBetween = c.spaceBetween;
        f->align = c.align;
        f->labelWidth = c.labelWidth;
        EXPECT_EQ(PrintLabelPage::alignedX(*f, 40), c.x);
        LabelGoods label = goods(1, "C-1", 1);
        label.printFields = {f};
        const QList<PrintLineData> lines = PrintLabelPage::commandLines(labelOf(40, 30, 2), {label}, true);
        ASSERT_EQ(lines.size(), 2);
        // alignedX answers in millimetres and the line holds dots, so 10 becomes 80. The vertical
        // place does not depend on the alignment: 3 mm is 24 dots in each case.
        EXPECT_EQ(lines[0].x, c.x * 8);
        EXPECT_EQ(lines[0].y, 24);
    }
}

TEST(PrintLabelJob, AWrappedTextFillsLinesOfTheLabelsCapacity)
{
    const QString thirty = QString(30, QChar(0x8863)); // 30 times "衣"
    struct Case
    {
        qint64 align;
        QList<int> leading; // spaces before each line
        QList<int> trailing;
    };
    // The padding fits a line of 26 units in which a wide character takes two. Twelve characters
    // are 24 units, so align 2 puts 2 spaces in front and align 1 puts 1 on either side. The last
    // line's six characters are 12 units and get 14 in front, or 7 and 7. Align 0 adds none.
    for (const Case &c :
         {Case{0, {0, 0, 0}, {0, 0, 0}}, Case{2, {2, 2, 14}, {0, 0, 0}}, Case{1, {1, 1, 7}, {1, 1, 7}}}) {
        SCOPED_TRACE(c.align);
        auto f = element("text", 1, 1, 0, 5, thirty);
        f->wrap = 1;
        f->align = c.align;
        LabelGoods label = goods(1, "C-1", 1);
        label.printFields = {f};
        const QList<PrintLineData> lines = PrintLabelPage::commandLines(labelOf(40, 30, 2), {label}, true);
        // Three lines of text and the copy line; an ASSERT, as the loop indexes the first three.
        ASSERT_EQ(lines.size(), 4);
        const QList<int> chars = {12, 12, 6};
        for (int k = 0; k < 3; ++k) {
            const QString &text = lines[k].content;
            // trimmed() takes the padding off to compare the characters alone. The two checks
            // after it count the spaces in front and behind by how much shorter the text gets
            // without them.
            EXPECT_EQ(text.trimmed(), QString(chars[k], QChar(0x8863))) << k;
            EXPECT_EQ(text.size() - QString(text).remove(QRegularExpression(QStringLiteral("^ +"))).size(),
                      c.leading[k])
                << k;
            EXPECT_EQ(text.size() - QString(text).remove(QRegularExpression(QStringLiteral(" +$"))).size(),
                      c.trailing[k])
                << k;
            // The first line keeps the element's y of 5 mm, 40 dots, and the next ones follow 24
            // dots apart. x stays 0 for the three alignments, because wrapped text is aligned by
            // its spaces and not by its position.
            EXPECT_EQ(lines[k].y, 40 + k * 24);
            EXPECT_EQ(lines[k].x, 0);
        }
    }
    // A taller factor spaces the lines out; a single character is one line; Latin letters count one unit.
    auto tall = element("text", 1, 2, 0, 0, QStringLiteral("a"));
    EXPECT_EQ(PrintLabelPage::wrapLines(*tall, QStringLiteral("a"), 0, 40).size(), 1);
    // 25 Latin letters stay below the 26 units, so 30 of them split into 25 and 5. The height
    // factor of 2 doubles the step of 24, which puts the second line at 48.
    const QList<PrintLineData> latin = PrintLabelPage::wrapLines(*tall, QString(30, QLatin1Char('a')), 0, 40);
    ASSERT_EQ(latin.size(), 2);
    EXPECT_EQ(latin[0].content, QString(25, QLatin1Char('a')));
    EXPECT_EQ(latin[1].content, QString(5, QLatin1Char('a')));
    EXPECT_EQ(latin[1].y, 48);
}

// ---- the page --------------------------------------------------------------------------------

class PrintLabelPageTest : public PhonePrintFixture
{
protected:
    void SetUp() override
    {
        PhonePrintFixture::SetUp();
        // Created after the base set-up and released after the base teardown, so the test's firm
        // settings stay in force until the base fixture has finished.
        configScope = std::make_unique<FirmConfigScope>(FirmConfigValues{});
        for (const char *key :
             {"LabelTemplateId", "expandLabelQty", "labelPrintMode", "labelPrintPixelRatio", "labelPrintThreshold"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
        Firm::data.modifyTemplate = true;
        // The handler reads templates anew at a request, so a test can replace the list while the
        // page is open and the next load gets the new one.
        server.on("GET", "other/template/label/list",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(templates)); });
    }

    void TearDown() override
    {
        // The pointer does not own the page, so it is dropped before the base teardown rather than
        // left dangling.
        page = nullptr;
        PhonePrintFixture::TearDown();
        configScope.reset();
        for (const char *key :
             {"LabelTemplateId", "expandLabelQty", "labelPrintMode", "labelPrintPixelRatio", "labelPrintThreshold"})
            Prefs::getInstance().remove(QString::fromLatin1(key));
    }

    // Two designs of one goods and one of another: 2, 2.2 and -2 pieces.
    static QList<LabelGoods> threeLabels()
    {
        return {goods(1, "C-1", 2, QStringLiteral("6901")), goods(1, "C-2", 2.2), goods(2, "C-3", -2)};
    }

    PrintLabelPage *openPage(QList<LabelGoods> labels)
    {
        page = new PrintLabelPage({.labels = std::move(labels)});
        // The member keeps the route's task alive while the test works on the page. The wait
        // covers the template, a card that can be captured and the print keys, since these need
        // the server's answer and tests press the print button soon after.
        closed = std::make_unique<QCoro::Task<QVariant>>(open(page));
        EXPECT_EVENTUALLY(page->labelTemplate().id && page->findChildren<WidgetsToImage *>().size() > 0 &&
                          int(page->printKeys().size()) > 0);
        QApplication::processEvents();
        return page;
    }

    void rememberPrinter()
    {
        // To be called before openPage, because the page starts connecting to the remembered
        // printer as it opens. Without this entry the print button offers the choice of a printer
        // instead.
        Prefs::getInstance().putObject(QStringLiteral("LabelPrinter"),
                                       Json{{"name", "TSC-244"}, {"address", "66:22:B3:0A:0B:0C"}, {"type", 3}});
    }

    QString text(const QString &name) const
    {
        // A missing label gives a placeholder, so a comparison fails with a readable value instead
        // of a null dereference. Inside EXPECT_EVENTUALLY it lets the wait go on until the label
        // turns up.
        auto *l = find<QLabel>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }

    std::unique_ptr<FirmConfigScope> configScope;
    Json templates = Json::array({standardTemplate()});
    PrintLabelPage *page = nullptr;
    std::unique_ptr<QCoro::Task<QVariant>> closed;
};

TEST_F(PrintLabelPageTest, ThreeLabelsShowTheirTemplateCountAndCards)
{
    openPage(threeLabels());
    EXPECT_EQ(text(QStringLiteral("templateName")), QStringLiteral("标准"));
    EXPECT_EQ(text(QStringLiteral("templateSize")), QStringLiteral("宽 40mm 高 30mm"));
    EXPECT_EQ(text(QStringLiteral("modeText")), QStringLiteral("按指令打印"));
    EXPECT_EQ(text(QStringLiteral("modeButtonText")), QStringLiteral("默认"));
    // Two goods; 2 + 3 + 2 labels (the one of -2 pieces counts, though it shows no card).
    EXPECT_EQ(find<SuperRichText>(QStringLiteral("countText"))->text(), QStringLiteral("共 ┋2┋ 款货品 ┋7┋ 张标签"));
    // C-1 and C-2 share goods id 1, so the three lines are two goods.
    EXPECT_EQ(page->goodsCount(), 2);
    ASSERT_EQ(page->printKeys().size(), 2);
    EXPECT_EQ(page->printKeys()[0].copies, 2);
    EXPECT_EQ(page->printKeys()[1].copies, 3);
    // The remembered template is the one loaded.
    EXPECT_EQ(Prefs::getInstance().getInt(QStringLiteral("LabelTemplateId")), 9);
    // 40 mm at 3.6 px/mm with 8 px on either side; no printer remembered.
    EXPECT_EQ(page->previewList()->width(), 160);
    EXPECT_EQ(text(QStringLiteral("printButtonText")), QStringLiteral("选择\n打印机"));
    EXPECT_EQ(find(QStringLiteral("printButton"))->size(), QSize(100, 100));
    EXPECT_FALSE(find(QStringLiteral("printerName")));
    shot(QStringLiteral("print_label_page"));

    // A rebuild of the frame leaves one of everything: 2 + 3 cards, two of them captured.
    page->rebuild();
    QApplication::processEvents();
    // The names are counted over all children, because find() could return the new label and hide
    // an old one left behind by the rebuild.
    EXPECT_EQ(page->findChildren<QLabel *>(QStringLiteral("templateName")).size(), 1);
    EXPECT_EQ(page->findChildren<WidgetsToImage *>().size(), 2);
    EXPECT_EQ(text(QStringLiteral("templateName")), QStringLiteral("标准"));
}

TEST_F(PrintLabelPageTest, CommandModeSendsTheElementsOfEveryLabelWithAQuantity)
{
    rememberPrinter();
    QList<LabelGoods> labels = threeLabels();
    // Quantity 0 adds neither elements nor a copy line, so the job keeps three labels of three
    // lines each. The label of -2 pieces is printed here, with 2 copies, although it has no card;
    // graphic mode leaves it out.
    labels << goods(3, "C-4", 0);
    openPage(labels);
    // The connection starts as the page opens, before a button is pressed. The name reads 正在连接
    // until the script reports the printer as connected.
    EXPECT_EQ(bt.calls.first(), QStringLiteral("connect:66:22:B3:0A:0B:0C"));
    EXPECT_EQ(text(QStringLiteral("printerName")), QStringLiteral("正在连接"));
    bt.connection(BluetoothPrinter::Connection::connected);
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("printerName")), QStringLiteral("TSC-244"));
    EXPECT_EQ(text(QStringLiteral("printButtonText")), QStringLiteral("立即\n打印"));
    press(QStringLiteral("printButton"));
    EXPECT_EVENTUALLY(bt.labelJobs.size() == 1);
    ASSERT_EQ(bt.labelJobs.size(), 1);
    const auto &job = bt.labelJobs.first();
    EXPECT_EQ(job.config.dump(), R"({"width":40,"height":30,"gap":2})");
    EXPECT_EQ(field(job.lines, "type"),
              QStringList({"text", "barcode", "copy", "text", "barcode", "copy", "text", "barcode", "copy"}));
    // The barcode is the goods code it is bound to, the second label has no barcode of its own.
    EXPECT_EQ(field(job.lines, "content"), QStringList({"衬衫", "C-1", "", "衬衫", "C-2", "", "衬衫", "C-3", ""}));
    EXPECT_EQ(field(job.lines, "size"), QStringList({"0", "0", "2", "0", "0", "3", "0", "0", "2"}));
    EXPECT_EQ(field(job.lines, "x"), QStringList({"16", "16", "0", "16", "16", "0", "16", "16", "0"}));
    // 2 + 3 + 2 = 7 labels are well below the number that brings up the question.
    EXPECT_EQ(seam->confirms.size(), 0);
    EXPECT_TRUE(seam->tips.isEmpty());
}

TEST_F(PrintLabelPageTest, GraphicModeSendsOnePictureOfEachDesignWithItsCopies)
{
    // Stored before the page opens, so that it starts in graphic mode. The fixture removes this
    // key, and with the key absent the page prints by commands.
    Prefs::getInstance().putInt(QStringLiteral("labelPrintMode"), 1);
    Prefs::getInstance().putInt(QStringLiteral("labelPrintPixelRatio"), 3);
    Prefs::getInstance().putInt(QStringLiteral("labelPrintThreshold"), 128);
    rememberPrinter();
    openPage(threeLabels());
    EXPECT_EQ(text(QStringLiteral("modeText")), QStringLiteral("所见即所得打印"));
    EXPECT_EQ(text(QStringLiteral("modeButtonText")), QStringLiteral("图形"));
    bt.connection(BluetoothPrinter::Connection::connected);
    press(QStringLiteral("printButton"));
    EXPECT_EVENTUALLY(bt.labelJobs.size() == 1);
    ASSERT_EQ(bt.labelJobs.size(), 1);
    const auto &lines = bt.labelJobs.first().lines;
    // The label of -2 pieces has no card, so it is not printed.
    EXPECT_EQ(field(lines, "type"), QStringList({"image", "copy", "image", "copy"}));
    // The picture has the label's size in printer dots, 40 × 8 by 30 × 8. The stored pixel ratio
    // of 3 does not show in these numbers.
    EXPECT_EQ(field(lines, "width"), QStringList({"320", "0", "320", "0"}));
    EXPECT_EQ(field(lines, "height"), QStringList({"240", "0", "240", "0"}));
    // A design is sent once and the copy line after it says how often to print it: 2 for C-1 and
    // ⌈2.2⌉ = 3 for C-2.
    EXPECT_EQ(field(lines, "size"), QStringList({"0", "2", "0", "3"}));
    const QImage picture = QImage::fromData(QByteArray::fromBase64(field(lines, "content").first().toLatin1()));
    EXPECT_EQ(picture.width(), 320);
    // Made black and white at the threshold.
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) {
            // One pixel in seven is sampled in both directions. A grey between 0 and 255 would
            // mean that a smoothed edge reached the job without being cut at the threshold.
            const int grey = qGray(picture.pixel(x, y));
            ASSERT_TRUE(grey == 0 || grey == 255) << x << "," << y;
        }
}

// Leaving the page while its cards are being captured sends nothing.
TEST_F(PrintLabelPageTest, LeavingDuringAGraphicPrintSendsNothing)
{
    Prefs::getInstance().putInt(QStringLiteral("labelPrintMode"), 1);
    Prefs::getInstance().putInt(QStringLiteral("labelPrintPixelRatio"), 3);
    rememberPrinter();
    openPage(threeLabels());
    bt.connection(BluetoothPrinter::Connection::connected);
    press(QStringLiteral("printButton"));
    // There is no wait between the press and this call, so the page is left while the print run is
    // still under way.
    Routes::inst().back();
    EXPECT_EVENTUALLY(depth() == 1);
    // The run ends by closing its notice.
    EXPECT_EVENTUALLY(ToastHost::toasts().isEmpty());
    // Checked once the notice is gone; before that, an empty list could merely mean that the run
    // had not come to sending yet.
    EXPECT_TRUE(bt.labelJobs.isEmpty());
}

TEST_F(PrintLabelPageTest, PressesWhileConnectingGiveTheToastThenTheDialogThenTheToast)
{
    rememberPrinter();
    openPage(threeLabels());
    EXPECT_EQ(text(QStringLiteral("printButtonText")), QStringLiteral("正在\n连接..."));
    // The script never reports connected, so the three presses meet a pending connection. The
    // false is the answer to the fail dialog, the one its exit button gives.
    seam->answerRoute(false);
    for (int i = 0; i < 3; ++i)
        press(QStringLiteral("printButton"));
    EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList({QStringLiteral("正在连接,请稍后重试..."),
                                                    QStringLiteral("正在连接,请稍后重试...")}));
    ASSERT_EQ(seam->routes.size(), 1);
    EXPECT_EQ(seam->routes[0].name, QStringLiteral("PrintFailDialog"));
    // The count is 1 after three presses: the first press shows the toast, the second opens the
    // dialog, and the third counts from the start again and shows the toast.
    EXPECT_EQ(page->connectTaps(), 1);
    EXPECT_TRUE(bt.labelJobs.isEmpty());
    EXPECT_EQ(top(), page);
}

TEST_F(PrintLabelPageTest, MoreThanAHundredLabelsAskFirst)
{
    rememberPrinter();
    // The two sides of the limit: 100 labels print straight away, 101 bring up the question.
    for (const double qty : {100.0, 101.0}) {
        SCOPED_TRACE(qty);
        bt.labelJobs.clear();
        seam->confirms.clear();
        openPage({goods(1, "C-1", qty)});
        bt.connection(BluetoothPrinter::Connection::connected);
        // The refusal is scripted for 100 labels as well. A question asked one label too early
        // would be declined, no job would come and the wait for it would fail.
        seam->answerConfirm(false);
        press(QStringLiteral("printButton"));
        if (qty > 100) {
            EXPECT_EVENTUALLY(seam->confirms.size() == 1);
            EXPECT_EQ(seam->confirms.value(0), QStringLiteral("标签较多...\n确认一次性打印101张标签？"));
            // A job sent in spite of the refusal gets the chance to show up before the list is
            // checked.
            QApplication::processEvents();
            EXPECT_TRUE(bt.labelJobs.isEmpty());
        } else {
            EXPECT_EVENTUALLY(bt.labelJobs.size() == 1);
            EXPECT_TRUE(seam->confirms.isEmpty());
        }
        Routes::inst().back();
        EXPECT_EVENTUALLY(depth() == 1);
    }
}

TEST_F(PrintLabelPageTest, TheNoPrinterButtonOpensTheLabelPrinterSearch)
{
    openPage(threeLabels());
    // No printer is remembered in this test, so the press leads to the search. Going back without
    // choosing one has to return to the same page.
    press(QStringLiteral("printButton"));
    PrintScanPage *scan = nullptr;
    // The assignment is part of the condition and is repeated at each poll, so scan stays null
    // until the search page is on top.
    EXPECT_EVENTUALLY((scan = qobject_cast<PrintScanPage *>(top())) != nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);
}

TEST_F(PrintLabelPageTest, TheModeSheetStoresGraphicSettingsOnlyWhenGraphicIsTapped)
{
    openPage(threeLabels());
    press(QStringLiteral("modeButton"));
    EXPECT_EVENTUALLY(find(QStringLiteral("labelModeSheet")) != nullptr);
    auto *ratio = find<SliderBarVert>(QStringLiteral("pixelRatioSlider"));
    auto *threshold = find<SliderBarVert>(QStringLiteral("thresholdSlider"));
    ASSERT_TRUE(ratio && threshold);
    // The inner slider counts steps from its lower end, as the moves below show. Step 3 of the
    // ratio is 6, so its 9 divisions span 3 to 12; step 148 of the threshold is 200, so its 198
    // divisions span 52 to 250.
    EXPECT_EQ(ratio->value(), 10);
    EXPECT_EQ(ratio->divisions(), 9);
    EXPECT_EQ(threshold->value(), 128);
    EXPECT_EQ(threshold->divisions(), 198);
    EXPECT_TRUE(find(QStringLiteral("modeTick0")));
    EXPECT_FALSE(find(QStringLiteral("modeTick1")));
    auto *box = find<ExCheckBox>(QStringLiteral("thresholdBox"));
    ASSERT_TRUE(box);
    // An unticked box means no threshold at all, even though the slider beside it shows 128.
    // Ticking it makes the page take up the shown value.
    EXPECT_FALSE(box->value());
    EXPECT_EQ(ratio->valueButton()->text(), QStringLiteral("10"));
    EXPECT_EQ(threshold->valueButton()->text(), QStringLiteral("128"));
    shot(QStringLiteral("print_label_mode_sheet"));

    // The sharpness moves to 6, the darkness box is ticked (128) and moved to 200: nothing stored yet.
    ratio->slider()->setValue(3);
    QTest::mouseClick(box->box(), Qt::LeftButton, {}, box->box()->rect().center());
    EXPECT_EVENTUALLY(page->threshold() == 128);
    threshold->slider()->setValue(148);
    EXPECT_EQ(page->pixelRatio(), 6);
    EXPECT_EQ(page->threshold(), 200);
    EXPECT_TRUE(box->value());
    // getInt gives an empty optional for a key that is not stored. The page already works with 6
    // and 200 while the preferences still hold neither.
    EXPECT_FALSE(Prefs::getInstance().getInt(QStringLiteral("labelPrintPixelRatio")));
    EXPECT_FALSE(Prefs::getInstance().getInt(QStringLiteral("labelPrintThreshold")));

    QWidget *graphic = find(QStringLiteral("modeOption1"));
    ASSERT_TRUE(graphic);
    QLabel *title = nullptr;
    // The press is aimed at the title inside the option, so a press on a child widget has to count
    // for the option as well.
    for (QLabel *l : graphic->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("图形"))
            title = l;
    ASSERT_TRUE(title);
    QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
    EXPECT_EVENTUALLY(find(QStringLiteral("labelModeSheet")) == nullptr);
    // A reference to the one shared instance, so the later reads through it see what the page
    // stores next.
    const Prefs &prefs = Prefs::getInstance();
    EXPECT_EQ(prefs.getInt(QStringLiteral("labelPrintMode")), 1);
    EXPECT_EQ(prefs.getInt(QStringLiteral("labelPrintPixelRatio")), 6);
    EXPECT_EQ(prefs.getInt(QStringLiteral("labelPrintThreshold")), 200);
    EXPECT_EVENTUALLY(text(QStringLiteral("modeButtonText")) == QStringLiteral("图形"));

    // Unticking the darkness and choosing graphic again removes the threshold; "默认" stores only the mode.
    press(QStringLiteral("modeButton"));
    EXPECT_EVENTUALLY(find(QStringLiteral("modeTick1")) != nullptr);
    // The sheet was closed and opened again, so the box found earlier belonged to the old sheet
    // and has to be looked up afresh.
    box = find<ExCheckBox>(QStringLiteral("thresholdBox"));
    QTest::mouseClick(box->box(), Qt::LeftButton, {}, box->box()->rect().center());
    EXPECT_EVENTUALLY(!page->threshold());
    graphic = find(QStringLiteral("modeOption1"));
    QTest::mouseClick(graphic, Qt::LeftButton, {}, QPoint(graphic->width() / 2, 20));
    EXPECT_EVENTUALLY(find(QStringLiteral("labelModeSheet")) == nullptr);
    // The key has to be gone, not left at 200: a missing entry is how the preferences say that no
    // threshold is set.
    EXPECT_FALSE(prefs.getInt(QStringLiteral("labelPrintThreshold")));
    press(QStringLiteral("modeButton"));
    EXPECT_EVENTUALLY(find(QStringLiteral("modeOption0")) != nullptr);
    ratio = find<SliderBarVert>(QStringLiteral("pixelRatioSlider"));
    // Step 9 is the value 12. Choosing 默认 must not store it, so the ratio read below is still the
    // 6 from the earlier graphic choice.
    ratio->slider()->setValue(9);
    QWidget *byCommands = find(QStringLiteral("modeOption0"));
    QTest::mouseClick(byCommands, Qt::LeftButton, {}, QPoint(byCommands->width() / 2, 20));
    EXPECT_EVENTUALLY(find(QStringLiteral("labelModeSheet")) == nullptr);
    EXPECT_EQ(prefs.getInt(QStringLiteral("labelPrintMode")), 0);
    EXPECT_EQ(prefs.getInt(QStringLiteral("labelPrintPixelRatio")), 6);
    EXPECT_EVENTUALLY(text(QStringLiteral("modeText")) == QStringLiteral("按指令打印"));
}

TEST_F(PrintLabelPageTest, TheExpandBoxRecountsAndRedrawsWithoutAsking)
{
    openPage(threeLabels());
    auto *box = find<ExCheckBox>(QStringLiteral("expandBox"));
    // Ticked without anything stored, since the fixture removed the key: expansion is on by
    // default.
    ASSERT_TRUE(box && box->value());
    QTest::mouseClick(box->box(), Qt::LeftButton, {}, box->box()->rect().center());
    EXPECT_EVENTUALLY(!page->expand());
    // With true as the fallback, this passes only if the page has stored false.
    EXPECT_FALSE(Prefs::getInstance().getBool(QStringLiteral("expandLabelQty"), true));
    // Three lines now count one label each. The line of -2 pieces is counted too but has no card,
    // which is why two print keys remain.
    EXPECT_EVENTUALLY_EQ(find<SuperRichText>(QStringLiteral("countText"))->text(),
                         QStringLiteral("共 ┋2┋ 款货品 ┋3┋ 张标签"));
    // One card per design with a quantity, each printed once.
    ASSERT_EQ(page->printKeys().size(), 2);
    EXPECT_EQ(page->printKeys()[1].copies, 1);
    EXPECT_TRUE(seam->confirms.isEmpty());
}

TEST_F(PrintLabelPageTest, TappingTheLabelsOpensTheEditorOnlyWithTheRight)
{
    openPage(threeLabels());
    // The pointer goes from y = 120 over 60 to 20 before the button is let go. The release still
    // lies over the cards, so the distance moved has to tell this drag from a tap.
    QWidget *list = page->previewList()->viewport();
    // A drag over the cards is no tap.
    QTest::mousePress(list, Qt::LeftButton, {}, QPoint(20, 120));
    QTest::mouseMove(list, QPoint(20, 60));
    QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(20, 20));
    // Events are run twice to let an editor opened through a queued call appear before the check
    // that the page is still on top.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(top(), page);

    // The right is switched off and on again under the open page, so it has to be read at the
    // moment of the tap.
    Firm::data.modifyTemplate = false;
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("你没有权限修改打印模板")));
    EXPECT_EQ(top(), page);

    Firm::data.modifyTemplate = true;
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 20));
    LabelTemplatePage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = qobject_cast<LabelTemplatePage *>(top())) != nullptr);
    ASSERT_TRUE(editor);
    // The editor works on the page's own template.
    EXPECT_EQ(&editor->templateData(), &page->labelTemplate());
    // The server gets the same template under a new name before the editor returns true. The new
    // title and exactly one more request show that the page loaded the list again.
    const qsizetype loads = server.requestsTo(QStringLiteral("other/template/label/list")).size();
    templates = Json::array({standardTemplate()});
    templates[0]["name"] = "标准二";
    Routes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY(text(QStringLiteral("templateName")) == QStringLiteral("标准二"));
    EXPECT_EQ(server.requestsTo(QStringLiteral("other/template/label/list")).size(), loads + 1);
}

TEST_F(PrintLabelPageTest, AChosenTemplateIsRememberedAndDrawn)
{
    openPage(threeLabels());
    press(QStringLiteral("moreTemplates"));
    LabelSelectTemplateWidget *picker = nullptr;
    EXPECT_EVENTUALLY((picker = qobject_cast<LabelSelectTemplateWidget *>(top())) != nullptr);
    ASSERT_TRUE(picker);
    // It shows the first label as its sample.
    EXPECT_EQ(picker->args().goods.code, QStringLiteral("C-1"));
    // Id 12 is not in the served list, so the name, size and id checked below have to come from
    // the value that the picker hands back.
    const auto read = LabelTemplateData::fromJson(standardTemplate(12));
    ASSERT_TRUE(read.ok());
    LabelTemplateData chosen = *read;
    chosen.width = 60;
    chosen.name = QStringLiteral("大标签");
    Routes::inst().back(QVariant::fromValue(chosen));
    EXPECT_EVENTUALLY(text(QStringLiteral("templateName")) == QStringLiteral("大标签"));
    EXPECT_EQ(Prefs::getInstance().getInt(QStringLiteral("LabelTemplateId")), 12);
    EXPECT_EQ(text(QStringLiteral("templateSize")), QStringLiteral("宽 60mm 高 30mm"));
    // 60 mm × 3.6 + 16 = 232 pixels. It is awaited, because the preview may be laid out after the
    // title has changed.
    EXPECT_EVENTUALLY(page->previewList()->width() == 60 * 3.6 + 16);
    EXPECT_EQ(page->labelTemplate().id, 12);
}

// The goods picker changes the page's own labels; its save recounts them and redraws the cards.
TEST_F(PrintLabelPageTest, TheGoodsPickerChangesTheQuantitiesInPlace)
{
    openPage(threeLabels());
    press(QStringLiteral("countButton"));
    LabelSelectGoodsWidget *picker = nullptr;
    EXPECT_EVENTUALLY((picker = qobject_cast<LabelSelectGoodsWidget *>(top())) != nullptr);
    ASSERT_TRUE(picker);
    // The same address, so a quantity set through the picker is set in the page's own list. The
    // true handed back carries no data and just makes the page count again: 5 + 3 + 2 = 10.
    ASSERT_EQ(picker->goodsList().get(), &page->labels());
    (*picker->goodsList())[0].qty = 5;
    Routes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY_EQ(find<SuperRichText>(QStringLiteral("countText"))->text(),
                         QStringLiteral("共 ┋2┋ 款货品 ┋10┋ 张标签"));
    ASSERT_EQ(page->printKeys().size(), 2);
    EXPECT_EQ(page->printKeys()[0].copies, 5);
}

TEST_F(PrintLabelPageTest, BluetoothSwitchedOffDropsThePrinterAndSaysSo)
{
    rememberPrinter();
    openPage(threeLabels());
    bt.connection(BluetoothPrinter::Connection::connected);
    EXPECT_TRUE(MobilePrinter::inst().isConnected);
    bt.switchAdapter(BluetoothPrinter::Adapter::off);
    // Both flags are checked before events are run, so the printer has to be dropped while the
    // adapter change is being reported. The button text follows once events have run, and the
    // toast comes later still: it is absent at first and then awaited.
    EXPECT_FALSE(MobilePrinter::inst().isConnected);
    EXPECT_FALSE(MobilePrinter::inst().isConnecting);
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("printButtonText")), QStringLiteral("选择\n打印机"));
    EXPECT_TRUE(toastTexts().isEmpty());
    EXPECT_EVENTUALLY(toastTexts() == QStringList{QStringLiteral("蓝牙没有打开")});

    // Leaving the page ends its subscriptions and the connection.
    bt.calls.clear();
    // The recorded calls were cleared just before, so disconnect and stopScan have to come from
    // leaving the page and not from the adapter being switched off.
    Routes::inst().back();
    EXPECT_EVENTUALLY(bt.calls.contains(QStringLiteral("disconnect")));
    EXPECT_TRUE(bt.calls.contains(QStringLiteral("stopScan")));
}
