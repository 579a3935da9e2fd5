/*
 * Checks that the stock menu offers an entry for all warehouses ahead of the firm's own and
 * reports the chosen warehouse's id, not its index. The list lives in the static
 * Firm::warehouseList, which the test changes between two openings of one menu, so the second
 * opening must read it afresh.
 */
#include "widgets/button/select_stock_menu.h"

#include "model/firm.h"
#include "widgets/button/menu_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/ui_root_fixture.h"

namespace {

WhseData whse(qint64 id, const char *name)
{
    WhseData w;
    w.id = id;
    w.name = QString::fromUtf8(name);
    return w;
}

class SelectStockMenus : public UiRootFixture
{
protected:
    void TearDown() override
    {
        // The list is static and would otherwise carry over into the next test.
        Firm::warehouseList.clear();
        UiRootFixture::TearDown();
    }
    SelectStockMenu *make()
    {
        auto *menu = new SelectStockMenu({.onSelected = [this](qint64 id) { chosen << id; }, .width = 160}, root());
        menu->move(20, 20);
        menu->show();
        return menu;
    }
    // Opens the menu, checks what it offers and picks entry index.
    void pick(SelectStockMenu *menu, const QStringList &offered, int index)
    {
        QTest::mouseClick(menu->button(), Qt::LeftButton);
        // The menu may appear only after the click returns, so it is awaited before its entries
        // are read.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->button()->menu() && menu->button()->menu()->isVisible(); }));
        const auto entries = menu->button()->menu()->findChildren<QWidget *>("menuEntry");
        QStringList texts;
        for (QWidget *e : entries)
            texts << e->property("text").toString();
        EXPECT_EQ(texts, offered);
        ASSERT_LT(index, entries.size());
        if (const QString dir = qEnvironmentVariable("ERP_SHOT_DIR"); !dir.isEmpty())
            menu->button()->menu()->grab().save(dir + "/select_stock_menu_list.png");
        QTest::mouseClick(entries[index], Qt::LeftButton);
    }
    QList<qint64> chosen;
};

} // namespace

TEST_F(SelectStockMenus, OffersAllStocksFirstThenTheFirmsWarehousesAsTheyAreAtOpening)
{
    SelectStockMenu *menu = make();
    EXPECT_EQ(menu->width(), 160);
    EXPECT_EQ(menu->button()->glyph()->codePoint(), SelectStockMenu::glyph);
    EXPECT_EQ(menu->button()->label(), QStringLiteral("全部仓库"));

    // A firm without warehouses: only every warehouse, which reports 0.
    pick(menu, {"全部仓库"}, 0);
    EXPECT_EQ(chosen, QList<qint64>{0});

    Firm::warehouseList = {whse(3, "总仓"), whse(5, "门店")};
    // Entry 0 is the one for all warehouses, so entry 2 is the firm's second warehouse, whose id
    // is 5.
    pick(menu, {"全部仓库", "总仓", "门店"}, 2);
    EXPECT_EQ(chosen, (QList<qint64>{0, 5}));
    EXPECT_EQ(menu->button()->label(), QStringLiteral("门店"));
    EXPECT_EQ(Firm::warehouseList.size(), 2) << "the firm's list is copied, not changed";
}
