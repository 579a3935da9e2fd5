/*
 * Edits a goods unit: its base name, its type and the variants that the type calls for. The state
 * lives in Impl; the widgets write to it on each change, and refresh() builds the part below the
 * name again from it whenever the type or the set of rows changes. Callbacks that belong to the
 * part being replaced mostly defer that rebuild to the event loop. save() checks the state, turns
 * it into a variant list before its first wait, asks about goods that use the unit, and closes the
 * page with the stored unit.
 */
#include "pages/base/unit/unit_info_page.h"

#include "model/unit_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/dashed_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/drag_sort_column.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qreal kTextSize = 14.2;
constexpr qreal kBandTextSize = 12.5;
constexpr int kTitleWidth = 80;
constexpr int kFieldHeight = 36;
constexpr int kKindHeight = 32;
constexpr int kAddBoxHeight = 40;
constexpr int kRateWidth = 80;
constexpr int kBaseLabelWidth = 40;
constexpr int kDragGlyph = 0xE7CC;
constexpr int kDeleteGlyph = 0xE6F3;
const QColor kBandColor = QColor::fromRgb(0xF2F2F2);
const QColor kBandText = QColor::fromRgb(0x888888);

// One choice of unit type. The id must equal the entry's position in the table, because
// buildPanel() indexes the table by type and kindButton() looks up the buttons the same way.
struct Kind
{
    qint64 id;
    const char *button;
    // The title above the part that belongs to the type: a single field's label for 0 and 1, a
    // list's heading for 2 and 3.
    const char *panel;
};

// trcheck: shown
// In the order the buttons stand.
constexpr Kind kKinds[] = {{0, "普通", "规格名称"},
                           {1, "主副单位", "副单位"},
                           {2, "多规格", "多价格规格列表"},
                           {3, "多包装", "多包装规格列表"}};

// Types 0 to 2 have their own text; 3 and every unknown number get the one about packages.
QString description(qint64 kind)
{
    switch (kind) {
    case 0:
        return tt(QStringLiteral("单位就是规格，有且只有一个规格"));
    case 1:
        return tt(QStringLiteral("货品可同时按两种单位出入库及查询，无固定换算比，例如（根，公斤），（米，匹）")) +
               QLatin1Char('\n') + tt(QStringLiteral("注意：系统设置需要开启主副单位才能生效。"));
    case 2:
        return tt(
            QStringLiteral("同一货品可划分不同规格及其价格，例如尺寸300mm, 600mm, 800mm；容量10ml, 20ml, 50ml等"));
    default:
        return tt(QStringLiteral("货品有不同包装规格，其他规格是基本单位的固定倍数，如某食品最小规格是包，大规格【1盒="
                                 "20包】，【1件=120包】"));
    }
}
// trcheck: end

UnitData newUnit()
{
    UnitData unit;
    unit.id = 0;
    unit.name = QString();
    unit.unitType = 0;
    unit.defaultSpecId = 0;
    // The ids are 0, so save() finds 0 as the first variant's id when it sends a new unit with a
    // single variant.
    for (int i = 0; i < 2; ++i) {
        UnitDataSpecList spec;
        spec.id = 0;
        unit.specList.append(spec);
    }
    return unit;
}

QLabel *fieldTitle(const QString &text)
{
    QLabel *label = plainLabel(text, kTextSize, currentTheme().page.text);
    label->setFixedWidth(kTitleWidth);
    return label;
}

TextEditor::Params fieldParams(const QString &text, const QString &hint)
{
    TextEditor::Params p;
    p.initialText = text;
    p.hintText = hint;
    p.height = kFieldHeight;
    p.maxLength = UnitInfoPage::kNameLength;
    p.selectAllOnFocus = true;
    p.borderColor = currentTheme().page.secondaryText;
    return p;
}

// The drag handle: a glyph that takes the press itself, so that the column sees the drag.
QLabel *dragHandle()
{
    QLabel *h = plainLabel(QString(), 20, currentTheme().page.secondaryText);
    // The code point is drawn from the icon font, so the label needs that font and not the one
    // plainLabel() gave it.
    h->setFont(IconFont::font(20));
    h->setText(IconFont::glyph(kDragGlyph));
    h->setObjectName(QStringLiteral("unitSpecHandle"));
    h->setFixedSize(28, kFieldHeight);
    h->setAlignment(Qt::AlignCenter);
    return h;
}

} // namespace

