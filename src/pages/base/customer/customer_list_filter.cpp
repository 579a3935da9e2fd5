/*
 * Shows a customer list's filter choices in a dialog and writes them back to the caller's record
 * only when the user applies, remembers or resets them. Edits live in the panel's own members,
 * filled from the record when it is built, so closing it leaves the record as it was. A tap that
 * changes a choice rebuilds the whole body from those members, so typed range texts must be
 * collected before each rebuild or they are lost. Applying copies the members to the record first
 * and closes afterwards, and the awaiting caller gets true or false.
 */
#include "pages/base/customer/customer_list_filter.h"

#include "model/cust_label_model.h"
#include "model/firm.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/select_button.h"
#include "widgets/date/two_date_selector.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/scope_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/filter_panel_title.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kSidePadding = 15;

QLabel *heading(const QString &text)
{
    auto *l = plainLabel(text, 14.2, currentTheme().page.text, QFont::Bold);
    l->setContentsMargins(0, 10, 0, 6);
    return l;
}

// The record's text fields, in the order of the panel's range pairs.
std::array<QString CustomerListDrawerData::*, 10> textFields()
{
    // Min and max alternate, so range pair i sits at 2 * i and 2 * i + 1. The scopes table in
    // redraw() must keep the same order: its entry 1, custFilterTotal, shows texts 2 and 3, which
    // are minTotal and maxTotal. copyFromRecord() and apply() both go through this list, so
    // reading and writing cannot drift apart.
    return {&CustomerListDrawerData::minDebt,       &CustomerListDrawerData::maxDebt,
            &CustomerListDrawerData::minTotal,      &CustomerListDrawerData::maxTotal,
            &CustomerListDrawerData::minBillCount,  &CustomerListDrawerData::maxBillCount,
            &CustomerListDrawerData::minRecentDays, &CustomerListDrawerData::maxRecentDays,
            &CustomerListDrawerData::minDiscount,   &CustomerListDrawerData::maxDiscount};
}

} // namespace

