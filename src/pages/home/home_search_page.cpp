/*
 * Searches while the user types and leads from a chosen hit to its screen. textChanged waits for a
 * pause, loadData fetches the answer, setResults splits it into kinds, and redraw rebuilds the
 * whole list from m_results, m_kinds, m_chosenName and the recent lists. Clearing and choosing a
 * recent name change the same state and end in redraw too. A tapped hit passes through openHit,
 * which remembers it, to goModule, which picks the screen by the hit's kind. Callbacks that touch
 * the page hold it in a QPointer, as it may be closed while a timer or a request is still out.
 */
#include "pages/home/home_search_page.h"

#include "model/attr_model.h"
#include "model/cust_info_model.h"
#include "model/firm.h"
#include "model/home_model.h"
#include "model/sku_model.h"
#include "model/supplier_list_model.h"
#include "model/unit_model.h"
#include "model/warehouse_model.h"
#include "pages/base/attribute/attr_info_page.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/base/sku/sku_info_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "pages/base/unit/unit_info_page.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "pages/help/help_video_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "util/env.h"
#include "util/json_variant.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/seam_timer.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/media/media_picker.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/floating_window.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kDeleteGlyph = 0xE70A;
// How much of the phone's screen a desktop form floating over it takes; a tap on the rest closes it.
constexpr double kFormWindowWidth = 0.94;
constexpr double kFormWindowHeight = 0.86;

// The list of the goods classes, the subjects or the institutions: the desktop's form by its route
// name, in the phone layout floating over the screen, as it has no page of its own for them.
QCoro::Task<void> openList(const QString &form, const QVariantMap &arguments = {})
{
    Routes &routes = Routes::inst();
    // In desktop mode the named route does all the work. The rest of the function is for the phone
    // layout, where the form is built and floated by hand and the permission therefore has to be
    // asked here.
    if (ENV::desktopMode) {
        co_await routes.toNamed(form, arguments);
        co_return;
    }
    RouteNavigator *navigator = routes.navigatorKey();
    // Asked before the form is built, so a refused user causes no screen to be made. An empty map
    // is passed as no arguments at all, not as an empty object.
    if (!navigator ||
        !Firm::modulePower(form, arguments.isEmpty() ? std::nullopt : std::optional(jsonOfVariant(arguments))))
        co_return;
    QWidget *screen = routes.buildNamed(form, arguments);
    if (!screen)
        co_return;
    // The size is taken from the whole window and not from the navigator's own area: a window of
    // 400 by 800 gives a form of 376 by 688.
    const QSize area = navigator->window()->size();
    const ToOptions options{.barrierDismissible = true,
                            .height = area.height() * kFormWindowHeight,
                            .width = area.width() * kFormWindowWidth};
    // If the window does not open, the function ends before tabAdded, so nothing is loaded for a
    // form that is not shown. The route name gets a leading slash: SubjectListForm becomes
    // /SubjectListForm.
    if (!openFloatingWindow(navigator, screen, QLatin1Char('/') + form, options))
        co_return;
    // The window plays the form's tab: the form loads once it is shown there.
    if (auto *tab = dynamic_cast<TabForm *>(screen))
        tab->tabAdded();
}
constexpr QRgb kGrey = 0xFFA5A5A5;
constexpr QRgb kMarkColour = 0xFFFB7135;
constexpr int kFieldHeight = 35;
constexpr int kRecentButtonWidth = 60;
constexpr int kRecentButtonHeight = 40;

