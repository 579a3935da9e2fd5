#pragma once

#include "model/statement_list_model.h"
#include "pages/report/filter_panel.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// The filter panel of the statement lists. It edits working copies of the model's filter record;
// only its three buttons write the record the model holds. An empty save key hides remember.
class StatementFilter : public FilterPanel
{
    Q_OBJECT
public:
    StatementFilter(StatementListModel *model, QString saveKey, QWidget *parent = nullptr);
    ~StatementFilter() override;

    // Opens the panel: a floating window on the desktop, a drawer on the phone. True after apply,
    // remember or reset (the list reloads), false when it was closed with its close button.
    static QCoro::Task<bool> show(StatementListModel *model, QString saveKey, int width = 420);

    // Copies the record into the working state and redraws.
    void initFilter();
    // Writes the working state into the record and closes with true.
    void doFilter();
    // Sets the working state to the defaults.
    void clearFilter();

protected:
    void collectTexts() override;
    void redraw() override;

private:
    // Writes the working state into the model's record.
    void apply();

    struct Impl;
    std::unique_ptr<Impl> d;
};
