#pragma once

#include "widgets/card/painted_card.h"

#include <QMargins>
#include <QString>

class BM;
class BillHeadProvider;
class MousePanScrollView;
class QBoxLayout;
class QLabel;
class QVBoxLayout;

// What the phone bill bodies share: a scrolling column of a head slot and a body slot over the
// slot of the action bar, the head card with the bill's state over its top edge, and the grey
// lines that tell who made and placed the bill.

// The bill's state label sits this far from the head card's right edge.
inline constexpr int kBillStateRight = 130;

struct BillBodyFrame
{
    QWidget *content = nullptr;
    QVBoxLayout *headSlot = nullptr;
    QVBoxLayout *bodySlot = nullptr;
    QVBoxLayout *barSlot = nullptr;
    MousePanScrollView *scroll = nullptr;

    // Lays out the owner, which must have no layout yet. The head slot keeps 10 from the sides;
    // the body slot keeps bodySide, and spacing stands between the slots and their widgets.
    static BillBodyFrame build(QWidget *owner, const QString &columnName, int bodySide = 0, int spacing = 0);
};

// The rounded head card, its rows in a box of the given direction, the state label over its edge.
class BillStateCard : public PaintedCard
{
public:
    BillStateCard(BM &bm, BillHeadProvider &head, bool rowsAcross = false);
    QBoxLayout *rows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_state;
    QBoxLayout *m_rows;
};

// A small grey line of information, wrapped.
QLabel *billGreyLine(const QString &text, const QString &objectName = {});

// The maker, the making time, and who took the bill to the given state step when, as grey lines
// (billMaker, billMakeTime, billAccountName, billAccountTime).
QWidget *billMakerLines(const BM &bm, int step, const QString &blockName, const QMargins &margins);
