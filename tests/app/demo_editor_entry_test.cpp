#include "app/demo_fixture.h"

#include "model/base_field.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/select_unit_widget.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "support/eventually.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/grid/grid_editor_controller.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

namespace {

// Keys and clicks into the editors of goods, customers and suppliers, as a new user enters them:
// Tab walks the fields in reading order, a click into a number selects it, and a character the
// number filter drops is shown.
class DemoEditorEntryTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_TRUE(startProgram());
        logIn(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword));
        waitForMainWindow();
        ASSERT_TRUE(mainWindowShown());
    }

    void TearDown() override
    {
        DemoFixture::TearDown();
        BaseField::resetForTest();
    }

    static GoodsEditPage *openGoodsEditor(std::shared_ptr<std::optional<QVariant>> result)
    {
        [](std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to<GoodsEditPage>({});
        }(result);
        GoodsEditPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsEditPage *>(Routes::inst().navigatorKey()->top())) &&
                          goodsField(page, "货号") && page->findChild<SelectUnitWidget *>(QStringLiteral("goodsUnit")));
        if (page)
            activate(page);
        return page;
    }

    static TextEditor *goodsField(GoodsEditPage *page, const char *key)
    {
        for (auto *item : page->findChildren<ItemEditor *>(QStringLiteral("goodsField_") + QString::fromUtf8(key)))
            if (item->isVisible())
                return item->editor();
        return nullptr;
    }

    // A field of the page, clicked as the mouse does after it was scrolled into view.
    template <class Page> static void clickField(Page *page, QWidget *field)
    {
        ASSERT_NE(field, nullptr);
        page->scrollController->scrollArea()->ensureWidgetVisible(field);
        QApplication::processEvents();
        clickThroughWindow(field);
        EXPECT_EVENTUALLY(field->hasFocus());
    }

    static void tab()
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // From the focused field, Tab after Tab until the focus comes back to a field met before: the
    // fields met inside the page's scrolled body with their places there, in order.
    struct Stop
    {
        QWidget *widget;
        QRect place;
    };
    template <class Page> static QList<Stop> walkTabs(Page *page, int limit = 80)
    {
        QWidget *body = page->scrollController->scrollArea()->widget();
        QList<Stop> stops;
        QList<QWidget *> met;
        for (int i = 0; i < limit; ++i) {
            QWidget *focus = QApplication::focusWidget();
            if (!focus || met.contains(focus))
                break;
            met << focus;
            if (body && body->isAncestorOf(focus))
                stops << Stop{focus, QRect(focus->mapTo(body, QPoint(0, 0)), focus->size())};
            tab();
        }
        return stops;
    }

    // Each stop lies after the one before in reading order: on a later line, or further right on
    // the same line.
    static void expectReadingOrder(const QList<Stop> &stops)
    {
        for (qsizetype i = 1; i < stops.size(); ++i) {
            const QRect &a = stops[i - 1].place;
            const QRect &b = stops[i].place;
            const bool sameLine = std::abs(b.top() - a.top()) < qMax(1, a.height() / 2);
            const bool later = sameLine ? b.left() > a.left() : b.top() > a.top();
            EXPECT_TRUE(later) << "stop " << i << " (" << stops[i].widget->metaObject()->className() << " at "
                               << b.x() << "," << b.y() << ") comes after " << a.x() << "," << a.y();
        }
    }

};

