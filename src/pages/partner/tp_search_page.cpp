/*
 * Lets the user find a customer or supplier and answers the pick through the route. Typing, the
 * tabs and scrolling to the end all lead to loadData(), which keeps query and type in members,
 * fetches one page and appends it to m_resultList; the redraw methods then rebuild chips, entries
 * and footer from the members. m_paging admits one load at a time and notes a reset asked for
 * meanwhile, which runs afterwards. Recent picks are kept in Prefs under one key for customers and
 * one for suppliers, and are shown while the field is empty.
 */
#include "pages/partner/tp_search_page.h"

#include "entity/base/tp_entity.h"
#include "network/api_request.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kBackGlyph = 0xE7BA;
constexpr int kBarActionGlyph = 0xE645;
constexpr int kSearchGlyph = 0xE77C;
constexpr int kResetGlyph = 0xE6F3;
constexpr int kRecentActionGlyph = 0xE70A;
const QString kMarker = QStringLiteral("┋");

// The look of the page, from the theme in force.
struct SearchLook
{
    QColor fieldFill, hint, chipFill, text, mark, divider;
    double textSize = 13;
    double hintSize = 11;
    double chipTextSize = 12;
    int chipMaxWidth = 80;
    int fieldHeight = 40;
    int tabHeight = 40;

    // Read again for each build or redraw, so the colours come from the theme of that moment; the
    // sizes are fixed.
    static SearchLook current()
    {
        const ThemeData &t = currentTheme();
        SearchLook l;
        l.fieldFill = t.dark ? QColor::fromRgba(0xFF2C2C2C) : QColor::fromRgba(0xFFF2F2F2);
        l.chipFill = l.fieldFill;
        l.hint = QColor::fromRgba(0xFF999999);
        l.text = t.components.textColor;
        l.mark = QColor::fromRgba(0xFFFF9800);
        l.divider = t.components.dividerLine;
        return l;
    }
};

// Two layers tell three cases apart. The outer optional is empty when the value has the wrong
// type, the inner one when the key is absent or null. So null reads as no text, 5 as a failure and
// "ab" as the text ab.
std::optional<std::optional<QString>> optionalText(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::optional<QString>();
    if (!it->is_string())
        return std::nullopt;
    return std::optional<QString>(QString::fromStdString(it->get<std::string>()));
}

QWidget *glyphButton(const QString &name, int glyph, double size, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = size;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    return b;
}

} // namespace

// What is written here has to satisfy fromJson(), or the recent list cannot be read back; data in
// particular must be an object.
Json PubItem::toJson() const
{
    Json out = Json::object();
    out["id"] = id;
    out["name"] = jsonOf(name);
    out["code"] = jsonOf(code);
    out["data"] = data;
    out["photo"] = jsonOf(photo);
    return out;
}

// All or nothing: one field of the wrong type refuses the whole item. The three texts may be
// missing, but id has to be there as an integer and data as an object.
std::optional<PubItem> PubItem::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    PubItem item;
    const auto name = optionalText(json, "name");
    const auto code = optionalText(json, "code");
    const auto photo = optionalText(json, "photo");
    if (!name || !code || !photo)
        return std::nullopt;
    // The star removes only the outer layer; the member may still end up without a text.
    item.name = *name;
    item.code = *code;
    item.photo = *photo;
    const auto id = json.find("id");
    if (id == json.end() || !id->is_number_integer())
        return std::nullopt;
    item.id = id->get<qint64>();
    const auto data = json.find("data");
    if (data == json.end() || !data->is_object())
        return std::nullopt;
    item.data = *data;
    return item;
}

// No arguments at all is accepted and gives an empty hint, as does a map without hintText; a value
// that is not a map is an error.
Result<TpSearchPage::Args> TpSearchPage::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.isValid())
        return Args{};
    if (arguments.typeId() != QMetaType::QVariantMap)
        return makeError(QStringLiteral("the arguments are no map"));
    return Args{arguments.toMap().value(QStringLiteral("hintText")).toString()};
}

