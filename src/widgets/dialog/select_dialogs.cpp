/*
 * Asks the user for bill types, a specification, price levels or home blocks, and opens a drawer
 * around a given widget. Each entry point is a coroutine: it builds the widgets, waits for the
 * dialog, sheet or route to end, and turns what comes back into its answer. Where the buttons
 * built here close their own dialog, they do so with a QVariant; an invalid one means that nothing
 * was answered and becomes nullopt. The choices come from the lists shared in Firm, and the block
 * rows write their ticks straight to those records, before the order is confirmed.
 */
#include "widgets/dialog/select_dialogs.h"

#include "model/firm.h"
#include "model/price_level_model.h"
#include "model/user_rights.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/wrap_layout.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Layouting;

namespace {

constexpr int kCheckGlyph = 0xE61A;
constexpr int kCloseGlyph = 0xE620;
// As narrow as a simple dialog gets, so that its prompts keep to a line or two.
constexpr int kSimpleDialogMinWidth = 280;

// ---- bill types as chips

// The chips of every configured bill type, redrawn after every tap; keeps the chosen ids in
// choosing order.
class BillTypeChips : public QWidget
{
public:
    // Ids without a configured bill type get no chip but stay in the list, since only a tap
    // changes it.
    explicit BillTypeChips(QList<qint64> chosen) : m_chosen(std::move(chosen))
    {
        m_wrap = new WrapLayout(10, 10, this);
        rebuild();
    }

    const QList<qint64> &chosen() const { return m_chosen; }

private:
    // An id chosen again goes to the end: from 4, 1 a tap on 5 gives 4, 1, 5, a tap on 4 then
    // leaves 1, 5, and one more on 4 gives 1, 5, 4. removeAll also takes out duplicates that the
    // caller passed in.
    void tap(qint64 typeId)
    {
        if (m_chosen.contains(typeId))
            m_chosen.removeAll(typeId);
        else
            m_chosen.append(typeId);
        rebuild();
    }

    void rebuild()
    {
        // The tapped chip is still in its own press handler: the old chips go later.
        while (QLayoutItem *item = m_wrap->takeAt(0)) {
            if (QWidget *w = item->widget()) {
                // The new chips take the same object names at once. Clearing the old name keeps a
                // lookup by name from finding a chip that is only waiting to be deleted.
                w->setObjectName(QString());
                w->hide();
                w->deleteLater();
            }
            // takeAt hands over the layout item, and deleting that does not delete its widget, so
            // the two are freed separately.
            delete item;
        }
        const auto &s = currentTheme().dialog;
        for (auto it = Firm::billConfigList.cbegin(); it != Firm::billConfigList.cend(); ++it) {
            const qint64 typeId = it.key();
            if (typeId == 0)
                continue;
            const bool chosen = m_chosen.contains(typeId);
            ExButton::Params p;
            p.text = it->typeName.value_or(QString());
            p.style = chosen ? TST::smallPrimary() : TextStyle{13, QFont::Normal, s.grey};
            p.color = chosen ? s.chipChosenFill : s.chipFill;
            p.borderColor = chosen ? s.primary : s.chipBorder;
            p.width = 90;
            p.height = 32;
            // Captures the id and not the iterator: the press comes long after this loop, when the
            // list may have changed.
            p.onPressed = [this, typeId] { tap(typeId); };
            auto *chip = new ExButton(p, this);
            chip->setObjectName(QStringLiteral("billTypeChip%1").arg(typeId));
            chip->setProperty("chosen", chosen);
            m_wrap->addWidget(chip);
        }
    }

