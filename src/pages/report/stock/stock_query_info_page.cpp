/*
 * Shows the stock of one goods item: cost figures, a card per warehouse, a grid of stock lines,
 * warnings against the limits, and a paged ledger of bills. Two loads run side by side:
 * loadStockInfo fills m_info, from which the upper sections are built, while loadPageData fetches
 * ledger pages. The chosen warehouse lives in m_whseId, where 0 means all of them, with
 * m_whseIndex marking the highlighted card. A change of choice first goes through buildSkuList,
 * which sets m_skuList and m_avgPrice, and only then reloads the ledger and schedules a redraw.
 * Members must not be touched after a co_await until the page is known to be still alive.
 */
#include "pages/report/stock/stock_query_info_page.h"

#include "entity/bill/bill_list_item.h"
#include "model/firm.h"
#include "model/stock_model.h"
#include "model/user_rights.h"
#include "pages/base/goods/goods_info_page.h"
#include "util/pub_function.h"
#include "util/session.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/click_item.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Stands in for a cost figure when mayViewCost() is false. It is a fixed text, so its length tells
// nothing about the hidden number.
const QString kMask = QStringLiteral("***");
// Wraps the parts of a SuperRichText that get the MarkerText style. Some texts below spell the
// character out inside a literal, so changing it here alone would leave those marks unmatched.
const QString kMark = QStringLiteral("┋");
constexpr int kArrowGlyph = 59148;
constexpr int kSearchGlyph = 59260;
constexpr int kOneRowCards = 6;
constexpr double kCardRatio = 0.82;
constexpr int kCardSpacing = 10;
// The card backgrounds, by card index.
constexpr std::array<QRgb, 6> kCardColors{0xFFE3F2FD, 0xFFE8F5E9, 0xFFFFF3E0, 0xFFF3E5F5, 0xFFE0F7FA, 0xFFFCE4EC};
// Ledger rows of these bill types hide their amount from a user without the cost right.
constexpr std::array<qint64, 10> kCostTypes{1, 2, 8, 9, 10, 12, 7, 11, 3, 19};

bool mayViewCost()
{
    return UserRights::viewCostPrice();
}

// Order rows in the ledger get a light blue quantity and no amount. An empty type compares unequal
// to both numbers, so it counts as no order.
bool isOrderType(std::optional<qint64> type)
{
    return type == 3 || type == 6;
}

// The look of the page, from the theme in force.
struct StockLook
{
    QColor card, text, grey, line, headFill, primary;
    QColor orange = QColor::fromRgba(0xFFFB7135);
    QColor warnOrange = QColor::fromRgba(0xFFEEA300);
    QColor purple = QColor::fromRgba(0xFFBE73CC);
    QColor red = QColor::fromRgba(0xFFFF3660);
    QColor lightBlue = QColor::fromRgba(0xFF94D2F8);
    bool dark = false;

    // Takes a snapshot of the theme. Widgets keep their own copy, so a theme change reaches them
    // only when the page builds them again. A default-constructed StockLook has the fixed colours
    // below but invalid theme colours.
    static StockLook current()
    {
        const ThemeData &t = currentTheme();
        StockLook l;
        l.card = t.general.card;
        l.text = t.components.textColor;
        l.grey = t.page.secondaryText;
        l.line = QColor(Qt::gray);
        // A theme may leave surfaceTint unset, which gives an invalid QColor; the primary colour
        // then fills the header cells.
        l.headFill = t.scheme.surfaceTint.isValid() ? t.scheme.surfaceTint : t.primary;
        l.primary = t.primary;
        l.dark = t.dark;
        return l;
    }
};

// An area that paints its decoration and, with an action, calls it on a tap.
class DecoratedArea : public ClickArea
{
public:
    DecoratedArea(BoxDecoration decoration, std::function<void()> onTap)
        : ClickArea(std::move(onTap)), m_decoration(std::move(decoration))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintBoxDecoration(p, QRectF(rect()), m_decoration);
    }

private:
    BoxDecoration m_decoration;
};

// Returns the label it was given, so that naming can be nested inside an addWidget or figure call.
QLabel *named(QLabel *label, const QString &name)
{
    label->setObjectName(name);
    return label;
}

// A text whose font shrinks until it fits its width.
class FitLabel : public QLabel
{
public:
    FitLabel(const QString &text, double size) : QLabel(text), m_size(size)
    {
        setFont(sysFont(size, QFont::Bold));
        setAlignment(Qt::AlignCenter);
        setMinimumWidth(1);
        // The Ignored policy makes the layout decide the width without asking the text. Otherwise
        // each font change in resizeEvent would alter the width hint, and the label would help
        // decide the width it tries to fit.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        // Starts from the full size at each resize, so the text grows back when the label gets
        // wider. From 12 it tries 11.5, 11 and so on, and stops at 6 even if the text is still too
        // wide.
        double size = m_size;
        while (size > 6 && QFontMetricsF(sysFont(size, QFont::Bold)).horizontalAdvance(text()) > width())
            size -= 0.5;
        setFont(sysFont(size, QFont::Bold));
        QLabel::resizeEvent(e);
    }

private:
    double m_size;
};

// One cell of the stock table: its text centred, a thin right and bottom border (transparent when
// left out), header cells filled with the tint colour.
struct CellOptions
{
    bool head = false;
    // The stretch factor of the cell in its row: a cell with 2 gets twice the width of one with 1,
    // because GridCell ignores its own width hint.
    int flex = 1;
    bool bottom = true;
    bool right = true;
    // Only selects the bold primary text style, and only when no style is given. Whether the cell
    // reacts to a tap depends on onTap alone, so a tappable cell that should look like one sets
    // both.
    bool clickable = false;
    std::function<void()> onTap;
    std::optional<TextStyle> style;
    QString name;
};

constexpr int kCellMinHeight = 30;
constexpr int kCellPadding = 2;
constexpr int kCellMaxLines = 10;
// Codes and similar texts may have no blank to wrap at, hence TextWrapAnywhere. Measuring and
// painting must use the same flags, or the height reserved for a cell would not match the lines
// drawn in it.
constexpr int kCellFlags = Qt::AlignCenter | Qt::TextWrapAnywhere;

