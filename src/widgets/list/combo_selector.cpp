/*
 * Runs a search box whose drop-down pages in records and hands the chosen one to the owner. A
 * change of text waits out a pause, then showComboList sets m_openWanted and starts loadList,
 * which fetches pins and a page, merges them into m_records and opens or refreshes the drop-down
 * at its end. The drop-down reads records, search text and paging state from the field and calls
 * back into it to choose, pin or load more. Loads are coroutines that can outlive the field, so
 * the code checks a life guard after waiting and before it touches members again.
 */
#include "widgets/list/combo_selector.h"

#include "model/tp_model.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/list/list_footer.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int kDropGlyph = 0xE782;
constexpr int kDropGlyphSize = 20;
constexpr int kPinGlyph = 0xE7B0;
constexpr int kPinnedGlyph = 0xE7DB;
constexpr int kPinGlyphSize = 14;
constexpr int kNotFoundGlyph = 0xE622;
constexpr int kNotFoundGlyphSize = 16;
constexpr int kGapAfterButton = 3;
constexpr int kListGap = 5;   // between the box and the drop-down
constexpr int kFooterGap = 5; // under the "没找到？" button
constexpr qreal kBoxRadius = 5;
constexpr qreal kCardRadius = 9;
constexpr int kCardGrowMs = 10;
constexpr qreal kSubTextSize = 12;
const QColor kReadOnlyText = QColor::fromRgba(0xFF333333);
const QColor kHit = QColor::fromRgba(0xFFEEA300);
// marked puts this mark around a hit and RecordRow hands the same mark to SuperRichText as a
// MarkerText; the two uses must agree or the marks are not turned into the highlight style.
const QString kHitMark = QStringLiteral("‡");

QString nameOf(const Json &record)
{
    return jsonMemberText(record, "name");
}

bool hasIntegerId(const Json &record)
{
    // The order of the tests matters: operator[] on a const record needs the key to exist, so
    // contains runs first. Callers read the id as a qint64 only after this has returned true.
    return record.is_object() && record.contains("id") && record["id"].is_number_integer();
}

// Every occurrence of the search text between hit marks, so that it is drawn highlighted.
QString marked(const QString &text, const QString &search)
{
    // QString::replace with an empty pattern matches at each position, so an empty search would
    // put marks between all the letters.
    if (search.isEmpty())
        return text;
    QString out = text;
    // The text "Anna" searched for "nn" becomes "A‡nn‡a". The comparison is case-sensitive, so a
    // pin that pinMatches found through another case is listed without a highlight.
    return out.replace(search, kHitMark + search + kHitMark);
}

// A bordered box painted behind its children.
class BorderBox : public QWidget
{
public:
    explicit BorderBox(QColor border, QWidget *parent = nullptr) : QWidget(parent), m_border(std::move(border)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        BoxDecoration d;
        d.border = BoxBorder::all(m_border);
        d.radius = CornerRadii::all(kBoxRadius);
        // Half a pixel inwards on each side puts a one-pixel line on pixel centres; on whole
        // coordinates antialiasing would spread it over two pixels and the outer half would be cut
        // off.
        paintBoxDecoration(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), d);
    }

private:
    QColor m_border;
};
} // namespace

