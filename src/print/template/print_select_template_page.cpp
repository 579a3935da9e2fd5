/*
 * Shows the server's ready-made print templates as a two-column gallery of cards and closes with
 * the id of the template that was added. Once loadData has the list it asks for a rebuild, and
 * buildBody makes one card per entry, whose handlers lead back to setHover and pick. A tap posts a
 * copy request for the page's bill type, while the header button sends a blank template through
 * the editor by way of the shared print model. Both ways hold m_busy while they wait, so that only
 * one runs at a time, and check after each wait that the page still exists.
 */
#include "print/template/print_select_template_page.h"

#include "model/firm.h"
#include "model/print_model.h"
#include "network/api_request.h"
#include "services/image_utils.h"
#include "util/language.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "util/utils.h"
#include "widgets/button/ex_button.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// Serves both requests: a GET lists the templates, a POST with an id and a bill type copies one.
const QString kGalleryPath = QStringLiteral("other/template/sys/list");

// The frame width counts on both sides of a picture, so pictureHeight and paintEvent must both go
// by it.
struct GalleryLook
{
    qreal titleSize = 15.6;
    qreal captionSize = 12;
    qreal placeholderSize = 16;
    int frame = 3;
    int columnGap = 10;
    int rowGap = 30;
    int margin = 10;
    int captionGap = 4;
    double placeholderRatio = 1.4; // height over width of a card without its picture
    double darkOpacity = 0.7;
    QColor frameColor = QColor::fromRgba(0xFFFF9800);
    QColor captionColor = QColor::fromRgba(0xFF2196F3);
    QColor placeholder = QColor::fromRgba(0xFFE0E0E0);
    QColor placeholderText = QColor::fromRgba(0xFF757575);
};

const GalleryLook &look()
{
    static const GalleryLook l;
    return l;
}

// One template's card: its picture across the card's width (a grey card with the name when the
// program has no picture of it), a frame while the pointer is on it, and its caption below.
class GalleryCard : public QWidget
{
public:
    // The picture is read once, here; a failed read leaves a null image, which is what hasPicture
    // tests. onHover must be set, as it is called without a check, whereas an empty onTap just
    // makes a tap do nothing.
    GalleryCard(QString picturePath, QString name, QString caption, std::function<void(bool)> onHover,
                std::function<void()> onTap)
        : m_name(std::move(name)), m_onHover(std::move(onHover)), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("galleryCard"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        QImageReader reader(Utils::assetFilePath(picturePath));
        m_image = reader.read();
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        m_caption = plainLabel(caption, look().captionSize, look().captionColor);
        m_caption->setObjectName(QStringLiteral("galleryCaption"));
        m_caption->setParent(this);
        m_caption->setWordWrap(true);
    }

    bool hasPicture() const { return !m_image.isNull(); }
    // setHover calls this on every card at each change, so only a card whose state really changes
    // is repainted.
    void setFramed(bool on)
    {
        if (m_framed != on) {
            m_framed = on;
            update();
        }
    }
    bool framed() const { return m_framed; }

    bool hasHeightForWidth() const override { return true; }
    // Must add up the same parts as resizeEvent, or the caption would be cut off or leave a gap.
    // At width 240 without a picture: 240 less two frames of 3 is 234, times 1.4 rounds to 328,
    // plus 6 gives 334, then the gap of 4 and the caption's own height.
    int heightForWidth(int w) const override
    {
        return pictureHeight(w) + look().captionGap + m_caption->heightForWidth(w);
    }
    QSize sizeHint() const override { return {240, heightForWidth(240)}; }
    QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }

