/*
 * Checks the statement image from stored preferences to the finished PNG. The first tests read the
 * column settings, the next lay out a hand-filled model without any page, and the last open the
 * page against a scripted server and share, mail, configure, zoom and pan. Settings, model and
 * firm go into a layout, whose rows and rectangles can be examined directly and which is also what
 * gets painted and captured. Preferences, the firm's data, the session and the dialog hooks are
 * shared by the process, so the fixtures set or reset what they use around each test.
 */
#include "pages/report/statement/statement_preview_page.h"

#include "pages/config/email_config_page.h"
#include "pages/route_screen_fixture.h"
#include "services/smtp_client.h"
#include "services/sys_email.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/dialog/send_email_dialog.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/media_picker.h"

#include "pages/report/statement/statement_preview_answers.h"
#include "support/loopback_smtp.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWheelEvent>

#include <cmath>

namespace {

// One character per column for what is shown, one comma-separated number per column for the
// widths, and an object for the firm block. They have to match the keys the page reads and writes.
const QString kConfig = QStringLiteral("statementConfig");
const QString kWidths = QStringLiteral("statementColumnWidth");
const QString kOther = QStringLiteral("statementOtherConfig");

// Called before and after the tests that use these preferences, since a stored column setup
// changes nearly every width and row checked here.
void clearPrefs()
{
    for (const QString &key : {kConfig, kWidths, kOther})
        Prefs::getInstance().remove(key);
}

QList<bool> shownFlags(const StatementPreviewSettings &s)
{
    QList<bool> out;
    for (const StatementColumn &c : s.columns)
        out << c.shown;
    return out;
}

// Reads a flag text by the rule the settings are expected to follow: '1' shows a column, any other
// character hides it.
QList<bool> flagsOf(const char *text)
{
    QList<bool> out;
    for (const char *c = text; *c; ++c)
        out << (*c == '1');
    return out;
}

// The image rendered at its own size.
QImage render(const StatementPreviewLayout &l)
{
    // The image is not filled here, so the white that inkExtent compares with has to come from the
    // layout's own painting. Sizes are rounded up so that a fraction of a pixel at the edge is not
    // cut off.
    QImage image(int(std::ceil(l.width())), int(std::ceil(l.height())), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    l.paint(p, QRectF(0, 0, l.width(), l.height()));
    return image;
}

// The leftmost and rightmost column of a band of the image holding anything but white.
std::pair<int, int> inkExtent(const QImage &image, const QRectF &band)
{
    // A band without ink returns these starting values, lo greater than hi, which callers can test
    // for. With ink, both ends are pixel columns that hold some.
    int lo = image.width(), hi = -1;
    for (int y = int(band.top()); y < int(band.bottom()) && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                lo = qMin(lo, x);
                hi = qMax(hi, x);
            }
    return {lo, hi};
}

} // namespace

// ---- The column table as the preferences give it

struct FlagsCase
{
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char *name;
    // nullopt leaves the preference unset, which is a different case from a stored text that is
    // too short.
    std::optional<QString> stored;
    bool simpleMode;
    const char *shown; // one character per column
};
// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const FlagsCase &c, std::ostream *os)
{
    *os << c.name;
}

class StoredFlagsTest : public ::testing::TestWithParam<FlagsCase>
{
protected:
    // Cleared before as well as after, so that the NothingStored cases really start with nothing
    // stored.
    void SetUp() override { clearPrefs(); }
    void TearDown() override { clearPrefs(); }
};

TEST_P(StoredFlagsTest, GiveTheShownColumns)
{
    if (GetParam().stored)
        Prefs::getInstance().putString(kConfig, *GetParam().stored);
    const StatementPreviewSettings s = StatementPreviewSettings::read(GetParam().simpleMode, QStringLiteral("收款"));
    // An assertion, because a differing length would make the comparison of the flags below hard
    // to read.
    ASSERT_EQ(s.columns.size(), StatementPreviewSettings::kColumnCount);
    EXPECT_EQ(shownFlags(s), flagsOf(GetParam().shown));
}

// For TenFlags a '1' goes in at index 3, the place of the order-time column: 110|0000011 becomes
// 110|1|0000011. A text of eleven characters is taken place by place, and one that is too short is
// dropped whole in favour of the built-in flags.
INSTANTIATE_TEST_SUITE_P(
    Flags, StoredFlagsTest,
    ::testing::Values(FlagsCase{"NothingStored", std::nullopt, false, "11111111000"},
                      FlagsCase{"NothingStoredSimple", std::nullopt, true, "11111111000"},
                      // Written before the order-time column: it shows, the later flags move on.
                      FlagsCase{"TenFlags", QStringLiteral("1100000011"), false, "11010000011"},
                      FlagsCase{"ElevenFlagsAsTheyAre", QStringLiteral("11101111111"), false, "11101111111"},
                      FlagsCase{"TooShortIsTheDefault", QStringLiteral("1"), false, "11111111000"},
                      FlagsCase{"OtherCharactersHide", QStringLiteral("1x1y1z1a1b1"), false, "10101010101"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StatementPreviewSettingsTest, TitlesWidthsAndTheImageWidth)
{
    clearPrefs();
    // With nothing stored, the eight shown widths add up to 500, so the image is 20 + 500 + 8 =
    // 528 wide. The three hidden columns add neither their width nor a line.
    StatementPreviewSettings s = StatementPreviewSettings::read(false, QStringLiteral("收款"));
    QStringList titles;
    for (const StatementColumn &c : s.columns)
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{"日期", "类型", "单据编号", "下单时间", "数量", "金额", "收款", "欠款", "状态",
                                   "备注", "摘要"}));
    // In simple mode column 6 shows the write-offs, so the money title passed in is not used.
    EXPECT_EQ(StatementPreviewSettings::read(true, QStringLiteral("收款")).columns[6].title, QStringLiteral("核销"));
    // The eight shown built-in widths and one line each.
    EXPECT_DOUBLE_EQ(s.imageWidth(), 20 + (45 + 60 + 100 + 60 + 55 + 60 + 60 + 60) + 8);

    // Unreadable parts are 0; columns past the stored parts keep their built-in widths.
    Prefs::getInstance().putString(kWidths, QStringLiteral("50,abc,,70.5"));
    // Read again, because the settings are a copy taken at the time of reading and do not follow
    // the preferences.
    s = StatementPreviewSettings::read(false, QStringLiteral("收款"));
    QList<double> widths;
    for (const StatementColumn &c : s.columns)
        widths << c.width;
    EXPECT_EQ(widths, (QList<double>{50, 0, 0, 70.5, 55, 60, 60, 60, 80, 80, 80}));
    // All eleven widths are written out, so text with gaps comes back complete, with a 0 for each
    // unreadable part. Stored widths leave the flags as they were.
    EXPECT_EQ(s.widthText(), QStringLiteral("50,0,0,70.5,55,60,60,60,80,80,80"));
    EXPECT_EQ(s.flagText(), QStringLiteral("11111111000"));
    clearPrefs();
}

// ---- The image laid out from a model

class StatementPreviewLayoutTest : public BillScreenFixture
{
protected:
    // The base fixture comes first. After that the tests need empty preferences, the date
    // patterns, and a configuration for bill types 1 and 13, the two that are laid out here.
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        clearPrefs();
        TimeUtils::init();
        Firm::billConfigList[1] = billConfig(1, QStringLiteral("已审"));
        Firm::billConfigList[13] = billConfig(13, QStringLiteral("已审"));
        model = std::make_shared<StatementModel>(7, QStringLiteral("客户甲"));
        // These titles turn up in the column heads and the summary, for instance "本期 收款".
        model->moneyTitle = QStringLiteral("收款");
        model->totalTitle = QStringLiteral("销售");
    }
    void TearDown() override
    {
        clearPrefs();
        BillScreenFixture::TearDown();
    }

