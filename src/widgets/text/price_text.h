#pragma once

#include "widgets/theme/theme.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// A price: a title, the price in the firm's price decimals (or "***" for a price the user may not
// see, or `def` when there is none) and the firm's currency sign on its side.
class PriceText : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString title;
        TextStyle titleStyle;
        std::optional<double> price;
        TextStyle priceStyle{12}; // also sizes the sign
        std::optional<Qt::Alignment> textAlign;
        bool hidden = false;
        bool showCurrency = false;
        QString def; // shown for a missing price
        bool smallCurrency = false;
    };

    explicit PriceText(Params params, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *priceLabel() const { return m_price; }
    QLabel *currencyLabel() const { return m_sign; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_sign = nullptr;
};
