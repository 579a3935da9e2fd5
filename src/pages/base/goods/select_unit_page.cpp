/*
 * Shows the units page by page and returns the one the user picks, with its packages marked. The
 * page works on two sets of data: m_units, the loaded rows, and m_selectUnit, its own copy of the
 * chosen unit, which becomes the answer; a change to the chosen row has to reach both. The model's
 * unit is only read, to learn which packages would be given up and must pass the stock question
 * first. Taps go through _selectUnitProcess(), then redraw() rebuilds header and rows, and
 * finish() closes the page with the result. m_busy admits one waiting action at a time, and after
 * each wait a QPointer tells whether the page still exists.
 */
#include "pages/base/goods/select_unit_page.h"

#include "model/goods_info_model.h"
#include "model/stock_model.h"
#include "model/unit_model.h"
#include "pages/base/goods/select_spec_page.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/mouse/desktop_keyboard_press.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr qreal kTitleSize = 15.6;
constexpr qreal kTextSize = 14.2;
constexpr qreal kSmallSize = 12;
constexpr int kHeaderHeight = 50;
constexpr int kButtonHeight = 34;
constexpr int kPadding = 12;
constexpr int kGap = 8;
constexpr int kListHeight = 460;
// The column shares of the edit button, the unit's name and its packages.
constexpr int kEditShare = 3;
constexpr int kNameShare = 5;
constexpr int kSpecShare = 14;

constexpr int kCloseGlyph = 0xE620;
constexpr int kSearchGlyph = 0xE77C;
constexpr int kAddGlyph = 59104;
constexpr int kEditGlyph = 58945;
constexpr int kSaveGlyph = 0xE61A;

// A missing type counts as 0, one of the kinds that close the page on a tap.
qint64 kindOf(const UnitData &unit)
{
    return unit.unitType.optional().value_or(0);
}

// A copy made through the record's JSON form, as the unit travels to and from the server.
UnitData copyOf(const UnitData &unit)
{
    Result<UnitData> copy = UnitData::fromJson(unit.toJson());
    // If the JSON form cannot be read back, a plain copy is used, so the caller gets a unit in
    // either case.
    return copy ? *copy : unit;
}

// An unset id finds nothing, even when a package has no id either. The pointer leads into the
// unit's own list and holds only until that list changes.
UnitDataSpecList *specById(UnitData &unit, std::optional<qint64> id)
{
    for (UnitDataSpecList &spec : unit.specList)
        if (id && spec.id.optional() == id)
            return &spec;
    return nullptr;
}

bool anyMarked(const UnitData &unit)
{
    return std::any_of(unit.specList.cbegin(), unit.specList.cend(),
                       [](const UnitDataSpecList &s) { return s.select; });
}

ExIconButton *headerIcon(const QString &name, int glyph, const QString &text, std::function<void()> onPressed)
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 20;
    p.color = theme.primary;
    // An empty text leaves the button with its icon alone; the save button is the one that passes
    // a text.
    if (!text.isEmpty())
        p.text = plainLabel(text, kTextSize, theme.primary);
    p.height = kButtonHeight;
    p.padding = QMargins(6, 0, 6, 0);
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

QLabel *headLabel(const QString &text)
{
    QLabel *l = plainLabel(text, kTextSize, currentTheme().page.secondaryText);
    return l;
}

} // namespace

