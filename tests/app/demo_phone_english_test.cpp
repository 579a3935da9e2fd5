#include "app/demo_fixture.h"
#include "app/text_fit.h"

#include "demo/demo_bills.h"
#include "pages/bill/info/bill_info_page.h"
#include "pages/config/sys_config_page.h"
#include "support/eventually.h"
#include "util/language.h"
#include "util/prefs.h"
#include "widgets/editor/click_item.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <algorithm>

namespace {

// The phone in English against the demo, as after a switch in an earlier run.
class DemoPhoneEnglishTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        Prefs::getInstance().putString(QStringLiteral("currLanguage"), QStringLiteral("en"));
        ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
        ASSERT_EQ(Language::currLan().code, QStringLiteral("en"));
    }

    template <class W> W *shownNamedIn(QWidget *under, const char *name) const
    {
        for (W *w : under->findChildren<W *>(QString::fromLatin1(name)))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // Every text of the screen whole in its box, or cut with an ellipsis by its widget.
    static void expectTextsFit(QWidget *screen)
    {
        textfit::TextFit fit;
        fit.checkTree(screen);
        fit.problems.removeDuplicates();
        EXPECT_TRUE(fit.problems.isEmpty()) << fit.problems.join(u'\n').toStdString();
    }
};

// A settings row tells a switched-off rounding "Off" (the word of the state, not of a button
// that closes), and the rounding row's title is whole.
TEST_F(DemoPhoneEnglishTest, TheRoundingSettingSaysOff)
{
    (void)Routes::inst().toNamed(QStringLiteral("SysConfigPage"), QVariant());
    SysConfigPage *page = nullptr;
    ClickItem *round = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<SysConfigPage *>(top())) != nullptr &&
                      (round = shownNamedIn<ClickItem>(page, "sysBillRound")) != nullptr && round->valueText());
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->valueText()->plainText(), QStringLiteral("Off"));
    EXPECT_EQ(round->params().title, QStringLiteral("Sales rounding"));
    expectTextsFit(page);
    EXPECT_FALSE(shot(round->window(), QStringLiteral("phone_en_sys_config")).isEmpty());
}

// A saved bill's head tells its state as done, "Saved", "Stocked out", "Shipped", never the
// name of the step's button, after the label's colon as English writes it.
TEST_F(DemoPhoneEnglishTest, ABillsStateIsTheStepDone)
{
    const QList<DemoBills::Saved> seeded = DemoBills::savedBills(db());
    const auto sale = std::find_if(seeded.begin(), seeded.end(), [](const DemoBills::Saved &b) {
        return b.typeId == 4 && b.source == 0 && b.settle == 0;
    });
    ASSERT_NE(sale, seeded.end());
    const DemoUser maker{1, 1, QStringLiteral("13800000001"), QStringLiteral("管理员"), true, Json::object()};
    const struct
    {
        qint64 status;
        const char *shown;
    } cases[] = {{0, "Bill state: Saved"}, {1, "Bill state: Stocked out"}, {2, "Bill state: Shipped"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        Json doc = sale->doc;
        for (const char *key : {"id", "code", "bill_code"})
            doc.erase(key);
        doc["status"] = c.status;
        const qint64 id = DemoBills::whole(DemoBills::saveBill(db(), doc, maker, true), "id");
        ASSERT_GT(id, 0);
        (void)Routes::inst().toNamed(QStringLiteral("BillInfoPage"),
                                     QVariantMap{{QStringLiteral("typeId"), 4}, {QStringLiteral("billId"), id}});
        BillInfoPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<BillInfoPage *>(top())) != nullptr && page->loaded() &&
                          page->bm().id == id);
        ASSERT_NE(page, nullptr);
        QStringList states;
        EXPECT_EVENTUALLY(!(states = [&] {
                               QStringList out;
                               for (const QLabel *l : page->findChildren<QLabel *>())
                                   if (l->isVisible() && l->text().startsWith(QStringLiteral("Bill state")))
                                       out << l->text();
                               return out;
                           }())
                               .isEmpty());
        EXPECT_EQ(states, QStringList{QString::fromUtf8(c.shown)});
        EXPECT_FALSE(shot(page->window(), QStringLiteral("phone_en_bill_state_%1").arg(c.status)).isEmpty());
        Routes::inst().back();
        EXPECT_EVENTUALLY(qobject_cast<BillInfoPage *>(top()) == nullptr);
    }
}

} // namespace
