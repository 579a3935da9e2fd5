#pragma once

#include "entity/base/shop_list_entity.h"
#include "entity/base/subject_account_entity.h"
#include "util/result.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

class BM;

// Per money account and shop, the values of an account bill: for an account change the balance
// the account is to have, for a transfer the amount moved in (negative: out). Opens pre-filled
// from the bill's lines and closes with the whole list of accounts at the check mark; leaving any
// other way gives nothing. The bill itself is not changed here.
class AccountInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountInfoPage";
    struct Args
    {
        BM *bm = nullptr;
        // The page works on a live bill, so it is opened typed only.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit AccountInfoPage(const Args &args);

    const QList<SubjectAccountData> &accounts() const { return m_accounts; }
    const QList<ShopListData> &shops() const { return m_shops; }
    bool loaded() const { return m_loaded; }
    // Closes the page with the accounts as its result.
    void confirm();

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    QWidget *buildShop(const ShopListData &shop);
    QWidget *buildRow(int index);

    Args m_args;
    QList<SubjectAccountData> m_accounts;
    QList<ShopListData> m_shops;
    bool m_loaded = false;
};
