#pragma once

#include "widgets/theme/theme.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// A goods price line in the currency format: a list price struck out before a lower price, the
// price, or "未定价" when there is none.
class GoodsPriceWidget : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        std::optional<double> originPrice;
        QString originPrefix;
        std::optional<double> price;
        QString pricePrefix;
        std::optional<TextStyle> style; // none: TST::miniPrimary()
    };

    explicit GoodsPriceWidget(Params params, QWidget *parent = nullptr);

    // nullptr when there is no first text.
    QLabel *originLabel() const { return m_origin; }
    QLabel *priceLabel() const { return m_price; }

private:
    QLabel *m_origin = nullptr;
    QLabel *m_price = nullptr;
};