struct UnitInfoPage::Impl
{
    InfoAction action = InfoAction::ADD;
    // The unit as it was handed in, never changed here. Deleting looks up the default variant in
    // it, and save() compares against it to find variants whose name or rate changed.
    std::optional<UnitData> passed;
    // The working copy; its type follows the buttons, while the edited variants are in rows.
    UnitData unit;
    // The type the unit had when opened. A save with a lower one first asks whether goods use the
    // unit.
    qint64 loadedKind = 0;
    // Set only for an edited unit that has variants; otherwise the save passes no id.
    std::optional<qint64> unitId;
    QString baseName;
    QString dualName;
    // The rows in display order, shared by types 0, 2 and 3, so switching between types keeps what
    // was typed. Type 0 uses the first row only.
    QList<SpecRow> rows;
    // True from the end of the input checks until the save is answered or given up.
    bool saving = false;

    QPointer<TextEditor> nameField;
    QPointer<TextEditor> dualField;
    QPointer<QWidget> holder; // holds the part below the name, built again on every change
    QPointer<QWidget> content;
    QPointer<QLabel> band;
    QPointer<QWidget> addBox;
    QList<QPointer<QWidget>> kindButtons;
    // The pointers from here down follow the row order and belong to the latest refresh(), which
    // empties and refills them. Rates and base labels exist for type 3 only.
    QList<QPointer<TextEditor>> names;
    QList<QPointer<TextEditor>> rates;
    QList<QPointer<QWidget>> handles;
    QList<QPointer<QWidget>> deletes;
    QList<QPointer<QLabel>> baseLabels;

    // A unit without a type counts as type 0.
    qint64 kind() const { return unit.unitType.optional().value_or(0); }
};

Result<UnitInfoPage::Args> UnitInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = arguments.toMap();
    const QString action = map.value(QStringLiteral("action")).toString();
    // An absent action means adding; any other text than the two names is an error and does not
    // fall back to adding.
    if (action == enumName(InfoAction::EDIT))
        args.action = InfoAction::EDIT;
    else if (action.isEmpty() || action == enumName(InfoAction::ADD))
        args.action = InfoAction::ADD;
    else
        return makeError(QStringLiteral("the unit editor takes the action ADD or EDIT"));
    const QVariant unit = map.value(QStringLiteral("unit"));
    // The record must have exactly this type. An absent or null value counts as no unit, and
    // anything else is refused.
    if (unit.metaType() == QMetaType::fromType<UnitData>())
        args.unit = unit.value<UnitData>();
    else if (unit.isValid() && !unit.isNull())
        return makeError(QStringLiteral("the unit editor takes a unit record"));
    if (args.action == InfoAction::EDIT && !args.unit)
        return makeError(QStringLiteral("the unit editor edits a given unit"));
    return args;
}

UnitInfoPage::UnitInfoPage(const Args &args) : d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("UnitInfoPage"));
    d->action = args.action;
    d->passed = args.unit;
    // Two blank rows to start with; they also remain for an edited unit that has no variants.
    d->rows = {SpecRow{}, SpecRow{}};
    if (d->action == InfoAction::EDIT && args.unit) {
        d->unit = *args.unit;
        d->loadedKind = d->unit.unitType.optional().value_or(0);
        d->baseName = d->unit.name.value_or(QString());
        // A unit without variants keeps its name and type but gets no unitId, so the question
        // about goods using the unit is skipped for it.
        if (!d->unit.specList.isEmpty()) {
            d->unitId = d->unit.id.optional();
            d->dualName = d->unit.dualName.value_or(QString());
            // The blank rows must go first, or the stored variants would be appended behind them.
            d->rows.clear();
            for (const UnitDataSpecList &spec : d->unit.specList)
                d->rows.append({spec.id.optional(), spec.name, numToStr(spec.unitRate)});
        }
    } else {
        d->unit = newUnit();
    }
}

UnitInfoPage::~UnitInfoPage() = default;

