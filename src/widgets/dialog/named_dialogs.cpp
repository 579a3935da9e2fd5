/*
 * Links dialog names to the coroutines that run them, and implements the bill-form opener and the
 * price-level input. The registered functions share one shape, a variant in and a task of a
 * variant out, so callers can open a dialog knowing just its name. installNamedDialogs has to run
 * before a name is looked up.
 */
#include "widgets/dialog/named_dialogs.h"

#include "util/translate.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/goods_delete_dialogs.h"
#include "widgets/dialog/mini_program_code_dialog.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/route/routes.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace {

QLabel *textLabel(const QString &text, qreal size, QColor color)
{
    QLabel *label = plainLabel(text, size, color);
    label->setWordWrap(true);
    return label;
}

// "BillForm" {"typeId", "billId"}: the saved bill in a new tab of its bill form; answers at once.
QCoro::Task<QVariant> billFormDialog(QVariant arguments)
{
    const QVariantMap given = arguments.toMap();
    // toLongLong gives 0 for a missing or unreadable value, so the flag is what tells that from a
    // real 0. An unreadable bill number is passed on as no number at all.
    bool typeRead = false;
    const qint64 typeId = given.value(QStringLiteral("typeId")).toLongLong(&typeRead);
    bool billRead = false;
    const qint64 billId = given.value(QStringLiteral("billId")).toLongLong(&billRead);
    // An unreadable type opens nothing, as type 0 does.
    FormRoutes::inst().goBillForm(typeRead ? typeId : 0,
                                  {.billId = billRead ? std::optional<qint64>(billId) : std::nullopt});
    co_return QVariant();
}

} // namespace

void installNamedDialogs()
{
    // The strings are the lookup keys, so a renamed key must be changed wherever the dialog is
    // opened.
    DialogRegistry::add(QStringLiteral("PriceLevelInputDialog"), priceLevelInputDialog);
    DialogRegistry::add(QStringLiteral("BillForm"), billFormDialog);
    DialogRegistry::add(QStringLiteral("GoodsDeleteFailDialog"), goodsDeleteFailDialog);
    DialogRegistry::add(QStringLiteral("DeleteFailDialog"), deleteFailDialog);
    DialogRegistry::add(QStringLiteral("GoodsDeleteWarnDialog"), goodsDeleteWarnDialog);
    DialogRegistry::add(QStringLiteral("MiniProgramCodeDialog"), miniProgramCodeDialog);
}

QCoro::Task<QVariant> priceLevelInputDialog(QVariant arguments)
{
    const QVariantMap given = arguments.toMap();
    const QString name = given.value(QStringLiteral("name")).toString();
    // Shared between the switch's handler and this coroutine, which reads it after the dialog has
    // ended, when the switch itself may no longer exist.
    auto track = std::make_shared<bool>(given.value(QStringLiteral("track")).toBool());
    const auto &s = currentTheme().dialog;

    auto *hint = textLabel(tt(QStringLiteral("例如：二级批发价，内部价，会员价等")), 12, s.grey);
    hint->setObjectName(QStringLiteral("priceLevelHint"));
    // Undoes the wrapping that textLabel turns on, keeping the hint to one line.
    hint->setWordWrap(false);
    hint->setAlignment(Qt::AlignCenter);
    hint->setContentsMargins(20, 0, 20, 10);

    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("priceLevelTrack"));
    // As wide as the dialog's card, which the dialog centres its rows in.
    if (const QWidget *root = DialogEnv::root())
        bottom->setFixedWidth(qMin(400, root->width() - 60));
    auto *column = new QVBoxLayout(bottom);
    column->setContentsMargins(20, 10, 20, 0);
    column->setSpacing(4);
    ItemSwitch::Params row;
    row.title = textLabel(tt(QStringLiteral("价格跟踪")), 14.2, s.text);
    row.titleWidth = 120;
    row.value = *track;
    row.onChanged = [track](bool on) { *track = on; };
    column->addWidget(new ItemSwitch(std::move(row)));
    // An unnamed level falls back to the general word, so the note's placeholder is not filled
    // with an empty text.
    const QString level = name.isEmpty() ? tt(QStringLiteral("价格")) : name;
    auto *note = textLabel(ttArgs(QStringLiteral("开启后能记忆客户上一次%s，下次开单自动带入"), {level}), 12, s.grey);
    note->setObjectName(QStringLiteral("priceLevelNote"));
    column->addWidget(note);

    InputDialogArgs args;
    args.iniValue = name;
    args.enablePaste = false;
    args.maxLength = 50;
    args.subTitle = hint;
    args.bottomWidget = bottom;
    const std::optional<QString> typed =
        co_await showInputDialog(tt(QStringLiteral("请输入新的报价类型名称：")), std::move(args));
    // A cancel also discards a changed switch, since the flag is put into the answer only below.
    if (!typed)
        co_return QVariant();
    QVariantMap answer;
    answer.insert(QStringLiteral("name"), *typed);
    answer.insert(QStringLiteral("track"), *track);
    co_return answer;
}
