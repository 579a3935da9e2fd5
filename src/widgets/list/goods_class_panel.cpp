/*
 * Shows a class tree as three columns side by side, where a tap in one column fills the next, and
 * offers that panel in a modal sheet that answers with the chosen class. The loaded classes are
 * kept in m_all as shared objects and the columns point to the same objects, so a mark or a new
 * name shows in both. Taps and edits change these lists and then call redraw, which builds the
 * rows anew. Coroutines and handlers reach the panel through a QPointer, because it can be
 * destroyed while they wait.
 */
#include "widgets/list/goods_class_panel.h"

#include "model/goods_class_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/list/class_tree_frame.h"
#include "widgets/list/context_menu.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Layouting;

namespace {

constexpr int kCheckGlyph = 0xE61A;
constexpr int kArrowGlyph = 0xE70C;
constexpr int kAddGlyph = 0xE6E0;

// The panel's colours and sizes, from the theme in force.
struct PanelLook
{
    QColor mark = QColor::fromRgba(0xFFFB7135); // a marked class, in every theme
    QColor arrow = QColor::fromRgba(0xFFCCCCCC);
    QColor header;
    QColor text;
    QColor divider;
    QColor card;
    QColor hint;
    qreal nameSize = 13;
    qreal headerSize = 13;
    qreal hintSize = 11;
    double checkSize = 18;
    double arrowSize = 20;
    double addSize = 18;
    qreal cardRadius = 10;
    int buttonHeight = 35;

    static PanelLook current()
    {
        const ThemeData &t = currentTheme();
        PanelLook look;
        look.header = t.dialog.grey;
        look.text = t.components.textColor;
        look.divider = t.general.divider;
        look.card = t.general.card;
        look.hint = t.dialog.grey;
        return look;
    }
};

QWidget *divider(Qt::Orientation orientation)
{
    auto *line = makeDivider(orientation);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, PanelLook::current().divider);
    line->setPalette(pal);
    return line;
}

// The entries of a class row's menu: bold and left-aligned.
const TreeMenuEntryStyle kMenuEntry{
    .weight = QFont::Bold, .padding = QMargins(12, 4, 12, 4), .alignment = Qt::AlignLeft | Qt::AlignVCenter};

} // namespace

GoodsClassPanel::GoodsClassPanel(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("goodsClassPanel"));
    const PanelLook look = PanelLook::current();
    auto *header = Row{flex(1, plainLabel(tt(QStringLiteral("一级分类")), look.headerSize, look.header)),
                       flex(1, plainLabel(tt(QStringLiteral("二级分类")), look.headerSize, look.header)),
                       flex(1, plainLabel(tt(QStringLiteral("三级分类")), look.headerSize, look.header))}
                       .emerge();
    for (auto *label : header->findChildren<QLabel *>())
        label->setAlignment(Qt::AlignCenter);
    header->setFixedHeight(kHeaderHeight);
    for (int level = 0; level < 3; ++level) {
        auto *content = new QWidget;
        // redrawColumn casts this layout to QVBoxLayout without a check, so the type has to stay
        // the same in both places.
        auto *rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        rows->addStretch(1);
        m_views[size_t(level)] = new MousePanScrollView(content);
        content->setAutoFillBackground(false); // the columns lie on the card
        m_views[size_t(level)]->setObjectName(QStringLiteral("classColumn%1").arg(level));
    }
    Column{header, divider(Qt::Horizontal),
           Row{flex(1, m_views[0]), divider(Qt::Vertical), flex(1, m_views[1]), divider(Qt::Vertical),
               flex(1, m_views[2])},
           divider(Qt::Horizontal)}
        .attachTo(this);
    loadGoodsClass(); // runs on by itself; redrawn tells when it is in
}

// Gives copies of the classes now shown in a column, marks included; a level outside 0 to 2 gives
// an empty list.
QList<GoodsClassData> GoodsClassPanel::column(int level) const
{
    QList<GoodsClassData> out;
    if (level < 0 || level > 2)
        return out;
    for (const ClassRef &c : m_columns[size_t(level)])
        out.append(*c);
    return out;
}

// New classes can go into the columns up to one past the last tapped level: after a tap in column
// 0 that is columns 0 and 1, after a tap in column 1 all three. Only tapSheet moves this limit; a
// class preselected by loadGoodsClass does not.
bool GoodsClassPanel::offersAdd(int level) const
{
    return m_params.style.isAdd && m_params.style.isEdit && m_currentLevel && level <= *m_currentLevel + 1;
}

