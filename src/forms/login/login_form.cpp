#include "forms/login/login_form.h"

#include "util/translate_fix.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

LoginForm::LoginForm(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    m_name = new QLabel(this);
    m_name->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(m_name);
    column->addStretch(2);
    retranslate();
}

void LoginForm::retranslate()
{
    m_name->setFont(TST::hugePrimaryBold().font());
    QPalette p = m_name->palette();
    p.setColor(QPalette::WindowText, TST::hugePrimaryBold().color);
    m_name->setPalette(p);
    m_name->setText(tFix(QStringLiteral("栎川进销存")));
}

void LoginForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        retranslate();
    QWidget::changeEvent(event);
}