protected:
    // The card has no layout, so the caption is placed by hand whenever the width changes.
    void resizeEvent(QResizeEvent *) override
    {
        const int top = pictureHeight(width()) + look().captionGap;
        m_caption->setGeometry(0, top, width(), m_caption->heightForWidth(width()));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(0, 0, width(), pictureHeight(width()));
        // The strip for the frame is kept free even while no frame shows, so the picture doesn't
        // move or shrink on hover.
        const QRectF inner = box.adjusted(look().frame, look().frame, -look().frame, -look().frame);
        if (hasPicture()) {
            if (currentTheme().dark)
                p.setOpacity(look().darkOpacity);
            p.drawImage(inner, m_image);
            // Back to full opacity, or the frame would be dimmed along with the picture in the
            // dark theme.
            p.setOpacity(1);
        } else {
            p.fillRect(inner, look().placeholder);
            p.setPen(look().placeholderText);
            p.setFont(sysFont(look().placeholderSize, QFont::Bold));
            p.drawText(inner.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_name);
        }
        if (m_framed) {
            QPen pen(look().frameColor, look().frame);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // A pen is centred on its path: moved in by half its width, 1.5, the stroke of 3 fills
            // exactly the free strip and isn't clipped at the card's edge.
            const qreal h = look().frame / 2.0;
            p.drawRect(box.adjusted(h, h, -h, -h));
        }
    }

    void enterEvent(QEnterEvent *) override { m_onHover(true); }
    void leaveEvent(QEvent *) override { m_onHover(false); }
    // An ignored press would pass on to the parent, and the release would then not come to this
    // card.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A release outside the card cancels the tap, as the card still gets it after the pointer
        // was dragged away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    // Height of the picture with its frame, in the picture's own proportions. A 600 by 900 picture
    // at width 206 gives 200 * 1.5 + 6 = 306. A width below two frames counts as an inner width of
    // 0, never a negative one.
    int pictureHeight(int w) const
    {
        const int inner = std::max(0, w - 2 * look().frame);
        const double ratio =
            hasPicture() && m_image.width() > 0 ? double(m_image.height()) / m_image.width() : look().placeholderRatio;
        return int(std::round(inner * ratio)) + 2 * look().frame;
    }

    QString m_name;
    QImage m_image;
    QLabel *m_caption = nullptr;
    bool m_framed = false;
    std::function<void(bool)> m_onHover;
    std::function<void()> m_onTap;
};

// A template id as the server answers it: a number or its text.
std::optional<qint64> idOf(const std::optional<Json> &data)
{
    if (!data)
        return std::nullopt;
    // 12 and "12" both give 12; a fraction, an empty text or one such as "12a" gives no id.
    if (data->is_number_integer())
        return data->get<qint64>();
    if (data->is_string()) {
        bool ok = false;
        const qint64 id = QString::fromStdString(data->get<std::string>()).toLongLong(&ok);
        if (ok)
            return id;
    }
    return std::nullopt;
}

} // namespace

PrintSelectTemplatePage::PrintSelectTemplatePage(const Args &args, QWidget *parent)
    : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PrintSelectTemplatePage"));
}

// Any language code starting with "zh" takes the plain picture, all others the one with an "e":
// template 7 is other/temp7 for "zh" and other/temp7e for "en".
QString PrintSelectTemplatePage::picturePath(qint64 templateId, const QString &languageCode)
{
    const QString suffix = languageCode.startsWith(QLatin1String("zh")) ? QString() : QStringLiteral("e");
    return ImageUtils::getImgPath(QStringLiteral("other/temp") + QString::number(templateId) + suffix,
                                  QStringLiteral("webp"));
}

// Name, width and paper kind run together without spaces, as in "A80mm连续". A missing print type
// counts as 0, continuous, and a missing width shows as 0.
QString PrintSelectTemplatePage::captionOf(const TemplateListData &entry)
{
    const bool continuous = entry.printType.value_or(0) == 0;
    return Language::trans(entry.name.value_or(QString())) + QString::number(entry.pageWidth.value_or(0)) +
           QStringLiteral("mm") + tt(continuous ? QStringLiteral("连续") : QStringLiteral("分页"));
}

QCoro::Task<void> PrintSelectTemplatePage::loadData()
{
    const QPointer<PrintSelectTemplatePage> self(this);
    const auto answer = co_await apiRequest<TemplateListEntity>(Method::GET, kGalleryPath, Json::object());
    // The page may have been closed during the request, so self is tested before any member is
    // touched. A failed request leaves the templates and the body as they were.
    if (!self || !answer.ok)
        co_return;
    m_templates = dataList(answer);
    rebuild();
}

QWidget *PrintSelectTemplatePage::title()
{
    QLabel *label =
        plainLabel(tt(QStringLiteral("请选择打印模板")), look().titleSize, currentTheme().page.text, QFont::Bold);
    label->setObjectName(QStringLiteral("galleryTitle"));
    auto *row = new QWidget;
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(label);
    l->addStretch(1);
    return row;
}

QList<QWidget *> PrintSelectTemplatePage::buildHeaderActions()
{
    const ThemeData &theme = currentTheme();
    ExButton::Params p;
    p.text = tt(QStringLiteral("添加"));
    p.style = TST::primary().withColor(Qt::white);
    p.color = theme.primary;
    p.borderColor = theme.primary;
    p.padding = QMargins(16, 0, 16, 0);
    p.height = 32;
    p.autoSize = true;
    // The returned task is dropped; a QCoro task starts at once and runs on without its owner, so
    // addBlank itself has to watch for the page going away.
    p.onPressed = [this] { addBlank(); };
    m_add = new ExButton(std::move(p));
    m_add->setObjectName(QStringLiteral("galleryAddButton"));
    return {m_add};
}

