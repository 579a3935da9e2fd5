/*
 * Loads the stock warnings and draws them as one card with two sections, overstock first and
 * shortage second. An accepted answer replaces the two row lists, and redraw then rebuilds the
 * card from those lists alone, so nothing is patched in place. Both kinds go through one row
 * builder, which takes the shortage record; overstock rows are converted to it and a flag keeps
 * the kinds apart. A press on a row leads to that product's stock query and a press on a section's
 * button to the list of its kind, each through a page route or a desktop form.
 */
#include "pages/home/block/block_goods_stock_warn.h"

#include "network/api_request.h"
#include "pages/home/block/block_parts.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/media/load_image.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kPath = QStringLiteral("home/block/goods_stock_warn");
constexpr QRgb kBlue = 0xFF2C9CFE;
constexpr QRgb kRed = 0xFFFF3660;
constexpr int kOverGlyph = 0xE696;
constexpr int kShortGlyph = 0xE78C;
constexpr double kGlyphSize = 20;
constexpr double kHeadSize = 14;
constexpr double kCodeSize = 11;
constexpr double kNameSize = 12;
constexpr double kMoreSize = 12;
constexpr int kPhotoSize = 40;
// Indent of a row without a photo. It is far narrower than the 40 pixel photo, so the texts of
// such a row start further left than those of its neighbours.
constexpr int kNoPhotoGap = 5;

// The two list records carry the same fields; the overstock one is read as the other.
GoodsStockWarnDataLowerList asRow(const GoodsStockWarnDataUpperList &u)
{
    // The fields are copied by name. A field added to both records has to be added here too, or
    // overstock rows would carry its default value without a compile error.
    return GoodsStockWarnDataLowerList{.code = u.code,
                                       .id = u.id,
                                       .lowerLimit = u.lowerLimit,
                                       .name = u.name,
                                       .photo = u.photo,
                                       .qty = u.qty,
                                       .upperLimit = u.upperLimit,
                                       .whseId = u.whseId,
                                       .whseName = u.whseName};
}

// A kind's header: its glyph and name in its colour on a rounded strip of the canvas colour.
class KindHeader : public QWidget
{
public:
    // The colour goes to the glyph through its palette and to the text through plainLabel, both at
    // construction; a header in another colour is a new header.
    KindHeader(int glyph, const QString &text, QColor colour)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(0);
        auto *icon = new QLabel(IconFont::glyph(glyph));
        icon->setFont(IconFont::font(kGlyphSize));
        QPalette pal = icon->palette();
        pal.setColor(QPalette::WindowText, colour);
        icon->setPalette(pal);
        row->addWidget(icon);
        row->addWidget(plainLabel(QStringLiteral("  ") + text, kHeadSize, colour));
        row->addStretch(1);
    }

protected:
    // The canvas colour is read from the theme at each paint, unlike the glyph and text colours,
    // which stay as constructed.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(currentTheme().general.canvas);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
    }
};

