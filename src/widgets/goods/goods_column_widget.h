#pragma once

#include "widgets/theme/theme.h"

#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

class GoodsImageWidget;
class GoodsPriceWidget;
class SuperRichText;

// A goods card of the shop designer: the square picture, the name on at most two lines and,
// when the goods has one, its price; as wide as the picture.
class GoodsColumnWidget : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString photo;
        QString name;
        std::optional<double> defPrice;
        double imageSize = 100;  // the picture's side and the card's width
        TextStyle nameStyle{13}; // its size sets the name box's height
        std::optional<QMargins> margin;
        double radius = 5; // of the card and the picture's top corners
    };

    explicit GoodsColumnWidget(Params params, QWidget *parent = nullptr);

    GoodsImageWidget *picture() const { return m_picture; }
    SuperRichText *nameText() const { return m_name; }
    // The box that holds the name.
    QWidget *nameBox() const { return m_nameBox; }
    // nullptr without a price.
    GoodsPriceWidget *price() const { return m_price; }

private:
    GoodsImageWidget *m_picture = nullptr;
    SuperRichText *m_name = nullptr;
    QWidget *m_nameBox = nullptr;
    GoodsPriceWidget *m_price = nullptr;
};
