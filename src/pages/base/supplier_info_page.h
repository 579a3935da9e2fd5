#pragma once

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
        QString name;                         // a new supplier's name
        bool edit = false;                    // an existing supplier shown for editing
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
