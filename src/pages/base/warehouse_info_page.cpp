#include "pages/base/warehouse_info_page.h"

#include "model/warehouse_model.h"
#include "util/translate.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

Result<WarehouseInfoPage::Args> WarehouseInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    if (!arguments.canConvert<WhseData>())
        return Error{QStringLiteral("the argument is no warehouse record")};
    args.whse = arguments.value<WhseData>();
    return args;
}

WarehouseInfoPage::WarehouseInfoPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("WarehouseInfoPage"));
}

QWidget *WarehouseInfoPage::title()
{
    auto *t = new QLabel(m_args.whse ? tt(QStringLiteral("仓库详情")) : tt(QStringLiteral("新增仓库")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *WarehouseInfoPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    const auto field = [&](const QString &title, const QString &value, bool autofocus) {
        ItemEditor::Params p;
        p.title = new QLabel(title);
        p.titleWidth = 80;
        p.iniValue = value;
        p.autofocus = autofocus;
        auto *editor = new ItemEditor(std::move(p));
        column->addWidget(editor);
        return editor->editor();
    };
    const WhseData whse = m_args.whse.value_or(WhseData());
    m_name = field(tt(QStringLiteral("仓库名称")), whse.name, !m_args.whse);
    m_tel = field(tt(QStringLiteral("联系电话")), whse.tel, false);
    m_address = field(tt(QStringLiteral("地址")), whse.address, false);
    column->addStretch(1);
    return body;
}

void WarehouseInfoPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> WarehouseInfoPage::save()
{
    if (m_saving)
        co_return;
    m_saving = true;
    const QPointer<WarehouseInfoPage> alive(this);
    WarehouseModel::SaveArgs args;
    args.address = m_address->text();
    args.tel = m_tel->text();
    if (m_args.whse) {
        args.id = m_args.whse->id;
        args.status = m_args.whse->status.value_or(1) != 0;
    }
    const std::optional<WhseData> saved = co_await WarehouseModel::saveWhseInfo(m_name->text(), args);
    if (!alive)
        co_return;
    m_saving = false;
    if (saved)
        Routes::inst().back(QVariant::fromValue(*saved));
}