std::optional<GoodsClassData> GoodsClassPanel::selectedClass() const
{
    if (!m_selected)
        return std::nullopt;
    return *m_selected;
}

void GoodsClassPanel::mousePressEvent(QMouseEvent *event)
{
    // Presses on empty parts stay here rather than reaching what lies under the panel.
    event->accept();
}

QCoro::Task<void> GoodsClassPanel::loadGoodsClass()
{
    QPointer<GoodsClassPanel> self(this);
    const QList<GoodsClassData> loaded = co_await GoodsClassModel::loadList();
    if (!self)
        co_return;
    // The classes are copied into shared objects once, here. The columns, m_selected and the row
    // handlers then point to these, and removal from a list compares the pointers, not the ids.
    m_all.clear();
    for (const GoodsClassData &c : loaded)
        m_all.append(std::make_shared<GoodsClassData>(c));
    QList<ClassRef> first;
    // A class without a parent id counts as having parent 0, which makes it a first-level class.
    for (const ClassRef &c : m_all)
        if (c->parId.value_or(0) == 0)
            first.append(c);
    m_columns[0] = first;
    if (m_params.currentClass) {
        for (const ClassRef &c : m_all) {
            // Matched by id, since currentClass is the caller's own copy. An id that is not in the
            // list leaves nothing selected. The match marks the class and its parents but does not
            // fill columns 1 and 2.
            if (c->id.get() == m_params.currentClass->id.get()) {
                m_selected = c;
                setParentSelect(c);
                break;
            }
        }
    }
    // The entry for all classes exists only outside edit mode and only in column 0. It never
    // enters m_all, so searches for a parent or for children do not come across it.
    if (!m_params.style.isEdit) {
        auto all = std::make_shared<GoodsClassData>();
        all->id = 0;
        all->name = tt(QStringLiteral("全部"));
        m_columns[0].prepend(all);
    }
    m_loading = false;
    redraw();
}

// Marks a class and the chain of parents above it. For class 30 under 12 under 3 it marks 30, then
// 12, then 3, and stops when no parent of 3 is found in m_all. The class itself is marked before
// the walk, so one that names itself as parent ends it at once.
void GoodsClassPanel::setParentSelect(const ClassRef &cls)
{
    cls->isSelected = true;
    ClassRef at = cls;
    for (;;) {
        ClassRef parent;
        if (at->parId) {
            for (const ClassRef &c : m_all) {
                if (c->id.get() == *at->parId) {
                    parent = c;
                    break;
                }
            }
        }
        // An already marked parent ends the walk, so a tree that loops back on itself ends too.
        if (!parent || parent->isSelected)
            return;
        parent->isSelected = true;
        at = parent;
    }
}

// Makes cls the selected class of its column, fills the column to its right and tells the
// callbacks before redrawing. A callback may destroy the panel, so self is checked after each one
// and no member is touched once it is gone.
void GoodsClassPanel::tapSheet(const ClassRef &cls, int level)
{
    QPointer<GoodsClassPanel> self(this);
    m_selected = cls;
    m_currentLevel = level;
    // The column's marks are cleared first because cls is itself in that column; the other way
    // round its new mark would be lost.
    for (const ClassRef &c : m_columns[size_t(level)])
        c->isSelected = false;
    cls->isSelected = true;
    if (level <= 1) {
        QList<ClassRef> children;
        for (const ClassRef &c : m_all)
            if (c->parId.value_or(0) == cls->id.get())
                children.append(c);
        // Children come from m_all in its order. A tap in column 0 also empties column 2, whose
        // rows belonged to a class of the column 1 just replaced.
        m_columns[size_t(level + 1)] = children;
        if (level == 0)
            m_columns[2].clear();
        // Outside edit mode a class with no children is a final choice. The callback is copied to
        // a local first, because destroying the panel from inside it would destroy the stored
        // function while it runs.
        if (children.isEmpty() && !m_params.style.isEdit && m_params.onPicked) {
            const auto onPicked = m_params.onPicked;
            onPicked(*cls);
            if (!self)
                return;
        }
    }
    if (m_params.onChange) {
        const auto onChange = m_params.onChange;
        onChange(*m_selected);
        if (!self)
            return;
    }
    redraw();
}

