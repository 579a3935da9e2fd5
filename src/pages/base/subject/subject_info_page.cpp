#include "pages/base/subject/subject_info_page.h"

#include "model/bill/bill_subject.h"
#include "model/subject_model.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The kind of subject a parent code holds, as the messages name it.
QString kindName(const QString &parCode)
{
    if (parCode == QLatin1String("6003"))
        return tt(QStringLiteral("收入"));
    if (parCode == QLatin1String("6403"))
        return tt(QStringLiteral("费用"));
    return tt(QStringLiteral("结算账户"));
}

} // namespace

struct SubjectInfoPage::Impl
{
    QString parCode;
    QPointer<TextEditor> name;
    QString typed; // kept over a rebuild of the body
    bool saving = false;
};

Result<SubjectInfoPage::Args> SubjectInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = arguments.toMap();
    if (map.contains(QStringLiteral("parCode")))
        args.parCode = map.value(QStringLiteral("parCode")).toString();
    return args;
}

SubjectInfoPage::SubjectInfoPage(const Args &args) : d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("SubjectInfoPage"));
    d->parCode = args.parCode;
}

SubjectInfoPage::~SubjectInfoPage() = default;

QCoro::Task<std::shared_ptr<SubjectItem>> SubjectInfoPage::create(QString parCode, std::optional<int> width)
{
    ToOptions options;
    if (width)
        options.width = *width;
    const QVariant result = co_await Routes::inst().to<SubjectInfoPage>(Args{std::move(parCode)}, std::move(options));
    if (result.metaType() != QMetaType::fromType<std::shared_ptr<SubjectItem>>())
        co_return std::shared_ptr<SubjectItem>();
    co_return result.value<std::shared_ptr<SubjectItem>>();
}

QWidget *SubjectInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("科目详情")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *SubjectInfoPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    ItemEditor::Params p;
    p.title = new QLabel(tt(QStringLiteral("名称")));
    p.titleWidth = 80;
    p.autofocus = true;
    p.iniValue = d->typed;
    p.onChanged = [impl = d.get()](const QString &text) { impl->typed = text; };
    auto *editor = new ItemEditor(std::move(p));
    editor->setObjectName(QStringLiteral("subjectName"));
    column->addWidget(editor);
    column->addStretch(1);
    d->name = editor->editor();
    return body;
}

void SubjectInfoPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> SubjectInfoPage::save()
{
    // One save at a time: a second one would create the subject twice.
    if (d->saving || !d->name)
        co_return;
    const QString name = d->typed.trimmed();
    if (name.isEmpty()) {
        uiToast(ttArgs(QStringLiteral("必须输入%s名称!"), {kindName(d->parCode)}));
        co_return;
    }
    d->saving = true;
    const QPointer<SubjectInfoPage> self(this);
    const std::optional<SavedSubject> saved = co_await SubjectModel::postSubject(name, d->parCode);
    if (!self)
        co_return;
    d->saving = false;
    // A refusal was shown by the client; an answer without the new code gives no usable line,
    // and the page stays with what was typed.
    if (!saved || saved->code.isEmpty())
        co_return;
    auto item = std::make_shared<SubjectItem>();
    item->code = saved->code;
    item->name = saved->name;
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant::fromValue(item));
}

TextEditor *SubjectInfoPage::nameField() const
{
    return d->name;
}

bool SubjectInfoPage::saving() const
{
    return d->saving;
}
