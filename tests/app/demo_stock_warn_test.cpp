/*
 * Prepares data in the demo database, then checks what two report forms make of it. The first test
 * sets limits on two stocked goods and follows the warning list through its unfiltered, shortage
 * and overstock states. The second writes one serial number into two saved bills and searches for
 * it. In both, the database is changed before the admin starts, so the forms read the prepared
 * data from their first load.
 */
#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "demo/demo_db.h"
#include "forms/report/stock/sn_track_form.h"
#include "forms/report/stock/stock_warn_list_form.h"
#include "support/eventually.h"
#include "util/pub_function.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlQuery>
#include <QTest>

namespace {

// The demo firm's admin opens the stock warnings and the serial track by their routes: the demo
// service reads the goods' limits against the stock of each warehouse, and the serial numbers of
// the saved bills' lines.
using DemoStockWarnTest = DemoFixture;

// A null row or a missing cell gives an empty string, which toLongLong turns into 0, so a lookup
// that finds nothing fails a comparison instead of crashing the test.
QString rowText(const DataRowPtr &row, const char *field)
{
    const DataCell *cell = row ? row->cell(QString::fromLatin1(field)) : nullptr;
    return cell ? cell->value().toString() : QString();
}

TEST_F(DemoStockWarnTest, LimitsOfTheDemoGoodsGiveShortageAndOverstock)
{
    // Two goods with stock: one short everywhere with no upper limit (0, "不限制"), and one over
    // its upper limit of 1 wherever it holds more, with no lower limit.
    QList<Json> goods = db().records(QStringLiteral("goods"));
    const QList<Json> whses = db().records(QStringLiteral("warehouse"));
    QList<qint64> stocked;
    for (const Json &g : goods) {
        const qint64 id = DemoBills::whole(g, "id");
        // A goods is taken once, however many warehouses hold it, so the first two entries are
        // different goods. More than 1 in a single warehouse is asked for because the upper limit
        // set below is 1.
        for (const Json &w : whses)
            if (!stocked.contains(id) && db().stockQty(id, std::nullopt, DemoBills::whole(w, "id")) > 1)
                stocked << id;
    }
    // The two index reads that follow need at least two entries, so the test stops here without
    // them.
    ASSERT_GE(stocked.size(), 2) << "the demo has stock";
    const qint64 over = stocked[0];
    const qint64 shortId = stocked[1];
    Json shortG = *db().record(QStringLiteral("goods"), shortId);
    // The limit lies far above the demo's stock, so the goods is short in every warehouse. The
    // same 100000 is used again below to work out the expected gap.
    shortG["lower_limit"] = 100000;
    shortG["upper_limit"] = 0;
    db().putRecord(QStringLiteral("goods"), shortG);
    Json overG = *db().record(QStringLiteral("goods"), over);
    overG["lower_limit"] = 0;
    overG["upper_limit"] = 1;
    db().putRecord(QStringLiteral("goods"), overG);
    const qsizetype warehouses = whses.size();

    startAsAdmin();
    auto *form = openList<StockWarnListForm>(QStringLiteral("StockWarnListForm"));
    ASSERT_NE(form, nullptr);
    // The short goods gives one row per warehouse, so a count above the number of warehouses shows
    // that other warnings are listed too. With 3 warehouses at least 4 rows are needed.
    EXPECT_GT(form->gridCtrl().rows().size(), size_t(warehouses));
    for (const DataRowPtr &row : form->gridCtrl().rows())
        if (rowText(row, "id").toLongLong() == shortId)
            EXPECT_TRUE(rowText(row, "warn_info").startsWith(QStringLiteral("缺货：")))
                << "no upper limit: short, never over";
    shot(root.get(), QStringLiteral("demo_stock_warn"));

    // Ticking the first box alone narrows the list to shortages. The exact count that follows
    // holds as long as no other demo goods falls below a lower limit.
    QTest::mouseClick(form->kindBoxes()->item(0)->box(), Qt::LeftButton);
    EXPECT_EVENTUALLY(form->warnType() == u"lower" && !form->gridCtrl().isLoading() &&
                      form->gridCtrl().rows().size() == size_t(warehouses));
    for (const DataRowPtr &row : form->gridCtrl().rows()) {
        EXPECT_EQ(rowText(row, "id").toLongLong(), shortId);
        const double qty = db().stockQty(shortId, std::nullopt, rowText(row, "whse_id").toLongLong());
        // Quantity on order lowers the shortage: with 30 in the warehouse and 20 on order the gap
        // is 100000 - 30 - 20 = 99950. The stock is that of the row's own warehouse, not the
        // goods' total.
        const double gap = 100000 - qty - row->cell(QStringLiteral("order_qty"))->value().toDouble();
        EXPECT_EQ(rowText(row, "warn_info"),
                  QStringLiteral("缺货：") + roundToQty(gap) + DemoBills::text(shortG, "unit_name"));
    }

    // "积压" alone.
    QTest::mouseClick(form->kindBoxes()->item(1)->box(), Qt::LeftButton);
    // The first box is still ticked from the step before, so this second click clears it and
    // leaves the overstock box alone.
    QTest::mouseClick(form->kindBoxes()->item(0)->box(), Qt::LeftButton);
    // The goods of the first row is part of the wait because the shortage rows may still be in the
    // grid when the filter changes. The empty check comes first, as it guards the index read.
    EXPECT_EVENTUALLY(form->warnType() == u"upper" && !form->gridCtrl().isLoading() &&
                      !form->gridCtrl().rows().empty() &&
                      rowText(form->gridCtrl().rows()[0], "id").toLongLong() == over);
    for (const DataRowPtr &row : form->gridCtrl().rows()) {
        EXPECT_EQ(rowText(row, "id").toLongLong(), over);
        EXPECT_TRUE(rowText(row, "warn_info").startsWith(QStringLiteral("积压：")))
            << rowText(row, "warn_info").toStdString();
    }
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u", ").toStdString();
}

