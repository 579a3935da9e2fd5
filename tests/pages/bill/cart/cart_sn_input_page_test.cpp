/*
 * Drives the serial number page with real keys and clicks, then checks the list it edits, the
 * entries it draws, and its sounds, toasts and focus. The fixture owns the list and hands the page
 * a pointer to it, so a test sees changes while the page is still open. Opening starts a coroutine
 * whose task the fixture keeps; that task tells whether the page has closed, and a test that opens
 * the page again ends and drops the first task before doing so. Widgets are looked up by object
 * name at each use, so the helpers hold no pointers from before a list change.
 */
#include "pages/bill/cart/cart_sn_input_page.h"

#include "platform/scanner.h"
#include "platform/sound_player.h"
#include "util/env.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_outcome.h"
#include "widgets/editor/text_editor.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/ui_root_fixture.h"

#include "support/eventually.h"
#include "support/scripted_ui_seam.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <memory>
#include <optional>

namespace {

class RecordingPlayer : public SoundPlayer
{
public:
    bool play(const QString &filePath) override
    {
        // Only the file name is kept, so expectations such as "ok.wav" don't depend on the sound
        // folder.
        played << QFileInfo(filePath).fileName();
        return true;
    }
    QStringList played;
};

// A camera that answers when the test says so.
class HeldScanner : public BarcodeScanner
{
public:
    // The count rises before the coroutine suspends, so a test can wait for it to reach 1 and know
    // that the scan is pending. The suspended frame reads `answer` through this object, which
    // therefore has to live until the scan has been answered.
    QCoro::Task<Outcome> scan(Options) override
    {
        ++scans;
        co_return co_await answer.result();
    }
    DialogOutcome<Outcome> answer;
    int scans = 0;
};

// What one entry of the list shows.
struct Shown
{
    QString text;
    // Text colour of the label. Together with the icon it tells the states apart: primary with
    // icon is chosen, grey without icon is in stock but not chosen, red with icon is entered
    // without stock.
    QColor color;
    bool glyph = false;
    // Lets one EXPECT_EQ compare a whole list of entries, order included.
    bool operator==(const Shown &) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shown.
void PrintTo(const Shown &s, std::ostream *os)
{
    *os << s.text.toStdString() << " " << s.color.name().toStdString() << (s.glyph ? " +icon" : "");
}

// The page opened through its own open(), over a shown root window, driven by real keys and
// clicks. Toasts are recorded and shown for real, so that the focus moves as it does in use.
class CartSnInputPageTest : public UiRootFixture
{
protected:
    void SetUp() override
    {
        UiRootFixture::SetUp();
        SoundPlayer::setForTest(&sounds);
        ui = std::make_unique<ScriptedUiSeam>();
        // Taken after the scripted seam exists and before the hook is replaced. Reading the hook
        // inside the lambda instead would make it call itself.
        auto record = uiSeam().toast;
        uiSeam().toast = [record](const QString &message, int durationMs) {
            record(message, durationMs);
            ToastOptions options;
            options.durationMs = durationMs;
            Toast::show(message, options);
        };
    }

    void TearDown() override
    {
        // A task that isn't ready means the page, perhaps with a dialog over it, is still open,
        // for instance after a failed ASSERT. Closing the routes lets the coroutine end, so that
        // the wait below can return.
        if (m_task && !m_task->isReady())
            for (auto *route : DialogRoute::openRoutes())
                route->close();
        if (m_task)
            finish(*m_task);
        m_task.reset();
        ui.reset();
        SoundPlayer::setForTest(nullptr);
        BarcodeScanner::setForTest(nullptr);
        // Restored here rather than in the camera test, because TearDown also runs when that test
        // stops early.
        ENV::desktopMode = true;
        UiRootFixture::TearDown();
    }

    // Passes the address of `sn`, so the page edits the fixture's own list. Returns null when no
    // page is found; callers assert on that before using the other helpers.
    CartSnInputPage *open(QStringList stock, bool checkStock, bool editable = true)
    {
        m_task.emplace(CartSnInputPage::open(
            {.snList = &sn, .stockList = std::move(stock), .checkStock = checkStock, .editable = editable}));
        QApplication::processEvents();
        return find<CartSnInputPage>(QStringLiteral("cartSnInputPage"));
    }

    // False once m_task has been reset, so it has to be asked before the reset.
    bool closed() const { return m_task && m_task->isReady(); }

