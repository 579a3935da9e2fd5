#pragma once

#include <QString>
#include <Qt>

#include <array>

class QColor;
class QLabel;
class QWidget;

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

// A column title of an entry page, wrapped when it does not fit.
QLabel *entryHeaderLabel(const QString &text, qreal size, const QColor &color, Qt::Alignment align);
