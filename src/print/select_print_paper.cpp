/*
 * Builds the page setup panel and draws its small sheet sketches. The panel edits a shared
 * PrintPageType through m_pageType: a handler first refuses null, unchanged or unsupported input,
 * then writes the field and calls changed(), which redraws the controls with refresh() and tells
 * the owner. Choosing another paper skips that path, as choosePaper() only hands the other entry
 * to the owner, who shows it with setPageType(). Positions in the label lists, boxes and sketches
 * stand for stored values, so their order matters throughout.
 */
#include "print/select_print_paper.h"

#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/card/ex_icon.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/list/list_sheet.h"
#include "widgets/slider/slider_bar_vert.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kTitleWidth = 72;
constexpr double kTitleSize = 13.6;
constexpr double kHeaderSize = 15.6;
constexpr double kPaperTitleSize = 14.2;
constexpr double kCaptionSize = 12;
constexpr double kOrientationSize = 14.2;
constexpr int kArrowGlyph = 0xE70C;
constexpr int kCheckGlyph = 0xE61A;
constexpr double kCheckSize = 26;
constexpr double kSelectedLineScale = 2.5;
constexpr int kRowGap = 8;

// The tractor strip beside each edge and the spacing of its holes.
constexpr double kStripLine = 10;
// A hole reaches from 2 to 8 across the strip (centre 5, radius 3), so it touches neither the edge
// nor the strip line at 10.
constexpr double kHoleX = 5;
constexpr double kHoleStep = 10;
constexpr double kHoleRadius = 3;

QColor greyColor()
{
    return currentTheme().dialog.grey;
}

// The fixed width makes the controls of the rows start at the same x; the page number row gets the
// same width through its titleWidth.
QLabel *rowTitle(const QString &text)
{
    QLabel *label = plainLabel(text, kTitleSize, currentTheme().components.textColor);
    label->setFixedWidth(kTitleWidth);
    return label;
}

// The buttons are not checkable, so weight and colour alone show which orientation is set.
void styleOrientation(QPushButton *button, bool current)
{
    button->setFont(sysFont(kOrientationSize, current ? QFont::Bold : QFont::Normal));
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, current ? currentTheme().primary : greyColor());
    button->setPalette(pal);
}

} // namespace

DrawPrintPage::DrawPrintPage(QColor color, int count, double lineScale)
    : color(std::move(color)), count(count), lineScale(lineScale)
{
}

// Draws from the origin of the painter, so the caller translates first. Pen, brush and render hint
// are put back by restore(), which lets the caller go on drawing with its own state.
void DrawPrintPage::paint(QPainter &p, const QSizeF &size) const
{
    const double w = size.width();
    const double h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);

    p.setPen(QPen(color, 0.5 * lineScale));
    p.drawRect(QRectF(0, 0, w, h));

    p.setPen(QPen(color, 0.4 * lineScale));
    p.drawLine(QLineF(kStripLine, 0, kStripLine, h));
    p.drawLine(QLineF(w - kStripLine, 0, w - kStripLine, h));
    // Starts at 1 because the frame already closes the sheet: 3 parts of a sheet 90 high are cut
    // at 30 and 60, and 1 part gets no cut.
    for (int i = 1; i < count; ++i) {
        const double y = h * i / count;
        p.drawLine(QLineF(kStripLine, y, w - kStripLine, y));
    }

    p.setPen(QPen(color, 0.2 * lineScale));
    // The last hole stays above the lower edge: a height of 77.5 gives seven holes on each side,
    // at 10 to 70.
    for (double y = kHoleStep; y < h; y += kHoleStep) {
        p.drawEllipse(QPointF(kHoleX, y), kHoleRadius, kHoleRadius);
        p.drawEllipse(QPointF(w - kHoleX, y), kHoleRadius, kHoleRadius);
    }
    p.restore();
}