// The recent list is read here already, before the frame exists, so that buildFrame() has chips to
// draw.
TpSearchPage::TpSearchPage(const Args &args) : m_hintText(args.hintText)
{
    setObjectName(QStringLiteral("tpSearchPage"));
    backgroundColor = currentTheme().general.card;
    readRecent();
}

TpSearchPage::~TpSearchPage()
{
    // The tab listener first, then the scroll listener: nothing may reach a page going away.
    m_tabListening = false;
    disconnect(m_scrollListener);
}

QCoro::Task<void> TpSearchPage::initData()
{
    co_await loadData(false);
}

void TpSearchPage::readRecent()
{
    // An entry that does not read (another list's record under the same key) makes the whole
    // list count as empty; it stays stored until the next pick replaces it.
    m_recentList = Prefs::getInstance()
                       .getObjList<PubItem>(m_recentKey, [](const Json &j) { return PubItem::fromJson(j); })
                       .value_or(QList<PubItem>());
}

// str and tpType are optional changes: what is left out keeps its last value, so scrolling on
// continues the same search with the next page.
QCoro::Task<void> TpSearchPage::loadData(bool reset, std::optional<QString> str, std::optional<int> tpType)
{
    // Stored before start() can turn the call down: when the running load ends, takeReset() leads
    // to another one, which takes the newest query and type from these members.
    if (str)
        m_query = *str;
    if (tpType)
        m_tpType = *tpType;
    const std::optional<int> page = m_paging.start(reset);
    if (!page)
        co_return;
    // A reset empties the list before the request goes out, so rows of the former search do not
    // stay on screen during the wait.
    if (reset) {
        m_resultList.clear();
        redrawList();
    }
    redrawFooter();
    Json query{{"page", *page}, {"page_size", kPageSize}};
    if (!m_query.isEmpty())
        query["q"] = m_query.toStdString();
    query["type"] = m_tpType;
    const QPointer<TpSearchPage> self(this);
    const auto answer = co_await apiRequest<TpEntity>(Method::GET, QStringLiteral("base/tp/list"), std::move(query));
    if (!self)
        co_return;
    // A search asked for meanwhile makes this answer stale: it is never listed.
    if (m_paging.arrived() && answer.ok) {
        const QList<TpData> partners = dataList(answer);
        m_paging.advance(int(partners.size()));
        for (const TpData &tp : partners) {
            PubItem item;
            item.id = tp.id.value_or(0);
            item.name = tp.name;
            // The telephone is used as the code, so buildItem() shows it above the name; the full
            // record travels in data for whoever receives the pick.
            item.code = tp.tel.value_or(QString());
            item.photo = QString();
            item.data = tp.toJson();
            m_resultList.append(item);
        }
        redrawList();
    }
    redrawFooter();
    // Reached after a failed or stale answer too, so a search asked for during the wait is not
    // lost.
    if (m_paging.takeReset())
        co_await loadData(true);
}

// Tab 0 stands for type 1 and tab 1 for type 0; onTabChanged() holds the reverse mapping, and the
// two must agree. The m_tabListening check silences the bar once the page is being destroyed.
QWidget *TpSearchPage::title()
{
    TextTabBar::Params p;
    p.titles = {tt(QStringLiteral("客户")), tt(QStringLiteral("供应商"))};
    p.alignment = Qt::AlignCenter;
    p.initialIndex = m_tpType == 1 ? 0 : 1;
    const QPointer<TpSearchPage> self(this);
    p.onChange = [self](int index) {
        if (self && self->m_tabListening)
            self->onTabChanged(index);
    };
    auto *tabs = new TextTabBar(p);
    tabs->setObjectName(QStringLiteral("tpSearchTabs"));
    for (int i = 0; i < tabs->count(); ++i)
        tabs->tab(i)->setFixedHeight(SearchLook::current().tabHeight);
    return tabs;
}

