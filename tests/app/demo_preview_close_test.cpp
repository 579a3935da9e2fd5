/*
 * Opens three print previews over the desktop program and checks that each goes away by mouse and
 * by keyboard. The fixture stores a printer and logs in. Its three openers then each bring up one
 * preview through the same controls a user would press, and answer the widget that closes it. The
 * test calls an opener anew for each press, since a closed preview takes its close button with it.
 * Success is read from the navigator's window count falling back to zero.
 */
#include "app/demo_fixture.h"

#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/goods/goods_list_form.h"
#include "platform/print_service.h"
#include "print/pdf_preview.h"
#include "print/print_bill_form.h"
#include "print/print_label_form.h"
#include "print/print_report_form.h"
#include "support/eventually.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/route/floating_window.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

constexpr qint64 kSalesBill = 4;

// The three print previews as the program opens them from a bill, the bill centre and the goods
// list: each closes by a press anywhere on its round cross (its upper part lies under the title
// strip that drags the window) and by Esc.
class DemoPreviewCloseTest : public DemoFixture
{
protected:
    // The printer goes into the preferences after the base fixture is up and before the login, so
    // it is already there when a preview is opened.
    void SetUp() override
    {
        DemoFixture::SetUp();
        SystemPrinter printer;
        printer.url = QStringLiteral("office-queue");
        printer.name = QStringLiteral("Office");
        Prefs::getInstance().putObject(PrintReportForm::printerKey.toString(), printer.toJson());
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }
    // Prefs is a single shared instance that outlives this fixture, so the entry is removed here;
    // otherwise the next test in the same process would still find this printer.
    void TearDown() override
    {
        DemoFixture::TearDown();
        Prefs::getInstance().remove(PrintReportForm::printerKey.toString());
    }

    static RouteNavigator *nav() { return Routes::inst().navigatorKey(); }
    static QWidget *selectedTab() { return FormRoutes::formTabController().selectedContent(); }

    // The bill print preview of the first placed sales bill, from the bill's print button.
    QWidget *openBillPreview()
    {
        QSqlQuery seeded = db().exec(
            QStringLiteral("SELECT id FROM bill WHERE type_id = ? AND status > 0 ORDER BY id LIMIT 1"), {kSalesBill});
        // An ASSERT cannot stand in a function that returns a value, so the openers use EXPECT and
        // answer nullptr on failure; the caller's ASSERT_NE then ends the test.
        EXPECT_TRUE(seeded.next());
        const qint64 billId = seeded.value(0).toLongLong();
        // The test calls each opener four times. The first call opens the tab, and later ones find
        // it still selected beneath the closed preview. With no tab selected the cast gives null
        // as well, so the form is opened.
        if (!dynamic_cast<GoodsBillForm *>(selectedTab())) {
            FormRoutes::inst().goBillForm(kSalesBill, {.billId = billId});
            EXPECT_EVENTUALLY(dynamic_cast<GoodsBillForm *>(selectedTab()) &&
                              !dynamic_cast<GoodsBillForm *>(selectedTab())->bm().goodsList.isEmpty());
        }
        QWidget *print = nullptr;
        EXPECT_EVENTUALLY((print = part("billPrintButton")) != nullptr && print->isVisible());
        if (!print)
            return nullptr;
        clickThroughWindow(print);
        PrintBillForm *form = nullptr;
        // The assignment inside the condition runs again on each poll, so form holds the latest
        // top window, or null if that was of another type.
        EXPECT_EVENTUALLY((form = qobject_cast<PrintBillForm *>(nav()->top())) && form->preview() &&
                          form->closeButton()->isVisible());
        return form ? form->closeButton() : nullptr;
    }

    // The report preview of the bill centre's list, from the list's print button.
    QWidget *openReportPreview()
    {
        if (!dynamic_cast<BillListForm *>(selectedTab())) {
            (void)FormRoutes::inst().toNamed(QStringLiteral("BillListForm"), QVariant());
            EXPECT_EVENTUALLY(dynamic_cast<BillListForm *>(selectedTab()) &&
                              dynamic_cast<BillListForm *>(selectedTab())->gridCtrl().isInit &&
                              !dynamic_cast<BillListForm *>(selectedTab())->gridCtrl().rows().empty());
        }
        auto *print = part<ExIconButton>("billListPrint");
        EXPECT_NE(print, nullptr);
        if (!print)
            return nullptr;
        click(print);
        PrintReportForm *form = nullptr;
        EXPECT_EVENTUALLY((form = qobject_cast<PrintReportForm *>(nav()->top())) && form->preview());
        if (!form || !form->preview())
            return nullptr;
        // The drawing delay runs on the manual clock, so it has to be moved on by hand before the
        // pages can appear.
        ManualClock::advance(PdfPreviewRaster::kDelayMs);
        QWidget *cross = nullptr;
        // Until the pages are drawn a progress box lies over the window.
        EXPECT_EVENTUALLY(!form->preview()->pages().isEmpty() && !form->preview()->rastering() &&
                          (cross = shown(form, "pdfPreviewClose")) != nullptr);
        return cross;
    }

