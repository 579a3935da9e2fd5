/*
 * Shows the firm's system settings as a column of cards and saves them in one request. The rows
 * read a working copy, m_work, and their callbacks write back to it, followed by a redraw where
 * the shown text depends on the value. Some choices skip the copy and take effect at once: the
 * font switch and theme go to the preferences, the language to Language, and the default price
 * level to Firm. Saving confirms with the user, posts a record built from the copy and the SKU
 * names, and then restarts, logs in again or refreshes, depending on what changed.
 */
#include "pages/config/sys_config_page.h"

#include "pages/config/settings_rows.h"
#include "model/firm.h"
#include "model/subject_model.h"
#include "model/unit_model.h"
#include "network/api_request.h"
#include "util/currency.h"
#include "util/env.h"
#include "util/font_util.h"
#include "util/json.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/state_notify.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/translate_sense.h"
#include "util/ui_seam.h"
#include "widgets/card/field_card.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/list/super_selector.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/restart_widget.h"
#include "widgets/slider/slider_bar.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/marker_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qint64 kPageModule = 601;
constexpr qint64 kSkuModule = 105;
constexpr int kSwatchSize = 30;
constexpr int kFontSliderWidth = 160;
constexpr int kDecimalSliderWidth = 170;
constexpr int kSkuFieldWidth = 120;
// Eight digits before the point let the separators of a number style show, and five after it are
// more than the decimal sliders' maximum of 4.
constexpr double kStyleSampleNumber = 12345678.55555;
constexpr quint32 kSelectorHit = 0xFFFB7135;

// The texts are translated at the call, so a list built during a redraw is in the language current
// at that moment. Keeping such a list in a static would freeze it in the first language.
QStringList trList(std::initializer_list<const char16_t *> texts)
{
    QStringList out;
    for (const char16_t *t : texts)
        out << tt(QString::fromUtf16(t));
    return out;
}

// The position of an entry here is the stored value: 0 follows the system, 1 is light, 2 is dark.
// The same holds for the stock, batch, rounding type and position lists below, whose callbacks
// store the index as it comes. Reordering one of them would change the meaning of settings already
// saved.
QStringList themeModeTexts() { return trList({u"跟随系统", u"白色模式", u"暗黑模式"}); }
QStringList minusStockTexts() { return trList({u"仅提示", u"允许", u"禁止"}); }
QStringList costTexts() { return trList({u"加权平均"}); }
QStringList batchTexts() { return trList({u"先进先出", u"手工指定"}); }
QStringList batchHints()
{
    return trList({u"出库时，如不选择，则自动按照时间先进先出", u"出库时，每次都需选择批次或保质期"});
}
QStringList printTexts() { return trList({u"不控制", u"下单后才能打印"}); }
// Unlike the other lists, the position here is not what gets stored: the sales card turns it into
// the setting with billRoundValue and back with billRoundEntry. A change to the number or order of
// the entries has to agree with those two functions.
QStringList roundTexts()
{
    // 关闭 names the setting's state here (off), not a button that closes.
    return QStringList{ttSense(QStringLiteral("关闭状态"), QStringLiteral("关闭"))} +
           trList({u"自动抹零到分", u"自动抹零到角", u"自动抹零到元", u"自动抹零到10元", u"自动抹零到100元",
                   u"手动抹零到元", u"手动抹零到角", u"手动抹零到分"});
}
QStringList roundTypeTexts() { return trList({u"四舍五入", u"只舍不入", u"只入不舍"}); }
QStringList positionTexts() { return trList({u"前面", u"后面"}); }

// The entry at index, or nothing for a value the list does not have.
QString entryText(const QStringList &entries, qint64 index)
{
    // The bounds are checked on the 64-bit value before it is narrowed to int, so a huge stored
    // number can't wrap round into a valid position. For a list of three, 2 gives the last text
    // and 3 or -1 gives an empty one.
    return index >= 0 && index < entries.size() ? entries.at(int(index)) : QString();
}
std::optional<int> entryIndex(const QStringList &entries, qint64 index)
{
    // The counterpart of entryText for the marked entry: a value outside the list leaves the
    // chooser with nothing marked instead of a wrong entry.
    return index >= 0 && index < entries.size() ? std::optional<int>(int(index)) : std::nullopt;
}

// The body is drawn at the working font scale: the shared widgets read the scale while they are
// built, so it is the page's own while its body is made.
class ScaleScope
{
public:
    // The application's scale returns when the scope ends, so the working scale reaches just the
    // widgets built inside it. With the application at 1.0 and the slider at 1.2, the body is
    // built at 1.2 and ENV::fontScale is 1.0 again afterwards, which is how save() can still tell
    // that the scale changed.
    explicit ScaleScope(double scale) : m_kept(ENV::fontScale) { ENV::fontScale = scale; }
    ~ScaleScope() { ENV::fontScale = m_kept; }
    // A copy would restore the scale a second time from its own destructor, possibly after another
    // scope had set it.
    ScaleScope(const ScaleScope &) = delete;
    ScaleScope &operator=(const ScaleScope &) = delete;

private:
    double m_kept;
};

RichTextStyle smallGrey()
{
    RichTextStyle s;
    s.size = 11;
    s.color = currentTheme().page.secondaryText;
    return s;
}

// A title whose part between two "┋" is grey small print.
SuperRichText *markedTitle(const QString &text, double size = 14.2)
{
    SuperRichText::Options o;
    o.style.size = size;
    o.style.color = currentTheme().page.text;
    return new SuperRichText({MarkerText(QStringLiteral("┋"), smallGrey())}, text, o);
}

// A section heading: its part between two "┋" bold, the line under it grey.
QWidget *heading(const QString &text, const QString &name)
{
    // The marks are part of the translated text, so a translation must keep both of them for the
    // bold part to be found.
    RichTextStyle bold;
    bold.size = 15;
    bold.weight = QFont::Bold;
    bold.color = currentTheme().page.text;
    SuperRichText::Options o;
    o.style.size = 12;
    o.style.color = currentTheme().page.secondaryText;
    auto *h = new SuperRichText({MarkerText(QStringLiteral("┋"), bold)}, text, o);
    h->setObjectName(name);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(15, 15, 15, 8);
    column->addWidget(h);
    return box;
}




