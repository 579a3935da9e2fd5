/*
 * Lets the user rename, reorder and show or hide the goods fields, and sends the whole list to the
 * server on saving. FieldRows turns mouse events into row indexes and hands them to callbacks that
 * buildBody ties to rename() and reorder(). Those change m_fields or its records and schedule a
 * redraw, which makes new rows. The order belongs to the page until save() has succeeded, whereas
 * the records themselves are shared with the firm's list until the defaults are restored.
 */
#include "pages/config/goods_field_config_page.h"

#include "model/base_field.h"
#include "network/api_request.h"
#include "util/language.h"
#include "util/translate.h"
#include "util/translate_fix.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/card/field_card.h"
#include "widgets/mouse/mouse_pan_scroll.h"
#include "widgets/switch/f_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kHandleGlyph = 0xE7CC;

// The fields' rows, one below the other. A press on a movable row's title or handle that moves
// further than the drag distance drags the row; the release drops it into the gap under the
// pointer. A press on a title that does not move is a tap.
class FieldRows : public QWidget
{
public:
    // A row's position in m_rows is the index given to the callbacks, so rows have to be added in
    // the order of the fields. A row without title and handle gets no event filter and can be
    // neither tapped nor dragged.
    struct Row
    {
        QWidget *row = nullptr;
        QWidget *title = nullptr;  // movable rows only
        QWidget *handle = nullptr; // movable rows only
    };

    FieldRows(std::function<void(qsizetype)> onTapTitle, std::function<void(qsizetype, qsizetype)> onDrop)
        : m_onTapTitle(std::move(onTapTitle)), m_onDrop(std::move(onDrop))
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        // The drop line is a child of the list but not part of its layout, so showing it moves no
        // row. showGap places it by hand.
        m_indicator = new QWidget(this);
        m_indicator->setObjectName(QStringLiteral("fieldDropLine"));
        m_indicator->setAutoFillBackground(true);
        QPalette pal = m_indicator->palette();
        pal.setColor(QPalette::Window, currentTheme().primary);
        m_indicator->setPalette(pal);
        m_indicator->hide();
    }

    void addRow(const Row &row)
    {
        m_rows.append(row);
        m_column->addWidget(row.row);
        for (QWidget *grip : {row.title, row.handle}) {
            if (!grip)
                continue;
            grip->setProperty(MousePanScroll::kOwnsDrag, true);
            grip->installEventFilter(this);
        }
    }

protected:
    // Handles the mouse events of all grips in one place and consumes them by returning true. A
    // press records the row, a move may turn it into a drag, the release decides between drop and
    // tap. Positions are mapped into the list's coordinates, since each grip reports its own.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *grip = qobject_cast<QWidget *>(watched);
        if (!grip)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends a double click in place of the second press, so it has to start a press too;
        // otherwise the second of two quick taps would be lost.
        case QEvent::MouseButtonDblClick: {
            auto *me = static_cast<QMouseEvent *>(event);
            // Reset before the button is checked, so that pressing another button in the middle of
            // a drag cancels it: the later release finds -1 and drops nothing.
            m_from = -1;
            m_dragging = false;
            if (me->button() != Qt::LeftButton)
                return true;
            for (qsizetype i = 0; i < m_rows.size(); ++i)
                if (m_rows[i].title == grip || m_rows[i].handle == grip)
                    m_from = i;
            m_grip = grip;
            m_pressAt = grip->mapTo(this, me->position().toPoint());
            return true;
        }
        case QEvent::MouseMove: {
            if (m_from < 0 || grip != m_grip)
                return true;
            const QPoint at = grip->mapTo(this, static_cast<QMouseEvent *>(event)->position().toPoint());
            // Once set, the flag stays for the rest of the press, so bringing the pointer back to
            // its start does not make it a tap again. With a drag distance of 10, a move of 6
            // across and 4 down is enough.
            if (!m_dragging && (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
                m_dragging = true;
            if (m_dragging)
                showGap(gapAt(at.y()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The state is copied and cleared before a callback runs, so the list is ready for a
            // new press whatever the callback does.
            const qsizetype from = m_from;
            const bool dragged = m_dragging;
            m_from = -1;
            m_dragging = false;
            m_indicator->hide();
            if (from < 0 || grip != m_grip)
                return true;
            const QPoint at = grip->mapTo(this, static_cast<QMouseEvent *>(event)->position().toPoint());
            // The callbacks leave the redraw, which deletes this list, until the event is over.
            if (dragged)
                m_onDrop(from, gapAt(at.y()));
            else if (grip == m_rows[from].title && grip->rect().contains(grip->mapFrom(this, at)))
                m_onTapTitle(from);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // The gap under the height y, counted over the rows as they stand.
    qsizetype gapAt(int y) const
    {
        // Counts the rows whose centre lies above y. With rows 50 high at 0, 50 and 100 the
        // centres are 24, 74 and 124, so y = 80 gives gap 2, between the second and the third row.
        // The result runs from 0 to the number of rows.
        qsizetype gap = 0;
        for (const Row &r : m_rows)
            if (r.row->geometry().center().y() < y)
                ++gap;
        return gap;
    }
    void showGap(qsizetype gap)
    {
        // Gap n lies at the top of row n; the gap after the last row has no such row and uses the
        // last one's lower edge, plus 1 because QRect's bottom is the last pixel inside.
        const int y = gap < m_rows.size() ? m_rows[gap].row->geometry().top()
                                          : (m_rows.isEmpty() ? 0 : m_rows.last().row->geometry().bottom() + 1);
        m_indicator->setGeometry(0, qMax(0, y - 1), width(), 2);
        m_indicator->show();
        // The rows were added after the line and would otherwise be drawn over it.
        m_indicator->raise();
    }

    std::function<void(qsizetype)> m_onTapTitle;
    std::function<void(qsizetype, qsizetype)> m_onDrop;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_indicator = nullptr;
    QList<Row> m_rows;
    QPointer<QWidget> m_grip;
    QPoint m_pressAt;
    // The row of the press under way, or -1 when there is none.
    qsizetype m_from = -1;
    bool m_dragging = false;
};

// A row's divider below its content.
class FieldRowBox : public QWidget
{
protected:
    // The line occupies the lowest pixel row and is inset by 15 on each side, in step with the
    // row's margins: a row 400 wide gets a line of 370.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QColor line = currentTheme().page.secondaryText;
        line.setAlpha(60);
        p.fillRect(QRect(15, height() - 1, width() - 30, 1), line);
    }
};

} // namespace

// Only the pointers are collected. Renaming a field or using its switch therefore writes to the
// record in the firm's list, while moving a row changes only the order in m_fields.
GoodsFieldConfigPage::GoodsFieldConfigPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("GoodsFieldConfigPage"));
    for (const std::shared_ptr<BaseFieldConfigData> &field : BaseField::goodsFieldList().records())
        if (field->fieldType == u"goods")
            m_fields << field;
}