namespace combo_detail {

// One listed record: a left-aligned button with the name, the second field under it and, for
// partners, the pin button.
class RecordRow : public QWidget
{
public:
    // The row is built once from the record, the search text and the pins of that moment and does
    // not follow later changes of them. It reads the owner's private parameters as a friend.
    RecordRow(ComboSelector *owner, Json record, QWidget *parent)
        : QWidget(parent), m_owner(owner), m_record(std::move(record))
    {
        setObjectName(QStringLiteral("comboRow"));
        setFixedHeight(ComboSelector::kRowHeight);
        setFocusPolicy(Qt::StrongFocus);
        // Makes Qt repaint the row when the mouse enters or leaves, which paintEvent needs because
        // it tests underMouse.
        setAttribute(Qt::WA_Hover);
        const QString search = owner->searchText();
        const QList<MarkerText> markers{MarkerText(kHitMark, RichTextStyle{std::nullopt, QFont::Bold, kHit})};
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 2, 6, 2);
        row->setSpacing(4);
        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        const TextStyle &nameStyle = TST::smallPrimaryBold();
        SuperRichText::Options nameOptions;
        nameOptions.style = RichTextStyle{nameStyle.size, nameStyle.weight, nameStyle.color};
        nameOptions.softWrap = false;
        nameOptions.maxLines = 1;
        nameOptions.overflow = TextOverflow::Ellipsis;
        auto *name = new SuperRichText(markers, marked(nameOf(m_record), search), nameOptions, this);
        name->setObjectName(QStringLiteral("comboRowName"));
        // The labels let mouse events through to the row, so a press on the name counts as a press
        // on the row.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addStretch();
        texts->addWidget(name);
        const QString sub = jsonMemberText(m_record, owner->m_params.subKey.toStdString());
        if (!sub.isEmpty()) {
            SuperRichText::Options subOptions = nameOptions;
            subOptions.style = RichTextStyle{kSubTextSize, QFont::Normal, currentTheme().dialog.grey};
            auto *subText = new SuperRichText(markers, marked(sub, search), subOptions, this);
            subText->setObjectName(QStringLiteral("comboRowSub"));
            subText->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(subText);
        }
        texts->addStretch();
        row->addLayout(texts, 1);
        // The id has to be an integer here because pin takes a qint64; a record without one gets a
        // row but no pin button.
        if (hasIntegerId(m_record) && owner->m_params.pinLoader) {
            const bool pinned = owner->isPinned(m_record);
            const qint64 id = m_record["id"].get<qint64>();
            ExIconButton::Params p;
            p.icon = pinned ? kPinnedGlyph : kPinGlyph;
            p.iconSize = kPinGlyphSize;
            p.color = currentTheme().dialog.grey;
            p.tooltip = pinned ? tt(QStringLiteral("右键取消置顶")) : tt(QStringLiteral("置顶"));
            // The callback holds its own guarded owner pointer and the id rather than the row, so
            // it does not depend on the row's members.
            p.onPressed = [owner = m_owner, id] {
                if (owner)
                    owner->pin(id, false);
            };
            m_pin = new ExIconButton(std::move(p), this);
            m_pin->setObjectName(QStringLiteral("comboPin"));
            m_pinned = pinned;
            m_pin->installEventFilter(this);
            row->addWidget(m_pin, 0, Qt::AlignVCenter);
        }
    }

    void activate()
    {
        if (m_owner)
            m_owner->choose(m_record);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A secondary press on a pinned record's pin takes the pin off.
        if (watched == m_pin && event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            if (m_pinned && m_owner)
                m_owner->pin(m_record["id"].get<qint64>(), true);
            // A right press is swallowed for an unpinned record too, so it reaches neither the
            // button nor the row.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        m_pressed = true;
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_pressed) {
            event->ignore();
            return;
        }
        // The state is reset and the repaint asked for before activate, because choose closes the
        // drop-down that this row belongs to; activate has to stay the last step.
        m_pressed = false;
        update();
        if (rect().contains(event->position().toPoint()))
            activate();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int k = event->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
            activate();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!(m_pressed || hasFocus() || underMouse()))
            return;
        QPainter p(this);
        p.fillRect(rect(), currentTheme().dialog.pressShade);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        update();
        QWidget::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        update();
        QWidget::focusOutEvent(event);
    }

private:
    // Becomes null when the field is destroyed; the row is a child of the drop-down and not of the
    // field, so the handlers test it before use.
    QPointer<ComboSelector> m_owner;
    Json m_record;
    ExIconButton *m_pin = nullptr;
    bool m_pinned = false;
    bool m_pressed = false;
};

