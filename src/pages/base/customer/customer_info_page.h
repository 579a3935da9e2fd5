#pragma once

#include "entity/base/customer_entity.h"
#include "entity/base/customer_label_entity.h"
#include "pages/base/record_edit_page.h"
#include "util/result.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class CustInfoModel;
class TextEditor;

// The customer editor: a new customer prefilled with a name, or an existing one. It closes with
// the saved CustomerData, or with nothing when left.
class CustomerInfoPage : public RecordEditPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustomerInfoPage";
    struct Args
    {
        std::optional<CustomerData> customer; // none: a new customer
        // After a new customer is saved, offer to clear the page for the next one.
        bool continueAdding = false;
        QString initialName;                        // put into the name field after loading
        std::optional<CustomerLabelData> initialLabel; // a new customer's one preselected label
        QString initialPhone;                       // put into the phone field before loading
        QString presetName;                         // put into the name field before loading
        // Reads "customer" (a customer record), "continueAdding", "initialName", "initialPhone"
        // and "presetName".
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit CustomerInfoPage(const Args &args);
    ~CustomerInfoPage() override;

    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }

protected:
    void buildFields() override;
    QCoro::Task<std::optional<QVariant>> saveRecord() override;

private:
    Args m_args;
    std::unique_ptr<CustInfoModel> m_model;
    TextEditor *m_name = nullptr;
    TextEditor *m_tel = nullptr;
};
