/*
 * Shows one staff member's name and phone in two fields and saves them through OwnerModel. The
 * owner in the arguments decides the title, the starting texts and whether an id goes with the
 * save. Texts are read from the editors at save time, so buildBody has to run before save. A
 * successful save hands the stored record to the route as the page's result.
 */
#include "pages/base/owner_page.h"

#include "model/owner_model.h"
#include "util/translate.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

Result<OwnerPage::Args> OwnerPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    // No argument at all means a new staff member, but a value of another type is an error, not an
    // empty page.
    if (!arguments.canConvert<OwnerData>())
        return Error{QStringLiteral("the argument is no staff record")};
    args.owner = arguments.value<OwnerData>();
    return args;
}

OwnerPage::OwnerPage(const Args &args) : m_args(args)
{
    setObjectName(QStringLiteral("OwnerPage"));
}

QWidget *OwnerPage::title()
{
    auto *t = new QLabel(m_args.owner ? tt(QStringLiteral("员工详情")) : tt(QStringLiteral("新增员工")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *OwnerPage::buildBody()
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
    const OwnerData owner = m_args.owner.value_or(OwnerData());
    // The name takes the focus for a new member only; an existing one opens without it.
    m_name = field(tt(QStringLiteral("姓名")), owner.name.value_or(QString()), !m_args.owner);
    m_tel = field(tt(QStringLiteral("联系电话")), owner.tel.value_or(QString()), false);
    column->addStretch(1);
    return body;
}

void OwnerPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> OwnerPage::save()
{
    if (m_saving)
        co_return;
    m_saving = true;
    const QPointer<OwnerPage> alive(this);
    OwnerModel::OwnerArgs args;
    args.tel = m_tel->text();
    if (m_args.owner) {
        args.id = m_args.owner->id;
        // A missing status counts as 1, so it is sent as true; a stored 0 is sent as false.
        args.status = m_args.owner->status.value_or(1) != 0;
    }
    const std::optional<OwnerData> saved = co_await OwnerModel::saveOwnerInfo(m_name->text(), args);
    // The page may be destroyed during the request, and its members can't be touched then.
    if (!alive)
        co_return;
    m_saving = false;
    if (saved)
        Routes::inst().back(QVariant::fromValue(*saved));
}
