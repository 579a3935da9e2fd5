#include "pages/mall/mall_save_button.h"

#include "util/translate.h"
#include "widgets/button/circle_button.h"

namespace {
// The tick of the icon font, as on every save and confirm button.
constexpr int kTickGlyph = 58906;
} // namespace

AddIconButton *mallSaveButton(const QString &objectName, std::function<void()> onTap)
{
    AddIconButton::Params p;
    p.title = tt(QStringLiteral("保存"));
    p.icon = kTickGlyph;
    p.onTap = std::move(onTap);
    auto *save = new AddIconButton(std::move(p));
    save->setObjectName(objectName);
    return save;
}
