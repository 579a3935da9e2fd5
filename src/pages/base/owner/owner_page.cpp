#include "pages/base/owner/owner_page.h"

#include "model/owner_model.h"
#include "util/translate.h"
#include "widgets/editor/text_editor.h"

Result<OwnerPage::Args> OwnerPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    if (!arguments.canConvert<OwnerData>())
        return Error{QStringLiteral("the argument is no staff record")};
    args.owner = arguments.value<OwnerData>();
    return args;
}

OwnerPage::OwnerPage(const Args &args)
    : RecordEditPage(QStringLiteral("OwnerPage"),
                     args.owner ? tt(QStringLiteral("员工详情")) : tt(QStringLiteral("新增员工"))),
      m_args(args)
{
}

void OwnerPage::buildFields()
{
    const OwnerData owner = m_args.owner.value_or(OwnerData());
    m_name = addField(tt(QStringLiteral("姓名")), owner.name.value_or(QString()), !m_args.owner);
    m_tel = addField(tt(QStringLiteral("联系电话")), owner.tel.value_or(QString()), false);
}

QCoro::Task<std::optional<QVariant>> OwnerPage::saveRecord()
{
    OwnerModel::OwnerArgs args;
    args.tel = m_tel->text();
    if (m_args.owner) {
        args.id = m_args.owner->id;
        args.status = m_args.owner->status.value_or(1) != 0;
    }
    const std::optional<OwnerData> saved = co_await OwnerModel::saveOwnerInfo(m_name->text(), args);
    if (!saved)
        co_return std::nullopt;
    co_return QVariant::fromValue(*saved);
}
