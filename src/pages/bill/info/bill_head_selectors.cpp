/*
 * Builds the pieces with which a bill's head rows choose a value: full-screen partner selectors, a
 * search field with a chooser button, an in-place partner list and a titled box for other values.
 * Typed text is held by a pause timer and then handed to a callback, while the chooser awaits a
 * selector route and hands over the picked partner. The in-place list loads pinned partners first,
 * then pages of rows, and rebuilds its items from m_shown after each step. Work that resumes after
 * a wait first checks that its widget still exists, since a page can close meanwhile.
 */
#include "pages/bill/info/bill_head_selectors.h"

#include "entity/base/customer_entity.h"
#include "entity/base/supplier_entity.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "model/tp_model.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/supplier/supplier_info_page.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_footer.h"
#include "widgets/list/super_selector.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {
// The colon as the current language writes it.
QString colon()
{
    return tt(QStringLiteral("："));
}
constexpr int kChooserGlyph = 59148; // open the chooser
constexpr int kPinGlyph = 0xE7B0;    // pin to the top
constexpr int kPinnedGlyph = 0xE7DB; // pinned

// A missing text counts as empty, so a partner without a name or phone can be searched without a
// separate check.
QString upper(const std::optional<QString> &text)
{
    return text.value_or(QString()).toUpper();
}

// Gives the debt text at a row's right end. A record that is not an object, or whose debt is
// missing, null or zero, gives an empty text, so no "欠款" with a zero stands there.
QString debtText(const Json &record)
{
    if (!record.is_object())
        return {};
    const auto it = record.find("debt");
    const NumArg debt = it == record.end() ? NumArg() : NumArg(*it);
    if (debt.isNull() || dynamicToDouble(debt) == 0)
        return {};
    return tt(QStringLiteral("欠款")) + colon() + roundToTotal(debt);
}

// Sets a field title between "‡" markers so that the rich text can style it apart from the value.
// Where tt leaves the text as it is, "名称" becomes "‡名称：‡".
QString label(const QString &text)
{
    return QStringLiteral("‡") + tt(text) + colon() + QStringLiteral("‡");
}

// A saved partner closes its selector with the partner's record, while the selector is still the
// top screen (the editor opened over it is gone by then).
void closeSelectorWith(const QPointer<SuperSelector> &selector, const TpData &tp)
{
    // The route must still be on top: back() closes the top screen, so with another one there the
    // record would go to the wrong page.
    RouteNavigator *nav = Routes::inst().navigatorKey();
    if (!selector || !nav || nav->top() != selector)
        return;
    // The record leaves as Json, the form runSelector waits for, so a newly added partner takes
    // the same path as a picked row.
    Routes::inst().back(QVariant::fromValue(tp.toJson()));
}

// "新增" of a selector: blank text does nothing; a text with an ideograph becomes the new partner's
// name, any other its phone.
template <class Page, class Record>
QCoro::Task<void> addPartner(std::shared_ptr<QPointer<SuperSelector>> selector, QString text)
{
    if (text.trimmed().isEmpty())
        co_return;
    typename Page::Args args;
    if (hasCjkIdeograph(text))
        args.initialName = text;
    else
        args.initialPhone = text;
    // The editor may stay open for long, and its result is used only if it holds a record. Leaving
    // it without one keeps the selector open for another choice.
    const QVariant result = co_await Routes::inst().to<Page>(std::move(args));
    if (!result.canConvert<Record>())
        co_return;
    closeSelectorWith(*selector, result.value<Record>().toTp());
}

// Opens a selector and waits for its one result. A picked row and a partner saved through Page
// both arrive here as Json; a closed selector, a record that cannot be read or one without an id
// gives nullopt, so callers can rely on the id.
template <class Page, class Record> QCoro::Task<std::optional<TpData>> runSelector(UiSelectorOptions options)
{
    // onAdd has to be set in the options before the selector made from them exists. The shared
    // holder closes that circle: it is filled right after construction, and its QPointer turns
    // null if the selector is deleted.
    auto holder = std::make_shared<QPointer<SuperSelector>>();
    options.onAdd = [holder](const QString &text) { addPartner<Page, Record>(holder, text); };
    auto *selector = new SuperSelector(std::move(options));
    *holder = selector;
    const QVariant result = co_await Routes::inst().to(selector);
    if (!result.isValid() || !result.canConvert<Json>())
        co_return std::nullopt;
    const Result<TpData> tp = TpData::fromJson(result.value<Json>());
    if (!tp || !tp->id)
        co_return std::nullopt;
    co_return *tp;
}

} // namespace

