/*
 * Checks the home page's warning block: which buttons it makes from the counts the server answers,
 * which report each button opens, and that a home page redraw reuses the counts it already has.
 * Each test loads a fresh widget through one helper that clears the request log and sets the
 * answer first, then reads the buttons by their object names. The answer may still be on its way
 * into the widget when the helper returns, so tests wait for the buttons themselves.
 */
#include "forms/home/desktop_warn_widget.h"

#include "forms/home/home_widget_fixture.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"

namespace {

const QString kPath = QStringLiteral("home/block/desktop_warn");

} // namespace

class DesktopWarnWidgetTest : public HomeWidgetFixture
{
protected:
    // Finds the warning buttons by the "warn_" prefix of their names, leaving out other icon
    // buttons the widget may hold.
    static QList<ExIconButton *> buttons(DesktopWarnWidget *w)
    {
        QList<ExIconButton *> out;
        for (ExIconButton *b : w->findChildren<ExIconButton *>())
            if (b->objectName().startsWith(QLatin1String("warn_")))
                out << b;
        return out;
    }
    static QStringList texts(DesktopWarnWidget *w)
    {
        QStringList out;
        // The cast is unchecked and relies on the text widget of these buttons being a QLabel.
        for (ExIconButton *b : buttons(w))
            out << static_cast<QLabel *>(b->textWidget())->text();
        return out;
    }
    // A widget with the answer, once its request has been answered.
    DesktopWarnWidget *loaded(const Json &answer)
    {
        // Cleared for each load, or the wait for exactly one request would fail from the second
        // case on, where the log would already hold an earlier one.
        server.clearRequests();
        server.onJson("GET", kPath, answer);
        auto *w = place(new DesktopWarnWidget);
        EXPECT_EVENTUALLY_EQ(server.requestsTo(kPath).size(), 1);
        return w;
    }
};

TEST_F(DesktopWarnWidgetTest, ShowsAButtonPerWarningThatHasACount)
{
    struct Case
    {
        const char *name;
        Json answer;
        QStringList texts;
    };
    const auto counts = [](Json c) { return ok(std::move(c)); };
    // A count left out of the answer behaves like zero. Texts are compared to the exact space:
    // without a near-expiry part, "保质期  过期 3 款" keeps two spaces, while the two stock parts join
    // without any.
    const QList<Case> cases{
        {"all zero",
         counts({{"lower_count", 0}, {"upper_count", 0}, {"advent_count", 0}, {"expire_count", 0},
                 {"arrears_tp_count", 0}, {"arrears_count", 0}}),
         {}},
        {"only expired", counts({{"expire_count", 3}}), {"保质期  过期 3 款"}},
        {"near and expired", counts({{"advent_count", 2}, {"expire_count", 3}}), {"保质期 临期 2 款 过期 3 款"}},
        {"short and over", counts({{"lower_count", 5}, {"upper_count", 1}}), {"库存 缺货 5 款积压 1 款"}},
        {"only over", counts({{"upper_count", 1}}), {"库存 积压 1 款"}},
        {"overdue", counts({{"arrears_tp_count", 2}, {"arrears_count", 7}}), {"超期未收款 2 客户 7 单"}},
        {"all three", counts({{"lower_count", 1}, {"advent_count", 1}, {"arrears_tp_count", 1}, {"arrears_count", 1}}),
         {"库存 缺货 1 款", "保质期 临期 1 款", "超期未收款 1 客户 1 单"}},
        {"no answer", Json{{"retCode", -1}, {"msg", "busy"}, {"data", nullptr}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *w = loaded(c.answer);
        // With no buttons expected, the comparison below would hold even before the answer is
        // handled, so the widget gets time to show a wrong button first.
        if (c.texts.isEmpty())
            settle(1);
        EXPECT_EVENTUALLY_EQ(texts(w), c.texts);
        if (c.texts.size() == 3) {
            w->adjustSize();
            shot(w, "desktop_warn");
        }
        delete w;
    }
}

TEST_F(DesktopWarnWidgetTest, APressSelectsOrOpensTheWarningsReport)
{
    // One non-zero count in each group is enough for its button, so this answer gives all three.
    auto *w = loaded(ok({{"lower_count", 1}, {"expire_count", 3}, {"arrears_tp_count", 1}, {"arrears_count", 2}}));
    EXPECT_EVENTUALLY_EQ(buttons(w).size(), 3);
    // Ends the test if a button is missing, because the clicks below use the found widgets without
    // a null check.
    ASSERT_EQ(buttons(w).size(), 3);
    click(w->findChild<QWidget *>("warn_shelfLife"));
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built[0].route, "BatchExpQueryForm");
    // The batch report opens on expired and near-expiry batches.
    EXPECT_EQ(built[0].form->property("expState"), QVariant(1));
    click(w->findChild<QWidget *>("warn_stock"));
    click(w->findChild<QWidget *>("warn_arrears"));
    EXPECT_EQ(tabTitles(), (QStringList{"首页", "BatchExpQueryForm", "StockWarnListForm", "ExpireStatementListForm"}));

    // An open report's tab is selected again and keeps its form.
    click(w->findChild<QWidget *>("warn_shelfLife"));
    // Still four tabs, the home tab and three reports, so the second press added none.
    EXPECT_EQ(tabTitles().size(), 4);
    EXPECT_EQ(selectedTitle(), "BatchExpQueryForm");
    EXPECT_FALSE(built[0].form.isNull());
    EXPECT_EQ(tabs().tabs()[1].content, built[0].form.data());
}

TEST_F(DesktopWarnWidgetTest, RefreshHomePageRedrawsWithoutARequest)
{
    auto *w = loaded(ok({{"expire_count", 3}}));
    EXPECT_EVENTUALLY(w->findChild<QWidget *>("warn_shelfLife") != nullptr);
    // The guarded pointer turns null when the button is destroyed, which is how the test sees that
    // the redraw built new buttons instead of keeping the old.
    QPointer<QWidget> before = w->findChild<QWidget *>("warn_shelfLife");
    ASSERT_FALSE(before.isNull());
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
    QApplication::processEvents();
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(texts(w), QStringList{"保质期  过期 3 款"});
    // The one request is the one made on loading, so the new buttons were drawn from counts
    // already held.
    EXPECT_EQ(server.requestsTo(kPath).size(), 1);
}
