#include "print/print_bill_page.h"

#include "model/bill/bill_fixture.h"
#include "model/bill/bm.h"
#include "model/bill_list_model.h"
#include "model/print_model.h"
#include "print/phone_print_fixture.h"
#include "print/receipt_output.h"
#include "print/template/print_select_template_page.h"
#include "services/image_utils.h"
#include "services/smtp_client.h"
#include "services/sys_email.h"
#include "support/loopback_mail.h"
#include "util/device_utils.h"
#include "util/firm_config_scope.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/send_email_dialog.h"
#include "widgets/media/image_capture.h"
#include "widgets/media/media_picker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGestureEvent>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// The same type is written as the string "4" in the template replies and is the key under which
// SetUp registers the name 销售单. That name then turns up as the PDF's file name, the mail's subject
// and the picture's attachment name.
constexpr qint64 kSalesType = 4;
constexpr qint64 kBillId = 77;
// Rows enough for a bill taller than the phone's list.
constexpr int kTallRows = 40;

// A "field" cell names a property of the bill in key and leaves the label empty: key "code" prints
// XS-0077 for the bill of openBill. A "text" cell does the reverse, with an empty key and its
// fixed words in label.
Json textField(const char *type, const char *key, const char *label)
{
    return Json{{"type", type},   {"entity", "bill"},    {"key", key}, {"ex_value", label},
                {"value", label}, {"style", "普通文本"}, {"align", 0}, {"flex_value", 1}};
}

Json textRow(Json fields)
{
    return Json{{"row_type", "text"}, {"first_row_height", 0}, {"field", std::move(fields)}};
}

// A 58 mm receipt template of the sales bill: its title row of three fields (unless left out), then `extraRows`
// rows of one text each, and an image row when asked.
Json receiptTemplate(qint64 id, const char *name, int extraRows = 0, bool imageRow = false, bool titleRow = true)
{
    Json rows = Json::array();
    // These three cells become three separate text lines in command mode. Tests that count lines
    // exactly leave the row out, so that the total depends on extraRows alone.
    if (titleRow)
        rows.push_back(textRow(Json::array(
            {textField("field", "code", ""), textField("text", "", "销售"), textField("field", "maker_name", "")})));
    // Each extra row holds one cell and so prints as one line. That makes extraRows serve two
    // ends: 40 rows give a preview taller than the list, and 499 or 500 rows bring the print to
    // the edge of the line limit.
    for (int i = 0; i < extraRows; ++i)
        rows.push_back(textRow(Json::array({textField("text", "", "谢谢惠顾")})));
    // The image path is relative, so the picture has to be fetched from a picture host. A test
    // asking for this row must first serve the goods photos.
    if (imageRow)
        rows.push_back(Json{{"row_type", "image"},
                            {"first_row_height", 0},
                            {"row_image", "goods/1/wide.png"},
                            {"field", Json::array()}});
    return Json{{"id", id},          {"name", name},          {"bill_type_id", "4"}, {"page_type", 0},
                {"page_width", 58},  {"print_type", 0},       {"page_div", 1},       {"margin_left", 0},
                {"margin_right", 0}, {"margin_top", 0},       {"margin_bottom", 0},  {"landscape", false},
                {"page_no", 0},      {"row", std::move(rows)}};
}

// An entry of the list carries no rows, so the page has to ask for the detail of a template before
// it can lay anything out. The tests count those detail requests to see when a template is loaded.
Json listEntry(qint64 id, const char *name)
{
    return Json{{"id", id}, {"name", name}, {"page_type", 0}, {"page_width", 58}, {"bill_type_id", "4"}};
}

// Keeps the order of the lines, so one comparison checks both which lines were sent and their
// sequence.
QStringList typesOf(const QList<Json> &lines)
{
    QStringList t;
    for (const Json &l : lines)
        t << QString::fromStdString(l["type"].get<std::string>());
    return t;
}

} // namespace

