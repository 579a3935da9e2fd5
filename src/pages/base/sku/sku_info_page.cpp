/*
 * Edits the values and the name of a SKU group, keeping each value in a Field record that its grid
 * cell writes to on every edit. Saving reads these records in their order, asks about repeated
 * texts and sends the whole list. The cells are laid out from the same order, so moving a record
 * to the front is followed by placing the cells again. The action sheet, saving and leaving share
 * m_busy, which lets one of them run at a time. After each wait the code checks that the page
 * still exists before it touches a member.
 */
#include "pages/base/sku/sku_info_page.h"

#include "model/model_support.h"
#include "model/sku_model.h"
#include "util/env.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/goods_delete_dialogs.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/value_sheet.h"
#include "widgets/paint/dashed_container.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

constexpr int kSpacing = 10;
constexpr int kPlusHeight = 41;
// Cells per block of the values grid (an even number: two to a row).
constexpr int kBlockCells = 32;
constexpr int kActionGlyph = 58916; // more_vert
constexpr int kPlusGlyph = 59104;

} // namespace

// Accepts a ready Args value or a map. In the map "group" may be missing, which leaves an empty
// group, and a missing "action" means ADD, but "type_id" must be there and be 1 or 2.
Result<SkuInfoPage::Args> SkuInfoPage::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.canConvert<Args>())
        return arguments.value<Args>();
    if (arguments.typeId() != QMetaType::QVariantMap)
        return Error{QStringLiteral("the arguments are no map of a SKU group")};
    const QVariantMap map = arguments.toMap();
    Args args;
    const QVariant group = map.value(QStringLiteral("group"));
    if (group.isValid() && !group.isNull()) {
        if (!group.canConvert<SkuGroupData>())
            return Error{QStringLiteral("\"group\" is no SKU group record")};
        args.group = group.value<SkuGroupData>();
    }
    const QString action = map.value(QStringLiteral("action"), QStringLiteral("ADD")).toString();
    if (action != QLatin1String("ADD") && action != QLatin1String("EDIT"))
        return Error{QStringLiteral("\"action\" is neither ADD nor EDIT")};
    args.action = action == QLatin1String("ADD") ? InfoAction::ADD : InfoAction::EDIT;
    bool number = false;
    args.typeId = map.value(QStringLiteral("type_id")).toLongLong(&number);
    // The flag from toLongLong catches a missing or unreadable number, which would otherwise just
    // read as 0.
    if (!number || (args.typeId != 1 && args.typeId != 2))
        return Error{QStringLiteral("\"type_id\" is neither 1 nor 2")};
    args.typeName = map.value(QStringLiteral("type_name")).toString();
    return args;
}

// Fills the records before any widget exists; buildBody makes the cells for them later. An edited
// group gets one field for each stored value with its id, a new group gets kNewFields empty ones
// without ids.
SkuInfoPage::SkuInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("SkuInfoPage"));
    if (m_args.action == InfoAction::EDIT) {
        for (const SkuGroupDataSkuList &v : m_args.group.skuList) {
            auto field = std::make_unique<Field>();
            field->value = {v.id, v.name};
            m_fields.push_back(std::move(field));
        }
    } else {
        for (int i = 0; i < kNewFields; ++i)
            m_fields.push_back(std::make_unique<Field>());
    }
    m_addFocus.setSingleShot(true);
    m_addFocus.setInterval(kAddFocusDelayMs);
    connect(&m_addFocus, &QTimer::timeout, this, [this] {
        // The editor pointer is tested because the widget may be gone, or not yet built, when the
        // delay ends.
        if (m_focusAfterAdd && m_focusAfterAdd->editor)
            m_focusAfterAdd->editor->focusField();
        m_focusAfterAdd = nullptr;
    });
}

SkuInfoPage::~SkuInfoPage() = default;