QWidget *GoodsFieldConfigPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("货品基本信息设置")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *GoodsFieldConfigPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    // The rows stand for the list as it was drawn; a change not yet redrawn makes them stale.
    const QList<std::shared_ptr<BaseFieldConfigData>> drawn = m_fields;
    // value(i) gives a null pointer for an index out of range, which rename() ignores. The
    // comparison in the drop callback is by pointer and order, so a second drop made before the
    // redraw is refused instead of moving the wrong row.
    auto *rows = new FieldRows([this, drawn](qsizetype i) { rename(drawn.value(i)); },
                               [this, drawn](qsizetype from, qsizetype to) {
                                   if (m_fields == drawn)
                                       reorder(from, to);
                               });
    rows->setObjectName(QStringLiteral("fieldRows"));
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const std::shared_ptr<BaseFieldConfigData> field = m_fields[i];
        const bool movable = i < kMovableRows;
        auto *row = new FieldRowBox;
        row->setObjectName(QStringLiteral("fieldRow_") + field->fieldKey);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(15, 0, 15, 0);
        line->setSpacing(10);
        auto *title = plainLabel(field->fieldTitle, 14.2, st.text, movable ? QFont::Bold : QFont::Normal);
        title->setObjectName(QStringLiteral("fieldTitle"));
        title->setMinimumHeight(50);
        line->addWidget(title, 1);
        FieldRows::Row entry{row, nullptr, nullptr};
        if (movable) {
            title->setCursor(Qt::OpenHandCursor);
            auto *handle = new ExIcon(kHandleGlyph, 18, st.secondaryText);
            handle->setObjectName(QStringLiteral("fieldHandle"));
            handle->setCursor(Qt::OpenHandCursor);
            line->addWidget(handle);
            entry.title = title;
            entry.handle = handle;
        }
        // The switch holds the record by shared pointer and writes to it directly. No redraw is
        // needed, as the switch shows its own state.
        auto *shown = new FSwitch(
            20, [field](bool on) { field->state = on ? 1 : 0; }, field->state == 1);
        shown->setObjectName(QStringLiteral("fieldShown"));
        shown->setFixedWidth(40);
        line->addWidget(shown);
        rows->addRow(entry);
    }

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 15);
    column->setSpacing(0);
    auto *note = plainLabel(tt(QStringLiteral("可点击修改货品字段名称，拖拽调整顺序和隐藏等")), 13, st.secondaryText);
    note->setObjectName(QStringLiteral("fieldNote"));
    note->setWordWrap(true);
    note->setContentsMargins(15, 12, 15, 8);
    column->addWidget(note);
    column->addWidget(FieldCard::column({rows}));

    ExButton::Params rp;
    rp.text = tt(QStringLiteral("恢复初始设置"));
    rp.style = TextStyle{14, QFont::Normal, currentTheme().primary};
    rp.borderColor = currentTheme().primary;
    rp.padding = QMargins(15, 0, 15, 0);
    rp.height = 36;
    rp.autoSize = true;
    rp.onPressed = [this] { restoreDefaults(); };
    auto *restore = new ExButton(std::move(rp));
    restore->setObjectName(QStringLiteral("fieldRestore"));
    auto *restoreLine = new QHBoxLayout;
    restoreLine->setContentsMargins(15, 15, 15, 0);
    restoreLine->addWidget(restore);
    restoreLine->addStretch(1);
    column->addLayout(restoreLine);
    column->addStretch(1);
    return body;
}