// The print page of the phone layout against the stand-in: the firm's templates of the sales bill,
// the bills it loads and the batch pages of the bill list.
class PrintBillPageTest : public PhonePrintFixture
{
protected:
    void SetUp() override
    {
        PhonePrintFixture::SetUp();
        // PAGE_TYPES() hands out a shared list that can be assigned to. This copy lets TearDown
        // put it back, so a change made during one test does not reach the next.
        m_papers = PAGE_TYPES();
        configScope = BillFixture::setUpBillFirm();
        // The template right is granted by default because most menu and editor tests need it. The
        // test of the missing right switches it off again before it opens the page.
        Firm::data.modifyTemplate = true;
        BillConfigData c;
        c.typeId = kSalesType;
        c.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(kSalesType, c);
        DeviceUtils::setDesktopForTest(false);
        list = {listEntry(1, "小票A"), listEntry(2, "小票B")};
        details = {{1, receiptTemplate(1, "小票A")}, {2, receiptTemplate(2, "小票B")}};
        // The list is read when the request comes, not when the route is set. The gallery test
        // relies on this: it appends a third template after the page has opened and expects the
        // reload to be answered with it.
        server.on("GET", "other/template/prt/list",
                  [this](const StandinServer::Request &) { return StandinServer::Reply::json(ok(Json(list))); });
        // An id that is not in details gets a null body, since QMap::value returns a default Json.
        // The menu test uses this for template 3, which is in the list but has no layout to load.
        server.on("GET", "other/template/prt/detail", [this](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("template_id")).toLongLong();
            return StandinServer::Reply::json(ok(details.value(id)));
        });
        server.onJson("PUT", "other/template/prt/update", ok(nullptr));
        server.onJson("DELETE", "other/template/prt/list", ok(nullptr));
        server.onJson("POST", "bill/action/log", ok(nullptr));
        // The code is built from the requested id, so id 101 gives XS-101. This lets a test tell
        // from printed text which bill of a batch it is looking at. Any id is answered, whether or
        // not a test created such a bill.
        server.on("GET", "bill/info", [](const StandinServer::Request &r) {
            const qint64 id = r.query.queryItemValue(QStringLiteral("id")).toLongLong();
            return StandinServer::Reply::json(ok(Json{{"id", id},
                                                      {"type_id", kSalesType},
                                                      {"code", QStringLiteral("XS-%1").arg(id).toStdString()},
                                                      {"status", 1},
                                                      {"date", "2026-03-01 10:00:00"},
                                                      {"maker_name", "张三"}}));
        });
        // Pages hold five bills and are numbered from 1. With batchCount 12, page 1 gives 101 to
        // 105, page 2 gives 106 to 110 and page 3 gives 111 and 112. With batchCount 5, page 2
        // would start at 6, past the end, so its reply is an empty array.
        server.on("POST", "bill/batch_print", [this](const StandinServer::Request &r) {
            const int page = r.query.queryItemValue(QStringLiteral("prt_page")).toInt();
            Json rows = Json::array();
            for (qint64 id = (page - 1) * 5 + 1; id <= std::min<qint64>(page * 5, batchCount); ++id)
                rows.push_back(Json{{"id", 100 + id}, {"type_id", kSalesType}});
            return StandinServer::Reply::json(ok(rows));
        });
    }

    void TearDown() override
    {
        // The save functions set by the tests hold paths in temporary directories that are gone
        // after the test, and one refers to a local variable. Clearing the seam here keeps a later
        // test from calling them.
        fileDialogSeam().saveFile = {};
        PhonePrintFixture::TearDown();
        // Passing no value lifts the override, so the device check is no longer forced to phone or
        // desktop by this test.
        DeviceUtils::setDesktopForTest(std::nullopt);
        configScope.reset();
        PAGE_TYPES() = m_papers;
    }

    // The page over one loaded sales bill, once its preview shows.
    PrintBillPage *openBill()
    {
        // The page receives a plain pointer, so the fixture owns the bill and must keep it while
        // the page is in use. A test that calls openBill twice closes the first page before the
        // second call replaces this bill.
        bill = std::make_unique<BM>();
        bill->id = kBillId;
        bill->typeId = kSalesType;
        bill->code = QStringLiteral("XS-0077");
        bill->makerName = QStringLiteral("张三");
        // These values come back in the tests: the count of 2 in the label 已打印 2 次, and the
        // customer's address as the recipient proposed by the mail dialog.
        bill->printCount = 2;
        bill->customer.id = 3;
        bill->customer.email = QStringLiteral("buyer@example.test");
        page = new PrintBillPage({.bm = bill.get()});
        // The task of the opened page is stored in the fixture because it has to outlast this
        // method; the page stays open long after openBill returns.
        closed = std::make_unique<QCoro::Task<QVariant>>(open(page));
        EXPECT_EVENTUALLY(page->captureBoundary(0) != nullptr);
        return page;
    }

    // The page over count ticked bills of the bill list, once its first batch page shows.
    PrintBillPage *openBatch(int count)
    {
        // Must be set before the page opens, since the batch route reads it to decide how many
        // bills exist and the page asks for its first batch on its own.
        batchCount = count;
        listModel = std::make_unique<BillListModel>();
        // The ids 101 and up match those the batch route returns, so the ticked rows and the
        // loaded bills are the same ones.
        for (int i = 1; i <= count; ++i) {
            BillListData row;
            row.id = 100 + i;
            row.typeId = kSalesType;
            listModel->billList << row;
        }
        // The rows are appended straight to the list, so the number of ticked bills is set by hand
        // to agree with them.
        listModel->selectCount = count;
        page = new PrintBillPage({.listModel = listModel.get()});
        closed = std::make_unique<QCoro::Task<QVariant>>(open(page));
        // A bill in the list is not enough, as the page may still be working on the rest of its
        // batch. Waiting for loading to end as well means the first page of bills is complete when
        // a test begins.
        EXPECT_EVENTUALLY(!page->printBillList().isEmpty() && !page->loading());
        return page;
    }

    void scrollToEnd() const
    {
        // The first round of events lets pending layout settle, so that maximum() is the real end
        // of the content. The second lets the page react to the new position, which may start the
        // request for the next batch.
        QScrollBar *bar = page->previewList()->verticalScrollBar();
        QApplication::processEvents();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }

    // A Bluetooth receipt printer that the page restores and that then reports itself connected.
    void connectBluetooth()
    {
        // Call this before the page is opened, because the page reads the remembered printer as it
        // starts. It then shows itself as connecting until the test sends the connected event
        // through bt, and only after that does the button print.
        Prefs::getInstance().putObject(QStringLiteral("receiptPrinter"),
                                       Json{{"name", "XP-58"}, {"address", "66:22:B3:01:02:03"}, {"type", 3}});
    }

    // The page posts one log for each bill it counts as printed, so this number tells how many
    // bills were taken by the printer. Clearing the server's requests sets it back to zero.
    int logs() const { return int(server.requestsTo(QStringLiteral("bill/action/log")).size()); }

    QList<PrintPageType> m_papers;
    std::unique_ptr<FirmConfigScope> configScope;
    QList<Json> list;
    QMap<qint64, Json> details;
    int batchCount = 0;
    std::unique_ptr<BM> bill;
    std::unique_ptr<BillListModel> listModel;
    // A plain pointer to the page opened last, shared by the helpers and the tests. It is replaced
    // by each call of openBill or openBatch.
    PrintBillPage *page = nullptr;
    std::unique_ptr<QCoro::Task<QVariant>> closed;
};

TEST_F(PrintBillPageTest, OneBillShowsItsTemplatesItsPreviewAndItsPrintCount)
{
    openBill();
    ASSERT_EQ(page->templateTabs().size(), 2);
    EXPECT_EQ(static_cast<ExButton *>(page->templateTabs()[0])->text(), QStringLiteral("58mm\n小票A"));
    EXPECT_EQ(page->tabIndex(), 0);
    ASSERT_TRUE(page->currTemplate());
    EXPECT_EQ(page->currTemplate()->id, 1);
    // A single bill is complete from the start, so the page counts as fully loaded and the footer
    // that marks further batches is missing.
    ASSERT_EQ(page->printBillList().size(), 1);
    EXPECT_TRUE(page->loadedAll());
    EXPECT_FALSE(find(QStringLiteral("listFooter")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("printCount"))->text(), QStringLiteral("已打印 2 次"));
    // No printer remembered: the button offers to choose one.
    EXPECT_EQ(find<QLabel>(QStringLiteral("printButtonText"))->text(), QStringLiteral("选择\n打印机"));
    shot(QStringLiteral("print_bill_page"));
}

// Opened by name with a saved bill, as the bill list's row action opens it, the page loads the bill
// into a bill model of its own.
TEST_F(PrintBillPageTest, OpenedByNameItLoadsTheSavedBill)
{
    // The type alone is not enough to open the page by name; the arguments are refused when no
    // bill is given.
    EXPECT_FALSE(PrintBillPage::Args::fromVariant(QVariantMap{{QStringLiteral("typeId"), 4}}).ok());
    Routes::inst().toNamed(QStringLiteral("PrintBillPage"),
                           QVariantMap{{QStringLiteral("billId"), 88}, {QStringLiteral("typeId"), 4}});
    EXPECT_EVENTUALLY(qobject_cast<PrintBillPage *>(top()) &&
                      static_cast<PrintBillPage *>(top())->captureBoundary(0) != nullptr);
    auto *opened = qobject_cast<PrintBillPage *>(top());
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->printBillList().size(), 1);
    EXPECT_EQ(opened->printBillList()[0].id, 88);
    const QList<PrintRow> *rows = opened->rowsOf(88);
    ASSERT_TRUE(rows && !rows->isEmpty());
    // The code is compared trimmed, so blanks that fill up the cell do not matter. XS-88 can only
    // stem from the reply to bill/info, which proves that the bill was really fetched.
    EXPECT_EQ(rows->first().cells.first()->value.trimmed(), QStringLiteral("XS-88"));
    EXPECT_EQ(onlyRequest(QStringLiteral("bill/info")).query.queryItemValue(QStringLiteral("id")),
              QStringLiteral("88"));
}