// Reads the theme at the moment of the call. Widgets that take a style once in their constructor
// keep those colours; after a theme change they have to be rebuilt or refreshed.
BillHeadRowStyle BillHeadRowStyle::current()
{
    const ThemeData &t = currentTheme();
    BillHeadRowStyle s;
    s.text = t.dark ? QColor::fromRgba(0xFFC9C9C9) : QColor::fromRgba(0xFF333333);
    s.accent = t.primary;
    s.grey = QColor::fromRgba(0xFF999999);
    s.lightGrey = t.dark ? QColor::fromRgba(0xFF777777) : QColor::fromRgba(0xFFBBBBBB);
    s.hit = QColor::fromRgba(0xFFFF9800);
    s.debt = QColor::fromRgba(0xFFFFA000);
    s.divider = t.general.divider;
    return s;
}

BillHeadTapArea::BillHeadTapArea(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

// Switches the tap and the cursor together, so that the hand shows only where a press is taken.
void BillHeadTapArea::setTapEnabled(bool on)
{
    m_enabled = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BillHeadTapArea::mousePressEvent(QMouseEvent *event)
{
    m_down = m_enabled && event->button() == Qt::LeftButton;
    // A press that is not taken is left unaccepted, so Qt offers it to the parent widget, and a
    // row around this area can still react to it.
    event->setAccepted(m_down);
}

// A tap is a left press and a left release both inside the area; dragging out before letting go
// cancels it.
void BillHeadTapArea::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_down && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the callback runs, because the callback may lead to this widget's deletion
    // and no member may be written after that.
    m_down = false;
    if (tap && m_onTap)
        m_onTap();
}

// Tests for a character from U+4E00 to U+9FA5, both ends included. "张3" passes on its first
// character, while "139" and "Li" do not, so addPartner puts those two in the phone field.
bool hasCjkIdeograph(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5)
            return true;
    return false;
}

// Two lines, name above phone, with the parts that match the search marked, and the debt at the
// right.
UiSelectorRow customerSelectorRow(const Json &record, const QString &search)
{
    UiSelectorRow row;
    row.text = label(QStringLiteral("名称")) + SuperSelector::markHits(jsonMemberText(record, "name"), search) +
               QStringLiteral("\n") + label(QStringLiteral("电话")) +
               SuperSelector::markHits(jsonMemberText(record, "tel"), search);
    row.trailing = debtText(record);
    return row;
}

// The phone comes first here and the name second, the reverse of a customer row, and no debt is
// shown.
UiSelectorRow supplierSelectorRow(const Json &record, const QString &search)
{
    UiSelectorRow row;
    row.text = label(QStringLiteral("电话")) + SuperSelector::markHits(jsonMemberText(record, "tel"), search) +
               QStringLiteral("\n") + label(QStringLiteral("供应商名称")) +
               SuperSelector::markHits(jsonMemberText(record, "name"), search);
    return row;
}

namespace {
// The settings both partner selectors share. typeList goes to the server as type_list and decides
// which partners are listed; recentKey keeps the recent choices of the two selectors apart.
UiSelectorOptions partnerOptions(QString title, const char *typeList, QString recentKey)
{
    UiSelectorOptions o;
    o.title = std::move(title);
    o.apiPath = QStringLiteral("base/tp/list");
    o.extraParams = Json{{"type_list", typeList}};
    o.pageSize = 30;
    o.recentKey = std::move(recentKey);
    o.maxRecent = 9;
    o.idKey = QStringLiteral("id");
    o.nameKey = QStringLiteral("name");
    o.stateKey = QStringLiteral("status");
    o.autoLoad = true;
    o.showRecent = true;
    o.multiple = false;
    o.wrapItem = true;
    return o;
}
} // namespace

UiSelectorOptions customerSelectorOptions(qint64 billType, const QString &title)
{
    // Bill type 13 and the purchase bills list partners of type "0", the same list the supplier
    // selector uses; the other bill types list type "1".
    const bool suppliers = billType == 13 || BT::isPurchaseBill(billType);
    UiSelectorOptions o = partnerOptions(title, suppliers ? "0" : "1", QStringLiteral("SearchCustomer"));
    o.itemBuilder = customerSelectorRow;
    return o;
}