// A row's title over its grey hint, for rows that are not click items.
QWidget *titleColumn(const QString &title, QWidget *under)
{
    // A null second widget is allowed and leaves the title alone. The layout takes ownership of
    // what is added, so the caller keeps nothing to delete.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(plainLabel(title, 14.2 * ENV::fontScale, currentTheme().page.text));
    if (under)
        column->addWidget(under);
    return box;
}

QLabel *hintLabel(const QString &text)
{
    auto *l = plainLabel(text, 11 * ENV::fontScale, currentTheme().page.secondaryText);
    l->setWordWrap(true);
    return l;
}

// One colour swatch of the theme colours: the colour, with a white check mark on the chosen one.
class ColorSwatch : public ClickArea
{
public:
    // The chosen state is fixed for the life of the swatch. A tap doesn't move the check mark by
    // itself; the page redraws and builds new swatches with the mark on the new one.
    ColorSwatch(QColor color, bool chosen, std::function<void()> onTap)
        : ClickArea(std::move(onTap)), m_color(color), m_chosen(chosen)
    {
        setFixedSize(kSwatchSize, kSwatchSize);
        setCursor(Qt::PointingHandCursor);
    }
    bool chosen() const { return m_chosen; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        if (!m_chosen)
            return;
        QPen pen(Qt::white, 2.5);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        // The corners are fractions of the widget's size, so the mark keeps its shape if
        // kSwatchSize changes. At 30 pixels they fall at (8.1, 15.6), (13.2, 20.4) and (22.2,
        // 10.2).
        tick.moveTo(width() * 0.27, height() * 0.52);
        tick.lineTo(width() * 0.44, height() * 0.68);
        tick.lineTo(width() * 0.74, height() * 0.34);
        p.drawPath(tick);
    }

private:
    QColor m_color;
    bool m_chosen;
};

// A flag picture beside a language's name.
QWidget *languageEntry(const LanguageItem &lan, double flagHeight, bool large)
{
    // Serves two places: the large form is an entry of the language sheet, the small bold one the
    // value shown in the row. The flag is one and a half times as wide as it is high, so a height
    // of 36 / 1.5 = 24 gives a width of 36.
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(large ? 15 : 0, large ? 8 : 0, large ? 15 : 0, large ? 8 : 0);
    row->setSpacing(8);
    auto *flag = new LoadAssetImage(QStringLiteral("flag/") + lan.flag, flagHeight * 1.5, flagHeight);
    flag->setFixedSize(int(flagHeight * 1.5), int(flagHeight));
    row->addWidget(flag);
    row->addWidget(plainLabel(lan.name, (large ? 14.2 : 13.6) * ENV::fontScale, currentTheme().page.text,
                              large ? QFont::Normal : QFont::Bold));
    if (large)
        row->addStretch(1);
    return box;
}

// The default record a selector row stands for.
enum RecordKind
{
    // The values travel as plain int through chooseRecord and recordSelector, and both handle Unit
    // in their default branch. A kind added here without its own case in both switches would be
    // listed and stored as a unit.
    Customer,
    Supplier,
    Warehouse,
    Unit
};

UiSelectorOptions recordSelector(int kind)
{
    UiSelectorOptions o;
    o.idKey = QStringLiteral("id");
    o.nameKey = QStringLiteral("name");
    o.stateKey = QStringLiteral("status");
    o.maxRecent = 9;
    o.showRecent = true;
    o.hitColor = kSelectorHit;
    o.pageSize = 30;
    // Makes a row builder that shows one member before the name, with the search hits marked in
    // both. The returned function keeps the bare pointer, so the member name must outlive the
    // selector; the string literals passed below do.
    const auto pair = [](const char *first) {
        return [first](const Json &record, const QString &search) {
            UiSelectorRow row;
            row.text = SuperSelector::markHits(jsonMemberText(record, first), search) + QStringLiteral(" ") +
                       SuperSelector::markHits(jsonMemberText(record, "name"), search);
            return row;
        };
    };
    switch (kind) {
    // Customers and suppliers come from the same address and differ by the type parameter, \"1\"
    // for customers and \"0\" for suppliers. Their recent choices are kept under separate keys, so
    // one list doesn't offer the other's records.
    case Customer:
    case Supplier:
        o.title = tt(kind == Customer ? QStringLiteral("客户列表") : QStringLiteral("供应商列表"));
        o.apiPath = QStringLiteral("base/tp/list");
        o.extraParams = Json{{"type", kind == Customer ? "1" : "0"}};
        o.recentKey = kind == Customer ? QStringLiteral("SearchCustomer") : QStringLiteral("SearchSupplier");
        o.itemBuilder = pair("tel");
        break;
    case Warehouse:
        o.title = tt(QStringLiteral("仓库列表"));
        o.apiPath = QStringLiteral("base/warehouse/list");
        o.recentKey = QStringLiteral("SearchWarehouse");
        o.itemBuilder = pair("code");
        break;
    default:
        o.title = tt(QStringLiteral("单位列表"));
        o.apiPath = QStringLiteral("base/unit/list");
        o.pageSize = 20;
        o.recentKey = QStringLiteral("SearchUnit");
        o.itemBuilder = [](const Json &record, const QString &search) {
            UiSelectorRow row;
            // A missing or non-numeric type reads as 0, provided its text doesn't parse as a
            // number. The specification names are added just for types above 0, so such a unit
            // shows its type name alone.
            const qint64 type = jsonMemberText(record, "unit_type").toLongLong();
            QString second = UnitType::getTypeName(type);
            if (type > 0)
                second += QStringLiteral("  ") + jsonMemberText(record, "spec_names");
            // The name stands on the first line and the type on the second, between two marks.
            // Hits are marked in the name but not in the second line.
            row.text = SuperSelector::markHits(jsonMemberText(record, "name"), search) + QStringLiteral("\n‡") +
                       second + QStringLiteral("‡");
            return row;
        };
        break;
    }
    return o;
}

// Gives no id when the member is missing or isn't stored as an integer: 5 is accepted, while \"5\"
// and 5.0 are not. The currency list relies on this, treating a record without an id like one with
// id 0.
std::optional<qint64> idOf(const Json &record)
{
    const auto it = record.find("id");
    if (it == record.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

} // namespace

SysConfigPage::SysConfigPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("SysConfigPage"));
    m_skuNames = loginSkuNames();
    // Noted before the user can switch the language from this page. save() compares it with the
    // language then in use to decide whether to offer a new login.
    m_lanCode = Language::currLan().code;
    m_work = SysConfigWork::fromLoginState();
}

