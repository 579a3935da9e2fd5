#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "demo/demo_service.h"
#include "model/bill/bm.h"
#include "pages/bill/bill_list_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/info/bill_normal_info.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "util/env.h"
#include "widgets/button/ex_button.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

void tap(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The shown row of the bill list for a bill number; none while it is not drawn.
QWidget *rowOfCode(BillListPage *list, const QString &code)
{
    if (!list)
        return nullptr;
    for (QWidget *row : list->findChildren<QWidget *>(QStringLiteral("billRow"))) {
        auto *number = row->findChild<QLabel *>(QStringLiteral("billRowCode"));
        if (row->isVisible() && number && number->text() == code)
            return row;
    }
    return nullptr;
}

using DemoPhoneBillPlaceTest = DemoFixture;

// A draft found in the phone bill centre is opened, placed from its action bar, reported by the
// after-save block, and listed placed again in the bill centre that takes the page's place.
TEST_F(DemoPhoneBillPlaceTest, ADraftFromTheBillCentreIsPlacedAndListedPlaced)
{
    // A draft of the latest seeded sales bill's lines, as the service holds drafts.
    const QList<DemoBills::Saved> seeded = DemoBills::savedBills(db());
    const DemoBills::Saved *source = nullptr;
    for (const DemoBills::Saved &b : seeded)
        if (b.typeId == 4 && (!source || b.id > source->id))
            source = &b;
    ASSERT_NE(source, nullptr);
    Json doc = source->doc;
    doc.erase("id");
    doc.erase("code");
    doc.erase("bill_code");
    doc["status"] = 0;
    const DemoUser maker{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
    const Json saved = DemoBills::saveBill(db(), doc, maker, true);
    const qint64 draftId = DemoBills::whole(saved, "id");
    const QString code = DemoBills::text(saved, "code");
    ASSERT_GT(draftId, 0);
    ASSERT_FALSE(code.isEmpty());

    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    ASSERT_FALSE(ENV::desktopMode);
    (void)Routes::inst().toNamed(QStringLiteral("BillListPage"));
    BillListPage *list = nullptr;
    EXPECT_EVENTUALLY((list = qobject_cast<BillListPage *>(top())) != nullptr && !list->busy() &&
                      rowOfCode(list, code) != nullptr);
    ASSERT_NE(list, nullptr);
    shot(list->window(), QStringLiteral("demo_phone_bill_centre"));
    tap(rowOfCode(list, code));

    BillInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr && page->loaded() &&
                      page->bm().id == draftId);
    ASSERT_NE(page, nullptr);
    auto *info = qobject_cast<BillNormalInfo *>(page->subPage());
    ASSERT_NE(info, nullptr);
    ExButton *place = nullptr;
    EXPECT_EVENTUALLY((place = shownChild<ExButton>(info, QStringLiteral("barPlace"))) != nullptr);
    ASSERT_NE(place, nullptr);
    const QString step = place->text();
    shot(page->window(), QStringLiteral("demo_phone_bill_draft_bar"));
    tap(place);
    // Placing a sales bill asks before it moves stock and the account.
    QWidget *confirm = nullptr;
    EXPECT_EVENTUALLY((confirm = findShownNamed(QStringLiteral("confirmButton"))) != nullptr);
    tap(confirm);

    // The after-save block: the bill's number and "<step>成功!".
    QLabel *okCode = nullptr;
    EXPECT_EVENTUALLY((okCode = shownChild<QLabel>(page, QStringLiteral("billOkCode"))) != nullptr);
    ASSERT_NE(okCode, nullptr);
    EXPECT_EQ(okCode->text(), code);
    auto *tips = shownChild<QLabel>(page, QStringLiteral("billOkTips"));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->text(), step + QStringLiteral("成功!"));
    const std::optional<DemoBills::Saved> placed = DemoBills::savedBill(db(), draftId);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->status, 1);
    shot(page->window(), QStringLiteral("demo_phone_bill_placed"));

    // "进入单据中心" puts a bill centre in the bill page's place, which lists the bill placed.
    tap(shownChild<QWidget>(page, QStringLiteral("billOkCentre")));
    BillListPage *centre = nullptr;
    EXPECT_EVENTUALLY((centre = qobject_cast<BillListPage *>(top())) != nullptr && centre != list && !centre->busy() &&
                      rowOfCode(centre, code) != nullptr);
    ASSERT_NE(centre, nullptr);
    int row = -1;
    for (int i = 0; i < centre->model().billList.size(); ++i)
        if (centre->model().billList[i].id.get() == draftId)
            row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(centre->model().billList[row].status.get(), 1);
    EXPECT_FALSE(qobject_cast<BillInfoPage *>(top()));
    shot(centre->window(), QStringLiteral("demo_phone_bill_centre_placed"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