class GridCell : public QLabel
{
public:
    GridCell(const QString &text, CellOptions options, const StockLook &look)
        : QLabel(text), m_options(std::move(options)), m_look(look)
    {
        // An explicit style wins over clickable, and clickable over the plain size 11 text. The
        // expiry colours rely on this, as they come in as a complete style.
        TextStyle style = m_options.style       ? *m_options.style
                          : m_options.clickable ? TST::primaryBold()
                                                : TextStyle{11, QFont::Normal, look.text};
        setFont(sysFont(style.size, style.weight));
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, style.color.isValid() ? style.color : look.text);
        setPalette(pal);
        setMinimumHeight(kCellMinHeight);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (!m_options.name.isEmpty())
            setObjectName(m_options.name);
    }

    // Long texts without blanks (dates, codes) break anywhere; at most ten lines.
    bool hasHeightForWidth() const override { return true; }
    // Measures the wrapped text in a box of practically unlimited height, caps it at ten lines,
    // adds the padding on both sides and keeps the minimum. With a line spacing of 15, a text
    // measuring 45 gives 49, one measuring 400 is cut to 150 and gives 154, and a single line of
    // 15 gives 19, which is raised to 30.
    int heightForWidth(int width) const override
    {
        const QFontMetrics fm(font());
        const int textHeight =
            fm.boundingRect(QRect(0, 0, std::max(1, width - 2 * kCellPadding), 100000), kCellFlags, text()).height();
        return std::max(kCellMinHeight, std::min(textHeight, fm.lineSpacing() * kCellMaxLines) + 2 * kCellPadding);
    }
    // Before the first layout the width can be 0, which would wrap the text after each character
    // and ask for a huge height, so 40 is assumed until there is a real width.
    QSize sizeHint() const override { return QSize(40, heightForWidth(width() > 0 ? width() : 40)); }
    QSize minimumSizeHint() const override { return QSize(0, kCellMinHeight); }

    bool bottomBorder() const { return m_options.bottom; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        {
            QPainter p(this);
            p.fillRect(rect(), m_options.head ? m_look.headFill : m_look.card);
            QPen pen(m_look.line, 0.5);
            p.setPen(pen);
            // Pulled in by half the pen width, so that the thin right and bottom lines fall inside
            // the widget and are not clipped at its edge.
            const QRectF r = QRectF(rect()).adjusted(0, 0, -0.25, -0.25);
            if (m_options.right)
                p.drawLine(r.topRight(), r.bottomRight());
            if (m_options.bottom)
                p.drawLine(r.bottomLeft(), r.bottomRight());
            p.setFont(font());
            p.setPen(palette().color(QPalette::WindowText));
            const QRect box = rect().adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
            const QFontMetrics fm(font());
            // The number of whole lines that fit, from 1 to ten. The inner max keeps the division
            // defined if the font reports no line spacing. A box 49 high with a spacing of 15
            // gives 3 lines, so an overlong text is elided to three times the box width before it
            // is wrapped.
            const int lines = std::max(1, std::min(kCellMaxLines, box.height() / std::max(1, fm.lineSpacing())));
            QString shown = text();
            // What does not fit in the lines there are ends in an ellipsis.
            if (fm.boundingRect(box.adjusted(0, 0, 0, 100000), kCellFlags, shown).height() > box.height())
                shown = fm.elidedText(shown, Qt::ElideRight, box.width() * lines);
            p.drawText(box, kCellFlags, shown);
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // Without an action the event is left to QLabel. With one it is accepted, so that the
        // matching release comes to this cell as well.
        if (!m_options.onTap)
            return QLabel::mousePressEvent(e);
        m_pressed = e->button() == Qt::LeftButton;
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!m_options.onTap)
            return QLabel::mouseReleaseEvent(e);
        // A tap counts only if the left button went down on this cell and is released within it;
        // dragging out before letting go cancels it.
        const bool tapped = m_pressed && rect().contains(e->position().toPoint());
        m_pressed = false;
        if (tapped) {
            // The action can rebuild the page and destroy this cell together with m_options. The
            // local copy keeps the function object alive while it runs, and for the same reason
            // m_pressed is reset before the call and no member is used after it.
            const auto onTap = m_options.onTap; // may delete this cell
            onTap();
        }
    }

private:
    CellOptions m_options;
    StockLook m_look;
    bool m_pressed = false;
};

// The frame of the stock table: a thin top and left border and rounded corners.
class GridFrame : public QWidget
{
public:
    explicit GridFrame(const StockLook &look) : m_look(look) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_look.line, 0.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
    }

private:
    StockLook m_look;
};

QString qtyOf(double v)
{
    return roundToQty(v);
}

// A price or amount cell's text: masked without the cost right, empty at 0.
QString costText(double v, bool price)
{
    // The right is checked before the value, so a user without it sees the mask for a cost of 0
    // too and cannot tell such a line from others by its blank cell.
    if (!mayViewCost())
        return kMask;
    if (v == 0)
        return QString();
    return price ? roundToPrice(v) : roundToTotal(v);
}

// A price in the firm's price decimals with the currency sign where the firm puts it.
QString priceWithCurrency(double v)
{
    const QString text = roundToPrice(v);
    const std::optional<FirmConfigValues> config = session().config;
    if (!config)
        return text;
    // Position 0 puts the sign in front, as in "$12.50"; other values put it behind, as in
    // "12.50$". Without a session config the bare number is shown.
    return config->currencyPosition == 0 ? config->currency + text : text + config->currency;
}

QString dateText(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QString();
    // A text that cannot be read as a time is shown as it came, so the user still sees what is
    // stored.
    return timeStrToDate(*text).valueOr(*text);
}

// A plain decimal, without the firm's quantity decimals.
QString plainNumber(double v)
{
    // Fifteen significant digits hide binary rounding noise: a difference of 0.1 + 0.2 prints as
    // 0.3, and a whole 3 prints without decimals.
    return QString::number(v, 'g', 15);
}

QLabel *sectionTitle(const QString &text, const StockLook &look)
{
    return plainLabel(text, 15, look.text, QFont::Bold);
}

// Identifies a stock line across warehouses by variant, colour and size. The defaulted comparison
// and qHash must cover the same fields, or equal lines could land in different hash buckets and
// stay unmerged.
struct SkuKey
{
    qint64 variant, color, size;
    bool operator==(const SkuKey &) const = default;
};

size_t qHash(const SkuKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.variant, k.color, k.size);
}

// A missing id becomes 0, so in merging, sorting and run detection a line without a colour, for
// example, is equal to one whose colour id is 0.
qint64 idOf(const Required<qint64> &id)
{
    return id.optional().value_or(0);
}

} // namespace

