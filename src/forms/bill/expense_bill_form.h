#pragma once

#include "forms/bill/bill_route_args.h"
#include "forms/bill/lines_bill_form.h"
#include "widgets/mouse/mouse_resize_widget.h"

#include <QPointer>

// The expense and income form (bill types 15 and 16): the bill's subject lines on the left, the
// settlement accounts that paid or received them on the right. Without a partner the two sums
// must be equal; with one the server books the difference to the partner's account.
class ExpenseBillForm : public LinesBillForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpenseBillForm";
    using Args = BillRouteArgs<BillRoutePartner::Ignored>;
    // Neither grid is dragged narrower than this.
    static constexpr double kMinGridWidth = 200;
    static constexpr double kSubjectGridWidth = 460;

    explicit ExpenseBillForm(BillFormArgs args, QWidget *parent = nullptr);
    ~ExpenseBillForm() override;

    // "费用" and "付款" for expenses, "收入" and "收款" for incomes, translated.
    QString expenseTypeName() const;
    QString cashTypeName() const;

    // None before the body is first built.
    FormGrid *subjectGrid() const { return m_subjectGrid; }
    FormGrid *accountGrid() const { return m_accountGrid; }
    MouseResizeWidget *resizeHandle() const { return m_handle; }
    double subjectGridWidth() const { return m_subjectGridWidth; }

protected:
    QCoro::Task<void> initData() override;
    QList<QWidget *> billHeaders() override;
    QWidget *billBody() override;
    QList<QWidget *> billFooter() override;
    QList<QWidget *> billButton() override;
    QCoro::Task<bool> checkBeforeSave() override;
    void retitleGrids() override;
    std::vector<DataColumnPtr> lineColumns() const override;
    QString gridConfigKey() const override;
    QList<Json> lineRecords() const override;

private:
    std::vector<DataColumnPtr> accountColumns() const;
    void onSubjectChanged(const DataGridOnChangedEvent &e);
    void onAccountChanged(const DataGridOnChangedEvent &e);
    void onAccountTap(const DataGridOnCellTapEvent &e);
    QCoro::Task<void> addLine(bool account);
    void resizeSubjectGrid(double dx);
    // The save of the draft or posting button: the checks of this form, then the base's save.
    QCoro::Task<void> saveAt(qint64 targetStatus);
    QCoro::Task<void> changeToDraft();
    QCoro::Task<void> print();

    QPointer<QWidget> m_body;
    QPointer<FormGrid> m_subjectGrid;
    QPointer<FormGrid> m_accountGrid;
    QPointer<MouseResizeWidget> m_handle;
    double m_subjectGridWidth = kSubjectGridWidth;
    // The status the save under way is to give the bill; its checks depend on it.
    qint64 m_targetStatus = 0;
};
