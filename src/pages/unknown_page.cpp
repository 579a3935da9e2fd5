/*
 * Shows a title bar, a large grey icon and a message asking the user to upgrade. The constructor
 * builds the labels without the two texts, and retranslate fills them in, both at the end of
 * construction and on each language change. Fonts and colours are read from the theme once, during
 * construction.
 */
#include "pages/unknown_page.h"

#include "util/env.h"
#include "util/translate.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

UnknownPage::UnknownPage(QWidget *parent) : QWidget(parent)
{
    const ThemeData &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFixedHeight(56);
    m_title->setFont(theme.components.appBarTitle.font());
    // A label does not paint its own background by default, so the Window colour set below would
    // not show without this.
    m_title->setAutoFillBackground(true);
    QPalette bar = m_title->palette();
    bar.setColor(QPalette::Window, theme.components.appBarBackground);
    bar.setColor(QPalette::WindowText, theme.components.textColor);
    m_title->setPalette(bar);
    column->addWidget(m_title);

    auto *icon = new QLabel(IconFont::glyph(59095), this);
    // The glyph is a character of the icon font and needs that font to be drawn as the icon.
    icon->setFont(IconFont::font(160));
    icon->setAlignment(Qt::AlignCenter);
    QPalette light = icon->palette();
    light.setColor(QPalette::WindowText, QColor::fromRgba(0xFFCCCCCC));
    icon->setPalette(light);
    icon->setContentsMargins(0, 80, 80, 40);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    m_message = new QLabel(this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(sysFont(13.6 * ENV::fontScale));
    QPalette grey = m_message->palette();
    grey.setColor(QPalette::WindowText, theme.page.secondaryText);
    m_message->setPalette(grey);
    column->addWidget(m_message);
    column->addSpacing(40);
    column->addStretch(1);
    // Comes last because it writes to both labels, which must exist by then.
    retranslate();
}

QString UnknownPage::titleText() const
{
    return m_title->text();
}
QString UnknownPage::messageText() const
{
    return m_message->text();
}

void UnknownPage::retranslate()
{
    m_title->setText(tt(QStringLiteral("未知页面")));
    m_message->setText(tt(QStringLiteral("页面没有找到，请升级最新版本")));
}

void UnknownPage::changeEvent(QEvent *event)
{
    // Qt sends this event to widgets when a translator is installed or removed; other changes go
    // only to the base class.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