QWidget *UnitInfoPage::title()
{
    QString text = tt(QStringLiteral("货品单位"));
    if (d->action == InfoAction::ADD)
        text = tt(QStringLiteral("添加货品单位"));
    else if (d->action == InfoAction::EDIT)
        text = tt(QStringLiteral("修改货品单位"));
    auto *t = new QLabel(text);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

// The name field stands outside the holder, so refresh() can replace everything below it without
// taking the cursor from someone who is typing the name.
QWidget *UnitInfoPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(8);
    nameLine->addWidget(fieldTitle(tt(QStringLiteral("单位名称"))));
    TextEditor::Params p = fieldParams(d->baseName, tt(QStringLiteral("填写名称")));
    p.autofocus = d->action == InfoAction::ADD;
    p.textInputAction = TextInputAction::Next;
    p.onChange = [this](const QString &text) { baseNameChanged(text); };
    // Enter moves on to the first field of the current type. Only type 1 has a secondary name
    // field, so for the others the first pointer is null and the first variant's name is taken.
    p.onSubmit = [this](const QString &) {
        for (TextEditor *next : {dualField(), specNameField(0)})
            if (next && next->isEnabled()) {
                next->focusField();
                return;
            }
    };
    d->nameField = new TextEditor(std::move(p));
    d->nameField->setObjectName(QStringLiteral("unitName"));
    nameLine->addWidget(d->nameField, 1);
    column->addLayout(nameLine);

    d->holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(d->holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(d->holder);
    column->addStretch(1);
    // An earlier body's content belongs to that body; without this reset refresh() would hide and
    // delete it as if it stood in the new holder.
    d->content = nullptr;
    refresh();
    return body;
}

// Replaces the part below the name with one built from the current state. It can be called before
// the body exists, in which case it does nothing.
void UnitInfoPage::refresh()
{
    if (!d->holder)
        return;
    if (d->content) {
        // The tap that asked for this may come from a widget of the old part.
        d->content->hide();
        d->content->deleteLater();
    }
    // The old widgets live on until the event loop deletes them, so their guarded pointers are not
    // null yet. Without the clearing, new fields would be appended behind old ones and index 0
    // would still find an old field.
    d->names.clear();
    d->rates.clear();
    d->handles.clear();
    d->deletes.clear();
    d->baseLabels.clear();
    d->kindButtons.clear();
    d->dualField = nullptr;
    d->addBox = nullptr;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildKindPart());
    column->addWidget(buildPanel());
    d->content = content;
    d->holder->layout()->addWidget(content);
    content->show();
}

QWidget *UnitInfoPage::buildKindPart()
{
    const ThemeData &theme = currentTheme();
    auto *part = new QWidget;
    auto *column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(fieldTitle(tt(QStringLiteral("类型"))));
    for (const Kind &k : kKinds) {
        const bool current = k.id == d->kind();
        ExButton::Params p;
        p.text = tt(QString::fromUtf8(k.button));
        p.style = TextStyle{13, QFont::Normal, current ? QColor(Qt::white) : theme.page.text};
        p.color = current ? theme.primary : theme.page.card;
        p.borderColor = current ? theme.primary : theme.page.secondaryText;
        p.height = kKindHeight;
        p.padding = QMargins(10, 0, 10, 0);
        p.radius = 4;
        // Copied, so the callback holds the number itself and not the loop's reference.
        const qint64 id = k.id;
        p.onPressed = [this, id] { setKind(id); };
        auto *button = new ExButton(std::move(p));
        button->setObjectName(QStringLiteral("unitKind%1").arg(id));
        button->setProperty("current", current);
        line->addWidget(button, 1);
        d->kindButtons.append(button);
    }
    column->addLayout(line);

    d->band = new QLabel(description(d->kind()));
    d->band->setObjectName(QStringLiteral("unitKindDescription"));
    d->band->setWordWrap(true);
    d->band->setFont(sysFont(kBandTextSize));
    d->band->setContentsMargins(10, 8, 10, 8);
    d->band->setAutoFillBackground(true);
    QPalette pal = d->band->palette();
    // On a dark theme the card colour is used with its brightness divided by 1.3, so a value of
    // 130 becomes 100; otherwise the fixed light grey.
    pal.setColor(QPalette::Window, theme.dark ? theme.page.card.darker(130) : kBandColor);
    pal.setColor(QPalette::WindowText, kBandText);
    d->band->setPalette(pal);
    column->addWidget(d->band);
    return part;
}

