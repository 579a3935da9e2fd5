#include "pages/base/attribute/attr_info_page.h"

#include "model/attr_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/switch/item_switch.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

struct AttrInfoPage::Impl
{
    Args args;
    QString typed; // kept over a rebuild of the body
    bool multi = false;
    QPointer<TextEditor> name;
    QPointer<ItemSwitch> multiSwitch;
    bool saving = false;
};

Result<AttrInfoPage::Args> AttrInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    if (!arguments.isValid() || arguments.isNull())
        return args;
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the attribute type editor takes a map of arguments")};
    const QVariantMap map = arguments.toMap();
    const QVariant action = map.value(QStringLiteral("action"));
    if (action.isValid() && !action.isNull()) {
        const QString name = action.toString();
        if (name == enumName(InfoAction::EDIT))
            args.action = InfoAction::EDIT;
        else if (name != enumName(InfoAction::ADD))
            return Error{QStringLiteral("action is neither ADD nor EDIT")};
    }
    const QVariant type = map.value(QStringLiteral("type"));
    if (type.isValid() && !type.isNull()) {
        if (type.metaType() != QMetaType::fromType<AttrTypeData>())
            return Error{QStringLiteral("type is no attribute type")};
        args.type = type.value<AttrTypeData>();
    }
    return args;
}

AttrInfoPage::AttrInfoPage(const Args &args) : d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("AttrInfoPage"));
    d->args = args;
    d->typed = args.type.name.value_or(QString());
    d->multi = args.type.multi;
}

AttrInfoPage::~AttrInfoPage() = default;

QWidget *AttrInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("辅助属性")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *AttrInfoPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    ItemEditor::Params p;
    p.title = new QLabel(tt(QStringLiteral("名称")));
    p.titleWidth = 80;
    p.autofocus = true;
    p.maxLength = 50;
    p.iniValue = d->typed;
    p.onChanged = [impl = d.get()](const QString &text) { impl->typed = text; };
    auto *editor = new ItemEditor(std::move(p));
    editor->setObjectName(QStringLiteral("attrTypeNameItem"));
    column->addWidget(editor);
    d->name = editor->editor();

    ItemSwitch::Params s;
    s.title = new QLabel(tt(QStringLiteral("多选")));
    s.titleWidth = 80;
    s.value = d->multi;
    s.onChanged = [impl = d.get()](bool on) { impl->multi = on; };
    auto *multi = new ItemSwitch(std::move(s));
    multi->setObjectName(QStringLiteral("attrTypeMulti"));
    column->addWidget(multi);
    d->multiSwitch = multi;
    column->addStretch(1);
    return body;
}

void AttrInfoPage::onSaveInfo()
{
    save(); // not awaited
}

QCoro::Task<void> AttrInfoPage::save()
{
    // One save at a time: a second one would add the type twice.
    if (d->saving)
        co_return;
    const QString name = d->typed.trimmed();
    if (name.isEmpty()) {
        uiToast(tt(QStringLiteral("请输入类型名称")));
        co_return;
    }
    d->saving = true;
    const QPointer<AttrInfoPage> self(this);
    const std::optional<qint64> typeId = d->args.action == InfoAction::EDIT ? d->args.type.id : std::nullopt;
    const std::optional<qint64> id = co_await AttrModel::updateAttrType(d->multi, typeId, name);
    if (!self)
        co_return;
    d->saving = false;
    // A refusal was told by the client; the page stays with what was typed.
    if (!id)
        co_return;
    AttrTypeData saved = d->args.type;
    saved.id = id;
    saved.name = name;
    saved.multi = d->multi;
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant::fromValue(saved));
}

TextEditor *AttrInfoPage::nameField() const
{
    return d->name;
}

ItemSwitch *AttrInfoPage::multiSwitch() const
{
    return d->multiSwitch;
}

bool AttrInfoPage::saving() const
{
    return d->saving;
}
