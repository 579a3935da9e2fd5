/*
 * Draws the firm's templates as cards in two columns and turns presses on them into picking,
 * copying or deleting. loadData() fills m_templateList and asks for a rebuild, and buildBody()
 * makes one TemplateCard for each entry, which knows its template only by index. Copying, deleting
 * and adding hold m_busy while they run, so another tap, hold or add started meanwhile is ignored.
 * After their waits the coroutines check a QPointer to the page before touching a member, because
 * the page can be closed while a dialog or a request is open.
 */
#include "print/label_select_template_page.h"

#include "network/api_request.h"
#include "print/label_template_page.h"
#include "print/print_widgets.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/list/list_sheet.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString kListPath = QStringLiteral("other/template/label/list");
const QString kCopyPath = QStringLiteral("other/template/label/copy");
constexpr int kAddGlyph = 0xE6E0;
constexpr int kGap = 10;       // between cards, both ways, and beside them
constexpr int kCaptionGap = 5; // between a card's caption and its label
constexpr qreal kBoxRadius = 9;
constexpr qreal kCaptionSize = 11;
constexpr qreal kSheetEntrySize = 14.2;
constexpr int kDragSlop = 10; // a press that moves further is a drag, not a tap
const QColor kCaptionGrey = QColor::fromRgba(0xFFA5A5A5);