// Handles a tap on a row: the selection first, then the choices that tapSheet does not report. cls
// is still read after tapSheet has redrawn, which relies on the old rows being released later and
// not during the redraw.
void GoodsClassPanel::tapRow(const ClassRef &cls, int level)
{
    QPointer<GoodsClassPanel> self(this);
    tapSheet(cls, level);
    if (!self || !m_selected)
        return;
    // Column 2 has no column after it, so a tap there is a choice, in edit mode too. Id 0 needs
    // its own case: classes without a parent match it as children in tapSheet, so it is not taken
    // for a childless class when there are any.
    if ((cls->id.get() == 0 || level == 2) && m_params.onPicked) {
        const auto onPicked = m_params.onPicked;
        onPicked(*m_selected);
    }
}

// Finds the parent for a new class. Column 0 uses parent id 0; for the others it is the marked
// class in the column to the left, and without one the user gets a message and no dialog opens.
void GoodsClassPanel::addAt(int level)
{
    GoodsClassData parent;
    parent.id = 0;
    if (level > 0) {
        ClassRef marked;
        for (const ClassRef &c : m_columns[size_t(level - 1)]) {
            if (c->isSelected) {
                marked = c;
                break;
            }
        }
        if (!marked) {
            uiToast(tt(QStringLiteral("请选择上级分类")));
            return;
        }
        parent = *marked;
    }
    addClassAction(parent, level);
}

void GoodsClassPanel::addClassAction(GoodsClassData parent, int level)
{
    QPointer<GoodsClassPanel> self(this);
    // The id is fixed when the dialog opens, so all names entered in it go under the same parent.
    const qint64 parentId = parent.id.get();
    InputDialogArgs args;
    args.continueInput = true;
    args.onOk = [self, parentId, level](const QString &text) {
        if (self && !text.isEmpty())
            self->addOne(parentId, level, text); // each name goes on by itself
    };
    showInputDialog(tt(QStringLiteral("请输入分类名称")), std::move(args)); // stays open for more names
}

// Takes the name by value, as the coroutine goes on after the dialog's callback has returned and
// its text reference is no longer valid.
QCoro::Task<void> GoodsClassPanel::addOne(qint64 parentId, int level, QString name)
{
    QPointer<GoodsClassPanel> self(this);
    const std::optional<GoodsClassData> added = co_await GoodsClassModel::addClass(parentId, std::move(name));
    if (!self)
        co_return;
    if (!added) {
        uiToast(tt(QStringLiteral("分类添加失败！")));
        co_return;
    }
    auto made = std::make_shared<GoodsClassData>(*added);
    m_all.append(made);
    // The parent's count decides whether buildRow draws an arrow: going from 0 to 1 makes it
    // appear on an unchecked row. A parent id of 0 usually matches nothing here, as first-level
    // classes have no parent object.
    for (const ClassRef &c : m_all) {
        if (c->id.get() == parentId) {
            c->sonCount += 1;
            break;
        }
    }
    m_columns[size_t(level)].append(made);
    redraw();
}

// Holds cls by value, so the class object stays alive through both waits even if it leaves the
// lists meanwhile. The panel is checked again after each wait.
QCoro::Task<void> GoodsClassPanel::renameClass(ClassRef cls)
{
    QPointer<GoodsClassPanel> self(this);
    InputDialogArgs args;
    args.iniValue = cls->name;
    args.autoSelection = false;
    args.textAlign = Qt::AlignLeft;
    const std::optional<QString> text = co_await showInputDialog(tt(QStringLiteral("请输入分类名称")), std::move(args));
    if (!self)
        co_return;
    // No answer and a blank one end the same way. Only the check trims; the name goes on as it was
    // typed.
    if (!text || text->trimmed().isEmpty()) {
        uiToast(QStringLiteral("名称不能为空"));
        co_return;
    }
    // The column shows the new name once the server took it; a refusal has been shown by the
    // request and leaves the old one, as on the desktop's class list.
    const bool renamed = co_await GoodsClassModel::editClass(cls->id.get(), *text);
    if (!self || !renamed)
        co_return;
    cls->name = *text;
    redraw();
}

