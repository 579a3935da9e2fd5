#pragma once

#include "widgets/editor/click_item.h"
#include "widgets/text/marker_text.h"

#include <QList>
#include <QString>

#include <optional>

class ExIconButton;
class LoadImage;
class SuperRichText;

// One customer of the lost and the birthday blocks: the customer's picture, a marked text and a
// call button, sharing the row 1 : 4 : 1. A press on the row outside the button opens the
// customer; the button calls the customer's number (nothing without one).
class CustomerBlockRow : public ClickArea
{
    Q_OBJECT
public:
    struct Params
    {
        std::optional<qint64> id;
        QString img;
        QString tel;
        QString text;
        QList<MarkerText> markers;
        RichTextStyle style;
    };

    explicit CustomerBlockRow(Params params, QWidget *parent = nullptr);

    LoadImage *image() const { return m_image; }
    SuperRichText *text() const { return m_text; }
    ExIconButton *callButton() const { return m_call; }

    // Loads the customer with the id and, when one comes back, opens the customer's page;
    // returns at once. No id opens nothing.
    static void openCustomer(std::optional<qint64> id);

private:
    LoadImage *m_image = nullptr;
    SuperRichText *m_text = nullptr;
    ExIconButton *m_call = nullptr;
};
