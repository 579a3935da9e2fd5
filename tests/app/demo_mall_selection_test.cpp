#include "app/demo_fixture.h"

#include "pages/mall/mall_selection_design_page.h"
#include "pages/mall/selection_class_page.h"
#include "support/eventually.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/tab_bar/text_tab_bar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace {

// The demo firm's admin designs the shop's category page: the design page opened from the route
// table against the demo service, groups added through the picker, saved and kept.
class DemoMallSelectionTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    // Opens the page by its route name; one already open (before) makes way for it.
    MallSelectionDesignPage *openDesign(QPointer<MallSelectionDesignPage> before = nullptr)
    {
        (void)Routes::inst().toNamed(QStringView(MallSelectionDesignPage::routeName).toString());
        EXPECT_EVENTUALLY(before.isNull());
        MallSelectionDesignPage *page = nullptr;
        EXPECT_EVENTUALLY((page = screen<MallSelectionDesignPage>()) != nullptr && page->loaded() &&
                          shown(page, QStringLiteral("selectionAdd")));
        return page;
    }

    static void tapRow(QWidget *picker, int index)
    {
        QWidget *row = waitShown(picker, QStringLiteral("selectionClassRow%1").arg(index));
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(3, row->height() / 2));
    }
    static void tapBox(QWidget *picker, int index)
    {
        QWidget *row = waitShown(picker, QStringLiteral("selectionClassRow%1").arg(index));
        ASSERT_NE(row, nullptr);
        clickThroughWindow(row->findChild<CustomCheckBox *>(QStringLiteral("selectionClassCheck")));
    }

    static QStringList groups(QWidget *page)
    {
        QStringList out;
        for (int i = 0;; ++i) {
            QWidget *row = shown(page, QStringLiteral("selectionGroup%1").arg(i));
            if (!row)
                break;
            out << row->findChild<QLabel *>(QStringLiteral("selectionGroupName"))->text();
        }
        return out;
    }

    // The page's own save button in its title bar.
    static QAbstractButton *saveButton(QWidget *page)
    {
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == u"保存")
                return b;
        return nullptr;
    }
};

// A subclass, its parent and a system class are ticked in the picker and saved; the demo keeps
// them in that order with the style, the saved page's tab closes, and the page shows them when
// opened again.
TEST_F(DemoMallSelectionTest, GroupsPickedAndSavedAreKept)
{
    MallSelectionDesignPage *page = openDesign();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(groups(page).isEmpty());
    shot(root.get(), QStringLiteral("demo_mall_selection_empty"));
    clickThroughWindow(shown(page, QStringLiteral("selectionAdd")));
    SelectionClassPage *picker = nullptr;
    EXPECT_EVENTUALLY((picker = screen<SelectionClassPage>()) != nullptr && picker->rows().size() == 5);
    ASSERT_NE(picker, nullptr);
    activate(picker);

    tapRow(picker, 1); // "服装" opens on "上衣" and "裤子"
    EXPECT_EVENTUALLY(picker->rows().size() == 7 && shown(picker, QStringLiteral("selectionClassRow6")));
    ASSERT_NO_FATAL_FAILURE(tapBox(picker, 2));
    ASSERT_NO_FATAL_FAILURE(tapBox(picker, 1));
    EXPECT_EVENTUALLY(picker->ticked().size() == 2);
    auto *tabs = qobject_cast<TextTabBar *>(waitShown(picker, QStringLiteral("selectionClassTabs")));
    ASSERT_NE(tabs, nullptr);
    clickThroughWindow(tabs->tab(2));
    EXPECT_EVENTUALLY(picker->tab() == 2 && !picker->rows().isEmpty() &&
                      shown(picker, QStringLiteral("selectionClassRow0")));
    ASSERT_NO_FATAL_FAILURE(tapRow(picker, 0));
    EXPECT_EVENTUALLY(picker->ticked().size() == 3);
    shot(root.get(), QStringLiteral("demo_mall_selection_picker"));
    clickThroughWindow(waitShown(picker, QStringLiteral("selectionClassSave")));

    EXPECT_EVENTUALLY(screen<SelectionClassPage>() == nullptr &&
                      groups(page) == (QStringList{QStringLiteral("上衣"), QStringLiteral("服装"), QStringLiteral("服装")}));
    clickThroughWindow(waitShown(page, QStringLiteral("selectionStyle2")));
    EXPECT_EVENTUALLY(page->selection().style == 2);
    shot(root.get(), QStringLiteral("demo_mall_selection_chosen"));
    QAbstractButton *save = nullptr;
    EXPECT_EVENTUALLY((save = saveButton(page)) != nullptr);
    QPointer<MallSelectionDesignPage> saved(page);
    clickThroughWindow(save);
    EXPECT_EVENTUALLY(saved.isNull());
    std::optional<Json> kept;
    EXPECT_EVENTUALLY((kept = db().record(QStringLiteral("mall_selection"), 1)).has_value());
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["style"], 2);
    EXPECT_EQ((*kept)["ls"].dump(),
              Json::array({Json{{"list_id", 3}, {"list_name", "上衣"}, {"list_type", 0}},
                           Json{{"list_id", 2}, {"list_name", "服装"}, {"list_type", 0}},
                           Json{{"list_id", 1}, {"list_name", "服装"}, {"list_type", 2}}})
                  .dump());

    // Opened again, it shows what was kept.
    MallSelectionDesignPage *again = openDesign();
    ASSERT_NE(again, nullptr);
    EXPECT_EVENTUALLY(groups(again).size() == 3);
    EXPECT_EQ(again->selection().style, 2);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

} // namespace