// Copies the values in their present order, emptied ones included; save drops those itself.
QList<SkuInfoPage::SkuNameEditField> SkuInfoPage::fields() const
{
    QList<SkuNameEditField> out;
    out.reserve(qsizetype(m_fields.size()));
    for (const auto &f : m_fields)
        out << f->value;
    return out;
}

// Gives null for an index outside the list as well as for a field without an editor, so submitted
// can ask for the next field without a range check of its own.
TextEditor *SkuInfoPage::valueField(int i) const
{
    if (i < 0 || i >= fieldCount())
        return nullptr;
    return m_fields[size_t(i)]->editor.data();
}

// Finds the present position by address. Callbacks hold a Field pointer and not an index, since
// moveToTop changes the indexes.
int SkuInfoPage::indexOf(const Field *field) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].get() == field)
            return int(i);
    return -1;
}

QWidget *SkuInfoPage::title()
{
    auto *t = new QLabel(tt(m_args.typeName));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *SkuInfoPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(15, 12, 15, 15);
    column->setSpacing(0);

    QLabel *hint = plainLabel(tt(QStringLiteral("按键盘下一步可连续输入，长按可删除和置顶")), 12, st.secondaryText);
    hint->setObjectName(QStringLiteral("skuInfoHint"));
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addSpacing(kSpacing);

    // The grid grows with the page; the page scrolls, never the grid.
    m_gridBox = new QWidget;
    m_gridBox->setObjectName(QStringLiteral("skuValueGrid"));
    m_grid = new QVBoxLayout(m_gridBox);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kSpacing);
    // The grids listed here belong to an earlier body if this one is a rebuild; blockOf would go
    // on using them if they stayed in the list.
    m_blocks.clear();
    // The cell height depends on the width of this box, which is known only once it is laid out,
    // so its resize events are watched.
    m_gridBox->installEventFilter(this);
    // All cells are made first and then placed together, so the sizes are worked out once for the
    // whole group.
    for (auto &f : m_fields)
        buildCell(f.get());
    placeCells();
    column->addWidget(m_gridBox);
    column->addSpacing(kSpacing);

    ExIconButton::Params plus;
    plus.icon = kPlusGlyph;
    plus.iconSize = 20;
    plus.iconColor = currentTheme().primary;
    plus.height = kPlusHeight - 2;
    plus.onPressed = [this] {
        // Two fields fill one row when the count is even. The focus goes to the first of them
        // after the delay; another tap within it restarts the timer and aims at the newer pair.
        Field *first = addField();
        addField();
        m_focusAfterAdd = first;
        m_addFocus.start();
    };
    auto *plusButton = new ExIconButton(std::move(plus));
    plusButton->setObjectName(QStringLiteral("skuAddValues"));
    DashedContainer::Options dash;
    dash.color = currentTheme().primary;
    dash.radius = 5;
    auto *box = new DashedContainer(plusButton, dash);
    box->setFixedHeight(kPlusHeight);
    column->addWidget(box);
    column->addSpacing(20);

    QLabel *nameTitle = plainLabel(ttArgs(QStringLiteral("输入%s组名："), {tt(m_args.typeName)}), 14.2, st.text);
    nameTitle->setObjectName(QStringLiteral("skuGroupNameTitle"));
    column->addWidget(nameTitle);
    column->addSpacing(8);
    TextEditor::Params np;
    np.initialText = m_args.group.groupName.value_or(QString());
    np.hintText = tt(QStringLiteral("可以不填"));
    np.font = sysFont(14.2 * ENV::fontScale);
    np.height = 38;
    np.selectAllOnFocus = true;
    np.fillColor = st.card;
    np.onChange = [this](const QString &text) {
        // Clearing the name stores an empty string, while a name that was never there and never
        // typed stays absent.
        m_args.group.groupName = text;
        m_changed = true;
    };
    m_name = new TextEditor(std::move(np));
    m_name->setObjectName(QStringLiteral("skuGroupName"));
    column->addWidget(m_name);
    column->addStretch(1);
    return body;
}

