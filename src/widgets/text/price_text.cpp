/*
 * Assembles the row once, in the constructor: the title, the price, and the sign next to the price
 * on the side the configuration names.
 */
#include "widgets/text/price_text.h"

#include "util/pub_function.h"
#include "widgets/text/number_row.h"

#include <QLabel>

PriceText::PriceText(Params params, QWidget *parent) : QWidget(parent)
{
    QList<QWidget *> items;
    m_title = NumberRow::label(params.title, params.titleStyle);
    items.append(m_title);
    const NumberRow::SignPlace place = params.showCurrency ? NumberRow::signPlace() : NumberRow::SignPlace::None;
    // Runs at most once, as `place` holds one value. When it does not run, m_sign stays null and
    // so does currencyLabel().
    const auto sign = [&] {
        m_sign =
            NumberRow::label(NumberRow::currencySign(), NumberRow::signStyle(params.priceStyle, params.smallCurrency));
        items.append(m_sign);
    };
    if (place == NumberRow::SignPlace::Before)
        sign();
    // `hidden` comes first: neither the price nor `def` is looked at then.
    const QString price =
        params.hidden ? QStringLiteral("***") : roundToPrice(params.price, {.def = params.def, .emptyZero = false});
    m_price = NumberRow::label(price, params.priceStyle);
    items.append(m_price);
    if (place == NumberRow::SignPlace::After)
        sign();
    NumberRow::layOut(this, items, NumberRow::rowAlignment(params.textAlign));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}