// Accepts only a QVariant that holds exactly a QVariantMap; nothing is converted to one. Problems
// come back as an Error, so no page is built from half-read arguments.
Result<StockQueryInfoPage::Args> StockQueryInfoPage::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the stock detail takes a map of arguments")};
    const QVariantMap map = arguments.toMap();
    // An integer of the map; false when it holds something else.
    const auto read = [&map](const char *key, std::optional<qint64> &out) {
        const QVariant v = map.value(QLatin1String(key));
        if (!v.isValid() || v.isNull())
            return true;
        bool ok = false;
        const qint64 id = v.toLongLong(&ok);
        if (!ok)
            return false;
        out = id;
        return true;
    };
    std::optional<qint64> goodsId;
    std::optional<qint64> whseId;
    // The second test makes goodsId mandatory: the read succeeds on a missing key, but the value
    // is then still empty. For whseId a missing key is fine and ends up as 0.
    if (!read("goodsId", goodsId) || !goodsId)
        return Error{QStringLiteral("goodsId is no integer")};
    if (!read("whseId", whseId))
        return Error{QStringLiteral("whseId is no integer")};
    return Args{*goodsId, whseId.value_or(0)};
}

// Builds the line list for all warehouses together. Goods with batch or expiry tracking keep one
// output line per warehouse line; for others, lines with the same SkuKey are summed into the first
// one met. variantUnits must already be filled, since the packing texts of the sums are made from
// it.
QList<StockInfoDataWhseListDetail> StockQueryInfoPage::mergeWarehouseLines(const StockInfoData &info,
                                                                           QList<Json> &variantUnits)
{
    const bool merge = !info.batchState && !info.expState;
    // Rebuilds a line through its JSON form. Should that round trip fail, the line itself is
    // copied, so no stock line drops out of the sums.
    const auto copyOf = [](const StockInfoDataWhseListDetail &line) {
        Result<StockInfoDataWhseListDetail> copy = StockInfoDataWhseListDetail::fromJson(line.toJson());
        return copy ? std::move(*copy) : line;
    };
    qsizetype count = 0;
    for (const StockInfoDataWhseList &whse : info.whseList)
        count += whse.detail.size();
    QList<StockInfoDataWhseListDetail> out;
    out.reserve(count);
    // Maps a key to a position in out, not to a pointer, so the entries stay valid while out
    // grows. merged runs parallel to out and must get an entry at each append in merge mode.
    QHash<SkuKey, qsizetype> index;
    QList<bool> merged;
    if (merge) {
        index.reserve(count);
        merged.reserve(count);
    }
    for (const StockInfoDataWhseList &whse : info.whseList) {
        for (const StockInfoDataWhseListDetail &line : whse.detail) {
            if (!merge) {
                out.append(copyOf(line));
                continue;
            }
            const SkuKey key{idOf(line.specId), idOf(line.colorId), idOf(line.sizeId)};
            const auto found = index.constFind(key);
            if (found == index.constEnd()) {
                index.insert(key, out.size());
                out.append(copyOf(line));
                merged.append(false);
                continue;
            }
            StockInfoDataWhseListDetail &into = out[*found];
            merged[*found] = true;
            into.qty += line.qty;
            into.total += line.total;
            into.orderQty += line.orderQty;
            // The sum stays empty when neither line has a second quantity; when just one has it,
            // the other counts as 0.
            if (into.dualQty || line.dualQty)
                into.dualQty = into.dualQty.value_or(0) + line.dualQty.value_or(0);
            into.batchList.append(line.batchList);
        }
    }
    // The texts of the sums are made once per merged line, from its final quantity.
    for (qsizetype i = 0; i < merged.size(); ++i) {
        if (!merged.at(i))
            continue;
        StockInfoDataWhseListDetail &line = out[i];
        line.specQtyStr = getMultiRateStr(line.qty, variantUnits);
        line.price = line.qty != 0 ? line.total / line.qty : 0;
    }
    return out;
}

// Orders by variant, then colour, then size. The grid prints a variant name once per run of
// neighbours, so equal ids must stand together. The stable sort keeps lines with equal ids, such
// as unmerged ones from several warehouses, in their incoming order.
void StockQueryInfoPage::sortSkuLines(QList<StockInfoDataWhseListDetail> &lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const StockInfoDataWhseListDetail &a, const StockInfoDataWhseListDetail &b) {
                         const std::array<qint64, 3> ka{idOf(a.specId), idOf(a.colorId), idOf(a.sizeId)};
                         const std::array<qint64, 3> kb{idOf(b.specId), idOf(b.colorId), idOf(b.sizeId)};
                         return ka < kb;
                     });
}

// Counts the days from today to the production date plus expDays. Goods produced 20 days ago with
// 30 expDays have 10 left; produced 35 days ago they give -5. An empty or unreadable production
// date gives no value, which expiryColor turns into no colour.
std::optional<qint64> StockQueryInfoPage::remainingDays(const std::optional<QString> &prodDate,
                                                        std::optional<qint64> expDays, const QDate &today)
{
    if (!expDays)
        return 0;
    if (!prodDate || prodDate->trimmed().isEmpty())
        return std::nullopt;
    const Result<std::optional<QDateTime>> read = strToDate(prodDate->trimmed());
    if (!read || !*read || !(*read)->isValid())
        return std::nullopt;
    return today.daysTo((*read)->date().addDays(*expDays));
}

// With warnDays at 7, the days 1 to 7 give the warning orange, 8 and more give no colour, and 0 or
// less give purple. The order of the tests matters, as the last return takes whatever the earlier
// ones left over.
std::optional<QColor> StockQueryInfoPage::expiryColor(std::optional<qint64> days, qint64 warnDays)
{
    if (!days)
        return std::nullopt;
    // Default-constructed on purpose of use here: only the fixed colours are read, so the function
    // needs no theme and depends on its arguments alone.
    const StockLook look;
    if (*days > 0 && *days <= warnDays)
        return look.warnOrange;
    if (*days > warnDays)
        return std::nullopt;
    return look.purple;
}

StockQueryInfoPage::StockQueryInfoPage(const Args &args)
    : m_args(args), m_whseId(args.whseId), m_whseName(tt(QStringLiteral("全部仓库"))),
      m_redraw(this, [this] { rebuild(); })
{
    setObjectName(QStringLiteral("StockQueryInfoPage"));
    pageSize = kPageSize;
}

StockQueryInfoPage::~StockQueryInfoPage() = default;