    // Builds from the model as it is at the moment of the call, so a test has to finish changing
    // the model and its settings first. The firm's name and phone matter only when the settings
    // show the firm block.
    StatementPreviewLayout layout(const StatementPreviewSettings &s,
                                  const StatementPreviewLayout::Firm &firm = {"栎川商行", "0571-1234567"}) const
    {
        return StatementPreviewLayout::build(*model, s, firm);
    }
    // Passes the model's own mode and title, because the meaning and the head of column 6 depend
    // on them.
    StatementPreviewSettings settings() const
    {
        return StatementPreviewSettings::read(model->simpleMode, model->moneyTitle);
    }

    std::shared_ptr<StatementModel> model;
};

TEST_F(StatementPreviewLayoutTest, BillRowsGoodsRowsAndTotals)
{
    // One bill for each sign of the remaining debt: 100 - 30 is written +70, 50 - 50 is 0 without
    // a sign, and 20 - 25 is -5. The first alone has goods lines.
    model->billList = {
        previewBill(1, "2026-03-01", 100, 30, 0, 3),
        previewBill(13, "2026-03-02", 50, 50, 0, 0),
        previewBill(1, "2026-03-03", 20, 25, 0, 0),
    };
    // The order time appears as month and day alone, 02-27. The next bill's text is no time at all
    // and has to give an empty cell instead of an error.
    model->billList[0].accountTime = QStringLiteral("2026-02-27 10:20:00");
    model->billList[1].accountTime = QStringLiteral("not a time");
    // 2 makes the status cell read 已结清, while the first bill, which leaves the field alone, reads
    // 未结算.
    model->billList[2].billSettle = 2;
    // The sums of the three bills: 100 + 50 + 20, 30 + 50 + 25 and 70 + 0 - 5. The last row is
    // expected to show them.
    model->currTotal = 170;
    model->currMoney = 105;
    model->currDebt = 65;
    StatementPreviewSettings s = settings();
    // Hidden by default, so it has to be switched on for the settlement state to be laid out as a
    // normal column.
    s.columns[8].shown = true; // 状态
    const StatementPreviewLayout l = layout(s);

    QList<StatementRowKind> kinds;
    for (const StatementGridRow &r : l.rows())
        kinds << r.kind;
    using K = StatementRowKind;
    EXPECT_EQ(kinds, (QList<K>{K::Header, K::Bill, K::Goods, K::Goods, K::Goods, K::Bill, K::Bill, K::Totals}));
    // The first nine columns, which leaves out 备注 and 摘要 at the end.
    const auto cells = [&](int row) { return l.rows().at(row).cells.mid(0, 9); };
    EXPECT_EQ(cells(1), (QStringList{"03-01", "单据1", "B1", "02-27", "3", "100", "30", "+70", "未结算"}));
    // A goods line uses the bill's columns for other things: code, name and specification stand
    // under type, bill number and order time, and the quantity has its unit attached. The debt and
    // status cells stay empty.
    EXPECT_EQ(cells(2), (QStringList{"", "G1", "货品1", "规格1", "1个", "10", "5", "", ""}));
    // Money bills have no settlement state; an unreadable order time is left out; no debt, no sign.
    EXPECT_EQ(cells(5), (QStringList{"03-02", "单据13", "B13", "", "", "50", "50", "0", ""}));
    EXPECT_EQ(cells(6), (QStringList{"03-03", "单据1", "B1", "", "", "20", "25", "-5", "已结清"}));
    EXPECT_EQ(cells(7), (QStringList{"合计", "", "", "", "", "170", "105", "65", ""}));
    // Rows 2 to 4 are the goods of the first bill; the mark belongs to the last of them alone.
    EXPECT_FALSE(l.rows().at(2).lastGoods);
    EXPECT_TRUE(l.rows().at(4).lastGoods);
    EXPECT_EQ(l.title(), QStringLiteral("客户甲对账单"));
    // The model has neither a start nor an end date here, which reads as the whole time.
    EXPECT_EQ(l.period(), QStringLiteral("账期：全部时间"));
    EXPECT_EQ(l.summary().at(1).first, QStringLiteral("本期 销售"));
    EXPECT_EQ(l.summary().at(2).first, QStringLiteral("本期 收款"));
}