    QList<qint64> m_chosen;
    WrapLayout *m_wrap = nullptr;
};

// ---- bill types by class

// The bill types offered in the phone bill list's type sheet.
const QList<qint64> kOfferedTypes{4, 5, 1, 2, 8, 9, 10, 12, 7, 11, 19, 3, 6, 14, 13, 16, 15, 17, 18};

// ---- home blocks

constexpr int kHandleGlyph = 0xE7CC;

// One home block in the chooser: its tick, its title and the handle it is dragged by. A tap
// beside the handle ticks or unticks the firm's own record at once.
class BlockRow : public QWidget
{
public:
    // Takes a position in Firm::blockList, not in the sheet. The row keeps it however the rows are
    // reordered, so the confirmed order can be read back as positions in that list.
    BlockRow(qsizetype blockIndex, QList<qint64> fixedIds) : m_blockIndex(blockIndex), m_fixedIds(std::move(fixedIds))
    {
        const auto &s = currentTheme().dialog;
        m_tick = new ExIcon(kCheckGlyph, 20, s.primary);
        // Takes the place of the hidden tick, so the title does not shift when the row is ticked
        // or unticked.
        m_tickGap = new QWidget;
        m_tickGap->setFixedSize(20, 20);
        m_title = new QLabel;
        m_title->setTextFormat(Qt::PlainText);
        m_handle = new ExIcon(kHandleGlyph, 16);
        m_handle->setObjectName(QStringLiteral("blockHandle"));
        m_handle->setCursor(Qt::OpenHandCursor);
        // Keeps the pan scrolling around a long list from taking a drag that starts on the handle.
        m_handle->setProperty(MousePanScroll::kOwnsDrag, true);
        Row{Margins{15, 15, 15, 15}, m_tick, m_tickGap, Space{10}, flex(1, m_title), m_handle}.attachTo(this);
        refresh();
    }

    QWidget *handle() const { return m_handle; }
    qsizetype blockIndex() const { return m_blockIndex; }
    // The firm's record; nullptr once the firm's list changed under the chooser.
    BlockData *block() const
    {
        // Looked up at each call, because a stored pointer would dangle once the list reallocates.
        // Callers must handle nullptr, which comes when the list has become too short for this
        // position.
        return m_blockIndex < Firm::blockList.size() ? &Firm::blockList[m_blockIndex] : nullptr;
    }

    void refresh()
    {
        const BlockData *b = block();
        // A block counts as shown when sortId holds a value, 0 included; an empty sortId means
        // unticked.
        const bool shown = b && b->sortId.has_value();
        m_tick->setVisible(shown);
        m_tickGap->setVisible(!shown);
        // With no record the row stays in place, unticked and with an empty title.
        m_title->setText(b ? b->title.value_or(QString()) : QString());
        const TextStyle style =
            shown ? TST::smallPrimaryBold() : TextStyle{13, QFont::Normal, currentTheme().dialog.grey};
        m_title->setFont(style.font());
        QPalette pal = m_title->palette();
        pal.setColor(QPalette::WindowText, style.color);
        m_title->setPalette(pal);
        setProperty("shown", shown);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &s = currentTheme().dialog;
        QPainter p(this);
        p.fillRect(rect(), s.card);
        p.fillRect(QRect(0, height() - 1, width(), 1), s.divider);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Presses on the handle do not arrive here, because BlockList filters them out first.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the row and released outside it is no tap.
        const bool tapped = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        BlockData *b = block();
        if (!tapped || !b)
            return;
        // A fixed block can be ticked but not unticked, as the refusal applies only while sortId
        // is set. A block without an id is never treated as fixed.
        if (b->sortId && b->id && m_fixedIds.contains(*b->id)) {
            uiToast(tt(QStringLiteral("此组件不能取消")));
            return;
        }
        // The 0 set here only marks the block as shown; its real position is written when the
        // order is confirmed.
        if (b->sortId)
            b->sortId.reset();
        else
            b->sortId = 0;
        refresh();
    }

private:
    qsizetype m_blockIndex;
    QList<qint64> m_fixedIds;
    ExIcon *m_tick = nullptr;
    QWidget *m_tickGap = nullptr;
    QLabel *m_title = nullptr;
    ExIcon *m_handle = nullptr;
    bool m_pressed = false;
};

// The chooser's rows in the order shown; a row dragged by its handle and dropped moves there.
class BlockList : public QWidget
{
public:
    BlockList(const QList<qsizetype> &blockIndexes, const QList<qint64> &fixedIds)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        for (qsizetype index : blockIndexes) {
            auto *row = new BlockRow(index, fixedIds);
            row->setObjectName(QStringLiteral("blockRow"));
            // The list handles the drags itself, because moving a row needs the geometry of all
            // the others.
            row->handle()->installEventFilter(this);
            m_rows.append(row);
            m_column->addWidget(row);
        }
    }

