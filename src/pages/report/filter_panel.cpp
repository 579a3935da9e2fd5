/*
 * Runs the cycle the filter panels share: a change collects the typed texts, edits the working
 * copy and has the subclass redraw, which hands new content to showContent. It also loads the
 * choice lists and ends the panel through finish, guarded by m_closing. addFrame or setFrame must
 * come before showContent, which works on the scroll view and holder they set.
 */
#include "pages/report/filter_panel.h"

#include "model/attr_model.h"
#include "model/cust_label_model.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"

#include <QScrollBar>
#include <QVBoxLayout>

FilterPanel::FilterPanel(QWidget *parent) : QWidget(parent)
{
}

FilterPanel::~FilterPanel() = default;

FilterSections::Change FilterPanel::change()
{
    // The texts come first because redraw builds new range fields: anything not collected by then
    // would go with the old ones.
    return [this](const std::function<void()> &f) {
        collectTexts();
        f();
        redraw();
    };
}

void FilterPanel::addTextRow(QVBoxLayout *column, const QString &title, const QString &dialogTitle, QString *value,
                             const QString &name)
{
    // The tap needs no change() here, since takeAnswer collects and redraws once the dialog
    // answers. The row keeps the pointer value, so the string must outlive it.
    FilterSections::addTapRow(
        column, title, *value,
        [this, value, dialogTitle] { takeAnswer(FilterSections::editText(dialogTitle, *value), value); },
        [value] { value->clear(); }, change(), name, tt(QStringLiteral("请输入")));
}

QCoro::Task<bool> FilterPanel::loadChoiceLists(std::function<const Json &()> attrDict)
{
    const QPointer<FilterPanel> self(this);
    if (m_attrs.isEmpty()) {
        QList<AttrPackageData> attrs = co_await AttrModel::getAttrPackage();
        // The panel can be destroyed during the wait, so self is tested before a member is
        // touched.
        if (!self)
            co_return false;
        m_attrs = std::move(attrs);
    }
    m_attrChoices = FilterSections::attrChoicesFrom(m_attrs, attrDict());
    // A panel closed meanwhile asks for nothing more.
    if (m_closing)
        co_return false;
    QList<LabelGroupData> groups = co_await CustLabelModel::loadLabelGroupList();
    if (!self || m_closing)
        co_return false;
    m_labelGroups = std::move(groups);
    co_return true;
}

void FilterPanel::addFrame(const FilterSections::TopBar &bar)
{
    const FilterSections::PanelFrame frame = FilterSections::addPanelFrame(this, bar);
    setFrame(frame.scroll, frame.holder);
}

void FilterPanel::setFrame(MousePanScrollView *scroll, QVBoxLayout *holder)
{
    m_scroll = scroll;
    m_holder = holder;
}

void FilterPanel::showContent(QWidget *content)
{
    // Every change rebuilds the content; the changed control should stay where it was.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    // The old content goes with its fields, whose texts were collected before it was built.
    FilterSections::replaceContent(m_holder, m_content, content, m_scroll, scrolled);
}

void FilterPanel::applyAndClose(const std::function<void()> &apply, const QString &key,
                                const std::function<std::optional<Json>()> &stored)
{
    if (m_closing)
        return;
    apply();
    // stored runs after apply, so it can read what apply has just written; without a callback or a
    // record, Prefs stays untouched.
    if (const std::optional<Json> record = stored ? stored() : std::nullopt)
        Prefs::getInstance().putObject(key, *record);
    finish(true);
}

void FilterPanel::resetAndClose(const std::function<void()> &reset, const QString &key)
{
    if (m_closing)
        return;
    reset();
    // The panel may be gone once it has closed.
    const QString forgotten = key;
    finish(true);
    if (!forgotten.isEmpty())
        Prefs::getInstance().remove(forgotten);
}

void FilterPanel::finish(bool applied)
{
    // A cancel closes with an invalid QVariant, which openPanel's toBool turns into false.
    closeScreenOnce(this, m_closing, applied ? QVariant(true) : QVariant());
}

bool FilterPanel::closing() const
{
    return m_closing;
}
