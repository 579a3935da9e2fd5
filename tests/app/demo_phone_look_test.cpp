#include "app/demo_fixture.h"

#include "pages/bill/cart/bill_select_goods_page.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/home/home_navigator.h"
#include "pages/home/home_page.h"
#include "support/contrast.h"
#include "support/eventually.h"
#include "support/list_row.h"
#include "support/shown_widget.h"
#include "sys_routes.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// The phone layout against the demo service, looked at screen by screen: what each one draws
// fits the phone's window and can be read and reached.
class DemoPhoneLookTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
        nav = qobject_cast<HomeNavigator *>(top());
        ASSERT_NE(nav, nullptr);
    }

    // A press and a release through the window, as the mouse gives them.
    void tapAt(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        clickThroughWindow(w);
        QApplication::processEvents();
    }

    // A new bill of the type, loaded.
    BillInfoPage *newBill(qint64 type)
    {
        (void)Routes::inst().toNamed(QStringLiteral("BillInfoPage"), QVariantMap{{QStringLiteral("typeId"), type}});
        BillInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr && page->loaded());
        return page;
    }

    // The bill's picking page, opened by its select button and loaded with rows.
    BillSelectGoodsPage *openPicking(BillInfoPage *page)
    {
        QWidget *select = nullptr;
        EXPECT_EVENTUALLY((select = shownChild<QWidget>(page, QStringLiteral("billSelectButton"))) != nullptr);
        if (!select)
            return nullptr;
        tapAt(select);
        BillSelectGoodsPage *picking = nullptr;
        EXPECT_EVENTUALLY((picking = qobject_cast<BillSelectGoodsPage *>(top())) != nullptr && !picking->loading &&
                          listRow(picking, 0) != nullptr);
        return picking;
    }

    static QRect inWindow(QWidget *w) { return QRect(w->mapTo(w->window(), QPoint()), w->size()); }

    HomeNavigator *nav = nullptr;
};

