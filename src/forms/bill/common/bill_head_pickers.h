#pragma once

#include "entity/base/tp_entity.h"
#include "entity/base/whse_entity.h"
#include "util/life_guard.h"
#include "widgets/list/combo_selector.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class BM;
class BillHeadProvider;
class CustListModel;
class PartnerSummaryLine;
class QHBoxLayout;
class QLabel;
class SupplierListModel;
class TextEditor;
struct BillImportData;

// The pickers of a desktop bill head. Each reads its value from the form's bill on every
// refresh and writes it back through the bill; none keeps a copy of bill data. List pickers
// take input only while the bill is a draft; on a placed or shipped bill they show their value
// in the plain look and ignore the mouse and the keyboard.

using TpChange = std::function<void(const TpData &)>;
using WhseChange = std::function<void(const WhseData &)>;
using BillImportCallback = std::function<void(const QList<BillImportData> &)>;

// What every head picker shares: the bill, the head notifier it redraws on, and its combo.
class HeadPicker : public QWidget
{
    Q_OBJECT
public:
    HeadPicker(BM &bm, BillHeadProvider &head, QWidget *parent);
    ~HeadPicker() override;

    // Reads the bill again.
    virtual void refresh() = 0;
    ComboSelector *combo() const { return m_combo; }
    // Only a draft's list pickers take input.
    bool listEditable() const;
    // A field's title (already translated) followed by the full-width colon.
    static QWidget *fieldTitle(const QString &title);

protected:
    // Builds the combo anew when its editable state changed since the last build, else gives it
    // the bill's value.
    void placeCombo(const QString &value);
    virtual ComboSelector::Params comboParams() = 0;

    BM &m_bm;
    BillHeadProvider &m_head;
    QHBoxLayout *m_row = nullptr;
    ComboSelector *m_combo = nullptr;
    bool m_comboEditable = false;
    LifeGuard m_life;
};

// The customer or supplier picker, with the partner summary beside it when the bill type's
// configuration shows it.
class PartnerPicker : public HeadPicker
{
    Q_OBJECT
public:
    void refresh() override;
    PartnerSummaryLine *summaryLine() const { return m_summary; }

protected:
    PartnerPicker(BM &bm, BillHeadProvider &head, bool customer, TpChange onChange, BillImportCallback onImport,
                  QWidget *parent);
    ComboSelector::Params comboParams() override;
    virtual QCoro::Task<std::optional<QList<Json>>> loadPage(int page, int pageSize, QString searchText) = 0;
    virtual QCoro::Task<void> addPartner(QString name) = 0;

    const bool m_customer;
    TpChange m_onChange;
    BillImportCallback m_onImport;

private:
    void openStatement();
    QCoro::Task<void> openImport();

    PartnerSummaryLine *m_summary = nullptr;
};

class ComboCustomer : public PartnerPicker
{
    Q_OBJECT
public:
    // onImport may be empty (no callback after "调单").
    ComboCustomer(BM &bm, BillHeadProvider &head, TpChange onChange, BillImportCallback onImport = {},
                  QWidget *parent = nullptr);
    ~ComboCustomer() override;

protected:
    QCoro::Task<std::optional<QList<Json>>> loadPage(int page, int pageSize, QString searchText) override;
    QCoro::Task<void> addPartner(QString name) override;

private:
    std::unique_ptr<CustListModel> m_list;
};

class ComboSupplier : public PartnerPicker
{
    Q_OBJECT
public:
    ComboSupplier(BM &bm, BillHeadProvider &head, TpChange onChange, BillImportCallback onImport = {},
                  QWidget *parent = nullptr);
    ~ComboSupplier() override;

protected:
    QCoro::Task<std::optional<QList<Json>>> loadPage(int page, int pageSize, QString searchText) override;
    QCoro::Task<void> addPartner(QString name) override;

private:
    std::unique_ptr<SupplierListModel> m_list;
};

// A partner of either kind ("往来单位"), set on the bill by the picker itself.
class ComboTp : public HeadPicker
{
    Q_OBJECT
public:
    ComboTp(BM &bm, BillHeadProvider &head, TpChange onChange, QWidget *parent = nullptr);
    void refresh() override;

protected:
    ComboSelector::Params comboParams() override;

private:
    QCoro::Task<void> choose(TpData tp);

    TpChange m_onChange;
};

// The bill's warehouse, or with `second` its second warehouse (transfers and assemblies).
class ComboWarehouse : public HeadPicker
{
    Q_OBJECT
public:
    ComboWarehouse(BM &bm, BillHeadProvider &head, WhseChange onChange, QWidget *parent = nullptr);
    void refresh() override;

protected:
    ComboWarehouse(BM &bm, BillHeadProvider &head, WhseChange onChange, bool second, QWidget *parent);
    ComboSelector::Params comboParams() override;

private:
    QCoro::Task<void> addWarehouse();

    const bool m_second;
    WhseChange m_onChange;
};

class ComboWarehouseEx : public ComboWarehouse
{
    Q_OBJECT
public:
    ComboWarehouseEx(BM &bm, BillHeadProvider &head, WhseChange onChange, QWidget *parent = nullptr);
};

// The bill's salesperson.
class ComboOwner : public HeadPicker
{
    Q_OBJECT
public:
    ComboOwner(BM &bm, BillHeadProvider &head, QWidget *parent = nullptr);
    void refresh() override;

protected:
    ComboSelector::Params comboParams() override;

private:
    QCoro::Task<void> addOwner();
};

// The bill's institution.
class ComboShop : public HeadPicker
{
    Q_OBJECT
public:
    ComboShop(BM &bm, BillHeadProvider &head, QWidget *parent = nullptr);
    void refresh() override;

protected:
    ComboSelector::Params comboParams() override;

private:
    QCoro::Task<void> addShop();
};

// The bill's comment: editable on a draft and on a placed sales bill not yet shipped
// (BM::editBeforeSend).
class BillCommentEditor : public QWidget
{
    Q_OBJECT
public:
    BillCommentEditor(BM &bm, BillHeadProvider &head, QWidget *parent = nullptr);
    void refresh();
    TextEditor *editor() const { return m_editor; }
    bool editable() const;

private:
    BM &m_bm;
    TextEditor *m_editor = nullptr;
};
