#pragma once

#include "entity/base/whse_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

#include <optional>

class TextEditor;

// The warehouse editor: name, phone, address and whether the warehouse is in use. Opened empty
// for a new warehouse or on one; closes with the saved WhseData, or with nothing when left.
class WarehouseInfoPage : public InfoPageState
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
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    Args m_args;
    TextEditor *m_name = nullptr;
    TextEditor *m_tel = nullptr;
    TextEditor *m_address = nullptr;
    bool m_saving = false;
};