QCoro::Task<void> StockQueryInfoPage::initialData()
{
    listRadius = 9;
    listShadow = BoxShadow{Qt::transparent, 0, {}};
    topBandHeight = 70;
    m_whseId = m_args.whseId;
    pageSize = kPageSize;
    // A QCoro task starts running when it is called and goes on after the returned object is
    // dropped, so this coroutine ends without waiting for the stock data.
    loadStockInfo(); // not awaited: the ledger loads beside it
    co_return;
}

// Loads m_info and derives everything that hangs on it, both at the start and after a cost change.
// The order is fixed: the units come before buildSkuList, which needs them for merging, and the
// warehouse is settled before the lines are picked for it.
QCoro::Task<void> StockQueryInfoPage::loadStockInfo()
{
    const QPointer<QObject> alive(this);
    const std::optional<StockInfoData> answer = co_await StockModel::loadStockInfo(m_args.goodsId);
    // The page can be destroyed while the request runs. alive has to be tested first, because
    // m_closing is a member and may be read only while the page exists.
    if (!alive || m_closing)
        co_return;
    m_info = answer.value_or(StockInfoData{});
    m_variantUnits.clear();
    for (const StockSpecData &unit : m_info.specList)
        m_variantUnits.append(
            Json{{"id", jsonOf(unit.id.optional())}, {"name", unit.name.toStdString()}, {"unit_rate", unit.unitRate}});
    // buildSkuList merges only when this cache is empty, so without the clear a reload would go on
    // showing the merged lines of the previous answer.
    m_allSkuList.clear();
    m_infoLoaded = true;
    // An answer that never came was replaced by an empty StockInfoData above, so a failed load and
    // unknown goods both end here.
    if (!m_info.goodsId) {
        closePage(tt(QStringLiteral("没有库存详情")));
        co_return;
    }
    const QList<StockInfoDataWhseList> &whses = m_info.whseList;
    // With a single warehouse that one is taken as chosen, which lets adjustCost work without a
    // tap on a card. m_whseIndex is not set here, so this branch highlights no card.
    if (m_whseId == 0 && whses.size() == 1) {
        m_whseName = whses.first().whseName.value_or(QString());
        m_whseId = whses.first().whseId.value_or(0);
    } else if (m_whseId != 0 && !whses.isEmpty()) {
        // A value of -1 matches no card in buildWarehouses. If the loop finds no warehouse with
        // this id, buildSkuList fails on the same search and closes the page.
        m_whseIndex = -1;
        for (int i = 0; i < whses.size(); ++i) {
            if (whses.at(i).whseId == m_whseId) {
                m_whseIndex = i;
                m_whseName = whses.at(i).whseName.value_or(QString());
                m_whseId = whses.at(i).whseId.value_or(0);
                break;
            }
        }
    }
    if (buildSkuList(m_whseId))
        rebuild();
}

// Sets m_skuList and m_avgPrice for one warehouse, or for all at 0. It returns false after it has
// closed the page because the warehouse is not in m_info; callers must then stop instead of
// redrawing or reloading.
bool StockQueryInfoPage::buildSkuList(qint64 whseId)
{
    if (whseId != 0) {
        const auto it = std::find_if(m_info.whseList.cbegin(), m_info.whseList.cend(),
                                     [whseId](const StockInfoDataWhseList &w) { return w.whseId == whseId; });
        if (it == m_info.whseList.cend()) {
            closePage(tt(QStringLiteral("未找到此货品的库存")));
            return false;
        }
        m_avgPrice = it->price;
        m_skuList = it->detail;
    } else {
        // The merged list is made on first use and kept, so switching between cards and back does
        // not merge again. It is copied into m_skuList before sorting, which leaves the cache in
        // merge order.
        if (m_allSkuList.isEmpty())
            m_allSkuList = mergeWarehouseLines(m_info, m_variantUnits);
        m_skuList = m_allSkuList;
        // The average over all warehouses is weighted by quantity: a total of 300 for 50 pieces
        // gives 6. With no stock it is 0.
        m_avgPrice = m_info.sumQty != 0 ? m_info.sumTotal / m_info.sumQty : 0.0;
    }
    sortSkuLines(m_skuList);
    return true;
}

void StockQueryInfoPage::closePage(const QString &message)
{
    // Set before the page is left, since it may live on under another page; an answer to
    // loadStockInfo that arrives later then changes nothing.
    m_closing = true;
    Toast::show(message);
    // Only this page goes: a page opened over it meanwhile stays.
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back();
}

void StockQueryInfoPage::clearChoice()
{
    m_whseIndex.reset();
    m_whseName = tt(QStringLiteral("全部仓库"));
    m_whseId = 0;
    // The result can be ignored: with 0 no warehouse is looked up, and that path returns true each
    // time.
    buildSkuList(0);
}

// Call it only after m_whseId is set, because loadPageData reads that member when it asks for a
// ledger page. The redraw covers the sections built from m_info and m_skuList.
void StockQueryInfoPage::changeWarehouse()
{
    loadListData(true); // not awaited
    m_redraw.schedule();
}

void StockQueryInfoPage::tapCard(int index)
{
    // The index was captured when the card was built, and m_info may have been replaced by a
    // shorter list since then.
    if (index < 0 || index >= m_info.whseList.size())
        return;
    // A second tap on the highlighted card undoes the choice. An empty m_whseIndex is unequal to
    // each index, so the first tap always takes the other branch.
    if (m_whseIndex == index) {
        clearChoice();
    } else {
        const StockInfoDataWhseList &whse = m_info.whseList.at(index);
        m_whseIndex = index;
        m_whseName = whse.whseName.value_or(QString());
        m_whseId = whse.whseId.value_or(0);
        if (!buildSkuList(m_whseId))
            return;
    }
    changeWarehouse();
}

void StockQueryInfoPage::tapDistribution()
{
    // Without a chosen card there is nothing to undo, and the ledger is spared a needless reload.
    if (!m_whseIndex)
        return;
    clearChoice();
    changeWarehouse();
}

QCoro::Task<void> StockQueryInfoPage::search()
{
    const QPointer<QObject> alive(this);
    InputDialogArgs args;
    args.iniValue = m_searchStr;
    const std::optional<QString> answer =
        co_await showInputDialog(tt(QStringLiteral("请输入单据编号，备注，往来单位名称等查找")), std::move(args));
    if (!alive)
        co_return;
    // An answer without a value leaves an empty search text, so the ledger then loads unfiltered
    // by text. The text is stored before the reload because loadPageData reads it.
    m_searchStr = answer.value_or(QString());
    loadListData(true); // not awaited
    m_redraw.schedule();
}

