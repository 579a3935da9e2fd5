#pragma once

#include "entity/base/points_list_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The points movements of one customer: what each bill granted and how much of it is left; a row
// opens its bill, with the rows loaded so far to step through.
class PointsListPage : public ListPageState<PointsListData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PointsListPage";
    struct Args
    {
        qint64 tpId = 0;
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit PointsListPage(const Args &args, QWidget *parent = nullptr);

    // "送积分：…   已抵扣：…" of a row.
    static QString grantLine(const PointsListData &row);
    // The remaining points with the firm's total decimals.
    static QString leftText(const PointsListData &row);

protected:
    QWidget *title() override;
    QCoro::Task<std::optional<QList<PointsListData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const PointsListData &row) override;
    void onPressedItem(const PointsListData &row) override;

private:
    Args m_args;
};
