#pragma once

#include "entity/base/customer_label_entity.h"
#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class TextEditor;

// What the customer and the supplier editors share: the arguments a list opens them with, the
// name and phone fields, the phone call, the statement, the label chips and the label page, the
// question whether to go on adding, and the leaving of a new record.
class PartnerInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr int kMaxName = 200;
    static constexpr int kMaxTel = 100;
    static constexpr int kMaxEmail = 100;
    static constexpr int kMaxComment = 200;

    // The fields as built last (nullptr before the first build or when the row is not shown).
    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }
    // The opening's loads are in.
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }

    // Reads an editor's Args from a map: the record under recordKey (an error when it is of
    // another type), "continueAdding", "initialName", "initialPhone" and "presetName".
    template <class Data, class Args>
    static Result<Args> readArgs(const QVariant &arguments, const QString &recordKey,
                                 std::optional<Data> Args::*record)
    {
        Args args;
        const QVariantMap map = arguments.toMap();
        if (map.contains(recordKey)) {
            const QVariant value = map.value(recordKey);
            if (!value.canConvert<Data>())
                return Error{recordKey + QStringLiteral(" is no ") + recordKey + QStringLiteral(" record")};
            args.*record = value.value<Data>();
        }
        args.continueAdding = map.value(QStringLiteral("continueAdding")).toBool();
        args.initialName = map.value(QStringLiteral("initialName")).toString();
        args.initialPhone = map.value(QStringLiteral("initialPhone")).toString();
        args.presetName = map.value(QStringLiteral("presetName")).toString();
        return args;
    }

protected:
    using InfoPageState::InfoPageState;

    // Puts what the opening asks for into the model before the first load: a new record's one
    // label, the phone and the name.
    template <class Model, class Args> static void presetModel(Model &model, const Args &args, bool isNew)
    {
        if (args.initialLabel && isNew)
            model.labelList = {*args.initialLabel};
        if (!args.initialPhone.isEmpty())
            model.telText = args.initialPhone;
        if (!args.presetName.isEmpty())
            model.nameText = args.presetName;
    }

    static QWidget *centredTitle(const QString &text);

    // The system's dialler, where the system has one for "tel:" links; nothing for no phone.
    static void callPhone(const QString &phone);
    // The partner's statement: a page on the phone, the desktop form in a dialog.
    static void openStatement(qint64 id, const QString &name, int type, std::optional<int> height = std::nullopt);
    // The labels as chips in wrapping rows; a tap on them runs onTap when given.
    static QWidget *labelChips(const QList<CustomerLabelData> &labels, const QColor &color, int rowSpacing,
                               const QString &boxName, const QString &chipName = QString(),
                               std::function<void()> onTap = {});
    // The label page titled title over labels: the list it answers, none when left without one.
    static QCoro::Task<std::optional<QList<CustomerLabelData>>> chooseLabels(QString title,
                                                                           QList<CustomerLabelData> labels);

    // Ends a successful save: a new record saved from a list that allows going on asks once
    // (question) whether to, and while the answer stands the page is cleared for the next
    // record; otherwise the page closes with saved.
    QCoro::Task<void> closeSaved(bool mayGoOn, QVariant saved, QString question);
    // Empties what belongs to one record, for the next.
    virtual void clearForNext() = 0;
    // Leaves the page; a new record's page asks first when ask is set.
    QCoro::Task<void> leave(bool ask);

    bool m_continueChosen = false;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_busy = false; // a question or picker of the page is open
    QPointer<TextEditor> m_name;
    QPointer<TextEditor> m_tel;
};