TEST_F(StatementPreviewLayoutTest, SimpleModeShowsWriteOffsAndSubtractsThem)
{
    // Has to be set before settings() is called, which reads the mode from the model.
    model->simpleMode = true;
    // Column 6 takes the write-off of 20 instead of the cash of 30, and the debt subtracts both:
    // 100 - 30 - 20 = 50.
    model->billList = {previewBill(1, "2026-03-01", 100, 30, 20, 0)};
    model->writeMoneySum = 20;
    model->currMoney = 30;
    StatementPreviewSettings s = settings();
    s.columns[6].shown = true;
    const StatementPreviewLayout l = layout(s);
    EXPECT_EQ(l.rows().at(0).cells.at(6), QStringLiteral("核销"));
    EXPECT_EQ(l.rows().at(1).cells.at(6), QStringLiteral("20"));
    EXPECT_EQ(l.rows().at(1).cells.at(7), QStringLiteral("+50"));
    // From writeMoneySum, not from currMoney; the two differ here, so a mix-up would show as 30.
    EXPECT_EQ(l.rows().last().cells.at(6), QStringLiteral("20"));
}

TEST_F(StatementPreviewLayoutTest, AHiddenColumnIsZeroWideInEveryRowAndNarrowsTheImage)
{
    model->billList = {previewBill(1, "2026-03-01", 100, 30, 0, 2)};
    StatementPreviewSettings s = settings();
    const double before = layout(s).width();
    s.columns[2].shown = false; // 单据编号, 100 wide
    const StatementPreviewLayout l = layout(s);
    // The column's 100 and the one line that went with it.
    EXPECT_DOUBLE_EQ(l.width(), before - 101);
    ASSERT_EQ(l.rows().size(), 5); // header, bill, two goods lines, totals
    // Header, bill, goods and totals rows are all checked, because a single row that kept the old
    // width would break the grid.
    for (int row = 0; row < l.rows().size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(l.cellRect(row, 2).width(), 0);
        // Column numbers stay those of the full table. The hidden column has no line of its own,
        // so one line is all that separates its neighbours.
        EXPECT_EQ(l.cellRect(row, 3).left(), l.cellRect(row, 1).right() + 1);
        EXPECT_EQ(l.cellRect(row, 1).width(), 60);
    }
}

TEST_F(StatementPreviewLayoutTest, GoodsLinesFromTheHundredthBecomeOneNote)
{
    // One bill on each side of the limit: 100 lines give 99 rows and a note that replaces the last
    // one, 99 lines give 99 rows and no note.
    model->billList = {previewBill(1, "2026-03-01", 100, 30, 0, 100), previewBill(1, "2026-03-02", 1, 0, 0, 99)};
    const StatementPreviewLayout l = layout(settings());
    int goods = 0, notes = 0;
    for (const StatementGridRow &r : l.rows()) {
        goods += r.kind == StatementRowKind::Goods;
        notes += r.kind == StatementRowKind::GoodsNote;
    }
    EXPECT_EQ(goods, 99 + 99);
    EXPECT_EQ(notes, 1);
    // Behind the header, the first bill's own row and its 99 goods lines, which makes index 101.
    const StatementGridRow &note = l.rows().at(1 + 1 + 99);
    EXPECT_EQ(note.kind, StatementRowKind::GoodsNote);
    EXPECT_EQ(note.note, QStringLiteral("本单明细超过100行,超出部分已省略"));
    // The note fills the grid from side to side: the image's width less the margins of 20 and one
    // line.
    EXPECT_EQ(l.cellRect(1 + 1 + 99, 0).width(), l.width() - 20 - 1);
    // The second bill's 99 lines end on its last line.
    EXPECT_TRUE(l.rows().at(l.rows().size() - 2).lastGoods);
}

