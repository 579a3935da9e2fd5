/*
 * Creates a spend-and-save scheme in its editor, saves it, then reopens it and changes its tier's
 * condition. openReach starts the route and leaves its result in outcome, the typing and picking
 * helpers fill the page, and kept reads the stored record. Each save is awaited through
 * outcome->closed before the database is read. The id from the first save links the two halves of
 * the test.
 */
#include "app/demo_fixture.h"

#include "pages/mall/promote/promote_goods_page.h"
#include "pages/mall/promote/reach_info_page.h"
#include "support/eventually.h"
#include "util/pub_function.h"
#include "util/qstring_print.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// The demo firm's admin adds a spend-and-save scheme in its editor and edits it again; the demo
// service keeps what the editor sent.
class DemoPromoteReachTest : public DemoFixture
{
protected:
    ReachInfoPage *openReach(ReachInfoPage::Args args, const std::function<bool(ReachInfoPage *)> &ready)
    {
        // A new outcome for each opening: with the old one, closed would still be true from the
        // first save and the second wait would end at once.
        outcome = std::make_shared<RouteOutcome>();
        // Everything the coroutine needs comes in as parameters, which live in its frame. Captures
        // would belong to the lambda object, which is gone after this statement while the page is
        // still open.
        [](ReachInfoPage::Args args, std::shared_ptr<RouteOutcome> out) -> QCoro::Task<void> {
            out->result = co_await Routes::inst().to<ReachInfoPage>(std::move(args));
            // Set after the result, so whoever sees closed can read the result.
            out->closed = true;
        }(args, outcome);
        ReachInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<ReachInfoPage *>(Routes::inst().navigatorKey()->top())) && ready(page));
        if (page)
            activate(page);
        return page;
    }
    static QWidget *tierPart(ReachInfoPage *page, int tier, const char *name)
    {
        // Tiers count from 0. A tier not yet shown gives null, so callers can poll with this until
        // it appears.
        QWidget *t = shown(page, QStringLiteral("reachTier%1").arg(tier));
        return t ? t->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    }
    static void typeInto(QWidget *row, const QString &text)
    {
        auto *item = qobject_cast<ItemEditor *>(row);
        // Stops only this helper; the test goes on and fails at its later checks.
        ASSERT_NE(item, nullptr);
        clickThroughWindow(item->editor()->field());
        for (const QChar ch : text) {
            // Characters beyond ASCII have no key to click and are sent as the text of a key
            // event. "E2E满减" is three clicks followed by two such events.
            if (ch.unicode() < 0x80)
                QTest::keyClick(item->editor()->field(), char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, item->editor()->field(), Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    }
    static QString valueOf(ReachInfoPage *page, const char *name)
    {
        auto *item = shown<ClickItem>(page, name);
        // Empty while the row or its value is missing, so it can be polled.
        return item && item->valueText() ? item->valueText()->plainText() : QString();
    }
    void pick(ReachInfoPage *page, const char *row, int index)
    {
        auto *item = shown<ClickItem>(page, row);
        ASSERT_NE(item, nullptr);
        clickThroughWindow(item->valueArea());
        ShowListWidget *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = shownNamed<ShowListWidget>("listSheetPage")) != nullptr);
        ASSERT_NE(sheet, nullptr);
        // index counts from 0 in the sheet's order and must lie within the list.
        clickThroughWindow(sheet->items().at(index));
    }
    Json kept(qint64 id)
    {
        QSqlQuery q = db().exec(QStringLiteral("SELECT json FROM record WHERE kind = 'mall_reach' AND id = ?"), {id});
        // A null Json when the service has no such scheme.
        return q.next() ? Json::parse(q.value(0).toString().toStdString()) : Json();
    }
};

TEST_F(DemoPromoteReachTest, ASchemeAddedAndEditedIsKeptByTheService)
{
    startAsAdmin();
    ASSERT_TRUE(mainWindowShown());

    ReachInfoPage *page = openReach({}, [](ReachInfoPage *p) { return shown(p, "reachAddTier") != nullptr; });
    ASSERT_NE(page, nullptr);
    typeInto(shown(page, "reachName"), QStringLiteral("E2E满减"));
    clickThroughWindow(shown(page, "reachAddTier"));
    EXPECT_EVENTUALLY(tierPart(page, 0, "reachThreshold") != nullptr);
    typeInto(tierPart(page, 0, "reachThreshold"), QStringLiteral("100"));
    typeInto(tierPart(page, 0, "reachBenefit"), QStringLiteral("10"));

    // The goods picker's answer, given where the picker would close.
    pick(page, "reachGoods", 1);
    EXPECT_EVENTUALLY(qobject_cast<PromoteGoodsPage *>(Routes::inst().navigatorKey()->top()) != nullptr);
    // The ids are passed as the route's result, so the page takes them as it would the picker's
    // own; two ids make the row say 2款.
    Routes::inst().back(QVariant::fromValue(QList<qint64>{3, 4}));
    EXPECT_EVENTUALLY_EQ(valueOf(page, "reachGoods"), QStringLiteral("添加参与货品，已选2款"));
    // The picker lay over the page, so the page is made active again before the shortcut is sent
    // to it.
    activate(page);
    shot(page, QStringLiteral("demo_promote_reach_new"));

    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    const auto saved = routeResult<ReachInfoData>(outcome->result);
    ASSERT_TRUE(saved && saved->id);
    const qint64 id = *saved->id;
    Json record = kept(id);
    EXPECT_EQ(record["name"], "E2E满减");
    EXPECT_EQ(record["select_goods_type"], 1);
    EXPECT_EQ(record["goods_ids"], Json::array({3, 4}));
    // Compared as text, which checks the single tier, its members and the form of its numbers at
    // once.
    EXPECT_EQ(QString::fromStdString(writeJsonText(record["reach"])),
              QStringLiteral(R"([{"reach":100.0,"reach_type":"y","reduce":10.0,"reduce_type":"y"}])"));
    // Kept to show that the later edit leaves the creation time alone.
    const Json created = record["create_time"];

    // Opened again, it shows what the service kept; a tier by pieces goes back with PUT.
    page = openReach({.id = id}, [](ReachInfoPage *p) { return p->record().name == QStringLiteral("E2E满减"); });
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY_EQ(valueOf(page, "reachGoods"), QStringLiteral("添加参与货品，已选2款"));
    auto *threshold = qobject_cast<ItemEditor *>(tierPart(page, 0, "reachThreshold"));
    ASSERT_NE(threshold, nullptr);
    // Compared as a number, so the way the field formats 100 does not matter.
    EXPECT_DOUBLE_EQ(strToDouble(NumArg(threshold->editor()->text())), 100);
    auto *condition = qobject_cast<CheckBoxList *>(tierPart(page, 0, "reachCondition"));
    ASSERT_NE(condition, nullptr);
    clickThroughWindow(condition->item(1));
    // The save must not be sent before the record has taken the new condition.
    EXPECT_EVENTUALLY(page->record().reach.value(0).reachType == QStringLiteral("j"));
    shot(page, QStringLiteral("demo_promote_reach_edit"));
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(outcome->closed);
    record = kept(id);
    EXPECT_EQ(record["reach"][0]["reach_type"], "j");
    EXPECT_EQ(record["create_time"], created);
    // The goods were not touched in the second visit, so the edit has to send them back unchanged.
    EXPECT_EQ(record["goods_ids"], Json::array({3, 4}));
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
