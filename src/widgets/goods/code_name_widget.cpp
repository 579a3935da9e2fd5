/*
 * Builds its text lines once, in the constructor; there are no setters, so another goods needs a
 * new widget.
 */
#include "widgets/goods/code_name_widget.h"

#include "util/translate.h"
#include "widgets/goods/goods_style.h"

#include <QVBoxLayout>

CodeNameWidget::CodeNameWidget(Params params, QWidget *parent) : QWidget(parent)
{
    const GoodsStyle style = GoodsStyle::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetDefaultConstraint);
    // Without a name the code stands alone. The joined text is one string, so the limit of two
    // lines covers both parts together.
    m_codeName = goodsText(params.code + params.name.value_or(QString()), TextStyle{13, QFont::Bold}, 2);
    m_codeName->setObjectName(QStringLiteral("codeName"));
    column->addWidget(m_codeName, 0, Qt::AlignLeft);
    const QString unit = params.unit.value_or(QString());
    // A missing unit and an empty one are treated alike: no line is created and m_unit stays null.
    if (!unit.isEmpty()) {
        m_unit = goodsText(tt(QStringLiteral("单位")) + tt(QStringLiteral("：")) + unit,
                           TextStyle{11, QFont::Normal, style.grey}, 1);
        m_unit->setObjectName(QStringLiteral("unit"));
        column->addWidget(m_unit, 0, Qt::AlignLeft);
    }
    // As small as its lines: any height beyond them stays below.
    column->addStretch();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}
