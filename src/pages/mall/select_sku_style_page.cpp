/*
 * Shows three sample pictures under a tab bar and hands the index of the chosen one back through
 * the dialog that holds the page. The static choose() builds the page, waits for the dialog to
 * close and turns its QVariant into an optional. Tab titles, stacked pages and style numbers share
 * one index, so the stack's current index serves as the selection: the tab bar sets it and the
 * confirm button reads it.
 */
#include "pages/mall/select_sku_style_page.h"

#include "util/translate.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/media/load_image.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/theme/theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The buttons round off the dialog panel's lower corners.
constexpr qreal kRadius = 10;
// The panel less the tab bar, the buttons and the gaps.
constexpr double kSampleHeight = SelectSkuStylePage::kHeight - 110;

// The sample of each style, by tab index.
const char *const kSamples[] = {"mall/select_sku_style2", "mall/select_sku_style1", "mall/select_sku_style3"};

} // namespace

SelectSkuStylePage::SelectSkuStylePage(int style, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("selectSkuStylePage"));
    // kSampleHeight is derived from this same height (500 less 110 gives 390), so the two have to
    // change together.
    setFixedHeight(kHeight);
    const ThemeData &theme = currentTheme();
    // A style outside the three tabs still opens on a real one: -1 becomes 0 and 7 becomes 2.
    const int start = std::clamp(style, 0, 2);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 5, 0, 0);
    column->setSpacing(0);

    // The pages follow the order of kSamples, which has to match the order of the tab titles
    // below, as both are addressed by the same index.
    m_pages = new QStackedWidget;
    for (const char *sample : kSamples) {
        // Fitted to the room between the tabs and the buttons, centred.
        auto *picture = new LoadAssetImage(QString::fromLatin1(sample), std::nullopt, kSampleHeight, ImageFit::contain,
                                           QStringLiteral("jpg"));
        picture->setObjectName(QStringLiteral("skuStyleSample"));
        if (theme.dark) {
            auto *dim = new QGraphicsOpacityEffect(picture);
            dim->setOpacity(0.5);
            picture->setGraphicsEffect(dim);
        }
        auto *page = new QWidget;
        auto *centre = new QHBoxLayout(page);
        centre->setContentsMargins(0, 5, 0, 5);
        centre->addWidget(picture, 0, Qt::AlignCenter);
        m_pages->addWidget(page);
    }
    m_pages->setCurrentIndex(start);

    TextTabBar::Params tabs;
    tabs.titles = {tt(QStringLiteral("批量下单")), tt(QStringLiteral("零售下单")), tt(QStringLiteral("栎川码下单"))};
    tabs.initialIndex = start;
    tabs.alignment = Qt::AlignHCenter;
    tabs.onChange = [this](int index) { m_pages->setCurrentIndex(index); };
    m_tabs = new TextTabBar(std::move(tabs));
    m_tabs->setObjectName(QStringLiteral("skuStyleTabs"));
    column->addWidget(m_tabs);
    column->addWidget(m_pages, 1);

    DialogButton::Look cancelLook;
    cancelLook.textColor = theme.page.secondaryText;
    cancelLook.height = 45;
    cancelLook.radii[3] = kRadius;
    auto *cancel = new DialogButton(tt(QStringLiteral("放弃")), cancelLook);
    cancel->setObjectName(QStringLiteral("skuStyleCancel"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { popDialog(this); });

    DialogButton::Look chooseLook;
    chooseLook.fill = theme.primary;
    chooseLook.textColor = Qt::white;
    chooseLook.weight = 700;
    chooseLook.height = 45;
    chooseLook.radii[2] = kRadius;
    auto *choose = new DialogButton(tt(QStringLiteral("选择此样式 ")), chooseLook);
    choose->setObjectName(QStringLiteral("skuStyleChoose"));
    // The answer travels as an int inside the QVariant, which is the type choose() tests for; the
    // cancel button closes without passing a value.
    connect(choose, &QAbstractButton::clicked, this, [this] { popDialog(this, QVariant(shownStyle())); });

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(choose, 1);
    column->addSpacing(5);
    column->addWidget(makeDivider(Qt::Horizontal));
    column->addLayout(buttons);
}

int SelectSkuStylePage::shownStyle() const
{
    return m_pages->currentIndex();
}

QCoro::Task<std::optional<int>> SelectSkuStylePage::choose(int style)
{
    auto *page = new SelectSkuStylePage(style);
    // The 40 is the dialog's left and right inset of 20 each, so a root 380 wide gives a page of
    // 340, while a wide one stops at kWidth.
    if (QWidget *root = DialogEnv::root())
        page->setFixedWidth(std::min(kWidth, root->width() - 40));
    else
        page->setFixedWidth(kWidth);
    const QVariant chosen = co_await showCustomDialog(page, CustomDialogArgs{.insetPadding = QMargins(20, 20, 20, 20)});
    // The type is tested before the conversion because toInt() on an empty QVariant gives 0, which
    // is itself a valid style and would turn a cancel into a choice.
    if (chosen.metaType() != QMetaType::fromType<int>())
        co_return std::nullopt;
    co_return chosen.toInt();
}
