// Parcel tracking of the demo firm, through the tracking request of the real client.
#include "demo/demo_admin_fixture.h"
#include "demo/demo_phone_send.h"
#include "model/common_model.h"
#include "util/qstring_print.h"

#include <QSqlQuery>

namespace {

class DemoPhoneSendTest : public DemoAdminFixture
{
};

// The seeded sales bill carries a courier number the tracking answers for, with its company and
// steps; a number no bill carries is refused and gives no record.
TEST_F(DemoPhoneSendTest, TracksTheNumberABillCarriesAndRefusesAnUnknownOne)
{
    QSqlQuery q = db->exec(QStringLiteral("SELECT type_id, status, json FROM bill WHERE json LIKE ?"),
                           {QStringLiteral("%") + QLatin1String(DemoPhoneSend::kSeededCourierNo) + u'%'});
    ASSERT_TRUE(q.next()) << "a seeded bill carries the courier number";
    EXPECT_EQ(q.value(0).toLongLong(), 4);
    const bool shipped = q.value(1).toLongLong() == 2;

    const std::optional<LogisticsData> record =
        QCoro::waitFor(CommonModel::loadLogistics(QLatin1String(DemoPhoneSend::kSeededCourierNo)));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->expName, std::optional<QString>(QStringLiteral("顺丰速运")));
    EXPECT_EQ(record->number, std::optional<QString>(QLatin1String(DemoPhoneSend::kSeededCourierNo)));
    EXPECT_EQ(record->deliverystatus, std::optional<QString>(shipped ? QStringLiteral("3") : QStringLiteral("1")));
    ASSERT_GE(record->list.size(), 2);
    EXPECT_EQ(record->updateTime, record->list.first().time);

    const std::optional<LogisticsData> unknown = QCoro::waitFor(CommonModel::loadLogistics(QStringLiteral("NO0000")));
    EXPECT_FALSE(unknown.has_value());
}

} // namespace