// The bordered list box of an open drop-down. It is the drop-down's focus scope: the down-arrow
// key moves from it to the first row and on from row to row.
class DropDown : public BorderBox
{
public:
    // The room is the height in pixels left in the window below the box, and sync keeps the list
    // within it.
    DropDown(ComboSelector *owner, int width, int room)
        : BorderBox(currentTheme().general.divider), m_owner(owner), m_room(room)
    {
        setObjectName(QStringLiteral("comboDropDown"));
        setFocusPolicy(Qt::ClickFocus);
        setFixedWidth(width);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 1);
        m_content = new QWidget;
        m_content->setObjectName(QStringLiteral("comboRows"));
        m_rows = new QVBoxLayout(m_content);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(0);
        // The stretch goes in first and stays last: the footer is inserted at index 0 and record
        // rows at their own index, which gives records, footer, stretch. It takes up spare height
        // so that the rows stay at the top.
        m_rows->addStretch();
        if (owner->m_params.onNotFound) {
            ExIconButton::Params p;
            p.icon = kNotFoundGlyph;
            p.iconSize = kNotFoundGlyphSize;
            p.color = currentTheme().primary;
            p.text = buttonLabel(tt(QStringLiteral("没找到？")), TST::smallPrimary());
            p.padding = QMargins();
            p.height = ComboSelector::kRowHeight;
            p.infoStyle = ButtonInfoStyle::RTI;
            p.skipTraversal = false;
            p.onPressed = [owner = m_owner] {
                if (owner)
                    owner->notFound();
            };
            auto *button = new ExIconButton(std::move(p));
            button->setObjectName(QStringLiteral("comboNotFound"));
            auto *holder = new QWidget;
            auto *holderLayout = new QVBoxLayout(holder);
            holderLayout->setContentsMargins(0, 0, 0, kFooterGap);
            holderLayout->addWidget(button, 0, Qt::AlignCenter);
            m_notFound = button;
            ListFooterOptions f;
            f.endWidget = holder;
            f.height = ComboSelector::kRowHeight;
            m_footer = new ListFooter(f);
            m_footer->setObjectName(QStringLiteral("comboFooter"));
            m_rows->insertWidget(0, m_footer);
            // The arrow keys are handled in this filter, so the button needs it as the record rows
            // do; without it the focus could move down to the button but not back up.
            button->installEventFilter(this);
        }
        // The shared pan scroller: wheel step 50 and the Page keys.
        m_scroll = new MousePanScrollView(m_content, {}, this);
        m_content->setAutoFillBackground(false);
        column->addWidget(m_scroll);
        // Reaching the end of the bar asks for the next page. The test of loading and noMore keeps
        // further scroll events at the end from asking again while a page is on its way or after
        // the last one.
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (!m_owner || value < m_scroll->verticalScrollBar()->maximum())
                return;
            const PagedLoad &paging = m_owner->paging();
            if (!paging.loading && !paging.noMore)
                m_owner->loadNextPage();
        });
        sync();
    }

    // Takes the owner's records, footer state and height; records only ever grow while open.
    void sync()
    {
        const QList<Json> &records = m_owner->records();
        // Fewer records than rows means that the list was replaced, so all rows go and the loop
        // below builds them again from index 0. Otherwise the existing rows stay, and with them
        // the focus.
        if (m_recordRows.size() > records.size()) {
            qDeleteAll(m_recordRows);
            m_recordRows.clear();
        }
        for (qsizetype i = m_recordRows.size(); i < records.size(); ++i) {
            auto *row = new RecordRow(m_owner, records[i], m_content);
            row->installEventFilter(this);
            // Inserting at the record's index pushes the footer down. With 40 rows and 80 records,
            // the new rows take indexes 40 to 79 and the footer moves from 40 to 80.
            m_rows->insertWidget(int(i), row);
            m_recordRows << row;
        }
        const PagedLoad &paging = m_owner->paging();
        if (m_footer)
            m_footer->setState(paging.noMore, paging.loading, int(records.size()));
        // One row more than the records is reserved, with or without a footer. Three records want
        // (3 + 1) * 40 = 160 pixels; with a room of 100 the list gets 100 and scrolls, and with a
        // negative room it gets 0.
        const int wanted = int(records.size() + 1) * ComboSelector::kRowHeight;
        setFixedHeight(qMax(0, qMin(m_room, wanted)));
    }

    QList<QWidget *> rows() const
    {
        QList<QWidget *> out(m_recordRows.begin(), m_recordRows.end());
        if (m_footer)
            out << m_footer;
        return out;
    }

    QScrollBar *scrollBar() const { return m_scroll->verticalScrollBar(); }

    // The rows the arrow keys move between: the records, then "没找到？" while it shows.
    QList<QWidget *> focusables() const
    {
        QList<QWidget *> out(m_recordRows.begin(), m_recordRows.end());
        // isVisibleTo asks whether the button is hidden inside the drop-down, so the answer is
        // right even while the drop-down itself is not on screen yet.
        if (m_notFound && m_notFound->isVisibleTo(this))
            out << m_notFound;
        return out;
    }

    void focusFirst()
    {
        const QList<QWidget *> targets = focusables();
        if (!targets.isEmpty())
            focusOn(targets.first());
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Down) {
            focusFirst();
            return;
        }
        BorderBox::keyPressEvent(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(event)->key();
            if (k == Qt::Key_Down || k == Qt::Key_Up) {
                const QList<QWidget *> targets = focusables();
                const qsizetype at = targets.indexOf(static_cast<QWidget *>(watched));
                const qsizetype next = at + (k == Qt::Key_Down ? 1 : -1);
                // The focus stops at both ends instead of wrapping: Up on the first row gives next
                // = -1 and nothing moves. The key is consumed all the same, so it does not go on
                // to scroll the list.
                if (at >= 0 && next >= 0 && next < targets.size())
                    focusOn(targets[next]);
                return true;
            }
        }
        return BorderBox::eventFilter(watched, event);
    }

