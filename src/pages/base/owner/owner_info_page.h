#pragma once

#include "entity/base/owner_entity.h"
#include "pages/base/owner/owner_power_widget.h"
#include "util/result.h"
#include "widgets/editor/text_editor.h"
#include "widgets/screen/info_page_state.h"

#include <QPointer>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>


// The editor of one staff member: a salesman, or an operator who logs in with an account, module
// rights, dashboard blocks, data scopes and action rights. Opened empty for a new member or on one;
// closes with true after a save, with nothing when left.
class OwnerInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OwnerInfoPage";
    struct Args
    {
        std::optional<OwnerData> owner; // none: a new staff member
        // Reads an OwnerData, or nothing for a new staff member.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit OwnerInfoPage(const Args &args);

    const Args &args() const { return m_args; }
    const OwnerEditState &state() const { return m_state; }
    // The opening's loads are in.
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }
    // The fields as built last (nullptr before the first build or while not shown).
    TextEditor *nameField() const { return m_name; }
    TextEditor *accountField() const { return m_account; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;
    void onShow() override;

private:
    QCoro::Task<void> save();
    // Builds the body again, keeping the scroll position.
    void redraw();
    // A member not saved yet (no record, or one without an id).
    bool isNew() const { return !m_args.owner || !m_args.owner->id; }
    bool isSys() const { return m_args.owner && m_args.owner->sys.value_or(false); }

    Args m_args;
    OwnerEditState m_state;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_focusAccount = false; // the account field takes the focus once shown
    QPointer<TextEditor> m_name;
    QPointer<TextEditor> m_account;
};