TEST_F(DemoStockWarnTest, SerialNumberOfTwoSavedBillsIsTracked)
{
    // Two saved bills carry the serial number on their first line.
    const QList<DemoBills::Saved> bills = DemoBills::savedBills(db());
    QList<DemoBills::Saved> marked;
    for (const DemoBills::Saved &b : bills) {
        if (marked.size() == 2)
            break;
        // The document is edited as a copy, so a bill that is skipped below stays unchanged in the
        // database.
        Json doc = b.doc;
        if (!doc.contains("goods") || !doc["goods"].is_array() || doc["goods"].empty())
            continue;
        // Indexing a missing item_list adds a null entry to the copy; the array check then skips
        // the bill before anything is written.
        Json &items = doc["goods"][0]["item_list"];
        if (!items.is_array() || items.empty())
            continue;
        items[0]["sn_list"] = Json::array({"DEMO-SN-0001"});
        // The whole document is written back, so the bill's other fields keep their values.
        db().exec(QStringLiteral("UPDATE bill SET json = ? WHERE id = ?"), {QString::fromStdString(doc.dump()), b.id});
        marked << b;
    }
    // The row checks at the end index this list, and they expect the grid to show the bills in the
    // order they were marked.
    ASSERT_EQ(marked.size(), 2);

    startAsAdmin();
    (void)Routes::inst().toNamed(QStringLiteral("SnTrackForm"));
    SnTrackForm *form = nullptr;
    // The form pointer is looked up anew on each try, and the later conditions are read once it is
    // found, so the wait covers both the building of the form and its first load.
    EXPECT_EVENTUALLY((form = root->findChild<SnTrackForm *>()) != nullptr && form->grid() && form->gridCtrl().isInit &&
                      !form->gridCtrl().isLoading());
    ASSERT_NE(form, nullptr);
    // Before a serial number is entered the track lists nothing, so the two rows below come from
    // the search.
    EXPECT_TRUE(form->gridCtrl().rows().empty());
    typeAsInputMethod(form->searchEditor()->editor()->field(), QStringLiteral("DEMO-SN-0001"));
    EXPECT_EVENTUALLY(!form->gridCtrl().isLoading() && form->gridCtrl().rows().size() == 2);
    // The wait above records a failure but lets the test go on; this check stops it before rows
    // are read by index.
    ASSERT_EQ(form->gridCtrl().rows().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rowText(form->gridCtrl().rows()[size_t(i)], "code"), marked[i].code);
        EXPECT_EQ(rowText(form->gridCtrl().rows()[size_t(i)], "sn_code"), QStringLiteral("DEMO-SN-0001"));
    }
    shot(root.get(), QStringLiteral("demo_sn_track"));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u", ").toStdString();
}

} // namespace
