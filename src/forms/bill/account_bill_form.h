#pragma once

#include "entity/base/shop_list_entity.h"
#include "entity/base/subject_account_entity.h"
#include "forms/bill/bill_route_args.h"
#include "forms/bill/lines_bill_form.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class DataRow;
class DataGridStateManager;
class ExIconButton;
struct DataGridOnCellSubmittedEvent;

// The pick button at the right edge of an institution or account cell. It keeps the cell's row,
// never the cell (a column added to the grid rewrites the row's cells), and shows itself only
// while the bill may be edited. Only the button takes presses; the rest of the cell stays the
// grid's.
class AccountPickButton : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QString tooltip;
        std::function<bool()> shown;
        std::function<void(std::weak_ptr<DataRow>)> onPressed;
    };
    AccountPickButton(const DataRow *row, DataGridStateManager &grid, Params params);

    std::shared_ptr<DataRow> row() const { return m_row.lock(); }
    ExIconButton *button() const { return m_button; }
    QSize sizeHint() const override { return QSize(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void place();

    std::weak_ptr<DataRow> m_row;
    Params m_params;
    ExIconButton *m_button = nullptr;
};

// The account form (bill types 17 and 18): every line is one money account of one institution
// with an amount, a balance change (17) or a transfer whose amounts sum to zero (18).
class AccountBillForm : public LinesBillForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountBillForm";
    using Args = BillRouteArgs<BillRoutePartner::Ignored>;

    explicit AccountBillForm(BillFormArgs args, QWidget *parent = nullptr);
    ~AccountBillForm() override;

    FormGrid *accountGrid() const { return m_accountGrid; }
    // The accounts and institutions read when the form opened (the first page of each).
    const QList<SubjectAccountData> &accounts() const { return m_accounts; }
    const QList<ShopListData> &shops() const { return m_shops; }

protected:
    QCoro::Task<void> initData() override;
    QList<QWidget *> billHeaders() override;
    QWidget *billBody() override;
    QList<QWidget *> billFooter() override;
    QList<QWidget *> billButton() override;
    QCoro::Task<bool> checkBeforeSave() override;
    std::vector<DataColumnPtr> lineColumns() const override;
    QString gridConfigKey() const override;
    // The rows of the bill's account lines that name an institution.
    QList<Json> lineRecords() const override;

private:
    using RowPtr = std::shared_ptr<DataRow>;
    using RowRef = std::weak_ptr<DataRow>;

    bool editable() const { return bm().status == 0; }
    void appendEmptyRow();
    // After the grid was filled anew: the empty entry row, unless one is there already.
    void keepEntryRow();
    QCoro::Task<void> pickShop(RowRef row);
    QCoro::Task<void> pickAccount(RowRef row);
    QCoro::Task<std::optional<ShopListData>> selectShop();
    void setShop(const ShopListData &shop, const RowPtr &row);
    QCoro::Task<std::optional<SubjectAccountData>> selectAccount(RowPtr row);
    void setAccount(const SubjectAccountData &account, const RowPtr &row);
    bool findRepeatAcnt(std::optional<qint64> shopId = std::nullopt, std::optional<QString> code = std::nullopt,
                        RowPtr row = nullptr);
    void onCellSubmitted(const DataGridOnCellSubmittedEvent &event);
    void onDeleteRow(const RowPtr &row);
    void refreshSums();
    const SubjectAccountData *findAccount(std::optional<qint64> shopId, const QString &code) const;
    QCoro::Task<void> placeBill(QString acName);
    QCoro::Task<void> rollbackToDraft();
    QCoro::Task<void> printBill();

    QList<SubjectAccountData> m_accounts;
    QList<ShopListData> m_shops;
    std::shared_ptr<std::vector<DataColumnPtr>> m_moneyCols;
    QPointer<FormGrid> m_accountGrid;
};
