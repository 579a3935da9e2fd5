#pragma once

#include "entity/base/whse_entity.h"
#include "util/result.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"
#include "widgets/switch/status_bar.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

// The warehouse editor: name, phone, address and whether the warehouse is in use. Opened empty
// for a new warehouse or on one; closes with the saved WhseData, or with nothing when left.
class WarehouseInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"WarehouseInfoPage";
    static constexpr int kTitleWidth = 80;
    struct Args
    {
        std::optional<WhseData> whse; // none: a new warehouse
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit WarehouseInfoPage(const Args &args);

    // The id of the warehouse being changed; none while adding.
    std::optional<qint64> whseId() const { return m_id; }
    bool status() const { return m_status; }
    bool saving() const { return m_saving; }
    // The fields as built last (nullptr before the first build).
    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }
    TextEditor *addressField() const { return m_address; }
    StatusBar *statusBar() const { return m_statusBar; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();
    void loadWhseInfo();

    Args m_args;
    std::optional<qint64> m_id;
    // The entries, kept over a rebuild of the body.
    QString m_nameText;
    QString m_telText;
    QString m_addressText;
    bool m_status = true;
    bool m_saving = false;
    QPointer<TextEditor> m_name;
    QPointer<TextEditor> m_tel;
    QPointer<TextEditor> m_address;
    QPointer<StatusBar> m_statusBar;
};