QCoro::Task<void> GoodsClassPanel::deleteClass(ClassRef cls, int level)
{
    QPointer<GoodsClassPanel> self(this);
    const QString error = co_await GoodsClassModel::delClass(cls->id.get());
    if (!self)
        co_return;
    // The answer is an error text, and an empty one means the class was deleted. The lists are
    // changed only after that, so a refused deletion leaves the rows as they were.
    if (!error.isEmpty()) {
        TipsDialogArgs tips;
        tips.content = error;
        showTipsDialog(std::move(tips)); // the class stays; nothing waits for the dialog
        co_return;
    }
    m_columns[size_t(level)].removeAll(cls);
    m_all.removeAll(cls);
    m_selected.reset();
    redraw();
}

QCoro::Task<void> GoodsClassPanel::pinClass(ClassRef cls, int level)
{
    QPointer<GoodsClassPanel> self(this);
    // The answer is not examined; the full list keeps its order, so the server's order comes back
    // when the parent is tapped again.
    const bool sent = co_await GoodsClassModel::topClass(cls->id.get(), cls->parId.value_or(0));
    if (!self || !sent)
        co_return;
    QList<ClassRef> &column = m_columns[size_t(level)];
    // The column may have been filled with other classes during the wait. The class goes to the
    // front only if it was still there to be removed, so it cannot turn up under another parent.
    if (column.removeAll(cls) > 0)
        column.prepend(cls);
    redraw();
}

// A mark alone is not enough, because the parents of the chosen class carry one too. The check
// goes to a marked class that is also the selected one or the one the panel was opened with.
bool GoodsClassPanel::isChecked(const GoodsClassData &cls) const
{
    if (!cls.isSelected)
        return false;
    return (m_selected && m_selected->id.get() == cls.id.get()) ||
           (m_params.currentClass && m_params.currentClass->id.get() == cls.id.get());
}

// Builds one row: the name with an optional sign, inside a button for the tap, inside a
// ContextMenu for the right press or long press. The handlers share ownership of cls, so it stays
// valid for a row that outlives its place in the lists.
QWidget *GoodsClassPanel::buildRow(const ClassRef &cls, int level)
{
    const PanelLook look = PanelLook::current();
    SuperRichText::Options nameOptions;
    nameOptions.style = RichTextStyle{look.nameSize, cls->isSelected ? int(QFont::Bold) : int(QFont::Normal),
                                      cls->isSelected ? look.mark : look.text};
    nameOptions.softWrap = false;
    nameOptions.maxLines = 1;
    nameOptions.overflow = TextOverflow::Ellipsis;
    auto *name = new SuperRichText({}, cls->name, nameOptions);
    name->setObjectName(QStringLiteral("className"));
    // With this minimum and the ignored width hint a long name cannot widen its column; it is cut
    // with an ellipsis instead.
    name->setMinimumWidth(1);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QWidget *trailing = nullptr;
    // The check wins over the arrow: a checked class with 3 children shows only the check, an
    // unchecked one shows the arrow, and an unchecked one with none shows neither.
    if (isChecked(*cls)) {
        trailing = new ExIcon(kCheckGlyph, look.checkSize, look.mark);
        trailing->setObjectName(QStringLiteral("classCheck"));
    } else if (cls->sonCount >= 1) {
        trailing = new ExIcon(kArrowGlyph, look.arrowSize, cls->isSelected ? look.mark : look.arrow);
        trailing->setObjectName(QStringLiteral("classArrow"));
    }
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addWidget(name, 1);
    if (trailing)
        line->addWidget(trailing, 0, Qt::AlignVCenter);

    QPointer<GoodsClassPanel> self(this);
    ExIconButton::Params p;
    p.text = content;
    p.padding = QMargins(5, 0, 5, 0);
    p.alignment = {};
    p.borderRadius = CornerRadii::all(0);
    p.onPressed = [self, cls, level] {
        if (self)
            self->tapRow(cls, level);
    };
    auto *button = new ExIconButton(p);
    button->setFixedHeight(kRowHeight);

    ContextMenu::Params menu;
    menu.child = button;
    // Runs each time the menu opens and makes new entries for it. act wraps every action so that
    // it does nothing once the panel is gone.
    menu.builder = [self, cls, level](QWidget *m) -> QList<QWidget *> {
        auto act = [self](auto run) {
            return [self, run] {
                if (self)
                    run(self.data());
            };
        };
        return {treeMenuEntry(QStringLiteral("classMenuEdit"), tt(QStringLiteral("修改")), m,
                              act([cls](GoodsClassPanel *p) { p->renameClass(cls); }), kMenuEntry),
                treeMenuEntry(QStringLiteral("classMenuDelete"), tt(QStringLiteral("删除")), m,
                              act([cls, level](GoodsClassPanel *p) { p->deleteClass(cls, level); }), kMenuEntry),
                treeMenuEntry(QStringLiteral("classMenuTop"), tt(QStringLiteral("置顶")), m,
                              act([cls, level](GoodsClassPanel *p) { p->pinClass(cls, level); }), kMenuEntry)};
    };
    auto *row = new ContextMenu(std::move(menu));
    row->setObjectName(QStringLiteral("classRow"));
    row->setProperty("classId", cls->id.get());
    row->setProperty("level", level);
    return row;
}

