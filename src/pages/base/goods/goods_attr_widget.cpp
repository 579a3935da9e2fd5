/*
 * Draws one row per attribute type in Firm::attrTypeList: a name button that renames the type, and
 * a values button that picks this goods' values for it. A last row adds a type. refresh() throws
 * the rows away and builds them again from the firm's list and the model's attrNameMap, and an
 * action that goes through ends there. The actions are coroutines started from the buttons; they
 * carry a type's id and a QPointer to the widget across their waits, since the list or the widget
 * may change while a dialog is open.
 */
#include "pages/base/goods/goods_attr_widget.h"

#include "model/attr_model.h"
#include "model/firm.h"
#include "pages/base/attribute/attr_info_page.h"
#include "pages/base/goods/select_attr_sheet_page.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

// The row is fixed at 50; the name button takes 10 less and the values button 4 less, so they
// stand 40 and 46 high inside it.
constexpr int kRowHeight = 50;

// The firm's type of an id, as it stands now.
AttrTypeData *firmType(qint64 typeId)
{
    // The pointer goes into the list itself, so writing through it changes the firm's type. Adding
    // or removing entries can make it dangle: look the type up again by id after a wait or a
    // removal. A type without an id counts as 0.
    for (AttrTypeData &t : Firm::attrTypeList)
        if (t.id.value_or(0) == typeId)
            return &t;
    return nullptr;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, currentTheme().general.divider);
    line->setPalette(pal);
    return line;
}

} // namespace

GoodsAttrWidget::GoodsAttrWidget(GoodsInfoModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("goodsAttrWidget"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, currentTheme().general.card);
    setPalette(pal);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Needs m_column, which refresh() empties and fills.
    refresh();
}

GoodsAttrWidget::~GoodsAttrWidget() = default;

void GoodsAttrWidget::refresh()
{
    // The button lists hold plain pointers into the rows, so they are emptied together with the
    // layout, before buildRow() appends the new buttons.
    retireLayoutItems(m_column);
    m_names.clear();
    m_values.clear();
    // as_const keeps the loop from detaching the shared QList, which would copy it just for
    // reading.
    for (const AttrTypeData &type : std::as_const(Firm::attrTypeList)) {
        m_column->addWidget(buildRow(type));
        m_column->addWidget(divider());
    }

    const ThemeData &theme = currentTheme();
    ExIconButton::Params add;
    add.icon = kAddGlyph;
    add.iconSize = 22;
    add.iconColor = theme.primary;
    add.tooltip = tt(QStringLiteral("添加新的辅助属性类型"));
    add.height = 36;
    add.width = 36;
    add.onPressed = [this] {
        addType(); // not awaited
    };
    m_add = new ExIconButton(add);
    m_add->setObjectName(QStringLiteral("attrTypeAdd"));
    auto *addRow = new QWidget;
    Row{Margins{15, 4, 15, 4}, m_add, Stretch{}}.attachTo(addRow);
    m_column->addWidget(addRow);
}