    // Searches inside the open page only; null when the page is gone or no child has both this
    // name and type T.
    template <class T> T *in(const char *name) const
    {
        auto *page = find<CartSnInputPage>(QStringLiteral("cartSnInputPage"));
        return page ? page->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    TextEditor *input() const { return in<TextEditor>("snInput"); }
    QLineEdit *line() const { return input() ? qobject_cast<QLineEdit *>(input()->field()) : nullptr; }

    // The tests index into this result and compare it as a whole, so they rely on the child order
    // being the order of the list.
    QList<ExIconButton *> entries() const
    {
        auto *list = in<QWidget>("snList");
        return list ? list->findChildren<ExIconButton *>(QStringLiteral("snEntry")) : QList<ExIconButton *>{};
    }
    QList<Shown> shown() const
    {
        QList<Shown> out;
        for (ExIconButton *e : entries()) {
            // An entry without a label yields empty text and an invalid colour, so the comparison
            // fails instead of crashing.
            auto *label = qobject_cast<QLabel *>(e->textWidget());
            out.append({label ? label->text() : QString(), label ? label->palette().color(QPalette::WindowText) : QColor(),
                        e->glyph() != nullptr});
        }
        return out;
    }
    // Matches the code property, not the label, since an entry without stock shows a suffix after
    // its number. For a number entered twice it returns the first entry.
    ExIconButton *entry(const QString &code) const
    {
        for (ExIconButton *e : entries())
            if (e->property("snCode").toString() == code)
                return e;
        return nullptr;
    }
    QString countText() const
    {
        auto *count = in<ExIconButton>("snCount");
        auto *label = count ? qobject_cast<QLabel *>(count->textWidget()) : nullptr;
        return label ? label->text() : QString();
    }

    static void tap(QWidget *w)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

    // Text typed into the input as a scanner or the keyboard would; with `enter`, its line end.
    void typeIn(const QString &text, bool enter = true) const
    {
        QLineEdit *edit = line();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, text);
        // Without Enter the text stays pending in the input, the state the count button, Alt+S and
        // close button tests start from.
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Text pasted into the input with the keyboard, then Enter.
    void pasteIn(const QString &text) const
    {
        QLineEdit *edit = line();
        ASSERT_NE(edit, nullptr);
        // The clipboard delivers the text in one step with its line breaks inside it; Return
        // follows only at the end.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }

    // The page holds a pointer to this list while it is open. m_task is declared after it and so
    // is destroyed before it.
    QStringList sn;
    RecordingPlayer sounds;
    std::unique_ptr<ScriptedUiSeam> ui;
    std::optional<QCoro::Task<void>> m_task;
};

struct SplitCase
{
    const char *name;
    const char *typed;
    // The expected list, whose size also gives the expected number of sounds and the count shown.
    QStringList added;
};
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class CartSnSplitTest : public CartSnInputPageTest, public ::testing::WithParamInterface<SplitCase>
{
};

// Pasted text is split at the first kind of separator it holds; each part is added with its own
// sound, with and without the stock check (where every part is in stock).
TEST_P(CartSnSplitTest, PastedTextBecomesTheseNumbers)
{
    const SplitCase &c = GetParam();
    for (const bool checkStock : {false, true}) {
        SCOPED_TRACE(checkStock ? "stock checked" : "no stock check");
        // Both rounds share one fixture, so the list and the sounds of the first must not leak
        // into the second.
        sn.clear();
        sounds.played.clear();
        // Holds each expected part literally, including "B,C" and " A", so the stock check refuses
        // none of them.
        const QStringList stock{"A", "B", "C", "AB", "B,C", " A", "Z"};
        ASSERT_NE(open(stock, checkStock), nullptr);
        pasteIn(QString::fromUtf8(c.typed));
        EXPECT_EQ(sn, c.added);
        // One sound for each part added: "A,B,,C" gives three, the empty part being silent, and
        // input of spaces gives none, not even an error.
        EXPECT_EQ(sounds.played, QStringList(c.added.size(), QStringLiteral("ok.wav")));
        EXPECT_TRUE(toastTexts().isEmpty());
        EXPECT_EQ(countText(), QString::number(c.added.size()));
        EXPECT_TRUE(line()->hasFocus()) << "the input keeps the focus for the next number";
        // The page has to end before its task is dropped, so that the next round opens a new one.
        QTest::mouseClick(in<QWidget>("snClose"), Qt::LeftButton);
        finish(*m_task);
        m_task.reset();
    }
}

// A carriage return outranks a comma: "A\rB,C" gives "A" and "B,C", the comma staying in the
// number. A line feed separates nothing: "A\nB" becomes "AB". The case names become part of the
// test names, so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, CartSnSplitTest,
    ::testing::Values(SplitCase{"commas", "A,B,,C", {"A", "B", "C"}},
                      SplitCase{"fullWidthComma", "A，B", {"A", "B"}},
                      SplitCase{"returnAndLineFeed", "A\r\nB", {"A", "B"}},
                      SplitCase{"lineFeedOnlyIsDropped", "A\nB", {"AB"}},
                      SplitCase{"returnWinsOverComma", "A\rB,C", {"A", "B,C"}},
                      SplitCase{"trailingComma", "A,", {"A"}},
                      SplitCase{"spacesOnly", "   ", {}},
                      SplitCase{"leadingSpaceKept", " A", {" A"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CartSnInputPageTest, StockCheckShowsStockAndEnteredNumbersAndTogglesThem)
{
    sn = {"S2", "X9"};
    ASSERT_NE(open({"S1", "S2", "S3"}, true), nullptr);
    EXPECT_TRUE(line()->hasFocus()) << "the input takes the focus when the page opens";
    EXPECT_EQ(input()->text(), QString());
    const QColor primary = currentTheme().primary;
    const QColor grey = currentTheme().dialog.grey;
    const QColor red = QColor::fromRgba(0xFFF44336);
    // Stock numbers come first in stock order, chosen or not; the entered number without stock
    // follows them.
    EXPECT_EQ(shown(), (QList<Shown>{{"S1", grey, false},
                                     {"S2", primary, true},
                                     {"S3", grey, false},
                                     {QString::fromUtf8("X9（无库存）"), red, true}}));
    shot("sn_input_stock_checked");

    // Scanning a number in stock chooses it, scanning it again takes it back out.
    typeIn("S1");
    // The list keeps the order of entry, so S1 goes to its end, while on screen it stays first as
    // in the stock.
    EXPECT_EQ(sn, (QStringList{"S2", "X9", "S1"}));
    EXPECT_EQ(shown().first(), (Shown{"S1", primary, true}));
    typeIn("S1");
    EXPECT_EQ(sn, (QStringList{"S2", "X9"}));
    EXPECT_EQ(sounds.played, (QStringList{"ok.wav", "ok.wav"}));
    EXPECT_TRUE(line()->hasFocus());

    // A number not in stock is refused; the input is emptied and keeps the focus.
    typeIn("S4");
    EXPECT_EQ(sn, (QStringList{"S2", "X9"}));
    EXPECT_EQ(toastTexts(), QStringList{QString::fromUtf8("【S4】\n库存无此序列号, 不能出库！")});
    EXPECT_EQ(sounds.played.last(), QStringLiteral("error.wav"));
    EXPECT_EQ(input()->text(), QString());
    EXPECT_TRUE(line()->hasFocus()) << "the input takes the focus back after the toast";

    // Taps: a stock number is added, a chosen one and one without stock are removed.
    tap(entry("S3"));
    EXPECT_EQ(sn, (QStringList{"S2", "X9", "S3"}));
    tap(entry("X9"));
    EXPECT_EQ(sn, (QStringList{"S2", "S3"}));
    EXPECT_EQ(entry("X9"), nullptr) << "a number without stock goes once taken out";
    tap(entry("S2"));
    EXPECT_EQ(sn, (QStringList{"S3"}));
    EXPECT_EQ(shown(), (QList<Shown>{{"S1", grey, false}, {"S2", grey, false}, {"S3", primary, true}}));
    EXPECT_EQ(countText(), QStringLiteral("1"));
}

TEST_F(CartSnInputPageTest, StockCheckWithNothingInStockRefusesEveryNumber)
{
    // An empty stock doesn't switch the check off. The second N1 is refused like the first, since
    // a refused number isn't stored.
    ASSERT_NE(open({}, true), nullptr);
    typeIn("N1");
    typeIn("N1");
    EXPECT_TRUE(sn.isEmpty());
    EXPECT_EQ(sounds.played, (QStringList{"error.wav", "error.wav"}));
    EXPECT_EQ(toastTexts().size(), 2);
}

TEST_F(CartSnInputPageTest, WithoutStockCheckNumbersAreAppendedOnceAndTapsRemoveThem)
{
    // A duplicate already in the list is kept and shown twice; only newly entered numbers are
    // checked against it.
    sn = {"A1", "A1", "B2"};
    ASSERT_NE(open({"A1"}, false), nullptr);
    const QColor primary = currentTheme().primary;
    EXPECT_EQ(shown(), (QList<Shown>{{"A1", primary, true}, {"A1", primary, true}, {"B2", primary, true}}));

    typeIn("C3");
    EXPECT_EQ(sn, (QStringList{"A1", "A1", "B2", "C3"}));
    EXPECT_EQ(sounds.played, QStringList{"ok.wav"});
    EXPECT_TRUE(line()->hasFocus());

    typeIn("B2");
    EXPECT_EQ(sn, (QStringList{"A1", "A1", "B2", "C3"}));
    EXPECT_EQ(toastTexts(), QStringList{QString::fromUtf8("已经输入此序列号!, 不能重复添加")});
    EXPECT_EQ(sounds.played.last(), QStringLiteral("error.wav"));
    EXPECT_EQ(input()->text(), QString());
    EXPECT_TRUE(line()->hasFocus());
    shot("sn_input_no_stock_check");

    // A tap takes out that one entry, even of a number entered twice.
    tap(entries().at(1));
    EXPECT_EQ(sn, (QStringList{"A1", "B2", "C3"}));
    // After the first tap the entries are A1, B2, C3, so index 2 is now C3.
    tap(entries().at(2));
    EXPECT_EQ(sn, (QStringList{"A1", "B2"}));
    EXPECT_EQ(countText(), QStringLiteral("2"));
}

TEST_F(CartSnInputPageTest, ListScrollsToTheNewNumber)
{
    ASSERT_NE(open({}, false), nullptr);
    for (int i = 0; i < 40; ++i)
        typeIn(QStringLiteral("SN%1").arg(i, 3, 10, QLatin1Char('0')));
    ASSERT_EQ(sn.size(), 40);
    QScrollBar *bar = in<MousePanScrollView>("snScroll")->verticalScrollBar();
    // The maximum must be above 0, otherwise a list too short to scroll would pass with both
    // values at 0.
    EXPECT_EVENTUALLY(bar->maximum() > 0 && bar->value() == bar->maximum());
    ExIconButton *last = entry(QStringLiteral("SN039"));
    ASSERT_NE(last, nullptr);
    QWidget *viewport = in<MousePanScrollView>("snScroll")->viewport();
    EXPECT_TRUE(viewport->rect().contains(last->mapTo(viewport, last->rect().bottomLeft())))
        << "the newest entry is in view";
}

TEST_F(CartSnInputPageTest, CountButtonTakesPendingTextFirstAndClosesOnTheNextPress)
{
    ASSERT_NE(open({}, false), nullptr);
    EXPECT_EQ(countText(), QStringLiteral("0"));
    typeIn(QStringLiteral("P1,P2"), false);
    // With text pending, the press adds both parts and leaves the page open; the next press finds
    // the input empty and closes it.
    tap(in<QWidget>("snCount"));
    EXPECT_EQ(sn, (QStringList{"P1", "P2"}));
    EXPECT_EQ(countText(), QStringLiteral("2"));
    EXPECT_FALSE(closed());
    tap(in<QWidget>("snCount"));
    EXPECT_EVENTUALLY(closed());
    EXPECT_EQ(sn, (QStringList{"P1", "P2"}));
}

TEST_F(CartSnInputPageTest, ClearAsksFirstAndClosesWithAnEmptyList)
{
    ASSERT_NE(open({}, false), nullptr);
    tap(in<QWidget>("snClear"));
    EXPECT_EQ(find<ConfirmDialog>(QStringLiteral("confirmDialog")), nullptr) << "an empty list asks nothing";
    EXPECT_FALSE(closed());

    typeIn(QStringLiteral("K1"));
    tap(in<QWidget>("snClear"));
    auto *confirm = find<ConfirmDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    auto *question = find<SuperRichText>(QStringLiteral("confirmMessage"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->plainText(), QString::fromUtf8("确认清空所有序列号吗?"));
    shot("sn_input_clear_confirm");
    QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(find<ConfirmDialog>(QStringLiteral("confirmDialog")) == nullptr);
    QApplication::processEvents();
    EXPECT_EQ(sn, QStringList{"K1"});
    EXPECT_FALSE(closed());

    tap(in<QWidget>("snClear"));
    // Looked up again because the earlier pointer belongs to the dialog that was cancelled.
    confirm = find<ConfirmDialog>(QStringLiteral("confirmDialog"));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    EXPECT_EVENTUALLY(closed());
    EXPECT_TRUE(sn.isEmpty());
}

TEST_F(CartSnInputPageTest, AltSTakesPendingTextAndCloses)
{
    for (const char *pending : {"", "Q7"}) {
        SCOPED_TRACE(pending);
        sn.clear();
        ASSERT_NE(open({}, false), nullptr);
        typeIn(QString::fromLatin1(pending), false);
        key(Qt::Key_S, Qt::AltModifier);
        EXPECT_EVENTUALLY(closed());
        // Tests the first character: the empty string expects an empty list, "Q7" a list of one.
        EXPECT_EQ(sn, *pending ? QStringList{pending} : QStringList{});
        m_task.reset();
    }
}

TEST_F(CartSnInputPageTest, CloseButtonLeavesPendingTextOut)
{
    ASSERT_NE(open({}, false), nullptr);
    typeIn(QStringLiteral("L1"), false);
    tap(in<QWidget>("snClose"));
    EXPECT_EVENTUALLY(closed());
    // Unlike the count button and Alt+S, closing this way doesn't add the pending text.
    EXPECT_TRUE(sn.isEmpty());
}

TEST_F(CartSnInputPageTest, ReadOnlyPageShowsTheListButOnlyCloses)
{
    sn = {"R1", "R2"};
    ASSERT_NE(open({"R1", "R3"}, true, false), nullptr);
    EXPECT_FALSE(line()->isEnabled());
    EXPECT_FALSE(in<ExIconButton>("snScan")->clickable());
    // R1 is entered and in stock, R3 is only in stock, and R2 is entered without stock, which
    // makes three entries.
    EXPECT_EQ(entries().size(), 3);
    tap(entry("R1"));
    tap(entry("R3"));
    tap(in<QWidget>("snClear"));
    EXPECT_EQ(find<ConfirmDialog>(QStringLiteral("confirmDialog")), nullptr);
    tap(in<QWidget>("snCount"));
    QApplication::processEvents();
    EXPECT_FALSE(closed());
    EXPECT_EQ(sn, (QStringList{"R1", "R2"}));

    tap(in<QWidget>("snClose"));
    EXPECT_EVENTUALLY(closed());
    m_task.reset();

    ASSERT_NE(open({}, true, false), nullptr);
    // Alt+S still closes a read-only page, although the count button doesn't.
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(closed());
    EXPECT_EQ(sn, (QStringList{"R1", "R2"}));
}

TEST_F(CartSnInputPageTest, CameraScanAddsTheCodeAndAnAnswerAfterClosingIsDropped)
{
    // The camera is a phone facility.
    ENV::desktopMode = false;
    DialogEnv::setDesktopMode(false);
    HeldScanner camera;
    BarcodeScanner::setForTest(&camera);
    ASSERT_NE(open({}, false), nullptr);
    shot("sn_input_phone");
    tap(in<QWidget>("snScan"));
    // Waits until the scan is pending, so that the answer below reaches a page that is waiting for
    // it.
    EXPECT_EVENTUALLY_EQ(camera.scans, 1);
    EXPECT_FALSE(line()->hasFocus()) << "the scan takes the focus away";
    camera.answer.settle({QStringLiteral("CAM-1"), std::nullopt});
    EXPECT_EVENTUALLY_EQ(sn, QStringList{"CAM-1"});
    EXPECT_EQ(sounds.played, QStringList{"ok.wav"});

    // A fresh scanner, because the answer of the first one is already settled and this scan has to
    // stay open.
    HeldScanner late;
    BarcodeScanner::setForTest(&late);
    tap(in<QWidget>("snScan"));
    EXPECT_EVENTUALLY_EQ(late.scans, 1);
    tap(in<QWidget>("snClose"));
    EXPECT_EVENTUALLY(closed());
    late.answer.settle({QStringLiteral("CAM-2"), std::nullopt});
    // Gives the late answer turns of the event loop to arrive; without them the check could pass
    // before the answer was handled.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(sn, QStringList{"CAM-1"});
}

} // namespace