TEST_F(PrintBillPageTest, ABatchOfTwelveLoadsFiveFiveTwoAndThenNoMore)
{
    details[1] = receiptTemplate(1, "小票A", kTallRows);
    openBatch(12);
    QApplication::processEvents();
    QApplication::processEvents();
    // A bill taller than the list: the next page waits for the list to be scrolled to its end.
    EXPECT_GT(page->captureBoundary(0)->height(), page->previewList()->viewport()->height());
    EXPECT_EQ(page->printBillList().size(), 5);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/batch_print")).size(), 1);
    EXPECT_TRUE(find(QStringLiteral("listFooter")));
    shot(QStringLiteral("print_bill_page_batch"));

    // The second batch is full, five of five, so the page cannot know that it was near the end and
    // paging stays open. The third brings two, fewer than five, which closes it: 5 + 5 + 2 = 12.
    scrollToEnd();
    EXPECT_EVENTUALLY(page->printBillList().size() == 10 && !page->loading());
    EXPECT_FALSE(page->loadedAll());
    scrollToEnd();
    EXPECT_EVENTUALLY(page->printBillList().size() == 12 && !page->loading());
    EXPECT_TRUE(page->loadedAll());
    QApplication::processEvents();
    EXPECT_FALSE(find(QStringLiteral("listFooter")));

    // Reaching the end once more after the last batch must not send a fourth request; the count of
    // three below checks that.
    scrollToEnd();
    QApplication::processEvents();
    const auto pages = server.requestsTo(QStringLiteral("bill/batch_print"));
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pages[i].query.queryItemValue(QStringLiteral("prt_page")), QString::number(i + 1));
    // The batch reply gives just id and type for each bill, so every bill needs one request of its
    // own for its content: twelve bills, twelve requests.
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), 12);
    // One preview per bill, every one laid out and kept.
    ASSERT_EQ(page->previews().size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(page->captureBoundary(i)) << i;
}

// Five short bills do not fill the list, so its end is reached without scrolling: the next page
// comes at once, and an empty one ends the paging.
TEST_F(PrintBillPageTest, ABatchPageOfExactlyFiveLeavesPagingOpenUntilAnEmptyPage)
{
    openBatch(5);
    // The page is not told how many bills there are in all. Five of five looks like a full batch,
    // so it asks for page 2, gets an empty array and then stops: two requests for five bills.
    EXPECT_EVENTUALLY(page->loadedAll());
    EXPECT_EQ(page->printBillList().size(), 5);
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/batch_print")).size(), 2);
}

TEST_F(PrintBillPageTest, ATabLoadsItsTemplateOnceWhenTheSwitchHasSettled)
{
    openBill();
    // Opening the page has already loaded the first template, so the test compares with this count
    // and not with zero.
    const auto before = server.requestsTo(QStringLiteral("other/template/prt/detail")).size();
    press(QStringLiteral("templateTab1"));
    // The switch has started, not settled.
    EXPECT_EQ(page->tabIndex(), 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("other/template/prt/detail")).size(), before);
    EXPECT_EVENTUALLY(page->currTemplate() && page->currTemplate()->id == 2);
    // Waits for twice the length of a switch after the template has come, so that a second, late
    // request for it would still be counted below.
    QTest::qWait(PrintBillPage::kTabSwitchMs * 2);
    const auto after = server.requestsTo(QStringLiteral("other/template/prt/detail"));
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.last().query.queryItemValue(QStringLiteral("template_id")), QStringLiteral("2"));
}

TEST_F(PrintBillPageTest, RenewingThePreviewKeysRebuildsNoPreview)
{
    details[1] = receiptTemplate(1, "小票A", kTallRows);
    openBatch(7);
    // The widgets are remembered by address. If the page built new previews when the second batch
    // arrives, the pointers of the first five would differ, even if they looked the same.
    const QList<PrintPreviewColumn *> first = page->previews();
    const QList<quint64> keys = page->previewKeys();
    scrollToEnd();
    EXPECT_EVENTUALLY(page->loadedAll() && !page->loading());
    ASSERT_EQ(page->previews().size(), 7);
    EXPECT_EQ(page->previews().mid(0, 5), first);
    // The keys must have changed while the widgets did not. Together with the pointer comparison
    // above, this shows that new keys alone do not cost a new layout of bills already shown.
    EXPECT_NE(page->previewKeys().mid(0, 5), keys);
    EXPECT_EQ(page->captureBoundary(0)->findChild<PrintPreviewColumn *>(), first[0]);
}

TEST_F(PrintBillPageTest, TapsWhileConnectingGiveTheToastThenTheFailureDialogThenTheToast)
{
    connectBluetooth();
    openBill();
    EXPECT_TRUE(MobilePrinter::inst().isConnecting);
    EXPECT_EQ(find<QLabel>(QStringLiteral("printButtonText"))->text(), QStringLiteral("正在\n连接..."));
    // The answer is queued before the taps, since the failure dialog takes it as soon as it is
    // asked for. The three taps give toast, dialog, toast, which is why two toasts but a single
    // route are expected.
    seam->answerRoute(false);
    for (int i = 0; i < 3; ++i)
        press(QStringLiteral("printButton"));
    EXPECT_EVENTUALLY_EQ(toastTexts(), QStringList({QStringLiteral("正在连接,请稍后重试..."),
                                                    QStringLiteral("正在连接,请稍后重试...")}));
    ASSERT_EQ(seam->routes.size(), 1);
    EXPECT_EQ(seam->routes[0].name, QStringLiteral("PrintFailDialog"));
    // Declined: no scan page.
    EXPECT_EQ(depth(), 2);

    // The printer's connected event makes the button print.
    bt.connection(BluetoothPrinter::Connection::connected);
    EXPECT_EQ(find<QLabel>(QStringLiteral("printButtonText"))->text(), QStringLiteral("立即\n打印"));
}