UiSelectorOptions supplierSelectorOptions()
{
    UiSelectorOptions o = partnerOptions(tt(QStringLiteral("供应商列表")), "0", QStringLiteral("SearchSupplier"));
    o.itemBuilder = supplierSelectorRow;
    return o;
}

// Not a coroutine itself: the options are built at once and move into runSelector by value, so
// nothing refers to this call's arguments while the selector is open.
QCoro::Task<std::optional<TpData>> selectCustomerPage(qint64 billType, QString title)
{
    return runSelector<CustomerInfoPage, CustomerData>(customerSelectorOptions(billType, title));
}

QCoro::Task<std::optional<TpData>> selectSupplierPage()
{
    return runSelector<SupplierInfoPage, SupplierData>(supplierSelectorOptions());
}

// For the row title "业务员" the untranslated result is "请选择 业务员".
QString bottomSheetTitle(const QString &rowTitle)
{
    return tt(QStringLiteral("请选择")) + QLatin1Char(' ') + rowTitle;
}

// --- BillHeadListSelector -------------------------------------------------------------------

BillHeadListSelector::BillHeadListSelector(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("billHeadListSelector"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (m_params.title) {
        // Taps on the title belong to the row around the selector.
        m_params.title->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The layout makes the title a child of this widget, which deletes it from then on.
        column->addWidget(m_params.title);
    }

    const BillHeadRowStyle style = BillHeadRowStyle::current();
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    TextEditor::Params p;
    p.initialText = m_params.initialText;
    p.hintText = m_params.hint;
    p.font = sysFont(style.valueSize, QFont::Bold);
    p.textColor = m_params.textColor.isValid() ? m_params.textColor : style.accent;
    p.textInputAction = TextInputAction::Next;
    // Stays true for a bill that cannot be edited as well; the block for that case below keeps
    // input away instead.
    p.enabled = true;
    p.height = 36;
    // The name lines up with the title above it.
    p.contentPadding = QMargins(0, 0, 8, 0);
    p.onTap = [this] {
        if (m_params.editable && m_params.onTap)
            m_params.onTap();
    };
    // Each change restarts the pause, so quick typing ends in one onChanged call with the last
    // text, kPauseMs after the last change, and not in one search per character.
    p.onChange = [this](const QString &text) {
        m_typed = text;
        m_pause.start();
    };
    m_editor = new TextEditor(std::move(p), this);
    m_editor->setObjectName(QStringLiteral("billHeadSearchField"));
    line->addWidget(m_editor, 1);

    ExIconButton::Params c;
    c.icon = kChooserGlyph;
    c.iconSize = 22;
    c.color = style.grey;
    c.onPressed = [this] { openSelector(); };
    m_chooser = new ExIconButton(std::move(c), this);
    m_chooser->setObjectName(QStringLiteral("billHeadChooser"));
    line->addWidget(m_chooser, 0, Qt::AlignVCenter);
    column->addLayout(line);

    if (!m_params.editable) {
        // A placed or shipped bill's partner cannot be changed: presses reach the row instead.
        m_editor->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Letting the mouse through is not enough: the Tab key could still bring the focus into
        // the field.
        m_editor->field()->setFocusPolicy(Qt::NoFocus);
        m_chooser->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_chooser->hide();
    }
    // The filter sees Escape and Back before the field itself handles them.
    m_editor->field()->installEventFilter(this);

    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &SeamTimer::timeout, this, [this] {
        if (m_params.onChanged)
            m_params.onChanged(m_typed);
    });
}

QString BillHeadListSelector::text() const
{
    return m_editor->text();
}

void BillHeadListSelector::setText(const QString &text)
{
    m_editor->setText(text);
}

bool BillHeadListSelector::fieldHasFocus() const
{
    return m_editor->field()->hasFocus();
}

void BillHeadListSelector::dropFocus()
{
    m_editor->field()->clearFocus();
}

QCoro::Task<void> BillHeadListSelector::openSelector()
{
    // The selector can outlive the page that opened it, so the widget is checked through this
    // pointer before a member is read again.
    const QPointer<BillHeadListSelector> self(this);
    dropFocus();
    // Stops a search still waiting for its pause; it would otherwise fire while the selector is
    // open.
    m_pause.stop();
    const std::optional<TpData> picked = co_await selectCustomerPage(m_params.billType, m_params.selectorTitle);
    if (!self || !picked)
        co_return;
    if (m_params.onPicked)
        m_params.onPicked(*picked);
}

