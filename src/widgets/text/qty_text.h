#pragma once

#include "widgets/theme/theme.h"

#include <QString>
#include <QWidget>

#include <optional>

class SuperRichText;

// A title and a quantity in the firm's quantity decimals, the number drawn in its own style.
class QtyText : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString title;
        TextStyle style;
        std::optional<double> qty; // none shows "0"
        TextStyle markStyle;
        std::optional<Qt::Alignment> textAlign;
        QWidget *trailing = nullptr; // after the number; the text takes ownership
        bool showPlus = false;
    };

    explicit QtyText(Params params, QWidget *parent = nullptr);

    // The marked text the number is drawn in.
    SuperRichText *richText() const { return m_text; }
    // The text with its markers, as handed to the rich text.
    QString markedText() const { return m_marked; }

private:
    SuperRichText *m_text = nullptr;
    QString m_marked;
};