// Builds the editor and the action button of one field and records both in it, but puts the cell
// in no grid; placeCells or addField does that. The callbacks keep the Field pointer, which stays
// valid because the records are held by unique_ptr and are only added or reordered.
QWidget *SkuInfoPage::buildCell(Field *field)
{
    const PageStyle &st = currentTheme().page;
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("skuValueCell"));
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    TextEditor::Params p;
    p.initialText = field->value.text;
    p.font = sysFont(14.2 * ENV::fontScale);
    p.selectAllOnFocus = true;
    p.fillColor = st.card;
    // A keystroke touches only its own field: no redraw, no walk of the others.
    p.onChange = [this, field](const QString &text) {
        field->value.text = text;
        m_changed = true;
    };
    p.onSubmit = [this, field](const QString &) { submitted(field); };
    p.onTap = [this, field] {
        // Tapping the last field adds another one, so there is an empty field after the one being
        // typed in.
        if (!m_fields.empty() && m_fields.back().get() == field)
            addField();
    };
    auto *editor = new TextEditor(std::move(p));
    editor->setObjectName(QStringLiteral("skuValueField"));
    row->addWidget(editor);

    ExIconButton::Params ap;
    ap.icon = kActionGlyph;
    ap.iconSize = 18;
    ap.color = st.secondaryText;
    ap.onPressed = [this, field] {
        openActions(field); // not awaited
    };
    auto *action = new ExIconButton(std::move(ap));
    action->setObjectName(QStringLiteral("skuValueAction"));
    row->addWidget(action, 0, Qt::AlignVCenter);

    field->editor = editor;
    field->cell = cell;
    return cell;
}

// Finds the block for an index and adds blocks until it exists. Index 70 gives 70 / 32 = 2, so a
// third block is made if there are only two.
QGridLayout *SkuInfoPage::blockOf(int index)
{
    const size_t at = size_t(index / kBlockCells);
    while (m_blocks.size() <= at) {
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("skuValueBlock"));
        auto *grid = new QGridLayout(block);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(kSpacing);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        m_grid->addWidget(block);
        m_blocks.push_back(grid);
    }
    return m_blocks[at];
}

// Fills a block row by row. Index 35 is the fourth cell of the second block: 35 % 32 = 3, which is
// row 1, column 1.
void SkuInfoPage::putCell(QWidget *cell, int index)
{
    const int inBlock = index % kBlockCells;
    blockOf(index)->addWidget(cell, inBlock / 2, inBlock % 2);
}

void SkuInfoPage::placeCells()
{
    if (!m_grid)
        return;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        QWidget *cell = m_fields[i]->cell;
        if (!cell)
            continue;
        // A cell that already stands in a block is taken out of that layout before it gets its new
        // place. A new cell has no parent yet and skips this. During the loop two cells can share
        // a place until the older one is moved as well.
        if (QWidget *holder = cell->parentWidget(); holder && holder->layout())
            holder->layout()->removeWidget(cell);
        putCell(cell, int(i));
    }
    sizeCells();
}

void SkuInfoPage::sizeCells()
{
    if (!m_gridBox)
        return;
    // Each cell is four times as wide as high.
    const int cellWidth = qMax(40, (m_gridBox->width() - kSpacing) / 2);
    const int height = cellWidth / 4;
    // Heights that already fit are left alone. Setting them can resize the box and bring the event
    // filter back here, and the second pass then finds nothing to change.
    for (const auto &f : m_fields)
        if (f->cell && f->cell->height() != height)
            f->cell->setFixedHeight(height);
}

bool SkuInfoPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gridBox && event->type() == QEvent::Resize)
        sizeCells();
    // The resize is only observed, so the event still goes on to the base class.
    return InfoPageState::eventFilter(watched, event);
}

