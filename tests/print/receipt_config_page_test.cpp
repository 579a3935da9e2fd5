/*
 * Drives the receipt settings page with real clicks and key presses against a scripted server,
 * then checks what was posted, what the login state holds and how the page closed. A test puts
 * Firm::receiptConfig in place before openPage(), because the page's fields start from it.
 * openPage() keeps the route's task in closed, so a test sees the page leave by closed->isReady()
 * and gets its answer by moving the task into QCoro::waitFor. That move uses the task up, so the
 * answer can be read once per openPage().
 */
#include "print/receipt_config_page.h"

#include "print/phone_print_fixture.h"
#include "util/device_utils.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {
ReceiptConfigEntity settings(qint64 ini, qint64 end, bool till, bool cut)
{
    ReceiptConfigEntity c;
    c.firmId = 88;
    c.iniFeedLines = ini;
    c.endFeedLines = end;
    c.openTill = till;
    c.cutPaper = cut;
    return c;
}
} // namespace

class ReceiptConfigPageTest : public PhonePrintFixture
{
protected:
    void openPage()
    {
        page = new ReceiptConfigPage;
        // The task is a member because the route is still open when this returns. Opening another
        // page replaces the task of the one before.
        closed = std::make_unique<QCoro::Task<QVariant>>(open(page));
    }
    void save() const
    {
        const auto buttons = page->appBar()->findChildren<QAbstractButton *>();
        // A failed ASSERT leaves this helper but not the calling test. The count of one also
        // guards first() on the next line.
        ASSERT_EQ(buttons.size(), 1);
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
    }
    static void type(ItemEditor *editor, const QString &text)
    {
        QWidget *field = editor->editor()->field();
        field->setFocus();
        // Select all and Backspace clear the loaded number first; otherwise a 3 typed into a field
        // showing 1 could end up as 13 or 31. With an empty text the field is left blank.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    static void tap(ItemSwitch *s)
    {
        FSwitch *f = s->fswitch();
        // Without a point QTest clicks the middle of the widget; the press is aimed at the middle
        // of the drawn track instead.
        QTest::mouseClick(f, Qt::LeftButton, {}, f->trackRect().center().toPoint());
    }
    int saves() const { return int(server.requestsTo(QStringLiteral("other/config/receipt")).size()); }

    ReceiptConfigPage *page = nullptr;
    std::unique_ptr<QCoro::Task<QVariant>> closed;
};

TEST_F(ReceiptConfigPageTest, StartsFromTheLoadedSettingsOrFromNothing)
{
    // The order matters: the first pass needs the settings still unset.
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "none loaded");
        if (loaded)
            Firm::receiptConfig = settings(2, 5, true, false);
        openPage();
        EXPECT_EQ(page->iniLinesEditor()->editor()->text(), loaded ? "2" : "0");
        EXPECT_EQ(page->endLinesEditor()->editor()->text(), loaded ? "5" : "0");
        EXPECT_EQ(page->openTillSwitch()->fswitch()->value(), loaded);
        EXPECT_FALSE(page->cutPaperSwitch()->fswitch()->value());
        auto *line = qobject_cast<QLineEdit *>(page->iniLinesEditor()->editor()->field());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->alignment() & Qt::AlignRight);
        shot(loaded ? QStringLiteral("receipt-config-page-loaded") : QStringLiteral("receipt-config-page-empty"));
        Routes::inst().back();
        EXPECT_EVENTUALLY(closed->isReady());
        // Going back answers with an invalid QVariant, which tells it from the QVariant(true) of a
        // save.
        EXPECT_FALSE(QCoro::waitFor(std::move(*closed)).isValid());
    }
    EXPECT_EQ(saves(), 0);
}

