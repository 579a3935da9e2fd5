#include "app/demo_fixture.h"

#include "demo/demo_mall.h"
#include "pages/mall/mall_home_design_page.h"
#include "pages/mall/view/mall_swiper_widget.h"
#include "pages/mall/view/title_switch_widget.h"
#include "pages/mall/widgets/swiper_view_page.h"
#include "support/eventually.h"
#include "widgets/button/menu_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/media/select_image.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

namespace {

// The demo firm's admin designs the shop's home page: the designer opened from the route table
// against the demo service, whose database follows every change.
class DemoMallHomeTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    }

    MallHomeDesignPage *openDesigner()
    {
        (void)Routes::inst().toNamed(QStringView(MallHomeDesignPage::routeName).toString());
        MallHomeDesignPage *page = nullptr;
        EXPECT_EVENTUALLY((page = root->findChild<MallHomeDesignPage *>()) != nullptr && !page->loading &&
                          shown(page, "mallHomeAddMore"));
        return page;
    }

    // Adds a widget of the type through the add dialog, as the user taps it.
    void addThroughDialog(MallHomeDesignPage *page, int type)
    {
        QWidget *add = nullptr;
        EXPECT_EVENTUALLY((add = shown(page, "mallHomeAddMore")) != nullptr);
        clickThroughWindow(add);
        QWidget *kind = nullptr;
        EXPECT_EVENTUALLY(!DialogRoute::openRoutes().isEmpty() &&
                          (kind = shown(DialogRoute::openRoutes().last(), QStringLiteral("mallAddKind_%1").arg(type))));
        ASSERT_NE(kind, nullptr);
        clickThroughWindow(kind);
        // The dialog closes; an editor may open in its place.
        EXPECT_EVENTUALLY(shown(page->window(), "mallAddWidgetBody") == nullptr &&
                          (DialogRoute::openRoutes().isEmpty() ||
                           !DialogRoute::openRoutes().last()->findChild<QWidget *>(QStringLiteral("mallAddWidgetBody"))));
    }

    QList<Json> widgetRows() { return DemoMall::widgetRows(db()); }

    // The toolbar of the row at index, once the list shows it.
    static TitleSwitchWidget *toolbar(MallHomeDesignPage *page, int index)
    {
        QList<TitleSwitchWidget *> bars;
        EXPECT_EVENTUALLY((bars = page->findChildren<TitleSwitchWidget *>()).size() > index &&
                          bars[index]->isVisible());
        return bars.size() > index ? bars[index] : nullptr;
    }

    // Opens the row's menu with the mouse and picks the entry of value (0 hide … 5 edit).
    static void choose(TitleSwitchWidget *bar, int value)
    {
        ASSERT_NE(bar, nullptr);
        clickThroughWindow(bar->menuButton());
        QWidget *menu = nullptr;
        EXPECT_EVENTUALLY((menu = bar->menuButton()->menu()) && menu->isVisible());
        ASSERT_NE(menu, nullptr);
        const auto entries = menu->findChildren<QWidget *>(QStringLiteral("menuEntry"));
        ASSERT_EQ(entries.size(), 6);
        clickThroughWindow(entries[value]);
    }

    // The first picture of the carousel the designer shows, once drawn.
    static LoadImage *shownSwiperPicture(MallHomeDesignPage *page)
    {
        for (MallSwiperWidget *w : page->findChildren<MallSwiperWidget *>())
            if (w->isVisible() && w->view() && !w->view()->pages().isEmpty())
                return w->view()->pages().first();
        return nullptr;
    }

    // Bytes the demo's object store keeps under name; empty when none.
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
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 2 && shown(page, "mallHomeShelving"));
    QList<Json> kept = widgetRows();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].value("type_id", qint64(0)), 1);
    EXPECT_EQ(kept[1].value("type_id", qint64(0)), 5);
    EXPECT_EQ(page->listData[1].typeName, QStringLiteral("店铺介绍"));
    shot(root.get(), QStringLiteral("demo_mall_home_design"));

    // "隐藏" from the row's menu: stored at once, no reload.
    const int loads = listLoads();
    ASSERT_NO_FATAL_FAILURE(choose(toolbar(page, 1), 0));
    EXPECT_EVENTUALLY(widgetRows().size() == 2 && widgetRows()[1].value("status", qint64(-1)) == 0);
    EXPECT_EQ(page->listData[1].status, 0);

    // "删除", confirmed in the real dialog ("确认删除当前组件吗?").
    ASSERT_NO_FATAL_FAILURE(choose(toolbar(page, 0), 2));
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("确认删除当前组件吗?"))) << topDialogText().toStdString();
    pressConfirm();
    EXPECT_EVENTUALLY(widgetRows().size() == 1 && !page->loading && page->listData.size() == 1);
    // The hide reloaded nothing: the delete's reload is the only one since.
    EXPECT_EQ(listLoads(), loads + 1);
    EXPECT_EQ(widgetRows()[0].value("type_id", qint64(0)), 5);
    EXPECT_EQ(page->listData[0].typeId, 5);
    EXPECT_TRUE(unansweredPaths().isEmpty()) << unansweredPaths().join(u',').toStdString();
}