TEST_F(PrintBillPageTest, SharingThePictureOfThreeBillsStacksThemInOne)
{
    openBatch(3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bills.png"));
    // Stands in for the system's save dialog and answers at once. The coroutine reads path from
    // the lambda's own capture, so the lambda must stay alive while it runs; the seam keeps it
    // until TearDown.
    fileDialogSeam().saveFile = [path](QString, QString, QString) -> QCoro::Task<QString> { co_return path; };
    press(QStringLiteral("shareButton"));
    press(QStringLiteral("shareRow0"));
    EXPECT_EVENTUALLY(QFile::exists(path));
    // Each bill's preview as the page shows it, at the sharing's pixel ratio of 6.
    int width = 0, height = 0;
    // The bills are stacked from top to bottom, so the expected picture is as wide as the widest
    // and as high as all together. Three previews of 300 by 400, for example, would make 1800 by
    // 7200 at ratio 6.
    for (int i = 0; i < 3; ++i) {
        const QImage one = QImage::fromData(captureImageBytes(page->captureBoundary(i), 6));
        EXPECT_EQ(one.width(), page->captureBoundary(i)->width() * 6);
        width = std::max(width, one.width());
        height += one.height();
    }
    const QImage shared(path);
    EXPECT_EQ(shared.width(), width);
    EXPECT_EQ(shared.height(), height);
}

// Before a bill is captured the list glides it to the top in 200 ms, starting from the first
// bill, and the picture is shared only after every glide has ended.
TEST_F(PrintBillPageTest, SharingThePictureGlidesEachBillToTheTopBeforeItsCapture)
{
    details[1] = receiptTemplate(1, "小票A", kTallRows);
    openBatch(3);
    QApplication::processEvents();
    QApplication::processEvents();
    QScrollBar *bar = page->previewList()->verticalScrollBar();
    // The list starts at its end so that the way to the first bill is a long one. From the top
    // there would be no movement to observe.
    scrollToEnd();
    const int end = bar->value();
    ASSERT_GT(end, 0);
    // Where the list stands with bill i at its top.
    const auto topOf = [&](int i) { return std::min(page->captureBoundary(i)->parentWidget()->y(), bar->maximum()); };
    const int first = topOf(0), second = topOf(1);
    // At least one position must lie strictly between the first bill and the second, or a glide
    // could not be told from a jump. The end must also lie beyond the second bill.
    ASSERT_LT(first + 1, second);
    ASSERT_LT(second, end);
    QList<int> values;
    // Connected after scrollToEnd, so the recorded positions belong to the sharing alone.
    QObject::connect(bar, &QScrollBar::valueChanged, page, [&values](int v) { values << v; });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bills.png"));
    fileDialogSeam().saveFile = [path](QString, QString, QString) -> QCoro::Task<QString> { co_return path; };
    QElapsedTimer clock;
    clock.start();
    press(QStringLiteral("shareButton"));
    press(QStringLiteral("shareRow0"));
    EXPECT_EVENTUALLY(QFile::exists(path));
    // To the first bill, to the second, to the third and back: four glides, none a jump.
    EXPECT_GE(clock.elapsed(), 4 * PrintBillPage::kScrollMs);
    const auto shown = [&values] { return ::testing::PrintToString(std::vector<int>(values.begin(), values.end())); };
    // An index above zero means that the list passed through other positions before it reached the
    // first bill. Index 0 would be a direct jump, and -1 would mean that it did not get there.
    const qsizetype atFirst = values.indexOf(first);
    ASSERT_GT(atFirst, 0) << "the list went to the first bill in one jump " << shown();
    EXPECT_TRUE(std::all_of(values.begin(), values.begin() + atFirst, [&](int v) { return v < end; })) << shown();
    // The search begins at the arrival at the first bill, because the list may already have passed
    // this same position on its way up from the end.
    const qsizetype atSecond = values.indexOf(second, atFirst);
    ASSERT_GT(atSecond, atFirst + 1) << "the list went to the second bill in one jump " << shown();
    EXPECT_TRUE(std::all_of(values.begin() + atFirst + 1, values.begin() + atSecond,
                            [&](int v) { return v > first && v < second; }))
        << shown();
    // Afterwards the list rests at the first bill again, not at the end where it stood before the
    // sharing.
    EXPECT_EQ(bar->value(), first);
}

// Two fingers zoom the previews about the point between them, within the limits, and move them;
// a picture shared while zoomed is of the bill at its own size.
TEST_F(PrintBillPageTest, TwoFingersZoomAndMoveThePreviewsWithinLimits)
{
    details[1] = receiptTemplate(1, "小票A", kTallRows);
    openBill();
    QApplication::processEvents();
    QWidget *viewport = page->previewList()->viewport();
    // Measured before any zoom. Both the zoom shown on screen and the size of the shared picture
    // are compared with it later.
    const QSize natural = page->captureBoundary(0)->size();
    // The zoom the bill is shown at, by its width on screen.
    const auto shown = [&] { return double(page->captureBoundary(0)->width()) / natural.width(); };
    const QPointF centre = QRectF(viewport->rect()).center();
    // A pinch on the touch screen, as the gesture recogniser reports it: points are global.
    const auto pinch = [&](double factor, QPointF from, QPointF to) {
        // The flags are set to match what changes: the scale flag for a factor other than 1, the
        // centre flag for a moved point. One helper can thus send a pure zoom, a pure move or
        // both.
        QPinchGesture g;
        QPinchGesture::ChangeFlags flags;
        if (factor != 1)
            flags |= QPinchGesture::ScaleFactorChanged;
        if (from != to)
            flags |= QPinchGesture::CenterPointChanged;
        g.setChangeFlags(flags);
        g.setTotalChangeFlags(flags);
        g.setScaleFactor(factor);
        g.setLastCenterPoint(viewport->mapToGlobal(from));
        g.setCenterPoint(viewport->mapToGlobal(to));
        // The event refers to the gesture on the stack, which is fine because sendEvent delivers
        // it before returning. The check that it was accepted shows that the page handled the
        // pinch itself.
        QGestureEvent e({&g});
        QCoreApplication::sendEvent(viewport, &e);
        EXPECT_TRUE(e.isAccepted(&g));
    };
    // A touchpad's gesture.
    const auto native = [&](Qt::NativeGestureType type, double value, QPointF delta) {
        QNativeGestureEvent e(type, QPointingDevice::primaryPointingDevice(), 2, centre, centre,
                              viewport->mapToGlobal(centre), value, delta);
        QCoreApplication::sendEvent(viewport, &e);
        EXPECT_TRUE(e.isAccepted());
    };

    // The list is at offset 0, so the point under the fingers is centre.y() down the content. At
    // zoom 2 it lies at twice that, and the list must scroll by 2 * centre.y() - centre.y() =
    // centre.y() to keep it in place.
    pinch(2, centre, centre);
    EXPECT_DOUBLE_EQ(page->zoom(), 2);
    EXPECT_NEAR(shown(), 2, 0.1);
    // The middle of the bill stays under the fingers.
    EXPECT_NEAR(page->contentOffset().y(), centre.y(), 2);
    shot(QStringLiteral("print_bill_page_zoomed"));
    // Factors multiply: 2 * 1.25 * 2 asks for 5, and the page must stop at its upper limit.
    pinch(1.25, centre, centre);
    pinch(2, centre, centre);
    EXPECT_DOUBLE_EQ(page->zoom(), PrintBillPage::kMaxZoom);
    EXPECT_NEAR(shown(), PrintBillPage::kMaxZoom, 0.15);
    // The moves below shift the content sideways by 20 and then by 15. Without this much room the
    // scroll bar would stop at its end and the exact offsets would not be reached.
    ASSERT_GT(page->previewList()->horizontalScrollBar()->maximum(), 40);

    // Fingers moving up and left move the content with them.
    QPoint before = page->contentOffset();
    pinch(1, centre, centre - QPointF(20, 30));
    EXPECT_EQ(page->contentOffset(), before + QPoint(20, 30));
    before = page->contentOffset();
    // Here the content follows the fingers down and to the right, so the offset gets smaller by
    // the same amounts. The pinch above went up and left and made it larger.
    native(Qt::PanNativeGesture, 0, QPointF(15, 25));
    EXPECT_EQ(page->contentOffset(), before - QPoint(15, 25));

    // Shared while zoomed: the bill at its own width, at the sharing's pixel ratio of 6.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bill.png"));
    fileDialogSeam().saveFile = [path](QString, QString, QString) -> QCoro::Task<QString> { co_return path; };
    press(QStringLiteral("shareButton"));
    press(QStringLiteral("shareRow0"));
    EXPECT_EVENTUALLY(QFile::exists(path));
    EXPECT_EQ(QImage(path).size(), natural * 6);
    EXPECT_NEAR(shown(), PrintBillPage::kMaxZoom, 0.15) << "the zoom outlives the share";

    // The value of a native zoom is a change added to 1, so -0.5 is a factor of 0.5 and halves the
    // zoom.
    native(Qt::ZoomNativeGesture, -0.5, {});
    EXPECT_DOUBLE_EQ(page->zoom(), PrintBillPage::kMaxZoom / 2);
    // Three more halvings ask for a sixteenth of the upper limit, and the page must stop at its
    // lower limit instead.
    for (int i = 0; i < 3; ++i)
        native(Qt::ZoomNativeGesture, -0.5, {});
    EXPECT_DOUBLE_EQ(page->zoom(), PrintBillPage::kMinZoom);
    EXPECT_NEAR(shown(), PrintBillPage::kMinZoom, 0.1);
}

// The same on a touch screen: two fingers spread apart zoom in, two fingers dragged together move
// the content with them.
TEST_F(PrintBillPageTest, TwoFingersOnTheTouchScreenZoomAndMoveThePreviews)
{
    details[1] = receiptTemplate(1, "小票A", kTallRows);
    openBill();
    QApplication::processEvents();
    QWidget *viewport = page->previewList()->viewport();
    // One touch screen for the whole run, as Qt registers it for the process.
    static QPointingDevice *const screen = QTest::createTouchDevice();
    const QPoint c = viewport->rect().center();
    // Two fingers, each half of gap away from the point between them.
    const auto touch = [&](QPoint centre, int gap, bool first = false) {
        // The gap is split evenly, so a gap of 50 puts each finger 25 from the centre. The point
        // ids 0 and 1 stay the same from press to release, which is what makes the events one
        // continuous touch.
        auto seq = QTest::touchEvent(viewport, screen);
        if (first)
            seq.press(0, centre - QPoint(gap / 2, 0)).press(1, centre + QPoint(gap / 2, 0));
        else
            seq.move(0, centre - QPoint(gap / 2, 0)).move(1, centre + QPoint(gap / 2, 0));
        seq.commit();
        QApplication::processEvents();
    };
    // The recogniser measures from the fingers' first movement: 50 apart, spread to 100.
    touch(c, 40, true);
    for (int gap = 50; gap <= 100; gap += 10)
        touch(c, gap);
    EXPECT_NEAR(page->zoom(), 2, 0.01);
    const QPoint before = page->contentOffset();
    // The fingers keep their gap of 100, so the zoom stays as it is. Five steps of 10 upwards move
    // the content up by 50, seen as 50 more in the offset.
    for (int up = 10; up <= 50; up += 10)
        touch(c - QPoint(0, up), 100);
    EXPECT_EQ(page->contentOffset() - before, QPoint(0, 50));
    // The fingers are lifted where the last move left them, 50 to each side of a centre 50 above
    // the first. Lifting them elsewhere would count as another movement.
    QTest::touchEvent(viewport, screen).release(0, c - QPoint(50, 50)).release(1, c + QPoint(50, -50));
    QApplication::processEvents();
    EXPECT_NEAR(page->zoom(), 2, 0.01);
    // The wait gives a menu opened by a delayed long press the time to appear before its absence
    // is checked.
    QTest::qWait(600);
    EXPECT_FALSE(find(QStringLiteral("menuRow1"))) << "two fingers are no long press";
}

// In a batch the PDF is the first bill's, from the rows laid out when it was loaded: the bill model
// that holds the last bill now is not loaded again.
TEST_F(PrintBillPageTest, APdfOfABatchIsTheFirstBillsUnderItsTypeName)
{
    openBatch(3);
    // Loading the batch has fetched each bill once. The count taken here must stay the same after
    // the PDF is made, or a bill was fetched again for it.
    const auto loads = server.requestsTo(QStringLiteral("bill/info")).size();
    QTemporaryDir dir;
    QString proposed;
    const QString path = dir.filePath(QStringLiteral("bill.pdf"));
    // Besides answering with the path, this one keeps the file name the page proposes. It writes
    // to a local of the test through a reference, so it must not be called once the test has
    // ended.
    fileDialogSeam().saveFile = [&proposed, path](QString, QString name, QString) -> QCoro::Task<QString> {
        proposed = name;
        co_return path;
    };
    press(QStringLiteral("shareButton"));
    press(QStringLiteral("shareRow1"));
    EXPECT_EVENTUALLY(QFile::exists(path));
    EXPECT_EQ(seam->tips.value(0), QStringLiteral("当前只能处理当前一张单据的数据"));
    EXPECT_EQ(proposed, QStringLiteral("销售单.pdf"));
    EXPECT_EQ(server.requestsTo(QStringLiteral("bill/info")).size(), loads);
    // The text is read back from the finished file with the pdftotext tool, which has to be
    // installed where the test runs. XS-101 is the first bill of the batch and XS-103 the last one
    // loaded, so finding just the former shows whose rows were used.
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("XS-101"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("XS-103")));
}

