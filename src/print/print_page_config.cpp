/*
 * Builds the receipt print settings page: the choice between the default and graphic modes, two
 * sliders, the paper panel and the font panel. The constructor reads mode, pixel ratio and
 * threshold from Prefs into members, and the switches and sliders then change only those members.
 * Every mode change goes through setMode to showMode, which brings switches and colours back in
 * line with m_printMode. onSaveInfo writes the three values to Prefs and hands the chosen paper
 * back to the previous route as an index in PAGE_TYPES(), the same form in which the page receives
 * it.
 */
#include "print/print_page_config.h"

#include "print/desktop_other_print_set.h"
#include "print/select_print_paper.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/grey_divider.h"
#include "widgets/layout/flex_list.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/route/route_args.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Values saved earlier are found only under these exact strings, so renaming one makes the page
// fall back to its default.
const QString kModeKey = QStringLiteral("receiptPrintMode");
const QString kPixelRatioKey = QStringLiteral("receiptPrintPixelRatio");
const QString kThresholdKey = QStringLiteral("receiptPrintThreshold");

// Looked up at each call rather than kept, so a repaint takes the grey of the theme current at
// that moment.
QColor greyText()
{
    return currentTheme().page.secondaryText;
}

} // namespace

// Turns the route's "pageType" index into a pointer to the list's own entry. A missing or
// unreadable index returns the error of routeRequiredInt.
Result<PrintPageConfig::Args> PrintPageConfig::Args::fromVariant(const QVariant &arguments)
{
    const auto index = routeRequiredInt(routeArgMap(arguments), QStringLiteral("pageType"));
    if (!index.ok())
        return index.error();
    // Checked before the index is used below: with n papers, 0 to n - 1 pass, while -1 and n give
    // an error.
    if (*index < 0 || *index >= PAGE_TYPES().size())
        return makeError(QStringLiteral("\"pageType\" is no paper"));
    return Args{&PAGE_TYPES()[int(*index)]};
}

// Compares addresses, not contents, so only a pointer into PAGE_TYPES() itself is found; an equal
// copy, or null, gives -1.
int PrintPageConfig::pageTypeIndex(const PrintPageType *pageType)
{
    const QList<PrintPageType> &types = PAGE_TYPES();
    for (int i = 0; i < types.size(); ++i) {
        if (&types[i] == pageType)
            return i;
    }
    return -1;
}

PrintPageConfig::PrintPageConfig(const Args &args, QWidget *parent)
    : InfoPageState(parent), m_currPageType(args.pageType)
{
    setObjectName(QStringLiteral("PrintPageConfig"));
    const Prefs &prefs = Prefs::getInstance();
    // Without a stored value the page starts in default mode (0), with pixel ratio 10 and
    // threshold 128.
    m_printMode = int(prefs.getInt(kModeKey).value_or(0));
    m_pixelRatio = int(prefs.getInt(kPixelRatioKey).value_or(10));
    m_threshold = int(prefs.getInt(kThresholdKey).value_or(128));
}

QWidget *PrintPageConfig::title()
{
    return buttonLabel(tt(QStringLiteral("单据打印设置")), currentTheme().components.appBarTitle);
}

// Builds one mode's row and keeps its labels and switch in the members that showMode repaints:
// index 0 for default, 1 for graphic.
QWidget *PrintPageConfig::modeRow(const QString &title, const QString &description, bool graphic)
{
    const int i = graphic ? 1 : 0;
    m_modeTitles[i] = plainLabel(title, 15, {});
    m_modeTexts[i] = plainLabel(description, 12, {});
    m_modeTexts[i]->setWordWrap(true);
    // The two switches are opposites, so one expression serves both. Graphic turned on gives true
    // == true, mode 1; default turned on gives true == false, mode 0; turning either off selects
    // the other mode.
    auto *sw = new FSwitch(
        22, [this, graphic](bool on) { setMode(on == graphic ? 1 : 0); }, false);
    sw->setObjectName(graphic ? QStringLiteral("graphicSwitch") : QStringLiteral("defaultSwitch"));
    (graphic ? m_graphicSwitch : m_defaultSwitch) = sw;
    using namespace Layouting;
    return Row{Margins{0, 8, 0, 8}, flex(1, Column{m_modeTitles[i], Space{4}, m_modeTexts[i]}.emerge()), Space{12},
               align(Qt::AlignVCenter, sw)}
        .emerge();
}