// Appends an empty value and returns its record. Before the body is built only the record is
// stored, and buildBody makes its cell along with the others.
SkuInfoPage::Field *SkuInfoPage::addField()
{
    m_fields.push_back(std::make_unique<Field>());
    Field *field = m_fields.back().get();
    if (m_grid) {
        putCell(buildCell(field), fieldCount() - 1);
        sizeCells();
    }
    return field;
}

// Moves on to the next field when Enter is pressed and adds one near the end. With four fields,
// Enter in the third (index 2) adds a fifth and focuses index 3; Enter in the second adds nothing.
void SkuInfoPage::submitted(Field *field)
{
    const int at = indexOf(field);
    if (at < 0)
        return;
    if (at >= fieldCount() - 2)
        addField();
    if (TextEditor *next = valueField(at + 1))
        next->focusField();
}

void SkuInfoPage::onShow()
{
    // A new group starts with the cursor in its first value; an existing one opens without focus,
    // so nothing is selected for overwriting.
    if (m_args.action == InfoAction::ADD && !m_fields.empty() && m_fields.front()->editor)
        m_fields.front()->editor->focusField();
}

// Shows the sheet for one value and carries out the answer. The back entry, or an answer with no
// known name, changes nothing. The field is still valid after the wait because records are not
// removed while the page lives.
QCoro::Task<void> SkuInfoPage::openActions(Field *field)
{
    if (m_busy)
        co_return;
    const QPointer<SkuInfoPage> self(this);
    ValueSheetArgs args;
    args.heading = chosenHeading(field->value.text);
    args.sheetName = QStringLiteral("skuValueSheet");
    args.headingName = QStringLiteral("skuValueChosen");
    args.bottomMargin = 0;
    // Each entry answers its own name.
    const auto entry = [](const QString &text, const QString &name) { return ValueSheetEntry{text, name, name}; };
    args.entries = {entry(tt(QStringLiteral("删除")), QStringLiteral("skuValueDelete")),
                    entry(tt(QStringLiteral("置顶")), QStringLiteral("skuValueTop")),
                    entry(tt(QStringLiteral("返回")), QStringLiteral("skuValueBack"))};
    m_busy = true;
    const QVariant answer = co_await showValueSheet(std::move(args));
    if (!self)
        co_return;
    m_busy = false;
    const QString key = answer.toString();
    if (key == QLatin1String("skuValueDelete")) {
        // An emptied value is left out of the save, which deletes it.
        field->value.text.clear();
        // The record and the editor are both emptied here, so the result doesn't depend on setText
        // reporting a change.
        if (field->editor)
            field->editor->setText(QString());
        m_changed = true;
    } else if (key == QLatin1String("skuValueTop")) {
        moveToTop(field);
    }
}

void SkuInfoPage::moveToTop(Field *field)
{
    // A value or a group without an id is not known to the server, so there is nothing to reorder
    // there and the field stays where it is.
    if (!field->value.id || !m_args.group.groupId)
        return;
    // The server's order changes at once; the field moves here whatever it answers.
    SkuModel::topSku(*field->value.id, m_args.typeId, *m_args.group.groupId); // not awaited
    const int at = indexOf(field);
    if (at > 0) {
        // Ownership is taken out before the slot is erased, otherwise the record would be
        // destroyed with it. For A, B, C and index 2 the order becomes C, A, B.
        std::unique_ptr<Field> moved = std::move(m_fields[size_t(at)]);
        m_fields.erase(m_fields.begin() + at);
        m_fields.insert(m_fields.begin(), std::move(moved));
        placeCells();
    }
    m_changed = true;
}

void SkuInfoPage::onSaveInfo()
{
    save(); // not awaited
}

