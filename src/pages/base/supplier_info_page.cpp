/*
 * Edits a supplier's name and phone in a model and saves them under the passed record's id, or
 * without an id for a new supplier. The editors write each change to the model, so save() needs
 * nothing from the widgets. A successful save closes the page with the stored record.
 */
#include "pages/base/supplier_info_page.h"

#include "model/supplier_info_model.h"
#include "util/translate.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"

#include <QLabel>
#include <QVBoxLayout>

Result<SupplierInfoPage::Args> SupplierInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = arguments.toMap();
    // A missing supplier is allowed and means a new one, but a value of another type is refused
    // instead of being taken as new.
    if (map.contains(QStringLiteral("supplier"))) {
        const QVariant supplier = map.value(QStringLiteral("supplier"));
        if (!supplier.canConvert<SupplierData>())
            return Error{QStringLiteral("supplier is no supplier record")};
        args.supplier = supplier.value<SupplierData>();
    }
    args.name = map.value(QStringLiteral("name")).toString();
    args.edit = map.value(QStringLiteral("edit")).toBool();
    return args;
}

SupplierInfoPage::SupplierInfoPage(const Args &args) : m_args(args), m_model(std::make_unique<SupplierInfoModel>())
{
    setObjectName(QStringLiteral("SupplierInfoPage"));
    // An existing record's name wins; the separate name argument counts only without a record.
    m_model->nameText = args.supplier ? args.supplier->name : args.name;
    if (args.supplier)
        m_model->telText = args.supplier->tel;
}

SupplierInfoPage::~SupplierInfoPage() = default;

QWidget *SupplierInfoPage::title()
{
    auto *t = new QLabel(m_args.supplier ? tt(QStringLiteral("供应商详情")) : tt(QStringLiteral("新增供应商")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *SupplierInfoPage::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    ItemEditor::Params name;
    name.title = new QLabel(tt(QStringLiteral("供应商名称")));
    name.titleWidth = 80;
    name.iniValue = m_model->nameText;
    // Only a new supplier starts with the cursor in the name.
    name.autofocus = !m_args.supplier;
    name.onChanged = [this](const QString &text) { m_model->nameText = text; };
    auto *nameEditor = new ItemEditor(std::move(name));
    m_name = nameEditor->editor();
    column->addWidget(nameEditor);
    ItemEditor::Params tel;
    tel.title = new QLabel(tt(QStringLiteral("联系电话")));
    tel.titleWidth = 80;
    tel.iniValue = m_model->telText;
    tel.onChanged = [this](const QString &text) { m_model->telText = text; };
    auto *telEditor = new ItemEditor(std::move(tel));
    m_tel = telEditor->editor();
    column->addWidget(telEditor);
    column->addStretch(1);
    return body;
}

void SupplierInfoPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> SupplierInfoPage::save()
{
    if (m_saving)
        co_return;
    m_saving = true;
    // The page may be closed during the wait, after which m_saving and the route must be left
    // alone.
    const QPointer<SupplierInfoPage> alive(this);
    const std::optional<qint64> id = m_args.supplier ? m_args.supplier->id : std::nullopt;
    const std::optional<SupplierData> saved = co_await m_model->saveSupplierInfo(id);
    if (!alive)
        co_return;
    // Released before the result is checked: without a saved record the page stays open and can
    // save again.
    m_saving = false;
    if (saved)
        Routes::inst().back(QVariant::fromValue(*saved));
}
