#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>

// A form shown in a tab of the work area. It is told when its tab has been added (after the
// rights check allowed it; a form starts loading then, never in its constructor) and when its
// tab has been removed (its content is deleted right after).
class TabForm
{
public:
    virtual ~TabForm() = default;
    virtual void tabAdded() {}
    virtual void tabRemoved() {}
    // Whether a language switch may put a new form of the same kind in its place: true for a view
    // of the server's records, false for a form that holds what the user typed or loaded (it
    // follows the switch itself, or keeps its texts).
    virtual bool remadeForLanguage() const { return true; }
    // A form made again in the place of old, a form of the same kind, before its tab is added:
    // it takes over what the user set there (the search text, the filters, where the list was
    // scrolled to), so that the switch changes only the words.
    virtual void takeOver(TabForm &old) { (void)old; }
};

// What a tab shows as its title: a fixed text, or one made again in the language in force each
// time the interface changes language (a title holding a translated text needs the latter).
class TabTitle
{
public:
    TabTitle(QString fixed) : m_fixed(std::move(fixed)) {}
    TabTitle(const char *fixed) : m_fixed(QString::fromUtf8(fixed)) {}
    template <typename Make>
    requires(std::is_invocable_r_v<QString, Make> && !std::convertible_to<Make, QString>) TabTitle(Make make)
        : m_make(std::move(make))
    {
    }

    QString text() const { return m_make ? m_make() : m_fixed; }

private:
    QString m_fixed;
    std::function<QString()> m_make;
};

// The form of a new tab: given made, or as the way to make it, which a language switch may use
// again to put a new form in the old one's place.
class TabContent
{
public:
    TabContent(QWidget *form) : m_form(form) {}
    template <typename Form> TabContent(const QPointer<Form> &form) : m_form(form.data()) {}
    template <typename Make>
    requires(std::is_invocable_r_v<QWidget *, Make> && !std::convertible_to<Make, QWidget *>) TabContent(Make make)
        : m_make(std::move(make))
    {
    }

    // The form, made on the first call; none when the maker made none.
    QWidget *form()
    {
        if (!m_form && m_make)
            m_form = m_make();
        return m_form;
    }
    const std::function<QWidget *()> &maker() const { return m_make; }

private:
    QWidget *m_form = nullptr;
    std::function<QWidget *()> m_make;
};

// One tab of the work area.
struct FormTab
{
    QPointer<QWidget> content;
    QString title;
    TabTitle titleOf = QString();
    bool closable = true;
    // Made with the tab and never reused, so a form keeps its state while its tab exists.
    quint64 key = 0;
    // How to make the form again; none when it cannot be.
    std::function<QWidget *()> remake;
};

// The work area's list of tabs and its selected index. It owns the tabs' contents: a removed
// tab's content is deleted. Every change is announced through changed().
class FormTabController : public QObject
{
    Q_OBJECT
public:
    explicit FormTabController(QObject *parent = nullptr);
    ~FormTabController() override;

    const QList<FormTab> &tabs() const { return m_tabs; }
    int count() const { return int(m_tabs.size()); }
    std::optional<int> selectedIndex() const { return m_selected; }
    QWidget *selectedContent() const;

    // -1 when there is none.
    int indexOfKey(quint64 key) const;
    int indexOfTitle(const QString &title) const;
    int indexOfContent(const QWidget *content) const;

    // Appends a tab; when it is then the only one it becomes the selected tab. Tells a TabForm
    // content that its tab was added. Answers the new tab's key.
    quint64 add(QWidget *content, TabTitle title, bool closable = true, std::function<QWidget *()> remake = {});
    // Removes the tab at index; when it was the selected one, or the selection lies past the end
    // now, tab 0 becomes selected (none when no tab is left).
    void removeAt(int index);
    // Selecting outside the list is refused (soft assert) and changes nothing.
    void select(int index);
    // Removes every closable tab; selects 0, or nothing when no tab is left.
    void removeClosable();
    // After a language switch: every form that may be remade (TabForm::remadeForLanguage) is
    // replaced by a new one in its tab, which takes over the old one's view (TabForm::takeOver)
    // and keeps its key, place and selection; then every title is made again. Announces the change.
    void followLanguage();

Q_SIGNALS:
    void changed();

private:
    void discard(const FormTab &tab);

    QList<FormTab> m_tabs;
    std::optional<int> m_selected;
    quint64 m_nextKey = 1;
};
