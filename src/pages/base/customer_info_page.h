#pragma once

#include "entity/base/customer_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class CustInfoModel;
class TextEditor;

// The customer editor: a new customer prefilled with a name, or an existing one. It closes with
// the saved CustomerData, or with nothing when left.
class CustomerInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustomerInfoPage";
    struct Args
    {
        std::optional<CustomerData> customer; // none: a new customer
        QString name;                         // a new customer's name
        bool edit = false;                    // an existing customer shown for editing
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit CustomerInfoPage(const Args &args);
    ~CustomerInfoPage() override;

    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    Args m_args;
    std::unique_ptr<CustInfoModel> m_model;
    TextEditor *m_name = nullptr;
    TextEditor *m_tel = nullptr;
    bool m_saving = false;
};
