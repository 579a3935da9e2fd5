#pragma once

#include "entity/base/customer_address_entity.h"
#include "entity/base/customer_entity.h"
#include "entity/base/customer_label_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "pages/base/customer/partner_info_page.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class CustInfoModel;
class QVBoxLayout;
class TextEditor;

// The one page that adds, shows and changes a customer: its details, price level, labels,
// birthday, salesperson, status and delivery addresses. It closes with the saved CustomerData
// (level, salesperson and label names filled in), or with nothing when left. A new customer
// saved from a list may instead clear the page for the next one.
class CustomerInfoPage : public PartnerInfoPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustomerInfoPage";
    struct Args
    {
        std::optional<CustomerData> customer; // none: a new customer
        // After a new customer is saved, offer to clear the page for the next one.
        bool continueAdding = false;
        QString initialName;                           // put into the name field after loading
        std::optional<CustomerLabelData> initialLabel; // a new customer's one preselected label
        QString initialPhone;                          // put into the phone field before loading
        QString presetName;                            // put into the name field before loading
        // Reads "customer" (a customer record), "continueAdding", "initialName", "initialPhone"
        // and "presetName".
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr int kMaxDiscount = 8;
    static constexpr int kMaxSettleDays = 8;

    explicit CustomerInfoPage(const Args &args);
    ~CustomerInfoPage() override;

    // What the page edits.
    CustInfoModel &model() const { return *m_model; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onShow() override;
    void onSaveInfo() override;
    void onCancelInfo() override;

private:
    QWidget *buildBasicRows();
    QWidget *buildOtherRows();
    QWidget *buildDebtRow();
    QWidget *buildAddressRows();
    QWidget *buildAddressRow(int index);

    bool hasBills() const;
    void redraw();
    void dropFocus();

    QCoro::Task<void> save();
    QCoro::Task<void> changeLevel();
    QCoro::Task<void> pasteToFill();
    QCoro::Task<void> pickLabels();
    QCoro::Task<void> pickBirthday();
    void pickOwner();
    void showStatement();
    void goReceipt();
    // The stored customer's addresses as the server has them now.
    QCoro::Task<void> reloadAddresses();
    // The address page over address; answers what it closed with, none when this page went.
    QCoro::Task<std::optional<QVariant>> openAddressPage(CustomerAddressData address);
    QCoro::Task<void> addAddress();
    QCoro::Task<void> editAddress(int index);
    QCoro::Task<void> askDeleteAddress(int index);
    void clearForNext() override;

    Args m_args;
    std::unique_ptr<CustInfoModel> m_model;
    std::optional<qint64> m_customerId;
    // The record's level name, shown while its level is none of the firm's.
    QString m_unlistedLevelName;
    QPointer<QWidget> m_callButton;
};