// The copy keeps marks made here away from the caller's unit until the page returns its answer.
SelectUnitPage::SelectUnitPage(const UnitData &current, GoodsInfoModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_selectUnit(copyOf(current))
{
    setObjectName(QStringLiteral("selectUnitPage"));
    auto *body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, kPadding);
    m_column->setSpacing(0);

    // Row 1 is the header, rebuilt with the search text; row 2 the column heads.
    m_header = new QWidget;
    m_column->addWidget(m_header);
    auto *heads = new QWidget;
    heads->setObjectName(QStringLiteral("unitHeads"));
    auto *headRow = new QHBoxLayout(heads);
    headRow->setContentsMargins(kPadding, kGap, kPadding, kGap);
    headRow->setSpacing(kGap);
    // The heads use the same shares, margins and spacing as buildRow(), which keeps the columns
    // aligned. With 1100 pixels to share out, 3, 5 and 14 parts give about 150, 250 and 700.
    headRow->addWidget(headLabel(tt(QStringLiteral("改"))), kEditShare);
    headRow->addWidget(headLabel(tt(QStringLiteral("单位名称"))), kNameShare);
    headRow->addWidget(headLabel(tt(QStringLiteral("规格明细"))), kSpecShare);
    m_column->addWidget(heads);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("unitList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setMinimumHeight(kListHeight);
    m_list = new QWidget;
    m_list->setAutoFillBackground(true);
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Window, currentTheme().page.card);
    m_list->setPalette(listPalette);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    m_scroll->setWidget(m_list);
    m_column->addWidget(m_scroll, 1);
    // The next page comes when the list is scrolled to its end.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { _listenScroll(v); });

    // On the desktop the panel takes the focus once shown, so the Page keys scroll the list.
    auto *keys = new DeskTopKeyboardPress(body, [this](QWidget *, QKeyEvent *event) {
        const bool down = event->key() == Qt::Key_PageDown;
        if (!down && event->key() != Qt::Key_PageUp)
            return KeyEventResult::Ignored;
        // Only the press scrolls, but the release is reported as handled too, so neither half of
        // the keystroke travels on.
        if (event->type() == QEvent::KeyPress) {
            QScrollBar *bar = m_scroll->verticalScrollBar();
            bar->setValue(bar->value() + (down ? bar->pageStep() : -bar->pageStep()));
        }
        return KeyEventResult::Handled;
    });
    keys->setObjectName(QStringLiteral("unitKeys"));
    // Focus is set by showEvent() instead, and only on the desktop.
    keys->setAutofocus(false);
    m_keys = keys;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(keys);

    // Draws the header and an empty list first; the rows follow when the first page arrives. The
    // scroll bar and column must exist by now, since both calls use them.
    redraw();
    load(true);
}

SelectUnitPage::~SelectUnitPage() = default;

QCoro::Task<std::optional<UnitData>> SelectUnitPage::open(const UnitData &current, GoodsInfoModel &model)
{
    auto *page = new SelectUnitPage(current, model);
    ScaffoldDialogArgs args;
    args.width = kWidth;
    // A stray click beside the panel would lose the marks on the desktop.
    args.barrierDismissible = !DialogEnv::desktopMode();
    co_return routeResult<UnitData>(co_await showScaffoldDialog(page, std::move(args)));
}

QWidget *SelectUnitPage::row(int index) const
{
    // Any position outside the drawn rows gives null, so callers may probe past the end.
    return index >= 0 && index < m_rows.size() ? m_rows[index].row : nullptr;
}

QWidget *SelectUnitPage::editButton(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows[index].edit : nullptr;
}

QList<ExButton *> SelectUnitPage::chips(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows[index].chips : QList<ExButton *>();
}

bool SelectUnitPage::isChosen(const UnitData &unit) const
{
    // A unit without an id is never the chosen one; otherwise two units lacking ids would match
    // each other.
    return unit.id.optional() && unit.id.optional() == m_selectUnit.id.optional();
}

// Loaded rows come with their own marks. For the chosen unit those are replaced by the marks held
// in m_selectUnit, and a package unknown there is left unmarked. It runs after each page, as the
// chosen unit may turn up on any of them.
void SelectUnitPage::markChosenRow()
{
    for (UnitData &unit : m_units) {
        if (!isChosen(unit))
            continue;
        for (UnitDataSpecList &spec : unit.specList) {
            const UnitDataSpecList *chosen = specById(m_selectUnit, spec.id.optional());
            spec.select = chosen && chosen->select;
        }
    }
}

QCoro::Task<void> SelectUnitPage::load(bool reset)
{
    // No page number means there is nothing to load now, and the call ends without touching the
    // list.
    const std::optional<int> page = m_paging.start(reset);
    if (!page)
        co_return;
    if (reset) {
        // The rows go before the wait, so a tap during the request cannot hit a unit of the
        // previous search.
        m_units.clear();
        redraw();
    }
    const QPointer<SelectUnitPage> self(this);
    UnitModel::ListOptions options;
    options.pageSize = kPageSize;
    options.q = m_search;
    QList<UnitData> units = co_await UnitModel::loadList(*page, options);
    if (!self)
        co_return;
    // The rows are used only if the paging still accepts the answer. A reset pending in the paging
    // state is then carried out below by loading again from the start.
    if (m_paging.arrived()) {
        m_paging.advance(int(units.size()));
        m_units.append(units);
        markChosenRow();
        redraw();
    }
    if (m_paging.takeReset())
        co_await load(true);
}

