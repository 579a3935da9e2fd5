#include "pages/config/firm_info_page.h"

#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"

namespace {
constexpr int kDrawerGlyph = 0xE5D2;
} // namespace

FirmInfoPage::FirmInfoPage() : PendingScreen(tt(QStringLiteral("我的")))
{
}

QList<QWidget *> FirmInfoPage::buildHeaderActions()
{
    ExIconButton::Params p;
    p.icon = kDrawerGlyph;
    p.iconSize = 22;
    p.onPressed = [] {
        StateNotify::inst().publish(QStringLiteral("showHomeDrawer"));
        StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
    };
    auto *drawer = new ExIconButton(p);
    drawer->setObjectName(QStringLiteral("firmInfoDrawerButton"));
    return {drawer};
}