QWidget *SysConfigPage::title()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // This stretch and the one at the end share the free width, which keeps the text and its icon
    // together in the middle.
    row->addStretch(1);
    auto *t = new QLabel(tt(QStringLiteral("系统设置")));
    t->setWordWrap(true);
    t->setAlignment(Qt::AlignCenter);
    t->setObjectName(QStringLiteral("sysConfigTitle"));
    row->addWidget(t);
    row->addWidget(new ModuleVideoIcon({.id = kPageModule}));
    row->addStretch(1);
    return box;
}

QCoro::Task<void> SysConfigPage::loadData()
{
    // Starts again from the login state, which drops any edits the working copy held. The theme
    // choices aren't part of that copy and come from the preferences, with 0 for a key never
    // written.
    m_work = SysConfigWork::fromLoginState();
    const Prefs &prefs = Prefs::getInstance();
    m_themeMode = int(prefs.getInt(QStringLiteral("sysThemeMode")).value_or(0));
    m_themeColor = int(prefs.getInt(QStringLiteral("sysThemeColor")).value_or(0));
    // The page can be drawn before the server answers. Until then the account row offers just its
    // \"none\" entry, and loadAccounts() redraws once the list is in.
    loadAccounts(); // not awaited
    co_return;
}

QCoro::Task<void> SysConfigPage::loadAccounts()
{
    // The page can be deleted while the request is pending, and the coroutine would then resume
    // with a dangling this. The guarded pointer becomes null in that case, so it is tested before
    // any member is touched. The choosers and save() below use the same pattern.
    const QPointer<SysConfigPage> self(this);
    QList<SubjectDataLs> list = co_await SubjectModel::getSubjectList(QStringLiteral("10"));
    // A page closed meanwhile draws nothing.
    if (!self || !isMounted())
        co_return;
    m_accounts = std::move(list);
    m_accountsLoaded = true;
    redraw();
}

void SysConfigPage::redraw()
{
    QScrollBar *bar = scrollController->scrollArea()->verticalScrollBar();
    // Read before the rebuild, because the new body starts with a scroll bar of its own range and
    // the user's place would be lost.
    const int top = bar->value();
    rebuild();
    // Delayed to the next turn of the event loop, when the new body can have been laid out. A
    // scroll bar clamps to its range, so setting 800 while the maximum is still 0 would leave the
    // page at the top. Using the page as context cancels the call if the page is deleted first.
    QTimer::singleShot(0, this, [this, top] { scrollController->scrollArea()->verticalScrollBar()->setValue(top); });
    // With no focus widget at all the test is also false, so the page takes the focus then too. A
    // field inside the page that still has the focus keeps it.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason); // Alt+S and Esc after a closed sheet
}