// The goods editor: a click into a price selects its "0", so "12" is 12; Tab goes on to the next
// price and then out of the matrix to the field below it, never back to the code.
TEST_F(DemoEditorEntryTest, TabWalksTheGoodsEditorInReadingOrderAndPricesTakeWhatIsTyped)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    GoodsEditPage *page = openGoodsEditor(result);
    ASSERT_NE(page, nullptr);
    auto *unit = page->findChild<SelectUnitWidget *>(QStringLiteral("goodsUnit"));
    ASSERT_TRUE(unit && unit->grid());
    GridEditor *grid = unit->grid();
    const GridEditorController &prices = page->priceController();
    ASSERT_GE(prices.columns.size(), 3) << "two price levels at least";
    ASSERT_GE(prices.rows.size(), 2);

    clickField(page, goodsField(page, "货号")->field());
    const QList<Stop> stops = walkTabs(page);
    expectReadingOrder(stops);
    QStringList kinds;
    for (const Stop &s : stops)
        kinds << QString::fromLatin1(s.widget->metaObject()->className());
    EXPECT_GE(stops.size(), 4) << kinds.join(u',').toStdString();

    page->scrollController->scrollArea()->ensureWidgetVisible(grid);
    QApplication::processEvents();
    QTest::mouseClick(grid->body(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
    ASSERT_NE(grid->cellEditor(), nullptr);
    auto *line = qobject_cast<QLineEdit *>(grid->cellEditor()->field());
    ASSERT_NE(line, nullptr);
    EXPECT_EVENTUALLY(line->hasFocus() && line->selectedText() == line->text());
    QTest::keyClicks(line, QStringLiteral("12"));
    EXPECT_EQ(line->text(), QStringLiteral("12"));
    const QString rowKey = prices.rows.value(1).key;
    EXPECT_DOUBLE_EQ(prices.values.value(rowKey).value(prices.columns.value(1).key), 12);

    // A letter is dropped by the number filter, and the field says so.
    QTest::keyClick(line, Qt::Key_A);
    EXPECT_EQ(line->text(), QStringLiteral("12"));
    EXPECT_TRUE(grid->cellEditor()->showsRefusal());
    shot(page->scrollController->scrollArea()->widget(), QStringLiteral("demo_goods_price_refused"));

    tab();
    EXPECT_EQ(grid->editColumnKey(), prices.columns.value(2).key) << "Tab goes on to the next price";
    ASSERT_NE(grid->cellEditor(), nullptr);
    EXPECT_TRUE(grid->cellEditor()->field()->hasFocus());
    EXPECT_FALSE(grid->cellEditor()->showsRefusal());
    QTest::keyClicks(grid->cellEditor()->field(), QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(prices.values.value(rowKey).value(prices.columns.value(2).key), 7);
    shot(root.get(), QStringLiteral("demo_goods_price_tab"));

    // Tab from the last price leaves the matrix for a field below it.
    for (int i = 0; i < 40 && grid->cellEditor() && grid->cellEditor()->field()->hasFocus(); ++i)
        tab();
    QWidget *after = QApplication::focusWidget();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(grid->isAncestorOf(after));
    EXPECT_NE(after, goodsField(page, "货号")->field()) << "Tab does not jump back to the code";
    QWidget *body = page->scrollController->scrollArea()->widget();
    if (body->isAncestorOf(after))
        EXPECT_GT(after->mapTo(body, QPoint(0, 0)).y(), grid->mapTo(body, QPoint(0, 0)).y());
}

// The customer and supplier editors: Tab walks their fields in reading order; the opening debt
// selects its number on a click and shows a dropped letter.
TEST_F(DemoEditorEntryTest, TabWalksThePartnerEditorsInReadingOrder)
{
    {
        SCOPED_TRACE("customer");
        CustomerInfoPage *page = openEditor<CustomerInfoPage>({});
        ASSERT_NE(page, nullptr);
        clickField(page, page->nameField()->field());
        const QList<Stop> stops = walkTabs(page);
        EXPECT_GE(stops.size(), 4);
        expectReadingOrder(stops);

        auto *debt = page->findChild<ItemEditor *>(QStringLiteral("customerIniDebt"));
        ASSERT_TRUE(debt && debt->editor());
        auto *line = qobject_cast<QLineEdit *>(debt->editor()->field());
        ASSERT_NE(line, nullptr);
        line->setText(QString());
        QTest::keyClicks(line, QStringLiteral("5"));
        clickField(page, line);
        EXPECT_EVENTUALLY(line->selectedText() == line->text() && !line->text().isEmpty());
        QTest::keyClicks(line, QStringLiteral("12"));
        EXPECT_EQ(line->text(), QStringLiteral("12"));
        QTest::keyClick(line, Qt::Key_X);
        EXPECT_EQ(line->text(), QStringLiteral("12"));
        EXPECT_TRUE(debt->editor()->showsRefusal());
        shot(page->scrollController->scrollArea()->widget(), QStringLiteral("demo_customer_debt_refused"));
        QTest::keyClicks(line, QStringLiteral("3"));
        EXPECT_EQ(line->text(), QStringLiteral("123"));
        EXPECT_FALSE(debt->editor()->showsRefusal()) << "a kept key ends the warning";
    }
    {
        SCOPED_TRACE("supplier");
        SupplierInfoPage *page = openEditor<SupplierInfoPage>({});
        ASSERT_NE(page, nullptr);
        clickField(page, page->nameField()->field());
        const QList<Stop> stops = walkTabs(page);
        EXPECT_GE(stops.size(), 4);
        expectReadingOrder(stops);
        shot(root.get(), QStringLiteral("demo_supplier_editor_tab"));
    }
}

} // namespace
