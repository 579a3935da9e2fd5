/*
 * Builds a title bar once, from the module record looked up by id, and afterwards handles only
 * taps on the title. The constructor nests the widgets: title and optional glyph in a row of their
 * own, that row beside the video button, the description beneath when there is one, and the icon
 * to the left of it all. The event filter sits on the inner title row, so a click on the icon,
 * video button or description does not run the tap callback.
 */
#include "widgets/module/module_title_bar.h"

#include "model/firm.h"
#include "util/language.h"
#include "widgets/card/ex_icon.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QMouseEvent>

using namespace Layouting;

namespace {

constexpr double kIconSize = 32;
constexpr int kGap = 10;
constexpr double kTitleSize = 17;
constexpr double kGlyphSize = 20;
constexpr double kVideoSize = 20;
constexpr QRgb kTipsGrey = 0xFFA5A5A5;
constexpr double kTipsSize = 10;

} // namespace

ModuleTitleBar::ModuleTitleBar(Params params, QWidget *parent) : QWidget(parent), m_onTap(std::move(params.onTap))
{
    // Only onTap was moved out of params, so its id, title and exId are still intact below. From
    // here on the callback must be read from m_onTap.
    setObjectName(QStringLiteral("moduleTitleBar"));
    const ModuleData *module = Firm::moduleList.find(params.id);
    m_icon = new ModIcon({.id = params.id, .size = kIconSize, .padding = QMargins()});
    // A title that is given wins even when it is an empty string. With none given, an unknown
    // module or one without a name yields an empty title.
    const QString title = params.title.value_or(module && module->name ? *module->name : QString());
    // The title asks for its whole width; only a tool bar too narrow for all its tools cuts it.
    auto *titleLabel = new ElidedLabel(title);
    titleLabel->setAsksWholeWidth(true);
    titleLabel->setFont(sysFont(kTitleSize, QFont::Bold));
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, currentTheme().components.textColor);
    titleLabel->setPalette(palette);
    m_title = titleLabel;
    m_title->setObjectName(QStringLiteral("moduleTitle"));

    m_titleRow = new QWidget;
    m_titleRow->setObjectName(QStringLiteral("moduleTitleRow"));
    // Without a callback the row gets no glyph, hand cursor or event filter, and m_glyph stays
    // null.
    if (m_onTap) {
        auto *glyph = new ExIcon(kTapGlyph, kGlyphSize);
        glyph->setObjectName(QStringLiteral("moduleTitleGlyph"));
        // The row takes the presses on its title and glyph.
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_glyph = glyph;
        Row{m_title, glyph}.attachTo(m_titleRow);
        m_titleRow->setCursor(Qt::PointingHandCursor);
        m_titleRow->installEventFilter(this);
    } else {
        Row{m_title}.attachTo(m_titleRow);
    }
    m_video = new ModuleVideoIcon({.id = params.id, .exId = params.exId, .size = kVideoSize});

    auto *texts = new QWidget;
    if (module && !module->tips.isEmpty()) {
        // The record's own tips only decide whether the line appears; its text is looked up by
        // key, so module 101 shows the translation of "mod101".
        m_tips = plainLabel(Language::trans(QStringLiteral("mod") + QString::number(params.id)), kTipsSize,
                            QColor::fromRgba(kTipsGrey));
        m_tips->setObjectName(QStringLiteral("moduleTips"));
        Column{Row{m_titleRow, m_video, Stretch{}}, align(Qt::AlignLeft, m_tips)}.attachTo(texts);
    } else {
        Column{Row{m_titleRow, m_video, Stretch{}}}.attachTo(texts);
    }
    Row{align(Qt::AlignVCenter, m_icon), Space{kGap}, flex(1, texts)}.attachTo(this);
}

bool ModuleTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_titleRow && event->type() == QEvent::MouseButtonRelease && m_onTap) {
        auto *e = static_cast<QMouseEvent *>(event);
        // The release may arrive after the pointer was dragged off the row; checking the position
        // lets the user cancel a tap that way.
        if (e->button() == Qt::LeftButton && m_titleRow->rect().contains(e->position().toPoint())) {
            // The callback may delete this bar, and m_onTap with it. Calling a local copy keeps
            // the function alive until it returns, and no member is touched afterwards.
            const auto onTap = m_onTap;
            onTap();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
