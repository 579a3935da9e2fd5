/*
 * Draws a static page from the deployment settings and the start-up environment. buildFrame() puts
 * a draggable title bar over a scroll view, and buildBody() fills that view from top to bottom:
 * icon, product line, a card of rows, the legal notice and the registration number. Each row comes
 * from cardRow() with its right side from rowValue(), and a press leads to the browser, the
 * dialler or an in-app WebPage. Nothing is kept between drawings; the press handlers carry their
 * own copies of the addresses they open.
 */
#include "pages/home/about_page.h"

#include "network/deploy_config.h"
#include "pages/home/block/block_parts.h"
#include "pages/login/web_page.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/translate_fix.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/media/load_image.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kIconArea = 150;
constexpr int kIconSize = 68;
constexpr int kCardMargin = 20;
constexpr int kRowPadding = 15;
constexpr int kRowHeight = 40;
constexpr int kAgreementRowHeight = 45;
constexpr double kRowTextSize = 13;
constexpr double kNoticeSize = 11;
constexpr int kNoticeGap = 10;
constexpr double kGlyphSize = 20;

void openWebPage(const QString &title, const QString &url)
{
    // The title is handed on untranslated, as the callers pass the source text.
    Routes::inst().to<WebPage>({.title = title, .url = url}); // not awaited
}

// The right of a row: a value in bold primary, then optionally the forward glyph.
QWidget *rowValue(const QString &text, bool glyph)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // An empty text adds no label at all, which leaves a row with just the glyph, as for the
    // agreement and the privacy policy.
    if (!text.isEmpty()) {
        QLabel *value = plainLabel(text, kRowTextSize, currentTheme().primary, QFont::Bold);
        value->setObjectName(QStringLiteral("aboutRowValue"));
        row->addWidget(value);
    }
    if (glyph) {
        auto *forward = new ExIcon(BlockParts::kForwardGlyph, kGlyphSize, currentTheme().general.hint);
        forward->setObjectName(QStringLiteral("aboutRowGlyph"));
        row->addWidget(forward);
    }
    return box;
}

// One row of the card: its name at the left, value at the right; pressing it runs onPressed
// (none: the row does nothing).
QWidget *cardRow(const QString &name, const QString &title, QWidget *value, int height, std::function<void()> onPressed)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The title is translated here, so callers pass the source text; translating it before the
    // call would look it up twice.
    row->addWidget(plainLabel(tt(title), kRowTextSize, currentTheme().components.textColor));
    row->addStretch(1);
    row->addWidget(value);
    // A row without a handler stays a plain widget, so it gives no sign of being pressable. The
    // object name and the height go to the outermost widget in both cases, so a row is found by
    // name and measured the same way whether or not it can be pressed.
    if (!onPressed) {
        content->setObjectName(name);
        content->setFixedHeight(height);
        return content;
    }
    ExIconButton::Params p;
    p.text = content;
    p.padding = QMargins();
    p.height = height;
    p.alignment = Qt::AlignVCenter;
    p.borderRadius = CornerRadii::all(0);
    // The handler is moved out of the parameter here, so the test for an empty one has to come
    // before this line.
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(p);
    button->setObjectName(name);
    return button;
}

// An empty widget of fixed height. The body's column has a spacing of 0, so the distances between
// its parts come from these.
QWidget *gap(int height)
{
    auto *w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

} // namespace

AboutPage::AboutPage(QWidget *parent) : ScreenState(parent)
{
    setObjectName(QStringLiteral("aboutPage"));
}

QString AboutPage::version()
{
    return ENV::packageInfo.version;
}

QWidget *AboutPage::title()
{
    return buttonLabel(tt(QStringLiteral("关于我们")), currentTheme().components.appBarTitle);
}

// The flag for a repeated build is ignored: title bar, scroll view and body are all made anew each
// time, so a redraw picks up the current theme and language.
void AboutPage::buildFrame(bool)
{
    auto *root = makeRootColumn();
    // Dragging the title moves the floating window.
    root->addWidget(makeAppBar(new MouseMovedTitle(title(), {.alignment = Qt::AlignCenter}), true, 0));
    auto *scroll = new MousePanScrollView(buildBody());
    scroll->setObjectName(QStringLiteral("aboutScroll"));
    root->addWidget(scroll, 1);
}

