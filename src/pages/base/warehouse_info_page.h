#pragma once

#include "entity/base/whse_entity.h"
#include "pages/base/record_edit_page.h"
#include "util/result.h"

#include <QVariant>

#include <optional>

class TextEditor;

// The warehouse editor: name, phone, address and whether the warehouse is in use. Opened empty
// for a new warehouse or on one; closes with the saved WhseData, or with nothing when left.
class WarehouseInfoPage : public RecordEditPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"WarehouseInfoPage";
    struct Args
    {
        std::optional<WhseData> whse; // none: a new warehouse
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit WarehouseInfoPage(const Args &args);

    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }
    TextEditor *addressField() const { return m_address; }

protected:
    void buildFields() override;
    QCoro::Task<std::optional<QVariant>> saveRecord() override;

private:
    Args m_args;
    TextEditor *m_name = nullptr;
    TextEditor *m_tel = nullptr;
    TextEditor *m_address = nullptr;
};