bool BillHeadListSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor->field() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // onBack returns whether it used the key, for example to close an open list. Only then is
        // the key swallowed and the pending search dropped, which could otherwise fire just after
        // the close; in other cases the key goes on as usual.
        if ((key == Qt::Key_Escape || key == Qt::Key_Back) && m_params.onBack && m_params.onBack()) {
            m_pause.stop();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- PartnerPickList ------------------------------------------------------------------------

namespace {
// One partner of the in-place list: a tap picks it; its pin icon pins it, a long press on a
// pinned one unpins it.
class PickItem : public BillHeadTapArea
{
public:
    // Both texts let the mouse through, so a press on them reaches the item itself. onTap is
    // copied for the base class because the "新增" button needs it as well.
    PickItem(const TpData &tp, const QString &search, bool pinned, std::function<void()> onTap,
             std::function<void()> onPin, std::function<void()> onUnpin, QWidget *parent)
        : BillHeadTapArea(onTap, parent)
    {
        const BillHeadRowStyle style = BillHeadRowStyle::current();
        setFixedHeight(PartnerPickList::kItemHeight);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 2, 6, 2);
        row->setSpacing(6);
        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        const QList<MarkerText> marks{MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, 700, style.hit})};
        SuperRichText::Options nameLook;
        nameLook.style = RichTextStyle{style.valueSize, 700, style.text};
        nameLook.softWrap = false;
        nameLook.maxLines = 1;
        nameLook.overflow = TextOverflow::Ellipsis;
        auto *name =
            new SuperRichText(marks, SuperSelector::markHits(tp.name.value_or(QString()), search), nameLook, this);
        name->setObjectName(QStringLiteral("pickName"));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        const QString tel = tp.tel.value_or(QString());
        if (!tel.isEmpty()) {
            SuperRichText::Options telLook = nameLook;
            telLook.style = RichTextStyle{style.smallSize, 400, style.grey};
            auto *phone = new SuperRichText(marks, SuperSelector::markHits(tel, search), telLook, this);
            phone->setObjectName(QStringLiteral("pickTel"));
            phone->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(phone);
        }
        row->addLayout(texts, 1);

        // Only the placeholder for a name not found has no id. It offers "新增" with the same action
        // as a tap on the item, and no pin, since pinning goes by id.
        if (!tp.id) {
            ExButton::Params add;
            add.text = tt(QStringLiteral("新增"));
            add.style = TextStyle{style.smallSize, QFont::Normal, style.accent};
            add.borderColor = style.accent;
            add.padding = QMargins(8, 2, 8, 2);
            add.radius = 4;
            add.onPressed = onTap;
            auto *button = new ExButton(std::move(add), this);
            button->setObjectName(QStringLiteral("pickAdd"));
            row->addWidget(button, 0, Qt::AlignVCenter);
        } else {
            const QString debt =
                tp.debt && *tp.debt != 0 ? tt(QStringLiteral("欠款")) + colon() + roundToTotal(*tp.debt) : QString();
            if (!debt.isEmpty()) {
                QLabel *d = plainLabel(debt, style.smallSize, style.grey);
                d->setObjectName(QStringLiteral("pickDebt"));
                row->addWidget(d, 0, Qt::AlignVCenter);
            }
            ExIconButton::Params pin;
            pin.icon = pinned ? kPinnedGlyph : kPinGlyph;
            pin.iconSize = 18;
            pin.color = pinned ? style.hit : style.lightGrey;
            pin.onPressed = std::move(onPin);
            // The long press is set only on a pinned partner, so holding the icon of another one
            // unpins nothing.
            if (pinned)
                pin.onLongPress = std::move(onUnpin);
            auto *button = new ExIconButton(std::move(pin), this);
            button->setObjectName(QStringLiteral("pickPin"));
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
    }
};
} // namespace

