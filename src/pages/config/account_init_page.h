#pragma once

#include "model/firm.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QStringView>

#include <array>

class ItemSwitch;
class QLabel;

// Clears the firm's account on the server, keeping the base data the user chooses. The bills,
// the stock and the financial data always go; eight switches say which base data go with them.
// The choices live as long as the page; after the main-account check the server clears the
// account, the configuration is read again and the login screen is left alone.
class AccountInitPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountInitPage";
    using Args = NoRouteArgs;

    // The eight choices, in the order of the page.
    enum Choice
    {
        Goods,
        Unit,
        Sku,
        Class,
        Attr,
        Whse,
        Tp,
        Subject,
        ChoiceCount
    };

    explicit AccountInitPage(QWidget *parent = nullptr);

    bool chosen(Choice c) const { return m_chosen[c]; }
    ItemSwitch *choiceRow(Choice c) const { return m_rows[c]; }
    ItemSwitch *billsRow() const { return m_billsRow; }
    // What the server is asked to delete beside the bills.
    Firm::InitFlags flags() const;

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;

private:
    // One switch changed: its dependants follow, then every switch and label shows its choice.
    void choose(Choice c, bool on);
    void showChoices();
    QString choiceLabel(Choice c) const;
    QCoro::Task<void> initAccount();

    std::array<bool, ChoiceCount> m_chosen{};
    std::array<ItemSwitch *, ChoiceCount> m_rows{};
    std::array<QLabel *, ChoiceCount> m_labels{};
    ItemSwitch *m_billsRow = nullptr;
};
