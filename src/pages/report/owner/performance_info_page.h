#pragma once

#include "entity/report/performance_entity.h"
#include "entity/report/performance_info_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringView>
#include <QVariant>

#include <optional>

class ListFooter;
class QVBoxLayout;

// One staff member's performance for a period (either end may be absent): his figures, the
// goods and customers the answer names as his best, each with a doughnut, and his bills, ten
// more each time the body is scrolled to its end. Read only.
class PerformanceInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PerformanceInfoPage";
    static constexpr int kPageSize = 10;
    static constexpr int kChartSize = 90;
    struct Args
    {
        PerformanceData data; // its id is the staff member asked for
        std::optional<QDateTime> startTime;
        std::optional<QDateTime> endTime;
        // The record is handed over only by the typed opener.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit PerformanceInfoPage(const Args &args);
    ~PerformanceInfoPage() override;

    const Args &args() const { return m_args; }
    // The last answer: its top goods and customers are the ones shown.
    const PerformanceInfoData &info() const { return m_info; }
    const QList<PerformanceInfoDataBillList> &bills() const { return m_bills; }
    bool noMore() const { return m_noMore; }
    bool loading() const { return m_loading; }

    // The next page of bills (the first one again on a refresh); one load at a time.
    QCoro::Task<void> loadMore(bool refresh);
    // Opens the bill at index of bills(), with every bill loaded as the ones to step through.
    void openBill(int index);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    QWidget *buildSummary() const;
    QWidget *buildTop(const QString &caption, const QList<std::pair<QString, double>> &entries,
                      const QString &name) const;
    QWidget *buildBill(const PerformanceInfoDataBillList &bill, int index);
    void onScrolled(int value);

    Args m_args;
    PerformanceInfoData m_info;
    QList<PerformanceInfoDataBillList> m_bills;
    int m_nextPage = 1;
    bool m_noMore = false;
    bool m_loading = false;
    bool m_refreshWaiting = false;
    QPointer<QVBoxLayout> m_billsLayout;
    QPointer<ListFooter> m_footer;
};