QWidget *SysConfigPage::buildBody()
{
    // Must come before the first widget of the body, since the cards read ENV::fontScale as they
    // are built. It lasts until the method returns, so all four cards are covered.
    const ScaleScope scale(m_work.fontScale);
    if (m_styleSamples.isEmpty()) {
        // Once, at the login state's amount decimals (not the working ones).
        const FirmDataConfig &c = Firm::cfg();
        // Falls back to two decimals when the firm's configuration has no value for amounts.
        const int decimals = c.decimalTotal.isSet() ? int(qint64(c.decimalTotal)) : 2;
        for (int style = 0; style <= 6; ++style) {
            const Result<NumberFormat> f = Currency::getFormat(style, decimals);
            // A style whose format can't be made still adds an empty text, because the position in
            // this list is the style number. If style 3 were left out, style 4 would sit at
            // position 3 and choosing it would store 3.
            m_styleSamples << (f ? f->format(kStyleSampleNumber) : QString());
        }
    }
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("sysConfigBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(10);
    column->addWidget(displayCard());
    column->addWidget(heading(tt(QStringLiteral("┋国际化设置┋\n设置语言、货币、时区等")), QStringLiteral("sysIntlHeading")));
    column->addWidget(internationalCard());
    column->addWidget(heading(tt(QStringLiteral("┋小数位控制┋\n例如：小数位设置为2，则1.555四舍五入显示为1.56")),
                              QStringLiteral("sysDecimalHeading")));
    column->addWidget(decimalCard());
    column->addWidget(heading(tt(QStringLiteral("┋销售设置┋\n主要用于销售开单的相关设置")), QStringLiteral("sysSalesHeading")));
    column->addWidget(salesCard());
    column->addWidget(heading(tt(QStringLiteral("┋默认数据┋\n设置开单、建档的默认值，用你最常见数据，减少工作量")),
                              QStringLiteral("sysDefaultHeading")));
    column->addWidget(defaultCard());
    column->addSpacing(40);
    column->addStretch(1);
    return body;
}

QWidget *SysConfigPage::displayCard()
{
    const ThemeData &theme = currentTheme();
    // A shorthand for building the rows. The callbacks capture the page and name m_work in full,
    // because they run long after this local has gone.
    SysConfigWork &w = m_work;
    QList<QWidget *> rows;

    {
        SliderBar::Params p;
        p.title = plainLabel(tt(QStringLiteral("系统字体缩放")), 14.2 * ENV::fontScale, theme.page.text);
        // The slider counts in thirtieths of the scale: 30 is 1.0, and the ends 20 and 40 are
        // about 0.67 and 1.33. A stored scale of 1.2 is shown at 36, and moving to 36 stores 36 /
        // 30 = 1.2.
        p.min = 20;
        p.max = 40;
        p.value = w.fontScale * 30;
        p.sliderWidth = kFontSliderWidth;
        p.onChanged = [this](double v) { m_work.fontScale = v / 30; };
        auto *bar = new SliderBar(std::move(p));
        bar->setObjectName(QStringLiteral("sysFontScale"));
        const QPointer<QSlider> slider = bar->slider();
        // A drag redraws once it ends: rebuilding under the pressed slider would end the drag.
        connect(bar->slider(), &QSlider::valueChanged, this, [this, slider](int) {
            if (!slider)
                return;
            // A step made without holding the handle, as with the keyboard, redraws right away;
            // during a drag this is skipped and the sliderReleased handler below does it. The zero
            // timer lets the slider finish its own signal before the rebuild replaces it.
            if (!slider->isSliderDown())
                QTimer::singleShot(0, this, [this] { redraw(); });
        });
        connect(bar->slider(), &QSlider::sliderReleased, this, [this] { QTimer::singleShot(0, this, [this] { redraw(); }); });
        rows << bar;
    }

    // Read from the preferences the first time the card is built and kept from then on, so redraws
    // show what switchSysFont() last set without reading again.
    if (!m_userSysFont)
        m_userSysFont = Prefs::getInstance().getBool(QStringLiteral("userSysFont"), false);
    rows << settingsSwitchRow(QStringLiteral("sysUserFont"),
                      markedTitle(tt(QStringLiteral("使用内部字体\n┋若某些操作系统字体显示不理想，可尝试切换┋"))), *m_userSysFont,
                      [this](bool on) { switchSysFont(on); });

    {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("sysThemeColor"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 10, 0, 10);
        line->addWidget(titleColumn(tt(QStringLiteral("系统主色")),
                                    hintLabel(tt(QStringLiteral("系统大多数需要提醒性的文字、按钮、图标色彩")))),
                        1);
        const auto &sets = RGB::themeColors();
        for (int i = 0; i < int(sets.size()); ++i) {
            // The shade is picked when the swatch is built, so a switch between light and dark
            // shows here after the next redraw. The index i is what gets stored as the theme
            // colour, which ties the saved value to the order of the colour table.
            const QColor c = QColor::fromRgba(ENV::darkMode ? sets[size_t(i)].normalDark : sets[size_t(i)].normal);
            auto *swatch = new ColorSwatch(c, i == m_themeColor, [this, i] { chooseThemeColor(i); });
            swatch->setObjectName(QStringLiteral("sysThemeSwatch%1").arg(i));
            line->addSpacing(8);
            line->addWidget(swatch);
        }
        rows << row;
    }

    const QStringList modes = themeModeTexts();
    rows << settingsChooser(QStringLiteral("sysThemeMode"), tt(QStringLiteral("系统色彩模式")), QString(), modes,
                    entryText(modes, m_themeMode), entryIndex(modes, m_themeMode),
                    [this](int i) { chooseThemeMode(i); });

    const QStringList minus = minusStockTexts();
    rows << settingsChooser(QStringLiteral("sysMinusStock"), tt(QStringLiteral("允许负库存出库")),
                    tt(QStringLiteral("下单时，是否允许负库存出库")), minus, entryText(minus, w.minusStock),
                    entryIndex(minus, w.minusStock), [this](int i) {
                        m_work.minusStock = i;
                        // The row's text was worked out when the row was built, so the new choice
                        // appears once the card is rebuilt from m_work. The choosers below redraw
                        // for the same reason.
                        redraw();
                    });
    const QStringList cost = costTexts();
    // There is one method to choose from, so the first entry is always shown and marked, and a
    // selection changes nothing.
    rows << settingsChooser(QStringLiteral("sysCostMethod"), tt(QStringLiteral("成本算法")), tt(QStringLiteral("系统默认成本算法")),
                    cost, cost.first(), 0, [](int) {});
    const QStringList batch = batchTexts();
    rows << settingsChooser(QStringLiteral("sysBatchFlow"), tt(QStringLiteral("批次保质期出库规则")),
                    entryText(batchHints(), w.batchGoodsFlow), batch, entryText(batch, w.batchGoodsFlow),
                    entryIndex(batch, w.batchGoodsFlow), [this](int i) {
                        m_work.batchGoodsFlow = i;
                        redraw();
                    });
    const QStringList print = printTexts();
    // Any stored value other than 0 counts as the second entry, which keeps the index inside the
    // two-entry list. A stored 5 shows as entry 1 and becomes 0 or 1 once the user chooses.
    const int printIndex = w.printBillControl != 0 ? 1 : 0;
    rows << settingsChooser(QStringLiteral("sysPrintControl"), tt(QStringLiteral("单据打印控制")),
                    tt(QStringLiteral("控制单据不同状态下打印")), print, print.at(printIndex), printIndex, [this](int i) {
                        m_work.printBillControl = i;
                        redraw();
                    });
    rows << settingsSwitchRow(QStringLiteral("sysDualUnit"),
                      markedTitle(tt(QStringLiteral("副单位\n┋出入库及报表统计支持主副两个单位的数量┋"))), w.dualUnit,
                      [this](bool on) { m_work.dualUnit = on; });
    rows << skuBlock();

    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("sysDisplayCard"));
    return card;
}

