/*
 * Collects serial numbers in a dialog and writes them straight into the caller's list behind
 * m_params.snList, so closing the page has nothing left to save. Typed text goes through
 * submitSnCode(), which splits it, to addSnCode(); a scan goes to addSnCode() directly, and a tap
 * on an entry goes to tapEntry(). With checkStock the list is a selection from stockList and
 * entering a chosen number again removes it; without it, entry is free but duplicates are refused.
 * After an addition or removal, redraw() builds the grid and the count anew from the list. The
 * m_closed flag keeps the page from being popped twice and stops handlers that return from a wait
 * too late.
 */
#include "pages/bill/cart/cart_sn_input_page.h"

#include "services/permission_util.h"
#include "services/sound_util.h"
#include "util/soft_assert.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/mouse/desktop_keyboard_press.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

using namespace Layouting;

namespace {

constexpr int kCloseGlyph = 0xE620;
constexpr int kScanGlyph = 0xE645;
constexpr int kCheckGlyph = 58906;
constexpr int kMissingGlyph = 59136;
constexpr int kDeleteGlyph = 0xE6F3;
constexpr int kClearGlyph = 0xE70A;

// The sizes and colours of the page, from the theme in force.
struct SnLook
{
    QColor primary;
    QColor grey;
    QColor missing;
    QColor text;
    QColor entryFill;
    QColor fieldFill;
    QColor divider;
    int width = 520;
    int preferredHeight = 520;
    int minListHeight = 150;
    int phoneBottomSpace = 255; // room for the phone's on-screen keyboard below the panel
    int fieldHeight = 36;
    int entryHeight = 34;
    int gap = 8;
    int padding = 12;
    qreal entryTextSize = 14.2;
    qreal hintSize = 12;
    double glyphSize = 16;

    static SnLook current()
    {
        const ThemeData &theme = currentTheme();
        SnLook l;
        l.primary = theme.primary;
        l.grey = theme.dialog.grey;
        l.missing = QColor::fromRgba(0xFFF44336);
        l.text = theme.components.textColor;
        l.entryFill = theme.dialog.card;
        l.fieldFill = theme.dialog.scaffoldBackground;
        l.divider = theme.dialog.divider;
        return l;
    }
};

// The parts of typed or pasted text: line feeds dropped, then split at the first kind of
// separator present (carriage return, comma, full-width comma), empty parts dropped.
QStringList splitSnText(const QString &typed, QString *joined)
{
    // Line feeds go first so that a Windows line end leaves one separator: "A\r\nB" becomes "A\rB"
    // and splits into A and B.
    QString text = typed;
    text.remove(QLatin1Char('\n'));
    *joined = text;
    // Only one kind of separator is used per text: "A,B\rC" splits at the carriage return into
    // "A,B" and "C". Text without a separator leaves the list empty, and the caller then uses
    // *joined.
    QStringList parts;
    if (text.contains(QLatin1Char('\r')))
        parts = text.split(QLatin1Char('\r'));
    else if (text.contains(QLatin1Char(',')))
        parts = text.split(QLatin1Char(','));
    else if (text.contains(QChar(0xFF0C)))
        parts = text.split(QChar(0xFF0C));
    // A separator at the end leaves an empty part behind, so "A\r" gives just A.
    parts.removeAll(QString());
    return parts;
}

bool isAltS(const QKeyEvent *event)
{
    // The keypad flag is masked out, and the rest must equal Alt exactly, so Ctrl+Alt+S or
    // Shift+Alt+S does not match.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    return event->key() == Qt::Key_S && mods == Qt::AltModifier;
}

} // namespace

