/*
 * Builds a settings panel for the print font size, the English character scale, a replacement font
 * and appended fonts. The rows take what they show from PrintModel and FontUtil each time they are
 * built. A press or a slide therefore stores its new value first and then calls changed(), which
 * rebuilds the rows through refresh() and after that tells the owner through onChange. Size and
 * scale also go to Prefs. The font actions that wait are coroutines which the panel may not
 * outlive, so they check a QPointer before they touch it again.
 */
#include "print/desktop_other_print_set.h"

#include "model/print_model.h"
#include "util/font_util.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/add_dec_item.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/media/media_picker.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The size and the scale are written to Prefs under these keys on a change, while the rows show
// the values PrintModel holds; a setter has to update both.
const QString kFontSizeKey = QStringLiteral("desktopFontSize");
const QString kCharScaleKey = QStringLiteral("englishCharScale");
const QString kFontFilter = QStringLiteral("*.ttf");

constexpr int kChooseGlyph = 59148;   // open the chooser
constexpr int kRestoreGlyph = 0xE8BA; // restore the default
constexpr int kRemoveGlyph = 0xE6F3;  // delete a row

// Sizes of the panel, in one place.
struct PanelStyle
{
    qreal headerSize = 15.5;
    qreal titleSize = 14.2;
    qreal hintSize = 12;
    qreal valueSize = 14.2;
    int valueWidth = 44;
    int charScaleValueWidth = 50;
    int rowGap = 10;
    int padding = 10;
    int hintGap = 2;
    double glyphSize = 22;
};
const PanelStyle &panelStyle()
{
    static const PanelStyle s;
    return s;
}

QLabel *title(const QString &text)
{
    return plainLabel(text, panelStyle().titleSize, currentTheme().page.text);
}

QLabel *hint(const QString &text)
{
    QLabel *label = plainLabel(text, panelStyle().hintSize, currentTheme().page.secondaryText);
    label->setWordWrap(true);
    return label;
}

// The button keeps onPressed for as long as it lives, so whatever the callback captures must last
// until the button is deleted, which refresh() puts off with deleteLater().
ExIconButton *glyphButton(const QString &name, int glyph, const QString &tooltip, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = panelStyle().glyphSize;
    p.color = RGB::primary;
    p.tooltip = tooltip;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(name);
    return button;
}

// A file's name beside the button that takes it away again.
QWidget *fontLine(const QString &path, ExIconButton *button)
{
    using namespace Layouting;
    // The label may cut a long name short; the tooltip carries the whole path, which also tells
    // apart two files of the same name from different folders.
    auto *name = new ElidedLabel(DesktopOtherPrintSet::fontFileName(path));
    name->setFont(sysFont(panelStyle().titleSize));
    name->setToolTip(path);
    return Row{flex(1, name), button}.emerge();
}
} // namespace

DesktopOtherPrintSet::DesktopOtherPrintSet(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("DesktopOtherPrintSet"));
    m_column = new QVBoxLayout(this);
    const int p = panelStyle().padding;
    m_column->setContentsMargins(p, p, p, p);
    // Comes last because build() reads m_params and refresh() adds to m_column. It is refresh()
    // and not changed(), so the owner's onChange does not run while the panel is still being
    // constructed.
    refresh();
}

