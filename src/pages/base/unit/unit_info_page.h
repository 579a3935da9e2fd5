#pragma once

#include "entity/base/unit_entity.h"
#include "util/enums.h"
#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class TextEditor;

// The unit editor, in a small form until the full editor lands: the unit's name and, per
// package, its name and (for a several-package unit) its rate. A save the server accepts closes
// the screen with the saved unit; leaving without a save closes it with nothing. A new unit is a
// plain unit of one package named as the unit.
class UnitInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"UnitInfoPage";
    struct Args
    {
        InfoAction action = InfoAction::ADD;
        std::optional<UnitData> unit;
        // Reads "action" ("ADD" or "EDIT") and "unit" (a UnitData, or nothing for a new unit).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit UnitInfoPage(const Args &args);
    ~UnitInfoPage() override;

    TextEditor *nameField() const;
    // The name and rate fields of the package at `index` (the rate field only where it is edited).
    TextEditor *specNameField(int index) const;
    TextEditor *specRateField(int index) const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    struct Impl;
    std::unique_ptr<Impl> d;
};