// The mail of a bill's picture goes through the mail dialog to the firm's SMTP server.
class PrintBillPageMailTest : public PrintBillPageTest
{
protected:
    // The mail server is started once for all tests of this class, while its set-up for a single
    // test is done in SetUp.
    static void SetUpTestSuite() { LoopbackMail::startSuite(); }
    static void TearDownTestSuite() { LoopbackMail::stopSuite(); }
    void SetUp() override
    {
        // The page's own fixture comes first and the mail set-up builds on it; TearDown undoes the
        // two in the reverse order. The directory is checked before its path is handed on.
        PrintBillPageTest::SetUp();
        ASSERT_TRUE(m_media.isValid());
        ASSERT_TRUE(LoopbackMail::setUp(m_media.path())) << "the SMTP test server did not start";
    }
    void TearDown() override
    {
        LoopbackMail::tearDown();
        PrintBillPageTest::TearDown();
    }
    static LoopbackSmtp &smtp() { return LoopbackMail::smtp(); }
    QTemporaryDir m_media;
};

TEST_F(PrintBillPageMailTest, TheMailCarriesTheBillsPictureAsTypeNameDotPng)
{
    openBill();
    press(QStringLiteral("shareButton"));
    press(QStringLiteral("shareRow2"));
    SendEmailDialog *dialog = nullptr;
    // The dialog is looked up inside the condition because it appears some time after the press
    // and the condition is evaluated again until it holds.
    EXPECT_EVENTUALLY((dialog = window->findChild<SendEmailDialog *>()) != nullptr && dialog->isVisible());
    ASSERT_NE(dialog, nullptr);
    const auto edits = dialog->findChildren<QLineEdit *>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->text(), "buyer@example.test");
    EXPECT_EQ(edits[1]->text(), "销售单");
    QPushButton *send = nullptr;
    // The button is found by its caption, since the dialog may hold other buttons as well.
    // Changing the caption means changing it here too.
    for (auto *b : dialog->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("发送邮件"))
            send = b;
    ASSERT_NE(send, nullptr);
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EVENTUALLY(!smtp().received().isEmpty());
    const Json m = smtp().message(1);
    ASSERT_TRUE(m.is_object());
    EXPECT_EQ(m["rcpt_tos"], Json::array({"buyer@example.test"}));
    ASSERT_EQ(m["attachments"].size(), 1u);
    const Json &a = m["attachments"][0];
    EXPECT_EQ(QString::fromStdString(a["filename"].get<std::string>()), QStringLiteral("销售单.png"));
    // The picture of the bill's preview at the sharing's pixel ratio of 6.
    const QImage sent =
        QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(a["data"].get<std::string>())), "PNG");
    QWidget *boundary = page->captureBoundary(0);
    ASSERT_NE(boundary, nullptr);
    EXPECT_EQ(sent.size(), boundary->size() * 6);
}

