#pragma once

#include <QWidget>

class BM;
class ExButton;

// The content of the dialog shown after a new bill was saved: the saved number, the save's
// tips and warnings, and the choices, each closing the dialog with its number.
class BillSaveOkWidget : public QWidget
{
    Q_OBJECT
public:
    enum Choice
    {
        View = 1,
        Print = 2,
        Continue = 3,
        BillCentre = 4,
        Exit = 5,
    };

    explicit BillSaveOkWidget(const BM &bm, QWidget *parent = nullptr);

    // The button of a choice; none when it is not offered.
    ExButton *button(Choice choice) const;
};