// An integer member, also when the server sends it as a text of digits.
std::optional<qint64> hitInt(const Json &hit, const char *key)
{
    if (!hit.is_object())
        return std::nullopt;
    const auto it = hit.find(key);
    if (it == hit.end())
        return std::nullopt;
    // The numbers 12 and the text " 12 " both give 12. A fraction such as 12.5, a text such as
    // "12a", an empty text and null give no value, which callers must tell apart from 0.
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_string()) {
        bool ok = false;
        const qint64 value = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

// A hit that is not an object gives an empty text, so callers test for emptiness alone.
QString hitText(const Json &hit, const char *key)
{
    return hit.is_object() ? jsonMemberText(hit, key) : QString();
}

// The route arguments a module hit carries: an object, or the text of one.
QVariant hitArguments(const Json &hit)
{
    if (!hit.is_object())
        return {};
    const auto it = hit.find("arguments");
    if (it == hit.end() || it->is_null())
        return {};
    if (it->is_string()) {
        // The last argument turns exceptions off: a text that is no JSON comes back as a discarded
        // value and ends as an invalid QVariant, instead of throwing into goModule.
        const Json parsed = Json::parse(it->get<std::string>(), nullptr, false);
        return parsed.is_discarded() ? QVariant() : jsonVariant(parsed);
    }
    return jsonVariant(*it);
}

// The app bar's title as wide as the bar lets it be: the bar centres a title at its size hint.
class WideTitle : public QWidget
{
public:
    // The width is far beyond any bar, so the bar gives the title all the room it has; the height
    // remains that of the content.
    QSize sizeHint() const override { return {10000, QWidget::sizeHint().height()}; }
};

// Each button made here carries the delete glyph; callers choose only the object name and the
// action.
QWidget *iconButton(const QString &name, std::function<void()> onPressed)
{
    auto *b = new ExIconButton({.icon = kDeleteGlyph,
                                .onPressed = std::move(onPressed),
                                .iconSize = 18,
                                .color = QColor::fromRgba(kGrey)});
    b->setObjectName(name);
    return b;
}

// The action may be null, as it is for the sections of hits; the title then stands alone in its
// row.
QWidget *header(const QString &text, QWidget *action)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 10, 0, 5);
    row->addWidget(plainLabel(text, 14.2, currentTheme().components.textColor, QFont::Bold));
    row->addStretch(1);
    if (action)
        row->addWidget(action);
    return w;
}

// A full-width text button over content.
ExIconButton *lineButton(QWidget *content, const QString &name, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.text = content;
    p.padding = QMargins(0, 4, 0, 4);
    p.alignment = {}; // the content takes the whole width
    p.borderRadius = CornerRadii::all(0);
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    // Expanding in width, so the area that takes the tap spans the whole row and not just the
    // text.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return b;
}

// markHits puts the marker round each match and MarkerText styles what lies between two markers,
// so both must be given the same kMarker.
QWidget *richLine(const QString &text, const QString &needle)
{
    SuperRichText::Options o;
    o.style.size = 12;
    o.overflow = TextOverflow::Ellipsis;
    const RichTextStyle marked{12, 700, QColor::fromRgba(kMarkColour)};
    auto *rich = new SuperRichText({MarkerText(HomeSearchPage::kMarker, marked)},
                                   HomeSearchPage::markHits(text, needle), o);
    // With its width ignored and a minimum of 1, a long line shrinks to the button's width and
    // ends in an ellipsis; its natural width would otherwise stretch the row.
    rich->setMinimumWidth(1);
    rich->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rich->setObjectName(QStringLiteral("homeSearchHitText"));
    return rich;
}

// The line in a box of its own, so that it takes the width the button gives.
QWidget *fullWidth(QWidget *line)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(line, 1);
    return content;
}

// Reads the full record first, because the customer page is opened with the record and not with an
// id. toastMissing decides whether a missing customer is announced: hits on an address say so,
// hits on a business partner end quietly.
QCoro::Task<void> openCustomer(qint64 id, bool toastMissing)
{
    std::optional<CustomerData> customer = co_await CustInfoModel::loadCustomerInfo(id);
    if (!customer) {
        if (toastMissing)
            uiToast(tt(QStringLiteral("没有找到")));
        co_return;
    }
    CustomerInfoPage::Args args;
    args.customer = std::move(customer);
    co_await Routes::inst().to<CustomerInfoPage>(std::move(args));
}

