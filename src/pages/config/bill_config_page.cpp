/*
 * Shows the firm's bill types as a list of rows and opens the settings editor for the one tapped.
 * loadData refreshes the firm's configuration and fills m_list with its shared records, then
 * rebuild has buildBody make one row per record. openEditor waits for the editor to close and
 * rebuilds again, which is how an edited name reaches its row.
 */
#include "pages/config/bill_config_page.h"

#include "model/firm.h"
#include "pages/config/bill_config_info_page.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/editor/click_item.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr qint64 kModule = 603;
}

BillConfigPage::BillConfigPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("BillConfigPage"));
}

QWidget *BillConfigPage::title()
{
    auto *t = new QWidget;
    auto *line = new QHBoxLayout(t);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addStretch(1);
    auto *label = new QLabel(tt(QStringLiteral("单据列表")));
    label->setObjectName(QStringLiteral("billConfigListTitle"));
    line->addWidget(label);
    line->addWidget(new ModuleVideoIcon({.id = kModule, .size = 20}));
    line->addStretch(1);
    return t;
}

QCoro::Task<void> BillConfigPage::loadData()
{
    // The page can be closed while the load is suspended; the members may be touched only after
    // this pointer has been checked.
    const QPointer<BillConfigPage> self(this);
    // A failed load has told the user; the list then shows what the firm already held.
    co_await Firm::loadBillConfig();
    if (!self)
        co_return;
    m_list.clear();
    for (auto it = Firm::billConfigList.cbegin(); it != Firm::billConfigList.cend(); ++it)
        if (it.key() != 0) // the opening-balance entry has no settings of its own
            m_list << Firm::billConfigList.shared(it.key());
    rebuild();
}

QWidget *BillConfigPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 15);
    column->setSpacing(0);
    auto *note = plainLabel(tt(QStringLiteral("用于配置系统各类单据的相关规则")), 13, st.secondaryText);
    note->setObjectName(QStringLiteral("billConfigNote"));
    note->setContentsMargins(15, 12, 15, 8);
    column->addWidget(note);

    QList<QWidget *> rows;
    // The old pointers belong to the body being replaced. Cleared and refilled in step with
    // m_list, row(i) stays the row of the i-th record.
    m_rows.clear();
    for (const std::shared_ptr<BillConfigData> &record : std::as_const(m_list)) {
        ClickItem::Params p;
        p.title = record->typeName.value_or(QString());
        p.value = QString();
        p.hint = QString();
        p.titleWidth = 400; // the row's whole width; the item keeps room for its arrow
        // The tap holds its own share of the record, so the row keeps opening the same record even
        // after loadData has refilled m_list.
        p.onTap = [this, record] { openEditor(record); };
        auto *item = new ClickItem(std::move(p));
        item->setObjectName(QStringLiteral("billConfigType%1").arg(record->typeId.value_or(0)));
        m_rows << item;
        rows << item;
    }
    column->addWidget(FieldCard::column(rows));
    column->addStretch(1);
    return box;
}

QCoro::Task<void> BillConfigPage::openEditor(std::shared_ptr<BillConfigData> record)
{
    const QPointer<BillConfigPage> self(this);
    // The editor's result is not looked at: the record is edited in place, so the rows are redrawn
    // after a save and after a plain way out alike.
    co_await Routes::inst().to(new BillConfigInfoPage(BillConfigInfoPage::Args{std::move(record)}));
    if (self)
        self->rebuild();
}
