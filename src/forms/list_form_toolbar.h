#pragma once

#include "widgets/module/module_title_bar.h"

#include <QString>
#include <QWidget>

#include <functional>

class FormGridController;
class PrintReportButton;
class QHBoxLayout;

// The tool bar over a desktop list form's grid: the module's title bar taking the free width,
// then the form's tools from left to right, each under the name tests find it by.
class ListFormToolbar : public QWidget
{
    Q_OBJECT
public:
    ListFormToolbar(ModuleTitleBar::Params title, const QString &titleName, QWidget *parent = nullptr);
    // A form's own title (taken over) in place of the module's title bar.
    ListFormToolbar(QWidget *title, const QString &titleName, QWidget *parent = nullptr);

    // None when the form gave its own title.
    ModuleTitleBar *titleBar() const { return m_title; }

    // Appends w, named name; answers w.
    template <class W> W *add(W *w, const QString &name)
    {
        addTool(w, name);
        return w;
    }
    // The spreadsheet export and the print preview of the grid, both under title.
    void addExport(FormGridController *controller, const QString &title, const QString &name);
    PrintReportButton *addPrint(FormGridController *controller, const QString &title, const QString &name);
    // The "新增" button.
    void addAddButton(std::function<void()> onAdd, const QString &name);

private:
    void addTool(QWidget *w, const QString &name);

    QHBoxLayout *m_line = nullptr;
    ModuleTitleBar *m_title = nullptr;
};