void SelectUnitPage::_listenScroll(int value)
{
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    // Reacts only at the very end: with a maximum of 900, a value of 899 does nothing and 900 asks
    // for the next page. The two flags stop repeated requests while the bar rests there.
    if (value < bar->maximum() || m_paging.loading || m_paging.noMore)
        return;
    load(false);
}

// Makes a unit the chosen one and returns true if the tap may go on. False means that the user
// kept the stock or that the page is gone, so callers check their own pointer before using
// members. The unit is taken by value because the rows may be reloaded while a question is open.
QCoro::Task<bool> SelectUnitPage::_selectUnitProcess(UnitData unit)
{
    const QPointer<SelectUnitPage> self(this);
    const UnitData current = m_model.selectUnit();
    // Compared with the goods' unit in the model, not with the choice made here, so the question
    // concerns what the goods would really lose.
    if (unit.id.optional() != current.id.optional()) {
        // Giving up the goods' unit gives up every package of it; one that still has stock asks.
        for (const UnitDataSpecList &spec : current.specList) {
            const bool keep = co_await StockModel::checkGoodsSkuStockQuit(
                m_model.goodsInfo.id, m_model.goodsInfo.name.value_or(QString()), spec.name,
                current.name.value_or(QString()), spec.id.optional());
            if (!self)
                co_return false;
            // The first refusal ends it before any mark has been changed, so nothing has to be
            // undone.
            if (keep)
                co_return false;
        }
    }
    if (!isChosen(unit)) {
        // Must come before m_selectUnit is replaced, because isChosen() finds the old row through
        // it.
        for (UnitData &u : m_units)
            if (isChosen(u))
                for (UnitDataSpecList &spec : u.specList)
                    spec.select = false;
        // A newly chosen unit starts with its default package alone: with packages 5 and 6 and
        // default 5, only 5 is marked, whatever marks it was loaded with.
        for (UnitDataSpecList &spec : unit.specList)
            spec.select = spec.id.optional() == unit.defaultSpecId.optional();
        m_selectUnit = copyOf(unit);
        // The row gets the same marks as the copy, or the redraw would show other packages than
        // the page returns.
        for (UnitData &u : m_units)
            if (u.id.optional() == unit.id.optional())
                u = unit;
    }
    co_return true;
}

QCoro::Task<void> SelectUnitPage::tapRow(int index)
{
    if (m_busy || index < 0 || index >= m_units.size())
        co_return;
    m_busy = true;
    const QPointer<SelectUnitPage> self(this);
    const bool allowed = co_await _selectUnitProcess(m_units[index]);
    if (!self)
        co_return;
    m_busy = false;
    if (!allowed)
        co_return;
    // Drawn even when the page closes next, so the choice is visible until then.
    redraw();
    const qint64 kind = kindOf(m_selectUnit);
    // These kinds need no choice of packages, so the tap on the row is already the answer; other
    // kinds wait for chips and the save button.
    if (kind == 0 || kind == 1)
        finish(m_selectUnit);
}

