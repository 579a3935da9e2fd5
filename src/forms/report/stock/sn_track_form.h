#pragma once

#include "forms/list_form_base.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringView>

#include <vector>

// Follows one serial number through the bills: the user types or scans it, and the grid lists
// every bill line that moved it. A double click opens the row's bill, with the listed bills to
// step through. Nothing is remembered but the grid's layout.
class SnTrackForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SnTrackForm";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 410;
    static constexpr int kPageSize = 40;
    static constexpr int kMaxSnLength = 20;
    static inline const QString kGridKey = QStringLiteral("sn_track_form");

    SnTrackForm();
    ~SnTrackForm() override;

    // The serial number the grid lists; empty at start.
    const QString &snCode() const { return searchText(); }

protected:
    void setUpGrid(FormGrid::Params &p) override;

private:
    static std::vector<DataColumnPtr> columns();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    void openRow(const DataRowPtr &row);
};
