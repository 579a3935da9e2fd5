#pragma once

#include "entity/report/statement_expire_entity.h"
#include "util/json.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QPointer>
#include <QStringView>
#include <QVariant>

#include <optional>

class ExCheckBox;
class QLabel;

// The phone layout's customers with overdue receivables, with their totals at the bottom. The
// overdue days, when set, replace every customer's own settlement days in the rows and in the
// totals alike.
class ExpireStatementPage : public ListPageState<StatementExpireData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ExpireStatementPage";
    using Args = NoRouteArgs;

    static constexpr int kPageSize = 20;
    // What the days box takes at most.
    static constexpr int kDaysLength = 7;

    ExpireStatementPage();

    const std::optional<int> &expireDays() const { return m_expireDays; }
    // The "data" object of the last totals answer (empty until one came).
    const Json &sum() const { return m_sum; }
    // The footer's text, its values between markers.
    QString footerText() const;
    // The title of the days box.
    QString daysTitle() const;

    // The days box was ticked (asks for the days) or unticked (clears them); both reload.
    QCoro::Task<void> onDaysChecked(bool checked);

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StatementExpireData>>> loadPageData(int page) override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListItem(int index, const StatementExpireData &row) override;
    void onPressedItem(const StatementExpireData &row) override;
    QWidget *buildListFooter() override;

private:
    QCoro::Task<void> loadSum();
    void reloadAll();

    std::optional<int> m_expireDays;
    Json m_sum = Json::object();
    QPointer<ExCheckBox> m_daysBox;
    QPointer<QLabel> m_daysTitle;
    QPointer<class SuperRichText> m_footer;
};

// The overdue bills of one customer, with the list's overdue days (none: the customer's own).
class ExpireStatementDetailPage : public ListPageState<StatementExpireData>
{
    Q_OBJECT
public:
    struct Args
    {
        StatementExpireData data;
        std::optional<int> expireDays;
    };

    static constexpr int kPageSize = 30;

    explicit ExpireStatementDetailPage(const Args &args);

    const Args &args() const { return m_args; }
    // The days the head shows: the list's, else the customer's own settlement days.
    QString daysText() const;

protected:
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StatementExpireData>>> loadPageData(int page) override;
    QWidget *title() override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const StatementExpireData &row) override;
    void onPressedItem(const StatementExpireData &row) override;

private:
    Args m_args;
};