CartSnInputPage::CartSnInputPage(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("cartSnInputPage"));
    // list() dereferences this pointer without a test. Without a caller's list the page works on
    // m_ownList, whose numbers are lost when the page goes; a list that is passed in must outlive
    // the page.
    ERP_ASSERT(m_params.snList, m_params.snList = &m_ownList);
    const SnLook look = SnLook::current();
    const bool editable = m_params.editable;

    auto *close = new ExIconButton(ExIconButton::Params{
        .icon = kCloseGlyph,
        .onPressed = [this] { closePage(); },
        .iconSize = 22,
        .color = look.grey,
    });
    close->setObjectName(QStringLiteral("snClose"));

    TextEditor::Params field;
    field.hintText = tt(QStringLiteral("键盘输入或扫码枪扫入序列号"));
    field.keyboardType = KeyboardType::number();
    field.textInputAction = TextInputAction::Done;
    field.maxLines = 1;
    field.autofocus = editable;
    field.enabled = editable;
    field.selectAllOnFocus = true;
    field.fillColor = look.fieldFill;
    field.height = look.fieldHeight;
    field.font = sysFont(look.entryTextSize);
    field.onSubmit = [this](const QString &text) { submitSnCode(text); };
    m_input = new TextEditor(std::move(field));
    m_input->setObjectName(QStringLiteral("snInput"));

    m_scan = new ExIconButton(ExIconButton::Params{
        .icon = kScanGlyph,
        .onPressed = [this] { scanCode(); },
        .iconSize = 24,
        .color = look.primary,
        .disabledColor = look.grey,
        .enabled = editable,
    });
    m_scan->setObjectName(QStringLiteral("snScan"));

    m_entries = new QWidget;
    m_entries->setObjectName(QStringLiteral("snList"));
    m_grid = new QGridLayout(m_entries);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(look.gap);
    m_grid->setVerticalSpacing(look.gap);
    // The two equal columns match the i / 2 and i % 2 placing in buildSnListWidget(); a change to
    // one needs a change to the other.
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    m_scroll = new MousePanScrollView(m_entries, MousePanScrollViewOptions{
                                                     .padding = QMargins(look.padding, 0, look.padding, 0),
                                                 });
    m_scroll->setObjectName(QStringLiteral("snScroll"));
    m_scroll->setMinimumHeight(look.minListHeight);
    // The entries lie on the page's own panel.
    m_entries->setAutoFillBackground(false);

    auto *clear = new ExIconButton(ExIconButton::Params{
        .icon = kClearGlyph,
        .text = buttonLabel(tt(QStringLiteral("清空")), TextStyle{14.2, QFont::Normal, look.primary}),
        .onPressed = [this] { clearAll(); },
        .padding = QMargins(6, 3, 6, 3),
        .iconSize = 18,
        .color = look.primary,
        .infoStyle = ButtonInfoStyle::RIT,
        .borderColor = look.primary,
    });
    clear->setObjectName(QStringLiteral("snClear"));

    auto *hint = new QLabel(tt(QStringLiteral("扫码或输入，回车添加，换行自动拆分，Alt+S保存。")));
    hint->setObjectName(QStringLiteral("snHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setFont(sysFont(look.hintSize));
    QPalette hintPalette = hint->palette();
    hintPalette.setColor(QPalette::WindowText, look.grey);
    hint->setPalette(hintPalette);

    // This button shows the number of entries and also confirms. It has no text yet; redraw()
    // supplies it.
    m_count = new ExIconButton(ExIconButton::Params{
        .icon = kCheckGlyph,
        .onPressed = [this] { countPressed(); },
        .padding = QMargins(8, 3, 8, 3),
        .iconSize = 18,
        .color = Qt::white,
        .backgroundColor = look.primary,
        .infoStyle = ButtonInfoStyle::RTI,
    });
    m_count->setObjectName(QStringLiteral("snCount"));

    auto *body = Column{
        Margins{0, look.padding, 0, look.padding},
        Row{Margins{look.padding - 4, 0, look.padding - 4, 0}, Spacing{look.gap}, close, flex(1, m_input), m_scan}
            .emerge(),
        Space{look.padding},
        flex(1, m_scroll),
        Space{look.padding},
        Row{Margins{look.padding, 0, look.padding, 0}, Spacing{look.gap}, clear, flex(1, hint), m_count}.emerge(),
    }.emerge();

    // The wrapper lies around the whole body, so that onKey() serves the page and not just one
    // field.
    m_keys = new DeskTopKeyboardPress(body, [this](QWidget *, QKeyEvent *event) { return onKey(event); });
    m_keys->setObjectName(QStringLiteral("snKeys"));
    // A line edit takes Alt+S as the letter "s"; the page's key comes first.
    m_input->field()->installEventFilter(this);
    const bool desktop = DialogEnv::desktopMode();
    Column{m_keys, Space{desktop ? 0 : look.phoneBottomSpace}}.attachTo(this);

    QWidget *root = DialogEnv::root();
    // A window 800 pixels high allows the page 720. Without a root window the preferred height is
    // the limit.
    const int maxHeight = root ? int(root->height() * 0.9) : look.preferredHeight;
    setMaximumHeight(maxHeight);
    if (desktop)
        setFixedWidth(look.width);

    // This comes last because it fills m_grid and m_count, and it shows the numbers the caller's
    // list already holds.
    redraw();
}

CartSnInputPage::~CartSnInputPage() = default;

QCoro::Task<void> CartSnInputPage::open(Params params)
{
    auto *page = new CartSnInputPage(std::move(params));
    const SnLook look = SnLook::current();
    ScaffoldDialogArgs args;
    // On a phone the page keeps its own space for the keyboard at the bottom, so the dialog is not
    // to shrink for it as well.
    args.resizeToAvoidBottomInset = false;
    if (QWidget *root = DialogEnv::root()) {
        if (DialogEnv::desktopMode()) {
            args.width = look.width;
            // The preferred height gives way in a low window: at 500 pixels it is 450, at 800 it
            // stays 520.
            args.height = qMin(look.preferredHeight, int(root->height() * 0.9));
        } else {
            // Only the width is set on a phone; the height is bounded by the maximum from the
            // constructor.
            args.width = root->width();
        }
    }
    co_await showScaffoldDialog(page, std::move(args));
}

QStringList &CartSnInputPage::list()
{
    return *m_params.snList;
}

void CartSnInputPage::closePage()
{
    // Several ways lead here, among them the close button, Alt+S and the count button, and a
    // second call must not pop another dialog. The flag is therefore set before popDialog() runs.
    if (m_closed)
        return;
    m_closed = true;
    popDialog(this);
}

void CartSnInputPage::submitSnCode(const QString &text)
{
    QString joined;
    const QStringList parts = splitSnText(text, &joined);
    // No parts means there was no separator, so the whole text is taken as one number.
    if (parts.isEmpty()) {
        addSnCode(joined);
        return;
    }
    // Each part is handled by itself, so a refused one does not hold up those after it. With
    // checkStock, "A,A" chooses A and then takes it out again.
    for (const QString &part : parts)
        addSnCode(part);
}

void CartSnInputPage::addSnCode(const QString &code)
{
    // This is the common gate for typed and scanned numbers: a read-only page and blank input
    // leave the list, the field and the sound alone.
    if (!m_params.editable || code.trimmed().isEmpty())
        return;
    QStringList &sn = list();
    if (m_params.checkStock) {
        // In this mode the stock list is the whole range of choice. A number outside it is refused
        // even if it already stands in the list.
        if (!m_params.stockList.contains(code)) {
            refuse(ttArgs(QStringLiteral("【%s】\n库存无此序列号, 不能出库！"), {code}));
            return;
        }
        // Scanning a chosen number again takes it back out.
        if (sn.contains(code))
            sn.removeAll(code);
        else
            sn.append(code);
        // There is no scrolling to the end here, unlike below: entries follow the order of
        // stockList, so a number just chosen need not be the last one.
        redraw();
        m_input->setText(QString());
        AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
        return;
    }
    // Here a repeated number is refused, not toggled, because this mode has no stock list from
    // which it could be chosen again.
    if (sn.contains(code)) {
        refuse(tt(QStringLiteral("已经输入此序列号!, 不能重复添加")));
        return;
    }
    AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
    // The number goes to the end of the list and so to the end of the grid, which is why the view
    // is scrolled there afterwards.
    sn.append(code);
    m_input->setText(QString());
    redraw();
    scrollToEnd();
}

void CartSnInputPage::refuse(const QString &message)
{
    uiToast(message);
    AudioUtil::playAssetSound(QStringLiteral("error.wav"));
    // The field is emptied and focused again, so the next number does not get appended to the
    // refused one.
    m_input->setText(QString());
    m_input->focusField();
}

void CartSnInputPage::scrollToEnd()
{
    // After the frame that lays the new entry out, so that the end includes it.
    QTimer::singleShot(0, this, [this] {
        // The order counts: the layout is activated to take in the new entry, the content widget
        // then grows to fit, and only after that does the scroll bar's maximum include the new
        // row. The timer is bound to the page, so nothing runs if the page is deleted first.
        if (m_entries->layout())
            m_entries->layout()->activate();
        m_scroll->scrollArea()->widget()->adjustSize();
        QScrollBar *bar = m_scroll->verticalScrollBar();
        bar->setValue(bar->maximum());
    });
}

void CartSnInputPage::redraw()
{
    // The count is the length of the list, not the number of entries drawn; with checkStock the
    // grid also shows numbers that are not chosen.
    buildSnListWidget();
    m_count->setText(buttonLabel(QString::number(list().size()), TextStyle{14.2, QFont::Bold, Qt::white}));
}

void CartSnInputPage::buildSnListWidget()
{
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        // Out of the list at once; deleted later, as the tapped entry is still in its handler.
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt() hands over the layout item but does not delete its widget, so the two are
        // released separately. The spacer at the end has no widget and needs only this.
        delete item;
    }
    const SnLook look = SnLook::current();
    const QStringList &sn = list();

    struct Entry
    {
        QString code;
        QString shown;
        QColor color;
        std::optional<int> glyph;
        int index; // the position in the list, for removing one of repeated numbers
        bool add;  // a tap adds the number instead of removing it
    };
    QList<Entry> entries;
    if (m_params.checkStock) {
        QSet<QString> seen;
        // Stock comes first, then the entered numbers, each shown once. With stock A, B and
        // entered B, C, the result is A in grey to be added, B with a check, and C marked as not
        // in stock.
        const QStringList all = m_params.stockList + sn;
        const QSet<QString> stock(m_params.stockList.cbegin(), m_params.stockList.cend());
        for (const QString &code : all) {
            if (seen.contains(code))
                continue;
            seen.insert(code);
            const bool entered = sn.contains(code);
            if (!entered)
                entries.append({code, code, look.grey, std::nullopt, -1, true});
            else if (stock.contains(code))
                entries.append({code, code, look.primary, kCheckGlyph, -1, false});
            else
                entries.append({code,
                                code + QStringLiteral("（") + tt(QStringLiteral("无库存")) + QStringLiteral("）"),
                                look.missing, kMissingGlyph, -1, false});
        }
    } else {
        // In free entry each position gets its own button and carries its index, so a number that
        // occurs twice in the caller's list is shown twice.
        for (int i = 0; i < sn.size(); ++i)
            entries.append({sn[i], sn[i], look.primary, kDeleteGlyph, i, false});
    }

    for (int i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        QLabel *label = buttonLabel(e.shown, TextStyle{look.entryTextSize, QFont::Normal, e.color});
        // Plain text keeps a number containing characters such as "<" from being read as markup.
        label->setTextFormat(Qt::PlainText);
        // The handler copies the code, index and add flag, because the entries list ends with this
        // method while the button stays.
        auto *button = new ExIconButton(ExIconButton::Params{
            .icon = e.glyph,
            .text = label,
            .onPressed = [this, code = e.code, index = e.index, add = e.add] { tapEntry(code, index, add); },
            .padding = QMargins(6, 2, 6, 2),
            .iconSize = look.glyphSize,
            .color = e.color,
            .backgroundColor = look.entryFill,
            .infoStyle = ButtonInfoStyle::RTI,
            .height = look.entryHeight - 8,
            .borderColor = e.color,
        });
        button->setObjectName(QStringLiteral("snEntry"));
        button->setProperty("snCode", e.code);
        // Entries run from left to right, two to a row: the one at index 3 lands in row 1, column
        // 1.
        m_grid->addWidget(button, i / 2, i % 2);
    }
    // The spacer fills the first free row and takes the spare height, so the entries stay at the
    // top. For 3 entries it is row (3 + 1) / 2 = 2, for 4 entries 5 / 2 = 2 as well.
    m_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), (entries.size() + 1) / 2, 0,
                    1, 2);
}

