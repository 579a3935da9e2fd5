#pragma once

#include "entity/report/sale_trend_detail_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

// The bills behind one day or month of the sales trend, a page at a time as the list is scrolled
// to its end; a tap opens the bill with the loaded ones to step through.
class SaleTrendDetailPage : public ListPageState<SaleTrendDetailData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SaleTrendDetailPage";
    struct Args
    {
        QDateTime startTime;
        QDateTime endTime;
        QString type; // "day" or "month"
        // A map with "startTime" and "endTime" (date-times) and "type".
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit SaleTrendDetailPage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }
    // The span the title names: the day, or the month by month.
    QString spanText() const;

protected:
    QWidget *title() override;
    QCoro::Task<std::optional<QList<SaleTrendDetailData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const SaleTrendDetailData &row) override;
    void onPressedItem(const SaleTrendDetailData &row) override;

private:
    Args m_args;
};