QWidget *PrintSelectTemplatePage::buildBody()
{
    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(look().margin, look().margin, look().margin, look().margin);
    grid->setHorizontalSpacing(look().columnGap);
    grid->setVerticalSpacing(look().rowGap);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    // Emptied before the new cards are made, so that setHover never reaches cards of an earlier
    // body.
    m_cards.clear();
    m_hover = -1;
    const QString lang = Language::currLan().code;
    for (qsizetype i = 0; i < m_templates.size(); ++i) {
        const TemplateListData &t = m_templates.at(i);
        // The handlers take copies of the index and the id, since a reference into m_templates
        // would not outlast its replacement in loadData.
        const int index = int(i);
        const qint64 id = t.id;
        auto *card = new GalleryCard(
            picturePath(id, lang), Language::trans(t.name.value_or(QString())), captionOf(t),
            [this, index](bool on) {
                // A leave clears the frame only if this card still holds it, so one that comes
                // after another card's enter doesn't wipe the new frame.
                if (on)
                    setHover(index);
                else if (m_hover == index)
                    setHover(-1);
            },
            [this, id] { pick(id); });
        card->setProperty("picturePath", picturePath(id, lang));
        // The grid has four equal columns and each card spans two: card 3 goes to row 1, column 2.
        grid->addWidget(card, int(i / 2), int(i % 2) * 2, 1, 2, Qt::AlignTop);
        m_cards << card;
    }
    // The first row below the cards takes the spare height and keeps them at the top: with 5
    // templates the cards fill rows 0 to 2 and row 3 stretches.
    grid->setRowStretch(int((m_templates.size() + 1) / 2), 1);
    return body;
}

// An index of -1 matches no card and so clears every frame. The cast relies on buildBody putting
// nothing but GalleryCard into m_cards.
void PrintSelectTemplatePage::setHover(int index)
{
    m_hover = index;
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        static_cast<GalleryCard *>(m_cards.at(i))->setFramed(i == index);
}

// A right that isn't known counts as missing. The page closes only when an id came back; otherwise
// it stays open and another card can be picked.
QCoro::Task<void> PrintSelectTemplatePage::pick(qint64 systemTemplateId)
{
    if (m_busy)
        co_return;
    // A copy adds a template of the firm's: the template right's, as an edit is.
    if (!Firm::data.modifyTemplate.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改打印模板")));
        co_return;
    }
    const QPointer<PrintSelectTemplatePage> self(this);
    // Set before the question is asked, so a second tap while it is open does nothing. Every later
    // way out must reset it, except where the page itself is gone.
    m_busy = true;
    const bool yes = co_await uiConfirm(tt(QStringLiteral("确认添加此打印模板？")));
    if (!self)
        co_return;
    if (!yes) {
        m_busy = false;
        co_return;
    }
    const std::optional<qint64> id = co_await postSysTemplate(systemTemplateId, m_args.billTypeId);
    if (!self)
        co_return;
    m_busy = false;
    if (id)
        Routes::inst().back(QVariant::fromValue(*id));
}

// Gives no id both when the request fails and when the answer holds none that idOf can read. It
// touches no member after the wait, so it needs no check that the page is still there.
QCoro::Task<std::optional<qint64>> PrintSelectTemplatePage::postSysTemplate(qint64 systemTemplateId, qint64 billTypeId)
{
    const auto answer = co_await apiRequest<Json>(Method::POST, kGalleryPath, Json::object(),
                                                  Json{{"id", systemTemplateId}, {"type_id", billTypeId}});
    if (!answer.ok)
        co_return std::nullopt;
    co_return idOf(dataValue(answer));
}

QCoro::Task<void> PrintSelectTemplatePage::addBlank()
{
    if (m_busy)
        co_return;
    const QPointer<PrintSelectTemplatePage> self(this);
    m_busy = true;
    PrtTemplateData blank;
    blank.pageWidth = 80;
    PrintModel &model = PrintModel::instance();
    // Must come before the editor opens, as the editor works on the model's current template.
    model.initTemplate(blank);
    const QVariant answer =
        co_await Routes::inst().to<PrintEditTemplatePage>({.billTypeId = m_args.billTypeId}, {.maxWindow = true});
    if (!self)
        co_return;
    m_busy = false;
    bool number = false;
    // Closing the editor without an answer leaves number false, so the gallery stays open; so does
    // an answer that isn't a number.
    const qint64 code = answer.isValid() ? answer.toLongLong(&number) : -1;
    // Read only after the editor has closed, since the blank template was given no id here. Code 0
    // alone isn't enough: without an id in the model there is nothing to hand back.
    const std::optional<qint64> id = model.printTemplate().id;
    if (number && code == 0 && id)
        Routes::inst().back(QVariant::fromValue(*id));
}