// The drawn label of a card: a white rounded box with the template's elements at their places.
// The elements follow the scale the card gives, so a new width draws them again.
class LabelBox : public QWidget
{
public:
    explicit LabelBox(LabelTemplateData tmpl, QWidget *parent = nullptr) : QWidget(parent), m_tmpl(std::move(tmpl))
    {
        setObjectName(QStringLiteral("labelBox"));
        // Presses pass through to the card, which measures taps, holds and drags in its own
        // coordinates.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    double scale() const { return m_scale; }

    // Throws away the drawn elements and makes them again for a new scale. m_scale starts at -1
    // while cardScale never goes below 0, so the first call builds the elements even when the
    // scale is 0.
    void setScale(double scale)
    {
        if (scale == m_scale)
            return;
        m_scale = scale;
        qDeleteAll(m_elements);
        m_elements.clear();
        for (const LabelTemplateDataFields &field : std::as_const(m_tmpl.fields)) {
            LabelElementDraw draw;
            draw.field = field;
            draw.scale = scale;
            // The label's width in pixels less 5: a 40 mm label at scale 5 gives 195.
            draw.width = double(m_tmpl.width) * scale - 5;
            draw.data = LabelSelectTemplateWidget::cardDataOf(field);
            auto *element = new LabelPrtWidget(std::move(draw), {}, this);
            element->setObjectName(QStringLiteral("labelElement"));
            element->setAttribute(Qt::WA_TransparentForMouseEvents);
            element->move(int(std::lround(field.x * scale)), int(std::lround(field.y * scale)));
            element->resize(element->sizeHint());
            // A child created after its parent is on screen stays hidden until it is shown, and
            // this runs again at later widths.
            element->show();
            m_elements << element;
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
    }

private:
    LabelTemplateData m_tmpl;
    double m_scale = -1;
    QList<QWidget *> m_elements;
};

// One template's card: the caption over the drawn label, as wide as the column it stands in.
// A press released before the long-press time is a tap; held that long, a long press.
class TemplateCard : public QWidget
{
public:
    TemplateCard(const LabelTemplateData &tmpl, int longPressMs, std::function<void()> onTap,
                 std::function<void()> onHold)
        : m_width(tmpl.width), m_height(tmpl.height), m_onTap(std::move(onTap)), m_onHold(std::move(onHold))
    {
        setObjectName(QStringLiteral("labelTemplateCard"));
        setCursor(Qt::PointingHandCursor);
        m_caption = plainLabel(LabelSelectTemplateWidget::captionOf(tmpl), kCaptionSize, kCaptionGrey);
        m_caption->setObjectName(QStringLiteral("labelTemplateCaption"));
        m_caption->setParent(this);
        m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_box = new LabelBox(tmpl, this);
        m_hold.setSingleShot(true);
        m_hold.setInterval(longPressMs);
        QObject::connect(&m_hold, &QTimer::timeout, this, [this] {
            // Set before the callback is queued, so the release that ends this press is not taken
            // for a tap as well.
            m_held = true;
            // What the hold opens may outlive the card (a reload rebuilds the cards).
            QTimer::singleShot(0, qApp, m_onHold);
        });
    }

    // The label's pixels per millimetre at a card width.
    double scaleAt(int w) const { return LabelSelectTemplateWidget::cardScale(w * 2 + 3 * kGap, m_width); }
    // scaleAt passes cardScale the body width that would yield this column, so the two
    // calculations agree. For a column of 200 that is 430, a 40 mm label then gets scale 5, and a
    // height of 30 mm becomes 150 pixels.
    int boxHeightAt(int w) const { return int(std::lround(double(m_height) * scaleAt(w))); }
    int captionHeight() const { return m_caption->sizeHint().height(); }

    bool hasHeightForWidth() const override { return true; }
    // MasonryLayout asks for this height, and resizeEvent places the caption and the box by the
    // same sums; a change to one has to be made in the other, or the label is cut off or leaves a
    // gap.
    int heightForWidth(int w) const override { return captionHeight() + kCaptionGap + boxHeightAt(w); }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int top = captionHeight();
        m_caption->setGeometry(0, 0, width(), top);
        const double s = scaleAt(width());
        // A template without a width has scale 0, so the box shrinks to nothing and the caption
        // remains.
        m_box->setGeometry(0, top + kCaptionGap, int(std::lround(double(m_width) * s)), boxHeightAt(width()));
        m_box->setScale(s);
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        if (e->button() != Qt::LeftButton)
            return;
        m_pressed = true;
        m_held = false;
        m_pressAt = e->position().toPoint();
        m_hold.start();
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        // The distance is the sum of both directions: 6 across and 5 down make 11 and cancel the
        // press. Clearing m_pressed and stopping the timer rules out the tap and the hold
        // together.
        if (m_pressed && (e->position().toPoint() - m_pressAt).manhattanLength() > kDragSlop) {
            m_pressed = false;
            m_hold.stop();
        }
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        if (e->button() != Qt::LeftButton || !m_pressed)
            return;
        m_pressed = false;
        m_hold.stop();
        // Queued on the application rather than called here, because a tap can close the page and
        // destroy this card while its own event is still being handled.
        if (!m_held && rect().contains(e->position().toPoint()))
            QTimer::singleShot(0, qApp, m_onTap);
    }

private:
    qint64 m_width;
    qint64 m_height;
    QLabel *m_caption = nullptr;
    LabelBox *m_box = nullptr;
    QTimer m_hold;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_held = false;
    std::function<void()> m_onTap;
    std::function<void()> m_onHold;
};

// The cards in two columns, each card going under the shorter column (the left one on a tie),
// with kGap around and between them.
class MasonryLayout : public QLayout
{
public:
    explicit MasonryLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(kGap, kGap, kGap, kGap); }
    // The layout owns its items, not the card widgets, which belong to the body.
    ~MasonryLayout() override { qDeleteAll(m_items); }

    void addItem(QLayoutItem *item) override { m_items << item; }
    int count() const override { return int(m_items.size()); }
    // An index out of range gives nullptr, which is how Qt's layout code finds the end of the
    // items.
    QLayoutItem *itemAt(int i) const override { return m_items.value(i); }
    // The caller takes over the item; the range is checked first because QList::takeAt requires a
    // valid index.
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return arrange(QRect(0, 0, w, 0), true); }
    QSize sizeHint() const override { return {430, heightForWidth(430)}; }
    QSize minimumSize() const override { return {3 * kGap, 2 * kGap}; }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        arrange(r, false);
    }

private:
    // Places the cards, or with dryRun only measures, and returns the height used including the
    // bottom gap. At width 430 each column is 200 wide. Cards 175, 120 and 90 high go left (10 to
    // 195), right (10 to 140) and right again (140 to 240), so the result is 240. Without cards it
    // is 10.
    int arrange(const QRect &r, bool dryRun) const
    {
        const int column = std::max(0, (r.width() - 3 * kGap) / 2);
        int heights[2] = {kGap, kGap};
        for (QLayoutItem *item : m_items) {
            const int c = heights[1] < heights[0] ? 1 : 0;
            const int h = item->hasHeightForWidth() ? item->heightForWidth(column) : item->sizeHint().height();
            if (!dryRun)
                item->setGeometry(QRect(r.x() + kGap + c * (column + kGap), r.y() + heights[c], column, h));
            heights[c] += h + kGap;
        }
        return std::max(heights[0], heights[1]);
    }

    QList<QLayoutItem *> m_items;
};

} // namespace