// Takes the line by value, so that the coroutine owns a copy: the grid and m_skuList may be
// rebuilt while a dialog is open, and a reference into them would dangle.
QCoro::Task<void> StockQueryInfoPage::adjustCost(StockInfoDataWhseListDetail line)
{
    const QPointer<QObject> alive(this);
    // A line for all warehouses can be the sum of several, each with its own cost, so there is no
    // one record to adjust until a warehouse is chosen.
    if (m_whseId == 0) {
        TipsDialogArgs tips;
        tips.content = tt(QStringLiteral("请先点选库存分布中的一个仓库，再进行成本调整！"));
        co_await showTipsDialog(std::move(tips));
        co_return;
    }
    StockModel::CostTarget target;
    target.colorId = line.colorId.optional();
    target.colorName = line.colorName;
    target.costPrice = line.price;
    target.goodsId = m_args.goodsId;
    target.goodsName = m_info.goodsName.value_or(QString());
    target.sizeId = line.sizeId.optional();
    target.sizeName = line.sizeName.value_or(QString());
    target.specId = line.specId.optional();
    target.specName = line.specName.value_or(QString());
    target.whseId = m_whseId;
    target.whseName = m_whseName;
    const bool changed = co_await StockModel::forceAdjustCostPrice(std::move(target));
    if (!alive || !changed)
        co_return;
    // Both loads are needed: loadStockInfo renews the figures, cards and grid but not the ledger,
    // which loadListData fetches from the first page's parameters held in the members.
    loadStockInfo(); // not awaited
    loadListData(true);
}

QCoro::Task<std::optional<QList<StockHistoryData>>> StockQueryInfoPage::loadPageData(int page)
{
    co_return co_await StockModel::loadStockHistory(m_args.goodsId, page, pageSize, m_whseId, m_searchStr);
}

QWidget *StockQueryInfoPage::title()
{
    return plainLabel(tt(QStringLiteral("库存详情")), currentTheme().page.titleSize, currentTheme().page.text,
                      QFont::Bold);
}

QWidget *StockQueryInfoPage::buildListHead()
{
    const StockLook look = StockLook::current();
    const bool cost = mayViewCost();
    auto *outer = new QWidget;
    auto *outerLine = new QVBoxLayout(outer);
    outerLine->setContentsMargins(10, 10, 10, 10);
    BoxDecoration deco;
    deco.color = look.card;
    deco.radius = CornerRadii::all(10);
    auto *card = new DecoratedArea(deco, {});
    card->setObjectName(QStringLiteral("stockHead"));
    outerLine->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    // Until the stock data has arrived m_info has no goodsId, and the id the page was opened with
    // serves for the link. The action captures the number by value, so it does not depend on
    // m_info later.
    const qint64 goodsId = m_info.goodsId.value_or(m_args.goodsId);
    auto *goods = new ClickArea([goodsId] {
        (void)Routes::inst().to<GoodsInfoPage>({.goodsId = goodsId}); // not awaited
    });
    goods->setObjectName(QStringLiteral("stockHeadGoods"));
    auto *first = new QHBoxLayout(goods);
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(10);
    const QString code = m_info.goodsCode.value_or(QString());
    const QString name = m_info.goodsName.value_or(QString());
    const QString photo = m_info.goodsPhoto.value_or(QString());
    if (!photo.isEmpty())
        first->addWidget(new GoodsImageWidget({.url = photo,
                                               .size = 55,
                                               .borderRadius = CornerRadii::all(5),
                                               .caption = code + QLatin1Char(' ') + name}));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *codeLabel = new ElidedLabel(code);
    codeLabel->setObjectName(QStringLiteral("stockGoodsCode"));
    codeLabel->setFont(sysFont(14, QFont::Bold));
    texts->addWidget(codeLabel);
    QLabel *nameLabel = named(plainLabel(name, 14, look.text, QFont::Bold), QStringLiteral("stockGoodsName"));
    nameLabel->setWordWrap(true);
    // Word wrap alone would let a long name push the figures down; the cap allows two lines, and
    // the 2 extra pixels leave room for rounding.
    nameLabel->setMaximumHeight(int(QFontMetricsF(nameLabel->font()).lineSpacing() * 2) + 2);
    texts->addWidget(nameLabel);
    if (m_info.expState)
        texts->addWidget(named(plainLabel(tt(QStringLiteral("保质期")) + tt(QStringLiteral("：")) +
                                              QString::number(m_info.expDays.value_or(0)) + tt(QStringLiteral("天")),
                                          12, look.grey),
                               QStringLiteral("stockExpDays")));
    first->addLayout(texts, 1);
    QLabel *arrow = plainLabel(IconFont::glyph(kArrowGlyph), 18, look.grey);
    arrow->setFont(IconFont::font(18));
    first->addWidget(arrow);
    column->addWidget(goods);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(6);
    const auto figure = [&](QWidget *titleWidget, QWidget *value) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(titleWidget, 0, Qt::AlignHCenter);
        box->addWidget(value, 0, Qt::AlignHCenter);
        figures->addLayout(box, 1);
    };
    figure(plainLabel(tt(QStringLiteral("成本均价")), 12, look.grey),
           named(plainLabel(cost ? priceWithCurrency(m_avgPrice.value_or(0)) : kMask, 15, look.text, QFont::Bold),
                 QStringLiteral("stockAvgPrice")));
    QWidget *middleTitle = nullptr;
    // For unit type 3 the heading itself carries the total split into the packing units, in a
    // label that shrinks to fit since such a text can be long. Otherwise it is a plain caption.
    if (m_info.unitType == 3)
        middleTitle = new FitLabel(getMultiRateStr(m_info.sumQty, m_variantUnits), 12);
    else
        middleTitle = plainLabel(tt(QStringLiteral("库存总数")), 12, look.grey);
    middleTitle->setObjectName(QStringLiteral("stockQtyTitle"));
    SuperRichText::Options qtyOptions;
    qtyOptions.style = RichTextStyle{13, 400, look.text};
    qtyOptions.textAlign = Qt::AlignHCenter;
    auto *qty = new SuperRichText(
        {MarkerText(kMark, RichTextStyle{15, 700, std::nullopt})},
        kMark + qtyOf(m_info.sumQty) + QStringLiteral(" ") + kMark + m_info.unitName.value_or(QString()), qtyOptions);
    qty->setObjectName(QStringLiteral("stockSumQty"));
    figure(middleTitle, qty);
    figure(plainLabel(tt(QStringLiteral("库存总额")), 12, look.grey),
           named(plainLabel(cost ? roundToCurrency(m_info.sumTotal) : kMask, 15, look.text, QFont::Bold),
                 QStringLiteral("stockSumTotal")));
    column->addLayout(figures);
    return outer;
}

