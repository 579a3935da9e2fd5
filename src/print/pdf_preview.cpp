/*
 * Shows a rendered PDF as a centred, zoomable column of page cards with round buttons near the
 * right edge. PdfPreviewCustom supplies the bytes and page format to the raster steps it inherits;
 * they hand images back through takePage, trim leftovers through keepPages and call rasterRedraw,
 * which chooses between error box, pages and loading text. The first show asks for a raster; after
 * setInputs the owner has to call raster() itself. The column's width is m_scale times the
 * widget's height, so zooming and resizing both end in layoutColumn. PdfPreviewStyle gives the
 * cards, the buttons and the separate PrintPreviewArea the same measures.
 */
#include "print/pdf_preview.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/mouse/mouse_extra_click.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/route/routes.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

namespace {

// Icon font code points of the buttons.
constexpr int kCloseIcon = 0xE620;
constexpr int kZoomInIcon = 59104;
constexpr int kZoomOutIcon = 58883;
constexpr double kButtonIconSize = 24;
constexpr double kChangeTextSize = 12;
constexpr qreal kWheelStep = 60;

// The wrapper that tells a double tap on a page.
MouseExtraClick *wrapperOf(const PdfPreviewPage *page)
{
    // The wrapper must be the page's direct parent; with another kind of parent, or none, the cast
    // gives null.
    return qobject_cast<MouseExtraClick *>(page->parentWidget());
}

} // namespace

// The theme decides only the error fill, the close and zoom buttons and the scrollbar width, each
// with a fallback when the theme leaves it unset. A thickness of 8.4 gives a bar of 8, a thickness
// of 0 gives 12.
PdfPreviewStyle PdfPreviewStyle::fromTheme()
{
    const ThemeData &t = currentTheme();
    PdfPreviewStyle s;
    s.background = QColor::fromRgba(0xFF616161);
    s.loadingText = Qt::white;
    s.card = Qt::white;
    s.cardShadow = QColor::fromRgba(0x66000000);
    s.errorFill = t.scheme.error.isValid() ? t.scheme.error : QColor::fromRgba(0xFFB00020);
    s.errorText = Qt::white;
    s.changeButton = QColor::fromRgba(0xFFFFC107);
    s.buttonIcon = Qt::white;
    s.closeButton = t.primary.isValid() ? t.primary : RGB::primary;
    s.zoomButton = s.closeButton;
    // The cards keep clear of the scrollbar on both sides, so the column stays centred.
    s.scrollBar = t.components.scrollBarThickness > 0 ? qRound(t.components.scrollBarThickness) : 12;
    return s;
}

ExIconButton *PdfPreviewStyle::floatingButton(const QString &name, std::optional<int> icon, QWidget *text, QColor fill,
                                              const QString &tooltip, std::function<void()> onPressed,
                                              QWidget *parent) const
{
    ExIconButton::Params b;
    b.icon = icon;
    b.text = text;
    b.iconSize = kButtonIconSize;
    b.iconColor = buttonIcon;
    b.iconPadding = QMargins();
    b.padding = QMargins();
    b.width = buttonSize;
    b.height = buttonSize;
    b.backgroundColor = fill;
    // Half the side as radius turns the square into a circle: 50 wide, 25 at each corner.
    b.borderRadius = CornerRadii::all(buttonSize / 2.0);
    b.boxShadow = {BoxShadow{cardShadow, shadowBlur, QPointF(0, shadowDown)}};
    b.tooltip = tooltip;
    b.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(b), parent);
    button->setObjectName(name);
    return button;
}

// The style is read once, here, so a page keeps the measures of the theme in force when it was
// made.
PdfPreviewPage::PdfPreviewPage(QImage image, QWidget *parent)
    : QWidget(parent), m_image(std::move(image)), m_style(PdfPreviewStyle::fromTheme())
{
    setObjectName(QStringLiteral("pdfPreviewPage"));
}

// Asks only for a repaint. An image of another shape changes heightAt, and the widget gets its new
// height when the raster ends and rasterRedraw lays the column out.
void PdfPreviewPage::setImage(QImage image)
{
    m_image = std::move(image);
    update();
}

// Works from heightAt instead of height(), so the card keeps the image's proportions even while
// the widget still has its former height.
QRect PdfPreviewPage::cardRect() const
{
    const int side = m_style.cardSide + m_style.scrollBar;
    const int cardWidth = qMax(0, width() - 2 * side);
    const int cardHeight = heightAt(width()) - 2 * m_style.cardGap;
    return QRect(side, m_style.cardGap, cardWidth, qMax(0, cardHeight));
}

