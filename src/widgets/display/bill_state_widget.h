#pragma once

#include "widgets/card/label_card.h"

// The coloured tag of a bill's state: the state's name in the state's colour, outlined in it.
// A draft order from the online shop (source 2) reads "商城订单".
class BillStateWidget : public LabelCard
{
    Q_OBJECT

public:
    struct Params
    {
        qint64 status = 0;
        qint64 source = 0;
        qint64 billType = 0;
    };

    explicit BillStateWidget(Params params, QWidget *parent = nullptr);
};