QWidget *GoodsAttrWidget::buildRow(const AttrTypeData &type)
{
    const ThemeData &theme = currentTheme();
    // Taken as a value for the callbacks below: by the time of a click the reference `type` may no
    // longer point at a living entry.
    const qint64 typeId = type.id.value_or(0);

    ExButton::Params name;
    name.text = type.name.value_or(QString());
    name.style = TextStyle{14.2, QFont::Normal, theme.components.textColor};
    name.width = kNameWidth;
    name.height = kRowHeight - 10;
    name.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    name.autoSize = true;
    name.color = QColor(Qt::transparent);
    name.borderColor = QColor(Qt::transparent);
    name.onPressed = [this, typeId] {
        renameType(typeId); // not awaited
    };
    auto *nameButton = new ExButton(std::move(name));
    nameButton->setObjectName(QStringLiteral("attrTypeName"));
    nameButton->setProperty("typeId", typeId);

    // No entry for this type gives a null pointer, drawn as an empty text, so the row can still be
    // clicked to choose values.
    const QString *joined = m_model.attrNameMap.find(typeId);
    SuperRichText::Options text;
    text.style = RichTextStyle{13.6, int(QFont::Bold), TST::smallPrimaryBold().color};
    text.maxLines = 2;
    text.overflow = TextOverflow::Ellipsis;
    auto *valueText = new SuperRichText({}, joined ? *joined : QString(), text);
    valueText->setObjectName(QStringLiteral("attrValueText"));
    ExIconButton::Params values;
    values.text = valueText;
    values.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Two lines of values fill the row; the padding counts twice, around the face and the text.
    values.padding = QMargins(2, 0, 2, 0);
    values.height = kRowHeight - 4;
    values.onPressed = [this, typeId] {
        chooseValues(typeId); // not awaited
    };
    auto *valueButton = new ExIconButton(std::move(values));
    valueButton->setObjectName(QStringLiteral("attrTypeValues"));
    valueButton->setProperty("typeId", typeId);

    // Appended as a pair, so one index means the same type in both lists.
    m_names << nameButton;
    m_values << valueButton;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("attrTypeRow"));
    row->setFixedHeight(kRowHeight);
    Row{Margins{15, 0, 15, 0}, Spacing{8}, nameButton, flex(1, valueButton)}.attachTo(row);
    return row;
}

// A cancelled dialog, a name of blanks only or a refused update ends this early and leaves the
// rows as they are.
QCoro::Task<void> GoodsAttrWidget::renameType(qint64 typeId)
{
    const QPointer<GoodsAttrWidget> self(this);
    const AttrTypeData *type = firmType(typeId);
    if (!type)
        co_return;
    // Copied out before the dialog opens, because `type` must not be used after the wait.
    const bool multi = type->multi;
    const std::optional<qint64> oldId = type->id;
    InputDialogArgs args;
    args.iniValue = type->name.value_or(QString());
    const std::optional<QString> typed =
        co_await showInputDialog(tt(QStringLiteral("请输入类型名称")), std::move(args));
    if (!typed)
        co_return;
    const QString name = typed->trimmed();
    if (name.isEmpty())
        co_return;
    // The model keeps the firm's list in step with the answered id; a refusal was told by the client.
    const std::optional<qint64> id = co_await AttrModel::updateAttrType(multi, oldId, name);
    if (!id)
        co_return;
    // Say type 5 is renamed and the answer is 9: an entry already listed as 9 is removed, then the
    // entry still found as 5 takes the id 9 and the new name. Removing after the renaming would
    // delete the renamed entry as well. An answer of 5 skips the block.
    if (id != oldId) {
        // An answer with another id renames this type rather than adding one beside it.
        Firm::attrTypeList.removeIf([&id](const AttrTypeData &t) { return t.id == id; });
        if (AttrTypeData *renamed = firmType(typeId)) {
            renamed->id = id;
            renamed->name = name;
        }
    }
    // The firm's list is brought up to date even if the widget is gone; only the drawing needs it.
    if (self)
        refresh();
}

// No answer keeps the goods' values as they are, while an answer with an empty list is still
// passed on to the model.
QCoro::Task<void> GoodsAttrWidget::chooseValues(qint64 typeId)
{
    const QPointer<GoodsAttrWidget> self(this);
    const AttrTypeData *type = firmType(typeId);
    if (!type)
        co_return;
    const QList<AttrData> *chosen = m_model.attrMap.find(typeId);
    const std::optional<QList<AttrData>> picked =
        co_await SelectAttrSheetPage::select(*type, chosen ? *chosen : QList<AttrData>());
    // The model lives with the page, which may have rebuilt this section meanwhile.
    if (!self || !picked)
        co_return;
    m_model.setGoodsAttr(typeId, *picked);
    refresh();
}

QCoro::Task<void> GoodsAttrWidget::addType()
{
    const QPointer<GoodsAttrWidget> self(this);
    AttrInfoPage::Args args;
    args.action = InfoAction::ADD;
    args.type.multi = false;
    // The page's answer is not looked at: the rows are drawn again from the firm's list whether or
    // not a type was added.
    co_await Routes::inst().to<AttrInfoPage>(std::move(args));
    if (self)
        refresh();
}
