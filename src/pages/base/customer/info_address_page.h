#pragma once

#include "entity/base/customer_address_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>

#include <array>
#include <optional>

class ExIconButton;
class StatusBar;
class SuperRichText;
class TextEditor;

// One delivery address of a customer: receiver, phone, detailed address and whether it is the
// customer's default. For a stored customer a save sends the address and the page closes with
// the id the server gives it; for a customer not stored yet nothing is sent and the page closes
// with the edited CustomerAddressData. Left without saving, it closes without a result. A long press on the
// recognition box fills the fields from an address text copied elsewhere.
class InfoAddressPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"InfoAddressPage";
    struct Args
    {
        // The address to edit; a fresh record for a new one.
        CustomerAddressData address;
        // The customer's id; none while the customer itself is not stored.
        std::optional<qint64> tpId;
        // Read from a map with "address" (a map of the record's keys) and "tp_id".
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr int kMaxAddress = 250;
    static constexpr int kMaxName = 100;

    explicit InfoAddressPage(const Args &args, QWidget *parent = nullptr);

    enum Field
    {
        Linkman,
        Tel,
        Address
    };
    TextEditor *field(Field f) const { return m_fields[f]; }
    StatusBar *defaultSwitch() const { return m_default; }
    bool saving() const { return m_saving; }
    // The recognition box, and the copied text while a recognition runs (empty when idle).
    ExIconButton *recognitionBox() const { return m_recogBox; }
    const QString &recognizing() const { return m_recognition; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    void onCancelInfo() override;

private:
    QCoro::Task<void> save();
    QCoro::Task<void> cancel();
    bool changed() const;
    QWidget *buildRecognitionBox();
    QCoro::Task<void> recognize();
    // Shows the box idle or with the copied text.
    void showRecognition();

    Args m_args;
    // The typed values, kept apart from the fields so that a rebuild keeps them.
    std::array<QString, 3> m_values;
    bool m_defAddress = true;
    std::array<TextEditor *, 3> m_fields{};
    StatusBar *m_default = nullptr;
    bool m_saving = false;
    bool m_asking = false;
    QString m_recognition;
    ExIconButton *m_recogBox = nullptr;
    SuperRichText *m_recogIdle = nullptr;
    QWidget *m_recogBusy = nullptr;
    SuperRichText *m_recogText = nullptr;
};