// With side margins of 10 + 12, a width of 544 leaves a card of 500; an image of 1000 x 1414 is
// then 707 high, and the gaps of 20 above and below make 747. Without an image only the gaps
// remain, 40.
int PdfPreviewPage::heightAt(int width) const
{
    const int cardWidth = qMax(0, width - 2 * (m_style.cardSide + m_style.scrollBar));
    const int imageHeight =
        m_image.isNull() || m_image.width() <= 0 ? 0 : qRound(double(cardWidth) * m_image.height() / m_image.width());
    return imageHeight + 2 * m_style.cardGap;
}

void PdfPreviewPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect card = cardRect();
    BoxDecoration deco;
    deco.color = m_style.card;
    deco.radius = CornerRadii::all(m_style.cardRadius);
    deco.shadows = {BoxShadow{m_style.cardShadow, m_style.shadowBlur, QPointF(0, m_style.shadowDown)}};
    paintBoxDecoration(p, card, deco);
    if (m_image.isNull())
        return;
    // The clip rounds the image's corners. It comes after the decoration, since it would cut off
    // the shadow, which lies outside the card.
    p.setClipPath(roundedPath(card, deco.radius));
    p.drawImage(card, m_image);
}

// The raster base is initialised before the members, so it reads params.rasteriser before params
// is moved into m_params.
PdfPreviewCustom::PdfPreviewCustom(Params params, QWidget *parent)
    : QWidget(parent), PdfPreviewRaster(params.rasteriser), m_params(std::move(params)),
      m_style(PdfPreviewStyle::fromTheme())
{
    setObjectName(QStringLiteral("pdfPreview"));
    // Qt no longer clears the background for this widget, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_area = new QScrollArea;
    m_area->setObjectName(QStringLiteral("pdfPreviewScroll"));
    m_area->setFrameShape(QFrame::NoFrame);
    // The scroll area must not resize the column: layoutColumn sets its size from the zoom.
    m_area->setWidgetResizable(false);
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->verticalScrollBar()->setFixedWidth(m_style.scrollBar);
    m_area->horizontalScrollBar()->setFixedHeight(m_style.scrollBar);
    // The bar coming or going changes the room of the pages.
    m_area->verticalScrollBar()->installEventFilter(this);
    QPalette pal = m_area->palette();
    pal.setColor(QPalette::Window, m_style.background);
    m_area->setPalette(pal);
    m_area->viewport()->setAutoFillBackground(false);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("pdfPreviewColumn"));
    m_area->setWidget(m_column);
    MousePanScrollOptions scrollOptions;
    scrollOptions.wheelStep = kWheelStep;
    scrollOptions.keyTypes = {KeyType::Home, KeyType::Arrow, KeyType::Page};
    m_scroll = new MousePanScroll(m_area, m_area, scrollOptions, this);

    m_loading = new QLabel(tt(QStringLiteral("正在加载...")), this);
    m_loading->setObjectName(QStringLiteral("pdfPreviewLoading"));
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setFont(sysFont(m_style.loadingTextSize));
    QPalette loadingPal = m_loading->palette();
    loadingPal.setColor(QPalette::WindowText, m_style.loadingText);
    m_loading->setPalette(loadingPal);

    m_errorPanel = new QLabel(this);
    m_errorPanel->setObjectName(QStringLiteral("pdfPreviewError"));
    m_errorPanel->setAlignment(Qt::AlignCenter);
    m_errorPanel->setWordWrap(true);
    // Plain text keeps a failure message that contains angle brackets from being read as markup.
    m_errorPanel->setTextFormat(Qt::PlainText);
    m_errorPanel->setAutoFillBackground(true);
    m_errorPanel->setMargin(m_style.columnPadding);
    m_errorPanel->setFont(sysFont(m_style.errorTextSize));
    QPalette errorPal = m_errorPanel->palette();
    errorPal.setColor(QPalette::Window, m_style.errorFill);
    errorPal.setColor(QPalette::WindowText, m_style.errorText);
    m_errorPanel->setPalette(errorPal);

    // The order of the calls below matters: a button's index in m_buttons selects its entry in
    // buttonTops, which has four.
    const auto button = [this](const QString &name, std::optional<int> icon, QWidget *text, QColor fill,
                               const QString &tooltip, std::function<void()> onPressed) {
        m_buttons << m_style.floatingButton(name, icon, text, fill, tooltip, std::move(onPressed), this);
    };
    button(QStringLiteral("pdfPreviewClose"), kCloseIcon, nullptr, m_style.closeButton, tt(QStringLiteral("关闭")),
           [] { Routes::inst().back(); });
    button(QStringLiteral("pdfPreviewZoomIn"), kZoomInIcon, nullptr, m_style.zoomButton,
           tt(QStringLiteral("放大打印预览")), [this] { zoomIn(); });
    button(QStringLiteral("pdfPreviewZoomOut"), kZoomOutIcon, nullptr, m_style.zoomButton,
           tt(QStringLiteral("缩小打印预览")), [this] { zoomOut(); });
    auto *changeText = buttonLabel(tt(QStringLiteral("修改\n模板")),
                                   TextStyle{kChangeTextSize, QFont::Normal, currentTheme().components.textColor});
    changeText->setAlignment(Qt::AlignCenter);
    button(QStringLiteral("pdfPreviewChange"), std::nullopt, changeText, m_style.changeButton,
           tt(QStringLiteral("编辑打印模板")), [this] {
               if (m_params.onChange)
                   m_params.onChange();
           });
    // Sets the first state, the loading text, as there are no pages and no error yet. It touches
    // the panels, the column and the buttons, so it has to come after they are made.
    rasterRedraw();
}

