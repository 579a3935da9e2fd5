/*
 * Steps a whole number by one with two buttons and shows it in a label between them. A click goes
 * through step, which checks the bounds, stores and draws the value through setValue, and then
 * tells the owner. A direct setValue skips both the check and the report.
 */
#include "widgets/editor/scope_int_editor.h"

#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
constexpr int kWidth = 110;
constexpr int kMinusGlyph = 58883;
constexpr int kPlusGlyph = 59104;
constexpr qreal kValueSize = 13.6;
const QColor kOrange = QColor::fromRgba(0xFFFF9800);

QToolButton *stepButton(int glyph, int size, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(IconFont::font(size));
    b->setText(IconFont::glyph(glyph));
    b->setStyleSheet(QStringLiteral("QToolButton{border:none;color:%1;}").arg(kOrange.name()));
    return b;
}
} // namespace

ScopeIntEditor::ScopeIntEditor(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_value(m_params.value)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_params.padding);
    row->setSpacing(0);
    m_minus = stepButton(kMinusGlyph, m_params.iconSize, this);
    m_minus->setObjectName(QStringLiteral("minusButton"));
    m_plus = stepButton(kPlusGlyph, m_params.iconSize, this);
    m_plus->setObjectName(QStringLiteral("plusButton"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("valueText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(sysFont(kValueSize, QFont::Bold));
    m_label->setStyleSheet(QStringLiteral("color:%1").arg(kOrange.name()));
    row->addWidget(m_minus);
    row->addWidget(m_label, 1);
    row->addWidget(m_plus);
    setFixedWidth(kWidth);
    connect(m_minus, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_plus, &QToolButton::clicked, this, [this] { step(1); });
    // Writes the starting number, so the label must exist by now.
    setValue(m_value);
}

void ScopeIntEditor::setValue(int value)
{
    m_value = value;
    m_label->setText(QString::number(m_value));
}

void ScopeIntEditor::step(int delta)
{
    // Only the bound in the direction of the step counts. With the default range 1 to 3, a value
    // of 0 refuses minus but steps up to 1.
    if ((delta < 0 && m_value <= m_params.minimum) || (delta > 0 && m_value >= m_params.maximum))
        return;
    setValue(m_value + delta);
    // The callback comes last, so an owner that reads value() in it gets the new number.
    if (m_params.onChange)
        m_params.onChange(m_value);
}
