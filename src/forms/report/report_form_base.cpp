/*
 * Runs the cycle of a report form: the user changes the period, the filter or the groups, the grid
 * loads again, and the totals fetched alongside feed the footer. Each control stores its change
 * first and calls reload afterwards, so the request sees the new values. Totals take one path,
 * from loadTotals through fetchTotals and setTotals into m_totals, which the footer callback reads
 * for each column. redraw brings the period combo and the footer back in line with the filter and
 * totals, and loads nothing itself.
 */
#include "forms/report/report_form_base.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_groups.h"
#include "pages/report/report_filter.h"
#include "print/print_report_button.h"
#include "widgets/button/add_base_button.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"

#include <QLayout>
#include <QPointer>

namespace {

// Only an empty list gets the default number column; a form that names its own action columns
// keeps exactly those.
ListFormBase::Setup withDefaults(ListFormBase::Setup setup)
{
    if (setup.actionColumns.isEmpty())
        setup.actionColumns = {ActionColumn::number};
    return setup;
}

} // namespace

// The base is initialised first, so setup.grid is copied before setup is moved into m_report. The
// default action column goes to the base alone: m_report.grid stays as the form gave it.
ReportFormBase::ReportFormBase(ReportSetup setup, std::shared_ptr<ReportModel> model, QWidget *parent)
    : ListFormBase(withDefaults(setup.grid), parent), m_report(std::move(setup)), m_model(std::move(model))
{
    // Without a filterKey the model keeps the filter it came with.
    if (!m_report.filterKey.isEmpty())
        m_model->openFilter(m_report.filterKey);
}

ReportFormBase::~ReportFormBase() = default;

void ReportFormBase::takeOver(TabForm &old)
{
    ListFormBase::takeOver(old);
    // The replaced tab may be another kind of form; then only the base's part is taken over.
    auto *before = dynamic_cast<ReportFormBase *>(&old);
    if (!before)
        return;
    // The filter as the user left it, not as remembered: an unremembered change stays too.
    filter() = before->filter();
    redraw();
}

CheckBoxList *ReportFormBase::addGroupRow(QStringList labels, QList<int> &groups, std::function<void()> changed,
                                          ReportGroups::Look look)
{
    const QPointer<ReportFormBase> self(this);
    CheckBoxList *boxes = nullptr;
    // groups is the form's own: it lives as long as self.
    layout()->addWidget(ReportGroups::groupRow({.prefix = objectNamePrefix(),
                                                .labels = std::move(labels),
                                                .ticked = groups,
                                                .onChanged =
                                                    [self, &groups, changed = std::move(changed)](const QList<int> &ticked) {
                                                        if (!self)
                                                            return;
                                                        // The order matters: the ticks are stored first, so
                                                        // that both changed and the request sent by reload
                                                        // see the new groups.
                                                        groups = ticked;
                                                        if (changed)
                                                            changed();
                                                        self->reload();
                                                    },
                                                .look = look},
                                               boxes));
    return boxes;
}

void ReportFormBase::addPeriodCombo(DateScopeCombo::Params params)
{
    const QPointer<ReportFormBase> self(this);
    // The range and onChange passed in by the caller are overwritten: the combo starts from the
    // filter, which therefore has to be filled before this call.
    params.start = filter().begDate;
    params.end = filter().endDate;
    params.onChange = [self](std::optional<QDateTime> start, std::optional<QDateTime> end, TimeScopeType) {
        if (!self)
            return;
        // Both ends are written before the reload, so no request goes out with one new and one old
        // bound. Either end may be none.
        self->filter().begDate = std::move(start);
        self->filter().endDate = std::move(end);
        self->reload();
        self->redraw();
    };
    m_period = toolbar()->add(new DateScopeCombo(std::move(params)), objectNamePrefix() + QStringLiteral("Period"));
}

void ReportFormBase::addFilterButton()
{
    const QPointer<ReportFormBase> self(this);
    m_filterButton = toolbar()->add(new FilterButton([self] {
                                        if (self)
                                            self->openFilterPanel(); // not awaited
                                    }),
                                    objectNamePrefix() + QStringLiteral("Filter"));
}

