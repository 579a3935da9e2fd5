#pragma once

#include "model/bill/bm.h"

#include <QWidget>

#include <functional>

class BillBodyProvider;
class BillHeadProvider;

// The bodies of the phone bill page for the money, expense and account bills. They show the
// line that their screens are not in this version yet, and keep what the page hands them.

using BillDeleted = std::function<void()>;
using BillSaved = std::function<void(const EffectBillData &)>;

// Payments (13) and receipts (14).
class BillReceiptInfo : public QWidget
{
    Q_OBJECT
public:
    BillReceiptInfo(BillHeadProvider &head, BillBodyProvider &body, BM &bm, BillDeleted onDeleted = {},
                    BillSaved onSaved = {}, QWidget *parent = nullptr);

private:
    BillHeadProvider &m_head;
    BillBodyProvider &m_body;
    BM &m_bm;
    BillDeleted m_onDeleted;
    BillSaved m_onSaved;
};

// Expenses (15) and incomes (16).
class BillExpenseInfo : public QWidget
{
    Q_OBJECT
public:
    BillExpenseInfo(BillBodyProvider &body, BM &bm, BillDeleted onDeleted = {}, BillSaved onSaved = {},
                    QWidget *parent = nullptr);

private:
    BillBodyProvider &m_body;
    BM &m_bm;
    BillDeleted m_onDeleted;
    BillSaved m_onSaved;
};

// Account changes (17) and transfers (18).
class BillAccountInfo : public QWidget
{
    Q_OBJECT
public:
    BillAccountInfo(BillBodyProvider &body, BM &bm, BillDeleted onDeleted = {}, BillSaved onSaved = {},
                    QWidget *parent = nullptr);

private:
    BillBodyProvider &m_body;
    BM &m_bm;
    BillDeleted m_onDeleted;
    BillSaved m_onSaved;
};

// The line a body shows while its screen is not in this version.
QWidget *pendingBillBody(QWidget *owner);
