#pragma once

#include "entity/base/sku_group_entity.h"
#include "pages/base/record_edit_page.h"
#include "util/enums.h"
#include "util/result.h"

#include <QString>
#include <QVariant>

class TextEditor;

// The editor of one colour or size group, in a small form until the full screen lands: the
// group's name and its values, typed one after the other separated by commas. Opened with the
// group (a new one in add mode), the mode, the SKU type number and the type name; a save the
// server accepts stores the group and closes the page with true, a refused one keeps it open
// with the server's message. Opened by name it reads a map with "group" (SkuGroupData),
// "action" ("ADD" or "EDIT"), "type_id" and "type_name".
class SkuInfoPage : public RecordEditPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SkuInfoPage";
    struct Args
    {
        SkuGroupData group;
        InfoAction action = InfoAction::ADD;
        qint64 typeId = 0;
        QString typeName;
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit SkuInfoPage(const Args &args);

    const Args &args() const { return m_args; }
    TextEditor *nameField() const { return m_name; }
    TextEditor *valuesField() const { return m_values; }

protected:
    void buildFields() override;
    QCoro::Task<std::optional<QVariant>> saveRecord() override;

private:
    Args m_args;
    TextEditor *m_name = nullptr;
    TextEditor *m_values = nullptr;
};
