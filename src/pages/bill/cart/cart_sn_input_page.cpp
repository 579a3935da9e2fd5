#include "pages/bill/cart/cart_sn_input_page.h"

CartSnInputPage::~CartSnInputPage() = default;
