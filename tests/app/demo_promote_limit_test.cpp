/*
 * Edits the discount of a stored limited-time scheme and then adds a scheme with nothing but a
 * name, comparing the stored record after each save. A page opened with an id shows that scheme;
 * one opened without an id starts a new one. Each opening replaces the shared answer, so a wait
 * after saving sees only the page opened last. Widgets are looked up by name at each use and
 * hidden ones are skipped, because a redraw can put new ones in their place.
 */
#include "app/demo_fixture.h"

#include "model/firm.h"
#include "pages/mall/promote/limit_info_page.h"
#include "support/eventually.h"
#include "util/qstring_print.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

// The demo firm's admin edits the limited-time discounts the demo keeps and adds one; the
// service keeps what the editor sent.
class DemoPromoteLimitTest : public DemoFixture
{
protected:
    LimitInfoPage *openLimit(std::optional<qint64> id)
    {
        // A new object for each page: a late answer from an earlier page goes to the old object
        // and cannot end the wait for this one.
        saved = std::make_shared<std::optional<QVariant>>();
        // The id and the pointer are passed in, not captured, as the lambda object is gone while
        // its coroutine still waits for the page.
        [](std::optional<qint64> id, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to(new LimitInfoPage(id));
        }(id, saved);
        LimitInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<LimitInfoPage *>(Routes::inst().navigatorKey()->top())) &&
                          field(page, "limitName"));
        if (page)
            activate(page);
        return page;
    }

    // Gives null while no item of that name is visible. The result should not be kept across a
    // redraw, so callers ask again each time.
    static TextEditor *field(LimitInfoPage *page, const char *name)
    {
        for (auto *item : page->findChildren<ItemEditor *>(QString::fromLatin1(name)))
            if (item->isVisible())
                return item->editor();
        return nullptr;
    }

    static QString rowText(LimitInfoPage *page, const char *name)
    {
        for (auto *item : page->findChildren<ClickItem *>(QString::fromLatin1(name)))
            if (item->isVisible() && item->valueText())
                return item->valueText()->plainText();
        // A marker instead of an empty text, so a failed comparison shows that the row was
        // missing, not that it was blank.
        return QStringLiteral("<none>");
    }

    static void save(LimitInfoPage *page)
    {
        QWidget *button = nullptr;
        const auto find = [&] {
            // Reset at each poll, so a button found earlier but hidden since is not clicked.
            button = nullptr;
            // The search starts at the window, so it also finds a button outside the page's own
            // widget. There is no break: if several are visible, the last one found is used.
            for (auto *w : page->window()->findChildren<QWidget *>(QStringLiteral("limitSave")))
                if (w->isVisible())
                    button = w;
            return button != nullptr;
        };
        // A redrawn page shows its new app bar on the next turn of the event loop.
        EXPECT_EVENTUALLY(find());
        ASSERT_NE(button, nullptr);
        clickThroughWindow(button);
    }

    std::shared_ptr<std::optional<QVariant>> saved;
};

TEST_F(DemoPromoteLimitTest, AKeptSchemeIsEditedAndANewOneAdded)
{
    startAsAdmin();
    // A fatal failure inside startAsAdmin() would not end this body, so the main window is checked
    // before going on.
    ASSERT_TRUE(mainWindowShown());
    QString firstLevel;
    // Finds the first level with a name whose type is not "P". A level without a type passes too,
    // as an unset optional is unequal to any value, and an unnamed level does not end the search.
    for (const PriceLevelData &l : Firm::priceLevelList)
        if (l.type.optional() != QStringLiteral("P") && firstLevel.isEmpty())
            firstLevel = l.name.optional().value_or(QString());
    ASSERT_FALSE(firstLevel.isEmpty());

    // The running scheme the demo seeds first: 09:00 to 21:00 daily, on four goods.
    LimitInfoPage *page = openLimit(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(field(page, "limitName") && field(page, "limitName")->text() == QStringLiteral("春季限时折扣"));
    EXPECT_EVENTUALLY(rowText(page, "limitGoods") == QStringLiteral("添加参与货品，已选4款"));
    EXPECT_EQ(rowText(page, "limitWindow"), QStringLiteral("09:00 至 21:00"));
    // The text ends in a space, which the comparison needs.
    EXPECT_EQ(rowText(page, "limitRepeat"), QStringLiteral("每天 "));
    shot(page->window(), QStringLiteral("demo_limit_info"));
    typeInto(page, field(page, "limitDiscount0"), QStringLiteral("0.8"));
    save(page);
    EXPECT_EVENTUALLY(saved->has_value());
    // has_value() must come first, since the second half reads the value. The type is compared
    // exactly, so a mere convertible value does not pass.
    ASSERT_TRUE(saved->has_value() && (*saved)->metaType() == QMetaType::fromType<LimitInfoData>());
    EXPECT_EQ((*saved)->value<LimitInfoData>().id, 1);
    const std::optional<Json> kept = db().record(QStringLiteral("mall_limit"), 1);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ((*kept)["name"], "春季限时折扣");
    EXPECT_EQ((*kept)["day_begin_time"], "09:00:00");
    EXPECT_EQ((*kept)["day_end_time"], "21:00:00");
    // Comparing the written text checks the ids and their order at once; they are the four goods
    // the page counted above.
    EXPECT_EQ(writeJsonText((*kept)["goods_ids"]), "[3,4,5,6]");
    ASSERT_EQ((*kept)["discount"].size(), 1u);
    EXPECT_EQ((*kept)["discount"][0]["discount"], 0.8);
    // Ties the first discount field to the level found at the start: what was typed into
    // limitDiscount0 is stored under that level's name.
    EXPECT_EQ((*kept)["discount"][0]["level_name"], firstLevel.toStdString());
    EXPECT_TRUE(QString::fromStdString((*kept)["end_date"].get<std::string>()).endsWith(QStringLiteral(" 23:59:59")));

    // A new scheme with its name alone: all goods, stamped by the service.
    const qint64 before = db().recordCount(QStringLiteral("mall_limit"));
    page = openLimit(std::nullopt);
    ASSERT_NE(page, nullptr);
    typeInto(page, field(page, "limitName"), QStringLiteral("Flash"));
    save(page);
    EXPECT_EVENTUALLY(saved->has_value());
    ASSERT_TRUE(saved->has_value() && (*saved)->metaType() == QMetaType::fromType<LimitInfoData>());
    // The page was opened without an id, so the one in the answer was given during the save and
    // leads to the new record.
    const std::optional<qint64> id = (*saved)->value<LimitInfoData>().id;
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(db().recordCount(QStringLiteral("mall_limit")), before + 1);
    const std::optional<Json> added = db().record(QStringLiteral("mall_limit"), *id);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ((*added)["name"], "Flash");
    EXPECT_EQ((*added)["select_goods_type"], 0);
    EXPECT_EQ((*added)["status"], 1);
    // The time differs from run to run, so only its presence can be checked.
    EXPECT_FALSE((*added)["create_time"].is_null());
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(QLatin1Char(' ')).toStdString();
}

} // namespace
