#include "pages/base/warehouse/warehouse_info_page.h"

#include "model/warehouse_model.h"
#include "util/translate.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/route_args.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace {

constexpr qreal kTextSize = 14.2;

} // namespace

Result<WarehouseInfoPage::Args> WarehouseInfoPage::Args::fromVariant(const QVariant &arguments)
{
    const Result<std::optional<WhseData>> whse = routeOptionalValue<WhseData>(arguments, "warehouse record");
    if (!whse)
        return whse.error();
    return Args{.whse = *whse};
}

WarehouseInfoPage::WarehouseInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("WarehouseInfoPage"));
    // The entries are there for the first build, before the load runs.
    loadWhseInfo();
}

void WarehouseInfoPage::loadWhseInfo()
{
    if (!m_args.whse)
        return;
    const WhseData &whse = *m_args.whse;
    m_id = whse.id;
    m_nameText = whse.name;
    m_telText = whse.tel;
    m_addressText = whse.address;
    m_status = whse.status == 1;
}

QCoro::Task<void> WarehouseInfoPage::loadData()
{
    co_return;
}

QWidget *WarehouseInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("仓库详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *WarehouseInfoPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    auto field = [&](const char *title, const QString &value, bool autofocus, QString *kept) {
        ItemEditor::Params p;
        p.title = plainLabel(tt(QString::fromUtf8(title)), kTextSize, st.text);
        p.titleWidth = kTitleWidth;
        p.iniValue = value;
        p.autofocus = autofocus;
        p.textInputAction = TextInputAction::Next; // Enter moves to the next field
        p.onChanged = [kept](const QString &text) { *kept = text; };
        return new ItemEditor(std::move(p));
    };

    auto *name = field("仓库名称", m_nameText, !m_args.whse, &m_nameText);
    name->setObjectName(QStringLiteral("whseName"));
    auto *tel = field("联系电话", m_telText, false, &m_telText);
    tel->setObjectName(QStringLiteral("whseTel"));
    auto *address = field("地址", m_addressText, false, &m_addressText);
    address->setObjectName(QStringLiteral("whseAddress"));
    m_name = name->editor();
    m_tel = tel->editor();
    m_address = address->editor();

    StatusBar::Params sp;
    sp.title = plainLabel(tt(QStringLiteral("状态")), kTextSize, st.text);
    sp.titleWidth = kTitleWidth;
    sp.captions = QStringList{QStringLiteral("停用"), QStringLiteral("启用")};
    sp.status = m_status;
    sp.onChanged = [this](bool on) { m_status = on; };
    m_statusBar = new StatusBar(std::move(sp));
    m_statusBar->setObjectName(QStringLiteral("whseStatus"));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 15);
    column->setSpacing(0);
    auto *band = new GreyDivider({.padding = QMargins(15, 12, 15, 6), .title = tt(QStringLiteral("基本信息"))});
    band->setObjectName(QStringLiteral("whseBasicBand"));
    column->addWidget(band);
    column->addWidget(FieldCard::column({name, makeDivider(Qt::Horizontal), tel, makeDivider(Qt::Horizontal), address,
                                         makeDivider(Qt::Horizontal), m_statusBar}));
    column->addStretch(1);
    return body;
}

void WarehouseInfoPage::onSaveInfo()
{
    save(); // not awaited
}

QCoro::Task<void> WarehouseInfoPage::save()
{
    // One save at a time: a second one would store a new warehouse twice.
    if (m_saving)
        co_return;
    m_saving = true;
    const QPointer<WarehouseInfoPage> self(this);
    WarehouseModel::SaveArgs args;
    args.id = m_id;
    args.tel = m_telText;
    args.status = m_status;
    args.address = m_addressText;
    const std::optional<WhseData> saved = co_await WarehouseModel::saveWhseInfo(m_nameText, std::move(args));
    if (!self)
        co_return;
    m_saving = false;
    if (saved && Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant::fromValue(*saved));
}
