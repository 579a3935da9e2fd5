#pragma once

#include "entity/base/customer_address_entity.h"
#include "entity/base/customer_entity.h"
#include "entity/base/customer_label_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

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
class CustomerInfoPage : public InfoPageState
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

    static constexpr int kMaxName = 200;
    static constexpr int kMaxTel = 100;
    static constexpr int kMaxEmail = 100;
    static constexpr int kMaxDiscount = 8;
    static constexpr int kMaxComment = 200;
    static constexpr int kMaxSettleDays = 8;

    explicit CustomerInfoPage(const Args &args);
    ~CustomerInfoPage() override;

    // The fields as built last (nullptr before the first build or when the row is not shown).
    TextEditor *nameField() const { return m_name; }
    TextEditor *telField() const { return m_tel; }
    // What the page edits.
    CustInfoModel &model() const { return *m_model; }
    // The opening's loads are in.
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }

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
    QWidget *buildLabelChips();

    bool hasBills() const;
    void redraw();
    void dropFocus();

    QCoro::Task<void> save();
    QCoro::Task<void> cancel();
    QCoro::Task<void> changeLevel();
    QCoro::Task<void> pasteToFill();
    QCoro::Task<void> pickLabels();
    QCoro::Task<void> pickBirthday();
    void pickOwner();
    void openStatement();
    void goReceipt();
    QCoro::Task<void> addAddress();
    QCoro::Task<void> editAddress(int index);
    QCoro::Task<void> askDeleteAddress(int index);
    void clearForNext();

    Args m_args;
    std::unique_ptr<CustInfoModel> m_model;
    std::optional<qint64> m_customerId;
    // The record's level name, shown while its level is none of the firm's.
    QString m_unlistedLevelName;
    bool m_continueChosen = false;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_busy = false; // a question or picker of the page is open
    QPointer<TextEditor> m_name;
    QPointer<TextEditor> m_tel;
    QPointer<QWidget> m_callButton;
};