// A long message in each of the dialogs of one text wraps inside the dialog, within the phone's
// window, instead of running past the dialog's right edge.
TEST_F(DemoPhoneLookTest, DialogsWrapTheirTextInsideThePhoneWindow)
{
    const QString message =
        QStringLiteral("单据已经被其他用户修改过，请退出后重新打开单据再继续修改，以免覆盖别人刚刚保存的内容。");
    struct Case
    {
        const char *name;
        const char *text;  // the message's widget
        const char *panel; // the dialog's box
        std::function<void()> open;
    };
    const QList<Case> cases{
        {"confirm", "confirmMessage", "confirmDialog", [&] { showConfirmDialog(message); }},
        {"tips", "tipsContent", "tipsDialog",
         [&] {
             TipsDialogArgs args;
             args.content = message;
             showTipsDialog(std::move(args));
         }},
        {"certain", "certainMessage", "certainDialog", [&] { showCertainDialog(message); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        QWidget *text = nullptr;
        EXPECT_EVENTUALLY((text = findShownNamed(QString::fromLatin1(c.text))) != nullptr);
        ASSERT_NE(text, nullptr);
        QWidget *panel = findShownNamed(QString::fromLatin1(c.panel));
        ASSERT_NE(panel, nullptr);
        QApplication::processEvents();
        const QRect box = inWindow(panel);
        const QRect words = inWindow(text);
        EXPECT_TRUE(QRect(QPoint(), root->size()).contains(box)) << c.panel;
        EXPECT_TRUE(box.contains(words)) << "the text ends inside the dialog";
        EXPECT_GT(words.height(), 2 * text->fontMetrics().height()) << "the message runs on more lines";
        shot(root.get(), QStringLiteral("demo_phone_dialog_") + QString::fromLatin1(c.name));
        DialogRoute::openRoutes().last()->close(QVariant());
        EXPECT_EVENTUALLY(DialogRoute::openRoutes().isEmpty());
    }
}

// Scrolled down, the home header keeps its icon row under the firm's name: the toolbar stays
// whole, and a tap on the drawer button opens the drawer.
TEST_F(DemoPhoneLookTest, TheCollapsedHomeHeaderKeepsItsIconRowUnderTheFirmName)
{
    HomePage *home = nav->homePage();
    ASSERT_NE(home, nullptr);
    EXPECT_EVENTUALLY(home->blockView() && home->blockView()->verticalScrollBar()->maximum() > 400);
    ASSERT_NE(home->blockView(), nullptr);
    home->blockView()->verticalScrollBar()->setValue(400);
    QApplication::processEvents();
    QWidget *name = findShownNamed(QStringLiteral("homeFirmName"));
    QWidget *icons = findShownNamed(QStringLiteral("homeIconRow"));
    QWidget *drawer = findShownNamed(QStringLiteral("homeDrawerButton"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(icons, nullptr);
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(home->header()->height(), HomePage::kCollapsedHeaderHeight);
    EXPECT_GE(inWindow(icons).top(), inWindow(name).bottom()) << "the icons start below the name";
    EXPECT_GE(inWindow(icons).top(), inWindow(drawer).bottom()) << "and below the drawer button";
    shot(root.get(), QStringLiteral("demo_phone_home_collapsed"));
    tapAt(drawer);
    EXPECT_EVENTUALLY(nav->drawerOpen());
}

// The first block of the home, the sales ranking of the demo firm, stands on the coloured card:
// its heading is drawn in a colour that stands out from the card's.
TEST_F(DemoPhoneLookTest, TheRankingHeadingStandsOutFromTheHeaderColour)
{
    HomePage *home = nav->homePage();
    ASSERT_NE(home, nullptr);
    QLabel *heading = nullptr;
    EXPECT_EVENTUALLY(home->blockView() &&
                      (heading = qobject_cast<QLabel *>(findShownNamed(QStringLiteral("blockTitle")))) != nullptr);
    ASSERT_NE(heading, nullptr);
    for (QLabel *l : home->findChildren<QLabel *>(QStringLiteral("blockTitle")))
        if (l->isVisible() && l->mapTo(home, QPoint()).y() < heading->mapTo(home, QPoint()).y())
            heading = l;
    EXPECT_EQ(heading->text(), QStringLiteral("近30天销售排行"));
    ASSERT_LT(heading->mapTo(home->blockView()->viewport(), QPoint()).y(), AnimateCardBackColor::kExpandedHeight)
        << "on the coloured card";
    const QColor card = home->header()->palette().color(QPalette::Window);
    const QColor text = heading->palette().color(QPalette::WindowText);
    EXPECT_GE(contrastRatio(text, card), 4.5)
        << text.name().toStdString() << " on " << card.name().toStdString();
    shot(root.get(), QStringLiteral("demo_phone_home_ranking"));
}

// A new bill has no state before its first save, and a purchase, which is stocked in but never
// shipped, shows no rows for a step it does not have.
TEST_F(DemoPhoneLookTest, ANewBillShowsNoSavedStateAndNoBlankLabels)
{
    for (const qint64 type : {1, 4}) {
        SCOPED_TRACE(type);
        BillInfoPage *page = newBill(type);
        ASSERT_NE(page, nullptr);
        QWidget *block = nullptr;
        EXPECT_EVENTUALLY((block = shownChild<QWidget>(page, QStringLiteral("billInfoBlock"))) != nullptr);
        ASSERT_NE(block, nullptr);
        QStringList lines;
        for (QLabel *l : block->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                lines << l->text();
        EXPECT_TRUE(lines.filter(QStringLiteral("单据状态")).isEmpty()) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("已保存")).isEmpty()) << lines.join(u'|').toStdString();
        for (const QString &line : lines)
            EXPECT_FALSE(line.startsWith(u' ') || line.startsWith(QStringLiteral("人")) ||
                         line.startsWith(QStringLiteral("时间")))
                << line.toStdString();
        EXPECT_TRUE(lines.contains(type == 1 ? QStringLiteral("入库 人：") : QStringLiteral("出库 人：")))
            << lines.join(u'|').toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral("发货 人：")), type == 4);
        shot(root.get(), QStringLiteral("demo_phone_new_bill_%1").arg(type));
        Routes::inst().back();
        EXPECT_EVENTUALLY(top() == nav);
    }
}

// The title bar's button that brings a lost bill back draws its own glyph, not the mark of a
// glyph the icon font lacks.
TEST_F(DemoPhoneLookTest, TheRestoreButtonShowsItsOwnGlyph)
{
    BillInfoPage *page = newBill(4);
    ASSERT_NE(page, nullptr);
    ExIconButton *restore = page->restoreButton();
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(restore->params().icon.has_value());
    EXPECT_TRUE(IconFont::has(*restore->params().icon));
    // Code point 0 stands for none: what it draws is the missing-glyph mark.
    EXPECT_NE(IconFont::glyph(*restore->params().icon), IconFont::glyph(0));
    restore->setVisible(true); // shown while a lost bill waits; drawn here to be looked at
    QApplication::processEvents();
    shot(page->appBar(), QStringLiteral("demo_phone_bill_restore"));
}

// The picking page's quantity editor shows the quantity between its "−" and "+".
TEST_F(DemoPhoneLookTest, ThePickingPageShowsTheQuantityBetweenMinusAndPlus)
{
    BillInfoPage *page = newBill(4);
    ASSERT_NE(page, nullptr);
    BillSelectGoodsPage *picking = openPicking(page);
    ASSERT_NE(picking, nullptr);
    int plain = -1;
    for (int i = 0; i < picking->listData.size() && plain < 0; ++i)
        if (QtyEditor *e = listRow(picking, i)
                               ? listRow(picking, i)->findChild<QtyEditor *>(QStringLiteral("qtyEditor"))
                               : nullptr;
            e && !e->params().isSpec)
            plain = i;
    ASSERT_GE(plain, 0) << "a goods entered without a sheet";
    tapAt(listRow(picking, plain)->findChild<QtyEditor *>(QStringLiteral("qtyEditor"))->plusButton());
    tapAt(listRow(picking, plain)->findChild<QtyEditor *>(QStringLiteral("qtyEditor"))->plusButton());
    QtyEditor *editor = nullptr;
    EXPECT_EVENTUALLY((editor = listRow(picking, plain)->findChild<QtyEditor *>(QStringLiteral("qtyEditor"))) &&
                      editor->params().qty.value_or(0) == 2.0 && editor->minusButton()->isVisible());
    ASSERT_NE(editor, nullptr);
    auto *number = editor->findChild<SuperRichText *>(QStringLiteral("qtyTextLabel"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->plainText(), QStringLiteral("2"));
    const QRect minus = inWindow(editor->minusButton());
    const QRect plus = inWindow(editor->plusButton());
    const QRect text = inWindow(number);
    EXPECT_GE(text.left(), minus.right());
    EXPECT_LE(text.right(), plus.left());
    EXPECT_GE(text.width(), number->fontMetrics().horizontalAdvance(QStringLiteral("2")));
    shot(root.get(), QStringLiteral("demo_phone_picking_qty"));
}

// A sales bill with a line picked on the picking page fits the window's width, down to the
// narrowest phone window: nothing of the page runs past its right edge.
TEST_F(DemoPhoneLookTest, ABillWithLinesFitsTheWindowWidth)
{
    BillInfoPage *page = newBill(4);
    ASSERT_NE(page, nullptr);
    BillSelectGoodsPage *picking = openPicking(page);
    ASSERT_NE(picking, nullptr);
    tapAt(listRow(picking, 0)->findChild<QtyEditor *>(QStringLiteral("qtyEditor"))->plusButton());
    tapAt(shownChild<QWidget>(picking, QStringLiteral("saveButton")));
    EXPECT_EVENTUALLY(top() == page && page->bm().goodsList.size() == 1);
    for (const int width : {kPhoneWindowSize.width(), kPhoneMinimumWindowSize.width()}) {
        SCOPED_TRACE(width);
        root->resize(width, kPhoneWindowSize.height());
        QWidget *card = nullptr;
        EXPECT_EVENTUALLY((card = shownChild<QWidget>(page, QStringLiteral("billGoodsCard"))) != nullptr &&
                          root->width() == width && page->width() == width);
        QApplication::processEvents();
        QStringList wide;
        for (QWidget *w : page->findChildren<QWidget *>())
            if (w->isVisible() && inWindow(w).right() >= width && w->window() == root.get() &&
                page->rect().intersects(QRect(w->mapTo(page, QPoint()), w->size())))
                wide << w->metaObject()->className() + QStringLiteral(":") + w->objectName();
        EXPECT_TRUE(wide.isEmpty()) << wide.join(u',').toStdString();
        // The foot of the bill (comment, attachments, invoice state) in view for the picture.
        for (QScrollArea *area : page->findChildren<QScrollArea *>())
            if (area->isVisible())
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        shot(root.get(), QStringLiteral("demo_phone_bill_lines_%1").arg(width));
    }
}

// Opened for a goods and a customer, price tracking shows that customer's prices under the
// customer's name.
TEST_F(DemoPhoneLookTest, ThePriceTrackingCardShowsTheCustomersName)
{
    const std::optional<Json> walkIn = db().record(QStringLiteral("tp"), 1);
    ASSERT_TRUE(walkIn);
    const QString name = QString::fromStdString((*walkIn)["name"].get<std::string>());
    (void)Routes::inst().toNamed(QStringLiteral("PriceTrackPage"),
                                 QVariantMap{{QStringLiteral("goodsId"), 1}, {QStringLiteral("tpId"), 1}});
    QLabel *partner = nullptr;
    EXPECT_EVENTUALLY((partner = qobject_cast<QLabel *>(findShownNamed(QStringLiteral("priceTrackPartner")))) !=
                      nullptr);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->text(), name);
    shot(root.get(), QStringLiteral("demo_phone_price_track_card"));
}

// The phone's pages scroll by dragging and by the wheel: none of them shows a desktop scroll bar.
TEST_F(DemoPhoneLookTest, PhonePagesShowNoScrollBars)
{
    struct Case
    {
        const char *route;
        QVariant arguments;
    };
    const QList<Case> cases{{"", {}},
                            {"BillListPage", {}},
                            {"SysConfigPage", {}},
                            {"BillInfoPage", QVariantMap{{QStringLiteral("typeId"), 4}}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.route);
        if (*c.route)
            (void)Routes::inst().toNamed(QString::fromLatin1(c.route), c.arguments);
        QWidget *page = nullptr;
        EXPECT_EVENTUALLY((page = top()) != nullptr && (!*c.route || page != nav) &&
                          page->metaObject()->className() != QByteArray() && page->isVisible());
        QTest::qWait(300); // the first answers drawn
        QStringList bars;
        for (QScrollBar *bar : root->findChildren<QScrollBar *>())
            if (bar->isVisible() && bar->window() == root.get())
                bars << (bar->parentWidget() && bar->parentWidget()->parentWidget()
                             ? bar->parentWidget()->parentWidget()->objectName()
                             : QString());
        EXPECT_TRUE(bars.isEmpty()) << bars.join(u',').toStdString();
        shot(root.get(), QStringLiteral("demo_phone_no_bars_") + QString::fromLatin1(*c.route ? c.route : "home"));
        if (*c.route) {
            Routes::inst().back();
            EXPECT_EVENTUALLY(top() == nav);
        }
    }
}

} // namespace
