#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>

#include <array>

class TextEditor;

// The firm's sender mailbox: address, SMTP server, port and authorisation password. The values
// belong to the firm record on the server; the page fills its fields from Firm::data when it is
// made and, after the server accepted a save, copies them back there and goes back.
class EmailConfigPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"EmailConfigPage";
    using Args = NoRouteArgs;

    explicit EmailConfigPage(QWidget *parent = nullptr);

    enum Field
    {
        Email,
        Host,
        Port,
        Password
    };
    TextEditor *field(Field f) const { return m_fields[f]; }
    QString value(Field f) const { return m_values[f]; }
    bool saving() const { return m_saving; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    // The typed texts, kept apart from the fields so that a rebuild keeps them.
    std::array<QString, 4> m_values;
    std::array<TextEditor *, 4> m_fields{};
    bool m_saving = false;
};
