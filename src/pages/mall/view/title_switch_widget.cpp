/*
 * Puts a row with the title and a menu above the preview, which sits in an area that turns taps
 * into edit requests. A menu choice arrives in choose() as a number: 0 to 2 also decide whether
 * the preview is visible, 5 asks for editing like a tap, and the others are handed to onStatus.
 * Deleting waits for a confirmation first, so choose() is a coroutine.
 */
#include "pages/mall/view/title_switch_widget.h"

#include "util/translate.h"
#include "widgets/button/menu_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kMenuGlyph = 59189;

// Takes every tap inside it that its children leave, so the whole preview opens the editor.
class PreviewTapArea : public QWidget
{
public:
    PreviewTapArea(QWidget *child, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("titleSwitchPreview"));
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        if (child)
            l->addWidget(child);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press makes this widget receive the matching release; other buttons go on
        // to the default handling.
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the area cancels the tap.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return QWidget::mouseReleaseEvent(event);
        if (m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

TitleSwitchWidget::TitleSwitchWidget(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_status(m_params.status)
{
    // The order matters: choose() tests for 2, the delete entry, and 5, the edit entry.
    for (const char *text : {"隐藏", "显示", "删除", "置顶", "置尾", "修改"})
        m_menuTexts << tt(QString::fromUtf8(text));

    MenuButton::Params mp;
    mp.items = m_menuTexts;
    mp.icon = kMenuGlyph;
    mp.showSelected = false;
    mp.iconColor = currentTheme().primary;
    mp.menuColor = QColor(0, 0, 0, 0xCC);
    mp.menuTextStyle = TextStyle{13, QFont::Normal, Qt::white};
    mp.selectedTextStyle = mp.menuTextStyle;
    mp.menuShape = CornerRadii::all(10);
    // The returned task is dropped on purpose of nothing but the call: a QCoro task starts at once
    // and runs on without its handle.
    mp.onSelected = [this](int value) { choose(value); };
    m_menu = new MenuButton(std::move(mp));
    m_menu->setObjectName(QStringLiteral("titleSwitchMenu"));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (m_params.title)
        row->addWidget(m_params.title);
    row->addStretch();
    row->addWidget(m_menu);

    m_area = new PreviewTapArea(m_params.child, [this] {
        if (m_params.onEdit)
            m_params.onEdit();
    });
    // The area's layout has taken the child over, so no second pointer to it is kept here.
    m_params.child = nullptr;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    column->addWidget(m_area);
    redraw();
}

QCoro::Task<void> TitleSwitchWidget::choose(int value)
{
    // The widget may be destroyed while the dialog is open. The pointer lives in the coroutine and
    // is checked before a member is touched again.
    QPointer<TitleSwitchWidget> self(this);
    if (value == 2) {
        const bool confirmed = co_await showConfirmDialog(tt(QStringLiteral("确认删除当前组件吗?")));
        if (!self || !confirmed)
            co_return;
    }
    m_status = value;
    // Moving and editing leave the preview as visible as it was.
    if (value <= 2)
        redraw();
    if (value == 5) {
        if (m_params.onEdit)
            m_params.onEdit();
    } else if (m_params.onStatus) {
        // A delete gets here only once confirmed; hiding, showing and moving come straight
        // through.
        m_params.onStatus(value);
    }
}

void TitleSwitchWidget::redraw()
{
    // Status 0 hides only the preview; the row with the menu stays, so it can be shown again.
    m_area->setVisible(m_status >= 1);
}
