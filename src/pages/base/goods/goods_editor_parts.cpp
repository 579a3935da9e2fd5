/*
 * Builds the small widgets and texts that goods editors share, fills a saved goods with display
 * data, and runs a name field that changes between one line and two. Typing writes the text into
 * the model and then calls fit, which measures the name against the page and swaps the editor when
 * the line count differs. The model's name is thus the source a fresh editor is filled from. fit
 * does nothing until build has run, and clear drops the pointers so that a new body can start
 * again.
 */
#include "pages/base/goods/goods_editor_parts.h"

#include "model/goods_info_model.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/grid_editor_controller.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace GoodsEditorParts {

namespace {

const QString kMarker = QStringLiteral("┋");
constexpr double kNameCharWidth = 13.6;
constexpr int kNameRoom = 100;
constexpr int kNameMaxLength = 200;

} // namespace

QLabel *fieldTitle(const QString &text)
{
    return plainLabel(text, 14.2, currentTheme().page.text);
}

QWidget *requiredTitle(const QString &text)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(fieldTitle(text));
    row->addWidget(plainLabel(QStringLiteral(" *"), 14.2, QColor(Qt::red)));
    row->addStretch(1);
    return box;
}

GreyDivider *band(const QString &title)
{
    GreyDivider::Params p;
    p.title = title;
    p.padding = QMargins(15, 8, 15, 8);
    auto *divider = new GreyDivider(std::move(p));
    divider->titleLabel()->setWordWrap(true);
    return divider;
}

QWidget *onCard(QWidget *section)
{
    auto *card = new FieldCard;
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(section);
    return card;
}

QString statusCaption(qint64 status)
{
    // Any status other than 1 reads as disabled.
    return kMarker + tt(status == 1 ? QStringLiteral("启用") : QStringLiteral("停用")) + kMarker + QLatin1Char('\n') +
           tt(QStringLiteral("停用后，商品还在，但开单看不到"));
}

void describeSaved(GoodsListData &saved, GoodsInfoModel &model, const GridEditorController &prices)
{
    const UnitData &unit = model.selectUnit();
    QList<GoodsListDataPrice> shown;
    // The 0 only keeps the conversion valid: the test below asks the optional itself, so a unit
    // without a default package finds no row.
    const QString specKey = QString::number(unit.defaultSpecId.optional().value_or(0));
    if (unit.defaultSpecId.optional() && prices.values.contains(specKey)) {
        const QMap<QString, double> &row = prices.values[specKey];
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            // The matrix keeps a cell for its title column too; it is no price level.
            if (it.key().isEmpty())
                continue;
            GoodsListDataPrice price;
            price.priceId = it.key().toLongLong();
            price.price = it.value();
            shown << price;
        }
    }
    // Assigned even when no row was found, so prices the saved goods came with do not survive.
    saved.price = shown;
    saved.className = model.goodsClass().name;
    saved.unitName = unit.name;
}

NameField::NameField(QWidget *page, GoodsInfoModel &model, Params params)
    : m_page(page), m_model(model), m_params(std::move(params))
{
}

int NameField::linesWanted() const
{
    // On a page 500 wide, 29 characters need 494.4 and stay on one line, while 30 need 508 and get
    // two.
    return m_model.nameCtrl.size() * kNameCharWidth + kNameRoom > m_page->width() ? 2 : 1;
}

QWidget *NameField::buildEditor(int lines)
{
    ItemEditor::Params p;
    p.title = requiredTitle(m_params.title);
    p.titleWidth = m_params.titleWidth;
    p.hint = m_params.hint;
    p.iniValue = m_model.nameCtrl;
    p.maxLength = kNameMaxLength;
    p.maxLines = lines;
    // Two lines of text, not the text box's own height.
    if (lines > 1)
        p.height = ItemEditor::heightForLines(lines);
    p.autofocus = m_autofocus;
    p.onChanged = [this](const QString &text) {
        // Stored first, since fit measures this text and fills a new editor from it.
        m_model.nameCtrl = text;
        fit();
    };
    auto *editor = new ItemEditor(std::move(p));
    editor->setObjectName(m_params.objectName);
    m_field = editor->editor();
    m_editor = editor;
    m_lines = lines;
    return editor;
}

QWidget *NameField::build(bool autofocus)
{
    auto *box = new QWidget;
    auto *slot = new QVBoxLayout(box);
    slot->setContentsMargins(0, 0, 0, 0);
    m_slot = slot;
    m_autofocus = autofocus;
    slot->addWidget(buildEditor(linesWanted()));
    return box;
}

void NameField::fit()
{
    // The guarded pointers are null before build, after clear, and once the box has been deleted.
    if (!m_slot || !m_editor)
        return;
    const int lines = linesWanted();
    if (lines == m_lines)
        return;
    m_autofocus = false;
    // Focus, old editor and proxy are read before buildEditor, which points m_field and m_editor
    // at the new one.
    const bool focused = m_field && m_field->field()->hasFocus();
    QWidget *old = m_editor;
    QWidget *proxy = m_page->focusProxy();
    QWidget *fresh = buildEditor(lines);
    if (proxy && old->isAncestorOf(proxy))
        m_page->setFocusProxy(m_field->field());
    ItemEditor::replaceKeepingFocus(m_slot, old, fresh, focused, m_field);
}

TextEditor *NameField::field() const
{
    return m_field;
}

void NameField::clear()
{
    // Deletes nothing: the widgets belong to the box that build returned.
    m_field.clear();
    m_slot.clear();
    m_editor.clear();
}

} // namespace GoodsEditorParts
