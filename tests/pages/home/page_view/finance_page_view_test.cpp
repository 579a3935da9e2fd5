/*
 * Opens the finance view on the phone's page stack, answers its request for the day's totals from
 * a test server, and checks the three figures, the flow of tiles and the colours. A test lists its
 * modules with giveModules() and sets refuseTotals if the answer should fail, and then calls
 * open(), which returns after the request has gone out and been given time to be answered. The
 * module list, the current theme and the server's record of requests outlive a single view, so the
 * tests that open several views reset what they count or change between them. The last test does
 * without the fixture and checks the frame shared by the four other area views.
 */
#include "pages/home/page_view/finance_page_view.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/home/page_view/area_page_views.h"
#include "pages/report/finance/finance_cash_page.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/picture_test_support.h"
#include "widgets/theme/theme.h"

#include <QLabel>

namespace {

// The page names tie a module to the pages it opens; the cash report counts as served when a
// module names FinanceCashPage here.
ModuleData module(qint64 id, const QString &name, const QString &pages, bool power = true)
{
    ModuleData m;
    m.id = id;
    m.name = name;
    m.pageNames = pages;
    m.power = power;
    m.namedRoutes = true;
    return m;
}

// The texts of a figure button: its amount and its caption.
QStringList figureTexts(ExIconButton *button)
{
    // The amount comes first, so front() of the result is the amount.
    return {button->findChild<QLabel *>(QStringLiteral("figureAmount"))->text(),
            button->findChild<QLabel *>(QStringLiteral("figureCaption"))->text()};
}

} // namespace

// The money view on the phone's page stack against the stand-in; the clock stands at 2026-03-04
// 09:30 and the firm has two total decimals.
class FinancePageViewTest : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        Firm::moduleList = ModuleMap();
        // The handler reads refuseTotals when a request comes in, not when it is registered, so a
        // test may set the flag after SetUp() but has to do so before open().
        server.on("GET", "report/cash/total", [this](const StandinServer::Request &) {
            if (refuseTotals)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "失败"}});
            // The total is the difference of the other two, 1200.5 - 300 = 900.5. The buttons are
            // expected to show these as 1200.5, 300 and 900.5, without zeros added at the end.
            return StandinServer::Reply::json(
                ok(Json{{"receipt_total", 1200.5}, {"pay_total", 300}, {"total", 900.5}}));
        });
    }

    void TearDown() override
    {
        Firm::moduleList = ModuleMap();
        PhoneScreenFixture::TearDown();
    }

    // Every module of the flow but 512, and the cash report with the given right.
    void giveModules(bool cashModule, bool cashPower)
    {
        // These modules get an empty page name, so none of them can pass for the one that serves
        // the cash report; 507 below is the only entry that names it.
        for (const QList<qint64> &column : FinancePageView::flowColumns())
            for (const qint64 id : column)
                if (id != 512)
                    Firm::moduleList.insert(id, module(id, QStringLiteral("模块%1").arg(id), QString()));
        if (cashModule)
            Firm::moduleList.insert(
                507, module(507, QStringLiteral("账户收支"), QStringLiteral("FinanceCashPage"), cashPower));
    }

    // The view as the only phone screen, once its totals request has been answered.
    FinancePageView *open()
    {
        auto *view = new FinancePageView;
        (void)PageRoutes::inst().removeUntil(view);
        // Expects exactly one request in the server's record, so a test that opens a second view
        // has to call clearRequests() first.
        EXPECT_EVENTUALLY(server.requestsTo(QStringLiteral("report/cash/total")).size() == 1);
        // The server has seen the request at this point, but the reply may still be on its way to
        // the view. A few rounds of the event loop let it arrive.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        return view;
    }

    // True makes the totals request answer with retCode -1 and no figures.
    bool refuseTotals = false;
};