Result<LabelSelectTemplateWidget::Args> LabelSelectTemplateWidget::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.isValid())
        return Args{};
    // The type must match exactly, so value() below cannot fall back to a converted or
    // default-made object.
    if (arguments.metaType() != QMetaType::fromType<Args>())
        return makeError(QStringLiteral("the label template picker takes the goods of the first label"));
    return arguments.value<Args>();
}

LabelSelectTemplateWidget::LabelSelectTemplateWidget(const Args &args, QWidget *parent)
    : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("LabelSelectTemplateWidget"));
}

double LabelSelectTemplateWidget::cardScale(int bodyWidth, qint64 labelWidth)
{
    // A template without a width is drawn as a caption only.
    if (labelWidth <= 0)
        return 0;
    // A body 830 wide leaves 400 for each card, which is 8 pixels per millimetre for a 50 mm
    // label. A body narrower than the three gaps would give a negative scale and is held at 0.
    return std::max(0.0, double(bodyWidth - 3 * kGap) / 2 / double(labelWidth));
}

QString LabelSelectTemplateWidget::captionOf(const LabelTemplateData &tmpl)
{
    return tmpl.name + u' ' + QString::number(tmpl.width) + u'*' + QString::number(tmpl.height);
}

QString LabelSelectTemplateWidget::cardDataOf(const LabelTemplateDataFields &field)
{
    if (!field.value.isEmpty())
        return field.value;
    return field.title + QStringLiteral("---------");
}

// On failure the former list and its cards stay as they are. The list is replaced before
// rebuild(), since buildBody() reads it.
QCoro::Task<void> LabelSelectTemplateWidget::loadData()
{
    const QPointer<LabelSelectTemplateWidget> self(this);
    const auto answer = co_await apiRequest<LabelTemplateEntity>(Method::GET, kListPath, Json::object());
    if (!self || !answer.ok)
        co_return;
    m_templateList = dataList(answer);
    rebuild();
}