QCoro::Task<void> SelectUnitPage::tapChip(int index, int specIndex)
{
    if (m_busy || index < 0 || index >= m_units.size() || specIndex < 0 || specIndex >= m_units[index].specList.size())
        co_return;
    // A copy, because the row can be replaced during the wait; the ids taken from it find the unit
    // and package again.
    const UnitData unit = m_units[index];
    const std::optional<qint64> specId = unit.specList[specIndex].id.optional();
    const qint64 chosenKind = kindOf(m_selectUnit);
    // Refused before any stock question: for a unit already chosen, only kind 2 may drop its
    // default package.
    if (isChosen(unit) && specId == m_selectUnit.defaultSpecId.optional() && chosenKind != 2) {
        uiToast(ttArgs(QStringLiteral("%s单位必须选择默认规格！"), {UnitType::getTypeName(chosenKind)}));
        co_return;
    }
    // Must be read before _selectUnitProcess(), which makes the tapped unit the chosen one.
    const bool wasChosen = isChosen(unit);
    m_busy = true;
    const QPointer<SelectUnitPage> self(this);
    const bool allowed = co_await _selectUnitProcess(unit);
    if (!self)
        co_return;
    m_busy = false;
    if (!allowed)
        co_return;
    const qint64 kind = kindOf(unit);
    // The tapped chip is not toggled for these kinds: a unit chosen by this tap is returned with
    // its default package marked.
    if (kind == 0 || kind == 1) {
        finish(m_selectUnit);
        co_return;
    }
    // The row may have been replaced meanwhile; its unit is found again by id.
    for (UnitData &u : m_units) {
        if (u.id.optional() != unit.id.optional())
            continue;
        UnitDataSpecList *spec = specById(u, specId);
        const bool isDefault = specId == u.defaultSpecId.optional();
        // The tap that made the unit the chosen one has already marked its default package.
        const bool justMarked = !wasChosen && isDefault;
        // Take kind 2 with packages 5 (default) and 6, not yet chosen. A tap on 6 marks 5 through
        // the choice and then 6 here, giving both. A tap on 5 leaves just 5, as toggling would
        // undo the fresh mark; a second tap on 5 does unmark it. For other kinds the default is
        // left alone.
        if (spec && !(isDefault && kind != 2) && !justMarked)
            spec->select = !spec->select;
        // The whole row is copied back, so the answer carries the marks just drawn. Unmarking asks
        // nothing here; save() puts the stock question.
        m_selectUnit = copyOf(u);
        break;
    }
    redraw();
}

QCoro::Task<void> SelectUnitPage::editUnit(int index)
{
    if (m_busy || index < 0 || index >= m_units.size())
        co_return;
    m_busy = true;
    const QPointer<SelectUnitPage> self(this);
    const QList<UnitData> edited = co_await m_model.specAction(m_units[index], InfoAction::EDIT);
    if (!self)
        co_return;
    m_busy = false;
    // No unit came back, so the row and the choice stay as they are.
    if (edited.isEmpty())
        co_return;
    UnitData unit = edited.first();
    const std::optional<qint64> id = unit.id.optional();
    // After an edit the earlier marks are dropped and the first package alone is marked: three
    // packages become marked, unmarked, unmarked.
    for (int i = 0; i < unit.specList.size(); ++i)
        unit.specList[i].select = i == 0;
    for (UnitData &u : m_units)
        if (u.id.optional() == id)
            u = unit;
    // Without this, save() would return the chosen unit as it was before the edit.
    if (isChosen(unit))
        m_selectUnit = copyOf(unit);
    redraw();
}

QCoro::Task<void> SelectUnitPage::addUnit()
{
    if (m_busy)
        co_return;
    m_busy = true;
    const QPointer<SelectUnitPage> self(this);
    const QList<UnitData> added = co_await m_model.specAction(std::nullopt, InfoAction::ADD);
    if (!self)
        co_return;
    m_busy = false;
    if (added.isEmpty())
        co_return;
    UnitData unit = added.first();
    // The new unit is returned directly with all its packages marked; it is not added to the rows,
    // as the page closes with it.
    for (UnitDataSpecList &spec : unit.specList)
        spec.select = true;
    finish(unit);
}

QCoro::Task<void> SelectUnitPage::askSearch()
{
    if (m_busy)
        co_return;
    m_busy = true;
    const QPointer<SelectUnitPage> self(this);
    const std::optional<QString> text = co_await uiInput(tt(QStringLiteral("请输入查找内容")));
    if (!self)
        co_return;
    m_busy = false;
    // A dismissed input keeps the current search, while an empty text is a valid answer that
    // searches for everything.
    if (!text)
        co_return;
    // Set before loading, since load() puts it into the request and the redrawn header shows it.
    m_search = *text;
    load(true);
}

void SelectUnitPage::clearSearch()
{
    m_search.clear();
    load(true);
}