QWidget *StockQueryInfoPage::buildWarehouses()
{
    const StockLook look = StockLook::current();
    const bool cost = mayViewCost();
    // The whole section is one tap area that clears the choice, with the cards as tap areas of
    // their own inside it. Tapping beside the cards therefore returns to all warehouses.
    auto *section = new ClickArea([this] { tapDistribution(); });
    section->setObjectName(QStringLiteral("stockDistribution"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    titleRow->addWidget(sectionTitle(tt(QStringLiteral("库存分布")), look));
    SuperRichText::Options orderOptions;
    orderOptions.style = RichTextStyle{12, 400, look.grey};
    auto *orders =
        new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, std::nullopt})},
                          QStringLiteral("（ ") + tt(QStringLiteral("订单库存")) + tt(QStringLiteral("：")) +
                              QStringLiteral("┋ ") + qtyOf(m_info.sumOrderQty) + QStringLiteral("┋      ") +
                              tt(QStringLiteral("理论库存")) + tt(QStringLiteral("：")) + QStringLiteral("┋") +
                              qtyOf(m_info.sumOrderQty + m_info.sumQty) + QStringLiteral("┋ ）"),
                          orderOptions);
    orders->setObjectName(QStringLiteral("stockOrderLine"));
    titleRow->addWidget(orders, 1);
    column->addLayout(titleRow);

    const int count = int(m_info.whseList.size());
    const bool twoRows = count > kOneRowCards;
    const int height = twoRows ? 200 : 100;
    const int rows = twoRows ? 2 : 1;
    // Up to six cards stand in one row, 100 high and 82 wide. From seven on there are two rows in
    // 200, so each card gets (200 - 10) / 2 = 95 in height and 78 in width.
    const int cardHeight = (height - (rows - 1) * kCardSpacing) / rows;
    const int cardWidth = int(std::lround(cardHeight * kCardRatio));
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("stockCards"));
    auto *grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kCardSpacing);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop); // packed at spacing 10 however wide the view
    for (int i = 0; i < count; ++i) {
        const StockInfoDataWhseList &whse = m_info.whseList.at(i);
        BoxDecoration deco;
        // The colours repeat after the last one, so the seventh card looks like the first. In a
        // dark theme they are made partly transparent to tone them down, while the text colours on
        // the cards stay fixed.
        QColor fill = QColor::fromRgba(kCardColors[size_t(i) % kCardColors.size()]);
        if (look.dark)
            fill.setAlphaF(0.7);
        deco.color = fill;
        deco.radius = CornerRadii::all(8);
        if (m_whseIndex == i)
            deco.border = BoxBorder::all(look.orange, 2);
        auto *card = new DecoratedArea(deco, [this, i] { tapCard(i); });
        card->setObjectName(QStringLiteral("stockWhseCard"));
        card->setProperty("highlighted", m_whseIndex == i);
        card->setFixedSize(cardWidth, cardHeight);
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(6, 6, 6, 6);
        lines->setSpacing(2);
        auto *name = new ElidedLabel(whse.whseName.value_or(QString()));
        name->setObjectName(QStringLiteral("stockWhseName"));
        name->setFont(sysFont(12));
        name->setAlignment(Qt::AlignCenter);
        QPalette pal = name->palette();
        pal.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
        name->setPalette(pal);
        lines->addWidget(name);
        lines->addStretch(1);
        QLabel *qty = plainLabel(qtyOf(whse.qty.value_or(0)), 14, QColor(0x33, 0x33, 0x33), QFont::Bold);
        qty->setObjectName(QStringLiteral("stockWhseQty"));
        qty->setAlignment(Qt::AlignCenter);
        lines->addWidget(qty);
        QLabel *total = plainLabel(cost ? (whse.total ? roundToTotal(*whse.total) : QStringLiteral("0")) : kMask, 11,
                                   QColor(0x66, 0x66, 0x66));
        total->setObjectName(QStringLiteral("stockWhseTotal"));
        total->setAlignment(Qt::AlignCenter);
        lines->addWidget(total);
        lines->addStretch(1);
        // Fills column by column: with two rows, card 0 is top left, card 1 below it, and card 2
        // starts the next column. With one row i % 1 is 0 and the cards simply run to the right.
        grid->addWidget(card, i % rows, i / rows);
    }
    strip->adjustSize();
    auto *scroll = new MousePanScrollView(strip, {.scrollDirection = Qt::Horizontal});
    scroll->setObjectName(QStringLiteral("stockCardScroll"));
    scroll->setFixedHeight(height);
    // The cards stand on the list's own background.
    scroll->scrollArea()->setFrameShape(QFrame::NoFrame);
    scroll->scrollArea()->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    column->addWidget(scroll);
    return section;
}