TEST_F(StatementPreviewLayoutTest, AFullPageOfBillsEndsInTheCountNote)
{
    // Around the limit of 100. The note already appears at exactly 100, where a full page may have
    // left older bills out.
    for (const int count : {99, 100, 101}) {
        SCOPED_TRACE(count);
        // The model is shared by the three rounds, so the bills of the previous one have to go.
        model->billList.clear();
        for (int i = 0; i < count; ++i)
            model->billList << previewBill(1, "2026-03-01", 1, 0, 0, 0);
        const StatementPreviewLayout l = layout(settings());
        const QList<StatementGridRow> &rows = l.rows();
        // Totals are always the last row here, so the note, if there is one, is the last but one.
        const bool noted = rows.at(rows.size() - 2).kind == StatementRowKind::CountNote;
        EXPECT_EQ(noted, count >= 100);
        // Header, bills, the possible note and the totals: 101, 103 and 104 rows. The layout adds
        // the note but does not drop the 101st bill.
        EXPECT_EQ(rows.size(), 1 + count + (count >= 100 ? 1 : 0) + 1);
        EXPECT_EQ(rows.last().kind, StatementRowKind::Totals);
        if (noted)
            EXPECT_EQ(rows.at(rows.size() - 2).note, QStringLiteral("提示：最多只能显示近期 100 张历史单据数据..."));
    }
}

TEST_F(StatementPreviewLayoutTest, TheFirmBlockFollowsTheAlignment)
{
    StatementPreviewSettings s = settings();
    // Off by default, and then the block takes up no space at all.
    EXPECT_TRUE(layout(s).firmRect().isEmpty());
    s.showFirm = true;
    struct Case
    {
        int align;
        Qt::Alignment expected;
    };
    // 5 is neither of the other two values and still lands on the right, so an unexpected stored
    // number gives a usable position.
    for (const Case &c : {Case{0, Qt::AlignLeft}, Case{1, Qt::AlignHCenter}, Case{5, Qt::AlignRight}}) {
        SCOPED_TRACE(c.align);
        s.align = c.align;
        const StatementPreviewLayout l = layout(s);
        EXPECT_EQ(l.firmAlignment(), c.expected);
        const QRectF block = l.firmRect();
        ASSERT_FALSE(block.isEmpty());
        // The firm block is the last part of the image, with 20 below it.
        EXPECT_DOUBLE_EQ(l.height(), block.bottom() + 20);
        // Where the firm's name and phone are drawn.
        const QImage shown = render(l);
        shown.save(artefactPath(QStringLiteral("statement_preview_firm_%1.png").arg(c.align)));
        // Starts a little below the block's top, so that anything drawn right at its edge is not
        // taken for text. For a band without ink lo exceeds hi, which the next line catches.
        const auto [lo, hi] = inkExtent(shown, block.adjusted(0, 5, 0, 0));
        ASSERT_LE(lo, hi);
        const double leftGap = lo - block.left(), rightGap = block.right() - hi;
        if (c.expected == Qt::AlignLeft)
            EXPECT_LT(leftGap, 3);
        else if (c.expected == Qt::AlignRight)
            EXPECT_LT(rightGap, 3);
        else
            EXPECT_LT(std::abs(leftGap - rightGap), 4);
        // The text has to be much narrower than the block. If it filled the block, both gaps would
        // be small and any alignment would pass.
        EXPECT_GT(std::max(leftGap, rightGap), 100);
    }
}

TEST_F(StatementPreviewLayoutTest, ATallImageStepsTheRatioDownUntilItFits)
{
    for (int i = 0; i < 3; ++i)
        model->billList << previewBill(1, "2026-03-01", 1, 0, 0, 2);
    // Shared, because the capture takes its layout as a shared pointer to const.
    auto l = std::make_shared<const StatementPreviewLayout>(layout(settings()));
    // The pixel count at a ratio, rounded as the finished image is: first the layout's size up to
    // whole units, then the product. Other rounding could miss the exact limits tested below.
    const auto pixels = [&](int r) {
        return qint64(std::ceil(std::ceil(l->width()) * r)) * qint64(std::ceil(std::ceil(l->height()) * r));
    };
    struct Case
    {
        qint64 limit;
        int ratio;
    };
    // A limit equal to the pixel count still allows that ratio, as 6 and 3 show. One pixel less
    // than ratio 2 needs leaves ratio 1.
    for (const Case &c : {Case{pixels(6), 6}, Case{pixels(3), 3}, Case{pixels(2) - 1, 1}}) {
        SCOPED_TRACE(c.ratio);
        const Result<StatementPng> png = captureStatementPng(l, c.limit);
        ASSERT_TRUE(png);
        EXPECT_EQ(png.value().pixelRatio, c.ratio);
        // Decoded from the bytes, so that the size checked is that of the written PNG and not a
        // reported one.
        const QImage read = QImage::fromData(png.value().bytes, "PNG");
        EXPECT_EQ(read.size(), QSize(int(std::ceil(l->width())) * c.ratio, int(std::ceil(l->height())) * c.ratio));
    }
    // Not even ratio 1 fits, and the capture gives a failure instead of an image.
    EXPECT_FALSE(captureStatementPng(l, pixels(1) - 1));
}

