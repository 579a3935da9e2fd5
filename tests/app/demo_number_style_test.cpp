#include "app/demo_fixture.h"

#include "demo/demo_accounts.h"
#include "forms/bill/goods_bill_form.h"
#include "model/firm.h"
#include "support/eventually.h"
#include "util/json.h"
#include "util/language.h"
#include "util/seam_timer.h"
#include "util/session.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/display/language_select.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/grid/data_grid/ui/data_sum_footer.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/toast/toast.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>

namespace {

constexpr int kSalesGroup = 2;
constexpr qint64 kSalesModule = 303;
constexpr qint64 kSalesBill = 4;

bool hasHan(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

bool hasThai(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F; });
}

// What a cell of the grid shows: its renderer's text, else its value as the column writes it.
QString cellShown(GoodsBillForm *form, int rowIdx, const QString &field)
{
    const std::vector<DataRowPtr> rows = form->gridCtrl().rows();
    if (rowIdx < 0 || size_t(rowIdx) >= rows.size())
        return {};
    for (const DataColumnPtr &column : form->goodsCols()) {
        if (column->field != field)
            continue;
        DataCell *cell = rows[rowIdx]->cell(field);
        if (column->renderer)
            return column->renderer({column.get(), rowIdx, rows[rowIdx].get(), cell}).text;
        return column->formattedValueForDisplay(cell);
    }
    return {};
}

class DemoNumberStyleTest : public DemoFixture
{
protected:
    template <class Form> static Form *selectedForm()
    {
        return dynamic_cast<Form *>(FormRoutes::formTabController().selectedContent());
    }

    // A new sales bill from the left menu, loaded, its grid showing the entry row.
    GoodsBillForm *openNewBill()
    {
        pressMenuEntry(kSalesGroup, QStringLiteral("module_%1").arg(kSalesModule));
        EXPECT_EVENTUALLY(selectedForm<GoodsBillForm>() != nullptr);
        GoodsBillForm *form = selectedForm<GoodsBillForm>();
        if (!form)
            return nullptr;
        EXPECT_EQ(form->bm().typeId, kSalesBill);
        EXPECT_EVENTUALLY(form->gridCtrl().isInit && form->gridCtrl().rows().size() == 1 &&
                          ToastHost::toasts().isEmpty());
        return form;
    }

    static QList<ExIconButton *> languageEntries()
    {
        QList<ExIconButton *> out;
        for (QWidget *window : QApplication::topLevelWidgets())
            for (ExIconButton *b : window->findChildren<ExIconButton *>(QStringLiteral("languageEntry")))
                if (b->isVisible())
                    out << b;
        return out;
    }

    // Chooses the language in the main window's language chooser, as the user does, and waits
    // until the switch has reached the main window.
    void switchTo(const QString &code)
    {
        const QList<LanguageItem> &languages = Language::lanList();
        const auto at =
            std::find_if(languages.begin(), languages.end(), [&](const LanguageItem &l) { return l.code == code; });
        ASSERT_NE(at, languages.end()) << code.toStdString();
        auto *chooser = shown<LanguageSelect>(top(), "languageSelect");
        ASSERT_NE(chooser, nullptr);
        QWidget *window = top()->window();
        LanguageChangeSeen seen(window);
        clickThroughWindow(chooser->button());
        QList<ExIconButton *> entries;
        EXPECT_EVENTUALLY((entries = languageEntries()).size() == languages.size());
        ASSERT_EQ(entries.size(), languages.size());
        clickThroughWindow(entries.at(int(at - languages.begin())));
        EXPECT_EVENTUALLY(Language::currLan().code == code && seen.count > 0 && languageEntries().isEmpty() &&
                          ToastHost::toasts().isEmpty());
        ASSERT_EQ(Language::currLan().code, code);
    }

    // Counts the language changes a window is told of.
    struct LanguageChangeSeen : QObject
    {
        explicit LanguageChangeSeen(QWidget *window) { window->installEventFilter(this); }
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::LanguageChange;
            return false;
        }
        int count = 0;
    };

    // Types into the focused cell editor of the grid's cell and ends the entry with Return.
    static void typeIntoCell(FormGrid *grid, int rowIdx, const QString &field, const QString &text)
    {
        clickGridCell(grid, rowIdx, field);
        // Past the double-click time, so that the next click is one of its own.
        ManualClock::advance(400);
        EXPECT_EVENTUALLY(QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget()));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
        QApplication::processEvents();
    }
};

// With the firm's number style 3 (a decimal comma, groups of three with a dot), a sales bill
// made in the Thai interface writes its lines and totals in that style, not in a Thai or Chinese
// locale's.
TEST_F(DemoNumberStyleTest, ThaiBillWritesNumbersInTheFirmsStyle)
{
    Json config = DemoAccounts::firmConfig(db());
    config["currency_style"] = 3;
    db().exec(QStringLiteral("UPDATE firm SET config = ? WHERE id = ?"),
              {QString::fromStdString(writeJsonText(config)), DemoAccounts::kFirmId});
    startAsAdmin();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(session().config.has_value());
    ASSERT_EQ(session().config->currencyStyle, 3);
    ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("th")));
    GoodsBillForm *form = openNewBill();
    ASSERT_NE(form, nullptr);
    FormGrid *grid = form->mainGrid();

    typeIntoCell(grid, 0, QStringLiteral("code"), QStringLiteral("G001"));
    EXPECT_EVENTUALLY(form->overlay() && form->overlay()->isVisible() && form->overlayGoodsList().size() == 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 2);
    // The quantity is typed in the firm's style too.
    typeIntoCell(grid, 0, QStringLiteral("sku_qty"), QStringLiteral("617,25"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EVENTUALLY(form->bm().sumQty == 617.25);
    EXPECT_DOUBLE_EQ(form->bm().finalTotal, 617.25 * 2);

    // 1234.5 as the firm writes it; a Thai or Chinese locale would write "1,234.5".
    const QString total = QStringLiteral("1.234,5");
    EXPECT_EQ(cellShown(form, 0, QStringLiteral("sku_qty")), QStringLiteral("617,25"));
    EXPECT_EQ(cellShown(form, 0, QStringLiteral("sku_cart_total")), total);
    auto *footer = dynamic_cast<DataSumFooter *>(grid->grid()->part(DataGridStackName::Footer));
    ASSERT_NE(footer, nullptr);
    EXPECT_EVENTUALLY(footer->cell(QStringLiteral("sku_cart_total")) &&
                      footer->cell(QStringLiteral("sku_cart_total"))->text() == total);
    ASSERT_NE(footer->cell(QStringLiteral("sku_qty")), nullptr);
    EXPECT_EQ(footer->cell(QStringLiteral("sku_qty"))->text(), QStringLiteral("617,25"));
    SuperRichText *sum = nullptr;
    EXPECT_EVENTUALLY((sum = part<SuperRichText>("billTotalText")) && sum->plainText().contains(total));
    ASSERT_NE(sum, nullptr);
    // The footer's wording is the Thai one around the firm's number.
    EXPECT_TRUE(hasThai(sum->plainText()) && !hasHan(sum->plainText())) << sum->plainText().toStdString();
}

} // namespace