QWidget *SysConfigPage::skuBlock()
{
    const ThemeData &theme = currentTheme();
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("sysSkuBlock"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(6);
    {
        auto *head = new QHBoxLayout;
        head->setSpacing(2);
        head->addWidget(plainLabel(tt(QStringLiteral("SKU设置")), 14.2 * ENV::fontScale, theme.page.text, QFont::Bold));
        head->addWidget(new ModuleVideoIcon({.id = kSkuModule}));
        head->addStretch(1);
        column->addLayout(head);
        column->addWidget(hintLabel(tt(QStringLiteral("定义货品库存管理深度，即同一货品出入库可选择更细的规格"))));
    }
    const QStringList titles = trList({u"一级SKU：", u"二级SKU：", u"三级SKU："});
    for (int i = 0; i < 3; ++i) {
        // The first level is always open. The second follows colorTypeOpen and the third
        // sizeTypeOpen, and the check box callback below has to use the same mapping.
        const bool open = i == 0 || (i == 1 ? m_work.colorTypeOpen : m_work.sizeTypeOpen);
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        line->addWidget(plainLabel(titles.at(i), 14.2 * ENV::fontScale, theme.page.text));
        TextEditor::Params p;
        p.initialText = m_skuNames[size_t(i)];
        p.width = kSkuFieldWidth;
        p.height = 32;
        // A name can be edited when its level is open, and the first one never can. Closing a
        // level doesn't clear its name, so the text is back in the field when the level is opened
        // again.
        p.enabled = i != 0 && open;
        p.font = sysFont(14.2 * ENV::fontScale, i != 0 && open ? QFont::Bold : QFont::Normal);
        p.textColor = i != 0 && open ? theme.page.text : theme.page.secondaryText;
        p.fillColor = theme.page.pageBackground;
        p.maxLength = 20;
        // Stored without a redraw, as a rebuild would replace the field under the user's cursor.
        // These names live outside m_work and join it when save() builds the record.
        p.onChange = [this, i](const QString &text) { m_skuNames[size_t(i)] = text; };
        auto *field = new TextEditor(std::move(p));
        field->setObjectName(QStringLiteral("sysSkuName%1").arg(i));
        line->addWidget(field);
        ExCheckBox::Params b;
        b.style = ButtonInfoStyle::RIT;
        b.value = open;
        if (i == 0) {
            b.title = plainLabel(tt(QStringLiteral("默认开启")), 13 * ENV::fontScale, theme.page.text);
            b.enabled = false;
            b.disabledMessage = tt(QStringLiteral("货品必须要有规格SKU，不能取消和修改"));
        } else {
            b.title = plainLabel(open ? tt(QStringLiteral("已开启")) : tt(QStringLiteral("已关闭")), 13 * ENV::fontScale,
                                 open ? theme.page.text : theme.page.secondaryText);
            b.onChanged = [this, i](bool on) {
                (i == 1 ? m_work.colorTypeOpen : m_work.sizeTypeOpen) = on;
                // The redraw gives the name field its new state and the box its new caption. It
                // waits for the next turn of the event loop, because the check box being replaced
                // is still in the middle of its own callback.
                QTimer::singleShot(0, this, [this] { redraw(); });
            };
        }
        auto *box = new ExCheckBox(std::move(b));
        box->setObjectName(QStringLiteral("sysSkuOpen%1").arg(i));
        line->addWidget(box);
        line->addStretch(1);
        column->addLayout(line);
    }
    return block;
}

QWidget *SysConfigPage::internationalCard()
{
    const ThemeData &theme = currentTheme();
    SysConfigWork &w = m_work;
    QList<QWidget *> rows;

    {
        const QList<LanguageItem> &lans = Language::lanList();
        ClickSelectItem<QString>::Params p;
        p.title = tt(QStringLiteral("当前语言"));
        p.subtitle = tt(QStringLiteral("设置语言环境"));
        p.titleWidth = kSettingsTitleWidth;
        p.textAlign = Qt::AlignRight;
        for (const LanguageItem &lan : lans)
            p.items << lan.name;
        // The row shows the language in use, not a pending choice: chooseLanguage() switches it
        // immediately, without waiting for the page to be saved.
        p.value = Language::currLan().name;
        auto *shown = new QWidget;
        auto *line = new QHBoxLayout(shown);
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch(1);
        line->addWidget(languageEntry(Language::currLan(), 26 / 1.5, false));
        p.valueWidget = shown;
        // The list is captured by value, since the sheet builds its entries after this method has
        // returned. The index given to the builder matches the list, as the names were added in
        // the same order.
        p.itemBuilder = [lans](const QString &, int index) -> QWidget * {
            return languageEntry(lans.at(index), 36 / 1.5, true);
        };
        p.onSelected = [this](int i) { chooseLanguage(i); };
        auto *item = new ClickSelectItem<QString>(std::move(p));
        item->setObjectName(QStringLiteral("sysLanguage"));
        rows << item;
    }

    rows << settingsTapRow(QStringLiteral("sysCurrency"), tt(QStringLiteral("货币符号")),
                   tt(QStringLiteral("选择货币符号，custom可自定义")), w.currency, [this] { chooseCurrency(); });

    {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("sysCurrencyPosition"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 10, 0, 10);
        auto *sample = hintLabel(currencySample(w.currency, w.currencyPosition));
        sample->setObjectName(QStringLiteral("sysCurrencySample"));
        line->addWidget(titleColumn(tt(QStringLiteral("符号位置")), sample), 1);
        CheckBoxList::Params p;
        p.items = positionTexts();
        p.initialIndex = int(w.currencyPosition);
        p.textStyle = TextStyle{13, QFont::Normal, theme.page.text};
        p.onChanged = [this](const QList<int> &chosen) {
            // An empty choice is ignored, so the working copy keeps the last position and the
            // sample above it stays valid.
            if (chosen.isEmpty())
                return;
            m_work.currencyPosition = chosen.first();
            QTimer::singleShot(0, this, [this] { redraw(); });
        };
        auto *boxes = new CheckBoxList(std::move(p));
        boxes->setObjectName(QStringLiteral("sysCurrencyPositionBoxes"));
        line->addWidget(boxes);
        rows << row;
    }

    // The entries are the sample number written in each style, and the index chosen is the style
    // number, so the samples must keep the order in which buildBody() made them.
    rows << settingsChooser(QStringLiteral("sysCurrencyStyle"), tt(QStringLiteral("数字间隔风格")),
                    tt(QStringLiteral("设置多位数字间隔风格")), m_styleSamples, entryText(m_styleSamples, w.currencyStyle),
                    entryIndex(m_styleSamples, w.currencyStyle), [this](int i) {
                        m_work.currencyStyle = i;
                        redraw();
                    });

    // Shared by the date and time rows: the pointer to member says which pattern of the working
    // copy a row reads and writes. The table's first column gives the entries to choose from, the
    // second the pattern stored.
    const auto patternChooser = [this](const QString &name, const QString &title, const FormatTable &table,
                                       QString SysConfigWork::*key) {
        const QString pattern = m_work.*key;
        const QString sample = tt(QStringLiteral("示例")) + QLatin1Char(' ') +
                               (pattern.isEmpty() ? QString() : formatDate(TimeUtils::now(), pattern));
        QStringList keys;
        std::optional<int> marked;
        for (int i = 0; i < table.size(); ++i) {
            keys << table.at(i).first;
            // The first entry with the stored pattern is marked, even if a later one has the same
            // pattern. A pattern the table doesn't have marks nothing, but the row still shows it
            // as its value.
            if (!marked && table.at(i).second == pattern)
                marked = i;
        }
        // The table is captured by value because the callback outlives the reference passed in.
        // Its bounds test guards the lookup by index.
        return settingsChooser(name, title, sample, keys, pattern, marked, [this, table, key](int i) {
            if (i < 0 || i >= table.size())
                return;
            m_work.*key = table.at(i).second;
            redraw();
        });
    };
    rows << patternChooser(QStringLiteral("sysDateFormat"), tt(QStringLiteral("日期格式")), TimeUtils::dateFormatMap(),
                           &SysConfigWork::dateFormat);
    rows << patternChooser(QStringLiteral("sysTimeFormat"), tt(QStringLiteral("时间格式")), TimeUtils::timeFormatMap(),
                           &SysConfigWork::timeFormat);

    rows << settingsTapRow(QStringLiteral("sysTimeZone"), tt(QStringLiteral("时区选择")), tt(QStringLiteral("选择你所在的时区")),
                   utcText(w.utc), [this] { chooseTimeZone(); });

    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("sysIntlCard"));
    return card;
}

