#pragma once

#include <QDateTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class BM;
class QVBoxLayout;

// The money received or paid through each account and, on payments and receipts, the write-off
// of the partner's open bills.
class BillCashList : public QWidget
{
    Q_OBJECT
public:
    explicit BillCashList(BM &bm, QWidget *parent = nullptr);
    ~BillCashList() override;

    double openTotal() const { return m_openTotal; }
    double writeTotal() const { return m_writeTotal; }
    int writeCount() const { return m_writeCount; }
    QDateTime rangeStart() const { return m_pickStart.value_or(m_rangeStart); }
    QDateTime rangeEnd() const { return m_pickEnd.value_or(m_rangeEnd); }

    // A picked range: start at 00:00:00 of its day, end at 23:59:59 of its day; the partner's
    // open bills of that range are loaded anew.
    void pickRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    // An amount typed for an account line: the line takes it, the totals are recounted and the
    // account sum is spread anew over the open bills.
    void applyAccountAmount(int index, const QString &text);
    // Draws the block anew from the bill.
    void redraw() { rebuild(); }

private:
    bool isDraft() const;
    void rebuild();
    // Counts the open bills' figures and their date range, then redraws.
    void calcWriteTotal();
    void countWriteOffs();
    QWidget *buildAccounts();
    QWidget *buildDebt();
    QWidget *buildPreferential();
    QWidget *buildWriteOff();
    QWidget *buildOpenBill(int index);

    void selectAccount(int index);
    void openBill(int index);
    void writeAll();
    void flipOpenBill(int index);
    QCoro::Task<void> inputAccount(int index);
    QCoro::Task<void> inputPreferential();
    QCoro::Task<void> inputWriteOff(int index);
    QCoro::Task<void> addAccount();
    QCoro::Task<void> loadRange();

    BM &m_bm;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QDateTime m_rangeStart;
    QDateTime m_rangeEnd;
    std::optional<QDateTime> m_pickStart;
    std::optional<QDateTime> m_pickEnd;
    double m_openTotal = 0;
    double m_writeTotal = 0;
    int m_writeCount = 0;
    bool m_writeAll = false;
    QString m_event;
};
