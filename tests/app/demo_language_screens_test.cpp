#include "app/demo_fixture.h"
#include "app/text_fit.h"

#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/home/home_tab_view.h"
#include "forms/home/main_form.h"
#include "forms/report/goods/goods_total_list_form.h"
#include "pages/home/block/block_goods_rank.h"
#include "pages/home/block/block_money_account.h"
#include "pages/home/block/block_my_performance.h"
#include "pages/home/block/block_sale.h"
#include "pages/home/block/block_sale_trend.h"
#include "support/eventually.h"
#include "support/test_paths.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "widgets/grid/data_grid/ui/data_body_columns.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kSalesGroup = 2;
constexpr int kMoneyGroup = 4;
constexpr qint64 kSalesBillModule = 303;

using textfit::TextFit;

bool hasChinese(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// The five screens a new user meets first, in every interface language: the login form, the
// main window with its left menu, a new sales bill, the bill centre and a report. Each is kept
// as a picture, and each shown text is checked against the box its layout gives it.
class DemoLanguageScreensTest : public DemoFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    QString lang() const { return QString::fromLatin1(GetParam()); }

    template <class Form> static Form *selectedForm()
    {
        return dynamic_cast<Form *>(FormRoutes::formTabController().selectedContent());
    }

    // The stock card of the home tab shows the stock the demo holds.
    bool homeFiguresIn() const
    {
        QWidget *card = part("totalCard_stock");
        const QList<TotalText *> amounts =
            card ? card->findChildren<TotalText *>(QStringLiteral("homeLabelAmount")) : QList<TotalText *>();
        return amounts.size() > 1 && QString(amounts[1]->amountText()) != QStringLiteral("0");
    }

    // The blocks the demo shows its admin, each with its answer in (the stock warnings may have
    // nothing to show, so they are not waited for).
    bool blocksIn() const
    {
        const auto *sale = root->findChild<BlockSale *>();
        const auto *rank = root->findChild<BlockGoodsRank *>();
        const auto *trend = root->findChild<BlockSaleTrend *>();
        const auto *accounts = root->findChild<BlockMoneyAccount *>();
        const auto *performance = root->findChild<BlockMyPerformance *>();
        return sale && sale->saleData().count.has_value() && rank && !rank->rows().isEmpty() && trend &&
               !trend->bottomLabels().isEmpty() && accounts && !accounts->rows().isEmpty() && performance &&
               performance->data().has_value();
    }

    // Keeps the picture of the window and checks the texts of the screen's own widgets.
    void look(const QString &screen, QWidget *area)
    {
        ASSERT_NE(area, nullptr) << screen.toStdString();
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        const QString file = shot(root.get(), screen + u'_' + lang());
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        TextFit fit;
        fit.checkTree(area);
        // The work area's tabs gain the title of every screen opened.
        auto *main = qobject_cast<MainForm *>(top());
        if (main && area != main && main->tabView())
            fit.checkTabs(main->tabView()->tabBar());
        // Rows of one list repeat the same cut; each is told once, with its count.
        QStringList told;
        for (const QString &problem : fit.problems) {
            if (told.contains(problem))
                continue;
            told << problem;
            const auto times = fit.problems.count(problem);
            ADD_FAILURE() << screen.toStdString() << " (" << GetParam() << "): " << problem.toStdString()
                          << (times > 1 ? " (" + std::to_string(times) + " times)" : std::string());
        }
    }
};

TEST_P(DemoLanguageScreensTest, TextsFitTheirBoxes)
{
    // The language the start-up finds remembered, as after a switch in an earlier run.
    Prefs::getInstance().putString(QStringLiteral("currLanguage"), lang());
    ASSERT_TRUE(startProgram());
    ASSERT_EQ(Language::currLan().code, lang());
    EXPECT_EVENTUALLY(field("loginAccount") != nullptr);
    look(QStringLiteral("login"), top());

    type(field("loginAccount"), QString::fromLatin1(kAdmin));
    ManualClock::advance(kAccountWaitMs);
    EXPECT_EVENTUALLY(mainButtonText() == tt(QStringLiteral("登录")) && field("loginPassword"));
    ASSERT_TRUE(field("loginPassword"));
    // The password row with its hint, before anything is typed there.
    look(QStringLiteral("login_password"), top());
    type(field("loginPassword"), QString::fromLatin1(kPassword));
    click(part("loginMain"));
    waitForMainWindow();
    ASSERT_TRUE(mainWindowShown());
    // The home tab with its figures and its block column in.
    EXPECT_EVENTUALLY(ToastHost::toasts().isEmpty() && homeFiguresIn() && blocksIn());
    look(QStringLiteral("main"), top());

    // Every entry of every group of the left menu is named in the interface language: the modules
    // as the demo's module list names them, the bill types, the fixed entries. Only languages
    // written in Chinese characters show those. The colour and size entries carry the names the
    // firm gave its SKU kinds, which are its data.
    const bool chineseScript = lang().startsWith(QLatin1String("zh")) || lang() == QLatin1String("ja");
    ASSERT_TRUE(leftMenu());
    for (int group = 0; group < leftMenu()->groupButtons().size(); ++group) {
        SCOPED_TRACE(testing::Message() << "menu group " << group);
        QWidget *panel = openMenuGroup(group);
        ASSERT_TRUE(panel);
        QStringList names;
        for (const QLabel *label : panel->findChildren<QLabel *>()) {
            const QWidget *entry = label->parentWidget();
            while (entry && entry != panel && entry->objectName().isEmpty())
                entry = entry->parentWidget();
            const bool firmsName = entry && (entry->objectName() == QLatin1String("module_105") ||
                                             entry->objectName() == QLatin1String("module_106"));
            if (label->isVisibleTo(panel) && !label->text().trimmed().isEmpty() && !firmsName)
                names << label->text();
        }
        EXPECT_GE(names.size(), 3);
        if (!chineseScript)
            for (const QString &name : names)
                EXPECT_FALSE(hasChinese(name)) << name.toStdString();
        if (group == kMoneyGroup)
            EXPECT_FALSE(shot(panel, QStringLiteral("menu_money_") + lang()).isEmpty());
    }

    pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(kSalesBillModule));
    GoodsBillForm *bill = nullptr;
    EXPECT_EVENTUALLY((bill = selectedForm<GoodsBillForm>()) != nullptr && bill->gridCtrl().isInit &&
                      bill->gridCtrl().rows().size() == 1 && ToastHost::toasts().isEmpty());
    look(QStringLiteral("sales_bill"), bill);

    (void)Routes::inst().toNamed(QStringLiteral("BillListForm"), QVariant());
    BillListForm *centre = nullptr;
    EXPECT_EVENTUALLY((centre = selectedForm<BillListForm>()) != nullptr && centre->grid() &&
                      centre->gridCtrl().isInit && !centre->gridCtrl().isLoading() &&
                      !centre->gridCtrl().rows().empty());
    look(QStringLiteral("bill_centre"), centre);

    pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(GoodsTotalListForm::kSaleModule));
    GoodsTotalListForm *report = nullptr;
    EXPECT_EVENTUALLY((report = selectedForm<GoodsTotalListForm>()) != nullptr && report->grid() &&
                      report->gridCtrl().isInit && !report->gridCtrl().isLoading() &&
                      !report->gridCtrl().rows().empty());
    look(QStringLiteral("sales_report"), report);
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoLanguageScreensTest,
                         ::testing::Values("zh_CN", "zh_TW", "en", "es", "pt", "ja", "id", "vi", "th"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