QWidget *SysConfigPage::decimalCard()
{
    const ThemeData &theme = currentTheme();
    QList<QWidget *> rows;
    // One line for each slider, holding its title, object name and the field it edits. A further
    // decimal setting needs a line here and a double field in SysConfigWork.
    const struct
    {
        const char16_t *title;
        const char *name;
        double SysConfigWork::*key;
    } sliders[] = {{u"数量小数位", "sysDecimalQty", &SysConfigWork::decimalQty},
                   {u"金额小数位", "sysDecimalTotal", &SysConfigWork::decimalTotal},
                   {u"单价小数位", "sysDecimalPrice", &SysConfigWork::decimalPrice},
                   {u"折扣率小数位", "sysDecimalDiscount", &SysConfigWork::decimalDiscount}};
    for (const auto &s : sliders) {
        SliderBar::Params p;
        QLabel *title = plainLabel(tt(QString::fromUtf16(s.title)), 14.2 * ENV::fontScale, theme.page.text);
        // The slider's title box is narrow; a longer title than the Chinese takes two lines.
        title->setWordWrap(true);
        p.title = title;
        p.min = 0;
        p.max = 4;
        p.value = m_work.*(s.key);
        p.sliderWidth = kDecimalSliderWidth;
        // Copied out because the loop variable refers to the local table, which is gone by the
        // time the slider moves.
        const auto key = s.key;
        // No redraw is needed: no other row is built from these values, and the number style
        // samples keep to the login state's decimals.
        p.onChanged = [this, key](double v) { m_work.*key = v; };
        auto *bar = new SliderBar(std::move(p));
        bar->setObjectName(QString::fromLatin1(s.name));
        rows << bar;
    }
    rows << settingsSwitchRow(QStringLiteral("sysZeroPadding"),
                      markedTitle(tt(QStringLiteral("小数位补零\n┋小数位数不足时补0，例如1.2显示为1.20┋"))),
                      m_work.zeroPadding, [this](bool on) { m_work.zeroPadding = on; });
    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("sysDecimalCard"));
    return card;
}

QWidget *SysConfigPage::salesCard()
{
    SysConfigWork &w = m_work;
    QList<QWidget *> rows;
    const QStringList round = roundTexts();
    // Translates the stored setting into a position in the list above; the callback applies
    // billRoundValue for the way back.
    const int roundEntry = billRoundEntry(w.billRound);
    rows << settingsChooser(QStringLiteral("sysBillRound"), tt(QStringLiteral("销售单抹零")),
                    tt(QStringLiteral("选择销售单抹零优惠位数")), round, entryText(round, roundEntry),
                    entryIndex(round, roundEntry), [this](int i) {
                        m_work.billRound = billRoundValue(i);
                        redraw();
                    });
    const QStringList roundType = roundTypeTexts();
    rows << settingsChooser(QStringLiteral("sysRoundType"), tt(QStringLiteral("销售单抹零方式")),
                    tt(QStringLiteral("销售单启用抹零后的金额收位方式")), roundType, entryText(roundType, w.roundType),
                    entryIndex(roundType, w.roundType), [this](int i) {
                        m_work.roundType = i;
                        redraw();
                    });
    // The \"none\" entry comes first, so each account sits one place after its position in
    // m_accounts: the account at position 2 is entry 3.
    QStringList accounts{tt(QStringLiteral("无"))};
    int marked = 0;
    for (int i = 0; i < m_accounts.size(); ++i) {
        accounts << m_accounts.at(i).name;
        // The first account with the stored code is marked. An empty code, or one the list doesn't
        // have, shows \"none\", as it does before the accounts arrive. The code itself stays in
        // m_work, so saving at that point doesn't lose it.
        if (marked == 0 && !w.defaultCashCode.isEmpty() && m_accounts.at(i).code == w.defaultCashCode)
            marked = i + 1;
    }
    rows << settingsChooser(QStringLiteral("sysCashAccount"), tt(QStringLiteral("默认收款账户")),
                    tt(QStringLiteral("设置销售单默认结算账户，自动按金额收款")), accounts, accounts.at(marked), marked,
                    [this](int i) {
                        if (i == 0)
                            m_work.defaultCashCode.clear();
                        else if (i - 1 < m_accounts.size())
                            m_work.defaultCashCode = m_accounts.at(i - 1).code;
                        redraw();
                    });
    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("sysSalesCard"));
    return card;
}

