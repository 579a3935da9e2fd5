#pragma once

#include "entity/base/attr_type_entity.h"
#include "util/enums.h"
#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

class ItemSwitch;
class TextEditor;

// The attribute type editor, in a small form until the full screen lands: it edits the type's
// name and whether several of its values may be chosen, and saves them with the type. A save the
// server accepted closes it with the saved type (its id set); leaving without a save closes it
// with nothing. The saved type is in the firm's attribute types either way.
class AttrInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AttrInfoPage";
    struct Args
    {
        InfoAction action = InfoAction::ADD;
        AttrTypeData type;
        // Reads "action" ("ADD" or "EDIT"; ADD when absent) and "type" (an AttrTypeData, or
        // nothing for a new type).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit AttrInfoPage(const Args &args);
    ~AttrInfoPage() override;

    // The parts of the form, once the body is built.
    TextEditor *nameField() const;
    ItemSwitch *multiSwitch() const;
    bool saving() const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    struct Impl;
    std::unique_ptr<Impl> d;
};