PdfPreviewCustom::~PdfPreviewCustom()
{
    // The raster's box sits over the window, outside this widget: it goes with the preview.
    disposeRaster();
}

void PdfPreviewCustom::setInputs(const PrintPageFormat &pageFormat, const QByteArray &pdfBytes)
{
    m_params.pageFormat = pageFormat;
    m_params.pdfBytes = pdfBytes;
    // The zoom is reset at once, while the old pages stay until the next raster replaces them. A
    // raster already under way goes on with the bytes it opened.
    if (m_scale != kStartScale)
        setScale(kStartScale);
}

QWidget *PdfPreviewCustom::column() const
{
    return m_scroll;
}

void PdfPreviewCustom::setOnChange(std::function<void()> onChange)
{
    m_params.onChange = std::move(onChange);
}

// The limit is tested before the step, so the result may pass it: from 0.7 the scale goes 0.84,
// 1.008, 1.21, 1.45, and the fifth press does nothing.
void PdfPreviewCustom::zoomIn()
{
    if (m_scale <= kZoomInUpTo)
        setScale(m_scale * kScaleStep);
}

void PdfPreviewCustom::zoomOut()
{
    if (m_scale >= kZoomOutDownTo)
        setScale(m_scale / kScaleStep);
}

// Only a scale of 1.5 counts as near: from 1.5 a double tap goes to 0.3, and from 1.25 or 0.3 it
// goes to 1.5.
void PdfPreviewCustom::doubleTap()
{
    // Whatever the buttons' limits: near at once, or far when already near.
    setScale(qFuzzyCompare(m_scale, kDoubleTapNear) ? kDoubleTapFar : kDoubleTapNear);
}

void PdfPreviewCustom::setScale(double scale)
{
    m_scale = scale;
    layoutColumn();
}

void PdfPreviewCustom::takePage(int n, const QImage &image)
{
    // A page that exists is reused with its widget. Pages arrive in order from 0, so n is at most
    // the size of the list, and the append below lands at index n.
    if (n < m_pages.size()) {
        m_pages[n]->setImage(image);
        return;
    }
    auto *page = new PdfPreviewPage(image);
    MouseExtraClickOptions options;
    options.onDoubleClick = [this](QMouseEvent *) { doubleTap(); };
    auto *wrapper = new MouseExtraClick(page, std::move(options), m_column);
    // A child added to a parent that is already visible stays hidden until it is shown.
    wrapper->show();
    m_pages << page;
    // The first page replaces the loading text, and each added page gets its place in the column.
    rasterRedraw();
}

void PdfPreviewCustom::keepPages(int count)
{
    // With 5 pages on screen and a new document of 3, the last two go. Deleting the wrapper
    // deletes the page inside it, so the page leaves the list first.
    while (m_pages.size() > qMax(0, count)) {
        PdfPreviewPage *page = m_pages.takeLast();
        delete wrapperOf(page);
    }
}

