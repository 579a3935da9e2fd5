/*
 * Builds a column of labels from bm.effectBill and, below them, a button for each offered choice.
 * The bill is read only during construction and no reference to it is kept. Pressing a button
 * hands the choice's number to popDialog and does nothing more here. The buttons are not members:
 * they are found again by object name.
 */
#include "forms/bill/bill_save_ok_widget.h"

#include "model/bill/bm.h"
#include "model/firm.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr QRgb kWarnColor = 0xFFEEA300;
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 40;
constexpr int kWarnWidth = 220;
} // namespace

BillSaveOkWidget::BillSaveOkWidget(const BM &bm, QWidget *parent) : QWidget(parent)
{
    const ThemeData &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    column->setAlignment(Qt::AlignHCenter);

    auto addLabel = [&](const QString &text, const TextStyle &style, std::optional<int> maxWidth) {
        QLabel *label = plainLabel(text, style.size, style.color, style.weight);
        label->setAlignment(Qt::AlignCenter);
        if (maxWidth) {
            // A long warning wraps at the width; a short one keeps its own.
            label->setWordWrap(true);
            // With a limit of 220, a text 100 wide gets 104 and stays on one line, while one 500
            // wide gets 220 and wraps.
            label->setFixedWidth(qMin(*maxWidth, label->fontMetrics().horizontalAdvance(text) + 4));
        }
        column->addWidget(label, 0, Qt::AlignHCenter);
    };
    addLabel(bm.effectBill.code, TextStyle{14.2, QFont::Normal, theme.page.secondaryText}, std::nullopt);
    addLabel(bm.effectBill.tips, TST::primaryBold(), std::nullopt);
    if (!bm.effectBill.warns.isEmpty())
        addLabel(tt(QStringLiteral("提示")) + tt(QStringLiteral("：")) + bm.effectBill.warns,
                 TextStyle{13, QFont::Normal, QColor::fromRgba(kWarnColor)}, kWarnWidth);

    struct Entry
    {
        Choice choice;
        const char *text;
    };
    // The buttons appear in this order, not in the order of the enum's numbers.
    const Entry entries[] = {
        {Print, "打印"}, {View, "查看单据"}, {Continue, "继续开单"}, {BillCentre, "单据中心"}, {Exit, "退出"},
    };
    for (const Entry &entry : entries) {
        if (entry.choice == Print && !bm.printAllowed())
            continue;
        ExButton::Params p;
        p.text = tt(QString::fromUtf8(entry.text));
        p.style = entry.choice == Exit ? TST::primaryBold() : TST::primary();
        p.borderColor = theme.primary;
        p.width = kButtonWidth;
        p.height = kButtonHeight;
        // Copied for the handler, which runs long after entries has gone out of scope.
        const Choice choice = entry.choice;
        p.onPressed = [this, choice] { popDialog(this, int(choice)); };
        auto *button = new ExButton(std::move(p), this);
        // button() builds the same name to find this button, so the two patterns must change
        // together.
        button->setObjectName(QStringLiteral("saveOkChoice%1").arg(int(choice)));
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
}

ExButton *BillSaveOkWidget::button(Choice choice) const
{
    // Gives null for Print when the constructor left it out.
    return findChild<ExButton *>(QStringLiteral("saveOkChoice%1").arg(int(choice)));
}