// Builds a single field for types 0 and 1, and a sortable list with an add button for the rest.
QWidget *UnitInfoPage::buildPanel()
{
    const qint64 kind = d->kind();
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("unitSpecPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The clamp keeps the table access in range for a stored type outside 0 to 3: a 7 would take
    // the title at index 3. Such a type still gets rows without rates, since those need exactly 3.
    const QString title = tt(QString::fromUtf8(kKinds[std::clamp<qint64>(kind, 0, 3)].panel));
    if (kind == 0 || kind == 1) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(fieldTitle(title));
        TextEditor *field = nullptr;
        if (kind == 0) {
            // value() gives an empty row when there is none, where the index operator would go out
            // of range.
            TextEditor::Params p = fieldParams(d->rows.value(0).name, tt(QStringLiteral("填写名称")));
            p.onChange = [this](const QString &text) {
                if (!d->rows.isEmpty())
                    d->rows[0].name = text;
            };
            field = new TextEditor(std::move(p));
            field->setObjectName(QStringLiteral("unitSpecName"));
            d->names.append(field);
        } else {
            TextEditor::Params p = fieldParams(d->dualName, tt(QStringLiteral("填写副单位名称")));
            // Kept apart from the rows, so the secondary name survives a switch to another type
            // and back.
            p.onChange = [this](const QString &text) { d->dualName = text; };
            field = new TextEditor(std::move(p));
            field->setObjectName(QStringLiteral("unitDualName"));
            d->dualField = field;
        }
        line->addWidget(field, 1);
        column->addLayout(line);
        return panel;
    }
    column->addWidget(plainLabel(title, kTextSize, currentTheme().page.text));
    column->addWidget(buildSpecList());

    auto *text = new QWidget;
    auto *textLine = new QHBoxLayout(text);
    textLine->setContentsMargins(0, 0, 0, 0);
    textLine->setSpacing(0);
    textLine->addStretch(1);
    textLine->addWidget(plainLabel(QStringLiteral("+ "), kTextSize, currentTheme().primary));
    textLine->addWidget(plainLabel(tt(QStringLiteral("增加")), kTextSize, currentTheme().primary));
    textLine->addStretch(1);
    // The type is read at the press. Only the package list scrolls to its end after adding.
    auto *box = new DashedButton(
        {.onPressed = [this] { appendRow(false, d->kind() == 3); }, .height = kAddBoxHeight, .title = text});
    box->setObjectName(QStringLiteral("unitSpecAdd"));
    // The pointer goes to the inner button that takes the press, not to the dashed frame around
    // it.
    d->addBox = box->button();
    column->addWidget(box);
    return panel;
}

