/*
 * Gives phone cart tests a shared start: a new sales bill for a seeded customer, then a picking
 * page with one goods in its cart. The picking step needs the loaded bill page that the opening
 * step returns, and a login before both. Each step waits for its page, reports a failure as an
 * expectation and may return null, so a test has to check the pointer before using it.
 */
#pragma once

#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "demo/demo_parties.h"
#include "model/bill/bm.h"
#include "model/bill/cart_model.h"
#include "pages/bill/cart/bill_select_goods_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/info/bill_normal_info.h"
#include "support/eventually.h"
#include "support/shown_widget.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/route/routes.h"

#include <QTest>

// A phone sales bill against the demo service: opened new for a seeded customer, its goods put
// into the picking page's cart with "+".
class DemoPhoneCartFixture : public DemoFixture
{
protected:
    static void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // A new sales bill of the first seeded customer, opened on the phone.
    BillInfoPage *openNewSale()
    {
        qint64 customerId = 0;
        // Takes the first partner with a positive id. With none the id stays 0, the expectation
        // fails, and the page is still opened with that 0.
        for (const Json &c : DemoParties::partnersOf(db(), 1))
            if (const qint64 id = DemoBills::whole(c, "id"); id > 0) {
                customerId = id;
                break;
            }
        EXPECT_GT(customerId, 0);
        (void)Routes::inst().toNamed(QStringLiteral("BillInfoPage"),
                                     QVariantMap{{QStringLiteral("typeId"), 4}, {QStringLiteral("tpId"), customerId}});
        BillInfoPage *page = nullptr;
        // Loaded alone is not enough: the customer and a warehouse must be set in the model before
        // goods are picked.
        EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr && page->loaded() &&
                          page->bm().customer.id == customerId && page->bm().warehouse().id.has_value());
        return page;
    }

    // The picking page opened from the bill's "选货", with one of `name` put into its cart by "+".
    BillSelectGoodsPage *pickOne(BillInfoPage *page, const QString &name)
    {
        auto *info = qobject_cast<BillNormalInfo *>(page->subPage());
        // An assertion that aborts can't be used in a function returning a value, so the failure
        // is recorded and null returned by hand.
        EXPECT_NE(info, nullptr);
        if (!info)
            return nullptr;
        QWidget *select = nullptr;
        EXPECT_EVENTUALLY((select = shownChild<QWidget>(info, QStringLiteral("billSelectButton"))) != nullptr);
        tap(select);
        BillSelectGoodsPage *picking = nullptr;
        int row = -1;
        // The data can arrive before its widgets, so the row must have a widget as well. Nothing
        // is scrolled to load more, so the goods has to be among the first rows loaded.
        EXPECT_EVENTUALLY((picking = qobject_cast<BillSelectGoodsPage *>(top())) != nullptr && !picking->loading &&
                          (row = rowOf(picking, name)) >= 0 && int(picking->rowWidgets().size()) > row);
        if (!picking || row < 0)
            return nullptr;
        auto *editor = picking->rowWidgets().at(row)->findChild<QtyEditor *>(QStringLiteral("qtyEditor"));
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return nullptr;
        // The click lands on the button's position, so the row is scrolled into view first.
        picking->scrollController->scrollArea()->ensureWidgetVisible(editor);
        tap(editor->plusButton());
        const qint64 id = picking->listData.at(row).id.optional().value_or(0);
        // Expects exactly 1, so the goods must not be in the cart before the call.
        EXPECT_EVENTUALLY_EQ(picking->cartModel().getCartQty(id), 1.0);
        return picking;
    }

    // First loaded row with exactly this name, or -1, which the polled condition above takes as
    // not there yet.
    static int rowOf(const BillSelectGoodsPage *page, const QString &name)
    {
        for (int i = 0; i < page->listData.size(); ++i)
            if (page->listData.at(i).name == name)
                return i;
        return -1;
    }

    // The id of the seeded goods of that name.
    qint64 goodsNamed(const QString &name)
    {
        // A record without a name compares as an empty string. No match gives 0, as does a
        // matching record without an id.
        for (const Json &g : db().records(QStringLiteral("goods")))
            if (QString::fromStdString(g.value("name", std::string())) == name)
                return g.value("id", qint64(0));
        return 0;
    }
};