// Changes only the label's own palette and hands the same label back, so that a call can be nested
// inside addWidget.
QLabel *colouredLabel(QLabel *label, QColor colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

// Opens the stock query for one product. The phone page is narrowed to the row's warehouse; a
// missing goods or warehouse id is passed as 0.
void openRow(const GoodsStockWarnDataLowerList &row)
{
    const qint64 goodsId = row.id.value_or(0);
    if (!ENV::desktopMode) {
        (void)Routes::inst().to<StockQueryInfoPage>({.goodsId = goodsId, .whseId = row.whseId.value_or(0)});
        return;
    }
    // The desktop detail opens on every warehouse at once.
    BlockParts::ReportTarget target;
    target.formRoute = QStringLiteral("StockQueryInfoForm");
    target.formArguments = QVariantMap{{QStringLiteral("goodsId"), goodsId}, {QStringLiteral("whseId"), 0}};
    // The invalid QVariant keeps the goods id out of the rights question, which is then about the
    // form route alone.
    target.rightsArguments = QVariant();
    BlockParts::openReport(target);
}

// The kind travels as the text "upper" or "lower", the two values redraw passes in; the page and
// the desktop form receive it under the same name, warnType.
void openList(const QString &warnType)
{
    if (!ENV::desktopMode) {
        (void)Routes::inst().to<StockWarnListPage>({.warnType = warnType});
        return;
    }
    BlockParts::ReportTarget target;
    target.formRoute = QStringLiteral("StockWarnListForm");
    target.formArguments = QVariantMap{{QStringLiteral("warnType"), warnType}};
    target.rightsArguments = QVariant();
    BlockParts::openReport(target);
}

// Builds one pressable row: photo or indent, then code above name, then the figures. The flag
// decides the object name and which limit figuresText shows. The widget is returned without a
// parent; the caller's layout adopts it.
QWidget *buildRow(const GoodsStockWarnDataLowerList &row, bool upper)
{
    // The row is captured by value: the press comes long after the loop in redraw has ended, and a
    // reload may have replaced the lists by then.
    auto *area = new ClickArea([row] { openRow(row); });
    area->setObjectName(upper ? QStringLiteral("stockWarnUpperRow") : QStringLiteral("stockWarnLowerRow"));
    area->setCursor(Qt::PointingHandCursor);
    // A row keeps its height; a short host clips the block rather than squeezing its rows.
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *line = new QHBoxLayout(area);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(6);
    const QString photo = row.photo.value_or(QString());
    if (photo.isEmpty()) {
        line->addSpacing(kNoPhotoGap);
    } else {
        LoadImageArgs args;
        args.path = photo;
        args.width = kPhotoSize;
        args.height = kPhotoSize;
        args.borderRadius = CornerRadii::all(5);
        auto *image = new LoadImage(args);
        image->setObjectName(QStringLiteral("stockWarnPhoto"));
        image->setFixedSize(kPhotoSize, kPhotoSize);
        line->addWidget(image);
    }
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *code = new ElidedLabel(row.code.value_or(QString()));
    code->setObjectName(QStringLiteral("stockWarnCode"));
    code->setFont(sysFont(kCodeSize));
    names->addWidget(colouredLabel(code, QColor::fromRgba(BlockParts::kGrey)));
    auto *name = new ElidedLabel(row.name.value_or(QString()));
    name->setObjectName(QStringLiteral("stockWarnName"));
    name->setFont(sysFont(kNameSize));
    names->addWidget(colouredLabel(name, currentTheme().components.textColor));
    // Only the names stretch. The figures keep the width they ask for, and a long code or name is
    // elided in what remains.
    line->addLayout(names, 1);
    auto *figures = new QLabel(BlockGoodsStockWarn::figuresText(row, upper));
    figures->setObjectName(QStringLiteral("stockWarnFigures"));
    // Set explicitly because figuresText returns markup and has already escaped the texts inside
    // it; as plain text the line breaks and colour spans would be shown literally.
    figures->setTextFormat(Qt::RichText);
    figures->setAlignment(Qt::AlignCenter);
    figures->setFont(sysFont(kCodeSize));
    colouredLabel(figures, QColor::fromRgba(BlockParts::kGrey));
    line->addWidget(figures);
    // Has to run after the last child is added, since it reaches only widgets that exist now.
    // Without it a press on a label or the photo could stop there instead of reaching the row's
    // ClickArea.
    for (QWidget *child : area->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return area;
}

} // namespace

// The closing redraw runs with both lists empty, so the block shows its "no warnings" text until
// the first answer is in.
BlockGoodsStockWarn::BlockGoodsStockWarn(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock205"));
    auto *layout = new QVBoxLayout(this);
    const int m = BlockParts::kBlockMargin;
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(6);
    layout->addWidget(BlockParts::headerRow(BlockParts::title(tt(QStringLiteral("库存预警"))), nullptr));
    m_card = new BlockParts::BlockCard;
    layout->addWidget(m_card);
    redraw();
}

QCoro::Task<void> BlockGoodsStockWarn::loadData()
{
    // The block can be destroyed while the request is under way. The guard is tested first after
    // the wait, because tookAnswer and the lists belong to this object.
    QPointer<BlockGoodsStockWarn> self(this);
    const auto answer = co_await apiRequest<GoodsStockWarnEntity>(Method::GET, kPath);
    if (!self || !tookAnswer(answer.ok))
        co_return;
    // An answer without data leaves the warnings shown.
    const std::optional<GoodsStockWarnData> data = dataRecord(answer);
    if (!data)
        co_return;
    // Both lists are replaced before the single redraw, so the card cannot show one kind from this
    // answer beside the other from an earlier one.
    m_upper = BlockParts::drawnRows(data->upperList);
    m_lower = BlockParts::drawnRows(data->lowerList);
    redraw();
}

QString BlockGoodsStockWarn::figuresText(const GoodsStockWarnDataLowerList &row, bool upper)
{
    const auto coloured = [](const QString &text, QRgb colour) {
        // Both values go into one arg call, so a text that itself contains "%1" is not substituted
        // a second time. name() gives the colour without its alpha, for kRed "#ff3660".
        return QStringLiteral("<span style=\"color:%1\">%2</span>")
            .arg(QColor::fromRgba(colour).name(), text.toHtmlEscaped());
    };
    // For example, a row with lowerLimit 5 and upperLimit 100 shows 100 when upper is true and 5
    // when it is false.
    const std::optional<qint64> limit = upper ? row.upperLimit : row.lowerLimit;
    // Three centred lines. Names and translations are escaped, so a warehouse called "A&B" reads
    // as written. With neither stock nor limit the last line is still drawn, as a bare " / ".
    return row.whseName.value_or(QString()).toHtmlEscaped() + QStringLiteral("<br>") +
           (tt(QStringLiteral("库存")) + QStringLiteral(" / ") +
            tt(upper ? QStringLiteral("上限") : QStringLiteral("下限")))
               .toHtmlEscaped() +
           QStringLiteral("<br>") + coloured(row.qty ? roundToQty(*row.qty) : QString(), kRed) + QStringLiteral(" / ") +
           coloured(limit ? QString::number(*limit) : QString(), kBlue);
}

// Rebuilds the whole card from the two lists. A kind without rows gets no header either, and the
// "no warnings" text appears only if both are empty.
void BlockGoodsStockWarn::redraw()
{
    m_card->clear();
    QVBoxLayout *column = m_card->column();
    column->setSpacing(4);
    if (m_upper.isEmpty() && m_lower.isEmpty()) {
        QLabel *none = plainLabel(tt(QStringLiteral("无库存预警信息")), kNameSize, QColor::fromRgba(BlockParts::kGrey));
        none->setObjectName(QStringLiteral("stockWarnNone"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
        return;
    }
    // Adds a section's button below the rows already in the column, so it has to be called after
    // that section's loop. The kind is captured by value because the press comes after redraw has
    // returned.
    const auto more = [column](const QString &warnType, const QString &name) {
        ExIconButton *button = BlockParts::linkButton(
            tt(QStringLiteral("更多")), kMoreSize, QColor::fromRgba(BlockParts::kGrey),
            [warnType] { openList(warnType); }, BlockParts::kForwardGlyph);
        button->setObjectName(name);
        column->addWidget(button, 0, Qt::AlignHCenter);
    };
    if (!m_upper.isEmpty()) {
        auto *head = new KindHeader(kOverGlyph, tt(QStringLiteral("积压")), QColor::fromRgba(BlockParts::kAmber));
        head->setObjectName(QStringLiteral("stockWarnUpperHead"));
        column->addWidget(head);
        for (const GoodsStockWarnDataUpperList &row : m_upper)
            column->addWidget(buildRow(asRow(row), true));
        // Counts the rows kept after drawnRows: with 9 there is no button, with 10 there is one.
        if (m_upper.size() >= kMoreFrom)
            more(QStringLiteral("upper"), QStringLiteral("stockWarnUpperMore"));
    }
    if (!m_lower.isEmpty()) {
        auto *head = new KindHeader(kShortGlyph, tt(QStringLiteral("缺货")), QColor::fromRgba(kBlue));
        head->setObjectName(QStringLiteral("stockWarnLowerHead"));
        column->addWidget(head);
        for (const GoodsStockWarnDataLowerList &row : m_lower)
            column->addWidget(buildRow(row, false));
        if (m_lower.size() >= kMoreFrom)
            more(QStringLiteral("lower"), QStringLiteral("stockWarnLowerMore"));
    }
}