// Looks the group up by type and id and opens the first one found for editing; with none found,
// nothing opens.
QCoro::Task<void> openSkuGroup(qint64 id, qint64 skuType)
{
    const QList<SkuGroupData> groups = co_await SkuModel::loadGroupList(1, 1, skuType, id);
    if (groups.isEmpty())
        co_return;
    SkuInfoPage::Args args;
    args.group = groups.first();
    args.action = InfoAction::EDIT;
    args.typeId = skuType;
    // Type 2 takes the configured name for colours, any other type the one for sizes; goModule
    // passes 2 for 颜色 and 1 for 尺码.
    args.typeName = skuType == 2 ? Firm::cfg().colorTypeName : Firm::cfg().sizeTypeName;
    co_await Routes::inst().to<SkuInfoPage>(std::move(args));
}

} // namespace

// No argument means a page opened without a text. Any type other than QString is refused, even a
// number that toString could convert, so a wrong call shows up as an error and not as an odd
// search.
Result<HomeSearchPage::Args> HomeSearchPage::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.isValid() || arguments.isNull())
        return Args{};
    if (arguments.metaType() != QMetaType::fromType<QString>())
        return makeError(QStringLiteral("the search text is no text"));
    return Args{arguments.toString()};
}

HomeSearchPage::HomeSearchPage(const Args &args) : m_initialText(args.text)
{
    setObjectName(QStringLiteral("homeSearchPage"));
    backgroundColor = currentTheme().general.card;
    // Only the first kRecentShown stored names are taken over; they are the newest, since
    // saveRecentName puts new ones in front.
    m_recentNames = Prefs::getInstance().getStringList(kRecentNamesKey).mid(0, kRecentShown);
    m_recentItems = Prefs::getInstance().getObjectList(kRecentItemsKey).value_or(QList<Json>());
    // With a text given, the search runs by itself and the field need not take the focus; title()
    // reads this flag when it builds the field.
    m_focus = m_initialText.isEmpty();
}

// A text handed over at opening is searched at once, without the delay that typing has.
QCoro::Task<void> HomeSearchPage::initData()
{
    if (!m_initialText.isEmpty())
        co_await loadData(m_initialText);
}

// Code and name are joined without a space: A01 and Cup give A01Cup. A search text can therefore
// match across the border between the two.
QString HomeSearchPage::hitLine(const Json &hit)
{
    return hitText(hit, "code") + hitText(hit, "name");
}

