#pragma once

#include "pages/report/filter_sections.h"
#include "widgets/list/bottom_data_sheet.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class MousePanScrollView;
class QVBoxLayout;

// What the filter panels share around their sections: the scrolled content they build anew at
// every change, the rows whose pickers answer into the working copy, the lists of attribute
// types and customer labels, and the one close. A panel keeps its own working copy, says which
// fields its range editors hold (collectTexts) and how it draws itself (redraw).
class FilterPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FilterPanel(QWidget *parent = nullptr);
    ~FilterPanel() override;

protected:
    // Keeps what was typed into the range fields before they are built again.
    virtual void collectTexts() = 0;
    virtual void redraw() = 0;

    // A tap on a section: what was typed is kept, the change made, and the panel redrawn.
    FilterSections::Change change();

    // A bottom list's choice into target, taken only while the panel is still open.
    template <class Target> auto chooseInto(Target *target)
    {
        return [self = QPointer<FilterPanel>(this), target](const auto &chosen) {
            if (!self)
                return;
            self->collectTexts();
            *target = chosen;
            self->redraw();
        };
    }

    // A picker's answer into target, taken only while the panel is still open; none leaves
    // target as it was.
    template <class T, class Target> QCoro::Task<void> takeAnswer(QCoro::Task<std::optional<T>> answer, Target *target)
    {
        const QPointer<FilterPanel> self(this);
        std::optional<T> value = co_await std::move(answer);
        if (!self || !value)
            co_return;
        collectTexts();
        *target = std::move(*value);
        redraw();
    }

    // A tap row over a record chosen with `choose` (the current one marked); clear sets none.
    template <class T>
    void addRecordRow(QVBoxLayout *column, const QString &title, std::optional<T> *value,
                      std::function<void(std::optional<T>, std::function<void(const T &)>)> choose, const QString &name)
    {
        FilterSections::addTapRow(
            column, title, *value ? std::optional(sheet_detail::recordName(**value)) : std::nullopt,
            [this, value, choose] { choose(*value, chooseInto(value)); }, [value] { value->reset(); }, change(), name);
    }
    // A tap row over a searched text, edited in the input dialog titled dialogTitle.
    void addTextRow(QVBoxLayout *column, const QString &title, const QString &dialogTitle, QString *value,
                    const QString &name);

    // The firm's attribute types (asked once) with the choices that the record's map, read by
    // attrDict after the answer, holds for them; then the customer label groups. False when the
    // panel closed meanwhile.
    QCoro::Task<bool> loadChoiceLists(std::function<const Json &()> attrDict);

    // Lays the close, reset, remember and apply buttons over the scrolled holder of the content.
    void addFrame(const FilterSections::TopBar &bar);
    // Sets the scroll view and its holder of a frame the panel laid itself.
    void setFrame(MousePanScrollView *scroll, QVBoxLayout *holder);
    // Shows freshly built content in place of the old one, at the place the user had scrolled to.
    void showContent(QWidget *content);

    // Writes the working copy (apply), stores the record that stored gives (if any) under key, and
    // closes with true; nothing once the panel is closing.
    void applyAndClose(const std::function<void()> &apply, const QString &key = {},
                       const std::function<std::optional<Json>()> &stored = {});
    // Resets the record, closes with true and then forgets what key remembered.
    void resetAndClose(const std::function<void()> &reset, const QString &key);
    void finish(bool applied);
    bool closing() const;

    QList<AttrPackageData> m_attrs;
    // Attribute type id as text -> the chosen value ids, one entry for every loaded type.
    QHash<QString, QList<qint64>> m_attrChoices;
    QList<LabelGroupData> m_labelGroups;

private:
    MousePanScrollView *m_scroll = nullptr;
    QVBoxLayout *m_holder = nullptr; // inside the scroll view; holds the current content
    QPointer<QWidget> m_content;
    bool m_closing = false;
};
