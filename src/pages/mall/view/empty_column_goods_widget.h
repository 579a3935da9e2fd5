#pragma once

#include <QWidget>

// A placeholder goods card of the given width.
class EmptyColumnGoodsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyColumnGoodsWidget(double width, QWidget *parent = nullptr);
};
