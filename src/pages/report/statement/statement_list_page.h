#pragma once

#include "entity/report/statement_list_entity.h"
#include "model/statement_list_model.h"
#include "util/json.h"
#include "util/ui_seam.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QPointer>
#include <QStringView>

#include <memory>

// The phone layout's list of customers with their debts: the totals of all listed customers over
// the rows, a sort menu, a customer search, the statement filter drawer, and a swipe on a row that
// starts a receipt from the customer. A row opens the customer's statement.
class StatementListPage : public ListPageState<StatementListData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StatementListPage";
    using Args = NoRouteArgs;

    static constexpr int kPageSize = 20;
    static constexpr qint64 kModule = 306;
    static constexpr qint64 kCustomer = 1;
    static constexpr qint64 kReceipt = 14;
    // The preference the drawer remembers its filter under.
    static inline const QString kFilterKey = QStringLiteral("statementListFilter");

    StatementListPage();
    ~StatementListPage() override;

    StatementListModel &model() { return *m_model; }
    // The "data" object of the last totals answer (empty until one came).
    const Json &sum() const { return m_sum; }
    // What the totals line shows.
    QString sumText() const;

    // The search selector's row of a customer: its phone then its name, each hit of the search
    // text marked.
    static UiSelectorRow searchRow(const Json &customer, const QString &search);

    // The header's actions and the sort menu, as their buttons run them.
    QCoro::Task<void> openSearch();
    QCoro::Task<void> openFilter();
    QCoro::Task<void> openSortMenu();
    // Picks a sort option as the menu does: reloads the rows and the totals.
    void pickSort(int index);
    // Starts a new receipt from the customer.
    void startReceipt(const StatementListData &row);

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StatementListData>>> loadPageData(int page) override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const StatementListData &row) override;
    void onPressedItem(const StatementListData &row) override;

private:
    QCoro::Task<void> loadSum();
    QWidget *sortRow(int index) const;

    std::unique_ptr<StatementListModel> m_model;
    Json m_sum = Json::object();
    QPointer<QWidget> m_head;
    QPointer<class SuperRichText> m_sumLine;
    QPointer<class ExIconButton> m_sortButton;
};