// ---- The page against the stand-in

class StatementPreviewPageTest : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        clearPrefs();
        TimeUtils::init();
        Firm::billConfigList[1] = billConfig(1, QStringLiteral("已审"));
        model = std::make_shared<StatementModel>(7, QStringLiteral("客户甲"));
        model->moneyTitle = QStringLiteral("收款");
        model->totalTitle = QStringLiteral("销售");
        // Three bills with two goods lines each. The page loads them on opening, so the answer has
        // to be scripted before openPreview.
        server.onJson("GET", "report/statement/detail", previewAnswer(3, 2));
        // Lets the saving of an address entered for the partner succeed.
        server.onJson("PUT", "base/tp/list", Json{{"retCode", 0}, {"msg", "ok"}, {"data", Json::object()}});
    }
    void TearDown() override
    {
        // The scripted hooks capture the fixture or a test's locals, so they must not outlive the
        // test.
        fileDialogSeam() = FileDialogSeam{};
        SysEmail::hooks() = SysEmail::Hooks{};
        // The session is changed by taking a copy, altering it and setting it back; the mailbox a
        // test put in would otherwise stay for the next one.
        Session s = session();
        s.mail = {};
        setSession(std::move(s));
        clearPrefs();
        RouteScreenFixture::TearDown();
    }

    // Opens the page on the shared model and waits for its load. The extra event turns let pending
    // layout and paint work finish before a test measures anything. The window is narrower than
    // the 528 the image has with built-in columns, which the panning test depends on.
    StatementPreviewPage *openPreview()
    {
        auto *page = openScreen(new StatementPreviewPage(model), {.width = 480});
        EXPECT_EVENTUALLY(page && page->loaded());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    // The firm's mailbox, in the login state and in the session the mail code reads.
    void useMailbox(int port)
    {
        Firm::data.email = QStringLiteral("shop@example.test");
        Firm::data.smtpHost = QStringLiteral("127.0.0.1");
        Firm::data.smtpPort = port;
        Firm::data.smtpPassword = QStringLiteral("right-secret");
        Firm::data.firmName = QStringLiteral("栎川测试商行");
        Session s = session();
        s.mail =
            EmailSettings{Firm::data.email, Firm::data.smtpHost, port, Firm::data.smtpPassword, Firm::data.firmName};
        setSession(std::move(s));
    }

    // What the save dialog was offered, one entry per call, and what it answers. An empty answer
    // stands for a dismissed dialog.
    QStringList shareProposals;
    QString shareAnswer;
    void scriptSaveDialog()
    {
        // Reads shareAnswer when the dialog is asked for, so a test can script once and change the
        // answer between two clicks.
        fileDialogSeam().saveFile = [this](QString, QString proposed, QString) -> QCoro::Task<QString> {
            shareProposals << proposed;
            // A copy: the task takes what it returns.
            const QString answer = shareAnswer;
            co_return answer;
        };
    }

    std::shared_ptr<StatementModel> model;
};

TEST_F(StatementPreviewPageTest, ReloadsTheFirstHundredBillsUnlessTheModelIsLoading)
{
    StatementPreviewPage *page = openPreview();
    ASSERT_NE(page, nullptr);
    const auto asked = sent("GET", "report/statement/detail");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("page"), QStringLiteral("1"));
    EXPECT_EQ(asked[0].query.queryItemValue("page_size"), QStringLiteral("100"));
    EXPECT_EQ(asked[0].query.queryItemValue("tp_id"), QStringLiteral("7"));
    EXPECT_EQ(model->billList.size(), 3);
    EXPECT_GT(ui->toastsDismissed, 0);
    ASSERT_NE(page->shownLayout(), nullptr);
    // The header, three bills with their own row and two goods lines each, and the totals: 11
    // rows.
    EXPECT_EQ(page->shownLayout()->rows().size(), 1 + 3 * 3 + 1);
    EXPECT_EQ(page->width(), 480);
    page->grab().save(artefactPath(QStringLiteral("statement_preview_page.png")));
    Routes::inst().back();
    // The first page has to be gone before the second opens, so that what follows is about the new
    // one.
    EXPECT_EVENTUALLY(outcome->closed);

    // A load the caller started is left to run: no second request, the image shows what it holds.
    model->loading = true;
    page = openPreview();
    ASSERT_NE(page, nullptr);
    // Still the one request of the first page.
    EXPECT_EQ(sent("GET", "report/statement/detail").size(), 1);
    EXPECT_EQ(page->shownLayout()->rows().size(), 1 + 3 * 3 + 1);
    // Set by hand above, with no load behind it that would clear it.
    model->loading = false;
}

