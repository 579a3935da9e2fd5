#include "pages/home/home_navigator.h"

#include "model/firm.h"
#include "model/login_rules.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kHomeGlyph = 0xE88A;
constexpr int kTabBarHeight = 56;
} // namespace

HomeNavigator::HomeNavigator(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("homeNavigator"));
}

QString HomeNavigator::greetingText()
{
    return tt(LoginRules::newlyRegistered ? QStringLiteral("您好") : QStringLiteral("欢迎回来"));
}

QWidget *HomeNavigator::title()
{
    return nullptr;
}

void HomeNavigator::buildFrame(bool again)
{
    if (again)
        delete m_content;
    auto *root = makeRootColumn();
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *home = new QWidget;
    auto *homeColumn = new QVBoxLayout(home);
    homeColumn->setContentsMargins(20, 40, 20, 20);
    homeColumn->setSpacing(8);
    const QColor text = currentTheme().components.textColor;
    m_greeting = buttonLabel(greetingText(), TextStyle{22, QFont::Bold, text});
    m_greeting->setObjectName(QStringLiteral("homeGreeting"));
    m_firmName = buttonLabel(Firm::data.firmName, TextStyle{15, QFont::Normal, text});
    m_firmName->setObjectName(QStringLiteral("homeFirmName"));
    homeColumn->addWidget(m_greeting);
    homeColumn->addWidget(m_firmName);
    homeColumn->addStretch(1);
    column->addWidget(home, 1);

    // The bottom tabs; the home tab is the only one yet, and chosen.
    auto *bar = new QWidget;
    bar->setFixedHeight(kTabBarHeight);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, currentTheme().general.card);
    bar->setPalette(pal);
    auto *tabs = new QHBoxLayout(bar);
    tabs->setContentsMargins(0, 0, 0, 0);
    auto *homeTab =
        new ExIconButton({.icon = kHomeGlyph,
                          .text = buttonLabel(tt(QStringLiteral("首页")), TextStyle{11, QFont::Normal, RGB::primary}),
                          .iconColor = RGB::primary,
                          .infoStyle = ButtonInfoStyle::CIT});
    homeTab->setObjectName(QStringLiteral("homeTab"));
    tabs->addWidget(homeTab);
    column->addWidget(bar);
    root->addWidget(m_content);
}

void HomeNavigator::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    ScreenState::changeEvent(event);
}