QWidget *StockQueryInfoPage::buildDetailGrid()
{
    const StockLook look = StockLook::current();
    const StockInfoData &info = m_info;
    const bool cost = mayViewCost();
    const bool sn = info.snState;
    // An empty unitType is read as -1 and so shows the variant column; only type 0 with at most
    // one variant hides it.
    const bool showVariant = info.specCount > 1 || info.unitType.value_or(-1) != 0;
    const bool showColor = info.colorCount > 0;
    const bool showSize = info.sizeCount > 0;
    const bool showBatch = info.batchState;
    const bool showExp = info.expState;
    const bool multi = info.unitType == 3;
    const bool dual = info.unitType == 1 && !info.batchState && !info.expState;
    const QString qtyTitle = tt(QStringLiteral("数量"));
    const QString priceTitle = tt(QStringLiteral("单价"));

    auto *frame = new GridFrame(look);
    frame->setObjectName(QStringLiteral("stockGrid"));
    auto *table = new QVBoxLayout(frame);
    table->setContentsMargins(0, 0, 0, 0);
    table->setSpacing(0);
    int rowNo = 0;
    QHBoxLayout *row = nullptr;
    // Each row is a layout of its own, not part of a grid, so columns line up only while a row
    // adds the same cells with the same flex as the header. A new column needs a header and a cell
    // in each kind of row below.
    const auto newRow = [&] {
        row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        table->addLayout(row);
        ++rowNo;
    };
    const auto cell = [&](const QString &text, CellOptions options = {}) {
        // Read before the call, because options is moved into the cell and the order in which
        // arguments are evaluated is not fixed.
        const int flex = options.flex;
        row->addWidget(new GridCell(text, std::move(options), look), flex);
    };
    const auto head = [&](const QString &text, int flex = 1) {
        CellOptions o;
        o.head = true;
        o.flex = flex;
        o.name = QStringLiteral("stockGridHead");
        cell(text, o);
    };

    newRow();
    // Without a firm config the header texts are empty, but the cells are still added so that the
    // columns stay in step with the rows.
    const FirmDataConfig *cfg = Firm::config ? &*Firm::config : nullptr;
    if (showVariant)
        head(cfg ? cfg->specTypeName.optional().value_or(QString()) : QString());
    if (showColor)
        head(cfg ? cfg->colorTypeName.optional().value_or(QString()) : QString());
    if (showSize)
        head(cfg ? cfg->sizeTypeName.optional().value_or(QString()) : QString());
    if (showBatch)
        head(tt(QStringLiteral("批号")));
    if (showExp) {
        head(tt(QStringLiteral("生产日")));
        head(tt(QStringLiteral("到期日")));
    }
    if (multi) {
        head(tt(QStringLiteral("多包装")));
        head(tt(QStringLiteral("换算")));
    }
    head(sn ? tt(QStringLiteral("序列号")) : qtyTitle, sn ? 2 : 1);
    if (dual)
        head(tt(QStringLiteral("副单位")));
    head(sn ? qtyTitle : priceTitle);
    head(sn ? priceTitle : tt(QStringLiteral("金额")));

    const QDate today = TimeUtils::now().date();
    for (qsizetype i = 0; i < m_skuList.size(); ++i) {
        const StockInfoDataWhseListDetail &line = m_skuList.at(i);
        const StockInfoDataWhseListDetail *prev = i > 0 ? &m_skuList.at(i - 1) : nullptr;
        const StockInfoDataWhseListDetail *next = i + 1 < m_skuList.size() ? &m_skuList.at(i + 1) : nullptr;
        // A line with batches becomes one row per batch and is finished by the continue below; the
        // line's own sums are not printed. Lines without batches take the path after this block.
        if (!line.batchList.isEmpty()) {
            for (qsizetype b = 0; b < line.batchList.size(); ++b) {
                const StockInfoDataWhseListDetailBatchList &batch = line.batchList.at(b);
                const bool lastBatch = b + 1 == line.batchList.size();
                newRow();
                if (showVariant) {
                    CellOptions o;
                    // Only the last batch row draws the lower border of the variant cell, and only
                    // the first prints the name, so three batches look like one tall cell.
                    o.bottom = lastBatch;
                    cell(b == 0 ? line.specName.value_or(QString()) : QString(), o);
                }
                if (showColor)
                    cell(line.colorName);
                if (showSize)
                    cell(line.sizeName.value_or(QString()));
                if (showBatch)
                    cell(batch.code.value_or(QString()), {.name = QStringLiteral("stockBatchCode")});
                if (showExp) {
                    cell(dateText(batch.prodDate));
                    CellOptions o;
                    o.name = QStringLiteral("stockExpDate");
                    const std::optional<QColor> colour =
                        expiryColor(remainingDays(batch.prodDate, info.expDays, today), info.warnDays);
                    if (colour)
                        o.style = TextStyle{11, QFont::Normal, *colour};
                    cell(dateText(batch.expDate), o);
                }
                if (multi) {
                    cell(batch.specQtyStr.value_or(QString()));
                    cell(batch.specRateStr.value_or(QString()));
                }
                cell(qtyOf(batch.qty.value_or(0)), {.flex = sn ? 2 : 1});
                if (dual)
                    cell(QString());
                cell(costText(batch.price.value_or(0), true));
                cell(cost ? roundToTotal(batch.total.value_or(0)) : kMask);
            }
            continue;
        }
        newRow();
        if (showVariant) {
            CellOptions o;
            // The border closes a run of equal variants and the name opens it. For variant ids 1,
            // 1, 2 the names stand in the first and third row, and borders are drawn under the
            // second and third. This depends on the order made by sortSkuLines.
            o.bottom = !next || idOf(next->specId) != idOf(line.specId);
            cell(!prev || idOf(prev->specId) != idOf(line.specId) ? line.specName.value_or(QString()) : QString(), o);
        }
        if (showColor) {
            CellOptions o;
            o.bottom = !next || idOf(next->colorId) != idOf(line.colorId);
            cell(!prev || idOf(prev->colorId) != idOf(line.colorId) ? line.colorName : QString(), o);
        }
        if (showSize)
            cell(line.sizeName.value_or(QString()));
        if (showBatch)
            cell(QString());
        if (showExp) {
            cell(QString());
            cell(QString());
        }
        if (multi) {
            cell(line.specQtyStr.value_or(QString()));
            cell(line.specRateStr.value_or(QString()));
        }
        if (sn) {
            QStringList codes;
            for (const StockInfoDataWhseListDetailSnList &s : line.snList)
                codes << s.snCode.value_or(QString());
            cell(codes.join(QStringLiteral(", ")), {.flex = 2, .name = QStringLiteral("stockSnCodes")});
            // Here the quantity is the number of serial entries listed in the cell before, not
            // line.qty.
            cell(QString::number(line.snList.size()));
            cell(costText(line.price, true));
            continue;
        }
        cell(qtyOf(line.qty), {.name = QStringLiteral("stockLineQty")});
        if (dual)
            cell(roundToQty(line.dualQty.value_or(0)) + info.dualName.value_or(QString()));
        CellOptions price;
        price.clickable = true;
        price.name = QStringLiteral("stockLinePrice");
        // Captures a copy of the line, since m_skuList can be replaced by a reload or another
        // warehouse while this cell still exists.
        price.onTap = [this, line] { adjustCost(line); }; // not awaited
        cell(costText(line.price, true), price);
        cell(costText(line.total, false), {.name = QStringLiteral("stockLineTotal")});
    }
    return frame;
}