// With | as the marker, the text abcab and the needle ab give |ab|c|ab|. Upper and lower case are
// kept apart, so Ab would stay unmarked.
QString HomeSearchPage::markHits(QString text, const QString &needle)
{
    // Markers already in the text or the needle are removed first, as they would open or close a
    // highlight in the wrong place.
    text.remove(kMarker);
    const QString mark = QString(needle).remove(kMarker);
    // An empty needle is found at every position without moving on, so the loop below would not
    // end with one.
    if (mark.isEmpty())
        return text;
    QString out;
    out.reserve(text.size() + 8);
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, from)) {
        out += QStringView(text).mid(from, at - from);
        out += kMarker + mark + kMarker;
        // The search goes on behind the match, so matches do not overlap: aa is marked once in
        // aaa.
        from = at + mark.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

// Sets m_field, which redraw, buildItem and openHit read for the current text; it therefore has to
// run before the first redraw.
QWidget *HomeSearchPage::title()
{
    TextEditor::Params fp;
    fp.initialText = m_initialText;
    fp.hintText = tt(QStringLiteral("请输入查找内容"));
    fp.font = sysFont(13);
    fp.textAlign = Qt::AlignCenter;
    fp.borderRadius = kFieldHeight / 2.0;
    fp.fillColor = currentTheme().general.scaffoldBackground;
    fp.borderColor = Qt::transparent;
    fp.height = kFieldHeight;
    fp.autofocus = m_focus;
    fp.selectAllOnFocus = true;
    fp.showClear = true;
    fp.textInputAction = TextInputAction::Next;
    const QPointer<HomeSearchPage> self(this);
    fp.onChange = [self](const QString &text) {
        if (self)
            self->textChanged(text);
    };
    fp.onClear = [self] {
        if (self)
            self->clearResults();
    };
    m_field = new TextEditor(std::move(fp));
    m_field->setObjectName(QStringLiteral("homeSearchField"));
    m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return m_field;
}

// The order matters: title() reads m_focus before it is cleared and sets m_field, and m_list must
// point to the new layout before redraw fills it. On a rebuild the old scroll view is deleted
// first and takes the old list with it.
void HomeSearchPage::buildFrame(bool again)
{
    if (again)
        delete m_scroll;
    auto *root = makeRootColumn();
    auto *bar = new WideTitle;
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->addWidget(title(), 1);
    root->addWidget(makeAppBar(new MouseMovedTitle(bar, {.alignment = Qt::AlignCenter}), true, 0));
    m_focus = false; // only the first build takes the focus

    auto *note = plainLabel(tt(QStringLiteral("查找所有档案、单据、模块、操作视频等相关内容")), 11,
                            QColor::fromRgba(kGrey));
    note->setAlignment(Qt::AlignCenter);
    note->setObjectName(QStringLiteral("homeSearchNote"));
    root->addWidget(note);

    auto *content = new QWidget;
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(15, 0, 15, 0);
    m_list->setSpacing(0);
    m_scroll = new MousePanScrollView(content);
    m_scroll->setObjectName(QStringLiteral("homeSearchBody"));
    root->addWidget(m_scroll, 1);
    redraw();
}

// An empty widget stands in for the actions, so the field, which asks for all the width it can
// get, leaves 40 pixels free at the end of the bar.
QList<QWidget *> HomeSearchPage::buildHeaderActions()
{
    auto *gap = new QWidget;
    gap->setFixedWidth(40);
    return {gap};
}

void HomeSearchPage::onShow()
{
    // Opened without a text, the field takes the focus as soon as the page stands.
    if (m_initialText.isEmpty() && m_field)
        m_field->focusField();
}

// m_pending counts the timers still running: each change adds one, each expired timer takes one
// off, and only the timer that reaches 0 may search. Typing a, ab and abc quickly starts three
// timers, and only the last one sends a request, for abc. Emptying the field counts as a change
// too, so it also stops the searches still waiting before it.
void HomeSearchPage::textChanged(const QString &text)
{
    ++m_pending;
    const QPointer<HomeSearchPage> self(this);
    SeamTimer::singleShot(kSearchDelayMs, this, [self, text] {
        if (!self)
            return;
        // Only the last change of a burst searches.
        if (--self->m_pending == 0 && !text.isEmpty())
            self->loadData(text); // not awaited
    });
    // The screen follows at once, without waiting for the timer. An emptied field drops the hits;
    // otherwise redraw removes the recent part and marks the hits still shown with the new text.
    if (text.isEmpty())
        clearResults();
    else
        redraw();
}

// m_kinds holds keys of m_results, so both are emptied together. m_results becomes an empty object
// and not null, which keeps it in the form setResults guarantees.
void HomeSearchPage::clearResults()
{
    m_results = Json::object();
    m_kinds.clear();
    redraw();
}

// The text is taken by value, because the caller's string may be gone while the coroutine waits.
QCoro::Task<void> HomeSearchPage::loadData(QString text)
{
    // A text of spaces alone is no search: the hits go and no request is sent.
    if (text.trimmed().isEmpty()) {
        clearResults();
        co_return;
    }
    const QPointer<HomeSearchPage> self(this);
    std::optional<Json> answer = co_await HomeModel::homeSearch(text);
    // A failed request keeps what is shown; answers apply in the order they arrive.
    if (!self || !answer)
        co_return;
    setResults(std::move(*answer));
}

// Expects an object with the kinds as keys and arrays of hits as values; anything else counts as
// no hits. m_kinds takes the keys in the object's own order, and redraw shows the sections in that
// order.
void HomeSearchPage::setResults(Json results)
{
    m_results = results.is_object() ? std::move(results) : Json::object();
    m_kinds.clear();
    for (auto it = m_results.begin(); it != m_results.end(); ++it)
        m_kinds.append(QString::fromStdString(it.key()));
    redraw();
}

// Tapping the chosen name again undoes the choice. Otherwise redraw runs before the request, so
// the button shows as selected and the recent items disappear at once. The field stays empty,
// which is why buildItem falls back to m_chosenName for the marking.
void HomeSearchPage::chooseRecent(const QString &name)
{
    if (m_chosenName == name) {
        m_chosenName.clear();
        clearResults();
        return;
    }
    m_chosenName = name;
    redraw();
    loadData(name); // not awaited
}

// Keeps the newest name first and each name once: saving a into b, a gives a, b. As the old entry
// is removed before the new one goes in front, the list grows by one at most, and a single
// removeLast is enough to hold the limit.
void HomeSearchPage::saveRecentName(const QString &text)
{
    if (text.isEmpty())
        return;
    m_recentNames.removeAll(text);
    m_recentNames.prepend(text);
    if (m_recentNames.size() > kRecentKept)
        m_recentNames.removeLast();
    Prefs::getInstance().putStringList(kRecentNamesKey, m_recentNames);
}

void HomeSearchPage::openHit(const QString &kind, Json hit)
{
    takeFocusAway();
    // What is remembered is the typed text, not the name of the hit. For a hit found through a
    // recent name the field is empty, and saveRecentName then does nothing.
    saveRecentName(m_field ? m_field->text() : QString());
    // The kind reaches this method apart from the hit, but goModule and the recent list read it
    // from the hit's own key member, so it is written before both calls. hit is a copy, so
    // m_results stays as it was.
    hit["key"] = kind.toStdString();
    Prefs::getInstance().saveRecentMap(hit, m_recentItems);
    goModule(std::move(hit)); // not awaited
}

// The list in memory and the stored one are emptied together; otherwise the names would be back
// when the page is next opened.
void HomeSearchPage::clearRecentNames()
{
    m_recentNames.clear();
    Prefs::getInstance().putStringList(kRecentNamesKey, {});
    redraw();
}

void HomeSearchPage::clearRecentItems()
{
    Prefs::getInstance().putObjectList(kRecentItemsKey, {});
    m_recentItems.clear();
    redraw();
}

void HomeSearchPage::redraw()
{
    // Before buildFrame has run there is no list to fill; the state is kept and appears with the
    // first redraw.
    if (!m_list)
        return;
    retireLayoutItems(m_list);
    // These lists point to the buttons just retired, so they are emptied before buildRecent and
    // buildItem add the new ones.
    m_hitButtons.clear();
    m_recentNameButtons.clear();
    m_recentItemButtons.clear();
    // The recent part shows only while the field is empty. The sections below are drawn in either
    // case, so the hits of a chosen recent name stand under the row of names.
    if (m_field && m_field->text().isEmpty())
        m_list->addWidget(buildRecent());
    for (int i = 0; i < m_kinds.size(); ++i)
        m_list->addWidget(buildItem(i));
    m_list->addSpacing(100);
    m_list->addStretch(1);
}

// Builds the recent names and, unless one of them is chosen, the recently opened items. An empty
// list shows 无 in place of its buttons.
QWidget *HomeSearchPage::buildRecent()
{
    const ThemeData &theme = currentTheme();
    const QPointer<HomeSearchPage> self(this);
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("homeSearchRecent"));
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(header(tt(QStringLiteral("最近搜索")), iconButton(QStringLiteral("homeSearchClearNames"), [self] {
                                 if (self)
                                     self->clearRecentNames();
                             })));
    if (m_recentNames.isEmpty()) {
        column->addWidget(plainLabel(tt(QStringLiteral("无")), 12, QColor::fromRgba(kGrey)));
    } else {
        auto *chips = new QWidget;
        auto *wrap = new WrapLayout(10, 10, chips);
        wrap->setContentsMargins(0, 0, 0, 0);
        // as_const keeps the range loop from detaching the shared list, which would copy it.
        for (const QString &name : std::as_const(m_recentNames)) {
            auto *b = new SelectButton({.text = name,
                                        .selected = name == m_chosenName,
                                        .onTap =
                                            [self, name] {
                                                if (self)
                                                    self->chooseRecent(name);
                                            },
                                        .width = kRecentButtonWidth,
                                        .height = kRecentButtonHeight});
            b->setObjectName(QStringLiteral("homeSearchRecentName"));
            wrap->addWidget(b);
            m_recentNameButtons.append(b);
        }
        column->addWidget(chips);
    }
    // Hits for the chosen name follow right below, so the opened items are left out to make room
    // for them.
    if (!m_chosenName.isEmpty())
        return w;
    column->addWidget(header(tt(QStringLiteral("最近访问")), iconButton(QStringLiteral("homeSearchClearItems"), [self] {
                                 if (self)
                                     self->clearRecentItems();
                             })));
    if (m_recentItems.isEmpty())
        column->addWidget(plainLabel(tt(QStringLiteral("无")), 12, QColor::fromRgba(kGrey)));
    const TextStyle &style = TST::smallPrimaryBold();
    for (const Json &item : std::as_const(m_recentItems)) {
        auto *content = new QWidget;
        auto *lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        // The kind as stored, untranslated.
        lines->addWidget(plainLabel(hitText(item, "key"), style.size, QColor::fromRgba(kGrey)));
        auto *line = new ElidedLabel(hitLine(item));
        line->setFont(style.font());
        QPalette pal = line->palette();
        // A style without a valid colour of its own falls back to the theme's text colour.
        pal.setColor(QPalette::WindowText, style.color.isValid() ? style.color : theme.components.textColor);
        line->setPalette(pal);
        lines->addWidget(line);
        // Holds a copy of the item and not the page, since goModule needs only the hit; its kind
        // is in the key member that openHit stored.
        QWidget *b = lineButton(content, QStringLiteral("homeSearchRecentItem"), [item] {
            goModule(item); // not awaited
        });
        column->addWidget(b);
        m_recentItemButtons.append(b);
    }
    return w;
}