// Moves the row at from into the gap to, where gap n lies before row n. Returns false and changes
// nothing if an index is out of range or the gap is not allowed.
bool GoodsFieldConfigPage::reorder(qsizetype from, qsizetype to)
{
    if (from < 0 || from >= m_fields.size() || to < 0 || to > m_fields.size())
        return false;
    // The gap just below the last movable row equals kMovableRows and is allowed; a deeper one
    // would put the row among the fixed ones.
    if (to == from || to > kMovableRows)
        return false;
    // For A B C with from 0 and to 2, taking A out shifts the gap to 1, and inserting there gives
    // B A C. Without the step A would land behind C. A drop into the gap right below the row puts
    // it back where it was.
    if (from < to)
        --to; // counted with the row still in its place
    std::shared_ptr<BaseFieldConfigData> moved = m_fields.takeAt(from);
    m_fields.insert(to, std::move(moved));
    m_redraw.schedule();
    return true;
}

// The record is taken by value, so it stays alive during the dialog even if the page drops its
// list. An empty name is accepted here and stopped in save().
QCoro::Task<void> GoodsFieldConfigPage::rename(std::shared_ptr<BaseFieldConfigData> field)
{
    if (!field)
        co_return;
    UiInputOptions options;
    options.iniValue = field->fieldTitle;
    options.maxLength = 50;
    const QPointer<GoodsFieldConfigPage> self(this);
    const std::optional<QString> text =
        co_await uiInput(ttArgs(QStringLiteral("输入替代【%s】的新名称"), {field->fieldTitle}), options);
    if (!text)
        co_return;
    // The record is shared with the firm's list and outlives the page.
    field->fieldTitle = *text;
    if (self)
        self->m_redraw.schedule();
}

void GoodsFieldConfigPage::restoreDefaults()
{
    // New records are made instead of resetting the old ones, so the firm's list keeps its titles
    // and states until the defaults are saved. Every field is shown again and gets its title from
    // its key.
    QList<std::shared_ptr<BaseFieldConfigData>> fields;
    for (const BaseFieldConfigData &builtIn : BaseField::defaultFieldList()) {
        auto field = std::make_shared<BaseFieldConfigData>();
        field->fieldKey = builtIn.fieldKey;
        field->fieldType = builtIn.fieldType;
        field->fieldTitle = tFix(builtIn.fieldKey);
        field->firmId = 0;
        field->id = 0;
        field->state = 1;
        fields << std::move(field);
    }
    m_fields = std::move(fields);
    m_redraw.schedule();
}

void GoodsFieldConfigPage::onSaveInfo() { save(); }

QCoro::Task<void> GoodsFieldConfigPage::save()
{
    if (m_saving)
        co_return;
    // Checked before m_saving is set, so this way out has nothing to reset. The first empty title
    // stops the save, and the message names the field by its key because it has no title to show.
    for (const std::shared_ptr<BaseFieldConfigData> &field : std::as_const(m_fields)) {
        if (field->fieldTitle.isEmpty()) {
            uiTips(ttArgs(QStringLiteral("%s的字段名称不能为空"), {Language::trans(field->fieldKey)})); // not awaited
            co_return;
        }
    }
    const QPointer<GoodsFieldConfigPage> self(this);
    // Covers the question as well as the request, so a second save cannot start while either is
    // open. Each way out with the page still alive has to clear it.
    m_saving = true;
    const bool sure = co_await uiConfirm(tt(QStringLiteral("确认保存当前配置吗？")));
    if (!self)
        co_return;
    if (!sure) {
        m_saving = false;
        co_return;
    }
    // The array follows the order of m_fields, which is how the user's arrangement reaches the
    // server.
    Json list = Json::array();
    for (const std::shared_ptr<BaseFieldConfigData> &field : std::as_const(m_fields))
        list.push_back(field->toJson());
    // Rows can still be moved while the request runs. This copy keeps the order that was sent, and
    // that is what the firm's list receives on success.
    const QList<std::shared_ptr<BaseFieldConfigData>> sent = m_fields;
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("other/config/base_field"),
                                                  Json::object(), Json{{"field_type", "goods"}, {"field_list", list}});
    if (!self)
        co_return;
    // Cleared before the answer is judged, so that a failed save can be tried again.
    m_saving = false;
    if (!answer.ok)
        co_return; // the client has shown why; the page keeps its list
    // The firm's list is replaced before the page closes, so whoever receives the result already
    // finds the new order.
    BaseField::setGoodsFieldList(BaseFieldList::sharing(sent));
    closeWithResult(true);
}
