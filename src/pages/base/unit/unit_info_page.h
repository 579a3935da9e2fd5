#pragma once

#include "entity/base/unit_entity.h"
#include "util/enums.h"
#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class TextEditor;

// The editor of one goods unit with its variants. The kind decides the variants: a plain unit has one
// variant, a unit with a second unit names it, a several-variant unit lists its variants, a several-package
// unit lists its packages as multiples of the base package. A save the server accepts closes the
// screen with the saved unit; leaving closes it with nothing.
class UnitInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"UnitInfoPage";
    static constexpr int kNameLength = 20;
    static constexpr int kRateLength = 6;
    static constexpr int kRateDecimals = 4;
    struct Args
    {
        InfoAction action = InfoAction::ADD;
        std::optional<UnitData> unit;
        // Reads "action" ("ADD" or "EDIT") and "unit" (a UnitData, or nothing for a new unit).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // One variant as typed; no id for a variant not saved yet.
    struct SpecRow
    {
        std::optional<qint64> id;
        QString name;
        QString rate;
    };

    explicit UnitInfoPage(const Args &args);
    ~UnitInfoPage() override;

    qint64 unitType() const;
    const QList<SpecRow> &specRows() const;
    bool saving() const;

    TextEditor *nameField() const;
    // The second unit's field (kind 1 only).
    TextEditor *dualField() const;
    // The button of a kind, 0 to 3.
    QWidget *kindButton(qint64 kind) const;
    QLabel *descriptionLabel() const;
    // The fields of the variant at `index`: the name field (kind 0: the variant name of row 0), the rate
    // field of a package (kind 3).
    TextEditor *specNameField(int index) const;
    TextEditor *specRateField(int index) const;
    QWidget *specHandle(int index) const;
    QWidget *specDeleteButton(int index) const;
    // The base unit's name beside a package's rate.
    QLabel *specBaseLabel(int index) const;
    QWidget *addRowButton() const;

    // Moves the row taken from `from` to the gap `gap` of the list as a drop there does.
    void dropRow(int from, int gap);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();
    QCoro::Task<void> deleteRow(int index);
    void setKind(qint64 kind);
    void baseNameChanged(const QString &text);
    void appendRow(bool focus, bool scroll);
    void refresh();
    QWidget *buildKindPart();
    QWidget *buildPanel();
    QWidget *buildSpecList();
    QString shownBaseName() const;

    struct Impl;
    std::unique_ptr<Impl> d;
};