QWidget *HomeSearchPage::buildItem(int index)
{
    const QString kind = m_kinds.at(index);
    // The field's text goes before the chosen recent name. It is trimmed, because a space typed at
    // the end would otherwise keep the needle from matching.
    const QString needle = (m_field && !m_field->text().isEmpty() ? m_field->text() : m_chosenName).trimmed();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("homeSearchSection"));
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(Language::trans(kind), nullptr));
    const Json &hits = m_results[kind.toStdString()];
    // A kind whose value is no array still shows its heading, with nothing under it.
    if (!hits.is_array())
        return w;
    const QPointer<HomeSearchPage> self(this);
    int at = 0;
    for (const Json &hit : hits) {
        // Entries that are skipped still count, so the index property is the position in the
        // answer and not among the buttons: if entry 0 is no object, the first button has index 1.
        const int row = at++;
        if (!hit.is_object())
            continue;
        // The hit is copied into the closure, so the button does not depend on m_results, which
        // the next answer replaces.
        auto *b = lineButton(fullWidth(richLine(hitLine(hit), needle)), QStringLiteral("homeSearchHit"), [self, kind, hit] {
            if (self)
                self->openHit(kind, hit);
        });
        b->setProperty("kind", kind);
        b->setProperty("index", row);
        column->addWidget(b);
        m_hitButtons.append(b);
    }
    return w;
}