private:
    void focusOn(QWidget *target)
    {
        target->setFocus(Qt::TabFocusReason);
        m_scroll->scrollArea()->ensureWidgetVisible(target, 0, 0);
    }

    QPointer<ComboSelector> m_owner;
    int m_room;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<RecordRow *> m_recordRows;
    ListFooter *m_footer = nullptr;
    ExIconButton *m_notFound = nullptr;
    MousePanScrollView *m_scroll = nullptr;
};

} // namespace combo_detail

using combo_detail::DropDown;

ComboSelector::ComboSelector(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("comboSelector"));
    setFixedSize(currentTheme().page.headFieldWidth, kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_params.title) {
        m_params.title->setParent(this);
        row->addWidget(m_params.title);
    }

    m_input = new BorderBox(currentTheme().dialog.outline, this);
    m_input->setObjectName(QStringLiteral("comboInput"));
    auto *inputRow = new QHBoxLayout(m_input);
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->setSpacing(0);
    const TextStyle &style = TST::smallPrimary();
    TextEditor::Params p;
    p.initialText = m_params.valueText.value_or(QString());
    p.font = style.font();
    p.textColor = m_params.editable ? style.color : kReadOnlyText;
    p.showClear = false;
    p.selectAllOnFocus = true;
    p.textInputAction = TextInputAction::Next;
    p.contentPadding = QMargins(6, 0, 2, 0);
    p.onChange = [this](const QString &text) { textChanged(text); };
    p.onSubmit = [this](const QString &) { submitted(); }; // runs on by itself
    m_editor = new TextEditor(std::move(p), m_input);
    m_editor->setObjectName(QStringLiteral("comboEditor"));
    // The filter sits on the editor's inner field, since eventFilter looks for the down-arrow key
    // there.
    m_editor->field()->installEventFilter(this);
    inputRow->addWidget(m_editor, 1);

    ExIconButton::Params b;
    b.icon = kDropGlyph;
    b.iconSize = kDropGlyphSize;
    b.padding = QMargins();
    b.iconPadding = QMargins();
    b.color = currentTheme().dialog.grey;
    b.skipTraversal = true;
    // The button lists records without a filter, whatever the box holds: the loader is asked with
    // an empty search text, and pinMatches accepts all pins because any text contains the empty
    // one.
    b.onPressed = [this] {
        m_searchText.clear();
        showComboList();
    };
    m_dropButton = new ExIconButton(std::move(b), m_input);
    m_dropButton->setObjectName(QStringLiteral("comboDropButton"));
    inputRow->addWidget(m_dropButton, 0, Qt::AlignVCenter);
    inputRow->addSpacing(kGapAfterButton);
    row->addWidget(m_input, 1);
    setFocusProxy(m_editor);
}