QCoro::Task<void> SelectUnitPage::save()
{
    if (m_busy)
        co_return;
    // Chips of a kind 2 unit can all be unmarked one by one, so an empty choice is caught here.
    if (!anyMarked(m_selectUnit)) {
        uiToast(tt(QStringLiteral("请先在列表中点选所需单位及规格")));
        co_return;
    }
    m_busy = true;
    const QPointer<SelectUnitPage> self(this);
    const UnitData current = m_model.selectUnit();
    // Asks only about packages the goods uses now and would lose. If 1 and 2 are marked in the
    // model and 2 and 3 here, only 1 is asked about. With another unit chosen, its packages do not
    // match, so each marked one of the old unit is asked about.
    for (const UnitDataSpecList &spec : current.specList) {
        if (!spec.select)
            continue;
        const UnitDataSpecList *chosen = specById(m_selectUnit, spec.id.optional());
        if (chosen && chosen->select)
            continue;
        const bool keep = co_await StockModel::checkGoodsSkuStockQuit(
            m_model.goodsInfo.id, m_model.goodsInfo.name.value_or(QString()), spec.name,
            current.name.value_or(QString()), spec.id.optional());
        if (!self)
            co_return;
        if (keep) {
            // Must be released on this way out as well, or the page would ignore further taps.
            m_busy = false;
            co_return;
        }
    }
    m_busy = false;
    finish(m_selectUnit);
}

void SelectUnitPage::finish(const UnitData &unit)
{
    // The flag is shared with the close button, so the dialog is popped once even if a tap and a
    // close overlap.
    if (m_closed)
        return;
    m_closed = true;
    popDialog(this, QVariant::fromValue(unit));
}

void SelectUnitPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The exchange records the first showing and tells whether it had already happened, so a later
    // show does not pull the focus back to the list.
    if (std::exchange(m_shownOnce, true) || !DialogEnv::desktopMode())
        return;
    // The dialog settles its own focus while it opens; the panel takes it right after.
    QTimer::singleShot(0, m_keys, [keys = m_keys] { keys->setFocus(Qt::OtherFocusReason); });
}

// Builds a fresh header and swaps it in at the top. The button members point into the newest
// header only, so pointers to them must not be kept across a redraw.
void SelectUnitPage::buildHeader(QVBoxLayout *column)
{
    const ThemeData &theme = currentTheme();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("unitHeader"));
    header->setFixedHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(kPadding, 0, kPadding, 0);
    row->setSpacing(kGap);
    m_closeButton = headerIcon(QStringLiteral("unitClose"), kCloseGlyph, QString(), [this] {
        if (!m_closed) {
            m_closed = true;
            popDialog(this);
        }
    });
    row->addWidget(m_closeButton);
    QLabel *title = plainLabel(tt(QStringLiteral("单位规格")), kTitleSize, theme.page.text, QFont::Bold);
    makeScaffoldDragHandle(title);
    row->addWidget(title);
    row->addStretch(1);
    // Cleared first, because the old button goes with the old header and none is built when there
    // is no search.
    m_searchText = nullptr;
    if (!m_search.isEmpty()) {
        ExButton::Params p;
        p.text = m_search;
        p.style = TextStyle{kTextSize, QFont::Normal, theme.primary};
        p.borderColor = theme.primary;
        p.padding = QMargins(10, 0, 10, 0);
        p.height = kButtonHeight;
        p.onPressed = [this] { clearSearch(); };
        auto *b = new ExButton(std::move(p));
        b->setObjectName(QStringLiteral("unitSearchText"));
        row->addWidget(b);
        m_searchText = b;
    }
    m_searchButton = headerIcon(QStringLiteral("unitSearch"), kSearchGlyph, QString(), [this] { askSearch(); });
    row->addWidget(m_searchButton);
    m_addButton = headerIcon(QStringLiteral("unitAdd"), kAddGlyph, QString(), [this] { addUnit(); });
    row->addWidget(m_addButton);
    m_saveButton = headerIcon(QStringLiteral("unitSave"), kSaveGlyph, tt(QStringLiteral("保存")), [this] { save(); });
    row->addWidget(m_saveButton);

    // The old header may own the button whose press led here, as with clearSearch(), so it is
    // retired rather than deleted directly.
    retireLayoutWidget(column, m_header);
    column->insertWidget(0, header);
    m_header = header;
}

