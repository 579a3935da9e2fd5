#pragma once

#include "widgets/theme/theme.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// A money total: a title, an optional "+", the amount in the firm's total decimals (or "***"
// for a value the user may not see) and the firm's currency sign on its side, smaller than the
// amount.
class TotalText : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString title;
        TextStyle titleStyle;
        QWidget *titleWidget = nullptr; // replaces the title; the text takes ownership
        std::optional<double> total;
        TextStyle totalStyle{12}; // also the "+" and the sign, which it sizes
        std::optional<Qt::Alignment> textAlign;
        bool showPlus = false;
        bool hidden = false;
        bool emptyZero = false; // a zero or missing amount hides the title and shows "0"
        bool showCurrency = true;
        bool smallCurrency = false; // the sign at half the amount's size, not three quarters
        bool autoSize = false;      // the amount shrinks on one line to the room left
    };

    explicit TotalText(Params params, QWidget *parent = nullptr);

    // The items as shown; absent ones are nullptr.
    QLabel *titleLabel() const { return m_title; }
    QLabel *plusLabel() const { return m_plus; }
    QLabel *currencyLabel() const { return m_sign; }
    // A QLabel, or a SizeText with autoSize.
    QWidget *amountWidget() const { return m_amount; }
    QString amountText() const { return m_amountText; }
    TextStyle currencyStyle() const;

private:
    Params m_params;
    QLabel *m_title = nullptr;
    QLabel *m_plus = nullptr;
    QLabel *m_sign = nullptr;
    QWidget *m_amount = nullptr;
    QString m_amountText;
};
