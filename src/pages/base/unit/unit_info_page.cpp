#include "pages/base/unit/unit_info_page.h"

#include "model/unit_model.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr qreal kTextSize = 14.2;
constexpr int kTitleWidth = 80;
constexpr int kFieldHeight = 36;

// One package as typed; the id is none for the package of a new unit.
struct SpecRow
{
    std::optional<qint64> id;
    QString name;
    QString rate;
    double oldRate = 1;
    QString oldName;
};

} // namespace

struct UnitInfoPage::Impl
{
    InfoAction action = InfoAction::ADD;
    std::optional<UnitData> unit;
    QString name; // kept over a rebuild of the body
    QList<SpecRow> specs;
    QPointer<TextEditor> nameField;
    QList<QPointer<TextEditor>> specNames;
    QList<QPointer<TextEditor>> specRates;
    bool saving = false;

    qint64 unitType() const { return unit ? unit->unitType.optional().value_or(0) : 0; }
    // Only the packages of a several-package unit other than its default one have a rate to edit.
    bool rateEdited(int index) const
    {
        return unit && unitType() == 3 && specs[index].id != unit->defaultSpecId.optional();
    }
};

Result<UnitInfoPage::Args> UnitInfoPage::Args::fromVariant(const QVariant &arguments)
{
    Args args;
    const QVariantMap map = arguments.toMap();
    const QString action = map.value(QStringLiteral("action")).toString();
    if (action == enumName(InfoAction::EDIT))
        args.action = InfoAction::EDIT;
    else if (action.isEmpty() || action == enumName(InfoAction::ADD))
        args.action = InfoAction::ADD;
    else
        return makeError(QStringLiteral("the unit editor takes the action ADD or EDIT"));
    const QVariant unit = map.value(QStringLiteral("unit"));
    if (unit.metaType() == QMetaType::fromType<UnitData>())
        args.unit = unit.value<UnitData>();
    else if (unit.isValid() && !unit.isNull())
        return makeError(QStringLiteral("the unit editor takes a unit record"));
    if (args.action == InfoAction::EDIT && !args.unit)
        return makeError(QStringLiteral("the unit editor edits a given unit"));
    return args;
}

UnitInfoPage::UnitInfoPage(const Args &args) : d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("UnitInfoPage"));
    d->action = args.action;
    d->unit = args.unit;
    if (d->unit) {
        d->name = d->unit->name.value_or(QString());
        for (const UnitDataSpecList &spec : d->unit->specList)
            d->specs.append({spec.id.optional(), spec.name, numToStr(spec.unitRate), spec.unitRate, spec.name});
    }
}

UnitInfoPage::~UnitInfoPage() = default;

QWidget *UnitInfoPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("单位规格")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *UnitInfoPage::buildBody()
{
    const ThemeData &theme = currentTheme();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    ItemEditor::Params p;
    p.title = plainLabel(tt(QStringLiteral("单位名称")), kTextSize, theme.page.text);
    p.titleWidth = kTitleWidth;
    p.autofocus = true;
    p.iniValue = d->name;
    p.maxLength = 50;
    p.onChanged = [impl = d.get()](const QString &text) { impl->name = text; };
    auto *name = new ItemEditor(std::move(p));
    name->setObjectName(QStringLiteral("unitName"));
    column->addWidget(name);
    d->nameField = name->editor();

    d->specNames.clear();
    d->specRates.clear();
    for (int i = 0; i < d->specs.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel *label = plainLabel(tt(QStringLiteral("规格")), kTextSize, theme.page.text);
        label->setFixedWidth(kTitleWidth);
        row->addWidget(label);
        TextEditor::Params np;
        np.initialText = d->specs[i].name;
        np.height = kFieldHeight;
        np.maxLength = 50;
        np.borderColor = theme.page.secondaryText;
        np.onChange = [impl = d.get(), i](const QString &text) { impl->specs[i].name = text; };
        auto *specName = new TextEditor(std::move(np));
        specName->setObjectName(QStringLiteral("unitSpecName"));
        row->addWidget(specName, 2);
        d->specNames.append(specName);
        TextEditor *rate = nullptr;
        if (d->rateEdited(i)) {
            TextEditor::Params rp;
            rp.initialText = d->specs[i].rate;
            rp.height = kFieldHeight;
            rp.maxLength = 7;
            rp.keyboardType = KeyboardType::number(true, false);
            rp.borderColor = theme.page.secondaryText;
            rp.onChange = [impl = d.get(), i](const QString &text) { impl->specs[i].rate = text; };
            rate = new TextEditor(std::move(rp));
            rate->setObjectName(QStringLiteral("unitSpecRate"));
            row->addWidget(rate, 1);
        }
        d->specRates.append(rate);
        column->addLayout(row);
    }

    QLabel *note = plainLabel(PendingScreen::pendingText(), kTextSize, theme.page.secondaryText);
    note->setObjectName(QStringLiteral("unitEditorNote"));
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);
    return body;
}

void UnitInfoPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> UnitInfoPage::save()
{
    // One save at a time: a second one would create the unit twice.
    if (d->saving)
        co_return;
    const QString name = d->name.trimmed();
    Json specList = Json::array();
    QList<qint64> changed;
    int sort = 0;
    for (int i = 0; i < d->specs.size(); ++i) {
        const SpecRow &s = d->specs[i];
        const QString specName = s.name.trimmed();
        const double rate = d->rateEdited(i) ? strToDouble(s.rate) : s.oldRate;
        if (specName.isEmpty() || rate <= 0) {
            uiToast(tt(QStringLiteral("规格名称或换算率不正确")));
            co_return;
        }
        specList.push_back(
            Json{{"id", jsonOf(s.id)}, {"name", jsonOf(specName)}, {"unit_rate", rate}, {"sort_id", ++sort}});
        if (s.id && (specName != s.oldName || rate != s.oldRate))
            changed.append(*s.id);
    }
    // A new unit starts as a plain unit whose one package bears its name.
    if (specList.empty())
        specList.push_back(Json{{"id", nullptr}, {"name", jsonOf(name)}, {"unit_rate", 1}, {"sort_id", 1}});

    d->saving = true;
    const QPointer<UnitInfoPage> self(this);
    const std::optional<qint64> id = d->unit ? d->unit->id.optional() : std::nullopt;
    const QString dualName = d->unit ? d->unit->dualName.value_or(QString()) : QString();
    const std::optional<UnitData> saved =
        co_await UnitModel::saveUnit(d->action, d->action == InfoAction::EDIT ? id : std::nullopt, name, dualName,
                                     std::move(specList), d->unitType(), changed);
    if (!self)
        co_return;
    d->saving = false;
    if (!saved)
        co_return;
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(QVariant::fromValue(*saved));
}

TextEditor *UnitInfoPage::nameField() const
{
    return d->nameField;
}

TextEditor *UnitInfoPage::specNameField(int index) const
{
    return index >= 0 && index < d->specNames.size() ? d->specNames[index].data() : nullptr;
}

TextEditor *UnitInfoPage::specRateField(int index) const
{
    return index >= 0 && index < d->specRates.size() ? d->specRates[index].data() : nullptr;
}