void ReportFormBase::addReportExportAndPrint(const QString &title, std::optional<QStringList> headerLines)
{
    m_print = addExportAndPrint(title);
    // An empty list is still passed on; only none leaves the button's header lines as they are.
    if (headerLines)
        m_print->setHeaderLines(std::move(headerLines));
}

QCoro::Task<bool> ReportFormBase::openFilterPanel()
{
    const QPointer<ReportFormBase> self(this);
    const bool applied = co_await ReportFilter::show(m_model->drawerData, m_report.filterKey, m_report.filterWidth);
    // The form may have been closed while the panel was open, so self is tested before a member is
    // touched. A closed form and a panel that was not applied both give false, without a reload.
    if (!self || !applied)
        co_return false;
    reload();
    redraw();
    co_return true;
}

void ReportFormBase::reload()
{
    m_gridCtrl->buildGridData(true); // not awaited: a reload asked for during a load waits for it
}

// The default for a report without totals: from an empty object footerTotal reads 0 for each
// column.
QCoro::Task<Json> ReportFormBase::loadTotals()
{
    co_return Json::object();
}

void ReportFormBase::openRow(const DataRowPtr &, const DataColumnPtr &) {}

void ReportFormBase::setUpReportGrid(FormGrid::Params &) {}

void ReportFormBase::redraw()
{
    // m_period is null until addPeriodCombo has run, and stays so in a form without a period.
    if (m_period)
        m_period->setRange(filter().begDate, filter().endDate);
    refreshFooter();
}

void ReportFormBase::setTotals(Json totals)
{
    // An answer that is not an object, such as null or a list, clears the totals, so figures of an
    // earlier filter do not stay in the footer.
    m_totals = totals.is_object() ? std::move(totals) : Json::object();
    redraw();
}

QCoro::Task<void> ReportFormBase::fetchTotals()
{
    // Taken before the wait, because the form may be destroyed during it; afterwards only alive
    // may be read until it has been tested.
    const Alive alive = m_life.watch();
    Json totals = co_await loadTotals();
    if (!alive)
        co_return;
    setTotals(std::move(totals));
}

void ReportFormBase::refreshFooter()
{
    // Without a state manager there is no footer to refresh. The flag is set before the listeners
    // are told, so that they find it when they react.
    if (DataGridStateManager *g = m_gridCtrl->stateManager) {
        // The footer reads the totals again.
        g->layoutState().updateTotals = true;
        g->notifyListeners();
    }
}

void ReportFormBase::setUpGrid(FormGrid::Params &p)
{
    const QPointer<ReportFormBase> self(this);
    p.showSumFooter = m_report.sumFooter;
    p.loadGridData = guardedLoader(this, &ReportFormBase::loadReportPage);
    switch (m_report.totals) {
    case Totals::beforeFirstPage:
        // The totals are awaited, so m_totals is already filled when this task ends. Nothing reads
        // self after the wait; fetchTotals makes its own check.
        p.beforeRefresh = [self]() -> QCoro::Task<void> {
            if (self)
                co_await self->fetchTotals();
        };
        break;
    case Totals::afterFirstPage:
        // Here the rows do not wait: the footer is drawn from the totals at hand and again once
        // setTotals has the new ones.
        p.afterRefresh = [self] {
            if (self)
                self->fetchTotals(); // not awaited
        };
        break;
    case Totals::none:
        break;
    }
    // Set in all three cases. With Totals::none nothing here fetches, so the footer reads whatever
    // setTotals last stored, and 0 for a missing field.
    p.columnTotalCallback = [self](const DataColumn &c) -> double {
        return self ? ReportColumns::footerTotal(self->m_totals, c.field) : 0;
    };
    p.onRowDoubleTapColumn = [self](const DataRowPtr &row, int, const DataColumnPtr &column) {
        if (self && row)
            self->openRow(row, column);
    };
    // Comes last, so a derived form sees the finished parameters and can replace any of the
    // settings above.
    setUpReportGrid(p);
}