// Appends its entry to m_rows itself, so it must be called in unit order on an emptied list;
// otherwise row positions and unit positions drift apart.
QWidget *SelectUnitPage::buildRow(int index)
{
    const ThemeData &theme = currentTheme();
    const UnitData &unit = m_units[index];
    const bool chosen = isChosen(unit);
    auto *rowBox = new QWidget;
    rowBox->setObjectName(QStringLiteral("unitRow"));
    rowBox->setProperty("chosen", chosen);
    if (chosen) {
        // A plain widget does not paint its palette's window colour unless this is on.
        rowBox->setAutoFillBackground(true);
        QPalette pal = rowBox->palette();
        pal.setColor(QPalette::Window, theme.lightPrimary);
        rowBox->setPalette(pal);
    }
    auto *line = new QHBoxLayout(rowBox);
    line->setContentsMargins(kPadding, kGap, kPadding, kGap);
    line->setSpacing(kGap);

    Row r;
    r.row = rowBox;
    r.edit = headerIcon(QStringLiteral("unitEdit"), kEditGlyph, QString(), [this, index] { editUnit(index); });
    line->addWidget(r.edit, kEditShare, Qt::AlignLeft | Qt::AlignVCenter);

    QString name = unit.name.value_or(QString());
    // The second name follows after a comma: "Box" with "Case" reads "Box,Case", and an empty
    // second name adds nothing.
    if (unit.dualName && !unit.dualName->isEmpty())
        name += QLatin1Char(',') + *unit.dualName;
    ExIconButton::Params np;
    auto *nameBox = new QWidget;
    auto *names = new QVBoxLayout(nameBox);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(2);
    QLabel *nameLabel = plainLabel(name, kTextSize, theme.page.text, chosen ? QFont::Bold : QFont::Normal);
    nameLabel->setObjectName(QStringLiteral("unitName"));
    QLabel *kindLabel =
        plainLabel(UnitType::getTypeName(kindOf(unit)), kSmallSize, chosen ? theme.primary : theme.page.secondaryText);
    names->addWidget(nameLabel);
    names->addWidget(kindLabel);
    // The button's content is the whole two-line box, so a tap on either the name or the kind
    // chooses the unit.
    np.text = nameBox;
    np.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    np.padding = QMargins(0, 0, 0, 0);
    np.onPressed = [this, index] { tapRow(index); };
    auto *nameButton = new ExIconButton(std::move(np));
    nameButton->setObjectName(QStringLiteral("unitRowName"));
    line->addWidget(nameButton, kNameShare);

    auto *chipBox = new QWidget;
    auto *wrap = new WrapLayout(kGap, kGap, chipBox);
    for (int s = 0; s < unit.specList.size(); ++s) {
        const UnitDataSpecList &spec = unit.specList[s];
        // Both positions refer to the list as drawn; tapChip() checks them against the current
        // list before use.
        ExButton *chip = specChip(specChipText(spec), spec.select, [this, index, s] { tapChip(index, s); });
        chip->setObjectName(QStringLiteral("unitSpecChip"));
        wrap->addWidget(chip);
        r.chips.append(chip);
    }
    line->addWidget(chipBox, kSpecShare);
    m_rows.append(r);
    return rowBox;
}

void SelectUnitPage::redraw()
{
    buildHeader(m_column);
    // Rows, dividers, footer and the closing stretch all go and are built anew, because a chip's
    // colours and a row's background are fixed when built.
    retireLayoutItems(m_listColumn);
    // Emptied with the widgets, so that row(), editButton() and chips() do not hand out retired
    // ones.
    m_rows.clear();
    const QColor divider = currentTheme().general.divider;
    for (int i = 0; i < m_units.size(); ++i) {
        m_listColumn->addWidget(buildRow(i));
        auto *line = new QWidget;
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, divider);
        line->setPalette(pal);
        m_listColumn->addWidget(line);
    }
    m_footer = plainLabel(ttArgs(QStringLiteral("全部一共%s条记录"), {QString::number(m_units.size())}), kSmallSize,
                          currentTheme().page.secondaryText);
    m_footer->setObjectName(QStringLiteral("unitFooter"));
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setContentsMargins(0, kPadding, 0, kPadding);
    m_listColumn->addWidget(m_footer);
    // Takes up the spare height, so a short list stays at the top instead of spreading over the
    // panel.
    m_listColumn->addStretch(1);
}
