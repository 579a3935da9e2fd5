#pragma once

#include "entity/base/shop_list_entity.h"
#include "entity/report/cash_account_entity.h"
#include "entity/report/cash_total_entity.h"
#include "pages/report/finance/finance_detail_page.h"
#include "util/enums.h"
#include "widgets/date/date_scope.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <optional>

class DateScopePageSelector;
class MenuButton;
class MousePanScrollView;
class PageController;
class PeriodPagesView;
class QVBoxLayout;

// The income, expense and balance of every money account in a period at one institution or all:
// three totals and one card per account; a tap on an account opens its ledger.
class FinanceCashPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceCashPage";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 507;
    static constexpr int kDayPages = 7;

    FinanceCashPage();
    ~FinanceCashPage() override;

    // Loads the totals, then the accounts, of the period and institution chosen. One load runs at
    // a time; a load asked for meanwhile runs when it ends, and the answers it overtakes are
    // never shown.
    QCoro::Task<void> loadData();

    // The seven day pages ending with today, oldest first.
    static DateScopeList dayPages(const QDate &today);
    // The account a row stands for, as its ledger heads with it: the balance is income less
    // expense, an absent figure counting 0.
    static FinanceTotalData subjectOf(const CashAccountData &row);

    const QList<ShopListData> &shops() const { return m_shops; }
    const std::optional<qint64> &shopId() const { return m_shopId; }
    const std::optional<QDateTime> &start() const { return m_start; }
    const std::optional<QDateTime> &end() const { return m_end; }
    TimeScopeType kind() const { return m_kind; }
    const DateScopeList &periods() const { return m_periods; }
    const std::optional<CashTotalData> &totals() const { return m_totals; }
    const QList<CashAccountData> &accounts() const { return m_accounts; }
    bool loading() const { return m_loading; }

    MenuButton *shopMenu() const { return m_shopMenu; }
    DateScopePageSelector *periodBar() const { return m_periodBar; }
    PeriodPagesView *pagesView() const { return m_pagesView; }
    PageController *pageController() const { return m_pageCtrl; }
    // The account cards shown now, in order.
    QList<QWidget *> accountCards() const;

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    void buildFrame(bool again) override;

private:
    QCoro::Task<void> loadShops();
    void chooseShop(int index);
    void choosePeriod(const DateScopeList &list, int index, TimeScopeType kind);
    void openLedger(const CashAccountData &row);
    void redrawBody();
    QWidget *buildTiles();
    QWidget *buildAccountCard(const CashAccountData &row);

    QList<ShopListData> m_shops;
    std::optional<qint64> m_shopId;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    TimeScopeType m_kind = TimeScopeType::section;
    int m_periodIndex = kDayPages - 1; // today
    DateScopeList m_periods;
    std::optional<CashTotalData> m_totals;
    QList<CashAccountData> m_accounts;
    bool m_loading = false;
    bool m_reloadWanted = false;

    PageController *m_pageCtrl = nullptr;
    QPointer<QWidget> m_frame;
    MenuButton *m_shopMenu = nullptr;
    DateScopePageSelector *m_periodBar = nullptr;
    PeriodPagesView *m_pagesView = nullptr;
    MousePanScrollView *m_body = nullptr;
    QVBoxLayout *m_bodyColumn = nullptr;
};
