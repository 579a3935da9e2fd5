/*
 * Builds a money total once, in the constructor, as a row of child widgets. Title, plus, currency
 * sign and amount are appended to one list, and that list's order is what NumberRow::layOut
 * receives, so the steps must keep their sequence. The texts are fixed here from the parameters.
 */
#include "widgets/text/total_text.h"

#include "util/pub_function.h"
#include "widgets/text/number_row.h"
#include "widgets/text/size_text.h"

#include <QLabel>

TotalText::TotalText(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    // A missing total counts as 0 for the title and the plus; roundToTotal still gets the optional
    // itself.
    const double total = m_params.total.value_or(0);
    QList<QWidget *> items;

    if (m_params.titleWidget) {
        items.append(m_params.titleWidget);
    } else {
        // An emptied title still creates its label, so m_title stays null only when titleWidget is
        // given.
        const QString title = m_params.emptyZero && total == 0 ? QString() : m_params.title;
        m_title = NumberRow::label(title, m_params.titleStyle);
        items.append(m_title);
    }
    if (m_params.showPlus && total > 0) {
        m_plus = NumberRow::label(QStringLiteral("+"), m_params.totalStyle);
        m_plus->setContentsMargins(0, 0, 2, 0);
        items.append(m_plus);
    }
    // Masking hides the amount, not the currency it is in.
    const NumberRow::SignPlace place = m_params.showCurrency ? NumberRow::signPlace() : NumberRow::SignPlace::None;
    // Runs at most once, as place holds a single value; with None, m_sign stays null.
    const auto sign = [&] {
        m_sign = NumberRow::label(NumberRow::currencySign(), currencyStyle());
        items.append(m_sign);
    };
    if (place == NumberRow::SignPlace::Before)
        sign();
    m_amountText = m_params.hidden
                       ? QStringLiteral("***")
                       : roundToTotal(m_params.total, {.def = QStringLiteral("0"), .emptyZero = m_params.emptyZero});
    if (m_params.autoSize) {
        m_amount = new SizeText({.data = m_amountText, .style = m_params.totalStyle, .maxLines = 1});
    } else {
        m_amount = NumberRow::label(m_amountText, m_params.totalStyle);
    }
    items.append(m_amount);
    if (place == NumberRow::SignPlace::After)
        sign();

    NumberRow::layOut(this, items, NumberRow::rowAlignment(m_params.textAlign));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

TextStyle TotalText::currencyStyle() const
{
    return NumberRow::signStyle(m_params.totalStyle, m_params.smallCurrency);
}