// Makes the widgets that the redraw methods fill. With again set, the old frame is thrown away
// first and the new one is filled from the members, so query, tab and loaded results survive.
void TpSearchPage::buildFrame(bool again)
{
    if (again) {
        // Cut before the delete, so that no value change of the dying scroll bar reaches
        // listenScroll().
        disconnect(m_scrollListener);
        delete m_frame;
    }
    const SearchLook look = SearchLook::current();
    const QPointer<TpSearchPage> self(this);
    m_frame = new QWidget(this);
    makeRootColumn()->addWidget(m_frame);
    auto *root = new QVBoxLayout(m_frame);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The top bar: back, the two tabs in the middle, an action at the end.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("tpSearchBar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(5, 0, 5, 0);
    barRow->addWidget(glyphButton(QStringLiteral("tpSearchBack"), kBackGlyph, 20, [self] {
        if (self)
            self->requestBack();
    }));
    barRow->addStretch(1);
    // The cast holds only as long as title() returns the bare TextTabBar; wrapping the bar in
    // another widget there would break it.
    m_tabs = static_cast<TextTabBar *>(title());
    barRow->addWidget(m_tabs);
    barRow->addStretch(1);
    barRow->addWidget(glyphButton(QStringLiteral("tpSearchBarAction"), kBarActionGlyph, 20, nullptr));
    root->addWidget(bar);

    // The search row: glyph, field, reset.
    auto *searchRow = new QWidget;
    auto *row = new QHBoxLayout(searchRow);
    row->setContentsMargins(10, 5, 5, 5);
    row->setSpacing(5);
    auto *glyph = new QLabel(IconFont::glyph(kSearchGlyph));
    glyph->setFont(IconFont::font(20));
    glyph->setObjectName(QStringLiteral("tpSearchGlyph"));
    row->addWidget(glyph);
    TextEditor::Params fp;
    fp.initialText = m_query;
    fp.hintText = m_hintText;
    fp.hintStyle = TextStyle{look.hintSize, QFont::Normal, look.hint};
    fp.font = sysFont(look.textSize);
    fp.textAlign = Qt::AlignCenter;
    fp.borderRadius = 30;
    fp.fillColor = look.fieldFill;
    fp.borderColor = Qt::transparent;
    fp.height = look.fieldHeight;
    fp.autofocus = true;
    fp.selectAllOnFocus = true;
    fp.showClear = true;
    fp.textInputAction = TextInputAction::Next;
    fp.onChange = [self](const QString &text) {
        if (self)
            self->textChanged(text);
    };
    fp.onClear = [self] {
        if (self)
            self->loadData(true, QString()); // not awaited
    };
    m_field = new TextEditor(std::move(fp));
    m_field->setObjectName(QStringLiteral("tpSearchField"));
    row->addWidget(m_field, 1);
    row->addWidget(glyphButton(QStringLiteral("tpSearchReset"), kResetGlyph, 20, [self] {
        if (self)
            self->resetSearch();
    }));
    root->addWidget(searchRow);

    // The body: recent chips, a divider, the results and the footer.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_recent = new QWidget;
    m_recent->setObjectName(QStringLiteral("tpSearchRecent"));
    auto *recent = new QVBoxLayout(m_recent);
    recent->setContentsMargins(10, 10, 10, 10);
    recent->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(plainLabel(tt(QStringLiteral("最近搜索")), look.textSize, look.text, QFont::Bold));
    heading->addStretch(1);
    heading->addWidget(glyphButton(QStringLiteral("tpSearchRecentAction"), kRecentActionGlyph, 16, nullptr));
    recent->addLayout(heading);
    m_chips = new QWidget;
    // The parent argument installs the layout, which redrawRecent() later finds as
    // m_chips->layout().
    new WrapLayout(10, 10, m_chips);
    recent->addWidget(m_chips);
    column->addWidget(m_recent);
    auto *divider = new QWidget;
    divider->setObjectName(QStringLiteral("tpSearchDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, look.divider);
    divider->setPalette(pal);
    column->addWidget(divider);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    ListFooterOptions fo;
    fo.height = 120;
    m_footer = new ListFooter(fo);
    m_footer->setObjectName(QStringLiteral("tpSearchFooter"));
    column->addWidget(m_footer);
    column->addStretch(1);
    m_scroll = new MousePanScrollView(content);
    m_scroll->setObjectName(QStringLiteral("tpSearchBody"));
    root->addWidget(m_scroll, 1);
    m_scrollListener =
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { listenScroll(); });

    // Needed because data may have arrived before the frame existed, when these calls did nothing.
    redrawRecent();
    redrawList();
    redrawFooter();
}

// The key has to change before readRecent(), which reads under it. Passing no query keeps the
// current one, so the same text is searched again for the other type.
void TpSearchPage::onTabChanged(int index)
{
    const int type = index == 0 ? 1 : 0;
    m_recentKey = type == 1 ? QStringLiteral("SearchCustomer") : QStringLiteral("SearchSupplier");
    m_tpType = type;
    readRecent();
    redrawRecent();
    loadData(true, std::nullopt, type); // not awaited
}

void TpSearchPage::listenScroll()
{
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    if (bar->value() >= bar->maximum() && !m_paging.noMore)
        loadData(false); // not awaited; nothing happens while a load runs
}

// Waits for the typing to pause. For a, ab and abc typed in quick succession m_pending reaches 3;
// the timers count it down to 2, 1 and 0, and only the last one searches, for abc. An emptied
// field skips the delay and reloads at once without a query.
void TpSearchPage::textChanged(const QString &text)
{
    ++m_pending;
    const QPointer<TpSearchPage> self(this);
    // The count goes down first, whatever the text is: testing for an empty text before it would
    // leave m_pending above 0 after a clear and hold back later searches.
    auto done = [self, text] {
        if (!self)
            return;
        // Only the last change of a burst searches.
        if (--self->m_pending == 0 && !text.isEmpty())
            self->loadData(true, text); // not awaited
    };
    // A schedule function, when set, takes the timer's place and gets the same delay and callback.
    if (schedule)
        schedule(kSearchDelayMs, this, std::move(done));
    else
        QTimer::singleShot(kSearchDelayMs, this, std::move(done));
    if (text.isEmpty())
        loadData(true, QString()); // not awaited
    redrawRecent();
}

// The field is emptied first, because redrawRecent() looks at its text to decide whether the chips
// show.
void TpSearchPage::resetSearch()
{
    m_field->setText(QString());
    takeFocusAway();
    redrawRecent();
    loadData(true, QString()); // not awaited
}

// Serves both chips and result entries. The pick is saved together with the recent list in hand,
// under the key that onTabChanged() uses for the same type, so customers and suppliers do not mix.
// The answer is a map with the type, 1 for a customer, and the whole item.
void TpSearchPage::pick(const PubItem &item)
{
    QList<Json> list;
    for (const PubItem &r : m_recentList)
        list.append(r.toJson());
    Prefs::getInstance().saveRecentObject(
        item.toJson(), list, m_tpType < 1 ? QStringLiteral("SearchSupplier") : QStringLiteral("SearchCustomer"));
    QVariantMap result{{QStringLiteral("type"), m_tpType}, {QStringLiteral("item"), QVariant::fromValue(item)}};
    Routes::inst().back(result);
}

// isHidden() looks at the strip's own flag and not at whether the page is on screen, so the chips
// are reported even while the page itself is not shown.
QList<QWidget *> TpSearchPage::recentChips() const
{
    QList<QWidget *> out;
    if (!m_recent || m_recent->isHidden())
        return out;
    for (int i = 0; i < m_chips->layout()->count(); ++i)
        if (QWidget *w = m_chips->layout()->itemAt(i)->widget())
            out.append(w);
    return out;
}

QList<QWidget *> TpSearchPage::resultEntries() const
{
    QList<QWidget *> out;
    if (!m_rows)
        return out;
    for (int i = 0; i < m_rows->count(); ++i)
        if (QWidget *w = m_rows->itemAt(i)->widget())
            out.append(w);
    return out;
}

QWidget *TpSearchPage::buildItem(int index)
{
    if (index >= m_resultList.size())
        return m_footer;
    const SearchLook look = SearchLook::current();
    const PubItem &item = m_resultList.at(index);
    const QString code = item.code.value_or(QString());
    const QString name = item.name.value_or(QString());
    // With code 138, name Shop and the search 13, the text becomes ┋13┋8, a line break and Shop,
    // and the marks colour the 13. Each occurrence is marked, but only in the same case, as
    // replace() compares exactly.
    QString text = code.isEmpty() ? name : code + QStringLiteral("\n") + name;
    const QString search = m_field ? m_field->text() : m_query;
    if (!search.isEmpty())
        text.replace(search, kMarker + search + kMarker);
    SuperRichText::Options o;
    o.style.size = look.textSize;
    o.maxLines = 2;
    o.overflow = TextOverflow::Ellipsis;
    RichTextStyle marked{look.textSize, 700, look.mark};
    auto *rich = new SuperRichText({MarkerText(kMarker, marked)}, text, o);
    rich->setObjectName(QStringLiteral("tpSearchEntryText"));
    // Lets the text shrink with the row; otherwise a long name would ask for its full width
    // instead of ending in an ellipsis.
    rich->setMinimumWidth(1);
    rich->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(rich, 1);
    ExIconButton::Params p;
    p.text = content;
    p.padding = QMargins(5, 5, 5, 5); // doubled by the button: 10 around the text
    p.alignment = {};
    p.borderRadius = CornerRadii::all(0);
    const QPointer<TpSearchPage> self(this);
    // The item is captured by value, since m_resultList may be emptied while the entry still
    // exists.
    p.onPressed = [self, item] {
        if (self)
            self->pick(item);
    };
    auto *entry = new ExIconButton(p);
    entry->setObjectName(QStringLiteral("tpSearchEntry"));
    entry->setProperty("itemId", item.id);
    return entry;
}

// The chips are rebuilt even when they stay hidden; the strip shows only with an empty field and
// at least one recent pick.
void TpSearchPage::redrawRecent()
{
    if (!m_recent)
        return;
    const SearchLook look = SearchLook::current();
    retireLayoutItems(m_chips->layout());
    const QPointer<TpSearchPage> self(this);
    for (const PubItem &item : m_recentList) {
        auto *label = new ElidedLabel(item.name.value_or(QString()));
        label->setFont(sysFont(look.chipTextSize));
        label->setMaximumWidth(look.chipMaxWidth);
        ExIconButton::Params p;
        p.text = label;
        p.padding = QMargins(5, 2, 5, 2);
        p.backgroundColor = look.chipFill;
        p.borderRadius = CornerRadii::all(30);
        p.onPressed = [self, item] {
            if (self)
                self->pick(item);
        };
        auto *chip = new ExIconButton(p);
        chip->setObjectName(QStringLiteral("tpSearchChip"));
        chip->setProperty("itemId", item.id);
        m_chips->layout()->addWidget(chip);
    }
    const bool empty = m_field ? m_field->text().isEmpty() : m_query.isEmpty();
    m_recent->setVisible(empty && !m_recentList.isEmpty());
}

// All entries are made again, even when only a page was added, so the marks in each follow the
// current field text.
void TpSearchPage::redrawList()
{
    if (!m_rows)
        return;
    retireLayoutItems(m_rows);
    // The entries are made as the list is drawn, one per loaded item.
    for (int i = 0; i < m_resultList.size(); ++i)
        m_rows->addWidget(buildItem(i));
}

// Called before the request and after its answer, so the footer keeps up with both the count and
// the end of the list.
void TpSearchPage::redrawFooter()
{
    if (m_footer)
        m_footer->setState(m_paging.noMore, !m_paging.noMore, int(m_resultList.size()));
}