    const QList<BlockRow *> &rows() const { return m_rows; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *handle = qobject_cast<QWidget *>(watched);
        if (!handle)
            return false;
        switch (event->type()) {
        // Qt reports the second of two quick presses as a double click; without that case a drag
        // begun right after another click would not start.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Reset first, so that pressing another button during a drag cancels it.
            m_dragFrom = -1;
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                for (int i = 0; i < m_rows.size(); ++i)
                    if (m_rows[i]->handle() == handle)
                        m_dragFrom = i;
            // Returning true keeps the event from the handle and the row under it, so a drag does
            // not also count as a tap that ticks the block.
            return true;
        case QEvent::MouseMove:
            // Nothing moves while the mouse does; the row changes place on the drop.
            return true;
        case QEvent::MouseButtonRelease: {
            if (m_dragFrom < 0)
                return true;
            // The event's position is relative to the handle while the rows' geometry is relative
            // to this list, so it is mapped before the two are compared. A drop above the list
            // counts 0 rows, one below it counts them all.
            const int y = handle->mapTo(this, static_cast<QMouseEvent *>(event)->position().toPoint()).y();
            // The gap the row is dropped in, counted over the rows as they stand before it leaves.
            int to = 0;
            // Rows A, B, C, D, each 50 high, have their centres near 25, 75, 125 and 175. Dropping
            // A at y = 130 counts three of them, which is the gap between C and D.
            for (const BlockRow *r : std::as_const(m_rows))
                if (r->geometry().center().y() < y)
                    ++to;
            reorder(m_dragFrom, to);
            m_dragFrom = -1;
            return true;
        }
        default:
            return false;
        }
    }

private:
    // The target is a gap counted before the move. Taking out a row above that gap shifts the
    // later ones up by one, hence the decrement: A moved from 0 to gap 3 goes in at index 2 and
    // gives B, C, A, D. Dropping into the gap just below the row puts it back where it was.
    void reorder(int from, int to)
    {
        if (to == from)
            return;
        if (from < to)
            --to;
        // The list and the layout must change together: the confirmed order is read from m_rows,
        // while the user sees the layout's order. Both hold just the rows, so one index serves for
        // both. removeWidget leaves the row alive and still a child, ready to be inserted again.
        BlockRow *moved = m_rows.takeAt(from);
        m_rows.insert(to, moved);
        m_column->removeWidget(moved);
        m_column->insertWidget(to, moved);
    }

    QList<BlockRow *> m_rows;
    QVBoxLayout *m_column = nullptr;
    int m_dragFrom = -1;
};

// ---- the drawer

// A see-through page over the screen beneath, which the route's barrier dims: a strip on the left
// whose tap goes back, and the drawer holding the caller's content in the rest.
class DrawerPage : public QWidget
{
public:
    static constexpr int kStripWidth = 60;