TEST_F(PrintBillPageTest, DeletingTheOnlyTemplateIsRefusedWithoutAsking)
{
    // The list is cut to one entry before the page opens, so the page knows from its own list that
    // this template is the last one.
    list = {listEntry(1, "小票A")};
    openBill();
    press(QStringLiteral("moreButton"));
    press(QStringLiteral("menuRow2"));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("不能删除全部打印模板")));
    EXPECT_TRUE(seam->confirms.isEmpty());
    // Reading the list and deleting from it use the same path. A single request is the one made at
    // opening, so neither a deletion nor a reload was sent.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/template/prt/list")).size() == 1);
}

// The menu names, tops and deletes the template of the tab on show, even while its layout has not
// come (here never: its detail is not to be had) and the page still shows another one's.
TEST_F(PrintBillPageTest, TheMenuActsOnTheTemplateOfTheTabOnShow)
{
    // Template 3 is added to the list but not to details, so its tab can be chosen while its
    // layout does not arrive.
    list << listEntry(3, "小票C");
    server.onJson("POST", "other/template/prt/top", ok(nullptr));
    openBill();
    struct Row
    {
        const char *menuRow;
        const char *method;
        const char *path;
    };
    const Row rows[] = {{"menuRow1", "POST", "other/template/prt/top"},
                        {"menuRow2", "DELETE", "other/template/prt/list"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.menuRow);
        // Forgets the requests of the opening and of the previous round, so the wait below sees
        // the request made for this tab.
        server.clearRequests();
        press(QStringLiteral("templateTab2"));
        EXPECT_EVENTUALLY(!server.requestsTo(QStringLiteral("other/template/prt/detail")).isEmpty() &&
                          !page->loading());
        ASSERT_EQ(page->tabIndex(), 2);
        ASSERT_TRUE(page->currTemplate().has_value());
        // Makes sure that the case under test is really there: tab 2 is chosen while the page
        // still holds another template. Acting on the held template would then send the wrong id.
        ASSERT_NE(page->currTemplate()->id, 3);
        // Another screen lays out with the first template meanwhile.
        PrintModel::instance().initTemplate(PrtTemplateData::fromJson(details[1]).value());
        press(QStringLiteral("moreButton"));
        EXPECT_EVENTUALLY(find(QStringLiteral("menuRow0")));
        const auto *title = find(QStringLiteral("menuRow0"))->findChild<QLabel *>();
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->text().contains(QStringLiteral("58mm小票C"))) << title->text().toStdString();
        window->grab().save(artefactPath(QStringLiteral("print_bill_page_menu_%1.png").arg(row.menuRow)));
        seam->answerConfirm(true);
        press(QString::fromLatin1(row.menuRow));
        // Requests are filtered by method because the deletion shares its path with the reading of
        // the list. A body without an id counts as 0 and so fails the comparison with 3.
        const auto sentIds = [this, &row] {
            QList<qint64> ids;
            for (const StandinServer::Request &r : server.requestsTo(QString::fromLatin1(row.path)))
                if (r.method == QLatin1String(row.method))
                    ids << r.bodyJson().value("id", qint64(0));
            return ids;
        };
        EXPECT_EVENTUALLY_EQ(sentIds(), QList<qint64>{3});
        // Then the list again, on its first tab.
        EXPECT_EVENTUALLY(page->tabIndex() == 0 && !page->loading());
    }
}

// Without the template right neither choice asks or sends anything: the user is told why.
TEST_F(PrintBillPageTest, WithoutTheTemplateRightTheMenuChangesNoTemplate)
{
    // Changed before the page opens and left as it is, since SetUp grants the right anew for each
    // test.
    Firm::data.modifyTemplate = false;
    server.onJson("POST", "other/template/prt/top", ok(nullptr));
    openBill();
    const std::pair<const char *, const char *> rows[] = {{"menuRow1", "你没有权限修改打印模板"},
                                                          {"menuRow2", "你没有权限删除打印模板"}};
    for (const auto &[menuRow, told] : rows) {
        SCOPED_TRACE(menuRow);
        press(QStringLiteral("moreButton"));
        EXPECT_EVENTUALLY(find(QStringLiteral("menuRow0")));
        press(QString::fromLatin1(menuRow));
        EXPECT_EVENTUALLY(toastTexts().contains(QString::fromUtf8(told)));
    }
    QApplication::processEvents();
    EXPECT_TRUE(seam->confirms.isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("other/template/prt/top")).isEmpty());
    // The path may be read when the page opens, so the number of requests says little here. What
    // matters is that none of them is anything but a GET.
    for (const StandinServer::Request &r : server.requestsTo(QStringLiteral("other/template/prt/list")))
        EXPECT_EQ(r.method, "GET");
}

TEST_F(PrintBillPageTest, TheEditorOpensAsAPageOnTheTemplateOnShowAndASaveReloadsTheList)
{
    // The editor asks for its fields when it opens and saves with PUT on the list's path. Both
    // replies are in place before the button is pressed.
    server.onJson("GET", "other/template/prt/field", ok(Json::array()));
    server.onJson("PUT", "other/template/prt/list", ok(nullptr));
    openBill();
    press(QStringLiteral("templateTab1"));
    EXPECT_EVENTUALLY(page->currTemplate() && page->currTemplate()->id == 2);
    const int before = depth();
    press(QStringLiteral("editTemplateButton"));
    PrintEditTemplatePage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = qobject_cast<PrintEditTemplatePage *>(top())) != nullptr && editor->saveAction());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(depth(), before + 1) << "a pushed page";
    EXPECT_EQ(editor->args().billTypeId, kSalesType);
    EXPECT_EQ(editor->templateName(), "小票B");
    // From here on the list's path should see exactly two requests, the PUT of the save followed
    // by the GET of the reload. The one made at opening would otherwise be counted too.
    server.clearRequests();
    QTest::mouseClick(editor->saveAction(), Qt::LeftButton);
    EXPECT_EVENTUALLY(top() == page && server.requestsTo(QStringLiteral("other/template/prt/list")).size() == 2);
    ASSERT_EQ(server.requestsTo(QStringLiteral("other/template/prt/list")).size(), 2); // the save, the reload
    EXPECT_EQ(server.requestsTo(QStringLiteral("other/template/prt/list"))[0].bodyJson()["id"], 2);
    EXPECT_EQ(server.requestsTo(QStringLiteral("other/template/prt/list"))[1].method, "GET");
}

TEST_F(PrintBillPageTest, ATemplateCopiedInTheGalleryReloadsTheList)
{
    server.onJson("GET", "other/template/sys/list",
                  ok(Json::array({Json{{"id", 12}, {"name", "标准小票"}, {"page_width", 58}, {"print_type", 0}}})));
    server.onJson("POST", "other/template/sys/list", ok(Json(3)));
    openBill();
    press(QStringLiteral("addTemplate"));
    PrintSelectTemplatePage *gallery = nullptr;
    EXPECT_EVENTUALLY((gallery = qobject_cast<PrintSelectTemplatePage *>(top())) != nullptr &&
                      gallery->cards().size() == 1);
    ASSERT_NE(gallery, nullptr);
    // The new template joins the server's list only now, as if the copy had just created it. The
    // page must ask for the list again to learn of it.
    list << listEntry(3, "标准小票");
    server.clearRequests();
    seam->answerConfirm(true);
    QTest::mouseClick(gallery->cards()[0], Qt::LeftButton);
    EXPECT_EVENTUALLY(top() == page && !server.requestsTo(QStringLiteral("other/template/prt/list")).isEmpty());
    // The copy is requested with the id of the gallery's template together with the bill type of
    // the page, so the new template belongs to sales bills.
    EXPECT_EQ(server.requestsTo(QStringLiteral("other/template/sys/list")).value(0).bodyJson(),
              (Json{{"id", 12}, {"type_id", kSalesType}}));
}

