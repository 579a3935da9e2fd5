#pragma once

#include "entity/base/customer_label_entity.h"
#include "entity/base/supplier_entity.h"
#include "pages/base/record_edit_page.h"
#include "util/result.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class SupplierInfoModel;
class TextEditor;

// The supplier editor: a new supplier prefilled with a name, or an existing one. It closes with
// the saved SupplierData, or with nothing when left.
class SupplierInfoPage : public RecordEditPage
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

    explicit SupplierInfoPage(const Args &args);
    ~SupplierInfoPage() override;

    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }

protected:
    void buildFields() override;
    QCoro::Task<std::optional<QVariant>> saveRecord() override;

private:
    Args m_args;
    std::unique_ptr<SupplierInfoModel> m_model;
    TextEditor *m_name = nullptr;
    TextEditor *m_tel = nullptr;
};