// Picks the screen by the hit's key member; a kind not listed here opens nothing. It works without
// the page, which the desktop closes first, and takes the hit by value because the button that
// held the original may go with the page.
QCoro::Task<void> HomeSearchPage::goModule(Json hit)
{
    const bool desktop = ENV::desktopMode;
    if (desktop) {
        // The search window goes first; the screen of the hit opens over the main window alone.
        RouteNavigator *nav = Routes::inst().navigatorKey();
        // The test on the top screen keeps back from closing something else when the search page
        // is not the one on top.
        if (nav && qobject_cast<HomeSearchPage *>(nav->top()))
            Routes::inst().back();
    }
    const QString key = hitText(hit, "key");
    // The id stays optional, since the kinds treat a missing one differently: some end quietly,
    // some show a notice and some do not need it.
    const std::optional<qint64> id = hitInt(hit, "id");
    Routes &routes = Routes::inst();
    if (key == QStringLiteral("单据")) {
        // A hit without a readable type goes on as type 0. The desktop form receives a missing id
        // as missing, the phone call receives 0 for it.
        const qint64 type = hitInt(hit, "type_id").value_or(0);
        if (desktop) {
            GoBillFormArgs args;
            args.billId = id;
            FormRoutes::inst().goBillForm(type, std::move(args)); // shows the loading notice
        } else {
            openBillFromPage(type, id.value_or(0), {});
        }
    } else if (key == QStringLiteral("功能模块")) {
        const QString names = hitText(hit, desktop ? "form_names" : "page_names");
        // The member may name several screens parted by commas, and only the first is opened: "A,
        // B" opens A. Splitting an empty text still gives one empty part, so first() is valid and
        // the case ends in the tip below.
        const QString route = names.split(QLatin1Char(',')).first().trimmed();
        if (route.isEmpty()) {
            // As the module tiles say of a module this layout has no screen for.
            const QString tip = desktop ? tt(QStringLiteral("桌面版")) + tt(QStringLiteral("不支持此模块。"))
                                        : tt(QStringLiteral("手机版不支持此模块。"));
            co_await uiTips(tip);
            co_return;
        }
        co_await routes.toNamed(route, hitArguments(hit));
    } else if (key == QStringLiteral("帮助视频")) {
        const QString video = hitText(hit, "video");
        if (video.isEmpty())
            co_return;
        if (desktop)
            MediaPicker::openHttpUrl(QStringLiteral("sys/help/") + video);
        else
            co_await routes.to<HelpVideoPage>({.video = video, .title = hitText(hit, "title")});
    } else if (key == QStringLiteral("库存")) {
        if (!id)
            co_return;
        // Both layouts get the same arguments; the phone opens a page by its route, while the
        // desktop puts the form into a tab of its own.
        const QVariantMap arguments{{QStringLiteral("goodsId"), *id}, {QStringLiteral("whseId"), 0}};
        if (!desktop) {
            co_await routes.toNamed(QStringLiteral("StockQueryInfoPage"), arguments);
            co_return;
        }
        const QString route = QStringLiteral("StockQueryInfoForm");
        FormRoutes::inst().newTab(FormRoutes::named(route, arguments), route);
    } else if (key == QStringLiteral("货品")) {
        if (id)
            co_await routes.to<GoodsInfoPage>({.goodsId = *id});
    } else if (key == QStringLiteral("货品分类")) {
        // The whole list opens; the hit's id is not passed on.
        co_await openList(QStringLiteral("GoodsClassListForm"));
    } else if (key == QStringLiteral("往来单位")) {
        if (!id)
            co_return;
        const std::optional<qint64> type = hitInt(hit, "type");
        // An empty optional equals neither 0 nor 1, so a partner without a readable type opens
        // nothing. Type 0 leads to the supplier page, type 1 to the customer page.
        if (type == 0) {
            SupplierListModel model;
            // A failed request is turned into an empty list and so ends like a supplier that was
            // not found.
            const QList<SupplierData> found = (co_await model.loadList(1, {.id = *id})).value_or(QList<SupplierData>{});
            if (found.isEmpty())
                co_return;
            SupplierInfoPage::Args args;
            args.supplier = found.first();
            co_await routes.to<SupplierInfoPage>(std::move(args));
        } else if (type == 1) {
            co_await openCustomer(*id, false);
        }
    } else if (key == QStringLiteral("客户地址")) {
        // A hit without an id and a customer that cannot be loaded give the same notice, the
        // second one from within openCustomer.
        if (id)
            co_await openCustomer(*id, true);
        else
            uiToast(tt(QStringLiteral("没有找到")));
    } else if (key == QStringLiteral("仓库")) {
        QList<WhseData> found;
        // Without an id no request is made; the list stays empty and the notice for an unknown
        // warehouse covers this case too.
        if (id)
            found = co_await WarehouseModel::loadList({.id = *id});
        if (found.isEmpty()) {
            uiToast(tt(QStringLiteral("没有找到")));
            co_return;
        }
        co_await routes.to<WarehouseInfoPage>({.whse = found.first()});
    } else if (key == QStringLiteral("单位规格")) {
        if (!id)
            co_return;
        const QList<UnitData> found = co_await UnitModel::loadList(1, {.unitId = *id});
        if (!found.isEmpty())
            co_await routes.to<UnitInfoPage>({.action = InfoAction::EDIT, .unit = found.first()});
    } else if (key == QStringLiteral("辅助属性")) {
        if (!id)
            co_return;
        const QList<AttrTypeData> found = co_await AttrModel::loadAttrType(1, 1, *id);
        if (found.isEmpty())
            co_return;
        AttrInfoPage::Args args;
        args.action = InfoAction::EDIT;
        args.type = found.first();
        co_await routes.to<AttrInfoPage>(std::move(args));
    } else if (key == QStringLiteral("颜色")) {
        if (id)
            co_await openSkuGroup(*id, 2);
    } else if (key == QStringLiteral("尺码")) {
        if (id)
            co_await openSkuGroup(*id, 1);
    } else if (key == QStringLiteral("科目")) {
        const QString code = hitText(hit, "code");
        // Only the income, expense and settlement trees have a list to open; a code too short to
        // have a parent belongs to none of them.
        const QString parCode = code.size() >= 2 ? code.left(code.size() - 2) : QString();
        QString listTitle;
        // The parent's code is tested, not the subject's own. 600102 has the parent 6001 and gives
        // 收入科目, 1002 has the parent 10 and gives 结算账户, while 10 alone has an empty parent and is
        // refused.
        if (parCode.startsWith(QStringLiteral("60")))
            listTitle = QStringLiteral("收入科目");
        else if (parCode.startsWith(QStringLiteral("64")))
            listTitle = QStringLiteral("费用科目");
        else if (parCode.startsWith(QStringLiteral("10")))
            listTitle = QStringLiteral("结算账户");
        if (listTitle.isEmpty()) {
            uiToast(tt(QStringLiteral("内部科目不能打开")));
            co_return;
        }
        // The form is given the parent's code, so for 1002 the list is asked for 10.
        const QVariantMap arguments{{QStringLiteral("title"), listTitle}, {QStringLiteral("parCode"), parCode}};
        co_await openList(QStringLiteral("SubjectListForm"), arguments);
    } else if (key == QStringLiteral("机构")) {
        co_await openList(QStringLiteral("ShopListForm"));
    }
}

// The lists hold guarded pointers, because redraw retires buttons that may be deleted later; a
// pointer whose widget is gone reads as null and is left out. The result holds plain pointers
// without that guard, so it should be used at once and not kept.
QList<QWidget *> HomeSearchPage::alive(const QList<QPointer<QWidget>> &widgets)
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : widgets)
        if (w)
            out.append(w);
    return out;
}

// The buttons come in the order shown, section by section, as buildItem appends them while redraw
// walks the kinds.
QList<QWidget *> HomeSearchPage::hitButtons() const
{
    return alive(m_hitButtons);
}

QList<QWidget *> HomeSearchPage::recentNameButtons() const
{
    return alive(m_recentNameButtons);
}

QList<QWidget *> HomeSearchPage::recentItemButtons() const
{
    return alive(m_recentItemButtons);
}
