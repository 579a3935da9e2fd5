#pragma once

#include "model/report_model.h"
#include "pages/report/filter_panel.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// The filter panel of the reports: the desktop report forms open it as a floating window, the
// phone report pages as a drawer. It edits a working copy of the report's filter record; only its
// search buttons write the copy into the record, and its reset button empties the record itself.
class ReportFilter : public FilterPanel
{
    Q_OBJECT
public:
    using Record = std::shared_ptr<ReportDrawerData>;

    // `record` is the report model's filter (shared with the models that read it); `prefsKey` is
    // where the report reads its remembered filter.
    ReportFilter(Record record, QString prefsKey, QWidget *parent = nullptr);
    ~ReportFilter() override;

    // Opens the panel: a floating window `width` wide on the desktop (0: the window's own width),
    // a drawer on the phone. True
    // after a search button or reset (the report reloads), false when it was closed without an
    // answer.
    static QCoro::Task<bool> show(Record record, QString prefsKey, int width = 420);

    // Writes the working copy into the record and closes with true.
    void doFilter();
    // As doFilter, then remembers the record under the key.
    void rememberFilter();
    // Empties the record itself, closes with true and forgets the remembered filter.
    void clearFilter();

protected:
    void collectTexts() override;
    void redraw() override;

private:
    QCoro::Task<void> initFilter();
    void apply();

    struct Impl;
    std::unique_ptr<Impl> d;
};
