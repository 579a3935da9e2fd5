/*
 * Offers to round a bill's total or to take a rounding off again. The constructor picks the
 * caption, or hides the widget, from the bill and the firm's rounding level; tap() reads both
 * again, changes the bill and calls the host. The widget never updates itself, so the host has to
 * build a new one after a change. Here a negative level means manual rounding, and 1 or more
 * automatic.
 */
#include "widgets/bill/total_round_widget.h"

#include "model/bill/bm.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

TotalRoundWidget::TotalRoundWidget(BM &bill, std::function<void()> onRefresh, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_onRefresh(std::move(onRefresh))
{
    setObjectName(QStringLiteral("TotalRoundWidget"));
    const qint64 level = Firm::cfg().billRound;
    QString text;
    // A rounding already on the bill can be taken off whatever the bill's status. Otherwise, at
    // level -2 a digitLen of 2 gives 0 and offers the button, while 1 gives -1 and does not.
    if (m_bill.autoBillRound != 0) {
        text = tt(QStringLiteral("取消抹零"));
    } else if (level < 0 && m_bill.status == 0 && m_bill.cartTotal != 0 && digitLen(m_bill.cartTotal) + level >= 0) {
        // A manual rounding needs decimals to take off: "到角" leaves 123.4 as it is.
        text = tt(QStringLiteral("抹零"));
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (text.isEmpty()) {
        setVisible(false);
        return;
    }
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    auto *label = plainLabel(text, 12, theme.primary, QFont::Normal);
    label->setObjectName(QStringLiteral("roundButtonText"));
    p.text = label;
    p.borderColor = theme.primary;
    p.padding = QMargins(4, 1, 4, 1);
    p.onPressed = [this] { tap(); };
    m_button = new ExIconButton(p);
    m_button->setObjectName(QStringLiteral("roundButton"));
    row->addWidget(m_button);
}

void TotalRoundWidget::tap()
{
    // Tested first, so under automatic rounding a tap changes nothing and onRefresh is not called.
    if (Firm::cfg().billRound >= 1) {
        // The firm's automatic rounding comes back at every recomputation.
        TipsDialogArgs args;
        args.content = tt(QStringLiteral("系统销售设置了自动抹零，无法取消抹零"));
        showTipsDialog(args); // not awaited
        return;
    }
    // Toggles by the bill's present state. A level of -2 is passed on as 1, a level of -1 as 0.
    if (m_bill.autoBillRound != 0)
        m_bill.cancelAutoBillRound();
    else
        m_bill.appendAutoBillRound(int(std::abs(Firm::cfg().billRound)) - 1);
    // The host redraws, this widget with it: nothing of it is used afterwards.
    const auto onRefresh = m_onRefresh;
    if (onRefresh)
        onRefresh();
}