DivPrintPageWidget::DivPrintPageWidget(Params params, QWidget *parent)
    : ClickArea(std::move(params.onTap), parent), m_count(params.count), m_selected(params.selected)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void DivPrintPageWidget::setSelected(bool selected)
{
    // refresh() calls this on every sketch after each change, so only those whose state flips are
    // repainted.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QString DivPrintPageWidget::caption() const
{
    if (m_count == 1)
        return tt(QStringLiteral("一等分"));
    if (m_count == 2)
        return tt(QStringLiteral("二等分"));
    return tt(QStringLiteral("三等分"));
}

// Made anew for each paint, so the sketch follows the current theme and selection without a stored
// colour.
DrawPrintPage DivPrintPageWidget::sheetPainter() const
{
    return DrawPrintPage(m_selected ? currentTheme().primary : currentTheme().components.textColor, m_count,
                         m_selected ? kSelectedLineScale : 1.0);
}

TextStyle DivPrintPageWidget::captionStyle() const
{
    return m_selected ? TextStyle{kCaptionSize, QFont::Bold, currentTheme().primary}
                      : TextStyle{kCaptionSize, QFont::Normal, greyColor()};
}

// The Fixed horizontal policy makes this width binding: 64 wide, and 80 + 22 = 102 high.
QSize DivPrintPageWidget::sizeHint() const
{
    return {kWidth, kSheetHeight + kCaptionHeight};
}

void DivPrintPageWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The sheet takes the height the caption leaves; its widest line stays inside the widget.
    const double inset = 0.5 * kSelectedLineScale;
    // The frame pen of a selected sheet is 0.5 * 2.5 = 1.25 wide and half of it falls outside the
    // rectangle, which the inset of 1.25 covers. A widget of 64 by 102 leaves a sheet of 61.5 by
    // 77.5. The inset is the same when unselected, so the sheet does not shift on selection.
    const QRectF sheet(inset, inset, width() - 2 * inset, height() - kCaptionHeight - 2 * inset);
    const DrawPrintPage painter = sheetPainter();
    p.save();
    p.translate(sheet.topLeft());
    painter.paint(p, sheet.size());
    p.restore();
    if (m_selected) {
        p.setFont(IconFont::font(kCheckSize));
        p.setPen(painter.color);
        p.drawText(sheet, Qt::AlignCenter, IconFont::glyph(kCheckGlyph));
    }
    const TextStyle style = captionStyle();
    p.setFont(style.font());
    p.setPen(style.color);
    p.drawText(QRectF(0, height() - kCaptionHeight, width(), kCaptionHeight), Qt::AlignCenter, caption());
}