    explicit DrawerPage(QWidget *child)
    {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        auto *strip = new QWidget;
        strip->setObjectName(QStringLiteral("drawerStrip"));
        strip->setFixedWidth(kStripWidth);
        // Lets presses on the strip through to the page, which tells strip from drawer by the x
        // position.
        strip->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *drawer = new QWidget;
        drawer->setObjectName(QStringLiteral("drawer"));
        Column{child}.attachTo(drawer);
        m_drawer = drawer;
        Row{strip, flex(1, drawer)}.attachTo(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &theme = currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = theme.components.drawerRadius;
        const QRectF d = QRectF(m_drawer->geometry());
        // Rounded where it meets the dimmed strip, square along the window's edge.
        p.setPen(Qt::NoPen);
        p.setBrush(theme.components.drawerBackground);
        p.drawRoundedRect(d, r, r);
        // This fill starts one radius in from the left and covers the rounded right corners. With
        // a radius of 12 and a drawer from 60 to 400 it runs from 72 to 400, so only the left
        // corners stay round.
        p.fillRect(d.adjusted(r, 0, 0, 0), theme.components.drawerBackground);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Presses inside the drawer that its content leaves reach here too; only the strip closes.
        if (event->button() == Qt::LeftButton && event->position().x() < kStripWidth) {
            event->accept();
            m_stripPressed = true;
            return;
        }
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Both ends of the tap must lie on the strip: a press there that is released over the
        // drawer does not go back.
        const bool tapped =
            m_stripPressed && rect().contains(event->position().toPoint()) && event->position().x() < kStripWidth;
        m_stripPressed = false;
        if (tapped)
            Routes::inst().back();
    }

private:
    QWidget *m_drawer = nullptr;
    bool m_stripPressed = false;
};

} // namespace

// Lets several bill types be chosen and returns them in choosing order. Nullopt means cancelled,
// dismissed or no root window; saving with nothing chosen gives an empty list instead, so callers
// must tell the two apart.
QCoro::Task<std::optional<QList<qint64>>> showSelectBillTypeDialog(QList<qint64> typeIds)
{
    if (!DialogEnv::root())
        co_return std::nullopt;
    ToastHost::dismissAll();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("selectBillTypeDialog"));
    // The dialog's own insets of 10 are inside the content; in the phone layout it takes its
    // natural width.
    if (DialogEnv::desktopMode())
        content->setFixedWidth(520);
    auto *heading = makeDialogText(tt(QStringLiteral("请选择单据类型")), 13.6, QFont::Bold);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *chips = new BillTypeChips(typeIds);
    chips->setObjectName(QStringLiteral("billTypeChips"));
    SaveAndCancel::Params buttons;
    buttons.height = 36;
    buttons.onCancel = [content] { popDialog(content); };
    buttons.onSave = [content, chips] {
        // The ids travel as a QVariantList, which is a valid QVariant even when empty; that is
        // what separates saving an empty choice from cancelling.
        QVariantList ids;
        for (qint64 id : chips->chosen())
            ids.append(id);
        popDialog(content, ids);
    };
    auto *saveAndCancel = new SaveAndCancel(buttons);
    saveAndCancel->setObjectName(QStringLiteral("billTypeButtons"));
    Column{Margins{10, 10, 10, 10}, heading, Space{10}, chips, Space{15}, saveAndCancel, Space{15}}.attachTo(content);

    const QVariant result = co_await showCustomDialog(content, {.barrierDismissible = true});
    if (!result.isValid())
        co_return std::nullopt;
    QList<qint64> ids;
    for (const QVariant &id : result.toList())
        ids.append(id.toLongLong());
    co_return ids;
}