TEST_F(StatementPreviewPageTest, ShareWritesThePngThroughTheSaveDialog)
{
    QTemporaryDir dir;
    StatementPreviewPage *page = openPreview();
    ASSERT_NE(page, nullptr);
    scriptSaveDialog();

    // Dismissed: nothing is written and nothing is told.
    shareAnswer.clear();
    click(visible(QStringLiteral("previewShare")));
    // The dialog is reached after the image has been built, so its proposal shows that the first
    // half of the work is done; the event turn then lets the page act on the empty answer.
    EXPECT_EVENTUALLY_EQ(shareProposals.size(), 1);
    QApplication::processEvents();
    EXPECT_TRUE(ui->tips.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // The image is built before the place is asked for, so this notice appears even when the
    // dialog is dismissed.
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("正在构建图片......")));

    shareAnswer = dir.filePath(QStringLiteral("statement.png"));
    click(visible(QStringLiteral("previewShare")));
    // The tip comes after the writing, so the file can be read once it is there.
    EXPECT_EVENTUALLY_EQ(ui->tips.size(), 1);
    EXPECT_EQ(ui->tips.value(0), QStringLiteral("导出成功，文件存放到：\n") + shareAnswer);
    ASSERT_EQ(shareProposals.size(), 2);
    // Customer, 对账单 and a random version 4 UUID: the fixed 4 and the [89ab] are that format's
    // version and variant digits. The random part keeps two shares of one statement from proposing
    // the same name.
    const QRegularExpression name(QStringLiteral("^客户甲对账单[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                                 "[0-9a-f]{12}\\.png$"));
    EXPECT_TRUE(name.match(shareProposals[1]).hasMatch()) << shareProposals[1].toStdString();
    EXPECT_NE(shareProposals[0], shareProposals[1]);

    const QImage read(shareAnswer, "PNG");
    // Built anew from the page's current model and settings to learn the size to expect.
    const auto l = page->buildLayout();
    ASSERT_FALSE(read.isNull());
    // A statement this short fits at the highest ratio, 6.
    EXPECT_EQ(read.size(), QSize(int(std::ceil(l->width())) * 6, int(std::ceil(l->height())) * 6));
    read.scaled(read.size() / 3).save(artefactPath(QStringLiteral("statement_preview_image.png")));
}

TEST_F(StatementPreviewPageTest, AnImageThatCannotBeBuiltIsToldAndNotOffered)
{
    StatementPreviewPage *page = openPreview();
    ASSERT_NE(page, nullptr);
    scriptSaveDialog();
    // 100 pixels are fewer than the image has even at ratio 1, so each capture from here on fails.
    page->setCaptureLimit(100);
    click(visible(QStringLiteral("previewShare")));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("分享失败: 对账单太长，图片无法生成")));
    EXPECT_TRUE(shareProposals.isEmpty());

    // Mailbox and recipient are both filled in, so that mailing gets past its two questions and on
    // to the image.
    useMailbox(465);
    model->email = QStringLiteral("buyer@example.test");
    int dialogs = 0;
    // Counts the calls; the empty answer stands for a dialog that sent nothing.
    SysEmail::hooks().mailDialog = [&dialogs](const MailDraft &, QObject *) -> QCoro::Task<QString> {
        ++dialogs;
        co_return QString();
    };
    // Sharing has just left the same message behind. Without clearing it the wait below would
    // succeed before mailing had done anything.
    ui->toasts.clear();
    click(visible(QStringLiteral("previewMail")));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("分享失败: 对账单太长，图片无法生成")));
    EXPECT_EQ(dialogs, 0);
}

TEST_F(StatementPreviewPageTest, ADeclinedAddressBuildsAndSendsNothing)
{
    StatementPreviewPage *page = openPreview();
    ASSERT_NE(page, nullptr);
    // With the sender's side complete, the question that follows can only be about the recipient.
    useMailbox(465);
    int dialogs = 0;
    SysEmail::hooks().mailDialog = [&dialogs](const MailDraft &, QObject *) -> QCoro::Task<QString> {
        ++dialogs;
        co_return QString();
    };
    // Blanks count as no address, and afterwards the model is expected to hold an empty text.
    model->email = QStringLiteral("  ");
    ui->toasts.clear();
    ui->answerConfirm(false);
    click(visible(QStringLiteral("previewMail")));
    EXPECT_EVENTUALLY_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(ui->confirms.value(0), QStringLiteral("客户甲资料没有填写电子邮箱，是否立即输入？"));
    // There is no event to wait for when nothing should happen, so a few turns give a wrong
    // continuation the chance to show itself.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("正在构建图片......")));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(sent("PUT", "base/tp/list").isEmpty());
    EXPECT_EQ(model->email, QString());

    // Entered, the address is kept on the model and saved to the partner, and the mail dialog opens.
    ui->answerConfirm(true);
    ui->answerInput(QStringLiteral("buyer@example.test"));
    click(visible(QStringLiteral("previewMail")));
    EXPECT_EVENTUALLY_EQ(dialogs, 1);
    // Checked once the dialog is open, by which time the model already has the address; the saving
    // to the partner may finish later and is waited for.
    EXPECT_EQ(model->email, QStringLiteral("buyer@example.test"));
    EXPECT_EVENTUALLY_EQ(sent("PUT", "base/tp/list").size(), 1);
}

