#pragma once

#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/data_grid/model/data_row.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class FormGridController;

// The "打印" button of a report or list form: opens the report print window over the grid's
// rows, or over the rows the form gives at the press, in a window filling the main window.
class PrintReportButton : public ExIconButton
{
    Q_OBJECT
public:
    struct Params
    {
        FormGridController *controller = nullptr; // outlives the button, as the form owns both
        QString title;
        // Lines printed under the title (a period, a statement's balances).
        std::optional<QStringList> headerLines;
        // The rows to print instead of those the grid holds, asked for at each press.
        std::function<QCoro::Task<std::vector<DataRowPtr>>()> getReportRows;
        // The recipient the mail button proposes.
        std::optional<QString> email;
    };

    explicit PrintReportButton(Params params, QWidget *parent = nullptr);

    const Params &reportParams() const { return m_report; }
    // Read at the next press.
    void setTitle(const QString &title) { m_report.title = title; }
    void setHeaderLines(std::optional<QStringList> lines) { m_report.headerLines = std::move(lines); }
    void setEmail(std::optional<QString> email) { m_report.email = std::move(email); }

private:
    QCoro::Task<void> open();

    Params m_report;
};
