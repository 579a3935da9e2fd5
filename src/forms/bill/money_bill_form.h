#pragma once

#include "forms/bill/bill_route_args.h"
#include "forms/bill/lines_bill_form.h"
#include "widgets/screen/list_providers.h"

#include <QDateTime>
#include <QPointer>

class ExIconButton;
class QLabel;
class QHBoxLayout;
class TwoDateSelector;

// Told whenever the write-off totals of a money bill change; the write-off header redraws on it.
class WriteTotalProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

// The payment (bill type 13) and receipt (14) form: the money paid or received on each settlement
// account, on the left, written off against the partner's open bills, on the right.
class MoneyBillForm : public LinesBillForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MoneyBillForm";
    using Args = BillRouteArgs<BillRoutePartner::Read>;
    static constexpr int kWriteOffPageSize = 1000;
    static constexpr int kMoneyPageSize = 40;

    explicit MoneyBillForm(BillFormArgs args, QWidget *parent = nullptr);
    ~MoneyBillForm() override;

    // "收款" on a receipt, "付款" on a payment.
    QString cashTypeName() const;
    FormGrid *moneyGrid() const { return m_moneyGrid; }
    FormGrid *writeOffGrid() const { return m_writeOffGrid; }
    WriteTotalProvider &writeTotalProvider() { return *m_totals; }

    double needTotal() const { return m_needTotal; }
    double writeTotal() const { return m_writeTotal; }
    int writeCount() const { return m_writeCount; }
    bool selectAll() const { return m_selectAll; }
    double moneyPanelWidth() const { return m_moneyPanelWidth; }
    const QDateTime &defaultStartDate() const { return m_defaultStart; }
    const QDateTime &defaultEndDate() const { return m_defaultEnd; }
    const std::optional<QDateTime> &startDate() const { return m_startDate; }
    const std::optional<QDateTime> &endDate() const { return m_endDate; }

    // A range chosen in the date selector: the partner's open bills of that range are loaded.
    QCoro::Task<void> chooseRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    // Saves as a draft (0) or places (1) the bill after the form's own checks.
    QCoro::Task<void> saveMoneyBill(qint64 targetStatus, std::optional<QString> acName = std::nullopt);

protected:
    QCoro::Task<bool> loadBillData(std::optional<qint64> billId, qint64 typeId, LoadBillArgs extra = {}) override;
    QList<QWidget *> billHeaders() override;
    QWidget *billBody() override;
    QList<QWidget *> billFooter() override;
    QList<QWidget *> billButton() override;
    void dispose() override;
    void retitleGrids() override;
    std::vector<DataColumnPtr> lineColumns() const override;
    QString gridConfigKey() const override;
    QList<Json> lineRecords() const override;

private:
    std::vector<DataColumnPtr> writeOffColumns();
    QWidget *buildMoneyPanel();
    QWidget *buildWriteOffPanel();
    void redrawWriteOffHeader();
    void resizeMoneyPanel(double dx);
    // Whether the bill can still be edited (a new bill or a draft).
    bool draft() const;
    void applyMode();

    void calcWriteTotal();
    QCoro::Task<void> changePartner(TpData tp);
    void onWriteOffSubmitted(const DataGridOnCellSubmittedEvent &e);
    void onWriteOffTap(const DataGridOnCellTapEvent &e);
    void toggleSelectAll();
    void autoAllocate();
    void onMoneyChanged(const DataGridOnChangedEvent &e);
    void onMoneyTap(const DataGridOnCellTapEvent &e);
    QCoro::Task<void> addAccount();
    void openWriteOffBill(const DataRowPtr &row);
    // Every open bill's balance again from its outstanding and written amounts.
    void settleBalances();
    void reloadWriteOffGrid();

    QCoro::Task<void> printBill();
    QCoro::Task<void> rollbackToDraft();
    QCoro::Task<void> deleteSavedBill();

    WriteTotalProvider *m_totals = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_moneyPanel;
    QPointer<FormGrid> m_moneyGrid;
    QPointer<FormGrid> m_writeOffGrid;
    QPointer<QWidget> m_writeOffHeader;
    QHBoxLayout *m_headerLine = nullptr;
    QPointer<ExIconButton> m_selectAllButton;

    QDateTime m_defaultStart;
    QDateTime m_defaultEnd;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    double m_needTotal = 0;
    double m_writeTotal = 0;
    int m_writeCount = 0;
    bool m_selectAll = false;
    double m_moneyPanelWidth = 440;
};
