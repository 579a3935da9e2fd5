/*
 * Gives prices to a scheme the demo already holds, saves them and reads them back from the
 * database and from a second opening of the page. openSpecial starts the route and stores its
 * result in saved, priceFields collects the fields to type into, and save presses the button. The
 * fields' object names, noted in the first visit, tie each price to its field in the second. The
 * last step leaves the page without saving, which must give no result.
 */
#include "app/demo_fixture.h"

#include "pages/mall/promote/special_info_page.h"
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

// The demo firm's admin gives the goods of a kept special-price scheme their prices; the service
// keeps them per variant and answers them when the scheme is opened again.
class DemoPromoteSpecialTest : public DemoFixture
{
protected:
    SpecialInfoPage *openSpecial(qint64 id, int rows)
    {
        // Replaced on each opening, so a result from the previous page cannot satisfy a later
        // wait. The coroutine holds its own share of it and can still write there after the
        // fixture has let go.
        saved = std::make_shared<std::optional<QVariant>>();
        [](qint64 id, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to(new SpecialInfoPage(id));
        }(id, saved);
        SpecialInfoPage *page = nullptr;
        // rows is the number of goods rows expected; waiting for it and for loading to end keeps
        // the test from reading a half-filled page.
        EXPECT_EVENTUALLY((page = qobject_cast<SpecialInfoPage *>(Routes::inst().navigatorKey()->top())) &&
                          !page->loading && page->rowWidgets().size() == rows);
        if (page)
            activate(page);
        return page;
    }

    // The price fields shown, in the list's order.
    static QList<TextEditor *> priceFields(SpecialInfoPage *page)
    {
        QList<TextEditor *> out;
        // Found by the start of the object name, and only when visible, so other editors and
        // hidden price fields are left out.
        for (auto *f : page->findChildren<TextEditor *>())
            if (f->isVisible() && f->objectName().startsWith(QStringLiteral("specialPrice_")))
                out << f;
        return out;
    }

    static QString rowText(SpecialInfoPage *page, const char *name)
    {
        for (auto *item : page->findChildren<ClickItem *>(QString::fromLatin1(name)))
            if (item->isVisible() && item->valueText())
                return item->valueText()->plainText();
        // Tells a missing row from one that shows an empty value.
        return QStringLiteral("<none>");
    }

    static void save(SpecialInfoPage *page)
    {
        QWidget *button = nullptr;
        // Searched from the window, so the button is found even if it is not a child of the page.
        for (auto *w : page->window()->findChildren<QWidget *>(QStringLiteral("specialSave")))
            if (w->isVisible())
                button = w;
        ASSERT_NE(button, nullptr);
        clickThroughWindow(button);
    }

    // The outer optional is empty while the page is open. Once it closes, it holds the route's
    // result, which is an invalid QVariant when the page was left without one.
    std::shared_ptr<std::optional<QVariant>> saved;
};

TEST_F(DemoPromoteSpecialTest, AKeptSchemeGetsItsPricesAndShowsThemAgain)
{
    startAsAdmin();
    ASSERT_TRUE(mainWindowShown());

    // The scheme the demo seeds first: 10:00 to 22:00 daily on goods 12, 13 and 14, no prices yet.
    SpecialInfoPage *page = openSpecial(1, 3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->record().name, QStringLiteral("周末特价"));
    EXPECT_EVENTUALLY(rowText(page, "specialWindow") == QStringLiteral("10:00 至 22:00"));
    EXPECT_EVENTUALLY(!priceFields(page).isEmpty());
    const QList<TextEditor *> fields = priceFields(page);
    ASSERT_FALSE(fields.isEmpty());
    for (TextEditor *f : fields)
        EXPECT_EQ(f->text(), QString());
    shot(page->window(), QStringLiteral("demo_special_info"));

    QList<QString> names;
    for (int i = 0; i < fields.size(); ++i) {
        names << fields[i]->objectName();
        // Each field gets its own price, 8.5, 9.5, 10.5 and so on, so swapped prices would show up
        // on reopening.
        typeInto(page, fields[i], QString::number(8 + i) + QStringLiteral(".5"));
    }
    save(page);
    EXPECT_EVENTUALLY(saved->has_value());
    // The type is checked first, because value() on another type would give a default
    // SpecialInfoData and not fail by itself.
    ASSERT_TRUE(saved->has_value() && (*saved)->metaType() == QMetaType::fromType<SpecialInfoData>());
    EXPECT_EQ((*saved)->value<SpecialInfoData>().id, 1);

    const std::optional<Json> kept = db().record(QStringLiteral("mall_special"), 1);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ((*kept)["name"], "周末特价");
    EXPECT_EQ((*kept)["day_begin_time"], "10:00:00");
    EXPECT_EQ((*kept)["day_end_time"], "22:00:00");
    EXPECT_EQ(writeJsonText((*kept)["goods_ids"]), "[12,13,14]");
    // The scheme runs to the last second of its end day; the day itself is not checked here.
    EXPECT_TRUE(QString::fromStdString((*kept)["end_date"].get<std::string>()).endsWith(QStringLiteral(" 23:59:59")));
    // The prices are a record of their own kind, stored under the scheme's id.
    const std::optional<Json> prices = db().record(QStringLiteral("mall_special_price"), 1);
    ASSERT_TRUE(prices.has_value());
    ASSERT_EQ((*prices)["prices"].size(), size_t(fields.size()));
    EXPECT_EQ((*prices)["prices"][0]["price"], 8.5);

    // Opened again, each variant shows the price kept for it.
    page = openSpecial(1, 3);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(priceFields(page).size() == names.size());
    const QList<TextEditor *> again = priceFields(page);
    ASSERT_EQ(again.size(), names.size());
    for (int i = 0; i < again.size(); ++i) {
        // The same name at the same place shows that the order held, so the price below is
        // compared with the one typed there.
        EXPECT_EQ(again[i]->objectName(), names[i]);
        EXPECT_EQ(again[i]->text(), QString::number(8 + i) + QStringLiteral(".5"));
    }
    Routes::inst().back();
    EXPECT_EVENTUALLY(saved->has_value());
    // The wait above has already reported a page that did not close; this checks that leaving with
    // back brought no saved scheme.
    EXPECT_FALSE(saved->has_value() && (*saved)->isValid());
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(QLatin1Char(' ')).toStdString();
}

} // namespace