// Collects the values, asks about duplicates and sends the group. The list is a copy taken before
// the first question, so each comparison works on the same texts however long the dialogs stay
// open.
QCoro::Task<void> SkuInfoPage::save()
{
    if (m_busy)
        co_return;
    const QPointer<SkuInfoPage> self(this);
    m_busy = true;
    // Each value that another field repeats is asked about, so a pair is asked about twice.
    const QList<SkuNameEditField> values = fields();
    Json skuList = Json::array();
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString &text = values[i].text;
        if (text.isEmpty())
            continue;
        // Empty texts were skipped above, so several empty fields don't count as duplicates. For
        // red, empty, red the questions come at the first and third field, and two entries are
        // sent.
        bool repeated = false;
        for (qsizetype j = 0; j < values.size() && !repeated; ++j)
            repeated = j != i && values[j].text == text;
        if (repeated) {
            const bool go = co_await showConfirmDialog(ttArgs(QStringLiteral("%s出现了重名，继续保存吗？"), {text}));
            if (!self)
                co_return;
            if (!go) {
                // Declining one question stops the whole save before anything is sent, and the
                // lock must be released for the next try.
                m_busy = false;
                co_return;
            }
        }
        skuList.push_back(Json{{"id", jsonOf(values[i].id)}, {"name", jsonOf(text)}});
    }
    const Json refusal = co_await SkuModel::saveData(m_args.action, m_args.group.groupId, m_args.group.groupName,
                                                     std::move(skuList), m_args.typeId, m_args.typeName);
    if (!self)
        co_return;
    // An empty answer means the server accepted the group; anything else describes the refusal and
    // keeps the page open.
    if (refusal.empty()) {
        m_busy = false;
        Routes::inst().back(true);
        co_return;
    }
    co_await showRefusal(refusal);
    if (self)
        m_busy = false;
}

// Explains a refused save. The refusal is taken by value, so it stays readable during the dialogs
// even if the page goes away.
QCoro::Task<void> SkuInfoPage::showRefusal(Json refusal)
{
    const QPointer<SkuInfoPage> self(this);
    const QString msg = jsonMemberText(refusal, "msg");
    const Json code = refusal.value("code", Json());
    const Json billId = refusal.value("id", Json());
    const Json billType = refusal.value("type_id", Json());
    // The offer to open a bill needs code -1 and whole numbers for both the bill's id and its
    // type. If one is missing, as with code -1 and no id, the message is shown as a plain tip.
    const bool inUse = code.is_number_integer() && code.get<qint64>() == -1 && billId.is_number_integer() &&
                       billType.is_number_integer();
    if (!inUse) {
        TipsDialogArgs tips;
        tips.content = msg;
        co_await showTipsDialog(std::move(tips));
        co_return;
    }
    const QVariant choice = co_await deleteFailDialog(QVariantMap{{QStringLiteral("msg"), msg}});
    if (!self || dialogChoice(choice) != QLatin1String("view"))
        co_return;
    // On the desktop the bill opens as a form in the work area, which the floating editor
    // would cover; on the phone it opens above the editor.
    if (ENV::desktopMode) {
        m_busy = false;
        Routes::inst().back();
    }
    // Both numbers are locals of this coroutine, so they can still be read after the page was
    // closed above.
    openBlockingBill(billType.get<qint64>(), billId.get<qint64>());
}

void SkuInfoPage::onCancelInfo()
{
    leave(); // not awaited
}

// Closes the page without a result, asking first if something was changed. A request to leave
// during a save or an open sheet is ignored.
QCoro::Task<void> SkuInfoPage::leave()
{
    if (m_busy)
        co_return;
    if (m_changed) {
        const QPointer<SkuInfoPage> self(this);
        ConfirmDialogArgs ask;
        ask.cancelTitle = tt(QStringLiteral("返回"));
        m_busy = true;
        const bool go = co_await showConfirmDialog(tt(QStringLiteral("确认放弃输入的内容吗？")), std::move(ask));
        if (!self)
            co_return;
        // The lock is released before the answer is looked at, so staying on the page leaves
        // saving and leaving available again.
        m_busy = false;
        if (!go)
            co_return;
    }
    Routes::inst().back();
}