QWidget *LabelSelectTemplateWidget::title()
{
    auto *t = new QLabel(tt(QStringLiteral("标签模板")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QList<QWidget *> LabelSelectTemplateWidget::buildHeaderActions()
{
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.icon = kAddGlyph;
    p.iconSize = 18;
    p.iconColor = theme.page.text;
    p.text = plainLabel(tt(QStringLiteral("添加")), 14, theme.page.text);
    p.onPressed = [this] { addTemplate(); }; // not awaited
    m_add = new ExIconButton(std::move(p));
    m_add->setObjectName(QStringLiteral("addLabelTemplate"));
    return {m_add};
}

QWidget *LabelSelectTemplateWidget::buildBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("labelTemplateGrid"));
    auto *grid = new MasonryLayout(body);
    m_cards.clear();
    for (qsizetype i = 0; i < m_templateList.size(); ++i) {
        const int index = int(i);
        // A negative m_longPressMs means the theme's time. It is read while the cards are made, so
        // a later setLongPressMs() affects only cards built after it.
        const int holdMs = m_longPressMs >= 0 ? m_longPressMs : currentTheme().page.longPressMs;
        // The card queues its callbacks on the application, so they can run after the page is
        // gone.
        const QPointer<LabelSelectTemplateWidget> self(this);
        auto *card = new TemplateCard(
            m_templateList.at(i), holdMs,
            [self, index] {
                if (self)
                    self->tapCard(index);
            },
            [self, index] {
                if (self)
                    self->holdCard(index); // not awaited
            });
        grid->addWidget(card);
        m_cards << card;
    }
    return body;
}

void LabelSelectTemplateWidget::tapCard(int index)
{
    if (m_busy || index < 0 || index >= m_templateList.size())
        return;
    Routes::inst().back(QVariant::fromValue(m_templateList.at(index)));
}

QCoro::Task<void> LabelSelectTemplateWidget::holdCard(int index)
{
    if (m_busy || index < 0 || index >= m_templateList.size())
        co_return;
    const QPointer<LabelSelectTemplateWidget> self(this);
    // Copied before the wait, because a reload can replace the list while the sheet is open and
    // the index would then name another template.
    const LabelTemplateData tmpl = m_templateList.at(index);
    const QStringList entries = {tt(QStringLiteral("复制")), tt(QStringLiteral("删除"))};
    const ThemeData &theme = currentTheme();
    ListSheetArgs args;
    auto *heading = plainLabel(tt(QStringLiteral("模板处理")), kSheetEntrySize, theme.page.secondaryText);
    heading->setObjectName(QStringLiteral("templateSheetTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setContentsMargins(15, 12, 15, 4);
    args.titleWidget = heading;
    args.itemCount = int(entries.size());
    args.builder = [entries](int i) -> QWidget * {
        auto *label = plainLabel(entries.value(i), kSheetEntrySize, currentTheme().page.text, QFont::Bold);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(15, 12, 15, 12);
        label->setObjectName(QStringLiteral("templateSheetEntry%1").arg(i));
        return label;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::bottom, std::move(args));
    if (!self || !chosen)
        co_return;
    // The numbers follow the order of entries above: 0 copies, 1 deletes. Reordering the texts
    // means changing these tests too.
    if (*chosen == 0)
        co_await copyTemplate(tmpl);
    else if (*chosen == 1)
        co_await deleteTemplate(tmpl);
}

// The template is taken by value, so the coroutine keeps its own copy across its waits. One
// without an id is not known to the server and is left alone.
QCoro::Task<void> LabelSelectTemplateWidget::copyTemplate(LabelTemplateData tmpl)
{
    if (m_busy || !tmpl.id)
        co_return;
    co_await confirmAndSend(ttArgs(QStringLiteral("确认复制%s模板及内容到一个新模板吗？"), {tmpl.name}), Method::POST,
                            kCopyPath, *tmpl.id);
}

QCoro::Task<void> LabelSelectTemplateWidget::deleteTemplate(LabelTemplateData tmpl)
{
    // The firm keeps at least one template: deleting the only one does nothing.
    if (m_busy || !tmpl.id || m_templateList.size() < 2)
        co_return;
    co_await confirmAndSend(ttArgs(QStringLiteral("确认删除%s模板吗？"), {tmpl.name}), Method::DELETE, kListPath,
                            *tmpl.id);
}

// m_busy stays set from the question until the reload is done. It is cleared after a no, a failed
// request or a finished reload; when the page is gone there is nothing left to clear.
QCoro::Task<void> LabelSelectTemplateWidget::confirmAndSend(QString question, Method method, QString path, qint64 id)
{
    const QPointer<LabelSelectTemplateWidget> self(this);
    m_busy = true;
    const bool yes = co_await uiConfirm(question);
    if (!self)
        co_return;
    if (yes) {
        const auto answer = co_await apiRequest<Json>(method, path, Json::object(), Json{{"id", id}});
        if (!self)
            co_return;
        if (answer.ok)
            co_await loadData();
        if (!self)
            co_return;
    }
    m_busy = false;
}

QCoro::Task<void> LabelSelectTemplateWidget::addTemplate()
{
    if (m_busy)
        co_return;
    const QPointer<LabelSelectTemplateWidget> self(this);
    m_busy = true;
    // The editor works directly on this shared object. The picker does not read it afterwards but
    // takes the saved template from the reloaded list.
    auto tmpl = std::make_shared<LabelTemplateData>();
    tmpl->width = 40;
    tmpl->height = 30;
    tmpl->gap = 3;
    tmpl->name = tt(QStringLiteral("自定义"));
    const QVariant saved = co_await Routes::inst().to<LabelTemplatePage>(LabelTemplatePage::Args{tmpl, m_args.goods});
    if (!self)
        co_return;
    // The editor answers true only after a successful save. Any other answer, an empty one
    // included, leaves the list as it is.
    if (saved.metaType() == QMetaType::fromType<bool>() && saved.toBool())
        co_await loadData();
    if (self)
        m_busy = false;
}