// Exactly one of three things is visible: the error box, the column when there are pages, or the
// loading text. An error wins over pages, which stay in the list behind it and are reused by the
// next raster.
void PdfPreviewCustom::rasterRedraw()
{
    const bool failed = error().has_value();
    m_errorPanel->setText(failed ? *error() : QString());
    m_errorPanel->setVisible(failed);
    placeErrorPanel();
    m_scroll->setVisible(!failed && !m_pages.isEmpty());
    m_loading->setVisible(!failed && m_pages.isEmpty());
    layoutColumn();
    for (ExIconButton *b : std::as_const(m_buttons))
        b->raise();
}

// In a preview of 1000 x 800, scale 0.7 gives a column 560 wide starting at 220. Scale 1.5 gives
// 1200: the view is cut to 1000 at the left edge, while the pages keep the full width and can be
// panned.
void PdfPreviewCustom::layoutColumn()
{
    // The scrolling column is centred; wider than the preview, it is cut to it and pans sideways.
    const int columnWidth = qMax(0, qRound(height() * m_scale));
    const int left = qMax(0, (width() - columnWidth) / 2);
    m_area->setHorizontalScrollBarPolicy(columnWidth > width() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_scroll->setGeometry(left, 0, qMin(columnWidth, width()), height());
    QScrollBar *bar = m_area->verticalScrollBar();
    // A visible bar takes its width from the pages. Resizing the column below can make the bar
    // come or go, and eventFilter then runs this layout again with the new width.
    const int pageWidth = qMax(0, columnWidth - (bar->isVisible() ? bar->width() : 0));
    int y = m_style.columnPadding;
    for (PdfPreviewPage *page : std::as_const(m_pages)) {
        const int h = page->heightAt(pageWidth);
        if (MouseExtraClick *wrapper = wrapperOf(page))
            wrapper->setGeometry(0, y, pageWidth, h);
        y += h;
    }
    m_column->resize(pageWidth, y + m_style.columnPadding);
}

// The button strip is left free on both sides to keep the box centred: at a width of 1000 it may
// take 1000 - 2 * (10 + 50 + 20) = 840. Longer text wraps and makes the box higher, up to the
// preview's height.
void PdfPreviewCustom::placeErrorPanel()
{
    // A box in the middle, as wide as its text needs within the area.
    const int maxWidth = qMax(0, width() - 2 * (m_style.buttonRight + m_style.buttonSize + m_style.columnPadding));
    const int textWidth = m_errorPanel->fontMetrics().horizontalAdvance(m_errorPanel->text());
    const int w = qMin(maxWidth, textWidth + 2 * m_errorPanel->margin() + 2);
    const int h = qMin(height(), m_errorPanel->heightForWidth(w));
    m_errorPanel->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void PdfPreviewCustom::placeButtons()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        ExIconButton *b = m_buttons[i];
        b->resize(m_style.buttonSize, m_style.buttonSize);
        b->move(width() - m_style.buttonRight - m_style.buttonSize, m_style.buttonTops[i]);
        b->raise();
    }
}

// Only reacts to the bar's events; they are still passed on.
bool PdfPreviewCustom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area->verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        layoutColumn();
    return QWidget::eventFilter(watched, event);
}

void PdfPreviewCustom::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_style.background);
}

void PdfPreviewCustom::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_loading->setGeometry(rect());
    placeErrorPanel();
    // A change of height alone also changes the width of the pages, as the column is measured by
    // the height.
    layoutColumn();
    placeButtons();
}

void PdfPreviewCustom::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing the preview again after hiding it keeps the pages and starts no new raster.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    raster();
}

PrintPreviewArea::PrintPreviewArea(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, PdfPreviewStyle::fromTheme().background);
    setPalette(pal);
}

// Parts that are not set are skipped, so this may run before all are there. A column 700 wide in
// an area of 900 starts at 100.
void PrintPreviewArea::place()
{
    const PdfPreviewStyle style = PdfPreviewStyle::fromTheme();
    if (loading)
        loading->setGeometry(rect());
    if (column) {
        const int w = std::min(column->width(), width());
        column->setGeometry((width() - w) / 2, 0, w, height());
    }
    // Buttons are aligned by their right edges, whatever their own widths; one beyond the four
    // tops is not placed.
    for (qsizetype i = 0; i < buttons.size() && i < qsizetype(std::size(style.buttonTops)); ++i) {
        QWidget *b = buttons[i];
        b->adjustSize();
        b->move(width() - style.buttonRight - b->width(), style.buttonTops[i]);
        b->raise();
    }
}

void PrintPreviewArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}
