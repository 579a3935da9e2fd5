#pragma once

#include "forms/list_form_base.h"
#include "forms/report/report_groups.h"
#include "model/report_model.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "widgets/date/date_scope_combo.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CheckBoxList;
class FilterButton;
class PrintReportButton;

// The frame of the desktop report forms: the report's filter (remembered by the filter panel's
// remember button, its period always reset to the last 30 days at opening), a tool bar with the
// period combo, the filter button, the spreadsheet export and print, and a paged grid sorted on
// the server whose footer reads a separate totals answer. A title click reloads page 1 sorted on
// the server without asking the totals again. Widget names follow ListFormBase's prefix:
// "<prefix>Period", "<prefix>Filter".
class ReportFormBase : public ListFormBase
{
    Q_OBJECT
public:
    // When the totals are asked on a reload that is not a title click.
    enum class Totals
    {
        beforeFirstPage, // awaited before page 1, so that the first page's shares use them
        afterFirstPage,  // right after page 1, not awaited
        none             // the form sets them itself (with each page, or never)
    };

    struct ReportSetup
    {
        Setup grid; // page size 50 and the row-number column unless set otherwise
        // Where the filter is remembered; empty for a form without a filter panel.
        QString filterKey;
        int filterWidth = 420; // 0: the floating window's own width
        Totals totals = Totals::afterFirstPage;
        bool sumFooter = true;
    };

    ~ReportFormBase() override;

    ReportModel &reportModel() const { return *m_model; }
    ReportDrawerData &filter() const { return *m_model->drawerData; }
    const QString &filterKey() const { return m_report.filterKey; }
    // The latest totals answer; empty until one came, and after a failure.
    const Json &totals() const { return m_totals; }
    // None until the form added them.
    DateScopeCombo *periodCombo() const { return m_period; }
    FilterButton *filterButton() const { return m_filterButton; }
    PrintReportButton *printButton() const { return m_print; }

    // Loads page 1 again, with new totals.
    void reload();
    // The filter and its period too, beside what every list form takes over.
    void takeOver(TabForm &old) override;
    // The filter panel on the form's filter; reloads and redraws when it answers true.
    QCoro::Task<bool> openFilterPanel();

protected:
    // Opens the filter remembered under setup.filterKey (or keeps a fresh one), then sets the
    // last 30 days.
    ReportFormBase(ReportSetup setup, std::shared_ptr<ReportModel> model, QWidget *parent = nullptr);

    // The period combo on the filter's start and end; a new period reloads and redraws. params
    // gives the form's own width, count and kind; its dates and callback are the frame's.
    void addPeriodCombo(DateScopeCombo::Params params = {});
    void addFilterButton();
    // Export and print under title; the print's lines under the title, when given.
    void addReportExportAndPrint(const QString &title, std::optional<QStringList> headerLines = std::nullopt);

    // The row of grouping boxes under the tool bar ("<prefix>GroupRow", the boxes "<prefix>Groups"),
    // ticked as groups; a tick writes the ticked groups there in tick order, calls changed (when
    // given) and reloads. Answers the boxes.
    CheckBoxList *addGroupRow(QStringList labels, QList<int> &groups, std::function<void()> changed = {},
                              ReportGroups::Look look = {});

    // One page of rows: the form's request and its work on the rows.
    virtual QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                                     std::optional<bool> ascending) = 0;
    // The totals answer (an empty object on failure); the frame keeps it and redraws.
    virtual QCoro::Task<Json> loadTotals();
    // A double click on a row, not on the row-number column; column is the clicked one.
    virtual void openRow(const DataRowPtr &row, const DataColumnPtr &column);
    // The form's own part of the grid's params, after the frame's.
    virtual void setUpReportGrid(FormGrid::Params &p);
    // Follows a change of period, filter or totals: the period combo, the footer. A form adds
    // its own parts and calls this.
    virtual void redraw();

    // Totals the form has from elsewhere (with a page); redraws.
    void setTotals(Json totals);

private:
    void setUpGrid(FormGrid::Params &p) final;
    QCoro::Task<void> fetchTotals();
    void refreshFooter();

    ReportSetup m_report;
    std::shared_ptr<ReportModel> m_model;
    Json m_totals = Json::object();
    DateScopeCombo *m_period = nullptr;
    FilterButton *m_filterButton = nullptr;
    PrintReportButton *m_print = nullptr;
    LifeGuard m_life;
};
