#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class ExIconButton;
class QVBoxLayout;
class TextEditor;

// The search opened from the main window's title bar, as a floating window: a field over the
// modules of the login state whose names hold the text; a click on one closes the window and
// opens the module as its home tile does.
class HomeSearchPage : public QWidget
{
    Q_OBJECT
public:
    explicit HomeSearchPage(QWidget *parent = nullptr);

    TextEditor *searchField() const { return m_field; }
    // The module entries shown now, in the module list's order.
    const QList<ExIconButton *> &entries() const { return m_entries; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void search(const QString &text);

    TextEditor *m_field = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<ExIconButton *> m_entries;
};