void GoodsClassPanel::redraw()
{
    for (int level = 0; level < 3; ++level)
        redrawColumn(level);
    // Sent after all three columns are rebuilt, so a directly connected listener finds the new
    // rows in place.
    Q_EMIT redrawn();
}

void GoodsClassPanel::redrawColumn(int level)
{
    QWidget *content = m_views[size_t(level)]->widget();
    auto *rows = static_cast<QVBoxLayout *>(content->layout());
    // The old rows go later: the tap that asked for this redraw is still being handled by one.
    retireLayoutItems(rows);
    QList<QWidget *> shown;
    for (const ClassRef &c : m_columns[size_t(level)])
        shown.append(buildRow(c, level));
    if (offersAdd(level)) {
        QPointer<GoodsClassPanel> self(this);
        ExIconButton::Params p;
        p.icon = kAddGlyph;
        p.iconSize = PanelLook::current().addSize;
        p.borderRadius = CornerRadii::all(0);
        p.onPressed = [self, level] {
            if (self)
                self->addAt(level);
        };
        auto *add = new ExIconButton(p);
        add->setObjectName(QStringLiteral("classAdd"));
        add->setFixedHeight(kRowHeight);
        shown.append(add);
    }
    for (QWidget *w : shown)
        rows->addWidget(w);
    // Stands below the rows and takes the spare height, so a short column stays packed at the top.
    rows->addStretch(1);
    // Laid out and shown now, so that the new rows stand where they are drawn before the next
    // round of the event loop.
    rows->activate();
    for (QWidget *w : shown)
        w->show();
}

namespace {

// The sheet's page in the desktop layout: the card centred, at most 600 wide and 90 % of the
// window high, 20 from its sides.
class DesktopSheetPage : public QWidget
{
public:
    explicit DesktopSheetPage(QWidget *card) : m_card(card)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        card->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // In a window of 1000 by 800 the card is 600 by 720 at (200, 40); in one 500 wide it is
        // 460 wide and starts at 20. The lower bound keeps the width from going negative in a
        // window narrower than 40.
        const int w = qMax(0, qMin(600, width() - 40));
        const int h = int(height() * 0.9);
        m_card->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    }

private:
    QWidget *m_card;
};

// The dark part over the phone sheet; a tap on it leaves the sheet without a choice.
class DarkArea : public QWidget
{
public:
    explicit DarkArea(std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("classSheetDark"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), currentTheme().dialog.barrier);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // Copied because the tap closes the sheet, which may destroy this widget and the stored
        // function with it. onTap is called unchecked, so it must not be empty.
        const auto onTap = m_onTap;
        onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The sheet's page in the phone layout: the dark area over the card, which takes 80 % of the
// window's height.
class PhoneSheetPage : public QWidget
{
public:
    PhoneSheetPage(QWidget *card, std::function<void()> onDark) : m_card(card)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        m_dark = new DarkArea(std::move(onDark));
        m_dark->setParent(this);
        card->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int h = int(height() * 0.8);
        // The dark area gets what the rounded card height leaves, so the two meet without a gap:
        // at a height of 801 the card takes 640 and the dark area 161.
        m_dark->setGeometry(0, 0, width(), height() - h);
        m_card->setGeometry(0, height() - h, width(), h);
    }

private:
    QWidget *m_card;
    DarkArea *m_dark;
};