void CartSnInputPage::tapEntry(const QString &code, int index, bool add)
{
    if (!m_params.editable)
        return;
    QStringList &sn = list();
    // The index is used only if it still points at the same number. In A, B, A a tap on the last
    // entry passes 2 and leaves A, B. Entries drawn with checkStock carry -1 and are removed by
    // value.
    if (add)
        sn.append(code);
    else if (index >= 0 && index < sn.size() && sn[index] == code)
        sn.removeAt(index);
    else
        sn.removeAll(code);
    redraw();
}

void CartSnInputPage::countPressed()
{
    // On a read-only page the button is just a display of the count and does not close the page.
    if (!m_params.editable)
        return;
    const QString text = m_input->text();
    // Text still in the field is entered first and the page stays open, so the user can see the
    // result; a press with the field empty closes it.
    if (!text.isEmpty()) {
        submitSnCode(text);
        return;
    }
    closePage();
}

QCoro::Task<void> CartSnInputPage::scanCode()
{
    if (!m_params.editable)
        co_return;
    const QPointer<CartSnInputPage> self(this);
    takeFocusAway();
    const QString code = co_await PermissionUtil::scan();
    // The page may have been deleted or closed during the scan, and a scan without a result gives
    // nothing to add.
    if (!self || self->m_closed || code.isEmpty())
        co_return;
    // A scanned code is not split, so a comma in it stays part of the number.
    self->addSnCode(code);
}