QWidget *StockQueryInfoPage::buildWarning()
{
    const StockLook look = StockLook::current();
    double stock = 0;
    bool known = true;
    if (m_whseId != 0) {
        const auto it = std::find_if(m_info.whseList.cbegin(), m_info.whseList.cend(),
                                     [this](const StockInfoDataWhseList &w) { return w.whseId == m_whseId; });
        // If the chosen warehouse is not in m_info its stock is unknown. The limits are then still
        // shown, but without an alarm computed from a stock of 0.
        known = it != m_info.whseList.cend();
        // Orders count towards the stock that is compared. With 20 in stock, 5 on order and an
        // upper limit of 22, the line warns with 25 - 22 = 3.
        if (known)
            stock = it->qty.value_or(0) + it->orderQty.value_or(0);
    } else {
        stock = m_info.sumQty + m_info.sumOrderQty;
    }
    const QString unit = m_info.unitName.value_or(QString());
    const auto line = [&](const QString &label, std::optional<qint64> limit, bool over, const QString &word,
                          const char *name) {
        QString text =
            tt(label) + tt(QStringLiteral("：")) + (limit ? QString::number(*limit) : tt(QStringLiteral("无")));
        if (known && limit && over) {
            const double diff = std::fabs(stock - double(*limit));
            text += QStringLiteral("　┋") + tt(word) + tt(QStringLiteral("：")) + plainNumber(diff) + unit + kMark;
        }
        SuperRichText::Options options;
        options.style = RichTextStyle{13, 400, look.grey};
        auto *w = new SuperRichText({MarkerText(kMark, RichTextStyle{std::nullopt, 700, look.red})}, text, options);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(sectionTitle(tt(QStringLiteral("库存预警")), look));
    const std::optional<qint64> upper = m_info.upperLimit;
    const std::optional<qint64> lower = m_info.lowerLimit;
    // A limit is passed only when the stock is beyond it; a stock equal to the limit gives no
    // alarm. The limit is tested for a value before it is read, so an unset one shows as none.
    column->addWidget(line(QStringLiteral("库存上限"), upper, upper && stock > double(*upper), QStringLiteral("积压"),
                           "stockUpperLine"));
    column->addWidget(line(QStringLiteral("库存下限"), lower, lower && stock < double(*lower), QStringLiteral("缺货"),
                           "stockLowerLine"));
    return box;
}

QWidget *StockQueryInfoPage::buildLedgerTitle()
{
    const StockLook look = StockLook::current();
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(sectionTitle(tt(QStringLiteral("明细账本")), look));
    row->addStretch(1);
    ExIconButton::Params p;
    p.icon = kSearchGlyph;
    p.iconSize = 16;
    p.iconColor = look.grey;
    // Shows the search text in force on the button itself. The added blank means the label text is
    // not empty when there is no search.
    p.text = plainLabel(m_searchStr + QStringLiteral(" "), 12, look.grey);
    p.borderColor = look.grey;
    p.borderWidth = 0.5;
    p.borderRadius = CornerRadii::all(12);
    p.padding = QMargins(8, 2, 8, 2);
    p.onPressed = [this] { search(); }; // not awaited
    auto *button = new ExIconButton(p);
    button->setObjectName(QStringLiteral("stockSearchButton"));
    row->addWidget(button);
    return box;
}

// Collects the sections above the ledger. Without warehouses there is no card strip, and the
// warning block needs at least one limit; the grid and the ledger title are always there, even
// while m_info is still empty.
QWidget *StockQueryInfoPage::buildListFirstWidget()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("stockFirst"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 8);
    column->setSpacing(12);
    if (!m_info.whseList.isEmpty())
        column->addWidget(buildWarehouses());
    column->addWidget(sectionTitle(tt(QStringLiteral("库存明细")), StockLook::current()));
    column->addWidget(buildDetailGrid());
    if (m_info.upperLimit || m_info.lowerLimit)
        column->addWidget(buildWarning());
    column->addWidget(buildLedgerTitle());
    return box;
}

QWidget *StockQueryInfoPage::buildListLastWidget()
{
    auto *space = new QWidget;
    space->setFixedHeight(40);
    return space;
}

QWidget *StockQueryInfoPage::buildListItem(int, const StockHistoryData &row)
{
    const StockLook look = StockLook::current();
    const std::optional<qint64> type = row.typeId;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("stockLedgerRow"));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(4);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(new BillTypeIcon({.typeId = row.billTypeId.optional(), .showName = true}));
    if (row.billDate)
        left->addWidget(plainLabel(dateText(row.billDate), 11, look.grey));
    if (row.billCode)
        left->addWidget(plainLabel(*row.billCode, 11, look.grey));
    line->addLayout(left, 2);

    const double qty = row.qty.value_or(0);
    // For other than order rows only a quantity above 0 is orange, so 0 shares the primary colour
    // with negative ones.
    const QColor qtyColour = isOrderType(type) ? look.lightBlue : qty > 0 ? look.orange : look.primary;
    QLabel *qtyLabel = plainLabel(roundToQty(qty, {.sign = true}), 14, qtyColour, QFont::Bold);
    qtyLabel->setObjectName(QStringLiteral("stockLedgerQty"));
    qtyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(qtyLabel, 1);
    if (!isOrderType(type)) {
        const double total = row.total.value_or(0);
        const bool masked =
            !mayViewCost() && type && std::find(kCostTypes.begin(), kCostTypes.end(), *type) != kCostTypes.end();
        QLabel *amount = plainLabel(masked ? kMask : roundToTotal(total, {.sign = true}), 14,
                                    total > 0 ? look.orange : look.primary);
        amount->setObjectName(QStringLiteral("stockLedgerTotal"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(amount, 1);
    } else {
        // Takes the place of the amount with the same stretch, so the quantity of an order row
        // stays in line with the rows above and below.
        line->addStretch(1);
    }
    column->addLayout(line);
    const QString summary = row.summary.value_or(QString());
    const QString comment = row.comment.value_or(QString());
    if (!summary.isEmpty() || !comment.isEmpty()) {
        QLabel *note = plainLabel(summary + QStringLiteral(" ") + comment, 11, look.grey);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    column->addSpacing(4);
    column->addWidget(makeLine(currentTheme().components.dividerLine));
    return item;
}

void StockQueryInfoPage::onPressedItem(const StockHistoryData &row)
{
    // A missing bill type counts as 0, which marks opening stock without a document to open; such
    // a row gives a message instead.
    const qint64 type = row.billTypeId.optional().value_or(0);
    if (type == 0) {
        Toast::show(tt(QStringLiteral("期初库存是货品资料创建时生成的，无业务单据可查看")));
        return;
    }
    // Hands over the bills of the ledger rows held in listData, in their order. Rows without a
    // bill id are left out, as they cannot be opened; as_const keeps the loop from detaching the
    // shared list.
    BillList following;
    for (const StockHistoryData &r : std::as_const(listData))
        if (r.billId)
            following.append(BillListItem{*r.billId, r.billTypeId.optional().value_or(0)});
    openBillFromPage(type, row.billId.value_or(0), following);
}
