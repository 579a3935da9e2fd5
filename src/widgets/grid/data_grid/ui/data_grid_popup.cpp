/*
 * Builds the filter dialog around a second, smaller grid. openDataGridFilterPopup creates the
 * filter state, takes columns, rows and callbacks from it, and hands them to a DataGridPopup
 * together with ownership of that state. The callbacks and the header's buttons reach the state
 * through a raw pointer, so the popup has to delete its grid before it lets the state go. Closing
 * runs through one shared function that finds the panel by a guarded pointer, filled in once the
 * panel exists.
 */
#include "widgets/grid/data_grid/ui/data_grid_popup.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/data_grid/manager/filter_popup_state.h"
#include "widgets/grid/data_grid/ui/data_grid.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// The one filter popup open now.
QPointer<DataGridPopup> &openPopup()
{
    // The QPointer turns null by itself when the popup is deleted, so nothing has to reset it on
    // close.
    static QPointer<DataGridPopup> popup;
    return popup;
}
} // namespace

DataGridFilterPopupHeader::DataGridFilterPopupHeader(FilterPopupState &state, const DataGridStyleConfig &style,
                                                     std::function<void()> close, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("dataGridFilterPopupHeader"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Scrolled by the wheel; the grid draws no toolkit scroll bars.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    auto button = [&](int glyph, QColor color, std::function<void()> onPressed) {
        ExIconButton::Params p;
        p.icon = glyph;
        p.iconSize = style.iconSize;
        // An invalid colour is passed on as unset rather than as a colour.
        p.iconColor = color.isValid() ? std::optional<QColor>(color) : std::nullopt;
        p.onPressed = std::move(onPressed);
        auto *b = new ExIconButton(p);
        layout->addWidget(b);
        return b;
    };
    // The button handlers keep this pointer, so the state must outlive the header.
    FilterPopupState *s = &state;
    m_add = button(kAddGlyph, style.iconColor, [s] { s->addFilterRow(); });
    m_add->setObjectName(QStringLiteral("addFilterRow"));
    m_remove = button(kRemoveGlyph, style.iconColor, [s] { s->removeFilterRows(); });
    m_remove->setObjectName(QStringLiteral("removeFilterRows"));
    m_clear = button(kClearGlyph, QColor::fromRgba(kClearColor), [s, close] { s->clearFilterRows(close); });
    m_clear->setObjectName(QStringLiteral("clearFilterRows"));
    layout->addStretch(1);
    // QScrollArea::setWidget switches the widget's autoFillBackground on, so switching it off has
    // to come after this call.
    setWidget(row);
    // The grid's own background shows through.
    row->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

QSize DataGridFilterPopupHeader::sizeHint() const
{
    // Gives the row's full size, where QScrollArea's own hint would be capped; with no widget set
    // the result is the invalid size (-1, -1).
    const QSize inner = widget() ? widget()->sizeHint() : QSize();
    return QSize(inner.width(), inner.height());
}

// The radius is copied here because the body moves the configuration out of params.
DataGridPopup::DataGridPopup(Params params, std::shared_ptr<void> keep, QWidget *parent)
    : QWidget(parent), m_keep(std::move(keep)), m_radius(params.configuration.style.gridBorderRadius)
{
    setObjectName(QStringLiteral("dataGridPopup"));
    // The default 600 by 450 gives a box of 602 by 450, and the grid is given all of it.
    const QSize box(int(params.width + 2), int(params.height));
    setFixedSize(box);
    DataGridSettings settings;
    settings.columns = std::make_shared<std::vector<DataColumnPtr>>(std::move(params.columns));
    settings.rows = std::make_shared<std::vector<DataRowPtr>>(std::move(params.rows));
    settings.configuration = std::move(params.configuration);
    settings.mode = DataGridMode::Popup;
    settings.callbacks = std::move(params.callbacks);
    m_grid = new DataGrid(std::move(settings), nullptr, this, params.scheduler);
    m_grid->setGeometry(QRect(QPoint(0, 0), box));
}

// Members are destroyed before ~QWidget deletes the children, so without this explicit call m_keep
// would be released while the child grid was still alive.
DataGridPopup::~DataGridPopup()
{
    // The grid's callbacks talk to what m_keep holds: the grid goes first.
    dropGrid();
}

// Deleting the grid also nulls the QPointer, so a second call, such as the destructor's after the
// owner went away, deletes null and does nothing.
void DataGridPopup::dropGrid()
{
    delete m_grid.data();
}

void DataGridPopup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, m_radius > 0);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(path, currentTheme().dialog.dialogBackground);
}

void DataGridPopup::mousePressEvent(QMouseEvent *event)
{
    // A press on the dialog is never a tap on the barrier around it.
    event->accept();
}

// A popup whose route is already closed counts as none even while its widget still exists, so
// another one can be opened without waiting for the deletion.
DataGridPopup *currentDataGridFilterPopup()
{
    DataGridPopup *p = openPopup();
    const DialogRoute *route = p ? DialogRoute::of(p) : nullptr;
    return route && !route->isClosed() ? p : nullptr;
}

void openDataGridFilterPopup(DataGridStateManager &owner, QWidget *context, const DataColumnPtr &column)
{
    // While a popup is open a further call does nothing, even for another column or another owner
    // grid.
    if (currentDataGridFilterPopup())
        return;
    auto state = std::make_shared<FilterPopupState>(owner, column);
    FilterPopupState *raw = state.get();
    const DataGridConfiguration configuration = raw->popupConfiguration();
    // The callbacks are made before the panel, so they share this holder; until it is filled, or
    // after the panel is deleted, close does nothing.
    auto panelRef = std::make_shared<QPointer<QWidget>>();
    auto close = [panelRef] {
        if (*panelRef)
            popDialog(*panelRef);
    };

    DataGridPopup::Params params;
    params.columns = raw->popupColumns();
    params.rows = raw->startRows();
    params.configuration = configuration;
    params.callbacks = raw->popupCallbacks();
    // A choice in the popup's grid closes the dialog before the popup hears of it.
    auto selected = params.callbacks.onSelected;
    // The earlier handler was copied out first because this assignment replaces it; it may be
    // empty, hence the test.
    params.callbacks.onSelected = [selected, close](const DataGridOnSelectedEvent &e) {
        close();
        if (selected)
            selected(e);
    };
    const DataGridStyleConfig style = configuration.style;
    params.callbacks.createHeader = [raw, style, close](DataGridStateManager &) -> QWidget * {
        return new DataGridFilterPopupHeader(*raw, style, close);
    };
    params.width = FilterPopupState::kWidth;
    params.height = FilterPopupState::kHeight;
    params.scheduler = &owner.scheduler();

    auto *page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    if (context)
        page->setLayoutDirection(context->layoutDirection());
    // Ownership of the state moves into the panel here; raw stays valid for as long as the panel
    // holds it.
    auto *panel = new DataGridPopup(std::move(params), std::move(state));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(40, 24, 40, 24);
    grid->addWidget(panel, 0, 0, Qt::AlignCenter);
    *panelRef = panel;
    // The owner grid going away takes the popup with it: nothing may filter a grid that is gone.
    QObject::connect(&owner, &QObject::destroyed, panel, [panel] {
        // The panel is the connection's context, so the connection ends if the panel is deleted
        // first. The grid goes before the dialog is popped, so it can't call back during the
        // closing.
        panel->dropGrid();
        popDialog(panel);
    });
    DialogRoute *route = DialogRoute::open(page, panel, {true, currentTheme().dialog.barrier});
    if (route)
        openPopup() = panel;
}
