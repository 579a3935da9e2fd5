#pragma once

#include "entity/base/owner_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/editor/text_editor.h"
#include "widgets/screen/info_page_state.h"
#include "widgets/switch/f_switch.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

// The salesman page of the bill heads: a salesman's name, phone and whether he is in use. Opened
// empty for a new salesman or on one; closes with the saved OwnerData, with nothing when left.
class OwnerPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OwnerPage";
    struct Args
    {
        std::optional<OwnerData> owner; // none: a new salesman
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit OwnerPage(const Args &args, QWidget *parent = nullptr);

    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }
    FSwitch *statusSwitch() const { return m_switch; }
    QLabel *statusText() const { return m_statusText; }
    const QString &nameText() const { return m_nameText; }
    const QString &telText() const { return m_telText; }
    bool enabled() const { return m_enabled; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onShow() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();
    QWidget *statusRow();

    Args m_args;
    QString m_nameText;
    QString m_telText;
    bool m_enabled = true;
    bool m_saving = false;
    QPointer<TextEditor> m_name;
    QPointer<TextEditor> m_tel;
    QPointer<FSwitch> m_switch;
    QPointer<QLabel> m_statusText;
};