QCoro::Task<void> CartSnInputPage::clearAll()
{
    // With an empty list there is nothing to confirm, so no question is asked.
    if (!m_params.editable || list().isEmpty())
        co_return;
    const QPointer<CartSnInputPage> self(this);
    const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("确认清空所有序列号吗?")));
    if (!confirmed || !self || self->m_closed)
        co_return;
    // The list is cleared in place, which the caller sees at once. No redraw is needed, as the
    // page closes right after.
    self->list().clear();
    self->closePage();
}

bool CartSnInputPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input->field() && event->type() == QEvent::KeyPress && isAltS(static_cast<QKeyEvent *>(event))) {
        // The event is passed to the key wrapper so that Alt+S in the field ends in onKey() like
        // elsewhere on the page; returning true then keeps the field from getting it.
        QCoreApplication::sendEvent(m_keys, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

KeyEventResult CartSnInputPage::onKey(QKeyEvent *event)
{
    // Other event types, such as the key's release, are left out, so one keystroke saves once.
    if (event->type() != QEvent::KeyPress)
        return KeyEventResult::Ignored;
    if (isAltS(event)) {
        // A number typed but not yet entered is submitted before the page closes, so that Alt+S
        // works without pressing Enter first.
        const QString text = m_input->text();
        if (m_params.editable && !text.isEmpty())
            submitSnCode(text);
        closePage();
    }
    return KeyEventResult::Ignored;
}
