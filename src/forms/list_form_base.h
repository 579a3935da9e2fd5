#pragma once

#include "util/json.h"
#include "widgets/grid/form_grid.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/module/module_title_bar.h"
#include "widgets/route/form_tab_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class ListFormToolbar;
class PrintReportButton;

// What every small desktop list form shares: a column of the tool bar over one form grid that
// takes the free height, the grid built when the form's tab was added, and the row actions that
// outlive nothing. Each widget is named from the form's prefix ("<prefix>Toolbar",
// "<prefix>Title", "<prefix>Search", "<prefix>Add", "<prefix>Excel", "<prefix>Print", "<prefix>Grid"), the names
// tests find them by. The grid stands below the tool bar, or in the body row when the form has one.
class ListFormBase : public QWidget, public TabForm
{
    Q_OBJECT
public:
    // How a form sets up its grid.
    struct Setup
    {
        QString prefix;
        QString gridKey;
        int pageSize = 50;
        QList<ActionColumn> actionColumns;
    };

    ~ListFormBase() override;

    FormGridController &gridCtrl() { return *m_gridCtrl; }
    // None until the form's tab was added.
    FormGrid *grid() const { return m_grid; }
    const std::vector<DataColumnPtr> &tabCols() const { return m_tabCols; }
    // None until the form added it.
    ListFormToolbar *toolbar() const { return m_toolbar; }
    // None until the form added it.
    SearchEditor *searchEditor() const { return m_search; }
    // What the last search asked for.
    const QString &searchText() const { return m_searchText; }

    // Builds the grid, once.
    void tabAdded() override;
    // The search text, and the grid's place once the new grid has loaded.
    void takeOver(TabForm &old) override;

protected:
    ListFormBase(Setup setup, QWidget *parent = nullptr);

    // The form's prefix of widget names.
    const QString &objectNamePrefix() const { return m_setup.prefix; }

    // Puts the tool bar under the module's title at the top of the form; the form then adds its tools.
    ListFormToolbar *addToolbar(ModuleTitleBar::Params title);
    // The same with the form's own title (taken over) in place of the module's title bar.
    ListFormToolbar *addToolbar(QWidget *title);
    // A row under the tool bar taking the free height ("<prefix>Body"): a side panel the form
    // puts in it while setting up the grid stands left of the grid.
    QWidget *addBody();
    // The search field in the tool bar ("<prefix>Search"): a search keeps its text (searchText),
    // then runs onSearch while the form lives.
    void addSearch(SearchEditor::Params params, std::function<void()> onSearch);
    // The spreadsheet export and the print preview of the grid, both under title.
    PrintReportButton *addExportAndPrint(const QString &title);
    // The "新增" button, running onAdd while the form lives.
    void addAddButton(std::function<void()> onAdd);

    // Fills the form's own part of the grid's params: the loader, the actions, the styles. The
    // columns, the controller, the layout key, the page size, the select mode and the action
    // columns are set already.
    virtual void setUpGrid(FormGrid::Params &p) = 0;
    // A double tap and the modify column open the row, the delete column (when remove is given)
    // deletes it; neither is awaited, and neither runs once the form went.
    void setRowActions(FormGrid::Params &p, std::function<void(DataRowPtr)> open,
                       std::function<void(DataRowPtr)> remove = {});
    // The grid's page loader over form's own loader (a member such as &Form::loadPage taking the
    // page, then the page size and/or the sort field and order as it needs them): a reload still
    // under way when the tab closes gets an empty page instead of reaching a form that went.
    template <typename Form, typename Load>
    static FormGridLoader guardedLoader(Form *form, Load load);

    std::unique_ptr<FormGridController> m_gridCtrl;
    std::vector<DataColumnPtr> m_tabCols;

private:
    ListFormToolbar *placeToolbar(ListFormToolbar *toolbar);

    Setup m_setup;
    ListFormToolbar *m_toolbar = nullptr;
    SearchEditor *m_search = nullptr;
    QString m_searchText;
    QWidget *m_body = nullptr;
    FormGrid *m_grid = nullptr;
    std::optional<FormGrid::Place> m_startPlace;
};

template <typename Form, typename Load>
FormGridLoader ListFormBase::guardedLoader(Form *form, Load load)
{
    using Sort = std::optional<QString>;
    using Order = std::optional<bool>;
    // Nothing of the closure is read after the first await: the grid may drop its loader meanwhile.
    return [self = QPointer<Form>(form), load](int page, int pageSize, Sort sort,
                                               Order ascending) -> QCoro::Task<FormGridPage> {
        if (!self)
            co_return FormGridPage(QList<Json>());
        Form &f = *self;
        if constexpr (std::is_invocable_v<Load, Form &, int, int, Sort, Order>)
            co_return co_await std::invoke(load, f, page, pageSize, std::move(sort), ascending);
        else if constexpr (std::is_invocable_v<Load, Form &, int, Sort, Order>)
            co_return co_await std::invoke(load, f, page, std::move(sort), ascending);
        else if constexpr (std::is_invocable_v<Load, Form &, int, int>)
            co_return co_await std::invoke(load, f, page, pageSize);
        else
            co_return co_await std::invoke(load, f, page);
    };
}
