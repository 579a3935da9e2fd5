#pragma once

#include "entity/other/logistics_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>

#include <optional>

class ExIconButton;
class QLabel;

// Where a parcel is: the company, the tracking number (copied with a tap), the status, the steps
// in the order received, the courier with a phone link and the time of the last update. Shows the
// tracking record it is given, or asks the cloud for the record of a tracking number.
class CourierInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"CourierInfoPage";
    struct Args
    {
        std::optional<LogisticsData> logistics;
        // Asked for when no record is given.
        QString code;
        // Read from a map with "code".
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit CourierInfoPage(const Args &args, QWidget *parent = nullptr);

    // The shown name of a tracking status code ("deliverystatus"): missing or unreadable counts
    // as 0; a code without a name shows as it came.
    static QString statusText(const std::optional<QString> &code);

    const std::optional<LogisticsData> &logistics() const { return m_logistics; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    void copyNumber();
    void callCourier();

    QString m_code;
    std::optional<LogisticsData> m_logistics;
    bool m_loading = false;
    bool m_failed = false;
};