ComboSelector::~ComboSelector()
{
    // A submitted that still waits is woken with false instead of being left suspended. The value
    // matters because m_life is still intact while this body runs, so the life check alone would
    // not stop it.
    for (DialogOutcome<bool> waiter : std::exchange(m_settleWaiters, {}))
        waiter.settle(false);
    // The drop-down lives in the window, not in the field.
    m_overlay.close();
}

void ComboSelector::setValueText(const std::optional<QString> &valueText)
{
    m_params.valueText = valueText;
    const QString value = valueText.value_or(QString());
    if (m_editor->text() != value)
        m_editor->setText(value);
}

QString ComboSelector::text() const
{
    return m_editor->text();
}

QWidget *ComboSelector::dropDown() const
{
    // The list counts as open only while the overlay has a panel, so m_dropDown is not handed out
    // on its own.
    return m_overlay.panel() ? m_dropDown.data() : nullptr;
}

QList<QWidget *> ComboSelector::dropDownRows() const
{
    // The cast holds because openDropDown is the one place that sets m_dropDown to a widget, and
    // that widget is a DropDown.
    auto *dd = static_cast<DropDown *>(dropDown());
    return dd ? dd->rows() : QList<QWidget *>{};
}

QScrollBar *ComboSelector::dropDownScrollBar() const
{
    auto *dd = static_cast<DropDown *>(dropDown());
    return dd ? dd->scrollBar() : nullptr;
}

bool ComboSelector::isPinned(const Json &record) const
{
    if (!hasIntegerId(record))
        return false;
    for (const Json &pin : m_pins)
        if (hasIntegerId(pin) && pin["id"] == record["id"])
            return true;
    return false;
}

bool ComboSelector::pinMatches(const Json &pin) const
{
    // The pin loader takes no search text, so the pins are filtered here, on name and second key
    // and without regard to case: "an" finds "Anna" because "ANNA" contains "AN".
    const QString search = m_searchText.toUpper();
    return jsonMemberText(pin, m_params.subKey.toStdString()).toUpper().contains(search) ||
           nameOf(pin).toUpper().contains(search);
}

QCoro::Task<void> ComboSelector::loadList(bool reset)
{
    // Without a page number there is nothing to do now. This happens when a load is already
    // running, and the caller then gets control back before the records are in.
    const std::optional<int> page = m_paging.start(reset);
    if (!page)
        co_return;
    const Alive alive = m_life.watch();
    if (reset && m_params.pinLoader) {
        // The pins come before the page because isPinned needs them to take pinned records out of
        // it. An answer without a value counts as no pins.
        std::optional<QList<Json>> pins = co_await m_params.pinLoader();
        if (!alive)
            co_return;
        m_pins = pins.value_or(QList<Json>{});
    }
    std::optional<QList<Json>> answer;
    // A reset asked for while the pins came makes this page stale before it is asked.
    if (!m_paging.resetWanted() && m_params.loader) {
        // Lets the footer of an open list show the state of the load that is about to wait.
        refreshDropDown();
        answer = co_await m_params.loader(*page, kPageSize, m_searchText);
        if (!alive)
            co_return;
    }
    // When this is false the answer is dropped whole and the earlier records stay. The old records
    // are cleared here and not before the request, so an open list keeps its rows while the new
    // page is on its way.
    if (m_paging.arrived()) {
        if (reset) {
            m_records.clear();
            for (const Json &pin : m_pins)
                if (pinMatches(pin))
                    m_records << pin;
        }
        if (!answer) {
            m_paging.noMore = true;
        } else {
            // Pinned records are listed at the head only; the ones removed here still count
            // towards a full page.
            const qsizetype received = answer->size();
            for (const Json &record : *answer)
                if (!isPinned(record))
                    m_records << record;
            // If 40 records arrive and 2 of them are pinned, 38 are added but 40 are counted.
            // Counting 38 would make a full page look short.
            m_paging.advance(int(received));
        }
    }
    // The nested load does the opening, the refresh and the waking of waiters, so this one returns
    // without doing them for records that are already out of date.
    if (m_paging.takeReset()) {
        co_await loadList(true);
        co_return;
    }
    if (std::exchange(m_openWanted, false))
        openDropDown();
    else
        refreshDropDown();
    // The waiters are moved out of the member first, so the loop runs over its own list whatever a
    // resumed submitted does to the field.
    if (m_paging.settled())
        for (DialogOutcome<bool> waiter : std::exchange(m_settleWaiters, {}))
            waiter.settle(true);
}