QWidget *SysConfigPage::defaultCard()
{
    SysConfigWork &w = m_work;
    QList<QWidget *> rows;
    rows << settingsTapRow(QStringLiteral("sysDefaultCustomer"), tt(QStringLiteral("默认客户")),
                   tt(QStringLiteral("销售开单默认带入客户")), w.customer.name, [this] { chooseRecord(Customer); });
    rows << settingsTapRow(QStringLiteral("sysDefaultSupplier"), tt(QStringLiteral("默认供应商")),
                   tt(QStringLiteral("进货开单默认带入供应商")), w.supplier.name, [this] { chooseRecord(Supplier); });
    rows << settingsTapRow(QStringLiteral("sysDefaultWarehouse"), tt(QStringLiteral("默认仓库")),
                   tt(QStringLiteral("做单默认带入仓库")), w.warehouse.name, [this] { chooseRecord(Warehouse); });
    rows << settingsTapRow(QStringLiteral("sysDefaultClass"), tt(QStringLiteral("默认分类")),
                   tt(QStringLiteral("新建货品默认分类")), w.goodsClass.name, [this] { chooseClass(); });
    rows << settingsTapRow(QStringLiteral("sysDefaultUnit"), tt(QStringLiteral("默认单位")),
                   tt(QStringLiteral("新建货品默认单位")), w.unit.name, [this] { chooseRecord(Unit); });
    QStringList levels;
    // A level without a name still gets an empty entry, because choosePriceLevel() uses the
    // entry's index directly in Firm::priceLevelList.
    for (const PriceLevelData &level : Firm::priceLevelList)
        levels << level.name.optional().value_or(QString());
    const QString levelName =
        Firm::defaultPriceLevel ? Firm::defaultPriceLevel->name.optional().value_or(QString()) : QString();
    // No entry is marked in the list; the current level is shown by name alone, and the row is
    // empty when the firm has no default level.
    rows << settingsChooser(QStringLiteral("sysPriceLevel"), tt(QStringLiteral("默认报价类型")),
                    tt(QStringLiteral("新建客户的默认报价类型")), levels, levelName, std::nullopt,
                    [this](int i) { choosePriceLevel(i); });
    auto *card = FieldCard::column(rows);
    card->setObjectName(QStringLiteral("sysDefaultCard"));
    return card;
}

void SysConfigPage::switchSysFont(bool on)
{
    // Remembered in the page and in the preferences at once, without waiting for a save. Turning
    // the font on applies it in the running program, while turning it off takes effect at the next
    // start, which is what the message tells the user.
    m_userSysFont = on;
    Prefs::getInstance().putBool(QStringLiteral("userSysFont"), on);
    if (on)
        FontUtil::setSystemAppSansFont(); // not awaited
    else
        uiToast(tt(QStringLiteral("关闭内部字体，退出软件重启后生效")));
}

void SysConfigPage::chooseThemeColor(int index)
{
    m_themeColor = index;
    // The new index is stored first and listeners are notified last, so whatever redraws on the
    // notice finds the choice already in the preferences.
    Prefs::getInstance().putInt(QStringLiteral("sysThemeColor"), index);
    ThemeEnv::resetDarkValue();
    if (ThemeProvider *theme = ThemeProvider::inst())
        theme->notify();
    // Called from a tap on a swatch that the rebuild replaces, so the rebuild waits until the tap
    // has been handled.
    QTimer::singleShot(0, this, [this] { redraw(); });
}

void SysConfigPage::chooseThemeMode(int index)
{
    // Choosing the current mode again does nothing. The range matches the three entries of
    // themeModeTexts(), which also keeps the cast to ThemeMode below within them.
    if (index == m_themeMode || index < 0 || index > 2)
        return;
    m_themeMode = index;
    // With a theme provider the mode is handed to it; without one the choice is just written to
    // the preferences, where loadData() reads it.
    if (ThemeProvider *theme = ThemeProvider::inst())
        theme->setTheme(ThemeMode(index));
    else
        Prefs::getInstance().putInt(QStringLiteral("sysThemeMode"), index);
    redraw();
}

QCoro::Task<void> SysConfigPage::chooseLanguage(int index)
{
    const QList<LanguageItem> &lans = Language::lanList();
    if (index < 0 || index >= lans.size())
        co_return;
    // The switch redraws every open screen, this one too (followLanguage).
    co_await Language::changeLan(lans.at(index));
}

QCoro::Task<void> SysConfigPage::chooseRecord(int kind)
{
    const QPointer<SysConfigPage> self(this);
    const std::optional<Json> chosen = co_await uiSelect(recordSelector(kind));
    // A dismissed selector gives no value and leaves the current default as it was, as does an
    // answer that isn't a record.
    if (!self || !chosen || !chosen->is_object())
        co_return;
    // The name is kept along with the id so the row can show it without another request. The id
    // stays empty when the record has none in integer form.
    SysConfigRef ref{idOf(*chosen), jsonMemberText(*chosen, "name")};
    switch (kind) {
    case Customer:
        m_work.customer = ref;
        break;
    case Supplier:
        m_work.supplier = ref;
        break;
    case Warehouse:
        m_work.warehouse = ref;
        break;
    default:
        m_work.unit = ref;
        break;
    }
    redraw();
}

QCoro::Task<void> SysConfigPage::chooseCurrency()
{
    const QPointer<SysConfigPage> self(this);
    UiSelectorOptions o;
    o.title = tt(QStringLiteral("货币列表"));
    o.apiPath = QStringLiteral("sys/firm/currency/list");
    o.pageSize = 100;
    o.recentKey = QStringLiteral("searchCurrency");
    o.maxRecent = 9;
    o.showRecent = false;
    o.stateKey = QStringLiteral("status");
    o.hitColor = kSelectorHit;
    // Each record is one button (its name) when it stands for a symbol of the user's own, else
    // two: the symbol and the currency's name; the text of the button tapped becomes the symbol.
    o.itemBuilder = [](const Json &record, const QString &search) {
        UiSelectorRow row;
        row.buttons << SuperSelector::markHits(jsonMemberText(record, "name"), search);
        // A record with an id other than 0 gets its symbol in front of the name, making the symbol
        // button 0 and the name button 1. The handler below counts on this order.
        if (idOf(record).value_or(0) != 0)
            row.buttons.prepend(SuperSelector::markHits(jsonMemberText(record, "code"), search));
        return row;
    };
    // Turns a tapped button into the symbol, as plain text. For a record with id 3, code \"$\" and
    // name \"USD\", button 0 gives \"$\" and button 1 gives \"USD\". A record with id 0 or none
    // asks the user to type a symbol, and a cancelled prompt gives no value.
    o.onButton = [](const Json &record, int button) -> QCoro::Task<std::optional<Json>> {
        if (idOf(record).value_or(0) == 0) {
            const std::optional<QString> typed = co_await uiInput(tt(QStringLiteral("请输入货币符号")));
            if (!typed)
                co_return std::nullopt;
            co_return Json(typed->toStdString());
        }
        co_return Json(jsonMemberText(record, button == 0 ? "code" : "name").toStdString());
    };
    const std::optional<Json> chosen = co_await uiSelect(std::move(o));
    // The button handler answers with text, not a record, so anything but a string is ignored and
    // the symbol stays as it was.
    if (!self || !chosen || !chosen->is_string())
        co_return;
    m_work.currency = QString::fromStdString(chosen->get<std::string>());
    redraw();
}