// Builds one line per row. The callbacks keep the row's index, not a reference to the row, because
// appending, moving or deleting can shift or reallocate the list; each such change leads to a
// refresh() that creates callbacks with new indexes.
QWidget *UnitInfoPage::buildSpecList()
{
    const bool packages = d->kind() == 3;
    DragSortColumn::Params params;
    params.spacing = 8;
    params.indicatorColor = currentTheme().primary;
    if (packages) {
        // The base package stays first.
        params.canDrag = [](int row) { return row != 0; };
        params.canDrop = [](int gap) { return gap != 0; };
    }
    // The drop is reported from inside the list, and dropRow() replaces that list. The timer lets
    // the report finish first, and with the page as its context it does not fire once the page is
    // gone.
    params.onDrop = [this](int from, int gap) {
        QTimer::singleShot(0, this, [this, from, gap] { dropRow(from, gap); });
    };
    auto *list = new DragSortColumn(std::move(params));
    list->setObjectName(QStringLiteral("unitSpecList"));

    for (int i = 0; i < d->rows.size(); ++i) {
        const SpecRow &row = d->rows[i];
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("unitSpecRow"));
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);

        QString hint = tt(QStringLiteral("填写名称"));
        if (packages)
            hint = i == 0 ? tt(QStringLiteral("最小包装名称")) : tt(QStringLiteral("填大包装名称"));
        TextEditor::Params np = fieldParams(row.name, hint);
        np.textInputAction = TextInputAction::Next;
        // The range check covers the time between a deletion and its deferred rebuild: after the
        // last of three rows is removed, its old field still carries index 2 while only 0 and 1
        // exist.
        np.onChange = [this, i](const QString &text) {
            if (i < d->rows.size())
                d->rows[i].name = text;
        };
        if (!packages)
            np.onSubmit = [this, i](const QString &) {
                // Enter in the last name adds a row, otherwise it goes to the next name. Adding is
                // deferred because it replaces the very field that is reporting the key.
                if (i == d->rows.size() - 1)
                    QTimer::singleShot(0, this, [this] { appendRow(true, false); });
                else if (TextEditor *next = specNameField(i + 1))
                    next->focusField();
            };
        else
            np.onSubmit = [this, i](const QString &) {
                // The base package's rate is disabled, so Enter in the first name leaves the
                // cursor where it is.
                if (TextEditor *rate = specRateField(i); rate && rate->isEnabled())
                    rate->focusField();
            };
        auto *name = new TextEditor(std::move(np));
        name->setObjectName(QStringLiteral("unitSpecName"));
        layout->addWidget(name, 1);
        d->names.append(name);

        if (packages) {
            layout->addWidget(plainLabel(QStringLiteral(" =  "), kTextSize, currentTheme().page.text));
            TextEditor::Params rp = fieldParams(row.rate, tt(QStringLiteral("换算倍数")));
            rp.maxLength = kRateLength;
            rp.decimalLength = kRateDecimals;
            rp.keyboardType = KeyboardType::number(true, false);
            rp.textAlign = Qt::AlignCenter;
            // The base package is the measure for the others and its rate is always 1, so it
            // cannot be typed.
            rp.enabled = i != 0;
            rp.width = kRateWidth;
            rp.textInputAction = TextInputAction::Next;
            rp.onChange = [this, i](const QString &text) {
                if (i < d->rows.size())
                    d->rows[i].rate = text;
            };
            rp.onSubmit = [this, i](const QString &) {
                if (i >= d->rows.size() - 2)
                    QTimer::singleShot(0, this, [this] { appendRow(true, false); });
                else if (TextEditor *next = specNameField(i + 1))
                    next->focusField();
            };
            auto *rate = new TextEditor(std::move(rp));
            rate->setObjectName(QStringLiteral("unitSpecRate"));
            layout->addWidget(rate);
            d->rates.append(rate);
            // Completes the line as an equation: a row named "盒" with rate 20 and base "包" reads 盒
            // = 20 包.
            QLabel *base = plainLabel(shownBaseName(), 12, currentTheme().page.text);
            base->setObjectName(QStringLiteral("unitSpecBase"));
            base->setFixedWidth(kBaseLabelWidth);
            base->setAlignment(Qt::AlignCenter);
            layout->addWidget(base);
            d->baseLabels.append(base);
        }
        QLabel *handle = dragHandle();
        layout->addWidget(handle);
        d->handles.append(handle);
        ExIconButton *del = secondaryGlyphButton(kDeleteGlyph, 20, QStringLiteral("unitSpecDelete"), [this, i] {
            deleteRow(i); // not awaited
        });
        layout->addWidget(del);
        d->deletes.append(del);
        // The line and its handle go in together, so a drag starts at the handle and the text
        // fields keep their own mouse use.
        list->addRow(line, handle);
    }
    return list;
}

// The stored name comes first, then the typed one, then a placeholder. A new unit has no stored
// name, so its labels follow the name field; those of a named unit keep showing the stored name.
QString UnitInfoPage::shownBaseName() const
{
    const QString stored = d->unit.name.value_or(QString());
    if (!stored.isEmpty())
        return stored;
    if (!d->baseName.isEmpty())
        return d->baseName;
    return tt(QStringLiteral("基本\n单位"));
}

void UnitInfoPage::baseNameChanged(const QString &text)
{
    d->baseName = text;
    const qint64 kind = d->kind();
    // For types 0 and 3 the first variant is the base unit itself, so it takes the name and the
    // rate 1: typing "包" makes the first row 包 with rate 1. This replaces a name typed into that
    // row earlier. Types 1 and 2 leave the rows alone.
    if ((kind == 0 || kind == 3) && !d->rows.isEmpty()) {
        d->rows[0].name = text;
        d->rows[0].rate = QStringLiteral("1");
        // The data is already changed; the fields are updated in place, as a full refresh on every
        // key would be needless. Type 0 has no rate field, which the null check covers.
        if (TextEditor *first = specNameField(0))
            first->setText(text);
        if (TextEditor *rate = specRateField(0))
            rate->setText(QStringLiteral("1"));
    }
    const QString base = shownBaseName();
    for (const QPointer<QLabel> &label : d->baseLabels)
        if (label)
            label->setText(base);
}

