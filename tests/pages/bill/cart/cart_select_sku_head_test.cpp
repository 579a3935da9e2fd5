/*
 * Checks the head that lets the user choose the dimensions an entry page does not list as rows.
 * Each test builds goods, opens the head for an item type and inspects its chip sections, chosen
 * ids and quantity badges. Tapping a chip runs the callback given in open(), which appends a text
 * to calls, so the tests can check both the choice reported and whether anything was reported.
 */
#include "pages/bill/cart/cart_select_sku_head.h"

#include "pages/bill/cart/cart_entry_fixture.h"
#include "widgets/button/ex_icon_button.h"

#include <QLabel>

namespace {

// Hidden sections do not count as shown, and a null parent gives null.
template <class W> W *visibleChild(QWidget *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    for (W *w : parent->findChildren<W *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

class CartSelectSkuHeadTest : public CartEntryFixture
{
protected:
    CartSelectSkuHead *open(CartGoods &goods, GoodsItemType type)
    {
        // Records colour and size as "colourId/sizeId colourName/sizeName", for example "21/33
        // 颜色1/尺码3". The spec is left out of the text.
        head = show(new CartSelectSkuHead(goods, type, bm, [this](const SkuKey &ids, const SkuNames &names) {
            calls << QStringLiteral("%1/%2 %3/%4")
                         .arg(sku_level::id(ids, 2))
                         .arg(sku_level::id(ids, 1))
                         .arg(sku_level::name(names, 2), sku_level::name(names, 1));
        }));
        return head;
    }
    QWidget *section(int key) const { return visibleChild<QWidget>(head, QStringLiteral("skuHeadChips%1").arg(key)); }
    ExIconButton *chip(int key, qint64 id) const
    {
        (void)QTest::qWaitFor(
            [&] { return visibleChild<ExIconButton>(head, QStringLiteral("skuChip%1_%2").arg(key).arg(id)); }, 1000);
        // Looked up again after up to a second of waiting; null if the chip never appears.
        return visibleChild<ExIconButton>(head, QStringLiteral("skuChip%1_%2").arg(key).arg(id));
    }
    QString badge(int key, qint64 id) const
    {
        auto *label = visibleChild<QLabel>(head, QStringLiteral("skuBadge%1_%2").arg(key).arg(id));
        // A chip without a visible badge reads as an empty text.
        return label ? label->text() : QString();
    }
    static void addSku(CartGoods &goods, qint64 spec, qint64 color, qint64 size, double qty)
    {
        SkuKey key{{0, spec}, {1, size}, {2, color}};
        // The line is added under the cart state the goods have at that moment, so setCartState()
        // must come before this call.
        goods.findAddSku(key, sku_level::emptyNames())->setQty(qty);
    }

    CartSelectSkuHead *head = nullptr;
    QStringList calls;
};

TEST_F(CartSelectSkuHeadTest, SectionsLeaveOutThePagesOwnDimensionAndSingleChoices)
{
    struct Case
    {
        const char *name;
        int specs, colors, sizes;
        GoodsItemType type;
        QList<int> shown;
    };
    // The list gives the sections in display order: spec, colour, size, that is 0, 2, 1. A
    // dimension with one choice gets no section, and neither does the one the page lists: three
    // sizes appear on a batch page but not on a size page.
    const Case cases[] = {
        {"one spec, one colour, sizes listed by the page", 1, 1, 3, GoodsItemType::SIZE, {}},
        {"one spec, one colour, sizes on a batch page", 1, 1, 3, GoodsItemType::BATCH, {1}},
        {"specs listed, colours and sizes chosen", 3, 2, 2, GoodsItemType::SPEC, {2, 1}},
        {"batch page sees every dimension", 2, 2, 2, GoodsItemType::BATCH, {0, 2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bm.goodsList.clear();
        delete host;
        host = nullptr;
        auto goods = line(c.specs, c.colors, c.sizes);
        open(*goods, c.type);
        QList<int> shown;
        // chipLists() also holds dimensions without a section, so each key is checked against the
        // widgets.
        for (const auto &[key, chips] : head->chipLists())
            if (section(key))
                shown << key;
        EXPECT_EQ(shown, c.shown);
        // The first of each dimension is chosen.
        EXPECT_EQ(sku_level::id(head->selectIdMap(), 0), 11);
        if (c.colors)
            EXPECT_EQ(sku_level::id(head->selectIdMap(), 2), 21);
        EXPECT_EQ(sku_level::id(head->selectIdMap(), 1), 31);
    }
}

TEST_F(CartSelectSkuHeadTest, StockTakeOfPackagingsOffersTheDefaultSpecOnly)
{
    bm.typeId = 10;
    auto goods = line(3);
    goods->unitType = 3;
    // The default is the second of three specs, so taking simply the first one would give 11 and
    // fail. With one spec left to offer there is nothing to choose, and the section stays hidden.
    goods->defaultSpecId = 12;
    goods->defaultSpecName = QStringLiteral("规格2");
    open(*goods, GoodsItemType::BATCH);
    ASSERT_EQ(head->chipLists().size(), 1);
    ASSERT_EQ(head->chipLists().first().second.size(), 1);
    EXPECT_EQ(head->chipLists().first().second.first().id, 12);
    EXPECT_EQ(sku_level::id(head->selectIdMap(), 0), 12);
    EXPECT_EQ(section(0), nullptr);
}

TEST_F(CartSelectSkuHeadTest, TappingAnotherChipCallsBackAndTheChosenOneDoesNot)
{
    auto goods = line(2, 2, 3);
    open(*goods, GoodsItemType::SPEC);
    // Colour 21 is already chosen as the first one, so nothing is reported. The later taps build
    // on each other: size 33 gives 21/33, then colour 22 gives 22/33 with the size kept. Repeating
    // 22 leaves the count at 2.
    tap(chip(2, 21));
    EXPECT_TRUE(calls.isEmpty());
    tap(chip(1, 33));
    EXPECT_EQ(calls, QStringList{QStringLiteral("21/33 颜色1/尺码3")});
    tap(chip(2, 22));
    EXPECT_EQ(calls.last(), QStringLiteral("22/33 颜色2/尺码3"));
    tap(chip(2, 22));
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(CartSelectSkuHeadTest, BadgesCountTheChipOverWhatThePageDoesNotList)
{
    auto goods = line(2, 2);
    addSku(*goods, 11, 21, 0, 2);
    addSku(*goods, 12, 21, 0, 3);
    addSku(*goods, 11, 22, 0, 1);
    // A gift line of the same SKU is another cart state and does not count.
    goods->setCartState(1);
    addSku(*goods, 12, 22, 0, 7);
    goods->setCartState(0);

    open(*goods, GoodsItemType::SPEC);
    // The page lists the specs, so a colour chip sums over them: 2 for spec 11 plus 3 for spec 12.
    // Colour 22 stays at 1, where counting the gift line would make it 8.
    EXPECT_EQ(head->chipQty(2, 21), 5);
    EXPECT_EQ(head->chipQty(2, 22), 1);
    EXPECT_EQ(badge(2, 21), QStringLiteral("5"));
    EXPECT_EQ(badge(2, 22), QStringLiteral("1"));

    delete host;
    host = nullptr;
    open(*goods, GoodsItemType::BATCH);
    // Variant chips count every SKU line of the variant; colour chips only those of the chosen variant.
    EXPECT_EQ(head->chipQty(0, 11), 3);
    EXPECT_EQ(head->chipQty(0, 12), 3);
    EXPECT_EQ(head->chipQty(2, 21), 2);
    EXPECT_EQ(head->chipQty(2, 22), 1);
    saveShot(*host, QStringLiteral("cart_select_sku_head"));
}

} // namespace
