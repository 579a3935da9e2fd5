#pragma once

#include "model/bill/cart_goods.h"

#include <QColor>
#include <QString>
#include <Qt>

#include <array>
#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;
class CartSelectSkuHead;

// The colours the goods entry pages share, from the theme in force.
struct EntryLook
{
    QColor text;
    QColor grey = QColor::fromRgba(0xFF999999); // column titles and notes
    QColor primary;
    QColor expired = QColor::fromRgba(0xFFBE73CC); // a batch past its shelf life

    static EntryLook current();
};

// The rows of the goods entry pages: three cells side by side in fixed proportions.
struct EntryCellsOptions
{
    std::array<int, 3> factors{4, 3, 4};
    int padding = 12;
    int height = 0;           // 0: as tall as the cells ask
    bool fixedHeight = false; // else the height is a minimum, so a taller cell is not cut
};

// A missing cell leaves its share empty.
QWidget *entryCells(QWidget *left, QWidget *middle, QWidget *right, const EntryCellsOptions &options);

// A column title of an entry page, grey and wrapped when it does not fit.
QLabel *entryHeaderLabel(const QString &text, Qt::Alignment align);

// Lays the entry page out as its SKU head over the body that the page draws again and again;
// answers the body.
QVBoxLayout *layOutEntryPage(QWidget *page, CartSelectSkuHead *head, int spacing);

// Points the dimension (0 variant, 1 size, 2 colour) of the maps at the goods' first option of it,
// when the goods has any; pointAtFirstOptions does so for every dimension.
void pointAtFirstOption(const CartGoods &goods, int key, SkuKey &ids, SkuNames &names);
void pointAtFirstOptions(const CartGoods &goods, SkuKey &ids, SkuNames &names);

// Whether the firm has a price level a line may take: every level but the purchase ones.
bool offersPriceLevels();
// The price column's title as a menu of those levels, the line's own level shown; a choice
// reports the level's id.
QWidget *priceLevelMenu(const CartGoods &goods, std::function<void(qint64 levelId)> onChosen);