    // The label preview of the goods list's first goods, from the row's context menu.
    QWidget *openLabelPreview()
    {
        GoodsListForm *list = dynamic_cast<GoodsListForm *>(selectedTab());
        if (!list) {
            (void)Routes::inst().toNamed(QStringLiteral("GoodsListForm"), QVariantMap{{QStringLiteral("mall"), 0}});
            EXPECT_EVENTUALLY((list = dynamic_cast<GoodsListForm *>(selectedTab())) && list->grid() &&
                              list->gridCtrl().isInit && !list->gridCtrl().isLoading() &&
                              !list->gridCtrl().rows().empty());
        }
        if (!list)
            return nullptr;
        const std::optional<QPoint> cell = gridCellPoint(list->grid(), 0, QStringLiteral("name"));
        EXPECT_TRUE(cell.has_value());
        if (!cell)
            return nullptr;
        // The click goes to the native window, so the cell's point must be in window coordinates
        // and not in the grid's own.
        QTest::mouseClick(list->window()->windowHandle(), Qt::RightButton, {}, *cell);
        QWidget *entry = nullptr;
        EXPECT_EVENTUALLY((entry = root->findChild<QWidget *>(QStringLiteral("labelEntry"))) && entry->isVisible());
        if (!entry)
            return nullptr;
        clickThroughWindow(entry);
        PrintLabelForm *form = nullptr;
        EXPECT_EVENTUALLY((form = qobject_cast<PrintLabelForm *>(nav()->top())) && form->labelTemplate() &&
                          !form->cards().isEmpty() && form->closeButton()->isVisible());
        return form ? form->closeButton() : nullptr;
    }
};

} // namespace

TEST_F(DemoPreviewCloseTest, EveryPreviewClosesByAPressAnywhereOnItsCrossAndByEsc)
{
    struct Row
    {
        const char *name;
        std::function<QWidget *()> open; // answers the preview's cross
    };
    const QList<Row> rows{
        {"bill", [this] { return openBillPreview(); }},
        {"report", [this] { return openReportPreview(); }},
        {"label", [this] { return openLabelPreview(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Down the cross's face: its top edge, the middle and its bottom edge.
        for (const double down : {0.05, 0.5, 0.95}) {
            SCOPED_TRACE(down);
            QWidget *cross = row.open();
            ASSERT_NE(cross, nullptr);
            QWidget *preview = nav()->top();
            ASSERT_TRUE(isWindowForm(preview));
            // True for the 0.05 press alone, which gives one picture per preview.
            if (down < 0.1)
                shot(root.get(), QStringLiteral("demo_preview_close_") + QLatin1String(row.name));
            QWidget *window = cross->window();
            // On a cross 40 pixels high the three presses land at y = 2, 20 and 38 of the cross,
            // then are shifted into window coordinates.
            const QPoint at = cross->mapTo(window, QPoint(cross->width() / 2, int(cross->height() * down)));
            // Sent to the window and not to the cross, so Qt picks the widget lying on top at that
            // point. A click sent straight to the cross would pass even if the title strip covered
            // it.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
            EXPECT_EVENTUALLY(nav()->windowCount() == 0);
        }

        ASSERT_NE(row.open(), nullptr);
        // Exactly one window shows that the earlier presses left none stacked, so a count of zero
        // below means this preview closed.
        ASSERT_EQ(nav()->windowCount(), 1);
        QWidget *focused = QApplication::focusWidget();
        // Focus may be nowhere or still in the form behind; the key then goes to the preview
        // itself, as it would otherwise miss it.
        QTest::keyClick(focused && nav()->top()->isAncestorOf(focused) ? focused : nav()->top(), Qt::Key_Escape);
        EXPECT_EVENTUALLY(nav()->windowCount() == 0);
    }
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}