// Asks for a specification name and, for unit type 3 without defSpec, for the conversion rate as
// well. Nullopt means that the dialog closed without an answer or that there is no root window.
QCoro::Task<std::optional<SpecInputAnswer>> showSpecInputDialog(QString unitName, QString specName, double unitRate,
                                                                int unitType, SpecInputArgs args)
{
    if (!DialogEnv::root())
        co_return std::nullopt;
    const bool rateMode = unitType == 3 && !args.defSpec;
    const auto &s = currentTheme().dialog;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("specInputDialog"));
    content->setMinimumWidth(kSimpleDialogMinWidth);

    const QString example =
        rateMode ? tt(QStringLiteral("例如：件，箱等"))
                 : tt(QStringLiteral("例如")) + tt(QStringLiteral("：")) + QStringLiteral("20ml，100ml，50*50");
    auto *prompt =
        makeDialogText(tt(QStringLiteral("请输入规格名称")) + tt(QStringLiteral("：")) + example, 13.6, QFont::Normal);
    prompt->setWordWrap(true);

    TextEditor::Params nameParams;
    nameParams.initialText = specName;
    nameParams.autofocus = true;
    nameParams.selectAllOnFocus = true;
    nameParams.height = 40;
    nameParams.fillColor = s.scaffoldBackground;
    nameParams.textAlign = Qt::AlignCenter;
    nameParams.font = sysFont(14.2);
    // Next goes with an Enter that moves on to the rate field, Done with one that answers at once.
    nameParams.textInputAction = rateMode ? TextInputAction::Next : TextInputAction::Done;
    // Enter's answer is wired once the rate field exists.
    auto onNameSubmit = std::make_shared<std::function<void()>>();
    // The closure holds the shared slot and not the function in it, so whatever is put there later
    // is what runs. Until then the slot is empty, and calling it untested would throw.
    nameParams.onSubmit = [onNameSubmit](const QString &) {
        if (*onNameSubmit)
            (*onNameSubmit)();
    };
    auto *name = new TextEditor(nameParams);
    name->setObjectName(QStringLiteral("specName"));

    // Outside rate mode the rate is not shown and comes back as given.
    const QString rateText = numToStr(unitRate);
    // Stays nullptr outside rate mode; the handlers below use that as their test for the mode.
    TextEditor *rate = nullptr;
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addSpacing(5);
    rows->addWidget(prompt);
    rows->addSpacing(10);
    rows->addWidget(name);
    rows->addSpacing(10);
    if (rateMode) {
        auto *ratePrompt =
            makeDialogText(ttArgs(QStringLiteral("输入单位换算倍数，例如几%s"), {unitName}), 13.6, QFont::Normal);
        ratePrompt->setWordWrap(true);
        TextEditor::Params rateParams;
        rateParams.initialText = rateText;
        rateParams.keyboardType = KeyboardType::number(true, false);
        rateParams.decimalLength = 4;
        rateParams.maxLength = 7;
        rateParams.height = 40;
        rateParams.fillColor = s.scaffoldBackground;
        rateParams.textAlign = Qt::AlignCenter;
        rateParams.font = sysFont(14.2);
        rate = new TextEditor(rateParams);
        rate->setObjectName(QStringLiteral("specRate"));
        rows->addWidget(ratePrompt);
        rows->addSpacing(10);
        rows->addWidget(rate);
        rows->addSpacing(10);
    }

    // The answer is taken from the fields as the dialog closes.
    auto answer = [name, rate, rateText] {
        // Must run before popDialog, while the fields still exist; both callers build the answer
        // as its argument. A name typed as " 20ml " becomes "20ml". Without a rate field, the text
        // made from unitRate is turned back into a number.
        QVariantMap map;
        map.insert(QStringLiteral("name"), name->text().trimmed());
        map.insert(QStringLiteral("unit_rate"), strToDouble(rate ? rate->text() : rateText));
        return QVariant(map);
    };
    ExIconButton::Params closeParams;
    closeParams.icon = kCloseGlyph;
    closeParams.iconSize = 18;
    closeParams.height = 50;
    closeParams.onPressed = [content] { popDialog(content); };
    auto *close = new ExIconButton(closeParams);
    close->setObjectName(QStringLiteral("specClose"));
    ExIconButton::Params confirmParams;
    confirmParams.icon = kCheckGlyph;
    confirmParams.iconSize = 24;
    confirmParams.height = 50;
    confirmParams.onPressed = [content, name, rate, answer] {
        // An empty rate only brings up the toast and leaves the dialog open for another try.
        if (rate && rate->text().trimmed().isEmpty()) {
            uiToast(tt(QStringLiteral("换算倍数不能为空！")));
            return;
        }
        // The substitute is written into the field because the answer reads the name from there.
        if (name->text().isEmpty())
            name->setText(QStringLiteral("1"));
        popDialog(content, answer());
    };
    auto *confirm = new ExIconButton(confirmParams);
    confirm->setObjectName(QStringLiteral("specConfirm"));
    *onNameSubmit = [content, rate, answer] {
        // In rate mode the name is only half of the answer, so Enter goes on to the rate and
        // leaves the closing to the confirm button.
        if (rate)
            rate->focusField();
        else
            popDialog(content, answer());
    };

    auto *buttons = Row{flex(1, close), makeDivider(Qt::Vertical), flex(1, confirm)}.emerge();
    buttons->setFixedHeight(50);
    Column{Row{Margins{20, 10, 20, 0}, rows}, makeDivider(Qt::Horizontal), buttons}.attachTo(content);

    const QVariant result = co_await showCustomDialog(content, {.barrierDismissible = true});
    if (!result.isValid())
        co_return std::nullopt;
    const QVariantMap map = result.toMap();
    co_return SpecInputAnswer{map.value(QStringLiteral("name")).toString(),
                              map.value(QStringLiteral("unit_rate")).toDouble()};
}