// Switches the type and keeps the rows, so variants typed under type 2 are still there as packages
// under type 3.
void UnitInfoPage::setKind(qint64 kind)
{
    if (kind == d->kind())
        return;
    d->unit.unitType = kind;
    // Becoming a package list turns the first row into the base package, whatever it held before.
    if (kind == 3 && !d->rows.isEmpty()) {
        d->rows[0].name = d->baseName;
        d->rows[0].rate = QStringLiteral("1");
    }
    if (d->rows.isEmpty())
        d->rows.append(SpecRow{});
    // The press comes from a button that the rebuild replaces, so it waits until the handler has
    // returned.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

// Adds a blank row at the end. Both options act after refresh(), since the new row's field does
// not exist before it.
void UnitInfoPage::appendRow(bool focus, bool scroll)
{
    d->rows.append(SpecRow{});
    refresh();
    if (focus)
        if (TextEditor *name = specNameField(int(d->rows.size()) - 1))
            name->focusField();
    // The scroll range grows only after the layout has taken in the new row; read at once, the
    // maximum would still be the old one.
    if (scroll)
        QTimer::singleShot(0, this, [this] {
            QScrollBar *bar = scrollController->scrollArea()->verticalScrollBar();
            bar->setValue(bar->maximum());
        });
}

void UnitInfoPage::dropRow(int from, int gap)
{
    const int n = int(d->rows.size());
    if (from < 0 || from >= n || gap < 0 || gap > n)
        return;
    // The list already refuses these drags, but the call arrives later through a timer and the
    // type may have changed meanwhile. The base package must stay first either way.
    if (d->kind() == 3 && (from == 0 || gap == 0))
        return;
    // A gap counts the places between rows, 0 to the row count, while move() wants the final
    // index. When that equals the old index nothing has moved and the rebuild is saved.
    const int to = DragSortColumn::landingIndex(from, gap);
    if (to == from)
        return;
    d->rows.move(from, to);
    refresh();
}

// Removes a row at once for the types without packages. For packages it refuses the base row and
// the unit's default variant, and asks before removing another one.
QCoro::Task<void> UnitInfoPage::deleteRow(int index)
{
    if (index < 0 || index >= d->rows.size())
        co_return;
    const QPointer<UnitInfoPage> self(this);
    if (d->kind() != 3) {
        // The list keeps at least one row.
        if (d->rows.size() <= 1)
            co_return;
        d->rows.removeAt(index);
        // Deferred, because the delete button that was pressed belongs to the part being replaced.
        QTimer::singleShot(0, this, [this] { refresh(); });
        co_return;
    }
    const std::optional<qint64> defaultSpec = d->passed ? d->passed->defaultSpecId.optional() : std::nullopt;
    // A row without an id has not been stored and so cannot be the default variant; without that
    // test, an empty id would equal a missing default.
    if (index == 0 || (d->rows[index].id && d->rows[index].id == defaultSpec)) {
        uiToast(tt(QStringLiteral("默认规格不能删除")));
        co_return;
    }
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认删除此行规格吗？")));
    // While the question was open the page may have closed or the list may have become shorter, so
    // both are checked again.
    if (!self || !yes || index >= d->rows.size())
        co_return;
    d->rows.removeAt(index);
    refresh();
}

void UnitInfoPage::onSaveInfo()
{
    save(); // not awaited
}

// Checks the entries, asks the questions they raise and sends the unit. The input checks run
// without a wait, so no other save can slip in before the saving flag is set. Afterwards the page
// may be gone at each wait, and its members are touched again only once self has been checked.
QCoro::Task<void> UnitInfoPage::save()
{
    // One save at a time: a second one would create the unit twice.
    if (d->saving)
        co_return;
    const QPointer<UnitInfoPage> self(this);
    const qint64 kind = d->kind();
    QList<SpecRow> &rows = d->rows;

    // 1. The base unit.
    if (d->baseName.trimmed().isEmpty()) {
        uiToast(tt(QStringLiteral("基本单位不能为空！")));
        co_return;
    }
    // 2. The packages: every one named, a positive multiple, one base package, which goes first.
    if (kind == 3) {
        for (const SpecRow &r : rows)
            if (r.name.trimmed().isEmpty()) {
                uiToast(tt(QStringLiteral("规格名称不能为空！")));
                co_return;
            }
        for (const SpecRow &r : rows)
            if (strToDouble(r.rate) <= 0) {
                uiToast(tt(QStringLiteral("换算倍数不能为空！")));
                co_return;
            }
        // Finds the one row with rate 1. Rates 20, 1, 120 give one base at index 1, which is moved
        // to the front: 1, 20, 120. Two rows with rate 1, or none, are refused.
        int base = -1;
        int bases = 0;
        for (int i = 0; i < rows.size(); ++i)
            if (strToDouble(rows[i].rate) == 1) {
                ++bases;
                base = i;
            }
        if (bases != 1) {
            uiToast(tt(QStringLiteral("多包装必须有且只有一个规格换算比为1")));
            co_return;
        }
        if (base != 0) {
            rows.move(base, 0);
            refresh();
        }
    }
    // 3. The variants to send.
    const std::optional<qint64> firstSpecId =
        d->unit.specList.isEmpty() ? std::optional<qint64>(0) : d->unit.specList.first().id.optional();
    // Filled for type 1 only, so a secondary name left over from an earlier choice is not sent
    // with another type.
    QString dualName;
    Json specList = Json::array();
    if (kind == 0) {
        const QString name = rows.value(0).name;
        if (name.trimmed().isEmpty()) {
            uiToast(tt(QStringLiteral("规格名称不能为空！")));
            co_return;
        }
        // Reuses the first stored variant's id, so changing to a single variant keeps that variant
        // instead of adding one.
        specList.push_back(Json{{"id", jsonOf(firstSpecId)}, {"name", jsonOf(name)}, {"rate", 1}});
    } else if (kind == 1) {
        if (d->dualName.trimmed().isEmpty()) {
            uiToast(tt(QStringLiteral("副单位不能为空！")));
            co_return;
        }
        dualName = d->dualName;
        d->unit.dualName = dualName;
        // The only variant carries the base name; the secondary unit travels separately in
        // dualName.
        specList.push_back(Json{{"id", jsonOf(firstSpecId)}, {"name", jsonOf(d->baseName)}, {"rate", 1}});
    } else {
        // Drops the unnamed rows, which only type 2 can still have here, as packages were checked
        // above. From "300mm", "", "600mm" the first and third remain.
        QList<SpecRow> kept;
        for (const SpecRow &r : rows)
            if (!r.name.trimmed().isEmpty())
                kept.append(r);
        // Nothing named: the list keeps its rows and says what is missing.
        if (kept.isEmpty()) {
            uiToast(tt(QStringLiteral("规格名称不能为空！")));
            co_return;
        }
        // Rows are only ever left out, so an equal count means that nothing changed and no rebuild
        // is needed.
        if (kept.size() != rows.size()) {
            rows = kept;
            refresh();
        }
        // The row order is sent as sort_id, counted from 1; type 2 has no rates of its own and
        // sends 1 for each.
        for (int i = 0; i < rows.size(); ++i)
            specList.push_back(Json{{"id", jsonOf(rows[i].id)},
                                    {"name", jsonOf(rows[i].name)},
                                    {"rate", kind == 3 ? strToDouble(rows[i].rate) : 1.0},
                                    {"sort_id", i + 1}});
    }

    // Set only now, so the refusals above need no reset. Every later return with the page still
    // open must call done(), or no further save would start.
    d->saving = true;
    const auto done = [self] {
        if (self)
            self->d->saving = false;
    };
    // 4. A lower kind may lose the goods' variants and prices.
    if (d->action == InfoAction::EDIT && d->unitId && *d->unitId != 0 && kind < d->loadedKind) {
        const std::optional<GoodsUseUnitData> used = co_await UnitModel::goodsUseUnit(*d->unitId);
        if (!self)
            co_return;
        if (used && used->count.optional().value_or(0) > 0) {
            UiConfirmOptions options;
            options.leftAligned = true;
            const bool yes = co_await uiConfirm(
                ttArgs(
                    QStringLiteral(
                        "有【%s】等【%"
                        "s】个货品引用了此单位，修改单位类型，可能导致货品的规格及价格信息丢失，确认继续吗？"),
                    {used->names.optional().value_or(QString()), QString::number(used->count.optional().value_or(0))}),
                options);
            if (!self)
                co_return;
            // Refusing here gives up the whole save, unlike the question about changed variants
            // further down.
            if (!yes) {
                done();
                co_return;
            }
        }
    }
    // 5. Names are unique.
    QSet<QString> seen;
    // Types 0 and 1 send a single entry and cannot clash; this matters for the lists of types 2
    // and 3.
    for (const Json &entry : specList) {
        const QString name = jsonMemberText(entry, "name");
        if (seen.contains(name)) {
            co_await uiTips(ttArgs(QStringLiteral("%s出现了重名，无法保存"), {name}));
            done();
            co_return;
        }
        seen.insert(name);
    }
    // 6. Goods using a changed variant may follow the change.
    QList<qint64> update;
    // Compares with the unit as handed in, since the rows already hold the new values.
    if (d->action == InfoAction::EDIT && d->passed) {
        for (const Json &entry : specList) {
            // A newly added row has no stored variant to compare with.
            if (!entry["id"].is_number_integer())
                continue;
            const qint64 id = entry["id"].get<qint64>();
            const QString name = jsonMemberText(entry, "name");
            const double rate = entry["rate"].get<double>();
            for (const UnitDataSpecList &old : d->passed->specList) {
                // Passes over other variants and unchanged ones. If variant 5 went from rate 20 to
                // 24, it gets past this line and its use is looked up.
                if (old.id.optional() != id || (old.name == name && old.unitRate == rate))
                    continue;
                const std::optional<GoodsUseUnitData> used = co_await UnitModel::goodsUseSpec(id);
                if (!self)
                    co_return;
                if (used && used->count.optional().value_or(0) > 0) {
                    UiConfirmOptions options;
                    options.cancelTitle = tt(QStringLiteral("否"));
                    options.confirmTitle = tt(QStringLiteral("是"));
                    options.defOk = false;
                    const bool yes = co_await uiConfirm(
                        ttArgs(QStringLiteral("有【%s】等【%s】个货品引用了【%"
                                              "s】，是否将这些货品的【规格名称】或【换算比】比都进行修改？"),
                               {used->names.optional().value_or(QString()),
                                QString::number(used->count.optional().value_or(0)), old.name}),
                        options);
                    if (!self)
                        co_return;
                    // A yes adds the variant to the list of those whose goods follow the change. A
                    // no only leaves it out, and the save goes on.
                    if (yes)
                        update.append(id);
                }
                // The variant with this id has been handled, so the rest of the old list need not
                // be searched.
                break;
            }
        }
    }
    // 7. The save.
    const std::optional<UnitData> saved =
        co_await UnitModel::saveUnit(d->action, d->unitId, d->baseName, dualName, std::move(specList), kind, update);
    if (!self)
        co_return;
    // Comes before the result is checked, so the page can save again after a failure.
    done();
    if (!saved)
        co_return;
    // Closes only while this page is on top; if another screen has opened above it during the
    // wait, going back would concern that one.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant::fromValue(*saved));
}

// The type chosen now, which can differ from the one the unit was opened with.
qint64 UnitInfoPage::unitType() const
{
    return d->kind();
}

const QList<UnitInfoPage::SpecRow> &UnitInfoPage::specRows() const
{
    return d->rows;
}

bool UnitInfoPage::saving() const
{
    return d->saving;
}

TextEditor *UnitInfoPage::nameField() const
{
    return d->nameField;
}

TextEditor *UnitInfoPage::dualField() const
{
    return d->dualField;
}

QWidget *UnitInfoPage::kindButton(qint64 kind) const
{
    // Null for a number outside the table, before the first build, or once the button is
    // destroyed.
    return kind >= 0 && kind < d->kindButtons.size() ? d->kindButtons[int(kind)].data() : nullptr;
}

QLabel *UnitInfoPage::descriptionLabel() const
{
    return d->band;
}

TextEditor *UnitInfoPage::specNameField(int index) const
{
    // Null when the current type has no such row. The Enter handlers and baseNameChanged() rely on
    // this instead of checking the type themselves.
    return index >= 0 && index < d->names.size() ? d->names[index].data() : nullptr;
}

TextEditor *UnitInfoPage::specRateField(int index) const
{
    // Null for every type but 3, as only packages have rate fields.
    return index >= 0 && index < d->rates.size() ? d->rates[index].data() : nullptr;
}

QWidget *UnitInfoPage::specHandle(int index) const
{
    return index >= 0 && index < d->handles.size() ? d->handles[index].data() : nullptr;
}

QWidget *UnitInfoPage::specDeleteButton(int index) const
{
    return index >= 0 && index < d->deletes.size() ? d->deletes[index].data() : nullptr;
}

QLabel *UnitInfoPage::specBaseLabel(int index) const
{
    return index >= 0 && index < d->baseLabels.size() ? d->baseLabels[index].data() : nullptr;
}

QWidget *UnitInfoPage::addRowButton() const
{
    return d->addBox;
}
