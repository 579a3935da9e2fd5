/*
 * Edits one salesman's name, phone and in-use status and sends them to the model. The constructor
 * copies the opened record into plain members, the editors and the switch start from those members
 * and write each change back, and save reads the members rather than the widgets. The page closes
 * with a result only once the model has returned a record. Both the switch callback and the save
 * check a guarded pointer before they touch the page.
 */
#include "pages/base/owner/owner_page.h"

#include "model/owner_model.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/route_args.h"
#include "widgets/switch/f_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kTitleWidth = 80;
constexpr double kTextSize = 14.2;

QString statusWord(bool on)
{
    return on ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用"));
}

} // namespace

Result<OwnerPage::Args> OwnerPage::Args::fromVariant(const QVariant &arguments)
{
    const Result<std::optional<OwnerData>> owner = routeOptionalValue<OwnerData>(arguments, "staff record");
    if (!owner)
        return owner.error();
    return Args{.owner = *owner};
}

OwnerPage::OwnerPage(const Args &args, QWidget *parent) : InfoPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("OwnerPage"));
    if (m_args.owner) {
        m_nameText = m_args.owner->name.value_or(QString());
        m_telText = m_args.owner->tel.value_or(QString());
        // Only a status of 1 counts as in use: a record with 0 or with no status opens switched
        // off. Without a record this block is skipped and the member's default, on, stands for a
        // new salesman.
        m_enabled = m_args.owner->status.value_or(0) == 1;
    }
}

QWidget *OwnerPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("业务员详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *OwnerPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *band = new GreyDivider({.padding = QMargins(15, 8, 15, 8), .title = tt(QStringLiteral("基本信息"))});
    band->setObjectName(QStringLiteral("ownerBasicBand"));
    column->addWidget(band);

    // Ties an editor to a page member through value. The change callback outlives this function,
    // so it copies the pointer, and value must point at a member, not at a local string.
    const auto field = [&](const QString &titleText, QString *value, bool focus, const char *name) {
        ItemEditor::Params p;
        p.title = plainLabel(titleText, kTextSize, st.text);
        p.titleWidth = kTitleWidth;
        p.iniValue = *value;
        p.autofocus = focus;
        p.onChanged = [value](const QString &text) { *value = text; };
        auto *item = new ItemEditor(std::move(p));
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };
    ItemEditor *name = field(tt(QStringLiteral("姓名")), &m_nameText, true, "ownerName");
    m_name = name->editor();
    ItemEditor *tel = field(tt(QStringLiteral("联系电话")), &m_telText, false, "ownerTel");
    m_tel = tel->editor();
    column->addWidget(FieldCard::column(
        {name, makeDivider(Qt::Horizontal), tel, makeDivider(Qt::Horizontal), statusRow()}));
    column->addStretch(1);
    return body;
}

QWidget *OwnerPage::statusRow()
{
    const PageStyle &st = currentTheme().page;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("ownerStatus"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    auto *caption = plainLabel(tt(QStringLiteral("状态")), kTextSize, st.text);
    caption->setFixedWidth(kTitleWidth);
    line->addWidget(caption);
    line->addStretch(1);
    m_statusText = plainLabel(statusWord(m_enabled), kTextSize, st.text);
    m_statusText->setObjectName(QStringLiteral("ownerStatusText"));
    line->addWidget(m_statusText);
    const QPointer<OwnerPage> self(this);
    m_switch = new FSwitch(
        20,
        [self](bool on) {
            if (!self)
                return;
            self->m_enabled = on;
            if (self->m_statusText)
                self->m_statusText->setText(statusWord(on));
        },
        m_enabled);
    m_switch->setObjectName(QStringLiteral("ownerStatusSwitch"));
    line->addWidget(m_switch);
    return row;
}

void OwnerPage::onShow()
{
    if (m_name)
        m_name->focusField();
}

void OwnerPage::onSaveInfo()
{
    save(); // not awaited
}

QCoro::Task<void> OwnerPage::save()
{
    // One save at a time: a second one would store the salesman twice.
    if (m_saving)
        co_return;
    // Cleared again below once the model answers, with or without a record, so a failed save can
    // be repeated.
    m_saving = true;
    const QPointer<OwnerPage> self(this);
    OwnerModel::OwnerArgs args;
    // A new salesman goes out with neither id nor shop; an opened one keeps those of its record,
    // which this page has no field for.
    args.id = m_args.owner ? m_args.owner->id : std::nullopt;
    args.shopId = m_args.owner ? m_args.owner->shopId : std::nullopt;
    args.tel = m_telText;
    args.status = m_enabled;
    const std::optional<OwnerData> saved = co_await OwnerModel::saveOwnerInfo(m_nameText, args);
    // The page may have been destroyed during the wait, and then even resetting the flag would
    // write to freed memory.
    if (!self)
        co_return;
    m_saving = false;
    // Without a saved record the page stays open with the typed text still in its members.
    if (saved)
        Routes::inst().back(QVariant::fromValue(*saved));
}
