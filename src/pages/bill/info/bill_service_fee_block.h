#pragma once

#include <QWidget>

#include <memory>

class BM;
class BillServiceCashWidget;
class SubjectItem;

// The service fee of an assembly bill on the phone bill page: the fee widget in a rounded card,
// which goes with the widget while there is no fee. The account line is the page's, kept across
// the block's rebuilds.
class BillServiceFeeBlock : public QWidget
{
    Q_OBJECT
public:
    BillServiceFeeBlock(BM &bm, std::weak_ptr<SubjectItem> &line, QWidget *parent = nullptr);

    // Books the fee again, as the service lines now give it.
    void redraw();
    BillServiceCashWidget *cashWidget() const { return m_cash; }

private:
    BillServiceCashWidget *m_cash = nullptr;
};