PartnerPickList::PartnerPickList(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("partnerPickList"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_view = new QScrollArea(this);
    m_view->setFrameShape(QFrame::NoFrame);
    // The list lies over the rows under the partner, on a card of its own.
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Window, currentTheme().general.card);
    m_view->setPalette(pal);
    m_view->setAutoFillBackground(true);
    m_view->setWidgetResizable(true);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(pal);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    ListFooterOptions f;
    f.showEnd = false;
    f.isLoading = true;
    // The footer and the stretch stay last in the column, because rebuildItems inserts its items
    // from position 0.
    m_footer = new ListFooter(f, content);
    m_column->addWidget(m_footer);
    m_column->addStretch(1);
    m_view->setWidget(content);
    outer->addWidget(m_view);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // An empty or short list has value and maximum both 0; the first test keeps that from
        // counting as having reached the end.
        if (value > 0 && value >= m_view->verticalScrollBar()->maximum())
            loadMore();
    });
    fitHeight();
}

PartnerPickList::~PartnerPickList() = default;

// Compares by id alone. The placeholder has none and is therefore never pinned.
bool PartnerPickList::isPinned(const TpData &tp) const
{
    return tp.id && std::any_of(m_pins.begin(), m_pins.end(), [&](const TpData &p) { return p.id == tp.id; });
}

ExIconButton *PartnerPickList::pinButton(int index) const
{
    QWidget *w = item(index);
    return w ? w->findChild<ExIconButton *>(QStringLiteral("pickPin")) : nullptr;
}

// The search text is stored before load runs, even if load then starts nothing, so that a later
// fresh load finds the newest text.
QCoro::Task<void> PartnerPickList::reload(QString search, bool withPlaceholder)
{
    m_search = std::move(search);
    m_placeholderWanted = withPlaceholder;
    return load(true);
}

QCoro::Task<void> PartnerPickList::loadMore()
{
    return load(false);
}

// Fetches one page; afresh also clears the list and reads the pins again. The order is pins that
// match, then rows that are not pinned, with the placeholder put in front of both.
QCoro::Task<void> PartnerPickList::load(bool afresh)
{
    const Alive alive = m_life.watch();
    const std::optional<int> page = m_paging.start(afresh);
    if (!page)
        co_return;
    const QString search = m_search;
    if (afresh) {
        m_shown.clear();
        // Done before the wait, because items refer to m_shown by index and old ones must not stay
        // tappable over an emptied list.
        rebuildItems();
        // Kept only once the list is known to be still there: the page may close while it loads.
        QList<TpData> pins = co_await TpModel::loadTopList(1);
        if (!alive)
            co_return;
        m_pins = std::move(pins);
        // Pins are matched here, ignoring case, against name and phone. An empty search is
        // contained in every text, so it keeps all pins.
        const QString key = search.toUpper();
        for (const TpData &pin : m_pins)
            if (upper(pin.name).contains(key) || upper(pin.tel).contains(key))
                m_shown.append(pin);
    }
    // Shows the matching pins while the page of rows is still on its way.
    rebuildItems();
    const QList<TpData> rows = co_await TpModel::loadPageList(*page, kPageSize, search, {1});
    if (!alive)
        co_return;
    if (m_paging.arrived()) {
        // The end is judged on the page as it came, before the pinned partners leave it.
        m_paging.advance(int(rows.size()));
        // Pins are compared whole, not just those shown, so a pinned partner among the rows does
        // not appear twice.
        for (const TpData &tp : rows)
            if (!isPinned(tp))
                m_shown.append(tp);
        // The placeholder needs an exact name match to be missing, case included: searching "Li"
        // with only "Li Wei" found puts "Li" in front, while a partner named "Li" leaves it out.
        // Further pages do not add one.
        if (afresh && m_placeholderWanted && !search.isEmpty() &&
            std::none_of(m_shown.begin(), m_shown.end(),
                         [&](const TpData &tp) { return tp.name.value_or(QString()) == search; })) {
            TpData placeholder;
            placeholder.name = search;
            m_shown.prepend(placeholder);
        }
        rebuildItems();
    }
    // The repeated load reads m_search anew, so it uses the text set meanwhile and not the copy
    // this run took.
    if (m_paging.takeReset())
        co_await load(true);
}

// Takes the partner by value: the item it came from is deleted by a rebuild while this still runs.
// The list changes only after the server has accepted the pin.
QCoro::Task<void> PartnerPickList::pin(TpData tp)
{
    const Alive alive = m_life.watch();
    if (!tp.id)
        co_return;
    const bool pinned = co_await TpModel::setTopTp(*tp.id);
    if (!alive || !pinned)
        co_return;
    // The reload after a pin keeps the search but no longer offers the text as a new partner.
    m_placeholderWanted = false;
    co_await load(true);
    // Pinned partners stand at the top, so the list scrolls there to show the new pin.
    if (alive)
        m_view->verticalScrollBar()->setValue(0);
}

