#include "pages/home/about_page.h"

#include "util/env.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/media/load_image.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kLogoSize = 96;
constexpr double kNameSize = 18;
constexpr double kVersionSize = 14;

} // namespace

AboutPage::AboutPage(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("aboutPage"));
}

QWidget *AboutPage::title()
{
    return buttonLabel(tt(QStringLiteral("关于我们")), currentTheme().components.appBarTitle);
}

void AboutPage::buildFrame(bool)
{
    auto *root = makeRootColumn();
    // Dragging the title moves the floating window.
    root->addWidget(makeAppBar(new MouseMovedTitle(title(), {.alignment = Qt::AlignCenter}), true, 0));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 40, 20, 40);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new LoadAssetImage(QStringLiteral("logo"), kLogoSize, kLogoSize), 0, Qt::AlignHCenter);
    const QColor text = currentTheme().components.textColor;
    auto *name = buttonLabel(ENV::packageInfo.appName, TextStyle{kNameSize, QFont::Bold, text});
    name->setObjectName(QStringLiteral("aboutName"));
    column->addWidget(name, 0, Qt::AlignHCenter);
    auto *version =
        buttonLabel(QStringLiteral("v ") + ENV::packageInfo.version, TextStyle{kVersionSize, QFont::Normal, text});
    version->setObjectName(QStringLiteral("aboutVersion"));
    column->addWidget(version, 0, Qt::AlignHCenter);
    column->addStretch(2);
    root->addWidget(body, 1);
}
