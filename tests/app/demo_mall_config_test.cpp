/*
 * Edits the shop settings through mouse and key events, then checks both the page and the stored
 * record. Every step waits on a condition, because the page loads, the dialogs open and the save
 * finishes asynchronously. The page is opened twice through the same helper: the first opening is
 * changed and saved with Alt+S, the second has to show the saved values again. Between the two,
 * the database record is read directly, so a value that lived on in the page alone would not pass.
 */
#include "app/demo_fixture.h"

#include "pages/mall/mall_config_page.h"
#include "support/eventually.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/super_selector.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The demo firm's admin changes the shop settings on the page the route table opens; the demo
// database keeps them and the page opens with them again.
class DemoMallConfigTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        // A fatal assertion in a called function leaves just that function; this wrapper makes
        // SetUp return too, and gtest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    MallConfigPage *openSettings()
    {
        (void)Routes::inst().toNamed(QStringView(MallConfigPage::routeName).toString());
        MallConfigPage *page = nullptr;
        // The assignment sits inside the condition so that each attempt looks the page up afresh,
        // and the null check before && guards the calls after it. A timeout is a non-fatal
        // failure, hence the callers' own null check.
        EXPECT_EVENTUALLY((page = shownNamed<MallConfigPage>("MallConfigPage")) != nullptr &&
                          page->configLoaded() && page->whseLoaded() && shownNamed<QWidget>("mallFreightCheck"));
        return page;
    }

    // A click on the row where the window shows it, as the user does; the window is tall enough
    // to show the whole page.
    static void tapOn(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        clickThroughWindow(w);
    }

    std::optional<Json> kept() { return db().record(QStringLiteral("mall_config"), 1); }
};

TEST_F(DemoMallConfigTest, FreightAndWarehouseAreSavedAndShownAgain)
{
    // Must come before the taps: tapOn does not scroll, so a row outside the window could not be
    // hit.
    root->window()->resize(1260, 1600);
    MallConfigPage *page = openSettings();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(kept()); // the starting values until a save
    // Remembered so that a different warehouse gets picked; with the same one, the later name
    // check would hold without any click having worked.
    const QString before = page->whseName();

    // One freight for every order, typed into the input dialog.
    tapOn(shownNamed<QWidget>("mallFreightCheck"));
    TextEditor *field = nullptr;
    EXPECT_EVENTUALLY((field = shownNamed<TextEditor>("inputField")) != nullptr);
    ASSERT_NE(field, nullptr);
    field->field()->setFocus();
    // Selects the existing text so that typing replaces it rather than adding to it.
    QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field->field(), QStringLiteral("12.5"));
    clickThroughWindow(shownNamed<QWidget>("inputOk"));
    EXPECT_EVENTUALLY(page->settings().freightType == 1 && page->settings().freight == 12.5);

    // Another warehouse, from the selector's list.
    ClickItem *whse = nullptr;
    EXPECT_EVENTUALLY((whse = shownNamed<ClickItem>("mallWhse")) != nullptr);
    ASSERT_NE(whse, nullptr);
    tapOn(whse->valueArea());
    SuperSelector *selector = nullptr;
    int other = -1;
    // The search runs once the selector exists and has stopped loading. It yields the first index
    // whose name differs from the current one: for names A, B with A current, other becomes 1;
    // while there is no such row, -1 keeps the wait going.
    EXPECT_EVENTUALLY((selector = shownNamed<SuperSelector>("superSelector")) != nullptr &&
                      !selector->paging().loading && (other = [&] {
                          const QList<Json> rows = selector->records();
                          for (int i = 0; i < rows.size(); ++i)
                              if (jsonMemberText(rows[i], "name") != before)
                                  return i;
                          return -1;
                      }()) >= 0);
    ASSERT_GE(other, 0);
    const Json chosen = selector->records().at(other);
    selector->list()->verticalScrollBar()->setValue(selector->list()->rowRect(other).top());
    // rowRect is asked again after the scroll, since the click needs the row's present place in
    // the viewport.
    QTest::mouseClick(selector->list()->viewport(), Qt::LeftButton, {}, selector->list()->rowRect(other).center());
    EXPECT_EVENTUALLY(page->whseName() == jsonMemberText(chosen, "name"));
    const qint64 whseId = chosen["id"].get<qint64>();

    activate(page);
    // Closing may delete the page, so the wait goes through a QPointer, which turns null then; the
    // raw pointer must not be used after the save.
    const QPointer<MallConfigPage> closing = page;
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(!closing || !closing->isVisible());
    const std::optional<Json> saved = kept();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["freight"], 12.5);
    EXPECT_EQ((*saved)["freight_type"], 1);
    EXPECT_EQ((*saved)["online_whse_id"], whseId);

    MallConfigPage *again = openSettings();
    ASSERT_NE(again, nullptr);
    EXPECT_EVENTUALLY(again->whseName() == jsonMemberText(chosen, "name"));
    EXPECT_EQ(again->settings().freight, 12.5);
    EXPECT_EQ(again->settings().freightType, 1);
    EXPECT_EQ(again->settings().onlineWhseId, whseId);
    shot(again, QStringLiteral("demo_mall_config"));
}

} // namespace