QWidget *PrintPageConfig::buildBody()
{
    using namespace Layouting;
    const auto &t = currentTheme();

    auto *defaultRow =
        modeRow(tt(QStringLiteral("默认")),
                tt(QStringLiteral("按指令打印，字体更清晰，打印较快，不支持页面配置及多语言打印。")), false);
    auto *graphicRow =
        modeRow(tt(QStringLiteral("图形")),
                tt(QStringLiteral("打印效果和预览一致。支持多语言及第三方字体打印，支持云打印，支持页面设置等。但清晰"
                                  "度越高，打印越慢。")),
                true);

    // The title is kept in m_sliderTitles as well as given to the slider, because showMode
    // recolours it later.
    auto slider = [this](int i, const QString &title, int value, int min, int max, std::function<void(int)> set) {
        m_sliderTitles[i] = plainLabel(title, 14, {});
        m_sliderTitles[i]->setFixedWidth(60);
        SliderBarVert::Params p;
        p.title = m_sliderTitles[i];
        p.value = value;
        p.min = min;
        p.max = max;
        p.valueWidth = 48;
        p.padding = QMargins(0, 4, 0, 4);
        // The slider reports a double; the fraction is dropped, not rounded, so 9.8 is stored as
        // 9.
        p.onChanged = [set = std::move(set)](double v) { set(int(std::trunc(v))); };
        return new SliderBarVert(std::move(p));
    };
    m_pixelRatioSlider = slider(0, tt(QStringLiteral("清晰度")), m_pixelRatio, kMinPixelRatio, kMaxPixelRatio,
                                [this](int v) { m_pixelRatio = v; });
    m_pixelRatioSlider->setObjectName(QStringLiteral("pixelRatioSlider"));
    m_thresholdSlider = slider(1, tt(QStringLiteral("浓度")), m_threshold, kMinThreshold, kMaxThreshold,
                               [this](int v) { m_threshold = v; });
    m_thresholdSlider->setObjectName(QStringLiteral("thresholdSlider"));

    FlexList::Params card;
    card.children = {defaultRow, graphicRow, m_pixelRatioSlider, m_thresholdSlider};
    card.axis = FlexAxis::column;
    card.crossAxisAlignment = CrossAxisAlignment::stretch;
    card.color = t.page.card;
    card.borderRadius = CornerRadii::all(8);
    card.padding = QMargins(15, 6, 15, 10);
    card.margin = QMargins(10, 0, 10, 0);
    auto *modeCard = new FlexList(std::move(card));

    // The chosen paper is kept as a pointer to the panel's entry, which pageTypeIndex later looks
    // up by address. The panel is set again only when it shows another paper, and the null test
    // covers a call made before m_paper is assigned.
    m_paper = new SelectPrintPaper({.pageType = m_currPageType, .showAll = true, .onChange = [this](PrintPageType &p) {
                                        m_currPageType = &p;
                                        if (m_paper && m_paper->pageType() != &p)
                                            m_paper->setPageType(&p);
                                    }});
    m_paper->setObjectName(QStringLiteral("printPaperPanel"));
    auto *fonts = new DesktopOtherPrintSet({.onChange = {}, .fontOnly = false});
    fonts->setObjectName(QStringLiteral("printFontPanel"));

    // Runs once the rows and sliders exist, since showMode skips null widgets and would leave them
    // without their state and colours.
    showMode();
    auto *modeHeading = new GreyDivider({.padding = QMargins(15, 10, 15, 8), .title = tt(QStringLiteral("打印模式"))});
    return Column{modeHeading, modeCard, Space{10}, new GreyDivider({.padding = QMargins(15, 4, 15, 4)}),
                  m_paper,     fonts,    Stretch{}}
        .emerge();
}

void PrintPageConfig::setMode(int mode)
{
    m_printMode = mode;
    showMode();
}

// Can be called at any time, as widgets not built yet are passed over. It changes only appearance
// and switch positions: the slider values stay as they are in either mode.
void PrintPageConfig::showMode()
{
    const auto &t = currentTheme();
    // Any stored mode other than 0 counts as graphic.
    const bool graphic = m_printMode != 0;
    if (m_defaultSwitch)
        m_defaultSwitch->setValue(!graphic);
    if (m_graphicSwitch)
        m_graphicSwitch->setValue(graphic);
    auto paint = [](QLabel *label, const QColor &color, bool bold) {
        if (!label)
            return;
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
        QFont f = label->font();
        f.setBold(bold);
        label->setFont(f);
    };
    for (int i = 0; i < 2; ++i) {
        // True for the row of the current mode: in default mode graphic is false, so i = 0 gives
        // false == false and is highlighted, while i = 1 turns grey.
        const bool on = (i == 1) == graphic;
        paint(m_modeTitles[i], on ? t.primary : greyText(), on);
        paint(m_modeTexts[i], on ? t.primary : greyText(), false);
        // Both slider titles follow graphic instead of on, because the two sliders belong to
        // graphic mode together.
        paint(m_sliderTitles[i], graphic ? t.primary : greyText(), false);
    }
    for (SliderBarVert *s : {m_pixelRatioSlider, m_thresholdSlider}) {
        if (s)
            applySliderColors(*s->slider(), graphic ? t.primary : greyText());
    }
}

// The only place here that stores mode, pixel ratio and threshold. They are written before the
// route is left, and the result passed back is -1 when the current paper is not an entry of
// PAGE_TYPES().
void PrintPageConfig::onSaveInfo()
{
    Prefs &prefs = Prefs::getInstance();
    prefs.putInt(kModeKey, m_printMode);
    prefs.putInt(kPixelRatioKey, m_pixelRatio);
    prefs.putInt(kThresholdKey, m_threshold);
    Routes::inst().back(pageTypeIndex(m_currPageType));
}