QCoro::Task<void> SysConfigPage::chooseTimeZone()
{
    const QPointer<SysConfigPage> self(this);
    UiSelectorOptions o;
    o.apiPath = QStringLiteral("sys/firm/time_zone");
    o.pageSize = 1000;
    o.recentKey = QStringLiteral("searchTimeZone");
    o.maxRecent = 9;
    o.showRecent = false;
    o.hint = tt(QStringLiteral("输入地区城市名查找"));
    o.stateKey = QStringLiteral("status");
    o.hitColor = kSelectorHit;
    o.itemBuilder = [](const Json &record, const QString &search) {
        UiSelectorRow row;
        // The region's name is translated before the hits are marked, so the marks fall on the
        // text the user actually reads.
        row.text = SuperSelector::markHits(Language::trans(jsonMemberText(record, "name")), search) +
                   QStringLiteral("，") + SuperSelector::markHits(jsonMemberText(record, "code"), search);
        return row;
    };
    const std::optional<Json> chosen = co_await uiSelect(std::move(o));
    if (!self || !chosen || !chosen->is_object())
        co_return;
    const auto utc = chosen->find("utc");
    // Whole and fractional offsets are both accepted, so 8 becomes 8.0 and 5.5 stays 5.5. A record
    // without a numeric offset leaves the time zone unchanged.
    if (utc == chosen->end() || !utc->is_number())
        co_return;
    m_work.utc = utc->get<double>();
    redraw();
}

QCoro::Task<void> SysConfigPage::chooseClass()
{
    const QPointer<SysConfigPage> self(this);
    const std::optional<GoodsClassData> picked = co_await showClassSheet(Firm::defaultGoodsClass, ClassSheetStyle{});
    // "全部" (id 0) and a dismissed sheet change nothing.
    if (!self || !picked || !picked->id.isSet() || qint64(picked->id) == 0)
        co_return;
    // The choice is written to the firm's default class right away as well as to the working copy.
    // The row shows the working copy, and the class sheet opens next time on the value in Firm.
    Firm::defaultGoodsClass = *picked;
    m_work.goodsClass = SysConfigRef{qint64(picked->id), picked->name};
    redraw();
}

void SysConfigPage::choosePriceLevel(int index)
{
    if (index < 0 || index >= Firm::priceLevelList.size())
        return;
    // The level goes straight into Firm and has no place in m_work; defaultCard() reads it back
    // from there on the redraw.
    Firm::defaultPriceLevel = Firm::priceLevelList.at(index);
    redraw();
}

void SysConfigPage::onSaveInfo()
{
    save(); // not awaited
}

QCoro::Task<void> SysConfigPage::save()
{
    // Ignores a second request while the prompt is open or the server is still answering, so the
    // settings aren't posted twice.
    if (m_saving)
        co_return;
    // All three names are required, those of closed levels included, and a name of nothing but
    // spaces counts as empty. The check comes before m_saving is set, so leaving here has nothing
    // to undo.
    for (const QString &name : m_skuNames) {
        if (name.trimmed().isEmpty()) {
            uiToast(tt(QStringLiteral("SKU命名不能为空!")));
            co_return;
        }
    }
    QPointer<SysConfigPage> self(this);
    // Set before the prompt, since the page can receive another save command while the prompt
    // waits. From here on, each path on which the page lives on has to clear it again.
    m_saving = true;
    const bool confirmed = co_await uiConfirm(tt(QStringLiteral("确认保存当前配置吗？")));
    if (!self)
        co_return;
    if (!confirmed) {
        m_saving = false;
        co_return;
    }
    // Built at this moment; what the steps after the answer need is held here, outside the page,
    // since a restart destroys the page before they run.
    const Json body = m_work.record(m_skuNames).toJson();
    const double newScale = m_work.fontScale;
    const double newUtc = m_work.utc;
    const QString notedLan = m_lanCode;
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("other/config/system"), Json::object(), body);
    // Cleared whether or not the request succeeded, so that after a failure the user can try again
    // from the same page.
    if (self)
        m_saving = false;
    if (!answer.ok)
        co_return; // the client has told the user; the page keeps its copy
    uiToast(tt(QStringLiteral("系统配置信息保存成功!")));
    bool restarted = false;
    // The scope used by buildBody() has put the application's scale back, so this compares the
    // saved scale with the one the rest of the program is using. Both the variable and the
    // preference are set before the restart, so the new tree is built at the new size.
    if (newScale != ENV::fontScale) {
        ENV::fontScale = newScale;
        Prefs::getInstance().putDouble(QStringLiteral("fontScaleFactor"), newScale);
        // The root's tree holds the navigator; a floating page's own parents may not reach it.
        restarted = RestartWidget::restartApp(Routes::inst().navigatorKey());
    }
    // The restart has closed the page already; going back now would close a screen of the new tree.
    if (!restarted && self)
        closeWithResult(true);
    // From here on the page may be gone, and the remaining steps use just the copies taken earlier
    // and global state.
    self.clear();

    // Asked after the settings are stored, so agreeing or refusing doesn't affect the save.
    // Agreeing ends the method here: the time zone question and the refresh are skipped.
    if (Language::currLan().code != notedLan &&
        co_await uiConfirm(tt(QStringLiteral("切换了语言，要重新登录才能完全生效，确认重新登录吗？")))) {
        if (uiSeam().toLogin)
            uiSeam().toLogin();
        co_return;
    }
    // Firm still holds the configuration from before the save, which is what makes the comparison
    // work; refreshing first could replace the old offset. A user who declined the language prompt
    // can still be asked this one.
    if (newUtc != Firm::cfg().utc &&
        co_await uiConfirm(tt(QStringLiteral("切换了时区，要重新登录才能生效，确认重新登录吗？")))) {
        if (uiSeam().toLogin)
            uiSeam().toLogin();
        co_return;
    }
    // Reached when neither change led to a login. The configuration is fetched before the home
    // page is told to refresh, so that it redraws after the fetch has ended.
    co_await Firm::refreshConfig();
    StateNotify::inst().publish(QStringLiteral("refreshHomePage"));
}
