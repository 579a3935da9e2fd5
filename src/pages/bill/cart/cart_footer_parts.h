#pragma once

#include <functional>

class CartModel;
class ExButton;
class SuperRichText;

// The footer parts the phone cart pages share: the cart's quantity and amount, and "保存".

// "数量：┋…┋" over "金额：┋…┋", the figures bold in the primary colour; no cart counts as empty. The
// amount shows "***" with maskAmount.
SuperRichText *buildCartTotals(const CartModel *cart, bool maskAmount);
ExButton *buildCartSaveButton(std::function<void()> onSave);
