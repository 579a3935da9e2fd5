#pragma once

#include "entity/base/customer_label_entity.h"
#include "entity/base/supplier_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "pages/base/customer/partner_info_page.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class ClickItem;
class ExIconButton;
class StatusBar;
class SupplierInfoModel;
class TextEditor;

// The supplier editor: adds a supplier, shows one and changes it. It closes with the saved
// SupplierData (its labels filled in), or with nothing when left. Opened by a list that allows it,
// a new supplier's page offers once to go on adding the next one.
class SupplierInfoPage : public PartnerInfoPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SupplierInfoPage";
    struct Args
    {
        std::optional<SupplierData> supplier; // none: a new supplier
        // After a new supplier is saved, offer to clear the page for the next one.
        bool continueAdding = false;
        QString initialName;                        // put into the name field after loading
        std::optional<CustomerLabelData> initialLabel; // a new supplier's one preselected label
        QString initialPhone;                       // put into the phone field before loading
        QString presetName;                         // put into the name field before loading
        // Reads "supplier" (a supplier record), "continueAdding", "initialName", "initialPhone"
        // and "presetName".
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr int kMaxPayable = 10;
    // The statement dialog of the desktop layout.
    static constexpr int kStatementWidth = 1200;
    static constexpr int kStatementHeight = 800;

    explicit SupplierInfoPage(const Args &args);
    ~SupplierInfoPage() override;

    TextEditor *emailField() const { return m_email; }
    TextEditor *commentField() const { return m_comment; }
    // The opening payable; none while the supplier has bills or payments.
    TextEditor *payableField() const { return m_payable; }
    // "累计应付"; none while the supplier has neither bills nor payments.
    ClickItem *totalRow() const { return m_total; }
    ClickItem *labelRow() const { return m_labelRow; }
    StatusBar *statusSwitch() const { return m_status; }
    // Shown while the phone is not empty.
    ExIconButton *callButton() const { return m_call; }
    const SupplierInfoModel &model() const { return *m_model; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;
    void onCancelInfo() override;

private:
    QCoro::Task<void> save();
    QCoro::Task<void> pickLabels();
    void clearForNext() override;
    QWidget *payableRow();

    Args m_args;
    std::unique_ptr<SupplierInfoModel> m_model;
    std::optional<qint64> m_supplierId;
    TextEditor *m_email = nullptr;
    TextEditor *m_comment = nullptr;
    TextEditor *m_payable = nullptr;
    ClickItem *m_total = nullptr;
    ClickItem *m_labelRow = nullptr;
    StatusBar *m_status = nullptr;
    ExIconButton *m_call = nullptr;
};
