#pragma once

#include "entity/base/customer_label_entity.h"
#include "entity/base/supplier_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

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
class SupplierInfoPage : public InfoPageState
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

    static constexpr int kMaxName = 200;
    static constexpr int kMaxTel = 100;
    static constexpr int kMaxEmail = 100;
    static constexpr int kMaxComment = 200;
    static constexpr int kMaxPayable = 10;
    // The statement dialog of the desktop layout.
    static constexpr int kStatementWidth = 1200;
    static constexpr int kStatementHeight = 800;

    explicit SupplierInfoPage(const Args &args);
    ~SupplierInfoPage() override;

    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }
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
    // The first load has ended.
    bool loaded() const { return m_loaded; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;
    void onCancelInfo() override;

private:
    QCoro::Task<void> save();
    QCoro::Task<void> cancel();
    QCoro::Task<void> chooseLabels();
    void openStatement();
    void call();
    void clearForNext();
    QWidget *payableRow();
    QWidget *labelChips() const;

    Args m_args;
    std::unique_ptr<SupplierInfoModel> m_model;
    std::optional<qint64> m_supplierId;
    bool m_continueChosen = false;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_asking = false;
    TextEditor *m_name = nullptr;
    TextEditor *m_tel = nullptr;
    TextEditor *m_email = nullptr;
    TextEditor *m_comment = nullptr;
    TextEditor *m_payable = nullptr;
    ClickItem *m_total = nullptr;
    ClickItem *m_labelRow = nullptr;
    StatusBar *m_status = nullptr;
    ExIconButton *m_call = nullptr;
};