ExIconButton *sheetButton(const QString &name, const QString &text, std::optional<int> icon, bool highlighted,
                          std::function<void()> onPressed)
{
    const ThemeData &t = currentTheme();
    const PanelLook look = PanelLook::current();
    ExIconButton::Params b;
    b.text = highlighted ? buttonLabel(text, TextStyle{13.6, QFont::Normal, QColor(Qt::white)}) : buttonLabel(text);
    b.icon = icon;
    b.iconSize = 16;
    b.iconColor = highlighted ? std::optional<QColor>(QColor(Qt::white)) : std::nullopt;
    b.infoStyle = ButtonInfoStyle::RIT;
    b.backgroundColor = highlighted ? RGB::deepPrimary : t.general.canvas;
    b.padding = QMargins(12, 0, 12, 0);
    b.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(b);
    button->setObjectName(name);
    button->setFixedHeight(look.buttonHeight);
    return button;
}

} // namespace

// Opens the sheet and waits for it to close. Gives nothing when there is no root window, when the
// route does not open, or when the sheet is left without a choice. Both arguments are taken by
// value because the coroutine suspends.
QCoro::Task<std::optional<GoodsClassData>> showClassSheet(std::optional<GoodsClassData> current, ClassSheetStyle style)
{
    if (!DialogEnv::root())
        co_return std::nullopt;
    ToastHost::dismissAll();
    const PanelLook look = PanelLook::current();
    // The choice so far, and what the sheet answers once it closes with a choice.
    auto choice = std::make_shared<std::optional<GoodsClassData>>(current);
    // Shared between this coroutine and the handlers of the panel and the buttons. choice starts
    // as the current class, so confirming without a tap answers with that one; answer stays empty
    // until closeWith runs.
    auto answer = std::make_shared<std::optional<GoodsClassData>>();

    auto *card = new DialogPanel(look.card, look.cardRadius);
    card->setObjectName(QStringLiteral("classSheet"));
    QPointer<QWidget> cardGuard(card);
    // The answer is stored before the dialog is popped, because closing the route is what lets the
    // waiting coroutine read it. The value true only tells this way out from a cancel, which
    // passes no value.
    auto closeWith = [cardGuard, answer](const GoodsClassData &cls) {
        *answer = cls;
        if (cardGuard)
            popDialog(cardGuard, true);
    };
    GoodsClassPanel::Params params;
    params.currentClass = current;
    params.style = style;
    params.onChange = [choice](const GoodsClassData &cls) { *choice = cls; };
    params.onPicked = closeWith;
    auto *panel = new GoodsClassPanel(std::move(params));

    QWidget *hint = nullptr;
    if (style.isEdit) {
        hint = plainLabel(QStringLiteral("  ") + tt(QStringLiteral("提示:长按可修改、删除和调整位置")), look.hintSize,
                          look.hint);
        hint->setObjectName(QStringLiteral("classSheetHint"));
    } else {
        // An empty widget takes the hint's flexible place, so the buttons stay at the right in
        // both modes.
        hint = new QWidget;
    }
    auto *cancel =
        sheetButton(QStringLiteral("classSheetCancel"), tt(QStringLiteral("放弃")), std::nullopt, false, [cardGuard] {
            if (cardGuard)
                popDialog(cardGuard);
        });
    auto *ok =
        sheetButton(QStringLiteral("classSheetOk"), tt(QStringLiteral("确定")), kCheckGlyph, true, [choice, closeWith] {
            // With nothing chosen the sheet stays open and only the message appears.
            if (!choice->has_value()) {
                uiToast(tt(QStringLiteral("请先选择分类！")));
                return;
            }
            closeWith(**choice);
        });
    Column{flex(1, panel), Row{Margins{10, 10, 10, 10}, flex(1, hint), cancel, Space{10}, ok}}.attachTo(card);

    QWidget *page = nullptr;
    if (DialogEnv::desktopMode())
        page = new DesktopSheetPage(card);
    else
        page = new PhoneSheetPage(card, [cardGuard] {
            if (cardGuard)
                popDialog(cardGuard);
        });
    DialogRoute::Options options;
    options.barrierDismissible = true; // Esc leaves without a choice; the page itself is no barrier
    options.barrier = Qt::transparent;
    DialogRoute *route = DialogRoute::open(page, page, options);
    if (!route)
        co_return std::nullopt;
    const QVariant closed = co_await route->result();
    // An invalid result means the sheet was left without confirming, so a class tapped before that
    // is dropped even though choice holds it.
    if (!closed.isValid())
        co_return std::nullopt;
    co_return *answer;
}
