#pragma once

#include "entity/base/owner_entity.h"
#include "pages/base/record_edit_page.h"
#include "util/result.h"

#include <QVariant>

#include <optional>

class TextEditor;

// The staff page: a staff member's name and phone. Opened empty for a new member or on one;
// closes with the saved OwnerData, or with nothing when left.
class OwnerPage : public RecordEditPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OwnerPage";
    struct Args
    {
        std::optional<OwnerData> owner; // none: a new staff member
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit OwnerPage(const Args &args);

    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }

protected:
    void buildFields() override;
    QCoro::Task<std::optional<QVariant>> saveRecord() override;

private:
    Args m_args;
    TextEditor *m_name = nullptr;
    TextEditor *m_tel = nullptr;
};