QCoro::Task<void> ComboSelector::showComboList()
{
    m_openWanted = true;
    // When a load runs, this reset is remembered and the load that ends it opens the list.
    co_await loadList(true);
}

QCoro::Task<void> ComboSelector::loadNextPage()
{
    co_await loadList(false);
}

void ComboSelector::openDropDown()
{
    closeComboList();
    // A load can end after the field was hidden. hideEvent has closed the list by then, and this
    // test keeps it from opening again.
    if (!isVisible())
        return;
    QWidget *window = this->window();
    const QPoint corner = m_input->mapToGlobal(QPoint(0, m_input->height() + kListGap));
    // The corner is in global coordinates and has to be mapped into the window first. In a window
    // 800 high with the corner at y = 600, 200 pixels are left, which is five rows.
    const int room = window->height() - window->mapFromGlobal(corner).y();
    auto *dd = new DropDown(this, m_input->width(), room);
    m_dropDown = dd;
    OverlayEntrySheet::Options o;
    o.borderRadius = kCardRadius;
    o.shadowColor = currentTheme().general.shadow;
    o.durationMs = kCardGrowMs;
    m_overlay.show(dd, this, corner, o);
}

void ComboSelector::refreshDropDown()
{
    auto *dd = static_cast<DropDown *>(dropDown());
    if (!dd)
        return;
    dd->sync();
    // sync may have changed the fixed height of the list, so the card around it has to take its
    // new size.
    if (QWidget *card = m_overlay.panel())
        card->adjustSize();
}

// May be called when nothing is open, as openDropDown and hideEvent do. Clearing the pointer makes
// dropDown report closed at once.
void ComboSelector::closeComboList()
{
    m_overlay.close();
    m_dropDown = nullptr;
}

void ComboSelector::textChanged(const QString &text)
{
    if (text.isEmpty()) {
        // The searches still waiting are for text that is gone.
        dropPendingChanges();
        m_searchText.clear();
        if (m_params.onClear)
            m_params.onClear();
        showComboList();
        return;
    }
    // Each change starts a timer of its own, and the one that brings the count to 0 searches. Keys
    // at 0, 100 and 200 ms end their pauses at 300, 400 and 500 ms; the count goes 3, 2, 1, 0 and
    // only the last text is searched.
    ++m_pendingChanges;
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("comboSearchPause"));
    timer->setSingleShot(true);
    timer->setInterval(kSearchDelayMs);
    m_pauses << timer;
    connect(timer, &QTimer::timeout, this, [this, timer, text] {
        m_pauses.removeOne(timer);
        timer->deleteLater();
        if (--m_pendingChanges == 0 && isVisible()) {
            m_searchText = text;
            showComboList();
        }
    });
    timer->start();
}

void ComboSelector::dropPendingChanges()
{
    for (QTimer *timer : std::as_const(m_pauses)) {
        // deleteLater waits for the event loop, so the timer is stopped first or it could still
        // fire and lower a count that has been set back to 0.
        timer->stop();
        timer->deleteLater();
    }
    m_pauses.clear();
    m_pendingChanges = 0;
}

