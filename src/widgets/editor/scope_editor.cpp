/*
 * Builds a fixed-height row with a title, two number fields and a tilde between them. Both fields
 * come from one helper, so they differ only in starting text and hint. The constructor does all
 * the work and connects no callbacks: typed bounds stay in the fields until the owner reads them
 * through minEditor and maxEditor.
 */
#include "widgets/editor/scope_editor.h"

#include "widgets/editor/text_editor.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

const QColor kHoverColor = QColor::fromRgba(0x0C000000);
constexpr int kGap = 5;
constexpr qreal kRadius = 6;
constexpr int kContentPadding = 4;

// The caller must place the field in a layout, which gives it a parent and so an owner.
TextEditor *boundField(const QString &text, const QString &hint)
{
    TextEditor::Params p;
    p.initialText = text;
    p.selectAllOnFocus = true;
    p.showClear = false;
    p.textInputAction = TextInputAction::Next;
    p.height = ScopeEditor::kFieldHeight;
    p.fillColor = currentTheme().general.canvas;
    p.borderRadius = kRadius;
    p.contentPadding = QMargins(kContentPadding, kContentPadding, kContentPadding, kContentPadding);
    p.keyboardType = KeyboardType::number(true, false);
    p.font = sysFont(ScopeEditor::kTextSize, QFont::Bold);
    p.textAlign = Qt::AlignHCenter;
    p.maxLines = 1;
    p.maxLength = ScopeEditor::kMaxLength;
    p.hoverColor = kHoverColor;
    // The hint is only a placeholder: a bound left empty reads as empty text, not as the number
    // shown.
    p.hintText = hint;
    return new TextEditor(std::move(p));
}

} // namespace

ScopeEditor::ScopeEditor(Params params, QWidget *parent) : QWidget(parent)
{
    // The vertical margins of 5 and the field height of 30 need 40, which fits the default height
    // of 50.
    setFixedHeight(params.height);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(0);

    auto *titleBox = new QWidget;
    titleBox->setObjectName(QStringLiteral("scopeTitle"));
    // The width holds without a title too, so the fields of stacked rows line up.
    titleBox->setFixedWidth(kTitleWidth);
    auto *tb = new QHBoxLayout(titleBox);
    tb->setContentsMargins(0, 0, 0, 0);
    if (params.title)
        tb->addWidget(params.title, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(titleBox);

    m_min = boundField(params.minText, QStringLiteral("0"));
    m_min->setObjectName(QStringLiteral("scopeMin"));
    m_max = boundField(params.maxText, QStringLiteral("9999999"));
    m_max->setObjectName(QStringLiteral("scopeMax"));
    auto *tilde = plainLabel(QStringLiteral("~"), kTextSize, currentTheme().components.textColor);
    tilde->setObjectName(QStringLiteral("scopeTilde"));
    // The two fields share the free width equally, whatever their texts.
    m_min->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_max->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Equal stretches split the rest. In a row 300 wide, the margins take 20, the title 95 and the
    // gaps 10; with a tilde of 9, each field gets 83.
    row->addWidget(m_min, 1, Qt::AlignVCenter);
    row->addSpacing(kGap);
    row->addWidget(tilde, 0, Qt::AlignVCenter);
    row->addSpacing(kGap);
    row->addWidget(m_max, 1, Qt::AlignVCenter);
}
