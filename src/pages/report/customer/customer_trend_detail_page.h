#pragma once

#include "entity/report/customer_trend_detail_entity.h"
#include "util/result.h"
#include "widgets/screen/list_page_state.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>
#include <utility>

// The customers behind one count of the customer trend, or the dormant and birthday customers of
// the coming or past days, a page at a time; a row opens the customer's statement and its phone
// button dials the customer.
class CustomerTrendDetailPage : public ListPageState<CustomerTrendDetailData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CustomerTrendDetailPage";
    static constexpr int kRowHeight = 75;
    static constexpr int kCallGlyph = 0xE0B0;

    struct Args
    {
        QString dateType; // "month", "quarter", "days" or "birthday"
        QString date;     // "2024-5", "2024-Q3" or a number of days
        QString type;     // "new", "active", "lazy" or "birthday", sent as it is
        // A map with the three texts "dateType", "date" and "type".
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    using Window = std::pair<std::optional<QDateTime>, std::optional<QDateTime>>;
    // The span the page asks for, read from dateType and date at the time now; none for an unknown
    // dateType.
    static Window window(const QString &dateType, const QString &date, const QDateTime &now);

    explicit CustomerTrendDetailPage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }
    const std::optional<QDateTime> &startTime() const { return m_startTime; }
    const std::optional<QDateTime> &endTime() const { return m_endTime; }

    // Dials the customer of a loaded row when the system can.
    void call(int index);

protected:
    QCoro::Task<void> initialData() override;
    QWidget *title() override;
    QCoro::Task<std::optional<QList<CustomerTrendDetailData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const CustomerTrendDetailData &row) override;
    void onPressedItem(const CustomerTrendDetailData &row) override;

private:
    Args m_args;
    std::optional<QDateTime> m_startTime;
    std::optional<QDateTime> m_endTime;
};
