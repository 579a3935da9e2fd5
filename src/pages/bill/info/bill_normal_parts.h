#pragma once

#include <QWidget>

class BM;

// The blocks of the phone goods bill that come in later versions. Each is built anew at every
// redraw of its area and keeps nothing; until its own work lands it shows what it is about in one
// plain line (or, for the action bar, keeps its place empty).

// The action bar fixed under the goods bill: the save, placing and shipping buttons.
class BillFunctionBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    explicit BillFunctionBar(BM &bm, QWidget *parent = nullptr);

private:
    BM &m_bm;
};

// The totals, discount and partner buttons of a sales or purchase bill.
class NormalMoney : public QWidget
{
    Q_OBJECT
public:
    explicit NormalMoney(BM &bm, QWidget *parent = nullptr);

private:
    BM &m_bm;
};

// The delivery block.
class NormalSend : public QWidget
{
    Q_OBJECT
public:
    explicit NormalSend(BM &bm, QWidget *parent = nullptr);

private:
    BM &m_bm;
};

// The comment and attachments.
class NormalComment : public QWidget
{
    Q_OBJECT
public:
    explicit NormalComment(BM &bm, QWidget *firstChild = nullptr, QWidget *parent = nullptr);

private:
    BM &m_bm;
};

// What shows in place of the bill right after a save: the saved bill's number and the result.
class BillOkButtonList : public QWidget
{
    Q_OBJECT
public:
    explicit BillOkButtonList(BM &bm, QWidget *parent = nullptr);

private:
    BM &m_bm;
};

// The money received or paid through each account, with the write-off.
class BillCashList : public QWidget
{
    Q_OBJECT
public:
    explicit BillCashList(BM &bm, QWidget *parent = nullptr);

private:
    BM &m_bm;
};

// The service fee of an assembly bill.
class BillServiceFeeBlock : public QWidget
{
    Q_OBJECT
public:
    explicit BillServiceFeeBlock(BM &bm, QWidget *parent = nullptr);

private:
    BM &m_bm;
};