QWidget *AboutPage::buildBody()
{
    const DeployConfig &deploy = DeployConfig::current();
    const ThemeData &theme = currentTheme();
    // Read once per drawing and copied into the handlers, so a row's address and its way of
    // opening can't disagree within one drawing.
    const bool desktop = ENV::desktopMode;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *iconArea = new QWidget;
    iconArea->setFixedHeight(kIconArea);
    auto *iconRow = new QVBoxLayout(iconArea);
    iconRow->setContentsMargins(0, 0, 0, 0);
    // Centred in the fixed area: (150 - 68) / 2 leaves 41 above and below the icon.
    iconRow->addWidget(new LoadAssetImage(QStringLiteral("other/icon"), kIconSize, kIconSize), 0, Qt::AlignCenter);
    column->addWidget(iconArea);

    QLabel *product = plainLabel(tFix(QStringLiteral("栎川进销存")) + QStringLiteral(" v ") + version(),
                                 TextStyle().size, theme.components.textColor);
    product->setObjectName(QStringLiteral("aboutProduct"));
    column->addWidget(product, 0, Qt::AlignHCenter);
    column->addWidget(gap(20));

    auto *card =
        new BlockParts::BlockCard({.radius = 10, .shadowBlur = 0, .padding = QMargins(kRowPadding, 0, kRowPadding, 0)});
    card->setObjectName(QStringLiteral("aboutCard"));
    QVBoxLayout *rows = card->column();
    // Held in a local and captured by value, like the other addresses below: the handlers run long
    // after this method has returned, so a reference to a local would dangle.
    const QString website = BlockParts::makerWebsite();
    rows->addWidget(cardRow(QStringLiteral("aboutWebsite"), QStringLiteral("官方网站"),
                            rowValue(deploy.makerWebsiteHost, false), kRowHeight,
                            [website] { BlockParts::openInBrowser(website); }));
    const QString hotline = deploy.makerHotline;
    rows->addWidget(cardRow(QStringLiteral("aboutHotline"), QStringLiteral("服务热线"), rowValue(hotline, false),
                            kRowHeight, [hotline] { BlockParts::dial(hotline); }));
    // nullptr becomes an empty std::function, which makes cardRow() build the row that does
    // nothing.
    rows->addWidget(cardRow(QStringLiteral("aboutEmail"), QStringLiteral("公司邮箱"),
                            rowValue(deploy.makerEmail, false), kRowHeight, nullptr));
    const QString history = deploy.versionHistoryUrl;
    // Unlike the two rows below, this one opens inside the program in desktop mode as well.
    rows->addWidget(cardRow(QStringLiteral("aboutHistory"), QStringLiteral("版本更新历史"),
                            rowValue(tt(QStringLiteral("当前版本")) + tt(QStringLiteral("：")) + version(), true),
                            kRowHeight, [history] { openWebPage(QStringLiteral("版本更新历史"), history); }));
    const QString agreement = deploy.agreementUrl;
    rows->addWidget(cardRow(QStringLiteral("aboutAgreement"), QStringLiteral("用户协议"), rowValue({}, true),
                            kAgreementRowHeight, [agreement, desktop] {
                                if (desktop)
                                    BlockParts::openInBrowser(agreement);
                                else
                                    openWebPage(QStringLiteral("用户协议"), agreement);
                            }));
    // Each version has its own privacy policy.
    const QString privacy = desktop ? deploy.desktopPrivacyUrl : deploy.privacyUrl;
    // The same flag picks the address and the way to open it: desktop mode sends desktopPrivacyUrl
    // to the browser, otherwise privacyUrl goes to a WebPage.
    rows->addWidget(cardRow(QStringLiteral("aboutPrivacy"), QStringLiteral("隐私政策"), rowValue({}, true), kRowHeight,
                            [privacy, desktop] {
                                if (desktop)
                                    BlockParts::openInBrowser(privacy);
                                else
                                    openWebPage(QStringLiteral("隐私政策"), privacy);
                            }));
    // The wrapper exists for its side margins, as the body's column has none. On a body 360 wide
    // the card gets 360 - 2 * 20 = 320, and its own padding of 15 a side leaves 290 for a row.
    auto *cardBox = new QWidget;
    auto *cardMargin = new QVBoxLayout(cardBox);
    cardMargin->setContentsMargins(kCardMargin, 0, kCardMargin, 0);
    cardMargin->addWidget(card);
    column->addWidget(cardBox);

    column->addWidget(gap(30));
    for (int i = 0; i < deploy.makerLegalNotice.size(); ++i) {
        // The gap goes between lines, not around them: three lines get two gaps of 10. With an
        // empty notice the loop adds nothing, and 30 + 10 = 40 remains between the card and the
        // registration number.
        if (i > 0)
            column->addWidget(gap(kNoticeGap));
        QLabel *line = plainLabel(deploy.makerLegalNotice[i], kNoticeSize, theme.components.textColor);
        line->setObjectName(QStringLiteral("aboutNotice"));
        line->setAlignment(Qt::AlignCenter);
        // Without wrapping, a long notice line would set the minimum width of the whole body.
        line->setWordWrap(true);
        column->addWidget(line);
    }
    column->addWidget(gap(10));

    ExIconButton::Params icp;
    icp.text = plainLabel(deploy.makerIcpNumber, kNoticeSize, theme.primary);
    icp.padding = QMargins();
    const QString registry = deploy.icpRegistryUrl;
    icp.onPressed = [registry] { BlockParts::openInBrowser(registry); };
    auto *icpButton = new ExIconButton(icp);
    icpButton->setObjectName(QStringLiteral("aboutIcp"));
    column->addWidget(icpButton, 0, Qt::AlignHCenter);
    column->addWidget(gap(30));
    // Takes up the height left over when the view is taller than the content, so the parts above
    // stay together at the top.
    column->addStretch(1);
    return body;
}
