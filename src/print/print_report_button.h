#pragma once

#include "widgets/button/ex_icon_button.h"
#include "widgets/screen/window_state.h"

class FormGridController;

// The "打印" button of a report or list form: opens the print preview of the grid's rows under
// the given title in a window filling the main window. Until the report print layout lands the
// preview names the title and the number of rows, and closes again.
class PrintReportButton : public ExIconButton
{
    Q_OBJECT
public:
    struct Params
    {
        FormGridController *controller = nullptr; // outlives the button, as the form owns both
        QString title;
    };

    explicit PrintReportButton(Params params, QWidget *parent = nullptr);
};

// The preview window the button opens.
class PrintReportForm : public WindowState
{
    Q_OBJECT
public:
    PrintReportForm(QString title, int rowCount, QWidget *parent = nullptr);

    const QString &reportTitle() const { return m_title; }
    int rowCount() const { return m_rowCount; }

protected:
    QWidget *title() override;
    QWidget *body() override;

private:
    QString m_title;
    int m_rowCount = 0;
};