TEST_F(FinancePageViewTest, FiguresShowOnlyForAUserWhoMayOpenTheCashReport)
{
    // The two rows without figures differ in the reason: in one the module is there without the
    // right, in the other no module names the report.
    const struct
    {
        const char *name;
        bool cashModule;
        bool cashPower;
        bool figures;
    } rows[] = {
        {"allowed", true, true, true},
        {"no right", true, false, false},
        {"no module serves the report", false, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        // giveModules() only adds, so an entry for the cash report from the row before could
        // otherwise remain.
        Firm::moduleList = ModuleMap();
        giveModules(row.cashModule, row.cashPower);
        FinancePageView *view = open();
        if (row.figures) {
            // The totals are set when the reply has been taken in, so the texts are read after
            // this wait.
            EXPECT_EVENTUALLY(view->totals().has_value());
            const QList<ExIconButton *> buttons = view->figureButtons();
            ASSERT_EQ(buttons.size(), 3);
            EXPECT_EQ(figureTexts(buttons[0]), (QStringList{QStringLiteral("1200.5"), QStringLiteral("今日收入")}));
            EXPECT_EQ(figureTexts(buttons[1]), (QStringList{QStringLiteral("300"), QStringLiteral("今日支出")}));
            EXPECT_EQ(figureTexts(buttons[2]), (QStringList{QStringLiteral("900.5"), QStringLiteral("今日结余")}));
            saveShot(*root(), QStringLiteral("finance_page_view"));
        } else {
            EXPECT_TRUE(view->figureButtons().isEmpty());
        }
        // The flow starts the card when the figures are left out; it always holds its 13 tiles.
        QLayoutItem *first = view->cardColumn()->itemAt(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->widget()->objectName(),
                  row.figures ? QStringLiteral("financeFigures") : QStringLiteral("financeFlow"));
        // The 13 include the tile of 512, which has no module in any of the rows.
        EXPECT_EQ(view->findChildren<ModuleIcon *>().size(), 13);
        // Today as both ends, whole days.
        const auto sent = server.requestsTo(QStringLiteral("report/cash/total"));
        // Holds for the rows without figures too: the totals are asked for whether or not the user
        // may see them. The check is fatal because front() below needs an element.
        ASSERT_EQ(sent.size(), 1);
        // The value contains a space and colons, which may be percent-encoded in the query, so it
        // is decoded fully before comparing. With the clock at 09:30 the start goes back to
        // midnight and the end forward to the last whole second of the day.
        EXPECT_EQ(sent.front().query.queryItemValue(QStringLiteral("start_time"), QUrl::FullyDecoded),
                  QStringLiteral("2026-03-04 00:00:00.000"));
        EXPECT_EQ(sent.front().query.queryItemValue(QStringLiteral("end_time"), QUrl::FullyDecoded),
                  QStringLiteral("2026-03-04 23:59:59.000"));
    }
}

TEST_F(FinancePageViewTest, AMissingModuleKeepsItsPlaceAsAnEmptyTile)
{
    giveModules(true, true);
    FinancePageView *view = open();
    QWidget *missing = nullptr;
    QWidget *present = nullptr;
    for (ModuleIcon *tile : view->findChildren<ModuleIcon *>()) {
        if (tile->property("moduleId").toLongLong() == 512)
            missing = tile;
        if (tile->property("moduleId").toLongLong() == 509)
            present = tile;
    }
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(missing->height(), ModuleIcon::kHeight);
    // An empty tile holds no button and so offers nothing to tap.
    EXPECT_EQ(missing->findChild<ExIconButton *>(), nullptr);
    // 512 stands last in its column, under 509.
    EXPECT_GT(missing->mapTo(view, QPoint()).y(), present->mapTo(view, QPoint()).y());
    // The columns are joined by the shipped arrow pictures, in the card's padding like the other
    // area views.
    QStringList arrows;
    // Goes through the whole view, so the comparison below also shows that it holds no pictures
    // besides the two arrows.
    for (LoadAssetImage *picture : view->findChildren<LoadAssetImage *>()) {
        arrows << picture->property("asset").toString();
        EXPECT_FALSE(picture->image().isNull());
    }
    EXPECT_EQ(arrows, (QStringList{QStringLiteral("view/3-4"), QStringLiteral("view/4-3")}));
    EXPECT_EQ(view->cardColumn()->contentsMargins(), AreaPageFrame::kCardPadding);
}

TEST_F(FinancePageViewTest, AFailedAnswerShowsZerosAndATapOpensTheCashReport)
{
    // Has to be set before open(), because the request goes out when the view is opened.
    refuseTotals = true;
    giveModules(true, true);
    FinancePageView *view = open();
    const QList<ExIconButton *> buttons = view->figureButtons();
    ASSERT_EQ(buttons.size(), 3);
    // The buttons depend on the right to the report, not on the answer: all three are there with
    // empty totals and show 0.
    EXPECT_FALSE(view->totals().has_value());
    for (ExIconButton *b : buttons)
        EXPECT_EQ(figureTexts(b).front(), QStringLiteral("0"));
    // The balance button still leads to the report although its amount could not be loaded.
    click(buttons[2]);
    EXPECT_EVENTUALLY(qobject_cast<FinanceCashPage *>(phoneTop()) != nullptr);
}

TEST_F(FinancePageViewTest, TheDarkThemeDimsTheFigureColours)
{
    // The theme is shared by the whole process, so the one found here is put back at the end of
    // the test.
    const ThemeData light = currentTheme();
    const struct
    {
        bool dark;
        // A QRgb has its alpha in the top byte. The dark values keep the red, green and blue of
        // the light ones and lower the alpha from 0xFF to 0x88, that is from 255 to 136.
        QRgb income, spending;
        int balanceAlpha;
    } rows[] = {{false, 0xFFF7A447, 0xFF3FC5A6, 255}, {true, 0x88F7A447, 0x883FC5A6, 127}};
    giveModules(true, true);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.dark);
        // Set before the view is opened, so that the view is built under the theme being tested.
        setCurrentTheme(ThemeData::build(row.dark, RGB::primary, RGB::deepPrimary, RGB::lightPrimary));
        server.clearRequests();
        FinancePageView *view = open();
        const QList<ExIconButton *> buttons = view->figureButtons();
        ASSERT_EQ(buttons.size(), 3);
        EXPECT_EQ(buttons[0]->shownFill()->rgba(), row.income);
        EXPECT_EQ(buttons[1]->shownFill()->rgba(), row.spending);
        // rgb() leaves the alpha out, so this compares the bare colour; the alpha has its own
        // check below.
        EXPECT_EQ(buttons[2]->shownFill()->rgb(), currentTheme().primary.rgb());
        // Half of 255 is 127.5, which may end up as 127 or 128, hence the tolerance of 1.
        EXPECT_NEAR(buttons[2]->shownFill()->alpha(), row.balanceAlpha, 1);
        EXPECT_EQ(AreaPageFrame::bandColor(), currentTheme().scheme.inversePrimary);
        if (row.dark)
            saveShot(*root(), QStringLiteral("finance_page_view_dark"));
    }
    setCurrentTheme(light);
}