// A carousel is added with a picture picked from the disk and saved; the row shows it, the
// picture lands in the store, hiding keeps the row, deleting removes the row and the picture.
TEST_F(DemoMallHomeTest, CarouselIsAddedWithItsPictureHiddenAndDeleted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("banner.png"));
    const QImage picture = offerPicture(file, QSize(300, 100), QColor(0x22, 0x88, 0xcc));
    ASSERT_FALSE(picture.isNull());

    MallHomeDesignPage *page = openDesigner();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(addThroughDialog(page, 2));
    SwiperViewPage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = qobject_cast<SwiperViewPage *>(Routes::inst().navigatorKey()->top())) != nullptr &&
                      shown(editor, "swiperAddPicture"));
    ASSERT_NE(editor, nullptr);
    auto *slot = qobject_cast<SelectImage *>(shown(editor, "swiperAddPicture"));
    ASSERT_NE(slot, nullptr);
    clickThroughWindow(slot->addButton());
    EXPECT_EVENTUALLY(editor->pictures().size() == 1);
    shot(root.get(), QStringLiteral("demo_mall_swiper_editor"));
    clickThroughWindow(shown(editor, "swiperSave"));

    // Saved, then the designer reloads and shows the carousel.
    EXPECT_EVENTUALLY(widgetRows().size() == 1 && !page->loading && page->listData.size() == 1);
    const Json row = widgetRows()[0];
    EXPECT_EQ(row.value("type_id", qint64(0)), 2);
    const Json &images = row["widget"]["image_list"];
    ASSERT_EQ(images.size(), 1u);
    const QString name = QString::fromStdString(images[0].value("image_url", std::string()));
    EXPECT_TRUE(name.startsWith(QStringLiteral("mall/"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".png"))) << name.toStdString();
    EXPECT_EVENTUALLY(!storedObject(name).isEmpty());
    EXPECT_TRUE(QImage::fromData(storedObject(name)).size() == picture.size());
    // Once the upload is done, a refresh shows the stored picture from the picture host.
    clickThroughWindow(shown(page, "mallHomeRefresh"));
    LoadImage *shown = nullptr;
    EXPECT_EVENTUALLY(!page->loading && (shown = shownSwiperPicture(page)) != nullptr && !shown->image().isNull());
    shot(root.get(), QStringLiteral("demo_mall_home_carousel"));

    // Hidden from the row's menu: kept with status 0.
    ASSERT_NO_FATAL_FAILURE(choose(toolbar(page, 0), 0));
    EXPECT_EVENTUALLY(widgetRows().size() == 1 && widgetRows()[0].value("status", qint64(-1)) == 0);

    // Deleted: the row goes, and with it the stored picture.
    ASSERT_NO_FATAL_FAILURE(choose(toolbar(page, 0), 2));
    pressConfirm();
    EXPECT_EVENTUALLY(widgetRows().isEmpty() && !page->loading && page->listData.isEmpty());
    EXPECT_EVENTUALLY(storedObject(name).isEmpty());
    fileDialogSeam() = FileDialogSeam{};
    // The designer may ask the picture host for the picture while its upload, which the save does
    // not wait for, is still under way: a miss of the store, not a path the service lacks.
    QStringList unanswered = unansweredPaths();
    unanswered.removeIf([](const QString &p) { return p.startsWith(QLatin1String("GET cos/")); });
    EXPECT_TRUE(unanswered.isEmpty()) << unanswered.join(u',').toStdString();
}

} // namespace
