#pragma once

#include "entity/base/owner_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

#include <optional>

class TextEditor;

// The staff page: a staff member's name and phone. Opened empty for a new member or on one;
// closes with the saved OwnerData, or with nothing when left.
class OwnerPage : public InfoPageState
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
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    Args m_args;
    TextEditor *m_name = nullptr;
    TextEditor *m_tel = nullptr;
    bool m_saving = false;
};
