/*
 * Builds the total text and the save button as widgets without a parent, so the caller has to
 * place them. The text is a snapshot: after a change in the cart it has to be built again.
 */
#include "pages/bill/cart/cart_footer_parts.h"

#include "model/bill/cart_goods.h"
#include "model/bill/cart_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

SuperRichText *buildCartTotals(const CartModel *cart, bool maskAmount)
{
    const ThemeData &t = currentTheme();
    const QString mark = QStringLiteral("┋");
    double amount = 0;
    double qty = 0;
    if (cart) {
        // The quantity is taken ready-made from the cart, while the amount is summed here from the
        // lines, so the cart's own quantity has to be current before the call.
        qty = cart->qty;
        for (const auto &line : std::as_const(cart->goodsList))
            amount += line->cartTotal;
    }
    // Marks work in pairs: what stands between two of them takes the bold style given below.
    const QString text = QStringLiteral("　") + tt(QStringLiteral("数量")) + tt(QStringLiteral("：")) + mark +
                         roundToQty(qty) + mark + QStringLiteral("\n") + QStringLiteral("　") +
                         tt(QStringLiteral("金额")) + tt(QStringLiteral("：")) + mark +
                         roundToTotal(amount, {.mask = maskAmount}) + mark;
    SuperRichText::Options o;
    o.style = RichTextStyle{13, 400, t.page.text};
    auto *totals = new SuperRichText({MarkerText(mark, RichTextStyle{std::nullopt, 700, t.primary})}, text, o);
    totals->setObjectName(QStringLiteral("cartTotals"));
    return totals;
}

ExButton *buildCartSaveButton(std::function<void()> onSave)
{
    const ThemeData &t = currentTheme();
    ExButton::Params save;
    save.text = tt(QStringLiteral("保存"));
    save.style = TextStyle{15, QFont::Bold, QColor::fromRgba(0xFFFFFFFF)};
    save.color = t.primary;
    save.padding = QMargins(24, 8, 24, 8);
    save.onPressed = std::move(onSave);
    auto *button = new ExButton(save);
    button->setObjectName(QStringLiteral("saveButton"));
    return button;
}