QCoro::Task<void> ComboSelector::submitted()
{
    const Alive alive = m_life.watch();
    // Enter picks from the search of what the box holds now, and the list stays shut.
    m_openWanted = false;
    if (m_pendingChanges > 0) {
        // The pause after the last keystroke still runs: its search runs now instead.
        dropPendingChanges();
        m_searchText = m_editor->text();
        // When another load is running this returns at once with the reset remembered, and the
        // wait below then covers it.
        co_await loadList(true);
        if (!alive)
            co_return;
    }
    if (!m_paging.settled()) {
        // A load runs (or one waits behind it): its records are the ones to pick from.
        DialogOutcome<bool> done;
        // The list keeps a copy that must share its outcome with done: loadList settles the copy,
        // and the next line waits on done.
        m_settleWaiters.append(done);
        const bool settled = co_await done.result();
        if (!alive || !settled)
            co_return;
        // Typing or the drop button may have asked for an opening during the wait, so the wish is
        // cleared a second time.
        m_openWanted = false;
    }
    closeComboList();
    // The field may have handed the focus on meanwhile; only a focus still here is taken away.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        takeFocusAway();
    // Enter picks when there is exactly one record, pins included. With none or several the box
    // keeps the typed text and onSelect is not called.
    if (m_records.size() != 1)
        co_return;
    // A copy, because onSelect may start a load that replaces m_records while the record is still
    // in use.
    const Json record = m_records.first();
    m_editor->setText(nameOf(record));
    if (m_params.onSelect)
        m_params.onSelect(record);
}

void ComboSelector::choose(const Json &record)
{
    const Json chosen = record; // the row that holds it goes with the drop-down
    closeComboList();
    takeFocusAway();
    // The text is set before onSelect runs, so an owner that calls text() from there reads the
    // chosen name.
    m_editor->setText(nameOf(chosen));
    if (m_params.onSelect)
        m_params.onSelect(chosen);
}

QCoro::Task<void> ComboSelector::notFound()
{
    closeComboList();
    // The typed text is passed on only when the search found nothing: "Foo" with no records gives
    // "Foo", with three records it gives an empty string.
    const QString text = m_records.isEmpty() ? m_editor->text() : QString();
    if (!m_params.onNotFound)
        co_return;
    const Alive alive = m_life.watch();
    co_await m_params.onNotFound(text);
    if (alive)
        update();
}

QCoro::Task<void> ComboSelector::pin(qint64 id, bool remove)
{
    const Alive alive = m_life.watch();
    // The changed pins show at the next opening, whatever the server then reports.
    if (remove)
        co_await TpModel::removeTopTp(id);
    else
        co_await TpModel::setTopTp(id);
    // m_pins is not changed here. Closing the list is enough, because it opens again only through
    // a reset load, and that asks the pin loader anew.
    if (alive)
        closeComboList();
}

void ComboSelector::downKey()
{
    if (auto *dd = static_cast<DropDown *>(dropDown())) {
        // The drop-down takes the focus first, so it has the keys even when there is no row for
        // focusFirst to move to.
        dd->setFocus(Qt::OtherFocusReason);
        dd->focusFirst();
        return;
    }
    downKeyClosed();
}

QCoro::Task<void> ComboSelector::downKeyClosed()
{
    const Alive alive = m_life.watch();
    // This can return before the list is open, when another load was already running; the timer
    // below therefore looks the drop-down up again instead of assuming one.
    co_await showComboList();
    if (!alive)
        co_return;
    QTimer::singleShot(m_params.focusDelayMs, this, [this] {
        if (QWidget *dd = dropDown())
            dd->setFocus(Qt::OtherFocusReason);
    });
}

bool ComboSelector::eventFilter(QObject *watched, QEvent *event)
{
    // The down-arrow key opens the list or moves into it. Its release is left alone: it comes
    // while the list it opened is still loading and would only ask for the same page again.
    if (watched == m_editor->field() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        downKey();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ComboSelector::hideEvent(QHideEvent *event)
{
    // The list stands in the window, so a field that goes out of sight closes it itself.
    closeComboList();
    QWidget::hideEvent(event);
}
