#include "widgets/list/group_list_view.h"

#include "support/eventually.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <optional>
#include <tuple>

namespace {

using Key = std::optional<QString>;

const char *nameOf(GroupPosition p)
{
    switch (p) {
    case GroupPosition::TOP:
        return "TOP";
    case GroupPosition::CENTER:
        return "CENTER";
    case GroupPosition::BOTTOM:
        return "BOTTOM";
    case GroupPosition::ALL:
        return "ALL";
    }
    return "?";
}

QLabel *tagged(const QString &tag, int height = 30)
{
    auto *label = new QLabel(tag);
    label->setObjectName(tag);
    label->setFixedHeight(height);
    return label;
}

std::unique_ptr<GroupListView<Key, Key>> listOf(const QList<Key> &keys, bool closing, int itemHeight = 30)
{
    GroupListView<Key, Key>::Params p;
    p.items = keys;
    p.groupBy = [](const Key &k) { return k; };
    p.groupHeaderBuilder = [](const Key &k) {
        return tagged(QStringLiteral("H") + k.value_or(QStringLiteral("none")), 20);
    };
    p.itemBuilder = [itemHeight](const Key &, int index, GroupPosition position) {
        return tagged(QStringLiteral("I%1:%2").arg(index).arg(nameOf(position)), itemHeight);
    };
    p.separator = [] { return tagged(QStringLiteral("sep"), 1); };
    if (closing)
        p.loadMoreWidget = tagged(QStringLiteral("end"));
    return std::make_unique<GroupListView<Key, Key>>(std::move(p));
}

// What each built slot shows, in order: its tags (an empty box is "-").
QStringList slotsOf(const GroupListViewBase &view)
{
    QStringList out;
    const int first = view.column()->firstBuilt();
    for (int i = first; i < first + view.builtSlots(); ++i) {
        QWidget *slot = view.slotAt(i);
        QStringList tags;
        if (!slot->objectName().isEmpty())
            tags << slot->objectName();
        for (QLabel *l : slot->findChildren<QLabel *>())
            tags << l->objectName();
        out << (tags.isEmpty() ? QStringLiteral("-") : tags.join(' '));
    }
    return out;
}

TEST(GroupListViewTest, GroupsAdjacentEqualKeys)
{
    const Key a = QStringLiteral("A"), b = QStringLiteral("B"), none;
    struct Case
    {
        const char *name;
        QList<Key> keys;
        bool closing;
        QStringList expected;
    };
    const Case cases[] = {
        {"A A B A", {a, a, b, a}, true, {"HA I0:TOP", "-", "sep", "I1:BOTTOM", "HB", "I2:ALL", "HA", "I3:ALL", "end"}},
        {"one item", {a}, true, {"HA I0:ALL", "-", "end"}},
        {"one item, no closing view", {a}, false, {"HA I0:ALL", "-", "-"}},
        {"empty", {}, true, {"end"}},
        {"empty, no closing view", {}, false, {"-"}},
        // A missing neighbour counts as a none key.
        {"one none", {none}, false, {"Hnone I0:CENTER", "-", "-"}},
        {"none none A", {none, none, a}, false, {"Hnone I0:CENTER", "-", "sep", "I1:BOTTOM", "HA", "I2:ALL", "-"}},
        {"A none", {a, none}, false, {"HA I0:ALL", "-", "Hnone", "I1:TOP", "-"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = listOf(c.keys, c.closing);
        view->resize(300, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_EQ(view->slotCount(), 2 * c.keys.size() + 1);
        EXPECT_EQ(slotsOf(*view), c.expected);
    }
}

// Only the slots near the view exist: the scroll range comes from the slots' heights, and the
// slots left behind are released as the list scrolls on.
TEST(GroupListViewTest, BuildsOnlyTheSlotsNearTheView)
{
    QList<Key> keys;
    for (int i = 0; i < 300; ++i)
        keys << QString::number(i / 3);
    auto view = listOf(keys, true, 40);
    view->resize(300, 400);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const int first = view->builtSlots();
    EXPECT_GT(first, 10);
    EXPECT_LT(first, view->slotCount() / 4) << "only what is near the view is built";
    // Every slot counts in the range at once, those not built yet at the mean height.
    QScrollBar *bar = view->verticalScrollBar();
    EXPECT_EVENTUALLY(bar->maximum() > 10 * view->viewport()->height());
    EXPECT_EQ(view->slotAt(view->slotCount() - 1), nullptr);

    // Scrolled through screen by screen: the slots left behind go.
    for (int guard = 0; guard < 200 && !(view->endBuilt() && bar->value() == bar->maximum()); ++guard) {
        bar->setValue(bar->value() + view->viewport()->height());
        QApplication::processEvents();
        ASSERT_LT(view->builtSlots(), view->slotCount() / 4);
    }
    EXPECT_EQ(view->slotAt(0), nullptr);
    EXPECT_TRUE(view->endBuilt());
    EXPECT_EQ(view->slotAt(view->slotCount() - 1)->objectName(), "end");
    // 300 items, 100 headers, 200 separators and the closing view, each measured as it came.
    const VirtualRows *column = view->column();
    EXPECT_EQ(column->contentHeight(), 300 * 40 + 100 * 20 + 200 * 1 + 30);
    EXPECT_EQ(bar->maximum(), column->contentHeight() - view->viewport()->height());
    // Each built slot stands where the heights before it put it.
    for (int i = column->firstBuilt(); i < column->firstBuilt() + view->builtSlots(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->slotAt(i)->geometry(), QRect(0, column->rowTop(i), column->width(), column->rowHeight(i)));
    }

    // New items (a page appended): built again from the current items, the closing view kept.
    keys << QStringLiteral("99") << QStringLiteral("new");
    const int position = bar->value();
    view->setItems(keys);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), position) << "new items keep the list where it was";
    EXPECT_EQ(view->slotCount(), 2 * 302 + 1);
    EXPECT_EQ(view->positionOf(299), GroupPosition::CENTER);
    EXPECT_EQ(view->positionOf(300), GroupPosition::BOTTOM);
    EXPECT_EQ(view->positionOf(301), GroupPosition::ALL);
    for (int guard = 0; guard < 20 && !(view->endBuilt() && bar->value() == bar->maximum()); ++guard) {
        bar->setValue(bar->maximum());
        QApplication::processEvents(); // the new slots' heights replace their guesses
    }
    ASSERT_TRUE(view->endBuilt());
    EXPECT_EQ(view->slotAt(view->slotCount() - 1)->objectName(), "end");
    EXPECT_EQ(view->slotAt(view->slotCount() - 2)->objectName(), "I301:ALL");
}

} // namespace

namespace {

// Items appended keep the slots built for the items before, except the last old item's, which is
// built again in its new place in its group; the new items are built as they come into view.
TEST(GroupListViewTest, AppendedItemsKeepTheSlotsBuiltBefore)
{
    const Key a = QStringLiteral("A"), b = QStringLiteral("B");
    for (const auto &[name, before, more, expected] :
         {std::tuple{"the group goes on", QList<Key>{a, a}, QList<Key>{a, b},
                     QStringList{"HA I0:TOP", "-", "sep", "I1:CENTER", "sep", "I2:BOTTOM", "HB", "I3:ALL", "end"}},
          std::tuple{"a new group", QList<Key>{a, a}, QList<Key>{b},
                     QStringList{"HA I0:TOP", "-", "sep", "I1:BOTTOM", "HB", "I2:ALL", "end"}},
          std::tuple{"after one item", QList<Key>{a}, QList<Key>{a},
                     QStringList{"HA I0:TOP", "-", "sep", "I1:BOTTOM", "end"}},
          std::tuple{"into an empty list", QList<Key>{}, QList<Key>{b}, QStringList{"HB I0:ALL", "-", "end"}}}) {
        SCOPED_TRACE(name);
        auto view = listOf(before, true);
        view->resize(300, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QList<QWidget *> kept;
        for (int i = 0; i + 1 < 2 * before.size() - 1; ++i)
            kept << view->slotAt(i);
        view->appendItems(more);
        QApplication::processEvents();
        EXPECT_EQ(slotsOf(*view), expected);
        for (int i = 0; i < kept.size(); ++i)
            EXPECT_EQ(view->slotAt(i), kept[i]) << "slot " << i << " was built again";
    }
}

} // namespace