// The paper is read from m_params, not from params, which has been moved from by then. This relies
// on m_params being declared before m_pageType.
SelectPrintPaper::SelectPrintPaper(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_pageType(m_params.pageType)
{
    using namespace Layouting;
    const QColor text = currentTheme().components.textColor;

    QLabel *header = plainLabel(tt(QStringLiteral("页面设置")), kHeaderSize, text, QFont::Bold);

    SuperRichText::Options titleOptions;
    titleOptions.style = RichTextStyle{kPaperTitleSize, int(QFont::Bold), text};
    titleOptions.maxLines = 2;
    titleOptions.overflow = TextOverflow::Ellipsis;
    m_paperTitle = new SuperRichText({}, QString(), titleOptions);
    m_paperTitle->setObjectName(QStringLiteral("paperTitle"));
    m_paperButton = new ClickArea([this] { choosePaper(); });
    m_paperButton->setObjectName(QStringLiteral("paperButton"));
    m_paperButton->setCursor(Qt::PointingHandCursor);
    Row{Margins{0, 6, 0, 6}, flex(1, m_paperTitle), new ExIcon(kArrowGlyph, 20, greyColor())}.attachTo(m_paperButton);

    const QString marginTitles[] = {tt(QStringLiteral("左边距")), tt(QStringLiteral("右边距")),
                                    tt(QStringLiteral("上边距")), tt(QStringLiteral("下边距"))};
    auto *margins = new QWidget;
    auto *marginColumn = new QVBoxLayout(margins);
    marginColumn->setContentsMargins(0, 0, 0, 0);
    marginColumn->setSpacing(0);
    // The enum values 0 to 3 index both marginTitles and m_margins, so the titles must keep the
    // order left, right, top, bottom. With 60 divisions from 0 to 60 there is one for each unit.
    for (int side = Left; side <= Bottom; ++side) {
        auto *slider = new SliderBarVert({.title = rowTitle(marginTitles[side]),
                                          .onChanged = [this, side](double v) { marginReleased(Margin(side), v); },
                                          .min = 0,
                                          .max = kMaxMargin,
                                          .divisions = int(kMaxMargin),
                                          .valueWidth = 48,
                                          .decimals = 1});
        slider->setObjectName(QStringLiteral("margin%1").arg(side));
        m_margins[side] = slider;
        marginColumn->addWidget(slider);
    }

    QWidget *modeRow = nullptr;
    if (m_params.showAll) {
        const QStringList labels = modeLabels();
        const QString tips[] = {tt(QStringLiteral("打印内容连续，上下页间距为0")),
                                tt(QStringLiteral("打印内容根据等分隔开，上下间距有效，网格封闭")),
                                tt(QStringLiteral("打印内容等分成多页，每页呈现表头表尾表体")),
                                tt(QStringLiteral("如果模板添加了合计行，则分页显示小计"))};
        auto *boxes = new QWidget;
        auto *grid = new QGridLayout(boxes);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(4);
        // The loop index is the printType value that a tap stores, so labels and tips must be
        // listed in that order. Two boxes fill a row: mode 2 goes to row 1, column 0.
        for (int mode = 0; mode < 4; ++mode) {
            auto *box = new ExCheckBox({.title = plainLabel(labels[mode], kTitleSize, text),
                                        .onChanged = [this, mode](bool) { modeTapped(mode); },
                                        .keepChecked = true,
                                        .tooltip = tips[mode]});
            box->setObjectName(QStringLiteral("mode%1").arg(mode));
            m_modeBoxes << box;
            grid->addWidget(box, mode / 2, mode % 2);
        }
        modeRow = Row{align(Qt::AlignTop, rowTitle(tt(QStringLiteral("分页模式")))), flex(1, boxes)}.emerge();
    }

    auto *divs = new QWidget;
    auto *divRow = new QHBoxLayout(divs);
    divRow->setContentsMargins(0, 0, 0, 0);
    divRow->setSpacing(12);
    // Appended in the order 1, 2, 3, since divSketch() finds a sketch at count - 1.
    for (int count = 1; count <= 3; ++count) {
        auto *sketch = new DivPrintPageWidget({.count = count, .onTap = [this, count] { divTapped(count); }});
        sketch->setObjectName(QStringLiteral("div%1").arg(count));
        sketch->setFixedHeight(DivPrintPageWidget::kSheetHeight + DivPrintPageWidget::kCaptionHeight);
        m_divs << sketch;
        divRow->addWidget(sketch);
    }
    divRow->addStretch();

    m_portrait = new QPushButton(tt(QStringLiteral("纵向")));
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QPushButton(tt(QStringLiteral("横向")));
    m_landscape->setObjectName(QStringLiteral("landscape"));
    for (QPushButton *button : {m_portrait, m_landscape}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(m_portrait, &QPushButton::clicked, this, &SelectPrintPaper::portraitTapped);
    connect(m_landscape, &QPushButton::clicked, this, &SelectPrintPaper::landscapeTapped);

    // Without showAll m_pageNo stays null and m_modeBoxes stays empty; refresh() copes with both.
    if (m_params.showAll) {
        m_pageNo = new ClickSelectItem<QString>({.onSelected = [this](int index) { pageNoChosen(index); },
                                                 .title = tt(QStringLiteral("显示页号")),
                                                 .titleStyle = TextStyle{kTitleSize, QFont::Normal, text},
                                                 .titleWidth = kTitleWidth,
                                                 .items = pageNoLabels()});
        m_pageNo->setObjectName(QStringLiteral("pageNo"));
    }

    // The rows were created without a parent; adding them to this layout makes them children of
    // the panel, which then deletes them.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(kRowGap);
    column->addWidget(header);
    column->addWidget(m_paperButton);
    column->addWidget(margins);
    if (modeRow)
        column->addWidget(modeRow);
    column->addWidget(Row{align(Qt::AlignTop, rowTitle(tt(QStringLiteral("高度等分")))), flex(1, divs)}.emerge());
    column->addWidget(
        Row{rowTitle(tt(QStringLiteral("纸张方向"))), m_portrait, Space{12}, m_landscape, Stretch{}}.emerge());
    if (m_pageNo)
        column->addWidget(m_pageNo);
    column->addStretch();

    // Has to come last, since refresh() writes to the title, sliders, sketches and orientation
    // buttons without null checks.
    refresh();
}

QStringList SelectPrintPaper::modeLabels()
{
    const QString gap = QStringLiteral("    ");
    return {tt(QStringLiteral("连续")) + gap, tt(QStringLiteral("连续+等分")), tt(QStringLiteral("分页")) + gap,
            tt(QStringLiteral("分页+小计"))};
}

// The position is the stored pageNo: 0 shows no number, 3 puts it at the lower left. Reordering
// the list would change the meaning of stored values.
QStringList SelectPrintPaper::pageNoLabels()
{
    return {tt(QStringLiteral("不显示")), tt(QStringLiteral("左上")), tt(QStringLiteral("右上")),
            tt(QStringLiteral("左下")), tt(QStringLiteral("右下"))};
}

// Redraws even for the same pointer, because the entry may have been edited in place. The panel
// does not own the entry, which must stay alive while it is shown.
void SelectPrintPaper::setPageType(PrintPageType *pageType)
{
    m_pageType = pageType;
    refresh();
}

// Gives a reference into the shared entry, so assigning to it edits the paper, even though the
// method is const. m_pageType must not be null.
double &SelectPrintPaper::margin(Margin side) const
{
    switch (side) {
    case Left:
        return m_pageType->mLeft;
    case Right:
        return m_pageType->mRight;
    case Top:
        return m_pageType->mTop;
    case Bottom:
        break;
    }
    return m_pageType->mBottom;
}

void SelectPrintPaper::refresh()
{
    setEnabled(m_pageType != nullptr);
    // Without a paper the controls keep their last values and are only disabled.
    if (!m_pageType)
        return;
    const PrintPageType &paper = *m_pageType;
    m_paperTitle->setText(paper.title());
    for (int side = Left; side <= Bottom; ++side)
        m_margins[side]->setValue(margin(Margin(side)));
    // Compares with the stored mode rather than toggling, so at most one box is checked; a
    // printType outside the list checks none.
    for (int mode = 0; mode < m_modeBoxes.size(); ++mode)
        m_modeBoxes[mode]->setValue(paper.printType == mode);
    for (DivPrintPageWidget *sketch : m_divs)
        sketch->setSelected(sketch->count() == paper.pageDiv);
    styleOrientation(m_portrait, !paper.landscape);
    styleOrientation(m_landscape, paper.landscape);
    if (m_pageNo) {
        const QStringList labels = pageNoLabels();
        // A stored number outside 0 to 4 shows as no selection with empty text; without this test
        // labels would be indexed out of range.
        const bool known = paper.pageNo >= 0 && paper.pageNo < labels.size();
        m_pageNo->setSelected(known ? std::optional<int>(paper.pageNo) : std::nullopt,
                              known ? labels[paper.pageNo] : QString());
    }
}

// Needs a non-null m_pageType. Handlers call it as their last step, because the panel may be gone
// when it returns.
void SelectPrintPaper::changed()
{
    refresh();
    // The owner may rebuild or close the panel.
    const auto onChange = m_params.onChange;
    // Calling the local copy keeps the function object alive even if the call destroys the panel
    // and m_params with it.
    if (onChange)
        onChange(*m_pageType);
}

QCoro::Task<void> SelectPrintPaper::choosePaper()
{
    // The panel may be closed while the sheet is open, so after the wait members are reached
    // through self, once it is tested.
    const QPointer<SelectPrintPaper> self(this);
    QStringList titles;
    for (const PrintPageType &paper : PAGE_TYPES())
        titles << paper.title();
    // With 5 papers this line gets index 5, which equals the paper count and is therefore turned
    // down after the wait.
    titles << tt(QStringLiteral("返回"));
    ListSheetArgs args;
    args.itemCount = int(titles.size());
    args.builder = [titles](int index) { return clickSelectEntry(titles.at(index), false); };
    const std::optional<int> index = co_await showListSheet(SheetPosition::bottom, std::move(args));
    // The last line only closes the sheet.
    if (!self || !self->m_pageType || !index || *index < 0 || *index >= PAGE_TYPES().size())
        co_return;
    PrintPageType &chosen = PAGE_TYPES()[*index];
    // A landscape entry that is a roll or has printType 0 is refused with a message, and the panel
    // stays on its present paper.
    if (chosen.landscape && (chosen.isRoll || chosen.printType == 0)) {
        uiToast(tt(QStringLiteral("该类型纸张不支持页面横向展示")));
        co_return;
    }
    // There is no test for the paper already shown, so choosing it again also calls the owner.
    const auto onChange = self->m_params.onChange;
    if (onChange)
        onChange(chosen);
}

void SelectPrintPaper::marginReleased(Margin side, double value)
{
    // A slider released at the stored value changes nothing, and the owner is not called.
    if (!m_pageType || value == margin(side))
        return;
    margin(side) = value;
    changed();
}

// The checked state sent by the box is ignored; the mode bound to it decides, and a tap on the
// current mode does nothing.
void SelectPrintPaper::modeTapped(int mode)
{
    if (!m_pageType || m_pageType->printType == mode)
        return;
    m_pageType->printType = mode;
    changed();
}

void SelectPrintPaper::divTapped(int count)
{
    if (!m_pageType)
        return;
    // Together with the pageDiv test in landscapeTapped(), this keeps the panel from combining
    // landscape with 2 or 3 parts, whichever is tapped first. One part is accepted in both
    // orientations.
    if (m_pageType->landscape && count >= 2) {
        uiTips(ttArgs(QStringLiteral("现在的纸张方向是横向，不支持%s等分。"), {QString::number(count)}));
        return;
    }
    if (count == m_pageType->pageDiv)
        return;
    m_pageType->pageDiv = count;
    changed();
}

// Needs no test of roll or parts, since portrait is accepted with either.
void SelectPrintPaper::portraitTapped()
{
    if (!m_pageType || !m_pageType->landscape)
        return;
    m_pageType->landscape = false;
    changed();
}

void SelectPrintPaper::landscapeTapped()
{
    if (!m_pageType)
        return;
    // The roll is tested before the parts: on a roll with 2 parts, going back to one part would
    // not help, so the message names the paper type.
    if (m_pageType->isRoll) {
        uiTips(tt(QStringLiteral("连续打印类纸张不支持页面横向展示")));
        return;
    }
    if (m_pageType->pageDiv != 1) {
        uiTips(tt(QStringLiteral("只有一等分才能实现横向纸张")));
        return;
    }
    if (m_pageType->landscape)
        return;
    m_pageType->landscape = true;
    changed();
}

// The position comes from the items of pageNoLabels() and is stored as it is; picking the current
// one does not call the owner.
void SelectPrintPaper::pageNoChosen(int position)
{
    if (!m_pageType || position == m_pageType->pageNo)
        return;
    m_pageType->pageNo = position;
    changed();
}