QCoro::Task<void> PartnerPickList::unpin(TpData tp)
{
    const Alive alive = m_life.watch();
    if (!tp.id || !isPinned(tp))
        co_return;
    const std::optional<qint64> removed = co_await TpModel::removeTopTp(*tp.id);
    if (!alive || !removed)
        co_return;
    m_placeholderWanted = false;
    co_await load(true);
}

void PartnerPickList::setOrigin(QPoint windowPos)
{
    m_origin = windowPos;
    fitHeight();
}

void PartnerPickList::rebuildItems()
{
    for (QWidget *w : std::as_const(m_items)) {
        // deleteLater leaves the old items alive until the event loop runs; hiding them at once
        // takes them out of the layout beside the new ones.
        w->hide();
        w->deleteLater();
    }
    m_items.clear();
    for (int i = 0; i < m_shown.size(); ++i) {
        QWidget *w = makeItem(i);
        m_column->insertWidget(i, w);
        m_items.append(w);
    }
    m_footer->setState(m_paging.noMore, !m_paging.noMore, int(m_shown.size()));
    fitHeight();
}

// The tap goes by index, which holds until the next rebuild; pin and unpin carry their own copy of
// the partner and do not depend on its place.
QWidget *PartnerPickList::makeItem(int index)
{
    const TpData tp = m_shown.at(index);
    auto *w = new PickItem(
        tp, m_search, isPinned(tp), [this, index] { tapItem(index); }, [this, tp] { pin(tp); },
        [this, tp] { unpin(tp); }, m_view->widget());
    w->setObjectName(QStringLiteral("pickItem%1").arg(index));
    return w;
}

void PartnerPickList::tapItem(int index)
{
    if (index < 0 || index >= m_shown.size() || !m_params.onPick)
        return;
    // Called on a copy: the pick closes the list, which may delete this item.
    const auto onPick = m_params.onPick;
    onPick(m_shown.at(index));
}

// In a window 800 high with the origin at y 500 the room is 300, and a longer list scrolls within
// it; an origin below the window gives 0. The footer is not counted, so an empty list has no
// height, even while it loads.
void PartnerPickList::fitHeight()
{
    const QWidget *screen = window();
    const int room = qMax(0, (screen ? screen->height() : 0) - m_origin.y());
    setFixedHeight(qMin(room, kItemHeight * int(m_shown.size())));
}

// --- BillHeadSelectorBox --------------------------------------------------------------------

BillHeadSelectorBox::BillHeadSelectorBox(QString title, const BM &bm, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_bm(bm)
{
    const BillHeadRowStyle style = BillHeadRowStyle::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    m_titleLabel = plainLabel(m_title, style.titleSize, style.grey);
    m_titleLabel->setObjectName(QStringLiteral("headRowTitle"));
    column->addWidget(m_titleLabel);
    m_value = new ElidedLabel(QString(), this);
    m_value->setFont(sysFont(style.valueSize, QFont::Bold));
    m_value->setObjectName(QStringLiteral("headRowValue"));
    column->addWidget(m_value);
    refresh();
}

void BillHeadSelectorBox::setName(const QString &name)
{
    m_name = name;
    refresh();
}

QString BillHeadSelectorBox::shownText() const
{
    return m_value->text();
}

// Read from the bill at each call and not stored, so a change of status counts at the next press.
// The colour and cursor follow only when refresh runs.
bool BillHeadSelectorBox::takesInput() const
{
    return m_bm.status == 0;
}

void BillHeadSelectorBox::refresh()
{
    const BillHeadRowStyle style = BillHeadRowStyle::current();
    const bool empty = m_name.isEmpty();
    m_value->setText(empty ? tt(QStringLiteral("请选择")) : m_name);
    QPalette pal = m_value->palette();
    // Grey marks a missing value at any status; a chosen one has the accent colour while it can be
    // changed and the plain text colour after that.
    pal.setColor(QPalette::WindowText, empty ? style.grey : takesInput() ? style.accent : style.text);
    m_value->setPalette(pal);
    setCursor(takesInput() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BillHeadSelectorBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton && takesInput();
    event->setAccepted(m_pressed);
}

void BillHeadSelectorBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    // The status is tested again because the bill may have left the draft between press and
    // release.
    if (tap && takesInput())
        open();
}
