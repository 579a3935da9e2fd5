#pragma once

#include "entity/bill/bill_config_entity.h"
#include "widgets/screen/info_page_state.h"

#include <QCoro/QCoroTask>

class TextEditor;

// The settings of one bill type: its names, status names and number prefix. Opened on the type's
// record and awaited; after the server took a save the record of the firm's bill configuration
// is replaced by the edited one and the page closes with true, any other way out closes it with
// no value. The feature switches and the serial number come with the settings pages.
class BillConfigInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillConfigInfoPage";
    struct Args
    {
        BillConfigData config;
    };

    explicit BillConfigInfoPage(Args args, QWidget *parent = nullptr);

    enum Field
    {
        TypeName,
        ShortName,
        StatusName,
        Prefix,
    };
    TextEditor *field(Field f) const { return m_fields[f]; }
    const BillConfigData &config() const { return m_config; }
    // The status names as they are kept: full-width commas become ",", empty pieces go.
    static QString normaliseStatusNames(const QString &text);
    // The first check the record fails, or none.
    static std::optional<QString> checkConfig(const BillConfigData &config);
    // The body of "other/config/bill", its keys in the server's order.
    static Json saveBody(const BillConfigData &config);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    BillConfigData m_config;
    std::array<TextEditor *, 4> m_fields{};
    bool m_saving = false;
};
