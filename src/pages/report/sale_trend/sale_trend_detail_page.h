#pragma once

#include "entity/report/sale_trend_detail_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

// The bills of one time range and one kind, sales ("S") or receipts ("P"), 30 at a time as the
// list is scrolled to its end; a tap opens the bill with the loaded ones to step through.
class SaleTrendDetailPage : public ListPageState<SaleTrendDetailData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SaleTrendDetailPage";
    static constexpr int kPageSize = 30;
    struct Args
    {
        QDateTime startTime;
        QDateTime endTime;
        // "S" shows the sales amount, "P" the amount received; any other kind is sent as it is
        // and shows no amount.
        QString type;
        // A map with "startTime" and "endTime" (date-times) and "type" (a text), all required.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit SaleTrendDetailPage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }
    // The range the list head names: both ends in the firm's date format.
    QString spanText() const;

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<SaleTrendDetailData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const SaleTrendDetailData &row) override;
    void onPressedItem(const SaleTrendDetailData &row) override;

private:
    Args m_args;
};