// ---- receipt output ---------------------------------------------------------------------------

TEST_F(PrintBillPageTest, TwoBillsInGraphicModeGoToTheBluetoothPrinterInOneCall)
{
    // Mode 1 sends each bill as a picture. It is stored before the page opens, along with the
    // printer.
    Prefs::getInstance().putInt(QStringLiteral("receiptPrintMode"), 1);
    connectBluetooth();
    openBatch(2);
    bt.connection(BluetoothPrinter::Connection::connected);
    press(QStringLiteral("printButton"));
    EXPECT_EVENTUALLY_EQ(bt.receipts.size(), qsizetype(1));
    const auto &receipt = bt.receipts.first();
    // The cut stands between the two bills and not after the last one. Both bills travel in one
    // call, so it is a line of its own within the list.
    EXPECT_EQ(typesOf(receipt.lines), QStringList({"image", "line", "cutPaper", "image", "line"}));
    // No receipt settings loaded: no feed, no drawer, no cut.
    EXPECT_EQ(writeJsonText(receipt.config), R"({"iniFeedLines":0,"endFeedLines":0,"openTill":0,"cutPaper":0})");
    const Json &picture = receipt.lines.first();
    EXPECT_EQ(picture["width"].get<qint64>(), qint64(PAGE_TYPES()[0].pixelWidth));
    EXPECT_GT(picture["height"].get<qint64>(), 0);
    EXPECT_EQ(picture["linefeed"].get<qint64>(), 1);
    EXPECT_EVENTUALLY_EQ(logs(), 2);
}

TEST_F(PrintBillPageTest, ACloudPrinterGetsOneJobPerPictureHalfASecondApart)
{
    CloudDeviceDataRow row;
    row.MDL = QStringLiteral("GP");
    row.printerName = QStringLiteral("前台小票机");
    row.driverName = QStringLiteral("GP-58MB");
    row.port = 2;
    row.deviceId = QStringLiteral("box-7");
    row.deviceKey = QStringLiteral("k7");
    // The cloud printer is connected before the page opens, so the button offers to print at once
    // and no connected event is needed.
    MobilePrinter::inst().connectCloudDevice(row, PrinterTypes::ESC);
    QList<qint64> at;
    QElapsedTimer clock;
    clock.start();
    // The first job is refused, the second taken.
    cloud.on("POST", "print/job", [&](const StandinServer::Request &) {
        // The time is noted before the size is checked, so the first job finds a size of 1 and is
        // refused, and the second finds 2 and is accepted. The refusal must not keep the second
        // job from being sent.
        at << clock.elapsed();
        if (at.size() == 1)
            return StandinServer::Reply::json(Json{{"code", 4001}, {"msg", "打印机离线"}});
        return StandinServer::Reply::json(Json{
            {"code", 200}, {"msg", "ok"}, {"data", {{"row", Json::array({Json{{"printer_name", "前台小票机"}}})}}}});
    });
    // Command mode is chosen, but a cloud printer prints pictures.
    openBatch(2);
    EXPECT_EQ(find<QLabel>(QStringLiteral("printButtonText"))->text(), QStringLiteral("立即\n打印"));
    press(QStringLiteral("printButton"));
    // Both jobs have arrived and the busy toast is gone, which marks the end of the whole print
    // and not just of its last request.
    EXPECT_EVENTUALLY(at.size() == 2 && ToastHost::toasts().isEmpty());
    ASSERT_EQ(at.size(), 2);
    EXPECT_GE(at[1] - at[0], ReceiptOutput::kCloudJobPauseMs);
    EXPECT_TRUE(bt.receipts.isEmpty());
    // The message shown joins the server's text and its code, so the user can tell which refusal
    // it was.
    EXPECT_EQ(seam->tips, QStringList{QStringLiteral("打印机离线，code：4001")});
    // Only the bill whose job was taken counts as printed.
    EXPECT_EVENTUALLY_EQ(logs(), 1);
    // Leaves time for a log that should not come, since the wait above already ends with the first
    // one. Bill 102 is the second of the batch, whose job was accepted.
    QTest::qWait(50);
    const auto logged = server.requestsTo(QStringLiteral("bill/action/log"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].bodyJson()["bill_id"].get<qint64>(), 102);
}

TEST_F(PrintBillPageTest, CommandModeWritesOneTextLinePerCellAndSkipsPicturesOnTheDesktop)
{
    // The picture host signs nothing.
    server.setGate({});
    // Without this a picture kept from an earlier test could be used and the print would not
    // depend on the served photos.
    ImageUtils::clearNetCacheForTest();
    serveGoodsPhotos();
    // Choosing the picture host's area pointed the client at the area's root.
    http().setBaseUrl(server.root(QStringLiteral("globle_zone/v1/")));
    details[1] = receiptTemplate(1, "小票A", 0, true);
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop);
        DeviceUtils::setDesktopForTest(desktop);
        bt.receipts.clear();
        connectBluetooth();
        openBill();
        bt.connection(BluetoothPrinter::Connection::connected);
        press(QStringLiteral("printButton"));
        EXPECT_EVENTUALLY_EQ(bt.receipts.size(), qsizetype(1));
        // An early return, because first() on an empty list would end the whole run instead of
        // failing this one test.
        if (bt.receipts.isEmpty())
            return;
        const QList<Json> lines = bt.receipts.first().lines;
        // The title row gives three text lines, one per cell. The image row follows on the phone
        // and is left out on the desktop, and the closing "line" comes in both cases.
        QStringList expected{"text", "text", "text"};
        if (!desktop)
            expected << "image";
        expected << "line";
        EXPECT_EQ(typesOf(lines), expected);
        // Looks for the code at position 0 alone, so it must begin the content, while blanks that
        // fill the cell may follow it.
        EXPECT_EQ(lines[0]["content"].get<std::string>().rfind("XS-0077", 0), 0u);
        // The three cells belong to one printed row, so only the last of them moves the paper on.
        // A feed after each cell would spread the row over three.
        EXPECT_EQ(lines[0]["linefeed"].get<qint64>(), 0);
        EXPECT_EQ(lines[1]["linefeed"].get<qint64>(), 0);
        EXPECT_EQ(lines[2]["linefeed"].get<qint64>(), 1);
        if (!desktop) {
            EXPECT_EQ(lines[3]["align"].get<qint64>(), 1);
            EXPECT_EQ(lines[3]["width"].get<qint64>(), qint64(PAGE_TYPES()[0].pixelWidth));
        }
        // The page is closed before the next round, because openBill replaces the bill that this
        // page still points to.
        Routes::inst().back();
        QApplication::processEvents();
    }
}