QString DesktopOtherPrintSet::fontFileName(const QString &path)
{
    // Takes whichever separator comes last, so both path styles work: in C:\fonts\a.ttf the last
    // backslash is at 8 and the slash search gives -1, so the name starts at 9, "a.ttf". With
    // neither separator the cut is -1 and the whole text is returned.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

void DesktopOtherPrintSet::refresh()
{
    // The old rows may be in the middle of the press that changed them: they leave the panel
    // at once and are deleted once that press is over.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // Reads the stored values afresh, so a change has to be stored before refresh() is called, or
    // the new rows would show the old value.
    m_content = build();
    m_column->addWidget(m_content);
    // Shown and placed now, not at the next turn of the event loop: the owner may look at the
    // panel right after a change.
    m_content->show();
    m_column->activate();
}

QWidget *DesktopOtherPrintSet::build()
{
    using namespace Layouting;
    QLabel *header =
        plainLabel(tt(QStringLiteral("其他设置")), panelStyle().headerSize, currentTheme().page.text, QFont::Bold);
    header->setObjectName(QStringLiteral("otherSetHeader"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(panelStyle().rowGap);
    column->addWidget(header);
    // With fontOnly set, the size, scale and append rows are never created, so a lookup by their
    // object names finds nothing; the replacement font rows are there in both cases.
    if (!m_params.fontOnly) {
        column->addWidget(fontSizeRow());
        column->addWidget(charScaleRow());
    }
    column->addWidget(replaceFontRows());
    if (!m_params.fontOnly)
        column->addWidget(appendFontRows());
    // Takes up the spare height, so the rows stay together at the top of a tall panel.
    column->addStretch(1);
    return content;
}

QWidget *DesktopOtherPrintSet::fontSizeRow()
{
    using namespace Layouting;
    QLabel *value = plainLabel(numToStr(PrintModel::printFontSize()), panelStyle().valueSize, currentTheme().page.text);
    value->setObjectName(QStringLiteral("fontSizeValue"));
    value->setAlignment(Qt::AlignCenter);
    value->setFixedWidth(panelStyle().valueWidth);
    // The stepper's callbacks do not touch the value label: stepFontSize() stores the size, and
    // the rebuilt row brings a new label with it.
    auto *stepper = new AddDecItem({.child = value,
                                    .onAdd = [this] { stepFontSize(kFontSizeStep); },
                                    .onDec = [this] { stepFontSize(-kFontSizeStep); }});
    stepper->decButton()->setObjectName(QStringLiteral("fontSizeMinus"));
    stepper->addButton()->setObjectName(QStringLiteral("fontSizePlus"));
    return Row{title(tt(QStringLiteral("打印字体大小"))), Space{panelStyle().rowGap}, flex(1, stepper)}.emerge();
}

QWidget *DesktopOtherPrintSet::charScaleRow()
{
    QLabel *name = title(tt(QStringLiteral("英文占位比")));
    name->setContentsMargins(0, 0, panelStyle().rowGap, 0);
    name->setToolTip(tt(QStringLiteral("调整某些字体中英文宽度比带来的显示问题")));
    auto *slider = new SliderBarVert({.title = name,
                                      .onChanged = [this](double scale) { setCharScale(scale); },
                                      .value = PrintModel::englishCharScale(),
                                      .min = kMinCharScale,
                                      .max = kMaxCharScale,
                                      .divisions = kCharScaleSteps,
                                      .valueWidth = panelStyle().charScaleValueWidth,
                                      .decimals = 2});
    slider->setObjectName(QStringLiteral("charScale"));
    return slider;
}

QWidget *DesktopOtherPrintSet::replaceFontRows()
{
    using namespace Layouting;
    ExIconButton *choose =
        glyphButton(QStringLiteral("replaceFont"), kChooseGlyph, QString(), [this] { chooseReplacementFont(); });
    QWidget *head = Row{flex(1, Column{title(tt(QStringLiteral("替换外部字体"))), Space{panelStyle().hintGap},
                                       hint(tt(QStringLiteral("必须是中文齐全的*.ttf文件")))}
                                    .emerge()),
                        choose}
                        .emerge();
    const QString path = FontUtil::printFontPath();
    // An empty path means no replacement font is set, so there is nothing to restore and the row
    // with the restore button is left out.
    if (path.isEmpty())
        return head;
    QWidget *current =
        fontLine(path, glyphButton(QStringLiteral("restoreFont"), kRestoreGlyph, tt(QStringLiteral("还原默认字体")),
                                   [this] { restoreDefaultFont(); }));
    current->setObjectName(QStringLiteral("replacementFont"));
    return Column{head, Space{panelStyle().hintGap}, current}.emerge();
}

QWidget *DesktopOtherPrintSet::appendFontRows()
{
    using namespace Layouting;
    ExIconButton *choose =
        glyphButton(QStringLiteral("appendFont"), kChooseGlyph, QString(), [this] { chooseAppendFont(); });
    QWidget *head = Row{flex(1, Column{title(tt(QStringLiteral("追加外部字体"))), Space{panelStyle().hintGap},
                                       hint(tt(QStringLiteral("附加特殊语言符号字体ttf文件，主要用于解决特殊国家语言文"
                                                              "字的显示和打印问题。")))}
                                    .emerge()),
                        choose}
                        .emerge();
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(panelStyle().hintGap);
    column->addWidget(head);
    // Every recorded path, also one whose data could not be read: it stays in force until removed.
    for (const QString &path : FontUtil::appendFontPaths()) {
        // The path is captured by value because the press comes long after the loop and its list
        // are gone. The rows share their object names, so a search by name can find several.
        QWidget *line =
            fontLine(path, glyphButton(QStringLiteral("removeAppendFont"), kRemoveGlyph,
                                       tt(QStringLiteral("取消追加字体")), [this, path] { removeAppendFont(path); }));
        line->setObjectName(QStringLiteral("appendedFont"));
        column->addWidget(line);
    }
    return rows;
}

void DesktopOtherPrintSet::stepFontSize(double delta)
{
    const double now = PrintModel::printFontSize();
    // At a limit the press ends here, with nothing stored, no rebuild and no onChange. Only the
    // limit in the direction of the step is tested, so a stored size above the maximum still
    // answers the minus button and is brought back into the range.
    if (delta > 0 ? now >= kMaxFontSize : now <= kMinFontSize)
        return;
    // A stored size off the steps still ends inside the range.
    const double next = std::clamp(now + delta, kMinFontSize, kMaxFontSize);
    PrintModel::setPrintFontSize(next);
    Prefs::getInstance().putDouble(kFontSizeKey, next);
    changed();
}

void DesktopOtherPrintSet::setCharScale(double scale)
{
    // Kept on the hundredths the slider steps by, so that a slid 1.15 and a typed one are the
    // same number; stored even when it did not move: letting the slider go is a choice too.
    scale = std::round(scale * 100) / 100;
    PrintModel::setEnglishCharScale(scale);
    Prefs::getInstance().putDouble(kCharScaleKey, scale);
    changed();
}

QCoro::Task<void> DesktopOtherPrintSet::chooseReplacementFont()
{
    // The panel can be destroyed while the file chooser is open or the font is loading. Past the
    // first co_await, this may be used only after self has been checked.
    const QPointer<DesktopOtherPrintSet> self(this);
    const std::optional<QString> path = co_await MediaPicker::selectFile(kFontFilter);
    // No path means no file was chosen: the font stays as it is, and neither a rebuild nor
    // onChange follows.
    if (!path)
        co_return;
    // The font in use chosen again is read and registered again, so a file replaced on disk
    // under the same name takes effect.
    co_await FontUtil::setFontPath(*path);
    // The font has been set by now even if the panel is gone; only the rebuild and the owner's
    // onChange are skipped then.
    if (self)
        self->changed();
}

QCoro::Task<void> DesktopOtherPrintSet::restoreDefaultFont()
{
    const QPointer<DesktopOtherPrintSet> self(this);
    // Awaited before changed(), because replaceFontRows() decides by the font path whether to show
    // the restore row.
    co_await FontUtil::restoreDefaultFont();
    if (self)
        self->changed();
}

QCoro::Task<void> DesktopOtherPrintSet::chooseAppendFont()
{
    const QPointer<DesktopOtherPrintSet> self(this);
    const std::optional<QString> path = co_await MediaPicker::selectFile(kFontFilter);
    if (!path)
        co_return;
    // Adds to the fonts already appended, where setFontPath() sets the one replacement; the
    // rebuilt panel lists whatever paths FontUtil then records.
    co_await FontUtil::appendFontBytesByFile(*path);
    if (self)
        self->changed();
}

void DesktopOtherPrintSet::removeAppendFont(const QString &path)
{
    // Here path refers to the string held by the pressed button's own callback. It remains valid
    // through the call because refresh() does not delete the old button at once.
    FontUtil::removeAppendFonts(path);
    changed();
}

void DesktopOtherPrintSet::changed()
{
    // Before onChange, so that an owner who looks at the panel from its callback finds the new
    // rows.
    refresh();
    if (m_params.onChange)
        m_params.onChange();
}
