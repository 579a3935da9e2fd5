/*
 * Gives list forms a common frame: a column with a toolbar, an optional body and a grid that is
 * made only when the form gets its tab. A toolbar has to be added before the search box, the
 * export and print buttons or the add button, since these go into it. The body, the columns and
 * any state taken over from an older form have to be in place before tabAdded, which reads them
 * once. Object names all start with the prefix from the setup.
 */
#include "forms/list_form_base.h"

#include "forms/list_form_toolbar.h"
#include "widgets/editor/text_editor.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

ListFormBase::ListFormBase(Setup setup, QWidget *parent)
    : QWidget(parent), m_gridCtrl(std::make_unique<FormGridController>()), m_setup(std::move(setup))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(8);
}

ListFormBase::~ListFormBase()
{
    // The grid points at the controller, which goes with the members.
    delete m_grid;
}

ListFormToolbar *ListFormBase::addToolbar(ModuleTitleBar::Params title)
{
    return placeToolbar(new ListFormToolbar(std::move(title), m_setup.prefix + QStringLiteral("Title"), this));
}

ListFormToolbar *ListFormBase::addToolbar(QWidget *title)
{
    return placeToolbar(new ListFormToolbar(title, m_setup.prefix + QStringLiteral("Title"), this));
}

ListFormToolbar *ListFormBase::placeToolbar(ListFormToolbar *toolbar)
{
    m_toolbar = toolbar;
    m_toolbar->setObjectName(m_setup.prefix + QStringLiteral("Toolbar"));
    layout()->addWidget(m_toolbar);
    return m_toolbar;
}

// The body takes all the height the toolbar leaves. Its line is horizontal and tabAdded appends
// the grid, so widgets put in earlier stand before the grid.
QWidget *ListFormBase::addBody()
{
    m_body = new QWidget(this);
    m_body->setObjectName(m_setup.prefix + QStringLiteral("Body"));
    auto *line = new QHBoxLayout(m_body);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_body, 1);
    return m_body;
}

// Any onSearch already set in params is replaced. The text is stored before the callback runs, so
// a load started from there can read the new m_searchText.
void ListFormBase::addSearch(SearchEditor::Params params, std::function<void()> onSearch)
{
    const QPointer<ListFormBase> self(this);
    params.onSearch = [self, onSearch = std::move(onSearch)](const QString &searched) {
        if (!self)
            return;
        self->m_searchText = searched;
        onSearch();
    };
    m_search = m_toolbar->add(new SearchEditor(std::move(params)), m_setup.prefix + QStringLiteral("Search"));
}

// Both buttons are tied to the controller, which exists from construction on, so they can be added
// before there is a grid.
PrintReportButton *ListFormBase::addExportAndPrint(const QString &title)
{
    m_toolbar->addExport(m_gridCtrl.get(), title, m_setup.prefix + QStringLiteral("Excel"));
    return m_toolbar->addPrint(m_gridCtrl.get(), title, m_setup.prefix + QStringLiteral("Print"));
}

void ListFormBase::addAddButton(std::function<void()> onAdd)
{
    const QPointer<ListFormBase> self(this);
    m_toolbar->addAddButton(
        [self, onAdd = std::move(onAdd)] {
            if (self)
                onAdd();
        },
        m_setup.prefix + QStringLiteral("Add"));
}

// A double click and the modify action both open the row. Without a remove function onDeleteRow is
// left untouched, whereas open is called unchecked and must be given.
void ListFormBase::setRowActions(FormGrid::Params &p, std::function<void(DataRowPtr)> open,
                                 std::function<void(DataRowPtr)> remove)
{
    const QPointer<ListFormBase> self(this);
    const auto openRow = [self, open = std::move(open)](const DataRowPtr &row, int) {
        if (self)
            open(row);
    };
    p.onRowDoubleTap = openRow;
    p.onModifyRow = openRow;
    if (remove)
        p.onDeleteRow = [self, remove = std::move(remove)](const DataRowPtr &row) {
            if (self)
                remove(row);
        };
}

void ListFormBase::tabAdded()
{
    // A second call keeps the existing grid along with its state.
    if (m_grid)
        return;
    FormGrid::Params p;
    // The grid gets its own copy of the list, so columns added to m_tabCols afterwards do not
    // reach it.
    p.columns = std::make_shared<std::vector<DataColumnPtr>>(m_tabCols);
    p.controller = m_gridCtrl.get();
    p.saveConfigKey = m_setup.gridKey;
    p.pageSize = m_setup.pageSize;
    p.mode = DataGridMode::Select;
    p.actionColumns = m_setup.actionColumns;
    // Runs after the defaults above, so a form can override them as well as add its own callbacks.
    setUpGrid(p);
    QWidget *holder = m_body ? m_body : this;
    m_grid = new FormGrid(std::move(p), holder);
    m_grid->setObjectName(m_setup.prefix + QStringLiteral("Grid"));
    // The place is used up here: exchange empties m_startPlace, so it is applied to one grid only.
    if (m_startPlace)
        m_grid->startAt(*std::exchange(m_startPlace, std::nullopt));
    static_cast<QBoxLayout *>(holder->layout())->addWidget(m_grid, 1);
}

// Copies the search text and the grid's place from a form that this one replaces; a form of
// another kind is ignored. It has to run before tabAdded, because the place is read only while the
// grid is being made.
void ListFormBase::takeOver(TabForm &old)
{
    auto *before = dynamic_cast<ListFormBase *>(&old);
    if (!before)
        return;
    m_searchText = before->m_searchText;
    // Set as the program's text: it reports no search, the first load reads it.
    if (m_search && before->m_search)
        m_search->editor()->setText(before->m_search->text());
    // A form whose tab was never added has no grid, and the new one then starts at its usual
    // place.
    if (before->m_grid)
        m_startPlace = before->m_grid->place();
}
