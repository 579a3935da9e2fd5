#include "support/eventually.h"
#include "widgets/button/popup_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

constexpr int kRow = 40;

QList<QWidget *> rows(int n)
{
    QList<QWidget *> out;
    for (int i = 0; i < n; ++i) {
        auto *row = new QLabel(QString::number(i));
        row->setFixedHeight(kRow);
        out << row;
    }
    return out;
}

QImage panelShot(QWidget *w)
{
    QApplication::processEvents();
    return w->grab().toImage();
}

} // namespace

// Up and Down move one highlight round the entries, Enter chooses it, and a list closed on
// Escape or with nothing highlighted reports nothing.
TEST(PopupList, KeyboardChoosesTheHighlightedEntry)
{
    struct Row
    {
        const char *name;
        QList<Qt::Key> keys;
        std::optional<int> chosen;
        bool closed;
    };
    const Row table[] = {
        {"down from none", {Qt::Key_Down, Qt::Key_Return}, 0, true},
        {"down wraps", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, 0, true},
        {"up from none is the last", {Qt::Key_Up, Qt::Key_Return}, 2, true},
        {"up wraps", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, 2, true},
        {"enter with nothing highlighted", {Qt::Key_Return}, std::nullopt, false},
        {"escape", {Qt::Key_Down, Qt::Key_Escape}, std::nullopt, true},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.name);
        std::optional<int> chosen;
        bool visibleWhenChosen = true;
        QPointer<PopupList> list = new PopupList({.entries = rows(3), .onChosen = [&](int i) {
                                                      chosen = i;
                                                      visibleWhenChosen = list && list->isVisible();
                                                  }});
        list->show();
        for (Qt::Key k : row.keys)
            QTest::keyClick(list, k);
        EXPECT_EQ(chosen, row.chosen);
        if (chosen)
            EXPECT_FALSE(visibleWhenChosen) << "the list closes before it reports";
        if (!row.closed) {
            ASSERT_TRUE(list && list->isVisible());
            list->close();
        }
        EXPECT_EVENTUALLY(list == nullptr);
    }
}

// The mouse and the keyboard move the same highlight, painted in the caller's colour over the
// panel; a release over an entry chooses it, one outside closes the list.
TEST(PopupList, MouseHighlightsAndChooses)
{
    const QColor panel(10, 20, 30), highlight(200, 100, 50);
    BoxDecoration deco;
    deco.color = panel;
    std::optional<int> chosen;
    QPointer<PopupList> list = new PopupList(
        {.entries = rows(3), .panel = deco, .highlight = highlight, .onChosen = [&](int i) { chosen = i; }});
    list->show();
    ASSERT_EQ(list->height(), 3 * kRow);
    const QPoint second(4, kRow + 4);
    EXPECT_EQ(panelShot(list).pixelColor(second), panel);
    // From below the entries first: a move to where the pointer already is (as after an earlier
    // test) delivers nothing.
    QTest::mouseMove(list, QPoint(4, 3 * kRow + 20));
    QTest::mouseMove(list, second);
    EXPECT_EQ(list->current(), 1);
    EXPECT_EQ(panelShot(list).pixelColor(second), highlight);
    EXPECT_EQ(panelShot(list).pixelColor(4, 4), panel);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->current(), 2);

    QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(4, 3 * kRow + 20));
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EVENTUALLY(list == nullptr);

    list = new PopupList({.entries = rows(3), .onChosen = [&](int i) { chosen = i; }});
    list->show();
    QTest::mouseClick(list, Qt::LeftButton, {}, second);
    EXPECT_EQ(chosen, 1);
    EXPECT_EVENTUALLY(list == nullptr);
}

// Entries given with an owner go back to it, hidden, when the list goes; others go with it.
TEST(PopupList, EntriesGoBackToTheirOwner)
{
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "with an owner" : "without");
        QWidget owner;
        const QList<QWidget *> entries = rows(2);
        QList<QPointer<QWidget>> watched(entries.begin(), entries.end());
        auto *list = new PopupList({.entries = entries, .entryOwner = owned ? &owner : nullptr});
        list->show();
        EXPECT_TRUE(watched[0]->isVisible());
        delete list;
        for (const auto &e : watched) {
            if (owned) {
                ASSERT_TRUE(e);
                EXPECT_EQ(e->parentWidget(), &owner);
                EXPECT_TRUE(e->isHidden());
            } else {
                EXPECT_TRUE(e == nullptr);
            }
        }
    }
}