// Answers with a single type, a whole class or all types. An outer nullopt means that nothing was
// chosen or that there is no root window, while a list holding one nullopt means all types. A tap
// on type 4 gives a list with just 4.
QCoro::Task<std::optional<QList<std::optional<qint64>>>> showBillTypeDialog(BillTypeDialogArgs args)
{
    if (!DialogEnv::root())
        co_return std::nullopt;
    const auto &s = currentTheme().dialog;
    const QString all = tt(QStringLiteral("全部类型"));
    // A class none of whose types is offered (the opening balances) is no group to choose from.
    QStringList classes{all};
    // A class enters at its first offered type, so the groups follow the order of billConfigList;
    // the order inside kOfferedTypes plays no part.
    for (auto it = Firm::billConfigList.cbegin(); it != Firm::billConfigList.cend(); ++it) {
        const QString name = it->className.value_or(QString());
        if (kOfferedTypes.contains(it.key()) && !classes.contains(name))
            classes.append(name);
    }

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("billTypeDialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(0);
    for (const QString &cls : std::as_const(classes)) {
        if (args.selectClass) {
            ExIconButton::Params p;
            p.text = makeDialogText(cls, 13.6, QFont::Bold);
            p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            // The ids are gathered at the tap and from the whole class, so they can include types
            // that have no button in this sheet.
            p.onPressed = [content, cls, all] {
                QVariantList ids;
                if (cls == all) {
                    // An invalid QVariant inside the list stands for all types; the unpacking
                    // after the wait turns it into nullopt. The list around it is valid, so the
                    // answer is not taken for a dismissal.
                    ids.append(QVariant());
                } else {
                    for (auto it = Firm::billConfigList.cbegin(); it != Firm::billConfigList.cend(); ++it)
                        if (it->className.value_or(QString()) == cls)
                            ids.append(it.key());
                }
                popDialog(content, ids);
            };
            auto *header = new ExIconButton(p);
            header->setObjectName(QStringLiteral("billClassHeader"));
            header->setProperty("className", cls);
            column->addWidget(header, 0, Qt::AlignLeft);
        } else if (cls != all) {
            // Without selectClass the headings are plain text that answers nothing, and the entry
            // for all types gets no heading.
            auto *header = makeDialogText(cls, 13.6, QFont::Bold);
            header->setObjectName(QStringLiteral("billClassName"));
            column->addWidget(header, 0, Qt::AlignLeft);
        }
        column->addSpacing(5);
        auto *types = new QWidget;
        auto *wrap = new WrapLayout(10, 10, types);
        for (auto it = Firm::billConfigList.cbegin(); it != Firm::billConfigList.cend(); ++it) {
            const qint64 typeId = it.key();
            if (it->className.value_or(QString()) != cls || !kOfferedTypes.contains(typeId))
                continue;
            ExButton::Params p;
            p.text = it->typeName.value_or(QString());
            p.style = TextStyle{13, QFont::Normal, s.text};
            p.color = s.canvas;
            p.borderColor = Qt::transparent;
            p.radius = 6;
            p.width = 100;
            p.height = 40;
            p.onPressed = [content, typeId] { popDialog(content, QVariantList{typeId}); };
            auto *button = new ExButton(p);
            button->setObjectName(QStringLiteral("billTypeButton%1").arg(typeId));
            wrap->addWidget(button);
        }
        column->addWidget(types);
        column->addSpacing(5);
    }

    const QVariant result = co_await showBottomWidget(content);
    if (!result.isValid())
        co_return std::nullopt;
    QList<std::optional<qint64>> answer;
    for (const QVariant &id : result.toList())
        answer.append(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    co_return answer;
}

// Lets the user choose price levels in a sheet, and add or edit them there. A sheet closed without
// an answer gives an empty list, not a nullopt as in the dialogs above.
QCoro::Task<QList<PriceLevelData>> selectPriceLevel(SelectPriceLevelArgs args)
{
    QList<PriceLevelData> levels;
    // Cost levels are left out of a separate list; the firm's own stays as it is.
    for (const PriceLevelData &level : std::as_const(Firm::priceLevelList))
        if (!UserRights::isCostLevel(level))
            levels.append(level);

    SheetStyle style;
    style.crossCount = 1;
    style.itemHeight = 60;
    style.multiSelect = args.multiSelect;
    style.noBottomGap = true;
    style.isAdd = true;
    style.isEdit = true;
    style.addAtBottom = false;
    style.title = QString();
    style.showClear = false;
    style.padding = QMargins(10, 0, 10, 0);

    // Levels are matched by id, so a selected copy is found even if its name has changed since.
    // The result is its index in the list, or -1.
    auto compare = [](const QList<PriceLevelData> &list, const PriceLevelData &level) -> int {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id.get() == level.id.get())
                return i;
        return -1;
    };
    auto tile = [](const PriceLevelData &level, int, bool checked, std::function<void()>) -> QWidget * {
        SuperRichText::Options text;
        text.style.size = 13;
        text.maxLines = 2;
        text.overflow = TextOverflow::Ellipsis;
        auto *name = new SuperRichText({}, level.name.get(), text);
        name->setObjectName(QStringLiteral("priceLevelName"));
        // A checked tile is filled with the primary colour: the mark takes the colour written on it.
        QWidget *mark = checked ? static_cast<QWidget *>(new ExIcon(kCheckGlyph, 20, currentTheme().dialog.onPrimary))
                                : new QWidget;
        mark->setObjectName(checked ? QStringLiteral("priceLevelCheck") : QString());
        // An unchecked tile has an empty widget as its mark, so the name keeps four fifths of the
        // shared width in both states.
        auto *row = Row{flex(4, name), flex(1, mark)}.emerge();
        // The tile takes the taps.
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        return row;
    };
    DataListSheetArgs<PriceLevelData> sheet;
    sheet.dataList = levels;
    // An empty list stands for nothing added. This lambda captures nothing, which matters in a
    // coroutine: captures live in the lambda object, not in the coroutine's frame, and would
    // dangle if that object went before the wait ended.
    sheet.onAddPressed = []() -> QCoro::Task<QList<PriceLevelData>> {
        const std::optional<PriceLevelData> added = co_await PriceLevelModel::postLevel();
        co_return added ? QList<PriceLevelData>{*added} : QList<PriceLevelData>{};
    };
    sheet.onEditPressed = [](PriceLevelData level) -> QCoro::Task<std::optional<PriceLevelData>> {
        const std::optional<PriceLevelData> saved = co_await PriceLevelModel::postLevel(level);
        // Without a saved level the one passed in goes back unchanged, so the sheet gets a level
        // either way.
        co_return saved.value_or(level);
    };
    const std::optional<QList<PriceLevelData>> chosen = co_await showDataListSheet<PriceLevelData>(
        compare, args.selectLevelList, tile, std::move(style), std::move(sheet));
    co_return chosen.value_or(QList<PriceLevelData>{});
}

// Lets the user tick and order the home blocks, and returns copies of the ticked ones in their new
// order. Nullopt means that the sheet closed without being confirmed or that there is no root
// window; no positions are written then.
QCoro::Task<std::optional<QList<BlockData>>> showTopBlockDialog(TopBlockDialogArgs args)
{
    if (!DialogEnv::root())
        co_return std::nullopt;
    QList<qsizetype> indexes;
    for (qsizetype i = 0; i < Firm::blockList.size(); ++i)
        indexes.append(i);
    // Positions are sorted and not the records, so Firm::blockList keeps its order and each row
    // can still reach its record. Blocks whose index values are 2, 0, 1 give the rows 1, 2, 0;
    // blocks with equal values stay in list order.
    std::stable_sort(indexes.begin(), indexes.end(),
                     [](qsizetype a, qsizetype b) { return Firm::blockList[a].index < Firm::blockList[b].index; });
    auto *list = new BlockList(indexes, args.fixedIds);
    list->setObjectName(QStringLiteral("blockList"));
    QWidget *content = list;
    if (args.maxHeightShare) {
        // A long list scrolls inside its own bounds; the rows' handles keep their drags.
        auto *bounded = new MousePanScrollView(list, {.shrinkWrap = true});
        bounded->setObjectName(QStringLiteral("blockListBounds"));
        // A share of 0.6 of a window 800 high gives a limit of 480. A list 250 high then gets a
        // minimum of 250, while one 700 high is held to 480 and scrolls.
        const int most = int(DialogEnv::root()->height() * *args.maxHeightShare);
        bounded->setMaximumHeight(most);
        bounded->setMinimumHeight(std::min(list->sizeHint().height(), most));
        content = bounded;
    }

    ExIconButton::Params confirmParams;
    confirmParams.icon = kCheckGlyph;
    confirmParams.iconSize = 24;
    auto *confirm = new ExIconButton(confirmParams);
    confirm->setObjectName(QStringLiteral("blockConfirm"));
    // The order is taken as the sheet closes; the ticks are already on the firm's records.
    QPointer<BlockList> guard(list);
    // Set after construction, because the handler passes the button itself to popDialog. If the
    // list is already destroyed, the guard is null and the order goes out empty.
    confirm->setOnPressed([confirm, guard] {
        QVariantList order;
        if (guard)
            for (const BlockRow *row : guard->rows())
                order.append(row->blockIndex());
        popDialog(confirm, order);
    });

    BottomScrollSheetArgs sheet;
    sheet.title = tt(QStringLiteral("组件选择"));
    sheet.actions = {confirm};
    const QVariant result = co_await showBottomScrollSheet(content, sheet);
    if (!result.isValid())
        co_return std::nullopt;
    QList<BlockData> shown;
    qint64 position = 0;
    // The position counts unticked rows too, so the stored numbers can have gaps. With the rows 2,
    // 0, 1 and block 0 unticked, block 2 gets 0 and block 1 gets 2, which still sorts them as
    // shown.
    for (const QVariant &index : result.toList()) {
        const qsizetype i = index.toLongLong();
        // Firm::blockList may have become shorter while the sheet was open, so the position is
        // tested before it is used.
        if (i >= 0 && i < Firm::blockList.size() && Firm::blockList[i].sortId) {
            // Written before the copy is taken, so that the returned block carries its new
            // position.
            Firm::blockList[i].sortId = position;
            shown.append(Firm::blockList[i]);
        }
        ++position;
    }
    co_return shown;
}

// Waits until the page's route ends and passes its result on unchanged. The route is see-through
// because the page paints only the drawer, and the screen beneath has to show in the strip.
QCoro::Task<QVariant> showDrawerDialog(QWidget *child)
{
    co_return co_await Routes::inst().to(new DrawerPage(child), {.maxWindow = true, .seeThrough = true});
}