// A plain TEST without the fixture: no server and no page stack, just the views on their own.
TEST(AreaPageViews, TheFourAreaViewsShareTheFrame)
{
    GoodsPageView goods;
    PurchasePageView purchase;
    StockPageView stock;
    SalePageView sale;
    for (AreaPageFrame *view : std::initializer_list<AreaPageFrame *>{&goods, &purchase, &stock, &sale}) {
        SCOPED_TRACE(view->objectName().toStdString());
        view->resize(390, 700);
        view->show();
        QApplication::processEvents();
        EXPECT_EQ(view->card()->mapTo(view, QPoint()), QPoint(AreaPageFrame::kSideMargin, AreaPageFrame::kCardTop));
        EXPECT_EQ(view->card()->width(), view->scrollView()->viewport()->width() - 2 * AreaPageFrame::kSideMargin);
        EXPECT_EQ(view->cardColumn()->count(), 1); // the flow
        // The band's colour across the top, the page background below it, beside the card.
        const QImage picture = view->grab().toImage();
        // x = 3 lies in the side margin, left of the card, so the card cannot cover the pixel.
        EXPECT_EQ(picture.pixelColor(3, 100).rgb(), AreaPageFrame::bandColor().rgb());
        EXPECT_NE(picture.pixelColor(3, AreaPageFrame::kBandHeight + 20).rgb(), AreaPageFrame::bandColor().rgb());
    }
    saveShot(goods, QStringLiteral("goods_page_view"));
}
