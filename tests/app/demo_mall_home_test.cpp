#include "app/demo_fixture.h"

#include "demo/demo_mall.h"
#include "pages/mall/mall_home_design_page.h"
#include "support/eventually.h"
#include "widgets/dialog/dialog_route.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// The demo firm's admin designs the shop's home page: the designer opened from the route table
// against the demo service, whose database follows every change.
class DemoMallHomeTest : public DemoFixture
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

    MallHomeDesignPage *openDesigner()
    {
        (void)Routes::inst().toNamed(QStringView(MallHomeDesignPage::routeName).toString());
        MallHomeDesignPage *page = nullptr;
        EXPECT_EVENTUALLY((page = root->findChild<MallHomeDesignPage *>()) != nullptr && !page->loading &&
                          shownNamed(page, "mallHomeAddMore"));
        return page;
    }

    // The widget of the name under w once it is shown (a redrawn footer replaces its widgets).
    static QWidget *shownNamed(QWidget *w, const char *name)
    {
        for (QWidget *c : w->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (c->isVisible())
                return c;
        return nullptr;
    }

    // Adds a widget of the type through the add dialog, as the user taps it.
    void addThroughDialog(MallHomeDesignPage *page, int type)
    {
        QWidget *add = nullptr;
        EXPECT_EVENTUALLY((add = shownNamed(page, "mallHomeAddMore")) != nullptr);
        clickThroughWindow(add);
        QWidget *kind = nullptr;
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                          (kind = shownNamed(DialogRoute::openRoutes().last(),
                                             QStringLiteral("mallAddKind_%1").arg(type).toLatin1().constData())));
        ASSERT_NE(kind, nullptr);
        clickThroughWindow(kind);
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    }

    QList<Json> widgetRows() { return DemoMall::widgetRows(db()); }

    int listLoads() const { return int(server.requestsTo(QStringLiteral("mall/widget/list")).size()); }
};

// A search bar and a shop introduction are added through the dialog; hiding one keeps the list
// and stores status 0; deleting one takes it off the server and the list.
TEST_F(DemoMallHomeTest, WidgetsAreAddedHiddenAndDeleted)
{
    MallHomeDesignPage *page = openDesigner();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->listData.isEmpty());

    ASSERT_NO_FATAL_FAILURE(addThroughDialog(page, 1));
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 1);
    ASSERT_NO_FATAL_FAILURE(addThroughDialog(page, 5));
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 2 && shownNamed(page, "mallHomeShelving"));
    QList<Json> kept = widgetRows();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].value("type_id", qint64(0)), 1);
    EXPECT_EQ(kept[1].value("type_id", qint64(0)), 5);
    EXPECT_EQ(page->listData[1].typeName, QStringLiteral("店铺介绍"));
    shot(root.get(), QStringLiteral("demo_mall_home_design"));

    // What the row's toolbar runs once "隐藏" is chosen.
    const int loads = listLoads();
    {
        TitleSwitchWidget::Params bar = page->toolbarOf(1);
        delete bar.title;
        delete bar.child;
        bar.onStatus(0);
    }
    EXPECT_EVENTUALLY(widgetRows().size() == 2 && widgetRows()[1].value("status", qint64(-1)) == 0);
    EXPECT_EQ(page->listData[1].status, 0);

    // What it runs once "删除" is confirmed ("确认删除当前组件吗?").
    {
        TitleSwitchWidget::Params bar = page->toolbarOf(0);
        delete bar.title;
        delete bar.child;
        bar.onStatus(2);
    }
    EXPECT_EVENTUALLY(widgetRows().size() == 1 && !page->loading && page->listData.size() == 1);
    // The hide reloaded nothing: the delete's reload is the only one since.
    EXPECT_EQ(listLoads(), loads + 1);
    EXPECT_EQ(widgetRows()[0].value("type_id", qint64(0)), 5);
    EXPECT_EQ(page->listData[0].typeId, 5);
    // The shop's own record is the shop information area's path, asked beside the list.
    QStringList unanswered = unansweredPaths();
    unanswered.removeAll(QStringLiteral("GET mall/shop/info"));
    EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(u',').toStdString();
}

} // namespace