// Keeps a reference to the record, not a copy, so the record must outlive the panel's last
// apply().
CustomerListFilter::CustomerListFilter(CustomerListDrawerData &drawerData, QString prefsKey, QWidget *parent)
    : QWidget(parent), m_drawerData(drawerData), m_prefsKey(std::move(prefsKey))
{
    setObjectName(QStringLiteral("CustomerListFilter"));
    // The record shows at once; the label groups join it when they arrive.
    copyFromRecord();

    QWidget *strip = filterPanelTitle({.namePrefix = QStringLiteral("custFilter"),
                                       .onClose = [this] { finish(false); },
                                       .onReset = [this] { reset(); },
                                       .onRemember = [this] { remember(); },
                                       .onApply = [this] { doFilter(); }});

    auto *holder = new QWidget;
    m_holder = new QVBoxLayout(holder);
    m_holder->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new MousePanScrollView(holder);
    scroll->setObjectName(QStringLiteral("custFilterScroll"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip);
    column->addWidget(scroll, 1);
    setMinimumHeight(480);
    redraw();
    loadLabelGroups(); // not awaited: the panel answers whenever the user closes it
}

// The record is held by reference across the wait, so the caller must keep it alive until this
// task ends. A panel closed without applying answers an empty QVariant, which toBool() turns into
// false.
QCoro::Task<bool> CustomerListFilter::show(CustomerListDrawerData &drawerData, QString prefsKey)
{
    auto *panel = new CustomerListFilter(drawerData, std::move(prefsKey));
    ScaffoldDialogArgs args;
    args.width = kWidth;
    args.height = QWIDGETSIZE_MAX; // as tall as the window allows: the panel is a long column
    const QVariant result = co_await showScaffoldDialog(panel, args);
    co_return result.toBool();
}

QCoro::Task<void> CustomerListFilter::loadLabelGroups()
{
    // The panel can be deleted while the groups load, so the pointer must be tested before any
    // member, m_closing included, is read.
    const QPointer<CustomerListFilter> self(this);
    QList<LabelGroupData> groups = co_await CustLabelModel::loadLabelGroupList();
    // A closed panel only waits for its deletion.
    if (!self || m_closing)
        co_return;
    // The user may have typed into the ranges while the groups were loading; the rebuild refills
    // the editors from m_texts.
    collectTexts();
    m_groups = std::move(groups);
    redraw();
}

void CustomerListFilter::copyFromRecord()
{
    const auto fields = textFields();
    for (size_t i = 0; i < fields.size(); ++i)
        m_texts[i] = m_drawerData.*fields[i];
    m_status = m_drawerData.status;
    m_labelIds = m_drawerData.labelList;
    m_levelIds = m_drawerData.levelList;
    m_begDate = m_drawerData.begDate;
    m_endDate = m_drawerData.endDate;
    m_begBirthday = m_drawerData.begBirthday;
    m_endBirthday = m_drawerData.endBirthday;
}

// Copies what stands in the range editors into m_texts. An editor slot still null leaves its two
// texts as they are.
void CustomerListFilter::collectTexts()
{
    for (size_t i = 0; i < m_scopes.size(); ++i) {
        if (!m_scopes[i])
            continue;
        m_texts[2 * i] = m_scopes[i]->minEditor()->text();
        m_texts[2 * i + 1] = m_scopes[i]->maxEditor()->text();
    }
}

// Toggles id in a list of choices. Looking for it first means a full list can still be unticked;
// only adding beyond kMaxTicks is refused, with a toast and no change.
void CustomerListFilter::tick(QList<qint64> &ids, qint64 id)
{
    if (ids.contains(id))
        ids.removeAll(id);
    else if (ids.size() < kMaxTicks)
        ids.append(id);
    else
        uiToast(tt(QStringLiteral("最多选择10个")));
}

// Builds a fresh body from the members and swaps it for the old one, keeping the scroll position.
// It doesn't read the old editors itself, so callers run collectTexts() beforehand.
void CustomerListFilter::redraw()
{
    const PageStyle &st = currentTheme().page;
    int scrolled = 0;
    if (auto *scroll = findChild<MousePanScrollView *>(QStringLiteral("custFilterScroll")))
        if (QScrollBar *bar = scroll->verticalScrollBar())
            scrolled = bar->value();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kSidePadding, 5, kSidePadding, 5);
    column->setSpacing(0);

    const struct
    {
        const char *name;
        QString title;
    } scopes[] = {
        {"custFilterDebt", tt(QStringLiteral("欠款范围"))},
        {"custFilterTotal", tt(QStringLiteral("累计交易金额"))},
        {"custFilterBillCount", tt(QStringLiteral("累计交易笔数"))},
        {"custFilterRecentDays", tt(QStringLiteral("未交易天数"))},
        {"custFilterDiscount", tt(QStringLiteral("折扣范围"))},
    };
    for (size_t i = 0; i < m_scopes.size(); ++i) {
        ScopeEditor::Params p;
        p.title = plainLabel(scopes[i].title, ScopeEditor::kTextSize, st.text, QFont::Bold);
        p.minText = m_texts[2 * i];
        p.maxText = m_texts[2 * i + 1];
        // From here m_scopes points at the new editor; the old one lives on in the old content
        // until that is deleted.
        m_scopes[i] = new ScopeEditor(std::move(p));
        m_scopes[i]->setObjectName(QString::fromLatin1(scopes[i].name));
        column->addWidget(m_scopes[i]);
    }

    // The choice buttons fill rows of equal cells at most kCellMaxWidth wide.
    // The scroll bar takes its room beside the body.
    const int room = kWidth - 2 * kSidePadding - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Rounding up gives the fewest columns whose cells stay within kCellMaxWidth, because n cells
    // and n - 1 gaps fill the room exactly when n * (width + gap) = room + gap. For instance, room
    // 400, gap 10 and maximum 100 give 410 / 110 = 3.7, so 4 columns of (400 - 30) / 4 = 92; three
    // would be 126 wide.
    const int columns = qMax(1, int(std::ceil(double(room + kCellGap) / (kCellMaxWidth + kCellGap))));
    const int cellWidth = (room - (columns - 1) * kCellGap) / columns;
    const int cellHeight = int(std::lround(cellWidth / kCellRatio));
    // Adds its box straight to the column, so the order of calls is the order on screen. Buttons
    // fill row by row: with 4 columns, button 5 lands in row 1, column 1.
    auto grid = [&](const QList<SelectButton *> &buttons) {
        auto *box = new QWidget;
        auto *layout = new QGridLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(kCellGap);
        layout->setVerticalSpacing(kCellGap);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        for (qsizetype i = 0; i < buttons.size(); ++i)
            layout->addWidget(buttons[i], int(i / columns), int(i % columns));
        column->addWidget(box);
    };
    auto button = [this, cellWidth, cellHeight](const QString &text, bool selected, std::function<void()> tap,
                                                const QString &name) {
        SelectButton::Params p;
        p.text = text;
        p.selected = selected;
        p.width = cellWidth;
        p.height = cellHeight;
        // The order matters: texts are saved while the editors are still current, then the choice
        // changes, then the body is rebuilt to show it.
        p.onTap = [this, tap = std::move(tap)] {
            collectTexts();
            tap();
            redraw();
        };
        auto *b = new SelectButton(std::move(p));
        b->setObjectName(name);
        b->setToolTip(text);
        return b;
    };

    column->addWidget(heading(tt(QStringLiteral("状态"))));
    {
        // The position in this list is the status value itself, so reordering the labels would
        // change what the record means; reset() relies on 2 being the last one, which is
        // everything.
        const QStringList labels{tt(QStringLiteral("停用")), tt(QStringLiteral("启用")), tt(QStringLiteral("全部"))};
        QList<SelectButton *> buttons;
        for (int i = 0; i < labels.size(); ++i)
            buttons << button(labels[i], m_status == i, [this, i] { m_status = i; },
                              QStringLiteral("custFilterStatus%1").arg(i));
        grid(buttons);
    }

    column->addWidget(heading(tt(QStringLiteral("报价类型"))));
    {
        QList<SelectButton *> buttons;
        for (const PriceLevelData &level : Firm::priceLevelList) {
            if (!level.id.isSet())
                continue;
            // Taken by value because the tap handler runs long after this loop has ended.
            const qint64 id = level.id.get();
            buttons << button(level.name.optional().value_or(QString()), m_levelIds.contains(id),
                              [this, id] { tick(m_levelIds, id); }, QStringLiteral("custFilterLevel_%1").arg(id));
        }
        grid(buttons);
    }

    // Empty until loadLabelGroups() finishes, so the first build shows no label headings. Ids
    // already in m_labelIds are kept meanwhile and appear selected once their buttons exist.
    for (const LabelGroupData &group : std::as_const(m_groups)) {
        column->addWidget(heading(group.typeName));
        QList<SelectButton *> buttons;
        for (const LabelGroupDataLabelList &label : group.labelList) {
            const qint64 id = label.id.get();
            buttons << button(label.name, m_labelIds.contains(id), [this, id] { tick(m_labelIds, id); },
                              QStringLiteral("custFilterLabel_%1").arg(id));
        }
        grid(buttons);
    }

    // The customer list asks for whole days.
    auto dateRange = [&](const QString &title, std::optional<QDateTime> *from, std::optional<QDateTime> *to,
                         const QString &name) {
        column->addWidget(heading(title));
        // The selector gets pointers to the panel's own members, which stay valid while bodies are
        // replaced. Its two callbacks split the work of a button tap: one collects the texts, the
        // other rebuilds.
        auto *dates = TwoDateSelector::overRange(
            this, from, to, true, [this] { collectTexts(); }, [this] { redraw(); });
        dates->setObjectName(name);
        column->addWidget(dates);
    };
    dateRange(tt(QStringLiteral("创建时间")), &m_begDate, &m_endDate, QStringLiteral("custFilterCreated"));
    dateRange(tt(QStringLiteral("客户生日")), &m_begBirthday, &m_endBirthday, QStringLiteral("custFilterBirthday"));
    column->addSpacing(50);
    column->addStretch(1);

    // The old content goes with its fields, whose texts were collected before; the button whose
    // tap asked for this is in it and still handling its event, so it is deleted later.
    if (m_content) {
        m_holder->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_holder->addWidget(content);
    content->show();
    // Deferred to the event loop because the scroll range follows the new content only after it is
    // laid out; set at once, the value could be cut to a stale range. With the panel as context,
    // the call is dropped if the panel is deleted first.
    QTimer::singleShot(0, this, [this, scrolled] {
        if (auto *scroll = findChild<MousePanScrollView *>(QStringLiteral("custFilterScroll")))
            if (QScrollBar *bar = scroll->verticalScrollBar())
                bar->setValue(scrolled);
    });
}

// The one place that writes the record. It collects the texts first, so whatever stands in the
// editors at this moment wins over m_texts.
void CustomerListFilter::apply()
{
    collectTexts();
    const auto fields = textFields();
    for (size_t i = 0; i < fields.size(); ++i)
        m_drawerData.*fields[i] = m_texts[i];
    m_drawerData.status = m_status;
    // Cleared before appending so that the choices replace the earlier ids instead of adding to
    // them.
    m_drawerData.labelList.clear();
    m_drawerData.labelList.append(m_labelIds);
    m_drawerData.levelList.clear();
    m_drawerData.levelList.append(m_levelIds);
    m_drawerData.begDate = m_begDate;
    m_drawerData.endDate = m_endDate;
    m_drawerData.begBirthday = m_begBirthday;
    m_drawerData.endBirthday = m_endBirthday;
}

void CustomerListFilter::doFilter()
{
    // A further tap while the panel is closing must not write the record again.
    if (m_closing)
        return;
    apply();
    finish(true);
}

void CustomerListFilter::remember()
{
    if (m_closing)
        return;
    // The record must be up to date before it is turned into JSON, since the stored copy is made
    // from it and not from the members.
    apply();
    Prefs::getInstance().putObject(m_prefsKey, m_drawerData.toJson());
    finish(true);
}

// Empties every choice, forgets the remembered filter and closes as applied, so the caller sees
// true just as after doFilter().
void CustomerListFilter::reset()
{
    if (m_closing)
        return;
    // The editors have to be emptied as well as m_texts, because apply() collects from them and
    // would otherwise bring the old texts back.
    for (ScopeEditor *&scope : m_scopes) {
        if (scope) {
            scope->minEditor()->setText(QString());
            scope->maxEditor()->setText(QString());
        }
    }
    for (QString &text : m_texts)
        text.clear();
    m_status = 2;
    m_labelIds.clear();
    m_levelIds.clear();
    m_begDate.reset();
    m_endDate.reset();
    m_begBirthday.reset();
    m_endBirthday.reset();
    apply();
    Prefs::getInstance().remove(m_prefsKey);
    finish(true);
}

// Every way out that the panel itself offers ends here, sharing m_closing so that it closes once.
// Leaving without applying passes an empty value rather than false.
void CustomerListFilter::finish(bool applied)
{
    closeScreenOnce(this, m_closing, applied ? QVariant(true) : QVariant());
}