TEST_F(StatementPreviewPageTest, WithoutASenderMailboxTheSettingsAreOffered)
{
    StatementPreviewPage *page = openPreview();
    ASSERT_NE(page, nullptr);
    Firm::data.email = QStringLiteral("shop@example.test");
    Firm::data.smtpHost = QStringLiteral("smtp.example.test");
    // Address and host are given and the password alone is missing, which is enough for the
    // mailbox to count as not set up.
    Firm::data.smtpPassword.clear();
    ui->answerConfirm(false);
    click(visible(QStringLiteral("previewMail")));
    EXPECT_EVENTUALLY_EQ(ui->confirms.size(), 1);
    EXPECT_EQ(ui->confirms.value(0), QStringLiteral("您还没有配置好您的发件人邮箱，请先去 系统 -> 邮箱配置 进行配置"));
    QApplication::processEvents();
    // Declining leaves the user on the preview.
    EXPECT_EQ(Routes::inst().navigatorKey()->top(), page);

    ui->answerConfirm(true);
    click(visible(QStringLiteral("previewMail")));
    EXPECT_EVENTUALLY(qobject_cast<EmailConfigPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    // The mailbox is checked before the image is built, so no time goes into a picture that cannot
    // be sent.
    EXPECT_FALSE(toastTexts().contains(QStringLiteral("正在构建图片......")));
}

TEST_F(StatementPreviewPageTest, TheMailReachesTheServerWithASlashedPeriod)
{
    // A real SMTP server on the local machine that knows this one account. Its address and
    // password have to equal those in useMailbox.
    LoopbackSmtp smtp(QStringLiteral("shop@example.test"), QStringLiteral("right-secret"));
    ASSERT_GT(smtp.port(), 0) << "the SMTP test server did not start";
    // The connection is encrypted, and the client has to accept the test server's own certificate
    // authority for it to succeed.
    SmtpClient::setExtraCaFileForTest(smtp.caFile());
    QTemporaryDir media;
    QFile::setPermissions(media.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SysEmail::hooks().mediaDir = [&media] { return media.path(); };
    // Passes the draft on to the real dialog, so that the test presses the button a user would
    // press.
    SysEmail::hooks().mailDialog = [](const MailDraft &draft, QObject *screen) {
        return SendEmailDialog::ask(draft, screen);
    };
    // The port is known only now that the server is running.
    useMailbox(smtp.port());
    configScope->change([](FirmConfigValues &v) { v.dateFormat = QStringLiteral("dd/MM/yyyy"); });
    // SetUp has already initialised the dates with the earlier pattern, so this has to run again
    // after the change and before the page is laid out.
    TimeUtils::init();
    model->startDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    model->endDate = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    model->email = QStringLiteral("buyer@example.test");

    StatementPreviewPage *page = openPreview();
    ASSERT_NE(page, nullptr);
    // Dates of the bills go without their year in the firm's pattern.
    EXPECT_EQ(page->shownLayout()->rows().at(1).cells.at(0), QStringLiteral("01/03"));
    click(visible(QStringLiteral("previewMail")));
    SendEmailDialog *dialog = nullptr;
    // Searched from the window, since the dialog need not be a child of the page.
    EXPECT_EVENTUALLY((dialog = root()->window()->findChild<SendEmailDialog *>()) != nullptr && dialog->isVisible());
    ASSERT_NE(dialog, nullptr);
    QPushButton *send = nullptr;
    // The button is found by its label. If no label matches, the pointer stays null and the
    // assertion below stops the test.
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("发送邮件"))
            send = b;
    ASSERT_NE(send, nullptr);
    dialog->grab().save(artefactPath(QStringLiteral("statement_preview_mail.png")));
    click(send);
    // The mail goes out through TLS on loopback, which takes a while on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ui->tips.isEmpty(); }, 30000));
    EXPECT_EQ(ui->tips.value(0), QStringLiteral("邮件已成功发送到buyer@example.test"));
    EXPECT_EVENTUALLY(!smtp.received().isEmpty());
    ASSERT_EQ(smtp.received().size(), 1);
    // The part of the received entry's name before the first dot is the number under which the
    // server hands out the parsed message.
    const Json m = smtp.message(smtp.received().first().section('.', 0, 0).toInt());
    ASSERT_TRUE(m.is_object());
    // The subject keeps the slashes of the firm's date pattern. In the attachment's name they
    // become dashes, since a slash there would separate directories.
    const QString subject = QStringLiteral("客户甲 01/03/2026 ~ 31/03/2026 对账单");
    EXPECT_EQ(QString::fromStdString(m["subject"].get<std::string>()), subject);
    EXPECT_EQ(m["to"], "buyer@example.test");
    ASSERT_EQ(m["attachments"].size(), 1u);
    const Json &a = m["attachments"][0];
    EXPECT_EQ(QString::fromStdString(a["filename"].get<std::string>()),
              QStringLiteral("客户甲 01-03-2026 ~ 31-03-2026 对账单.png"));
    // The attachment arrives as base64. Decoding it back into an image shows that the bytes
    // survived the journey, and its size that it is the full capture at ratio 6.
    const QImage png =
        QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(a["data"].get<std::string>())), "PNG");
    const auto l = page->buildLayout();
    EXPECT_EQ(png.size(), QSize(int(std::ceil(l->width())) * 6, int(std::ceil(l->height())) * 6));
    // A static setting of the client, so the test server's authority is taken out again for the
    // tests that follow.
    SmtpClient::setExtraCaFileForTest({});
}