// What is typed goes as whole numbers, an empty or unreadable text as 0, the keys in their order;
// once the server took it the login state holds it and the page closes with true.
TEST_F(ReceiptConfigPageTest, ASaveSendsTheNumbersAndKeepsThemInTheLoginState)
{
    server.onJson("POST", "other/config/receipt", ok());
    Firm::receiptConfig = settings(1, 1, false, false);
    openPage();
    type(page->iniLinesEditor(), QStringLiteral("3"));
    type(page->endLinesEditor(), QString());
    tap(page->cutPaperSwitch());
    EXPECT_TRUE(page->cutPaper());
    save();
    EXPECT_EVENTUALLY(closed->isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(*closed)), QVariant(true));
    ASSERT_EQ(saves(), 1);
    // Compared as raw text, so the key order counts and the numbers must go without quotes.
    EXPECT_EQ(server.requestsTo(QStringLiteral("other/config/receipt")).first().body,
              R"({"ini_feed_lines":3,"end_feed_lines":0,"open_till":false,"cut_paper":true})");
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("配置保存成功！")});
    ASSERT_TRUE(Firm::receiptConfig);
    EXPECT_EQ(*Firm::receiptConfig, settings(3, 0, false, true));
}

TEST_F(ReceiptConfigPageTest, WithoutLoadedSettingsASaveMakesThem)
{
    server.onJson("POST", "other/config/receipt", ok());
    // No settings are loaded here; the firm gets the same 88 that settings() puts in the entity
    // compared at the end.
    Firm::data.firmId = 88;
    openPage();
    type(page->iniLinesEditor(), QStringLiteral("x"));
    tap(page->openTillSwitch());
    save();
    EXPECT_EVENTUALLY(closed->isReady());
    EXPECT_EQ(server.requestsTo(QStringLiteral("other/config/receipt")).first().bodyJson(),
              (Json{{"ini_feed_lines", 0}, {"end_feed_lines", 0}, {"open_till", true}, {"cut_paper", false}}));
    ASSERT_TRUE(Firm::receiptConfig);
    EXPECT_EQ(*Firm::receiptConfig, settings(0, 0, true, false));
}

TEST_F(ReceiptConfigPageTest, ARefusedSaveKeepsThePageAndTheLoginState)
{
    server.onJson("POST", "other/config/receipt", Json{{"retCode", -1}, {"msg", "保存失败"}});
    Firm::receiptConfig = settings(1, 2, false, false);
    openPage();
    type(page->iniLinesEditor(), QStringLiteral("7"));
    save();
    // The count shows that the save went out, and saving() turning false shows that the page is
    // done with it, so the checks below do not run in mid-save.
    EXPECT_EVENTUALLY(saves() == 1 && !page->saving());
    // Some more event loop time, so that a page closing late would be noticed.
    QTest::qWait(20);
    EXPECT_FALSE(closed->isReady());
    EXPECT_EQ(top(), page);
    EXPECT_EQ(page->iniLines(), QStringLiteral("7"));
    EXPECT_EQ(*Firm::receiptConfig, settings(1, 2, false, false));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("保存失败")});
}

// On this system the desktop flag holds under the phone layout too, and then Alt+S saves as the
// button does; on a phone it is no save, only the button is.
TEST_F(ReceiptConfigPageTest, TheSaveKeyCountsOnlyOnTheDesktop)
{
    server.onJson("POST", "other/config/receipt", ok());
    EXPECT_TRUE(DeviceUtils::isDesktop());
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        DeviceUtils::setDesktopForTest(desktop);
        // Each pass counts its own requests from 0, while the answer scripted above serves both.
        server.clearRequests();
        openPage();
        type(page->iniLinesEditor(), QStringLiteral("4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        if (desktop) {
            // The save travels to the server; under load it may take longer than any fixed wait.
            EXPECT_EVENTUALLY_EQ(saves(), 1);
        } else {
            QTest::qWait(50);
            EXPECT_EQ(saves(), 0);
            // type() clears the field first, so the value is 4 whatever the key press above left
            // there.
            type(page->iniLinesEditor(), QStringLiteral("4"));
            save();
        }
        EXPECT_EVENTUALLY(closed->isReady());
        EXPECT_EQ(QCoro::waitFor(std::move(*closed)), QVariant(true));
        EXPECT_EQ(saves(), 1);
        EXPECT_EQ(Firm::receiptConfig->iniFeedLines.get(), 4);
    }
    // The override is global; left at false it would reach later tests in the same process.
    DeviceUtils::setDesktopForTest(std::nullopt);
}
