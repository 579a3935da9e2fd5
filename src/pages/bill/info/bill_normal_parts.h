#pragma once

#include <QWidget>

class BM;

// The blocks of the phone bills that come in later versions. Each is built anew at every redraw of
// its area and keeps nothing; until its own work lands it shows what it is about in one plain line.

// A rounded card holding one grey line: what the block is, and that it comes later.
void pendingPartCard(QWidget *owner, const QString &name, const QString &title, QWidget *first = nullptr);

// The service fee of an assembly bill.
class BillServiceFeeBlock : public QWidget
{
    Q_OBJECT
public:
    explicit BillServiceFeeBlock(BM &bm, QWidget *parent = nullptr);

private:
    BM &m_bm;
};
