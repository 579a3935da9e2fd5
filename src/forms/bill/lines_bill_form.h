#pragma once

#include "forms/bill/bill_form_state.h"
#include "widgets/grid/form_grid.h"

#include <QPointer>

#include <memory>
#include <vector>

struct BillConfigData;
struct BillImportData;
struct TpData;
struct WhseData;

// A bill form whose body is one grid of the bill's lines and whose one button saves the bill.
// Each form lists its own head pickers and footer widgets; the changes they hand back are applied
// here.
class LinesBillForm : public BillFormState
{
    Q_OBJECT
public:
    explicit LinesBillForm(BillFormArgs args, QWidget *parent = nullptr);
    ~LinesBillForm() override;

    FormGrid *grid() const { return m_grid; }
    // Runs the form's checks and sends the bill with the status it is to have (acName: the name of
    // the step the user chose); after the server took it, the base's after-save process. One save
    // at a time: a click during the checks or the sending does nothing.
    QCoro::Task<void> save(qint64 targetStatus, std::optional<QString> acName = std::nullopt);
    // A save of this form is under way, from its first check to the end of the sending.
    bool saving() const { return m_saving; }

protected:
    QCoro::Task<void> initData() override;
    QWidget *billBody() override;
    QList<QWidget *> billButton() override;
    void retitleGrids() override;

    // What the form checks before the bill is sent; false stops the save.
    virtual QCoro::Task<bool> checkBeforeSave() { co_return true; }
    // The grid's columns and its key for the stored layout.
    virtual std::vector<DataColumnPtr> lineColumns() const = 0;
    virtual QString gridConfigKey() const = 0;
    // The bill's lines as the grid's records.
    virtual QList<Json> lineRecords() const = 0;

    // Columns of the money lines of a bill: name, code and amount.
    static std::vector<DataColumnPtr> moneyColumns();

    // A switch of the bill type's settings; a type without settings has every switch off.
    static bool configFlag(qint64 typeId, bool BillConfigData::*flag);
    // A partner chosen in the head: another one than the bill's is set on the bill (which may
    // re-price its lines), then the head is redrawn. Not awaited by the pickers.
    QCoro::Task<void> applyPartner(TpData tp);
    // A warehouse chosen in the head; only another one than the bill's changes it.
    void applyWarehouse(const WhseData &whse, bool second);
    // Lines copied from the partner's earlier bills go into the bill, then the totals, the
    // lines and the footer are shown again.
    QCoro::Task<void> importLines(QList<BillImportData> records);
    // The footer widgets every form shows first and last, under their switches (none when off).
    QWidget *attachWidget();
    QWidget *otherInfoWidget();
    // The partner picker of a customer or supplier bill, told of a new partner; import, when
    // given, takes the lines copied from the partner's earlier bills.
    QWidget *partnerPicker(bool customer, bool import);

private:
    QPointer<FormGrid> m_grid;
    bool m_saving = false;
};
