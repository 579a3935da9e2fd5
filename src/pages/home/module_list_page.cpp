/*
 * Shows the modules in groups by type and lets the user rename them. The constructor gathers the
 * type names once, buildBody() makes a titled group for each, and getModuleList() fills the group
 * with rows. Pressing a row runs updateModuleName(), which changes the shared language data in
 * memory and queues a rebuild; onSaveInfo() starts saveNames(), which stores the whole custom map.
 * The untranslated source name is the key through all these steps, and translated text is only for
 * show.
 */
#include "pages/home/module_list_page.h"

#include "model/firm.h"
#include "util/json.h"
#include "util/language.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Names already stored are found by this key, so changing it would orphan them.
const QString kNamesKey = QStringLiteral("moduleNameTrans");
constexpr QRgb kGrey = 0xFFA5A5A5;

// The constructor and getModuleList() both compare types through this function, so a module
// without a type falls into the "" group in both places and is not dropped.
QString typeNameOf(const ModuleData &module)
{
    return module.typeName.value_or(QString());
}

// The current language's table entry for a text, or "" when it has none.
QString tableEntry(const QString &text)
{
    // Both the set of tables and the table for the current language code may be null; either case
    // gives "".
    TranslationTable *tables = Language::dataTable();
    const TransTablePtr table = tables ? tables->table(Language::currLan().code) : nullptr;
    return table ? table->value(text) : QString();
}

} // namespace

ModuleListPage::ModuleListPage()
{
    setObjectName(QStringLiteral("ModuleListPage"));
    for (const auto &[id, module] : Firm::moduleList) {
        const QString type = typeNameOf(module);
        // Keeps the order of first appearance: types A, B, A give the groups A, B. The list is not
        // gathered again on a rebuild.
        if (!m_groupNames.contains(type))
            m_groupNames.append(type);
    }
}

QWidget *ModuleListPage::title()
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const ModuleData *module = Firm::moduleList.find(kModuleId);
    const QString name = module ? module->name.value_or(QString()) : QString();
    auto *label = plainLabel(name, currentTheme().components.appBarTitle.size, {}, QFont::Bold);
    label->setObjectName(QStringLiteral("moduleListTitle"));
    row->addWidget(label);
    row->addWidget(new ModuleVideoIcon({.id = kModuleId, .size = 20}));
    return w;
}

QWidget *ModuleListPage::buildBody()
{
    const ThemeData &theme = currentTheme();
    auto *w = new QWidget;
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(10, 5, 10, 15);
    column->setSpacing(8);
    // The note's text is the translation files' entry for this key.
    auto *note = plainLabel(Language::trans(QStringLiteral("mod%1").arg(kModuleId)), 10, QColor::fromRgba(kGrey));
    note->setWordWrap(true);
    note->setObjectName(QStringLiteral("moduleListNote"));
    column->addWidget(note);

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("moduleListCard"));
    card->setAutoFillBackground(true);
    QPalette pal = card->palette();
    pal.setColor(QPalette::Window, theme.general.card);
    card->setPalette(pal);
    auto *groups = new QVBoxLayout(card);
    groups->setContentsMargins(0, 10, 0, 10);
    groups->setSpacing(0);
    // as_const keeps the loop from detaching the shared list. The type stays untranslated here
    // because getModuleList() compares it with the modules' own type names; only the title is
    // translated.
    for (const QString &type : std::as_const(m_groupNames)) {
        auto *title = plainLabel(Language::trans(type), 14.2, theme.components.textColor, QFont::Bold);
        title->setContentsMargins(15, 10, 15, 5);
        groups->addWidget(title);
        groups->addWidget(getModuleList(type));
    }
    column->addWidget(card);
    column->addStretch(1);
    return w;
}

QWidget *ModuleListPage::getModuleList(const QString &typeName)
{
    const ThemeData &theme = currentTheme();
    auto *w = new QWidget;
    auto *rows = new QVBoxLayout(w);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The press handler is stored in a button and checks this pointer, so a press after the page
    // is gone does nothing.
    const QPointer<ModuleListPage> self(this);
    for (const auto &[id, module] : Firm::moduleList) {
        if (typeNameOf(module) != typeName)
            continue;
        // This name, not the translated one on the row, goes to the handler, so a second rename
        // still hits the same entry.
        const QString source = module.sourceName.value_or(QString());
        auto *content = new QWidget;
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(20, 0, 0, 0);
        line->setSpacing(0);
        line->addWidget(new ModIcon({.id = id, .size = 50}));
        auto *name = plainLabel(QStringLiteral("   ") + Language::trans(source), 14.2, theme.components.textColor);
        name->setObjectName(QStringLiteral("moduleListName"));
        line->addWidget(name, 1);
        ExIconButton::Params p;
        p.text = content;
        p.padding = QMargins(0, 2, 0, 2);
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.borderRadius = CornerRadii::all(0);
        p.onPressed = [self, source] {
            if (self)
                self->updateModuleName(source); // not awaited
        };
        auto *row = new ExIconButton(p);
        row->setObjectName(QStringLiteral("moduleListRow"));
        row->setProperty("moduleId", id);
        rows->addWidget(row);
    }
    return w;
}

// The name is taken by value because the coroutine is suspended while the dialog is open, and a
// reference to the caller's string could dangle by then. Cancelling the dialog gives no value and
// changes nothing.
QCoro::Task<void> ModuleListPage::updateModuleName(QString sourceName)
{
    const QPointer<ModuleListPage> self(this);
    UiInputOptions options;
    // The dialog starts with the table's present entry, so an earlier rename can be edited
    // further.
    options.iniValue = tableEntry(sourceName);
    options.maxLength = kMaxNameLength;
    const std::optional<QString> name = co_await uiInput(tt(QStringLiteral("请输入新的模块名称")), options);
    if (!name)
        co_return;
    // A name longer than the field takes is cut, as the field would.
    const QString given = name->left(kMaxNameLength);
    // Two places are written: the custom map is what saveNames() stores, and the current
    // language's table is what lookups such as tableEntry() read during this run. Leaving out
    // either would lose the name on saving or hide it until then.
    Language::moduleCustomNameMap().insert(sourceName, given);
    if (TranslationTable *tables = Language::dataTable())
        if (const TransTablePtr table = tables->table(Language::currLan().code))
            table->insert(sourceName, given);
    // The row that asked may still be handling its tap: the redraw comes on the next turn.
    if (self)
        QMetaObject::invokeMethod(self, &ModuleListPage::rebuild, Qt::QueuedConnection);
}

void ModuleListPage::onSaveInfo()
{
    saveNames(); // not awaited
}

QCoro::Task<void> ModuleListPage::saveNames()
{
    Json names = Json::object();
    const TransTable &custom = Language::moduleCustomNameMap();
    // The whole map is written, not just the names changed on this page; with no custom names an
    // empty object is stored.
    for (const QString &source : custom.keys())
        names[source.toStdString()] = custom.value(source).toStdString();
    // Stored before the question is asked, so declining the new login still keeps the names. After
    // the wait no member is touched, so the page may be closed meanwhile.
    Prefs::getInstance().putObject(kNamesKey, names);
    const bool again = co_await uiConfirm(tt(QStringLiteral("修改了模块名称，要重新登录才能完全生效，确认继续吗？")));
    if (again && uiSeam().toLogin)
        uiSeam().toLogin();
}
