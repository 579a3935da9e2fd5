#pragma once

#include "widgets/grid/data_grid/model/data_column.h"

#include <QPixmap>
#include <QString>

// A bill type's name from the firm's bill settings; empty for a type they do not name.
QString billTypeName(qint64 typeId);
// The picture of a bill type (its module's, else its own), decoded once; none when the settings
// name no module of the list.
QPixmap billTypePicture(qint64 typeId);

// A column whose integer cells are bill types, shown as the type's picture followed by its name.
// The cell's text (what sorting, export and print see) is the name.
struct BillTypeColumnParams
{
    QString title; // shown as given
    QString field;
    double width = 100;
    double iconSize = 19;
    double textSize = 13;
};
DataColumnPtr billTypeColumn(const BillTypeColumnParams &params);