TEST_F(StatementPreviewPageTest, ConfigurationEditsAtOnceAndStoresOnlyOnSave)
{
    StatementPreviewPage *page = openPreview();
    ASSERT_NE(page, nullptr);
    // Taken before any edit. It is compared twice: unchanged after closing, wider after saving.
    const double before = page->shownLayout()->width();
    click(visible(QStringLiteral("previewConfig")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("previewConfigDialog")) != nullptr);
    visible(QStringLiteral("previewConfigDialog"))
        ->grab()
        .save(artefactPath(QStringLiteral("statement_preview_config.png")));
    // Column 8, the status, is hidden by default, so one click shows it.
    click(visible(QStringLiteral("previewColumnCheck8")));
    EXPECT_TRUE(page->settings().columns[8].shown);
    auto *width = visible<TextEditor>(QStringLiteral("previewColumnWidth0"));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->text(), QStringLiteral("45"));
    width->field()->setFocus();
    // Selects the old 45 so that the typing replaces it; otherwise the digits would be added to
    // it.
    QTest::keyClick(width->field(), Qt::Key_A, Qt::ControlModifier);
    typeText(width->field(), QStringLiteral("70.5"));
    // The settings follow the typing, without waiting for the field to lose focus or the dialog to
    // close.
    EXPECT_EQ(page->settings().columns[0].width, 70.5);
    click(visible(QStringLiteral("previewConfigClose")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("previewConfigDialog")) == nullptr);
    // Closed without saving: kept in the working settings, stored nowhere, not yet drawn.
    EXPECT_FALSE(Prefs::getInstance().getString(kConfig).has_value());
    EXPECT_FALSE(Prefs::getInstance().getString(kWidths).has_value());
    // The page keeps drawing the layout built earlier, although its settings have already moved
    // on.
    EXPECT_EQ(page->shownLayout()->width(), before);
    EXPECT_TRUE(page->settings().columns[8].shown);

    click(visible(QStringLiteral("previewConfig")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("previewConfigDialog")) != nullptr);
    // The second visit adds the firm block to the edits kept from the first, so the save below has
    // to store both.
    click(visible<ExCheckBox>(QStringLiteral("previewShowFirm")));
    click(visible(QStringLiteral("previewAlign2")));
    click(visible(QStringLiteral("previewConfigSave")));
    // Stored once the dialog has gone.
    EXPECT_EVENTUALLY(Prefs::getInstance().getString(kConfig).has_value());
    // The built-in eight columns plus the status from the first visit.
    EXPECT_EQ(Prefs::getInstance().getString(kConfig), QStringLiteral("11111111100"));
    EXPECT_EQ(Prefs::getInstance().getString(kWidths), QStringLiteral("70.5,60,100,60,55,60,60,60,80,80,80"));
    EXPECT_EQ(Prefs::getInstance().getObject(kOther), (Json{{"show_firm", true}, {"align", 2}}));
    // The first column grew from 45 to 70.5, which is 25.5, and the status column brings its 80
    // and one line.
    EXPECT_DOUBLE_EQ(page->shownLayout()->width(), before + 25.5 + 81);
    EXPECT_FALSE(page->shownLayout()->firmRect().isEmpty());
}

TEST_F(StatementPreviewPageTest, TheViewerZoomsBetweenHalfAndTwiceAndPans)
{
    StatementPreviewPage *page = openPreview();
    ASSERT_NE(page, nullptr);
    // Found by object name among the page's children; scale and offset belong to the viewer, not
    // to the page.
    auto *viewer = page->findChild<StatementPreviewViewer *>(QStringLiteral("previewViewer"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->scale(), 1);
    // Not squeezed: the image with its margins is wider than the 480-wide window.
    EXPECT_GT(page->shownLayout()->width() + 2 * StatementPreviewViewer::kMargin, viewer->width());

    const QPointF centre = QRectF(viewer->rect()).center();
    // One wheel notch is 120 units of angle. A negative count turns the other way, and the
    // position stays the viewer's centre.
    const auto turn = [&](int notches, Qt::KeyboardModifiers mods) {
        QWheelEvent e(centre, viewer->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer, &e);
    };
    // More notches than needed, to run into the upper bound and stay there. The 40 in the other
    // direction cross the whole range to the lower one.
    for (int i = 0; i < 20; ++i)
        turn(1, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer->scale(), StatementPreviewViewer::kMaxScale);
    for (int i = 0; i < 40; ++i)
        turn(-1, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer->scale(), StatementPreviewViewer::kMinScale);
    // Back to natural size, so that a pixel of dragging is a pixel of the image in the sums below.
    viewer->zoomAt(1, centre);

    // A drag to the left shows more of the right-hand side, up to the image's edge.
    const QPoint from = viewer->rect().center();
    const double start = viewer->offset().x();
    QTest::mousePress(viewer, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewer, from - QPoint(50, 0));
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, from - QPoint(50, 0));
    // The offset is how far the view has moved into the image, so dragging the content 50 to the
    // left raises it by 50.
    EXPECT_DOUBLE_EQ(viewer->offset().x(), start + 50);
    QTest::mousePress(viewer, Qt::LeftButton, {}, from);
    // Much further than there is image left. The offset stops where the right margin meets the
    // viewer's edge: image plus both margins, less the viewer's width.
    QTest::mouseMove(viewer, from - QPoint(1000, 0));
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, from - QPoint(1000, 0));
    EXPECT_DOUBLE_EQ(viewer->offset().x(),
                     page->shownLayout()->width() + 2 * StatementPreviewViewer::kMargin - viewer->width());
}