TEST_F(PrintBillPageTest, MoreThanFiveHundredLinesAskAndADeclineLogsNothing)
{
    struct Case
    {
        int rows;
        bool confirm;
        int asked; // the line count the question shows; 0: no question
        bool printed;
    };
    // Rows of one text each and the bill's "line".
    for (const Case c : {Case{499, false, 0, true}, Case{500, false, 501, false}, Case{500, true, 501, true}}) {
        SCOPED_TRACE(c.rows);
        // Without the title row the count is exact. 499 rows and the closing line make 500, which
        // prints without a question; 500 rows make 501, the first count that asks.
        details[1] = receiptTemplate(1, "小票A", c.rows, false, false);
        bt.receipts.clear();
        seam->confirms.clear();
        server.clearRequests();
        // An answer is queued only where a question is expected. One left over from the first case
        // would be taken by the next question in place of its own.
        if (c.asked)
            seam->answerConfirm(c.confirm);
        connectBluetooth();
        openBill();
        bt.connection(BluetoothPrinter::Connection::connected);
        press(QStringLiteral("printButton"));
        // A declined print leaves nothing to wait for but the end of the toast, so receipts are
        // awaited only in the cases that print.
        EXPECT_EVENTUALLY(ToastHost::toasts().isEmpty() && (!c.printed || !bt.receipts.isEmpty()));
        QTest::qWait(50);
        EXPECT_EQ(seam->confirms.size(), c.asked ? 1 : 0);
        if (c.asked && !seam->confirms.isEmpty())
            EXPECT_EQ(seam->confirms[0],
                      QStringLiteral("警告！\n打印数据超过%1行，会比较费时费纸，确认继续吗？").arg(c.asked));
        EXPECT_EQ(bt.receipts.size(), c.printed ? 1 : 0);
        if (c.printed && !bt.receipts.isEmpty())
            EXPECT_EQ(bt.receipts[0].lines.size(), c.rows + 1);
        EXPECT_EVENTUALLY_EQ(logs(), c.printed ? 1 : 0);
        Routes::inst().back();
        QApplication::processEvents();
    }
}

TEST_F(PrintBillPageTest, AFailedBluetoothCallIsShownAndLogsNothing)
{
    // The error is set before anything is sent, so the first print call already fails. The text
    // must reach the user unchanged.
    bt.receiptError = QStringLiteral("打印机没有响应");
    connectBluetooth();
    openBill();
    bt.connection(BluetoothPrinter::Connection::connected);
    press(QStringLiteral("printButton"));
    EXPECT_EVENTUALLY_EQ(seam->tips, QStringList{QStringLiteral("打印机没有响应")});
    // The log would be sent after the print, so the test waits a little before it takes the
    // absence of one as proof.
    QTest::qWait(50);
    EXPECT_EQ(logs(), 0);
}

// ---- the receipt lines themselves ---------------------------------------------------------------

TEST(ReceiptLines, TextLinesTakeTheFieldsSizesAndScales)
{
    // Width and height count from 0 as the plain size, and the line has one more. A width of 1 at
    // scale 1.5 gives (1 + 1) * 1.5 = 3, and 48 gives 49. A height of 1 in a row of height 1 gives
    // 1 + 1 + 1 = 3.
    struct Case
    {
        const char *name;
        int width, height, rowHeight;
        double widthScale, heightScale;
        int lineSize, lineWidth, lineHeight;
    };
    for (const Case c :
         {Case{"normal", 0, 0, 0, 1, 1, 0, 1, 1}, Case{"double width, scale 1.5", 1, 0, 0, 1.5, 1, 0, 3, 1},
          Case{"double height in a tall row", 0, 1, 1, 1, 1, 0, 1, 3},
          Case{"a wide field", 48, 0, 0, 1, 1, 2, 49, 1}}) {
        SCOPED_TRACE(c.name);
        PrtTemplateDataRowField f;
        f.type = QStringLiteral("field");
        f.width = c.width;
        f.height = c.height;
        f.widthScale = c.widthScale;
        f.heightScale = c.heightScale;
        f.align = 2;
        f.weight = 1;
        PrintCell cell(QStringLiteral("合计"), f);
        cell.value = QStringLiteral("合计");
        PrintRow row;
        row.rowHeight = c.rowHeight;
        const PrintLineData line = ReceiptOutput::textLine(cell, row, true);
        EXPECT_EQ(line.size, c.lineSize);
        EXPECT_EQ(line.width, c.lineWidth);
        EXPECT_EQ(line.height, c.lineHeight);
        EXPECT_EQ(line.align, 2);
        EXPECT_EQ(line.weight, 1);
        EXPECT_EQ(line.content, QStringLiteral("合计"));
        EXPECT_EQ(line.linefeed, 1);
    }
}

TEST(ReceiptLines, ALineMapHasEveryKeyInOrderAsIntegers)
{
    // Just four values are given. The others must still appear, as 0 or as empty text, and the
    // comparison as text also fixes the order of the keys.
    const PrintLineData line(QStringLiteral("text"),
                             {.content = QStringLiteral("x"), .size = 1, .align = 2, .linefeed = 1});
    EXPECT_EQ(writeJsonText(line.toJson()),
              R"({"type":"text","content":"x","size":1,"align":2,"weight":0,"width":0,"height":0,"underline":0,)"
              R"("linefeed":1,"x":0,"y":0,"barcodeType":""})");
    // The scales of a field are fractions, so a width or height could easily end up as a number
    // like 1.0. The map must hold true integers.
    const Json map = line.toJson();
    for (const auto &[key, value] : map.items())
        if (value.is_number())
            EXPECT_TRUE(value.is_number_integer()) << key;
}

TEST(ReceiptLines, PicturesAreScaledToTheWidthAndMadeBlackAndWhite)
{
    // At twice the target width, the picture must shrink by half in both directions: 768 by 1000
    // becomes 384 by 500.
    QImage grey(768, 1000, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    // The right half one step lighter than the threshold.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 384; x < grey.width(); ++x)
            grey.setPixelColor(x, y, QColor(129, 129, 129));
    // The last two arguments are the target width and the threshold. A grey of exactly 128 prints
    // black and 129 prints white, so white begins one step above the threshold.
    const std::optional<PrintLineData> line = ReceiptOutput::pictureLine(ReceiptOutput::pngBytes(grey), 384, 128);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type, QStringLiteral("image"));
    EXPECT_EQ(line->width, 384);
    EXPECT_EQ(line->height, 500);
    const QImage printed = QImage::fromData(QByteArray::fromBase64(line->content.toLatin1()), "PNG");
    ASSERT_EQ(printed.size(), QSize(384, 500));
    // Both points lie far from the middle at x = 192, where scaling may blend the two greys.
    EXPECT_EQ(printed.pixelColor(10, 250), QColor(Qt::black));
    EXPECT_EQ(printed.pixelColor(380, 250), QColor(Qt::white));
    // Bytes that are no picture give an empty result and not a line without content, so callers
    // have to check before they use it.
    EXPECT_FALSE(ReceiptOutput::pictureLine("no picture", 384, 128));
}

TEST(ReceiptLines, TheReceiptSettingsComeFromTheFirmsOnes)
{
    // The two switches are set to opposite values and the two feeds to different ones, so a mix-up
    // between them would show. The switches are written as 1 and 0, and the firm's id is not
    // passed on to the printer.
    ReceiptConfigEntity config;
    config.firmId = 1;
    config.iniFeedLines = 3;
    config.endFeedLines = 5;
    config.openTill = true;
    config.cutPaper = false;
    EXPECT_EQ(writeJsonText(ReceiptOutput::receiptSettings(config)),
              R"({"iniFeedLines":3,"endFeedLines":5,"openTill":1,"cutPaper":0})");
}
